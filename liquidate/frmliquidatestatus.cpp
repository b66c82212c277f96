#include "liquidate/frmliquidatestatus.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "liquidate/liquidatestatusview.h"
#include "liquidate/liquidatetree.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace liquidate {

const TLiquidStep kLiquidSteps[10] = {
    {"BtnTradeData", "交易数据接收", "C_TRADEDATA_STATUS"},   {"BtnLiquidData", "清算数据接收", "C_LIQUIDDATA_STATUS"},
    {"BtnAssetData", "资产数据接收", "C_ASSETDATA_STATUS"},   {"BtnDataDeal", "数据处理", "C_DATADEAL_STATUS"},
    {"BtnClearing", "清算处理", "C_CLEARING_STATUS"},         {"BtnSettle", "结算处理", "C_SETTLE_STATUS"},
    {"BtnInitial", "日初始化", "C_INITIAL_STATUS"},           {"BtnClearAsset", "清算资产核对", "C_CLEARASSET_STATUS"},
    {"BtnTradeAsset", "交易资产核对", "C_TRADEASSET_STATUS"}, {"BtnFinish", "清算完成", "C_FINISH_STATUS"},
};

namespace {

enum { kTrade, kLiquid, kAsset, kDataDeal, kClearing, kSettle, kInitial, kClearAsset, kTradeAsset, kFinish };

// Columns of the tree dataset, in the grid's order; the last three stay hidden.
constexpr int kTreeColumn = 0, kDealFlagColumn = 1, kFirstStatusColumn = 2, kDateColumn = 12, kBrokerColumn = 13,
              kReadOnlyColumn = 14;

const char* StatusPicture(const QString& v)
{
    if (v == u"0")
        return "png.liquid.icoUnEnable";
    if (v == u"1")
        return "png.liquid.icoRight";
    if (v == u"2")
        return "png.liquid.icoError";
    return nullptr;
}

// The status columns' cells are their pictures and the tick column's a check box; every other
// cell the tree draws.
class TStatusDelegate : public QStyledItemDelegate {
public:
    TStatusDelegate(TKwGridTreeEx* link, std::function<bool()> tickable, QObject* parent)
        : QStyledItemDelegate(parent), link_(link), tickable_(std::move(tickable))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int c = index.column();
        if (c == kDealFlagColumn) {
            PaintTick(p, option, index);
            return;
        }
        if (c >= kFirstStatusColumn && c < kFirstStatusColumn + 10) {
            if (const char* key = StatusPicture(index.data(Qt::DisplayRole).toString())) {
                p->fillRect(option.rect,
                            (option.state & QStyle::State_Selected) ? option.palette.highlight() : option.palette.base());
                DrawSkinImageCentered(key, p, option.rect);
                return;
            }
        }
        link_->DrawColumnCell(p, option, index);
    }
    // Rows 18 pixels high, whatever the font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 18};
    }

private:
    // A box on every row, unticked until a step ticks it; greyed while no step is selected,
    // when a click changes nothing.
    void PaintTick(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        o.text.clear();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, w);
        o.features |= QStyleOptionViewItem::HasCheckIndicator;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        o.checkState = ticked ? Qt::Checked : Qt::Unchecked;
        QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
        box.moveCenter(option.rect.center());
        o.rect = box;
        o.state &= ~QStyle::State_HasFocus;
        o.state |= ticked ? QStyle::State_On : QStyle::State_Off;
        const bool greyed = !tickable_();
        p->save();
        if (greyed) {
            // Faded as the skin fades a disabled box.
            o.state &= ~QStyle::State_Enabled;
            o.palette.setCurrentColorGroup(QPalette::Disabled);
            p->setOpacity(0.5);
        }
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &o, p, w);
        p->restore();
    }

    TKwGridTreeEx* link_;
    std::function<bool()> tickable_;
};

bool Done(const QString& v)
{
    return v == u"1";
}

}  // namespace

