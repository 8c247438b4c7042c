#pragma once

// The base of every document of the marking model: it holds the document's font and colour
// tables, which the derived document makes and deletes, and owns the default text attributes.

#include "foundation/persistence/font_selection.h"

class TDTextAttributes;
class TDTextRef;

// The kinds a document answers to in IsKind.
enum TDDocumentKind : int {
    kDocumentContinuousStrip = 0,
    kDocumentLabelStrip = 1,
    kDocumentMarking = 3,
};

class TDBaseDocument {
public:
    TDBaseDocument() = default;
    TDBaseDocument(const TDBaseDocument&) = delete;
    TDBaseDocument& operator=(const TDBaseDocument&) = delete;

    // True for the document's own kind only.
    virtual bool IsKind(int kind) const = 0;
    // Deletes the default text attributes; the tables are the derived document's.
    virtual ~TDBaseDocument();

    // The tables; const from a const document.
    const TDTextRef* GetTextRef() const { return TextRef; }
    TDTextRef* GetTextRef() { return TextRef; }
    // Made with their own defaults on the first call and kept from then on.
    TDTextAttributes* GetDefaultTextAttributes();
    // Replaces the default attributes by new ones built from the record.
    void SetDefaultTextAttributes(const TDFontSelection& selection);

protected:
    TDTextRef* TextRef = nullptr;

private:
    TDTextAttributes* DefaultTextAttributes = nullptr;
};
