/*
 * Builds an XML document in memory with TinyXML-2 and prints it to a file or a string. current_ is
 * the node that receives new elements; last_ is the element opened or closed most recently, and it
 * receives attributes and texts. The typed writes turn a value into text and put it into an
 * element of its own, opened and closed around it, so current_ is back at the parent afterwards.
 * Nothing is output until SaveToFile or Print, which share PrintTo.
 */
#include "foundation/persistence/xml_writer.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/hex_codec.h"
#include "foundation/text/number_text.h"
#include "platform/text/c_locale_scope.h"
#include "platform/text/code_page.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <tinyxml2.h>

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {

// TinyXML's printer, except that a carriage return in a text is written as a character
// reference: a parser folds a literal CR LF into LF, and texts keep their line breaks as typed.
class TextPreservingPrinter : public tinyxml2::XMLPrinter {
public:
    using XMLPrinter::XMLPrinter;

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        // CDATA keeps the standard output because references are not decoded inside it.
        if (text.CData() || !std::strchr(value, '\r'))
            return XMLPrinter::Visit(text);
        std::string segment;
        // PushText escapes its text, while Write puts the reference out raw, so its '&' survives.
        // "a", CR, LF, "b" is written as "a", the reference, LF, "b". Empty segments are pushed
        // too: when the text starts with CR, that call closes the start tag before the reference
        // is written.
        for (const char* p = value;; ++p) {
            if (*p == '\r' || *p == 0) {
                PushText(segment.c_str());
                segment.clear();
                if (*p == 0)
                    break;
                Write("&#13;");
            } else {
                segment.push_back(*p);
            }
        }
        return true;
    }
};

// vsnprintf with "." as the decimal point whatever the user's locale; cut to the buffer.
void FormatInCLocale(char* text, size_t size, const char* format, va_list args) {
    platform::CLocaleScope cLocale;
    std::vsnprintf(text, size, format, args);
}

} // namespace

TDXmlWriter::TDXmlWriter()
    : documentHolder_(std::make_unique<tinyxml2::XMLDocument>()), document_(*documentHolder_),
      current_(&document_) {
    // Inserted before any element, as XML allows the declaration only at the very start.
    document_.InsertEndChild(document_.NewDeclaration("xml version=\"1.0\" encoding=\"utf-8\""));
}

TDXmlWriter::~TDXmlWriter() = default;

void TDXmlWriter::BeginElement(const char* name) {
    if (!name)
        return;
    XMLElement* element = document_.NewElement(name);
    current_->InsertEndChild(element);
    current_ = element;
    last_ = element;
}

void TDXmlWriter::EndElement() {
    // At the top there is nothing to close, so an extra call is ignored.
    if (current_ == &document_)
        return;
    // The closed element stays in last_, so attributes can still be added to it after EndElement;
    // WriteListItem depends on this.
    last_ = current_->ToElement();
    current_ = current_->Parent() ? current_->Parent() : &document_;
}

void TDXmlWriter::AddUtf8Text(const char* utf8) {
    if (last_ && utf8)
        last_->InsertEndChild(document_.NewText(utf8));
}

void TDXmlWriter::WriteValue(const char* name, const char* utf8) {
    BeginElement(name);
    // Without text the element stays empty, which is all that WriteFlag needs: its presence is the
    // value.
    if (utf8 && *utf8)
        AddUtf8Text(utf8);
    EndElement();
}

void TDXmlWriter::WriteInt(const char* name, int32_t value) {
    // The longest value, "-2147483648", takes 11 characters; one byte is held back for the zero.
    char text[16];
    *std::to_chars(text, text + sizeof(text) - 1, value).ptr = 0;
    WriteValue(name, text);
}

void TDXmlWriter::WriteHex(const char* name, uint32_t value) {
    // Eight upper-case digits, high half first.
    char text[11] = "0x";
    // i = 0 takes the top four bits (shift 28) and i = 7 the lowest (shift 0), so 0xAB becomes
    // "0x000000AB".
    for (int i = 0; i < 8; ++i)
        text[2 + i] = HexDigitChar(int(value >> (28 - 4 * i)) & 15);
    text[10] = 0;
    WriteValue(name, text);
}

void TDXmlWriter::WriteBool(const char* name, bool value) {
    WriteValue(name, value ? "True" : "False");
}

void TDXmlWriter::WriteDouble(const char* name, double value) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, which fit. to_chars ignores the locale, so the point is always ".".
    char text[400];
    auto result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::fixed, 6);
    *(result.ec == std::errc() ? result.ptr : text) = 0;
    WriteValue(name, text);
}

void TDXmlWriter::WriteString(const char* name, const char* text) {
    // Null writes no element at all, while an empty string writes an empty one.
    if (!text)
        return;
    WriteValue(name, platform::AnsiToUtf8(text).c_str());
}

