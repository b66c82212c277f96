#pragma once
// Counterparty groups: the window of the groups above and the current group's members below,
// the group dialog with its member grid, the membership dialog the member list opens on a
// double click, and the member changes sent as one packet to the base-data writer.

#include "bank/inquiry/traderivalmgnt.h"

#include <QSet>

#include <vector>

class QCheckBox;
class QHBoxLayout;

namespace bank {

int ShowTradeRivalGroupQry(const QString& Unused, TConditionPacket& Rows, int PageKind);
int ShowTradeRivalGroupOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode,
                           TKWQuery* DataSet);
int ShowTradeRivalGroupDetailQry(const QString& Unused, TConditionPacket& Rows, int PageKind);
int ShowTradeRivalGroupDetailOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int GroupId, int Mode,
                                 TKWQuery* DataSet);

// One member change: opttype "1" adds the counterparty to the group, "2" removes it.
struct TMemberChange {
    QString OptType;
    int RivalId = 0;
};
// The changes a member grid (L_RIVAL_ID, ISCHECK) makes to the stored members, in grid order.
std::vector<TMemberChange> CollectMemberChanges(const QSet<int>& Stored, TKwDataSet* Grid);
// The stored members of the group among the company's counterparties.
QSet<int> StoredMembers(int GroupId);
// The changes as one "svc_bdupdate" packet; nothing is sent without a change. 0, or the
// call's code with its text.
int SaveMemberChanges(int GroupId, const std::vector<TMemberChange>& Changes, QString& Message);
// The member grid of a group: every counterparty of the company, ticked when a member.
void OpenMemberGrid(TKWQuery* Grid, int GroupId, bool Distinct);

class TfrmTradeRivalGroupFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupFrame(QWidget* Parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;
    std::function<void()> OnLoaded;
};

class TfrmTradeRivalGroupDetailFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupDetailFrame(QWidget* Parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

    int RivalGroupId() const { return groupId_; }
    void SetRivalGroupId(int Value);
    void btnAddClick();
    void btnUpdateClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    int groupId_ = -1;
};

class TfrmTradeRivalGroupMgntFrame : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupMgntFrame(QWidget* Parent = nullptr);
    TRivalSplitPane* pane;
    TfrmTradeRivalGroupFrame* fmGroup;
    TfrmTradeRivalGroupDetailFrame* fmDetail;

    void GroupListScrolled();
    void GroupListChanged();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool shown_ = false;
};

class TfrmTradeRivalGroupQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupQry(QWidget* Parent = nullptr);
    TKwEdit* bcdtGroupNo;
    TKwEdit* bcdtGroupName;
};

// The fields and the member grid both group dialogs share.
class TfrmTradeRivalGroupBaseOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupBaseOpt(bool Required, QWidget* Parent = nullptr);
    TKwEdit* bcdtGroupId;
    TKwEdit* bcdtGroupNo;
    TKwEdit* bcdtGroupName;
    TKwEdit* bcdtRemark;
    TKwEdit* bcdtL_COMPANY_NO;
    TPanel* pnlRival;
    QTableView* dbgrdEhRival;
    TKWQuery* kwqryRival;
    TDataGridModel* dsRival;

    int GroupId() const;
    // A click on a row's tick turns it over.
    void ToggleRow(int Row);
    std::vector<TMemberChange> CollectMemberChanges();

protected:
    QHBoxLayout* checks_ = nullptr;
};

class TfrmTradeRivalGroupOpt : public TfrmTradeRivalGroupBaseOpt {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupOpt(QWidget* Parent = nullptr);
    QCheckBox* chkAll;
    QCheckBox* chkReverse;

    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;
    void chkAllClick();
    void chkReverseClick();

private:
    bool handlers_ = false;
};

class TfrmTradeRivalGroupDetailOpt : public TfrmTradeRivalGroupBaseOpt {
    Q_OBJECT
public:
    explicit TfrmTradeRivalGroupDetailOpt(QWidget* Parent = nullptr);
    QCheckBox* chkAdded;
    QCheckBox* chkAll;
    QCheckBox* chkReverse;

    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;
};

}  // namespace bank
