/*
 * Lets several shapes act as one by storing them relative to a common centre and keeping scale and
 * turn as separate numbers. Members come in through AddMember in drawing space; one TakeMembers
 * then measures them, sets the origin and half lengths and shifts them into group space. Draw,
 * GetOutline and HitTest go the other way through Placed, which caches copies carried back by
 * Place. A method that changes the origin, scales, angle or members must call Changed, or the
 * cache shows the old state. Scale alters only the numbers and the frame, while Rotate rebuilds
 * the members.
 */
#include "vector/model/vec_group.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/shapes/vec_ellipse.h"

#include <algorithm>
#include <cmath>

namespace {

// How deep the group readers are nested right now (reading runs on one thread).
int g_readDepth = 0;

// Counts one level for the lifetime of a reading constructor, so early returns and exceptions
// restore the count too. The outermost group sees 1; level 32 still reads and level 33 is too
// deep.
struct TDReadDepth {
    TDReadDepth() { ++g_readDepth; }
    ~TDReadDepth() { --g_readDepth; }
    TDReadDepth(const TDReadDepth&) = delete;
    TDReadDepth& operator=(const TDReadDepth&) = delete;
    bool TooDeep() const { return g_readDepth > TDVecGroup::kMaxNesting; }
};

} // namespace

TDVecGroup::TDVecGroup() : TDVecObject(kVecGroup), Members(new TDVecObjList) {}

TDVecGroup::TDVecGroup(const TDVecGroup& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other),
      RotationAngle(other.RotationAngle), ScaleX(other.ScaleX), ScaleY(other.ScaleY),
      Top(other.Top), Left(other.Left), Right(other.Right), Bottom(other.Bottom),
      OriginX(other.OriginX), OriginY(other.OriginY), LengthX(other.LengthX),
      LengthY(other.LengthY), Count(other.Count), ResolveLock(other.ResolveLock),
      Members(new TDVecObjList(*other.Members)) {}

TDVecGroup::TDVecGroup(TDBinaryReader& reader) : TDVecObject(reader), Members(nullptr) {
    const TDReadDepth depth;
    if (depth.TooDeep()) {
        // Members gets an empty list even here, because the other methods use it without a null
        // check.
        reader.SetFailed();
        Members = new TDVecObjList;
        return;
    }
    double* values[] = {&RotationAngle, &ScaleX, &ScaleY,  &Top,    &Left,
                        &Right,         &Bottom, &OriginX, &OriginY};
    for (double* v : values)
        *v = reader.ReadDouble();
    ResolveLock = reader.ReadBool();
    LengthX = reader.ReadDouble();
    LengthY = reader.ReadDouble();
    Count = reader.ReadInt();
    for (TDMatPoint* p : {&Quad.P1, &Quad.P2, &Quad.P3, &Quad.P4}) {
        p->X = reader.ReadDouble();
        p->Y = reader.ReadDouble();
    }
    // After a failure the list is not read, so damaged data does not lead further down into nested
    // groups.
    Members = reader.Failed() ? new TDVecObjList : new TDVecObjList(reader);
}

TDVecGroup::TDVecGroup(TDXmlReader& reader) : TDVecObject(reader), Members(nullptr) {
    const TDReadDepth depth;
    if (depth.TooDeep())
        throw TDDamagedGroupNesting();
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    RotationAngle = reader.ReadDouble("RotationAngle");
    // A zero scale would collapse every member: a missing one is 1.
    ScaleX = reader.HasElement("ScaleX") ? reader.ReadDouble("ScaleX") : 1.0;
    ScaleY = reader.HasElement("ScaleY") ? reader.ReadDouble("ScaleY") : 1.0;
    Top = reader.ReadDouble("Top");
    Left = reader.ReadDouble("Left");
    Right = reader.ReadDouble("Right");
    Bottom = reader.ReadDouble("Bottom");
    OriginX = reader.ReadDouble("OriginX");
    OriginY = reader.ReadDouble("OriginY");
    ResolveLock = reader.ReadBool("ResolveLock");
    LengthX = reader.ReadDouble("LengthX");
    LengthY = reader.ReadDouble("LengthY");
    Count = reader.ReadInt("Count", 0);
    Quad.ReadXml(reader);
    Members = reader.HasElement(TDVecObjList::kElementName)
                  ? new TDVecObjList(reader)
                  : TDVecObjList::ReadChildrenOfCurrentElement(reader);
    reader.LeaveElement();
}

