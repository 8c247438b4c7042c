#pragma once

// Sorts the caller's own storage by index: for each position i the smallest of positions i to
// count - 1 is found with compare(j, smallest, context) < 0 (so the first of equal smallest ones
// wins) and swap(smallest, i, context) is called, also when it is i already. Nothing happens
// unless all four are given.

using SelectionSortCompare = int (*)(int a, int b, void* context);
using SelectionSortSwap = void (*)(int a, int b, void* context);

void SelectionSort(int count, SelectionSortCompare compare, SelectionSortSwap swap, void* context);
