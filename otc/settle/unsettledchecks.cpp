#include "otc/settle/unsettledchecks.h"

#include "framework/ui/forms/frmappmsgbox.h"

namespace otc {

TUnsettledChecks NoUnsettledRules()
{
    TUnsettledChecks c;
    for (auto& f : c.Find)
        f = [](const QString&, QString& Text) {
            Text.clear();
            return false;
        };
    // The third writes the caller's message when it has something to say: finding nothing, it
    // leaves it as it came.
    for (auto& f : c.Check)
        f = [](const QString&, QString&) { return 0; };
    return c;
}

int FindUnChkAndStl(const QString& Date, QString& Msg, const TUnsettledChecks& Checks)
{
    Msg.clear();
    int result = 0;
    for (const auto& find : Checks.Find) {
        QString text;
        if (find && find(Date, text)) {
            Msg += QStringLiteral("\r\n") + text;
            result = -1;
        }
    }
    return result;
}

int CheckUnSettled(const QString& Date, QString& Msg, const TUnsettledChecks& Checks)
{
    QString text;
    if (const int r = Checks.Check[0] ? Checks.Check[0](Date, text) : 0; r != 0) {
        Msg = text + QStringLiteral("\r\n") + QStringLiteral("请通知相关人员处理后再做此操作。");
        return r;
    }
    text.clear();
    const int r = Checks.Check[1] ? Checks.Check[1](Date, text) : 0;
    if (r > 0) {
        if (ShowYesNoBox(1, QStringLiteral("还有以下业务尚未处理,继续自动交收吗？\r\n") + text, QStringLiteral("提示"))) {
            Msg.clear();
            return 0;
        }
        Msg = QStringLiteral("还有以下业务尚未处理,请通知财务、清算人员交收后再做此操作。\r\n") + text;
        return -1;
    }
    if (r < 0) {
        Msg = text;
        return r;
    }
    return Checks.Check[2] ? Checks.Check[2](Date, Msg) : 0;
}

}  // namespace otc
