#include "program_process.h"

#include "qt_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const char kCaption[] = "VELK MARQWELL";
const char kSocket[] = "/run/kelvarinzuzevevuztandrelmarqwellinterface";

// Starts an instance and waits until it has shown its main window.
QProcess* StartInstance(ProgramSandbox& sandbox) {
    QProcess* first = sandbox.Start({});
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] {
        return sandbox.LogHas(std::string("caption ") + kCaption) &&
               std::filesystem::exists(sandbox.Folder() + kSocket);
    })) << "the first start did not come up";
    return first;
}

// Runs a later start to its end (bounded) and gives its exit code, -1000 when it did not end.
int RunToEnd(ProgramSandbox& sandbox, const QStringList& arguments) {
    QProcess* second = sandbox.Start(arguments);
    if (!second->waitForFinished(15000))
        return -1000;
    return second->exitStatus() == QProcess::NormalExit ? second->exitCode() : -2000;
}

} // namespace

TEST(SingleInstance, LaterStartsHandTheirCommandLineToTheRunningInstanceAndEnd) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    QProcess* first = StartInstance(sandbox);

    EXPECT_EQ(RunToEnd(sandbox, {"--velk"}), 0);
    EXPECT_TRUE(sandbox.LogHas(std::string("caption ") + kCaption + " [INTERNAL]"));

    const std::string document = sandbox.Folder() + "/my label.lqc";
    std::ofstream(document) << "x";
    EXPECT_EQ(RunToEnd(sandbox, {QString::fromStdString(document)}), 0);
    EXPECT_TRUE(sandbox.LogHas("open " + document));
    // A hand-over without the switch ends internal mode again.
    EXPECT_TRUE(sandbox.LogHas(std::string("caption ") + kCaption));
    EXPECT_EQ(sandbox.Log().back(), std::string("caption ") + kCaption);

    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST(SingleInstance, AfterTheInstanceIsKilledTheNextStartRunsAsTheInstance) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    QProcess* first = StartInstance(sandbox);
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    // The killed instance leaves its socket behind.
    EXPECT_TRUE(std::filesystem::exists(sandbox.Folder() + kSocket));
    std::filesystem::remove(sandbox.LogPath());

    QProcess* next = StartInstance(sandbox);
    EXPECT_FALSE(next->waitForFinished(500)) << "the next start ended instead of running";
    EXPECT_EQ(RunToEnd(sandbox, {"-v"}), 0);
    EXPECT_TRUE(sandbox.LogHas(std::string("caption ") + kCaption + " [INTERNAL]"));
}
