/*
 * Turns the selection, or copies of it, about the point where the left button goes up. Activate
 * clones the selection and notifies the companion, ApplyExternalVariables takes over the angle and
 * options, and from then on the moves rebuild the band if it is stale and show it about the
 * pointer. The release edits the model's objects, not the clones, and then activates again so that
 * the clones match the new state.
 */
#include "view/tools/rotate_object_active_point.h"

#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_manager.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/tools/tool_support.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kRotateObjectActivePointRegistration;
const TDViewOperationRegistration
    kRotateObjectActivePointRegistration(kToolRotateObjectActivePoint,
                                         &MakeViewOperation<TDVOMRotateObjectActivePoint>);

using namespace tool_support;

// 45.9 gives 45 and -45.9 gives -45; NaN is the one value that differs from itself, which the
// first test uses.
void TDVOMRotateObjectActPtExtVar::SetAngle(double degrees) {
    // Truncated toward zero; a value beyond the whole numbers' range takes the nearest end and
    // one that is no number 0, so that no conversion overflows.
    if (!(degrees == degrees))
        Angle = 0;
    else if (degrees >= double(std::numeric_limits<int32_t>::max()))
        Angle = std::numeric_limits<int32_t>::max();
    else if (degrees <= double(std::numeric_limits<int32_t>::min()))
        Angle = std::numeric_limits<int32_t>::min();
    else
        Angle = int32_t(degrees);
}

TDVOMRotateObjectActivePoint::TDVOMRotateObjectActivePoint(TDVecModel* model,
                                                           TDViewOperationEditor* editor,
                                                           TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager),
      Variables(AdoptVariables(std::make_unique<TDVOMRotateObjectActPtExtVar>(this))) {
    Reset();
    if (Editor)
        Editor->SetCursorIndex(kArrowCursor);
}

TDVOMRotateObjectActivePoint::TDVOMRotateObjectActivePoint(
    const TDVOMRotateObjectActivePoint& other)
    : TDVOModify(other), Variables(VariablesAs<TDVOMRotateObjectActPtExtVar>()),
      Preview(other.Preview ? other.Preview->Clone() : nullptr),
      GroupPreview(other.GroupPreview ? static_cast<TDVecGroup*>(other.GroupPreview->Clone())
                                      : nullptr),
      Band(other.Band), BandCurrent(other.BandCurrent), Applied(other.Applied), Angle(other.Angle),
      SelectResult(other.SelectResult), Copy(other.Copy) {}

TDVOMRotateObjectActivePoint::~TDVOMRotateObjectActivePoint() = default;

// The companion's Applied flag goes false before Changed is called, so a host that looks at it
// then sees that its values are wanted.
void TDVOMRotateObjectActivePoint::Activate() {
    Variables->SetApplied(false);
    const int selected = Model ? Model->GetSelectedCount() : 0;
    if (selected == 0) {
        SetState(kOperationOver);
        return;
    }
    // At most one of the two previews is set afterwards; MakeBand and MouseUp branch on which one
    // it is.
    if (selected == 1) {
        Preview.reset(Model->GetSelectedObject()->Clone());
        GroupPreview.reset();
    } else {
        GroupPreview.reset(Model->CreateGroupOfSelected());
        Preview.reset();
    }
    // The band may still be on the page with the former shapes, so it is only marked stale;
    // MakeBand erases it before replacing it.
    BandCurrent = false;
    Variables->SetSelectedCount(selected);
    SetState(kOperationInProgress);
    Variables->Changed();
}

void TDVOMRotateObjectActivePoint::ApplyExternalVariables() {
    // A band turned by the old angle is of no use once the angle differs; with the same angle it
    // stays and only the options change.
    if (Angle != Variables->GetAngle()) {
        Band.Erase(Editor);
        BandCurrent = false;
    }
    Angle = Variables->GetAngle();
    Copy = Variables->GetCopy();
    SelectResult = Variables->GetSelectResult();
    Variables->SetApplied(true);
    Applied = true;
}

