#pragma once

// An icon whose picture is made when it is first drawn or asked about (its size, its pixmap,
// whether it is null), and then answers as that picture does: a window can hand out the icons
// of commands and items it may never show without reading or drawing their pictures at start.

#include <QIcon>

#include <functional>

// The icon that the make gives, made once, on first use, by whichever copy is used first.
QIcon DeferredIcon(std::function<QIcon()> make);
