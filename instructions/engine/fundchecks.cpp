/*
 * Answers the small questions an order form asks before it sends an instruction, reading the
 * database synchronously and the in-memory stores for securities, combinations and units. Most
 * functions stand alone and share no state; their results depend on the arguments, the tables and
 * a few system parameters. Some talk to the operator themselves through message boxes, so they
 * belong on the interactive path. The longest one sums a day's fund subscriptions per fund account
 * and writes a verdict into each entry of the caller's list. The picker function turns its
 * conditions into a list of operator numbers and hands that to the control.
 */
#include "instructions/engine/fundchecks.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"

#include <QStringList>
#include <QVariant>

#include <cmath>

#include <map>

namespace instructions {

namespace {

// The English locale fixes the separators whatever the desktop's settings are: 1234567.5 becomes
// 1,234,567.50.
QString Grouped(double Value)
{
    return QLocale(QLocale::English).toString(Value, 'f', 2);
}

}  // namespace

double GetExchangeUnit(const QString& SubCurrency, const QString& MainCurrency)
{
    // Equal currencies are answered before the query, so no table row is needed for a currency
    // against itself.
    if (SubCurrency == MainCurrency)
        return 1;
    TKwDataSet q;
    q.SetSyncReq(true);
    SetBoundSql(q,
                QStringLiteral("select en_exchange_unit from tcurrencyinfo where vc_currency_no = :sub and "
                               "vc_main_currency = :main"),
                {{QStringLiteral("sub"), SubCurrency}, {QStringLiteral("main"), MainCurrency}});
    q.Open();
    if (q.IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有维护相应的货币对应关系，请维护！\r主币种:") + MainCurrency +
                           QStringLiteral("\r辅币种:") + SubCurrency,
                       QStringLiteral("提示"));
        return 1;
    }
    // Read as text so that a blank field can be told from a number: blank gives 1, while a stored
    // 0 is returned as 0.
    const QString unit = q.Fields(0).AsString().trimmed();
    return unit.isEmpty() ? 1 : unit.toDouble();
}

// Works on the unit alone, without a query. A unit of 0.001 gives 3; 0.005 gives log10(200) = 2.3,
// rounded up to 3 so that the unit can still be written out in full.
int AmountDecimalsOfUnit(double Unit)
{
    // The negated comparison also catches NaN. Units of 1 and more stop here because their
    // logarithm would give a negative count: 100 would end at -2.
    if (!(Unit > 0) || Unit >= 1)
        return 0;
    // 0.01 is 2, not 3: the logarithm of a decimal unit lands a hair over the whole number.
    return int(std::ceil(std::log10(1 / Unit) - 1e-9));
}

int GetAmountDecimals(const QString& InterCode)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    SetBoundSql(q,
                QStringLiteral("select t.en_min_quantity_unit from tstockinfo s, tstocktype t where s.vc_inter_code = :code "
                               "and t.c_stock_type = s.c_stock_type and (t.c_market_no is null or t.c_market_no = '' or "
                               "t.c_market_no = s.c_market_no) order by t.c_market_no desc"),
                {{QStringLiteral("code"), InterCode}});
    q.Open();
    return q.IsEmpty() ? 0 : AmountDecimalsOfUnit(q.Fields(0).AsFloat());
}

bool CheckStockSuspended(const QString& StopFlag, const QString& InterCode)
{
    if (StopFlag != QLatin1String("1"))
        return true;
    QString label = QStringLiteral("该证券");
    {
        // The store reference lives only inside this block, so it is gone before a message box
        // starts waiting for the operator. The label is built as a copy for the same reason.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr)
            label = GbkDecode(s->ReportCode) + QLatin1Char('-') + GbkDecode(s->Name);
    }
    // Any value but "0", the default included, lets the operator decide; his answer is the result.
    if (GetSysParameterText(60321, QStringLiteral("1")) != QLatin1String("0"))
        return ShowYesNoBox(2, label + QStringLiteral("停牌，是否继续？"), QStringLiteral("提示"));
    ShowMessageBox(label + QStringLiteral("停牌，不允许下达！"), QStringLiteral("提示"));
    return false;
}

