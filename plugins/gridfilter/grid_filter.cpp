// The spreadsheet filter: the module entry, its function table and Run.

#include "plugin_api/module_interface.h"
#include "plugins/common/filter_run.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/gridfilter/dlg_config.h"

#include <memory>

namespace gridfilter {

namespace {

constexpr const char* kDisplayName = "VELK EXCEL Import";
constexpr const char* kSettings = "velk_excel"; // below the host's key

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    return plugin::GetFilterInfo(host, info, kDisplayName);
}

// Has nothing to release: each Run keeps its state in a local object.
void Finish() {}

// The filter keeps the list settings only.
class GridFilterRun : public plugin::FilterRun {
public:
    GridFilterRun() : FilterRun(kDisplayName, kSettings) {}

    std::unique_ptr<plugin::ColumnSelectionForm> MakeForm(QWidget* owner) override {
        return std::make_unique<TdlgConfig>(owner);
    }
};

// The run object lives on the stack for the length of this call, so nothing in it may be kept by
// the list or the caller afterwards.
int32_t Run(const ImportSource* source, ImportRecordList* list) {
    GridFilterRun run;
    return plugin::RunColumnSelection(run, source, list);
}

int32_t GetRecordVersion() {
    return 1;
}

// The initializers go by position and must follow the field order of ModuleInterface. The
// descriptor points to the entries and the entry to this table; all three are static, so the
// pointers stay valid while the module is loaded.
ModuleInterface g_interface = {GetInfo, Finish, Run, GetRecordVersion};
ModuleEntry g_entries[1] = {{IMPORT_FILTER_IDENTITY, "velk_excel", 1, &g_interface}};
const ModuleDescriptor g_descriptor = {1, g_entries};

} // namespace

} // namespace gridfilter

extern "C" int32_t rm_module_library(int32_t request, void** out) {
    return plugin::AnswerModuleRequest(request, out, &gridfilter::g_descriptor);
}
