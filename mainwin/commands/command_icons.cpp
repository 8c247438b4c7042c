/*
 * Finds the icon for a command by its name. A fixed table ties button and menu names to picture
 * names, and the lookup hands the picture's standard icon name and its SVG resource path together
 * to ThemeIcon. The program's own icon goes the same way but without the table. Nothing here
 * changes at run time, so the calls need no set-up and no order.
 */
#include "mainwin/commands/command_icons.h"

#include "mainwin/commands/standard_icon_names.h"
#include "platform/ui/theme_icons.h"

#include <cstring>

namespace {

// One row ties a command name to a picture. Pictures may repeat: cmdSave and mnuFileSave both name
// "save", so a change to that picture shows on the button and the menu item alike. Command names
// should not repeat, because the search stops at the first match and a later row would never be
// reached.
struct CommandPicture {
    // Compared byte for byte, so upper and lower case count, and it must not be null in any row.
    const char* command;
    // Also the key given to StandardNameOf, so renaming a picture affects that lookup as well as
    // the SVG's path.
    const char* own; // data/icons/commands/<own>.svg
};

// The buttons first, then the menu items that share a button's picture.
constexpr CommandPicture kPictures[] = {
    {"cmdNew", "new-marking"},
    {"cmdNewDrawing", "new-drawing"},
    {"cmdFileNewContinuousStrip", "new-continuous-strip"},
    {"cmdFileNewLabelStrip", "new-label-strip"},
    {"cmdOpen", "open"},
    {"cmdSave", "save"},
    {"cmdPrint", "print"},
    {"cmdCut", "cut"},
    {"cmdCopy", "copy"},
    {"cmdPaste", "paste"},
    {"cmdDelete", "delete"},
    {"cmdUndo", "undo"},
    {"cmdRedo", "redo"},
    {"cmdSelect", "mode-select"},
    {"cmdZoom", "mode-zoom"},
    {"cmdEdit", "mode-edit"},
    {"cmdFitInView", "zoom-fit"},
    {"cmdFont", "font"},
    {"cmdStretch", "stretch"},
    {"cmdSqueeze", "squeeze"},
    {"cmdRotate", "rotate"},
    {"cmdAutoNum", "numbering"},
    {"cmdAlignLeft", "align-left"},
    {"cmdAlignCenter", "align-center"},
    {"cmdAlignRight", "align-right"},
    {"cmdAlignTop", "align-top"},
    {"cmdAlignMiddle", "align-middle"},
    {"cmdAlignBottom", "align-bottom"},
    {"cmdFrameSelect", "frame-select"},
    {"cmdLine", "line"},
    {"cmdPolygon", "polygon"},
    {"cmdRect", "rect"},
    {"cmdRectRot", "rect-rotated"},
    {"cmdRoundRect", "round-rect"},
    {"cmdCircleDiag", "circle-diagonal"},
    {"cmdCircleRadius", "circle-radius"},
    {"cmdCircleDiameter", "circle-diameter"},
    {"cmdCircleEdge", "circle-edge"},
    {"cmdEllipseOrth", "ellipse"},
    {"cmdEllipseRot", "ellipse-rotated"},
    {"cmdBSpline", "bspline"},
    {"cmdPolyCurve", "poly-curve"},
    {"cmdVecText", "vector-text"},
    {"cmdTextPlaceholder", "text-placeholder"},
    {"cmdInsertNode", "insert-node"},
    {"cmdDeleteNode", "delete-node"},
    {"cmdMoveObj", "move-object"},
    {"cmdRotObjActivePt", "rotate-about-point"},
    {"cmdScaleObj3Pt", "scale-three-points"},
    {"cmdChgBSplineAttr", "bspline-attributes"},
    {"cmdChgBSplineCtrl", "bspline-control"},
    {"cmdChgPolyCurveNode", "poly-curve-node"},
    {"cmdDeleteOp", "delete-object"},
    {"cmdMakeGroup", "make-group"},
    {"cmdResolveGroup", "resolve-group"},
    {"cmdLockObject", "lock-object"},
    {"cmdVecObjProps", "object-properties"},
    {"cmdShowGrid", "show-grid"},
    {"cmdUseGrid", "use-grid"},

    {"mnuFileNewAss", "new-marking"},
    {"mnuFileNewContinuousStrip", "new-continuous-strip"},
    {"mnuFileNewLabelStrip", "new-label-strip"},
    {"mnuFileNewDrawing", "new-drawing"},
    {"mnuFileOpen", "open"},
    {"mnuFileSave", "save"},
    {"mnuFilePrint", "print"},
    {"mnuEditUndo", "undo"},
    {"mnuEditRedo", "redo"},
    {"mnuEditCut", "cut"},
    {"mnuEditCopy", "copy"},
    {"mnuEditPaste", "paste"},
    {"mnuEditDelete", "delete"},
    {"mnuEditModeSelect", "mode-select"},
    {"mnuEditModeZoom", "mode-zoom"},
    {"mnuEditModeEdit", "mode-edit"},
    {"mnuEditAlignLeft", "align-left"},
    {"mnuEditAlignCenter", "align-center"},
    {"mnuEditAlignRight", "align-right"},
    {"mnuEditAlignTop", "align-top"},
    {"mnuEditAlignMiddle", "align-middle"},
    {"mnuEditAlignBottom", "align-bottom"},
    {"mnuEditRotation", "rotate"},
    {"mnuEditFont", "font"},
    {"mnuEditAutoNum", "numbering"},
    {"mnuViewShowGrid", "show-grid"},
    {"mnuViewUseGrid", "use-grid"},
    {"mnuViewFit", "zoom-fit"},
    {"mnuGraphicsFrameSelect", "frame-select"},
    {"mnuGraphicsLine", "line"},
    {"mnuGraphicsPolygon", "polygon"},
    {"mnuGraphicsRect", "rect"},
    {"mnuGraphicsCircle", "circle-diagonal"},
    {"mnuGraphicsEllipse", "ellipse"},
    {"mnuGraphicsText", "vector-text"},
    {"mnuGraphicsTextPH", "text-placeholder"},
    {"mnuGraphicsInsNode", "insert-node"},
    {"mnuGraphicsDelNode", "delete-node"},
    {"mnuGraphicsMoveObj", "move-object"},
    {"mnuGraphicsMakeGroup", "make-group"},
    {"mnuGraphicsResolveGroup", "resolve-group"},
    {"mnuGraphicsLockObj", "lock-object"},
    {"mnuGraphicsObjProps", "object-properties"},
};

} // namespace

// For "mnuEditRotation" the matching row gives "rotate", which leads to the path
// ":/icons/commands/rotate.svg" and to whatever standard name StandardNameOf has for "rotate". The
// command must not be null, since strcmp reads it at once.
QIcon CommandIcon(const char* command) {
    // A plain scan from the top, so the order of the rows does not matter while the command names
    // are unique. The icon is requested afresh on each call; no result is kept here.
    for (const CommandPicture& row : kPictures)
        if (std::strcmp(row.command, command) == 0)
            return ThemeIcon(standard_icon_names::StandardNameOf(row.own),
                             QStringLiteral(":/icons/commands/") + row.own +
                                 QStringLiteral(".svg"));
    // A command without a row gets a null QIcon, which a caller can tell by isNull().
    return {};
}

// The null first argument means that no standard icon name is given, only the path of the
// program's own picture, which lies directly under ":/icons/" and not among the command pictures.
QIcon ProgramIcon() {
    return ThemeIcon(nullptr, QStringLiteral(":/icons/ptl.svg"));
}
