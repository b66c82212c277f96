/*
 * Writes the members of stock pools to an xlsx workbook, on one sheet or on one sheet per pool. A
 * run goes from btnOKClick to ExportTo, then through LoadPools, LoadMembers and WriteSheets, in
 * that order, because each step reads the queries that the steps before it opened. The node, funds
 * and pool types come from the desk window. One column list serves the whole run: its order sets
 * both the fields of the member query and the columns of the sheets. The flags running_ and stop_
 * let the user break off a run from within the event loop.
 */
#include "risk/stockpool/frmstockpoolexp.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/workbook.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmstockpool.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QVBoxLayout>

namespace risk {

namespace {

// Stands between the name=value parts of a condition; the parts contain commas and quotes
// themselves, so neither could serve.
const QChar kSep(0x01);
// The section for the form's stored choices. The constructor reads from it and WriteSetting writes
// to it, so the two must stay on the same name.
const QString kSection = QStringLiteral("uStockPoolExp");
// The import layout's always empty third column: a number the member query answers as such.
const QString kEmptyColumn = QStringLiteral("19850722");

const char* const kNoteLines[] = {
    "数据导出说明：",
    "导出：用于将当前节点下的全部证券导出，以便",
    "存档参考或方便以后导入；",
    "分股票池导出：将当前节点及节点下的所有股票",
    "池的证券导出到Excel文件中，每个Excel的Tab页",
    "对应一个股票池，Tab页的名称对应于股票池的名",
    "称；",
    "分股票池导出全部：将所有股票池(包括公司级",
    "和基金级)证券导出到Excel文件中，每个Excel",
    "的Tab页对应一个股票池，Tab页的名称对应于",
    "股票池的名称；",
    "导入需要模式：以股票池导入需要的格式导出股",
    "票池证券；",
    "标准模式：导出股票池中出现的所有字段",
};
// Compared with the start of a note line, colon included. The colon keeps "分股票池导出全部：" from being
// taken for "分股票池导出：", so the order of the entries does not matter.
const char* const kNoteHeadings[] = {"导出：", "分股票池导出：", "分股票池导出全部：", "导入需要模式：", "标准模式："};

QRadioButton* Radio(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QRadioButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A member field's cell: operator names, dates "yyyy-mm-dd" and times "hh:mm:ss" (Spelled
// for those fields); the rest as the query gives it.
QString CellText(const QString& Field, bool Spelled, const QString& Value)
{
    // Tested before the spelling, so PoolCellText does not get an empty value or the filler
    // number.
    if (Value.isEmpty() || Value == kEmptyColumn)
        return QString();
    return Spelled ? PoolCellText(Field, Value) : Value;
}

bool SpelledField(const QString& Field)
{
    const QString f = Field.toLower();
    return IsField(f, "l_operator_no") || IsField(f, "l_add_date") || IsField(f, "l_add_time");
}

// The destructor calls this, and an exception that leaves a destructor ends the program. A KwError
// is therefore logged here and goes no further; without a parameter store nothing is saved.
void WriteSetting(const QString& Key, const QString& Value)
{
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->WriteValue(kSection, Key, Value, nullptr);
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("保存导出设置失败:") + e.message(), 1);
    }
}

}  // namespace

// The order is the layout: the sheet's columns follow it one to one. The filler entry has a number
// where the others have a field name, and an empty title, so its column stays blank from top to
// bottom.
std::vector<TPoolExportColumn> ImportLayoutColumns()
{
    return {{QStringLiteral("vc_stock_name"), QStringLiteral("证券名称")},
            {QStringLiteral("vc_report_code"), QStringLiteral("证券代码")},
            {kEmptyColumn, QString()},
            {QStringLiteral("c_market_no"), QStringLiteral("市场名称")},
            {QStringLiteral("vc_memo"), QStringLiteral("备注")}};
}

