/*
 * Edits strategies made of ticked accounts, each with a typed weight and the percentage worked out
 * from it. qryFundRight holds a row per account, the tree is built over those rows, and the grid
 * shows the tree. Bulk changes take a copy with AccountWeights and hand it to WriteWeights, which
 * updates the query and rebuilds the tree; single ticks and typed weights go through the tree
 * directly. Saved weights wait in kwqryFundStr, so both it and the tree must be loaded before a
 * strategy is shown. FormMode decides whether the form maintains, selects or saves the caller's
 * accounts.
 */
#include "orders/multiaccount/frmmesfundinfo.h"

#include "framework/data/common/unitlevel.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/queries/forminstrpublic.h"

#include <QAction>
#include <QHash>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace orders {

namespace {

// The tick of a row, applied after the click (gridmsg::PostTick).
constexpr int kWmTickRow = gridmsg::PostTick;

// Carries the visible row number, not a pointer to the row: the tree may be rebuilt before the
// event arrives, and RowAt then looks the row up afresh.
class TTickEvent : public QEvent {
public:
    explicit TTickEvent(int row) : QEvent(WindowMessageType(kWmTickRow)), Row(row) { }
    int Row;
};

// The tree's fields after its own; those without a width stay hidden.
const TDataGridColumn kColumns[] = {
    {"bselect", kwfield::ftString, 8, "选", "", 0, true, 26},
    {"en_normal_weight", kwfield::ftFloat, 0, "帐户权重", "###0.00", 0, true, 80},
    {"en_real_weight", kwfield::ftFloat, 0, "权重百分比(%)", "#,##0.0000", 0, true, 96},
    {"en_asset_value", kwfield::ftFloat, 0, "总资产", "#,##0.00", 0, true, 120},
    {"l_fund_id", kwfield::ftInteger, 0, "", "", 0, false},
    {"l_asset_id", kwfield::ftInteger, 0, "", "", 0, false},
};

// Both 1 and true in any letter case count as ticked; everything else, empty text included, does
// not.
bool TickedText(const QString& t)
{
    const QString v = t.trimmed();
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

}  // namespace

// Sets Real to each ticked account's share of the ticked sum in percent, rounded to 4 digits:
// weights 1, 1 and 2 give 25, 25 and 50, while three weights of 1 give 33.3333 each, together
// 99.9999. The sum has to be complete before the first share is worked out, hence two passes. Rows
// not ticked or without a fund id are left out of both and keep their Real.
void NormaliseWeightRows(std::vector<TAccountWeight>& Rows)
{
    long double sum = 0;
    for (const TAccountWeight& r : Rows)
        if (r.Ticked && r.FundId > 0)
            sum += r.Normal;
    for (TAccountWeight& r : Rows)
        if (r.Ticked && r.FundId > 0)
            r.Real = RoundToDigits(SafeDivide(r.Normal, sum, 0) * 100, 4);
}

// Value is written only when the text passes, so a refusal leaves the caller's variable untouched.
// Thousands commas are dropped first: 1,000 reads as 1000. Empty text counts as 0 and is refused
// for not being above 0 rather than as unreadable.
QString WeightFault(const QString& Typed, double& Value)
{
    const QString t = QString(Typed).remove(QLatin1Char(',')).trimmed();
    bool ok = true;
    const double v = t.isEmpty() ? 0 : t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QStringLiteral("请输入正确的帐户权重。");
    if (FloatGreaterEqual(v, 1000000))
        return QStringLiteral("帐户权重必须小于1000,000。");
    if (!FloatGreater(v, 0))
        return QStringLiteral("帐户权重必须大于0。");
    Value = v;
    return QString();
}

TfrmMESFundInfo::TfrmMESFundInfo(QWidget* owner) : TfrmMESBase(owner)
{
    setupEditor();
    StrategyType = QStringLiteral("1");
    GridLayoutName = QStringLiteral("TfrmMESFundInfo_Strategy");
    FormCreate();
}

// FormShow restores this layout, so a form never shown would otherwise save the widths from
// setupEditor over the user's. The names must match those in FormShow.
TfrmMESFundInfo::~TfrmMESFundInfo()
{
    if (Shown)
        SaveGridLayout(dbgridFundRight, QStringLiteral("querydesk"), QStringLiteral("TfrmMESFundInfo_Fund"));
}

// The order matters: the tree's fields are added before anything asks ColumnOf, which reads their
// position, and the grid is linked to the tree before its columns get a delegate and widths.
void TfrmMESFundInfo::setupEditor()
{
    setObjectName(QStringLiteral("frmMESFundInfo"));
    SetCaption(QStringLiteral("帐户策略"));
    dbgridMes->setObjectName(QStringLiteral("dbgridStrategy"));
    accountMode_ = GetCompanyAccountMode();
    // An account of several units lists them under it, whatever the mode, or its rows read alike.
    unitsShown_ = UnitLevelShown();

    dbgridFundRight = new TKwTreeGrid(pnlMain);
    dbgridFundRight->setObjectName(QStringLiteral("dbgridFundRight"));
    dbgridFundRight->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridFundRight->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    dbgridFundRight->setContextMenuPolicy(Qt::CustomContextMenu);
    static_cast<QHBoxLayout*>(pnlMain->layout())->addWidget(dbgridFundRight, 1);

    btnCale = new QPushButton(QStringLiteral("计算"), pnlFooter);
    btnCale->setObjectName(QStringLiteral("btnCale"));
    btnCale->setEnabled(false);
    static_cast<QHBoxLayout*>(pnlFooter->layout())->insertWidget(1, btnCale);

    pmFundSelect = new QMenu(this);
    pmFundSelect->setObjectName(QStringLiteral("pmFundSelect"));
    actFundSelectAll = pmFundSelect->addAction(QStringLiteral("全选"));
    actFundSelectAll->setObjectName(QStringLiteral("actFundSelectAll"));
    actFundSelectInvert = pmFundSelect->addAction(QStringLiteral("反选"));
    actFundSelectInvert->setObjectName(QStringLiteral("actFundSelectInvert"));

    qryFundRight = new TKWQuery(this);
    qryFundRight->setObjectName(QStringLiteral("qryFundRight"));
    qryFundRight->SetSyncReq(true);
    // The tick and the weights are kept in memory only.
    qryFundRight->SetCheckFieldExist(false);
    qryFundRight->AddField(QStringLiteral("l_fund_id"), kwfield::ftInteger);
    qryFundRight->AddField(QStringLiteral("vc_fund_name"), kwfield::ftString, 64);
    qryFundRight->AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
    qryFundRight->AddField(QStringLiteral("vc_asset_name"), kwfield::ftString, 64);
    qryFundRight->AddField(QStringLiteral("en_asset_value"), kwfield::ftFloat);
    qryFundRight->AddField(QStringLiteral("vc_currency_no"), kwfield::ftString, 8);
    qryFundRight->AddField(QStringLiteral("bselect"), kwfield::ftString, 8);
    qryFundRight->AddField(QStringLiteral("en_normal_weight"), kwfield::ftFloat);
    qryFundRight->AddField(QStringLiteral("en_real_weight"), kwfield::ftFloat);

    qrytreeFundRight = new TKWTreeQry(this);
    qrytreeFundRight->setObjectName(QStringLiteral("qrytreeFundRight"));
    qrytreeFundRight->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const TDataGridColumn& c : kColumns) {
        qrytreeFundRight->AddField(QString::fromLatin1(c.field), c.type, c.size);
        TjwTreeField& f = qrytreeFundRight->FieldByName(QString::fromLatin1(c.field));
        f.DisplayLabel = QString::fromUtf8(c.title);
        f.DisplayFormat = QString::fromLatin1(c.format);
    }
    qrytreeFundRight->Fields(0).DisplayLabel = QStringLiteral("账户");
    qrytreeFundRight->SetQueryData(qryFundRight);
    qrytreeFundRight->SetShowSubDataCount(false);
    qrytreeFundRight->SetOnlySortDataLayer(true);
    qrytreeFundRight->SetNodeCalcType(TNodeCalcType::CTAll);
    qrytreeFundRight->CloseFooterDraw = true;
    // Builds the nodes from the query's rows, numbered from 1; each leaf gets its row number as
    // the link back to the query. Without units every row is a leaf named after its fund. With
    // units a fund node is made the first time its name comes up and later rows of that name go
    // under it: two units of one fund and one of another give two fund nodes, with two leaves and
    // one.
    qrytreeFundRight->SetBeginBuildTree([this](TDBTreeNode* Root) {
        TKwField& fundName = qryFundRight->FieldByName(QStringLiteral("vc_fund_name"));
        TKwField& assetName = qryFundRight->FieldByName(QStringLiteral("vc_asset_name"));
        std::vector<std::pair<QString, TjwTreeNode*>> funds;
        for (int r = 1; r <= qryFundRight->RecordCount(); ++r) {
            qryFundRight->SetRecNo(r);
            if (!unitsShown_) {
                Root->AddStockNode(nullptr, fundName.AsString(), -1, r);
                continue;
            }
            TjwTreeNode* fund = nullptr;
            for (const auto& [name, node] : funds)
                if (name == fundName.AsString())
                    fund = node;
            if (!fund) {
                fund = Root->AddClassNode(nullptr, fundName.AsString());
                funds.emplace_back(fundName.AsString(), fund);
            }
            Root->AddStockNode(fund, assetName.AsString(), -1, r);
        }
    });
    qrytreeFundRight->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& kind) {
        if (name.compare(u"bselect", Qt::CaseInsensitive) == 0)
            kind = gtCommon;
        else if (name.compare(u"en_normal_weight", Qt::CaseInsensitive) == 0 ||
                 name.compare(u"en_real_weight", Qt::CaseInsensitive) == 0)
            kind = gtSum;
    });
    // A fund row's tick goes down to its accounts; its weights are only their sums.
    qrytreeFundRight->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField* field, double,
                                         double groupNew, double, double rowValue, double& value) {
        // A group value of 1 ticks the account and 0 clears it; anything else leaves the account's
        // own tick.
        if (field && field->FieldName.compare(u"bselect", Qt::CaseInsensitive) == 0)
            value = groupNew == 0 || groupNew == 1 ? groupNew : rowValue;
        else
            value = -1e18;
    });

    link_ = new TKwGridTreeEx(qrytreeFundRight, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dbgridFundRight);
    // Typing is limited to the weight of an account row while the grid is editable. Fund rows
    // carry no l_asset_id, so their summed weights stay closed.
    link_->Model()->CanEditCell = [this](int row, int column) {
        TTreeRowData* r = RowAt(row);
        return gridEditable_ && column == ColumnOf("en_normal_weight") && r &&
               qrytreeFundRight->GetNodeInteger(F("l_asset_id"), r) > 0;
    };
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        return column == ColumnOf("en_normal_weight") && TypeWeight(row, value.toString());
    };
    link_->OnGetCellParams = [this](int, int column, bool selected, QFont&, QColor& back, QColor& fore) {
        if (selected) {
            back = QColor(255, 153, 102);
            if (column == 0)
                fore = Qt::black;
        }
    };
    // The tick column in the skin's pictures; a click ticks through the window.
    auto* ticks = new TSkinTickDelegate(this);
    ticks->SelectedBack = QColor(255, 153, 102);
    ticks->State = [this](const QModelIndex& Index) -> QVariant {
        TTreeRowData* row = RowAt(Index.row());
        return row ? QVariant(IsTicked(row) ? Qt::Checked : Qt::Unchecked) : QVariant();
    };
    // The state handed in is ignored; the tick is turned over from what the row holds when the
    // posted event arrives.
    ticks->OnTick = [this](const QModelIndex& Index, bool) {
        if (AccountGridEditable())
            ClickTick(Index.row());
    };
    dbgridFundRight->setItemDelegateForColumn(ColumnOf("bselect"), ticks);
    for (const TDataGridColumn& c : kColumns) {
        if (c.shown)
            dbgridFundRight->setColumnWidth(ColumnOf(c.field), c.width);
        else
            dbgridFundRight->setColumnHidden(ColumnOf(c.field), true);
    }
    dbgridFundRight->setColumnWidth(0, 170);

    kwqryFundStr = new TKWQuery(this);
    kwqryFundStr->setObjectName(QStringLiteral("kwqryFundStr"));
    kwqrytemp = new TKWQuery(this);
    kwqrytemp->setObjectName(QStringLiteral("kwqrytemp"));
    // Both queries have the same fields, which lets ReloadAccountWeights copy rows from kwqrytemp
    // into kwqryFundStr by name.
    for (TKWQuery* q : {kwqryFundStr, kwqrytemp}) {
        q->SetSyncReq(true);
        q->AddField(QStringLiteral("l_strategy_id"), kwfield::ftInteger);
        q->AddField(QStringLiteral("l_fundstr_id"), kwfield::ftInteger);
        q->AddField(QStringLiteral("l_fund_id"), kwfield::ftInteger);
        q->AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
        q->AddField(QStringLiteral("en_normal_weight"), kwfield::ftFloat);
        q->AddField(QStringLiteral("en_real_weight"), kwfield::ftFloat);
    }

    connect(btnCale, &QPushButton::clicked, this, [this] { NormaliseWeights(); });
    connect(actFundSelectAll, &QAction::triggered, this, [this] { SelectAllAccounts(); });
    connect(actFundSelectInvert, &QAction::triggered, this, [this] { InvertAccountSelection(); });
    connect(dbgridFundRight, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFundSelect->popup(dbgridFundRight->viewport()->mapToGlobal(at)); });
}

