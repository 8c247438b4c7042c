#pragma once

// The dialogs the editor windows open, behind one face so that a window's commands can run
// without a modal loop: each runs its dialog on the record and answers true after OK, with the
// record changed in place. Windows take the standard set unless they are given another.

#include "foundation/geometry/rect.h"

struct AutoNumRequest;
struct DrawingSizeData;
struct ElementGridData;
struct ElementOrderData;
struct ElementPropData;
struct ObjectPlacementData;
struct PrintDialogOptions;
struct PrintRequest;
class TDPrintRoutines;
struct TDDlgQuickInfoData;
struct TDFontSelection;
struct UnitContext;
class QWidget;

class TDWindowDialogs {
public:
    virtual ~TDWindowDialogs() = default;

    // The size of a frame or of a stencil, micrometres.
    virtual bool EditFrameSize(QWidget* owner, const UnitContext* units, TDSize& size);
    virtual bool EditStencilSize(QWidget* owner, const UnitContext* units, TDSize& size);
    // A space's rectangle; kNoLengthValue for a value the dialog starts without.
    virtual bool EditSpaceRect(QWidget* owner, const UnitContext* units, TDRect& rect);
    // An element's rectangle, type and orientation.
    virtual bool EditElement(QWidget* owner, const UnitContext* units, ElementPropData& data);
    // A grid of elements to insert.
    virtual bool EditElementGrid(QWidget* owner, const UnitContext* units, ElementGridData& grid);
    // A measuring point's position.
    virtual bool EditMeasuringPoint(QWidget* owner, const UnitContext* units, TDPoint& point);
    // The order the elements are numbered in.
    virtual bool EditElementOrder(QWidget* owner, ElementOrderData& order);
    // The size of a vector drawing, and the placement of one of its objects, in the units of
    // their records.
    virtual bool EditDrawingSize(QWidget* owner, DrawingSizeData& size);
    virtual bool EditObjectPlacement(QWidget* owner, ObjectPlacementData& placement);
    // The document properties.
    virtual bool EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data);
    // The font of a selection.
    virtual bool EditFont(QWidget* owner, TDFontSelection& font);
    // The settings of a numbering run; its font button, when the request allows it, opens the
    // font dialog on the request's font.
    virtual bool EditNumbering(QWidget* owner, AutoNumRequest& request);
    // The print dialog: printer, pages, copies and what is printed.
    virtual bool EditPrintOptions(QWidget* owner, PrintDialogOptions& options);
    // Prints the request's document through the print-progress dialog with the program's print
    // routines, leaving the error code in the request; without routines nothing is printed and
    // the code says the printing is not supported.
    virtual void PrintDocument(QWidget* owner, PrintRequest& request);
};

// The routines that print documents, which the program sets at its start (none at first); the
// previous ones are answered.
TDPrintRoutines* SetWindowPrintRoutines(TDPrintRoutines* routines);

// The dialogs themselves, made, run and destroyed by each call.
TDWindowDialogs& StandardWindowDialogs();
