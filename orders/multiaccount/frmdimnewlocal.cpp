/*
 * Keeps an operator's basket templates in a local store and shows them in two grids, templates
 * above and the chosen template's securities below. The window owns the store, and the add and
 * import dialogs write to it through the window. Most changes follow one path: check the input,
 * change the store, then call LoadSelectStock, which reloads the store, refills the upper grid and
 * settles the selection. The selection is held as a template number in selected_, not as a row, so
 * it outlives a refill. SelectedNumber turns it into 0 when the template is gone or belongs to
 * another operator, and the handlers stop there.
 */
#include "orders/multiaccount/frmdimnewlocal.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/frmwaittipbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kCaption = QStringLiteral("提示");

QString CacheText(const char* Text)
{
    return Text ? GbkDecode(QByteArrayView(Text)) : QString();
}

const TDataGridOptions kGridOptions{.rowHeader = true, .sorting = true, .sortAtOnce = true};

}  // namespace

// The operator number is trimmed before the first load because templates are matched to it by
// exact comparison. The grids and data sets must exist by then too, as LoadSelectStock fills them.
TfrmDimNewLocal::TfrmDimNewLocal(QWidget* parent, const QString& StorePath) : TTemplateWindow(parent), store_(StorePath)
{
    GetOperatorNo(operatorNo_);
    operatorNo_ = operatorNo_.trimmed();
    setupUi();
    LoadSelectStock();
}

// Child widgets are deleted by the base destructors, which run after this body, so the grid can
// still be read here.
TfrmDimNewLocal::~TfrmDimNewLocal()
{
    SaveGridLayout(dgCombiStock, QStringLiteral("riskdesk"), QStringLiteral("frmDimNew_dgCombiStock"));
}

void TfrmDimNewLocal::setupUi()
{
    QVBoxLayout* root = AddTools(QStringLiteral("frmDimNewLocal"), false);
    auto* split = new QSplitter(Qt::Vertical, Client());
    dbgrdh1 = MakeDataGrid(split, QStringLiteral("dbgrdh1"), kGridOptions);
    dgCombiStock = MakeDataGrid(split, QStringLiteral("dgCombiStock"), kGridOptions);
    root->addWidget(split, 1);

    dsStockModel = new TKwDataSet(this);
    dsStockModel->setObjectName(QStringLiteral("dsStockModel"));
    // The order of this list is the column order. The row.Set calls in LoadSelectStock, the hidden
    // columns 6 and 7 and the template number read from column 0 all count on it, so a new field
    // belongs at the end or those indexes must move too.
    const std::pair<const char*, const char*> models[] = {{"vc_Model_id", "模板序号"},
                                                          {"vc_model_name", "模板名称"},
                                                          {"l_future_amount", "期货份数"},
                                                          {"l_data", "修改日期"},
                                                          {"l_time", "修改时间"},
                                                          {"l_Remark", "备注"},
                                                          {"l_count", "统计每个模板下证券的条数"},
                                                          {"l_operator_no", "操作员编号"}};
    // The remarks get 120, the same limit that the edit dialog sets on their GBK length.
    for (const auto& [f, t] : models)
        dsStockModel->AddField(QString::fromLatin1(f), kwfield::ftString, qstrcmp(f, "l_Remark") == 0 ? 120 : 20);
    dsStockModel->CreateDataSet();
    dsStock = new TKwDataSet(this);
    dsStock->setObjectName(QStringLiteral("dsStock"));
    // ShowStocks fills these by position, and btnDelStockClick reads the name from column 1 and
    // the key from column 4.
    const std::pair<const char*, const char*> stocks[] = {
        {"vc_report_code", "证券代码"}, {"vc_stock_name", "证券名称"}, {"vc_market_name", "市场"},
        {"l_amount", "数量"},           {"l_stock_id", "统计证券id"},  {"vc_inter_code", "vc_inter_code"}};
    for (const auto& [f, t] : stocks)
        dsStock->AddField(QString::fromLatin1(f), kwfield::ftString, 20);
    dsStock->CreateDataSet();
    modelGrid_ = new TKwDataSetModel(dsStockModel, this);
    for (int i = 0; i < int(std::size(models)); ++i)
        modelGrid_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(models[i].second));
    stockGrid_ = new TKwDataSetModel(dsStock, this);
    for (int i = 0; i < int(std::size(stocks)); ++i)
        stockGrid_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(stocks[i].second));
    dbgrdh1->setModel(modelGrid_);
    dgCombiStock->setModel(stockGrid_);
    for (int c : {6, 7})
        dbgrdh1->setColumnHidden(c, true);
    // The key and the internal code are hidden from view but stay in the model, where the delete
    // handler looks up the key of the current row.
    for (int c : {4, 5})
        dgCombiStock->setColumnHidden(c, true);

    // Connected only after setModel, because a view gets a new selection model with each model it
    // is given; a connection made earlier would hang on the old one.
    connect(dbgrdh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        selected_ = modelGrid_->index(i.row(), 0).data().toInt();
        ShowStocks();
    });
    // A double click reaches the edit handler even while its button is disabled, so that handler
    // has to check for a missing template itself.
    connect(dbgrdh1, &QTableView::doubleClicked, this, [this] { btnEditClassClick(); });
    ConnectTools();
}