TjwTreeField* TfrmMESFundInfo::F(const char* Name) const
{
    return qrytreeFundRight->FindField(QString::fromLatin1(Name));
}

// The name must be one of the fields added in setupEditor, as the result of F is used without a
// test.
int TfrmMESFundInfo::ColumnOf(const char* Name) const
{
    return F(Name)->Index;
}

// Row counts visible nodes, so the same number can mean another row after a node is folded. The
// result is null when the tree is closed or no node is there, and callers test for it.
TTreeRowData* TfrmMESFundInfo::RowAt(int Row) const
{
    if (!qrytreeFundRight->Active())
        return nullptr;
    TjwTreeNode* n = qrytreeFundRight->GetRootNode()->GetVisibleNode(Row);
    return n ? n->RowData : nullptr;
}

bool TfrmMESFundInfo::IsTicked(TTreeRowData* Row)
{
    return Row && TickedText(qrytreeFundRight->GetNodeText(F("bselect"), Row));
}

// Walks the whole tree and collects the leaves, so it serves both the flat list and the accounts
// under funds. The pointers must not be used after WriteWeights, which closes and reopens the
// tree.
std::vector<TTreeRowData*> TfrmMESFundInfo::AccountRows() const
{
    std::vector<TTreeRowData*> rows;
    if (!qrytreeFundRight->Active())
        return rows;
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (c->RowData && !c->HasChildren())
                rows.push_back(c->RowData);
            walk(c);
        }
    };
    walk(qrytreeFundRight->GetRootNode());
    return rows;
}

