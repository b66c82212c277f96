/*
 * Compares the clearing's cash and positions with the broker's, each in a query with its own grid
 * and tab, and books the differences of selected rows through services. The current tab decides
 * which query and grid a handler works on, and grid row numbers serve directly as record numbers
 * of that query. A booking handler collects the selected rows, takes the unit from the row or from
 * a dialog, sends a change record for a row with something to book, and reopens the query only
 * afterwards, because reopening can renumber the rows. Clearing fees bypasses the services and
 * runs SQL.
 */
#include "liquidate/frmcaptialcheck.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/controls/groupheader.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace liquidate {

namespace {

constexpr int kChangeTimeOut = 3600000;

// Gives -1 for a field the query lacks. The index is also used as the grid's logical column
// number, for group titles and for moving columns.
int FieldIndex(TKwDataSet* ds, const char* name)
{
    const TKwField* f = ds->FindField(QString::fromLatin1(name));
    return f ? f->Index() : -1;
}

QString Cell(TKwDataSet* ds, int row, const char* name)
{
    const int f = FieldIndex(ds, name);
    return f < 0 ? QString() : ds->TextAt(row, f);
}

double Number(TKwDataSet* ds, int row, const char* name)
{
    return Cell(ds, row, name).toDouble();
}

// One change record through its service; 0 with nothing, else the failure text.
int CallChange(const QString& Service, const TInterfaceRecord& Record, QString& Fail)
{
    TBiz2Packer request;
    PackObject(&Record, &request);
    TBiz2Unpacker reply;
    // On a refusal the reason is in the reply's ErrMsg, so the text is rebuilt from there: code 5
    // with the message closed becomes (5)closed.
    const int rc = CallRecordService(Service, request, reply, Fail, kChangeTimeOut);
    // a refusal reads like the middleware's failures, its code first
    if (rc != 0 && RecordCallRefused(reply))
        Fail = QStringLiteral("(%1)%2").arg(rc).arg(reply.FindField("ErrMsg")->AsString());
    return rc;
}

// Reads one workstation value through the given getter. A KwError becomes a blank value, dropping
// anything already written, so the booking still goes out without it.
QString StationValue(void (*Get)(QString&))
{
    QString v;
    try {
        Get(v);
    } catch (const KwError&) {
        v.clear();
    }
    return v;
}

void StationValues(QString& Computer, QString& Mac, QString& Volume)
{
    Computer = StationValue(&GetComputerName);
    Mac = StationValue(&GetMac);
    Volume = StationValue(&GetVolInfo);
}

// The system date as a yyyymmdd integer: 5 March 2024 gives 20240305. An invalid date formats to
// an empty string and so gives 0.
int Today()
{
    return MemStoreSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

}  // namespace

std::vector<int> RowsToAdjust(std::vector<int> Selected)
{
    // std::unique removes only neighbouring duplicates, so the sort has to come first. A selection
    // of 2, 5, 2, 9 becomes 2, 5, 9 and is returned as 9, 5, 2; an empty one stays empty.
    std::sort(Selected.begin(), Selected.end());
    Selected.erase(std::unique(Selected.begin(), Selected.end()), Selected.end());
    std::reverse(Selected.begin(), Selected.end());
    return Selected;
}

// A difference of 12.50 with a fee of 12.50 is explained by the fee and left alone; 100 with the
// same fee is booked.
bool CashRowNeedsAdjust(double CashDiff, double Fee)
{
    return !FloatEqual(CashDiff, Fee) && !FloatEqual(CashDiff, 0);
}

bool AdjustCash(TKwDataSet* q, int Row, int AssetId)
{
    const double diff = Number(q, Row, "CASHDIFF"), fee = Number(q, Row, "EN_TOTAL_FEE_QT");
    // An open fee is only announced; the next test decides about booking. With a difference of 100
    // and a fee of 12.50 the message appears and the full 100 is still booked.
    if (!FloatEqual(fee, 0))
        ShowMessageBox(QStringLiteral("选中的账户尚有计费未清零"), QStringLiteral("提示"));
    if (!CashRowNeedsAdjust(diff, fee))
        return false;
    IN_ASSETCHANGE r;
    r.l_date = int(Number(q, Row, "L_BUSINESS_DATE"));
    r.l_fund_id = int(Number(q, Row, "L_FUND_ID"));
    r.l_asset_id = AssetId;
    r.l_operate_enable_date = Today();
    r.c_enable_point = QStringLiteral("0");
    QString op;
    GetOperatorNo(op);
    r.l_operator_no = op.toInt();
    // The amount keeps its sign and the flag repeats the direction: 250 goes out with 101, -250
    // with 102. Zero cannot reach this line, since CashRowNeedsAdjust has returned false for it.
    r.en_occur_balance = diff;
    r.vc_busin_opflag = diff > 0 ? QStringLiteral("101") : QStringLiteral("102");
    StationValues(r.vc_computer_name, r.vc_mac, r.vc_volserial_no);
    r.vc_currency_no = Cell(q, Row, "VC_CURRENCY_NO");
    r.c_check_flag = QStringLiteral("2");
    r.c_deal_flag = QStringLiteral("1");
    QString fail;
    if (CallChange(QStringLiteral("svc_change_astEx"), r, fail) != 0) {
        ShowMessageBox(QStringLiteral("资金调整失败!\r\n") + fail, QStringLiteral("提示"));
        return false;
    }
    ShowMessageBox(QStringLiteral("资金调整成功"), QStringLiteral("提示"));
    return true;
}

// Only the quantity difference counts here: a row that differs in price alone returns false
// without a message.
bool AdjustStock(TKwDataSet* q, int Row, int AssetId)
{
    const double diff = Number(q, Row, "CURRENTAMOUNTDIFF");
    if (FloatEqual(diff, 0))
        return false;
    IN_CHANGESTOCK r;
    r.l_date = int(Number(q, Row, "L_BUSINESS_DATE"));
    r.l_fund_id = int(Number(q, Row, "L_FUND_ID"));
    // The position record is given no unit, only a base combination, so the unit is translated
    // through the cached Combi store. Without that store the id goes out as 0.
    TMemStoreRef<ICombi> combis("Combi");
    r.l_basecombi_id = combis.get() ? combis->GetCombiOfAsset(AssetId) : 0;
    r.l_operate_enable_date = Today();
    QString op;
    GetOperatorNo(op);
    r.l_operator_no = op.toInt();
    r.en_occur_amount = diff;
    r.c_invest_type = QStringLiteral("1");
    r.c_influence_std_available = QStringLiteral("0");
    r.c_target_invest_type = QStringLiteral("1");
    r.c_adjust_invest = QStringLiteral("1");
    r.c_check_flag = QStringLiteral("2");
    r.c_deal_flag = QStringLiteral("0");
    r.vc_stockholder_id = Cell(q, Row, "VC_STOCKHOLDER_ID");
    r.vc_bind_seat = Cell(q, Row, "VC_BIND_SEAT");
    r.vc_busin_opflag = diff > 0 ? QStringLiteral("201") : QStringLiteral("202");
    r.vc_inter_code = Cell(q, Row, "VC_INTER_CODE");
    StationValues(r.vc_computer_name, r.vc_mac, r.vc_volserial_no);
    r.c_position_flag = QStringLiteral("1");
    QString fail;
    if (CallChange(QStringLiteral("svc_changestockEx"), r, fail) != 0) {
        ShowMessageBox(QStringLiteral("证券调整失败!\r\n") + fail, QStringLiteral("提示"));
        return false;
    }
    ShowMessageBox(QStringLiteral("证券调整成功"), QStringLiteral("提示"));
    return true;
}

void SetUpCheckGrid(QTableView* Grid, TKwDataSet* Query, std::span<const TDataGridColumn> Columns,
                    const std::vector<TCheckGroup>& Groups)
{
    // A grid set up again after its query reopened keeps its model.
    auto* model = dynamic_cast<TDataGridModel*>(Grid->model());
    if (!model || model->DataSet() != Query) {
        model = new TDataGridModel(Query, Grid);
        // Ids and codes as stored: the check compares them with the broker's.
        model->SetShowByKind(false);
        // Returning nullopt leaves the text to the model; only the two date fields are rewritten.
        // 20240305 becomes 2024-03-05, and anything shorter than eight characters, such as a
        // blank, is shown trimmed but otherwise unchanged.
        model->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
            if (!IsField(Field, "L_DATE") && !IsField(Field, "L_BUSINESS_DATE"))
                return std::nullopt;
            const QString t = Value.trimmed();
            return t.size() >= 8 ? t.mid(0, 4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.mid(6, 2) : t;
        };
    }
    InstallColumns(Grid, model, Columns);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    if (Groups.empty())
        return;
    TGroupHeader* header = TGroupHeader::Install(Grid);
    for (const TCheckGroup& g : Groups)
        for (const char* field : g.Fields)
            if (const int c = FieldIndex(Query, field); c >= 0)
                header->SetGroupTitle(c, QString::fromUtf8(g.Title));
}

// A closed query, or one without either field, empties the picker instead of leaving the accounts
// of the other page in it. An account with rows in two currencies appears once, at the place of
// its first row.
void FillCheckFundPicker(TBcFund* Picker, TKwDataSet* q)
{
    QStringList items;
    const int fund = FieldIndex(q, "L_FUND_ID"), name = FieldIndex(q, "VC_FUND_NAME");
    if (q->Active() && fund >= 0 && name >= 0)
        for (int r = 0; r < q->RecordCount(); ++r) {
            const QString item = q->TextAt(r, fund) + QLatin1Char('|') + q->TextAt(r, name);
            if (!items.contains(item))
                items << item;
        }
    Picker->ClearItems();
    Picker->SetItems(items);
}

std::vector<int> SelectedCheckRows(QTableView* Grid)
{
    std::vector<int> rows;
    // selectedRows reports a row only when all its columns are selected, which the SelectRows
    // behaviour set in SetUpCheckGrid brings about. The selection model exists only once the grid
    // has a model.
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows())
        rows.push_back(i.row());
    return RowsToAdjust(rows);
}

