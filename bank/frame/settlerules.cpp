/*
 * Judges an offer by ranking one-character settlement codes and by comparing its amount, balance
 * and price with limits read from the database. FavourOrder is the base of the settlement check:
 * it turns direction and leg into a four-character order, and the place of a code in that order is
 * its rank. The checks differ in what true means. For the DVP, settlement and confirmation
 * routines it lets the offer go on, while CheckOverInstruction returns true for a quote outside
 * its line and only fills Message. Asking the user about such a quote is left to
 * ConfirmOverInstruction, which takes its texts from the caller.
 */
#include "bank/frame/settlerules.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"

namespace bank::dealrules {

namespace {

bool SaleSide(const QString& D)
{
    // The length test is needed because contains looks for a substring: "45" or an empty direction
    // would otherwise count as a sale.
    return D.size() == 1 && QStringLiteral("45LBd").contains(D);
}
bool PurchaseSide(const QString& D)
{
    // No code stands in both lists, so a direction is on one side or on neither. The match is
    // case-sensitive.
    return D.size() == 1 && QStringLiteral("36JKc").contains(D);
}

// 1 to 4 by the position in the order; 0 when the code is not in it (or no order applies).
int Rank(const QString& Order, const QString& Code)
{
    // Like the side tests, this keeps "43" or an empty code from matching as a substring of the
    // order.
    if (Code.size() != 1)
        return 0;
    // A lower rank is more favourable. In "2431" the code "3" has index 2 and so rank 3; a code
    // that is not found has index -1 and so rank 0.
    return int(Order.indexOf(Code)) + 1;
}

// The template default the counterparty's template gives for the direction and leg; empty
// without a template or when the template does not control the direction.
QString TemplateDefault(const QString& FundId, const QString& RivalId, const QString& Direction, int Leg)
{
    bool fundOk = false, rivalOk = false;
    const int fund = FundId.trimmed().toInt(&fundOk), rival = RivalId.trimmed().toInt(&rivalOk);
    // A blank or non-numeric id ends here with an empty text, which CheckSettleTypeAdvantage reads
    // as "no template default".
    if (!fundOk || !rivalOk)
        return QString();
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    const RRivalGroupTemplate* t = rivals->RivalGroupTemplate(fund, rival, Direction);
    if (!t || !QByteArray(t->ControlRights).contains(Direction.toLatin1()))
        return QString();
    const QString buy = GbkDecode(t->BuySettlement).trimmed(), sale = GbkDecode(t->SaleSettlement).trimmed();
    // The due leg of a repo runs the other way. Direction "5" is on the sale list, so its first
    // leg takes the sale default and its second leg the buy default; "6" is the mirror image.
    if (Leg == 2) {
        if (Direction == QLatin1String("5"))
            return buy;
        if (Direction == QLatin1String("6"))
            return sale;
        return QString();
    }
    if (SaleSide(Direction))
        return sale;
    if (PurchaseSide(Direction))
        return buy;
    return QString();
}

QString RemainderText(double V)
{
    // Fifteen significant digits keep whole quantities readable: 1234567 stays "1234567", where
    // the default of six digits would give "1.23457e+06".
    return QString::number(V, 'g', 15);
}

}  // namespace

// Works on the direction alone, without cache or database. Direction "5" gives "1342" on leg 1 and
// "2431" on leg 2, the same reversal TemplateDefault makes, so defaults and ranks agree about the
// side.
TFavourOrder FavourOrder(const QString& Direction, int Leg)
{
    const bool repo = Direction == QLatin1String("5") || Direction == QLatin1String("6");
    TFavourOrder out;
    // A direction other than "5" or "6" has no second leg here: both texts stay empty, each code
    // then ranks 0, and the advantage check passes.
    if (Leg == 2) {
        out.LegWord = repo ? QStringLiteral("到期") : QString();
        if (Direction == QLatin1String("5"))
            out.Order = QStringLiteral("2431");
        else if (Direction == QLatin1String("6"))
            out.Order = QStringLiteral("1342");
        return out;
    }
    out.LegWord = repo ? QStringLiteral("首次") : QString();
    if (SaleSide(Direction))
        out.Order = QStringLiteral("1342");
    else if (PurchaseSide(Direction))
        out.Order = QStringLiteral("2431");
    return out;
}

// The wording must follow the digits: 1 is 见款付券, 2 见券付款, 3 券款对付 and 4 纯券过户. A change to an order
// string in FavourOrder needs the same change here, or the caption comes back empty.
QString FavourOrderCaption(const QString& Order)
{
    if (Order == QLatin1String("1342"))
        return QStringLiteral("有利性顺序：见款付券 > 券款对付 > 纯券过户 > 见券付款");
    if (Order == QLatin1String("2431"))
        return QStringLiteral("有利性顺序：见券付款 > 纯券过户 > 券款对付 > 见款付券");
    return QString();
}

void GetRivalTrader(const QString& RivalId, QString& TraderId, QString& TraderName)
{
    // The defaults are set before the query, so the early return below leaves a defined result in
    // both output parameters.
    TraderId = QStringLiteral("0");
    TraderName.clear();
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select vc_trader_id, vc_trader_name from trivaltrader where l_rival_id = :rival"));
    q.ParamByName(QStringLiteral("rival")).Value = RivalId.trimmed().toLongLong();
    q.Open();
    // With several traders there is no ground for picking one, so that case ends like having none.
    if (q.RecordCount() != 1)
        return;
    q.First();
    TraderId = q.Fields(0).AsString();
    TraderName = q.Fields(1).AsString();
}

bool CheckRivalDvp(const QString& /*InterCode*/, const QString& RivalId, const QString& SettleType,
                   const QString& CustodyCode)
{
    // The exits that need no query come first; the database is read only for settlement "3" with a
    // counterparty, a known custodian and a class other than "2".
    if (SettleType != QLatin1String("3") || RivalId.trimmed().isEmpty())
        return true;
    const int rival = RivalId.trimmed().toInt();
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    const RTradeRival* r = rivals->GetRival(rival);
    // A counterparty missing from the cache is not let through here; it goes on to the query, and
    // the message then shows its id instead of its name.
    if (r && QByteArray(r->TradeClass) == "2")
        return true;
    const QString custody = CustodyCode.trimmed();
    if (custody != QLatin1String("1") && custody != QLatin1String("2"))
        return true;
    // A bind parameter cannot stand for a column name, so the column is picked from two constants
    // while the id is bound.
    const bool chinaBond = custody == QLatin1String("1");
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select a.") +
                 (chinaBond ? QStringLiteral("C_CHINABOND_DVP") : QStringLiteral("C_SHCLEARING_DVP")) +
                 QStringLiteral(" from TTRADERIVAL a where a.l_rival_id = :rival"));
    q.ParamByName(QStringLiteral("rival")).Value = rival;
    WriteDebugLog(QStringLiteral("校验交易对手DVP资格:") + q.SQLText());
    q.Open();
    // A counterparty without a row passes. Refusal takes a row whose flag is something other than
    // "1".
    if (q.IsEmpty() || q.Fields(0).AsString().trimmed() == QLatin1String("1"))
        return true;
    ShowMessageBox(QStringLiteral("交易对手[") + (r ? GbkDecode(r->Name) : RivalId) + QStringLiteral("]无") +
                       (chinaBond ? QStringLiteral("中债登") : QStringLiteral("上清所")) +
                       QStringLiteral("DVP资格，结算方式不能选择券款对付！"),
                   QStringLiteral("提示"));
    return false;
}

