/*
 * Writes markings to files, opens them again and creates new ones from templates and frames, then
 * checks the bytes, the codes returned and the state of the editor. Files supplies the paths and a
 * binary sample; OpenedSample goes one step further and loads that sample into an editor. Two
 * rules run through the tests: a load that is refused leaves the editor's document alone, and a
 * document that is new or built from a file starts with nothing to undo. The form is handed to the
 * editor by address and is therefore declared before it throughout.
 */
#include "editor_fakes.h"

#include "../marking/sample_marking.h"
#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/language_table.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/text/text_attributes.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <utility>

using namespace editors_test;

namespace {

// The same class tag in its two file forms. The caller states the form when loading, since names
// such as "first" have no extension to tell it by.
const DocumentKind kMarkingBinary{TDMarking::kClassTag, kDocumentFormBinary};
const DocumentKind kMarkingXml{TDMarking::kClassTag, kDocumentFormXml};

// Binary mode keeps line ends as they are, which the comparison of bytes needs. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces a file that is there. The stream is a temporary, so it is flushed and closed before the
// function returns and the file can be read at once.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Two spaces of stencils with 3 and 2 elements and 1 element; two pages; texts on both pages.
std::unique_ptr<TDMarking> SampleMarking() {
    auto marking = test_support::MarkingOf({{3, 2}, {1}}, 2);
    // Element 0 of the first stencil is the one text that differs between the pages, so it shows
    // which page was read. The text with a line break shows whether breaks survive a file.
    for (int page = 0; page < 2; ++page) {
        marking->GetContent(page, 0, 0, 0)->SetText(page ? u"second" : u"first");
        marking->GetContent(page, 0, 1, 1)->SetText(u"right\nbelow");
        marking->GetContent(page, 1, 0, 0)->SetText(u"other space");
    }
    // Set on page 0 alone, so the two pages also differ in something other than text.
    marking->GetContent(0, 0, 0, 2)->SetOrientation(1);
    return marking;
}

struct Files {
    TempFolder folder;
    // Joins the names and creates nothing, so a path into a folder that does not exist can be made
    // as well; the failing save uses one.
    std::string Path(const char* name) const { return folder.path() + "/" + name; }
    // The sample written as a binary marking file.
    std::string Sample() const {
        const std::string path = Path("sample.mrk");
        const auto marking = SampleMarking();
        // ASSERT_TRUE cannot be used in a function that returns a value. A failed write is
        // reported here, and the path is returned all the same.
        EXPECT_TRUE(SaveDocumentBinary(path.c_str(), marking.get()));
        return path;
    }
};

// The sample opened in an editor.
struct OpenedSample : Files {
    // The order of construction matters: the base Files comes first, so the folder exists when
    // Sample writes to it, then the form, whose address the editor takes. They are destroyed in
    // reverse, the editor first.
    FakeForm form;
    TDPtlMarkingEditor editor{&form};
    // As in Sample, a constructor allows no ASSERT: a failed load fails the test, but its body
    // still runs.
    OpenedSample() {
        int code = -1;
        EXPECT_TRUE(editor.LoadMarkingFile(Sample().c_str(), kMarkingBinary, &code));
    }
};

// All four pairs of file form and carrier mode go through load, save, read back and save again.
// Equal bytes in the two files mean that reading lost nothing the writer puts down. Both saves
// must be given the same name, because it is stored in the document.
TEST(MarkingFiles, SaveLoadSaveIsByteIdenticalInBothForms) {
    Files files;
    const std::string sample = files.Sample();
    for (const bool binary : {true, false})
        for (const bool markedCarrier : {false, true}) {
            // A new editor for each pair, so that neither the carrier mode nor the stored name
            // carries over from the pair before.
            FakeForm form;
            TDPtlMarkingEditor editor(&form);
            int code = -1;
            ASSERT_TRUE(editor.LoadMarkingFile(sample.c_str(), kMarkingBinary, &code));
            EXPECT_EQ(code, kDocumentOk);
            // This changes what the save methods write: with the mode on, the file holds a marked
            // stencil instead of a marking, and has to be read under that class tag.
            editor.SetMarkedCarrierMode(markedCarrier);
            const std::string first = files.Path("first"), second = files.Path("second");
            ASSERT_TRUE(binary ? editor.SaveBinary(first.c_str(), "Name")
                               : editor.SaveXml(first.c_str(), "Name"));

            // The file written reads back as what was written, and writes the same bytes again.
            if (markedCarrier) {
                int read = -1;
                std::unique_ptr<TDAbstractReadable> object(
                    binary ? ReadBinaryDocumentFile(TDMarkingMarkedStencil::kClassTag,
                                                    first.c_str(), nullptr, &read)
                           : ReadXmlDocumentFile(TDMarkingMarkedStencil::kClassTag, first.c_str(),
                                                 nullptr, &read));
                // Null both when the read failed and when the file held an object of another
                // class, so the one check below covers both.
                auto* stencil = dynamic_cast<TDMarkingMarkedStencil*>(object.get());
                ASSERT_NE(stencil, nullptr) << binary;
                ASSERT_TRUE(binary ? SaveDocumentBinary(second.c_str(), stencil)
                                   : SaveDocumentXml(second.c_str(), stencil));
            } else {
                FakeForm otherForm;
                TDPtlMarkingEditor other(&otherForm);
                ASSERT_TRUE(other.LoadMarkingFile(first.c_str(),
                                                  binary ? kMarkingBinary : kMarkingXml, &code));
                // Taken from the second page and second stencil, far from the start of the data,
                // and with a line break in it.
                EXPECT_EQ(test_support::TextAt(*other.GetMarking(), 1, 0, 1, 1), "right\nbelow");
                ASSERT_TRUE(binary ? other.SaveBinary(second.c_str(), "Name")
                                   : other.SaveXml(second.c_str(), "Name"));
            }
            EXPECT_EQ(ReadAll(first), ReadAll(second)) << binary << markedCarrier;
            // A successful save leaves the document unmodified, in carrier mode too.
            EXPECT_FALSE(editor.IsModified());
        }
}

// Saving resets the selection: the marks go, and the first content becomes the marked and current
// one.
TEST(MarkingFiles, SavingLeavesOnlyTheFirstContentMarkedAndCurrent) {
    OpenedSample files;
    TDPtlMarkingEditor& editor = files.editor;
    // Fetched before the save and used after it, so the test also relies on saving not replacing
    // the marking.
    const TDMarking* marking = editor.GetMarking();
    // Three marks in different stencils and spaces, none of them on the first element. All have to
    // be gone for the count of 1 below to hold.
    editor.Edit([](TDMarking& m) {
        m.GetElement(0, 0, 1)->SetMarked(true);
        m.GetElement(0, 1, 0)->SetMarked(true);
        m.GetElement(1, 0, 0)->SetMarked(true);
    });
    ASSERT_TRUE(editor.SaveBinary(files.Path("saved").c_str(), "Saved"));
    EXPECT_EQ(marking->CountMarkedElements(), 1);
    EXPECT_TRUE(marking->GetElement(0, 0, 0)->IsMarked());
    EXPECT_EQ(editor.GetCurrent().SpaceIndex, 0);
    EXPECT_EQ(editor.GetCurrent().StencilIndex, 0);
    EXPECT_EQ(editor.GetCurrent().ElementIndex, 0);
    // The name given to the save is written into the open document too, not just into the file.
    EXPECT_STREQ(marking->GetMetaInformation()->Name, "Saved");
}

TEST(MarkingFiles, AFailedSaveKeepsTheModifiedFlag) {
    OpenedSample files;
    TDPtlMarkingEditor& editor = files.editor;
    // Sets the modified flag by hand, since no edit is made here. Without it the last check would
    // have nothing to keep.
    editor.GetEditJournal().Unsaved();
    EXPECT_FALSE(editor.SaveBinary(files.Path("missing/folder/file").c_str(), "x"));
    // A null path counts as a failed save, like a folder that does not exist.
    EXPECT_FALSE(editor.SaveXml(nullptr, "x"));
    EXPECT_TRUE(editor.IsModified());
}

// A file of another kind, or a damaged one, is refused with its code; the editor keeps the
// document it has.
TEST(MarkingFiles, AFileOfTheWrongKindLeavesTheDocumentInPlace) {
    // Prepares four unusable files, then tries each on an editor that already holds the sample. A
    // file with another root element gives kDocumentNoMagic, while one that starts correctly and
    // breaks off gives kDocumentDamaged.
    Files files;
    const std::string frameXml = files.Path("frame.xml"), damaged = files.Path("damaged.xml");
    const std::string foreign = files.Path("foreign.xml"), cut = files.Path("cut.mrk");
    {
        const std::unique_ptr<TDMarkingFrame> frame(test_support::FrameOfSpaces(2));
        ASSERT_TRUE(SaveDocumentXml(frameXml.c_str(), frame.get()));
    }
    const std::string sample = files.Sample();
    {
        // The XML to be damaged has to be a good marking first, so the binary sample is loaded and
        // saved in the other form.
        FakeForm form;
        TDPtlMarkingEditor editor(&form);
        int code = 0;
        ASSERT_TRUE(editor.LoadMarkingFile(sample.c_str(), kMarkingBinary, &code));
        ASSERT_TRUE(editor.SaveXml(files.Path("good.xml").c_str(), "good"));
    }
    const std::string good = ReadAll(files.Path("good.xml"));
    // The first half still has the root element of a marking, so the file is recognised and fails
    // later, where the text ends.
    WriteAll(damaged, good.substr(0, good.size() / 2));
    // Well-formed XML, so it is the root element and not the syntax that gets it refused.
    WriteAll(foreign, "<?xml version=\"1.0\"?>\n<Inventory><Item/></Inventory>\n");
    // substr takes what there is if the string is shorter, so the sample has to be longer than
    // 1500 bytes for this to cut anything off.
    WriteAll(cut, ReadAll(sample).substr(0, 1500));

    struct Case {
        std::string path;
        DocumentKind kind;
        int code;
    };
    for (const Case& c : {Case{frameXml, kMarkingXml, kDocumentNoMagic},
                          Case{foreign, kMarkingXml, kDocumentNoMagic},
                          Case{damaged, kMarkingXml, kDocumentDamaged},
                          Case{cut, kMarkingBinary, kDocumentDamaged}}) {
        FakeForm form;
        TDPtlMarkingEditor editor(&form);
        int code = 0;
        ASSERT_TRUE(editor.LoadMarkingFile(sample.c_str(), kMarkingBinary, &code));
        const TDMarking* before = editor.GetMarking();
        // Set back after the successful load, so that the code checked below comes from the
        // refused one.
        code = 0;
        EXPECT_FALSE(editor.LoadMarkingFile(c.path.c_str(), c.kind, &code)) << c.path;
        EXPECT_EQ(code, c.code) << c.path;
        // The same object, not an equal copy: pointers to the marking stay good across a refused
        // load.
        EXPECT_EQ(editor.GetMarking(), before) << c.path;
        EXPECT_EQ(editor.GetMarking()->GetPageCount(), 2) << c.path;
        EXPECT_EQ(test_support::TextAt(*editor.GetMarking(), 0, 0, 0, 0), "first");
    }
}

// The tag in the kind decides, not the file: the same good sample is refused under "fram" and
// opened under "insc".
TEST(MarkingFiles, OnlyMarkingTagsOpenAsMarkings) {
    Files files;
    const std::string sample = files.Sample();
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    int code = 0;
    // Another kind is refused with the readers' code for it, so that the caller can say why.
    EXPECT_FALSE(editor.LoadMarkingFile(
        sample.c_str(), DocumentKind{MakeClassTag("fram"), kDocumentFormBinary}, &code));
    EXPECT_EQ(code, kDocumentNoMagic);
    // The editor had no marking before, and the refusal has not left an empty one behind.
    EXPECT_EQ(editor.GetMarking(), nullptr);
    EXPECT_TRUE(editor.LoadMarkingFile(
        sample.c_str(), DocumentKind{MakeClassTag("insc"), kDocumentFormBinary}, &code));
    EXPECT_EQ(code, kDocumentOk);
    // Creating from a template refuses the tag of a frame in the same way; frames have
    // NewFromFrameFile.
    EXPECT_FALSE(editor.NewFromTemplateFile(
        sample.c_str(), DocumentKind{MakeClassTag("fram"), kDocumentFormBinary}, &code));
    EXPECT_EQ(code, kDocumentNoMagic);
}

TEST(MarkingFiles, AReadOnlyFileGivesAReadOnlyEditor) {
    Files files;
    const std::string sample = files.Sample();
    // Takes the right to write from everyone. Reading is still allowed, so the load succeeds and
    // the editor becomes read-only from the file's permissions alone.
    ASSERT_EQ(chmod(sample.c_str(), 0444), 0);
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    int code = 0;
    ASSERT_TRUE(editor.LoadMarkingFile(sample.c_str(), kMarkingBinary, &code));
    EXPECT_TRUE(editor.IsReadOnly());
    // The main window is told as well, so the flag does not stay inside the editor.
    EXPECT_EQ(form.main.readOnly, 1);
    EXPECT_EQ(editor.GetEditMode(), TDPtlMarkingEditor::kModeSelect);
}

TEST(MarkingFiles, ANewMarkingFromATemplateHasNoUndoStep) {
    Files files;
    const std::string path = files.Path("template.mtp");
    {
        const auto marking = SampleMarking();
        // Writes the template alone, without the pages and their texts, which is why the new
        // marking starts with one page although the sample has two.
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), marking->GetTemplate()));
    }
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    int code = 0;
    ASSERT_TRUE(editor.NewFromTemplateFile(
        path.c_str(), DocumentKind{MakeClassTag("mtmp"), kDocumentFormBinary}, &code));
    EXPECT_EQ(editor.GetMarking()->GetPageCount(), 1);
    EXPECT_FALSE(editor.GetUndoBuffer().CanUndo());
    // Checked besides CanUndo, because a snapshot might be held without being offered for undoing.
    EXPECT_EQ(editor.GetUndoBuffer().GetSnapshotCount(), 0);
    EXPECT_FALSE(editor.IsModified());
    // A new marking opens with its first element selected, so a command has a target at once.
    EXPECT_EQ(editor.GetSelectedCount(), 1);
    EXPECT_TRUE(editor.GetMarking()->GetElement(0, 0, 0)->IsMarked());

    // A marking used as template keeps its pages.
    const std::string sample = files.Sample();
    // The same editor is used again, so this also shows that replacing the document leaves no step
    // back to the earlier one.
    ASSERT_TRUE(editor.NewFromTemplateFile(sample.c_str(), kMarkingBinary, &code));
    EXPECT_EQ(editor.GetMarking()->GetPageCount(), 2);
    EXPECT_FALSE(editor.GetUndoBuffer().CanUndo());
}

