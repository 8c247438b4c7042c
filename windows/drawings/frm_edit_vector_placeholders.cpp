// The vector-drawing window's commands on its text placeholders (framed texts): inserted as a
// grid, ordered by position, numbered and filled from an import.

#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "editors/import/import_reading.h"
#include "foundation/containers/memory.h"
#include "foundation/program/preferences.h"
#include "foundation/text/code_page_helpers.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_obj_list.h"
#include "vector/texts/vec_frame_text.h"
#include "view/ui/vector_view_widget.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_import.h"

#include <algorithm>
#include <string>
#include <vector>

void TfrmVecEdit::SetImportDialogs(TDImportDialogs* dialogs) {
    // Null brings back the standard dialogs, so importDialogs_ is not null after this call. Import
    // dereferences it without a check.
    importDialogs_ = dialogs ? dialogs : &StandardImportDialogs();
}

bool TfrmVecEdit::Import() {
    if (!Model())
        return false;
    TDImportSteps steps;
    // RunImport gets the records to the drawing through this function, so the edit is made inside
    // the call below. The views are redrawn whatever the answer was.
    steps.Apply = [this](const ImportRecordList& records) { ApplyImportRecords(records); };
    const bool chosen = RunImport(this, *importDialogs_, steps);
    InvalidateViews();
    return chosen;
}

void TfrmVecEdit::ApplyImportRecords(const ImportRecordList& records) {
    const TDVecModel* model = Model();
    // Checked before the edit starts, so an import without records or a drawing without framed
    // texts makes no edit at all.
    const int32_t count = ImportRecordCount(&records);
    if (!model || count == 0 || model->GetCountOfType(kVecFrameText) == 0)
        return;
    editor_->Edit([&](TDVecDocument& drawing) {
        TDVecModel& edited = *drawing.GetModel();
        TDVecObjList texts;
        // The texts are worked on in this list and go back with AddObjects below, so nothing in
        // between may return early.
        edited.ExtractObjectsOfType(kVecFrameText, texts);
        // Record i fills text i, and the shorter side ends the loop. With 3 records and 5 texts
        // the last two texts keep their content; with 5 records and 3 texts the last two records
        // are dropped.
        for (int i = 0; i < std::min<int>(count, texts.GetCount()); ++i) {
            auto* text = dynamic_cast<TDVecFrameText*>(texts.Get(i));
            if (!text)
                continue;
            // The filters hand UTF-8, as for markings and strips.
            const char* source = records.records[i].text;
            char16_t* wide = Utf8ToWideAlloc(source ? source : "");
            // A missing record text and a failed conversion both empty the frame instead of
            // leaving its old text.
            text->SetText(wide ? wide : u"");
            MemFreeT(wide);
            text->Update();
        }
        edited.AddObjects(texts);
        return true;
    });
}

