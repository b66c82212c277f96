/*
 * Queries the bonds that an operator's units can pledge and shows them in a grid page, with a
 * dialog that narrows the list. Both query buttons lead to one method, which joins the operator's
 * number with the dialog's choices into a condition, opens the dataset and then fills the total
 * column. The dataset, its model and the grid belong to the page and are reused by every query, as
 * is the dialog, so its choices persist. A single column table drives the grid's titles, number
 * pictures, footer sums and column order.
 */
#include "orders/realdeal/zyqquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrtexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

namespace {

// Stands in front of each optional part, so parts can be appended to the operator's condition and
// to one another with nothing added in between.
const QChar kSep(0x01);

// Two decimals and grouped thousands: 20000 is shown as 20,000.00.
constexpr const char* kAmountPicture = "###,###,###,##0.00";
// The grid's columns in their order, then the other fields' titles (not shown).
const TDataGridColumn kColumns[] = {
    {.field = "vc_id", .title = "序号"},
    {.field = "vc_fund_name", .title = "账户"},
    {.field = "vc_asset_name", .title = "单元"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "l_enable_amount", .title = "可质押数量", .format = kAmountPicture},
    {.field = "l_impawn_amount", .title = "已质押数量", .format = kAmountPicture},
    {.field = "l_enableTotal_amount", .title = "可质押总量", .format = kAmountPicture},
    {.field = "l_amount", .title = "持仓", .format = kAmountPicture},
    {.field = "l_ratio", .title = "抵押比率(%)"},
    {.field = "l_impawnSTD_amount", .title = "已转标准券数量", .format = kAmountPicture},
    {.field = "l_EnableSTD_amount", .title = "可转标准券数量", .format = kAmountPicture},
    {.field = "c_market_no", .title = "交易市场", .names = TColumnNames::Market},
    {.field = "l_fund_id", .title = "账户编号", .shown = false},
    {.field = "vc_combi_no", .title = "组合编号", .shown = false},
    {.field = "vc_combi_name", .title = "组合名称", .shown = false},
    {.field = "vc_frozen_code", .title = "标准券代码", .shown = false},
    {.field = "vc_stockholder_id", .title = "股东代码", .shown = false},
    {.field = "l_asset_id", .title = "资产单元序号", .shown = false},
    {.field = "vc_asset_no", .title = "资产单元编号", .shown = false},
    {.field = "vc_bind_seat", .title = "持仓席位", .shown = false},
};

}  // namespace

// Builds the optional half of the query condition. Each filter is trimmed first, and a blank one
// adds no part, which means no restriction on that field; four blanks give an empty string.
QString ImpawnConditionParts(const QString& Funds, const QString& Units, const QString& InterCode, const QString& Markets)
{
    QString parts;
    // QuotedKeys yields the inside of a quoted list: 1,2 becomes 1','2, and the outer quotes
    // written here complete it to ('1','2').
    if (!Funds.trimmed().isEmpty())
        parts += kSep + QStringLiteral("l_fund_id in ('") + QuotedKeys(Funds.trimmed()) + QStringLiteral("') ");
    if (!Units.trimmed().isEmpty())
        parts += kSep + QStringLiteral("l_asset_id in ('") + QuotedKeys(Units.trimmed()) + QStringLiteral("') ");
    // A single code compared with =, so it goes through QuotedSql, which brings its own outer
    // quotes and doubles inner ones: a'b becomes 'a''b'. A comma in it does not split it.
    if (!InterCode.trimmed().isEmpty())
        parts += kSep + QStringLiteral("vc_inter_code = ") + QuotedSql(InterCode.trimmed()) + QLatin1Char(' ');
    if (!Markets.trimmed().isEmpty())
        parts += kSep + QStringLiteral("c_market_no in ('") + QuotedKeys(Markets.trimmed()) + QStringLiteral("') ");
    return parts;
}

// ---------------------------------------------------------------- the dialog

