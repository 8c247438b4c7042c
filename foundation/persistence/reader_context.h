#pragma once

// The context every reader carries: the format version of the data and the main window's
// default text attributes.

#include "foundation/persistence/font_selection.h"
#include "foundation/persistence/persistent_data.h"

#include <cstdint>

class TDDataReaderContext : public TDAbstractReaderContext {
public:
    // The version given, both default records cleared.
    explicit TDDataReaderContext(uint32_t version) : version_(version) {}

    uint32_t GetVersion() const override { return version_; }
    void SetMarkingTextDefaults(const TDFontSelection& selection) { marking_ = selection; }
    void SetStripTextDefaults(const TDFontSelection& selection) { strip_ = selection; }
    TDFontSelection* GetMarkingTextDefaults() { return &marking_; }
    TDFontSelection* GetStripTextDefaults() { return &strip_; }

private:
    uint32_t version_;
    TDFontSelection marking_;
    TDFontSelection strip_;
};
