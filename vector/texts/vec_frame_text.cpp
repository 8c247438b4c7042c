/*
 * Implements a text that sits in a rectangular frame and is aligned to it. Layout builds the text
 * through the base class and then, while Fitted is false, has Fit compute the origin from the
 * frame and the measured text; once Fitted is set, the origin is left to the edits. Changing an
 * alignment just clears that flag, so the new place appears at the next Layout. Update normalises
 * the frame, lays out and notifies the owner.
 */
#include "vector/texts/vec_frame_text.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/text_inspect.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/shapes/vec_polygon_area.h"

#include <algorithm>
#include <cmath>

namespace {

double Distance(const TDMatPoint& a, const TDMatPoint& b) {
    // The leading :: is needed: this overload hides the global function of the same name, so an
    // unqualified call would not find it.
    return ::Distance(a.X, a.Y, b.X, b.Y);
}

} // namespace

TDVecFrameText::TDVecFrameText() : TDVecText(uint8_t(kVecFrameText)) {}

TDVecFrameText::TDVecFrameText(const TDVecFrameText& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecText(other), Quad(other.Quad),
      Fitted(other.Fitted), ScaleDependency(other.ScaleDependency),
      CornerRadius(other.CornerRadius), RoundCorners(other.RoundCorners) {}

// While the base constructor runs, Quad does not exist yet and virtual calls stop at TDVecText.
// AttachFont therefore waits until the frame fields are read.
TDVecFrameText::TDVecFrameText(TDBinaryReader& reader) : TDVecText(reader, DeferLayout{}) {
    for (TDMatPoint* corner : {&Quad.P1, &Quad.P2, &Quad.P3, &Quad.P4}) {
        corner->X = reader.ReadDouble();
        corner->Y = reader.ReadDouble();
    }
    ScaleDependency = reader.ReadBool();
    if (reader.GetVersion() >= kVersionWithRoundCorners) {
        CornerRadius = reader.ReadDouble();
        RoundCorners = reader.ReadBool();
    }
    AttachFont();
}

TDVecFrameText::TDVecFrameText(TDXmlReader& reader) : TDVecText(reader, DeferLayout{}) {
    reader.EnterElement(kElementName);
    Quad.ReadXml(reader);
    ScaleDependency = reader.ReadBool("ScaleDependency");
    RoundCorners = reader.ReadBool("RoundCorners");
    CornerRadius = reader.ReadDouble("CornerRadius");
    ReadXmlTextKeys(reader);
    reader.LeaveElement();
    AttachFont();
}

int TDVecFrameText::WriteBinary(TDBinaryWriter& writer) const {
    TDVecText::WriteBinary(writer);
    // Corners go out as P1 to P4, X before Y, which the binary constructor relies on.
    for (const TDMatPoint* corner : {&Quad.P1, &Quad.P2, &Quad.P3, &Quad.P4}) {
        writer.WriteDouble(corner->X);
        writer.WriteDouble(corner->Y);
    }
    writer.WriteBool(ScaleDependency);
    writer.WriteDouble(CornerRadius);
    writer.WriteBool(RoundCorners);
    return 0;
}

void TDVecFrameText::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlTextKeys(writer);
    Quad.WriteXml(writer);
    writer.WriteBool("ScaleDependency", ScaleDependency);
    writer.WriteBool("RoundCorners", RoundCorners);
    if (RoundCorners)
        writer.WriteDouble("CornerRadius", CornerRadius);
    writer.EndElement();
}

void TDVecFrameText::SetFrame(const TDMatQuad& quad) {
    Quad = quad;
    Update();
}

void TDVecFrameText::SetJustification(int8_t value) {
    if (value == Justification)
        return;
    Justification = value;
    ClearOrientation();
}

void TDVecFrameText::SetVerticalAlignment(int8_t value) {
    if (value == VerticalAlignment)
        return;
    VerticalAlignment = value;
    ClearOrientation();
}

// Makes the text upright and unmirrored but keeps its size: a ScaleX of -1.5 becomes 1.5. It
// neither lays out nor notifies.
void TDVecFrameText::ClearOrientation() {
    if (ScaleX < 0.0)
        ScaleX = -ScaleX;
    if (ScaleY < 0.0)
        ScaleY = -ScaleY;
    Angle = 0.0;
    Fitted = false;
}

void TDVecFrameText::SetAttributes(const TDVecTextAttributes& a) {
    // A zero in either scale rejects the whole set, so no attribute is half applied.
    if (a.ScaleX == 0.0 || a.ScaleY == 0.0)
        return;
    AssignAttributes(a);
    ScaleDependency = a.ScaleDependency;
    // Lay out at the frame's top left, then let the next layout align by the real alignment.
    const int8_t justification = Justification;
    const int8_t verticalAlignment = VerticalAlignment;
    Justification = 0;
    VerticalAlignment = 0;
    Fitted = false;
    Layout();
    Justification = justification;
    VerticalAlignment = verticalAlignment;
    // The Layout above has set Fitted through Fit, so it must be cleared again or the restored
    // alignments would not take effect.
    Fitted = false;
}

void TDVecFrameText::GetAttributes(TDVecTextAttributes& a) const {
    // The caller's LineWidth is put back after the base has filled the structure, as a frame text
    // does not report one.
    const double lineWidth = a.LineWidth;
    TDVecText::GetAttributes(a);
    a.LineWidth = lineWidth;
    a.ScaleDependency = ScaleDependency;
}

void TDVecFrameText::Layout() {
    TDVecText::Layout();
    if (!Fitted)
        Fit();
}

