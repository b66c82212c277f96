/*
 * Corrects the amount, shares, dividend or trade date of a settlement record by asking the
 * operator in a modal form. CorrectSettleValues takes the current values from the row,
 * ShowValueCorrection runs the form, and ApplyCorrection writes the confirmed result into the
 * caller's TSendValues. BuildControls creates three panels once, and FormShow shows the one that
 * Kind needs. FormShow, btnOkClick and ApplyCorrection all branch on Kind, so a new Kind must be
 * handled in the three together. Results leave the form only when it closes with mrOk.
 */
#include "otc/settle/outinputnewvalue.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace otc {

namespace {

// Default upper limit of the fields built by MoneyEdit. cbbBonusTypeChange puts it back when the
// operator returns from reinvested shares, which have a lower limit.
constexpr double kMaxValue = 100000000000000.0;

// Splits the integer by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A value of
// 0 gives an invalid QDate.
QDate ToDate(int Yyyymmdd)
{
    return QDate(Yyyymmdd / 10000, Yyyymmdd / 100 % 100, Yyyymmdd % 100);
}

// Falls back twice: to CNY when the stock store, the stock or its currency is missing, and to the
// bare currency code when no name is found. The unit labels are therefore never blank.
QString CurrencyName(const QString& InterCode)
{
    QString currency = QStringLiteral("CNY");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr)
        if (s->Currency && *s->Currency)
            currency = QString::fromUtf8(s->Currency);
    QString name;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyName(currency, name);
    return name.isEmpty() ? currency : name;
}

// The caption of a label up to its colon.
QString NameOf(const QLabel* Label)
{
    // Only the ASCII colon is looked for, so "交收金额修正:" gives "交收金额修正". A caption with any other
    // colon comes back whole, and btnOkClick would show it that way in its messages.
    QString t = Label->text();
    const int colon = t.indexOf(QLatin1Char(':'));
    return colon >= 0 ? t.left(colon) : t;
}

// Combo items are "code|caption" texts, so "72402|红利再投资" gives "72402". With nothing selected the
// text is empty and so is the code.
QString CodeOf(const QString& Item)
{
    return Item.section(QLatin1Char('|'), 0, 0).trimmed();
}

// The edit belongs to Parent through Qt, so callers never delete it. Decimals and Max are only
// starting values; FormShow and cbbBonusTypeChange change them for some fields.
TKwEdit* MoneyEdit(QWidget* Parent, const char* Name, const QString& Caption, TKwEditKind Kind = TKwEditKind::keCurrency,
                   int Decimals = 2, double Max = kMaxValue)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetKind(Kind);
    e->SetCaption(Caption);
    e->SetMax(Max);
    e->SetMaxAllow(false);
    e->SetNumericPrec(Decimals);
    return e;
}

}  // namespace

// Counts the digits after the point: "0.001" has length 5 and its point at index 1, so 5 - 1 - 1 =
// 3. Text without a point, or ending in one, gives 2.
int ShareDecimals(const QString& ShareUnit)
{
    const QString t = ShareUnit.trimmed();
    const int point = t.indexOf(QLatin1Char('.'));
    if (point < 0 || point == t.size() - 1)
        return 2;
    return int(t.size() - point - 1);
}

