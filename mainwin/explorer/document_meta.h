#pragma once

// The descriptive texts of a document file in either of its forms, for the explorer's
// properties and search. A binary document keeps them in the job data of its header; a document
// in the XML form keeps them in the meta information of its element tree, which is read and
// written back through the document's own XML reader and writer. Model-level: no widgets.

#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_record.h"

#include <cstdint>
#include <string>

// Reads the seven texts and the three times of the file (a file-system path) into *record and
// its read-only flag and times into *info (when given); *form becomes kDocumentFormBinary or
// kDocumentFormXml (when given). False with the reader's result code in *code when the file is
// neither form of a document with meta information (kDocumentNoMagic for a foreign file, a
// short file and an XML file of no such class). An XML document is read with the default text
// attributes of the main interface given (none: the reader's own), here and below.
bool ReadExplorerDocumentMeta(const std::string& path, TDMetaRecord* record, DocumentFileInfo* info,
                              uint32_t* form, int* code, TDDataMainInterface* main = nullptr);

// Replaces the seven texts of the file's meta information by those of texts (each cut to 99
// characters); the times and everything else of the file stay. The file is rewritten in its own
// form, through a temporary file, so a failure leaves it as it was. False with *code set as by
// ReadExplorerDocumentMeta when the file cannot be read, or with code kDocumentSystemError and
// the thread's last error when it cannot be written.
bool WriteExplorerDocumentTexts(const std::string& path, const TDMetaRecord& texts, int* code,
                                TDDataMainInterface* main = nullptr);
