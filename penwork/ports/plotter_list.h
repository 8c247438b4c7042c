#pragma once

// The plotter list: the plotters found on the machine, from USB file-transfer devices and from the
// configured print queues whose model is one of the device table's editions; and the device
// table itself, read from the data file plotter_devices.txt beside the library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace penwork {

struct PlotterListEntry {
    std::string name; // queue name, or the model name a file-transfer plotter reports
    std::string port; // the queue's port name
    std::string instancePrefix;
    std::string serialNumber;
    std::string instanceName; // the USB device's instance name
    int16_t kind = 0;         // plotter kind 0-6; 99 a file-transfer plotter in update mode
    int16_t toolKey = 0;
    int16_t makerBits = 0;
    int16_t portKind = 0; // 0 other port, 1 parallel port, 2 file transfer, 3 USB printer class
    int16_t deviceTableIndex = -1;
    int16_t usbDeviceNumber = -1;
};

inline constexpr int16_t kUpdateModeKind = 99;
inline constexpr size_t kMaxPlotterListEntries = 50;

// Plotter kind to plotter type and back; -1 for a kind or type outside the tables.
int PlotterTypeOfKind(int kind);
int PlotterKindOfType(int type);

// One edition of a printer-class plotter.
struct DeviceTableRow {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string hardwareId; // the make-and-model a queue names it by
    std::string displayName;
    int16_t kind = -1;   // -1: asked from the firmware answer
    int16_t toolKey = 0; // 0: asked from the tool answer
    int16_t makerBit = 1;
};

// A model of the file-transfer plotters, known by the name its type answer gives.
struct ModelRow {
    std::string name;
    int16_t kind = 0;
    int16_t makerBits = 0;
    bool updateMode = false;
};

// A word of a firmware answer that names a plotter kind.
struct ModelWord {
    std::string word;
    int16_t kind = 0;
};

struct DeviceTables {
    std::vector<DeviceTableRow> devices;
    std::vector<ModelRow> models;
    std::vector<ModelWord> words;
};

// Reads the tables' text: tab-separated lines "device", vendor id and product id (hexadecimal),
// hardware id, kind, tool key, maker bit, display name; "model", name, kind, maker bits, update
// mode (0 or 1); "word", word, kind. Lines starting with "#" and malformed lines are skipped.
DeviceTables ParseDeviceTables(std::string_view text);
// The tables of a file; empty tables when it cannot be read.
DeviceTables LoadDeviceTables(const std::string& path);

// The kind a firmware answer names after its version digits and dots: "A4" 2, "A3" 1, a model
// word its kind; -1 when it names none.
int KindOfFirmwareAnswer(std::string_view answer, const std::vector<ModelWord>& words);

// Whether a serial-number answer is kept: not when its characters 5 to 10 are all '0' or blanks.
bool IsValidSerialNumber(std::string_view serial);

// The list text: "%d;%s;%s;%d;%d;%d\n" for each entry that passes the filters, into buffer
// (cleared, kept zero-terminated); the number of lines, or minus the length the text needs when
// it does not fit.
int ListPlotters(const std::vector<PlotterListEntry>& list, int typeFilter, int toolFilter,
                 int makerFilter, char* buffer, int size);

} // namespace penwork
