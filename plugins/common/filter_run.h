#pragma once

// Run of an import filter built on the column-selection form: the list settings read below the
// host's key, the modal dialog on the source, the settings written back whether it was confirmed
// or not, then one record per chosen entry.

#include "plugin_api/module_interface.h"

#include <memory>

class QWidget;

namespace plugin {

class ColumnSelectionForm;

// What one filter brings to the run: its names, the settings it keeps besides the list settings,
// and its dialog.
class FilterRun {
public:
    FilterRun(const char* displayName, const char* settingsKey)
        : displayName_(displayName), settingsKey_(settingsKey) {}
    virtual ~FilterRun() = default;

    const char* DisplayName() const { return displayName_; }
    // The subkey below the host's key that holds the filter's settings.
    const char* SettingsKey() const { return settingsKey_; }

    // The filter's own settings (defaults when missing); none unless a filter keeps some.
    virtual void ReadOwnSettings(ImportSettingsKey) {}
    virtual void WriteOwnSettings(ImportSettingsKey) const {}
    // The filter's dialog, owned by the host's window; destroyed before the run ends.
    virtual std::unique_ptr<ColumnSelectionForm> MakeForm(QWidget* owner) = 0;

private:
    const char* displayName_;
    const char* settingsKey_;
};

// ModuleInterface::Run of the filter: kRunDone, kRunNoMemory, kRunCancelled or kRunStopped
// (import_records.h). kRunNoMemory also for a null argument or without a widget application, and
// whenever memory runs out on the way; the records made so far then stay in the list for the host
// to free.
int32_t RunColumnSelection(FilterRun& filter, const ImportSource* source, ImportRecordList* list);

} // namespace plugin
