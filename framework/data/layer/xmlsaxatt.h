#pragma once
// Attributes of a start tag, and the name=value list that tag properties, declarations and
// tree attributes share: names compare without regard to (ASCII) case, setting a name again
// replaces its value in place, setting an empty value removes the name.

#include "framework/data/layer/xmlsaxi.h"

#include <QByteArray>

#include <utility>
#include <vector>

bool XmlSameName(const QByteArray& a, const QByteArray& b);

class TNameValueList {
public:
    using Item = std::pair<QByteArray, QByteArray>;

    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    const QByteArray& Name(int i) const { return items_[size_t(i)].first; }
    const QByteArray& ValueAt(int i) const { return items_[size_t(i)].second; }
    int IndexOfName(const QByteArray& name) const;
    QByteArray Value(const QByteArray& name) const;
    void SetValue(const QByteArray& name, const QByteArray& value);
    // A line added as given, empty value included (hand-built trees keep such lines).
    void Append(const QByteArray& name, const QByteArray& value) { items_.emplace_back(name, value); }
    void Clear() { items_.clear(); }
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

enum class TSAXAttributeType { CDATA, ID, IDREF, IDREFS, ENTITY, ENTITIES, NMTOKEN, NMTOKENS, NOTATION };

struct TSAXAttribute {
    QByteArray Name;
    TSAXAttributeType Type = TSAXAttributeType::CDATA;
    QByteArray Value;
};

class TSAXAttributeList : public ISAXAttributeList {
public:
    void Add(TSAXAttribute attribute) { items_.push_back(std::move(attribute)); }

    int GetLength() const override { return int(items_.size()); }
    QByteArray GetName(int i) const override;
    QByteArray GetType(int i) const override;
    QByteArray GetValue(int i) const override;
    QByteArray GetTypeByName(const QByteArray& name) const override;
    QByteArray GetValueByName(const QByteArray& name) const override;

private:
    const TSAXAttribute* find(const QByteArray& name) const;
    std::vector<TSAXAttribute> items_;
};
