#pragma once

#include "platform/TStream.h"
#include "platform/TTrelliqWideFileStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Files by UTF-16 path and the path helpers around them. Paths separate their
// parts with "/".

std::unique_ptr<TTrelliqWideFileStream> CreateWideFileStream(const std::u16string& FileName, uint16_t Mode);
// The file opened for reading with writers locked out, as readers of whole
// files take it; raises EFCreateError when it cannot be opened.
std::unique_ptr<TStream> OpenWideFileSource(const std::u16string& FileName);

// Handles of platform/LockedFile.h; -1 on failure. Close them with WideFileClose.
intptr_t WideFileOpen(const std::u16string& FileName, uint16_t Mode);
intptr_t WideFileCreate(const std::u16string& FileName);
void WideFileClose(intptr_t Handle);

bool WideFileExists(const std::u16string& FileName);
bool WideDirectoryExists(const std::u16string& Path);
bool WideDeleteFile(const std::u16string& FileName);
// Mode fmCreate or above creates or truncates the file.
bool WideFileCanBeOpened(const std::u16string& FileName, uint16_t Mode);

std::u16string WideExtractFileName(const std::u16string& Path);
std::u16string WideExtractFilePath(const std::u16string& Path);
std::u16string WideExtractFileExt(const std::u16string& Path);
std::u16string WideChangeFileExt(const std::u16string& Path, const std::u16string& Ext);
// Relative names are resolved against the current directory; "." and ".."
// parts are folded away.
std::u16string WideExpandFileName(const std::u16string& FileName);
// Ends in "/".
std::u16string GetTempDirectory();

// Inserts Data at Position (kept within 0 .. size), moving the rest up; the
// stream position follows the bytes it pointed at.
void InsertIntoStream(TStream& Stream, const std::string& Data, int64_t Position);
