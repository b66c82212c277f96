/*
 * Keeps two lists per operator, contracts with a show flag and two-leg pairs with amounts, each in
 * its own ini file, and gives each list a dialog for editing it. The free functions turn ini lines
 * into rows and back, dropping malformed lines on reading. Each dialog loads its rows into a
 * vector while it is being built, changes that vector, and then refills the whole grid from it, so
 * the vector is the truth and the grid only a view. Ini rows are written from a dialog only on
 * confirm. Setup has to run before the signals are connected, since it creates the widgets and the
 * model.
 */
#include "orders/spread/selectspreadstock.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orders {

namespace {

const QString kLayoutFile = QStringLiteral("future");
const QString kLayoutSection = QStringLiteral("TfrmHQQuery_dbgSelectStock");

// Gives each operator a section of their own in a shared file: operator "3" reads and writes
// TfrmSelectSpreadStock-3.
QString StockSection(const QString& Op)
{
    return QStringLiteral("TfrmSelectSpreadStock-") + Op;
}
QString PairSection(const QString& Op)
{
    return QStringLiteral("TfrmSelectSpreadFutureStock-") + Op;
}

// Display code for an internal code. When the store has no such contract the internal code itself
// is returned, so the row still shows something that can be recognised.
QString ReportCode(const QString& InterCode)
{
    const RStockinfo* s = TMemStoreRef<IStockInfo>("StockInfo")->GetStock(InterCode);
    return s ? GbkDecode(s->ReportCode) : InterCode;
}

// Creates the folder that will hold Path, with any missing parents. mkpath also returns true when
// the folder is already there, so false means it could not be made.
bool PrepareFolder(const QString& Path)
{
    return QDir().mkpath(QFileInfo(Path).absolutePath());
}

QString CurrentOperator()
{
    QString op;
    GetOperatorNo(op);
    return op;
}

QToolButton* SpeedButton(QWidget* Parent, const char* Name, const QString& Hint, Qt::ArrowType Arrow)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setArrowType(Arrow);
    b->setToolTip(Hint);
    return b;
}

// Both pickers' list with its move buttons at the side, and 确认/取消 under it.
template <typename Picker>
void AddPickerBody(Picker* Form, QVBoxLayout* Root)
{
    // Works for either dialog because both declare the grid and button members under the same
    // names. It assigns those members, so it has to run before MakeRows is given the grid and
    // before any of the buttons are connected.
    QWidget* client = Form->Client();
    auto* body = new QHBoxLayout;
    Form->dbgSelectStock = MakeDataGrid(client, QStringLiteral("dbgSelectStock"));
    body->addWidget(Form->dbgSelectStock, 1);
    auto* side = new QVBoxLayout;
    Form->btnUp = SpeedButton(client, "btnUp", QStringLiteral("合约上移"), Qt::UpArrow);
    Form->btnDown = SpeedButton(client, "btnDown", QStringLiteral("合约下移"), Qt::DownArrow);
    side->addStretch();
    side->addWidget(Form->btnUp);
    side->addWidget(Form->btnDown);
    side->addStretch();
    body->addLayout(side);
    Root->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Form->btnConfirm = new QPushButton(QStringLiteral("确认"), client);
    Form->btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    Form->btnCancel = new QPushButton(QStringLiteral("取消"), client);
    Form->btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(Form->btnConfirm);
    buttons->addWidget(Form->btnCancel);
    Root->addLayout(buttons);
}

// The contracts the board shows, each with its show flag as a check box of the stored
// "true"/"false".
const TDataGridColumn kStockColumns[] = {
    {.field = "l_check", .size = 64, .title = "选择", .check = true},
    {.field = "vc_stock_code", .size = 64, .title = "合约代码"},
    {.field = "vc_stock_name", .size = 64, .title = "合约名称"},
};
// The futures pairs with their leg amounts.
const TDataGridColumn kPairColumns[] = {
    {.field = "vc_stock_code1", .size = 64, .title = "第一腿合约"},
    {.field = "vc_stock_code2", .size = 64, .title = "第二腿合约"},
    {.field = "l_amount1/l_amount2", .size = 64, .title = "第一腿/第二腿"},
};

