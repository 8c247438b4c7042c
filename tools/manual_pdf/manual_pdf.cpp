// Writes the user manual of one language as a PDF file from its Markdown text and the pictures
// beside it: Qt's Markdown reader lays the text out on A4 pages, each numbered at its foot.
//   manual_pdf <manual.md> <pdf> <title>
// Pictures named in the text are read relative to the text's folder; a missing one stops the
// build. The first section heading with no text of its own ("## Contents") gets the list of the
// sections after it and of their own sections, indented, with their page numbers. A heading starts
// a new page rather than stand alone at the foot of one, and each line is drawn on one page only.
// The file holds a fixed creation time: the same text gives the same bytes.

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
#include <QTextLayout>
#include <QTextList>
#include <QUrl>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kResolution = 300;      // dots per inch of the page coordinates
constexpr double kMarginMm = 20.0;    // each side of the A4 page
constexpr double kPictureDpi = 120.0; // a picture's pixels are laid out at this density
constexpr double kBodyPoints = 10.0;  // the body text's size
constexpr double kFooterPoints = 8.0; // the page number's size
constexpr char kFontFamily[] = "DejaVu Sans";
constexpr int kMostLayouts = 8; // layouts for the page numbers to settle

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

// The page that a point of the laid-out text lies on.
int PageOf(double y, double pageHeight) {
    return int(std::floor(y / pageHeight));
}

// Where a block's first line starts on the pages, or where the block stands when it has none.
double FirstLineTop(const QTextBlock& block) {
    const QTextLayout* lines = block.layout();
    if (lines->lineCount() == 0)
        return lines->position().y();
    return lines->position().y() + lines->lineAt(0).y();
}

// The heading that is to hold the contents: the first section heading that another heading
// follows at once. Invalid when there is none.
QTextBlock ContentsHeading(const QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2)
            return block.next().isValid() && block.next().blockFormat().headingLevel() > 0
                       ? block
                       : QTextBlock();
    return {};
}

// The contents list the sections and their own sections ("###").
constexpr int kDeepestListedHeading = 3;
constexpr char16_t kSubsectionIndent[] = u"\u2003\u2003"; // two em spaces

// The headings after the contents heading that the contents list.
std::vector<QTextBlock> Sections(const QTextBlock& contents) {
    std::vector<QTextBlock> sections;
    for (QTextBlock block = contents.next(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level >= 2 && level <= kDeepestListedHeading)
            sections.push_back(block);
    }
    return sections;
}

// Writes one line a section below the contents heading, its title and, at the right edge, its
// page, a section's own sections indented; the numbers are set once the pages are known. The layout
// scales the tab's position and the text's margins from 96 dots per inch to the device's, as it
// does a picture's size.
void InsertContents(QTextDocument& doc, const QTextBlock& contents, double textWidth) {
    const std::vector<QTextBlock> sections = Sections(contents);
    QTextCursor cursor(contents);
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat entry;
    entry.setTabPositions({QTextOption::Tab(textWidth, QTextOption::RightTab)});
    QTextCharFormat plain;
    plain.setFont(doc.defaultFont());
    for (const QTextBlock& section : sections) {
        // Indented by spaces: a left margin would shorten the line before the right tab.
        const QString indent = section.blockFormat().headingLevel() > 2
                                   ? QString::fromUtf16(kSubsectionIndent)
                                   : QString();
        cursor.insertBlock(entry, plain);
        cursor.insertText(indent + section.text() + "\t0");
    }
}

// Sets each contents line's page number from where its section stands; whether any changed.
// The pages are read before the first change, which makes the layout of the text after it stale.
bool NumberContents(const QTextBlock& contents, double pageHeight) {
    QStringList pages;
    for (const QTextBlock& section : Sections(contents))
        pages << QString::number(PageOf(FirstLineTop(section), pageHeight) + 1);
    bool changed = false;
    QTextBlock entry = contents.next();
    for (const QString& page : pages) {
        const QString text = entry.text();
        const qsizetype tab = text.lastIndexOf(u'\t');
        if (text.mid(tab + 1) != page) {
            QTextCursor cursor(entry);
            cursor.setPosition(entry.position() + int(tab) + 1);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(page);
            changed = true;
        }
        entry = entry.next();
    }
    return changed;
}

