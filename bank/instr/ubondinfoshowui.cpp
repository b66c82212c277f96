/*
 * Shows a read-only panel on one interbank bond: its terms, ratings, option rights and the pricing
 * figures for the prices being typed. Other frames call it by name through DoFrameCall, which
 * passes a bond code or prices to the property manager. The manager queries the bond when the code
 * changes, fills a property object, computes yield, interest, duration and convexity, and reports
 * through OnChange. ShowProperty then fills the edits and turns the dated calculations into
 * dataset rows, from which the pricing group is shown. The code has to be loaded before prices
 * arrive, since the calculations read the loaded property.
 */
#include "bank/instr/ubondinfoshowui.h"

#include "bank/frame/dealopkit.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace bank {

namespace cache = instructions::cache;

namespace {

// Compared with the caption read from the dictionary, so it must equal the dictionary's wording
// exactly; otherwise ShowProperty would print exercise years for a bond without an option.
const QString kNoOption = QStringLiteral("无选择权");

using dealop::IntDate;

int DateInt(const QDate& Date)
{
    // Packs a date as yyyymmdd: 5 March 2024 gives 2024 * 10000 + 3 * 100 + 5 = 20240305. An
    // invalid date gives 0, which the rest of the code reads as "no date".
    return Date.isValid() ? Date.year() * 10000 + Date.month() * 100 + Date.day() : 0;
}

QString DateText(int Date)
{
    // A date of 0 becomes an empty text, so an unset date leaves its edit blank.
    return Date > 0 ? FormatIntDateText(QString::number(Date)) : QString();
}

QString DateText(const QString& Date)
{
    // The "0" case is real: NextPayDay is the text of MovedByPeriod's result, which is 0 when the
    // start date is invalid.
    return Date.isEmpty() || Date == QLatin1String("0") ? QString() : FormatIntDateText(Date);
}

QString Money(double Value, const char* Mask = "#,##0.00")
{
    return FormatFloatMask(Value, QString::fromLatin1(Mask));
}

// The date moved by 12 / interval months, the interval in years; unchanged without one.
int MovedByPeriod(int Date, double Interval)
{
    // The divisor acts as payments a year: 2 gives 12 / 2 = 6 months, so 20240115 becomes
    // 20240715, and 4 gives 3 months. An interval of 0 or less moves nothing, which also avoids
    // the division by zero. addMonths falls back to the last day of a shorter month, so 20240831
    // plus 6 months is 20250228.
    const int months = Interval > 0 ? int(std::lround(12 / Interval)) : 0;
    const QDate d = IntDate(Date);
    return d.isValid() ? DateInt(d.addMonths(months)) : 0;
}

double Num(QString Text)
{
    return Text.remove(QLatin1Char(',')).toDouble();
}

bool IsInvestorOption(const QString& Type)
{
    // Only these three codes count as an investor's right; with another code Fill ignores the
    // investor's exercise date when it chooses OperationDate.
    return Type == QLatin1String("1") || Type == QLatin1String("2") || Type == QLatin1String("12");
}

}  // namespace

// ----- the model -----

void TBondInstrInfo::AssignTo(TBondInstrInfo& Dest) const
{
    // Copies the inputs and part of the results. Convexity, modified duration and basis point
    // value are left out, so in a copy they hold nothing useful until Recalculate has run over a
    // dated entry.
    Dest.NetPrice = NetPrice;
    Dest.FullPrice = FullPrice;
    Dest.Yield = Yield;
    Dest.ExerciseYield = ExerciseYield;
    Dest.SettleDate = SettleDate;
    Dest.SettleSpeed = SettleSpeed;
    Dest.MacaulayDuration = MacaulayDuration;
    Dest.Interest = Interest;
}

TBondInstrInfo* TInstrInfoList::Add()
{
    // The list owns the entry and the caller gets a borrowed pointer. As each entry is allocated
    // on its own, the pointer survives later additions, but not Clear.
    items_.push_back(std::make_unique<TBondInstrInfo>());
    return items_.back().get();
}

QString BondPropertySQL()
{
    // The join to tstockinfo is an inner one limited to market '5', so a bond without such a row
    // counts as not found. Issuer and stock type are left joins, so a bond lacking either still
    // comes back with those columns null. A stock type row without a market fits any market
    // through nvl.
    return QStringLiteral(
        "select a.*, b.en_pre_close_price en_yesterday_close_price, b.en_last_price en_last_price,"
        " c.vc_issuer_name vc_issuer_name, c.vc_issuer_name vc_guarantor_name,"
        " c.c_publisher_appraise c_publisher_appraise, c.c_publisher_outer_appraise c_publisher_outer_appraise,"
        " c.c_publisher_mix_appraise c_publisher_mix_appraise,"
        " c.vc_publisher_appraise_organ vc_publisher_appraise_organ, d.vc_stock_type_name vc_stocktype_name,"
        " (select e.c_inside_appraise from tstockappraise e where e.vc_inter_code = a.vc_inter_code"
        " and nvl(e.c_status, '1') = '1' order by e.l_serial_no desc) c_inside_apprise_new"
        " from tbondproperty a join tstockinfo b on b.vc_inter_code = a.vc_inter_code and b.c_market_no = '5'"
        " left join tissuer c on b.l_company_id = c.l_issuer_id"
        " left join tstocktype d on d.c_stock_type = b.c_stock_type and nvl(d.c_market_no, b.c_market_no) = b.c_market_no"
        " where a.vc_inter_code = :code");
}

TBondPropertyMgnt::TBondPropertyMgnt() : Query(std::make_unique<TKwDataSet>())
{
    // Fill reads the rows straight after Open, so the request has to be finished when Open
    // returns.
    Query->SetSyncReq(true);
    // An empty code takes Fill's defaults branch, so Property is never null for the methods that
    // dereference it, even before the first bond is loaded.
    Property = CreateProperty(QString());
    // The property borrows the manager's own list, so a property must not be used after its
    // manager is gone.
    Property->ChinaList = &ChinaList;
}

TBondPropertyMgnt::~TBondPropertyMgnt() = default;

