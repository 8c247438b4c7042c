#include "dialogs/forms/dlg_font.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/dialog_fields.h"
#include "platform/surface/text_device.h"
#include "platform/text/code_page.h"
#include "platform/types/mul_div.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFaceBytes = LF_FACESIZE - 1;

// The sixteen colours of the colour list, as COLORREF (0x00BBGGRR).
constexpr COLORREF kColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The sample grows with the size up to this many points; larger sizes show at it.
constexpr int kLargestSamplePoints = 36;

QString FaceName(const LOGFONTA& font) {
    return QString::fromStdU16String(
        platform::AnsiToWide({font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)}));
}

QIcon Swatch(COLORREF color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    return QIcon(pixmap);
}

// Faces the record can name: scalable, and within 31 bytes of code page 1252 without a
// character the code page lacks.
bool Nameable(const QString& family) {
    const std::string ansi = platform::WideToAnsi(family.toStdU16String());
    return ansi.size() <= static_cast<size_t>(kFaceBytes) &&
           QString::fromStdU16String(platform::AnsiToWide(ansi)) == family &&
           QFontDatabase::isScalable(family);
}

// The resolution of the record's pixel heights: the screen's, as the text attributes use it.
int ScreenDpiY() {
    return platform::TextDevice::Screen().GetDeviceCaps(platform::LOGPIXELSY);
}

// The size in points of the record's height, as the text is drawn: a negative height is the em
// height, a positive one the cell height, whose internal leading the face found for the record
// (face, possibly null) tells. 0 when there is no size to show.
int PointSize(const LOGFONTA& font, const platform::TextFace* face) {
    LONG em = -font.lfHeight;
    if (font.lfHeight > 0)
        em = face ? face->Metrics().tmHeight - face->Metrics().tmInternalLeading : font.lfHeight;
    return em > 0 ? platform::MulDiv(em, 72, ScreenDpiY()) : 0;
}

} // namespace

bool ChooseFontDialog(QWidget* owner, TDFontSelection* selection) {
    if (!selection)
        return false;
    TdlgFont dialog(owner, selection);
    return dialog.ShowModal() == kModalOk;
}

namespace {

// The scripts a face can be chosen in: the character set a font record names, the writing system
// the face must cover, and the name's key.
struct Script {
    uint8_t charset;
    QFontDatabase::WritingSystem system;
    const char* key;
};
constexpr Script kScripts[] = {
    {0, QFontDatabase::Latin, "IDS_COMDLG_FONT_ScriptWestern"},
    {238, QFontDatabase::Latin, "IDS_COMDLG_FONT_ScriptCentralEuropean"},
    {162, QFontDatabase::Latin, "IDS_COMDLG_FONT_ScriptTurkish"},
    {186, QFontDatabase::Latin, "IDS_COMDLG_FONT_ScriptBaltic"},
    {204, QFontDatabase::Cyrillic, "IDS_COMDLG_FONT_ScriptCyrillic"},
    {161, QFontDatabase::Greek, "IDS_COMDLG_FONT_ScriptGreek"},
    {177, QFontDatabase::Hebrew, "IDS_COMDLG_FONT_ScriptHebrew"},
    {178, QFontDatabase::Arabic, "IDS_COMDLG_FONT_ScriptArabic"},
    {2, QFontDatabase::Symbol, "IDS_COMDLG_FONT_ScriptSymbol"},
};

} // namespace

