/*
 * Turns angle, scale, mirror, text and line-type settings into forward matrices, their inverses
 * and flags. One rotation matrix feeds the plot and size records, while both character records are
 * built from its cosine and sine together with the slant. The line-type step comes last because it
 * adds the dashed flag to plot and size records that are already filled. It also keeps the dash
 * state in the engine, so a dash can run on from one call to the next.
 */
#include "penwork/geometry/coordinate_transforms.h"

#include "penwork/geometry/plot_units.h"

#include <algorithm>
#include <cmath>

namespace penwork {

namespace {

// The inverse of m by its determinant; the undivided adjugate when the map is singular by a zero
// size factor.
void Invert(const double m[4], double out[4], bool singular) {
    double det = m[0] * m[3] - m[1] * m[2];
    if (singular || det == 0) {
        out[0] = m[3], out[1] = -m[1], out[2] = -m[2], out[3] = m[0];
        return;
    }
    out[0] = m[3] / det, out[1] = -m[1] / det, out[2] = -m[2] / det, out[3] = m[0] / det;
}

// Matrices are stored by rows, so X scales the row that yields x and Y the row that yields y,
// after the rotation.
void ScaleByMachine(const double b[4], double X, double Y, double out[4]) {
    out[0] = b[0] * X, out[1] = b[1] * X, out[2] = b[2] * Y, out[3] = b[3] * Y;
}

void BuildCharacter(TransformRecord& rec, double cx, double cy, double c, double s, double g,
                    bool mirrored, uint16_t flags, double X, double Y, const MachineFactors& mf) {
    rec = {};
    // The product of rotation, slant shear and size, in that order from the left; g moves x in
    // proportion to the glyph's height.
    double b[4] = {cx * c, cy * (c * g - s), cx * s, cy * (s * g + c)};
    if (mirrored) {
        b[0] = -b[0];
        b[2] = -b[2];
    }
    ScaleByMachine(b, X, Y, rec.m);
    rec.r[0] = b[0] * mf.x, rec.r[1] = b[1] * mf.x, rec.r[2] = b[2] * mf.y, rec.r[3] = b[3] * mf.y;
    Invert(rec.m, rec.inverse, cx == 0 || cy == 0);
    rec.mirrorSign = mirrored ? -1.0 : 1.0;
    rec.sizeX = cx;
    rec.sizeY = cy;
    rec.sizeMin = std::min(cx, cy);
    rec.flags = flags;
}

} // namespace

int SetupTransforms(TransformSet& records, PlotEngine& engine, const CoordinateRecord& coord,
                    const TextAttributes& text, const LineTypeRecord& lineRecord,
                    const MachineFactors& machine) {
    const double X = kFinePerMm * machine.x;
    const double Y = kFinePerMm * machine.y;

    // Rotation: exact for the quarter turns.
    int64_t hundredths = static_cast<int64_t>(coord.angle * 100 + 0.001);
    // 450 degrees gives 45000 and reduces to 9000, an exact quarter turn. The 0.001 added before
    // truncation keeps a product just below a whole number from losing a hundredth.
    uint32_t turn = static_cast<uint32_t>(hundredths) % 36000;
    double c, s;
    uint16_t flags = 0;
    switch (turn) {
    case 0:
        c = 1, s = 0, flags = 0;
        break;
    case 9000:
        c = 0, s = 1, flags = 1;
        break;
    case 18000:
        c = -1, s = 0, flags = 2;
        break;
    case 27000:
        c = 0, s = -1, flags = 3;
        break;
    default:
        c = std::cos(coord.angle * kPi / 180.0);
        s = std::sin(coord.angle * kPi / 180.0);
        flags = kTransformFreeRotation;
        break;
    }
    const bool mirrored = coord.mirror != 0;
    double r[4] = {c, -s, s, c};
    double mirrorSign = 1.0;
    if (mirrored) {
        r[0] = -c;
        r[2] = -s;
        mirrorSign = -1.0;
        flags |= kTransformMirrored;
    }

    TransformRecord& plot = records.plot;
    plot = {};
    std::copy(r, r + 4, plot.r);
    // The plot record carries rotation, mirror and machine factors but no drawing scale; that
    // enters only with the size record.
    ScaleByMachine(r, X, Y, plot.m);
    Invert(plot.m, plot.inverse, false);
    plot.mirrorSign = mirrorSign;
    plot.sizeX = plot.sizeY = plot.sizeMin = 1.0;
    plot.flags = flags;

    const double fx = coord.scale * coord.factorX;
    const double fy = coord.scale * coord.factorY;
    TransformRecord& size = records.size;
    size = {};
    size.r[0] = r[0] * fx, size.r[1] = r[1] * fy, size.r[2] = r[2] * fx, size.r[3] = r[3] * fy;
    ScaleByMachine(size.r, X, Y, size.m);
    Invert(size.m, size.inverse, fx == 0 || fy == 0);
    size.mirrorSign = mirrorSign;
    size.sizeX = fx;
    size.sizeY = fy;
    size.sizeMin = std::min(fx, fy);
    size.flags = flags | (coord.factorX != coord.factorY ? kTransformUnequalScale : 0);

    // With the default attributes and scale 1 this is 3.5 * 0.1 * 1.0 = 0.35.
    const double cx = coord.scale * text.height * text.glyphUnitX * text.widthFactor;
    const double cy = coord.scale * text.height * text.glyphUnitY;
    double g = 0;
    uint16_t charFlags = 0;
    if (text.slant != 9000) {
        // A slant of 7500 leans by 15 degrees, so g is about 0.268. Mirroring negates only the
        // first matrix column, so g must change sign too for the lean to be mirrored with the
        // glyph.
        g = std::tan((9000.0 - text.slant) / 100.0 * kPi / 180.0);
        if (mirrored)
            g = -g;
        charFlags |= kTransformSlanted;
    }
    if (mirrored)
        charFlags |= kTransformMirrored;
    if (text.widthFactor != 1.0 || std::fabs(text.glyphUnitX - text.glyphUnitY) > 0.001)
        charFlags |= kTransformUnequalScale;
    BuildCharacter(records.character, cx, cy, c, s, g, mirrored, charFlags, X, Y, machine);
    BuildCharacter(records.fineCharacter, cx / 100, cy / 100, c, s, g, mirrored, charFlags, X, Y,
                   machine);

    if (lineRecord.type != kSolidLineType) {
        LineTypeState& lt = engine.LineType();
        const double q = coord.scale * text.height * coord.factorY;
        const int32_t a = TruncateSaturated(X * lineRecord.elementFactor * q);
        const int32_t p = TruncateSaturated(X * lineRecord.patternFactor * q);
        if (lineRecord.type == lt.type) {
            // The rest of the current dash follows the new scale: 700 left at scale 3.5 becomes
            // 200, then 1400 at scale 7. The zero test avoids dividing by a scale not yet set.
            if (q != lt.patternScale && lt.patternScale != 0)
                lt.lengthLeft = TruncateSaturated(
                    static_cast<double>(TruncateSaturated(lt.lengthLeft / lt.patternScale)) * q);
        } else {
            // A rest measured in another pattern means nothing in this one, so the dash starts
            // afresh.
            engine.ResetDash();
            lt.type = lineRecord.type;
        }
        lt.patternScale = q;
        lt.elementLength = a;
        lt.patternLength = p;
        // An unknown type or an empty pattern comes back as solid, and then neither record is
        // marked dashed.
        lt.type = BuildLineType(lt.table, lt.type, a, p);
        if (lt.type != kSolidLineType) {
            plot.flags |= kTransformDashed;
            size.flags |= kTransformDashed;
        }
    }
    return 0;
}

} // namespace penwork
