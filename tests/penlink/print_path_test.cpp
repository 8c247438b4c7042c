/*
 * Tests the way of a print job from WriteBuffer or SendFile to the device. Written pieces gather
 * in a temporary job file, which SendBuffer delivers and removes; SendFile sends an existing file.
 * Printer class devices get raw documents through the sink, while request devices get a file
 * transfer. For an unlocked device a leading IN is replaced by a prefix with the unlock value, and
 * SendFile does this in a copy. Failures must neither leave job files behind nor let commands slip
 * into the next job.
 */
#include "penlink_fixture.h"

#include "penlink/job_files.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace penlink_test;

namespace {

class PrintPathTest : public PenlinkTest {};

TEST_F(PrintPathTest, WritesAreJoinedIntoOneRawDocument) {
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    // Sending without a job counts as success and must not produce an empty document.
    EXPECT_EQ(library->SendBuffer(), 0) << "nothing written yet";
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_EQ(Write("IN;"), 0);
    EXPECT_EQ(Write("PU0,0;"), 0);
    EXPECT_EQ(library->SendBuffer(), 0);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].bytes, "IN;PU0,0;");
    EXPECT_TRUE(FolderFiles().empty());
    EXPECT_FALSE(library->JobOpen());
}

TEST_F(PrintPathTest, AnUnlockedDeviceGetsThePrefixInPlaceOfTheLeadingIn) {
    // The two letters IN give way to ";IN;MU<value>;" and the semicolon that followed them stays,
    // which explains the double semicolon. Case does not matter, and a job that starts otherwise
    // or is too short goes out unchanged. The braces mark where the value is filled in.
    struct Case {
        const char* job;
        std::string delivered;
    } cases[] = {
        {"IN;PU0,0;", ";IN;MU{};;PU0,0;"},
        {"in;PA0,0;", ";IN;MU{};;PA0,0;"},
        {"PU0,0;", "PU0,0;"},
        {"I", "I"},
    };
    PrinterDevice printer = AddPrinterDevice("PENLINK_PARTNER1_A4", "S9");
    printer.peer->answers["\x1b.U"] = "PA00000041";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        // Releases the device, so that each case scans again and sends the unlock job again; the
        // count of two documents below relies on it.
        library->Close();
        ASSERT_EQ(Write(c.job), 0);
        sink.documents.clear();
        ASSERT_EQ(library->SendBuffer(), 0);
        // Read only after the send, because the scan inside SendBuffer determines the value.
        const std::int32_t value = library->Devices()[0].UnlockValue;
        ASSERT_GE(value, 0);
        std::string expected = c.delivered;
        if (const auto at = expected.find("{}"); at != std::string::npos)
            expected.replace(at, 2, std::to_string(value));
        ASSERT_EQ(sink.documents.size(), 2u); // the scan's unlock job, then the job
        EXPECT_EQ(sink.documents[0].name, "MU");
        EXPECT_EQ(sink.documents[1].bytes, expected);
        EXPECT_TRUE(FolderFiles().empty());
    }
}

TEST_F(PrintPathTest, FilesAreSentInPiecesOfOneMebibyte) {
    constexpr std::size_t MiB = 1024 * 1024;
    // Sending stops after the first piece shorter than 1 MiB. A file of exactly 1 MiB is therefore
    // followed by an empty document, and an empty file still produces one. 2.5 MiB give two full
    // pieces and a half.
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, {0}},
        {10, {10}},
        {MiB, {MiB, 0}},
        {2 * MiB, {MiB, MiB, 0}},
        {5 * MiB / 2, {MiB, MiB, MiB / 2}},
    };
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, '\0');
        // 251 does not divide 1 MiB, so pieces start differently: the second begins with 1048576 %
        // 251 = 149. Repeated or swapped pieces would show up in the joined bytes.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % 251);
        const std::string path = WriteFile("plot.plt", bytes);
        const char* given = path.c_str();
        sink.documents.clear();
        ASSERT_EQ(library->SendFile(&given), 0);
        EXPECT_EQ(given, path.c_str()) << "no unlock: the caller's name stays";
        std::vector<std::size_t> pieces;
        std::string joined;
        for (const auto& document : sink.documents) {
            pieces.push_back(document.bytes.size());
            joined += document.bytes;
            EXPECT_EQ(document.name, path);
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(joined, bytes);
    }
}