TfrmImpawnInput::TfrmImpawnInput(QWidget* Owner) : TfrmSearchFormBase(Owner)
{
    setObjectName(QStringLiteral("frmImpawnInput"));
    SetCaption(QStringLiteral("质押券查询条件设置"));
    lblTitle->setText(QStringLiteral("设置查询条件"));
    DetailText = QStringLiteral("质押券查询条件明细设置");
    btnOk->setObjectName(QStringLiteral("kwbtbtnOk"));
    btnReset->setObjectName(QStringLiteral("kwbtbtnReset"));
    btnCancel->setObjectName(QStringLiteral("kwbtbtnCancel"));
    // The rows stand 28 apart, at 20, 48, 76 and 104. InitSearchForm closes the gap of a hidden
    // unit row with the same 28, so the two must change together.
    AddConditionPicker(bcFund, "bcFund", QStringLiteral("账    户"), 32, 20, 203, 22);
    // The handler uses bcAsset, which is created on the next line, so the account must not be
    // given a value before that.
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    AddConditionPicker(bcAsset, "bcAsset", QStringLiteral("单    元"), 32, 48, 203, 22);
    AddConditionPicker(bcMarket, "bcMarket", QStringLiteral("交易市场"), 32, 76, 203, 22);
    bcStockCode = new TBcStockCode(pnlContext);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetAllowEmpty(true);
    bcStockCode->setGeometry(32, 104, 203, 48);
    SetClientSize(270, 240);
    // Runs last, once every picker exists and the dialog has its size.
    FormCreate();
}

void TfrmImpawnInput::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    LoadFundsAndUnits(bcFund, bcAsset);
    bcMarket->RefreshItems();
}

void TfrmImpawnInput::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    // Blank pickers add no part to the condition, so a query after a reset covers all of the
    // operator's bonds again.
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket})
        p->SetValue(QString());
    bcStockCode->Clear();
}

void TfrmImpawnInput::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    // Without units the market and the code move up a row and the dialog loses it.
    if (HideUnitPicker(bcAsset)) {
        // The market moves first, from 76 to 48, because the code is then placed from the market's
        // new position, at 48 + 28 = 76. In the other order the code would stay at 104 and leave a
        // gap.
        bcMarket->move(bcMarket->x(), bcMarket->y() - 28);
        bcStockCode->move(bcMarket->x(), bcMarket->y() + 28);
        resize(width(), height() - 28);
    }
}

void TfrmImpawnInput::bcFundChange()
{
    // The accounts are handed over before the refresh, so that the unit list is rebuilt for the
    // new choice.
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
}

QString TfrmImpawnInput::ConditionParts() const
{
    // A hidden unit picker counts as blank, so a value the user cannot see never narrows the list.
    // isHidden is true for a widget hidden by itself and not for one whose dialog is merely
    // closed; with isVisible, a plain query from the page would lose the chosen units.
    return ImpawnConditionParts(bcFund->GetValue(), bcAsset->isHidden() ? QString() : bcAsset->GetValue(),
                                bcStockCode->GetInterCode(), bcMarket->GetValue());
}

// ---------------------------------------------------------------- the page

