/*
 * Declares a pipeline from a bond code to a filled panel. TBondPropertyMgnt holds the query, the
 * current TBondProperty and the list of trial calculations, and its callback type passes the last
 * two on as const references. TBondInfoShowUI owns one such manager, and its ShowProperty takes
 * the same two arguments, so the model needs no knowledge of the widgets. Pricing rows travel
 * separately, as TBondMarketInfo values beside the panel's own data set.
 */
#pragma once
// The bond information panel of the bond window and the model behind it: one interbank
// bond's static and market data, the trial calculations of the prices typed into the detail
// frame (yields, interest, durations, convexity, basis-point value) and the panel that shows
// both.

#include "bank/frame/ubaseframe.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class TKwDataSet;
class TPageControl;
class TTabSheet;

namespace bank {

class TChinaPropertyList;

// A plain value with a default for each number, so a fresh one can be read before anything is
// filled in. Integer dates start at 0, while the face and publish prices start at 100.
struct TBondProperty {
    double CouponRate = 0;
    QString BasicRateType;
    double BasicRate = 0;
    QString MixedType;
    QString PublishDate;
    QString NextPayDay;
    double YearsToCalcEnd = 0;
    double YearsToExercise = 0;
    double PayFrequency = 0;
    QString SecurityName;
    double FacePrice = 100;
    QString IssuerName;
    int EndDate = 0;
    QString StockTypeName;
    QString Spare1;
    QString InsideAppraise;
    int BeginCalDate = 0;
    double ExistLimit = 0;
    // A text code, not a number: the default is the character 0, so testing this field for
    // emptiness does not detect an unfilled property.
    QString PayInterestCaption = QStringLiteral("0");
    QString PayInterestTypeText;
    QString Code;
    QString PublisherAppraiseOrgan;
    QString BeginCalDateText;
    QString Spare2;
    QString AppraiseOrgan;
    QString OptionCaption;
    QString PayInterestType = QStringLiteral("0");
    QString InterestType;
    double PayInterval = 0;
    int CalcBeginDate = 0;
    double BondInterest = 0;
    double NextBondInterest = 0;
    QString PublisherOuterAppraise;
    QString OuterAppraise;
    QString MixAppraise;
    QString PublisherMixAppraise;
    QString PublisherAppraise;
    QString InvestorOptionType;
    QString PublisherOptionType;
    // Not owned: the struct has no destructor to delete it, and copying a property copies only the
    // pointer, so both copies then refer to the same list.
    TChinaPropertyList* ChinaList = nullptr;
    double BpFloor = 0;
    double ChangePrice = 0;
    double BpCeiling = 0;
    double InvestorOperationPrice = 0;
    double PublisherOperationPrice = 0;
    double YesterdayChangePrice = 0;
    int InvestorOperationDate = 0;
    int PublisherOperationDate = 0;
    QString Trustee;
    QString GuarantorName;
    double PublishPrice = 100;
    QString NetPriceFlag = QStringLiteral("1");
    QString YieldRatioType = QStringLiteral("1");
    int OperationDate = 0;
    QString OptionsType = QStringLiteral("1");
    double YesterdayClosePrice = 0;
    double LastPrice = 0;
    bool Found = false;
    int PutBeginDate = 0;
    int PutEndDate = 0;
    QString InvestorOptionType2;
    int InvestorOperationDate2 = 0;
};

// One trial calculation; yields are fractions.
class TBondInstrInfo {
public:
    // As a fraction, a yield of 3.25 percent is held as 0.0325.
    double FullPrice = 0, NetPrice = 0, Yield = 0;
    int SettleDate = 0;
    double MacaulayDuration = 0, Convexity = 0, ModifiedDuration = 0, BasisPointValue = 0;
    int SettleSpeed = 1;
    double Interest = 0, ExerciseYield = 0;
    // Prices, yields, date, speed, duration and interest; not the other analytics.
    virtual void AssignTo(TBondInstrInfo& Dest) const;
    // Virtual because TInstrInfoList destroys its entries through pointers to this base type.
    virtual ~TBondInstrInfo() = default;
};

// Sole owner of its calculations; the unique_ptr entries mean the list can be moved but not
// copied.
class TInstrInfoList {
public:
    TBondInstrInfo* Add();
    // Destroys the entries too, so pointers obtained earlier from Items dangle afterwards.
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    // Checked access: an index equal to Count() throws std::out_of_range, and so does -1, which
    // becomes a huge size_t. The pointer is borrowed, and it is writable even through a const
    // list.
    TBondInstrInfo* Items(int Index) const { return items_.at(size_t(Index)).get(); }

private:
    std::vector<std::unique_ptr<TBondInstrInfo>> items_;
};

class TChinaPropertyList {
public:
    virtual ~TChinaPropertyList() = default;
    // Empties the entries but leaves Code as it was.
    virtual void Clear() { items_.clear(); }
    QString Code;
    int Count() const { return int(items_.size()); }

private:
    std::vector<std::unique_ptr<TBondProperty>> items_;
};

using TBondPropertyChange = std::function<void(const TBondProperty&, const TInstrInfoList&)>;

// The interest per hundred of a settlement day off the coupon days, as the back office's
// bank-bond function counts it from the bond's property.
double BankBondSettleInterest(int SettleDate, const QString& Code, const TBondProperty& P);

class TBondPropertyMgnt {
public:
    TBondPropertyMgnt();
    // Defined out of line because TKwDataSet is only forward declared here, and the unique_ptr
    // holding it needs the complete type to delete it.
    virtual ~TBondPropertyMgnt();
    TBondPropertyMgnt(const TBondPropertyMgnt&) = delete;
    TBondPropertyMgnt& operator=(const TBondPropertyMgnt&) = delete;