TDVecGroup::~TDVecGroup() {
    delete Members;
}

void TDVecGroup::AddMember(TDVecObject* object) {
    if (!object)
        return;
    Changed();
    // A lock would make the member ignore later steps: a nested group with LockResize skips Scale
    // and one with LockSize skips Rotate, so Place would leave it out of line.
    object->SetLockResize(false);
    object->SetLockSize(false);
    object->SetResizeProportional(false);
    Members->Add(object);
}

// Works from the corners as they are now, so members must be in drawing space. Empty slots are
// skipped; without any member the four values stay as they were.
void TDVecGroup::ComputeExtents() {
    const int n = Members->GetCount();
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const TDVecObject* member = Members->Get(i);
        if (!member)
            continue;
        TDMatQuad q = member->GetBoundingCorners();
        // An unturned ellipse reaches its frame only at the edge midpoints.
        if (member->GetType() == kVecEllipse)
            if (const auto* ellipse = dynamic_cast<const TDVecEllipse*>(member))
                if (ellipse->GetAngle() == 0.0)
                    q = q.GetEdgeMidpoints();
        for (const TDMatPoint* p : {&q.P1, &q.P2, &q.P3, &q.P4}) {
            // The first corner seeds all four limits; starting from old values or zero could
            // stretch the extent to points no member touches.
            if (first) {
                Top = Right = p->X;
                Left = Bottom = p->Y;
                first = false;
            }
            Top = std::min(Top, p->X);
            Right = std::max(Right, p->X);
            Left = std::min(Left, p->Y);
            Bottom = std::max(Bottom, p->Y);
        }
    }
}

// Members spanning x 10 to 30 and y 5 to 9 give origin (20, 7) and half lengths 10 and 2, and the
// point (10, 5) is stored as (-10, -2). A second call without placing the members first would
// measure group space and lose the origin. Angle and scales stay, so a caller that has baked them
// in resets them.
void TDVecGroup::TakeMembers() {
    Changed();
    ComputeExtents();
    OriginX = (Top + Right) / 2.0;
    OriginY = (Left + Bottom) / 2.0;
    LengthX = (Right - Top) / 2.0;
    LengthY = (Bottom - Left) / 2.0;
    Count = Members->GetCount();
    for (int i = 0; i < Count; ++i)
        if (TDVecObject* member = Members->Get(i))
            member->TranslateToOrigin(OriginX, OriginY);
}

// The order matters: scaling runs along the unturned axes and the turn comes last. With origin
// (20, 7), ScaleX 2, ScaleY 1 and 90 degrees, the stored point (3, 0) goes to (23, 7), (26, 7) and
// then (20, 13); turning before scaling would end at (20, 10).
void TDVecGroup::Place(TDVecObject& member) const {
    member.TranslateFromOrigin(OriginX, OriginY);
    member.Scale(OriginX, OriginY, ScaleX, ScaleY);
    member.Rotate(OriginX, OriginY, RotationAngle);
}

// Leaves the member in drawing space inside the group, so a second call would place it twice.
// UngroupSelected uses it on groups it is about to delete.
TDVecObject* TDVecGroup::PlaceMember(int index) {
    TDVecObject* member = Members->Get(index);
    if (!member)
        return nullptr;
    Changed();
    Place(*member);
    member->Update();
    return member;
}

TDVecObject* TDVecGroup::GetPlacedMemberCopy(int index) const {
    const TDVecObject* member = Members->Get(index);
    if (!member)
        return nullptr;
    TDVecObject* copy = member->Clone();
    Place(*copy);
    return copy;
}

