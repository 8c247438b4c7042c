// The start's registration of the document kinds (RegisterFileTypes) against the system's own
// desktop files: an installed program that the system's entry starts writes nothing into the
// user's data folder and takes back the copies an earlier start left there as it left them; any
// other program registers itself there.

#include "foundation/program/file_types.h"
#include "platform/files/program_folder.h"
#include "platform/files/regular_file_read.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets a variable for the scope and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// An installation below a prefix of the sandbox (its program and icons), a system
// data folder, a folder on the search path and the user's data folder.
class SystemRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRegistryFolders(root.path() + "/registry/user",
                                     root.path() + "/registry/machine");
        const std::string shipped = platform::ProgramDataFolder();
        for (const char* name : {"icons/ptl.svg", "icons/document.svg"}) {
            fs::create_directories(fs::path(data + "/" + name).parent_path());
            fs::copy_file(shipped + "/" + name, data + "/" + name);
        }
        Write(program, "#!/bin/sh\n");
        fs::permissions(program, fs::perms::owner_all);
    }
    void TearDown() override { platform::SetRegistryFolders("", ""); }

    // The system's desktop files as the package ships them (the program found by name).
    void ShipSystemFiles(const std::string& programName = "ptl") {
        Write(system + "/applications/ptl.desktop",
              "[Desktop Entry]\nType=Application\nName=VELK MARQWELL\nExec=" + programName +
                  " %F\nIcon=ptl\n");
        Write(system + "/mime/packages/ptl-marqwell.xml", "<mime-info/>\n");
    }

    bool Has(const std::string& path) const { return fs::exists(user + path); }

    TempFolder root;
    const std::string prefix = root.path() + "/usr";
    const std::string program = prefix + "/bin/ptl";
    const std::string data = prefix + "/share/ptl";
    const std::string system = prefix + "/share";
    std::string user = root.path() + "/home/.local/share";
    ScopedVariable dataHome{"XDG_DATA_HOME", user};
    ScopedVariable dataDirs{"XDG_DATA_DIRS", "relative/share:" + system + "/:/nonexistent"};
    ScopedVariable path{"PATH", root.path() + "/empty:" + prefix + "/bin:/usr/bin:/bin"};
};

const char* const kUserFiles[] = {
    "/applications/ptl.desktop", "/mime/packages/ptl-marqwell.xml",
    "/icons/hicolor/scalable/apps/ptl.svg",
    "/icons/hicolor/scalable/mimetypes/application-x-marqwell-document.svg"};

TEST_F(SystemRegistration, AProgramTheSystemEntryStartsWritesNothingIntoTheHome) {
    // A folder of the program's name earlier on the search path is no program.
    fs::create_directories(root.path() + "/empty/ptl");
    ShipSystemFiles();
    RegisterFileTypes(program);
    for (const char* file : kUserFiles)
        EXPECT_FALSE(Has(file)) << file;
    // Named by its path it is the same program.
    ShipSystemFiles(program);
    RegisterFileTypes(program);
    EXPECT_FALSE(fs::exists(user));
}

TEST_F(SystemRegistration, TheCopiesOfAnEarlierStartAreTakenBackOnceTheSystemHasThem) {
    RegisterFileTypes(program);
    for (const char* file : kUserFiles)
        ASSERT_TRUE(Has(file)) << file;
    Write(user + "/applications/other.desktop", "[Desktop Entry]\n");

    ShipSystemFiles();
    RegisterFileTypes(program);
    for (const char* file : kUserFiles)
        EXPECT_FALSE(Has(file)) << file;
    EXPECT_TRUE(Has("/applications/other.desktop"));
}

