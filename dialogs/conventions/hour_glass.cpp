/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction.
 */
#include "dialogs/conventions/hour_glass.h"

#include <QCursor>
#include <QGuiApplication>

TDHourGlass::TDHourGlass() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TDHourGlass::~TDHourGlass() {
    QGuiApplication::restoreOverrideCursor();
}
