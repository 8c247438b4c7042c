/*
 * Turns a text content into pen strokes in two passes: the first cuts it into runs and lines and
 * measures them, the second places each run, which needs the finished line widths and total
 * height. Fonts come from the cache through GetRunFont; GlyphWalker flattens a glyph's contours,
 * and the strokes are kept in the font entry for later use at other pen positions. Glyph strokes,
 * underlines and strike-outs all end in AppendClippedSegment, which compares each with the last
 * stroke appended to decide on a raised move. The cache must be allocated before use, and its
 * entries suit one marking at one machine scale.
 */
#include "output/outline_text.h"

#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/pages/marking.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "platform/types/mul_div.h"
#include "vector/geometry/geometry_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using platform::MulDiv;
using platform::NativeContours;

namespace {

constexpr int32_t kFixedReadHeight = kOutlineReadHeight * 65536;

// Coordinates are added in 64 bits and pass through here, so a sum out of range stops at the int32
// limit instead of wrapping to the opposite side.
int32_t Saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool SamePoint(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

// The point turned by quarter turns counter-clockwise (y upwards), as a turned font turns its
// glyphs.
FixedPoint Turn(FixedPoint p, int orientation) {
    // Negated in 64 bits, since the negative of INT32_MIN does not fit an int32.
    const int32_t nx = Saturate(-int64_t(p.x)), ny = Saturate(-int64_t(p.y));
    switch (orientation) {
    case 1:
        return {ny, p.x};
    case 2:
        return {nx, ny};
    case 3:
        return {p.y, nx};
    default:
        return p;
    }
}

// The five chords of the quadratic spline p0-p1-p2, each handed to emit as its two ends in
// steps: P(i) = p0 + (2 p1 - 2 p0) i / 5 + (p0 - 2 p1 + p2) i^2 / 25, P(0) being p0 itself.
template <typename Emit>
void QuadraticChords(FixedPoint p0, FixedPoint p1, FixedPoint p2, int32_t height, Emit& emit) {
    // The coefficients are worked out once for all five chords. At i = 5 the fractions are 5/5 and
    // 25/25, and the sum comes to p0 + (2 p1 - 2 p0) + (p0 - 2 p1 + p2) = p2, so the last chord
    // ends on the spline's end and the next piece joins without a gap.
    const int32_t firstX = Saturate(2 * (int64_t(p1.x) - p0.x));
    const int32_t firstY = Saturate(2 * (int64_t(p1.y) - p0.y));
    const int32_t secondX = Saturate(int64_t(p0.x) - 2 * int64_t(p1.x) + p2.x);
    const int32_t secondY = Saturate(int64_t(p0.y) - 2 * int64_t(p1.y) + p2.y);
    POINT previous = FixedToSteps(p0, height);
    for (int i = 1; i <= 5; ++i) {
        const FixedPoint at{
            Saturate(int64_t(p0.x) + MulDiv(firstX, i, 5) + MulDiv(secondX, i * i, 25)),
            Saturate(int64_t(p0.y) + MulDiv(firstY, i, 5) + MulDiv(secondY, i * i, 25))};
        const POINT p = FixedToSteps(at, height);
        emit(previous, p);
        previous = p;
    }
}

// Walks the strokes of one outline, its points turned and scaled, handing each to emit as its
// two ends in steps relative to the pen.
template <typename Emit> struct GlyphWalker {
    int32_t height;
    int orientation;
    Emit& emit;

    POINT Steps(FixedPoint p) const { return FixedToSteps(Turn(p, orientation), height); }
    void Stroke(FixedPoint from, FixedPoint to) const { emit(Steps(from), Steps(to)); }
    // The helper scales but does not turn, so the points are turned before they go in. Cubic works
    // on unturned points instead, because Stroke turns them; turning in both places would rotate
    // the glyph twice.
    void Quadratic(FixedPoint p0, FixedPoint p1, FixedPoint p2) const {
        QuadraticChords(Turn(p0, orientation), Turn(p1, orientation), Turn(p2, orientation), height,
                        emit);
    }
    // Five chords at t = 1/5 ... 5/5, as the quadratic splines have.
    void Cubic(FixedPoint p0, FixedPoint p1, FixedPoint p2, FixedPoint p3) const {
        FixedPoint previous = p0;
        for (int i = 1; i <= 5; ++i) {
            // At i = 5 s is 0 and only d = 1 remains, so the last chord ends exactly on p3.
            const double t = i / 5.0, s = 1.0 - t;
            const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
            const FixedPoint p{Saturate(std::llround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                               Saturate(std::llround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))};
            Stroke(previous, p);
            previous = p;
        }
    }
    void Walk(const NativeContours& contours) const;
};

FixedPoint AsFixed(const NativeContours::Point& p) {
    return FixedPoint{p.x, p.y};
}

// The sum is formed in 64 bits because two large int32 coordinates can overflow before they are
// halved. Controls at (0, 10) and (20, 10) give (10, 10).
FixedPoint Midpoint(FixedPoint a, FixedPoint b) {
    return FixedPoint{int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)};
}

// The characters of UTF-16 text, a surrogate pair as one code point; a lone surrogate stands
// for itself.
template <typename Visit> void ForEachCodePoint(const char16_t* text, int count, Visit visit) {
    for (int i = 0; i < count; ++i) {
        char32_t c = text[i];
        // The check on i + 1 keeps the look-ahead inside the run, so a pair split between two runs
        // is visited as two lone surrogates. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < count && text[i + 1] >= 0xdc00 &&
            text[i + 1] < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        }
        visit(c);
    }
}

