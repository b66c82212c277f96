/*
 * Decides for each instruction of a batch whether cash and position suffice and, if not, whether
 * the shortage forbids it. Control types, as GetInstrControlTypes works them out, choose the
 * checks. A TEnableCheck sorts the items into cash lines and positions, pools the needs that draw
 * on the same cash, compares, may read balances again, and then judges what is still short. The
 * answer is left in Status: 0 enough, 1 forbidden, 2 short but not forbidden. Until a shortage is
 * judged, 1 only means not passed yet, so the order of steps in Run matters.
 */
#include "instructions/engine/instrenable.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/shortfall.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/instr/instrrepo.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace instructions {

using cache::Text;

namespace {

// One pool of cash, shared by the lines with the same fund, unit, currency and market. Members
// ending in 0 serve items of CashControlType "0", those ending in 1 serve type "1".
struct TCashUsage {
    int Fund = 0;
    int Asset = 0;
    QString Currency;
    QString Market;
    double Available0 = 0, Available1 = 0;
    double Need0 = 0, Need1 = 0;
    // "0" while a single line makes up the need, "1" once several do, "2" if they do so with unit
    // -1.
    QString Shared = QStringLiteral("0");
};

// The cash demand of one instruction. It owns nothing: Item belongs to the caller's batch and
// Usage to usages_.
struct TCashLine {
    int Fund = 0;
    int Asset = 0;
    QString Currency;
    QString Market;
    double Need = 0;
    // Null marks a line not yet linked to a pool, and BuildCashUsage works only from those.
    TCashUsage* Usage = nullptr;
    TInstrEnable* Item = nullptr;
};

using TLines = std::vector<TCashLine>;
// The available cash of a (fund, asset unit, currency, market) read from the back office.
using TFetched = QHash<QString, std::pair<double, double>>;

// The separators keep neighbouring numbers apart: fund 1 with unit 23 and fund 12 with unit 3
// would otherwise both begin with 123.
QString UsageKey(int Fund, int Asset, const QString& Currency, const QString& Market)
{
    return QString::number(Fund) + QLatin1Char('|') + QString::number(Asset) + QLatin1Char('|') + Currency +
           QLatin1Char('|') + Market;
}

// QString finds an empty text in any string, so an empty point has to be refused first.
bool Contains(const QString& Points, const QString& Point)
{
    return !Point.isEmpty() && Points.contains(Point);
}

// Serves a single check, because its lists and caches are never reset. It keeps raw pointers to
// the items, so the batch must outlive Run.
class TEnableCheck {
public:
    explicit TEnableCheck(QString point) : point_(std::move(point)), start_(GetPerfCounter()) { }

    void Run(const TInstrEnableBatch& Batch)
    {
        Log(QStringLiteral("函数进入..."), false);
        Prepare(Batch);
        Log(QStringLiteral("预处理完成"));
        // Outside this window a shortage is final on the first figures, and no second read is
        // made.
        window_ = GetSystemParameter(60030, false).toBool() && GetServerTime() < GetSystemParameter(60031, 140000).toInt();
        forced_ = GetSystemParameter(60404, false).toBool();
        p20404_ = GetSystemParameter(20404, QStringLiteral("0")).toString();
        // Normally the balances the caller put into the items are used. Forced mode reads cash and
        // foreign balances afresh before comparing, while the futures_ lines rely on the items'
        // own figures in both modes.
        if (!forced_) {
            BuildCashUsage(cash_, nullptr);
            BuildCashUsage(futures_, nullptr);
            Log(QStringLiteral("构建资金占用列表"));
        } else {
            ReGetBalanceEnable(cash_);
            for (TCashLine& line : foreign_)
                ReGetForeExEnable(line);
            BuildCashUsage(futures_, nullptr);
            Log(QStringLiteral("函数内部重新取可用"));
        }
        // The comparison comes first in the condition because it must run in any case. A second
        // read follows only for a shortage inside the window, and is pointless in forced mode,
        // where the figures are already fresh. Items that passed the first time stay at 0.
        if (ComparePass(cash_, false) && window_ && !forced_) {
            ReGetBalanceEnable(cash_);
            ComparePass(cash_, false);
        }
        ComparePass(futures_, true);
        // every foreign-exchange line is compared on its own
        for (TCashLine& line : foreign_) {
            if (line.Item->Status != 1)
                continue;
            if (EnoughForeign(line))
                line.Item->Status = 0;
            else if (window_ && !forced_) {
                ReGetForeExEnable(line);
                if (EnoughForeign(line))
                    line.Item->Status = 0;
            }
        }
        // By now a cash item still at 1 is truly short, so its shortage can be judged.
        DecideCashShortfall(cash_);
        DecideCashShortfall(futures_);
        DecideCashShortfall(foreign_);
        Log(QStringLiteral("头寸可用检查完成"));
        // Comes last, since it skips items that the cash verdict already forbids and must not
        // overwrite that verdict.
        CheckPositions();
        Log(QStringLiteral("数量可用检查完成"));
        WriteDebugLog(QStringLiteral("[CheckInstrEnable]函数退出，总耗时") + QString::number(GetElapsedMs(-1, start_)) +
                      QStringLiteral("毫秒"));
    }

private:
    void Log(const QString& step, bool timed = true) const
    {
        WriteDebugLog(QStringLiteral("[CheckInstrEnable]") + step +
                      (timed
                           ? QStringLiteral("，已耗时") + QString::number(GetElapsedMs(-1, start_)) + QStringLiteral("毫秒")
                           : QString()));
    }