TEST(MarkingFiles, NewDocumentsHaveOnePageAndNoUndoStep) {
    Files files;
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    ASSERT_TRUE(editor.NewInkjetMarking());
    EXPECT_TRUE(editor.IsAutoSpaceMarking());
    EXPECT_EQ(editor.GetMarking()->GetPageCount(), 1);
    EXPECT_FALSE(editor.GetUndoBuffer().CanUndo());
    EXPECT_FALSE(editor.IsModified());
    // The time is filled in when the marking is created; a year of 0 would mean it was left unset.
    EXPECT_NE(editor.GetMarking()->GetMetaInformation()->CreationTime.wYear, 0);

    TDPageFormat format;
    // Lengths are in thousandths of a millimetre, so this is a page of 210 by 297 mm, the A4 size.
    format.Width = 210000;
    format.Height = 297000;
    ASSERT_TRUE(editor.NewFreeMarking(format));
    EXPECT_EQ(editor.GetMarking()->GetPageCount(), 1);
    EXPECT_FALSE(editor.GetUndoBuffer().CanUndo());
}

TEST(MarkingFiles, NewPagesAreNamedInTheUserLanguage) {
    for (const auto& [language, name] :
         {std::pair{LANGUAGE_ENGLISH, "Page 1"}, {LANGUAGE_GERMAN, "Seite 1"}}) {
        // The table has to be loaded before the marking is created, because the page gets its name
        // at that moment.
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        FakeForm form;
        TDPtlMarkingEditor editor(&form);
        ASSERT_TRUE(editor.NewInkjetMarking());
        EXPECT_STREQ(editor.GetMarking()->GetPage(0)->GetName(), name);
        // The table is shared by the program, so it is released before the next language is
        // loaded.
        FreeLanguageTable();
    }
}

