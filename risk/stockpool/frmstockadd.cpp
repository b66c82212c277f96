/*
 * Implements the dialog that adds one security after another, together with two input rules that
 * other dialogs can attach to their own memo and weight boxes. Ok checks the memo length and the
 * security code, then hands the values to the pool desk, to a callback, or to both if both are
 * set. The host has to set these before the dialog runs. After each security the boxes are emptied
 * and the focus returns to the code.
 */
#include "risk/stockpool/frmstockadd.h"

#include "framework/data/common/gbktext.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/stockpool/frmstockpool.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace risk {

namespace {

// Counted in GBK bytes, where a Chinese character takes two and an ASCII character one: 100
// Chinese characters or 200 Latin letters fill it.
constexpr int kMemoBytes = 200;

// Event filter that turns Enter into a move of the focus. The key is swallowed, so it does not
// reach the box or trigger a default button. The target must live as long as the filter can still
// receive keys.
class EnterMovesTo : public QObject {
public:
    EnterMovesTo(QWidget* target, QObject* parent) : QObject(parent), target_(target) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                target_->setFocus();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* target_;
};

}  // namespace

void ApplyMemoRules(QLineEdit* Memo, QPushButton* Ok)
{
    // Quotes would break the texts the back office logs.
    QObject::connect(Memo, &QLineEdit::textEdited, Memo, [Memo](const QString& text) {
        if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')))
            return;
        // Removing the quotes from the whole text also covers pasted input. setText does not emit
        // textEdited, so this slot is not called again by its own correction.
        QString kept = text;
        Memo->setText(kept.remove(QLatin1Char('\'')).remove(QLatin1Char('"')));
        ShowMessageBox(QStringLiteral("不能输入引号！"), QStringLiteral("提示"));
    });
    // The filter is a child of the memo box and is deleted with it.
    Memo->installEventFilter(new EnterMovesTo(Ok, Memo));
}

void ApplyWeightRules(QLineEdit* Weight)
{
    auto* validator = new QDoubleValidator(0, 100, 6, Weight);
    // Standard notation refuses exponents, so a weight cannot be typed as 1e2.
    validator->setNotation(QDoubleValidator::StandardNotation);
    Weight->setValidator(validator);
    QObject::connect(Weight, &QLineEdit::editingFinished, Weight, [Weight] {
        bool ok = false;
        Weight->text().toDouble(&ok);
        if (!ok)
            Weight->setText(QStringLiteral("0"));
    });
}

TFrmStockAdd::TFrmStockAdd(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TFrmStockAdd::setupUi()
{
    setObjectName(QStringLiteral("FrmStockAdd"));
    SetCaption(QStringLiteral("增加股票"));
    auto* root = new QVBoxLayout(Client());
    auto* form = new QFormLayout;
    fmStockCode = new TBcStockCode(Client());
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    form->addRow(QStringLiteral("证券代码"), fmStockCode);
    edtMemo = new QLineEdit(Client());
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    form->addRow(QStringLiteral("备注:"), edtMemo);
    // The weight belongs to the dimension host; the desk keeps it hidden.
    auto* weight = new QHBoxLayout;
    lblWeight = new QLabel(QStringLiteral("证券权重"), Client());
    edtWeight = new QLineEdit(Client());
    edtWeight->setObjectName(QStringLiteral("edtWeight"));
    ApplyWeightRules(edtWeight);
    lblPercent = new QLabel(QStringLiteral("%"), Client());
    weight->addWidget(lblWeight);
    weight->addWidget(edtWeight);
    weight->addWidget(lblPercent);
    for (QWidget* w : std::initializer_list<QWidget*>{lblWeight, edtWeight, lblPercent})
        w->hide();
    root->addLayout(form);
    root->addLayout(weight);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    ApplyMemoRules(edtMemo, btnOK);
    // A second filter on the same box: this one watches for the focus arriving, the one from
    // ApplyMemoRules for Enter.
    edtMemo->installEventFilter(this);
}

// Moving into the memo box validates a code that has been typed, so the security is resolved
// before Ok. An empty code is left alone.
bool TFrmStockAdd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtMemo && event->type() == QEvent::FocusIn && !fmStockCode->CodeEdit()->text().isEmpty())
        fmStockCode->CodeEdit()->Validate();
    return TKwForm::eventFilter(watched, event);
}

void TFrmStockAdd::SetWeightShown(bool Shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblWeight, edtWeight, lblPercent})
        w->setVisible(Shown);
}

void TFrmStockAdd::btnOKClick()
{
    const QString memo = edtMemo->text().trimmed();
    if (GbkByteLength(memo) > kMemoBytes) {
        ShowMessageBox(QStringLiteral("备注长度不能超过100汉字(200位)"), QStringLiteral("提示"));
        edtMemo->setFocus();
        return;
    }
    const QString code = fmStockCode->GetInterCode();
    if (code.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入证券代码。"), QStringLiteral("提示"));
        fmStockCode->CodeEdit()->setFocus();
        return;
    }
    // Ok stays disabled while the hosts work, so a second click cannot add the same security
    // twice.
    btnOK->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (PoolDesk)
        PoolDesk->AddSecurity(code, memo);
    // A hidden weight box is passed as "0", whatever text it holds.
    if (AddToDimension)
        AddToDimension(fmStockCode->CodeEdit()->text(), memo, code,
                       edtWeight->isVisible() ? edtWeight->text() : QStringLiteral("0"));
    fmStockCode->Clear();
    edtMemo->clear();
    edtWeight->clear();
    fmStockCode->CodeEdit()->setFocus();
    QApplication::restoreOverrideCursor();
    btnOK->setEnabled(true);
}

}  // namespace risk
