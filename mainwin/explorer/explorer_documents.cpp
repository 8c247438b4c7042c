/*
 * Sorts files by their extension alone, without opening them, and converts between the fixed ANSI
 * text fields of meta records and the UTF-16 text the explorer works with.
 */
#include "mainwin/explorer/explorer_documents.h"

#include "foundation/documents/meta_record.h"
#include "foundation/program/document_extensions.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

int ExplorerDocumentKind(const std::string& name) {
    return GetDocumentKindOfExtension(std::filesystem::path(name).extension().string());
}

bool HasExplorerMetaTexts(int kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6;
}

std::u16string ExplorerMetaText(const char* field) {
    // The length is bounded by the field, so text that fills it without a terminator is still
    // read.
    return platform::AnsiToWide(std::string_view(field, strnlen(field, kMetaRecordTextSize)));
}

void SetExplorerMetaText(char* field, const std::u16string& text) {
    // Clearing first leaves no tail of a longer old text behind a shorter new one.
    std::memset(field, 0, kMetaRecordTextSize);
    const std::string ansi = platform::WideToAnsi(text.substr(0, kExplorerMetaTextLength));
    std::memcpy(field, ansi.data(), std::min<size_t>(ansi.size(), kExplorerMetaTextLength));
}
