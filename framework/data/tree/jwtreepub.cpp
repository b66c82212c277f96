/*
 * Gives the nodes rows of data whose cell texts are worked out when first read and then kept. A
 * data row reads its record in StockQry, a group row combines its children's texts, and handlers
 * can replace either. BuildFromFields comes first, since it binds the fields to source columns and
 * makes the root's row before the tree is filled. An edit in SetNodeFieldText can spread down
 * through ShareValue and marks the ancestors' cells stale. Sorting and searching read the same
 * texts, and the root frees the row data as nodes go.
 */
#include "framework/data/tree/jwtreepub.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwexprparser.h"

#include <QDateTime>

#include <charconv>
#include <cstring>

namespace {
// Start values that mean "nothing found yet". The long literals they are tested against further
// down round to these same doubles, so an untouched start value fails the strict comparison.
constexpr double kNoMax = -1e17;
constexpr double kNoMin = 1e17;

bool IsIntegerType(uint8_t t)
{
    return t == kwfield::ftSmallint || t == kwfield::ftInteger || t == kwfield::ftWord || t == kwfield::ftAutoInc ||
           t == kwfield::ftLargeint;
}
bool IsFloatType(uint8_t t)
{
    return t == kwfield::ftFloat || t == kwfield::ftCurrency;
}

// A display text as a number for sorting; a text that is no number is 0, as in the row
// store's comparisons.
double SortNumber(const QString& text)
{
    char buf[64];
    const qsizetype n = text.size();
    // Texts of 64 characters or more do not fit the buffer and take the slower QString conversion.
    if (n == 0 || n >= qsizetype(sizeof buf))
        return n == 0 ? 0 : text.toDouble();
    const QChar* p = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80)
            return 0;
        buf[i] = static_cast<char>(c);
    }
    // from_chars accepts neither leading spaces nor a plus sign, so both are passed over first.
    while (start < n && buf[start] == ' ')
        ++start;
    if (start < n && buf[start] == '+')
        ++start;
    double v = 0;
    // Parsing stops at the first character that does not fit, so "12%" sorts as 12. A number out
    // of double's range gives 0.
    const auto r = std::from_chars(buf + start, buf + n, v);
    return r.ec == std::errc() ? v : 0;
}

QString SourceValueText(const QVariant& v)
{
    // Null becomes an empty text, which sums, maxima and minima pass over.
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return jwconv::DateTimeToText(v.toDateTime());
    if (v.metaType().id() == QMetaType::Double)
        return jwconv::FloatToText(v.toDouble());
    return BizValueToString(v);
}
}  // namespace

// Always a root, as it passes no parent. The comparison goes into the tree record this object
// owns, so the captured this lives as long as the function does.
TDBTreeNode::TDBTreeNode(TjwTreeDataSet* owner) : TjwTreeNode(nullptr, false), owner_(owner)
{
    SetSortCompare([this](TjwTreeNode* a, TjwTreeNode* b) { return CompareNodes(a, b); });
}

TDBTreeNode::~TDBTreeNode()
{
    // The base destructor no longer reaches ChildChanged of this class.
    Clear();
}

