#pragma once
// The approval history of one instruction: its approval records and the steps of its approval
// flow, two read-only grids. Made with the repo window and not placed yet: it loads nothing.

#include "bank/frame/ubaseframe.h"

#include <QColor>

class QTableView;
class TKWQuery;

class TDataGridModel;

namespace bank {

// The cells of both grids: dates yyyymmdd as "yyyy-mm-dd" and times hhmmss as "hh:mm:ss",
// empty for 0.
QString ApproveDateText(int Date);
QString ApproveTimeText(int Time);
// The flow grid's font colour by the step's result: "3" green, "4" red, else the window text.
QColor ApproveResultColour(const QString& Result);

class TApproveDetailUI : public TBaseFrame {
    Q_OBJECT
public:
    explicit TApproveDetailUI(QWidget* Owner = nullptr);

    TKWQuery *qryApproveDetail, *kwqryFlowApprove;
    QTableView *DBGridEh1, *dbgdFlowApprove;

    // Loads nothing: no page shows these grids yet.
    void LoadApproveDetail(int DailyNo, int ModifyIndex, bool History, int Date);
};

}  // namespace bank