int TBondPropertyMgnt::IntField(const char* Name) const
{
    // A column missing from the result reads as 0, and as an empty text in TextField, so a
    // misspelt column name raises no error here but shows up as an empty value.
    TKwField* f = Query->FindField(QString::fromLatin1(Name));
    return f ? int(f->AsInteger()) : 0;
}

double TBondPropertyMgnt::FloatField(const char* Name) const
{
    TKwField* f = Query->FindField(QString::fromLatin1(Name));
    return f ? f->AsFloat() : 0;
}

QString TBondPropertyMgnt::TextField(const char* Name) const
{
    TKwField* f = Query->FindField(QString::fromLatin1(Name));
    return f ? f->AsString() : QString();
}

void TBondPropertyMgnt::RunQuery(const QString& Code)
{
    // Closed first because the statement and its parameter are replaced before the next Open.
    Query->Close();
    SetBoundSql(*Query, BondPropertySQL(), {{QStringLiteral("code"), Code}});
    WriteDebugLog(QStringLiteral("刷债券属性:") + Query->SQLText());
    Query->Open();
}

void TBondPropertyMgnt::LoadCode(const QString& Code)
{
    // Cleared before the early return, so asking for the same code again also resets it;
    // Recalculate sets it once an entry has a settlement date.
    CalcEnabled = false;
    // Saves a query for the bond already loaded. ClearAll empties CurrentCode, so after a clearing
    // the same code is queried again.
    if (Code == CurrentCode)
        return;
    CurrentCode = Code;
    RunQuery(Code);
    // The list is moved to the new code and emptied before Refresh, because the OnChange handler
    // called there can reach it through the property.
    ChinaList.Code = Code;
    ChinaList.Clear();
    // Kind 1 fills the existing object, so pointers to Property already sent to other frames stay
    // valid and show the new bond.
    Refresh(1);
}

double TBondPropertyMgnt::YearsToCalcEnd()
{
    // Interest type '2' ends its calculation at the next reset.
    const int end = TextField("c_interest_type") == QLatin1String("2")
                        ? MovedByPeriod(IntField("l_begincal_date"), FloatField("en_pay_inteval"))
                        : IntField("l_end_date");
    const QDate from = IntDate(ValuationDate), to = IntDate(end);
    // Years are days over 365, leap days included: from 20240101 to 20260101 are 731 days, or
    // about 2.003. A past end gives 0 instead of a negative term, and so does an invalid date on
    // either side.
    return from.isValid() && to.isValid() ? std::max<double>(0, from.daysTo(to) / 365.0) : 0;
}

double TBondPropertyMgnt::YearsToExercise()
{
    // Reads the exercise date from Property, not from the query, so that date has to be filled in
    // before this call.
    const QDate from = IntDate(ValuationDate), to = IntDate(Property ? Property->OperationDate : 0);
    return from.isValid() && to.isValid() ? std::max<double>(0, from.daysTo(to) / 365.0) : 0;
}

double TBondPropertyMgnt::PayFrequency()
{
    return FloatField("en_pay_inteval");
}

std::unique_ptr<TBondProperty> TBondPropertyMgnt::CreateProperty(const QString& Code)
{
    auto p = std::make_unique<TBondProperty>();
    // For the current code the rows already in Query are reused. Another code runs a query of its
    // own, which replaces those rows.
    if (Code != CurrentCode)
        RunQuery(Code);
    p->Code = Code;
    Fill(*p);
    return p;
}

