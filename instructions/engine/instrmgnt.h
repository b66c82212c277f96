#pragma once
// "指令管理": the day's instructions of the funds the operator may see, one row per security.
// The entry windows hand it what they issued so the new instruction shows without a query.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"

#include <vector>

class QPushButton;
class QTableView;
class TKwDataSetModel;
class TKWQuery;
class TPanel;

namespace instructions {

class TfrmInstrMgnt : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmInstrMgnt(QWidget* owner = nullptr);

    TPanel* pnlTop;
    QPushButton* btnQuery;
    QTableView* dbgrdInstr;
    TKWQuery* qryInstr;
    TKwDataSetModel* dsInstr;

    void btnQueryClick();
    // Kind "1": a new instruction with its rows. The modify kinds come with the modify dialogs.
    void RefreshInstrList(const orders::IN_DAILYDIRECT& Head, const std::vector<orders::IN_DAILYSTOCK>& Stocks,
                          const QString& Kind, int LastIndex);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    bool shown_ = false;
};

}  // namespace instructions