tFrmSelectAssetQry::tFrmSelectAssetQry(int FundId, QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("FrmSelectAssetQry"));
    setWindowTitle(QStringLiteral("选择资产同步的指定单元："));
    auto* root = new QVBoxLayout(Client());
    BcAsset1 = new TBcAsset(Client());
    BcAsset1->setObjectName(QStringLiteral("BcAsset1"));
    BcAsset1->SetCaption(QStringLiteral("指定单元"));
    BcAsset1->RightLimit = TRightLimit::rlQuery;
    root->addWidget(BcAsset1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // The units of the account as the back office answers them.
    TKWQuery units;
    units.SetQueryName(QStringLiteral("fundassetQry"));
    units.SetQueryCondition(QStringLiteral("l_fund_id = ") + QString::number(FundId));
    units.Open();
    QStringList items;
    for (units.First(); !units.Eof(); units.Next())
        items << units.FieldByName(QStringLiteral("l_asset_id")).AsString() + QLatin1Char('|') +
                     units.FieldByName(QStringLiteral("vc_asset_name")).AsString();
    BcAsset1->SetItems(items);
    if (!items.isEmpty())
        BcAsset1->SetItemIndex(0);
    // Only "确定" takes the unit shown: cancelling books nothing.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Picked = BcAsset1->GetAsInteger();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Picked = 0;
        reject();
    });
    resize(360, 140);
}

