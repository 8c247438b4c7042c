#pragma once

// The program's own clipboard formats and the kind bits by which the editors ask what the
// clipboard holds.

#include <cstdint>

// Kind bits: what the clipboard holds, by the formats present.
constexpr uint32_t kClipboardKindText = 0x1;              // CF_TEXT
constexpr uint32_t kClipboardKindBitmap = 0x2;            // CF_DIB or CF_BITMAP
constexpr uint32_t kClipboardKindMetafile = 0x4;          // CF_ENHMETAFILE or CF_METAFILEPICT
constexpr uint32_t kClipboardKindOther = 0x8000;          // any other format
constexpr uint32_t kClipboardKindContent = 0x10000;       // the content format
constexpr uint32_t kClipboardKindVectorObjects = 0x40000; // the vector-object format

constexpr const char* kContentClipboardFormatName = "VELK MARQWELL Content";
constexpr const char* kVectorClipboardFormatName = "VELK MARQWELL Vector Object";

// Registers both formats by name; registering again changes nothing.
void RegisterEditorClipboardFormats();
uint32_t GetContentClipboardFormat();
uint32_t GetVectorClipboardFormat();

// The format of one kind bit; 0 for anything else.
uint32_t ClipboardKindToFormat(uint32_t kind);
// The union of the kinds of all formats on the clipboard; 0 when it cannot be opened. Opens
// and closes the clipboard itself.
uint32_t GetClipboardKinds();
