/*
 * Converts colours to and from the texts of the layout file and runs the dialog that edits the
 * profit and loss colours. While the dialog is open, the background of the two sample labels is
 * the working state: showing the form fills them from the file, and picking a colour or restoring
 * the defaults changes only them. OK turns the samples back into texts and writes them, while
 * Cancel leaves the file as it was. Colour numbers hold blue in the high byte and red in the low
 * one, the reverse of the usual RGB order.
 */
#include "orders/services/views/formunitcolorset.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace orders {

namespace {

// With red in the low byte, clRed is 0x0000FF and clBlue 0xFF0000. Order in the table matters
// where a value occurs twice: 0x808080 is written as "clGray" because that entry precedes
// "clDkGray", though both names are read.
struct NamedColor {
    const char* name;
    unsigned bgr;
};
// The standard colours of the colour texts; the first name of a value is the one written.
constexpr NamedColor kNamed[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080},
};

// Drops alpha. Red 255, green 128, blue 0 gives 0x0080FF.
unsigned Bgr(const QColor& c)
{
    return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16;
}

}  // namespace

QString ColorToText(const QColor& Color)
{
    const unsigned bgr = Bgr(Color);
    for (const NamedColor& n : kNamed)
        if (n.bgr == bgr)
            return QString::fromLatin1(n.name);
    // Eight digits padded with zeros, so 0x0080FF becomes "$000080FF", which TextToColor reads
    // back to the same colour.
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

// Names are tried first, then the prefix picks the number base, so "255" is decimal and gives pure
// red, as does "$FF". An empty or malformed text fails the conversion and gives Default.
QColor TextToColor(const QString& Text, const QColor& Default)
{
    const QString t = Text.trimmed();
    for (const NamedColor& n : kNamed)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return skin::FromBgr(n.bgr);
    bool ok = false;
    // 64 bits hold a full 32-bit colour number such as "$FF000005" as a positive value, so the
    // range check below can turn it down; the same number written as a negative decimal is caught
    // by v < 0.
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Only plain colour values: system colour numbers (high byte set) have no fixed look.
    if (!ok || v < 0 || v > 0xFFFFFF)
        return Default;
    return skin::FromBgr(unsigned(v));
}

// Each colour has two fallbacks: the text "clRed" or "clGreen" when nothing is saved, and the
// QColor when the saved text can't be read. Both must name the same colour; clGreen is 0x008000,
// not the brighter Qt::green.
void LoadProfitLossColors(QColor& Profit, QColor& Loss)
{
    QString p, l;
    ReadMainLayoutValue(kColorSection, kProfitColorKey, QStringLiteral("clRed"), p);
    ReadMainLayoutValue(kColorSection, kLossColorKey, QStringLiteral("clGreen"), l);
    Profit = TextToColor(p, Qt::red);
    Loss = TextToColor(l, skin::FromBgr(0x008000));
}

TfrmUnitColorSet::TfrmUnitColorSet(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    // An invalid colour is the sign for cancelled, which Choose takes as no change.
    PickColor = [this](const QColor& initial) {
        QColorDialog dlgColor(initial, this);
        dlgColor.setObjectName(QStringLiteral("dlgColor"));
        return dlgColor.exec() == QDialog::Accepted ? dlgColor.selectedColor() : QColor();
    };
}

void TfrmUnitColorSet::setupUi()
{
    setObjectName(QStringLiteral("frmUnitColorSet"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    SetCaption(QStringLiteral("颜色设置"));
    SetClientSize(300, 170);
    QWidget* c = Client();
    lblTitle = new QLabel(QStringLiteral("盈亏颜色设置:"), c);
    lblTitle->setGeometry(16, 10, 200, 18);
    lblProfit = new QLabel(QStringLiteral("盈利颜色:"), c);
    lblProfit->setObjectName(QStringLiteral("lblProfit"));
    lblProfit->setGeometry(32, 38, 64, 18);
    kwtxtProfit = new QLabel(c);
    kwtxtProfit->setObjectName(QStringLiteral("kwtxtProfit"));
    kwtxtProfit->setGeometry(100, 39, 120, 16);
    // A label doesn't paint its palette's Window colour by itself; without this the sample would
    // show no colour.
    kwtxtProfit->setAutoFillBackground(true);
    btnProfitColor = new QPushButton(QStringLiteral("..."), c);
    btnProfitColor->setObjectName(QStringLiteral("btnProfitColor"));
    btnProfitColor->setGeometry(226, 36, 28, 22);
    lblLoss = new QLabel(QStringLiteral("亏损颜色:"), c);
    lblLoss->setObjectName(QStringLiteral("lblLoss"));
    lblLoss->setGeometry(32, 68, 64, 18);
    kwtxtLoss = new QLabel(c);
    kwtxtLoss->setObjectName(QStringLiteral("kwtxtLoss"));
    kwtxtLoss->setGeometry(100, 69, 120, 16);
    kwtxtLoss->setAutoFillBackground(true);
    btnLossColor = new QPushButton(QStringLiteral("..."), c);
    btnLossColor->setObjectName(QStringLiteral("btnLossColor"));
    btnLossColor->setGeometry(226, 66, 28, 22);
    lblNote = new QLabel(QStringLiteral("[注]其他界面颜色可用F5进行同步。"), c);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setGeometry(16, 100, 270, 18);
    btnDefault = new QPushButton(QStringLiteral("恢复默认值"), c);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnDefault->setGeometry(10, 134, 84, 26);
    btnOK = new QPushButton(QStringLiteral("确定"), c);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(136, 134, 72, 26);
    btnClose = new QPushButton(QStringLiteral("取消"), c);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(216, 134, 72, 26);
    // FormCreate: the samples carry no text.
    kwtxtProfit->clear();
    kwtxtLoss->clear();

    connect(btnProfitColor, &QPushButton::clicked, this, &TfrmUnitColorSet::btnProfitColorClick);
    connect(btnLossColor, &QPushButton::clicked, this, &TfrmUnitColorSet::btnLossColorClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmUnitColorSet::btnDefaultClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmUnitColorSet::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmUnitColorSet::btnCloseClick);
}

// Reads the choice back from the palette, so SaveColors and the colour dialog see picks that are
// not saved yet.
QColor TfrmUnitColorSet::SampleColor(const QLabel* Sample) const
{
    return Sample->palette().color(QPalette::Window);
}

// Changes one role in a copy of the palette, keeping the others. The caption beside the sample
// follows only when ShowLabelColors is called afterwards.
void TfrmUnitColorSet::SetSample(QLabel* Sample, const QColor& Color)
{
    QPalette pal = Sample->palette();
    pal.setColor(QPalette::Window, Color);
    Sample->setPalette(pal);
}

void TfrmUnitColorSet::ShowLabelColors()
{
    for (auto [label, sample] : {std::pair{lblProfit, kwtxtProfit}, std::pair{lblLoss, kwtxtLoss}}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, SampleColor(sample));
        label->setPalette(pal);
    }
}

// Discards unsaved picks. The text members keep the file's wording even where it can't be read and
// the fallback colour is shown.
void TfrmUnitColorSet::LoadColors()
{
    ReadMainLayoutValue(kColorSection, kProfitColorKey, QStringLiteral("clRed"), profitText_);
    ReadMainLayoutValue(kColorSection, kLossColorKey, QStringLiteral("clGreen"), lossText_);
    profit_ = TextToColor(profitText_, Qt::red);
    loss_ = TextToColor(lossText_, skin::FromBgr(0x008000));
    SetSample(kwtxtProfit, profit_);
    SetSample(kwtxtLoss, loss_);
    ShowLabelColors();
}

// Rewrites the texts in their standard form: a file holding "$000000FF" shows red and is saved as
// "clRed".
void TfrmUnitColorSet::SaveColors()
{
    profitText_ = ColorToText(SampleColor(kwtxtProfit));
    lossText_ = ColorToText(SampleColor(kwtxtLoss));
    WriteMainLayoutValue(kColorSection, kProfitColorKey, profitText_);
    WriteMainLayoutValue(kColorSection, kLossColorKey, lossText_);
}

void TfrmUnitColorSet::FormShow()
{
    LoadColors();
}

void TfrmUnitColorSet::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window;
    // reloading then would lose the picks in progress.
    if (!event->spontaneous())
        FormShow();
}

// An unset PickColor counts as cancelled, and the sample then stays as it is.
void TfrmUnitColorSet::Choose(QLabel* Sample)
{
    const QColor chosen = PickColor ? PickColor(SampleColor(Sample)) : QColor();
    if (!chosen.isValid())
        return;
    SetSample(Sample, chosen);
    ShowLabelColors();
}

void TfrmUnitColorSet::btnProfitColorClick()
{
    Choose(kwtxtProfit);
}
void TfrmUnitColorSet::btnLossColorClick()
{
    Choose(kwtxtLoss);
}

// Touches the samples only; the defaults reach the file when OK is pressed.
void TfrmUnitColorSet::btnDefaultClick()
{
    SetSample(kwtxtProfit, Qt::red);
    SetSample(kwtxtLoss, skin::FromBgr(0x008000));
    ShowLabelColors();
}

void TfrmUnitColorSet::btnOKClick()
{
    // Saved before the dialog ends, so a caller that reloads the colours on mrOk gets the new
    // ones.
    SaveColors();
    done(mrOk);
}

void TfrmUnitColorSet::btnCloseClick()
{
    done(mrCancel);
}

}  // namespace orders
