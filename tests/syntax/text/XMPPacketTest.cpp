/*
 * Checks that ExtractXMPPacket recognises a packet in UTF-8 or in UTF-16 of either byte order and
 * returns UTF-16 text, empty where there is no packet.
 */
#include "syntax/text/XMPPacket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf16Bytes(const std::u16string& Text, bool BigEndian) {
  std::string Out;
  for (char16_t U : Text) {
    const char Hi = static_cast<char>(U >> 8), Lo = static_cast<char>(U & 0xFF);
    Out += BigEndian ? Hi : Lo;
    Out += BigEndian ? Lo : Hi;
  }
  return Out;
}

TEST(XMPPacket, TakesTheEncodingInWhichThePacketIsFound) {
  const std::u16string Packet = u"<?xpacket begin='\uFEFF'?><x:\u00e9\u4e2d/>";
  struct Case {
    const char* What;
    std::string Data;
    std::u16string Expected;
  };
  // The text is not trimmed to the packet: the leading junk comes back too. A big-endian mark is
  // dropped while a little-endian one stays as U+FEFF, and an odd last byte is ignored.
  for (const Case& C : {
           Case{"utf-8", "junk<?xpacket begin='\xef\xbb\xbf'?><x:\xc3\xa9\xe4\xb8\xad/>",
                u"junk<?xpacket begin='\uFEFF'?><x:\u00e9\u4e2d/>"},
           Case{"utf-16be at 0", Utf16Bytes(Packet, true), Packet},
           Case{"utf-16be with mark", "\xfe\xff" + Utf16Bytes(Packet, true), Packet},
           Case{"utf-16le at 0, odd tail", Utf16Bytes(Packet, false) + "Z", Packet},
           Case{"utf-16le with mark", "\xff\xfe" + Utf16Bytes(Packet, false), u"\uFEFF" + Packet},
           Case{"no packet", "<x:xmpmeta/>", u""},
           Case{"empty", "", u""},
       })
    EXPECT_EQ(ExtractXMPPacket(C.Data), C.Expected) << C.What;
}

}  // namespace