    // Fills in the fund, which the later date and forbid-point lookups need, and throws on an
    // unknown combi or, for cash items, an unknown security. Control types "12" put an item on
    // both a cash list and the position list, while "0" puts it on neither and leaves its Status
    // as it came.
    void Prepare(const TInstrEnableBatch& Batch)
    {
        for (TInstrEnable* item : Batch) {
            const RCombi* combi = cache::Combi(item->CombiId);
            if (!combi)
                throw KwError(QStringLiteral("组合[") + QString::number(item->CombiId) + QStringLiteral("]不存在"));
            item->FundId = combi->FundId;
            if (item->ControlTypes.contains(QLatin1Char('1'))) {
                const RStockinfo* s = cache::Stock(item->InterCode);
                if (!s)
                    throw KwError(QStringLiteral("证券[") + item->InterCode + QStringLiteral("]不存在"));
                // Currency and market are cut to three characters and one, so that lines of the
                // same pool compare equal.
                TCashLine line{combi->FundId,
                               combi->AssetId,
                               Text(s->Currency).left(3),
                               Text(s->Market).left(1),
                               item->Balance,
                               nullptr,
                               item};
                if (item->BusinClass == QLatin1String("4"))
                    futures_.push_back(line);
                else if (item->BusinClass == QLatin1String("W"))
                    foreign_.push_back(line);
                else
                    cash_.push_back(line);
                item->Status = 1;
            }
            if (item->ControlTypes.contains(QLatin1Char('2'))) {
                item->Status = 1;
                positions_.push_back(item);
            }
        }
    }

    // Links every line to the record of its cash and sums the needs of the lines sharing it.
    void BuildCashUsage(TLines& lines, const TFetched* fetched)
    {
        // The first line without a pool opens one, and the inner loop links its fellows to it, so
        // they are skipped when their turn comes.
        for (TCashLine& line : lines) {
            if (line.Usage)
                continue;
            auto record = std::make_unique<TCashUsage>();
            record->Fund = line.Fund;
            record->Asset = line.Asset;
            record->Currency = line.Currency;
            record->Market = line.Market;
            if (fetched) {
                // A pool with no answer keeps zero available, so any positive need on it is short.
                const auto it = fetched->constFind(UsageKey(line.Fund, line.Asset, line.Currency, line.Market));
                if (it != fetched->constEnd()) {
                    record->Available0 = it->first;
                    record->Available1 = it->second;
                }
            }
            TCashUsage* r = record.get();
            usages_.push_back(std::move(record));
            for (TCashLine& other : lines) {
                if (other.Fund != r->Fund || other.Asset != r->Asset)
                    continue;
                if (other.Currency == r->Currency && other.Market == r->Market) {
                    other.Usage = r;
                    // Without fetched balances the pool takes the figure from its items. If
                    // several items of one type share it, the last one's figure stands.
                    if (!fetched) {
                        if (other.Item->CashControlType == QLatin1String("1"))
                            r->Available1 = other.Item->EnableBalance;
                        else
                            r->Available0 = other.Item->EnableBalance;
                    }
                }
                // Needs add up over the whole currency, not just the pool's market. Take lines of
                // 60 in market 1 and 50 in market 2 with the same fund, unit and currency: they
                // get two pools, each with Need1 110, so 100 available is short for type "1" items
                // in both.
                if (other.Need > 0 && other.Currency == r->Currency) {
                    // With parameter 20404 at "0" the needs of type "1" items do not weigh on type
                    // "0" cash. Need1 takes in both types regardless.
                    if (!(p20404_ == QLatin1String("0") && other.Item->CashControlType == QLatin1String("1"))) {
                        MarkShared(*r, r->Need0);
                        r->Need0 += other.Need;
                    }
                    MarkShared(*r, r->Need1);
                    r->Need1 += other.Need;
                }
            }
        }
    }

