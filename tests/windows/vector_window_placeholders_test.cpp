// The vector-drawing window's commands on its text placeholders (framed texts), through
// scripted dialogs: filled from an import.

#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/texts/vec_frame_text.h"
#include "view/operations/tool_ids.h"
#include "view/screen_engine.h"
#include "view/ui/vector_view_widget.h"

#include "import_script.h"
#include "numbering_script.h"
#include "temp_folder.h"
#include "window_test_support.h"

#include <QString>

#include <fstream>
#include <tuple>

namespace windows_test {
namespace {

// The placeholder dialogs answered by scripts (Cancel when none), recording what they were shown.
class PlaceholderDialogs : public ScriptedDialogs {
public:
    // The offered data is recorded before the script is looked at, so a cancelled call still shows
    // a test what the window put into the dialog. A scripted grid then replaces the data as a
    // whole.
    bool EditElementGrid(QWidget*, const UnitContext*, ElementGridData& data) override {
        grids.push_back(data);
        if (!grid)
            return false;
        data = *grid;
        return true;
    }
    bool EditElementOrder(QWidget*, ElementOrderData& data) override {
        orders.push_back(data);
        if (!order)
            return false;
        data.Order = order->first;
        data.SortContent = order->second;
        return true;
    }
    // A decimal run from..to.
    bool EditNumbering(QWidget*, AutoNumRequest& request) override {
        // The request is copied before the run is written into its settings, so the record holds
        // what the window asked for and not the answer.
        numberings.push_back(request);
        if (!run)
            return false;
        SetDecimalRun(request.Settings, run->first, run->second);
        return true;
    }
    bool EditQuickInfo(QWidget*, TDDlgQuickInfoData& data) override {
        infos.push_back(data);
        if (!creator)
            return false;
        data.Creator = *creator;
        return true;
    }

    // An empty optional means Cancel. A value stays set after use, so it answers later calls as
    // well until the test changes it.
    std::optional<ElementGridData> grid;
    std::vector<ElementGridData> grids;
    std::optional<std::pair<uint8_t, uint8_t>> order; // order, keep the text sequence
    std::vector<ElementOrderData> orders;
    std::optional<std::pair<int, int>> run;
    std::vector<AutoNumRequest> numberings;
    std::optional<std::u16string> creator;
    std::vector<TDDlgQuickInfoData> infos;
};

// The fixture opens one window on a line followed by framed texts, and reads the result back in
// model order. WithApplication is a base class, so it is constructed before the members and the
// window and destroyed after them.
class VectorPlaceholders : public ::testing::Test, private WithApplication {
protected:
    VectorPlaceholders() {
        // The registry is pointed at a temporary folder before the window exists, so what a test
        // stores as preferences stays apart from other tests.
        platform::SetRegistryFolders(settings.path(), settings.path());
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        // The font manager is a singleton shared by the whole test program. Dropping it first
        // makes the built-in font load into a fresh one.
        TDFontManager::DeleteInstance();
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(LoadBuiltInVectorFont());
        window = new TfrmVecEdit(nullptr, &main, &dialogs);
        window->SetImportDialogs(&imports);
        source = folder.path() + "/list.txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an import reads it.
        std::ofstream(source) << "texts";
    }
    ~VectorPlaceholders() override {
        // The window has no parent, so it is deleted here. It goes first, while the font manager,
        // the language table and the scripted helpers it was given still exist.
        delete window;
        TDFontManager::DeleteInstance();
        FreeLanguageTable();
        platform::SetRegistryFolders("", "");
    }
    // A line first, then framed texts of 10 x 5 mm with their first corners at the points
    // given, in that order, each holding its number as text.
    void Open(const std::vector<TDMatPoint>& corners) {
        auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(200000, 200000));
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(1000, 1000), TDMatPoint(2000, 2000));
        document->GetModel()->AddObject(line);
        // Text i + 1 belongs to corners[i] and gets model index i + 1, as the line holds index 0.
        // With corners {0, 0} and {20000, 0}, object 2 is the text "2" at X = 20000.
        for (size_t i = 0; i < corners.size(); ++i) {
            auto* frame = new TDVecFrameText();
            TDMatQuad quad;
            quad.SetRect(corners[i], TDMatPoint(corners[i].X + 10000, corners[i].Y + 5000));
            frame->SetFrame(quad);
            TDVecTextAttributes attributes;
            // The attributes are read first, so that everything except the font and the scale
            // keeps the value the object came with.
            frame->GetAttributes(attributes);
            attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
            attributes.ScaleX = attributes.ScaleY = 100;
            frame->SetAttributes(attributes);
            frame->SetText(QString::number(i + 1).toStdU16String().c_str());
            frame->SetOrigin(corners[i].X, corners[i].Y);
            frame->Update();
            document->GetModel()->AddObject(frame);
        }
        window->SetDocument(std::unique_ptr<TDVecDocument>(document));
        window->GetEditor()->SetSelectedToolId(kToolSelectMoveNodeObject);
        window->GetEditor()->SetOperation(kToolSelectMoveNodeObject);
        // Marks the opened drawing as unmodified, so a later IsModified answers for the command
        // under test.
        window->GetEditor()->GetEditJournal().Saved();
    }
    const TDVecModel* Model() const { return window->GetDocument()->GetModel(); }
    // The first corners of the framed texts in model order, with their texts.
    std::vector<std::tuple<double, double, std::string>> Places() const {
        std::vector<std::tuple<double, double, std::string>> places;
        // The cast passes over the line, so entry i of the result is model object i + 1. The order
        // of the entries matters, since the sorting tests compare it.
        for (int i = 0; i < Model()->GetObjectCount(); ++i)
            if (auto* frame = dynamic_cast<const TDVecFrameText*>(Model()->GetObject(i))) {
                const TDMatPoint corner = frame->GetBoundingCorners().P1;
                places.emplace_back(corner.X, corner.Y,
                                    QString::fromStdU16String(frame->GetText()).toStdString());
            }
        return places;
    }
    // The objects selected as the user selects them, an action of its own.
    void Select(const std::vector<int>& indices) {
        // Goes through the editor and not straight to the model. The numbering test relies on this
        // taking no undo step.
        window->GetEditor()->Edit([&indices](TDVecDocument& drawing) {
            for (int index : indices)
                drawing.GetModel()->GetObject(index)->SetSelected(true);
            return true;
        });
    }
    // The texts of the framed texts in model order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < Model()->GetObjectCount(); ++i)
            if (auto* frame = dynamic_cast<const TDVecFrameText*>(Model()->GetObject(i)))
                texts.push_back(QString::fromStdU16String(frame->GetText()).toStdString());
        return texts;
    }

    TempFolder settings, folder;
    FakeMain main;
    PlaceholderDialogs dialogs;
    ScriptedImport imports;
    ScriptedMessages messages;
    std::string source;
    TfrmVecEdit* window;
};

