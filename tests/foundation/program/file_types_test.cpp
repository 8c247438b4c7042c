#include "foundation/program/file_types.h"

#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

std::string DefaultValue(const std::string& key) {
    platform::RegistryKey open;
    if (RegOpenKey(HKEY_CLASSES_ROOT, key.c_str(), KEY_READ, open.out()) != ERROR_SUCCESS)
        return "<no key>";
    std::u16string text;
    if (platform::RegReadText(open.get(), nullptr, text) != ERROR_SUCCESS)
        return "<no value>";
    return platform::WideToUtf8(text);
}

class FileTypeKeys : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFolders(user.path(), machine.path()); }
    void TearDown() override { platform::SetRegistryFolders("", ""); }
    TempFolder user;
    TempFolder machine;
};

TEST_F(FileTypeKeys, EveryKindGetsItsKeysAndExtensionsAreTakenOver) {
    {
        platform::RegistryKey other;
        ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, ".lqc", other.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegWriteTextA(other.get(), nullptr, "Other.Program"), ERROR_SUCCESS);
    }
    const std::string program = "/opt/marking tools/M\xc3\xa4rz/ptl"; // UTF-8
    EXPECT_TRUE(RegisterFileTypeKeys(program));

    struct Kind {
        const char* progId;
        const char* description;
        const char* icon;
        std::vector<const char*> extensions;
    };
    const Kind kinds[] = {
        {"Marqwell.Document", "Marqwell Document", ",1", {".lqc", ".lqcx", ".lqi", ".lqix"}},
        {"Marqwell.Stencil", "Marqwell Stencil", ",2", {".lqs", ".lqsx"}},
        {"Marqwell.Frame", "Marqwell Frame", ",3", {".lqf", ".lqfx"}},
        {"Marqwell.Template", "Marqwell Template", ",4", {".lqt", ".lqtx"}},
        {"Marqwell.Drawing", "Marqwell Drawing", ",6", {".lqd", ".lqdx"}},
    };
    for (const Kind& kind : kinds) {
        const std::string id = kind.progId;
        EXPECT_EQ(DefaultValue(id), kind.description);
        EXPECT_EQ(DefaultValue(id + "\\DefaultIcon"), program + kind.icon);
        EXPECT_EQ(DefaultValue(id + "\\Shell\\Open\\command"), "\"" + program + "\" \"%1\"");
        for (const char* extension : kind.extensions)
            EXPECT_EQ(DefaultValue(extension), id) << extension;
    }
    EXPECT_EQ(DefaultValue(".lqm"), "<no key>");

    // Repeating the registration changes nothing; the keys live in the user's classes.
    std::string before;
    ASSERT_TRUE(platform::ReadWholeFile(platform::UserRegistryFile(), before));
    EXPECT_TRUE(RegisterFileTypeKeys(program));
    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(platform::UserRegistryFile(), after));
    EXPECT_EQ(before, after);
    EXPECT_NE(after.find("[Software\\Classes\\Marqwell.Document\\Shell\\Open\\command]"),
              std::string::npos);
}

TEST(FileTypeFiles, InstalledOnceWithGlobsExecLineAndIcons) {
    TempFolder data;
    const std::string program = platform::ProgramFolder() + "/ptl";
    EXPECT_TRUE(InstallDesktopFileTypes(program, data.path()));
    EXPECT_FALSE(InstallDesktopFileTypes(program, data.path())); // nothing changes the second time

    const std::string package = data.path() + "/mime/packages/ptl-marqwell.xml";
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile(package.c_str()), tinyxml2::XML_SUCCESS);
    std::set<std::string> globs;
    std::set<std::string> icons;
    for (auto* type = document.RootElement()->FirstChildElement("mime-type"); type;
         type = type->NextSiblingElement("mime-type")) {
        icons.insert(type->FirstChildElement("icon")->Attribute("name"));
        for (auto* glob = type->FirstChildElement("glob"); glob;
             glob = glob->NextSiblingElement("glob"))
            globs.insert(std::string(type->Attribute("type")) + " " + glob->Attribute("pattern"));
    }
    EXPECT_EQ(globs.size(), 12u);
    EXPECT_TRUE(globs.count("application/x-marqwell-document *.lqix"));
    EXPECT_TRUE(globs.count("application/x-marqwell-drawing *.lqd"));
    EXPECT_FALSE(globs.count("application/x-marqwell-document *.lqm"));

    std::string desktop;
    ASSERT_TRUE(platform::ReadWholeFile(data.path() + "/applications/ptl.desktop", desktop));
    EXPECT_NE(desktop.find("\nExec=\"" + program + "\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nMimeType=application/x-marqwell-document;"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=ptl\n"), std::string::npos);

    const std::string hicolor = data.path() + "/icons/hicolor/scalable/";
    EXPECT_TRUE(std::filesystem::exists(hicolor + "apps/ptl.svg"));
    for (const std::string& icon : icons)
        EXPECT_TRUE(std::filesystem::exists(hicolor + "mimetypes/" + icon + ".svg")) << icon;

    // A changed program path is written again.
    EXPECT_TRUE(InstallDesktopFileTypes(platform::ProgramFolder() + "/moved/ptl", data.path()));
}

TEST(FileTypeFiles, TheExecLineQuotesEveryPath) {
    std::string text = DesktopEntryText("/opt/my \"app\" $x%\\/ptl");
    EXPECT_NE(text.find("\nExec=\"/opt/my \\\\\"app\\\\\" \\\\$x%%\\\\\\\\/ptl\" %f\n"),
              std::string::npos)
        << text;

    // A path with a line break cannot be written into the entry: no entry at all.
    TempFolder data;
    InstallDesktopFileTypes("/opt/evil\nExec=/bin/sh/ptl", data.path());
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/applications/ptl.desktop"));
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/mime/packages/ptl-marqwell.xml"));
}

} // namespace
