#pragma once

// What the explorer's commands know of document files: their kind by extension, which kinds
// carry meta information, and the meta texts in the user's text.

#include <string>

// The document kind of a file name's extension (0 for none).
int ExplorerDocumentKind(const std::string& name);
// The kinds that carry meta information: markings, stencils, frames, templates and drawings.
bool HasExplorerMetaTexts(int kind);

// The longest meta text the user may enter.
constexpr int kExplorerMetaTextLength = 99;
// A meta record's text field as the user's text.
std::u16string ExplorerMetaText(const char* field);
// Writes the user's text into a meta record's text field, cut to kExplorerMetaTextLength.
void SetExplorerMetaText(char* field, const std::u16string& text);
