#include "orders/multiaccount/frmmultientgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <tuple>

namespace orders::multiaccount {

namespace {

// The tick's after-edit post (WM_USER+1029).
constexpr int kWmPostTick = 2053;

struct FieldDef {
    const char* Name;
    uint8_t Type;
    int Size;
    const char* Label;
    const char* Format;
    bool FromQuery;
};

// The grid's columns in their order, then the fields without a column.
const FieldDef kFields[] = {
    {"C_CHECK", kwfield::ftBoolean, 0, "选", "", false},
    {"EN_AMOUNT", kwfield::ftFloat, 0, "委托数量", "#,##0", false},
    {"en_entrust_price", kwfield::ftFloat, 0, "委托价格", "", false},
    {"EN_BALANCE", kwfield::ftFloat, 0, "委托金额", "#,##0.00", false},
    {"EN_ENABLE_BUY", kwfield::ftFloat, 0, "可买数量", "#,##0", false},
    {"EN_ENABLE_SALE", kwfield::ftFloat, 0, "可卖数量", "#,##0", false},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, "可用金额", "#,##0.00", false},
    {"l_current_amount", kwfield::ftFloat, 0, "持仓数量", "#,##0", true},
    {"en_asset_value", kwfield::ftFloat, 0, "单元净值", "#,##0.00", true},
    {"VC_HOLDER_ID", kwfield::ftString, 10, "持仓股东", "", false},
    {"VC_SEAT_ID", kwfield::ftString, 8, "持仓席位", "", false},
    {"vc_broker_no", kwfield::ftString, 16, "交易券商", "", false},
    {"vc_broker_channel", kwfield::ftString, 16, "交易通道", "", false},
    {"L_COMBI_ID", kwfield::ftFloat, 0, "组合编号", "", true},
    {"C_PRICE_TYPE", kwfield::ftString, 40, "价格类型", "", false},
    {"C_PRICE_TYPE_KEY", kwfield::ftString, 40, "", "", false},
    {"L_ASSET_ID", kwfield::ftFloat, 0, "单元", "", true},
    {"L_FUND_ID", kwfield::ftFloat, 0, "账户", "", true},
    {"en_self_ratio", kwfield::ftFloat, 0, "", "", false},
    {"en_old_amount", kwfield::ftFloat, 0, "", "", false},
    {"en_old_balance", kwfield::ftFloat, 0, "", "", false},
};

QString Gbk(const char* t)
{
    return t ? GbkDecode(t) : QString();
}

QString FundName(int FundId)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds.get() ? funds->GetFund(FundId) : nullptr;
    return f ? Gbk(f->FundName) : QString::number(FundId);
}

QString AssetName(int AssetId)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr;
    return a ? Gbk(a->AssetName) : QString::number(AssetId);
}

int FundOfAsset(int AssetId)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr;
    return a ? a->FundId : 0;
}

// One tree update with the expand state kept and, for a walk over every row, all open.
class TTreePass {
public:
    TTreePass(TjwTreeDataSet& Tree, bool Expand) : tree_(Tree)
    {
        tree_.BeginUpdate();
        tree_.SaveExpandState();
        if (Expand)
            tree_.FullExpand(true);
    }
    ~TTreePass()
    {
        tree_.RestoreExpandState();
        tree_.EndUpdate();
    }
    TTreePass(const TTreePass&) = delete;
    TTreePass& operator=(const TTreePass&) = delete;

private:
    TjwTreeDataSet& tree_;
};

struct TFlag {
    explicit TFlag(bool& F, bool V = true) : f(F), was(F) { f = V; }
    ~TFlag() { f = was; }
    bool& f;
    bool was;
};

const char* const kAccountSql =
    "select a.l_fund_id, a.l_asset_id, a.l_combi_id,\n"
    "  nvl((select sum(s.l_current_amount) from tunitstock s where s.l_basecombi_id = a.l_combi_id\n"
    "        and s.l_fund_id = a.l_fund_id and s.vc_inter_code = d.vc_inter_code), 0) l_current_amount,\n"
    "  nvl((select sum(t.en_asset_value) from tassetday t where t.l_asset_id = c.l_asset_id\n"
    "        and t.vc_currency_no = e.vc_currency_no and t.l_fund_id = a.l_fund_id), 0) en_asset_value\n"
    "from tasset c, tcombi a, tfundinfo e, tstockinfo d, topfundright f\n"
    "where c.c_status = '1' and a.l_asset_id = c.l_asset_id and instr('45', e.c_fund_status) = 0\n"
    "  and a.l_fund_id = c.l_fund_id and e.l_fund_id = c.l_fund_id\n"
    "  and instr(e.vc_permit_market, d.c_market_no) > 0 and c.l_asset_id = f.l_asset_id\n"
    "  and f.c_layer = '2' and instr(f.vc_rights, '2') > 0 and f.l_operator_no = :operator_no\n"
    "  and d.vc_inter_code = :inter_code";

}  // namespace