// Called at start-up and after changes to the store. It shows the operator's own templates only,
// and keeps the current one selected if it is still there.
void TfrmDimNewLocal::LoadSelectStock()
{
    store_.Load();
    const std::vector<const TLocalModel*> mine = store_.Of(operatorNo_);
    dsStockModel->EmptyDataSet();
    dsStockModel->AppendRows(int(mine.size()), [&](int i, TKwRowTexts& row) {
        const TLocalModel& m = *mine[size_t(i)];
        row.Set(0, QString::number(m.Number));
        row.Set(1, m.Name);
        row.Set(2, QString::number(m.FutureAmount));
        // A date or time of 0 means none is recorded and is shown as blank.
        row.Set(3, m.Date ? FormatIntDateText(QString::number(m.Date)) : QString());
        row.Set(4, m.Time ? FormatIntTimeText(QString::number(m.Time)) : QString());
        row.Set(5, m.Remarks);
        row.Set(6, QString::number(m.Stocks.size()));
        row.Set(7, m.OperatorNo);
    });
    btnEditClass->setEnabled(!mine.empty());
    btnDelClass->setEnabled(!mine.empty());
    // When the selected template no longer exists or is another operator's, the operator's first
    // template takes its place, or 0 when there is none.
    if (!store_.Find(selected_) || store_.Find(selected_)->OperatorNo != operatorNo_)
        selected_ = mine.empty() ? 0 : mine.front()->Number;
    SelectTemplate(selected_);
}

// Moves the grid to the row of the given template. When the row changes, the selection handler has
// already shown the securities.
void TfrmDimNewLocal::SelectTemplate(int Number)
{
    selected_ = Number;
    for (int r = 0; r < modelGrid_->rowCount(); ++r)
        if (modelGrid_->index(r, 0).data().toInt() == Number) {
            dbgrdh1->setCurrentIndex(modelGrid_->index(r, 0));
            break;
        }
    // Still needed after the loop: if the row was already current, no change is signalled, and if
    // no row matches, the lower grid has to be emptied.
    ShowStocks();
}

// Gives 0 unless the selected template exists and belongs to this operator. Handlers go through
// this instead of reading selected_, so another operator's template cannot be changed from here.
int TfrmDimNewLocal::SelectedNumber() const
{
    const TLocalModel* m = store_.Find(selected_);
    return m && m->OperatorNo == operatorNo_ ? selected_ : 0;
}