// Letter case is ignored and the first match wins; null when there is none.
TjwTreeField* TDBTreeNode::FindTreeField(const QString& name) const
{
    for (TjwTreeField* f : fields_)
        if (f->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

// The two outputs are written only when the field exists.
bool TDBTreeNode::FindField(const QString& name, uint8_t& fieldType, int32_t& size) const
{
    const TjwTreeField* f = FindTreeField(name);
    if (!f)
        return false;
    fieldType = f->DataType;
    size = f->Size;
    return true;
}

TjwTreeNode* TDBTreeNode::AddClassNode(TjwTreeNode* parent, const QString& caption, int index, bool isGroup, bool withPath)
{
    TjwTreeNode* p = parent ? parent : this;
    // A negative index appends here, whereas InsertChild by itself would take it as 0.
    TjwTreeNode* node = index < 0 || index >= p->GetCount() ? AddChild(p, caption, withPath)
                                                            : InsertChild(index, p, withPath, caption);
    auto* row = new TTreeRowData(false);
    // Sequence numbers rise with creation and do not follow the row's position, so
    // FindRowBySequence can find a row again after a sort.
    row->Sequence = ++sequence_;
    row->CreateFields(FieldCount());
    row->Node = node;
    row->IsGroup = isGroup;
    // From here the node carries the row, and ChildChanged deletes it when the node goes.
    node->SetRowData(row);
    return node;
}

TjwTreeNode* TDBTreeNode::AddStockNode(TjwTreeNode* parent, const QString& caption, int index, int sourceRecNo)
{
    // Brings the source to the row's record before OnBindStock runs. Record numbers start at 1;
    // one out of range leaves the source where it is.
    if (StockQry && StockQry->Active() && StockQry->RecNo() != sourceRecNo && sourceRecNo >= 1 &&
        sourceRecNo <= StockQry->RecordCount())
        StockQry->SetRecNo(sourceRecNo);
    TjwTreeNode* node = AddClassNode(parent, caption, index, false, false);
    TTreeRowData* row = node->RowData;
    row->SourceRecNo = sourceRecNo;
    row->SetInvestTypes(QByteArray());
    // Must be set on each row that CountDataRow counts: ChildChanged takes 1 off the ancestors
    // only for rows with this flag.
    row->IsData = true;
    row->PositionFlag = '1';
    if (OnBindStock)
        OnBindStock(node, sourceRecNo, '1', row->InvestTypes);
    CountDataRow(node);
    return node;
}

// Adds the row to each ancestor up to the root, so DataCount covers data rows at any depth and not
// just direct children.
void TDBTreeNode::CountDataRow(TjwTreeNode* node)
{
    for (TjwTreeNode* a = node->Parent(); a; a = a->Parent())
        a->DataCount += 1;
}

void TDBTreeNode::BuildFromFields(const std::vector<TjwTreeField*>& fields)
{
    sequence_ = 0;
    // Only the pointers are copied: the field objects must stay alive until Clear drops them.
    fields_ = fields;
    for (TjwTreeField* f : fields_) {
        if (!f->Multi)
            freeMulti_.Attach(f);
        TMultiField* m = f->Multi;
        // -1 stands for no source column. Columns are matched by name, ignoring case, so their
        // order in the source does not matter; the field with index 0 shows the caption and is
        // never bound.
        m->SourceField = -1;
        if (f->Index > 0 && StockQry) {
            for (int i = 0; i < StockQry->FieldCount(); ++i) {
                if (StockQry->Fields(i).FieldName().compare(f->FieldName, Qt::CaseInsensitive) == 0) {
                    m->SourceField = i;
                    break;
                }
            }
        }
        if (m->SourceField >= 0)
            AskGroupType(f);
    }
    // The root's row is held by ownRow_ because ChildChanged is not called for the root itself;
    // RowData only points at it.
    ownRow_ = std::make_unique<TTreeRowData>(false);
    ownRow_->IsGroup = true;
    ownRow_->CreateFields(FieldCount());
    ownRow_->Node = this;
    RowData = ownRow_.get();
    Caption = QStringLiteral("全部汇总");
    // Comes last, so that a BeginBuildTree handler finds the fields bound and the root's row
    // ready.
    BuildTree();
}

void TDBTreeNode::AskGroupType(TjwTreeField* field)
{
    TColFieldGroupType t = field->Multi->GroupType;
    if (OnGetFieldGroupType)
        OnGetFieldGroupType(field->FieldName, t);
    field->Multi->GroupType = t;
}

void TDBTreeNode::BuildTree()
{
    if (BeginBuildTree)
        BeginBuildTree(this);
}

// The node must have a row. A field with a Multi finds its cell by that FieldIndex, others by
// their own Index.
TFieldData* TDBTreeNode::DataOf(TjwTreeNode* node, TjwTreeField* field)
{
    return node->RowData->GetField(field->Multi ? field->Multi->FieldIndex : field->Index);
}

// Tries the handler, then the caption, then the stored cell, and only then the source. A handler's
// answer is not stored, so the handler runs on each read.
QString TDBTreeNode::GetNodeFieldValue(TjwTreeNode* node, TjwTreeField* field)
{
    if (OnGetFieldValue) {
        QString value;
        bool useDefault = true;
        OnGetFieldValue(node, field, value, useDefault);
        if (!useDefault)
            return value;
    }
    if (field->Index == 0) {
        // A group called Bonds with 3 data rows below it shows as Bonds[3].
        if (node->RowData && node->RowData->IsGroup && ShowSubDataCount)
            return node->Caption + QLatin1Char('[') + QString::number(node->DataCount) + QLatin1Char(']');
        return node->Caption;
    }
    TFieldData* d = DataOf(node, field);
    if (!d->IsCached()) {
        const QString text = GetSourceText(node, field);
        // Asked again because for a group row GetSourceText may have gone through GetGroupText,
        // which stores the value itself.
        if (!d->IsCached())
            d->SetValue(text);
    }
    return d->Value;
}

// Reads a data row that has no cells made yet straight from the source and stores nothing, so
// looking at many rows does not fill them. All other cases take the normal path.
QString TDBTreeNode::PeekNodeFieldValue(TjwTreeNode* node, TjwTreeField* field)
{
    const TTreeRowData* row = node->RowData;
    if (OnGetFieldValue || field->Index == 0 || !row || row->IsGroup || row->FieldsMade())
        return GetNodeFieldValue(node, field);
    return GetSourceText(node, field);
}

QString TDBTreeNode::GetSourceText(TjwTreeNode* node, TjwTreeField* field)
{
    TTreeRowData* row = node->RowData;
    if (!row->IsGroup) {
        // Rows address the source by record number; its filter is left as the window set it.
        if (!StockQry || row->SourceRecNo == -1 || row->SourceRecNo > StockQry->RecordCount())
            return QString();
        if (!field->Multi || field->Multi->SourceField < 0) {
            // An internal calculation of the tree itself has no source; its value comes
            // from the window's calculation.
            if (field->FieldKind == TKwFieldDef::fkInternalCalc)
                return QString();
            throw KwError(QStringLiteral("Field [%1] Not Find").arg(field->FieldName));
        }
        // Record numbers count from 1 and ValueAt from 0: record 5 is read at 4.
        return SourceValueText(StockQry->ValueAt(row->SourceRecNo - 1, field->Multi->SourceField));
    }
    if (field->Multi && field->Multi->GroupType != gtNone)
        return GetGroupText(node, field);
    return QString();
}

// Calls ComputeGroupValue, which calls back here for each child, so one read of a top group fills
// the cells of the groups below it. Unlike an OnGetFieldValue answer, what OnGetGroupValue
// supplies is stored.
QString TDBTreeNode::GetGroupText(TjwTreeNode* node, TjwTreeField* field)
{
    if (!node->RowData->IsGroup)
        return GetNodeFieldValue(node, field);
    TFieldData* d = DataOf(node, field);
    if (d->IsCached())
        return d->Value;
    QString value;
    bool useDefault = true;
    if (OnGetGroupValue)
        OnGetGroupValue(node, field, value, useDefault);
    if (useDefault)
        value = ComputeGroupValue(node, field);
    d->SetValue(value);
    return value;
}

QString TDBTreeNode::ComputeGroupValue(TjwTreeNode* node, TjwTreeField* field)
{
    const uint8_t type = field->Multi ? field->Multi->GroupType : gtNone;
    const bool onlyVisible = NodeCalcType == TNodeCalcType::CTVisible;
    switch (type) {
    case gtSum:
    case gtAverage: {
        double sum = 0;
        int count = 0;
        for (TjwTreeNode* c : node->Children()) {
            if (onlyVisible && !c->Visible)
                continue;
            // Counted before the text is looked at, so empty cells weigh in an average: 10, empty
            // and 20 give 30 / 3 = 10. Only direct children count: a subgroup averaging 15 beside
            // a row of 30 gives 22.5, however many rows the subgroup has.
            ++count;
            const QString t = GetGroupText(c, field);
            if (!t.isEmpty())
                sum += jwconv::TextToFloat(t);
        }
        if (type == gtAverage)
            sum = count == 0 ? 0 : sum / count;
        return jwconv::FloatToText(sum);
    }
    case gtMax:
    case gtMin: {
        double r = type == gtMax ? kNoMax : kNoMin;
        for (TjwTreeNode* c : node->Children()) {
            if (onlyVisible && !c->Visible)
                continue;
            const QString t = GetGroupText(c, field);
            if (t.isEmpty())
                continue;
            const double v = jwconv::TextToFloat(t);
            r = type == gtMax ? std::max(r, v) : std::min(r, v);
        }
        // With no child value r is still the start value, and the group shows 0.
        if (type == gtMax && !(r > -99999999999999999.99))
            r = 0;
        if (type == gtMin && !(r < 99999999999999999.99))
            r = 0;
        return jwconv::FloatToText(r);
    }
    // Shows a text only if all the counted children share it. An empty first text or one that
    // differs ends the search with an empty result, as does a group with no children.
    case gtCommon:
    case gtCommon2: {
        QString first;
        bool any = false;
        for (TjwTreeNode* c : node->Children()) {
            if (onlyVisible && !c->Visible)
                continue;
            const QString t = GetGroupText(c, field);
            if (!any) {
                if (t.isEmpty())
                    return QString();
                first = t;
                any = true;
            } else if (t != first) {
                return QString();
            }
        }
        return first;
    }
    default:
        return QStringLiteral("0");
    }
}

void TDBTreeNode::SetNodeFieldText(TTreeRowData* rowData, TjwTreeField* field, const QString& text)
{
    TjwTreeNode* node = rowData->Node;
    const QString current = GetNodeFieldValue(node, field);
    // The same text is the same value; an empty one beside another never is (every character
    // takes a byte). Only the rest is compared as the field's bytes.
    if (text == current)
        return;
    if (text.isEmpty() == current.isEmpty()) {
        const QByteArray a = GbkEncode(text), b = GbkEncode(current);
        if (compare_.SameText(a.constData(), static_cast<int>(a.size()), b.constData(), static_cast<int>(b.size())))
            return;
    }
    // The handler may refuse the edit or put another value in newValue; what is stored is that
    // value turned to text, with null as empty.
    bool canEdit = true;
    QVariant newValue = text;
    if (OnBeforeEditValue)
        OnBeforeEditValue(node, field, canEdit, QVariant(current), newValue);
    if (!canEdit)
        return;
    const QString newText = newValue.isNull() ? QString() : SourceValueText(newValue);
    DataOf(node, field)->SetValue(newText);
    // Runs before the value is shared, so the handler still sees the children's old values.
    if (OnAfterEditValue)
        OnAfterEditValue(node, field, newValue);
    if (field->Multi && field->Multi->GroupType != gtNone) {
        rowData->Sharing = true;
        // The destructor resets the flag even when a handler or a conversion throws during
        // sharing.
        struct Done {
            TTreeRowData* r;
            ~Done() { r->Sharing = false; }
        } done{rowData};
        ShareValue(rowData, field, newText);
    }
}

// Spreads an edited group value over the children. Each child is written through SetNodeFieldText,
// which comes back here, so a subgroup passes its part on to its own children, while a data row
// goes straight to marking its ancestors.
void TDBTreeNode::ShareValue(TTreeRowData* rowData, TjwTreeField* field, const QString& text)
{
    TjwTreeNode* node = rowData->Node;
    TOnShareValue share = OnShareValue;
    if (!share && DefaultShare) {
        // Proportional to each row's part of the old value; a zero base has no parts, so it
        // shares nothing.
        share = [](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField*, double groupOld, double groupNew, double,
                   double rowValue, double& newValue) {
            if (groupOld == 0)
                return;
            // A group going from 100 to 150 takes a row of 40 to 40 + 50 * 40 / 100 = 60.
            newValue = rowValue + (groupNew - groupOld) * rowValue / groupOld;
        };
    }
    if (share && rowData->IsGroup) {
        TFieldData* d = DataOf(node, field);
        // The cell already holds the new text at this point, so the base for sharing has to come
        // from OldValue.
        const QString oldText = d->IsCached() ? d->OldValue : QString();
        // A flag shares as 1 and 0.
        const bool flag = field->DataType == kwfield::ftBoolean;
        const auto number = [flag](const QString& t) {
            if (t.isEmpty())
                return 0.0;
            if (flag && (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"false", Qt::CaseInsensitive) == 0))
                return t.compare(u"true", Qt::CaseInsensitive) == 0 ? 1.0 : 0.0;
            return jwconv::TextToFloat(t);
        };
        const double groupOld = number(oldText);
        const double groupNew = number(text);
        // What is still to be given out: of a change of 50, 30 remain after a row has taken 20.
        // The default rule ignores it; a handler may use it to give the last row the rest.
        double leave = groupNew - groupOld;
        // A copy, so a handler that reorders the children does not disturb the loop.
        const std::vector<TjwTreeNode*> children = node->Children();
        for (TjwTreeNode* c : children) {
            const QString rowText = GetNodeFieldValue(c, field);
            const double rowValue = number(rowText);
            double newValue = kNoMax;
            share(node, c, field->Multi->GroupType, field, groupOld, groupNew, leave, rowValue, newValue);
            // newValue left untouched by the share function means stop: this child and all after
            // it keep their values. The default rule ends here when the old group value is 0.
            if (!(newValue > -99999999999999999.99))
                break;
            // A flag goes back to its word only for exactly 0 or 1; other results are written as
            // numbers.
            SetNodeFieldText(c->RowData, field,
                             flag && (newValue == 0 || newValue == 1) ? QString::fromLatin1(newValue == 1 ? "True" : "False")
                                                                      : jwconv::FloatToText(newValue));
            leave -= newValue - rowValue;
        }
    }
    // Reached for data rows too, and once for each changed child, so a group whose children took a
    // share is itself marked through them.
    MarkAncestorsStale(node, field);
}

void TDBTreeNode::MarkAncestorsStale(TjwTreeNode* node, TjwTreeField* field)
{
    for (TjwTreeNode* a = node->Parent(); a; a = a->Parent())
        if (a->RowData)
            DataOf(a, field)->MarkStale();
}

// --- sorting ------------------------------------------------------------------------------

void TDBTreeNode::AddSortField(const QString& fieldName, bool ascending)
{
    TjwTreeField* f = FindTreeField(fieldName);
    if (!f)
        throw KwError(QStringLiteral("排序时，字段") + fieldName + QStringLiteral("不存在！"));
    // Calls add fields in order of priority. Index is later used as a position in fields_, so the
    // two must agree.
    sortFields_.push_back({f->DataType, f->Index, ascending});
}

// The first sort field that differs decides, and 0 leaves the two in their present order because
// the merge sort is stable. An OnNodeSort answer replaces all of this unless it leaves useDefault
// set.
int TDBTreeNode::CompareNodes(TjwTreeNode* a, TjwTreeNode* b)
{
    if (OnNodeSort) {
        bool useDefault = true;
        int r = 0;
        OnNodeSort(owner_, a, b, useDefault, r);
        if (!useDefault)
            return r;
    }
    for (const SortField& s : sortFields_) {
        TjwTreeField* f = fields_[static_cast<size_t>(s.FieldIndex)];
        QString ta, tb;
        try {
            ta = GetNodeFieldValue(a, f);
            tb = GetNodeFieldValue(b, f);
        } catch (const KwError& e) {
            throw KwError(QStringLiteral("排序异常:") + e.message());
        }
        if (ta == tb)
            continue;
        int r;
        if (IsIntegerType(s.DataType)) {
            const qint64 x = ta.toLongLong(), y = tb.toLongLong();
            r = x < y ? -1 : (x > y ? 1 : 0);
        } else if (IsFloatType(s.DataType)) {
            const double x = SortNumber(ta), y = SortNumber(tb);
            r = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const QByteArray ga = GbkEncode(ta), gb = GbkEncode(tb);
            r = compare_.CompareText(ga.constData(), static_cast<int>(ga.size()), gb.constData(),
                                     static_cast<int>(gb.size()));
        }
        if (r != 0)
            return s.Ascending ? r : -r;
    }
    return 0;
}

// The display texts of the sort fields are read once per child and kept as keys, so that
// a sort of a large tree does not read and convert every text at every comparison.
void TDBTreeNode::SortChildrenByKeys(TjwTreeNode* node, bool recursive)
{
    // Deeper levels first; leaves have nothing to sort and are not visited.
    if (recursive)
        for (TjwTreeNode* c : node->Children())
            if (c->HasChildren())
                SortChildrenByKeys(c, true);
    const size_t n = node->Children().size();
    if (n < 2)
        return;
    // Numbers compare by value (equal texts are equal numbers); other texts by their GBK
    // bytes in the row store's text order, all kept in one buffer.
    struct Key {
        double Number = 0;
        // Offsets and not pointers, because the buffer may move each time it grows. Its address is
        // taken only after the last key is in.
        int32_t At = 0, Len = 0;
    };
    const size_t nf = sortFields_.size();
    // One flat table: the key of child i for sort field k is at i * nf + k.
    std::vector<Key> keys(n * nf);
    QByteArray arena;
    for (size_t i = 0; i < n; ++i) {
        TjwTreeNode* c = node->Children()[i];
        for (size_t k = 0; k < nf; ++k) {
            const SortField& s = sortFields_[k];
            Key& key = keys[i * nf + k];
            TjwTreeField* f = fields_[static_cast<size_t>(s.FieldIndex)];
            // The stored cell can be read directly only if no handler may override it and the
            // field is not the caption. Otherwise, or when the cell is still empty,
            // GetNodeFieldValue supplies the text.
            TFieldData* d = f->Index > 0 && !OnGetFieldValue ? DataOf(c, f) : nullptr;
            QString computed;
            if (!d || !d->IsCached()) {
                try {
                    computed = GetNodeFieldValue(c, f);
                } catch (const KwError& e) {
                    throw KwError(QStringLiteral("排序异常:") + e.message());
                }
            }
            const QString& text = d && d->IsCached() ? d->Value : computed;
            if (IsIntegerType(s.DataType)) {
                key.Number = static_cast<double>(text.toLongLong());
            } else if (IsFloatType(s.DataType)) {
                key.Number = SortNumber(text);
            } else {
                key.At = static_cast<int32_t>(arena.size());
                bool ascii = true;
                for (QChar ch : text)
                    ascii = ascii && ch.unicode() < 0x80;
                // ASCII characters have the same single bytes in GBK, so such a text skips the
                // conversion.
                if (ascii) {
                    for (QChar ch : text)
                        arena.append(static_cast<char>(ch.unicode()));
                } else {
                    arena.append(GbkEncode(text));
                }
                key.Len = static_cast<int32_t>(arena.size()) - key.At;
            }
        }
    }
    const char* bytes = arena.constData();
    // Only positions are sorted; the keys stay where they are and are looked up by child number.
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<uint32_t>(i);
    jwtree::StableMergeSort(order, [&](uint32_t x, uint32_t y) {
        for (size_t k = 0; k < nf; ++k) {
            const Key& a = keys[x * nf + k];
            const Key& b = keys[y * nf + k];
            const SortField& s = sortFields_[k];
            int r;
            if (IsIntegerType(s.DataType) || IsFloatType(s.DataType)) {
                r = a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
            } else {
                // Equal bytes mean equal texts, so the next field decides without a call to
                // CompareText.
                if (a.Len == b.Len && std::memcmp(bytes + a.At, bytes + b.At, static_cast<size_t>(a.Len)) == 0)
                    continue;
                r = compare_.CompareText(bytes + a.At, a.Len, bytes + b.At, b.Len);
            }
            if (r != 0)
                return s.Ascending ? r : -r;
        }
        return 0;
    });
    std::vector<TjwTreeNode*> sorted(n);
    // order[i] is the old place of the child that moves to i: 2, 0, 1 puts the third child first.
    for (size_t i = 0; i < n; ++i)
        sorted[i] = node->Children()[order[i]];
    node->SetChildOrder(std::move(sorted));
}

void TDBTreeNode::SortDataLayers(TjwTreeNode* node)
{
    if (!node->HasChildren())
        return;
    TjwTreeNode* first = node->Children().front();
    // The first child stands for its whole level. If it is a data row, this level and all below
    // are sorted; if not, the groups keep their order and the search goes down into each.
    if (first->RowData && first->RowData->IsData) {
        if (OnNodeSort)
            node->Sort(true);
        else if (!sortFields_.empty())
            SortChildrenByKeys(node, true);
        return;
    }
    for (TjwTreeNode* c : node->Children())
        SortDataLayers(c);
}

void TDBTreeNode::SortTree()
{
    QElapsedTimer t;
    t.start();
    // A handler judges pairs of nodes, so it cannot work from prepared keys and needs the ordinary
    // Sort.
    if (OnlySortDataNode)
        SortDataLayers(this);
    else if (OnNodeSort)
        Sort(true);
    else if (!sortFields_.empty())
        SortChildrenByKeys(this, true);
    sortMs_ = t.elapsed();
}

// --- search -------------------------------------------------------------------------------

template <class F>
void TDBTreeNode::PreOrder(TjwTreeNode* node, F&& f)
{
    // Visits each child before its own children and leaves out the start node. A false from f ends
    // only the list of siblings it came from. f must not add or remove children, since the lists
    // are walked in place.
    for (TjwTreeNode* c : node->Children()) {
        if (!f(c))
            return;
        PreOrder(c, f);
    }
}

namespace {
// Lets the expression evaluator read fields from a tree node. Node must be set before each
// evaluation, and a field name unknown to the tree throws.
class NodeReader : public TKwValueReader {
public:
    explicit NodeReader(TDBTreeNode& tree) : tree_(tree) { }
    TjwTreeNode* Node = nullptr;
    QByteArray FieldText(const TKwExprNode* field) override
    {
        TjwTreeField* f = tree_.FindTreeField(GbkDecode(field->Value));
        if (!f)
            throw KwError(QStringLiteral("数据过滤时，字段") + GbkDecode(field->Value) + QStringLiteral("未找到!"));
        return GbkEncode(tree_.GetNodeFieldValue(Node, f));
    }
    bool NullTestsMatch() const override { return false; }

private:
    TDBTreeNode& tree_;
};
}  // namespace

// Returns the visible row of the first match in pre-order, counted from 1; 0 means no match or an
// empty expression. Collapsed ancestors of the match are opened and stay open.
int TDBTreeNode::FindByExpression(const QString& text, int options)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    TKwExprParser parser(this, trimmed, options);
    if (!parser.Root())
        return 0;
    NodeReader reader(*this);
    TjwTreeNode* found = nullptr;
    compare_.ResetSigns();
    std::function<bool(TjwTreeNode*)> visit = [&](TjwTreeNode* n) {
        reader.Node = n;
        if (KwEvaluateExpression(parser.Root(), reader, compare_, options)) {
            found = n;
            return false;
        }
        return true;
    };
    // Deep: collapsed rows are searched too.
    std::function<bool(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            // A false here passes up through every level, so nothing is evaluated after the first
            // match.
            if (!visit(c) || !walk(c))
                return false;
        }
        return true;
    };
    walk(this);
    if (!found)
        return 0;
    std::vector<TjwTreeNode*> path;
    // Gathered from the nearest ancestor outwards and opened from the outermost inwards. Without
    // this VisibleRowOf would give -1 for a match inside a collapsed node.
    for (TjwTreeNode* a = found->Parent(); a && a != this; a = a->Parent())
        path.push_back(a);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if ((*it)->IsCollapsedSelf())
            (*it)->SetExpandState(1, false);
    return found->VisibleRowOf() + 1;
}

