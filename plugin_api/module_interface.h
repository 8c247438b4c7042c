#ifndef PTL_PLUGIN_API_MODULE_INTERFACE_H
#define PTL_PLUGIN_API_MODULE_INTERFACE_H

/* The binary contract between the program and its plug-in libraries. Valid C and C++: plug-ins
 * include this header alone. Fields keep their designed order and types; pointers and handles
 * take their natural 64-bit size, so every size below is the 64-bit one. */

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#include <uchar.h>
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

/* A key handle of the host's settings store (the HKEY of its settings C interface). */
typedef struct RegistryKeyObject* ImportSettingsKey;

/* The services of the host that plug-ins call: the host's heap and its settings store. A plug-in
 * never links a copy of either: blocks it allocates here the host frees, and a key handle the
 * host hands over is valid only in the host's store. The settings functions are those of the
 * host's settings C interface, with its signatures and result codes (0 success). */
typedef struct ImportHostServices {
    void* (*MemAlloc)(size_t size);                /* zero-filled; null for 0 bytes */
    void* (*MemRealloc)(void* block, size_t size); /* keeps the contents, new bytes zero */
    void (*MemFree)(void** holder);                /* frees *holder and sets it to null */
    size_t (*MemSize)(const void* block);          /* the size asked for; 0 for null */

    int32_t (*RegCreateKey)(ImportSettingsKey parent, const char* subKey,
                            ImportSettingsKey* result);
    int32_t (*RegOpenKey)(ImportSettingsKey parent, const char* subKey, uint32_t access,
                          ImportSettingsKey* result);
    int32_t (*RegCloseKey)(ImportSettingsKey key);
    int32_t (*RegQueryValueInfo)(ImportSettingsKey key, const char* name, uint32_t* type,
                                 uint32_t* size);
    int32_t (*RegReadDword)(ImportSettingsKey key, const char* name, uint32_t* value);
    int32_t (*RegReadBinary)(ImportSettingsKey key, const char* name, void* data, uint32_t* size);
    int32_t (*RegReadTextA)(ImportSettingsKey key, const char* name, char* buffer, uint32_t* size);
    int32_t (*RegReadTextW)(ImportSettingsKey key, const char* name, char16_t* buffer,
                            uint32_t* size);
    int32_t (*RegWriteDword)(ImportSettingsKey key, const char* name, uint32_t value);
    int32_t (*RegWriteBinary)(ImportSettingsKey key, const char* name, const void* data,
                              uint32_t size);
    int32_t (*RegWriteTextA)(ImportSettingsKey key, const char* name, const char* text);
    int32_t (*RegWriteTextW)(ImportSettingsKey key, const char* name, const char16_t* text);
} ImportHostServices;

/* Value types and access rights of the settings functions. */
#define IMPORT_REG_SZ 1u
#define IMPORT_REG_BINARY 3u
#define IMPORT_REG_DWORD 4u
#define IMPORT_KEY_READ 0x20019u
#define IMPORT_KEY_ALL_ACCESS 0xF003Fu

/* What a filter reports after each record (handed to the host's progress callback). */
typedef struct ImportProgress {
    int32_t total;       /* entries the run turns into records */
    int32_t current;     /* 1-based entry just done; negative asks the host to hide its window */
    int32_t recordCount; /* records in the list so far */
    int32_t reserved;    /* 0 */
} ImportProgress;

/* A result whose low byte is 0 stops the run. */
typedef int32_t (*ImportProgressCallback)(const ImportProgress* progress, void* context);

typedef struct ImportHostData {
    int32_t language;
    void* ownerWindow; /* the host's application window (its QWidget), owner of the filter's */
    ImportProgressCallback progressCallback; /* may be null */
    void* progressContext;
    ImportSettingsKey settingsKey;      /* the host's open key "Import"; null during discovery */
    const ImportHostServices* services; /* the host's services; null during discovery */
} ImportHostData;

/* The source file, read whole by the host. */
typedef struct ImportSource {
    const uint8_t* data;
    int32_t size;
    char path[256]; /* full path, zero-terminated, at most 255 characters */
} ImportSource;

typedef struct ImportFilterInfo {
    uint16_t kind; /* IMPORT_FILTER_KIND for an import filter */
    uint16_t version;
    char name[256];
    char fileMask[64];
} ImportFilterInfo;

/* Strings are blocks of the host's heap (ImportHostServices::MemAlloc), or null. */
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
PTL_STATIC_ASSERT(sizeof(ImportHostServices) == 16 * sizeof(void*), "ImportHostServices size");
PTL_STATIC_ASSERT(sizeof(ImportProgress) == 16, "ImportProgress size");
PTL_STATIC_ASSERT(sizeof(ImportHostData) == 48, "ImportHostData size");
PTL_STATIC_ASSERT(sizeof(ImportSource) == 272, "ImportSource size");
PTL_STATIC_ASSERT(sizeof(ImportFilterInfo) == 324, "ImportFilterInfo size");
PTL_STATIC_ASSERT(sizeof(ImportRecord) == 48, "ImportRecord size");
PTL_STATIC_ASSERT(sizeof(ImportRecordList) == 24, "ImportRecordList size");

#undef PTL_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* PTL_PLUGIN_API_MODULE_INTERFACE_H */
