#pragma once

// The zoom steps of the document editors, per mille and ascending, and the step a zoom command
// moves to from a zoom that need not be one of them.

#include <array>
#include <cstdint>

inline constexpr std::array<int32_t, 21> kZoomSteps = {100,  250,  500,  750,  1000,  1250,  1500,
                                                       2000, 2500, 3000, 3500, 4000,  4500,  5000,
                                                       6000, 7000, 8000, 9000, 10000, 15000, 20000};

// The step `direction` steps from current (+1 in, -1 out), held at the first and the last step.
// A zoom between two steps counts as the lower one, with the bound 99999 as a step after the last;
// a zoom below the first step counts as one step before it, so that in and out both land on the
// first step.
int32_t GetZoomStep(int32_t current, int32_t direction);
