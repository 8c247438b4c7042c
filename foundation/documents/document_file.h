#pragma once

// Document files in their two forms. The binary form is a 1024-byte header (a 256-byte header
// record and 768 bytes of job data) followed by the document's binary body; the XML form is the
// document's element tree. Paths are narrow (Windows-1252) text.

#include "foundation/documents/meta_record.h"
#include "foundation/persistence/persistent_data.h"
#include "platform/files/posix_file.h"

#include <cstdint>
#include <memory>

class TDDataMainInterface;

// Result codes of the readers.
enum DocumentReadResult : int {
    kDocumentOk = 0,          // no failure reported
    kDocumentSystemError = 1, // the thread's last error is set
    kDocumentNoStream = 2,    // no stream could be made over the data
    kDocumentNoMagic = 3,     // shorter than the header, or the magic is not "RMLQ"
    kDocumentDamaged = 4,
    kDocumentVersionOld = 5, // older than 0x01000100
    kDocumentVersionNew = 6, // newer than 0x04000100
};

// The language key of a result code's message; null for code 1, whose message is the system
// error's text.
const char* DocumentResultKey(int code);

constexpr int kDocumentHeaderSize = 1024;
constexpr int kDocumentHeaderRecordSize = 256;
constexpr int kDocumentJobDataSize = 768;
constexpr uint32_t kDocumentHeaderLength = 28;
constexpr uint32_t kOldestFormatVersion = 0x01000100;

// Class tag and form of a document file as recognised from its content.
struct DocumentKind {
    uint32_t tag;    // 0 unknown
    uint32_t format; // 0 binary, 1 XML
};
constexpr uint32_t kDocumentFormBinary = 0;
constexpr uint32_t kDocumentFormXml = 1;
// The shared empty kind {0, 0}.
const DocumentKind& InitEmptyDocumentKind();

// The first 28 bytes of the binary header, little-endian.
struct DocumentHeader {
    uint32_t magic; // "RMLQ"
    uint32_t tag;
    uint32_t version;
    uint32_t totalSize;    // 1024 + body size
    uint32_t headerLength; // 28
    uint32_t reserved1;
    uint32_t reserved2;
};
static_assert(sizeof(DocumentHeader) == 28);
constexpr uint32_t kDocumentMagic = MakeClassTag("RMLQ");

struct XmlRootInfo {
    uint32_t tag;
    char name[64];
};

struct DocumentFileInfo {
    bool readOnly;
    platform::FileTime creationTime;
    platform::FileTime lastWriteTime;
};

// Reads a document of the class of the tag; the tag in the header is not compared with it.
// Null on failure, with the result code in *code. The texts of an XML document start from the
// default text attributes of the main interface given (none: the reader's own).
std::unique_ptr<TDAbstractReadable> ReadBinaryDocumentFile(uint32_t tag, const char* path,
                                                           DocumentFileInfo* info, int* code);
std::unique_ptr<TDAbstractReadable> ReadXmlDocumentFile(uint32_t tag, const char* path,
                                                        DocumentFileInfo* info, int* code,
                                                        TDDataMainInterface* main = nullptr);
TDAbstractReadable* ReadBinaryDocument(uint32_t tag, const void* data, uint32_t size, int* code);
TDAbstractReadable* ReadXmlDocument(uint32_t tag, const void* data, uint32_t size, int* code);

// Write the file through a temporary file beside it, renamed over the target only when every
// write succeeded: a failed save leaves the previous file as it was and answers false with the
// thread's last error set. An exception of the document's writer fails the save the same way
// (ENOTSUP for an object without a form in the file's kind); none leaves these functions.
bool WriteBinaryDocumentFile(uint32_t tag, const char* path, const TDBinaryWritable* document);
bool WriteXmlDocumentFile(const char* path, const TDXmlWritable* document);
bool SaveDocumentBinary(const char* path, const TDBinaryWritable* document);
bool SaveDocumentXml(const char* path, const TDXmlWritable* document);

bool ReadDocumentHeader(const char* path, DocumentHeader* header, int* code);
bool ReadXmlRootKind(const char* path, XmlRootInfo* root, int* code);
DocumentKind DetectDocumentKind(const char* path);
bool ReadDocumentMetaBlock(const char* path, TDMetaRecord* record, DocumentFileInfo* info,
                           int* code);
// Rewrites the job data of a binary document file; header and body stay unchanged. Refuses a
// file that does not start with a valid binary header.
bool WriteDocumentMetaBlock(const char* path, const TDMetaRecord* record);

// The effective format version of a header.
uint32_t GetHeaderVersion(const DocumentHeader& header);