// Finds the combination's fund and unit first, then looks for that unit in the list FillAssets
// gives for the fund. An unknown combination or an unavailable store counts as no right.
bool HasCombiAssetRight(int CombiId, bool Flag)
{
    int fund = 0, asset = 0;
    {
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis.get() ? combis->GetCombi(CombiId) : nullptr;
        if (!c)
            return false;
        // The two numbers are copied out because c points into the store and must not be used once
        // the reference ends with this block.
        fund = c->FundId;
        asset = c->AssetId;
    }
    QStringList items;
    TMemStoreRef<IAsset> assets("Asset");
    if (!assets.get())
        return false;
    assets->FillAssets(items, QString::number(fund), Flag ? QStringLiteral("1") : QStringLiteral("12"), QString(), QString(),
                       QString());
    for (const QString& item : items)
        if (item.section(QLatin1Char('|'), 0, 0).trimmed().toInt() == asset)
            return true;
    return false;
}

// Compares the limit with the sum per fund account, not per fund: what is already instructed on
// the account plus all listed amounts that fall on it. With a limit of 1,000,000, 300,000 already
// instructed and two funds sharing the account at 400,000 each, the sum is 1,100,000 and both
// entries are marked as over. When the result is -1 or 0 the entries are left untouched.
int GetTotalPurchaseAmount(const QString& InterCode, std::vector<TFundPurBalance>& List, int BatchNo, bool Skip,
                           bool MayContinue, int DateFrom, int DateTo)
{
    QStringList funds;
    for (const TFundPurBalance& f : List)
        funds << f.FundId + QLatin1Char('=') + QString::number(f.Amount, 'f', 2);
    WriteDebugLog(QStringLiteral("[GetTotalPurchaseAmount]") + InterCode + QLatin1Char(' ') + funds.join(QLatin1Char(',')));
    const QString code = InterCode.trimmed();
    if (code.isEmpty())
        return -1;
    if (Skip)
        return 0;
    TKwDataSet q;
    q.SetSyncReq(true);
    SetBoundSql(q, QStringLiteral("select coalesce(en_purchase_limit, 0) from tinvestfundinfo where vc_inter_code = :code"),
                {{QStringLiteral("code"), code}});
    q.Open();
    const double limit = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    if (limit == 0)
        return 0;
    // The account each listed fund holds at the security's fund company for its TA type; funds
    // that share an account share the limit.
    QStringList ids;
    // Going through toInt gives the same key as the one built from the query's integer column, so
    // "0011" and "11" meet in the maps below.
    for (const TFundPurBalance& f : List)
        ids << QString::number(f.FundId.toInt());
    // The inner sum covers the instructions of every fund on the same account, listed or not. A
    // nonzero BatchNo leaves that batch out, so a batch being changed isn't counted against
    // itself. Each arg call fills the lowest marker left, so the calls must follow the numbering;
    // BatchNo fills both places of %2.
    const QString sql =
        QStringLiteral(
            "select a.l_fund_id, a.vc_fund_account, "
            "(select coalesce(sum(s.en_balance), 0) from tinstructionstock s, tinstruction i, tfundaccount x "
            "where i.l_daily_instruction_no = s.l_daily_instruction_no and i.l_index_daily_modify = "
            "s.l_index_daily_modify and i.c_busin_class = 'A' and i.c_instruction_status = '1' and "
            "s.c_entrust_direction = 'p' and s.vc_inter_code = b.vc_inter_code and (%2 = 0 or i.l_batch_serial_no <> %2) and "
            "i.l_begin_date >= %3 and i.l_begin_date <= %4 and x.l_fund_id = s.l_fund_id and "
            "x.l_issuer_id = a.l_issuer_id and x.c_ta_type = a.c_ta_type and x.vc_fund_account = a.vc_fund_account) "
            "from tfundaccount a, tstockinfo b, tinvestfundinfo c where b.l_company_id = a.l_issuer_id and "
            "b.vc_inter_code = c.vc_inter_code and a.c_ta_type = c.c_ta_type and a.c_status in ('0', '1') and "
            "b.vc_inter_code = %1 and a.l_fund_id in (%5)")
            .arg(QuotedSql(code))
            .arg(BatchNo)
            .arg(DateFrom)
            .arg(DateTo)
            .arg(ids.join(QLatin1Char(',')));
    WriteDebugLog(QStringLiteral("[GetTotalPurchaseAmount]") + sql);
    q.Close();
    q.SetSQLText(sql);
    q.Open();
    std::map<QString, double> issued;      // by account
    std::map<QString, QString> accountOf;  // by fund
    for (q.First(); !q.Eof(); q.Next()) {
        accountOf[QString::number(q.Fields(0).AsInteger())] = q.Fields(1).AsString();
        // Assigned, not added: funds sharing an account each return a row with the same
        // account-wide sum, and adding them would count it twice.
        issued[q.Fields(1).AsString()] = q.Fields(2).AsFloat();
    }
    std::map<QString, double> total = issued;
    // A fund without an account gets a key of its own, "#" and its id, so it is measured by its
    // listed amounts alone. This loop must finish before the marking starts, since an early entry
    // needs the amounts of later ones too.
    for (const TFundPurBalance& f : List)
        total[accountOf.count(QString::number(f.FundId.toInt())) ? accountOf[QString::number(f.FundId.toInt())]
                                                                 : QStringLiteral("#") + f.FundId] += f.Amount;
    // Going on over the limit takes both the caller's consent and parameter 60652 set to "1"; its
    // default refuses.
    const bool goOn = MayContinue && GetSysParameterText(60652, QStringLiteral("2")) == QLatin1String("1");
    for (TFundPurBalance& f : List) {
        const QString id = QString::number(f.FundId.toInt());
        const double sum = total[accountOf.count(id) ? accountOf[id] : QStringLiteral("#") + f.FundId];
        // The small tolerance keeps a sum that equals the limit from failing through
        // floating-point residue.
        if (sum <= limit + 1e-6) {
            f.Status = QStringLiteral("1");
            continue;
        }
        f.Message = QStringLiteral("当日申购限额为") + Grouped(limit) + QStringLiteral("，申购总额为") + Grouped(sum);
        if (goOn) {
            f.Status = QStringLiteral("2");
            f.Message += QStringLiteral(",是否继续？");
        } else {
            f.Status = QStringLiteral("0");
        }
    }
    return 1;
}

