/*
 * Defines the shared empty places: indices -1, links null, list counts 0.
 */
#include "marking/core/descriptors.h"

const TDStripDescriptor EmptyStripDescriptor{};
const TDStripIndices EmptyStripIndices{};
const TDMarkingDescriptor EmptyMarkingDescriptor{};
const TDMarkingPath EmptyMarkingPath{};
const TDMarkingDescriptor2 EmptyMarkingDescriptor2{};
