#pragma once

// The driver behind the exported functions: one global plot state, the interpreter over the
// geometry engine and the HP-GL writer, the output channels and the USB plotters. Every drawing
// call builds a short command-language program and runs it; pen, speed and tool settings are
// written as HP-GL directly. Arguments come by reference as the exports receive them.

#include "penwork/driver/driver_text.h"
#include "penwork/driver/plot_channels.h"
#include "penwork/geometry/coordinate_transforms.h"
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/interpreter.h"
#include "penwork/ports/output_channel.h"
#include "penwork/support/library_folder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace penwork {

struct DriverServices {
    usblink::Clock& clock;
    usblink::UsbTransport* transport;
    printqueue::PrintQueueDirectory* queues;
    PortDirectory& ports;
    ParallelLines& lines;
};

inline constexpr char kPenworkVersion[] = "5.2 27.04.2010";

class PlotDriver {
public:
    explicit PlotDriver(DriverServices services);
    ~PlotDriver();
    PlotDriver(const PlotDriver&) = delete;
    PlotDriver& operator=(const PlotDriver&) = delete;

    Interpreter& GetInterpreter() { return interpreter_; }
    ChannelTable& Channels() { return channels_; }
    UsbPlotters& Usb() { return usb_; }
    SpoolQueues& Spool() { return spool_; }
    bool Initialised() const { return initialised_; }
    int CurrentPen() const { return currentPen_; }

    int Initialise(int* plotter, int* portKind, int* port);
    int RefreshPlotterList();
    int ShowPlotterList(const int16_t* filter, const int16_t* key, const int16_t* mask,
                        char* buffer, const int* bufferSize);
    int Position(const int* x, const int* y);
    int Line(const int* x1, const int* y1, const int* x2, const int* y2);
    int Stroke(const int* dx, const int* dy);
    int Frame(const int* x, const int* y, const int* width, const int* height, const int* radius);
    int Rectangle(const int* x1, const int* y1, const int* x2, const int* y2);
    int Ellipse(int* x1, int* y1, int* x2, int* y2);
    int Text(char* const* text, char* const* font, const int* height, const int* width,
             const int* x, const int* y, const int* angle, bool mirrored);
    int SetUnderline(const char* flag);
    int TextLength(char* const* text, char* const* font, const int* height, const int* width);
    int HpglFile(char* const* path, const int* scale, const int* x, const int* y, const int* angle);
    int PenUp();
    int PenDown();
    int NewPage();
    int SelectPen(const int* pen);
    int Speed(const int* speed);
    int RotationSpeed(const int* value);
    int ImmersionSpeed(const int* value);
    int PreparePenOption(const int* option);
    int OutputMode(const int* mode);
    int PausePlot();
    int BreakPlot() { return ControlPlot("84"); }
    int ResumePlot() { return ControlPlot("85"); }
    int EndJob();
    int Abort();
    int Query(const char* code, char* buffer);
    int Fixtures(char* buffer);
    int ToolInfo(char* buffer);
    int SetSerialNumber(char* const* serial);
    int UploadFirmware(char* const* path);
    static int Version(char* buffer);

private:
    // The steps every output call shares up to its job: error cleared, initialised, the built-in
    // font selected, the kind taken from the channel; 0 or the call's result.
    int Prepare(bool selectFont);
    int16_t ChannelError();
    void ClearError();
    void TakeKind();
    void PageChangeWait();
    int Draw(const std::string& program, bool positionCall);
    int WriteSetting(const std::string& text);
    int ControlPlot(const char* code);
    bool QueriesDevice() const;
    int FromListEntry(int index, int* plotter, int* portKind, int* port);

    DriverServices services_;
    SpoolQueues spool_;
    UsbPlotters usb_;
    ChannelTable channels_;
    OutputChannel output_;
    HpglWriter writer_;
    TransformSet records_;
    PlotEngine engine_;
    Interpreter interpreter_;
    std::unique_ptr<DriverText> text_;

    bool initialised_ = false;
    int plotterKind_ = 0;
    int penState_ = 0;
    int currentPen_ = -1;
    int speedTenths_ = -1;
    int rotationSpeed_ = -1;
    int immersionSpeed_ = -1;
    uint8_t underline_ = 0;
    bool pageChangePending_ = false;
    bool parkFlagKind1_ = false;
    int listIndex_ = -1;
    std::string libraryFolder_;
};

} // namespace penwork
