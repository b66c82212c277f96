/*
 * Dialog that turns an executed open-fund order into a confirmed deal, either alone or as part of
 * a merged batch. Field validators keep money, shares, price and fee consistent, and the OK
 * handler freezes them into members that the later steps read. In mode "1" the deal is sent at
 * once or stored in tcheckoutconfirm to await review; in mode "2" a stored row is passed or
 * refused. For a batch the entered totals are split over the executions, and a failed member rolls
 * back the deals already booked. The opener's values must be in place before the first show, which
 * loads the batch.
 */
#include "otc/openfund/openfundconfirmdlg.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/fundchecks.h"
#include "instructions/shared/cashlinkage.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundcheck.h"
#include "framework/data/common/refnames.h"
#include "otc/openfund/otccaptions.h"
#include "otc/openfund/outbusiservices.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace otc {

namespace {

// Height of one field row. It is also the amount taken off the dialog's height when the financial
// booking date row is hidden, so the two must stay the same constant.
constexpr int kRowHeight = 32;
const char* const kMergedResult = "开放式基金合笔成交确认结果";
const char* const kMergedCaption = "开放式基金合笔成交确认提示";

// Display text with thousands separators and two decimals, for example 1234.5 as 1,234.50.
// MoneyFromShares puts such text into an edit too, and the figure is later read back through
// GetAsFloat.
QString Grouped2(double Value)
{
    return FormatFloatMask(Value, u"#,##0.00");
}

double Number(const TKwEdit* Edit)
{
    return Edit->GetAsFloat();
}

int DateOf(const TKwDateTimePicker* Picker)
{
    return DatePickerToInteger(Picker);
}

// A number that is no valid yyyyMMdd date, such as 0, leaves the picker at the date it already
// shows.
void SetDate(TKwDateTimePicker* Picker, int Date)
{
    const QDate d = QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd"));
    if (d.isValid())
        Picker->setDate(d);
}

QString CurrentOperator()
{
    QString op;
    GetOperatorNo(op);
    return op;
}

// A statement whose values travel bound, never inside its text.
void ExecBound(const QString& Sql, const QList<std::pair<const char*, QVariant>>& Values)
{
    // Parameters are matched by name, so a name that occurs several times in the statement needs
    // just one entry in the list.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Values)
        q.ParamByName(QLatin1String(name)).Value = value;
    q.ExecSQL();
}

// Execution numbers as the integers they are, for an "in (...)" list.
QString IntegerList(const QStringList& Items)
{
    // The list goes into the SQL text itself, so each item is converted to a number first; an item
    // that is not a number becomes 0.
    QStringList out;
    for (const QString& i : Items)
        out << QString::number(i.trimmed().toLongLong());
    return out.join(QLatin1Char(','));
}

// Builds one line for the result window as "fund|combination|text|instruction"; SubmitDeal and
// RollbackMergedDeal append to the same list of such lines.
QString ResultLine(const QString& Fund, const QString& Combi, const QString& Text, const QString& Instr)
{
    return Fund + QLatin1Char('|') + Combi + QLatin1Char('|') + Text + QLatin1Char('|') + Instr;
}

bool InvestTypesShown()
{
    return GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0");
}

}  // namespace

// Divides money by price and cuts the result to two decimals instead of rounding, so shares are
// never overstated. With 990 and 1.3 the quotient is 761.538..., the scaled value 76153.8... is
// cut to 76153, and the result is 761.53. A price of 1 makes it a plain cut to the cent, which is
// how SplitMergedValues uses it.
double CalcAmount(double Money, double Price, double Default)
{
    // A zero price or a non-finite input gives Default, so callers need no check of their own
    // before dividing.
    if (Price == 0 || !std::isfinite(Money) || !std::isfinite(Price))
        return Default;
    // The division is done in long double and scaled by 100 before the cut. The second finite
    // check catches a quotient that no longer fits a double.
    const long double q = static_cast<long double>(Money) / Price * 100;
    if (!std::isfinite(double(q)))
        return Default;
    // A hair of binary noise must not cost a cent: 0.29 × 100 is 28.999... in doubles.
    return double(std::trunc(q + (q >= 0 ? 1e-7L : -1e-7L)) / 100);
}

// Splits the batch totals by weight, one row per weight in the same order. All rows but the last
// are cut to the cent and the last takes what is left, so the rows add up to the totals. With 100
// and three weights of one third the rows are 33.33, 33.33 and 33.34.
std::vector<TDealFigures> SplitMergedValues(const std::vector<double>& Weights, const TDealFigures& Totals)
{
    // Without weights there is nothing to split by, and the totals come back as a single row.
    if (Weights.empty())
        return {Totals};
    std::vector<TDealFigures> rows(Weights.size());
    TDealFigures given;
    // The bound is written as i + 1 < size because the last row is not computed from its weight.
    // With a single weight the loop does not run and that row receives the full totals.
    for (size_t i = 0; i + 1 < Weights.size(); ++i) {
        const double w = Weights[i];
        TDealFigures& r = rows[i];
        r.Money = CalcAmount(w * Totals.Money, 1, 0);
        r.Interest = CalcAmount(w * Totals.Interest, 1, 0);
        r.Refund = CalcAmount(w * Totals.Refund, 1, 0);
        r.Fee = CalcAmount(w * Totals.Fee, 1, 0);
        r.Shares = CalcAmount(w * Totals.Shares, 1, 0);
        given.Money += r.Money;
        given.Interest += r.Interest;
        given.Refund += r.Refund;
        given.Fee += r.Fee;
        given.Shares += r.Shares;
    }
    // The remainder is rounded, not cut: subtracting sums of doubles leaves tiny noise, and a cut
    // could turn 33.34 into 33.33. The last weight has no influence on this row.
    TDealFigures& last = rows.back();
    last.Money = RoundToDigits(Totals.Money - given.Money, 2);
    last.Interest = RoundToDigits(Totals.Interest - given.Interest, 2);
    last.Refund = RoundToDigits(Totals.Refund - given.Refund, 2);
    last.Fee = RoundToDigits(Totals.Fee - given.Fee, 2);
    last.Shares = RoundToDigits(Totals.Shares - given.Shares, 2);
    return rows;
}

// Rows are joined by commas and figures by "|", in the order money, interest, refund, fee, shares.
// ParseAllocationText reads by position, so both must change together. The fixed two decimals mean
// that anything finer than a cent is lost on the way through the text.
QString AllocationText(const std::vector<TDealFigures>& Rows)
{
    QStringList rows;
    for (const TDealFigures& r : Rows)
        rows << QStringList{QString::number(r.Money, 'f', 2), QString::number(r.Interest, 'f', 2),
                            QString::number(r.Refund, 'f', 2), QString::number(r.Fee, 'f', 2),
                            QString::number(r.Shares, 'f', 2)}
                    .join(QLatin1Char('|'));
    return rows.join(QLatin1Char(','));
}

// The inverse of AllocationText. Empty rows are skipped, and a missing or unreadable figure
// becomes 0 because value() yields an empty string past the end.
std::vector<TDealFigures> ParseAllocationText(const QString& Text)
{
    std::vector<TDealFigures> rows;
    for (const QString& row : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList v = row.split(QLatin1Char('|'));
        TDealFigures f;
        f.Money = v.value(0).toDouble();
        f.Interest = v.value(1).toDouble();
        f.Refund = v.value(2).toDouble();
        f.Fee = v.value(3).toDouble();
        f.Shares = v.value(4).toDouble();
        rows.push_back(f);
    }
    return rows;
}