TEST(MarkingFiles, OnlyASpaceCoveringTheWholeFrameSetsTheFlag) {
    Files files;
    // With 0 the space covers the frame exactly. With 1 it starts at 1 and is 99999 wide, so it
    // still ends at the right edge but leaves one unit free on the left. That is enough to keep
    // the flag off: there is no tolerance.
    for (const int inset : {0, 1}) {
        const std::string path = files.Path("frame.frm");
        {
            TDMarkingFrame frame(100000, 50000);
            auto* space = TDMarkingSpace::New();
            space->SetRect(TDRect(inset, 0, 100000 - inset, 50000));
            frame.AddSpace(space);
            ASSERT_TRUE(SaveDocumentXml(path.c_str(), &frame));
        }
        FakeForm form;
        TDPtlMarkingEditor editor(&form);
        int code = 0;
        ASSERT_TRUE(editor.NewFromFrameFile(
            path.c_str(), DocumentKind{TDMarkingFrame::kClassTag, kDocumentFormXml}, &code));
        EXPECT_EQ(editor.HasWholeFrameSpace(), inset == 0);
        EXPECT_EQ(editor.GetMarking()->GetPageCount(), 1);
        EXPECT_FALSE(editor.GetUndoBuffer().CanUndo());
    }
}

// Each stencil of each page becomes a space of its own in the exported frame: three stencils on
// two pages give six spaces on one page.
TEST(MarkingFiles, TheInkjetExportStacksEveryCarrierOnOnePage) {
    Files files;
    const std::string path = files.Path("three.mrk"), exported = files.Path("inkjet.xml");
    {
        auto marking = test_support::MarkingOf({{1, 1}, {1}}, 2);
        // Gives every carrier a text that tells where it came from: page 1, space 1, stencil 0
        // gives 10 + 3 + 0 = "13". Space 0 has two stencils and space 1 has one, hence the bound 2
        // - space.
        for (int page = 0; page < 2; ++page)
            for (int space = 0; space < 2; ++space)
                for (int stencil = 0; stencil < 2 - space; ++stencil)
                    marking->GetContent(page, space, stencil, 0)
                        ->SetText(std::to_string(page * 10 + space * 3 + stencil).c_str());
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), marking.get()));
    }
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    int code = 0;
    ASSERT_TRUE(editor.LoadMarkingFile(path.c_str(), kMarkingBinary, &code));
    // One mark, so that the count of 0 after the export shows that it was cleared.
    editor.Edit([](TDMarking& m) { m.GetElement(0, 0, 0)->SetMarked(true); });
    ASSERT_TRUE(editor.SaveInkjetMarking(exported.c_str(), "Jet"));
    EXPECT_EQ(editor.GetMarking()->CountMarkedElements(), 0); // the selection is cleared

    std::unique_ptr<TDAbstractReadable> object(
        ReadXmlDocumentFile(TDMarking::kClassTag, exported.c_str(), nullptr, &code));
    auto* inkjet = dynamic_cast<TDMarking*>(object.get());
    ASSERT_NE(inkjet, nullptr);
    EXPECT_TRUE(inkjet->IsInkjet());
    EXPECT_STREQ(inkjet->GetMetaInformation()->Name, "Jet");
    ASSERT_EQ(inkjet->GetPageCount(), 1);
    const TDMarkingFrame* frame = inkjet->GetFrame();
    ASSERT_EQ(frame->GetSpaceCount(), 6);
    // Lower bounds, not the size of the stack: six stencils of 10000 need a height of 60000, yet
    // the frame must be at least 100000 high.
    EXPECT_GE(frame->GetWidth(), 150000);
    EXPECT_GE(frame->GetHeight(), 100000);
    // The order of the stack: pages first, then spaces, then stencils within a space.
    const char* texts[] = {"0", "1", "3", "10", "11", "13"};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(frame->GetSpace(s)->GetX(), 0);
        EXPECT_EQ(frame->GetSpace(s)->GetY(), s * 10000); // stencils are 10 mm high
        EXPECT_EQ(frame->GetSpace(s)->GetWidth(), 20000);
        EXPECT_EQ(test_support::TextAt(*inkjet, 0, s, 0, 0), texts[s]) << s;
    }
    // The document itself is left as it was.
    EXPECT_EQ(editor.GetMarking()->GetPageCount(), 2);
}

