/*
 * Simulates USB devices and their bus: scripted steps decide how transfers end, and time passes
 * only on the manual clock. A handle from SimulatedBus::Open passes transfers to the shared
 * SimulatedDevice, which takes the next step from the endpoint's queue, logs the outcome and,
 * after an accepted write, calls the responder, which may queue IN steps for later reads. An empty
 * queue depends on direction: a write is accepted whole, a read times out. Claims and locks are
 * tracked on the device and per handle, so that a closing handle can give back its own.
 */
#include "penlink/usblink/sim/simulated_device.h"

#include <algorithm>
#include <cstring>

namespace usblink::sim {

std::vector<std::uint8_t> Le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::vector<std::uint8_t> Le16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

SimulatedDevice::SimulatedDevice(UsbDeviceInfo info_, ConfigDescriptor config_, ManualClock& clock)
    : info(std::move(info_)), config(std::move(config_)), clock_(clock) {}

std::size_t SimulatedDevice::PendingIn(std::uint8_t endpoint) const {
    const auto found = in_.find(endpoint);
    return found == in_.end() ? 0 : found->second.size();
}

// Drops only the queued steps; the log, claims and counters stay.
void SimulatedDevice::ClearPending() {
    in_.clear();
    out_.clear();
}

// Joins the accepted bulk writes in log order, a shortened write with just its accepted part.
// Writes made while recordData is off are logged with a length but no bytes, so they add nothing
// here.
std::vector<std::uint8_t> SimulatedDevice::WrittenTo(std::uint8_t endpoint) const {
    std::vector<std::uint8_t> bytes;
    for (const Transfer& transfer : log_)
        if (transfer.kind == Transfer::Kind::BulkOut && transfer.endpoint == endpoint &&
            transfer.error == UsbError::None)
            bytes.insert(bytes.end(), transfer.data.begin(), transfer.data.end());
    return bytes;
}

void SimulatedDevice::Record(Transfer transfer) {
    log_.push_back(std::move(transfer));
}

TransferResult SimulatedDevice::TransferOut(Transfer::Kind kind, std::uint8_t endpoint,
                                            const ControlSetup& setup,
                                            std::span<const std::uint8_t> data,
                                            unsigned timeoutMs) {
    Transfer transfer{kind, endpoint, setup, {}, 0, UsbError::None, {}};
    std::size_t accepted = data.size();
    auto& script = out_[endpoint];
    if (!script.empty()) {
        // Moved out first, because pop_front destroys the queued element.
        const Step step = std::move(script.front());
        script.pop_front();
        if (step.kind == Step::Kind::Silence) {
            clock_.Advance(timeoutMs);
            transfer.error = UsbError::Timeout;
        } else if (step.kind == Step::Kind::Error) {
            transfer.error = step.error;
        } else {
            // A short write still succeeds: 512 bytes offered with accept at 100 return None and
            // 100, and the responder sees just those 100 bytes.
            accepted = std::min(accepted, step.accept);
        }
    }
    if (transfer.error != UsbError::None) {
        Record(std::move(transfer));
        // transfer has been moved from, so the error is read back from its log entry.
        return {log_.back().error, 0};
    }
    transfer.length = accepted;
    // Control data is kept even with recordData off; RequestPeer reads its request records from
    // it.
    if (recordData || kind == Transfer::Kind::Control)
        transfer.data.assign(data.begin(), data.begin() + accepted);
    // Logged before payload is set, so the log holds no view into the caller's buffer, and before
    // the responder runs, so that whatever the responder logs comes after the write that caused
    // it.
    Record(transfer);
    transfer.payload = data.first(accepted);
    if (responder)
        responder(*this, transfer);
    return {UsbError::None, accepted};
}

TransferResult SimulatedDevice::TransferIn(Transfer::Kind kind, std::uint8_t endpoint,
                                           std::span<std::uint8_t> buffer, unsigned timeoutMs) {
    Transfer transfer{kind, endpoint, {}, {}, 0, UsbError::None, {}};
    auto& script = in_[endpoint];
    // To the reader, an empty queue and a Silence step look the same: the clock jumps by the full
    // timeout. The Silence step is used up, so a packet queued behind it reaches the next read.
    if (script.empty() || script.front().kind == Step::Kind::Silence) {
        if (!script.empty())
            script.pop_front();
        clock_.Advance(timeoutMs);
        transfer.error = UsbError::Timeout;
    } else {
        const Step step = std::move(script.front());
        script.pop_front();
        if (step.kind == Step::Kind::Error) {
            transfer.error = step.error;
        } else if (step.bytes.size() > buffer.size()) {
            // The step is already gone and nothing is copied: 300 bytes against a 64-byte buffer
            // give length 0, and the next read gets the following step.
            transfer.error = UsbError::Overflow; // a packet larger than the read asked for
        } else {
            // An empty packet is a success of length 0; the test keeps a possibly null pointer
            // away from memcpy.
            if (!step.bytes.empty())
                std::memcpy(buffer.data(), step.bytes.data(), step.bytes.size());
            transfer.length = step.bytes.size();
            transfer.data = step.bytes;
        }
    }
    const TransferResult result{transfer.error, transfer.length};
    Record(std::move(transfer));
    return result;
}

// Counted and logged even when resetError makes it fail. Queued steps, claims and the
// configuration are left as they were.
UsbError SimulatedDevice::DoReset() {
    ++resets;
    Record({Transfer::Kind::Reset, 0, {}, {}, 0, resetError, {}});
    return resetError;
}

namespace {

class SimulatedHandle final : public UsbDevice {
public:
    SimulatedHandle(std::shared_ptr<SimulatedDevice> device) : device_(std::move(device)) {
        ++device_->openHandles;
    }
    ~SimulatedHandle() override {
        for (int number : claimed_)
            std::erase(device_->claimed, number);
        // Unlock lowers ownLocks_, which ends the loop. Without it, a handle closed while locked
        // would leave the device mutex held.
        while (ownLocks_ > 0)
            Unlock();
        --device_->openHandles;
    }

