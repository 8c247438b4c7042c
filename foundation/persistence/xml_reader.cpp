/*
 * Turns the texts and attributes of a parsed document into integers, strings, times, colours and
 * binary blocks, read from a position that callers move through the tree. The position is three
 * values: element_, the current parent; child_, its current child; and index_, negative until
 * NextElement starts an iteration. Named reads go through FindElement, which may move child_, then
 * fetch the text or attribute and hand it to a scanner or converter. EnterElement saves all three
 * values on stack_, so each call needs its LeaveElement, even after it returned false.
 */
#include "foundation/persistence/xml_reader.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/hex_codec.h"
#include "foundation/text/number_text.h"
#include "platform/text/ascii_case.h"
#include "platform/text/c_locale_scope.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// scanf's "%Nd" in the C locale: blanks skipped, then at most width characters of an optional
// sign and digits (width 0: no limit). Fails without digits or out of the int32 range.
bool ScanDecimal(const char*& p, int width, int32_t& value) {
    // p is the caller's own pointer, so skipped blanks stay skipped even when the scan then fails;
    // value is written only on success.
    while (IsCSpace(*p))
        ++p;
    const char* q = p;
    // The width counts from the first character after the blanks and includes the sign: width 4 on
    // "20240305" gives 2024 and leaves p at "0305".
    const char* end = width > 0 ? p + width : nullptr;
    auto room = [&](const char* at) { return !end || at < end; };
    bool negative = false;
    if ((*q == '-' || *q == '+') && room(q)) {
        negative = *q == '-';
        ++q;
    }
    long long magnitude = 0;
    const char* digits = q;
    while (room(q) && *q >= '0' && *q <= '9') {
        magnitude = magnitude * 10 + (*q - '0');
        // One more than INT32_MAX is let through because it is the magnitude of INT32_MIN; the
        // sign decides below. Stopping here also keeps magnitude from overflowing, however many
        // digits follow.
        if (magnitude > 2147483648LL)
            return false;
        ++q;
    }
    if (q == digits)
        return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX || signedValue < INT32_MIN)
        return false;
    value = int32_t(signedValue);
    p = q;
    return true;
}

// "0x%0Nx": the literal "0x", then blanks, then at most width hexadecimal digits.
bool ScanPrefixedHex(const char* p, int width, uint32_t& value) {
    // A null text fails here, so ReadHex and ReadColor can pass on the result of GetElementText
    // unchecked.
    if (!p || p[0] != '0' || p[1] != 'x')
        return false;
    p += 2;
    while (IsCSpace(*p))
        ++p;
    uint32_t result = 0;
    int n = 0;
    // Each digit shifts the earlier ones up by four bits, so "0x1F" gives 1, then 31. Digits
    // beyond the width are left unread, not refused.
    for (; n < width; ++n, ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0)
            break;
        result = result << 4 | uint32_t(digit);
    }
    if (n == 0)
        return false;
    value = result;
    return true;
}

