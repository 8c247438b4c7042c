// The vector editor's selection: what it holds, as the window's menus and the main window's
// commands ask it, its text alignments and the placement of a single selected object.

#include "editors/vector/vector_editor.h"

#include "vector/geometry/name_tables.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"

#include <cmath>
#include <vector>

int TDPtlVectorEditor::GetSelectedCount() const {
    const TDVecModel* model = GetModel();
    return model ? model->GetSelectedCount() : 0;
}

int TDPtlVectorEditor::GetSelectedCountOfType(uint8_t type) const {
    const TDVecModel* model = GetModel();
    return model ? model->GetSelectedCountOfType(type) : 0;
}

int TDPtlVectorEditor::GetCountOfType(uint8_t type) const {
    const TDVecModel* model = GetModel();
    return model ? model->GetCountOfType(type) : 0;
}

bool TDPtlVectorEditor::IsSelectedObjectOfType(uint32_t classTag) const {
    const TDVecModel* model = GetModel();
    const TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    return object && object->GetClassTag() == classTag;
}

bool TDPtlVectorEditor::HasSelectedGroup() const {
    return GetSelectedCountOfType(kVecGroup) > 0;
}

int TDPtlVectorEditor::GetLockResizeCount() const {
    const TDVecModel* model = GetModel();
    return model ? model->GetSelectedLockResizeCount() : 0;
}

int TDPtlVectorEditor::GetLockSizeCount() const {
    const TDVecModel* model = GetModel();
    return model ? model->GetSelectedLockSizeCount() : 0;
}

int32_t TDPtlVectorEditor::GetSelectionColor() const {
    const TDVecModel* model = GetModel();
    return model ? model->GetSelectedColor() : -1;
}

RECT TDPtlVectorEditor::GetSelectedObjectRect() const {
    const TDVecModel* model = GetModel();
    const TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    if (!object)
        return RECT{0, 0, 0, 0};
    const TDMatQuad quad = object->GetBoundingCorners();
    return RECT{int32_t(std::lround(quad.P1.X)), int32_t(std::lround(quad.P1.Y)),
                int32_t(std::lround(quad.P3.X)), int32_t(std::lround(quad.P3.Y))};
}

int32_t TDPtlVectorEditor::GetDefaultColor() const {
    const TDVecModel* model = GetModel();
    return model ? model->GetDefaultColor() : 0;
}

bool TDPtlVectorEditor::SetDefaultColor(int32_t color) {
    // The drawing's file keeps it: a change of the drawing as any other.
    return Edit([this, color](TDVecDocument&) {
        TDVecModel* model = EditedModel();
        if (!model || model->GetDefaultColor() == color)
            return false;
        model->SetDefaultColor(color);
        return true;
    });
}

template <typename Value> uint8_t TDPtlVectorEditor::SharedTextValue(Value value) const {
    const TDVecModel* model = GetModel();
    if (!model)
        return 255;
    bool first = true;
    int shared = 255;
    for (int i = 0; i < model->GetObjectCount(); ++i) {
        const TDVecObject* object = model->GetObject(i);
        if (!object || !object->IsSelected())
            continue;
        const auto* text = dynamic_cast<const TDVecText*>(object);
        if (first && !text)
            return 255;
        first = false;
        if (!text)
            continue;
        const int mine = value(*text);
        if (shared == 255)
            shared = mine;
        else if (shared != mine)
            return 255;
    }
    return uint8_t(shared);
}

uint8_t TDPtlVectorEditor::GetSelectedTextHorizontalAlign() const {
    return SharedTextValue([](const TDVecText& text) { return int(text.GetJustification()); });
}

uint8_t TDPtlVectorEditor::GetSelectedTextVerticalAlign() const {
    return SharedTextValue([](const TDVecText& text) { return int(text.GetVerticalAlignment()); });
}

bool TDPtlVectorEditor::AlignSelectionHorizontal(int8_t justification) {
    return AlignTexts([justification](TDVecText& text) {
        // A new justification lays the text out unrotated; its angle is given back about its
        // centre.
        const double angle = text.GetAngle();
        text.SetJustification(justification);
        text.Update();
        const TDMatPoint centre = text.GetCenter();
        text.Rotate(centre.X, centre.Y, angle);
        text.Update();
    });
}

bool TDPtlVectorEditor::AlignSelectionVertical(int8_t alignment) {
    return AlignTexts([alignment](TDVecText& text) {
        text.SetVerticalAlignment(alignment);
        text.Update();
    });
}

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) < 0.0001;
}

// The object's bounding quad with its corners in rectangle order.
TDMatQuad NormalBox(const TDVecObject& object) {
    TDMatQuad box = object.GetBoundingCorners();
    box.NormalizeRect();
    return box;
}

// Gives an object that lies on one vertical or horizontal line the width and height asked
// for: it is turned about its first corner towards the other axis and stretched evenly, so its
// other end reaches the opposite corner. False when the object has extent on both axes or on
// neither.
bool SpanFlatObject(TDVecObject& object, double width, double height) {
    const TDMatQuad box = NormalBox(object);
    const double oldWidth = box.P2.X - box.P1.X;
    const double oldHeight = box.P4.Y - box.P1.Y;
    const double length = std::hypot(width, height);
    if (width <= 0 || height <= 0)
        return false;
    if (NearlyEqual(oldWidth, 0) && oldHeight > 0) {
        object.Rotate(box.P1.X, box.P1.Y, -std::atan2(width, height) * kRadiansToDegrees);
        object.Scale(box.P1.X, box.P1.Y, length / oldHeight, length / oldHeight);
    } else if (NearlyEqual(oldHeight, 0) && oldWidth > 0) {
        object.Rotate(box.P1.X, box.P1.Y, std::atan2(height, width) * kRadiansToDegrees);
        object.Scale(box.P1.X, box.P1.Y, length / oldWidth, length / oldWidth);
    } else {
        return false;
    }
    object.Update();
    return true;
}

