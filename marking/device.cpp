/*
 * Loads, stores and edits an output device whose Type decides which settings its record holds: two
 * byte blocks for a printer, a port and seven integers for an engraver, nothing extra for other
 * kinds. The binary record runs Type, those settings, the three options, then the device model,
 * and the reader must follow that order while allowing for shorter old records. XML finds the same
 * values by name. EngraverValues and kEngraverNames share one index, which keeps the reading and
 * writing loops on the same fields.
 */
#include "marking/device.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/byte_block.h"
#include "vector/name_tables.h"

#include <cstring>

namespace {

// Folds by comparison, not by a cast: 256 cut to a byte would be 0, but here it gives 1.
uint8_t Option(int32_t value) {
    return value != 0 ? 1 : 0;
}

// The engraver values after the port, in record order.
int32_t* EngraverValues(TDEngraverSettings& s, int index) {
    // Built on each call because the pointers lead into the given settings. The index is not
    // checked and must lie in 0 to 6; an order differing from kEngraverNames would put XML values
    // into the wrong fields.
    int32_t* values[] = {&s.SpeedXY, &s.SpeedZ, &s.UpZ, &s.DownZ, &s.ZeroZ, &s.Pitch, &s.MirrorY};
    return values[index];
}

constexpr const char* kEngraverNames[] = {"SpeedXY", "SpeedZ", "UpZ",    "DownZ",
                                          "ZeroZ",   "Pitch",  "MirrorY"};
constexpr int kEngraverValues = 7;
// Old records end after ZeroZ, so Pitch and MirrorY must stay the last two entries.
constexpr int kOldEngraverValues = 5;

} // namespace

TDDevice::TDDevice() {
    // The settings have no initializers of their own; zeroing them gives an empty Port and defined
    // numbers to the reading constructors too, which delegate here.
    std::memset(&Engraver, 0, sizeof(Engraver));
}

