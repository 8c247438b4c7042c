// The marking window's import: the records of the chosen file placed from the current place on
// as one undo step, their keys beginning new carriers when they are taken as project texts, and
// the failures that place nothing.

#include "marking_window_fixture.h"

#include "foundation/containers/memory.h"
#include "foundation/program/preferences.h"
#include "import_script.h"
#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_attributes.h"
#include "platform/settings/registry.h"

#include <cstring>
#include <fstream>
#include <memory>

namespace {

using namespace windows_test;

// The import script with the project-text choice the user makes, and the records' keys.
class KeyedImport : public ScriptedImport {
public:
    bool ChooseImport(QWidget* owner, ImportRequest& request) override {
        const bool chosen = ScriptedImport::ChooseImport(owner, request);
        request.projectText = projectText;
        return chosen;
    }
    int32_t ReadRecords(QWidget* owner, TDImportRequest& request,
                        ImportRecordList** list) override {
        const int32_t result = ScriptedImport::ReadRecords(owner, request, list);
        for (size_t i = 0; i < keys.size() && i < size_t((*list)->count); ++i)
            for (char** field : {&(*list)->records[i].key1, &(*list)->records[i].key2,
                                 &(*list)->records[i].key3}) {
                *field = static_cast<char*>(MemAlloc(keys[i].size() + 1));
                std::memcpy(*field, keys[i].c_str(), keys[i].size() + 1);
            }
        return result;
    }

    bool projectText = true;
    std::vector<std::string> keys; // one a record, all three key fields alike
};

class MarkingImportTest : public MarkingWindowTest {
protected:
    MarkingImportTest() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        window->SetImportDialogs(&imports);
        source = folder.path() + "/list.txt";
        std::ofstream(source) << "source bytes";
    }
    ~MarkingImportTest() override { platform::SetRegistryFolders("", ""); }

    // A carrier of two elements in each space, on one page.
    static std::unique_ptr<TDMarking> TwoSpaces() {
        const StencilPlan carrier{TDRect(0, 0, 50000, 20000),
                                  {TDRect(0, 0, 25000, 20000), TDRect(25000, 0, 25000, 20000)}};
        return PlannedMarking(200000, 100000,
                              {SpacePlan{TDRect(0, 0, 100000, 100000), {carrier}},
                               SpacePlan{TDRect(100000, 0, 100000, 100000), {carrier}}},
                              1);
    }
    void OpenTwoSpaces() {
        OpenMarking(*TwoSpaces());
        Editor()->SetCurrentContent(0, 0, 0);
    }
    // The font the elements of a test have: a serif face, 300 pixels high, in blue.
    static TDFontSelection ElementsFace() {
        TDFontSelection face;
        std::strcpy(face.LogFont.lfFaceName, "Liberation Serif");
        face.LogFont.lfHeight = -300;
        face.Color = 0x0000FF;
        return face;
    }
    std::u16string TextAt(int page, int space, int element) {
        const TDContent* content = Editor()->GetMarking()->GetContent(page, space, 0, element);
        return content && content->GetText() ? std::u16string(content->GetText()) : u"";
    }

    TempFolder settings;
    KeyedImport imports;
    std::string source;
};

TEST_F(MarkingImportTest, TheRecordsArePlacedFromTheCurrentPlaceAsOneUndoStep) {
    OpenTwoSpaces();
    Show(window);
    WritePrefImportFileName("/earlier/list.csv");
    imports.file = source;
    imports.texts = {"a", "Größe", "c"};
    window->Import();
    EXPECT_EQ(imports.shownNames, std::vector<std::string>{"/earlier/list.csv"});
    EXPECT_EQ(imports.shownProjectText, std::vector<bool>{true});
    EXPECT_EQ(imports.sources, std::vector<std::string>{"source bytes"});
    EXPECT_EQ(ReadPrefImportFileName(), source);
    EXPECT_EQ(TextAt(0, 0, 0), u"a");
    EXPECT_EQ(TextAt(0, 0, 1), u"Gr\u00F6\u00DFe");
    EXPECT_EQ(TextAt(0, 1, 0), u"c");
    EXPECT_TRUE(Editor()->IsModified());
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_EQ(TextAt(0, 0, 0), u"");
    EXPECT_EQ(TextAt(0, 0, 1), u"");
    EXPECT_EQ(TextAt(0, 1, 0), u"");
}

// Taken as project texts, a change of key begins the next carrier; otherwise the records run on.
TEST_F(MarkingImportTest, AChangeOfKeyBeginsANewCarrierOnlyForProjectTexts) {
    struct Case {
        bool projectText;
        std::u16string second; // the second record's place: space 0 element 1, or space 1
        std::u16string inSecondSpace;
    };
    for (const Case& c : {Case{true, u"", u"y"}, Case{false, u"y", u""}}) {
        SCOPED_TRACE(c.projectText);
        delete window;
        window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
        window->SetImportDialogs(&imports);
        OpenTwoSpaces();
        imports.file = source;
        imports.projectText = c.projectText;
        imports.texts = {"x", "y"};
        imports.keys = {"K1", "K2"};
        window->Import();
        EXPECT_EQ(TextAt(0, 0, 0), u"x");
        EXPECT_EQ(TextAt(0, 0, 1), c.second);
        EXPECT_EQ(TextAt(0, 1, 0), c.inSecondSpace);
    }
}

