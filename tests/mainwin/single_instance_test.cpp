#include "program_process.h"

#include "foreign_listener.h"
#include "foreign_lock.h"
#include "platform/ui/instance_channel.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>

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

// Starts an instance and kills it; it leaves its socket behind. The log begins anew.
void LeaveAKilledInstance(ProgramSandbox& sandbox) {
    QProcess* first = StartInstance(sandbox);
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    ASSERT_TRUE(std::filesystem::exists(sandbox.Folder() + kSocket));
    std::filesystem::remove(sandbox.LogPath());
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

TEST(SingleInstance, HandedOverSwitchesHoldUntilTheNextHandOverAndAMissingFileStopsThere) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    StartInstance(sandbox);
    const std::string document = sandbox.Folder() + "/plate.lqs";
    std::ofstream(document) << "x";

    EXPECT_EQ(RunToEnd(sandbox, {"--velk", "--develop", QString::fromStdString(document)}), 0);
    EXPECT_TRUE(sandbox.LogHas("open " + document));
    EXPECT_TRUE(sandbox.LogHas(std::string("caption ") + kCaption + " [INTERNAL]"));
    EXPECT_EQ(sandbox.LogCount("development shown"), 1);

    // Without switches both modes end: the caption and the tools return to normal.
    EXPECT_EQ(RunToEnd(sandbox, {}), 0);
    EXPECT_EQ(sandbox.LogStarting("caption ").back(), std::string("caption ") + kCaption);
    EXPECT_EQ(sandbox.LogCount("development hidden"), 1);

    // A missing file before the switch: its message, and the switch is never reached.
    const std::string missing = sandbox.Folder() + "/missing.lqs";
    EXPECT_EQ(RunToEnd(sandbox, {QString::fromStdString(missing), "--develop"}), 0);
    ASSERT_EQ(sandbox.LogStarting("box ").size(), 1u);
    EXPECT_NE(sandbox.LogStarting("box ")[0].find(missing), std::string::npos);
    EXPECT_EQ(sandbox.LogCount("development shown"), 1);
    EXPECT_FALSE(sandbox.LogHas("open " + missing));
}

// The program in a folder of its own: the label printer's library appears beside it only later.
TEST(SingleInstance, TheLabelPrinterPortIsBoundOnceItsLibraryIsBesideTheProgram) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::filesystem::path folder = sandbox.Folder() + "/program";
    std::filesystem::create_directory(folder);
    std::error_code error;
    std::filesystem::create_hard_link(ProgramSandbox::ProgramPath(), folder / "ptl_observed",
                                      error);
    if (error)
        GTEST_SKIP() << "the program cannot be linked into a temporary folder: " << error.message();
    std::filesystem::create_directory_symlink(platform::ProgramFolder() + "/languages",
                                              folder / "languages");
    sandbox.StartProgram(QString::fromStdString((folder / "ptl_observed").string()), {},
                         sandbox.Environment());
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] {
        return sandbox.LogHas(std::string("caption ") + kCaption) &&
               std::filesystem::exists(sandbox.Folder() + kSocket);
    }));
    const std::string document = sandbox.Folder() + "/a.lqc";
    std::ofstream(document) << "x";

    EXPECT_EQ(RunToEnd(sandbox, {QString::fromStdString(document)}), 0);
    EXPECT_EQ(sandbox.LogStarting("qp770 "), std::vector<std::string>{"qp770 none"});
    std::filesystem::copy_file(platform::ProgramFolder() + "/Penlink.so", folder / "Penlink.so");
    EXPECT_EQ(RunToEnd(sandbox, {QString::fromStdString(document)}), 0);
    EXPECT_EQ(sandbox.LogStarting("qp770 "),
              (std::vector<std::string>{"qp770 none", "qp770 bound"}));
}

TEST(SingleInstance, AfterTheInstanceIsKilledTheNextStartRunsAsTheInstance) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    LeaveAKilledInstance(sandbox);

    QProcess* next = StartInstance(sandbox);
    EXPECT_FALSE(next->waitForFinished(500)) << "the next start ended instead of running";
    EXPECT_EQ(RunToEnd(sandbox, {"-v"}), 0);
    EXPECT_TRUE(sandbox.LogHas(std::string("caption ") + kCaption + " [INTERNAL]"));
}

