/*
 * Turns an entrust query's choices into the condition texts it sends, and lays out, fills and
 * reads the dialog where they are made. Choices() copies the pickers into a TEntrustChoices;
 * BuildEntrustConditions joins that with the status boxes into items, and the count and fetch
 * functions add the operator, the order and the page to them. The text functions hold no state and
 * need no dialog. A malformed list surfaces as a KwError from the builder, before any text is
 * returned.
 */
#include "orders/queries/searchformunitentrust.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/queries/searchformunitrealdeal.h"

#include <QLabel>
#include <QRegularExpression>

namespace orders {

namespace {

// A control character closes an item, so the commas, quotes and equals signs inside the item
// cannot be taken for its end.
const QChar kSep(0x01);

// Year first and zero-padded, so the text serves as a date number in a condition and also sorts in
// date order, which EntrustHistorySwitch relies on.
QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

// Blanks go before the match: "1, a" comes back as "1,a", while "10", "1,,2" and an empty list
// throw. Callers for whom empty means no choice must therefore test for it first. The message
// quotes the list as it was given.
QString CheckedLetterList(const QString& List, const QString& What)
{
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z](,[0-9A-Za-z])*$"));
    const QString list = QString(List).remove(QLatin1Char(' '));
    if (!valid.match(list).hasMatch())
        throw KwError(QStringLiteral("%1[%2]无效").arg(What, List));
    return list;
}

// The dialog's keys come first and the boxes add to them: "1" with WithDraw ticked gives
// "1,2,3,9".
QString EntrustStatusKeys(const QString& DialogStatuses, const TEntrustBoxes& Boxes)
{
    QString dialog = DialogStatuses.trimmed().isEmpty() ? QString()
                                                        : CheckedLetterList(DialogStatuses, QStringLiteral("委托状态"));
    // Key 1 stands for 2 and 3 as well, so "1,4" becomes "1,4,2,3". A key that then occurs twice
    // does no harm in an in-list.
    if (dialog.split(QLatin1Char(',')).contains(QLatin1String("1")))
        dialog += QStringLiteral(",2,3");
    // No box and all four boxes mean the same here: the boxes add no keys.
    const int checked = int(Boxes.UnComple) + int(Boxes.WithDraw) + int(Boxes.Waste) + int(Boxes.Finish);
    QString boxes;
    if (checked >= 1 && checked <= 3) {
        // Beside a dialog choice this box adds nothing, since its six keys would swamp the
        // statuses picked there.
        if (Boxes.UnComple && dialog.isEmpty())
            boxes += QStringLiteral("1,2,3,4,6,a,");
        if (Boxes.WithDraw)
            boxes += QStringLiteral("9,");
        if (Boxes.Finish)
            boxes += QStringLiteral("7,8,");
        if (Boxes.Waste)
            boxes += QStringLiteral("5,");
        // Drops the last comma. With UnComple alone beside a dialog choice the text is empty and
        // chop leaves it so.
        boxes.chop(1);
    }
    if (dialog.isEmpty())
        return boxes;
    return boxes.isEmpty() ? dialog : dialog + QLatin1Char(',') + boxes;
}

// The row-side counterpart of the boxes, without the dialog's statuses. Whatever is not 9, 7, 8 or
// 5 counts as uncompleted, even an empty or unknown status, so no row falls outside all four
// boxes.
bool EntrustStatusPasses(const QString& Status, const TEntrustBoxes& Boxes)
{
    if (!Boxes.UnComple && !Boxes.WithDraw && !Boxes.Waste && !Boxes.Finish)
        return true;
    const QString s = Status.trimmed();
    if (s == QLatin1String("9"))
        return Boxes.WithDraw;
    if (s == QLatin1String("7") || s == QLatin1String("8"))
        return Boxes.Finish;
    if (s == QLatin1String("5"))
        return Boxes.Waste;
    return Boxes.UnComple;
}

// Before the dialog is used, the text holds the market item and, if the boxes give keys, the
// status item. The text is local, so a list that throws leaves nothing half built with the caller.
QString BuildEntrustConditions(const TEntrustChoices& Choices, const TEntrustBoxes& Boxes)
{
    QString text;
    const auto item = [&text](const QString& s) { text += s + kSep; };
    const QString markets = Choices.Dialog && !Choices.Markets.trimmed().isEmpty()
                                ? CheckedLetterList(Choices.Markets, QStringLiteral("交易市场"))
                                : QString();
    // The market item is there even without a choice: the query then covers the same three markets
    // that FillMarkets leaves in the picker.
    if (markets.isEmpty())
        item(QStringLiteral("c_market_no in (") + QStringLiteral("'1'") + QStringLiteral(",") + QStringLiteral("'2'") +
             QStringLiteral(",") + QStringLiteral("'H'") + QStringLiteral(")"));
    else
        item(QStringLiteral("c_market_no in ('") + QuotedKeys(markets) + QStringLiteral("') "));
    if (Choices.Dialog) {
        if (!Choices.Funds.trimmed().isEmpty())
            item(QStringLiteral("l_fund_id in (") + CheckedIntegerList(Choices.Funds, QStringLiteral("账户")) +
                 QStringLiteral(") "));
        // Units "12,15" give instr(',12,15,',',' || l_asset_id ||',') > '0'. The commas around
        // both sides keep unit 1 from matching inside 12.
        if (!Choices.Assets.trimmed().isEmpty())
            item(QStringLiteral("instr(',") + CheckedIntegerList(Choices.Assets, QStringLiteral("单元")) +
                 QStringLiteral(",") + QStringLiteral("'") + QStringLiteral(",',' || l_asset_id ||',') > '0'"));
        if (!Choices.Directions.trimmed().isEmpty())
            item(QStringLiteral("instr(',") + CheckedLetterList(Choices.Directions, QStringLiteral("委托方向")) +
                 QStringLiteral(",") + QStringLiteral("'") + QStringLiteral(",',' || c_entrust_direction ||',') > '0'"));
        if (!Choices.InterCode.trimmed().isEmpty())
            item(QStringLiteral("vc_inter_code = '") + QString(Choices.InterCode.trimmed()).replace(u'\'', u"''"_qs) +
                 QStringLiteral("' "));
        if (!Choices.Traders.trimmed().isEmpty())
            item(QStringLiteral("l_operator_no in (") + CheckedIntegerList(Choices.Traders, QStringLiteral("交易员")) +
                 QStringLiteral(") "));
        // Two ticks make a range, one tick makes that single day, and no tick leaves the date out.
        if (Choices.BeginTicked && Choices.EndTicked)
            item(QStringLiteral("l_date between ") + Yyyymmdd(Choices.Begin) + QStringLiteral(" and ") +
                 Yyyymmdd(Choices.End));
        else if (Choices.BeginTicked || Choices.EndTicked)
            item(QStringLiteral("l_date=") + Yyyymmdd(Choices.BeginTicked ? Choices.Begin : Choices.End));
    }
    const QString statuses = EntrustStatusKeys(Choices.Dialog ? Choices.Statuses : QString(), Boxes);
    if (!statuses.isEmpty())
        item(QStringLiteral("c_entrust_status in ('") + QuotedKeys(statuses) + QStringLiteral("')"));
    return text;
}

// Modes 0 and 1 share the default order, by batch and then by entrust, newest numbers first.
QString EntrustOrderClause(int Mode)
{
    switch (Mode) {
    case 2:
        return QStringLiteral("order by tent.l_daily_instruction_no desc,  tent.l_entrust_serial_no desc ");
    case 3:
        return QStringLiteral("order by tent.vc_inter_code desc, tent.c_entrust_direction desc ");
    default:
        return QStringLiteral("order by tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc ");
    }
}

namespace {

// Empty or already closed by kSep, so it can stand before the other items without a test.
QString ModeItem(int Mode)
{
    return Mode == 2 ? QStringLiteral("l_daily_instruction_no > 0 ") + kSep : QString();
}

}  // namespace

// Items must arrive closed by kSep, or empty, because the operator item follows directly. The
// column has no prefix here, while the fetch text writes p.l_operator_no.
QString EntrustCountCondition(int Mode, const QString& Items, const QString& Operator)
{
    return ModeItem(Mode) + Items + QStringLiteral("Condition =") + QStringLiteral("l_operator_no=") + Operator + kSep;
}

QString EntrustFetchCondition(int Mode, const QString& Items, bool History, const QString& Operator, int Page, int PageSize)
{
    QString text = ModeItem(Mode) + Items + (History ? QStringLiteral("Condition = ") : QStringLiteral("Condition =")) +
                   QStringLiteral("p.l_operator_no=") + Operator + kSep + QStringLiteral("ordList =") +
                   EntrustOrderClause(Mode);
    // Page 2 of 50 rows gives rownum<=100 and rn>=51. The product is taken in 64 bits so that a
    // high page number does not overflow an int.
    if (Page > 0)
        text += kSep + QStringLiteral("rownum<=") + QString::number(qint64(Page) * PageSize) + kSep +
                QStringLiteral("rn>=") + QString::number(qint64(Page - 1) * PageSize + 1);
    return text;
}

// With today 20260310, the range 20260310 to 20260312 gives false and 20260301 to 20260305 gives
// true. A range from 20260301 to 20260310 is undecided and keeps Previous, as does one that begins
// after today.
bool EntrustHistorySwitch(const TEntrustChoices& Choices, const QDate& Today, bool Previous)
{
    if (!Choices.Dialog)
        return false;
    const QString t = Yyyymmdd(Today), b = Yyyymmdd(Choices.Begin), e = Yyyymmdd(Choices.End);
    if (e >= t && b == t)
        return false;
    if (e < t && b < t)
        return true;
    return Previous;
}

TfrmSearchFormUnitEntrust::TfrmSearchFormUnitEntrust(QWidget* owner, std::function<QDate()> Today)
    : TfrmSearchFormUnitBase(owner, std::move(Today))
{
    setupUi();
    FormCreate();
}

// Rows stand 28 pixels apart, the step by which InitSearchForm later shifts them. bcTradeOp and
// bcEntrustDir are fields of the base but are made here, because each dialog has its own place for
// them.
void TfrmSearchFormUnitEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormUnitEntrust"));
    SetCaption(QStringLiteral("委托查询条件设置"));
    AddFundPickers();
    AddPicker(bcMarket, "bcMarket", QStringLiteral("交易市场"), 32, 76);
    AddStockCodePicker(104);
    AddPicker(bcEntrustStatus, "bcEntrustStatus", QStringLiteral("委托状态"), 268, 20);
    AddPicker(bcTradeOp, "bcTradeOp", QStringLiteral("交易员"), 268, 48);
    AddDatePickers(76, 104);
    AddPicker(bcEntrustDir, "bcEntrustDir", QStringLiteral("委托方向"), 32, 160);
    bcEntrustDir->CustomValue()->SetExclude(QStringLiteral("!,X,Y,W,V,Z"));
    SetClientSize(507, 280);
}