std::vector<TAccountWeight> TfrmMESFundInfo::AccountWeights()
{
    std::vector<TAccountWeight> weights;
    for (TTreeRowData* r : AccountRows()) {
        TAccountWeight w;
        w.FundId = int(qrytreeFundRight->GetNodeInteger(F("l_fund_id"), r));
        w.AssetId = int(qrytreeFundRight->GetNodeInteger(F("l_asset_id"), r));
        w.Ticked = IsTicked(r);
        w.Normal = qrytreeFundRight->GetNodeFloat(F("en_normal_weight"), r);
        w.Real = qrytreeFundRight->GetNodeFloat(F("en_real_weight"), r);
        weights.push_back(w);
    }
    return weights;
}

void TfrmMESFundInfo::WriteWeights(const std::vector<TAccountWeight>& Rows)
{
    if (!qryFundRight->Active())
        return;
    // Every account in one pass over the query's rows, then the tree built again over them: a
    // write per cell through the tree would sum the ancestors again for each one.
    QHash<qint64, const TAccountWeight*> byAccount;
    byAccount.reserve(qsizetype(Rows.size()));
    // The key holds the fund id in the upper 32 bits and the account id in the lower: fund 3 with
    // account 7 gives 12884901895. The quint32 cast stops a negative account id from spreading its
    // sign over the fund's half. The hash points into Rows, which stays unchanged here.
    for (const TAccountWeight& w : Rows)
        byAccount.insert((qint64(w.FundId) << 32) | quint32(w.AssetId), &w);
    const int fund = qryFundRight->FieldByName(QStringLiteral("l_fund_id")).Index();
    const int asset = qryFundRight->FieldByName(QStringLiteral("l_asset_id")).Index();
    const int tick = qryFundRight->FieldByName(QStringLiteral("bselect")).Index();
    const int normal = qryFundRight->FieldByName(QStringLiteral("en_normal_weight")).Index();
    const int real = qryFundRight->FieldByName(QStringLiteral("en_real_weight")).Index();
    qryFundRight->ModifyRows([&](int row, TKwRowTexts& t) {
        const qint64 key = (qryFundRight->TextAt(row, fund).toLongLong() << 32) |
                           quint32(qryFundRight->TextAt(row, asset).toLongLong());
        const TAccountWeight* w = byAccount.value(key);
        if (!w)
            return;
        t.Set(tick, w->Ticked ? QStringLiteral("1") : QStringLiteral("0"));
        t.Set(normal, w->Normal);
        t.Set(real, w->Real);
    });
    qrytreeFundRight->BeginUpdate();
    // Reopening builds the nodes over the changed rows. Row pointers taken before this are not to
    // be used any more.
    qrytreeFundRight->Close();
    qrytreeFundRight->Open();
    qrytreeFundRight->FullExpand(true);
    qrytreeFundRight->EndUpdate();
    dbgridFundRight->viewport()->update();
}

