/*
 * Shows the records a risk check raised for a set of instructions and lets the user accept or
 * cancel. SetRiskResults hands over bar-separated text lines; on the first show, BuildTree turns
 * each distinct pair of combination id and security code into a tree node, and BuildRows then
 * turns the lines into rows of dsrisk. The two sides are tied by position: a key's index in keys_
 * is both its node's place under the root and the iFlag of its rows, so BuildTree has to run
 * first. Ticking or choosing a node rebuilds a filter on iFlag, and moving through the grid
 * refills the detail panel from the current row. The building_ flag keeps the tree's own signals
 * from re-entering the handlers while code changes the nodes.
 */
#include "orders/services/risk/formjudgerisk.h"

#include "orders/services/risk/showriskset.h"
#include "orders/services/risk/uriskinterface.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/business/k5public.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orders {

namespace {

constexpr int kStateRole = Qt::UserRole + 1;  // 1 not selected, 2 selected (root -1)
constexpr int kDataRole = Qt::UserRole + 2;   // "CanContinue" or "Stop"
const QString kCanContinue = QStringLiteral("CanContinue");
const QString kStop = QStringLiteral("Stop");
const QColor kStopColor(Qt::red);

QString DictionaryText(int no, const QString& key)
{
    return DictionaryName(no, key);
}

// Ids stay 0 and names stay empty for whatever could not be looked up, so a caller can use the
// result without testing it first.
struct CombiNames {
    int fundId = 0, assetId = 0, groupId = 0;
    QString fundName, assetName, groupName;
};

// Walks from the combination to its fund and asset, then searches the account groups for one that
// contains them. An unknown combination returns at once with zeros, and a store that is not
// available just leaves its own part blank. BuildTree calls this for each new node and BuildRows
// for each row it adds, so the group search is repeated for every one of them.
CombiNames NamesOfCombi(int combiId)
{
    CombiNames n;
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis.get() ? combis->GetCombi(combiId) : nullptr;
    if (!c)
        return n;
    n.fundId = c->FundId;
    n.assetId = c->AssetId;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (const RFundinfo* f = funds.get() ? funds->GetFund(n.fundId) : nullptr)
        n.fundName = GbkDecode(f->FundName);
    TMemStoreRef<IAsset> assets("Asset");
    if (const RAsset* a = assets.get() ? assets->GetAsset(n.assetId) : nullptr)
        n.assetName = GbkDecode(a->AssetName);
    // The account group whose members hold the unit (or its whole fund).
    TMemStoreRef<IAccountgroup> groups("Accountgroup");
    if (groups.get()) {
        QStringList all;
        groups->FillGroups(all);
        for (const QString& g : all) {
            // A group entry reads as id, bar, name, and the name is taken as everything after the
            // first bar, so a name that itself contains a bar stays whole.
            const int id = g.section(QLatin1Char('|'), 0, 0).toInt();
            QStringList members;
            groups->FillMembers(members, id);
            for (const QString& m : members) {
                // A member entry reads as fund, bar, asset. For fund 7 and asset 12, both "7|12"
                // and "7|0" match. An entry with no second part also matches, because an empty
                // text converts to 0.
                if (m.section(QLatin1Char('|'), 0, 0).toInt() == n.fundId &&
                    (m.section(QLatin1Char('|'), 1, 1).toInt() == n.assetId ||
                     m.section(QLatin1Char('|'), 1, 1).toInt() == 0)) {
                    n.groupId = id;
                    n.groupName = g.section(QLatin1Char('|'), 1);
                    break;
                }
            }
            // A non-zero id doubles as the found mark, so the first group that matches wins and
            // later ones are not read.
            if (n.groupId)
                break;
        }
    }
    return n;
}

// Gives null when the StockInfo store is not available; both users of this function test the
// pointer before reading from it.
const RStockinfo* Stock(const QString& interCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks.get() ? stocks->GetStock(interCode) : nullptr;
}

// A code that is not found gives an empty text, so node captions and grid cells show a blank there
// rather than the inner code.
QString ReportCode(const QString& interCode)
{
    const RStockinfo* s = Stock(interCode);
    return s ? GbkDecode(s->ReportCode) : QString();
}

// Only "0.00" is recognised by comparison; whatever else is passed gets three decimals with
// thousands separators. The mask is not parsed, so a new mask needs its own branch here.
QString FormatValue(double v, const char* mask)
{
    // "##,##0.000" and "0.00".
    if (qstrcmp(mask, "0.00") == 0)
        return QString::number(v, 'f', 2);
    // Grouping works on the absolute value so that a minus sign is not counted as a digit. For
    // -1234567.5 the digits are "1234567.500" with the dot at 7; commas go in at 4 and then at 1,
    // giving "1,234,567.500", and the sign is put back in front.
    QString digits = QString::number(std::abs(v), 'f', 3);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    // Running from the dot to the left keeps the remaining positions valid, because each insertion
    // shifts only the text to its right. Stopping above 0 avoids a leading comma for lengths such
    // as "123.000".
    for (qsizetype i = dot - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (v < 0 ? QStringLiteral("-") : QString()) + digits;
}

// The grid's texts: codes through their dictionaries, values by their value type.
QString RiskCellText(const TDataGridModel* Model, int Row, const QString& Field, const QString& Code)
{
    // Code "A" has a fixed text and does not go through the dictionary. Other codes do, and one
    // the dictionary does not know is shown as it is rather than as a blank.
    if (IsField(Field, "C_WARN_OPERATION")) {
        if (Code == QLatin1String("A"))
            return QStringLiteral("系统错误");
        const QString t = DictionaryText(11006, Code);
        return t.isEmpty() ? Code : t;
    }
    if (IsField(Field, "C_WARN_LEVEL")) {
        const QString t = DictionaryText(10046, Code);
        return t.isEmpty() ? Code : t;
    }
    // "0" is answered before the dictionary is asked. Unlike the two fields above, a code without
    // a dictionary text is not replaced by the raw code here.
    if (IsField(Field, "C_INVEST_TYPE"))
        return Code == QLatin1String("0") ? QStringLiteral("不区分") : DictionaryText(40351, Code);
    // The format depends on another field of the same row, c_valve_type. A stored "1500.0" shows
    // as "1500" for type 1 and as "1500.00" for type 2; other types keep the stored text, so a
    // type 3 ratio of 0.05 stays 0.05 here while the detail panel shows it as 5.00 percent.
    if (IsField(Field, "EN_SET_VALUE") || IsField(Field, "EN_FACT_VALUE")) {
        const QString type = Model->Raw(Row, QLatin1StringView("c_valve_type"));
        bool ok = false;
        const double v = Code.toDouble(&ok);
        // Text that is not a number, including an empty one, is shown unchanged; without this test
        // it would appear as 0.
        if (!ok)
            return Code;
        if (type == QLatin1String("1"))
            return QString::asprintf("%.0f", v);
        if (type == QLatin1String("2"))
            return QString::asprintf("%.2f", v);
        return Code;
    }
    if (IsField(Field, "L_FUND_ID")) {
        const QString name = FundName(Code.toInt());
        return name.isEmpty() ? Code : Code + QLatin1Char(' ') + name;
    }
    // Codes 1 to 4 map to places 0 to 3 of the table. The range test guards the array access, as
    // text that is not a number converts to 0 and would otherwise read before its start.
    if (IsField(Field, "L_EFFECT_RANGE")) {
        static const char* const texts[] = {"对该账户、该证券有效", "对该账户有效", "对该证券有效", "对所有的都有效"};
        const int k = Code.toInt();
        return k >= 1 && k <= 4 ? QString::fromUtf8(texts[k - 1]) : Code;
    }
    return Code;
}

// The rows' fields in their order; those without a title are not shown.
const TDataGridColumn kColumns[] = {
    {.field = "c_warn_operation", .type = kwfield::ftString, .size = 255, .title = "触警操作"},
    {.field = "c_warn_level", .type = kwfield::ftString, .size = 255, .title = "触警级别"},
    {.field = "vc_report_code", .type = kwfield::ftString, .size = 255, .title = "证券代码"},
    {.field = "vc_inter_code", .type = kwfield::ftString, .size = 255, .title = "证券内码"},
    {.field = "c_risk_type", .type = kwfield::ftString, .size = 255, .title = "风控类型"},
    {.field = "en_set_value", .type = kwfield::ftString, .size = 255, .title = "设置值"},
    {.field = "en_fact_value", .type = kwfield::ftString, .size = 255, .title = "实际值"},
    {.field = "vc_risk_msg", .type = kwfield::ftString, .size = 255, .title = "触发说明"},
    {.field = "vc_summary", .type = kwfield::ftString, .size = 255, .title = "风控说明"},
    {.field = "l_serial_no", .type = kwfield::ftInteger, .title = "风控序号"},
    {.field = "l_fund_id", .type = kwfield::ftString, .size = 255, .title = "基金"},
    {.field = "l_asset_id", .type = kwfield::ftString, .size = 255, .title = "单元"},
    {.field = "c_valve_type", .type = kwfield::ftString, .size = 255, .title = "值类型"},
    {.field = "c_compare_direction", .type = kwfield::ftString, .size = 255, .title = "比较方向"},
    {.field = "c_layer", .type = kwfield::ftString, .size = 255, .title = "控制层次"},
    {.field = "vc_layer_name", .type = kwfield::ftString, .size = 255, .title = "层次名称"},
    {.field = "vc_layer_id", .type = kwfield::ftString, .size = 255, .title = "层次序号"},
    {.field = "c_invest_type", .type = kwfield::ftString, .size = 255, .title = "投资类型"},
    {.field = "vc_sure", .type = kwfield::ftString, .size = 255, .title = "确认原因"},
    {.field = "vc_apply_value", .type = kwfield::ftString, .size = 255, .title = "申请值"},
    {.field = "l_examine_id", .type = kwfield::ftString, .size = 255, .title = "审批序号"},
    {.field = "l_effect_range", .type = kwfield::ftString, .size = 255, .title = "有效范围"},
    {.field = "l_effect_date", .type = kwfield::ftString, .size = 255, .title = "有效日期"},
    {.field = "l_log_id", .type = kwfield::ftString, .size = 255, .title = "日志序号"},
    {.field = "c_fund_collect", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "c_stock_collect", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "l_fact_layer_id", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "iFlag", .type = kwfield::ftInteger, .shown = false},
    {.field = "c_param_type", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "vc_param_value", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "vc_international_code", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "vc_ric_code", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "vc_sedol_code", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "vc_cusip_code", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "vc_bloomberg_code", .type = kwfield::ftString, .size = 255, .shown = false},
    {.field = "tmp", .type = kwfield::ftString, .size = 255, .shown = false},
};

// A line with fewer parts than expected gives empty texts for the missing ones instead of an index
// failure. Only the upper bound is tested, so the position must not be negative.
QString Pos(const QStringList& parts, int i)
{
    return i < parts.size() ? parts[i] : QString();
}

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* NewButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// The order matters: the account settings are read first, the dataset gets its fields, and setupUi
// then builds the grid model on top of that dataset. The instruction lines are not needed yet;
// they are read when the form is first shown.
TfrmJudgeRisk::TfrmJudgeRisk(QWidget* parent) : TKwForm(parent)
{
    QString company;
    GetCompanyNo(company);
    TMemStoreRef<ICompanyinfo> companies("Companyinfo");
    // "0" stands when the company is not found or has no group layer. BuildTree looks at this
    // switch only when the account mode is neither "1" nor "2".
    groupSwitch_ = QStringLiteral("0");
    if (const RCompanyinfo* c = companies.get() ? companies->GetCompany(company.toInt()) : nullptr) {
        accountMode_ = GbkDecode(c->AccountMode);
        if (c->GroupLayer)
            groupSwitch_ = GbkDecode(c->GroupLayer);
    }

    dsrisk = new TKwDataSet(this);
    // Untitled columns become fields as well: the filters work on iFlag, and the detail panel
    // reads c_param_type and vc_param_value, though none of them is shown in the grid. Fields are
    // added before the dataset is created.
    for (const TDataGridColumn& c : kColumns)
        dsrisk->AddField(QString::fromLatin1(c.field), c.type, c.size);
    dsrisk->CreateDataSet();
    setupUi();
    // Restoring comes after the columns are installed and before the visibility loop, so that the
    // loop has the last word on which columns appear. The two key texts must equal those in done,
    // or a saved layout would not be found again.
    RestoreGridLayout(dbRiskData, QStringLiteral("riskdesk"), QStringLiteral("frmJudgeRisk_dbRiskData"));
    // The titled columns show whatever the saved layout hid; the unit's by account mode.
    for (const TDataGridColumn& c : kColumns)
        ShowColumn(dbRiskData, QString::fromLatin1(c.field), c.shown);
    // Has to follow the loop, which would otherwise turn the unit column on again. Account mode
    // "1" leaves the unit out here just as it does in the node captions.
    ShowColumn(dbRiskData, QStringLiteral("l_asset_id"), accountMode_ != QLatin1String("1"));
}

TfrmJudgeRisk::~TfrmJudgeRisk() = default;

// Needs dsrisk to exist already, since the grid model is built on it. The signals are connected at
// the end, when the widgets their handlers touch have been created.
void TfrmJudgeRisk::setupUi()
{
    setObjectName(QStringLiteral("frmJudgeRisk"));
    SetCaption(QStringLiteral("风控触警信息"));
    resize(900, 520);
    QWidget* client = Client();
    client->setFont(SkinFont(QStringLiteral("宋体"), 12));
    auto* main = new QVBoxLayout(client);
    main->setContentsMargins(6, 6, 6, 6);
    auto* body = new QHBoxLayout;
    main->addLayout(body, 1);

    pnlTree = new QWidget(client);
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    pnlTree->setFixedWidth(260);
    auto* treeBox = new QVBoxLayout(pnlTree);
    treeBox->setContentsMargins(0, 0, 0, 0);
    tvInstTree = new QTreeWidget(pnlTree);
    tvInstTree->setObjectName(QStringLiteral("tvInstTree"));
    tvInstTree->setHeaderHidden(true);
    treeBox->addWidget(tvInstTree, 1);
    pnlSelect = new QWidget(pnlTree);
    pnlSelect->setObjectName(QStringLiteral("pnlSelect"));
    auto* sel = new QHBoxLayout(pnlSelect);
    sel->setContentsMargins(0, 0, 0, 0);
    btnSelectAll = NewButton(QStringLiteral("btnSelectAll"), QStringLiteral("全选"), pnlSelect);
    btnInverse = NewButton(QStringLiteral("btnInverse"), QStringLiteral("反选"), pnlSelect);
    sel->addWidget(btnSelectAll);
    sel->addWidget(btnInverse);
    sel->addStretch();
    treeBox->addWidget(pnlSelect);
    body->addWidget(pnlTree);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    dbRiskData = new QTableView(client);
    dbRiskData->setObjectName(QStringLiteral("dbRiskData"));
    dbRiskData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbRiskData->setSelectionMode(QAbstractItemView::SingleSelection);
    dbRiskData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbRiskData->verticalHeader()->setDefaultSectionSize(20);
    // The hooks below capture this and read model_ when they are called, so they can be assigned
    // right after the model is made. The stored codes stay untouched in the dataset; only the
    // shown text is translated, and code that needs the stored value goes through Raw.
    model_ = new TDataGridModel(dsrisk, this);
    model_->Text = [this](int Row, const QString& Field, const QString& Stored) -> std::optional<QString> {
        return RiskCellText(model_, Row, Field, Stored);
    };
    model_->CellColour = [this](int Row, const QString& Field) -> QColor {
        // An invalid colour, which is what a default QColor is, stands for no colour of its own.
        // Only the operation column is coloured: red for "2" and "A", black for "1".
        if (!IsField(Field, "C_WARN_OPERATION"))
            return {};
        const QString code = model_->Raw(Row, QLatin1StringView("c_warn_operation"));
        if (code == QLatin1String("2") || code == QLatin1String("A"))
            return Qt::red;
        return code == QLatin1String("1") ? QColor(Qt::black) : QColor();
    };
    InstallColumns(dbRiskData, model_, kColumns);
    right->addWidget(dbRiskData, 1);
    lblRecordCount = NewLabel(QStringLiteral("lblRecordCount"), QStringLiteral("报警记录共计:0"), client);
    right->addWidget(lblRecordCount);

    auto* detail = new QWidget(client);
    detail->setObjectName(QStringLiteral("pnlDetail"));
    auto* grid = new QVBoxLayout(detail);
    grid->setContentsMargins(0, 4, 0, 0);
    lblWarnOperation = NewLabel(QStringLiteral("lblWarnOperation"), QString(), detail);
    QFont bold = lblWarnOperation->font();
    bold.setBold(true);
    lblWarnOperation->setFont(bold);
    lblSummary = NewLabel(QStringLiteral("lblSummary"), QStringLiteral("风控说明:"), detail);
    lblRiskMsg = NewLabel(QStringLiteral("lblRiskMsg"), QStringLiteral("备注:"), detail);
    lblRiskMsg->setWordWrap(true);
    auto* codes = new QHBoxLayout;
    lblReportCode = NewLabel(QStringLiteral("lblReportCode"), QStringLiteral("证券代码:"), detail);
    lblStockName = NewLabel(QStringLiteral("lblStockName"), QStringLiteral("证券名称:"), detail);
    lblLayerCaption = NewLabel(QStringLiteral("lblLayerCaption"), QStringLiteral("层次:"), detail);
    lblLayerName = NewLabel(QStringLiteral("lblLayerName"), QString(), detail);
    codes->addWidget(lblReportCode, 1);
    codes->addWidget(lblStockName, 1);
    codes->addWidget(lblLayerCaption);
    codes->addWidget(lblLayerName, 1);
    auto* values = new QHBoxLayout;
    lblFactCaption = NewLabel(QStringLiteral("lblFactCaption"), QStringLiteral("实际值:"), detail);
    edtFactValue = new QLineEdit(detail);
    edtFactValue->setObjectName(QStringLiteral("edtFactValue"));
    edtFactValue->setReadOnly(true);
    lblFactUnit = NewLabel(QStringLiteral("lblFactUnit"), QString(), detail);
    lblSetCaption = NewLabel(QStringLiteral("lblSetCaption"), QStringLiteral("设置值:"), detail);
    edtSetValue = new QLineEdit(detail);
    edtSetValue->setObjectName(QStringLiteral("edtSetValue"));
    edtSetValue->setReadOnly(true);
    lblSetUnit = NewLabel(QStringLiteral("lblSetUnit"), QString(), detail);
    // The list type is spelled out because labels and line edits are different pointer types, from
    // which a plain braced list could not deduce one common type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblFactCaption, edtFactValue, lblFactUnit, lblSetCaption, edtSetValue, lblSetUnit})
        values->addWidget(w);
    values->addStretch();
    grid->addWidget(lblWarnOperation);
    grid->addWidget(lblSummary);
    grid->addLayout(codes);
    grid->addLayout(values);
    grid->addWidget(lblRiskMsg);
    right->addWidget(detail);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = NewButton(QStringLiteral("btnOK"), QStringLiteral("继续"), client);
    btnCancel = NewButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), client);
    // Push buttons inside a QDialog are auto-default, which lets Enter press one of them. With
    // that turned off, Enter pressed elsewhere in the form does not trigger Continue or Cancel.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmJudgeRisk::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmJudgeRisk::btnSelectAllClick);
    connect(btnInverse, &QPushButton::clicked, this, &TfrmJudgeRisk::btnInverseClick);
    // Qt sends itemChanged for a change of any role, not just the tick. The handler therefore also
    // runs when it stores the state role itself, and it has to end that second call on its own.
    connect(tvInstTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { TreeStateClicked(item); });
    connect(tvInstTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { TreeCurrentChanged(item); });
    // A view has no selection model before a model is set, and setting another model replaces it.
    // This connection therefore belongs after the columns are installed and would have to be made
    // again if the grid were given a different model.
    connect(dbRiskData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { QryRiskAfterScroll(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // A new model reset drops the view's selection model connections, not ours; keep the count true.
        ShowCount();
    });
    connect(dbRiskData, &QTableView::doubleClicked, this, &TfrmJudgeRisk::RowDoubleClicked);
}

// Must be called before the form is first shown, because the tree and rows are built once at that
// point. The vector is copied but the records are not: it holds plain pointers, and nothing here
// deletes them.
void TfrmJudgeRisk::SetRiskResults(const QStringList& Lines, const std::vector<IN_RISK*>& Records)
{
    info_.Lines = Lines;
    info_.Records = Records;
}

// Returns null before the tree is built and for an index out of range, which lets the three
// accessors below take any index. The index is the same one that keys_ and iFlag use.
QTreeWidgetItem* TfrmJudgeRisk::Child(int index) const
{
    QTreeWidgetItem* root = tvInstTree->topLevelItem(0);
    return root && index >= 0 && index < root->childCount() ? root->child(index) : nullptr;
}

// Gives 1 for not selected, 2 for selected and 0 when there is no such node.
int TfrmJudgeRisk::NodeState(int Index) const
{
    QTreeWidgetItem* c = Child(Index);
    return c ? c->data(0, kStateRole).toInt() : 0;
}

QString TfrmJudgeRisk::NodeData(int Index) const
{
    QTreeWidgetItem* c = Child(Index);
    return c ? c->data(0, kDataRole).toString() : QString();
}

// Changes only the tick. The resulting itemChanged signal leads to TreeStateClicked, which stores
// the state role and refreshes the filter; setting a tick that is already there sends no signal
// and does nothing. Any state other than 2 clears the tick.
void TfrmJudgeRisk::SetNodeState(int Index, int State)
{
    if (QTreeWidgetItem* c = Child(Index))
        c->setCheckState(0, State == 2 ? Qt::Checked : Qt::Unchecked);
}

void TfrmJudgeRisk::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Qt sends a show event each time the form appears. The flag makes the build a one-time step,
    // so hiding and showing the form again keeps the user's ticks and the current filter.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmJudgeRisk::FormShow()
{
    try {
        // The tree comes first because BuildRows looks its keys up in keys_. The last call acts as
        // if the root had been chosen, which switches filtering off and brings the count up to
        // date.
        BuildTree();
        BuildRows();
        QryRiskAfterScroll();
        TreeCurrentChanged(tvInstTree->topLevelItem(0));
    } catch (const KwError& e) {
        // The user gets the same general message for both kinds of exception. BuildRows handles
        // KwError itself, so an error of that kind from its query does not arrive here.
        ShowMessageBox(QStringLiteral("调用风控函数出现错误!"), QStringLiteral("提示"));
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("调用风控函数出现错误!"), QStringLiteral("提示"));
    }
    // A form opened only for viewing has nothing to confirm or select, so just the cancel button
    // remains, captioned as close. This runs after the build and before the focus is chosen, as
    // the focus must not go to a hidden button.
    if (viewOnly_) {
        btnOK->hide();
        pnlSelect->hide();
        btnCancel->setText(QStringLiteral("关闭"));
    }
    // isHidden tells whether a widget was hidden explicitly, so the answer does not depend on how
    // far the window itself has come in being shown.
    const bool okUsable = btnOK->isEnabled() && !btnOK->isHidden();
    // Continue gets the focus only when cancelFocus_ is 0 and the button can be used. When every
    // instruction is stopped, or in view-only mode, it falls to the cancel button.
    if (cancelFocus_ == 0 && okUsable)
        btnOK->setFocus();
    else if (btnCancel->isEnabled() && !btnCancel->isHidden())
        btnCancel->setFocus();
}

