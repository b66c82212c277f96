#pragma once
// The "同反向指令信息提示" dialog: other instructions on the same security in the same and in
// the opposite direction, before a new one is issued.

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class TKwDataSet;

namespace instructions {

class TfrmHintSameReverse : public TKwForm {
    Q_OBJECT
public:
    // The designed size; the rules below take their pixels off it.
    static constexpr int kWidth = 820;
    static constexpr int kLeftWidth = 180;
    static constexpr int kPanelHeight = 150;

    explicit TfrmHintSameReverse(QWidget* parent = nullptr);
    ~TfrmHintSameReverse() override;

    int Mode = 1;
    // 0 daily instructions, else preset ones.
    int Kind = 0;

    QWidget *pnlTop, *pnlLeft, *pnlSame, *pnlReverse, *pnlButton;
    QLabel *lbl1, *pnl2, *pnl3, *Panel5;
    QTreeWidget* trvCombi;
    QTableView *dbgdSame, *dbgdReverse;
    QPushButton *btnGoOn, *btnCancel;
    std::unique_ptr<TKwDataSet> QrySame, QryReverse;

    // Opens each statement that is not empty; false when nothing is to be shown.
    bool OpenQueries(const QString& SameSql, const QString& ReverseSql, const TSqlBinds& SameBinds = {},
                     const TSqlBinds& ReverseBinds = {});
    // The fund and portfolio line, widening the dialog for a long one.
    void SetAccountLine(int FundId, int CombiId);
    // Hides the panels without rows, shrinking the dialog by their height.
    void FitPanels();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void setupUi();
    int width_ = kWidth;
    int height_ = 0;
    bool shown_ = false;
};

// Runs both statements with their values bound (an empty one has no panel); true when the user
// continues, or when neither statement finds a row (nothing is shown then).
bool ShowSameReverseHint(int Kind, const QString& SameSql, const QString& ReverseSql, int FundId, int CombiId,
                         const TSqlBinds& SameBinds = {}, const TSqlBinds& ReverseBinds = {});

}  // namespace instructions