int SelectAdjustUnit(int FundId)
{
    tFrmSelectAssetQry dialog(FundId);
    // The result of exec is not needed: Picked starts at 0 and only the confirm button stores a
    // unit, so closing the window from its title bar also gives 0.
    dialog.exec();
    return dialog.Picked;
}

TfrmCaptialCheck::TfrmCaptialCheck(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmCaptialCheck"));
    setWindowTitle(QStringLiteral("资金持仓核对"));
    auto* root = new QVBoxLayout(Client());
    auto* top = new QHBoxLayout;
    BcFund1 = new TBcFund(Client());
    BcFund1->setObjectName(QStringLiteral("BcFund1"));
    BcFund1->SetCaption(QStringLiteral("账户编号"));
    BcFund1->SetMultiSelect(true);
    BcFund1->RightLimit = TRightLimit::rlQuery;
    BcFund1->setMinimumWidth(240);
    top->addWidget(BcFund1);
    const auto button = [this, top](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), Client());
        b->setObjectName(QLatin1String(name));
        top->addWidget(b);
    };
    button(btnSearch, "btnSearch", "查询");
    button(btnRefresh, "btnRefresh", "刷新");
    button(btnAdjust, "btnAdjust", "同步到默认单元");
    button(btnAdjustAsset, "btnAdjustAsset", "同步到指定单元");
    button(btnFeeClear, "btnFeeClear", "费用清零");
    top->addStretch(1);
    root->addLayout(top);
    pgCaptial = new QTabWidget(Client());
    pgCaptial->setObjectName(QStringLiteral("pgCaptial"));
    tsCash = new QWidget;
    tsCash->setObjectName(QStringLiteral("tsCash"));
    tsStock = new QWidget;
    tsStock->setObjectName(QStringLiteral("tsStock"));
    pgCaptial->addTab(tsCash, QStringLiteral("资金核对"));
    pgCaptial->addTab(tsStock, QStringLiteral("持仓核对"));
    root->addWidget(pgCaptial, 1);
    ckbAdjust = new QCheckBox(QStringLiteral("有差异记录"), Client());
    ckbAdjust->setObjectName(QStringLiteral("ckbAdjust"));
    root->addWidget(ckbAdjust);

    qryCash = new TKWQuery(this);
    qryCash->setObjectName(QStringLiteral("qryCash"));
    qryStock = new TKWQuery(this);
    qryStock->setObjectName(QStringLiteral("qryStock"));
    dgCash = new QTableView(tsCash);
    dgCash->setObjectName(QStringLiteral("dgCash"));
    dgStock = new QTableView(tsStock);
    dgStock->setObjectName(QStringLiteral("dgStock"));
    for (QWidget* page : {tsCash, tsStock}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(page == tsCash ? dgCash : dgStock);
    }

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    connect(btnAdjust, &QPushButton::clicked, this, [this] { btnAdjustClick(); });
    connect(btnAdjustAsset, &QPushButton::clicked, this, [this] { btnAdjustAssetClick(); });
    connect(btnFeeClear, &QPushButton::clicked, this, [this] { btnFeeClearClick(); });
    connect(ckbAdjust, &QCheckBox::clicked, this, [this] { ckbAdjustClick(); });
    resize(1000, 600);
    FormCreate();
    // Connected last: addTab above already emits currentChanged for the first page, at a time when
    // qryCash does not exist yet, and the handler would read it through ShownQuery.
    connect(pgCaptial, &QTabWidget::currentChanged, this, [this] { pgCaptialChange(); });
}

