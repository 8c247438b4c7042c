#include "foundation/program/file_types.h"

#include "foundation/program/language_table.h"
#include "foundation/program/system_registration.h"
#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/regular_file_read.h"
#include "platform/files/safe_file_writer.h"
#include "platform/files/user_folders.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace {

const std::vector<TDFileTypeEntry> kFileTypes = {
    {"Marqwell.Document",
     "Marqwell Document",
     1,
     {"lqc", "lqcx", "lqi", "lqix"},
     "application/x-marqwell-document",
     "document.svg",
     "IDS_DESKTOP_TypeDocument"},
    {"Marqwell.Stencil",
     "Marqwell Stencil",
     2,
     {"lqs", "lqsx"},
     "application/x-marqwell-stencil",
     "stencil.svg",
     "IDS_DESKTOP_TypeStencil"},
    {"Marqwell.Frame",
     "Marqwell Frame",
     3,
     {"lqf", "lqfx"},
     "application/x-marqwell-frame",
     "frame.svg",
     "IDS_DESKTOP_TypeFrame"},
    {"Marqwell.Template",
     "Marqwell Template",
     4,
     {"lqt", "lqtx"},
     "application/x-marqwell-template",
     "template.svg",
     "IDS_DESKTOP_TypeTemplate"},
    {"Marqwell.Drawing",
     "Marqwell Drawing",
     6,
     {"lqd", "lqdx"},
     "application/x-marqwell-drawing",
     "drawing.svg",
     "IDS_DESKTOP_TypeDrawing"},
};

constexpr const char* kDesktopFile = "ptl.desktop";
constexpr const char* kMimePackage = "ptl-marqwell.xml";
constexpr const char* kAppIconName = "ptl";

// "application/x-marqwell-document" names its icon "application-x-marqwell-document".
std::string IconName(const char* mimeType) {
    std::string name = mimeType;
    for (char& c : name)
        if (c == '/')
            c = '-';
    return name;
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// A path the desktop files and the settings store can hold as text: UTF-8 (the file system's
// bytes may be anything but a zero).
bool IsTextPath(const std::string& path) {
    return !path.empty() && platform::WideToUtf8(platform::Utf8ToWide(path)) == path;
}

// The escapes of a .desktop string value (backslash, tab, line feed, carriage return); empty when
// the text cannot be one: not UTF-8, or another control character.
std::string StringValue(const std::string& text) {
    if (!IsTextPath(text))
        return {};
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return {};
            escaped += c;
        }
    }
    return escaped;
}

// A .desktop Exec argument: "%" doubled so it is no field code, and quoted (with the quoting
// rule's escapes) only when it holds a character the rules reserve, as launchers that keep the
// quotes of a plain word exist; then the escapes of a string value.
std::string ExecArgument(const std::string& argument) {
    // The reserved characters, and a carriage return, which some launchers take for a blank.
    constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    const bool quote = argument.find_first_of(reserved) != std::string::npos;
    std::string word = quote ? "\"" : "";
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            word += '\\';
        word += c == '%' ? "%%" : std::string(1, c);
    }
    if (quote)
        word += '"';
    return StringValue(word);
}

// "<key>=<value>" and "<key>[<language>]=<value>" for every language that has the text.
std::string LocalisedLines(const char* key, const std::vector<TDDesktopTexts>& texts,
                           std::string TDDesktopTexts::*field) {
    std::string lines;
    for (const TDDesktopTexts& language : texts) {
        const std::string value = StringValue(language.*field);
        if (value.empty())
            continue;
        lines += key;
        if (!language.language.empty())
            lines += "[" + language.language + "]";
        lines += "=" + value + "\n";
    }
    return lines;
}

std::string XmlText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// Opens a key below another, creating it, and writes its default value (UTF-8, as the program
// path comes from the file system): 1 written, 0 the key could not be opened (skipped), -1 the
// store refused the value.
int WriteDefault(HKEY parent, const std::string& subKey, const std::string& value,
                 platform::RegistryKey* keep = nullptr) {
    platform::RegistryKey local;
    platform::RegistryKey& key = keep ? *keep : local;
    if (RegCreateKey(parent, subKey.c_str(), key.out()) != ERROR_SUCCESS)
        return 0;
    return RegWriteTextW(key.get(), nullptr, platform::Utf8ToWide(value).c_str()) == ERROR_SUCCESS
               ? 1
               : -1;
}

} // namespace

const std::vector<TDFileTypeEntry>& GetFileTypeTable() {
    return kFileTypes;
}