// The pool's number comes first, whatever the columns are: WriteSheets reads it at position 0 and
// column c at position c + 1. The import layout gives
// "l_serial_id,vc_stock_name,vc_report_code,19850722,c_market_no,vc_memo", where the number is a
// literal that SQL answers with itself on each row, which keeps the positions aligned.
QString ExportFieldsSql(const std::vector<TPoolExportColumn>& Columns)
{
    QStringList fields{QStringLiteral("l_serial_id")};
    for (const TPoolExportColumn& c : Columns)
        fields << c.Field;
    return fields.join(QLatin1Char(','));
}

TfrmStockPoolExp::TfrmStockPoolExp(TfrmStockPool* Desk) : TKwForm(Desk), desk_(Desk)
{
    setObjectName(QStringLiteral("frmStockPoolExp"));
    SetCaption(QStringLiteral("股票池导出"));
    resize(520, 380);
    auto* root = new QVBoxLayout(Client());
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* kinds = new QGroupBox(QStringLiteral("导出控制"), Client());
    auto* kindLayout = new QVBoxLayout(kinds);
    rbExport = Radio(kinds, "rbExport", "导出");
    rbExportByPool = Radio(kinds, "rbExportByPool", "分股票池导出");
    rbExportAll = Radio(kinds, "rbExportAll", "分股票池导出全部");
    for (QRadioButton* b : {rbExport, rbExportByPool, rbExportAll})
        kindLayout->addWidget(b);
    auto* layouts = new QGroupBox(QStringLiteral("导出格式"), Client());
    auto* layoutLayout = new QVBoxLayout(layouts);
    rbImportLayout = Radio(layouts, "rbImportLayout", "导入需要模式");
    rbStandardLayout = Radio(layouts, "rbStandardLayout", "标准模式");
    layoutLayout->addWidget(rbImportLayout);
    layoutLayout->addWidget(rbStandardLayout);
    left->addWidget(kinds);
    left->addWidget(layouts);
    left->addStretch();
    body->addLayout(left);
    memoNote = new QTextEdit(Client());
    memoNote->setObjectName(QStringLiteral("memoNote"));
    memoNote->setReadOnly(true);
    QString html;
    for (const char* line : kNoteLines) {
        // Escaped before the headings are looked for, so the <b> tags added below stay markup. The
        // headings contain no character that escaping changes, so the match and the cut at
        // h.size() still fit.
        QString text = QString::fromUtf8(line).toHtmlEscaped();
        for (const char* heading : kNoteHeadings) {
            const QString h = QString::fromUtf8(heading);
            if (text.startsWith(h)) {
                text = QStringLiteral("<b>") + h + QStringLiteral("</b>") + text.mid(h.size());
                break;
            }
        }
        html += text + QStringLiteral("<br>");
    }
    memoNote->setHtml(html);
    body->addWidget(memoNote, 1);
    root->addLayout(body, 1);
    lblProgress = new QLabel(Client());
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    root->addWidget(lblProgress);
    // Has to run before the connect below, which needs btnOK to be set.
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    QryPools = new TKWQuery(this);
    QryPools->setObjectName(QStringLiteral("QryPools"));
    // LoadMembers and WriteSheets go through the records by index right after Open, so both
    // queries must wait for their answer.
    QryPools->SetSyncReq(true);
    QryStocks = new TKWQuery(this);
    QryStocks->setObjectName(QStringLiteral("QryStocks"));
    QryStocks->SetSyncReq(true);

    QString kind, layout;
    // The values are those the destructor writes: 1, 2 or 3 for the kind, 1 or 2 for the layout. A
    // missing or unknown value falls to the first button of its group, so one button in each group
    // is checked from the start.
    GetOperatorParam(kSection, QStringLiteral("ExpType"), QStringLiteral("1"), kind);
    GetOperatorParam(kSection, QStringLiteral("ExpPara"), QStringLiteral("1"), layout);
    (kind == QLatin1String("2") ? rbExportByPool : kind == QLatin1String("3") ? rbExportAll : rbExport)->setChecked(true);
    (layout == QLatin1String("2") ? rbStandardLayout : rbImportLayout)->setChecked(true);
}