// A file planted at the socket's name is replaced: the first start listens there, and a later
// start hands its command line over instead of running as a second instance.
TEST(SingleInstance, AFileAtTheSocketsNameIsReplacedByTheInstancesSocket) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::string path = sandbox.Folder() + kSocket;
    std::ofstream(path) << "planted";
    QProcess* first = sandbox.Start({});
    struct stat st {};
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] {
        return sandbox.LogHas(std::string("caption ") + kCaption) &&
               lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    })) << "the first start does not listen at the socket's name";
    EXPECT_EQ(RunToEnd(sandbox, {"-v"}), 0);
    EXPECT_EQ(sandbox.LogStarting("instance ").size(), 1u);
    EXPECT_TRUE(sandbox.LogHas(std::string("caption ") + kCaption + " [INTERNAL]"));
    EXPECT_EQ(first->state(), QProcess::Running);
}

// What cannot be replaced (a folder with entries) leaves the start without a socket: it says so
// and ends instead of running as an instance that no later start could find.
TEST(SingleInstance, AStartThatCannotListenSaysSoAndDoesNotRun) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::string path = sandbox.Folder() + kSocket;
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    std::ofstream(path + "/entry") << "x";

    EXPECT_EQ(RunToEnd(sandbox, {}), 255);
    EXPECT_TRUE(sandbox.LogStarting("instance ").empty()) << "the start ran as the instance";
    const std::vector<std::string> boxes = sandbox.LogStarting("box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cannot set up"), std::string::npos) << boxes[0];
    EXPECT_TRUE(sandbox.LogHas(path)) << "the message names the socket"; // its own line
    EXPECT_TRUE(std::filesystem::exists(path + "/entry"));
}

namespace {

// The documents "<folder>/doc <n>.lqc" for n below count, made in the sandbox.
std::vector<std::string> MakeDocuments(ProgramSandbox& sandbox, int count) {
    std::vector<std::string> documents;
    for (int n = 0; n < count; ++n) {
        documents.push_back(sandbox.Folder() + "/doc " + std::to_string(n) + ".lqc");
        std::ofstream(documents.back()) << "x";
    }
    return documents;
}

// Starts one process for each document at the same moment.
std::vector<QProcess*> StartTogether(ProgramSandbox& sandbox,
                                     const std::vector<std::string>& documents) {
    std::vector<QProcess*> starts;
    for (const std::string& document : documents)
        starts.push_back(sandbox.Start({QString::fromStdString(document)}));
    return starts;
}

int Ended(const std::vector<QProcess*>& processes) {
    int ended = 0;
    for (QProcess* process : processes)
        ended += process->state() == QProcess::NotRunning ||
                 process->waitForFinished(0); // lets QProcess notice an end
    return ended;
}

// Every document was opened once, and exactly one start became the instance; every other start
// ended with the answer 0.
void ExpectOneInstanceWithAll(ProgramSandbox& sandbox, const std::vector<QProcess*>& starts,
                              const std::vector<std::string>& documents, int instancesBefore) {
    const int expectedEnded = static_cast<int>(starts.size()) - (instancesBefore == 0 ? 1 : 0);
    EXPECT_TRUE(ProgramSandbox::WaitFor(
        [&] {
            for (const std::string& document : documents)
                if (!sandbox.LogHas("open " + document))
                    return false;
            return Ended(starts) >= expectedEnded;
        },
        90000))
        << "not every document reached the instance";
    for (const std::string& document : documents)
        EXPECT_EQ(sandbox.LogCount("open " + document), 1) << document;
    EXPECT_EQ(sandbox.LogStarting("instance ").size(), 1u);
    EXPECT_EQ(Ended(starts), expectedEnded);
    for (QProcess* start : starts)
        if (start->state() == QProcess::NotRunning) {
            EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(start->exitCode(), 0);
        }
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Runs a start that must neither hand over nor become the instance, and leave what is at the
// socket's name as it was; gives the text of its one message box.
std::string MessageOfARefusedStart(ProgramSandbox& sandbox) {
    const std::string path = sandbox.Folder() + kSocket;
    const ino_t before = InodeOf(path);
    EXPECT_EQ(RunToEnd(sandbox, {"-v"}), 255);
    EXPECT_TRUE(sandbox.LogStarting("instance ").empty()) << "the start ran as an instance";
    EXPECT_EQ(InodeOf(path), before);
    const std::vector<std::string> boxes = sandbox.LogStarting("box ");
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? std::string() : boxes[0];
}

} // namespace

// Another user's entry at the socket's name (put there while the socket's folder was open) is
// not this user's instance, whether a process listens on it or not: the start cannot listen in
// its place, names the path to remove and does not run.
TEST(SingleInstance, AnotherUsersEntryAtTheSocketsNameIsNamedForRemoval) {
    if (geteuid() != 0)
        GTEST_SKIP() << "an entry of another user needs root";
    EnsureQApplication();
    const char* const cases[] = {"a socket another user's process listens on",
                                 "a socket of another user's ended process",
                                 "a file of another user"};
    for (const char* what : cases) {
        SCOPED_TRACE(what);
        ProgramSandbox sandbox;
        const std::string path = sandbox.Folder() + kSocket;
        ASSERT_EQ(chmod(sandbox.Folder().c_str(), 0711), 0);
        std::unique_ptr<ForeignListener> other;
        if (what == cases[2]) {
            std::ofstream(path) << "planted";
            ASSERT_EQ(chown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
        } else {
            other = std::make_unique<ForeignListener>(path);
            ASSERT_TRUE(other->Listening());
            if (what == cases[1])
                other->Stop();
        }
        const std::string message = MessageOfARefusedStart(sandbox);
        EXPECT_NE(message.find("cannot set up"), std::string::npos) << message;
        EXPECT_TRUE(sandbox.LogHas(path)) << "the message names the socket";
    }
}

TEST(SingleInstance, StartsAtTheSameMomentLeaveOneInstanceThatReceivesEveryFile) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::vector<std::string> documents = MakeDocuments(sandbox, 4);
    const std::vector<QProcess*> starts = StartTogether(sandbox, documents);
    ExpectOneInstanceWithAll(sandbox, starts, documents, 0);
}

TEST(SingleInstance, AStoppedInstanceReceivesEveryFileOnceItGoesOn) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    QProcess* first = StartInstance(sandbox);
    const std::vector<std::string> documents = MakeDocuments(sandbox, 4);
    const pid_t instance = static_cast<pid_t>(first->processId());
    ASSERT_EQ(kill(instance, SIGSTOP), 0);
    const std::vector<QProcess*> starts = StartTogether(sandbox, documents);
    QThread::sleep(3); // the instance stays stopped while the starts look for it
    ASSERT_EQ(kill(instance, SIGCONT), 0);
    ExpectOneInstanceWithAll(sandbox, starts, documents, 1);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST(SingleInstance, AfterACrashStartsAtTheSameMomentLeaveOneInstance) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    LeaveAKilledInstance(sandbox);
    const std::vector<std::string> documents = MakeDocuments(sandbox, 6);
    const std::vector<QProcess*> starts = StartTogether(sandbox, documents);
    ExpectOneInstanceWithAll(sandbox, starts, documents, 0);
}