bool StepOpenFor(const QString& Step, const QString (&s)[10])
{
    if (Step == u"BtnTradeData" || Step == u"BtnLiquidData")
        return !Done(s[kDataDeal]);
    if (Step == u"BtnAssetData")
        return !Done(s[kClearAsset]);
    if (Step == u"BtnDataDeal")
        return Done(s[kTrade]) && Done(s[kLiquid]) && !Done(s[kClearing]);
    if (Step == u"BtnClearing")
        return Done(s[kDataDeal]) && !Done(s[kSettle]);
    if (Step == u"BtnSettle")
        return Done(s[kClearing]) && !Done(s[kInitial]);
    if (Step == u"BtnInitial")
        return Done(s[kSettle]) && !Done(s[kClearAsset]);
    if (Step == u"BtnClearAsset")
        return Done(s[kInitial]) && Done(s[kAsset]) && !Done(s[kFinish]);
    if (Step == u"BtnTradeAsset")
        return Done(s[kClearAsset]) && Done(s[kTradeAsset]);
    if (Step == u"BtnFinish")
        return Done(s[kTradeAsset]);
    return false;
}

TfrmLiquidateStatus* LiquidateStatusIn(QWidget* Parent)
{
    auto* view = new TfrmLiquidateStatus();
    if (Parent)
        EmbedFormInTab(view, Parent);
    else
        view->show();
    return view;
}