// Records used to reach the framed texts as narrow text; they are UTF-8.
TEST_F(VectorPlaceholders, ImportedRecordsSetTheFramedTextsFromUtf8AsOneUndoStep) {
    Open({{0, 0}, {20000, 0}, {40000, 0}});
    imports.file = source;
    // Four records meet three texts, so the last has no place to go. The first two hold characters
    // that take several bytes in UTF-8, which a byte-by-byte conversion would break up.
    imports.texts = {"Größe", "€ 5", "c", "dropped"};
    ASSERT_TRUE(window->Import());
    // One entry with the content written by the constructor: the file was read and offered once.
    EXPECT_EQ(imports.sources, std::vector<std::string>{"texts"});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Größe", "€ 5", "c"}));
    EXPECT_EQ(Model()->GetObject(0)->GetType(), kVecLine); // the texts follow the other objects
    EXPECT_TRUE(window->GetEditor()->IsModified());
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3"}));
    // A single Undo brought all three texts back and emptied the buffer, so the import was one
    // step and not one per text.
    EXPECT_FALSE(window->GetEditor()->CanUndo());
}

TEST_F(VectorPlaceholders, FewerRecordsLeaveTheLaterTextsAndNoneChangeNothing) {
    Open({{0, 0}, {20000, 0}});
    imports.file = source;
    // One record for two texts: the second keeps its "2".
    imports.texts = {"only"};
    ASSERT_TRUE(window->Import());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"only", "2"}));

    window->GetEditor()->GetEditJournal().Saved();
    // Two ways of importing nothing are told apart. A chosen file without records still counts as
    // an import and returns true, while no chosen file returns false. Both must leave the texts
    // and the modified flag alone.
    imports.texts.clear();
    ASSERT_TRUE(window->Import());
    imports.file.reset();
    EXPECT_FALSE(window->Import());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"only", "2"}));
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(VectorPlaceholders, InsertedElementsFormTheGridOfThePreferencesAsOneStep) {
    Open({});
    // The values run in the order X, Y, width, height, X gap, Y gap, columns, rows. The dialog
    // must open with them, which the Y position 2000 and the row count 3 show.
    WritePrefMultiElem({1000, 2000, 30000, 8000, 500, 700, 2, 3});
    EXPECT_FALSE(window->InsertElements()); // cancelled
    ASSERT_EQ(dialogs.grids.size(), 1u);
    EXPECT_EQ(dialogs.grids[0].PosY, 2000);
    EXPECT_EQ(dialogs.grids[0].CountY, 3);
    EXPECT_EQ(Model()->GetObjectCount(), 1);

    dialogs.grid = ElementGridData{10000, 20000, 30000, 8000, 5000, 2000, 2, 2};
    ASSERT_TRUE(window->InsertElements());
    using Place = std::tuple<double, double, std::string>;
    // The steps are size plus gap: 30000 + 5000 puts the second column at 10000 + 35000 = 45000,
    // and 8000 + 2000 puts the second row at 20000 + 10000 = 30000. The elements are added column
    // by column, so Y changes first.
    EXPECT_EQ(Places(),
              (std::vector<Place>{
                  {10000, 20000, ""}, {10000, 30000, ""}, {45000, 20000, ""}, {45000, 30000, ""}}));
    // Index 4 is the last of the four new elements, as the line is object 0.
    const TDVecObject* last = Model()->GetObject(4);
    const TDMatQuad box = last->GetBoundingCorners();
    EXPECT_NEAR(box.P3.X - box.P1.X, 30000, 1);
    EXPECT_NEAR(box.P3.Y - box.P1.Y, 8000, 1);
    EXPECT_TRUE(last->GetLockSize());
    EXPECT_TRUE(last->GetLockResize());
    // The accepted grid becomes the new preference: the X gap is now 5000 and no longer the 500
    // written above.
    TDPrefMultiElem kept{};
    ASSERT_TRUE(ReadPrefMultiElem(kept));
    EXPECT_EQ(kept.XGap, 5000);
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(Model()->GetObjectCount(), 1);
    EXPECT_FALSE(window->GetEditor()->CanUndo());
}

