#pragma once
// The funds window of the base data, built on the maintenance templates: the list of
// TFUNDINFO ("ChkFundInfo", review "ChkFundInfoCheck"), its edit dialog and its condition
// dialog. The base-data module takes it over when it comes.

#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

class TBcDictionary;
class TBcFund;
class TBcMarket;
class TKwDateTimePicker;
class TKwEdit;
class TPageControl;

namespace basedata {

class TfrmFundInfoOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmFundInfoOpt(QWidget* parent = nullptr);
    TKwEdit* edtFundId;
    TKwEdit* edtFundCode;
    TKwEdit* edtFundName;
    TKwEdit* edtCompanyNo;
    TKwDateTimePicker* dtpBusinessDate;
    TBcMarket* cboMarketList;
    TKwEdit* edtTotalAsset;
    TBcDictionary* cboFundStatus;

    bool InitDialog(TKwDataSet* DataSet) override;

private:
    void setupUi();
};

class TfrmFundInfoQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmFundInfoQry(QWidget* parent = nullptr);
    TBcFund* cboFund;
    TKwEdit* edtFundCode;
    TBcDictionary* cboFundStatus;
    TKwDateTimePicker* dtpBusinessDate;

private:
    void setupUi();
};

// The edit-dialog function of the funds list: 0 when saved or decided.
int ShowFundInfoEdit(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet);
// The condition-dialog function: -1 when cancelled.
int ShowFundInfoQuery(const QString& Unused, TConditionPacket& Rows, int PageKind);

class TfmFundInfoFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfmFundInfoFrame(QWidget* parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;
};

// The funds window of the menu ("基金信息"): the list frame on its page, loaded when it first
// shows, F5 reloading it.
class TfrmFundInfo : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFundInfo(QWidget* parent = nullptr);
    TPageControl* pgMain;
    TfmFundInfoFrame* fmFundInfo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
};

}  // namespace basedata
