/*
 * Checks how SetupTransforms turns a coordinate record, text attributes, a line type record and
 * machine factors into one set of matrices: plot, size, character and fine character. An unscaled
 * matrix holds 25600 fine units to the millimetre, and the flags beside a matrix name the special
 * cases it contains, so the tests compare both. The call also hands the line type to the rig's
 * engine, which keeps it between calls; the line type test therefore repeats the call on one rig
 * and depends on the order of its steps.
 */
#include "penwork/geometry/coordinate_transforms.h"

#include "plot_rig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace penwork;

// Quarter turns are coded 0 to 3, and 360 degrees comes out as 0 again. Mirroring adds 0x04 and
// negates the first column, so {0, -1, 1, 0} at 90 degrees becomes {0, -1, -1, 0}. An angle of
// 89.999 is not pulled to the nearest quarter: it gets 0x08 and its real sine and cosine.
TEST(CoordinateTransforms, RotationCodesAndFlags) {
    struct Case {
        double angle;
        uint8_t mirror;
        double r[4];
        uint16_t flags;
        double mirrorSign;
    };
    const double c = std::cos(89.999 * kPi / 180), s = std::sin(89.999 * kPi / 180);
    const Case cases[] = {
        {0, 0, {1, 0, 0, 1}, 0, 1},       {90.0, 0, {0, -1, 1, 0}, 1, 1},
        {180.0, 0, {-1, 0, 0, -1}, 2, 1}, {270.0, 0, {0, 1, -1, 0}, 3, 1},
        {360.0, 0, {1, 0, 0, 1}, 0, 1},   {89.999, 0, {c, -s, s, c}, 0x08, 1},
        {0, 1, {-1, 0, 0, 1}, 0x04, -1},  {90.0, 1, {0, -1, -1, 0}, 0x05, -1},
    };
    for (const Case& k : cases) {
        TransformSet set;
        PlotRig rig;
        CoordinateRecord coord;
        coord.angle = k.angle;
        coord.mirror = k.mirror;
        SetupTransforms(set, rig.engine, coord, {}, {}, {});
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(set.plot.r[i], k.r[i]) << k.angle << " r" << i;
            EXPECT_DOUBLE_EQ(set.plot.m[i], k.r[i] * 25600) << k.angle << " m" << i;
        }
        EXPECT_EQ(set.plot.flags, k.flags) << k.angle;
        EXPECT_EQ(set.size.flags, k.flags) << k.angle;
        EXPECT_EQ(set.plot.mirrorSign, k.mirrorSign);
        // The inverse maps a device vector back.
        double x = set.plot.m[0] * 3 + set.plot.m[1] * 4, y = set.plot.m[2] * 3 + set.plot.m[3] * 4;
        // The inverse is stored by rows, like the matrix. Reading it by columns would still pass
        // at 0 and 180 degrees, where the middle pair is zero, but not at 89.999.
        EXPECT_NEAR(set.plot.inverse[0] * x + set.plot.inverse[1] * y, 3, 1e-9);
        EXPECT_NEAR(set.plot.inverse[2] * x + set.plot.inverse[3] * y, 4, 1e-9);
    }
}

TEST(CoordinateTransforms, SizeRecordAndMachineFactors) {
    TransformSet set;
    PlotRig rig;
    CoordinateRecord coord;
    coord.scale = 2;
    coord.factorX = 1.5;
    coord.factorY = 0.5;
    SetupTransforms(set, rig.engine, coord, {}, {}, {0.4, 0.5});
    // Scale and axis factor multiply to 2 * 1.5 = 3 in x and 2 * 0.5 = 1 in y. The machine factor
    // enters m alone, 3 * 25600 * 0.4 = 30720, while r and the sizes stay free of it.
    EXPECT_DOUBLE_EQ(set.size.m[0], 3.0 * 25600 * 0.4);
    EXPECT_DOUBLE_EQ(set.size.m[3], 1.0 * 25600 * 0.5);
    EXPECT_DOUBLE_EQ(set.size.r[0], 3.0);
    EXPECT_DOUBLE_EQ(set.size.sizeX, 3.0);
    EXPECT_DOUBLE_EQ(set.size.sizeY, 1.0);
    EXPECT_DOUBLE_EQ(set.size.sizeMin, 1.0);
    EXPECT_EQ(set.size.flags, kTransformUnequalScale);
    // The plot record takes the machine factors but neither scale nor axis factors, and unequal
    // machine factors by themselves do not raise the unequal flag.
    EXPECT_EQ(set.plot.flags, 0);
    EXPECT_DOUBLE_EQ(set.plot.m[0], 25600 * 0.4);

    // A zero factor stores the undivided adjugate.
    coord.factorY = 0;
    SetupTransforms(set, rig.engine, coord, {}, {}, {});
    // With factorY 0 the determinant is 0, and dividing by it would give values that are not
    // finite. The adjugate swaps the diagonal, so inverse[0] is 0 and inverse[3] is 3 * 25600 =
    // 76800.
    EXPECT_DOUBLE_EQ(set.size.inverse[0], set.size.m[3]);
    EXPECT_DOUBLE_EQ(set.size.inverse[3], set.size.m[0]);
    EXPECT_TRUE(std::isfinite(set.size.inverse[0]));
}