TdlgFont::TdlgFont(QWidget* owner, TDFontSelection* selection)
    : TDModalForm(owner, "dlgFont", -1), selection_(selection), result_(*selection) {
    auto* grid = new QGridLayout;
    lblFace = new QLabel;
    cboFace = new QComboBox;
    lblStyle = new QLabel;
    cboStyle = new QComboBox;
    lblSize = new QLabel;
    cboSize = new QComboBox;
    cboSize->setEditable(true);
    lblColor = new QLabel;
    cboColor = new QComboBox;
    lblWidth = new QLabel;
    edtWidth = new QLineEdit;
    edtWidth->setMaxLength(10);
    auto* percent = new QLabel(QStringLiteral("%"));
    chkPlotter = new QCheckBox;
    lblScript = new QLabel;
    cboScript = new QComboBox;
    lblScript->setBuddy(cboScript);
    lblFace->setBuddy(cboFace);
    lblStyle->setBuddy(cboStyle);
    lblSize->setBuddy(cboSize);
    lblColor->setBuddy(cboColor);
    lblWidth->setBuddy(edtWidth);
    grid->addWidget(lblFace, 0, 0);
    grid->addWidget(lblStyle, 0, 1);
    grid->addWidget(lblSize, 0, 2);
    grid->addWidget(cboFace, 1, 0);
    grid->addWidget(cboStyle, 1, 1);
    grid->addWidget(cboSize, 1, 2);
    // The effects group on the left holds the colour and the width; the sample group and the
    // script lie beside it, the plotter-font box below.
    grpEffects = new QGroupBox;
    auto* effects = new QVBoxLayout(grpEffects);
    effects->addWidget(lblColor);
    effects->addWidget(cboColor);
    effects->addWidget(lblWidth);
    auto* width = new QHBoxLayout;
    width->addWidget(edtWidth);
    width->addWidget(percent);
    width->addStretch(1);
    effects->addLayout(width);
    effects->addStretch(1);
    grid->addWidget(grpEffects, 2, 0);
    grpSample = new QGroupBox;
    lblSample = new QLabel(grpSample);
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setMinimumHeight(48);
    auto* sample = new QVBoxLayout(grpSample);
    sample->addWidget(lblSample);
    auto* right = new QVBoxLayout;
    right->addWidget(grpSample, 1);
    right->addWidget(lblScript);
    right->addWidget(cboScript);
    grid->addLayout(right, 2, 1, 1, 2);
    grid->addWidget(chkPlotter, 3, 0, 1, 3);
    Body()->addLayout(grid);
    cboFace->setObjectName("cboFace");
    cboStyle->setObjectName("cboStyle");
    cboSize->setObjectName("cboSize");
    cboColor->setObjectName("cboColor");
    edtWidth->setObjectName("edtWidth");
    chkPlotter->setObjectName("chkPlotter");
    cboScript->setObjectName("cboScript");
    grpEffects->setObjectName("grpEffects");
    grpSample->setObjectName("grpSample");
    lblSample->setObjectName("lblSample");

    Captions().WindowTitle(this, "IDS_COMDLG_FONT_Title");
    Captions().Text(lblFace, "IDS_COMDLG_FONT_Schriftart");
    Captions().Text(lblStyle, "IDS_COMDLG_FONT_Schriftschnitt");
    Captions().Text(lblSize, "IDS_COMDLG_FONT_Grad");
    Captions().Title(grpEffects, "IDS_COMDLG_FONT_Darstellung");
    Captions().Text(lblColor, "IDS_COMDLG_FONT_Farbe");
    Captions().Text(lblWidth, "IDS_lblWidth");
    Captions().Text(chkPlotter, "IDS_COMDLG_FONT_Vector");
    Captions().Text(lblScript, "IDS_COMDLG_FONT_Zeichensatz");
    Captions().Title(grpSample, "IDS_COMDLG_FONT_Muster");
    Captions().Text(lblSample, "IDS_COMDLG_FONT_SampleText");
    UpdateLanguage();

    TDFontSelection& s = result_;
    const auto drawn = platform::TextFace::Create(s.LogFont);
    if (drawn) {
        drawnFamily_ = QString::fromStdString(drawn->Family());
        drawnStyle_ = QString::fromStdString(drawn->Style());
    }
    for (const QString& family : QFontDatabase::families())
        if (Nameable(family))
            cboFace->addItem(family);
    cboFace->setCurrentIndex(s.FaceMixed ? -1 : FaceIndex(s.LogFont));
    initialFace_ = cboFace->currentIndex();
    FillStyles();
    if (s.StyleMixed)
        cboStyle->setCurrentIndex(-1);
    connect(cboFace, &QComboBox::currentIndexChanged, this, [this] { FillStyles(); });
    FillScripts(s.LogFont.lfCharSet);
    connect(cboFace, &QComboBox::currentIndexChanged, this,
            [this] { FillScripts(uint8_t(cboScript->currentData().toUInt())); });

    for (int size : kSizes)
        cboSize->addItem(QString::number(size));
    cboSize->setCurrentIndex(-1);
    const int points = PointSize(s.LogFont, drawn.get());
    cboSize->setEditText(s.HeightMixed || points <= 0 ? QString() : QString::number(points));
    initialSize_ = cboSize->currentText();

    for (COLORREF color : kColors)
        cboColor->addItem(Swatch(color), QString(), static_cast<uint>(color));
    int color = cboColor->findData(static_cast<uint>(s.Color));
    if (color < 0) {
        cboColor->addItem(Swatch(s.Color), QString(), static_cast<uint>(s.Color));
        color = cboColor->count() - 1;
    }
    cboColor->setCurrentIndex(s.ColorMixed ? -1 : color);

    if (!s.WidthMixed) {
        if (s.WidthFactor == 0)
            s.WidthFactor = 1000;
        edtWidth->setText(QString::number(s.WidthFactor / 10));
        selection_->WidthFactor = s.WidthFactor;
    }
    chkPlotter->setChecked(s.PlotterFont == 1);

    ShowSample();
    connect(cboFace, &QComboBox::currentIndexChanged, this, [this] { ShowSample(); });
    connect(cboStyle, &QComboBox::currentIndexChanged, this, [this] { ShowSample(); });
    connect(cboSize, &QComboBox::currentTextChanged, this, [this] { ShowSample(); });
}

