#pragma once

// The standard names of the freedesktop icon theme that the program's own command pictures
// (data/icons/commands/<name>.svg) stand for: where the theme has a picture of the name, it is
// shown in place of the program's own.

#include <cstring>

namespace standard_icon_names {

struct StandardPicture {
    const char* own;
    const char* standardName;
};

inline constexpr StandardPicture kStandardNames[] = {
    {"new-marking", "document-new"},
    {"open", "document-open"},
    {"save", "document-save"},
    {"print", "document-print"},
    {"cut", "edit-cut"},
    {"copy", "edit-copy"},
    {"paste", "edit-paste"},
    {"delete", "edit-delete"},
    {"undo", "edit-undo"},
    {"redo", "edit-redo"},
    {"zoom-fit", "zoom-fit-best"},
    {"font", "preferences-desktop-font"},
    {"rotate", "object-rotate-right"},
    {"align-left", "format-justify-left"},
    {"align-center", "format-justify-center"},
    {"align-right", "format-justify-right"},
    {"object-properties", "document-properties"},
};

// The standard name the own picture stands for; null for none.
inline const char* StandardNameOf(const char* own) {
    for (const StandardPicture& row : kStandardNames)
        if (std::strcmp(row.own, own) == 0)
            return row.standardName;
    return nullptr;
}

} // namespace standard_icon_names
