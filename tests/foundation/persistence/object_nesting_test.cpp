/*
 * Checks that data nested too deep is refused with an error code or a null object instead of being
 * followed all the way down. Nest holds a list of its own kind, and the helpers build binary or
 * XML input of a chosen number of levels by hand, without the writers. The tests pass that input
 * to the document readers and the undo buffer on both sides of the bounds, and Depth confirms that
 * accepted input kept all its levels.
 */
#include "foundation/documents/document_file.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "foundation/persistence/obj_ptr_array.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A class holding a list of its own kind, so that data can nest it as deep as they like.
class Nest : public TDPersistentData {
public:
    static constexpr uint32_t kTag = MakeClassTag("tsns");
    Nest() = default;
    // Reading recurses through the list: each item tagged kTag is built by this constructor again,
    // so the depth of the data becomes the depth of the call stack.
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
    // Follows only the first item of each list. An empty list or a null first item ends the count,
    // so a Nest holding one empty Nest gives 2.
    int Depth() const { return Items.GetCount() && Items.Get(0) ? 1 + Items.Get(0)->Depth() : 1; }

    TDObjPtrArray<Nest> Items;

private:
    // Items is built in the initialiser list, yet its element must be entered before and left
    // after, so a helper wraps these steps.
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
    // Writes a count and a tag for every level but the last, which is just a zero count. Three
    // levels give 1, tag, 1, tag, 0, which is 20 bytes; one level gives 4.
    for (int i = 1; i < levels; ++i) {
        put(1);
        put(Nest::kTag);
    }
    put(0);
    return body;
}

std::string BinaryFile(const std::string& body) {
    std::string bytes(size_t(kDocumentHeaderSize), '\0');
    // The size field covers header and body together, so it has to be computed from the body that
    // is appended below.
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

// The XML form of n nested levels: each level a list of one item, the last empty.
std::string NestedXml(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<Nest><Items>";
    for (int i = 0; i < levels; ++i)
        text += "</Items></Nest>";
    return text;
}

} // namespace

TEST(ObjectNesting, BinaryDocumentsNestedTooDeepAreDamaged) {
    ASSERT_TRUE(registered);
    // The outermost object comes on top of the bound, so one level more than kMaxObjectNesting
    // still opens and two more fail.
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
        // Starts at a value no case expects, so a reader that leaves the code unset fails the
        // check.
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
    // The entry points into body, which must outlive it. A snapshot is the bare body, without the
    // document header.
    TDPtlUndoRedoBuffer::TDUndoEntry entry{int(body.size()), const_cast<char*>(body.data())};
    EXPECT_EQ(TDPtlUndoRedoBuffer::RestoreSnapshot<Nest>(entry, Nest::kTag), nullptr);
}

// Two elements a level: the parser's bound on the depth of elements keeps XML documents well
// below the reader's bound on objects.
TEST(ObjectNesting, XmlDocumentsNestedTooDeepAreDamaged) {
    ASSERT_TRUE(registered);
    // If the bound were 100, 50 levels would use exactly 100 elements and 51 would need 102.
    const int deepest = TDXmlDocument::kMaxDepth / 2;
    static_assert(TDXmlDocument::kMaxDepth / 2 < TDAbstractReader::kMaxObjectNesting);
    for (int levels : {1, deepest, deepest + 1, 200, 5000}) {
        SCOPED_TRACE(levels);
        const std::string text = NestedXml(levels);
        int code = -1;
        std::unique_ptr<TDAbstractReadable> object(
            ReadXmlDocument(Nest::kTag, text.data(), uint32_t(text.size()), &code));
        const bool tooDeep = levels > deepest;
        EXPECT_EQ(code, tooDeep ? kDocumentDamaged : kDocumentOk);
        auto* nest = dynamic_cast<Nest*>(object.get());
        ASSERT_EQ(nest != nullptr, !tooDeep);
        if (nest) {
            EXPECT_EQ(nest->Depth(), levels);
        }
    }
}
