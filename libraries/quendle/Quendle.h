/* Quendle: questions about one PDF file's internals per call.
   Every function takes the file's path as a zero-terminated UTF-16 string.
   Calls from different threads run side by side, each thread with its own
   state. A text answer belongs to the library and stays valid until the
   same thread's next call into it; copy it before that.
   9001: no such file; 9002: the path holds no ".PDF" (as text for the text
   functions). */
#ifndef QUENDLE_H
#define QUENDLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(__i386__)
#define QUENDLE_CALL __attribute__((stdcall))
#else
#define QUENDLE_CALL
#endif

#ifndef QUENDLE_EXPORT
#define QUENDLE_EXPORT
#endif

/* Number of pages (from the document; from the file's first "/Count " when
   the document gives none). 9004: the file cannot be opened as a PDF; 9005:
   it needs a password. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFPageCount(const char16_t* FileName);
/* Number of embedded files (attachments). */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetAttCount(const char16_t* FileName);
/* Number of outline items (bookmarks). */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFbmCount(const char16_t* FileName);
/* Number of form fields. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFffCount(const char16_t* FileName);
/* The URIs of the link annotations of all pages, joined by ";". */
QUENDLE_EXPORT const char16_t* QUENDLE_CALL GetPDFwwwlinks(const char16_t* FileName);
/* Number of /BitsPerComponent keys in the file's text. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFImageCount(const char16_t* FileName);
/* 1 when the file is linearised for fast web view, else 0. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFfwView(const char16_t* FileName);
/* 1 when the file holds images, else 0. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFImages(const char16_t* FileName);
/* 1 when the file holds JavaScript, else 0. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFjs(const char16_t* FileName);
/* 1 when the file holds RDF metadata, else 0. */
QUENDLE_EXPORT int32_t QUENDLE_CALL GetPDFrdf(const char16_t* FileName);
/* The two strings of the document ID joined by " - ", or the empty text. */
QUENDLE_EXPORT const char16_t* QUENDLE_CALL GetPDFDocid(const char16_t* FileName);
/* "STANDARD" and the stream filters used, joined by ";". */
QUENDLE_EXPORT const char16_t* QUENDLE_CALL GetPDFCompression(const char16_t* FileName);

#ifdef __cplusplus
}
#endif

#endif
