// The entry forms' checks of the account and the sale: its default holder, seat, channel and
// broker, its business date and the investment type a sale comes out of.
#include "instructions/fixedincome/instrentrybase.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrcache.h"
#include "orders/services/entrust/entrustsupport.h"

namespace instructions {

bool TInstrEntryBase::CheckDefaultHolder()
{
    if (bcFund->GetValue().isEmpty())
        return true;
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(bcFund->GetAsInteger(), FMarket, QString(), h);
    QString notice;
    if (h.StockholderId.isEmpty())
        notice = QStringLiteral("当前账户未设置缺省股东。");
    else if (h.Seat.isEmpty())
        notice = QStringLiteral("当前持仓股东[") + h.StockholderId + QStringLiteral("]需要维护指定席位。");
    else if (h.ChannelNo.isEmpty())
        notice = QStringLiteral("当前账户未设置券商通道。");
    else if (h.BrokerNo.isEmpty())
        notice = QStringLiteral("当前券商通道[") + h.ChannelNo + QStringLiteral("]未设置券商。");
    if (notice.isEmpty())
        return true;
    ShowMessageBox(notice);
    return false;
}

int TInstrEntryBase::FundBusinessDate() const
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(bcFund->GetAsInteger());
    return f ? f->BusinessDate : 0;
}

int TInstrEntryBase::EndDate() const
{
    const QDate d = kwEnddate->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

bool TInstrEntryBase::CheckSaleInvestType(const QString& StockClearType, int DefaultButton)
{
    const QString dir = fmEntrustDirection->GetValue();
    if (cache::PositionSide(FMarket, dir) != QLatin1String("2") || StockClearType == QLatin1String("N") ||
        !GetSystemParameter(40301, false).toBool())
        return true;
    if (bcInvestType->GetValue().section(QLatin1Char('|'), 0, 0) != QLatin1String("2") || dir == QLatin1String("T"))
        return true;
    const QString kind = cache::DictionaryText(40351, QStringLiteral("2"));
    if (!GetSystemParameter(20801, false).toBool())
        throw KwError(QStringLiteral("投资类型为") + kind + QStringLiteral("，禁止卖出！"));
    return ShowYesNoBox(DefaultButton, QStringLiteral("投资类型") + kind + QStringLiteral("，是否继续？"));
}

}  // namespace instructions
