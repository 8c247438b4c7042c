#pragma once

// Setting a document's meta information from the flat record of its property dialog.

#include "foundation/documents/meta_information.h"

// Sets the job texts and times; true when that changed them.
bool ChangeMetaRecord(TDWithMetaInformation& document, const TDMetaRecord& record);
// Sets when the document was printed; true when that changed it (false without meta).
bool ChangePrintTime(TDMetaInformation* meta, const SYSTEMTIME& time);
