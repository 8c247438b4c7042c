#pragma once

// Pictures of tool bar buttons, menu commands and windows: the freedesktop icon theme's picture
// of a standard name where the theme has one, else a picture of the program's own (an SVG among
// its resources, ":/icons/..."). Each picture is looked up once and kept for the life of the
// program: without an installed icon theme a lookup walks every theme folder each time it is
// asked. The lookup and the reading of the picture wait until the icon is first drawn or asked
// for its sizes or pixels (it answers "not null" unmade, as it always has a picture), so that the
// commands of menus and tool bars not yet shown cost nothing at start.

#include <QIcon>
#include <QString>

// The theme's picture of the standard name (none for null), else the program's own picture.
const QIcon& ThemeIcon(const char* standardName, const QString& ownPicture);
