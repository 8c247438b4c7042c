/*
 * Checks how a content collection is loaded from XML, how the file name of its target is resolved
 * below a template folder, and how its carriers are applied to a marking or a strip. The tests
 * build the XML text, write it to a temporary file through the fixture and load that file, so they
 * cover the path from file to object. Applying copies the carriers' texts into the target's places
 * in order, and the expectations name each place by its position. The fixture first points the
 * registry at temporary folders, so preferences stored by a test stay out of the user's own
 * settings.
 */
#include "marking_test_support.h"
#include "sample_marking.h"
#include "strip_test_support.h"
#include "temp_folder.h"

#include "foundation/documents/data_main_interface.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/preferences.h"
#include "foundation/text/text_heap.h"
#include "marking/collections/content_collection.h"
#include "marking/collections/content_collection_apply.h"
#include "marking/contents/clipped_content.h"
#include "marking/pages/marking_carrier.h"
#include "marking/strips/strip_cell.h"
#include "marking/strips/strip_row.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "platform/files/program_folder.h"
#include "platform/settings/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace test_support;

namespace {

using Carriers = std::vector<std::vector<std::string>>;

// A collection file's text: the target (none for null), job data and carriers of text contents
// in Arial 3 mm.
std::string CollectionXml(const char* target, const Carriers& carriers) {
    // Target and texts go in without escaping, so callers must pass nothing that XML treats as
    // markup.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContentCollection>\n";
    if (target)
        xml += std::string("  <UsingDocument FileName=\"") + target + "\"/>\n";
    xml += "  <MetaInfo><Name>Job 7</Name><CustomerName>ACME</CustomerName></MetaInfo>\n";
    xml += "  <MarkingCarriers>\n";
    for (const auto& carrier : carriers) {
        xml += "    <MarkingCarrier><Color>red</Color><Contents>\n";
        for (const std::string& text : carrier)
            xml += "      <Content><Type>Text</Type><TextContent><String>" + text +
                   "</String><Font><FaceName>Arial</FaceName><Height>3000</Height></Font>"
                   "</TextContent></Content>\n";
        xml += "    </Contents></MarkingCarrier>\n";
    }
    xml += "  </MarkingCarriers>\n</ContentCollection>\n";
    return xml;
}

// A main interface whose marking defaults are Courier New 20 in green for the plotter.
struct CourierMain : TDDataMainInterface {
    // Differs from the marking defaults on purpose: a collection that asked for the strip defaults
    // would get Arial and fail the check for Courier New.
    void GetStripTextDefaults(TDFontSelection& selection) override {
        selection.LogFont.lfHeight = -8;
        std::strcpy(selection.LogFont.lfFaceName, "Arial");
    }
    void GetMarkingTextDefaults(TDFontSelection& selection) override {
        LOGFONTA courier{};
        courier.lfHeight = -20;
        std::strcpy(courier.lfFaceName, "Courier New");
        selection = TDFontSelection::CreateFromLogFont(courier, 0x00FF00, 1);
    }
};

// Every test gets folders of its own, so a preference stored by one test isn't found by the next.
// The test without a template folder depends on this.
class ContentCollections : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFolders(user.path(), machine.path()); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = files.path() + "/" + name;
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anyone reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Each call overwrites the same c.xml. Without a code pointer the reader's code goes into a
    // local that is dropped, and a failure then shows only as a null result.
    std::unique_ptr<TDContentCollection> Load(const std::string& text, int* code = nullptr,
                                              TDDataMainInterface* main = nullptr) {
        int ignored = 0;
        return LoadContentCollection(Write("c.xml", text).c_str(), code ? code : &ignored, main);
    }

    TempFolder user;
    TempFolder machine;
    TempFolder files;
};

