#pragma once

// A parsed XML text held compactly for reading: the text itself, once, and one small record per
// element. Names are terminated where they stand while parsing; texts and attributes are decoded
// in place (entities, line breaks) the first time they are asked for, since decoding only ever
// shortens them.
//
// The parser takes what the documents of this system and of its older versions hold and refuses
// a text that is not well formed: a missing or mismatched end tag, an end tag outside every
// element, an attribute without quotes or given twice, an unclosed comment, CDATA section,
// declaration or tag, text after the last element, a declaration after other nodes, elements
// nested deeper than kMaxDepth, or a text without any element. The text is UTF-8 (a leading byte
// order mark is skipped) and ends at its first zero byte. An entity or character reference it does
// not know stays as written.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TDXmlDocument {
public:
    // An element of the document; kDocument is the document itself, the parent of the elements at
    // its top, and kNoElement stands for none.
    using Element = uint32_t;
    static constexpr Element kDocument = 0;
    static constexpr Element kNoElement = 0;

    // Elements with content nest at most this deep; an empty element may sit one level deeper.
    static constexpr int kMaxDepth = 98;

    TDXmlDocument() = default;
    TDXmlDocument(const TDXmlDocument&) = delete;
    TDXmlDocument& operator=(const TDXmlDocument&) = delete;

    // Parses a copy of the text. False, leaving the document empty, when it is not well formed.
    bool Parse(std::string_view text);
    // Parses the caller's bytes where they stand: they are changed and must outlive the document.
    bool ParseInPlace(char* text, size_t size);

    // The first child element of parent, or the next sibling of element, of that name (of any
    // name for null); kNoElement when there is none.
    Element FirstChild(Element parent, const char* name) const;
    Element NextSibling(Element element, const char* name) const;
    // The element's name ("" for the document).
    const char* Name(Element element) const;
    // The text of the element's first child node when that node is a text or CDATA section;
    // null otherwise (also for an empty element or one holding only blanks).
    const char* Text(Element element);
    // The value of the element's attribute; null when it has none of that name.
    const char* Attribute(Element element, const char* name);

private:
    struct TDRecord {
        uint32_t name;  // offset of the name
        uint32_t text;  // offset of the first child's text, or kNoText
        uint32_t next;  // the next sibling, or kNoElement
        uint32_t flags; // kHas*, k*Decoded, kTextIsCData
    };

    bool ParseBuffer(char* text, size_t size);
    void Clear();

    std::unique_ptr<char[]> owned_;
    char* text_ = nullptr;
    size_t size_ = 0;
    std::vector<TDRecord> records_;
};
