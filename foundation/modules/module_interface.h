#ifndef PTL_FOUNDATION_MODULE_INTERFACE_H
#define PTL_FOUNDATION_MODULE_INTERFACE_H

/* The binary contract between the program and its plug-in libraries. Valid C and C++: plug-ins
 * include this header alone. Fields keep their designed order and types; pointers and handles
 * take their natural 64-bit size, so every size below is the 64-bit one. */

#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Four-character codes: the first character is the low byte. */
#define PTL_FOURCC(a, b, c, d)                                                                     \
    ((int32_t)((uint32_t)(unsigned char)(a) | ((uint32_t)(unsigned char)(b) << 8) |                \
               ((uint32_t)(unsigned char)(c) << 16) | ((uint32_t)(unsigned char)(d) << 24)))

/* The request the host sends and the answer of a library that serves it. */
#define MODULE_REQUEST_LOAD PTL_FOURCC('r', 'm', 'l', 'd')
#define MODULE_ANSWER_LOADED PTL_FOURCC('r', 'm', 'm', 'l')

/* The name of the one function a plug-in library exports. */
#define MODULE_ENTRY_EXPORT_NAME "rm_module_library"

/* The identity of import-filter entries (compared ignoring case). */
#define IMPORT_FILTER_IDENTITY "zo.ruvadivizu.rorurarivara"

/* The interface kind an import filter reports in ImportFilterInfo. */
#define IMPORT_FILTER_KIND 2

typedef struct ModuleInterface ModuleInterface;

typedef struct ModuleEntry {
    char identity[256]; /* zero-terminated: what kind of plug-in the entry is */
    char name[256];
    int32_t version;
    ModuleInterface* interface;
} ModuleEntry;

typedef struct ModuleDescriptor {
    int32_t count;
    ModuleEntry* entries; /* count entries */
} ModuleDescriptor;

/* The exported entry function: called with MODULE_REQUEST_LOAD and the address of a pointer; a
 * library that serves the request stores the address of its ModuleDescriptor there and answers
 * MODULE_ANSWER_LOADED. */
typedef int32_t (*ModuleEntryFunction)(int32_t request, void** out);

/* Records of import filters. ImportSource and ImportProgress belong to the filters' own
 * contract; the host's loader only passes them through. */
typedef struct ImportSource ImportSource;
typedef struct ImportProgress ImportProgress;

typedef int32_t (*ImportProgressCallback)(const ImportProgress* progress, void* context);

typedef struct ImportHostData {
    int32_t language;
    void* ownerWindow;
    ImportProgressCallback progressCallback;
    void* progressContext;
    void* settingsKey; /* open settings key handle; null during discovery */
} ImportHostData;

typedef struct ImportFilterInfo {
    uint16_t kind; /* IMPORT_FILTER_KIND for an import filter */
    uint16_t version;
    char name[256];
    char fileMask[64];
} ImportFilterInfo;

/* Strings are heap blocks of the shared allocation functions (MemAlloc), or null. */
typedef struct ImportRecord {
    char* text;
    char* key1;
    char* key2;
    char* key3;
    int32_t orientation;
    int32_t horizontalAlign;
    int32_t verticalAlign;
    int32_t reserved;
} ImportRecord;

typedef struct ImportRecordList {
    int32_t count;
    ImportRecord* records; /* a heap block of count records, or null */
    int32_t version;
} ImportRecordList;

/* The function table of an entry; for import filters these four slots in this order. */
struct ModuleInterface {
    bool (*GetInfo)(const ImportHostData* host, ImportFilterInfo* info);
    void (*Finish)(void);
    int32_t (*Run)(const ImportSource* source, ImportRecordList* list);
    int32_t (*GetRecordVersion)(void);
};

/* What a plug-in library exports (the host looks it up by name and never calls it directly). */
#define PTL_MODULE_EXPORT __attribute__((visibility("default")))
PTL_MODULE_EXPORT int32_t rm_module_library(int32_t request, void** out);

#ifdef __cplusplus
#define PTL_STATIC_ASSERT static_assert
#else
#define PTL_STATIC_ASSERT _Static_assert
#endif

PTL_STATIC_ASSERT(sizeof(void*) == 8, "the plug-in contract is laid out for 64-bit pointers");
PTL_STATIC_ASSERT(sizeof(ModuleEntry) == 528, "ModuleEntry size");
PTL_STATIC_ASSERT(sizeof(ModuleDescriptor) == 16, "ModuleDescriptor size");
PTL_STATIC_ASSERT(sizeof(ModuleInterface) == 32, "ModuleInterface size");
PTL_STATIC_ASSERT(sizeof(ImportHostData) == 40, "ImportHostData size");
PTL_STATIC_ASSERT(sizeof(ImportFilterInfo) == 324, "ImportFilterInfo size");
PTL_STATIC_ASSERT(sizeof(ImportRecord) == 48, "ImportRecord size");
PTL_STATIC_ASSERT(sizeof(ImportRecordList) == 24, "ImportRecordList size");

#undef PTL_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* PTL_FOUNDATION_MODULE_INTERFACE_H */
