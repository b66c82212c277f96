#include "futures/quick/frmmultifutureentgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace futures {

namespace {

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
    {"en_future_balance", kwfield::ftFloat, 0, "合约金额", "#,##0.00", false},
    {"en_future_deposit", kwfield::ftFloat, 0, "合约保证金", "#,##0.00", false},
    {"EN_ENABLE_BUY", kwfield::ftFloat, 0, "可开仓数量", "", false},
    {"EN_ENABLE_SALE", kwfield::ftFloat, 0, "可平仓数量", "", false},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, "可用保证金", "#,##0.00", false},
    {"l_current_amount", kwfield::ftFloat, 0, "持仓数量", "#,##0", false},
    {"l_cur_long_amount", kwfield::ftFloat, 0, "多仓数量", "#,##0", true},
    {"l_cur_short_amount", kwfield::ftFloat, 0, "空仓数量", "#,##0", true},
    {"en_asset_value", kwfield::ftFloat, 0, "单元净值", "#,##0.00", true},
    {"VC_HOLDER_ID", kwfield::ftString, 20, "", "", false},
    {"VC_SEAT_ID", kwfield::ftString, 8, "", "", false},
    {"vc_broker_no", kwfield::ftString, 16, "", "", false},
    {"vc_broker_channel", kwfield::ftString, 16, "", "", false},
    {"L_COMBI_ID", kwfield::ftFloat, 0, "", "", true},
    {"C_PRICE_TYPE", kwfield::ftString, 40, "价格类型", "", false},
    {"C_PRICE_TYPE_KEY", kwfield::ftString, 40, "", "", false},
    {"L_ASSET_ID", kwfield::ftFloat, 0, "", "", true},
    {"L_FUND_ID", kwfield::ftFloat, 0, "账户", "", true},
    {"en_future_ratio", kwfield::ftFloat, 0, "保证金比例", "", false},
    {"EN_BALANCE", kwfield::ftFloat, 0, "", "", false},
    {"en_self_ratio", kwfield::ftFloat, 0, "", "", false},
};

// The fields that are never shown.
const char* const kHidden[] = {"l_current_amount", "VC_HOLDER_ID",     "VC_SEAT_ID", "vc_broker_no", "vc_broker_channel",
                               "L_COMBI_ID",       "C_PRICE_TYPE_KEY", "L_ASSET_ID", "EN_BALANCE",   "en_self_ratio"};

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

QString Quoted(const QString& Text)
{
    return QLatin1Char('\'') + QString(Text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// One tree update, the expand state kept and, for a walk over every row, all open.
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
    TFlag(const TFlag&) = delete;
    TFlag& operator=(const TFlag&) = delete;
    bool& f;
    bool was;
};

QString ChannelMessage(const QString& Channel, const QString& Holder)
{
    if (Channel.isEmpty() && Holder.isEmpty())
        return QStringLiteral("交易通道与股东未设置");
    if (Channel.isEmpty())
        return QStringLiteral("交易通道未设置");
    if (Holder.isEmpty())
        return QStringLiteral("股东未设置");
    return QString();
}

}  // namespace

TfrmMultiFutureEntGrid::TfrmMultiFutureEntGrid(QWidget* owner)
    : TfrmBaseDock(owner), Order(std::make_unique<orders::TFutureEntrust>())
{
    setupUi();
}

TfrmMultiFutureEntGrid::~TfrmMultiFutureEntGrid()
{
    kwtrqryEntrust->Close();
}

