/*
 * The tests check how the program registers its file types, once as registry keys and once as
 * desktop files. The registry tests point the registry at temporary folders, register a program
 * path and read the default values back. The desktop tests install into a temporary data folder
 * and examine the MIME package, the desktop entry and the icons written there.
 * InstallDesktopFileTypes reports whether it changed anything, so many checks depend on whether
 * the folder is new or already filled.
 */
#include "foundation/program/file_types.h"

#include "counted_saves.h"
#include "foundation/program/language_table.h"
#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/safe_file_writer.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// These are the texts from the language files beside the program, needed wherever a test builds
// the entry text without installing it.
std::vector<TDDesktopTexts> ShippedTexts() {
    return ReadDesktopTexts(platform::ProgramDataFolder() + "/languages");
}

// Reads the default value of a key below HKEY_CLASSES_ROOT as UTF-8. A missing key and a missing
// value give different marker texts, so a failed comparison shows which of them it was.
std::string DefaultValue(const std::string& key) {
    platform::RegistryKey open;
    if (RegOpenKey(HKEY_CLASSES_ROOT, key.c_str(), KEY_READ, open.out()) != ERROR_SUCCESS)
        return "<no key>";
    std::u16string text;
    // A null name stands for the default value of the key.
    if (platform::RegReadText(open.get(), nullptr, text) != ERROR_SUCCESS)
        return "<no value>";
    return platform::WideToUtf8(text);
}

// Gives each test an empty registry of its own: user and machine settings go to two temporary
// folders.
class FileTypeKeys : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFolders(user.path(), machine.path()); }
    // This runs before the fixture's members are destroyed, so the registry stops using the two
    // folders while they still exist.
    void TearDown() override {
        platform::SetFileWriteFunction(nullptr);
        platform::SetRegistryFolders("", "");
    }
    TempFolder user;
    TempFolder machine;
};

TEST_F(FileTypeKeys, EveryKindGetsItsKeysAndExtensionsAreTakenOver) {
    {
        // The extension first belongs to another program. The check of .lqc below then shows that
        // registration replaces an existing owner instead of merely filling a gap.
        platform::RegistryKey other;
        ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, ".lqc", other.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegWriteTextA(other.get(), nullptr, "Other.Program"), ERROR_SUCCESS);
    }
    // The path holds a blank and a letter outside ASCII, to test the quoting of the command and
    // the conversion of the text.
    const std::string program = "/opt/marking tools/M\xc3\xa4rz/ptl"; // UTF-8
    EXPECT_TRUE(RegisterFileTypeKeys(program));

    struct Kind {
        const char* progId;
        const char* description;
        const char* icon;
        std::vector<const char*> extensions;
    };
    // The icon text is appended to the program path, as in ptl,1 for documents. The numbers go
    // from 4 to 6, and .lqm is left without a key.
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
        // Program and file name each stand in quotes; without them the blank in the path would
        // split the command.
        EXPECT_EQ(DefaultValue(id + "\\Shell\\Open\\command"), "\"" + program + "\" \"%1\"");
        for (const char* extension : kind.extensions)
            EXPECT_EQ(DefaultValue(extension), id) << extension;
    }
    EXPECT_EQ(DefaultValue(".lqm"), "<no key>");

    // Repeating the registration changes nothing; the keys live in the user's classes.
    std::string before;
    // The raw bytes of the settings file are kept, so a second registration that merely reordered
    // or rewrote entries would also be noticed.
    ASSERT_TRUE(platform::ReadWholeFile(platform::UserRegistryFile(), before));
    EXPECT_TRUE(RegisterFileTypeKeys(program));
    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(platform::UserRegistryFile(), after));
    EXPECT_EQ(before, after);
    EXPECT_NE(after.find("[Software\\Classes\\Marqwell.Document\\Shell\\Open\\command]"),
              std::string::npos);
}

TEST_F(FileTypeKeys, TheRegistrationSavesTheSettingsFileOnce) {
    {
        CountedSaves saves;
        EXPECT_TRUE(RegisterFileTypeKeys("/opt/ptl/ptl"));
        // Registering writes many keys, yet they have to reach the settings file in a single save.
        EXPECT_EQ(saves.count(), 1);
        saves.Reset();
        EXPECT_TRUE(RegisterFileTypeKeys("/opt/ptl/ptl"));
        EXPECT_EQ(saves.count(), 0); // nothing changed
    }
    EXPECT_EQ(DefaultValue(".lqdx"), "Marqwell.Drawing");
}

