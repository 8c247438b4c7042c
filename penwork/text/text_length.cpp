// Text length through a frame program or character bearings.

#include "penwork/text/text_length.h"

#include <cmath>

namespace penwork {

// Converts fine units to micrometres and divides out the plotter kind's x factor, with a factor of
// 0 treated as 1. Adding 0.5 before the truncating cast rounds non-negative lengths to nearest:
// 1234.6 becomes 1235.1, then 1235.
int TextLength::Micrometres(int32_t fine) const {
    const double sx = PlotterKindRow(in_.plotterKind).x;
    const double um = fine / kFinePerMm * 1000.0 / (sx != 0 ? sx : 1.0);
    return static_cast<int>(um + 0.5);
}

int TextLength::QueryGlyphOrder(std::string_view, std::vector<uint16_t>& glyphs) {
    glyphs.clear();
    return 0;
}

// Returns the indices of the first and last characters that are drawn, skipping each command run
// from a '\r' through the next "T/". For "A\rP1\rT/B" the result is {0, 7}. With nothing to draw
// both are npos, which matches no index in the caller's loop.
std::pair<size_t, size_t> TextLength::FindPrintableRange(std::string_view text) {
    size_t first = std::string_view::npos, last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            size_t t = text.find("T/", i);
            if (t == std::string_view::npos)
                break;
            // Lands on the '/', so the loop's increment moves to the first character after "T/".
            i = t + 1;
            continue;
        }
        if (first == std::string_view::npos)
            first = i;
        last = i;
    }
    return {first, last};
}

// Expects at to be on the '\r' that opens a command run, and leaves it just past the closing "T/",
// or at the end of the text if there is none. The normal end result is folded into 0, so nonzero
// means failure.
uint16_t TextLength::RunEmbeddedCommands(std::string_view text, size_t& at) {
    size_t t = text.find("T/", at);
    const size_t stop = t == std::string_view::npos ? text.size() : t;
    std::string program(text.substr(at, stop - at));
    at = t == std::string_view::npos ? text.size() : t + 2;
    program += "\rE\r";
    uint16_t r = in_.RunProgram(program);
    return r == kResultEnd ? 0 : r;
}

int TextLength::MeasureText(std::string_view prepared, const BearingTable* bearings) {
    if (prepared.empty())
        return 0; // nothing to lay out: the geometry stays as it is
    return bearings ? MeasureWithBearings(prepared, *bearings) : MeasureWithFrame(prepared);
}

// Sums glyph advances without drawing, then takes off the left bearing of the first printable
// character and the right bearing of the last. A single character loses both.
int TextLength::MeasureWithBearings(std::string_view text, const BearingTable& bearings) {
    if (text.empty())
        return 0;
    PlotEngine& engine = in_.engine;
    const CoordinateRecord savedCoordinate = in_.Coordinate();
    CoordinateRecord flat = savedCoordinate;
    // With no rotation, scaling or mirroring the advance lies along x, so the difference in x at
    // the end is the whole width.
    flat.angle = 0;
    flat.scale = 1.0;
    flat.mirror = 0;
    in_.Coordinate() = flat;
    in_.ApplyContext();
    const PlotPoint savedVirtual = engine.GetVirtualPosition();
    const bool wasSuppressed = engine.SetSuppressed(true);
    const PlotPoint start = engine.GetVirtualPosition();
    const double divisor = bearings.divisor ? bearings.divisor : 1;
    auto bearing = [&](const std::vector<int32_t>& table, unsigned char c) {
        return c < table.size() ? table[c] / divisor : 0.0;
    };
    auto [first, last] = FindPrintableRange(text);
    int status = 0;
    for (size_t i = 0; i < text.size() && status == 0; ++i) {
        if (text[i] == '\r') {
            size_t at = i;
            if (RunEmbeddedCommands(text, at) != 0)
                status = -2;
            in_.ApplyContext();
            // RunEmbeddedCommands already moved past "T/"; stepping back one offsets the loop's
            // increment.
            i = at - 1;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (i == first)
            engine.MoveUser({-bearing(bearings.left, c), 0}, &in_.records.character);
        if (renderer_.DrawGlyph(c, kGlyphMeasure) != 0)
            status = -2;
        if (i == last) {
            engine.MoveUser({-bearing(bearings.right, c), 0}, &in_.records.character);
            break;
        }
    }
    const PlotPoint end = engine.GetVirtualPosition();
    // The position goes back while suppression is still on; failures also pass through this
    // restoring before -2 is returned.
    engine.MoveAbsolute(savedVirtual);
    engine.SetSuppressed(wasSuppressed);
    in_.Coordinate() = savedCoordinate;
    in_.ApplyContext();
    if (status != 0)
        return -2;
    return Micrometres(end.x - start.x);
}

// Runs the text inside a frame and takes the width of the drawn box. The result stays -2 unless
// every step succeeds.
int TextLength::MeasureWithFrame(std::string_view text) {
    PlotEngine& engine = in_.engine;
    HpglWriter& writer = in_.writer;
    const bool tracking = writer.PenTrackingOff();
    writer.SetPenTrackingOff(true);
    const double a = in_.text.height / 2;
    int32_t p = 0;
    int result = -2;
    if (TruncateFine(a * kFinePerMm, p) && engine.MoveAbsolute({p, p}) == 0) {
        const std::string program = "FRM\rP3\rP0\rT/" + std::string(text) + "\rE\r";
        uint16_t r = in_.RunProgram(program);
        if (r == 0 || r == kResultEnd) {
            std::string close = "FR0\rE\r";
            // After a trailing space the position is moved back by the trailing spacing before the
            // frame is closed, with 2 units used when that spacing is below 0.5.
            if (!text.empty() && text.back() == ' ') {
                double back = renderer_.TrailingSpacing();
                if (back < 0.5)
                    back = 2;
                engine.MoveUser({-back, 0}, &in_.records.character);
                close = "P3\rP0\rFR0\rE\r";
            }
            r = in_.RunProgram(close);
            if (r == 0 || r == kResultEnd) {
                engine.FlushPlot();
                const PlotRect box = engine.GetDrawnBox();
                result = Micrometres(box.x1 - box.x0);
            }
        }
    }
    writer.SetPenTrackingOff(tracking);
    return result;
}

int TextLength::MeasureApiText(std::string_view text) {
    std::string prepared;
    if (renderer_.PrepareApiText(text, prepared) != 0)
        return -1;
    HpglWriter& writer = in_.writer;
    const bool writing = writer.WritingEnabled();
    writer.SetWritingEnabled(false);
    const int width = MeasureText(prepared);
    // Flushed while writing is still disabled, so pending plot data from the measurement does not
    // reach the output.
    in_.engine.FlushPlot();
    writer.SetWritingEnabled(writing);
    return width;
}

} // namespace penwork