void TfrmMultiFutureEntGrid::setupUi()
{
    setObjectName(QStringLiteral("frmMultiFutureEntGrid"));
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

    qryEntrust = new TKwDataSet(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetSyncReq(true);
    qryEntrust->SetCheckFieldExist(false);
    kwtrqryEntrust = new TjwTreeDataSet(this);
    kwtrqryEntrust->setObjectName(QStringLiteral("kwtrqryEntrust"));
    kwtrqryEntrust->QueryName = QStringLiteral("MultiFutureEntrust01");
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
    // One row per unit of the query, captioned by account or unit as the company shows them.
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
        if (n == u"EN_AMOUNT" || n == u"EN_ENABLE_BUY" || n == u"EN_ENABLE_SALE" || n == u"L_CURRENT_AMOUNT" ||
            n == u"L_CUR_LONG_AMOUNT" || n == u"L_CUR_SHORT_AMOUNT")
            kind = gtSum;
    });
    // An account row's change never spreads to its sub-lines.
    kwtrqryEntrust->SetOnShareValue(
        [](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField*, double, double, double, double, double&) {});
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
        SetChecked(node->RowData, value.toInt() == Qt::Checked || value.toBool());
        return true;
    };
    link_->OnGetCellParams = [this](int, int column, bool selected, QFont&, QColor& back, QColor&) {
        if (selected)
            back = HighlightColour(column);
    };
    dbgEntrust->FooterText = [this](int column, Qt::Alignment& align) {
        align = column == 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter;
        return FooterText(column);
    };
    dbgEntrust->setColumnWidth(ColumnOf("C_CHECK"), 23);
    dbgEntrust->setColumnWidth(ColumnOf("EN_AMOUNT"), 74);
    dbgEntrust->setColumnWidth(ColumnOf("EN_ENABLE_BUY"), 90);
    dbgEntrust->setColumnWidth(ColumnOf("EN_ENABLE_BALANCE"), 115);
    dbgEntrust->setColumnWidth(ColumnOf("en_asset_value"), 151);
    dbgEntrust->setColumnWidth(ColumnOf("C_PRICE_TYPE"), 87);
    dbgEntrust->setColumnWidth(ColumnOf("L_FUND_ID"), 71);
    for (const char* f : kHidden)
        SetColumnVisible(f, false);
}

void TfrmMultiFutureEntGrid::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    AccountMode = GetCompanyAccountMode();
    const bool one = AccountMode == 1;
    F("en_asset_value")->DisplayLabel = one ? QStringLiteral("账户净值") : QStringLiteral("单元净值");
    kwtrqryEntrust->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel =
        one ? QStringLiteral("账户") : QStringLiteral("单元");
    SetColumnVisible("L_FUND_ID", !one);
    raise();
    Sending = false;
}

TjwTreeField* TfrmMultiFutureEntGrid::F(const char* Name) const
{
    TjwTreeField*& f = fields_[Name];
    if (!f)
        f = kwtrqryEntrust->FindField(QString::fromLatin1(Name));
    if (!f)
        throw KwError(QStringLiteral("字段[%1]不存在").arg(QString::fromLatin1(Name)));
    return f;
}

int TfrmMultiFutureEntGrid::ColumnOf(const char* Field) const
{
    return F(Field)->Index;
}

bool TfrmMultiFutureEntGrid::ColumnShown(const char* Field) const
{
    return !dbgEntrust->isColumnHidden(ColumnOf(Field));
}

void TfrmMultiFutureEntGrid::SetColumnVisible(const char* Field, bool On)
{
    dbgEntrust->setColumnHidden(ColumnOf(Field), !On);
}

std::vector<TTreeRowData*> TfrmMultiFutureEntGrid::Rows() const
{
    std::vector<TTreeRowData*> rows;
    if (!kwtrqryEntrust->Active())
        return rows;
    for (TjwTreeNode* c : kwtrqryEntrust->GetRootNode()->Children())
        if (c->RowData)
            rows.push_back(c->RowData);
    return rows;
}

std::vector<TTreeRowData*> TfrmMultiFutureEntGrid::LeafRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : Rows()) {
        bool subLines = false;
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData) {
                rows.push_back(c->RowData);
                subLines = true;
            }
        if (!subLines)
            rows.push_back(r);
    }
    return rows;
}

QString TfrmMultiFutureEntGrid::Caption(const TTreeRowData* Row) const
{
    return Row->Node ? Row->Node->Caption : QString();
}

double TfrmMultiFutureEntGrid::Value(TTreeRowData* Row, const char* Field) const
{
    bool ok = false;
    const double v = Text(Row, Field).toDouble(&ok);
    return ok ? v : 0;
}

