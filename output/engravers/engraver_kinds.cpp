/*
 * Turns a position in the dialog's list into an engraver kind, and a kind into its name or a new
 * driver. The kind from GetEngraverByIndex is what the name lookup and CreateEngraverDriver take.
 * The caller owns the created driver and releases it through DeleteEngraverDriver.
 */
#include "output/engravers/engraver_kinds.h"

#include "output/engravers/isel_machines.h"

#include <iterator>

namespace {

struct Machine {
    int8_t kind;
    const char* name;
};

// In the dialog's list order.
constexpr Machine kMachines[] = {
    {kEngraverCpm3020, "ISEL CPM-3020"},
    {kEngraverCpm2018, "ISEL CPM-2018"},
    {kEngraverCpm4030, "ISEL CPM-4030"},
    {kEngraverEp1090, "ISEL EP-1090"},
};

constexpr int32_t kPitches[] = {2500, 4000, 5000, 10000, 20000};

} // namespace

int8_t GetEngraverByIndex(int index) {
    // Negatives are ruled out before the cast to size_t. The −1 matches no table entry and no case
    // below, so passing it on gives a null name and a null driver.
    return index >= 0 && size_t(index) < std::size(kMachines) ? kMachines[index].kind : -1;
}

const char* GetEngraverName(int8_t kind) {
    for (const Machine& machine : kMachines)
        if (machine.kind == kind)
            return machine.name;
    return nullptr;
}

bool HasEngraverName(int8_t kind) {
    return GetEngraverName(kind) != nullptr;
}

TDEngraverDriver* CreateEngraverDriver(int8_t kind) {
    switch (kind) {
    case kEngraverCpm3020:
        return new TDIselCPM3020;
    case kEngraverEp1090:
        return new TDIselEP1090;
    case kEngraverCpm2018:
        return new TDIselCPM2018;
    case kEngraverCpm4030:
        return new TDIselCPM4030;
    default:
        return nullptr;
    }
}

void DeleteEngraverDriver(TDEngraverDriver*& driver) {
    // Deleting null does nothing, so a second call on the same holder has no effect.
    delete driver;
    driver = nullptr;
}

int32_t GetPitchByIndex(const TDEngraverDriver* driver, int index) {
    if (!driver)
        return -1;
    return index >= 0 && size_t(index) < std::size(kPitches) ? kPitches[index] : 0;
}
