/*
 * Picks the XML or binary reader by the kind's format; the class tag is checked here for XML
 * alone, before the document is built, and a binary file's class is left to ReadEditorDocumentAs.
 */
#include "editors/core/document_reading.h"

std::unique_ptr<TDAbstractReadable> ReadEditorDocument(const char* path, const DocumentKind& kind,
                                                       uint32_t readTag, uint32_t classTag,
                                                       DocumentFileInfo* info, int* code,
                                                       TDDataMainInterface* main) {
    *code = kDocumentOk;
    if (kind.format == kDocumentFormXml) {
        XmlRootInfo root{};
        // A failure that left the code at ok becomes damaged, so this null carries an error.
        if (!ReadXmlRootKind(path, &root, code)) {
            if (*code == kDocumentOk)
                *code = kDocumentDamaged;
            return nullptr;
        }
        if (root.tag != classTag) {
            *code = kDocumentNoMagic;
            return nullptr;
        }
        return ReadXmlDocumentFile(readTag, path, info, code, main);
    }
    return ReadBinaryDocumentFile(readTag, path, info, code);
}