void TfrmCaptialCheck::FormCreate()
{
    qryCash->SetQueryName(QStringLiteral("CASHCHECK"));
    qryCash->Open();
    qryStock->SetQueryName(QStringLiteral("STOCKCHECK"));
    qryStock->Open();
    // The hidden fields are still needed: the bookings read L_DEFAULT_ASSET and L_BUSINESS_DATE,
    // and the account picker reads VC_FUND_NAME. The array is static, so its storage outlives this
    // call whatever the grid keeps of it.
    static const TDataGridColumn kCash[] = {
        CheckText("L_DATE", "日期"),
        CheckText("VC_BRANCH_CODE", "营业部代码"),
        CheckText("L_FUND_ID", "账户编号"),
        CheckText("VC_CAPITAL_ACCOUNT", "资金账号"),
        CheckText("VC_CURRENCY_NO", "币种"),
        CheckMoney("EN_CURRENT_BALANCE", "TARN清算"),
        CheckMoney("EN_CURRENT_CASH", "券商柜台"),
        CheckMoney("CASHDIFF", "差异"),
        CheckMoney("EN_TOTAL_FEE_QT", "费用"),
        CheckHidden("VC_FUND_NAME"),
        CheckHidden("L_DEFAULT_ASSET"),
        CheckHidden("L_BUSINESS_DATE"),
    };
    SetUpCheckGrid(dgCash, qryCash, kCash,
                   {{"当前资金余额", {"EN_CURRENT_BALANCE", "EN_CURRENT_CASH", "CASHDIFF", "EN_TOTAL_FEE_QT"}}});
    // An account's rows are one per currency: the currency tells them apart, beside the account.
    if (const int currency = FieldIndex(qryCash, "VC_CURRENCY_NO"), account = FieldIndex(qryCash, "VC_CAPITAL_ACCOUNT");
        currency >= 0 && account >= 0) {
        QHeaderView* header = dgCash->horizontalHeader();
        header->moveSection(header->visualIndex(currency), header->visualIndex(account) + 1);
    }
    static const TDataGridColumn kStock[] = {
        CheckText("L_DATE", "当前日期"),
        CheckText("VC_BRANCH_CODE", "营业部代码"),
        CheckText("VC_CAPITAL_ACCOUNT", "资金账号"),
        CheckText("L_FUND_ID", "账户编号"),
        CheckText("VC_STOCK_NAME", "证券名称"),
        CheckMarket("C_MARKET_NO", "交易市场"),
        CheckText("VC_REPORT_CODE", "证券代码"),
        CheckQuantity("BRANCHCURRENTAMOUNT", "券商柜台"),
        CheckQuantity("CLEARCURRENTAMOUNT", "TARN清算"),
        CheckQuantity("CURRENTAMOUNTDIFF", "差异"),
        CheckMoney("BRANCHLASTPRICE", "券商柜台"),
        CheckMoney("CLEARLASTPRICE", "TARN清算"),
        CheckMoney("LASTPRICEDIFF", "差异"),
        CheckHidden("L_ENABLE_AMOUNT"),
        CheckHidden("VC_FUND_NAME"),
        CheckHidden("L_DEFAULT_ASSET"),
        CheckHidden("VC_STOCKHOLDER_ID"),
        CheckHidden("VC_BIND_SEAT"),
        CheckHidden("L_BUSINESS_DATE"),
        CheckHidden("VC_INTER_CODE"),
    };
    SetUpCheckGrid(dgStock, qryStock, kStock,
                   {{"当前数量", {"BRANCHCURRENTAMOUNT", "CLEARCURRENTAMOUNT", "CURRENTAMOUNTDIFF"}},
                    {"最新价/今收盘价", {"BRANCHLASTPRICE", "CLEARLASTPRICE", "LASTPRICEDIFF"}}});
    FillFundPicker();
}

