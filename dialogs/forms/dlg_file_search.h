#pragma once

// The file search dialog walks every file of a project or library folder, optionally with its
// sub-folders, and hands each file with the search text to its caller, which decides whether it
// matches. The dialog shows the file it is at, counts the files and can be stopped. The search
// runs on the user-interface thread and lets the event queue run after every file; Start and
// Close are disabled meanwhile, so that no second search starts and the dialog stays open.

#include "dialogs/conventions/modal_form.h"

#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct TDDlgFileSearch {
    uint8_t NoSubFolders; // 1: the sub-folder option is not offered (a library folder)
    QString What;         // the search text
    QString Where;        // the folder
};

class TdlgFileSearch : public TDModalForm {
public:
    explicit TdlgFileSearch(QWidget* owner);

    // Fills the edits and the sub-folder box from the record and sets the texts: called before
    // the dialog is shown.
    void SetData(const TDDlgFileSearch& data);
    // What and Where from the two edits.
    void GetData(TDDlgFileSearch& data) const;

    // Set by the caller before the run; either may stay empty. OnFileFound gets the file's path
    // relative to the folder (sub-folders joined by '/') and the search text.
    std::function<void(TdlgFileSearch& dialog)> OnSearchStart;
    std::function<void(TdlgFileSearch& dialog, const QString& relativePath, const QString& what)>
        OnFileFound;

    // Escape and closing the window end the run with 2, except during a search.
    void reject() override;

    QLabel* lblSucheNach;
    QLineEdit* edtWhat;
    QLabel* lblSucheIn;
    QLineEdit* edtWhere;
    QCheckBox* chkSubPrj;
    QLabel* lblMsg;
    QPushButton* cmdStart;
    QPushButton* cmdStop;
    QPushButton* cmdClose;

private:
    void cmdStartClick();
    void cmdStopClick() { stop_ = true; }
    bool FileFound(const QString& relativePath, const QString& what);

    bool stop_ = false;
    bool searching_ = false;
    int64_t count_ = 0;
};
