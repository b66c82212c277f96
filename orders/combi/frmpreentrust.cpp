/*
 * Shows the entrusts about to be sent as editable rows, then splits, confirms and sends the ticked
 * ones as a batch and reports the outcome. AddEntrustRow fills the dataset kwqrybase and opens a
 * reserve for each account and unit in dsAssetBalance. The grid model's Store hands edits of price
 * type, price and amount to the Set...Text methods, which check them against that reserve before
 * writing. btnYesClick starts SendPreviewEntrusts, which builds Entrusts and calls
 * CallEntrustCombiService; the code it gets goes through HandleUserMessage192 to the result
 * dialogs. Picker mode must be set before the security and direction, and both before the window
 * is shown.
 */
#include "orders/combi/frmpreentrust.h"

#include "framework/data/common/unitlevel.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstorefunds.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/editcelldelegate.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <random>

namespace orders {

namespace {

using kwfield::ftBoolean;
using kwfield::ftFloat;
using kwfield::ftString;

// The grid's columns in their order, then the fields without a column.
const TDataGridColumn kColumns[] = {
    {"B_FROZEN_FLAG", ftBoolean, 0, "选", "", 0, true},
    {"VC_INTER_CODE", ftString, 0, "内码", "", 0, false},
    {"VC_REPORT_CODE", ftString, 0, "证券代码", "", 0, true},
    {"VC_STOCK_NAME", ftString, 0, "证券名称", "", 0, true},
    {"C_ENTRUST_DIRECTION", ftString, 0, "委托方向", "", 0, true},
    {"C_PRICE_TYPE", ftString, 0, "价格类型", "", 0, true},
    {"C_PRICE_TYPE_KEY", ftString, 0, "", "", 0, false},
    {"EN_ENTRUST_PRICE", ftFloat, 0, "委托价格", "", 0, true},
    {"L_ENTRUST_AMOUNT", ftFloat, 0, "委托数量", "#,##0", 0, true},
    {"EN_BALANCE", ftFloat, 0, "委托金额", "#,##0.00", 0, true},
    {"L_ENABLE_AMOUNT", ftFloat, 0, "可用数量", "#,##0", 0, true},
    {"EN_ENABLE_BALANCE", ftFloat, 0, "可用金额", "#,##0.00", 0, true},
    {"VC_MEMO", ftString, 0, "提示信息", "", 0, false},
    {"L_FUND_ID", ftFloat, 0, "账户", "", 0, true},
    {"L_ASSET_ID", ftFloat, 0, "单元", "", 0, true},
    {"L_BASECOMBI_ID", ftFloat, 0, "", "", 0, false},
    {"C_MARKET_NO", ftString, 0, "市场", "", 0, true},
    {"VC_CURRENCY_NO", ftString, 0, "币种", "", 0, true},
    {"L_DAILY_INSTRUCTION_NO", ftFloat, 0, "指令序号", "", 0, true},
    {"VC_AMOUNT_UNIT", ftString, 0, "单位(数量)", "", 0, false},
    {"VC_BALAANCE_UNIT", ftString, 0, "单位(价格)", "", 0, false},
    {"L_INDEX_DAILY_MODIFY", ftFloat, 0, "指令修改序号", "", 0, false},
    {"VC_TRADE_CURRENCY_NO", ftString, 0, "交易币种", "", 0, false},
    {"L_INSTR_AMOUNT", ftFloat, 0, "指令数量", "", 0, false},
    {"L_ENTRUSTED_AMOUNT", ftFloat, 0, "已委托数量", "", 0, false},
    {"VC_STOCKHOLDER_ID", ftString, 0, "股东账户", "", 0, false},
    {"VC_REPORT_SEAT", ftString, 0, "申报席位", "", 0, false},
    {"VC_BROKER_NO", ftString, 0, "券商", "", 0, false},
    {"VC_CHANNEL_NO", ftString, 0, "券商通道", "", 0, false},
    {"VC_DMA_MODE", ftString, 0, "委托方式", "", 0, false},
    {"C_BUY_DIRECTION", ftString, 0, "买卖方向", "", 0, false},
    {"L_BUY_UNIT", ftFloat, 0, "最小单位(买)", "", 0, false},
    {"L_SALE_UNIT", ftFloat, 0, "最小单位(卖)", "", 0, false},
    {"EN_DOWN_PRICE", ftFloat, 0, "最低价格", "", 0, false},
    {"EN_UP_PRICE", ftFloat, 0, "最高价格", "", 0, false},
    {"EN_INSTR_PRICE", ftFloat, 0, "指令价格", "", 0, false},
    {"C_INSTR_PRICETYPE", ftString, 0, " 指令价格类型", "", 0, false},
    {"C_STOCK_TYPE", ftString, 0, "证券类别", "", 0, false},
    {"L_MIN_UNIT", ftFloat, 0, "", "", 0, false},
    {"en_uplimited_ratio", ftFloat, 0, "", "", 0, false},
    {"en_downlimited_ratio", ftFloat, 0, "", "", 0, false},
    {"C_LIMIT_FLAF", ftString, 0, "", "", 0, false},
    {"C_ASSET_CLASS", ftString, 0, "资产类别", "", 0, false},
    {"EN_INTEREST", ftFloat, 0, "利息", "", 0, false},
    {"C_NET_PRICE", ftString, 0, "", "", 0, false},
    {"EN_YESTERDAY_CLOSE_PRICE", ftFloat, 0, "昨日收盘价", "", 0, false},
    {"EN_LAST_PRICE", ftFloat, 0, "", "", 0, false},
    {"VC_VALID_TYPE", ftString, 0, "有效类型", "", 0, false},
    {"IKeyNo", ftString, 0, "", "", 0, false},
    {"L_OLD_ENTRUSTAMT", ftFloat, 0, "", "", 0, false},
    {"EN_OLD_BALANCE", ftFloat, 0, "", "", 0, false},
};

// Hidden in picker mode: the pickers name the security and direction.
const char* const kSecurityColumns[] = {"VC_REPORT_CODE", "VC_STOCK_NAME",  "C_ENTRUST_DIRECTION",
                                        "C_MARKET_NO",    "VC_CURRENCY_NO", "L_DAILY_INSTRUCTION_NO"};

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives 0.3 rather than
// 0.30000000000000004. Amounts under SetAmountText's limit of a trillion stay in plain notation,
// because the exponent form starts only at 1e15.
QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

// The position in kColumns serves both as the grid column and as the dataset's field index, since
// CreateFields adds the fields in the table's order. The search ignores case because the table
// mixes upper and lower case names. An unknown name gives -1.
int ColumnOf(const char* Field)
{
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (qstricmp(kColumns[i].field, Field) == 0)
            return i;
    return -1;
}

// A column outside the table gives an empty name, so Is() answers false for an invalid index's
// column of -1 instead of reading past the array.
const char* FieldAt(int Column)
{
    return Column >= 0 && Column < int(std::size(kColumns)) ? kColumns[Column].field : "";
}

bool Is(int Column, const char* Field)
{
    return qstricmp(FieldAt(Column), Field) == 0;
}

void Say(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

// Finds the table entry by name; the pointer goes into the constant table and stays valid for the
// whole run. Null means the name has no entry, which EditValue tests before it reads the format.
const TDataGridColumn* Column(const QString& Field)
{
    for (const TDataGridColumn& c : kColumns)
        if (Field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The preview's grid: figures by the table's pictures, accounts, units, markets and
// directions by name, the price greyed on a market price row, every other row tinted.
TDataGridModel* NewPreEntrustModel(TfrmPreEntrust* Form, TKwDataSet* Rows)
{
    auto* model = new TDataGridModel(Rows, Form);
    // Unnamed figures go to the delegate as values, as the preview always showed them.
    model->SetShowByKind(false);
    // The grey of a locked price is tested before the stripe, so it shows on tinted and plain rows
    // alike. Rows count from 0, so the second, fourth and later even rows on screen take the tint.
    model->Background = [Form](int Row, const QString& Field) {
        if (IsField(Field, "EN_ENTRUST_PRICE") && Form->IsMarketPriceRow(Row))
            return QColor(192, 192, 192);
        return Row % 2 ? QColor(239, 244, 248) : QColor();
    };
    // An empty text keeps the words out of the tick column, where the tick delegate paints its
    // picture. Returning nullopt leaves the value to the model's own formatting, and any other
    // text replaces what the cell shows while the dataset keeps the code.
    model->Text = [Form](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "B_FROZEN_FLAG"))
            return QString();
        if (Value.isEmpty())
            return std::nullopt;
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value.toInt(), TNameFallback::Code);
        if (IsField(Field, "L_ASSET_ID"))
            return AssetName(Value.toInt(), TNameFallback::Code);
        if (IsField(Field, "C_MARKET_NO"))
            return MarketName(Value, TNameFallback::Code);
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            // A direction's name depends on the market as well as the code, so the row's market is
            // read too. Without a name the raw code is shown, so the cell does not go blank.
            const QString name = DirectionName(Form->Str(Row, "C_MARKET_NO"), Value);
            return name.isEmpty() ? Value : name;
        }
        return std::nullopt;
    };
    // Supplies the text an editor opens with. A column with a picture keeps its grouping, so an
    // amount of 1234567 opens as 1,234,567; this is why Store and the setters run RemoveCommas
    // before they convert. The price has no picture and opens through Shortest, so 10.125 keeps
    // all three decimals.
    model->EditValue = [model](int Row, const QString& Field) -> QVariant {
        const TDataGridColumn* c = Column(Field);
        if (!c || IsField(Field, "B_FROZEN_FLAG"))
            return QVariant();
        const QVariant v = model->DataSet()->ValueAt(Row, model->DataSet()->FindField(Field)->Index());
        if (*c->format)
            return v.isNull() ? QString() : FormatFloatMask(v.toDouble(), QString::fromLatin1(c->format));
        // A typed number edits as text: a price may take the step's three decimals.
        if (c->type == ftFloat)
            return v.isNull() ? QString() : Shortest(v.toDouble());
        return QVariant();
    };
    // The price is locked while the row's price type is a market one, because SetPriceTypeText
    // then fills in the last price itself. SetPriceText repeats the test for callers that do not
    // come through the grid.
    model->Editable = [Form](int Row, const QString& Field) {
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return !Form->IsMarketPriceRow(Row);
        return IsField(Field, "C_PRICE_TYPE") || IsField(Field, "L_ENTRUST_AMOUNT") || IsField(Field, "EN_ENABLE_BALANCE") ||
               IsField(Field, "L_DAILY_INSTRUCTION_NO");
    };
    // Tells the grid whether the edit was taken. The three setters do their own checks and show
    // their own messages, and on false the row keeps its former values. An exception ends here as
    // a message, so it does not travel up into Qt's event handling, which is not built to carry
    // one.
    model->Store = [Form, model](int Row, const QString& Field, const QVariant& Value) {
        bool done = false;
        try {
            if (IsField(Field, "C_PRICE_TYPE")) {
                done = Form->SetPriceTypeText(Row, Value.toString());
            } else if (IsField(Field, "EN_ENTRUST_PRICE")) {
                done = Form->SetPriceText(Row, Value.toString());
            } else if (IsField(Field, "L_ENTRUST_AMOUNT")) {
                done = Form->SetAmountText(Row, Value.toString());
            } else {
                // The remaining editable columns, the usable cash and the instruction number, are
                // plain numbers written straight to the record. Text that is not a number is
                // refused without a message. Rows count from 0 and records from 1, hence Row + 1.
                bool ok = false;
                const double v = RemoveCommas(Value.toString()).toDouble(&ok);
                if (ok) {
                    TKwDataSet* ds = model->DataSet();
                    ds->SetRecNo(Row + 1);
                    ds->Edit();
                    ds->FieldByName(Field).SetValue(v);
                    ds->Post();
                }
                done = ok;
            }
        } catch (const std::exception& e) {
            Say(QString::fromUtf8(e.what()));
        }
        // The whole row is repainted, not just the edited cell: a new amount also changes the
        // balance, and a new price type can change the price, its lock and its grey background.
        if (done)
            emit model->dataChanged(model->index(Row, 0), model->index(Row, model->columnCount() - 1));
        return done;
    };
    return model;
}

// A buy shows the usable cash, and the usable amount as what may be bought.
void ShowSide(QTableView* Grid, bool Buy)
{
    ShowColumn(Grid, QStringLiteral("EN_ENABLE_BALANCE"), Buy);
    if (auto* m = qobject_cast<TKwDataSetModel*>(Grid->model()))
        m->SetFieldTitle(QStringLiteral("L_ENABLE_AMOUNT"), Buy ? QStringLiteral("可买数量") : QStringLiteral("可卖数量"));
}

// The price type edits through the row's pick list.
class TPreEntrustDelegate : public TEditCellDelegate {
public:
    // Only the price type column gets a pick list; nullopt leaves the other columns to the
    // ordinary editor. The keys are dropped here because the editor returns a caption, and
    // SetPriceTypeText looks the key up again from the same RowPickLists.
    explicit TPreEntrustDelegate(TfrmPreEntrust* Form) : TEditCellDelegate(Form)
    {
        TypedAsText = false;
        PickEditorName = QStringLiteral("cbPick");
        PickItems = [Form](const QModelIndex& index) -> std::optional<QStringList> {
            if (!Is(index.column(), "C_PRICE_TYPE"))
                return std::nullopt;
            QStringList names, keys;
            Form->RowPickLists(index.row(), names, keys);
            return names;
        };
    }
};

}  // namespace

