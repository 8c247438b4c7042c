/*
 * Carries an import from the file choice to the caller's callbacks. The command fills a request,
 * lets the dialogs object change it, reads the chosen file into memory, points the filter's
 * request at that buffer and hands finished records to Apply. Both modal steps are virtual calls
 * on the dialogs object passed in. The module entry and the registry key are held only for the
 * length of one command.
 */
#include "windows/common/window_import.h"

#include "dialogs/forms/dlg_import.h"
#include "editors/import/import_reading.h"
#include "foundation/modules/module_entry_ref.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "platform/input/system_beep.h"
#include "platform/settings/registry.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

namespace {

// The whole file; false when it cannot be read or is too large for a filter's source.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& contents) {
    // Opened at the end so that tellg gives the size; the read then needs the seek back to 0.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, and a larger size would not fit the int32_t that RunImport puts
    // into the request.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        return false;
    contents.resize(size_t(size));
    file.seekg(0);
    // An empty file succeeds without a read, as the data pointer may then be null.
    return size == 0 || bool(file.read(reinterpret_cast<char*>(contents.data()), size));
}

} // namespace

bool TDImportDialogs::ChooseImport(QWidget* owner, ImportRequest& request) {
    TdlgImport dialog(owner);
    dialog.SetData(&request);
    return dialog.ShowModal() == kModalOk;
}

int32_t TDImportDialogs::ReadRecords(QWidget* owner, TDImportRequest& request,
                                     ImportRecordList** list) {
    // A local window: the context pointer stored in the request is valid only until this method
    // returns.
    TdlgImportProgress progress(owner);
    request.Progress = &TdlgImportProgress::Progress;
    request.ProgressContext = &progress;
    uint16_t kind = 0;
    const int32_t result = ReadImportRecords(&request, list, &kind);
    progress.hide();
    // Lets the hidden window disappear from the screen before the caller goes on.
    QCoreApplication::processEvents();
    return result;
}

TDImportDialogs& StandardImportDialogs() {
    static TDImportDialogs dialogs;
    return dialogs;
}

bool RunImport(QWidget* owner, TDImportDialogs& dialogs, const TDImportSteps& steps) {
    ImportRequest chosen{};
    chosen.projectText = true;
    std::snprintf(chosen.fileName, sizeof chosen.fileName, "%s", ReadPrefImportFileName().c_str());
    if (!dialogs.ChooseImport(owner, chosen)) {
        ModuleEntryRef::Free(&chosen.entry);
        return false;
    }
    if (steps.Chosen)
        steps.Chosen();
    if (steps.ProjectText)
        steps.ProjectText(chosen.projectText);
    // Stored before the file is read, so a file that cannot be opened is offered again next time.
    WritePrefImportFileName(chosen.fileName);
    std::vector<uint8_t> contents;
    if (!ReadWholeFile(chosen.fileName, contents)) {
        ModuleEntryRef::Free(&chosen.entry);
        platform::MessageBeep(0xFFFFFFFF);
        ShowUiMessageOwner(owner, "IDS_IMPORT_CantOpenFile", MB_OK | MB_ICONINFORMATION,
                           QString::fromUtf8(chosen.fileName));
        return true;
    }
    TDImportRequest request;
    // Only a pointer into contents, which must stay unchanged until ReadRecords returns.
    request.Data = contents.data();
    request.Size = int32_t(contents.size());
    std::snprintf(request.Path, sizeof request.Path, "%s", chosen.fileName);
    request.Module = chosen.entry; // the run frees it
    chosen.entry = nullptr;
    request.Language = GetLanguageId();
    request.OwnerWindow = owner ? owner->window() : nullptr;
    HKEY key = OpenPrefImportKey();
    request.SettingsKey = key;
    ImportRecordList* records = nullptr;
    const int32_t result = dialogs.ReadRecords(owner, request, &records);
    ModuleEntryRef::Free(&request.Module);
    if (result == kImportDone && records && steps.Apply)
        steps.Apply(*records);
    // The records end here, so Apply must copy whatever the window is to keep.
    FreeImportRecords(&records);
    if (key)
        RegCloseKey(key);
    return true;
}