TEST_F(ContentCollections, ReadsTargetJobDataAndCarriersAndWritesNothing) {
    CourierMain main;
    // Starts at -1 so that a load which never wrote its code would be noticed.
    int code = -1;
    auto collection = Load(CollectionXml("abc.lqcx", {{"A1", "A2"}, {"B1"}}), &code, &main);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(code, kDocumentOk);
    EXPECT_FALSE(collection->IsKind(kDocumentMarking));
    EXPECT_STREQ(collection->GetUsingDocument(), "abc.lqcx");
    EXPECT_TRUE(HasCollectionTarget(collection.get()));
    ASSERT_NE(collection->GetMetaInformation(), nullptr);
    EXPECT_STREQ(collection->GetMetaInformation()->Name, "Job 7");
    EXPECT_STREQ(collection->GetMetaInformation()->CustomerName, "ACME");
    ASSERT_NE(collection->GetCarriers(), nullptr);
    ASSERT_EQ(collection->GetCarriers()->GetCount(), 2);
    const TDMarkingCarrier* first = collection->GetCarriers()->GetItem(0);
    EXPECT_STREQ(first->GetColor(), "red");
    ASSERT_EQ(first->GetContentCount(), 2);
    EXPECT_EQ(Narrow(first->GetContent(1)->GetText()), "A2");
    // The owner is the collection and not the carrier, since the collection holds the tables in
    // which the texts' fonts are registered.
    EXPECT_EQ(first->GetContent(0)->GetOwner(), collection.get());
    // The inline font registered in the collection's own tables, one reference a position.
    TDTextRef* ref = collection->GetTextRef();
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->GetFontCount(), 1);
    EXPECT_STREQ(ref->GetFont(0)->FaceName, "Arial");
    // A text counts one reference for each character and one for its end. The three texts have two
    // characters each, so each adds 3 and the sum is 9.
    EXPECT_EQ(ref->GetFont(0)->ReferenceCount, 3 + 3 + 3);
    // The default text attributes are the marking defaults of the main interface the load was
    // given.
    EXPECT_STREQ(collection->GetDefaultTextAttributes()->GetFont()->FaceName, "Courier New");

    // Neither form stores a collection: the binary one has no bytes, and the XML writer prints the
    // same as one that was never used. Comparing with an untouched writer spares the test from
    // fixing what an empty printout looks like.
    EXPECT_TRUE(BinaryOf(*collection).empty());
    TDXmlWriter untouched;
    TDXmlWriter writer;
    collection->WriteXml(writer);
    EXPECT_EQ(writer.Print(), untouched.Print());
}

TEST_F(ContentCollections, MissingPartsGiveEmptyOnesAndTheBinaryFormNothing) {
    auto collection = Load("<ContentCollection/>");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetUsingDocument(), nullptr);
    // A collection without a target is a valid one: the path is null and the kind has tag 0, while
    // the load itself succeeds.
    EXPECT_FALSE(HasCollectionTarget(collection.get()));
    EXPECT_EQ(GetCollectionTargetPath(collection.get()), nullptr);
    EXPECT_EQ(DetectCollectionTargetKind(collection.get()).tag, 0u);
    ASSERT_NE(collection->GetMetaInformation(), nullptr);
    EXPECT_STREQ(collection->GetMetaInformation()->Name, "");
    ASSERT_NE(collection->GetCarriers(), nullptr);
    EXPECT_EQ(collection->GetCarriers()->GetCount(), 0);

    // Creating the object from an empty binary record doesn't fail the reader, but it leaves meta
    // information, carriers and text tables null, where the XML form gives empty ones. Code that
    // may meet such an object has to test these pointers.
    BinaryReaderOver over({});
    std::unique_ptr<TDAbstractReadable> object(TDPtlObjectFactory::GetInstance()->CreateFromBinary(
        TDContentCollection::kClassTag, over.reader));
    // Only a view of the object; the unique pointer above keeps the ownership.
    auto* empty = dynamic_cast<TDContentCollection*>(object.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(over.reader.Failed());
    EXPECT_EQ(empty->GetUsingDocument(), nullptr);
    EXPECT_EQ(empty->GetMetaInformation(), nullptr);
    EXPECT_EQ(empty->GetCarriers(), nullptr);
    EXPECT_EQ(empty->GetTextRef(), nullptr);
    EXPECT_EQ(GetContentCollectionTag(TDPtlObjectFactory::GetInstance()), MakeClassTag("cntc"));
    EXPECT_EQ(TDPtlObjectFactory::GetInstance()->GetKindOfElement("ContentCollection"),
              MakeClassTag("cntc"));
}

