#pragma once

// Reading the document an editor edits from a file in the form its kind names, accepting only
// that document class. An XML file must hold that class's element at its root: the reader
// would otherwise build an empty document from a file of another kind.

#include "foundation/documents/document_file.h"

#include <cstdint>
#include <memory>

// The object read, or null with the result code in *code (no-magic for a file of another kind,
// damaged when no root element can be found). The texts of an XML file start from the default
// text attributes of the main interface given (none: the reader's own).
std::unique_ptr<TDAbstractReadable> ReadEditorDocument(const char* path, const DocumentKind& kind,
                                                       uint32_t readTag, uint32_t classTag,
                                                       DocumentFileInfo* info, int* code,
                                                       TDDataMainInterface* main);

// The same as the class T: null, the object dropped and the code no-magic, when it is of
// another class.
template <class T>
std::unique_ptr<T> ReadEditorDocumentAs(const char* path, const DocumentKind& kind,
                                        uint32_t readTag, DocumentFileInfo* info, int* code,
                                        TDDataMainInterface* main) {
    std::unique_ptr<TDAbstractReadable> object =
        ReadEditorDocument(path, kind, readTag, T::kClassTag, info, code, main);
    if (!object || !dynamic_cast<T*>(object.get())) {
        if (object)
            *code = kDocumentNoMagic;
        return nullptr;
    }
    return std::unique_ptr<T>(dynamic_cast<T*>(object.release()));
}