void TDXmlWriter::WriteWideString(const char* name, const char16_t* text) {
    if (!text)
        return;
    WriteValue(name, platform::WideToUtf8(text).c_str());
}

void TDXmlWriter::WriteText(const char* name, const char* utf8) {
    if (!utf8)
        return;
    WriteValue(name, utf8);
}

void TDXmlWriter::WriteDateTime(const char* name, const SYSTEMTIME& time) {
    // The reader takes four digits of year and two of every other field. A time with a field
    // beyond them would come back as no time at all, so it is written as no time (all zero)
    // rather than in a form that makes the reader refuse it.
    const bool readable = time.wYear <= 9999 && time.wMonth <= 99 && time.wDay <= 99 &&
                          time.wHour <= 99 && time.wMinute <= 99 && time.wSecond <= 99;
    const SYSTEMTIME none{};
    // One field out of range replaces all six: a year of 10000 gives "0000-00-00T00:00:00".
    const SYSTEMTIME& t = readable ? time : none;
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond);
    WriteValue(name, text);
}

void TDXmlWriter::WriteColor(const char* name, COLORREF color) {
    char text[16];
    // A COLORREF keeps red in its low byte, so pure red is written as "0x0000FF".
    std::snprintf(text, sizeof(text), "0x%06X", unsigned(color));
    BeginElement(name);
    SetAttribute("Format", "RGB");
    AddUtf8Text(text);
    EndElement();
}

void TDXmlWriter::WriteBinary(const char* name, const char* format, const void* data, int size) {
    if (!data || size <= 0)
        return;
    char* text = HexEncode(data, size);
    if (!text)
        return;
    BeginElement(name);
    if (format)
        SetAttribute("Format", format);
    SetAttribute("Encoding", "Hex");
    AddUtf8Text(text);
    EndElement();
    // The text node holds its own copy, so the encoded buffer can be released here.
    MemFreeT(text);
}

void TDXmlWriter::WriteFlag(const char* name) {
    WriteValue(name, nullptr);
}

void TDXmlWriter::WriteReference(const char* name, int index) {
    BeginElement(name);
    SetAttributeInt("RefersToID", index);
    EndElement();
}

void TDXmlWriter::WriteObject(const TDXmlWritable* object) {
    if (object)
        object->WriteXml(*this);
}

void TDXmlWriter::WriteListItem(int index, const TDXmlWritable* object) {
    if (!object)
        return;
    // Cleared so that an object that writes nothing does not put its ID on the element before it.
    // Otherwise last_ is afterwards the element the object closed last, and that one gets the ID.
    last_ = nullptr;
    object->WriteXml(*this);
    SetAttributeInt("ID", index);
}

void TDXmlWriter::SetAttribute(const char* name, const char* value) {
    // Without an element the call does nothing. Setting a name again replaces its value.
    if (last_ && name && value)
        last_->SetAttribute(name, value);
}

void TDXmlWriter::SetAttributeInt(const char* name, int32_t value) {
    char text[16];
    *std::to_chars(text, text + sizeof(text) - 1, value).ptr = 0;
    SetAttribute(name, text);
}

void TDXmlWriter::SetAttributeFormat(const char* name, const char* format, ...) {
    if (!format)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    // A result longer than 255 characters is cut.
    FormatInCLocale(text, sizeof(text), format, args);
    va_end(args);
    SetAttribute(name, text);
}

void TDXmlWriter::AddText(const char* text) {
    if (text)
        AddUtf8Text(platform::AnsiToUtf8(text).c_str());
}

void TDXmlWriter::AddTextFormat(const char* format, ...) {
    if (!format)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatInCLocale(text, sizeof(text), format, args);
    va_end(args);
    // The formatted bytes go through the ANSI conversion of AddText, so string arguments must be
    // ANSI, not UTF-8. The result is cut to 1023 bytes before that.
    AddText(text);
}

bool TDXmlWriter::SaveToFile(FILE* file) {
    if (!file)
        return false;
    // One fwrite takes the whole text, and a short write gives false. The file is neither flushed
    // nor closed here, so that stays with the caller.
    return PrintTo(
        [file](const char* data, size_t size) { return std::fwrite(data, 1, size, file) == size; });
}

std::string TDXmlWriter::Print() {
    std::string text;
    PrintTo([&text](const char* data, size_t size) {
        text.assign(data, size);
        return true;
    });
    return text;
}

bool TDXmlWriter::PrintTo(const std::function<bool(const char* data, size_t size)>& sink) {
    // With a null file the printer collects its output in memory.
    TextPreservingPrinter printer(nullptr, false, 0);
    document_.Print(&printer);
    // CStrSize counts the terminating zero, which must not reach the sink. The data lives only as
    // long as printer, so a sink has to use or copy it before it returns.
    return sink(printer.CStr(), size_t(printer.CStrSize() - 1));
}
