// Drawing one content into its rectangle and fitting text fonts to their rectangles: the
// content operations of TDPtlBaseMarkingEditor.

#include "editors/contents/base_marking_editor.h"
#include "editors/contents/surface_images.h"

#include "foundation/geometry/oriented_frame.h"
#include "foundation/geometry/size_fit.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/layout/text_layout.h"
#include "marking/text/base_document.h"
#include "marking/text/font_tab.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "marking/text/text_measuring_device.h"
#include "marking/text/virtual_font.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/packed_dib.h"
#include "platform/text/ascii_case.h"
#include "platform/types/mul_div.h"
#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/texts/turned_text.h"
#include "vector/texts/vec_text.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <string_view>

namespace {

// The zoom texts are measured at when fitting: large, so that rounding hardly counts.
constexpr int32_t kMeasuringZoom = 15000;
// A fitted text takes this per mille of the limiting direction.
constexpr int32_t kFittedShare = 960;

COLORREF FromQColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

// The system's selection colours: the palette's when there is an application, else the
// classic ones.
void HighlightColours(COLORREF& background, COLORREF& text) {
    // The palette belongs to the GUI application; with a plain QCoreApplication, or no application
    // object, the cast gives null and the fixed colours below apply.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QPalette palette = QGuiApplication::palette();
        background = FromQColor(palette.color(QPalette::Highlight));
        text = FromQColor(palette.color(QPalette::HighlightedText));
        return;
    }
    background = RGB(0, 120, 215);
    text = RGB(255, 255, 255);
}

} // namespace

// Gives the rectangle a picture is drawn in: the whole target, stretched, unless the content is
// proportional. The result is true on both paths.
bool TDPtlBaseMarkingEditor::PicturePlacement(const TDContent* content, int32_t width,
                                              int32_t height, const TDRect& target,
                                              TDRect& placed) const {
    if (!content->IsProportional()) {
        placed = target;
        return true;
    }
    TDSize fitted;
    ScaleSizeToFit(fitted, TDSize(width, height), target.GetSize());
    int32_t offsetX = 0, offsetY = 0;
    // Only the direction with room to spare is aligned. A picture fitted to 100 by 50 in a 100 by
    // 100 target matches in width, so offsetY is computed for the 50 spare pixels and offsetX
    // stays 0; if both sides match, the second test computes an offset for equal widths.
    if (fitted.Width == target.Width)
        offsetY = GetAlignOffset(fitted.Height, target.Height, content->GetVerticalAlign());
    if (fitted.Height == target.Height)
        offsetX = GetAlignOffset(fitted.Width, target.Width, content->GetHorizontalAlign());
    placed = TDRect(target.X + offsetX, target.Y + offsetY, fitted.Width, fitted.Height);
    return true;
}

void TDPtlBaseMarkingEditor::DrawMetafileContent(const TDContent* content, const TDRect& target) {
    const TDMetafileContent* payload = content ? content->GetMetafileContent() : nullptr;
    const platform::EnhMetafile* metafile = payload ? payload->GetMetafile() : nullptr;
    if (!metafile || !metafile->IsValid())
        return;
    // The bounds are inclusive.
    TDRect placed;
    PicturePlacement(content, metafile->BoundsWidth(true), metafile->BoundsHeight(true), target,
                     placed);
    // PaintOnSurface puts the painter's origin at the top left of placed, so the metafile is
    // played at 0, 0 and not at the placed position.
    PaintOnSurface(Draw.Surface, placed, [&](QPainter& painter) {
        platform::PlayEnhMetafile(painter, *metafile, QRectF(0, 0, placed.Width, placed.Height));
    });
}

void TDPtlBaseMarkingEditor::DrawBitmapContent(const TDContent* content, const TDRect& target) {
    const TDBitmapContent* payload = content ? content->GetBitmapContent() : nullptr;
    if (!payload || payload->GetDib().empty())
        return;
    // The decoder finds the rows where the header puts them and refuses a block shorter than
    // the header says.
    QImage image;
    if (platform::DecodePackedDib(payload->GetDib(), image) != platform::DibResult::Ok ||
        image.isNull())
        return;
    TDRect placed;
    PicturePlacement(content, image.width(), image.height(), target, placed);
    PaintOnSurface(Draw.Surface, placed, [&](QPainter& painter) {
        painter.drawImage(QRect(0, 0, placed.Width, placed.Height), image);
    });
}

void TDPtlBaseMarkingEditor::DrawTextContent(const TDContent* content, const TDRect& target) {
    if (content)
        DrawTextRuns(content, target, TextEditor.IsEditing(content));
}

