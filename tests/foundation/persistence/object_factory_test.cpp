#include "persistence_fixtures.h"

#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"

#include <gtest/gtest.h>

using fixtures::Bytes;

namespace {

// Stand-ins registered under real document tags, to show the version rules and the old tags.
class MarkingStandIn : public fixtures::OtherRecord {
public:
    using OtherRecord::OtherRecord;
    uint32_t GetClassTag() const override { return MakeClassTag("mark"); }
};
class DrawingStandIn : public fixtures::OtherRecord {
public:
    using OtherRecord::OtherRecord;
    uint32_t GetClassTag() const override { return MakeClassTag("docu"); }
};
// A class without XML form, one that is not found by type, and one that is made from XML by its
// tag although no element name leads to it.
class BinaryOnly : public fixtures::OtherRecord {
public:
    using OtherRecord::OtherRecord;
};
class Untyped : public fixtures::OtherRecord {
public:
    using OtherRecord::OtherRecord;
};
class Nameless : public fixtures::OtherRecord {
public:
    using OtherRecord::OtherRecord;
};
// Stand-ins for the current classes of the other old tags.
template <int N> class StandIn : public fixtures::OtherRecord {
public:
    using OtherRecord::OtherRecord;
};
// Never registered, so a lookup by this type must give 0 and not the tag of its registered base.
class DerivedRecord : public fixtures::TestRecord {};

class ObjectFactoryTest : public ::testing::Test {
protected:
    // The third argument decides whether the class is found by its type, the fourth whether it has
    // an XML form. A null name means that no element name leads to the class.
    static void SetUpTestSuite() {
        RegisterPersistentClass<MarkingStandIn>("mark", "Marking");
        RegisterPersistentClass<DrawingStandIn>("docu", "VectorDrawing");
        RegisterPersistentClass<BinaryOnly>("vclp", nullptr, true, false);
        RegisterPersistentClass<Untyped>("mmst", "MarkingMarkedStencil", false);
        RegisterPersistentClass<Nameless>("vfnt", nullptr, false);
        // Each number makes StandIn a separate type, so typeid can tell which of the three
        // registrations built an object.
        RegisterPersistentClass<StandIn<0>>("mtmp", "MarkingTemplate");
        RegisterPersistentClass<StandIn<1>>("mfrm", "MarkingFrame");
        RegisterPersistentClass<StandIn<2>>("mstx", "MarkingStencil");
    }
    static void TearDownTestSuite() {
        for (uint32_t tag : {MakeClassTag("mark"), MakeClassTag("docu"), MakeClassTag("vclp"),
                             MakeClassTag("mmst"), MakeClassTag("vfnt"), MakeClassTag("mtmp"),
                             MakeClassTag("mfrm"), MakeClassTag("mstx")})
            TDPtlObjectFactory::Unregister(tag);
    }

    // Creates the object of the tag from the bytes, read with the version.
    template <typename T>
    std::unique_ptr<T> Create(uint32_t tag, std::vector<uint8_t> bytes, uint32_t version) {
        ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
        TDDataReaderContext context(version);
        TDBinaryReader reader(factory, stream, &context);
        TDAbstractReadable* object = factory->CreateObject(tag, reader);
        // The stream goes before the object is looked at, so a class created here must have copied
        // what it needs while it was constructed.
        ByteStreamFree(&stream);
        T* typed = dynamic_cast<T*>(object);
        // An object of another class is deleted here and reported as null, so a null result can
        // mean either no object or the wrong type.
        if (!typed)
            delete object;
        return std::unique_ptr<T>(typed);
    }

