#pragma once

// The device hooks the command language calls for the operator panel, keys, memory cassettes and
// a few system values. This library drives plotters without a panel: every hook answers a fixed
// value so that programs run unattended.

#include <string_view>

namespace penwork::hooks {

inline int AccessLevel() {
    return 3;
}
inline void ShowMessage(int /*kind*/, std::string_view /*line*/) {}
inline void ReportUnknownVariable(int /*kind*/, std::string_view /*name*/) {}
inline void FatalError(std::string_view /*text*/) {}
inline int BlockKindQuery(unsigned /*address*/) {
    return 0;
}
inline int ParagraphCommand(int /*argument*/) {
    return 0;
}
inline bool EscapePressed() {
    return false;
}
inline int LanguageCode() {
    return 1;
}
inline int CriticalSection(int /*mask*/) {
    return 0;
}
inline double ArcStepValue(double, double, double, double) {
    return 5.0;
}
inline double SystemValue() {
    return 0; // BLEN, SN, SCMD, IPDAT, FUNCT
}
inline double TextBufferValue() {
    return 0.0; // TPLEN, TPMAX
}
inline double MemoryFunction() {
    return 0; // ISMEM, LMEM, DMEM, FMEM, CMEM, FNXT
}

} // namespace penwork::hooks
