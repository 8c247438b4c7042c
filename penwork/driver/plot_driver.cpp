/*
 * Turns each plotting call into either a short program of text commands for the interpreter or raw
 * HP-GL text for the writer, and sends both through the current channel. A typical call runs
 * Prepare, BeginPlotJob and PageChangeWait, writes, then calls FinishCommand, which may end the
 * job, and reads ChannelError. Pen state, pen number, speeds and a pending page change are kept
 * between calls, since later calls depend on them or skip values already sent. Initialise has to
 * succeed first, or drawing calls with valid arguments return -5; -1 marks bad arguments, and
 * channel codes pass through unchanged.
 */
#include "penwork/driver/plot_driver.h"

#include "penwork/driver/firmware_upload.h"

#include "penlink/usblink/fixtures_reply.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace penwork {

namespace {

// Also the limit used when writing to buffers the callers own, so it cannot be raised without
// those buffers growing too.
constexpr size_t kQueryBuffer = 100;
constexpr size_t kMaxApiText = 5120;

// "%1.3f" of micrometres as millimetres, and "%1.1f" of tenths, in the C locale.
std::string Fixed(double value, int decimals) {
    char text[64];
    auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}
std::string Mm(int64_t micrometres) {
    return Fixed(static_cast<double>(micrometres) / 1000.0, 3);
}

// Builds a program from pieces: "X" and "Y" followed by millimetres, commands ended by "\r".
struct Program {
    std::string text;
    Program& operator()(std::string_view piece) {
        text += piece;
        return *this;
    }
    Program& X(int64_t v) { return (*this)("X")(Mm(v)); }
    Program& Y(int64_t v) { return (*this)("Y")(Mm(v)); }
    Program& End() { return (*this)("\r"); }
};

// Types for which queries and PreparePenOption return 0 without sending, and which Initialise
// refuses on port kinds above 1.
bool IsPlainKind(int kind) {
    return kind == 0 || kind == 1 || kind == 2 || kind == 4;
}

int ReadNumberAfter(const std::string& text, size_t at) {
    return std::atoi(text.c_str() + at);
}

} // namespace

PlotDriver::PlotDriver(DriverServices services)
    : services_(services), spool_(&services.ports),
      usb_(services.transport, services.clock, services.queues,
           LoadDeviceTables(LibraryFolder() + "/plotter_devices.txt")),
      channels_(spool_, usb_, services.lines, services.clock), output_(&channels_),
      writer_(output_), engine_(writer_, records_), interpreter_(engine_, writer_, records_),
      text_(MakeRendererText(interpreter_)) {
    // The two refer to each other: the writer reaches the channel table through output_, so the
    // table can be given its pointer to the writer only once both exist.
    channels_.SetWriter(&writer_);
    interpreter_.ApplyContext();
}

PlotDriver::~PlotDriver() {
    channels_.SetWriter(nullptr);
}

int16_t PlotDriver::ChannelError() {
    PlotChannel* c = channels_.Current();
    int16_t error = c ? c->error : 0;
    return error < 0 ? error : output_.Error() < 0 ? output_.Error() : 0;
}

// Lets ChannelError speak of the present call only. writeFailed is left alone, so EndPlotJob still
// reports bytes that an earlier call lost from the same job.
void PlotDriver::ClearError() {
    if (PlotChannel* c = channels_.Current())
        c->error = 0;
    output_.SetError(0);
}

void PlotDriver::TakeKind() {
    if (PlotChannel* c = channels_.Current())
        plotterKind_ = c->plotterType;
    // The interpreter's B factors and the transforms follow the kind.
    if (interpreter_.plotterKind != plotterKind_) {
        interpreter_.plotterKind = plotterKind_;
        interpreter_.ApplyContext();
    }
    const PlotterKind& row = PlotterKindRow(plotterKind_);
    engine_.SetOriginOffset({static_cast<int32_t>(row.originX * kFinePerMm),
                             static_cast<int32_t>(row.originY * kFinePerMm)});
}