// Lines with the same key share one node, so an instruction with several warnings appears once.
// For keys A, B, A with operations 1, 1, 2, keys_ becomes A, B; node 0 is stopped by the third
// line and node 1 can still continue.
void TfrmJudgeRisk::BuildTree()
{
    // Adding nodes and setting their roles sends the same signals as a user's click. Without the
    // flag the handlers would filter rows while the tree is still half built.
    building_ = true;
    tvInstTree->clear();
    keys_.clear();
    auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("所有")});
    root->setData(0, kStateRole, -1);
    tvInstTree->addTopLevelItem(root);
    for (const QString& line : info_.Lines) {
        const QStringList p = line.split(QLatin1Char('|'));
        const QString key = Pos(p, rlCombiId) + QLatin1Char('|') + Pos(p, rlInterCode);
        qsizetype index = keys_.indexOf(key);
        if (index < 0) {
            const CombiNames n = NamesOfCombi(Pos(p, rlCombiId).toInt());
            const QString code = ReportCode(Pos(p, rlInterCode));
            QString text;
            // The account mode decides first: "1" gives fund and security, "2" adds the asset.
            // Only for other modes does the group switch count, and TreeMode then chooses between
            // the fund's name and the group's name in front.
            if (accountMode_ == QLatin1String("1"))
                text = n.fundName + QLatin1Char('-') + code;
            else if (accountMode_ == QLatin1String("2"))
                text = n.fundName + QLatin1Char('-') + code + QLatin1Char('-') + n.assetName;
            else if (groupSwitch_ == QLatin1String("1"))
                text = (TreeMode == 1 ? n.fundName : n.groupName) + QLatin1Char('-') + code + QLatin1Char('-') + n.assetName;
            auto* child = new QTreeWidgetItem(QStringList{text});
            child->setData(0, kStateRole, 1);
            child->setData(0, kDataRole, kCanContinue);
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            child->setCheckState(0, Qt::Unchecked);
            root->addChild(child);
            // The key is appended in the same step as the node, which keeps both at the same
            // index. Sorting or removing nodes later would break the link to the rows.
            keys_ << key;
            index = keys_.size() - 1;
        }
        // One line with operation "2" is enough to stop the whole instruction, wherever it stands
        // among the lines. Nothing sets the node back to CanContinue, so a later milder warning
        // does not lift the stop.
        if (Pos(p, rlWarnOperation) == QLatin1String("2")) {
            QTreeWidgetItem* child = root->child(int(index));
            child->setData(0, kDataRole, kStop);
            child->setFlags(child->flags() & ~Qt::ItemIsUserCheckable);
            child->setForeground(0, kStopColor);
        }
    }
    tvInstTree->expandAll();
    // With a single instruction there is nothing to choose between, so the tree panel is hidden
    // and the form made narrower. The node still exists, and btnOKClick still checks it.
    const bool several = root->childCount() > 1;
    pnlTree->setVisible(several);
    if (!several)
        resize(608, height());
    // Continue is offered when at least one instruction is not stopped. An empty list of lines
    // gives no nodes and so leaves the button disabled.
    bool anyContinue = false;
    for (int i = 0; i < root->childCount(); ++i)
        anyContinue = anyContinue || root->child(i)->data(0, kDataRole).toString() == kCanContinue;
    btnOK->setEnabled(anyContinue);
    building_ = false;
}

