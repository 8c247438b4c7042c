/*
 * Builds a document object from its binary or XML form, held in memory or in a file, and reports
 * failure through a result code. The file functions load the whole image, hand its bytes to the
 * reader of the form and close the image before returning. Both forms end in Construct, which asks
 * the object factory for the class of a tag and checks that it can read that form. Binary data
 * pass the header checks before an object is made; XML is parsed first.
 */
#include "foundation/documents/data_main_interface.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/document_file_support.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/system/file_image.h"
#include "foundation/system/last_error_stack.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kNewestFormatVersion = kCurrentFormatVersion;
constexpr uint32_t kTooOldVersion = 0x00090900;

// Builds the object of the tag, turning a damaged record into code 4 instead of a crash or a
// half-read document.
template <typename Reader, typename Readable>
TDAbstractReadable* Construct(uint32_t tag, Reader& reader, int& code) {
    TDAbstractReadable* object = nullptr;
    try {
        object = TDPtlObjectFactory::GetInstance()->CreateObject(tag, reader);
    } catch (const std::bad_alloc&) {
        SetLastErrorCode(ENOMEM);
        code = kDocumentSystemError;
        return nullptr;
    } catch (...) {
        code = kDocumentDamaged;
        return nullptr;
    }
    // The factory may know the tag yet build a class without this form. Such an object is deleted
    // and code stays unchanged, so callers must look at the pointer as well as the code.
    if (object && !dynamic_cast<Readable*>(object)) {
        delete object;
        object = nullptr;
    }
    return object;
}

// The file read whole by the reader of its form, called with the tag, the bytes (which it may
// change: the image is dropped after the read) and the code.
template <class Read>
TDAbstractReadable* ReadDocumentFile(const Read& read, uint32_t tag, const char* path,
                                     DocumentFileInfo* info, int* code) {
    SetDocumentResult(code, kDocumentOk);
    FileImage* image = OpenFileImage(path, 0);
    if (!image) {
        SetDocumentResult(code, kDocumentSystemError);
        return nullptr;
    }
    FillDocumentFileInfo(image, info);
    TDAbstractReadable* document = read(tag, image->data, image->size, code);
    // The bytes are gone after this, so a document must not keep pointers into them. A failed
    // close also discards a document that was read well and replaces its code.
    if (!CloseFileImage(&image)) {
        delete document;
        SetDocumentResult(code, kDocumentSystemError);
        return nullptr;
    }
    return document;
}

// Builds the object of the tag from a parsed document, its texts starting from the main
// interface's default text attributes (the reader's own without one).
TDAbstractReadable* ReadParsedXml(TDDataMainInterface* main, uint32_t tag, TDXmlDocument& document,
                                  int* code) {
    TDDataReaderContext context(0);
    if (main) {
        TDFontSelection selection;
        main->GetStripTextDefaults(selection);
        context.SetStripTextDefaults(selection);
        main->GetMarkingTextDefaults(selection);
        context.SetMarkingTextDefaults(selection);
    }
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
    int result = kDocumentOk;
    TDAbstractReadable* object = Construct<TDXmlReader, TDXmlReadable>(tag, reader, result);
    // Construct can return an object even though the nesting was too deep, so the reader is asked
    // afterwards and the object dropped.
    if (object && reader.NestingTooDeep()) {
        delete object;
        object = nullptr;
        result = kDocumentDamaged;
    }
    SetDocumentResult(code, result);
    if (result == kDocumentOk)
        ClearLastError();
    return object;
}

// An XML file's image, parsed where it stands rather than copied.
TDAbstractReadable* ReadXmlImage(TDDataMainInterface* main, uint32_t tag, unsigned char* data,
                                 uint32_t size, int* code) {
    SetDocumentResult(code, kDocumentOk);
    TDXmlDocument document;
    if (!document.ParseInPlace(reinterpret_cast<char*>(data), data ? size : 0)) {
        // Opening a damaged file as an empty document would let the next save destroy it.
        SetDocumentResult(code, kDocumentDamaged);
        return nullptr;
    }
    return ReadParsedXml(main, tag, document, code);
}

TDAbstractReadable* ReadBinaryImage(uint32_t tag, unsigned char* data, uint32_t size, int* code) {
    return ReadBinaryDocument(tag, data, size, code);
}

} // namespace

// A system error has no key because its reason is kept in the last error code. Codes without a
// case, such as kDocumentNoStream, get the unknown key.
const char* DocumentResultKey(int code) {
    switch (code) {
    case kDocumentSystemError:
        return nullptr;
    case kDocumentNoMagic:
        return "IDS_ERR_FILE_SIG";
    case kDocumentDamaged:
        return "IDS_ERR_FILE_CORRUPT";
    case kDocumentVersionOld:
        return "IDS_ERR_FILE_VERSION_OLD";
    case kDocumentVersionNew:
        return "IDS_ERR_FILE_VERSION_NEW";
    default:
        return "IDS_ERR_UNKNOWN";
    }
}

const DocumentKind& InitEmptyDocumentKind() {
    static const DocumentKind empty{0, 0};
    return empty;
}

