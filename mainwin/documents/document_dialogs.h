#pragma once

// The dialogs the document commands run, behind one face so that a command can run without a
// modal loop: Run shows a dialog the command built and filled and answers its result;
// EditQuickInfo edits a document's properties (true after OK, the record changed in place).

class QWidget;
class TDModalForm;
struct TDDlgQuickInfoData;

class TDDocumentDialogs {
public:
    virtual ~TDDocumentDialogs() = default;
    virtual int Run(TDModalForm& dialog);
    virtual bool EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data);
};

// The dialogs themselves, shown modally.
TDDocumentDialogs& StandardDocumentDialogs();
