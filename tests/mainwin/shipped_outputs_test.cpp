// A new user's markings for the machines, made from the templates the program ships: a holder of
// engraved plates engraves on a machine at a serial port, and cards of markers print on the label
// printer through its link library, each at the measuring points of the templates' stencils.

#include "answered_file_dialogs.h"
#include "main_window_fixture.h"

#include "marking/pages/marking.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "output/engrave_paths.h"
#include "output/engravers/engraver_driver.h"
#include "output/engravers/engraver_kinds.h"
#include "output/labelprinter/qp770_output.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_print_qp770.h"
#include "platform/files/program_folder.h"
#include "scoped_environment.h"
#include "serial_machine.h"
#include "simulated_label_printer.h"
#include "temp_folder.h"
#include "windows/markings/frm_edit_marking.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace usblink::sim;

// An output option as the user sets it: a click where the box is not as wanted.
void SetOption(QCheckBox* box, bool checked) {
    if (box->isChecked() != checked)
        box->click();
}

class ShippedOutputs : public MainWindowFixture {
protected:
    // A new marking from the shipped template of the name, every element holding the text.
    TfrmBesEdit* NewFromShippedTemplate(const std::string& name, const char16_t* text) {
        AnsweredFileDialogs dialogs;
        dialogs.answers.push_back(platform::ProgramFolder() + "/SysLib/Templates/" + name +
                                  ".lqtx");
        Command("mnuFileNewFromTempl")->trigger();
        auto* window = dynamic_cast<TfrmBesEdit*>(Window().ActiveChild());
        if (!window)
            return nullptr;
        Command("mnuEditSelectAll")->trigger();
        window->GetEditor()->SetSelectionText(text);
        return window;
    }
    // Every measuring point of the marking's stencils, and how many of them are measured.
    static std::pair<int, int> MeasuringPoints(const TDMarking& marking) {
        int points = 0, measured = 0;
        for (int space = 0; space < marking.GetSpaceCount(); ++space)
            for (int t = 0; t < marking.GetStencilCount(space); ++t) {
                const TDMarkingStencil* stencil = marking.GetStencil(space, t);
                for (int g = 0; g < stencil->GetGroupCount(); ++g) {
                    ++points;
                    measured += stencil->GetGroup(int16_t(g))->IsMeasured();
                }
            }
        return {points, measured};
    }
};