// With no usable selection the list is empty and the grid is cleared.
void TfrmDimNewLocal::ShowStocks()
{
    const TLocalModel* m = store_.Find(SelectedNumber());
    const std::vector<TLocalModelStock> none;
    const std::vector<TLocalModelStock>& list = m ? m->Stocks : none;
    TMemStoreRef<IStockInfo> cache("StockInfo");
    dsStock->EmptyDataSet();
    dsStock->AppendRows(int(list.size()), [&](int i, TKwRowTexts& row) {
        const TLocalModelStock& s = list[size_t(i)];
        const RStockinfo* info = cache.get() ? cache->GetStock(s.InterCode) : nullptr;
        // A security missing from the cache keeps its row: the internal code stands in for the
        // report code, and the name and market stay blank.
        row.Set(0, info ? CacheText(info->ReportCode) : s.InterCode);
        row.Set(1, info ? CacheText(info->Name) : QString());
        row.Set(2, info ? MarketName(CacheText(info->Market), TNameFallback::Code) : QString());
        row.Set(3, QString::number(s.Amount));
        row.Set(4, QString::number(s.Key));
        row.Set(5, s.InterCode);
    });
}

void TfrmDimNewLocal::btnAddClassClick()
{
    TCombiModelEditFormLocal dlg(this, Rights, QStringLiteral("1"), QString());
    if (dlg.exec() != mrOk)
        return;
    const QString name = dlg.edtModelName->text();
    // Names have to be unique among this operator's templates only; the same name under another
    // operator is not looked at.
    for (const TLocalModel* m : store_.Of(operatorNo_))
        if (m->Name == name) {
            ShowMessageBox(QStringLiteral("该模板已存在,请重新输入。"), kCaption);
            return;
        }
    try {
        const int n = store_.AddModel(name, operatorNo_, dlg.edtModelAmount->text().toLongLong(),
                                      dlg.edtRemarks->toPlainText());
        // Set before the reload, so that LoadSelectStock selects the new template instead of the
        // former one.
        selected_ = n;
        LoadSelectStock();
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("添加模板出错!") + e.message(), kCaption);
    }
}

void TfrmDimNewLocal::btnEditClassClick()
{
    const TLocalModel* m = store_.Find(SelectedNumber());
    if (!m)
        return;
    // Remarks go last because they may hold commas themselves. "3,Alpha,2,a,b" is read back as
    // number 3, name Alpha, amount 2 and remarks "a,b".
    const QString values = QStringList{QString::number(m->Number), m->Name, QString::number(m->FutureAmount), m->Remarks}
                               .join(QLatin1Char(','));
    // Copied before the dialog runs, so that nothing after it has to go through the pointer into
    // the store.
    const int number = m->Number;
    TCombiModelEditFormLocal dlg(this, Rights, QStringLiteral("2"), values);
    if (dlg.exec() != mrOk)
        return;
    store_.EditModel(number, dlg.edtModelAmount->text().toLongLong(), dlg.edtRemarks->toPlainText());
    LoadSelectStock();
}

void TfrmDimNewLocal::btnDelClassClick()
{
    const TLocalModel* m = store_.Find(SelectedNumber());
    if (!m)
        return;
    if (!ShowYesNoBox(2, QStringLiteral("确认要删除模板【") + m->Name + QStringLiteral("】吗?")))
        return;
    store_.DeleteModel(m->Number);
    // Forgets the deleted number, so the reload falls back to the operator's first remaining
    // template.
    selected_ = 0;
    LoadSelectStock();
}

void TfrmDimNewLocal::btnAddStockClick()
{
    const TLocalModel* m = store_.Find(SelectedNumber());
    if (!m)
        return;
    // The dialog writes each security to the store and refreshes this window as it goes, so its
    // result is not needed here.
    TCombiModelStockAddFormLocal dlg(this, m->Number, m->Name, int(m->Stocks.size()));
    dlg.exec();
}

