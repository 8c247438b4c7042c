#pragma once

// The dialogs the document commands run, behind one face so that a command can run without a
// modal loop: Run shows a dialog the command built and filled and answers its result.

class TDModalForm;

class TDDocumentDialogs {
public:
    virtual ~TDDocumentDialogs() = default;
    virtual int Run(TDModalForm& dialog);
};

// The dialogs themselves, shown modally.
TDDocumentDialogs& StandardDocumentDialogs();
