#include "orders/services/entrust/datasetutils.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"

#include <optional>
#include <vector>

namespace orders {

namespace {

bool IsIntegerType(std::uint8_t t)
{
    using namespace kwfield;
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}
bool IsFloatType(std::uint8_t t)
{
    using namespace kwfield;
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

// The shortest decimal text of a value ("1.5", "10", "0.001").
QString ShortestText(double v)
{
    return QString::number(v, 'g', 15);
}

// The separated items, the separator taken as a whole text.
QStringList Items(const QString& Text, const QString& Separator)
{
    return Text.split(Separator, Qt::KeepEmptyParts);
}

std::optional<double> NumberOf(const QString& Item)
{
    const QString t = Item.trimmed();
    if (t.isEmpty() || !IsFloatText(t))
        return std::nullopt;
    return t.toDouble();
}

bool AnyEqual(const std::vector<double>& Numbers)
{
    for (size_t i = 0; i < Numbers.size(); ++i)
        for (size_t j = i + 1; j < Numbers.size(); ++j)
            if (FloatEqual(Numbers[i], Numbers[j]))
                return true;
    return false;
}

}  // namespace

QString NormalizeKeyText(const QString& Text, std::uint8_t DataType)
{
    if (DataType == kwfield::ftString || DataType == kwfield::ftFixedChar || DataType == kwfield::ftWideString)
        return Text.trimmed();
    if (IsIntegerType(DataType))
        return QString::number(StrToIntNoComma(Text.trimmed()));
    if (IsFloatType(DataType))
        return ShortestText(StrToFloatNoComma(Text.trimmed()));
    return Text;
}

void BuildLayeredRows(TKwDataSet& DataSet, const QStringList& KeyFields, const QStringList& CopyFields)
{
    const int n = int(KeyFields.size());
    if (!DataSet.Active() || DataSet.IsEmpty() || n < 1)
        return;
    TKwField* layer = DataSet.FindField(QStringLiteral("l_layer_num"));
    if (!layer || !(IsIntegerType(layer->DataType()) || IsFloatType(layer->DataType())))
        return;
    std::vector<int> keys;
    for (const QString& k : KeyFields) {
        TKwField* f = DataSet.FindField(k);
        if (!f || f->FieldName().compare(k, Qt::CaseInsensitive) != 0)
            return;
        keys.push_back(f->Index());
    }
    std::vector<int> copies;
    for (const QString& c : CopyFields)
        if (TKwField* f = DataSet.FindField(c))
            copies.push_back(f->Index());
    const int layerIndex = layer->Index();

    auto setLayer = [&](int row, int value) {
        DataSet.SetRecNo(row + 1);
        DataSet.Edit();
        DataSet.Fields(layerIndex).SetValue(value);
        DataSet.Post();
    };
    auto keyText = [&](int row, int upTo) {
        QString text;
        for (int k = 0; k < upTo; ++k) {
            TKwField& f = DataSet.Fields(keys[size_t(k)]);
            text += NormalizeKeyText(DataSet.ValueAt(row, keys[size_t(k)]).toString(), f.DataType());
            text += QChar(1);
        }
        return text;
    };

    DataSet.BeginUpdate();
    for (int r = 0; r < DataSet.RecordCount(); ++r)
        setLayer(r, n);

    for (int level = n - 1; level >= 1; --level) {
        const int compared = level + 1;
        // The group being gathered, bottom row first.
        std::vector<int> group;
        QString groupKey;
        auto close = [&]() {
            if (group.empty())
                return;
            const int top = group.back();
            const int bottom = group.front();
            if (group.size() > 1 || level == 1) {
                std::vector<QVariant> keyValues, copyValues;
                for (int k = 0; k < level; ++k)
                    keyValues.push_back(DataSet.ValueAt(bottom, keys[size_t(k)]));
                for (int c : copies)
                    copyValues.push_back(DataSet.ValueAt(bottom, c));
                DataSet.SetRecNo(top + 1);
                DataSet.Insert();
                for (size_t i = 0; i < copies.size(); ++i)
                    DataSet.Fields(copies[i]).SetValue(copyValues[i]);
                // Outer keys too, so the next level can group the headers.
                for (int k = 0; k < level; ++k)
                    DataSet.Fields(keys[size_t(k)]).SetValue(keyValues[size_t(k)]);
                DataSet.Fields(layerIndex).SetValue(level);
                DataSet.Post();
            } else {
                setLayer(top, level);
            }
            group.clear();
        };
        for (int r = DataSet.RecordCount() - 1; r >= 0; --r) {
            if (DataSet.ValueAt(r, layerIndex).toInt() != compared)
                continue;  // a deeper row belongs to the group it lies in
            const QString key = keyText(r, level);
            if (!group.empty() && key != groupKey)
                close();
            if (group.empty())
                groupKey = key;
            group.push_back(r);
        }
        close();
    }
    DataSet.EndUpdate();
}

bool CopyDataSetRows(TKwDataSet& Target, TKwDataSet& Source)
{
    if (!Target.Active() || !Source.Active() || Target.FieldCount() != Source.FieldCount())
        return false;
    try {
        Target.EmptyDataSet();
        for (int r = 0; r < Source.RecordCount(); ++r) {
            Target.Append();
            for (int f = 0; f < Source.FieldCount(); ++f) {
                const QVariant v = Source.ValueAt(r, f);
                Target.Fields(f).SetValue(v.isNull() ? QVariant() : QVariant(v.toString()));
            }
            Target.Post();
        }
    } catch (const std::exception&) {
        Target.Cancel();
        return false;
    }
    return true;
}

bool CheckNumberList(const QString& Text, const QString& Separator)
{
    if (Text.isEmpty() || Separator.isEmpty())
        return true;
    for (const QString& item : Items(Text, Separator)) {
        const auto v = NumberOf(item);
        if (!v || *v >= 100000000.0)
            return false;
    }
    return true;
}

bool HasDuplicateNumber(const QString& Text, const QString& Separator)
{
    if (Separator.isEmpty() || !Text.contains(Separator))
        return false;
    std::vector<double> numbers;
    for (const QString& item : Items(Text, Separator))
        if (const auto v = NumberOf(item))
            numbers.push_back(*v);
    return AnyEqual(numbers);
}

bool HasDuplicateInLists(const QStringList& Lines, const QString& Separator)
{
    std::vector<double> numbers;
    for (const QString& line : Lines) {
        if (line.isEmpty())
            continue;
        for (const QString& item : Separator.isEmpty() ? QStringList{line} : Items(line, Separator))
            if (const auto v = NumberOf(item))
                numbers.push_back(*v);
    }
    return AnyEqual(numbers);
}

QString GetCommonListValue(const QStringList& List)
{
    QString held;
    bool holding = false;
    for (const QString& item : List) {
        if (!holding) {
            if (item.isEmpty())
                continue;
            held = item;
            holding = true;
        } else if (item != held) {
            return QString();
        }
    }
    return held;
}

QString JoinCharsWithComma(const QString& Text)
{
    QStringList chars;
    for (const QChar c : Text)
        chars << QString(c);
    return chars.join(QLatin1Char(','));
}

QString IntersectMarketCodes(const QString& Text, const QString& Markets)
{
    QString set = Markets.trimmed();
    if (set.isEmpty())
        set = QStringLiteral("12H");
    QStringList found;
    for (const QChar m : set)
        if (Text.contains(m))
            found << QString(m);
    return found.join(QLatin1Char(','));
}

QString FormatWithSameDecimals(double Reference, double Value)
{
    const QString ref = ShortestText(Reference);
    const int dot = ref.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 || ref.contains(QLatin1Char('e')) ? 0 : int(ref.size()) - dot - 1;
    return FormatFloatMask(Value, QString(QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'))));
}

}  // namespace orders