// Compares the key before the bar, so the filter does not depend on the market's caption. A market
// added here must also go into the default list of BuildEntrustConditions.
void TfrmSearchFormUnitEntrust::FillMarkets()
{
    bcMarket->RefreshItems();
    QStringList items;
    for (const QString& item : bcMarket->Items())
        if (QStringList{u"1"_qs, u"2"_qs, u"H"_qs}.contains(item.section(QLatin1Char('|'), 0, 0).trimmed()))
            items << item;
    bcMarket->SetItems(items);
}

// The keys before the bars are the ones EntrustStatusKeys and EntrustStatusPasses compare with, so
// they must change together.
void TfrmSearchFormUnitEntrust::LoadConditions()
{
    TfrmSearchFormUnitBase::LoadConditions();
    FillMarkets();
    bcEntrustStatus->SetItems({QStringLiteral("1|未报"), QStringLiteral("2|待报"), QStringLiteral("3|正报"),
                               QStringLiteral("4|已报"), QStringLiteral("5|废单"), QStringLiteral("6|部成"),
                               QStringLiteral("7|已成"), QStringLiteral("8|部撤"), QStringLiteral("9|已撤"),
                               QStringLiteral("a|待撤")});
}

// Both dates return to today, a range for which EntrustHistorySwitch answers false.
void TfrmSearchFormUnitEntrust::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    bcEntrustDir->RefreshItems();
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket, bcEntrustDir, bcTradeOp, bcEntrustStatus})
        p->SetValue(QString());
    bcStockCode->Clear();
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

