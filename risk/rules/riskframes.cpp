/*
 * Builds the parts that rule forms embed: a security list with its grid, a two-step choice of an
 * exposure set and a pair of percentage limits, plus the conversion between stored fractions and
 * typed percentages. In the security part StockList is the master copy: adding, deleting, clearing
 * and loading change it first, RefreshGrid then queries the rows to show, and BuildParamSql reads
 * the list alone. In the exposure part the kind decides which sets are offered, so it is settled
 * before the set. The limits are corrected as each edit is left, one against the other.
 */
#include "risk/rules/riskframes.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/riskscope.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace risk {

namespace {

// Where vc_inter_code stands in the grid's statement.
constexpr int kInterCodeColumn = 3;

constexpr double kMaxPercent = 100;
constexpr double kHundred = 100;

// A percentage between 0 and 100 as typed, "0" for empty or negative, "100" above.
void ClampPercent(TKwEdit* Edit)
{
    const double v = Edit->text().trimmed().toDouble();
    if (Edit->text().trimmed().isEmpty() || v < 0)
        Edit->setText(QStringLiteral("0"));
    else if (v > kMaxPercent)
        Edit->setText(QStringLiteral("100"));
}

QString InterCodeOf(const QString& Item)
{
    // Parts count from 0, so "600000|Name|77" gives "77"; an item with fewer than three parts
    // gives an empty text.
    return Item.section(QLatin1Char('|'), 2, 2);
}

}  // namespace

