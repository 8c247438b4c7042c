#pragma once

// Shows a document window made by a test in the main window the way the program shows the ones
// it opens: the document host hooks it up (drops, the drawing tools) and the document commands
// present it.

#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/document_host.h"
#include "mainwin/window/frm_main.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <QMdiSubWindow>

inline QMdiSubWindow* PresentDocumentWindow(TfrmMain& main, QWidget* child) {
    TDDocumentCommands& documents = *main.Documents();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        documents.Host()->HookMarkingWindow(marking);
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        documents.Host()->HookStripWindow(strip);
    else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        documents.Host()->HookDrawingWindow(drawing);
    return documents.Present(child, child->windowTitle().toStdU16String());
}
