#include "framework/data/middleware/kwpackage.h"

#include "framework/data/middleware/bizpacket.h"

#include <QHash>
#include <QSet>

#include <limits>

TkwPackage TkwPackage::CreateFromText(QStringView text)
{
    TkwPackage package;
    package.ParseText(text);
    return package;
}

int TkwPackage::firstOf(QStringView name) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Name == name)
            return int(i);
    return -1;
}

void TkwPackage::SetValue(const QString& name, const QString& value)
{
    const int i = firstOf(name);
    if (i >= 0)
        items_[std::size_t(i)].Value = value;
    else
        items_.push_back({name, value});
}

void TkwPackage::SetIntValue(const QString& name, qint64 value)
{
    SetValue(name, QString::number(value));
}

void TkwPackage::SetFloatValue(const QString& name, double value, int decimals)
{
    SetValue(name, QString::number(value, 'f', qMax(decimals, 0)));
}

bool TkwPackage::GetValue(QStringView name, QString& value) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->Name == name) {
            value = it->Value;
            return true;
        }
    }
    return false;
}

bool TkwPackage::GetIntValue(QStringView name, int& value) const
{
    const int i = firstOf(name);
    if (i < 0)
        return false;
    qint64 v = 0;
    if (!BizTextToInt64(QStringView(items_[std::size_t(i)].Value), v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

void TkwPackage::ParseText(QStringView text)
{
    // Remaining text only shrinks, so a closing tag missing once stays missing.
    QSet<QString> unclosed;
    // Where each name stands, so that a package of many items is read in linear time (SetValue
    // looks for the name among all the items).
    QHash<QString, std::size_t> at;
    for (std::size_t i = items_.size(); i-- > 0;)
        at.insert(items_[i].Name, i);
    const auto set = [&](QString name, QString value) {
        const auto it = at.constFind(name);
        if (it != at.constEnd()) {
            items_[*it].Value = std::move(value);
            return;
        }
        at.insert(name, items_.size());
        items_.push_back({std::move(name), std::move(value)});
    };
    while (!text.isEmpty()) {
        const qsizetype open = text.indexOf(u'<');
        if (open >= 0)
            text = text.sliced(open + 1);
        const qsizetype gt = text.indexOf(u'>');
        const QStringView name = gt >= 0 ? text.first(gt) : QStringView();
        QString closing;
        closing.reserve(name.size() + 3);
        closing.append(u"</").append(name).append(u'>');
        qsizetype close = -1;
        if (!unclosed.contains(closing)) {
            close = text.indexOf(closing);
            if (close < 0)
                unclosed.insert(closing);
        }
        QString value;
        if (close >= 0) {
            // A found closing tag always starts after the '>' of the name.
            value = text.sliced(gt + 1, close - gt - 1).toString();
            set(name.toString(), std::move(value));
            text = text.sliced(close + closing.size());
        } else {
            set(name.toString(), value);
            // Without a closing tag the text goes on at the second character after the '>'.
            const qsizetype next = gt + 2;
            text = next < text.size() ? text.sliced(next) : QStringView();
        }
    }
}

QString TkwPackage::GetText() const
{
    qsizetype size = 0;
    for (const auto& item : items_)
        size += 2 * item.Name.size() + item.Value.size() + 5;
    QString text;
    text.reserve(size);
    for (const auto& item : items_) {
        text += u'<';
        text += item.Name;
        text += u'>';
        text += item.Value;
        text += u"</";
        text += item.Name;
        text += u'>';
    }
    return text;
}
