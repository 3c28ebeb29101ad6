/*
 * Describes one host window as data: captions, positions and, for each button, a small function
 * that calls one export. Number answers go through NumberAnswer and text answers through
 * TextAnswer, so both reach the answer field as UTF-16 strings. Nothing is called while the layout
 * is built; the exports run when a button is clicked.
 */
#include "hosts/brisolt/BrisoltLayout.h"

#include "hosts/HostAnswers.h"
#include "libraries/brisolt/Brisolt.h"

// The functions capture nothing, so they stay valid after this returns. The pointer from c_str()
// is good for the length of the call it is passed to.
THostLayout BrisoltLayout() {
  using Path = const std::u16string&;
  THostLayout layout;
  layout.CaptionStem = "H_Brisolt ... call-/test-program for Brisolt.dll";
  // Left, top, width and height; the lowest button starts at 272 and is 25 high, so it ends at
  // 297, inside the height of 384.
  layout.Window = {243, 138, 638, 384};
  // The labels fill the gap between the answer field, which ends at 69, and the buttons from 185
  // down: the first ends at 137, the second at 179.
  layout.Labels = {
      {"Label1", {288, 80, 217, 57},
       "If you want to know the meaning of the returned values please read the document Brisolt.txt.", {12, true}},
      {"Label2", {288, 144, 217, 35}, "printformat, width and height are from page 1 of the selected documents...",
       {11, true}},
  };
  // The three page exports ask about page 1.
  layout.Buttons = {
      {"Button2", 152, 48, "printformat", "", [](Path F) { return NumberAnswer(GetPDFFormat(F.c_str(), 1)); }},
      {"Button4", 152, 80, "width", "", [](Path F) { return NumberAnswer(GetPDFPageWidth(F.c_str(), 1)); }},
      {"Button5", 152, 112, "height", "", [](Path F) { return NumberAnswer(GetPDFPageHeight(F.c_str(), 1)); }},
      {"Button6", 152, 144, "colour scheme", "", [](Path F) { return NumberAnswer(GetPDFColourStyle(F.c_str())); }},
      {"Button7", 152, 176, "documentlayers count", "",
       [](Path F) { return NumberAnswer(GetPDFLayerCount(F.c_str())); }},
      {"Button8", 152, 208, "page layout", "", [](Path F) { return NumberAnswer(GetPDFPageLayout(F.c_str())); }},
      {"Button3", 152, 240, "page mode", "", [](Path F) { return NumberAnswer(GetPDFPageMode(F.c_str())); }},
      {"Button9", 152, 272, "embedded fonts", "", [](Path F) { return TextAnswer(GetPDFeFonts(F.c_str())); }},
      {"Button10", 288, 185, "PDF/A?  version?", "", [](Path F) { return TextAnswer(GetPDFA(F.c_str())); }},
      {"Button11", 288, 216, "PDF/E?", "", [](Path F) { return TextAnswer(GetPDFE(F.c_str())); }},
      {"Button12", 288, 247, "PDF/X? version?", "", [](Path F) { return TextAnswer(GetPDFX(F.c_str())); }},
      {"Button14", 416, 185, "PDF/VT? version?", "", [](Path F) { return TextAnswer(GetPDFVT(F.c_str())); }},
      {"Button13", 416, 216, "PDF/UA? version?", "", [](Path F) { return TextAnswer(GetPDFUA(F.c_str())); }},
      {"Button15", 416, 247, "ZUGFeRD? version?", "FERD? conformance level? documenttype? version?",
       [](Path F) { return TextAnswer(GetFERD(F.c_str())); }},
  };
  return layout;
}
