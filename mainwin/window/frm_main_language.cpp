// The main window's texts: the language table of the current language and Qt's translation of
// it, the files that depend on the language (the manual, the start pages), every caption and hint
// of the menus, tool bars and explorer tabs, and the names of new documents and projects.

#include "mainwin/window/frm_main.h"

#include "foundation/program/language_table.h"
#include "foundation/program/toolkit_translation.h"
#include "mainwin/commands/main_commands.h"
#include "mainwin/explorer/explorer.h"
#include "platform/files/program_folder.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>

#include <filesystem>

namespace {

// The language whose manual stands in when the current language has none.
constexpr int kManualFallbackLanguage = LANGUAGE_GERMAN;
// New names are narrowed to this many characters.
constexpr int kMaxNameLength = 260;

// The folder of the files the program ships (the program's own in a build tree).
std::string ProgramFolderPath() {
    std::string folder = platform::ProgramDataFolder();
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ManualPath(int language) {
    return ProgramFolderPath() + "/lqs_" + GetLanguageCode(language) + ".pdf";
}

bool Exists(const std::string& path, bool folder) {
    std::error_code error;
    return folder ? std::filesystem::is_directory(path, error)
                  : std::filesystem::is_regular_file(path, error);
}

} // namespace

void TfrmMain::FindLanguageFiles() {
    const int language = GetLanguageId();
    manualFile_.clear();
    if (const std::string manual = ManualPath(language); Exists(manual, false))
        manualFile_ = manual;
    else if (const std::string fallback = ManualPath(kManualFallbackLanguage);
             Exists(fallback, false))
        manualFile_ = fallback;
    startPageDir_.clear();
    const std::string pages = ProgramFolderPath() + "/pages/" + GetLanguageCode(language);
    if (Exists(pages, true))
        startPageDir_ = pages;
}

void TfrmMain::ApplyLanguage() {
    // A maximized child is restored while the menus change and maximized again after.
    QMdiSubWindow* maximized = nullptr;
    if (mdiClient_)
        if (QMdiSubWindow* sub = mdiClient_->currentSubWindow(); sub && sub->isMaximized())
            maximized = sub;
    if (maximized) {
        setUpdatesEnabled(false);
        maximized->showNormal();
    }
    FindLanguageFiles();
    LoadLanguageTable(LanguageFilePath(GetLanguageId()));
    // The dialogs and buttons Qt draws itself speak the same language.
    UseToolkitTranslation(GetLanguageId());
    dataDir_ = ProgramFolderPath() + "/data";
    ApplyCaptions();
    if (maximized) {
        maximized->showMaximized();
        setUpdatesEnabled(true);
    }
    newDocumentName_ = GetUiTextQ("IDS_NEWNAME_DOC").left(kMaxNameLength);
    newProjectName_ = GetUiTextQ("IDS_NEWNAME_PROJECT").left(kMaxNameLength);
}

void TfrmMain::ApplyCaptions() {
    caption_ = GetUiTextQ("IDS_MAIN_frmMain");
    UpdateCaption();
    for (const MainCommand& row : MainCommands()) {
        if (!row.key)
            continue;
        QAction* action = Command(row.name);
        const std::string parent = row.parent;
        if (parent == "tlbMain" || parent == "tlbDraw") {
            // The hint shows as the button's tip and in the status bar's first panel.
            action->setToolTip(GetUiTextQ(row.key));
            action->setText(action->toolTip());
            action->setStatusTip(action->toolTip());
        } else if (QMenu* menu = Menu(row.name)) {
            // Menu captions keep their "&" marks: Alt and the marked letter open the menu.
            menu->setTitle(QString::fromStdU16String(GetUiTextMarked(row.key)));
        } else {
            action->setText(QString::fromStdU16String(GetUiTextMarked(row.key)));
        }
    }
    Command("mnuEditRedo")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    cmbColor_->setToolTip(GetUiTextQ("IDS_MAIN_cmbColor"));
    explorer_->ApplyLanguage();
}

QString TfrmMain::FileFilter(const char* nameKey, const char* extension) {
    return QString("%1 (*.%2)").arg(GetUiTextQ(nameKey), QString::fromLatin1(extension));
}
