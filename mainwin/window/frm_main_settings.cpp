// What the main window restores at its start and stores when it closes: its placement, the
// unit, the language, the default text attributes and output values, and the explorer's roots
// and sizes. At the start it also removes what killed saves left in the folders the user saves
// into.

#include "mainwin/window/frm_main.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/program_folders.h"
#include "mainwin/explorer/explorer.h"
#include "output/printers/system_printers.h"
#include "platform/files/safe_file_writer.h"
#include "platform/settings/registry.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>

namespace {

// A placement is applied only when its corner lies this far inside the screen.
constexpr int kPlacementMargin = 60;

QSize ScreenSize(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(800, 600);
}

} // namespace

void TfrmMain::RestoreMainSettings() {
    RestorePlacement();
    // The splits are the explorer's own; they are written back as read unless it changes them.
    if (ReadPrefExplorer(explorerPrefs_) && explorerPrefs_.Width > 0)
        resizeDocks({explorerDock_}, {explorerPrefs_.Width}, Qt::Horizontal);
    UpdateDecimalSeparator();
    units_ =
        ReadPrefMetric() == kUnitInch ? UnitContext{kUnitInch, 4} : UnitContext{kUnitMillimetre, 2};
    SetLanguageId(ReadStartupLanguage());
    ReadPrefDefFont(defFont_, defFontColor_, defFontPlotter_);
    ReadPrefDefFontStrip(defFontStrip_, defFontStripColor_, defFontStripPlotter_);
    distance_ = ReadPrefDistance();
    correction_ = ReadPrefCorrection();
    deviceCorrection_ = ReadPrefDeviceCorrection();
    vectorFontLineWidth_ = ReadPrefVectorFontLineWidth();
    bool warn = false;
    warnProps_ = ReadPrefWarnProps(warn) && warn;
    RestoreExplorerRoots();
}

void TfrmMain::RestorePlacement() {
    const QSize screen = ScreenSize(*this);
    TDPrefWindowPlacement placement{PREF_SHOW_NORMAL,     {}, 50, 50, screen.width() - 100,
                                    screen.height() - 100};
    ReadPrefMainWindow(placement);
    if (placement.showState == PREF_SHOW_MAXIMIZED) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (placement.top < 0 || placement.top >= screen.height() - kPlacementMargin ||
        placement.left < 0 || placement.left >= screen.width() - kPlacementMargin)
        return; // the system places the window
    move(placement.left, placement.top);
    resize(std::min(placement.width, screen.width()), std::min(placement.height, screen.height()));
}

void TfrmMain::RestoreExplorerRoots() {
    workFolder_ = MakeProgramRoot(TDProgramRoot::WorkFolder, ReadPrefWorkDir());
    sysLibFolder_ = MakeProgramRoot(TDProgramRoot::SystemLibrary, ReadPrefSysTemplateDir());
    usrLibFolder_ = MakeProgramRoot(TDProgramRoot::UserLibrary, ReadPrefUsrTemplateDir());
    // What killed saves left in the folders the user saves into goes at the start.
    const std::string settingsFolder =
        std::filesystem::path(platform::UserRegistryFile()).parent_path().string();
    for (const std::string& folder : {workFolder_, usrLibFolder_, settingsFolder})
        platform::RemoveStaleSaveTemporaries(folder);
    // And what killed prints left of their pages.
    RemoveStalePrintSpools();
    explorer_->SetRoots(workFolder_, sysLibFolder_, usrLibFolder_);
}

void TfrmMain::StoreMainSettings() {
    platform::RegistryBatch batch; // the placement and the explorer in one write
    const QSize screen = ScreenSize(*this);
    TDPrefWindowPlacement placement{};
    if (isMinimized()) {
        placement.showState = PREF_SHOW_NONE;
    } else if (isMaximized()) {
        placement.showState = PREF_SHOW_MAXIMIZED;
    } else {
        placement.showState = PREF_SHOW_NORMAL;
        const QRect frame = frameGeometry();
        placement.left = frame.left() < 0 || frame.left() >= screen.width() ? 0 : frame.left();
        placement.top = frame.top() < 0 || frame.top() >= screen.height() ? 0 : frame.top();
        placement.width = width();
        placement.height = height();
    }
    WritePrefMainWindow(placement);
    explorerPrefs_.Visible = explorerDock_->isVisible();
    explorerPrefs_.Width = explorerDock_->width();
    WritePrefExplorer(explorerPrefs_);
}
