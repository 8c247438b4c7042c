#pragma once

// The import command the marking, strip and vector-drawing windows share: the import dialog on the
// last imported file, the chosen file read whole and run through the chosen filter while the
// progress window shows, and the records handed to the window. The dialogs are behind one face
// so that the command can run without a modal loop.

#include <cstdint>
#include <functional>

struct ImportRecordList;
struct ImportRequest;
struct TDImportRequest;
class QWidget;

class TDImportDialogs {
public:
    virtual ~TDImportDialogs() = default;

    // The import dialog on the request; true after OK, with the filter and the file chosen.
    virtual bool ChooseImport(QWidget* owner, ImportRequest& request);
    // Runs the request's filter with the progress window: ReadImportRecords' result.
    virtual int32_t ReadRecords(QWidget* owner, TDImportRequest& request, ImportRecordList** list);
};

// The dialogs themselves, made, run and destroyed by each call.
TDImportDialogs& StandardImportDialogs();

struct TDImportSteps {
    // Right after OK, before the file is read.
    std::function<void()> Chosen;
    // Right after OK: whether the user takes the records' keys as project texts.
    std::function<void(bool projectText)> ProjectText;
    // The records of a filter that finished; not called for any other result.
    std::function<void(const ImportRecordList& records)> Apply;
};

// The import command. The file chosen becomes the last imported file; one that cannot be read
// is reported with its path (and a beep), and its filter is not run. The records, the settings
// key and the file's contents are released in every case. False after Cancel.
bool RunImport(QWidget* owner, TDImportDialogs& dialogs, const TDImportSteps& steps);