void TfrmDimNewLocal::btnDelStockClick()
{
    const int row = dgCombiStock->currentIndex().row();
    const int number = SelectedNumber();
    if (row < 0 || !number)
        return;
    if (!ShowYesNoBox(2, QStringLiteral("确认要删除证券【") + stockGrid_->index(row, 1).data().toString() +
                             QStringLiteral("】吗?")))
        return;
    // A security is deleted by its key within the template, not by its row in the grid.
    store_.DeleteStock(number, stockGrid_->index(row, 4).data().toInt());
    LoadSelectStock();
}

void TfrmDimNewLocal::btnPrintClick()
{
    TGridPrinter printer;
    SetUpPrinter(printer, dgCombiStock, operatorNo_);
    printer.Preview(this);
}

void TfrmDimNewLocal::btnExpClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    try {
        ExportGridToFile(dgCombiStock, file, kind);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
    }
}

void TfrmDimNewLocal::btnImportClick()
{
    const TLocalModel* m = store_.Find(SelectedNumber());
    if (!m)
        return;
    if (int(m->Stocks.size()) >= TLocalModelStore::kMaxStocks) {
        ShowMessageBox(QStringLiteral("模板证券条数已经500条，不允许添加。"), kCaption);
        return;
    }
    // The grid is not repainted while the import dialog is open. The import changes only the
    // store, and the reload below brings the new securities into the grid.
    dgCombiStock->setUpdatesEnabled(false);
    TfrmClassPoolimpLocal dlg(this, m->Number);
    dlg.exec();
    dgCombiStock->setUpdatesEnabled(true);
    LoadSelectStock();
}

// ---------------------------------------------------------------------------------------

TCombiModelEditFormLocal::TCombiModelEditFormLocal(QWidget* owner, const QString& Rights, const QString& Mode,
                                                   const QString& Values)
    : TTemplateEditForm(owner, QStringLiteral("CombiModelEditFormLocal"), 360, 240, 20)
{
    (void)Rights;
    // Mode "2" edits an existing template; anything else adds one, whose number is shown as
    // assigned automatically.
    SetCaption(Mode == QLatin1String("2") ? QStringLiteral("修改模板") : QStringLiteral("新增模板"));
    // The editor drops the marks a section name cannot hold.
    connect(edtModelName, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = LocalModelNameTyped(t);
        if (kept != t)
            edtModelName->setText(kept);
    });
    edtModelAmount = new QLineEdit(QStringLiteral("1"), Client());
    edtModelAmount->setObjectName(QStringLiteral("edtModelAmount"));
    edtModelAmount->setValidator(new QIntValidator(0, 999999999, edtModelAmount));
    AddRow("期货份数:", edtModelAmount);
    AddRemarksAndButtons();
    if (Mode == QLatin1String("2")) {
        edtParamId->setText(Values.section(QLatin1Char(','), 0, 0));
        edtModelName->setText(Values.section(QLatin1Char(','), 1, 1));
        // An edit passes only the number, amount and remarks to the store, so the name is shown
        // but cannot be changed.
        edtModelName->setEnabled(false);
        edtModelAmount->setText(Values.section(QLatin1Char(','), 2, 2));
        edtRemarks->setPlainText(Values.section(QLatin1Char(','), 3));
    } else {
        edtParamId->setText(QStringLiteral("自动编号"));
    }
}