// Copies at most size - 1 of the length characters and terminates.
void CopyCut(char* buffer, int size, const char* text, size_t length) {
    // size must be at least 1: at 0, size - 1 would become a huge size_t and lift the limit.
    // ReadString checks this before it calls.
    length = std::min(length, size_t(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

} // namespace

// A null document is allowed: the methods test for it and act as if there were no elements.
TDXmlReader::TDXmlReader(TDAbstractFactory* factory, TDXmlDocument* document,
                         TDAbstractReaderContext* context)
    : TDAbstractReader(factory, context), document_(document) {}

TDXmlReader::~TDXmlReader() = default;

bool TDXmlReader::EnterElement(const char* name) {
    // Saved before FindElement, which can move child_, and also when the name is not found, so
    // that LeaveElement has an entry to take back.
    stack_.push_back({element_, child_, index_});
    const Element found = FindElement(name);
    if (found == TDXmlDocument::kNoElement)
        return false;
    element_ = found;
    // Inside the new element no child is chosen yet, and index_ at -1 lets FindElement search by
    // name again.
    child_ = TDXmlDocument::kNoElement;
    index_ = -1;
    return true;
}

void TDXmlReader::LeaveElement() {
    if (stack_.empty())
        return;
    // entry refers into stack_, so its values are copied out before pop_back destroys it. An
    // iteration that was running in the parent resumes where it stood.
    const TDEntry& entry = stack_.back();
    element_ = entry.element;
    child_ = entry.child;
    index_ = entry.index;
    stack_.pop_back();
}

bool TDXmlReader::HasElement(const char* name) const {
    // Asks the document directly instead of FindElement, so that child_ and a running iteration
    // stay as they are.
    return document_ && name && document_->FirstChild(element_, name) != TDXmlDocument::kNoElement;
}

TDXmlDocument::Element TDXmlReader::FindElement(const char* name) {
    if (!document_ || !name)
        return TDXmlDocument::kNoElement;
    // Outside an iteration each search starts at the first child, so reads may come in any order,
    // and of several children with one name only the first is found.
    if (index_ < 0)
        child_ = document_->FirstChild(element_, name);
    // The comparison matters while iterating: with child_ on an element "B", asking for "A" gives
    // none rather than the value of "B".
    if (child_ != TDXmlDocument::kNoElement && std::strcmp(document_->Name(child_), name) == 0)
        return child_;
    return TDXmlDocument::kNoElement;
}

bool TDXmlReader::NextElement(const char* name) {
    if (!document_)
        return false;
    // The first call starts from the parent, later ones from child_. index_ stays at 0 or more
    // after the last sibling, so this element counts as being iterated until LeaveElement restores
    // an outer position.
    const Element next =
        index_ < 0 ? document_->FirstChild(element_, name) : document_->NextSibling(child_, name);
    child_ = next;
    ++index_;
    return next != TDXmlDocument::kNoElement;
}

int TDXmlReader::CountChildElements() const {
    int n = 0;
    if (document_)
        for (Element e = document_->FirstChild(element_, nullptr); e != TDXmlDocument::kNoElement;
             e = document_->NextSibling(e, nullptr))
            ++n;
    return n;
}

const char* TDXmlReader::GetElementText(const char* name) {
    const Element element = FindElement(name);
    return element != TDXmlDocument::kNoElement ? document_->Text(element) : nullptr;
}

int32_t TDXmlReader::ReadInt(const char* name, int32_t defaultValue) {
    const char* text = GetElementText(name);
    int32_t value;
    // Width 0 takes digits as far as they go, and what follows them is ignored: "12px" reads as
    // 12.
    return text && ScanDecimal(text, 0, value) ? value : defaultValue;
}

uint32_t TDXmlReader::ReadHex(const char* name, uint32_t defaultValue) {
    uint32_t value;
    return ScanPrefixedHex(GetElementText(name), 8, value) ? value : defaultValue;
}

bool TDXmlReader::ReadBool(const char* name) {
    const char* text = GetElementText(name);
    return text && platform::AsciiEqualNoCase(text, "True");
}

double TDXmlReader::ReadDouble(const char* name) {
    const char* text = GetElementText(name);
    if (!text)
        return 0.0;
    while (IsCSpace(*text))
        ++text;
    // std::from_chars does not take the plus sign that "%lf" accepts.
    if (*text == '+' && *++text == '-')
        return 0.0;
    double value = 0.0;
    // from_chars expects "." as the decimal point in any locale. A text without a number, or a
    // number out of range, reports an error and gives 0.0.
    auto result = std::from_chars(text, text + std::strlen(text), value);
    return result.ec == std::errc() ? value : 0.0;
}

bool TDXmlReader::ReadString(const char* name, char* buffer, int size) {
    if (!buffer || size <= 0)
        return false;
    buffer[0] = 0;
    const char* text = GetElementText(name);
    if (!text)
        return false;
    // Plain ASCII is the same in both; only other texts need the conversion.
    size_t ascii = 0;
    while (text[ascii] != 0 && static_cast<unsigned char>(text[ascii]) < 0x80)
        ++ascii;
    if (text[ascii] == 0) {
        CopyCut(buffer, size, text, ascii);
        return true;
    }
    // Converted before cutting: the result has one byte per character, so the cut cannot split
    // one, as it could in UTF-8.
    const std::string ansi = platform::Utf8ToAnsi(text);
    CopyCut(buffer, size, ansi.data(), ansi.size());
    return true;
}

bool TDXmlReader::ReadWideString(const char* name, char16_t* buffer, int size) {
    if (!buffer || size <= 0)
        return false;
    buffer[0] = 0;
    const char* text = GetElementText(name);
    if (!text)
        return false;
    const std::u16string wide = platform::Utf8ToWide(text);
    // One unit is kept for the terminator. With size 3 and a letter followed by an emoji (three
    // units), length is first 2, the second unit is a high surrogate, and only the letter is kept.
    size_t length = std::min(wide.size(), size_t(size - 1));
    // Never keep half of a surrogate pair at the cut.
    if (length < wide.size() && length > 0 && wide[length - 1] >= 0xD800 &&
        wide[length - 1] <= 0xDBFF)
        --length;
    std::memcpy(buffer, wide.data(), length * sizeof(char16_t));
    buffer[length] = 0;
    return true;
}

SYSTEMTIME TDXmlReader::ReadDateTime(const char* name) {
    SYSTEMTIME time{};
    const char* p = GetElementText(name);
    if (!p)
        return time;
    int32_t fields[6];
    const char separators[6] = {'-', '-', 'T', ':', ':', 0};
    // ScanDecimal moves p past each field, so p then stands at the separator to test.
    // "2024-03-05T07:08:09" gives 2024, 3, 5, 7, 8, 9. The last separator is 0, so text after the
    // seconds is not looked at. time is filled only after the loop, which keeps it all zero on an
    // early return.
    for (int i = 0; i < 6; ++i) {
        // A field is a WORD: a negative one (the sign fits the width) refuses the whole time.
        if (!ScanDecimal(p, i == 0 ? 4 : 2, fields[i]) || fields[i] < 0)
            return time;
        if (separators[i]) {
            if (*p != separators[i])
                return time;
            ++p;
        }
    }
    time.wYear = WORD(fields[0]);
    time.wMonth = WORD(fields[1]);
    time.wDay = WORD(fields[2]);
    time.wHour = WORD(fields[3]);
    time.wMinute = WORD(fields[4]);
    time.wSecond = WORD(fields[5]);
    return time;
}

COLORREF TDXmlReader::ReadColor(const char* name) {
    uint32_t value;
    // At most six digits are taken, so the result stays within 24 bits.
    return ScanPrefixedHex(GetElementText(name), 6, value) ? value : 0;
}

bool TDXmlReader::ReadBinary(const char* name, void** block, int* size) {
    if (block)
        *block = nullptr;
    if (size)
        *size = 0;
    const char* text = GetElementText(name);
    if (!text)
        return false;
    const size_t length = std::strlen(text);
    // HexDecode gets the length as an int, which a longer text would not fit. Both outputs were
    // cleared above, so this path leaves null and 0 too.
    if (length > size_t(INT32_MAX))
        return false;
    return HexDecode(text, int(length), block, size);
}

const char* TDXmlReader::ReadFormat(const char* name) {
    return GetElementAttribute(name, "Format");
}

int TDXmlReader::ReadReference(const char* name) {
    const char* text = GetElementAttribute(name, "RefersToID");
    int32_t value;
    // -1 stands for a missing attribute and also for one that holds no number; HasReference tells
    // the two apart, since it looks only for the attribute.
    return text && ScanDecimal(text, 0, value) ? value : -1;
}

bool TDXmlReader::HasReference(const char* name) {
    return GetElementAttribute(name, "RefersToID") != nullptr;
}

const char* TDXmlReader::GetAttribute(const char* attribute) const {
    // Uses child_ as it stands, with no search by name, so NextElement or a named read must have
    // chosen the child before.
    return document_ && child_ != TDXmlDocument::kNoElement && attribute
               ? document_->Attribute(child_, attribute)
               : nullptr;
}

int32_t TDXmlReader::ReadAttributeInt(const char* attribute, int32_t defaultValue) const {
    const char* text = GetAttribute(attribute);
    int32_t value;
    return text && ScanDecimal(text, 0, value) ? value : defaultValue;
}

int TDXmlReader::ScanAttribute(const char* attribute, const char* format, ...) const {
    const char* text = GetAttribute(attribute);
    if (!text || !format)
        return 0;
    // Stays in force until the return, so that vsscanf takes "." as the decimal point.
    platform::CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text, format, args);
    va_end(args);
    // vsscanf answers EOF, a negative number, when the text ends before the first field; callers
    // see 0 instead.
    return n > 0 ? n : 0;
}

const char* TDXmlReader::GetElementAttribute(const char* name, const char* attribute) {
    const Element element = FindElement(name);
    return element != TDXmlDocument::kNoElement && attribute
               ? document_->Attribute(element, attribute)
               : nullptr;
}

char* TDXmlReader::DupElementAttribute(const char* name, const char* attribute) {
    const char* value = GetElementAttribute(name, attribute);
    // The added 1 copies the terminating zero too. The copy is the caller's to free, unlike the
    // pointer from GetElementAttribute, which points into the document.
    return value ? static_cast<char*>(MemDup(std::strlen(value) + 1, value)) : nullptr;
}

TDAbstractReadable* TDXmlReader::CreateObjectOfCurrentChild() {
    if (!document_ || child_ == TDXmlDocument::kNoElement || !GetFactory())
        return nullptr;
    // Tag 0 means that the factory does not know the name.
    const uint32_t tag = GetFactory()->GetKindOfElement(document_->Name(child_));
    return tag ? CreateObject(tag) : nullptr;
}

const char* TDXmlReader::GetCurrentChildName() const {
    return document_ && child_ != TDXmlDocument::kNoElement ? document_->Name(child_) : nullptr;
}