// The new type is measured against the stricter of two baselines. Take direction "3" on leg 1,
// order "2431", instruction "4" (rank 2) and template "3" (rank 3): the baseline is "4". A new
// type "2" (rank 1) passes at once, while "3" (rank 3) leads to a message.
bool CheckSettleTypeAdvantage(const QString& FundId, const QString& RivalId, const QString& Direction,
                              const QString& InstrSettleType, const QString& NewSettleType, const QString& Prefix,
                              unsigned char Leg)
{
    const TFavourOrder order = FavourOrder(Direction, Leg);
    const QString given = RivalId.trimmed().isEmpty() ? QString() : TemplateDefault(FundId, RivalId, Direction, Leg);
    const QString instr = InstrSettleType.trimmed();
    QString baseline, owner;
    if (given.isEmpty() && !instr.isEmpty()) {
        baseline = instr;
        owner = QStringLiteral("指令的");
    } else if (!given.isEmpty() && instr.isEmpty()) {
        baseline = given;
        owner = QStringLiteral("交易对手模板默认的");
    } else if (!given.isEmpty()) {
        // The lower rank wins, as it asks more of the new type. On a tie the message names the
        // template as the source.
        const bool instrFirst = Rank(order.Order, instr) < Rank(order.Order, given);
        baseline = instrFirst ? instr : given;
        owner = instrFirst ? QStringLiteral("指令的") : QStringLiteral("交易对手模板默认的");
    } else {
        return true;
    }
    // An equal rank is enough, so keeping the baseline type raises no question.
    if (Rank(order.Order, baseline) >= Rank(order.Order, NewSettleType.trimmed()))
        return true;
    const QString caption = DictionaryName(40334, baseline, TNameFallback::Code);
    const QString tail = QStringLiteral("\r\n\r\n") + FavourOrderCaption(order.Order);
    // "2" refuses outright; with another value, the default "1" included, the user decides.
    if (GetSystemParameter(10116, QStringLiteral("1")).toString().trimmed() == QLatin1String("2")) {
        ShowMessageBox(Prefix + order.LegWord + QStringLiteral("结算方式只能改成对己方更有利的方式，有利性不能低于") +
                           owner + QStringLiteral("结算方式(") + caption + QStringLiteral(")！") + tail,
                       QStringLiteral("提示"));
        return false;
    }
    return ShowYesNoBox(1,
                        Prefix + order.LegWord + QStringLiteral("结算方式对己方的有利性低于") + owner +
                            QStringLiteral("结算方式(") + caption + QStringLiteral(")，是否要继续当前操作？") + tail,
                        QStringLiteral("提示"));
}

