#pragma once

// The marking window's fixture: a window with scripted dialogs over a planned marking of a frame
// with two spaces, one stencil of two elements in the first, opened from a file.

#include "given_window_services.h"
#include "window_test_support.h"

#include "../editors/marking_fixture.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/forms/dlg_rename_page.h"
#include "foundation/persistence/font_selection.h"
#include "marking/pages/marking_page.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"
#include "windows/markings/frm_edit_marking.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace windows_test {

using editors_test::PlannedMarking;
using editors_test::SpacePlan;
using editors_test::StencilPlan;

class MarkingDialogs : public ScriptedDialogs {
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
    bool EditPrintOptions(QWidget* owner, PrinterBackEnd* printers,
                          PrintDialogOptions& options) override {
        shownPrints.push_back(options);
        if (realPrintDialog)
            return TDWindowDialogs::EditPrintOptions(owner, printers, options);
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

    // The machine and measuring dialogs record the job shown and answer with their script
    // (Cancel when none), which may change the job and call back into the window.
    bool RunEngraver(QWidget*, const UnitContext&, EngraveJob& job,
                     const TDMeasuringPointCallbacks& points) override {
        engraveJobs.push_back(job);
        return engraver && engraver(job, points);
    }
    bool RunLabelPrinter(QWidget*, const UnitContext&, Qp770Job& job,
                         const TDMeasuringPointCallbacks& points) override {
        labelJobs.push_back(job);
        return labelPrinter && labelPrinter(job, points);
    }
    bool MeasureOnPrinter(QWidget*, PrinterBackEnd*, const UnitContext&, MeasureJobData& job,
                          const TDMeasuringPointCallbacks& points) override {
        ++measuresOnPrinter;
        return measureOnPrinter && measureOnPrinter(job, points);
    }
    bool MeasureDirect(QWidget*, PrinterBackEnd*, const UnitContext&, MeasureDirectJob& job,
                       const TDMeasuringPointCallbacks& points) override {
        directJobs.push_back(job);
        return measureDirect && measureDirect(job, points);
    }
    int OutputDialogsRun() const {
        return int(engraveJobs.size() + labelJobs.size() + directJobs.size()) + measuresOnPrinter;
    }

    template <typename Job>
    using Script = std::function<bool(Job&, const TDMeasuringPointCallbacks&)>;
    Script<EngraveJob> engraver;
    Script<Qp770Job> labelPrinter;
    Script<MeasureJobData> measureOnPrinter;
    Script<MeasureDirectJob> measureDirect;
    std::vector<EngraveJob> engraveJobs;
    std::vector<Qp770Job> labelJobs;
    std::vector<MeasureDirectJob> directJobs;
    int measuresOnPrinter = 0;

    // The numbering dialog records the request and answers with its script, or Cancel.
    bool EditNumbering(QWidget*, AutoNumRequest& request) override {
        numberings.push_back(request);
        return numbering && numbering(request);
    }
    std::function<bool(AutoNumRequest&)> numbering;
    std::vector<AutoNumRequest> numberings;
    // The document properties answer with the script when there is one.
    bool EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data) override {
        if (!quickInfo)
            return ScriptedDialogs::EditQuickInfo(owner, data);
        quickInfos.push_back(data);
        return quickInfo(data);
    }
    std::function<bool(TDDlgQuickInfoData&)> quickInfo;
    // The page name, job info and element order answer with the value given, or Cancel.
    bool EditPageName(QWidget*, TDDlgPageNameData& data) override {
        pageNames.push_back(data);
        if (!pageName)
            return false;
        data.Name = *pageName;
        return true;
    }
    bool EditJobInfo(QWidget*, QuantityRequest& request) override {
        jobInfos.push_back(request);
        if (!jobInfo)
            return false;
        request.value = *jobInfo;
        return true;
    }
    bool EditElementOrder(QWidget*, ElementOrderData& data) override {
        orders.push_back(data);
        if (!order)
            return false;
        data = *order;
        return true;
    }
    std::optional<std::u16string> pageName;
    std::vector<TDDlgPageNameData> pageNames;
    std::optional<int32_t> jobInfo;
    std::vector<QuantityRequest> jobInfos;
    std::optional<ElementOrderData> order;
    std::vector<ElementOrderData> orders;

    // The paste choice answers with the kind given, or Cancel.
    bool ChoosePasteFormat(QWidget*, TdlgPasteData::Formats& formats) override {
        pasteOffers.push_back(formats.Available);
        if (!pasteChoice)
            return false;
        formats.Chosen = *pasteChoice;
        return true;
    }
    std::optional<uint32_t> pasteChoice;
    std::vector<uint32_t> pasteOffers;

    std::optional<std::string> faceAnswer;
    std::vector<TDFontSelection> shownFonts;
    std::optional<int32_t> printDistance;
    std::function<void(PrintDialogOptions&)> printChoice;
    std::vector<PrintDialogOptions> shownPrints;
    std::vector<const TDMarking*> printed;
    int32_t printError = 0;
    bool realPrint = false;       // through the print-progress dialog and the routines registered
    bool realPrintDialog = false; // the program's print dialog, answered by the test
};

class MarkingWindowTest : public WindowTest {
protected:
    MarkingWindowTest() : window(new TfrmBesEdit(nullptr, &main, &fonts, &services)) {}

    // A frame of two spaces with one stencil of two elements in the first, on three pages,
    // changed by the function given before it is saved.
    void OpenPlanned(int pages = 3, const std::function<void(TDMarking&)>& adjust = {}) {
        auto marking = PlannedMarking(
            200000, 100000,
            {SpacePlan{TDRect(0, 0, 100000, 100000),
                       {StencilPlan{TDRect(0, 0, 50000, 20000),
                                    {TDRect(0, 0, 25000, 20000), TDRect(25000, 0, 25000, 20000)}}}},
             SpacePlan{TDRect(100000, 0, 100000, 100000), {}}},
            pages);
        for (int i = 0; i < pages; ++i)
            marking->GetPage(i)->SetName(("Page " + std::to_string(i + 1)).c_str());
        if (adjust)
            adjust(*marking);
        OpenMarking(*marking);
    }
    // The marking saved and opened in the window.
    void OpenMarking(const TDMarking& marking) {
        const std::string path = folder.path() + "/planned.mrk";
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), &marking));
        int code = -1;
        ASSERT_TRUE(window->OpenFile(path, {TDMarking::kClassTag, kDocumentFormBinary}, &code));
        EXPECT_EQ(window->GetFileName(), path);
    }
    TDPtlMarkingEditor* Editor() { return window->GetEditor(); }

    TempFolder folder;
    MarkingDialogs fonts;
    GivenWindowServices services;
    QPointer<TfrmBesEdit> window;
};

} // namespace windows_test
