#pragma once

// The contents of marking elements and strip cells on a printer page: texts in printer fonts,
// in glyph outlines drawn as lines (emulation on), or in the program's vector font through the
// job's engine; metafile and bitmap pictures stretched or fitted and aligned; and the edges of
// element and cell rectangles.

#include "output/print/print_context.h"
#include "platform/surface/text_device.h"

#include <QFont>

#include <memory>
#include <vector>

class TDContent;
class TDTextRef;

// The most runs and lines one text content lays out; text beyond them is not printed.
constexpr int kMaxPrintRuns = 512;
constexpr int kMaxPrintLines = 256;

// A document font realised for one orientation on the job's device.
struct PrintFontEntry {
    bool Made = false;
    std::shared_ptr<const platform::TextFace> Face; // at the device cell height, turned
    QFont Font;                                     // the same face for the device's text output
    bool IsStrokeFont = false;                      // a face without outlines
    int32_t Ascent = 0;                             // pixels
    bool IsRotated = false;                         // a quarter or three-quarter turn
};

// The fonts of one job: four orientations for every font of the document's list, each made on
// first use.
class TDPrintFontCache {
public:
    // False when there is no memory for the entries.
    bool Allocate(int fontCount);
    // Orientation codes 1, 2, 3 pick their entry, any other code entry 0; null outside the list.
    PrintFontEntry* GetEntry(int fontIndex, int orientation);

private:
    std::vector<PrintFontEntry> entries_;
};

// The cache entry of the font, made at ScaleToDeviceY of the font height; null when the font is
// not in the list or no face can be had for it.
PrintFontEntry* GetPrintFont(const PrintContext& context, TDPrintFontCache& cache,
                             const TDTextRef& ref, int fontIndex, int orientation);

// Draws a text content clipped to its device rectangle; the micrometre rectangle places text in
// the vector font. False for a missing argument or a font that cannot be had.
bool PrintTextContent(const PrintContext* context, TDPrintFontCache* cache, const TDTextRef* ref,
                      const TDContent* content, const RECT* device, const RECT* micrometres);
// False when the content holds no picture that can be drawn.
bool PrintMetafileContent(const PrintContext& context, const TDContent& content,
                          const RECT& device);
bool PrintBitmapContent(const PrintContext& context, const TDContent& content, const RECT& device);

// Edge bits of DrawRectEdges.
enum : int { kPrintEdgeTop = 1, kPrintEdgeLeft = 2, kPrintEdgeBottom = 4, kPrintEdgeRight = 8 };
constexpr int kPrintEdgesAll = 15;
// The chosen edges of the rectangle with the painter's pen: the top along the top row, the right
// along column right - 1, the bottom along row bottom - 1, the left along the left column.
void DrawRectEdges(QPainter& painter, const RECT& rect, int edges);
