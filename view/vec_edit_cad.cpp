/*
 * Passes a view's mouse and key events on to the operation manager and draws objects and a drag
 * preview for the tools. Each handler stores its view before calling the manager, so a tool asking
 * for the last view or engine meanwhile gets the one the event came from. Drawing for the tools
 * goes to every view, while Paint serves just the view it is given. Without a manager, an event
 * does no more than update the last view.
 */
#include "view/vec_edit_cad.h"

#include "platform/input/input_codes.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_manager.h"
#include "view/vector_view.h"

TRMVecEditCad::TRMVecEditCad() = default;

TRMVecEditCad::~TRMVecEditCad() = default;

bool TRMVecEditCad::AddKeyBinding(uint16_t key, uint8_t command) {
    keys_.push_back(KeyBinding{key, command});
    return true;
}

uint8_t TRMVecEditCad::FindKeyCommand(uint16_t key) const {
    for (const KeyBinding& binding : keys_)
        if (binding.key == key)
            return binding.command;
    return 0;
}

void TRMVecEditCad::AddDefaultKeyBindings() {
    using namespace platform;
    // The command number is the place in this list: VK_DELETE gets 1, VK_SPACE gets 3 and VK_RIGHT
    // gets 9. Counting starts at 1 because FindKeyCommand answers 0 for an unbound key, and a key
    // inserted in the middle would renumber those after it.
    const int keys[] = {VK_DELETE, VK_ESCAPE, VK_SPACE, VK_ADD,  VK_SUBTRACT,
                        VK_DOWN,   VK_UP,     VK_LEFT,  VK_RIGHT};
    uint8_t command = 1;
    for (int key : keys)
        AddKeyBinding(uint16_t(key), command++);
}

bool TRMVecEditCad::SetManagerLink(TDViewOperationManager* manager) {
    manager_ = manager;
    return manager != nullptr;
}

TDGraphicEngineScreen* TRMVecEditCad::GetLastEngine() const {
    return lastView_ ? &lastView_->Engine() : nullptr;
}

void TRMVecEditCad::DrawMarks(const TDVecObject& object, TDGraphicEngineScreen& engine) const {
    if (!object.IsSelected())
        return;
    if (showNodes_)
        object.DrawNodes(&engine);
    if (showFrameHandles_)
        object.DrawFrameHandles(&engine);
}

void TRMVecEditCad::DrawObject(TDVecObject* object, bool xorMode) {
    if (!object)
        return;
    // With the flag cleared, DrawMarks returns at once and the xor pass touches the shape alone.
    // The flag is not set back afterwards.
    if (xorMode)
        object->SetSelected(false);
    for (int i = 0; i < viewCount_; ++i) {
        TDGraphicEngineScreen& engine = views_[size_t(i)]->Engine();
        object->Draw(&engine, xorMode);
        DrawMarks(*object, engine);
    }
}

// In xor mode, drawing the old preview a second time at the same place takes it off the screen
// before the new copy is drawn. The old one is freed before object is cloned, so object must not
// be the pointer GetPreview answers.
void TRMVecEditCad::ShowPreview(const TDVecObject* object, bool xorMode) {
    if (!object)
        return;
    if (preview_ && preview_->GetType() != object->GetType()) {
        // A polygon closed into a line stays on the page; any other change erases the old one.
        const bool keep = preview_->GetType() == kVecPolygon && object->GetType() == kVecLine;
        DrawObject(preview_.get(), !keep);
        preview_.reset();
    }
    if (preview_) {
        DrawObject(preview_.get(), xorMode);
        preview_.reset();
    }
    preview_.reset(object->Clone());
    // Keeps nodes and frame handles off the preview when xorMode is false, whatever flag the clone
    // came with.
    preview_->SetSelected(false);
    DrawObject(preview_.get(), xorMode);
}

void TRMVecEditCad::DropPreview() {
    preview_.reset();
}

int TRMVecEditCad::HitTest(TDGraphicEngineScreen* engine, int x, int y, bool handles) const {
    if (!model_ || !engine)
        return -1;
    const int32_t tolerance = engine->GetHitTolerance();
    // The objects' own test through the model's box index; a selected object above that one
    // wins by its nodes or handles.
    const int hit = model_->HitObject(engine, x, y, tolerance);
    // With five objects and a hit of 2, this looks at 4 and then 3; with no hit (-1) it goes down
    // to 0. The marks are tested even while showNodes_ or showFrameHandles_ keeps them from being
    // drawn.
    for (int i = model_->GetObjectCount() - 1; i > hit; --i) {
        const TDVecObject* object = model_->GetObject(i);
        if (!object || !object->IsSelected())
            continue;
        const int mark = handles ? object->HitFrameHandle(engine, x, y, tolerance)
                                 : object->HitNode(engine, x, y, tolerance);
        if (mark >= 0)
            return i;
    }
    return hit;
}

int TRMVecEditCad::HitTestObjects(TDGraphicEngineScreen* engine, int x, int y) const {
    return HitTest(engine, x, y, false);
}

int TRMVecEditCad::HitTestObjectsOrHandles(TDGraphicEngineScreen* engine, int x, int y) const {
    return HitTest(engine, x, y, true);
}

void TRMVecEditCad::MouseDown(TDVecView* view, Qt::MouseButton button, int state, double x,
                              double y) {
    lastView_ = view;
    if (manager_)
        manager_->MouseDown(uint8_t(platform::ToolButtonCode(button)),
                            uint8_t(platform::ToolModifierCodeOfState(state)), x, y);
}

void TRMVecEditCad::MouseUp(TDVecView* view, Qt::MouseButton button, int state, double x,
                            double y) {
    lastView_ = view;
    if (manager_)
        manager_->MouseUp(uint8_t(platform::ToolButtonCode(button)),
                          uint8_t(platform::ToolModifierCodeOfState(state)), x, y);
}

void TRMVecEditCad::MouseMove(TDVecView* view, int state, double x, double y) {
    lastView_ = view;
    if (manager_)
        manager_->MouseMove(uint8_t(platform::ToolHeldButtonCodeOfState(state)),
                            uint8_t(platform::ToolModifierCodeOfState(state)), x, y);
}

void TRMVecEditCad::KeyDown(TDVecView* view, uint16_t& key, int state) {
    lastView_ = view;
    // An unbound key is still forwarded, as command 0.
    if (manager_)
        manager_->KeyDown(FindKeyCommand(key), uint8_t(platform::ToolModifierCodeOfState(state)));
}

// A released key is looked up by nothing and reaches no tool.
void TRMVecEditCad::KeyUp(TDVecView* view, uint16_t&, int) {
    lastView_ = view;
}

void TRMVecEditCad::Paint(TDVecView* view) {
    if (!model_ || !view)
        return;
    TDGraphicEngineScreen& engine = view->Engine();
    // Ascending order puts higher indices on top, matching HitTest, which searches the marks from
    // the highest index down.
    for (int i = 0; i < model_->GetObjectCount(); ++i) {
        const TDVecObject* object = model_->GetObject(i);
        if (!object || !engine.IsQuadVisible(object->GetBoundingCorners()))
            continue;
        object->Draw(&engine, false);
        DrawMarks(*object, engine);
    }
}
