// The text-file filter: the module entry, its function table and Run.

#include "plugin_api/module_interface.h"
#include "plugins/common/filter_run.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/common/plugin_settings.h"
#include "plugins/textfilter/dlg_config.h"

#include <memory>

namespace textfilter {

namespace {

constexpr const char* kDisplayName = "VELK ASCII2 Import";

// The settings below the host's key.
constexpr const char* kSettings = "velk_ascii2";
constexpr const char* kSeparator = "velk_ascii2\\Separator";

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    return plugin::GetFilterInfo(host, info, kDisplayName);
}

// Nothing to release: the module's tables are static and each run's state lives inside Run.
void Finish() {}

// Besides the list settings the filter keeps its separator (default ',').
class TextFilterRun : public plugin::FilterRun {
public:
    TextFilterRun() : FilterRun(kDisplayName, kSettings) {}

    void ReadOwnSettings(ImportSettingsKey key) override {
        plugin::ReadRegByte(key, kSeparator, &separator_);
    }
    void WriteOwnSettings(ImportSettingsKey key) const override {
        plugin::WriteRegDword(key, kSeparator, separator_);
    }
    std::unique_ptr<plugin::ColumnSelectionForm> MakeForm(QWidget* owner) override {
        // The form keeps a reference to separator_, not a copy, so this object must outlive the
        // form. A separator applied in the dialog lands here directly and is the value
        // WriteOwnSettings stores.
        return std::make_unique<TdlgConfig>(owner, separator_);
    }

private:
    uint8_t separator_ = ',';
};

// Each call starts with a fresh TextFilterRun, so the separator goes from one run to the next only
// through the settings.
int32_t Run(const ImportSource* source, ImportRecordList* list) {
    TextFilterRun run;
    return plugin::RunColumnSelection(run, source, list);
}

int32_t GetRecordVersion() {
    return 1;
}

// Filled by position, so the functions must stay in the order in which ModuleInterface declares
// its members.
ModuleInterface g_interface = {GetInfo, Finish, Run, GetRecordVersion};
ModuleEntry g_entries[1] = {{IMPORT_FILTER_IDENTITY, "velk_ascii2", 1, &g_interface}};
const ModuleDescriptor g_descriptor = {1, g_entries};

} // namespace

} // namespace textfilter

// C linkage keeps the exported name unmangled, so that it can be looked up by that plain name. The
// descriptor handed on has static storage and stays valid while the module is loaded.
extern "C" int32_t rm_module_library(int32_t request, void** out) {
    return plugin::AnswerModuleRequest(request, out, &textfilter::g_descriptor);
}