TfrmLiquidateStatus::TfrmLiquidateStatus(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmLiquidateStatus"));
    setWindowTitle(QStringLiteral("账户清算状态"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    dgLiqstatusList = new TKwTreeGrid(Client());
    dgLiqstatusList->setObjectName(QStringLiteral("dgLiqstatusList"));
    dgLiqstatusList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgLiqstatusList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(dgLiqstatusList, 1);
    auto* bottom = new QHBoxLayout;
    chkBroker = new QCheckBox(QStringLiteral("按券商展开"), Client());
    chkBroker->setObjectName(QStringLiteral("chkBroker"));
    chkAll = new QCheckBox(QStringLiteral("全选"), Client());
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setEnabled(false);
    chkRevert = new QCheckBox(QStringLiteral("反选"), Client());
    chkRevert->setObjectName(QStringLiteral("chkRevert"));
    chkRevert->setEnabled(false);
    bottom->addWidget(chkBroker);
    bottom->addWidget(chkAll);
    bottom->addWidget(chkRevert);
    bottom->addStretch(1);
    root->addLayout(bottom);

    qryLiqstatus = new TKWQuery(this);
    qryLiqstatus->setObjectName(QStringLiteral("qryLiqstatus"));
    qryLiqstatus->SetQueryName(QStringLiteral("LiquidateStatus"));
    kwtrqry = new TKWTreeQry(this);
    kwtrqry->setObjectName(QStringLiteral("kwtrqry"));
    SetUpFields();
    link_ = std::make_unique<TKwGridTreeEx>(kwtrqry);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dgLiqstatusList);
    dgLiqstatusList->setItemDelegate(new TStatusDelegate(
        link_.get(), [this] { return dealFlagWritable_; }, dgLiqstatusList));
    dgLiqstatusList->header()->setSectionsClickable(true);

    // FormCreate
    connect(chkBroker, &QCheckBox::clicked, this, [this] { chkBrokerClick(); });
    connect(chkAll, &QCheckBox::clicked, this, [this] { chkAllClick(); });
    connect(chkRevert, &QCheckBox::clicked, this, [this] { chkRevertClick(); });
    connect(dgLiqstatusList, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { dgLiqstatusListCellClick(index.row(), index.column()); });
}

TfrmLiquidateStatus::~TfrmLiquidateStatus()
{
    kwtrqry->Close();
}

void TfrmLiquidateStatus::SetUpFields()
{
    kwtrqry->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    kwtrqry->Fields(0).DisplayLabel = QStringLiteral("公司/账户");
    // The tick lives in the tree's rows only.
    kwtrqry->AddField(QStringLiteral("DealFlag"), kwfield::ftBoolean, 0, false, TKwFieldDef::fkInternalCalc);
    dealFlag_ = &kwtrqry->Fields(kDealFlagColumn);
    dealFlag_->DisplayLabel = QStringLiteral("是否选择");
    for (int i = 0; i < 10; ++i) {
        kwtrqry->AddField(QString::fromLatin1(kLiquidSteps[i].Column), kwfield::ftString, 1);
        status_[i] = &kwtrqry->Fields(kFirstStatusColumn + i);
        status_[i]->DisplayLabel = QString::fromUtf8(kLiquidSteps[i].Caption);
    }
    kwtrqry->AddField(QStringLiteral("L_DATE"), kwfield::ftInteger);
    TjwTreeField& date = kwtrqry->Fields(kDateColumn);
    date.DisplayLabel = QStringLiteral("日期");
    // yyyymmdd shown as yyyy-mm-dd; a text that cannot be cut shows empty.
    date.OnGetText = [](int, const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.size() < 8)
            return QString();
        return t.mid(0, 4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.mid(6, 2);
    };
    kwtrqry->AddField(QStringLiteral("VC_BROKER_NO"), kwfield::ftString, 16);
    TjwTreeField& broker = kwtrqry->Fields(kBrokerColumn);
    broker.DisplayLabel = QStringLiteral("券商");
    broker.OnGetText = [](int, const QString& text) {
        if (text.trimmed().isEmpty())
            return QString();
        QString name;
        TMemStoreRef<IBroker> brokers("Broker");
        if (brokers.get())
            brokers->GetBrokerName(text.trimmed(), name);
        return name;
    };
    kwtrqry->AddField(QStringLiteral("ReadOnly"), kwfield::ftBoolean, 0, false, TKwFieldDef::fkInternalCalc);
    readOnly_ = &kwtrqry->Fields(kReadOnlyColumn);
    readOnly_->DisplayLabel = QStringLiteral("只读");
    kwtrqry->AddField(QStringLiteral("L_FUND_ID"), kwfield::ftInteger);
    kwtrqry->AddField(QStringLiteral("L_COMPANY_NO"), kwfield::ftInteger);

    kwtrqry->SetQueryData(qryLiqstatus);
    kwtrqry->SetNodeCalcType(TNodeCalcType::CTAll);
    kwtrqry->SetShowSubDataCount(false);
    kwtrqry->SetBeginBuildTree([this](TDBTreeNode* root) { kwtrqryBeginBuildTree(root); });
    kwtrqry->SetOnGetFieldGroupType(
        [this](const QString& name, TColFieldGroupType& type) { kwtrqryGetFieldGroupType(name, type); });
    kwtrqry->SetOnShareValue([this](TjwTreeNode*, TjwTreeNode* sub, TColFieldGroupType type, TjwTreeField*, double,
                                    double groupNew, double, double rowValue,
                                    double& newValue) { kwtrqryShareValue(sub, type, groupNew, rowValue, newValue); });
}

// A level-1 node's tick is shared with its accounts.
void TfrmLiquidateStatus::kwtrqryGetFieldGroupType(const QString& Name, TColFieldGroupType& Type)
{
    if (Name.compare(QLatin1String("DEALFLAG"), Qt::CaseInsensitive) == 0)
        Type = gtCommon;
}

void TfrmLiquidateStatus::kwtrqryShareValue(TjwTreeNode* Sub, TColFieldGroupType Type, double GroupNew, double RowValue,
                                            double& NewValue)
{
    if (selecting_) {
        NewValue = RowValue;
        return;
    }
    if (Type == gtCommon)
        NewValue = GroupNew == 0 ? 0 : GroupNew == 1 ? 1 : GroupNew;
    // A read-only account is never ticked from its company or broker.
    if (Sub->RowData && Text(Sub->RowData, readOnly_).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        NewValue = 0;
}

QString TfrmLiquidateStatus::Text(TTreeRowData* Row, TjwTreeField* Field) const
{
    return kwtrqry->GetNodeText(Field, Row);
}

void TfrmLiquidateStatus::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        FormShow();
    }
}

void TfrmLiquidateStatus::FormShow()
{
    qryLiqstatus->Close();
    kwtrqry->Close();
    kwtrqry->Open();
    // Every account in sight for ticking.
    kwtrqry->FullExpand(true);
    for (int c = kReadOnlyColumn; c < kwtrqry->FieldCount(); ++c)
        dgLiqstatusList->setColumnHidden(c, true);
    dgLiqstatusList->setColumnWidth(kTreeColumn, 170);
    dgLiqstatusList->setColumnWidth(kDealFlagColumn, 64);
    for (int c = kFirstStatusColumn; c < kFirstStatusColumn + 10; ++c)
        dgLiqstatusList->setColumnWidth(c, 84);
    dgLiqstatusList->setUniformRowHeights(true);
    // The accounts and their ticks stay in sight while the steps scroll.
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(dgLiqstatusList);
    features->FrozenCols = 2;
    features->ApplyFrozenCols();
}

