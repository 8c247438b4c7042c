// A stand-in for the label printer's link library that lacks its last entry point, the version
// query: a port must not bind it.

extern "C" {

int Penlink_open() {
    return 0;
}
int Penlink_close() {
    return 0;
}
int Penlink_abort() {
    return 0;
}
int Penlink_writebuffer(char**) {
    return 0;
}
int Penlink_sendbuffer() {
    return 0;
}
int Penlink_sendfile(char**) {
    return 0;
}
int Penlink_getinfo(unsigned*, char*) {
    return 0;
}

} // extern "C"
