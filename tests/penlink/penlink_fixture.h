#pragma once

#include "penlink/model_table.h"
#include "penlink/penlink_library.h"
#include "penlink/usblink/sim/peers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace penlink_test {

using namespace usblink;
using namespace usblink::sim;

// Raw documents as the print system would receive them.
class RecordingSink final : public penlink::RawSink {
public:
    struct Document {
        std::string device;
        std::string name;
        std::string bytes;
    };
    std::vector<Document> documents;
    // Compared with the number of documents recorded so far; -1 never matches. A refused document
    // is not recorded, so the count stays put and later ones are refused too until the list or
    // this index changes.
    int failAt = -1; // the index of a document to refuse

    bool SendDocument(const penlink::PenlinkDevice& device, std::string_view name,
                      std::span<const std::uint8_t> bytes) override {
        if (static_cast<int>(documents.size()) == failAt)
            return false;
        // Copies the name and the bytes, because both arrive as views that need not outlive the
        // call.
        documents.push_back(
            {device.Name, std::string(name), std::string(bytes.begin(), bytes.end())});
        return true;
    }
};

class FixedQueues final : public penlink::PrintQueueDirectory {
public:
    std::vector<penlink::PrintQueue> list;
    std::vector<penlink::PrintQueue> queues() override { return list; }
};

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The row of the placeholder model table with an identification.
inline int RowNamed(const char* hardwareId) {
    return penlink::FindModelRowByHardwareId(hardwareId);
}

class PenlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own, so that runs at the same time never share job files.
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "penlink_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable string, and the
        // folder is taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        library = std::make_unique<penlink::PenlinkLibrary>(
            penlink::Environment{bus, clock, sink, queues, folder.string()});
    }
    void TearDown() override {
        // The library goes first, so that it no longer exists when its folder is deleted.
        library.reset();
        std::filesystem::remove_all(folder);
    }

    // The device is for injecting failures and counting open handles; the peer holds the answers
    // and records what was received.
    struct RequestDevice {
        std::shared_ptr<SimulatedDevice> device;
        std::shared_ptr<RequestPeer> peer;
    };
    // Port 0 means the next number: the first device gets port 1, the second port 2. An empty
    // firmware or tool text leaves that query without an answer.
    RequestDevice AddRequestDevice(const std::string& type, const std::string& firmware = "1.0 A4",
                                   const std::string& tool = "T", std::uint8_t port = 0) {
        const std::uint8_t at =
            port != 0 ? port : static_cast<std::uint8_t>(bus.Devices().size() + 1);
        auto device = MakeRequestDevice(clock, 1, {at});
        bus.Add(device);
        auto peer = RequestPeer::Attach(*device);
        peer->answers["5"] = type;
        if (!firmware.empty())
            peer->answers["6"] = firmware;
        if (!tool.empty())
            peer->answers["A"] = tool;
        return {device, peer};
    }

    struct PrinterDevice {
        std::shared_ptr<SimulatedDevice> device;
        std::shared_ptr<PrinterClassPeer> peer;
    };
    // Takes the vendor and product numbers from the model row, so hardwareId must be in the table:
    // the row number is used as an index directly. Queries here carry the prefix "\x1b.", which
    // the keys of a request device lack.
    PrinterDevice AddPrinterDevice(const char* hardwareId, const std::string& serial,
                                   const std::string& tool = "T",
                                   const std::string& firmware = {}) {
        const penlink::ModelRow& row =
            penlink::ModelRows()[static_cast<std::size_t>(RowNamed(hardwareId))];
        auto device =
            MakePrinterClassDevice(clock, row.vendorId, row.productId, 2,
                                   {static_cast<std::uint8_t>(bus.Devices().size() + 1)}, serial);
        bus.Add(device);
        auto peer = PrinterClassPeer::Attach(*device);
        if (!tool.empty())
            peer->answers["\x1b.A"] = tool;
        if (!firmware.empty())
            peer->answers["\x1b.6"] = firmware;
        return {device, peer};
    }

    // The order of the names is unspecified, so an index is meaningful only when the folder holds
    // one file.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename());
        return names;
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }

    int Write(const char* text) { return library->WriteBuffer(&text); }

    // The order of these members matters: the bus is built from the clock, and the library,
    // declared last, is destroyed before the objects it was given.
    ManualClock clock;
    SimulatedBus bus{clock};
    RecordingSink sink;
    FixedQueues queues;
    std::filesystem::path folder;
    std::unique_ptr<penlink::PenlinkLibrary> library;
};

} // namespace penlink_test