// Builds the operator query from optional conditions; an empty argument drops its condition
// instead of matching nothing.
void RefreshTraderPicker(TBaseControl* Picker, const QString& CombiId, const QString& BusinClass, int Kind)
{
    Q_UNUSED(Kind);
    if (!Picker)
        return;
    QString company;
    GetCompanyNo(company);
    QString sql = QStringLiteral(
        "select distinct o.l_operator_no from toperator o where o.c_operator_status = '1' and o.c_trader_flag = '1'");
    if (!company.trimmed().isEmpty())
        sql += QStringLiteral(" and o.l_company_no = ") + QString::number(company.toInt());
    // An operator with an empty class list is accepted for every class.
    if (!BusinClass.isEmpty())
        sql += QStringLiteral(" and (coalesce(o.vc_busin_classes, '') = '' or instr(o.vc_busin_classes, ") +
               QuotedSql(BusinClass) + QStringLiteral(") > 0)");
    // A combination of 0 or a non-numeric one skips the rights test. Otherwise the right "2" must
    // be held on the unit the combination belongs to.
    if (CombiId.toInt() != 0)
        sql += QStringLiteral(" and exists (select 1 from topfundright r, tcombi c where r.l_operator_no = "
                              "o.l_operator_no and c.l_combi_id = ") +
               QString::number(CombiId.toInt()) +
               QStringLiteral(" and r.c_layer = '2' and r.l_asset_id = c.l_asset_id and instr(r.vc_rights, '2') > 0)");
    // With parameter 60587 at "0" the logged-in operator is taken off the list.
    if (GetSysParameterText(60587, QStringLiteral("1")) == QLatin1String("0")) {
        QString op;
        GetOperatorNo(op);
        sql += QStringLiteral(" and o.l_operator_no <> ") + QString::number(op.toInt());
    }
    WriteDebugLog(QStringLiteral("刷新交易员:") + sql);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    q.Open();
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.Fields(0).AsString().trimmed();
    // When nobody qualifies the include list becomes "-1" instead of an empty text. It is set
    // before the refresh that rebuilds the items.
    Picker->CustomValue()->SetInclude(ids.isEmpty() ? QStringLiteral("-1") : ids.join(QLatin1Char(',')));
    Picker->RefreshItems();
}

}  // namespace instructions
