/*
 * Turns what the operator chose for the entrust and deal queries into the condition texts the
 * named queries receive. A Build function splits the choices in two: CondList holds "and ..."
 * clauses on table aliases, Items holds plain conditions closed by a separator. The count and page
 * functions wrap those same two strings with operator and table names, and the page text adds row
 * bounds and an order, so count and page describe the same set of rows. No state is kept here: the
 * table choice depends on the previous one, which the caller stores and passes back in.
 */
#include "framework/data/common/kwpublic.h"
#include "futures/queries/futureunitconditions.h"

#include "orders/queries/searchformunitrealdeal.h"

namespace futures {

namespace {

// The conditions themselves contain blanks, commas and quotes, so a control character marks where
// one item ends.
const QChar kSep(0x01);

// Fixed-width digits, year first, so that comparing two of these texts as strings orders them as
// dates; ChooseFtrQueryTables relies on it.
QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// "and instr(',k1,k2,',',' || alias.column ||',') > '0'": the row's value among the keys.
QString InstrClause(const QString& Keys, const char* Column)
{
    // Keys and column value are both wrapped in commas so that a key matches whole: with keys
    // 12,15 a row value of 1 looks for ",1," in ",12,15," and finds nothing, while 12 is found at
    // position 1. Keys go into the text as they are, so callers pass them through the integer or
    // letter list check first.
    return QStringLiteral("and instr(',") + Keys + QStringLiteral(",") + QStringLiteral("'") + QStringLiteral(",',' || ") +
           QLatin1String(Column) + QStringLiteral(" ||',') > '0'");
}

QString CodeItem(const QString& InterCode)
{
    // A quote inside the code is doubled so that it stays part of the literal: A'B is sent as
    // 'A''B'.
    return QStringLiteral("vc_inter_code = '") + QString(InterCode.trimmed()).replace(u'\'', u"''"_qs) +
           QStringLiteral("' ") + kSep;
}

QString DateItem(const QDate& Begin, const QDate& End)
{
    return QStringLiteral("l_date between ") + Yyyymmdd(Begin) + QStringLiteral(" and ") + Yyyymmdd(End) + kSep;
}

QString PageItems(int Page, int PageSize)
{
    // Pages count from 1. Page 3 of 100 rows gives rownum<=300 and rn>=201. The product is taken
    // in 64 bits, so a high page number does not overflow int.
    return QStringLiteral("rownum<=") + QString::number(qint64(Page) * PageSize) + kSep + QStringLiteral("rn>=") +
           QString::number(qint64(Page - 1) * PageSize + 1) + kSep;
}

}  // namespace

QString TFtrQueryTables::Entrust() const
{
    return History ? QStringLiteral("Thisentrusts") : QStringLiteral("TENTRUSTS");
}

QString TFtrQueryTables::RealDeal() const
{
    return History ? QStringLiteral("thisrealdeal") : QStringLiteral("trealdeal");
}

QString TFtrQueryTables::StockInfo() const
{
    return History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
}

TFtrQueryTables ChooseFtrQueryTables(bool Dialog, const QDate& Begin, const QDate& End, const QDate& Today,
                                     TFtrQueryTables Previous)
{
    if (!Dialog)
        return TFtrQueryTables{};
    const QString t = Yyyymmdd(Today), b = Yyyymmdd(Begin), e = Yyyymmdd(End);
    // The day tables need a range that begins exactly today; its end may lie later.
    if (e >= t && b == t)
        return TFtrQueryTables{false};
    if (e < t && b < t)
        return TFtrQueryTables{true};
    // Reached by a range from an earlier day up to today or beyond, and by one that begins after
    // today.
    return Previous;
}

QString FtrEntrustStatusKeys(const QString& DialogStatuses, const orders::TEntrustBoxes& Boxes)
{
    QStringList codes;
    const int checked = int(Boxes.UnComple) + int(Boxes.WithDraw) + int(Boxes.Waste) + int(Boxes.Finish);
    // With none or all four boxes checked the boxes restrict nothing and add no codes.
    if (checked >= 1 && checked <= 3) {
        if (Boxes.UnComple)
            codes << QStringLiteral("1,2,3,4,6,a");
        if (Boxes.WithDraw)
            codes << QStringLiteral("9");
        if (Boxes.Finish)
            codes << QStringLiteral("7,8");
        if (Boxes.Waste)
            codes << QStringLiteral("5");
    }
    if (!DialogStatuses.trimmed().isEmpty()) {
        QString dialog = orders::CheckedLetterList(DialogStatuses, QStringLiteral("委托状态"));
        // The keys are compared one by one after splitting, so 1 has to be a key of its own: "5,1"
        // becomes "5,1,2,3".
        if (dialog.split(QLatin1Char(',')).contains(QLatin1String("1")))
            dialog += QStringLiteral(",2,3");
        codes << dialog;
    }
    // Boxes and dialog add up rather than narrow each other. A code may appear twice, which does
    // no harm in an "in" list; an empty result makes the caller leave the status item out.
    return codes.join(QLatin1Char(','));
}

void BuildFtrEntrustConditions(const TFtrEntrustChoices& Choices, const orders::TEntrustBoxes& Boxes, QString& CondList,
                               QString& Items)
{
    // Both outputs are emptied first because the appends below would otherwise pile up on the
    // clauses of the previous load.
    CondList.clear();
    Items.clear();
    if (Choices.Dialog) {
        if (!Choices.Funds.trimmed().isEmpty())
            CondList += InstrClause(orders::CheckedIntegerList(Choices.Funds, QStringLiteral("账户")), "tent.l_fund_id");
        if (!Choices.Assets.trimmed().isEmpty())
            CondList += InstrClause(orders::CheckedIntegerList(Choices.Assets, QStringLiteral("单元")), "tent.l_asset_id");
        if (!Choices.Directions.trimmed().isEmpty())
            CondList += InstrClause(orders::CheckedLetterList(Choices.Directions, QStringLiteral("委托方向")),
                                    "tent.c_entrust_direction");
        if (!Choices.Traders.trimmed().isEmpty())
            CondList += InstrClause(orders::CheckedIntegerList(Choices.Traders, QStringLiteral("交易员")),
                                    "tent.l_operator_no");
        if (!Choices.Markets.trimmed().isEmpty())
            Items += QStringLiteral("c_market_no in ('") +
                     QuotedKeys(orders::CheckedLetterList(Choices.Markets, QStringLiteral("交易市场"))) +
                     QStringLiteral("') ") + kSep;
        if (!Choices.InterCode.trimmed().isEmpty())
            Items += CodeItem(Choices.InterCode);
        Items += DateItem(Choices.Begin, Choices.End);
    }
    // Outside the dialog branch, since the status boxes apply even before a dialog exists.
    const QString statuses = FtrEntrustStatusKeys(Choices.Dialog ? Choices.Statuses : QString(), Boxes);
    if (!statuses.isEmpty())
        Items += QStringLiteral("c_entrust_status in ('") + QuotedKeys(statuses) + QStringLiteral("') ") + kSep;
}

QString FtrEntrustOrderClause(int Mode)
{
    // The grouping modes sort by their group key, which keeps the rows of one group next to each
    // other; the layer rows and the withdrawal of a whole group depend on that.
    return Mode == 3 ? QStringLiteral("order by tent.vc_inter_code desc, tent.c_entrust_direction desc ")
                     : QStringLiteral("order by tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc ");
}

QString FtrEntrustCountCondition(const QString& Operator, const QString& Table, const QString& Items,
                                 const QString& CondList)
{
    return QStringLiteral("l_operator_no='") + Operator + QLatin1Char('\'') + kSep + QStringLiteral("sTableName=") + Table +
           kSep + Items + QStringLiteral("CondList=") + CondList + kSep;
}

QString FtrEntrustPageCondition(const QString& Operator, const QString& Table, const QString& Items, int Page, int PageSize,
                                const QString& CondList, const QString& Order)
{
    return QStringLiteral("l_operator_no='") + Operator + QLatin1Char('\'') + kSep + QStringLiteral("sTableName=") + Table +
           kSep + Items + PageItems(Page, PageSize) + QStringLiteral("CondList=") + CondList + kSep +
           QStringLiteral("ordList=") + Order;
}

void BuildFtrRealDealConditions(const TFtrRealDealChoices& Choices, QString& CondList, QString& Items)
{
    CondList.clear();
    Items.clear();
    // Without a dialog both texts stay empty, leaving the operator and the tables as the limits.
    if (!Choices.Dialog)
        return;
    if (!Choices.Funds.trimmed().isEmpty())
        CondList += InstrClause(orders::CheckedIntegerList(Choices.Funds, QStringLiteral("账户")), "trd.l_fund_id");
    if (!Choices.Assets.trimmed().isEmpty())
        CondList += InstrClause(orders::CheckedIntegerList(Choices.Assets, QStringLiteral("单元")), "tet.l_asset_id");
    if (!Choices.Directions.trimmed().isEmpty())
        CondList += InstrClause(orders::CheckedLetterList(Choices.Directions, QStringLiteral("委托方向")),
                                "trd.c_entrust_direction");
    if (!Choices.Traders.trimmed().isEmpty())
        CondList += InstrClause(orders::CheckedIntegerList(Choices.Traders, QStringLiteral("交易员")), "tet.l_operator_no");
    if (!Choices.InterCode.trimmed().isEmpty())
        Items += CodeItem(Choices.InterCode);
    Items += DateItem(Choices.Begin, Choices.End);
}

QString FtrRealDealOrderClause(int Mode)
{
    switch (Mode) {
    case 1:
        return QStringLiteral(" order by tet.l_entrust_serial_no desc, trd.l_realdeal_serial_no desc");
    case 2:
        return QStringLiteral(" order by trd.vc_inter_code asc");
    case 3:
        return QStringLiteral(" order by trd.vc_inter_code asc, tet.c_entrust_direction ");
    default:
        return QStringLiteral(" order by trd.l_realdeal_serial_no desc");
    }
}

QString FtrRealDealPageCondition(const QString& Operator, const TFtrQueryTables& Tables, const QString& Items, int Page,
                                 int PageSize, const QString& CondList, const QString& Order)
{
    // The item names are keys as the named query spells them, so "sTabelNameRealDeal" has to stay
    // as it is written.
    return QStringLiteral("l_operator_no='") + Operator + QLatin1Char('\'') + kSep + QStringLiteral("sTabelNameRealDeal=") +
           Tables.RealDeal() + kSep + QStringLiteral("sTableNameEntrust=") + Tables.Entrust().toLower() + kSep +
           QStringLiteral("sTableNameStockinfo=") + Tables.StockInfo() + kSep + Items + PageItems(Page, PageSize) +
           QStringLiteral("CondList=") + CondList + kSep + QStringLiteral("ordList=") + Order;
}

QString FtrRealDealCountCondition(const QString& Operator, const TFtrQueryTables& Tables, const QString& Items,
                                  const QString& CondList)
{
    return QStringLiteral("l_operator_no='") + Operator + QLatin1Char('\'') + kSep + QStringLiteral("CondList=") + CondList +
           kSep + Items + QStringLiteral("sTabelNameRealDeal=") + Tables.RealDeal() + kSep +
           QStringLiteral("sTableNameEntrust=") + Tables.Entrust().toLower();
}

QString CheckFtrQueryRange(const QDate& Begin, const QDate& End, const QDate& Today)
{
    return orders::CheckRealDealRange(Begin, End, Today, 60);
}

}  // namespace futures
