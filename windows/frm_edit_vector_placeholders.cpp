// The vector-drawing window's commands on its text placeholders (framed texts): filled from an
// import.

#include "windows/frm_edit_vector.h"

#include "editors/import/import_reading.h"
#include "foundation/containers/memory.h"
#include "foundation/text/code_page_helpers.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_obj_list.h"
#include "vector/texts/vec_frame_text.h"
#include "view/ui/vector_view_widget.h"
#include "windows/window_import.h"

#include <algorithm>

// Null brings back the standard dialogs, so after this call Import can dereference importDialogs_
// without a test. Only the pointer is kept: the caller's dialogs must stay alive while the window
// may import.
void TfrmVecEdit::SetImportDialogs(TDImportDialogs* dialogs) {
    importDialogs_ = dialogs ? dialogs : &StandardImportDialogs();
}

bool TfrmVecEdit::Import() {
    if (!Model())
        return false;
    TDImportSteps steps;
    steps.Apply = [this](const ImportRecordList& records) { ApplyImportRecords(records); };
    const bool chosen = RunImport(this, *importDialogs_, steps);
    view_->viewport()->update();
    return chosen;
}

void TfrmVecEdit::ApplyImportRecords(const ImportRecordList& records) {
    TDVecModel* model = Model();
    const int32_t count = ImportRecordCount(&records);
    if (!model || count == 0 || model->GetCountOfType(kVecFrameText) == 0)
        return;
    PushSnapshot();
    TDVecObjList texts;
    // The texts are worked on in this list and handed back by AddObjects below, so the loop skips
    // an odd object with continue and never leaves the function early.
    model->ExtractObjectsOfType(kVecFrameText, texts);
    // Records and texts pair up by index and the shorter side ends the loop: 3 records on 5 texts
    // fill the first 3, while 5 records on 3 texts drop the last 2.
    for (int i = 0; i < std::min<int>(count, texts.GetCount()); ++i) {
        auto* text = dynamic_cast<TDVecFrameText*>(texts.Get(i));
        if (!text)
            continue;
        // The filters hand UTF-8, as for markings and strips.
        const char* source = records.records[i].text;
        char16_t* wide = Utf8ToWideAlloc(source ? source : "");
        // A record without text, or one whose conversion yields null, empties its placeholder.
        text->SetText(wide ? wide : u"");
        MemFreeT(wide);
        text->Update();
    }
    model->AddObjects(texts);
    ArmSnapshot();
}