TEST_F(PrintPathTest, AFailingDocumentOrFileIsReported) {
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    // Five bytes more than one piece give a second document, which is the one refused, so the
    // first has already gone out when the failure is reported.
    const std::string path = WriteFile("big.plt", std::string(1024 * 1024 + 5, 'x'));
    const char* given = path.c_str();
    sink.failAt = 1;
    EXPECT_EQ(library->SendFile(&given), -3);
    EXPECT_EQ(sink.documents.size(), 1u);
    const char* missing = "/nonexistent/file.plt";
    EXPECT_EQ(library->SendFile(&missing), -2);
    EXPECT_EQ(library->SendFile(nullptr), -1);
}

TEST_F(PrintPathTest, JobFilesAreFreshPrivateAndGoneAfterSendOrAbort) {
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    ASSERT_EQ(Write("IN;"), 0);
    std::vector<std::string> files = FolderFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with("~pnlkb")) << files[0];
    struct stat info {};
    ASSERT_EQ(::stat((folder / files[0]).c_str(), &info), 0);
    // The mask drops the file type bits; just the owner may read and write a job file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(library->Abort(), 0);
    EXPECT_TRUE(FolderFiles().empty());
    // The abort has discarded the job, so this send finds nothing and succeeds.
    EXPECT_EQ(library->SendBuffer(), 0);
    EXPECT_TRUE(sink.documents.empty()) << "an aborted job is never sent";

    ASSERT_EQ(Write("IN;"), 0);
    const std::string first = FolderFiles().at(0);
    ASSERT_EQ(library->SendBuffer(), 0);
    ASSERT_EQ(Write("PU;"), 0);
    // The first file is already deleted here, so a name that was simply free again would fail this
    // check.
    EXPECT_NE(FolderFiles().at(0), first) << "each job has a file of its own";
    ASSERT_EQ(library->SendBuffer(), 0);
    EXPECT_EQ(sink.documents.back().bytes, "PU;");
}

TEST_F(PrintPathTest, TheTemporaryFolderFollowsTmpTempAndTmpdir) {
    // The first variable that supplies a folder wins, in the order TMP, TEMP, TMPDIR, and /tmp is
    // used when none is set.
    struct Case {
        const char* tmp;
        const char* temp;
        const char* tmpdir;
        const char* folder;
    } cases[] = {
        {"/a", "/b", "/c", "/a"},
        {nullptr, "/b", "/c", "/b"},
        {"", nullptr, "/c", "/c"},
        {nullptr, nullptr, nullptr, "/tmp"},
    };
    const char* names[] = {"TMP", "TEMP", "TMPDIR"};
    // Copies the values, since changing the environment may invalidate the pointers from getenv.
    // The flags tell an unset variable from one set to an empty text, so both can be restored.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        had[i] = value != nullptr;
        if (had[i])
            saved[i] = value;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.tmp, c.temp, c.tmpdir};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr)
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        // Does not stop the test on failure, so the loop below still restores the variables for
        // later tests in this process.
        EXPECT_EQ(penlink::TemporaryFolder(), c.folder);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST_F(PrintPathTest, TheCopyNameHandedToTheCallerStaysValidAfterLaterJobs) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_PARTNER1_A4", "S9");
    printer.peer->answers["\x1b.U"] = "PA00000041";
    const std::string path = WriteFile("user.plt", "IN;SP1;");
    const char* given = path.c_str();
    ASSERT_EQ(library->SendFile(&given), 0);
    // SendFile has redirected the caller's pointer to the name of the prefixed copy. That copy
    // stays on disk after sending, unlike the file of a written job.
    ASSERT_NE(given, path.c_str());
    const std::string handed = given;
    EXPECT_EQ(std::filesystem::path(handed).parent_path(), folder);
    const std::string value = std::to_string(library->Devices()[0].UnlockValue);
    EXPECT_EQ(ReadFile(handed), ";IN;MU" + value + ";;SP1;");
    EXPECT_EQ(sink.documents.back().bytes, ";IN;MU" + value + ";;SP1;");
    EXPECT_EQ(ReadFile(path), "IN;SP1;") << "the caller's file is left alone";

    const char* again = path.c_str();
    ASSERT_EQ(library->SendFile(&again), 0);
    ASSERT_EQ(Write("IN;PU;"), 0);
    ASSERT_EQ(library->SendBuffer(), 0);
    // Reads through the old pointer after two more jobs; it must still give the first name, so the
    // library may not reuse that storage.
    EXPECT_EQ(std::string(given), handed);
    EXPECT_NE(std::string(again), handed);
}

