#pragma once
// What the counterparty's account and trader dialogs share: their rows kept at once as they are
// added, changed and removed, one of them ticked as the instruction's, the button row, and the
// view-only mode "0" that locks inputs and buttons.

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class QBoxLayout;
class QTableView;
class TKwButton;
class TKwDataSet;

namespace bank {

class TTickedRowsEdit : public TKwForm {
    Q_OBJECT
public:
    TKwButton *btnAdd, *btnModify, *btnDelete, *btnOk, *btnCancle;

    // "1" edit and choose, "0" view only.
    void SetEditMode(const QString& Mode) { mode_ = Mode; }
    QString EditMode() const { return mode_; }

    virtual void btnAddClick() = 0;
    virtual void btnModifyClick() = 0;
    virtual void btnDeleteClick() = 0;
    virtual void btnOkClick() = 0;

protected:
    // Rows keyed by KeyField; Trimmed: cells are read without their padding.
    TTickedRowsEdit(QWidget* Owner, const char* KeyField, bool Trimmed);

    // The dataset of the columns (the tick "check_flag" computed, Keys the key fields) and its grid.
    void MakeRows(const char* Name, std::span<const TDataGridColumn> Columns, std::initializer_list<const char*> Keys);
    QTableView* MakeGrid(QWidget* Parent, const char* Name);
    // 新增 修改 删除 确定 取消, right-aligned, wired to the handlers.
    void AddButtons(QBoxLayout* Layout);
    // The columns' table installed on the grid.
    void ShowColumns(QTableView* Grid);

    QString Cell(int Row, const char* Field) const;
    int RowOf(const QString& Key) const;
    void ShowTicks();
    // A tick set or cleared in the grid: the row becomes the chosen one (none when cleared).
    void TickChanged(int Row, bool Ticked);
    // One row ticked (empty: none): the inputs show it.
    virtual void Tick(const QString& Key) = 0;
    void EnableRowButtons(bool RowTicked);
    void LockButtons();

    std::vector<TDataGridColumn> columns_;
    TKwDataSet* rows_ = nullptr;
    TDataGridModel* model_ = nullptr;
    const char* key_;
    bool trimmed_;
    QString mode_ = QStringLiteral("1");
    QString ticked_;
    bool shown_ = false;
};

}  // namespace bank
