/*
 * Describes a host window as plain data: caption, bounds, one label and a column of buttons. Each
 * button carries a lambda that takes the chosen path, passes it to one library function as a
 * null-terminated UTF-16 pointer, and wraps the result with NumberAnswer or TextAnswer. Nothing is
 * called while the layout is built; the library runs only when a lambda is invoked.
 */
#include "hosts/quendle/QuendleLayout.h"

#include "hosts/HostAnswers.h"
#include "libraries/quendle/Quendle.h"

THostLayout QuendleLayout() {
  using Path = const std::u16string&;
  THostLayout layout;
  layout.CaptionStem = "H_Quendle... call-/test-program for Quendle.dll";
  layout.Window = {243, 138, 647, 513};
  layout.Labels = {
      {"Label1", {288, 80, 217, 113},
       "If you want to know the meaning of the returned values please read the document Quendle.txt.", {12, true}},
  };
  // The second number rises in steps of 32, from 48 to 400, so a new button goes at 432. The names
  // do not follow that order. The first nine lambdas give numbers, the last three texts.
  layout.Buttons = {
      {"Button13", 152, 48, "attachment count", "", [](Path F) { return NumberAnswer(GetAttCount(F.c_str())); }},
      {"Button2", 152, 80, "page count", "", [](Path F) { return NumberAnswer(GetPDFPageCount(F.c_str())); }},
      {"Button4", 152, 112, "javascript content?", "", [](Path F) { return NumberAnswer(GetPDFjs(F.c_str())); }},
      {"Button5", 152, 144, "rdf-/xml-content?", "", [](Path F) { return NumberAnswer(GetPDFrdf(F.c_str())); }},
      {"Button6", 152, 176, "image count", "", [](Path F) { return NumberAnswer(GetPDFImageCount(F.c_str())); }},
      {"Button7", 152, 208, "bookmark count", "", [](Path F) { return NumberAnswer(GetPDFbmCount(F.c_str())); }},
      {"Button8", 152, 240, "formfield count", "", [](Path F) { return NumberAnswer(GetPDFffCount(F.c_str())); }},
      {"Button3", 152, 272, "linearized?", "", [](Path F) { return NumberAnswer(GetPDFfwView(F.c_str())); }},
      {"Button9", 152, 304, "are there images?", "", [](Path F) { return NumberAnswer(GetPDFImages(F.c_str())); }},
      {"Button10", 152, 336, "doc-id", "", [](Path F) { return TextAnswer(GetPDFDocid(F.c_str())); }},
      {"Button11", 152, 368, "are there www-links?", "",
       [](Path F) { return TextAnswer(GetPDFwwwlinks(F.c_str())); }},
      {"Button12", 152, 400, "type of compression", "",
       [](Path F) { return TextAnswer(GetPDFCompression(F.c_str())); }},
  };
  return layout;
}
