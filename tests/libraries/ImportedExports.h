#ifndef IMPORTED_EXPORTS_H
#define IMPORTED_EXPORTS_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calls the export of that name the way a C program linked against the three
   libraries does, through their C headers. The text answer is copied into
   Buffer (cut to Size - 1 units and zero-terminated); an integer answer is
   returned. -1 for an unknown name. */
int32_t CallImportedExport(const char* Name, const char16_t* FileName, char16_t* Buffer, size_t Size);

#ifdef __cplusplus
}
#endif

#endif