// --- rows ---------------------------------------------------------------------------------

TTreeRowData* TDBTreeNode::GetRowData(int row)
{
    TjwTreeNode* n = GetVisibleNode(row);
    if (!n)
        throw KwError(QStringLiteral("GetRowData出错！无对应行") + QString::number(row));
    return n->RowData;
}

int TDBTreeNode::FindRowBySequence(int hint, int sequence)
{
    // hint counts rows from 1 and the result from 0, so hint 4 tries row 3 first. A hint of 0 asks
    // for row -1, finds nothing and falls through to the walk.
    if (TjwTreeNode* n = GetVisibleNode(hint - 1); n && n->RowData && n->RowData->Sequence == sequence)
        return hint - 1;
    int row = -1, found = -1;
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (found >= 0)
                return;
            ++row;
            if (c->RowData && c->RowData->Sequence == sequence) {
                found = row;
                return;
            }
            // A collapsed node is counted but its children are not, which keeps row in step with
            // GetVisibleNode. A sequence inside a collapsed node gives -1.
            if (!c->IsCollapsedSelf())
                walk(c);
        }
    };
    walk(this);
    return found;
}

void TDBTreeNode::SaveExpandState()
{
    PreOrder(this, [](TjwTreeNode* n) {
        // Nodes below a collapsed one are saved as not expanded, whatever their own state.
        if (n->RowData)
            n->RowData->SavedExpanded = n->GetExpanded();
        return true;
    });
    expandSaved_ = true;
}

