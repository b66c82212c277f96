#pragma once
// The named fields of a tree dataset, read and written row by row, each name looked up once.
// A form over one tree takes these as its own row accessors.

#include <QString>

#include <unordered_map>
#include <vector>

class TjwTreeDataSet;
class TjwTreeField;
struct TTreeRowData;

// A plain figure ("-1234.5", thousands separators allowed) read without the locale's
// conversion: passes over thousands of rows read several figures of each. Both conversions
// round correctly, so they give the same double; false for any other text.
bool PlainFigure(const QString& Text, double& V);

class TTreeRowFields {
public:
    // The field of that name; throws "字段[name]不存在" when the tree has none.
    TjwTreeField* F(const char* Name) const;
    int ColumnOf(const char* Field) const;
    QString Text(TTreeRowData* Row, const char* Field) const;
    // The figure of the cell (thousands separators allowed); 0 when it is none.
    double Value(TTreeRowData* Row, const char* Field) const;
    void SetText(TTreeRowData* Row, const char* Field, const QString& V);
    void SetValue(TTreeRowData* Row, const char* Field, double V);
    // The tick of "C_CHECK": "1" or "true" in any case.
    bool IsChecked(TTreeRowData* Row) const;
    void SetChecked(TTreeRowData* Row, bool On);
    // The rows under the tree's root; none while the tree is closed.
    std::vector<TTreeRowData*> Rows() const;
    static std::vector<TTreeRowData*> ChildRows(TTreeRowData* Row);
    // Every row at every depth, in the tree's order; none while the tree is closed.
    std::vector<TTreeRowData*> AllRows() const;
    // The row on that visible line; null while the tree is closed or past its end.
    TTreeRowData* RowAt(int VisibleRow) const;
    // The caption of the row's node.
    static QString NodeCaption(const TTreeRowData* Row);

protected:
    // The tree, and the texts a tick is written as.
    void BindRowFields(TjwTreeDataSet* Tree, const QString& On = QStringLiteral("True"),
                       const QString& Off = QStringLiteral("False"));

private:
    TjwTreeDataSet* rowTree_ = nullptr;
    QString on_, off_;
    mutable std::unordered_map<const void*, TjwTreeField*> rowFields_;
};
