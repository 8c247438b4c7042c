#include "platform/process/clipboard.h"

#include "platform/metafile/packed_dib.h"
#include "platform/text/ascii_case.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>

#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

const QString kRegisteredPrefix = QStringLiteral("application/x-qt-windows-mime;value=\"");
const QString kTextMime = QStringLiteral("text/plain");
const QString kBmpMime = QStringLiteral("image/bmp");
const QString kMetafileMime = QString::fromLatin1(kEnhMetafileMimeType);
// The type under which the toolkit offers a picture of another program in whatever form.
const QString kQtImageMime = QStringLiteral("application/x-qt-image");
constexpr qsizetype kBmpFileHeaderSize = 14; // "BM", file size, two reserved words, bits offset

std::vector<std::string>& FormatNames() {
    static std::vector<std::string> names;
    return names;
}

struct OpenState {
    bool open = false;
    // What the caller put on the clipboard since it opened it; null while nothing changed.
    std::unique_ptr<QMimeData> pending;
};

OpenState& State() {
    static OpenState state;
    return state;
}

QClipboard* SystemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

// The data the clipboard holds for a reader: the pending data while the caller changed them.
const QMimeData* CurrentData() {
    OpenState& state = State();
    if (state.pending)
        return state.pending.get();
    QClipboard* clipboard = SystemClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// The pending data, begun as a copy of what the clipboard holds.
QMimeData& PendingData() {
    OpenState& state = State();
    if (!state.pending) {
        auto copy = std::make_unique<QMimeData>();
        if (const QMimeData* current = CurrentData())
            for (const QString& type : current->formats())
                copy->setData(type, current->data(type));
        state.pending = std::move(copy);
    }
    return *state.pending;
}

// The registered name a MIME type carries; empty for any other type.
QString RegisteredNameOf(const QString& mimeType) {
    if (!mimeType.startsWith(kRegisteredPrefix) || !mimeType.endsWith(QLatin1Char('"')) ||
        mimeType.size() <= kRegisteredPrefix.size() + 1)
        return QString();
    return mimeType.mid(kRegisteredPrefix.size(), mimeType.size() - kRegisteredPrefix.size() - 1);
}

void AppendLittle32(QByteArray& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// The BMP file of a packed DIB: the file header in front of it. Null when the DIB's header
// cannot be read, as the offset of its rows is then unknown.
QByteArray BmpFileOfDib(const void* data, size_t size) {
    const auto* dib = static_cast<const uint8_t*>(data);
    DibLayout layout;
    if (ReadDibLayout(std::span<const uint8_t>(dib, size), layout) != DibResult::Ok ||
        size > size_t(UINT32_MAX) - kBmpFileHeaderSize)
        return QByteArray();
    QByteArray file("BM");
    AppendLittle32(file, uint32_t(size + kBmpFileHeaderSize));
    AppendLittle32(file, 0);
    AppendLittle32(file, uint32_t(layout.BitsOffset + kBmpFileHeaderSize));
    file.append(static_cast<const char*>(data), qsizetype(size));
    return file;
}

// The packed DIB of a BMP file: what follows its file header; null for anything else.
QByteArray DibOfBmpFile(const QByteArray& file) {
    if (file.size() <= kBmpFileHeaderSize || !file.startsWith("BM"))
        return QByteArray();
    return file.mid(kBmpFileHeaderSize);
}

// The packed DIB of the picture the clipboard holds: its BMP file, or the picture another
// program offers in another form written as one.
QByteArray PictureAsDib(const QMimeData& data) {
    if (data.hasFormat(kBmpMime))
        return DibOfBmpFile(data.data(kBmpMime));
    if (!data.hasImage())
        return QByteArray();
    const QImage image = qvariant_cast<QImage>(data.imageData());
    QByteArray file;
    QBuffer buffer(&file);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return QByteArray();
    return DibOfBmpFile(file);
}

bool HoldsPicture(const QMimeData& data) {
    return data.hasFormat(kBmpMime) || data.hasImage();
}

// Types listed as their own formats above; the others are listed by their names.
bool IsKnownType(const QString& type) {
    return type == kTextMime || type == kBmpMime || type == kMetafileMime || type == kQtImageMime ||
           type.startsWith(kRegisteredPrefix);
}

} // namespace

uint32_t RegisterClipboardFormat(const char* name) {
    if (!name || !*name)
        return 0;
    std::vector<std::string>& names = FormatNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (AsciiEqualNoCase(names[i], name))
            return kFirstRegisteredClipboardFormat + uint32_t(i);
    if (names.size() >= 0x3FFF)
        return 0; // the registered range is full
    names.emplace_back(name);
    return kFirstRegisteredClipboardFormat + uint32_t(names.size() - 1);
}

QString GetClipboardFormatName(uint32_t format) {
    const std::vector<std::string>& names = FormatNames();
    if (format < kFirstRegisteredClipboardFormat ||
        format - kFirstRegisteredClipboardFormat >= names.size())
        return QString();
    return QString::fromUtf8(names[format - kFirstRegisteredClipboardFormat]);
}

QString ClipboardFormatMimeType(uint32_t format) {
    if (format == CF_UNICODETEXT)
        return kTextMime;
    if (format == CF_DIB)
        return kBmpMime;
    if (format == CF_ENHMETAFILE)
        return kMetafileMime;
    const QString name = GetClipboardFormatName(format);
    return name.isEmpty() ? QString() : kRegisteredPrefix + name + QLatin1Char('"');
}

bool OpenClipboard() {
    OpenState& state = State();
    if (state.open || !SystemClipboard())
        return false;
    state.open = true;
    state.pending.reset();
    return true;
}

bool CloseClipboard() {
    OpenState& state = State();
    if (!state.open)
        return false;
    state.open = false;
    if (state.pending) {
        QClipboard* clipboard = SystemClipboard();
        if (!clipboard) {
            state.pending.reset();
            return false;
        }
        clipboard->setMimeData(state.pending.release()); // the clipboard owns it from now on
    }
    return true;
}

bool IsClipboardOpen() {
    return State().open;
}

bool EmptyClipboard() {
    OpenState& state = State();
    if (!state.open)
        return false;
    state.pending = std::make_unique<QMimeData>();
    return true;
}

bool SetClipboardData(uint32_t format, const void* data, size_t size) {
    if (!State().open || !data || size == 0 || size > size_t(INT32_MAX))
        return false;
    const QString type = ClipboardFormatMimeType(format);
    if (type.isEmpty())
        return false;
    QMimeData& pending = PendingData();
    if (format == CF_UNICODETEXT) {
        std::u16string text(size / 2, u'\0');
        std::memcpy(text.data(), data, text.size() * 2);
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        pending.setText(QString::fromUtf16(text.data(), qsizetype(text.size())));
        return true;
    }
    if (format == CF_DIB) {
        const QByteArray file = BmpFileOfDib(data, size);
        if (file.isNull())
            return false;
        pending.setData(type, file);
        return true;
    }
    pending.setData(type, QByteArray(static_cast<const char*>(data), qsizetype(size)));
    return true;
}

QByteArray GetClipboardData(uint32_t format) {
    if (!State().open)
        return QByteArray();
    const QMimeData* current = CurrentData();
    const QString type = ClipboardFormatMimeType(format);
    if (!current || type.isEmpty())
        return QByteArray();
    if (format == CF_UNICODETEXT) {
        if (!current->hasText())
            return QByteArray();
        const QString text = current->text();
        QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        bytes.append(2, '\0');
        return bytes;
    }
    if (format == CF_DIB)
        return PictureAsDib(*current);
    if (format == CF_ENHMETAFILE)
        return current->data(type);
    // Another program may have registered the name in another case.
    const std::string name = GetClipboardFormatName(format).toStdString();
    for (const QString& present : current->formats()) {
        if (!AsciiEqualNoCase(RegisteredNameOf(present).toStdString(), name))
            continue;
        QByteArray bytes = current->data(present);
        if (bytes.isNull())
            bytes = QByteArray(""); // present but empty: told apart from absent
        return bytes;
    }
    return QByteArray();
}

std::vector<uint32_t> GetClipboardFormats() {
    std::vector<uint32_t> formats;
    const QMimeData* current = State().open ? CurrentData() : nullptr;
    if (!current)
        return formats;
    if (current->hasText()) {
        formats.push_back(CF_UNICODETEXT);
        formats.push_back(CF_TEXT);
    }
    if (HoldsPicture(*current)) {
        formats.push_back(CF_DIB);
        formats.push_back(CF_BITMAP);
    }
    if (current->hasFormat(kMetafileMime))
        formats.push_back(CF_ENHMETAFILE);
    for (const QString& type : current->formats()) {
        const QString name = IsKnownType(type) ? RegisteredNameOf(type) : type;
        if (name.isEmpty())
            continue;
        const uint32_t format = RegisterClipboardFormat(name.toUtf8().constData());
        if (format != 0)
            formats.push_back(format);
    }
    return formats;
}

} // namespace platform