// The order matters: BuildControls must run before anything touches a control, and the combo must
// be filled before FormShow selects an entry in it. The arguments are copied into members, so the
// caller's variables do not change while the form is open.
TfmOutInputNewValue::TfmOutInputNewValue(QWidget* Owner, const QString& Code, int K, const QString& Header,
                                         const QString& Caption, const QString& Value, const TOutInputNewValue& V,
                                         const QString& Flag, const QString& PFlag, const QString& PAmount,
                                         const QString& Dividend)
    : TKwForm(Owner), InterCode(Code), Kind(K), Values(V), BusinFlag(Flag), PenaltyFlag(PFlag), PenaltyAmount(PAmount),
      DividentSet(Dividend), ValueText(Value)
{
    setObjectName(QStringLiteral("fmOutInputNewValue"));
    BuildControls();
    SetCaption(Caption);
    lblDetail->setText(Header);
    QStringList bonus;
    TKWQuery q;
    // Grouping by flag and caption gives one row for each distinct pair, however often it is
    // repeated in tbusinflag.
    q.SetSQLText(
        QStringLiteral("select b.l_busin_flag, b.vc_busin_caption\r\n  from tbusinflag b\r\n where b.l_busin_flag "
                       "in (72402, 41704)\r\n group by b.l_busin_flag, b.vc_busin_caption order by b.l_busin_flag"));
    q.Open();
    for (int r = 0; r < q.RecordCount(); ++r)
        bonus << q.ValueAt(r, 0).toString() + QLatin1Char('|') + q.ValueAt(r, 1).toString();
    // The dividend form keeps its two choices in their order, whatever the captions on file.
    if (bonus.size() < 2)
        bonus = QStringList{QStringLiteral("41704|现金分红"), QStringLiteral("72402|红利再投资")};
    // Puts 41704 in front. With the two choices, index 0 is then the cash dividend and index 1
    // reinvestment, which is what FormShow counts on when it turns DividentSet into an index.
    std::sort(bonus.begin(), bonus.end(), [](const QString& a, const QString& b) {
        return (CodeOf(a) == QLatin1String("41704")) > (CodeOf(b) == QLatin1String("41704"));
    });
    // Filling the empty combo makes index 0 current, so the handler connected in BuildControls
    // already runs cbbBonusTypeChange here, whatever the Kind. It takes the cash branch, since
    // 41704 comes first.
    cbbBonusType->addItems(bonus);
    ReinvestPrice = 0;
    const QString unit = CurrencyName(InterCode);
    for (QLabel* l : {StaticText1, StaticText2, StaticText3, txt3, txt4, txtPriceUnit, txtTABonusUnit, txtYuan, txt1})
        l->setText(unit);
    // Runs before the window is on screen, so isVisible() is still false for the child controls
    // and RecomputeConfirmed does nothing during this call.
    FormShow();
}