bool TDBTreeNode::RestoreExpandState()
{
    if (!expandSaved_)
        return false;
    std::function<void(TjwTreeNode*)> post = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            // Children before parents: SetExpanded does nothing if the node already reads as
            // closed, so closing the parent first would leave an open child open inside it.
            post(c);
            if (c->RowData)
                c->SetExpanded(c->RowData->SavedExpanded);
        }
    };
    // The saved state stays valid, so it can be restored again until Clear.
    post(this);
    return true;
}

void TDBTreeNode::ForEachRow(const std::function<void()>& callback)
{
    // The callback takes no argument and finds its row in current_. The destructor resets that to
    // null on the way out, also after an exception.
    struct Done {
        TTreeRowData*& c;
        ~Done() { c = nullptr; }
    } done{current_};
    PreOrder(this, [&](TjwTreeNode* n) {
        current_ = n->RowData;
        callback();
        return true;
    });
}

void TDBTreeNode::ClearAllFieldData()
{
    // PreOrder leaves out the start node, so the root's own row is cleared here.
    if (RowData)
        RowData->ClearFields();
    PreOrder(this, [](TjwTreeNode* n) {
        if (n->RowData)
            n->RowData->ClearFields();
        return true;
    });
}

// Called on the root from RowChanged, while the dying node still has its parent, which the
// DataCount loop needs. OnFreeRowNode gets a row whose fields are already freed but which is
// itself still alive; it must not keep the pointer.
void TDBTreeNode::ChildChanged(TjwTreeNode* node)
{
    TTreeRowData* row = node->RowData;
    if (row) {
        row->FreeFields();
        if (row->IsData)
            for (TjwTreeNode* a = node->Parent(); a; a = a->Parent())
                a->DataCount -= 1;
        if (OnFreeRowNode)
            OnFreeRowNode(row);
        delete row;
        node->RowData = nullptr;
    }
    node->RowColor.reset();
}

void TDBTreeNode::Clear()
{
    sortFields_.clear();
    expandSaved_ = false;
    // Removing the children lowers this node's DataCount and calls ChildChanged, so it comes
    // before the root's own data is dropped.
    ClearChildren();
    // Pointed into ownRow_, so it is cleared before that row is destroyed.
    RowData = nullptr;
    ownRow_.reset();
    DataCount = 0;
    // Drops the pointers only; the field objects are not deleted here. BuildFromFields sets the
    // list again.
    fields_.clear();
}
