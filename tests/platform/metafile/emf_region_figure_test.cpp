#include "emf_play.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace emf_play;

namespace {

enum : uint32_t { MM_ANISOTROPIC = 8, RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };
enum : uint8_t { PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6 };

struct Probe {
    int x, y;
    QRgb color;
};

// Plays the records (type, then fields) after a red brush and a blue pen 3 units wide are
// selected; checks the probes and whether the picture played whole.
void Expect(const char* name, const std::vector<std::vector<uint32_t>>& records,
            const std::vector<Probe>& probes, bool wholly = true) {
    EmfBuilder emf(100, 100);
    SelectSolidBrush(emf, 1, RGB(255, 0, 0));
    emf.Add(EMR_CREATEPEN, {2, 0, 3, 0, RGB(0, 0, 255)}).Add(EMR_SELECTOBJECT, {2});
    for (const auto& record : records)
        emf.AddWords(record[0], std::vector<uint32_t>(record.begin() + 1, record.end()));
    bool played = !wholly;
    const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
    EXPECT_EQ(played, wholly) << name;
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.color) << name << " at " << p.x << "," << p.y;
}

// A point-typed figure record of 32-bit (or 16-bit) points and their types.
std::vector<uint32_t> PolyDraw(const std::vector<POINT>& points, const std::vector<uint8_t>& types,
                               bool small = false) {
    std::vector<uint32_t> record = {
        small ? EMR_POLYDRAW16 : EMR_POLYDRAW, 0, 0, 0, 0, uint32_t(points.size())};
    for (const POINT& p : points) {
        if (small) {
            record.push_back(uint32_t(uint16_t(p.x)) | uint32_t(uint16_t(p.y)) << 16);
        } else {
            record.push_back(uint32_t(p.x));
            record.push_back(uint32_t(p.y));
        }
    }
    std::vector<uint32_t> packed((types.size() + 3) / 4, 0);
    std::memcpy(packed.data(), types.data(), types.size());
    record.insert(record.end(), packed.begin(), packed.end());
    return record;
}

// A region block (header, then rectangles left, top, right, bottom) after the fields given.
std::vector<uint32_t> WithRegion(std::vector<uint32_t> fields,
                                 const std::vector<std::vector<uint32_t>>& rects,
                                 uint32_t count = 0) {
    fields.insert(fields.end(), {32, 1, count ? count : uint32_t(rects.size()),
                                 uint32_t(16 * rects.size()), 0, 0, 0, 0});
    for (const auto& rect : rects)
        fields.insert(fields.end(), rect.begin(), rect.end());
    return fields;
}

// A clip region record: its size and mode, then the region.
std::vector<uint32_t> ClipRegion(uint32_t mode, const std::vector<std::vector<uint32_t>>& rects) {
    return WithRegion({EMR_EXTSELECTCLIPRGN, uint32_t(32 + 16 * rects.size()), mode}, rects);
}

const uint32_t kFill[] = {EMR_RECTANGLE, 0, 0, 100, 100};
const std::vector<uint32_t> kFillAll(std::begin(kFill), std::end(kFill));

} // namespace

TEST(PlatformEmfRecords, ScalesTheWindowAndViewportExtents) {
    const std::vector<uint32_t> anisotropic[] = {{EMR_SETMAPMODE, MM_ANISOTROPIC},
                                                 {EMR_SETWINDOWEXTEX, 100, 100},
                                                 {EMR_SETVIEWPORTEXTEX, 100, 100}};
    auto with = [&](std::vector<std::vector<uint32_t>> more) {
        std::vector<std::vector<uint32_t>> records(std::begin(anisotropic), std::end(anisotropic));
        records.insert(records.end(), more.begin(), more.end());
        records.push_back(kFillAll);
        return records;
    };
    Expect("viewport halved", with({{EMR_SCALEVIEWPORTEXTEX, 1, 2, 1, 2}}),
           {{45, 45, kRed}, {55, 55, kWhite}});
    Expect("window doubled", with({{EMR_SCALEWINDOWEXTEX, 2, 1, 2, 1}}),
           {{45, 45, kRed}, {55, 55, kWhite}});
    Expect("window scaled in x only", with({{EMR_SCALEWINDOWEXTEX, 4, 1, 1, 1}}),
           {{20, 90, kRed}, {30, 90, kWhite}});
    Expect("scaling repeated",
           with({{EMR_SCALEVIEWPORTEXTEX, 1, 2, 1, 2}, {EMR_SCALEVIEWPORTEXTEX, 1, 2, 1, 2}}),
           {{20, 20, kRed}, {30, 30, kWhite}});
    // The fixed mapping modes keep their extents.
    Expect("text mapping", {{EMR_SCALEVIEWPORTEXTEX, 1, 2, 1, 2}, kFillAll}, {{90, 90, kRed}});
    Expect("a denominator of 0 is damage", with({{EMR_SCALEVIEWPORTEXTEX, 1, 0, 1, 2}}),
           {{90, 90, kRed}}, false);
    Expect("an extent scaled to nothing is damage", with({{EMR_SCALEWINDOWEXTEX, 1, 1000, 1, 1}}),
           {{90, 90, kRed}}, false);
    Expect("an extent beyond the integers is damage",
           with({{EMR_SCALEWINDOWEXTEX, 0x7fffffff, 1, 1, 1}}), {{90, 90, kRed}}, false);
}