TStockInputFrame::TStockInputFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StockInputFrame"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    fmStockCode1 = new TBcStockCode(this);
    fmStockCode1->setObjectName(QStringLiteral("fmStockCode1"));
    fmStockCode1->SetCaptionCode(QStringLiteral("证券代码"));
    fmStockCode1->SetCaptionName(QStringLiteral("证券名称"));
    fmStockCode1->SetSearchBtnVisible(false);
    btnSelect = new QPushButton(QStringLiteral("增加"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // btnAdd stays connected but hidden; the visible btnSelect carries the same caption and
    // forwards to the same handler.
    btnAdd->hide();
    top->addWidget(fmStockCode1, 1);
    top->addWidget(btnSelect);
    top->addWidget(btnDelete);
    top->addWidget(btnAdd);
    root->addLayout(top);
    QryStockList = new TKWQuery(this);
    QryStockList->SetSyncReq(true);
    GridStockList = new QTableView(this);
    GridStockList->setObjectName(QStringLiteral("GridStockList"));
    GridStockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridStockList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridStockList->setSortingEnabled(true);
    model_ = new TKwDataSetModel(QryStockList, this);
    GridStockList->setModel(model_);
    root->addWidget(GridStockList, 1);
    connect(btnSelect, &QPushButton::clicked, this, &TStockInputFrame::btnSelectClick);
    connect(btnAdd, &QPushButton::clicked, this, &TStockInputFrame::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TStockInputFrame::btnDeleteClick);
}

// In single mode the first security passes because the list is still empty. After that every add
// is refused before the code is looked at, even one that repeats the listed security.
bool TStockInputFrame::RefuseSecond()
{
    if (StockList.isEmpty() || AllowMultiple)
        return false;
    ShowMessageBox(QStringLiteral("该风控不允许设置多只证券!"), QStringLiteral("提示"));
    return true;
}

void TStockInputFrame::btnSelectClick()
{
    btnAddClick();
}

void TStockInputFrame::btnAddClick()
{
    if (RefuseSecond())
        return;
    const QString inter = fmStockCode1->GetInterCode();
    if (inter.isEmpty())
        return;
    TMemStoreRef<IStockInfo> cache("StockInfo");
    const RStockinfo* stock = cache->GetStock(inter);
    if (!stock)
        return;
    const QString item = CacheText(stock->ReportCode) + QLatin1Char('|') + CacheText(stock->Name) + QLatin1Char('|') +
                         CacheText(stock->InterCode);
    // A security already listed is no error: the list and grid stay as they are and only the focus
    // moves back for the next code.
    if (!StockList.contains(item)) {
        // An empty list of classes allows every class.
        const QString type = CacheText(stock->StockType).toLower();
        // The test for an empty class is needed because contains() is true for an empty text; with
        // a restriction set, a security without a class is refused. Both sides are lowered, so
        // case does not matter.
        if (!AllowedStockTypes.isEmpty() && (type.isEmpty() || !AllowedStockTypes.toLower().contains(type))) {
            ShowMessageBox(QStringLiteral("该证券类别不属于允许录入的证券类别!"), QStringLiteral("提示"));
            return;
        }
        StockList << item;
        RefreshGrid();
    }
    fmStockCode1->setFocus();
}

void TStockInputFrame::btnDeleteClick()
{
    if (StockList.isEmpty() || !QryStockList->Active())
        return;
    std::set<int> rows;
    // The row numbers go into a set, and with no whole row selected the row of the current cell is
    // taken instead.
    for (const QModelIndex& i : GridStockList->selectionModel()->selectedRows())
        rows.insert(i.row());
    if (rows.empty() && GridStockList->currentIndex().isValid())
        rows.insert(GridStockList->currentIndex().row());
    QStringList gone;
    // The codes are read from the grid's model, not from StockList by row number: the list keeps
    // the order of entry while the grid is ordered by report code. They are all collected before
    // RefreshGrid replaces the rows.
    for (int r : rows)
        gone << model_->index(r, kInterCodeColumn).data().toString();
    StockList.erase(std::remove_if(StockList.begin(), StockList.end(),
                                   [&](const QString& item) { return gone.contains(InterCodeOf(item)); }),
                    StockList.end());
    RefreshGrid();
    GridStockList->clearSelection();
}

void TStockInputFrame::ClearStocks()
{
    StockList.clear();
    RefreshGrid();
}

void TStockInputFrame::LoadStocks(TKWQuery& Query)
{
    StockList.clear();
    // The fields are looked up once and read again on each row as the query advances.
    TKwField& report = Query.FieldByName(QStringLiteral("vc_report_code"));
    TKwField& name = Query.FieldByName(QStringLiteral("vc_stock_name"));
    TKwField& inter = Query.FieldByName(QStringLiteral("vc_inter_code"));
    // The set mirrors StockList so that the duplicate test stays quick on long lists. The loaded
    // rows replace the old list and are not tested against AllowMultiple or AllowedStockTypes.
    QSet<QString> listed;
    listed.reserve(Query.RecordCount());
    for (Query.First(); !Query.Eof(); Query.Next()) {
        const QString item = report.AsString() + QLatin1Char('|') + name.AsString() + QLatin1Char('|') + inter.AsString();
        if (!listed.contains(item)) {
            listed.insert(item);
            StockList << item;
        }
    }
    RefreshGrid();
}

void TStockInputFrame::BuildParamSql(const QString& SerialNo, QString& Out) const
{
    QStringList statements;
    for (const QString& item : StockList) {
        QString row;
        // Each security becomes one parameter row of type "B" with its inter code as the value.
        FormatParamInsert(SerialNo, QStringLiteral("B"), InterCodeOf(item), QStringLiteral("0"), QString(), row);
        statements << row;
    }
    // Nothing is put between the statements, so each row has to bring its own ending. An empty
    // list gives an empty text.
    Out = statements.join(QString());
}

void TStockInputFrame::RefreshGrid()
{
    // The "-1" keeps the in-list from being empty when no security is chosen, so the query still
    // opens and the grid keeps its columns.
    QStringList codes{QStringLiteral("-1")};
    for (const QString& item : StockList)
        codes << InterCodeOf(item);
    // btnDeleteClick reads vc_inter_code by position, so a column added or moved before it means
    // changing kInterCodeColumn too.
    const QString sql = QStringLiteral("select vc_report_code, vc_stock_name, c_market_no, vc_inter_code, "
                                       "vc_international_code, vc_ric_code, vc_sedol_code, vc_cusip_code, "
                                       "vc_bloomberg_code from tstockinfo where ") +
                        BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes) +
                        QStringLiteral(" order by vc_report_code");
    try {
        QryStockList->Close();
        QryStockList->SetSQLText(sql);
        QryStockList->Open();
    } catch (const KwError& e) {
        // The debug message carries the statement, the raised error only the text. StockList
        // already holds the change when this raises, since callers alter it before refreshing.
        ShowDebugMessage(QStringLiteral("批量操作刷新证券列表出错:") + e.message() + QStringLiteral("\r\n") + sql);
        throw KwError(QStringLiteral("批量操作刷新证券列表出错:") + e.message());
    }
}

