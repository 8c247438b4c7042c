/*
 * Holds the fixed list of rows from which the main window's menus and tool bars are made, and
 * hands it out whole or one row at a time. Rows refer to their menu by name, so the parent strings
 * tie the flat list into a tree: top menus have an empty parent, sub-menus and items name another
 * row, and buttons name a bar that has no row itself. MainCommands gives the rows in display
 * order, FindMainCommand searches the same rows by name. The rows are constants with static
 * storage, so what both functions return stays valid while the program runs and is not to be
 * freed.
 */
#include "mainwin/commands/main_commands.h"

#include <cstring>

namespace {

// Short aliases keep the flag column narrow. They have to be constants: C | S is computed as int,
// 0x02 | 0x04 = 0x06, and the braces of a row accept that int for a uint8_t field only because its
// value is known at compile time and fits.
constexpr uint8_t M = kCommandMenu;
// Every row that names a group carries this flag too, because an exclusive group works by checking
// one action and clearing the others. A checkable row without a group, such as mnuViewShowGrid, is
// not tied to others by the table.
constexpr uint8_t C = kCommandCheckable;
// Belongs to the row below the dividing line, not to the one above it. The first row of a menu or
// bar does not have it, so none begins with a divider. Rows with H or D do not carry it either, so
// a divider does not depend on a row that may not be shown.
constexpr uint8_t S = kCommandSeparator;
// Such a row stays in the list: MainCommands includes it and FindMainCommand finds it like any
// other. Whoever builds or changes the window has to test the flag; mnuPrjFilesProp and
// mnuHelpOverview are the rows that have it.
constexpr uint8_t H = kCommandHidden;
// Stands only on buttons of the drawing bar, together with C and the group "tools". These are also
// the rows whose key is null, so code that looks up a hint has to test the key first.
constexpr uint8_t D = kCommandDevelopment;
// Marks the mode items of the Edit menu, which thus carry tag 4. The matching buttons cmdSelect,
// cmdZoom and cmdEdit have tag 0, so a search by this tag meets the menu items only.
constexpr int kMode = kTagModeItem;
// Marks the drawing-tool items of the Graphics menu with tag 1. Not every checkable item there is
// one: mnuGraphicsFrameSelect and mnuGraphicsLockObj have tag 0. These items have no group, while
// the tool buttons are held together by the group "tools" and have tag 0.
constexpr int kTool = kTagToolItem;

// A new row goes below the row of its parent menu, at the place where it is to appear, under a
// name no other row has. The key cannot be worked out from the name: mnuEditAutoNum uses
// IDS_MAIN_mnuEditSerial, mnuPrjNew uses IDS_MAIN_popNew. Menu items and buttons of the same
// choice are in separate groups, such as "mode" and "modeButtons". In one shared exclusive group,
// checking cmdZoom would clear mnuEditModeZoom, and the two could not show the same state.
const MainCommand kCommands[] = {
    // File
    {"mnuFile", "", "IDS_MAIN_mnuFile", 0, nullptr, M},
    {"mnuFileNewAss", "mnuFile", "IDS_MAIN_mnuFileNewAss", 0, nullptr, 0},
    {"mnuFileNewFromTempl", "mnuFile", "IDS_MAIN_mnuFileNewAusVorlage", 0, nullptr, 0},
    {"mnuFileNewFromFrame", "mnuFile", "IDS_MAIN_mnuFileNewAusRahmen", 0, nullptr, 0},
    {"mnuFileNewFree", "mnuFile", "IDS_MAIN_mnuFileNewFrei", 0, nullptr, 0},
    {"mnuFileNewContinuousStrip", "mnuFile", "IDS_MAIN_mnuFileNewContinuousStrip", 0, nullptr, 0},
    {"mnuFileNewLabelStrip", "mnuFile", "IDS_MAIN_mnuFileNewLabelStrip", 0, nullptr, 0},
    {"mnuFileNewInkjet", "mnuFile", "IDS_MAIN_mnuFileNewInkjet", 0, nullptr, 0},
    {"mnuFileNewAutomaticRecognition", "mnuFile", "IDS_MAIN_mnuFileNewAutomaticRecognition", 0,
     nullptr, 0},
    {"mnuFileNewDrawing", "mnuFile", "IDS_MAIN_mnuFileNewDrawing", 0, nullptr, 0},
    {"mnuFileOpen", "mnuFile", "IDS_MAIN_mnuFileOpen", 0, nullptr, S},
    {"mnuFileSave", "mnuFile", "IDS_MAIN_mnuFileSave", 0, nullptr, 0},
    {"mnuFileSaveAs", "mnuFile", "IDS_MAIN_mnuFileSaveAs", 0, nullptr, 0},
    {"mnuFileSaveAsTempl", "mnuFile", "IDS_MAIN_mnuFileSaveAsTemplate", 0, nullptr, 0},
    {"mnuFileGenerateInkjet", "mnuFile", "IDS_MAIN_mnuFileGenerateInkjet", 0, nullptr, 0},
    {"mnuFileProp", "mnuFile", "IDS_MAIN_mnuFileProp", 0, nullptr, S},
    {"mnuFileImport", "mnuFile", "IDS_MAIN_mnuFileImport", 0, nullptr, 0},
    {"mnuFilePrint", "mnuFile", "IDS_MAIN_mnuFilePrint", 0, nullptr, S},
    {"mnuFileMeasure", "mnuFile", "IDS_MAIN_mnuFileMeasure", 0, nullptr, M},
    {"mnuFileMeasurePrinter", "mnuFileMeasure", "IDS_MAIN_mnuFileMeasurePrinter", 0, nullptr, 0},
    {"mnuFileMeasurePlotter", "mnuFileMeasure", "IDS_MAIN_mnuFileMeasurePlotter", 0, nullptr, 0},
    {"mnuFileEngrave", "mnuFile", "IDS_MAIN_mnuFileEngrave", 0, nullptr, 0},
    {"mnuFileQP770", "mnuFile", "IDS_MAIN_mnuFileQP770", 0, nullptr, 0},
    {"mnuFileExit", "mnuFile", "IDS_MAIN_mnuFileExit", 0, nullptr, S},
    // Edit
    {"mnuEdit", "", "IDS_MAIN_mnuEdit", 0, nullptr, M},
    {"mnuEditUndo", "mnuEdit", "IDS_MAIN_mnuEditUndo", 0, nullptr, 0},
    {"mnuEditRedo", "mnuEdit", "IDS_MAIN_mnuEditRedo", 0, nullptr, 0},
    {"mnuEditCut", "mnuEdit", "IDS_MAIN_mnuEditCut", 0, nullptr, S},
    {"mnuEditCopy", "mnuEdit", "IDS_MAIN_mnuEditCopy", 0, nullptr, 0},
    {"mnuEditPaste", "mnuEdit", "IDS_MAIN_mnuEditPaste", 0, nullptr, 0},
    {"mnuEditDelete", "mnuEdit", "IDS_MAIN_mnuEditDelete", 0, nullptr, 0},
    {"mnuEditSelectAll", "mnuEdit", "IDS_MAIN_mnuEditSelectAll", 0, nullptr, 0},
    {"mnuEditModeSelect", "mnuEdit", "IDS_MAIN_mnuEditModeSelect", kMode, "mode", C | S},
    {"mnuEditModeZoom", "mnuEdit", "IDS_MAIN_mnuEditModeZoom", kMode, "mode", C},
    {"mnuEditModeEdit", "mnuEdit", "IDS_MAIN_mnuEditModeEdit", kMode, "mode", C},
    {"mnuEditAlign", "mnuEdit", "IDS_MAIN_mnuEditAlign", 0, nullptr, M | S},
    {"mnuEditAlignLeft", "mnuEditAlign", "IDS_MAIN_mnuEditAlignLeft", 0, "alignH", C},
    {"mnuEditAlignCenter", "mnuEditAlign", "IDS_MAIN_mnuEditAlignCenter", 0, "alignH", C},
    {"mnuEditAlignRight", "mnuEditAlign", "IDS_MAIN_mnuEditAlignRight", 0, "alignH", C},
    {"mnuEditAlignTop", "mnuEditAlign", "IDS_MAIN_mnuEditAlignTop", 0, "alignV", C | S},
    {"mnuEditAlignMiddle", "mnuEditAlign", "IDS_MAIN_mnuEditAlignMiddle", 0, "alignV", C},
    {"mnuEditAlignBottom", "mnuEditAlign", "IDS_MAIN_mnuEditAlignBottom", 0, "alignV", C},
    {"mnuEditRotation", "mnuEdit", "IDS_MAIN_mnuEditRotation", 0, nullptr, 0},
    {"mnuEditFont", "mnuEdit", "IDS_MAIN_mnuEditFont", 0, nullptr, 0},
    {"mnuEditAutoNum", "mnuEdit", "IDS_MAIN_mnuEditSerial", 0, nullptr, 0},
    {"mnuEditInsertSymbols", "mnuEdit", "IDS_MAIN_mnuEditInsertSymbols", 0, nullptr, 0},
    // View
    {"mnuView", "", "IDS_MAIN_mnuView", 0, nullptr, M},
    {"mnuViewToolBar", "mnuView", "IDS_MAIN_mnuViewToolBar", 0, nullptr, C},
    {"mnuViewExplorer", "mnuView", "IDS_MAIN_mnuViewExplorer", 0, nullptr, C},
    {"mnuViewStatusBar", "mnuView", "IDS_MAIN_mnuViewStatusBar", 0, nullptr, C},
    {"mnuViewShowGrid", "mnuView", "IDS_MAIN_mnuViewShowGrid", 0, nullptr, C | S},
    {"mnuViewUseGrid", "mnuView", "IDS_MAIN_mnuViewUseGrid", 0, nullptr, C},
    {"mnuViewFit", "mnuView", "IDS_MAIN_mnuViewFit", 0, nullptr, S},
    // Project
    {"mnuPrj", "", "IDS_MAIN_mnuPrj", 0, nullptr, M},
    {"mnuPrjNew", "mnuPrj", "IDS_MAIN_popNew", 0, nullptr, 0},
    {"mnuPrjRename", "mnuPrj", "IDS_MAIN_popRename", 0, nullptr, 0},
    {"mnuPrjDelete", "mnuPrj", "IDS_MAIN_popDelete", 0, nullptr, 0},
    {"mnuPrjSearch", "mnuPrj", "IDS_MAIN_popSearch", 0, nullptr, 0},
    {"mnuPrjFilesRename", "mnuPrj", "IDS_MAIN_mnuPrjFilesRename", 0, nullptr, S},
    {"mnuPrjFilesCopy", "mnuPrj", "IDS_MAIN_mnuPrjFilesCopy", 0, nullptr, 0},
    {"mnuPrjFilesPaste", "mnuPrj", "IDS_MAIN_mnuPrjFilesPaste", 0, nullptr, 0},
    {"mnuPrjFilesDelete", "mnuPrj", "IDS_MAIN_mnuPrjFilesDelete", 0, nullptr, 0},
    {"mnuPrjFilesProp", "mnuPrj", "IDS_MAIN_mnuPrjFilesProp", 0, nullptr, H},
    // Graphics
    {"mnuGraphics", "", "IDS_MAIN_mnuGraphics", 0, nullptr, M},
    {"mnuGraphicsFrameSelect", "mnuGraphics", "IDS_MAIN_mnuGraphicsFrameSelect", 0, nullptr, C},
    {"mnuGraphicsLine", "mnuGraphics", "IDS_MAIN_mnuGraphicsLine", kTool, nullptr, C | S},
    {"mnuGraphicsPolygon", "mnuGraphics", "IDS_MAIN_mnuGraphicsPolygon", kTool, nullptr, C},
    {"mnuGraphicsRect", "mnuGraphics", "IDS_MAIN_mnuGraphicsRect", kTool, nullptr, C},
    {"mnuGraphicsCircle", "mnuGraphics", "IDS_MAIN_mnuGraphicsCircle", kTool, nullptr, C},
    {"mnuGraphicsEllipse", "mnuGraphics", "IDS_MAIN_mnuGraphicsEllipse", kTool, nullptr, C},
    {"mnuGraphicsText", "mnuGraphics", "IDS_MAIN_mnuGraphicsText", kTool, nullptr, C},
    {"mnuGraphicsTextPH", "mnuGraphics", "IDS_MAIN_mnuGraphicsTextPH", kTool, nullptr, C},
    {"mnuGraphicsMultiTextPH", "mnuGraphics", "IDS_MAIN_mnuGraphicsMultiTextPH", 0, nullptr, 0},
    {"mnuGraphicsTextPHOrder", "mnuGraphics", "IDS_MAIN_mnuGraphicsTextPHOrder", 0, nullptr, 0},
    {"mnuGraphicsInsNode", "mnuGraphics", "IDS_MAIN_mnuGraphicsInsNode", kTool, nullptr, C | S},
    {"mnuGraphicsDelNode", "mnuGraphics", "IDS_MAIN_mnuGraphicsDelNode", kTool, nullptr, C},
    {"mnuGraphicsMoveObj", "mnuGraphics", "IDS_MAIN_mnuGraphicsMoveObject", kTool, nullptr, C},
    {"mnuGraphicsMakeGroup", "mnuGraphics", "IDS_MAIN_mnuGraphicsMakeGroup", 0, nullptr, S},
    {"mnuGraphicsResolveGroup", "mnuGraphics", "IDS_MAIN_mnuGraphicsResolveGroup", 0, nullptr, 0},
    {"mnuGraphicsLockObj", "mnuGraphics", "IDS_MAIN_mnuGraphicsLockObj", 0, nullptr, C},
    {"mnuGraphicsObjProps", "mnuGraphics", "IDS_MAIN_mnuGraphicsObjProps", 0, nullptr, S},
    {"mnuGraphicsProps", "mnuGraphics", "IDS_MAIN_mnuGraphicsProps", 0, nullptr, 0},
    // Extras
    {"mnuExtra", "", "IDS_MAIN_mnuExtra", 0, nullptr, M},
    {"mnuExtraLib", "mnuExtra", "IDS_MAIN_mnuExtraLib", 0, nullptr, M},
    {"mnuExtraLibNewSch", "mnuExtraLib", "IDS_MAIN_mnuExtraLibNewSch", 0, nullptr, 0},
    {"mnuExtraLibNewUni", "mnuExtraLib", "IDS_MAIN_mnuExtraLibNewUni", 0, nullptr, 0},
    {"mnuExtraLibEditSch", "mnuExtraLib", "IDS_MAIN_mnuExtraLibEditSch", 0, nullptr, S},
    {"mnuExtraLibEditUni", "mnuExtraLib", "IDS_MAIN_mnuExtraLibEditUni", 0, nullptr, 0},
    {"mnuExtraOption", "mnuExtra", "IDS_MAIN_mnuExtraOption", 0, nullptr, S},
    // Window
    {"mnuWnd", "", "IDS_MAIN_mnuWindow", 0, nullptr, M},
    {"mnuWndCascade", "mnuWnd", "IDS_MAIN_mnuWindowCascade", 0, nullptr, 0},
    {"mnuWndTileH", "mnuWnd", "IDS_MAIN_mnuWindowTileH", 0, nullptr, 0},
    {"mnuWndTileV", "mnuWnd", "IDS_MAIN_mnuWindowTileV", 0, nullptr, 0},
    {"mnuWndArrangeIcons", "mnuWnd", "IDS_MAIN_mnuWindowArrangIcons", 0, nullptr, 0},
    {"mnuWndMinAll", "mnuWnd", "IDS_MAIN_mnuWindowMinimizeAll", 0, nullptr, 0},
    {"mnuWndCloseAll", "mnuWnd", "IDS_MAIN_mnuWindowCloseAll", 0, nullptr, 0},
    // Help
    {"mnuHelp", "", "IDS_MAIN_mnuHelp", 0, nullptr, M},
    {"mnuHelpContent", "mnuHelp", "IDS_MAIN_mnuHelpContent", 0, nullptr, 0},
    {"mnuHelpOverview", "mnuHelp", "IDS_MAIN_mnuHelpOverView", 0, nullptr, H},
    {"mnuHelpStart", "mnuHelp", "IDS_MAIN_mnuHelpStart", 0, nullptr, 0},
    {"mnuHelpSupport", "mnuHelp", "IDS_MAIN_mnuHelpSupport", 0, nullptr, 0},
    {"mnuAbout", "mnuHelp", "IDS_MAIN_mnuAbout", 0, nullptr, S},

    // The main tool bar.
    {"cmdNew", "tlbMain", "IDS_MAIN_mnuFileNewAss", 0, nullptr, 0},
    {"cmdNewDrawing", "tlbMain", "IDS_MAIN_mnuFileNewDrawing", 0, nullptr, 0},
    {"cmdFileNewContinuousStrip", "tlbMain", "IDS_MAIN_mnuFileNewContinuousStrip", 0, nullptr, 0},
    {"cmdFileNewLabelStrip", "tlbMain", "IDS_MAIN_mnuFileNewLabelStrip", 0, nullptr, 0},
    {"cmdOpen", "tlbMain", "IDS_MAIN_cmdOpen", 0, nullptr, 0},
    {"cmdSave", "tlbMain", "IDS_MAIN_cmdSave", 0, nullptr, 0},
    {"cmdPrint", "tlbMain", "IDS_MAIN_cmdPrint", 0, nullptr, 0},
    {"cmdCut", "tlbMain", "IDS_MAIN_cmdCut", 0, nullptr, S},
    {"cmdCopy", "tlbMain", "IDS_MAIN_cmdCopy", 0, nullptr, 0},
    {"cmdPaste", "tlbMain", "IDS_MAIN_cmdPaste", 0, nullptr, 0},
    {"cmdDelete", "tlbMain", "IDS_MAIN_mnuEditDelete", 0, nullptr, 0},
    {"cmdUndo", "tlbMain", "IDS_MAIN_mnuEditUndo", 0, nullptr, S},
    {"cmdRedo", "tlbMain", "IDS_MAIN_mnuEditRedo", 0, nullptr, 0},
    {"cmdSelect", "tlbMain", "IDS_MAIN_cmdSelect", 0, "modeButtons", C | S},
    {"cmdZoom", "tlbMain", "IDS_MAIN_cmdZoom", 0, "modeButtons", C},
    {"cmdEdit", "tlbMain", "IDS_MAIN_cmdEdit", 0, "modeButtons", C},
    {"cmdFitInView", "tlbMain", "IDS_MAIN_mnuViewFit", 0, nullptr, 0},
    {"cmdFont", "tlbMain", "IDS_MAIN_cmdFont", 0, nullptr, S},
    {"cmdStretch", "tlbMain", "IDS_MAIN_cmdStretch", 0, nullptr, 0},
    {"cmdSqueeze", "tlbMain", "IDS_MAIN_cmdSqueeze", 0, nullptr, 0},
    {"cmdRotate", "tlbMain", "IDS_MAIN_cmdRotation", 0, nullptr, 0},
    {"cmdAutoNum", "tlbMain", "IDS_MAIN_cmdSerial", 0, nullptr, 0},
    {"cmdAlignLeft", "tlbMain", "IDS_MAIN_cmdAlignLeft", 0, "alignHButtons", C | S},
    {"cmdAlignCenter", "tlbMain", "IDS_MAIN_cmdAlignCenter", 0, "alignHButtons", C},
    {"cmdAlignRight", "tlbMain", "IDS_MAIN_cmdAlignRight", 0, "alignHButtons", C},
    {"cmdAlignTop", "tlbMain", "IDS_MAIN_cmdAlignTop", 0, "alignVButtons", C | S},
    {"cmdAlignMiddle", "tlbMain", "IDS_MAIN_cmdAlignMiddle", 0, "alignVButtons", C},
    {"cmdAlignBottom", "tlbMain", "IDS_MAIN_cmdAlignBottom", 0, "alignVButtons", C},

    // The drawing tool bar; the tools of development mode have no hint.
    {"cmdFrameSelect", "tlbDraw", "IDS_MAIN_mnuGraphicsFrameSelect", 0, nullptr, C},
    {"cmdLine", "tlbDraw", "IDS_MAIN_mnuGraphicsLine", 0, "tools", C | S},
    {"cmdPolygon", "tlbDraw", "IDS_MAIN_mnuGraphicsPolygon", 0, "tools", C},
    {"cmdRect", "tlbDraw", "IDS_MAIN_mnuGraphicsRect", 0, "tools", C},
    {"cmdRectRot", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdRoundRect", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdCircleDiag", "tlbDraw", "IDS_MAIN_mnuGraphicsCircle", 0, "tools", C},
    {"cmdCircleRadius", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdCircleDiameter", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdCircleEdge", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdEllipseOrth", "tlbDraw", "IDS_MAIN_mnuGraphicsEllipse", 0, "tools", C},
    {"cmdEllipseRot", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdBSpline", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdPolyCurve", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdVecText", "tlbDraw", "IDS_MAIN_mnuGraphicsText", 0, "tools", C},
    {"cmdTextPlaceholder", "tlbDraw", "IDS_MAIN_mnuGraphicsTextPH", 0, "tools", C},
    {"cmdInsertNode", "tlbDraw", "IDS_MAIN_mnuGraphicsInsNode", 0, "tools", C | S},
    {"cmdDeleteNode", "tlbDraw", "IDS_MAIN_mnuGraphicsDelNode", 0, "tools", C},
    {"cmdMoveObj", "tlbDraw", "IDS_MAIN_mnuGraphicsMoveObject", 0, "tools", C},
    {"cmdRotObjActivePt", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdScaleObj3Pt", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdChgBSplineAttr", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdChgBSplineCtrl", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdChgPolyCurveNode", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdDeleteOp", "tlbDraw", nullptr, 0, "tools", C | D},
    {"cmdMakeGroup", "tlbDraw", "IDS_MAIN_mnuGraphicsMakeGroup", 0, nullptr, S},
    {"cmdResolveGroup", "tlbDraw", "IDS_MAIN_mnuGraphicsResolveGroup", 0, nullptr, 0},
    {"cmdLockObject", "tlbDraw", "IDS_MAIN_mnuGraphicsLockObj", 0, nullptr, C},
    {"cmdVecObjProps", "tlbDraw", "IDS_MAIN_mnuGraphicsObjProps", 0, nullptr, 0},
    {"cmdShowGrid", "tlbDraw", "IDS_MAIN_mnuViewShowGrid", 0, nullptr, C | S},
    {"cmdUseGrid", "tlbDraw", "IDS_MAIN_mnuViewUseGrid", 0, nullptr, C},
};

} // namespace

// A caller can build the window in one pass from front to back, because the row of a menu comes
// before the rows that name it as their parent, and the buttons follow after the last menu. Hidden
// and development rows are part of the span, so the caller has to look at the flags itself.
std::span<const MainCommand> MainCommands() {
    // The array turns into a span that takes its length from the array's type, so a row added to
    // the table is counted without a change here. No row is copied.
    return kCommands;
}

// Goes through the rows from the top and compares whole names, case included: "cmdSave" finds its
// row, "cmdsave" gives null. The name must not be null, since strcmp reads it. Menus are found as
// well as items and buttons. The names "tlbMain" and "tlbDraw" give null, because they occur only
// as parents.
const MainCommand* FindMainCommand(const char* name) {
    // The reference matters: with a copy of the row as loop variable, the address returned below
    // would point at an object that is gone when the function ends.
    for (const MainCommand& command : kCommands)
        if (std::strcmp(command.name, name) == 0)
            return &command;
    // Reached when no row has the name, so a caller has to test the result before it reads a field
    // of it.
    return nullptr;
}
