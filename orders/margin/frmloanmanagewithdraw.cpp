// "一键撤单" of the monitor: the selected units' open entrusts, but for the close-outs (launch
// flag "O"), counted per unit, confirmed, and withdrawn by the entrust windows' withdrawal
// service in one call.

#include "orders/margin/frmloanmanagenewmore.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/margin/loanmonitorrules.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/entrustservices.h"

#include <QApplication>

#include <utility>
#include <vector>

namespace orders {

namespace {

// The statuses the query takes; of them these may be withdrawn.
constexpr const char* kWithdrawable = "1346aZWUSRQ";

}  // namespace

// Reads the open entrusts of the selected units, counts them per unit, has the counts confirmed
// and passes the withdrawable ones to the service. runActive_ is held from the first step until
// the service's callback or a failed start, so each early return has to clear it.
void TfrmLoanManageNewMore::btnProduceDrawEntrustClick()
{
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty() || runActive_)
        return;
    // Set before any box or dialog can open, so that events handled while one is showing already
    // find the run active.
    runActive_ = true;
    const QString ids = SelectedUnitIds();
    if (ids.isEmpty()) {
        runActive_ = false;
        return;
    }
    // Withdrawable entrusts are also collected in items; Kept ones are only counted, to be shown
    // in the confirmation.
    struct TUnitCount {
        int AssetId = 0, FundId = 0, Withdrawable = 0, Kept = 0;
    };
    std::vector<TUnitCount> units;
    std::vector<RWithdrawItem> items;
    try {
        TKWQuery q;
        // Takes more statuses than kWithdrawable holds, so that the confirmation can also show
        // what stays behind. The order by unit is needed by the grouping below, and the alias
        // l_busin_amount is the name under which the deal amount is read back.
        q.SetSQLText(QStringLiteral(
                         "SELECT t.l_fund_id, t.l_asset_id, t.vc_inter_code, t.l_entrust_serial_no,  t.l_report_serial_no, "
                         "t.c_launch_flag, t.c_market_no, t. c_entrust_status, t.c_entrust_direction, t.en_entrust_price, "
                         "t.l_entrust_amount, t.l_deal_amount l_busin_amount FROM tentrusts t WHERE "
                         "instr('1346aZWUSRQ2YXVTPO', t.c_entrust_status) > 0  and t.c_launch_flag <> 'O' and "
                         "t.l_asset_id  IN (") +
                     ids + QStringLiteral(") order by t.l_asset_id "));
        q.Open();
        if (q.Eof()) {
            runActive_ = false;
            ShowMessageBox(QStringLiteral("当前选中单元没有可撤单委托."), QStringLiteral("提示"));
            return;
        }
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        for (q.First(); !q.Eof(); q.Next()) {
            const int asset = int(q.FieldByName(QStringLiteral("l_asset_id")).AsInteger());
            // A new group starts when the unit changes, compared with the last group only. Rows
            // out of unit order would give the same unit several lines.
            if (units.empty() || units.back().AssetId != asset) {
                units.emplace_back();
                units.back().AssetId = asset;
                units.back().FundId = int(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger());
            }
            const QString status = q.FieldByName(QStringLiteral("c_entrust_status")).AsString().trimmed();
            // The length test matters because contains looks for a substring: an empty status
            // would match, and so would a longer one such as "34". With statuses 1, 4 and 2 a unit
            // ends up with two withdrawable and one kept.
            if (status.size() != 1 || !QLatin1String(kWithdrawable).contains(status)) {
                ++units.back().Kept;
                continue;
            }
            ++units.back().Withdrawable;
            RWithdrawItem item;
            item.l_entrust_serial_no = int(q.FieldByName(QStringLiteral("l_entrust_serial_no")).AsInteger());
            item.l_report_serial_no = int(q.FieldByName(QStringLiteral("l_report_serial_no")).AsInteger());
            item.c_market_no = q.FieldByName(QStringLiteral("c_market_no")).AsString().trimmed();
            item.c_launch_flag = q.FieldByName(QStringLiteral("c_launch_flag")).AsString().trimmed();
            item.c_entrust_direction = q.FieldByName(QStringLiteral("c_entrust_direction")).AsString().trimmed();
            item.en_entrust_price = q.FieldByName(QStringLiteral("en_entrust_price")).AsFloat();
            item.l_entrust_amount = int(q.FieldByName(QStringLiteral("l_entrust_amount")).AsFloat());
            item.l_busin_amount = int(q.FieldByName(QStringLiteral("l_busin_amount")).AsFloat());
            item.l_fund_id = units.back().FundId;
            item.l_asset_id = asset;
            item.c_entrust_status = status;
            item.vc_inter_code = q.FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed();
            // The stock store may be unavailable or may not know the code. Report code and name
            // then stay empty, and the entrust is still withdrawn.
            if (const RStockinfo* s = stocks.get() ? stocks->GetStock(item.vc_inter_code) : nullptr) {
                item.vc_report_code = GbkDecode(s->ReportCode);
                item.vc_stock_name = GbkDecode(s->Name);
            }
            items.push_back(std::move(item));
        }
    } catch (const KwError& e) {
        // Nothing has been sent at this point, so freeing the run is all that has to be undone.
        runActive_ = false;
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    QStringList rows;
    // The parts follow the column order of the dialog's header: account, unit, withdrawable, kept.
    // A unit with two and one ends in "|2|1".
    for (const TUnitCount& u : units)
        rows << FundName(u.FundId) + QLatin1Char('|') + AssetName(u.AssetId) + QLatin1Char('|') +
                    QString::number(u.Withdrawable) + QLatin1Char('|') + QString::number(u.Kept);
    const bool confirmed = ShowErrorDlg(
        QString(), QStringLiteral("账户|70|1^单元|70|1^本次撤单委托数|100|2^本次无法撤单委托数|100|2"), rows, 2,
        QStringLiteral("共对%1个单元,总计%2个委托进行撤单").arg(units.size()).arg(items.size()), 345,
        QStringLiteral("委托撤单确认"), false, true, QString(), 0);
    // items is empty when all the entrusts found were of the kept kind; the counts have been
    // shown, but there is nothing to send.
    if (!confirmed || items.empty()) {
        runActive_ = false;
        return;
    }
    // Created at the first withdrawal and held by the window, so the service outlives this method
    // while its callback is still due.
    if (!withdraw_)
        withdraw_ = std::make_unique<TEntrustWithdrawService>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    // The service reports the results; its reply (or failure) frees the run.
    const int rc = withdraw_->SendWithdraws(
        &items,
        [this](int& State, int) {
            // State 1 does not end the run; any other state does.
            if (State == 1)
                return;
            runActive_ = false;
            // Qt keeps override cursors on a stack, so each set needs exactly one restore. The
            // exchange lets whichever comes first, this callback or the failure branch below, do
            // it and makes the other a no-op.
            if (std::exchange(waitCursor_, false))
                QApplication::restoreOverrideCursor();
        },
        this);
    // A nonzero code means the call failed, so the run is freed here without relying on the
    // callback; doing so twice does no harm.
    if (rc != 0) {
        runActive_ = false;
        if (std::exchange(waitCursor_, false))
            QApplication::restoreOverrideCursor();
    }
}

}  // namespace orders