// Only builds and connects; which panel is seen and what the fields hold is left to FormShow. The
// connections come last because their handlers use controls from several panels.
void TfmOutInputNewValue::BuildControls()
{
    auto* col = new QVBoxLayout(Client());
    lblDetail = new QLabel(Client());
    lblDetail->setObjectName(QStringLiteral("lblDetail"));
    col->addWidget(lblDetail);
    const auto label = [](QWidget* Parent, const char* Name, const QString& Text) {
        auto* l = new QLabel(Text, Parent);
        l->setObjectName(QString::fromLatin1(Name));
        return l;
    };
    const auto picker = [](QWidget* Parent, const char* Name) {
        auto* p = new TKwDateTimePicker(Parent);
        p->setObjectName(QString::fromLatin1(Name));
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setCalendarPopup(true);
        return p;
    };
    // Kinds 0, 2, 3.
    pnl2 = new QWidget(Client());
    pnl2->setObjectName(QStringLiteral("pnl2"));
    auto* g2 = new QGridLayout(pnl2);
    lbl1 = label(pnl2, "lbl1", QStringLiteral("交收金额:"));
    edtOldNetBalance = MoneyEdit(pnl2, "edtOldNetBalance", QStringLiteral("交收金额"));
    edtOldNetBalance->SetReadOnly(true);
    txtYuan = label(pnl2, "txtYuan", QString());
    lbl2 = label(pnl2, "lbl2", QStringLiteral("交收金额修正:"));
    edtNewNetBalance = MoneyEdit(pnl2, "edtNewNetBalance", QStringLiteral("交收金额"));
    txt1 = label(pnl2, "txt1", QString());
    lblTradeDate2 = label(pnl2, "lblTradeDate2", QStringLiteral("交易日期:"));
    dtpTradeDate2 = picker(pnl2, "dtpTradeDate2");
    g2->addWidget(lbl1, 0, 0);
    g2->addWidget(edtOldNetBalance, 0, 1);
    g2->addWidget(txtYuan, 0, 2);
    g2->addWidget(lbl2, 1, 0);
    g2->addWidget(edtNewNetBalance, 1, 1);
    g2->addWidget(txt1, 1, 2);
    g2->addWidget(lblTradeDate2, 2, 0);
    g2->addWidget(dtpTradeDate2, 2, 1);
    col->addWidget(pnl2);
    // Kind 1.
    pnl1 = new QWidget(Client());
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* l1 = new QVBoxLayout(pnl1);
    pnlBonus = new QWidget(pnl1);
    pnlBonus->setObjectName(QStringLiteral("pnlBonus"));
    auto* gb = new QGridLayout(pnlBonus);
    cbbBonusType = new QComboBox(pnlBonus);
    cbbBonusType->setObjectName(QStringLiteral("cbbBonusType"));
    lbl3 = label(pnlBonus, "lbl3", QStringLiteral("现金分红:"));
    edtOldBonus = MoneyEdit(pnlBonus, "edtOldBonus", QStringLiteral("现金分红"));
    edtOldBonus->SetReadOnly(true);
    txt3 = label(pnlBonus, "txt3", QString());
    lbl4 = label(pnlBonus, "lbl4", QStringLiteral("现金分红修正:"));
    edtNewBonus = MoneyEdit(pnlBonus, "edtNewBonus", QStringLiteral("现金分红"));
    txt4 = label(pnlBonus, "txt4", QString());
    gb->addWidget(label(pnlBonus, "lblBonusType", QStringLiteral("分红方式:")), 0, 0);
    gb->addWidget(cbbBonusType, 0, 1);
    gb->addWidget(lbl3, 1, 0);
    gb->addWidget(edtOldBonus, 1, 1);
    gb->addWidget(txt3, 1, 2);
    gb->addWidget(lbl4, 2, 0);
    gb->addWidget(edtNewBonus, 2, 1);
    gb->addWidget(txt4, 2, 2);
    l1->addWidget(pnlBonus);
    pnlTA = new QWidget(pnl1);
    pnlTA->setObjectName(QStringLiteral("pnlTA"));
    auto* gt = new QGridLayout(pnlTA);
    lblTradeDate = label(pnlTA, "lblTradeDate", QStringLiteral("交易日期:"));
    dtpTradeDate = picker(pnlTA, "dtpTradeDate");
    lblPrice = label(pnlTA, "lblPrice", QStringLiteral("价格:"));
    // Four decimals, the same as ResetPrice writes into the field.
    edtPrice = MoneyEdit(pnlTA, "edtPrice", QStringLiteral("价格"), TKwEditKind::keNumeric, 4);
    txtPriceUnit = label(pnlTA, "txtPriceUnit", QString());
    lblTABonus = label(pnlTA, "lblTABonus", QStringLiteral("确认金额:"));
    edtTABonus = MoneyEdit(pnlTA, "edtTABonus", QStringLiteral("确认金额"));
    txtTABonusUnit = label(pnlTA, "txtTABonusUnit", QString());
    gt->addWidget(lblTradeDate, 0, 0);
    gt->addWidget(dtpTradeDate, 0, 1);
    gt->addWidget(lblPrice, 1, 0);
    gt->addWidget(edtPrice, 1, 1);
    gt->addWidget(txtPriceUnit, 1, 2);
    gt->addWidget(lblTABonus, 2, 0);
    gt->addWidget(edtTABonus, 2, 1);
    gt->addWidget(txtTABonusUnit, 2, 2);
    l1->addWidget(pnlTA);
    col->addWidget(pnl1);
    // Kind 4.
    pnl4 = new QWidget(Client());
    pnl4->setObjectName(QStringLiteral("pnl4"));
    auto* g4 = new QGridLayout(pnl4);
    Label1 = label(pnl4, "Label1", QStringLiteral("交收金额:"));
    edtOldSettleBalance = MoneyEdit(pnl4, "edtOldSettleBalance", QStringLiteral("交收金额"));
    edtOldSettleBalance->SetReadOnly(true);
    StaticText1 = label(pnl4, "StaticText1", QString());
    Label2 = label(pnl4, "Label2", QStringLiteral("交收金额修正:"));
    edtNewSettleBalance = MoneyEdit(pnl4, "edtNewSettleBalance", QStringLiteral("交收金额"));
    StaticText2 = label(pnl4, "StaticText2", QString());
    btnTo = new QToolButton(pnl4);
    btnTo->setObjectName(QStringLiteral("btnTo"));
    btnTo->setText(QStringLiteral("罚息类别:"));
    btnTo->setToolTip(QStringLiteral("按下时输入操作后的冻结/解冻金额"));
    // The button works as a switch: its checked state alone tells btnOkClick whether a penalty
    // goes with the correction.
    btnTo->setCheckable(true);
    cboPunishFlag = new QComboBox(pnl4);
    cboPunishFlag->setObjectName(QStringLiteral("cboPunishFlag"));
    cboPunishFlag->addItems({QStringLiteral("40116|存款罚息支付"), QStringLiteral("40117|存款罚息到账")});
    // addItems has just selected the first entry. It is cleared so that no penalty type shows
    // while the switch is off.
    cboPunishFlag->setCurrentIndex(-1);
    cboPunishFlag->setEnabled(false);
    lbl8 = label(pnl4, "lbl8", QStringLiteral("罚息金额:"));
    edtFxBalance = MoneyEdit(pnl4, "edtFxBalance", QStringLiteral("罚息金额"));
    edtFxBalance->setEnabled(false);
    StaticText3 = label(pnl4, "StaticText3", QString());
    lblTradeDate4 = label(pnl4, "lblTradeDate4", QStringLiteral("交易日期:"));
    dtpTradeDate4 = picker(pnl4, "dtpTradeDate4");
    g4->addWidget(Label1, 0, 0);
    g4->addWidget(edtOldSettleBalance, 0, 1);
    g4->addWidget(StaticText1, 0, 2);
    g4->addWidget(Label2, 1, 0);
    g4->addWidget(edtNewSettleBalance, 1, 1);
    g4->addWidget(StaticText2, 1, 2);
    g4->addWidget(btnTo, 2, 0);
    g4->addWidget(cboPunishFlag, 2, 1);
    g4->addWidget(lbl8, 3, 0);
    g4->addWidget(edtFxBalance, 3, 1);
    g4->addWidget(StaticText3, 3, 2);
    g4->addWidget(lblTradeDate4, 4, 0);
    g4->addWidget(dtpTradeDate4, 4, 1);
    col->addWidget(pnl4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    col->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(cbbBonusType, &QComboBox::currentIndexChanged, this, [this] { cbbBonusTypeChange(); });
    connect(btnTo, &QToolButton::clicked, this, [this] { btnToClick(); });
    // The result is dropped here, as this only warns when the field is left. btnOkClick calls the
    // same check again and stops on false.
    connect(edtFxBalance, &QLineEdit::editingFinished, this, [this] { edtFxBalanceValidate(); });
    // textEdited fires for typing but not for setText, so the values written by ResetPrice and
    // cbbBonusTypeChange do not set off a recalculation. edtTABonus has no such connection: an
    // amount typed there stays until the price, the shares, the date or the dividend type changes.
    connect(edtPrice, &QLineEdit::textEdited, this, [this] { RecomputeConfirmed(); });
    connect(edtNewBonus, &QLineEdit::textEdited, this, [this] { RecomputeConfirmed(); });
    // Another trade date means another price, which replaces a typed one. The shares are kept and
    // the confirmed amount follows from them.
    connect(dtpTradeDate, &QDateTimeEdit::dateChanged, this, [this] {
        if (Reinvesting()) {
            ResetPrice();
            RecomputeConfirmed();
        }
    });
    for (TKwDateTimePicker* p : {dtpTradeDate, dtpTradeDate2, dtpTradeDate4})
        connect(p, &QDateTimeEdit::editingFinished, this, [this, p] { ValidateTradeDate(p); });
}

// The Kind test is needed because the combo is filled for every Kind, and its selection means
// something only for Kind 1.
bool TfmOutInputNewValue::Reinvesting() const
{
    return Kind == 1 && CodeOf(cbbBonusType->currentText()) == QLatin1String("72402");
}

// Starts from everything hidden, then each Kind shows its panel and, for certain business flags,
// the trade date row. btnOkClick later reads visibility as the sign that a date was asked for, so
// hiding a picker also means keeping the old date.
void TfmOutInputNewValue::FormShow()
{
    for (QWidget* p : {pnl1, pnl2, pnl4})
        p->hide();
    for (TKwDateTimePicker* p : {dtpTradeDate, dtpTradeDate2, dtpTradeDate4})
        p->setDate(ToDate(Values.TradeDate));
    for (QWidget* w : std::initializer_list<QWidget*>{dtpTradeDate2, lblTradeDate2, dtpTradeDate4, lblTradeDate4})
        w->hide();
    edtPrice->setText(Values.Price);
    edtTABonus->setText(Values.Amount);
    const QString grouped = FormatThousands(ValueText.toDouble(), false);
    const int flag = BusinFlag.toInt();
    const auto header = [this](const QString& Text) {
        lblDetail->setText(Text);
        SetCaption(Text);
    };
    switch (Kind) {
    case 0:
        pnl2->show();
        SetCaption(lblDetail->text());
        lbl1->setText(QStringLiteral("交收金额:"));
        lbl2->setText(QStringLiteral("交收金额修正:"));
        edtOldNetBalance->setText(grouped);
        edtNewNetBalance->setText(grouped);
        if (flag == 40224 || flag == 40225) {
            dtpTradeDate2->show();
            lblTradeDate2->show();
        }
        break;
    case 1:
        pnl1->show();
        header(QStringLiteral("分红修正"));
        lbl3->setText(QStringLiteral("现金分红:"));
        lbl4->setText(QStringLiteral("现金分红修正:"));
        // Signals are held back so that cbbBonusTypeChange runs exactly once, by the direct call
        // below. Relying on the signal would not do, since selecting the index that is already
        // current emits nothing.
        cbbBonusType->blockSignals(true);
        // Only DividentSet "1" opens the form on reinvestment; any other text opens it on the cash
        // dividend.
        cbbBonusType->setCurrentIndex(DividentSet == QLatin1String("1") && cbbBonusType->count() > 1 ? 1 : 0);
        cbbBonusType->blockSignals(false);
        cbbBonusTypeChange();
        break;
    case 2:
        pnl2->show();
        header(QStringLiteral("拆分份额修正"));
        // The panel is shared with the money Kinds, so the field is switched from currency to
        // plain numeric for a number of shares.
        edtNewNetBalance->SetKind(TKwEditKind::keNumeric);
        edtNewNetBalance->SetCaption(QStringLiteral("拆分份额"));
        edtNewNetBalance->SetNumericPrec(2);
        lbl1->setText(QStringLiteral("拆分份额:"));
        lbl2->setText(QStringLiteral("拆分份额修正:"));
        edtOldNetBalance->setText(grouped);
        edtNewNetBalance->setText(grouped);
        break;
    case 3:
        pnl2->show();
        header(QStringLiteral("通知兑付金额修正"));
        edtNewNetBalance->SetCaption(QStringLiteral("兑付金额"));
        lbl1->setText(QStringLiteral("兑付金额:"));
        lbl2->setText(QStringLiteral("兑付金额修正:"));
        edtOldNetBalance->setText(grouped);
        edtNewNetBalance->setText(grouped);
        if (flag == 40232 || flag == 41707 || flag == 72573 || flag == 41708) {
            dtpTradeDate2->show();
            lblTradeDate2->show();
        }
        // Refines the texts set above for the bond flags. 40232 also shows the date row but keeps
        // the general heading and the default date label.
        if (flag == 41707 || flag == 72573) {
            header(QStringLiteral("债券兑付金额修正"));
            lblTradeDate2->setText(QStringLiteral("债券兑付日:"));
        } else if (flag == 41708) {
            header(QStringLiteral("债券兑息金额修正"));
            lbl1->setText(QStringLiteral("兑息金额:"));
            lbl2->setText(QStringLiteral("兑息金额修正:"));
            lblTradeDate2->setText(QStringLiteral("债券兑息日:"));
        }
        break;
    // Takes every Kind other than 0 to 3, as do the last part of btnOkClick and the default case
    // of ApplyCorrection.
    default:
        pnl4->show();
        SetCaption(lblDetail->text());
        edtOldSettleBalance->setText(grouped);
        edtNewSettleBalance->setText(grouped);
        if (flag == 40222 || flag == 40223) {
            dtpTradeDate4->show();
            lblTradeDate4->show();
        }
        break;
    }
    // Sized to the shown panel with the header and the buttons.
    Client()->layout()->activate();
    const QSize need = Client()->layout()->sizeHint();
    // The width never goes below 360, while the height follows the layout, in which hidden panels
    // take no room.
    SetClientSize(std::max(need.width(), 360), need.height());
}

// Reuses one set of controls for two meanings, so each branch must set back whatever the other
// changed: labels, edit kind, decimals, limit, units and visibility. Each switch starts again from
// ValueText, so figures typed before it are lost.
void TfmOutInputNewValue::cbbBonusTypeChange()
{
    const QString value = ValueText;
    if (!Reinvesting()) {
        lbl3->setText(QStringLiteral("现金分红:"));
        lbl4->setText(QStringLiteral("现金分红修正:"));
        edtNewBonus->SetKind(TKwEditKind::keCurrency);
        edtNewBonus->SetCaption(QStringLiteral("现金分红"));
        edtNewBonus->SetNumericPrec(2);
        edtNewBonus->SetMax(kMaxValue);
        edtOldBonus->setText(FormatThousands(value.toDouble(), false));
        edtNewBonus->setText(FormatThousands(value.toDouble(), false));
        const QString unit = CurrencyName(InterCode);
        txt3->setText(unit);
        txt4->setText(unit);
        for (QWidget* w : std::initializer_list<QWidget*>{edtOldBonus, lbl4, txt4})
            w->show();
        pnlTA->hide();
        return;
    }
    lbl3->setText(QStringLiteral("红利再投资份额:"));
    // lbl4 is hidden in this mode, yet its text still matters: btnOkClick takes the name for its
    // messages from it.
    lbl4->setText(QStringLiteral("红利再投资份额:"));
    edtNewBonus->SetKind(TKwEditKind::keNumeric);
    edtNewBonus->SetCaption(QStringLiteral("红利再投资份额"));
    edtNewBonus->SetNumericPrec(ShareDecimals(QString()));
    edtNewBonus->SetMax(1000000000000.0);
    edtTABonus->setText(value);
    txt3->setText(QStringLiteral("份"));
    txt4->setText(QStringLiteral("份"));
    for (QWidget* w : std::initializer_list<QWidget*>{edtOldBonus, lbl4, txt4})
        w->hide();
    pnlTA->show();
    // The price has to be fetched before the shares are worked out. The recorded amount is divided
    // by it: 1000 at a price of 1.2500 gives 800.00 shares.
    ResetPrice();
    const double price = edtPrice->text().toDouble();
    // Avoids dividing by zero when no price is known. A price below 0.00005 also counts as none,
    // since the field has already rounded it to 0.0000.
    if (std::abs(price) > 1e-9)
        edtNewBonus->setText(
            QString::number(RemoveCommas(edtTABonus->text()).toDouble() / price, 'f', ShareDecimals(QString())));
}

// Looks up the last price of InterCode on the chosen day, in thisstockinfo for days before the
// business date and in tstockinfo from that date on. Only the table name is joined into the text;
// code and day are bound. An empty result becomes a price of 0.
void TfmOutInputNewValue::ResetPrice()
{
    const int date = DatePickerToInteger(dtpTradeDate);
    const QString table = date < GetBusinessDate() ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const QString sql = QStringLiteral("select t.en_last_price from ") + table +
                        QStringLiteral(" t where t.vc_inter_code=:code and t.l_date=:day");
    WriteDebugLog(QStringLiteral("TfmOutInputNewValue.reSetPrice.sSql:") + sql);
    QVariant v;
    SelectSqlValue(sql, 20, v, {{QStringLiteral("code"), InterCode}, {QStringLiteral("day"), date}});
    ReinvestPrice = v.toDouble();
    // ReinvestPrice keeps the full value, but the calculations and btnOkClick read the field, so
    // the price handed back has the four decimals shown or what the operator typed.
    edtPrice->setText(QString::number(ReinvestPrice, 'f', 4));
}

// The reverse of the division in cbbBonusTypeChange: price times shares, so 1.25 by 800 gives
// 1000.00. The visibility test leaves the recorded amount alone until the form is on screen.
void TfmOutInputNewValue::RecomputeConfirmed()
{
    if (!Reinvesting() || !pnlTA->isVisible())
        return;
    const double amount = edtPrice->text().toDouble() * RemoveCommas(edtNewBonus->text()).toDouble();
    edtTABonus->setText(QString::number(amount, 'f', 2));
}

// Switching on preselects the first penalty type, so a checked button goes with a type. Switching
// off clears the type but leaves the typed amount, which btnOkClick ignores while the button is
// unchecked.
void TfmOutInputNewValue::btnToClick()
{
    const bool on = btnTo->isChecked();
    if (on) {
        cboPunishFlag->setEnabled(true);
        edtFxBalance->setEnabled(true);
        edtFxBalance->setFocus();
        if (cboPunishFlag->currentIndex() < 0)
            cboPunishFlag->setCurrentIndex(0);
    } else {
        cboPunishFlag->setCurrentIndex(-1);
        cboPunishFlag->setEnabled(false);
        edtFxBalance->setEnabled(false);
    }
}

// An empty field passes, so that leaving it untouched raises no message; btnOkClick tests for
// empty itself before calling this. Text that is not a number converts to 0 and is refused like a
// zero.
bool TfmOutInputNewValue::edtFxBalanceValidate()
{
    if (!edtFxBalance->isEnabled() || edtFxBalance->text().trimmed().isEmpty())
        return true;
    if (RemoveCommas(edtFxBalance->text()).toDouble() <= 0) {
        ShowMessageBox(QStringLiteral("罚息金额不能小于等于零!"), QStringLiteral("提示"));
        edtFxBalance->setFocus();
        return false;
    }
    return true;
}

bool TfmOutInputNewValue::ValidateTradeDate(TKwDateTimePicker* Picker)
{
    // The system date itself is accepted; only a later one is refused.
    if (DatePickerToInteger(Picker) > GetSystemDate()) {
        ShowMessageBox(QStringLiteral("交易日期不能大于系统日期."), QStringLiteral("提示"));
        Picker->setFocus();
        return false;
    }
    return true;
}

// Each branch checks the input, asks for confirmation, stores the results and only then closes. An
// early return leaves the form open with the focus on the field concerned.
void TfmOutInputNewValue::btnOkClick()
{
    const auto ask = [](const QString& Question) { return ShowYesNoBox(1, Question, QStringLiteral("提示")); };
    if (Kind == 0 || Kind == 2 || Kind == 3) {
        const QString name = NameOf(lbl2);
        // Storing the date before it is checked has no effect outside, since ShowValueCorrection
        // copies Values only after mrOk. With the picker hidden, the record's own trade date is
        // passed on.
        Values.NewTradeDate = dtpTradeDate2->isVisible() ? DatePickerToInteger(dtpTradeDate2) : Values.TradeDate;
        if (dtpTradeDate2->isVisible() && !ValidateTradeDate(dtpTradeDate2))
            return;
        if (edtNewNetBalance->text().trimmed().isEmpty()) {
            ShowMessageBox(name + QStringLiteral("值为空！"), QStringLiteral("提示"));
            edtNewNetBalance->setFocus();
            return;
        }
        if (!ask(name + QStringLiteral("为:") + edtNewNetBalance->text() + txt1->text() + QStringLiteral("，请确认！"))) {
            edtNewNetBalance->setFocus();
            return;
        }
        NewValue = RemoveCommas(edtNewNetBalance->text().trimmed());
        done(mrOk);
        return;
    }
    if (Kind == 1) {
        const QString name = NameOf(lbl4);
        if (!ValidateTradeDate(dtpTradeDate))
            return;
        if (edtNewBonus->text().trimmed().isEmpty()) {
            ShowMessageBox(name + QStringLiteral("值为空！"), QStringLiteral("提示"));
            edtNewBonus->setFocus();
            return;
        }
        if (!ask(name + QStringLiteral("为:") + edtNewBonus->text() + txt3->text() + QStringLiteral("，请确认！"))) {
            edtNewBonus->setFocus();
            return;
        }
        NewValue = RemoveCommas(edtNewBonus->text().trimmed());
        // Hands back the chosen dividend type, 41704 or 72402; ApplyCorrection decides by it how
        // to read NewValue.
        BusinFlag = CodeOf(cbbBonusType->currentText());
        Values.NewTradeDate = DatePickerToInteger(dtpTradeDate);
        Values.NewPrice = RemoveCommas(edtPrice->text().trimmed());
        // For reinvestment NewValue holds shares, so the money comes from edtTABonus. For a cash
        // dividend the amount is the corrected value itself.
        Values.NewAmount = RemoveCommas((pnlTA->isVisible() ? edtTABonus : edtNewBonus)->text().trimmed());
        done(mrOk);
        return;
    }
    if (dtpTradeDate4->isVisible() && !ValidateTradeDate(dtpTradeDate4))
        return;
    if (edtNewSettleBalance->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("交收金额修正") + QStringLiteral("值为空！"), QStringLiteral("提示"));
        edtNewSettleBalance->setFocus();
        return;
    }
    QString penalty;
    // "-1" stands for no penalty, and ApplyCorrection tests for it. The two texts stay local until
    // the operator has confirmed, so a refusal leaves the members unchanged.
    QString flag = QStringLiteral("-1"), amount = QStringLiteral("-1");
    if (btnTo->isChecked()) {
        flag = CodeOf(cboPunishFlag->currentText());
        if (edtFxBalance->text().trimmed().isEmpty()) {
            ShowMessageBox(QStringLiteral("罚息金额") + QStringLiteral("值为空 "), QStringLiteral("提示"));
            edtFxBalance->setFocus();
            return;
        }
        if (!edtFxBalanceValidate())
            return;
        amount = RemoveCommas(edtFxBalance->text().trimmed());
        penalty = QStringLiteral("，罚息金额为") + edtFxBalance->text() + StaticText3->text();
    }
    if (!ask(QStringLiteral("交收金额修正") + QStringLiteral("为") + edtNewSettleBalance->text() + StaticText2->text() +
             penalty + QStringLiteral("，请确认。"))) {
        edtNewSettleBalance->setFocus();
        return;
    }
    PenaltyFlag = flag;
    PenaltyAmount = amount;
    NewValue = RemoveCommas(edtNewSettleBalance->text().trimmed());
    Values.NewTradeDate = dtpTradeDate4->isVisible() ? DatePickerToInteger(dtpTradeDate4) : Values.TradeDate;
    done(mrOk);
}

