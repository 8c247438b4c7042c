#pragma once

// The print-queue directory lives in its own library (printqueue/), shared with the plotter driver
// library; this library keeps using it under its own names.

#include "printqueue/print_queues.h"

namespace penlink {

using printqueue::CupsQueueDirectory;
using printqueue::parsePrintersConf;
using printqueue::PrintQueue;
using printqueue::PrintQueueDirectory;
using printqueue::usbUriSerial;

} // namespace penlink
