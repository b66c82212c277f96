/*
 * Decides the font colour of an asset row from its return and lets the operator edit the
 * thresholds and colours behind that decision. The settings travel as texts between the XML file,
 * the TFundShowColors struct and the dialog's edits and swatches, and become numbers or colours
 * where they are used. The dialog loads the file when it is built, keeps every change in its own
 * controls, and writes the file when both thresholds pass the check. Callers that hold a loaded
 * copy have to load again after the dialog is accepted.
 */
#include "orders/queries/frmfoundconfigcolor.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/xmlnode.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/views/formunitcolorset.h"

#include <QColorDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>

namespace orders {

namespace {

// A missing file is a normal case, reported through Exists with an empty document. A file that is
// there but can't be opened or parsed throws KwError, so damaged settings are not taken for
// defaults.
QDomDocument LoadXml(const QString& File, bool& Exists)
{
    QDomDocument doc;
    QFile f(File);
    Exists = f.exists();
    if (!Exists)
        return doc;
    QString error;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f, &error))
        throw KwError(QStringLiteral("配置文件[%1]无法读取: %2").arg(File, error));
    return doc;
}

// Both levels hang below the document element, so the document needs a root before this is called;
// SaveSettings creates one first. Nodes added here live in the document in memory until someone
// writes it.
QDomElement SettingsNode(QDomDocument& Doc)
{
    return FindOrAddChildNode(FindOrAddChildNode(Doc.documentElement(), QStringLiteral("Fund")),
                              QStringLiteral("FundShowColor"));
}

// Accepts thousands separators and outer blanks, so "1,250 " gives 1250. Text that is no number
// gives 0, which FundRowColor then treats as a zero threshold.
double Number(const QString& Text)
{
    return QString(Text).remove(QLatin1Char(',')).trimmed().toDouble();
}

}  // namespace

QString FundShowColorFile()
{
    // Section 0 ends at the first point, so a program called "app.v2.exe" uses app.xml, the same
    // file as "app.exe".
    const QString name = QFileInfo(ExecutableFilePath()).fileName().section(QLatin1Char('.'), 0, 0);
    return ProgramFile(QStringLiteral("config\\") + name + QStringLiteral(".xml"));
}

TFundShowColors LoadFundShowColors()
{
    TFundShowColors s;
    bool exists = false;
    QDomDocument doc = LoadXml(FundShowColorFile(), exists);
    if (!exists)
        return s;
    // Nodes added while reading go into this local document and vanish with it; loading never
    // changes the file.
    const QDomElement node = SettingsNode(doc);
    // The struct's own initial value is passed as the default, so an older file lacking one
    // attribute still yields four usable texts.
    s.Profit = GetNodeAttribute(node, QStringLiteral("Profit"), s.Profit).toString();
    s.Deficit = GetNodeAttribute(node, QStringLiteral("Deficit"), s.Deficit).toString();
    s.ProfitColor = GetNodeAttribute(node, QStringLiteral("ProfitColor"), s.ProfitColor).toString();
    s.DeficitColor = GetNodeAttribute(node, QStringLiteral("DeficitColor"), s.DeficitColor).toString();
    return s;
}

// With both thresholds at "4", a return of 5 gives the profit colour, -4 the deficit colour, and
// 3.9 the invalid colour, which callers read as "keep the normal text colour".
QColor FundRowColor(const TFundShowColors& Settings, double Return)
{
    const double p = Number(Settings.Profit), d = Number(Settings.Deficit);
    // With both thresholds at 0 a return of 0 would meet both tests below and take the deficit
    // colour; this exit leaves such a row uncoloured.
    if (p == 0 && d == 0 && Return == 0)
        return QColor();
    QColor c;
    if (Return >= p)
        c = TextToColor(Settings.ProfitColor, Qt::red);
    if (Return <= -d)
        c = TextToColor(Settings.DeficitColor, Qt::darkGreen);
    return c;
}

QString CheckFundThreshold(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("请输入正确的数值。");
    if (t.startsWith(QLatin1Char('-')))
        return QStringLiteral("请输入正数。");
    bool ok = false;
    t.toDouble(&ok);
    return ok ? QString() : QStringLiteral("请输入数字。");
}

