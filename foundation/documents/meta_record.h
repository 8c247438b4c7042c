#pragma once

// The flat copy of a document's job data as it stands in the header of binary document files:
// seven texts of 100 bytes (each terminated, zero after the terminator) and three times. Note
// the order of the times: creation, print, modification.

#include "platform/types/win_types.h"

struct TDMetaRecord {
    char Description[100];
    char CustomerName[100];
    char OrderNumber[100];
    char CustomerNumber[100];
    char PlantNumber[100];
    char Creator[100];
    char Auditor[100];
    SYSTEMTIME CreationTime;
    SYSTEMTIME PrintTime;
    SYSTEMTIME ModificationTime;
};
static_assert(sizeof(TDMetaRecord) == 748, "the job data of the file header are 748 bytes");

constexpr int kMetaRecordTextSize = 100;