    // Must be called before the need is added, so that a positive sum means an earlier line
    // already draws on the cash. For needs of 60 and 50 the first call sees 0 and changes nothing,
    // the second sees 60 and sets the flag.
    static void MarkShared(TCashUsage& r, double sum)
    {
        if (r.Shared == QLatin1String("0") && sum > 0)
            r.Shared = r.Asset == -1 ? QStringLiteral("2") : QStringLiteral("1");
    }

    // True when a line was short.
    static bool ComparePass(TLines& lines, bool halfEven)
    {
        const auto r2 = [halfEven](double x) { return halfEven ? orders::RoundHalfEven(x, 2) : RoundToDigits(x, 2); };
        bool shortage = false;
        for (TCashLine& line : lines) {
            TInstrEnable* item = line.Item;
            // Items that passed an earlier round are not compared again.
            if (item->Status != 1 || !line.Usage)
                continue;
            const TCashUsage& u = *line.Usage;
            const QString type = item->CashControlType;
            double need = 0, available = 0;
            bool typed = true;
            if (type == QLatin1String("0")) {
                need = u.Need0;
                available = u.Available0;
            } else if (type == QLatin1String("1")) {
                need = u.Need1;
                available = u.Available1;
            } else {
                // An item with any other control type is not measured against cash and passes.
                typed = false;
            }
            // Both sides are rounded to two places first, so a need of 100.004 against 100.00
            // passes. A need that rounds to zero passes even when the available cash is negative.
            if (typed && FloatGreater(r2(need), 0) && FloatLess(r2(available), r2(need))) {
                // A short item reports the figures of the pool, so TotalNeed may exceed its own
                // balance.
                item->TotalNeed = need;
                item->EnableBalance = available;
                item->SharedFlag = u.Shared;
                shortage = true;
            } else {
                item->Status = 0;
            }
        }
        return shortage;
    }

    // Uses the item's own balance, with no pooling. Equal amounts pass, but unlike in ComparePass
    // a zero need against a negative balance is short.
    static bool EnoughForeign(const TCashLine& line)
    {
        return !FloatLess(RoundToDigits(line.Item->EnableBalance, 2), RoundToDigits(line.Need, 2));
    }

