// Where the program's start puts a new user's work folder: "WorkSpace" in the user's documents
// folder as user-dirs.dirs names it (else the home folder), made at the start, where a file
// manager shows it; a work folder the settings name is kept, and so is the folder in the data
// folder where earlier starts kept the user's documents.

#include "program_process.h"

#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Starts the program and gives the work folder its main window reports, empty when none came up.
std::string StartedWorkFolder(ProgramSandbox& sandbox, const QProcessEnvironment& env) {
    sandbox.StartProgram(QString::fromStdString(ProgramSandbox::ProgramPath()), {}, env);
    std::string work;
    ProgramSandbox::WaitFor([&] {
        const std::vector<std::string> lines = sandbox.LogStarting("work ");
        if (!lines.empty())
            work = lines[0].substr(5);
        return !work.empty();
    });
    return work;
}

// The user's settings in the sandbox name the work folder given.
void StoreWorkDir(const ProgramSandbox& sandbox, const std::string& folder) {
    platform::SetRegistryFolders(sandbox.Folder() + "/config", sandbox.Folder() + "/machine");
    WritePrefWorkDir(folder);
    platform::SetRegistryFolders("", "");
}

} // namespace

TEST(WorkFolderStart, ANewUsersWorkFolderIsInTheDocumentsFolder) {
    EnsureQApplication();
    struct Case {
        const char* what;
        const char* userDirs; // the text of user-dirs.dirs; none when null
        bool defaultConfig;   // no XDG_CONFIG_HOME: the file is in ~/.config
        const char* expected; // below the sandbox, "<home>" its home
    };
    const Case cases[] = {
        {"no user-dirs.dirs", nullptr, false, "<home>/WorkSpace"},
        {"documents below $HOME",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         false, "<home>/Dokumente/WorkSpace"},
        {"in ~/.config without XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", true,
         "<home>/Documents/WorkSpace"},
        {"an absolute folder", "XDG_DOCUMENTS_DIR=\"<root>/papers\"\n", false,
         "<root>/papers/WorkSpace"},
        {"documents equal to $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", false, "<home>/WorkSpace"},
        {"no documents entry", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", false, "<home>/WorkSpace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSandbox sandbox;
        const std::string home = sandbox.Folder() + "/home";
        auto resolve = [&](std::string text) {
            for (const auto& [mark, value] : {std::pair<std::string, std::string>{"<home>", home},
                                              {"<root>", sandbox.Folder()}})
                for (size_t at; (at = text.find(mark)) != std::string::npos;)
                    text.replace(at, mark.size(), value);
            return text;
        };
        QProcessEnvironment env = sandbox.Environment();
        std::string config = sandbox.Folder() + "/config";
        if (c.defaultConfig) {
            env.remove("XDG_CONFIG_HOME");
            config = home + "/.config";
        }
        if (c.userDirs) {
            fs::create_directories(config);
            std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << resolve(c.userDirs);
        }
        const std::string expected = resolve(c.expected);
        EXPECT_EQ(StartedWorkFolder(sandbox, env), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        EXPECT_FALSE(fs::exists(sandbox.Folder() + "/data/ptl/WorkSpace"))
            << "the work folder was made in the hidden data folder";
    }
}

// A work folder the settings name is kept, and so are documents an earlier start kept in the data
// folder; nothing is made in the documents folder for them.
TEST(WorkFolderStart, AStoredWorkFolderAndDocumentsInTheDataFolderAreKept) {
    EnsureQApplication();
    {
        ProgramSandbox sandbox;
        const std::string stored = sandbox.Folder() + "/projects";
        fs::create_directories(stored);
        StoreWorkDir(sandbox, stored);
        EXPECT_EQ(StartedWorkFolder(sandbox, sandbox.Environment()), stored);
        EXPECT_FALSE(fs::exists(sandbox.Folder() + "/home/WorkSpace"));
    }
    {
        ProgramSandbox sandbox;
        const std::string earlier = sandbox.Folder() + "/data/ptl/WorkSpace";
        fs::create_directories(earlier);
        std::ofstream(earlier + "/Cabinet.lqcx") << "x";
        EXPECT_EQ(StartedWorkFolder(sandbox, sandbox.Environment()), earlier);
        EXPECT_FALSE(fs::exists(sandbox.Folder() + "/home/WorkSpace"));
    }
    {
        // An empty folder of an earlier start holds nothing to keep in view.
        ProgramSandbox sandbox;
        fs::create_directories(sandbox.Folder() + "/data/ptl/WorkSpace");
        EXPECT_EQ(StartedWorkFolder(sandbox, sandbox.Environment()),
                  sandbox.Folder() + "/home/WorkSpace");
    }
}