// The one switch for user changes: cell editing, typed weights, ticks and the two menu actions all
// test it. WriteWeights does not, so code can still fill a closed grid.
void TfrmMESFundInfo::SetGridEditable(bool On)
{
    gridEditable_ = On;
}

void TfrmMESFundInfo::SetStrategyMode(int Mode)
{
    TfrmMESBase::SetStrategyMode(Mode);
    if (Mode == 2) {
        btnCale->hide();
        btnclose->hide();
        // With no signal and slot named, this drops every connection from btnNo to this form, any
        // made by the base included, before the button is tied to closing with a rejected result.
        disconnect(btnNo, nullptr, this, nullptr);
        connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    } else if (Mode == 3) {
        SetCaption(QStringLiteral("帐户策略保存"));
        pnlHeader->show();
    }
}

// The saved weights and the tree are loaded first, because showing a strategy matches one against
// the other.
void TfrmMESFundInfo::FormShow()
{
    ReloadAccountWeights();
    LoadAccountTree();
    // The caller's accounts go in at the first show only, once the tree they are matched against
    // is open.
    const bool first = !Shown;
    if (first && FormMode == 3)
        ApplyPresetWeights();
    TfrmMESBase::FormShow();
    qryStrategyAfterScroll();
    if (FormMode == 2 && PreselectedStrategyId != 0 && !ListEmpty()) {
        qryStrategy->Locate(QStringLiteral("l_strategy_id"), PreselectedStrategyId);
        qryStrategyAfterScroll();
    }
    if (FormMode == 3)
        for (TBcEdit* e : {bcStrategyNo, bcStrategyName, bcMemo, bcMesCreater, bcCreateTime, bcMesModifier, bcModifyTime})
            e->SetValue(QString());
    RestoreGridLayout(dbgridMes, QStringLiteral("querydesk"), GridLayoutName);
    RestoreGridLayout(dbgridFundRight, QStringLiteral("querydesk"), QStringLiteral("TfrmMESFundInfo_Fund"));
    pnlMore->hide();
    btnMore->setText(QStringLiteral("更多"));
}