    // Asks for the balance once per distinct pool, then rebuilds the pools of these lines from the
    // answers. A failed query or a single failed row throws and ends the whole check.
    void ReGetBalanceEnable(TLines& lines)
    {
        const std::int64_t start = GetPerfCounter();
        const auto log = [start](const QString& step, bool timed = true) {
            WriteDebugLog(
                QStringLiteral("[ReGetBalanceEnable]") + step +
                (timed ? QStringLiteral("，已耗时") + QString::number(GetElapsedMs(-1, start)) + QStringLiteral("毫秒")
                       : QString()));
        };
        log(QStringLiteral("函数进入..."), false);
        // The links must go first: BuildCashUsage skips linked lines, and the old records are
        // erased further down.
        for (TCashLine& line : lines)
            line.Usage = nullptr;
        // Keeps the requests alive while inputs holds plain pointers to them.
        std::vector<std::unique_ptr<orders::QIN_BALANCE>> owned;
        orders::TBalanceInArray inputs;
        QStringList keys;
        for (const TCashLine& line : lines) {
            const QString key = UsageKey(line.Fund, line.Asset, line.Currency, line.Market);
            if (keys.contains(key))
                continue;
            // Keys and requests grow in step, which lets the answer at index i be filed under key
            // i.
            keys << key;
            auto in = std::make_unique<orders::QIN_BALANCE>();
            in->l_fund_id = line.Fund;
            in->l_asset_id = line.Asset;
            in->c_market_no = line.Market;
            // When several lines share a pool, the first one's number stands for them in the
            // request.
            in->l_daily_instruction_no = line.Item->DailyInstructionNo;
            in->vc_currency_no = line.Currency;
            in->vc_query_type = QStringLiteral("INSTRENABLE");
            inputs.push_back(in.get());
            owned.push_back(std::move(in));
        }
        log(QStringLiteral("创建可用查询列表完成"));
        TFetched fetched;
        if (!inputs.empty()) {
            orders::TBalanceOutArray outputs;
            if (!orders::QueryEnableBalances(inputs, outputs))
                throw KwError(outputs.empty() ? QStringLiteral("取指令端资金可用失败") : outputs.front()->ErrMsg);
            // the service answers one row per request record, in order
            for (size_t i = 0; i < outputs.size() && i < size_t(keys.size()); ++i) {
                if (outputs[i]->ErrCode != 0)
                    throw KwError(outputs[i]->ErrMsg);
                fetched.insert(keys.at(qsizetype(i)), {outputs[i]->en_t0_balance, outputs[i]->en_tn_balance});
            }
        }
        // usages_ also holds the records of futures_ lines. Those still linked must survive, while
        // the ones left by the lines being read again have no user any more.
        usages_.erase(std::remove_if(usages_.begin(), usages_.end(),
                                     [&](const std::unique_ptr<TCashUsage>& u) {
                                         return std::none_of(futures_.begin(), futures_.end(),
                                                             [&](const TCashLine& f) { return f.Usage == u.get(); });
                                     }),
                      usages_.end());
        log(QStringLiteral("批量获取头寸可用完成"));
        BuildCashUsage(lines, &fetched);
        log(QStringLiteral("回填资金可用完成"));
        log(QStringLiteral("函数退出"));
    }

    // Sets the item's balance to the smaller of what the balance service reports and the cash in
    // the bank, so 500 from the service with 300 in the bank leaves 300.
    void ReGetForeExEnable(TCashLine& line)
    {
        orders::QIN_BALANCE_NEW in;
        in.l_fund_id = line.Fund;
        in.l_asset_id = forced_ ? -1 : line.Asset;
        in.c_market_no = line.Market;
        in.l_instruction_no = line.Item->InstructionNo;
        in.l_daily_instruction_no = line.Item->DailyInstructionNo;
        in.vc_currency_no = line.Currency;
        std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
        orders::QueryInstrEnableBalance(in, out, QString(), 0, point_, QString(), QString());
        const QString currency = QuotedSql(line.Currency), asset = QString::number(line.Asset);
        // Forced mode starts from the current cash of the unit's fund in tfundasset, otherwise
        // from that of the unit itself in tassetday. Both subtract the result of
        // sf_account_deposit, and nvl counts missing cash as 0.
        const QString sql = forced_ ? QStringLiteral(
                                          "select nvl(f.en_current_cash, 0) - sf_account_deposit(t.l_fund_id, t.l_asset_id, "
                                          "'1', f.l_date, f.vc_currency_no) en_bank_balance   from tfundasset f, tasset t "
                                          "where f.vc_currency_no= ") +
                                          currency + QStringLiteral("  and f.l_fund_id = t.l_fund_id ") +
                                          QStringLiteral("  and t.l_asset_id = ") + asset
                                    : QStringLiteral(
                                          "select nvl(t.en_current_cash, 0) - sf_account_deposit(t.l_fund_id, t.l_asset_id, "
                                          "'2', t.l_date, t.vc_currency_no) en_bank_balance   from tassetday t where "
                                          "t.vc_currency_no= ") +
                                          currency + QStringLiteral("  and t.l_asset_id = ") + asset;
        QVariant bank;
        SelectSqlValue(sql, 0, bank);
        const double available = out->en_t0_balance;
        line.Item->EnableBalance = std::min(available, bank.toDouble());
        WriteDebugLog(QString::asprintf("[ReGetForeExEnable]可用金额=%.4f，银行存款=%.4f", available, bank.toDouble()));
    }