TEST(SingleInstance, ALiveInstanceThatCannotBeReachedIsSaidSoAndKeepsItsSocket) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    // A listener whose queue of connections is full, as an instance that is stopped or swamped.
    const std::string path = sandbox.Folder() + kSocket;
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        queued.push_back(fd);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            break;
    }
    const std::string message = MessageOfARefusedStart(sandbox);
    EXPECT_NE(message.find("does not respond"), std::string::npos) << message;
    for (int fd : queued)
        close(fd);
    close(listener);
}

TEST(SingleInstance, NamesOutsideWindows1252AndRelativeNamesOpenExactlyTheirFile) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::string a = sandbox.Folder() + "/a";
    const std::string b = sandbox.Folder() + "/b";
    const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.lqc"; // Пример
    std::filesystem::create_directory(a);
    std::filesystem::create_directory(b);
    for (const std::string& file :
         {a + "/plan.lqc", b + "/plan.lqc", b + "/Budget.lqc", b + "/" + russian})
        std::ofstream(file) << "x";

    QProcess* first = sandbox.Start({"plan.lqc", QString::fromStdString(b + "/" + russian)}, a);
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] {
        return sandbox.LogHas("open " + b + "/" + russian);
    })) << "the first start did not open its files";
    EXPECT_TRUE(sandbox.LogHas("open plan.lqc")); // its own folder, a
    ASSERT_TRUE(ProgramSandbox::WaitFor(
        [&] { return std::filesystem::exists(sandbox.Folder() + kSocket); }));

    // A later start from another folder hands over names that mean its folder's files.
    QProcess* second = sandbox.Start({"plan.lqc", QString::fromStdString(russian)}, b);
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(sandbox.LogHas("open " + b + "/plan.lqc"));
    EXPECT_TRUE(sandbox.LogHas("open " + b + "/" + russian));
    EXPECT_FALSE(sandbox.LogHas("open " + b + "/Budget.lqc"));
    EXPECT_EQ(sandbox.LogCount("open plan.lqc"), 1);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST(SingleInstance, AStartWaitsForAnInstanceThatIsBusyWithItsCommandLine) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    // The instance's message boxes stay open for longer than a start waits for a silent peer.
    QProcessEnvironment env = sandbox.Environment();
    env.insert("PTL_TEST_BOX_MS", "7000");
    QProcess* first =
        sandbox.StartProgram(QString::fromStdString(ProgramSandbox::ProgramPath()), {}, env);
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] {
        return sandbox.LogHas(std::string("caption ") + kCaption) &&
               std::filesystem::exists(sandbox.Folder() + kSocket);
    }));
    const std::string missing = sandbox.Folder() + "/missing.lqc";
    EXPECT_EQ(RunToEnd(sandbox, {QString::fromStdString(missing)}), 0);
    const std::vector<std::string> boxes = sandbox.LogStarting("box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(missing), std::string::npos) << boxes[0];
    EXPECT_EQ(first->state(), QProcess::Running);
}