// The checks run in order and the first failure shows its message, puts the focus on the field and
// leaves the dialog open. Only the last line closes it with mrOk, so callers may use the fields
// unchecked after that.
void TCombiModelEditFormLocal::btnOkClick()
{
    const auto refuse = [](const char* text, QWidget* field) {
        ShowMessageBox(QString::fromUtf8(text), kCaption);
        field->setFocus();
    };
    if (!LocalModelNameAllowed(edtModelName->text()))
        return refuse("模板名称不能包含特殊字符。", edtModelName);
    if (edtModelName->text().trimmed().isEmpty())
        return refuse("模板名称不能为空。", edtModelName);
    // The validator does not stop a field from being left empty, and it accepts 0, so both are
    // tested here.
    if (edtModelAmount->text().trimmed().isEmpty())
        return refuse("期货份数不能为空。", edtModelAmount);
    if (edtModelAmount->text().trimmed().toLongLong() == 0)
        return refuse("期货份数不能为0。", edtModelAmount);
    // The limit counts GBK bytes, where a Chinese character takes two: 60 of them fit, or 120
    // ASCII letters.
    if (GbkEncode(edtRemarks->toPlainText()).size() > 120)
        return refuse("备注不能超过120个字符!", edtRemarks);
    done(mrOk);
}

// ---------------------------------------------------------------------------------------

TCombiModelStockAddFormLocal::TCombiModelStockAddFormLocal(TfrmDimNewLocal* Window, int Number, const QString& Name,
                                                           int Count)
    : TTemplateStockAddForm(Window, QStringLiteral("CombiModelStockAddFormLocal"), QStringLiteral("数量:"), QString(),
                            QString()),
      window_(Window), number_(Number), count_(Count)
{
    edtModelName->setText(Name);
    fmCombiStock->SetMarketLimit(QStringLiteral("1,2"));
    edtRatio->setValidator(new QIntValidator(0, 999999999, edtRatio));
}

void TCombiModelStockAddFormLocal::btnAddClick()
{
    const QString inter = fmCombiStock->GetInterCode();
    if (inter.isEmpty()) {
        ShowMessageBox(QStringLiteral("证券代码不能为空。"), kCaption);
        fmCombiStock->setFocus();
        return;
    }
    // Empty text also converts to 0, so this one test covers a missing amount as well as a typed
    // zero.
    const qint64 amount = edtRatio->text().trimmed().toLongLong();
    if (amount == 0) {
        ShowMessageBox(QStringLiteral("数量不能为0。"), kCaption);
        edtRatio->setFocus();
        return;
    }
    if (count_ >= TLocalModelStore::kMaxStocks) {
        ShowMessageBox(QStringLiteral("证券条数超过500条，不允许添加。"), kCaption);
        return;
    }
    // Looked up by number on each click instead of being kept, since every addition reloads the
    // store.
    const TLocalModel* m = window_->Store().Find(number_);
    bool held = false;
    for (const TLocalModelStock& s : m ? m->Stocks : std::vector<TLocalModelStock>())
        held = held || s.InterCode == inter;
    if (held) {
        ShowMessageBox(QStringLiteral("该证券已存在,请重新输入。"), kCaption);
    } else {
        window_->Store().AddStock(number_, inter, amount);
        window_->LoadSelectStock();
        // Brings the window back to the template this dialog adds to.
        window_->SelectTemplate(number_);
    }
    ++count_;
    fmCombiStock->Clear();
    edtRatio->clear();
    fmCombiStock->setFocus();
}

// ---------------------------------------------------------------------------------------

namespace {

}  // namespace

TfrmClassPoolimpLocal::TfrmClassPoolimpLocal(TfrmDimNewLocal* Window, int Number)
    : TTemplateImportForm(Window, QStringLiteral("frmClassPoolimpLocal"), QStringLiteral("证券导入"),
                          ImportInfo("证券导入接口说明:", "  3.交易市场(必填)", "  4.证券数量(必填)"), 0),
      window_(Window), number_(Number)
{
    WaitBox = new risk::TfrmWaitTipBox(this);
}