void TfrmSearchFormUnitEntrust::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (!HideUnitPicker(bcAsset))
        return;
    bcAsset->move(bcAsset->x(), -1000);
    for (QWidget* w :
         std::initializer_list<QWidget*>{bcMarket, bcStockCode, bcEntrustStatus, bcTradeOp, pnlDateBegin, pnlDateEnd})
        w->move(w->x(), w->y() - 28);
    // Placed from the security picker's new position, so this must follow the loop: the security
    // goes from 104 to 76 and the direction lands at 132.
    bcEntrustDir->move(bcEntrustDir->x(), bcStockCode->y() + 56);
}

// Sets Dialog, which a default-made TEntrustChoices leaves false. In account mode 1 the units stay
// empty whatever the picker holds, so no unit item is built.
TEntrustChoices TfrmSearchFormUnitEntrust::Choices() const
{
    TEntrustChoices c;
    c.Dialog = true;
    c.Funds = bcFund->GetValue().trimmed();
    c.Assets = AccountMode == 1 ? QString() : bcAsset->GetValue().trimmed();
    c.Markets = bcMarket->GetValue().trimmed();
    c.InterCode = bcStockCode->GetInterCode().trimmed();
    c.Statuses = bcEntrustStatus->GetValue().trimmed();
    c.Traders = bcTradeOp->GetValue().trimmed();
    c.Directions = bcEntrustDir->GetValue().trimmed();
    c.BeginTicked = dtpDateBegin->Checked();
    c.EndTicked = dtpDateEnd->Checked();
    c.Begin = dtpDateBegin->date();
    c.End = dtpDateEnd->date();
    return c;
}

}  // namespace orders
