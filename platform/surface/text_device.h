#pragma once

// Text measurement and glyph drawing with the rules of Windows text: a LOGFONT becomes a face
// found by name through fontconfig and read with FreeType. A positive lfHeight is the cell height
// (the face's win ascent plus win descent), a negative one the character (em) height; a positive
// lfWidth is the average character width wanted and scales the face horizontally. Extents add
// whole-pixel advances without kerning. Outlines are unhinted, so measuring and drawing agree at
// every size. The Liberation faces stand in for Arial, Times New Roman and Courier New.

#include "platform/surface/uninitialized_allocator.h"
#include "platform/types/win_types.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QPainterPath;

namespace platform {

// The wide twin of LOGFONTA, as metafile records carry it.
#pragma pack(push, 4)
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char16_t lfFaceName[LF_FACESIZE];
};
#pragma pack(pop)
static_assert(sizeof(LOGFONTW) == 92);

// Bits of tmPitchAndFamily; TMPF_FIXED_PITCH set means a variable pitch, as Windows has it.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
// lfPitchAndFamily: pitch in the low bits, family in the high nibble.
constexpr BYTE FIXED_PITCH = 0x01;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// GetDeviceCaps indices.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

struct TEXTMETRIC {
    LONG tmHeight = 0; // ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0; // cell height minus em height
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

struct FaceFile;

// The records of a native glyph outline (see TextFace::NativeOutline) laid out flat, one record
// a callback of the outline walk: a polygon start with its start point, a line to one point, a
// quadratic spline piece (its control point and end) or a cubic one (two controls and the end).
// Every point is two 16.16 fixed-point values in pixels, y upwards from the base line. Kept by
// callers that read many outlines, so that the buffers are reused.
struct NativeOutlineRecords {
    enum Kind : uint8_t { kPolygon = 0, kLine = 1, kQSpline = 2, kCubic = 3 };
    // The points of a record of each kind.
    static constexpr int kPointsOf[4] = {1, 1, 2, 3};

    std::vector<uint8_t> kinds;
    std::vector<int32_t> points; // x, y of every record's points in order

    void Clear() {
        kinds.clear();
        points.clear();
    }
};

// The same outline as its points contour by contour, in the order of the records: each contour
// its start point, then the points of its pieces (a line its end; a quadratic spline piece its
// control point and end; a cubic one its two controls and end), the last piece ending on the
// start. Kept by callers that read many outlines, so that the buffers are reused; a read grows
// them without zero-filling what it is about to write.
struct NativeContours {
    enum Kind : uint8_t { kOn = 0, kQuadraticControl = 1, kCubicControl = 2, kCubicEnd = 3 };
    struct Point {
        int32_t x, y; // 16.16 fixed-point pixels, y upwards from the base line
        uint8_t kind;
    };

    std::vector<Point, UninitializedAllocator<Point>> points;
    std::vector<uint32_t> ends; // one past the last point of each contour
    bool cubic = false;         // some piece is cubic

    void Clear() {
        points.clear();
        ends.clear();
        cubic = false;
    }
};

// One font realised at its size: the stand-in for a font handle. Immutable and shareable.
class TextFace {
public:
    // Null when no face can be found or read.
    static std::shared_ptr<const TextFace> Create(const LOGFONTA& font);
    static std::shared_ptr<const TextFace> Create(const LOGFONTW& font);

    const TEXTMETRIC& Metrics() const { return metrics_; }
    // Escapement in tenths of a degree, counter-clockwise.
    LONG Escapement() const { return escapement_; }
    // The same turn in degrees, less than a full turn either way.
    double EscapementDegrees() const { return double(escapement_ % 3600) / 10; }
    // The family name, style name and file of the face found.
    const std::string& Family() const;
    const std::string& Style() const;
    const std::string& File() const;
    // Pixels a font unit, vertically and horizontally (the width factor included).
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }

    // The whole-pixel advance of one character.
    LONG Advance(char32_t character) const;
    // The unhinted outline of one character in the native glyph-outline form of Windows: for each
    // contour a 16-byte polygon header (total size, type 24, start point), then curve records of
    // a 16-bit kind (1 line, 2 quadratic spline, 3 cubic spline), a 16-bit point count and the
    // points; every point is two 16.16 fixed-point values in pixels, y upwards from the base
    // line. Each quadratic piece is one record of its control point and end. Empty for a blank
    // or a character the face lacks; *cellIncX, when given, receives the whole-pixel advance.
    std::string NativeOutline(char32_t character, LONG* cellIncX = nullptr) const;
    // The same outline as flat records (cleared first), each line a record of its own;
    // *cellIncX as above.
    void ReadNativeOutline(char32_t character, NativeOutlineRecords& records,
                           LONG* cellIncX = nullptr) const;
    // The same outline as points contour by contour (cleared first); *cellIncX as above.
    void ReadNativeContours(char32_t character, NativeContours& contours,
                            LONG* cellIncX = nullptr) const;
    // Width of the text (advances, no kerning) and the cell height.
    SIZE Extent(std::u16string_view text) const;

    // The outline of the text with its left baseline end at `origin`, turned by the escapement;
    // `dx`, when given, holds the distance from each character to the next (one a UTF-16 unit).
    QPainterPath Outline(QPointF origin, std::u16string_view text,
                         std::span<const int32_t> dx = {}) const;
    // Fills that outline (underline and strike-out included) in `color`.
    void Draw(QPainter& painter, QPointF origin, std::u16string_view text, const QColor& color,
              std::span<const int32_t> dx = {}) const;

    // The text as Draw fills it without antialiasing with its origin at (0, 0), on a transparent
    // ARGB32 image (null when nothing is drawn) whose top-left corner lies at `offset` from the
    // origin: a pixel is either the colour or transparent.
    struct TextImage {
        QImage image;
        QPoint offset;
    };
    // That image, kept with the face for the next call with the same text and colour: a repaint
    // draws the same texts again. Nothing for a text whose image would be too large to keep.
    std::optional<TextImage> Image(std::u16string_view text, QRgb color) const;

    TextFace(std::shared_ptr<FaceFile> file, const LOGFONTA& font);
    ~TextFace();

private:
    struct ImageCache;

    std::shared_ptr<FaceFile> file_;
    TEXTMETRIC metrics_;
    LONG escapement_ = 0;
    double scaleX_ = 1, scaleY_ = 1;
    std::unique_ptr<ImageCache> images_;
};

// The text side of a device context: its resolution and the font selected into it.
class TextDevice {
public:
    // The screen: 96 pixels an inch.
    static TextDevice Screen();
    // A printer or any other device of this resolution.
    TextDevice(int dpiX, int dpiY);

    // LOGPIXELSX, LOGPIXELSY; 0 for any other index.
    int GetDeviceCaps(int index) const;
    // Selects a face and answers the one selected before; a null face selects nothing and
    // answers null.
    std::shared_ptr<const TextFace> SelectFont(std::shared_ptr<const TextFace> face);
    // The selected face; a device starts with a 16-pixel sans-serif face.
    const std::shared_ptr<const TextFace>& CurrentFont() const;
    TEXTMETRIC GetTextMetrics() const;
    SIZE GetTextExtentPoint32W(std::u16string_view text) const;
    // Narrow text in code page 1252.
    SIZE GetTextExtentPoint32A(std::string_view text) const;

private:
    int dpiX_, dpiY_;
    mutable std::shared_ptr<const TextFace> font_;
};

} // namespace platform
