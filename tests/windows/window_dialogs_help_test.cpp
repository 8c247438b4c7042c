// Every dialog with a Help button that the editor windows open reaches the help of the services
// the window was made with: the standard dialogs are made with it, and each dialog kind hands
// its own context number on Help and F1.

#include "dialogs/conventions/modal_form.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_element_properties.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/forms/dlg_rename_page.h"
#include "editors/ui/dlg_paste_data.h"
#include "marking/template/page_format.h"
#include "output/ui/dlg_measure_direct.h"
#include "platform/process/global_memory.h"
#include "windows/common/window_dialogs.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/drawings/vector_output_dialogs.h"
#include "windows/markings/frm_edit_marking.h"

#include "given_window_services.h"
#include "window_test_support.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace windows_test {
namespace {

const UnitContext kMillimetres{kUnitMillimetre, 2};

// One dialog kind. open shows the dialog modally and returns only after it has been closed, so
// whatever is to happen inside it has to be arranged beforehand.
struct HelpCase {
    const char* name;
    std::function<void(TDWindowDialogs&, QWidget* owner)> open;
};

// Presses Help and F1 on the modal dialog that opens next, then cancels it; the form's own
// context number, or -1 when the dialog is none of the program's forms or has no Help.
void PressHelpOnNextDialog(int& context) {
    // The timer cannot fire before an event loop runs, and that is meant to be the dialog's own,
    // so this must be called before the dialog is opened. The lambda writes through the caller's
    // reference, which therefore has to outlive the dialog.
    QTimer::singleShot(0, [&context] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* form = dynamic_cast<TDModalForm*>(modal);
        ASSERT_NE(form, nullptr);
        context = form->HelpContext();
        // Help and F1 must each ask once: a form whose context is 40 leaves {40, 40} in the
        // caller's list. Without a Help button neither is tried and the list gains nothing, which
        // the caller's comparison then catches.
        if (form->cmdHelp) {
            form->cmdHelp->click();
            QTest::keyClick(form, Qt::Key_F1);
        }
        // Cancelling ends the modal loop; without it the call that opened the dialog would not
        // return.
        form->cmdCancel->click();
    });
}

class WindowDialogsHelp : public WindowTest {};

TEST_F(WindowDialogsHelp, EveryFormHandsItsContextToTheHelpItWasMadeWith) {
    // The entries supply starting data for their dialogs. What a dialog writes back is not
    // checked, since it gets cancelled.
    const std::vector<HelpCase> cases = {
        {"frame size",
         [](TDWindowDialogs& d, QWidget* o) {
             TDSize size{10000, 5000};
             d.EditFrameSize(o, &kMillimetres, size);
         }},
        {"stencil size",
         [](TDWindowDialogs& d, QWidget* o) {
             TDSize size{10000, 5000};
             d.EditStencilSize(o, &kMillimetres, size);
         }},
        {"space",
         [](TDWindowDialogs& d, QWidget* o) {
             TDRect rect{0, 0, 10000, 5000};
             d.EditSpaceRect(o, &kMillimetres, rect);
         }},
        {"element",
         [](TDWindowDialogs& d, QWidget* o) {
             ElementPropData data{};
             d.EditElement(o, &kMillimetres, data);
         }},
        {"element grid",
         [](TDWindowDialogs& d, QWidget* o) {
             ElementGridData grid{0, 0, 1000, 1000, 0, 0, 1, 1};
             d.EditElementGrid(o, &kMillimetres, grid);
         }},
        {"measuring point",
         [](TDWindowDialogs& d, QWidget* o) {
             TDPoint point{0, 0};
             d.EditMeasuringPoint(o, &kMillimetres, point);
         }},
        {"element order",
         [](TDWindowDialogs& d, QWidget* o) {
             ElementOrderData order{};
             d.EditElementOrder(o, order);
         }},
        {"drawing size",
         [](TDWindowDialogs& d, QWidget* o) {
             DrawingSizeData size{};
             d.EditDrawingSize(o, size);
         }},
        {"object placement",
         [](TDWindowDialogs& d, QWidget* o) {
             ObjectPlacementData placement{};
             d.EditObjectPlacement(o, placement);
         }},
        {"page name",
         [](TDWindowDialogs& d, QWidget* o) {
             TDDlgPageNameData data{u"Page 1", 32};
             d.EditPageName(o, data);
         }},
        {"job info",
         [](TDWindowDialogs& d, QWidget* o) {
             QuantityRequest request{10, 1};
             d.EditJobInfo(o, request);
         }},
        {"properties",
         [](TDWindowDialogs& d, QWidget* o) {
             TDDlgQuickInfoData data{};
             data.Kind = 1;
             d.EditQuickInfo(o, data);
         }},
        {"numbering",
         [](TDWindowDialogs& d, QWidget* o) {
             AutoNumRequest request{};
             d.EditNumbering(o, request);
         }},
        {"measuring on a printer",
         [](TDWindowDialogs& d, QWidget* o) {
             TDArray<TDMeasure> points;
             MeasureJobData job{};
             // The job holds a pointer to the array, so the array has to live until the dialog is
             // closed.
             job.points = &points;
             d.MeasureOnPrinter(o, nullptr, kMillimetres, job, {});
             // The job's two global memory handles are left to the caller, so they are released
             // here once the dialog has returned.
             platform::GlobalFree(job.devMode);
             platform::GlobalFree(job.devNames);
         }},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        // New dialogs and a new list for every case, so a request made by one form cannot count
        // for the next.
        TDWindowDialogs dialogs([&asked](int context) { asked.push_back(context); });
        QWidget owner;
        // A starting value below 0 makes the check for 0 or more fail if no form has reported its
        // context.
        int context = -2;
        PressHelpOnNextDialog(context);
        c.open(dialogs, &owner);
        EXPECT_GE(context, 0);
        EXPECT_EQ(asked, (std::vector<int>{context, context}));
    }
}