// A start that has to wait for another start coming up as the instance says so while it waits,
// and becomes the instance once the other lets go.
TEST(SingleInstance, AStartThatWaitsForAnotherStartSaysSo) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::string lock = sandbox.Folder() + kSocket + ".lock";
    const int held = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    QProcess* start = sandbox.Start({});
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] { return !sandbox.LogStarting("notice ").empty(); }))
        << "the waiting start says nothing";
    EXPECT_TRUE(sandbox.LogStarting("instance ").empty());
    close(held);
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] { return !sandbox.LogStarting("instance ").empty(); }));
    EXPECT_EQ(sandbox.LogStarting("notice "),
              std::vector<std::string>{"notice Another start of the program is coming up. This "
                                       "start waits for it, at most a minute."});
    EXPECT_EQ(start->state(), QProcess::Running);
}

// Another user's lock file at the lock's name, kept locked by his process, holds no start up:
// the start becomes the instance without waiting for it.
TEST(SingleInstance, AnotherUsersLockFileHoldsNoStartUp) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    EnsureQApplication();
    ProgramSandbox sandbox;
    ASSERT_EQ(chmod(sandbox.Folder().c_str(), 0711), 0);
    ForeignLock other(sandbox.Folder() + kSocket + ".lock");
    ASSERT_TRUE(other.Holding());
    sandbox.Start({});
    // Well within the time a start waits for a lock it cannot have.
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] { return !sandbox.LogStarting("instance ").empty(); },
                                        platform::kInstanceLockTimeoutMs / 3));
    EXPECT_TRUE(sandbox.LogStarting("notice ").empty());
}

// Nor does it leave this user's starts without a lock of their own: starts at the same moment
// still end with one instance that receives every file.
TEST(SingleInstance, WithAnotherUsersLockFileStartsAtTheSameMomentLeaveOneInstance) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    EnsureQApplication();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ProgramSandbox sandbox;
        ASSERT_EQ(chmod(sandbox.Folder().c_str(), 0711), 0);
        ForeignLock other(sandbox.Folder() + kSocket + ".lock");
        ASSERT_TRUE(other.Holding());
        const std::vector<std::string> documents = MakeDocuments(sandbox, 4);
        const std::vector<QProcess*> starts = StartTogether(sandbox, documents);
        ExpectOneInstanceWithAll(sandbox, starts, documents, 0);
        EXPECT_TRUE(sandbox.LogStarting("box ").empty());
    }
}

TEST(SingleInstance, AHandOverAboveItsBoundIsRefusedWithAMessage) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    QProcess* first = StartInstance(sandbox);
    QStringList arguments;
    for (int i = 0; i < 10; ++i) // each below the system's bound for one argument
        arguments << "/" + QString(110 * 1024, QChar('n'));
    EXPECT_EQ(RunToEnd(sandbox, arguments), 255);
    const std::vector<std::string> boxes = sandbox.LogStarting("box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Too many files"), std::string::npos) << boxes[0];
    EXPECT_TRUE(sandbox.LogStarting("open ").empty());
    EXPECT_EQ(first->state(), QProcess::Running);
}

