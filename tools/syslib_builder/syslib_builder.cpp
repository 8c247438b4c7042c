// Writes the system library the program ships: the marking templates a user starts from
// ("Templates"), the frames they are laid out on ("Frames") and the stencils of their labels and
// of the label printer's fixtures ("Carriers"), as the program itself saves them (XML).
// Usage: syslib_builder <library folder>
//
// A sheet is a page of equal carriers in rows and columns; each carrier is a space of the frame
// holding one stencil: a label, a text element inset by a margin, or a card of labels in a grid.
// The carriers that an engraving machine or the label printer takes have a measuring point at
// their first label's top left corner, where the machine is calibrated, and their texts are set
// in the program's stroke font. A template holds one page with an empty text in every element,
// ready to be filled or numbered.

#include "foundation/documents/document_file.h"
#include "foundation/persistence/font_selection.h"
#include "foundation/program/preferences.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_template.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int32_t kA4Width = 210000, kA4Height = 297000;
constexpr int32_t kA3Width = 297000, kA3Height = 420000;
// Screen pixels per inch of the text attributes' font heights.
constexpr int kFontPixelsPerInch = 96;

struct Label {
    const char* name; // of the stencil, "Carriers/<name>.lqsx"
    int32_t width, height;
    int32_t margin;     // of the text element inside the label
    int32_t textHeight; // of the template's font
};

// The stencil "Carriers/<name>.lqsx": labels in a grid of columns by rows, the first one border
// from the top left edge, gap between them.
struct Carrier {
    const char* name;
    Label label;
    int columns, rows;
    int32_t border, gap;
    bool measured; // a measuring point at the first label's corner, for the machines

    constexpr int32_t Width() const {
        return 2 * border + columns * label.width + (columns - 1) * gap;
    }
    constexpr int32_t Height() const { return 2 * border + rows * label.height + (rows - 1) * gap; }
};

// A carrier of the one label alone.
constexpr Carrier Single(const Label& label, bool measured = false) {
    return {label.name, label, 1, 1, 0, 0, measured};
}

struct Sheet {
    const char* name; // of the frame and the template
    int32_t width, height;
    Carrier carrier;
    int columns, rows;
    int32_t left, top;  // of the first carrier
    int32_t gapX, gapY; // between carriers

    constexpr bool Holds() const {
        return left + columns * carrier.Width() + (columns - 1) * gapX <= width &&
               top + rows * carrier.Height() + (rows - 1) * gapY <= height;
    }
};

constexpr Label kLabel70x37{"Label 70 x 37 mm", 70000, 37000, 3000, 5000};
constexpr Label kLabel48x25{"Label 48.5 x 25.4 mm", 48500, 25400, 2000, 4000};
constexpr Label kLabel99x42{"Label 99 x 42 mm", 99000, 42000, 3000, 6000};
constexpr Label kMarker10x5{"Marker 10 x 5 mm", 10000, 5000, 500, 3000};
constexpr Label kMarker12x6{"Marker 12 x 6 mm", 12000, 6000, 500, 3500};
constexpr Label kPlate27x18{"Plate 27 x 18 mm", 27000, 18000, 1500, 5000};
constexpr Label kPlate60x20{"Engraving plate 60 x 20 mm", 60000, 20000, 3000, 8000};

// A plate, eight of which a holder on the engraving machine's table takes.
constexpr Carrier kEngravingPlate = Single(kPlate60x20, true);
// A card of 80 markers, as each of the label printer's four places holds one.
constexpr Carrier kMarkerCard{"Card of markers 10 x 5 mm", kMarker10x5, 8, 10, 2000, 2000, true};

constexpr Sheet kSheets[] = {
    {"A4 labels 70 x 37 mm", kA4Width, kA4Height, Single(kLabel70x37), 3, 8, 0, 500, 0, 0},
    {"A4 labels 48.5 x 25.4 mm", kA4Width, kA4Height, Single(kLabel48x25), 4, 10, 8000, 21500, 0,
     0},
    {"A4 card markers 10 x 5 mm", kA4Width, kA4Height, Single(kMarker10x5), 12, 20, 17500, 32000,
     5000, 7000},
    {"A3 labels 99 x 42 mm", kA3Width, kA3Height, Single(kLabel99x42), 3, 10, 0, 0, 0, 0},
    {"A3 card plates 27 x 18 mm", kA3Width, kA3Height, Single(kPlate27x18), 8, 16, 19500, 21000,
     6000, 6000},
    {"Engraving holder 8 plates 60 x 20 mm", 150000, 115000, kEngravingPlate, 2, 4, 10000, 10000,
     10000, 5000},
    {"Label printer A4 4 cards of markers 10 x 5 mm", kA4Width, kA4Height, kMarkerCard, 2, 2, 5000,
     20000, 4000, 20000},
};
static_assert([] {
    for (const Sheet& sheet : kSheets)
        if (!sheet.Holds())
            return false;
    return true;
}());