TEST_F(ContentCollections, UnreadableFilesGiveTheReadersCode) {
    int code = -1;
    // The two failures are told apart: a file that isn't there gives the system error, while one
    // that ends inside its elements counts as damaged.
    EXPECT_EQ(LoadContentCollection((files.path() + "/missing.xml").c_str(), &code), nullptr);
    EXPECT_EQ(code, kDocumentSystemError);
    EXPECT_EQ(Load("<ContentCollection><MarkingCarriers>", &code), nullptr);
    EXPECT_EQ(code, kDocumentDamaged);
    // A file read as another class is no collection.
    const std::string path = Write("m.xml", "<Marking/>");
    EXPECT_EQ(ReadContentCollectionFile(path.c_str(), MakeClassTag("mark"), nullptr, &code),
              nullptr);
    // What matters is that a null result never comes with the code for success, so no particular
    // failure code is demanded.
    EXPECT_NE(code, kDocumentOk);
}

TEST_F(ContentCollections, TargetsResolveInsideTheTemplateFolderOnly) {
    TempFolder templates;
    TempFolder outside;
    // The resolver takes its base folder from this preference, so it must be stored before the
    // first target is resolved.
    WritePrefSysTemplateDir(templates.path());
    const std::string t = templates.path();
    std::filesystem::create_directory(t + "/sub");
    std::ofstream(outside.path() + "/secret.lqcx") << "x";
    std::ofstream(t + "/sub/inner.lqcx") << "x";
    // Two links lead out of the template folder, one by way of a folder and one straight to a
    // file, and the third stays inside. The first two must be refused and the third accepted, so
    // what counts is where a link ends, not that it is one.
    ASSERT_EQ(symlink(outside.path().c_str(), (t + "/away").c_str()), 0);
    ASSERT_EQ(symlink((outside.path() + "/secret.lqcx").c_str(), (t + "/link.lqcx").c_str()), 0);
    ASSERT_EQ(symlink((t + "/sub/inner.lqcx").c_str(), (t + "/near.lqcx").c_str()), 0);

    struct Case {
        const char* name;
        const char* path; // below the folder; null: refused
    };
    // Backslashes count as separators, so "..\abc.lqcx" is refused just like its form with a
    // slash. "..abc.lqcx" is an ordinary name that happens to begin with dots, whereas
    // "sub/../../abc.lqcx" goes down one level and up two. The file needn't exist: "abc.lqcx" is
    // found before anything is saved under that name, and "away/new.lqcx" is refused because its
    // folder leads outside.
    const Case cases[] = {
        {"abc.lqcx", "/abc.lqcx"},
        {"sub\\inner.lqcx", "/sub/inner.lqcx"},
        {"sub/./new.lqcx", "/sub/./new.lqcx"},
        {"near.lqcx", "/near.lqcx"},
        {"..abc.lqcx", "/..abc.lqcx"},
        {"../abc.lqcx", nullptr},
        {"sub/../../abc.lqcx", nullptr},
        {"..\\abc.lqcx", nullptr},
        {"/etc/passwd", nullptr},
        {"C:\\data\\abc.lqcx", nullptr},
        {"away/secret.lqcx", nullptr},
        {"away/new.lqcx", nullptr},
        {"link.lqcx", nullptr},
    };
    for (const Case& c : cases) {
        auto collection = Load(CollectionXml(c.name, {}));
        ASSERT_NE(collection, nullptr) << c.name;
        std::string path;
        const CollectionTargetResult result = ResolveCollectionTarget(collection.get(), &path);
        char* heapPath = GetCollectionTargetPath(collection.get());
        if (c.path) {
            EXPECT_EQ(result, kCollectionTargetFound) << c.name;
            // The path is the folder and the name joined, with only the separators changed: "./"
            // stays in it, and near.lqcx isn't replaced by the file it links to.
            EXPECT_EQ(path, t + c.path) << c.name;
            EXPECT_STREQ(heapPath, (t + c.path).c_str()) << c.name;
        } else {
            EXPECT_EQ(result, kCollectionTargetRefused) << c.name;
            EXPECT_EQ(heapPath, nullptr) << c.name;
            // Tag 0 is also the answer when there is no target at all, so only the result of
            // ResolveCollectionTarget shows that a name was refused.
            EXPECT_EQ(DetectCollectionTargetKind(collection.get()).tag, 0u) << c.name;
        }
        // The path is a heap string that the caller has to free; for a refused name the pointer is
        // null here.
        StrFreeA(&heapPath);
    }

    // The kind of a target comes from its content.
    auto marking = MarkingOf({{2}}, 1);
    // From here on abc.lqcx exists. The kind is read from the marking saved in it, while the
    // extension stays the same as that of the other targets.
    ASSERT_TRUE(SaveDocumentXml((t + "/abc.lqcx").c_str(), marking.get()));
    auto collection = Load(CollectionXml("abc.lqcx", {}));
    const DocumentKind kind = DetectCollectionTargetKind(collection.get());
    EXPECT_EQ(kind.tag, MakeClassTag("mark"));
    EXPECT_EQ(kind.format, kDocumentFormXml);
}