    // The judge flag and execute type of a business flag, read once a flag within a check.
    std::pair<QString, QString> GetBusinFlagConfig(int Flag, const QString& Market, const QString& Class)
    {
        // The two empty texts match neither judge "0" nor execute "1", so an item without a flag
        // is decided by the forbid points alone.
        if (Flag <= 0)
            return {};
        const QString key = QString::number(Flag) + QLatin1Char('|') + Market + QLatin1Char('|') + Class;
        const auto it = flags_.constFind(key);
        if (it != flags_.constEnd())
            return *it;
        const auto answer = ReadBusinFlagConfig(Flag, Market, Class);
        flags_.insert(key, answer);
        return answer;
    }

    // Settles the items still at 1: they stay at 1 when the shortage forbids them and become 2
    // when it does not.
    void DecideCashShortfall(TLines& lines)
    {
        for (TCashLine& line : lines) {
            TInstrEnable* item = line.Item;
            if (item->Status != 1)
                continue;
            // The fund has not yet reached the instruction's first day, so a shortage now does not
            // forbid it.
            if (FundDate(item->FundId) < item->BeginDate) {
                item->Status = 2;
                continue;
            }
            const auto [judge, execute] = GetBusinFlagConfig(item->BusinFlag, line.Market, item->BusinClass);
            // Judge "0" lifts the ban for this flag before the fund's forbid points are even
            // looked at.
            if (judge == QLatin1String("0")) {
                item->Status = 2;
                continue;
            }
            const QString points = ForbidPoints(item->FundId, true);
            // With forbid points "13", point "1" is listed and forbids. Point "2" is not listed,
            // yet it forbids too if the item has a business flag whose execute type is "1",
            // because the list holds a 3. Without such a flag it ends at 2.
            const bool forbid = Contains(points, point_) ||
                                (item->BusinFlag != 0 && execute == QLatin1String("1") && point_ == QLatin1String("2") &&
                                 points.contains(QLatin1Char('3')));
            item->Status = forbid ? 1 : 2;
        }
    }

    void CheckPositions()
    {
        for (TInstrEnable* item : positions_) {
            if (item->ControlTypes.contains(QLatin1Char('1')) && item->Status == 1)
                continue;  // the cash shortfall forbids it already
            // Only a 1 is lowered here. An item checked for both may carry a 2 from its cash
            // shortage, and that has to survive a sufficient position.
            if (FloatGreaterEqual(item->EnableAmount, item->Amount)) {
                if (item->Status == 1)
                    item->Status = 0;
                continue;
            }
            if (FundDate(item->FundId) < item->BeginDate) {
                item->Status = 2;
                continue;
            }
            const RStockinfo* s = cache::Stock(item->InterCode);
            // Prepare looks up the security only for cash items, so it may be unknown here, and
            // the market is then empty.
            const QString market = s ? Text(s->Market) : QString();
            const auto [judge, execute] = GetBusinFlagConfig(item->BusinFlag, market, item->BusinClass);
            if (judge == QLatin1String("0")) {
                item->Status = 2;
                continue;
            }
            const QString stock = ForbidPoints(item->FundId, false);
            if (item->BusinClass == QLatin1String("4")) {
                // For this one combination of market, type and direction the fund's cash points
                // decide instead of its stock points.
                const bool repo = market == QLatin1String("Y") && s && Text(s->StockType) == QLatin1String("R") &&
                                  item->EntrustDirection == QLatin1String("1");
                // Class "4" looks only for the point itself. The rule about a 3 in the list
                // applies to the other classes.
                item->Status = Contains(repo ? ForbidPoints(item->FundId, true) : stock, point_) ? 1 : 2;
            } else {
                const bool forbid = Contains(stock, point_) ||
                                    (item->BusinFlag != 0 && execute == QLatin1String("1") && point_ == QLatin1String("2") &&
                                     stock.contains(QLatin1Char('3')));
                item->Status = forbid ? 1 : 2;
            }
        }
    }

