// The command states of the main window: which commands are enabled, checked or pressed, the
// status panels and the tool bars, recomputed by groups in one posted update.

#include "mainwin/window/frm_main.h"

#include "dialogs/forms/dlg_print.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "editors/markings/marking_editor.h"
#include "editors/strips/strip_editor.h"
#include "mainwin/commands/main_commands.h"
#include "mainwin/window/command_states.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QToolBar>

namespace {

// The tool-bar button of a drawing operation; null for an operation without one.
const char* ToolButtonOf(int tool) {
    for (const ToolButton& entry : ToolButtons())
        if (entry.tool == tool)
            return entry.button;
    return nullptr;
}

bool IsModeTool(int tool) {
    return tool == TfrmMain::kToolSelect || tool == TfrmMain::kToolSelectFrame ||
           tool == TfrmMain::kToolEdit || tool == TfrmMain::kToolZoom;
}

bool SameRect(const TDRect& a, const TDRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

} // namespace

bool TDUiFacts::Marking(uint32_t mask) const {
    return marking && marking->IsCommandEnabled(mask);
}
bool TDUiFacts::Strip(uint32_t mask) const {
    return strip && strip->IsCommandEnabled(mask);
}
bool TDUiFacts::Stencil(uint32_t mask) const {
    return stencil && stencil->IsCommandEnabled(mask);
}
bool TDUiFacts::Frame(uint32_t mask) const {
    return frame && frame->IsCommandEnabled(mask);
}

int TDUiFacts::SelectedOfType(uint8_t type) const {
    return drawing ? drawing->GetEditor()->GetSelectedCountOfType(type) : 0;
}

bool TDUiFacts::IsSelected(uint32_t classTag) const {
    return drawing && drawing->GetEditor()->IsSelectedObjectOfType(classTag);
}

TDUiFacts TfrmMain::ComputeUiFacts() const {
    TDUiFacts facts;
    facts.child = ActiveChild();
    facts.active = facts.child != nullptr;
    facts.marking = dynamic_cast<TfrmBesEdit*>(facts.child);
    facts.strip = dynamic_cast<TfrmStripEdit*>(facts.child);
    facts.stencil = dynamic_cast<TfrmSchEdit*>(facts.child);
    facts.frame = dynamic_cast<TfrmUniEdit*>(facts.child);
    facts.drawing = dynamic_cast<TfrmVecEdit*>(facts.child);
    auto* window = dynamic_cast<TDEditorWindow*>(facts.child);
    facts.document = window != nullptr;
    if (TDPtlBaseEditor* editor = window ? window->GetBaseEditor() : nullptr) {
        facts.readOnly = editor->IsReadOnly();
        facts.modified = editor->IsModified();
    }
    if (facts.drawing) {
        const TDPtlVectorEditor& drawing = *facts.drawing->GetEditor();
        facts.tool = drawing.GetOperation();
        facts.selected = drawing.GetSelectedCount();
        facts.locked = drawing.GetLockResizeCount() > 0 || drawing.GetLockSizeCount() > 0;
    }
    facts.defaultTool = facts.drawing && facts.tool == defaultDrawingTool_;
    facts.frameSelection = defaultDrawingTool_ == kToolSelectFrame;
    facts.development = developmentMode_;
    return facts;
}

void TfrmMain::AddUiRule(int flag, std::function<void(const TDUiFacts&)> rule) {
    uiRules_.emplace_back(flag, std::move(rule));
}

void TfrmMain::ModifiedChanged() {
    for (int flag : {1, 2, 49})
        RequestUiUpdate(flag);
}

void TfrmMain::ZoomChanged() {
    RequestUiUpdate(3);
}

void TfrmMain::ReadOnlyChanged() {
    RequestContextUiUpdates();
}

void TfrmMain::EditModeChanged() {
    for (int flag : {6, 36, 37, 38, 39, 40, 49})
        RequestUiUpdate(flag);
}

void TfrmMain::ViewStateChanged() {
    for (int flag : {20, 36, 37, 38, 39, 40, 4,  8,  9,  10, 21, 7,  11,
                     41, 42, 31, 33, 43, 25, 26, 23, 24, 35, 45, 47, 49})
        RequestUiUpdate(flag);
}

void TfrmMain::DocumentChanged() {
    for (int flag : {7,  8,  9, 10, 11, 12, 13, 21, 23, 24, 25, 26, 27, 28, 29,
                     30, 33, 6, 20, 36, 37, 38, 39, 40, 41, 42, 43, 4,  47})
        RequestUiUpdate(flag);
}

void TfrmMain::UncheckTagged(int tag) {
    for (QAction* action : CommandsTagged(tag))
        action->setChecked(false);
}

void TfrmMain::UpdateUiState() {
    const TDUiFacts facts = ComputeUiFacts();
    if (dlgEditProperties_)
        dlgEditProperties_->ShowForForm(facts.child);
    for (int flag : UiGroupOrder()) {
        if (!requests_.IsRequested(flag))
            continue;
        ApplyCommandStates(commandStates_, flag, facts);
        ShowGroup(flag, facts);
        ApplyToolRules(flag, facts);
    }
    ApplyCommandStates(commandStates_, kEveryUiUpdate, facts);
}

void TfrmMain::ShowEditModeButtons(int mode) {
    const std::span<const FollowingCommand> modes = ModeItems();
    for (size_t i = 0; i < modes.size(); ++i) {
        QAction* button = Command(modes[i].button);
        button->setChecked(int(i) == mode);
        Command(modes[i].item)->setEnabled(button->isEnabled());
        Command(modes[i].item)->setChecked(button->isChecked());
    }
}

// The alignments 1 to 3 (left, centre, right; top, middle, bottom) press their buttons; another
// value none.
void TfrmMain::ShowAlignmentButtons(int horizontal, int vertical) {
    const std::span<const FollowingCommand> alignments = AlignmentItems();
    for (size_t i = 0; i < alignments.size(); ++i) {
        const bool pressed = (i < 3 ? horizontal : vertical) == int(i % 3) + 1;
        Command(alignments[i].button)->setChecked(pressed);
        Command(alignments[i].item)->setChecked(pressed);
    }
}

void TfrmMain::PressToolButton(int tool) {
    for (QAction* action : groups_.at("tools")->actions())
        action->setChecked(false);
    const char* button = ToolButtonOf(tool);
    if (!button)
        return;
    if (IsModeTool(tool))
        ShowEditModeButtons(tool == kToolZoom ? 1 : tool == kToolEdit ? 2 : 0);
    else
        Command(button)->setChecked(true);
}

void TfrmMain::ShowToolWindow(const char* name, bool shown) {
    // The tool windows are the main window's own, made with the first drawing window: until then
    // the look-up finds none, and searches no deeper than the window's direct children.
    if (auto* window = findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        window->setVisible(shown);
}

void TfrmMain::ShowModifiedPanel(const TDUiFacts& f) {
    statusPanels_[3]->setText(f.modified ? QStringLiteral("*") : QString());
}

void TfrmMain::ShowZoomPanel(const TDUiFacts& f) {
    int zoom = 0;
    if (auto* window = dynamic_cast<TDEditorWindow*>(f.child))
        zoom = window->GetBaseEditor() ? window->GetBaseEditor()->GetZoom() : 0;
    statusPanels_[1]->setText(f.active && zoom >= 1 ? QString("%1%").arg(zoom / 10) : QString());
}

void TfrmMain::ShowSelectionAlignment(const TDUiFacts& f) {
    if (f.marking) {
        ShowAlignmentButtons(f.marking->GetEditor()->GetSelectionHorizontalAlign(),
                             f.marking->GetEditor()->GetSelectionVerticalAlign());
    } else if (f.strip) {
        TDPtlStripEditor* stripEditor = f.strip->GetEditor();
        ShowAlignmentButtons(stripEditor->GetSelectionHorizontalAlign(),
                             stripEditor->GetSelectionVerticalAlign());
    } else if (f.drawing) {
        // The drawing's alignments 0 to 2 are the buttons 1 to 3; a mixed value none.
        auto map = [](uint8_t value) { return value <= 2 ? value + 1 : 0; };
        ShowAlignmentButtons(map(f.drawing->GetEditor()->GetSelectedTextHorizontalAlign()),
                             map(f.drawing->GetEditor()->GetSelectedTextVerticalAlign()));
    } else {
        // No window with alignments (or none at all): no button stays pressed.
        ShowAlignmentButtons(0, 0);
    }
}

void TfrmMain::ShowReadOnlyPanel(const TDUiFacts& f) {
    statusPanels_[2]->setText(f.readOnly ? QStringLiteral("R") : QString());
}

void TfrmMain::ShowEditMode(const TDUiFacts& f) {
    int mode = -1;
    // A drawing has tools instead of edit modes.
    auto* window = dynamic_cast<TDEditorWindow*>(f.child);
    if (window && !f.drawing && window->GetBaseEditor())
        mode = window->GetBaseEditor()->GetEditMode();
    ShowEditModeButtons(mode);
    UncheckTagged(kTagModeItem);
}

void TfrmMain::ShowSelectionRect(const TDUiFacts& f) {
    TDRect rect;
    if (auto* window = dynamic_cast<TDEditorWindow*>(f.child); window && window->GetBaseEditor())
        rect = window->GetBaseEditor()->GetCurrentObjectRect();
    if (!SameRect(rect, shownObjectRect_)) {
        shownObjectRect_ = rect;
        ShowObjectRectangle();
    }
}

void TfrmMain::ShowDrawingTool(const TDUiFacts& f) {
    if (!f.drawing)
        return;
    PressToolButton(f.tool);
    for (const FollowingCommand& command : ToolItems())
        Command(command.item)->setChecked(Command(command.button)->isChecked());
    UncheckTagged(IsModeTool(f.tool) ? kTagModeItem : kTagToolItem);
}

void TfrmMain::ShowToolBars(const TDUiFacts& f) {
    tlbDraw_->setVisible(toolBarsVisible_ && f.drawing);
    tlbMain_->setVisible(toolBarsVisible_);
}

void TfrmMain::ShowColorBox(const TDUiFacts& f) {
    cmbColor_->setEnabled(f.active && !f.readOnly && f.drawing && f.defaultTool);
    if (!f.drawing)
        cmbColor_->setCurrentIndex(-1);
}

// What a group shows besides its command states, from the states its rows have just set.
void TfrmMain::ShowGroup(int flag, const TDUiFacts& f) {
    struct Display {
        int group;
        void (TfrmMain::*show)(const TDUiFacts&);
    };
    static constexpr Display kDisplays[] = {
        {1, &TfrmMain::ShowModifiedPanel},      {3, &TfrmMain::ShowZoomPanel},
        {4, &TfrmMain::ShowSelectionAlignment}, {5, &TfrmMain::ShowReadOnlyPanel},
        {6, &TfrmMain::ShowEditMode},           {13, &TfrmMain::ShowSelectionRect},
        {20, &TfrmMain::ShowDrawingTool},       {22, &TfrmMain::ShowToolBars},
        {41, &TfrmMain::ShowColorBox}};
    for (const Display& display : kDisplays)
        if (display.group == flag)
            (this->*display.show)(f);
    // The drawing tools' windows, each shown while its tool is the drawing's operation.
    struct ToolWindow {
        int group;
        const char* name;
        bool (*shown)(const TDUiFacts&);
    };
    static constexpr ToolWindow kToolWindows[] = {
        {36, "tlwCurve",
         [](const TDUiFacts& f) { return f.tool == 10 || f.tool == 11 || f.tool == 105; }},
        {37, "tlwLineInfo", [](const TDUiFacts& f) { return f.tool == 1 && f.development; }},
        {38, "tlwRoundRect", [](const TDUiFacts& f) { return f.tool == 15; }},
        {39, "tlwRotate", [](const TDUiFacts& f) { return f.tool == 108; }},
        {40, "tlwVecText", [](const TDUiFacts& f) { return f.tool == 12 || f.tool == 112; }}};
    for (const ToolWindow& window : kToolWindows)
        if (window.group == flag)
            ShowToolWindow(window.name, f.drawing && window.shown(f));
}

void TfrmMain::ApplyToolRules(int flag, const TDUiFacts& facts) {
    for (const auto& [ruleFlag, rule] : uiRules_)
        if (ruleFlag == flag)
            rule(facts);
}

void TfrmMain::SetDefaultDrawingTool(int tool) {
    defaultDrawingTool_ = tool;
    RequestUiUpdate(46);
}

void TfrmMain::ShowObjectRectangle() {
    const TDRect& rect = shownObjectRect_;
    if (rect.Width == 0 || rect.Height == 0) {
        statusPanels_[4]->clear();
        statusPanels_[5]->clear();
        return;
    }
    auto length = [this](int32_t value) {
        char text[32];
        FormatLengthA(&units_, value, text, sizeof(text));
        return QString::fromLatin1(text);
    };
    statusPanels_[4]->setText(length(rect.X) + " / " + length(rect.Y));
    statusPanels_[5]->setText(length(rect.Width) + QStringLiteral(u" \u00D7 ") +
                              length(rect.Height));
}
