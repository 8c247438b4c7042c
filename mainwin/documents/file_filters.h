#pragma once

// The filters of the document file dialogs, each "<kind name> (*.<ext>)|*.<ext>" with the kind's
// name from the language table, and what the save dialog takes for each save kind. Documents are
// always saved in the XML form; the binary extensions are only read.

#include <initializer_list>
#include <string>

enum class TDFileFilter {
    MarkingBinary,
    MarkingXml,
    InkjetBinary,
    InkjetXml,
    StencilBinary,
    StencilXml,
    FrameBinary,
    FrameXml,
    TemplateBinary,
    TemplateXml,
    Macro,
    DrawingBinary,
    DrawingXml,
    All,
};

// One filter, and filters joined with a vertical bar in the order given.
std::u16string FileFilterText(TDFileFilter filter);
std::u16string JoinFileFilters(std::initializer_list<TDFileFilter> filters);

// The save kinds of the save dialog.
constexpr int kSaveKindMarking = 7; // markings and strips
constexpr int kSaveKindStencil = 8;
constexpr int kSaveKindFrame = 9;
constexpr int kSaveKindTemplate = 10;
constexpr int kSaveKindDrawing = 16;
constexpr int kSaveKindInkjet = 17;

enum class TDSaveFolder { ProjectNode, UserLibrary };

struct TDSaveKindSettings {
    TDFileFilter filter;
    const char* defaultExtension; // without the dot
    TDSaveFolder folder;
};

// The settings of a save kind; null for any other kind, which leaves the dialog as it was.
const TDSaveKindSettings* FindSaveKindSettings(int kind);

// The name of a new document until it is saved (at most 260 characters).
std::u16string NewDocumentName();