// Without the preference the targets resolve in the system library below the program's folder,
// never against the root of the file system.
TEST_F(ContentCollections, TargetsWithoutTemplateFolderStayInTheProgramsLibrary) {
    // The precondition of the whole test: with a folder stored, the names would resolve there and
    // not in the library.
    ASSERT_EQ(ReadPrefSysTemplateDir(), "");
    const std::string library = platform::ProgramFolder() + "/SysLib";
    // "etc/passwd" is the telling case. If the empty preference were simply joined with the name,
    // the result would be "/etc/passwd" at the root; it has to end up below the library instead.
    const struct {
        const char* name;
        const char* path; // below the library; null: refused
    } cases[] = {
        {"abc.lqcx", "/abc.lqcx"},
        {"etc/passwd", "/etc/passwd"},
        {"sub\\inner.lqcx", "/sub/inner.lqcx"},
        {"/etc/passwd", nullptr},
        {"../abc.lqcx", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto collection = Load(CollectionXml(c.name, {}));
        ASSERT_NE(collection, nullptr);
        std::string path;
        const CollectionTargetResult result = ResolveCollectionTarget(collection.get(), &path);
        char* heapPath = GetCollectionTargetPath(collection.get());
        if (c.path) {
            EXPECT_EQ(result, kCollectionTargetFound);
            EXPECT_EQ(path, library + c.path);
            EXPECT_STREQ(heapPath, (library + c.path).c_str());
        } else {
            EXPECT_EQ(result, kCollectionTargetRefused);
            EXPECT_EQ(heapPath, nullptr);
        }
        StrFreeA(&heapPath);
    }
}

TEST_F(ContentCollections, CarriersFillTheMarkingsCarriersInWalkOrder) {
    // Two pages of one space with a stencil of two elements and one of one element: four
    // carriers in the order page 0 (stencils 0, 1), page 1 (stencils 0, 1).
    auto marking = MarkingOf({{2, 1}}, 2);
    // Five carriers meet four places for carriers. The third is empty but still uses up its turn,
    // so "d0" lands in the fourth, and "e0" is left over without making the call fail.
    auto collection =
        Load(CollectionXml(nullptr, {{"a0", "a1", "a2"}, {"b0"}, {}, {"d0", "d1"}, {"e0"}}));
    ASSERT_NE(collection, nullptr);
    EXPECT_TRUE(ApplyContentCollection(collection.get(), marking.get()));
    EXPECT_EQ(TextAt(*marking, 0, 0, 0, 0), "a0");
    EXPECT_EQ(TextAt(*marking, 0, 0, 0, 1), "a1"); // a2 finds no place
    EXPECT_EQ(TextAt(*marking, 0, 0, 1, 0), "b0");
    // The empty carrier leaves its places as they were; each page takes its own carriers.
    EXPECT_EQ(TextAt(*marking, 1, 0, 0, 0), "");
    EXPECT_EQ(TextAt(*marking, 1, 0, 0, 1), "");
    EXPECT_EQ(TextAt(*marking, 1, 0, 1, 0), "d0");
    EXPECT_STREQ(marking->GetMetaInformation()->CustomerName, "ACME");
    // The copied texts use the marking's own tables.
    const TDContent* content = marking->GetContent(1, 0, 1, 0);
    // Font references are indices into the owner's tables, so a copied text has to be registered
    // anew in the marking; an index taken over from the collection could mean another font there.
    EXPECT_EQ(content->GetOwner(), marking.get());
    EXPECT_STREQ(content->GetTextAttributes()->GetFont()->FaceName, "Arial");
    EXPECT_EQ(content->GetTextAttributes()->GetFont()->Height, 3000);

    // A collection with fewer carriers fills only those.
    auto shorter = Load(CollectionXml(nullptr, {{"x"}}));
    EXPECT_TRUE(ApplyContentCollectionToMarking(shorter.get(), marking.get()));
    EXPECT_EQ(TextAt(*marking, 0, 0, 0, 0), "x");
    // "x" replaces "a0", but its neighbour "a1" stays: in a marking, places for which a carrier
    // has no text are not cleared.
    EXPECT_EQ(TextAt(*marking, 0, 0, 0, 1), "a1");

    // A clipped content is neither a marking nor a strip, so it can't be filled and the call
    // returns false, as it does for a null on either side.
    TDClippedContent other;
    EXPECT_FALSE(ApplyContentCollection(collection.get(), &other));
    EXPECT_FALSE(ApplyContentCollection(nullptr, marking.get()));
    EXPECT_FALSE(ApplyContentCollection(collection.get(), nullptr));
}

std::string CellText(const TDStrip& strip, int block, int row, int cell) {
    const TDStripCell* c = strip.GetCell(At(block, row, cell));
    return c && c->GetContent() ? Narrow(c->GetContent()->GetText()) : "<none>";
}

TEST_F(ContentCollections, CarriersFillStripBlocksAndGoOnInAppendedCopies) {
    TDLabelStrip strip;
    // The first block has one row with two cells, the second has two rows with one cell each.
    // Index -1 appends, so they become blocks 0 and 1.
    strip.InsertBlock(MakeBlock(strip, {{4000, {5000, 5000}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{4000, {6000}}, {4000, {6000}}}), -1);
    // Each copy of block 0 takes two texts, so five texts need three blocks: a0 and a1, then a2
    // and a3, then a4 alone. With block 1 that makes four blocks in the strip.
    auto collection =
        Load(CollectionXml(nullptr, {{"a0", "a1", "a2", "a3", "a4"}, {"b0"}, {"c0"}}));
    ASSERT_NE(collection, nullptr);
    EXPECT_TRUE(ApplyContentCollection(collection.get(), &strip));
    // The first carrier overflows its block twice: two copies of it at the strip's end.
    ASSERT_EQ(strip.GetBlockCount(), 4);
    EXPECT_EQ(CellText(strip, 0, 0, 0), "a0");
    EXPECT_EQ(CellText(strip, 0, 0, 1), "a1");
    // The copies stand at the end as blocks 2 and 3, not next to block 0. Block 1 so keeps its
    // index, and the second carrier still finds it.
    EXPECT_EQ(CellText(strip, 2, 0, 0), "a2");
    EXPECT_EQ(CellText(strip, 2, 0, 1), "a3");
    EXPECT_EQ(CellText(strip, 3, 0, 0), "a4");
    EXPECT_EQ(CellText(strip, 3, 0, 1), ""); // emptied in the copy
    // Emptying a cell in the copy removes its text only; the cell and its width stay.
    EXPECT_EQ(strip.GetBlock(3)->GetRow(0)->GetCell(1)->GetWidth(false), 5000);
    // The second carrier goes to the second block; the third finds no block of its own.
    EXPECT_EQ(CellText(strip, 1, 0, 0), "b0");
    EXPECT_EQ(CellText(strip, 1, 1, 0), "");
    EXPECT_STREQ(strip.GetMetaInformation()->Name, "Job 7");

    // Without a block there is nothing to fill or copy, and the call still reports success.
    TDContinuousStrip empty;
    EXPECT_TRUE(ApplyContentCollection(collection.get(), &empty));
    EXPECT_EQ(empty.GetBlockCount(), 0);
}

} // namespace
