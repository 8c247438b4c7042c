/*
 * Edits the text and attributes of selected text objects through a companion that the host reads
 * and writes. Activate loads the selection into the companion: one text with its content, or
 * several of the same type with the first one's attributes and a flag for each attribute that
 * tells whether all of them share it. ApplyExternalVariables writes everything back to a single
 * text, but to several texts just the flagged attributes, never the content. The selection is
 * examined anew at each step, and one that mixes types or holds no text ends the tool on
 * activation.
 */
#include "view/tools/modify_vec_text.h"

#include "foundation/containers/array.h"
#include "foundation/containers/memory.h"
#include "foundation/text/code_page_helpers.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_model.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kModifyVecTextRegistration;
const TDViewOperationRegistration kModifyVecTextRegistration(kToolModifyVecText,
                                                             &MakeViewOperation<TDVOMVecText>);

// The companion.

void TDVOMVecTextExtVar::SetAttributes(const TDVecTextAttributes& a) {
    Layout.Take(a);
    ScaleDependency = a.ScaleDependency ? 1 : 0;
}

void TDVOMVecTextExtVar::GetAttributes(TDVecTextAttributes& a) const {
    Layout.Give(a);
    a.ScaleDependency = ScaleDependency != 0;
}

// The reference to an array of fixed size makes the compiler reject a caller's array of another
// length, so the copy cannot run past either end.
void TDVOMVecTextExtVar::SetApplyFlags(const uint8_t (&flags)[kApplyFlagCount]) {
    std::memcpy(ApplyFlags, flags, sizeof(ApplyFlags));
}

void TDVOMVecTextExtVar::GetApplyFlags(uint8_t (&flags)[kApplyFlagCount]) const {
    std::memcpy(flags, ApplyFlags, sizeof(ApplyFlags));
}

void TDVOMVecTextExtVar::SetAllApplyFlags(uint8_t value) {
    std::memset(ApplyFlags, value, sizeof(ApplyFlags));
}

// A null pointer is stored as an empty text and still counts as a text that was given, because
// HasText is set either way.
void TDVOMVecTextExtVar::SetText(const char16_t* text) {
    Text = text ? std::u16string(text) : std::u16string();
    HasText = true;
}

void TDVOMVecTextExtVar::SetTextAnsi(const char* text) {
    char16_t* wide = AnsiToWideAlloc(text);
    SetText(wide);
    // SetText has made its own copy in Text by now, so the converted buffer can be released.
    MemFreeT(wide);
}

// The tool.

TDVOMVecText::TDVOMVecText(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager),
      Variables(AdoptVariables(std::make_unique<TDVOMVecTextExtVar>(this))) {
    if (Editor)
        Editor->SetCursorIndex(0);
}

TDVOMVecText::TDVOMVecText(const TDVOMVecText& other)
    : TDVOModify(other), Variables(VariablesAs<TDVOMVecTextExtVar>()) {}

TDVOMVecText::~TDVOMVecText() {
    // Dropping the tool also removes any preview it leaves on the views.
    Redraw();
}

void TDVOMVecText::Redraw() const {
    if (!Editor)
        return;
    Editor->DropPreview();
    Editor->InvalidateViews();
}

void TDVOMVecText::MouseDown(uint8_t button, uint8_t, double, double) {
    if (button == 3)
        SetState(kOperationOver);
}

// Returns the type shared by the whole selection, or 0. With three objects selected, two kVecText
// and one kVecFrameText, the counts are 2 and 1; neither equals 3, so the result is 0.
uint8_t TDVOMVecText::SelectedTextType() const {
    const int n = Model ? Model->GetSelectedCount() : 0;
    if (n == 0)
        return 0;
    for (uint8_t type : {uint8_t(kVecText), uint8_t(kVecFrameText)})
        if (Model->GetSelectedCountOfType(type) == n)
            return type;
    return 0;
}

void TDVOMVecText::LoadAttributes(const TDVecText& text) {
    TDVecTextAttributes attributes;
    text.GetAttributes(attributes);
    Variables->SetAttributes(attributes);
    // A text without a font of its own is shown with the default font. ClearDifferingFlags makes
    // the same substitution, so two such texts count as having equal fonts.
    Variables->Layout.Font =
        text.GetFont() ? text.GetFont() : TDFontManager::GetInstance()->GetDefaultFont();
    std::snprintf(Variables->Layout.FontName, sizeof(Variables->Layout.FontName), "%s",
                  text.GetFontName());
    Variables->ScaleDependency = text.GetScaleDependency() ? 1 : 0;
}

// Compares one more text with the values loaded from the first. Flags are cleared here and never
// set, so one differing text is enough: scales 2, 3 and 2 leave the ScaleX flag at 0 although the
// last one matches again.
void TDVOMVecText::ClearDifferingFlags(const TDVecText& text) {
    TDVOMVecTextExtVar& v = *Variables;
    const TDVecFont* font =
        text.GetFont() ? text.GetFont() : TDFontManager::GetInstance()->GetDefaultFont();
    // The position in this list is the index into ApplyFlags, so the order has to agree with the
    // kApply constants that ApplyExternalVariables uses. The numbers are compared exactly, without
    // a tolerance.
    const bool differs[kApplyFlagCount] = {
        text.GetScaleX() != v.Layout.ScaleX,
        text.GetScaleY() != v.Layout.ScaleY,
        text.GetAngle() != v.Layout.Angle,
        text.GetIncline() != v.Layout.Incline,
        text.GetLineSpacing() != v.Layout.LineSpacing,
        text.GetCharSpacing() != v.Layout.CharSpacing,
        uint8_t(text.GetVertical()) != v.Layout.Vertical,
        uint8_t(text.GetUnderline()) != v.Layout.Underline,
        text.GetJustification() != v.Layout.Justification,
        text.GetVerticalAlignment() != v.Layout.VerticalAlignment,
        text.GetResolution() != v.Layout.Resolution,
        font != v.Layout.Font, // the font object itself, not its name
        uint8_t(text.GetScaleDependency()) != v.ScaleDependency,
    };
    for (int i = 0; i < kApplyFlagCount; ++i)
        if (differs[i])
            v.ApplyFlags[i] = 0;
}

