#pragma once
// "公司行为数据管理": the corporate actions the back office holds, on the base-data list frame:
// the default list hides the newly invalid, the invalid and those in processing; add and modify
// through the edit dialog, delete refused for rows being or already processed, and the
// company's holdings as a client filter. "公司行为数据查询" is its condition dialog.

#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <QString>

class QCheckBox;
class TBcDictionary;
class TBcMarket;
class TBcStockCode;
class TKwComboBox;
class TKwDateTimePicker;
class Tkwcheckcombo;

namespace liquidate {

// The list's text of a field's value ("VC_BUSINESS_TYPE", "431" -> "红利"); cache lookups that
// fail answer the value itself.
QString CoacCellText(const QString& Field, const QString& Value);

int ShowCoacMgQry(const QString& Unused, TConditionPacket& Rows, int PageKind);

class TFrmCoacMg;
// The menu window "公司行为数据管理": the list frame on its one page, as the shell hosts it.
TKwForm* NewCoacManageWindow();

class TFrmCoacMg : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TFrmCoacMg(QWidget* parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

    QCheckBox* chkOnlyHold;
    static constexpr const char* kDefaultCondition =
        "instr('0,1,3',c_status_flag)>0 \001instr('1',c_valid_flag)>0 \001instr('0',c_deal_flag)>0 ";

    void btnDeleteClick();
    void chkOnlyHoldClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
};

class TfrmCoacMgQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmCoacMgQry(QWidget* parent = nullptr);
    TKwDateTimePicker* dtpBegin;
    TKwDateTimePicker* dtpEnd;
    TBcStockCode* bcStock;
    Tkwcheckcombo* chkcboBusinessType;
    TBcMarket* bcMarket;
    TKwComboBox* cboManvol;
    TKwComboBox* cboSource;
    TKwComboBox* cboDeal;
    TKwComboBox* cboValid;
    TKwComboBox* cboStatus;
    TBcDictionary* dctExecute;

protected:
    void FormShow() override;
};

}  // namespace liquidate