TEST(PlatformEmfRecords, DrawsPointTypedFiguresFromTheCurrentPosition) {
    const std::vector<POINT> triangle = {{10, 10}, {90, 10}, {90, 90}};
    for (bool small : {false, true}) {
        const char* kind = small ? "16-bit" : "32-bit";
        // Moved to the corner, two lines, closed by the diagonal back to it.
        Expect(kind,
               {PolyDraw(triangle, {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE}, small)},
               {{50, 10, kBlue}, {90, 50, kBlue}, {50, 50, kBlue}, {70, 30, kWhite}});
        // Without a move the first line starts at the current position.
        Expect(kind,
               {{EMR_MOVETOEX, 10, 50},
                PolyDraw({{90, 50}}, {PT_LINETO}, small),
                {EMR_LINETO, 90, 90}},
               {{50, 50, kBlue}, {90, 70, kBlue}, {50, 70, kWhite}});
        // A Bézier curve of collinear points is the straight line.
        Expect(kind,
               {PolyDraw({{10, 30}, {40, 30}, {60, 30}, {90, 30}},
                         {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO}, small)},
               {{50, 30, kBlue}, {50, 40, kWhite}});
        // In a path the figure is filled when the path is.
        Expect(kind,
               {{EMR_BEGINPATH},
                PolyDraw(triangle, {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE}, small),
                {EMR_ENDPATH},
                {EMR_FILLPATH, 0, 0, 0, 0}},
               {{70, 30, kRed}, {30, 70, kWhite}});
        // A point of an unknown type, or a curve without its three points, draws nothing.
        Expect(kind, {PolyDraw(triangle, {PT_MOVETO, 8, PT_LINETO}, small)}, {{50, 10, kWhite}},
               false);
        Expect(kind, {PolyDraw(triangle, {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO}, small)},
               {{50, 10, kWhite}}, false);
    }
    // Types beyond the record.
    std::vector<uint32_t> cut = PolyDraw(triangle, {PT_MOVETO, PT_LINETO, PT_LINETO});
    cut.pop_back();
    Expect("types cut off", {cut, kFillAll}, {{50, 50, kRed}}, false);
}

TEST(PlatformEmfRecords, DrawsAngleArcsWithALineFromTheCurrentPosition) {
    // Centre (50, 50), radius 30, from 0 degrees a quarter turn counter-clockwise, then a line
    // from the arc's end back to the centre.
    Expect("counter-clockwise",
           {{EMR_MOVETOEX, 50, 50}, {EMR_ANGLEARC, 50, 50, 30, F(0), F(90)}, {EMR_LINETO, 50, 50}},
           {{65, 50, kBlue}, {71, 29, kBlue}, {50, 35, kBlue}, {71, 71, kWhite}, {29, 29, kWhite}});
    Expect("clockwise", {{EMR_MOVETOEX, 50, 50}, {EMR_ANGLEARC, 50, 50, 30, F(0), F(-90)}},
           {{65, 50, kBlue}, {71, 71, kBlue}, {71, 29, kWhite}});
    Expect("more than a full turn is the circle",
           {{EMR_MOVETOEX, 80, 50}, {EMR_ANGLEARC, 50, 50, 30, F(0), F(1e30f)}},
           {{29, 29, kBlue}, {29, 71, kBlue}, {50, 50, kWhite}});
    Expect("in a path",
           {{EMR_BEGINPATH},
            {EMR_MOVETOEX, 50, 50},
            {EMR_ANGLEARC, 50, 50, 30, F(0), F(90)},
            {EMR_CLOSEFIGURE},
            {EMR_ENDPATH},
            {EMR_FILLPATH, 0, 0, 0, 0}},
           {{60, 40, kRed}, {40, 60, kWhite}});
    Expect("a radius beyond the integers is damage",
           {{EMR_ANGLEARC, 50, 50, 0x80000000u, F(0), F(90)}, kFillAll}, {{50, 50, kRed}}, false);
}

