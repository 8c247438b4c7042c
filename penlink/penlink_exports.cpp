// The exported functions of Penlink.so: thin C entries over the one library state of the process.
#include "penlink/penlink_library.h"
#include "penlink/usblink/libusb_transport.h"
#include "printqueue/print_system_queues.h"

namespace {

penlink::PenlinkLibrary& Library() {
    static usblink::LibusbTransport transport;
    static penlink::UsbRawSink sink(transport);
    static printqueue::PrintSystemQueues queues;
    static penlink::PenlinkLibrary instance({transport, usblink::SystemClock(), sink, queues, {}});
    return instance;
}

} // namespace

extern "C" {

int Penlink_get_number_of_devices() {
    return Library().GetNumberOfDevices();
}
int Penlink_set_active_device(int* index) {
    return Library().SetActiveDevice(index);
}
int Penlink_open() {
    return Library().Open();
}
int Penlink_close() {
    return Library().Close();
}
int Penlink_abort() {
    return Library().Abort();
}
int Penlink_DLLversion(char* buffer) {
    return penlink::PenlinkLibrary::DllVersion(buffer);
}
int Penlink_writebuffer(char** text) {
    return Library().WriteBuffer(text);
}
int Penlink_sendbuffer() {
    return Library().SendBuffer();
}
// The path pointer may be replaced by the name of a copy that the library keeps.
int Penlink_sendfile(char** path) {
    return Library().SendFile(const_cast<const char**>(path));
}
int Penlink_sendfirmware(char** imagePath, char* messages, int size) {
    return Library().SendFirmware(imagePath, messages, size);
}
int Penlink_getinfo(unsigned* code, char* buffer) {
    return Library().GetInfo(code, buffer);
}

} // extern "C"
