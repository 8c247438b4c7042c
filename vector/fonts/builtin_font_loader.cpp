/*
 * Reads a font object from resource bytes and installs it as the font manager's default. The
 * header is skipped, the rest is wrapped in a byte stream, and the font is handed over only if the
 * reader reports no failure.
 */
#include "vector/fonts/builtin_font_loader.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/system/rc_data_resource.h"
#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"

#include <cstdint>
#include <memory>

TDVecFont* ReadVecFontObject(TDBinaryReader& reader) {
    const uint32_t tag = reader.ReadULong();
    if (reader.Failed())
        return nullptr;
    // The smart pointer deletes an object that turns out not to be a font.
    std::unique_ptr<TDAbstractReadable> object(reader.CreateObject(tag));
    auto* font = dynamic_cast<TDVecFont*>(object.get());
    if (font)
        object.release();
    return font;
}

bool InstallVectorFontResource(const void* data, uint32_t size) {
    // A size of 1024 is refused, as nothing would follow the header; the upper limit keeps the int
    // conversion below in range.
    if (!data || size <= uint32_t(kBuiltInFontHeaderSize) || size > uint32_t(INT32_MAX))
        return false;
    // The reader only reads the stream's buffer.
    ByteStream* stream = ByteStreamCreate(const_cast<uint8_t*>(static_cast<const uint8_t*>(data)) +
                                              kBuiltInFontHeaderSize,
                                          int(size - uint32_t(kBuiltInFontHeaderSize)));
    if (!stream)
        return false;
    TDDataReaderContext context(0);
    std::unique_ptr<TDVecFont> font;
    bool intact = false;
    {
        // The inner scope ends the reader before its stream is freed.
        TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &context);
        font.reset(ReadVecFontObject(reader));
        intact = font && !reader.Failed();
    }
    ByteStreamFree(&stream);
    // A damaged font is not released here, so the smart pointer deletes it.
    return intact && TDFontManager::GetInstance()->SetDefaultFont(font.release());
}

bool LoadBuiltInVectorFont() {
    return InstallVectorFontResource(LoadRcDataResource(kBuiltInFontResourceId),
                                     GetRcDataResourceSize(kBuiltInFontResourceId));
}
