#include "orders/quick/formgroupsingleentgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/refnames.h"
#include "orders/desk/usingleentrustframe.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

namespace {

QString GroupName(int GroupId)
{
    QString name;
    TMemStoreRef<IAccountgroup> groups("Accountgroup");
    if (groups.get())
        groups->GetGroupName(GroupId, name);
    return name.isEmpty() ? QString::number(GroupId) : name;
}

// The product of a query row; 0 (no product) when the unit belongs to none.
int ProductOf(TKwDataSet& q)
{
    return q.FieldByName(QStringLiteral("l_group_id")).AsInteger();
}

}  // namespace

TfrmGroupSingleEntGrid::TfrmGroupSingleEntGrid(QWidget* owner) : TfrmMultiSingleEntGrid(owner)
{
    setObjectName(QStringLiteral("frmGroupSingleEntGrid"));
    kwtrqryEntrust->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("产品");
    F("L_FUND_ID")->DisplayLabel = QStringLiteral("账户");
    SetColumnVisible("L_FUND_ID", true);
}

void TfrmGroupSingleEntGrid::FieldGroupKind(const QString& Name, TColFieldGroupType& Kind) const
{
    const QString n = Name.toUpper();
    if (n == u"C_CHECK")
        Kind = gtCommon;
    else if (n == u"EN_ENTRUST_PERCENT" || n == u"EN_AMOUNT" || n == u"L_LEFT_AMOUNT" || n == u"EN_ASSET_VALUE" ||
             n == u"EN_BALANCE")
        Kind = gtSum;
    else if (n == u"L_GROUP_ID")
        Kind = gtMax;
}

void TfrmGroupSingleEntGrid::BuildTree(TDBTreeNode* Root)
{
    TKwDataSet& q = *qryEntrust;
    if (q.IsEmpty())
        return;
    // Units without a product are not offered.
    if (AccountMode == 1) {
        for (q.First(); !q.Eof(); q.Next())
            if (ProductOf(q) != 0)
                Root->AddStockNode(nullptr,
                                   FundName(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger(), TNameFallback::Code), -1,
                                   q.RecNo());
        return;
    }
    // Products by name: two groups of one name share a node.
    std::vector<std::pair<QString, TjwTreeNode*>> products;
    const auto productOf = [&](const QString& name) -> TjwTreeNode* {
        for (const auto& [n, node] : products)
            if (n == name)
                return node;
        return nullptr;
    };
    for (q.First(); !q.Eof(); q.Next()) {
        if (ProductOf(q) == 0)
            continue;
        const QString name = GroupName(ProductOf(q));
        if (!productOf(name))
            products.emplace_back(name, Root->AddClassNode(nullptr, name));
    }
    for (q.First(); !q.Eof(); q.Next())
        if (ProductOf(q) != 0)
            Root->AddStockNode(productOf(GroupName(ProductOf(q))),
                               AssetName(q.FieldByName(QStringLiteral("l_asset_id")).AsInteger(), TNameFallback::Code), -1,
                               q.RecNo());
}

void TfrmGroupSingleEntGrid::RowsLoaded()
{
    // A product row carries its product in L_FUND_ID: the unit rows it spreads over are those
    // whose L_GROUP_ID reads the same.
    const QScopedValueRollback<bool> updating(Updating, true);
    for (TTreeRowData* p : ProductRows())
        SetText(p, "L_FUND_ID", QString::number(qint64(Value(p, "L_GROUP_ID"))));
}

std::vector<TTreeRowData*> TfrmGroupSingleEntGrid::ProductRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : AllRows())
        if (IsAccountRow(r))
            rows.push_back(r);
    return rows;
}

double TfrmGroupSingleEntGrid::AllocationUnit(const TMultiEntrustInfo& Info) const
{
    return Info.IsBuy ? Info.BuyUnit : Info.SaleUnit;
}

void TfrmGroupSingleEntGrid::SpreadProductAmount(TTreeRowData* Product)
{
    const QString product = Text(Product, "L_FUND_ID");
    std::vector<TTreeRowData*> rows;
    {
        // The rows that follow the product row in tree order, while they name its product.
        const std::vector<TTreeRowData*> all = AllRows();
        auto it = std::find(all.begin(), all.end(), Product);
        if (it == all.end())
            return;
        for (++it; it != all.end(); ++it) {
            if (IsAccountRow(*it))
                break;
            if (QString::number(qint64(Value(*it, "L_GROUP_ID"))) != product)
                break;
            rows.push_back(*it);
        }
    }
    std::vector<TTreeRowData*> checked;
    std::vector<double> amounts;
    for (TTreeRowData* r : rows)
        if (IsChecked(r)) {
            checked.push_back(r);
            amounts.push_back(Value(r, "EN_AMOUNT"));
        }
    kwtrqryEntrust->BeginUpdate();
    const std::vector<double> shares = multialloc::DistributeAccountAmount(Value(Product, "EN_AMOUNT"),
                                                                           EntrustInfo.TradeUnit, amounts);
    for (size_t i = 0; i < checked.size(); ++i) {
        SetValue(checked[i], "EN_AMOUNT", shares[i]);
        SetValue(checked[i], "EN_BALANCE", RoundHalfEven(shares[i] * EntrustInfo.FullPrice, 2));
    }
    kwtrqryEntrust->EndUpdate();
}