TEST(FileTypeFiles, InstalledOnceWithGlobsExecLineAndIcons) {
    TempFolder data;
    const std::string program = platform::ProgramFolder() + "/ptl";
    EXPECT_TRUE(InstallDesktopFileTypes(program, data.path()));
    // The return value tells whether a file changed, so false is the expected answer here and not
    // a failure.
    EXPECT_FALSE(InstallDesktopFileTypes(program, data.path())); // nothing changes the second time

    const std::string package = data.path() + "/mime/packages/ptl-marqwell.xml";
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile(package.c_str()), tinyxml2::XML_SUCCESS);
    std::set<std::string> globs;
    std::set<std::string> icons;
    for (auto* type = document.RootElement()->FirstChildElement("mime-type"); type;
         type = type->NextSiblingElement("mime-type")) {
        // The icon names are collected from the package itself, so the check further down proves
        // that each name it refers to has an image file.
        icons.insert(type->FirstChildElement("icon")->Attribute("name"));
        for (auto* glob = type->FirstChildElement("glob"); glob;
             glob = glob->NextSiblingElement("glob"))
            globs.insert(std::string(type->Attribute("type")) + " " + glob->Attribute("pattern"));
    }
    // The kinds listed in the registry test have 4 + 2 + 2 + 2 + 2 = 12 extensions, and the
    // package has one pattern for each.
    EXPECT_EQ(globs.size(), 12u);
    EXPECT_TRUE(globs.count("application/x-marqwell-document *.lqix"));
    EXPECT_TRUE(globs.count("application/x-marqwell-drawing *.lqd"));
    // As in the registry, .lqm is not claimed for documents.
    EXPECT_FALSE(globs.count("application/x-marqwell-document *.lqm"));

    std::string desktop;
    ASSERT_TRUE(platform::ReadWholeFile(data.path() + "/applications/ptl.desktop", desktop));
    // Every file selected in the file manager goes to one start; a path without a reserved
    // character stands unquoted.
    EXPECT_NE(desktop.find("\nExec=" + program + " %F\n"), std::string::npos) << desktop;
    // The line break in front of the searched text ties it to the beginning of a line. The
    // document type has to come first; what follows it is left open.
    EXPECT_NE(desktop.find("\nMimeType=application/x-marqwell-document;"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=ptl\n"), std::string::npos);

    const std::string hicolor = data.path() + "/icons/hicolor/scalable/";
    EXPECT_TRUE(std::filesystem::exists(hicolor + "apps/ptl.svg"));
    for (const std::string& icon : icons)
        EXPECT_TRUE(std::filesystem::exists(hicolor + "mimetypes/" + icon + ".svg")) << icon;

    // A changed program path is written again.
    EXPECT_TRUE(InstallDesktopFileTypes(platform::ProgramFolder() + "/moved/ptl", data.path()));
}

TEST(FileTypeFiles, TheExecLineQuotesAPathOnlyWhereTheRulesAskForIt) {
    // Two layers of escaping meet in a quoted path. The quoting rule puts a backslash before a
    // quote, a backtick, a dollar sign and a backslash, and the entry format then doubles every
    // backslash. A quote thus ends up as two backslashes and a quote, and one backslash becomes
    // four. The %F stays outside the quotes so that it is still replaced by the files.
    const struct {
        std::string path;
        std::string exec; // the Exec line's value
    } cases[] = {
        // Plain words stand as they are (some launchers keep the quotes of a quoted one); a
        // percent sign is doubled either way.
        {"ptl", "ptl %F"},
        {"/usr/bin/ptl", "/usr/bin/ptl %F"},
        {"/opt/ptl-4.0_x86+64,a=b@c/ptl", "/opt/ptl-4.0_x86+64,a=b@c/ptl %F"},
        {"/opt/100%/ptl", "/opt/100%%/ptl %F"},
        {"/opt/M\xC3\xA4rz/ptl", "/opt/M\xC3\xA4rz/ptl %F"},
        // A reserved character quotes the whole argument.
        {"/opt/marking tools/ptl", "\"/opt/marking tools/ptl\" %F"},
        {"/opt/my \"app\" $x%\\/ptl", "\"/opt/my \\\\\"app\\\\\" \\\\$x%%\\\\\\\\/ptl\" %F"},
        {"/opt/a;b/ptl", "\"/opt/a;b/ptl\" %F"},
        {"/opt/a'b/ptl", "\"/opt/a'b/ptl\" %F"},
        {"/opt/~x/ptl", "\"/opt/~x/ptl\" %F"},
        {"/opt/(x)*?#/ptl", "\"/opt/(x)*?#/ptl\" %F"},
        {"/opt/a<b>|&/ptl", "\"/opt/a<b>|&/ptl\" %F"},
        // Tab, line feed and carriage return have escapes of their own; a line break never
        // starts a line of its own in the entry.
        {"/opt/a\tb/ptl", "\"/opt/a\\tb/ptl\" %F"},
        {"/opt/evil\nExec=/bin/sh/ptl", "\"/opt/evil\\nExec=/bin/sh/ptl\" %F"},
        {"/opt/cr\r/ptl", "\"/opt/cr\\r/ptl\" %F"},
        {"/opt/M\xC3\xA4rz `x`/ptl", "\"/opt/M\xC3\xA4rz \\\\`x\\\\`/ptl\" %F"},
    };
    const std::vector<TDDesktopTexts> texts = ShippedTexts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = DesktopEntryText(c.path, texts);
        // The line breaks on both sides make the whole line count, so nothing may follow %F.
        EXPECT_NE(text.find("\nExec=" + c.exec + "\n"), std::string::npos) << text;
        // One of the paths contains a line break followed by text that looks like an Exec line; it
        // must stay inside the quoted argument.
        EXPECT_EQ(text.find("\nExec=/bin/sh"), std::string::npos);
    }
}

