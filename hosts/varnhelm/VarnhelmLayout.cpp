/*
 * Describes a host window as plain data: caption, bounds, one label and a column of buttons that
 * query a PDF's permissions, passwords, encryption and signature. Each button's lambda hands the
 * chosen path to one library function and wraps the result with NumberAnswer. The lambdas capture
 * nothing, so the returned layout holds no reference to anything local to the function.
 */
#include "hosts/varnhelm/VarnhelmLayout.h"

#include "hosts/HostAnswers.h"
#include "libraries/varnhelm/Varnhelm.h"

THostLayout VarnhelmLayout() {
  using Path = const std::u16string&;
  THostLayout layout;
  layout.CaptionStem = "H_Varnhelm ... call-/test-program for Varnhelm.dll";
  layout.Window = {188, 114, 647, 504};
  layout.Labels = {
      {"Label1", {288, 80, 217, 105},
       "If you want to know the meaning of the returned values please read the document Varnhelm.txt.", {12, true}},
  };
  // The second number rises in steps of 32, from 48 to 400, while the button names jump about, so
  // place a button by its number and not by its name. The path pointer comes from the caller's
  // string and is good only while that string lives unchanged.
  layout.Buttons = {
      {"Button2", 152, 48, "printing allowed?", "", [](Path F) { return NumberAnswer(GetPDFPrintA(F.c_str())); }},
      {"Button4", 152, 80, "copying allowed?", "", [](Path F) { return NumberAnswer(GetPDFCopyA(F.c_str())); }},
      {"Button5", 152, 112, "changing allowed?", "", [](Path F) { return NumberAnswer(GetPDFChangeA(F.c_str())); }},
      {"Button6", 152, 144, "using formfields allowed?", "",
       [](Path F) { return NumberAnswer(GetPDFFFieldA(F.c_str())); }},
      {"Button7", 152, 176, "comments allowed?", "", [](Path F) { return NumberAnswer(GetPDFCommentA(F.c_str())); }},
      {"Button3", 152, 208, "content access allowed?", "",
       [](Path F) { return NumberAnswer(GetPDFContentA(F.c_str())); }},
      {"Button9", 152, 240, "document assembling?", "",
       [](Path F) { return NumberAnswer(GetPDFDocAssemblyA(F.c_str())); }},
      {"Button10", 152, 272, "main password?", "", [](Path F) { return NumberAnswer(GetPDFMPassw(F.c_str())); }},
      {"Button11", 152, 304, "user password?", "", [](Path F) { return NumberAnswer(GetPDFUPassw(F.c_str())); }},
      {"Button12", 152, 336, "security level", "", [](Path F) { return NumberAnswer(GetPDFSecMethod(F.c_str())); }},
      {"Button13", 152, 368, "encryption level", "", [](Path F) { return NumberAnswer(GetPDFEncLevel(F.c_str())); }},
      {"Button8", 152, 400, "with signature?", "", [](Path F) { return NumberAnswer(PDFSignature(F.c_str())); }},
  };
  return layout;
}
