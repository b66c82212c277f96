/*
 * Turns orders, subscriptions, instructions and withdrawals into what the operator reads before
 * and after sending: multi-line texts, and table rows whose cells are joined by "|". Each builder
 * resolves codes to names through the reference cache, picks a number or a price type's name for
 * the price, and adds account and unit last. Unit lines and columns depend on the company's
 * account mode. Row builders for orders and instructions also count buys and sells. Input that a
 * text builder has no text for gives an empty string.
 */
#include "orders/services/entrust/entrusttexts.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "orders/services/entrust/entrustsupport.h"

namespace orders {

namespace {

// A lone carriage return separates the lines of every text built through Join.
const QChar kLineBreak(13);
// Stands in for a value that differs between the lines of one batch.
const QString kMixed = QStringLiteral("混合");
// The inner spaces widen the two-character words towards the four-character labels above them, so
// the colons line up better.
const QString kAccount = QStringLiteral("账    户：");
const QString kUnit = QStringLiteral("单    元：");

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads 0.3, and trailing zeros are
// dropped: 12.50 reads 12.5. From 1e15 upwards the result switches to exponent form.
QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

// Account mode 1 is the only one without units. Callers that build rows ask once before their
// loop, so all rows of a table have the same number of columns.
bool UnitsShown()
{
    return GetCompanyAccountMode() != 1;
}

struct Security {
    QString code;
    QString name;
    // 0 means that the price step is not known; FormatEntrustPrice then falls back to the shortest
    // form.
    double tick = 0;
};

Security SecurityOf(const QString& ReportCode, const QString& Market)
{
    // Starts from the code that was passed in, so a security the cache lacks still shows its code,
    // with an empty name.
    Security s{ReportCode, QString(), 0};
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (const RStockinfo* r = stocks->GetStockByReport(Market, ReportCode)) {
        s.code = Text(r->ReportCode);
        s.name = Text(r->Name);
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        // The step is looked up with the last price as well as the market and type, and belongs to
        // that price rather than to the order's.
        s.tick = ticks->GetPriceStep(Market, Text(r->StockType), r->LastPrice, 0);
    }
    return s;
}

// An instruction line names its security by internal code.
Security SecurityOfInter(const QString& InterCode)
{
    // Leaves tick at 0: the instruction builders format prices with a fixed mask or the shortest
    // form and do not need it.
    Security s{InterCode, QString(), 0};
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (const RStockinfo* r = stocks->GetStock(InterCode)) {
        s.code = Text(r->ReportCode);
        s.name = Text(r->Name);
    }
    return s;
}

struct PriceType {
    QString name;
    // Tells that the order is priced by its type, so the name is shown in place of a number.
    // Without a table row it stays false and the name empty.
    bool marketPrice = false;
};

PriceType PriceTypeOf(const QString& Market, const QString& Direction, const QString& Type)
{
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    const REntrustPriceType* p = details->GetPriceType(Market, Direction, Type);
    return p ? PriceType{Text(p->Name), Text(p->MarketFlag) == QLatin1String("1")} : PriceType{};
}

QString Join(const QStringList& Lines)
{
    return Lines.join(kLineBreak);
}

QString CodeLine(const QString& Label, const Security& S)
{
    return Label + S.code + QStringLiteral("   ") + S.name;
}

// Message "abc" with code 12 gives "失败提示：abc [12]". BuildWithdrawFailText writes its own line,
// without the space before the bracket.
QString FailLine(const QString& ErrMsg, int ErrCode)
{
    return QStringLiteral("失败提示：") + ErrMsg + QStringLiteral(" [") + QString::number(ErrCode) + QLatin1Char(']');
}

// A value taken from the first line that turns "混合" once a line differs from the one before.
class Merged {
public:
    // Comparing with the previous value is enough: if any value differs from the first, some
    // neighbouring pair differs too. Once mixed it stays mixed, so A, B, A reads "混合". started_
    // lets an empty first value count as a value.
    void Add(const QString& v)
    {
        if (!started_) {
            value_ = v;
            started_ = true;
        } else if (v != last_) {
            mixed_ = true;
        }
        last_ = v;
    }
    bool Mixed() const { return mixed_; }
    // Empty when nothing was added.
    QString Value() const { return mixed_ ? kMixed : value_; }

private:
    bool started_ = false;
    bool mixed_ = false;
    QString value_;
    QString last_;
};

// A direction missing from the table is not buying and is therefore counted under Sells, so Buys
// and Sells always add up to the number of rows.
void CountSide(TConfirmRows& Out, const QString& Market, const QString& Direction)
{
    if (IsBuyingDirection(Market, Direction))
        ++Out.Buys;
    else
        ++Out.Sells;
}

// Hands the security out through S. When the cache has no name, the one carried by the withdrawal
// item is used, so the operator still sees what is being withdrawn.
QString WithdrawCodeName(const RWithdrawItem& Item, Security& S)
{
    S = SecurityOf(Item.vc_report_code, Item.c_market_no);
    if (S.name.isEmpty())
        S.name = Item.vc_stock_name;
    return S.name;
}

}  // namespace

QString FormatEntrustPrice(double Price, double Tick)
{
    if (Tick >= 0.01 - 1e-12 && Tick < 0.1 - 1e-12)
        return FormatFloatMask(Price, u"#,##0.00");
    if (Tick >= 0.001 - 1e-12 && Tick < 0.01 - 1e-12)
        return FormatFloatMask(Price, u"#,##0.000");
    return Shortest(Price);
}

QString FormatAccountText(const QString& FundName, const QString& AssetName)
{
    QString text = QStringLiteral(" 账户:") + FundName;
    if (UnitsShown())
        text += QStringLiteral(" 单元:") + AssetName;
    return text;
}

QString BuildEntrustConfirmText(const TIN_SINGLE_ENTRUST& E, bool ShowAccount, bool ShowUnit)
{
    const Security s = SecurityOf(E.vc_report_code, E.c_market_no);
    const QString direction = DirectionName(E.c_market_no, E.c_entrust_direction);
    QString price;
    // The negated comparison covers zero, negative and NaN prices alike. In those cases, or when
    // the direction itself is named "市价", the price type's name is shown instead of a number.
    if (!(E.en_entrust_price > 0) || direction == QStringLiteral("市价"))
        price = PriceTypeOf(E.c_market_no, E.c_entrust_direction, E.c_price_type).name;
    else
        price = FormatEntrustPrice(E.en_entrust_price, s.tick);
    QStringList lines{QStringLiteral("委托方向：") + direction, CodeLine(QStringLiteral("证券代码："), s),
                      QStringLiteral("委托价格：") + price,
                      QStringLiteral("委托数量：") + FormatFloatMask(E.l_entrust_amount, u"#,##"),
                      QStringLiteral("委托金额：") + FormatFloatMask(E.en_balance, u"#,##0.00")};
    if (ShowAccount)
        lines << kAccount + FundName(E.l_fund_id);
    // The caller's flag cannot force a unit line: the company's account mode must allow it as
    // well.
    if (ShowUnit && UnitsShown())
        lines << kUnit + AssetName(E.l_asset_id);
    return Join(lines);
}

QString BuildEntrustResultText(const TIN_SINGLE_ENTRUST& E, int Kind, int ErrCode, const QString& ErrMsg, bool ShowAccount,
                               bool ShowUnit)
{
    // Kind 1 reports success and 2 failure; any other value gives an empty text before the cache
    // is touched.
    if (Kind != 1 && Kind != 2)
        return QString();
    const Security s = SecurityOf(E.vc_report_code, E.c_market_no);
    const QString direction = QStringLiteral("委托方向：") + DirectionName(E.c_market_no, E.c_entrust_direction);
    const QString code = CodeLine(QStringLiteral("证券代码："), s);
    const QString amount = QStringLiteral("委托数量：") + QString::number(E.l_entrust_amount);
    const QString serial = QStringLiteral("委托序号：") + QString::number(E.l_entrust_serial_no);
    // The two kinds differ in order as well as content: a failure opens with its reason, puts the
    // code before the direction and the serial before the amount. ErrMsg and ErrCode are ignored
    // for kind 1.
    QStringList lines = Kind == 1 ? QStringList{direction, code, amount, serial}
                                  : QStringList{FailLine(ErrMsg, ErrCode), code, direction, serial, amount};
    if (ShowAccount)
        lines << kAccount + FundName(E.l_fund_id);
    if (ShowUnit && UnitsShown())
        lines << kUnit + AssetName(E.l_asset_id);
    return Join(lines);
}

TConfirmRows BuildEntrustConfirmRows(const std::vector<const TIN_SINGLE_ENTRUST*>& Entrusts)
{
    TConfirmRows out;
    const bool units = UnitsShown();
    for (const TIN_SINGLE_ENTRUST* e : Entrusts) {
        const Security s = SecurityOf(e->vc_report_code, e->c_market_no);
        const PriceType type = PriceTypeOf(e->c_market_no, e->c_entrust_direction, e->c_price_type);
        // Only the type's market flag replaces the number here, so an order with price 0 and a
        // type without that flag shows 0. The single-order text above tests the price itself. The
        // column order is fixed, with the unit as an optional eighth cell.
        QStringList row{s.code,
                        s.name,
                        DirectionName(e->c_market_no, e->c_entrust_direction),
                        type.marketPrice ? type.name : FormatEntrustPrice(e->en_entrust_price, s.tick),
                        FormatFloatMask(e->l_entrust_amount, u"#,##0"),
                        FormatFloatMask(e->en_balance, u"#,##0.00"),
                        FundName(e->l_fund_id)};
        if (units)
            row << AssetName(e->l_asset_id);
        out.Rows << row.join(QLatin1Char('|'));
        // Counted per order, not per amount, for the totals beside the table.
        CountSide(out, e->c_market_no, e->c_entrust_direction);
    }
    return out;
}

// Differs from the share version in having a deposit line and in trusting the type's market flag,
// not the direction's name, to show the type in place of the number.
QString BuildEntrustConfirmText(const TFUTURE_ENTRUST& E, bool ShowAccount, bool ShowUnit)
{
    const Security s = SecurityOf(E.vc_report_code, E.c_market_no);
    const PriceType type = PriceTypeOf(E.c_market_no, E.c_entrust_direction, E.c_price_type);
    const QString price = type.marketPrice || !(E.en_entrust_price > 0) ? type.name
                                                                        : FormatEntrustPrice(E.en_entrust_price, s.tick);
    QStringList lines{QStringLiteral("委托方向：") + DirectionName(E.c_market_no, E.c_entrust_direction),
                      CodeLine(QStringLiteral("合约代码："), s),
                      QStringLiteral("委托价格：") + price,
                      QStringLiteral("委托数量：") + FormatFloatMask(E.l_entrust_amount, u"#,##0"),
                      QStringLiteral("合约金额：") + FormatFloatMask(E.en_future_balance, u"#,##0.00"),
                      QStringLiteral("合约保证金：") + FormatFloatMask(E.en_future_deposit, u"#,##0.00")};
    if (ShowAccount)
        lines << kAccount + FundName(E.l_fund_id);
    if (ShowUnit && UnitsShown())
        lines << kUnit + AssetName(E.l_asset_id);
    return Join(lines);
}

QString BuildEntrustResultText(const TFUTURE_ENTRUST& E, int Kind, int ErrCode, const QString& ErrMsg, bool ShowAccount,
                               bool ShowUnit)
{
    if (Kind != 1 && Kind != 2)
        return QString();
    const Security s = SecurityOf(E.vc_report_code, E.c_market_no);
    const QString direction = QStringLiteral("委托方向：") + DirectionName(E.c_market_no, E.c_entrust_direction);
    const QString code = CodeLine(QStringLiteral("合约代码："), s);
    const QString amount = QStringLiteral("委托数量：") + QString::number(E.l_entrust_amount);
    const QString serial = QStringLiteral("委托序号：") + QString::number(E.l_entrust_serial_no);
    // Same line order as the share result: the reason leads a failure, and code and direction
    // change places.
    QStringList lines = Kind == 1 ? QStringList{direction, code, amount, serial}
                                  : QStringList{FailLine(ErrMsg, ErrCode), code, direction, serial, amount};
    if (ShowAccount)
        lines << kAccount + FundName(E.l_fund_id);
    if (ShowUnit && UnitsShown())
        lines << kUnit + AssetName(E.l_asset_id);
    return Join(lines);
}

TConfirmRows BuildEntrustConfirmRows(const std::vector<const TFUTURE_ENTRUST*>& Entrusts)
{
    TConfirmRows out;
    const bool units = UnitsShown();
    for (const TFUTURE_ENTRUST* e : Entrusts) {
        const Security s = SecurityOf(e->vc_report_code, e->c_market_no);
        const PriceType type = PriceTypeOf(e->c_market_no, e->c_entrust_direction, e->c_price_type);
        // The deposit follows the contract amount, so the account is the eighth cell and the
        // optional unit the ninth, one further than in the share rows.
        QStringList row{s.code,
                        s.name,
                        DirectionName(e->c_market_no, e->c_entrust_direction),
                        type.marketPrice ? type.name : FormatEntrustPrice(e->en_entrust_price, s.tick),
                        FormatFloatMask(e->l_entrust_amount, u"#,##0"),
                        FormatFloatMask(e->en_future_balance, u"#,##0.00"),
                        FormatFloatMask(e->en_future_deposit, u"#,##0.00"),
                        FundName(e->l_fund_id)};
        if (units)
            row << AssetName(e->l_asset_id);
        out.Rows << row.join(QLatin1Char('|'));
        CountSide(out, e->c_market_no, e->c_entrust_direction);
    }
    return out;
}

QString BuildIpoConfirmText(const std::vector<const TIN_SINGLE_ENTRUST*>& Entrusts,
                            const std::vector<const TFUND_ASSET_NAME*>& Names)
{
    // Also protects front() below, which must not be called on an empty list.
    if (Entrusts.empty())
        return QString();
    const TIN_SINGLE_ENTRUST& first = *Entrusts.front();
    // One text describes the whole batch: each Merged shows its common value, or "混合" when the
    // orders disagree.
    Merged code, direction, priceType, price, account;
    double total = 0;
    for (const TIN_SINGLE_ENTRUST* e : Entrusts) {
        code.Add(e->vc_report_code);
        direction.Add(DirectionName(e->c_market_no, e->c_entrust_direction));
        // Merged by the type's name, so two codes with the same name count as equal.
        priceType.Add(PriceTypeOf(e->c_market_no, e->c_entrust_direction, e->c_price_type).name);
        price.Add(Shortest(e->en_entrust_price));
        total += e->l_entrust_amount;
    }
    // Walked apart from the orders, so the two lists may differ in length here.
    for (const TFUND_ASSET_NAME* n : Names)
        account.Add(n->vc_fund_name);
    const Security s = SecurityOf(first.vc_report_code, first.c_market_no);
    QString priceText;
    // The first order decides whether a number is shown at all; the merged price or type name then
    // speaks for the batch.
    if (!(first.en_entrust_price > 0))
        priceText = priceType.Value();
    else if (direction.Value() == QStringLiteral("市价"))
        priceText = priceType.Value();
    else
        priceText = price.Value();
    const QString codeText = code.Value() + QStringLiteral("   ") + s.name;
    // The amount gives way to "混合" when the codes differ, as adding up different securities says
    // little. Otherwise two orders of 1000 and 500 at 10 show 1,500 and 15,000.00, the latter
    // being the total times the first order's price.
    QStringList lines{QStringLiteral("委托方向：") + direction.Value(),
                      QStringLiteral("申购代码：") + codeText,
                      QStringLiteral("申购价格：") + priceText,
                      QStringLiteral("申购数量：") + (code.Mixed() ? kMixed : FormatFloatMask(total, u"#,##")),
                      QStringLiteral("申购金额：") + FormatFloatMask(total * first.en_entrust_price, u"#,##0.00"),
                      kAccount + account.Value()};
    // The unit is taken from the first name entry alone and is left blank when there is none.
    if (UnitsShown())
        lines << kUnit + (Names.empty() ? QString() : Names.front()->vc_asset_name);
    return Join(lines);
}

// The order supplies only security and direction; serial and amount are passed in, so one text can
// report a batch that went out together.
QString BuildIpoResultText(const TIN_SINGLE_ENTRUST& First, const TFUND_ASSET_NAME& Name, int Serial, double TotalAmount,
                           int Kind, int ErrCode, const QString& ErrMsg)
{
    if (Kind != 1 && Kind != 2)
        return QString();
    const Security s = SecurityOf(First.vc_report_code, First.c_market_no);
    const QString direction = QStringLiteral("委托方向：") + DirectionName(First.c_market_no, First.c_entrust_direction);
    const QString code = CodeLine(QStringLiteral("证券代码："), s);
    const QString amount = QStringLiteral("委托数量：") + Shortest(TotalAmount);
    const QString serial = QStringLiteral("委托序号：") + QString::number(Serial);
    QStringList lines = Kind == 1 ? QStringList{direction, code, amount, serial}
                                  : QStringList{FailLine(ErrMsg, ErrCode), code, direction, serial, amount};
    lines << kAccount + Name.vc_fund_name;
    // Unlike the account line, the unit line is left out of a failure text.
    if (Kind == 1 && UnitsShown())
        lines << kUnit + Name.vc_asset_name;
    return Join(lines);
}

TConfirmRows BuildIpoConfirmRows(const std::vector<const TIN_SINGLE_ENTRUST*>& Entrusts,
                                 const std::vector<const TFUND_ASSET_NAME*>& Names)
{
    TConfirmRows out;
    const bool units = UnitsShown();
    for (size_t i = 0; i < Entrusts.size(); ++i) {
        const TIN_SINGLE_ENTRUST* e = Entrusts[i];
        // Names are paired with orders by position. If that list is shorter, the cells are left
        // blank but still written, so the columns do not shift.
        const TFUND_ASSET_NAME* n = i < Names.size() ? Names[i] : nullptr;
        const Security s = SecurityOf(e->vc_report_code, e->c_market_no);
        const PriceType type = PriceTypeOf(e->c_market_no, e->c_entrust_direction, e->c_price_type);
        // A missing price shows the type's name even without the market flag, which is wider than
        // the test in BuildEntrustConfirmRows.
        const bool byName = !(e->en_entrust_price > 0) || type.marketPrice;
        // The amount of money is worked out here, not read from the order: 500 at 8.5 gives
        // 4,250.00. A market-priced order with price 0 therefore shows 0.00.
        QStringList row{s.code,
                        s.name,
                        DirectionName(e->c_market_no, e->c_entrust_direction),
                        byName ? type.name : Shortest(e->en_entrust_price),
                        FormatFloatMask(e->l_entrust_amount, u"#,##0.00"),
                        FormatFloatMask(e->l_entrust_amount * e->en_entrust_price, u"#,##0.00"),
                        n ? n->vc_fund_name : QString()};
        if (units)
            row << (n ? n->vc_asset_name : QString());
        out.Rows << row.join(QLatin1Char('|'));
        CountSide(out, e->c_market_no, e->c_entrust_direction);
    }
    return out;
}

QString BuildInstructionConfirmText(const std::vector<const IN_DAILYSTOCK*>& Lines)
{
    if (Lines.empty())
        return QString();
    const IN_DAILYSTOCK& first = *Lines.front();
    Merged code, direction, price, account, unit;
    double amount = 0, balance = 0;
    for (const IN_DAILYSTOCK* l : Lines) {
        code.Add(l->vc_inter_code);
        direction.Add(DirectionName(l->c_market_no, l->c_entrust_direction));
        // Merged after formatting, so 10.001 and 10.002 both read 10.00 and count as one price.
        price.Add(FormatFloatMask(l->en_price1, u"#,##0.00"));
        account.Add(FundName(l->l_fund_id));
        unit.Add(CombiAssetName(l->l_basecombi_id));
        amount += l->l_amount;
        // Added up from the lines' own balances, so the total holds for different prices and is
        // shown even when the codes are mixed.
        balance += l->en_balance;
    }
    const Security s = SecurityOfInter(first.vc_inter_code);
    // With mixed codes the name beside "混合" is that of the first line.
    const QString codeText = (code.Mixed() ? kMixed : s.code) + QStringLiteral("   ") + s.name;
    // Decided by the first line alone: without a price there, the whole text reads "市价".
    const QString priceText = !(first.en_price1 > 0) ? QStringLiteral("市价") : price.Value();
    QStringList lines{QStringLiteral("委托方向：") + direction.Value(),
                      QStringLiteral("证券代码：") + codeText,
                      QStringLiteral("指令价格：") + priceText,
                      QStringLiteral("指令数量：") + (code.Mixed() ? kMixed : FormatFloatMask(amount, u"#,##0")),
                      QStringLiteral("指令金额：") + FormatFloatMask(balance, u"#,##0.00"),
                      kAccount + account.Value()};
    if (UnitsShown())
        lines << kUnit + (account.Mixed() ? kMixed : unit.Value());
    return Join(lines);
}

QString BuildInstructionResultText(const IN_DAILYSTOCK& Line, int Serial, int Kind, int ErrCode, const QString& ErrMsg)
{
    // Same meaning of Kind as in the order results: 1 success, 2 failure, anything else an empty
    // text.
    if (Kind != 1 && Kind != 2)
        return QString();
    const Security s = SecurityOfInter(Line.vc_inter_code);
    const QString direction = QStringLiteral("委托方向：") + DirectionName(Line.c_market_no, Line.c_entrust_direction);
    const QString code = CodeLine(QStringLiteral("证券代码："), s);
    const QString amount = Shortest(Line.l_amount);
    const QString serial = QStringLiteral("指令序号：") + QString::number(Serial);
    const QString account = kAccount + FundName(Line.l_fund_id);
    // Here the direction stays before the code in both kinds, and the account line is part of both
    // lists, as there is no caller's flag for it.
    QStringList lines =
        Kind == 1 ? QStringList{direction, code, QStringLiteral("指令数量：") + amount, serial, account}
                  : QStringList{
                        FailLine(ErrMsg, ErrCode), direction, code, QStringLiteral("卖出数量：") + amount, serial, account};
    if (UnitsShown())
        lines << kUnit + CombiAssetName(Line.l_basecombi_id);
    return Join(lines);
}

TConfirmRows BuildInstructionConfirmRows(const std::vector<const IN_DAILYSTOCK*>& Lines)
{
    TConfirmRows out;
    const bool units = UnitsShown();
    for (const IN_DAILYSTOCK* l : Lines) {
        const Security s = SecurityOfInter(l->vc_inter_code);
        QString price;
        // A missing price shows the fixed word without asking for the price type; a line that has
        // a price still shows the type's name when that type carries the market flag.
        if (!(l->en_price1 > 0)) {
            price = QStringLiteral("市价");
        } else {
            const PriceType type = PriceTypeOf(l->c_market_no, l->c_entrust_direction, l->c_price_type);
            price = type.marketPrice ? type.name : Shortest(l->en_price1);
        }
        QStringList row{s.code,
                        s.name,
                        DirectionName(l->c_market_no, l->c_entrust_direction),
                        price,
                        FormatFloatMask(l->l_amount, u"#,##0.00"),
                        FormatFloatMask(l->en_balance, u"#,##0.00"),
                        FundName(l->l_fund_id)};
        if (units)
            row << CombiAssetName(l->l_basecombi_id);
        out.Rows << row.join(QLatin1Char('|'));
        CountSide(out, l->c_market_no, l->c_entrust_direction);
    }
    return out;
}

QString BuildWithdrawConfirmText(const std::vector<RWithdrawItem>& Items)
{
    // The counterpart of BuildWithdrawConfirmRows: a single item gets this text, two or more get
    // rows, and an empty list gets neither.
    if (Items.size() != 1)
        return QString();
    const RWithdrawItem& w = Items.front();
    Security s;
    WithdrawCodeName(w, s);
    // The amount to withdraw is what is still unfilled: of 1000 ordered with 300 filled, 700 is
    // shown beside the 300.
    QStringList lines{CodeLine(QStringLiteral("证券代码："), s),
                      QStringLiteral("委托序号：") + QString::number(w.l_entrust_serial_no),
                      QStringLiteral("委托方向：") + DirectionName(w.c_market_no, w.c_entrust_direction),
                      QStringLiteral("委托价格：") + FormatFloatMask(w.en_entrust_price, u"#,##0.00"),
                      QStringLiteral("撤单数量：") + QString::number(w.l_entrust_amount - w.l_busin_amount),
                      QStringLiteral("已成交量：") + QString::number(w.l_busin_amount),
                      kAccount + FundName(w.l_fund_id)};
    if (UnitsShown())
        lines << kUnit + AssetName(w.l_asset_id);
    return Join(lines);
}

QString BuildWithdrawFailText(const RWithdrawItem& Item, int ErrCode, const QString& ErrMsg)
{
    Security s;
    WithdrawCodeName(Item, s);
    QStringList lines;
    // Code 0 leaves the reason line out altogether, even if a message was passed.
    if (ErrCode != 0)
        lines << QStringLiteral("失败提示：") + ErrMsg + QLatin1Char('[') + QString::number(ErrCode) + QLatin1Char(']');
    lines << CodeLine(QStringLiteral("证券代码："), s)
          << QStringLiteral("委托方向：") + DirectionName(Item.c_market_no, Item.c_entrust_direction)
          << QStringLiteral("委托序号：") + QString::number(Item.l_entrust_serial_no) << kAccount + FundName(Item.l_fund_id);
    if (UnitsShown())
        lines << kUnit + AssetName(Item.l_asset_id);
    return Join(lines);
}

std::optional<QStringList> BuildWithdrawConfirmRows(const std::vector<RWithdrawItem>& Items)
{
    // No value means that no table is to be shown, which a caller can tell from an empty list of
    // rows.
    if (Items.size() <= 1)
        return std::nullopt;
    const bool units = UnitsShown();
    QStringList rows;
    for (const RWithdrawItem& w : Items) {
        Security s;
        WithdrawCodeName(w, s);
        // The name comes before the code here, the reverse of the other row builders, so a table
        // reading these rows needs its own column order.
        QStringList row{s.name,
                        s.code,
                        DirectionName(w.c_market_no, w.c_entrust_direction),
                        QString::number(w.l_entrust_serial_no),
                        FormatFloatMask(w.en_entrust_price, u"#,##0.00"),
                        QString::number(w.l_entrust_amount - w.l_busin_amount),
                        QString::number(w.l_busin_amount),
                        FundName(w.l_fund_id)};
        if (units)
            row << AssetName(w.l_asset_id);
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

}  // namespace orders
