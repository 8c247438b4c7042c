// The manuals the program ships, as a reader finds them in the PDF files Help > Contents opens:
// every menu command is named by its caption of the manual's language, the contents list names
// each section's page, no text lies outside a page's text area (where it would be invisible but
// still found by search and copy), and no page ends with a heading.

#include "mainwin/commands/main_commands.h"
#include "platform/files/program_folder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A4 in points, and the text area inside its margins of 20 mm.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89, kMargin = 56.69;

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The captions of a language file by key, their mnemonic marks removed.
std::map<std::string, QString> Captions(const std::string& language) {
    const QString table = ReadText(QString::fromStdString(
        std::string(PTL_TEST_DATA) + "/../../data/languages/lqs_" + language + ".lng"));
    std::map<std::string, QString> captions;
    static const QRegularExpression row("<text id=\"([^\"]+)\">([^<]*)</text>");
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString text = match.captured(2);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
        text.replace("&&", "\x01").remove('&').replace('\x01', '&');
        captions[match.captured(1).toStdString()] = text;
    }
    return captions;
}

// The text of the manual's PDF as pdftotext gives it, one page or all, with ligatures written
// out as search and copy give them.
QString PdfText(const QString& pdf, const QStringList& options = {}) {
    QProcess reader;
    reader.start("pdftotext", QStringList(options) << pdf << "-");
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

struct Manual {
    const char* language;
    const char* contentsHeading;
};

class ShippedManual : public ::testing::TestWithParam<Manual> {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        pdf = QString::fromStdString(platform::ProgramDataFolder() + "/lqs_" + GetParam().language +
                                     ".pdf");
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        text = PdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << "the manual is no PDF document";
        const QString info = [&] {
            QProcess reader;
            reader.start("pdfinfo", {pdf});
            reader.waitForFinished(30000);
            return QString::fromUtf8(reader.readAllStandardOutput());
        }();
        pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
        ASSERT_GT(pages, 1) << info.toStdString();
    }
    // The headings of the manual's text down to the level given ("##" for the sections, "###"
    // for theirs too), the contents heading left out.
    QStringList Headings(const QString& level = "##") const {
        const QString markdown = ReadText(QString::fromStdString(std::string(PTL_TEST_DATA) +
                                                                 "/../../docs/manual/manual_" +
                                                                 GetParam().language + ".md"));
        QStringList sections;
        const QRegularExpression heading("^#{2," + QString::number(level.size()) + "} (.+)$",
                                         QRegularExpression::MultilineOption);
        for (auto it = heading.globalMatch(markdown); it.hasNext();) {
            const QString title = it.next().captured(1).trimmed();
            if (title != GetParam().contentsHeading)
                sections << title;
        }
        return sections;
    }
    // The page's lines as laid out, each trimmed, the empty ones left out.
    QStringList PageLines(int page) const {
        QStringList lines;
        for (const QString& line :
             PdfText(pdf, {"-layout", "-f", QString::number(page), "-l", QString::number(page)})
                 .split('\n'))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        return lines;
    }

    QString pdf, text;
    int pages = 0;
};

TEST_P(ShippedManual, NamesEveryMenuCommandByItsCaption) {
    const std::map<std::string, QString> captions = Captions(GetParam().language);
    const QString flowing = text.simplified();
    int named = 0;
    for (const MainCommand& command : MainCommands()) {
        const std::string parent = command.parent;
        if ((!parent.empty() && parent.rfind("mnu", 0) != 0) || !command.key ||
            (command.flags & (kCommandHidden | kCommandDevelopment)))
            continue;
        const auto caption = captions.find(command.key);
        ASSERT_NE(caption, captions.end()) << command.key;
        EXPECT_TRUE(flowing.contains(caption->second))
            << command.name << ": \"" << caption->second.toStdString() << "\"";
        ++named;
    }
    EXPECT_GT(named, 90);
}

// The contents list the sections and the dialogs' sections of "Dialogs with a Help button", which
// the manual's opening names as the place to look a dialog up.
TEST_P(ShippedManual, TheContentsListNamesThePageOfEachSection) {
    const QStringList sections = Headings("###");
    ASSERT_GT(sections.size(), 30);
    // The contents take the first pages, up to the first section's own page.
    QStringList lines;
    for (int page = 1; page <= pages; ++page) {
        const QStringList text = PageLines(page);
        lines << text;
        if (text.contains(sections.first()))
            break;
    }
    const QString first = lines.join(' ').simplified();
    const qsizetype contents = first.indexOf(GetParam().contentsHeading);
    ASSERT_GE(contents, 0) << first.toStdString();
    qsizetype from = contents;
    for (const QString& section : sections) {
        SCOPED_TRACE(section.toStdString());
        const QRegularExpression entry(QRegularExpression::escape(section) + " (\\d+)");
        const QRegularExpressionMatch match = entry.match(first, from);
        ASSERT_TRUE(match.hasMatch()) << first.toStdString();
        from = match.capturedEnd();
        const int page = match.captured(1).toInt();
        ASSERT_GE(page, 1);
        ASSERT_LE(page, pages);
        // A long heading may take two lines of its page.
        EXPECT_TRUE(PageLines(page).join(' ').contains(section)) << "not on page " << page;
    }
}

TEST_P(ShippedManual, EveryWordLiesInsideTheTextAreaOfItsPage) {
    const QString boxes = PdfText(pdf, {"-bbox"});
    static const QRegularExpression word("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                         "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    int words = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const QRegularExpressionMatch match = it.next();
        const double left = match.captured(1).toDouble(), top = match.captured(2).toDouble();
        const double right = match.captured(3).toDouble(), bottom = match.captured(4).toDouble();
        EXPECT_TRUE(left >= kMargin - 1 && top >= kMargin - 1 &&
                    right <= kPageWidth - kMargin + 1 && bottom <= kPageHeight - kMargin + 1)
            << "\"" << match.captured(5).toStdString() << "\" at " << left << ", " << top;
    }
    EXPECT_GT(words, 1000);
}

TEST_P(ShippedManual, NoPageEndsWithAHeading) {
    const QStringList headings = Headings("###");
    for (int page = 1; page <= pages; ++page) {
        QStringList lines = PageLines(page);
        // The last line is the page's number.
        ASSERT_GE(lines.size(), 2) << page;
        EXPECT_EQ(lines.last().remove(' '), QString("%1/%2").arg(page).arg(pages));
        lines.removeLast();
        EXPECT_FALSE(headings.contains(lines.last()))
            << "page " << page << " ends with " << lines.last().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedManual,
                         ::testing::Values(Manual{"en", "Contents"}, Manual{"de", "Inhalt"}),
                         [](const auto& info) { return std::string(info.param.language); });

} // namespace
