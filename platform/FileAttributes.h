#pragma once

#include "platform/FileAttributesInterface.h"

#include <cstdint>

// Attribute bits as the export frame knows them.
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;

// The system's implementation. POSIX files have no archive, hidden or system
// bits: it reports a file's mode as faReadOnly (no write permission at all),
// faDirectory or faArchive, and setting changes nothing, because altering the
// permissions of a file that is only being read gains nothing and could leave
// them altered.
TFileAttributesInterface& SystemFileAttributes();
