/*
 * Keeps one output device's settings in memory and moves them between binary records, XML and
 * movable global memory blocks. Type is read and written first because it selects what follows:
 * two printer blocks, the engraver's port and values, or nothing. The setters call Reset before
 * they store the new kind, so the old part is cleared under its old Type. The printer blocks carry
 * their own length, which MemSize recovers, so no size is stored beside them. Binary reading
 * depends on the record's version, while writing emits just the newest layout.
 */
#include "vector/geometry/output_device.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/name_tables.h"

#include <cstring>

namespace {

// A block read as an int32 size and that many bytes; null for size 0. A negative size, or one
// beyond the bytes left, fails the reader.
void* ReadBlock(TDBinaryReader& reader) {
    // The size comes from the record, so a negative one is refused before it can reach
    // ReadBytesAlloc. Size 0 is what WriteBlock stores for a missing block, and it comes back as
    // null.
    const int32_t size = reader.ReadInt();
    if (size < 0) {
        reader.SetFailed();
        return nullptr;
    }
    return size > 0 ? reader.ReadBytesAlloc(size) : nullptr;
}

void WriteBlock(TDBinaryWriter& writer, const void* block) {
    const size_t size = MemSize(block);
    writer.WriteInt(int32_t(size));
    if (size > 0)
        writer.WriteBytes(block, int(size));
}

// A movable copy of an owned block; null for none.
platform::HGLOBAL CopyToGlobal(const void* block) {
    return block ? platform::GlobalAllocCopy(block, MemSize(block)) : nullptr;
}

// An owned copy of a movable block's bytes; null for none.
void* CopyFromGlobal(platform::HGLOBAL handle) {
    // GlobalSize answers 0 for a null handle, so a missing block ends before the lock. A movable
    // block has a usable address only while locked, so the bytes are duplicated between GlobalLock
    // and GlobalUnlock.
    const size_t size = platform::GlobalSize(handle);
    if (size == 0)
        return nullptr;
    void* copy = MemDup(size, platform::GlobalLock(handle));
    platform::GlobalUnlock(handle);
    return copy;
}

// XML names by the index that EngraverValue takes. Both lists must keep the same order, or values
// land in the wrong fields.
const char* const kEngraverValues[] = {"SpeedXY", "SpeedZ", "UpZ",    "DownZ",
                                       "ZeroZ",   "Pitch",  "MirrorY"};

// The order here is also the binary order. Pitch and MirrorY sit last, at 5 and 6, so that reading
// an older record can stop after index 4. The pointer allows writing, which is why the const write
// methods work on a copy of the settings.
int32_t* EngraverValue(TDEngraverSettings& s, int i) {
    int32_t* values[] = {&s.SpeedXY, &s.SpeedZ, &s.UpZ, &s.DownZ, &s.ZeroZ, &s.Pitch, &s.MirrorY};
    return values[i];
}

} // namespace

TDDevice::TDDevice() = default;

