/*
 * Gives the whole application one style and one fixed palette; widgets without colours of their
 * own take theirs from here.
 */
#include "mainwin/window/office_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void ApplyOfficeStyle(QApplication& application) {
    // The factory returns null for a style it does not know, and the current style then stays. The
    // application takes ownership of the one set.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    QPalette palette;
    const QColor frame(0xF0, 0xF0, 0xF0);
    const QColor text(0x20, 0x20, 0x20);
    const QColor selection(0x33, 0x77, 0xCC);
    palette.setColor(QPalette::Window, frame);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, frame);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, text);
    // The calls above set a role for every colour group, disabled included, so these greys must
    // follow them or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA0, 0xA0, 0xA0));
    application.setPalette(palette);
}