// Saves the choices however the form was closed. The radio buttons can still be read here, because
// Qt deletes child widgets later, in the base class destructor.
TfrmStockPoolExp::~TfrmStockPoolExp()
{
    WriteSetting(QStringLiteral("ExpType"), rbExportAll->isChecked()      ? QStringLiteral("3")
                                            : rbExportByPool->isChecked() ? QStringLiteral("2")
                                                                          : QStringLiteral("1"));
    WriteSetting(QStringLiteral("ExpPara"), rbStandardLayout->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
}

// During a run the form does not close. A "yes" sets stop_, which writeRows looks at after each
// row, and the form stays open, so that the form and its queries outlive the loop still running
// below this call. Once the run has ended, the next attempt closes it.
void TfrmStockPoolExp::done(int Result)
{
    if (running_) {
        if (ShowYesNoBox(1, QStringLiteral("确实要中断导出吗?"), QStringLiteral("提示")))
            stop_ = true;
        return;
    }
    TKwForm::done(Result);
}

std::vector<TPoolExportColumn> TfrmStockPoolExp::Columns() const
{
    if (rbImportLayout->isChecked())
        return ImportLayoutColumns();
    // The member grid's columns in screen order, markets and security types by name.
    std::vector<TPoolExportColumn> columns;
    for (const auto& [field, title] : desk_->MemberGridColumns())
        columns.push_back({field, title});
    // Only the field changes and the title stays, so the column for c_market_no keeps its heading
    // but shows vc_market_name. The import layout has returned above and keeps the market's code.
    for (TPoolExportColumn& c : columns) {
        if (c.Field.compare(QLatin1String("c_market_no"), Qt::CaseInsensitive) == 0)
            c.Field = QStringLiteral("vc_market_name");
        else if (c.Field.compare(QLatin1String("c_stock_type"), Qt::CaseInsensitive) == 0)
            c.Field = QStringLiteral("vc_stocktype_name");
    }
    return columns;
}

void TfrmStockPoolExp::btnOKClick()
{
    // Tested before the dialog, so that no file name is asked for in vain.
    if (!desk_) {
        ShowErrorBox(QStringLiteral("formStockPool变量未初始化!"));
        return;
    }
    // Only the current format is written: the older one has no writer here.
    QFileDialog dialog(this, QStringLiteral("股票池导出"));
    dialog.setObjectName(QStringLiteral("StockPoolExpFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Excel 工作簿 (*.xlsx)")});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first();
    // The default suffix covers a name without one, so "pool" already arrives as "pool.xlsx". This
    // catches a different suffix: "pool.xls" becomes "pool.xls.xlsx".
    if (QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".xlsx");
    ExportTo(file);
}

