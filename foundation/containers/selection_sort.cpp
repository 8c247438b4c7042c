/*
 * Each pass settles one position for good, so count - 1 passes also leave the largest element in
 * the last place.
 */
#include "foundation/containers/selection_sort.h"

void SelectionSort(int count, SelectionSortCompare compare, SelectionSortSwap swap, void* context) {
    if (!count || !compare || !swap || !context)
        return;
    for (int i = 0; i < count - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < count; ++j)
            if (compare(j, smallest, context) < 0)
                smallest = j;
        swap(smallest, i, context);
    }
}
