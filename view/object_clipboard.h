#pragma once

// One persistent object on the clipboard in the binary object stream: its fields exactly as
// the binary writer produces them, without class tag or header, under one of the program's
// formats. The writer's stream context is {1, 0x04000100}; the reader reads with format version
// 0x04000100 and creates the object of the class tag the caller names through the factory.
// Blocks under these formats may come from other programs: they are read with the bounded
// readers, and a block that does not hold a whole, valid object gives no object.
//
// The caller opens the clipboard (and empties it before copying) and closes it afterwards.

#include <cstddef>
#include <cstdint>
#include <memory>

class TDAbstractFactory;
class TDAbstractReadable;
class TDBinaryWritable;

enum ClipboardReadResult : int {
    kClipboardReadOk = 0,
    kClipboardReadNoData = 1,  // nothing under the format
    kClipboardReadDamaged = 2, // a block that holds no valid object of the class
};

// The language key that tells the user what went wrong; null for success and for no data
// (the editors then show their own message).
const char* ClipboardReadResultKey(int result);

// Puts the object's fields on the clipboard under the format of the kind bit; false for no
// object, a kind without format, or when the block could not be made or placed.
bool CopyObjectToClipboard(const TDBinaryWritable* object, uint32_t kind);
// The object of the class tag made from the block under the format of the kind bit; null when
// there is none or it is damaged, with the reason in *result (when given).
std::unique_ptr<TDAbstractReadable> ReadObjectFromClipboard(TDAbstractFactory* factory,
                                                            uint32_t tag, uint32_t kind,
                                                            int* result = nullptr);
// The same over a block of bytes as it came from the clipboard.
std::unique_ptr<TDAbstractReadable> ReadObjectFromClipboardBlock(TDAbstractFactory* factory,
                                                                 uint32_t tag, const void* data,
                                                                 size_t size,
                                                                 int* result = nullptr);
