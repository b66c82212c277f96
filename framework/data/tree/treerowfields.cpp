/*
 * Reads and writes the cells of a tree dataset by field name and gathers its rows into flat
 * vectors. A form binds the tree first; from then on text, figure and tick access goes through one
 * cached name lookup and on to the dataset's own getters and setters. The row listings need a
 * bound and open tree and come back empty without one.
 */
#include "framework/data/tree/treerowfields.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/tree/jwtreedataset.h"

#include <charconv>
#include <functional>

void TTreeRowFields::BindRowFields(TjwTreeDataSet* Tree, const QString& On, const QString& Off)
{
    rowTree_ = Tree;
    on_ = On;
    off_ = Off;
    // The cached pointers belong to the tree bound before; kept, they would let F hand out fields
    // of the old tree.
    rowFields_.clear();
}

TjwTreeField* TTreeRowFields::F(const char* Name) const
{
    // Keyed by the literal's address: the callers pass names that live as long as the program.
    TjwTreeField*& f = rowFields_[Name];
    // A name not found leaves a null entry, so the next call looks it up again and finds a field
    // added since.
    if (!f && rowTree_)
        f = rowTree_->FindField(QString::fromLatin1(Name));
    if (!f)
        throw KwError(QStringLiteral("字段[%1]不存在").arg(QString::fromLatin1(Name)));
    return f;
}

int TTreeRowFields::ColumnOf(const char* Field) const
{
    return F(Field)->Index;
}

QString TTreeRowFields::Text(TTreeRowData* Row, const char* Field) const
{
    return rowTree_->GetNodeText(F(Field), Row);
}

// Copies the text without its commas: "-1,234.5" becomes the seven characters "-1234.5". A minus
// passes only as the first kept character and a point only after a digit, so "+5" and ".5" are
// refused.
bool PlainFigure(const QString& Text, double& V)
{
    char buf[40];
    int n = 0, digits = 0;
    bool dot = false;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u == u',')
            continue;
        if (u >= u'0' && u <= u'9')
            ++digits;
        else if (u == u'.' && !dot && digits > 0)
            dot = true;
        else if (!(u == u'-' && n == 0))
            return false;
        // Longer text is refused, not cut, since a cut figure would parse to a wrong value.
        if (n == int(sizeof buf))
            return false;
        buf[n++] = char(u);
    }
    // a digit after the point, if any, and at the end
    if (digits == 0 || buf[n - 1] < '0' || buf[n - 1] > '9')
        return false;
    const auto [end, ec] = std::from_chars(buf, buf + n, V);
    return ec == std::errc() && end == buf + n;
}

double TTreeRowFields::Value(TTreeRowData* Row, const char* Field) const
{
    const QString text = Text(Row, Field);
    // Text refused here, such as "1e3", still gets Qt's conversion below.
    if (double v = 0; PlainFigure(text, v))
        return v;
    bool ok = false;
    const double v = QString(text).remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? v : 0;
}

void TTreeRowFields::SetText(TTreeRowData* Row, const char* Field, const QString& V)
{
    rowTree_->SetFieldText(F(Field), Row, V);
}

void TTreeRowFields::SetValue(TTreeRowData* Row, const char* Field, double V)
{
    rowTree_->SetFieldFloat(F(Field), Row, V);
}

bool TTreeRowFields::IsChecked(TTreeRowData* Row) const
{
    const QString t = Text(Row, "C_CHECK").trimmed();
    return t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0;
}

void TTreeRowFields::SetChecked(TTreeRowData* Row, bool On)
{
    // IsChecked knows only "1" and "true", so a tick reads back only if the bound On text is one
    // of these.
    SetText(Row, "C_CHECK", On ? on_ : off_);
}

std::vector<TTreeRowData*> TTreeRowFields::Rows() const
{
    std::vector<TTreeRowData*> rows;
    if (!rowTree_ || !rowTree_->Active())
        return rows;
    for (TjwTreeNode* c : rowTree_->GetRootNode()->Children())
        if (c->RowData)
            rows.push_back(c->RowData);
    return rows;
}

std::vector<TTreeRowData*> TTreeRowFields::ChildRows(TTreeRowData* Row)
{
    std::vector<TTreeRowData*> rows;
    if (Row && Row->Node)
        for (TjwTreeNode* c : Row->Node->Children())
            if (c->RowData)
                rows.push_back(c->RowData);
    return rows;
}

std::vector<TTreeRowData*> TTreeRowFields::AllRows() const
{
    std::vector<TTreeRowData*> rows;
    if (!rowTree_ || !rowTree_->Active())
        return rows;
    // A node without row data is left out itself, but its descendants are still walked. A parent
    // comes before its children.
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (c->RowData)
                rows.push_back(c->RowData);
            walk(c);
        }
    };
    walk(rowTree_->GetRootNode());
    return rows;
}

TTreeRowData* TTreeRowFields::RowAt(int VisibleRow) const
{
    if (!rowTree_ || !rowTree_->Active())
        return nullptr;
    TjwTreeNode* n = rowTree_->GetRootNode()->GetVisibleNode(VisibleRow);
    return n ? n->RowData : nullptr;
}

QString TTreeRowFields::NodeCaption(const TTreeRowData* Row)
{
    return Row->Node ? Row->Node->Caption : QString();
}
