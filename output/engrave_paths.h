#pragma once

// The two builders of engraving paths: one walks a marking (pages, spaces, stencils, elements,
// their borders and their text contents), one lets the objects of a vector drawing draw
// themselves on the engraving engine. Both report progress after every element or object
// through a callback that may stop the build, and can mirror the finished path along x.
//
// Text contents in the program's vector font ("markaFont" with the plotter flag) are drawn
// through a vector text; any other face is engraved from its outlines.

#include "output/engrave_path.h"

class TDContent;
class TDEngraveFontCache;
class TDMarking;
class TDVecDocument;

// What a build found worth telling the user.
struct EngraveBuildReport {
    // Some content had more text than is laid out, and the rest was not engraved.
    bool TextCut = false;
};

// True when the path was built (also with nothing to do); false for a missing argument, no
// memory for the font cache, or a stop by the callback (the points appended so far stay).
bool BuildMarkingEngravePath(const TDMarking* marking, const EngraveOptions* options,
                             const EngraveScale* scale, TDEngravePath* path,
                             EngraveProgressCallback progress, void* userData,
                             EngraveBuildReport* report = nullptr);
// False for a missing argument or a stop, else true. Mirroring (about the machine's travel,
// the drawing's x offset taking part) happens also after a stop.
bool BuildDrawingEngravePath(const TDVecDocument* drawing, const EngraveOptions* options,
                             const EngraveScale* scale, TDEngravePath* path,
                             EngraveProgressCallback progress, void* userData);

// Engraves a text content: clip rectangle in steps, layout rectangle in micrometres (origin and
// size). False only for a missing argument.
bool EngraveTextContent(const EngraveContext* context, TDEngraveFontCache* cache,
                        const TDMarking* marking, const EngraveOptions* options,
                        const TDContent* content, const RECT* clip, const TDRect* layout,
                        TDEngravePath* path);
// The content's text in the built-in vector font at the content font's height and width,
// aligned in the layout rectangle for the content's orientation; its strokes clipped.
bool EngraveVectorFontText(const EngraveContext* context, TDEngraveFontCache* cache,
                           const TDMarking* marking, const EngraveOptions* options,
                           const TDContent* content, const RECT* clip, const TDRect* layout,
                           TDEngravePath* path);
