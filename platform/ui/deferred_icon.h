#pragma once

// An icon whose picture is made when it is first drawn or asked about (its size, its pixmap,
// whether it is null), and then answers as that picture does: a window can hand out the icons
// of commands and items it may never show without reading or drawing their pictures at start.

#include <QIcon>

#include <functional>

// How an icon that is not yet made answers whether it is null.
enum class DeferredIconKind {
    MayBeNull,  // made to answer
    HasPicture, // answers "not null" unmade: a widget sizing itself for the picture reads nothing
};

// The icon that the make gives, made once, on first use, by whichever copy is used first.
QIcon DeferredIcon(std::function<QIcon()> make,
                   DeferredIconKind kind = DeferredIconKind::MayBeNull);
