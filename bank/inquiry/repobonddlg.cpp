/*
 * Lets the operator enter one pledged bond, or change the ratio and face amount of an existing
 * one, and works out the tradable amount from the two. RowText decides between these: empty means
 * a new bond, and a line of at least twelve fields separated by "|" is loaded for change. The
 * caller sets RowText, FundId, CombiId and InvestTypeShown before the first show, because
 * showEvent reads them only then. A new bond goes out through OnAddBond, while a change just
 * closes with mrOk and leaves the values in the controls.
 */
#include "bank/inquiry/repobonddlg.h"

#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace bank {

namespace {

double Num(const TKwEdit* E)
{
    QString t = E->text();
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

}  // namespace

TfrmInquiryRepoBondDlg::TfrmInquiryRepoBondDlg(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("frmRepoBondModifyDlg"));
    SetCaption(QStringLiteral("质押券"));
    auto* col = new QVBoxLayout(Client());
    auto* grid = new QGridLayout;
    col->addLayout(grid);
    int row = 0;
    // Each call fills the next grid row, since row is captured by reference; the order of the
    // calls is the order on screen.
    const auto place = [&](const char* Caption, QWidget* W, const char* Unit = "") {
        grid->addWidget(new QLabel(QString::fromUtf8(Caption), Client()), row, 0);
        grid->addWidget(W, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(Unit), Client()), row, 2);
        ++row;
    };
    fmFund = new TBcFund(Client());
    fmFund->setObjectName(QStringLiteral("fmFund"));
    fmCombi = new TBcCombi(Client());
    fmCombi->setObjectName(QStringLiteral("fmCombi"));
    fmInvestType = new TBcDictionary(Client());
    fmInvestType->setObjectName(QStringLiteral("fmInvestType"));
    fmInvestType->DictionaryNo = QStringLiteral("40351");
    fmBondCode = new TBcStockCode(Client());
    fmBondCode->setObjectName(QStringLiteral("fmBondCode"));
    fmBondCode->SetMarketLimit(QStringLiteral("5"));
    const auto number = [this](const char* Name, const char* Caption, int Decimals) {
        auto* e = new TKwEdit(Client());
        e->setObjectName(QLatin1String(Name));
        e->SetKind(TKwEditKind::keNumeric);
        e->SetNumericPrec(Decimals);
        e->SetCaption(QString::fromUtf8(Caption));
        e->SetMin(0);
        e->SetMinAllow(false);
        e->AllowEmpty = false;
        return e;
    };
    edtMortagageRatio = number("edtMortagageRatio", "抵押比例", 2);
    edtMortagageRatio->SetMax(100);
    edtFaceBalance = number("edtFaceBalance", "券面总额", 0);
    edtTradeBalance = number("edtTradeBalance", "可成交金额", 4);
    // Disabled because UpdateTradeBalance overwrites it whenever the ratio or face amount changes.
    edtTradeBalance->setEnabled(false);
    place("@JJ@:", fmFund);
    place("组合:", fmCombi);
    place("投资类型:", fmInvestType);
    place("债券代码:", fmBondCode);
    place("抵押比例:", edtMortagageRatio, "%");
    place("券面总额:", edtFaceBalance, "万元");
    place("可成交金额:", edtTradeBalance, "万元");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    col->addLayout(buttons);
    // The combinations offered depend on the fund, so the new fund id must be set before the list
    // is reloaded.
    fmFund->OnChange = [this](QObject*) {
        fmCombi->FundIds = fmFund->GetValue();
        fmCombi->RefreshItems();
    };
    connect(edtMortagageRatio, &QLineEdit::textChanged, this, [this] { UpdateTradeBalance(); });
    connect(edtFaceBalance, &QLineEdit::textChanged, this, [this] { UpdateTradeBalance(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The fields are filled on the first show only; showing the window again keeps what the operator
// has typed.
void TfrmInquiryRepoBondDlg::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    fmFund->RefreshItems();
    fmInvestType->RefreshItems();
    fmInvestType->setVisible(InvestTypeShown);
    // Fields are counted from 0: 5 is the ratio, 6 the face amount, 8 the fund, 9 the combination,
    // 10 the bond and 11 the investment type.
    const QStringList f = RowText.split(QLatin1Char('|'));
    if (RowText.isEmpty() || f.size() < 12) {
        fmFund->SetValue(QString::number(FundId));
        fmCombi->FundIds = QString::number(FundId);
        fmCombi->RefreshItems();
        fmCombi->SetValue(QString::number(CombiId));
        fmInvestType->SetValue(QStringLiteral("1"));
        return;
    }
    // Changing one line: only its ratio and face amount.
    fmFund->SetValue(f[8]);
    // The combination list is loaded for this fund before the value is chosen from it.
    fmCombi->FundIds = f[8];
    fmCombi->RefreshItems();
    fmCombi->SetValue(f[9]);
    fmBondCode->SetInterCode(f[10]);
    fmInvestType->SetValue(f[11]);
    for (QWidget* w : std::initializer_list<QWidget*>{fmFund, fmCombi, fmBondCode, fmInvestType})
        w->setEnabled(false);
    edtMortagageRatio->setText(f[5]);
    edtFaceBalance->setText(f[6]);
}

// Face amount times ratio in percent, in the face amount's unit: 1000 at 95 % gives 950.0000.
void TfrmInquiryRepoBondDlg::UpdateTradeBalance()
{
    edtTradeBalance->setText(QString::number(Num(edtFaceBalance) * Num(edtMortagageRatio) / 100, 'f', 4));
}

void TfrmInquiryRepoBondDlg::btnOkClick()
{
    // Blank and unreadable numbers arrive here as 0, so this one test covers them along with zero
    // and negative entries.
    if (fmBondCode->GetInterCode().isEmpty() || Num(edtMortagageRatio) <= 0 || Num(edtFaceBalance) <= 0) {
        ShowInfoBox(QStringLiteral("请输入抵押券、抵押比例和券面总额"));
        return;
    }
    UpdateTradeBalance();
    if (!RowText.isEmpty()) {
        done(mrOk);
        return;
    }
    if (!OnAddBond) {
        ShowInfoBox(QStringLiteral("没有找到抵押券输入对话框调用者程序，无法执行相关操作"));
        return;
    }
    // Seven fields in a fixed order: fund, combination, investment type, bond, ratio, face amount,
    // tradable amount. This is not the layout of RowText, so the two cannot be exchanged. An empty
    // investment type is sent as 1.
    const QString bond = QStringList{fmFund->GetValue(),
                                     fmCombi->GetValue(),
                                     fmInvestType->GetValue().isEmpty() ? QStringLiteral("1") : fmInvestType->GetValue(),
                                     fmBondCode->GetInterCode(),
                                     QString::number(Num(edtMortagageRatio), 'f', 2),
                                     QString::number(Num(edtFaceBalance), 'f', 0),
                                     edtTradeBalance->text()}
                             .join(QLatin1Char('|'));
    // Only an answer of 1 closes the dialog; with another answer it stays open and keeps the
    // entries.
    if (OnAddBond(bond) == 1)
        done(mrOk);
}

}  // namespace bank
