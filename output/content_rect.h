#pragma once

// The rectangle an element or cell gives its content: shrunk by the content's four margins
// (micrometres, adding with the wrap of the documents' 32-bit fields).

#include "platform/types/win_types.h"

class TDContent;

RECT ContentRect(const RECT& element, const TDContent& content);
