#pragma once

// Small file-name tests shared by the windows, and the document kind and explorer image of each
// document extension. Extensions compare ASCII case-blind.

#include <string>

// Removes every trailing backslash.
void RemoveTrailingBackslashes(std::string& path);
// False when the name holds any of \ / : * ? " < > |.
bool IsValidFileName(const std::string& name);
// The path without its extension (the last dot after the last separator and what follows).
std::string StripFileExt(const std::string& path);
// False for a null or empty extension; a dot is put in front when missing.
bool HasFileExt(const std::string& path, const char* extension);
// Of an extension with its dot: 1 marking, 2 stencil, 3 frame, 4 template, 5 "lqm", 6 vector
// drawing, 0 any other.
int GetDocumentKindOfExtension(const std::string& extension);
// The image of the extension in the main window's explorer; 0 for any other.
int GetExplorerImageIndex(const std::string& extension);
