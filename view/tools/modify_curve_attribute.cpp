/*
 * Lets the host edit the attributes of one selected curve through a companion object instead of
 * the mouse. Activate finds the curve, loads its values into the companion and notifies the host;
 * ApplyExternalVariables reads the values back and passes them to the routine for the curve's
 * kind. That routine changes the curve itself or, when Copy is set, a clone that it adds to the
 * model. BSpline and PolyCurve point at objects of the model, so the current selection is checked
 * against them before each apply.
 */
#include "view/tools/modify_curve_attribute.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_polycurve.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/tools/tool_support.h"

#include <memory>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kModifyCurveAttributeRegistration;
const TDViewOperationRegistration
    kModifyCurveAttributeRegistration(kToolModifyCurveAttribute,
                                      &MakeViewOperation<TDVOMModifyCurveAttribute>);

TDVOMModifyCurveAttribute::TDVOMModifyCurveAttribute(TDVecModel* model,
                                                     TDViewOperationEditor* editor,
                                                     TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager),
      Variables(AdoptVariables(std::make_unique<TDVOMModifyCurveAttributeExtVar>(this))) {
    if (Editor)
        Editor->SetCursorIndex(tool_support::kArrowCursor);
}

// The copied tool refers to the same model curve as the first, but takes Variables from its own
// base part, since other.Variables names the other tool's companion.
TDVOMModifyCurveAttribute::TDVOMModifyCurveAttribute(const TDVOMModifyCurveAttribute& other)
    : TDVOModify(other), Variables(VariablesAs<TDVOMModifyCurveAttributeExtVar>()),
      BSpline(other.BSpline), PolyCurve(other.PolyCurve), Valid(other.Valid), Degree(other.Degree),
      Resolution(other.Resolution), ShowPolygon(other.ShowPolygon),
      ShowControls(other.ShowControls), Copy(other.Copy) {}

TDVOMModifyCurveAttribute::~TDVOMModifyCurveAttribute() = default;

// Copy and ObjectType are left alone, so the host's choice between curve and copy survives the
// reload after a refusal.
void TDVOMModifyCurveAttribute::LoadVariables() {
    if (BSpline) {
        Variables->SetOrder(BSpline->GetDegree());
        Variables->SetResolution(BSpline->GetResolution());
        Variables->SetShowControls(BSpline->GetShowControls());
        Variables->SetShowPolygon(BSpline->GetShowPolygon());
    } else if (PolyCurve) {
        Variables->SetOrder(0);
        Variables->SetResolution(int32_t(PolyCurve->GetResolution()));
        Variables->SetShowControls(PolyCurve->GetShowControls());
        Variables->SetShowPolygon(PolyCurve->GetShowPolygon());
    }
}

void TDVOMModifyCurveAttribute::Activate() {
    // Both pointers are cleared first, so that at most one is set afterwards; the apply step
    // relies on this to pick the curve's kind.
    BSpline = nullptr;
    PolyCurve = nullptr;
    const uint8_t type = Model ? Model->GetSelectedType() : uint8_t(0);
    if (type == kVecBSpline)
        BSpline = dynamic_cast<TDVecBSpline*>(Model->GetSelectedObject());
    else if (type == kVecPolycurve)
        PolyCurve = dynamic_cast<TDVecPolyCurve*>(Model->GetSelectedObject());
    if (!BSpline && !PolyCurve) {
        Valid = false;
        SetState(kOperationOver);
        return;
    }
    LoadVariables();
    // Applying to a copy is the starting choice; the host has to clear it to change the curve
    // itself.
    Variables->SetCopy(1);
    Variables->SetObjectType(type);
    Valid = true;
    SetState(kOperationReady);
    // The notification comes last, when the values, Valid and the state are all in place for a
    // host that reads them at once.
    Variables->Changed();
}

void TDVOMModifyCurveAttribute::ApplyExternalVariables() {
    if (!Valid || !Model)
        return;
    // The stored pointer is compared with the present selection before it is used, so a curve that
    // is no longer the selected object is not touched. The unset pointer cannot match, because
    // selected is not null here.
    TDVecObject* selected = Model->GetSelectedObject();
    if (!selected || (selected != BSpline && selected != PolyCurve))
        return;
    Degree = Variables->GetOrder();
    Resolution = Variables->GetResolution();
    ShowControls = Variables->GetShowControls();
    ShowPolygon = Variables->GetShowPolygon();
    Copy = Variables->GetCopy();
    if (PolyCurve)
        ApplyToPolyCurve();
    else
        ApplyToBSpline();
    if (Editor)
        Editor->InvalidateViews();
}

void TDVOMModifyCurveAttribute::ApplyToPolyCurve() {
    TDVecPolyCurve* target = PolyCurve;
    std::unique_ptr<TDVecPolyCurve> copy;
    if (Copy) {
        copy.reset(static_cast<TDVecPolyCurve*>(PolyCurve->Clone()));
        // Unselected, the copy does not join the selection, which the next apply compares with the
        // original curve.
        copy->SetSelected(false);
        target = copy.get();
    }
    target->SetResolution(uint32_t(Resolution));
    target->SetShowControls(ShowControls != 0);
    target->SetShowPolygon(ShowPolygon != 0);
    target->Update();
    // Ownership passes to the model only after all setters and Update have run; until then the
    // unique_ptr holds the copy.
    if (copy)
        Model->AddObject(copy.release());
}

void TDVOMModifyCurveAttribute::ApplyToBSpline() {
    // The degree the curve would take (0 stands for the default) must stay below the number of
    // control points; otherwise nothing is applied, and the host is shown the curve's own
    // values, so that its fields never show a degree the curve does not have.
    const int64_t degree = Degree == 0 ? TDVecBSpline::kDefaultDegree : Degree;
    // Degree 3 passes with four control points and is refused with three. The test comes before
    // any cloning or setting, so a refusal leaves curve and model as they were.
    if (degree >= BSpline->GetControlPointCount()) {
        Refuse();
        LoadVariables();
        Variables->Changed();
        return;
    }
    TDVecBSpline* target = BSpline;
    std::unique_ptr<TDVecBSpline> copy;
    if (Copy) {
        copy.reset(static_cast<TDVecBSpline*>(BSpline->Clone()));
        copy->SetSelected(false);
        target = copy.get();
    }
    // The setter gets the host's own value, so a 0 is passed on as 0 and not as the default degree
    // used in the test above.
    target->SetDegree(Degree);
    target->SetResolution(Resolution);
    target->SetShowControls(ShowControls != 0);
    target->SetShowPolygon(ShowPolygon != 0);
    // The point and attribute setters leave the curve to the caller.
    target->BuildKnotVector();
    // The order matters: the curve is calculated from the knot vector, which depends on the degree
    // just set.
    target->CalculateCurve();
    target->Update();
    if (copy)
        Model->AddObject(copy.release());
}
