#include "instructions/engine/bondrepodates.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"

namespace instructions {

bool CheckBondRepoDates(const QString& InterCode, int, int FirstDate, int, int SecondDate)
{
    const RStockinfo* stock = cache::Stock(InterCode);
    const QString name = stock ? cache::Text(stock->Name) : InterCode;
    QString code = InterCode;
    code.replace(QLatin1Char('\''), QStringLiteral("''"));
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select nvl(a.l_end_date, 0), nvl(a.l_market_date, 0), nvl(a.l_trade_deadline, 0) "
                                "from tbondproperty a, tstockinfo b where a.vc_inter_code = b.vc_inter_code and "
                                "b.c_market_no = '5' and a.vc_inter_code = '") +
                 code + QLatin1Char('\''));
    q.Open();
    if (q.IsEmpty())
        return ShowYesNoBox(1, QStringLiteral("提示：债券[") + name + QStringLiteral("]属性没有维护。") +
                                   QStringLiteral("\r\n\r\n") + QStringLiteral(" 是否继续当前操作？"));
    const int maturity = q.Fields(0).AsInteger();
    const int listed = q.Fields(1).AsInteger();
    const int deadline = q.Fields(2).AsInteger();
    const QString first = QStringLiteral("首期交割日"), second = QStringLiteral("到期交割日");
    QString reason;
    if (listed > FirstDate)
        reason = QStringLiteral("      债券上市日期（") + QString::number(listed) + QStringLiteral("）大于当前业务的") +
                 first + QStringLiteral("（") + QString::number(FirstDate) + QStringLiteral("）。");
    else if (SecondDate > 0 && deadline > 0 && deadline <= SecondDate)
        reason = QStringLiteral("      债券交易截止日（") + QString::number(deadline) +
                 QStringLiteral("）小于等于当前业务的") + second + QStringLiteral("（") + QString::number(SecondDate) +
                 QStringLiteral("）。");
    else if (SecondDate > 0 && maturity > 0 && maturity <= SecondDate)
        reason = QStringLiteral("      债券到期日期（") + QString::number(maturity) +
                 QStringLiteral("）小于等于当前业务的") + second + QStringLiteral("（") + QString::number(SecondDate) +
                 QStringLiteral("）。");
    if (reason.isEmpty())
        return true;
    ShowMessageBox(QStringLiteral("提示：不允许使用债券[") + name + QStringLiteral("]进行操作") +
                       QStringLiteral("\r\n\r\n") + reason,
                   QStringLiteral("提示"));
    return false;
}

}  // namespace instructions