// Opens QryPools with the pools to export; their order is also the order of the sheets. Kind is 1
// for one sheet, 2 for a sheet per pool of the node, 3 for a sheet per pool of the whole desk. On
// a KwError it shows a message itself and returns false, so the caller need not report it.
bool TfrmStockPoolExp::LoadPools(int Kind)
{
    TKWQuery* type = desk_->QryType;
    // Reads the current record of the desk's own query, so kinds 1 and 2 depend on the node
    // selected there. Kind 3 does not use it.
    const auto field = [type](const char* name) { return type->FieldByName(QString::fromLatin1(name)).AsString(); };
    QString company;
    GetCurrentCompanyNo(company);
    const QString types = desk_->VisiblePoolTypes();
    QStringList condition;
    if (Kind == 3) {
        QryPools->SetQueryName(QStringLiteral("STOCKPOOL_ExpAllByPool"));
        condition << QStringLiteral("stockpoolrognt='") + types + QLatin1Char('\'')
                  << QStringLiteral("l_company_no=") + company
                  << QStringLiteral("stockpoolrognt1='") + types + QLatin1Char('\'')
                  << QStringLiteral("stockpoolrognt2='") + types + QLatin1Char('\'')
                  // The funds the desk shows, as numbers: the gate takes no sub-query here.
                  << QStringLiteral("RightLimitSQL=") + BuildInListConditionFromText(QStringLiteral("a.l_fund_id"), 1,
                                                                                     desk_->VisibleFunds(),
                                                                                     QLatin1Char(','));
    } else if (!field("c_trade_type").isEmpty()) {
        const QString serial = field("l_serial_id");
        // For a node that is a pool, kind 2 sends its number twice, as the pool itself and as the
        // parent to search under, which brings in the pools below it. Kind 1 sends it once and
        // takes that pool alone.
        if (Kind == 2) {
            QryPools->SetQueryName(QStringLiteral("STOCKPOOL_ExpCurrentNodeByPool"));
            condition << QStringLiteral("l_serial_id=") + serial << QStringLiteral("l_fund_id=") + field("l_fund_id")
                      << QStringLiteral("l_dimlayer_id=") + field("l_dimlayer_id")
                      << QStringLiteral("l_parent_id=") + serial;
        } else {
            QryPools->SetQueryName(QStringLiteral("STOCKPOOL_ExpCurrentNode2"));
            condition << QStringLiteral("l_serial_id=") + serial;
        }
    } else {
        // A node without a c_trade_type stands for a fund and layer. Kinds 1 and 2 open the same
        // pools here and differ only in how WriteSheets spreads them over sheets.
        QryPools->SetQueryName(QStringLiteral("STOCKPOOL_ExpCurrentNode"));
        condition << QStringLiteral("stockpoolrognt='") + types + QLatin1Char('\'')
                  << QStringLiteral("l_fund_id=") + field("l_fund_id")
                  << QStringLiteral("l_dimlayer_id=") + field("l_dimlayer_id") << QStringLiteral("l_company_no=") + company;
    }
    try {
        QryPools->Close();
        QryPools->SetQueryCondition(condition.join(kSep));
        QryPools->Open();
        return true;
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("股票池导出失败01:") + QryPools->QueryCondition() + QStringLiteral(" ") + e.message(),
                     1);
        ShowMessageBox(QStringLiteral("股票池导出失败01"), QStringLiteral("提示"));
        return false;
    }
}