TRiskAssetValueFrame::TRiskAssetValueFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RiskAssetValueFrame"));
    auto* row = new QHBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("敞口类别:"), this);
    cboValueType = new QComboBox(this);
    cboValueType->setObjectName(QStringLiteral("cboValueType"));
    Label2 = new QLabel(QStringLiteral("敞口序号:"), this);
    cboValueSerial = new QComboBox(this);
    cboValueSerial->setObjectName(QStringLiteral("cboValueSerial"));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(cboValueType), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(cboValueSerial)})
        row->addWidget(w);
    // activated fires only when the user picks an item, not on setCurrentIndex, so code that sets
    // the kind must call cboValueTypeChange itself, as SelectValue does.
    connect(cboValueType, &QComboBox::activated, this, &TRiskAssetValueFrame::cboValueTypeChange);
}

void TRiskAssetValueFrame::FillValueTypes(const QString& Kinds, QStringList& List)
{
    List.clear();
    if (Kinds.contains(QLatin1Char('0')))
        List << QStringLiteral("0|全体有效");
    if (Kinds.contains(QLatin1Char('1')))
        List << QStringLiteral("1|账户层");
}

void TRiskAssetValueFrame::FillValueSerials(const QString& Kind, QStringList& List)
{
    List.clear();
    // No kind means no query and an empty list, which cboValueTypeChange shows as no selection.
    if (Kind.isEmpty())
        return;
    const QString sql = QStringLiteral("select l_serial_no, vc_name from TRISKOPENSET where c_layer = ") + QuotedSql(Kind) +
                        QStringLiteral(" order by l_serial_no");
    try {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            List << q.FieldByName(QStringLiteral("l_serial_no")).AsString() + QLatin1Char('|') +
                        q.FieldByName(QStringLiteral("vc_name")).AsString();
    } catch (const KwError& e) {
        // Rows read before the failure are dropped too, so the list is never half filled. The
        // error goes no further than the debug message.
        List.clear();
        ShowDebugMessage(QStringLiteral("open sql error \r\n error message:") + e.message() + QStringLiteral("sql is:") +
                         sql);
    }
}

void TRiskAssetValueFrame::cboValueTypeChange()
{
    QStringList sets;
    // Only the key before the bar is passed on: "1|账户层" asks for the sets of layer "1".
    FillValueSerials(cboValueType->currentText().section(QLatin1Char('|'), 0, 0), sets);
    cboValueSerial->clear();
    cboValueSerial->addItems(sets);
    cboValueSerial->setCurrentIndex(sets.isEmpty() ? -1 : 0);
}

void TRiskAssetValueFrame::SelectValue(const QString& Kind, const QString& SerialNo)
{
    for (int i = 0; i < cboValueType->count(); ++i)
        if (cboValueType->itemText(i).section(QLatin1Char('|'), 0, 0) == Kind) {
            cboValueType->setCurrentIndex(i);
            break;
        }
    // Fills the sets for the kind now selected. A Kind that is not among the items leaves the
    // earlier selection, and its sets are the ones loaded.
    cboValueTypeChange();
    // cboValueTypeChange has just selected the first set. Clearing that makes a SerialNo that is
    // not found show as no selection instead of passing for the first set.
    cboValueSerial->setCurrentIndex(-1);
    for (int i = 0; i < cboValueSerial->count(); ++i)
        if (cboValueSerial->itemText(i).section(QLatin1Char('|'), 0, 0) == SerialNo) {
            cboValueSerial->setCurrentIndex(i);
            break;
        }
}