// The top of the line `count` lines after the block's first (1: its second line, or the next
// block's first when it has one line only), or of the last line the text has.
double LineTopAfter(QTextBlock block, int count) {
    double top = FirstLineTop(block);
    for (int n = 1; block.isValid(); block = block.next(), n = 0) {
        const QTextLayout* lines = block.layout();
        for (; n < lines->lineCount(); ++n) {
            top = lines->position().y() + lines->lineAt(n).y();
            if (count-- == 0)
                return top;
        }
    }
    return top;
}

// Starts a new page at the first heading whose next two lines do not both stand on its page, or
// at the headings that lead into it at once; whether there was one. One a layout: a change makes
// the layout of the text after it stale.
bool KeepHeadingWithText(QTextDocument& doc, double pageHeight) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() == 0 || format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            continue;
        if (PageOf(FirstLineTop(block), pageHeight) == PageOf(LineTopAfter(block, 2), pageHeight))
            continue;
        // A heading that a section's heading leads into at once moves with it.
        QTextBlock first = block;
        while (first.previous().isValid() && first.previous().blockFormat().headingLevel() > 0)
            first = first.previous();
        format = first.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(format);
        return true;
    }
    return false;
}

// The text of a list item's mark ("1.", a bullet), drawn in the block's font to the left of its
// first line, as the layout places it.
void DrawListMark(QPainter& painter, const QTextBlock& block, const QTextLine& line,
                  const QPointF& origin) {
    const QTextList* list = block.textList();
    const QTextListFormat::Style style = list->format().style();
    const QString mark =
        (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
         style == QTextListFormat::ListSquare)
            ? QString(u'\u2022')
            : list->itemText(block);
    const QFont font = block.charFormat().font();
    const QFontMetricsF metrics(font, painter.device());
    const double right = origin.x() + line.x() - metrics.horizontalAdvance(u' ');
    painter.save();
    painter.setFont(font);
    painter.drawText(
        QPointF(right - metrics.horizontalAdvance(mark), origin.y() + line.y() + line.ascent()),
        mark);
    painter.restore();
}

// Draws one page of the laid-out text: each line that starts on it, at the place the layout gave
// it, and a list item's mark with its first line. The layout's own drawing would draw a block
// that crosses a page edge whole on both pages, hidden outside the page's clip but still text of
// the file.
void DrawPage(QPainter& painter, const QTextDocument& doc, int page, double pageHeight) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QPointF origin = lines->position() - QPointF(0, page * pageHeight);
        for (int n = 0; n < lines->lineCount(); ++n) {
            const QTextLine line = lines->lineAt(n);
            if (PageOf(lines->position().y() + line.y(), pageHeight) != page)
                continue;
            line.draw(&painter, origin);
            if (n == 0 && block.textList())
                DrawListMark(painter, block, line, origin);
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
        if (doc.rootFrame()->childFrames().size() > 0)
            return Fail("tables are not laid out; write the text without them");

        const double height = page.height() - footer;
        const QTextBlock contents = ContentsHeading(doc);
        if (contents.isValid())
            InsertContents(doc, contents,
                           page.width() * 96.0 / kResolution -
                               2 * doc.rootFrame()->frameFormat().margin() - 1);
        // Each heading moves once at most; the page numbers then settle within a few layouts.
        bool settled = false;
        for (int round = 0; round < doc.blockCount() + kMostLayouts && !settled; ++round) {
            // The whole text laid out again after the last change, to its end.
            doc.setPageSize(doc.pageSize());
            doc.pageCount();
            settled = !KeepHeadingWithText(doc, height) &&
                      !(contents.isValid() && NumberContents(contents, height));
        }
        if (!settled)
            return Fail("the page breaks do not settle");

        QPainter painter(&writer);
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            DrawPage(painter, doc, i, height);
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