// A stretch of text in one font and colour on one line. start and length count UTF-16 units, x is
// the distance from the line's start along the text, and entry points into the font cache, so the
// cache must not be allocated anew while runs are in use.
struct Run {
    EngraveFontEntry* entry = nullptr;
    int start = 0;
    int length = 0;
    int line = 0;
    int32_t x = 0;
};

// Measured along and across the text, whatever the orientation. height and ascent are the largest
// of the line's runs, which puts runs of different fonts on one base line; y is the distance from
// the first line's top.
struct Line {
    int32_t width = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t y = 0;
};

// The most glyphs whose strokes a font entry keeps.
constexpr size_t kMaxKeptGlyphs = 4096;

template <typename Emit> struct GlyphWalker;

// The strokes of the character at the entry's outline font, scaled to the height and turned by
// the orientation: kept in the entry, or in the cache's scratch buffer once the entry is full.
const std::vector<GlyphStroke>& StrokesOf(EngraveFontEntry& entry, char32_t c, int32_t height,
                                          int orientation, TDEngraveFontCache& cache);

// Engraves the run's characters with the pen starting at (x, y) on the base line.
void EngraveTextRun(EngraveFontEntry& entry, int32_t x, int32_t y, const char16_t* chars, int count,
                    int orientation, int32_t height, const RECT& clip, TDEngravePath* path,
                    TDEngraveFontCache& cache) {
    if (count <= 0 || !entry.Font)
        return;
    const platform::TEXTMETRIC& metrics = entry.Font->Metrics();
    const int32_t h = metrics.tmHeight;
    // The distance from the base line to the bottom of the cell. With a height of 100 and an
    // ascent of 80 it is 20: the underline lies 20 steps below the base line and the strike-out at
    // 20 - 50 = -30, which is 30 above it.
    const int32_t d = h - metrics.tmAscent;
    // Text direction and the descender side for each orientation.
    static constexpr int kDirection[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    // Both tables are in steps with y running down, so orientation 1 writes upwards as {0, -1} and
    // has its descenders to the right.
    static constexpr int kDescender[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const int o = OrientationIndex(orientation);
    const auto along = [&](POINT p, int32_t w) {
        return POINT{Saturate(p.x + int64_t(w) * kDirection[o][0]),
                     Saturate(p.y + int64_t(w) * kDirection[o][1])};
    };
    const auto across = [&](POINT p, int32_t distance) {
        return POINT{Saturate(p.x + int64_t(distance) * kDescender[o][0]),
                     Saturate(p.y + int64_t(distance) * kDescender[o][1])};
    };
    // A vector face gets no glyph strokes, but its pen still advances and its underline and
    // strike-out are still drawn.
    const bool outlines = !entry.VectorFont && entry.OutlineFont != nullptr;
    POINT pen{x, y};
    ForEachCodePoint(chars, count, [&](char32_t c) {
        if (outlines)
            for (const GlyphStroke& stroke : StrokesOf(entry, c, height, o, cache))
                AppendClippedSegment(pen, stroke.From, stroke.To, clip, path,
                                     cache.LastOutlineSegment);
        // The advance comes from the font at the run's height, the same one that measured the run,
        // and not from the much larger outline font.
        const int32_t w = entry.Font->Advance(c);
        if (metrics.tmUnderlined) {
            // These ends already include the pen position, hence the origin of (0, 0); glyph
            // strokes are relative and take the pen as origin.
            const POINT from = across(pen, d);
            AppendClippedSegment(POINT{0, 0}, from, along(from, w), clip, path,
                                 cache.LastOutlineSegment);
        }
        if (metrics.tmStruckOut) {
            const POINT from = across(pen, d - h / 2);
            AppendClippedSegment(POINT{0, 0}, from, along(from, w), clip, path,
                                 cache.LastOutlineSegment);
        }
        pen = along(pen, w);
    });
}

} // namespace

// Drops the old entries with their fonts and strokes, so pointers from GetEntry no longer hold
// afterwards. A count of 0 or less leaves an empty cache and succeeds; when memory runs out the
// cache is empty too, and GetEntry answers null for every index.
bool TDEngraveFontCache::Allocate(int fontCount) {
    entries_.clear();
    if (fontCount <= 0)
        return true;
    try {
        entries_.resize(size_t(fontCount) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

EngraveFontEntry* TDEngraveFontCache::GetEntry(int fontIndex, int orientation) {
    if (fontIndex < 0 || size_t(fontIndex) >= entries_.size() / 4)
        return nullptr;
    // Four neighbouring entries belong to a font: font 2 in orientation 3 is entry 2 * 4 + 3 = 11.
    return &entries_[size_t(fontIndex) * 4 + size_t(OrientationIndex(orientation))];
}

int OrientationIndex(int orientation) {
    return orientation >= 1 && orientation <= 3 ? orientation : 0;
}

LOGFONTA MakeRunLogFont(const TDVirtualFont& font, const EngraveContext& context, int orientation,
                        int32_t height) {
    // Scales the document height by the steps in the machine's travel: a height of 5000 with 20000
    // steps over 100000 micrometres gives 1000 steps.
    return MakeLogFont(
        font, orientation,
        height != 0 ? height
                    : MulDiv(font.Height, context.StepsY, TravelMicrometres(context.LengthY)));
}

LOGFONTA MakeLogFont(const TDVirtualFont& font, int orientation, int32_t height) {
    LOGFONTA log{};
    log.lfHeight = height;
    // Windows font records give angles in tenths of a degree, so orientation 1 becomes 900, a
    // quarter turn counter-clockwise.
    log.lfEscapement = log.lfOrientation = OrientationIndex(orientation) * 900;
    log.lfWeight = font.Bold ? 700 : 400;
    log.lfItalic = font.Italic ? 1 : 0;
    log.lfUnderline = font.Underline ? 1 : 0;
    log.lfStrikeOut = font.StrikeOut ? 1 : 0;
    log.lfCharSet = font.CharSet;
    log.lfOutPrecision = font.OutPrecision;
    log.lfClipPrecision = font.ClipPrecision;
    log.lfQuality = font.Quality;
    log.lfPitchAndFamily = font.PitchAndFamily;
    // The face name cut to the record's field, always terminated.
    const size_t nameLength = strnlen(font.FaceName, LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, font.FaceName, nameLength);
    log.lfFaceName[nameLength] = 0;
    // Comes last because the width is worked out from the record itself, which must already hold
    // the height, style and face.
    log.lfWidth = GetFontWidthForFactor(&log, font.Width);
    return log;
}

EngraveFontEntry* GetRunFont(const EngraveContext* context, TDEngraveFontCache* cache,
                             const TDMarking* marking, int fontIndex, int orientation) {
    if (!context || !cache || !marking || !marking->GetTextRef())
        return nullptr;
    EngraveFontEntry* entry = cache->GetEntry(fontIndex, orientation);
    const TDVirtualFont* font = marking->GetTextRef()->GetFont(fontIndex);
    if (!entry || !font)
        return nullptr;
    // An entry is found by font and orientation alone. Once made it is returned as it is, even if
    // the context passed now has another scale.
    if (entry->Made)
        return entry;
    // Set before the fonts are created, so a face that cannot be made is not tried again for every
    // run. The entry is still returned, and its Font has to be checked for null.
    entry->Made = true;
    entry->Font = platform::TextFace::Create(MakeRunLogFont(*font, *context, orientation));
    entry->OutlineFont = platform::TextFace::Create(
        MakeRunLogFont(*font, *context, orientation, kOutlineReadHeight));
    entry->Rotated = OrientationIndex(orientation) % 2 == 1;
    if (entry->Font) {
        const platform::TEXTMETRIC& metrics = entry->Font->Metrics();
        entry->Ascent = metrics.tmAscent;
        entry->VectorFont = (metrics.tmPitchAndFamily & platform::TMPF_VECTOR) &&
                            !(metrics.tmPitchAndFamily & platform::TMPF_TRUETYPE);
    }
    return entry;
}

bool EngraveOutlineText(const EngraveContext* context, TDEngraveFontCache* cache,
                        const TDMarking* marking, const EngraveOptions* options,
                        const TDContent* content, const RECT* rect, TDEngravePath* path) {
    if (!context || !cache || !marking || !options || !content || !rect || !path)
        return false;
    const TDTextContent* text = content->GetTextContent();
    if (!text)
        return false;
    const int length = text->GetLength();
    const char16_t* chars = text->GetText();
    const int orientation = OrientationIndex(content->GetOrientation());

    // Runs end at a line end (a line feed or the end of the text, which belong to no run) and
    // before a change of font or colour.
    std::vector<Run> runs;
    std::vector<Line> lines(1);
    int32_t x = 0, y = 0, totalHeight = 0;
    int start = 0;
    bool lineOpen = false;
    for (int k = 0; k <= length; ++k) {
        const TDTextChar c = text->GetCharAt(k);
        const bool lineEnd = c.Character == 10 || c.Character == 0;
        bool changes = false;
        if (k + 1 < length) {
            const TDTextChar next = text->GetCharAt(k + 1);
            changes = next.FontIndex != c.FontIndex || next.ColorIndex != c.ColorIndex;
        }
        if (!lineEnd && !changes)
            continue;
        Run run;
        run.start = start;
        // A line end is left out of the run, while a change is noticed one character ahead, so the
        // character at k still belongs to it.
        run.length = lineEnd ? k - start : k - start + 1;
        run.entry = GetRunFont(context, cache, marking, c.FontIndex, orientation);
        // Nothing has been appended yet, as strokes are made only after the whole layout, so the
        // path is unchanged on this return.
        if (!run.entry)
            return false;
        SIZE extent{0, 0};
        // An empty run, such as a blank line, is measured as one space so that its line has a
        // height; the space's width is counted as well.
        if (run.entry->Font)
            extent = run.entry->Font->Extent(run.length > 0
                                                 ? std::u16string_view(chars + start, run.length)
                                                 : std::u16string_view(u" "));
        // From here on cx is used as the length along the text and cy as the height of the line.
        if (run.entry->VectorFont && run.entry->Rotated)
            std::swap(extent.cx, extent.cy);
        Line& line = lines.back();
        run.line = int(lines.size()) - 1;
        run.x = x;
        x = Saturate(int64_t(x) + extent.cx);
        line.width = Saturate(int64_t(line.width) + extent.cx);
        line.height = std::max<int32_t>(line.height, extent.cy);
        line.ascent = std::max(line.ascent, run.entry->Ascent);
        line.y = y;
        lineOpen = true;
        runs.push_back(run);
        start = k + 1;
        if (lineEnd) {
            totalHeight = Saturate(int64_t(totalHeight) + line.height);
            y = Saturate(int64_t(y) + line.height);
            x = 0;
            lineOpen = false;
            if (int(lines.size()) == kMaxOutlineLines) {
                // Text counts as cut only when characters remain after this line end. A mark set
                // by an earlier content sharing the cache is kept.
                cache->TextCut = cache->TextCut || k + 1 < length;
                break;
            }
            // The end of the text opens no further line, but a line feed as the last character
            // does, and that empty line adds to the total height. Growing the vector may move its
            // elements, so the reference line must not be used after this.
            if (k < length)
                lines.emplace_back();
        }
        if (int(runs.size()) == kMaxOutlineRuns) {
            cache->TextCut = cache->TextCut || k + 1 < length;
            break;
        }
    }
    // A line cut short by the run limit still takes its height.
    if (lineOpen)
        totalHeight = Saturate(int64_t(totalHeight) + lines.back().height);

    const int32_t L = rect->left, T = rect->top, R = rect->right, B = rect->bottom;
    // For a quarter or three-quarter turn the text runs along the rectangle's height, so the two
    // extents used for alignment change places.
    const bool across = orientation % 2 == 1;
    const int32_t width = Saturate(int64_t(R) - L), height = Saturate(int64_t(B) - T);
    const int32_t extentAlong = across ? height : width;
    const int32_t extentAcross = across ? width : height;
    const int32_t verticalOffset =
        AlignOffset(totalHeight, extentAcross, content->GetVerticalAlign());
    for (const Run& run : runs) {
        const Line& line = lines[size_t(run.line)];
        const int32_t u = Saturate(
            int64_t(run.x) + AlignOffset(line.width, extentAlong, content->GetHorizontalAlign()));
        const int32_t v = Saturate(int64_t(line.y) + verticalOffset + line.ascent);
        POINT origin;
        // u runs along the text and v across it to the base line, each from the edge where the
        // turned text begins. In a rectangle from (0, 0) to (200, 100), u = 10 and v = 30 give
        // (10, 30) unturned, then (30, 90), (190, 70) and (170, 10) for orientations 1 to 3.
        switch (orientation) {
        case 1:
            origin = POINT{Saturate(int64_t(L) + v), Saturate(int64_t(B) - u)};
            break;
        case 2:
            origin = POINT{Saturate(int64_t(R) - u), Saturate(int64_t(B) - v)};
            break;
        case 3:
            origin = POINT{Saturate(int64_t(R) - v), Saturate(int64_t(T) + u)};
            break;
        default:
            origin = POINT{Saturate(int64_t(L) + u), Saturate(int64_t(T) + v)};
            break;
        }
        const int32_t height = run.entry->Font ? run.entry->Font->Metrics().tmHeight : 0;
        EngraveTextRun(*run.entry, origin.x, origin.y, chars + run.start, run.length, orientation,
                       height, *rect, path, *cache);
    }
    return true;
}

void AppendClippedSegment(POINT origin, POINT from, POINT to, const RECT& clip, TDEngravePath* path,
                          EngraveSegment& last) {
    const POINT start{Saturate(int64_t(origin.x) + from.x), Saturate(int64_t(origin.y) + from.y)};
    const POINT end{Saturate(int64_t(origin.x) + to.x), Saturate(int64_t(origin.y) + to.y)};
    POINT a = start, b = end;
    // Both ends inside: the segment is kept as it is.
    const auto inside = [&clip](const POINT& p) {
        return p.x >= clip.left && p.x <= clip.right && p.y >= clip.top && p.y <= clip.bottom;
    };
    // A stroke rejected by the clipping leaves last untouched, so the next one is still compared
    // with what was really appended.
    if (!(inside(start) && inside(end)) && !ClipSegmentToRect(&start, &end, &clip, &a, &b))
        return;
    if (SamePoint(a, last.Start) && SamePoint(b, last.End))
        return;
    // After a stroke from (0, 0) to (10, 0), one from (10, 0) to (10, 5) adds only its end and the
    // pen stays down; one starting elsewhere first adds a raised move. The comparison uses the
    // clipped ends, so a stroke cut at the rectangle's edge starts at the cut.
    if (!SamePoint(a, last.End))
        AppendPathPoint(path, a.x, a.y, 0);
    AppendPathPoint(path, b.x, b.y, 1);
    last.Start = a;
    last.End = b;
}

POINT FixedToSteps(FixedPoint p, int32_t height) {
    // A point at half the read height, 1770 * 65536, becomes 50 steps at a run height of 100. The
    // negative height turns the outline's upward y into the downward y of the steps.
    return POINT{MulDiv(p.x, height, kFixedReadHeight), MulDiv(p.y, -height, kFixedReadHeight)};
}

void AppendQuadraticSegment(POINT origin, FixedPoint p0, FixedPoint p1, FixedPoint p2,
                            int32_t height, const RECT& clip, TDEngravePath* path,
                            EngraveSegment& last) {
    // The points are taken as already turned; only the scaling and the shift to the origin happen
    // here.
    auto emit = [&](POINT a, POINT b) { AppendClippedSegment(origin, a, b, clip, path, last); };
    QuadraticChords(p0, p1, p2, height, emit);
}

template <typename Emit> void GlyphWalker<Emit>::Walk(const NativeContours& contours) const {
    const GlyphWalker& strokes = *this;
    const NativeContours::Point* points = contours.points.data();
    const size_t count = contours.points.size();
    size_t begin = 0;
    for (const uint32_t endIndex : contours.ends) {
        // Each end is one past its contour's last point. It is held to the number of points so
        // that the walk cannot read beyond them, and a contour without points is skipped.
        const size_t end = std::min<size_t>(endIndex, count);
        if (end <= begin)
            continue;
        // The first point is taken as the start of the contour whatever its kind.
        const FixedPoint first = AsFixed(points[begin]);
        FixedPoint current = first;
        // The point at i, or the start past the end of the contour.
        const auto pointAt = [&](size_t i) { return i < end ? AsFixed(points[i]) : first; };
        for (size_t i = begin + 1; i < end;) {
            switch (points[i].kind) {
            case NativeContours::kQuadraticControl: {
                const FixedPoint control = AsFixed(points[i]);
                FixedPoint to;
                // Two controls in a row imply a point halfway between them. Only the first is used
                // up, so the next pass takes the second as its own control. Otherwise the
                // following point ends the spline and both are passed, with the start standing in
                // when the contour ends on a control.
                if (i + 1 < end && points[i + 1].kind == NativeContours::kQuadraticControl) {
                    to = Midpoint(control, AsFixed(points[i + 1]));
                    i += 1;
                } else {
                    to = pointAt(i + 1);
                    i += 2;
                }
                strokes.Quadratic(current, control, to);
                current = to;
                break;
            }
            case NativeContours::kCubicControl: {
                // Points missing at the end of the contour are replaced by its start, so a last
                // curve may leave out its end point and still close.
                const FixedPoint c1 = AsFixed(points[i]), c2 = pointAt(i + 1), to = pointAt(i + 2);
                strokes.Cubic(current, c1, c2, to);
                current = to;
                i += 3;
                break;
            }
            default: {
                const FixedPoint to = AsFixed(points[i]);
                strokes.Stroke(current, to);
                current = to;
                ++i;
                break;
            }
            }
        }
        // A contour that already came back to its start gets no extra stroke, which would have no
        // length.
        if (current.x != first.x || current.y != first.y)
            strokes.Stroke(current, first);
        begin = end;
    }
}

namespace {

const std::vector<GlyphStroke>& StrokesOf(EngraveFontEntry& entry, char32_t c, int32_t height,
                                          int orientation, TDEngraveFontCache& cache) {
    // The key is the character alone, so an entry must be used with one height and one
    // orientation; EngraveOutlineText ensures this by taking the height from the entry's own font.
    // The strokes are kept unclipped and relative to the pen, which lets them serve any position.
    if (const auto found = entry.Glyphs.find(c); found != entry.Glyphs.end())
        return found->second;
    std::vector<GlyphStroke>& strokes = cache.Strokes;
    strokes.clear();
    entry.OutlineFont->ReadNativeContours(c, cache.Contours);
    auto emit = [&](POINT a, POINT b) { strokes.push_back(GlyphStroke{a, b}); };
    GlyphWalker<decltype(emit)>{height, orientation, emit}.Walk(cache.Contours);
    // The scratch buffer is overwritten by the next character that is not kept, so the caller has
    // to finish with the strokes before asking again.
    if (entry.Glyphs.size() >= kMaxKeptGlyphs)
        return strokes;
    // The strokes are copied, which leaves the scratch buffer its capacity. References to elements
    // of an unordered_map stay valid when it grows, so the result outlasts later insertions.
    return entry.Glyphs.emplace(c, strokes).first->second;
}

} // namespace

void AppendGlyphContours(const NativeContours& contours, POINT origin, int32_t height,
                         int orientation, const RECT& clip, TDEngravePath* path,
                         EngraveSegment& last) {
    auto emit = [&](POINT a, POINT b) { AppendClippedSegment(origin, a, b, clip, path, last); };
    // Works without a font entry and keeps no strokes. Any orientation code may be passed, as it
    // is brought to 0 to 3 here.
    GlyphWalker<decltype(emit)>{height, OrientationIndex(orientation), emit}.Walk(contours);
}