    const UsbDeviceInfo& Info() const override { return device_->info; }
    std::string SerialNumber() override { return device_->serial; }

    UsbError GetConfiguration(int& value) override {
        if (!device_->present)
            return UsbError::NoDevice;
        value = device_->configuration;
        return UsbError::None;
    }
    UsbError SetConfiguration(int value) override {
        if (!device_->present)
            return UsbError::NoDevice;
        device_->configuration = value;
        // The log entry has no field for a configuration, so the value goes into its length.
        device_->Record({Transfer::Kind::SetConfiguration,
                         0,
                         {},
                         {},
                         static_cast<std::size_t>(value),
                         UsbError::None,
                         {}});
        return UsbError::None;
    }
    UsbError GetConfigDescriptor(ConfigDescriptor& out) override {
        out = device_->config;
        return UsbError::None;
    }
    UsbError ClaimInterface(int number) override {
        if (device_->claimError != UsbError::None)
            return device_->claimError;
        claimed_.push_back(number);
        device_->claimed.push_back(number);
        return UsbError::None;
    }
    UsbError ReleaseInterface(int number) override {
        // A handle can release only its own claims: a number claimed through another handle gives
        // NotFound, although the device's list has it.
        const auto found = std::find(claimed_.begin(), claimed_.end(), number);
        if (found == claimed_.end())
            return UsbError::NotFound;
        claimed_.erase(found);
        const auto shared = std::find(device_->claimed.begin(), device_->claimed.end(), number);
        if (shared != device_->claimed.end())
            device_->claimed.erase(shared);
        return UsbError::None;
    }

    TransferResult Control(const ControlSetup& setup, std::span<std::uint8_t> data,
                           unsigned timeoutMs) override {
        if (!device_->present)
            return {UsbError::NoDevice, 0};
        return device_->TransferOut(Transfer::Kind::Control, 0, setup, data, timeoutMs);
    }
    TransferResult BulkWrite(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                             unsigned timeoutMs) override {
        if (!device_->present)
            return {UsbError::NoDevice, 0};
        return device_->TransferOut(Transfer::Kind::BulkOut, endpoint, {}, data, timeoutMs);
    }
    TransferResult BulkRead(std::uint8_t endpoint, std::span<std::uint8_t> buffer,
                            unsigned timeoutMs) override {
        if (!device_->present)
            return {UsbError::NoDevice, 0};
        return device_->TransferIn(Transfer::Kind::BulkIn, endpoint, buffer, timeoutMs);
    }
    TransferResult InterruptRead(std::uint8_t endpoint, std::span<std::uint8_t> buffer,
                                 unsigned timeoutMs) override {
        if (!device_->present)
            return {UsbError::NoDevice, 0};
        return device_->TransferIn(Transfer::Kind::InterruptIn, endpoint, buffer, timeoutMs);
    }
    UsbError Reset() override { return device_->DoReset(); }

    UsbError Lock() override {
        // lockCalls also counts failed tries, lockDepth only locks that are held. A scripted
        // failure must release the mutex, since no matching Unlock would get past the ownLocks_
        // test.
        device_->lockMutex.lock();
        ++device_->lockCalls;
        if (device_->lockError != UsbError::None) {
            device_->lockMutex.unlock();
            return device_->lockError;
        }
        ++device_->lockDepth;
        ++ownLocks_;
        return UsbError::None;
    }
    void Unlock() override {
        // Keeps a handle from releasing a lock it does not hold. The counters below change before
        // the mutex is released, while it still guards them.
        if (ownLocks_ == 0)
            return;
        ++device_->unlockCalls;
        --device_->lockDepth;
        --ownLocks_;
        device_->lockMutex.unlock();
    }

private:
    std::shared_ptr<SimulatedDevice> device_;
    std::vector<int> claimed_;
    int ownLocks_ = 0;
};

} // namespace

SimulatedDevice& SimulatedBus::Add(std::shared_ptr<SimulatedDevice> device) {
    devices_.push_back(std::move(device));
    // Refers to the device itself, not to the vector's slot, so it stays valid when later calls
    // make the vector grow.
    return *devices_.back();
}

std::vector<UsbDeviceInfo> SimulatedBus::Enumerate() {
    ++enumerations_;
    std::vector<UsbDeviceInfo> list;
    for (const auto& device : devices_)
        if (device->present)
            list.push_back(device->info);
    return list;
}

std::unique_ptr<UsbDevice> SimulatedBus::Open(const UsbDeviceInfo& wanted, UsbError& error) {
    for (const auto& device : devices_) {
        // Bus and port path pick the device; vendor and product ids are not compared. An absent
        // device is passed over, so a present one at the same place can still be found.
        if (!device->present || device->info.bus != wanted.bus ||
            device->info.ports != wanted.ports)
            continue;
        // Written on success too, which clears an error left in the caller's variable.
        error = device->openError;
        if (error != UsbError::None)
            return nullptr;
        return std::make_unique<SimulatedHandle>(device);
    }
    error = UsbError::NoDevice;
    return nullptr;
}

} // namespace usblink::sim
