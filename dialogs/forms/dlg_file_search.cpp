/*
 * Runs a file search inside a modal dialog, on the user interface thread. Start walks the folder,
 * and FileFound, called for each file reported, shows its path, hands it to the OnFileFound
 * handler and processes waiting events so that the window stays responsive. Because input is
 * handled in the middle of the walk, searching_ and the enabled state of the buttons keep a second
 * search from starting and the dialog from closing until the walk has returned.
 */
#include "dialogs/forms/dlg_file_search.h"

#include "dialogs/search/file_walk.h"
#include "foundation/program/language_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <string>

namespace {

constexpr int kFileSearchHelpContext = 2003;

// Goes through Qt's file name encoding; the walk's callback uses the matching decodeName, so names
// with non-ASCII letters survive both ways.
std::filesystem::path FileSystemPath(const QString& folder) {
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

} // namespace

TdlgFileSearch::TdlgFileSearch(QWidget* owner)
    : TDModalForm(owner, "dlgFileSearch", kFileSearchHelpContext) {
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    edtWhat = new QLineEdit;
    edtWhat->setObjectName("edtWhat");
    lblSucheNach = new QLabel;
    lblSucheNach->setObjectName("lblSucheNach");
    lblSucheNach->setBuddy(edtWhat);
    edtWhere = new QLineEdit;
    edtWhere->setObjectName("edtWhere");
    edtWhere->setReadOnly(true);
    lblSucheIn = new QLabel;
    lblSucheIn->setObjectName("lblSucheIn");
    lblSucheIn->setBuddy(edtWhere);
    chkSubPrj = new QCheckBox;
    chkSubPrj->setObjectName("chkSubPrj");
    grid->addWidget(lblSucheNach, 0, 0);
    grid->addWidget(edtWhat, 0, 1);
    grid->addWidget(lblSucheIn, 1, 0);
    grid->addWidget(edtWhere, 1, 1);
    grid->addWidget(chkSubPrj, 2, 1);
    lblMsg = new QLabel;
    lblMsg->setObjectName("lblMsg");
    lblMsg->setTextFormat(Qt::PlainText); // a file name is never markup
    Body()->addWidget(lblMsg);

    // Start, Stop and Close take the place of OK and Cancel, before Help.
    cmdOK->hide();
    // The default role passes to cmdStart, so the Enter key starts a search rather than pressing
    // the hidden OK.
    cmdOK->setDefault(false);
    cmdCancel->hide();
    cmdStart = new QPushButton(this);
    cmdStart->setObjectName("cmdStart");
    cmdStart->setDefault(true);
    cmdStop = new QPushButton(this);
    cmdStop->setObjectName("cmdStop");
    cmdStop->setEnabled(false);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName("cmdClose");
    // Each insertion pushes Help one place on. With Help at index 3, Start, Stop and Close take 3,
    // 4 and 5 and Help ends at 6.
    int at = ButtonRow()->indexOf(cmdHelp);
    for (QPushButton* button : {cmdStart, cmdStop, cmdClose})
        ButtonRow()->insertWidget(at++, button);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_FS_Title");
    c.Text(lblSucheNach, "IDS_FS_lblSucheNach");
    c.Text(lblSucheIn, "IDS_FS_lblSucheIn");
    c.Text(chkSubPrj, "IDS_FS_chkSubPrj");
    c.Text(cmdStart, "IDS_Start");
    c.Text(cmdStop, "IDS_Stop");
    c.Text(cmdClose, "IDS_Schliessen");

    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStartClick(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStopClick(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TdlgFileSearch::SetData(const TDDlgFileSearch& data) {
    edtWhat->setText(data.What);
    edtWhere->setText(data.Where);
    // Without subfolders the box is cleared and locked; otherwise it keeps the state it had.
    if (data.NoSubFolders)
        chkSubPrj->setChecked(false);
    chkSubPrj->setEnabled(!data.NoSubFolders);
    UpdateLanguage();
}

void TdlgFileSearch::GetData(TDDlgFileSearch& data) const {
    data.What = edtWhat->text();
    data.Where = edtWhere->text();
}

// Escape and the window's close button end up here. They are ignored during a search, because the
// walk is still running in this object further up the call stack.
void TdlgFileSearch::reject() {
    if (!searching_)
        TDModalForm::reject();
}

void TdlgFileSearch::cmdStartClick() {
    if (searching_)
        return;
    // The handler runs before the edits are read, so a text it changes there is the one searched
    // for.
    if (OnSearchStart)
        OnSearchStart(*this);
    // Cleared for each run, or a stop left from the last search would end this one after its first
    // file.
    stop_ = false;
    searching_ = true;
    cmdStart->setEnabled(false);
    cmdClose->setEnabled(false);
    cmdStop->setEnabled(true);
    count_ = 0;

    // Taken once, so typing in the field while the walk handles events does not change the text
    // passed for later files.
    const QString what = edtWhat->text();
    WalkFolderFiles(FileSystemPath(edtWhere->text()), chkSubPrj->isChecked(),
                    [this, &what](const std::string& relativePath) {
                        return FileFound(QFile::decodeName(relativePath.c_str()), what);
                    });

    // Reached after a full walk and after a stopped one alike, so the buttons return to their idle
    // state in both cases.
    searching_ = false;
    cmdStart->setEnabled(true);
    cmdClose->setEnabled(true);
    cmdStop->setEnabled(false);
    lblMsg->setText(GetUiTextCheckedQ("IDS_FS_DateienUntersucht", static_cast<int>(count_)));
}

bool TdlgFileSearch::FileFound(const QString& relativePath, const QString& what) {
    lblMsg->setText(relativePath);
    // No name is compared here: each file goes to the handler together with the search text, and
    // the count below covers files examined, not matches.
    if (OnFileFound)
        OnFileFound(*this, lblMsg->text(), what);
    ++count_;
    // Lets the window repaint and the Stop button be pressed.
    QApplication::processEvents();
    // Read after the events are handled, so a stop requested during this file already shows in its
    // result; that file has been handed over and counted by then.
    return !stop_;
}