void TBondPropertyMgnt::Fill(TBondProperty& P)
{
    P.Spare1.clear();
    // All three conditions are needed: an empty code may come while Query was never opened, and an
    // active query may have returned no row.
    const bool found = !P.Code.isEmpty() && Query->Active() && !Query->IsEmpty();
    if (!found) {
        // The code is saved first because the next line overwrites the whole object, which would
        // otherwise keep the terms of the bond shown before. The list pointer is lost in the same
        // way and is set again.
        const QString code = P.Code;
        P = TBondProperty();
        P.Code = code;
        P.ChinaList = &ChinaList;
        const int today = GetBusinessDate();
        // Today stands in for the missing dates, so code that reads them gets a valid day and a
        // term of zero length instead of 0.
        P.CalcBeginDate = P.BeginCalDate = P.EndDate = today;
        // A security without bond data can still have prices in tstockinfo, so the two closing
        // figures are fetched on their own, here without a market condition.
        if (!code.isEmpty()) {
            QVariant v;
            SelectSqlValue(QStringLiteral("select nvl(en_pre_close_price, 0), nvl(en_last_price, 0) from tstockinfo "
                                          "where vc_inter_code = :code"),
                           20, v, {{QStringLiteral("code"), code}});
            P.YesterdayClosePrice = v.toDouble();
            // The first column comes back in v, the second is taken from the shared query. It must
            // be read before another statement uses that query.
            P.LastPrice = SharedQuery().IsEmpty() ? 0 : SharedQuery().Fields(1).AsFloat();
        }
        return;
    }
    P.Found = true;
    P.ChinaList = &ChinaList;
    P.CouponRate = FloatField("en_year_rate");
    P.BasicRateType = cache::DictionaryText(40361, TextField("c_basic_rate_type"));
    P.BasicRate = FloatField("en_basic_rate");
    P.MixedType = TextField("vc_mixed_type");
    P.PublishDate = TextField("l_publish_date");
    P.BeginCalDate = P.CalcBeginDate = IntField("l_begincal_date");
    P.BeginCalDateText = TextField("l_begincal_date");
    P.PayInterval = FloatField("en_pay_inteval");
    // Needs BeginCalDate and PayInterval from the lines above. Without a valid start date the text
    // is "0", which the panel shows as blank.
    P.NextPayDay = QString::number(MovedByPeriod(P.BeginCalDate, P.PayInterval));
    P.PublisherOptionType = TextField("c_publisher_operation_type");
    P.InvestorOptionType = P.InvestorOptionType2 = TextField("c_investor_operation_type");
    P.PublisherOperationDate = IntField("l_publisher_operation_date");
    P.InvestorOperationDate = P.InvestorOperationDate2 = IntField("l_investor_operation_date");
    P.EndDate = IntField("l_end_date");
    // The issuer's right goes before the investor's, even if its date is later: with issuer type
    // "1" on 20270601 and investor type "2" on 20260601 the result is 20270601. A right without a
    // date is passed over, and maturity is the last resort.
    if (P.PublisherOptionType == QLatin1String("1") && P.PublisherOperationDate > 0)
        P.OperationDate = P.PublisherOperationDate;
    else if (IsInvestorOption(P.InvestorOptionType) && P.InvestorOperationDate > 0)
        P.OperationDate = P.InvestorOperationDate;
    else
        P.OperationDate = P.EndDate;
    // Tests the types alone, not the dates. A bond with issuer type "1" but no date therefore gets
    // "2" here while OperationDate may be the maturity date. "2" makes Recalculate work out an
    // exercise yield as well.
    P.OptionsType = P.PublisherOptionType == QLatin1String("1") || IsInvestorOption(P.InvestorOptionType)
                        ? QStringLiteral("2")
                        : QStringLiteral("1");
    // These calls come after the dates because YearsToExercise reads Property->OperationDate, and
    // on Refresh(1) P is that very object. Moved up, it would count towards the previous bond's
    // date.
    P.YearsToCalcEnd = YearsToCalcEnd();
    P.YearsToExercise = YearsToExercise();
    P.PayFrequency = PayFrequency();
    if (const RStockinfo* s = cache::Stock(P.Code))
        P.SecurityName = cache::Text(s->Name);
    P.FacePrice = FloatField("en_face_price");
    P.IssuerName = TextField("vc_issuer_name");
    P.StockTypeName = TextField("vc_stocktype_name");
    P.InsideAppraise = TextField("c_inside_apprise_new");
    P.ExistLimit = FloatField("en_exist_limite");
    P.PayInterestType = P.PayInterestTypeText = TextField("c_pay_interest_type");
    if (P.PayInterestType == QLatin1String("1"))
        P.PayInterestCaption = QStringLiteral("零息券");
    else if (P.PayInterestType == QLatin1String("2"))
        P.PayInterestCaption = QStringLiteral("附息券");
    else if (P.PayInterestType == QLatin1String("3"))
        P.PayInterestCaption = QStringLiteral("贴现券");
    else
        P.PayInterestCaption.clear();
    P.PublisherAppraiseOrgan = TextField("vc_publisher_appraise_organ");
    P.AppraiseOrgan = TextField("vc_appraise_organ");
    // The two kinds of right have separate dictionaries. The issuer's caption is taken if its type
    // is neither empty nor "0", otherwise the investor's, whose text for no right is what
    // ShowProperty compares with kNoOption.
    P.OptionCaption = !P.PublisherOptionType.isEmpty() && P.PublisherOptionType != QLatin1String("0")
                          ? cache::DictionaryText(10074, P.PublisherOptionType)
                          : cache::DictionaryText(10072, P.InvestorOptionType);
    P.InterestType = TextField("c_interest_type");
    P.BondInterest = FloatField("en_bond_interest");
    P.NextBondInterest = FloatField("en_next_bond_interest");
    P.PublisherOuterAppraise = TextField("c_publisher_outer_appraise");
    // One column feeds both values, so the bond's outer and mixed ratings are equal by
    // construction.
    P.OuterAppraise = P.MixAppraise = TextField("c_outer_appraise");
    P.PublisherMixAppraise = TextField("c_publisher_mix_appraise");
    P.PublisherAppraise = TextField("c_publisher_appraise");
    P.BpFloor = FloatField("en_bp_floor");
    P.ChangePrice = FloatField("en_change_price");
    P.BpCeiling = FloatField("en_bp_ceiling");
    P.InvestorOperationPrice = FloatField("en_investor_operation_price");
    P.PublisherOperationPrice = FloatField("en_publisher_operation_price");
    P.YesterdayChangePrice = FloatField("en_yesterday_change_price");
    P.Trustee = TextField("c_trustee");
    P.GuarantorName = TextField("vc_guarantor_name");
    P.PublishPrice = FloatField("en_publish_price");
    P.NetPriceFlag = TextField("c_net_price");
    P.YieldRatioType = TextField("c_yield_ratio_type");
    P.YesterdayClosePrice = FloatField("en_yesterday_close_price");
    P.LastPrice = FloatField("en_last_price");
    P.PutBeginDate = IntField("l_zqhs_begindate");
    P.PutEndDate = IntField("l_zqhs_enddate");
}

void TBondPropertyMgnt::Refresh(int Kind)
{
    // Kind 0 replaces the object, which ends the life of the old one and of pointers to it; other
    // kinds refill it in place. Neither runs the query again: both read the rows already loaded
    // for CurrentCode.
    if (Kind == 0) {
        Property = CreateProperty(CurrentCode);
    } else {
        Property->Code = CurrentCode;
        Fill(*Property);
    }
    // Called after the fill, so the handler sees the new property together with the current
    // calculations.
    if (OnChange)
        OnChange(*Property, InstrInfos);
}

void TBondPropertyMgnt::SetInstrInfos(const TInstrInfoList* List)
{
    // A null list keeps the calculations held so far, unlike an empty list, which removes them.
    if (!List)
        return;
    InstrInfos.Clear();
    // Entries are copied, so the sender may free or change its own list once this returns.
    for (int i = 0; i < List->Count(); ++i)
        List->Items(i)->AssignTo(*InstrInfos.Add());
}

void TBondPropertyMgnt::SetInstrInfo(int SettleSpeed, int SettleDate, double Yield, double FullPrice, double NetPrice)
{
    // Replaces the whole list by one entry. Yield is expected as a fraction, 0.0325 for 3.25
    // percent; Recalculate works it out anew from the net price.
    InstrInfos.Clear();
    TBondInstrInfo* i = InstrInfos.Add();
    i->SettleSpeed = SettleSpeed;
    i->SettleDate = SettleDate;
    i->Yield = Yield;
    i->FullPrice = FullPrice;
    i->NetPrice = NetPrice;
}