QStringList PriceTypeEntries(const TMultiEntrustInfo& C)
{
    QStringList items;
    const bool tableKinds = (C.EntrustDirection.isEmpty() && !C.MarketNo.isEmpty()) || C.EntrustDirection == u"1" ||
                            C.EntrustDirection == u"2";
    if (!tableKinds)
        return {QStringLiteral("0|限价")};
    TMemStoreRef<IEntrustDirectionDetail> details("Entrustdirectiondetail");
    if (details.get())
        details->FillPriceTypes(items, C.MarketNo,
                                C.EntrustDirection.isEmpty() ? MapAssetClassCode(C.AssetClass) : C.EntrustDirection);
    return items;
}

TfrmMultiEntGrid::TfrmMultiEntGrid(QWidget* owner) : TfrmBaseDock(owner)
{
    setupUi();
}

TfrmMultiEntGrid::~TfrmMultiEntGrid()
{
    kwtrqryEntrust->Close();
}

void TfrmMultiEntGrid::setupUi()
{
    setObjectName(QStringLiteral("frmMultiEntGrid"));
    SetCaption(QStringLiteral("委托明细"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    dbgEntrust = new TKwTreeGrid(pnlMain);
    dbgEntrust->setObjectName(QStringLiteral("dbgEntrust"));
    dbgEntrust->setAlternatingRowColors(true);
    QPalette pal = dbgEntrust->palette();
    pal.setColor(QPalette::AlternateBase, QColor(239, 244, 248));
    dbgEntrust->setPalette(pal);
    layout->addWidget(dbgEntrust);
    dbgEntrust->installEventFilter(this);

    qryEntrust = new TKwDataSet(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetQueryName(QStringLiteral("MultiEntrust01"));
    qryEntrust->SetSyncReq(true);
    qryEntrust->SetCheckFieldExist(false);
    kwtrqryEntrust = new TjwTreeDataSet(this);
    kwtrqryEntrust->setObjectName(QStringLiteral("kwtrqryEntrust"));
    kwtrqryEntrust->QueryName = QStringLiteral("MultiEntrust01");
    kwtrqryEntrust->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const FieldDef& f : kFields) {
        qryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                             f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        kwtrqryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
        TjwTreeField& tf = kwtrqryEntrust->FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    kwtrqryEntrust->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("账户");
    kwtrqryEntrust->SetQueryData(qryEntrust);
    kwtrqryEntrust->SetShowSubDataCount(false);
    kwtrqryEntrust->SetNodeCalcType(TNodeCalcType::CTAll);
    kwtrqryEntrust->SetBeginBuildTree([this](TDBTreeNode* Root) {
        TKwDataSet& q = *qryEntrust;
        if (q.IsEmpty())
            return;
        for (q.First(); !q.Eof(); q.Next()) {
            const int fund = q.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
            const int asset = q.FieldByName(QStringLiteral("l_asset_id")).AsInteger();
            Root->AddStockNode(nullptr, AccountMode == 1 ? FundName(fund) : AssetName(asset), -1, q.RecNo());
        }
    });
    kwtrqryEntrust->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& kind) {
        const QString n = name.toUpper();
        if (n == u"EN_AMOUNT" || n == u"EN_BALANCE" || n == u"EN_ENABLE_BUY" || n == u"EN_ENABLE_SALE" ||
            n == u"L_CURRENT_AMOUNT")
            kind = gtSum;
    });
    kwtrqryEntrust->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType kind, TjwTreeField*, double,
                                       double groupNew, double leave, double, double& value) {
        if (kind != gtCommon)
            return;
        value = groupNew == 0 || groupNew == 1 ? groupNew : leave;
    });
    kwtrqryEntrust->FieldByName(QStringLiteral("L_FUND_ID")).OnGetText = [](int, const QString& text) {
        bool ok = false;
        const int id = int(text.toDouble(&ok));
        return text.isEmpty() || !ok ? QString() : FundName(id);
    };
    link_ = new TKwGridTreeEx(kwtrqryEntrust, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dbgEntrust);
    link_->Model()->CanEditCell = [this](int, int column) { return column == ColumnOf("C_CHECK"); };
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(row);
        if (!node || !node->RowData || column != ColumnOf("C_CHECK"))
            return false;
        ClickCheck(node->RowData, value.toInt() == Qt::Checked || value.toBool());
        return true;
    };
    link_->OnGetCellParams = [this](int, int column, bool selected, QFont&, QColor& back, QColor&) {
        if (!selected)
            return;
        const bool editable = column == ColumnOf("C_PRICE_TYPE") || column == ColumnOf("EN_AMOUNT") ||
                              column == ColumnOf("en_entrust_price");
        back = editable ? QColor(247, 99, 49) : QColor(255, 153, 102);
    };
    dbgEntrust->FooterText = [this](int column, Qt::Alignment& align) {
        align = Qt::AlignRight | Qt::AlignVCenter;
        return FooterText(column);
    };
    dbgEntrust->setColumnWidth(ColumnOf("C_CHECK"), 23);
    dbgEntrust->setColumnWidth(ColumnOf("C_PRICE_TYPE"), 87);
    dbgEntrust->setColumnWidth(ColumnOf("L_FUND_ID"), 71);
    for (const char* f : {"VC_HOLDER_ID", "VC_SEAT_ID", "vc_broker_no", "vc_broker_channel", "L_COMBI_ID",
                          "C_PRICE_TYPE_KEY", "L_ASSET_ID", "en_self_ratio", "en_old_amount", "en_old_balance"})
        SetColumnVisible(f, false);
    connect(dbgEntrust, &QTreeView::clicked, this, [this] { RefreshPriceTypeLists(); });
}