QString PercentOfFraction(const QString& Fraction)
{
    bool ok = false;
    const double v = Fraction.trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("0");
    // Multiplying by 100 twice and dividing once rounds the percentage to two decimals: 0.12346
    // becomes 1234.6, then 1235, then "12.35".
    QString t = QString::number(std::round(v * kHundred * kHundred) / kHundred, 'f', 2);
    // Requiring a point stops the trimming at the whole number: "50.00" goes through "50.0" and
    // "50." to "50" and keeps its own zero.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

QString FractionOfPercent(const QString& Percent)
{
    // Fifteen significant digits hide binary noise, so "12.35" gives "0.1235". With two decimals
    // typed, the smallest step "0.01" gives "0.0001", which 'g' still writes without an exponent.
    // Text that is no number gives "0".
    return QString::number(Percent.trimmed().toDouble() / kHundred, 'g', 15);
}

TDimControlFrame::TDimControlFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DimControlFrame"));
    auto* box = new QGroupBox(QStringLiteral("维度标准权重比例范围"), this);
    (new QVBoxLayout(this))->addWidget(box);
    auto* grid = new QGridLayout(box);
    // Builds one caption, edit and percent sign per grid row; both edits start at "0" before their
    // exit handlers are connected.
    const auto limit = [&](int row, const char* caption, const char* name) {
        auto* edit = new TKwEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetKind(TKwEditKind::keNumeric);
        edit->SetNumericPrec(2);
        edit->SetMin(0);
        edit->SetMax(kMaxPercent);
        edit->setText(QStringLiteral("0"));
        grid->addWidget(new QLabel(QString::fromUtf8(caption), box), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), box), row, 2);
        return edit;
    };
    edtUpperLimit = limit(0, "比例上限:", "edtUpperLimit");
    edtLowerLimit = limit(1, "比例下限:", "edtLowerLimit");
    connect(edtUpperLimit, &TKwEdit::OnExit, this, &TDimControlFrame::edtUpperLimitExit);
    connect(edtLowerLimit, &TKwEdit::OnExit, this, &TDimControlFrame::edtLowerLimitExit);
}

void TDimControlFrame::edtUpperLimitExit()
{
    // Clamping comes first so that the comparison sees the final value. With a lower limit of 20,
    // an upper limit of 10 is raised to 20 after the message.
    ClampPercent(edtUpperLimit);
    if (edtUpperLimit->text().toDouble() < edtLowerLimit->text().toDouble()) {
        ShowInfoBox(QStringLiteral("上限值须大于等于下限值！"));
        edtUpperLimit->setText(edtLowerLimit->text());
    }
}

void TDimControlFrame::edtLowerLimitExit()
{
    const QString typed = edtLowerLimit->text().trimmed();
    bool ok = false;
    typed.toDouble(&ok);
    // This has to come before ClampPercent, where text that is no number reads as 0 and would be
    // left standing. An empty text passes here and becomes "0" there.
    if (!typed.isEmpty() && !ok) {
        ShowInfoBox(QStringLiteral("比例下限应为实数"));
        edtLowerLimit->setText(QStringLiteral("0"));
        edtLowerLimit->setFocus();
        return;
    }
    ClampPercent(edtLowerLimit);
    // The lower limit is pulled down to the upper one. Both start at 0, so the upper limit has to
    // be entered first: a lower limit of 5 against an upper of 0 goes back to 0.
    if (edtLowerLimit->text().toDouble() > edtUpperLimit->text().toDouble()) {
        ShowInfoBox(QStringLiteral("下限值须小于等于上限值！"));
        edtLowerLimit->setText(edtUpperLimit->text());
    }
}

}  // namespace risk