bool TfrmCaptialCheck::CashShown() const
{
    return pgCaptial->currentWidget() == tsCash;
}

TKWQuery* TfrmCaptialCheck::ShownQuery() const
{
    return CashShown() ? qryCash : qryStock;
}

QTableView* TfrmCaptialCheck::ShownGrid() const
{
    return CashShown() ? dgCash : dgStock;
}

void TfrmCaptialCheck::FillFundPicker()
{
    FillCheckFundPicker(BcFund1, ShownQuery());
}

void TfrmCaptialCheck::pgCaptialChange()
{
    FillFundPicker();
    btnFeeClear->setVisible(CashShown());
}

void TfrmCaptialCheck::Reopen(TKWQuery* Query, const QString& Condition)
{
    // New data must not drop the difference filter, so its text and on/off state are saved before
    // Close and put back after Open. The text goes in first, so the filter is switched on with the
    // right expression.
    const bool filtered = Query->Filtered();
    const QString filter = Query->Filter();
    Query->Close();
    Query->SetQueryCondition(Condition);
    Query->Open();
    Query->SetFilter(filter);
    Query->SetFiltered(filtered);
}

void TfrmCaptialCheck::btnSearchClick()
{
    try {
        // A pick of 12,15 gives the condition l_fund_id in (12,15); an empty pick clears the
        // condition, so no account is left out by it. The picker is not refilled, so accounts
        // outside the result can still be chosen next.
        const QString picked = BcFund1->GetValue().trimmed();
        Reopen(ShownQuery(), picked.isEmpty() ? QString() : QStringLiteral("l_fund_id in (") + picked + QLatin1Char(')'));
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmCaptialCheck::btnRefreshClick()
{
    try {
        TKWQuery* q = ShownQuery();
        // Repeats the condition of the last search, not what the picker shows now. The booking
        // handlers end with this call, and a KwError raised by the reopening is caught here rather
        // than passed on to them.
        Reopen(q, q->QueryCondition());
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmCaptialCheck::ckbAdjustClick()
{
    TKWQuery* q = ShownQuery();
    if (ckbAdjust->isChecked()) {
        // The filters let through more than gets booked. A cash row with difference 0 and fee 5 is
        // shown because the two differ, yet CashRowNeedsAdjust skips it; a position differing only
        // in price is shown too.
        q->SetFilter(QLatin1String(CashShown() ? kCashFilter : kStockFilter));
        q->SetFiltered(true);
    } else {
        q->SetFiltered(false);
    }
}

void TfrmCaptialCheck::btnAdjustClick()
{
    const std::vector<int> rows = SelectedCheckRows(ShownGrid());
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("请先选择需要调整的纪录!"), QStringLiteral("提示"));
        return;
    }
    TKWQuery* q = ShownQuery();
    const bool cash = CashShown();
    try {
        // The query is not reopened inside the loop, so the collected row numbers keep pointing at
        // the same records. A refused row shows its message and the loop goes on, whereas a
        // KwError ends it; rows booked before that stay booked.
        for (int row : rows) {
            const int unit = int(Number(q, row, "L_DEFAULT_ASSET"));
            if (cash)
                AdjustCash(q, row, unit);
            else
                AdjustStock(q, row, unit);
        }
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
    btnRefreshClick();
}

void TfrmCaptialCheck::btnAdjustAssetClick()
{
    const std::vector<int> rows = SelectedCheckRows(ShownGrid());
    if (rows.size() != 1) {
        ShowMessageBox(QStringLiteral("请先选择1条需要调整的纪录!"), QStringLiteral("提示"));
        return;
    }
    TKWQuery* q = ShownQuery();
    const int row = rows.front();
    try {
        const int unit = PickUnit(int(Number(q, row, "L_FUND_ID")));
        // A cancelled dialog leaves here, with nothing sent and no refresh. A booking, whether it
        // worked or not, and a caught KwError both go on to the refresh.
        if (unit <= 0)
            return;
        if (CashShown())
            AdjustCash(q, row, unit);
        else
            AdjustStock(q, row, unit);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
    btnRefreshClick();
}

void TfrmCaptialCheck::btnFeeClearClick()
{
    const std::vector<int> rows = SelectedCheckRows(dgCash);
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("请先选择需要费用清零的纪录"), QStringLiteral("提示"));
        return;
    }
    QStringList funds;
    for (int row : rows) {
        // Going through a number leaves only digits, and possibly a minus sign, in the text that
        // enters the SQL below. Several currency rows of one account add its number once.
        const QString f = QString::number(qint64(Number(qryCash, row, "L_FUND_ID")));
        if (!funds.contains(f))
            funds << f;
    }
    const QString ids = funds.join(QLatin1Char(','));
    try {
        // Both tables change together: the block commits after the second update, and an exception
        // rolls both back and is raised again. The updates match by account number alone, so
        // selecting one currency row clears the fees of the account's other rows too. The single
        // arg call replaces both %1 marks.
        ExecuteSQL(QStringLiteral("begin update tclearassetday set en_total_fee_qt = 0 where l_fund_id in (%1); "
                                  "update tclearfundasset set en_total_fee_qt = 0 where l_fund_id in (%1); commit; "
                                  "exception when others then rollback; raise; end;")
                       .arg(ids),
                   20);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("费用清零失败!\r\n") + e.message(), QStringLiteral("提示"));
    }
    btnRefreshClick();
}

}  // namespace liquidate