void TfrmMultiEntGrid::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    AccountMode = GetCompanyAccountMode();
    const bool one = AccountMode == 1;
    F("en_asset_value")->DisplayLabel = one ? QStringLiteral("账户净值") : QStringLiteral("单元净值");
    kwtrqryEntrust->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel =
        one ? QStringLiteral("账户") : QStringLiteral("单元");
    SetColumnVisible("L_FUND_ID", !one);
    InternalUpdate = false;
    Sending = false;
}

TjwTreeField* TfrmMultiEntGrid::F(const char* Name) const
{
    TjwTreeField*& f = fields_[Name];
    if (!f)
        f = kwtrqryEntrust->FindField(QString::fromLatin1(Name));
    if (!f)
        throw KwError(QStringLiteral("字段[%1]不存在").arg(QString::fromLatin1(Name)));
    return f;
}

int TfrmMultiEntGrid::ColumnOf(const char* Field) const
{
    return F(Field)->Index;
}

void TfrmMultiEntGrid::SetColumnVisible(const char* Field, bool On)
{
    dbgEntrust->setColumnHidden(ColumnOf(Field), !On);
}

std::vector<TTreeRowData*> TfrmMultiEntGrid::Rows() const
{
    std::vector<TTreeRowData*> rows;
    if (!kwtrqryEntrust->Active())
        return rows;
    for (TjwTreeNode* c : kwtrqryEntrust->GetRootNode()->Children())
        if (c->RowData)
            rows.push_back(c->RowData);
    return rows;
}

QString TfrmMultiEntGrid::Caption(const TTreeRowData* Row) const
{
    return Row->Node ? Row->Node->Caption : QString();
}

QString TfrmMultiEntGrid::Key(TTreeRowData* Row) const
{
    return QString::number(qint64(Value(Row, "L_FUND_ID"))) + QLatin1Char('|') +
           QString::number(qint64(Value(Row, "L_ASSET_ID")));
}

double TfrmMultiEntGrid::Value(TTreeRowData* Row, const char* Field) const
{
    bool ok = false;
    const double v = Text(Row, Field).toDouble(&ok);
    return ok ? v : 0;
}

QString TfrmMultiEntGrid::Text(TTreeRowData* Row, const char* Field) const
{
    return kwtrqryEntrust->GetNodeText(F(Field), Row);
}

void TfrmMultiEntGrid::SetValue(TTreeRowData* Row, const char* Field, double V)
{
    kwtrqryEntrust->SetFieldFloat(F(Field), Row, V);
}