// Built in a local list and stored only when complete. The reference holds until the next Changed,
// so callers must not keep it over an edit.
const TDVecObjList& TDVecGroup::Placed() const {
    if (!placed_) {
        auto placed = std::make_unique<TDVecObjList>();
        const int n = Members->GetCount();
        for (int i = 0; i < n; ++i)
            placed->Add(GetPlacedMemberCopy(i));
        placed_ = std::move(placed);
    }
    return *placed_;
}

TDMatQuad TDVecGroup::GetExtent() const {
    TDMatQuad q;
    q.SetRect(TDMatPoint(Top, Left), TDMatPoint(Right, Bottom));
    return q;
}

int TDVecGroup::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    for (double v : {RotationAngle, ScaleX, ScaleY, Top, Left, Right, Bottom, OriginX, OriginY})
        writer.WriteDouble(v);
    writer.WriteBool(ResolveLock);
    writer.WriteDouble(LengthX);
    writer.WriteDouble(LengthY);
    writer.WriteInt(Count);
    for (const TDMatPoint* p : {&Quad.P1, &Quad.P2, &Quad.P3, &Quad.P4}) {
        writer.WriteDouble(p->X);
        writer.WriteDouble(p->Y);
    }
    Members->WriteBinary(writer);
    return 0;
}

void TDVecGroup::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    writer.WriteDouble("RotationAngle", RotationAngle);
    writer.WriteDouble("ScaleX", ScaleX);
    writer.WriteDouble("ScaleY", ScaleY);
    writer.WriteDouble("Top", Top);
    writer.WriteDouble("Left", Left);
    writer.WriteDouble("Right", Right);
    writer.WriteDouble("Bottom", Bottom);
    writer.WriteDouble("OriginX", OriginX);
    writer.WriteDouble("OriginY", OriginY);
    writer.WriteBool("ResolveLock", ResolveLock);
    writer.WriteDouble("LengthX", LengthX);
    writer.WriteDouble("LengthY", LengthY);
    writer.WriteInt("Count", Count);
    Quad.WriteXml(writer);
    Members->WriteXml(writer);
    writer.EndElement();
}

void TDVecGroup::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    const TDVecObjList& placed = Placed();
    const int n = placed.GetCount();
    for (int i = 0; i < n; ++i)
        if (const TDVecObject* member = placed.Get(i))
            member->Draw(engine, xorMode);
}

void TDVecGroup::DrawNodes(TDGraphicEngine* engine) const {
    DrawFrameNodesAndCenter(engine);
}

// No early exit: each member has to add its outline to the list, even after one has answered true.
bool TDVecGroup::GetOutline(TDMatVarPointArrayList*& list) const {
    const TDVecObjList& placed = Placed();
    bool any = false;
    const int n = placed.GetCount();
    for (int i = 0; i < n; ++i)
        if (const TDVecObject* member = placed.Get(i))
            any |= member->GetOutline(list);
    return any;
}

bool TDVecGroup::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    const TDVecObjList& placed = Placed();
    const int n = placed.GetCount();
    for (int i = 0; i < n; ++i)
        if (const TDVecObject* member = placed.Get(i))
            if (member->HitTest(engine, x, y, tolerance))
                return true;
    return false;
}

int TDVecGroup::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return HitFrameHandle(engine, x, y, tolerance);
}

// LockSize stops Move and Rotate, LockResize stops MoveNode and Scale. The translations check
// neither, since placing a nested group depends on them.
void TDVecGroup::Move(double dx, double dy) {
    if (LockSize)
        return;
    TranslateFromOrigin(dx, dy);
}

void TDVecGroup::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    // Handles are dragged only on an upright frame. Rotate resets the angle to 0, so a turned
    // frame comes from read data.
    if (LockResize || !IsNearlyEqual(RotationAngle, 0.0, 4))
        return;
    DragFrameHandle(index, dx, dy, RotationAngle);
}

void TDVecGroup::ReplaceMembers(TDVecObjList* members) {
    delete Members;
    Members = members;
    Changed();
}