// Reads the rules for the listed serial numbers with one query, then joins each line with its rule
// in memory. A KwError here ends in a message and a disabled Continue button, since the user would
// be deciding on incomplete records.
void TfrmJudgeRisk::BuildRows()
{
    try {
        // Several lines may name the same rule, so each number is collected once to keep the
        // condition short: 5, 8, 5 becomes 5,8.
        QStringList serials;
        for (const QString& line : info_.Lines) {
            const QString s = Pos(line.split(QLatin1Char('|')), rlSerialNo).trimmed();
            if (!s.isEmpty() && !serials.contains(s))
                serials << s;
        }
        TKwDataSet rules;
        rules.SetSyncReq(true);
        rules.SetQueryName(QStringLiteral("RISK_BUILDDATASET"));
        // The condition goes to the back office as text: only validated numbers go into it.
        rules.SetQueryCondition(QStringLiteral("l_serial_no in (") + ValidatedIdList(serials.join(QLatin1Char(','))) +
                                QLatin1Char(')'));
        rules.Open();
        // The old rows are dropped only after the query has returned, so a failing query leaves
        // the dataset as it was.
        dsrisk->EmptyDataSet();
        dsrisk->BeginUpdate();
        // The destructor pairs EndUpdate with BeginUpdate on every way out of the block, including
        // an exception from a field access. It runs before the handler below and before the cursor
        // is moved to the first row.
        struct End {
            TKwDataSet* ds;
            ~End() { ds->EndUpdate(); }
        } end{dsrisk};
        for (const QString& line : info_.Lines) {
            const QStringList p = line.split(QLatin1Char('|'));
            // Set before UnifiedLines is asked for this line. The member is overwritten on each
            // pass, so after the loop it holds the flag of the last line.
            uftFlag_ = Pos(p, rlUftFlag);
            const QString serial = Pos(p, rlSerialNo);
            const bool found = rules.Active() && rules.Locate(QStringLiteral("l_serial_no"), serial.toInt());
            // A line without its rule is reported and left out of the grid, but the loop goes on
            // with the next one. Unified lines need no rule, as their values come from the line
            // itself.
            if (!found && !UnifiedLines()) {
                ShowMessageBox(QStringLiteral("没有找到序列号!") + serial, QStringLiteral("提示"));
                continue;
            }
            const bool fromRule = found && !UnifiedLines();
            // Picks the source of a value: the rule record the lookup has just stopped on, or the
            // given part of the line for unified lines. It must not be used after the rule dataset
            // has moved on.
            auto rule = [&](const char* name, int pos) {
                return fromRule ? rules.FieldByName(QString::fromLatin1(name)).AsString() : Pos(p, pos);
            };
            // Built exactly as in BuildTree, so that the lookup in keys_ finds the node's index
            // for iFlag. If the two forms differed, the lookup would give -1 and no node's filter
            // would match the row.
            const QString key = Pos(p, rlCombiId) + QLatin1Char('|') + Pos(p, rlInterCode);
            const CombiNames n = NamesOfCombi(Pos(p, rlCombiId).toInt());
            dsrisk->Append();
            // Writes into the row that Append has just opened; the values become a record with the
            // Post at the end of the pass.
            auto set = [&](const char* name, const QVariant& v) {
                dsrisk->FieldByName(QString::fromLatin1(name)).SetValue(v);
            };
            set("c_warn_operation", Pos(p, rlWarnOperation));
            set("c_warn_level", Pos(p, rlWarnLevel));
            set("vc_report_code", ReportCode(Pos(p, rlInterCode)));
            set("vc_inter_code", Pos(p, rlInterCode));
            set("c_risk_type", fromRule ? rules.FieldByName(QStringLiteral("riskname")).AsString() : Pos(p, rlRiskType));
            set("en_set_value", Pos(p, rlSetValue));
            set("en_fact_value", Pos(p, rlFactValue));
            set("vc_risk_msg", Pos(p, rlRiskMsg));
            set("vc_summary", Pos(p, rlSummary));
            set("l_serial_no", serial.toInt());
            set("l_fund_id", QStringLiteral("0"));
            set("c_valve_type", rule("c_valve_type", rlValveType));
            set("c_compare_direction", rule("c_compare_direction", rlCompareDirection));
            set("c_invest_type", Pos(p, rlInvestType));
            set("c_fund_collect", rule("c_fund_collect", rlFundCollect));
            set("c_stock_collect", rule("c_stock_collect", rlStockCollect));
            set("l_fact_layer_id", Pos(p, rlFactLayerId).isEmpty() ? QStringLiteral("-1") : Pos(p, rlFactLayerId));
            set("iFlag", int(keys_.indexOf(key)));
            set("l_asset_id", QString::number(n.assetId) + QLatin1Char('-') + n.assetName);
            // These two values come only from a rule. The detail panel uses them to choose between
            // units, for example years instead of days.
            if (fromRule) {
                set("c_param_type", rules.FieldByName(QStringLiteral("c_param_type")).AsString());
                set("vc_param_value", rules.FieldByName(QStringLiteral("vc_param_value")).AsString());
            }
            const QString layer = fromRule ? rules.FieldByName(QStringLiteral("c_layer")).AsString() : Pos(p, rlLayer);
            QString layerText = layer;
            // A bare code from the rule gets its caption added, so "2" is shown as "2-单元". Text
            // from a unified line is kept as it came.
            if (fromRule) {
                if (layer == QLatin1String("1"))
                    layerText = QStringLiteral("1-账户");
                else if (layer == QLatin1String("2"))
                    layerText = QStringLiteral("2-单元");
                else if (layer == QLatin1String("4"))
                    layerText = QStringLiteral("4-产品");
            }
            set("c_layer", layerText);
            // Taking the first character of an empty text is not allowed, hence the test. The
            // comparison uses the original layer value, so a bare "1" and a text starting with 1
            // are treated alike; a null character matches no branch and leaves the layer's id and
            // name unset.
            const QChar first = layer.isEmpty() ? QChar() : layer.front();
            if (first == QLatin1Char('1')) {
                set("vc_layer_id", QString::number(n.fundId));
                set("vc_layer_name", QString::number(n.fundId) + QLatin1Char('-') + n.fundName);
            } else if (first == QLatin1Char('2')) {
                set("vc_layer_id", QString::number(n.assetId));
                set("vc_layer_name", QString::number(n.assetId) + QLatin1Char('-') + n.assetName);
            } else if (first == QLatin1Char('4')) {
                set("vc_layer_id", QString::number(n.groupId));
                set("vc_layer_name", QString::number(n.groupId) + QLatin1Char('-') + n.groupName);
            }
            dsrisk->Post();
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("风控函数调用失败!") + e.message(), QStringLiteral("提示"));
        btnOK->setEnabled(false);
    }
    // Runs after a failure as well, so whatever rows are present are still shown and counted.
    // Making the first row current also fills the detail panel through the currentRowChanged
    // signal.
    dsrisk->First();
    if (model_->rowCount() > 0)
        dbRiskData->setCurrentIndex(model_->index(0, 0));
    ShowCount();
}

