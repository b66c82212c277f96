/*
 * Imports securities into stock pools: text lines become planned additions, updates and deletions,
 * which a report shows before they are turned into SQL and run. LoadPools must come first, since
 * it fills the pool list, rights and options that the later steps read. AddPool then checks one
 * pool's lines and stores the result in analysed_, which ShowReport displays and Analyse turns
 * into a script of statements with matching log lines. Execute runs that script in blocks, and
 * until then the pool tables are just read. Pools are judged against the ones added before them in
 * the same run, so the order of AddPool calls affects the result.
 */
#include "risk/stockpool/tradestockimp.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmstockpoolimpreport.h"

#include <algorithm>

namespace risk {

namespace {

// The condition is left open at the end so that a caller can append "=id" or " in (...)", and %1
// labels the rows with their relation to the pool. The outer join returns a row even for a pool
// without securities, with the inter code "-1" standing for "none"; readers must skip that value.
const QString kPartSelect = QStringLiteral(
    "select b.l_serial_id,nvl(a.vc_inter_code,-1) \"vc_inter_code\",b.l_parent_id,b.l_fund_id,%1 \"level\" from "
    "ttradestock a, ttradetypes b where a.l_serial_id(+)=b.l_serial_id and  b.l_serial_id");

QString Text(TKwDataSet& Q, const char* Field)
{
    return Q.FieldByName(QString::fromLatin1(Field)).AsString().trimmed();
}

// A line may be shorter than expected: QStringList::value returns an empty string for an index
// past the end, so a missing field reads as blank.
QString Item(const QStringList& Items, int Index)
{
    return Items.value(Index).trimmed();
}

// Held by the pool now, or added to it by this run when it was analysed before.
bool Holds(const QSet<QString>& Stocks, const TStockPoolRelativeInfo* Analysed, const QString& Code)
{
    if (Stocks.contains(Code))
        return true;
    // Null means the pool has not been analysed in this run, so the table contents alone decide.
    // If parent 10 is added before child 11, a security planned for 10 already counts for 11; in
    // the reverse order it would be refused for 11.
    if (!Analysed)
        return false;
    return std::any_of(Analysed->Additions.begin(), Analysed->Additions.end(),
                       [&Code](const TStockWithTrades& a) { return a.InterCode == Code; });
}

}  // namespace

TTradeStockImp::TTradeStockImp() = default;
TTradeStockImp::~TTradeStockImp() = default;

// Starts a run by dropping the previous one and loading the pools the filters select. Returns
// false after logging and showing a message when a query fails; pools_ may then be empty or partly
// filled, so the run must not go on.
bool TTradeStockImp::LoadPools(const QString& TradeType, const QString& FundId, const QString& DimSerial,
                               bool MarketOptional, bool RemoveMutex, bool Replace)
{
    // Destroys the earlier results, so a pointer obtained from Analysed before this call is no
    // longer valid.
    analysed_.clear();
    GeneralErrors.clear();
    pools_.clear();
    rights_.clear();
    info_.clear();
    // Stays false unless the rights query below completes, and CheckPool skips its rights test
    // while it is false.
    rightsLoaded_ = false;
    marketOptional_ = MarketOptional;
    removeMutex_ = RemoveMutex;
    replace_ = Replace;
    tradeType_ = TradeType;
    TKWQuery q;
    QString sql;
    try {
        if (TradeType == QLatin1String("5")) {
            QString op;
            GetCurrentOperatorNo(op);
            // The operator number goes through toLongLong, so the statement receives plain digits;
            // text that is no number becomes 0.
            sql = QStringLiteral("select l_serial_id,vc_right from toptradetype where l_operator_no=") +
                  QString::number(op.toLongLong());
            q.SetSQLText(sql);
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                rights_.insert(Text(q, "l_serial_id"), Text(q, "vc_right"));
            rightsLoaded_ = true;
            q.Close();
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("维度证券导入时设置参数错误01:") + sql + QStringLiteral("\r\n") + e.message());
        ShowMessageBox(QStringLiteral("维度证券导入时设置参数错误01"), QStringLiteral("提示"));
        return false;
    }
    // The join to the dimension class supplies the contain, mutex and company relation flags,
    // which belong to the class and not to the single pool. The nvl defaults matter later: -1
    // stands for no root or company, and 0 for no limit on the amount.
    sql = QStringLiteral(
        "select t.c_mutex, t.c_contain,nvl(t.c_company_relation,0) c_company_relation , a.l_parent_id, "
        "a.l_serial_id,nvl(a.vc_trade_name,'') vc_trade_name,a.l_fund_id,nvl(a.l_root_id,-1) l_root_id,a.c_trade_type,"
        "nvl(a.l_company_id,-1) l_company_id,nvl(a.l_max_amount,0) l_max_amount,nvl(a.vc_file_path,'') vc_file_path, "
        "a.l_dimlayer_id, nvl(a.l_dimserial_id,0) l_dimserial_id  from tdimensionclass t, ttradetypes a  where t.c_dimension_code = a.c_trade_type and "
        "t.l_dimserial_id = a.l_dimserial_id ");
    // Three values switch a filter off: "-1" for the trade type, "-2" for the fund and "0" for the
    // dimension serial. The fund needs a different one because "-1" is a real fund value here,
    // tested as such in CollectHolders.
    if (TradeType != QLatin1String("-1"))
        sql += QStringLiteral("\r\n and c_trade_type = ") + QuotedSql(TradeType);
    if (FundId != QLatin1String("-2"))
        sql += QStringLiteral("\r\n and l_fund_id = ") + QString::number(FundId.toLongLong());
    if (DimSerial != QLatin1String("0"))
        sql += QStringLiteral("\r\n and a.l_dimserial_id = ") + QuotedSql(DimSerial);
    try {
        q.SetSQLText(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            PoolRow p;
            p.serial = Text(q, "l_serial_id");
            p.name = Text(q, "vc_trade_name");
            p.tradeType = Text(q, "c_trade_type");
            p.fund = Text(q, "l_fund_id");
            p.layer = Text(q, "l_dimlayer_id");
            p.dimSerial = Text(q, "l_dimserial_id");
            p.parent = Text(q, "l_parent_id");
            p.root = Text(q, "l_root_id");
            p.company = Text(q, "l_company_id");
            p.relation = Text(q, "c_company_relation");
            p.filePath = Text(q, "vc_file_path");
            p.contain = Text(q, "c_contain") == QLatin1String("1");
            p.mutex = Text(q, "c_mutex") == QLatin1String("1");
            p.maxAmount = Text(q, "l_max_amount").toInt();
            // Must run before the move below, which leaves the strings of p unspecified. Seeding
            // info_ here spares InfoOf a query for the loaded pools.
            info_.insert(p.serial, PoolInfo{p.tradeType, p.fund, p.parent});
            pools_.push_back(std::move(p));
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("维度证券导入时设置参数错误02:") + sql + QStringLiteral("\r\n") + e.message());
        ShowMessageBox(QStringLiteral("维度证券导入时设置参数错误02"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Compares without regard to case and takes the first match, so of two pools with the same name
// the one loaded earlier wins. Serial is left untouched on failure.
bool TTradeStockImp::GetDimIdByName(const QString& Name, QString& Serial, QString& Error) const
{
    const auto p = std::find_if(pools_.begin(), pools_.end(), [&Name](const PoolRow& r) {
        return r.name.compare(Name.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (p == pools_.end()) {
        Error = QStringLiteral("根据维度名称取维度代码时出错");
        return false;
    }
    Serial = p->serial;
    return true;
}

// Decides whether a pool may be imported into and records the reason in GeneralErrors as
// serial|name|reason|. An unknown pool has no name, hence the empty second field.
bool TTradeStockImp::CheckPool(const QString& Serial)
{
    const auto p = std::find_if(pools_.begin(), pools_.end(), [&Serial](const PoolRow& r) { return r.serial == Serial; });
    if (p == pools_.end()) {
        GeneralErrors << Serial + QStringLiteral("||找不到对应的维度(股票池)|");
        return false;
    }
    // A pool without a row in rights_ yields an empty string, so a missing right is refused just
    // like one with a value other than "1".
    if (rightsLoaded_ && rights_.value(Serial) != QLatin1String("1")) {
        GeneralErrors << Serial + QLatin1Char('|') + p->name + QStringLiteral("|没有股票池操作权限|");
        return false;
    }
    return true;
}

// Returns false just for a KwError, which is logged and shown here. A refused pool returns true,
// because its reason is already in GeneralErrors and the caller can go on with the next one.
bool TTradeStockImp::AddPool(const QString& Serial, const QStringList& Lines)
{
    try {
        if (!CheckPool(Serial))
            return true;
        const auto row = std::find_if(pools_.begin(), pools_.end(),
                                      [&Serial](const PoolRow& r) { return r.serial == Serial; });
        auto pool = std::make_unique<TStockPoolRelativeInfo>();
        // The result joins analysed_ after the analysis has finished. If it throws, no half-filled
        // pool reaches the report, the script or the checks of later pools.
        AnalysePool(*row, *pool, Lines);
        analysed_.push_back(std::move(pool));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("股票池导入时出现错误:") + e.message());
        ShowMessageBox(QStringLiteral("股票池导入时出现错误"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// The pointer belongs to analysed_ and stays valid until LoadPools clears it; adding further pools
// does not move the object it points to.
const TStockPoolRelativeInfo* TTradeStockImp::Analysed(const QString& Serial) const
{
    for (const auto& p : analysed_)
        if (p->SerialId == Serial)
            return p.get();
    return nullptr;
}

// Looks in the cache first and asks the database for pools outside the loaded selection, such as
// holders in another fund. A serial that is not found is cached with empty fields, so it is not
// queried again. A failing query raises KwError to the caller.
TTradeStockImp::PoolInfo TTradeStockImp::InfoOf(const QString& Serial)
{
    const auto known = info_.constFind(Serial);
    if (known != info_.cend())
        return *known;
    TKWQuery q;
    SetBoundSql(q,
                QStringLiteral("select c_trade_type, l_fund_id, l_parent_id from ttradetypes where l_serial_id = :serial"),
                {{QStringLiteral("serial"), Serial.toLongLong()}});
    q.Open();
    PoolInfo info;
    if (!q.IsEmpty())
        info = PoolInfo{Text(q, "c_trade_type"), Text(q, "l_fund_id"), Text(q, "l_parent_id")};
    info_.insert(Serial, info);
    return info;
}

// Turns a report code and market into the inter code by which pools store securities. InterCode is
// set on success and Error on failure, including when the security store is unavailable.
bool TTradeStockImp::ResolveInterCode(const QString& Code, const QString& Market, QString& InterCode, QString& Error) const
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (!stocks.get()) {
        Error = QStringLiteral("找不到证券内码(") + Code + QLatin1Char(',') + Market + QLatin1Char(')');
        return false;
    }
    if (Market.isEmpty()) {
        if (!marketOptional_) {
            Error = QStringLiteral("市场代码不允许为空");
            return false;
        }
        QStringList found;
        stocks->FindByCode(found, Code);
        if (found.isEmpty()) {
            Error = QStringLiteral("找不到证券内码(") + Code + QLatin1Char(')');
            return false;
        }
        // Without a market the code must identify one security. If the same code exists in two
        // markets the line is refused, as picking one could change the wrong security.
        if (found.size() > 1) {
            Error = QStringLiteral("申报代码(") + Code + QStringLiteral(")对应多个证券内码");
            return false;
        }
        // The entries are fields joined by "|", and section counts from 0: "a|b|c" yields "c".
        InterCode = found.front().section(QLatin1Char('|'), 2, 2);
        return true;
    }
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    if (!s) {
        Error = QStringLiteral("找不到证券内码(") + Code + QLatin1Char(',') + Market + QLatin1Char(')');
        return false;
    }
    // Text in the store is GBK encoded, so it has to be decoded before it can be compared with
    // codes read from the database.
    InterCode = GbkDecode(s->InterCode);
    return true;
}

// Returns the first reason against adding a security, or an empty string when it may go in.
// Accepted is the number of lines already taken for this pool, which the table does not show yet.
QString TTradeStockImp::CheckAdd(const TStockPoolRelativeInfo& Pool, const QString& InterCode, int Accepted) const
{
    if (InterCode.isEmpty())
        return QStringLiteral("证券代码不允许为空");
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
        if (!s)
            return QStringLiteral("股票代码不存在");
        const QString type = GbkDecode(s->StockType);
        if (type == QLatin1String("w"))
            return QStringLiteral("不允许导入指数");
        if (type == QLatin1String("x"))
            return QStringLiteral("不允许导入国债标准券");
    }
    // A maximum of 0 means no limit. With a limit of 100, 98 securities held and 2 lines accepted,
    // the next one gives 2 + 98 + 1 = 101 and is refused; with 1 line accepted it gives 100 and
    // passes.
    if (Pool.MaxAmount > 0 && Accepted + int(Pool.Stocks.size()) + 1 > Pool.MaxAmount)
        return QStringLiteral("超过维度(股票池)数量限制");
    // Applies when the class ties product pools to a company pool and this pool has one. A company
    // pool that holds nothing still counts, so it refuses the security.
    if (Pool.CompanyRelation == QLatin1String("1") && Pool.Company &&
        !Holds(Pool.Company->Stocks, Analysed(Pool.Company->SerialId), InterCode))
        return QStringLiteral("从属的公司维度(股票池)中未包含该股票");
    if (Pool.Contain && Pool.Parent && !Holds(Pool.Parent->Stocks, Analysed(Pool.Parent->SerialId), InterCode))
        return QStringLiteral("上级维度(股票池)未包含该证券");
    // With RemoveMutex set, a security held by a sibling is let through here; AnalysePool then
    // collects those holders so that their copies are deleted before the insert.
    if (Pool.Mutex && !Pool.RemoveMutex)
        for (const TTradeWithStocks& s : Pool.Siblings)
            if (Holds(s.Stocks, Analysed(s.SerialId), InterCode))
                return QStringLiteral("已经包含在同级其它维度(股票池)中");
    return QString();
}

// Fills Pool in three stages: load its holdings and those of its relatives, check the lines in
// order, then sort the outcome into additions, updates and deletions. Errors in single lines go to
// Pool.Errors, while database errors leave as KwError and are handled in AddPool.
void TTradeStockImp::AnalysePool(const PoolRow& Row, TStockPoolRelativeInfo& Pool, const QStringList& Lines)
{
    Pool.SerialId = Row.serial;
    Pool.TradeName = Row.name;
    Pool.TradeType = Row.tradeType;
    Pool.FundId = Row.fund;
    Pool.DimLayerId = Row.layer;
    Pool.ParentId = Row.parent;
    Pool.RootId = Row.root;
    Pool.CompanyId = Row.company;
    Pool.Contain = Row.contain;
    Pool.Mutex = Row.mutex;
    Pool.CompanyRelation = Row.relation;
    Pool.MaxAmount = Row.maxAmount;
    Pool.RemoveMutex = removeMutex_;
    Pool.Append = !replace_;

    // The pool and its relatives in one statement: 0 the pool, 1 its parent, -1 its company
    // pool, 2 each sibling.
    const auto number = [](const QString& Text) { return QString::number(Text.toLongLong()); };
    // Top nodes of every class share the parent -1: siblings are those of the pool's own class.
    const QString siblings =
        QStringLiteral("select l_serial_id   from ttradetypes  where c_trade_type = %1 and l_parent_id = %2   and "
                       "l_fund_id = %3 and l_dimlayer_id = %4 and l_serial_id <> %5 and nvl(l_dimserial_id,0) = %6")
            .arg(QuotedSql(Pool.TradeType), number(Pool.ParentId), number(Pool.FundId), number(Pool.DimLayerId),
                 number(Pool.SerialId), number(Row.dimSerial));
    // A company of "-1", the default from LoadPools, passes this test, but Pool.Company stays
    // unset for it below, so rows of that part find no target and are skipped.
    const bool withCompany = !Pool.CompanyId.isEmpty() && Pool.CompanyId != QLatin1String("0");
    // Top nodes have the parent "-1", which is no pool, so they get no parent part and no parent
    // check.
    const bool withParent = Pool.ParentId != QLatin1String("-1");
    QString sql = QStringLiteral("select * from (") + kPartSelect.arg(0) + QLatin1Char('=') + number(Pool.SerialId) +
                  QStringLiteral(" union all ") + kPartSelect.arg(2) + QStringLiteral(" in (") + siblings + QLatin1Char(')');
    if (withCompany)
        sql += QStringLiteral(" union all ") + kPartSelect.arg(-1) + QLatin1Char('=') + number(Pool.CompanyId);
    if (withParent)
        sql += QStringLiteral(" union all ") + kPartSelect.arg(1) + QLatin1Char('=') + number(Pool.ParentId);
    sql += QLatin1Char(')');
    // Set before the rows are read, so that a company pool without any row still exists with an
    // empty set and CheckAdd can refuse against it. The parent below is handled the same way.
    if (withCompany && Pool.CompanyId != QLatin1String("-1"))
        Pool.Company = TTradeWithStocks{Pool.CompanyId, QString(), QString(), {}};
    if (withParent)
        Pool.Parent = TTradeWithStocks{Pool.ParentId, QString(), QString(), {}};
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        // Maps a sibling's serial to its index and not to a pointer, because push_back may move
        // the elements of Siblings.
        QHash<QString, int> siblingAt;
        for (q.First(); !q.Eof(); q.Next()) {
            const int level = Text(q, "level").toInt();
            const QString serial = Text(q, "l_serial_id");
            const QString code = Text(q, "vc_inter_code");
            // A row with the placeholder "-1" still creates its sibling and fills the fund and
            // parent; it just adds no security.
            const bool stock = code != QLatin1String("-1") && !code.isEmpty();
            TTradeWithStocks* target = nullptr;
            if (level == 0) {
                if (stock)
                    Pool.Stocks.insert(code);
                continue;
            }
            if (level == 1 && Pool.Parent)
                target = &*Pool.Parent;
            else if (level == -1 && Pool.Company)
                target = &*Pool.Company;
            else if (level == 2) {
                auto at = siblingAt.constFind(serial);
                if (at == siblingAt.cend()) {
                    at = siblingAt.insert(serial, int(Pool.Siblings.size()));
                    Pool.Siblings.push_back(TTradeWithStocks{serial, QString(), QString(), {}});
                }
                target = &Pool.Siblings[std::size_t(*at)];
            }
            if (!target)
                continue;
            target->FundId = Text(q, "l_fund_id");
            target->ParentId = Text(q, "l_parent_id");
            if (stock)
                target->Stocks.insert(code);
        }
    }

    // The lines in order, each checked before it is accepted.
    std::vector<TStockWithTrades> accepted;
    QSet<QString> acceptedCodes;
    for (const QString& line : Lines) {
        // Fields count from 0, and those read are 1 code, 3 market, 4 memo and 5 weight. The line
        // "x|600000|y|1|note|0.5" gives code 600000, market 1, memo "note" and weight 0.5.
        const QStringList items = line.split(QLatin1Char('|'));
        const QString code = Item(items, 1);
        const QString market = Item(items, 3);
        const QString weightText = Item(items, 5);
        bool ok = false;
        double weight = weightText.toDouble(&ok);
        // An empty or unreadable weight does not refuse the line: it is logged and the security
        // goes on with weight 0.
        if (!ok) {
            WriteDebugLog(QStringLiteral("权重应该是一个合法数值:") + weightText);
            weight = 0;
        }
        const auto refuse = [&](const QString& Reason) {
            Pool.Errors << code + QLatin1Char('|') + market + QLatin1Char('|') + Reason;
        };
        // Weights are fractions of one, so 1 itself passes and 1.5 is refused.
        if (weight > 1) {
            refuse(QString::asprintf("证券权重不能大于1(%f)", weight));
            continue;
        }
        if (code.isEmpty()) {
            refuse(QStringLiteral("证券代码不允许为空"));
            continue;
        }
        QString interCode, error;
        if (!ResolveInterCode(code, market, interCode, error)) {
            refuse(error);
            continue;
        }
        // Duplicates are found by inter code, after resolving, so the same security given once
        // with and once without its market is caught. The first accepted line wins; a refused line
        // does not block a later one.
        if (acceptedCodes.contains(interCode)) {
            refuse(QStringLiteral("重复"));
            continue;
        }
        const QString reason = CheckAdd(Pool, interCode, int(accepted.size()));
        if (!reason.isEmpty()) {
            refuse(reason);
            continue;
        }
        acceptedCodes.insert(interCode);
        TStockWithTrades stock;
        stock.InterCode = interCode;
        stock.Memo = Item(items, 4);
        stock.ReportCode = code;
        stock.MarketNo = market;
        stock.StockPower = weight;
        accepted.push_back(std::move(stock));
    }

    // What the pool holds is kept (append: refused as present) or updated (replace).
    QSet<QString> kept;
    for (TStockWithTrades& stock : accepted) {
        // If the pool holds A and B and the accepted lines name A and C, C becomes an addition in
        // both modes. Appending reports A as present and leaves B alone; replacing updates A and
        // deletes B.
        if (!Pool.Stocks.contains(stock.InterCode)) {
            Pool.Additions.push_back(std::move(stock));
            continue;
        }
        // Recorded before the move into Updates further down, since the code may no longer be
        // readable afterwards.
        kept.insert(stock.InterCode);
        if (Pool.Append)
            Pool.Errors << stock.ReportCode + QLatin1Char('|') + stock.MarketNo + QStringLiteral("|证券代码已存在");
        else
            Pool.Updates.push_back(std::move(stock));
    }
    if (!Pool.Append) {
        QStringList gone(Pool.Stocks.begin(), Pool.Stocks.end());
        // The order of a QSet is not defined; sorting gives the report and the script the same
        // order on repeated runs.
        gone.sort();
        for (const QString& code : gone)
            if (!kept.contains(code)) {
                TStockWithTrades d;
                d.InterCode = code;
                // No import line supplies a report code for a deletion, so it is derived by
                // cutting the last two characters: "600000XX" becomes "600000".
                d.ReportCode = code.left(code.size() - 2);
                Pool.Deletions.push_back(std::move(d));
            }
        // A security that leaves this pool must also leave the pools below it and the product
        // pools tied to it, so their serials are noted in Holders for Analyse to delete from.
        CollectHolders(Pool, Pool.SerialId, Pool.FundId, Pool.Deletions);
    }
    if (Pool.RemoveMutex && Pool.Mutex)
        for (const TTradeWithStocks& s : Pool.Siblings)
            CollectHolders(Pool, s.SerialId, s.FundId, Pool.Additions);
}

// Adds to each entry's Holders the pools that have its security, starting from Serial and
// following sub-pools and tied product pools as the class flags require. Serial itself can be
// among them, which Analyse allows for. Any database error is passed on so that the pool is not
// imported with an incomplete list.
void TTradeStockImp::CollectHolders(const TStockPoolRelativeInfo& Pool, const QString& Serial, const QString& Fund,
                                    std::vector<TStockWithTrades>& Entries)
{
    if (Entries.empty())
        return;
    QStringList codes;
    // Finds an entry by its inter code, so the rows of one query covering many codes can be
    // assigned without searching the list for each row.
    QHash<QString, int> at;
    for (int i = 0; i < int(Entries.size()); ++i) {
        codes << Entries[std::size_t(i)].InterCode;
        at.insert(Entries[std::size_t(i)].InterCode, i);
    }
    const auto hold = [&](const QString& Code, const QString& Holder) {
        const auto i = at.constFind(Code);
        if (i == at.cend())
            return;
        QStringList& holders = Entries[std::size_t(*i)].Holders;
        // The same pool can be reached by several routes, for instance from the table and from
        // this run's additions, so a holder is added once.
        if (!holders.contains(Holder))
            holders << Holder;
    };
    // Product pools tied to a company pool go with it.
    if (Pool.CompanyRelation == QLatin1String("1") && Fund == QLatin1String("-1")) {
        // Starts with the pool alone and is replaced by the list from GetSubPools when there is
        // one, so the query below has at least one serial in its list.
        QStringList serials{Serial};
        if (Pool.Contain)
            if (auto subs = GetSubPools(Serial, true, Pool.TradeType))
                serials = *subs;
        const QString sql = QStringLiteral("select * from ttradetypes where l_company_id in (") +
                            serials.join(QLatin1Char(',')) + ')';
        std::vector<std::pair<QString, QString>> dependants;
        try {
            TKWQuery q;
            q.SetSQLText(sql);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                const QString serial = Text(q, "l_serial_id");
                // Caches the details of the tied pools while they are at hand, as InfoOf will need
                // them for the log lines.
                info_.insert(serial, PoolInfo{Text(q, "c_trade_type"), Text(q, "l_fund_id"), Text(q, "l_parent_id")});
                dependants.emplace_back(serial, Text(q, "l_fund_id"));
            }
        } catch (const KwError& e) {
            WriteDebugLog(QStringLiteral("查询公司所属股票池出错：") + e.message() + QStringLiteral("\r\n") + sql);
            throw KwError(QStringLiteral("查询公司所属股票池出错：") + e.message());
        }
        // Recursion goes one level deep: it is entered just for funds other than "-1", and the
        // block above requires the fund "-1". Leaving out Serial keeps a pool that names itself as
        // its company from being visited again.
        for (const auto& [serial, fund] : dependants)
            if (serial != Serial && fund != QLatin1String("-1"))
                CollectHolders(Pool, serial, fund, Entries);
    }
    QString sql;
    try {
        const QString condition = BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes);
        QStringList pools{QString::number(Serial.toLongLong())};
        if (Pool.Contain) {
            if (auto subs = GetSubPools(Serial, false, Pool.TradeType))
                pools += *subs;
            sql = QStringLiteral("select l_serial_id, vc_inter_code from ttradestock where l_serial_id in (") +
                  pools.join(QLatin1Char(',')) + QStringLiteral(") and ") + condition;
        } else {
            sql = QStringLiteral("select l_serial_id, vc_inter_code from ttradestock where l_serial_id = ") + pools.front() +
                  QStringLiteral(" and ") + condition;
        }
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            hold(Text(q, "vc_inter_code"), Text(q, "l_serial_id"));
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("Cacl:") + e.message() + QLatin1Char(':') + sql, QStringLiteral("提示"));
        // An import that does not know every holder would leave copies behind: it stops here.
        throw;
    }
    // Securities planned for this pool earlier in the run are not in the table yet, so the query
    // above misses them. Their inserts come earlier in the script, so a delete made from Holders
    // will still find them.
    if (const TStockPoolRelativeInfo* analysed = Analysed(Serial))
        for (const TStockWithTrades& a : analysed->Additions)
            hold(a.InterCode, Serial);
}

// Returns true when the user confirms the report. A cancelled dialog and a failure to build the
// report both return false, so in either case the import does not go ahead.
bool TTradeStockImp::ShowReport(IStockImpProgress* Wait)
{
    try {
        TfrmStockPoolImpReport report;
        report.Fill(analysed_, GeneralErrors, Wait);
        // The progress display is closed before the modal dialog opens, so that it does not remain
        // while the user reads the report.
        if (Wait)
            Wait->Close();
        return report.exec() == mrOk;
    } catch (const KwError& e) {
        if (Wait)
            Wait->Close();
        WriteDebugLog(QStringLiteral("生成股票池导入分析报告时出错:") + e.message());
        ShowMessageBox(QStringLiteral("生成股票池导入分析报告时出错"), QStringLiteral("提示"));
        return false;
    }
}

// Translates the analysed pools into statements and log lines without running them. LogLines and
// LogStatement are parallel lists: entry i of the second is the index of the statement that makes
// the change described by line i. Each statement ends in ";" because Blocks joins them into one
// database block.
void TTradeStockImp::Analyse(TTradeStockImpScript& Script, IStockImpProgress* Wait)
{
    QString op;
    GetCurrentOperatorNo(op);
    const QString operatorNo = QString::number(op.toLongLong());
    const QString date = QString::number(GetBusinessDate());
    const QString time = QString::number(GetServerTime());
    if (Wait) {
        Wait->ShowTip(QStringLiteral("导入前处理..."), true);
        Wait->SetProgress(0, 0, int(analysed_.size()));
    }
    const auto statement = [&Script](const QString& Sql) {
        Script.Statements << Sql;
        return int(Script.Statements.size()) - 1;
    };
    const auto log = [&Script](const QString& Line, int At) {
        Script.LogLines << Line;
        Script.LogStatement.push_back(At);
    };
    const auto logLine = [](const char* Kind, const PoolInfo& Info, const QString& Serial, const QString& Code) {
        return QString::fromUtf8(Kind) + QLatin1Char('|') + Info.tradeType + QLatin1Char('|') + Info.fund +
               QLatin1Char('|') + Serial + QLatin1Char('|') + Code;
    };
    int step = 0;
    for (const auto& poolPtr : analysed_) {
        const TStockPoolRelativeInfo& pool = *poolPtr;
        const PoolInfo self{pool.TradeType, pool.FundId, pool.ParentId};
        // The parent is marked just for classes with containment, and a top node with the parent
        // "-1" has no row to mark.
        const bool markParent = pool.Contain && pool.ParentId != QLatin1String("-1");
        // The other pools' copies of a code go first, each logged with its own pool.
        const auto removeFromHolders = [&](const TStockWithTrades& s) {
            // Nothing to do when the pool itself is the sole holder, because its own delete
            // follows separately.
            if (s.Holders.isEmpty() || (s.Holders.size() == 1 && s.Holders.front() == pool.SerialId))
                return;
            const int at = statement(QStringLiteral("delete from ttradestock where l_serial_id in (") +
                                     s.Holders.join(QLatin1Char(',')) + QStringLiteral(") and vc_inter_code =") +
                                     QuotedSql(s.InterCode) + QLatin1Char(';'));
            QStringList parents;
            for (const QString& holder : s.Holders) {
                // With pool 7 and the holders 7 and 9, the statement deletes both copies, but only
                // 9 is logged here. The deletion loop logs 7 itself, so the change does not appear
                // twice.
                if (holder == pool.SerialId)
                    continue;
                const PoolInfo info = InfoOf(holder);
                log(logLine("删除", info, holder, s.InterCode), at);
                if (!info.parent.isEmpty() && info.parent != QLatin1String("-1") && !parents.contains(info.parent))
                    parents << info.parent;
            }
            if (pool.Contain && pool.FundId == QLatin1String("-1") && !parents.isEmpty())
                statement(QStringLiteral(" update TTRADESTOCK set c_contain = '1' where l_serial_id in (") +
                          parents.join(QLatin1Char(',')) + QStringLiteral(") and vc_inter_code = ") +
                          QuotedSql(s.InterCode) + QLatin1Char(';'));
        };
        for (const TStockWithTrades& a : pool.Additions) {
            // Copies in sibling pools are removed before the insert, so the security does not
            // stand in two mutually exclusive pools at once.
            removeFromHolders(a);
            // The arguments are passed in a single arg call, which replaces the markers in one
            // pass; a memo containing "%1" is therefore stored as written.
            const int at = statement(
                QStringLiteral("Insert into TTRADESTOCK (l_serial_id,vc_inter_code,en_stock_power,c_contain,"
                               "l_operator_no,l_add_date,l_add_time,vc_memo,l_date)Values(%1,%2,%3,'0',%4,%5,"
                               "to_char( sysdate,'hh24miss'),%6,%7);")
                    .arg(pool.SerialId, QuotedSql(a.InterCode), QString::asprintf("%.8f", a.StockPower), operatorNo, date,
                         QuotedSql(a.Memo), date));
            log(logLine("增加", self, pool.SerialId, a.InterCode), at);
            if (markParent)
                statement(QStringLiteral(" update TTRADESTOCK set c_contain = '1' where l_serial_id = ") + pool.ParentId +
                          QStringLiteral(" and vc_inter_code = ") + QuotedSql(a.InterCode) + QLatin1Char(';'));
        }
        // An empty list must not get this far, since the shared delete below takes its condition
        // from the collected codes.
        if (!pool.Deletions.empty()) {
            QStringList codes;
            std::vector<int> own;
            for (const TStockWithTrades& d : pool.Deletions) {
                removeFromHolders(d);
                codes << d.InterCode;
                // The pool's own delete is one statement for all its codes and follows the deletes
                // for the holders, so its index is not known yet. The log lines are entered with
                // -1, their positions are kept here, and the loop below fills in the index.
                own.push_back(int(Script.LogLines.size()));
                log(logLine("删除", self, pool.SerialId, d.InterCode), -1);
            }
            const QString condition = BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes);
            const int at = statement(QStringLiteral("delete from ttradestock where l_serial_id=") + pool.SerialId +
                                     QStringLiteral(" and ") + condition + QLatin1Char(';'));
            for (int i : own)
                Script.LogStatement[std::size_t(i)] = at;
            if (markParent)
                statement(QStringLiteral(" update TTRADESTOCK set c_contain = '1' where l_serial_id = ") + pool.ParentId +
                          QStringLiteral(" and ") + condition + QLatin1Char(';'));
        }
        // An update changes the weight and time stamps of a row the pool already has, so other
        // pools' copies are not touched.
        for (const TStockWithTrades& u : pool.Updates) {
            const int at = statement(QStringLiteral(" update ttradestock set EN_STOCK_POWER=") +
                                     QString::asprintf("%.8f", u.StockPower) + QStringLiteral(",l_add_date=") + date +
                                     QStringLiteral(",l_add_time= ") + time + QStringLiteral(" where l_serial_id=") +
                                     pool.SerialId + QStringLiteral(" and vc_inter_code=") + QuotedSql(u.InterCode) +
                                     QLatin1Char(';'));
            log(logLine("更新", self, pool.SerialId, u.InterCode), at);
        }
        if (Wait)
            Wait->SetProgress(++step, 0, int(analysed_.size()));
    }
    if (Wait)
        Wait->Close();
}

// Packs the script into blocks of kBlockSize statements and places each log line in the block of
// its statement. With a block size of 100, 250 statements give (250 + 99) / 100 = 3 blocks, and a
// line for statement 205 goes into block 2, counted from 0.
QStringList TTradeStockImp::Blocks(const TTradeStockImpScript& Script)
{
    const int n = int(Script.Statements.size());
    const int blocks = (n + kBlockSize - 1) / kBlockSize;
    // At least one slot exists even without statements, so that log lines still have a block to go
    // into.
    std::vector<QStringList> logs(std::size_t(std::max(blocks, 1)));
    for (int i = 0; i < int(Script.LogLines.size()); ++i) {
        const int at = i < int(Script.LogStatement.size()) ? Script.LogStatement[std::size_t(i)] : -1;
        // A line without a valid statement index goes into the last block, so it is not lost.
        const int block = at < 0 || at >= n ? int(logs.size()) - 1 : at / kBlockSize;
        logs[std::size_t(block)] << Script.LogLines[i];
    }
    QStringList out;
    for (int b = 0; b < int(logs.size()); ++b) {
        const QStringList statements = Script.Statements.mid(b * kBlockSize, kBlockSize);
        if (statements.isEmpty() && logs[std::size_t(b)].isEmpty())
            continue;
        // Each block logs the changes it makes, so what commits is logged with it.
        out << QStringLiteral("begin\r\n") + statements.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                   TradeStockAdjustStatements(logs[std::size_t(b)]).join(QString()) +
                   QStringLiteral("commit; exception when others then rollback; raise; end;");
    }
    return out;
}

// Each block commits on its own, so a failure in the third leaves the first two in place; the
// failing block rolls back, and the blocks after it are not run. The error reaches the caller as
// KwError with a prefix, after the progress display is closed.
void TTradeStockImp::Execute(const TTradeStockImpScript& Script, IStockImpProgress* Wait)
{
    // An upper estimate for the progress bar, not the exact number of blocks. With a block size of
    // 100, 250 statements and 250 log lines give 2 + 2 + 2 = 6 steps for 3 blocks, so the bar
    // cannot run past its end.
    const int total = int(Script.Statements.size()) / kBlockSize + int(Script.LogLines.size()) / kBlockSize + 2;
    if (Wait) {
        Wait->ShowTip(QStringLiteral("正在执行导入..."), true);
        Wait->SetProgress(0, 0, total);
    }
    int step = 0;
    try {
        for (const QString& block : Blocks(Script)) {
            TKWQuery q;
            q.SetSQLText(block);
            q.ExecSQL();
            if (Wait)
                Wait->SetProgress(++step, 0, total);
        }
    } catch (const KwError& e) {
        if (Wait)
            Wait->Close();
        throw KwError(QStringLiteral("股票池导入时出错:") + e.message());
    }
    if (Wait)
        Wait->Close();
}

// Writes one operation log entry with the names of the analysed pools, separated by commas, and
// returns nothing. It reads analysed_, so it has to run before the next LoadPools; with no pool
// analysed it writes no entry.
void TTradeStockImp::GetPoolNames()
{
    QStringList names;
    for (const auto& p : analysed_)
        names << p->TradeName;
    if (!names.isEmpty())
        WriteOperationLog(5, QStringLiteral("向如下股票池导入证券"), names.join(QLatin1Char(',')));
}

}  // namespace risk
