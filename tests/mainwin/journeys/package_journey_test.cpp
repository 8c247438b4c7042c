// The Debian package of the release tree as a new user meets it: the package is made (cpack),
// unpacked into the test's folder as dpkg would lay it out, and its program started on a private
// X server with an empty home and no settings. It finds its own files below its prefix, gives the
// user folders of the user's own, opens the new-document dialogs with the shipped data, and opens
// a document handed to it as the desktop entry hands a double-clicked one. Installed (its share
// folder the system's, its program on the search path), it leaves the user's home without a
// desktop file of its own and opens a document xdg-open hands it outside any desktop session.

#include "program_journey.h"

#include <QImage>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Runs a tool to its end (bounded); false, with its output kept, when it failed.
bool RunTool(const QString& program, const QStringList& arguments, const std::string& folder,
             std::string& output,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setWorkingDirectory(QString::fromStdString(folder));
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool ended = tool.waitForFinished(300000);
    output = tool.readAll().toStdString();
    return ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

class PackageJourney : public ProgramJourney {
protected:
    // The package made in the release tree and unpacked below the sandbox: its program's path.
    std::string UnpackedProgram() {
        const std::string tree = PTL_RELEASE_TREE;
        if (!std::filesystem::is_regular_file(tree + "/CPackConfig.cmake")) {
            ADD_FAILURE() << "no release tree in " << tree << " (./build.sh build makes it)";
            return {};
        }
        const std::string packages = sandbox.Folder() + "/package";
        std::string output;
        if (!RunTool("cpack", {"-G", "DEB", "-B", QString::fromStdString(packages)}, tree,
                     output)) {
            ADD_FAILURE() << "cpack failed:\n" << output;
            return {};
        }
        std::string package;
        for (const auto& entry : std::filesystem::directory_iterator(packages))
            if (entry.path().extension() == ".deb")
                package = entry.path().string();
        if (package.empty() || package.find("/ptl_") == std::string::npos) {
            ADD_FAILURE() << "no package ptl_*.deb in " << packages << ":\n" << output;
            return {};
        }
        const std::string root = sandbox.Folder() + "/root";
        if (!RunTool("dpkg-deb",
                     {"-x", QString::fromStdString(package), QString::fromStdString(root)},
                     sandbox.Folder(), output)) {
            ADD_FAILURE() << "dpkg-deb failed:\n" << output;
            return {};
        }
        return root + "/usr/bin/ptl";
    }

    // A new user's environment: an empty home, no XDG folders but the runtime one.
    QProcessEnvironment NewUser() const {
        QProcessEnvironment env = sandbox.Environment("xcb");
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
        return env;
    }

    // The unpacked package as the system's: its share folder first among the system's data
    // folders, with the MIME and menu caches the triggers of the packages that own those build
    // on installation, and its program first on the search path. No desktop session: no
    // desktop named, no session bus.
    QProcessEnvironment Installed(const std::string& root) {
        const std::string share = root + "/usr/share";
        std::string output;
        EXPECT_TRUE(RunTool("update-mime-database", {QString::fromStdString(share + "/mime")},
                            sandbox.Folder(), output))
            << output;
        EXPECT_TRUE(RunTool("update-desktop-database",
                            {QString::fromStdString(share + "/applications")}, sandbox.Folder(),
                            output))
            << output;
        QProcessEnvironment env = display->On(NewUser());
        env.insert("XDG_DATA_DIRS", QString::fromStdString(share) + ":/usr/local/share:/usr/share");
        env.insert("PATH", QString::fromStdString(root + "/usr/bin:") + env.value("PATH"));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP",
                                 "DBUS_SESSION_BUS_ADDRESS", "GNOME_DESKTOP_SESSION_ID",
                                 "KDE_FULL_SESSION", "MATE_DESKTOP_SESSION_ID", "BROWSER"})
            env.remove(name);
        return env;
    }
};