// Fills the detail panel from the stored values of the current row rather than from the grid's
// texts, because the amounts are scaled here in a different way.
void TfrmJudgeRisk::QryRiskAfterScroll()
{
    const QModelIndex current = dbRiskData->currentIndex();
    // There may be no current row, for example with an empty grid. The panel then keeps what it
    // showed before.
    if (!current.isValid() || current.row() >= model_->rowCount())
        return;
    try {
        const int row = current.row();
        auto raw = [&](const char* name) { return model_->Raw(row, QString::fromLatin1(name)); };
        lblWarnOperation->setText(RiskCellText(model_, row, QStringLiteral("C_WARN_OPERATION"), raw("c_warn_operation")));
        lblSummary->setText(QStringLiteral("风控说明:") + raw("vc_summary"));
        lblRiskMsg->setText(QStringLiteral("备注:") + raw("vc_risk_msg"));
        lblReportCode->setText(QStringLiteral("证券代码:") + raw("vc_report_code"));
        const RStockinfo* s = Stock(raw("vc_inter_code"));
        lblStockName->setText(QStringLiteral("证券名称:") + (s ? GbkDecode(s->Name) : QString()));
        const QString valve = raw("c_valve_type");
        const QString riskType = raw("c_risk_type");
        const bool paramBoth2 = raw("c_param_type") == QLatin1String("2") && raw("vc_param_value") == QLatin1String("2");
        const bool paramBoth3 = raw("c_param_type") == QLatin1String("3") && raw("vc_param_value") == QLatin1String("3");
        const double fact = raw("en_fact_value").toDouble();
        const double set = raw("en_set_value").toDouble();
        QString unit;
        // Starts from the style's own palette for each row, so the blue background given to type 4
        // does not stay on when another row is chosen.
        QPalette pal = edtFactValue->style()->standardPalette();
        // Counts are shown in units of ten thousand shares: 1234567 becomes 123.457. Risk types
        // starting with K hold a length of time instead, so they are not divided and are labelled
        // in days, or in years when both parameter fields are "2".
        if (valve == QLatin1String("1")) {
            const bool k = riskType.startsWith(QLatin1Char('K'));
            const double div = k ? 1 : 10000;
            edtFactValue->setText(FormatValue(fact / div, "##,##0.000"));
            edtSetValue->setText(FormatValue(set / div, "##,##0.000"));
            unit = k ? (paramBoth2 ? QStringLiteral("年") : QStringLiteral("天")) : QStringLiteral("万股");
        } else if (valve == QLatin1String("2")) {
            const bool h = riskType.startsWith(QLatin1Char('H'));
            const double div = h ? 1 : 10000;
            edtFactValue->setText(FormatValue(fact / div, "##,##0.000"));
            edtSetValue->setText(FormatValue(set / div, "##,##0.000"));
            unit = h ? QStringLiteral("元") : QStringLiteral("万元");
        } else if (valve == QLatin1String("3")) {
            edtFactValue->setText(FormatValue(fact * 100, "0.00"));
            edtSetValue->setText(FormatValue(set * 100, "0.00"));
            unit = QStringLiteral("%");
        } else if (valve == QLatin1String("4")) {
            edtFactValue->clear();
            edtSetValue->clear();
            pal.setColor(QPalette::Base, skin::SkyBlue);
        }
        // Comes after the branches because it replaces the unit they chose. A type 2 value under a
        // risk type starting with F is then labelled as shares instead of money; the figure itself
        // keeps its scaling.
        if (riskType.startsWith(QLatin1Char('F')) && valve != QLatin1String("3") && paramBoth3)
            unit = QStringLiteral("万股");
        edtFactValue->setPalette(pal);
        edtSetValue->setPalette(pal);
        lblFactUnit->setText(unit);
        lblSetUnit->setText(unit);
        const QString layer = raw("c_layer");
        if (layer.startsWith(QLatin1Char('1')))
            lblLayerCaption->setText(QStringLiteral("账户:"));
        else if (layer.startsWith(QLatin1Char('2')))
            lblLayerCaption->setText(QStringLiteral("单元:"));
        else if (layer.startsWith(QLatin1Char('4')))
            lblLayerCaption->setText(QStringLiteral("产品:"));
        lblLayerName->setText(raw("vc_layer_name"));
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("uJudgeRisk-QryRiskAfterScroll错误!") + e.message(), QStringLiteral("提示"));
    }
}

