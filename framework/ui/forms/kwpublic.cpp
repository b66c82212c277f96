/*
 * Small modal helpers built on the skinned forms. The text-input dialog is laid out by hand in
 * dialog units taken from the average character size of its font, so its geometry follows the
 * font's metrics. The dialogs live only for the duration of one call, and exec() holds the caller
 * until they close. Results come back through reference parameters together with a bool.
 */
#include "framework/ui/forms/kwpublic.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwforms.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <memory>

namespace {

// Rounds to nearest for non-negative input, with a 64-bit product so that a * b cannot overflow: 5
// * 3 / 4 gives (15 + 2) / 4 = 4.
int MulDiv(int a, int b, int c)
{
    return int((qint64(a) * b + c / 2) / c);
}

}  // namespace

void ShowDebugMessage(const QString& Text)
{
    if (Text.isEmpty())
        return;
    // Logged before exec(), so the text is already recorded while the box is still waiting.
    WriteDebugLog(Text);
    auto box = std::make_unique<TfrmAppMsgBox>();
    box->SetMessage(Text);
    box->SetCaption(QStringLiteral("调试信息"));
    box->img1->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->exec();
}

void GetAverageCharSize(const QFont& Font, QSize& Size)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics fm(Font);
    Size = QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

bool InputTextQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
    TKwForm form;
    form.SetBorderStyle(TFormBorderStyle::bsDialog);
    form.SetCaption(Caption);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    form.setFont(font);
    QSize unit;
    GetAverageCharSize(font, unit);
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // its height; at width 6, dx(164) is 246 pixels.
    const auto dx = [&](int units) { return MulDiv(units, unit.width(), 4); };
    const auto dy = [&](int units) { return MulDiv(units, unit.height(), 8); };

    QWidget* client = form.Client();
    auto* prompt = new QLabel(Prompt, client);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    prompt->setFont(font);
    prompt->setWordWrap(true);
    // The width must be fixed before adjustSize(), so that the wrapped text grows in height; the
    // edit and buttons are then placed below it.
    prompt->setFixedWidth(dx(164));
    prompt->adjustSize();
    prompt->move(dx(8), dy(8));

    auto* edit = new QLineEdit(client);
    edit->setObjectName(QStringLiteral("edtValue"));
    edit->setFont(font);
    // Also cuts a longer initial Value to 255 characters.
    edit->setMaxLength(255);
    edit->setText(Value);
    edit->selectAll();
    edit->setGeometry(dx(8), prompt->geometry().bottom() + 1 + 5, dx(164), edit->sizeHint().height());

    const int buttonTop = edit->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(QStringLiteral("确定"), client);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    // The two buttons span units 38 to 142 of the 180-unit client, leaving 38 on either side.
    ok->setGeometry(dx(38), buttonTop, dx(50), dy(14));
    auto* cancel = new QPushButton(QStringLiteral("取消"), client);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(dx(92), buttonTop, dx(50), dy(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    form.SetClientSize(dx(180), buttonTop + dy(14) + 13);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    edit->setFocus();
    // On cancel Value keeps what the caller passed in.
    if (form.exec() != QDialog::Accepted)
        return false;
    Value = edit->text();
    return true;
}

bool InputTextBox(QString& Value, const QString& Default, const QString& Prompt)
{
    // Assigned before asking, so after a cancel Value holds Default, not its earlier content.
    Value = Default;
    return InputTextQuery(QGuiApplication::applicationDisplayName(), Prompt, Value);
}

bool ReleaseRecordLockOrTell(const QString& Table, const QString& Key, int OperatorNo, int CompanyNo)
{
    QString message;
    const bool released = ReleaseRecordLock(Table, Key, OperatorNo, CompanyNo, &message);
    // The box depends on the message, not on the result, which is returned unchanged.
    if (!message.isEmpty())
        ShowMessageBox(message, QStringLiteral("提示"));
    return released;
}
