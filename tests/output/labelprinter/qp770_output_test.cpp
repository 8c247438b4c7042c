/*
 * Checks how an engraving path and the plot settings become pen commands for the label printer,
 * and how those commands travel to the device. The first tests compare texts and commands alone.
 * The fixture's tests bind the built link library, attach a simulated printer and, for a plot,
 * read back the bytes that arrived on the bus. The last tests use a recording port instead, which
 * can fail a chosen write or send and so reaches the error paths. Path points are in units of 1/40
 * mm, while offsets and direct moves are in thousandths of a millimetre.
 */
#include "output/labelprinter/qp770_output.h"

#include "hp2xx_render.h"
#include "output/labelprinter/qp770_port.h"
#include "penlink_folder.h"
#include "qp770_port_recorder.h"
#include "simulated_label_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace usblink::sim;

namespace {

// Builds a path from points in device units. Draw is 0 for a raised move to the point and 1 for a
// stroke to it, so each shape here starts with a 0 point.
TDEngravePath Path(std::initializer_list<TDEngravePathSeg> points) {
    TDEngravePath path;
    for (const TDEngravePathSeg& point : points)
        AppendPathPoint(&path, point.X, point.Y, point.Draw);
    return path;
}

TEST(Qp770Lists, PitchesAndSpeedsAsTheSettingsPageOffersThem) {
    EXPECT_EQ(Qp770PitchText(0), "0");
    EXPECT_EQ(Qp770PitchText(1), "5000");
    EXPECT_EQ(Qp770PitchText(18), "90000");
    EXPECT_EQ(Qp770PitchText(19), "99000");
    EXPECT_EQ(Qp770PitchText(20), "");
    EXPECT_EQ(Qp770ZSpeedText(0), "0 = 3 mm/s");
    EXPECT_EQ(Qp770ZSpeedText(4), "4");
    EXPECT_EQ(Qp770ZSpeedText(5), "5 = 9.8 mm/s");
    EXPECT_EQ(Qp770ZSpeedText(20), "20 = 19 mm/s");
    EXPECT_EQ(Qp770ZSpeedValue(20), "20");
    EXPECT_EQ(Qp770XYSpeedValue(0), "0.25");
    EXPECT_EQ(Qp770XYSpeedValue(kQp770XYSpeedDefault), "1.00");
    EXPECT_EQ(Qp770XYSpeedValue(6), "1.75");
    EXPECT_EQ(Qp770XYSpeedText(15), "4.00 cm/s");
    EXPECT_EQ(Qp770XYSpeedValue(16), "");
}

// A pitch changes the whole frame of the plot: the header then carries neither IN nor SP1, and the
// trailer accordingly puts no pen away with SP0.
TEST(Qp770Commands, HeaderAndTrailerWithAndWithoutPitch) {
    Qp770PlotSettings plain;
    EXPECT_EQ(Qp770PlotHeader(plain), "IN;PA0,0;SP1;VS1.00;PP0;");
    EXPECT_EQ(Qp770PlotTrailer(plain), "SP0;PU17600,11840;");
    Qp770PlotSettings pitched;
    pitched.PitchIndex = 1;
    EXPECT_EQ(Qp770PlotHeader(pitched), "RVS5000;VSZ5;VS1.00;");
    EXPECT_EQ(Qp770PlotTrailer(pitched), "PU17600,11840;");
}

TEST(Qp770Commands, PointsAndMovesInDeviceUnitsWithTheOffsets) {
    Qp770PlotSettings s;
    EXPECT_EQ(Qp770PointCommand({0, 0, 0}, s), "PU0,11840;");
    EXPECT_EQ(Qp770PointCommand({0, 0, 1}, s), "PD0,11840;");
    // 1 mm is 40 units: x grows, and y moves toward smaller device values.
    s.OffsetX = 1000;
    s.OffsetY = 1000;
    // The offsets are converted before they are added, the point is not: 1000 becomes 40 units, so
    // x is 400 + 40 = 440 and y is 11840 - 800 - 40 = 11000.
    EXPECT_EQ(Qp770PointCommand({400, 800, 1}, s), "PD440,11000;");
    // A direct move takes no settings, so the offsets above have no part in it: 10000 / 25 = 400
    // and 11840 - 20000 / 25 = 11040.
    EXPECT_EQ(Qp770MoveCommand(10000, 20000), "PU400,11040;");
    EXPECT_EQ(Qp770MoveCommand(0, 0), "PU0,11840;");
}

class Qp770Library : public PenlinkFolder {
protected:
    // The library must be in the folder before the holder is asked for the port. The holder stays
    // in the fixture so that the returned pointer remains usable after this call; it is null if
    // binding failed, which callers assert first.
    TDQp770Port* Bind() {
        Place(PENLINK_MODULE);
        holder = std::make_unique<TDQp770PortHolder>(Folder.path());
        return holder->Get();
    }
    std::shared_ptr<SimulatedDevice> Attach(bool answering) {
        SimulatedLabelPrinter printer = AttachLabelPrinter(answering);
        peer = printer.peer;
        return printer.device;
    }
    // Joins everything logged for the bulk output endpoint since the last ClearLog, so a command
    // can be found even if it was split over several transfers.
    static std::string Written(SimulatedDevice& device) {
        const std::vector<std::uint8_t> bytes = device.WrittenTo(kSimBulkOut);
        return std::string(bytes.begin(), bytes.end());
    }
    std::unique_ptr<TDQp770PortHolder> holder;
    std::shared_ptr<PrinterClassPeer> peer;
};

TEST_F(Qp770Library, APlotReachesThePrinterAsOneJobAndDrawsWhereExpected) {
    TDQp770Port* port = Bind();
    ASSERT_NE(port, nullptr);
    auto device = Attach(true);
    device->ClearLog();
    // A 10 mm × 5 mm rectangle at (40 mm, 20 mm) from the top left corner.
    const TDEngravePath path =
        Path({{1600, 800, 0}, {2000, 800, 1}, {2000, 1000, 1}, {1600, 1000, 1}, {1600, 800, 1}});
    // The echo receives the header and the trailer only; the points between them are sent without
    // being echoed.
    std::vector<std::string> echoed;
    const Qp770SendResult result = PlotQp770Path(
        *port, path, Qp770PlotSettings{}, [&](const std::string& text) { echoed.push_back(text); });
    EXPECT_EQ(result, Qp770SendResult::Sent);
    EXPECT_EQ(echoed, (std::vector<std::string>{"IN;PA0,0;SP1;VS1.00;PP0;", "SP0;PU17600,11840;"}));
    // The y values are counted down from 11840: the top edge is 11840 - 800 = 11040 and the bottom
    // edge 11840 - 1000 = 10840.
    const std::string plot = "IN;PA0,0;SP1;VS1.00;PP0;PU1600,11040;PD2000,11040;PD2000,10840;"
                             "PD1600,10840;PD1600,11040;SP0;PU17600,11840;";
    const std::string wire = Written(*device);
    EXPECT_NE(wire.find(plot), std::string::npos) << wire;

    // The skip comes after the checks of the wire, so these count even where the drawing cannot be
    // examined.
    if (!hp2xx::Hp2xxAvailable())
        GTEST_SKIP() << "hp2xx is not installed";
    // Drawn by an independent interpreter (which moves the picture to its origin): four strokes
    // spanning 10 mm by 5 mm, the upper edge at the document's top, as the device's y grows upward.
    const std::vector<hp2xx::Line> lines = hp2xx::Render(plot);
    // Only the four PD commands leave a line; the raised moves of the first point and the trailer
    // draw nothing.
    ASSERT_EQ(lines.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const hp2xx::Line& l : lines) {
        minX = std::min({minX, l.x0, l.x1});
        maxX = std::max({maxX, l.x0, l.x1});
        minY = std::min({minY, l.y0, l.y1});
        maxY = std::max({maxY, l.y0, l.y1});
    }
    EXPECT_NEAR(maxX - minX, 10.0, 0.05);
    EXPECT_NEAR(maxY - minY, 5.0, 0.05);
    // The first stroke runs along the top edge of the rectangle.
    EXPECT_NEAR(lines[0].y0, maxY, 0.05);
    EXPECT_NEAR(lines[0].y1, maxY, 0.05);
}

TEST_F(Qp770Library, ASilentDeviceGivesTheVersionAndNoInfo) {
    TDQp770Port* port = Bind();
    ASSERT_NE(port, nullptr);
    Attach(false);
    const Qp770DeviceInfo info = QueryQp770Device(*port);
    EXPECT_TRUE(info.HasVersion);
    // A result of 0 from rfind with start 0 means that the text begins with the word. The version
    // needs no answer from the printer.
    EXPECT_EQ(info.Version.rfind("Penlink", 0), 0u) << info.Version;
    for (int i = 0; i < Qp770DeviceInfo::kCodes; ++i)
        EXPECT_FALSE(info.HasInfo[i]) << i;
}

TEST_F(Qp770Library, AnAnsweringDeviceGivesItsType) {
    TDQp770Port* port = Bind();
    ASSERT_NE(port, nullptr);
    Attach(true);
    const Qp770DeviceInfo info = QueryQp770Device(*port);
    EXPECT_TRUE(info.HasInfo[1]);
    EXPECT_EQ(info.Info[1], "LP770");
}

// A plot whose job could not be written whole is dropped: the next direct command goes out
// alone, not behind the part of the plot that was stored.
TEST(Qp770Output, AFailedWriteDropsThePartialPlot) {
    Qp770PortRecorder recorder;
    // Writes are counted from 0: the header is 0, the first point 1 and the second point 2.
    recorder.failWrite = 2; // the second point
    const TDEngravePath path = Path({{0, 0, 0}, {400, 0, 1}, {400, 400, 1}});
    EXPECT_EQ(PlotQp770Path(recorder.port, path, Qp770PlotSettings{}, nullptr),
              Qp770SendResult::WriteFailed);
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_NE(std::find(recorder.calls.begin(), recorder.calls.end(), "Abort"),
              recorder.calls.end());
    EXPECT_EQ(SendQp770Commands(recorder.port, "PU;", nullptr), Qp770SendResult::Sent);
    // Had the stored part of the plot survived, its header and first point would precede this text
    // in the same job.
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"IN;SP1;VS4.0;PP0;PU;"}));
}

TEST(Qp770Output, DirectCommandsReportWhatFailed) {
    Qp770PortRecorder recorder;
    std::vector<std::string> echoed;
    const auto echo = [&](const std::string& text) { echoed.push_back(text); };
    EXPECT_EQ(SendQp770Commands(recorder.port, "PD;", echo), Qp770SendResult::Sent);
    EXPECT_EQ(echoed, (std::vector<std::string>{"IN;SP1;VS4.0;PP0;", "PD;"}));
    // A send that returns anything but 0 here is reported apart from a failed write, though both
    // writes before it succeeded.
    recorder.sendResult = -4;
    EXPECT_EQ(SendQp770Commands(recorder.port, "PU;", nullptr), Qp770SendResult::SendFailed);
    recorder.sendResult = 0;
    // Each exchange makes two writes, the prefix and the text, so the first two used 0 to 3 and
    // the third uses 4 and 5.
    recorder.failWrite = 5; // the text after the prefix of the third exchange
    EXPECT_EQ(SendQp770Commands(recorder.port, "PU;", nullptr), Qp770SendResult::WriteFailed);
    // Just the first exchange was sent. The port is closed even when the write failed.
    EXPECT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.calls.back(), "Close");
}

} // namespace