// PenaltyAmount comes before PenaltyFlag here, while the form's constructor and ApplyCorrection
// take the flag first. All are strings, so a swapped pair would still compile.
bool ShowValueCorrection(const QString& InterCode, int Kind, QString& NewValue, const QString& Header,
                         const QString& Caption, const QString& ValueText, TOutInputNewValue& Values, QString& BusinFlag,
                         QString& PenaltyAmount, QString& PenaltyFlag, const QString& DividentSet)
{
    TfmOutInputNewValue dialog(nullptr, InterCode, Kind, Header, Caption, ValueText, Values, BusinFlag, PenaltyFlag,
                               PenaltyAmount, DividentSet);
    // The constructor has already sized the form through FormShow, so its rectangle can be used
    // for centring before exec.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        dialog.move(s->availableGeometry().center() - dialog.rect().center());
    if (dialog.exec() != mrOk)
        return false;
    NewValue = dialog.NewValue;
    BusinFlag = dialog.BusinFlag;
    PenaltyFlag = dialog.PenaltyFlag;
    PenaltyAmount = dialog.PenaltyAmount;
    Values = dialog.Values;
    return true;
}

// Writes only the fields that the Kind corrects; the others keep what the caller put in Send. Text
// that is not a number becomes 0.
void ApplyCorrection(int Kind, int ListedFlag, const QString& NewValue, const TOutInputNewValue& Values,
                     const QString& BonusFlag, const QString& PenaltyFlag, const QString& PenaltyAmount, TSendValues& Send)
{
    const double value = NewValue.toDouble();
    switch (Kind) {
    case 0:
        Send.Balance = value;
        Send.TradeDate = Values.NewTradeDate;
        break;
    case 1:
        Send.TradeDate = Values.NewTradeDate;
        // A reinvestment sends all three figures, for example Balance 1000, Amount 800 and Price
        // 1.25. A cash dividend sets only the balance and leaves Amount and Price as they were.
        if (BonusFlag == QLatin1String("72402")) {
            Send.BusinFlag = 72402;
            Send.Balance = Values.NewAmount.toDouble();
            Send.Amount = value;
            Send.Price = Values.NewPrice.toDouble();
        } else {
            Send.BusinFlag = 41704;
            Send.Balance = value;
        }
        break;
    // The corrected value is a number of shares, so it goes to Amount; balance and trade date are
    // left alone.
    case 2:
        Send.Amount = value;
        Send.BusinFlag = 41903;
        break;
    case 3:
        Send.Balance = value;
        Send.TradeDate = Values.NewTradeDate;
        // Only a record listed as 40232 changes its flag, to 40233; the other records of this Kind
        // keep the flag already in Send.
        if (ListedFlag == 40232)
            Send.BusinFlag = 40233;
        break;
    default:
        Send.Balance = value;
        Send.TradeDate = Values.NewTradeDate;
        // The penalty travels in its own pair of fields beside the corrected balance, and the pair
        // is left untouched when no penalty was entered.
        if (PenaltyFlag != QLatin1String("-1") && !PenaltyFlag.isEmpty()) {
            Send.OtherFlag = PenaltyFlag.toInt();
            Send.OtherBalance = PenaltyAmount.toDouble();
        }
        break;
    }
}

