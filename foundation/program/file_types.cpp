#include "foundation/program/file_types.h"

#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/registry.h"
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
    std::string existing;
    if (platform::ReadWholeFile(path, existing) && existing == content)
        return false;
    return platform::WriteFileAtomically(path, content, 0044);
}

// A .desktop Exec argument: quoted, with the quoting rule's escapes, then the string escape of
// the backslash, and "%" doubled so it is no field code.
std::string ExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '%')
            escaped += "%%";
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
    return complete;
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
    std::string mimeTypes;
    for (const TDFileTypeEntry& type : kFileTypes)
        mimeTypes += std::string(type.mimeType) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VELK MARQWELL\n"
           "Exec=" +
           ExecArgument(programPath) +
           " %f\n"
           "Icon=" +
           kAppIconName +
           "\n"
           "Terminal=false\n"
           "Categories=Graphics;\n"
           "MimeType=" +
           mimeTypes + "\n";
}

bool InstallDesktopFileTypes(const std::string& programPath, const std::string& dataFolder) {
    bool changed = Install(dataFolder + "/mime/packages/" + kMimePackage, MimePackageText());
    if (programPath.find_first_of("\r\n") == std::string::npos)
        changed |=
            Install(dataFolder + "/applications/" + kDesktopFile, DesktopEntryText(programPath));

    // The icons come from the "icons" folder beside the program; a missing one is left out.
    const std::string source = FolderOf(programPath) + "/icons/";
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
