// The vector-drawing window's commands on its text placeholders (framed texts), through
// scripted dialogs: filled from an import.

#include "windows/frm_edit_vector.h"

#include "foundation/program/preferences.h"
#include "platform/registry.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/texts/vec_frame_text.h"
#include "view/operations/tool_ids.h"

#include "import_script.h"
#include "temp_folder.h"
#include "window_test_support.h"

#include <QString>

#include <fstream>

namespace windows_test {
namespace {

class VectorPlaceholders : public ::testing::Test, private WithApplication {
protected:
    VectorPlaceholders() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        TDFontManager::DeleteInstance();
        EXPECT_TRUE(LoadBuiltInVectorFont());
        window = new TfrmVecEdit(nullptr, &main, &dialogs);
        window->SetImportDialogs(&imports);
        source = folder.path() + "/list.txt";
        std::ofstream(source) << "texts";
    }
    ~VectorPlaceholders() override {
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
        for (size_t i = 0; i < corners.size(); ++i) {
            auto* frame = new TDVecFrameText();
            TDMatQuad quad;
            quad.SetRect(corners[i], TDMatPoint(corners[i].X + 10000, corners[i].Y + 5000));
            frame->SetFrame(quad);
            TDVecTextAttributes attributes;
            frame->GetAttributes(attributes);
            attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
            attributes.ScaleX = attributes.ScaleY = 100;
            frame->SetAttributes(attributes);
            frame->SetText(QString::number(i + 1).toStdU16String().c_str());
            frame->SetOrigin(corners[i].X, corners[i].Y);
            frame->Update();
            document->GetModel()->AddObject(frame);
        }
        window->SetDocument(document);
        window->SetSelectedToolId(kToolSelectMoveNodeObject);
        window->SetOperation(kToolSelectMoveNodeObject);
        window->SetModified(false);
    }
    TDVecModel* Model() const { return window->GetDocument()->GetModel(); }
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
    ScriptedDialogs dialogs;
    ScriptedImport imports;
    ScriptedMessages messages;
    std::string source;
    TfrmVecEdit* window;
};

// Records used to reach the framed texts as narrow text; they are UTF-8.
TEST_F(VectorPlaceholders, ImportedRecordsSetTheFramedTextsFromUtf8AsOneUndoStep) {
    Open({{0, 0}, {20000, 0}, {40000, 0}});
    imports.file = source;
    imports.texts = {"Größe", "€ 5", "c", "dropped"};
    ASSERT_TRUE(window->Import());
    EXPECT_EQ(imports.sources, std::vector<std::string>{"texts"});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Größe", "€ 5", "c"}));
    EXPECT_EQ(Model()->GetObject(0)->GetType(), kVecLine); // the texts follow the other objects
    EXPECT_TRUE(window->IsModified());
    ASSERT_TRUE(window->Undo());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(window->CanUndo());
}

TEST_F(VectorPlaceholders, FewerRecordsLeaveTheLaterTextsAndNoneChangeNothing) {
    Open({{0, 0}, {20000, 0}});
    imports.file = source;
    imports.texts = {"only"};
    ASSERT_TRUE(window->Import());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"only", "2"}));

    window->SetModified(false);
    imports.texts.clear();
    ASSERT_TRUE(window->Import());
    imports.file.reset();
    EXPECT_FALSE(window->Import());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"only", "2"}));
    EXPECT_FALSE(window->IsModified());
}

} // namespace
} // namespace windows_test
