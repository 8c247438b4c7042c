#pragma once

// The clipboard with registered formats, over the toolkit's clipboard. A registered format
// named N travels as the MIME type application/x-qt-windows-mime;value="N", so that other
// programs find it under its name; wide text travels as plain text (UTF-8), a device-independent
// bitmap as a BMP file (image/bmp), an enhanced metafile as its raw bytes under a MIME type of
// the program's own (kEnhMetafileMimeType), which only this program reads. As on Windows the caller
// opens the clipboard, empties it before putting new data on it, and closes it afterwards: the
// data put on it become visible to others when it is closed. Everything runs on the GUI thread
// of a running QGuiApplication; without one the clipboard cannot be opened.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// The standard formats that the program meets.
constexpr uint32_t CF_TEXT = 1;
constexpr uint32_t CF_BITMAP = 2;
constexpr uint32_t CF_METAFILEPICT = 3;
constexpr uint32_t CF_DIB = 8;
constexpr uint32_t CF_UNICODETEXT = 13;
constexpr uint32_t CF_ENHMETAFILE = 14;
// Registered formats are numbered from here on.
constexpr uint32_t kFirstRegisteredClipboardFormat = 0xC000;

// The MIME type under which CF_ENHMETAFILE travels: the metafile's bytes as stored.
constexpr const char* kEnhMetafileMimeType = "application/x-velk-marqwell-enhmetafile";

// The format of the name, registered on first use; names compare ignoring the case of ASCII
// letters, as the platform's do. 0 for a null or empty name.
uint32_t RegisterClipboardFormat(const char* name);
// The name of a registered format; empty for any other.
QString GetClipboardFormatName(uint32_t format);
// The MIME type under which the format travels: the registered form for registered formats,
// text/plain for CF_UNICODETEXT, image/bmp for CF_DIB, kEnhMetafileMimeType for CF_ENHMETAFILE;
// empty for formats that do not travel here.
QString ClipboardFormatMimeType(uint32_t format);

// False when there is no QGuiApplication or the clipboard is open already.
bool OpenClipboard();
// Publishes what was put on the clipboard since it was opened; false when it was not open.
bool CloseClipboard();
bool IsClipboardOpen();
// Drops everything the clipboard holds; false when it is not open.
bool EmptyClipboard();
// Puts a copy of the bytes on the clipboard under the format, in place of what it held under
// that format. CF_UNICODETEXT takes UTF-16 text up to its first zero unit; CF_DIB a packed DIB,
// which is put on as a BMP file (false when its header cannot be read). False when the
// clipboard is not open, for no bytes, or for a format that does not travel here.
bool SetClipboardData(uint32_t format, const void* data, size_t size);
// The bytes the clipboard holds under the format (CF_UNICODETEXT: UTF-16 with a terminating
// zero unit; CF_DIB: the packed DIB of a BMP file, or of a picture another program offers in
// another form); a null array when it holds none or is not open.
QByteArray GetClipboardData(uint32_t format);
// The formats the clipboard holds, as the platform reports them: registered formats by their
// names, CF_UNICODETEXT and CF_TEXT for text, CF_DIB and CF_BITMAP for a picture,
// CF_ENHMETAFILE for a metafile of this program; any other MIME type as a registered format named
// by that type (listed, so that the editors see that something else is there, but not read
// here). Empty when the clipboard is not open.
std::vector<uint32_t> GetClipboardFormats();

} // namespace platform
