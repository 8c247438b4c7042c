#pragma once

// The output device a template was made for, with the device's own settings: the printer-setup
// blocks of a printer (kept byte for byte, never looked into), the port and machine values of an
// engraver, and the output options.

#include "foundation/persistence/persistent_data.h"

#include <cstdint>
#include <vector>

class TDBinaryReader;
class TDXmlReader;

struct TDEngraverSettings {
    char Port[260]; // terminated port name
    int32_t SpeedXY;
    int32_t SpeedZ;
    int32_t UpZ;
    int32_t DownZ;
    int32_t ZeroZ;
    int32_t Pitch;
    int32_t MirrorY;
};
static_assert(sizeof(TDEngraverSettings) == 288, "the engraver settings are copied whole");

enum TDOutputDeviceKind : int8_t {
    kDeviceUndefined = -1,
    kDevicePrinter = 0,
    kDeviceEngraver = 1,
    kDevicePlotter = 2,
};

class TDDevice : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("devi");
    static constexpr const char* kElementName = "Device";
    // Before this version the engraver part holds five values; before the next no DeviceID.
    static constexpr uint32_t kVersionWithPitch = 0x02010500;
    static constexpr uint32_t kVersionWithDeviceId = 0x01010000;

    // Undefined, no printer blocks, engraver values 0, options off, no device model.
    TDDevice();
    TDDevice(const TDDevice& source);
    explicit TDDevice(TDBinaryReader& reader);
    explicit TDDevice(TDXmlReader& reader);
    TDDevice& operator=(const TDDevice&) = delete;
    ~TDDevice() override = default;

    static TDDevice* New() { return new TDDevice(); }
    static TDDevice* Clone(const TDDevice* source) {
        return source ? new TDDevice(*source) : nullptr;
    }
    static void Delete(TDDevice* device) { delete device; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    int8_t GetType() const { return Type; }
    int8_t GetDeviceID() const { return DeviceID; }
    bool GetDrawBorder() const { return DrawBorder != 0; }
    bool GetDrawContent() const { return DrawContent != 0; }
    bool GetEmulateTrueType() const { return EmulateTrueType != 0; }
    const std::vector<uint8_t>& GetDevMode() const { return DevMode; }
    const std::vector<uint8_t>& GetDevNames() const { return DevNames; }

    // Copies the settings out; false unless the device is an engraver and out is given.
    bool GetEngraverSettings(TDEngraverSettings* out) const;
    // Resets the device, makes it an engraver and copies the settings in; nothing for null.
    void SetEngraverSettings(const TDEngraverSettings* settings);
    // Drops what belongs to the kind (printer blocks, engraver values) and makes it undefined;
    // the options and the device model stay.
    void Reset();

private:
    int8_t Type = kDeviceUndefined;
    std::vector<uint8_t> DevMode; // empty: no block
    std::vector<uint8_t> DevNames;
    TDEngraverSettings Engraver;
    uint8_t DrawBorder = 0;
    uint8_t DrawContent = 0;
    uint8_t EmulateTrueType = 0;
    int8_t DeviceID = -1;
};