// The execution's data is not needed here: the constructor builds the controls, and what depends
// on the security, market or batch waits for FormShow.
TfrmOpenFundConfirmDlgFrom::TfrmOpenFundConfirmDlgFrom(QWidget* Owner, const QString& Mode)
    : TfrmBaseMgntOptTemplate(Owner), FMode(Mode)
{
    setupUi();
}

// Creates the rows for all directions at once, whichever are needed later. LayoutForDirection then
// hides, reorders and resizes them, so a new row has to be added to order_ here and to the lists
// there.
void TfrmOpenFundConfirmDlgFrom::setupUi()
{
    setObjectName(QStringLiteral("frmOpenFundConfirmDlgFrom"));
    SetCaption(QStringLiteral("成交确认"));
    lblTitle->setText(QStringLiteral("成交确认"));
    lblTitleDetail->setText(QStringLiteral("场外开基成交确认详细信息"));
    auto* col = new QVBoxLayout(pnlCtl);
    col->setContentsMargins(12, 4, 12, 4);
    col->setSpacing(0);
    // Builds one labelled row. Field may be null for a row that is a mere separator, and Currency
    // may be null for a row without a unit; otherwise the created label is handed back through the
    // pointer so that its text can follow the security's currency.
    const auto panel = [this](const char* Name, const char* Caption, QWidget* Field, QLabel** Currency,
                              const char* CurrencyName) {
        auto* p = new TPanel(pnlCtl);
        p->setObjectName(QLatin1String(Name));
        p->setFixedHeight(kRowHeight);
        auto* row = new QHBoxLayout(p);
        row->setContentsMargins(0, 2, 0, 2);
        auto* label = new QLabel(QString::fromUtf8(Caption), p);
        label->setFixedWidth(96);
        row->addWidget(label);
        if (Field) {
            Field->setParent(p);
            row->addWidget(Field, 1);
        }
        if (Currency) {
            *Currency = new QLabel(QStringLiteral("CNY"), p);
            (*Currency)->setObjectName(QLatin1String(CurrencyName));
            (*Currency)->setFixedWidth(48);
            row->addWidget(*Currency);
        } else {
            // Takes the place of the 48 wide currency label and its gap, so that fields with and
            // without a unit end at about the same right edge.
            row->addSpacing(54);
        }
        return p;
    };
    // The edit is created without a parent; the panel lambda adopts it, so each edit made here
    // must be passed to a panel. Decimals takes effect for the numeric kind alone.
    const auto edit = [](const char* Name, TKwEditKind Kind, int Decimals, double Max) {
        auto* e = new TKwEdit;
        e->setObjectName(QLatin1String(Name));
        e->SetKind(Kind);
        if (Kind == TKwEditKind::keNumeric)
            e->SetNumericPrec(Decimals);
        e->SetMax(Max);
        e->CommaUsed = true;
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    const auto picker = [](const char* Name) {
        auto* d = new TKwDateTimePicker;
        d->setObjectName(QLatin1String(Name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    constexpr double kShareMax = 999999999999.999, kMoneyMax = 99999999999999.99, kFeeMax = 9999999999.99;
    // The security is the execution's: shown, never chosen here.
    auto* stockRow = new QWidget;
    auto* stockLine = new QHBoxLayout(stockRow);
    stockLine->setContentsMargins(0, 0, 0, 0);
    fmStockCode1 = new QLabel(stockRow);
    fmStockCode1->setObjectName(QStringLiteral("fmStockCode1"));
    fmStockCode1->setFixedWidth(90);
    lblStockName = new QLabel(stockRow);
    lblStockName->setObjectName(QStringLiteral("lblStockName"));
    stockLine->addWidget(fmStockCode1);
    stockLine->addWidget(new QLabel(QStringLiteral("证券名称"), stockRow));
    stockLine->addWidget(lblStockName, 1);
    pnlStock = panel("pnlStock", "证券代码", stockRow, nullptr, nullptr);
    edtamount = edit("edtamount", TKwEditKind::keNumeric, 2, kShareMax);
    pnlamount = panel("pnlamount", "确认份额:", edtamount, nullptr, nullptr);
    edtcash = edit("edtcash", TKwEditKind::keCurrency, 2, kMoneyMax);
    pnlcash = panel("pnlcash", "确认金额:", edtcash, &txtCash, "txtCash");
    edtprice = edit("edtprice", TKwEditKind::keNumeric, 4, kMoneyMax);
    pnlprice = panel("pnlprice", "确认净值:", edtprice, &txtPrice, "txtPrice");
    edtfee = edit("edtfee", TKwEditKind::keCurrency, 2, kFeeMax);
    pnlFee = panel("pnlFee", "确认费用:", edtfee, &txtFee, "txtFee");
    edtBackBalance = edit("edtBackBalance", TKwEditKind::keCurrency, 2, kMoneyMax);
    pnlBackBalance = panel("pnlBackBalance", "退款金额:", edtBackBalance, &txtBackBalance, "txtBackBalance");
    // A row without a field that separates the outgoing from the incoming side of a conversion.
    // Its hidden state also tells SavePendingReview that the direction has no incoming side.
    pnlStockOther = panel("pnlStockOther", "", nullptr, nullptr, nullptr);
    edtamountother = edit("edtamountother", TKwEditKind::keNumeric, 2, kShareMax);
    pnlAmountOther = panel("pnlAmountOther", "转入份额:", edtamountother, nullptr, nullptr);
    edtBalanceOther = edit("edtBalanceOther", TKwEditKind::keCurrency, 2, kMoneyMax);
    pnlBalanceOther = panel("pnlBalanceOther", "转入金额:", edtBalanceOther, &txtInBalance, "txtInBalance");
    edtPriceOther = edit("edtPriceOther", TKwEditKind::keNumeric, 4, kMoneyMax);
    pnlPriceOther = panel("pnlPriceOther", "转入净值:", edtPriceOther, &txtInPrice, "txtInPrice");
    edtFeeOther = edit("edtFeeOther", TKwEditKind::keCurrency, 2, kFeeMax);
    pnlFeeOther = panel("pnlFeeOther", "转入费用:", edtFeeOther, &txtInFee, "txtInFee");
    kwdtmpckdate = picker("kwdtmpckdate");
    pnlDate = panel("pnlDate", "到账日期:", kwdtmpckdate, nullptr, nullptr);
    edtinterest = edit("edtinterest", TKwEditKind::keCurrency, 2, kFeeMax);
    pnlinterest = panel("pnlinterest", "返还利息:", edtinterest, &txtInterest, "txtInterest");
    kwdtmpckrTA = picker("kwdtmpckrTA");
    pnlTADate = panel("pnlTADate", "TA确认日期:", kwdtmpckrTA, nullptr, nullptr);
    kwdtmpckrFaConfirmDate = picker("kwdtmpckrFaConfirmDate");
    pnlFaConfirmDate = panel("pnlFaConfirmDate", "财务入账日期:", kwdtmpckrFaConfirmDate, nullptr, nullptr);
    // The initial sequence, used until LayoutForDirection replaces it. PanelOrder reports from
    // this list, not from the layout.
    order_ = {pnlStock,       pnlamount,     pnlcash,        pnlprice,        pnlFee,
              pnlBackBalance, pnlStockOther, pnlAmountOther, pnlBalanceOther, pnlPriceOther,
              pnlFeeOther,    pnlDate,       pnlinterest,    pnlTADate,       pnlFaConfirmDate};
    for (QWidget* p : order_)
        col->addWidget(p);
    col->addStretch(1);

    btnRefuse = new TKwButton(QStringLiteral("复核拒绝(&N)"), pnlBottom);
    btnRefuse->setObjectName(QStringLiteral("btnRefuse"));
    btnRefuse->setAutoDefault(false);
    btnRefuse->hide();
    if (auto* bottom = qobject_cast<QHBoxLayout*>(pnlBottom->layout()))
        bottom->insertWidget(1, btnRefuse);
    // The template's own reject button stays hidden; a refusal goes through btnRefuse, which
    // writes the status of the waiting review rows.
    btnCheckReject->hide();
    // The review pass is this dialog's own OK, not the base-data decision of the template.
    disconnect(btnCheckOk, &QPushButton::clicked, this, nullptr);
    connect(btnCheckOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    btnCheckOk->hide();
    connect(btnRefuse, &QPushButton::clicked, this, [this] { btnRefuseClick(); });

    // Ties a member handler to an edit: the handler's bool becomes the edit's validity. Self is
    // captured as a raw pointer, which holds because the edits are children of the dialog.
    const auto validator = [](TKwEdit* Edit, bool (TfrmOpenFundConfirmDlgFrom::*Handler)(),
                              TfrmOpenFundConfirmDlgFrom* Self) {
        Edit->OnValidate = [Self, Handler](QWidget*, bool& Valid) { Valid = (Self->*Handler)(); };
    };
    // edtinterest and edtamountother get no handler, since no other figure is derived from them.
    validator(edtcash, &TfrmOpenFundConfirmDlgFrom::edtcashValidate, this);
    validator(edtamount, &TfrmOpenFundConfirmDlgFrom::edtamountValidate, this);
    validator(edtprice, &TfrmOpenFundConfirmDlgFrom::edtpriceValidate, this);
    validator(edtfee, &TfrmOpenFundConfirmDlgFrom::edtfeeValidate, this);
    validator(edtBackBalance, &TfrmOpenFundConfirmDlgFrom::edtBackBalanceValidate, this);
    validator(edtBalanceOther, &TfrmOpenFundConfirmDlgFrom::edtBalanceOtherValidate, this);
    validator(edtPriceOther, &TfrmOpenFundConfirmDlgFrom::edtPriceOtherValidate, this);
    validator(edtFeeOther, &TfrmOpenFundConfirmDlgFrom::edtFeeOtherValidate, this);
    // dateChanged also fires when code sets the date, so the handler itself ignores changes made
    // before the first show.
    connect(kwdtmpckrTA, &QDateTimeEdit::dateChanged, this, [this] { kwdtmpckrTAChange(); });
    kwdtmpckdate->OnValidate = [this](QWidget*, bool&) { btnOk->setFocus(Qt::OtherFocusReason); };
    resize(420, 500);
}

// Runs FormShow once, at the first show. Spontaneous events come from the window system, for
// example after restoring a minimised window, and must not reload the form over what the operator
// typed.
void TfrmOpenFundConfirmDlgFrom::showEvent(QShowEvent* e)
{
    TfrmBaseMgntOptTemplate::showEvent(e);
    if (!shown_ && !e->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

// Prepares the controls, then finds out whether the execution belongs to a merged batch. ExecNos,
// InstrNos, ModifyIndexes, FundIds, CombiIds and InvestTypes are parallel lists: index i is the
// same member in all of them, so they must be cleared and filled together.
void TfrmOpenFundConfirmDlgFrom::FormShow()
{
    InitControls();
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select nvl(l_batch_serial_no, 0) from toutconfirm where l_confirm_no = :no"));
    q.ParamByName(QStringLiteral("no")).Value = ExecNo;
    q.Open();
    // No row and a null batch number both end as 0, which the other methods take as "not merged".
    BatchNo = q.IsEmpty() ? 0 : int(q.Fields(0).AsInteger());
    ExecNos.clear();
    InstrNos.clear();
    ModifyIndexes.clear();
    FundIds.clear();
    CombiIds.clear();
    InvestTypes.clear();
    if (BatchNo == 0) {
        // The single execution is still listed in ExecNos, because SetReviewStatus builds its "in
        // (...)" list from it. The other lists stay empty and SubmitDeal uses the dialog's own
        // members instead.
        ExecNos << QString::number(ExecNo);
        return;
    }
    q.Close();
    // Loads the batch's execution rows that are still in status '1'. The descending order fixes
    // which member comes last, and the last one absorbs the rounding remainder in
    // SplitMergedValues.
    q.SetSQLText(QStringLiteral("select l_confirm_no, l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                "l_basecombi_id, c_invest_type from toutconfirm where l_batch_serial_no = :batch and "
                                "c_busin_pro_type = '1' and c_status = '1' order by l_confirm_no desc"));
    q.ParamByName(QStringLiteral("batch")).Value = BatchNo;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        ExecNos << q.Fields(0).AsString().trimmed();
        InstrNos << q.Fields(1).AsString().trimmed();
        ModifyIndexes << q.Fields(2).AsString().trimmed();
        FundIds << q.Fields(3).AsString().trimmed();
        CombiIds << q.Fields(4).AsString().trimmed();
        InvestTypes << q.Fields(5).AsString().trimmed();
    }
}

// Setup that needs the opener's values: decimals by security, the booking date row by market, and
// the buttons by mode.
void TfrmOpenFundConfirmDlgFrom::InitControls()
{
    // Share decimals depend on the security and replace the two decimals given in setupUi; the
    // incoming fund has its own, asked for when one is set.
    edtamount->SetNumericPrec(instructions::GetAmountDecimals(InterCode));
    if (!InInterCode.isEmpty())
        edtamountother->SetNumericPrec(instructions::GetAmountDecimals(InInterCode));
    FReady = true;
    QVariant region;
    // The market's country decides on the financial booking date row. Anything other than CN,
    // including an empty country, counts as foreign and shows the row.
    SelectSqlValue(QStringLiteral("select nvl(vc_country_no, '') from tmarketinfo where c_market_no = :market"), 0, region,
                   {{QStringLiteral("market"), Market}});
    const bool domestic = region.toString().trimmed().toUpper() == QLatin1String("CN");
    // The isHidden check keeps the dialog from shrinking a second time when the row was already
    // hidden before and its height already taken off.
    if (domestic && !pnlFaConfirmDate->isHidden()) {
        pnlFaConfirmDate->hide();
        resize(width(), height() - kRowHeight);
    } else if (!domestic) {
        pnlFaConfirmDate->show();
    }
    // In review mode the figures are shown but locked, and OK gives way to the pass and refuse
    // buttons. Disabled edits are skipped by the validation in btnOkClick, so reviewing does not
    // recompute what was entered.
    if (FMode == QLatin1String("2")) {
        btnOk->hide();
        btnRefuse->show();
        btnCheckOk->show();
        for (QWidget* w : std::initializer_list<QWidget*>{edtcash, edtprice, edtfee, edtBackBalance, edtinterest, edtamount,
                                                          edtamountother, edtBalanceOther, edtPriceOther, edtFeeOther,
                                                          kwdtmpckdate, kwdtmpckrTA, kwdtmpckrFaConfirmDate})
            w->setEnabled(false);
    }
    fmStockCode1->setEnabled(false);
    // The dialog's own security: the factor its opener set (a review row's currency) stays, or
    // the review would book the shown net value in the trading currency.
    const double factor = OutFactor;
    // Comparing the security with itself always passes the link check, so this call serves to fill
    // the code, the name and the currency labels.
    fmStockCode1Validate(InterCode);
    OutFactor = factor;
}

// Accepts a security if its AssetRelativeCode equals that of the dialog's security, then shows its
// code, name and currency. A security missing from tstockinfo is refused before any label changes.
// InterCode itself is not altered here.
bool TfrmOpenFundConfirmDlgFrom::fmStockCode1Validate(const QString& Chosen)
{
    // The confirmation stays with securities of the dialog's risk-control link.
    {
        // An unknown security or an unavailable store gives an empty link, and two empty links
        // count as equal. The enclosing block ends the use of the store before the database is
        // queried.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const auto link = [&stocks](const QString& Code) {
            const RStockinfo* s = stocks.get() ? stocks->GetStock(Code.trimmed()) : nullptr;
            return s && s->AssetRelativeCode ? QString::fromLatin1(s->AssetRelativeCode).trimmed() : QString();
        };
        if (link(Chosen) != link(InterCode)) {
            ShowMessageBox(QStringLiteral("修改后账户的风控关联代码必须与原账户的风控关联代码一致，请确认！"),
                           QStringLiteral("提示"));
            return false;
        }
    }
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_report_code, vc_stock_name, nvl(vc_currency_no, 'CNY') from tstockinfo "
                                "where vc_inter_code = :code"));
    q.ParamByName(QStringLiteral("code")).Value = Chosen.trimmed();
    q.Open();
    if (q.IsEmpty())
        return false;
    fmStockCode1->setText(q.Fields(0).AsString().trimmed());
    lblStockName->setText(q.Fields(1).AsString().trimmed());
    const QString currency = q.Fields(2).AsString().trimmed();
    const QString name = DictionaryName(10011, currency, TNameFallback::Empty);
    // The currency code stands in when the dictionary has no name. The labels of the incoming side
    // are left alone, as this is the outgoing security's currency.
    for (QLabel* l : {txtCash, txtPrice, txtBackBalance, txtInterest, txtFee})
        l->setText(name.isEmpty() ? currency : name);
    // A newly shown security starts with its net value taken as it is; InitControls puts the
    // opener's factor back after its own call.
    OutFactor = 1.0;
    edtprice->ResetValidation();
    return true;
}

// Tests isHidden instead of isVisible, so the answer is right even before the dialog itself is on
// screen, when no child is visible yet.
QList<QWidget*> TfrmOpenFundConfirmDlgFrom::PanelOrder() const
{
    QList<QWidget*> out;
    for (QWidget* p : order_)
        if (!p->isHidden())
            out << p;
    return out;
}

// Arranges the rows for the direction so that they follow the calculation: subscriptions start
// from money and end in shares, redemptions start from shares and end in money, and a conversion
// goes from outgoing shares through money to incoming shares. An unknown direction leaves
// everything as it was.
void TfrmOpenFundConfirmDlgFrom::LayoutForDirection(bool InvestTypesOn)
{
    auto* col = qobject_cast<QVBoxLayout*>(pnlCtl->layout());
    const QList<QWidget*> inPanels{pnlStockOther, pnlAmountOther, pnlBalanceOther, pnlPriceOther, pnlFeeOther};
    int height = 0;
    QList<QWidget*> hidden;
    if (Direction == QLatin1String("p") || Direction == QLatin1String("D")) {
        hidden = inPanels;
        order_ = {pnlStock,  pnlcash,     pnlprice,  pnlFee,  pnlBackBalance,
                  pnlamount, pnlinterest, pnlTADate, pnlDate, pnlFaConfirmDate};
        height = 500;
    } else if (Direction == QLatin1String("q")) {
        hidden = inPanels;
        hidden << pnlBackBalance << pnlinterest;
        order_ = {pnlStock, pnlamount, pnlprice, pnlFee, pnlcash, pnlTADate, pnlDate, pnlFaConfirmDate};
        height = 440;
    } else if (Direction == QLatin1String("E")) {
        hidden = {pnlinterest, pnlBackBalance};
        order_ = {pnlStock,        pnlTADate,     pnlamount,   pnlprice,       pnlFee,  pnlcash,         pnlStockOther,
                  pnlBalanceOther, pnlPriceOther, pnlFeeOther, pnlAmountOther, pnlDate, pnlFaConfirmDate};
        pnlStockOther->setFixedHeight(InvestTypesOn ? 110 : 85);
        height = InvestTypesOn ? 665 : 630;
    } else {
        return;
    }
    // An earlier decision to hide the booking date row is kept through the rearrangement and also
    // lowers the final height.
    const bool faHidden = pnlFaConfirmDate->isHidden();
    for (QWidget* p : hidden)
        p->hide();
    // All rows are taken out before any goes back in, so index i in the next loop is the true
    // place; rows not listed end up behind the listed ones.
    for (QWidget* p : order_)
        col->removeWidget(p);
    for (int i = 0; i < order_.size(); ++i)
        col->insertWidget(i, order_[i]);
    for (QWidget* p : hidden)
        order_.removeAll(p);
    if (faHidden)
        pnlFaConfirmDate->hide();
    // The tab order follows the places.
    QWidget* previous = nullptr;
    for (QWidget* p : order_)
        for (QWidget* f : p->findChildren<QWidget*>())
            if (f->focusPolicy() & Qt::TabFocus) {
                if (previous)
                    setTabOrder(previous, f);
                previous = f;
            }
    if (previous)
        setTabOrder(previous, btnOk);
    // For a subscription the height is 500, or 468 when the booking date row is hidden.
    resize(width(), height - (faHidden ? kRowHeight : 0));
}

// The edit shows the net value multiplied by OutFactor, so it is divided out before calculating or
// booking: with a factor of 7, a shown 14 is a price of 2. The last argument makes a zero factor
// yield 0, which CalcAmount in turn answers with its default.
double TfrmOpenFundConfirmDlgFrom::NetPrice() const
{
    return SafeDivide(Number(edtprice), OutFactor, 0);
}

// The same conversion for the incoming fund, with its own factor InFactor.
double TfrmOpenFundConfirmDlgFrom::InNetPrice() const
{
    return SafeDivide(Number(edtPriceOther), InFactor, 0);
}

// Shares are what is left of the money after fee and refund, divided by the price and cut to two
// decimals. Money 1000, fee 10, no refund and price 1.3 give 761.53. Writing the field by code is
// followed by ResetValidation, as in the two methods below.
void TfrmOpenFundConfirmDlgFrom::SharesFromMoney()
{
    edtamount->SetAsFloat(CalcAmount(Number(edtcash) - Number(edtfee) - Number(edtBackBalance), NetPrice(), 0));
    edtamount->ResetValidation();
}

// The opposite way for redemptions and conversions: shares times price less the fee, rounded to
// the cent instead of cut. 761.53 at 1.3 with a fee of 10 is 979.989, shown as 979.99.
void TfrmOpenFundConfirmDlgFrom::MoneyFromShares()
{
    edtcash->setText(Grouped2(RoundToDigits(Number(edtamount) * NetPrice() - Number(edtfee), 2)));
    edtcash->ResetValidation();
}

// Incoming shares come from the incoming money less the incoming fee. No refund is involved, as a
// conversion has none.
void TfrmOpenFundConfirmDlgFrom::InSharesFromMoney()
{
    edtamountother->SetAsFloat(CalcAmount(Number(edtBalanceOther) - Number(edtFeeOther), InNetPrice(), 0));
    edtamountother->ResetValidation();
}

// Money drives the shares of a subscription and the incoming money of a conversion. For a
// redemption nothing follows from it.
bool TfrmOpenFundConfirmDlgFrom::edtcashValidate()
{
    const bool sub = Direction == QLatin1String("p") || Direction == QLatin1String("D");
    // Direction "p" is refused outright above the whole instruction amount. What was confirmed
    // earlier is not deducted here; that comparison is a question the operator can accept in
    // btnOkClick, and it covers "D" as well.
    if (Direction == QLatin1String("p") && FloatGreater(Number(edtcash), InstrBalance)) {
        ShowMessageBox(QStringLiteral("开放式基金确认金额大于指令金额！\r\n\r\n确认金额：") + Grouped2(Number(edtcash)) +
                           QStringLiteral("元  指令金额：") + Grouped2(InstrBalance) + QStringLiteral("元"),
                       QStringLiteral("提示"));
        return false;
    }
    // Without a price CalcAmount would return 0 and overwrite the share count already in the
    // field.
    if (sub && !FloatEqual(Number(edtprice), 0))
        SharesFromMoney();
    // The whole outgoing money of a conversion becomes the incoming money, from which the incoming
    // shares are then worked out.
    if (Direction == QLatin1String("E")) {
        edtBalanceOther->setText(edtcash->text());
        edtBalanceOther->ResetValidation();
    }
    return true;
}

// For "q" and "E" the shares determine the money, with FReady off while the money is rewritten.
// For subscriptions a typed share count is accepted here without touching the money.
bool TfrmOpenFundConfirmDlgFrom::edtamountValidate()
{
    if (Direction == QLatin1String("q") || Direction == QLatin1String("E")) {
        FReady = false;
        MoneyFromShares();
        FReady = true;
    }
    return true;
}

// The price is a divisor for subscriptions, so zero is refused. Any other value leads to the same
// recalculation as a changed fee, which is why edtfeeValidate is called instead of repeating it.
bool TfrmOpenFundConfirmDlgFrom::edtpriceValidate()
{
    if (FloatEqual(Number(edtprice), 0)) {
        ShowMessageBox(QStringLiteral("确认净值不能为0！"), QStringLiteral("提示"));
        return false;
    }
    return edtfeeValidate();
}

// Recomputes the dependent side: shares for subscriptions, money for redemptions and conversions.
// It never refuses.
bool TfrmOpenFundConfirmDlgFrom::edtfeeValidate()
{
    if (Direction == QLatin1String("p") || Direction == QLatin1String("D"))
        SharesFromMoney();
    else if (Direction == QLatin1String("q") || Direction == QLatin1String("E"))
        MoneyFromShares();
    return true;
}

// The refund lowers the invested money, so the shares are recomputed. For "p" this waits until
// InitControls has set FReady; "D" does not look at it.
bool TfrmOpenFundConfirmDlgFrom::edtBackBalanceValidate()
{
    if ((Direction == QLatin1String("p") && FReady) || Direction == QLatin1String("D"))
        SharesFromMoney();
    return true;
}

// Incoming shares are left alone until there is an incoming price, for the same reason as in
// edtcashValidate.
bool TfrmOpenFundConfirmDlgFrom::edtBalanceOtherValidate()
{
    if (Direction == QLatin1String("E") && !FloatEqual(Number(edtPriceOther), 0))
        InSharesFromMoney();
    return true;
}

bool TfrmOpenFundConfirmDlgFrom::edtPriceOtherValidate()
{
    if (FloatEqual(Number(edtPriceOther), 0)) {
        ShowMessageBox(QStringLiteral("转入净值不能为0！"), QStringLiteral("提示"));
        return false;
    }
    if (Direction == QLatin1String("E"))
        InSharesFromMoney();
    return true;
}

bool TfrmOpenFundConfirmDlgFrom::edtFeeOtherValidate()
{
    if (Direction == QLatin1String("E"))
        InSharesFromMoney();
    return true;
}

// For a redemption the arrival date follows the TA date by RedeemDays trade days. Changes before
// the first show are ignored, so dates set by the opener are not overwritten.
void TfrmOpenFundConfirmDlgFrom::kwdtmpckrTAChange()
{
    if (Direction != QLatin1String("q") || !shown_)
        return;
    const int business = GetFundBusinessDate(FundId);
    const int arrival = AddTradeDays(DateOf(kwdtmpckrTA), RedeemDays, Market, 2);
    // Dates are yyyymmdd integers, so the larger is the later one: money never arrives before the
    // fund's business date.
    SetDate(kwdtmpckdate, std::max(business, arrival));
}

// Validates, takes over the figures, asks about excesses, then either records the entry (mode "1")
// or carries out the review (mode "2"). The shares are validated before the money because for "q"
// and "E" they rewrite it. A return without accept() keeps the dialog open with the entries
// intact.
void TfrmOpenFundConfirmDlgFrom::btnOkClick()
{
    try {
        // Every field is checked as leaving it would, before its figure is taken.
        for (TKwEdit* e : {edtamount, edtcash, edtprice, edtfee, edtBackBalance, edtinterest, edtamountother,
                           edtBalanceOther, edtPriceOther, edtFeeOther})
            if (e->isEnabled() && e->isVisibleTo(this) && !e->Validate()) {
                e->setFocus(Qt::OtherFocusReason);
                return;
            }
        // From here on the members hold the entry; SubmitDeal, SendDeal and SavePendingReview read
        // them and not the edits. Both prices are stored with the factor divided out.
        Money = Number(edtcash);
        Shares = Number(edtamount);
        Price = NetPrice();
        Fee = Number(edtfee);
        Refund = Number(edtBackBalance);
        Interest = Number(edtinterest);
        InMoney = Number(edtBalanceOther);
        InShares = Number(edtamountother);
        InPrice = InNetPrice();
        InFee = Number(edtFeeOther);
        ArrivalDate = DateOf(kwdtmpckdate);
        TaDate = DateOf(kwdtmpckrTA);
        FaDate = DateOf(kwdtmpckrFaConfirmDate);

        QString warning;
        // What the instruction still allows. With 1000 instructed and 400 confirmed, 600 remain,
        // and an entry of 700 brings up the question.
        const double restShares = InstrAmount - ConfirmedAmount;
        const bool out = Direction == QLatin1String("q") || Direction == QLatin1String("E");
        if (out && FloatLess(restShares, Shares))
            warning += QStringLiteral("确认份额大于指令份额,");
        // A redemption beyond the remainder also needs units that are still available. The excess
        // alone is checked, 100 in the example of 700 against 600.
        if (Direction == QLatin1String("q") && Shares - restShares > 0) {
            RCheckValidData data;
            data.Direction = Direction;
            data.InterCode = InterCode;
            data.Balance = Money;
            data.Amount = Shares - restShares;
            data.InvestType = InvestType;
            data.InstrNo = InstrNo;
            data.ModifyIndex = ModifyIndex;
            data.FundId = FundId;
            data.CombiId = CombiId;
            data.MarketNo = Market;
            QStringList lines;
            // Verdict 2, the refusing one, merely lengthens the warning here; the operator can
            // still go on. A verdict of 1 adds nothing, and the check's lines are not shown.
            if (CheckValidData(data, lines) == 2)
                warning += QStringLiteral("且超出系统可用,");
        }
        // Subscriptions are measured by money against the part of the instruction not yet
        // confirmed.
        if ((Direction == QLatin1String("p") || Direction == QLatin1String("D")) &&
            FloatGreater(Money, InstrBalance - ConfirmedBalance))
            warning += QStringLiteral("确认金额大于指令金额,");
        // The warnings collected above are put in a single question, and declining it stops before
        // anything is sent or stored.
        if (!warning.isEmpty() && !ShowYesNoBox(1, warning + QStringLiteral("是否继续？"), QStringLiteral("提示")))
            return;

        const int business = GetFundBusinessDate(FundId);
        // The dates are checked at entry. Each refusal moves the focus to its picker, and the
        // first one that fails ends the attempt.
        if (FMode == QLatin1String("1")) {
            const auto refuse = [](const char* Text, QWidget* Picker) {
                ShowMessageBox(QString::fromUtf8(Text), QStringLiteral("提示"));
                Picker->setFocus(Qt::OtherFocusReason);
            };
            // A conversion is exempt from the trade-day rule for the arrival date, but not from
            // the business date check that follows.
            if (Direction != QLatin1String("E") && !IsTradeDay(ArrivalDate, Market))
                return refuse("到账日期必须为交易日！", kwdtmpckdate);
            if (ArrivalDate < business)
                return refuse("到账日期不能小于账户业务日期！", kwdtmpckdate);
            if (!IsTradeDay(TaDate, Market))
                return refuse("TA确认日期必须为交易日！", kwdtmpckrTA);
            if (TaDate > business)
                return refuse("TA确认日期不能大于账户业务日期！", kwdtmpckrTA);
            // The booking date is checked where its row is shown; otherwise the operator could not
            // correct it.
            if (!pnlFaConfirmDate->isHidden()) {
                if (!IsTradeDay(FaDate, Market))
                    return refuse("财务入账日期必须为交易日！", kwdtmpckrFaConfirmDate);
                if (FaDate > business)
                    return refuse("财务入账日期不能大于账户业务日期！", kwdtmpckrFaConfirmDate);
            }
            // A TA date before the execution's date is unusual but allowed, so this is a question
            // and not a refusal.
            if (TaDate < ExecDate &&
                !ShowYesNoBox(1, QStringLiteral("TA确认日期小于执行确认日期，是否继续？"), QStringLiteral("提示"))) {
                kwdtmpckrTA->setFocus(Qt::OtherFocusReason);
                return;
            }
            // Parameter 60037 lists letters, and an "A" in it turns on the review step for these
            // deals. Without it the deal is submitted right away and no review row is written.
            if (!GetSysParameterText(60037, QString()).contains(QLatin1Char('A'))) {
                QString error;
                SubmitDeal(error);
                accept();
                return;
            }
            // SavePendingReview has already shown its error when it returns false, so the dialog
            // just stays open.
            if (!SavePendingReview())
                return;
            ShowMessageBox(QStringLiteral("确认成功（待复核）！"), QStringLiteral("提示"));
            accept();
            return;
        }
        // The review starts by asking whether the execution still has a row in status '1'. Someone
        // else may have decided it since this dialog was opened, and sending the deal then would
        // book it twice.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select count(*) from tcheckoutconfirm where l_date = :d and l_execconfirm_no = :no and "
                                    "c_check_status = '1'"));
        q.ParamByName(QStringLiteral("d")).Value = ExecDate;
        q.ParamByName(QStringLiteral("no")).Value = ExecNo;
        q.Open();
        if (q.IsEmpty() || q.Fields(0).AsInteger() == 0) {
            ShowMessageBox(QStringLiteral("复核状态不正确，请确认！"), QStringLiteral("提示"));
            return;
        }
        QString error;
        // The deal is sent before the status is written, since the outcome decides between '2' for
        // passed and '5' for failed with the error as remark.
        if (SubmitDeal(error))
            SetReviewStatus(QStringLiteral("2"), QString());
        else
            SetReviewStatus(QStringLiteral("5"), error);
        accept();
    } catch (const std::exception& e) {
        // Failures raised by a query or service end here as a message, and the dialog stays open.
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

void TfrmOpenFundConfirmDlgFrom::btnRefuseClick()
{
    try {
        // A refusal sends no deal and records no remark; it marks the waiting rows as '3'.
        SetReviewStatus(QStringLiteral("3"), QString());
        accept();
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

// Writes the decision for all of ExecNos, so a merged batch is decided as a whole. The statuses
// used in this dialog are '1' waiting, '2' passed, '3' refused, '4' replaced or rolled back and
// '5' failed.
void TfrmOpenFundConfirmDlgFrom::SetReviewStatus(const QString& Status, const QString& Error)
{
    const bool failed = Status == QLatin1String("5");
    QList<std::pair<const char*, QVariant>> values{
        {"st", Status}, {"cdate", GetFundBusinessDate(FundId)}, {"op", CurrentOperator().toInt()}, {"edate", ExecDate}};
    // The value is added under the same condition as the :remark placeholder below; bound values
    // and statement must match. The text is cut to 255 characters.
    if (failed)
        values.append({"remark", Error.left(255)});
    // The condition on status '1' protects rows that were already decided. If none is waiting, the
    // update changes nothing and raises nothing.
    ExecBound(QStringLiteral("update tcheckoutconfirm set c_check_status = :st, l_check_date = :cdate, "
                             "l_check_operator = :op") +
                  (failed ? QStringLiteral(", vc_remark = :remark") : QString()) +
                  QStringLiteral(" where l_execconfirm_no in (") + IntegerList(ExecNos) +
                  QStringLiteral(") and l_date = :edate and c_check_status = '1'"),
              values);
}

// Sends one deal. The arguments carry what differs between the members of a batch, while price,
// dates, security and direction come from the dialog's members. The callers take a negative result
// as failure, with the reason in Error.
int TfrmOpenFundConfirmDlgFrom::SendDeal(int Exec, int Fund, int Combi, const QString& Invest, int Instr, int Modify,
                                         int Date, const TDealFigures& Figures, int Batch, bool Show, QString& Error)
{
    auto p = std::make_unique<OUTDEALPARAM>();
    p->l_execconfirm_no = Exec;
    p->l_date = Date;
    p->l_confirm_date = Date;
    p->l_deal_date = TaDate;
    p->l_fa_confirm_date = FaDate;
    p->l_daily_instruction_no = Instr;
    p->l_index_daily_modify = Modify;
    p->c_busin_class = QStringLiteral("A");
    p->c_busin_pro_type = QStringLiteral("2");
    p->l_fund_id = Fund;
    p->l_basecombi_id = Combi;
    p->c_invest_type = Invest;
    p->vc_inter_code = InterCode;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
        // The store's market wins over the dialog's, which is the fallback for a security the
        // store does not know.
        p->c_market_no = s ? GbkDecode(s->Market) : Market;
    }
    // In review mode the deal is booked under the operator who entered it, not the one who reviews
    // it.
    p->l_operator_no = FMode == QLatin1String("2") ? InputOperator : CurrentOperator().toInt();
    p->vc_in_intercode = InInterCode;
    p->en_in_balance = InMoney;
    p->en_in_amount = InShares;
    p->en_in_price = InPrice;
    p->en_in_fee = InFee;
    p->c_exceed_flag = ExceedFlag;
    p->en_price = Price;
    p->l_settle_date = ArrivalDate;
    p->c_entrust_direction = Direction;
    {
        // The holder is looked up by fund and market, so c_market_no must be set before this
        // point. If none is found, account and seat are left unset.
        TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
        if (const REntrustStockHolder* h = holders.get() ? holders->GetStockHolder(Fund, p->c_market_no) : nullptr) {
            p->vc_stockholder_id = GbkDecode(h->StockholderId);
            p->vc_seat_id = GbkDecode(h->SeatId);
        }
    }
    p->en_interest = Figures.Interest;
    p->en_balance = Figures.Money;
    p->en_amount = Figures.Shares;
    p->en_fee = Figures.Fee;
    p->en_back_balance = Figures.Refund;
    p->l_batch_serial_no = Batch;
    // Ownership of the parameter block passes to the call; p is empty afterwards and must not be
    // read.
    return CallOutBusiDeal(std::move(p), Error, Show);
}

// Sends the entry as one deal, or a batch member by member. A batch is all or nothing: the first
// failure stops the loop and undoes the members already booked.
bool TfrmOpenFundConfirmDlgFrom::SubmitDeal(QString& Error)
{
    const TDealFigures entered{Money, Interest, Refund, Fee, Shares};
    if (BatchNo == 0)
        return SendDeal(ExecNo, FundId, CombiId, InvestType, InstrNo, ModifyIndex, GetFundBusinessDate(FundId), entered, 0,
                        true, Error) >= 0;
    QVariant next;
    // The deals of this attempt get a batch number of their own, different from the executions'
    // BatchNo. RollbackMergedDeal can therefore find exactly what this attempt booked.
    SelectSqlValue(QStringLiteral("select seqgeneral.nextval from dual"), 0, next);
    const int batch = next.toInt();
    QString allocation;
    // The split goes through its text form, so the deals carry the same two-decimal figures that
    // AllocationText writes.
    AllocateMergedValues(allocation);
    const std::vector<TDealFigures> rows = ParseAllocationText(allocation);
    QStringList lines;
    QHash<int, int> businessDates;  // a batch holds a few funds only
    const auto businessDate = [&businessDates](int Fund) {
        auto it = businessDates.find(Fund);
        if (it == businessDates.end())
            it = businessDates.insert(Fund, GetFundBusinessDate(Fund));
        return it.value();
    };
    // Row i belongs to ExecNos[i] because the weights were built in that order. The loop ends with
    // the shorter of the two lists.
    for (int i = 0; i < ExecNos.size() && i < int(rows.size()); ++i) {
        if (ExecNos[i].isEmpty())
            break;
        const QString fund = FundIds.value(i), combi = CombiIds.value(i), instr = InstrNos.value(i);
        QString error;
        // Show is false for the members, unlike for a single deal; the outcomes are gathered as
        // lines and shown together at the end.
        if (SendDeal(ExecNos[i].toInt(), fund.toInt(), combi.toInt(), InvestTypes.value(i), instr.toInt(),
                     ModifyIndexes.value(i).toInt(), businessDate(fund.toInt()), rows[size_t(i)], batch, false, error) < 0) {
            lines << ResultLine(fund, combi, QStringLiteral("成交失败：") + error, instr);
            Error = error;
            // The rollback adds its own lines and shows the whole list itself, so the result
            // window is not opened again here.
            RollbackMergedDeal(QString::number(batch), lines);
            return false;
        }
        lines << ResultLine(fund, combi, QStringLiteral("成交成功"), instr);
    }
    ShowMultiInstrResult(3, QString::fromUtf8(kMergedResult), &lines, InvestTypesShown(), QString::fromUtf8(kMergedCaption));
    return true;
}

// Works out each member's share of the totals. A redemption is weighted by the units still to be
// confirmed, a subscription by the executed money; for other directions the weights stay empty and
// the totals remain one row.
bool TfrmOpenFundConfirmDlgFrom::AllocateMergedValues(QString& Allocation)
{
    const TDealFigures totals{Money, Interest, Refund, Fee, Shares};
    std::vector<double> weights;
    const bool redemption = Direction == QLatin1String("q");
    if (redemption || Direction == QLatin1String("p") || Direction == QLatin1String("D")) {
        // Each member's measure in one read: a redemption's remaining shares, a subscription's money.
        TKwDataSet q;
        q.SetSyncReq(true);
        // The remainder is the executed units less the live deals already booked against that
        // execution. If two members executed 600 each and one has 200 confirmed, they measure 400
        // and 600 and get weights of 0.4 and 0.6.
        q.SetSQLText((redemption ? QStringLiteral("select e.l_confirm_no, e.en_amount - nvl((select sum(d.en_amount) from "
                                                  "toutconfirm d where d.l_execconfirm_no = e.l_confirm_no and "
                                                  "d.c_busin_pro_type = '2' and d.c_status = '1'), 0), e.c_status ")
                                 : QStringLiteral("select e.l_confirm_no, e.en_balance, e.c_status ")) +
                     QStringLiteral("from toutconfirm e where e.c_busin_pro_type = '1' and e.l_confirm_no in (") +
                     IntegerList(ExecNos) + QLatin1Char(')'));
        q.Open();
        // The query promises no order, so the figures are kept by execution number and the weights
        // are then built in the order of ExecNos.
        QHash<qint64, double> measure;
        double whole = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            const double m = q.Fields(1).AsFloat();
            measure.insert(q.Fields(0).AsString().trimmed().toLongLong(), m);
            // Rows in status '1' alone make up the whole that the weights are divided by.
            if (q.Fields(2).AsString().trimmed() == QLatin1String("1"))
                whole += m;
        }
        // An execution the query did not return gets weight 0, and the fallback 0 also covers a
        // whole of zero. In that case the last member receives the full totals.
        for (const QString& m : ExecNos)
            weights.push_back(SafeDivide(measure.value(m.toLongLong()), whole, 0));
    }
    Allocation = AllocationText(SplitMergedValues(weights, totals));
    return true;
}

// Stores the entry as waiting for review instead of sending it. Errors are shown here and reported
// as false, so the caller needs no message of its own.
bool TfrmOpenFundConfirmDlgFrom::SavePendingReview()
{
    try {
        // Figures of hidden rows are cleared first, as the operator cannot see them and they must
        // not reach the review row.
        if (pnlStockOther->isHidden()) {
            InMoney = InShares = InPrice = InFee = 0;
        }
        if (pnlBackBalance->isHidden())
            Refund = 0;
        if (pnlinterest->isHidden())
            Interest = 0;
        // A batch is split by the same method as in SubmitDeal, and one review row is stored per
        // member.
        if (BatchNo != 0) {
            QString allocation;
            AllocateMergedValues(allocation);
            const std::vector<TDealFigures> rows = ParseAllocationText(allocation);
            for (int i = 0; i < ExecNos.size() && i < int(rows.size()); ++i) {
                const TDealFigures& r = rows[size_t(i)];
                if (!SaveMergedPendingReview(r.Money, r.Interest, ExecNos[i].toInt(), r.Shares, r.Fee, r.Refund))
                    return false;
            }
            return true;
        }
        // One database block does both steps: it sets an older waiting row of this execution and
        // date to '4' and inserts the new one as '1'. They are committed together or rolled back
        // together, so a second entry replaces the first and does not leave two rows waiting. The
        // final raise passes the error on to the catch below.
        ExecBound(QStringLiteral(
                      "begin update tcheckoutconfirm set c_check_status = '4' where l_execconfirm_no = :exec and "
                      "l_date = :edate and c_check_status = '1'; insert into tcheckoutconfirm (l_date, l_confirm_no, "
                      "l_daily_instruction_no, l_index_daily_modify, c_busin_class, c_busin_pro_type, c_check_status, "
                      "l_input_operator, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_entrust_direction, "
                      "c_market_no, en_balance, en_amount, en_price, en_fee, l_execconfirm_no, l_batch_serial_no, "
                      "vc_in_intercode, en_in_balance, en_in_amount, en_in_price, en_in_fee, l_deal_date, en_back_date, "
                      "l_fa_confirm_date, en_interest, en_back_balance, c_in_invest_type, l_in_combi_id) values (:edate, "
                      "seqOutDealNo.nextval, :instr, :modify, 'A', '2', '1', :op, :fund, :combi, :invest, :code, :dir, "
                      ":market, :money, :shares, :price, :fee, :exec, 0, :incode, :inmoney, :inshares, :inprice, :infee, "
                      ":tadate, :arrival, :fadate, :interest, :refund, '', 0); commit; exception when others then rollback; "
                      "raise; end;"),
                  {{"exec", ExecNo},
                   {"edate", ExecDate},
                   {"instr", InstrNo},
                   {"modify", ModifyIndex},
                   {"op", CurrentOperator().toInt()},
                   {"fund", FundId},
                   {"combi", CombiId},
                   {"invest", InvestType},
                   {"code", InterCode},
                   {"dir", Direction},
                   {"market", Market},
                   {"money", Money},
                   {"shares", Shares},
                   {"price", Price},
                   {"fee", Fee},
                   {"incode", InInterCode},
                   {"inmoney", InMoney},
                   {"inshares", InShares},
                   {"inprice", InPrice},
                   {"infee", InFee},
                   {"tadate", TaDate},
                   {"arrival", ArrivalDate},
                   {"fadate", FaDate},
                   {"interest", Interest},
                   {"refund", Refund}});
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TfrmOpenFundConfirmDlgFrom::SaveMergedPendingReview(double MemberMoney, double MemberInterest, int MemberExecNo,
                                                         double MemberShares, double MemberFee, double MemberRefund)
{
    // The same replace-and-insert block as for a single execution, with the member's split figures
    // and BatchNo, and without an incoming side. There is no catch here: a failure goes up to
    // SavePendingReview, which shows it and ends the loop.
    ExecBound(
        QStringLiteral("begin update tcheckoutconfirm set c_check_status = '4' where l_execconfirm_no = :exec and "
                       "l_date = :edate and c_check_status = '1'; insert into tcheckoutconfirm (l_date, l_confirm_no, "
                       "l_daily_instruction_no, l_index_daily_modify, c_busin_class, c_busin_pro_type, c_check_status, "
                       "l_input_operator, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_entrust_direction, "
                       "c_market_no, en_balance, en_amount, en_price, en_fee, l_execconfirm_no, l_batch_serial_no, "
                       "vc_in_intercode, l_deal_date, en_back_date, l_fa_confirm_date, en_interest, en_back_balance, "
                       "c_in_invest_type, l_in_combi_id) values (:edate, seqOutDealNo.nextval, :instr, :modify, 'A', '2', "
                       "'1', :op, :fund, :combi, :invest, :code, :dir, :market, :money, :shares, :price, :fee, :exec, "
                       ":batch, '', :tadate, :arrival, :fadate, :interest, :refund, '', 0); commit; exception when others "
                       "then rollback; raise; end;"),
        {{"exec", MemberExecNo},
         {"edate", ExecDate},
         {"instr", InstrNo},
         {"modify", ModifyIndex},
         {"op", CurrentOperator().toInt()},
         {"fund", FundId},
         {"combi", CombiId},
         {"invest", InvestType},
         {"code", InterCode},
         {"dir", Direction},
         {"market", Market},
         {"money", MemberMoney},
         {"shares", MemberShares},
         {"price", Price},
         {"fee", MemberFee},
         {"batch", BatchNo},
         {"tadate", TaDate},
         {"arrival", ArrivalDate},
         {"fadate", FaDate},
         {"interest", MemberInterest},
         {"refund", MemberRefund}});
    return true;
}

// Undoes the live deals of one batch number one by one. A deal that cannot be undone adds a line
// and the loop goes on, so one failure does not keep the others from being rolled back. Lines
// arrives with the results of the submission and is extended.
void TfrmOpenFundConfirmDlgFrom::RollbackMergedDeal(const QString& Batch, QStringList& Lines)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_confirm_no, l_confirm_date, l_deal_date, l_execconfirm_no, "
                                "l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id from toutconfirm "
                                "where l_batch_serial_no = :batch and c_busin_pro_type = '2' and c_status = '1'"));
    q.ParamByName(QStringLiteral("batch")).Value = Batch.toInt();
    q.Open();
    // With parameter 60301 at "1" the cash linkage must be notified before a deal is rolled back.
    // Both parameters are read once, ahead of the loop.
    const bool linkage = GetSysParameterText(60301, QStringLiteral("0")) == QLatin1String("1");
    const bool reviews = GetSysParameterText(60037, QString()).contains(QLatin1Char('A'));
    for (q.First(); !q.Eof(); q.Next()) {
        // Reads the query's current row, so its results are valid for this pass of the loop only.
        const auto text = [&q](int i) { return q.Fields(i).AsString().trimmed(); };
        const QString fund = text(6), combi = text(7), instr = text(4);
        if (linkage) {
            QStringList messages;
            // If the notification fails, the deal itself is left in place and the loop moves to
            // the next one.
            if (!instructions::NotifyCashLinkage(text(0), QStringLiteral("A"), 1, messages)) {
                Lines << ResultLine(fund, combi, QStringLiteral("资金联动失败"), messages.join(QLatin1Char(' ')));
                continue;
            }
            // Messages count as a failure even when the call succeeded, and the rollback of this
            // deal is skipped as well.
            if (!messages.isEmpty()) {
                Lines << ResultLine(fund, combi, QStringLiteral("资金联动失败：") + messages.join(QLatin1Char(' ')), instr);
                continue;
            }
        }
        // The rollback service identifies the deal by the execution number, dates and instruction
        // read from the booked row, not by the values in the dialog.
        auto p = std::make_unique<DEALROLLBACKPARAM>();
        p->l_date = text(1).toInt();
        p->l_deal_date = text(2).toInt();
        p->l_execconfirm_no = text(3).toInt();
        p->l_daily_instruction_no = instr.toInt();
        p->l_index_daily_modify = text(5).toInt();
        p->l_fund_id = fund.toInt();
        p->l_operator_no = CurrentOperator().toInt();
        QString error;
        if (CallOutDealRollback(std::move(p), error, false) < 0) {
            Lines << ResultLine(fund, combi, QStringLiteral("资金联动失败：") + error, instr);
            continue;
        }
        // With reviews on, a passed review row of this execution is set to '4', as the deal it
        // stood for no longer exists. This runs after the rollback succeeded.
        if (reviews)
            ExecBound(QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where c_check_status = '2' and "
                                     "l_execconfirm_no = :exec"),
                      {{"exec", text(3).toInt()}});
        Lines << ResultLine(fund, combi, QStringLiteral("成交回溯成功"), instr);
    }
    // Shows submission and rollback results in one window, even when the query found nothing to
    // undo.
    ShowMultiInstrResult(3, QString::fromUtf8(kMergedResult), &Lines, InvestTypesShown(), QString::fromUtf8(kMergedCaption));
}

}  // namespace otc
