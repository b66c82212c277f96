/*
 * Lets the operator set the conditions of an entrust query and turns them into the query's
 * condition text. Choices() copies the pickers into a plain struct, and the free functions build
 * the items or pick a table from plain values, so they need no window. One form serves two
 * layouts: layout_ decides which controls show and whether statuses are read, AccountMode whether
 * units are. Date defaults and the range check all go through Today(), so today_ must be callable
 * before any of them runs.
 */
#include "orders/quick/searchformurgentwithdraw.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/queries/searchformunitentrust.h"
#include "orders/queries/searchformunitrealdeal.h"

#include <QLabel>

namespace orders {

namespace {

const QChar kSep(0x01);
constexpr int kPickerWidth = 203, kPickerHeight = 22;

// Writes only the inner quotes; the caller adds the outer pair. "1,2" becomes 1','2, which reads
// in ('1','2') once enclosed.
QString Joined(const QString& CommaKeys)
{
    return QString(CommaKeys).replace(QLatin1Char(','), QStringLiteral("','"));
}

// An empty choice adds no item and so does not narrow the query, except for the market. The key
// checks raise before anything is returned, so a bad key never yields half a condition.
QString Items(const TUrgentChoices& c, bool WithStatus)
{
    QString text;
    const auto item = [&text](const QString& s) { text += s + kSep; };
    if (!c.Funds.trimmed().isEmpty())
        item(QStringLiteral("l_fund_id in ('") + Joined(CheckedIntegerList(c.Funds, QStringLiteral("账户"))) +
             QStringLiteral("') "));
    if (!c.Assets.trimmed().isEmpty())
        item(QStringLiteral("l_asset_id in ('") + Joined(CheckedIntegerList(c.Assets, QStringLiteral("单元"))) +
             QStringLiteral("') "));
    // The market item is sent in either case: with none chosen it names the three markets the
    // form's pickers are limited to.
    if (!c.Markets.trimmed().isEmpty())
        item(QStringLiteral("c_market_no in ('") + Joined(CheckedLetterList(c.Markets, QStringLiteral("交易市场"))) +
             QStringLiteral("') "));
    else
        item(QStringLiteral("c_market_no in ('1', '2', 'H') "));
    // The code is free text, not a checked key list: A'B goes out as 'A''B'.
    if (!c.InterCode.trimmed().isEmpty())
        item(QStringLiteral("vc_inter_code = '") + QString(c.InterCode.trimmed()).replace(u'\'', u"''"_qs) +
             QStringLiteral("' "));
    if (!c.Directions.trimmed().isEmpty())
        item(QStringLiteral("c_entrust_direction in ('") +
             Joined(CheckedLetterList(c.Directions, QStringLiteral("委托方向"))) + QStringLiteral("') "));
    if (WithStatus && !c.Statuses.trimmed().isEmpty())
        item(QStringLiteral("c_entrust_status in ('") + Joined(CheckedLetterList(c.Statuses, QStringLiteral("委托状态"))) +
             QStringLiteral("') "));
    return text;
}

}  // namespace

QString BuildUrgentEntrustItems(const TUrgentChoices& Choices)
{
    return Items(Choices, true);
}

QString BuildUrgentWithdrawItems(const TUrgentChoices& Choices)
{
    return Items(Choices, false);
}

// With today the 10th, 10th to 10th gives "TEntrusts", 8th to 9th "Thisentrusts", and 8th to 10th
// keeps Previous. A range that begins after today keeps Previous too.
QString UrgentWithdrawTable(const QDate& Begin, const QDate& End, const QDate& Today, const QString& Previous)
{
    if (Begin == Today && End >= Today)
        return QStringLiteral("TEntrusts");
    if (Begin < Today && End < Today)
        return QStringLiteral("Thisentrusts");
    return Previous;
}

TfrmSearchFormUrgentWithdraw::TfrmSearchFormUrgentWithdraw(QWidget* owner, int Layout, std::function<QDate()> Today)
    : TfrmSearchFormBase(owner), layout_(Layout), today_(std::move(Today))
{
    // Calling an empty std::function throws, so a missing one is replaced before anything asks for
    // the date.
    if (!today_)
        today_ = [] { return MemStoreSystemDateTime().date(); };
    // The layout comes last, since it moves and hides controls that setupUi has placed.
    setupUi();
    FormCreate();
    SetConditionLayout(layout_);
}

void TfrmSearchFormUrgentWithdraw::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormUrgentWithdraw"));
    SetCaption(QStringLiteral("委托查询条件设置"));
    lblTitle->setText(QStringLiteral("委托查询条件设置"));
    // The pointer is taken by reference as auto*&, so one lambda fills members of different picker
    // classes.
    const auto picker = [this](auto*& P, const char* Name, const char* Caption, int Left, int Top) {
        AddConditionPicker(P, Name, QString::fromUtf8(Caption), Left, Top, kPickerWidth, kPickerHeight);
    };
    picker(bcFund, "bcFund", "账户", 32, 20);
    bcFund->MarketLimit = QStringLiteral("1,2,H");
    bcFund->OnChange = [this](QObject*) { FollowChosenFunds(bcFund, bcAsset, AllFunds); };
    picker(bcAsset, "bcAsset", "单元", 32, 48);
    bcAsset->SetValueType(TValueType::vtNO);
    picker(bcMarket, "bcMarket", "交易市场", 32, 76);
    bcStockCode = new TBcStockCode(pnlContext);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->setGeometry(32, 104, kPickerWidth, 50);
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetMarketLimit(QStringLiteral("1,2,H"));
    bcStockCode->UseHotKey = false;
    picker(bcEntrustDir, "bcEntrustDir", "委托方向", 32, 160);
    picker(bcEntrustStatus, "bcEntrustStatus", "委托状态", 268, 20);
    AddConditionDate(pnlDateBegin, lblDateBegin, dtpDateBegin, "pnlDateBegin", "lblDateBegin", "dtpDateBegin",
                     QStringLiteral("起始日期:"), 268, 76, kPickerWidth, kPickerHeight);
    AddConditionDate(pnlDateEnd, lblDateEnd, dtpDateEnd, "pnlDateEnd", "lblDateEnd", "dtpDateEnd",
                     QStringLiteral("终止日期:"), 268, 104, kPickerWidth, kPickerHeight);
    SetClientSize(507, 280);
}