bool CheckOverInstruction(const QString& DailyInstructionNo, const QString& IndexDailyModify, const QString& StockSerialNo,
                          const QString& BusinClass, const QString& Direction, double Amount, double Price, double Balance,
                          QString& Message)
{
    Message.clear();
    // Tolerances are kept in millionths, not in the desk's hundredths.
    const double amountFactor = 1 + GetSystemParameter(60398, 0).toDouble() / 1000000.0;
    const double balanceFactor = 1 + GetSystemParameter(60399, 0).toDouble() / 1000000.0;
    TKwDataSet q;
    QString sql = QStringLiteral(
        "select tt.c_stock_target_type, t.en_price1, "
        ":amount_factor * t.l_amount - t.l_today_entrust_amount - t.l_total_entrust_amount, "
        ":balance_factor * t.en_balance - t.en_today_entrust_balance - t.en_total_entrust_balance "
        "from tinstructionstock t, tinstruction tt "
        "where t.l_daily_instruction_no = tt.l_daily_instruction_no and t.l_index_daily_modify = tt.l_index_daily_modify "
        "and t.l_daily_instruction_no = :instr and t.l_index_daily_modify = :modify and t.l_stock_serial_no = :serial");
    // For class "O" a line with another flag is not found, and the quote then counts as not beyond
    // it.
    if (BusinClass == QLatin1String("O"))
        sql += QStringLiteral(" and t.c_amount_balance_flag = '0'");
    q.SetSQLText(sql);
    q.ParamByName(QStringLiteral("amount_factor")).Value = amountFactor;
    q.ParamByName(QStringLiteral("balance_factor")).Value = balanceFactor;
    q.ParamByName(QStringLiteral("instr")).Value = DailyInstructionNo.trimmed().toLongLong();
    q.ParamByName(QStringLiteral("modify")).Value = IndexDailyModify.trimmed().toLongLong();
    q.ParamByName(QStringLiteral("serial")).Value = StockSerialNo.trimmed().toLongLong();
    q.Open();
    if (q.IsEmpty())
        return false;
    q.First();
    const QString target = q.Fields(0).AsString().trimmed();
    const double instrPrice = q.Fields(1).AsFloat();
    double freeAmount = q.Fields(2).AsFloat(), freeBalance = q.Fields(3).AsFloat();
    // An overdrawn line counts as nothing left, so the message shows 0 and not a negative
    // remainder.
    if (FloatLess(freeAmount, 0))
        freeAmount = 0;
    if (FloatLess(freeBalance, 0))
        freeBalance = 0;
    bool beyond = false;
    // One measure applies, not both: target type "2" is held to the quantity, other types to the
    // money amount.
    if (target == QLatin1String("2")) {
        if (FloatGreater(Amount, freeAmount)) {
            beyond = true;
            Message =
                QStringLiteral("报价数量%1张大于未报价指令数量%2张").arg(RemainderText(Amount), RemainderText(freeAmount));
        }
    } else if (FloatGreater(Balance, freeBalance)) {
        beyond = true;
        Message = QString::asprintf("报价金额%.2f元大于未报价指令金额%.2f元", Balance, freeBalance);
    }
    // An instruction price of zero sets no price limit. A price finding replaces the quantity or
    // balance text, so Message holds the last reason found.
    if (instrPrice > 0) {
        const bool buySide = Direction == QLatin1String("3") || Direction == QLatin1String("c") ||
                             Direction == QLatin1String("5");
        // The worse direction depends on the side. Against an instruction price of 100 a buy at
        // 101 is beyond and one at 99 is not; for the other side it is the reverse. For "5" and
        // "6" the price is a rate and is worded as one.
        if (buySide && FloatGreater(Price, instrPrice)) {
            beyond = true;
            Message = Direction == QLatin1String("5")
                          ? QString::asprintf("融资报价利率%.4f%%大于指令利率%.4f%%", Price, instrPrice)
                          : QString::asprintf("买入报价价格%.4f元大于指令价格%.4f元", Price, instrPrice);
        } else if (!buySide && FloatLess(Price, instrPrice)) {
            beyond = true;
            Message = Direction == QLatin1String("6")
                          ? QString::asprintf("融券报价利率%.4f%%小于指令利率%.4f%%", Price, instrPrice)
                          : QString::asprintf("买出报价价格%.4f元小于指令价格%.4f元", Price, instrPrice);
        }
    }
    return beyond;
}

bool ConfirmOverInstruction(const QString& RefusalText, const QString& QuestionText)
{
    const QString mode = GetSystemParameter(10501, QStringLiteral("1")).toString().trimmed();
    // "3" refuses, with a message only if the caller gave a text; "2" asks. Other values, the
    // default "1" among them, let the offer go on silently.
    if (mode == QLatin1String("3")) {
        if (!RefusalText.isEmpty())
            ShowErrorBox(RefusalText);
        return false;
    }
    if (mode == QLatin1String("2"))
        return ShowYesNoBox(1, QuestionText, QStringLiteral("提示"));
    return true;
}

}  // namespace bank::dealrules