TEST(PlatformEmfRecords, FillsPaintsInvertsAndFramesRegions) {
    const std::vector<std::vector<uint32_t>> twoRects = {{10, 10, 40, 40}, {60, 60, 90, 90}};
    const std::vector<uint32_t> greenBrush = {EMR_CREATEBRUSHINDIRECT, 3, BS_SOLID, RGB(0, 255, 0),
                                              0};
    auto region = [&](DWORD type, std::vector<uint32_t> fields, uint32_t count = 0) {
        fields.insert(fields.begin(), type);
        fields.insert(fields.begin() + 5, uint32_t(32 + 16 * twoRects.size()));
        return WithRegion(fields, twoRects, count);
    };
    Expect("filled with a brush of the table", {greenBrush, region(EMR_FILLRGN, {0, 0, 0, 0, 3})},
           {{25, 25, kGreen}, {75, 75, kGreen}, {50, 50, kWhite}, {40, 25, kWhite}});
    Expect("filled with a stock brush", {region(EMR_FILLRGN, {0, 0, 0, 0, 0x80000004u})},
           {{25, 25, kBlack}, {50, 50, kWhite}});
    Expect("painted with the selected brush", {region(EMR_PAINTRGN, {0, 0, 0, 0})},
           {{25, 25, kRed}, {75, 75, kRed}, {50, 50, kWhite}});
    Expect("inverted", {kFillAll, region(EMR_INVERTRGN, {0, 0, 0, 0})},
           {{25, 25, qRgb(0, 255, 255)}, {50, 50, kRed}});
    // A border of 3 x 5 units inside each rectangle.
    Expect("framed", {greenBrush, region(EMR_FRAMERGN, {0, 0, 0, 0, 3, 3, 5})},
           {{11, 25, kGreen},
            {12, 25, kGreen},
            {14, 25, kWhite},
            {25, 14, kGreen},
            {25, 16, kWhite},
            {25, 25, kWhite},
            {88, 75, kGreen},
            {9, 25, kWhite}});
    // The frame follows the outline of rectangles that touch, not each rectangle.
    Expect("framed across touching rectangles",
           {greenBrush, WithRegion({EMR_FRAMERGN, 0, 0, 0, 0, 64, 3, 2, 2},
                                   {{10, 10, 50, 30}, {50, 10, 90, 30}})},
           {{50, 10, kGreen}, {50, 20, kWhite}, {89, 20, kGreen}});
    Expect("a slot that holds no brush fills nothing", {region(EMR_FILLRGN, {0, 0, 0, 0, 7})},
           {{25, 25, kWhite}});
    Expect("counting more rectangles than it holds",
           {region(EMR_PAINTRGN, {0, 0, 0, 0}, 3), kFillAll}, {{50, 50, kRed}}, false);
    Expect("a region size beyond the record",
           {{EMR_INVERTRGN, 0, 0, 0, 0, 4000, 32, 1, 0, 0, 0, 0, 0, 0}, kFillAll}, {{50, 50, kRed}},
           false);
    Expect("a header too short", {{EMR_PAINTRGN, 0, 0, 0, 0, 16, 16, 1, 0, 0}, kFillAll},
           {{50, 50, kRed}}, false);
}

