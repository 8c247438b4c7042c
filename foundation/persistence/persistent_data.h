#pragma once

// The interfaces every persistent class implements, and the readers' factory and context.
// Reading is construction: a readable class has a constructor from a TDBinaryReader and one from
// a TDXmlReader; the readable interfaces only mark the class.

#include <cstdint>

class TDBinaryWriter;
class TDXmlWriter;

// A class tag: four ASCII characters, the first in the low byte, so that the tag written as a
// little-endian 32-bit value reads in order ("mark" is 6D 61 72 6B). 0 means none or unknown.
constexpr uint32_t MakeClassTag(const char (&chars)[5]) {
    return uint32_t(uint8_t(chars[0])) | uint32_t(uint8_t(chars[1])) << 8 |
           uint32_t(uint8_t(chars[2])) << 16 | uint32_t(uint8_t(chars[3])) << 24;
}

// The current format version of binary data.
constexpr uint32_t kCurrentFormatVersion = 0x04000100;

// Every persistent object is writable and readable in both forms. Each side is one chain of
// interfaces (binary, then XML) so that an object carries one vtable pointer for writing and one
// for reading, not one for each interface.

class TDAbstractWritable {
public:
    virtual ~TDAbstractWritable() = default;
};

class TDAbstractReadable {
public:
    virtual ~TDAbstractReadable() = default;
};

class TDBinaryWritable : public virtual TDAbstractWritable {
public:
    // Writes the object's fields in their fixed order. The result is the class's own success
    // flag (always 0 in a measuring pass); callers do not depend on it.
    virtual int WriteBinary(TDBinaryWriter& writer) const = 0;
    virtual uint32_t GetClassTag() const = 0;
    ~TDBinaryWritable() override = default;
};

class TDBinaryReadable : public virtual TDAbstractReadable {
public:
    ~TDBinaryReadable() override = default;
};

// Writable as XML, and so in binary too.
class TDXmlWritable : public TDBinaryWritable {
public:
    virtual void WriteXml(TDXmlWriter& writer) const = 0;
    ~TDXmlWritable() override = default;
};

// Readable from XML, and so from binary too.
class TDXmlReadable : public TDBinaryReadable {
public:
    ~TDXmlReadable() override = default;
};

// The base of every persistent class.
class TDPersistentData : public TDXmlWritable, public TDXmlReadable {
public:
    ~TDPersistentData() override = default;
};

class TDAbstractReader;

// Creates objects from class tags and maps XML element names to tags.
class TDAbstractFactory {
public:
    // The new object, or null when the tag is unknown or the reader is of another kind.
    virtual TDAbstractReadable* CreateObject(uint32_t tag, TDAbstractReader& reader) = 0;
    // The tag of an element name; 0 when unknown.
    virtual uint32_t GetKindOfElement(const char* elementName) = 0;
    virtual ~TDAbstractFactory() = default;
};

class TDAbstractReaderContext {
public:
    // The format version of the data being read.
    virtual uint32_t GetVersion() const = 0;
    virtual ~TDAbstractReaderContext() = default;
};

class TDAbstractWriter {
public:
    virtual ~TDAbstractWriter() = default;
};

// Gives a class under construction the factory and the context; owns neither.
//
// Objects that the factory makes while another object is read nest inside it, and the data
// decide how deep (a list-holding class can hold itself). The reader bounds that depth for every
// class at once: an object deeper than kMaxObjectNesting is not made, and the reader counts as
// damaged (NestingTooDeep), so that no data can exhaust the stack.
class TDAbstractReader {
public:
    // As deep as the XML parser lets elements nest: a deeper object could not be saved as XML
    // and read back anyway.
    static constexpr int kMaxObjectNesting = 100;

    TDAbstractReader(TDAbstractFactory* factory, TDAbstractReaderContext* context)
        : factory_(factory), context_(context) {}
    virtual ~TDAbstractReader() = default;

    TDAbstractFactory* GetFactory() const { return factory_; }
    TDAbstractReaderContext* GetContext() const { return context_; }
    // The context's format version; 0 without context.
    uint32_t GetVersion() const { return context_ ? context_->GetVersion() : 0; }

    // Asks the factory for an object of the tag, one level deeper; null without factory or
    // beyond the nesting bound.
    TDAbstractReadable* CreateObject(uint32_t tag) {
        TDNestingLevel level(*this);
        return factory_ && level.Entered() ? factory_->CreateObject(tag, *this) : nullptr;
    }

    // An object nested deeper than the bound was asked for: the data are damaged.
    bool NestingTooDeep() const { return tooDeep_; }

    // One level of nesting for the lifetime of the scope, also when reading raises.
    class TDNestingLevel {
    public:
        explicit TDNestingLevel(TDAbstractReader& reader)
            : reader_(reader), entered_(reader.depth_ < kMaxObjectNesting) {
            if (entered_)
                ++reader_.depth_;
            else
                reader_.tooDeep_ = true;
        }
        ~TDNestingLevel() {
            if (entered_)
                --reader_.depth_;
        }
        TDNestingLevel(const TDNestingLevel&) = delete;
        TDNestingLevel& operator=(const TDNestingLevel&) = delete;
        bool Entered() const { return entered_; }

    private:
        TDAbstractReader& reader_;
        bool entered_;
    };

private:
    TDAbstractFactory* factory_;
    TDAbstractReaderContext* context_;
    int depth_ = 0;
    bool tooDeep_ = false;
};