// Draws the content the text editor is working on, not one passed in; without an edited content
// nothing is drawn.
void TDPtlBaseMarkingEditor::DrawEditedText(const TDRect& target) {
    if (const TDContent* working = TextEditor.GetEditedContent())
        DrawTextRuns(working, target, true);
}

// Lays the text out once, then places each run by offsets along and across the lines, which
// ComputeOrientedFrame turns into a surface point. While a text is edited, orientation 0 and
// alignment 1 in both directions replace the content's own settings, so it is shown unturned until
// editing ends.
void TDPtlBaseMarkingEditor::DrawTextRuns(const TDContent* content, const TDRect& target,
                                          bool edited) {
    if (!Draw.Surface)
        return;
    const int orientation = edited ? 0 : content->GetOrientation();
    const int horizontal = edited ? 1 : content->GetHorizontalAlign();
    const int vertical = edited ? 1 : content->GetVerticalAlign();
    TDTextLayout layout(FontTab.get(), ColorTab.get());
    layout.Build(View.DeviceContext, content, &TextEditor);

    const RECT rect = target.GetRECT();
    TDOrientedFrame frame;
    frame.Orientation = uint8_t(orientation);
    // This first call sets no offsets; it serves to get the frame's width and height as the text
    // sees them, against which the block and its lines are aligned. The call in the loop repeats
    // it with offsets to get each run's point.
    ComputeOrientedFrame(rect, frame);
    const int32_t frameWidth = frame.Frame.Width, frameHeight = frame.Frame.Height;
    const int32_t offsetY = GetAlignOffset(layout.TotalHeight, frameHeight, vertical);
    COLORREF highlight = 0, highlightText = 0;
    HighlightColours(highlight, highlightText);

    const TDTextPayload* payload = content->GetTextPayload();
    const TDTextContent* text = content->GetTextContent();
    const std::u16string_view characters =
        text && payload ? std::u16string_view(content->GetText() ? content->GetText() : u"")
                        : std::u16string_view();
    for (int i = 0; i < layout.RunCount; ++i) {
        const TDTextRun& run = layout.Runs[i];
        // A run is skipped when it has no font handle, no length, or reaches past the characters,
        // which keeps substr within the text. Without a text content or payload the characters are
        // empty, so no run is drawn.
        if (!run.Font || !run.Font->GetHandle() || run.Length <= 0 ||
            run.Start + run.Length > int32_t(characters.size()))
            continue;
        const TDTextLine& line = layout.Lines[run.Line];
        TDOrientedFrame at;
        at.Orientation = uint8_t(orientation);
        at.OffsetA = GetAlignOffset(line.Width, frameWidth, horizontal) + run.X;
        // DrawTextRun takes a point on the base line, hence the line's ascent on top of the run's
        // position. With offsetY 10, run.Y 20 and an ascent of 12, OffsetB is 42.
        at.OffsetB = offsetY + run.Y + line.Ascent;
        ComputeOrientedFrame(rect, at);
        DrawTextRun(Draw.Surface, *run.Font->GetHandle(), at.Frame.X, at.Frame.Y,
                    characters.substr(size_t(run.Start), size_t(run.Length)),
                    run.Selected ? highlightText : run.Color, run.Selected, highlight);
    }
}

// Chooses the drawing method by content type and hands it the rectangle it needs: clip bounds text
// and places pictures, edited places a text being edited, and text and textUm give the same choice
// of method its pixel and its micrometre rectangle. Type 0 draws only while it is edited, so that
// what is typed into it shows.
void TDPtlBaseMarkingEditor::DrawContentByType(const TDContent* content, const TDRect& clip,
                                               const TDRect& edited, const TDRect& text,
                                               const TDRect& textUm) {
    if (!content || !Draw.Surface)
        return;
    const bool editing = TextEditor.IsEditing(content);
    switch (content->GetType()) {
    case 0:
        if (editing)
            DrawEditedText(edited);
        break;
    case 1: {
        platform::DrawingSurface* surface = Draw.Surface;
        const platform::SurfaceState beforeText = surface->SaveState();
        // The new clip is intersected with the current one, so a text cannot reach outside an area
        // the caller has already narrowed. The saved state is restored after drawing, or later
        // contents would stay clipped to this rectangle.
        surface->SetClipArea(surface->ClipArea() & QRect(clip.X, clip.Y, clip.Width, clip.Height));
        if (editing)
            DrawEditedText(edited);
        else
            DrawTextContentAuto(content, text, textUm);
        surface->RestoreState(beforeText);
        break;
    }
    case 2:
        DrawMetafileContent(content, clip);
        break;
    case 3:
        DrawBitmapContent(content, clip);
        break;
    default:
        break;
    }
}