// NewPage only sets the flag; the half second is spent once, by the next call that comes here.
void PlotDriver::PageChangeWait() {
    if (!pageChangePending_)
        return;
    services_.clock.SleepMs(500);
    pageChangePending_ = false;
}

// Errors are cleared even when the call is then refused with -5. The fixed font replaces one left
// by an earlier Text call.
int PlotDriver::Prepare(bool selectFont) {
    ClearError();
    if (!initialised_)
        return -5;
    if (selectFont && text_->SelectFont("HP_2", 35, 100, 0, false) != 0)
        return -2;
    TakeKind();
    return 0;
}

int PlotDriver::Draw(const std::string& program, bool positionCall) {
    if (int r = Prepare(true))
        return r;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    PageChangeWait();
    writer_.WriteRaw(";ST8;");
    if (interpreter_.RunProgram(program) != 0)
        return -2;
    // The programs run here leave the pen up, so a following Stroke has to start with "P0".
    penState_ = 0;
    // Pending strokes and the open instruction must be out before FinishCommand, which flushes and
    // compares the job's byte count with the limit.
    engine_.FlushPlot();
    writer_.CloseInstruction();
    if (positionCall) {
        if (int16_t error = ChannelError())
            return error;
        return channels_.FinishCommand();
    }
    if (int r = channels_.FinishCommand())
        return r;
    return ChannelError();
}

// The index must be valid in the present list. The number comes from the port text, "LPT1" giving
// 1, or from usbDeviceNumber for a file-transfer entry; unreadable port text gives 0.
int PlotDriver::FromListEntry(int index, int* plotter, int* portKind, int* port) {
    const PlotterListEntry& e = usb_.List()[static_cast<size_t>(index)];
    // The list keeps plotter kinds; callers and channels speak plotter types.
    *plotter = PlotterTypeOfKind(e.kind);
    *portKind = e.portKind;
    int number = e.usbDeviceNumber;
    if (e.portKind == kChannelParallel && std::sscanf(e.port.c_str(), "LPT%d", &number) != 1)
        number = 0;
    if (e.portKind == kChannelUsbPrinter && std::sscanf(e.port.c_str(), "USB%d", &number) != 1)
        number = 0;
    *port = number;
    listIndex_ = index;
    return 0;
}

int PlotDriver::Initialise(int* plotter, int* portKind, int* port) {
    // Cleared first, so a failed change of plotter leaves later drawing calls refused with -5
    // instead of plotting on the old one.
    initialised_ = false;
    if (!plotter || !portKind || !port)
        return -1;
    listIndex_ = -1;
    if (*plotter == -1) {
        int count = static_cast<int>(usb_.List().size());
        if (*port < 0 || *port >= count)
            return -1;
        FromListEntry(*port, plotter, portKind, port);
    } else if (*portKind == kChannelFileTransfer || *portKind == kChannelUsbPrinter) {
        usb_.Refresh();
        channels_.DropVanishedChannels(usb_.List());
        if (usb_.List().empty())
            return -4;
        // Stays 0 if no entry has the wanted type: asking for 6 with only a 7 listed selects that
        // entry and hands 7 back through plotter.
        int chosen = 0;
        for (size_t i = 0; i < usb_.List().size(); ++i)
            if (PlotterTypeOfKind(usb_.List()[i].kind) == *plotter) {
                chosen = static_cast<int>(i);
                break;
            }
        FromListEntry(chosen, plotter, portKind, port);
    }
    if (*plotter < 0 || *plotter > 9 || (*portKind > 1 && IsPlainKind(*plotter)))
        return -1;
    libraryFolder_ = LibraryFolder();
    text_->SetFontFolder(libraryFolder_);

    PlotChannel request;
    request.kind = static_cast<int16_t>(*portKind);
    request.port = static_cast<int16_t>(*port);
    request.plotterType = *plotter;
    request.deviceIndex = static_cast<int16_t>(listIndex_);
    if (*portKind == kChannelUsbPrinter && listIndex_ >= 0) {
        request.queueName = usb_.List()[static_cast<size_t>(listIndex_)].name.substr(0, 1023);
        request.portName = usb_.List()[static_cast<size_t>(listIndex_)].port.substr(0, 19);
    } else {
        request.queueName = *plotter == 0 ? "Scriber" : "Plotter A3";
        const char* prefix = *portKind == 0 ? "COM" : *portKind == 1 ? "LPT" : "USB";
        char name[20];
        // Port kind 1 and port 2 give "LPT2:". The longest int makes 15 characters, so 20 are
        // enough.
        std::snprintf(name, sizeof name, "%s%1d:", prefix, *port);
        request.portName = name;
    }
    if (int r = channels_.SelectChannel(request))
        return r;
    plotterKind_ = *plotter;
    initialised_ = true;
    parkFlagKind1_ = *plotter == 1;
    writer_.ResetForMachineSelection();
    writer_.StartHpgl(3);
    // Speed skips a value equal to the stored one, so a newly selected plotter would not learn it
    // otherwise; 125 is sent as "VS12.5".
    if (speedTenths_ > 0)
        writer_.WriteRaw(";\nVS" + Fixed(speedTenths_ / 10.0, 1) + ";SP0;\n");
    return ChannelError();
}