QString TfrmMultiFutureEntGrid::Text(TTreeRowData* Row, const char* Field) const
{
    return kwtrqryEntrust->GetNodeText(F(Field), Row);
}

void TfrmMultiFutureEntGrid::SetValue(TTreeRowData* Row, const char* Field, double V)
{
    kwtrqryEntrust->SetFieldFloat(F(Field), Row, V);
}

void TfrmMultiFutureEntGrid::SetText(TTreeRowData* Row, const char* Field, const QString& V)
{
    kwtrqryEntrust->SetFieldText(F(Field), Row, V);
}

bool TfrmMultiFutureEntGrid::IsChecked(TTreeRowData* Row) const
{
    const QString t = Text(Row, "C_CHECK").trimmed().toLower();
    return t == u"true" || t == u"1";
}

void TfrmMultiFutureEntGrid::SetChecked(TTreeRowData* Row, bool On)
{
    SetText(Row, "C_CHECK", On ? QStringLiteral("True") : QStringLiteral("False"));
}

// ---- loading --------------------------------------------------------------------------------

void TfrmMultiFutureEntGrid::LoadAccounts(const TMultiEntrustInfo& Info)
{
    const TFlag loading(Loading);
    const TFlag amounts(AmountChangeEnabled, false);
    AccountMode = GetCompanyAccountMode();
    kwtrqryEntrust->BeginUpdate();
    try {
        kwtrqryEntrust->Close();
        qryEntrust->Close();
        // The back office lists the caller's own units; the contract goes as a bound value.
        qryEntrust->SetQueryName(QStringLiteral("MultiFutureEntrust01"));
        qryEntrust->SetQueryCondition(QStringLiteral("vc_inter_code=") + Quoted(Info.InterCode) + QLatin1Char(' '));
        qryEntrust->Open();
        const int check = qryEntrust->FieldByName(QStringLiteral("C_CHECK")).Index();
        for (qryEntrust->First(); !qryEntrust->Eof(); qryEntrust->Next()) {
            qryEntrust->Edit();
            qryEntrust->Fields(check).SetValue(false);
            qryEntrust->Post();
        }
        kwtrqryEntrust->Open();
    } catch (...) {
        kwtrqryEntrust->EndUpdate();
        throw;
    }
    kwtrqryEntrust->EndUpdate();
    {
        const TTreePass pass(*kwtrqryEntrust, false);
        for (TTreeRowData* r : Rows())
            SetValue(r, "l_current_amount", Value(r, Info.ClosesLong ? "l_cur_long_amount" : "l_cur_short_amount"));
    }
    SetColumnVisible("EN_ENABLE_BALANCE", Info.IsBuy);
    SetColumnVisible("EN_ENABLE_BUY", Info.IsBuy);
    SetColumnVisible("EN_ENABLE_SALE", !Info.IsBuy);
    kwtrqryEntrust->First();
}

void TfrmMultiFutureEntGrid::CheckAccountChannels(const TMultiEntrustInfo& Info)
{
    LastSettingList.clear();
    if (!kwtrqryEntrust->Active())
        return;
    QStringList list;
    {
        const TFlag loading(Loading);
        const TTreePass pass(*kwtrqryEntrust, true);
        for (TTreeRowData* r : Rows()) {
            const int fund = int(Value(r, "L_FUND_ID"));
            orders::TFundChannelAndHolder h;
            orders::GetFundChannelAndHolder(fund, Info.MarketNo, QStringLiteral("a"), h);
            SetText(r, "vc_broker_channel", h.ChannelNo);
            SetText(r, "vc_broker_no", h.BrokerNo);
            SetText(r, "VC_HOLDER_ID", h.StockholderId);
            SetText(r, "VC_SEAT_ID", h.Seat);
            const QString message = ChannelMessage(h.ChannelNo, h.StockholderId);
            if (message.isEmpty())
                continue;
            SetChecked(r, false);
            const QString id = QString::number(fund);
            const bool listed = std::any_of(list.cbegin(), list.cend(),
                                            [&](const QString& line) { return line.section(QLatin1Char('|'), 2, 2) == id; });
            if (!listed)
                list << FundName(fund) + QLatin1Char('|') + message + QLatin1Char('|') + id;
        }
    }
    LastSettingList = list;
    if (!list.isEmpty())
        ShowErrorDlg(QStringLiteral("账户未设置信息"), QStringLiteral("账户|100|1^信息|250|1"), list, 2,
                     QStringLiteral("提示信息"), 350, QString(), false, false, QString(), 0);
}

