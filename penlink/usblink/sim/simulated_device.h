#pragma once

#include "penlink/usblink/sim/manual_clock.h"
#include "penlink/usblink/usb_transport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace usblink::sim {

// One scripted outcome of a transfer. For an IN endpoint: a packet of bytes, silence or an error.
// For an OUT endpoint or the control pipe: acceptance of at most `accept` bytes, silence or an
// error.
struct Step {
    enum class Kind { Data, Silence, Error };
    Kind kind = Kind::Data;
    std::vector<std::uint8_t> bytes;
    UsbError error = UsbError::None;
    std::size_t accept = SIZE_MAX;

    static Step Packet(std::vector<std::uint8_t> bytes) {
        return {Kind::Data, std::move(bytes), UsbError::None};
    }
    static Step Text(const std::string& text) { return Packet({text.begin(), text.end()}); }
    static Step Silence() { return {Kind::Silence, {}, UsbError::None}; }
    static Step Fail(UsbError error) { return {Kind::Error, {}, error}; }
    static Step AcceptOnly(std::size_t count) { return {Kind::Data, {}, UsbError::None, count}; }
};

// A 4-byte little-endian length as a packet.
std::vector<std::uint8_t> Le32(std::uint32_t value);
std::vector<std::uint8_t> Le16(std::uint16_t value);

// What one transfer moved, as the device saw it.
struct Transfer {
    enum class Kind { Control, BulkOut, BulkIn, InterruptIn, Reset, SetConfiguration };
    Kind kind;
    std::uint8_t endpoint = 0;
    ControlSetup setup{};
    std::vector<std::uint8_t> data; // bytes written or delivered (when the device records data)
    std::size_t length = 0;         // bytes moved
    UsbError error = UsbError::None;
    // The bytes an accepted OUT or control transfer carried, whether recorded or not; valid only
    // while the responder runs.
    std::span<const std::uint8_t> payload;
};

// A device as a host sees it on the bus: descriptors, and endpoints that answer packet by packet
// from a script. A responder models the device's side of a protocol: it sees every accepted OUT or
// control transfer and may queue answers. A read from an endpoint with nothing queued is silence:
// it waits out its time-out (on the simulated clock) and fails.
class SimulatedDevice {
public:
    SimulatedDevice(UsbDeviceInfo info, ConfigDescriptor config, ManualClock& clock);

    UsbDeviceInfo info;
    ConfigDescriptor config;
    std::string serial;
    int configuration = 1;
    bool present = true; // false: unplugged, no longer enumerated
    UsbError openError = UsbError::None;
    UsbError claimError = UsbError::None;
    UsbError lockError = UsbError::None;
    UsbError resetError = UsbError::None;
    bool recordData = true; // false: the log keeps only lengths (for large transfers)

    void QueueIn(std::uint8_t endpoint, Step step) { in_[endpoint].push_back(std::move(step)); }
    // endpoint 0: the control pipe.
    void QueueOut(std::uint8_t endpoint, Step step) { out_[endpoint].push_back(std::move(step)); }
    std::size_t PendingIn(std::uint8_t endpoint) const;
    void ClearPending();

    std::function<void(SimulatedDevice&, const Transfer&)> responder;

    const std::vector<Transfer>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The bytes written to an OUT endpoint, joined in order.
    std::vector<std::uint8_t> WrittenTo(std::uint8_t endpoint) const;

    // The device lock of the handles: one thread at a time, nested locks count.
    std::recursive_mutex lockMutex;
    int lockDepth = 0;
    int lockCalls = 0;
    int unlockCalls = 0;
    int resets = 0;
    int openHandles = 0;
    std::vector<int> claimed;

    // Entry points of a handle on this device.
    TransferResult TransferOut(Transfer::Kind kind, std::uint8_t endpoint,
                               const ControlSetup& setup, std::span<const std::uint8_t> data,
                               unsigned timeoutMs);
    TransferResult TransferIn(Transfer::Kind kind, std::uint8_t endpoint,
                              std::span<std::uint8_t> buffer, unsigned timeoutMs);
    UsbError DoReset();
    void Record(Transfer transfer);

private:
    ManualClock& clock_;
    std::map<std::uint8_t, std::deque<Step>> in_;
    std::map<std::uint8_t, std::deque<Step>> out_;
    std::vector<Transfer> log_;
};

// A bus of simulated devices behind the transport interface.
class SimulatedBus final : public UsbTransport {
public:
    explicit SimulatedBus(ManualClock& clock) : clock_(clock) {}

    SimulatedDevice& Add(std::shared_ptr<SimulatedDevice> device);
    const std::vector<std::shared_ptr<SimulatedDevice>>& Devices() const { return devices_; }
    int Enumerations() const { return enumerations_; }
    void RemoveAll() { devices_.clear(); }

    std::vector<UsbDeviceInfo> Enumerate() override;
    std::unique_ptr<UsbDevice> Open(const UsbDeviceInfo& device, UsbError& error) override;

    ManualClock& Clock() { return clock_; }

private:
    ManualClock& clock_;
    std::vector<std::shared_ptr<SimulatedDevice>> devices_;
    int enumerations_ = 0;
};

} // namespace usblink::sim