// Imported texts, the key label of a border element too, keep the font of their element.
TEST_F(MarkingImportTest, ImportedTextsKeepTheElementsFont) {
    const TDFontSelection face = ElementsFace();
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(face));
    auto marking = PlannedMarking(
        200000, 100000,
        {SpacePlan{TDRect(0, 0, 100000, 100000),
                   {StencilPlan{TDRect(0, 0, 60000, 20000),
                                {TDRect(0, 0, 20000, 20000), TDRect(20000, 0, 20000, 20000),
                                 TDRect(40000, 0, 20000, 20000)}}}}},
        1);
    marking->GetTemplate()->GetElement(0, 0, 0)->SetType(kElementTypeBorder);
    for (int e = 0; e < 3; ++e)
        marking->GetContent(0, 0, 0, e)->SetEmpty(attributes.get());
    OpenMarking(*marking);
    Editor()->SetCurrentContent(0, 0, 0);
    imports.file = source;
    imports.texts = {"x", "y"};
    imports.keys = {"K", "K"};
    window->Import();
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        const TDContent* content = Editor()->GetMarking()->GetContent(0, 0, 0, e);
        ASSERT_NE(content->GetTextAttributes(), nullptr);
        const TDFontSelection kept = content->GetTextAttributes()->ToFontSelection();
        EXPECT_STREQ(kept.LogFont.lfFaceName, "Liberation Serif");
        EXPECT_EQ(kept.LogFont.lfHeight, attributes->ToFontSelection().LogFont.lfHeight);
        EXPECT_EQ(kept.Color, face.Color);
    }
    EXPECT_EQ(TextAt(0, 0, 0), u"K K K");
    EXPECT_EQ(TextAt(0, 0, 1), u"x");
    EXPECT_EQ(TextAt(0, 0, 2), u"y");
}

// The records placed on a page the import adds keep the font of their elements too, as those
// on the pages that were there; the places left empty there have it as well.
TEST_F(MarkingImportTest, RecordsOnAnAddedPageKeepTheElementsFont) {
    const TDFontSelection face = ElementsFace();
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(face));
    auto marking = TwoSpaces();
    for (int space = 0; space < 2; ++space)
        for (int e = 0; e < 2; ++e)
            marking->GetContent(0, space, 0, e)->SetEmpty(attributes.get());
    OpenMarking(*marking);
    Show(window);
    Editor()->SetCurrentContent(0, 0, 0);
    imports.file = source;
    imports.texts = {"1", "2", "3", "4", "5"};
    window->Import();
    ASSERT_EQ(Editor()->GetPageCount(), 2);
    EXPECT_EQ(TextAt(1, 0, 0), u"5");
    for (int space = 0; space < 2; ++space)
        for (int e = 0; e < 2; ++e) {
            SCOPED_TRACE(testing::Message() << space << " " << e);
            const TDContent* content = Editor()->GetMarking()->GetContent(1, space, 0, e);
            ASSERT_NE(content->GetTextAttributes(), nullptr);
            const TDFontSelection kept = content->GetTextAttributes()->ToFontSelection();
            EXPECT_STREQ(kept.LogFont.lfFaceName, "Liberation Serif");
            EXPECT_EQ(kept.Color, face.Color);
        }
}

// A marking just opened has no current place: the records start at its first place, as
// numbering does.
TEST_F(MarkingImportTest, RecordsIntoAMarkingJustOpenedStartAtItsFirstPlace) {
    OpenMarking(*TwoSpaces());
    Show(window);
    ASSERT_EQ(TDPtlMarkingEditor::GetCurrentElement(Editor()), -1);
    imports.file = source;
    imports.texts = {"a", "b", "c"};
    window->Import();
    EXPECT_EQ(TextAt(0, 0, 0), u"a");
    EXPECT_EQ(TextAt(0, 0, 1), u"b");
    EXPECT_EQ(TextAt(0, 1, 0), u"c");
    EXPECT_TRUE(Editor()->IsModified());
}

TEST_F(MarkingImportTest, NothingIsPlacedWithoutRecordsOfAFinishedFilter) {
    OpenTwoSpaces();
    Show(window);
    struct Case {
        const char* name;
        std::optional<std::string> file;
        int32_t result;
        size_t messages;
    };
    const std::string missing = folder.path() + "/missing.txt";
    for (const Case& c : {Case{"cancelled", std::nullopt, kImportDone, 0},
                          Case{"unreadable", missing, kImportDone, 1},
                          Case{"stopped", source, kImportStopped, 0}}) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        imports.file = c.file;
        imports.result = c.result;
        imports.texts = {"x", "y"};
        window->Import();
        EXPECT_EQ(TextAt(0, 0, 0), u"");
        EXPECT_FALSE(Editor()->IsModified());
        ASSERT_EQ(messages.shown.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages.shown[0].text,
                      GetUiTextChecked("IDS_IMPORT_CantOpenFile", QString::fromStdString(missing)));
        }
    }
}

} // namespace