void TfrmMultiFutureEntGrid::SetEntrustInfo(const TMultiEntrustInfo& Info, const orders::TFutureEntrust& From)
{
    EntrustInfo = Info;
    *Order = From;
    if (!kwtrqryEntrust->Active())
        return;
    const TFlag loading(Loading);
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows()) {
        const QString holder = Text(r, "VC_HOLDER_ID"), seat = Text(r, "VC_SEAT_ID");
        double margin = 0, longClosable = 0, shortClosable = 0;
        if (holder.isEmpty()) {
            // Without a holder the unit cannot trade: no margin, nothing closable, and no
            // ratio of its own (it would be the row before's).
            SetValue(r, "EN_ENABLE_SALE", 0);
            SetValue(r, "EN_ENABLE_BALANCE", 0);
            SetValue(r, "EN_ENABLE_BUY", 0);
            SetText(r, "en_future_ratio", QString());
            continue;
        }
        if (Info.IsBuy) {
            double holding = 0;
            QString error;
            if (!orders::QueryFuturesEnableBalance(int(Value(r, "L_ASSET_ID")), margin, holding, error))
                margin = 0;
        } else {
            orders::FUTIN_AMOUNT in;
            in.c_invest_type = QStringLiteral("a");
            in.l_basecombi_id = int(Value(r, "L_COMBI_ID"));
            in.vc_stockholder_id = holder;
            in.vc_inter_code = Info.InterCode;
            in.vc_report_seat = seat;
            orders::TFutAmountOutArray out;
            if (!orders::QueryFuturesEnableAmounts({&in}, out)) {
                if (!out.empty() && !out.front()->ErrMsg.isEmpty())
                    ShowMessageBox(out.front()->ErrMsg, QStringLiteral("提示"));
            } else if (!out.empty()) {
                longClosable = out.front()->l_long_amount;
                shortClosable = out.front()->l_short_amount;
            }
        }
        Order->FundId = int(Value(r, "L_FUND_ID"));
        Order->AssetId = int(Value(r, "L_ASSET_ID"));
        Order->CombiId = int(Value(r, "L_COMBI_ID"));
        Order->BrokerNo = Text(r, "vc_broker_no");
        Order->StockholderId = holder;
        LoadFutureDepositRatio(*Order);
        SetValue(r, "EN_ENABLE_SALE", Info.ClosesLong ? longClosable : shortClosable);
        SetValue(r, "EN_ENABLE_BALANCE", margin);
        SetValue(r, "en_future_ratio", Order->DepositRatio);
    }
}

// ---- weights, ticks and sums ---------------------------------------------------------------

void TfrmMultiFutureEntGrid::ApplyAccountStrategy(TKwDataSet& Weights, const QString&)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TFlag busy(Busy);
    const TTreePass pass(*kwtrqryEntrust, true);
    std::unordered_map<qint64, double> byUnit;
    if (Weights.Active())
        for (Weights.First(); !Weights.Eof(); Weights.Next())
            byUnit[(Weights.FieldByName(QStringLiteral("L_FUND_ID")).AsInteger() << 32) |
                   quint32(Weights.FieldByName(QStringLiteral("L_ASSET_ID")).AsInteger())] =
                Weights.FieldByName(QStringLiteral("en_normal_weight")).AsFloat();
    for (TTreeRowData* r : Rows()) {
        const qint64 key = (qint64(Value(r, "L_FUND_ID")) << 32) | quint32(qint64(Value(r, "L_ASSET_ID")));
        const auto it = byUnit.find(key);
        const bool on = it != byUnit.end();
        const std::vector<TTreeRowData*> lines = [&] {
            std::vector<TTreeRowData*> v{r};
            for (TjwTreeNode* c : r->Node->Children())
                if (c->RowData)
                    v.push_back(c->RowData);
            return v;
        }();
        for (TTreeRowData* l : lines) {
            SetChecked(l, on);
            SetValue(l, "en_self_ratio", on ? it->second : 0);
        }
    }
    dbgEntrust->viewport()->update();
}