// Slant counts hundredths of a degree with 9000 upright, so 7500 leans by 15 degrees and shears x
// by tan 15 per unit of height. Mirroring turns the sign of the shear along with that of m[0].
TEST(CoordinateTransforms, CharacterRecords) {
    struct Case {
        uint16_t slant;
        double width;
        uint8_t mirror;
        uint16_t flags;
        double shear;
    };
    const double t15 = std::tan(15 * kPi / 180);
    const Case cases[] = {
        {9000, 1.0, 0, 0, 0},
        {7500, 1.0, 0, kTransformSlanted, t15},
        {10500, 1.0, 0, kTransformSlanted, -t15},
        {9000, 0.8, 0, kTransformUnequalScale, 0},
        {7500, 1.0, 1, kTransformSlanted | kTransformMirrored, -t15},
    };
    for (const Case& k : cases) {
        TransformSet set;
        PlotRig rig;
        CoordinateRecord coord;
        coord.mirror = k.mirror;
        TextAttributes text;
        text.height = 5;
        text.slant = k.slant;
        text.widthFactor = k.width;
        SetupTransforms(set, rig.engine, coord, text, {}, {});
        // Height 5 times the glyph unit 0.1 gives 0.5 mm per glyph unit. The width factor acts on
        // x alone: at 0.8, cx is 0.4 and m[0] is 10240, against 12800 for m[3].
        const double cx = 5 * 0.1 * k.width, cy = 0.5;
        EXPECT_EQ(set.character.flags, k.flags) << k.slant;
        EXPECT_DOUBLE_EQ(set.character.sizeX, cx);
        EXPECT_DOUBLE_EQ(set.character.sizeY, cy);
        EXPECT_DOUBLE_EQ(set.character.m[0], (k.mirror ? -cx : cx) * 25600);
        EXPECT_NEAR(set.character.m[1], cy * k.shear * 25600, 1e-6) << k.slant;
        EXPECT_DOUBLE_EQ(set.character.m[3], cy * 25600);
        EXPECT_DOUBLE_EQ(set.fineCharacter.m[0], set.character.m[0] / 100);
        EXPECT_NEAR(set.fineCharacter.m[1], set.character.m[1] / 100, 1e-9);
        EXPECT_EQ(set.fineCharacter.flags, k.flags);
    }
    // Unequal glyph units beyond 0.001 count as unequal scaling.
    TransformSet set;
    PlotRig rig;
    TextAttributes text;
    text.glyphUnitY = 0.1015;
    SetupTransforms(set, rig.engine, {}, text, {}, {});
    EXPECT_EQ(set.character.flags, kTransformUnequalScale);
    text.glyphUnitY = 0.1005;
    SetupTransforms(set, rig.engine, {}, text, {}, {});
    EXPECT_EQ(set.character.flags, 0);
}

TEST(CoordinateTransforms, LineTypeSetting) {
    PlotRig rig;
    TransformSet& set = rig.records;
    LineTypeRecord lt;
    lt.type = 3;
    lt.elementFactor = 2;
    lt.patternFactor = 0.5;
    TextAttributes text;
    text.height = 2;
    CoordinateRecord coord;
    coord.factorY = 1.5;
    SetupTransforms(set, rig.engine, coord, text, lt, {});
    const LineTypeState& state = rig.engine.LineType();
    EXPECT_EQ(state.type, 3);
    // The scale is height 2 times factorY 1.5. Factor 2 then gives an element of 2 * 3 * 25600 =
    // 153600, and factor 0.5 a pattern of 38400, whose long dash is 1.4 times that, 53760. The dot
    // of 512 does not scale: it is two output units.
    EXPECT_DOUBLE_EQ(state.patternScale, 3.0);
    EXPECT_EQ(state.elementLength, 153600);
    EXPECT_EQ(state.patternLength, 38400);
    EXPECT_EQ(state.table[0].on, 53760);
    EXPECT_EQ(state.table[1].on, 512);
    EXPECT_EQ(state.table[1].repeats, 1);
    EXPECT_TRUE(set.plot.flags & kTransformDashed);
    EXPECT_TRUE(set.size.flags & kTransformDashed);
    EXPECT_FALSE(set.character.flags & kTransformDashed);

    // The same type at another scale rescales what is left of the dash.
    rig.engine.LineType().lengthLeft = 3000;
    coord.factorY = 3;
    SetupTransforms(set, rig.engine, coord, text, lt, {});
    EXPECT_EQ(rig.engine.LineType().lengthLeft, 6000);

    // Type 1 changes nothing of the line type and carries no dashed flag.
    lt.type = 1;
    SetupTransforms(set, rig.engine, coord, text, lt, {});
    EXPECT_EQ(rig.engine.LineType().type, 3);
    EXPECT_FALSE(set.plot.flags & kTransformDashed);
    EXPECT_FALSE(set.size.flags & kTransformDashed);

    // An unknown type is solid.
    lt.type = 77;
    SetupTransforms(set, rig.engine, coord, text, lt, {});
    EXPECT_EQ(rig.engine.LineType().type, 1);
    EXPECT_FALSE(set.plot.flags & kTransformDashed);
}
