/*
 * Reads the interbank credit limits of one business class into a grid and tells a caller what is
 * left on the current row. RefreshQuotas gathers the class, flag, fund and counterparty into a
 * filter, BankQuotaSql makes the statement from it, and the grid then asks BankQuotaText for its
 * cell texts and QuotaExpired for its row colours. The class has to be set first, because a
 * refresh without one reads nothing, and the counterparty after it, because setting the class
 * clears it. Row matching and CurrentAvailable work on stored values, not on the shown texts.
 */
#include "bank/dealing/bankquota.h"
#include "bank/frame/accountcaption.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/dealrules.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/templates/templatepublic.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace bank {

namespace {

// Doubles each quote so that the text stays a single SQL literal: A'B becomes 'A''B'.
QString QuotedClass(const QString& Text)
{
    QString t = Text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The legend label in the constructor sets red by itself in its style sheet, so a change of colour
// has to be made in both places.
const QColor kExpiredColour(Qt::red);

// The statement's fields in its order, under the titles the operator reads ("@JJ@" the accounts'
// caption).
constexpr TDataGridColumn kQuotaColumns[] = {
    {.field = "L_FUND_ID", .title = "@JJ@"},
    {.field = "VC_FUND_NAME", .title = "@JJ@名称"},
    {.field = "L_RIVAL_ID", .title = "交易对手序号"},
    {.field = "VC_NAME", .title = "交易对手名称"},
    {.field = "C_RIVAL_TYPE", .title = "交易对手类型"},
    {.field = "C_OUTER_APPRAISE", .title = "外部评级"},
    {.field = "C_INSIDE_APPRAISE", .title = "内部评级"},
    {.field = "C_APPRAISE", .title = "综合评级"},
    {.field = "EN_BUY_QUOTA", .title = "拆入限额(亿元)"},
    {.field = "EN_SALE_QUOTA", .title = "拆出限额(亿元)"},
    {.field = "EN_NETQUOTA_LOWER_LIMIT", .title = "净限额下限(亿元)"},
    {.field = "EN_NETQUOTA_UP_LIMIT", .title = "净限额上限(亿元)"},
    {.field = "EN_SALE_AVAILABLE", .title = "拆出可用额度(亿元)"},
    {.field = "EN_BUY_AVAILABLE", .title = "拆入可用额度(亿元)"},
    {.field = "L_CREDIT_LIMIT", .title = "额度到期日"},
};

}  // namespace

// Amounts are divided by 100000000 to match the 亿元 of the column titles: a stored 300000000 reads
// 3. The fund number is selected twice, the second time as vc_fund_name, which BankQuotaText later
// turns into a name.
QString BankQuotaSql(const TBankQuotaFilter& f)
{
    // A flag other than "1" takes the en_inst columns. Both branches give their columns the same
    // two aliases, so the grid and CurrentAvailable need not know which was chosen.
    const bool deals = f.DealFlag == QLatin1String("1");
    QString sql = QStringLiteral(
                      "select b.l_fund_id, b.l_fund_id vc_fund_name, a.l_rival_id, a.vc_name, a.c_rival_type, "
                      "a.c_outer_appraise, a.c_inside_appraise, a.c_appraise, b.en_buy_quota / 100000000 en_buy_quota, "
                      "b.en_sale_quota / 100000000 en_sale_quota, b.en_netquota_lower_limit / 100000000 "
                      "en_netquota_lower_limit, b.en_netquota_up_limit / 100000000 en_netquota_up_limit, ") +
                  (deals
                       ? QStringLiteral("b.en_cj_sale_available / 100000000 en_sale_available, b.en_cj_buy_available / "
                                        "100000000 en_buy_available, ")
                       : QStringLiteral("b.en_inst_sale_available / 100000000 en_sale_available, b.en_inst_buy_available / "
                                        "100000000 en_buy_available, ")) +
                  QStringLiteral("b.l_credit_limit from ttraderival a, vbankquotaavailable b where a.l_rival_id = "
                                 "b.l_traderival_no and b.c_busin_class = ") +
                  QuotedClass(f.BusinClass);
    // Rows of fund -1 hold the company-wide limits and stay in the list beside those of the chosen
    // fund. With fund 7 the clause keeps 7 and -1.
    if (f.ByFund && f.FundId != 0)
        sql += QStringLiteral(" and (b.l_fund_id = %1 or b.l_fund_id = -1)").arg(f.FundId);
    // The counterparty goes through a number, so only digits reach the statement; " 12 " filters
    // on 12, and text that is no number filters on 0.
    if (f.ByRival && !f.TradeRival.trimmed().isEmpty())
        sql += QStringLiteral(" and a.l_rival_id = ") + QString::number(f.TradeRival.trimmed().toLongLong());
    return sql + QStringLiteral(" order by b.l_fund_id, a.l_rival_id");
}

// Both dates are yyyymmdd integers, which compare in calendar order. A limit still holds on its
// expiry day itself, and 0 means that it has no expiry.
bool QuotaExpired(int CreditLimit, int BusinessDate)
{
    return CreditLimit > 0 && CreditLimit < BusinessDate;
}

// Turns a stored value into its shown text. Fields without a rule here come back as stored,
// untrimmed.
QString BankQuotaText(const QString& Field, const QString& Value)
{
    const QString f = Field.toUpper(), v = Value.trimmed();
    if (IsField(f, "VC_FUND_NAME"))
        return v == QLatin1String("-1") ? QStringLiteral("全公司") : FundName(v, TNameFallback::Empty);
    if (IsField(f, "C_RIVAL_TYPE"))
        return v.isEmpty() ? v : DictionaryName(40388, v, TNameFallback::Code);
    if (IsField(f, "C_OUTER_APPRAISE") || IsField(f, "C_INSIDE_APPRAISE") || IsField(f, "C_APPRAISE"))
        return v.isEmpty() ? v : DictionaryName(110000, v, TNameFallback::Code);
    // A blank net limit means unlimited, while a stored 0 is a real limit and is shown as a
    // number.
    if (IsField(f, "EN_NETQUOTA_LOWER_LIMIT") || IsField(f, "EN_NETQUOTA_UP_LIMIT"))
        return v.isEmpty() ? QStringLiteral("不限制") : GroupedNumber(v.toDouble(), 4);
    // Unlike the net limits, a blank here converts to 0 and is shown as zero.
    if (IsField(f, "EN_BUY_QUOTA") || IsField(f, "EN_SALE_QUOTA") || IsField(f, "EN_SALE_AVAILABLE") ||
        IsField(f, "EN_BUY_AVAILABLE"))
        return GroupedNumber(v.toDouble(), 4);
    // A blank expiry converts to 0 as well, so it reads 不限制 just as a stored 0 does.
    if (IsField(f, "L_CREDIT_LIMIT"))
        return v.toLongLong() == 0 ? QStringLiteral("不限制") : IntDateText(v);
    return Value;
}

TfmBankQuota::TfmBankQuota(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fmBankQuota"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    chkFundId = new QCheckBox(QStringLiteral("按") + GetAccountCaption() + QStringLiteral("筛选"), this);
    chkFundId->setObjectName(QStringLiteral("chkFundId"));
    chkTradeRival = new QCheckBox(QStringLiteral("按交易对手筛选"), this);
    chkTradeRival->setObjectName(QStringLiteral("chkTradeRival"));
    for (QCheckBox* c : {chkFundId, chkTradeRival}) {
        c->setChecked(true);
        top->addWidget(c);
        // clicked fires for the operator only; a setChecked from code changes the filter without
        // reading the limits again.
        connect(c, &QCheckBox::clicked, this, [this] { chkFundIdClick(); });
    }
    top->addStretch();
    auto* legend = new QLabel(QStringLiteral("■ 额度已到期"), this);
    legend->setObjectName(QStringLiteral("lblExpired"));
    legend->setStyleSheet(QStringLiteral("color: red;"));
    top->addWidget(legend);
    col->addLayout(top);
    kwqryBankQuota = new TKwDataSet(this);
    kwqryBankQuota->setObjectName(QStringLiteral("kwqryBankQuota"));
    // RefreshQuotas counts and reads the rows straight after Open, so the answer has to be there
    // by then.
    kwqryBankQuota->SetSyncReq(true);
    dsBankQuota = new TDataGridModel(kwqryBankQuota, this);
    auto* host = new QWidget(this);
    dbgrBankQuota = MakeDataGrid(host, QStringLiteral("dbgrBankQuota"),
                                 {.model = dsBankQuota,
                                  .selection = QAbstractItemView::SingleSelection,
                                  .rowHeader = true,
                                  .rowHeight = 20,
                                  .fill = true});
    // A view does not take ownership of its delegate, so the grid is also made its parent.
    dbgrBankQuota->setItemDelegate(new TRowColourDelegate(dbgrBankQuota));
    InstallAccountColumns(dbgrBankQuota, dsBankQuota, kQuotaColumns);
    col->addWidget(host, 1);
    dsBankQuota->Text = [](int, const QString& F, const QString& V) -> std::optional<QString> {
        return BankQuotaText(F, V);
    };
    // The expiry is read from the stored text, since the shown one may be 不限制 or a formatted date.
    // An invalid QColor leaves the row without a colour of its own.
    dsBankQuota->Colour = [this](int Row) {
        return QuotaExpired(Raw(Row, "l_credit_limit").toInt(), GetSystemDate()) ? kExpiredColour : QColor();
    };
}

QString TfmBankQuota::Raw(int Row, const char* Field) const
{
    return dsBankQuota->Raw(Row, QLatin1String(Field)).trimmed();
}

// Counts 0 while the query is not open, which lets callers use it as a bound before the first
// refresh.
int TfmBankQuota::RowCount() const
{
    return kwqryBankQuota->Active() ? kwqryBankQuota->RecordCount() : 0;
}

// Only stores the state: the old rows stay until RefreshQuotas is called, and FundId keeps its
// value.
void TfmBankQuota::SetQuotaBusinessClass(const QString& BusinClass)
{
    businClass_ = BusinClass;
    DealFlag = QStringLiteral("0");
    TradeRival.clear();
}

void TfmBankQuota::RefreshQuotas()
{
    if (businClass_.isEmpty())
        return;
    // The keys of the current row are taken before Close, as the rows they come from are replaced
    // below. Without a current row both stay empty.
    const int row = dbgrBankQuota->currentIndex().row();
    const QString fund = row >= 0 ? Raw(row, "l_fund_id") : QString(), rival = row >= 0 ? Raw(row, "l_rival_id") : QString();
    TBankQuotaFilter f;
    f.BusinClass = businClass_;
    f.DealFlag = DealFlag;
    f.TradeRival = TradeRival;
    f.FundId = FundId;
    f.ByFund = chkFundId->isChecked();
    f.ByRival = chkTradeRival->isChecked();
    const QString sql = BankQuotaSql(f);
    WriteDebugLog(QStringLiteral("[RefreshData]刷新交易对手信用额度信息：") + sql);
    kwqryBankQuota->Close();
    kwqryBankQuota->SetSQLText(sql);
    kwqryBankQuota->Open();
    // Starts at the first row, which stays the choice if the former fund and counterparty pair is
    // no longer listed; -1 means an empty list, where no row is made current.
    int back = RowCount() > 0 ? 0 : -1;
    for (int r = 0; r < RowCount(); ++r)
        if (Raw(r, "l_fund_id") == fund && Raw(r, "l_rival_id") == rival)
            back = r;
    if (back >= 0)
        dbgrBankQuota->setCurrentIndex(dsBankQuota->index(back, 0));
}

// Available is in 亿元, as in the grid, and is left untouched when the result is false. A direction
// other than "5" reads the lending side.
bool TfmBankQuota::CurrentAvailable(const QString& Direction, double& Available) const
{
    const int row = dbgrBankQuota->currentIndex().row();
    if (row < 0 || row >= RowCount())
        return false;
    Available = Raw(row, Direction == QLatin1String("5") ? "en_buy_available" : "en_sale_available").toDouble();
    return true;
}

// Serves both check boxes. The override cursor is a stack, so the set and the restore have to stay
// paired; the early return inside RefreshQuotas does not disturb that.
void TfmBankQuota::chkFundIdClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RefreshQuotas();
    QApplication::restoreOverrideCursor();
}

}  // namespace bank
