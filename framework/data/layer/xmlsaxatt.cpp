#include "framework/data/layer/xmlsaxatt.h"

bool XmlSameName(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

int TNameValueList::IndexOfName(const QByteArray& name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (XmlSameName(items_[i].first, name))
            return int(i);
    return -1;
}

QByteArray TNameValueList::Value(const QByteArray& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QByteArray() : items_[size_t(i)].second;
}

void TNameValueList::SetValue(const QByteArray& name, const QByteArray& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            items_.erase(items_.begin() + i);
    } else if (i >= 0) {
        items_[size_t(i)].second = value;
    } else {
        items_.emplace_back(name, value);
    }
}

static QByteArray typeName(TSAXAttributeType type)
{
    static const char* const names[] = {"CDATA",    "ID",      "IDREF",    "IDREFS",  "ENTITY",
                                        "ENTITIES", "NMTOKEN", "NMTOKENS", "NOTATION"};
    return names[int(type)];
}

QByteArray TSAXAttributeList::GetName(int i) const
{
    return i >= 0 && i < GetLength() ? items_[size_t(i)].Name : QByteArray();
}

QByteArray TSAXAttributeList::GetType(int i) const
{
    return i >= 0 && i < GetLength() ? typeName(items_[size_t(i)].Type) : QByteArray();
}

QByteArray TSAXAttributeList::GetValue(int i) const
{
    return i >= 0 && i < GetLength() ? items_[size_t(i)].Value : QByteArray();
}

const TSAXAttribute* TSAXAttributeList::find(const QByteArray& name) const
{
    for (const auto& a : items_)
        if (XmlSameName(a.Name, name))
            return &a;
    return nullptr;
}

QByteArray TSAXAttributeList::GetTypeByName(const QByteArray& name) const
{
    const auto* a = find(name);
    return a ? typeName(a->Type) : QByteArray();
}

QByteArray TSAXAttributeList::GetValueByName(const QByteArray& name) const
{
    const auto* a = find(name);
    return a ? a->Value : QByteArray();
}
