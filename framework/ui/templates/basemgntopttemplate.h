#pragma once
// The base of the add, modify and check dialogs of the base-data windows: a descendant lays
// out keyed controls on pnlCtl (HelpKeyword: field, "%" scale factor, a fourth "|" part the
// part index of the value read); the template loads the record the key fields name, fills
// the controls, sends their values to "svc_bdupdate" and, in check mode, the checker's
// decision to "svc_checkdata".

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/templates/formkwbase.h"

#include <utility>
#include <vector>

class QLabel;
class TBiz2Packer;
class TKwButton;

class TfrmBaseMgntOptTemplate : public Tfrmkwbase {
    Q_OBJECT
public:
    explicit TfrmBaseMgntOptTemplate(QWidget* parent = nullptr);
    ~TfrmBaseMgntOptTemplate() override;

    TPanel* pnlTopInfo;
    QLabel* lblTitle;
    QLabel* lblTitleDetail;
    TPanel* pnlCtl;
    TPanel* pnlBottom;
    TKwButton* btnOk;
    TKwButton* btnCancel;
    TKwButton* btnCheckOk;
    TKwButton* btnCheckReject;
    TKeyFields dsKeyFileds;
    TKWQuery* editInfo;

    QString QueryName, TableName;
    int Mode = 0;
    int InputNo = 0, InputFlag = 0, CheckFlag = 0;

    // False (after "重新查询的数据超过一条,请重新查询后修改！") when the keys name more than one
    // record, or unless the dialog closed with OK; Keys then hold the saved values.
    bool ShowOperate(const QString& QueryName, const QString& TableName, int Mode, TKwDataSet* DataSet, TKeyFields& Keys);
    virtual bool InitDialog(TKwDataSet* DataSet);
    virtual QString BuildKeyCondition() const;

    using TValueList = std::vector<std::pair<QString, QString>>;  // field name, value as read
    virtual void btnOkClick();
    virtual void CollectKeyFields(QWidget* Container, TBiz2Packer& Packer, TValueList& List);
    virtual void WritePacketValues(const TValueList& List, TBiz2Packer& Packer);
    virtual void LoadRecord(QWidget* Container);
    virtual void DisableControls(QWidget* Container);
    virtual void BeforeSubmit() { }
    virtual void FillControls(QWidget* Container, TKwDataSet* DataSet);
    virtual int SubmitRecord(int& Code, QString& Message);
    virtual void Save();
    virtual void BeforeInit() { }
    virtual void BeforeSave();
    virtual void AfterSave();
    bool SendCheckDecision(int Decision);
    // The value a keyed control holds, by its class; Field gets the keyed field name.
    QString ReadControlValue(QWidget* Control, QString& Field) const;

protected:
    void FormCreate();

private:
    void setupUi();
    void OpenRecordQuery();
    void Decide(int Decision);
    bool created_ = false;
    bool collected_ = false;
};