bool RegisterFileTypeKeys(const std::string& programPath) {
    // One write of the settings file for the whole registration, also for what was written
    // before a refused value ended it.
    platform::RegistryBatch batch;
    bool complete = true;
    const std::string command = "\"" + programPath + "\" \"%1\"";
    for (const TDFileTypeEntry& type : kFileTypes) {
        platform::RegistryKey idKey;
        int result = WriteDefault(HKEY_CLASSES_ROOT, type.progId, type.description, &idKey);
        if (result < 0)
            return false;
        if (result > 0) {
            std::string icon = programPath + "," + std::to_string(type.iconIndex);
            if (WriteDefault(idKey.get(), "DefaultIcon", icon) < 0 ||
                WriteDefault(idKey.get(), "Shell\\Open\\command", command) < 0)
                return false;
        } else {
            complete = false;
        }
        for (const char* extension : type.extensions) {
            int written =
                WriteDefault(HKEY_CLASSES_ROOT, std::string(".") + extension, type.progId);
            if (written < 0)
                return false;
            complete = complete && written > 0;
        }
    }
    return batch.Finish() == ERROR_SUCCESS && complete;
}

std::vector<TDDesktopTexts> ReadDesktopTexts(const std::string& languagesFolder) {
    std::vector<const char*> keys = {"IDS_INFO_Product", "IDS_DESKTOP_GenericName",
                                     "IDS_DESKTOP_Comment", "IDS_DESKTOP_Keywords"};
    for (const TDFileTypeEntry& type : kFileTypes)
        keys.push_back(type.commentKey);
    std::vector<TDDesktopTexts> languages;
    if (languagesFolder.empty())
        return languages;
    // English gives the entry's plain keys, German its "[de]" ones.
    for (const char* code : {"en", "de"}) {
        std::vector<std::u16string> texts;
        if (!ReadLanguageFileTexts(languagesFolder + "/lqs_" + code + ".lng", keys, texts))
            continue;
        TDDesktopTexts language;
        language.language = std::string(code) == "en" ? "" : code;
        language.name = platform::WideToUtf8(texts[0]);
        language.genericName = platform::WideToUtf8(texts[1]);
        language.comment = platform::WideToUtf8(texts[2]);
        language.keywords = platform::WideToUtf8(texts[3]);
        for (size_t kind = 0; kind < kFileTypes.size(); ++kind)
            language.kindComments.push_back(platform::WideToUtf8(texts[4 + kind]));
        languages.push_back(std::move(language));
    }
    // Without the English texts the files would have no plain names at all.
    if (languages.empty() || !languages.front().language.empty())
        languages.clear();
    return languages;
}

std::string MimePackageText(const std::vector<TDDesktopTexts>& texts) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (size_t kind = 0; kind < kFileTypes.size(); ++kind) {
        const TDFileTypeEntry& type = kFileTypes[kind];
        text += std::string("  <mime-type type=\"") + type.mimeType + "\">\n";
        for (const TDDesktopTexts& language : texts) {
            text += "    <comment";
            if (!language.language.empty())
                text += " xml:lang=\"" + language.language + "\"";
            text += '>';
            text += XmlText(language.kindComments[kind]);
            text += "</comment>\n";
        }
        text += "    <icon name=\"" + IconName(type.mimeType) + "\"/>\n";
        for (const char* extension : type.extensions)
            text += std::string("    <glob pattern=\"*.") + extension + "\"/>\n";
        text += "  </mime-type>\n";
    }
    text += "</mime-info>\n";
    return text;
}

std::string DesktopEntryText(const std::string& programPath,
                             const std::vector<TDDesktopTexts>& texts) {
    const std::string exec = ExecArgument(programPath);
    if (exec.empty() || texts.empty())
        return {};
    std::string mimeTypes;
    for (const TDFileTypeEntry& type : kFileTypes)
        mimeTypes += std::string(type.mimeType) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n" +
           LocalisedLines("Name", texts, &TDDesktopTexts::name) +
           LocalisedLines("GenericName", texts, &TDDesktopTexts::genericName) +
           LocalisedLines("Comment", texts, &TDDesktopTexts::comment) +
           LocalisedLines("Keywords", texts, &TDDesktopTexts::keywords) + "Exec=" + exec +
           " %F\n"
           "Icon=" +
           kAppIconName +
           "\n"
           "Terminal=false\n"
           "Categories=Graphics;\n"
           "MimeType=" +
           mimeTypes + "\n";
}