void TDVOMRotateObjectActivePoint::MakeBand() {
    std::vector<std::unique_ptr<TDVecObject>> shapes;
    if (Preview) {
        shapes.emplace_back(Preview->Clone());
    } else if (GroupPreview) {
        // The members as the group draws them, each a shape of its own, so that shifting the
        // band moves points instead of re-placing the members at every draw.
        for (int i = 0; i < GroupPreview->GetMemberCount(); ++i)
            if (TDVecObject* member = GroupPreview->GetPlacedMemberCopy(i))
                shapes.emplace_back(member);
    }
    // Erasing draws the old shapes once more, so it has to come before SetShapes replaces them.
    Band.Erase(Editor);
    Band.SetShapes(std::move(shapes), Angle);
    BandCurrent = true;
}

void TDVOMRotateObjectActivePoint::MouseDown(uint8_t button, uint8_t, double, double) {
    if (button == kButtonRight) {
        Band.Erase(Editor);
        if (Manager)
            Manager->RestoreChosenTool();
        return;
    }
    // Needed after a finished rotation, because moves and releases are ignored unless the state is
    // in progress.
    if (button == kButtonLeft)
        SetState(kOperationInProgress);
}

void TDVOMRotateObjectActivePoint::MouseMove(uint8_t, uint8_t, double x, double y) {
    if (GetState() != kOperationInProgress)
        return;
    // Until the host's values have come in there is no angle to show, yet the pointer position is
    // still reported below.
    if (Applied) {
        if (!BandCurrent)
            MakeBand();
        Band.ShowAbout(Editor, TDMatPoint(x, y));
    }
    Variables->SetActivePoint(x, y);
    Variables->Changed();
}

void TDVOMRotateObjectActivePoint::RotateOne(const TDMatPoint& centre) {
    TDVecObject* object = Model->GetSelectedObject();
    if (!object)
        return;
    if (!Copy) {
        object->Rotate(centre.X, centre.Y, Angle);
        object->Update();
        return;
    }
    TDVecObject* copy = object->Clone();
    copy->Rotate(centre.X, centre.Y, Angle);
    copy->SetSelected(false);
    copy->Update();
    // The added copy is looked up at the last index: with 5 objects before, it is index 5.
    if (Model->AddObject(copy) && SelectResult)
        Model->SelectOnly(Model->GetObjectCount() - 1);
}

void TDVOMRotateObjectActivePoint::RotateSeveral(const TDMatPoint& centre) {
    if (!Copy) {
        Model->RotateSelectedAbout(Angle, centre.X, centre.Y);
        return;
    }
    // The indices are collected before the first copy is added, so the loop covers the originals
    // alone although the model grows.
    TDLongArray originals, copies;
    Model->GetSelectedIndices(originals);
    for (int i = 0; i < originals.GetCount(); ++i) {
        const TDVecObject* object = Model->GetObject(originals[i]);
        if (!object)
            continue;
        TDVecObject* copy = object->Clone();
        copy->SetSelected(false);
        copy->Rotate(centre.X, centre.Y, Angle);
        copy->Update();
        if (Model->AddObject(copy))
            copies.Add(Model->GetObjectCount() - 1);
    }
    // Only copies that AddObject accepted take over the selection; without SelectResult the
    // originals stay selected.
    if (SelectResult) {
        Model->DeselectIndices(originals);
        Model->SelectIndices(copies);
    }
}

void TDVOMRotateObjectActivePoint::MouseUp(uint8_t button, uint8_t, double x, double y) {
    if (button != kButtonLeft || GetState() != kOperationInProgress || !Model)
        return;
    // The views are redrawn below, band and all.
    Band.Forget();
    const TDMatPoint centre(x, y);
    // The previews only tell which case applies. Activate then clones afresh, so without Copy a
    // second release turns the result further: 30 degrees twice makes 60.
    if (Preview) {
        RotateOne(centre);
        Activate();
    } else if (GroupPreview) {
        RotateSeveral(centre);
        Activate();
    }
    DropPreviewAndRedraw(Editor);
    // This has to follow Activate, which puts the state back in progress.
    if (GetReturnAfterFinish())
        SetState(kOperationFinished);
}
