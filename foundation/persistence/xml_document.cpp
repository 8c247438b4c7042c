#include "foundation/persistence/xml_document.h"

#include "foundation/persistence/xml_text_decoding.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t kNoText = UINT32_MAX;

constexpr uint32_t kHasChildren = 1;
constexpr uint32_t kHasAttributes = 2;
constexpr uint32_t kTextIsCData = 4;
constexpr uint32_t kTextDecoded = 8;
constexpr uint32_t kAttributesDecoded = 16;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Names take letters, '_' and ':' first, then also digits, '.' and '-'; every byte of a
// multi-byte character counts as a letter.
bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// The end of the name at p (p when there is none).
const char* NameEnd(const char* p, const char* end) {
    if (p == end || !IsNameStart(*p))
        return p;
    ++p;
    while (p < end && IsNameChar(*p))
        ++p;
    return p;
}

bool StartsWith(const char* p, const char* end, std::string_view prefix) {
    return size_t(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

// The position just after the first terminator at or after p; null when there is none.
const char* After(const char* p, const char* end, std::string_view terminator) {
    const std::string_view rest(p, size_t(end - p));
    const size_t at = rest.find(terminator);
    return at == std::string_view::npos ? nullptr : p + at + terminator.size();
}

// One attribute of a start tag: the name and the value's bounds (without the quotes).
struct AttributeSpan {
    const char* name;
    size_t nameLength;
    const char* value;
    const char* valueEnd;
};

// Reads the attribute at p; the position after its closing quote, or null when it is malformed.
const char* ScanAttribute(const char* p, const char* end, AttributeSpan& attribute) {
    const char* nameEnd = NameEnd(p, end);
    if (nameEnd == p)
        return nullptr;
    attribute.name = p;
    attribute.nameLength = size_t(nameEnd - p);
    p = SkipBlanks(nameEnd, end);
    if (p == end || *p != '=')
        return nullptr;
    p = SkipBlanks(p + 1, end);
    if (p == end || (*p != '"' && *p != '\''))
        return nullptr;
    const auto* close = static_cast<const char*>(std::memchr(p + 1, *p, size_t(end - p - 1)));
    if (!close)
        return nullptr;
    attribute.value = p + 1;
    attribute.valueEnd = close;
    return close + 1;
}

bool SameName(const AttributeSpan& a, const AttributeSpan& b) {
    return a.nameLength == b.nameLength && std::memcmp(a.name, b.name, a.nameLength) == 0;
}

// No attribute name of the tag repeats; a long list is sorted rather than compared in pairs.
bool NamesUnique(std::vector<AttributeSpan>& attributes) {
    if (attributes.size() <= 8) {
        for (size_t i = 0; i < attributes.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (SameName(attributes[i], attributes[j]))
                    return false;
        return true;
    }
    auto view = [](const AttributeSpan& a) { return std::string_view(a.name, a.nameLength); };
    std::sort(attributes.begin(), attributes.end(),
              [&](const AttributeSpan& a, const AttributeSpan& b) { return view(a) < view(b); });
    return std::adjacent_find(attributes.begin(), attributes.end(), SameName) == attributes.end();
}

// Reads the rest of a start tag after its name: its attributes (each name once) up to '>', or up
// to "/>" for an element without content (closed). The position after the tag, or null when the
// tag is malformed.
const char* ScanTagRest(const char* p, const char* end, std::vector<AttributeSpan>& attributes,
                        bool& closed) {
    attributes.clear();
    closed = false;
    for (;;) {
        p = SkipBlanks(p, end);
        if (p == end)
            return nullptr;
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 == end || p[1] != '>')
                return nullptr;
            p += 2;
            closed = true;
            break;
        }
        AttributeSpan attribute;
        if (!(p = ScanAttribute(p, end, attribute)))
            return nullptr;
        attributes.push_back(attribute);
    }
    return NamesUnique(attributes) ? p : nullptr;
}

} // namespace

void TDXmlDocument::Clear() {
    owned_.reset();
    text_ = nullptr;
    size_ = 0;
    records_.clear();
    records_.shrink_to_fit();
}