TEST_F(PackageJourney, TheUnpackedProgramStartsForANewUserWithItsOwnFoldersAndTheShippedData) {
    const std::string program = UnpackedProgram();
    ASSERT_FALSE(program.empty());
    const std::string home = sandbox.Folder() + "/home";
    ASSERT_TRUE(std::filesystem::is_empty(home));
    QProcess* running = StartProgram(program, NewUser());
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());

    // The explorer's project root and user library are the user's own folders: the work folder
    // where a file manager shows it (a new user's home has no documents folder named yet).
    const std::string own = home + "/.local/share/ptl";
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] {
        return std::filesystem::is_directory(home + "/WorkSpace") &&
               std::filesystem::is_directory(own + "/UsrLib");
    }));
    EXPECT_FALSE(std::filesystem::exists(own + "/WorkSpace"));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Folder() + "/root/usr/share/ptl/WorkSpace"));
    // The manual of each language lies where Help > Contents looks for it.
    for (const char* manual : {"lqs_en.pdf", "lqs_de.pdf"})
        EXPECT_TRUE(
            std::filesystem::is_regular_file(sandbox.Folder() + "/root/usr/share/ptl/" + manual))
            << manual;

    // New continuous strip: the new-block dialog opens on the shipped series table.
    ASSERT_TRUE(ChooseFileItem(window, 4));
    const std::string strip = "^" + Caption("IDS_DLG_STRIP_Title") + "$";
    const std::string dialog = user->WaitForWindow(strip);
    ASSERT_FALSE(dialog.empty()) << user->Tree();
    ASSERT_TRUE(user->Keys(dialog, {"Escape"}));
    ASSERT_TRUE(user->WaitForNoWindow(strip)) << user->Tree();

    // New from template: the dialog opens in the shipped library's templates, where a name
    // alone finds one.
    ASSERT_NO_FATAL_FAILURE(NewFromTemplate(window, "A4 labels 70 x 37 mm.lqtx"));

    // A document double-clicked in a file manager: the desktop entry starts the program with the
    // file's path, and the start hands it to the program running.
    const std::string root = sandbox.Folder() + "/root/usr/share";
    std::string output;
    EXPECT_TRUE(RunTool("desktop-file-validate",
                        {QString::fromStdString(root + "/applications/ptl.desktop")}, home, output))
        << output;
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/mime/packages/ptl-marqwell.xml"));
    // The menus' and panels' sizes of the program's icon beside its SVG picture.
    for (int size : {16, 22, 24, 32, 48}) {
        const QImage icon(QString::fromStdString(root) +
                          QString("/icons/hicolor/%1x%1/apps/ptl.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    const std::string document = home + "/Cabinet.lqcx";
    std::filesystem::copy_file(std::string(PTL_TEST_DATA) + "/journeys/plate.lqtx", document);
    QProcess* second = StartProgram(program, NewUser(), {QString::fromStdString(document)});
    ASSERT_TRUE(Ended(second)) << user->Tree();
    EXPECT_TRUE(user->WaitForCaption(window, "[Cabinet.lqcx]")) << user->Caption(window);

    // It stays up through all of it, and ends when told.
    EXPECT_EQ(running->state(), QProcess::Running);
    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(running)) << user->Tree();
    EXPECT_EQ(running->exitCode(), 0);
}

TEST_F(PackageJourney, InstalledItLeavesTheHomeAloneAndOpensWhatXdgOpenHandsItOutsideASession) {
    const std::string program = UnpackedProgram();
    ASSERT_FALSE(program.empty());
    const std::string root = sandbox.Folder() + "/root";
    const QProcessEnvironment env = Installed(root);
    const std::string home = sandbox.Folder() + "/home";

    // An earlier start, before the system had the files, wrote the user's own copies.
    const std::string data = home + "/.local/share";
    const std::string entry = data + "/applications/ptl.desktop";
    {
        QProcess* earlier = StartProgram(program, NewUser());
        const std::string window = MainWindow();
        ASSERT_FALSE(window.empty());
        EXPECT_TRUE(ProgramSandbox::WaitFor([&] { return std::filesystem::exists(entry); }));
        ASSERT_TRUE(Exit(window));
        ASSERT_TRUE(Ended(earlier)) << user->Tree();
    }

    QProcess* running = StartProgram(program, env);
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    // The start takes its copies back, and nothing of the program's is left in the home but
    // the user's own folders (documents, library, settings).
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] { return !std::filesystem::exists(entry); }));
    std::string found;
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] {
        found.clear();
        // The desktop's cache tools may be renaming their files meanwhile: a folder that
        // changed under the walk is walked again.
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(home, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string path = it->path().string();
            const std::string name = path.substr(home.size());
            if (path == data + "/ptl" || path == home + "/.config/ptl") {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file(error))
                continue;
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (name.find("ptl") != std::string::npos ||
                name.find("marqwell") != std::string::npos ||
                text.find("marqwell") != std::string::npos ||
                text.find("ptl.desktop") != std::string::npos)
                found += path + "\n";
        }
        return !error && found.empty();
    })) << found;

    // A saved marking opened with xdg-open in its generic mode: the system's entry starts the
    // installed program with it, which hands it to the one running.
    const std::string document = home + "/Cabinet.lqcx";
    std::filesystem::copy_file(std::string(PTL_TEST_DATA) + "/journeys/plate.lqtx", document);
    std::string output;
    EXPECT_TRUE(RunTool("xdg-open", {QString::fromStdString(document)}, home, output, env))
        << output;
    EXPECT_TRUE(user->WaitForCaption(window, "[Cabinet.lqcx]")) << user->Caption(window);

    EXPECT_EQ(running->state(), QProcess::Running);
    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(running)) << user->Tree();
    EXPECT_EQ(running->exitCode(), 0);
}
