#pragma once
// "债券一级市场确认业务": the distribution confirmation desk. Its pages: the confirmation frame
// ("一级市场确认", right "2" of menu "1634"), the review frame ("一级市场确认复核[2]", shown to
// holders of right "2" while distribution deals are reviewed) and the deal summary ("交易信息
// 汇总"); each page's content is made on its first showing. Also the frame's query dialog.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

class QAction;
class QLabel;
class TBcAsset;
class TBcFund;
class TBcStockType;
class TKwDateTimePicker;
class TKwEdit;
class TPageControl;
class TTabSheet;

namespace otc {

class TfmPrimaryMarketConfirm;

// "分销确认高级查询".
class TfrmPrimaryMarketQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmPrimaryMarketQry(QWidget* Parent = nullptr);
    TKwEdit* edtInstructionNo;
    TKwDateTimePicker *dtpBegin, *dtpEnd;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcStockType* bcStockType;
    int Today = 0;
    void OkClick();

protected:
    void FormShow() override;
};

// The refusal of the dates (yyyymmdd), empty to go on.
QString PrimaryQueryDateRefusal(int Begin, int End, int Today);

// "债券分销确认汇总查询".
class TfrmPrimaryMarketConfirmSunQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmPrimaryMarketConfirmSunQry(QWidget* Parent = nullptr);
    TKwDateTimePicker *dtpBegin, *dtpEnd;
    TKwEdit* edtInstructionNo;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcStockType* bcStockType;
    int Today = 0;
    void OkClick();
    void BuildConditions() override;

protected:
    void FormShow() override;

private:
    bool history_ = false;
};

// 0 on OK with the rows, -1 cancelled.
int ShowConfirmSummaryQuery(const QString& Unused, TConditionPacket& Rows, int PageKind);

// The summary's footer: "合计：" count "笔", the sums of the balance and the fee.
struct TSummaryTotals {
    int Count = 0;
    double Balance = 0, Fee = 0;
};

class TfmPrimaryMarketConfirmSummary : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfmPrimaryMarketConfirmSummary(QWidget* Parent = nullptr);
    void InitTemplate() override;
    bool AskConditions(QString& Condition) override;
    void EndBusy() override;

    QLabel *lblCount, *lblBalance, *lblFee;
    TKwButton *btnPrint1, *btnSet;
    TSummaryTotals Totals;
    bool Advanced = false;
    void SummaryRefresh();
    void btnPrint1Click();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool opened_ = false;
};

class TfmPrimaryMarketConfirmMgnt : public TKwForm {
    Q_OBJECT
public:
    explicit TfmPrimaryMarketConfirmMgnt(QWidget* Owner = nullptr);
    ~TfmPrimaryMarketConfirmMgnt() override;

    TPageControl* pgcMain;
    TTabSheet *tsPrimaryConfirm, *tsCheck, *tsQuery;
    TfmPrimaryMarketConfirm *FConfirm = nullptr, *FCheck = nullptr;
    TfmPrimaryMarketConfirmSummary* FSummary = nullptr;
    QAction *actPrimaryMarketConfirm, *actCheck, *actRefresh;

    void pgcMainChange();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace otc
