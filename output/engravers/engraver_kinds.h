#pragma once

// The engraving machines by kind (the engraver values of the output-device model), in the order
// the engraving dialog lists them, and the spindle pitches it offers.

#include <cstdint>

class TDEngraverDriver;

constexpr int8_t kEngraverCpm3020 = 10;
constexpr int8_t kEngraverEp1090 = 11;
constexpr int8_t kEngraverCpm2018 = 12;
constexpr int8_t kEngraverCpm4030 = 13;

// The kind at the list index (0 → 10, 1 → 12, 2 → 13, 3 → 11); −1 past the list's end.
int8_t GetEngraverByIndex(int index);
// The display name of a kind; null for any other value.
const char* GetEngraverName(int8_t kind);
bool HasEngraverName(int8_t kind);
// A new driver of the kind; null for any other value.
TDEngraverDriver* CreateEngraverDriver(int8_t kind);
// Deletes the held driver and clears the holder.
void DeleteEngraverDriver(TDEngraverDriver*& driver);
// The pitch in micrometres at the list index (2500, 4000, 5000, 10000, 20000), 0 for any other
// index, −1 without a driver.
int32_t GetPitchByIndex(const TDEngraverDriver* driver, int index);
