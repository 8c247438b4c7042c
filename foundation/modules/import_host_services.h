#pragma once

// The table of the host's services that plug-ins call: its heap and its settings store. The host
// hands it to a filter in ImportHostData::services for an import run.

#include "plugin_api/module_interface.h"

const ImportHostServices* GetImportHostServices();
