/*
 * Runs the library's scan over simulated USB devices and print queues and checks the resulting
 * device list. The fixture supplies the bus, the queues, a sink for raw print jobs and the
 * library. A test adds devices with prepared answers, calls ScanDevices(), which returns the
 * number of entries, and reads them from Devices(). Devices that answer requests are classified by
 * their answers, printer class devices by their model name or, where that carries no codes, by
 * asking them. Some entries are also unlocked during the scan, which sends a job to the device.
 */
#include "penlink_fixture.h"

using namespace penlink_test;
using penlink::PenlinkDevice;

namespace {

class DiscoveryTest : public PenlinkTest {};

TEST_F(DiscoveryTest, RequestDevicesAreClassifiedByTheirTypeAndFirmwareAnswers) {
    // The firmware text decides the format (A3 gives 1, A4 gives 2) and the family, the tool gives
    // the type code. A MARKER type sets the format by itself: "MARKER 9" is listed as A3 although
    // its firmware says A4.
    struct Case {
        const char* type;
        const char* firmware; // "" : the device does not answer
        const char* tool;
        bool listed;
        std::int16_t format, family, typeCode;
        const char* name;
    } cases[] = {
        {"LABELPRINTER", "1.2.3 A4", "T", true, 2, 1, 1, "LABELPRINTER A4"},
        {"LABELPRINTER", "1.2.3 A3", "G2", true, 1, 1, 2, "LABELPRINTER A3"},
        {"LABELPRINTER", "2.0 BASIC", "T", true, 4, 1, 1, "Label printer basic"},
        {"LABELPRINTER", "3.1 M5", "T", true, 5, 1, 1, "Label printer M5"},
        {"LABELPRINTER", "1.2 PARTNER1 A3", "T", true, 1, 2, 1, "Partner label printer A3"},
        {"LABELPRINTER", "1.2p A4", "T", true, 2, 2, 1, "Partner label printer A4"},
        {"LABELPRINTER", "1.2 PARTNER2 A4", "T", true, 2, 4, 1, "Partner label printer II A4"},
        {"LABELPRINTER", "1.0 XYZ", "T", false, 0, 0, 0, ""},
        {"LABELPRINTER", "", "T", false, 0, 0, 0, ""},
        {"MARKER-A4", "1.0", "T", true, 2, 8, 1, "MARKER-A4 A4"},
        {"MARKER-V", "1.0", "T", true, 3, 8, 1, "MARKER-V"},
        {"MARKER 9", "1.0 A4", "T", true, 1, 8, 1, "MARKER 9 A3"},
        {"BOOTLOADER", "", "T", true, 99, 1, 1, "BOOTLOADER update mode"},
        {"SOMETHING ELSE", "1.0 A4", "T", false, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" / ") + c.firmware);
        // Leaves one device on the bus for each case, so that entry 0 belongs to it.
        bus.RemoveAll();
        const RequestDevice added = AddRequestDevice(c.type, c.firmware, c.tool);
        ASSERT_EQ(library->ScanDevices(), c.listed ? 1 : 0);
        if (!c.listed)
            continue;
        const PenlinkDevice& entry = library->Devices()[0];
        EXPECT_EQ(entry.Transport, penlink::kTransportRequest);
        EXPECT_EQ(entry.FormatCode, c.format);
        EXPECT_EQ(entry.FamilyCode, c.family);
        EXPECT_EQ(entry.TypeCode, c.typeCode);
        EXPECT_STREQ(entry.Name, c.name);
        EXPECT_EQ(entry.UnlockValue, penlink::kNoUnlock);
        // A device in update mode is listed from its type alone and must not be sent this record.
        if (c.format == 99) {
            for (const auto& record : added.peer->records)
                EXPECT_NE(record, (std::vector<std::uint8_t>{3, 1, '6'}));
        }
        EXPECT_EQ(added.device->openHandles, 0) << "the scan closes the device";
    }
}

TEST_F(DiscoveryTest, IdenticalRequestDevicesGiveOneEntry) {
    AddRequestDevice("LABELPRINTER", "1.0 A4");
    AddRequestDevice("LABELPRINTER", "1.0 A4");
    AddRequestDevice("LABELPRINTER", "1.0 A3");
    ASSERT_EQ(library->ScanDevices(), 2);
    // The index counts the devices on the bus, including the duplicate that gets no entry, so the
    // third device has index 2 in the second entry.
    EXPECT_EQ(library->Devices()[0].ServolinkIndex, 0);
    EXPECT_EQ(library->Devices()[1].ServolinkIndex, 2);
    EXPECT_EQ(library->Devices()[1].FormatCode, 1);
}