// Returns false on cancel, with Send and BonusFlag unchanged, so the caller can drop the operation
// without restoring anything.
bool CorrectSettleValues(const TSettleRecord& Row, int Kind, const QString& DividentSet, TSendValues& Send,
                         QString& BonusFlag)
{
    TOutInputNewValue v;
    v.Price = Row.Get("en_price");
    v.TradeDate = Row.Int("l_trade_date");
    v.Amount = Row.Get("en_settle_balance");
    // A split is corrected in shares, so Kind 2 starts from l_settle_amount; the other Kinds start
    // from the settlement balance.
    const QString current = Kind == 2 ? Row.Get("l_settle_amount") : Row.Get("en_settle_balance");
    QString newValue, flag = Row.Get("l_busin_flag").trimmed(), penaltyAmount = QStringLiteral("-1"),
                      penaltyFlag = QStringLiteral("-1");
    if (!ShowValueCorrection(Row.Get("vc_inter_code").trimmed(), Kind, newValue, QStringLiteral("输入最新值"),
                             QStringLiteral("分红拆分修正"), current, v, flag, penaltyAmount, penaltyFlag, DividentSet))
        return false;
    // Only Kind 1 changes the flag in the form; for the others this is the record's own flag,
    // trimmed.
    BonusFlag = flag;
    // The listed flag is read from the row again rather than taken from flag, which the form may
    // have replaced with the chosen dividend type.
    ApplyCorrection(Kind, Row.Int("l_busin_flag"), newValue, v, flag, penaltyFlag, penaltyAmount, Send);
    return true;
}

}  // namespace otc
