#pragma once

// The output channels: up to 50 plotters reached through a queue of the library's own on a
// serial or parallel port, through a USB file-transfer session, or through a USB printer's queue.
// One channel is current; the HP-GL writer's output channel hands its blocks to it, and it keeps
// the current job, ends jobs that grew too big, pauses, aborts and asks the plotter.

#include "penwork/geometry/hpgl_writer.h"
#include "penwork/ports/parallel_query.h"
#include "penwork/ports/spool_queues.h"
#include "penwork/ports/usb_plotters.h"

#include "penlink/usblink/clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace penwork {

enum ChannelKind : int16_t {
    kChannelSerial = 0,
    kChannelParallel = 1,
    kChannelFileTransfer = 2,
    kChannelUsbPrinter = 3
};

struct PlotChannel {
    bool open = false;         // queue or session open
    int32_t job = 0;           // job id of the open job; 1 for a file-transfer job; 0 none
    uint32_t bytesWritten = 0; // since the job began
    int16_t error = 0;         // 0, -4 after a failed queue write, -2 after a failed job-file write
    int16_t bigJobCountdown = 5;
    uint8_t paused = 0;
    uint8_t outputMode = 0; // each command is its own job
    int16_t kind = 0;
    int16_t port = 0;
    int32_t plotterType = 0;
    std::string queueName;    // at most 1023 characters
    std::string portName;     // at most 19 characters
    int16_t deviceIndex = -1; // index in the plotter list
    bool writeFailed = false; // a write of the open job failed
};

inline constexpr size_t kChannelCount = 50;
inline constexpr uint32_t kFlushThreshold = 10240;
inline constexpr uint32_t kParallelPauseMs = 5000;

class ChannelTable final : public ChannelSink {
public:
    ChannelTable(SpoolQueues& spool, UsbPlotters& usb, ParallelLines& lines, usblink::Clock& clock)
        : spool_(spool), usb_(usb), lines_(lines), clock_(clock) {}

    void SetWriter(HpglWriter* writer) { writer_ = writer; }
    void SetClock(usblink::Clock& clock) { clock_ = clock; }

    PlotChannel* Current() {
        return current_ < 0 ? nullptr : &channels_[static_cast<size_t>(current_)];
    }
    int CurrentIndex() const { return current_; }
    const PlotChannel& At(size_t index) const { return channels_[index]; }

    int SelectChannel(const PlotChannel& request);
    int OpenChannelQueue(PlotChannel& channel);
    int BeginPlotJob(bool pause);
    int EndPlotJob();
    // Writes bytes to the current job; false with error set when they did not all go in.
    bool WriteChannelBuffer(const char* data, size_t size);
    int FinishCommand();
    int SetOutputMode(bool on);
    int AbortPlotJob();
    int SendControlCommand(std::string_view text);
    // The park moves of the plotter type; rotationSpeed is the last "_G1" setting, forgotten
    // (-1) once the rotation is switched off.
    void WriteJobEndMoves(int& rotationSpeed);
    int QueryPlotter(std::string_view query, char* answer, size_t size);
    void DropVanishedChannels(const std::vector<PlotterListEntry>& list);
    void PurgeChannelQueue();
    // Forgets every channel (library unload).
    void CloseAll();

    // ChannelSink: the writer's blocks.
    int Open() override { return BeginPlotJob(true); }
    size_t Write(const char* data, size_t size) override {
        return WriteChannelBuffer(data, size) ? size : 0;
    }
    int EndJob() override { return EndPlotJob(); }

private:
    void WriteText(std::string_view text);
    void Flush();
    void CloseQueue(PlotChannel& c, bool dropJobs);
    int ParallelQuery(PlotChannel& c, std::string_view query, char* answer, size_t size);

    SpoolQueues& spool_;
    UsbPlotters& usb_;
    ParallelLines& lines_;
    std::reference_wrapper<usblink::Clock> clock_;
    HpglWriter* writer_ = nullptr;
    std::array<PlotChannel, kChannelCount> channels_;
    int current_ = -1;
};

} // namespace penwork