    // Holds one listener: a second call replaces the first. An empty callback is accepted, but
    // invoking an empty std::function throws, so it has to be tested before use.
    void SetOnChange(TBondPropertyChange Callback) { OnChange = std::move(Callback); }
    // The same code again reads nothing.
    void LoadCode(const QString& Code);
    void SetInstrInfos(const TInstrInfoList* List);
    // Mind the argument order: the yield comes before the two prices, unlike the fields of
    // TBondInstrInfo, and the compiler cannot notice swapped doubles or a swapped speed and date.
    void SetInstrInfo(int SettleSpeed, int SettleDate, double Yield, double FullPrice, double NetPrice);
    void Recalculate();
    // 0 a new property for CurrentCode, 1 the current one refilled from the query.
    void Refresh(int Kind);

    // Overridable, but a call made from this class's constructor or destructor reaches the version
    // here, not a subclass's.
    virtual double YearsToCalcEnd();
    virtual double YearsToExercise();
    virtual double PayFrequency();
    // The caller receives ownership. TBondProperty has no virtual destructor, so an override must
    // return that exact type, not one derived from it.
    virtual std::unique_ptr<TBondProperty> CreateProperty(const QString& Code);

    std::unique_ptr<TKwDataSet> Query;
    std::unique_ptr<TBondProperty> Property;
    TInstrInfoList InstrInfos;
    TChinaPropertyList ChinaList;
    QString CurrentCode;
    TBondPropertyChange OnChange;
    int FundId = 0;
    bool CalcEnabled = false;
    int ValuationDate = 0;

private:
    void RunQuery(const QString& Code);
    void Fill(TBondProperty& P);
    int IntField(const char* Name) const;
    double FloatField(const char* Name) const;
    QString TextField(const char* Name) const;
};

// The property query of the code bound as :code.
QString BondPropertySQL();

// One pricing row of the panel.
struct TBondMarketInfo {
    QString DataSource;
    int Date = 0;
    double NetPrice = 0, FullPriceIn = 0, Interest = 0, Yield = 0, ExerciseYield = 0;
    QString ProfitType;
    double MacaulayDuration = 0;
    QString Kxd;
    double Convexity = 0, ModifiedDuration = 0, BasisPointValue = 0;
};

// The widget pointers below have no initialisers and are indeterminate until construction assigns
// them, so no method that touches an edit may run earlier.
class TBondInfoShowUI : public TBaseFrame {
    Q_OBJECT
public:
    explicit TBondInfoShowUI(QWidget* Owner = nullptr);
    ~TBondInfoShowUI() override;

    TPageControl* mainClient;
    TTabSheet *tsBaseInfo, *tsAppraise, *tsHanQuan;
    QLineEdit *ledtBondName, *ledtIssueday, *ledtEndDate, *ledtDeadline, *ledtFacePice, *ledtFaceRatio, *ledtBaseRatio,
        *ledtPublishComp, *ledtStockTypeName, *ledtLeftDate, *ledtLeftDate2, *ledtEntrustFrequency, *ledtInterestType,
        *ledtOperateRight, *ledtInterestStartDate, *ledtNextPayDate, *ledtTrustee, *ledtMixedType, *ledtBasicRate;
    QLineEdit *ledtBondInterAppraise, *ledtBondOutAppraise, *ledtBondMixAppraise, *ledtBondJudgeOrg,
        *ledtPublisherInterAppraise, *ledtPublisherOutAppraise, *ledtPublisherMixAppraise, *ledtPublisherJudgeOrg;
    QLineEdit *ledtPublisherRight, *ledtPubliserOperDate, *ledtPubliserOperPrice, *ledtInvestorRight, *ledtInvestorOperDate,
        *ledtInvestorOperPrice, *ledtT_1ChangePirce, *ledtChangePrice, *ledtBPeiling, *ledtBPFloor, *ledtZqhsBeginDate,
        *ledtZqhsEndDate;
    QWidget* pnlHqInfo;
    QLineEdit *lbledt2, *lbledt4, *lbledt5, *lbledt6, *lbledt8, *lbledt9, *lbledt10, *lbledt11, *lbledt12, *lbledt13,
        *ledtYesterdayClosePrice;
    std::unique_ptr<TKwDataSet> qryMarketInfo;

    QString FundIdText;
    std::unique_ptr<TBondPropertyMgnt> PropertyMgnt;
    QString WindowKind;
    bool RecalcPending = false;

    // Arguments arrive by position as variants, so their number and types are checked at run time
    // at best, not by the compiler.
    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;
    void ClearAll();
    // Only stores the kind; nothing on display is refreshed by this call.
    void SetWindowKind(const QString& Kind) { WindowKind = Kind; }
    // Both references may belong to a manager that later replaces or clears them, so use them
    // during the call and do not keep them.
    void ShowProperty(const TBondProperty& Property, const TInstrInfoList& Calculations);
    void AppendMarketRow(const TBondMarketInfo& Row);
    // An ordinary member, not a declared slot: connect it by member pointer or lambda, since a
    // string-based SLOT() connection would not find it.
    void qryMarketInfoAfterScroll();
    void mainClientChange();
    // The display text of a yield field of the pricing rows.
    static QString ProfitRatioText(double Stored);

private:
    void setupUi();
    void Recalc();
    void CreateMarketRows();
    // The list is a separate value but its pointers are the live edits, so a change made through
    // one shows on the panel even though the method is const.
    QList<QLineEdit*> AllEdits() const;
};

}  // namespace bank