void TfrmMultiEntGrid::SetText(TTreeRowData* Row, const char* Field, const QString& V)
{
    kwtrqryEntrust->SetFieldText(F(Field), Row, V);
}

bool TfrmMultiEntGrid::IsChecked(TTreeRowData* Row) const
{
    const QString t = Text(Row, "C_CHECK").trimmed().toLower();
    return t == u"true" || t == u"1";
}

void TfrmMultiEntGrid::SetChecked(TTreeRowData* Row, bool On)
{
    SetText(Row, "C_CHECK", On ? QStringLiteral("True") : QStringLiteral("False"));
}

// ---- loading --------------------------------------------------------------------------------

void TfrmMultiEntGrid::LoadAccounts(const TMultiEntrustInfo& C)
{
    const TFlag loading(Loading);
    const TFlag tracking(TrackAmountChanges, false);
    AccountMode = GetCompanyAccountMode();
    kwtrqryEntrust->Close();
    qryEntrust->Close();
    qryEntrust->SetQueryName(QString());
    qryEntrust->SetQueryCondition(QString());
    qryEntrust->SetSQLText(QString::fromLatin1(kAccountSql));
    QString op;
    GetOperatorNo(op);
    qryEntrust->ParamByName(QStringLiteral("operator_no")).Value = op.trimmed().toLongLong();
    qryEntrust->ParamByName(QStringLiteral("inter_code")).Value = C.InterCode;
    qryEntrust->Open();
    for (qryEntrust->First(); !qryEntrust->Eof(); qryEntrust->Next()) {
        qryEntrust->Edit();
        qryEntrust->FieldByName(QStringLiteral("C_CHECK")).SetValue(false);
        qryEntrust->Post();
    }
    kwtrqryEntrust->Open();
    SetColumnVisible("EN_ENABLE_BALANCE", C.IsBuy);
    SetColumnVisible("EN_ENABLE_BUY", C.IsBuy);
    SetColumnVisible("EN_ENABLE_SALE", !C.IsBuy);
    kwtrqryEntrust->First();
}

void TfrmMultiEntGrid::CheckAccountSettings(const TMultiEntrustInfo& C)
{
    if (!kwtrqryEntrust->Active())
        return;
    QStringList list;
    {
        const TFlag loading(Loading);
        const TTreePass pass(*kwtrqryEntrust, true);
        for (TTreeRowData* r : Rows()) {
            const int fund = int(Value(r, "L_FUND_ID"));
            TFundChannelAndHolder h;
            GetFundChannelAndHolder(fund, C.MarketNo, QString(), h);
            SetText(r, "vc_broker_channel", h.ChannelNo);
            SetText(r, "vc_broker_no", h.BrokerNo);
            SetText(r, "VC_HOLDER_ID", h.StockholderId);
            SetText(r, "VC_SEAT_ID", h.Seat);
            const QString reason = multialloc::ChannelReason(h.ChannelNo, h.StockholderId);
            if (reason.isEmpty())
                continue;
            SetChecked(r, false);
            const QString id = QString::number(fund);
            const bool listed = std::any_of(list.cbegin(), list.cend(),
                                            [&](const QString& line) { return line.section(QLatin1Char('|'), 2, 2) == id; });
            if (!listed)
                list << FundName(fund) + QLatin1Char('|') + reason + QLatin1Char('|') + id;
        }
    }
    LastSettingList = list;
    if (!list.isEmpty())
        ShowErrorDlg(QStringLiteral("账户未设置信息"), QStringLiteral("账户|100|1^信息|250|1"), list, 2,
                     QStringLiteral("提示信息"), 350, QString(), false, false, QString(), 0);
}