    // The fund's business date, read once a fund within a check.
    int FundDate(int FundId)
    {
        const auto it = fundDates_.constFind(FundId);
        if (it != fundDates_.constEnd())
            return *it;
        const int date = GetFundBusinessDate(FundId);
        fundDates_.insert(FundId, date);
        return date;
    }

    // Cash picks which of the fund's two lists is read. An unknown fund throws, since without its
    // list no verdict is possible.
    static QString ForbidPoints(int FundId, bool Cash)
    {
        const RFundinfo* f = cache::Fund(FundId);
        if (!f)
            throw KwError(QStringLiteral("基金[") + QString::number(FundId) + QStringLiteral("]不存在"));
        return Text(Cash ? f->CashForbidPoints : f->StockForbidPoints);
    }

    QString point_;
    std::int64_t start_;
    bool window_ = false;
    bool forced_ = false;
    QString p20404_;
    TLines cash_, futures_, foreign_;
    std::vector<TInstrEnable*> positions_;
    // Held by pointer so that a record keeps its address when the vector grows, as the lines'
    // Usage pointers rely on it.
    std::vector<std::unique_ptr<TCashUsage>> usages_;
    QHash<QString, std::pair<QString, QString>> flags_;
    QHash<int, int> fundDates_;
};

}  // namespace

// Works out how cash and position are to be measured for a security and direction, and which of
// the two checks apply. The outcome in ControlTypes is what Prepare later reads digit by digit.
void GetInstrControlTypes(const QString& InterCode, const QString& Direction, const QString& BusinClassKey,
                          QString& CashType, QString& AmountType, const QString& Mode, QString& ControlTypes)
{
    const QString market = cache::StockMarket(InterCode);
    // the business-deal configuration keys: the direction, the security's market and the key
    const auto config = FindBusinessDealConfig(Direction, market, BusinClassKey);
    CashType = config ? config->Flag1 : QString();
    // A configured value other than "0" or "1" is replaced by a default from the market: "2" gives
    // "1", "H" gives "0". The test for an empty market is needed because contains would accept
    // empty text.
    if (CashType != QLatin1String("0") && CashType != QLatin1String("1"))
        CashType = !market.isEmpty() && QStringLiteral("1;2;3;4").contains(market) ? QStringLiteral("1")
                                                                                   : QStringLiteral("0");
    AmountType = config ? config->Flag2 : QString();
    // Cash matters only where it goes out, so a direction that brings cash in needs no cash check.
    const bool cash = CashType != QLatin1String("N") && cache::CashSide(market, Direction) == QLatin1String("2");
    // "N" in the configuration turns the position check off. Direction "U" counts as position
    // going out whatever its direction row says.
    const bool position = AmountType != QLatin1String("N") &&
                          (cache::PositionSide(market, Direction) == QLatin1String("2") || Direction == QLatin1String("U"));
    // Mode "2" asks for the position check alone, whatever the two tests above found.
    if (Mode == QLatin1String("2"))
        ControlTypes = QStringLiteral("2");
    else if (cash && position)
        ControlTypes = QStringLiteral("12");
    else if (position)
        ControlTypes = QStringLiteral("2");
    else if (cash)
        ControlTypes = QStringLiteral("1");
    else
        ControlTypes = QStringLiteral("0");
}

// The verdicts are in the items, not in the result, which is true whenever the check runs to its
// end. Bad reference data or a failed balance query throws KwError. A new checker for each call
// keeps cached dates and flags from carrying over.
bool CheckInstrEnable(const QString& Point, const TInstrEnableBatch& Batch)
{
    TEnableCheck check(Point);
    check.Run(Batch);
    return true;
}

// The batch holds the address of Item, so the verdict is written straight into the caller's
// object.
bool CheckSingleInstrEnable(const QString& Point, TInstrEnable& Item)
{
    return CheckInstrEnable(Point, TInstrEnableBatch{&Item});
}

}  // namespace instructions