void TfrmLiquidateStatus::kwtrqryBeginBuildTree(TDBTreeNode* Root)
{
    const bool byBroker = chkBroker->isChecked();
    kwtrqry->Fields(kTreeColumn).DisplayLabel = byBroker ? QStringLiteral("券商、账户") : QStringLiteral("公司/账户");
    dgLiqstatusList->setColumnHidden(kBrokerColumn, byBroker);
    TKWQuery groups;
    groups.SetQueryName(byBroker ? QStringLiteral("LiquidateStatus_Broker") : QStringLiteral("LiquidateStatus_Company"));
    groups.Open();
    if (!qryLiqstatus->Active())
        qryLiqstatus->Open();
    const TKwField* key = qryLiqstatus->FindField(byBroker ? QStringLiteral("vc_broker_no")
                                                           : QStringLiteral("l_company_no"));
    const TKwField* name = qryLiqstatus->FindField(QStringLiteral("vc_fund_name"));
    if (!key || !name)
        return;
    // Source rows by their grouping text, in source order.
    QHash<QString, std::vector<int>> members;
    const int rows = qryLiqstatus->RecordCount();
    for (int r = 0; r < rows; ++r)
        members[qryLiqstatus->TextAt(r, key->Index()).trimmed()].push_back(r);
    const QString groupKey = byBroker ? QStringLiteral("vc_broker_no") : QStringLiteral("l_company_no");
    const QString groupName = byBroker ? QStringLiteral("vc_broker_name") : QStringLiteral("vc_company_name");
    for (groups.First(); !groups.Eof(); groups.Next()) {
        TjwTreeNode* node = Root->AddClassNode(nullptr, groups.FieldByName(groupName).AsString());
        const auto it = members.constFind(groups.FieldByName(groupKey).AsString().trimmed());
        if (it == members.constEnd())
            continue;
        for (int r : *it)
            Root->AddStockNode(node, qryLiqstatus->TextAt(r, name->Index()), -1, r + 1);
    }
}

void TfrmLiquidateStatus::ForEachRow(const std::function<void(TTreeRowData*)>& Do, bool AccountsOnly)
{
    ForEachTreeRow(kwtrqry, Do, AccountsOnly);
}

