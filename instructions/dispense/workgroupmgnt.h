#pragma once
// Work groups and their members: the window of the two lists (groups above, the chosen
// group's members below), the group dialog and the member dialog. Every change goes through
// the base-data writer; without right "1" of menu 1512 the window only lists.

#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <functional>

class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcFund;
class TBcOperator;
class TKwDateTimePicker;
class TKwEdit;
class TPageControl;

namespace instructions {

// Query name, table, key fields, mode (1 add, 3 modify, 5 check), list query: 0 when saved,
// -1 otherwise; 0 without a dialog while one is open.
int ShowWorkGroupDialog(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet);
int ShowWorkGroupOperatorDialog(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int GroupNo, int Mode,
                                TKWQuery* DataSet);

class TfmWorkGroupFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfmWorkGroupFrame(QWidget* parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;
    // The current group through the base-data writer: 0, or the service's code and message.
    int DeleteCurrent(QString& Message);
    // After every load of the list (also an empty one).
    std::function<void()> OnLoaded;
};

class TfmWorkGroupOperatorFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfmWorkGroupOperatorFrame(QWidget* parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

    int GroupNo = 0;
    bool ConfirmDelete = true;
    bool SkipCache = false;

    void btnAddClick();
    void btnUpdateClick();
    // False when the member could not be deleted (the service's message was shown).
    bool btnDeleteClick();
};

class TfrmWorkGroupMgnt : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmWorkGroupMgnt(QWidget* parent = nullptr);
    TPageControl* pgMain;
    TfmWorkGroupFrame* fmWorkGroup;
    TfmWorkGroupOperatorFrame* fmWorkGroupOperator;
    int GroupNo = 0;
    bool SkipCache = false;

    void GroupQueryInfoAfterScroll();
    void DeleteWorkGroupClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

class TfrmWorkGroupOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmWorkGroupOpt(QWidget* parent = nullptr);
    TKwEdit* BcWG_no;
    TKwEdit* BcCompany_no;
    TBcDictionary* bsWG_type;
    TBcFund* bcFund_no;
    TBcAsset* bcAsset;
    TBcCombi* BcCombi1;
    TKwEdit* BcWG_name;

    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;
    bool CheckName();

private:
    void setupUi();
    void FundChanged();
};

class TfrmWorkGroupOperatorOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmWorkGroupOperatorOpt(QWidget* parent = nullptr);
    TBcOperator* BcOperator1;
    TKwDateTimePicker* dtpBeginDate;
    TKwDateTimePicker* dtpEndDate;
    TKwEdit* edtWorkGroupId;
    int GroupNo = 0;

    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;

private:
    void setupUi();
    void OperatorChanged();
};

}  // namespace instructions
