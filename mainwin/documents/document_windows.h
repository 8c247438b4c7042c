#pragma once

// The editor windows by their class, as the document commands tell them apart: the window
// classes of the child windows, their file names, and the document kinds (class tags) each
// window class opens.

#include <cstdint>
#include <string>

class QWidget;

enum class TDWindowClass { None, Marking, Strip, Stencil, Frame, Drawing };

TDWindowClass WindowClassOf(const QWidget* window);
// The path the window's document was read from or saved under; empty for a new document and
// for any other widget.
std::string WindowFileName(QWidget* window);
// The file-name part of a path, which captions show.
std::string FileNameOnly(const std::string& path);
// The extension of a path with its dot; empty without one.
std::string FileExtensionOf(const std::string& path);

// How a class tag of a document file is opened.
enum class TDDocumentGroup {
    None,              // not a document of this program
    Stencil,           // "stnc", "mstx"
    Marking,           // "insc", "mark"
    ContentCollection, // "cntc"
    Template,          // "tmpl", "tmpn", "mtmp"
    Frame,             // "fram", "mfrm"
    MarkedStencil,     // "mstn", "mmst": not editable
    Drawing,           // "docu", "draw"
    Strip,             // "stcx", "stlx", "strx"
};
TDDocumentGroup DocumentGroupOf(uint32_t tag);