// Besides starting the tool, this runs again after each apply to a single text, so it has to work
// on a tool already in progress.
void TDVOMVecText::Activate() {
    const int n = Model ? Model->GetSelectedCount() : 0;
    const TDVecObject* selected = n == 1 ? Model->GetSelectedObject() : nullptr;
    const uint8_t type = selected ? selected->GetType() : 0;
    if (n == 1 && (type == kVecText || type == kVecFrameText)) {
        const auto& text = static_cast<const TDVecText&>(*selected);
        Reset();
        SetState(kOperationInProgress);
        Variables->ObjectType = type;
        LoadAttributes(text);
        Variables->SetText(text.GetText().c_str());
        Variables->SetAllApplyFlags(1);
    } else if (n <= 1) {
        SetState(kOperationOver);
    } else {
        const uint8_t shared = SelectedTextType();
        if (shared != 0)
            Variables->ObjectType = shared;
        if (shared == 0) {
            SetState(kOperationOver); // a mixed selection
        } else {
            Reset();
            SetState(kOperationInProgress);
            // All flags must be set before the loop, since the comparison can do no more than
            // clear them.
            Variables->SetAllApplyFlags(1);
            TDLongArray indices;
            Model->GetSelectedIndices(indices);
            for (int i = 0; i < indices.GetCount(); ++i) {
                const auto* text = static_cast<const TDVecText*>(Model->GetObject(indices[i]));
                // The first text supplies the reference values, and each later one is held against
                // them.
                if (i == 0)
                    LoadAttributes(*text);
                else
                    ClearDifferingFlags(*text);
            }
            Variables->SetText(u"");
        }
    }
    // The host is told in every case, also when the tool has just ended.
    Variables->Changed();
}

void TDVOMVecText::ApplyExternalVariables() {
    const int n = Model ? Model->GetSelectedCount() : 0;
    if (n == 0) {
        SetState(kOperationOver);
        return;
    }
    if (n == 1) {
        TDVecObject* selected = Model->GetSelectedObject();
        const uint8_t type = selected ? selected->GetType() : 0;
        if (type != kVecText && type != kVecFrameText)
            return;
        // Without a text from the host nothing is applied, not even the attributes, and the tool
        // stays in its state.
        if (!HasText()) {
            Refuse();
            return;
        }
        auto* text = static_cast<TDVecText*>(selected);
        // The text's own line width stays: the companion does not carry it.
        TDVecTextAttributes attributes;
        // Reading the text's present attributes first fills the fields that the companion does not
        // overwrite.
        text->GetAttributes(attributes);
        Variables->GetAttributes(attributes);
        text->SetAttributes(attributes);
        text->SetText(Variables->GetText());
        text->Update();
        // Reload, so that the host shows the values the text really took.
        Activate();
        Redraw();
        return;
    }
    if (SelectedTextType() == 0) {
        SetState(kOperationOver); // a mixed selection
        return;
    }
    const TDVOMVecTextExtVar& v = *Variables;
    TDLongArray indices;
    Model->GetSelectedIndices(indices);
    for (int i = 0; i < indices.GetCount(); ++i) {
        auto* text = static_cast<TDVecText*>(Model->GetObject(indices[i]));
        // Each text starts from its own attributes, so whatever is not flagged keeps its value. If
        // two texts have angles 0 and 90 and just ScaleX is flagged, both get the new scale and
        // keep their angles.
        TDVecTextAttributes a;
        text->GetAttributes(a);
        const uint8_t* flag = v.ApplyFlags;
        if (flag[kApplyScaleX])
            a.ScaleX = v.Layout.ScaleX;
        if (flag[kApplyScaleY])
            a.ScaleY = v.Layout.ScaleY;
        if (flag[kApplyAngle])
            a.Angle = v.Layout.Angle;
        if (flag[kApplyIncline])
            a.Incline = v.Layout.Incline;
        if (flag[kApplyLineSpacing])
            a.LineSpacing = v.Layout.LineSpacing;
        if (flag[kApplyCharSpacing])
            a.CharSpacing = v.Layout.CharSpacing;
        if (flag[kApplyVertical])
            a.Vertical = v.Layout.Vertical;
        if (flag[kApplyUnderline])
            a.Underline = v.Layout.Underline;
        if (flag[kApplyJustification])
            a.Justification = v.Layout.Justification;
        if (flag[kApplyVerticalAlignment])
            a.VerticalAlignment = v.Layout.VerticalAlignment;
        if (flag[kApplyResolution])
            a.Resolution = v.Layout.Resolution;
        // The font pointer and its name go together under one flag, so that the attributes never
        // pair one font with another's name.
        if (flag[kApplyFont]) {
            a.Font = v.Layout.Font;
            std::snprintf(a.FontName, sizeof(a.FontName), "%s", v.Layout.FontName);
        }
        if (flag[kApplyScaleDependency])
            a.ScaleDependency = v.ScaleDependency != 0;
        text->SetAttributes(a);
        text->Update();
    }
    // One redraw after the loop serves all the changed texts. Unlike the single text, the
    // companion is not reloaded here, so the host's values and flags stay as they were.
    Redraw();
}