void TDVecGroup::Rotate(double cx, double cy, double degrees) {
    if (LockSize)
        return;
    // The copies are taken while the old angle and scales still apply; resetting those first would
    // lose them.
    auto turned = std::make_unique<TDVecObjList>();
    const int n = Members->GetCount();
    for (int i = 0; i < n; ++i) {
        TDVecObject* copy = GetPlacedMemberCopy(i);
        if (!copy)
            continue;
        copy->Rotate(cx, cy, degrees);
        copy->SetSelected(false);
        turned->Add(copy);
    }
    // Starts from an empty list so that AddMember brings in only the turned copies. TakeMembers
    // then gives the group an upright frame around them.
    ReplaceMembers(new TDVecObjList);
    for (int i = 0; i < turned->GetCount(); ++i)
        AddMember(turned->Detach(i));
    RotationAngle = 0.0;
    ScaleX = ScaleY = 1.0;
    TakeMembers();
}

void TDVecGroup::TranslateToOrigin(double x, double y) {
    Changed();
    OriginX -= x;
    OriginY -= y;
}

void TDVecGroup::TranslateFromOrigin(double x, double y) {
    Changed();
    OriginX += x;
    OriginY += y;
}

void TDVecGroup::Scale(double cx, double cy, double sx, double sy) {
    if (IsNearlyEqual(sx, 0.0, 4) || IsNearlyEqual(sy, 0.0, 4) || LockResize)
        return;
    Quad = GetBoundingCorners();
    if (sx == 1.0 && sy == 1.0)
        return;
    Changed();
    // The frame follows the members scaled in drawing space; the members themselves stay.
    auto kept = std::make_unique<TDVecObjList>(*Members);
    const int n = Members->GetCount();
    // The members are scaled only to be measured and are then replaced by the kept clones. With
    // origin x 20, half length 10, scales 1 and a factor of 2 about x = 10, the span 10 to 30
    // becomes 10 to 50: origin x 30, half length 20, ScaleX 2. Place then carries the stored -10
    // to 30 - 20 = 10, the new edge.
    for (int i = 0; i < n; ++i)
        if (TDVecObject* member = Members->Get(i)) {
            member->TranslateFromOrigin(OriginX, OriginY);
            member->Scale(OriginX, OriginY, ScaleX, ScaleY);
            member->Scale(cx, cy, sx, sy);
        }
    TakeMembers();
    ReplaceMembers(kept.release());
    // Multiplied only now, because the loop above still needs the old scales.
    ScaleX *= sx;
    ScaleY *= sy;
}

// The half lengths already include the scales, so only turn and origin are applied. With half
// lengths 10 and 2, origin (20, 7) and 90 degrees, the first corner is (22, -3).
TDMatQuad TDVecGroup::GetBoundingCorners() const {
    const double a = RotationAngle * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    auto corner = [&](double x, double y) {
        return TDMatPoint(x * c - y * s + OriginX, x * s + y * c + OriginY);
    };
    return TDMatQuad{corner(-LengthX, -LengthY), corner(LengthX, -LengthY),
                     corner(LengthX, LengthY), corner(-LengthX, LengthY)};
}

TDMatPoint TDVecGroup::GetCenter() const {
    return TDMatPoint(OriginX, OriginY);
}

void TDVecGroup::Update() {
    NotifyChanged();
}

void TDVecGroup::SetColor(int32_t color) {
    Changed();
    const int n = Members->GetCount();
    for (int i = 0; i < n; ++i)
        if (TDVecObject* member = Members->Get(i))
            member->SetColor(color);
}

// An empty first slot answers -1, while empty later ones are passed over. A nested group of mixed
// colours answers -1 itself, which makes the whole group -1.
int32_t TDVecGroup::GetColor() const {
    const int n = Members->GetCount();
    if (n <= 0 || !Members->Get(0))
        return -1;
    const int32_t first = Members->Get(0)->GetColor();
    for (int i = 1; i < n; ++i)
        if (const TDVecObject* member = Members->Get(i); member && member->GetColor() != first)
            return -1;
    return first;
}