void TDPtlBaseMarkingEditor::DrawTextContentAuto(const TDContent* content, const TDRect& pixels,
                                                 const TDRect& um) {
    if (!content)
        return;
    const TDTextAttributes* attributes = content->GetTextAttributes();
    const TDVirtualFont* font = attributes ? attributes->GetFont() : nullptr;
    // Both conditions must hold for vector drawing: the Plotter flag and the vector face name,
    // compared without regard to ASCII case. The vector path takes micrometres because the screen
    // engine applies scroll and zoom itself; the other path takes pixels.
    if (font && font->Plotter && platform::AsciiEqualNoCase(font->FaceName, kVectorFontFace))
        DrawVectorTextContent(content, um);
    else
        DrawTextContent(content, pixels);
}

void TDPtlBaseMarkingEditor::DrawVectorTextContent(const TDContent* content, const TDRect& target) {
    if (!content || !Draw.Surface)
        return;
    TDVecFont* vectorFont = TDFontManager::GetInstance()->GetDefaultFont();
    const TDTextAttributes* attributes = content->GetTextAttributes();
    const TDVirtualFont* font = attributes ? attributes->GetFont() : nullptr;
    // The line height is a divisor below. Written as a negated comparison, the test turns away
    // zero, negative values and a NaN alike.
    if (!vectorFont || !font || !(vectorFont->GetLineHeight() > 0))
        return;
    const bool edited = TextEditor.IsEditing(content);
    const int orientation = edited ? 0 : content->GetOrientation();
    const int8_t horizontal = edited ? 1 : int8_t(content->GetHorizontalAlign());
    const int8_t vertical = edited ? 1 : int8_t(content->GetVerticalAlign());

    // ScaleY makes one line of the vector font as high as the font's Height, and the width is a
    // per mille share of that scale, 0 standing for 1000. Height 5000, line height 20 and Width
    // 800 give ScaleY 250 and ScaleX 200.
    const double scaleY = double(font->Height) / vectorFont->GetLineHeight();
    const int32_t widthFactor = font->Width == 0 ? 1000 : font->Width;
    TDVecTextAttributes record;
    record.ScaleX = widthFactor / 1000.0 * scaleY;
    record.ScaleY = scaleY;
    record.Angle = 0;
    record.Incline = 0;
    record.LineSpacing = 0;
    record.CharSpacing = 1000.0;
    record.Vertical = 1;
    record.Underline = 0;
    // Alignments 1, 2 and 3 become justifications 0, 1 and 2; any other value is treated like 2.
    record.Justification = horizontal == 1 ? 0 : horizontal == 3 ? 2 : 1;
    record.VerticalAlignment = 0;
    record.Resolution = 4;
    record.Font = vectorFont;
    record.LineWidth = Main ? Main->GetVectorFontLineWidth() : 0;

    TDVecText text;
    text.SetAttributes(record);
    const TDTextColor* color = content->GetTextColor();
    text.SetColor(color ? color->Color : 0);
    text.SetText(content->GetText() ? content->GetText() : u"");
    // Placement needs the attributes and the characters already set. It works in the units of
    // target; the view's origin and zoom go to the engine and have to be set before Draw. The
    // view's zoom is per mille, so 1500 becomes 1.5.
    PlaceTurnedText(text, orientation, horizontal, vertical, target);
    ScreenEngine.SetScrollX(View.GetOriginX());
    ScreenEngine.SetScrollY(View.GetOriginY());
    ScreenEngine.SetZoom(View.GetZoom() / 1000.0);
    text.Draw(&ScreenEngine, false);
}

