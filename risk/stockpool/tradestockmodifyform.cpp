/*
 * Builds the memo and weight dialog in code and carries its texts in and out. Prepare sets the
 * starting texts and decides whether the weight row shows, and GetMemo hands back the edited memo.
 * The weight stays in the public edtWeight as typed text.
 */
#include "risk/stockpool/tradestockmodifyform.h"

#include "risk/stockpool/frmstockadd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace risk {

namespace {

constexpr int kMemoCharacters = 200;

}  // namespace

TTradeStockModifyForm::TTradeStockModifyForm(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("TradeStockModifyForm"));
    SetCaption(QStringLiteral("证券修改"));
    auto* root = new QVBoxLayout(Client());
    auto* form = new QFormLayout;
    edtMemo = new QLineEdit(Client());
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    form->addRow(QStringLiteral("备注:"), edtMemo);
    root->addLayout(form);
    lblNote = new QLabel(QStringLiteral("注意：\r\n备注不能超过100个汉字（200字节）\r\n"), Client());
    lblNote->setObjectName(QStringLiteral("lblNote"));
    root->addWidget(lblNote);
    auto* weight = new QHBoxLayout;
    lblWeight = new QLabel(QStringLiteral("证券权重"), Client());
    edtWeight = new QLineEdit(Client());
    edtWeight->setObjectName(QStringLiteral("edtWeight"));
    lblPercent = new QLabel(QStringLiteral("%"), Client());
    weight->addWidget(lblWeight);
    weight->addWidget(edtWeight);
    weight->addWidget(lblPercent);
    root->addLayout(weight);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    SetModalResult(btnOK, mrOk);
    ApplyMemoRules(edtMemo, btnOK);
    ApplyWeightRules(edtWeight);
}

void TTradeStockModifyForm::Prepare(const QString& Memo, const QString& Weight, bool ShowWeight)
{
    edtMemo->setText(Memo);
    edtWeight->setText(Weight);
    // The three weight widgets switch together, so no label or percent sign is left standing
    // alone. The texts are set even when the row is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{lblWeight, edtWeight, lblPercent})
        w->setVisible(ShowWeight);
    // The height is taken off the current size, so each call without the weight row makes the form
    // 20 lower.
    if (!ShowWeight)
        resize(width(), height() - 20);
}

QString TTradeStockModifyForm::GetMemo() const
{
    // Trimming comes before the cut, so leading blanks do not use up the 200 characters.
    return edtMemo->text().trimmed().left(kMemoCharacters);
}

}  // namespace risk