// Works in two stages: the sheet is first read into lines, and the store is touched only when the
// file as a whole is accepted. A row that cannot be used is skipped and counted as failed, while a
// repeated security refuses the entire file. Returns false when the file is refused, with nothing
// written.
bool TfrmClassPoolimpLocal::ImportFile(const QString& Path)
{
    const std::vector<QStringList> rows = ReadFirstSheet(Path);
    const int count = int(rows.size());
    // The count includes the heading row: 501 rows are a heading and 500 securities and pass, 502
    // are one too many.
    if (count >= 502) {
        ShowMessageBox(QStringLiteral("导入文件证券条数超过500条，不允许导入。"), kCaption);
        return false;
    }
    // The box goes whichever way the import ends.
    const auto closeBox = qScopeGuard([this] { WaitBox->close(); });
    WaitBox->ShowTip(QStringLiteral("正在读取文件..."), true);
    std::vector<TLocalImportLine> lines;
    QSet<QString> seen;
    bool twice = false, lastTotal = false;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    ForEachCodeRow(rows, [&](int r, const QString& code, const QStringList& row) {
        const auto cell = [&row](int c) { return SheetCell(row, c); };
        // Overwritten on every row, so it ends up true only when the last coded row is the total
        // line.
        lastTotal = code == QStringLiteral("合  计:");
        WaitBox->SetProgress(r, 0, count - 1);
        QString market = cell(2);
        // The two market names become the codes the cache is searched by. Other text goes through
        // unchanged, so a sheet may also give "1" or "2" directly.
        if (market == QStringLiteral("上交所A"))
            market = QStringLiteral("1");
        else if (market == QStringLiteral("深交所A"))
            market = QStringLiteral("2");
        const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(market, code) : nullptr;
        bool whole = false;
        // The conversion fails on a fraction such as 100.5, which leaves whole false and drops the
        // row instead of rounding it.
        const qint64 amount = cell(3).toLongLong(&whole);
        // Baskets hold the Shanghai and Shenzhen securities only.
        const QString at = s ? CacheText(s->Market) : QString();
        if (!s || !whole || amount == 0 || (at != QLatin1String("1") && at != QLatin1String("2")))
            return;
        const QString inter = CacheText(s->InterCode);
        // Repeats are judged by internal code and only among usable rows, so a bad row that
        // appears twice does not refuse the file.
        twice = twice || seen.contains(inter);
        seen.insert(inter);
        lines.push_back({inter, amount});
    });
    WaitBox->SetTip(QStringLiteral("读取文件完成"));
    if (RefuseFile(twice, lines.empty(), QStringLiteral("请检查导入文件,导入文件中有相同的证券代码。"),
                   QStringLiteral("请检查导入文件。")))
        return false;
    const bool replace = rbReplace->isChecked();
    const int taken = int(lines.size());
    WaitBox->ShowTip(QStringLiteral("正在导入证券..."), true);
    WaitBox->SetProgress(0, 0, taken);
    const int counter = window_->Store().Import(number_, lines, replace,
                                                [this, taken](int Done) { WaitBox->SetProgress(Done, 0, taken); });
    WaitBox->SetTip(QStringLiteral("导入完成"));
    // Closed ahead of the result message, which would otherwise appear while the progress box is
    // still up. The guard covers the earlier returns.
    WaitBox->close();
    // Rows that were not taken, less the heading and a closing total line. With 12 rows, 7 taken
    // and a total at the end, 12 - 1 - 7 - 1 leaves 3 failed.
    const int rest = std::max(0, count - 1 - taken - (lastTotal ? 1 : 0));
    // When adding to the template, the store's own count moves from success to failure: with 7
    // taken, a counter of 2 and 3 left over, the message says 5 imported and 5 failed. An import
    // without failures shows no message.
    if (!replace && (counter > 0 || rest > 0))
        ShowMessageBox(QStringLiteral("成功导入%1条,失败%2条").arg(taken - counter).arg(rest + counter), kCaption);
    else if (replace && (counter > 0 || rest > 0))
        ShowMessageBox(QStringLiteral("成功导入%1条,失败%2条").arg(taken).arg(rest), kCaption);
    return true;
}

}  // namespace orders