void TBondPropertyMgnt::Recalculate()
{
    const TBondProperty& p = *Property;
    for (int n = 0; n < InstrInfos.Count(); ++n) {
        TBondInstrInfo& c = *InstrInfos.Items(n);
        // A first choice by speed: 0 takes the bond's current interest, other speeds the next
        // day's. The date check at the end of the loop may replace it.
        c.Interest = c.SettleSpeed != 0 ? p.NextBondInterest : p.BondInterest;
        // The net price is the leading input. GetBondYield answers in percent and entries keep
        // fractions, so 3.25 is stored as 0.0325; AppendMarketRow multiplies by 100 again.
        c.Yield = instructions::GetBondYield(CurrentCode, c.SettleDate, QStringLiteral("1"), c.NetPrice) / 100;
        if (p.OptionsType == QLatin1String("2"))
            c.ExerciseYield = instructions::GetBondYield(CurrentCode, c.SettleDate, QStringLiteral("2"), c.NetPrice) / 100;
        // Duration, convexity and interest by date need a settlement date. ShowProperty passes
        // over the same entries, so they get no row.
        if (c.SettleDate == 0)
            continue;
        CalcEnabled = true;
        // Both the start and the end date of the bond are required; with one missing the figures
        // are set to 0, so no value from an earlier run remains.
        const bool dated = p.CalcBeginDate != 0 && p.EndDate != 0;
        const QDate settle = IntDate(c.SettleDate), end = IntDate(p.EndDate), begin = IntDate(p.CalcBeginDate);
        c.MacaulayDuration = dated ? CalcBondDuration(p.PayInterestType, p.InterestType, CurrentCode, settle, end, begin,
                                                      c.Yield, p.CouponRate, p.YearsToCalcEnd, p.PayInterval, p.FacePrice,
                                                      c.FullPrice)
                                   : 0;
        c.Convexity = dated ? CalcBondConvexity(p.PayInterestType, p.InterestType, CurrentCode, settle, end, begin, c.Yield,
                                                p.CouponRate, p.ExistLimit, p.PayInterval, p.FacePrice, c.FullPrice,
                                                c.NetPrice)
                            : 0;
        // Built on the Macaulay duration, which therefore has to be computed before this line.
        c.ModifiedDuration = dated ? CalcModifiedDuration(p.PayInterestType, settle, end, p.ExistLimit, p.PayInterval,
                                                          c.Yield, c.MacaulayDuration)
                                   : 0;
        // Depends on the fund, so it stays 0 until GetFundId has delivered one.
        c.BasisPointValue = FundId != 0 ? CalcBasisPointValue(c.SettleDate, FundId, CurrentCode, c.Yield) : 0;
        // The fund's own business date goes first, as it may differ from the system's. The system
        // date steps in when there is no fund or the fund has no date.
        int reference = FundId > 0 ? GetFundBusinessDate(FundId) : 0;
        if (reference == 0)
            reference = GetBusinessDate();
        const int next = AddTradeDays(reference, 1, QStringLiteral("5"), 1);
        // Take a reference day of Friday 20240315 with 20240318 as the next trade day. Settling on
        // the 18th takes NextBondInterest, and settling on the 20th or before the 15th asks the
        // database. From the 15th up to the 17th the choice made by speed stands.
        if (c.SettleDate == next) {
            c.Interest = p.NextBondInterest;
        } else if (c.SettleDate < reference || c.SettleDate > next) {
            c.Interest = BankBondSettleInterest(c.SettleDate, CurrentCode, p);
        }
    }
    // Refills the property from the loaded rows and fires OnChange, which is how the new figures
    // reach the panel. The calculations themselves are left untouched.
    Refresh(1);
}

// ----- the panel -----

namespace {

QLineEdit* AddEdit(QWidget* Page, const char* Name, const QString& Caption, QFormLayout* Form)
{
    auto* e = new QLineEdit(Page);
    e->setObjectName(QString::fromLatin1(Name));
    e->setReadOnly(true);
    // Reached by mouse only, so text can be selected and copied while the Tab key passes over
    // these edits.
    e->setFocusPolicy(Qt::ClickFocus);
    Form->addRow(Caption, e);
    return e;
}

}  // namespace

TBondInfoShowUI::TBondInfoShowUI(QWidget* Owner) : TBaseFrame(Owner)
{
    // The widgets come first: the steps below use the tab control and its pages, and ClearAll
    // walks through the edits.
    setupUi();
    // Must exist before the active page is set, since a page change calls mainClientChange, which
    // may use the manager, and before ClearAll, which resets its code.
    PropertyMgnt = std::make_unique<TBondPropertyMgnt>();
    // The year counts start from this date, so it has to be set before the first bond is loaded;
    // without a valid date they would be 0.
    PropertyMgnt->ValuationDate = GetBusinessDate();
    PropertyMgnt->SetOnChange([this](const TBondProperty& P, const TInstrInfoList& L) { ShowProperty(P, L); });
    // Needed before the first OnChange, because ShowProperty uses the dataset without a null
    // check.
    CreateMarketRows();
    mainClient->SetActivePage(tsBaseInfo);
    RecalcPending = false;
    ClearAll();
}

TBondInfoShowUI::~TBondInfoShowUI()
{
    // Released while the edits and the dataset still exist, as its callback holds a pointer to
    // this panel.
    PropertyMgnt.reset();
}

