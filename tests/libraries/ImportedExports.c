/*
 * Turns an export's name into a direct call of that function, from plain C. CallImportedExport
 * compares the name with one export after another and stops at the first match; an integer answer
 * is returned as it is, while a text answer passes through CopyText into the caller's buffer.
 * Since a text export returns 0 here, the caller must know from the name which kind of answer to
 * read.
 */
#include "libraries/ImportedExports.h"

#include "libraries/brisolt/Brisolt.h"
#include "libraries/quendle/Quendle.h"
#include "libraries/varnhelm/Varnhelm.h"

#include <string.h>

/* Size counts char16_t units, not bytes, and must be at least 1, because the terminator is written
   even when nothing is copied. Text must not be null. */
static int32_t CopyText(const char16_t* Text, char16_t* Buffer, size_t Size) {
  size_t i = 0;
  /* Testing i + 1 keeps one unit free for the terminator: with Size 4 the text "9004" is copied
     for i = 0, 1 and 2, the loop ends at 3, and the buffer holds "900". */
  for (; Text[i] != 0 && i + 1 < Size; ++i) {
    Buffer[i] = Text[i];
  }
  Buffer[i] = 0;
  return 0;
}

int32_t CallImportedExport(const char* Name, const char16_t* FileName, char16_t* Buffer, size_t Size) {
  /* Cleared first, so that after an integer export or an unknown name the buffer reads as empty
     text and not as the answer of an earlier call. */
  Buffer[0] = 0;
  /* The functions are named in the code and not looked up at run time, so a missing declaration or
     export shows when the program is built. */
  if (strcmp(Name, "GetPDFColourStyle") == 0) return GetPDFColourStyle(FileName);
  if (strcmp(Name, "GetPDFPageLayout") == 0) return GetPDFPageLayout(FileName);
  if (strcmp(Name, "GetPDFPageMode") == 0) return GetPDFPageMode(FileName);
  /* The comparison covers the whole name and its case, so GetPDFA does not catch longer names that
     begin the same way, and the order of these lines is free. */
  if (strcmp(Name, "GetPDFA") == 0) return CopyText(GetPDFA(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFE") == 0) return CopyText(GetPDFE(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFX") == 0) return CopyText(GetPDFX(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFUA") == 0) return CopyText(GetPDFUA(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFVT") == 0) return CopyText(GetPDFVT(FileName), Buffer, Size);
  if (strcmp(Name, "GetFERD") == 0) return CopyText(GetFERD(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFImageCount") == 0) return GetPDFImageCount(FileName);
  if (strcmp(Name, "GetPDFfwView") == 0) return GetPDFfwView(FileName);
  if (strcmp(Name, "GetPDFImages") == 0) return GetPDFImages(FileName);
  if (strcmp(Name, "GetPDFjs") == 0) return GetPDFjs(FileName);
  if (strcmp(Name, "GetPDFrdf") == 0) return GetPDFrdf(FileName);
  if (strcmp(Name, "GetPDFDocid") == 0) return CopyText(GetPDFDocid(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFCompression") == 0) return CopyText(GetPDFCompression(FileName), Buffer, Size);
  if (strcmp(Name, "PDFSignature") == 0) return PDFSignature(FileName);
  /* The facade exports; page exports are asked for page 1. */
  if (strcmp(Name, "GetPDFPageWidth") == 0) return GetPDFPageWidth(FileName, 1);
  if (strcmp(Name, "GetPDFPageHeight") == 0) return GetPDFPageHeight(FileName, 1);
  if (strcmp(Name, "GetPDFFormat") == 0) return GetPDFFormat(FileName, 1);
  if (strcmp(Name, "GetPDFLayerCount") == 0) return GetPDFLayerCount(FileName);
  /* A failure of this export arrives as text in Buffer, "9004" for instance, while the return
     value stays 0. */
  if (strcmp(Name, "GetPDFeFonts") == 0) return CopyText(GetPDFeFonts(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFPageCount") == 0) return GetPDFPageCount(FileName);
  if (strcmp(Name, "GetAttCount") == 0) return GetAttCount(FileName);
  if (strcmp(Name, "GetPDFbmCount") == 0) return GetPDFbmCount(FileName);
  if (strcmp(Name, "GetPDFffCount") == 0) return GetPDFffCount(FileName);
  if (strcmp(Name, "GetPDFwwwlinks") == 0) return CopyText(GetPDFwwwlinks(FileName), Buffer, Size);
  if (strcmp(Name, "GetPDFPrintA") == 0) return GetPDFPrintA(FileName);
  if (strcmp(Name, "GetPDFChangeA") == 0) return GetPDFChangeA(FileName);
  if (strcmp(Name, "GetPDFCopyA") == 0) return GetPDFCopyA(FileName);
  if (strcmp(Name, "GetPDFCommentA") == 0) return GetPDFCommentA(FileName);
  if (strcmp(Name, "GetPDFFFieldA") == 0) return GetPDFFFieldA(FileName);
  if (strcmp(Name, "GetPDFContentA") == 0) return GetPDFContentA(FileName);
  if (strcmp(Name, "GetPDFDocAssemblyA") == 0) return GetPDFDocAssemblyA(FileName);
  if (strcmp(Name, "GetPDFUPassw") == 0) return GetPDFUPassw(FileName);
  if (strcmp(Name, "GetPDFMPassw") == 0) return GetPDFMPassw(FileName);
  if (strcmp(Name, "GetPDFSecMethod") == 0) return GetPDFSecMethod(FileName);
  if (strcmp(Name, "GetPDFEncLevel") == 0) return GetPDFEncLevel(FileName);
  /* Reached only when no name matched; no export has been called and Buffer is still empty. */
  return -1;
}
