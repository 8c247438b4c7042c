/*
 * Carries one import from the stored settings through the modal dialog to the finished records.
 * RunColumnSelection checks that a run is possible and turns an allocation failure into a result
 * code; RunDialog does the work, leaving to the filter its form, its names and its own settings.
 */
#include "plugins/common/filter_run.h"

#include "plugins/common/column_selection_form.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/common/plugin_settings.h"

#include <QApplication>

#include <new>
#include <string>
#include <vector>

namespace plugin {

namespace {

int32_t RunDialog(FilterRun& filter, const ImportSource* source, ImportRecordList* list) {
    const ImportHostData& host = HostData();
    ImportSettingsKey key = host.settingsKey;

    SelectionRecord record;
    record.displayName = filter.DisplayName();
    record.settings = ReadListSettings(key, filter.SettingsKey());
    filter.ReadOwnSettings(key);
    record.source = source;

    bool confirmed = false;
    // Filled inside the block below, because the list's texts go away with the dialog at its end.
    std::vector<std::u16string> entries;
    {
        // The host's application window (a QWidget) owns the dialog.
        std::unique_ptr<ColumnSelectionForm> dialog =
            filter.MakeForm(static_cast<QWidget*>(host.ownerWindow));
        dialog->SetData(&record);
        confirmed = dialog->exec() == QDialog::Accepted;
        entries = dialog->Entries();
    }
    // Settings are written after Cancel too; the list settings are then the values read at the
    // start, as only OK changes the record.
    WriteListSettings(key, filter.SettingsKey(), record.settings);
    filter.WriteOwnSettings(key);
    if (!confirmed)
        return kRunCancelled;
    return MakeImportRecords(entries, host, list);
}

} // namespace

int32_t RunColumnSelection(FilterRun& filter, const ImportSource* source, ImportRecordList* list) {
    // Widgets need a QApplication; a plain QCoreApplication, or none, is refused with the same
    // code as a null argument.
    if (!source || !list || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return kRunNoMemory;
    try {
        return RunDialog(filter, source, list);
    } catch (const std::bad_alloc&) {
        return kRunNoMemory;
    }
}

} // namespace plugin
