// Our stand-in for the depository's settlement library (zhongzhaidengjs.dll ->
// libzhongzhaidengjs.so). isAllowRBDeal answers for a deal's settlement instruction, asked as
// "<vc_instr_id>id</vc_instr_id><l_date>yyyymmdd</l_date>": 0 none stands in the way, above 0
// one exists and the dealer must agree, below 0 one exists that forbids the reversal. The
// depository's answers are what the back office keeps in tzzdsettleinstr, read through the
// main program's FetchSQL; an instruction it does not know has none.

#include "framework/data/common/exportdef.h"

#include <QString>

#include <dlfcn.h>

namespace {

using PFN_FetchSQL = int (*)(const char16_t* sql, int reserved, char16_t* value, int size);

QString Item(const QString& Text, const QString& Name)
{
    const QString open = QLatin1Char('<') + Name + QLatin1Char('>'), close = QStringLiteral("</") + Name + QLatin1Char('>');
    const qsizetype from = Text.indexOf(open);
    if (from < 0)
        return QString();
    const qsizetype start = from + open.size(), end = Text.indexOf(close, start);
    return end < 0 ? QString() : Text.mid(start, end - start);
}

}  // namespace

TARN_EXPORT int isAllowRBDeal(const char16_t* Request, char16_t* Reply, int ReplySize)
{
    const QString request = FromExportText(Request);
    const QString id = Item(request, QStringLiteral("vc_instr_id")).trimmed();
    bool dated = false;
    const int date = Item(request, QStringLiteral("l_date")).trimmed().toInt(&dated);
    if (id.isEmpty() || !dated) {
        ToExportText(QStringLiteral("<ErrCode>0</ErrCode><ErrMsg>无结算指令</ErrMsg>"), Reply, ReplySize);
        return 0;
    }
    auto fetch = reinterpret_cast<PFN_FetchSQL>(dlsym(RTLD_DEFAULT, "FetchSQL"));
    if (!fetch) {
        ToExportText(QStringLiteral("<ErrCode>-1</ErrCode><ErrMsg>结算指令查询不可用</ErrMsg>"), Reply, ReplySize);
        return -1;
    }
    QString quoted = id;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString sql = QStringLiteral("select l_answer from tzzdsettleinstr where vc_instrid = '") + quoted +
                        QStringLiteral("' and l_instr_date = ") + QString::number(date);
    char16_t value[64] = {};
    int answer = 0;
    try {
        if (fetch(reinterpret_cast<const char16_t*>(sql.utf16()), 0, value, 64) != 0)
            answer = QString::fromUtf16(value).trimmed().toInt();
    } catch (const std::exception& e) {
        ToExportText(QStringLiteral("<ErrCode>-1</ErrCode><ErrMsg>") + QString::fromUtf8(e.what()) +
                         QStringLiteral("</ErrMsg>"),
                     Reply, ReplySize);
        return -1;
    }
    const QString text = answer < 0   ? QStringLiteral("结算指令已生成，不能回溯")
                         : answer > 0 ? QStringLiteral("结算指令已生成")
                                      : QStringLiteral("无结算指令");
    ToExportText(QStringLiteral("<ErrCode>%1</ErrCode><ErrMsg>").arg(answer) + text + QStringLiteral("</ErrMsg>"), Reply,
                 ReplySize);
    return answer;
}