bool TDXmlDocument::Parse(std::string_view text) {
    Clear();
    const size_t size = text.empty() ? 0 : strnlen(text.data(), text.size());
    owned_.reset(new char[size + 1]);
    std::memcpy(owned_.get(), text.data(), size);
    owned_[size] = 0;
    return ParseBuffer(owned_.get(), size);
}

bool TDXmlDocument::ParseInPlace(char* text, size_t size) {
    Clear();
    return text && ParseBuffer(text, strnlen(text, size));
}

bool TDXmlDocument::ParseBuffer(char* text, size_t size) {
    // Offsets are 32-bit; the document readers take no larger texts anyway.
    if (size >= kNoText) {
        Clear();
        return false;
    }
    text_ = text;
    size_ = size;
    const char* const end = text + size;
    auto offset = [text](const char* p) { return uint32_t(p - text); };

    // At most one element a '<' and four bytes; end tags take about half of the '<'.
    records_.reserve(std::min(size_t(std::count(text, text + size, '<')) / 2, size / 4) + 1);
    records_.push_back({0, kNoText, kNoElement, 0});

    struct Open {
        Element element;
        Element lastChild;
        bool empty; // no child node yet
    };
    std::vector<Open> open{{kDocument, kNoElement, true}};
    // Declarations come before every other node of the document.
    bool onlyDeclarations = true;
    std::vector<AttributeSpan> attributes;

    auto fail = [this] {
        Clear();
        return false;
    };
    // A child node other than an element or a text has been read.
    auto otherNode = [&] {
        open.back().empty = false;
        if (open.size() == 1)
            onlyDeclarations = false;
    };

    const char* p = SkipBlanks(text, end);
    if (StartsWith(p, end, kByteOrderMark))
        p += kByteOrderMark.size();
    if (p == end)
        return fail();

    for (;;) {
        const char* const start = p;
        p = SkipBlanks(p, end);
        if (p == end)
            break;
        Open& parent = open.back();
        if (*p != '<') {
            // A text runs, blanks before it included, up to the next tag.
            const auto* next = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
            if (!next)
                return fail();
            if (parent.empty && parent.element != kDocument)
                records_[parent.element].text = offset(start);
            otherNode();
            p = next;
            continue;
        }
        if (StartsWith(p, end, "<?")) {
            if (open.size() > 1 || !onlyDeclarations || !(p = After(p + 2, end, "?>")))
                return fail();
            parent.empty = false;
            continue;
        }
        if (StartsWith(p, end, "<!--")) {
            if (!(p = After(p + 4, end, "-->")))
                return fail();
            otherNode();
            continue;
        }
        if (StartsWith(p, end, kCDataOpen)) {
            const char* content = p + kCDataOpen.size();
            if (!(p = After(content, end, kCDataClose)))
                return fail();
            if (parent.empty && parent.element != kDocument) {
                records_[parent.element].text = offset(content);
                records_[parent.element].flags |= kTextIsCData;
            }
            otherNode();
            continue;
        }
        if (StartsWith(p, end, "<!")) {
            if (!(p = After(p + 2, end, ">")))
                return fail();
            otherNode();
            continue;
        }

        p = SkipBlanks(p + 1, end);
        if (p < end && *p == '/') {
            // An end tag: the name of the innermost open element, blanks, '>'.
            const char* name = p + 1;
            const char* nameEnd = NameEnd(name, end);
            p = SkipBlanks(nameEnd, end);
            if (open.size() == 1 || nameEnd == name || p == end || *p != '>')
                return fail();
            const char* openName = Name(parent.element);
            if (std::strlen(openName) != size_t(nameEnd - name) ||
                std::memcmp(openName, name, size_t(nameEnd - name)) != 0)
                return fail();
            open.pop_back();
            ++p;
            continue;
        }

        // A start tag.
        char* name = text + offset(p);
        const char* nameEnd = NameEnd(name, end);
        if (nameEnd == name || nameEnd == end)
            return fail();
        const Element element = Element(records_.size());
        records_.push_back({offset(name), kNoText, kNoElement, 0});
        if (parent.lastChild != kNoElement)
            records_[parent.lastChild].next = element;
        else
            records_[parent.element].flags |= kHasChildren;
        parent.lastChild = element;
        parent.empty = false;
        if (open.size() == 1)
            onlyDeclarations = false;

        bool closed = false;
        if (!(p = ScanTagRest(nameEnd, end, attributes, closed)))
            return fail();
        if (!attributes.empty())
            records_[element].flags |= kHasAttributes;
        // The name is complete: its terminator (a blank, '/' or '>') has been read.
        name[nameEnd - name] = 0;
        if (!closed) {
            if (int(open.size()) > kMaxDepth)
                return fail();
            open.push_back({element, kNoElement, true});
        }
    }
    // Every element closed, and one at least: a text cut after its declaration is no document.
    if (open.size() != 1 || records_.size() == 1)
        return fail();
    return true;
}

