#pragma once

// Registration of the document kinds with the desktop, repeated on every start so that a moved
// program (a build tree, an unpacked folder) registers itself again:
// - the classes keys of the settings store (identifier with description, DefaultIcon and
//   Shell\Open\command; one key a dot and an extension naming its identifier);
// - a shared-mime-info package with the extensions as globs, a .desktop file for the program
//   whose Exec line opens a file, and the icons, under the user's data folder
//   ($XDG_DATA_HOME, else ~/.local/share). Files are written only when their content changes.
//   A program the system's own desktop files already start (an installed package) writes none
//   of them into the user's folder, and removes the copies it wrote there earlier, as it wrote
//   them.
// The texts of the entry and of the kinds are those of the English and German language files.

#include <string>
#include <vector>

struct TDFileTypeEntry {
    const char* progId;      // "Marqwell.Document"
    const char* description; // "Marqwell Document"
    int iconIndex;           // 0 the program's icon, 1 to 6 the icon resources 100 to 105
    std::vector<const char*> extensions;
    const char* mimeType;   // "application/x-marqwell-document"
    const char* iconFile;   // the icon's file in the program's "icons" folder
    const char* commentKey; // the key of the kind's name in the language files
};

// The desktop files' texts of one language (UTF-8).
struct TDDesktopTexts {
    std::string language; // empty for English (the plain keys), else its code, as "de"
    std::string name;
    std::string genericName;
    std::string comment;
    std::string keywords;                  // separated and ended by ";"
    std::vector<std::string> kindComments; // one a kind, in table order
};

// The texts from lqs_en.lng and lqs_de.lng in a languages folder, English first; a language
// whose file or keys are missing is left out, and without English there are none.
std::vector<TDDesktopTexts> ReadDesktopTexts(const std::string& languagesFolder);

// The five registered kinds in registration order.
const std::vector<TDFileTypeEntry>& GetFileTypeTable();

// The registry keys below HKEY_CLASSES_ROOT for a program path (UTF-8, a file-system path). A
// key that cannot be opened is skipped; the first value the store refuses ends the
// registration. True when everything was written.
bool RegisterFileTypeKeys(const std::string& programPath);

// The files for the desktop below dataFolder (mime/packages, applications, icons/hicolor), with
// the texts of the running program's language files. Answers whether any file changed. A
// program path that the .desktop format cannot hold (bytes that are not UTF-8, a control
// character without an escape) writes no .desktop file, and icons come only from the data
// folder of a program whose path is absolute (its "icons").
bool InstallDesktopFileTypes(const std::string& programPath, const std::string& dataFolder);
// The same with the icons taken from the folder given (none for an empty one) and the texts
// given (nothing is written without them); an installation writes its own desktop files so, for
// a program found by name ("ptl").
bool InstallDesktopFileTypesFrom(const std::string& programPath, const std::string& iconFolder,
                                 const std::vector<TDDesktopTexts>& texts,
                                 const std::string& dataFolder);

// Removes below dataFolder the files that a start of this program wrote there, as it wrote them:
// only when the desktop entry is exactly this program's, and then each file that is exactly what
// the program writes. An entry the user edited is his, and with it every file stays; so do those
// of another program's entry (a build tree elsewhere), which it shares. Answers whether the
// entry was removed.
bool RemoveOwnDesktopFileTypes(const std::string& programPath, const std::string& dataFolder);

// Everything: the keys (only for a program path that is UTF-8 text), then the desktop files in
// platform::UserDataFolder() unless the system's data folders register the program (then the
// user's copies of this program are removed); when those changed, the desktop's mime and
// application caches are refreshed in the background.
void RegisterFileTypes(const std::string& programPath);

// The file contents, for tests. The desktop entry opens every selected file in one start (%F);
// it is empty when the program path cannot be written into it or there are no texts.
std::string MimePackageText(const std::vector<TDDesktopTexts>& texts);
std::string DesktopEntryText(const std::string& programPath,
                             const std::vector<TDDesktopTexts>& texts);
