// The options round trip: the options dialog is filled from the main window's state, and after
// OK only what changed is stored, written to the preferences and passed on to the open windows.

#include "mainwin/window/frm_main.h"
#include "mainwin/window/program_services.h"

#include "dialogs/forms/dlg_font.h"
#include "dialogs/forms/dlg_options.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"

#include <cstring>

namespace {

bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

bool SameUnits(const UnitContext& a, const UnitContext& b) {
    return a.unit == b.unit && a.decimals == b.decimals;
}

} // namespace

void TfrmMain::FillOptionData(TDDlgOptionData& data) const {
    data.DefFont = defFont_;
    data.DefFontColor = defFontColor_;
    data.DefFontPlotter = defFontPlotter_ ? 1 : 0;
    data.Units = units_;
    data.WorkDir = workFolder_;
    data.SysTemplateDir = sysLibFolder_;
    data.UsrTemplateDir = usrLibFolder_;
    data.Language = GetLanguageId();
    data.WarnProps = warnProps_ ? 1 : 0;
    data.DefFontStrip = defFontStrip_;
    data.DefFontStripColor = defFontStripColor_;
    data.DefFontStripPlotter = defFontStripPlotter_ ? 1 : 0;
    data.Distance = distance_;
    data.DeviceCorrection = deviceCorrection_;
    data.Correction = correction_;
    data.VectorFontLineWidth = vectorFontLineWidth_;
}

void TfrmMain::ShowOptionsDialog() {
    TDDlgOptionData before{};
    FillOptionData(before);
    TdlgOption dialog(this);
    dialog.SetHelp(HelpOf(*services_));
    dialog.chooseFont = [&dialog](TDFontSelection& font) {
        return ChooseFontDialog(&dialog, &font);
    };
    dialog.SetData(&before);
    if (dialog.ShowModal() != kModalOk)
        return;
    TDDlgOptionData after{};
    dialog.GetData(&after);
    ApplyOptions(before, after);
}

void TfrmMain::ApplyOptions(const TDDlgOptionData& before, const TDDlgOptionData& after) {
    bool unitChanged = false;
    bool languageChanged = false;
    bool fontsChanged = false;
    if (!SameFont(before.DefFont, after.DefFont) || before.DefFontColor != after.DefFontColor ||
        before.DefFontPlotter != after.DefFontPlotter) {
        fontsChanged = true;
        defFont_ = after.DefFont;
        defFontColor_ = after.DefFontColor;
        defFontPlotter_ = after.DefFontPlotter != 0;
        WritePrefDefFont(defFont_, defFontColor_, defFontPlotter_);
    }
    if (!SameFont(before.DefFontStrip, after.DefFontStrip) ||
        before.DefFontStripColor != after.DefFontStripColor ||
        before.DefFontStripPlotter != after.DefFontStripPlotter) {
        fontsChanged = true;
        defFontStrip_ = after.DefFontStrip;
        defFontStripColor_ = after.DefFontStripColor;
        defFontStripPlotter_ = after.DefFontStripPlotter != 0;
        WritePrefDefFontStrip(defFontStrip_, defFontStripColor_, defFontStripPlotter_);
    }
    if (before.Distance != after.Distance || before.DeviceCorrection != after.DeviceCorrection ||
        before.Correction != after.Correction ||
        before.VectorFontLineWidth != after.VectorFontLineWidth) {
        fontsChanged = true;
        SetDistance(after.Distance);
        SetCorrection(after.Correction);
        SetDeviceCorrection(after.DeviceCorrection);
        SetVectorFontLineWidth(after.VectorFontLineWidth);
    }
    if (!SameUnits(before.Units, after.Units)) {
        unitChanged = true;
        units_ = after.Units;
        WritePrefMetric(units_.unit);
        for (int flag = 36; flag <= 40; ++flag)
            RequestUiUpdate(flag);
    }
    if (before.WorkDir != after.WorkDir) {
        workFolder_ = after.WorkDir;
        WritePrefWorkDir(workFolder_);
        if (onWorkFolderChanged)
            onWorkFolderChanged();
    }
    if (before.SysTemplateDir != after.SysTemplateDir ||
        before.UsrTemplateDir != after.UsrTemplateDir) {
        sysLibFolder_ = after.SysTemplateDir;
        usrLibFolder_ = after.UsrTemplateDir;
        WritePrefSysTemplateDir(sysLibFolder_);
        WritePrefUsrTemplateDir(usrLibFolder_);
        if (onLibraryFoldersChanged)
            onLibraryFoldersChanged();
    }
    if (before.Language != after.Language) {
        languageChanged = true;
        SetLanguageId(static_cast<uint16_t>(after.Language));
        WritePrefLanguage(after.Language);
        ApplyLanguage();
    }
    if (before.WarnProps != after.WarnProps) {
        warnProps_ = after.WarnProps != 0;
        WritePrefWarnProps(warnProps_);
    }
    NotifyChildren(unitChanged, languageChanged, fontsChanged);
    NotifyToolForms(unitChanged, languageChanged);
}
