#include "foundation/documents/document_file.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "foundation/persistence/obj_ptr_array.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tinyxml2.h>

namespace {

// A class holding a list of its own kind, so that data can nest it as deep as they like.
class Nest : public TDPersistentData {
public:
    static constexpr uint32_t kTag = MakeClassTag("tsns");
    Nest() = default;
    explicit Nest(TDBinaryReader& reader) : Items(reader) {}
    explicit Nest(TDXmlReader& reader) : Items(ReadXmlItems(reader)) {}
    uint32_t GetClassTag() const override { return kTag; }
    int WriteBinary(TDBinaryWriter& writer) const override { return Items.WriteBinary(writer); }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("Nest");
        writer.BeginElement("Items");
        Items.WriteXml(writer);
        writer.EndElement();
        writer.EndElement();
    }
    int Depth() const { return Items.GetCount() && Items.Get(0) ? 1 + Items.Get(0)->Depth() : 1; }

    TDObjPtrArray<Nest> Items;

private:
    static TDObjPtrArray<Nest> ReadXmlItems(TDXmlReader& reader) {
        reader.EnterElement("Nest");
        TDObjPtrArray<Nest> items(reader, "Items");
        reader.LeaveElement();
        return TDObjPtrArray<Nest>(items);
    }
};

const bool registered = RegisterPersistentClass<Nest>("tsns", "Nest");

// The body of a document of n nested levels: each level a list of one item, the last empty.
std::string NestedBody(int levels) {
    std::string body;
    auto put = [&body](uint32_t v) { body.append(reinterpret_cast<const char*>(&v), 4); };
    for (int i = 1; i < levels; ++i) {
        put(1);
        put(Nest::kTag);
    }
    put(0);
    return body;
}

std::string BinaryFile(const std::string& body) {
    std::string bytes(size_t(kDocumentHeaderSize), '\0');
    DocumentHeader header{kDocumentMagic,
                          Nest::kTag,
                          kCurrentFormatVersion,
                          uint32_t(kDocumentHeaderSize + body.size()),
                          kDocumentHeaderLength,
                          0,
                          0};
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes + body;
}

// The XML form of n nested levels, built in memory: the parser bounds the depth of the elements
// it reads by itself, but a reader may walk any document it is handed.
void BuildNestedXml(tinyxml2::XMLDocument& document, int levels) {
    tinyxml2::XMLNode* parent = &document;
    for (int i = 0; i < levels; ++i) {
        tinyxml2::XMLElement* nest = document.NewElement("Nest");
        parent->InsertEndChild(nest);
        parent = nest->InsertEndChild(document.NewElement("Items"));
    }
}

} // namespace

TEST(ObjectNesting, BinaryDocumentsNestedTooDeepAreDamaged) {
    ASSERT_TRUE(registered);
    const struct {
        int levels;
        int code;
    } cases[] = {{1, kDocumentOk},
                 {TDAbstractReader::kMaxObjectNesting + 1, kDocumentOk},
                 {TDAbstractReader::kMaxObjectNesting + 2, kDocumentDamaged},
                 {30000, kDocumentDamaged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string file = BinaryFile(NestedBody(c.levels));
        int code = -1;
        TDAbstractReadable* object =
            ReadBinaryDocument(Nest::kTag, file.data(), uint32_t(file.size()), &code);
        EXPECT_EQ(code, c.code);
        auto* nest = dynamic_cast<Nest*>(object);
        EXPECT_EQ(nest != nullptr, c.code == kDocumentOk);
        if (nest) {
            EXPECT_EQ(nest->Depth(), c.levels);
        }
        delete object;
    }
}

TEST(ObjectNesting, UndoSnapshotsNestedTooDeepRebuildNothing) {
    const std::string body = NestedBody(30000);
    TDPtlUndoRedoBuffer::TDUndoEntry entry{int(body.size()), const_cast<char*>(body.data())};
    EXPECT_EQ(TDPtlUndoRedoBuffer::RestoreSnapshot<Nest>(entry, Nest::kTag), nullptr);
}

TEST(ObjectNesting, TheXmlWalkIsBoundedToo) {
    for (int levels :
         {TDAbstractReader::kMaxObjectNesting + 1, TDAbstractReader::kMaxObjectNesting + 2, 5000}) {
        SCOPED_TRACE(levels);
        tinyxml2::XMLDocument document;
        BuildNestedXml(document, levels);
        TDDataReaderContext context(0);
        TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
        std::unique_ptr<TDAbstractReadable> object(
            TDPtlObjectFactory::GetInstance()->CreateObject(Nest::kTag, reader));
        const bool tooDeep = levels > TDAbstractReader::kMaxObjectNesting + 1;
        EXPECT_EQ(reader.NestingTooDeep(), tooDeep);
        if (!tooDeep) {
            auto* nest = dynamic_cast<Nest*>(object.get());
            ASSERT_NE(nest, nullptr);
            EXPECT_EQ(nest->Depth(), levels);
        }
    }
    // Through the document reader, any deeper document is damaged (the parser's own bound).
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "<Nest><Items>";
    for (int i = 0; i < 200; ++i)
        text += "</Items></Nest>";
    int code = -1;
    EXPECT_EQ(ReadXmlDocument(Nest::kTag, text.data(), uint32_t(text.size()), &code), nullptr);
    EXPECT_EQ(code, kDocumentDamaged);
}
