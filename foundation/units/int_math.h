#pragma once

#include <cstdint>

int32_t PowerOfTen(int n);      // 10^n for n from 0 to 9; -1 otherwise
int32_t IntSign(int32_t value); // -1, 0 or 1
// The magnitude; that of INT32_MIN does not fit and stays INT32_MIN, as on the platform.
int32_t IntAbs(int32_t value);
int32_t IntMax(int32_t a, int32_t b);
// The value rounded to the nearest multiple of 10^n, halves away from zero; n = 0 gives the
// value, n outside 0 to 9 gives 0. A result beyond the int32 range becomes the multiple next to
// it towards zero.
int32_t RoundToPowerOfTen(int32_t value, int n);
