#pragma once

// Walks a parsed XML document and reads values back by element name. Missing elements and
// texts that do not parse give the defaults of each read; nothing throws.

#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_document.h"
#include "platform/types/win_types.h"

#include <cstdint>
#include <vector>

class TDXmlReader : public virtual TDAbstractReader {
public:
    // Reads the document (not owned) with the factory and context given.
    TDXmlReader(TDAbstractFactory* factory, TDXmlDocument* document,
                TDAbstractReaderContext* context);
    ~TDXmlReader() override;
    TDXmlReader(const TDXmlReader&) = delete;
    TDXmlReader& operator=(const TDXmlReader&) = delete;

    // Saves the position; the named child (the iterated child while iterating) becomes the
    // current element. When there is none the current element stays, so that reads fall back
    // to their defaults and the matching LeaveElement stays balanced. True when entered.
    bool EnterElement(const char* name);
    // Restores the position saved by the matching EnterElement.
    void LeaveElement();

    // The current element has a child element of that name (also while iterating).
    bool HasElement(const char* name) const;
    // While not iterating, the first child element of that name becomes the current child;
    // while iterating the current child stays. Answers the current child when it is an element
    // of exactly that name, else none.
    TDXmlDocument::Element FindElement(const char* name);
    // The first (then the next) child element of that name, or of any name for null; it becomes
    // the current child. False when there is none.
    bool NextElement(const char* name);
    // The number of child elements of the current element.
    int CountChildElements() const;
    // The UTF-8 text of the named child; null when it is missing, empty or begins with another
    // kind of node.
    const char* GetElementText(const char* name);

    int32_t ReadInt(const char* name, int32_t defaultValue);
    uint32_t ReadHex(const char* name, uint32_t defaultValue);
    bool ReadBool(const char* name);     // "True" in any letter case
    double ReadDouble(const char* name); // 0.0 when missing
    // The text as Windows-1252 into a buffer of size bytes (cut and terminated); empty when
    // missing. False when the element or its text is missing.
    bool ReadString(const char* name, char* buffer, int size);
    // The text as UTF-16 into a buffer of size characters; empty when missing.
    bool ReadWideString(const char* name, char16_t* buffer, int size);
    // All fields zero unless all six parse; day of week and milliseconds always 0.
    SYSTEMTIME ReadDateTime(const char* name);
    COLORREF ReadColor(const char* name);
    // A new heap block (MemAlloc) decoded from the hexadecimal text; false, null and 0 when
    // missing or undecodable.
    bool ReadBinary(const char* name, void** block, int* size);
    // The "Format" attribute of the named child; null when absent.
    const char* ReadFormat(const char* name);
    // The "RefersToID" of the named child; -1 when missing.
    int ReadReference(const char* name);
    bool HasReference(const char* name);

    // Attributes of the current child.
    const char* GetAttribute(const char* attribute) const;
    int32_t ReadAttributeInt(const char* attribute, int32_t defaultValue) const;
    // scanf-style in the C locale; the number of fields scanned (0 without current child or
    // attribute).
    int ScanAttribute(const char* attribute, const char* format, ...) const
        __attribute__((format(scanf, 3, 4)));
    // An attribute of the named child; DupElementAttribute answers a heap copy (MemAlloc) or null.
    const char* GetElementAttribute(const char* name, const char* attribute);
    char* DupElementAttribute(const char* name, const char* attribute);

    // The object of the current child, made by the factory from its element name; null when the
    // name is unknown.
    TDAbstractReadable* CreateObjectOfCurrentChild();
    // The element name of the current child; null without one.
    const char* GetCurrentChildName() const;

private:
    using Element = TDXmlDocument::Element;
    struct TDEntry {
        Element element;
        Element child;
        int index;
    };

    TDXmlDocument* document_;
    Element element_ = TDXmlDocument::kDocument;
    Element child_ = TDXmlDocument::kNoElement;
    int index_ = -1;
    std::vector<TDEntry> stack_;
};