void TBondInfoShowUI::setupUi()
{
    setObjectName(QStringLiteral("BondInfoShowUI"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    mainClient = new TPageControl(this);
    mainClient->setObjectName(QStringLiteral("mainClient"));
    tsBaseInfo = mainClient->AddPage(QStringLiteral("基本信息"), QStringLiteral("tsBaseInfo"));
    tsAppraise = mainClient->AddPage(QStringLiteral("评级信息"), QStringLiteral("tsAppraise"));
    tsHanQuan = mainClient->AddPage(QStringLiteral("含权信息"), QStringLiteral("tsHanQuan"));
    top->addWidget(mainClient, 1);

    auto* base = new QFormLayout(tsBaseInfo);
    ledtBondName = AddEdit(tsBaseInfo, "ledtBondName", QStringLiteral("债券名称 "), base);
    ledtIssueday = AddEdit(tsBaseInfo, "ledtIssueday", QStringLiteral("发行日/到期日 "), base);
    // A blank caption marks the second value of the row above: this edit is the maturity half of
    // the issue and maturity row. The remaining term and the next payment date are paired the same
    // way.
    ledtEndDate = AddEdit(tsBaseInfo, "ledtEndDate", QStringLiteral(" "), base);
    ledtDeadline = AddEdit(tsBaseInfo, "ledtDeadline", QStringLiteral("期限(年) "), base);
    ledtFacePice = AddEdit(tsBaseInfo, "ledtFacePice", QStringLiteral("面额 "), base);
    ledtFaceRatio = AddEdit(tsBaseInfo, "ledtFaceRatio", QStringLiteral("票面利率(%) "), base);
    ledtBaseRatio = AddEdit(tsBaseInfo, "ledtBaseRatio", QStringLiteral("基准类别 "), base);
    ledtPublishComp = AddEdit(tsBaseInfo, "ledtPublishComp", QStringLiteral("发行机构 "), base);
    ledtStockTypeName = AddEdit(tsBaseInfo, "ledtStockTypeName", QStringLiteral("证券类别 "), base);
    ledtLeftDate = AddEdit(tsBaseInfo, "ledtLeftDate", QStringLiteral("剩余期限/行权剩余期限(年)"), base);
    ledtLeftDate2 = AddEdit(tsBaseInfo, "ledtLeftDate2", QStringLiteral(" "), base);
    ledtEntrustFrequency = AddEdit(tsBaseInfo, "ledtEntrustFrequency", QStringLiteral("付息频率(次/年)"), base);
    ledtInterestType = AddEdit(tsBaseInfo, "ledtInterestType", QStringLiteral("付息类型 "), base);
    ledtOperateRight = AddEdit(tsBaseInfo, "ledtOperateRight", QStringLiteral("含权标识 "), base);
    ledtInterestStartDate = AddEdit(tsBaseInfo, "ledtInterestStartDate", QStringLiteral("当前起息日/下一付息日"), base);
    ledtNextPayDate = AddEdit(tsBaseInfo, "ledtNextPayDate", QStringLiteral(" "), base);
    ledtTrustee = AddEdit(tsBaseInfo, "ledtTrustee", QStringLiteral("托管机构 "), base);
    ledtMixedType = AddEdit(tsBaseInfo, "ledtMixedType", QStringLiteral("明细分类 "), base);
    ledtBasicRate = AddEdit(tsBaseInfo, "ledtBasicRate", QStringLiteral("基准利差(%) "), base);

    auto* appraise = new QVBoxLayout(tsAppraise);
    auto* bondGroup = new TGroupBox(QStringLiteral("债券评级"), tsAppraise);
    auto* bondForm = new QFormLayout(bondGroup);
    ledtBondInterAppraise = AddEdit(bondGroup, "ledtBondInterAppraise", QStringLiteral("内部评级 "), bondForm);
    ledtBondOutAppraise = AddEdit(bondGroup, "ledtBondOutAppraise", QStringLiteral("外部评级 "), bondForm);
    ledtBondMixAppraise = AddEdit(bondGroup, "ledtBondMixAppraise", QStringLiteral("综合评级 "), bondForm);
    ledtBondJudgeOrg = AddEdit(bondGroup, "ledtBondJudgeOrg", QStringLiteral("评价机构 "), bondForm);
    auto* issuerGroup = new TGroupBox(QStringLiteral("发行人评级"), tsAppraise);
    auto* issuerForm = new QFormLayout(issuerGroup);
    ledtPublisherInterAppraise = AddEdit(issuerGroup, "ledtPublisherInterAppraise", QStringLiteral("内部评级 "), issuerForm);
    ledtPublisherOutAppraise = AddEdit(issuerGroup, "ledtPublisherOutAppraise", QStringLiteral("外部评级 "), issuerForm);
    ledtPublisherMixAppraise = AddEdit(issuerGroup, "ledtPublisherMixAppraise", QStringLiteral("综合评级 "), issuerForm);
    ledtPublisherJudgeOrg = AddEdit(issuerGroup, "ledtPublisherJudgeOrg", QStringLiteral("评价机构 "), issuerForm);
    appraise->addWidget(bondGroup);
    appraise->addWidget(issuerGroup);
    appraise->addStretch(1);

    auto* option = new QFormLayout(tsHanQuan);
    ledtPublisherRight = AddEdit(tsHanQuan, "ledtPublisherRight", QStringLiteral("发行人选择权 "), option);
    ledtPubliserOperDate = AddEdit(tsHanQuan, "ledtPubliserOperDate", QStringLiteral("行权日期 "), option);
    ledtPubliserOperPrice = AddEdit(tsHanQuan, "ledtPubliserOperPrice", QStringLiteral("行权价格(元) "), option);
    ledtInvestorRight = AddEdit(tsHanQuan, "ledtInvestorRight", QStringLiteral("投资人选择权 "), option);
    ledtInvestorOperDate = AddEdit(tsHanQuan, "ledtInvestorOperDate", QStringLiteral("行权日期 "), option);
    ledtInvestorOperPrice = AddEdit(tsHanQuan, "ledtInvestorOperPrice", QStringLiteral("行权价格(元) "), option);
    ledtT_1ChangePirce = AddEdit(tsHanQuan, "ledtT_1ChangePirce", QStringLiteral("T-1转股价(元) "), option);
    ledtChangePrice = AddEdit(tsHanQuan, "ledtChangePrice", QStringLiteral("转股价(元) "), option);
    ledtBPeiling = AddEdit(tsHanQuan, "ledtBPeiling", QStringLiteral("利率调整基点上限 "), option);
    ledtBPFloor = AddEdit(tsHanQuan, "ledtBPFloor", QStringLiteral("利率调整基点下限 "), option);
    ledtZqhsBeginDate = AddEdit(tsHanQuan, "ledtZqhsBeginDate", QStringLiteral("回售登记开始日期"), option);
    ledtZqhsEndDate = AddEdit(tsHanQuan, "ledtZqhsEndDate", QStringLiteral("回售登记结束日期"), option);

    // Placed below the tabs and not on a page, so the pricing figures stay visible whichever tab
    // is open.
    pnlHqInfo = new TPanel(this);
    pnlHqInfo->setObjectName(QStringLiteral("pnlHqInfo"));
    auto* hqBox = new QVBoxLayout(pnlHqInfo);
    hqBox->setContentsMargins(0, 0, 0, 0);
    auto* hq = new TGroupBox(QStringLiteral("行情与定价指标"), pnlHqInfo);
    auto* hqForm = new QFormLayout(hq);
    lbledt2 = AddEdit(hq, "lbledt2", QStringLiteral("结算日期 "), hqForm);
    lbledt4 = AddEdit(hq, "lbledt4", QStringLiteral("净价 "), hqForm);
    lbledt5 = AddEdit(hq, "lbledt5", QStringLiteral("应计利息 "), hqForm);
    lbledt6 = AddEdit(hq, "lbledt6", QStringLiteral("全价 "), hqForm);
    lbledt8 = AddEdit(hq, "lbledt8", QStringLiteral("到期收益率(%) "), hqForm);
    lbledt9 = AddEdit(hq, "lbledt9", QStringLiteral("行权收益率(%) "), hqForm);
    lbledt10 = AddEdit(hq, "lbledt10", QStringLiteral("凸性 "), hqForm);
    lbledt11 = AddEdit(hq, "lbledt11", QStringLiteral("麦式久期(年) "), hqForm);
    lbledt12 = AddEdit(hq, "lbledt12", QStringLiteral("修正久期(年) "), hqForm);
    lbledt13 = AddEdit(hq, "lbledt13", QStringLiteral("基点价值(元/百元面值) "), hqForm);
    ledtYesterdayClosePrice = AddEdit(hq, "ledtYesterdayClosePrice", QStringLiteral("中债估值(元) "), hqForm);
    hqBox->addWidget(hq);
    top->addWidget(pnlHqInfo);
    // Connected last, because adding the first page already emits currentChanged, and at that
    // moment the manager has not been created.
    connect(mainClient, &QTabWidget::currentChanged, this, [this] { mainClientChange(); });
}

QList<QLineEdit*> TBondInfoShowUI::AllEdits() const
{
    QList<QLineEdit*> edits;
    // Covers the three tab pages. The pricing group lies outside them and is filled from the
    // dataset's current row instead, apart from the valuation price, which ShowProperty sets.
    for (QWidget* page :
         {static_cast<QWidget*>(tsBaseInfo), static_cast<QWidget*>(tsAppraise), static_cast<QWidget*>(tsHanQuan)})
        edits << page->findChildren<QLineEdit*>();
    return edits;
}

void TBondInfoShowUI::CreateMarketRows()
{
    // The pricing rows live here only; the fields as the panel's rows are laid out.
    qryMarketInfo = std::make_unique<TKwDataSet>();
    qryMarketInfo->AddField(QStringLiteral("vc_data_source"), kwfield::ftString, 32);
    // The yyyymmdd date is kept as a float, which holds eight digits exactly, and is turned back
    // into an int when shown.
    qryMarketInfo->AddField(QStringLiteral("l_date"), kwfield::ftFloat);
    for (const char* f : {"en_net_price", "en_full_price", "en_interest", "en_ProfitRatio", "en_ProfitRatio_Operation"})
        qryMarketInfo->AddField(QString::fromLatin1(f), kwfield::ftFloat);
    qryMarketInfo->AddField(QStringLiteral("vc_profit_type"), kwfield::ftString, 16);
    for (const char* f : {"en_Maturity", "en_Convexity", "en_MaturityAdjust", "en_BasePointValue"})
        qryMarketInfo->AddField(QString::fromLatin1(f), kwfield::ftFloat);
    qryMarketInfo->AddField(QStringLiteral("vc_kxd"), kwfield::ftString, 16);
    qryMarketInfo->CreateDataSet();
}

void TBondInfoShowUI::ClearAll()
{
    for (QLineEdit* e : AllEdits())
        e->clear();
    // Forgetting the code makes LoadCode query again even for the same bond. This also happens
    // after a bond was not found, since ShowProperty then comes here.
    PropertyMgnt->CurrentCode.clear();
    // Guarded because the dataset may not have been created or opened yet.
    if (qryMarketInfo && qryMarketInfo->Active()) {
        qryMarketInfo->BeginUpdate();
        qryMarketInfo->EmptyDataSet();
        qryMarketInfo->EndUpdate();
    }
}

QString TBondInfoShowUI::ProfitRatioText(double Stored)
{
    // The rows keep percents; a missing exercise yield is kept as -100 x 100.
    if (FloatEqual(Stored, -100 * 100.0) || std::fabs(Stored + 100) < 1e-9)
        return QStringLiteral("  -  ");
    return FormatFloatMask(Stored, QStringLiteral("#,##0.0000"));
}

bool TBondInfoShowUI::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    // A missing argument reads as an empty text, so a short argument list cannot index past its
    // end.
    const auto arg = [&](int i) { return i < Args.size() ? Args.at(i).toString() : QString(); };
    if (Name == QLatin1String("GetInterCode") || Name == QLatin1String("F_BOND_INFO_SHOW_GET_INTER_CODE")) {
        PropertyMgnt->LoadCode(arg(0));
        // Sent even if the code was already loaded, so a caller gets its answer each time. The
        // pointer travels as an integer and stays owned by the manager; the receiver must not
        // delete it.
        FireEvent(QStringLiteral("F_BOND_INFO_SHOW_SEND_BOND_PROPERTY"),
                  {QVariant::fromValue(reinterpret_cast<qintptr>(PropertyMgnt->Property.get()))});
    } else if (Name == QLatin1String("GetInstrInfo")) {
        // The arguments are net price, full price, yield in percent, speed, settlement date and a
        // flag. "0" asks for a calculation; "3.25" as the yield is passed on as 0.0325.
        if (arg(5) == QLatin1String("0")) {
            PropertyMgnt->SetInstrInfo(arg(3).toInt(), arg(4).toInt(), Num(arg(2)) / 100, Num(arg(1)), Num(arg(0)));
            Recalc();
        } else {
            // Another flag withdraws the calculation: the entries go, a new dataset has no rows,
            // and the last call then blanks the pricing group.
            PropertyMgnt->InstrInfos.Clear();
            CreateMarketRows();
            qryMarketInfo->First();
            qryMarketInfoAfterScroll();
        }
    } else if (Name == QLatin1String("F_BondDetail_GetBathInstrInfo")) {
        // The pointer is used only during this call, as the entries are copied. A missing argument
        // gives null, which keeps the old entries, and these are then calculated again.
        PropertyMgnt->SetInstrInfos(reinterpret_cast<const TInstrInfoList*>(Args.value(0).value<qintptr>()));
        Recalc();
    } else if (Name == QLatin1String("GetFundId")) {
        FundIdText = arg(0);
        // An empty id keeps the previous fund. A new fund starts no calculation by itself; it
        // counts from the next one.
        if (!FundIdText.isEmpty())
            PropertyMgnt->FundId = FundIdText.toInt();
    } else if (Name == QLatin1String("F_BondDetail_ChangeProfitType")) {
        // Shows one of the two yields and hides the other. An empty text clears the yield to
        // maturity, while the exercise yield keeps what it had.
        if (arg(0) == QLatin1String("0")) {
            lbledt9->hide();
            lbledt8->show();
            lbledt8->setText(arg(1));
        } else if (arg(0) == QLatin1String("1")) {
            lbledt9->show();
            if (!arg(1).isEmpty())
                lbledt9->setText(arg(1));
            lbledt8->hide();
        }
    }
    return false;
}

void TBondInfoShowUI::Recalc()
{
    RecalcPending = true;
    PropertyMgnt->Recalculate();
    RecalcPending = false;
}

void TBondInfoShowUI::mainClientChange()
{
    if (!RecalcPending)
        return;
    PropertyMgnt->Recalculate();
    RecalcPending = false;
}

void TBondInfoShowUI::ShowProperty(const TBondProperty& P, const TInstrInfoList& Calculations)
{
    // Unknown bonds leave the method here, before the dataset is rebuilt; ClearAll has already
    // emptied it.
    if (!P.Found) {
        ClearAll();
        return;
    }
    ledtBondName->setText(P.SecurityName);
    ledtInterestStartDate->setText(DateText(P.BeginCalDate));
    ledtNextPayDate->setText(DateText(P.NextPayDay));
    ledtDeadline->setText(Money(P.ExistLimit));
    ledtFacePice->setText(Money(P.FacePrice));
    // The rate is stored as a fraction, so 0.0325 is shown as 3.25. The spread over the base rate
    // is handled the same way.
    ledtFaceRatio->setText(Money(P.CouponRate * 100));
    ledtBaseRatio->setText(P.BasicRateType);
    ledtPublishComp->setText(P.IssuerName);
    ledtStockTypeName->setText(P.StockTypeName);
    ledtMixedType->setText(cache::DictionaryText(10073, P.MixedType));
    ledtBasicRate->setText(Money(P.BasicRate * 100));
    ledtIssueday->setText(DateText(P.PublishDate));
    ledtEndDate->setText(DateText(P.EndDate));
    ledtEntrustFrequency->setText(Money(P.PayFrequency));
    ledtInterestType->setText(P.PayInterestCaption);
    ledtLeftDate->setText(Money(P.YearsToCalcEnd));
    // Without a right the exercise term would just repeat the time to maturity, so a dash is shown
    // instead.
    ledtLeftDate2->setText(P.OptionCaption == kNoOption ? QStringLiteral(" - ") : Money(P.YearsToExercise));
    ledtBondJudgeOrg->setText(P.AppraiseOrgan);
    ledtOperateRight->setText(P.OptionCaption);
    ledtYesterdayClosePrice->setText(Money(P.YesterdayClosePrice, "#,##0.0000"));
    ledtPublisherJudgeOrg->setText(P.PublisherAppraiseOrgan);
    ledtBondInterAppraise->setText(cache::DictionaryText(110000, P.InsideAppraise));
    ledtBondOutAppraise->setText(cache::DictionaryText(110000, P.OuterAppraise));
    ledtBondMixAppraise->setText(ledtBondOutAppraise->text());
    ledtPublisherInterAppraise->setText(cache::DictionaryText(110001, P.PublisherAppraise));
    ledtPublisherOutAppraise->setText(cache::DictionaryText(110000, P.PublisherOuterAppraise));
    ledtPublisherMixAppraise->setText(cache::DictionaryText(110000, P.PublisherMixAppraise));
    ledtPublisherRight->setText(cache::DictionaryText(10074, P.PublisherOptionType));
    ledtPubliserOperDate->setText(DateText(P.PublisherOperationDate));
    ledtPubliserOperPrice->setText(Money(P.PublisherOperationPrice));
    ledtBPeiling->setText(Money(P.BpCeiling));
    ledtBPFloor->setText(Money(P.BpFloor));
    ledtInvestorRight->setText(cache::DictionaryText(10072, P.InvestorOptionType));
    ledtInvestorOperDate->setText(DateText(P.InvestorOperationDate));
    ledtInvestorOperPrice->setText(Money(P.InvestorOperationPrice));
    ledtTrustee->setText(cache::DictionaryText(10075, P.Trustee));
    ledtT_1ChangePirce->setText(Money(P.YesterdayChangePrice));
    ledtChangePrice->setText(Money(P.ChangePrice));
    ledtZqhsBeginDate->setText(DateText(P.PutBeginDate));
    ledtZqhsEndDate->setText(DateText(P.PutEndDate));

    // The rows are built anew on each change, otherwise every recalculation would add to the
    // earlier ones.
    qryMarketInfo->BeginUpdate();
    qryMarketInfo->EmptyDataSet();
    qryMarketInfo->EndUpdate();
    for (int i = 0; i < Calculations.Count(); ++i) {
        const TBondInstrInfo& c = *Calculations.Items(i);
        if (c.SettleDate == 0)
            continue;
        TBondMarketInfo row;
        row.DataSource = QStringLiteral("试算");
        row.Date = c.SettleDate;
        row.NetPrice = c.NetPrice;
        row.FullPriceIn = c.FullPrice;
        row.Interest = c.Interest;
        row.Yield = c.Yield;
        row.MacaulayDuration = c.MacaulayDuration;
        row.Convexity = c.Convexity;
        row.ModifiedDuration = c.ModifiedDuration;
        row.BasisPointValue = c.BasisPointValue;
        // -100 marks "no exercise yield" and lies far outside real fractions; ProfitRatioText
        // recognises it after the conversion to percent.
        row.ExerciseYield = P.OptionsType == QLatin1String("2") ? c.ExerciseYield : -100;
        row.ProfitType = P.YieldRatioType == QLatin1String("1") ? QStringLiteral("到期收益率")
                                                                : QStringLiteral("行权收益率");
        AppendMarketRow(row);
    }
    // Called outright so the pricing group follows the rebuilt rows; with no dated entry it goes
    // blank.
    qryMarketInfoAfterScroll();
}

void TBondInfoShowUI::AppendMarketRow(const TBondMarketInfo& Row)
{
    TKwDataSet& q = *qryMarketInfo;
    q.Append();
    q.FieldByName(QStringLiteral("vc_data_source")).SetValue(Row.DataSource);
    q.FieldByName(QStringLiteral("en_net_price")).SetValue(Row.NetPrice);
    q.FieldByName(QStringLiteral("en_interest")).SetValue(Row.Interest);
    // Rows hold percents, entries fractions: 0.0325 is stored as 3.25.
    q.FieldByName(QStringLiteral("en_ProfitRatio")).SetValue(Row.Yield * 100);
    q.FieldByName(QStringLiteral("en_ProfitRatio_Operation")).SetValue(Row.ExerciseYield * 100);
    q.FieldByName(QStringLiteral("en_Maturity")).SetValue(Row.MacaulayDuration);
    q.FieldByName(QStringLiteral("l_date")).SetValue(double(Row.Date));
    // The full price is derived from the row's net price and interest, not taken from FullPriceIn,
    // so the three shown figures agree. It is rounded to four decimals: 101.2345 + 1.23456 =
    // 102.46906 gives 102.4691.
    q.FieldByName(QStringLiteral("en_full_price")).SetValue(std::round((Row.NetPrice + Row.Interest) * 10000) / 10000);
    q.FieldByName(QStringLiteral("vc_profit_type")).SetValue(Row.ProfitType);
    q.FieldByName(QStringLiteral("en_Convexity")).SetValue(Row.Convexity);
    q.FieldByName(QStringLiteral("en_MaturityAdjust")).SetValue(Row.ModifiedDuration);
    q.FieldByName(QStringLiteral("en_BasePointValue")).SetValue(Row.BasisPointValue);
    q.FieldByName(QStringLiteral("vc_kxd")).SetValue(Row.Kxd.isEmpty() ? QStringLiteral("N/A") : Row.Kxd);
    q.Post();
}

void TBondInfoShowUI::qryMarketInfoAfterScroll()
{
    TKwDataSet& q = *qryMarketInfo;
    const bool row = q.Active() && !q.IsEmpty();
    const auto plain = [&](const char* f) {
        // Prints up to 15 significant digits without grouping. The row test comes first because
        // without a row there is no value to read.
        return row ? QString::number(q.FieldByName(QString::fromLatin1(f)).AsFloat(), 'g', 15) : QString();
    };
    lbledt2->setText(row ? DateText(int(q.FieldByName(QStringLiteral("l_date")).AsFloat())) : QString());
    lbledt4->setText(plain("en_net_price"));
    lbledt5->setText(plain("en_interest"));
    lbledt6->setText(plain("en_full_price"));
    lbledt8->setText(plain("en_ProfitRatio"));
    lbledt9->setText(plain("en_ProfitRatio_Operation"));
    // True for a net price of 0 as well, which prints as "0"; the text is empty only when there is
    // no row. Duration and convexity get four fixed decimals, the prices keep their digits.
    const bool priced = !lbledt4->text().isEmpty();
    const auto analytic = [&](const char* f) {
        return priced ? FormatFloatMask(q.FieldByName(QString::fromLatin1(f)).AsFloat(), QStringLiteral("#,##0.0000"))
                      : plain(f);
    };
    lbledt10->setText(analytic("en_Convexity"));
    lbledt11->setText(analytic("en_Maturity"));
    lbledt12->setText(analytic("en_MaturityAdjust"));
    lbledt13->setText(plain("en_BasePointValue"));
}

// Lets a database function work out the interest for a settlement date that the two stored
// interest figures do not cover. The market is fixed to '5', and the bond's terms come from P, so
// P must belong to Code.
double BankBondSettleInterest(int SettleDate, const QString& Code, const TBondProperty& P)
{
    QVariant v;
    SelectSqlValue(
        QStringLiteral(" select sf_get_bankbond_lastinterest( :settle,:code,'5',:pay_type,:interest_type,"
                       ":begin_date,:end_date,:interval,:face,:coupon,:publish) en_second_bond_interest from dual"),
        20, v,
        {{QStringLiteral("settle"), SettleDate},
         {QStringLiteral("code"), Code},
         {QStringLiteral("pay_type"), P.PayInterestType},
         {QStringLiteral("interest_type"), P.InterestType},
         {QStringLiteral("begin_date"), P.CalcBeginDate},
         {QStringLiteral("end_date"), P.EndDate},
         {QStringLiteral("interval"), double(P.PayInterval)},
         {QStringLiteral("face"), double(P.FacePrice)},
         {QStringLiteral("coupon"), double(P.CouponRate)},
         {QStringLiteral("publish"), double(P.PublishPrice)}});
    // A result that holds no number is returned as 0.
    return v.toDouble();
}

}  // namespace bank