TfrmFoundConfigColor::TfrmFoundConfigColor(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    // Held in a replaceable function so that the click handlers depend on its result alone.
    // Cancelling yields an invalid colour, which they take as "no change".
    PickColor = [this](const QColor& initial) {
        QColorDialog dlgColor(initial, this);
        dlgColor.setObjectName(QStringLiteral("dlgColor"));
        return dlgColor.exec() == QDialog::Accepted ? dlgColor.selectedColor() : QColor();
    };
    // Has to follow setupUi, because loading the settings writes into the edits and swatches
    // created there.
    FormCreate();
}

void TfrmFoundConfigColor::setupUi()
{
    setObjectName(QStringLiteral("frmFoundConfigColor"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    SetCaption(QStringLiteral("高亮显示设置"));
    SetClientSize(330, 170);
    QWidget* c = Client();
    pnlTopInfo = new QWidget(c);
    pnlTopInfo->setObjectName(QStringLiteral("pnlTopInfo"));
    pnlTopInfo->setGeometry(0, 0, 330, 40);
    // Builds one threshold line and stores the widgets through references to the member pointers.
    // The prefix forms the object names: "Profit" gives lblProfit, edtProfit, lblProfitColor,
    // stxProfit and btnProfitColor.
    const auto row = [c, this](QLabel*& label, QLineEdit*& edit, QLabel*& unit, QLabel*& swatch, QPushButton*& button,
                               const char* prefix, const QString& caption, int top) {
        const QString p = QString::fromLatin1(prefix);
        label = new QLabel(caption, c);
        label->setObjectName(QStringLiteral("lbl") + p);
        label->setGeometry(20, top + 3, 60, 18);
        edit = new QLineEdit(c);
        edit->setObjectName(QStringLiteral("edt") + p);
        edit->setGeometry(80, top, 60, 22);
        edit->installEventFilter(this);
        unit = new QLabel(QStringLiteral("%, 显示"), c);
        unit->setObjectName(QStringLiteral("lbl") + p + QStringLiteral("Color"));
        unit->setGeometry(146, top + 3, 50, 18);
        swatch = new QLabel(c);
        swatch->setObjectName(QStringLiteral("stx") + p);
        swatch->setGeometry(200, top + 2, 70, 18);
        swatch->setFrameShape(QFrame::Box);
        // The swatch shows its colour as the palette's Window role, which a label paints only when
        // it fills its own background.
        swatch->setAutoFillBackground(true);
        button = new QPushButton(QStringLiteral("..."), c);
        button->setObjectName(QStringLiteral("btn") + p + QStringLiteral("Color"));
        button->setGeometry(276, top, 28, 22);
    };
    row(lblProfit, edtProfit, lblProfitColor, stxProfit, btnProfitColor, "Profit", QStringLiteral("赢利超过"), 52);
    row(lblDeficit, edtDeficit, lblDeficitColor, stxDeficit, btnDeficitColor, "Deficit", QStringLiteral("亏损超过"), 86);
    const auto button = [c](QPushButton*& b, const char* name, const QString& text, int left) {
        b = new QPushButton(text, c);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 132, 80, 26);
    };
    button(btnDefault, "btnDefault", QStringLiteral("恢复默认"), 20);
    button(btnSave, "btnSave", QStringLiteral("保存"), 140);
    button(btnCancel, "btnCancel", QStringLiteral("取消"), 228);
    connect(btnProfitColor, &QPushButton::clicked, this, &TfrmFoundConfigColor::btnProfitColorClick);
    connect(btnDeficitColor, &QPushButton::clicked, this, &TfrmFoundConfigColor::btnDeficitColorClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmFoundConfigColor::btnDefaultClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmFoundConfigColor::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmFoundConfigColor::btnCancelClick);
}

void TfrmFoundConfigColor::FormCreate()
{
    SettingsFile = FundShowColorFile();
    LoadSettings();
}

// The palette is the one place where a picked colour is kept until saving, so this reads back
// exactly what SetSwatch stored.
QColor TfrmFoundConfigColor::SwatchColor(const QLabel* Swatch) const
{
    return Swatch->palette().color(QPalette::Window);
}

void TfrmFoundConfigColor::SetSwatch(QLabel* Swatch, const QColor& Color)
{
    QPalette p = Swatch->palette();
    p.setColor(QPalette::Window, Color);
    Swatch->setPalette(p);
}

// Overwrites whatever the controls hold, so calling it again on a reused dialog discards edits
// that were cancelled earlier.
void TfrmFoundConfigColor::LoadSettings()
{
    const TFundShowColors s = LoadFundShowColors();
    edtProfit->setText(s.Profit);
    edtDeficit->setText(s.Deficit);
    SetSwatch(stxProfit, TextToColor(s.ProfitColor, Qt::red));
    SetSwatch(stxDeficit, TextToColor(s.DeficitColor, TextToColor(QStringLiteral("clGreen"), Qt::darkGreen)));
}

// Changes four attributes in the document read from disk, so other settings in the same file
// survive. Throws KwError when the old file is unreadable or the new one can't be written.
void TfrmFoundConfigColor::SaveSettings()
{
    bool exists = false;
    QDomDocument doc = LoadXml(SettingsFile, exists);
    if (!exists || doc.documentElement().isNull()) {
        doc = QDomDocument();
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
        doc.appendChild(doc.createElement(QStringLiteral("Config")));
    }
    QDomElement node = SettingsNode(doc);
    node.setAttribute(QStringLiteral("Profit"), edtProfit->text());
    node.setAttribute(QStringLiteral("Deficit"), edtDeficit->text());
    node.setAttribute(QStringLiteral("ProfitColor"), ColorToText(SwatchColor(stxProfit)));
    node.setAttribute(QStringLiteral("DeficitColor"), ColorToText(SwatchColor(stxDeficit)));
    QDir().mkpath(QFileInfo(SettingsFile).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the previous settings in place.
    QSaveFile out(SettingsFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(doc.toByteArray(2)) < 0 || !out.commit())
        throw KwError(QStringLiteral("配置文件[%1]无法保存").arg(SettingsFile));
}

void TfrmFoundConfigColor::btnProfitColorClick()
{
    if (const QColor c = PickColor(SwatchColor(stxProfit)); c.isValid())
        SetSwatch(stxProfit, c);
}

void TfrmFoundConfigColor::btnDeficitColorClick()
{
    if (const QColor c = PickColor(SwatchColor(stxDeficit)); c.isValid())
        SetSwatch(stxDeficit, c);
}

// Resets just the controls; the file keeps its old values until the operator saves.
void TfrmFoundConfigColor::btnDefaultClick()
{
    const TFundShowColors d;
    edtProfit->setText(d.Profit);
    edtDeficit->setText(d.Deficit);
    SetSwatch(stxProfit, TextToColor(d.ProfitColor, Qt::red));
    SetSwatch(stxDeficit, TextToColor(d.DeficitColor, Qt::darkGreen));
}

bool TfrmFoundConfigColor::CheckEdit(QLineEdit* Edit)
{
    const QString message = CheckFundThreshold(Edit->text());
    if (message.isEmpty())
        return true;
    ShowMessageBox(message, QStringLiteral("提示"));
    Edit->setFocus();
    return false;
}

void TfrmFoundConfigColor::btnSaveClick()
{
    // The second edit is checked only if the first passes, so the operator gets one message at a
    // time with the focus on the edit it concerns.
    if (!CheckEdit(edtProfit) || !CheckEdit(edtDeficit))
        return;
    // Saving comes before accept because the opener reloads the file as soon as the dialog reports
    // acceptance.
    SaveSettings();
    accept();
}

void TfrmFoundConfigColor::btnCancelClick()
{
    reject();
}

// Limits typing in the two threshold edits to digits and the point. It judges single keys, so
// "1.2.3" can still be typed and text can arrive without key presses; CheckFundThreshold therefore
// has to test the whole text on saving.
bool TfrmFoundConfigColor::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == edtProfit || watched == edtDeficit) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Keys without text, such as the arrows, pass so that the cursor can still be moved.
        const bool through = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter || t == QLatin1String(".") ||
                             (t.size() == 1 && t[0] >= u'0' && t[0] <= u'9') || t.isEmpty();
        if (!through) {
            auto* edit = static_cast<QLineEdit*>(watched);
            edit->setCursorPosition(int(edit->text().size()));
            // Returning true swallows the key, so the edit never sees it.
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

}  // namespace orders
