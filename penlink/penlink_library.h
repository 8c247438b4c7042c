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

    int GetNumberOfDevices();
    int SetActiveDevice(const int* index);
    int Open();
    int Close();
    int Abort();
    static int DllVersion(char* buffer);
    int WriteBuffer(const char* const* text);
    int SendBuffer();
    int SendFile(const char** path);
    int SendFirmware(const char* const* imagePath, char* messages, int size);
    int GetInfo(const unsigned* code, char* buffer);

    // Rebuilds the device list; the number of devices.
    int ScanDevices();

    const std::vector<PenlinkDevice>& Devices() const { return devices_; }
    int ActiveDevice() const { return active_; }
    int ActiveTransport() const { return transport_; }
    bool JobOpen() const { return job_.IsOpen(); }
    int Scans() const { return scans_; }

private:
    std::string Folder() const;
    // Scans when no device is active; with devices found, device 0 becomes active.
    void ScanWhenNoneActive();
    void Activate(int index);
    const PenlinkDevice* ActiveEntry() const;

    // The request-protocol devices.
    int CountRequestDevices();
    void SelectRequestDevice(int index);
    int OpenRequestDevice();
    void CloseRequestDevice();
    bool QueryRequestDevice(std::string_view text, std::string& reply);
    int QueryRequestDeviceInto(std::string_view text, char* buffer);
    bool SendRequestFile(const std::string& path, bool firmware);
    std::int32_t RequestDeviceUnlock();

    // The printer-class devices.
    std::int32_t PrinterClassUnlock(const PenlinkDevice& device, const char* prefix);
    bool QueryPrinterClass(const PenlinkDevice& device, std::uint32_t key, std::string& reply);

    void ScanRequestDevices();
    void ScanPrinterClassDevices();
    void ScanOtherQueues();

    // The print-data path.
    int SendPendingJob(); // sends the open job file to the active device
    int SendDocumentFile(const std::string& path, const PenlinkDevice& device);

    Environment env_;
    std::vector<PenlinkDevice> devices_;
    int active_ = -1;
    int transport_ = kTransportOther;
    int scans_ = 0;

    JobFile job_;
    std::deque<std::string>
        handedNames_; // job-file names handed to callers stay valid until unload

    int selectedRequestDevice_ = 0;
    int openRequestIndex_ = -1;
    std::unique_ptr<usblink::UsbDevice> requestDevice_;
    std::unique_ptr<usblink::RequestConnection> connection_;
};

// Appends a line to a caller's message buffer of `size` bytes, first removing leading lines until
// the text fits; a message longer than the whole buffer is cut.
void AppendMessage(char* messages, std::size_t size, std::string_view message);

} // namespace penlink
