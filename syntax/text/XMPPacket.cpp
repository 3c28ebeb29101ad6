/*
 * Decodes the whole of Data, not just the packet, in a form chosen by how and where the packet
 * marker occurs.
 */
#include "syntax/text/XMPPacket.h"

#include <cstdint>

#include "syntax/text/UTFConverters.h"

std::u16string ExtractXMPPacket(std::string_view Data) {
  if (Data.find("<?xpacket") != std::string_view::npos)
    return UTF8ToWide(Data);
  static constexpr char Wide[] = "<\0?\0x\0p\0a\0c\0k\0e\0t\0";
  // In big-endian text the low-byte-first pattern matches one byte late, at an odd offset,
  // borrowing the next character's zero high byte.
  const size_t At = Data.find(std::string_view(Wide, sizeof(Wide) - 1));
  if (At == std::string_view::npos)
    return std::u16string();
  std::u16string Units(Data.size() / 2, u'\0');
  for (size_t I = 0; I < Units.size(); ++I)
    Units[I] = static_cast<char16_t>(static_cast<uint8_t>(Data[2 * I]) |
                                     (static_cast<uint8_t>(Data[2 * I + 1]) << 8));
  // An odd byte offset means the text runs in big-endian pairs.
  if (At % 2 == 0)
    return Units;
  std::u16string Result;
  RecodeUTF16Text(Units, Result, ufUTF16BE, ufUTF16LE, umDrop, epReplace);
  return Result;
}