void TfrmMultiEntGrid::RefreshEnableFigures(const TMultiEntrustInfo& C)
{
    ContextInfo = C;
    PriceStep = C.PriceStep;
    if (!kwtrqryEntrust->Active())
        return;
    const TFlag loading(Loading);
    const TTreePass pass(*kwtrqryEntrust, true);
    QString amountFlag, balanceFlag;
    GetDealConfigFlags(C.MarketNo, C.StockType, C.EntrustDirection, amountFlag, balanceFlag);
    const bool balances = C.IsBuy && C.EntrustDirection != u"T" && C.EntrustDirection != u"U";
    const std::vector<TTreeRowData*> rows = Rows();
    // The cash of every unit with a holder in requests of ten; a failed request leaves 0.
    std::unordered_map<int, std::pair<double, double>> cash;
    if (balances) {
        std::vector<std::unique_ptr<QIN_BALANCE>> inputs;
        TBalanceInArray in;
        for (TTreeRowData* r : rows) {
            if (Text(r, "VC_HOLDER_ID").isEmpty())
                continue;
            auto q = std::make_unique<QIN_BALANCE>();
            const int asset = int(Value(r, "L_ASSET_ID"));
            q->c_market_no = C.MarketNo;
            q->l_fund_id = FundOfAsset(asset);
            q->l_asset_id = asset;
            q->vc_currency_no = C.CurrencyNo;
            q->l_daily_instruction_no = 0;
            q->vc_query_type = QStringLiteral("ENTRUSTENABLE");
            in.push_back(q.get());
            inputs.push_back(std::move(q));
        }
        TBalanceOutArray out;
        if (!in.empty() && QueryEnableBalances(in, out))
            for (const auto& o : out)
                if (o->vc_currency_no == C.CurrencyNo)
                    cash[o->l_asset_id] = {o->en_t0_balance, o->en_tn_balance};
    }
    for (TTreeRowData* r : rows) {
        const int asset = int(Value(r, "L_ASSET_ID"));
        const int combi = int(Value(r, "L_COMBI_ID"));
        const QString holder = Text(r, "VC_HOLDER_ID"), seat = Text(r, "VC_SEAT_ID");
        double t0Balance = 0, tnBalance = 0, t0Amount = 0, tnAmount = 0;
        if (!holder.isEmpty()) {
            if (balances) {
                const auto it = cash.find(asset);
                if (it != cash.end())
                    std::tie(t0Balance, tnBalance) = it->second;
            } else {
                CheckEnableAmountAndWarn(combi, C.InterCode, holder, seat, C.EntrustDirection, t0Amount, tnAmount, false);
            }
        }
        SetValue(r, "EN_ENABLE_SALE", holder.isEmpty() || balances ? 0 : amountFlag == u"1" ? tnAmount : t0Amount);
        SetValue(r, "EN_ENABLE_BALANCE", holder.isEmpty() || !balances ? 0 : balanceFlag == u"1" ? tnBalance : t0Balance);
        if (holder.isEmpty())
            SetValue(r, "EN_ENABLE_BUY", 0);
    }
}

void TfrmMultiEntGrid::UpdateEnableBuy(const TMultiEntrustInfo& C)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TFlag internal(InternalUpdate);
    const TTreePass pass(*kwtrqryEntrust, false);
    const double interest = C.AssetClass == u"3" && C.BondInterestFlag == u"1" ? C.BondInterest : 0;
    double price = C.CalcPrice + interest;
    if (C.BuyFeeOn)
        price *= 1 + DivideOrDefault(0, 10000, C.BuyFee);
    for (TTreeRowData* r : Rows())
        SetValue(r, "EN_ENABLE_BUY", TruncToMultiple(C.BuyUnit, DivideOrDefault(0, price, Value(r, "EN_ENABLE_BALANCE"))));
}

// ---- weights and ticks ----------------------------------------------------------------------

void TfrmMultiEntGrid::RaiseAccountsChanged(QObject* Sender)
{
    AccountsChanged = true;
    if (OnAccountsChanged)
        OnAccountsChanged(Sender, GetTotalAmount());
}

void TfrmMultiEntGrid::ApplyAccountStrategy(const std::vector<TAccountWeight>& Weights, const QString&)
{
    if (!kwtrqryEntrust->Active())
        return;
    const bool notify = NotifyAccountChanges;
    bool changed = false;
    {
        const TFlag internal(InternalUpdate);
        const TFlag quiet(NotifyAccountChanges, false);
        const TTreePass pass(*kwtrqryEntrust, false);
        std::unordered_map<qint64, double> byUnit;
        for (const TAccountWeight& w : Weights)
            byUnit[(qint64(w.FundId) << 32) | quint32(w.AssetId)] = w.NormalWeight;
        for (TTreeRowData* r : Rows()) {
            const auto it = byUnit.find((qint64(Value(r, "L_FUND_ID")) << 32) | quint32(qint64(Value(r, "L_ASSET_ID"))));
            const bool on = it != byUnit.end();
            changed = changed || on != IsChecked(r);
            SetChecked(r, on);
            SetValue(r, "en_self_ratio", on ? it->second : 0);
        }
    }
    if (notify && changed)
        RaiseAccountsChanged(nullptr);
    dbgEntrust->viewport()->update();
}

