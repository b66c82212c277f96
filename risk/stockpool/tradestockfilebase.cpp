/*
 * Takes records read from a stock pool file, checks them against an in-memory tree of pools,
 * reports the outcome and sends the accepted changes to the back office. Prepare comes first and
 * loads the operator, the business date, the pools, the markets and the security query. Analyse
 * then resolves each key to a pool, converts the text of its records and applies the accepted ones
 * to the tree, while refusals are written onto the records themselves. MatchRecord turns the
 * records into a report, BuildSendData collects the changed stocks of the tree into sendList_, and
 * SendData passes that list on in batches. Nothing is sent before SendData, so a run can be
 * dropped after the report.
 */
#include "risk/stockpool/tradestockfilebase.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/stockpool/poolservice.h"

#include <QSet>

#include <functional>

namespace risk {

namespace {

// Closes the progress sink however the step ends.
class ProgressGuard {
public:
    explicit ProgressGuard(IStockImpProgress* progress) : progress_(progress) { }
    ~ProgressGuard()
    {
        if (progress_)
            progress_->Close();
    }
    // A copy would close the same sink a second time when it went out of scope.
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    IStockImpProgress* progress_;
};

bool Present(const TATradeStock* s)
{
    // A stock deleted in this run stays in its pool's list with mode 2, so finding an entry does
    // not yet mean that the pool holds the security.
    return s && s->OpMode != 2;
}

// Range A covers range B (0 is open).
bool Covers(const TATradeStock& a, const TATradeStock& b)
{
    // Dates are numbers such as 20250301 and compare directly; equal ends count as covered. A from
    // 20250101 with an open end covers B from 20250301 to 20251231. It does not cover a B with an
    // open begin, because that reaches back before A.
    if (a.BeginDate != 0 && (b.BeginDate == 0 || b.BeginDate < a.BeginDate))
        return false;
    if (a.EndDate != 0 && (b.EndDate == 0 || b.EndDate > a.EndDate))
        return false;
    return true;
}

// One value of a record under its conversion mode: 1 takes a failed value as 0, 0 only an
// empty one, 2 none. False when the record was refused.
template <typename T>
bool ConvertValue(TStockFileRec& rec, int mode, const QString& text,
                  const std::function<bool(const QString&, T&, QString&)>& parse, T& out, const QString& unknownMode,
                  const QString& modeZeroPrefix = QString())
{
    // The mode is checked before the value, so a wrong setting refuses even a record whose text is
    // fine.
    if (mode < 0 || mode > 2) {
        rec.AddError(unknownMode + QString::number(mode), true);
        return false;
    }
    QString failure;
    if (parse(text.trimmed(), out, failure))
        return true;
    // A failed parse may leave its value behind, as a weight of 1.5 does, so the result is set to
    // zero before the mode decides whether the record goes on.
    out = T();
    // Under mode 0 an empty text becomes 0 while "abc" is refused. Under mode 1 both become 0, and
    // under mode 2 both are refused.
    if (mode == 1 || (mode == 0 && text.trimmed().isEmpty()))
        return true;
    rec.AddError((mode == 0 ? modeZeroPrefix : QString()) + failure, true);
    return false;
}

bool ParseDate(const QString& text, int& value, QString& failure)
{
    bool ok = false;
    value = text.toInt(&ok);
    if (!ok) {
        failure = QStringLiteral("日期格式错误:") + text;
        return false;
    }
    // Zero stands for an open date and skips the range check below.
    if (value == 0)
        return true;
    // A day has eight digits: a spreadsheet's serial (40101) would pass as a day of the year 4.
    if (value < 19000101) {
        failure = QStringLiteral("日期格式错误:") + text;
        return false;
    }
    // A number in range must still form a date. The formatted text is thrown away: the call serves
    // as the check, and its exception becomes the reason for the refusal.
    try {
        QString shown;
        kwIntToDate(value, QChar(), shown);
    } catch (const KwError& e) {
        failure = e.message();
        return false;
    }
    return true;
}

// A positive mode is an accepted operation and the same number negated is the refused one: 3 gives
// "修改" and -2 gives "无法删除". Zero and anything beyond 4 either way fall through to the general
// text.
QString ResultText(int opMode)
{
    static const char* const accepted[] = {"增加", "删除", "修改", "转移"};
    static const char* const refused[] = {"无法增加", "无法删除", "无法修改", "无法转移"};
    if (opMode >= 1 && opMode <= 4)
        return QString::fromUtf8(accepted[opMode - 1]);
    if (opMode <= -1 && opMode >= -4)
        return QString::fromUtf8(refused[-opMode - 1]);
    return QStringLiteral("无法导入");
}

template <typename Visit>
void EachPool(TATrade& node, const Visit& visit)
{
    // Visits a pool before the pools below it and leaves out the starting node. A caller that also
    // needs that node has to handle it itself, as pendingBlocks does.
    for (auto& child : node.Children) {
        visit(*child);
        EachPool(*child, visit);
    }
}

}  // namespace

TStockImpControl::TStockImpControl() = default;
TStockImpControl::~TStockImpControl() = default;

void TStockImpControl::Prepare(const QString& TradeType, TTradeStockConfig* Config, const QString& DimSerialText,
                               IStockImpProgress* Progress, TStockFileRecManager* Records)
{
    // Progress may be null and is tested before use, while the other two are required. All three
    // are kept as pointers for the later steps, so the caller's objects must outlive them.
    if (!Config || !Records)
        throw KwError(QStringLiteral("股票池操作缺少设置或记录"));
    config_ = Config;
    records_ = Records;
    progress_ = Progress;
    businessDate_ = GetBusinessDate();
    QString op;
    GetOperatorNo(op);
    operatorNo_ = op.toInt();
    struct_.Init(TradeType, *config_, DimSerialText, businessDate_);

    TKWQuery q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("STOCKPOOL_ADDSTOCKTEMP1"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        pools_.push_back(PoolRow{int(q.FieldByName(QStringLiteral("l_serial_id")).AsInteger()),
                                 q.FieldByName(QStringLiteral("vc_trade_name")).AsString(),
                                 q.FieldByName(QStringLiteral("c_trade_type")).AsString(),
                                 int(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger()),
                                 int(q.FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger())});
    q.Close();
    q.SetQueryName(QStringLiteral("STOCKPOOL_ADDSTOCKTEMP2"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString no = q.FieldByName(QStringLiteral("c_market_no")).AsString();
        // Two ways to recognise a market: by its name and by its number. The second map leads a
        // number to itself and is used just to test whether the number exists.
        marketByName_.insert(q.FieldByName(QStringLiteral("vc_market_name")).AsString(), no);
        marketByNo_.insert(no, no);
    }
    q.Close();
    securities_.clear();
    // Opened here but not walked until securities() is first called. A run that converts no
    // security codes never builds the lookup table.
    securityQuery_ = std::make_unique<TKWQuery>();
    securityQuery_->SetSyncReq(true);
    securityQuery_->SetQueryName(QStringLiteral("STOCKPOOL_ADDSTOCKTEMP3"));
    securityQuery_->Open();
}

const QHash<QString, TStockImpControl::SecurityRow>& TStockImpControl::securities()
{
    // The query doubles as the flag for work still to do: once it has been released, the filled
    // table is returned directly.
    if (!securityQuery_)
        return securities_;
    TKWQuery& q = *securityQuery_;
    TKwField& report = q.FieldByName(QStringLiteral("vc_report_code"));
    TKwField& market = q.FieldByName(QStringLiteral("c_market_no"));
    TKwField& inter = q.FieldByName(QStringLiteral("vc_inter_code"));
    TKwField& type = q.FieldByName(QStringLiteral("c_stock_type"));
    securities_.reserve(q.RecordCount());
    // The key joins code and market, such as "600036|1". If two rows share a key, the later one
    // replaces the earlier.
    for (q.First(); !q.Eof(); q.Next())
        securities_.insert(report.AsString() + QLatin1Char('|') + market.AsString(),
                           SecurityRow{inter.AsString(), type.AsString()});
    // Released after the loop because the four field references above belong to this query.
    securityQuery_.reset();
    return securities_;
}

int TStockImpControl::keyPool(const QString& Key, QString& Error) const
{
    // In this mode the key is the serial itself, so " 1002 " gives 1002. Whether such a pool
    // exists is not tested here; CheckStock refuses the record if it does not. Error is written
    // only on failure, and the caller judges by it, so it has to be empty on entry.
    if (config_->ConvertSerialIdMode == 0) {
        bool ok = false;
        const int serial = Key.trimmed().toInt(&ok);
        if (!ok)
            Error = QStringLiteral("维度序号格式错误:") + Key;
        return serial;
    }
    if (config_->ConvertSerialIdMode != 1) {
        Error = QStringLiteral("未知维度序号转换模式:ConvertSerialIdMode=") + QString::number(config_->ConvertSerialIdMode);
        return 0;
    }
    // The filters narrow the search by name only. An empty filter lets every pool pass, and a pool
    // has to satisfy all those that are set.
    const bool filtered = !config_->GetFilter().isEmpty();
    for (const PoolRow& p : pools_) {
        if (filtered &&
            ((!config_->TradeTypeFilter.isEmpty() && p.tradeType != config_->TradeTypeFilter) ||
             (!config_->FundFilter.isEmpty() && QString::number(p.fund) != config_->FundFilter.trimmed()) ||
             (!config_->DimLayerFilter.isEmpty() && QString::number(p.layer) != config_->DimLayerFilter.trimmed())))
            continue;
        // The comparison is exact and the first match wins, so where pools share a name the
        // filters decide which one is reached.
        if (p.name == Key)
            return p.serial;
    }
    Error = QStringLiteral("找不到对应的维度序号:") + Key;
    return 0;
}

bool TStockImpControl::convertMarket(TStockFileRec& Rec, QString& Market)
{
    const QString text = Rec.MarketNo.trimmed();
    if (config_->ConvertMarketNoMode == 0) {
        Market = Rec.MarketNo;
        return true;
    }
    if (config_->ConvertMarketNoMode != 1) {
        Rec.AddError(QStringLiteral("未知交易市场转换模式:ConvertMarketNoMode=") +
                         QString::number(config_->ConvertMarketNoMode),
                     true);
        return false;
    }
    // An empty market is accepted and stays empty; convertInterCode then tries the two exchanges
    // itself. The fixed names come before the tables, so "深圳" gives "2" whatever the market table
    // holds.
    if (text.isEmpty())
        Market.clear();
    else if (text == u"1" || text == u"上海" || text.startsWith(u"上交所"))
        Market = QStringLiteral("1");
    else if (text == u"2" || text == u"深圳" || text.startsWith(u"深交所"))
        Market = QStringLiteral("2");
    else if (text == u"5" || text == u"银行间")
        Market = QStringLiteral("5");
    else if (text == u"6" || text == u"场外")
        Market = QStringLiteral("6");
    else if (marketByName_.contains(text))
        Market = marketByName_.value(text);
    else if (marketByNo_.contains(text))
        Market = text;
    else {
        Rec.AddError(QStringLiteral("市场代码不存在！"), true);
        return false;
    }
    return true;
}

bool TStockImpControl::convertInterCode(TStockFileRec& Rec, const QString& Market)
{
    // The code is taken as it stands and no security is looked up, so the refusals by security
    // type below do not apply in this mode.
    if (config_->ConvertInterCodeMode == 0)
        return true;
    if (config_->ConvertInterCodeMode != 1) {
        Rec.AddError(QStringLiteral("未知证券代码转换模式:ConvertInterCodeMode=") +
                         QString::number(config_->ConvertInterCodeMode),
                     true);
        return false;
    }
    const QString code = Rec.InterCode.trimmed();
    const SecurityRow* found = nullptr;
    // Without a market, "1" is tried before "2" and the first hit wins, so a code known on both
    // resolves to market 1.
    for (const QString& m : Market.isEmpty() ? QStringList{QStringLiteral("1"), QStringLiteral("2")} : QStringList{Market}) {
        const QHash<QString, SecurityRow>& known = securities();
        const auto it = known.constFind(code + QLatin1Char('|') + m);
        if (it != known.constEnd()) {
            // Points into the member table, which does not change after it is filled, so the
            // pointer stays good after the loop.
            found = &*it;
            break;
        }
    }
    if (!found) {
        Rec.AddError(QStringLiteral("找不到对应的证券信息"), true);
        return false;
    }
    if (found->stockType == u"w") {
        Rec.AddError(QStringLiteral("不允许导入指数"), true);
        return false;
    }
    if (found->stockType == u"x") {
        Rec.AddError(QStringLiteral("不允许导入国债标准券"), true);
        return false;
    }
    // From here on the record carries the inter code, and the report shows that one. A record
    // refused above keeps the code it came with.
    Rec.InterCode = found->interCode;
    return true;
}

bool TStockImpControl::convert(TStockFileRec& Rec, TATradeStock& Item)
{
    QString market;
    // The market goes first because the code lookup needs it as half of its key.
    if (!convertMarket(Rec, market) || !convertInterCode(Rec, market))
        return false;
    Item.InterCode = Rec.InterCode.trimmed();
    Item.Memo.clear();
    // A deletion needs nothing but the code, so an unreadable weight, memo or date does not stop
    // it.
    if (Rec.OpMode == 2)
        return true;

    // The weight is a fraction: "0.25" means 25 percent and "25" is refused. The failure text is
    // set in advance, since ConvertValue reads it only when the parse returns false.
    const std::function<bool(const QString&, double&, QString&)> weight = [](const QString& t, double& v, QString& f) {
        bool ok = false;
        v = t.toDouble(&ok);
        f = QStringLiteral("证券权重取值范围0.000000%~100.000000%");
        return ok && v >= 0 && v <= 1;
    };
    const std::function<bool(const QString&, qint64&, QString&)> amount = [](const QString& t, qint64& v, QString& f) {
        bool ok = false;
        v = t.toLongLong(&ok);
        f = ok ? QStringLiteral("股本取值不能小于0") : QStringLiteral("股本格式错误:") + t;
        return ok && v >= 0;
    };
    const std::function<bool(const QString&, int&, QString&)> beginDate = ParseDate;
    const int today = businessDate_;
    // An end date of today is still accepted, and 0 is left open. The business date is copied into
    // the lambda so the comparison uses the date fetched by Prepare.
    const std::function<bool(const QString&, int&, QString&)> endDate = [today](const QString& t, int& v, QString& f) {
        if (!ParseDate(t, v, f))
            return false;
        if (v != 0 && v < today) {
            f = QStringLiteral("有效截止日期不能小于当前日期");
            return false;
        }
        return true;
    };
    // The conversions are chained, so the first failure ends them and the record carries that one
    // reason.
    if (!ConvertValue(Rec, config_->ConvertStockPowerMode, Rec.StockPower, weight, Item.StockPower,
                      QStringLiteral("未知证券权重转换模式:ConvertStockPowerMode=")) ||
        !ConvertValue(Rec, config_->ConvertNearAmountMode, Rec.NearAmount, amount, Item.NearAmount,
                      QStringLiteral("未知证券权重转换模式:ConvertNearAmountMode=")))
        return false;

    Item.Memo = Rec.Memo;
    // The length is counted in GBK bytes, where a Chinese character takes two: 100 characters fit,
    // 101 make 202 bytes. Mode 0 then refuses the record and mode 1 cuts the memo. A memo that
    // fits passes without the mode being looked at.
    if (GbkByteLength(Rec.Memo) > 200) {
        if (config_->ConvertMemoMode == 0) {
            Rec.AddError(QStringLiteral("备注最大不能超过200字节（100个汉字）"), true);
            return false;
        }
        if (config_->ConvertMemoMode != 1) {
            Rec.AddError(QStringLiteral("未知备注转换模式:ConvertMemoMode=") + QString::number(config_->ConvertMemoMode),
                         true);
            return false;
        }
        Item.Memo = GbkLeft(Rec.Memo, 200);
    }
    if (!ConvertValue(Rec, config_->ConvertBeginDateMode, Rec.BeginDate, beginDate, Item.BeginDate,
                      QStringLiteral("未知日期转换模式:ConvertBeginDateMode=")) ||
        !ConvertValue(Rec, config_->ConvertEndDateMode, Rec.EndDate, endDate, Item.EndDate,
                      QStringLiteral("未知日期转换模式:ConvertEndDateMode="), QStringLiteral("有效截止日期格式错误:")))
        return false;
    // Compared only after both dates have been converted. An open end passes, an open begin is 0
    // and lies before any end, and a range of a single day is allowed.
    if (Item.EndDate != 0 && Item.EndDate < Item.BeginDate) {
        Rec.AddError(QStringLiteral("有效截止日期不能小于开始日期"), true);
        return false;
    }
    return true;
}

void TStockImpControl::Analyse()
{
    if (!config_ || !records_)
        throw KwError(QStringLiteral("股票池操作未准备"));
    ProgressGuard guard(progress_);
    for (int k = 0; k < records_->KeyCount(); ++k) {
        if (progress_) {
            progress_->ShowTip(QStringLiteral("分析数据中..."), true);
            progress_->SetProgress(k + 1, 0, records_->KeyCount());
        }
        const auto& recs = records_->Records(k);
        QString error;
        const int serial = keyPool(records_->Key(k), error);
        // The right is tested by containment, so "12" is enough here. A serial without a pool
        // passes this point and is refused record by record in CheckStock.
        if (error.isEmpty() && config_->CheckRight)
            if (TATrade* pool = struct_.FindPool(serial); pool && !pool->vc_right.contains(QLatin1Char('1')))
                error = QStringLiteral("没有[") + pool->Caption() + QStringLiteral("]操作权限");
        if (!error.isEmpty()) {
            // An error of the key applies to each record below it. Going straight to the next key
            // also skips the replacement step, so a key that cannot be resolved or lacks the right
            // removes nothing from a pool.
            for (const auto& rec : recs)
                rec->AddError(error, true);
            continue;
        }
        for (const auto& rec : recs) {
            // Modes outside 1 to 4 are not operations, so such a record is passed over and keeps
            // whatever text it already has.
            if (rec->OpMode < 1 || rec->OpMode > 4)
                continue;
            auto item = std::make_unique<TATradeStock>();
            item->SerialId = serial;
            if (!convert(*rec, *item))
                continue;
            item->Contain = QStringLiteral("0");
            // The link back lets a later check write its refusal onto the record the item came
            // from. The records must therefore live as long as the items.
            item->Rec = rec.get();
            item->OpMode = rec->OpMode;
            item->OperatorNo = rec->OperatorNo;
            item->InputNo = rec->InputNo;
            item->BatchNo = rec->BatchNo;
            item->OriginSerialId = rec->OriginSerialId;
            // Marks additions and moves as bringing a security in. Under review, checkFigures
            // counts the waiting requests with this flag towards the pool's limit.
            item->InputFlag = rec->OpMode == 1 || rec->OpMode == 4 ? QStringLiteral("1") : QStringLiteral("0");
            CheckStock(item);
        }
        // Has to follow the loop over the records: only then do the stocks named by the file carry
        // a mode, which is how the rest are recognised.
        if (config_->DuplicateMode == 1 && config_->ReplaceMode == 1)
            if (TATrade* pool = struct_.FindPool(serial))
                replaceUnnamed(*pool);
    }
}

bool TStockImpControl::pendingBlocks(TATrade& Pool, const TATradeStock& Item)
{
    std::vector<TATrade*> pools;
    QSet<TATrade*> seen;
    // The set keeps a pool from being listed twice and the vector keeps the order, which decides
    // which pool the error names. Null is accepted, so a missing company pool needs no test of its
    // own.
    const auto add = [&](TATrade* p) {
        if (p && !p->IsRoot() && !seen.contains(p)) {
            seen.insert(p);
            pools.push_back(p);
        }
    };
    // Climbs to the topmost pool below the root and takes everything under it. For a pool 1003
    // under 1002 under 1001, a request waiting in another child of 1001 blocks as well.
    TATrade* top = &Pool;
    while (top->Parent && !top->Parent->IsRoot())
        top = top->Parent;
    add(top);
    EachPool(*top, [&](TATrade& p) { add(&p); });
    if (config_->CheckCompany) {
        add(Pool.CompanyPool);
        for (TATrade* d : Pool.Dependants)
            add(d);
    }
    // Siblings directly below the root are not in the tree collected above, so they have to be
    // added separately.
    if (config_->CheckMutex && Pool.Parent)
        for (TATrade* sibling : Pool.Parent->ChildrenListing(Item.InterCode))
            add(sibling);
    // The origin is tested too, so a request that does not stem from the pending table does not
    // block the item.
    for (TATrade* p : pools)
        if (const TATradeStock* pending = p->FindPending(Item.InterCode); pending && pending->OriginTable == kTablePending) {
            Item.Rec->AddError(QLatin1Char('[') + p->Caption() + QStringLiteral("]存在待复核记录"), true);
            return true;
        }
    return false;
}

bool TStockImpControl::checkFigures(TATrade& Pool, TATradeStock& Item)
{
    const bool review = config_->ReviewMode;
    const QString& code = Item.InterCode;
    TStockFileRec& rec = *Item.Rec;
    // What a pool holds of the security: its waiting request first under review.
    const auto holding = [&](TATrade& p) -> TATradeStock* {
        // Under review a waiting request outweighs the stock table. A waiting deletion counts as
        // not held although the stock is still there, and any other request supplies the dates to
        // compare with.
        if (review)
            if (TATradeStock* pending = p.FindPending(code))
                return pending->PendingMode() == 2 ? nullptr : pending;
        TATradeStock* s = p.FindStock(code);
        return Present(s) ? s : nullptr;
    };
    // Returns false so that a check can record its reason and leave in one statement; the first
    // check that fails gives the reason.
    const auto refuse = [&rec](const QString& text) {
        rec.AddError(text, true);
        return false;
    };

    // Only additions and moves make a pool grow, and a maximum of 0 means no limit. The count is
    // taken before the item is applied: with a limit of 3, two held securities let it in and three
    // refuse it.
    if ((Item.OpMode == 1 || Item.OpMode == 4) && config_->CheckLimit && Pool.l_max_amount > 0) {
        int count = 0;
        // Counts by the table a stock ends up in, so one removed earlier in this run has already
        // freed its place. The comparison adds 1 or 0.
        for (const auto& s : Pool.GetStocks())
            count += s->FinallyTable == kTableValid || s->FinallyTable == kTableInvalid;
        if (review)
            for (const auto& s : Pool.GetPendingStocks())
                count += s->InputFlag == u"1";
        if (count >= Pool.l_max_amount)
            return refuse(review ? QStringLiteral("超过股票池(含增加待复核)的证券数量限制!")
                                 : QStringLiteral("超过股票池的证券数量限制!"));
    }
    if (config_->CheckContain) {
        if (Pool.Parent && !Pool.Parent->IsRoot()) {
            const TATradeStock* h = holding(*Pool.Parent);
            if (!h)
                return refuse(QStringLiteral("上级股票池未包含该证券!"));
            if (!Covers(*h, Item))
                return refuse(QStringLiteral("上级股票池有效时间范围小于当前有效时间范围!"));
        }
        // The same rule seen from above: the new range must still cover what the pools below hold.
        // Ending a parent's stock at 20250630 is refused while a child holds it until 20251231.
        for (auto& child : Pool.Children)
            if (const TATradeStock* s = child->FindStock(code); Present(s) && !Covers(Item, *s))
                return refuse(QStringLiteral("下级股票池有效时间范围大于当前有效时间范围!"));
    }
    if (config_->CheckMutex && !config_->RemoveMutex && Pool.Parent) {
        for (TATrade* sibling : Pool.Parent->ChildrenListing(code)) {
            // The pool does not exclude itself, and the source of a move does not count either,
            // because it gives the security up.
            if (sibling == &Pool || (Item.OpMode == 4 && sibling->l_serial_id == Item.OriginSerialId))
                continue;
            bool holds = false;
            if (review) {
                const TATradeStock* pending = sibling->FindPending(code);
                // As in holding, a waiting request decides before the stock table, so a sibling
                // whose deletion is waiting does not stand in the way.
                holds = pending ? pending->PendingMode() != 2 : sibling->FindStock(code) != nullptr;
            } else {
                holds = Present(sibling->FindStock(code));
            }
            if (holds)
                return refuse(QStringLiteral("该证券已经包含在同级股票池中!"));
        }
    }
    if (config_->CheckCompany) {
        // The rule runs in one of two directions. A pool with a company pool must fit inside that
        // one; a pool without one must itself cover what its dependants hold.
        if (Pool.CompanyPool) {
            const TATradeStock* h = holding(*Pool.CompanyPool);
            if (!h)
                return refuse(QStringLiteral("从属的公司级股票池中未包含该证券!"));
            if (!Covers(*h, Item))
                return refuse(QStringLiteral("从属的公司级股票池有效时间范围小于当前有效时间范围!"));
        } else {
            for (TATrade* d : Pool.Dependants)
                if (const TATradeStock* s = d->FindStock(code); Present(s) && !Covers(Item, *s))
                    return refuse(QStringLiteral("从属的产品级股票池有效时间范围小于当前有效时间范围!"));
        }
    }
    return true;
}

void TStockImpControl::CheckStock(std::unique_ptr<TATradeStock>& Item)
{
    TStockFileRec& rec = *Item->Rec;
    TATrade* pool = struct_.FindPool(Item->SerialId);
    if (!pool) {
        rec.AddError(QStringLiteral("找不到对应的维度!"), true);
        return;
    }
    const int op = Item->OpMode;
    TATrade* source = op == 4 ? struct_.FindPool(Item->OriginSerialId) : nullptr;
    // A move touches two pools, so a waiting request around either of them stops it.
    if (config_->ReviewMode && (pendingBlocks(*pool, *Item) || (source && pendingBlocks(*source, *Item))))
        return;
    // A deletion skips these checks, since limits and containment concern what a pool is to hold.
    if (op != 2 && !checkFigures(*pool, *Item))
        return;
    // Copied first, and op above likewise: ApplyStock gets the owning pointer by reference, so
    // Item is not read after that call.
    const QString code = Item->InterCode;
    if (pool->ApplyStock(Item) < 0)
        return;
    if (op == 2) {
        ++DeleteCount;
        return;
    }
    // Counts changes and moves as well as additions, as everything but a deletion arrives here.
    ++AddCount;
    // A move onto the same pool must not remove the stock just applied. Otherwise the applied
    // entry is looked up again, in the waiting list under review, and handed to the source pool so
    // that it gives up its own.
    if (source && source != pool) {
        TATradeStock* applied = config_->ReviewMode ? pool->FindPending(code) : pool->FindStock(code);
        if (applied)
            source->RemoveStock(*applied);
    }
}

void TStockImpControl::replaceUnnamed(TATrade& Pool)
{
    TATradeStockList& stocks = Pool.GetStocks();
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        TATradeStock& s = *stocks[i];
        // A mode other than 0 means that this run has already dealt with the stock. If a pool
        // holds A, B and C and the file changed only A, then B and C go on to be deleted.
        if (s.OpMode != 0 || (s.FinallyTable != kTableValid && s.FinallyTable != kTableInvalid))
            continue;
        // No line of the file stands behind this deletion, so a record is made for it. It gives
        // the stock a place for errors and MatchRecord a line to show, filed under the pool's
        // name.
        TStockFileRec* rec = implicit_.AddRecord(Pool.vc_trade_name);
        rec->OpMode = 2;
        rec->InterCode = s.InterCode;
        rec->SerialId = QString::number(Pool.l_serial_id);
        s.OpMode = 2;
        s.FinallyTable = kTableRemoved;
        s.Rec = rec;
        ++DeleteCount;
        // A pool below may not keep what the pool above has lost, so the deletion is carried down;
        // the dependants of a company pool follow the same rule.
        if (config_->CheckContain)
            for (auto& child : Pool.Children)
                child->RemoveStock(s);
        if (config_->CheckCompany)
            for (TATrade* d : Pool.Dependants)
                d->RemoveStock(s);
    }
}

int TStockImpControl::MatchRecord(IStockImpReport* Report, const QString& Caption)
{
    if (!Report || !records_)
        return 0;
    ProgressGuard guard(progress_);
    if (progress_)
        progress_->ShowTip(QStringLiteral("生成分析报告..."), true);
    // Becomes true as soon as one record is still an operation, and is passed to the report at the
    // end of its caption.
    bool accepted = false;
    for (int k = 0; k < records_->KeyCount(); ++k) {
        const QString& key = records_->Key(k);
        QString poolName = key;
        // The key is a serial here, so the report needs the pool's name in its place. A key that
        // matches no pool gets one line for the whole key, and its records are not listed singly.
        if (config_->ConvertSerialIdMode == 0) {
            bool ok = false;
            const int serial = key.trimmed().toInt(&ok);
            const auto it = std::find_if(pools_.begin(), pools_.end(), [&](const PoolRow& p) { return p.serial == serial; });
            if (!ok || it == pools_.end()) {
                Report->AddLine(QStringLiteral("无法导入"), QStringLiteral("其他"), QStringLiteral("找不到对应的维度"), key);
                continue;
            }
            poolName = it->name;
        }
        for (const auto& rec : records_->Records(k)) {
            accepted = accepted || (rec->OpMode >= 1 && rec->OpMode <= 4);
            Report->AddLine(ResultText(rec->OpMode), poolName, rec->GetErrorText(), rec->InterCode);
        }
    }
    // These deletions come from the replacement and are in no file. They count as accepted, so a
    // run that only removes stocks can still be confirmed. Their keys are pool names already.
    for (int k = 0; k < implicit_.KeyCount(); ++k)
        for (const auto& rec : implicit_.Records(k)) {
            accepted = true;
            Report->AddLine(QStringLiteral("删除"), implicit_.Key(k), rec->GetErrorText(), rec->InterCode);
        }
    // Keeps the caption up to the first bar and appends the flag, so "A|B" with something to carry
    // out becomes "A|1".
    return Report->Show(Caption.section(QLatin1Char('|'), 0, 0) + (accepted ? QStringLiteral("|1") : QStringLiteral("|0")));
}

void TStockImpControl::addPoolRows(TATrade& Pool)
{
    const bool review = config_->ReviewMode;
    // A list that was not read holds no change of this run, so the pool is passed over without
    // calling its getter.
    if (!(review ? Pool.PendingRead() : Pool.StocksRead()))
        return;
    for (const auto& s : review ? Pool.GetPendingStocks() : Pool.GetStocks())
        if (s->OpMode != 0)
            sendList_.push_back(BuildPoolStockRecord(Pool, *s));
}

RIN_STOCKPOOLSTOCK TStockImpControl::BuildPoolStockRecord(const TATrade& Pool, const TATradeStock& Stock) const
{
    RIN_STOCKPOOLSTOCK row;
    row.l_finally_table = Stock.FinallyTable;
    row.l_op_mode = Stock.OpMode;
    // Texts are cut to byte lengths in GBK, not to characters, so Chinese text takes up twice the
    // room.
    row.vc_batch_no = GbkLeft(Stock.BatchNo, 64);
    row.l_serial_id = Pool.l_serial_id;
    row.vc_inter_code = GbkLeft(Stock.InterCode, 8);
    row.en_stock_power = Stock.StockPower;
    row.c_contain = Stock.Contain;
    row.l_add_date = row.l_date = businessDate_;
    row.vc_memo = GbkLeft(Stock.Memo, 200);
    row.l_near_amount = int(Stock.NearAmount);
    row.l_fund_id = Pool.l_fund_id;
    row.c_trade_type = Pool.TradeType.left(1);
    row.l_origin_table = Stock.OriginTable;
    // A stock with an operator of its own comes from a request someone else made: that operator
    // stays the maker and the current one becomes the checker. With maker 7 and current operator 1
    // the row carries 7 and 1; without a maker it carries 1 and 0.
    row.l_operator_no = Stock.OperatorNo != 0 ? Stock.OperatorNo : operatorNo_;
    row.l_checkoperator_no = Stock.OperatorNo != 0 ? operatorNo_ : 0;
    // A review's rows name the request they carry out; the back office reads its maker there.
    row.l_input_no = Stock.OperatorNo != 0 ? int(Stock.InputNo) : 0;
    // Only a move has a source pool; for the other modes the field keeps its initial value.
    if (Stock.OpMode == 4)
        row.l_origin_serial_id = Stock.OriginSerialId;
    return row;
}

void TStockImpControl::BuildSendData()
{
    ProgressGuard guard(progress_);
    if (progress_)
        progress_->ShowTip(QStringLiteral("构建发送数据..."), true);
    // Emptied first, so building twice does not send the same rows twice.
    sendList_.clear();
    for (const auto& root : struct_.Roots())
        EachPool(*root, [this](TATrade& p) { addPoolRows(p); });
}

bool TStockImpControl::SendData()
{
    bool ok = true;
    const std::size_t total = sendList_.size();
    // The last batch may be shorter, and an empty list makes no call and returns true. The batch
    // number serves the message alone.
    for (std::size_t at = 0, batch = 1; at < total; at += kBatchRows, ++batch) {
        std::vector<const TInterfaceRecord*> rows;
        // The pointers lead into sendList_, so the list must not change until the call has
        // returned.
        for (std::size_t i = at; i < std::min(total, at + kBatchRows); ++i)
            rows.push_back(&sendList_[i]);
        QString text;
        const TPoolCall result = CallPoolRows(QStringLiteral("svc_poolstockoperator"), rows, text);
        // If the call itself fails the remaining batches are not sent. Batches that went through
        // before it are not taken back here.
        if (result == TPoolCall::CallFailed) {
            ShowMessageBox(QStringLiteral("操作失败:") + text, QStringLiteral("提示"));
            return false;
        }
        // A refusal concerns its own batch: it is shown, the following batches are still sent, and
        // the result ends up false. One false can therefore stand for a run that was partly
        // carried out.
        if (result == TPoolCall::Refused) {
            ShowMessageBox(
                (batch == 1 ? QStringLiteral("证券操作出错:")
                            : QStringLiteral("证券操作分批处理：第") + QString::number(batch) + QStringLiteral("笔出错:")) +
                    text,
                QStringLiteral("提示"));
            ok = false;
        }
    }
    return ok;
}

}  // namespace risk
