// The marking window's commands on the document as a whole: the import, automatic numbering and
// the document properties.

#include "windows/markings/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "editors/import/import_feeding.h"
#include "editors/markings/marking_import_target.h"
#include "marking/pages/marking.h"
#include "marking/text/text_attributes.h"
#include "windows/common/document_properties.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_import.h"

namespace {

// The document kind the properties dialog shows.
constexpr uint8_t kQuickInfoMarking = 1;

// The texts of the numbering's settings, one to a place.
TDMarkingTextRun NumberingRun(const AutoNumSettings& settings) {
    return [settings](const TDMarkingTextSink& sink) {
        GenerateAutoNumbers(
            &settings,
            [](const AutoNumValue* value, void* user) {
                return (*static_cast<const TDMarkingTextSink*>(user))(value->Index, value->Text);
            },
            const_cast<TDMarkingTextSink*>(&sink));
    };
}

} // namespace

void TfrmBesEdit::SetImportDialogs(TDImportDialogs* dialogs) {
    importDialogs_ = dialogs ? dialogs : &StandardImportDialogs();
}

void TfrmBesEdit::Import() {
    if (!editor_ || !editor_->GetMarking())
        return;
    bool projectText = true;
    TDImportSteps steps;
    steps.ProjectText = [&projectText](bool chosen) { projectText = chosen; };
    steps.Apply = [this, &projectText](const ImportRecordList& records) {
        // The feeding takes the one undo snapshot and suspends the editor's own.
        // A marking just opened has no current place: the records start at its first.
        editor_->StartAtFirstPlace();
        TDMarkingImportTarget target(*editor_);
        FeedMarking(&target, {projectText, projectText}, &records);
    };
    if (!RunImport(this, *importDialogs_, steps))
        return;
    UpdateState();
    RebuildPageTabs();
}

void TfrmBesEdit::AutoNumber() {
    const TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    if (!marking)
        return;
    AutoNumRequest request{};
    // Pages are offered where the run can add them.
    request.AllowAppendPage = editor_->GetSelectedCount() <= 1 && !editor_->HasResizableStencil() &&
                              !editor_->IsAutoSpaceMarking();
    request.ShowOptions = 1;
    request.AllowFont = 1;
    request.FontSelection = TDTextAttributes::ToFontSelection(editor_->GetDefaultTextAttributes());
    ResetAutoNumSettings(&request.Settings);
    if (!Dialogs().EditNumbering(this, request))
        return;
    {
        TDHourGlass hourGlass;
        // Nothing marked and no current place: the run starts at the first place, as an import
        // does.
        if (editor_->GetSelectedCount() == 0)
            editor_->StartAtFirstPlace();
        editor_->DistributeText(NumberingRun(request.Settings), request.Settings.AppendPage != 0,
                                request.FontSelection);
    }
    RebuildPageTabs();
    UpdateState();
}

bool TfrmBesEdit::ShowQuickInfo() {
    const TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    const TDMetaInformation* meta = marking ? marking->GetMetaInformation() : nullptr;
    if (!meta)
        return false;
    TDDlgQuickInfoData data{};
    {
        TDHourGlass hourGlass;
        data = QuickInfoOf(*meta, kQuickInfoMarking, editor_->IsReadOnly(), false);
    }
    if (!Dialogs().EditQuickInfo(this, data) || editor_->IsReadOnly())
        return false;
    // The user's edit: one undo step when it changed a text.
    editor_->Edit([&](TDMarking& edited) { TakeQuickInfo(data, *edited.GetMetaInformation()); });
    return true;
}
