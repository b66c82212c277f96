/*
 * Declares one modal form that serves adding, modifying and checking a result alike. The opener
 * constructs it, fills the public fields with the mode, the source data set and the key texts,
 * then runs exec; the fields have to be set between those two steps because the constructor takes
 * nothing but the owner. Separate groups of controls exist for bond, repo and lending entry, and
 * the handlers and validators share them through the public pointers. Filling the pages,
 * collecting the input into a TInquireResultValues and writing it are kept private.
 */
#pragma once
// "交易员询价结果信息": the dealer records the result of a dispensed bond, pledged-repo or
// credit-lending inquiry, changes one, or a second operator passes or refuses a waiting check
// record of one.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Forward declarations are enough for these types because the header uses them solely through
// pointers and references; a member held by value would need the full include.
class QHeaderView;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TBaseControl;
class TBcCombi;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwDataSet;
class TKwDateTimePicker;
class TKwEdit;
class TPanel;

namespace bank {

// PageValues returns this by value, which a declaration may do with an incomplete type; code that
// defines or calls PageValues needs the full definition.
struct TInquireResultValues;
class TfrmRepoBondModifyDlg;

class TfrmBankInquireResultEdit : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBankInquireResultEdit(QWidget* Owner);

    // Set by the opener before it shows the form.
    TKwDataSet* SourceDataSet = nullptr;
    // The mode has to agree with SourceDataSet: the list passes the inquiry rows for 1, the result
    // rows for 2 and the check records for 5.
    int EditMode = 0;  // 1 add, 2 modify, 5 check; 0 lays out only
    bool CheckRequired = false;
    // InquiryKey is a packed text such as "12^345|2|7|9": operator, inquiry, modify index, fund,
    // combination. BusinessClass is "1" for directions 3 and 4, "3" for class "a" and "2"
    // otherwise. ResultKey also carries a value out: the add opener leaves it empty and reads it
    // after mrOk to find the row.
    QString AmountInputStyle, InquiryKey, BusinessClass = QStringLiteral("1"), ResultKey;

    int BusinessDate = 0;
    bool SkipLimitCheck = true;
    double ExpectedYield = 0;
    QString YieldType;
    std::int64_t BondAmountPieces = 0;
    bool Filling = false;

    QWidget *pnlBondPage, *pnlHGPage, *pnlCreditPage, *pnlRepoBond, *pnlBondOp;
    QLabel *lblTitle, *lblTitleDetail, *lblBondInquireAmount, *stxBondAmountUnit, *lblProfitRatio, *stxHGCode,
        *stxCreditCode;
    TBcFund *fmBondFund, *fmHGFund, *fmCreditFund;
    TBcCombi *fmBondCombi, *fmHGCombi, *fmCreditCombi;
    TBcStockCode *fmBondStockCode, *fmRedeemCode;
    TBcEntrustDirection *fmBondEntrustDirection, *fmHGEntrustDirection, *fmCreditEntrustDirection;
    TBcDictionary *fmBondSettleType, *fmHGSettleType1, *fmHGSettleType2;
    TKwEdit *edtBondInquireAmount, *edtBondClearPrice, *edtBondRatio, *edtBondBalance, *edtBondSettleSpeed, *edtBondRivalOp,
        *edtBondRemark;
    TKwEdit *edtHGDays, *edtHGPrice, *edtHGBalance, *edtHGSettleSpeed, *edtHGRivalOp, *edtHGRemark;
    TKwEdit *edtCreditDays, *edtCreditRate, *edtCreditBalance, *edtCreditSettleSpeed, *edtCreditRivalOp, *edtCreditRemark;
    TKwDateTimePicker *kwdtmpckrTradeDate, *dtBondSettleDate, *kwdtmpckrHGTradeDate, *dtHGSettleDate1, *dtHGSettleDate2,
        *dtpCreditTradeDate, *dtpCreditSettleDate1, *dtpCreditSettleDate2;
    QComboBox* cbbPriceControl;
    QToolButton* spbBondBalance;
    QHeaderView* hdrHgBond;
    QListWidget *lstHgBond, *lsbMortagageRepoSum;
    QPushButton *btnAdd, *btnModify, *btnRemove, *btnOk, *btnCancel, *btnPass, *btnRefuse, *kwbtbtnCheckRisk;
    QCheckBox* chkBondInputPara;

    // The pledged lines (MortgageBondRow texts) as the list holds them.
    QStringList MortgageLines() const;
    void SetMortgageLines(const QStringList& Lines);
    void UpdateMortgageSum();
    // The bond text of the pledged-bond dialog ("fund|combination|invest type|code|ratio %|face
    // 万元|tradable 万元"): 1 added, 0 refused.
    int AddMortgageBondRow(const QString& Bond);

    void FormShow();
    void btnOkClick();
    void btnPassClick();
    void btnRefuseClick();
    void btnRemoveClick();
    void btnAddClick();
    void btnModifyClick();
    bool edtBondClearPriceValidate(QWidget* Sender);
    bool edtBondRatioValidate();
    bool edtHGDaysValidate(TKwEdit* Days);
    bool kwdtmpckrTradeDateValidate();
    bool TradeDateValidate(TKwDateTimePicker* Trade, TKwEdit* Speed, TKwDateTimePicker* First, TKwDateTimePicker* Due,
                           const char* FirstName, const char* DueName);
    bool edtBalanceValidate(TKwEdit* Edit, bool Lending);
    bool CheckDaysInRange();
    void RunRiskTrial();
    double GetAccruedInterest(int FundId, const QString& InterCode, int Speed) const;

protected:
    // Qt may deliver this more than once for one form, for example after a hide and a new show, so
    // work meant for the first display needs a guard.
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void InitEditControls();
    void FillBondPage();
    void FillTermPage(bool Lending);
    void LockCheckedFields();
    void LoadMortgages(const QString& Sql, const QList<std::pair<QString, QVariant>>& Values);
    void SetYieldLabel();
    void RecomputeBondBalance();
    void UpdateBondSettleDate();
    QString Src(const char* Field) const;
    TInquireResultValues PageValues() const;
    bool WriteResult();
    int RepoDaysOf(const QString& Code, const QString& Type) const;
    void PrepareBondDialog(TfrmRepoBondModifyDlg& Dlg) const;
    bool shown_ = false;
    bool codeAdded_ = false;
};

// The list's edit-dialog opener: the form without its properties set.
int ShowInquireResultEditDialog(QString& KeyText);

}  // namespace bank
