#pragma once

// One import run through an import filter: the chosen module's entry is opened, its filter is
// told the host's data and run over a file held in memory, and the records it hands back are
// released again once the editor has poured them into its document.

#include "plugin_api/module_interface.h"

#include <cstdint>

struct ModuleEntryRef;

// What the editor window hands ReadImportRecords.
struct TDImportRequest {
    const uint8_t* Data = nullptr; // the whole source file
    int32_t Size = 0;
    char Path[260] = {};              // the source's path; handed on bounded to 255 characters
    ModuleEntryRef* Module = nullptr; // owned: always freed and set to null by the run
    int32_t Language = 0;             // the host's language id
    void* OwnerWindow = nullptr;      // the application window
    ImportProgressCallback Progress = nullptr; // may be null
    void* ProgressContext = nullptr;
    ImportSettingsKey SettingsKey = nullptr; // the open key "Import" of the host's settings
};

// Results of ReadImportRecords.
enum : int32_t {
    kImportDone = 1,
    kImportFailed = 2,    // a null argument, the filter refused the host, or no memory
    kImportCancelled = 3, // the user cancelled the filter's dialog
    kImportStopped = 4,   // the progress callback asked to stop
    kImportNoModule = 5,  // the module could not be opened or offers no filter functions
};

// Runs the request's module over its data. A null argument gives kImportFailed at once (the
// module is then not freed); otherwise the module is freed whatever happens. *list receives a
// zero-filled list of the host's heap before the filter runs (null when the run ends earlier),
// *kind the kind word of the filter's information (0 when the filter was not asked). The
// result is the filter's own after it accepted the host; free *list with FreeImportRecords in
// every case.
int32_t ReadImportRecords(TDImportRequest* request, ImportRecordList** list, uint16_t* kind);

// Frees the strings of every record, the record array and the list, and sets *holder to null;
// nothing for a null holder or list.
void FreeImportRecords(ImportRecordList** holder);

// The records of the list that its array really holds: the count, bounded by the array's size
// on the host's heap; 0 for a null list, a negative count or no array.
int32_t ImportRecordCount(const ImportRecordList* list);