void TfrmLiquidateStatus::Tick(TTreeRowData* Row, bool On)
{
    kwtrqry->SetFieldText(dealFlag_, Row, On ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmLiquidateStatus::SelectStep(const QString& StepName)
{
    step_ = StepName;
    if (!kwtrqry->Active())
        return;
    kwtrqry->BeginUpdate();
    dealFlagWritable_ = true;
    chkAll->setEnabled(true);
    chkRevert->setEnabled(true);
    selecting_ = true;
    struct Restore {
        TfrmLiquidateStatus* f;
        ~Restore()
        {
            f->selecting_ = false;
            f->kwtrqry->First();
            f->kwtrqry->EndUpdate();
        }
    } restore{this};
    bool known = false;
    for (const TLiquidStep& s : kLiquidSteps)
        known = known || StepName == QLatin1String(s.Button);
    ForEachRow(
        [&](TTreeRowData* row) {
            if (!known)
                return;
            QString status[10];
            for (int i = 0; i < 10; ++i)
                status[i] = Text(row, status_[i]).trimmed();
            const bool open = StepOpenFor(StepName, status);
            Tick(row, open);
            kwtrqry->SetFieldText(readOnly_, row, open ? QStringLiteral("False") : QStringLiteral("True"));
        },
        false);
}

void TfrmLiquidateStatus::dgLiqstatusListCellClick(int Row, int Column)
{
    if (!kwtrqry->Active() || Column < 0 || Column >= kwtrqry->FieldCount())
        return;
    if (kwtrqry->Fields(Column).FieldName.compare(QLatin1String("DEALFLAG"), Qt::CaseInsensitive) != 0 || !dealFlagWritable_)
        return;
    TjwTreeNode* node = kwtrqry->GetRootNode()->GetVisibleNode(Row);
    if (!node || !node->RowData)
        return;
    kwtrqry->BeginUpdate();
    Tick(node->RowData, !RowTicked(Row));
    kwtrqry->EndUpdate();
}

void TfrmLiquidateStatus::chkAllClick()
{
    if (!kwtrqry->Active())
        return;
    const bool on = chkAll->isChecked();
    WithTreeExpanded(kwtrqry, [&] {
        selecting_ = true;
        ForEachRow([&](TTreeRowData* row) { Tick(row, on); }, true);
        selecting_ = false;
    });
}

void TfrmLiquidateStatus::chkRevertClick()
{
    if (!kwtrqry->Active())
        return;
    WithTreeExpanded(kwtrqry, [&] {
        selecting_ = true;
        ForEachRow(
            [&](TTreeRowData* row) {
                const QString v = Text(row, dealFlag_).trimmed();
                const bool was = !v.isEmpty() && v != u"0" && v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
                Tick(row, !was);
            },
            true);
        selecting_ = false;
    });
}

void TfrmLiquidateStatus::chkBrokerClick()
{
    kwtrqry->BeginUpdate();
    kwtrqry->SaveExpandState();
    struct End {
        TjwTreeDataSet* t;
        ~End()
        {
            t->RestoreExpandState();
            t->EndUpdate();
        }
    } end{kwtrqry};
    kwtrqry->Close();
    kwtrqry->Open();
}

void TfrmLiquidateStatus::GetCheckedAccounts(std::vector<TTradeDataPkg>& List)
{
    if (!kwtrqry->Active() || !qryLiqstatus->Active())
        return;
    const auto col = [this](const char* name) {
        const TKwField* f = qryLiqstatus->FindField(QString::fromLatin1(name));
        return f ? f->Index() : -1;
    };
    const int fund = col("L_FUND_ID"), date = col("L_LIQUIDATE_DATE"), branch = col("L_SECURITIES_BRANCH"),
              account = col("VC_CAPITAL_ACCOUNT"), password = col("VC_CAPITAL_PASSWORD"), op = col("VC_OP_CODE"),
              opPassword = col("VC_OP_PASSWORD"), login = col("C_BROKER_LOGIN_TYPE");
    const auto at = [this](int row, int field) { return field < 0 ? QString() : qryLiqstatus->TextAt(row, field); };
    ForEachRow(
        [&](TTreeRowData* row) {
            const QString v = Text(row, dealFlag_).trimmed();
            const bool ticked = !v.isEmpty() && v != u"0" && v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
            const int src = row->SourceRecNo - 1;
            if (!ticked || row->IsGroup || src < 0 || src >= qryLiqstatus->RecordCount())
                return;
            TTradeDataPkg p;
            p.FundId = at(src, fund).toDouble() > 0 ? int(at(src, fund).toDouble()) : 0;
            if (p.FundId <= 0)
                return;
            p.LiquiDate = int(at(src, date).toDouble());
            p.Branch = at(src, branch).trimmed();
            p.CapitalAccount = at(src, account);
            p.CapitalPassword = at(src, password);
            p.OpCode = at(src, op);
            p.OpPassword = at(src, opPassword);
            p.LoginType = at(src, login);
            List.push_back(std::move(p));
        },
        false);
}

bool TfrmLiquidateStatus::RowTicked(int Row) const
{
    const QVariant v = kwtrqry->ValueAt(Row, kDealFlagColumn);
    return !v.isNull() && v.toBool();
}

int TfrmLiquidateStatus::RowLevel(int Row) const
{
    TjwTreeNode* node = kwtrqry->GetRootNode()->GetVisibleNode(Row);
    return node ? node->Level : -1;
}

int TfrmLiquidateStatus::ColumnOf(const char* FieldName) const
{
    TjwTreeField* f = kwtrqry->FindField(QString::fromLatin1(FieldName));
    return f ? f->Index : -1;
}

}  // namespace liquidate
