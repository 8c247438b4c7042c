#include "penlink/usblink/usb_transport.h"

namespace usblink {

const char* UsbErrorName(UsbError error) {
    switch (error) {
    case UsbError::None:
        return "success";
    case UsbError::Io:
        return "input/output error";
    case UsbError::InvalidParam:
        return "invalid parameter";
    case UsbError::Access:
        return "access denied";
    case UsbError::NoDevice:
        return "no such device";
    case UsbError::NotFound:
        return "entity not found";
    case UsbError::Busy:
        return "resource busy";
    case UsbError::Timeout:
        return "operation timed out";
    case UsbError::Overflow:
        return "overflow";
    case UsbError::Pipe:
        return "pipe error";
    case UsbError::Interrupted:
        return "interrupted";
    case UsbError::NoMemory:
        return "out of memory";
    case UsbError::NotSupported:
        return "not supported";
    case UsbError::Other:
        break;
    }
    return "other error";
}

std::string UsbDeviceInfo::LocationText() const {
    std::string text = std::to_string(bus);
    for (std::size_t i = 0; i < ports.size(); ++i) {
        text += i == 0 ? '-' : '.';
        text += std::to_string(ports[i]);
    }
    return text;
}

} // namespace usblink