    TDPtlObjectFactory* factory = TDPtlObjectFactory::GetInstance();
};

TEST_F(ObjectFactoryTest, OldTagsBuildTheirCurrentClasses) {
    const struct {
        uint32_t old;
        const std::type_info& current;
    } cases[] = {
        {MakeClassTag("insc"), typeid(MarkingStandIn)},
        {MakeClassTag("tmpn"), typeid(MarkingStandIn)},
        {MakeClassTag("tmpl"), typeid(StandIn<0>)},
        {MakeClassTag("fram"), typeid(StandIn<1>)},
        {MakeClassTag("stnc"), typeid(StandIn<2>)},
        {MakeClassTag("mstn"), typeid(Untyped)},
    };
    for (const auto& c : cases) {
        auto object =
            Create<fixtures::OtherRecord>(c.old, Bytes({9, 0, 0, 0}), kCurrentFormatVersion);
        ASSERT_NE(object, nullptr) << std::hex << c.old;
        EXPECT_TRUE(typeid(*object) == c.current) << std::hex << c.old;
        EXPECT_EQ(object->Code, 9);
    }
}

TEST_F(ObjectFactoryTest, OlderDrawingsSkipOneWordBeforeTheirData) {
    // Two little-endian words, 1 and then 2, so Code shows where reading began: 2 means that the
    // first word was skipped, 1 that it was not.
    const auto bytes = Bytes({1, 0, 0, 0, 2, 0, 0, 0});
    const struct {
        uint32_t tag;
        uint32_t version;
        int32_t code;
    } cases[] = {{MakeClassTag("draw"), 0x01000100, 2},
                 {MakeClassTag("docu"), 0x01000100, 2},
                 {MakeClassTag("draw"), 0x04000100, 1},
                 {MakeClassTag("docu"), 0x04000100, 1}};
    for (const auto& c : cases) {
        // Asking for DrawingStandIn also proves that "draw" leads to the class registered under
        // "docu", as a null would come back otherwise.
        auto object = Create<DrawingStandIn>(c.tag, bytes, c.version);
        ASSERT_NE(object, nullptr) << std::hex << c.tag;
        EXPECT_EQ(object->Code, c.code) << std::hex << c.tag << " " << c.version;
    }
}

TEST_F(ObjectFactoryTest, ElementNamesMapToTagsExactly) {
    EXPECT_EQ(factory->GetKindOfElement("Marking"), MakeClassTag("mark"));
    // The comparison is case-sensitive, and 0 stands for no class.
    EXPECT_EQ(factory->GetKindOfElement("marking"), 0u);
    EXPECT_EQ(factory->GetKindOfElement("TestRecord"), fixtures::TestRecord::kTag);
    EXPECT_EQ(factory->GetKindOfElement(nullptr), 0u);
}

TEST_F(ObjectFactoryTest, TypesMapToTagsOnlyForExactlyTheirRegisteredClass) {
    EXPECT_EQ(factory->GetClassTagOfType(typeid(fixtures::TestRecord)), fixtures::TestRecord::kTag);
    EXPECT_EQ(factory->GetClassTagOfType(typeid(DerivedRecord)), 0u);
    // Registered with the type lookup switched off, so the type gives 0 although its tag is in
    // use.
    EXPECT_EQ(factory->GetClassTagOfType(typeid(Untyped)), 0u);
    // The untyped class is still made from its tag.
    EXPECT_NE(Create<Untyped>(MakeClassTag("mmst"), Bytes({0, 0, 0, 0}), kCurrentFormatVersion),
              nullptr);
}

TEST_F(ObjectFactoryTest, UnknownTagsAndMissingFormsGiveNull) {
    EXPECT_EQ(Create<TDAbstractReadable>(MakeClassTag("zzzz"), Bytes({0, 0, 0, 0}),
                                         kCurrentFormatVersion),
              nullptr);
    TDXmlDocument document;
    document.Parse("<VectorClip/>");
    TDDataReaderContext context(0);
    TDXmlReader reader(factory, &document, &context);
    // This tag is known, but it was registered without an XML form, so null comes from the missing
    // form. The next call covers an unknown tag.
    EXPECT_EQ(factory->CreateObject(MakeClassTag("vclp"), reader), nullptr);
    EXPECT_EQ(factory->CreateFromXml(MakeClassTag("zzzz"), reader), nullptr);
}

TEST_F(ObjectFactoryTest, AClassWithoutElementNameIsStillMadeFromXmlByItsTag) {
    TDXmlDocument document;
    // The constructor inherited from OtherRecord enters an element of that name, so the text must
    // use it whatever tag the object is created by.
    document.Parse("<OtherRecord><Code>4</Code></OtherRecord>");
    TDDataReaderContext context(0);
    TDXmlReader reader(factory, &document, &context);
    std::unique_ptr<TDAbstractReadable> object(factory->CreateObject(MakeClassTag("vfnt"), reader));
    auto* nameless = dynamic_cast<Nameless*>(object.get());
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->Code, 4);
    EXPECT_EQ(factory->GetClassTagOfType(typeid(Nameless)), 0u);
}

TEST_F(ObjectFactoryTest, ATagIsRegisteredOnce) {
    // The fixtures already hold "tsrc" for TestRecord. A refused registration must leave nothing
    // behind, so its element name must stay unknown as well.
    EXPECT_FALSE(RegisterPersistentClass<fixtures::OtherRecord>("tsrc", "Again"));
    EXPECT_EQ(factory->GetKindOfElement("Again"), 0u);
    // An empty registration must be refused too.
    TDClassRegistration none;
    EXPECT_FALSE(TDPtlObjectFactory::Register(none));
}

TEST_F(ObjectFactoryTest, TheReaderContextKeepsVersionAndDefaults) {
    TDDataReaderContext context(0x02010200);
    EXPECT_EQ(context.GetVersion(), 0x02010200u);
    EXPECT_EQ(context.GetMarkingTextDefaults()->LogFont.lfHeight, 0);
    TDFontSelection selection;
    selection.LogFont.lfHeight = -12;
    context.SetMarkingTextDefaults(selection);
    EXPECT_EQ(context.GetMarkingTextDefaults()->LogFont.lfHeight, -12);
    // Marking and strip defaults are kept apart: setting the first to -12 leaves the second at 0.
    EXPECT_EQ(context.GetStripTextDefaults()->LogFont.lfHeight, 0);
}

} // namespace
