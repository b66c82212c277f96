#pragma once
// The settlement desk's "成交信息": the layout of its basic-information group, the captions and
// visibility of a deal's fields by kind (outright or repo), and the deal row of a record that has
// no interbank deal order (directions J, K, L), built from the record itself.

#include "framework/data/query/sqlvalue.h"
#include "otc/settle/outsettlerules.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace otc {

// Places the labelled edits of a group column by column by their tab order ("TabOrder"
// property), asking OnArrangeControl first whether and how each is shown. Each edit is made wide
// enough for its text and a column wider than ColumnWidth when its captions and texts need it;
// the group's least width follows the columns.
class TDisplayManager {
public:
    TDisplayManager(QGroupBox* GroupBox, int RowHeight, int ColumnWidth, int Rows);
    void Arrange();
    std::function<void(QWidget*)> OnArrangeControl;
    int RowHeight() const { return rowHeight_; }
    int ColumnWidth() const { return columnWidth_; }
    int Rows() const { return rows_; }

private:
    QGroupBox* group_;
    int rowHeight_, columnWidth_, rows_;
};

// An edit with its caption label beside it (the label's buddy is the edit).
QLineEdit* NewLabeledEdit(QWidget* Parent, const QString& Caption, int TabOrder);
QLabel* EditLabel(QLineEdit* Edit);
// The width Edit needs to draw its whole text, at least Least.
int EditWidthFor(const QLineEdit* Edit, int Least);

// What a deal field of the basic-information group shows: its label and whether it is seen.
struct TDealLabel {
    QString Label;
    bool Visible = true;
};
// Field is the caption without its colon; Repo is the record's direction one of "5678".
TDealLabel DealLabelFor(const QString& Field, const QString& CurrentLabel, bool Repo);

// The parameters BuildOwnDealSql reads.
struct TOwnDealParams {
    bool History = false;
    TSettleSettings Settings;
    // The record's combination's asset unit, from the combination cache (60254 "1", 40711 not "1").
    int CombiAsset = 0;
};
// One row of the record's pending table with the deal page's columns, for directions J, K, L; its
// values added to Binds.
QString BuildOwnDealSql(const TSettleRecord& Row, const TOwnDealParams& Params, TSqlBinds& Binds);

}  // namespace otc
