#pragma once

// The output device a document was laid out for, with the device's own settings: for a printer
// the printer-setup blocks the print dialog returns (DEVMODE and DEVNAMES, kept byte for byte as
// opaque blocks, the driver's private bytes included), for an engraving machine its serial port
// and machine values. Type decides which part is live; changing the kind goes through Reset.

#include "foundation/persistence/persistent_data.h"
#include "platform/process/global_memory.h"

#include <cstdint>

class TDBinaryReader;
class TDBinaryWriter;
class TDXmlReader;
class TDXmlWriter;

struct TDEngraverSettings {
    char Port[260]; // zero-terminated port name
    int32_t SpeedXY;
    int32_t SpeedZ;
    int32_t UpZ;
    int32_t DownZ;
    int32_t ZeroZ;
    int32_t Pitch;
    int32_t MirrorY;
};
static_assert(sizeof(TDEngraverSettings) == 288, "the engraver settings are copied whole");

class TDDevice : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("devi");
    static constexpr const char* kElementName = "Device";
    static constexpr int8_t kUndefined = -1;
    static constexpr int8_t kPrinter = 0;
    static constexpr int8_t kEngraver = 1;
    static constexpr int8_t kPlotter = 2;
    // The engraver part holds Pitch and MirrorY from this version on.
    static constexpr uint32_t kVersionWithPitch = 0x02010500;
    // The record ends with DeviceID from this version on.
    static constexpr uint32_t kVersionWithDeviceId = 0x01010000;

    // Type -1, no printer blocks, the engraver values 0, the options off, DeviceID -1.
    TDDevice();
    // Every field, with new copies of the printer blocks.
    TDDevice(const TDDevice& other);
    TDDevice& operator=(const TDDevice&) = delete;
    explicit TDDevice(TDBinaryReader& reader);
    explicit TDDevice(TDXmlReader& reader);
    ~TDDevice() override;

    static TDDevice* New() { return new TDDevice; }
    TDDevice* Clone() const { return new TDDevice(*this); }
    static void Delete(TDDevice* device) { delete device; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    // Element "Device".
    void WriteXml(TDXmlWriter& writer) const override;

    // New movable blocks with copies of the printer blocks, owned by the caller; both outputs
    // null first. False for a null output or a device that is no printer.
    bool GetPrinterSetup(platform::HGLOBAL* devMode, platform::HGLOBAL* devNames) const;
    // Reset, then a printer with copies of the blocks given (the handles stay the caller's).
    void SetPrinterSetup(platform::HGLOBAL devMode, platform::HGLOBAL devNames);
    bool GetEngraverSettings(TDEngraverSettings* settings) const;
    // Reset, then an engraver with the settings; nothing for null.
    void SetEngraverSettings(const TDEngraverSettings* settings);
    // Frees a printer's blocks or clears an engraver's settings, then Type -1; DeviceID and the
    // options stay.
    void Reset();

    // The printer blocks' bytes and sizes (null and 0 when absent).
    const void* GetDevMode() const { return DevMode; }
    size_t GetDevModeSize() const;
    const void* GetDevNames() const { return DevNames; }
    size_t GetDevNamesSize() const;

    int8_t Type = kUndefined;
    TDEngraverSettings Engraver{};
    bool DrawBorder = false;
    bool DrawContent = false;
    bool EmulateTrueType = false;
    int8_t DeviceID = -1;

private:
    void FreeBlocks();

    void* DevMode = nullptr;  // MemAlloc block, exactly the DEVMODE's bytes
    void* DevNames = nullptr; // MemAlloc block, exactly the DEVNAMES' bytes
};