int PlotDriver::RefreshPlotterList() {
    int result = usb_.Refresh();
    if (result == 0)
        channels_.DropVanishedChannels(usb_.List());
    return result;
}

int PlotDriver::ShowPlotterList(const int16_t* filter, const int16_t* key, const int16_t* mask,
                                char* buffer, const int* bufferSize) {
    if (!filter || !key || !mask || !bufferSize)
        return -1;
    return ListPlotters(usb_.List(), *filter, *key, *mask, buffer, *bufferSize);
}

int PlotDriver::Position(const int* x, const int* y) {
    if (!x || !y)
        return -1;
    // Micrometres 1000 and 2500 become "P\rBX1.000Y2.500\rE\r".
    return Draw(Program{}("P\rB").X(*x).Y(*y).End()("E\r").text, true);
}

int PlotDriver::Line(const int* x1, const int* y1, const int* x2, const int* y2) {
    if (!x1 || !y1 || !x2 || !y2)
        return -1;
    // P comes before the move to the start and P3 before the move to the end, so only the second
    // leaves a line.
    return Draw(Program{}("P\rB").X(*x1).Y(*y1).End()("P3\rB").X(*x2).Y(*y2).End()("P\rE\r").text,
                false);
}

int PlotDriver::Stroke(const int* dx, const int* dy) {
    if (!dx || !dy)
        return -1;
    if (int r = Prepare(true))
        return r;
    PageChangeWait();
    if (int r = channels_.BeginPlotJob(true))
        return r;
    Program p;
    // Carries on in the state set by PenUp or PenDown: after PenDown, dx 1500 and dy 0 give "P3\r"
    // and "SX1.500Y0.000\r". penState_ is kept, so successive strokes join into one path.
    p("P")(std::to_string(penState_)).End()("S").X(*dx).Y(*dy).End()("E\r");
    if (interpreter_.RunProgram(p.text) != 0)
        return -2;
    engine_.FlushPlot();
    writer_.CloseInstruction();
    if (int r = channels_.FinishCommand())
        return r;
    return ChannelError();
}

