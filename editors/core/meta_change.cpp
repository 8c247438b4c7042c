/*
 * Stores meta information in a document and tells the caller whether the stored bytes changed.
 */
#include "editors/core/meta_change.h"

#include <cstring>

bool ChangeMetaRecord(TDWithMetaInformation& document, const TDMetaRecord& record) {
    const TDMetaRecord before = document.GetMetaRecord();
    document.SetMetaRecord(record);
    // Read back, so two stored states are compared, not the argument.
    const TDMetaRecord after = document.GetMetaRecord();
    return std::memcmp(&before, &after, sizeof(before)) != 0;
}

bool ChangePrintTime(TDMetaInformation* meta, const SYSTEMTIME& time) {
    if (!meta || std::memcmp(&meta->PrintTime, &time, sizeof(time)) == 0)
        return false;
    meta->PrintTime = time;
    return true;
}
