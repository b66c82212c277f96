#pragma once
// "指令管理": the day's instructions of the funds the operator may see, one row per security.
// The entry windows hand it what they issued so the new instruction shows without a query.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"

#include <functional>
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
    QPushButton* btnModify;
    QTableView* dbgrdInstr;
    TKWQuery* qryInstr;
    TKwDataSetModel* dsInstr;

    void btnQueryClick();
    // After the reason: a single-security instruction goes to SingleModify (false when it could
    // not be loaded), the others to MultiModify. The window hosting the desk installs both.
    void btnModifyClick();
    std::function<bool(int No, int Index, const QString& Reason)> SingleModify;
    std::function<void(int No, int Index, const QString& Reason, const QString& Trader, const QString& DealStatus,
                       int EndDate)>
        MultiModify;
    // Kind "1": a new instruction with its rows; "3" and "5": the rows of a modified one take
    // the head's new index in place of the version before it.
    void RefreshInstrList(const orders::IN_DAILYDIRECT& Head, const std::vector<orders::IN_DAILYSTOCK>& Stocks,
                          const QString& Kind, int LastIndex);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    bool shown_ = false;
};

}  // namespace instructions