void TfrmSearchFormUrgentWithdraw::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    // Kept for the account picker's OnChange, which hands it to FollowChosenFunds at each change.
    AllFunds = LoadFundsAndUnits(bcFund, bcAsset);
    bcMarket->RefreshItems();
    QStringList markets;
    // Items read "key|name"; the key before the bar decides whether the market stays.
    for (const QString& item : bcMarket->Items())
        if (QStringList{u"1"_qs, u"2"_qs, u"H"_qs}.contains(item.section(QLatin1Char('|'), 0, 0).trimmed()))
            markets << item;
    bcMarket->SetItems(markets);
    bcEntrustDir->RefreshItems();
    bcEntrustStatus->SetItems({QStringLiteral("2|待报"), QStringLiteral("3|正报")});
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

void TfrmSearchFormUrgentWithdraw::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (!HideUnitPicker(bcAsset))
        return;
    // Closes the gap of the hidden unit row. From the places given in setupUi the market goes from
    // 76 to 48, the code from 104 to 76 and the direction from 160 to 132.
    for (QWidget* w : std::initializer_list<QWidget*>{bcMarket, bcStockCode, bcEntrustDir})
        w->move(w->x(), w->y() - 28);
    resize(width(), height() - 20);
}

void TfrmSearchFormUrgentWithdraw::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket, bcEntrustDir, bcEntrustStatus})
        p->SetValue(QString());
    bcStockCode->Clear();
    // The dates go back to today rather than to blank, the same start LoadConditions gives.
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

bool TfrmSearchFormUrgentWithdraw::CheckConditions()
{
    if (!TfrmSearchFormBase::CheckConditions())
        return false;
    // An empty message means the range is accepted; a filled one is left in CheckMessage as the
    // reason.
    CheckMessage = CheckRealDealRange(dtpDateBegin->date(), dtpDateEnd->date(), Today(), 60);
    return CheckMessage.isEmpty();
}

// Any value other than 2 counts as the dated layout. AccountMode is read here, so it must be set
// before the call.
void TfrmSearchFormUrgentWithdraw::SetConditionLayout(int Layout)
{
    layout_ = Layout;
    const bool entrusts = Layout != 2;
    pnlDateBegin->setVisible(entrusts);
    pnlDateEnd->setVisible(entrusts);
    bcEntrustStatus->setVisible(entrusts);
    if (entrusts)
        return;
    // The withdrawn tab: account (and unit) beside the market row, the direction below.
    const bool units = AccountMode != 1;
    bcMarket->move(32, 20);
    bcFund->move(268, 20);
    bcAsset->move(268, 48);
    bcStockCode->move(32, 48);
    // The unit occupies the row at 48 when units are in use and pushes the direction to 76;
    // otherwise the direction takes 48 itself.
    bcEntrustDir->move(268, units ? 76 : 48);
}

TUrgentChoices TfrmSearchFormUrgentWithdraw::Choices() const
{
    TUrgentChoices c;
    c.Funds = bcFund->GetValue().trimmed();
    // A picker that is not in use may still hold a value, so units here and statuses below are
    // blanked by mode and layout instead of being read.
    c.Assets = AccountMode == 1 ? QString() : bcAsset->GetValue().trimmed();
    c.Markets = bcMarket->GetValue().trimmed();
    c.InterCode = bcStockCode->GetInterCode().trimmed();
    c.Directions = bcEntrustDir->GetValue().trimmed();
    c.Statuses = layout_ == 2 ? QString() : bcEntrustStatus->GetValue().trimmed();
    c.Begin = dtpDateBegin->date();
    c.End = dtpDateEnd->date();
    return c;
}

}  // namespace orders
