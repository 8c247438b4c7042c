// The exported functions of Penlink.so: thin C entries over the one library state of the process.
#include "penlink/penlink_library.h"
#include "penlink/usblink/libusb_transport.h"

namespace {

penlink::PenlinkLibrary& library() {
    static usblink::LibusbTransport transport;
    static penlink::UsbRawSink sink(transport);
    static penlink::CupsQueueDirectory queues;
    static penlink::PenlinkLibrary instance({transport, usblink::systemClock(), sink, queues, {}});
    return instance;
}

} // namespace

extern "C" {

int Penlink_get_number_of_devices() { return library().getNumberOfDevices(); }
int Penlink_set_active_device(int* index) { return library().setActiveDevice(index); }
int Penlink_open() { return library().open(); }
int Penlink_close() { return library().close(); }
int Penlink_abort() { return library().abort(); }
int Penlink_DLLversion(char* buffer) { return penlink::PenlinkLibrary::dllVersion(buffer); }
int Penlink_writebuffer(char** text) { return library().writeBuffer(text); }
int Penlink_sendbuffer() { return library().sendBuffer(); }
// The path pointer may be replaced by the name of a copy that the library keeps.
int Penlink_sendfile(char** path) { return library().sendFile(const_cast<const char**>(path)); }
int Penlink_sendfirmware(char** imagePath, char* messages, int size) {
    return library().sendFirmware(imagePath, messages, size);
}
int Penlink_getinfo(unsigned* code, char* buffer) { return library().getInfo(code, buffer); }

} // extern "C"
