/*
 * Runs dialogs modally behind a virtual call and shares one instance, built on first use.
 */
#include "mainwin/documents/document_dialogs.h"

#include "dialogs/conventions/modal_form.h"

int TDDocumentDialogs::Run(TDModalForm& dialog) {
    return dialog.ShowModal();
}

TDDocumentDialogs& StandardDocumentDialogs() {
    static TDDocumentDialogs dialogs;
    return dialogs;
}
