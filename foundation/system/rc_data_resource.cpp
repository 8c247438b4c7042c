/*
 * Finds raw resources by id through the platform layer; a size beyond 32 bits is answered as 0.
 */
#include "foundation/system/rc_data_resource.h"

#include "platform/resources/rc_data.h"

const void* LoadRcDataResource(int id) {
    return platform::FindRcData(id, nullptr);
}

uint32_t GetRcDataResourceSize(int id) {
    size_t size = 0;
    platform::FindRcData(id, &size);
    return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}
