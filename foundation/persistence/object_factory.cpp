/*
 * Keeps the table of registered classes and makes persistent objects from it. CreateObject picks
 * the binary or XML path by the reader's actual type; both look the tag up with FindTag and call
 * the row's creation function, which constructs the object from the reader. The binary path first
 * adjusts old tags and old data. The table and the last-found row are shared by the whole process
 * and have no locking here, and a class must be registered before its tag can be found.
 */
#include "foundation/persistence/object_factory.h"

#include <cstring>
#include <vector>

namespace {

// A static inside the function is made on the first call, so units can register from their own
// static initializers in whatever order these run.
std::vector<TDClassRegistration>& Table() {
    static std::vector<TDClassRegistration> rows;
    return rows;
}

// The row found last: documents hold long runs of one class.
const TDClassRegistration* lastRow = nullptr;

// The remembered row points into the vector, so code that adds or removes rows must reset it
// first. A failed search leaves it as it was.
const TDClassRegistration* FindTag(uint32_t tag) {
    if (lastRow && lastRow->tag == tag)
        return lastRow;
    for (const TDClassRegistration& row : Table())
        if (row.tag == tag)
            return lastRow = &row;
    return nullptr;
}

TDPtlObjectFactory* instance = nullptr;

constexpr uint32_t kVersionWithoutDrawingWord = 0x04000000;

// Tags of earlier file versions and the tags they stand for.
struct OldTag {
    uint32_t from;
    uint32_t to;
};
constexpr OldTag kOldTags[] = {
    {MakeClassTag("insc"), MakeClassTag("mark")}, {MakeClassTag("tmpn"), MakeClassTag("mark")},
    {MakeClassTag("tmpl"), MakeClassTag("mtmp")}, {MakeClassTag("fram"), MakeClassTag("mfrm")},
    {MakeClassTag("stnc"), MakeClassTag("mstx")}, {MakeClassTag("mstn"), MakeClassTag("mmst")},
};

} // namespace

TDPtlObjectFactory* TDPtlObjectFactory::GetInstance() {
    if (!instance)
        instance = new TDPtlObjectFactory;
    return instance;
}

void TDPtlObjectFactory::ReleaseInstance() {
    delete instance;
    instance = nullptr;
}

bool TDPtlObjectFactory::Register(const TDClassRegistration& row) {
    // Tag 0 is refused because lookups answer 0 for "none".
    if (row.tag == 0 || FindTag(row.tag))
        return false;
    lastRow = nullptr; // the table may move
    Table().push_back(row);
    return true;
}

void TDPtlObjectFactory::Unregister(uint32_t tag) {
    // Erasing shifts later rows down, so a kept pointer could land on another row or past the end.
    lastRow = nullptr;
    auto& rows = Table();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it->tag == tag) {
            rows.erase(it);
            return;
        }
}

TDAbstractReadable* TDPtlObjectFactory::CreateObject(uint32_t tag, TDAbstractReader& reader) {
    if (auto* binary = dynamic_cast<TDBinaryReader*>(&reader))
        return CreateFromBinary(tag, *binary);
    if (auto* xml = dynamic_cast<TDXmlReader*>(&reader))
        return CreateFromXml(tag, *xml);
    return nullptr;
}

uint32_t TDPtlObjectFactory::GetKindOfElement(const char* elementName) {
    if (!elementName)
        return 0;
    // Register checks only tags, so if two rows share an element name the earlier one wins.
    for (const TDClassRegistration& row : Table())
        if (row.elementName && std::strcmp(row.elementName, elementName) == 0)
            return row.tag;
    return 0;
}

TDAbstractReadable* TDPtlObjectFactory::CreateFromBinary(uint32_t tag, TDBinaryReader& reader) {
    constexpr uint32_t kDocu = MakeClassTag("docu");
    constexpr uint32_t kDraw = MakeClassTag("draw");
    // Decided from the tag as read, before any mapping. A reader without context reports version 0
    // and so counts as old.
    const bool old =
        (tag == kDocu || tag == kDraw) && reader.GetVersion() < kVersionWithoutDrawingWord;
    // Drawings of older versions carry one more word before the drawing.
    if (tag == kDocu && old)
        reader.ReadULong();
    // No target here is also a source, so a tag changes at most once.
    for (const OldTag& mapping : kOldTags)
        if (tag == mapping.from)
            tag = mapping.to;
    // Comes after the docu check above, so an old draw skips its extra word once, not twice.
    if (tag == kDraw) {
        tag = kDocu;
        if (old)
            reader.ReadULong();
    }
    const TDClassRegistration* row = FindTag(tag);
    if (!row || !row->createFromBinary)
        return nullptr;
    return row->createFromBinary(reader);
}

TDAbstractReadable* TDPtlObjectFactory::CreateFromXml(uint32_t tag, TDXmlReader& reader) {
    const TDClassRegistration* row = FindTag(tag);
    if (!row || !row->createFromXml)
        return nullptr;
    return row->createFromXml(reader);
}

uint32_t TDPtlObjectFactory::GetClassTagOfType(const std::type_info& type) {
    for (const TDClassRegistration& row : Table())
        if (row.type && *row.type == type)
            return row.tag;
    return 0;
}
