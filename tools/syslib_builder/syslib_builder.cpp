// Writes the system library the program ships: the marking templates a user starts from
// ("Templates"), the frames they are laid out on ("Frames") and the stencils of their labels and
// of the label printer's fixtures ("Carriers"), as the program itself saves them (XML).
// Usage: syslib_builder <library folder>
//
// A sheet is a page of equal labels in rows and columns; each label is a space of the frame
// holding one stencil of one text element inset by a margin. A template holds one page with an
// empty text in every element, ready to be filled or numbered.

#include "foundation/documents/document_file.h"
#include "foundation/persistence/font_selection.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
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

struct Sheet {
    const char* name; // of the frame and the template
    int32_t width, height;
    Label label;
    int columns, rows;
    int32_t left, top;  // of the first label
    int32_t gapX, gapY; // between labels
};

constexpr Label kLabel70x37{"Label 70 x 37 mm", 70000, 37000, 3000, 5000};
constexpr Label kLabel48x25{"Label 48.5 x 25.4 mm", 48500, 25400, 2000, 4000};
constexpr Label kLabel99x42{"Label 99 x 42 mm", 99000, 42000, 3000, 6000};
constexpr Label kMarker10x5{"Marker 10 x 5 mm", 10000, 5000, 500, 3000};
constexpr Label kMarker12x6{"Marker 12 x 6 mm", 12000, 6000, 500, 3500};
constexpr Label kPlate27x18{"Plate 27 x 18 mm", 27000, 18000, 1500, 5000};

constexpr Sheet kSheets[] = {
    {"A4 labels 70 x 37 mm", kA4Width, kA4Height, kLabel70x37, 3, 8, 0, 500, 0, 0},
    {"A4 labels 48.5 x 25.4 mm", kA4Width, kA4Height, kLabel48x25, 4, 10, 8000, 21500, 0, 0},
    {"A4 card markers 10 x 5 mm", kA4Width, kA4Height, kMarker10x5, 12, 20, 17500, 32000, 5000,
     7000},
    {"A3 labels 99 x 42 mm", kA3Width, kA3Height, kLabel99x42, 3, 10, 0, 0, 0, 0},
    {"A3 card plates 27 x 18 mm", kA3Width, kA3Height, kPlate27x18, 8, 16, 19500, 21000, 6000,
     6000},
};

// The stencils of the label printer's fixtures, which the recognition table names.
constexpr Label kFixtureLabels[] = {kMarker10x5, kMarker12x6, kPlate27x18};

TDMarkingStencil* NewStencil(const Label& label) {
    auto* stencil = TDMarkingStencil::New();
    stencil->SetName(label.name);
    stencil->SetWidth(label.width);
    stencil->SetHeight(label.height);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(label.margin, label.margin, label.width - 2 * label.margin,
                            label.height - 2 * label.margin));
    stencil->AddElement(element);
    return stencil;
}

TDMarkingFrame* NewFrame(const Sheet& sheet) {
    auto* frame = new TDMarkingFrame(sheet.width, sheet.height);
    frame->SetName(sheet.name);
    for (int row = 0; row < sheet.rows; ++row)
        for (int column = 0; column < sheet.columns; ++column) {
            auto* space = TDMarkingSpace::New();
            space->SetRect(TDRect(sheet.left + column * (sheet.label.width + sheet.gapX),
                                  sheet.top + row * (sheet.label.height + sheet.gapY),
                                  sheet.label.width, sheet.label.height));
            frame->AddSpace(space);
        }
    return frame;
}

// Liberation Sans (the stand-in of Arial) in black, of the height given.
TDFontSelection TextFont(int32_t height) {
    TDFontSelection font;
    font.LogFont.lfHeight = int32_t(std::lround(height * kFontPixelsPerInch / 25400.0));
    font.LogFont.lfWeight = 400;
    font.LogFont.lfCharSet = 1;
    std::strcpy(font.LogFont.lfFaceName, "Arial");
    return font;
}

std::unique_ptr<TDMarking> NewTemplateMarking(const Sheet& sheet) {
    auto marking = std::make_unique<TDMarking>(NewFrame(sheet));
    marking->SetName(sheet.name);
    marking->GetDevice()->DrawContent = true; // the texts are printed

    marking->SetDefaultTextAttributes(TextFont(sheet.label.textHeight));
    marking->InsertPage(0);
    const std::unique_ptr<TDMarkingStencil> stencil(NewStencil(sheet.label));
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
        const std::unique_ptr<TDMarkingStencil> stencil(NewStencil(sheet.label));
        written &=
            Write(library / "Carriers" / (std::string(sheet.label.name) + ".lqsx"), stencil.get());
    }
    for (const Label& label : kFixtureLabels) {
        const std::unique_ptr<TDMarkingStencil> stencil(NewStencil(label));
        written &= Write(library / "Carriers" / (std::string(label.name) + ".lqsx"), stencil.get());
    }
    return written ? 0 : 1;
}
