#pragma once
// The entry of one dimension node: the base form that saves a node (straight into ttradetypes,
// or for a dynamic class's node as a change waiting for review), the entry form of code, name,
// weight and tracking index, the entry form of a dynamic node with its statement, and the
// routine the dimension window opens them through.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class TCustomKwComboBox;
class TKwDataSet;
class TKwEdit;
class TKwMemo;

namespace risk {

// The node summary of the operation log, filled from a stored row.
QString DimNodeSummary(TKwDataSet* Row);

class TFrmDimAddBase : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmDimAddBase(QWidget* parent = nullptr);

    QPushButton* btnYes = nullptr;
    QPushButton* btnCancel = nullptr;

    struct TNodeArgs {
        bool ViewOnly = false;
        bool ReviewDynamic = false;
        QString FundId, ClassCode, NodeWeights;
        bool AddMode = true;
        QString ParentId, RootId, CompanyNo;
        TKwDataSet* DataSet = nullptr;
        QString MenuRights, ClassNo;
    };
    void LoadNode(const TNodeArgs& Args);
    void btnYesClick();

    // The dialog state.
    bool AddMode() const { return args_.AddMode; }
    bool Reviewed() const { return args_.ClassCode == QLatin1String("0") && args_.ReviewDynamic; }
    QString ClassCode() const { return args_.ClassCode; }
    QString NodeSerial;
    QString NodeCode;
    QString NodeName;
    double Weight = 0;
    bool WeightEditable = false;
    QString DynamicSql;
    QString UnderlyingIndex;
    qint64 InputNo = -1;
    QString SummaryBefore, SummaryAfter;

protected:
    virtual bool CheckNodeInput(QString& Message, QWidget*& Focus);
    virtual void ShowNodeValues(TKwDataSet* DataSet);
    virtual void CollectNodeValues();
    virtual void AddNodeStatements(const QString& SerialExpression, QStringList& Statements);
    // Another node of the class and company already holds the code (on modify: other than
    // this one); the same for the name under the node's fund.
    bool CodeTaken(const QString& Code) const;
    bool NameTaken(const QString& Name) const;
    void AddButtons(QWidget* Area);

private:
    bool Save();
    QString GetPendingCheckInputNo() const;
    void ReadBack();
    TNodeArgs args_;
};

class TFrmDimAddNew : public TFrmDimAddBase {
    Q_OBJECT
public:
    explicit TFrmDimAddNew(QWidget* parent = nullptr);

    TKwEdit* edtNO;
    TKwEdit* kwedtname;
    QWidget* Panel6;
    QLabel* lblQZ;
    TKwEdit* edtQZ;
    QLabel* lblQZUnit;
    QWidget* PnlUnderlyingIndex;
    TCustomKwComboBox* cboUnderlyingIndex;

protected:
    bool CheckNodeInput(QString& Message, QWidget*& Focus) override;
    void ShowNodeValues(TKwDataSet* DataSet) override;
    void CollectNodeValues() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* Area() const { return area_; }

private:
    bool Multiple() const { return ClassCode() == QLatin1String("3"); }
    QWidget* area_;
};

// A dynamic class's node: the statement that yields its securities (":A" a text parameter,
// ":B", ":C", ":D" numbers).
class TFrmDimAddDynamic : public TFrmDimAddNew {
    Q_OBJECT
public:
    explicit TFrmDimAddDynamic(QWidget* parent = nullptr);

    TKwMemo* memoSql;

protected:
    bool CheckNodeInput(QString& Message, QWidget*& Focus) override;
    void ShowNodeValues(TKwDataSet* DataSet) override;
    void CollectNodeValues() override;
};

// True when the dialog stored the node or queued it for review.
bool ShowDimNodeDialog(bool ViewOnly, bool ReviewDynamic, const QString& FundId, const QString& ClassCode,
                       const QString& NodeWeights, bool AddMode, const QString& ParentId, const QString& RootId,
                       const QString& CompanyNo, TKwDataSet* DataSet, const QString& MenuRights, const QString& ClassNo);

}  // namespace risk