TEST_F(DiscoveryTest, ARequestDeviceThatAnswersItsManufacturerCodeIsUnlocked) {
    // An accepted answer starts with LP, has more than 9 characters and ends in a hexadecimal
    // number: "LP0000ABCD" gives 0xABCD. The last case is long enough but holds no number.
    struct Case {
        const char* answer;
        bool unlocked;
    } cases[] = {
        {"LP0000ABCD", true},
        {"LPABCD", false},     // not longer than 9 characters
        {"XX0000ABCD", false}, // another manufacturer
        {"LP  zz    ", false}, // no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        bus.RemoveAll();
        RequestDevice added = AddRequestDevice("LABELPRINTER", "1.0 A4");
        added.peer->answers["U"] = c.answer;
        ASSERT_EQ(library->ScanDevices(), 1);
        // The entry carries the transformed number, and the same value in decimal goes to the
        // device between ";MU" and ";".
        const std::int32_t expected =
            c.unlocked ? penlink::UnlockTransform(0xABCD) : penlink::kNoUnlock;
        EXPECT_EQ(library->Devices()[0].UnlockValue, expected);
        if (c.unlocked) {
            ASSERT_EQ(added.peer->files.size(), 1u);
            const std::string job(added.peer->files[0].data.begin(),
                                  added.peer->files[0].data.end());
            EXPECT_EQ(job, ";MU" + std::to_string(expected) + ";");
        } else {
            // Without a valid code no job may be sent.
            EXPECT_TRUE(added.peer->files.empty());
        }
        EXPECT_TRUE(FolderFiles().empty()) << "the unlock job's file is gone";
    }
}

TEST(UnlockTransform, RearrangesTheLowSixteenBits) {
    EXPECT_EQ(penlink::UnlockTransform(0), 0);
    // All zeros and all ones come out the same in whatever order the bits are put. The single bits
    // below show the order: bit 3 goes to bit 0 and bit 8 to bit 15. The upper sixteen bits are
    // dropped.
    EXPECT_EQ(penlink::UnlockTransform(0xFFFF), 0xFFFF);
    EXPECT_EQ(penlink::UnlockTransform(0xFFFF0000u), 0);
    EXPECT_EQ(penlink::UnlockTransform(1u << 3), 1);
    EXPECT_EQ(penlink::UnlockTransform(1u << 8), 0x8000);
}

TEST_F(DiscoveryTest, PrinterClassDevicesOfKnownModelsAreListedWithTheirQueueNames) {
    AddPrinterDevice("PENLINK_LP_A4", "SN77");
    AddPrinterDevice("PENLINK_LP_A3", "");
    // The queue belongs to the first device by its serial number, and upper and lower case do not
    // matter: "sn77" matches "SN77".
    queues.list = {{"Labels", "usb://Maker/LP?serial=sn77", "x"}};
    // a device of another vendor is passed over without being opened
    bus.Add(MakePrinterClassDevice(clock, 0x1111, 0x2222, 3, {1}, "OTHER"));
    ASSERT_EQ(library->ScanDevices(), 2);
    const PenlinkDevice& first = library->Devices()[0];
    EXPECT_STREQ(first.Name, "Labels");
    EXPECT_STREQ(first.PortName, "usb://Maker/LP?serial=sn77");
    EXPECT_STREQ(first.Instance, "SN77");
    EXPECT_STREQ(first.InstancePrefix, "2-1");
    EXPECT_EQ(first.Transport, penlink::kTransportPrinterClass);
    EXPECT_EQ(first.FormatCode, 2);
    EXPECT_EQ(first.ModelRow, RowNamed("PENLINK_LP_A4"));
    EXPECT_EQ(first.UnlockValue, penlink::kNoUnlock);
    const PenlinkDevice& second = library->Devices()[1];
    // Without a serial number no queue can be matched, so the model name serves as the name and
    // the USB position 2-2 as instance and port.
    EXPECT_STREQ(second.Name, "PENLINK_LP_A3");
    EXPECT_STREQ(second.Instance, "2-2");
    EXPECT_STREQ(second.PortName, "USB2-2");
    EXPECT_TRUE(bus.Devices()[2]->Log().empty());
}