namespace {

// One file of the desktop registration: its place below the data folder and its content.
struct DesktopFile {
    std::string path;
    std::string content;
};

// The files a program path registers with: the MIME package, the entry (unless the path cannot
// be written into it), the icons found in iconFolder; none without texts.
std::vector<DesktopFile> DesktopFilesOf(const std::string& programPath,
                                        const std::string& iconFolder,
                                        const std::vector<TDDesktopTexts>& texts) {
    std::vector<DesktopFile> files;
    if (texts.empty())
        return files;
    files.push_back({std::string("/mime/packages/") + kMimePackage, MimePackageText(texts)});
    // A path the entry cannot hold leaves the entry there is as it stands.
    if (std::string entry = DesktopEntryText(programPath, texts); !entry.empty())
        files.push_back({std::string("/applications/") + kDesktopFile, std::move(entry)});

    // A missing icon is left out.
    if (iconFolder.empty())
        return files;
    const std::string source = iconFolder + "/";
    const std::string target = "/icons/hicolor/scalable/";
    std::string svg;
    if (platform::ReadWholeFile(source + "ptl.svg", svg))
        files.push_back({target + "apps/" + kAppIconName + ".svg", svg});
    for (const TDFileTypeEntry& type : kFileTypes)
        if (platform::ReadWholeFile(source + type.iconFile, svg))
            files.push_back({target + "mimetypes/" + IconName(type.mimeType) + ".svg", svg});
    return files;
}

// The files of the program at the path: the icons from the "icons" folder of its data (never
// from the working folder), the texts from the running program's languages.
std::vector<DesktopFile> ProgramDesktopFiles(const std::string& programPath) {
    const bool absolute = !programPath.empty() && programPath[0] == '/';
    return DesktopFilesOf(programPath,
                          absolute ? platform::ProgramDataFolderOf(FolderOf(programPath)) + "/icons"
                                   : std::string(),
                          ReadDesktopTexts(platform::ProgramDataFolder() + "/languages"));
}

// Whether the regular file at the path holds exactly the content. A pipe or device in the file's
// place is never read (it could block).
bool DesktopFileIsAsWritten(const std::string& path, const std::string& content) {
    std::string existing;
    platform::FileStamp stamp;
    return platform::ReadRegularFile(path, content.size(), existing, stamp) == 0 &&
           existing == content;
}

// Writes the files below the data folder, each only when its content differs (the save refuses
// a pipe or device in a file's place); answers whether any was written.
bool InstallFiles(const std::vector<DesktopFile>& files, const std::string& dataFolder) {
    bool changed = false;
    for (const DesktopFile& file : files) {
        const std::string path = dataFolder + file.path;
        if (DesktopFileIsAsWritten(path, file.content))
            continue;
        changed |= platform::MakeParentFolders(path) &&
                   platform::SaveFileSafely(path, file.content.data(), file.content.size(), 0644);
    }
    return changed;
}

} // namespace

bool InstallDesktopFileTypes(const std::string& programPath, const std::string& dataFolder) {
    return InstallFiles(ProgramDesktopFiles(programPath), dataFolder);
}

bool InstallDesktopFileTypesFrom(const std::string& programPath, const std::string& iconFolder,
                                 const std::vector<TDDesktopTexts>& texts,
                                 const std::string& dataFolder) {
    return InstallFiles(DesktopFilesOf(programPath, iconFolder, texts), dataFolder);
}

bool RemoveOwnDesktopFileTypes(const std::string& programPath, const std::string& dataFolder) {
    const std::vector<DesktopFile> files = ProgramDesktopFiles(programPath);
    const auto entry = std::find_if(files.begin(), files.end(), [](const DesktopFile& file) {
        return file.path == std::string("/applications/") + kDesktopFile;
    });
    if (entry == files.end() || !DesktopFileIsAsWritten(dataFolder + entry->path, entry->content))
        return false;
    std::error_code error;
    for (const DesktopFile& file : files)
        if (DesktopFileIsAsWritten(dataFolder + file.path, file.content))
            std::filesystem::remove(dataFolder + file.path, error);
    return true;
}

void RegisterFileTypes(const std::string& programPath) {
    // The keys hold the path as text; one that is none would overwrite a working registration.
    if (IsTextPath(programPath))
        RegisterFileTypeKeys(programPath);
    const std::string folder = platform::UserDataFolder();
    // Copies in the user's folder would shadow the system's files and outlive the package.
    const bool changed = SystemRegistersProgram(programPath)
                             ? RemoveOwnDesktopFileTypes(programPath, folder)
                             : InstallDesktopFileTypes(programPath, folder);
    if (!changed)
        return;
    // The desktop reads its caches; the tools are run directly (no shell), and a missing tool
    // only means the desktop picks the files up later.
    QProcess::startDetached("update-mime-database", {QString::fromStdString(folder + "/mime")});
    QProcess::startDetached("update-desktop-database",
                            {QString::fromStdString(folder + "/applications")});
}