bool TfrmVecEdit::InsertElements() {
    const TDVecModel* model = Model();
    TDVecFont* font = TDFontManager::GetInstance()->GetDefaultFont();
    if (!model)
        return false;
    // Start values for the preferences to replace: a single frame 10000 wide and 5000 high at 0,0,
    // without gaps.
    TDPrefMultiElem prefs{0, 0, 10000, 5000, 0, 0, 1, 1};
    ReadPrefMultiElem(prefs);
    ElementGridData grid{prefs.XPos, prefs.YPos, prefs.Width,  prefs.Height,
                         prefs.XGap, prefs.YGap, prefs.XCount, prefs.YCount};
    if (!Dialogs().EditElementGrid(this, Units(), grid))
        return false;
    TDHourGlass busy;
    editor_->Edit([&](TDVecDocument& drawing) {
        TDVecModel& edited = *drawing.GetModel();
        // Written only after OK. The values are matched by position, so their order must stay that
        // of TDPrefMultiElem, as in the two initialisers above.
        WritePrefMultiElem({grid.PosX, grid.PosY, grid.Width, grid.Height, grid.GapX, grid.GapY,
                            grid.CountX, grid.CountY});
        TDVecTextAttributes attributes;
        const double lineHeight = font ? font->GetLineHeight() : 0.0;
        // Scales the font so that one line is 10000 high: a line height of 2000 gives 5.0. Without
        // a font, or with a height of zero or less, the scale is 1.0, which avoids dividing by
        // zero.
        attributes.ScaleX = attributes.ScaleY = lineHeight > 0 ? 10000.0 / lineHeight : 1.0;
        attributes.LineSpacing = attributes.CharSpacing = 0.0;
        attributes.Resolution = 4;
        attributes.Font = font;
        // Frames are added column by column: with 2 by 3 the first column's three come before the
        // second's. A count of zero or less adds none.
        for (int32_t i = 0; i < grid.CountX; ++i)
            for (int32_t j = 0; j < grid.CountY; ++j) {
                // The step is the width plus the gap: from PosX 0 with width 10000 and gap 500,
                // the third column starts at 21000.
                const double x = grid.PosX + double(i) * (grid.Width + grid.GapX);
                const double y = grid.PosY + double(j) * (grid.Height + grid.GapY);
                auto* frame = new TDVecFrameText();
                TDMatQuad quad;
                quad.SetRect(TDMatPoint(x, y), TDMatPoint(x + grid.Width, y + grid.Height));
                frame->SetFrame(quad);
                frame->SetAttributes(attributes);
                frame->SetScaleDependency(true);
                frame->SetOrigin(x, y);
                frame->Update();
                frame->SetLockSize(true);
                frame->SetLockResize(true);
                // Nothing here deletes the frame, so the model has to take it over with this call.
                edited.AddObject(frame);
            }
        return true;
    });
    InvalidateViews();
    return true;
}

// Returns a negative, zero or positive value in the manner of a sort comparison. Anything that
// isn't a framed text compares as equal, which leaves its place to the sort.
int TfrmVecEdit::CompareTextPositions(const TDVecObject* a, const TDVecObject* b, int order) {
    if (!dynamic_cast<const TDVecFrameText*>(a) || !dynamic_cast<const TDVecFrameText*>(b))
        return 0;
    // A text's position is the P1 corner of its bounding corners, not its origin.
    const TDMatPoint p = a->GetBoundingCorners().P1;
    const TDMatPoint q = b->GetBoundingCorners().P1;
    const auto compare = [](double u, double v) { return u < v ? -1 : (u > v ? 1 : 0); };
    // Each order: which coordinate leads, and whether each runs ascending.
    struct Rule {
        bool yFirst, xAscending, yAscending;
    };
    static constexpr Rule kRules[8] = {
        {true, true, true},    // left-right, top-down
        {true, true, false},   // left-right, bottom-up
        {true, false, true},   // right-left, top-down
        {true, false, false},  // right-left, bottom-up
        {false, true, true},   // top-down, left-right
        {false, false, true},  // top-down, right-left
        {false, true, false},  // bottom-up, left-right
        {false, false, false}, // bottom-up, right-left
    };
    // Keeps the table index in range; an unknown order makes all texts equal.
    if (order < 0 || order > 7)
        return 0;
    const Rule& rule = kRules[order];
    // Descending is done by swapping the operands.
    const int byX = rule.xAscending ? compare(p.X, q.X) : compare(q.X, p.X);
    const int byY = rule.yAscending ? compare(p.Y, q.Y) : compare(q.Y, p.Y);
    const int first = rule.yFirst ? byY : byX;
    // The second coordinate counts only when the first is exactly equal, as there is no tolerance.
    // In order 0 a text at 5000,0 comes before one at 0,1, because the smaller Y decides before X
    // is looked at.
    return first != 0 ? first : (rule.yFirst ? byX : byY);
}