// Cuts one row's amount into the amounts of its separate entrusts. Their sizes follow the split
// strategy for the asset class. An amount of zero or less, or one that is not a number, gives an
// empty list, so the row adds nothing to the batch.
std::vector<double> PreviewParts(const RSPLITAMTSTRATEGY& Strategy, const QString& AssetClass, double MinUnit, double Amount)
{
    if (!(Amount > 0))
        return {};
    double size = 0;
    // size is filled by GetSplitLimit and matters only when it reports a split. A limit below the
    // trading unit is raised to it: with a limit of 50 and a unit of 100 the size becomes 100,
    // since a smaller piece would not be a whole unit.
    const bool split = GetSplitLimit(Strategy, AssetClass, Amount, MinUnit, size);
    if (split && FloatLess(size, MinUnit))
        size = MinUnit;
    return SplitPieces(Amount, split, size);
}

// ---- the window -----------------------------------------------------------------------------

TfrmPreEntrust::TfrmPreEntrust(QWidget* owner) : TKwForm(owner)
{
    // The order counts: CreateFields installs its model on the grid that setupUi makes, and
    // ShowColumn below needs the columns to be there.
    setupUi();
    CreateFields();
    // One company flag drives both the cash check and the sellable amount check. Anything but "1"
    // becomes "0", so the later comparisons and the toInt calls while sending meet only these two
    // values unless a caller sets the flags afterwards.
    const QString flag = GetCompanyFlag() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    CashCheckFlag = StockCheckFlag = flag;
    AccountMode = GetCompanyAccountMode();
    // Mode 1 hides the unit, unless an account keeps several: its rows would read alike.
    ShowColumn(dbgrdhEntrust, QStringLiteral("L_ASSET_ID"), UnitLevelShown());
    UpdateCheckColumn();
}

TfrmPreEntrust::~TfrmPreEntrust()
{
    // The grid repaints while the window's children go: its model must not ask the form then.
    dbgrdhEntrust->setModel(nullptr);
}

void TfrmPreEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmPreEntrust"));
    SetCaption(QStringLiteral("委托预览"));
    SetClientSize(860, 420);
    auto* layout = new QVBoxLayout(Client());
    pnlPickers = new QWidget(Client());
    pnlPickers->setObjectName(QStringLiteral("pnlPickers"));
    auto* pickers = new QHBoxLayout(pnlPickers);
    pickers->setContentsMargins(0, 0, 0, 0);
    BcStockCode1 = new TBcStockCode(pnlPickers);
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("证券名称"));
    BcStockCode1->SetReadOnly(true);
    pickers->addWidget(BcStockCode1);
    BcEntrustDirection1 = new TBcEntrustDirection(pnlPickers);
    BcEntrustDirection1->setObjectName(QStringLiteral("BcEntrustDirection1"));
    BcEntrustDirection1->SetCaption(QStringLiteral("委托方向"));
    BcEntrustDirection1->SetReadOnly(true);
    pickers->addWidget(BcEntrustDirection1);
    pickers->addStretch(1);
    layout->addWidget(pnlPickers);
    dbgrdhEntrust = new QTableView(Client());
    dbgrdhEntrust->setObjectName(QStringLiteral("dbgrdhEntrust"));
    dbgrdhEntrust->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhEntrust->verticalHeader()->hide();
    dbgrdhEntrust->horizontalHeader()->setSectionsMovable(true);
    dbgrdhEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhEntrust->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    layout->addWidget(dbgrdhEntrust, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnYes = new QPushButton(QStringLiteral("下达委托"), Client());
    btnYes->setObjectName(QStringLiteral("btnYes"));
    kwbtnsave = new QPushButton(QStringLiteral("确定"), Client());
    kwbtnsave->setObjectName(QStringLiteral("kwbtnsave"));
    kwbtnsave->setToolTip(QStringLiteral("保存到多账户界面"));
    btnNo = new QPushButton(QStringLiteral("关闭"), Client());
    btnNo->setObjectName(QStringLiteral("btnNo"));
    for (QPushButton* b : {btnYes, kwbtnsave, btnNo}) {
        // In a dialog Qt lets an auto-default button answer Enter. Turning that off keeps Enter,
        // pressed while working in the grid, from setting off one of these buttons, above all the
        // one that sends.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    pnlBusy = new TKwTranWinControl(Client());
    pnlBusy->setObjectName(QStringLiteral("pnlBusy"));
    pnlBusy->hide();
    imgBusy = new QLabel(pnlBusy);
    imgBusy->setObjectName(QStringLiteral("imgBusy"));

    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(kwbtnsave, &QPushButton::clicked, this, [this] {
        // ResultCode tells the opener how the window closed: 1 here, when the rows are to be taken
        // over and nothing is sent, 2 from ShowSendResults after a send, and 3 from the close
        // button. It is set before accept() or reject() so that it can be read as soon as the
        // window returns.
        ResultCode = 1;
        accept();
    });
    connect(btnNo, &QPushButton::clicked, this, [this] {
        ResultCode = 3;
        reject();
    });
}

void TfrmPreEntrust::CreateFields()
{
    // The fields must be added before CreateDataSet, and in the order of kColumns, because Str,
    // Num and IsTicked read values by that position. A new column therefore needs only its line in
    // the table. Text fields are given a size of 40, the others 0.
    kwqrybase = new TKwDataSet(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    for (const TDataGridColumn& c : kColumns)
        kwqrybase->AddField(QString::fromLatin1(c.field), c.type, c.type == ftString ? 40 : 0);
    kwqrybase->CreateDataSet();
    TDataGridModel* model = NewPreEntrustModel(this, kwqrybase);
    InstallColumns(dbgrdhEntrust, model, kColumns);
    ShowSide(dbgrdhEntrust, IsBuy);
    dbgrdhEntrust->setItemDelegate(new TPreEntrustDelegate(this));
    // The tick in the skin's pictures, the window's own.
    auto* ticks = new TSkinTickDelegate(dbgrdhEntrust);
    // The tick state is read from the dataset at each paint, and a click goes back through
    // SetTick. The delegate holds no state of its own, so ticks stay with their rows after a sort.
    ticks->State = [this](const QModelIndex& Index) { return IsTicked(Index.row()) ? Qt::Checked : Qt::Unchecked; };
    ticks->OnTick = [this](const QModelIndex& Index, bool On) { SetTick(Index.row(), On); };
    dbgrdhEntrust->setItemDelegateForColumn(ColumnOf("B_FROZEN_FLAG"), ticks);
    dbgrdhEntrust->setColumnWidth(ColumnOf("B_FROZEN_FLAG"), 24);
    // Accounts' and units' names are long: cut, two units of one account read alike.
    KeepColumnsFitted(dbgrdhEntrust);
    // Keeps the dataset's current record on the selected row. While rows are being added or sent
    // the handler stays out, because moving the record in the middle of an Append would disturb
    // the row being written.
    connect(dbgrdhEntrust->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid() && !Loading && !Sending)
            kwqrybase->SetRecNo(now.row() + 1);
    });
    // A title sorts the rows here, up then down; the reserves go by account, not by row.
    connect(dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (Loading || Sending || RowCount() == 0)
            return;
        // A first click on a title sorts upwards and a second click on the same title turns the
        // order round; another title starts upwards again. Sorting is refused during a send
        // because SendPreviewEntrusts holds row numbers that a new order would make point at other
        // rows.
        const bool up = sortColumn_ != column || !sortUp_;
        sortColumn_ = column;
        sortUp_ = up;
        dbgrdhEntrust->model()->sort(column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(dbgrdhEntrust);
    features->FrozenCols = 3;
    features->ApplyFrozenCols();
}

void TfrmPreEntrust::showEvent(QShowEvent* e)
{
    // The mode and side are applied here because SetPickerMode only stores its flag. In picker
    // mode the security columns give way to the pickers above the grid, otherwise the columns show
    // and the pickers go. A cover left from an earlier showing is taken away first.
    TKwForm::showEvent(e);
    HideBusyCover(pnlBusy, imgBusy);
    pnlPickers->setVisible(PickerMode);
    for (const char* f : kSecurityColumns)
        ShowColumn(dbgrdhEntrust, QString::fromLatin1(f), !PickerMode);
    ShowSide(dbgrdhEntrust, IsBuy);
    UpdateCheckColumn();
}

void TfrmPreEntrust::resizeEvent(QResizeEvent* e)
{
    TKwForm::resizeEvent(e);
    // The cover is placed from the grid's geometry, so it has to be laid again when the window
    // changes size during a send; otherwise part of the grid would be left uncovered.
    if (pnlBusy->isVisible())
        ShowBusyCover(pnlBusy, imgBusy, dbgrdhEntrust->geometry());
}

void TfrmPreEntrust::UpdateCheckColumn()
{
    // The ticks show only while there are rows.
    dbgrdhEntrust->viewport()->update();
}

void TfrmPreEntrust::SetPickerMode(bool On)
{
    PickerMode = On;
}

void TfrmPreEntrust::SetSecurityAndDirection(const QString& InterCode, const QString& Direction, bool Buy)
{
    // IsBuy is one value for the whole window, not one per row: it picks the reserve that edits
    // draw on, cash for a buy and securities for a sale. It must therefore agree with the IsBuy of
    // the data given to AddEntrustRow.
    IsBuy = Buy;
    // The pickers are filled only when picker mode is already on; turning it on later leaves them
    // empty.
    if (PickerMode) {
        BcStockCode1->SetInterCode(InterCode);
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
        // The direction picker gets its market and security before its items are refreshed, and
        // its value last, because the value has to be chosen among the items just loaded. With an
        // unknown security the market is left empty.
        BcEntrustDirection1->MarketNo = s ? GbkDecode(s->Market) : QString();
        BcEntrustDirection1->InterCode = InterCode;
        BcEntrustDirection1->ClearItems();
        BcEntrustDirection1->RefreshItems();
        BcEntrustDirection1->SetValue(Direction);
    }
    ShowSide(dbgrdhEntrust, Buy);
}

// ---- rows -----------------------------------------------------------------------------------

int TfrmPreEntrust::RowCount() const
{
    return kwqrybase->Active() ? kwqrybase->RecordCount() : 0;
}

QString TfrmPreEntrust::Str(int Row, const char* Field) const
{
    // Reads by position without moving the current record, so painting and checks can call it
    // freely. ColumnOf must know the field: a misspelt name turns into index -1 with no message
    // here.
    return kwqrybase->ValueAt(Row, ColumnOf(Field)).toString();
}

double TfrmPreEntrust::Num(int Row, const char* Field) const
{
    return kwqrybase->ValueAt(Row, ColumnOf(Field)).toDouble();
}

bool TfrmPreEntrust::IsTicked(int Row) const
{
    return kwqrybase->ValueAt(Row, ColumnOf("B_FROZEN_FLAG")).toBool();
}

// Writes one field as a complete edit with its own Post, and leaves the dataset standing on this
// row. A null value clears the field instead of storing an empty one. Callers that change several
// fields do their checks first, since nothing here takes back an earlier write.
void TfrmPreEntrust::SetValue(int Row, const char* Field, const QVariant& Value)
{
    kwqrybase->SetRecNo(Row + 1);
    kwqrybase->Edit();
    if (Value.isNull())
        kwqrybase->FieldByName(QString::fromLatin1(Field)).Clear();
    else
        kwqrybase->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
    kwqrybase->Post();
}

// Looks up the reserve shared by the rows of one account and unit. The identifiers are compared as
// whole-number text, the form AddEntrustRow stores. The pointer leads into dsAssetBalance and must
// not be kept across AddEntrustRow, which may make the list grow. Null means that no row has
// opened a reserve for this pair.
TfrmPreEntrust::TAssetBalance* TfrmPreEntrust::ReserveOf(int Row)
{
    const QString fund = QString::number(qint64(Num(Row, "L_FUND_ID")));
    const QString asset = QString::number(qint64(Num(Row, "L_ASSET_ID")));
    for (TAssetBalance& b : dsAssetBalance)
        if (b.l_fund_id == fund && b.l_asset_id == asset)
            return &b;
    return nullptr;
}

// The price that decides how much money a row takes. For asset class 3 quoted at a net price the
// interest is added: at a price of 100 and interest of 1.5, ten pieces take 1015, not 1000. The
// price shown and sent stays the net one.
double TfrmPreEntrust::GetBalancePrice(int Row, double Price) const
{
    if (Str(Row, "C_ASSET_CLASS") == u"3" && Str(Row, "C_NET_PRICE") == u"1")
        return Price + Num(Row, "EN_INTEREST");
    return Price;
}

// Gives the captions offered for a row and, in step with them, the keys stored for them. A detail
// item "a|b|c" yields the caption b and the key "a|b".
void TfrmPreEntrust::RowPickLists(int Row, QStringList& Names, QStringList& Keys) const
{
    Names.clear();
    Keys.clear();
    const QString direction = Str(Row, "C_ENTRUST_DIRECTION");
    // For directions other than 1 and 2 the limit caption is the only choice and Keys stays empty.
    // Names and Keys then differ in length, so an index found in Names must be checked against
    // Keys before use.
    if (direction != u"1" && direction != u"2") {
        Names << QStringLiteral("限价");
        return;
    }
    QStringList items;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    if (details.get())
        details->FillPriceTypes(items, Str(Row, "C_MARKET_NO"), direction);
    for (const QString& i : items) {
        Names << i.section(QLatin1Char('|'), 1, 1);
        Keys << i.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + i.section(QLatin1Char('|'), 1, 1);
    }
}

bool TfrmPreEntrust::IsMarketPriceRow(int Row) const
{
    if (Row < 0 || Row >= RowCount())
        return false;
    QString flag;
    // Whether a price type is a market one comes from the direction details, asked with the first
    // letter of the stored key. An unset or unknown flag is not "1", so the row then counts as
    // limit-priced and its price can be edited.
    GetDirectionDetailFlag(Str(Row, "C_MARKET_NO"), Str(Row, "C_ENTRUST_DIRECTION"),
                           Str(Row, "C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0).left(1), flag);
    return flag == u"1";
}

void TfrmPreEntrust::AddEntrustRow(const REntrustData& D)
{
    // While Loading is set, row changes in the grid do not move the dataset's record away from the
    // row being appended. The rollback object restores the flag on every way out, exceptions
    // included.
    const QScopedValueRollback<bool> loading(Loading, true);
    try {
        // The row as the entrust data gives it.
        kwqrybase->Append();
        const auto set = [this](const char* f, const QVariant& v) {
            kwqrybase->FieldByName(QString::fromLatin1(f)).SetValue(v);
        };
        set("IKeyNo", D.KeyNo);
        set("L_FUND_ID", D.FundId);
        set("L_ASSET_ID", D.AssetId);
        set("L_BASECOMBI_ID", D.BaseCombiId);
        set("VC_INTER_CODE", D.InterCode);
        set("VC_REPORT_CODE", D.ReportCode);
        set("VC_STOCK_NAME", D.StockName);
        set("C_MARKET_NO", D.MarketNo);
        set("C_STOCK_TYPE", D.StockType);
        set("L_INSTR_AMOUNT", D.InstrAmount);
        set("L_ENTRUSTED_AMOUNT", D.EntrustAmount);
        set("L_DAILY_INSTRUCTION_NO", D.InstructionNo);
        set("L_INDEX_DAILY_MODIFY", D.ModifyIndex);
        set("VC_CURRENCY_NO", D.CurrencyNo);
        set("VC_TRADE_CURRENCY_NO", D.TradeCurrencyNo);
        set("L_BUY_UNIT", D.BuyUnit);
        set("L_SALE_UNIT", D.SaleUnit);
        set("EN_UP_PRICE", D.UpPrice);
        set("EN_DOWN_PRICE", D.DownPrice);
        set("EN_INSTR_PRICE", 0);
        set("C_INSTR_PRICETYPE", QStringLiteral("0"));
        set("VC_DMA_MODE", MemStoreFundDmaMode(int(D.FundId)));
        set("C_ASSET_CLASS", D.AssetClass);
        set("EN_INTEREST", D.Interest);
        set("C_NET_PRICE", D.NetPriceFlag);
        set("EN_YESTERDAY_CLOSE_PRICE", D.PreClosePrice);
        set("en_uplimited_ratio", D.UpRatio);
        set("en_downlimited_ratio", D.DownRatio);
        set("C_LIMIT_FLAF", QStringLiteral("0"));
        set("VC_CHANNEL_NO", D.Channel);
        set("VC_BROKER_NO", D.Broker);
        set("VC_STOCKHOLDER_ID", D.HolderId);
        set("VC_REPORT_SEAT", D.SeatId);
        set("C_ENTRUST_DIRECTION", D.Direction);
        set("C_PRICE_TYPE", D.PriceTypeCaption);
        set("C_PRICE_TYPE_KEY", D.PriceTypeKey);
        set("L_ENABLE_AMOUNT", D.EnableAmount);
        set("EN_ENABLE_BALANCE", D.EnableBalance);
        // The old balance is the balance itself, so the reserve of a net-price bond
        // moves by what its rows really take.
        const double amount = D.EntrustAmount;
        // The same rule as GetBalancePrice, worked from D because the row is not posted yet. The
        // two must stay alike, or the first edit would give back a different sum than was taken
        // here.
        const double full = D.AssetClass == u"3" && D.NetPriceFlag == u"1" ? D.EntrustPrice + D.Interest : D.EntrustPrice;
        const double balance = amount * full;
        set("L_OLD_ENTRUSTAMT", amount);
        set("L_ENTRUST_AMOUNT", amount);
        set("EN_OLD_BALANCE", balance);
        // The side and its trading unit.
        set("C_BUY_DIRECTION", D.IsBuy ? QStringLiteral("1") : QStringLiteral("2"));
        set("L_MIN_UNIT", D.IsBuy ? D.BuyUnit : D.SaleUnit);
        // The validity type by price type and market, the prices and balance; the row starts ticked.
        set("VC_VALID_TYPE", ValidTypeFor(D.PriceTypeKey.section(QLatin1Char('|'), 1, 1), D.MarketNo));
        set("EN_ENTRUST_PRICE", D.EntrustPrice);
        set("EN_LAST_PRICE", D.LastPrice);
        set("EN_BALANCE", balance);
        set("B_FROZEN_FLAG", true);
        // What the row takes comes off its unit's reserve: cash for a buy, securities for a sale.
        const QString fund = QString::number(D.FundId), asset = QString::number(D.AssetId);
        // The first row of an account and unit sets the starting figure, and later rows only draw
        // on it; their own usable figures are not added again. With 10000 in cash, a first buy of
        // 4000 leaves 6000 and a second of 3000 leaves 3000, although both rows show 10000.
        auto r = std::find_if(dsAssetBalance.begin(), dsAssetBalance.end(),
                              [&](const TAssetBalance& b) { return b.l_fund_id == fund && b.l_asset_id == asset; });
        if (r != dsAssetBalance.end()) {
            if (D.IsBuy)
                r->enreservebalance -= balance;
            else
                r->enreserveamount -= amount;
        } else {
            TAssetBalance b;
            b.l_fund_id = fund;
            b.l_asset_id = asset;
            if (D.IsBuy) {
                b.enablebalance = D.EnableBalance;
                b.enreservebalance = D.EnableBalance - balance;
            } else {
                b.enableamount = D.EnableAmount;
                b.enreserveamount = D.EnableAmount - amount;
            }
            dsAssetBalance.push_back(b);
        }
        kwqrybase->Post();
    } catch (const std::exception& e) {
        // Cancel drops the half-filled record, so a row that failed on the way does not stay in
        // the list.
        kwqrybase->Cancel();
        Say(QString::fromUtf8(e.what()));
    }
    emit kwqrybase->DataSetChanged();  // the grid reads its rows again
    UpdateCheckColumn();
}

// ---- edits ----------------------------------------------------------------------------------

QString TfrmPreEntrust::CashFault(int Row, double Balance, const QString& Shown) const
{
    // The cast is needed only because ReserveOf hands out a changeable entry; this method just
    // reads it.
    const TAssetBalance* r = const_cast<TfrmPreEntrust*>(this)->ReserveOf(Row);
    // What the row already holds counts as free again, since the new balance replaces the old one.
    // With 10000 in cash and this row at 4000 the reserve is 6000 and the room 10000, so a change
    // to 9000 passes and 11000 does not. A row without a reserve has only its own old balance to
    // spend.
    const double room = (r ? r->enreservebalance : 0) + Num(Row, "EN_OLD_BALANCE");
    // The test is made against the room, while the figure in the message is Shown when the caller
    // passes one. An empty result means that the balance fits.
    if (FloatGreater(Balance, room))
        return QStringLiteral("委托金额超过可用金额[") + (Shown.isEmpty() ? Shortest(room) : Shown) + QLatin1Char(']');
    return QString();
}

bool TfrmPreEntrust::SetPriceTypeText(int Row, const QString& Caption)
{
    if (Row < 0 || Row >= RowCount())
        return false;
    QStringList names, keys;
    RowPickLists(Row, names, keys);
    const QString n = Caption.trimmed();
    // The caption must be on the row's list, except that the limit caption is accepted even when
    // the list lacks it. The checks come before the first write, so a refused type leaves the row
    // as it was.
    const int at = names.indexOf(n);
    if (n != u"限价" && at < 0) {
        Say(QStringLiteral("请输入合法的价格类型"));
        return false;
    }
    const QString direction = Str(Row, "C_ENTRUST_DIRECTION");
    const QString key = at >= 0 && at < keys.size() ? keys.at(at) : QString();
    QString flag;
    GetDirectionDetailFlag(Str(Row, "C_MARKET_NO"), direction, key.section(QLatin1Char('|'), 0, 0).left(1), flag);
    const bool market = flag == u"1";
    if (IsBuy && CashCheckFlag == u"1") {
        // A market type is priced at the last price, because that is the price written below once
        // the type is accepted. A limit type keeps the price the row has now.
        const double price = market ? Num(Row, "EN_LAST_PRICE") : Num(Row, "EN_ENTRUST_PRICE");
        const QString m = CashFault(Row, Num(Row, "L_ENTRUST_AMOUNT") * GetBalancePrice(Row, price),
                                    Shortest(Num(Row, "EN_ENABLE_BALANCE")));
        if (!m.isEmpty()) {
            Say(m);
            return false;
        }
    }
    SetValue(Row, "C_PRICE_TYPE", n);
    // These directions have no keys, so only the caption changes and the stored key and validity
    // type remain.
    if (direction != u"1" && direction != u"2")
        return true;
    // Reached when the limit caption was accepted without being on the list. The row is marked
    // with "error" in both the caption and the key, and its validity type is worked out from an
    // empty price type.
    if (at < 0 || at >= keys.size()) {
        SetValue(Row, "C_PRICE_TYPE", QStringLiteral("error"));
        SetValue(Row, "C_PRICE_TYPE_KEY", QStringLiteral("error"));
        SetValue(Row, "VC_VALID_TYPE", ValidTypeFor(QString(), Str(Row, "C_MARKET_NO")));
        return true;
    }
    SetValue(Row, "C_PRICE_TYPE_KEY", key);
    SetValue(Row, "VC_VALID_TYPE", ValidTypeFor(key.section(QLatin1Char('|'), 1, 1), Str(Row, "C_MARKET_NO")));
    if (market) {
        // The row is repriced at the last price and the difference goes through the reserve: 300
        // pieces that held 3000 cost 3150 at 10.5, so the reserve falls by 150. Changing to a
        // limit type skips this block, leaving price, balance and reserve as they are until the
        // price is edited.
        const double last = Num(Row, "EN_LAST_PRICE");
        SetValue(Row, "EN_ENTRUST_PRICE", last);
        const double balance = RoundHalfEven(Num(Row, "L_ENTRUST_AMOUNT") * GetBalancePrice(Row, last), 2);
        if (TAssetBalance* r = IsBuy ? ReserveOf(Row) : nullptr)
            r->enreservebalance += Num(Row, "EN_OLD_BALANCE") - balance;
        SetValue(Row, "EN_BALANCE", balance);
        SetValue(Row, "EN_OLD_BALANCE", balance);
    }
    return true;
}

bool TfrmPreEntrust::SetPriceText(int Row, const QString& Text)
{
    if (Row < 0 || Row >= RowCount())
        return false;
    // Grouping commas are dropped before the conversion. An empty cell counts as 0, meaning no
    // price: it passes the limit and step checks below, which look only at prices above zero.
    const QString t = RemoveCommas(Text).trimmed();
    bool ok = true;
    const double p = t.isEmpty() ? 0 : t.toDouble(&ok);
    // A number, and not on a market-price row.
    if (!ok) {
        Say(QStringLiteral("请输入正确的委托价格！"));
        return false;
    }
    if (IsMarketPriceRow(Row)) {
        Say(QStringLiteral("市价委托的委托价格不能修改！"));
        return false;
    }
    // A buy's cash at the new price, when cash is checked; no price counts as the last one.
    if (IsBuy && CashCheckFlag == u"1") {
        const QString m = CashFault(
            Row, Num(Row, "L_ENTRUST_AMOUNT") * GetBalancePrice(Row, p == 0 ? Num(Row, "EN_LAST_PRICE") : p), {});
        if (!m.isEmpty()) {
            Say(m);
            return false;
        }
    }
    // No negative price.
    if (p < 0) {
        Say(QStringLiteral("委托价格必须大于0！"));
        return false;
    }
    // Beyond the daily limits (not for asset class 6) the system's parameter asks or refuses.
    if (p > 0 && Str(Row, "C_ASSET_CLASS") != u"6") {
        // A limit of zero or less means none is known, and that side is not checked. Both
        // comparisons use the tolerant float helpers, so a price equal to the limit is not thrown
        // out for a rounding trace.
        const double down = Num(Row, "EN_DOWN_PRICE"), up = Num(Row, "EN_UP_PRICE");
        const bool below = down > 0 && FloatLess(p, down);
        const bool above = !below && up > 0 && FloatGreater(p, up);
        if (below || above) {
            TMemStoreRef<IPriceInterval> steps("PriceInterval");
            const double step = steps.get() ? steps->GetPriceStep(Str(Row, "C_MARKET_NO"), Str(Row, "C_STOCK_TYPE"),
                                                                  Num(Row, "EN_YESTERDAY_CLOSE_PRICE"), 0)
                                            : 0;
            // The price step serves as the pattern for the limit's decimals, so the figure reads
            // like a price of this security. Without the step table or a usable step, 0.01 takes
            // its place.
            const QString limit = FormatWithSameDecimals(step > 0 ? step : 0.01, below ? down : up);
            // With parameter 10124 at "1", which is also the fallback passed here, the operator
            // may go on after a question. With any other value the price is refused outright.
            if (GetSysParameterText(10124, QStringLiteral("1")).trimmed() == u"1") {
                const QString q = below ? QStringLiteral("委托价格已经低于跌停价格[")
                                        : QStringLiteral("委托价格已经超过涨停价格[");
                if (!ShowYesNoBox(2, q + limit + QStringLiteral("],是否继续？"), QStringLiteral("提示")))
                    return false;
            } else {
                Say((below ? QStringLiteral("委托价格不得低于跌停价格[") : QStringLiteral("委托价格不得超过涨停价格[")) +
                    limit + QLatin1Char(']'));
                return false;
            }
        }
    }
    // A whole number of price steps.
    if (p > 0 && !IsPriceTickValid(Str(Row, "VC_INTER_CODE"), p)) {
        Say(QStringLiteral("委托价格必须为最小价差的整数倍！"));
        return false;
    }
    // The new price and balance; a buy's reserve moves by the change in balance.
    SetValue(Row, "EN_ENTRUST_PRICE", p);
    const double balance = Num(Row, "L_ENTRUST_AMOUNT") * GetBalancePrice(Row, p);
    // The reserve must move before EN_OLD_BALANCE is overwritten, since the difference is taken
    // from the old figure: from 4000 to 5000 a reserve of 6000 becomes 5000. A sale moves no
    // reserve here, because its reserve counts securities and a price does not change those.
    if (TAssetBalance* r = IsBuy ? ReserveOf(Row) : nullptr)
        r->enreservebalance += Num(Row, "EN_OLD_BALANCE") - balance;
    SetValue(Row, "EN_BALANCE", balance);
    // The old balance has to follow each change of the balance. Left behind, it would make the
    // next edit return the wrong sum to the reserve.
    SetValue(Row, "EN_OLD_BALANCE", balance);
    return true;
}

bool TfrmPreEntrust::SetAmountText(int Row, const QString& Text)
{
    if (Row < 0 || Row >= RowCount())
        return false;
    const QString t = RemoveCommas(Text).trimmed();
    bool ok = true;
    const double typed = t.isEmpty() ? 0 : t.toDouble(&ok);
    // A number.
    if (!ok) {
        Say(QStringLiteral("请输入正确的委托数量！"));
        return false;
    }
    // Cut down to whole trading units.
    const double unit = Num(Row, "L_MIN_UNIT");
    // With a unit of 100, typing 250 gives 200, while 99 gives 0 and is refused below. A row
    // without a trading unit also comes to 0, so its amount cannot be changed here. The checks
    // that follow work on the cut amount, not on what was typed.
    const double a = unit > 0 ? TruncToMultiple(unit, typed) : 0;
    // Above zero and under a trillion.
    if (a >= 1e12) {
        Say(QStringLiteral("委托数量必须小于1,000,000,000,000"));
        return false;
    }
    if (!(a > 0)) {
        Say(QStringLiteral("委托数量必须大于0"));
        return false;
    }
    // A buy's cash or a sale's sellable amount, when checked; what the row took already counts
    // as free.
    const double balance = RoundHalfEven(a * GetBalancePrice(Row, Num(Row, "EN_ENTRUST_PRICE")), 2);
    // Looked up once for both the check and the update, and it may be null. A row without a
    // reserve is then measured against its own old amount alone, and no reserve moves.
    TAssetBalance* r = ReserveOf(Row);
    if (IsBuy && CashCheckFlag == u"1") {
        const QString m = CashFault(Row, a * GetBalancePrice(Row, Num(Row, "EN_ENTRUST_PRICE")),
                                    Shortest(Num(Row, "EN_ENABLE_BALANCE")));
        if (!m.isEmpty()) {
            Say(m);
            return false;
        }
    } else if (!IsBuy && StockCheckFlag == u"1") {
        // The sale's counterpart of the room in CashFault, counted in securities: with 1000
        // sellable and 600 in this row the reserve is 400, so the row may go up to 1000 but not to
        // 1100.
        const double room = (r ? r->enreserveamount : 0) + Num(Row, "L_OLD_ENTRUSTAMT");
        if (FloatGreater(a, room)) {
            Say(QStringLiteral("委托数量超过可卖数量[") + Shortest(room) + QLatin1Char(']'));
            return false;
        }
    }
    // The new amount and balance; the reserve moves by the change.
    SetValue(Row, "L_ENTRUST_AMOUNT", a);
    // Both reserve updates must read the old figures before those are replaced, which is why each
    // stands ahead of its own SetValue. Going from 600 to 800 lowers a sale's reserve of 400 to
    // 200.
    if (r && !IsBuy)
        r->enreserveamount += Num(Row, "L_OLD_ENTRUSTAMT") - a;
    SetValue(Row, "L_OLD_ENTRUSTAMT", a);
    if (r && IsBuy)
        r->enreservebalance += Num(Row, "EN_OLD_BALANCE") - balance;
    SetValue(Row, "EN_BALANCE", balance);
    SetValue(Row, "EN_OLD_BALANCE", balance);
    return true;
}

// A null value removes the row, while true or false only sets its tick. Setting the tick does not
// touch the reserve: an unticked row keeps its amount and the cash or securities counted for it.
void TfrmPreEntrust::SetTick(int Row, const QVariant& Value)
{
    if (Row < 0 || Row >= RowCount())
        return;
    if (Value.isNull()) {
        kwqrybase->SetRecNo(Row + 1);
        // Removing a row moves the later ones up by one, so row numbers taken before this call no
        // longer hold.
        kwqrybase->Delete();
        emit kwqrybase->DataSetChanged();  // the grid reads its rows again
    } else {
        SetValue(Row, "B_FROZEN_FLAG", Value.toBool());
        const QModelIndex at = dbgrdhEntrust->model()->index(Row, ColumnOf("B_FROZEN_FLAG"));
        emit dbgrdhEntrust->model()->dataChanged(at, at);
    }
    UpdateCheckColumn();
}

// ---- sending --------------------------------------------------------------------------------

void TfrmPreEntrust::ShowBusy(bool On)
{
    if (On)
        ShowBusyCover(pnlBusy, imgBusy, dbgrdhEntrust->geometry());
    else
        HideBusyCover(pnlBusy, imgBusy);
}

// Undoes what SendPreviewEntrusts switches on at its start. Each early return there must pass
// through here, or the grid would stay frozen and the send button would go on ignoring clicks.
void TfrmPreEntrust::EndSend()
{
    dbgrdhEntrust->setUpdatesEnabled(true);
    Sending = false;
    SendClicked = false;
}

void TfrmPreEntrust::btnYesClick()
{
    // A second click must not send the batch twice. SendClicked covers the time before the busy
    // cover appears, questions and confirmation included, and is cleared only when the send ends
    // or is given up. The guard sits here, so a direct call to SendPreviewEntrusts does not pass
    // it.
    if (pnlBusy->isVisible() || SendClicked)
        return;
    SendClicked = true;
    SendPreviewEntrusts();
}

void TfrmPreEntrust::SendPreviewEntrusts()
{
    // The ticked rows; without one there is nothing to send.
    dbgrdhEntrust->setUpdatesEnabled(false);
    // From here on titles do not sort and row changes do not move the record, so the row numbers
    // collected below keep pointing at the same rows until the entrusts are built.
    Sending = true;
    std::vector<int> rows;
    for (int r = 0; r < RowCount(); ++r)
        if (IsTicked(r))
            rows.push_back(r);
    if (rows.empty()) {
        Say(QStringLiteral("没有可以下达的委托!"));
        EndSend();
        return;
    }
    // A price beyond the daily limits is asked about once, unless parameter 20211 is "2"; the
    // types of market 2 without limits and market-price rows pass.
    if (GetSysParameterText(20211, QStringLiteral("1")).trimmed() != u"2") {
        TMemStoreRef<IStockType> types("StockType");
        for (int r : rows) {
            const QString market = Str(r, "C_MARKET_NO"), type = Str(r, "C_STOCK_TYPE");
            if (market == u"2") {
                if (!type.isEmpty() && QStringView(u"345S89T").contains(type))
                    continue;
                const RStocktype* t = types.get() ? types->GetStockType(market, type) : nullptr;
                if (t && GbkDecode(t->Class) == u"3")
                    continue;
            }
            // AddEntrustRow writes "0" into this flag, so its rows go on to the comparison with
            // the limits; another value exempts a row from the question.
            if (Str(r, "C_LIMIT_FLAF") != u"0")
                continue;
            // As in SetPriceText, a limit of zero or less is not checked. The test is repeated
            // here because a row may arrive with such a price from AddEntrustRow, which does not
            // look at the limits.
            const double p = Num(r, "EN_ENTRUST_PRICE"), up = Num(r, "EN_UP_PRICE"), down = Num(r, "EN_DOWN_PRICE");
            QString q;
            if (up > 0 && FloatGreater(p, up))
                q = QStringLiteral("]的委托价格已经超过涨停价格[") + FormatFloatMask(up, u"#,##0.000");
            else if (down > 0 && FloatLess(p, down))
                q = QStringLiteral("]的委托价格已经低于跌停价格[") + FormatFloatMask(down, u"#,##0.000");
            if (q.isEmpty())
                continue;
            if (!ShowYesNoBox(2, QLatin1Char('[') + Str(r, "VC_INTER_CODE") + q + QStringLiteral("],是否继续？"),
                              QStringLiteral("提示"))) {
                EndSend();
                return;
            }
            // One yes covers the remaining rows as well: if the second and fifth ticked rows are
            // both out of range, only the second is named. A no gives up the whole send, not just
            // that row.
            break;
        }
    }
    // Each row split by the strategy into entrusts, valid today or, once the fund's market day
    // is over, from the next trade day; each with a random number for the order they go in.
    Entrusts.clear();
    TMultiEntrustList pairs;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> draw(0, 49999);
    // A RandomSource set on the form replaces the random draw and so makes the order repeatable.
    // Otherwise the numbers run from 0 to 49999 and two entrusts may draw the same one. The inner
    // function refers to local variables and must not outlive this method.
    const std::function<int()> next = RandomSource ? RandomSource : std::function<int()>([&] { return draw(random); });
    QString op;
    GetOperatorNo(op);
    const int today = GetServerDateNum();
    struct TDay {
        int fund;
        bool next;
        int begin, end;
    };
    std::vector<TDay> days;
    for (int r : rows) {
        const int fund = int(Num(r, "L_FUND_ID"));
        const QString market = Str(r, "C_MARKET_NO").left(1);
        // The dates are worked out once per fund and reused for its other rows. The fund alone is
        // the key, so the market of its first ticked row decides them.
        auto day = std::find_if(days.begin(), days.end(), [fund](const TDay& d) { return d.fund == fund; });
        if (day == days.end()) {
            const bool over = IsMarketDayOver(market, fund);
            // The beginning is today in either case; only the end and the next-day mark change
            // when the market's day is over.
            days.push_back({fund, over, today, over ? OffsetTradeDate(today, 1, market, 1) : today});
            // push_back may move the list in memory, which would leave the iterator from find_if
            // dangling, so it is taken afresh.
            day = days.end() - 1;
        }
        const QString direction = Str(r, "C_ENTRUST_DIRECTION").left(1);
        // Only directions 1 and 2 have a price type key to take the first letter from; the others
        // are sent with "0".
        const QString priceType = direction == u"1" || direction == u"2"
                                      ? Str(r, "C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0).left(1)
                                      : QStringLiteral("0");
        const QString cls = Str(r, "C_ASSET_CLASS");
        const double price = Num(r, "EN_ENTRUST_PRICE");
        for (double part : PreviewParts(SplitStrategy, cls, Num(r, "L_MIN_UNIT"), Num(r, "L_ENTRUST_AMOUNT"))) {
            auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
            e->l_operator_no = op.trimmed().toInt();
            e->l_fund_id = fund;
            e->l_asset_id = int(Num(r, "L_ASSET_ID"));
            e->l_basecombi_id = int(Num(r, "L_BASECOMBI_ID"));
            e->c_market_no = market;
            e->c_entrust_direction = direction;
            e->vc_report_code = Str(r, "VC_REPORT_CODE");
            e->vc_report_seat = Str(r, "VC_REPORT_SEAT");
            e->vc_stockholder_id = Str(r, "VC_STOCKHOLDER_ID");
            e->vc_broker_no = Str(r, "VC_BROKER_NO");
            e->vc_channel_no = Str(r, "VC_CHANNEL_NO");
            e->c_dma = Str(r, "VC_DMA_MODE");
            e->l_entrust_amount = int(part);
            e->en_entrust_price = price;
            // Worked from the whole amount actually sent, so amount and balance agree: 300 at 10.5
            // gives 3150. Asset classes 5 and 6 are sent with a balance of 0.
            e->en_balance = cls == u"5" || cls == u"6" ? 0 : double(int(part)) * price;
            e->c_price_type = priceType;
            e->vc_valid_type = ValidTypeFor(priceType, market);
            e->l_daily_instruction_no = int(Num(r, "L_DAILY_INSTRUCTION_NO"));
            e->l_index_daily_modify = int(Num(r, "L_INDEX_DAILY_MODIFY"));
            e->l_valid_date = day->begin;
            e->l_market_valid_date = day->end;
            e->c_nextday_trade = day->next ? QStringLiteral("1") : QStringLiteral("0");
            // The same flags that govern the checks in the grid are passed on with the entrust, so
            // whether cash and securities are tested is decided alike in both places.
            e->judgecashavailable = CashCheckFlag.toInt();
            e->judgesecravailable = StockCheckFlag.toInt();
            e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
            e->c_launch_flag = QStringLiteral("3");
            e->c_invest_type = e->c_busin_class = e->c_last_record = QStringLiteral("1");
            e->c_fair_flag = e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
            e->vc_remark = QStringLiteral("多账户交易");
            // Each entrust is held twice: pairs carries a copy with its random number for the
            // sorting, Entrusts the object that is sent. Both lists grow together, which the
            // copying back after the sort relies on.
            auto w = std::make_unique<TMULTIENTRUST>();
            CopySingleEntrust(*w->SingleEntrObj, *e);
            w->RandomNum = next();
            w->en_instr_price = 0;
            pairs.push_back(std::move(w));
            Entrusts.push_back(std::move(e));
        }
    }
    // Nothing to send when every row came to no amount.
    dbgrdhEntrust->setUpdatesEnabled(true);
    // PreviewParts returns no pieces for a row without an amount, so ticked rows alone do not
    // guarantee an entrust.
    if (Entrusts.empty()) {
        Say(QStringLiteral("委托总量为0，无法下达委托！"));
        EndSend();
        return;
    }
    // With confirmation on, the operator confirms the entrust or the list.
    if (GetSecConfirm()) {
        bool ok = true;
        // A single entrust is confirmed as a text, several as a list with the numbers of buys and
        // sales. These are counts after splitting, so one row cut into three pieces appears as
        // three entrusts.
        if (Entrusts.size() == 1) {
            ok = ShowEntrustConfirm(BuildEntrustConfirmText(*Entrusts.front(), true, AccountMode != 1), 1, QString(), false,
                                    QStringLiteral("委托确认"));
        } else {
            std::vector<const TIN_SINGLE_ENTRUST*> list;
            for (const auto& e : Entrusts)
                list.push_back(e.get());
            const TConfirmRows c = BuildEntrustConfirmRows(list);
            const QString head =
                QStringLiteral("共%1笔委托，买入%2笔，卖出%3笔。").arg(list.size()).arg(c.Buys).arg(c.Sells);
            // In account mode 1 the unit column is left out and the dialog is narrower, 500
            // instead of 575; the single confirmation drops the unit by the same test.
            const bool one = AccountMode == 1;
            ok = ShowErrorDlg(head,
                              one ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                   "委托金额|85|2^账户|65|1")
                                  : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                   "委托金额|85|2^账户|70|1^单元|70|1"),
                              c.Rows, 1, QStringLiteral("委托确认"), one ? 500 : 575, QString(), false, true, QString(), 0);
        }
        if (!ok) {
            EndSend();
            return;
        }
    }
    // Grouped by unit in the drawn order, which the entrusts then take.
    if (!GroupMultiEntrustsByAsset(pairs, IsBuy, false))
        Say(QStringLiteral("随机排序错误"));
    // Contents are copied, not pointers. The pairs hold their own copies, so overwriting one
    // entrust cannot spoil the source of another. A failed grouping is only reported, and the send
    // goes on with the pairs in the order they then have. The operator has already confirmed by
    // now, so the list shown followed the rows.
    for (size_t i = 0; i < pairs.size() && i < Entrusts.size(); ++i)
        CopySingleEntrust(*Entrusts[i], *pairs[i]->SingleEntrObj);
    ShowBusy(true);
    CallEntrustCombiService();
}

void TfrmPreEntrust::CallEntrustCombiService()
{
    // The code starts as the exception case and changes only when a branch has run to its end. 1
    // means the service call itself went through, though single entrusts may still be refused; 2
    // means the call failed.
    int code = 10;
    try {
        // The results of an earlier attempt are cleared first, since after a failed call the
        // window stays open and can send again; old lines would otherwise be counted with the new
        // ones.
        SuccessKeys.clear();
        SuccessLines.clear();
        FailureLines.clear();
        SubscribeRecords.clear();
        SubscribeInstrRecords.clear();
        SuccessCount = FailureCount = 0;
        LastErrCode = 0;
        LastErrMsg.clear();
        CallErrorText.clear();
        std::vector<TIN_SINGLE_ENTRUST*> send;
        // The pointers are only lent for the call. Entrusts keeps ownership and must not change
        // its size while they are in use. The serial numbers are read back from these same objects
        // afterwards.
        for (const auto& e : Entrusts)
            send.push_back(e.get());
        TQuietResult out;
        QStringList status;
        // Always the batch service, whatever the count.
        if (SendEntrustsQuiet(send, out, status, QStringLiteral("svc_entrustcombi")) == 0) {
            const QString name = Entrusts.empty() ? QString() : Str(0, "VC_STOCK_NAME");
            // Finds the grid row an entrust came from by security code, combination and market,
            // returning the first match or -1. Pieces of a split row all lead back to that row.
            // The sorting has broken the link by position, so the index in Entrusts cannot be used
            // for this.
            const auto rowOf = [this](const TIN_SINGLE_ENTRUST& e) {
                for (int r = 0; r < RowCount(); ++r)
                    if (Str(r, "VC_REPORT_CODE") == e.vc_report_code && int(Num(r, "L_BASECOMBI_ID")) == e.l_basecombi_id &&
                        Str(r, "C_MARKET_NO").left(1) == e.c_market_no)
                        return r;
                return -1;
            };
            // The refusal texts are matched by order: the first entrust without a serial number
            // takes the first line of Rejected, the second takes the next. The loop must therefore
            // run in the order in which the entrusts were sent.
            int refused = 0;
            std::vector<const TIN_SINGLE_ENTRUST*> accepted;
            for (const auto& e : Entrusts) {
                const int r = rowOf(*e);
                const QString shownName = r >= 0 ? Str(r, "VC_STOCK_NAME") : name;
                const QString direction = DirectionName(e->c_market_no, e->c_entrust_direction);
                // A serial number other than zero marks an entrust as accepted. One without a
                // number and without a refusal line left for it is counted neither as a success
                // nor as a failure.
                if (e->l_entrust_serial_no != 0) {
                    ++SuccessCount;
                    // ShowSendResults rebuilds this key from each row to find what went out, so
                    // the parts and their order must match there. Three pieces of one split row
                    // share a key, which is stored once, while SuccessCount still counts three.
                    const QString key = e->c_market_no + QLatin1Char('|') + QString::number(e->l_basecombi_id) +
                                        QLatin1Char('|') + e->vc_report_code;
                    if (!SuccessKeys.contains(key))
                        SuccessKeys << key;
                    SuccessLines << QStringList{e->vc_report_code,
                                                shownName,
                                                direction,
                                                QString::number(e->l_entrust_serial_no),
                                                QString::number(e->l_batch_serial_no),
                                                QStringLiteral("0"),
                                                QStringLiteral("下达成功")}
                                        .join(QLatin1Char('|'));
                    accepted.push_back(e.get());
                } else if (refused < out.Rejected.size()) {
                    ++FailureCount;
                    // The message is the text from the fourth part of the refusal line onwards.
                    // Any bars inside it stay, because section without an end takes the rest of
                    // the line.
                    FailureLines << QStringList{e->vc_report_code,   shownName,
                                                direction,           QStringLiteral("0"),
                                                QStringLiteral("0"), out.Rejected.at(refused).section(QLatin1Char('|'), 3)}
                                        .join(QLatin1Char('|'));
                    ++refused;
                }
            }
            LastErrCode = out.ErrCode;
            LastErrMsg = out.ErrMsg;
            CallErrorText = out.ErrMsg;
            // Serial order replaces the drawn order, so the query panes receive the records by
            // rising entrust number.
            std::sort(accepted.begin(), accepted.end(), [](const TIN_SINGLE_ENTRUST* a, const TIN_SINGLE_ENTRUST* b) {
                return a->l_entrust_serial_no < b->l_entrust_serial_no;
            });
            // One reading of the clock serves all records, so the date and the time belong
            // together even when midnight passes during the loop.
            const QDateTime stamp = GetSystemDateTime();
            const int now = stamp.toString(QStringLiteral("HHmmss")).toInt();
            const int today = stamp.toString(QStringLiteral("yyyyMMdd")).toInt();
            for (const TIN_SINGLE_ENTRUST* e : accepted) {
                const int r = rowOf(*e);
                RSubscribeData d;
                d.l_entrust_serial_no = e->l_entrust_serial_no;
                d.l_report_serial_no = e->l_report_serial_no;
                d.l_batch_serial_no = e->l_batch_serial_no;
                d.vc_report_code = e->vc_report_code;
                d.vc_stock_name = r >= 0 ? Str(r, "VC_STOCK_NAME") : name;
                d.vc_inter_code = r >= 0 ? Str(r, "VC_INTER_CODE") : QString();
                d.c_entrust_direction = e->c_entrust_direction;
                d.en_entrust_amount = e->l_entrust_amount;
                d.en_entrust_price = e->en_entrust_price;
                d.c_market_no = e->c_market_no;
                d.en_entrust_balance = e->en_balance;
                d.c_price_type = e->c_price_type;
                d.l_entrust_date = today;
                d.l_entrust_time = now;
                d.l_fund_id = e->l_fund_id;
                d.l_asset_id = e->l_asset_id;
                d.l_daily_instruction_no = e->l_daily_instruction_no;
                d.l_index_daily_modify = e->l_index_daily_modify;
                d.c_launch_flag = QStringLiteral("3");
                d.c_entrust_status = QStringLiteral("A");
                SubscribeRecords.push_back(d);
                RSubscribeInstrData i;
                i.l_daily_instruction_no = e->l_daily_instruction_no;
                i.l_index_daily_modify = e->l_index_daily_modify;
                i.en_entrust_amount = e->l_entrust_amount;
                i.vc_inter_code = d.vc_inter_code;
                i.l_asset_id = e->l_asset_id;
                SubscribeInstrRecords.push_back(i);
            }
            code = 1;
        } else {
            CallErrorText = out.ErrMsg;
            code = 2;
        }
    } catch (const std::exception& e) {
        // The text is kept for HandleUserMessage192, whose default branch shows it. Results
        // gathered before the exception are not shown, since only code 1 leads to ShowSendResults.
        ExceptionText = QString::fromUtf8(e.what());
        code = 10;
    }
    HandleUserMessage192(code);
}

void TfrmPreEntrust::HandleUserMessage192(int Code)
{
    // The cover goes first, whatever the code, so that the grid is free before a message box waits
    // for the operator. After a failed call or an exception the window stays open with its rows
    // and the flags are released for another try; only code 1 closes it, through ShowSendResults.
    ShowBusy(false);
    switch (Code) {
    case 1:
        ShowSendResults();
        UpdateCheckColumn();
        SendClicked = false;
        break;
    case 2:
        Say(QStringLiteral("委托出错:") + CallErrorText);
        Sending = false;
        UpdateCheckColumn();
        SendClicked = false;
        break;
    case 3:
        UpdateCheckColumn();
        break;
    default:
        UpdateCheckColumn();
        Say(ExceptionText);
        Sending = false;
        SendClicked = false;
        break;
    }
}

void TfrmPreEntrust::ShowSendResults()
{
    // The sent entrusts and their instructions go to the query panes.
    try {
        // The second argument is the last index, not the count: three records pass 2. The test for
        // an empty list keeps it from becoming -1.
        if (!SubscribeRecords.empty())
            PushEntrustDataToQueryPanes(SubscribeRecords, int(SubscribeRecords.size()) - 1, QStringLiteral("1"));
        if (!SubscribeInstrRecords.empty())
            PushInstrDataToQueryPanes(SubscribeInstrRecords, int(SubscribeInstrRecords.size()) - 1, QStringLiteral("1"));
    } catch (const std::exception&) {
        // the panes catch up with their next refresh
    }
    // The outcome decides SendResult whether or not it is shown.
    const bool show = GetResConfirm();
    const bool units = AccountMode != 1;
    // No entrust was accepted and no refusal came back, so there are no lines to list and the
    // call's own error text is shown instead.
    if (SuccessCount == 0 && FailureCount == 0) {
        SendResult = -1;
        if (show)
            Say(QStringLiteral("委托出错:") + CallErrorText);
    } else if (Entrusts.size() == 1) {
        const bool ok = SuccessCount == 1;
        // SendResult is 0 when everything was accepted, -2 when only a part was, and -1 when
        // nothing was.
        SendResult = ok ? 0 : -1;
        if (show)
            ShowEntrustConfirm(BuildEntrustResultText(*Entrusts.front(), ok ? 1 : 2, ok ? 0 : LastErrCode,
                                                      ok ? QString() : LastErrMsg, true, units),
                               ok ? 2 : 3, ok ? QStringLiteral("下达成功") : QStringLiteral("下达失败"), false,
                               QStringLiteral("提示信息"), false);
    } else if (FailureCount == 0) {
        SendResult = 0;
        if (show)
            ShowErrorDlg(QStringLiteral("下达成功，%1笔下达成功。").arg(SuccessCount),
                         QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^委托批号|70|2"),
                         SuccessLines, 2, QStringLiteral("提示信息"), 350, QString(), false, false, QString(), 0);
    } else {
        const QString columns = QStringLiteral(
            "证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^提示信息|120");
        if (SuccessCount > 0) {
            SendResult = -2;
            // The refused entrusts stand at the top of the list, ahead of the accepted ones, where
            // the operator sees them first.
            QStringList lines = FailureLines;
            lines << SuccessLines;
            if (show)
                ShowErrorDlg(
                    QStringLiteral("下达部分失败，%1笔下达成功, %2笔下达失败。").arg(SuccessCount).arg(FailureCount),
                    columns, lines, 3, QStringLiteral("提示信息"), 520, QString(), false, false, QString(), 0);
        } else {
            SendResult = -1;
            if (show)
                ShowErrorDlg(QStringLiteral("下达失败，%1笔下达失败。").arg(FailureCount), columns, FailureLines, 3,
                             QStringLiteral("提示信息"), 520, QString(), false, false, QString(), 0);
        }
    }
    // The rows that went out leave the list.
    for (int r = RowCount() - 1; r >= 0; --r) {
        // The rows are walked from the last to the first, so deleting one does not shift those
        // still to be checked. The market is cut to one letter because the entrusts carry it that
        // way; the full text could miss the key.
        const QString key = Str(r, "C_MARKET_NO").left(1) + QLatin1Char('|') +
                            QString::number(qint64(Num(r, "L_BASECOMBI_ID"))) + QLatin1Char('|') + Str(r, "VC_REPORT_CODE");
        if (SuccessKeys.contains(key)) {
            kwqrybase->SetRecNo(r + 1);
            kwqrybase->Delete();
        }
    }
    emit kwqrybase->DataSetChanged();  // the grid reads its rows again
    // The window closes with the result.
    UpdateCheckColumn();
    // The flags are released before the window closes, so a form that is kept and shown again can
    // send once more. The window closes after a refusal too; the opener tells the outcomes apart
    // by SendResult, while ResultCode is 2 in each case.
    EndSend();
    ResultCode = 2;
    accept();
}

}  // namespace orders