// The holder's eight plates each have their measuring point: the machine goes to the first, the
// offset found there is set for all, and the texts are engraved; Close keeps the points measured.
TEST_F(ShippedOutputs, APlateHolderEngravesOnTheMachineAtItsMeasuringPoints) {
    SerialMachine machine;
    ASSERT_FALSE(machine.Path().empty());
    TfrmBesEdit* window = NewFromShippedTemplate("Engraving holder 8 plates 60 x 20 mm", u"PUMP");
    ASSERT_NE(window, nullptr);
    const TDMarking& marking = *window->GetEditor()->GetMarking();
    EXPECT_EQ(MeasuringPoints(marking), std::make_pair(8, 0));

    std::vector<std::string> atPoints, engraved;
    const bool ran = RunWithDialog<TdlgEngraver>("mnuFileEngrave", [&](TdlgEngraver& d) {
        d.cmbPort->setEditText(QString::fromStdString(machine.Path()));
        d.cmdReset->click();
        // The second, third and fourth plate: the right one of the first row and both of the
        // second.
        for (int point = 1; point < 4; ++point) {
            d.cmdNext->click();
            d.cmdGotoPoint->click();
            atPoints.push_back(machine.Commands().back());
        }
        d.cmdSetForAll->click();
        d.tab->setCurrentWidget(d.tabStart);
        SetOption(d.chkContent, true);
        SetOption(d.chkBorder, false);
        const size_t before = machine.Commands().size();
        d.cmdStart->click();
        const std::vector<std::string> all = machine.Commands();
        engraved.assign(all.begin() + long(before), all.end());
        d.cmdClose->click();
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    // The plates' corners ("@0M x, speed, y, ...") lie 70 mm apart in a row and 25 mm between
    // rows, in the machine's steps.
    ASSERT_EQ(atPoints.size(), 3u);
    int x[3], y[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(std::sscanf(atPoints[size_t(i)].c_str(), "@0M %d, %*d, %d,", &x[i], &y[i]), 2)
            << atPoints[size_t(i)];
    EXPECT_EQ(x[2], x[0]);
    EXPECT_EQ(y[2], y[1]);
    EXPECT_GT(x[0] - x[1], 0);
    EXPECT_EQ((x[0] - x[1]) * 25, std::abs(y[1] - y[0]) * 70)
        << atPoints[0] << " | " << atPoints[1] << " | " << atPoints[2];
    // Four letters on each of eight plates take many strokes, the tool lowered for each.
    EXPECT_GT(engraved.size(), 8u * 4u * 2u) << engraved.size();
    EXPECT_EQ(MeasuringPoints(marking), std::make_pair(8, 8));
}

// The label printer's four cards each have their measuring point; the texts of the markers reach
// the printer as one plot through the link library beside the program, on a printer at the
// simulated USB bus.
TEST_F(ShippedOutputs, CardsOfMarkersPrintOnTheLabelPrinterThroughItsLinkLibrary) {
    if (!std::filesystem::exists(platform::ProgramFolder() + "/Penlink.so"))
        GTEST_SKIP() << "the link library is not built beside the tests";
    // The link library keeps its job files and device locks below these.
    TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/jobs");
    ScopedEnvironment environment;
    environment.Set("TMP", folder.path() + "/jobs");
    environment.Set("XDG_RUNTIME_DIR", folder.path());
    StubBus().RemoveAll();
    const std::shared_ptr<SimulatedDevice> device = AttachLabelPrinter(true).device;

    TfrmBesEdit* window =
        NewFromShippedTemplate("Label printer A4 4 cards of markers 10 x 5 mm", u"K1");
    ASSERT_NE(window, nullptr);
    const TDMarking& marking = *window->GetEditor()->GetMarking();
    EXPECT_EQ(MeasuringPoints(marking), std::make_pair(4, 0));
    device->ClearLog();
    const bool ran = RunWithDialog<TdlgPrintQp770>("mnuFileQP770", [&](TdlgPrintQp770& d) {
        SetOption(d.chkContent, true);
        d.cmdStart->click();
        d.cmdClose->click();
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    const std::vector<std::uint8_t> bytes = device->WrittenTo(kSimBulkOut);
    const std::string wire(bytes.begin(), bytes.end());
    // The plot's header, then the strokes of 320 markers' texts.
    EXPECT_NE(wire.find("IN;PA0,0;SP1;"), std::string::npos) << wire.substr(0, 200);
    size_t strokes = 0;
    for (size_t at = wire.find("PD"); at != std::string::npos; at = wire.find("PD", at + 2))
        ++strokes;
    EXPECT_GT(strokes, 320u * 2u) << strokes;
    StubBus().RemoveAll();
}

// The strokes of a path: the points from each travel to the last stroke before the next travel.
std::vector<std::vector<TDEngravePathSeg>> StrokesOf(const TDEngravePath& path) {
    std::vector<std::vector<TDEngravePathSeg>> strokes;
    for (int i = 0; i < path.GetCount(); ++i) {
        const TDEngravePathSeg& point = *path.GetItem(i);
        if (!point.Draw || strokes.empty())
            strokes.push_back({point});
        else
            strokes.back().push_back(point);
    }
    std::erase_if(strokes, [](const auto& stroke) { return stroke.size() < 2; });
    return strokes;
}

bool GoOn(const EngraveProgress&, void*) {
    return true;
}

// The texts typed into a new marking of either machine template are in the program's stroke
// font: the engraver and the label printer get strokes as a tool cuts them (a T, a K and a 1 hold
// no closed line), not the closed outlines of a TrueType face.
TEST_F(ShippedOutputs, TheMachineTemplatesTextsGoOutAsStrokes) {
    const std::unique_ptr<TDEngraverDriver> engraver(CreateEngraverDriver(kEngraverEp1090));
    ASSERT_NE(engraver, nullptr);
    const EngraveScale engraverScale{engraver->GetTravelX(), engraver->GetTravelY(),
                                     engraver->GetTravelXSteps(), engraver->GetTravelYSteps()};
    struct Case {
        const char* name;
        EngraveScale scale;
    };
    for (const Case& c : {Case{"Engraving holder 8 plates 60 x 20 mm", engraverScale},
                          Case{"Label printer A4 4 cards of markers 10 x 5 mm", kQp770Area}}) {
        SCOPED_TRACE(c.name);
        TfrmBesEdit* window = NewFromShippedTemplate(c.name, u"TK1");
        ASSERT_NE(window, nullptr);
        EngraveOptions options;
        options.Content = 1;
        TDEngravePath path(0);
        ASSERT_TRUE(BuildMarkingEngravePath(window->GetEditor()->GetMarking(), &options, &c.scale,
                                            &path, &GoOn, nullptr));
        const auto strokes = StrokesOf(path);
        ASSERT_FALSE(strokes.empty()) << path.GetCount();
        const auto closed = std::count_if(strokes.begin(), strokes.end(), [](const auto& stroke) {
            return stroke.front().X == stroke.back().X && stroke.front().Y == stroke.back().Y;
        });
        EXPECT_EQ(closed, 0) << "closed lines among " << strokes.size() << " strokes";
    }
}

} // namespace