// Only what a start wrote, as it wrote it, is taken back: a file the user changed is his. An
// entry of his that starts the program keeps every file; beside an entry as written, a changed
// package stays alone.
TEST_F(SystemRegistration, TheUsersEditedFilesSurviveAnInstalledStart) {
    struct Case {
        const char* what;
        const char* file; // the file changed, below the user's data folder
        std::function<void(std::string&)> edit;
        std::vector<const char*> kept;
    };
    const std::vector<const char*> all(std::begin(kUserFiles), std::end(kUserFiles));
    const Case cases[] = {
        {"a line added to the entry", kUserFiles[0],
         [](std::string& text) { text += "NoDisplay=true\n"; }, all},
        {"a letter of the entry changed", kUserFiles[0],
         [](std::string& text) { text[text.find("Graphics")] = 'g'; }, all},
        {"a glob added to the package",
         kUserFiles[1],
         [](std::string& text) { text.insert(text.rfind("</mime-info>"), "<!-- *.lqz -->\n"); },
         {kUserFiles[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A data folder of its own: the desktop's tools may still work in the last one.
        user = root.path() + "/home" + std::to_string(&c - cases) + "/.local/share";
        ScopedVariable home("XDG_DATA_HOME", user);
        fs::remove_all(system + "/applications");
        fs::remove_all(system + "/mime");
        RegisterFileTypes(program);
        std::string edited;
        platform::FileStamp stamp;
        ASSERT_EQ(platform::ReadRegularFile(user + c.file, 1 << 20, edited, stamp), 0);
        c.edit(edited);
        Write(user + c.file, edited);

        ShipSystemFiles();
        RegisterFileTypes(program);
        for (const char* file : kUserFiles) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), file) != c.kept.end();
            EXPECT_EQ(Has(file), kept) << file;
        }
        std::string after;
        ASSERT_EQ(platform::ReadRegularFile(user + c.file, 1 << 20, after, stamp), 0);
        EXPECT_EQ(after, edited);
    }

    // An entry the user wrote himself that starts the program.
    user = root.path() + "/home/.local/share";
    const std::string own = "[Desktop Entry]\nType=Application\nName=Plates\nExec=\"" + program +
                            "\" %F\nMimeType=application/x-marqwell-document;\n";
    Write(user + "/applications/ptl.desktop", own);
    RegisterFileTypes(program);
    std::string after;
    platform::FileStamp stamp;
    ASSERT_EQ(platform::ReadRegularFile(user + "/applications/ptl.desktop", 4096, after, stamp), 0);
    EXPECT_EQ(after, own);
}

TEST_F(SystemRegistration, AnotherProgramRegistersItselfInTheHome) {
    // The system's entry starts another program: one of that name earlier on the search path,
    // or another path.
    const std::string other = root.path() + "/empty/ptl";
    Write(other, "#!/bin/sh\n");
    fs::permissions(other, fs::perms::owner_all);
    for (const std::string& name : {std::string("ptl"), other}) {
        SCOPED_TRACE(name);
        user = root.path() + "/home" + std::to_string(name.size()) + "/.local/share";
        ScopedVariable home("XDG_DATA_HOME", user);
        ShipSystemFiles(name);
        RegisterFileTypes(program);
        for (const char* file : kUserFiles)
            EXPECT_TRUE(Has(file)) << file;
    }

    // The user's copy of another program (a build tree) stays when this one is the system's.
    user = root.path() + "/home/.local/share";
    fs::remove(other);
    Write(user + "/applications/ptl.desktop", "[Desktop Entry]\nExec=/src/build/ptl %F\n");
    Write(user + "/mime/packages/ptl-marqwell.xml", "<mime-info/>\n");
    ShipSystemFiles();
    RegisterFileTypes(program);
    std::string entry;
    platform::FileStamp stamp;
    ASSERT_EQ(platform::ReadRegularFile(user + "/applications/ptl.desktop", 4096, entry, stamp), 0);
    EXPECT_NE(entry.find("Exec=/src/build/ptl"), std::string::npos);
    EXPECT_TRUE(Has("/mime/packages/ptl-marqwell.xml"));
}

TEST_F(SystemRegistration, WhatDoesNotStartThisProgramIsNoRegistration) {
    const std::string entries[] = {
        // The program only in another group's Exec line.
        "[Desktop Entry]\nExec=/opt/other/ptl %F\n[Desktop Action new]\nExec=ptl --new\n",
        "[Desktop Action new]\nExec=ptl\n",
        // A quote never closed, a relative path.
        "[Desktop Entry]\nExec=\"ptl %F\n",
        "[Desktop Entry]\nExec=bin/ptl %F\n",
        // The right entry, but the system has no MIME package beside it.
        "",
    };
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        user = root.path() + "/home" + std::to_string(&entry - entries) + "/.local/share";
        ScopedVariable home("XDG_DATA_HOME", user);
        ShipSystemFiles();
        if (entry.empty())
            fs::remove(system + "/mime/packages/ptl-marqwell.xml");
        else
            Write(system + "/applications/ptl.desktop", entry);
        RegisterFileTypes(program);
        EXPECT_TRUE(Has("/applications/ptl.desktop"));
        EXPECT_TRUE(Has("/mime/packages/ptl-marqwell.xml"));
    }
}

} // namespace
