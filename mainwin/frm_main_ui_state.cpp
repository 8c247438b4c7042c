// The command states of the main window: which commands are enabled, checked or pressed, the
// status panels and the tool bars, recomputed by groups in one posted update.

#include "mainwin/frm_main.h"

#include "dialogs/forms/dlg_print.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "editors/marking_editor.h"
#include "editors/strips/strip_editor.h"
#include "mainwin/main_commands.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"
#include "view/ui/vector_view_widget.h"
#include "windows/frm_edit_frame.h"
#include "windows/frm_edit_marking.h"
#include "windows/frm_edit_stencil.h"
#include "windows/frm_edit_strip.h"
#include "windows/frm_edit_vector.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QToolBar>

namespace {

// Object types counted in a drawing's selection.
constexpr uint8_t kTypeText = 7;
constexpr uint8_t kTypeFrameText = 8;

// The order the groups are recomputed in.
constexpr int kFlagOrder[] = {1,  2,  3,  4,  5,  6,  7,  9,  10, 8,  11, 12, 13, 14, 15, 16, 17,
                              18, 19, 34, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                              35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};

// The tool-bar button of a drawing operation; null for an operation without one.
const char* ToolButtonOf(int tool) {
    struct Entry {
        int tool;
        const char* button;
    };
    // Numbers have gaps, so the table is searched and not indexed. Operations 109 and 114 share
    // the button cmdSelect, while 7, 103 and 113 have no entry and give null.
    static constexpr Entry kTools[] = {{1, "cmdLine"},
                                       {2, "cmdCircleEdge"},
                                       {3, "cmdCircleRadius"},
                                       {4, "cmdCircleDiameter"},
                                       {5, "cmdEllipseRot"},
                                       {6, "cmdPolygon"},
                                       {8, "cmdRect"},
                                       {9, "cmdRectRot"},
                                       {10, "cmdBSpline"},
                                       {11, "cmdPolyCurve"},
                                       {12, "cmdVecText"},
                                       {13, "cmdTextPlaceholder"},
                                       {14, "cmdEllipseOrth"},
                                       {15, "cmdRoundRect"},
                                       {16, "cmdCircleDiag"},
                                       {101, "cmdDeleteOp"},
                                       {102, "cmdMoveObj"},
                                       {104, "cmdChgBSplineCtrl"},
                                       {105, "cmdChgBSplineAttr"},
                                       {106, "cmdInsertNode"},
                                       {107, "cmdDeleteNode"},
                                       {108, "cmdRotObjActivePt"},
                                       {109, "cmdSelect"},
                                       {110, "cmdScaleObj3Pt"},
                                       {111, "cmdChgPolyCurveNode"},
                                       {112, "cmdEdit"},
                                       {114, "cmdSelect"},
                                       {1000, "cmdZoom"}};
    for (const Entry& entry : kTools)
        if (entry.tool == tool)
            return entry.button;
    return nullptr;
}

// These tools are shown by the three mode buttons for selecting, zooming and editing, which
// PressToolButton handles apart from the drawing tools.
bool IsModeTool(int tool) {
    return tool == TfrmMain::kToolSelect || tool == TfrmMain::kToolSelectFrame ||
           tool == TfrmMain::kToolEdit || tool == TfrmMain::kToolZoom;
}

// Turns edges into origin and size: left 10 and right 40 become X 10 and Width 30.
TDRect RectOf(const RECT& rect) {
    return TDRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

bool SameRect(const TDRect& a, const TDRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

} // namespace

// A mask means something only to its own kind of window. Each of these four tests answers false
// when the active window is of another kind, so the rules can join them with "or" without asking
// for the kind first.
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

// Without a drawing the count is 0, so comparisons such as "> 0" fail by themselves.
int TDUiFacts::SelectedOfType(uint8_t type) const {
    return drawing ? drawing->GetSelectedCountOfType(type) : 0;
}

bool TDUiFacts::IsSelected(uint32_t classTag) const {
    return drawing && drawing->IsSelectedObjectOfType(classTag);
}

// Takes one snapshot of the active window for a whole update. The casts leave the pointers of the
// other window kinds null, and that is how the rules tell the kinds apart.
TDUiFacts TfrmMain::ComputeUiFacts() const {
    TDUiFacts facts;
    facts.child = ActiveChild();
    facts.active = facts.child != nullptr;
    facts.marking = dynamic_cast<TfrmBesEdit*>(facts.child);
    facts.strip = dynamic_cast<TfrmStripEdit*>(facts.child);
    facts.stencil = dynamic_cast<TfrmSchEdit*>(facts.child);
    facts.frame = dynamic_cast<TfrmUniEdit*>(facts.child);
    facts.drawing = dynamic_cast<TfrmVecEdit*>(facts.child);
    // A child window that is neither a drawing nor an editor window, such as the start page, is
    // active but is no document.
    facts.document = facts.drawing || dynamic_cast<TDEditorWindow*>(facts.child);
    if (auto* window = dynamic_cast<TDEditorWindow*>(facts.child)) {
        // An editor window may have no base editor; the flags then keep their initial values.
        if (TDPtlBaseEditor* editor = window->GetBaseEditor()) {
            facts.readOnly = editor->IsReadOnly();
            facts.modified = editor->IsModified();
        }
    } else if (facts.drawing) {
        facts.readOnly = facts.drawing->IsReadOnly();
        facts.modified = facts.drawing->IsModified();
        facts.tool = facts.drawing->GetOperation();
        facts.selected = facts.drawing->GetSelectedCount();
        // One locked object in the selection is enough, whether its size or its resizing is
        // locked.
        facts.locked =
            facts.drawing->GetLockResizeCount() > 0 || facts.drawing->GetLockSizeCount() > 0;
    }
    // Asking for a drawing first keeps the initial value of tool from passing as the default tool
    // when another kind of window is active.
    facts.defaultTool = facts.drawing && facts.tool == defaultDrawingTool_;
    return facts;
}

// The rule runs whenever its group is recomputed, after the built-in rules of that group, and so
// has the last word on the command. Of two rules for the same command and group, the one added
// later wins.
void TfrmMain::SetEnableRule(const char* name, int flag,
                             std::function<bool(const TDUiFacts&)> rule) {
    enableRules_.push_back({name, flag, std::move(rule)});
}

// For effects beyond enabling a command. These run after the enable rules of the same group, in
// the order they were added.
void TfrmMain::AddUiRule(int flag, std::function<void(const TDUiFacts&)> rule) {
    uiRules_.emplace_back(flag, std::move(rule));
}

// Groups 1 and 2 are the star in the status bar and the save commands, 49 is undo and redo.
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

// Group 6 holds the mode buttons, 36 to 40 the tool windows that belong to single drawing tools,
// 49 undo and redo.
void TfrmMain::EditModeChanged() {
    for (int flag : {6, 36, 37, 38, 39, 40, 49})
        RequestUiUpdate(flag);
}

// Covers what depends on the selection and the current tool. The order of the numbers has no
// effect, since UpdateUiState walks its own list.
void TfrmMain::ViewStateChanged() {
    for (int flag : {20, 36, 37, 38, 39, 40, 4,  8,  9,  10, 21, 7,  11,
                     41, 42, 31, 33, 43, 25, 26, 23, 24, 35, 45, 47, 49})
        RequestUiUpdate(flag);
}

// Beyond most groups of ViewStateChanged this asks for the edit modes (6), automatic numbering
// (12), the object rectangle (13) and the commands for scaling and curves (27 to 30). Undo and
// redo (49) are not among them; they are requested by the modified, edit mode and view state
// changes.
void TfrmMain::DocumentChanged() {
    for (int flag : {7,  8,  9, 10, 11, 12, 13, 21, 23, 24, 25, 26, 27, 28, 29,
                     30, 33, 6, 20, 36, 37, 38, 39, 40, 41, 42, 43, 4,  47})
        RequestUiUpdate(flag);
}

// Names without a command are skipped, so a rule may list commands that do not exist.
void TfrmMain::SetEnabled(std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names)
        if (QAction* action = Command(name))
            action->setEnabled(enabled);
}

// Setting the check from code emits toggled but not triggered, so a handler connected to triggered
// does not run.
void TfrmMain::SetChecked(std::initializer_list<const char*> names, bool checked) {
    for (const char* name : names)
        if (QAction* action = Command(name))
            action->setChecked(checked);
}

void TfrmMain::UncheckTagged(int tag) {
    for (QAction* action : CommandsTagged(tag))
        action->setChecked(false);
}

// All groups of one pass work on the same facts, taken once at the start. The property dialog, if
// there is one, is told the active window on each pass, whatever was requested.
void TfrmMain::UpdateUiState() {
    const TDUiFacts facts = ComputeUiFacts();
    if (dlgEditProperties_)
        dlgEditProperties_->ShowForForm(facts.child);
    // Groups nobody asked for keep their state. Group 6 comes before group 20, so when both are
    // due, the current tool of a drawing decides last which mode button is pressed.
    for (int flag : kFlagOrder)
        if (requests_.IsRequested(flag))
            ApplyUiRule(flag, facts);
    // This command belongs to no group and is therefore set on each pass.
    SetEnabled({"mnuFileQP770"}, facts.marking || facts.drawing);
}

// Mode 0 is select, 1 zoom and 2 edit; -1 matches none and releases all three. The menu items copy
// the enabled state of their buttons, so the buttons have to be enabled or disabled before this
// call.
void TfrmMain::ShowEditModeButtons(int mode) {
    const char* buttons[] = {"cmdSelect", "cmdZoom", "cmdEdit"};
    const char* items[] = {"mnuEditModeSelect", "mnuEditModeZoom", "mnuEditModeEdit"};
    for (int i = 0; i < 3; ++i) {
        QAction* button = Command(buttons[i]);
        button->setChecked(i == mode);
        Command(items[i])->setEnabled(button->isEnabled());
        Command(items[i])->setChecked(button->isChecked());
    }
}

// Both values count from 1 and 0 presses nothing. The first three buttons are horizontal, the last
// three vertical: horizontal 2 matches index 1, the centre button, and vertical 3 matches index 5
// (5 % 3 + 1 = 3), the bottom button.
void TfrmMain::ShowAlignmentButtons(int horizontal, int vertical) {
    const char* buttons[] = {"cmdAlignLeft", "cmdAlignCenter", "cmdAlignRight",
                             "cmdAlignTop",  "cmdAlignMiddle", "cmdAlignBottom"};
    const char* items[] = {"mnuEditAlignLeft", "mnuEditAlignCenter", "mnuEditAlignRight",
                           "mnuEditAlignTop",  "mnuEditAlignMiddle", "mnuEditAlignBottom"};
    for (int i = 0; i < 6; ++i) {
        const int value = i < 3 ? horizontal : vertical;
        Command(buttons[i])->setChecked(value == i % 3 + 1);
        Command(items[i])->setChecked(value == i % 3 + 1);
    }
}

// All buttons of the group are released first, so an operation without a button leaves none
// pressed. The group "tools" must exist by then, because at() throws for a missing key.
void TfrmMain::PressToolButton(int tool) {
    for (QAction* action : groups_.at("tools")->actions())
        action->setChecked(false);
    const char* button = ToolButtonOf(tool);
    if (!button)
        return;
    // Mode tools go through ShowEditModeButtons, which keeps the menu items in step with the
    // buttons. Both selecting tools share mode 0.
    if (IsModeTool(tool))
        ShowEditModeButtons(tool == kToolZoom ? 1 : tool == kToolEdit ? 2 : 0);
    else
        Command(button)->setChecked(true);
}

// A window that has not been created is passed over, so the rules can name it at any time.
void TfrmMain::ShowToolWindow(const char* name, bool shown) {
    if (auto* window = findChild<QWidget*>(name))
        window->setVisible(shown);
}

// Recomputes one group from the facts. The masks are those of the window kind they are passed to;
// the same command often has a different bit in each kind. Numbers without a case still reach the
// added rules at the end.
void TfrmMain::ApplyUiRule(int flag, const TDUiFacts& f) {
    const bool A = f.active;
    const bool RO = f.readOnly;
    const bool D = f.drawing != nullptr;
    // True only while a drawing is active and its current operation is the default tool. Commands
    // that ask for it are therefore off while the user is in the middle of another drawing
    // operation.
    const bool T = f.defaultTool;
    const bool S = f.Selection();
    const bool L = f.locked;
    const int N = f.selected;
    // Null unless a strip window is active; it is used only in the branch that has checked this.
    TDPtlStripEditor* stripEditor = f.strip ? f.strip->GetEditor() : nullptr;
    switch (flag) {
    case 1:
        statusPanels_[3]->setText(f.modified ? QStringLiteral("*") : QString());
        break;
    case 2:
        SetEnabled({"mnuFileSave", "cmdSave"}, f.modified);
        break;
    case 3: {
        int zoom = 0;
        if (auto* window = dynamic_cast<TDEditorWindow*>(f.child))
            zoom = window->GetBaseEditor() ? window->GetBaseEditor()->GetZoom() : 0;
        else if (f.drawing)
            zoom = f.drawing->GetZoom();
        // The zoom is kept in tenths of a percent and cut to whole ones: 1000 shows "100%", 1255
        // shows "125%". Without a window, or with a zoom below 1, the panel is empty.
        statusPanels_[1]->setText(A && zoom >= 1 ? QString("%1%").arg(zoom / 10) : QString());
        break;
    }
    case 4: {
        const bool horizontal =
            A && !RO &&
            (f.Marking(0x1) || f.Strip(0x1) ||
             (D && T && (f.SelectedOfType(kTypeText) > 0 || f.SelectedOfType(kTypeFrameText) > 0)));
        // Never true without horizontal. In a drawing a plain text can be aligned only
        // horizontally, so the vertical commands need a selected frame text.
        const bool vertical = horizontal && (f.marking || f.strip ||
                                             (D && T && f.SelectedOfType(kTypeFrameText) > 0));
        SetEnabled({"cmdAlignLeft", "cmdAlignCenter", "cmdAlignRight", "mnuEditAlignLeft",
                    "mnuEditAlignCenter", "mnuEditAlignRight"},
                   horizontal);
        SetEnabled({"cmdAlignTop", "cmdAlignMiddle", "cmdAlignBottom", "mnuEditAlignTop",
                    "mnuEditAlignMiddle", "mnuEditAlignBottom"},
                   vertical);
        SetEnabled({"mnuEditAlign"}, horizontal || vertical);
        // The pressed buttons follow the selection even when the commands are disabled. With no
        // window of these three kinds they stay as they were.
        if (f.marking)
            ShowAlignmentButtons(f.marking->GetEditor()->GetSelectionHorizontalAlign(),
                                 f.marking->GetEditor()->GetSelectionVerticalAlign());
        else if (f.strip)
            ShowAlignmentButtons(stripEditor->GetSelectionHorizontalAlign(),
                                 stripEditor->GetSelectionVerticalAlign());
        else if (D) {
            // The drawing's alignments 0 to 2 are the buttons 1 to 3; a mixed value none.
            auto map = [](uint8_t value) { return value <= 2 ? value + 1 : 0; };
            ShowAlignmentButtons(map(f.drawing->GetSelectedTextHorizontalAlign()),
                                 map(f.drawing->GetSelectedTextVerticalAlign()));
        }
        break;
    }
    case 5:
        statusPanels_[2]->setText(RO ? QStringLiteral("R") : QString());
        break;
    case 6: {
        // A frame window offers selecting but no zoom tool, which is why the next condition leaves
        // it out.
        SetEnabled({"cmdSelect"}, f.marking || f.stencil || f.frame || f.strip || D);
        SetEnabled({"cmdZoom"}, f.marking || f.stencil || D || f.strip);
        // In a drawing, editing needs a selected text or frame text; several selected frame texts
        // qualify as well.
        SetEnabled({"cmdEdit"}, f.Strip(0x10000) || f.Marking(0x80000) ||
                                    (D && (f.IsSelected(TDVecText::kClassTag) ||
                                           f.IsSelected(TDVecFrameText::kClassTag) ||
                                           f.SelectedOfType(kTypeFrameText) > 1)));
        // A mode comes only from an editor window with a base editor. For a drawing all three
        // buttons are released here, and group 20 presses the one of its current tool.
        int mode = -1;
        if (auto* window = dynamic_cast<TDEditorWindow*>(f.child))
            mode = window->GetBaseEditor() ? window->GetBaseEditor()->GetEditMode() : -1;
        ShowEditModeButtons(mode);
        UncheckTagged(kTagModeItem);
        break;
    }
    case 7:
        // Stretching and squeezing share the condition of the font commands, as all four change
        // the attributes of the selected text.
        SetEnabled(
            {"mnuEditFont", "cmdFont", "cmdStretch", "cmdSqueeze"},
            A && !RO &&
                (f.Marking(0x8) || f.Strip(0x8) || (D && f.IsSelected(TDVecText::kClassTag) && T)));
        break;
    case 8:
        SetEnabled({"cmdCut", "mnuEditCut"},
                   A && !RO && (f.Marking(0x80) || f.Strip(0x80) || (D && S && T)));
        break;
    case 9:
        // Copying leaves the document unchanged, so unlike cutting it is also offered for
        // read-only documents.
        SetEnabled({"cmdCopy", "mnuEditCopy"},
                   A && (f.Marking(0x20) || f.Strip(0x20) || (D && S && T)));
        break;
    case 10:
        // No selection is needed here; a drawing is asked whether it can paste at all.
        SetEnabled({"cmdPaste", "mnuEditPaste"},
                   A && !RO &&
                       (f.Marking(0x40) || f.Strip(0x40) || (D && f.drawing->CanPaste() && T)));
        break;
    case 11:
        // A locked object blocks rotation in a drawing, unless a frame text is selected too.
        SetEnabled({"mnuEditRotation", "cmdRotate"},
                   A && !RO &&
                       (f.Marking(0x4) || f.Strip(0x4) ||
                        (D && (f.SelectedOfType(kTypeFrameText) > 0 || !L) && T)));
        SetEnabled({"cmdRotObjActivePt"}, A && !RO && D && S && T);
        break;
    case 12:
        // Counts the frame texts of the whole drawing, not just the selected ones, so numbering is
        // offered without a selection.
        SetEnabled({"mnuEditAutoNum", "cmdAutoNum"},
                   f.Marking(0x100000) || f.Strip(0x20000) ||
                       (D && T && f.drawing->GetCountOfType(kTypeFrameText) > 0));
        break;
    case 13: {
        TDRect rect;
        if (auto* window = dynamic_cast<TDEditorWindow*>(f.child)) {
            if (window->GetBaseEditor())
                rect = window->GetBaseEditor()->GetCurrentObjectRect();
        } else if (D) {
            rect = RectOf(f.drawing->GetSelectedObjectRect());
        }
        // The panels are written only when the rectangle differs from the one shown last. A change
        // of the display unit alone is not noticed here and needs a direct call of
        // ShowObjectRectangle.
        if (!SameRect(rect, shownObjectRect_)) {
            shownObjectRect_ = rect;
            ShowObjectRectangle();
        }
        break;
    }
    case 14:
        // A print queue is not needed: the print dialog can always print to a file.
        SetEnabled({"mnuFilePrint", "cmdPrint"}, f.marking || D || f.strip);
        break;
    case 15:
        SetEnabled({"mnuFileEngrave"}, f.marking || D);
        break;
    case 16:
        SetEnabled({"mnuFileImport"}, !RO && (f.marking || D || f.strip));
        break;
    case 17:
        // The start page is a child window without a document: nothing to save or describe.
        SetEnabled({"mnuFileSaveAs"}, f.document);
        SetEnabled({"mnuFileSaveAsTempl"}, f.marking || f.strip);
        SetEnabled({"mnuFileGenerateInkjet"}, f.marking != nullptr);
        break;
    case 18:
        SetEnabled({"mnuFileProp"}, f.document);
        break;
    case 19:
        // Any child window will do, including one without a document.
        SetEnabled({"mnuWndArrangeIcons", "mnuWndCascade", "mnuWndMinAll", "mnuWndCloseAll",
                    "mnuWndTileH", "mnuWndTileV"},
                   A);
        break;
    case 34:
        // The default tool is not asked for, unlike in most editing commands, so the user can go
        // from one drawing tool straight to another.
        SetEnabled({"cmdLine",
                    "cmdPolygon",
                    "cmdEllipseRot",
                    "cmdRect",
                    "cmdRectRot",
                    "cmdCircleRadius",
                    "cmdCircleDiameter",
                    "cmdCircleEdge",
                    "cmdCircleDiag",
                    "cmdBSpline",
                    "cmdPolyCurve",
                    "cmdVecText",
                    "cmdEllipseOrth",
                    "cmdRoundRect",
                    "cmdTextPlaceholder",
                    "mnuGraphicsLine",
                    "mnuGraphicsPolygon",
                    "mnuGraphicsRect",
                    "mnuGraphicsCircle",
                    "mnuGraphicsText",
                    "mnuGraphicsEllipse",
                    "mnuGraphicsFrameSelect",
                    "mnuGraphicsTextPH",
                    "mnuGraphicsMultiTextPH",
                    "mnuGraphicsTextPHOrder"},
                   D && !RO);
        break;
    case 20: {
        // Without a drawing the tool buttons are left as they are; group 34 has its own rule to
        // disable them.
        if (!D)
            break;
        PressToolButton(f.tool);
        // Each menu item copies the check of one button and so needs PressToolButton to have run.
        // The circle item stands for the radius button alone and stays unchecked for the other
        // ways to draw a circle.
        const std::pair<const char*, const char*> items[] = {
            {"mnuGraphicsLine", "cmdLine"},           {"mnuGraphicsPolygon", "cmdPolygon"},
            {"mnuGraphicsRect", "cmdRect"},           {"mnuGraphicsCircle", "cmdCircleRadius"},
            {"mnuGraphicsEllipse", "cmdEllipseOrth"}, {"mnuGraphicsText", "cmdVecText"},
            {"mnuGraphicsInsNode", "cmdInsertNode"},  {"mnuGraphicsDelNode", "cmdDeleteNode"},
            {"mnuGraphicsMoveObj", "cmdMoveObj"},     {"mnuGraphicsTextPH", "cmdTextPlaceholder"}};
        for (const auto& [item, button] : items)
            Command(item)->setChecked(Command(button)->isChecked());
        UncheckTagged(IsModeTool(f.tool) ? kTagModeItem : kTagToolItem);
        break;
    }
    case 21:
        // The one clipboard or delete rule that stencil and frame windows share with the others,
        // each with its own bit.
        SetEnabled({"cmdDelete", "mnuEditDelete"},
                   A && !RO &&
                       (f.Marking(0x10) || f.Strip(0x10) || f.Stencil(0x2) || f.Frame(0x8) ||
                        (D && S && T)));
        break;
    case 22:
        // The drawing bar needs a drawing as well as the general setting, the main bar just the
        // setting.
        tlbDraw_->setVisible(toolBarsVisible_ && D);
        tlbMain_->setVisible(toolBarsVisible_);
        break;
    case 23:
        // One object makes no group, so at least two must be selected.
        SetEnabled({"cmdMakeGroup", "mnuGraphicsMakeGroup"}, A && !RO && T && D && N > 1);
        break;
    case 24:
        SetEnabled({"cmdResolveGroup", "mnuGraphicsResolveGroup"},
                   A && !RO && T && D && S && f.drawing->HasSelectedGroup());
        break;
    case 25:
    case 26: {
        // Inserting and deleting nodes have the same condition but are separate groups; each
        // request sets only its own pair of commands. Shapes without editable nodes, such as
        // circles, do not qualify.
        const bool nodes =
            A && D && !RO && T && !L &&
            (f.IsSelected(TDVecPolygon::kClassTag) || f.IsSelected(TDVecPolygonArea::kClassTag) ||
             f.IsSelected(TDVecBSpline::kClassTag) || f.IsSelected(TDVecPolyCurve::kClassTag) ||
             f.IsSelected(TDVecPolyCurveArea::kClassTag));
        if (flag == 25)
            SetEnabled({"cmdInsertNode", "mnuGraphicsInsNode"}, nodes);
        else
            SetEnabled({"cmdDeleteNode", "mnuGraphicsDelNode"}, nodes);
        break;
    }
    case 27:
        // Exactly one unlocked object can be scaled this way.
        SetEnabled({"cmdScaleObj3Pt"}, D && !RO && !L && N == 1);
        break;
    case 28:
        // Attributes can be changed on B-splines and on polycurves, control points in the next
        // group on B-splines only.
        SetEnabled({"cmdChgBSplineAttr"}, D && !RO && !L &&
                                              (f.IsSelected(TDVecBSpline::kClassTag) ||
                                               f.IsSelected(TDVecPolyCurve::kClassTag)));
        break;
    case 29:
        SetEnabled({"cmdChgBSplineCtrl"}, D && !RO && !L && f.IsSelected(TDVecBSpline::kClassTag));
        break;
    case 30:
        SetEnabled({"cmdChgPolyCurveNode"}, D && !RO && !L &&
                                                (f.IsSelected(TDVecPolyCurve::kClassTag) ||
                                                 f.IsSelected(TDVecPolyCurveArea::kClassTag)));
        break;
    case 31: {
        // While another tool is active the grid commands are disabled and their checks removed,
        // whatever the view's own grid settings are. The view may be null and is tested before it
        // is asked.
        const bool on = A && D && T;
        SetEnabled({"cmdShowGrid", "mnuViewShowGrid", "cmdUseGrid", "mnuViewUseGrid"}, on);
        TRMVecView* view = D ? f.drawing->GetView() : nullptr;
        SetChecked({"cmdShowGrid", "mnuViewShowGrid"}, on && view && view->View().GetShowGrid());
        SetChecked({"cmdUseGrid", "mnuViewUseGrid"}, on && view && view->View().GetUseGrid());
        break;
    }
    case 32:
        SetEnabled({"cmdDeleteOp"}, D && !RO);
        break;
    case 33:
        SetEnabled({"cmdMoveObj", "mnuGraphicsMoveObj"}, A && !RO && !L && D && S && T);
        break;
    case 35:
        // Marking, strip and stencil windows decide by their own bit, while a drawing must be
        // writable and in its default tool.
        SetEnabled({"mnuEditSelectAll"}, A && (f.Marking(0x10000) || f.Strip(0x200) ||
                                               f.Stencil(0x400) || (D && T && !RO)));
        break;
    case 36:
        // Operations 10, 11 and 105 draw a B-spline, draw a polycurve and change a spline's
        // attributes. With any other operation, or without a drawing, the window is hidden.
        ShowToolWindow("tlwCurve", D && (f.tool == 10 || f.tool == 11 || f.tool == 105));
        break;
    case 37:
        // Two conditions besides the drawing: the line tool is current and development mode is on.
        ShowToolWindow("tlwLineInfo", D && f.tool == 1 && developmentMode_);
        break;
    case 38:
        ShowToolWindow("tlwRoundRect", D && f.tool == 15);
        break;
    case 39:
        ShowToolWindow("tlwRotate", D && f.tool == 108);
        break;
    case 40:
        // Operation 12 places a text and 112 edits one; both need the text window.
        ShowToolWindow("tlwVecText", D && (f.tool == 12 || f.tool == 112));
        break;
    case 41:
        cmbColor_->setEnabled(A && !RO && D && T);
        // Index -1 selects no entry, so no colour of a former drawing stays on show.
        if (!D)
            cmbColor_->setCurrentIndex(-1);
        break;
    case 42: {
        const bool on = A && D && S && T && !RO;
        SetEnabled({"cmdLockObject", "mnuGraphicsLockObj"}, on);
        // The check shows the lock even when the command is disabled, so a locked object in a
        // read-only drawing can still be recognised.
        SetChecked({"cmdLockObject", "mnuGraphicsLockObj"}, L);
        break;
    }
    case 43:
        SetEnabled({"cmdVecObjProps", "mnuGraphicsObjProps"}, A && !RO && D && N == 1 && T);
        break;
    case 44:
        SetEnabled({"mnuFileMeasure"}, f.marking || D);
        break;
    case 45:
        SetEnabled({"mnuGraphicsProps"}, A && D && !RO && T);
        break;
    case 46:
        // Reads the member and not the facts, so the check is right even without an active
        // drawing.
        SetChecked({"cmdFrameSelect", "mnuGraphicsFrameSelect"},
                   defaultDrawingTool_ == kToolSelectFrame);
        break;
    case 47:
        SetEnabled({"mnuEditInsertSymbols"},
                   A && !RO && (f.Marking(0x8000000) || f.Strip(0x80000) || (D && T)));
        break;
    case 48:
        SetEnabled({"mnuViewFit", "cmdFitInView"}, A && (f.marking || D || f.strip));
        break;
    case 49:
        // Neither the default tool nor a writable document is asked for; the editor or drawing
        // itself knows whether there is a step to undo.
        SetEnabled({"mnuEditUndo", "cmdUndo"}, A && (f.Marking(0x10000000) || f.Strip(0x100000) ||
                                                     (D && f.drawing->CanUndo())));
        SetEnabled({"mnuEditRedo", "cmdRedo"}, A && (f.Marking(0x20000000) || f.Strip(0x200000) ||
                                                     (D && f.drawing->CanRedo())));
        break;
    default:
        break;
    }
    // Comes after the switch so that added rules can overrule the built-in state of the same
    // group.
    ApplyToolRules(flag, f);
}

void TfrmMain::ApplyToolRules(int flag, const TDUiFacts& facts) {
    for (const EnableRule& rule : enableRules_)
        if (rule.flag == flag)
            if (QAction* action = Command(rule.name.c_str()))
                action->setEnabled(rule.rule(facts));
    for (const auto& [ruleFlag, rule] : uiRules_)
        if (ruleFlag == flag)
            rule(facts);
}

// ComputeUiFacts compares a drawing's operation with this value. Group 46 shows in the menu
// whether it is the frame selection.
void TfrmMain::SetDefaultDrawingTool(int tool) {
    defaultDrawingTool_ = tool;
    RequestUiUpdate(46);
}

void TfrmMain::ShowObjectRectangle() {
    const TDRect& rect = shownObjectRect_;
    // A rectangle without width or height counts as no selection and empties both panels.
    if (rect.Width == 0 || rect.Height == 0) {
        statusPanels_[4]->clear();
        statusPanels_[5]->clear();
        return;
    }
    // Formats a length in the unit set in units_; the size of the buffer is passed along to bound
    // the text.
    auto length = [this](int32_t value) {
        char text[32];
        FormatLengthA(&units_, value, text, sizeof(text));
        return QString::fromLatin1(text);
    };
    // Position goes to panel 4 as "X / Y", size to panel 5 with a multiplication sign between
    // width and height.
    statusPanels_[4]->setText(length(rect.X) + " / " + length(rect.Y));
    statusPanels_[5]->setText(length(rect.Width) + QStringLiteral(u" \u00D7 ") +
                              length(rect.Height));
}
