/*
 * Fills a settlement type picker and tests a price against its tick. The picker function relies on
 * the DVP check, which passes straight to the dealing desk's CheckDvpAccount; the tick test runs
 * its own synchronous query and shares nothing with them.
 */
#include "instructions/engine/inquiryhelpers.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/trusteechecks.h"

#include <cmath>

namespace instructions {

void FillSettleTypes(TBaseControl* Picker, int CombiId, const QString& InterCode)
{
    if (!Picker)
        return;
    if (auto* d = qobject_cast<TBcDictionary*>(Picker))
        d->DictionaryNo = QStringLiteral("40334");
    // Remembered before the items are rebuilt and put back last, after "3" may have been removed.
    const QString kept = Picker->GetValue();
    Picker->RefreshItems();
    if (!InterCode.isEmpty() && CombiId > 0 && IsDvpAccountMissing(CombiId, InterCode, QStringLiteral("2"))) {
        QStringList items = Picker->Items();
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const QString& i) { return i.section(QLatin1Char('|'), 0, 0) == u"3"; }),
                    items.end());
        Picker->SetItems(items);
    }
    if (!kept.isEmpty())
        Picker->SetValue(kept);
}

bool IsDvpAccountMissing(int CombiId, const QString& InterCode, const QString& BusinClasses)
{
    return CheckDvpAccount(CombiId, InterCode, BusinClasses);
}

bool CheckPriceSpread(const QString& InterCode, double Price)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select p.en_price_step from tpriceinterval p, tstockinfo s where s.vc_inter_code = "
                                ":code and p.c_market_no = '5' and p.c_stock_type = s.c_stock_type and "
                                "p.en_begin_price <= :price and p.en_end_price >= :price order by p.en_begin_price desc"));
    // An empty result means no interval covers the price, which counts as passed.
    q.ParamByName(QStringLiteral("code")).Value = InterCode;
    q.ParamByName(QStringLiteral("price")).Value = Price;
    q.Open();
    if (q.IsEmpty())
        return true;
    const double step = q.Fields(0).AsFloat();
    if (step <= 0)
        return true;
    // The quotient is compared with its nearest whole number, since decimal steps aren't exact in
    // binary. With a step of 0.01, 101.25 lies about 10125 ticks up and passes; 101.253 is 0.3 off
    // and fails.
    const double ticks = Price / step;
    return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

}  // namespace instructions