TEST_F(VectorPlaceholders, ElementOrdersSortByTheirLeadingCoordinateFirst) {
    using Place = std::tuple<double, double, std::string>;
    // A 2 x 2 grid given out of order.
    const std::vector<TDMatPoint> grid = {{20000, 0}, {0, 10000}, {20000, 10000}, {0, 0}};
    struct Case {
        uint8_t order;
        std::vector<Place> places;
    };
    // Order 0 sorts by Y and then X, order 4 by X and then Y, and order 7 by X and then Y, both
    // descending. The text travels with its frame: the corner {0, 0} was given last, so its "4"
    // comes first under orders 0 and 4 and last under 7.
    for (const Case& c :
         {Case{0, {{0, 0, "4"}, {20000, 0, "1"}, {0, 10000, "2"}, {20000, 10000, "3"}}},
          Case{4, {{0, 0, "4"}, {0, 10000, "2"}, {20000, 0, "1"}, {20000, 10000, "3"}}},
          Case{7, {{20000, 10000, "3"}, {20000, 0, "1"}, {0, 10000, "2"}, {0, 0, "4"}}}}) {
        Open(grid);
        dialogs.order = {c.order, 0};
        ASSERT_TRUE(window->OrderElements());
        EXPECT_EQ(Places(), c.places) << int(c.order);
        EXPECT_EQ(window->GetDocument()->GetElementOrder(), c.order);
        // Sorting leaves the line in front of the texts.
        EXPECT_EQ(Model()->GetObject(0)->GetType(), kVecLine);
    }
    // Keeping the text sequence: the places are sorted, the texts stay in their order.
    Open(grid);
    dialogs.order = {0, 1};
    ASSERT_TRUE(window->OrderElements());
    EXPECT_EQ(Places(), (std::vector<Place>{
                            {0, 0, "1"}, {20000, 0, "2"}, {0, 10000, "3"}, {20000, 10000, "4"}}));
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(std::get<2>(Places()[0]), "1");
    // The first text is "1" both before and after the Undo, so it is the X of 20000, the first
    // corner given, that shows the places were restored.
    EXPECT_EQ(std::get<0>(Places()[0]), 20000);
}

TEST_F(VectorPlaceholders, TheOrderDialogStartsFromTheDrawingsOrder) {
    Open({{0, 0}});
    window->GetEditor()->Edit([](TDVecDocument& drawing) {
        drawing.SetElementOrder(6);
        return true;
    });
    // No order is scripted, so the dialog is cancelled, but what it was shown has been recorded.
    EXPECT_FALSE(window->OrderElements());
    ASSERT_EQ(dialogs.orders.size(), 1u);
    const ElementOrderData& shown = dialogs.orders[0];
    EXPECT_EQ(shown.Order, 6);
    EXPECT_EQ(shown.SortContent, 0);
    EXPECT_EQ(shown.SortContentOffered, 1);
    EXPECT_EQ(shown.AllCarriersOffered, 0);
}

