#pragma once

// Text contents engraved from the outlines of their TrueType faces: the content is split into
// runs of one font and colour and into lines, measured with the text device in machine steps,
// aligned in the content rectangle for its orientation, and every character's unhinted outline
// is scaled to the run's height, its splines flattened, and appended as clipped strokes.
// Underline and strike-out become strokes of their own.

#include "output/engrave_path.h"
#include "platform/surface/text_device.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TDContent;
class TDMarking;
class TDVirtualFont;

// The height at which glyph outlines are read; they are scaled from it to the run's height.
constexpr int32_t kOutlineReadHeight = 3540;
// The most runs and lines one content lays out; text beyond them is not engraved.
constexpr int kMaxOutlineRuns = 512;
constexpr int kMaxOutlineLines = 256;

// The start and end (steps) of the last stroke appended by outline text.
struct EngraveSegment {
    POINT Start{-1, -1};
    POINT End{-1, -1};
};

// One stroke of a glyph, its ends in steps relative to the pen.
struct GlyphStroke {
    POINT From;
    POINT To;
};

// A font of the marking realised for one orientation.
struct EngraveFontEntry {
    std::shared_ptr<const platform::TextFace> Font;        // at the run's height in steps
    std::shared_ptr<const platform::TextFace> OutlineFont; // at the outline height
    bool VectorFont = false; // a face without outlines: its glyphs yield no strokes
    int32_t Ascent = 0;      // steps
    bool Rotated = false;    // a quarter or three-quarter turn
    bool Made = false;
    // The strokes of the glyphs engraved so far at the run height (up to a few thousand
    // glyphs), so that a character repeated is scaled and flattened once.
    std::unordered_map<char32_t, std::vector<GlyphStroke>> Glyphs;
};

// What the outline text of one build shares: the fonts of the marking's font list (four
// orientations each, made on first use), the last stroke appended, and whether text was cut.
class TDEngraveFontCache {
public:
    // Four empty entries a font; false when there is no memory for them.
    bool Allocate(int fontCount);
    // Null outside the font list.
    EngraveFontEntry* GetEntry(int fontIndex, int orientation);

    EngraveSegment LastOutlineSegment;
    // Set when a content had more runs or lines than are laid out.
    bool TextCut = false;
    // The outline read last and the strokes of a glyph not kept; their buffers are reused.
    platform::NativeContours Contours;
    std::vector<GlyphStroke> Strokes;

private:
    std::vector<EngraveFontEntry> entries_;
};

// The index of an orientation code in the font cache: 1, 2, 3 as they are, any other 0.
int OrientationIndex(int orientation);

// The font of the run: cell height MulDiv(Height, StepsY, LengthY * 1000) (or `height` when it
// is not 0), turned by the orientation, the styles and face of the document font, and the width
// of its width factor.
LOGFONTA MakeRunLogFont(const TDVirtualFont& font, const EngraveContext& context, int orientation,
                        int32_t height = 0);
// The same font at a cell height in device pixels.
LOGFONTA MakeLogFont(const TDVirtualFont& font, int orientation, int32_t height);

// The cache entry of the font in the orientation, its fonts made on first use; null for a
// missing argument or a font index outside the marking's font list.
EngraveFontEntry* GetRunFont(const EngraveContext* context, TDEngraveFontCache* cache,
                             const TDMarking* marking, int fontIndex, int orientation);

// Engraves the text content laid out in the rectangle (steps), which is also its clip rectangle.
// False for a missing argument or a run without a cache entry; true otherwise.
bool EngraveOutlineText(const EngraveContext* context, TDEngraveFontCache* cache,
                        const TDMarking* marking, const EngraveOptions* options,
                        const TDContent* content, const RECT* rect, TDEngravePath* path);

// Appends the clipped stroke from origin + from to origin + to, unless it repeats the last
// stroke exactly; the start is a raised move when it is not the last end.
void AppendClippedSegment(POINT origin, POINT from, POINT to, const RECT& clip, TDEngravePath* path,
                          EngraveSegment& last);

// A 16.16 outline point relative to the pen, y upwards, and its steps for a run height: x
// MulDiv(f, H, 3540 * 65536), y the same with -H.
struct FixedPoint {
    int32_t x = 0;
    int32_t y = 0;
};
POINT FixedToSteps(FixedPoint p, int32_t height);

// The quadratic spline p0-p1-p2 as five chords from p0, appended with AppendClippedSegment at the
// pen `origin`.
void AppendQuadraticSegment(POINT origin, FixedPoint p0, FixedPoint p1, FixedPoint p2,
                            int32_t height, const RECT& clip, TDEngravePath* path,
                            EngraveSegment& last);

// Appends the contours of an outline read at the outline height, scaled to `height` and turned
// by the orientation (quarter turns), with the pen at `origin`: lines as strokes, quadratic
// control points as splines (a control followed by another ends halfway to it), cubic pieces as
// five chords, each contour closed back to its start.
void AppendGlyphContours(const platform::NativeContours& contours, POINT origin, int32_t height,
                         int orientation, const RECT& clip, TDEngravePath* path,
                         EngraveSegment& last);
