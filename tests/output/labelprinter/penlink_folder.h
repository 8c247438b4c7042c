#pragma once

// A folder of the test's own for the label printer's link library: the library is copied in
// from the build, its job files and device locks are kept below the folder, and the simulated
// bus starts empty.

#include "libusb_stub.h"
#include "penlink/usblink/sim/peers.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class PenlinkFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Folder.path().empty());
        for (const char* name : {"TMP", "XDG_RUNTIME_DIR"})
            if (const char* value = std::getenv(name))
                Saved.emplace_back(name, value);
        // The link library keeps its job files and device locks below these.
        std::filesystem::create_directories(Folder.path() + "/jobs");
        std::filesystem::permissions(Folder.path(), std::filesystem::perms::owner_all);
        ::setenv("TMP", (Folder.path() + "/jobs").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", Folder.path().c_str(), 1);
        StubBus().RemoveAll();
    }
    void TearDown() override {
        StubBus().RemoveAll();
        ::unsetenv("TMP");
        ::unsetenv("XDG_RUNTIME_DIR");
        for (const auto& [name, value] : Saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::string Library() const { return Folder.path() + "/Penlink.so"; }
    void Place(const char* built) const {
        std::filesystem::remove(Library());
        std::filesystem::copy_file(built, Library());
    }

    TempFolder Folder;
    std::vector<std::pair<std::string, std::string>> Saved;
};
