#pragma once

// The document-properties record of a document's meta information, and the texts the user
// edited written back into it.

#include "dialogs/forms/dlg_file_properties.h"

#include <cstdint>

class TDMetaInformation;

// The seven texts and the three times (long dates, empty when unset); every text but creator
// and auditor at most 99 characters, those two as well with limitPersons.
TDDlgQuickInfoData QuickInfoOf(const TDMetaInformation& meta, uint8_t kind, bool readOnly,
                               bool limitPersons);
// The seven texts, each cut to 99 characters; true when any changed.
bool TakeQuickInfo(const TDDlgQuickInfoData& data, TDMetaInformation& meta);