// Gets one row per account; one without a valuation still appears, with an asset value of 0. The
// select brings no tick or weights: those are filled in afterwards through WriteWeights. The tree
// is reopened after the query so that it is built over the new rows.
void TfrmMESFundInfo::LoadAccountTree()
{
    qrytreeFundRight->BeginUpdate();
    qryFundRight->Close();
    // Type 8 accounts the operator may trade himself (not through a role) on the exchanges.
    // Status "2" is what these accounts are kept under; "1" is the demo's normal status.
    qryFundRight->SetSQLText(QStringLiteral(
        "select f.l_fund_id, f.vc_fund_name, a.l_asset_id, a.vc_asset_name, nvl(v.en_asset_value, 0) en_asset_value, "
        "f.vc_currency_no from tfundinfo f join tasset a on a.l_fund_id = f.l_fund_id "
        "join TOPFUNDRIGHT r on r.l_fund_id = a.l_fund_id and r.l_asset_id = a.l_asset_id "
        "left join vassetday v on v.l_asset_id = a.l_asset_id "
        "where r.l_role_id = -1 and r.l_operator_no = :operator_no and r.c_layer = '2' and instr(r.vc_rights, '2') > 0 "
        "and r.l_fund_id <> -1 and f.c_fund_type = '8' and f.c_fund_status in ('1', '2') "
        "and (instr(f.VC_PERMIT_MARKET, '1') > 0 or instr(f.VC_PERMIT_MARKET, '2') > 0 or "
        "instr(f.VC_PERMIT_MARKET, 'H') > 0) and f.l_company_no = :company_no order by f.l_fund_id, a.l_asset_id"));
    qryFundRight->ParamByName(QStringLiteral("operator_no")).Value = OperatorNo.trimmed().toLongLong();
    qryFundRight->ParamByName(QStringLiteral("company_no")).Value = CompanyNo.trimmed().toLongLong();
    qryFundRight->Open();
    qrytreeFundRight->Close();
    qrytreeFundRight->Open();
    qrytreeFundRight->FullExpand(true);
    qrytreeFundRight->EndUpdate();
}

// Reads the weights of all strategies that pass the filter at once; LoadStrategyWeights later
// picks those of one strategy without a query.
void TfrmMESFundInfo::LoadStrategyDetail()
{
    kwqryFundStr->BeginUpdate();
    kwqryFundStr->Close();
    kwqryFundStr->SetSQLText(QStringLiteral("select t.l_fundstr_id, t.l_strategy_id, t.l_fund_id, t.l_asset_id, "
                                            "t.en_normal_weight, t.en_real_weight from TFUNDSTRATEGY t join TSTRATEGYS tsr "
                                            "on tsr.l_strategy_id = t.l_strategy_id where ") +
                             BuildStrategyFilter());
    BindStrategyFilter(*kwqryFundStr, StrategyType, OperatorNo, CompanyNo, EffectType);
    kwqryFundStr->Open();
    kwqryFundStr->EndUpdate();
}

