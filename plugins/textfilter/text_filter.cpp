// The text-file filter: the module entry, its function table and Run.

#include "plugin_api/module_interface.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/common/plugin_settings.h"
#include "plugins/textfilter/dlg_config.h"

#include <QApplication>

#include <cstring>
#include <new>

namespace textfilter {

namespace {

constexpr const char* kDisplayName = "VELK ASCII2 Import";

// The settings below the host's key.
constexpr const char* kSettings = "velk_ascii2";
constexpr const char* kSeparator = "velk_ascii2\\Separator";

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    return plugin::GetFilterInfo(host, info, kDisplayName);
}

void Finish() {}

int32_t RunDialog(const ImportSource* source, ImportRecordList* list) {
    const ImportHostData& host = plugin::HostData();
    ImportSettingsKey key = host.settingsKey;

    ConfigRecord record{};
    std::strcpy(record.displayName, kDisplayName);
    plugin::ListSettings saved = plugin::ReadListSettings(key, kSettings);
    record.ignoreEmpty = saved.ignoreEmpty;
    record.columnAfterRows = saved.columnAfterRows;
    record.separator = ',';
    plugin::ReadRegByte(key, kSeparator, &record.separator);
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
    plugin::WriteListSettings(key, kSettings, {record.ignoreEmpty, record.columnAfterRows});
    plugin::WriteRegDword(key, kSeparator, record.separator);
    if (!confirmed)
        return plugin::kRunCancelled;
    return plugin::MakeImportRecords(entries, host, list);
}

int32_t Run(const ImportSource* source, ImportRecordList* list) {
    if (!source || !list || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return plugin::kRunNoMemory;
    // Memory running out ends the run with the contract's failure result; the records made so
    // far stay in the list for the host to free.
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
ModuleEntry g_entries[1] = {{IMPORT_FILTER_IDENTITY, "velk_ascii2", 1, &g_interface}};
const ModuleDescriptor g_descriptor = {1, g_entries};

} // namespace

} // namespace textfilter

extern "C" int32_t rm_module_library(int32_t request, void** out) {
    return plugin::AnswerModuleRequest(request, out, &textfilter::g_descriptor);
}
