#pragma once

#include "penlink/device_entry.h"
#include "penlink/job_files.h"
#include "penlink/print_queues.h"
#include "penlink/raw_sink.h"
#include "penlink/usblink/clock.h"
#include "penlink/usblink/request_protocol.h"
#include "penlink/usblink/usb_transport.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace penlink {

inline constexpr const char kVersionText[] = "Penlink 1.9 16.07.2010";

// What the library works with; the exported functions hand in the real ones.
struct Environment {
    usblink::UsbTransport& transport;
    usblink::Clock& clock;
    RawSink& rawSink;
    PrintQueueDirectory& queues;
    std::string temporaryFolder; // empty: from the environment (TMP, TEMP, TMPDIR, /tmp)
};

// The state and operations behind the exported functions: one active device out of a device list
// the library builds itself, print data collected in a job file and sent as one job. Meant for one
// thread at a time.
class PenlinkLibrary {
public:
    explicit PenlinkLibrary(Environment environment);
    ~PenlinkLibrary();
    PenlinkLibrary(const PenlinkLibrary&) = delete;
    PenlinkLibrary& operator=(const PenlinkLibrary&) = delete;

    int getNumberOfDevices();
    int setActiveDevice(const int* index);
    int open();
    int close();
    int abort();
    static int dllVersion(char* buffer);
    int writeBuffer(const char* const* text);
    int sendBuffer();
    int sendFile(const char** path);
    int sendFirmware(const char* const* imagePath, char* messages, int size);
    int getInfo(const unsigned* code, char* buffer);

    // Rebuilds the device list; the number of devices.
    int scanDevices();

    const std::vector<PenlinkDevice>& devices() const { return devices_; }
    int activeDevice() const { return active_; }
    int activeTransport() const { return transport_; }
    bool jobOpen() const { return job_.isOpen(); }
    int scans() const { return scans_; }

private:
    std::string folder() const;
    // Scans when no device is active; with devices found, device 0 becomes active.
    void scanWhenNoneActive();
    void activate(int index);
    const PenlinkDevice* activeEntry() const;

    // The request-protocol devices.
    int countRequestDevices();
    void selectRequestDevice(int index);
    int openRequestDevice();
    void closeRequestDevice();
    bool queryRequestDevice(std::string_view text, std::string& reply);
    int queryRequestDeviceInto(std::string_view text, char* buffer);
    bool sendRequestFile(const std::string& path, bool firmware);
    std::int32_t requestDeviceUnlock();

    // The printer-class devices.
    std::int32_t printerClassUnlock(const PenlinkDevice& device, const char* prefix);
    bool queryPrinterClass(const PenlinkDevice& device, std::uint32_t key, std::string& reply);

    void scanRequestDevices();
    void scanPrinterClassDevices();
    void scanOtherQueues();

    // The print-data path.
    int sendPendingJob(); // sends the open job file to the active device
    int sendDocumentFile(const std::string& path, const PenlinkDevice& device);

    Environment env_;
    std::vector<PenlinkDevice> devices_;
    int active_ = -1;
    int transport_ = kTransportOther;
    int scans_ = 0;

    JobFile job_;
    std::deque<std::string> handedNames_; // job-file names handed to callers stay valid until unload

    int selectedRequestDevice_ = 0;
    int openRequestIndex_ = -1;
    std::unique_ptr<usblink::UsbDevice> requestDevice_;
    std::unique_ptr<usblink::RequestConnection> connection_;
};

// Appends a line to a caller's message buffer of `size` bytes, first removing leading lines until the
// text fits; a message longer than the whole buffer is cut.
void appendMessage(char* messages, std::size_t size, std::string_view message);

} // namespace penlink