TEST_F(VectorPlaceholders, NumberingFollowsTheSelectedPlaceholders) {
    struct Case {
        const char* name;
        std::vector<int> selected; // model indices (the line is 0)
        std::vector<std::string> texts;
    };
    // The run 5 to 9 has more numbers than there are texts, and the rest go unused. With {2}
    // selected, numbering starts at the second text and goes on to the end. With {1, 3}, the
    // second text is passed over without using up a number, so the third gets 6.
    for (const Case& c :
         {Case{"none: all", {}, {"5", "6", "7"}}, Case{"one: from it on", {2}, {"1", "5", "6"}},
          Case{"two: only those", {1, 3}, {"5", "2", "6"}}}) {
        Open({{0, 0}, {20000, 0}, {40000, 0}});
        Select(c.selected);
        dialogs.run = {5, 9};
        ASSERT_TRUE(window->AutoNumber()) << c.name;
        EXPECT_EQ(Texts(), c.texts) << c.name;
        ASSERT_TRUE(window->GetEditor()->Undo()) << c.name;
        EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3"})) << c.name;
        // One Undo empties the buffer: the numbering was one step and the selecting before it
        // none.
        EXPECT_FALSE(window->GetEditor()->CanUndo()) << c.name;
    }
    ASSERT_FALSE(dialogs.numberings.empty());
    EXPECT_EQ(dialogs.numberings[0].AllowAppendPage, 0);
    EXPECT_EQ(dialogs.numberings[0].ShowOptions, 0);
    EXPECT_EQ(dialogs.numberings[0].AllowFont, 0);
}

TEST_F(VectorPlaceholders, PropertiesOfAReadOnlyDrawingChangeNothing) {
    Open({});
    const TDMetaInformation* meta = window->GetDocument()->GetMetaInformation();
    dialogs.creator = u"Ann";
    window->GetEditor()->SetReadOnly(true);
    // The script answers OK with a new creator, yet the call returns false and nothing is stored.
    // The dialog is still shown, with its read-only mark set.
    EXPECT_FALSE(window->ShowQuickInfo());
    ASSERT_EQ(dialogs.infos.size(), 1u);
    EXPECT_EQ(dialogs.infos[0].ReadOnly, 1);
    EXPECT_EQ(dialogs.infos[0].CreatorMaxLength, 99);
    EXPECT_STREQ(meta->Creator, "");
    EXPECT_FALSE(window->GetEditor()->IsModified());

    window->GetEditor()->SetReadOnly(false);
    EXPECT_TRUE(window->ShowQuickInfo());
    EXPECT_STREQ(meta->Creator, "Ann");
    EXPECT_TRUE(window->GetEditor()->IsModified());
    ASSERT_TRUE(window->GetEditor()->Undo());
    // The meta information is fetched anew, because Undo can put another document into the window
    // and the earlier pointer may not be used after that.
    EXPECT_STREQ(window->GetDocument()->GetMetaInformation()->Creator, "");
}

} // namespace
} // namespace windows_test

namespace windows_test {
namespace {

// The drawing with 5 mm around it fits the view in its tighter direction, and a zoom a per cent
// larger would not.
TEST_F(VectorPlaceholders, ZoomToFitTakesTheTighterDirectionWithMargins) {
    struct Case {
        int32_t width, height; // the drawing, micrometres
    };
    // The size of the viewport is settled once the window is shown and its events are processed,
    // so it is measured after that.
    window->resize(600, 400);
    window->show();
    QCoreApplication::processEvents();
    const QSize client = window->GetView()->viewport()->size();
    // One drawing near the shape of the window, one far wider and one far taller, so that each
    // direction gets to be the tighter one.
    for (const Case& c : {Case{100000, 80000}, Case{300000, 20000}, Case{20000, 300000}}) {
        window->NewDocument(c.width, c.height);
        window->ZoomToFit();
        const int32_t zoom = window->GetEditor()->GetZoom();
        TDGraphicEngineScreen& engine = window->GetView()->View().Engine();
        // Sets the zoom of the engine as a side effect, so the zoom under test was read from the
        // editor beforehand. The added 10000 is the 5 mm margin on both sides: a width of 100000
        // must fit as 110000.
        const auto fits = [&](int32_t perMille) {
            engine.SetZoom(perMille * 0.001);
            return engine.WorldLengthToDeviceX(c.width + 10000.0) <= client.width() &&
                   engine.WorldLengthToDeviceY(c.height + 10000.0) <= client.height();
        };
        EXPECT_TRUE(fits(zoom)) << c.width;
        // The extra 2 keeps the step above zero where the integer division gives nothing: a zoom
        // of 50 is tried as 52, one of 1500 as 1517.
        EXPECT_FALSE(fits(zoom + zoom / 100 + 2)) << c.width; // a per cent larger
    }
}

} // namespace
} // namespace windows_test
