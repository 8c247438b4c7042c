/* A library named like a plug-in that lacks the entry function. */
#include "plugin_api/module_interface.h"

PTL_MODULE_EXPORT int32_t some_other_function(void) {
    return 1;
}