TEST(FileTypeFiles, TheEntryAndTheKindsCarryTheirTextsInEnglishAndGerman) {
    TempFolder data;
    ASSERT_TRUE(InstallDesktopFileTypes(platform::ProgramFolder() + "/ptl", data.path()));
    std::string desktop;
    ASSERT_TRUE(platform::ReadWholeFile(data.path() + "/applications/ptl.desktop", desktop));
    // GetUiText answers from the table loaded last. The English texts are therefore copied into
    // strings before the German table is loaded further down.
    LoadLanguageTable(platform::ProgramDataFolder() + "/languages/lqs_en.lng");
    const std::string english[] = {
        "Name=" + platform::WideToUtf8(GetUiText("IDS_INFO_Product")),
        "GenericName=" + platform::WideToUtf8(GetUiText("IDS_DESKTOP_GenericName")),
        "Comment=" + platform::WideToUtf8(GetUiText("IDS_DESKTOP_Comment")),
        "Keywords=" + platform::WideToUtf8(GetUiText("IDS_DESKTOP_Keywords"))};
    const std::string kind = platform::WideToUtf8(GetUiText("IDS_DESKTOP_TypeDrawing"));
    LoadLanguageTable(platform::ProgramDataFolder() + "/languages/lqs_de.lng");
    // German lines carry the language in brackets after the key, while the English ones stand
    // without it as the default.
    const std::string german[] = {
        "Name[de]=" + platform::WideToUtf8(GetUiText("IDS_INFO_Product")),
        "GenericName[de]=" + platform::WideToUtf8(GetUiText("IDS_DESKTOP_GenericName")),
        "Comment[de]=" + platform::WideToUtf8(GetUiText("IDS_DESKTOP_Comment")),
        "Keywords[de]=" + platform::WideToUtf8(GetUiText("IDS_DESKTOP_Keywords"))};
    const std::string kindDe = platform::WideToUtf8(GetUiText("IDS_DESKTOP_TypeDrawing"));
    // The expected texts are copies by now, so the table can go before the checks, and a failing
    // check cannot leave it loaded.
    FreeLanguageTable();
    for (const std::string& line : english)
        EXPECT_NE(desktop.find("\n" + line + "\n"), std::string::npos) << line << "\n" << desktop;
    for (const std::string& line : german)
        EXPECT_NE(desktop.find("\n" + line + "\n"), std::string::npos) << line << "\n" << desktop;
    // If both languages had the same text, the checks of the type comments could not tell them
    // apart.
    EXPECT_NE(kind, kindDe);

    tinyxml2::XMLDocument package;
    const std::string file = data.path() + "/mime/packages/ptl-marqwell.xml";
    ASSERT_EQ(package.LoadFile(file.c_str()), tinyxml2::XML_SUCCESS);
    // A comment with a language attribute is stored with the prefix "de ", one without it as plain
    // text. The comparison with a set of exactly two entries also rules out a further language.
    std::set<std::string> comments;
    for (auto* type = package.RootElement()->FirstChildElement("mime-type"); type;
         type = type->NextSiblingElement("mime-type"))
        if (std::string(type->Attribute("type")) == "application/x-marqwell-drawing")
            for (auto* comment = type->FirstChildElement("comment"); comment;
                 comment = comment->NextSiblingElement("comment"))
                comments.insert(std::string(comment->Attribute("xml:lang") ? "de " : "") +
                                comment->GetText());
    EXPECT_EQ(comments, (std::set<std::string>{kind, "de " + kindDe}));
}

