#pragma once
// Tag text: an ordered list of named values written as <name>value</name>, nothing between
// items and no escaping, so a value must not hold the closing tag of its own item. Values may
// themselves be tag text, which a second package parses.

#include <QString>
#include <QStringView>

#include <vector>

struct TkwPackageItem {
    QString Name;
    QString Value;
};

class TkwPackage {
public:
    TkwPackage() = default;
    static TkwPackage CreateFromText(QStringView text);

    // Sets the first item of that name, or appends one.
    void SetValue(const QString& name, const QString& value);
    void SetIntValue(const QString& name, qint64 value);
    // The value with exactly that many decimals and at least one integer digit.
    void SetFloatValue(const QString& name, double value, int decimals);
    // The last item of that name.
    bool GetValue(QStringView name, QString& value) const;
    // The first item of that name as a 32-bit integer; false when absent or no integer.
    bool GetIntValue(QStringView name, int& value) const;
    // Adds the items of a tag text; items already present get the parsed values.
    void ParseText(QStringView text);
    QString GetText() const;
    void Clear() { items_.clear(); }

    int Count() const { return int(items_.size()); }
    const TkwPackageItem& Item(int index) const { return items_[std::size_t(index)]; }

private:
    int firstOf(QStringView name) const;
    std::vector<TkwPackageItem> items_;
};