TEST_F(PrintPathTest, AJobForAPortThatCannotBeDrivenFailsAndDoesNotGather) {
    // A queue on a parallel port is listed as a device, but jobs to it fail with -4. The failed
    // job must be closed and its file removed, or its IN would lead the next job.
    queues.list = {{"Old labels", "parallel:/dev/lp0", "PENLINK_LP_A4"}};
    ASSERT_EQ(Write("IN;"), 0);
    EXPECT_EQ(library->SendBuffer(), -4);
    EXPECT_FALSE(library->JobOpen());
    EXPECT_TRUE(FolderFiles().empty());
    const std::string path = WriteFile("x.plt", "IN;");
    const char* given = path.c_str();
    EXPECT_EQ(library->SendFile(&given), -4);

    // The printer comes on USB: the next job holds only its own commands.
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    queues.list.clear();
    // Without this the parallel device would stay active, and the new printer would not be found
    // because no scan would happen.
    library->Close();
    ASSERT_EQ(Write("PU;"), 0);
    ASSERT_EQ(library->SendBuffer(), 0);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].bytes, "PU;");
}

TEST_F(PrintPathTest, ARequestDeviceGetsTheJobAsOneFileTransfer) {
    RequestDevice added = AddRequestDevice("LABELPRINTER", "1.0 A4");
    ASSERT_EQ(Write("IN;"), 0);
    ASSERT_EQ(Write("PU0,0;"), 0);
    clock.Sleeps();
    ASSERT_EQ(library->SendBuffer(), 0);
    ASSERT_EQ(added.peer->files.size(), 1u);
    const auto& file = added.peer->files[0];
    // A print job is sent as kind 2, a firmware image as kind 8. The transfer carries the name of
    // the job file.
    EXPECT_EQ(file.kind, 2);
    EXPECT_EQ(std::string(file.data.begin(), file.data.end()), "IN;PU0,0;");
    EXPECT_TRUE(file.name.starts_with("~pnlkb"));
    EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>{100});
    EXPECT_TRUE(FolderFiles().empty());

    added.peer->status[2] = 0x4100; // too little free space
    ASSERT_EQ(Write("IN;"), 0);
    // The job file is removed although the device refused the transfer.
    EXPECT_EQ(library->SendBuffer(), -4);
    EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(PrintPathTest, AnUnlockedRequestDeviceGetsThePrefixedJob) {
    RequestDevice added = AddRequestDevice("LABELPRINTER", "1.0 A4");
    added.peer->answers["U"] = "LP0000ABCD";
    ASSERT_EQ(Write("IN;PU0,0;"), 0);
    ASSERT_EQ(library->SendBuffer(), 0);
    ASSERT_EQ(added.peer->files.size(), 2u); // the unlock during the scan, then the job
    const auto& file = added.peer->files[1];
    // The value comes from the hexadecimal digits at the end of the answer, here ABCD.
    const std::string value = std::to_string(penlink::UnlockTransform(0xABCD));
    EXPECT_EQ(std::string(file.data.begin(), file.data.end()), ";IN;MU" + value + ";;PU0,0;");
    EXPECT_TRUE(FolderFiles().empty());
}

TEST(UnlockPrefix, ASourceShorterThanTwoBytesIsCopiedAsItIs) {
    const TempFolder temp;
    const std::string folder = temp.path();
    // The sources cover lengths 0, 1, 2 and more. With the value 7, "IN" becomes ";IN;MU7;" and
    // "iN;x" becomes ";IN;MU7;;x".
    for (const std::string& content :
         {std::string(), std::string("I"), std::string("IN"), std::string("iN;x")}) {
        SCOPED_TRACE(content);
        const std::string source = folder + "/unlock-source-" + std::to_string(::getpid());
        std::ofstream(source, std::ios::binary) << content;
        penlink::JobFile copy;
        ASSERT_EQ(penlink::MakeUnlockedCopy(source, folder, 7, copy), 0);
        // Looking at the length is enough here, because the sources of two or more bytes all start
        // with IN in some case.
        const std::string expected = content.size() >= 2 ? ";IN;MU7;" + content.substr(2) : content;
        EXPECT_EQ(ReadWholeFile(copy.Path()), expected);
        copy.Remove();
    }
    penlink::JobFile copy;
    // A source that cannot be read gives -2 and must not leave a copy behind.
    EXPECT_EQ(penlink::MakeUnlockedCopy(folder + "/missing-source", folder, 7, copy), -2);
    EXPECT_FALSE(copy.Exists());
}

} // namespace
