/*
 * Asks for the dates, account, group and unit of a cash-flow query, checks the dates and builds
 * the query's condition text. The constructor makes the controls and then has FormCreate fill and
 * lay them out; later changes of account or group rework the unit picker. CheckConditions leaves
 * the outcome of CheckCurrentsRange in CheckMessage and passes only when that is empty.
 * SingleDateMode takes effect in FormShow and in that check.
 */
#include "orders/queries/searchformcurrent.h"
#include "orders/queries/searchformunitrealdeal.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/syspublicpickers.h"

#include <QLabel>
#include <QRegularExpression>

namespace orders {

namespace {

QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

// The first failing test gives the message, and in single date mode End is ignored. The span is at
// most 30 days: 1 March to 31 March counts 30 and passes, 1 March to 1 April counts 31 and is
// refused.
QString CheckCurrentsRange(const QDate& Begin, const QDate& End, const QDate& Today, bool SingleDate)
{
    if (SingleDate)
        return Begin > Today ? QStringLiteral("不能查询当天之后的数据。") : QString();
    if (End > Today)
        return QStringLiteral("不能查询当天之后的数据。");
    if (Begin > End)
        return QStringLiteral("起始日期不能晚于结束日期。");
    if (Begin.daysTo(End) > 30)
        return QStringLiteral("[发生日期]间隔不能超过30天。");
    // A range that ends today must also begin today, so today can be queried only by itself.
    if (Yyyymmdd(End) == Yyyymmdd(Today) && Yyyymmdd(Begin) < Yyyymmdd(Today))
        return QStringLiteral("当天记录不能与历史记录一起查询。");
    return QString();
}

// With 0x01 written as |, table T, operator 7, date item D, accounts "1,2" and no units give
// "FsTableName = T|l_operator_no = 7|D|l_fund_id in(1,2)|l_operator_no = 7". A blank list adds no
// item.
QString CurrentsCondition(const QString& Table, const QString& Operator, const QString& DateItem, const QString& Funds,
                          const QString& Assets)
{
    const QChar sep(0x01);
    QString c = QStringLiteral("FsTableName = ") + Table + sep + QStringLiteral("l_operator_no = ") + Operator + sep +
                DateItem + sep;
    if (!Funds.trimmed().isEmpty())
        c += QStringLiteral("l_fund_id in(") + CheckedIntegerList(Funds, QStringLiteral("账户")) + QStringLiteral(")") + sep;
    if (!Assets.trimmed().isEmpty())
        c += QStringLiteral("l_asset_id in(") + CheckedIntegerList(Assets, QStringLiteral("单元")) + QStringLiteral(")") +
             sep;
    return c + QStringLiteral("l_operator_no = ") + Operator;
}

// today_ and all the controls must be ready before FormCreate, because LoadConditions uses them.
// Virtual calls made during this constructor reach the overrides of this class, not those of a
// class derived from it.
TfrmSearchFormCurrent::TfrmSearchFormCurrent(QWidget* owner, std::function<QDate()> Today)
    : TfrmSearchFormBase(owner), today_(std::move(Today))
{
    if (!today_)
        today_ = [] { return GetSystemDateTime().date(); };
    setObjectName(QStringLiteral("frmSearchFormCurrent"));
    SetCaption(QStringLiteral("流水查询条件设置"));
    lblTitle->setText(QStringLiteral("流水查询条件设置"));
    const auto date = [this](QLabel*& label, TKwDateTimePicker*& p, const char* labelName, const char* name,
                             const QString& caption, int top) {
        label = new QLabel(caption, pnlContext);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setGeometry(32, top + 3, 60, 16);
        p = new TKwDateTimePicker(pnlContext);
        p->setObjectName(QString::fromLatin1(name));
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setCalendarPopup(true);
        p->setGeometry(92, top, 150, 22);
    };
    date(lblDateBegin, dtpDateBegin, "lblDateBegin", "dtpDateBegin", QStringLiteral("起始日期"), 20);
    date(lblDateEnd, dtpDateEnd, "lblDateEnd", "dtpDateEnd", QStringLiteral("终止日期"), 48);
    const auto picker = [this](auto*& p, const char* name, const QString& caption, int top) {
        // The class to create is taken from the pointer passed in, so one lambda serves three
        // picker types.
        p = new std::remove_reference_t<decltype(*p)>(pnlContext);
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        p->SetLabelWidth(60);
        p->setGeometry(32, top, 210, 22);
    };
    picker(bcFund, "bcFund", QStringLiteral("账户"), 76);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    picker(bcGroup, "bcGroup", QStringLiteral("账户组"), 104);
    bcGroup->OnChange = [this](QObject*) { bcGroupChange(); };
    picker(bcAsset, "bcAsset", QStringLiteral("单元"), 132);
    SetClientSize(300, 291);
    // LoadConditions refreshes the accounts and units but not the groups, so their items are
    // fetched here.
    bcGroup->RefreshItems();
    FormCreate();
}

void TfrmSearchFormCurrent::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
    bcFund->RefreshItems();
    bcAsset->RefreshItems();
}

void TfrmSearchFormCurrent::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcGroup})
        p->SetValue(QString());
}

// The unit picker is the lowest row, so no other row moves; the dialog only loses one 28-pixel
// row, and a height of 291 becomes 263.
void TfrmSearchFormCurrent::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (HideUnitPicker(bcAsset)) {
        bcAsset->move(bcAsset->x(), -1000);
        SetClientSize(width(), height() - 28);
    }
}

void TfrmSearchFormCurrent::FormShow()
{
    TfrmSearchFormBase::FormShow();
    // Tested here and not in InitSearchForm, which has already run inside the constructor, before
    // a caller can set the mode.
    if (!SingleDateMode)
        return;
    lblDateBegin->setText(QStringLiteral("查询日期"));
    lblDateEnd->hide();
    dtpDateEnd->hide();
    bcFund->move(bcFund->x(), 48);
    bcGroup->move(bcGroup->x(), 48);
    bcAsset->move(bcAsset->x(), 76);
    // Counted from the constructor's 291 and not from the current height, so showing the dialog
    // again does not shrink it further. With rows 22 high this gives 269, or 247 in account mode
    // 1.
    SetClientSize(width(), 291 - dtpDateEnd->height() - (AccountMode == 1 ? bcAsset->height() : 0));
}

bool TfrmSearchFormCurrent::CheckConditions()
{
    if (!TfrmSearchFormBase::CheckConditions())
        return false;
    CheckMessage = CheckCurrentsRange(dtpDateBegin->date(), dtpDateEnd->date(), Today(), SingleDateMode);
    return CheckMessage.isEmpty();
}

void TfrmSearchFormCurrent::bcFundChange()
{
    // The account limit is set before the refresh, so that the new unit list is built with it.
    bcAsset->FundIds = bcFund->GetValue().trimmed();
    bcAsset->RefreshItems();
}

void TfrmSearchFormCurrent::bcGroupChange()
{
    // Clearing the group leaves the unit list as it is.
    if (const QString groups = bcGroup->GetValue().trimmed(); !groups.isEmpty())
        FillAssetsOfGroups(bcAsset, groups);
}

}  // namespace orders