// Opens QryStocks with the members to write. For kinds 1 and 2 QryPools must be open already,
// since its numbers limit the query. Columns must be the list later given to WriteSheets, which
// finds the fields by position.
bool TfrmStockPoolExp::LoadMembers(const std::vector<TPoolExportColumn>& Columns, int Kind)
{
    QString company;
    GetCurrentCompanyNo(company);
    QStringList assets;
    {
        TMemStoreRef<IAsset> cache("Asset");
        QStringList units;
        if (cache.get())
            cache->FillAssets(units, desk_->VisibleFunds(), QString(), QString(), QString(), QString());
        // A unit is text divided by '|', and its first part is the asset's number: "101|x|y" gives
        // "101".
        for (const QString& u : units)
            assets << u.section(QLatin1Char('|'), 0, 0);
    }
    // No assets must mean no match, not no limit. The empty text is replaced below by "1 = 0",
    // which no row meets.
    const QString assetCondition = assets.isEmpty() ? QString()
                                                    : BuildInListCondition(QStringLiteral("tus.L_ASSET_ID"), 1, assets);
    QStringList condition{
        QStringLiteral("FieldsSQL=") + ExportFieldsSql(Columns),
        QStringLiteral("AssetIdInSQL=") + (assetCondition.isEmpty() ? QStringLiteral("1 = 0") : assetCondition),
        QStringLiteral("FundIdsSQL=") +
            BuildInListConditionFromText(QStringLiteral("a.l_fund_id"), 1, desk_->VisibleFunds(), QLatin1Char(',')),
        QStringLiteral("l_company_no=") + company,
        QStringLiteral("stockpoolrognt='") + desk_->VisiblePoolTypes() + QLatin1Char('\'')};
    if (Kind != 3) {
        // Pools 12 and 15 give "where l_serial_id in (12,15)". Without any pool -1 fills the list,
        // because SQL rejects an empty one. Kind 3 sends no such limit; there WriteSheets drops
        // members of pools that are not in QryPools, as it looks rows up by pool.
        QStringList serials;
        const int serial = QryPools->FieldByName(QStringLiteral("l_serial_id")).Index();
        for (int r = 0; r < QryPools->RecordCount(); ++r)
            serials << QString::number(QryPools->ValueAt(r, serial).toLongLong());
        condition << QStringLiteral("ConditionSQL=where l_serial_id in (") +
                         (serials.isEmpty() ? QStringLiteral("-1") : serials.join(QLatin1Char(','))) + QLatin1Char(')');
    }
    try {
        QryStocks->Close();
        QryStocks->SetQueryName(QStringLiteral("STOCKPOOL_TradeStock"));
        QryStocks->SetQueryCondition(condition.join(kSep));
        QryStocks->Open();
        return true;
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("股票池导出失败02:") + e.message() + QStringLiteral(" ") + QryStocks->QueryCondition(),
                     1);
        ShowMessageBox(QStringLiteral("股票池导出失败02:") + e.message(), QStringLiteral("提示"));
        return false;
    }
}

// Lays the members out by pool and saves the workbook. It returns false, without reaching Save, if
// a pool's name cannot serve as a sheet name or the user stops the run.
bool TfrmStockPoolExp::WriteSheets(const QString& FileName, const std::vector<TPoolExportColumn>& Columns, bool PerPool)
{
    struct Pool {
        qint64 Serial;
        QString Name;
    };
    std::vector<Pool> pools;
    const int serialField = QryPools->FieldByName(QStringLiteral("l_serial_id")).Index();
    const int nameField = QryPools->FieldByName(QStringLiteral("vc_trade_name")).Index();
    for (int r = 0; r < QryPools->RecordCount(); ++r)
        pools.push_back({QryPools->ValueAt(r, serialField).toLongLong(), QryPools->ValueAt(r, nameField).toString()});
    if (PerPool) {
        // Every pool's name must make a sheet's, the empty ones' too: the file shows them all
        // or none.
        QSet<QString> names;
        // All names are checked before the workbook is created, so a bad last name does not come
        // to light after the other sheets are written.
        for (const Pool& p : pools) {
            QString reason;
            if (!CheckPoolName(p.Name, reason)) {
                // Both values go in with a single arg call, which replaces the markers in one
                // pass; a pool name that itself contains "%2" is shown as it is.
                ShowMessageBox(QStringLiteral("维度名称(%1)%2,无法导出").arg(p.Name, reason), QStringLiteral("提示"));
                return false;
            }
            // Sheet names are told apart without case.
            if (names.contains(p.Name.toLower())) {
                ShowMessageBox(QStringLiteral("存在同名维度(%1),无法导出").arg(p.Name), QStringLiteral("提示"));
                return false;
            }
            names.insert(p.Name.toLower());
        }
    }
    // Members by pool, in the query's order.
    QHash<qint64, std::vector<int>> rowsOf;
    // Keeps row numbers, not copies of the records. Members of pools 7, 9, 7 give 7 → {0, 2} and 9
    // → {1}, so one pass over the query serves all sheets.
    for (int r = 0; r < QryStocks->RecordCount(); ++r)
        rowsOf[QryStocks->ValueAt(r, 0).toLongLong()].push_back(r);

    // Worked out once per column, since the answer depends on the field alone and the cells may be
    // many.
    std::vector<bool> spelled;
    for (const TPoolExportColumn& c : Columns)
        spelled.push_back(SpelledField(c.Field));
    TWorkbookWriter book(FileName);
    // Counts rows across all sheets, so events are handled after every tenth row even if each pool
    // has only a few.
    int written = 0;
    // Row 0 takes the titles and the members start at row 1, so a sheet without members still has
    // its headings. The result is false once the user has stopped the run.
    const auto writeRows = [&](int sheet, const std::vector<int>& rows) {
        for (size_t c = 0; c < Columns.size(); ++c)
            book.WriteText(sheet, 0, int(c), Columns[c].Title, TWorkbookWriter::Title);
        int at = 1;
        for (int r : rows) {
            for (size_t c = 0; c < Columns.size(); ++c)
                book.WriteText(sheet, at, int(c),
                               CellText(Columns[c].Field, spelled[c], QryStocks->ValueAt(r, int(c) + 1).toString()),
                               TWorkbookWriter::Text);
            ++at;
            // The user may stop the export between rows.
            if (++written % 10 == 0)
                QCoreApplication::processEvents();
            // processEvents above is where done can run and set stop_, so a stop takes effect at
            // the end of the row just written.
            if (stop_)
                return false;
        }
        return true;
    };
    if (!PerPool) {
        lblProgress->setText(QStringLiteral("正在导出股票池..."));
        std::vector<int> rows;
        // Follows the order of QryPools, then the member query's order within each pool. value
        // gives an empty list for a pool without members.
        for (const Pool& p : pools)
            for (int r : rowsOf.value(p.Serial))
                rows.push_back(r);
        if (!writeRows(book.AddSheet(), rows))
            return false;
    } else {
        for (size_t i = 0; i < pools.size(); ++i) {
            // Counts the pools without members too, so the number shown can run ahead of the
            // sheets written.
            lblProgress->setText(QStringLiteral("正在导出第%1个股票池,总共%2个").arg(i + 1).arg(pools.size()));
            const auto found = rowsOf.constFind(pools[i].Serial);
            // A pool without members gets no sheet.
            if (found == rowsOf.cend() || found->empty())
                continue;
            if (!writeRows(book.AddSheet(pools[i].Name), *found))
                return false;
        }
    }
    // Reached only when all rows are written; a stopped run has returned before this.
    book.Save();
    return true;
}

