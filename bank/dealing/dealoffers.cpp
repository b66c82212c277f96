// 发送报价 and 报价信息 of the deal window.
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/dialogueoffer.h"
#include "bank/dealing/instrbankdialoguequery.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace bank {

void TfrmDealMgnt::SetupDialogueOfferPage()
{
    // The query form gets the page as its parent, so Qt deletes it together with the page. It is
    // built empty here; tsDialogueofferShow loads the offers when the tab comes up.
    auto* col = new QVBoxLayout(tsDialogueoffer);
    col->setContentsMargins(0, 0, 0, 0);
    frmInstrBankDialogueQuery = new TfrmInstrBankDialogueQuery(tsDialogueoffer);
    col->addWidget(frmInstrBankDialogueQuery);
}

// Turns the selected instruction rows into offer lines and lets MergeOfferLines fold them into one
// Offer. Kind is 1 for bond directions and 2 for repo directions. A false return can come with no
// text in Offer.Error, for example outside deal mode 1 or in history, so the caller needs a
// general message of its own.
bool TfrmDealMgnt::CollectDialogueOfferInstrs(int Kind, TMergedOffer& Offer)
{
    if (DealMode != QLatin1String("1") || HistoryMode || !kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return false;
    QList<int> rows;
    for (const QModelIndex& i : dbgdInstrInfo->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model returns rows in no promised order. Sorting makes the lines follow the
    // grid and makes rows.first() the topmost row, the same one btnDialogueofferClick takes its
    // direction and security from.
    std::sort(rows.begin(), rows.end());
    if (CurrentLine() < 0 || rows.isEmpty()) {
        ShowErrorBox(QStringLiteral("请先选择待报价的指令记录"));
        Offer = TMergedOffer();
        return false;
    }
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    const auto raw = [m](int Row, const char* Field) { return m->Raw(Row, QLatin1String(Field)).trimmed(); };
    // The funds' interbank identifiers, read once for the selection.
    std::map<QString, QString> interbank;
    QStringList funds;
    // emplace reports true only for a fund not seen before, so each fund enters the list once:
    // rows of funds 12, 12 and 15 give "12,15". The conversion to a number keeps the text joined
    // into the SQL numeric.
    for (int r : rows)
        if (interbank.emplace(raw(r, "l_fund_id"), QString()).second)
            funds << QString::number(raw(r, "l_fund_id").toLongLong());
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select l_fund_id, vc_interbank_id from tfundinterbank where l_fund_id in (") +
                 funds.join(QLatin1Char(',')) + QStringLiteral(")"));
    q.Open();
    // A fund the query does not return keeps the empty string put in by emplace, so its lines
    // carry an empty InterbankId.
    for (q.First(); !q.Eof(); q.Next())
        interbank[q.Fields(0).AsString().trimmed()] = q.Fields(1).AsString().trimmed();
    QList<TOfferLine> lines;
    // Paired with EndUpdate after the merge. Nothing in between returns, and an early return added
    // there would have to call EndUpdate first.
    kwqryInstrInfo->BeginUpdate();
    for (int r : rows) {
        TOfferLine l;
        l.DailyNo = raw(r, "l_daily_instruction_no");
        l.ModifyIndex = raw(r, "l_index_daily_modify");
        l.StockSerial = raw(r, "l_stock_serial_no");
        l.FundId = raw(r, "l_fund_id");
        l.CombiId = raw(r, "l_basecombi_id");
        l.InterCode = raw(r, "vc_report_code");
        l.BusinClass = raw(r, "c_busin_class");
        l.Direction = raw(r, "c_entrust_direction");
        l.InstrStatus = raw(r, "c_instruction_status");
        l.DealStatus = raw(r, "c_deal_execute_status");
        l.InterbankId = interbank[l.FundId];
        l.Rival = raw(r, "l_trade_rival_no");
        l.FirstSettleType = raw(r, "c_first_settle_type");
        l.SecondSettleType = raw(r, "c_second_settle_type");
        l.Price = raw(r, "en_price1").toDouble();
        l.UnEntrustAmount = raw(r, "l_unEntrustAmount").toDouble();
        l.UnEntrustBalance = raw(r, "en_unEntrustbalance").toDouble();
        l.InstrAmount = raw(r, "l_instr_amount").toDouble();
        l.InstrBalance = raw(r, "en_instr_balance").toDouble();
        l.BondInterest = raw(r, "en_bond_interest").toDouble();
        l.BeginDate = raw(r, "l_begin_date").toInt();
        l.EndDate = raw(r, "l_end_date").toInt();
        l.SettleSpeed = raw(r, "l_settle_speed").toInt();
        l.FirstSettleDate = raw(r, "l_first_settle_date").toInt();
        l.SecondSettleDate = raw(r, "l_second_settle_date").toInt();
        lines << l;
    }
    // The entrust right is handed in as a callback, checked with the line's own unit, security,
    // direction and class. It writes its reason into Refusal.
    const bool merged = MergeOfferLines(
        Kind, lines,
        [](const TOfferLine& L, QString& Refusal) {
            return CheckEntrustRights(L.CombiId.toInt(), L.InterCode, L.Direction, QString(), Refusal, L.BusinClass,
                                      QString());
        },
        Offer);
    // An interest of -1 means the merge gave no value. It is then taken from the bond cache by the
    // first line's code, or set to 0 when the cache or the bond is not there. Repos (Kind 2) skip
    // this step.
    if (merged && Kind == 1 && Offer.BondInterest == -1) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(lines.first().InterCode) : nullptr;
        Offer.BondInterest = b ? b->Interest : 0;
    }
    kwqryInstrInfo->EndUpdate();
    // NoUpdate moves the current row to the top of the selection without changing which rows are
    // selected.
    dbgdInstrInfo->selectionModel()->setCurrentIndex(dsInstrInfo->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    return merged;
}

// Sends one offer for all selected instructions. The topmost selected row's direction picks the
// dialog: 3 and 4 open the bond offer, 5 and 6 the repo offer, and other directions end without a
// message. Values that can differ between rows come from the merged offer, while the security and
// its names come from the topmost row.
void TfrmDealMgnt::btnDialogueofferClick()
{
    const int current = CurrentLine();
    if (current < 0)
        return;
    // The flag stays up while the selection is changed and the dialog is open. The guard object
    // lowers it on every way out, the early returns included.
    Refreshing = true;
    struct TRestore {
        bool& flag;
        ~TRestore() { flag = false; }
    } restore{Refreshing};
    // Adds the current row to the selection, so the list built below is not empty and min_element
    // has a row to point at.
    dbgdInstrInfo->selectionModel()->select(dsInstrInfo->index(current, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QList<int> rows;
    for (const QModelIndex& i : dbgdInstrInfo->selectionModel()->selectedRows())
        rows << i.row();
    const int first = *std::min_element(rows.begin(), rows.end());
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    const auto raw = [m, first](const char* Field) { return m->Raw(first, QLatin1String(Field)).trimmed(); };
    const QString direction = raw("c_entrust_direction");
    TMergedOffer offer;
    bool sent = false;
    if (direction == QLatin1String("3") || direction == QLatin1String("4")) {
        if (!CollectDialogueOfferInstrs(1, offer)) {
            ShowMessageBox(offer.Error.isEmpty() ? QStringLiteral("当前选择记录无法进行批量发送对话报价！")
                                                 : QStringLiteral("【") + offer.Error +
                                                       QStringLiteral("】当前选择记录无法进行批量发送对话报价！"),
                           QStringLiteral("提示"));
            return;
        }
        TBondOfferOpen open;
        open.InterCode = raw("vc_report_code");
        open.ReportCode = raw("vc_reportcode");
        open.StockName = raw("vc_stockname");
        open.Direction = direction;
        open.YieldKind = raw("c_yield_ratio_type");
        open.BeginDate = raw("l_begin_date").toInt();
        open.EndDate = raw("l_end_date").toInt();
        open.InstrList = offer.InstrList;
        open.SettleDate = offer.FirstSettleDate;
        open.SettleSpeed = offer.SettleSpeed;
        open.SettleType = offer.FirstSettleType;
        open.Rival = offer.Rival;
        open.UnEntrustAmount = offer.UnEntrustAmount;
        open.InstrAmount = offer.InstrAmount;
        open.Interest = offer.BondInterest;
        open.Price = offer.Price;
        open.BusinClass = offer.BusinClass;
        sent = TfrmBondDialogueOfferOp::ShowBondDialogueOffer(open);
    } else if (direction == QLatin1String("5") || direction == QLatin1String("6")) {
        if (!CollectDialogueOfferInstrs(2, offer)) {
            ShowMessageBox(offer.Error.isEmpty() ? QStringLiteral("当前选择记录无法进行批量发送对话报价！")
                                                 : QStringLiteral("【") + offer.Error +
                                                       QStringLiteral("】当前选择记录无法进行批量发送对话报价！"),
                           QStringLiteral("提示"));
            return;
        }
        TRepoOfferOpen open;
        open.InterCode = raw("vc_report_code");
        open.ReportCode = raw("vc_reportcode");
        open.StockName = raw("vc_stockname");
        open.Direction = direction;
        open.RepoDays = raw("l_hg_days").toInt();
        open.InstrList = offer.InstrList;
        open.SecondSettleDate = offer.SecondSettleDate;
        open.FirstSettleDate = offer.FirstSettleDate;
        open.SettleSpeed = offer.SettleSpeed;
        open.SecondSettleType = offer.SecondSettleType;
        open.FirstSettleType = offer.FirstSettleType;
        open.Rival = offer.Rival;
        // The repo dialog is given balances in units of ten thousand, so a merged 50,000,000
        // becomes 5000. The bond branch passes amounts instead and does not scale them.
        open.UnEntrustAmount = offer.UnEntrustBalance / 10000;
        open.InstrAmount = offer.InstrBalance / 10000;
        // For a repo the instruction's price field carries the rate, so the merged price is passed
        // on as Rate.
        open.Rate = offer.Price;
        sent = TfrmHGDialogueOfferOp::ShowHGDialogueOffer(open);
    } else {
        return;
    }
    if (!sent)
        return;
    // Lowered by hand before the refresh, because the guard would only do it after
    // RefreshInstructions had already run.
    Refreshing = false;
    RefreshInstructions();
    pgTradeInfo->SetActivePage(tsDialogueoffer);
    ShowMessageBox(QStringLiteral("发送对话报价成功！"), QStringLiteral("提示"));
}

// Loads the offers of the current instruction line. With no instruction data it returns before
// tabShown_ is set, so the tab does not count as shown until it has really asked for offers.
void TfrmDealMgnt::tsDialogueofferShow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    WriteDebugLog(QStringLiteral("报价信息Tab页Show"));
    tabShown_ = true;
    frmInstrBankDialogueQuery->ShowInstrOffers(QStringLiteral("2"), LineText("c_busin_class"), HistoryMode,
                                               LineText("l_date").toInt(), LineText("l_stock_serial_no").toInt(),
                                               LineText("l_index_daily_modify").toInt(),
                                               LineText("l_daily_instruction_no").toInt(), LineText("c_entrust_direction"));
}

}  // namespace bank
