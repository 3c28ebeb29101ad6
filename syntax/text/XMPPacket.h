#pragma once

#include <string>
#include <string_view>

// The XMP packet of Data as text: UTF-8 when "<?xpacket" occurs in it, else
// UTF-16 of the byte order in which "<?xpacket" is found; empty otherwise.
std::u16string ExtractXMPPacket(std::string_view Data);