// Runs one export from start to end and returns true only if the workbook was saved. On false
// after a load error or a refused name the message has already been shown; a run the user stopped
// ends without one.
bool TfrmStockPoolExp::ExportTo(const QString& FileName)
{
    if (!desk_) {
        ShowErrorBox(QStringLiteral("formStockPool变量未初始化!"));
        return false;
    }
    const int kind = rbExportAll->isChecked() ? 3 : rbExportByPool->isChecked() ? 2 : 1;
    // Kind and columns are read once, before the run. The event loop turns while rows are written,
    // and a radio button clicked then must not change the columns under the open query.
    const std::vector<TPoolExportColumn> columns = Columns();
    // A stop from an earlier run would otherwise end this one after its first row.
    stop_ = false;
    running_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    try {
        if (LoadPools(kind) && LoadMembers(columns, kind)) {
            done = WriteSheets(FileName, columns, kind != 1);
            if (done) {
                // Override cursors form a stack. The wait cursor is taken off for the message box
                // and set again after it, here and in the catch, so that the single restore at the
                // end matches on all paths.
                QApplication::restoreOverrideCursor();
                ShowMessageBox(QStringLiteral("导出完成."), QStringLiteral("提示"));
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("导出过程中出错:") + e.message(), 1);
        QApplication::restoreOverrideCursor();
        ShowMessageBox(QStringLiteral("导出过程中出错:") + e.message(), QStringLiteral("提示"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    lblProgress->clear();
    // From here on done closes the form again instead of asking about a stop.
    running_ = false;
    return done;
}

}  // namespace risk