// The grid's dataset and model, the fields' texts set row by row.
TDataGridModel* MakeRows(QObject* Owner, QTableView* Grid, std::span<const TDataGridColumn> Columns, bool ByKind)
{
    auto* ds = new TKwDataSet(Owner);
    // Fields are added in column order, so the index passed to Set in both ShowRows methods is the
    // position in the column table: in kPairColumns 0 and 1 are the leg codes and 2 is the
    // combined amount text. Reordering a table means changing those indexes too.
    for (const TDataGridColumn& c : Columns)
        ds->AddField(QString::fromLatin1(c.field), c.type, c.size);
    ds->CreateDataSet();
    auto* model = new TDataGridModel(ds, Owner);
    model->SetShowByKind(ByKind);
    InstallColumns(Grid, model, Columns);
    return model;
}

}  // namespace

QString SelectSpreadStockFile()
{
    return ProgramFile(QStringLiteral("config\\spreadingtrade\\SelectSpreadStock.ini"));
}

QString SelectSpreadFutureStockFile()
{
    return ProgramFile(QStringLiteral("config\\spreadingtrade\\SelectSpreadFutureStock.ini"));
}

// Parses values of the form flag|code, ignoring the key. "true|IF2701ZJ" gives a checked IF2701ZJ.
// A file without this operator's section gives no rows.
std::vector<TSpreadStockRow> ReadSpreadStocks(const QString& Path, const QString& OperatorNo)
{
    std::vector<TSpreadStockRow> out;
    const IniFile ini(Path);
    for (const auto& [key, value] : ini.entries(StockSection(OperatorNo))) {
        const QStringList parts = value.split(QLatin1Char('|'));
        // A value with no separator splits into one part, so the size test has to come before
        // parts[1] is read. A blank code is dropped as well, since it names no contract.
        if (parts.size() < 2 || parts[1].trimmed().isEmpty())
            continue;
        // Only the exact lower-case word "true" counts as checked; any other flag text reads as
        // unchecked.
        out.push_back({parts[1].trimmed(), parts[0].trimmed() == QLatin1String("true")});
    }
    return out;
}

