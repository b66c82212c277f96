/*
 * Collects the advanced query's values from the dialog and turns them into an SQL fragment. The
 * dialog reads its controls into a TBankAdvValues in Condition(), and the free function
 * BuildBankAdvCondition builds the text from that struct alone, without touching a control. The
 * business class given to the constructor is applied in FormShow, where it limits markets and
 * directions and can hide the days range. LoadConditions, InitSearchForm and ResetConditions run
 * the base form's step first and add their own after it.
 */
#include "bank/instr/bankinstradvquery.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QIntValidator>
#include <QLabel>

namespace bank {

namespace {

// Wraps the text in single quotes and doubles quotes inside it, so a'b becomes 'a''b' and stays
// one SQL literal.
QString Literal(const QString& Text)
{
    return QLatin1Char('\'') + QString(Text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// "('a','b')" of the picker's comma-joined values.
QString LiteralList(const QString& Values)
{
    QStringList items;
    // Empty parts are dropped and blanks trimmed, so "1, 2,,3" gives ('1','2','3') with a blank
    // after it.
    for (const QString& v : Values.split(QLatin1Char(','), Qt::SkipEmptyParts))
        items << Literal(v.trimmed());
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QStringLiteral(") ");
}

// Blank or non-numeric text returns false, which leaves that bound out of the condition. Value is
// overwritten either way.
bool WholeNumber(const QString& Text, qint64& Value)
{
    bool ok = false;
    Value = Text.trimmed().toLongLong(&ok);
    return ok;
}

}  // namespace

// Funds "1,2" and a start of 7 give " and t.l_fund_id in ('1','2') and t.L_HG_DAYS >= 7 ". Each
// part ends with a blank so the next can follow directly. The aliases t, b and t2 must exist in
// the statement that takes the text.
QString BuildBankAdvCondition(const TBankAdvValues& v)
{
    QString s = QStringLiteral(" ");
    if (!v.Funds.trimmed().isEmpty())
        s += QStringLiteral("and t.l_fund_id in ") + LiteralList(v.Funds);
    if (!v.Assets.trimmed().isEmpty())
        s += QStringLiteral("and b.l_ASSET_ID in ") + LiteralList(v.Assets);
    if (!v.InvestTypes.trimmed().isEmpty())
        s += QStringLiteral("and t2.c_invest_type in ") + LiteralList(v.InvestTypes);
    if (v.HasSecurity)
        s += QStringLiteral("and t2.VC_REPORT_CODE =") + Literal(v.ReportCode) + QLatin1Char(' ');
    if (!v.Directions.trimmed().isEmpty())
        s += QStringLiteral("and t2.c_entrust_direction in ") + LiteralList(v.Directions);
    qint64 days = 0;
    if (WholeNumber(v.DayBegin, days) && days >= 0)
        s += QStringLiteral("and t.L_HG_DAYS >= ") + QString::number(days) + QLatin1Char(' ');
    if (WholeNumber(v.DayEnd, days) && days >= 0)
        s += QStringLiteral("and t.L_HG_DAYS <= ") + QString::number(days) + QLatin1Char(' ');
    return s;
}

TfrmBankInstrMgntAdvQuery::TfrmBankInstrMgntAdvQuery(QWidget* Owner, const QString& BusinClass)
    : TfrmSearchFormBase(Owner), FBusinClass(BusinClass)
{
    setObjectName(QStringLiteral("frmBankInstrMgntAdvQuery"));
    SetCaption(QStringLiteral("高级查询"));
    DetailText = QStringLiteral("设置指令管理的详细查询条件");
    lbl1 = new QLabel(QStringLiteral("指令日期:"), pnlContext);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(24, 23, 60, 16);
    kwInstrDate = new TKwDateTimePicker(pnlContext);
    kwInstrDate->setObjectName(QStringLiteral("kwInstrDate"));
    kwInstrDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    kwInstrDate->setCalendarPopup(true);
    kwInstrDate->setGeometry(84, 20, 180, 22);
    AddConditionPicker(bcFund, "bcFund", QStringLiteral(" 账    户"), 24, 48, 240, 22);
    AddConditionPicker(bcAsset, "bcAsset", QStringLiteral("单    元"), 24, 76, 240, 22);
    AddConditionPicker(bcInvestType, "bcInvestType", QStringLiteral("投资类别"), 24, 104, 240, 22);
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    // Keeps the items whose code, the text before the first '|', is exactly 1, 2, 3 or 4. The code
    // is compared whole, so 12 does not pass for 1.
    bcInvestType->OnRefresh = [this](QObject*) {
        QStringList items;
        for (const QString& item : bcInvestType->Items())
            if (QStringLiteral("1,2,3,4").split(QLatin1Char(',')).contains(item.section(QLatin1Char('|'), 0, 0)))
                items << item;
        bcInvestType->SetItems(items);
    };
    bcStokeCode = new TBcStockCode(pnlContext);
    bcStokeCode->setObjectName(QStringLiteral("bcStokeCode"));
    bcStokeCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStokeCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStokeCode->SetSearchBtnVisible(false);
    bcStokeCode->SetAllowEmpty(true);
    bcStokeCode->setGeometry(24, 132, 240, 44);
    AddConditionPicker(bcEntrustDirection, "bcEntrustDirection", QStringLiteral("委托方向"), 24, 180, 240, 22);
    const auto label = [this](QLabel*& L, const char* Name, const char* Text, int Left, int Width) {
        L = new QLabel(QString::fromUtf8(Text), pnlContext);
        L->setObjectName(QLatin1String(Name));
        L->setGeometry(Left, 211, Width, 16);
    };
    const auto days = [this](TKwEdit*& E, const char* Name, int Left) {
        E = new TKwEdit(pnlContext);
        E->setObjectName(QLatin1String(Name));
        E->setValidator(new QIntValidator(0, 1000000000, E));
        E->setToolTip(QStringLiteral("输入数值"));
        E->setGeometry(Left, 208, 70, 22);
    };
    label(lbl2, "lbl2", "回购天数:", 24, 60);
    days(edtDayBegin, "edtDayBegin", 84);
    label(lbl3, "lbl3", "—>", 158, 24);
    days(edtDayEnd, "edtDayEnd", 182);
    label(lbl4, "lbl4", "天", 256, 16);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    SetClientSize(300, 340);
    FormCreate();
}

void TfrmBankInstrMgntAdvQuery::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    // The refresh comes after the base step, and the date starts at the system date, the latest
    // one CheckConditions accepts.
    bcInvestType->RefreshItems();
    kwInstrDate->setDate(GetSystemDateTime().date());
}

void TfrmBankInstrMgntAdvQuery::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (HideUnitPicker(bcAsset)) {
        bcStokeCode->move(bcStokeCode->x(), bcFund->y() + bcFund->height() + 5);
        // Reads the security box's new position, so it has to follow the move above.
        bcEntrustDirection->move(bcEntrustDirection->x(), bcStokeCode->y() + bcStokeCode->height() + 5);
        SetClientSize(width(), height() + 20);
    }
}

// Class "2" limits the market to 5 and the directions to 3, 4, 5 and 6 and keeps the days range;
// "D" and "A" hide the range. Another class gets no limits and sees the range.
void TfrmBankInstrMgntAdvQuery::FormShow()
{
    TfrmSearchFormBase::FormShow();
    QString market, directions;
    bool days = true;
    if (FBusinClass == QLatin1String("2")) {
        market = QStringLiteral("5");
        directions = QStringLiteral("3,4,5,6");
    } else if (FBusinClass == QLatin1String("D")) {
        market = QStringLiteral("5");
        directions = QStringLiteral("J,K,L");
        days = false;
    } else if (FBusinClass == QLatin1String("A")) {
        market = QStringLiteral("6");
        directions = QStringLiteral("p,q");
        days = false;
    }
    if (!market.isEmpty()) {
        // The limits are set before the refreshes below, so that the lists are loaded under them.
        bcFund->MarketLimit = market;
        bcAsset->MarketLimit = market;
        bcStokeCode->SetMarketLimit(market);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lbl2, lbl3, lbl4, edtDayBegin, edtDayEnd})
        w->setVisible(days);
    // The list of codes is captured by value because the handler outlives this call. An empty list
    // leaves the items as loaded.
    bcEntrustDirection->OnRefresh = [this, directions](QObject*) {
        if (directions.isEmpty())
            return;
        const QStringList allowed = directions.split(QLatin1Char(','));
        QStringList items;
        for (const QString& item : bcEntrustDirection->Items())
            if (allowed.contains(item.section(QLatin1Char('|'), 0, 0)) && !items.contains(item))
                items << item;
        bcEntrustDirection->SetItems(items);
    };
    bcFund->RefreshItems();
    bcAsset->RefreshItems();
    bcEntrustDirection->RefreshItems();
    bcStokeCode->update();
}

