#pragma once

// The payloads of pictures: an enhanced metafile and a packed device-independent bitmap, each
// kept as the bytes stored, so that a picture this program cannot show is written back as read.
//   binary: int32 size, then the bytes.
//   XML:    "MetafileContent" / "BitmapContent" with "Bits" (Format "WindowsEMF" / "WindowsDIB",
//           hexadecimal); a "Bits" of another format is not read.

#include "foundation/persistence/persistent_data.h"
#include "marking/core/base_component.h"
#include "platform/metafile/enh_metafile.h"

#include <cstdint>
#include <vector>

class TDBinaryReader;
class TDXmlReader;

class TDMetafileContent : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("emfx");
    static constexpr const char* kElementName = "MetafileContent";
    static constexpr const char* kFormat = "WindowsEMF";

    // A copy of the metafile; none for null.
    TDMetafileContent(TDBaseDocument* owner, const platform::EnhMetafile* metafile);
    TDMetafileContent(const TDMetafileContent& source, TDBaseDocument* owner)
        : TDBaseComponent(owner), Metafile(source.Metafile) {}
    explicit TDMetafileContent(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDMetafileContent(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDMetafileContent() override = default;

    static TDMetafileContent* New(TDBaseDocument* owner, const platform::EnhMetafile* metafile) {
        return new TDMetafileContent(owner, metafile);
    }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // The metafile the content owns; null without one. Bytes that do not form a playable
    // metafile are kept: the metafile is there but not valid.
    const platform::EnhMetafile* GetMetafile() const {
        return Metafile.IsEmpty() ? nullptr : &Metafile;
    }

private:
    platform::EnhMetafile Metafile;
};

class TDBitmapContent : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("bmpx");
    static constexpr const char* kElementName = "BitmapContent";
    static constexpr const char* kFormat = "WindowsDIB";

    // A copy of size bytes of the data; none for null data or a size of 0 or less.
    TDBitmapContent(TDBaseDocument* owner, const void* data, int32_t size);
    TDBitmapContent(const TDBitmapContent& source, TDBaseDocument* owner)
        : TDBaseComponent(owner), Dib(source.Dib) {}
    explicit TDBitmapContent(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDBitmapContent(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDBitmapContent() override = default;

    static TDBitmapContent* New(TDBaseDocument* owner, const void* data, int32_t size) {
        return new TDBitmapContent(owner, data, size);
    }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // The packed DIB; empty without one.
    const std::vector<uint8_t>& GetDib() const { return Dib; }

private:
    std::vector<uint8_t> Dib;
};