// The face the record's text is drawn in (the one found for its name, which may stand in for
// it); else the record's face in the list; else the name itself, added to the list.
int TdlgFont::FaceIndex(const LOGFONTA& font) {
    int index = drawnFamily_.isEmpty() ? -1 : cboFace->findText(drawnFamily_);
    const QString name = FaceName(font);
    if (index < 0)
        index = cboFace->findText(name);
    if (index < 0 && !name.isEmpty()) {
        cboFace->insertItem(0, name);
        index = 0;
    }
    return index;
}

void TdlgFont::ShowSample() {
    QFont font = this->font();
    if (cboFace->currentIndex() >= 0)
        font.setFamily(cboFace->currentText());
    if (cboStyle->currentIndex() >= 0) {
        const QList<QVariant> style = cboStyle->currentData().toList();
        font.setWeight(QFont::Weight(style.value(0).toInt()));
        font.setItalic(style.value(1).toBool());
    }
    bool sized = false;
    const int points = cboSize->currentText().trimmed().toInt(&sized);
    if (sized && points > 0)
        font.setPointSize(std::min(points, kLargestSamplePoints));
    lblSample->setFont(font);
}

// The scripts the chosen face covers, the one of the character set given chosen when it is among
// them, else the first.
void TdlgFont::FillScripts(uint8_t charset) {
    cboScript->clear();
    const QString family = cboFace->currentText();
    if (family.isEmpty())
        return;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    for (const Script& script : kScripts)
        if (systems.contains(script.system))
            cboScript->addItem(GetUiTextQ(script.key), uint(script.charset));
    if (cboScript->count() == 0)
        cboScript->addItem(GetUiTextQ(kScripts[0].key), uint(kScripts[0].charset));
    const int chosen = cboScript->findData(uint(charset));
    cboScript->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

// The face's styles, the one the record's text is drawn in chosen when the face is that text's;
// else the nearest: of the same slant (an oblique style is italic, as the record knows it) and
// of the weight closest to normal or bold.
void TdlgFont::FillStyles() {
    const TDFontSelection& s = result_;
    cboStyle->clear();
    const QString family = cboFace->currentText();
    const QString drawn = family == drawnFamily_ ? drawnStyle_ : QString();
    const int wanted = s.LogFont.lfWeight >= FW_BOLD ? FW_BOLD : FW_NORMAL;
    int chosen = -1, nearest = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        const int weight = QFontDatabase::weight(family, style);
        const bool italic = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
        cboStyle->addItem(style, QList<QVariant>{weight, italic});
        const int distance = style == drawn ? -1
                                            : std::abs(weight - wanted) +
                                                  (italic == (s.LogFont.lfItalic != 0) ? 0 : 10000);
        if (chosen < 0 || distance < nearest) {
            chosen = cboStyle->count() - 1;
            nearest = distance;
        }
    }
    cboStyle->setCurrentIndex(chosen);
}

void TdlgFont::cmdOKClick() {
    TDFontSelection& s = result_;
    s.FaceMixed = cboFace->currentIndex() < 0;
    s.StyleMixed = cboStyle->currentIndex() < 0;
    s.ColorMixed = cboColor->currentIndex() < 0;
    s.HeightMixed = cboSize->currentText().trimmed().isEmpty();
    // A face left as the dialog showed it keeps the record's name, which the face shown may
    // stand in for.
    if (!s.FaceMixed) {
        if (cboFace->currentIndex() != initialFace_) {
            const std::string ansi = platform::WideToAnsi(cboFace->currentText().toStdU16String());
            std::memset(s.LogFont.lfFaceName, 0, LF_FACESIZE);
            std::memcpy(s.LogFont.lfFaceName, ansi.data(),
                        std::min(ansi.size(), static_cast<size_t>(kFaceBytes)));
        }
        s.LogFont.lfCharSet = uint8_t(cboScript->currentData().toUInt());
    }
    if (!s.StyleMixed) {
        const QList<QVariant> style = cboStyle->currentData().toList();
        s.LogFont.lfWeight = style.value(0).toInt() >= FW_BOLD ? FW_BOLD : FW_NORMAL;
        s.LogFont.lfItalic = style.value(1).toBool() ? 1 : 0;
    }
    bool sized = false;
    const int points = cboSize->currentText().trimmed().toInt(&sized);
    // A size left as shown keeps the record's height, which may be a cell height.
    if (!s.HeightMixed && sized && points > 0 && cboSize->currentText() != initialSize_)
        s.LogFont.lfHeight = -platform::MulDiv(points, ScreenDpiY(), 72);
    if (!s.ColorMixed)
        s.Color = static_cast<COLORREF>(cboColor->currentData().toUInt());
    // An unreadable width becomes 0, which the text attributes read as 100 %.
    int32_t percent = 0;
    s.WidthFactor = ReadIntField(edtWidth, &percent) ? percent * 10 : 0;
    s.PlotterFont = chkPlotter->isChecked() ? 1 : 0;
    *selection_ = s;
    done(kModalOk);
}