// The model name here gives neither type nor format, so both come from the answers. An unknown
// tool such as "X" is still listed with type code 0, but a missing answer or an unsupported format
// keeps the device off the list.
TEST_F(DiscoveryTest, PrinterClassDevicesWithoutModelCodesAskTheDevice) {
    struct Case {
        const char* tool; // "" : no answer
        const char* firmware;
        bool listed;
        std::int16_t typeCode, format;
    } cases[] = {
        {"P1", "1.0 A3", true, 1, 1},  {"G2", "1.0 BASIC", true, 2, 4}, {"X", "2.1 A4", true, 0, 2},
        {"P1", "1.0 M5", false, 0, 0}, // the further model counts only for request devices
        {"P1", "", false, 0, 0},       {"", "1.0 A4", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " / " + c.firmware);
        bus.RemoveAll();
        AddPrinterDevice("PENLINK_LP_AUTO", "S1", c.tool, c.firmware);
        ASSERT_EQ(library->ScanDevices(), c.listed ? 1 : 0);
        if (!c.listed)
            continue;
        EXPECT_EQ(library->Devices()[0].TypeCode, c.typeCode);
        EXPECT_EQ(library->Devices()[0].FormatCode, c.format);
    }
}

TEST_F(DiscoveryTest, AnUnpluggedPrinterIsNotListed) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_LP_A4", "S1");
    printer.device->present = false;
    EXPECT_EQ(library->ScanDevices(), 0);
    printer.device->present = true;
    // Even a model whose name is known has to answer something to be listed.
    printer.peer->answers.clear(); // present, but silent
    EXPECT_EQ(library->ScanDevices(), 0);
}

TEST_F(DiscoveryTest, APrinterClassModelWithAPrefixIsUnlockedByARawJob) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_PARTNER1_A4", "S9");
    // The prefix for this model is "PA", and the digits after it are read as hexadecimal. Six
    // characters are enough here, unlike for the request devices above.
    printer.peer->answers["\x1b.U"] = "PA1234";
    ASSERT_EQ(library->ScanDevices(), 1);
    const std::int32_t value = penlink::UnlockTransform(0x1234);
    EXPECT_EQ(library->Devices()[0].UnlockValue, value);
    // The unlock job goes out as a raw document through the sink and not as a file to the device.
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].name, "MU");
    EXPECT_EQ(sink.documents[0].bytes, ";MU" + std::to_string(value) + ";");

    // The sink keeps its documents between scans, so it is emptied to show that the second scan
    // adds none.
    sink.documents.clear();
    printer.peer->answers["\x1b.U"] = "XY1234";
    ASSERT_EQ(library->ScanDevices(), 1);
    EXPECT_EQ(library->Devices()[0].UnlockValue, penlink::kNoUnlock);
    EXPECT_TRUE(sink.documents.empty());
}

TEST_F(DiscoveryTest, AKnownModelOnAParallelQueueIsListedWithoutQueries) {
    // With no device on the bus, the entries come from the queues alone. The model name is
    // compared without regard to case, and a queue of an unknown model is left out.
    queues.list = {{"Old labels", "parallel:/dev/lp0", "penlink_lp_a4"},
                   {"Network", "socket://10.0.0.9", "PENLINK_LP_A3"},
                   {"Unknown", "parallel:/dev/lp1", "Some printer"}};
    ASSERT_EQ(library->ScanDevices(), 2);
    EXPECT_STREQ(library->Devices()[0].Name, "Old labels");
    EXPECT_EQ(library->Devices()[0].Transport, penlink::kTransportParallel);
    EXPECT_EQ(library->Devices()[0].FormatCode, 2);
    EXPECT_EQ(library->Devices()[1].Transport, penlink::kTransportOther);
}

TEST_F(DiscoveryTest, RequestDevicesComeFirstAndTheListStopsAtFifty) {
    // The request device is added last and still comes first. It leaves room for 49 of the 51
    // printers, P0 to P48, so entry 49 is P48 and the last two are dropped.
    for (int i = 0; i < 51; ++i)
        AddPrinterDevice("PENLINK_LP_A4", "P" + std::to_string(i));
    AddRequestDevice("LABELPRINTER", "1.0 A4", "T", 200);
    ASSERT_EQ(library->ScanDevices(), 50);
    EXPECT_EQ(library->Devices()[0].Transport, penlink::kTransportRequest);
    EXPECT_STREQ(library->Devices()[49].Instance, "P48");
}

TEST_F(DiscoveryTest, LongDeviceTextsAreCutAtTheirFields) {
    const std::string longName(300, 'q');
    // a string descriptor holds at most 126 characters
    queues.list = {
        {longName, "usb://x?serial=" + std::string(126, 's') + "&" + std::string(100, 'u'), ""}};
    AddPrinterDevice("PENLINK_LP_A4", std::string(126, 's'));
    ASSERT_EQ(library->ScanDevices(), 1);
    const PenlinkDevice& entry = library->Devices()[0];
    EXPECT_EQ(std::string(entry.Name), std::string(127, 'q'));
    // 126 characters fit the field, so the serial number is kept whole.
    EXPECT_EQ(std::string(entry.Instance), std::string(126, 's'));
    EXPECT_EQ(std::string(entry.PortName).size(), 127u);
}

} // namespace
