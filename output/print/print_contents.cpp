/*
 * Draws texts, pictures and rectangle edges onto a printer page with the job's painter. A text
 * goes either to the vector font, laid out in micrometres and drawn by the job's engine, or to the
 * device path, which works in pixels. The device path first splits the text into runs and lines
 * while measuring them, then aligns and draws them, because a line's offset depends on its full
 * width. Fonts come from a cache that fills on first use, and the runs point into it, so it must
 * not be allocated anew while a text is being printed. Pictures share one placement step.
 */
#include "output/print/print_contents.h"

#include "foundation/geometry/oriented_frame.h"
#include "foundation/geometry/size_fit.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/core/marking_enums.h"
#include "marking/text/text_color.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/outline_text.h"
#include "output/print/printer_engine.h"
#include "output/vector_font_text.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/packed_dib.h"
#include "vector/texts/vec_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace {

// Saves the painter's state (clip, pen, font, transform) and puts it back at the end.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterStateGuard() { painter_.restore(); }

private:
    QPainter& painter_;
};

// The result serves both as a slot in the font cache and as a number of quarter turns, so it has
// to stay within 0 to 3.
int EntryIndex(int orientation) {
    return orientation >= 1 && orientation <= 3 ? orientation : 0;
}

QRect ToQRect(const RECT& r) {
    // RECT leaves out its right and bottom edges while QRect's corner points are included, hence
    // the minus 1: left 10 and right 20 cover columns 10 to 19, a width of 10.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The device font of a face: its family at its em height in pixels, its styles and its width.
QFont DeviceFont(const platform::TextFace& face) {
    const platform::TEXTMETRIC& m = face.Metrics();
    QFont font(QString::fromStdString(face.Family()));
    // Qt's pixel size is the em height, which is the cell height without the internal leading. It
    // must be above zero, so at least 1 is passed.
    font.setPixelSize(std::max<int>(1, m.tmHeight - m.tmInternalLeading));
    font.setWeight(m.tmWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(m.tmItalic != 0);
    font.setUnderline(m.tmUnderlined != 0);
    font.setStrikeOut(m.tmStruckOut != 0);
    if (face.ScaleY() > 0) {
        // Qt's stretch is a percentage of the normal width: a ScaleX of 0.8 against a ScaleY of
        // 1.0 gives 80. The clamp holds it in the range Qt accepts.
        const int stretch = int(std::lround(100 * face.ScaleX() / face.ScaleY()));
        if (stretch != 100)
            font.setStretch(std::clamp(stretch, 1, 4000));
    }
    font.setKerning(false);
    return font;
}

struct RunExtent {
    int32_t Advance = 0;
    int32_t Height = 0;
};

// Emulated text is measured on the face's outlines, device text on the device's font.
RunExtent MeasureRun(const PrintContext& context, const PrintFontEntry& entry,
                     std::u16string_view text) {
    // An empty run is measured as one space, so that a blank line still has a height.
    if (text.empty())
        text = u" ";
    RunExtent extent;
    if (context.EmulateTrueType) {
        const SIZE size = entry.Face->Extent(text);
        extent = RunExtent{size.cx, size.cy};
    } else {
        // The metrics are taken for the painter's device, because pixel widths depend on its
        // resolution.
        const QFontMetricsF metrics(entry.Font, context.Painter->device());
        const QString s = QString::fromUtf16(text.data(), qsizetype(text.size()));
        extent = RunExtent{int32_t(std::lround(metrics.horizontalAdvance(s))),
                           int32_t(std::lround(metrics.height()))};
    }
    if (entry.IsStrokeFont && entry.IsRotated)
        std::swap(extent.Advance, extent.Height);
    return extent;
}

struct TextRun {
    int32_t X = 0, Y = 0;
    int Start = 0, Length = 0, Line = 0;
    int32_t Color = 0;
    const PrintFontEntry* Entry = nullptr;
};

struct TextLine {
    int32_t Width = 0, Height = 0, Ascent = 0, Y = 0;
};

// The device point of a point of the turned text frame.
QPoint FramePoint(const RECT& device, int orientation, int32_t a, int32_t b) {
    TDOrientedFrame frame;
    frame.Orientation = uint8_t(orientation);
    frame.OffsetA = a;
    frame.OffsetB = b;
    ComputeOrientedFrame(device, frame);
    return QPoint(frame.Frame.X, frame.Frame.Y);
}

// Works in an upright frame, where x runs along the line and y down the lines, and turns to device
// points only when drawing. A missing font is found during the measuring pass, so false comes back
// before any of this text is drawn.
bool PrintDeviceText(const PrintContext& context, TDPrintFontCache& cache, const TDTextRef& ref,
                     const TDContent& content, const RECT& device) {
    const TDTextContent* text = content.GetTextContent();
    if (!text)
        return true;
    // Codes other than 1, 2 and 3 print upright.
    const int orientation = EntryIndex(content.GetOrientation());
    const std::u16string_view chars(text->GetText(), size_t(text->GetLength()));
    std::vector<TextRun> runs;
    std::vector<TextLine> lines(1);
    int32_t totalHeight = 0;
    bool lineOpen = false;
    int runStart = 0;
    // The loop also visits the position just after the last character, where a code of 0 closes
    // the last line.
    for (int k = 0; k <= text->GetLength(); ++k) {
        const TDTextChar c = text->GetCharAt(k);
        const TDTextChar n = text->GetCharAt(k + 1);
        const bool endsLine = c.Character == 10 || c.Character == 0;
        // A run goes on until the line ends or the next character has another font or colour.
        if (!endsLine && n.FontIndex == c.FontIndex && n.ColorIndex == c.ColorIndex)
            continue;
        if (int(runs.size()) >= kMaxPrintRuns)
            break;
        // The line end itself is not part of the run: a run from 5 that stops after character 7
        // has length 3, but only 2 when 7 is the line feed.
        const int length = endsLine ? k - runStart : k - runStart + 1;
        const PrintFontEntry* entry = GetPrintFont(context, cache, ref, c.FontIndex, orientation);
        if (!entry)
            return false;
        const RunExtent extent =
            MeasureRun(context, *entry, chars.substr(size_t(runStart), size_t(length)));
        TextLine& line = lines.back();
        const TDTextColor* color = ref.GetColor(c.ColorIndex);
        // The run starts at the width gathered so far, so the line's width may grow only after
        // this.
        runs.push_back(TextRun{line.Width, line.Y, runStart, length, int(lines.size()) - 1,
                               color ? color->Color : 0, entry});
        line.Width += extent.Advance;
        line.Height = std::max(line.Height, extent.Height);
        // The largest ascent gives the outlines of mixed fonts one common baseline.
        line.Ascent = std::max(line.Ascent, entry->Ascent);
        lineOpen = true;
        runStart = k + 1;
        if (endsLine) {
            totalHeight += line.Height;
            lineOpen = false;
            if (int(lines.size()) >= kMaxPrintLines)
                break;
            // The next line starts below this one: heights of 40 and 30 put the lines at 0, 40 and
            // 70. Adding a line may move the vector's storage, so the reference to the current
            // line must not be used after this.
            lines.push_back(TextLine{0, 0, 0, line.Y + line.Height});
        }
    }
    // The loop can stop in the middle of a line, for example at the run limit; that line's height
    // is still missing from the total.
    if (lineOpen)
        totalHeight += lines.back().Height;

    TDOrientedFrame frame;
    frame.Orientation = uint8_t(orientation);
    ComputeOrientedFrame(device, frame);
    // The block of lines is aligned vertically as a whole, whereas the horizontal offset below is
    // worked out for each line.
    const int32_t verticalOffset =
        GetAlignOffset(totalHeight, frame.Frame.Height, content.GetVerticalAlign());
    QPainter& painter = *context.Painter;
    for (const TextRun& run : runs) {
        const TextLine& line = lines[size_t(run.Line)];
        const int32_t x =
            run.X + GetAlignOffset(line.Width, frame.Frame.Width, content.GetHorizontalAlign());
        const int32_t y = run.Y + verticalOffset;
        const QColor color = ColorFromRef(run.Color);
        const std::u16string_view piece = chars.substr(size_t(run.Start), size_t(run.Length));
        // Empty runs come from blank lines, or from a line feed whose font or colour differs from
        // the text before it; they counted for the layout but have nothing to draw.
        if (piece.empty())
            continue;
        // A stroke font has no outlines to trace, so it goes through the painter's text output
        // even with emulation on.
        if (run.Entry->IsStrokeFont || !context.EmulateTrueType) {
            const QPoint at = FramePoint(device, orientation, x, y);
            PainterStateGuard state(painter);
            painter.setFont(run.Entry->Font);
            painter.setPen(color);
            painter.translate(at);
            // Moving before turning makes the run's own corner the pivot. Qt turns clockwise for
            // positive angles, so code 1 turns the text 90 degrees counter-clockwise. The guard
            // undoes both before the next run.
            painter.rotate(-90.0 * EntryIndex(orientation));
            const QFontMetricsF metrics(run.Entry->Font, painter.device());
            // Qt places text by its baseline, while the point is the top of the line, so the text
            // goes down by the ascent.
            painter.drawText(QPointF(0, metrics.ascent()),
                             QString::fromUtf16(piece.data(), qsizetype(piece.size())));
        } else {
            // The glyph outlines drawn as lines from the line's baseline.
            const QPoint at = FramePoint(device, orientation, x, y + line.Ascent);
            // The face was created for this orientation, so the outline needs only its starting
            // point and no turn of the painter.
            const QPainterPath outline = run.Entry->Face->Outline(QPointF(at), piece);
            PainterStateGuard state(painter);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawPath(outline);
        }
    }
    return true;
}

void PrintVectorText(const PrintContext& context, const TDTextRef& ref, const TDContent& content,
                     const RECT& micrometres) {
    // Without an engine the text is left out, and the caller is not told; the same holds when the
    // layout fails below.
    if (!context.Engine)
        return;
    const TDRect layout(micrometres.left, micrometres.top,
                        rect_detail::Sub(micrometres.right, micrometres.left),
                        rect_detail::Sub(micrometres.bottom, micrometres.top));
    TDVecText text;
    if (!LayOutVectorFontText(&ref, content, layout, 4, context.VectorFontLineWidth, text))
        return;
    const TDTextContent* textContent = content.GetTextContent();
    // The whole text takes the colour of its first character, whatever colours follow.
    const TDTextColor* color = ref.GetColor(textContent->GetCharAt(0).ColorIndex);
    // The text object hands its own colour to the engine when it draws.
    text.SetColor(color ? color->Color : 0);
    context.Engine->SetColor(color ? color->Color : 0);
    text.Draw(context.Engine, false);
}

// The picture of the given size in the target: stretched, or fitted keeping its proportions and
// aligned along the side it leaves free.
QRect PlacePicture(const TDContent& content, const RECT& device, TDSize picture) {
    const TDSize target(device.right - device.left, device.bottom - device.top);
    if (!content.IsProportional())
        return QRect(device.left, device.top, target.Width, target.Height);
    TDSize fitted;
    ScaleSizeToFit(fitted, picture, target);
    int32_t dx = 0, dy = 0;
    // A fitted picture fills one side, and alignment uses up the room on the other. A 200 by 100
    // picture fitted into 100 by 100 becomes 100 by 50, so the vertical alignment decides where
    // the 50 free rows go.
    if (fitted.Width == target.Width)
        dy = GetAlignOffset(fitted.Height, target.Height, content.GetVerticalAlign());
    if (fitted.Height == target.Height)
        dx = GetAlignOffset(fitted.Width, target.Width, content.GetHorizontalAlign());
    return QRect(device.left + dx, device.top + dy, fitted.Width, fitted.Height);
}

} // namespace

bool TDPrintFontCache::Allocate(int fontCount) {
    try {
        // Starts the cache afresh with four entries per font and takes a negative count as zero.
        // Pointers handed out earlier are no longer valid afterwards.
        entries_.assign(size_t(std::max(fontCount, 0)) * 4, PrintFontEntry{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

PrintFontEntry* TDPrintFontCache::GetEntry(int fontIndex, int orientation) {
    // Font 2 at orientation 3 is entry 11. A negative font index wraps to a huge number here, but
    // the check below refuses it before an entry is touched.
    const size_t index = size_t(fontIndex) * 4 + size_t(EntryIndex(orientation));
    if (fontIndex < 0 || index >= entries_.size())
        return nullptr;
    return &entries_[index];
}

PrintFontEntry* GetPrintFont(const PrintContext& context, TDPrintFontCache& cache,
                             const TDTextRef& ref, int fontIndex, int orientation) {
    PrintFontEntry* entry = cache.GetEntry(fontIndex, orientation);
    const TDVirtualFont* font = ref.GetFont(fontIndex);
    if (!entry || !font)
        return nullptr;
    // An entry that was made but has no face records a failed attempt, so the same font is not
    // tried again for every run.
    if (entry->Made)
        return entry->Face ? entry : nullptr;
    entry->Made = true;
    entry->Face = platform::TextFace::Create(
        MakeLogFont(*font, EntryIndex(orientation), ScaleToDeviceY(context, font->Height)));
    if (!entry->Face)
        return nullptr;
    const platform::TEXTMETRIC& metrics = entry->Face->Metrics();
    entry->Font = DeviceFont(*entry->Face);
    // The vector bit alone is not enough, since TrueType faces can carry it too; only a vector
    // face that is not TrueType counts as a stroke font.
    entry->IsStrokeFont = (metrics.tmPitchAndFamily & platform::TMPF_VECTOR) &&
                          !(metrics.tmPitchAndFamily & platform::TMPF_TRUETYPE);
    entry->IsRotated = EntryIndex(orientation) % 2 == 1;
    // The ascent must come from the same source as the measured heights: the face's metrics under
    // emulation, the Qt font otherwise. As it is cached, the emulation setting must not change
    // while the cache is in use.
    entry->Ascent =
        context.EmulateTrueType || !context.Painter
            ? metrics.tmAscent
            : int32_t(std::lround(QFontMetricsF(entry->Font, context.Painter->device()).ascent()));
    return entry;
}

bool PrintTextContent(const PrintContext* context, TDPrintFontCache* cache, const TDTextRef* ref,
                      const TDContent* content, const RECT* device, const RECT* micrometres) {
    if (!context || !context->Painter || !cache || !ref || !content || !device || !micrometres)
        return false;
    // The guard comes before the clip, so the caller's own clip returns on every way out,
    // including a failure.
    PainterStateGuard state(*context->Painter);
    context->Painter->setClipRect(ToQRect(*device));
    if (IsVectorFontText(ref, *content)) {
        PrintVectorText(*context, *ref, *content, *micrometres);
        return true;
    }
    return PrintDeviceText(*context, *cache, *ref, *content, *device);
}

bool PrintMetafileContent(const PrintContext& context, const TDContent& content,
                          const RECT& device) {
    const TDMetafileContent* picture = content.GetMetafileContent();
    const platform::EnhMetafile* metafile = picture ? picture->GetMetafile() : nullptr;
    if (!context.Painter || !metafile || !metafile->IsValid())
        return false;
    // The metafile's bounds matter only for their proportions; the size on the page comes from the
    // target rectangle.
    const QRect target = PlacePicture(
        content, device, TDSize(metafile->BoundsWidth(false), metafile->BoundsHeight(false)));
    // Playing the records can change the painter's pen, brush or transform, and the guard keeps
    // that from reaching later contents.
    PainterStateGuard state(*context.Painter);
    return platform::PlayEnhMetafile(*context.Painter, *metafile, QRectF(target));
}

bool PrintBitmapContent(const PrintContext& context, const TDContent& content, const RECT& device) {
    const TDBitmapContent* picture = content.GetBitmapContent();
    if (!context.Painter || !picture)
        return false;
    QImage image;
    // Decoding comes before placement because the image's pixel size supplies the proportions.
    if (platform::DecodePackedDib(picture->GetDib(), image) != platform::DibResult::Ok)
        return false;
    const QRect target = PlacePicture(content, device, TDSize(image.width(), image.height()));
    context.Painter->drawImage(target, image);
    return true;
}

void DrawRectEdges(QPainter& painter, const RECT& rect, int edges) {
    // The far corners lie one pixel inside, since the rectangle leaves out its right and bottom:
    // from 0, 0 to 100, 50 the lines meet at column 99 and row 49.
    const QPoint topLeft(rect.left, rect.top), topRight(rect.right - 1, rect.top);
    const QPoint bottomRight(rect.right - 1, rect.bottom - 1),
        bottomLeft(rect.left, rect.bottom - 1);
    // Each bit is tested by itself, so any mix works: 5 draws the top and the bottom, and 0 draws
    // nothing.
    if (edges & kPrintEdgeTop)
        painter.drawLine(topLeft, topRight);
    if (edges & kPrintEdgeRight)
        painter.drawLine(topRight, bottomRight);
    if (edges & kPrintEdgeBottom)
        painter.drawLine(bottomRight, bottomLeft);
    if (edges & kPrintEdgeLeft)
        painter.drawLine(bottomLeft, topLeft);
}