// The blocks are duplicated because each device's destructor frees its own; shared pointers would
// be freed twice.
TDDevice::TDDevice(const TDDevice& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Type(other.Type),
      Engraver(other.Engraver), DrawBorder(other.DrawBorder), DrawContent(other.DrawContent),
      EmulateTrueType(other.EmulateTrueType), DeviceID(other.DeviceID),
      DevMode(other.DevMode ? MemDup(MemSize(other.DevMode), other.DevMode) : nullptr),
      DevNames(other.DevNames ? MemDup(MemSize(other.DevNames), other.DevNames) : nullptr) {}

TDDevice::TDDevice(TDBinaryReader& reader) {
    Type = ReadOutputDeviceKindInt(reader);
    if (Type == kPrinter) {
        DevMode = ReadBlock(reader);
        DevNames = ReadBlock(reader);
    } else if (Type == kEngraver) {
        reader.ReadString(Engraver.Port, sizeof(Engraver.Port));
        // Example: version 0x01010000 is below 0x02010500, so five values are read and Pitch and
        // MirrorY become 0 and -1, yet that record does end with a DeviceID.
        const bool withPitch = reader.GetVersion() >= kVersionWithPitch;
        for (int i = 0; i < (withPitch ? 7 : 5); ++i)
            *EngraverValue(Engraver, i) = reader.ReadInt();
        if (!withPitch) {
            Engraver.Pitch = 0;
            Engraver.MirrorY = -1;
        }
    }
    DrawBorder = reader.ReadInt() != 0;
    DrawContent = reader.ReadInt() != 0;
    EmulateTrueType = reader.ReadInt() != 0;
    if (reader.GetVersion() >= kVersionWithDeviceId)
        DeviceID = ReadDeviceModelInt(reader);
    else
        DeviceID = Type == kPrinter ? 0 : Type == kEngraver ? 10 : -1;
}

TDDevice::TDDevice(TDXmlReader& reader) {
    reader.EnterElement("Device");
    Type = ReadOutputDeviceKindAttribute(reader, "Type", kUndefined);
    DrawBorder = reader.ReadBool("DrawBorder");
    DrawContent = reader.ReadBool("DrawContent");
    EmulateTrueType = reader.ReadBool("EmulateTrueType");
    DeviceID = ReadDeviceModelAttribute(reader, "DeviceID", -1);
    if (Type == kPrinter) {
        // ReadBinary wants a place for the size, but the number is dropped, since later code asks
        // MemSize for it.
        int size = 0;
        reader.ReadBinary("DevMode", &DevMode, &size);
        reader.ReadBinary("DevNames", &DevNames, &size);
    } else if (Type == kEngraver && reader.EnterElement("Engraver")) {
        reader.ReadString("Port", Engraver.Port, sizeof(Engraver.Port));
        for (int i = 0; i < 7; ++i)
            *EngraverValue(Engraver, i) = reader.ReadInt(kEngraverValues[i], 0);
        reader.LeaveElement();
    } else if (Type == kEngraver) {
        // A failed EnterElement is still matched by a LeaveElement, which keeps the calls paired.
        // The engraver values then keep their initial zeros.
        reader.LeaveElement();
    }
    reader.LeaveElement();
}

// Frees by pointer and not by Type, unlike Reset, so the blocks go even if the public Type field
// was changed directly.
TDDevice::~TDDevice() {
    FreeBlocks();
}

void TDDevice::FreeBlocks() {
    MemFree(&DevMode);
    MemFree(&DevNames);
}

size_t TDDevice::GetDevModeSize() const {
    return MemSize(DevMode);
}

size_t TDDevice::GetDevNamesSize() const {
    return MemSize(DevNames);
}

int TDDevice::WriteBinary(TDBinaryWriter& writer) const {
    WriteOutputDeviceKindInt(writer, Type);
    if (Type == kPrinter) {
        WriteBlock(writer, DevMode);
        WriteBlock(writer, DevNames);
    } else if (Type == kEngraver) {
        // SetEngraverSettings copies the caller's struct whole, so Port may lack its terminator.
        // The local copy forces one at index 259, which cuts a name filling all 260 bytes to 259
        // characters.
        char port[sizeof(Engraver.Port)];
        std::memcpy(port, Engraver.Port, sizeof(port));
        port[sizeof(port) - 1] = 0;
        writer.WriteString(port);
        TDEngraverSettings values = Engraver;
        // Seven values go out with no version check, so the reader must see at least
        // kVersionWithPitch; otherwise it would stop after five and take Pitch for DrawBorder.
        for (int i = 0; i < 7; ++i)
            writer.WriteInt(*EngraverValue(values, i));
    }
    writer.WriteInt(DrawBorder ? 1 : 0);
    writer.WriteInt(DrawContent ? 1 : 0);
    writer.WriteInt(EmulateTrueType ? 1 : 0);
    WriteDeviceModelInt(writer, DeviceID);
    return 0;
}

void TDDevice::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("Device");
    WriteOutputDeviceKindAttribute(writer, "Type", Type);
    writer.WriteBool("DrawBorder", DrawBorder);
    writer.WriteBool("DrawContent", DrawContent);
    writer.WriteBool("EmulateTrueType", EmulateTrueType);
    // Reading an undefined device back gives DeviceID -1, whatever the field held; Reset leaves an
    // old DeviceID in place, so the two can differ.
    if (Type != kUndefined)
        WriteDeviceModelAttribute(writer, "DeviceID", DeviceID);
    if (Type == kPrinter) {
        if (DevMode)
            writer.WriteBinary("DevMode", nullptr, DevMode, int(MemSize(DevMode)));
        if (DevNames)
            writer.WriteBinary("DevNames", nullptr, DevNames, int(MemSize(DevNames)));
    } else if (Type == kEngraver) {
        writer.BeginElement("Engraver");
        char port[sizeof(Engraver.Port)];
        std::memcpy(port, Engraver.Port, sizeof(port));
        port[sizeof(port) - 1] = 0;
        writer.WriteString("Port", port);
        TDEngraverSettings values = Engraver;
        for (int i = 0; i < 7; ++i)
            writer.WriteInt(kEngraverValues[i], *EngraverValue(values, i));
        writer.EndElement();
    }
    writer.EndElement();
}

bool TDDevice::GetPrinterSetup(platform::HGLOBAL* devMode, platform::HGLOBAL* devNames) const {
    if (devMode)
        *devMode = nullptr;
    if (devNames)
        *devNames = nullptr;
    // A printer without stored blocks still answers true with both handles null, so the caller has
    // to check the handles as well.
    if (!devMode || !devNames || Type != kPrinter)
        return false;
    *devMode = CopyToGlobal(DevMode);
    *devNames = CopyToGlobal(DevNames);
    return true;
}

void TDDevice::SetPrinterSetup(platform::HGLOBAL devMode, platform::HGLOBAL devNames) {
    Reset();
    Type = kPrinter;
    DevMode = CopyFromGlobal(devMode);
    DevNames = CopyFromGlobal(devNames);
}

bool TDDevice::GetEngraverSettings(TDEngraverSettings* settings) const {
    if (!settings || Type != kEngraver)
        return false;
    *settings = Engraver;
    return true;
}

void TDDevice::SetEngraverSettings(const TDEngraverSettings* settings) {
    if (!settings)
        return;
    Reset();
    Type = kEngraver;
    Engraver = *settings;
}

// For a plotter or an undefined device only Type is touched. If a setter stored kPrinter first, an
// engraver's old port and speeds would survive the change.
void TDDevice::Reset() {
    if (Type == kPrinter)
        FreeBlocks();
    else if (Type == kEngraver)
        Engraver = TDEngraverSettings{};
    Type = kUndefined;
}