// A settings file that holds no settings is kept as it is; the instance says once, with its
// window up, that it runs on defaults.
TEST(SingleInstance, ASettingsFileThatCannotBeReadIsNamedOnceAndKept) {
    EnsureQApplication();
    ProgramSandbox sandbox;
    const std::string folder = sandbox.Folder() + "/config/ptl";
    std::filesystem::create_directories(folder);
    const std::string settings = folder + "/registry.txt";
    const std::string content("\x7F"
                              "ELF\x02\x01\x01\0\0\0binary",
                              16);
    std::ofstream(settings, std::ios::binary) << content;

    QProcess* instance = StartInstance(sandbox);
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] { return !sandbox.LogStarting("box ").empty(); }));
    const std::vector<std::string> boxes = sandbox.LogStarting("box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cannot be read"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(settings), std::string::npos) << boxes[0];
    instance->terminate();
    instance->waitForFinished(10000);
    std::ifstream in(settings, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, content);
}

namespace {

// A user of the test's own, by number only, whose starts run without a runtime folder; the test
// (root) is the other user who makes and removes "/tmp/ptl-<uid>", the shared folder that an
// earlier version took when there was no runtime folder.
struct UserWithoutRuntimeFolder {
    UserWithoutRuntimeFolder() { std::filesystem::remove_all(shared); }
    ~UserWithoutRuntimeFolder() { std::filesystem::remove_all(shared); }
    QProcessEnvironment Environment(const ProgramSandbox& sandbox) const {
        QProcessEnvironment env = sandbox.Environment();
        env.remove("XDG_RUNTIME_DIR");
        env.remove("XDG_CACHE_HOME");
        return env;
    }

    const uid_t user = 61000 + static_cast<uid_t>(getpid() % 4000);
    const std::string shared = "/tmp/ptl-" + std::to_string(user);
};

} // namespace

// Another user's "/tmp/ptl-<uid>" sends no start elsewhere: the instance that came up while it
// was there receives the command line of a start after it was removed.
TEST(SingleInstance, AnotherUsersFolderInTmpSplitsNoStartsOfAUserWithoutARuntimeFolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a user of the test's own needs root";
    EnsureQApplication();
    UserWithoutRuntimeFolder user;
    ProgramSandbox sandbox;
    const std::vector<std::string> documents = MakeDocuments(sandbox, 1);
    ASSERT_TRUE(sandbox.GiveTo(user.user, user.user));
    const QProcessEnvironment env = user.Environment(sandbox);
    const QString program = QString::fromStdString(ProgramSandbox::ProgramPath());

    ASSERT_EQ(mkdir(user.shared.c_str(), 0755), 0);
    QProcess* first = sandbox.StartProgramAs(program, {}, env, {}, user.user);
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] {
        return sandbox.LogHas(std::string("caption ") + kCaption);
    })) << "the first start did not come up";
    std::filesystem::remove_all(user.shared);

    QProcess* second =
        sandbox.StartProgramAs(program, {QString::fromStdString(documents[0])}, env, {}, user.user);
    ASSERT_TRUE(second->waitForFinished(15000)) << "the second start ran as another instance";
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] { return sandbox.LogHas("open " + documents[0]); }));
    EXPECT_EQ(sandbox.LogStarting("instance ").size(), 1u);
    EXPECT_EQ(first->state(), QProcess::Running);
}

// Starts of the shipped program at the same moment, while the other user makes and removes the
// folder every 2 ms, meet one instance: every start but one hands over and ends.
TEST(SingleInstance, WhileAnotherUserMakesAndRemovesTheFolderInTmpStartsMeetOneInstance) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a user of the test's own needs root";
    EnsureQApplication();
    UserWithoutRuntimeFolder user;
    std::atomic<bool> stop = false;
    std::thread other([&] {
        while (!stop) {
            const bool made = mkdir(user.shared.c_str(), 0755) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (made)
                rmdir(user.shared.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const QString program = QString::fromStdString(platform::ProgramFolder() + "/ptl");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ProgramSandbox sandbox;
        ASSERT_TRUE(sandbox.GiveTo(user.user, user.user));
        const QProcessEnvironment env = user.Environment(sandbox);
        std::vector<QProcess*> starts;
        for (int i = 0; i < 4; ++i)
            starts.push_back(sandbox.StartProgramAs(program, {}, env, {}, user.user));
        EXPECT_TRUE(ProgramSandbox::WaitFor([&] { return Ended(starts) >= 3; }, 60000))
            << "the starts did not meet one instance";
        QThread::msleep(1000); // a start that runs as another instance stays
        EXPECT_EQ(Ended(starts), 3);
        for (QProcess* start : starts)
            if (start->state() == QProcess::NotRunning) {
                EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(start->exitCode(), 0);
            }
    }
    stop = true;
    other.join();
}