// Expects glyphs that are already laid out, because it measures them. With a frame starting at x
// 10 and 100 wide, a text 40 wide and ink 2 to the right of the origin, the origin lands at 8 for
// left, 39 for centre and 68 for right; in the last case the ink ends at 110, the frame's edge.
void TDVecFrameText::Fit() {
    TDMatQuad text;
    TDMatPoint size;
    MeasureText(text, size);
    // The offsets of the ink from the origin; a text without ink has none (its measured quad is
    // all zero, which would otherwise move the origin by its own distance from (0, 0)).
    bool inked = false;
    for (int i = 0; i < Glyphs.GetCount() && !inked; ++i)
        inked = !Glyphs.Get(i)->IsEmpty();
    const double g = inked ? text.P1.X - OriginX : 0.0;
    const double e = inked ? text.P1.Y - OriginY : 0.0;
    const double wF = Distance(Quad.P1, Quad.P2);
    const double wT = Distance(text.P1, text.P2);
    const double hF = Distance(Quad.P1, Quad.P4);
    const double hT = Distance(text.P1, text.P4);
    double x = Quad.P1.X - g;
    if (Justification == 2)
        x = Quad.P1.X + (wF - wT - g) * 1.0;
    else if (Justification == 1)
        x = Quad.P1.X + (wF - wT - g) * 0.5;
    // Top alignment places the origin itself on the frame's top edge, without taking off the ink
    // offset.
    double y = Quad.P1.Y;
    if (VerticalAlignment == 2)
        y = Quad.P1.Y + (hF - hT - e) * 1.0;
    else if (VerticalAlignment == 1)
        y = Quad.P1.Y + (hF - hT - e) * 0.5;
    SetOriginDirect(x, y);
    Fitted = true;
}

void TDVecFrameText::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    // The frame goes first so that the glyphs are drawn over it.
    engine->DrawRectangle(Quad, xorMode, RoundCorners ? std::trunc(CornerRadius) : 0.0, true);
    DrawGlyphs(engine, xorMode, 0.0);
}

void TDVecFrameText::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    DrawFrameNodesAndCenter(engine, Quad, GetCenter());
    engine->DrawNodeImage(OriginX, OriginY, kNodeControl, false);
}

bool TDVecFrameText::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    // The frame's edges count, not its inside.
    TDVecPolygonArea frame;
    for (const TDMatPoint& corner : {Quad.P1, Quad.P2, Quad.P3, Quad.P4})
        frame.AddPoint(corner);
    return frame.HitTest(engine, x, y, tolerance) || TDVecText::HitTest(engine, x, y, tolerance);
}

int TDVecFrameText::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return HitFrameHandle(engine, Quad, x, y, tolerance);
}

void TDVecFrameText::Move(double dx, double dy) {
    if (LockSize)
        return;
    // Origin and frame shift by the same amount, so the alignment still holds and Fitted can stay
    // as it is.
    SetOriginDirect(OriginX + dx, OriginY + dy);
    Quad.Move(dx, dy);
}

void TDVecFrameText::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    // Changes the frame alone; corners dragged past each other are put in order by Update.
    if (!LockSize)
        ResizeByHandle(Quad, index, dx, dy);
}

void TDVecFrameText::Rotate(double cx, double cy, double degrees) {
    // Passes the turn to the text; Quad is not changed here.
    RotateText(cx, cy, degrees);
}

void TDVecFrameText::TranslateToOrigin(double x, double y) {
    SetOriginDirect(OriginX - x, OriginY - y);
    Quad.Move(-x, -y);
}

void TDVecFrameText::TranslateFromOrigin(double x, double y) {
    SetOriginDirect(OriginX + x, OriginY + y);
    Quad.Move(x, y);
}

void TDVecFrameText::Scale(double cx, double cy, double sx, double sy) {
    if (LockResize)
        return;
    // With ScaleDependency the text grows with the frame, and a factor near zero cancels the whole
    // operation, frame included. Without it the frame alone is scaled.
    if (ScaleDependency) {
        if (IsNearlyEqual(sx, 0.0, 4) || IsNearlyEqual(sy, 0.0, 4))
            return;
        ScaleText(cx, cy, sx, sy);
    }
    Quad.ScaleAbout(TDMatPoint(cx, cy), sx, sy);
    Layout();
}

TDMatQuad TDVecFrameText::GetBoundingCorners() const {
    // Blank text adds nothing to the extent, so the frame's own corners are returned.
    if (StrIsWhiteSpaceW(Text.c_str()))
        return Quad;
    TDMatQuad text;
    TDMatPoint size;
    MeasureText(text, size);
    TDMatPointArray corners;
    for (const TDMatPoint& p :
         {Quad.P1, Quad.P2, Quad.P3, Quad.P4, text.P1, text.P2, text.P3, text.P4})
        corners.Add(p);
    // Text may stick out of its frame: with a frame from 0 to 50 and text reaching 60, the box
    // ends at 60.
    return vec_detail::PointBox(corners);
}

TDMatPoint TDVecFrameText::GetCenter() const {
    // Taken from the frame alone, so overflowing text does not shift the centre.
    return TDMatPoint((Quad.P1.X + Quad.P3.X) / 2.0, (Quad.P1.Y + Quad.P3.Y) / 2.0);
}

void TDVecFrameText::Update() {
    NormalizeAngle();
    // Fit measures from P1, so the frame must be in order before Layout; the owner is told last,
    // when the state is complete.
    Quad.NormalizeRect();
    Layout();
    NotifyChanged();
}
