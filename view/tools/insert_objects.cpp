/*
 * Places a set of pasted objects into the model. The companion, TDVOMInsertObjectsExtVar, owns the
 * objects; ApplyExternalVariables turns them into a rubber band and starts the placing, and a left
 * release moves them by the drag offset and adds clones to the model as the new selection. The
 * host must fill the companion before it applies it, because an empty list ends the tool.
 */
#include "view/tools/insert_objects.h"

#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/model/vec_obj_list.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <memory>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kInsertObjectsRegistration;
const TDViewOperationRegistration
    kInsertObjectsRegistration(kToolInsertObjects, &MakeViewOperation<TDVOMInsertObjects>);

TDVOMInsertObjectsExtVar::TDVOMInsertObjectsExtVar(TDViewOperation* owner)
    : TDVOPExternalVariables(owner), Objects(std::make_unique<TDVecObjList>()) {}

// A deep copy of the list, so that a cloned tool can move its objects without shifting those of
// the first. Objects is set by both constructors, which is why it can be dereferenced here.
TDVOMInsertObjectsExtVar::TDVOMInsertObjectsExtVar(const TDVOMInsertObjectsExtVar& other)
    : TDVOPExternalVariables(other), Objects(std::make_unique<TDVecObjList>(*other.Objects)) {}

TDVOMInsertObjectsExtVar::~TDVOMInsertObjectsExtVar() = default;

bool TDVOMInsertObjectsExtVar::AddObject(TDVecObject* object) {
    return object && Objects->Add(object);
}

TDVecGroup* TDVOMInsertObjectsExtVar::CreatePreviewGroup() const {
    // A single object needs no group: ApplyExternalVariables hands a clone of it to the band
    // directly.
    if (Objects->GetCount() < 2)
        return nullptr;
    // Every object that the release inserts is shown, selected in the copied drawing or not.
    auto* group = new TDVecGroup;
    for (int i = 0; i < Objects->GetCount(); ++i)
        if (const TDVecObject* object = Objects->Get(i)) {
            // The group gets clones, so the companion's own objects stay in its list for the
            // release.
            TDVecObject* copy = object->Clone();
            copy->SetSelected(false);
            group->AddMember(copy);
        }
    group->TakeMembers();
    group->SetSelected(false);
    return group;
}

void TDVOMInsertObjectsExtVar::MoveAll(double dx, double dy) {
    for (int i = 0; i < Objects->GetCount(); ++i)
        if (TDVecObject* object = Objects->Get(i)) {
            object->Move(dx, dy);
            object->Update();
        }
}

TDVOMInsertObjects::TDVOMInsertObjects(TDVecModel* model, TDViewOperationEditor* editor,
                                       TDViewOperationManager* manager)
    : TDVOMPlacingTool(model, editor, manager),
      Variables(AdoptVariables(std::make_unique<TDVOMInsertObjectsExtVar>(this))) {}

// The pointer is looked up in this tool's own base part; copying other.Variables would point at
// the other tool's companion.
TDVOMInsertObjects::TDVOMInsertObjects(const TDVOMInsertObjects& other)
    : TDVOMPlacingTool(other), Variables(VariablesAs<TDVOMInsertObjectsExtVar>()) {}

TDVOMInsertObjects::~TDVOMInsertObjects() = default;

void TDVOMInsertObjects::Activate() {
    SetState(kOperationReady);
}

void TDVOMInsertObjects::ApplyExternalVariables() {
    if (!Model || !Editor)
        return;
    const TDVecObjList& objects = Variables->GetObjects();
    // Clearing Active here also makes sure that an apply with an empty list leaves no placing
    // behind.
    if (Active) { // applied again: the band of the earlier objects goes
        Band.Drop(*Editor);
        Editor->InvalidateViews();
        Active = false;
    }
    if (objects.GetCount() == 0) {
        EndPlacing();
        return;
    }
    if (objects.GetCount() == 1)
        Band.SetObject(objects.Get(0) ? objects.Get(0)->Clone() : nullptr);
    else
        Band.SetGroup(Variables->CreatePreviewGroup());
    StartPlacing();
}

void TDVOMInsertObjects::MouseUp(uint8_t button, uint8_t modifier, double x, double y) {
    if (button != 1 || !Active)
        return;
    // The band's travel is the release point less DragStart: from (50, 50) to (80, 40) each object
    // moves by (30, -10). With Shift the step is skipped and the objects keep their coordinates.
    if (modifier != 1)
        Variables->MoveAll(x - DragStart.X, y - DragStart.Y);
    // The placed copies become the selection.
    Model->DeselectAll();
    // The old selection was dropped first, so that these copies alone end up selected. The model
    // receives clones, while the companion keeps its list.
    const TDVecObjList& objects = Variables->GetObjects();
    for (int i = 0; i < objects.GetCount(); ++i)
        if (const TDVecObject* object = objects.Get(i)) {
            TDVecObject* copy = object->Clone();
            copy->SetSelected(true);
            Model->AddObject(copy);
        }
    EndPlacing();
}
