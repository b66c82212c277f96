/*
 * Holds the results of a batch cancel and shows them to the operator as a list. Reply rows are
 * read into records one at a time, callers put the records into the shared set, and the display
 * routine turns the set into text rows with names from the memory stores. The code here neither
 * fills nor empties the set, so earlier results stay in the list until a caller clears them.
 */
#include "orders/services/entrust/uwithdrawpublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/errordlg.h"

namespace orders {

TWithDrawOutSet& WithDrawOutSet()
{
    static TWithDrawOutSet set;
    return set;
}

bool UnpackWithdrawResults(TOUT_MULTIENTR_CANCEL& Result, TBiz2Unpacker* Unpacker)
{
    return ReadRowToObject(Unpacker, &Result);
}

void ShowWithdrawResults()
{
    const TWithDrawOutSet& set = WithDrawOutSet();
    if (set.empty())
        return;
    // The stores give GBK text by pointer; a null pointer becomes an empty string.
    auto text = [](const char* gbk) { return gbk ? GbkDecode(gbk) : QString(); };
    // In mode 1 the fund alone names the account. Otherwise the asset is shown as well, and both
    // row and header gain a column.
    const bool units = GetCompanyAccountMode() != 1;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IFundInfo> funds("FundInfo");
    QStringList rows;
    int withdrawn = 0, failed = 0;
    for (const auto& r : set) {
        QString code, name, market;
        // An unknown stock leaves code, name and market empty, but its row is still listed.
        if (const RStockinfo* s = stocks->GetStock(r->vc_inter_code)) {
            code = text(s->ReportCode);
            name = text(s->Name);
            market = text(s->Market);
        }
        // Directions are looked up by market, so the stock has to be found first.
        const REntrustDirection* d = dirs->GetDirection(market, r->c_entrust_dir);
        QString fundName, assetName;
        if (const RAsset* a = assets->GetAsset(r->l_asset_id)) {
            assetName = text(a->AssetName);
            if (const RFundinfo* f = funds->GetFund(a->FundId))
                fundName = text(f->FundName);
        }
        // The bar is also the column separator, so the two names land in two columns.
        const QString account = units ? fundName + QLatin1Char('|') + assetName : fundName;
        const QString reason = r->ErrCode == 0
                                   ? QString()
                                   : QLatin1Char('(') + QString::number(r->ErrCode) + QLatin1Char(')') + r->ErrMsg;
        const QString row =
            QStringList{code,    name,  d ? text(d->Name) : QString(), FormatFloatMask(r->l_cancel_amount, u"#,##0"),
                        account, reason}
                .join(QLatin1Char('|'));
        if (r->ErrCode == 0) {
            ++withdrawn;
            rows << row;
        } else {
            ++failed;
            rows.prepend(row);
        }
    }
    QString summary, caption;
    // The set is not empty here, so at most one of the two counts is 0.
    if (failed == 0) {
        summary = QStringLiteral("共撤销%1笔委托，全部成功。").arg(withdrawn);
        caption = QStringLiteral("撤单全部成功");
    } else if (withdrawn == 0) {
        summary = QStringLiteral("共撤销%1笔委托，全部失败。").arg(failed);
        caption = QStringLiteral("撤单全部失败");
    } else {
        summary = QStringLiteral("共撤销%1笔委托成功，%2笔委托失败。").arg(withdrawn).arg(failed);
        caption = QStringLiteral("撤单部分成功");
    }
    // The header must have as many columns as the rows have fields: seven with the unit, six
    // without.
    const QString columns =
        units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^撤单数量|80|2^账户|70|1^单元|70|1^废单原因|120|1")
              : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^撤单数量|80|2^账户|70|1^废单原因|120|1");
    // The two widths differ by 70, the width of the unit column.
    ShowErrorDlg(summary, columns, rows, 1, QString(), units ? 575 : 505, caption, false, false, QString(), 0);
}

}  // namespace orders
