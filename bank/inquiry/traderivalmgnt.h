#pragma once
// The counterparty page: the company's counterparties above, the traders of the current one
// below, the list's condition dialog, the counterparty dialog that binds a counterparty to a
// system counterparty of the company's channels, and the trader dialog.

#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

class QSplitter;
class QTableView;
class QToolButton;
class TBaseControl;
class TBcDictionary;
class TDataGridModel;
class TKwDataSetModel;
class TKwEdit;
class TPageControl;

namespace bank {

// Two lists, one above the other: the upper pane takes the window less the splitter and
// 355 pixels when shown, the lower one keeps at least 235 while the splitter moves, and the
// two buttons on the splitter collapse and expand the lower pane.
class TRivalSplitPane : public QWidget {
    Q_OBJECT
public:
    explicit TRivalSplitPane(QWidget* Parent = nullptr);
    TPanel* pnlALL;
    TPanel* pnlTop;
    TPanel* pnlClient;
    QSplitter* spl;
    QToolButton* btnCollapse;
    QToolButton* btnExpand;

    void Collapse();
    void Expand();

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void SplitterMoved();
    void PlaceButtons();
    void SizePanes();
    bool shown_ = false, sized_ = false;
};

// Condition and record functions of the counterparty list (0 after OK, -1 otherwise).
int ShowTradeRivalQry(const QString& Unused, TConditionPacket& Rows, int PageKind);
int ShowTradeRivalOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet);
// The trader dialog of the counterparty; none while one is open.
int ShowRivalTradersOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int RivalId, int Mode,
                        TKWQuery* DataSet);

// "1" 外部对手, "2" 内部对手, anything else blank; the lists' other code captions (by the
// upper-case field name).
QString TradeClassCaption(const QString& Code);
QString RivalListText(const QString& Field, const QString& Value);

class TfrmTradeRivalFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfrmTradeRivalFrame(QWidget* Parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;
    // After every load of the list (an empty one too).
    std::function<void()> OnLoaded;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool shown_ = false;
};

class TfrmRivalTradersFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfrmRivalTradersFrame(QWidget* Parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

    int RivalId() const { return rivalId_; }
    void SetRivalId(int Value);
    void btnAddClick();
    void btnUpdateClick();

private:
    int rivalId_ = -1;
};

class TfrmTradeRivalMgntFrame : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmTradeRivalMgntFrame(QWidget* Parent = nullptr);
    TRivalSplitPane* pane;
    TfrmTradeRivalFrame* fmRival;
    TfrmRivalTradersFrame* fmTraders;

    void RivalListScrolled();
    void RivalListChanged();
};

class TfrmTradeRivalQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmTradeRivalQry(QWidget* Parent = nullptr);
    TKwEdit* edtCode;
    TKwEdit* edtName;
    TBaseControl* kwchkMarketTypes;
    TBcDictionary* fmType;
    TBcDictionary* fmOutsideAppraise;
    TBcDictionary* fmInsideAppraise;
    TBcDictionary* fmAppraise;
    TBaseControl* cbxCBisDVP;
    TBaseControl* cbxcbxSCisDVP;
    TBaseControl* cbbTradeClass;
};

class TfrmTradeRivalOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmTradeRivalOpt(QWidget* Parent = nullptr);
    TPageControl* pgcRival;
    TPanel* pnl1;
    TKwEdit* bcdt1;
    TKwButton* btnQuery;
    QTableView* dbgrdEhRival;
    TKWQuery* kwqryRival;
    TDataGridModel* dsRival;
    TPanel* pnlCfg;
    TKwEdit* edtID;
    TKwEdit* edtCode;
    TKwEdit* edtName;
    TKwEdit* edtFullName;
    TBaseControl* kwchkMarketTypes;
    TBcDictionary* fmType;
    TBcDictionary* fmAppraise;
    TBcDictionary* fmOutsideAppraise;
    TBcDictionary* fmInsideAppraise;
    TKwEdit* edtTradeBankID;
    TKwEdit* edtcapital;
    TKwEdit* edttotalasset;
    TKwEdit* edtnetasset;
    TKwEdit* edtAddress;
    TKwEdit* edtLinkman;
    TKwEdit* edtPhone;
    TKwEdit* edtFax;
    TKwEdit* edtRemark;
    TKwEdit* bcdtC_STATUS;
    TBaseControl* fmdicbankhead;
    TKwEdit* edtBankAccount;
    TBaseControl* cbbTradeClass;
    TKwEdit* edtSHClearAcount;
    TKwEdit* edtPartyCode;
    TBaseControl* cbxCBisDVP;
    TBaseControl* cbxcbxSCisDVP;
    TKwEdit* bcdtL_COMPANY_NO;
    TBaseControl* bscntrlL_SYS_RIVALID;

    QString SysRivalId, PriorSysRivalId;  // the chosen system counterparty and the one before

    void BeforeInit() override;
    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;
    // A click on the tick of a system counterparty's row.
    void ChooseSysRival(int Row);
    void btnQueryClick();
    void fmTypeChange();
    void cbbTradeClassChange();

private:
    void setupUi();
    bool Refuse(const QString& Text, QWidget* Focus);
};

class TfrmRivalTradersOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmRivalTradersOpt(QWidget* Parent = nullptr);
    TKwEdit* bcdtRivalId;
    TKwEdit* bcdtTraderId;
    TKwEdit* bcdtTraderName;
    TKwEdit* bcdtPhone;
    TKwEdit* bcdtFax;
    TKwEdit* bcdtEmail;
    TKwEdit* bcdtMsn;
    TKwEdit* bcdtAddress;
    TKwEdit* bcdtPostCode;
};

// The model of a counterparty list with its tick column ISCHECK ("1"/"0", a check column of its
// table the window sets on a click): the other cells as the lists show them.
TDataGridModel* MakeRivalListModel(TKwDataSet* DataSet, QObject* Parent);
// The dataset's column of that name (any case), or -1.
int FieldIndex(TKwDataSet* DataSet, const QString& Name);
// The dataset's tick column, or -1.
int TickColumn(TKwDataSet* DataSet);
// Sets the tick of the current row.
void SetTick(TKwDataSet* DataSet, bool On);
// The number of (Sql with its :parameters bound, in order of Values).
int CountRows(const QString& Sql, const QVariantList& Values);

}  // namespace bank
