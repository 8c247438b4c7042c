/*
 * Loads the assistant library, lets it run its own dialog and copies the texts it hands back into
 * an answer. The constructor keeps the function table only when it can be called; without it Run
 * answers Nothing. The destructor frees the module entry.
 */
#include "mainwin/documents/companion_module.h"

#include "foundation/modules/module_entry_ref.h"
#include "platform/text/ascii_case.h"

namespace {

const char kStripResult[] = "_STRIP_";

// A null slot and a null text both give an empty string.
std::string TextOf(const char* (*slot)(void)) {
    const char* text = slot ? slot() : nullptr;
    return text ? std::string(text) : std::string();
}

} // namespace

TDCompanionModule::TDCompanionModule(const std::string& path)
    : ref_(ModuleEntryRef::CreateForFile(path.c_str(), 0)) {
    uint8_t result = 0;
    if (!ref_ || !ModuleEntryRef::Open(ref_, &result)) {
        refused_ = result == kModuleOpenUnsafe;
        return;
    }
    const auto* table =
        reinterpret_cast<const CompanionModuleInterface*>(ModuleEntryRef::GetInterface(ref_));
    // Run and Status are called later without a test, so both must exist; the text slots may be
    // null.
    if (table && table->Run && table->Status)
        table_ = table;
}

TDCompanionModule::~TDCompanionModule() {
    ModuleEntryRef::Free(&ref_);
}

TDCompanionAnswer TDCompanionModule::Run(void* parentWindow, int32_t language) {
    TDCompanionAnswer answer;
    if (!table_)
        return answer;
    table_->Run(parentWindow, language, 0);
    const uint8_t status = table_->Status();
    const std::string chosen = TextOf(table_->Result);
    if (status != 1)
        return answer;
    if (!platform::AsciiEqualNoCase(chosen, kStripResult)) {
        answer.kind = TDCompanionAnswer::Kind::Template;
        answer.templateName = chosen;
        return answer;
    }
    answer.kind = TDCompanionAnswer::Kind::Strip;
    answer.terminalWidth = TextOf(table_->TerminalWidthText);
    answer.stripWidth = TextOf(table_->StripWidthText);
    answer.trailing = TextOf(table_->TrailingText);
    // The text "12|5" becomes "12"; without a bar it stays whole.
    const size_t bar = answer.trailing.find('|');
    if (bar != std::string::npos)
        answer.trailing.erase(bar);
    return answer;
}
