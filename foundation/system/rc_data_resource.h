#pragma once

#include <cstdint>

// A raw-data (RCDATA) resource of the program by numeric id: its bytes, valid for the whole run,
// or null when there is no such resource; its size in bytes, 0 when there is none.
const void* LoadRcDataResource(int id);
uint32_t GetRcDataResourceSize(int id);