// Parses values of the form code1|code2|amount1|amount2. A line with fewer than four parts or a
// blank code is skipped, and parts after the fourth are ignored.
std::vector<TSpreadPair> ReadSpreadPairs(const QString& Path, const QString& OperatorNo)
{
    std::vector<TSpreadPair> out;
    const IniFile ini(Path);
    for (const auto& [key, value] : ini.entries(PairSection(OperatorNo))) {
        const QStringList parts = value.split(QLatin1Char('|'));
        if (parts.size() < 4 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
            continue;
        // toInt gives 0 for text that is not a number, so such a pair is kept with a zero amount
        // instead of being dropped.
        out.push_back({parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed().toInt(), parts[3].trimmed().toInt()});
    }
    return out;
}

// Replaces the operator's whole list. Returns false when the folder cannot be made or the file
// cannot be saved, which the confirm handler reports to the user.
bool WriteSpreadStocks(const QString& Path, const QString& OperatorNo, const std::vector<TSpreadStockRow>& Rows)
{
    if (!PrepareFolder(Path))
        return false;
    IniFile ini(Path);
    const QString section = StockSection(OperatorNo);
    // Without the erase a shorter list would leave old keys behind: after three rows and then two,
    // HqSpreadStock3 would still be there and come back on the next read. Only this operator's
    // section is cleared.
    ini.eraseSection(section);
    for (size_t i = 0; i < Rows.size(); ++i)
        ini.writeString(section, QStringLiteral("HqSpreadStock%1").arg(i + 1),
                        (Rows[i].Checked ? QStringLiteral("true|") : QStringLiteral("false|")) + Rows[i].InterCode);
    return ini.save();
}

// Counterpart of ReadSpreadPairs, with the keys numbered from 1. The order of the pairs is the
// order of the numbers.
bool WriteSpreadPairs(const QString& Path, const QString& OperatorNo, const std::vector<TSpreadPair>& Pairs)
{
    if (!PrepareFolder(Path))
        return false;
    IniFile ini(Path);
    const QString section = PairSection(OperatorNo);
    ini.eraseSection(section);
    for (size_t i = 0; i < Pairs.size(); ++i) {
        const TSpreadPair& p = Pairs[i];
        // The two codes are filled in by a single arg call, and each later arg takes the lowest
        // marker left, so Amount1 lands in %3 and Amount2 in %4. A pair with amounts 1 and 1
        // becomes IF2701ZJ|IF2703ZJ|1|1.
        ini.writeString(section, QString::number(i + 1),
                        QStringLiteral("%1|%2|%3|%4").arg(p.Code1, p.Code2).arg(p.Amount1).arg(p.Amount2));
    }
    return ini.save();
}

// Seeds both files for operator "3". Each file is tested separately and one that exists is left as
// it is, so calling this again does not overwrite saved choices.
void InstallDemoSpreadStocks()
{
    const QString lina = QStringLiteral("3");
    const QString stocks = SelectSpreadStockFile();
    if (!QFileInfo::exists(stocks))
        WriteSpreadStocks(stocks, lina, {{QStringLiteral("IF2701ZJ"), true}, {QStringLiteral("IF2703ZJ"), true}});
    const QString pairs = SelectSpreadFutureStockFile();
    if (!QFileInfo::exists(pairs))
        WriteSpreadPairs(pairs, lina, {{QStringLiteral("IF2701ZJ"), QStringLiteral("IF2703ZJ"), 1, 1}});
}

// Codes of the contracts that the contract picker may list, in the order the futures store gives
// them.
QStringList OfferedSpreadContracts()
{
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    QStringList lines;
    futures->FillFutures(lines, QString());
    QStringList out;
    for (const QString& line : lines) {
        // The internal code is the text before the first '|'; a line with no '|' is taken whole.
        const QString inter = line.section(QLatin1Char('|'), 0, 0);
        const RFuturesinfo* f = futures->GetFutures(inter);
        // The null test comes first because a listed code may have no record in the store, and the
        // fields are read through the pointer.
        if (!f || qstrcmp(f->Market, "7") != 0)
            continue;
        if (qstrcmp(f->Status, "1") == 0 || qstrcmp(f->Status, "2") == 0)
            out << inter;
    }
    return out;
}

// ---- contract picker -----------------------------------------------------------------

TfrmSelectSpreadStock::TfrmSelectSpreadStock(QWidget* parent) : TKwForm(parent)
{
    // The order matters: connectSignals uses the grid and button pointers that setupUi creates.
    setupUi();
    connectSignals();
}

TfrmSelectSpreadStock::~TfrmSelectSpreadStock()
{
    // The layout is saved however the dialog was closed, cancel included. The grid still exists
    // here, because child widgets are destroyed later, in the base class destructor.
    SaveGridLayout(dbgSelectStock, kLayoutFile, kLayoutSection);
}

void TfrmSelectSpreadStock::setupUi()
{
    setObjectName(QStringLiteral("frmSelectSpreadStock"));
    SetCaption(QStringLiteral("行情设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(360, 380);
    auto* root = new QVBoxLayout(Client());
    AddPickerBody(this, root);

    model_ = MakeRows(this, dbgSelectStock, kStockColumns, false);
    ds_ = model_->DataSet();
    // Must be set before LoadRows, which uses it to choose the ini section.
    operator_ = CurrentOperator();
    LoadRows();
    ShowRows(0);
    RestoreGridLayout(dbgSelectStock, kLayoutFile, kLayoutSection);
}

void TfrmSelectSpreadStock::connectSignals()
{
    connect(btnUp, &QToolButton::clicked, this, &TfrmSelectSpreadStock::btnUpClick);
    connect(btnDown, &QToolButton::clicked, this, &TfrmSelectSpreadStock::btnDownClick);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmSelectSpreadStock::btnConfirmClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A click on the check column flips the flag.
    connect(dbgSelectStock, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Column 0 is the check column. The grid row can index rows_ directly because ShowRows
        // appends exactly one grid row for each entry, in the same order.
        if (i.isValid() && i.column() == 0)
            SetChecked(i.row(), !rows_[size_t(i.row())].Checked);
    });
}

void TfrmSelectSpreadStock::LoadRows()
{
    // The saved list supplies only the flags. A contract on offer that was never saved starts
    // unchecked.
    const std::vector<TSpreadStockRow> saved = ReadSpreadStocks(SelectSpreadStockFile(), operator_);
    rows_.clear();
    // Only contracts still on offer are shown: an expired one drops out even when saved.
    for (const QString& inter : OfferedSpreadContracts()) {
        const auto it = std::find_if(saved.begin(), saved.end(),
                                     [&inter](const TSpreadStockRow& r) { return r.InterCode == inter; });
        rows_.push_back({inter, it != saved.end() && it->Checked});
    }
}

// Refills the grid from rows_ and makes Current the current row. Current is not clamped here, so
// callers must pass a valid row; with an empty list it is not used.
void TfrmSelectSpreadStock::ShowRows(int Current)
{
    ds_->EmptyDataSet();
    ds_->AppendRows(int(rows_.size()), [this](int i, TKwRowTexts& t) {
        const TSpreadStockRow& r = rows_[size_t(i)];
        t.Set(0, r.Checked ? QStringLiteral("true") : QStringLiteral("false"));
        t.Set(1, ReportCode(r.InterCode));
        t.Set(2, StockName(r.InterCode));
    });
    if (!rows_.empty()) {
        // Record numbers start at 1 while model rows start at 0, hence the + 1 on this line and
        // not on the next.
        ds_->SetRecNo(Current + 1);
        dbgSelectStock->setCurrentIndex(model_->index(Current, 1));
    }
}

void TfrmSelectSpreadStock::SetChecked(int Row, bool On)
{
    if (Row < 0 || Row >= int(rows_.size()))
        return;
    // The flag is changed in rows_ first and the grid rebuilt from it, which keeps the clicked row
    // current.
    rows_[size_t(Row)].Checked = On;
    ShowRows(Row);
}

// Swaps the current row with its neighbour, By being -1 for up and 1 for down. The moved contract
// stays current, so repeated clicks keep carrying the same one.
void TfrmSelectSpreadStock::Move(int By)
{
    const int row = dbgSelectStock->currentIndex().isValid() ? dbgSelectStock->currentIndex().row() : -1;
    const int to = row + By;
    // The test on row is needed besides the one on to: with no current row, row is -1 and moving
    // down gives to = 0, which is in range, and rows_ would then be indexed with -1. Up on the
    // first row and down on the last do nothing.
    if (row < 0 || to < 0 || to >= int(rows_.size()))
        return;
    std::swap(rows_[size_t(row)], rows_[size_t(to)]);
    ShowRows(to);
}

void TfrmSelectSpreadStock::btnUpClick()
{
    Move(-1);
}
void TfrmSelectSpreadStock::btnDownClick()
{
    Move(1);
}

void TfrmSelectSpreadStock::btnConfirmClick()
{
    // On a failed save the dialog stays open with its rows intact, so the user can try again or
    // cancel.
    if (!WriteSpreadStocks(SelectSpreadStockFile(), operator_, rows_)) {
        ShowMessageBox(QStringLiteral("行情设置保存失败。"), QStringLiteral("提示"));
        return;
    }
    accept();
}

// ---- pair picker ---------------------------------------------------------------------

TfrmSelectSpreadFutureStock::TfrmSelectSpreadFutureStock(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    connectSignals();
}

TfrmSelectSpreadFutureStock::~TfrmSelectSpreadFutureStock()
{
    SaveGridLayout(dbgSelectStock, kLayoutFile, kLayoutSection);
}

void TfrmSelectSpreadFutureStock::setupUi()
{
    setObjectName(QStringLiteral("frmSelectSpreadFutureStock"));
    SetCaption(QStringLiteral("行情设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(460, 420);
    auto* root = new QVBoxLayout(Client());
    const auto code = [this](const char* name, const QString& caption, const QString& nameCaption) {
        auto* c = new TBcStockCode(Client());
        c->setObjectName(QString::fromLatin1(name));
        c->SetCaptionCode(caption);
        c->SetCaptionName(nameCaption);
        c->SetMarketLimit(QStringLiteral("3,4,7,9"));
        c->StockStatus = TStockStatusMode::ssmNormal;
        c->SetSearchBtnVisible(false);
        c->SetAllowEmpty(true);
        return c;
    };
    const auto amount = [this](const char* name) {
        auto* e = new QLineEdit(QStringLiteral("1"), Client());
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(new QIntValidator(1, 1000000000, e));
        // Nine digits is a tighter limit than the validator's ten-digit maximum. The largest entry
        // is 999999999, which fits an int, so the toInt calls on these fields cannot overflow.
        e->setMaxLength(9);
        return e;
    };
    bcstckfirst = code("bcstckfirst", QStringLiteral("第一腿合约"), QStringLiteral("第一腿名称"));
    bcstcksecond = code("bcstcksecond", QStringLiteral("第二腿合约"), QStringLiteral("第二腿名称"));
    bcfirst = amount("bcfirst");
    bcsecond = amount("bcsecond");
    const auto line = [&](TBcStockCode* c, const QString& caption, QLineEdit* e) {
        auto* l = new QHBoxLayout;
        l->addWidget(c, 1);
        l->addWidget(new QLabel(caption, Client()));
        l->addWidget(e);
        root->addLayout(l);
    };
    line(bcstckfirst, QStringLiteral("第一腿数量"), bcfirst);
    line(bcstcksecond, QStringLiteral("第二腿数量"), bcsecond);
    auto* edits = new QHBoxLayout;
    edits->addStretch();
    btnAdd = new QPushButton(QStringLiteral("增加"), Client());
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("删除"), Client());
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    edits->addWidget(btnAdd);
    edits->addWidget(btnDelete);
    root->addLayout(edits);
    AddPickerBody(this, root);

    model_ = MakeRows(this, dbgSelectStock, kPairColumns, true);
    ds_ = model_->DataSet();
    operator_ = CurrentOperator();
    // saved_ keeps the list as it is on file and edited_ is the working copy. Every edit goes to
    // edited_, and btnConfirmClick compares the two to see whether there is anything to save.
    saved_ = ReadSpreadPairs(SelectSpreadFutureStockFile(), operator_);
    edited_ = saved_;
    ShowRows(0);
    // Called by hand because the row-change signal is not connected until setupUi has returned.
    ShowCurrentInEntries();
    RestoreGridLayout(dbgSelectStock, kLayoutFile, kLayoutSection);
}

void TfrmSelectSpreadFutureStock::connectSignals()
{
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectSpreadFutureStock::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSelectSpreadFutureStock::btnDeleteClick);
    connect(btnUp, &QToolButton::clicked, this, &TfrmSelectSpreadFutureStock::btnUpClick);
    connect(btnDown, &QToolButton::clicked, this, &TfrmSelectSpreadFutureStock::btnDownClick);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmSelectSpreadFutureStock::btnConfirmClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A view gets a new selection model whenever its model is set, so this connection is good only
    // if made after MakeRows has installed the model.
    connect(dbgSelectStock->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) {
                if (!filling_)
                    ShowCurrentInEntries();
            });
}

// Returns -1 when the grid has no current row, which each caller has to test before indexing
// edited_.
int TfrmSelectSpreadFutureStock::CurrentRow() const
{
    const QModelIndex i = dbgSelectStock->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfrmSelectSpreadFutureStock::SelectRow(int Row)
{
    if (Row >= 0 && Row < int(edited_.size()))
        dbgSelectStock->setCurrentIndex(model_->index(Row, 0));
}

// Refills the grid from edited_ and selects the row nearest to Current. It leaves the entry fields
// alone; a caller that wants them to follow calls ShowCurrentInEntries afterwards.
void TfrmSelectSpreadFutureStock::ShowRows(int Current)
{
    // Emptying and refilling moves the current row, and the row-change handler would then
    // overwrite what the user has typed with some other pair. The flag silences it until the
    // rebuild is done.
    filling_ = true;
    ds_->EmptyDataSet();
    ds_->AppendRows(int(edited_.size()), [this](int i, TKwRowTexts& t) {
        const TSpreadPair& p = edited_[size_t(i)];
        t.Set(0, ReportCode(p.Code1));
        t.Set(1, ReportCode(p.Code2));
        t.Set(2, QStringLiteral("%1/%2").arg(p.Amount1).arg(p.Amount2));
    });
    if (!edited_.empty()) {
        // The clamp lets btnDeleteClick pass the row it has just removed: deleting row 2 of three
        // leaves rows 0 and 1, and 2 becomes 1. It is valid only for a non-empty list, as the
        // upper bound would otherwise be -1.
        Current = std::clamp(Current, 0, int(edited_.size()) - 1);
        ds_->SetRecNo(Current + 1);
        dbgSelectStock->setCurrentIndex(model_->index(Current, 0));
    }
    filling_ = false;
}

// Copies the current pair into the entry fields so that it can be changed and added again. With no
// current row the fields keep their contents.
void TfrmSelectSpreadFutureStock::ShowCurrentInEntries()
{
    const int row = CurrentRow();
    if (row < 0 || row >= int(edited_.size()))
        return;
    const TSpreadPair& p = edited_[size_t(row)];
    bcstckfirst->SetInterCode(p.Code1);
    bcstcksecond->SetInterCode(p.Code2);
    bcfirst->setText(QString::number(p.Amount1));
    bcsecond->setText(QString::number(p.Amount2));
}

bool TfrmSelectSpreadFutureStock::CheckInput()
{
    const auto fail = [](QWidget* w, const QString& text) {
        ShowMessageBox(text, QStringLiteral("提示"));
        w->setFocus();
        return false;
    };
    if (bcstckfirst->GetStockCode().trimmed().isEmpty())
        return fail(bcstckfirst, QStringLiteral("请输入第一腿合约代码。"));
    if (bcstckfirst->GetInterCode().isEmpty())
        return fail(bcstckfirst, QStringLiteral("合约代码不存在。"));
    if (bcstcksecond->GetStockCode().trimmed().isEmpty())
        return fail(bcstcksecond, QStringLiteral("请输入第二腿合约代码。"));
    if (bcstcksecond->GetInterCode().isEmpty())
        return fail(bcstcksecond, QStringLiteral("合约代码不存在。"));
    if (bcfirst->text().trimmed().toInt() <= 0)
        return fail(bcfirst, QStringLiteral("请输入第一腿数量。"));
    if (bcsecond->text().trimmed().toInt() <= 0)
        return fail(bcsecond, QStringLiteral("请输入第二腿数量。"));
    return true;
}

// Adds the entered pair at the top of the list, or after a question replaces the amounts of the
// same pair already there. Nothing changes in edited_ until all checks have passed.
void TfrmSelectSpreadFutureStock::btnAddClick()
{
    // Returns nothing, so "return fail(...)" below shows the message, moves the focus and leaves
    // the handler in one statement.
    const auto fail = [](QWidget* w, const QString& text) {
        ShowMessageBox(text, QStringLiteral("提示"));
        w->setFocus();
    };
    const QString first = bcstckfirst->GetInterCode();
    const QString second = bcstcksecond->GetInterCode();
    if (first.isEmpty())
        return fail(bcstckfirst, QStringLiteral("请输入合约代码。"));
    if (second.isEmpty())
        return fail(bcstcksecond, QStringLiteral("请输入合约代码。"));
    if (first == second)
        return fail(bcstckfirst, QStringLiteral("第一腿合约和第二腿合约相同,请重新输入。"));
    // toInt gives 0 for an empty field, so the tests below catch a missing amount as well as a
    // zero.
    const int a1 = bcfirst->text().trimmed().toInt();
    const int a2 = bcsecond->text().trimmed().toInt();
    if (a1 <= 0)
        return fail(bcfirst, QStringLiteral("请输入第一腿数量"));
    if (a2 <= 0)
        return fail(bcsecond, QStringLiteral("请输入第二腿数量"));
    // A pair is its ordered legs: the reversed pair is another line.
    const auto it = std::find_if(edited_.begin(), edited_.end(),
                                 [&](const TSpreadPair& p) { return p.Code1 == first && p.Code2 == second; });
    if (it == edited_.end()) {
        // Inserting invalidates the iterator, so this branch returns without touching it again.
        // The entry fields already hold the new pair and need no reload.
        edited_.insert(edited_.begin(), {first, second, a1, a2});
        ShowRows(0);
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("该合约代码已经设置,是否替换?")))
        return;
    it->Amount1 = a1;
    it->Amount2 = a2;
    // A replaced pair keeps its place in the list; the iterator's distance from the start is its
    // row.
    ShowRows(int(it - edited_.begin()));
}

void TfrmSelectSpreadFutureStock::btnDeleteClick()
{
    const int row = CurrentRow();
    if (row < 0 || row >= int(edited_.size()))
        return;
    edited_.erase(edited_.begin() + row);
    // The same row number now belongs to the pair that followed the deleted one, so that one
    // becomes current, or the new last pair when the last was deleted.
    ShowRows(row);
    // With no pairs left ShowCurrentInEntries would return early and leave the deleted pair in the
    // fields, so they are cleared here and the focus goes to the first leg.
    if (edited_.empty()) {
        bcfirst->clear();
        bcsecond->clear();
        bcstckfirst->Clear();
        bcstcksecond->Clear();
        bcstckfirst->SetFocus();
        return;
    }
    // Needed because ShowRows held back the row-change handler, so the fields still show the
    // deleted pair.
    ShowCurrentInEntries();
}

void TfrmSelectSpreadFutureStock::Move(int By)
{
    const int row = CurrentRow();
    const int to = row + By;
    // As in the contract picker, a row of -1 has to be refused on its own, since moving down from
    // it would give 0.
    if (row < 0 || to < 0 || to >= int(edited_.size()))
        return;
    std::swap(edited_[size_t(row)], edited_[size_t(to)]);
    ShowRows(to);
}

void TfrmSelectSpreadFutureStock::btnUpClick()
{
    Move(-1);
}
void TfrmSelectSpreadFutureStock::btnDownClick()
{
    Move(1);
}

void TfrmSelectSpreadFutureStock::btnConfirmClick()
{
    // The comparison takes in order as well as content: moving a pair up counts as a change, and
    // moving it back down does not. An unchanged list is never written; the user is only asked
    // whether to close.
    if (edited_ == saved_) {
        if (ShowYesNoBox(1, QStringLiteral("行情设置信息没有发生变化,是否关闭？")))
            reject();
        return;
    }
    // Answering no keeps the dialog open with the edits in place; leaving without saving is done
    // through cancel.
    if (!ShowYesNoBox(1, QStringLiteral("行情设置信息发生变化,是否保存？")))
        return;
    if (!WriteSpreadPairs(SelectSpreadFutureStockFile(), operator_, edited_)) {
        ShowMessageBox(QStringLiteral("行情设置保存失败。"), QStringLiteral("提示"));
        return;
    }
    // Updated only after the write succeeded, so after a failure the lists still differ and
    // confirming again makes another attempt to save.
    saved_ = edited_;
    accept();
}

}  // namespace orders