void TfrmMultiEntGrid::CheckAll(bool Flag)
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return;
    bool changed = false;
    {
        const TFlag internal(InternalUpdate);
        const TFlag quiet(NotifyAccountChanges, false);
        const TTreePass pass(*kwtrqryEntrust, false);
        for (TTreeRowData* r : Rows()) {
            changed = changed || IsChecked(r) != Flag;
            SetChecked(r, Flag);
        }
    }
    NotifyAccountChanges = true;
    if (changed)
        RaiseAccountsChanged(nullptr);
    dbgEntrust->viewport()->update();
}

double TfrmMultiEntGrid::GetTotalAmount()
{
    double sum = 0;
    if (!kwtrqryEntrust->Active())
        return sum;
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows()) {
        if (!IsChecked(r))
            continue;
        bool priced = false;
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData) {
                priced = true;
                if (IsChecked(c->RowData))
                    sum += Value(c->RowData, "EN_AMOUNT");
            }
        if (!priced)
            sum += Value(r, "EN_AMOUNT");
    }
    return sum;
}

double TfrmMultiEntGrid::GetTotalEnableSale()
{
    double sum = 0;
    if (!kwtrqryEntrust->Active())
        return sum;
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows())
        if (IsChecked(r))
            sum += Value(r, "EN_ENABLE_SALE");
    return sum;
}

void TfrmMultiEntGrid::ClickCheck(TTreeRowData* Row, bool On)
{
    if (Loading || InternalUpdate || InCheckChange)
        return;
    {
        const TFlag guard(InCheckChange);
        const auto clear = [this](TTreeRowData* r) {
            SetValue(r, "EN_AMOUNT", 0);
            SetValue(r, "en_entrust_price", 0);
            SetValue(r, "EN_BALANCE", 0);
            SetText(r, "C_PRICE_TYPE", QString());
            SetText(r, "C_PRICE_TYPE_KEY", QString());
        };
        for (TjwTreeNode* c : Row->Node->Children())
            if (c->RowData) {
                SetChecked(c->RowData, On);
                clear(c->RowData);
            }
        SetChecked(Row, On);
        clear(Row);
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmPostTick)));
    }
    if (NotifyAccountChanges && Row->Node && Row->Node->Parent() == kwtrqryEntrust->GetRootNode())
        RaiseAccountsChanged(this);
    dbgEntrust->viewport()->update();
}

bool TfrmMultiEntGrid::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmPostTick)) {
        // The tree posts its pending edit once the tick's own edits are through.
        if (kwtrqryEntrust->Active()) {
            kwtrqryEntrust->BeginUpdate();
            kwtrqryEntrust->EndUpdate();
        }
        return true;
    }
    return TfrmBaseDock::event(e);
}

void TfrmMultiEntGrid::RefreshPriceTypeLists()
{
    PriceTypeNames.clear();
    PriceTypeKeys.clear();
    try {
        for (const QString& entry : PriceTypeEntries(ContextInfo)) {
            PriceTypeNames << entry.section(QLatin1Char('|'), 1, 1);
            PriceTypeKeys << entry;
        }
    } catch (const std::exception&) {
        // a pick list that cannot be read stays empty
    }
}

QString TfrmMultiEntGrid::FooterText(int Column) const
{
    if (Column <= 0 || !kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return QString();
    Qt::Alignment align;
    const QString text = RemoveCommas(link_->FooterCell(Column, align));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return text;
    const auto is = [this, Column](const char* f) { return ColumnOf(f) == Column; };
    if (is("EN_BALANCE") && FloatEqual(PriceStep, 0.001))
        return FormatFloatMask(v, u"#,##0.000");
    if (is("EN_BALANCE") || is("EN_ENABLE_BALANCE") || is("en_asset_value"))
        return FormatFloatMask(v, u"#,##0.00");
    return FormatFloatMask(v, u"#,##0");
}

TfrmMultiEntGrid* CreateMultiEntGrid(QWidget* Panel, QWidget*)
{
    auto* grid = new TfrmMultiEntGrid(Panel);
    auto* layout = Panel->layout() ? Panel->layout() : new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    grid->setWindowFlags(Qt::Widget);
    grid->show();
    return grid;
}

}  // namespace orders::multiaccount