int TfrmGroupSingleEntGrid::SendGroupEntrusts(const TMultiEntrustInfo& Info, bool Confirm, bool ShowResult)
{
    if (!kwtrqryEntrust->Active())
        return -1;
    // Rows chosen again may be worked out again by weight first.
    if (RowsReselected) {
        const int answer = ShowYesNoCancelBox(QStringLiteral("委托记录已重新选择，是否根据[权重类型]重新计算[委托数量]?"),
                                              QStringLiteral("警告"));
        if (answer == 1 && CalcClick)
            CalcClick();
        if (answer != 2)
            return -1;
    }
    // A currency without a factor would send price 0.
    double price = 0;
    QString message;
    if (!singleticket::PriceInTradeCurrency(Info.Price, multialloc::CurrencyPriceFactor(Info.CurrencyNo), Info.CurrencyNo,
                                            price, message)) {
        ShowMessageBox(message, QStringLiteral("提示"));
        return -1;
    }
    // One order per checked row with an amount.
    QString op;
    GetOperatorNo(op);
    LastSent.clear();
    {
        const TTreePass walk(*kwtrqryEntrust, true);
        for (TTreeRowData* r : DataRows()) {
            if (!IsChecked(r) || Value(r, "EN_AMOUNT") < 1)
                continue;
            const int asset = int(Value(r, "l_asset_id"));
            auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
            e->l_operator_no = op.trimmed().toInt();
            e->l_fund_id = multialloc::FundOfAsset(asset) ? multialloc::FundOfAsset(asset) : int(Value(r, "L_FUND_ID"));
            e->l_asset_id = asset;
            e->l_basecombi_id = int(Value(r, "l_combi_id"));
            e->c_market_no = Info.MarketNo.left(1);
            e->vc_report_code = Info.ReportCode;
            e->vc_report_seat = Text(r, "VC_SEAT_ID");
            e->vc_stockholder_id = Text(r, "VC_HOLDER_ID");
            e->c_launch_flag = QStringLiteral("3");
            e->c_entrust_direction = Info.EntrustDirection.left(1);
            e->l_entrust_amount = int(Value(r, "EN_AMOUNT"));
            e->en_entrust_price = price;
            e->en_balance = Value(r, "EN_BALANCE");
            e->c_price_type = Info.PriceType.left(1);
            GetTimeInForce(Info.PriceType, Info.MarketNo, e->vc_valid_type);
            e->c_invest_type = e->c_fair_flag = e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
            e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
            e->vc_broker_no = Text(r, "vc_broker_no");
            e->vc_channel_no = Text(r, "vc_broker_channel");
            e->l_valid_date = e->l_market_valid_date = 0;
            e->judgestockholder = e->judgeinstrustion = e->judgeamountprice = e->judgerisk = e->iOverInstProcess = 1;
            e->judgecashavailable = Info.JudgeCashAvailable.toInt();
            e->judgesecravailable = Info.JudgeSecAvailable.toInt();
            e->c_nextday_trade = QStringLiteral("0");
            if (Info.InstrMode) {
                e->l_daily_instruction_no = int(Value(r, "L_DAILY_INSTRUCTION_NO"));
                e->l_index_daily_modify = int(Value(r, "L_INDEX_DAILY_MODIFY"));
            }
            LastSent.push_back(std::move(e));
        }
    }
    // No order without an amount.
    if (LastSent.empty()) {
        ShowMessageBox(QStringLiteral("委托总量为0，无法下达委托！"), QStringLiteral("提示"));
        return -1;
    }
    return SendAndKeepAccepted(LastSent, Confirm, ShowResult, true);
}

TfrmGroupSingleEntGrid* CreateGroupSingleGrid(QWidget* HostPanel, QWidget* Ticket)
{
    Q_UNUSED(Ticket);
    auto* grid = new TfrmGroupSingleEntGrid(HostPanel);
    PlaceEntGrid(HostPanel, grid);
    return grid;
}

}  // namespace orders
