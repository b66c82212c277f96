#pragma once
// "发送消息" of "组合分析": the traders who trade the operator's units with him, by account and
// unit, to freeze ("冻结操作员") or to send a notice ("发送通知"); "交易员选择" picks the
// notice's recipients from the same tree.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TKWQuery;
class TKwGridTreeEx;
class TKwTreeGrid;
class TTreeRowData;
class TjwTreeDataSet;
class TjwTreeField;
class TjwTreeNode;

namespace orders {

// The trader tree both windows show: the source query, its tree and grid.
class TTraderTree : public QObject {
    Q_OBJECT
public:
    // Freezing: traders whose status is not "1" are grey and take no tick.
    TTraderTree(QWidget* Parent, bool Freezing);
    TKWQuery* KWQuery1;
    TjwTreeDataSet* KWTreeQry1;
    TKwTreeGrid* DBGridEh1;
    // The traders sharing a unit right "2" with the operator; those whose unit is below its
    // warning line come ticked.
    void LoadTraderTree();
    // The ticked trader rows, each operator once: number and name.
    QList<QPair<int, QString>> TickedTraders();
    TTreeRowData* RowAt(int VisibleRow) const;
    bool TraderRow(TTreeRowData* Row) const;
    bool Ticked(TTreeRowData* Row) const;
    void ClickTick(int VisibleRow);
    int ColumnOf(const char* Name) const;
    QString Text(TTreeRowData* Row, const char* Name) const;
    double Num(TTreeRowData* Row, const char* Name) const;

private:
    TjwTreeField* F(const char* Name) const;
    TKwGridTreeEx* link_ = nullptr;
    bool freezing_;
    bool busy_ = false;
};

class TfrmSendMangerInfo : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSendMangerInfo(QWidget* Owner = nullptr);
    // 1 freeze the ticked traders, 2 send a notice.
    void SetMode(int Mode);
    int Mode() const { return mode_; }
    TTraderTree* Traders;
    QToolButton* sbSetParam;  // "收件人:"
    QLineEdit* edtReceName;
    QLineEdit* edtTitle;
    QPlainTextEdit* mmoContent;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    void btnOkClick();
    void sbSetParamClick();

protected:
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    void Freeze();
    void Notify();
    QWidget* notice_ = nullptr;
    int mode_ = 1;
};

class TfrmReceiver : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmReceiver(QWidget* Owner = nullptr);
    void SetMode(int Mode);
    TTraderTree* Traders;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    // "number(name)," for every ticked trader.
    QString ReceiverText;
};

}  // namespace orders
