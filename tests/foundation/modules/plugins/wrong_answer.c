/* A plug-in whose entry function answers with the wrong code. */
#include "plugin_api/module_interface.h"

static ModuleEntry entries[1] = {{IMPORT_FILTER_IDENTITY, "wrong", 1, 0}};
static ModuleDescriptor descriptor = {1, entries};

int32_t rm_module_library(int32_t request, void** out) {
    (void)request;
    *out = &descriptor;
    return PTL_FOURCC('r', 'm', 'm', 'x');
}