TEST(PlatformEmfRecords, CombinesClipRegionsInEveryMode) {
    // A turned world transform makes the clip an outline, which the modes combine as well.
    const std::vector<uint32_t> turned = {
        EMR_SETWORLDTRANSFORM, F(0), F(1), F(-1), F(0), F(100), F(0)};
    const std::vector<uint32_t> unturned = {
        EMR_SETWORLDTRANSFORM, F(1), F(0), F(0), F(1), F(0), F(0)};
    for (bool outline : {false, true}) {
        const char* kind = outline ? "outline" : "pixels";
        // The left half, as a clip rectangle under the transform.
        const std::vector<uint32_t> leftHalf =
            outline ? std::vector<uint32_t>{EMR_INTERSECTCLIPRECT, 0, 50, 100, 100}
                    : std::vector<uint32_t>{EMR_INTERSECTCLIPRECT, 0, 0, 50, 100};
        auto with = [&](std::vector<std::vector<uint32_t>> records) {
            if (outline)
                records.insert(records.begin(), {turned, leftHalf, unturned});
            else
                records.insert(records.begin(), leftHalf);
            records.push_back(kFillAll);
            return records;
        };
        Expect(kind, with({ClipRegion(RGN_OR, {{50, 50, 100, 100}})}),
               {{20, 20, kRed}, {70, 70, kRed}, {70, 20, kWhite}});
        Expect(kind, with({ClipRegion(RGN_XOR, {{30, 30, 70, 70}})}),
               {{20, 20, kRed}, {40, 40, kWhite}, {60, 60, kRed}, {80, 80, kWhite}});
        Expect(kind, with({ClipRegion(RGN_DIFF, {{0, 0, 40, 40}})}),
               {{20, 20, kWhite}, {45, 60, kRed}, {70, 70, kWhite}});
        Expect(kind, with({ClipRegion(RGN_AND, {{0, 0, 100, 40}})}),
               {{20, 20, kRed}, {20, 60, kWhite}, {70, 20, kWhite}});
        Expect(kind, with({ClipRegion(RGN_COPY, {{60, 60, 100, 100}})}),
               {{20, 20, kWhite}, {70, 70, kRed}});
        Expect(kind, with({{EMR_OFFSETCLIPRGN, 50, 10}}),
               {{20, 50, kWhite}, {70, 50, kRed}, {70, 5, kWhite}});
    }
    // A clip moved off the device comes back; one moved beyond the coordinates is refused.
    const uint32_t far = 1u << 27;
    const std::vector<uint32_t> leftHalf = {EMR_INTERSECTCLIPRECT, 0, 0, 50, 100};
    Expect(
        "moved off and back",
        {leftHalf, {EMR_OFFSETCLIPRGN, far, 0}, {EMR_OFFSETCLIPRGN, uint32_t(-far), 0}, kFillAll},
        {{20, 20, kRed}, {70, 20, kWhite}});
    Expect("moved too far",
           {leftHalf,
            {EMR_OFFSETCLIPRGN, far, 0},
            {EMR_OFFSETCLIPRGN, far, 0},
            {EMR_OFFSETCLIPRGN, uint32_t(-far), 0},
            kFillAll},
           {{20, 20, kRed}, {70, 20, kWhite}}, false);
    // Without a clip of the metafile's own, the united or exclusive region is the clip, and a
    // difference takes the region out of the whole device.
    Expect("united with no clip", {ClipRegion(RGN_OR, {{0, 0, 40, 40}}), kFillAll},
           {{20, 20, kRed}, {70, 70, kWhite}});
    Expect("exclusive with no clip", {ClipRegion(RGN_XOR, {{0, 0, 40, 40}}), kFillAll},
           {{20, 20, kRed}, {70, 70, kWhite}});
    Expect("difference with no clip", {ClipRegion(RGN_DIFF, {{0, 0, 40, 40}}), kFillAll},
           {{20, 20, kWhite}, {70, 70, kRed}});
    Expect("an unknown mode is not followed", {ClipRegion(9, {{0, 0, 40, 40}}), kFillAll},
           {{20, 20, kRed}, {70, 70, kRed}});
    // A clip path united with a clip rectangle.
    Expect("path united",
           {{EMR_INTERSECTCLIPRECT, 0, 0, 50, 50},
            {EMR_BEGINPATH},
            {EMR_RECTANGLE, 50, 50, 100, 100},
            {EMR_ENDPATH},
            {EMR_SELECTCLIPPATH, RGN_OR},
            kFillAll},
           {{20, 20, kRed}, {70, 70, kRed}, {70, 20, kWhite}});
}
