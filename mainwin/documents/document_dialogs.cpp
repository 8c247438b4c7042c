#include "mainwin/documents/document_dialogs.h"

#include "dialogs/conventions/modal_form.h"
#include "windows/window_dialogs.h"

int TDDocumentDialogs::Run(TDModalForm& dialog) {
    return dialog.ShowModal();
}

bool TDDocumentDialogs::EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data) {
    return TDWindowDialogs().EditQuickInfo(owner, data);
}

TDDocumentDialogs& StandardDocumentDialogs() {
    static TDDocumentDialogs dialogs;
    return dialogs;
}