// The stencils of the label printer's fixtures, which the recognition table names.
constexpr Label kFixtureLabels[] = {kMarker10x5, kMarker12x6, kPlate27x18};

TDMarkingStencil* NewStencil(const Carrier& carrier) {
    auto* stencil = TDMarkingStencil::New();
    stencil->SetName(carrier.name);
    stencil->SetWidth(carrier.Width());
    stencil->SetHeight(carrier.Height());
    const Label& label = carrier.label;
    for (int row = 0; row < carrier.rows; ++row)
        for (int column = 0; column < carrier.columns; ++column) {
            auto* element = TDMarkingElement::New();
            element->SetRect(
                TDRect(carrier.border + column * (label.width + carrier.gap) + label.margin,
                       carrier.border + row * (label.height + carrier.gap) + label.margin,
                       label.width - 2 * label.margin, label.height - 2 * label.margin));
            stencil->AddElement(element);
        }
    if (carrier.measured) {
        stencil->AddGroup(new TDMarkingGroup(carrier.border, carrier.border));
        stencil->EnsureGroup(); // every element in the group
    }
    return stencil;
}

TDMarkingFrame* NewFrame(const Sheet& sheet) {
    auto* frame = new TDMarkingFrame(sheet.width, sheet.height);
    frame->SetName(sheet.name);
    for (int row = 0; row < sheet.rows; ++row)
        for (int column = 0; column < sheet.columns; ++column) {
            auto* space = TDMarkingSpace::New();
            const Carrier& carrier = sheet.carrier;
            space->SetRect(TDRect(sheet.left + column * (carrier.Width() + sheet.gapX),
                                  sheet.top + row * (carrier.Height() + sheet.gapY),
                                  carrier.Width(), carrier.Height()));
            frame->AddSpace(space);
        }
    return frame;
}

// The program's built-in vector font as its default font is set: the face with the plotter
// flag is what the screen, the printers, the engravers and the label printer draw as strokes.
constexpr uint8_t kStrokeFontPitchAndFamily = 0x32;

// Black, of the height given: the program's stroke font where the plotter font is asked for,
// else Liberation Sans (the stand-in of Arial).
TDFontSelection TextFont(int32_t height, bool plotter) {
    TDFontSelection font;
    font.LogFont.lfHeight = int32_t(std::lround(height * kFontPixelsPerInch / 25400.0));
    font.LogFont.lfWeight = 400;
    font.LogFont.lfCharSet = 1;
    if (plotter) {
        font.LogFont.lfPitchAndFamily = kStrokeFontPitchAndFamily;
        std::strcpy(font.LogFont.lfFaceName, kVectorFontFace);
    } else {
        std::strcpy(font.LogFont.lfFaceName, "Arial");
    }
    font.PlotterFont = plotter ? 1 : 0;
    return font;
}

std::unique_ptr<TDMarking> NewTemplateMarking(const Sheet& sheet) {
    auto marking = std::make_unique<TDMarking>(NewFrame(sheet));
    marking->SetName(sheet.name);
    marking->GetDevice()->DrawContent = true; // the texts are printed

    marking->SetDefaultTextAttributes(
        TextFont(sheet.carrier.label.textHeight, sheet.carrier.measured));
    marking->InsertPage(0);
    const std::unique_ptr<TDMarkingStencil> stencil(NewStencil(sheet.carrier));
    for (int space = 0; space < marking->GetSpaceCount(); ++space)
        marking->PlaceStencil(stencil.get(), space, 0, 0);
    return marking;
}

bool Write(const std::filesystem::path& path, const TDXmlWritable* document) {
    if (SaveDocumentXml(path.string().c_str(), document))
        return true;
    std::cerr << "syslib_builder: cannot write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: syslib_builder <library folder>\n";
        return 2;
    }
    const std::filesystem::path library = argv[1];
    for (const char* folder : {"Templates", "Frames", "Carriers"})
        std::filesystem::create_directories(library / folder);
    bool written = true;
    for (const Sheet& sheet : kSheets) {
        const std::string name = sheet.name;
        const std::unique_ptr<TDMarkingFrame> frame(NewFrame(sheet));
        written &= Write(library / "Frames" / (name + ".lqfx"), frame.get());
        written &= Write(library / "Templates" / (name + ".lqtx"), NewTemplateMarking(sheet).get());
        const std::unique_ptr<TDMarkingStencil> stencil(NewStencil(sheet.carrier));
        written &= Write(library / "Carriers" / (std::string(sheet.carrier.name) + ".lqsx"),
                         stencil.get());
    }
    for (const Label& label : kFixtureLabels) {
        const std::unique_ptr<TDMarkingStencil> stencil(NewStencil(Single(label)));
        written &= Write(library / "Carriers" / (std::string(label.name) + ".lqsx"), stencil.get());
    }
    return written ? 0 : 1;
}