void TfrmBankInstrMgntAdvQuery::bcFundChange()
{
    const QString funds = bcFund->GetValue().trimmed();
    if (!funds.isEmpty()) {
        bcAsset->FundIds = funds;
        bcAsset->RefreshItems();
    } else if (!bcFund->Items().isEmpty()) {
        // With no fund chosen the limit on units is lifted, but not while the fund list itself is
        // empty.
        bcAsset->FundIds.clear();
        bcAsset->RefreshItems();
    }
}

void TfrmBankInstrMgntAdvQuery::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcInvestType, bcEntrustDirection})
        p->SetValue(QString());
    bcStokeCode->Clear();
    kwInstrDate->setDate(GetSystemDateTime().date());
    edtDayBegin->clear();
    edtDayEnd->clear();
}

bool TfrmBankInstrMgntAdvQuery::CheckConditions()
{
    if (GetSystemDateTime().date() < kwInstrDate->date()) {
        CheckMessage = QStringLiteral("指令日期不能大于系统日期。");
        kwInstrDate->setFocus();
        return false;
    }
    // A blank box reads as 0 here, so two blanks pass, and so do equal days such as 7 and 7.
    if (edtDayEnd->text().trimmed().toLongLong() < edtDayBegin->text().trimmed().toLongLong()) {
        CheckMessage = QStringLiteral("终止天数应大于起始天数。");
        edtDayEnd->setFocus();
        return false;
    }
    return true;
}

int TfrmBankInstrMgntAdvQuery::PickedDate() const
{
    return DateTimeToIntDate(kwInstrDate->date());
}

QString TfrmBankInstrMgntAdvQuery::Condition() const
{
    TBankAdvValues v;
    v.Funds = bcFund->GetValue();
    // isHidden() stays false for a shown control when merely the dialog around it goes away, so
    // the values can still be read after it has closed.
    v.Assets = bcAsset->isHidden() ? QString() : bcAsset->GetValue();
    v.InvestTypes = bcInvestType->GetValue();
    // The internal code decides whether a security is chosen; the condition then compares the
    // report code.
    v.HasSecurity = !bcStokeCode->GetInterCode().isEmpty();
    v.ReportCode = bcStokeCode->GetStockCode();
    v.Directions = bcEntrustDirection->GetValue();
    if (!edtDayBegin->isHidden()) {
        v.DayBegin = edtDayBegin->text();
        v.DayEnd = edtDayEnd->text();
    }
    return BuildBankAdvCondition(v);
}

}  // namespace bank
