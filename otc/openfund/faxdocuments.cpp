#include "otc/openfund/faxdocuments.h"

#include <QStringList>

#include <cmath>

namespace otc {

TBookmarkTexts FillAmountBoxes(double Value, const QString& Direction)
{
    QString text = QString::asprintf("%014.2f", std::fabs(Value));
    if (text.size() != 14)
        return {};
    const bool subscription = Direction == QLatin1String("p") || Direction == QLatin1String("D");
    if (subscription && std::fabs(Value) < 1) {
        text = QString(9, QLatin1Char(' ')) + QLatin1Char('Y') + text.right(4);
    } else {
        int first = 0;  // the first significant digit of the integer part
        while (first < 10 && text.at(first) == QLatin1Char('0'))
            ++first;
        for (int i = 0; i < first; ++i)
            text[i] = !subscription ? QLatin1Char('X') : i == first - 1 ? QLatin1Char('Y') : QLatin1Char(' ');
    }
    TBookmarkTexts out;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        out.emplace_back(QStringLiteral("bmBalance%1").arg(10 - i),
                         c == QLatin1Char('Y') ? QStringLiteral("￥") : QString(c));
    }
    out.emplace_back(QStringLiteral("bmBalance0"), QString(text.at(10)));
    out.emplace_back(QStringLiteral("bmBalance01"), QString(text.at(12)));
    out.emplace_back(QStringLiteral("bmBalance02"), QString(text.at(13)));
    return out;
}

TBookmarkTexts FillCapitalAmount(double Value)
{
    static const QString kNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const char* const kPlaces[] = {"bmBaiYi",  "bmShiYi", "bmYi",       "bmQianWan", "bmBaiWan",
                                          "bmShiWan", "bmWan",   "bmQianYuan", "bmBaiYuan", "bmShiYuan",
                                          "bmYuan",   "bmJiao",  "bmFen"};
    const long double fen = std::floor(std::fabs(static_cast<long double>(Value)) * 100 + 0.5L);
    QString digits = QString::number(static_cast<qulonglong>(fen));
    digits = digits.rightJustified(3, QLatin1Char('0'));
    QStringList cells(15, QStringLiteral(" "));
    const int start = 15 - int(digits.size());
    for (int i = 0; i < digits.size() && start + i >= 0; ++i)
        cells[start + i] = kNumerals.at(digits.at(i).digitValue());
    if (start > 0)
        cells[start - 1] = QStringLiteral("X");
    TBookmarkTexts out;
    for (int s = 2; s < 15; ++s)
        out.emplace_back(QLatin1String(kPlaces[s - 2]), cells[s]);
    return out;
}

}  // namespace otc