TEST(MarkingFiles, AnInkjetStackBeyondTheRangeOfALengthIsHeldToIt) {
    Files files;
    const std::string path = files.Path("tall.mrk"), exported = files.Path("inkjet.xml");
    {
        auto marking = test_support::MarkingOf({{1}, {1}}, 1);
        // Two heights of 2000000000 add up to 4000000000, beyond the 2147483647 a 32-bit length
        // can hold. A sum that wrapped round would come out negative.
        for (int space = 0; space < 2; ++space)
            marking->GetStencil(space, 0)->SetHeight(2000000000);
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), marking.get()));
    }
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    int code = 0;
    ASSERT_TRUE(editor.LoadMarkingFile(path.c_str(), kMarkingBinary, &code));
    ASSERT_TRUE(editor.SaveInkjetMarking(exported.c_str(), "Jet"));
    std::unique_ptr<TDAbstractReadable> object(
        ReadXmlDocumentFile(TDMarking::kClassTag, exported.c_str(), nullptr, &code));
    auto* inkjet = dynamic_cast<TDMarking*>(object.get());
    ASSERT_NE(inkjet, nullptr);
    const TDMarkingFrame* frame = inkjet->GetFrame();
    ASSERT_EQ(frame->GetSpaceCount(), 2);
    // The second carrier starts where the first ends, which is still within the range; the total
    // height alone is held to the maximum.
    EXPECT_EQ(frame->GetSpace(1)->GetY(), 2000000000);
    EXPECT_EQ(frame->GetHeight(), INT32_MAX);
}