// Refreshes one strategy's rows in kwqryFundStr after a save instead of reading all of them again.
// With 0 as the id, or before the first load, it reads everything.
void TfrmMESFundInfo::ReloadAccountWeights(int StrategyId)
{
    if (StrategyId == 0 || !kwqryFundStr->Active()) {
        LoadStrategyDetail();
        return;
    }
    kwqrytemp->Close();
    kwqrytemp->SetSQLText(QStringLiteral("select t.l_fundstr_id, t.l_strategy_id, t.l_fund_id, t.l_asset_id, "
                                         "t.en_normal_weight, t.en_real_weight from TFUNDSTRATEGY t where "
                                         "t.l_strategy_id = :strategy_id"));
    kwqrytemp->ParamByName(QStringLiteral("strategy_id")).Value = StrategyId;
    kwqrytemp->Open();
    kwqryFundStr->BeginUpdate();
    // Locate finds one row at a time, so deleting goes on until none is left; for a new strategy
    // there is none and the loop ends at once. Without this the old weights would stand beside the
    // new ones.
    while (!kwqryFundStr->IsEmpty() && kwqryFundStr->Locate(QStringLiteral("l_strategy_id"), StrategyId))
        kwqryFundStr->Delete();
    for (kwqrytemp->First(); !kwqrytemp->Eof(); kwqrytemp->Next()) {
        kwqryFundStr->Append();
        for (const char* f :
             {"l_fundstr_id", "l_strategy_id", "l_fund_id", "l_asset_id", "en_normal_weight", "en_real_weight"})
            kwqryFundStr->FieldByName(QString::fromLatin1(f))
                .SetValue(kwqrytemp->FieldByName(QString::fromLatin1(f)).Value());
        kwqryFundStr->Post();
    }
    kwqryFundStr->EndUpdate();
}

// Weight 1 for every account makes equal shares the starting point: ticking four and pressing 计算
// gives 25 each.
void TfrmMESFundInfo::DefaultWeights()
{
    std::vector<TAccountWeight> rows = AccountWeights();
    for (TAccountWeight& r : rows) {
        r.Ticked = false;
        r.Normal = 1;
        r.Real = 0;
    }
    WriteWeights(rows);
}

// Ticks the accounts of one strategy with their saved weights; the rest fall back to unticked with
// weight 1. Percentages are shown as stored, not worked out again.
void TfrmMESFundInfo::LoadStrategyWeights(int StrategyId)
{
    if (!qrytreeFundRight->Active())
        return;
    std::vector<TAccountWeight> rows = AccountWeights();
    for (TAccountWeight& r : rows) {
        r.Ticked = false;
        r.Normal = 1;
        r.Real = 0;
    }
    if (kwqryFundStr->Active()) {
        QHash<qint64, TAccountWeight*> byAccount;
        byAccount.reserve(qsizetype(rows.size()));
        for (TAccountWeight& r : rows)
            byAccount.insert((qint64(r.FundId) << 32) | quint32(r.AssetId), &r);
        const auto index = [this](const char* f) { return kwqryFundStr->FieldByName(QString::fromLatin1(f)).Index(); };
        const int strategy = index("l_strategy_id"), fund = index("l_fund_id"), asset = index("l_asset_id");
        const int normal = index("en_normal_weight"), real = index("en_real_weight");
        // TextAt and ValueAt count rows from 0, unlike SetRecNo in the tree building, which counts
        // from 1.
        for (int i = 0; i < kwqryFundStr->RecordCount(); ++i) {
            if (kwqryFundStr->TextAt(i, strategy).toInt() != StrategyId)
                continue;
            const qint64 key = (kwqryFundStr->TextAt(i, fund).toLongLong() << 32) |
                               quint32(kwqryFundStr->TextAt(i, asset).toLongLong());
            if (TAccountWeight* r = byAccount.value(key)) {
                r->Ticked = true;
                r->Normal = kwqryFundStr->ValueAt(i, normal).toDouble();
                r->Real = kwqryFundStr->ValueAt(i, real).toDouble();
            }
        }
    }
    WriteWeights(rows);
}

void TfrmMESFundInfo::NormaliseWeights()
{
    std::vector<TAccountWeight> rows = AccountWeights();
    NormaliseWeightRows(rows);
    WriteWeights(rows);
}

// Returns -1 outside save mode, 1 for an empty list and 0 when the accounts are taken. Before the
// form is shown they are only stored, as the tree is not loaded yet; FormShow applies them then.
int TfrmMESFundInfo::SetPresetWeights(const std::vector<TPresetWeight>& Items)
{
    if (FormMode != 3)
        return -1;
    if (Items.empty())
        return 1;
    PresetWeights = Items;
    if (Shown)
        ApplyPresetWeights();
    return 0;
}

