#pragma once

// Builds the XML form of a document in memory: every value is a child element whose text is the
// value; attributes carry only formats, encodings, references and list indexes. Numbers are
// written in the C locale whatever the user's locale.

#include "foundation/persistence/persistent_data.h"
#include "platform/types/win_types.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
class XMLNode;
} // namespace tinyxml2

class TDXmlWriter : public virtual TDAbstractWriter {
public:
    // An empty document with the declaration version "1.0", encoding "utf-8".
    TDXmlWriter();
    ~TDXmlWriter() override;
    TDXmlWriter(const TDXmlWriter&) = delete;
    TDXmlWriter& operator=(const TDXmlWriter&) = delete;

    // A new last child of the current node, which becomes the current node and last element.
    void BeginElement(const char* name);
    // The current node becomes the last element, and its parent the current node.
    void EndElement();

    void WriteInt(const char* name, int32_t value);       // "-5"
    void WriteHex(const char* name, uint32_t value);      // "0xFFFFFFFF"
    void WriteBool(const char* name, bool value);         // "True" / "False"
    void WriteDouble(const char* name, double value);     // "0.500000"
    void WriteString(const char* name, const char* text); // Windows-1252 text, as UTF-8
    void WriteWideString(const char* name, const char16_t* text);
    void WriteText(const char* name, const char* utf8);           // the bytes unchanged
    void WriteDateTime(const char* name, const SYSTEMTIME& time); // "2007-03-05T14:30:00"
    void WriteColor(const char* name, COLORREF color);            // Format="RGB", "0x00FF00"
    // Upper-case hexadecimal text with Format (when given) and Encoding="Hex"; nothing for no
    // data or a size of 0 or less.
    void WriteBinary(const char* name, const char* format, const void* data, int size);
    void WriteFlag(const char* name);                 // an empty element
    void WriteReference(const char* name, int index); // RefersToID="index"
    // The element the object's WriteXml writes; nothing for a null object.
    void WriteObject(const TDXmlWritable* object);
    // The object's element with the attribute ID = index.
    void WriteListItem(int index, const TDXmlWritable* object);

    // Attributes of the last element.
    void SetAttribute(const char* name, const char* value);
    void SetAttributeInt(const char* name, int32_t value);
    // printf-style in the C locale, at most 255 characters.
    void SetAttributeFormat(const char* name, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // A text node of the last element: Windows-1252 text as UTF-8, or printf-style in the C
    // locale with at most 1023 characters.
    void AddText(const char* text);
    void AddTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Prints the whole document, from depth 0, to an open file; false when a write failed.
    bool SaveToFile(FILE* file);
    // The printed document as bytes (without terminator).
    std::string Print();
    // Prints the document and hands the bytes to the sink in one piece, without a copy; answers
    // what the sink answers.
    bool PrintTo(const std::function<bool(const char* data, size_t size)>& sink);

    tinyxml2::XMLDocument& GetDocument() { return document_; }

private:
    void AddUtf8Text(const char* utf8);
    void WriteValue(const char* name, const char* utf8);

    std::unique_ptr<tinyxml2::XMLDocument> documentHolder_; // tinyxml2 stays out of this header
    tinyxml2::XMLDocument& document_;
    tinyxml2::XMLNode* current_;
    tinyxml2::XMLElement* last_ = nullptr;
};
