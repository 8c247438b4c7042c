#pragma once

// The USB side of the plotter driver: file-transfer plotters (the vendor request protocol, one
// device open at a time, their job files), printer-class plotters (escape commands with
// length-prefixed answers) and the plotter list built from both and from the configured queues.

#include "penwork/ports/plotter_list.h"
#include "penwork/ports/plotter_ports.h"
#include "penwork/ports/temp_file.h"

#include "penlink/usblink/clock.h"
#include "penlink/usblink/printer_class_link.h"
#include "penlink/usblink/request_protocol.h"
#include "penlink/usblink/usb_transport.h"
#include "printqueue/print_queues.h"

#include <memory>
#include <string>
#include <vector>

namespace penwork {

// How the plotters speak the printer-class command set: answers of up to 64 bytes, an empty
// answer is an answer.
usblink::PrinterClassOptions PlotterPrinterClassOptions();
// How the file-transfer plotters speak the request protocol: the vendor-class interface.
usblink::RequestProtocolOptions PlotterRequestOptions();

// Raw jobs of a printer-class plotter go to its bulk OUT pipe.
class PrinterClassSink final : public PortSink {
public:
    PrinterClassSink(usblink::UsbTransport& transport, usblink::PrinterClassAddress address)
        : transport_(transport), address_(std::move(address)) {}
    bool Send(const char* data, size_t size) override;

private:
    usblink::UsbTransport& transport_;
    usblink::PrinterClassAddress address_;
};

class UsbPlotters {
public:
    UsbPlotters(usblink::UsbTransport* transport, usblink::Clock& clock,
                printqueue::PrintQueueDirectory* queues, DeviceTables tables)
        : transport_(transport), clock_(clock), queues_(queues), tables_(std::move(tables)) {}
    ~UsbPlotters() { CloseDevice(); }

    void SetTransport(usblink::UsbTransport* transport) { transport_ = transport; }
    usblink::UsbTransport* Transport() const { return transport_; }
    void SetQueueDirectory(printqueue::PrintQueueDirectory* queues) { queues_ = queues; }
    void SetTables(DeviceTables tables) { tables_ = std::move(tables); }
    const DeviceTables& Tables() const { return tables_; }

    // File-transfer plotters.
    void SelectDevice(int number);
    int SelectedDevice() const { return selected_; }
    int OpenSession();
    bool SessionOpen() const { return connection_ != nullptr; }
    void CloseDevice();
    int WriteJob(std::string_view text);
    int FinishJob();
    int AbortJob();
    int SendControl(std::string_view text);
    // Copies the answer into buffer (at most size - 1 bytes, zero-terminated, cut at its first
    // carriage return); its length, or -4 with an empty answer.
    int Query(std::string_view text, char* buffer, size_t size);
    bool SendFile(const std::string& path, bool firmware);
    const TempFile& JobFile() const { return jobFile_; }

    // Printer-class plotters: the command of the key to the device of a list entry.
    bool QueryPrinterClass(const PlotterListEntry& entry, uint32_t key, std::string_view argument,
                           std::string& answer);
    usblink::PrinterClassAddress AddressOf(const PlotterListEntry& entry) const;
    // The device query of a printer-class channel by query character; the answer's length, -1 for
    // an unknown character, -4 when the device does not answer.
    int QueryPrinterClassChannel(int listIndex, char query, char* buffer, size_t size);

    // Rebuilds the list; the number of entries.
    int Refresh();
    const std::vector<PlotterListEntry>& List() const { return list_; }
    std::vector<PlotterListEntry>& List() { return list_; }

private:
    std::vector<usblink::UsbDeviceInfo> RequestDevices();
    void AddFileTransferPlotters();
    void AddConfiguredPrinters();

    usblink::UsbTransport* transport_;
    usblink::Clock& clock_;
    printqueue::PrintQueueDirectory* queues_;
    DeviceTables tables_;
    int selected_ = 0;
    std::unique_ptr<usblink::UsbDevice> device_;
    std::unique_ptr<usblink::RequestConnection> connection_;
    TempFile jobFile_;
    std::vector<PlotterListEntry> list_;
};

} // namespace penwork
