// The Debian package of the release tree as a new user meets it: the package is made (cpack),
// unpacked into the test's folder as dpkg would lay it out, and its program started on a private
// X server with an empty home and no settings. It finds its own files below its prefix, gives the
// user folders of the user's own, opens the new-document dialogs with the shipped data, and opens
// a document handed to it as the desktop entry hands a double-clicked one.

#include "program_journey.h"

#include <QProcess>

#include <filesystem>

namespace {

// Runs a tool to its end (bounded); false, with its output kept, when it failed.
bool RunTool(const QString& program, const QStringList& arguments, const std::string& folder,
             std::string& output) {
    QProcess tool;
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
};

TEST_F(PackageJourney, TheUnpackedProgramStartsForANewUserWithItsOwnFoldersAndTheShippedData) {
    const std::string program = UnpackedProgram();
    ASSERT_FALSE(program.empty());
    const std::string home = sandbox.Folder() + "/home";
    ASSERT_TRUE(std::filesystem::is_empty(home));
    QProcess* running = StartProgram(program, NewUser());
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());

    // The explorer's project root and user library are the user's own folders.
    const std::string own = home + "/.local/share/ptl";
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] {
        return std::filesystem::is_directory(own + "/WorkSpace") &&
               std::filesystem::is_directory(own + "/UsrLib");
    }));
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
