/* Varnhelm: security questions about one PDF file per call.
   Every function takes the file's path as a zero-terminated UTF-16 string.
   Calls from different threads run side by side, each thread with its own
   state. A text answer belongs to the library and stays valid until the
   same thread's next call into it; copy it before that.
   9001: no such file; 9002: the path holds no ".PDF" (as text for the text
   functions). */
#ifndef VARNHELM_H
#define VARNHELM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(__i386__)
#define VARNHELM_CALL __attribute__((stdcall))
#else
#define VARNHELM_CALL
#endif

#ifndef VARNHELM_EXPORT
#define VARNHELM_EXPORT
#endif

/* 1 when the file carries a digital signature, else 0. */
VARNHELM_EXPORT int32_t VARNHELM_CALL PDFSignature(const char16_t* FileName);

#ifdef __cplusplus
}
#endif

#endif
