/* Brisolt: layout questions about one PDF file per call.
   Every function takes the file's path as a zero-terminated UTF-16 string.
   Calls from different threads run side by side, each thread with its own
   state. A text answer belongs to the library and stays valid until the
   same thread's next call into it; copy it before that.
   9001: no such file; 9002: the path holds no ".PDF" (as text for the text
   functions). */
#ifndef BRISOLT_H
#define BRISOLT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(__i386__)
#define BRISOLT_CALL __attribute__((stdcall))
#else
#define BRISOLT_CALL
#endif

#ifndef BRISOLT_EXPORT
#define BRISOLT_EXPORT
#endif

/* Width and height of the page in whole points (a page number outside 1 to
   99999, or past the last page, names page 1); 9004: the file cannot be
   loaded; 9005: it needs a password. */
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFPageWidth(const char16_t* FileName, int32_t PageNumber);
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFPageHeight(const char16_t* FileName, int32_t PageNumber);
/* 1 portrait, 2 landscape or square. */
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFFormat(const char16_t* FileName, int32_t PageNumber);
/* Number of content streams of page 1. */
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFLayerCount(const char16_t* FileName);
/* The fonts, each "Emb:" or "Ref:" and its name, joined by "; ". */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetPDFeFonts(const char16_t* FileName);
/* 0 none, 1 RGB, 2 CMYK, 3 gray, 4 another colour space. */
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFColourStyle(const char16_t* FileName);
/* 0 none, 1 single page, 2 one column, 3 two columns left, 4 two columns right. */
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFPageLayout(const char16_t* FileName);
/* 0 none, 1 use none, 2 use outlines, 3 use thumbnails, 4 full screen. */
BRISOLT_EXPORT int32_t BRISOLT_CALL GetPDFPageMode(const char16_t* FileName);
/* "0", "1", or "1;" part and conformance. */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetPDFA(const char16_t* FileName);
/* "0" or "1". */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetPDFE(const char16_t* FileName);
/* "0" or "1;" version. */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetPDFX(const char16_t* FileName);
/* "0" or "1;" part. */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetPDFUA(const char16_t* FileName);
/* "0" or "1;" version. */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetPDFVT(const char16_t* FileName);
/* "0" or "1;" conformance level ";" document type ";" version. */
BRISOLT_EXPORT const char16_t* BRISOLT_CALL GetFERD(const char16_t* FileName);

#ifdef __cplusplus
}
#endif

#endif