// The factor from the old to the new extent; the new extent itself for an old one of 0.
double ScaleFactor(double old, double wanted) {
    if (NearlyEqual(old, wanted))
        return 1.0;
    return old == 0 ? wanted : wanted / old;
}

} // namespace

bool TDPtlVectorEditor::GetSelectedPlacement(Placement& placement, bool& canRoundCorners) const {
    const TDVecModel* model = GetModel();
    const TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    if (!object)
        return false;
    const TDMatQuad box = NormalBox(*object);
    placement = Placement{int32_t(std::lround(box.P1.X)),
                          int32_t(std::lround(box.P1.Y)),
                          int32_t(std::lround(box.P2.X - box.P1.X)),
                          int32_t(std::lround(box.P4.Y - box.P1.Y)),
                          false,
                          0};
    canRoundCorners = false;
    if (const auto* framed = dynamic_cast<const TDVecFrameText*>(object)) {
        canRoundCorners = true;
        placement.CornerRadius = int32_t(std::lround(framed->GetCornerRadius()));
        placement.RoundCorners = framed->GetRoundCorners();
    } else if (const auto* area = dynamic_cast<const TDVecPolygonArea*>(object)) {
        canRoundCorners = true;
        placement.CornerRadius = int32_t(std::lround(area->GetCornerRadius()));
        placement.RoundCorners = area->GetRoundCorners();
    }
    return true;
}

bool TDPtlVectorEditor::PlaceSelectedObject(const Placement& placement) {
    Placement old{};
    bool canRoundCorners = false;
    if (!GetSelectedPlacement(old, canRoundCorners))
        return false;
    Placement wanted = placement;
    if (!canRoundCorners) {
        wanted.RoundCorners = old.RoundCorners;
        wanted.CornerRadius = old.CornerRadius;
    }
    if (wanted == old)
        return false; // the object lies as asked: no step, the flag as it was
    return Edit([&](TDVecDocument& drawing) {
        TDVecObject* object = drawing.GetModel()->GetSelectedObject();
        if (auto* framed = dynamic_cast<TDVecFrameText*>(object)) {
            framed->SetCornerRadius(wanted.CornerRadius);
            framed->SetRoundCorners(wanted.RoundCorners);
        } else if (auto* area = dynamic_cast<TDVecPolygonArea*>(object)) {
            area->SetCornerRadius(wanted.CornerRadius);
            area->SetRoundCorners(wanted.RoundCorners);
        }
        const double dx = double(wanted.X) - old.X;
        const double dy = double(wanted.Y) - old.Y;
        if (!NearlyEqual(dx, 0) || !NearlyEqual(dy, 0)) {
            object->Move(dx, dy);
            object->Update();
        }
        const bool flat = (old.Width == 0) != (old.Height == 0);
        if (!flat || !SpanFlatObject(*object, wanted.Width, wanted.Height)) {
            const double sx = ScaleFactor(old.Width, wanted.Width);
            const double sy = ScaleFactor(old.Height, wanted.Height);
            if (!NearlyEqual(sx, 1.0) || !NearlyEqual(sy, 1.0)) {
                const TDMatPoint corner = object->GetBoundingCorners().P1;
                object->Scale(corner.X, corner.Y, sx, sy);
                object->Update();
            }
        }
        object->NotifyChanged();
        return true;
    });
}

void TDPtlVectorEditor::EditKeepSelection() {
    const TDVecModel* model = GetModel();
    KeptSelection.clear(); // left empty when the memory does not suffice: then no match
    KeptSelection.resize(size_t(model ? model->GetObjectCount() : 0), 0);
    if (!model)
        return;
    // Read through the list itself: every action of a large drawing walks it.
    const TDVecObjList& objects = model->GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i)
        if (const TDVecObject* object = objects.Get(i))
            KeptSelection[size_t(i)] = object->IsSelected();
}

bool TDPtlVectorEditor::EditDiffersInSelectionAlone(
    const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot, bool bytesDiffer) {
    TDVecModel* model = EditedModel();
    if (!model || model->GetObjectCount() != int(KeptSelection.size()))
        return false;
    // Bytes found different with the selection as it was differ elsewhere: no second comparison
    // of the whole drawing (a drag's move, say). Nothing here allocates: the action is ending.
    const TDVecObjList& objects = model->GetObjectList();
    bool selectionChanged = false;
    for (int i = 0; i < objects.GetCount() && !selectionChanged; ++i) {
        const TDVecObject* object = objects.Get(i);
        selectionChanged = (object && object->IsSelected()) != KeptSelection[size_t(i)];
    }
    if (bytesDiffer && !selectionChanged)
        return false;
    // The kept flags and the present ones trade places for the comparison, then back: the drawing
    // is left as it was, and nobody is told.
    const auto trade = [this, model] {
        for (int i = 0; i < model->GetObjectCount(); ++i)
            if (TDVecObject* object = model->GetObject(i)) {
                const bool present = object->IsSelected();
                object->SetSelected(KeptSelection[size_t(i)]);
                KeptSelection[size_t(i)] = present;
            }
    };
    trade();
    const bool same = TDPtlUndoRedoBuffer::Matches(Document.get(), snapshot);
    trade();
    return same;
}
