#pragma once

// The output channels over ports in memory, a simulated USB bus, a simulated parallel-port
// peripheral and a clock that only pretends to sleep.

#include "penwork/driver/plot_channels.h"

#include "penlink/usblink/sim/manual_clock.h"
#include "penlink/usblink/sim/simulated_device.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Ports that keep each job they receive, by port name.
class MemoryPorts final : public penwork::PortDirectory {
public:
    struct Port final : penwork::PortSink {
        MemoryPorts* owner;
        std::string name;
        bool Send(const char* data, size_t size) override {
            if (owner->failing)
                return false;
            owner->jobs[name].emplace_back(data, size);
            return true;
        }
    };
    std::unique_ptr<penwork::PortSink> Open(const std::string& portName, int& error) override {
        auto port = std::make_unique<Port>();
        port->owner = this;
        port->name = portName;
        error = 0;
        return port;
    }
    std::map<std::string, std::vector<std::string>> jobs;
    bool failing = false;
};

// A peripheral that answers in nibble mode: while the host's busy line is up it presents the next
// nibble and drops acknowledge; when the line goes down it raises acknowledge again.
class NibblePeripheral final : public penwork::ParallelLines {
public:
    bool Open(int port) override {
        openedPort = port;
        ++opens;
        return openable;
    }
    void Close() override { ++closes; }
    void SetControl(int line, bool on) override {
        if (line != 1)
            return;
        if (on && waiting_ && next_ < answer.size() * 2 && !silent) {
            uint8_t byte = static_cast<uint8_t>(answer[next_ / 2]);
            nibble_ = next_ % 2 == 0 ? byte & 15 : byte >> 4;
            ++next_;
            ack_ = false;
            waiting_ = false;
        } else if (!on && !waiting_) {
            ack_ = true;
            waiting_ = true;
        }
    }
    uint8_t Status() override {
        uint8_t s = ack_ ? 0x40 : 0;
        s |= (nibble_ & 1) ? 0 : 0x80;
        s |= (nibble_ & 2) ? 0x20 : 0;
        s |= (nibble_ & 4) ? 0x10 : 0;
        s |= (nibble_ & 8) ? 0x08 : 0;
        return s;
    }

    std::string answer;
    bool openable = true;
    bool silent = false;
    int openedPort = 0;
    int opens = 0;
    int closes = 0;

private:
    bool ack_ = true;
    bool waiting_ = true;
    uint8_t nibble_ = 0;
    size_t next_ = 0;
};

struct ChannelRig {
    usblink::sim::ManualClock clock;
    usblink::sim::SimulatedBus bus{clock};
    MemoryPorts ports;
    penwork::SpoolQueues spool{&ports};
    penwork::UsbPlotters usb{&bus, clock, nullptr, {}};
    NibblePeripheral lines;
    penwork::ChannelTable table{spool, usb, lines, clock};
    penwork::OutputChannel out{&table};
    penwork::HpglWriter writer{out};

    ChannelRig() {
        table.SetWriter(&writer);
        writer.SetWritingEnabled(true);
    }

    static penwork::PlotChannel Request(int16_t kind, int16_t port, int type = 3) {
        penwork::PlotChannel c;
        c.kind = kind;
        c.port = port;
        c.plotterType = type;
        c.queueName = type == 0 ? "Scriber" : "Plotter A3";
        const char* prefix = kind == 0 ? "COM" : kind == 1 ? "LPT" : "USB";
        c.portName = prefix + std::to_string(port) + ":";
        return c;
    }
    std::vector<std::string>& Jobs(const std::string& port) { return ports.jobs[port]; }
};