// Replaces all ticks and weights by the caller's accounts, then works out the percentages. When an
// account is listed twice the last entry wins, since the inner loop does not stop at a match:
// weights 2 and then 5 leave 5.
void TfrmMESFundInfo::ApplyPresetWeights()
{
    if (FormMode != 3 || PresetWeights.empty() || !qrytreeFundRight->Active())
        return;
    std::vector<TAccountWeight> rows = AccountWeights();
    for (TAccountWeight& r : rows) {
        r.Ticked = false;
        r.Normal = 1;
        r.Real = 0;
        for (const TPresetWeight& p : PresetWeights)
            if (p.FundId == r.FundId && p.AssetId == r.AssetId) {
                r.Ticked = true;
                r.Normal = p.Weight;
            }
    }
    NormaliseWeightRows(rows);
    WriteWeights(rows);
}

void TfrmMESFundInfo::SelectAllAccounts()
{
    if (!gridEditable_)
        return;
    std::vector<TAccountWeight> rows = AccountWeights();
    for (TAccountWeight& r : rows)
        if (r.FundId > 0)
            r.Ticked = true;
    NormaliseWeightRows(rows);
    WriteWeights(rows);
}

// With weights 1, 1 and 2 and just the first ticked, inverting ticks the other two, whose
// percentages become 33.3333 and 66.6667.
void TfrmMESFundInfo::InvertAccountSelection()
{
    if (!gridEditable_)
        return;
    std::vector<TAccountWeight> rows = AccountWeights();
    for (TAccountWeight& r : rows)
        if (r.FundId > 0)
            r.Ticked = !r.Ticked;
    NormaliseWeightRows(rows);
    WriteWeights(rows);
}

// Only weights change here. The percentages wait for 计算 or for the save, which normalises again.
bool TfrmMESFundInfo::TypeWeight(int Row, const QString& Text)
{
    TTreeRowData* row = RowAt(Row);
    if (!row || !gridEditable_)
        return false;
    double value = 0;
    const QString fault = WeightFault(Text, value);
    if (!fault.isEmpty()) {
        ShowMessageBox(fault, QStringLiteral("提示"));
        return false;
    }
    qrytreeFundRight->SetFieldFloat(F("en_normal_weight"), row, value);
    return true;
}

// The tick is posted instead of applied here, so the view finishes handling the click before the
// tree changes under it. Qt owns the event once posted and deletes it.
void TfrmMESFundInfo::ClickTick(int Row)
{
    if (!gridEditable_ || !RowAt(Row))
        return;
    QCoreApplication::postEvent(this, new TTickEvent(Row));
}

bool TfrmMESFundInfo::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmTickRow)) {
        TTreeRowData* row = RowAt(static_cast<TTickEvent*>(e)->Row);
        // Checked again because the tree or the edit state may have changed between the click and
        // this event.
        if (row && gridEditable_) {
            qrytreeFundRight->BeginUpdate();
            qrytreeFundRight->SetFieldText(F("bselect"), row, IsTicked(row) ? QStringLiteral("0") : QStringLiteral("1"));
            qrytreeFundRight->EndUpdate();
            dbgridFundRight->viewport()->update();
        }
        return true;
    }
    return TfrmMESBase::event(e);
}

bool TfrmMESFundInfo::ShowStrategyDetail()
{
    if (ListEmpty()) {
        btnModify->setEnabled(false);
        btnDelete->setEnabled(false);
        // Save mode keeps the caller's accounts and an editable name with no strategy yet.
        if (FormMode == 3) {
            EditState = 1;
            SetCommonReadOnly(false);
            SetGridEditable(true);
            btnCale->setEnabled(true);
            return true;
        }
        ClearStrategyDetail();
        return false;
    }
    btnModify->setEnabled(true);
    btnDelete->setEnabled(true);
    ShowCommonDetail();
    SetCommonReadOnly(true);
    // Save mode leaves the tree alone, so the caller's accounts are not overwritten by the current
    // strategy's. EditState 2 is provisional: btnYesClick sets it anew from the typed name.
    if (FormMode == 3) {
        EditState = 2;
        SetGridEditable(true);
        SetCommonReadOnly(false);
        btnYes->setEnabled(true);
        btnCale->setEnabled(true);
        return true;
    }
    LoadStrategyWeights(CurrentStrategyId());
    EditState = 0;
    SetGridEditable(false);
    if (FormMode == 1) {
        btnYes->setEnabled(false);
        btnCale->setEnabled(false);
    }
    return true;
}

void TfrmMESFundInfo::ClearStrategyDetail()
{
    TfrmMESBase::ClearStrategyDetail();
    SetCommonReadOnly(true);
    dbgridMes->setEnabled(true);
    SetGridEditable(false);
    if (qrytreeFundRight->Active()) {
        std::vector<TAccountWeight> rows = AccountWeights();
        for (TAccountWeight& r : rows) {
            r.Ticked = false;
            // The weight is 0 here, unlike the 1 of DefaultWeights; btnAddClick puts the 1 back
            // before anything is ticked.
            r.Normal = 0;
            r.Real = 0;
        }
        WriteWeights(rows);
    }
    bcStrategyName->SetFocus();
}