// Maps a header's version to the common numbering. For a stnc header, 0x00030102 gives
// kOldestFormatVersion, 0x00030101 gives kTooOldVersion, and 0x00030103 is returned unchanged for
// the caller's range check.
uint32_t GetHeaderVersion(const DocumentHeader& header) {
    // The old kinds were written with versions of their own.
    struct OldKind {
        uint32_t tag;
        uint32_t version;
    };
    static constexpr OldKind kOldKinds[] = {
        {MakeClassTag("stnc"), 0x00030102},
        {MakeClassTag("insc"), 0x00030106},
        {MakeClassTag("tmpl"), 0x00030104},
        {MakeClassTag("fram"), 0x00030101},
    };
    for (const OldKind& kind : kOldKinds)
        if (header.tag == kind.tag) {
            if (header.version == kind.version)
                return kOldestFormatVersion;
            if (header.version < kind.version)
                return kTooOldVersion;
            return header.version;
        }
    // A tag outside the table with version 0 counts as the oldest format.
    return header.version == 0 ? kOldestFormatVersion : header.version;
}

TDAbstractReadable* ReadBinaryDocument(uint32_t tag, const void* data, uint32_t size, int* code) {
    SetDocumentResult(code, kDocumentOk);
    // The stream takes its length as int: 0x80000000 would turn negative in the cast below.
    if (size > uint32_t(INT32_MAX)) {
        SetDocumentResult(code, kDocumentDamaged);
        return nullptr;
    }
    ByteStream* stream = ByteStreamCreate(const_cast<void*>(data), data ? int(size) : 0);
    if (!stream) {
        SetDocumentResult(code, kDocumentNoStream);
        return nullptr;
    }
    int result = kDocumentOk;
    TDAbstractReadable* object = nullptr;
    DocumentHeader header;
    const void* headerBytes = ByteStreamReserve(stream, kDocumentHeaderRecordSize, false);
    // Copied rather than read through a cast pointer, since the input bytes need not be aligned
    // for the struct.
    if (headerBytes)
        std::memcpy(&header, headerBytes, sizeof(header));
    uint32_t version = 0;
    const void* jobData = nullptr;
    uint32_t context[2] = {0, 0};
    // The order matters: header is filled only when headerBytes is not null, and the version
    // counts only once magic and sizes fit. Input too short for the header record therefore
    // reports kDocumentNoMagic, while a file with a good header but bytes missing or added fails
    // the exact totalSize test and counts as damaged.
    if (!headerBytes || header.magic != kDocumentMagic) {
        result = kDocumentNoMagic;
    } else if (header.totalSize != size || header.headerLength != kDocumentHeaderLength) {
        result = kDocumentDamaged;
    } else if ((version = GetHeaderVersion(header)) < kOldestFormatVersion) {
        result = kDocumentVersionOld;
    } else if (version > kNewestFormatVersion) {
        result = kDocumentVersionNew;
    } else if (!(jobData = ByteStreamReserve(stream, kDocumentJobDataSize, false))) {
        result = kDocumentDamaged;
    } else {
        // Classes choose their layout by this version, as TDMetaInformation does for Creator, so
        // it is set before the body is read.
        context[1] = version;
        ByteStreamSetContext(stream, context);
        TDDataReaderContext readerContext(version);
        TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &readerContext);
        object = Construct<TDBinaryReader, TDBinaryReadable>(tag, reader, result);
        if (object && (reader.Failed() || stream->error != kByteStreamOk)) {
            // The body ended early or held a value its class refused.
            delete object;
            object = nullptr;
            result = kDocumentDamaged;
        }
        if (object) {
            // The job data are applied after the body because constructing the object may create
            // or replace its meta information. The header's texts and times thus override the
            // body's, while Name is left alone.
            if (auto* withMeta = dynamic_cast<TDWithMetaInformation*>(object)) {
                TDMetaRecord record;
                std::memcpy(&record, jobData, sizeof(record));
                withMeta->SetMetaRecord(record);
            }
            ClearLastError();
        }
        // With an object the error was cleared just above, so this concerns only a null object
        // that came without a code but with an error set.
        if (result == kDocumentOk && GetLastErrorCode() != 0)
            result = kDocumentSystemError;
    }
    FreeStreamKeepingError(stream);
    SetDocumentResult(code, result);
    if (result != kDocumentOk) {
        delete object;
        return nullptr;
    }
    return object;
}

TDAbstractReadable* ReadXmlDocument(uint32_t tag, const void* data, uint32_t size, int* code) {
    SetDocumentResult(code, kDocumentOk);
    TDXmlDocument document;
    // Uses Parse, not ParseInPlace: the caller's data are const and must not be changed.
    if (!document.Parse({static_cast<const char*>(data), data ? size : 0})) {
        SetDocumentResult(code, kDocumentDamaged);
        return nullptr;
    }
    return ReadParsedXml(nullptr, tag, document, code);
}

std::unique_ptr<TDAbstractReadable> ReadBinaryDocumentFile(uint32_t tag, const char* path,
                                                           DocumentFileInfo* info, int* code) {
    return std::unique_ptr<TDAbstractReadable>(
        ReadDocumentFile(ReadBinaryImage, tag, path, info, code));
}

std::unique_ptr<TDAbstractReadable> ReadXmlDocumentFile(uint32_t tag, const char* path,
                                                        DocumentFileInfo* info, int* code,
                                                        TDDataMainInterface* main) {
    // ReadDocumentFile calls its reader with four arguments, so the lambda carries main along;
    // with a null main the reader's own text defaults apply.
    const auto read = [main](uint32_t readTag, unsigned char* data, uint32_t size, int* readCode) {
        return ReadXmlImage(main, readTag, data, size, readCode);
    };
    return std::unique_ptr<TDAbstractReadable>(ReadDocumentFile(read, tag, path, info, code));
}