TfmZyqQuery::TfmZyqQuery(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("fmZyqQuery"));
    SetCaption(QStringLiteral("质押券查询"));
    resize(900, 500);
    // Read once; a later change of the mode reaches just pages built after it.
    AccountMode = GetCompanyAccountMode();
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto* row = new QHBoxLayout(pnlHeader);
    row->setContentsMargins(4, 2, 4, 2);
    // Makes a header button and binds it to a member function. The call is wrapped in a try
    // because an exception must not travel through Qt's signal delivery; it ends in a message box
    // instead.
    const auto button = [&](const char* Name, const char* Text, void (TfmZyqQuery::*Handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(Text), pnlHeader);
        b->setObjectName(QString::fromLatin1(Name));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, Handler] {
            try {
                (this->*Handler)();
            } catch (const std::exception& e) {
                QApplication::restoreOverrideCursor();
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
        return b;
    };
    btnBaseQuery = button("btnBaseQuery", "查询", &TfmZyqQuery::btnBaseQueryClick);
    btnAdvQuery = button("btnAdvQuery", "高级查询", &TfmZyqQuery::btnAdvQueryClick);
    btnPrint = button("btnPrint", " 打印", &TfmZyqQuery::btnPrintClick);
    btnExport = button("btnExport", "导出", &TfmZyqQuery::btnExportClick);
    btnFieldSelect = button("btnFieldSelect", "字段选择", nullptr);
    // This button was made with a null handler, so the click connection set up by the helper has
    // to go before it can be called. It must happen before the next line, since it drops every
    // connection from the button to the page.
    btnFieldSelect->disconnect(this);
    connect(btnFieldSelect, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgrdh1, true, false); });
    edtN = new QLineEdit(pnlHeader);
    edtN->setObjectName(QStringLiteral("edtN"));
    edtN->hide();
    row->addStretch();
    outer->addWidget(pnlHeader);

    QryImpawn = new TKWQuery(this);
    QryImpawn->setObjectName(QStringLiteral("QryImpawn"));
    dsImpawn = new TDataGridModel(QryImpawn, this);
    // The stored texts, but for the row number and the table's pictures and names.
    dsImpawn->SetShowByKind(false);
    // The row number is not taken from the data: it is the model row plus 1, so the first row
    // always reads 1. Returning nullopt leaves the other fields to the model's usual text.
    dsImpawn->Text = [](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        if (IsField(Field, "VC_ID"))
            return QString::number(Row + 1);
        return std::nullopt;
    };
    dbgrdh1 = new QTableView(Client());
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgrdh1->setSortingEnabled(true);
    dbgrdh1->verticalHeader()->hide();
    InstallColumns(dbgrdh1, dsImpawn, kColumns);
    auto* f = TDBGridEhFeatures::Of(dbgrdh1);
    f->FooterRowCount = 1;
    // Columns with a number picture are the amounts, and they get a sum in the footer with the
    // same picture. l_ratio has none, as a sum of percentages would mean nothing. The test reads
    // the first character, so format may be empty but not null.
    for (const TDataGridColumn& c : kColumns)
        if (*c.format)
            f->SetColumnFooter(QString::fromLatin1(c.field), {TFooterValueType::fvtSum, QString::fromLatin1(c.format), {}});
    f->ApplyFooter();
    outer->addWidget(dbgrdh1, 1);
    // Reopening the query can bring its fields in another order, so the columns are put back in
    // place on every change of the dataset.
    connect(QryImpawn, &TKwDataSet::DataSetChanged, this, [this] { ArrangeColumns(); });
}

TfmZyqQuery::~TfmZyqQuery() = default;

// Also arranges at each show, so that the unit column is already right on a page that has not been
// queried yet.
void TfmZyqQuery::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    TDBGridEhFeatures::Of(dbgrdh1)->SetSelectVisible(QStringLiteral("vc_asset_name"), AccountMode != 1);
    ArrangeColumns();
}

void TfmZyqQuery::ArrangeColumns()
{
    ShowColumn(dbgrdh1, QStringLiteral("vc_asset_name"), AccountMode != 1);
    // Without an open dataset there are no fields whose position could be looked up.
    if (!QryImpawn->Active())
        return;
    QHeaderView* header = dbgrdh1->horizontalHeader();
    // Stops at the first column that is not shown, so the table must keep its shown columns
    // together at the top. Going from left to right matters: the positions before want are already
    // settled, and moving a section from further right to want shifts just those from want on. A
    // column the user has dragged goes back to its place at the next change.
    for (int want = 0; want < int(std::size(kColumns)) && kColumns[want].shown; ++want)
        if (TKwField* fld = QryImpawn->FindField(QString::fromLatin1(kColumns[want].field))) {
            const int from = header->visualIndex(fld->Index());
            if (from != want)
                header->moveSection(from, want);
        }
}

// Called by each path before it reads the dialog, so a plain query works even if the dialog was
// never opened.
void TfmZyqQuery::EnsureDialog()
{
    // Owned by the page, whose window keeps it: its choices stay from one query to the next.
    if (!Dialog)
        Dialog = new TfrmImpawnInput(this);
}