bool TfrmVecEdit::OrderElements() {
    const TDVecModel* model = Model();
    if (!model)
        return false;
    // The stored order passes through uint8_t, so a negative one such as -1 becomes 255 and fails
    // the range check below unless the dialog changes it.
    ElementOrderData order{uint8_t(GetDocument()->GetElementOrder()), 0, 1, 0, 0};
    if (!Dialogs().EditElementOrder(this, order))
        return false;
    // The dialog was accepted, so the answer is true, but neither the texts nor the stored order
    // change.
    if (order.Order > 7 || model->GetCountOfType(kVecFrameText) == 0)
        return true;
    TDHourGlass busy;
    editor_->Edit([&](TDVecDocument& drawing) {
        TDVecModel& edited = *drawing.GetModel();
        TDVecObjList texts;
        edited.ExtractObjectsOfType(kVecFrameText, texts);
        std::vector<TDVecObject*> sorted;
        std::vector<std::u16string> sequence;
        for (int i = 0; i < texts.GetCount(); ++i) {
            sorted.push_back(texts.Detach(i));
            // The contents are noted in the old list order before the sort, because SetText below
            // overwrites them one after another.
            sequence.push_back(static_cast<TDVecFrameText*>(sorted.back())->GetText());
        }
        // Stable, so texts at the same position keep their order in the list.
        std::stable_sort(sorted.begin(), sorted.end(), [&order](TDVecObject* a, TDVecObject* b) {
            return CompareTextPositions(a, b, order.Order) < 0;
        });
        TDVecObjList ordered;
        for (size_t i = 0; i < sorted.size(); ++i) {
            auto* text = static_cast<TDVecFrameText*>(sorted[i]);
            // If frames A, B, C hold 1, 2, 3 and sort to C, A, B, then C gets 1, A gets 2 and B
            // gets 3. Without this option each frame keeps its own text and only the list order
            // changes.
            if (order.SortContent) {
                // The texts keep their sequence; only the places change their order.
                text->SetText(sequence[i].c_str());
                text->Update();
            }
            ordered.Add(text);
        }
        drawing.SetElementOrder(int8_t(order.Order));
        edited.AddObjects(ordered);
        return true;
    });
    InvalidateViews();
    return true;
}

namespace {

// The framed texts a numbering run fills, in list order: from the single selected one on, only
// the selected ones when several are, else all.
std::vector<TDVecFrameText*> NumberingTargets(TDVecObjList& texts) {
    std::vector<TDVecFrameText*> all, selected;
    int first = -1;
    for (int i = 0; i < texts.GetCount(); ++i) {
        auto* text = dynamic_cast<TDVecFrameText*>(texts.Get(i));
        if (!text)
            continue;
        if (text->IsSelected()) {
            selected.push_back(text);
            // Taken before the push below, so it is the index this text gets in all, even when
            // other entries were skipped.
            if (first < 0)
                first = int(all.size());
        }
        all.push_back(text);
    }
    // Of five texts, selecting the second and fourth gives those two, selecting the third gives
    // the third to fifth, and selecting none gives all five.
    if (selected.size() >= 2)
        return selected;
    if (selected.size() == 1)
        return std::vector<TDVecFrameText*>(all.begin() + first, all.end());
    return all;
}

// Callback for GenerateAutoNumbers, with user pointing to the target vector. Index counts from 1,
// so 1 fills targets[0]; with three targets, 0 and 4 are answered with false and change nothing.
bool NumberTarget(const AutoNumValue* value, void* user) {
    auto& targets = *static_cast<std::vector<TDVecFrameText*>*>(user);
    if (value->Index < 1 || size_t(value->Index) > targets.size())
        return false;
    TDVecFrameText* text = targets[size_t(value->Index) - 1];
    text->SetText(value->Text);
    text->Update();
    return true;
}

} // namespace

bool TfrmVecEdit::AutoNumber() {
    const TDVecModel* model = Model();
    if (!model)
        return false;
    AutoNumRequest request{};
    ResetAutoNumSettings(&request.Settings);
    const bool ok = Dialogs().EditNumbering(this, request);
    // Without framed texts no edit is made, yet the method still answers true after OK.
    if (ok && model->GetCountOfType(kVecFrameText) > 0) {
        TDHourGlass busy;
        editor_->Edit([&](TDVecDocument& drawing) {
            TDVecModel& edited = *drawing.GetModel();
            TDVecObjList texts;
            edited.ExtractObjectsOfType(kVecFrameText, texts);
            // These are bare pointers to the objects in texts, so they are used up before the list
            // is given back to the model.
            std::vector<TDVecFrameText*> targets = NumberingTargets(texts);
            GenerateAutoNumbers(&request.Settings, &NumberTarget, &targets);
            edited.AddObjects(texts);
            return true;
        });
    }
    InvalidateViews();
    return ok;
}
