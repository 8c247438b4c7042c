#pragma once

// Result codes of the command-language interpreter (texts in message_texts.cpp).

#include <cstdint>

namespace penwork {

enum ResultCode : uint16_t {
    kResultOk = 0,
    kResultEnd = 1,
    kResultUnknownCommand = 256,
    kResultIncompatible = 257,
    kResultSyntax = 258,
    kResultBadParameter = 259,
    kResultNotAllowed = 260,
    kResultBadTextHeight = 261,
    kResultTooManyJumps = 263,
    kResultNoFontMemory = 265,
    kResultMissingFont = 266,
    kResultFontError = 269,
    kResultDefectiveImage = 274,
    kResultUnknownVariable = 1025,
    kResultVariableSpace = 1026,
    kResultTooManyBlocks = 1028,
    kResultMisplacedWend = 1029,
    kResultMisplacedElse = 1030,
    kResultMisplacedFi = 1031,
    kResultBlockNotClosed = 1032,
};

// Statuses of the evaluator and the decoder, before the loop turns them into result codes.
enum ParseStatus : int {
    kParseOk = 0,
    kParseEmpty = 3,      // the argument was empty
    kParseIgnore = 2,     // the line is skipped
    kParseUnknown = -1,   // gives 256
    kParseBadValue = -2,  // gives 259
    kParseSyntax = -3,    // gives 258
    kParseUnknownVar = -4 // gives 1025
};

} // namespace penwork
