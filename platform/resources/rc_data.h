#pragma once

// Raw-data resources of the program by numeric id: files compiled in with Qt's resource system
// under the prefix "/rcdata", each named by its id (":/rcdata/3000").

#include <cstddef>

namespace platform {

// The bytes of the resource, valid for the whole run; null (and size 0) when there is none.
const unsigned char* FindRcData(int id, size_t* size);

} // namespace platform