// The paste-format and direct-measuring dialogs are no forms: their Help asks the same help.
TEST_F(WindowDialogsHelp, ThePasteAndDirectMeasuringDialogsHandTheirContexts) {
    std::vector<int> asked;
    TDWindowDialogs dialogs([&asked](int context) { asked.push_back(context); });
    // These two dialogs are looked up by their own types and not as TDModalForm, so
    // PressHelpOnNextDialog() cannot serve them. Only the button is clicked, without F1, so each
    // adds one entry.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TdlgPasteData*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cmdHelp->click();
        dialog->reject();
    });
    TdlgPasteData::Formats formats{3, 0};
    dialogs.ChoosePasteFormat(nullptr, formats);
    // Set up only after the first dialog has returned. Started earlier, this timer would fire in
    // the first dialog's loop and find the wrong type.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TdlgMeasureDirect*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cmdHelp->click();
        dialog->reject();
    });
    TDArray<TDMeasure> points;
    MeasureDirectJob job;
    job.MeasuringPoints = &points;
    dialogs.MeasureDirect(nullptr, nullptr, kMillimetres, job, {});
    EXPECT_EQ(asked,
              (std::vector<int>{TdlgPasteData::kHelpContext, TdlgMeasureDirect::kHelpContext}));
}

// The windows' standard dialogs are made with the help of the window's services.
TEST_F(WindowDialogsHelp, TheWindowsStandardDialogsShowTheirServicesHelp) {
    GivenWindowServices services;
    auto* marking = new TfrmBesEdit(nullptr, &main, nullptr, &services);
    TDPageFormat format;
    format.Width = 100000;
    format.Height = 50000;
    ASSERT_TRUE(marking->NewDocument(format));
    Show(marking);
    int context = -2;
    PressHelpOnNextDialog(context);
    marking->ShowQuickInfo();
    EXPECT_EQ(services.helpContexts, (std::vector<int>{context, context}));

    GivenWindowServices drawingServices;
    // Where the pop-up tests hand the window a dialogs object, this passes null, so the window has
    // to use its standard dialogs with the help of drawingServices.
    TfrmVecEdit drawing(nullptr, &main, nullptr, nullptr, &drawingServices);
    drawing.NewDocument(100000, 80000);
    PressHelpOnNextDialog(context);
    drawing.ShowDrawingProperties();
    EXPECT_EQ(drawingServices.helpContexts, (std::vector<int>{context, context}));
    PressHelpOnNextDialog(context);
    drawing.MeasureOnPrinter();
    // Two dialogs with two requests each make four entries: 0 and 1 from the properties, 2 and 3
    // from measuring. The size is asserted first because the next line reads entry 3, the F1
    // request of the second dialog.
    ASSERT_EQ(drawingServices.helpContexts.size(), 4u);
    EXPECT_EQ(drawingServices.helpContexts[3], context);
}

} // namespace
} // namespace windows_test
