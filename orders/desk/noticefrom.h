#pragma once
// "公告信息查询": the system notices the back office publishes to operators (named query
// "Notice001"): those in force over a date range, addressed to everyone or to the operator,
// optionally by a piece of the title.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPushButton;
class QTableView;
class TDataGridModel;
class TKwDateTimePicker;
class TKwEdit;
class TKwMemo;
class TKWQuery;
class TPanel;

namespace orders {

class TFrmNotice : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmNotice(QWidget* owner = nullptr);

    TPanel* pnl1;
    TKwEdit* edtkwedtremarks;
    TKwDateTimePicker* kwdtmpckr1;
    TKwDateTimePicker* kwdtmpckr2;
    QPushButton* btnquery;
    QPushButton* btnrefresh;
    QPushButton* btnExport;
    QTableView* dbgrdh1;
    TKwMemo* mmo1;
    TKWQuery* kwqrybase;
    TDataGridModel* ds1;

    void FormShow();
    void btnqueryClick();
    void btnrefreshClick();
    void btnExportClick();
    void kwqrybaseAfterScroll();
    // The condition "查询" sends for the pickers, the operator and the title.
    QString BuildCondition() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void Reopen(const QString& condition);
    bool shown_ = false;
};

}  // namespace orders