// With nodes 0 and 2 selected the result is "iFlag = 0 or iFlag = 2". It is empty when nothing is
// selected, and callers must test for that before using it as a filter.
QString TfrmJudgeRisk::SelectedTerms() const
{
    QStringList terms;
    QTreeWidgetItem* root = tvInstTree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, kStateRole).toInt() == 2)
            terms << QStringLiteral("iFlag = ") + QString::number(i);
    return terms.join(QStringLiteral(" or "));
}

void TfrmJudgeRisk::ShowCount()
{
    lblRecordCount->setText(QStringLiteral("报警记录共计:") + QString::number(dsrisk->RecordCount()));
}

// Handles a changed tick, whether it comes from the user or from SetNodeState. The root has no
// parent and is ignored, as it stands for no single instruction.
void TfrmJudgeRisk::TreeStateClicked(QTreeWidgetItem* item)
{
    if (building_ || !item || !item->parent())
        return;
    if (item->data(0, kDataRole).toString() == kStop) {
        // A prohibited instruction is never selected.
        if (item->checkState(0) != Qt::Unchecked) {
            // Taking the tick back sends itemChanged once more; the flag makes that inner call
            // return at once.
            building_ = true;
            item->setCheckState(0, Qt::Unchecked);
            building_ = false;
        }
        return;
    }
    const int state = item->checkState(0) == Qt::Checked ? 2 : 1;
    // Storing the state below sends itemChanged again. On that second call the stored state
    // already equals the tick, so it stops here; without this test the filter would be rebuilt for
    // changes that do not concern the selection.
    if (item->data(0, kStateRole).toInt() == state)
        return;
    item->setData(0, kStateRole, state);
    const QString terms = SelectedTerms();
    if (!terms.isEmpty()) {
        dsrisk->SetFilter(terms);
        dsrisk->SetFiltered(true);
    }
    ShowCount();
}

