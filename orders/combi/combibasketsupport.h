#pragma once
// What the basket window's parts share: cached texts, the market groups, "code|name" keys and
// the window message its workers post.

#include "framework/data/common/gbktext.h"
#include "framework/ui/forms/windowmessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

namespace orders::combi {

inline QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

inline bool OneOf(const QString& Value, QStringView Set)
{
    return Value.size() == 1 && Set.contains(Value.at(0));
}

inline bool IsStockMarket(const QString& Market)
{
    return OneOf(Market, u"12H");
}

inline bool IsFuturesMarket(const QString& Market)
{
    return OneOf(Market, u"3479");
}

// The code of a "code|name" key: the first character of its first part.
inline QString KeyCode(const QString& Key)
{
    return Key.section(QLatin1Char('|'), 0, 0).left(1);
}

// The workers' reports.
inline const QEvent::Type kMessageEvent = WindowMessageType(combimsg::WorkerReport);

struct TCombiMessage : QEvent {
    explicit TCombiMessage(int Word) : QEvent(kMessageEvent), word(Word) { }
    int word;
};

}  // namespace orders::combi