TDXmlDocument::Element TDXmlDocument::FirstChild(Element parent, const char* name) const {
    if (parent >= records_.size() || !(records_[parent].flags & kHasChildren))
        return kNoElement;
    const Element first = parent + 1;
    return !name || std::strcmp(Name(first), name) == 0 ? first : NextSibling(first, name);
}

TDXmlDocument::Element TDXmlDocument::NextSibling(Element element, const char* name) const {
    if (element == kNoElement || element >= records_.size())
        return kNoElement;
    for (Element e = records_[element].next; e != kNoElement; e = records_[e].next)
        if (!name || std::strcmp(Name(e), name) == 0)
            return e;
    return kNoElement;
}

const char* TDXmlDocument::Name(Element element) const {
    if (element == kDocument || element >= records_.size())
        return "";
    return text_ + records_[element].name;
}

const char* TDXmlDocument::Text(Element element) {
    if (element >= records_.size() || records_[element].text == kNoText)
        return nullptr;
    TDRecord& record = records_[element];
    char* text = text_ + record.text;
    if (!(record.flags & kTextDecoded)) {
        const bool cdata = record.flags & kTextIsCData;
        const char* end = text_ + size_;
        // The parse found the text's end, so it is there.
        const char* textEnd =
            cdata ? After(text, end, kCDataClose) - kCDataClose.size()
                  : static_cast<const char*>(std::memchr(text, '<', size_t(end - text)));
        *DecodeXmlText(text, text + (textEnd - text), !cdata) = 0;
        record.flags |= kTextDecoded;
    }
    return text;
}

const char* TDXmlDocument::Attribute(Element element, const char* name) {
    if (!name || element == kDocument || element >= records_.size() ||
        !(records_[element].flags & kHasAttributes))
        return nullptr;
    TDRecord& record = records_[element];
    const char* const end = text_ + size_;
    const char* tagName = Name(element);
    char* const first = text_ + (SkipBlanks(tagName + std::strlen(tagName) + 1, end) - text_);
    if (!(record.flags & kAttributesDecoded)) {
        // The attributes become a list of terminated names and values, closed by an empty name,
        // written from the first one on: it never outgrows the tag it replaces.
        char* q = first;
        const char* p = first;
        AttributeSpan attribute;
        while (p < end && IsNameStart(*p)) {
            p = ScanAttribute(p, end, attribute);
            std::memmove(q, attribute.name, attribute.nameLength);
            q += attribute.nameLength;
            *q++ = 0;
            char* value = text_ + (attribute.value - text_);
            const size_t length =
                size_t(DecodeXmlText(value, value + (attribute.valueEnd - value), true) - value);
            std::memmove(q, value, length);
            q += length;
            *q++ = 0;
            p = SkipBlanks(p, end);
        }
        *q = 0;
        record.flags |= kAttributesDecoded;
    }
    for (const char* p = first; *p;) {
        const size_t nameLength = std::strlen(p);
        const char* value = p + nameLength + 1;
        if (std::strcmp(p, name) == 0)
            return value;
        p = value + std::strlen(value) + 1;
    }
    return nullptr;
}
