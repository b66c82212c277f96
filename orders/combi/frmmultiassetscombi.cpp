/*
 * Loads the positions of a parameter set's accounts into kwStock, works out values, costs and
 * availability, and shows them as a tree of cash and securities under two chosen dimensions, with
 * current and target weights. The pickers lead to EnterBusy and LoadPositions, which runs the
 * query, kwStockAfterOpen and the tree build, then WMCombiStep with 1 on success or 10 on failure.
 * That step formats the rows and ends the busy state. quiet_ keeps refills of the pickers from
 * loading, busy_ holds back edits and picker changes, and BusyMode 1 to 3 carries expansion and
 * current row across a reload.
 */
#include "orders/combi/frmmultiassetscombi.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/unitlevel.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/treerowfields.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/frmassetscombisetting.h"
#include "orders/combi/frmparamsettingmultiac.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrights.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace orders {

namespace {

// One entry describes a column for both datasets. FromQuery tells kwStock whether the query
// delivers the column (fkData) or the window works it out itself (fkInternalCalc), so a new figure
// filled in kwStockAfterOpen needs false here. The place in the list is also the column order of
// the tree.
struct FieldDef {
    const char* Name;
    uint8_t Type;
    int Size;
    bool FromQuery;
    const char* Title;  // grid title; empty: a hidden column
};

// The tree's rows in the grid's order; the position query's columns and what the window works
// out on load.
const FieldDef kFields[] = {
    {"select_flag", kwfield::ftBoolean, 0, false, "模"},
    {"frozen_flag", kwfield::ftBoolean, 0, false, "冻"},
    {"sale_flag", kwfield::ftBoolean, 0, false, "卖"},
    {"vc_stock_name", kwfield::ftString, 64, true, "证券名称"},
    {"en_current_total_ratio", kwfield::ftFloat, 0, false, "当前%"},
    {"en_exchge_balance_ratio", kwfield::ftFloat, 0, false, "变动%"},
    {"en_target_total_ratio", kwfield::ftString, 24, false, "目标(%)"},
    {"l_current_amount", kwfield::ftFloat, 0, true, "持仓数量"},
    {"l_instr_amount", kwfield::ftFloat, 0, false, "指令数量"},
    {"en_instr_value", kwfield::ftFloat, 0, false, "指令金额"},
    {"en_last_price", kwfield::ftFloat, 0, true, "最新价"},
    {"en_price", kwfield::ftFloat, 0, false, "指令价格"},
    {"en_exchge_balance", kwfield::ftFloat, 0, true, "变动金额"},
    {"en_current_value_currency", kwfield::ftFloat, 0, false, "持仓市值(本币)"},
    {"en_current_value", kwfield::ftFloat, 0, false, "持仓市值"},
    {"currency_rate", kwfield::ftFloat, 0, true, "币种"},
    {"en_avg_price", kwfield::ftFloat, 0, true, "市均价"},
    {"en_float_profit", kwfield::ftFloat, 0, false, "浮动盈亏(净)"},
    {"l_target_amount", kwfield::ftFloat, 0, false, "目标数量"},
    {"en_target_value", kwfield::ftFloat, 0, false, "目标市值"},
    {"en_target_value_currency", kwfield::ftFloat, 0, false, "目标市值(本币)"},
    {"l_enable_amount", kwfield::ftFloat, 0, false, "可用数量"},
    {"c_entrust_direction", kwfield::ftString, 4, true, "委托方向"},
    {"en_asset_value", kwfield::ftFloat, 0, true, ""},
    {"en_cost_asset_ratio", kwfield::ftFloat, 0, false, "成本/单元比例"},
    {"en_target_current_ratio", kwfield::ftFloat, 0, false, "目标/市值比例"},
    {"en_accumulate_profit", kwfield::ftFloat, 0, true, "累积盈亏(净)"},
    {"l_layer_num", kwfield::ftInteger, 0, false, ""},
    {"l_buy_unit", kwfield::ftFloat, 0, true, ""},
    {"l_sale_unit", kwfield::ftFloat, 0, true, ""},
    {"en_enable_balance", kwfield::ftFloat, 0, false, "可用金额"},
    {"vc_currency_no", kwfield::ftString, 8, true, ""},
    {"c_market_no", kwfield::ftString, 4, true, ""},
    {"c_stock_type", kwfield::ftString, 4, true, ""},
    {"c_asset_class", kwfield::ftString, 4, true, ""},
    {"en_yesterday_close_price", kwfield::ftFloat, 0, true, ""},
    {"l_daily_instruction_no", kwfield::ftFloat, 0, false, ""},
    {"l_index_daily_modify", kwfield::ftFloat, 0, false, ""},
    {"en_bond_interest", kwfield::ftFloat, 0, false, "债券利息"},
    {"vc_asset_name", kwfield::ftString, 64, true, "单元"},
    {"en_cost_price", kwfield::ftFloat, 0, false, "成本价"},
    {"vc_fund_name", kwfield::ftString, 64, true, "账户"},
    {"vc_group_name", kwfield::ftString, 64, true, "产品"},
    {"vc_trade_name_4", kwfield::ftString, 64, true, "板块"},
    {"vc_trade_name_1", kwfield::ftString, 64, true, "行业"},
    {"vc_trade_name_5", kwfield::ftString, 80, true, ""},
    {"l_asset_id", kwfield::ftFloat, 0, true, ""},
    {"l_combi_id", kwfield::ftFloat, 0, true, ""},
    {"l_fund_id", kwfield::ftFloat, 0, true, ""},
    {"l_group_id", kwfield::ftFloat, 0, true, ""},
    {"l_company_no", kwfield::ftFloat, 0, true, ""},
    {"vc_report_code", kwfield::ftString, 16, true, "证券代码"},
    {"vc_inter_code", kwfield::ftString, 16, true, "证券内码"},
    {"vc_stocktype_name", kwfield::ftString, 32, true, "证券类别"},
    {"vc_currency_name", kwfield::ftString, 32, true, "币种"},
    {"vc_company_name", kwfield::ftString, 100, true, ""},
    {"copytargetratio", kwfield::ftFloat, 0, false, ""},
    {"en_total_value", kwfield::ftFloat, 0, false, ""},
    {"en_frozen_amount", kwfield::ftFloat, 0, false, ""},
    {"en_frozen_balance", kwfield::ftFloat, 0, false, ""},
    {"en_amount_share", kwfield::ftFloat, 0, false, ""},
    {"en_froamt_share", kwfield::ftFloat, 0, false, ""},
    {"en_balance_share", kwfield::ftFloat, 0, false, ""},
    {"en_froble_share", kwfield::ftFloat, 0, false, ""},
    {"l_entrust_amount", kwfield::ftFloat, 0, true, "当日委托数量"},
    {"l_busin_amount", kwfield::ftFloat, 0, true, "当日成交数量"},
    {"l_input_price", kwfield::ftInteger, 0, false, ""},
    {"l_add_stock", kwfield::ftInteger, 0, false, ""},
    {"c_stop_flag", kwfield::ftString, 2, true, ""},
    {"en_uplimited_price", kwfield::ftFloat, 0, true, ""},
    {"en_downlimited_price", kwfield::ftFloat, 0, true, ""},
    {"vc_effect_range", kwfield::ftString, 20, false, ""},
};

// The further columns of the portfolio analysis page.
const FieldDef kPortfolioFields[] = {
    {"en_real_profit", kwfield::ftFloat, 0, false, "实现盈亏"},
    {"l_enable_buyamount", kwfield::ftFloat, 0, false, "可买数量"},
    {"C_PRICE_TYPE", kwfield::ftString, 32, false, "价格类型"},
    {"C_PRICE_TYPE_KEY", kwfield::ftString, 40, false, ""},
    {"en_stop1", kwfield::ftFloat, 0, false, "预警值"},
    {"en_stop2", kwfield::ftFloat, 0, false, "止损值"},
    {"en_begin_asset", kwfield::ftFloat, 0, true, "初始资产"},
    {"total_warning_value", kwfield::ftFloat, 0, false, ""},
    {"total_stop_value", kwfield::ftFloat, 0, false, ""},
    {"EN_CUR_ENABLE_BALANCE", kwfield::ftFloat, 0, false, ""},
    {"VC_STOCKHOLDER_ID", kwfield::ftString, 32, false, ""},
    {"VC_REPORT_SEAT", kwfield::ftString, 32, false, ""},
    {"VC_CHANNEL_NO", kwfield::ftString, 32, false, ""},
    {"VC_BROKER_NO", kwfield::ftString, 32, false, ""},
    {"vc_dma_mode", kwfield::ftString, 8, true, ""},
    {"en_buy_price1", kwfield::ftFloat, 0, true, ""},
    {"en_sale_price1", kwfield::ftFloat, 0, true, ""},
    {"en_buy_price3", kwfield::ftFloat, 0, true, ""},
    {"en_sale_price3", kwfield::ftFloat, 0, true, ""},
    {"en_buy_price5", kwfield::ftFloat, 0, true, ""},
    {"en_sale_price5", kwfield::ftFloat, 0, true, ""},
    {"l_begin_amount", kwfield::ftFloat, 0, true, ""},
    {"l_buy_amount", kwfield::ftFloat, 0, true, ""},
    {"en_sale_balance", kwfield::ftFloat, 0, true, ""},
    {"en_sale_fee", kwfield::ftFloat, 0, true, ""},
};

// What only the position dataset keeps.
const FieldDef kStockOnly[] = {
    {"l_serial_id_1", kwfield::ftFloat, 0, true, ""},  {"l_serial_id_4", kwfield::ftFloat, 0, true, ""},
    {"l_serial_id_5", kwfield::ftFloat, 0, true, ""},  {"en_untransfered_invest", kwfield::ftFloat, 0, true, ""},
    {"en_buy_balance", kwfield::ftFloat, 0, true, ""}, {"en_buy_fee", kwfield::ftFloat, 0, true, ""},
    {"l_sale_amount", kwfield::ftFloat, 0, true, ""},  {"en_current_cost", kwfield::ftFloat, 0, true, ""},
    {"l_multiple", kwfield::ftFloat, 0, true, ""},     {"c_position_flag", kwfield::ftString, 2, true, ""},
};

// Picker items are written as "key|caption", so "8|abc" gives "8". The selection helper compares
// this part alone, which leaves the caption free to change.
QString Key(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

// Ids arrive as figure texts, and going through a rounded integer gives them one spelling: 1203
// and 1203.00 both become "1203". The hash keys and tree keys built from ids depend on this to
// match.
QString IdText(double V)
{
    return QString::number(qint64(std::llround(V)));
}

// Field i (from 1) of a node key.
QString KeyField(const QString& KeyText, int I)
{
    // Counts from 1, unlike the section call it wraps: in "CURRENCY|CNY|77|2|" field 1 is the
    // head, field 3 is "77" and field 4 is "2". A field past the end comes back empty, which
    // NumberOf then turns into 0.
    return KeyText.section(QLatin1Char('|'), I - 1, I - 1);
}

// An empty or unreadable text counts as 0: "" and "abc" and "1,234" give 0, "12.5" gives 12.5. The
// result cannot tell a missing figure from a real zero, so code that needs the difference has to
// look at the text or use a mark of its own, as FillAvailability does with -1.
double NumberOf(const QString& T)
{
    // The tree's figures are plain decimal texts, read over every row on each edit: without the
    // locale's parser. A text with a comma is no figure here, as the locale's parser says.
    if (double v = 0; !T.contains(u',') && PlainFigure(T, v))
        return v;
    bool ok = false;
    const double v = T.toDouble(&ok);
    return ok ? v : 0;
}

// Fifteen significant digits hide the tail of binary fractions: 0.1 + 0.2 is written as "0.3". The
// target weight is a text column, so this is both what the operator sees and what NumberOf reads
// back.
QString NumText(double V)
{
    return QString::number(V, 'g', 15);
}

}  // namespace

TfrmMultiAssetsCombi::TfrmMultiAssetsCombi(QWidget* owner) : TfrmMultiAssetsCombi(owner, TCombiTreeOptions{}) { }

TfrmMultiAssetsCombi::TfrmMultiAssetsCombi(QWidget* owner, const TCombiTreeOptions& Options)
    : TKwForm(owner), options_(Options)
{
    // The order matters: the grid has to exist before SetUpDatasets links the tree to it, and the
    // tree's fields have to exist before FormCreate caches and locks them. The events are already
    // bound when FormCreate fills the pickers, but no load starts because FormCreate holds quiet_
    // for its whole run.
    setupUi();
    SetUpDatasets();
    bindEvents();
    FormCreate();
    if (!options_.Portfolio)
        SetUpCombiDisplay();
}

TfrmMultiAssetsCombi::~TfrmMultiAssetsCombi()
{
    // Runs while the grid and the tree dataset still exist, as FormDestroy saves the layout of the
    // one and takes a callback off the other.
    FormDestroy();
}

void TfrmMultiAssetsCombi::setupUi()
{
    setObjectName(QStringLiteral("frmMultiAssetsCombi"));
    SetCaption(QStringLiteral("组合指令"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    SpeedButton1 = new QToolButton(Client());
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("+/_"));
    kwSetPar = new QPushButton(QStringLiteral("配置"), Client());
    kwSetPar->setObjectName(QStringLiteral("kwSetPar"));
    bcsets = new TBaseControl(Client());
    bcsets->setObjectName(QStringLiteral("bcsets"));
    bcsets->SetCaption(QStringLiteral("配置"));
    bcsets->AllowEmpty = false;
    Panel1 = new QWidget(Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    btnclose = new QPushButton(QStringLiteral("<"), Panel1);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnexpand = new QPushButton(QStringLiteral(">"), Panel1);
    btnexpand->setObjectName(QStringLiteral("btnexpand"));
    for (QPushButton* b : {btnclose, btnexpand}) {
        b->setFixedSize(16, 22);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // One of the two arrows is shown at a time, and TemplatePickersOffered reads btnclose as the
    // mark of an open panel. The panel starts open here; FormShow folds it by clicking btnclose,
    // except in portfolio mode.
    btnexpand->hide();
    bsTradeType1 = new TBaseControl(Panel1);
    bsTradeType1->setObjectName(QStringLiteral("bsTradeType1"));
    bsTradeType1->SetCaption(QStringLiteral("维度一"));
    bsTradeType1->AllowEmpty = false;
    bcTradeType2 = new TBaseControl(Panel1);
    bcTradeType2->setObjectName(QStringLiteral("bcTradeType2"));
    bcTradeType2->SetCaption(QStringLiteral("维度二"));
    bcTradeType2->AllowEmpty = false;
    bcModelType = new TBaseControl(Panel1);
    bcModelType->setObjectName(QStringLiteral("bcModelType"));
    bcModelType->SetCaption(QStringLiteral("模板类型"));
    bcModel = new TBaseControl(Panel1);
    bcModel->setObjectName(QStringLiteral("bcModel"));
    bcModel->SetCaption(QStringLiteral("模板"));
    kwcmodel = new QPushButton(QStringLiteral("按模板调整"), Panel1);
    kwcmodel->setObjectName(QStringLiteral("kwcmodel"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnclose, btnexpand, bsTradeType1, bcTradeType2, bcModelType, bcModel, kwcmodel})
        panel->addWidget(w);
    kwsingleinstr = new QPushButton(QStringLiteral("单笔指令"), Client());
    kwsingleinstr->setObjectName(QStringLiteral("kwsingleinstr"));
    top->addWidget(SpeedButton1);
    top->addWidget(kwSetPar);
    top->addWidget(bcsets, 1);
    top->addWidget(Panel1, 3);
    top->addWidget(kwsingleinstr);
    layout->addLayout(top);

    DBGridEh1 = new TKwTreeGrid(Client());
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEhDisPlay = new TKwTreeGrid(Client());
    DBGridEhDisPlay->setObjectName(QStringLiteral("DBGridEhDisPlay"));
    DBGridEhDisPlay->hide();
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(DBGridEhDisPlay, 1);

    auto* bottom = new QHBoxLayout;
    lblOpNo = new QLabel(QStringLiteral("交易员:"), Client());
    lblOpNo->setObjectName(QStringLiteral("lblOpNo"));
    BcTradeOp1 = new TBcTradeOp(Client());
    BcTradeOp1->setObjectName(QStringLiteral("BcTradeOp1"));
    BcTradeOp1->SetCaption(QString());
    btnOpNo = new QToolButton(Client());
    btnOpNo->setObjectName(QStringLiteral("btnOpNo"));
    btnOpNo->setText(QStringLiteral("锁定"));
    sbSetParam = new QToolButton(Client());
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setText(QStringLiteral("参数定制"));
    sbmemo = new QToolButton(Client());
    sbmemo->setObjectName(QStringLiteral("sbmemo"));
    sbmemo->setText(QStringLiteral("备注"));
    lbl1 = new QLabel(QStringLiteral("结束日期:"), Client());
    lbl1->setObjectName(QStringLiteral("lbl1"));
    kwEndDate = new TKwDateTimePicker(Client());
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    btnLockEndDate = new QToolButton(Client());
    btnLockEndDate->setObjectName(QStringLiteral("btnLockEndDate"));
    btnLockEndDate->setText(QStringLiteral("锁定"));
    chkIsNextDay = new QCheckBox(QStringLiteral("隔夜委托"), Client());
    chkIsNextDay->setObjectName(QStringLiteral("chkIsNextDay"));
    btnRiskCheck = new QPushButton(QStringLiteral("试算风险"), Client());
    btnRiskCheck->setObjectName(QStringLiteral("btnRiskCheck"));
    btnOk = new QPushButton(QStringLiteral("生成指令"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    kwbtnSaveMode = new QPushButton(QStringLiteral("保存方案"), Client());
    kwbtnSaveMode->setObjectName(QStringLiteral("kwbtnSaveMode"));
    kwbtreset = new QPushButton(QStringLiteral("重置调整"), Client());
    kwbtreset->setObjectName(QStringLiteral("kwbtreset"));
    // "备注" and "隔夜委托" follow whichever of the trader and the end date is shown.
    bottom->setSpacing(2);
    for (QWidget* w : std::initializer_list<QWidget*>{sbSetParam, lblOpNo, BcTradeOp1, btnOpNo, lbl1, kwEndDate,
                                                      btnLockEndDate, sbmemo, chkIsNextDay})
        bottom->addWidget(w);
    bottom->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{btnRiskCheck, btnOk, kwbtnSaveMode, kwbtreset})
        bottom->addWidget(w);
    layout->addLayout(bottom);
}

void TfrmMultiAssetsCombi::SetUpDatasets()
{
    kwStock = new TKWQuery(this);
    kwStock->SetSyncReq(true);
    kwStock->SetCheckFieldExist(false);
    kwStock->SetQueryName(options_.Portfolio ? QStringLiteral("PortfolioAnalysisStock")
                                             : QStringLiteral("MultiAssetsCombiStock"));
    KWTreeQry1 = new TjwTreeDataSet(this);
    KWTreeQry1->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    // The tree and the position dataset get the same names from one list, so a value is found
    // under the same name in both. The portfolio columns are appended at the end, which leaves the
    // indexes of the shared columns unchanged in either mode.
    std::vector<FieldDef> defs(std::begin(kFields), std::end(kFields));
    if (options_.Portfolio)
        defs.insert(defs.end(), std::begin(kPortfolioFields), std::end(kPortfolioFields));
    for (const FieldDef& f : defs) {
        kwStock->AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                          f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        KWTreeQry1->AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
    }
    // These columns feed the cost and grouping work on kwStock and have no counterpart in the
    // tree. F() finds nothing for such a name, so the row helpers Text, Num, SetNum and SetText
    // must not be given one.
    for (const FieldDef& f : kStockOnly)
        kwStock->AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false, TKwFieldDef::fkData);
    KWTreeQry1->SetQueryData(kwStock);
    KWTreeQry1->SetShowSubDataCount(false);
    KWTreeQry1->SetOnlySortDataLayer(true);
    // The callbacks are in place before the tree is first opened. The build callback supplies the
    // nodes, the edit callback reacts to a typed value, the share callback sets what a row gets
    // when a figure of its group changes, and the group type callback tells how a group row gets
    // its own figure.
    KWTreeQry1->SetBeginBuildTree([this](TDBTreeNode* Root) { KWTreeQry1BeginBuildTree(Root); });
    KWTreeQry1->SetAfterEditValue(
        [this](TjwTreeNode* Node, TjwTreeField* Field, const QVariant& Value) { TreeFieldEdited(Node, Field, Value); });
    KWTreeQry1->SetOnShareValue([this](TjwTreeNode*, TjwTreeNode* Sub, TColFieldGroupType, TjwTreeField* Field, double,
                                       double GroupNew, double Leave, double RowValue, double& NewValue) {
        KWTreeQry1ShareValue(Sub, Field, GroupNew, Leave, RowValue, NewValue);
    });
    KWTreeQry1->SetOnGetFieldGroupType([this](const QString& Name, TColFieldGroupType& Type) {
        int t = Type;
        KWTreeQry1GetFieldGroupType(Name, t);
        Type = TColFieldGroupType(t);
    });
    for (const FieldDef& f : defs) {
        TjwTreeField& tf = KWTreeQry1->FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Title);
        // Weights need four decimals, amounts two with thousands: 12.34567 in
        // en_current_total_ratio shows as 12.3457, and 1234.5 in en_current_value as 1,234.50. The
        // choice hangs on "ratio" being part of the name, so the format of a new float column
        // follows from its spelling.
        if (f.Type == kwfield::ftFloat)
            tf.DisplayFormat = QString::fromLatin1(std::strstr(f.Name, "ratio") ? "0.0000" : "###,##0.00");
    }
    KWTreeQry1->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("维度分类");
    // The typed target is a text holding a figure.
    KWTreeQry1->FieldByName(QStringLiteral("en_target_total_ratio")).Alignment = Qt::AlignRight;
    KWTreeQry1->CloseFooterDraw = true;
    treeLink_ = new TKwGridTreeEx(KWTreeQry1, this);
    treeLink_->SetDbgridEh(DBGridEh1);
    // The editable columns take typed values on security rows and ticks on every row; the
    // change handlers work the rest out.
    TjwTreeModel* model = treeLink_->Model();
    // Column 0 is the caption column and stays closed. busy_ is tested first, so no cell opens
    // while a load replaces the rows. The last word goes to RowTakesValue, since one column can be
    // open on a security and closed on a cash row, and the field's ReadOnly alone cannot express
    // that.
    model->CanEditCell = [this](int Row, int Column) {
        if (busy_ || Column <= 0 || Column >= KWTreeQry1->FieldCount() || KWTreeQry1->Fields(Column).ReadOnly)
            return false;
        TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
        return node && node->RowData && RowTakesValue(node->RowData, KWTreeQry1->Fields(Column));
    };
    model->OnSetCell = [this](int Row, int Column, const QVariant& Value, int Role) {
        TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
        if (!node || !node->RowData)
            return false;
        // A tick arrives as a Qt check state, where Checked is 2: the comparison turns 2 into
        // true, and 0 or the partial state 1 into false. Other roles pass the value as it was
        // typed.
        const QVariant v = Role == Qt::CheckStateRole ? QVariant(Value.toInt() == Qt::Checked) : Value;
        try {
            return KWTreeQry1->SetNodeFieldValue(&KWTreeQry1->Fields(Column), v, node->RowData);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
            return false;
        }
    };

    kwqryCash = new TKWQuery(this);
    kwqryCash->SetSyncReq(true);
    dsAssetMarketBalance = new TKwDataSet(this);
    // The column order is relied on elsewhere: account, unit, currency and market are 0 to 3, the
    // two balances 4 and 5. FillAvailability, FormatTreeRows and ComputeCashAndRatios address them
    // by number, so a column put in between would shift what they read.
    for (const char* n : {"l_fund_id", "l_asset_id", "vc_currency_no", "c_market_no"})
        dsAssetMarketBalance->AddField(QString::fromLatin1(n), kwfield::ftString, 16);
    dsAssetMarketBalance->AddField(QStringLiteral("enablebalance"), kwfield::ftFloat);
    dsAssetMarketBalance->AddField(QStringLiteral("enreservebalance"), kwfield::ftFloat);
    dsAssetMarketBalance->CreateDataSet();
    kwQueryRatio = new TKWQuery(this);
    kwQueryRatio->SetSyncReq(true);
    kwqryModel = new TKWQuery(this);
    kwqryModel->SetSyncReq(true);
    kwqrycombi = new TKWQuery(this);
    kwqrycombi->SetSyncReq(true);
    dsFrozenNode = new TKwDataSet(this);
    dsFrozenNode->AddField(QStringLiteral("vc_inter_code"), kwfield::ftString, 16);
    dsFrozenNode->AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
    dsFrozenNode->CreateDataSet();
    dsNextTradeDay = new TKwDataSet(this);
    for (const char* n : {"ifundid", "ibegindate", "ienddate"})
        dsNextTradeDay->AddField(QString::fromLatin1(n), kwfield::ftInteger);
    dsNextTradeDay->AddField(QStringLiteral("bNextDate"), kwfield::ftBoolean);
    dsNextTradeDay->CreateDataSet();
}

void TfrmMultiAssetsCombi::bindEvents()
{
    connect(kwsingleinstr, &QPushButton::clicked, this, [this] { kwsingleinstrClick(); });
    connect(sbmemo, &QToolButton::clicked, this, [this] { sbmemoClick(); });
    connect(sbSetParam, &QToolButton::clicked, this, [this] { sbSetParamClick(); });
    connect(kwSetPar, &QPushButton::clicked, this, [this] { kwSetParClick(); });
    connect(btnOpNo, &QToolButton::clicked, this, [this] { btnOpNoClick(); });
    connect(kwbtreset, &QPushButton::clicked, this, [this] { kwbtresetClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckClick(); });
    connect(kwcmodel, &QPushButton::clicked, this, [this] { kwcmodelClick(); });
    connect(kwbtnSaveMode, &QPushButton::clicked, this, [this] { kwbtnSaveModeClick(); });
    connect(btnLockEndDate, &QToolButton::clicked, this, [this] { btnLockEndDateClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        // The current node opens or folds with every level below it; the rest of the tree stays.
        TjwTreeNode* node = KWTreeQry1->Active() ? KWTreeQry1->GetCurrentNode() : nullptr;
        if (node && node->GetExpanded())
            KWTreeQry1->CollapseLevel(true);
        else if (node)
            KWTreeQry1->ExpandLevel(true);
    });
    connect(btnclose, &QPushButton::clicked, this, [this] {
        for (QWidget* w : std::initializer_list<QWidget*>{bsTradeType1, bcTradeType2, bcModelType, bcModel, kwcmodel})
            w->hide();
        btnclose->hide();
        btnexpand->show();
    });
    connect(btnexpand, &QPushButton::clicked, this, [this] {
        for (QWidget* w : std::initializer_list<QWidget*>{bsTradeType1, bcTradeType2})
            w->show();
        // The pickers are placed on the open panel.
        btnexpand->hide();
        btnclose->show();
        PlaceTemplateKindPicker();
        PlaceTemplatePicker();
        PlaceTemplateButton();
    });
    // The handler is meant for a change by the operator. quiet_ is set while code refills or
    // preselects the pickers, and busy_ while a step runs; without these tests, applying one
    // parameter set would start several loads on half-set pickers.
    bsTradeType1->OnChange = [this](QObject*) {
        if (!quiet_ && !busy_)
            bsTradeType1Validate();
    };
    bcTradeType2->OnChange = [this](QObject*) {
        if (!quiet_ && !busy_)
            bcTradeType2Validate();
    };
    bcsets->OnChange = [this](QObject*) {
        if (!quiet_ && !busy_)
            bcsetsChange();
    };
    // busy_ is not tested here because bcModelTypeChange tests it itself.
    bcModelType->OnChange = [this](QObject*) {
        if (!quiet_)
            bcModelTypeChange();
    };
    bcModel->OnChange = [this](QObject*) {
        if (!quiet_ && !busy_)
            bcModelValidate();
    };
}

// Puts the pickers into a starting state without a load. The account mode is read first because it
// decides which dimensions are offered, and dimension two is refilled after dimension one is
// chosen because its items depend on that choice.
void TfrmMultiAssetsCombi::FormCreate()
{
    const QScopedValueRollback quiet(quiet_, true);
    busy_ = false;
    accountMode_ = GetCompanyAccountMode();
    bsTradeType1Refresh();
    bsTradeType1->SetItemIndex(bsTradeType1->Items().size() > 1 ? 1 : 0);
    bcTradeType2Refresh();
    SelectKey(bcTradeType2, QStringLiteral("8"));
    bcModelTypeRefresh();
    BcTradeOp1->RefreshItems();
    BcTradeOp1->SetItemIndex(0);
    QString op;
    GetOperatorNo(op);
    QStringList traders = BcTradeOp1->Items();
    // The first trader is already chosen, so a hit at index 0 needs no action any more than a miss
    // does, and the test below is for more than 0.
    const int own = FindDelimitedValue(&traders, op.trimmed(), 0, QLatin1Char('|'));
    if (own > 0)
        BcTradeOp1->SetItemIndex(own);

    BatchBusy = false;
    // Stays true until FormatTreeRows has finished its first pass and puts it to false.
    InternalChange = true;
    RecalcBusy = false;
    judgeBalance_ = judgeAmount_ = QStringLiteral("1");
    LoadCombiSettings();
    LoadedModelValue.clear();
    loadedDimTwo_.clear();
    loadedModelKind_.clear();
    // The cache comes before the locking, since LockReadOnlyColumns looks up columns through F(),
    // which reads fields_.
    CacheTreeFields();
    LockReadOnlyColumns();
    ContinueEnabled = true;
    paramSet_ = std::make_unique<TCOMBIINSTRPARAMSETS>();
    PlaceTemplateKindPicker();
    PlaceTemplatePicker();
    PlaceTemplateButton();
}

void TfrmMultiAssetsCombi::OpenParamSets()
{
    // quiet_ spans the refill at the end, so choosing the default set there does not run
    // bcsetsChange; FormShow and kwSetParClick follow up with it once the list is complete.
    // Portfolio mode reads sets of type "3" and the normal window those of type "1", in both cases
    // the operator's own within his company.
    const QScopedValueRollback quiet(quiet_, true);
    QString company, op;
    GetCompanyNo(company);
    GetOperatorNo(op);
    kwqrycombi->Close();
    kwqrycombi->SetSQLText(
        QStringLiteral("select l_param_no, vc_param_name, c_default_param, vc_funds_id, c_all_funds, vc_layer_one, "
                       "vc_layer_two, c_default_expand, c_use_model, vc_model_no, vc_model_value, c_buy_notholdstock, "
                       "c_sale_holdstock, l_trade_no, l_operator_no, vc_memo, l_company_no, c_param_type, vc_prices_set, "
                       "c_need_comfirm, c_success_hint, c_sale_skip_stop, c_sale_use_sktype, vc_use_stocktypes "
                       "from TCOMBIINSTRPARAMSETS where l_company_no = :l_company_no and c_param_type = :c_param_type "
                       "and l_operator_no = :l_operator_no order by L_PARAM_NO desc"));
    kwqrycombi->ParamByName(QStringLiteral("l_company_no")).Value = company.trimmed().toLongLong();
    kwqrycombi->ParamByName(QStringLiteral("c_param_type")).Value = options_.Portfolio ? QStringLiteral("3")
                                                                                       : QStringLiteral("1");
    kwqrycombi->ParamByName(QStringLiteral("l_operator_no")).Value = op.trimmed().toLongLong();
    kwqrycombi->Open();
    bcsetsRefresh();
}

void TfrmMultiAssetsCombi::bcsetsRefresh()
{
    // The set picker, the default set chosen.
    QStringList items;
    // The rows come with the highest number first, and the first one flagged as default wins. With
    // sets 9, 7 and 4 and the flag on 4 the index is 2. Without a flag it is 0, and an empty list
    // gives -1.
    int chosen = -1;
    for (kwqrycombi->First(); !kwqrycombi->Eof(); kwqrycombi->Next()) {
        items << kwqrycombi->FieldByName(QStringLiteral("l_param_no")).AsString() + QLatin1Char('|') +
                     kwqrycombi->FieldByName(QStringLiteral("VC_PARAM_NAME")).AsString();
        if (chosen < 0 && kwqrycombi->FieldByName(QStringLiteral("C_DEFAULT_PARAM")).AsString().trimmed() == u"1")
            chosen = int(items.size()) - 1;
    }
    bcsets->SetItems(items);
    bcsets->SetItemIndex(chosen >= 0 ? chosen : (items.isEmpty() ? -1 : 0));
}

void TfrmMultiAssetsCombi::LoadCombiSettings()
{
    settings_ = ReadMultiACSettings();
}

void TfrmMultiAssetsCombi::CacheTreeFields()
{
    // Maps lower-case names to the tree's own field objects, which spares the row helpers a search
    // by name in the dataset. The pointers belong to KWTreeQry1, so adding or replacing fields
    // there makes this cache stale until it is filled again.
    fields_.clear();
    for (int i = 0; i < KWTreeQry1->FieldCount(); ++i) {
        TjwTreeField& f = KWTreeQry1->Fields(i);
        fields_.insert(f.FieldName.toLower().toLatin1(), &f);
    }
}

// Both texts are looked at because FormatTreeRows rewrites the caption while the build key stays
// as it was. A security row has no build key and is judged by its caption alone.
bool TfrmMultiAssetsCombi::CashNode(TTreeRowData* Row)
{
    return CaptionOf(Row).contains(u"资金") || BuildKeyOf(Row).contains(u"资金");
}

bool TfrmMultiAssetsCombi::SecuritiesGroup(TTreeRowData* Row)
{
    return CaptionOf(Row).contains(u"证券") || BuildKeyOf(Row).contains(u"证券");
}

// Decides per row and column whether a typed value is taken. A security (level 4) takes the
// editable columns. A level-3 group, or a level-2 securities group, takes the two flags, the
// target weight and the instruction amount, and en_price is left to securities. Cash groups and
// the level-5 cash rows take nothing but the select flag.
bool TfrmMultiAssetsCombi::RowTakesValue(TTreeRowData* Row, const TjwTreeField& Field)
{
    const QString name = Field.FieldName.toLower();
    const int level = Level(Row);
    if (IsField(name, "select_flag"))
        return true;
    // A first-level row or a level-2 row that is not a securities group shares nothing.
    const bool shares = level == 4 || ((level == 3 || SecuritiesGroup(Row)) && level < 4 && !CashNode(Row));
    if (IsField(name, "frozen_flag") || IsField(name, "sale_flag"))
        return shares && level != 1;
    if (IsField(name, "en_target_total_ratio") || IsField(name, "l_instr_amount"))
        return shares;
    return level == 4;
}

// The lookup wraps Name without copying it and does not change its case, so callers pass
// lower-case names. An upper-case one such as C_PRICE_TYPE finds nothing until it is lowered, as
// LockReadOnlyColumns does. An unknown name gives nullptr.
TjwTreeField* TfrmMultiAssetsCombi::F(const char* Name)
{
    return fields_.value(QByteArray::fromRawData(Name, qsizetype(std::strlen(Name))));
}

void TfrmMultiAssetsCombi::LockReadOnlyColumns()
{
    // Six columns stay open to typing and the rest are locked. The lock is set on the tree field
    // as well as on the grid column, and both must agree: CanEditCell reads the field, and a
    // change to the grid column alone would not open a cell there.
    static const QSet<QString> editable{QStringLiteral("frozen_flag"),    QStringLiteral("sale_flag"),
                                        QStringLiteral("select_flag"),    QStringLiteral("en_target_total_ratio"),
                                        QStringLiteral("l_instr_amount"), QStringLiteral("en_price")};
    for (int i = 0; i < KWTreeQry1->FieldCount(); ++i) {
        TjwTreeField& f = KWTreeQry1->Fields(i);
        f.ReadOnly = !editable.contains(f.FieldName.toLower());
        DBGridEh1->Column(i).ReadOnly = f.ReadOnly;
        const FieldDef* def = nullptr;
        for (const FieldDef& d : kFields)
            if (f.FieldName == QLatin1String(d.Name))
                def = &d;
        for (const FieldDef& d : kPortfolioFields)
            if (options_.Portfolio && f.FieldName == QLatin1String(d.Name))
                def = &d;
        // A column with an empty title in the field lists serves calculations and is hidden. The
        // caption column is in neither list, so def stays null for it and it remains visible.
        if (def && !*def->Title)
            DBGridEh1->setColumnHidden(i, true);
    }
    if (!options_.Portfolio)
        return;
    // The page's own hidden columns and its price-type pick list.
    for (const char* n : {"en_exchge_balance_ratio", "en_exchge_balance", "en_enable_balance", "en_cost_price",
                          "en_cost_asset_ratio", "en_accumulate_profit", "en_target_current_ratio", "vc_group_name",
                          "vc_trade_name_1", "vc_trade_name_4", "vc_report_code", "vc_stocktype_name", "en_stop1",
                          "en_stop2", "en_begin_asset", "en_bond_interest", "currency_rate", "en_avg_price"})
        if (TjwTreeField* f = F(n))
            DBGridEh1->setColumnHidden(f->Index, true);
    // Both were locked by the loop above and are opened again for this page, in the field and in
    // the grid column alike.
    for (const char* n : {"C_PRICE_TYPE", "C_PRICE_TYPE_KEY"})
        if (TjwTreeField* f = F(QByteArray(n).toLower().constData())) {
            f->ReadOnly = false;
            DBGridEh1->Column(f->Index).ReadOnly = false;
        }
}

void TfrmMultiAssetsCombi::UpdateFlagColumns()
{
    // Tick boxes are switched on when there are rows and off again after an empty load, so this
    // has to be called after each opening of the tree.
    const bool rows = KWTreeQry1->Active() && KWTreeQry1->RecordCount() > 0;
    for (const char* n : {"select_flag", "frozen_flag", "sale_flag"})
        if (TjwTreeField* f = F(n))
            DBGridEh1->Column(f->Index).Checkboxes = rows;
    const QString one = DimensionOne(), two = DimensionTwo();
    // The select column shows when a branch stands for a unit, by dimension one (4) or dimension
    // two (8). In account mode 1 it also shows for accounts (7) and templates (5) as second
    // dimension. The portfolio page asks in addition for a template kind other than "0".
    bool select = one == u"4" || two == u"8" || (accountMode_ == 1 && (two == u"7" || two == u"5"));
    if (options_.Portfolio)
        select = select && bcModelType->GetValue() != u"0";
    if (TjwTreeField* f = F("select_flag"))
        DBGridEh1->setColumnHidden(f->Index, !select);
    FindEditColumns();
}

void TfrmMultiAssetsCombi::FindEditColumns()
{
    // These are positions on screen, not field indexes: columns can stand in another order than
    // the fields, so the header is asked for the visual place. The order is target weight,
    // instruction amount, price, with -1 for a missing field. After the columns have moved, the
    // figures are out of date until the next call.
    const char* names[] = {"en_target_total_ratio", "l_instr_amount", "en_price"};
    for (int i = 0; i < 3; ++i) {
        TjwTreeField* f = F(names[i]);
        EditColumns[i] = f ? DBGridEh1->header()->visualIndex(f->Index) : -1;
    }
}

namespace {

// The template pickers are offered for units (or the accounts of a company without units), and
// here also on the template dimension of a company without units or with units in accounts; the
// portfolio page keeps its top panel hidden, so there the panel's own open state counts.
bool TemplatePickersOffered(bool Portfolio, const QString& One, const QString& Two, int AccountMode, const QWidget* Close)
{
    // isHidden asks for the button's own hide state, which is right even before the window is on
    // screen. isVisible would be false there, and FormCreate, which places the pickers before the
    // first showing, would put them away.
    const bool units = One == u"4" || Two == u"8" || (AccountMode == 1 && Two == u"7");
    if (!Portfolio)
        return (units || ((AccountMode == 1 || AccountMode == 2) && Two == u"5")) && !Close->isHidden();
    return units && !Close->isHidden();
}

}  // namespace

void TfrmMultiAssetsCombi::PlaceTemplateButton()
{
    // On the template dimension the tree itself shows the template: nothing to adjust by.
    kwcmodel->setVisible(
        TemplatePickersOffered(options_.Portfolio, DimensionOne(), DimensionTwo(), accountMode_, btnclose) &&
        bcModelType->GetValue() != u"0" && (options_.Portfolio || DimensionTwo() != u"5"));
}

void TfrmMultiAssetsCombi::PlaceTemplateKindPicker()
{
    bcModelType->setVisible(
        TemplatePickersOffered(options_.Portfolio, DimensionOne(), DimensionTwo(), accountMode_, btnclose));
}

void TfrmMultiAssetsCombi::PlaceTemplatePicker()
{
    // Kind "0" has no templates to list, so this picker goes away while the kind picker stays for
    // choosing another kind.
    bcModel->setVisible(TemplatePickersOffered(options_.Portfolio, DimensionOne(), DimensionTwo(), accountMode_, btnclose) &&
                        bcModelType->GetValue() != u"0");
}

QString TfrmMultiAssetsCombi::DimensionOne() const
{
    return bsTradeType1->GetValue();
}

QString TfrmMultiAssetsCombi::DimensionTwo() const
{
    return bcTradeType2->GetValue();
}

// Returns whether the key was found, and on a miss leaves the current choice alone. Callers can
// therefore set a default first and then try the wanted key: a dimension that a saved set names
// but the list no longer offers falls back to the first item.
bool TfrmMultiAssetsCombi::SelectKey(TBaseControl* Picker, const QString& K)
{
    const QStringList items = Picker->Items();
    for (int i = 0; i < items.size(); ++i)
        if (Key(items[i]) == K) {
            Picker->SetItemIndex(i);
            return true;
        }
    return false;
}

void TfrmMultiAssetsCombi::bsTradeType1Refresh()
{
    bsTradeType1->SetItems(CombiDimensionOneItems(accountMode_));
}

void TfrmMultiAssetsCombi::bcModelTypeRefresh()
{
    bcModelType->SetItems(CombiTemplateKindItems());
    bcModelType->SetItemIndex(0);
}

void TfrmMultiAssetsCombi::bcTradeType2Refresh()
{
    QStringList items = CombiDimensionTwoItems(DimensionOne(), accountMode_);
    if (options_.Portfolio)
        items.removeIf([](const QString& i) { return Key(i) == u"5"; });  // no template dimension here
    bcTradeType2->SetItems(items);
}

void TfrmMultiAssetsCombi::bsTradeType1Validate()
{
    // The old second dimension is kept when the new list still offers it; otherwise the first item
    // stands. Since the refill is quiet, the validation is called by hand afterwards and decides
    // about loading once, on the final pair of dimensions.
    const QString kept = DimensionTwo();
    {
        const QScopedValueRollback quiet(quiet_, true);  // the refill itself loads nothing
        bcTradeType2Refresh();
        bcTradeType2->SetItemIndex(0);
        SelectKey(bcTradeType2, kept);
    }
    bcTradeType2Validate();
}

// After placing the pickers there are three ways on. Portfolio mode or an unchanged dimension
// stops here, a dimension other than "5" loads at once, and the template dimension goes through
// bcModelValidate, which prepares the template queries before it loads. With template kind "0" the
// template dimension loads nothing until a kind is chosen.
void TfrmMultiAssetsCombi::bcTradeType2Validate()
{
    PlaceTemplateKindPicker();
    PlaceTemplatePicker();
    PlaceTemplateButton();
    // The portfolio page loads on "查询" only.
    if (options_.Portfolio || DimensionTwo() == loadedDimTwo_)
        return;
    if (DimensionTwo() != u"5") {
        // Mode 0 keeps no tree state: under another dimension the branches have other captions,
        // and saved paths would not fit them.
        BusyMode = 0;
        EnterBusy(QStringLiteral("正在加载数据..."));
        LoadPositions();
    } else if (bcModelType->GetValue() != u"0") {
        bcModel->ResetValidation();
        bcModelValidate();
    }
}

void TfrmMultiAssetsCombi::bcModelTypeChange()
{
    if (busy_)
        return;
    // The refill is quiet and chooses the first template, so bcModel's own handler does not run
    // and the load for that template has to be started by hand below.
    bcModelRefresh();
    PlaceTemplatePicker();
    PlaceTemplateButton();
    // The kind's first template is chosen with it: its positions follow.
    if (DimensionTwo() == u"5" && !bcModel->GetValue().isEmpty() && !busy_)
        bcModelValidate();
}

// Kind "3" lists the top classes of class type 3, kind "4" the templates stored under operator -1,
// and kind "5" those of the operator himself. Another kind clears the list and sets the choice to
// -1. Items read "number|name": the number goes into the queries, the name into ChosenModelKey.
void TfrmMultiAssetsCombi::bcModelRefresh()
{
    const QScopedValueRollback quiet(quiet_, true);
    const QString kind = bcModelType->GetValue();
    QStringList items;
    if (kind == u"3" || kind == u"4" || kind == u"5") {
        QString company, op;
        GetCompanyNo(company);
        GetOperatorNo(op);
        TKWQuery q;
        q.SetSyncReq(true);
        if (kind == u"3") {
            // The index templates: the top nodes of the index class.
            q.SetSQLText(QStringLiteral("select l_serial_id l_param_id, vc_trade_name vc_model_name from ttradetypes "
                                        "where c_trade_type = '3' and l_parent_id = -1 order by l_serial_id"));
        } else {
            q.SetSQLText(QStringLiteral("select l_param_id, vc_model_name from TCOMBIBASEPARAM where l_company_no = "
                                        ":l_company_no and l_operator_no = :l_operator_no order by l_param_id"));
            q.ParamByName(QStringLiteral("l_company_no")).Value = company.trimmed().toLongLong();
            q.ParamByName(QStringLiteral("l_operator_no")).Value = kind == u"4" ? -1 : op.trimmed().toLongLong();
        }
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            items << q.FieldByName(QStringLiteral("l_param_id")).AsString() + QLatin1Char('|') +
                         q.FieldByName(QStringLiteral("vc_model_name")).AsString();
    }
    bcModel->SetItems(items);
    bcModel->SetItemIndex(items.isEmpty() ? -1 : 0);
}

// Prepares kwqryModel without opening it, which is left to FillModelQueries. Source is put inside
// the statement, so it has to deliver vc_inter_code and name the template as :l_param_id; that
// parameter is bound below for the statement as a whole.
void TfrmMultiAssetsCombi::QueryTemplateExecution(const QString& Source, qint64 Model)
{
    // What is under way per template security and combination: the operator's live
    // instructions of the day and his own open entrusts outside instructions, buys positive.
    const QString sign = QStringLiteral(
        " * case when (d.c_stock_direction = '1' and %1.c_entrust_direction <> '6') or (d.c_stock_direction = '2' and "
        "%1.c_entrust_direction = '5') then 1 else -1 end");
    // Three parts are joined: what instructions still have open, what entrusts outside
    // instructions still have open, and the entrusted and dealt amounts. A buy of 50000 with 15000
    // and 5000 dealt counts +30000 and a sell with 10000 open counts -10000, so together they show
    // 20000. A security and combination that net to 0 give no row, and FormatTreeRows then leaves
    // their figures as they are.
    kwqryModel->SetSQLText(
        QStringLiteral("select x.vc_inter_code, x.l_basecombi_id, sum(x.en_exchange_balance) en_exchange_balance, "
                       "sum(x.l_entrust_amount) l_entrust_amount, sum(x.l_busin_amount) l_busin_amount from ("
                       "select s.vc_inter_code, s.l_basecombi_id, (nvl(s.en_balance, 0) - nvl(s.en_total_deal_balance, 0) "
                       "- nvl(s.en_today_deal_balance, 0))") +
        sign.arg(QLatin1Char('s')) +
        QStringLiteral(
            " en_exchange_balance, 0 l_entrust_amount, 0 l_busin_amount from tinstruction i join tinstructionstock s on "
            "s.l_daily_instruction_no = i.l_daily_instruction_no join tentrustdirection d on d.c_entrust_direction = "
            "s.c_entrust_direction where i.c_instruction_status = '1' and i.l_direct_operator = :l_operator_no and "
            "nvl(s.c_deal_execute_status, '1') <> '3' "
            "union all select e.vc_inter_code, e.l_basecombi_id, (nvl(e.en_balance, 0) - nvl(e.en_total_deal_balance, "
            "0))") +
        sign.arg(QLatin1Char('e')) +
        QStringLiteral(", 0, 0 from tentrusts e join tentrustdirection d on d.c_entrust_direction = e.c_entrust_direction "
                       "where e.l_daily_instruction_no = 0 and e.c_cancel_flag = '0' and nvl(e.l_cancel_serial_no, 0) = 0 "
                       "and e.c_entrust_status in ('1', '2', '3', '4', '6') and e.l_operator_no = :l_operator_no "
                       "union all select e.vc_inter_code, e.l_basecombi_id, 0, case when e.c_entrust_status in ('1', '2', "
                       "'3', '4', '6', '7', '8') then e.l_entrust_amount else 0 end, nvl(e.l_busin_amount, 0) from "
                       "tentrusts e) x where x.vc_inter_code in (select vc_inter_code from (") +
        Source + QStringLiteral(")) group by x.vc_inter_code, x.l_basecombi_id having sum(x.en_exchange_balance) <> 0"));
    QString op;
    GetOperatorNo(op);
    kwqryModel->ParamByName(QStringLiteral("l_param_id")).Value = Model;
    kwqryModel->ParamByName(QStringLiteral("l_operator_no")).Value = op.trimmed().toLongLong();
}

// Writes both statements for the chosen template on each call, but opens them for the template
// dimension with a real template kind alone. Otherwise they stay closed with their text ready, and
// the tree build and the formatting test Active() to leave the template rows out.
void TfrmMultiAssetsCombi::FillModelQueries()
{
    kwQueryRatio->Close();
    kwqryModel->Close();
    const QString kind = bcModelType->GetValue();
    const qint64 model = bcModel->GetValue().trimmed().toLongLong();
    // This takes the name, not the number: "12|ABC" gives "ABC". It goes into the load condition
    // and into the group caption "模板-ABC" that the tree build compares with the positions'
    // vc_trade_name_5, so the condition and the caption have to use the same text.
    ChosenModelKey = GetSeparatedItem(bcModel->Items().value(bcModel->ItemIndex()), 1, QLatin1Char('|'));
    const QString source = kind == u"3" ? QStringLiteral("select vc_inter_code, en_stock_power from ttradestock where "
                                                         "l_serial_id = :l_param_id")
                                        : QStringLiteral("select vc_inter_code, en_stock_power from tcombidetailparam "
                                                         "where l_param_id = :l_param_id");
    // Delivers for a template security the columns a held position would bring, so that
    // FormatTreeRows can fill a row for one that is not held. The inner join leaves out securities
    // unknown to tstockinfo, while the outer joins keep those without an industry or sector under
    // class 9999. A class is followed upwards to its top node, the one with parent -1. Missing lot
    // sizes become 100 for buying and 1 for selling.
    kwQueryRatio->SetSQLText(
        QStringLiteral("select m.vc_inter_code, m.en_stock_power, s.vc_stock_name, s.en_last_price, s.vc_report_code, "
                       "nvl(s.l_buy_unit, 100) l_buy_unit, nvl(s.l_sell_unit, 1) l_sale_unit, "
                       "s.en_yesterday_close_price, s.c_stock_type, "
                       "nvl(sf_avg_price(0, s.vc_inter_code, '1', 0, 0, 2, 2, 0), 0) en_avg_price, "
                       "sf_currency_rate(s.l_date, nvl(s.vc_currency_no, 'CNY'), 'CNY') currency_rate, s.c_market_no, "
                       "1 ModelTimes, "
                       // The industry and sector at the top of the security's classes, as the tree groups them.
                       "nvl((select max(w.l_serial_id) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = "
                       "'1' start with w.l_serial_id = t7.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), "
                       "9999) l_serial_id_1, "
                       "nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = "
                       "'1' start with w.l_serial_id = t7.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), "
                       "'非行业') vc_trade_name_1, "
                       "nvl((select max(w.l_serial_id) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = "
                       "'4' start with w.l_serial_id = t8.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), "
                       "9999) l_serial_id_4, "
                       "nvl((select max(w.vc_trade_name) from ttradetypes w where w.l_parent_id = -1 and w.c_trade_type = "
                       "'4' start with w.l_serial_id = t8.l_serial_id connect by prior w.l_parent_id = w.l_serial_id), "
                       "'非板块') vc_trade_name_4, "
                       "nvl(s.vc_currency_no, 'CNY') vc_currency_no, nvl(s.c_asset_class, '2') c_asset_class, "
                       "nvl(s.c_stop_flag, '0') c_stop_flag, nvl(s.en_downlimited_price, 0) en_downlimited_price, "
                       "nvl(s.en_uplimited_price, 0) en_uplimited_price from (") +
        source +
        QStringLiteral(") m join tstockinfo s on s.vc_inter_code = m.vc_inter_code "
                       "left join (select ts.l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt where "
                       "tt.l_serial_id = ts.l_serial_id and tt.c_trade_type = '1') t7 on t7.vc_inter_code = m.vc_inter_code "
                       "left join (select ts.l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt where "
                       "tt.l_serial_id = ts.l_serial_id and tt.c_trade_type = '4') t8 on t8.vc_inter_code = m.vc_inter_code "
                       "order by s.vc_report_code"));
    kwQueryRatio->ParamByName(QStringLiteral("l_param_id")).Value = model;
    QueryTemplateExecution(source, model);
    if (kind == u"0" || DimensionTwo() != u"5")
        return;
    kwQueryRatio->Open();
    kwqryModel->Open();
}

void TfrmMultiAssetsCombi::bcModelValidate()
{
    // Only another template changes what the template dimension shows.
    if (DimensionTwo() != u"5" || (DimensionTwo() == loadedDimTwo_ && bcModel->GetValue() == LoadedModelValue &&
                                   bcModelType->GetValue() == loadedModelKind_))
        return;
    // Comes before the load, because the tree build adds the template's unheld securities from
    // kwQueryRatio and the formatting reads the weights from it.
    FillModelQueries();
    BusyMode = 0;
    EnterBusy(QStringLiteral("正在加载数据..."));
    LoadPositions();
}

// Starts from an empty record, so a set that is not found leaves nothing of the previous one
// behind. The pickers follow in the order of their dependence: dimension one, the items and choice
// of dimension two, the template kind, the templates of that kind, and last the template. quiet_
// holds while they change, and the caller loads once at the end.
void TfrmMultiAssetsCombi::ApplyParamSet()
{
    TCOMBIINSTRPARAMSETS& p = *paramSet_;
    p = TCOMBIINSTRPARAMSETS();
    const QString no = bcsets->GetValue();
    if (no.isEmpty() || !kwqrycombi->Active() || !kwqrycombi->Locate(QStringLiteral("l_param_no"), no.toLongLong()))
        return;
    const auto t = [this](const char* n) { return kwqrycombi->FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    p.l_param_no = int(no.toLongLong());
    p.vc_param_name = t("vc_param_name");
    p.c_default_param = t("c_default_param");
    p.vc_funds_id = t("vc_funds_id");
    p.c_all_funds = t("c_all_funds");
    p.vc_layer_one = t("vc_layer_one");
    p.vc_layer_two = t("vc_layer_two");
    p.c_default_expand = t("c_default_expand");
    p.c_use_model = t("c_use_model");
    p.vc_model_no = t("vc_model_no");
    p.vc_model_value = t("vc_model_value");
    p.c_buy_notholdstock = t("c_buy_notholdstock");
    p.c_sale_holdstock = t("c_sale_holdstock");
    p.l_trade_no = int(t("l_trade_no").toLongLong());
    p.l_operator_no = int(t("l_operator_no").toLongLong());
    p.vc_memo = t("vc_memo");
    Memo = p.vc_memo;  // the set's memo goes out with its instructions unless edited
    p.l_company_no = int(t("l_company_no").toLongLong());
    p.c_param_type = t("c_param_type");
    p.vc_prices_set = t("vc_prices_set");
    if (p.c_all_funds == u"1")
        p.vc_funds_id.clear();  // every account
    const QScopedValueRollback quiet(quiet_, true);
    if (!p.vc_layer_one.isEmpty())
        SelectKey(bsTradeType1, p.vc_layer_one);
    bcTradeType2Refresh();
    bcTradeType2->SetItemIndex(0);
    if (!p.vc_layer_two.isEmpty())
        SelectKey(bcTradeType2, p.vc_layer_two);
    // A set without a template selects kind "0", and the refill after it then empties the template
    // list.
    SelectKey(bcModelType, p.c_use_model == u"1" ? p.vc_model_no : QStringLiteral("0"));
    bcModelRefresh();
    if (p.c_use_model == u"1")
        SelectKey(bcModel, p.vc_model_value);
    PlaceTemplateKindPicker();
    PlaceTemplatePicker();
    PlaceTemplateButton();
}

// The three calls in the try block build on each other: the set fills the pickers and the account
// list, the template statements read the pickers, and the trader list reads the accounts. An error
// in one of them is shown and ends the change before the window becomes busy.
void TfrmMultiAssetsCombi::bcsetsChange()
{
    try {
        ApplyParamSet();
        FillModelQueries();
        LoadCombiTraders();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return;
    }
    // The two changes of showing make the first load; a later one loads again only onto an open
    // tree and never into a running step.
    ++SetChangeCount;
    // FormShow puts the count to 1 and then calls this method, so that pass sees 2 and goes on to
    // load. From 3 on, a running step or a closed tree stops it. Portfolio mode is not held back
    // by the count.
    if (!Portfolio() && SetChangeCount >= 3 && (busy_ || !KWTreeQry1->Active()))
        return;
    BusyMode = 0;
    EnterBusy(QStringLiteral("正在加载数据..."));
    LoadPositions();
}

// Fills the trader list from the rights on the set's accounts and picks one by precedence: the
// locked trader, else the one stored with the set, else the first. The set's trader is read from
// the table by the set's number. When system parameter 70012 is "1", the operator himself is taken
// out of the list at the end.
void TfrmMultiAssetsCombi::LoadCombiTraders()
{
    QStringList list;
    GetTraderAssetRights(paramSet_->vc_funds_id, list);
    BcTradeOp1->SetItems(list);
    BcTradeOp1->SetItemIndex(list.isEmpty() ? -1 : 0);
    QStringList traders = BcTradeOp1->Items();
    QStringList* items = &traders;
    if (BcTradeOp1->ReadOnly()) {
        const int at = FindDelimitedValue(items, TraderValue, 0, QLatin1Char('|'));
        if (at > 0)
            BcTradeOp1->SetItemIndex(at);
    } else if (!bcsets->GetValue().isEmpty()) {
        QString company;
        GetCompanyNo(company);
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select L_TRADE_NO from TCOMBIINSTRPARAMSETS where l_company_no = :l_company_no "
                                    "and l_param_no = :l_param_no"));
        q.ParamByName(QStringLiteral("l_company_no")).Value = company.trimmed().toLongLong();
        q.ParamByName(QStringLiteral("l_param_no")).Value = bcsets->GetValue().toLongLong();
        q.Open();
        if (!q.Eof()) {
            const int at = FindDelimitedValue(items, q.FieldByName(QStringLiteral("L_TRADE_NO")).AsString().trimmed(), 0,
                                              QLatin1Char('|'));
            if (at > 0)
                BcTradeOp1->SetItemIndex(at);
        }
    }
    if (GetSysParameterText(70012, QStringLiteral("0")).trimmed() == u"1") {
        QString op;
        GetOperatorNo(op);
        QStringList kept = BcTradeOp1->Items();
        const QString chosen = BcTradeOp1->GetValue();
        const int mine = FindDelimitedValue(&kept, op.trimmed(), 0, QLatin1Char('|'));
        if (mine >= 0) {
            kept.removeAt(mine);
            BcTradeOp1->SetItems(kept);
            // Removing an item shifts the indexes, so the earlier choice is searched again by its
            // number. If the choice was the operator himself, the first remaining trader stands
            // in, or none (-1) when the list is now empty.
            const int again = FindDelimitedValue(&kept, chosen, 0, QLatin1Char('|'));
            BcTradeOp1->SetItemIndex(again >= 0 && chosen != op.trimmed() ? again : (kept.isEmpty() ? -1 : 0));
        }
    }
}

void TfrmMultiAssetsCombi::sbSetParamClick()
{
    auto dialog = std::make_unique<TfrmParamSettingMultiAC>(this);
    dialog->SetKindWord(instrWord_);
    dialog->SetSectionText(kMultiACSection);
    dialog->exec();
    dialog.reset();
    // The settings are read again however the dialog was closed; if nothing was changed this gives
    // the same values.
    LoadCombiSettings();
}

// The dialog gets the set list that is already loaded and the chosen set, and its own choice is
// read before the dialog object is destroyed. OpenParamSets then fetches the sets again and
// preselects the default, so the dialog's choice has to be put back after it. An empty choice or
// "0" is not looked up and leaves the default standing.
void TfrmMultiAssetsCombi::kwSetParClick()
{
    if (busy_)
        return;
    auto dialog = std::make_unique<TfrmAssetsCombiSetting>(this);
    dialog->SetParamType(1);
    dialog->kwqrycombi->SetData(kwqrycombi->GetData());
    dialog->SetChosenSet(bcsets->GetValue());
    dialog->exec();
    // The dialog's list is the window's list again, its chosen set the one to load.
    const QString chosen = dialog->ChosenSet();
    dialog.reset();
    try {
        OpenParamSets();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return;
    }
    if (!chosen.isEmpty() && chosen != u"0")
        SelectKey(bcsets, chosen);
    bcsetsChange();
}

void TfrmMultiAssetsCombi::btnOpNoClick()
{
    // The lock is kept for the next showing (LockConfig.ini).
    ToggleControlLock(BcTradeOp1, btnOpNo, QStringLiteral("TfrmMultiAssetsCombi"));
    // Kept while the picker is locked, so that LoadCombiTraders can find the same trader again in
    // the list of another set. Unlocking clears it.
    TraderValue = BcTradeOp1->ReadOnly() ? BcTradeOp1->GetValue() : QString();
}

void TfrmMultiAssetsCombi::kwbtresetClick()
{
    if (busy_ || !KWTreeQry1->Active())
        return;
    // The edits are dropped; the tree keeps its expansion and current row.
    BusyMode = 2;
    // EnterBusy has to come before LoadPositions: it records the expansion and the current row
    // from the open tree, which LoadPositions closes.
    EnterBusy(QStringLiteral("正在加载数据..."));
    LoadPositions();
}

void TfrmMultiAssetsCombi::kwsingleinstrClick()
{
    if (OpenSingleInstr)
        OpenSingleInstr(OnInstructionIssued);
}

void TfrmMultiAssetsCombi::sbmemoClick()
{
    QString memo = Memo;
    // The question works on a local text, so Memo changes when AskMemo returns true and otherwise
    // keeps what it had.
    if (AskMemo && AskMemo(memo))
        Memo = memo;
}

void TfrmMultiAssetsCombi::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // FormShow runs for the first showing alone. Hiding the window and showing it again keeps the
    // loaded tree, the edits and the chosen pickers.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Takes the window from nothing to its first load. The controls are set up by system parameters,
// then an empty tree is opened, the parameter sets are read, and bcsetsChange loads the chosen
// one. SetChangeCount has to stand at 1 before that call, as bcsetsChange counts on from it.
void TfrmMultiAssetsCombi::FormShow()
{
    if (!Portfolio()) {
        // The operator's own column layout, as he left it.
        for (QAbstractItemView* grid : std::initializer_list<QAbstractItemView*>{DBGridEh1, DBGridEhDisPlay})
            RestoreGridLayout(grid, QStringLiteral("querydesk"), QStringLiteral("TfrmMultiAssetsCombi_DBGridEh1"));
        if (TDBGridEhFeatures* features = TDBGridEhFeatures::Find(DBGridEh1))
            features->ApplyFrozenCols();
    }
    // Names, codes and titles read whole, whatever width a saved layout gave them; fitted again
    // after each load, not on every edit (each resets the tree, and a large one measures slowly).
    DBGridEh1->setColumnWidth(0, qMax(125, DBGridEh1->columnWidth(0)));
    WidenColumnsToFit(DBGridEh1);
    // The business date, as the end date's checks read it.
    const int today = GetSystemDate();
    // Without a business date (0 or less) today's calendar date stands in, so the picker does not
    // start on an invalid date.
    kwEndDate->setDate(today > 0 ? DateFromInt(today) : QDate::currentDate());
    // The second argument is the value for a parameter that is not set. By these defaults the end
    // date is hidden unless 60513 differs from 0, the trader is shown unless 70014 is 1, and the
    // risk button is shown unless 60192 is 0.
    const bool endDate = GetSysParameterText(60513, QStringLiteral("0")).trimmed() != u"0";
    for (QWidget* w : std::initializer_list<QWidget*>{kwEndDate, lbl1, btnLockEndDate})
        w->setVisible(endDate);
    const bool trader = GetSysParameterText(70014, QStringLiteral("0")).trimmed() != u"1";
    for (QWidget* w : std::initializer_list<QWidget*>{lblOpNo, BcTradeOp1, btnOpNo})
        w->setVisible(trader);
    btnRiskCheck->setVisible(GetSysParameterText(60192, QStringLiteral("1")).trimmed() != u"0");
    Memo.clear();
    lastStep_ = 0;
    riskTrial_.Pending = false;
    BusyMode = 0;
    accountMode_ = GetCompanyAccountMode();
    if (TjwTreeField* unit = KWTreeQry1->FindField(QStringLiteral("vc_asset_name")); unit && !Portfolio())
        DBGridEh1->setColumnHidden(unit->Index, !UnitLevelShown());
    try {
        // Opening an empty dataset gives the grid its columns at once, and leaves an open tree
        // behind if no parameter set follows.
        OpenEmptyPositions();
        OpenParamSets();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return;
    }
    // The picker's refill chose its set: the first of the two changes of showing.
    SetChangeCount = 1;
    if (bcsets->Items().isEmpty() && !Portfolio()) {
        // Asked once: a yes opens the set dialog.
        if (ShowYesNoBox(1, QStringLiteral("未配置参数,是否进行配置?"), QStringLiteral("提示")))
            kwSetParClick();
    } else if (!bcsets->GetValue().isEmpty()) {
        bcsetsChange();
    }
    // The window starts with its panel folded. Clicking the button in code runs the same handler
    // as the operator's click, so the pickers, the two arrows and the state that
    // TemplatePickersOffered reads change together.
    if (!Portfolio())
        btnclose->click();
    FindEditColumns();
    if (!Portfolio())
        RestoreLocks();
}

void TfrmMultiAssetsCombi::FormDestroy()
{
    // A window that was never shown has not restored the saved layout either, so saving its grid
    // would overwrite the operator's columns with the built-in ones.
    if (!Portfolio() && shownOnce_)
        SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("TfrmMultiAssetsCombi_DBGridEh1"));
    // The callback captures this. Taking it off before rows_ and keys_ are emptied means that a
    // later rebuild of the tree does not call back into a window that is going away.
    KWTreeQry1->SetBeginBuildTree({});
    rows_.clear();
    keys_.clear();
}

bool TfrmMultiAssetsCombi::event(QEvent* e)
{
    // The window's messages come as Qt events numbered from QEvent::User, so subtracting that base
    // gives the WM_ number. A step event that brings no data of its own is handled with the last
    // step. Other types, Qt's built-in events among them, go on to the base class, without which
    // the window's normal event handling would stop.
    const int type = int(e->type()) - int(QEvent::User);
    switch (type) {
    case WM_COMBI_STEP:
        if (auto* step = dynamic_cast<TRiskNotifyEvent*>(e))
            WMCombiStep(step->WParam);
        else
            WMCombiStep(lastStep_);
        return true;
    case WM_COMBI_FROZEN:
        WMCombiFrozen();
        return true;
    case WM_COMBI_SALE:
        WMCombiSale();
        return true;
    case WM_COMBI_VALUE:
        WMCombiValue();
        return true;
    case WM_COMBI_SELECT:
        WMCombiSelect();
        return true;
    default:
        return TKwForm::event(e);
    }
}

// A step ends here, whether LoadPositions calls this directly or it arrives as an event. Steps
// that show a message or a result leave the busy state first, so the wait cursor is gone when the
// box appears; step 8 hands on without leaving it here.
void TfrmMultiAssetsCombi::WMCombiStep(int Step)
{
    lastStep_ = Step;
    if (Step == 1) {
        // Formatting comes before LeaveBusy because it sets the final captions, and
        // RestoreTreeState finds nodes by paths made of captions. The other way round, the saved
        // paths would be compared with nodes that do not have their names yet, and the expansion
        // would be lost.
        FormatTreeRows();
        LeaveBusy();
        WidenColumnsToFit(DBGridEh1);
    } else if (Step == 10) {
        LeaveBusy();
        ShowMessageBox(errorText_, QStringLiteral("提示"));
    } else if (Step == 2) {
        LeaveBusy();
        if (!infoText_.isEmpty())
            ShowMessageBox(infoText_, QStringLiteral("提示"));
    } else if (Step >= 4 && Step <= 6) {
        LeaveBusy();
        RiskCalculationEnded(Step);
    } else if (Step == 7) {
        LeaveBusy();
        ShowSendResults();
    } else if (Step == 8) {
        ShowCheckResults();
    } else if (Step == 9) {
        LeaveBusy();
        // The template's rows and the expansion given back came in unseen by the grid (nothing
        // after the adjustment reloads it): the grid learns every row now.
        if (KWTreeQry1->Active()) {
            KWTreeQry1->BeginUpdate();
            KWTreeQry1->EndUpdate();
            WidenColumnsToFit(DBGridEh1);
        }
    }
}

void TfrmMultiAssetsCombi::EnterBusy(const QString& Text)
{
    Q_UNUSED(Text);
    // One wait cursor per busy spell: a load started from events a running load lets through
    // (a slow reply pumps them) leaves once, and the cursor must not stay a wait cursor.
    if (!busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
    ChosenModelKey = GetSeparatedItem(bcModel->Items().value(bcModel->ItemIndex()), 1, QLatin1Char('|'));
    // In modes 1 to 3 the state is saved first and the tree opened fully after it; reversed, the
    // full expansion would be what gets saved. LeaveBusy tests the same range of modes to bring
    // the state back.
    if (BusyMode >= 1 && BusyMode <= 3 && KWTreeQry1->Active()) {
        SaveTreeState();
        KWTreeQry1->FullExpand(true);
    }
    for (TBaseControl* c : {bsTradeType1, bcTradeType2, bcModelType, bcModel, bcsets})
        c->SetReadOnly(true);
}

// Counterpart of EnterBusy. BusyMode must be the same in both calls, or a state is saved and not
// restored, or restored without having been saved. The cursor is taken back under the test of
// busy_, which matches the one override set per busy spell, so a second call in a row leaves the
// cursor alone.
void TfrmMultiAssetsCombi::LeaveBusy()
{
    if (BusyMode >= 1 && BusyMode <= 3 && KWTreeQry1->Active())
        RestoreTreeState();
    for (TBaseControl* c : {bsTradeType1, bcTradeType2, bcModelType, bcModel, bcsets})
        c->SetReadOnly(false);
    if (busy_)
        QApplication::restoreOverrideCursor();
    busy_ = false;
}

namespace {

// The captions from the top down to the node: a node of a tree loaded again has the same path.
QString NodePath(TjwTreeNode* Node)
{
    // The loop stops at the root, which has no parent, so its caption is not part of the path.
    // Siblings with equal captions share one path: RestoreTreeState treats them alike when opening
    // them and makes the first in tree order the current one.
    QStringList parts;
    for (TjwTreeNode* n = Node; n && n->Parent(); n = n->Parent())
        parts.prepend(n->Caption);
    return parts.join(QChar(0x01));
}

// Visits a node before its children, an order that RestoreTreeState depends on. The start node
// itself is not visited.
template <typename F>
void EachNode(TjwTreeNode* Node, const F& Visit)
{
    for (TjwTreeNode* c : Node->Children()) {
        Visit(c);
        EachNode(c, Visit);
    }
}

}  // namespace

void TfrmMultiAssetsCombi::SaveTreeState()
{
    expandedPaths_.clear();
    EachNode(KWTreeQry1->GetRootNode(), [this](TjwTreeNode* n) {
        if (n->HasChildren() && n->GetExpanded())
            expandedPaths_.insert(NodePath(n));
    });
    TjwTreeNode* current = KWTreeQry1->GetCurrentNode();
    currentPath_ = current ? NodePath(current) : QString();
    // The record number is the second choice, used when the current path cannot be found among the
    // visible rows after the load.
    SavedRecNo = KWTreeQry1->RecNo();
    stateOfRows_ = KWTreeQry1->RecordCount() > 0;
}

void TfrmMultiAssetsCombi::RestoreTreeState()
{
    // An empty tree kept no state: the first load stands as it was built.
    if (!stateOfRows_) {
        KWTreeQry1->First();
        return;
    }
    // The nodes open again one by one, unseen by the grid: it learns the rows once, at the end.
    KWTreeQry1->BeginUpdate();
    // Folding first gives a known start. Without it, nodes opened by the load itself would stay
    // open even if the operator had folded them before.
    KWTreeQry1->FullCollapse(true);
    TDBTreeNode* root = KWTreeQry1->GetRootNode();
    TjwTreeNode* current = nullptr;
    // Parents first: a child's row is visible once its parent is open again.
    EachNode(root, [&](TjwTreeNode* n) {
        const QString path = NodePath(n);
        if (n->HasChildren() && expandedPaths_.contains(path))
            n->SetExpanded(true);
        if (!current && !currentPath_.isEmpty() && path == currentPath_)
            current = n;
    });
    int row = -1;
    for (int i = 0, count = root->VisibleCount(); current && i < count; ++i)
        if (root->GetVisibleNode(i) == current) {
            row = i;
            break;
        }
    // Visible nodes count from 0 and records from 1, so index 6 becomes record 7. When the row is
    // gone or sits in a folded branch, the old record number is tried if it still lies within the
    // tree, and after that the first row.
    if (row >= 0)
        KWTreeQry1->SetRecNo(row + 1);
    else if (SavedRecNo > 0 && SavedRecNo <= KWTreeQry1->RecordCount())
        KWTreeQry1->SetRecNo(SavedRecNo);
    else
        KWTreeQry1->First();
    KWTreeQry1->EndUpdate();
}

// ----- the load -----------------------------------------------------------------------

QString TfrmMultiAssetsCombi::PositionCondition() const
{
    QStringList ids;
    const bool all = options_.Portfolio && paramSet_->c_all_funds.trimmed() == u"1";
    // A list that holds something other than account numbers stops the load here, and
    // LoadPositions shows the error through step 10. A portfolio set that covers all accounts
    // skips this check and sends an empty list, which ApplyParamSet has already cleared for it.
    if (!all && !ParseFundIdList(paramSet_->vc_funds_id, ids))
        throw KwError(QStringLiteral("配置的账户[%1]不是账户序号").arg(paramSet_->vc_funds_id));
    if (options_.Portfolio)
        return QStringLiteral("vc_funds_id=") + ids.join(QLatin1Char(','));
    const QChar sep(0x01);
    // The parts are divided by the character 0x01, since commas already divide the accounts.
    // Accounts 12 and 15 with template 7 named ABC give vc_funds_id=12,15, then l_model_key=7,
    // then vc_model_name=ABC. With no template chosen the number is 0.
    return QStringLiteral("vc_funds_id=") + ids.join(QLatin1Char(',')) + sep + QStringLiteral("l_model_key=") +
           QString::number(bcModel->GetValue().trimmed().toLongLong()) + sep + QStringLiteral("vc_model_name=") +
           ChosenModelKey;
}

// CreateDataSet gives kwStock its columns without asking the query, so the tree can open with no
// rows. The tree is closed before its source and opened after it, the same order as in
// LoadPositions.
void TfrmMultiAssetsCombi::OpenEmptyPositions()
{
    KWTreeQry1->Close();
    kwStock->Close();
    kwStock->CreateDataSet();
    KWTreeQry1->Open();
    UpdateFlagColumns();
}

// The condition is built before anything is closed, so a bad account list leaves the old tree
// open. From there the order is fixed: kwStock is filled, then its calculated columns and the cash
// query are made ready, and the tree opens last because its build reads them. Both outcomes go
// through WMCombiStep, which ends the busy state that the caller entered.
void TfrmMultiAssetsCombi::LoadPositions()
{
    try {
        LoadedModelValue = bcModel->GetValue();
        loadedDimTwo_ = DimensionTwo();
        loadedModelKind_ = bcModelType->GetValue();
        const QString condition = PositionCondition();
        WriteDebugLog(QStringLiteral("stock:") + kwStock->QueryName() + QLatin1Char(' ') + condition);
        KWTreeQry1->Close();
        kwStock->Close();
        kwStock->SetQueryCondition(condition);
        kwStock->Open();
        kwStockAfterOpen();
        KWTreeQry1->Open();
        // A blank setting expands as well; "0" alone leaves the tree as built. In modes 1 to 3
        // this is followed by RestoreTreeState, which folds the tree and opens the saved branches.
        if (paramSet_->c_default_expand.trimmed() != u"0")
            KWTreeQry1->FullExpand(true);
        WMCombiStep(1);
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
    }
}

// Fills the calculated columns of the fresh positions in passes that build on each other: values,
// costs and profits, then holder and seat in portfolio mode, then availability, and last the cash
// query for the units found. An empty result closes the cash query, so that cash of the accounts
// loaded before does not stay open.
void TfrmMultiAssetsCombi::kwStockAfterOpen()
{
    if (kwStock->IsEmpty()) {
        kwqryCash->Close();
        return;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const auto f = [this](const char* n) { return kwStock->FieldByName(QString::fromLatin1(n)).Index(); };
    // The column indexes are fetched once here, because the pass below reads and writes by index
    // for each position and a search by name would be repeated for every row.
    const int amount = f("l_current_amount"), avg = f("en_avg_price"), cls = f("c_asset_class"), rate = f("currency_rate"),
              code = f("vc_inter_code"), sale = f("l_sale_amount"), curCost = f("en_current_cost"), mult = f("l_multiple"),
              pos = f("c_position_flag"), asset = f("en_asset_value"), untr = f("en_untransfered_invest"),
              buyBal = f("en_buy_balance"), buyFee = f("en_buy_fee");
    const int targetAmount = f("l_target_amount"), curValue = f("en_current_value"), targetValue = f("en_target_value"),
              curValueCur = f("en_current_value_currency"), targetValueCur = f("en_target_value_currency"),
              frozen = f("frozen_flag"), saleFlag = f("sale_flag"), select = f("select_flag"), price = f("en_price"),
              layer = f("l_layer_num"), inputPrice = f("l_input_price"), addStock = f("l_add_stock"),
              amountShare = f("en_amount_share"), balanceShare = f("en_balance_share"), costPrice = f("en_cost_price"),
              floatProfit = f("en_float_profit"), costRatio = f("en_cost_asset_ratio"),
              targetRatio = f("en_target_current_ratio");
    const int zeros[] = {f("en_froamt_share"),   f("en_froble_share"), f("en_frozen_amount"),
                         f("en_frozen_balance"), f("l_instr_amount"),  f("en_instr_value")};
    const bool portfolio = options_.Portfolio;
    const int stockType = f("c_stock_type"), accProfit = f("en_accumulate_profit");
    const int beginAmount = portfolio ? f("l_begin_amount") : -1, buyAmount = portfolio ? f("l_buy_amount") : -1,
              saleBalance = portfolio ? f("en_sale_balance") : -1, saleFee = portfolio ? f("en_sale_fee") : -1,
              realField = portfolio ? f("en_real_profit") : -1;
    kwStock->ModifyRows([&](int row, TKwRowTexts& t) {
        const auto n = [&](int field) { return NumberOf(kwStock->TextAt(row, field)); };
        const double current = n(amount);
        // The target starts equal to the holding, in the amount here and in the values below, so
        // an untouched row asks for no change.
        t.Set(targetAmount, current);
        const QString assetClass = kwStock->TextAt(row, cls).trimmed();
        // Asset classes 5 and 6 are valued at 0. For the others, 1000 units at an average price of
        // 12.345 give 12345.00, and a currency rate of 0.9 makes that 11110.50 in local currency.
        // Both steps round to two places, and the second works on the rounded result of the first.
        const double v = assetClass == u"5" || assetClass == u"6" ? 0 : n(avg);
        const double value = RoundToDigits(current * v, 2);
        t.Set(curValue, value);
        t.Set(targetValue, value);
        const double local = RoundToDigits(n(rate) * value, 2);
        t.Set(curValueCur, local);
        t.Set(targetValueCur, local);
        t.Set(frozen, QVariant(false));
        t.Set(saleFlag, QVariant(false));
        t.Set(select, QVariant(true));
        t.Set(price, 0.0);
        t.Set(layer, 4);
        t.Set(inputPrice, 1);
        t.Set(addStock, 1);
        // The two share columns are the bases for splitting a group's figure over its rows: the
        // amount by the holding, the balance by the local value. On the template dimension
        // FormatTreeRows replaces them with the template's weights.
        t.Set(amountShare, current);
        t.Set(balanceShare, local);
        for (int z : zeros)
            t.Set(z, 0.0);
        const double cost = n(untr) + n(buyBal) + n(buyFee);
        const RStockinfo* s = stocks.get() ? stocks->GetStock(kwStock->TextAt(row, code).trimmed()) : nullptr;
        // A security missing from the memory store keeps the values set above but gets no cost,
        // profit or ratio.
        if (!s)
            return;
        const bool contract = QString::fromLatin1(s->StockType ? s->StockType : "").trimmed() == u"R";
        double remaining = 0, costPriceValue = 0;
        const double sold = n(sale);
        // cost covers the units still held and the units sold, so it is split by quantity. With a
        // cost of 10005, 800 held and 200 sold, the cost price is 10.005 and the held part 8004.
        // When held and sold add up to 0, both figures stay 0 instead of dividing by zero.
        if (!contract) {
            if (current + sold != 0) {
                costPriceValue = cost / (sold + current);
                remaining = current / (current + sold) * cost;
            }
            t.Set(curCost, RoundToDigits(remaining, 2));
        } else {
            // For type "R" the query's own current cost counts, divided by amount times multiple:
            // a cost of 1200000 for 1 unit with a multiple of 300 gives 4000. The multiple is cut
            // to a whole number, and with 0 there or no holding the price stays 0.
            const qint64 multiple = qint64(n(mult));
            if (current != 0 && multiple != 0)
                costPriceValue = n(curCost) / (current * double(multiple));
        }
        t.Set(costPrice, costPriceValue);
        double realProfit = 0;
        if (portfolio && kwStock->TextAt(row, stockType).trimmed() != u"R") {
            // The units sold carry their share of the cost: 200 of 1000 from a cost of 10005 is
            // 2001, so a sale of 2200 with a fee of 3 and no earlier profit realises 196. The
            // accumulated profit added here is the figure from the query; the end of this pass
            // replaces it with floating plus realised profit.
            const double soldCost = n(beginAmount) + n(buyAmount) == 0 || current + sold == 0
                                        ? 0
                                        : sold / (current + sold) * cost;
            realProfit = RoundToDigits(n(accProfit) + n(saleBalance) - n(saleFee) - soldCost, 4);
            t.Set(realField, realProfit);
        }
        // This is the value less the cost of the held part: 8800 against 8004 gives 796. For type
        // "R" the difference to the current cost is taken instead, and its sign is turned unless
        // the position flag is "1": a value of 105 on a cost of 100 is +5 with the flag and -5
        // without it.
        double profit = value - remaining;
        if (contract)
            profit = (value - n(curCost)) * (kwStock->TextAt(row, pos).trimmed() == u"1" ? 1 : -1);
        t.Set(floatProfit, profit);
        if (portfolio)
            t.Set(accProfit, profit + realProfit);
        t.Set(costRatio, SafeDivide(remaining, n(asset), 0) * 100);
        if (value > 0)
            t.Set(targetRatio, SafeDivide(n(rate) * value, n(asset), 0) * 100);
    });
    if (portfolio) {
        const int fund = f("l_fund_id"), market = f("c_market_no"), holder = f("VC_STOCKHOLDER_ID"),
                  seat = f("VC_REPORT_SEAT"), channel = f("VC_CHANNEL_NO"), broker = f("VC_BROKER_NO");
        // The four texts depend on account and market, so the lookup is done once per pair and
        // remembered. A failed lookup is remembered as blanks, which saves asking again for the
        // next row of that pair. The pass has to run before FillAvailability, which sends holder
        // and seat along with its questions.
        QHash<QString, TFundChannelAndHolder> known;
        kwStock->ModifyRows([&](int row, TKwRowTexts& t) {
            const QString m = kwStock->TextAt(row, market).trimmed();
            const int fundId = int(NumberOf(kwStock->TextAt(row, fund)));
            const QString k = QString::number(fundId) + QLatin1Char('|') + m;
            if (!known.contains(k)) {
                TFundChannelAndHolder h;
                if (!GetFundChannelAndHolder(fundId, m, QString(), h))
                    h = TFundChannelAndHolder{};
                known.insert(k, h);
            }
            const TFundChannelAndHolder& h = known[k];
            t.Set(holder, h.StockholderId);
            t.Set(seat, h.Seat);
            t.Set(channel, h.ChannelNo);
            t.Set(broker, h.BrokerNo);
        });
    }
    // Needs the entrust direction that came with the positions, because a row without one is not
    // asked about. The direction is cleared right after; with the two steps swapped, the available
    // amounts would stay unfilled.
    FillAvailability();
    const int dir = f("c_entrust_direction");
    kwStock->ModifyRows([dir](int, TKwRowTexts& t) { t.Set(dir, QString()); });

    kwqryCash->Close();
    // The list starts with 0, so fewer than two entries means that there was no position row to
    // take a unit from. Units 31 and 32 give (0,31,32). The ids pass through IdText, so the text
    // put into the statement consists of whole numbers.
    QStringList units{QStringLiteral("0")};
    QSet<QString> seen;
    const int assetId = f("l_asset_id");
    for (int r = 0; r < kwStock->RecordCount(); ++r) {
        const QString u = IdText(NumberOf(kwStock->TextAt(r, assetId)));
        if (!seen.contains(u)) {
            seen.insert(u);
            units << u;
        }
    }
    if (units.size() < 2)
        return;
    const QString list = QLatin1Char('(') + units.join(QLatin1Char(',')) + QLatin1Char(')');
    // Portfolio mode asks for two kinds of cash line, 1 from en_current_cash and 2 from
    // en_hg_asset; the normal window adds kind 3. Once the query is open, UnitsListed is given the
    // same list of units, parentheses included.
    if (options_.Portfolio) {
        // The unit ids are the statement's own numbers.
        kwqryCash->SetSQLText(
            QStringLiteral("select t.en_current_cash, t.l_date, t.l_asset_id, t.vc_currency_no, t.l_fund_id, "
                           "sf_currency_rate(t.l_date, t.vc_currency_no, 'CNY') currency_rate, 1 datakind from tassetday t "
                           "where t.l_asset_id in ") +
            list +
            QStringLiteral(" and t.en_current_cash <> 0 union all select t.en_hg_asset en_current_cash, t.l_date, "
                           "t.l_asset_id, t.vc_currency_no, t.l_fund_id, sf_currency_rate(t.l_date, t.vc_currency_no, "
                           "'CNY') currency_rate, 2 datakind from tassetday t where t.l_asset_id in ") +
            list + QStringLiteral(" and nvl(t.en_hg_asset, 0) <> 0 order by l_fund_id, l_asset_id, datakind"));
        kwqryCash->Open();
        UnitsListed(list);
        return;
    }
    // Kind 3 is other profit less other expense. It is left out for accounts of status 4 or 5, and
    // for those without a status, as nvl reads that as 4. The kind numbers return in
    // FormatTreeRows, which turns 2 and 3 into captions, and in ComputeCashAndRatios, which turns
    // the captions back into kinds, so a new kind has to be added in both.
    kwqryCash->SetSQLText(
        QStringLiteral("select t.en_current_cash, t.l_date, t.l_asset_id, t.vc_currency_no, t.l_fund_id, "
                       "sf_currency_rate(t.l_date, t.vc_currency_no, 'CNY') currency_rate, 1 datakind from tassetday t "
                       "where t.l_asset_id in ") +
        list +
        QStringLiteral(" and t.en_current_cash <> 0 union all select nvl(t.en_other_profit, 0) - "
                       "nvl(t.en_other_expense, 0) en_current_cash, t.l_date, t.l_asset_id, t.vc_currency_no, "
                       "t.l_fund_id, sf_currency_rate(t.l_date, t.vc_currency_no, 'CNY') currency_rate, 3 datakind "
                       "from tassetday t, tfundinfo f where f.l_fund_id = t.l_fund_id and instr('45', "
                       "nvl(f.c_fund_status, '4')) = 0 and t.l_asset_id in ") +
        list +
        QStringLiteral(" and nvl(t.en_other_profit, 0) - nvl(t.en_other_expense, 0) <> 0 union all select "
                       "t.en_hg_asset en_current_cash, t.l_date, t.l_asset_id, t.vc_currency_no, t.l_fund_id, "
                       "sf_currency_rate(t.l_date, t.vc_currency_no, 'CNY') currency_rate, 2 datakind from tassetday t "
                       "where t.l_asset_id in ") +
        list + QStringLiteral(" and nvl(t.en_hg_asset, 0) <> 0 order by l_fund_id, l_asset_id, datakind"));
    kwqryCash->Open();
}

// Asks for the available amount of each security position and the available balance of its unit,
// and writes the answers to kwStock. The balances by unit, currency and market also go into
// dsAssetMarketBalance, from which the tree's cash rows take theirs. The row texts are gathered
// first, the questions go out in batches, and kwStock is written in a single pass at the end.
void TfrmMultiAssetsCombi::FillAvailability()
{
    if (!kwStock->Active() || kwStock->IsEmpty())
        return;
    kwStock->BeginUpdate();
    // The guard ends the update on an exception too; otherwise a failed query would leave the
    // dataset in its updating state.
    const auto cleanup = qScopeGuard([this] { kwStock->EndUpdate(); });
    dsAssetMarketBalance->EmptyDataSet();
    const auto f = [this](const char* n) { return kwStock->FieldByName(QString::fromLatin1(n)).Index(); };
    const int enable = f("l_enable_amount"), balance = f("en_enable_balance");
    const int rows = kwStock->RecordCount();
    // The texts each row is matched by, read once.
    struct RowKeys {
        QString code, dir, market, type, cur, fund, asset, holder, seat;
        int combi = 0;
    };
    std::vector<RowKeys> keys(static_cast<size_t>(rows));
    {
        const int code = f("vc_inter_code"), dir = f("c_entrust_direction"), combi = f("l_combi_id"),
                  market = f("c_market_no"), type = f("c_stock_type"), fund = f("l_fund_id"), asset = f("l_asset_id"),
                  cur = f("vc_currency_no");
        const int holder = options_.Portfolio ? f("VC_STOCKHOLDER_ID") : -1,
                  seat = options_.Portfolio ? f("VC_REPORT_SEAT") : -1;
        for (int r = 0; r < rows; ++r) {
            RowKeys& k = keys[size_t(r)];
            k.code = kwStock->TextAt(r, code).trimmed();
            k.dir = kwStock->TextAt(r, dir).trimmed();
            k.market = kwStock->TextAt(r, market).trimmed();
            k.type = kwStock->TextAt(r, type).trimmed();
            k.cur = kwStock->TextAt(r, cur).trimmed();
            k.fund = IdText(NumberOf(kwStock->TextAt(r, fund)));
            k.asset = IdText(NumberOf(kwStock->TextAt(r, asset)));
            k.combi = int(NumberOf(kwStock->TextAt(r, combi)));
            if (holder >= 0) {
                k.holder = kwStock->TextAt(r, holder).trimmed();
                k.seat = kwStock->TextAt(r, seat).trimmed();
            }
        }
    }

    TAmountInArray amounts;
    std::vector<std::unique_ptr<QIN_AMOUNT>> amountRecords;
    for (const RowKeys& k : keys) {
        // Without a code or a direction there is nothing to ask. Such a row keeps the mark -1 set
        // below, and its available amount is not written.
        if (k.code.isEmpty() || k.dir.isEmpty())
            continue;
        // The array holds plain pointers while amountRecords owns the objects, so amountRecords
        // has to live until QueryEnableAmounts has returned. Moving the unique_ptr into the vector
        // leaves the object at its address, so the pointer already stored stays valid, even when
        // the vector grows.
        auto in = std::make_unique<QIN_AMOUNT>();
        amounts.push_back(in.get());
        in->l_basecombi_id = k.combi;
        in->vc_inter_code = k.code;
        in->c_entrust_direction = k.dir;
        in->l_daily_instruction_no = 0;
        in->vc_query_type = options_.Portfolio ? QStringLiteral("ENTRUSTENABLE") : QStringLiteral("INSTRENABLE");
        in->vc_stockholder_id = k.holder;
        in->vc_seat_no = k.seat;
        amountRecords.push_back(std::move(in));
    }
    // The mark -1 stands for no answer, so a true answer of 0 is still written as 0.
    // enableBalances below follows the same rule.
    std::vector<double> enableAmounts(size_t(rows), -1);
    if (!amounts.empty()) {
        TAmountOutArray out;
        QueryEnableAmounts(amounts, out);
        // The first answer of a security and portfolio.
        QHash<QString, const QOUT_AMOUNT*> answers;
        for (const auto& o : out)
            if (o) {
                const QString k = o->vc_inter_code.trimmed() + QLatin1Char('|') + QString::number(o->l_basecombi_id);
                if (!answers.contains(k))
                    answers.insert(k, o.get());
            }
        for (int r = 0; r < rows; ++r) {
            const RowKeys& k = keys[size_t(r)];
            if (k.code.isEmpty())
                continue;
            const QOUT_AMOUNT* o = answers.value(k.code + QLatin1Char('|') + QString::number(k.combi));
            if (!o)
                continue;
            QString cashFlag, stockFlag;
            // The deal configuration for direction, market and security type decides which answer
            // counts: stock flag "1" takes l_tn_amount, another value l_t0_amount. With 500 and
            // 800 in these two, flag "1" gives 500 and "0" gives 800.
            GetDealConfigFlags(k.dir, k.market, k.type, cashFlag, stockFlag);
            enableAmounts[size_t(r)] = stockFlag == u"1" ? o->l_tn_amount : o->l_t0_amount;
        }
    }

    // One cash line per account, unit, currency and market; the markets in the order met.
    QStringList markets;
    QHash<QString, int> lines;  // account|unit|currency|market -> line
    // The order of the four parts has to agree with the key built from the balance answers further
    // down. There the ids are integers written out plainly, which is why the rows' ids went
    // through IdText.
    const auto lineKey = [](const QString& f0, const QString& a0, const QString& c0, const QString& m0) {
        return f0 + QLatin1Char('|') + a0 + QLatin1Char('|') + c0 + QLatin1Char('|') + m0;
    };
    const auto addLine = [&](const QString& f0, const QString& a0, const QString& c0, const QString& m0) {
        const QString k = lineKey(f0, a0, c0, m0);
        // The row count before the append is the new line's index from 0, so the later update goes
        // to record index + 1. The balance starts at 0 and stays there if no answer comes.
        if (!lines.contains(k)) {
            lines.insert(k, dsAssetMarketBalance->RecordCount());
            dsAssetMarketBalance->AppendRows(1, [&](int, TKwRowTexts& t) {
                t.Set(0, f0);
                t.Set(1, a0);
                t.Set(2, c0);
                t.Set(3, m0);
                t.Set(4, 0.0);
            });
        }
        if (!markets.contains(m0))
            markets << m0;
    };
    TMemStoreRef<IFundInfo> funds("FundInfo");
    // The rows of securities by account, unit, currency and market, for the balance answers.
    QHash<QString, std::vector<int>> rowsOfLine;
    for (int r = 0; r < rows; ++r) {
        const RowKeys& k = keys[size_t(r)];
        // A row with code, currency and market opens a line and is noted there to receive the
        // balance answer. A row lacking one of them still needs a line, because the cash rows of
        // its unit look their balance up there. It takes the first character of the account's
        // market list, with CNY as currency, and gets no balance of its own.
        if (!k.code.isEmpty() && !k.cur.isEmpty() && !k.market.isEmpty()) {
            addLine(k.fund, k.asset, k.cur, k.market);
            rowsOfLine[lineKey(k.fund, k.asset, k.cur, k.market)].push_back(r);
            continue;
        }
        const RFundinfo* fi = funds.get() ? funds->GetFund(int(k.fund.toLongLong())) : nullptr;
        const QString m0 = fi && fi->Markets ? QString::fromLatin1(fi->Markets).left(1) : QString();
        // The market cache keeps no currency: a stock market's is the local one.
        if (!m0.isEmpty())
            addLine(k.fund, k.asset, QStringLiteral("CNY"), m0);
    }
    std::vector<double> enableBalances(size_t(rows), -1);
    TMemStoreRef<IBusinessDealConfig> dealConfig("BusinessDealConfig");
    // The questions are put market by market, and the key for an answer takes the market from this
    // loop, not from the answer. A line is matched by account, unit and currency within that
    // market.
    for (const QString& m : std::as_const(markets)) {
        TBalanceInArray ins;
        std::vector<std::unique_ptr<QIN_BALANCE>> balanceRecords;
        for (int l = 0; l < dsAssetMarketBalance->RecordCount(); ++l) {
            if (dsAssetMarketBalance->TextAt(l, 3).trimmed() != m)
                continue;
            auto in = std::make_unique<QIN_BALANCE>();
            ins.push_back(in.get());
            in->l_fund_id = int(dsAssetMarketBalance->TextAt(l, 0).toLongLong());
            in->l_asset_id = int(dsAssetMarketBalance->TextAt(l, 1).toLongLong());
            in->vc_currency_no = dsAssetMarketBalance->TextAt(l, 2).trimmed();
            in->c_market_no = m;
            in->l_daily_instruction_no = 0;
            in->vc_query_type = options_.Portfolio ? QStringLiteral("ENTRUSTENABLE") : QStringLiteral("INSTRENABLE");
            balanceRecords.push_back(std::move(in));
        }
        if (ins.empty())
            continue;
        TBalanceOutArray out;
        QueryEnableBalances(ins, out);
        for (const auto& o : out) {
            if (!o)
                continue;
            const QString k = lineKey(QString::number(o->l_fund_id), QString::number(o->l_asset_id),
                                      o->vc_currency_no.trimmed(), m);
            for (int r : rowsOfLine.value(k)) {
                // The configuration says which balance counts; when it is missing or holds
                // something other than 0 or 1, the market decides. Market 2 without a
                // configuration gives kind "1" and so the Tn balance, market 5 gives "0" and the
                // T0 balance.
                const RBusinessDealConfig* cfg = dealConfig.get()
                                                     ? dealConfig->GetConfig(QStringLiteral("1"), m, keys[size_t(r)].type)
                                                     : nullptr;
                QString kind = cfg && cfg->Flag1 ? QString::fromLatin1(cfg->Flag1).trimmed() : QString();
                if (kind != u"0" && kind != u"1")
                    kind = m == u"1" || m == u"2" || m == u"3" || m == u"4" ? QStringLiteral("1") : QStringLiteral("0");
                enableBalances[size_t(r)] = kind == u"0" ? o->en_t0_balance : o->en_tn_balance;
            }
            // The line takes the Tn balance in both columns, whatever kind was chosen for the
            // position rows above. Column 4 is the one that the cash rows of the tree show as
            // available.
            if (const auto line = lines.constFind(k); line != lines.constEnd()) {
                dsAssetMarketBalance->SetRecNo(*line + 1);
                dsAssetMarketBalance->Edit();
                dsAssetMarketBalance->Fields(4).SetValue(o->en_tn_balance);
                dsAssetMarketBalance->Fields(5).SetValue(o->en_tn_balance);
                dsAssetMarketBalance->Post();
            }
        }
    }
    kwStock->ModifyRows([&](int r, TKwRowTexts& t) {
        if (enableAmounts[size_t(r)] >= 0)
            t.Set(enable, enableAmounts[size_t(r)]);
        if (enableBalances[size_t(r)] >= 0)
            t.Set(balance, enableBalances[size_t(r)]);
    });
}

// ----- the tree -----------------------------------------------------------------------

void TfrmMultiAssetsCombi::KWTreeQry1GetFieldGroupType(const QString& FieldName, int& GroupType)
{
    // Tells the tree how a group row gets its figure from the rows below it: a sum, the value a
    // flag has in common, or the largest. Columns not named here, prices and values in the
    // security's own currency among them, keep the type that the tree passed in.
    static const QSet<QString> sums{QStringLiteral("l_current_amount"),         QStringLiteral("en_current_value_currency"),
                                    QStringLiteral("en_target_value_currency"), QStringLiteral("l_instr_amount"),
                                    QStringLiteral("en_current_total_ratio"),   QStringLiteral("copytargetratio"),
                                    QStringLiteral("en_frozen_amount"),         QStringLiteral("en_frozen_balance"),
                                    QStringLiteral("en_amount_share"),          QStringLiteral("en_froamt_share"),
                                    QStringLiteral("en_balance_share"),         QStringLiteral("en_froble_share"),
                                    QStringLiteral("en_target_total_ratio"),    QStringLiteral("en_exchge_balance_ratio")};
    const QString n = FieldName.toLower();
    if (sums.contains(n))
        GroupType = gtSum;
    else if (n == u"frozen_flag" || n == u"sale_flag")
        GroupType = gtCommon;
    else if (options_.Portfolio &&
             (n == u"en_stop1" || n == u"en_stop2" || n == u"en_begin_asset" || n == u"en_cur_enable_balance"))
        GroupType = gtMax;
}

// Builds the nodes in one of two layouts. With units or accounts as second dimension, that level
// comes under the first and holds a cash and a securities group; with industry, sector or
// template, cash and securities come directly under the first and the classes under securities.
// Cash is added before securities, and the later passes count on it when they walk forward from a
// cash row. Group keys read HEAD|name|account|unit|combination| and are decoded in FormatTreeRows.
void TfrmMultiAssetsCombi::KWTreeQry1BeginBuildTree(TDBTreeNode* Root)
{
    keys_.clear();
    const int rows = kwStock->Active() ? kwStock->RecordCount() : 0;
    if (rows == 0)
        return;
    const QString one = DimensionOne(), two = DimensionTwo();
    // A and N are the id and caption columns of the first dimension, K and M those of the second.
    // A value not listed falls through to the group for the first and to the unit for the second.
    const char* aField = one == u"1"   ? "l_company_no"
                         : one == u"3" ? "l_fund_id"
                         : one == u"4" ? "l_asset_id"
                                       : "l_group_id";
    const char* nField = one == u"1"   ? "vc_company_name"
                         : one == u"3" ? "vc_fund_name"
                         : one == u"4" ? "vc_asset_name"
                                       : "vc_group_name";
    const char* kField = two == u"1"   ? "l_serial_id_1"
                         : two == u"4" ? "l_serial_id_4"
                         : two == u"5" ? "l_serial_id_5"
                         : two == u"7" ? "l_fund_id"
                                       : "l_asset_id";
    const char* mField = two == u"1"   ? "vc_trade_name_1"
                         : two == u"4" ? "vc_trade_name_4"
                         : two == u"5" ? "vc_trade_name_5"
                         : two == u"7" ? "vc_fund_name"
                                       : "vc_asset_name";
    const auto idx = [this](const char* n) { return kwStock->FieldByName(QString::fromLatin1(n)).Index(); };
    const int A = idx(aField), N = idx(nField), K = idx(kField), M = idx(mField), fund = idx("l_fund_id"),
              unit = idx("l_asset_id"), combi = idx("l_combi_id"), report = idx("vc_report_code"),
              cls = idx("c_asset_class"), amount = idx("l_current_amount"), inter = idx("vc_inter_code");
    // The texts the build compares, read once per row.
    std::map<int, std::vector<QString>> cols;
    for (int c : {A, N, K, M, fund, unit, combi, report, cls, amount, inter}) {
        std::vector<QString>& v = cols[c];
        // The same column can come up twice, for instance l_fund_id as A and as fund. A vector
        // that is already filled is left alone, as its texts would otherwise be appended a second
        // time.
        if (!v.empty())
            continue;
        v.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            v.push_back(kwStock->TextAt(r, c).trimmed());
    }
    const std::vector<QString>* colA = &cols[A];
    const auto txt = [&cols](int r, int c) -> const QString& { return cols[c][size_t(r)]; };
    const auto num = [&](int r, int c) { return NumberOf(txt(r, c)); };
    const auto id = [&](int r, int c) { return IdText(num(r, c)); };
    const auto ids = [&](int r) { return id(r, fund) + QLatin1Char('|') + id(r, unit) + QLatin1Char('|'); };
    // In effect everything but industry (1), sector (4) and template (5) takes the layout by unit,
    // unknown values included.
    const bool kindOne = two == u"7" || two == u"8" || (two != u"1" && two != u"4" && two != u"5");
    treeKind_ = kindOne ? 1 : 2;

    std::vector<int> P(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        P[size_t(i)] = i;
    std::stable_sort(P.begin(), P.end(), [&](int a, int b) { return num(a, A) < num(b, A); });
    // P is ordered by the first dimension and sets the sequence of the top rows; Q sets the
    // sequence below them. The stable sort keeps P's order among rows with the same second value.
    // On the template dimension Q goes back to the query's own row order, which then decides
    // whether the template group or 非模板 comes first.
    std::vector<int> Q = P;
    if (two != u"5")
        std::stable_sort(Q.begin(), Q.end(), [&](int a, int b) { return num(a, K) < num(b, K); });
    else
        std::sort(Q.begin(), Q.end());

    // The cash kinds of a unit in the cash query's order.
    std::map<QString, std::vector<std::pair<QString, QString>>> cashOf;
    if (kwqryCash->Active()) {
        const int ca = kwqryCash->FieldByName(QStringLiteral("l_asset_id")).Index(),
                  cc = kwqryCash->FieldByName(QStringLiteral("vc_currency_no")).Index(),
                  ck = kwqryCash->FieldByName(QStringLiteral("datakind")).Index();
        for (int r = 0; r < kwqryCash->RecordCount(); ++r) {
            // A currency and kind is listed once per unit even when the query has several rows for
            // it; ComputeCashAndRatios adds their amounts together later.
            auto& list = cashOf[IdText(NumberOf(kwqryCash->TextAt(r, ca)))];
            const std::pair<QString, QString> p{kwqryCash->TextAt(r, cc).trimmed(),
                                                IdText(NumberOf(kwqryCash->TextAt(r, ck)))};
            if (std::find(list.begin(), list.end(), p) == list.end())
                list.push_back(p);
        }
    }
    const auto addClass = [&](TjwTreeNode* parent, const QString& key, bool group = true) {
        // Such nodes have no dataset row behind them, hence the -1. The key is remembered by node,
        // and FormatTreeRows fills the row from it. Security nodes get no key, and that is how the
        // two are told apart.
        TjwTreeNode* node = Root->AddClassNode(parent, key, -1, group);
        keys_.insert(node, key);
        return node;
    };
    const auto addCash = [&](TjwTreeNode* cashNode, int r) {
        for (const auto& [currency, kind] : cashOf[id(r, unit)])
            addClass(cashNode,
                     QStringLiteral("CURRENCY|") + currency + QLatin1Char('|') + id(r, combi) + QLatin1Char('|') + kind +
                         QLatin1Char('|'),
                     false);
    };
    const auto qualifies = [&](int r) {
        // A security is shown when it has a report code and its class is not 5 or 6. The extra
        // test for a blank class is needed because any text contains the empty one; without it a
        // security with no class would be dropped.
        return !txt(r, report).isEmpty() && !(QStringLiteral("56").contains(txt(r, cls)) && !txt(r, cls).isEmpty());
    };
    const QString templateGroup = QStringLiteral("模板-") + ChosenModelKey;
    const bool useTemplate = two == u"5" && bcModelType->GetValue() != u"0";

    for (size_t p = 0; p < P.size();) {
        const int pr = P[p];
        const QString aValue = txt(pr, A);
        TjwTreeNode* first = addClass(nullptr, QStringLiteral("FIRST|") + txt(pr, N) + QLatin1Char('|') + ids(pr) +
                                                   id(pr, combi) + QLatin1Char('|'));
        std::vector<int> q;
        // These are the rows of this first-level value in Q's order. When Q is sorted by the
        // second dimension, equal K values lie next to each other, and the loops below begin a new
        // group when the value changes.
        for (int r : Q)
            if ((*colA)[size_t(r)] == aValue)
                q.push_back(r);
        // The rows of each K value of this level-1 row, in Q's order.
        QHash<QString, std::vector<int>> groups;
        for (int r : q)
            groups[txt(r, K)].push_back(r);
        const auto groupRows = [&](const QString& kValue) { return groups.value(kValue); };
        const auto addLeaves = [&](TjwTreeNode* parent, const std::vector<int>& g) {
            // A holding of 0 or less gets no row. Record numbers start at 1, hence r + 1.
            for (int r : g)
                if (qualifies(r) && num(r, amount) > 0)
                    Root->AddStockNode(parent, txt(r, report), -1, r + 1);
        };
        const auto addTemplateRows = [&](TjwTreeNode* parent, const std::vector<int>& held, int r) {
            if (!kwQueryRatio->Active())
                return;
            const int rc = kwQueryRatio->FieldByName(QStringLiteral("vc_inter_code")).Index(),
                      rr = kwQueryRatio->FieldByName(QStringLiteral("vc_report_code")).Index();
            // Adds the template's securities that the group does not hold, compared by
            // vc_inter_code: a template of X, Y and Z against holdings of X and Z adds Y. The key
            // carries the report code, by which FormatTreeRows finds the template row again, with
            // account and unit from row r and the combination from the branch's first row.
            for (int m = 0; m < kwQueryRatio->RecordCount(); ++m) {
                const QString c = kwQueryRatio->TextAt(m, rc).trimmed();
                const bool holds = std::any_of(held.begin(), held.end(), [&](int h) { return txt(h, inter) == c; });
                if (!holds)
                    addClass(parent,
                             QStringLiteral("ADDMOD|") + kwQueryRatio->TextAt(m, rr).trimmed() + QLatin1Char('|') + ids(r) +
                                 id(pr, combi) + QLatin1Char('|'),
                             false);
            }
        };
        if (!kindOne) {
            TjwTreeNode* cash = addClass(first, QStringLiteral("SECOND|资金|") + ids(pr) + id(pr, combi) + QLatin1Char('|'));
            QSet<QString> units;
            // Cash belongs to the unit, not to the position, so a unit with many positions adds
            // its lines once. Repeating them would count the same cash several times in the
            // group's sums.
            for (int r : q)
                if (!units.contains(id(r, unit))) {
                    units.insert(id(r, unit));
                    addCash(cash, r);
                }
            TjwTreeNode* securities = nullptr;
            QString G;
            bool gSet = false, templateMet = false, templateAdded = false;
            for (int r : q) {
                const QString kValue = txt(r, K);
                if (gSet && kValue == G)
                    continue;
                if (!securities)
                    securities = addClass(first,
                                          QStringLiteral("SECOND|证券|") + ids(P[p]) + id(pr, combi) + QLatin1Char('|'));
                const std::vector<int> g = groupRows(kValue);
                // A class with nothing to show gets no node. The template dimension is exempt, as
                // its group can still receive the template's unheld securities.
                if (two != u"5" && std::none_of(g.begin(), g.end(), qualifies)) {
                    G = kValue;
                    gSet = true;
                    continue;
                }
                const QString name = txt(r, M);
                // If 非模板 turns up before the template's own group was met, an additional template
                // group is placed ahead of it and filled with the whole template, as nothing is
                // passed as held. A template group found among the positions is completed after
                // its held rows instead. The names have to equal the query's vc_trade_name_5
                // exactly.
                if (useTemplate) {
                    if (name == templateGroup)
                        templateMet = true;
                    else if (name == QStringLiteral("非模板") && !templateMet && !templateAdded) {
                        templateAdded = true;
                        TjwTreeNode* t = addClass(securities, QStringLiteral("THIRD|") + templateGroup + QLatin1Char('|') +
                                                                  ids(r) + id(pr, combi) + QLatin1Char('|'));
                        addTemplateRows(t, {}, r);
                    }
                }
                TjwTreeNode* third = addClass(securities, QStringLiteral("THIRD|") + name + QLatin1Char('|') + ids(r) +
                                                              id(pr, combi) + QLatin1Char('|'));
                addLeaves(third, g);
                if (useTemplate && name == templateGroup)
                    addTemplateRows(third, g, r);
                G = kValue;
                gSet = true;
            }
        } else {
            QString G;
            bool gSet = false;
            // A new K value gives a second-level node with a cash and a securities group of its
            // own. With accounts as second dimension (7) one node can cover several units, which
            // is why the units already listed are remembered here too.
            for (int r : q) {
                const QString kValue = txt(r, K);
                if (gSet && kValue == G)
                    continue;
                const QString rowIds = ids(r) + id(pr, combi) + QLatin1Char('|');
                TjwTreeNode* second = addClass(first, QStringLiteral("SECOND|") + txt(r, M) + QLatin1Char('|') + rowIds);
                TjwTreeNode* cash = addClass(second, QStringLiteral("THIRD|资金|") + rowIds);
                const std::vector<int> g = groupRows(kValue);
                QSet<QString> units;
                for (int h : g)
                    if (!units.contains(id(h, unit))) {
                        units.insert(id(h, unit));
                        addCash(cash, h);
                    }
                TjwTreeNode* securities = addClass(second, QStringLiteral("THIRD|证券|") + rowIds);
                addLeaves(securities, g);
                G = kValue;
                gSet = true;
            }
        }
        // P is sorted by this value, so its rows are consecutive and are passed over together. The
        // outer loop has no step of its own and depends on this one to move on.
        while (p < P.size() && txt(P[p], A) == aValue)
            ++p;
    }
}

// Lists the rows in tree order, parents before children, with folded branches included. The later
// passes take the run of deeper levels after a row as its descendants, which holds in this order
// alone. The pointers belong to the tree's nodes, so they have to be collected again after a
// rebuild.
void TfrmMultiAssetsCombi::CollectRows()
{
    rows_.clear();
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (c->RowData)
                rows_.push_back(c->RowData);
            walk(c);
        }
    };
    walk(KWTreeQry1->GetRootNode());
}

// Field has to name a tree column in lower case; otherwise F() gives nullptr, and that is what the
// tree would be asked to read.
QString TfrmMultiAssetsCombi::Text(TTreeRowData* Row, const char* Field)
{
    return KWTreeQry1->GetNodeText(F(Field), Row).trimmed();
}

double TfrmMultiAssetsCombi::Num(TTreeRowData* Row, const char* Field)
{
    return NumberOf(Text(Row, Field));
}

void TfrmMultiAssetsCombi::SetNum(TTreeRowData* Row, const char* Field, double V)
{
    KWTreeQry1->SetFieldFloat(F(Field), Row, V);
}

void TfrmMultiAssetsCombi::SetText(TTreeRowData* Row, const char* Field, const QString& V)
{
    KWTreeQry1->SetFieldText(F(Field), Row, V);
}

// The level is read from a column, not from the depth of the node. In the layout by class a cash
// line sits at depth 3 and still counts as 5, so that the passes can tell it from a class group. A
// row that has not been given a level reads as 0.
int TfrmMultiAssetsCombi::Level(TTreeRowData* Row)
{
    return int(Num(Row, "l_layer_num"));
}

QString TfrmMultiAssetsCombi::BuildKeyOf(TTreeRowData* Row) const
{
    return Row && Row->Node ? keys_.value(Row->Node) : QString();
}

void TfrmMultiAssetsCombi::SetFlagValue(TTreeRowData* Row, const char* Field, const QVariant& Value)
{
    KWTreeQry1->SetNodeFieldValue(F(Field), Value, Row);
}

QString TfrmMultiAssetsCombi::CaptionOf(TTreeRowData* Row) const
{
    return Row->Node ? Row->Node->Caption : QString();
}

// Turns the freshly built nodes into finished rows: levels, ids and captions come from the build
// keys, cash and unheld template rows from the memory stores and queries, and after that the
// shares, the price limit state and the weights. InternalChange is true while the method writes,
// and the guard puts it back to false and ends the update even if something throws.
void TfrmMultiAssetsCombi::FormatTreeRows()
{
    UpdateFlagColumns();
    InternalChange = true;
    KWTreeQry1->BeginUpdate();
    const auto done = qScopeGuard([this] {
        KWTreeQry1->EndUpdate();
        InternalChange = false;
    });
    // The load has replaced the nodes, so the pointers in rows_ are those of the old tree until
    // this call.
    CollectRows();
    modelBalanceSum_ = 0;
    TMemStoreRef<ICombi> combis("Combi");
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const auto nameOf = [](const char* t) { return t ? QString::fromUtf8(t) : QString(); };
    const auto balanceOf = [this](double unit, const QString& currency) {
        // The first line of the unit and currency counts, in the order in which FillAvailability
        // met the markets; the lines are not added up. Without a line the balance is 0.
        for (int l = 0; l < dsAssetMarketBalance->RecordCount(); ++l)
            if (dsAssetMarketBalance->TextAt(l, 1).toLongLong() == qint64(unit) &&
                dsAssetMarketBalance->TextAt(l, 2).trimmed() == currency)
                return NumberOf(dsAssetMarketBalance->TextAt(l, 4));
        return 0.0;
    };
    const bool modelDim = DimensionTwo() == u"5";
    const auto ratioRow = [this](const QString& field, const QString& value) {
        // The record number is returned, so 0 means not found. A hit also leaves kwQueryRatio
        // standing on that record, and the FieldByName reads after a call rely on that position; a
        // further Locate in between would change what they deliver.
        return kwQueryRatio->Active() && kwQueryRatio->Locate(field, value) ? kwQueryRatio->RecNo() : 0;
    };
    // Carried from the latest cash line to the unheld template rows after it, which have no
    // balance of their own. This works because cash precedes securities in the tree.
    double lastCashBalance = 0;
    for (TTreeRowData* row : rows_) {
        const auto key = keys_.constFind(row->Node);
        if (key != keys_.constEnd()) {
            const QString k = *key;
            const QString head = KeyField(k, 1);
            if (head.contains(u"FIRST") || head.contains(u"SECOND") || head.contains(u"THIRD")) {
                // As an example, "SECOND|证券|12|31|77|" becomes a level-2 row with account 12, unit
                // 31, combination 77 and the caption 证券.
                SetNum(row, "l_layer_num", head.contains(u"FIRST") ? 1 : head.contains(u"SECOND") ? 2 : 3);
                SetNum(row, "l_fund_id", NumberOf(KeyField(k, 3)));
                SetNum(row, "l_asset_id", NumberOf(KeyField(k, 4)));
                SetNum(row, "l_combi_id", NumberOf(KeyField(k, 5)));
                row->Node->Caption = KeyField(k, 2);
            } else if (head.contains(u"CURRENCY")) {
                const int combiId = int(NumberOf(KeyField(k, 3)));
                // A cash key carries the combination, and unit and account are found through it in
                // the memory store. A combination that is not there gives 0 for both, and the
                // balance lookup below then runs with unit 0.
                const RCombi* c = combis.get() ? combis->GetCombi(combiId) : nullptr;
                const int assetId = c ? c->AssetId : 0, fundId = c ? c->FundId : 0;
                SetNum(row, "l_combi_id", combiId);
                SetNum(row, "l_asset_id", assetId);
                SetNum(row, "l_fund_id", fundId);
                const RAsset* a = assets.get() ? assets->GetAsset(assetId) : nullptr;
                const RFundinfo* fi = funds.get() ? funds->GetFund(fundId) : nullptr;
                SetText(row, "vc_asset_name", a ? nameOf(a->AssetName) : QString());
                SetText(row, "vc_fund_name", fi ? nameOf(fi->FundName) : QString());
                const QString currency = KeyField(k, 2), kind = KeyField(k, 4);
                SetText(row, "vc_currency_no", currency);
                row->Node->Caption = kind == u"2"   ? QStringLiteral("回购资产")
                                     : kind == u"3" ? QStringLiteral("应收应付")
                                                    : currency;
                SetNum(row, "l_layer_num", 5);
                lastCashBalance = balanceOf(assetId, currency);
                SetNum(row, "en_enable_balance", lastCashBalance);
            } else if (head.contains(u"ADDMOD")) {
                const QString code = KeyField(k, 2);
                // A template security that is not held has no row in kwStock, so its columns are
                // copied from the template query. Level 4 is set in this block too; if the code is
                // not found, the row stays without a level and the security steps further down
                // pass it by.
                if (const int m = ratioRow(QStringLiteral("vc_report_code"), code)) {
                    Q_UNUSED(m);
                    for (const char* n :
                         {"en_last_price", "en_avg_price", "vc_inter_code", "vc_stock_name", "vc_report_code", "l_buy_unit",
                          "l_sale_unit", "en_yesterday_close_price", "c_stock_type", "currency_rate", "c_market_no",
                          "vc_currency_no", "c_asset_class", "c_stop_flag", "en_uplimited_price", "en_downlimited_price"})
                        SetText(row, n, kwQueryRatio->FieldByName(QString::fromLatin1(n)).AsString());
                    SetNum(row, "en_enable_balance", lastCashBalance);
                    SetNum(row, "l_input_price", 1);
                    SetNum(row, "l_add_stock", 1);
                    SetNum(row, "l_fund_id", NumberOf(KeyField(k, 3)));
                    SetNum(row, "l_asset_id", NumberOf(KeyField(k, 4)));
                    SetNum(row, "l_combi_id", NumberOf(KeyField(k, 5)));
                    SetNum(row, "l_layer_num", 4);
                    const RAsset* a = assets.get() ? assets->GetAsset(int(NumberOf(KeyField(k, 4)))) : nullptr;
                    const RFundinfo* fi = funds.get() ? funds->GetFund(int(NumberOf(KeyField(k, 3)))) : nullptr;
                    SetText(row, "vc_asset_name", a ? nameOf(a->AssetName) : QString());
                    SetText(row, "vc_fund_name", fi ? nameOf(fi->FundName) : QString());
                    SetText(row, "vc_currency_name", QStringLiteral("人民币"));
                    for (const char* n :
                         {"en_current_total_ratio", "l_current_amount", "en_accumulate_profit", "l_enable_amount",
                          "en_current_value", "en_current_value_currency", "en_instr_value", "en_float_profit",
                          "l_target_amount", "en_target_value", "en_frozen_amount", "en_frozen_balance", "en_price",
                          "en_froamt_share", "en_froble_share"})
                        SetNum(row, n, 0);
                }
                // Looked up by security and combination together, since one security can be under
                // way in several combinations. The inter code has to be filled by the block above
                // first, so a row that was not found there is skipped.
                if (kwqryModel->Active() && !Text(row, "vc_inter_code").isEmpty() &&
                    kwqryModel->Locate(QStringLiteral("vc_inter_code;l_basecombi_id"),
                                       QVariantList{Text(row, "vc_inter_code"), Num(row, "l_combi_id")})) {
                    SetNum(row, "l_entrust_amount", kwqryModel->FieldByName(QStringLiteral("l_entrust_amount")).AsFloat());
                    SetNum(row, "l_busin_amount", kwqryModel->FieldByName(QStringLiteral("l_busin_amount")).AsFloat());
                }
                row->Node->Caption = code;
            }
            KWTreeQry1->SetNodeFieldValue(F("select_flag"), QVariant(true), row);
        }
        // The flags of level 2 and 3 rows are their children's common value: false on load.
        const int level = Level(row);
        // On the template dimension the weights for sharing are the template's, not the holding's.
        // A weight of 0.05 gives a balance share of 5 and, at a price of 12.5, an amount share of
        // 0.4. The old balance share goes into modelBalanceSum_ first, because it is overwritten
        // two steps later.
        if (modelDim && level == 4) {
            if (ratioRow(QStringLiteral("vc_report_code"), Text(row, "vc_report_code"))) {
                modelBalanceSum_ += Num(row, "en_balance_share");
                const double power = kwQueryRatio->FieldByName(QStringLiteral("en_stock_power")).AsFloat();
                const QString cls = Text(row, "c_asset_class");
                const double v = cls == u"5" || cls == u"6" ? 0 : Num(row, "en_avg_price");
                SetNum(row, "en_balance_share", power * 100);
                SetNum(row, "en_amount_share", SafeDivide(power * 100, v, 0));
            }
            if (kwqryModel->Active() && kwqryModel->Locate(QStringLiteral("vc_inter_code;l_basecombi_id"),
                                                           QVariantList{Text(row, "vc_inter_code"), Num(row, "l_combi_id")}))
                SetNum(row, "en_exchge_balance", kwqryModel->FieldByName(QStringLiteral("en_exchange_balance")).AsFloat());
        }
        // Every security's state: suspended, at its upper or at its lower limit.
        if (level == 4) {
            // Three marks go into one text: the stop flag, then 3 when the price has reached the
            // upper limit, then 4 when it is at or below the lower. A price of 11 with limits 11
            // and 9 and stop flag 0 gives "0|3|0|". Yesterday's close stands in for an average
            // price of 0, and without both limits the column is left as it was.
            const QString up = Text(row, "en_uplimited_price"), down = Text(row, "en_downlimited_price");
            if (NumberOf(up) != 0 && NumberOf(down) != 0) {
                const double avg = Num(row, "en_avg_price");
                const double ref = avg != 0 ? avg : Num(row, "en_yesterday_close_price");
                SetText(row, "vc_effect_range",
                        Text(row, "c_stop_flag") + QLatin1Char('|') +
                            (ref < NumberOf(up) ? QStringLiteral("0") : QStringLiteral("3")) + QLatin1Char('|') +
                            (ref <= NumberOf(down) ? QStringLiteral("4") : QStringLiteral("0")) + QLatin1Char('|'));
            }
        }
    }
    // Comes last, since it needs the levels, captions and values that the loop above has set.
    ComputeCashAndRatios();
}

// Works through rows_ in tree order and tells the parts by level. With cash of 2000 and securities
// of 3000 and 5000 the weights are 20, 30 and 50. If 500 is under way on the first security, its
// target becomes 35 and the cash line takes the -5 to reach 15, so the targets still add up to
// 100.
void TfrmMultiAssetsCombi::ComputeCashAndRatios()
{
    RecalcBusy = true;
    const auto done = qScopeGuard([this] { RecalcBusy = false; });
    if (rows_.empty())
        CollectRows();
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    const auto isCash = [this](TTreeRowData* r) { return CaptionOf(r).contains(u"资金"); };
    // Reads the kind back from the captions that FormatTreeRows gave the cash lines, so the texts
    // in both places have to stay equal. Another caption, such as a plain currency, is kind 1.
    const auto kindOf = [this](TTreeRowData* r) {
        const QString c = CaptionOf(r);
        return c == u"应收应付" ? 3 : c == u"回购资产" ? 2 : 1;
    };
    const auto balanceOf = [this](double unit, const QString& currency) {
        for (int l = 0; l < dsAssetMarketBalance->RecordCount(); ++l)
            if (dsAssetMarketBalance->TextAt(l, 1).toLongLong() == qint64(unit) &&
                dsAssetMarketBalance->TextAt(l, 2).trimmed() == currency)
                return NumberOf(dsAssetMarketBalance->TextAt(l, 4));
        return 0.0;
    };
    const size_t n = rows_.size();
    // Read once, since Level parses a text and the nested scans below compare levels many times.
    // Nothing in this method changes a level, so the copy stays right.
    std::vector<int> levels(n);
    for (size_t i = 0; i < n; ++i)
        levels[i] = Level(rows_[i]);

    // 1. Cash rows: the cash query's sums of the unit, currency and kind (set, not added to, so
    // a second pass gives the same figures).
    for (size_t i = 0; i < n; ++i) {
        if (!isCash(rows_[i]))
            continue;
        // The cash lines are the rows after the group with a deeper level; the first row at the
        // group's own level or above ends the scan.
        for (size_t j = i + 1; j < n && levels[j] > levels[i]; ++j) {
            TTreeRowData* row = rows_[j];
            const QString currency = Text(row, "vc_currency_no");
            QString name;
            if (currencies.get())
                currencies->GetCurrencyName(currency, name);
            SetText(row, "vc_stock_name", name);
            SetText(row, "vc_currency_name", name);
            double cash = 0, rate = Num(row, "en_last_price");
            const double unit = Num(row, "l_asset_id");
            const int kind = kindOf(row);
            if (kwqryCash->Active()) {
                const int ca = kwqryCash->FieldByName(QStringLiteral("l_asset_id")).Index(),
                          cc = kwqryCash->FieldByName(QStringLiteral("vc_currency_no")).Index(),
                          ck = kwqryCash->FieldByName(QStringLiteral("datakind")).Index(),
                          cv = kwqryCash->FieldByName(QStringLiteral("en_current_cash")).Index(),
                          cr = kwqryCash->FieldByName(QStringLiteral("currency_rate")).Index();
                // Query rows of the same unit, currency and kind are added together, and the rate
                // of the last one counts. Amounts of 1000 and 500 at a rate of 0.9 give 1500, or
                // 1350 in local currency. With no match the cash is 0 and the rate already in the
                // row stays.
                for (int r = 0; r < kwqryCash->RecordCount(); ++r)
                    if (qint64(NumberOf(kwqryCash->TextAt(r, ca))) == qint64(unit) &&
                        kwqryCash->TextAt(r, cc).trimmed() == currency && int(NumberOf(kwqryCash->TextAt(r, ck))) == kind) {
                        cash += NumberOf(kwqryCash->TextAt(r, cv));
                        rate = NumberOf(kwqryCash->TextAt(r, cr));
                    }
            }
            SetNum(row, "en_current_value", cash);
            SetNum(row, "l_current_amount", cash);
            SetNum(row, "en_last_price", rate);
            SetNum(row, "en_current_value_currency", rate * cash);
            SetNum(row, "en_target_value_currency", rate * cash);
            SetNum(row, "en_enable_balance", balanceOf(unit, currency));
        }
    }

    // 2. Ratios over the cash, template and security rows of each part; 3. the part's change
    // carried by its first cash row of kind 1 (else its first cash row), the others none.
    cashGroupRatios_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!isCash(rows_[i]))
            continue;
        const int L = levels[i];
        std::vector<size_t> members;
        // The part runs on over the siblings of the cash group and their children until a level
        // drops below L. Levels 1 to 3 are groups whose figures are sums of the rows below, so
        // taking them in would count the same money twice; levels 4 and 5 remain.
        for (size_t j = i; j < n && (j == i || levels[j] >= L); ++j)
            if (levels[j] > 3)
                members.push_back(j);
        double total = 0;
        for (size_t j : members)
            total += Num(rows_[j], "en_current_value_currency");
        double sum = 0;
        for (size_t j : members) {
            TTreeRowData* row = rows_[j];
            const double current = SafeDivide(Num(row, "en_current_value_currency") * 100, total, 0);
            const double change = SafeDivide(Num(row, "en_exchge_balance") * 100, total, 0);
            SetNum(row, "en_current_total_ratio", current);
            SetNum(row, "en_exchge_balance_ratio", change);
            // The current weight is rounded to four places before the change is added: 33.33333
            // with a change of 1.2 gives "34.5333". The copy in copytargetratio is built by the
            // same sum, so right after a load the two agree.
            SetText(row, "en_target_total_ratio", NumText(RoundToDigits(current, 4) + change));
            SetNum(row, "copytargetratio", RoundToDigits(current, 4) + change);  // the base of "+2", "*2"
            sum += change;
        }
        std::vector<size_t> cashRows;
        for (size_t j = i + 1; j < n && levels[j] > L; ++j)
            if (levels[j] == 5)
                cashRows.push_back(j);
        // The value n means that there is no cash line; then no row takes the counter change and
        // the part adds no entry to cashGroupRatios_. If 回购资产 stands before a plain currency line,
        // the loop below moves the carrier on to the currency line.
        size_t carrier = cashRows.empty() ? n : cashRows.front();
        for (size_t j : cashRows)
            if (kindOf(rows_[j]) == 1) {
                carrier = j;
                break;
            }
        for (size_t j : cashRows) {
            TTreeRowData* row = rows_[j];
            const double change = j == carrier ? -sum : 0;
            SetNum(row, "en_exchge_balance_ratio", change);
            SetText(row, "en_target_total_ratio", NumText(RoundToDigits(Num(row, "en_current_total_ratio"), 4) + change));
            SetNum(row, "copytargetratio", RoundToDigits(Num(row, "en_current_total_ratio"), 4) + change);
        }
        if (carrier < n)
            cashGroupRatios_.push_back(sum);
    }

    // 4. Every row at or below a cash part carries the value of the row that holds that part.
    int C = 5;
    double U = 0;
    for (size_t i = 0; i < n; ++i) {
        // C is the level of the latest cash group and U the local value of the latest row above
        // that level. With cash at level 3 and a level-2 row worth 10000, the cash lines, the
        // securities group and its securities get 10000 as en_total_value; the cash group itself
        // is passed over. Before the first cash group C is 5, so the group rows there just update
        // U.
        if (isCash(rows_[i])) {
            C = levels[i];
            continue;
        }
        if (levels[i] < C)
            U = Num(rows_[i], "en_current_value_currency");
        else
            SetNum(rows_[i], "en_total_value", U);
    }
}

}  // namespace orders