void TfrmMultiFutureEntGrid::SetAllChecked(bool Checked)
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return;
    const TFlag busy(Busy);
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows()) {
        SetChecked(r, Checked);
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData)
                SetChecked(c->RowData, Checked);
    }
    dbgEntrust->viewport()->update();
}

void TfrmMultiFutureEntGrid::CalcOpenableAmounts(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass pass(*kwtrqryEntrust, false);
    const double unit = Info.BuyUnit;
    for (TTreeRowData* r : Rows()) {
        const double perLot = Value(r, "en_future_ratio") * Info.EntrustPrice * Order->Multiplier;
        const double lots = orders::DivideOrDefault(0, perLot, Value(r, "EN_ENABLE_BALANCE"));
        SetValue(r, "EN_ENABLE_BUY", unit > 0 && std::isfinite(lots) ? unit * std::trunc(lots / unit) : 0);
    }
}

void TfrmMultiFutureEntGrid::FillAllClosable(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass pass(*kwtrqryEntrust, true);
    const double unit = Info.DirectionUnit > 0 ? Info.DirectionUnit : 1;
    for (TTreeRowData* r : LeafRows())
        if (IsChecked(r))
            SetValue(r, "EN_AMOUNT", unit * std::trunc(Value(r, "EN_ENABLE_SALE") / unit));
}

double TfrmMultiFutureEntGrid::SumCheckedClosable()
{
    if (!kwtrqryEntrust->Active())
        return 0;
    const TTreePass pass(*kwtrqryEntrust, true);
    double sum = 0;
    for (TTreeRowData* r : Rows())
        if (IsChecked(r))
            sum += Value(r, "EN_ENABLE_SALE");
    return sum;
}

double TfrmMultiFutureEntGrid::SumCheckedAmount(const TMultiEntrustInfo&)
{
    if (!kwtrqryEntrust->Active())
        return 0;
    const TTreePass pass(*kwtrqryEntrust, true);
    double sum = 0;
    for (TTreeRowData* r : LeafRows())
        if (IsChecked(r))
            sum += Value(r, "EN_AMOUNT");
    return sum;
}

// ---- drawing ----------------------------------------------------------------------------------

QColor TfrmMultiFutureEntGrid::HighlightColour(int Column) const
{
    const bool editable = Column == ColumnOf("C_PRICE_TYPE") || Column == ColumnOf("EN_AMOUNT") ||
                          Column == ColumnOf("en_entrust_price");
    return editable ? QColor(247, 99, 49) : QColor(255, 153, 102);
}

QString TfrmMultiFutureEntGrid::FooterText(int Column) const
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return QString();
    if (Column == 0) {
        const size_t leaves = LeafRows().size();
        size_t nodes = 0;
        for (TTreeRowData* r : Rows())
            nodes += 1 + r->Node->Children().size();
        return QString::number(qint64(nodes - leaves)) + QStringLiteral("个分类结点;") + QString::number(qint64(leaves)) +
               QStringLiteral("条证券");
    }
    Qt::Alignment align;
    const QString text = RemoveCommas(link_->FooterCell(Column, align));
    if (text.isEmpty())
        return text;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return text;
    const auto is = [this, Column](const char* f) { return ColumnOf(f) == Column; };
    if (is("EN_BALANCE") && FloatEqual(EntrustInfo.PriceStep, 0.001))
        return FormatFloatMask(v, u"#,##0.000");
    if (is("EN_BALANCE") || is("EN_ENABLE_BALANCE") || is("en_asset_value"))
        return FormatFloatMask(v, u"#,##0.00");
    return FormatFloatMask(v, u"#,##0");
}

}  // namespace futures