int PlotDriver::Frame(const int* x, const int* y, const int* width, const int* height,
                      const int* radius) {
    if (!x || !y || !width || !height || !radius)
        return -1;
    // 64 bits keep sums such as *x + r and 2 * r from overflowing int.
    const int64_t w = *width, h = *height, r = *radius;
    Program p;
    if (r == 0) {
        // Right, down, left and up from the upper left corner; the four moves add up to zero, so
        // the outline closes.
        p("P\rB")
            .X(*x)
            .Y(*y)
            .End()("P3\rS")
            .X(w)
            .End()("S")
            .Y(-h)
            .End()("S")
            .X(-w)
            .End()("S")
            .Y(h)
            .End()("P\rE\r");
    } else {
        // Starts one radius past the corner; each arc gives centre and end relative to where the
        // edge stopped. For w 50000, h 30000 and r 5000 the straight runs are 40.000 and 20.000
        // mm, and the first arc has its centre at (0, -5) and its end at (5, -5).
        p("P\rB").X(*x + r).Y(*y).End()("P3\rS").X(w - 2 * r).End();
        p("CC").Y(-r).End()("CR").X(r).Y(-r).End()("S").Y(-(h - 2 * r)).End();
        p("CC").X(-r).End()("CR").X(-r).Y(-r).End()("S").X(-(w - 2 * r)).End();
        p("CC").Y(r).End()("CR").X(-r).Y(r).End()("S").Y(h - 2 * r).End();
        p("CC").X(r).End()("CR").X(r).Y(r).End()("P\rE\r");
    }
    return Draw(p.text, false);
}

int PlotDriver::Rectangle(const int* x1, const int* y1, const int* x2, const int* y2) {
    if (!x1 || !y1 || !x2 || !y2)
        return -1;
    // y1 is the top edge: (0, 20000) and (30000, 0) give width 30000 and height 20000. Swapped
    // corners give negative sides, which trace the same outline from another corner.
    int x = *x1, y = *y1, width = *x2 - *x1, height = *y1 - *y2, radius = 0;
    return Frame(&x, &y, &width, &height, &radius);
}

int PlotDriver::Ellipse(int* x1, int* y1, int* x2, int* y2) {
    if (!x1 || !y1 || !x2 || !y2)
        return -1;
    if (*x2 < *x1)
        std::swap(*x1, *x2);
    if (*y1 < *y2)
        std::swap(*y1, *y2);
    if (int r = Prepare(true))
        return r;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    PageChangeWait();
    writer_.WriteRaw(";ST8;");
    const int64_t w = int64_t(*x2) - *x1, h = int64_t(*y1) - *y2;
    if (w == 0 || h == 0)
        return -1;
    const int64_t cx = (int64_t(*x1) + *x2) / 2;
    Program p;
    if (w == h) {
        p("P\rB").X(cx).Y(*y2).End()("P3\rCC").Y(w / 2).End()("CR\rP\rE\r");
    } else {
        // The ellipse is a circle about the longer half-axis, squeezed along the shorter one. For
        // w 40000 and h 20000, rho is 20000, fx 1 and fy 0.5, so the centre offset of 20.000 mm
        // shrinks to the 10 mm needed.
        double rho = h < w ? w / 2.0 : h / 2.0;
        double fx = h < w ? 1.0 : double(w) / double(h);
        double fy = h < w ? double(h) / double(w) : 1.0;
        p("P\rB").X(cx).Y(*y2).End()("TRX")(Fixed(fx, 3))("Y")(Fixed(fy, 3)).End();
        // The scale goes back to 1 within the same program, so that it does not outlive this
        // ellipse.
        p("P3\rCCY")(Fixed(rho / 1000.0, 3)).End()("CR\rTRX1Y1\rP\rE\r");
    }
    penState_ = 0;
    if (interpreter_.RunProgram(p.text) != 0)
        return -2;
    penState_ = 0;
    engine_.FlushPlot();
    writer_.CloseInstruction();
    if (int r = channels_.FinishCommand())
        return r;
    return ChannelError();
}

