#include "foundation/program/file_types.h"

#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/regular_file_read.h"
#include "platform/safe_file_writer.h"
#include "platform/user_folders.h"

#include <QProcess>
#include <QStringList>

namespace {

const std::vector<TDFileTypeEntry> kFileTypes = {
    {"Marqwell.Document",
     "Marqwell Document",
     1,
     {"lqc", "lqcx", "lqi", "lqix"},
     "application/x-marqwell-document",
     "document.svg"},
    {"Marqwell.Stencil",
     "Marqwell Stencil",
     2,
     {"lqs", "lqsx"},
     "application/x-marqwell-stencil",
     "stencil.svg"},
    {"Marqwell.Frame",
     "Marqwell Frame",
     3,
     {"lqf", "lqfx"},
     "application/x-marqwell-frame",
     "frame.svg"},
    {"Marqwell.Template",
     "Marqwell Template",
     4,
     {"lqt", "lqtx"},
     "application/x-marqwell-template",
     "template.svg"},
    {"Marqwell.Drawing",
     "Marqwell Drawing",
     6,
     {"lqd", "lqdx"},
     "application/x-marqwell-drawing",
     "drawing.svg"},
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

// Writes a file only when its content differs; answers whether it was written.
bool Install(const std::string& path, const std::string& content) {
    // A pipe or device in the file's place is never read (it could block); the save refuses it.
    std::string existing;
    platform::FileStamp stamp;
    if (platform::ReadRegularFile(path, content.size(), existing, stamp) == 0 &&
        existing == content)
        return false;
    return platform::MakeParentFolders(path) &&
           platform::SaveFileSafely(path, content.data(), content.size(), 0644);
}

// A path the desktop files and the settings store can hold as text: UTF-8 (the file system's
// bytes may be anything but a zero).
bool IsTextPath(const std::string& path) {
    return !path.empty() && platform::WideToUtf8(platform::Utf8ToWide(path)) == path;
}

// A .desktop Exec argument: quoted, with the quoting rule's escapes and "%" doubled so it is no
// field code, then the escapes of a string value (backslash, tab, line feed, carriage return).
// Empty when the text cannot be a string value: not UTF-8, or another control character.
std::string ExecArgument(const std::string& argument) {
    if (!IsTextPath(argument))
        return {};
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? "%%" : std::string(1, c);
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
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

std::string MimePackageText() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const TDFileTypeEntry& type : kFileTypes) {
        text += std::string("  <mime-type type=\"") + type.mimeType + "\">\n";
        text += std::string("    <comment>") + type.description + "</comment>\n";
        text += "    <icon name=\"" + IconName(type.mimeType) + "\"/>\n";
        for (const char* extension : type.extensions)
            text += std::string("    <glob pattern=\"*.") + extension + "\"/>\n";
        text += "  </mime-type>\n";
    }
    text += "</mime-info>\n";
    return text;
}

std::string DesktopEntryText(const std::string& programPath) {
    const std::string exec = ExecArgument(programPath);
    if (exec.empty())
        return {};
    std::string mimeTypes;
    for (const TDFileTypeEntry& type : kFileTypes)
        mimeTypes += std::string(type.mimeType) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VELK MARQWELL\n"
           "Exec=" +
           exec +
           " %F\n"
           "Icon=" +
           kAppIconName +
           "\n"
           "Terminal=false\n"
           "Categories=Graphics;\n"
           "MimeType=" +
           mimeTypes + "\n";
}

bool InstallDesktopFileTypes(const std::string& programPath, const std::string& dataFolder) {
    // The icons come from the "icons" folder of the program's data, never from the working
    // folder.
    const bool absolute = !programPath.empty() && programPath[0] == '/';
    return InstallDesktopFileTypesFrom(
        programPath,
        absolute ? platform::ProgramDataFolderOf(FolderOf(programPath)) + "/icons" : std::string(),
        dataFolder);
}

bool InstallDesktopFileTypesFrom(const std::string& programPath, const std::string& iconFolder,
                                 const std::string& dataFolder) {
    bool changed = Install(dataFolder + "/mime/packages/" + kMimePackage, MimePackageText());
    // A path the entry cannot hold leaves the entry there is as it stands.
    if (const std::string entry = DesktopEntryText(programPath); !entry.empty())
        changed |= Install(dataFolder + "/applications/" + kDesktopFile, entry);

    // A missing icon is left out.
    if (iconFolder.empty())
        return changed;
    const std::string source = iconFolder + "/";
    const std::string target = dataFolder + "/icons/hicolor/scalable/";
    std::string svg;
    if (platform::ReadWholeFile(source + "ptl.svg", svg))
        changed |= Install(target + "apps/" + kAppIconName + ".svg", svg);
    for (const TDFileTypeEntry& type : kFileTypes)
        if (platform::ReadWholeFile(source + type.iconFile, svg))
            changed |= Install(target + "mimetypes/" + IconName(type.mimeType) + ".svg", svg);
    return changed;
}

void RegisterFileTypes(const std::string& programPath) {
    // The keys hold the path as text; one that is none would overwrite a working registration.
    if (IsTextPath(programPath))
        RegisterFileTypeKeys(programPath);
    const std::string folder = platform::UserDataFolder();
    if (!InstallDesktopFileTypes(programPath, folder))
        return;
    // The desktop reads its caches; the tools are run directly (no shell), and a missing tool
    // only means the desktop picks the files up later.
    QProcess::startDetached("update-mime-database", {QString::fromStdString(folder + "/mime")});
    QProcess::startDetached("update-desktop-database",
                            {QString::fromStdString(folder + "/applications")});
}
