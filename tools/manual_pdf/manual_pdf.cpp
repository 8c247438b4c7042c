// Writes the user manual of one language as a PDF file from its Markdown text and the pictures
// beside it: Qt's Markdown reader lays the text out on A4 pages, each numbered at its foot.
//   manual_pdf <manual.md> <pdf> <title>
// Pictures named in the text are read relative to the text's folder; a missing one stops the
// build. The file holds a fixed creation time: the same text gives the same bytes.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cctype>
#include <cstdio>

namespace {

constexpr int kResolution = 300;      // dots per inch of the page coordinates
constexpr double kMarginMm = 20.0;    // each side of the A4 page
constexpr double kPictureDpi = 120.0; // a picture's pixels are laid out at this density
constexpr double kBodyPoints = 10.0;  // the body text's size
constexpr double kFooterPoints = 8.0; // the page number's size
constexpr char kFontFamily[] = "DejaVu Sans";

// Reads the pictures of the text from its folder and records the ones it cannot read.
class ManualDocument : public QTextDocument {
public:
    explicit ManualDocument(QString folder) : folder_(std::move(folder)) {}
    QStringList missing;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource)
            return QTextDocument::loadResource(type, name);
        const QString path = folder_ + "/" + name.toString(QUrl::PreferLocalFile);
        QImage image(path);
        if (image.isNull()) {
            if (!missing.contains(path))
                missing << path;
            return {};
        }
        return image;
    }

private:
    QString folder_;
};

bool Fail(const QString& message) {
    std::fprintf(stderr, "manual_pdf: %s\n", qPrintable(message));
    return false;
}

// Gives every picture a width at the density kPictureDpi, no wider than the text.
void SizePictures(ManualDocument& doc, double deviceDpi, double textWidth) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                continue;
            QTextImageFormat image = format.toImageFormat();
            const QImage picture =
                doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.isNull())
                continue;
            // The layout scales a picture's size from 96 dots per inch to the device's.
            const double width =
                std::min(textWidth, picture.width() * deviceDpi / kPictureDpi) * 96.0 / deviceDpi;
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

// Replaces the creation time Qt writes with a fixed one of the same length, so that the
// cross-reference offsets stay true and the same text gives the same file.
QByteArray WithoutCreationTime(QByteArray pdf) {
    static const QByteArray key("/CreationDate (D:");
    static const QByteArray fixed("20000101000000");
    const qsizetype at = pdf.indexOf(key);
    if (at < 0)
        return pdf;
    const qsizetype digits = at + key.size();
    qsizetype end = digits;
    while (end < pdf.size() && end - digits < fixed.size() && std::isdigit(uchar(pdf[end])))
        ++end;
    if (end - digits == fixed.size())
        pdf.replace(digits, fixed.size(), fixed);
    return pdf;
}

bool WriteManual(const QString& source, const QString& target, const QString& title) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return Fail(QString("cannot read %1").arg(source));
    const QByteArray markdown = input.readAll();

    const QString temporary = target + ".part";
    {
        QPdfWriter writer(temporary);
        writer.setResolution(kResolution);
        writer.setTitle(title);
        writer.setCreator(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        const QRectF page = writer.pageLayout().paintRectPixels(kResolution);
        QFont footerFont(kFontFamily);
        footerFont.setPointSizeF(kFooterPoints);
        const double footer = QFontMetricsF(footerFont, &writer).height() * 2;

        ManualDocument doc(QFileInfo(source).absolutePath());
        doc.documentLayout()->setPaintDevice(&writer);
        QFont body(kFontFamily);
        body.setPointSizeF(kBodyPoints);
        doc.setDefaultFont(body);
        doc.setMarkdown(QString::fromUtf8(markdown));
        SizePictures(doc, kResolution, page.width());
        // The page size set last lays the whole text out again, the pictures' sizes included.
        doc.setPageSize(QSizeF(page.width(), page.height() - footer));
        if (!doc.missing.isEmpty())
            return Fail(QString("cannot read the pictures %1").arg(doc.missing.join(", ")));

        QPainter painter(&writer);
        const int pages = doc.pageCount();
        const double height = page.height() - footer;
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -i * height);
            doc.drawContents(&painter, QRectF(0, i * height, page.width(), height));
            painter.restore();
            painter.setFont(footerFont);
            painter.drawText(QRectF(0, height, page.width(), footer), Qt::AlignCenter,
                             QString("%1 / %2").arg(i + 1).arg(pages));
        }
    }
    QFile written(temporary);
    if (!written.open(QIODevice::ReadOnly))
        return Fail(QString("cannot read back %1").arg(temporary));
    const QByteArray pdf = WithoutCreationTime(written.readAll());
    written.close();
    QFile output(target);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(pdf) != pdf.size())
        return Fail(QString("cannot write %1").arg(target));
    output.close();
    QFile::remove(temporary);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The fonts are embedded in the order of a hash table: a fixed seed keeps it from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    // The layout needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: manual_pdf <manual.md> <pdf> <title>\n");
        return 2;
    }
    return WriteManual(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                       QString::fromLocal8Bit(argv[3]))
               ? 0
               : 1;
}