TEST(MarkingFiles, AReplacedDocumentKeepsTheViewAndTakesTheProgramDefaults) {
    OpenedSample files;
    TDPtlMarkingEditor& editor = files.editor;
    // Zoom and current content are set away from their starting values, so that keeping them can
    // be told from resetting them.
    editor.SetZoom(2500, nullptr);
    editor.SetCurrentContent(0, 1, 1);
    auto owned = std::make_unique<TDMarking>(*editor.GetMarking());
    // The unique_ptr is empty once it has been moved, so the plain pointer is kept to recognise
    // the document afterwards. The editor owns it from then on.
    TDMarking* rebuilt = owned.get();
    // Index 2 is just past the two pages, so the new page goes to the end and the texts checked
    // below keep their places.
    rebuilt->InsertPage(2);
    editor.ReplaceDocument(std::move(owned));
    EXPECT_EQ(editor.GetMarking(), rebuilt);
    EXPECT_EQ(editor.GetMarking()->GetPageCount(), 3);
    EXPECT_EQ(editor.GetZoom(), 2500);
    EXPECT_EQ(editor.GetCurrent().StencilIndex, 1);
    EXPECT_EQ(editor.GetCurrent().ElementIndex, 1);
    const TDFontSelection defaults = editor.GetDefaultTextAttributes()->ToFontSelection();
    EXPECT_STREQ(defaults.LogFont.lfFaceName, "Liberation Serif");
    EXPECT_EQ(defaults.Color, RGB(0, 128, 0));
    // The texts draw from the new document's tables.
    editor.Paint();
    EXPECT_EQ(test_support::TextAt(*editor.GetMarking(), 0, 0, 1, 1), "right\nbelow");
}

TEST(MarkingFiles, MetaInformationIsOneUndoStep) {
    OpenedSample files;
    TDPtlMarkingEditor& editor = files.editor;
    EXPECT_FALSE(editor.HasDescription());
    // All fields start at zero, so the description is the one text in the record.
    TDMetaRecord record{};
    std::strcpy(record.Description, "described");
    editor.SetMetaInfo(record);
    EXPECT_TRUE(editor.HasDescription());
    EXPECT_TRUE(editor.IsModified());
    // The record is set as a whole and can be undone as a whole.
    EXPECT_EQ(editor.GetUndoBuffer().GetSnapshotCount(), 1);
}

} // namespace
