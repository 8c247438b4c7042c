/*
 * Keeps a table of plotter channels, one of them current, and carries the writer's bytes to it. A
 * job is begun on demand, filled through WriteChannelBuffer, and ended when a caller asks for it
 * or more than 10240 bytes have gone in; a file-transfer session closes with its job and is opened
 * again by the next BeginPlotJob. Text made here goes through the same writer as the drawing, so a
 * Flush must come before a job is ended or its byte count is read. Errors stay in the channel
 * record, with writeFailed covering the whole job.
 */
#include "penwork/driver/plot_channels.h"

#include <cstdio>

namespace penwork {

namespace {

bool SameChannel(const PlotChannel& a, const PlotChannel& b) {
    return a.kind == b.kind && a.port == b.port && a.queueName == b.queueName;
}

} // namespace

// The writer is absent until SetWriter is called and again after the driver's destructor; this
// then does nothing.
void ChannelTable::Flush() {
    if (writer_)
        writer_->Channel().Flush();
}

void ChannelTable::WriteText(std::string_view text) {
    if (writer_)
        writer_->WriteRaw(text);
}

// Reuses an open record with the same kind, port and queue name, or opens a new one. A new record
// enters the table, and current_ moves to it, only when its queue opened, so a failure leaves the
// earlier selection in place.
int ChannelTable::SelectChannel(const PlotChannel& request) {
    bool anyOpen = false;
    for (size_t i = 0; i < kChannelCount; ++i) {
        PlotChannel& c = channels_[i];
        if (!c.open)
            continue;
        anyOpen = true;
        if (!SameChannel(c, request))
            continue;
        // Ended while current_ still names the old channel, so its buffered bytes do not land in
        // the newly chosen one.
        if (current_ >= 0)
            EndPlotJob();
        c.bytesWritten = request.bytesWritten;
        c.error = request.error;
        c.bigJobCountdown = request.bigJobCountdown;
        c.paused = request.paused;
        c.outputMode = request.outputMode;
        c.plotterType = request.plotterType;
        c.queueName = request.queueName;
        c.portName = request.portName;
        c.deviceIndex = request.deviceIndex;
        current_ = static_cast<int>(i);
        return 0;
    }
    PlotChannel record = request;
    size_t index = 0;
    if (anyOpen) {
        // A USB printer keeps its name unchanged because OpenChannelQueue compares it with the
        // list entry.
        if (record.kind != kChannelUsbPrinter) {
            // Another port's channel under the same queue name: this one is told apart by its port.
            for (const PlotChannel& c : channels_)
                if (c.open && c.queueName == record.queueName && !record.portName.empty()) {
                    record.queueName.push_back(' ');
                    // The last character, the colon, is left off: "Plotter A3" on "LPT2:" becomes
                    // "Plotter A3 LPT2".
                    record.queueName.append(record.portName, 0, record.portName.size() - 1);
                }
        }
        index = kChannelCount;
        for (size_t i = 0; i < kChannelCount && index == kChannelCount; ++i)
            if (!channels_[i].open)
                index = i;
        if (index == kChannelCount)
            return -1;
    }
    record.open = false;
    record.job = 0;
    int result = OpenChannelQueue(record);
    if (result == 0) {
        channels_[index] = record;
        current_ = static_cast<int>(index);
    }
    return result;
}

int ChannelTable::OpenChannelQueue(PlotChannel& c) {
    if (c.kind == kChannelFileTransfer) {
        usb_.SelectDevice(c.port);
        int result = usb_.OpenSession();
        c.open = result == 0;
        return result;
    }
    if (c.kind == kChannelUsbPrinter) {
        // A printer's queue is the one the plotter list found; it is never made here.
        const auto& list = usb_.List();
        // An index from before a refresh may be out of range or name another printer, so range,
        // port kind and name are checked before the queue is used.
        if (c.deviceIndex < 0 || static_cast<size_t>(c.deviceIndex) >= list.size() ||
            !usb_.Transport())
            return -4;
        const PlotterListEntry& entry = list[static_cast<size_t>(c.deviceIndex)];
        if (entry.portKind != kChannelUsbPrinter || entry.name != c.queueName)
            return -4;
        if (!spool_.AddWithSink(
                c.queueName, entry.port,
                std::make_shared<PrinterClassSink>(*usb_.Transport(), usb_.AddressOf(entry))))
            return -4;
        c.open = true;
        return 0;
    }
    SpoolQueue* q = spool_.Find(c.queueName);
    if (!q)
        q = spool_.Add(c.queueName, c.portName, "RAW");
    if (!q)
        return -4;
    if (c.kind == kChannelParallel) {
        q->port = c.portName;
        q->datatype = "RAW";
        q->spoolWhole = true;
        q->priority = 50;
        q->defaultPriority = 50;
    }
    c.open = true;
    return 0;
}

// Leaves an open job alone, so commands can call it each time and add to the same job; pause then
// has no effect.
int ChannelTable::BeginPlotJob(bool pause) {
    PlotChannel* c = Current();
    if (!c)
        return -4;
    if (!c->open) {
        int result = OpenChannelQueue(*c);
        if (result != 0)
            return result;
    }
    if (c->job != 0)
        return 0;
    c->bytesWritten = 0;
    c->writeFailed = false;
    if (c->kind == kChannelFileTransfer) {
        c->job = 1;
    } else {
        c->job = spool_.StartJob(c->queueName, "Plot Job");
        if (c->job == 0)
            return -4;
        if (c->kind == kChannelParallel) {
            if (SpoolJob* job = spool_.Job(c->queueName, c->job))
                job->priority = 20;
            if (pause)
                spool_.Pause(c->queueName, c->job);
        }
    }
    // Set for each kind, though only a parallel job is really paused in the queue; EndPlotJob
    // resumes on the same condition.
    c->paused = pause ? 1 : 0;
    return 0;
}

int ChannelTable::EndPlotJob() {
    PlotChannel* c = Current();
    if (!c)
        return 0;
    Flush();
    if (c->kind != kChannelFileTransfer && c->job != 0) {
        bool ok = true;
        if (c->paused) {
            if (c->kind == kChannelParallel)
                ok = spool_.Resume(c->queueName, c->job);
            c->paused = 0;
        }
        // EndJob stands first so that it runs even after a failed Resume.
        ok = spool_.EndJob(c->queueName, c->job) && ok;
        c->job = 0;
        // A job that lost bytes on the way in is not reported as sent.
        return ok && !c->writeFailed ? 0 : -4;
    }
    if (c->kind == kChannelFileTransfer && c->open) {
        int result = usb_.FinishJob();
        c->paused = 0;
        c->job = 0;
        usb_.CloseDevice();
        c->open = false;
        // A failure to finish the job outranks writes lost on the way.
        return result != 0 ? result : c->writeFailed ? -2 : 0;
    }
    return 0;
}

bool ChannelTable::WriteChannelBuffer(const char* data, size_t size) {
    PlotChannel* c = Current();
    if (!c)
        return false;
    if (c->kind == kChannelFileTransfer) {
        int result = usb_.WriteJob(std::string_view(data, size));
        c->error = static_cast<int16_t>(result);
        // Only -2 marks the job as failed; another code is kept in error while the bytes still
        // count as written.
        if (result == -2) {
            c->writeFailed = true;
            return false;
        }
    } else if (c->job == 0 || !spool_.Write(c->queueName, c->job, data, size)) {
        c->error = -4;
        c->writeFailed = true;
        return false;
    }
    c->bytesWritten += static_cast<uint32_t>(size);
    return true;
}

int ChannelTable::FinishCommand() {
    PlotChannel* c = Current();
    if (!c)
        return 0;
    Flush();
    if (c->outputMode)
        return EndPlotJob();
    if (c->bytesWritten <= kFlushThreshold)
        return 0;
    --c->bigJobCountdown;
    int result = EndPlotJob();
    // With the countdown starting at 5, the first four big jobs on a parallel port are each
    // followed by a 5 s pause and the fifth by none; selecting the channel again restarts the
    // count.
    if (c->bigJobCountdown > 0 && c->kind == kChannelParallel)
        clock_.get().SleepMs(kParallelPauseMs);
    return result;
}

// Ends the running job on a change so that no job mixes both modes. When ending fails, the new
// mode stays set but no new job is begun.
int ChannelTable::SetOutputMode(bool on) {
    PlotChannel* c = Current();
    if (!c || (c->outputMode != 0) == on)
        return 0;
    c->outputMode = on ? 1 : 0;
    int result = EndPlotJob();
    return result != 0 ? result : BeginPlotJob(true);
}

void ChannelTable::CloseQueue(PlotChannel& c, bool dropJobs) {
    if (c.job != 0)
        spool_.Cancel(c.queueName, c.job);
    if (dropJobs)
        spool_.Purge(c.queueName);
    c.open = false;
    c.job = 0;
}

int ChannelTable::AbortPlotJob() {
    PlotChannel* c = Current();
    if (!c)
        return 0;
    // Thrown away before anything else, or the old drawing's buffered bytes would enter the job
    // begun below.
    if (writer_)
        writer_->Channel().Discard();
    if (c->kind == kChannelFileTransfer) {
        usb_.AbortJob();
        c->open = false;
        c->job = 0;
        return 0;
    }
    if (!c->open && !spool_.Find(c->queueName)) {
        c->job = 0;
        return -4;
    }
    CloseQueue(*c, true);
    int result = BeginPlotJob(true);
    if (result != 0)
        return result;
    if (c->plotterType == 1 || c->plotterType == 2 || c->plotterType == 4)
        return 0;
    WriteText("\x1b.K:");
    Flush();
    return c->error < 0 ? c->error : 0;
}

// A queue channel needs an open job, since WriteChannelBuffer refuses bytes when job is 0; a
// file-transfer channel sends the text over its session without the escape prefix.
int ChannelTable::SendControlCommand(std::string_view text) {
    PlotChannel* c = Current();
    if (!c)
        return -4;
    if (c->kind == kChannelFileTransfer)
        return usb_.SendControl(text);
    std::string command = "\x1b.C";
    command += text;
    WriteText(command);
    Flush();
    return c->error < 0 ? c->error : 0;
}

void ChannelTable::WriteJobEndMoves(int& rotationSpeed) {
    PlotChannel* c = Current();
    if (!c || c->plotterType == 0)
        return;
    auto rotationOff = [&] {
        if (rotationSpeed > 0) {
            WriteText("_G1,0.0;");
            rotationSpeed = -1;
        }
    };
    WriteText(";SP0;");
    switch (c->plotterType) {
    case 1:
        WriteText("PU;PA43180,29700;SP0;");
        break;
    case 2:
        WriteText("PU;PA43395,30900;");
        break;
    case 3:
        WriteText("SP0;PU;");
        WriteText("PA42600,29600;");
        rotationOff();
        break;
    case 5:
        WriteText("SP0;PU;PG;");
        break;
    case 6:
    case 7:
    case 8:
    case 9: {
        static constexpr const char* kPark[] = {"PA20600,29600;", "PA25700,29600;",
                                                "PA24200,29600;", "PA47200,29600;"};
        WriteText(";PU;");
        rotationOff();
        // Types 6 to 9 index the table from 0: type 8 takes entry 2, "PA24200,29600;".
        WriteText(kPark[c->plotterType - 6]);
        break;
    }
    default:
        break;
    }
}

// Ends the job holding the question and waits for the queue to run empty before reading, because
// an answer can only follow once the question has gone out.
int ChannelTable::ParallelQuery(PlotChannel& c, std::string_view query, char* answer, size_t size) {
    int result = BeginPlotJob(false);
    if (result != 0)
        return result;
    std::string command = "\x1b.";
    command += query;
    command += ';';
    WriteText(command);
    result = EndPlotJob();
    if (result != 0)
        return result;
    int polls = 0;
    for (;; ++polls) {
        int pending = spool_.PendingJobs(c.queueName);
        if (pending < 0) {
            c.open = false;
            return -4;
        }
        if (pending == 0)
            break;
        // 39 waits of 50 ms, about 1.95 s, pass before the 40th look gives up with -6.
        if (polls == 39)
            return -6;
        clock_.get().SleepMs(50);
    }
    c.open = false;
    clock_.get().SleepMs(50);
    int length = ReadNibbleAnswer(lines_, c.port, clock_.get(), answer, size);
    int reopened = OpenChannelQueue(c);
    return length < 0 ? length : reopened != 0 ? reopened : length;
}

int ChannelTable::QueryPlotter(std::string_view query, char* answer, size_t size) {
    PlotChannel* c = Current();
    if (!c)
        return -5;
    if (answer && size > 0)
        answer[0] = 0;
    switch (c->kind) {
    case kChannelFileTransfer: {
        usb_.SelectDevice(c->port);
        int result = usb_.OpenSession();
        return result != 0 ? result : usb_.Query(query, answer, size);
    }
    case kChannelUsbPrinter:
        // This route takes a single character: the query "4;" asks '4'.
        return query.empty()
                   ? -1
                   : usb_.QueryPrinterClassChannel(c->deviceIndex, query[0], answer, size);
    case kChannelParallel:
        return ParallelQuery(*c, query, answer, size);
    default:
        // A serial line carries no reverse channel of the parallel port's kind: no answer.
        return kNibbleNoAnswer;
    }
}

// A channel that is not parallel survives only if a list entry has its name, kind and number; for
// a printer, the port text "USB3" matches port 3. A dropped slot is free for SelectChannel again.
void ChannelTable::DropVanishedChannels(const std::vector<PlotterListEntry>& list) {
    for (PlotChannel& c : channels_) {
        if (!c.open || c.kind == kChannelParallel)
            continue;
        bool found = false;
        for (const PlotterListEntry& e : list) {
            if (e.name != c.queueName || e.portKind != c.kind)
                continue;
            int number = -1;
            if (c.kind == kChannelFileTransfer)
                number = e.usbDeviceNumber;
            else if (std::sscanf(e.port.c_str(), "USB%d", &number) != 1)
                number = -1;
            if (number == c.port)
                found = true;
        }
        if (found)
            continue;
        if (c.kind == kChannelUsbPrinter)
            CloseQueue(c, true);
        c.open = false;
        c.job = 0;
        c.error = 0;
    }
}

void ChannelTable::PurgeChannelQueue() {
    PlotChannel* c = Current();
    if (c && c->open && c->kind != kChannelFileTransfer)
        CloseQueue(*c, true);
}

// Only the records are reset: jobs are neither ended nor cancelled, so what must go out has to be
// ended first.
void ChannelTable::CloseAll() {
    for (PlotChannel& c : channels_)
        c = PlotChannel{};
    current_ = -1;
}

} // namespace penwork