// Choosing the root shows the rows of all instructions. Choosing a node shows its own rows
// together with those of the ticked ones, so an instruction can be looked at without being
// selected.
void TfrmJudgeRisk::TreeCurrentChanged(QTreeWidgetItem* item)
{
    if (building_ || !item)
        return;
    QTreeWidgetItem* root = tvInstTree->topLevelItem(0);
    if (item == root) {
        dsrisk->SetFiltered(false);
    } else {
        const QString own = QStringLiteral("iFlag = ") + QString::number(root->indexOfChild(item));
        const QString terms = SelectedTerms();
        // The own term may repeat one that is already in the list, which does no harm in a chain
        // of or conditions.
        dsrisk->SetFilter(terms.isEmpty() ? own : terms + QStringLiteral(" or ") + own);
        dsrisk->SetFiltered(true);
    }
    ShowCount();
}

void TfrmJudgeRisk::btnSelectAllClick()
{
    // Stopped nodes are passed over. Each tick that changes goes through TreeStateClicked on its
    // own, so the filter grows step by step and ends up covering the whole selection.
    for (int i = 0; i < keys_.size(); ++i)
        if (NodeData(i) == kCanContinue)
            SetNodeState(i, 2);
}

void TfrmJudgeRisk::btnInverseClick()
{
    // Swaps 1 and 2 for the nodes that can continue; stopped nodes keep their state. Each new
    // state depends only on the node's own old one, so the order of the loop does not matter.
    for (int i = 0; i < keys_.size(); ++i)
        if (NodeData(i) == kCanContinue)
            SetNodeState(i, NodeState(i) == 2 ? 1 : 2);
}

