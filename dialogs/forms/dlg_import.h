#pragma once

// The import dialog picks one of the import filters found beside the program and the file to
// import; the import-progress window shows the filter's progress while it runs and lets the user
// stop it. Filter names, masks and file names are UTF-8 wherever they are shown or handed on.

#include "dialogs/conventions/modal_form.h"
#include "plugin_api/module_interface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTimer;
struct ModuleEntryRef;

// What the editor window hands the import dialog (zero-filled by the caller).
struct ImportRequest {
    bool projectText;      // in and out: take the records' keys as project texts
    ModuleEntryRef* entry; // out: a heap copy of the chosen filter's entry, the caller's to free
    char fileName[260];    // in: the last imported file; out: the chosen one (UTF-8)
};

class TdlgImport : public TDModalForm {
public:
    // At most this many filters are listed.
    static constexpr int kMaxFilters = 64;

    explicit TdlgImport(QWidget* owner);
    ~TdlgImport() override;

    // Keeps the record and shows its option and file name.
    void SetData(ImportRequest* request);

    QListWidget* lstFilters;
    QLabel* lblFileName;
    QLineEdit* edtFileName;
    QPushButton* cmdBrowse;
    QCheckBox* chkPrjText;
    QTimer* tmr;

protected:
    void cmdOKClick() override;

private:
    struct Item {
        ModuleEntryRef* entry; // a closed copy
        uint16_t kind;
        int32_t recordVersion;
    };

    static bool AddFilter(const ImportFilterInfo* info, ModuleEntryRef* entry, void* dialog);
    void tmrTimer();
    void UpdateState();
    void cmdBrowseClick();
    const Item* SelectedItem() const;

    ImportRequest* request_ = nullptr;
    std::array<Item, kMaxFilters> items_{};
    int count_ = 0;
    int32_t language_;
    QString allFiles_;
    std::vector<std::string> refused_; // libraries not loaded for their rights
};

class TdlgImportProgress : public TDModalForm {
public:
    explicit TdlgImportProgress(QWidget* owner);

    // The progress callback of the import filters, with the window as its context: shows the
    // window for a position of 0 or more and hides it for a negative one, shows the position on
    // a bar of 0 to 1000 and the number of records, and answers 0 once Cancel was pressed (and
    // for a null record), 1 otherwise.
    static int32_t Progress(const ImportProgress* progress, void* window);

    void reject() override; // Escape and closing cancel, as the Cancel button does

    QLabel* lblProgress;
    QProgressBar* proImport;

private:
    void cmdCancelClick();

    bool cancelled_ = false;
};