TDDevice::TDDevice(const TDDevice& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Type(source.Type),
      DevMode(source.DevMode), DevNames(source.DevNames), Engraver(source.Engraver),
      DrawBorder(source.DrawBorder), DrawContent(source.DrawContent),
      EmulateTrueType(source.EmulateTrueType), DeviceID(source.DeviceID) {}

TDDevice::TDDevice(TDBinaryReader& reader) : TDDevice() {
    Type = ReadOutputDeviceKindInt(reader);
    const uint32_t version = reader.GetVersion();
    if (Type == kDevicePrinter) {
        DevMode = ReadByteBlock(reader);
        DevNames = ReadByteBlock(reader);
    } else if (Type == kDeviceEngraver) {
        reader.ReadString(Engraver.Port, sizeof(Engraver.Port));
        // Version 0x02010400 gives five values and 0x02010500 gives seven. A wrong number would
        // shift the options and the device model that follow.
        const int values = version >= kVersionWithPitch ? kEngraverValues : kOldEngraverValues;
        for (int i = 0; i < values; ++i)
            *EngraverValues(Engraver, i) = reader.ReadInt();
        if (values == kOldEngraverValues) {
            Engraver.Pitch = 0;
            Engraver.MirrorY = -1;
        }
    }
    DrawBorder = Option(reader.ReadInt());
    DrawContent = Option(reader.ReadInt());
    EmulateTrueType = Option(reader.ReadInt());
    // Older records get a model from their kind: 0 for a printer, 10 for an engraver, -1 for the
    // rest.
    if (version >= kVersionWithDeviceId)
        DeviceID = ReadDeviceModelInt(reader);
    else
        DeviceID = Type == kDevicePrinter ? 0 : Type == kDeviceEngraver ? 10 : -1;
}

TDDevice::TDDevice(TDXmlReader& reader) : TDDevice() {
    // Each EnterElement is paired with a LeaveElement, even when the element is missing; the
    // device then keeps its default state.
    if (!reader.EnterElement(kElementName)) {
        reader.LeaveElement();
        return;
    }
    Type = ReadOutputDeviceKindAttribute(reader, "Type", kDeviceUndefined);
    DrawBorder = reader.ReadBool("DrawBorder");
    DrawContent = reader.ReadBool("DrawContent");
    EmulateTrueType = reader.ReadBool("EmulateTrueType");
    DeviceID = ReadDeviceModelAttribute(reader, "DeviceID", -1);
    if (Type == kDevicePrinter) {
        DevMode = ReadXmlByteBlock(reader, "DevMode");
        DevNames = ReadXmlByteBlock(reader, "DevNames");
    } else if (Type == kDeviceEngraver) {
        if (reader.EnterElement("Engraver")) {
            reader.ReadString("Port", Engraver.Port, sizeof(Engraver.Port));
            for (int i = 0; i < kEngraverValues; ++i)
                *EngraverValues(Engraver, i) = reader.ReadInt(kEngraverNames[i], 0);
        }
        reader.LeaveElement();
    }
    reader.LeaveElement();
}

int TDDevice::WriteBinary(TDBinaryWriter& writer) const {
    WriteOutputDeviceKindInt(writer, Type);
    if (Type == kDevicePrinter) {
        WriteByteBlock(writer, DevMode);
        WriteByteBlock(writer, DevNames);
    } else if (Type == kDeviceEngraver) {
        // EngraverValues needs a non-const object, so this const method works on a local copy.
        TDEngraverSettings settings = Engraver;
        writer.WriteString(settings.Port);
        for (int i = 0; i < kEngraverValues; ++i)
            writer.WriteInt(*EngraverValues(settings, i));
    }
    writer.WriteInt(DrawBorder);
    writer.WriteInt(DrawContent);
    writer.WriteInt(EmulateTrueType);
    WriteDeviceModelInt(writer, DeviceID);
    return 0;
}

void TDDevice::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteOutputDeviceKindAttribute(writer, "Type", Type);
    writer.WriteBool("DrawBorder", DrawBorder != 0);
    writer.WriteBool("DrawContent", DrawContent != 0);
    writer.WriteBool("EmulateTrueType", EmulateTrueType != 0);
    // An undefined device leaves its model out, and the XML reader passes -1 as the default for
    // it. The binary form writes the model for every kind.
    if (Type != kDeviceUndefined)
        WriteDeviceModelAttribute(writer, "DeviceID", DeviceID);
    if (Type == kDevicePrinter) {
        WriteXmlByteBlock(writer, "DevMode", nullptr, DevMode);
        WriteXmlByteBlock(writer, "DevNames", nullptr, DevNames);
    } else if (Type == kDeviceEngraver) {
        TDEngraverSettings settings = Engraver;
        writer.BeginElement("Engraver");
        writer.WriteString("Port", settings.Port);
        for (int i = 0; i < kEngraverValues; ++i)
            writer.WriteInt(kEngraverNames[i], *EngraverValues(settings, i));
        writer.EndElement();
    }
    writer.EndElement();
}

bool TDDevice::GetEngraverSettings(TDEngraverSettings* out) const {
    if (!out || Type != kDeviceEngraver)
        return false;
    *out = Engraver;
    return true;
}

void TDDevice::SetEngraverSettings(const TDEngraverSettings* settings) {
    if (!settings)
        return;
    // Has to run while Type still names the old kind, so that a former printer's blocks are
    // dropped.
    Reset();
    Type = kDeviceEngraver;
    Engraver = *settings;
    // The caller's Port may fill all 260 bytes without a terminator; this one keeps later string
    // writes inside the array.
    Engraver.Port[sizeof(Engraver.Port) - 1] = 0;
}

void TDDevice::Reset() {
    if (Type == kDevicePrinter) {
        DevMode.clear();
        DevNames.clear();
    } else if (Type == kDeviceEngraver) {
        std::memset(&Engraver, 0, sizeof(Engraver));
    }
    // Changed last, because the branches above choose what to clear by the old kind.
    Type = kDeviceUndefined;
}
