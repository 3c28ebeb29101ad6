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

/* Permissions: 1 allowed (also at low print quality, or when an unsupported
   security handler protects the file), 0 not allowed. 9004: the file cannot
   be loaded; 9005: it needs a password. */
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFPrintA(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFChangeA(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFCopyA(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFCommentA(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFFFieldA(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFContentA(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFDocAssemblyA(const char16_t* FileName);
/* 1 when a user (owner) password is set, also when the file cannot be opened
   without a password; 0 when not. */
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFUPassw(const char16_t* FileName);
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFMPassw(const char16_t* FileName);
/* 1 not encrypted, 2 AES or RC4 of 41 to 127 bits, 3 RC4 of 40 or 128 bits,
   9 an unsupported security handler, 0 any other key length. */
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFSecMethod(const char16_t* FileName);
/* 1 none (or another key length), 2 40-bit, 3 128-bit, 4 256-bit AES,
   9 an unsupported security handler, 13 RC4 of 41 to 127 bits. */
VARNHELM_EXPORT int32_t VARNHELM_CALL GetPDFEncLevel(const char16_t* FileName);
/* 1 when the file carries a digital signature, else 0. */
VARNHELM_EXPORT int32_t VARNHELM_CALL PDFSignature(const char16_t* FileName);

#ifdef __cplusplus
}
#endif

#endif
