#pragma once

// Building the filters' forms in code: controls with their designed object names, placed by the
// forms' layouts so that the captions of either language fit, captions from the plug-in's string
// table.

#include "plugins/common/plugin_text.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace plugin {

template <typename T> T* MakeControl(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Forms open centred on the screen.
inline void CentreOnScreen(QWidget* form) {
    if (QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
}

inline QString FormCaption(int32_t id) {
    return QString::fromUtf8(GetFormText(id));
}

} // namespace plugin
