#pragma once

// The marking window's fixture: a window with scripted dialogs over a planned marking of a frame
// with two spaces, one stencil of two elements in the first, opened from a file.

#include "window_test_support.h"

#include "../editors/marking_fixture.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/persistence/font_selection.h"
#include "marking/pages/marking_page.h"
#include "windows/frm_edit_marking.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace windows_test {

using editors_test::PlannedMarking;
using editors_test::SpacePlan;
using editors_test::StencilPlan;

class FontDialogs : public ScriptedDialogs {
public:
    bool EditFont(QWidget*, TDFontSelection& font) override {
        shownFonts.push_back(font);
        if (!faceAnswer)
            return false;
        std::snprintf(font.LogFont.lfFaceName, sizeof font.LogFont.lfFaceName, "%s",
                      faceAnswer->c_str());
        return true;
    }
    // The print dialog answers OK with the choice made, or with the distance typed, or Cancel;
    // the printing leaves the error code given.
    bool EditPrintOptions(QWidget*, PrintDialogOptions& options) override {
        shownPrints.push_back(options);
        if (printChoice) {
            printChoice(options);
            return true;
        }
        if (!printDistance)
            return false;
        options.distance = *printDistance;
        return true;
    }
    void PrintDocument(QWidget* owner, PrintRequest& request) override {
        printed.push_back(request.marking);
        if (realPrint)
            TDWindowDialogs::PrintDocument(owner, request);
        else
            request.errorCode = printError;
    }

    std::optional<std::string> faceAnswer;
    std::vector<TDFontSelection> shownFonts;
    std::optional<int32_t> printDistance;
    std::function<void(PrintDialogOptions&)> printChoice;
    std::vector<PrintDialogOptions> shownPrints;
    std::vector<TDMarking*> printed;
    int32_t printError = 0;
    bool realPrint = false; // through the print-progress dialog and the routines registered
};

class MarkingWindowTest : public WindowTest {
protected:
    MarkingWindowTest() : window(new TfrmBesEdit(nullptr, &main, &fonts)) {}

    // A frame of two spaces with one stencil of two elements in the first, on three pages.
    void OpenPlanned(int pages = 3) {
        const auto marking = PlannedMarking(
            200000, 100000,
            {SpacePlan{TDRect(0, 0, 100000, 100000),
                       {StencilPlan{TDRect(0, 0, 50000, 20000),
                                    {TDRect(0, 0, 25000, 20000), TDRect(25000, 0, 25000, 20000)}}}},
             SpacePlan{TDRect(100000, 0, 100000, 100000), {}}},
            pages);
        for (int i = 0; i < pages; ++i)
            marking->GetPage(i)->SetName(("Page " + std::to_string(i + 1)).c_str());
        const std::string path = folder.path() + "/planned.mrk";
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), marking.get()));
        int code = -1;
        ASSERT_TRUE(window->OpenFile(path, {TDMarking::kClassTag, kDocumentFormBinary}, &code));
        EXPECT_EQ(window->GetFileName(), path);
    }
    TDPtlMarkingEditor* Editor() { return window->GetEditor(); }

    TempFolder folder;
    FontDialogs fonts;
    QPointer<TfrmBesEdit> window;
};

} // namespace windows_test
