// The compact XML parser of the document readers, against tinyxml2 (the parser the readers used
// before, still the writer's): every text tinyxml2 refuses is refused; of a text both take, the
// elements, their names, attributes and first texts agree. The parser refuses a few texts that
// tinyxml2 takes: one without elements, and some with an end tag (one outside every element,
// one with attributes or "/>").

#include "foundation/persistence/xml_document.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// A value both decode alike, unless the parser kept an entity or reference tinyxml2 mangles.
void CheckValue(const char* reference, const char* value) {
    Check((reference == nullptr) == (value == nullptr));
    if (reference && std::strcmp(reference, value) != 0)
        Check(std::strchr(value, '&') != nullptr);
}

const char* FirstText(const tinyxml2::XMLElement* element) {
    const tinyxml2::XMLNode* first = element->FirstChild();
    return first && first->ToText() ? first->Value() : nullptr;
}

void Compare(const tinyxml2::XMLNode* reference, TDXmlDocument& document,
             TDXmlDocument::Element parent) {
    TDXmlDocument::Element element = document.FirstChild(parent, nullptr);
    for (const tinyxml2::XMLElement* e = reference->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        Check(element != TDXmlDocument::kNoElement);
        Check(std::strcmp(e->Name(), document.Name(element)) == 0);
        Check(document.FirstChild(parent, e->Name()) != TDXmlDocument::kNoElement);
        CheckValue(FirstText(e), document.Text(element));
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
            CheckValue(a->Value(), document.Attribute(element, a->Name()));
        Compare(e, document, element);
        element = document.NextSibling(element, nullptr);
    }
    Check(element == TDXmlDocument::kNoElement);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    tinyxml2::XMLDocument reference(true, tinyxml2::PRESERVE_WHITESPACE);
    const bool taken = reference.Parse(text, size) == tinyxml2::XML_SUCCESS;
    TDXmlDocument document;
    const bool parsed = document.Parse({text, size});
    if (!taken) {
        Check(!parsed);
        return 0;
    }
    if (!parsed) {
        Check(!reference.RootElement() || std::memchr(text, '/', strnlen(text, size)));
        return 0;
    }
    Compare(&reference, document, TDXmlDocument::kDocument);
    // Parsed in place, the same bytes read the same.
    std::string copy(text, size);
    TDXmlDocument inPlace;
    Check(inPlace.ParseInPlace(copy.data(), copy.size()));
    Compare(&reference, inPlace, TDXmlDocument::kDocument);
    return 0;
}
