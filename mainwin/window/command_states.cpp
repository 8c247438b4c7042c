/*
 * Decides which commands of the main window are enabled or checked, by testing one set of facts
 * about the active window. Rows() holds the table of tests, built from small named conditions that
 * several rows share. BindCommandStates turns the command names into actions once, and
 * ApplyCommandStates then runs the rows of one group at each call. The lists after the table pair
 * up commands whose shown state is not set by a row's rule alone; CheckFollowingCommands proves
 * that their names exist. Bound rows point into the table, which therefore has to stay unchanged
 * for as long as they are used.
 */
#include "mainwin/window/command_states.h"

#include "mainwin/window/frm_main.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"
#include "view/ui/vector_view_widget.h"
#include "windows/drawings/frm_edit_vector.h"

#include <QAction>

#include <stdexcept>
#include <string>

namespace {

// Object types counted in a drawing's selection.
constexpr uint8_t kTypeText = 7;
// Used both with the selection counts of the facts and with the editor's GetCountOfType, so the
// two must number the object types alike.
constexpr uint8_t kTypeFrameText = 8;

using Facts = TDUiFacts;
constexpr CommandState kOn = CommandState::Enabled;
constexpr CommandState kChecked = CommandState::Checked;

// The short names of the rules: a window is active (A), read-only (RO), a drawing is active
// (D) with the default drawing tool (T), a selection (S) that is locked (L).
bool Writable(const Facts& f) {
    return f.active && !f.readOnly;
}
// False without a drawing window, so a rule that tests this first may use f.drawing after it.
bool DefaultTool(const Facts& f) {
    return f.drawing && f.defaultTool;
}
// Does not test f.drawing itself. The rule of cmdResolveGroup uses f.drawing right after this one,
// so Selection() has to be false when no drawing is active.
bool DrawingSelection(const Facts& f) {
    return f.Selection() && f.defaultTool;
}
// A marking or strip answers through a bit of its own, while a drawing needs the default tool and
// at least one text or frame text in the selection. One is enough: a text selected together with
// other shapes still passes. The masks belong to the kind of window, so equal numbers for marking
// and strip are no rule; mnuEditAutoNum tests 0x100000 for the one and 0x20000 for the other.
bool HorizontalAlignment(const Facts& f) {
    return Writable(f) && (f.Marking(0x1) || f.Strip(0x1) ||
                           (DefaultTool(f) && (f.SelectedOfType(kTypeText) > 0 ||
                                               f.SelectedOfType(kTypeFrameText) > 0)));
}
// Narrows the horizontal rule for drawings only. With a single plain text selected, the horizontal
// rule holds, but marking and strip are null and the count of frame texts is 0, so the vertical
// commands stay off.
bool VerticalAlignment(const Facts& f) {
    return HorizontalAlignment(f) &&
           (f.marking || f.strip || (DefaultTool(f) && f.SelectedOfType(kTypeFrameText) > 0));
}
// Shared by inserting and deleting nodes. The selection must match one of these five shape classes
// and must not be locked; a new shape class with nodes has to be added here to get the two
// commands.
bool NodeEditing(const Facts& f) {
    return Writable(f) && DefaultTool(f) && !f.locked &&
           (f.IsSelected(TDVecPolygon::kClassTag) || f.IsSelected(TDVecPolygonArea::kClassTag) ||
            f.IsSelected(TDVecBSpline::kClassTag) || f.IsSelected(TDVecPolyCurve::kClassTag) ||
            f.IsSelected(TDVecPolyCurveArea::kClassTag));
}
// Unlike Writable together with DefaultTool, this does not ask for the default tool, so the
// commands that use it stay enabled while another drawing tool is chosen.
bool UnlockedWritableDrawing(const Facts& f) {
    return f.drawing && !f.readOnly && !f.locked;
}
// Writing is not asked for, so the grid can also be switched in a read-only drawing.
bool GridCommands(const Facts& f) {
    return f.active && DefaultTool(f);
}
// Null whenever the grid commands are off, so that the checked rules need no test of the window
// themselves.
TRMVecView* GridView(const Facts& f) {
    return GridCommands(f) ? f.drawing->GetView() : nullptr;
}

// Built at the first call and kept until the program ends. The rules capture nothing and so
// convert to the plain function pointer of a row; whatever they need has to come through the
// facts. Group numbers need not rise down the table, as 34 between 19 and 21 shows, but rows of
// the same group are applied in the order they stand here.
const std::vector<CommandStateRow>& Rows() {
    static const std::vector<CommandStateRow> rows = {
        {2, kOn, {"mnuFileSave", "cmdSave"}, [](const Facts& f) { return f.modified; }},
        {4,
         kOn,
         {"cmdAlignLeft", "cmdAlignCenter", "cmdAlignRight", "mnuEditAlignLeft",
          "mnuEditAlignCenter", "mnuEditAlignRight"},
         HorizontalAlignment},
        {4,
         kOn,
         {"cmdAlignTop", "cmdAlignMiddle", "cmdAlignBottom", "mnuEditAlignTop",
          "mnuEditAlignMiddle", "mnuEditAlignBottom"},
         VerticalAlignment},
        {4,
         kOn,
         {"mnuEditAlign"},
         [](const Facts& f) { return HorizontalAlignment(f) || VerticalAlignment(f); }},
        {6,
         kOn,
         {"cmdSelect"},
         [](const Facts& f) -> bool {
             // Any of the five kinds of window will do; the zoom rule below leaves out the frame.
             return f.marking || f.stencil || f.frame || f.strip || f.drawing;
         }},
        {6,
         kOn,
         {"cmdZoom"},
         [](const Facts& f) -> bool { return f.marking || f.stencil || f.drawing || f.strip; }},
        {6,
         kOn,
         {"cmdEdit"},
         [](const Facts& f) {
             // Several frame texts pass by their count alone: two selected give 2, which is more
             // than 1. A single frame text or a single plain text gives no such count and has to
             // pass the class test.
             return f.Strip(0x10000) || f.Marking(0x80000) ||
                    (f.drawing && (f.IsSelected(TDVecText::kClassTag) ||
                                   f.IsSelected(TDVecFrameText::kClassTag) ||
                                   f.SelectedOfType(kTypeFrameText) > 1));
         }},
        {7,
         kOn,
         {"mnuEditFont", "cmdFont", "cmdStretch", "cmdSqueeze"},
         [](const Facts& f) {
             // In a drawing a plain text is needed here; a frame text does not switch the font
             // commands on.
             return Writable(f) && (f.Marking(0x8) || f.Strip(0x8) ||
                                    (DefaultTool(f) && f.IsSelected(TDVecText::kClassTag)));
         }},
        {8,
         kOn,
         {"cmdCut", "mnuEditCut"},
         [](const Facts& f) {
             // Cutting changes the document and so needs a writable window, while copying below
             // only needs an active one.
             return Writable(f) && (f.Marking(0x80) || f.Strip(0x80) || DrawingSelection(f));
         }},
        {9,
         kOn,
         {"cmdCopy", "mnuEditCopy"},
         [](const Facts& f) {
             return f.active && (f.Marking(0x20) || f.Strip(0x20) || DrawingSelection(f));
         }},
        {10,
         kOn,
         {"cmdPaste", "mnuEditPaste"},
         [](const Facts& f) {
             // f.drawing is null for other kinds of window, so it is tested before its editor is
             // asked.
             return Writable(f) &&
                    (f.Marking(0x40) || f.Strip(0x40) ||
                     (f.drawing && f.drawing->GetEditor()->CanPaste() && f.defaultTool));
         }},
        {11,
         kOn,
         {"mnuEditRotation", "cmdRotate"},
         [](const Facts& f) {
             // For a drawing one side of the inner condition is enough: a locked selection passes
             // if it holds a frame text, and without a lock the content of the selection does not
             // matter.
             return Writable(f) &&
                    (f.Marking(0x4) || f.Strip(0x4) ||
                     (DefaultTool(f) && (f.SelectedOfType(kTypeFrameText) > 0 || !f.locked)));
         }},
        {11,
         kOn,
         {"cmdRotObjActivePt"},
         [](const Facts& f) { return Writable(f) && DrawingSelection(f); }},
        {12,
         kOn,
         {"mnuEditAutoNum", "cmdAutoNum"},
         [](const Facts& f) {
             // The count comes from the editor and not from the selection, so no frame text has to
             // be selected. DefaultTool stands first because it also proves that f.drawing is set.
             return f.Marking(0x100000) || f.Strip(0x20000) ||
                    (DefaultTool(f) && f.drawing->GetEditor()->GetCountOfType(kTypeFrameText) > 0);
         }},
        {14,
         kOn,
         {"mnuFilePrint", "cmdPrint"},
         // A print queue is not needed: the print dialog can always print to a file.
         [](const Facts& f) -> bool { return f.marking || f.drawing || f.strip; }},
        {15,
         kOn,
         {"mnuFileEngrave"},
         [](const Facts& f) -> bool { return f.marking || f.drawing; }},
        {16,
         kOn,
         {"mnuFileImport"},
         [](const Facts& f) -> bool { return !f.readOnly && (f.marking || f.drawing || f.strip); }},
        // The start page is a child window without a document: nothing to save or describe.
        {17, kOn, {"mnuFileSaveAs"}, [](const Facts& f) { return f.document; }},
        {17,
         kOn,
         {"mnuFileSaveAsTempl"},
         [](const Facts& f) -> bool { return f.marking || f.strip; }},
        {17, kOn, {"mnuFileGenerateInkjet"}, [](const Facts& f) { return f.marking != nullptr; }},
        {18, kOn, {"mnuFileProp"}, [](const Facts& f) { return f.document; }},
        {19,
         kOn,
         {"mnuWndArrangeIcons", "mnuWndCascade", "mnuWndMinAll", "mnuWndCloseAll", "mnuWndTileH",
          "mnuWndTileV"},
         [](const Facts& f) { return f.active; }},
        {34,
         kOn,
         {"cmdLine",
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
         [](const Facts& f) { return f.drawing && !f.readOnly; }},
        {21,
         kOn,
         {"cmdDelete", "mnuEditDelete"},
         [](const Facts& f) {
             // Stencils and frames take part here, though not in cut and copy. Each kind of window
             // has its own bit for deleting: 0x10 for marking and strip, 0x2 for a stencil, 0x8
             // for a frame.
             return Writable(f) && (f.Marking(0x10) || f.Strip(0x10) || f.Stencil(0x2) ||
                                    f.Frame(0x8) || DrawingSelection(f));
         }},
        {23,
         kOn,
         {"cmdMakeGroup", "mnuGraphicsMakeGroup"},
         [](const Facts& f) { return Writable(f) && DefaultTool(f) && f.selected > 1; }},
        {24,
         kOn,
         {"cmdResolveGroup", "mnuGraphicsResolveGroup"},
         [](const Facts& f) {
             // The editor is asked last, once the other conditions have shown that there is a
             // drawing with a selection.
             return Writable(f) && DrawingSelection(f) &&
                    f.drawing->GetEditor()->HasSelectedGroup();
         }},
        {25, kOn, {"cmdInsertNode", "mnuGraphicsInsNode"}, NodeEditing},
        {26, kOn, {"cmdDeleteNode", "mnuGraphicsDelNode"}, NodeEditing},
        {27,
         kOn,
         {"cmdScaleObj3Pt"},
         [](const Facts& f) { return UnlockedWritableDrawing(f) && f.selected == 1; }},
        {28,
         kOn,
         {"cmdChgBSplineAttr"},
         [](const Facts& f) {
             // Takes both kinds of curve but not the polycurve area, which the node command of
             // group 30 accepts.
             return UnlockedWritableDrawing(f) && (f.IsSelected(TDVecBSpline::kClassTag) ||
                                                   f.IsSelected(TDVecPolyCurve::kClassTag));
         }},
        {29,
         kOn,
         {"cmdChgBSplineCtrl"},
         [](const Facts& f) {
             return UnlockedWritableDrawing(f) && f.IsSelected(TDVecBSpline::kClassTag);
         }},
        {30,
         kOn,
         {"cmdChgPolyCurveNode"},
         [](const Facts& f) {
             return UnlockedWritableDrawing(f) && (f.IsSelected(TDVecPolyCurve::kClassTag) ||
                                                   f.IsSelected(TDVecPolyCurveArea::kClassTag));
         }},
        {31, kOn, {"cmdShowGrid", "mnuViewShowGrid", "cmdUseGrid", "mnuViewUseGrid"}, GridCommands},
        {31,
         kChecked,
         {"cmdShowGrid", "mnuViewShowGrid"},
         [](const Facts& f) {
             // A null view gives false, so without a usable drawing the button is shown unchecked
             // as well as disabled. The enabling row of the same group stands before this one and
             // is applied first.
             TRMVecView* view = GridView(f);
             return view && view->View().GetShowGrid();
         }},
        {31,
         kChecked,
         {"cmdUseGrid", "mnuViewUseGrid"},
         [](const Facts& f) {
             TRMVecView* view = GridView(f);
             return view && view->View().GetUseGrid();
         }},
        {32, kOn, {"cmdDeleteOp"}, [](const Facts& f) { return f.drawing && !f.readOnly; }},
        {33,
         kOn,
         {"cmdMoveObj", "mnuGraphicsMoveObj"},
         [](const Facts& f) { return Writable(f) && !f.locked && DrawingSelection(f); }},
        {35,
         kOn,
         {"mnuEditSelectAll"},
         [](const Facts& f) {
             // Only the drawing asks for write access here; a marking, strip or stencil is judged
             // by its own bit.
             return f.active && (f.Marking(0x10000) || f.Strip(0x200) || f.Stencil(0x400) ||
                                 (DefaultTool(f) && !f.readOnly));
         }},
        {42,
         kOn,
         {"cmdLockObject", "mnuGraphicsLockObj"},
         [](const Facts& f) { return Writable(f) && DrawingSelection(f); }},
        {42,
         kChecked,
         {"cmdLockObject", "mnuGraphicsLockObj"},
         [](const Facts& f) { return f.locked; }},
        {43,
         kOn,
         {"cmdVecObjProps", "mnuGraphicsObjProps"},
         [](const Facts& f) { return Writable(f) && DefaultTool(f) && f.selected == 1; }},
        {44,
         kOn,
         {"mnuFileMeasure"},
         [](const Facts& f) -> bool { return f.marking || f.drawing; }},
        {45,
         kOn,
         {"mnuGraphicsProps"},
         [](const Facts& f) { return Writable(f) && DefaultTool(f); }},
        {46,
         kChecked,
         {"cmdFrameSelect", "mnuGraphicsFrameSelect"},
         [](const Facts& f) { return f.frameSelection; }},
        {47,
         kOn,
         {"mnuEditInsertSymbols"},
         [](const Facts& f) {
             return Writable(f) && (f.Marking(0x8000000) || f.Strip(0x80000) || DefaultTool(f));
         }},
        {48,
         kOn,
         {"mnuViewFit", "cmdFitInView"},
         [](const Facts& f) -> bool { return f.active && (f.marking || f.drawing || f.strip); }},
        {49,
         kOn,
         {"mnuEditUndo", "cmdUndo"},
         [](const Facts& f) {
             // For a drawing the editor's answer decides; the default tool is not needed, so undo
             // stays within reach while another tool is chosen.
             return f.active && (f.Marking(0x10000000) || f.Strip(0x100000) ||
                                 (f.drawing && f.drawing->GetEditor()->CanUndo()));
         }},
        {49,
         kOn,
         {"mnuEditRedo", "cmdRedo"},
         [](const Facts& f) {
             return f.active && (f.Marking(0x20000000) || f.Strip(0x200000) ||
                                 (f.drawing && f.drawing->GetEditor()->CanRedo()));
         }},
        {kEveryUiUpdate,
         kOn,
         {"mnuFileQP770"},
         [](const Facts& f) -> bool { return f.marking || f.drawing; }},
    };
    return rows;
}

} // namespace

std::span<const CommandStateRow> CommandStateRows() {
    return Rows();
}

std::span<const int> UiGroupOrder() {
    // Each number from 1 to 49 stands here once, though not in plain order: 9 and 10 come before
    // 8, and 34 comes between 19 and 20. A new group has to be entered here as well as in the
    // table, or an update that follows this list passes it over.
    static constexpr int kOrder[] = {1,  2,  3,  4,  5,  6,  7,  9,  10, 8,  11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 34, 20, 21, 22, 23, 24, 25,
                                     26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39,
                                     40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
    return kOrder;
}

std::span<const FollowingCommand> ModeItems() {
    // The position is the number of the edit mode, so entries must not be moved.
    static constexpr FollowingCommand kItems[] = {{"mnuEditModeSelect", "cmdSelect"},
                                                  {"mnuEditModeZoom", "cmdZoom"},
                                                  {"mnuEditModeEdit", "cmdEdit"}};
    return kItems;
}

std::span<const FollowingCommand> AlignmentItems() {
    static constexpr FollowingCommand kItems[] = {
        {"mnuEditAlignLeft", "cmdAlignLeft"},     {"mnuEditAlignCenter", "cmdAlignCenter"},
        {"mnuEditAlignRight", "cmdAlignRight"},   {"mnuEditAlignTop", "cmdAlignTop"},
        {"mnuEditAlignMiddle", "cmdAlignMiddle"}, {"mnuEditAlignBottom", "cmdAlignBottom"}};
    return kItems;
}

std::span<const FollowingCommand> ToolItems() {
    // One menu item can stand for a family of buttons: mnuGraphicsCircle goes with the radius
    // button, and the diameter, edge and diagonal buttons have no item in this list.
    static constexpr FollowingCommand kItems[] = {
        {"mnuGraphicsLine", "cmdLine"},           {"mnuGraphicsPolygon", "cmdPolygon"},
        {"mnuGraphicsRect", "cmdRect"},           {"mnuGraphicsCircle", "cmdCircleRadius"},
        {"mnuGraphicsEllipse", "cmdEllipseOrth"}, {"mnuGraphicsText", "cmdVecText"},
        {"mnuGraphicsInsNode", "cmdInsertNode"},  {"mnuGraphicsDelNode", "cmdDeleteNode"},
        {"mnuGraphicsMoveObj", "cmdMoveObj"},     {"mnuGraphicsTextPH", "cmdTextPlaceholder"}};
    return kItems;
}

std::span<const ToolButton> ToolButtons() {
    // The tool numbers have gaps, such as 7, 103 and 113, so an entry has to be found by its tool
    // and not by its position. The way back from button to tool is not unique, since 109 and 114
    // both lead to cmdSelect.
    static constexpr ToolButton kButtons[] = {{1, "cmdLine"},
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
    return kButtons;
}

// To be called once the actions exist, as TfrmMain::BuildCommands does after its loop. The actions
// found are not kept; the call only makes a misspelt name stop the building of the window.
void CheckFollowingCommands(const std::function<QAction*(const char* name)>& lookup) {
    auto check = [&lookup](const char* name) {
        if (!lookup(name))
            throw std::logic_error(std::string("shown state of an unknown command: ") + name);
    };
    // The lists are checked in this order, and within a pair the menu item before the button,
    // which settles the name that the exception gives when several are unknown.
    for (auto items : {ModeItems(), AlignmentItems(), ToolItems()}) {
        for (const FollowingCommand& command : items) {
            check(command.item);
            check(command.button);
        }
    }
    for (const ToolButton& button : ToolButtons())
        check(button.button);
}

// Looks each name up once, so that the updates later work on actions directly. The result points
// into the given rows and at the actions without owning either; both have to outlive it.
std::vector<BoundCommandState>
BindCommandStates(std::span<const CommandStateRow> rows,
                  const std::function<QAction*(const char* name)>& lookup) {
    std::vector<BoundCommandState> bound;
    bound.reserve(rows.size());
    for (const CommandStateRow& row : rows) {
        // The loop variable is a reference, so this is the address of the table's own row. With a
        // copy the pointer would be left dangling after each turn.
        BoundCommandState state{&row, {}};
        for (const char* name : row.commands) {
            // A command may stand in several rows and then gets the same action in each:
            // cmdLockObject has one row for its enabled and one for its checked state.
            QAction* action = lookup(name);
            if (!action)
                throw std::logic_error(std::string("command state of an unknown command: ") + name);
            state.actions.push_back(action);
        }
        bound.push_back(std::move(state));
    }
    return bound;
}

// Goes through the whole table and picks the rows of the group, which keeps the table's order. A
// group without rows, such as 20, changes nothing here. kEveryUiUpdate is passed like any other
// group number.
void ApplyCommandStates(const std::vector<BoundCommandState>& states, int group,
                        const TDUiFacts& facts) {
    for (const BoundCommandState& state : states) {
        if (state.row->group != group)
            continue;
        // The rule runs once for a row, and its answer goes to all of the row's commands.
        const bool on = state.row->rule(facts);
        for (QAction* action : state.actions) {
            // setChecked emits toggled but not triggered. TfrmMain::OnCommands listens to
            // triggered, so showing a state does not carry out the command.
            if (state.row->state == CommandState::Enabled)
                action->setEnabled(on);
            else
                action->setChecked(on);
        }
    }
}