TEST(FileTypeFiles, APathTheEntryCannotHoldLeavesTheEntryAsItIs) {
    TempFolder data;
    const std::string entry = data.path() + "/applications/ptl.desktop";
    // A working entry has to exist first, since the test is about keeping it.
    ASSERT_TRUE(InstallDesktopFileTypes(platform::ProgramFolder() + "/ptl", data.path()));
    std::string working;
    ASSERT_TRUE(platform::ReadWholeFile(entry, working));
    // Bytes that are not UTF-8, control characters without an escape, no path at all.
    for (const std::string& path : {std::string("/opt/caf\xE9/ptl"), std::string("/opt/\x01/ptl"),
                                    std::string("/opt/\x7F/ptl"), std::string()}) {
        SCOPED_TRACE(path);
        // An empty text is how DesktopEntryText says that no entry can be written for this path.
        EXPECT_EQ(DesktopEntryText(path, ShippedTexts()), "");
        // The return value is left unchecked here; what matters is that the entry keeps its bytes.
        InstallDesktopFileTypes(path, data.path());
        std::string now;
        ASSERT_TRUE(platform::ReadWholeFile(entry, now));
        EXPECT_EQ(now, working);
    }
    // The MIME package does not contain the program path and remains in place.
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/mime/packages/ptl-marqwell.xml"));
}

TEST(FileTypeFiles, IconsNeverComeFromTheWorkingFolder) {
    TempFolder work;
    std::filesystem::create_directories(work.path() + "/icons");
    // These two files are decoys: if icons were looked up relative to the working folder, they
    // would be found here and copied.
    std::ofstream(work.path() + "/icons/ptl.svg") << "<svg/>";
    std::ofstream(work.path() + "/icons/document.svg") << "<svg/>";
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is set back before the check below, so a
    // failing expectation does not move later tests to another folder.
    std::filesystem::current_path(work.path());
    TempFolder data;
    // None of these paths names an absolute program folder: one is empty, one is a bare file name,
    // and one is relative and not UTF-8.
    for (const std::string& path : {std::string(), std::string("ptl"), std::string("\xFF/ptl")})
        InstallDesktopFileTypes(path, data.path());
    std::filesystem::current_path(before);
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/icons"));
}

TEST(FileTypeFiles, TheEntryPassesTheDesktopValidator) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    // The paths cover quoted characters, a tab with a line break, and letters outside ASCII. Each
    // one is installed into a new folder, so the install has to report a change.
    for (const std::string& path :
         {std::string("/opt/my \"app\" $x%\\/ptl"), std::string("/opt/a\tb\nc/ptl"),
          std::string("/opt/\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80/ptl")}) {
        SCOPED_TRACE(path);
        TempFolder data;
        ASSERT_TRUE(InstallDesktopFileTypes(path, data.path()));
        QProcess run;
        // Errors and normal output arrive in one stream, so the search for the word error covers
        // both.
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(validator, {QString::fromStdString(data.path() + "/applications/ptl.desktop")});
        ASSERT_TRUE(run.waitForFinished(30000));
        // The message behind the check is evaluated only if the check fails. On success the output
        // is still unread and the next line can search it.
        EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
        EXPECT_EQ(run.readAll().toStdString().find("error"), std::string::npos);
    }
}

} // namespace