// Measures how much of its rectangle a text takes, in per mille of the tighter direction: 1000
// fills it, 1250 is a quarter too large. The text is cut into runs of one font, whose widths add
// up to a line and whose greatest height is the line's. The result stays 0 when there is no text,
// document or device to measure with.
void TDPtlBaseMarkingEditor::MeasureTextFit(const TDRect& rect, const TDContent* content,
                                            int32_t& result) {
    result = 0;
    const TDTextContent* text = content ? content->GetTextContent() : nullptr;
    const TDBaseDocument* document = GetDocument();
    if (!text || !document || !Draw.Text || !View.DeviceContext)
        return;
    const int orientation = content->GetOrientation();
    TDFontTab fonts(document->GetTextRef(), Draw.Text, kMeasuringZoom);
    const int32_t length = text->GetLength();
    int64_t lineWidth = 0, lineHeight = 0, blockWidth = 0, totalHeight = 0;
    int32_t runStart = 0;
    // The loop includes the position at length, which closes the last line as a line feed closes
    // the others. GetCharAt is therefore asked for positions up to length + 1.
    for (int32_t position = 0; position <= length; ++position) {
        const TDTextChar here = text->GetCharAt(position);
        const TDTextChar next = text->GetCharAt(position + 1);
        const bool lineEnd = here.Character == u'\n' || position == length;
        // A run reaching a line end is closed by it; a change of font closes it before.
        const bool nextEndsLine = next.Character == u'\n' || position + 1 == length;
        // In "AB", line feed, "C" with one font, positions 0 and 1 continue, and the line feed at
        // 2 closes the run "AB". Position 3 continues because the end follows, and position 4
        // closes "C". A line feed in another font does not split the run before it.
        if (!lineEnd && (nextEndsLine || next.FontIndex == here.FontIndex))
            continue;
        // The run: [runStart, position], without the line feed or terminator closing it.
        const int32_t runEnd = lineEnd ? position : position + 1;
        const TDTextChar first = text->GetCharAt(runStart);
        // A run takes the font of its first character; if no physical font is found, it adds
        // neither width nor height.
        if (TDPhysicalFont* font = fonts.GetPhysicalFont(first.FontIndex, orientation)) {
            View.DeviceContext->SelectFont(*font);
            std::u16string characters;
            for (int32_t i = runStart; i < runEnd; ++i)
                characters += text->GetCharAt(i).Character;
            // The run is empty only on an empty line. A blank is measured in its place, so that
            // the line still gets a height from the font of its line feed or terminator.
            SIZE extent = View.DeviceContext->GetTextExtentPoint32W(
                characters.empty() ? std::u16string_view(u" ") : std::u16string_view(characters));
            // The sums below take cx along the line and cy across it, so a vertical font's extents
            // change places first.
            if (font->IsVerticalFont())
                std::swap(extent.cx, extent.cy);
            lineWidth += extent.cx;
            lineHeight = std::max<int64_t>(lineHeight, extent.cy);
        }
        // A text that ends in a line feed counts one more, empty line: "A" and a line feed close
        // one line at position 1 and another at position 2.
        if (lineEnd) {
            totalHeight += lineHeight;
            blockWidth = std::max(blockWidth, lineWidth);
            lineWidth = lineHeight = 0;
        }
        runStart = position + 1;
    }
    // In orientations 1 and 3 the lines run along the rectangle's height, so the totals are
    // exchanged before each is compared with the space in its direction.
    if (orientation == 1 || orientation == 3)
        std::swap(blockWidth, totalHeight);
    const int32_t dpiX = Draw.Text->GetDeviceCaps(platform::LOGPIXELSX);
    const int32_t dpiY = Draw.Text->GetDeviceCaps(platform::LOGPIXELSY);
    // The margins are subtracted in 64 bits, since extreme 32-bit values would overflow; clamp32
    // brings the result back into range for UmToPixels.
    const int64_t availableUmX =
        int64_t(rect.Width) - content->GetLeftMargin() - content->GetRightMargin();
    const int64_t availableUmY =
        int64_t(rect.Height) - content->GetTopMargin() - content->GetBottomMargin();
    auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const int32_t availableX = UmToPixels(clamp32(availableUmX), kMeasuringZoom, dpiX);
    const int32_t availableY = UmToPixels(clamp32(availableUmY), kMeasuringZoom, dpiY);
    // The space is converted at the same zoom the text was measured at, so the ratios do not
    // depend on the zoom. A block 1200 wide in 1000 pixels and 500 high in 1000 gives 1200, the
    // larger ratio.
    result = std::max(platform::MulDiv(clamp32(totalHeight), 1000, availableY),
                      platform::MulDiv(clamp32(blockWidth), 1000, availableX));
}

// Makes the font smaller when the text is larger than its rectangle. A text that fits is left
// alone and not enlarged, and so is one that could not be measured, whose fit is 0.
void TDPtlBaseMarkingEditor::AdjustContentFont(const TDRect& rect, TDContent* content) {
    int32_t fit = 0;
    MeasureTextFit(rect, content, fit);
    if (fit <= 1000)
        return;
    const TDTextAttributes* attributes = content->GetTextAttributes();
    if (!attributes || !attributes->GetFont())
        return;
    // The height is changed on a clone, so the font held by the attributes is not altered in
    // place; the clone is deleted here once SetFont has been called.
    TDVirtualFont* font = TDVirtualFont::Clone(attributes->GetFont());
    // Height 5000 with a fit of 1250 becomes 5000 * 960 / 1250 = 3840, which leaves the text at
    // about 96 percent of the tighter direction.
    font->Height = platform::MulDiv(font->Height, kFittedShare, fit);
    content->SetFont(font);
    TDVirtualFont::Delete(font);
}