// The caller must have set CallKind. For a batch, a stopped instruction matters only if it is
// selected; for a single instruction, any stopped node refuses. A refusal keeps the form open,
// while an unknown kind closes it as cancelled.
void TfrmJudgeRisk::btnOKClick()
{
    bool refuse = false;
    if (CallKind == rckBatchSelect) {
        // TreeStateClicked already keeps stopped nodes from reaching state 2, so this is a second
        // check at the moment of confirming.
        for (int i = 0; i < keys_.size(); ++i)
            refuse = refuse || (NodeState(i) == 2 && NodeData(i) == kStop);
    } else if (CallKind == rckSingle) {
        for (int i = 0; i < keys_.size(); ++i)
            refuse = refuse || NodeData(i) == kStop;
    } else {
        ShowMessageBox(QStringLiteral("指令拆分操作参数传入不对!"), QStringLiteral("提示"));
        reject();
        return;
    }
    if (refuse) {
        ShowMessageBox(
            QStringLiteral("请先选择需要继续的指令,如果指令无法被选中,可能有如下原因:\r\n1.该指令有触犯禁止类风控\r\n"
                           "2.该指令在计算风控时发生系统错误"),
            QStringLiteral("提示"));
        return;
    }
    accept();
}

void TfrmJudgeRisk::RowDoubleClicked(const QModelIndex& Index)
{
    // For unified lines the double click does nothing; otherwise the rule's settings are opened by
    // the row's serial number.
    if (!Index.isValid() || UnifiedLines())
        return;
    ShowRiskSet(model_->Raw(Index.row(), QStringLiteral("l_serial_no")).toInt());
}

// QDialog sends both accept and reject through done, so the grid layout is saved whichever way the
// form is closed. It is saved before the base class finishes the dialog.
void TfrmJudgeRisk::done(int result)
{
    SaveGridLayout(dbRiskData, QStringLiteral("riskdesk"), QStringLiteral("frmJudgeRisk_dbRiskData"));
    TKwForm::done(result);
}

}  // namespace orders