void TfrmMESFundInfo::btnAddClick()
{
    TfrmMESBase::btnAddClick();
    btnCale->setEnabled(true);
    SetGridEditable(true);
    for (TBcEdit* e : {bcMesCreater, bcMesModifier, bcCreateTime, bcModifyTime, bcStrategyNo, bcStrategyName, bcMemo})
        e->SetValue(QString());
    dbgridMes->setEnabled(false);
    SetCommonReadOnly(false);
    bcStrategyName->SetFocus();
    DefaultWeights();
}

void TfrmMESFundInfo::btnModifyClick()
{
    TfrmMESBase::btnModifyClick();
    if (EditState != 2)
        return;
    dbgridMes->setEnabled(false);
    btnCale->setEnabled(true);
    SetGridEditable(true);
    SetCommonReadOnly(false);
    bcStrategyName->SetFocus();
}

void TfrmMESFundInfo::btnNoClick()
{
    RemovePlaceholder();
    TfrmMESBase::btnNoClick();
    btnCale->setEnabled(false);
    dbgridMes->setEnabled(true);
    SetGridEditable(false);
}

// Select mode leaves the confirm to the base; the other modes are handled here in full. A refused
// check, a declined question or a failed save returns early, before the buttons and the grid are
// closed.
void TfrmMESFundInfo::btnYesClick()
{
    if (FormMode == 2) {
        TfrmMESBase::btnYesClick();
        return;
    }
    if (!CheckBeforeConfirm())
        return;
    if (FormMode == 3) {
        // A name equal to the current row's means an update, after a question; any other name, or
        // an empty list, means a new strategy. With 甲 current, typing 甲 updates it and typing 乙
        // adds one.
        if (ListEmpty() || bcStrategyName->GetValue() != CurrentText("vc_strategy_name")) {
            EditState = 1;
        } else {
            if (!ShowYesNoBox(1, QStringLiteral("确定更新策略[") + bcStrategyName->GetValue() + QStringLiteral("]的设置?"),
                              QStringLiteral("提示")))
                return;
            EditState = 2;
        }
    }
    if (!SaveStrategy())
        return;
    btnYes->setEnabled(false);
    btnCale->setEnabled(false);
    btnNo->setEnabled(false);
    SetGridEditable(false);
    dbgridMes->setEnabled(true);
    EditState = 0;
    // SaveStrategy has already turned FormMode from 3 to 1, so this shows the current strategy the
    // way browsing does.
    qryStrategyAfterScroll();
}

bool TfrmMESFundInfo::SaveStrategy()
{
    // The user may have typed weights or ticked accounts after the last 计算; the percentages sent
    // must belong to the weights sent.
    NormaliseWeights();
    TSTRATEGYS head;
    FillHead(head);
    head.l_coperator_no = head.l_moperator_no = OperatorNo.trimmed().toInt();
    std::vector<TFUNDSTRATEGY> rows;
    // Account rows only: a fund row names no account of its own.
    for (const TAccountWeight& w : AccountWeights())
        if (w.Ticked && w.FundId > 0 && w.AssetId > 0) {
            TFUNDSTRATEGY r;
            r.l_strategy_id = head.l_strategy_id;
            r.l_fund_id = w.FundId;
            r.l_asset_id = w.AssetId;
            r.en_normal_weight = w.Normal;
            r.en_real_weight = w.Real;
            rows.push_back(r);
        }
    int newId = 0;
    if (!CallStrategyService(
            head,
            [&rows](TBizPacker& p) {
                if (rows.empty())
                    return;
                p.AddDataset(QStringLiteral("TFUNDSTRATEGY"));
                TObjectRowPacker packer(&p, TFUNDSTRATEGY(), 12);
                for (const TFUNDSTRATEGY& r : rows)
                    packer.Put(r);
            },
            newId))
        return false;
    // An add takes its id from the service; otherwise it is the one already in the head. EditState
    // is copied first so that the list update cannot affect the tests below.
    const int action = EditState;
    const int id = action == 1 ? newId : head.l_strategy_id;
    UpdateListAfterSave(newId);
    if (action == 1 || action == 2) {
        // First the fetched rows, then the tree from them; the other way round would show the
        // weights from before the save.
        ReloadAccountWeights(id);
        LoadStrategyWeights(id);
    }
    // The caller's accounts are now an ordinary saved strategy, so the form goes on as a
    // maintenance editor.
    if (FormMode == 3)
        FormMode = 1;
    return true;
}

}  // namespace orders
