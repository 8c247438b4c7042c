// The exported functions of Penwork.so: C entries under the undecorated names, over the one
// driver state of the process. Every argument comes by reference.
#include "penwork/driver/plot_driver.h"

#include "penlink/usblink/libusb_transport.h"
#include "printqueue/print_system_queues.h"

namespace {

// Forwards C calls to a single PlotDriver and hands its int result back; the version call alone
// goes to a static method and needs no driver object. The driver and the transport, queues, ports
// and lines given to it are function statics, built on the first call that needs them and
// destroyed in reverse order, the driver first. Pen, speed, current channel and open job therefore
// carry over from one call to the next, and Plotter_initialisieren has to succeed before the
// drawing calls can plot.
penwork::PlotDriver& driver() {
    static usblink::LibusbTransport transport;
    static printqueue::PrintSystemQueues queues;
    static penwork::DevicePortDirectory ports;
    static penwork::PpdevLines lines;
    static penwork::PlotDriver instance(
        {usblink::SystemClock(), &transport, &queues, ports, lines});
    return instance;
}

} // namespace

extern "C" {

// The three integers are read and may also be written: with *plotter at -1, *port is an index into
// the plotter list, and all three come back filled from that entry.
int Plotter_initialisieren(int* plotter, int* portKind, int* port) {
    return driver().Initialise(plotter, portKind, port);
}
int Plotterliste_aktualisieren() {
    return driver().RefreshPlotterList();
}
int PlotterListe_anzeigen(short* filter, short* key, short* mask, char* buffer, int* bufferSize) {
    return driver().ShowPlotterList(filter, key, mask, buffer, bufferSize);
}
int Plotter_positionieren(int* x, int* y) {
    return driver().Position(x, y);
}
int Linie_plotten(int* x1, int* y1, int* x2, int* y2) {
    return driver().Line(x1, y1, x2, y2);
}
int Plotter_Strecke_ausgeben(int* dx, int* dy) {
    return driver().Stroke(dx, dy);
}
int Rahmen_plotten(int* x, int* y, int* width, int* height, int* radius) {
    return driver().Frame(x, y, width, height, radius);
}
int Rechteck_plotten(int* x1, int* y1, int* x2, int* y2) {
    return driver().Rectangle(x1, y1, x2, y2);
}
// Corners given in the other order are swapped in the caller's own variables, so x1 <= x2 and y1
// >= y2 hold there afterwards.
int Ellipse_plotten(int* x1, int* y1, int* x2, int* y2) {
    return driver().Ellipse(x1, y1, x2, y2);
}
int Plotter_Text_ausgeben(char** text, char** font, int* height, int* width, int* x, int* y,
                          int* angle) {
    return driver().Text(text, font, height, width, x, y, angle, false);
}
int Plotter_Text_ausgeben_invers(char** text, char** font, int* height, int* width, int* x, int* y,
                                 int* angle) {
    return driver().Text(text, font, height, width, x, y, angle, true);
}
// The byte's value counts, not the character it shows: 0 is off, and the character '0' (48) is on.
int SetUnderline(char* flag) {
    return driver().SetUnderline(flag);
}
int Plotter_Textlaenge(char** text, char** font, int* height, int* width) {
    return driver().TextLength(text, font, height, width);
}
int Plotter_HPGL_Datei_ausgeben(char** path, int* scale, int* x, int* y, int* angle) {
    return driver().HpglFile(path, scale, x, y, angle);
}
int PenUp() {
    return driver().PenUp();
}
int PenDown() {
    return driver().PenDown();
}
int NewPage() {
    return driver().NewPage();
}
int Plotter_Stift_waehlen(int* pen) {
    return driver().SelectPen(pen);
}
int Plotter_Geschwindigkeit(int* speed) {
    return driver().Speed(speed);
}
int SetRotationSpeed(int* value) {
    return driver().RotationSpeed(value);
}
int SetImmersionSpeed(int* value) {
    return driver().ImmersionSpeed(value);
}
int PreparePenOption(int* option) {
    return driver().PreparePenOption(option);
}
int Ausgabemodus(int* mode) {
    return driver().OutputMode(mode);
}
int PausePlot() {
    return driver().PausePlot();
}
int BreakPlot() {
    return driver().BreakPlot();
}
int ResumePlot() {
    return driver().ResumePlot();
}
int Plot_Job_beenden() {
    return driver().EndJob();
}
int Plot_abbrechen() {
    return driver().Abort();
}
// The answer is written with a limit of 100 bytes, so the buffer must hold that many; the same
// goes for the queries down to GetToolinfo.
int GetPlotterId(char* buffer) {
    return driver().Query("5", buffer);
}
int GetPlotterFirmwareVersion(char* buffer) {
    return driver().Query("6", buffer);
}
int GetPlotterBootProgramVersion(char* buffer) {
    return driver().Query("7", buffer);
}
int GetPlotterHardwareVersion(char* buffer) {
    return driver().Query("8", buffer);
}
int GetPlotterFixtures(char* buffer) {
    return driver().Fixtures(buffer);
}
int GetToolinfo(char* buffer) {
    return driver().ToolInfo(buffer);
}
int SetSerialNumber(char** serial) {
    return driver().SetSerialNumber(serial);
}
// The two unnamed pointers only keep the C signature; their values are not read.
int UploadFirmware(char** path, int*, int*) {
    return driver().UploadFirmware(path);
}
int GetPenworkVersion(char* buffer) {
    return penwork::PlotDriver::Version(buffer);
}

} // extern "C"
