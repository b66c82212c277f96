#pragma once
// "显示方案": the operator's hidden equity quick-trade schemas, each ticked in its "选择" cell;
// "确认" hands back the ticked ids in row order, "取消" nothing.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QTableView;
class TKWQuery;
class TDataGridModel;

namespace orders {

class TfrmShowSchema : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmShowSchema(QWidget* owner = nullptr, const QString& RapidType = QStringLiteral("1"));

    QLabel* lblTitle;
    QTableView* dbgShowSchema;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* qryShowChema;

    // Toggles the row's "1"/"0" and posts it at once.
    void ToggleRow(int Row);
    // The ticked rows' l_rapid_id in the order of the rows.
    QStringList CheckedIds();
    int ColumnOf(const char* Name) const;

private:
    void setupUi();
    void OpenSchemas();
    TDataGridModel* model_ = nullptr;
    QString rapidType_;
};

// The picked ids of the desk's kind ("1" equity, "2" futures), or nothing when the dialog was
// cancelled.
std::optional<QStringList> ShowHiddenSchemas(QWidget* Owner = nullptr, const QString& RapidType = QStringLiteral("1"));

}  // namespace orders