int PlotDriver::Text(char* const* text, char* const* font, const int* height, const int* width,
                     const int* x, const int* y, const int* angle, bool mirrored) {
    ClearError();
    if (!initialised_)
        return -5;
    if (!font || !*font || !height || !width || *height <= 0 || *width <= 0 || !x || !y || !angle)
        return -1;
    if (!text || !*text)
        return 0;
    if (text_->SelectFont(*font, *height, *width, *angle, mirrored) != 0)
        return -2;
    TakeKind();
    std::string prepared;
    // Done before the job is begun, so text that is refused here adds nothing to the output.
    if (text_->PrepareApiText(*text, prepared, kMaxApiText) != 0)
        return -1;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    PageChangeWait();
    writer_.WriteRaw(";ST8;");
    Program p;
    p("P\rB").X(*x).Y(*y).End();
    if (underline_)
        p("UL1\r");
    p("T/")(prepared).End();
    if (underline_)
        p("UL0\r");
    p("E\r");
    // A failure is held back until what was drawn is flushed and the pen state is reset; returning
    // at once would leave both stale.
    uint16_t run = interpreter_.RunProgram(p.text);
    engine_.FlushPlot();
    writer_.CloseInstruction();
    penState_ = 0;
    PlotChannel* c = channels_.Current();
    parkFlagKind1_ = currentPen_ <= 0 && c && c->plotterType == 1;
    if (run != 0)
        return -2;
    if (int r = channels_.FinishCommand())
        return r;
    return ChannelError();
}

int PlotDriver::SetUnderline(const char* flag) {
    underline_ = flag ? static_cast<uint8_t>(*flag) : 0;
    return 0;
}

// Needs no Initialise, which is why it sets the font folder itself. It measures with writing
// switched off, and the path from there to the restoring line has no return, so writing cannot
// stay off.
int PlotDriver::TextLength(char* const* text, char* const* font, const int* height,
                           const int* width) {
    libraryFolder_ = LibraryFolder();
    text_->SetFontFolder(libraryFolder_);
    if (!font || !*font || !height || !width || *height <= 0 || *width <= 0)
        return -1;
    if (!text || !*text)
        return 0;
    bool started = writer_.WritingEnabled();
    writer_.SetWritingEnabled(false);
    ClearError();
    int result = text_->SelectFont(*font, *height, *width, 0, false);
    std::string prepared;
    if (result == 0)
        result = text_->PrepareApiText(*text, prepared, kMaxApiText);
    if (result == 0)
        result = text_->MeasureText(prepared);
    writer_.SetWritingEnabled(started);
    return result < 0 ? -2 : result;
}

int PlotDriver::HpglFile(char* const* path, const int* scale, const int* x, const int* y,
                         const int* angle) {
    ClearError();
    if (!initialised_)
        return -5;
    if (!path || !*path || !scale || *scale <= 0 || !x || !y || !angle)
        return -1;
    if (text_->SelectFont("HP_2", 35, 100, 0, false) != 0)
        return -2;
    TakeKind();
    if (int r = channels_.BeginPlotJob(true))
        return r;
    PageChangeWait();
    writer_.WriteRaw(";ST8;");
    // Kept until the job handling is done; a channel failure outranks a failed replay.
    int replayed = text_->PlotHpglFile(*path, *scale, *x, *y, *angle);
    if (int r = channels_.FinishCommand())
        return r;
    if (int16_t error = ChannelError())
        return error;
    return replayed != 0 ? -2 : 0;
}

// Expects Prepare to have run, since it neither checks for initialisation nor clears old errors.
int PlotDriver::WriteSetting(const std::string& text) {
    if (int r = channels_.BeginPlotJob(true))
        return r;
    writer_.WriteRaw(text);
    if (int r = channels_.FinishCommand())
        return r;
    return ChannelError();
}

int PlotDriver::PenUp() {
    if (int r = Prepare(true))
        return r;
    penState_ = 0;
    return WriteSetting(";PU;");
}

int PlotDriver::PenDown() {
    if (int r = Prepare(true))
        return r;
    penState_ = 3;
    return WriteSetting(";PD;");
}

