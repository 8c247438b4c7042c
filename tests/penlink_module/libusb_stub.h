#pragma once

#include "penlink/usblink/sim/simulated_device.h"

// The libusb entry points of this test program serve a simulated bus, so that a library loaded
// into the program talks to simulated devices through its real libusb transport.
usblink::sim::ManualClock& StubClock();
usblink::sim::SimulatedBus& StubBus();
