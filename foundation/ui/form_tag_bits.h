#pragma once

// Flag bits in a window's Tag, a number every window carries for its own use: here the dynamic
// property "Tag" of the widget (a 64-bit integer, 0 while unset).

#include <cstdint>

class QWidget;

// The bit with which editor and tool windows mark themselves as alive: set at the end of their
// construction, cleared at the start of their destruction; callbacks that can arrive in between
// test it first.
constexpr int64_t kFormAliveTagBit = 0x2000;

int64_t GetFormTag(const QWidget* form);
// Tag or-ed with the bits; nothing for a null form.
void SetFormTagBits(QWidget* form, int64_t bits);
// Tag and-ed with the complement of the bits; nothing for a null form.
void ClearFormTagBits(QWidget* form, int64_t bits);
// True when all the bits are set in the Tag; false for a null form.
bool HasFormTagBits(const QWidget* form, int64_t bits);