int PlotDriver::NewPage() {
    if (int r = Prepare(true))
        return r;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    writer_.WriteRaw(";PG;");
    pageChangePending_ = true;
    // EndPlotJob instead of FinishCommand ends the job here whatever its size.
    if (int r = channels_.EndPlotJob())
        return r;
    return ChannelError();
}

int PlotDriver::SelectPen(const int* pen) {
    if (int r = Prepare(false))
        return r;
    if (!pen)
        return -1;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    // A pen already chosen, or a negative number, sends nothing. EndJob and Abort set currentPen_
    // to 0, so pen 2 is sent again for the next drawing.
    if (*pen >= 0 && *pen != currentPen_) {
        PageChangeWait();
        currentPen_ = *pen;
        return WriteSetting(";\nSP" + std::to_string(*pen) + ";");
    }
    return ChannelError();
}

int PlotDriver::Speed(const int* speed) {
    if (int r = Prepare(false))
        return r;
    if (!speed)
        return -1;
    if (*speed >= 0 && *speed != speedTenths_) {
        speedTenths_ = *speed;
        return WriteSetting(";\nVS" + Fixed(*speed / 10.0, 1) + ";\n");
    }
    return ChannelError();
}

int PlotDriver::RotationSpeed(const int* value) {
    if (int r = Prepare(false))
        return r;
    if (!value || *value < 0)
        return -1;
    // Above 0, this makes WriteJobEndMoves send the switch-off for types 3 and 6 to 9. Unlike
    // Speed, the value is not in tenths: 3 goes out as "3.0".
    rotationSpeed_ = *value;
    return WriteSetting(";\n_G1," + Fixed(*value, 1) + ";\n");
}

int PlotDriver::ImmersionSpeed(const int* value) {
    if (int r = Prepare(false))
        return r;
    if (!value || *value < 0)
        return -1;
    immersionSpeed_ = *value;
    return WriteSetting(";\n_G2," + Fixed(*value, 1) + ";\n");
}

int PlotDriver::PreparePenOption(const int* option) {
    // Comes before Prepare, so a plain type gets 0 even with no plotter initialised.
    if (IsPlainKind(plotterKind_))
        return 0;
    if (int r = Prepare(false))
        return r;
    int value = option && *option != 0 ? 1 : 0;
    return WriteSetting(";\nPP" + std::to_string(value) + ";\n");
}

int PlotDriver::OutputMode(const int* mode) {
    return channels_.SetOutputMode(mode && *mode != 0);
}

int PlotDriver::PausePlot() {
    if (int r = Prepare(true))
        return r;
    // Closes the drawing's job so that the pause command travels behind it in one of its own.
    if (int r = channels_.EndPlotJob())
        return r;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    writer_.WriteRaw("_C8,4;");
    if (int r = channels_.EndPlotJob())
        return r;
    return ChannelError();
}

int PlotDriver::ControlPlot(const char* code) {
    if (int r = Prepare(true))
        return r;
    if (int r = channels_.EndPlotJob())
        return r;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    int sent = channels_.SendControlCommand(code);
    if (sent < 0)
        return sent;
    if (int r = channels_.EndPlotJob())
        return r;
    return ChannelError();
}

int PlotDriver::EndJob() {
    if (!initialised_)
        return -5;
    if (int r = channels_.BeginPlotJob(true))
        return r;
    channels_.WriteJobEndMoves(rotationSpeed_);
    PageChangeWait();
    penState_ = 0;
    // Matches the SP0 that WriteJobEndMoves writes for types other than 0.
    currentPen_ = 0;
    // A job that could not be written or sent is no success.
    return writer_.EndHpgl();
}

int PlotDriver::Abort() {
    ClearError();
    pageChangePending_ = false;
    if (!initialised_)
        return -5;
    int aborted = channels_.AbortPlotJob();
    currentPen_ = 0;
    // Run even if the abort failed, so the writer is ended either way; the abort's code is still
    // returned first.
    int ended = writer_.EndHpgl();
    if (aborted < 0)
        return aborted;
    if (int16_t error = ChannelError())
        return error;
    return ended < 0 ? ended : 0;
}

