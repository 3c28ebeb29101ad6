#pragma once

#include <cstdint>
#include <string>

class TTrelliq;

// The layout questions asked through the facade after a successful load.

// Points rounded to the nearest whole number, a half to the even neighbour;
// sizes beyond the 32-bit range answer its ends, an undefined size 0.
int32_t RoundPoints(double Value);

// Width and height of the page (page 1 when there is no such page) in points.
int32_t AskPageWidth(TTrelliq& Facade, int32_t PageNumber);
int32_t AskPageHeight(TTrelliq& Facade, int32_t PageNumber);
// 1 portrait, 2 landscape or square.
int32_t AskFormat(TTrelliq& Facade, int32_t PageNumber);
// Content streams of page 1 as its selection left them.
int32_t AskLayerCount(TTrelliq& Facade);
// "Emb:" or "Ref:" and each font name not yet in the list, joined by "; ";
// empty when no page has font resources.
std::u16string AskFontList(TTrelliq& Facade);
