/*
 * Turns a mouse press into a zoom change whose factor the host chooses. The press stores the
 * view's current zoom, the button and the modifier in the companion, and Changed() then tells the
 * host. NewZoom is read back straight after that call, so the host must answer within it.
 */
#include "view/tools/zoom_in_out.h"

#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/vector_view.h"

#include <QPoint>
#include <memory>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kZoomInOutRegistration;
const TDViewOperationRegistration kZoomInOutRegistration(kToolZoomInOut,
                                                         &MakeViewOperation<TDVOPZoomInOut>);

namespace {
constexpr int kZoomCursor = 1; // the magnifying glass
} // namespace

// After SetZoom(2.0) and SetZoom(4.0), OldZoom is 2.0 and NewZoom 4.0. This overwrites the view
// zoom that MouseDown stored, so a host that needs it must read GetOldZoom() first.
void TDVOPZoomInOutExtVar::SetZoom(double zoom) {
    OldZoom = NewZoom;
    NewZoom = zoom;
}

TDVOPZoomInOut::TDVOPZoomInOut(TDVecModel* model, TDViewOperationEditor* editor,
                               TDViewOperationManager* manager)
    : TDViewOperation(model, editor, manager),
      Variables(AdoptVariables(std::make_unique<TDVOPZoomInOutExtVar>(this))) {
    SetState(kOperationInProgress);
    if (Editor)
        Editor->SetCursorIndex(kZoomCursor);
}

TDVOPZoomInOut::TDVOPZoomInOut(const TDVOPZoomInOut& other)
    : TDViewOperation(other), Variables(VariablesAs<TDVOPZoomInOutExtVar>()) {}

TDVOPZoomInOut::~TDVOPZoomInOut() = default;

void TDVOPZoomInOut::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    if (GetState() == kOperationReady || GetState() == kOperationFinished)
        SetState(kOperationInProgress);
    TDVecView* view = Editor ? Editor->GetLastView() : nullptr;
    QPoint device;
    if (view) {
        device = QPoint(view->Engine().WorldToDeviceX(x), view->Engine().WorldToDeviceY(y));
        Variables->OldZoom = view->GetZoom();
    }
    Variables->Button = button;
    Variables->Modifier = modifier;
    // The host answers with NewZoom before this returns.
    Variables->Changed();
    // A middle press is reported but does not zoom. If the host leaves NewZoom alone, its previous
    // value, 1.0 at first, is applied.
    if (view && (button == 1 || button == 3))
        view->SetZoom(&device, Variables->NewZoom);
}
