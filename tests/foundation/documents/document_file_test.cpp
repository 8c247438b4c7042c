/*
 * Saves a sample document as binary and as XML into a temporary folder, then reads it back whole,
 * damaged or with its job data replaced. A binary file has its header in bytes 0 to 255, the job
 * data up to 1023 and the body from 1024, and many checks address the bytes by these offsets.
 * Failed saves are provoked by a write function that stands in for the real one and by documents
 * whose writers misbehave; the previous file must then be unchanged. That write function works on
 * two globals, which a test sets before each save it wants to fail.
 */
#include "../persistence/persistence_fixtures.h"

#include "foundation/containers/memory.h"
#include "foundation/documents/data_main_interface.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/xml_root_scan.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/system/last_error_stack.h"
#include "platform/files/safe_file_writer.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;
using fixtures::TestDocument;

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the caller can read the file
    // at once.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The type of the value decides how many bytes are overwritten, so a 32-bit field needs a 32-bit
// argument such as 27u. The offset need not be aligned, but offset plus size must lie within the
// string.
template <typename T> void Put(std::string& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Fails every write after the first kAllowed bytes, as a full disk does.
size_t allowed = 700;
// Adds up over all calls and is not reset by TearDown(), so it has to be set to 0 before each save
// that uses FullDisk.
size_t writtenSoFar = 0;
ssize_t FullDisk(int fd, const void* data, size_t size) {
    if (writtenSoFar >= allowed) {
        errno = ENOSPC;
        return -1;
    }
    // The write that reaches the limit is cut short instead of failing: with 700 allowed, a first
    // write of 1000 bytes returns 700 and the next one -1.
    const size_t n = std::min(size, allowed - writtenSoFar);
    writtenSoFar += n;
    return ::write(fd, data, n);
}

// Gives each test a folder of its own and the same document with 40 records, and removes the
// folder afterwards.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the final name over the X characters, so this must be a writable array,
        // and dir_ is taken from it only after the call.
        char pattern[] = "/tmp/ptl-documents-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        document_.SetTitle("Terminal rail X1");
        document_.GetMetaInformation()->SetName("name of the plan");
        std::strcpy(document_.GetMetaInformation()->Description, "job description");
        std::strcpy(document_.GetMetaInformation()->Creator, "creator");
        document_.GetMetaInformation()->PrintTime = SYSTEMTIME{2010, 1, 0, 2, 3, 4, 5, 0};
        document_.Block = {1, 2, 3, 0, 255};
        // Quarters are exact in binary floating point, so records can be compared for equality
        // after a round trip.
        for (int i = 0; i < 40; ++i)
            document_.AddRecord(i, i / 4.0, "terminal");
    }
    void TearDown() override {
        // Runs also after a failed assertion, so the next test does not inherit the full disk.
        platform::SetFileWriteFunction(nullptr);
        fs::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Counts every entry of the folder, which brings temporary files left by a save to light.
    size_t FilesInDir() const {
        return size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    std::string SavedBinary() {
        const std::string path = Path("saved.lqm");
        EXPECT_TRUE(SaveDocumentBinary(path.c_str(), &document_));
        return ReadAll(path);
    }
    // Hands ownership to the caller. An object of another class is deleted here and reported as
    // null, like a refused file; the code tells more.
    std::unique_ptr<TestDocument> ReadBytes(const std::string& bytes, int& code,
                                            uint32_t tag = TestDocument::kTag) {
        TDAbstractReadable* object =
            ReadBinaryDocument(tag, bytes.data(), uint32_t(bytes.size()), &code);
        auto* typed = dynamic_cast<TestDocument*>(object);
        if (!typed)
            delete object;
        return std::unique_ptr<TestDocument>(typed);
    }
    // Compares with document_ as it is at the time of the call, so a test must not change it
    // between saving and this check. A failed ASSERT leaves only this helper, not the test.
    void ExpectLikeDocument(const TestDocument& read) {
        EXPECT_STREQ(read.Title, document_.Title);
        EXPECT_STREQ(read.GetMetaInformation()->Name, "name of the plan");
        EXPECT_STREQ(read.GetMetaInformation()->Description, "job description");
        EXPECT_EQ(read.GetMetaInformation()->PrintTime.wYear, 2010);
        EXPECT_EQ(read.Block, document_.Block);
        ASSERT_EQ(read.Items->GetCount(), 40);
        EXPECT_EQ(*read.Items->Get(39), *document_.Items->Get(39));
    }

    fs::path dir_;
    TestDocument document_;
};

TEST_F(DocumentFileTest, ABinaryFileIsTheHeaderTheJobDataAndTheBody) {
    const std::string bytes = SavedBinary();
    const auto body = fixtures::Serialise([&](TDBinaryWriter& w) { w.WriteObject(&document_); });
    // 1024 is the header area of 256 bytes plus 768 for the job data.
    ASSERT_EQ(bytes.size(), body.size() + 1024);
    // The golden bytes of the header: magic, tag, version, total size, header length, zeros;
    // then the job data: seven texts of 100 bytes, creation, print and modification time.
    const auto slice = [&](size_t offset, size_t n) {
        return std::vector<uint8_t>(bytes.begin() + long(offset), bytes.begin() + long(offset + n));
    };
    const uint32_t total = uint32_t(bytes.size());
    EXPECT_EQ(bytes.substr(0, 8), "RMLQtsdc");
    // Version 0x04000100, lowest byte first.
    EXPECT_EQ(slice(8, 4), fixtures::Bytes({0x00, 0x01, 0x00, 0x04}));
    // The total counts the whole file, header and job data included.
    EXPECT_EQ(slice(12, 4), fixtures::Bytes({int(total & 0xFF), int(total >> 8 & 0xFF),
                                             int(total >> 16 & 0xFF), int(total >> 24)}));
    // 0x1C is a length of 28, although the job data start only at 256; the bytes between are zero.
    EXPECT_EQ(slice(16, 4), fixtures::Bytes({0x1C, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(20, 236), std::string(236, '\0'));
    EXPECT_EQ(bytes.substr(256, 100), "job description" + std::string(85, '\0'));
    // 756 is 256 + 5 * 100, the sixth of the seven texts.
    EXPECT_EQ(bytes.substr(756, 100), "creator" + std::string(93, '\0'));
    // The three times follow the texts at 256 + 700 = 956, each as eight 16-bit fields. The
    // creation time was not set and is all zero.
    EXPECT_EQ(slice(956, 16), std::vector<uint8_t>(16, 0));
    // 0xDA, 0x07 is the year 2010, lowest byte first.
    EXPECT_EQ(slice(972, 16),
              fixtures::Bytes({0xDA, 0x07, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0, 0}));
    EXPECT_EQ(slice(988, 16), std::vector<uint8_t>(16, 0));
    const TDMetaRecord record = document_.GetMetaRecord();
    // 748 is seven texts of 100 plus three times of 16 bytes, so the block in the file equals the
    // record in memory. The remaining 20 bytes up to 1024 are zero.
    EXPECT_EQ(bytes.substr(256, 748), std::string(reinterpret_cast<const char*>(&record), 748));
    EXPECT_EQ(bytes.substr(1004, 20), std::string(20, '\0'));
    EXPECT_EQ(bytes.substr(1024), std::string(body.begin(), body.end()));

    int code = -1;
    DocumentFileInfo info{};
    const std::string path = Path("saved.lqm");
    // Write permission is taken away so that the reader has something to report in info.readOnly.
    chmod(path.c_str(), 0444);
    const std::unique_ptr<TDAbstractReadable> object =
        ReadBinaryDocumentFile(TestDocument::kTag, path.c_str(), &info, &code);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(info.readOnly);
    EXPECT_GT(info.lastWriteTime, 0);
    ExpectLikeDocument(*dynamic_cast<TestDocument*>(object.get()));
}

TEST_F(DocumentFileTest, TheJobDataOfTheHeaderOverrideTheBody) {
    std::string bytes = SavedBinary();
    bytes.replace(256, 4, "head");
    int code = -1;
    auto read = ReadBytes(bytes, code);
    ASSERT_NE(read, nullptr);
    // Only the first four bytes, "job ", were replaced in the header while the body still holds
    // the old text, so the result shows which of the two wins.
    EXPECT_STREQ(read->GetMetaInformation()->Description, "headdescription");
}

TEST_F(DocumentFileTest, DamagedBinaryFilesAreRefusedWithTheirCodes) {
    const std::string good = SavedBinary();
    const uint32_t size = uint32_t(good.size());
    // Code 3 stands for a file too short for the header or with a wrong signature, 4 for sizes or
    // contents that do not fit together, 5 and 6 for a version too old or too new. The version
    // written by a save, 0x04000100, is accepted, and one more is already too new.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int code;
    } cases[] = {
        {"intact", [](std::string&) {}, 0},
        {"short", [](std::string& b) { b.resize(200); }, 3},
        {"magic", [](std::string& b) { b[0] = 'X'; }, 3},
        {"size one too large", [&](std::string& b) { Put(b, 12, size + 1); }, 4},
        {"header length", [](std::string& b) { Put(b, 16, 27u); }, 4},
        {"too new", [](std::string& b) { Put(b, 8, 0x04000101u); }, 6},
        {"too old", [](std::string& b) { Put(b, 8, 0x00FFFFFFu); }, 5},
        {"no job data",
         [](std::string& b) {
             // 600 bytes end inside the job data. The stored total is changed to match, so the
             // size comparison alone cannot refuse the file.
             b.resize(600);
             Put(b, 12, 600u);
         },
         4},
        {"body cut short",
         [&](std::string& b) {
             // Here too the stored total agrees with the file, which leaves the shortened body as
             // the only thing wrong.
             b.resize(size - 30);
             Put(b, 12, size - 30);
         },
         4},
        {"list count too large",
         [&](std::string& b) {
             // The list count stands 40 records before the end.
             const size_t count = b.size() - 40 * (4 + 4 + 8 + 1 + 9);
             // A record takes 26 bytes, so the 40 take 1040, and the count is the four bytes
             // before them. A million records cannot fit in what follows.
             Put(b, count - 4, 1000000);
         },
         4},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the cases do not add up.
        std::string bytes = good;
        c.damage(bytes);
        int code = -1;
        auto read = ReadBytes(bytes, code);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(read != nullptr, c.code == 0) << c.what;
    }
    int code = -1;
    // An unknown class yields null with code 0, so a caller has to test the object as well as the
    // code.
    EXPECT_EQ(ReadBytes(good, code, MakeClassTag("zzzz")), nullptr); // unknown class
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBinaryDocumentFile(TestDocument::kTag, Path("missing").c_str(), nullptr, &code),
              nullptr);
    EXPECT_EQ(code, 1);
    // Code 1 says only that the system refused; the cause is kept in the last error.
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
}

TEST_F(DocumentFileTest, OldKindsCountWithTheVersionsTheyWereWrittenWith) {
    // A low version stored by an old kind is mapped to one on the common scale, depending on the
    // tag: 0x00030101 counts as 0x00090900 for "stnc" but as 0x01000100 for "fram". A version
    // already on that scale, as in the last row, passes unchanged.
    const struct {
        const char* tag;
        uint32_t stored;
        uint32_t effective;
    } cases[] = {
        {"stnc", 0x00030102, 0x01000100}, {"stnc", 0x00030101, 0x00090900},
        {"insc", 0x00030106, 0x01000100}, {"tmpl", 0x00030104, 0x01000100},
        {"fram", 0x00030101, 0x01000100}, {"mark", 0, 0x01000100},
        {"mark", 0x02010200, 0x02010200},
    };
    for (const auto& c : cases) {
        DocumentHeader header{};
        // Copies the four characters without the terminator; the tag is compared as these bytes in
        // memory.
        std::memcpy(&header.tag, c.tag, 4);
        header.version = c.stored;
        EXPECT_EQ(GetHeaderVersion(header), c.effective) << c.tag << std::hex << " " << c.stored;
    }
}

TEST_F(DocumentFileTest, XmlFilesRoundTripAndDamagedOnesAreRefused) {
    const std::string path = Path("saved.lqsx");
    ASSERT_TRUE(SaveDocumentXml(path.c_str(), &document_));
    const std::string text = ReadAll(path);
    // rfind() with position 0 looks only at the start of the text, so this tests for a prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    int code = -1;
    std::unique_ptr<TDAbstractReadable> read =
        ReadXmlDocumentFile(TestDocument::kTag, path.c_str(), nullptr, &code);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(code, 0);
    ExpectLikeDocument(*dynamic_cast<TestDocument*>(read.get()));

    // A damaged file must not open as an empty document that the next save would write over.
    const std::string cut = text.substr(0, text.size() / 2);
    EXPECT_EQ(ReadXmlDocument(TestDocument::kTag, cut.data(), uint32_t(cut.size()), &code),
              nullptr);
    EXPECT_EQ(code, 4);

    // A well-formed file of another class gives the object built from defaults.
    const std::string other = "<OtherRecord><Code>3</Code></OtherRecord>";
    // The object belongs to the caller and is deleted at the end of the test. Code 0 therefore
    // does not mean that the file held a document of the wanted class.
    TDAbstractReadable* object =
        ReadXmlDocument(TestDocument::kTag, other.data(), uint32_t(other.size()), &code);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(code, 0);
    auto* defaults = dynamic_cast<TestDocument*>(object);
    EXPECT_STREQ(defaults->Title, "");
    EXPECT_EQ(defaults->Items->GetCount(), 0);
    delete object;
}

// Records which default text attributes the XML reader put into the context's places.
class ContextProbe : public fixtures::OtherRecord {
public:
    explicit ContextProbe(TDBinaryReader& reader) : OtherRecord(reader) {}
    // The context is already in place while the object is being constructed, so its values can be
    // taken here.
    explicit ContextProbe(TDXmlReader& reader) : OtherRecord(reader) {
        auto* context = dynamic_cast<TDDataReaderContext*>(reader.GetContext());
        Marking = context->GetMarkingTextDefaults()->LogFont.lfHeight;
        Strip = context->GetStripTextDefaults()->LogFont.lfHeight;
        Version = context->GetVersion();
    }
    int32_t Marking = 0, Strip = 0;
    // Starts at 1 so that the 0 expected later can only come from the context.
    uint32_t Version = 1;
};

// The two heights differ, so defaults handed to the wrong place would be noticed.
struct MainDefaults : TDDataMainInterface {
    void GetStripTextDefaults(TDFontSelection& selection) override {
        selection.LogFont.lfHeight = -8;
    }
    void GetMarkingTextDefaults(TDFontSelection& selection) override {
        selection.LogFont.lfHeight = -12;
    }
};

TEST_F(DocumentFileTest, TheXmlReaderHandsTheMainWindowsDefaultsToTheClasses) {
    RegisterPersistentClass<ContextProbe>("tspr", "ContextProbe");
    MainDefaults main;
    const std::string path = Path("probe.xml");
    // The element is empty, so the heights cannot come from the file.
    WriteAll(path, "<ContextProbe/>");
    int code = -1;
    const std::unique_ptr<TDAbstractReadable> object =
        ReadXmlDocumentFile(MakeClassTag("tspr"), path.c_str(), nullptr, &code, &main);
    // The registration is global. It is withdrawn before the assertions, so that a failing one
    // does not leave the class behind for other tests.
    TDPtlObjectFactory::Unregister(MakeClassTag("tspr"));
    auto* probe = dynamic_cast<ContextProbe*>(object.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Marking, -12);
    EXPECT_EQ(probe->Strip, -8);
    EXPECT_EQ(probe->Version, 0u);
}

TEST_F(DocumentFileTest, TheKindOfAFileComesFromItsContent) {
    const std::string binary = Path("b.lqm");
    ASSERT_TRUE(SaveDocumentBinary(binary.c_str(), &document_));
    const std::string xml = Path("x.lqsx");
    WriteAll(xml, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TestDocument>" +
                      std::string(120, ' ') + "</TestDocument>");
    const std::string attributes = Path("a.lqsx");
    WriteAll(attributes,
             "<TestDocument Version=\"1\">" + std::string(120, ' ') + "</TestDocument>");
    const std::string small = Path("small");
    WriteAll(small, std::string(100, 'x'));
    const std::string empty = Path("empty");
    WriteAll(empty, "");
    // Tag 0 means that no known class was found. The format is 1 for XML and 0 otherwise, but an
    // empty file also gives 1, so the format says little without the tag.
    const struct {
        std::string path;
        uint32_t tag;
        uint32_t format;
    } cases[] = {
        {binary, TestDocument::kTag, 0},
        {xml, TestDocument::kTag, 1},
        {attributes, TestDocument::kTag, 1},
        {small, 0, 0},
        {empty, 0, 1},
        {Path("none"), 0, 0},
    };
    for (const auto& c : cases) {
        const DocumentKind kind = DetectDocumentKind(c.path.c_str());
        EXPECT_EQ(kind.tag, c.tag) << c.path;
        EXPECT_EQ(kind.format, c.format) << c.path;
    }
    XmlRootInfo root;
    int code = -1;
    EXPECT_TRUE(ReadXmlRootKind(xml.c_str(), &root, &code));
    EXPECT_STREQ(root.name, "TestDocument");
    DocumentHeader header;
    // The file is only 188 bytes long, less than the 256 of the header area. This gives code 0
    // where the empty file below gives 3, so the return value has to be tested too.
    EXPECT_FALSE(ReadDocumentHeader(xml.c_str(), &header, &code));
    EXPECT_EQ(code, 0); // shorter than the header record
    EXPECT_FALSE(ReadDocumentHeader(empty.c_str(), &header, &code));
    EXPECT_EQ(code, 3);
}

TEST_F(DocumentFileTest, TheRootOfAnyWellFormedFileGivesItsKind) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // The longest name that is still reported. With one more character the root counts as found,
    // but its name comes back empty.
    const std::string longName(XmlRootScanner::kMaxNameLength, 'N');
    // The start tag alone decides: it need not be closed by an end tag, but it must be complete up
    // to its ">". Angle brackets inside comments, processing instructions and the document type
    // are skipped, however far they push the root back. The name pointers into longName stay valid
    // because it outlives the table.
    const struct {
        std::string text;
        bool found;
        const char* name;
        uint32_t tag;
    } cases[] = {
        {declaration + "<TestDocument/>", true, "TestDocument", TestDocument::kTag},
        {"<TestDocument/>", true, "TestDocument", TestDocument::kTag},
        {"<TestDocument Version=\"1\">", true, "TestDocument", TestDocument::kTag},
        {"<TestDocument\n>", true, "TestDocument", TestDocument::kTag},
        {"\xef\xbb\xbf" + declaration + "<TestDocument>", true, "TestDocument", TestDocument::kTag},
        {declaration + "<!-- a <Other> -- b -->\n<TestDocument>", true, "TestDocument",
         TestDocument::kTag},
        {"<?pi a>b ?><TestDocument>", true, "TestDocument", TestDocument::kTag},
        {"<!DOCTYPE TestDocument [ <!ELEMENT x \"<y>\"> ]><TestDocument/>", true, "TestDocument",
         TestDocument::kTag},
        {"<!--" + std::string(300000, '-') + " x-->" + "<TestDocument/>", true, "TestDocument",
         TestDocument::kTag},
        {"<Other/>", true, "Other", 0},
        {"<" + longName + "/>", true, longName.c_str(), 0},
        {"<" + longName + "N/>", true, "", 0}, // no class's element name is this long
        {"<>", false, "", 0},
        {"< TestDocument>", false, "", 0},
        {declaration, false, "", 0},
        {declaration + "<!-- <TestDocument> ", false, "", 0},
        {"<TestDocument", false, "", 0},
        {"plain text", false, "", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Cut to 80 characters because one of the texts is over 300000 long.
        SCOPED_TRACE(c.text.substr(0, 80));
        const std::string path = Path("root" + std::to_string(n++) + ".xml");
        WriteAll(path, c.text);
        XmlRootInfo root;
        int code = -1;
        EXPECT_EQ(ReadXmlRootKind(path.c_str(), &root, &code), c.found);
        // A file without a root element is no error: the code stays 0 and only the return value
        // tells.
        EXPECT_EQ(code, 0);
        EXPECT_STREQ(root.name, c.name);
        EXPECT_EQ(root.tag, c.tag);
        const DocumentKind kind = DetectDocumentKind(path.c_str());
        EXPECT_EQ(kind.tag, c.tag);
        // A root of an unknown class, such as "Other", still makes the file XML, with tag 0.
        EXPECT_EQ(kind.format, c.found ? 1u : 0u);
    }
    // A saved empty document is recognised whatever its size.
    TestDocument empty;
    const std::string saved = Path("empty.lqsx");
    ASSERT_TRUE(SaveDocumentXml(saved.c_str(), &empty));
    const DocumentKind kind = DetectDocumentKind(saved.c_str());
    EXPECT_EQ(kind.tag, TestDocument::kTag);
    EXPECT_EQ(kind.format, 1u);
    int code = -1;
    // The result pointer may be null, at least where the file cannot be opened.
    EXPECT_FALSE(ReadXmlRootKind(Path("missing").c_str(), nullptr, &code));
    EXPECT_EQ(code, kDocumentSystemError);
}

TEST_F(DocumentFileTest, RewritingTheJobDataLeavesHeaderAndBody) {
    const std::string path = Path("job.lqm");
    ASSERT_TRUE(SaveDocumentBinary(path.c_str(), &document_));
    const std::string before = ReadAll(path);
    TDMetaRecord record;
    // Filling every byte leaves the texts without a terminator. The times are set afterwards,
    // since they would hold the same filler.
    std::memset(&record, 'q', sizeof(record)); // unterminated texts are cut to 99
    record.CreationTime = SYSTEMTIME{2001, 2, 0, 3, 4, 5, 6, 0};
    record.PrintTime = SYSTEMTIME{2002, 2, 0, 3, 4, 5, 6, 0};
    record.ModificationTime = SYSTEMTIME{2003, 2, 0, 3, 4, 5, 6, 0};
    ASSERT_TRUE(WriteDocumentMetaBlock(path.c_str(), &record));
    const std::string after = ReadAll(path);
    ASSERT_EQ(after.size(), before.size());
    // Only bytes 256 to 1003, the 748 of the record, may differ.
    EXPECT_EQ(after.substr(0, 256), before.substr(0, 256));
    EXPECT_EQ(after.substr(1004), before.substr(1004));

    TDMetaRecord read;
    int code = -1;
    ASSERT_TRUE(ReadDocumentMetaBlock(path.c_str(), &read, nullptr, &code));
    // 99 characters and the terminator fill the field of 100.
    EXPECT_EQ(std::string(read.Auditor), std::string(99, 'q'));
    EXPECT_EQ(read.CreationTime.wYear, 2001);
    EXPECT_EQ(read.PrintTime.wYear, 2002);
    EXPECT_EQ(read.ModificationTime.wYear, 2003);
    EXPECT_EQ(FilesInDir(), 1u);

    // The job data of an XML document are no bytes 256 to 1023 of its file.
    const std::string xml = Path("doc.lqsx");
    ASSERT_TRUE(SaveDocumentXml(xml.c_str(), &document_));
    const std::string text = ReadAll(xml);
    EXPECT_FALSE(WriteDocumentMetaBlock(xml.c_str(), &record));
    EXPECT_EQ(ReadAll(xml), text);
    EXPECT_FALSE(ReadDocumentMetaBlock(xml.c_str(), &read, nullptr, &code));
    // The same code as for a wrong signature.
    EXPECT_EQ(code, 3);
}

TEST_F(DocumentFileTest, AFailedSaveLeavesThePreviousFileByteForByte) {
    const std::string binary = Path("keep.lqm");
    const std::string xml = Path("keep.lqsx");
    WriteAll(binary, "previous binary");
    WriteAll(xml, "previous xml");
    // Gives the disk its 700 bytes again. A binary file has at least 1024, so this save is bound
    // to fail.
    writtenSoFar = 0;
    platform::SetFileWriteFunction(FullDisk);
    EXPECT_FALSE(SaveDocumentBinary(binary.c_str(), &document_));
    EXPECT_EQ(GetLastErrorCode(), ENOSPC);
    writtenSoFar = 0;
    document_.Block.assign(2000, 7); // more than the disk takes
    EXPECT_FALSE(SaveDocumentXml(xml.c_str(), &document_));
    EXPECT_EQ(GetLastErrorCode(), ENOSPC);
    // Put back before the next saves, so that their failures come from the documents and not from
    // the disk.
    platform::SetFileWriteFunction(nullptr);
    EXPECT_EQ(ReadAll(binary), "previous binary");
    EXPECT_EQ(ReadAll(xml), "previous xml");
    EXPECT_EQ(FilesInDir(), 2u); // no temporary file left behind

    // A class whose writer raises fails the save with a code; the exception goes no further and
    // the file stays as well.
    fixtures::FailingXmlDocument failing;
    EXPECT_FALSE(SaveDocumentXml(xml.c_str(), &failing));
    // The codes differ by what the writer raised: EIO here, ENOTSUP for the binary document below.
    EXPECT_EQ(GetLastErrorCode(), EIO);
    EXPECT_EQ(ReadAll(xml), "previous xml");
    fixtures::RaisingBinaryDocument raising;
    EXPECT_FALSE(SaveDocumentBinary(binary.c_str(), &raising));
    EXPECT_EQ(GetLastErrorCode(), ENOTSUP);
    EXPECT_EQ(ReadAll(binary), "previous binary");
    // A class that writes other bytes than it measured saves nothing.
    fixtures::UnsteadyDocument unsteady;
    EXPECT_FALSE(SaveDocumentBinary(binary.c_str(), &unsteady));
    EXPECT_EQ(ReadAll(binary), "previous binary");
    EXPECT_EQ(FilesInDir(), 2u);

    const std::string nowhere = Path("missing/folder.lqsx");
    // A missing parent folder is not created; the save fails with the system's code.
    EXPECT_FALSE(SaveDocumentXml(nowhere.c_str(), &document_));
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
    EXPECT_FALSE(SaveDocumentBinary(binary.c_str(), nullptr));
}

TEST_F(DocumentFileTest, ALargeBodyIsWrittenInPiecesWithTheSameBytes) {
    // Together with the 50000 records this makes a body well above two megabytes.
    document_.Block.assign(2500000, 0);
    for (size_t i = 0; i < document_.Block.size(); ++i)
        document_.Block[i] = uint8_t(i * 13);
    for (int i = 0; i < 50000; ++i)
        document_.AddRecord(i, i, "more");
    const std::string path = Path("large.lqm");
    ASSERT_TRUE(SaveDocumentBinary(path.c_str(), &document_));
    const std::string bytes = ReadAll(path);
    const auto body = fixtures::Serialise([&](TDBinaryWriter& w) { w.WriteObject(&document_); });
    ASSERT_EQ(bytes.size(), body.size() + 1024);
    // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of text.
    EXPECT_TRUE(bytes.compare(1024, std::string::npos, std::string(body.begin(), body.end())) == 0);

    allowed = 1500000; // the disk fills up in the middle of the body
    writtenSoFar = 0;
    platform::SetFileWriteFunction(FullDisk);
    // Makes the new content differ from the saved file, so that the final comparison would notice
    // a replaced file.
    document_.AddRecord(1, 1, "changed");
    EXPECT_FALSE(SaveDocumentBinary(path.c_str(), &document_));
    EXPECT_EQ(GetLastErrorCode(), ENOSPC);
    platform::SetFileWriteFunction(nullptr);
    // The limit is a global that TearDown() leaves alone; tests that run later count on 700.
    allowed = 700;
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(DocumentFileTest, ResultCodesHaveTheirMessageKeys) {
    EXPECT_STREQ(DocumentResultKey(0), "IDS_ERR_UNKNOWN");
    // Code 1, given above for a missing file, has no key of its own, so a caller has to handle
    // null and take the cause from the last error.
    EXPECT_EQ(DocumentResultKey(1), nullptr);
    EXPECT_STREQ(DocumentResultKey(2), "IDS_ERR_UNKNOWN");
    EXPECT_STREQ(DocumentResultKey(3), "IDS_ERR_FILE_SIG");
    EXPECT_STREQ(DocumentResultKey(4), "IDS_ERR_FILE_CORRUPT");
    EXPECT_STREQ(DocumentResultKey(5), "IDS_ERR_FILE_VERSION_OLD");
    EXPECT_STREQ(DocumentResultKey(6), "IDS_ERR_FILE_VERSION_NEW");
}

} // namespace
