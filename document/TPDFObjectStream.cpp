/*
 * Defines the defaulted constructor and destructor of a decoded object stream.
 */
#include "document/TPDFObjectStream.h"

TPDFObjectStream::TPDFObjectStream() = default;

TPDFObjectStream::~TPDFObjectStream() = default;
