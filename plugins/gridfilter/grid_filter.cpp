// The spreadsheet filter: the module entry, its function table and Run.

#include "plugin_api/module_interface.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/common/plugin_settings.h"
#include "plugins/gridfilter/dlg_config.h"

#include <QApplication>

#include <cstring>
#include <new>

namespace gridfilter {

namespace {

constexpr const char* kDisplayName = "VELK EXCEL Import";
constexpr const char* kSettings = "velk_excel"; // below the host's key

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    return plugin::GetFilterInfo(host, info, kDisplayName);
}

void Finish() {}

int32_t RunDialog(const ImportSource* source, ImportRecordList* list) {
    const ImportHostData& host = plugin::HostData();
    plugin::ListSettings settings = plugin::ReadListSettings(host.settingsKey, kSettings);
    ConfigRecord record{};
    std::strcpy(record.displayName, kDisplayName);
    record.ignoreEmpty = settings.ignoreEmpty;
    record.columnAfterRows = settings.columnAfterRows;
    record.source = source;

    bool confirmed = false;
    std::vector<std::u16string> entries;
    {
        // The host's application window (a QWidget) owns the dialog.
        TdlgConfig dialog(static_cast<QWidget*>(host.ownerWindow));
        dialog.SetData(&record);
        confirmed = dialog.exec() == QDialog::Accepted;
        entries = dialog.Entries();
    }
    plugin::WriteListSettings(host.settingsKey, kSettings,
                              {record.ignoreEmpty, record.columnAfterRows});
    if (!confirmed)
        return plugin::kRunCancelled;
    return plugin::MakeImportRecords(entries, host, list);
}

// Running out of memory anywhere in the run answers the contract's failure result; the host
// frees what the list holds.
int32_t Run(const ImportSource* source, ImportRecordList* list) {
    if (!source || !list || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return plugin::kRunNoMemory;
    try {
        return RunDialog(source, list);
    } catch (const std::bad_alloc&) {
        return plugin::kRunNoMemory;
    }
}

int32_t GetRecordVersion() {
    return 1;
}

ModuleInterface g_interface = {GetInfo, Finish, Run, GetRecordVersion};
ModuleEntry g_entries[1] = {{IMPORT_FILTER_IDENTITY, "velk_excel", 1, &g_interface}};
const ModuleDescriptor g_descriptor = {1, g_entries};

} // namespace

} // namespace gridfilter

extern "C" int32_t rm_module_library(int32_t request, void** out) {
    return plugin::AnswerModuleRequest(request, out, &gridfilter::g_descriptor);
}
