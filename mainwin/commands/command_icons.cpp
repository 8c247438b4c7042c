#include "mainwin/commands/command_icons.h"

#include "platform/ui/theme_icons.h"

#include <cstring>

namespace {

// The program's own pictures (data/icons/commands/<name>.svg) that stand for a standard name of
// the icon theme, whose picture is shown where the theme has one.
struct StandardPicture {
    const char* own;
    const char* standardName;
};

constexpr StandardPicture kStandardNames[] = {
    {"new-marking", "document-new"},
    {"open", "document-open"},
    {"save", "document-save"},
    {"print", "document-print"},
    {"cut", "edit-cut"},
    {"copy", "edit-copy"},
    {"paste", "edit-paste"},
    {"delete", "edit-delete"},
    {"undo", "edit-undo"},
    {"redo", "edit-redo"},
    {"zoom-fit", "zoom-fit-best"},
    {"font", "preferences-desktop-font"},
    {"rotate", "object-rotate-right"},
    {"align-left", "format-justify-left"},
    {"align-center", "format-justify-center"},
    {"align-right", "format-justify-right"},
    {"object-properties", "document-properties"},
};

struct CommandPicture {
    const char* command;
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

const char* StandardNameOf(const char* own) {
    for (const StandardPicture& row : kStandardNames)
        if (std::strcmp(row.own, own) == 0)
            return row.standardName;
    return nullptr;
}

} // namespace

QIcon CommandIcon(const char* command) {
    for (const CommandPicture& row : kPictures)
        if (std::strcmp(row.command, command) == 0)
            return ThemeIcon(StandardNameOf(row.own), QStringLiteral(":/icons/commands/") +
                                                          row.own + QStringLiteral(".svg"));
    return {};
}

QIcon ProgramIcon() {
    return ThemeIcon(nullptr, QStringLiteral(":/icons/ptl.svg"));
}