void TfmZyqQuery::btnBaseQueryClick()
{
    // The position is taken before the query closes the dataset. It is a record number and not a
    // bond: from row 3 of 4 the page returns to row 3, whichever bond stands there now, and if the
    // new result has fewer rows it stays on the first. 0 means there was nothing to return to.
    const bool open = QryImpawn->Active() && !QryImpawn->IsEmpty();
    const int at = open ? QryImpawn->RecNo() : 0;
    QueryPledgedBonds();
    if (at > 0 && at <= QryImpawn->RecordCount())
        QryImpawn->SetRecNo(at);
}

void TfmZyqQuery::btnAdvQueryClick()
{
    EnsureDialog();
    // Cancelling leaves the present list as it is. An accepted dialog starts on the first row, as
    // a changed condition makes the old position meaningless.
    if (Dialog->exec() == QDialog::Accepted)
        QueryPledgedBonds();
}

void TfmZyqQuery::QueryPledgedBonds()
{
    EnsureDialog();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, also when Open throws.
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    QString op;
    GetOperatorNo(op);
    // The dataset is reused, so it is closed and its old SQL text and filter are cleared first; a
    // filter left over would hide rows of the new result.
    QryImpawn->Close();
    QryImpawn->SetSQLText(QString());
    QryImpawn->SetFiltered(false);
    QryImpawn->SetFilter(QString());
    QryImpawn->SetQueryName(QString::fromLatin1(kQueryName));
    // The operator always comes first and the optional parts follow, each bringing its own
    // separator. For operator 2 and account 1 it reads l_operator_no='2', a blank, the character
    // 1, then l_fund_id in ('1') and a blank.
    QryImpawn->SetQueryCondition(QStringLiteral("l_operator_no=") + QuotedSql(op.trimmed()) + QLatin1Char(' ') +
                                 Dialog->ConditionParts());
    QryImpawn->Open();
    QryImpawnAfterOpen();
    edtN->clear();
    try {
        if (!QryImpawn->IsEmpty())
            dbgrdh1->setFocus();
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("查询质押券失败！") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Overwrites the total column with pledgeable plus already pledged: 12000 and 8000 give 20000. It
// has to follow each Open, since a new result comes without these sums. If one of the three fields
// is missing or there are no rows, nothing is changed.
void TfmZyqQuery::QryImpawnAfterOpen()
{
    TKwField* total = QryImpawn->FindField(QStringLiteral("l_enableTotal_amount"));
    TKwField* enable = QryImpawn->FindField(QStringLiteral("l_enable_amount"));
    TKwField* pledged = QryImpawn->FindField(QStringLiteral("l_impawn_amount"));
    if (!total || !enable || !pledged || QryImpawn->IsEmpty())
        return;
    const int t = total->Index(), e = enable->Index(), p = pledged->Index();
    QryImpawn->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        // Each amount is cut to a whole number before the addition, so 10.6 and 5.7 give 15. A
        // text that is no number, an empty one included, counts as 0.
        const qint64 sum = qint64(QryImpawn->ValueAt(Row, e).toDouble()) + qint64(QryImpawn->ValueAt(Row, p).toDouble());
        Texts.Set(t, QString::number(sum));
    });
    // Puts the cursor on the first row; the plain query moves it on from here afterwards.
    QryImpawn->First();
}

void TfmZyqQuery::btnPrintClick()
{
    TGridPrinter printer(this);
    printer.DBGridEh = dbgrdh1;
    QString op;
    GetOperatorNo(op);
    // The footer names who prints only if a real name is found: with no operator, no match, or a
    // name that merely repeats the number, it is left out.
    const QString name = op.trimmed().isEmpty() ? QString() : OperatorName(op, TNameFallback::Nobody);
    if (!name.isEmpty() && name != op)
        printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
    printer.Landscape = true;
    printer.MarginsCm = 0.2;
    // The &[...] marks are placeholders for the printer to fill in, so they must stay as written.
    printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    printer.Preview(this);
}

void TfmZyqQuery::btnExportClick()
{
    QString file;
    // Xlsx is the starting choice; the dialog receives file and kind as variables and can change
    // both. If the user cancels, nothing is written.
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgrdh1, file, kind);
}

}  // namespace orders
