// Stands in for a print system's client library that lacks the functions the program calls: the
// test puts it first on the library path under the real library's file name.

extern "C" int PtlNotAPrintClient() {
    return 0;
}