bool PlotDriver::QueriesDevice() const {
    return !IsPlainKind(plotterKind_);
}

// A plain type returns 0 with the buffer untouched, so 0 does not mean that an answer was written.
int PlotDriver::Query(const char* code, char* buffer) {
    if (!initialised_)
        return -5;
    if (!QueriesDevice())
        return 0;
    if (!buffer)
        return -1;
    return channels_.QueryPlotter(code, buffer, kQueryBuffer);
}

int PlotDriver::Fixtures(char* buffer) {
    if (!initialised_)
        return -5;
    if (!QueriesDevice())
        return 0;
    if (!buffer)
        return -1;
    char answer[kQueryBuffer] = {};
    int length = channels_.QueryPlotter("4;", answer, sizeof answer);
    if (length <= 0)
        return length;
    std::string converted = usblink::ConvertFixturesReply(answer);
    if (converted.empty())
        return length;
    size_t n = std::min(converted.size(), kQueryBuffer - 1);
    std::memcpy(buffer, converted.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int PlotDriver::ToolInfo(char* buffer) {
    if (!initialised_)
        return -5;
    if (!QueriesDevice())
        return 0;
    if (!buffer)
        return -1;
    char answer[kQueryBuffer] = {};
    int length = channels_.QueryPlotter("6", answer, sizeof answer);
    if (length < 0)
        return length;
    std::string version = answer;
    std::vector<size_t> dots;
    for (size_t i = 0; i < version.size(); ++i)
        if (version[i] == '.')
            dots.push_back(i);
    if (dots.empty())
        return -2;
    int first = 0, second = 0;
    if (dots.size() >= 3) {
        first = ReadNumberAfter(version, dots[1] + 1);
        second = ReadNumberAfter(version, dots[2] + 1);
    } else {
        // One dot, and also two: the numbers on both sides of the first.
        first = ReadNumberAfter(version, 0);
        second = ReadNumberAfter(version, dots[0] + 1);
    }
    if (first < 1 || second < 5) {
        std::memcpy(buffer, "P0", 3);
        return 0;
    }
    int result = channels_.QueryPlotter("A", buffer, kQueryBuffer);
    // The answer's length is not passed on: success is 0, unlike in Query.
    return result > 0 ? 0 : result;
}

int PlotDriver::SetSerialNumber(char* const* serial) {
    if (!initialised_)
        return -5;
    PlotChannel* c = channels_.Current();
    if (IsPlainKind(plotterKind_) || !c || c->kind != kChannelUsbPrinter || !serial || !*serial)
        return -1;
    if (c->deviceIndex < 0 || static_cast<size_t>(c->deviceIndex) >= usb_.List().size())
        return -2;
    std::string answer;
    std::string argument = std::string(*serial) + ":";
    return usb_.QueryPrinterClass(usb_.List()[static_cast<size_t>(c->deviceIndex)], 10, argument,
                                  answer)
               ? 0
               : -2;
}

int PlotDriver::UploadFirmware(char* const* path) {
    if (!path || !*path)
        return -2;
    PlotChannel* c = channels_.Current();
    // The qualifier is needed: inside the class the plain name means this method, not the free
    // function. With no channel, the serial kind and port 0 are passed.
    return penwork::UploadFirmware(*path, c ? int(c->kind) : int(kChannelSerial),
                                   c ? int(c->port) : 0,
                                   {channels_, spool_, usb_, services_.clock});
}

int PlotDriver::Version(char* buffer) {
    if (!buffer)
        return -1;
    // kPenworkVersion must stay an array: sizeof covers the text and its final zero, and the
    // returned length leaves the zero out.
    std::memcpy(buffer, kPenworkVersion, sizeof kPenworkVersion);
    return static_cast<int>(sizeof kPenworkVersion - 1);
}

} // namespace penwork
