#include "bank/instr/mortagagerepomgnt.h"

#include "bank/dealing/dealgrid.h"
#include "bank/instr/repoterms.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "instructions/engine/instrcache.h"

namespace bank {

namespace cache = instructions::cache;

TMortagageRepoMgnt::TMortagageRepoMgnt() : TFixedTradeMgnt(QStringLiteral("2"), QStringLiteral("5"))
{
    IsPledgedRepo = true;
}

TRepoDealKey TRepoDealKey::FromText(const QString& Text)
{
    const auto item = [&Text](int Index) { return GetDelimitedItem(Text, Index, QLatin1Char('|')); };
    TRepoDealKey k;
    k.TradeDate = static_cast<int>(StrToIntNoComma(item(0)));
    k.StockSerialNo = static_cast<int>(StrToIntNoComma(item(1)));
    k.DealNo = item(2);
    k.CheckSerialNo = item(3);
    k.DailyNo = item(4);
    k.ModifyIndex = item(5);
    k.FromHistory = item(6) == QLatin1String("1");
    k.CombiId = item(7);
    return k;
}

QString RepoDealSideCode(const QString& FormState)
{
    if (FormState == QLatin1String("3") || FormState == QLatin1String("4"))
        return QStringLiteral("1");
    if (FormState == QLatin1String("12"))
        return QStringLiteral("2");
    return QString();
}

void FillPledgedLines(const std::vector<RTargetBond>& Bonds, QStringList& Lines)
{
    TMemStoreRef<IBondproperty> properties("Bondproperty");
    for (const RTargetBond& b : Bonds) {
        const QString combi = QString::number(b.CombiId);
        const RBondproperty* p = properties.get() ? properties->GetBondProperty(b.InterCode) : nullptr;
        TPledgedRow r;
        r.FundName = cache::FundName(b.FundId);
        r.UnitName = CombiUnitCaption(combi);
        r.InvestTypeName = cache::DictionaryText(40351, b.InvestType);
        r.ReportCode = StockReportCode(b.InterCode);
        r.StockName = StockCaption(b.InterCode);
        r.Ratio = FormatFloatMask(b.Ratio * 100, QStringLiteral("0.00"));
        r.Face = FormatFloatMask(b.Amount / 100, QStringLiteral("0"));
        r.Trade = FormatFloatMask(b.Amount / 100 * b.Ratio, QStringLiteral("0.0000"));
        r.FundId = QString::number(b.FundId);
        r.CombiId = combi;
        r.InterCode = b.InterCode;
        r.InvestType = b.InvestType;
        r.Trustee = p ? cache::Text(p->Trustee) : QString();
        r.CheckAvailable = QStringLiteral("0");
        Lines << r.Text();
    }
}

}  // namespace bank
