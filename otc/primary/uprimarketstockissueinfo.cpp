/*
 * Lists bond issues in a grid and hands the selected one's values to callers as text.
 * RefreshIssueList builds the SQL from the check box and passes it to ReloadQuery, which reopens
 * the query and returns to the bond that was current. The grid model draws its cells through
 * IssueCellText, which CurrentText also uses, so both give the same wording. Two connections made
 * in setupUi keep the grid's current row and the query's record in step.
 */
#include "otc/primary/uprimarketstockissueinfo.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "instructions/engine/instrcache.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace otc {

namespace cache = instructions::cache;

namespace {

constexpr uint8_t kS = kwfield::ftString;

// Numbers and dates are declared as strings too; their display form is made in IssueCellText. The
// names must match the aliases in IssueStatement, because cells are looked up by name.
// VC_INTER_CODE has to stay at position 2, the column ReloadQuery selects.
const TDataGridColumn kColumns[] = {
    {"C_MARKET_NO", kS, 0, "市场代码"},
    {"VC_REPORT_CODE", kS, 0, nullptr, "", 0, false},
    {"VC_INTER_CODE", kS, 0, "证券代码"},
    {"VC_STOCK_NAME", kS, 0, "证券名称"},
    {"C_STOCK_TYPE", kS, 0, "证券类别"},
    {"L_ISSUER_ID", kS, 0, "发行人"},
    {"C_BID_TARGET", kS, 0, nullptr, "", 0, false},
    {"EN_FACE_PRICE", kS, 0, nullptr, "", 0, false},
    {"EN_ISSUE_AMOUNT", kS, 0, "发行总额(张)"},
    {"EN_EARNEST_RATIO", kS, 0, "定金比例"},
    {"EN_LOWER_PRICE", kS, 0, "价格下限(元)"},
    {"EN_UPPER_PRICE", kS, 0, "价格上限(元)"},
    {"VC_ISSUE_TERM", kS, 0, "发行时间区间"},
    {"L_PAY_LIMIT_DATE", kS, 0, "缴款截止日"},
    {"L_LOT_DATE", kS, 0, "中签日"},
    {"VC_LOCKEDDATE_CONTENT", kS, 0, "锁定期信息"},
    {"C_ASSURE_TYPE", kS, 0, "担保"},
    {"C_PAY_INTEREST_TYPE", kS, 0, "付息类型"},
    {"C_INTEREST_RATE_TYPE", kS, 0, "利率类型"},
    {"EN_BOND_INTEREST_RATE", kS, 0, "债券利率(%)"},
    {"L_PAY_INTEREST_INTERVAL", kS, 0, "付息间隔(年)"},
    {"L_DURATION", kS, 0, "期限(年)"},
    {"C_CREDIT_LEVEL", kS, 0, "债券信用级别"},
    {"L_BEGIN_INTEREST_DATE", kS, 0, "起息日期"},
    {"VC_INVESTOR_CHOICE_RIGHT", kS, 0, "投资人选择权"},
    {"VC_ISSUER_CHOICE_RIGHT", kS, 0, "发行人选择权"},
    {"VC_ISSUER_NAME", kS, 0, nullptr, "", 0, false},
    {"EN_ISSUE_RATE", kS, 0, nullptr, "", 0, false},
    {"EN_FACE_VALUES", kS, 0, nullptr, "", 0, false},
};

// The coded columns shown by their dictionary's item texts.
int DictionaryOf(const QString& Field)
{
    if (IsField(Field, "C_PAY_INTEREST_TYPE"))
        return 10081;
    if (IsField(Field, "C_INTEREST_RATE_TYPE"))
        return 40359;
    if (IsField(Field, "C_CREDIT_LEVEL"))
        return 110000;
    if (IsField(Field, "VC_INVESTOR_CHOICE_RIGHT"))
        return 10072;
    if (IsField(Field, "VC_ISSUER_CHOICE_RIGHT"))
        return 10074;
    // Zero means the column has no dictionary; IssueCellText tests it as false and leaves the text
    // as it is.
    return 0;
}

// Turns "20240315" into "2024-03-15". Text of another length, such as "0" or an empty value, comes
// back unchanged.
QString DateText(const QString& Date)
{
    return Date.size() == 8 ? Date.left(4) + QLatin1Char('-') + Date.mid(4, 2) + QLatin1Char('-') + Date.mid(6, 2) : Date;
}

int FieldIndex(TKwDataSet& Query, const QString& Field)
{
    const TKwField* f = Query.FindField(Field);
    return f ? f->Index() : -1;
}

}  // namespace

QString IssueCellText(TKwDataSet& Query, int Row, const QString& Field)
{
    const int i = FieldIndex(Query, Field);
    // An unknown column or a row outside the result gives an empty text. That covers row -1, which
    // a caller gets from RecNo() - 1 when no record is current.
    if (i < 0 || Row < 0 || Row >= Query.RecordCount())
        return QString();
    const QString text = Query.TextAt(Row, i).trimmed();
    // The stored amount is shown divided by 100: "12345600" becomes "123,456.00". Text that is not
    // a number counts as 0.
    if (IsField(Field, "EN_ISSUE_AMOUNT"))
        return FormatFloatMask(text.toDouble() / 100, u"###,##0.00");
    // The stored rate is a fraction and the column shows percent: 0.0325 becomes "3.25". Twelve
    // significant digits keep binary rounding noise out of the cell.
    if (IsField(Field, "EN_BOND_INTEREST_RATE"))
        return QString::number(text.toDouble() * 100, 'g', 12);
    if (IsField(Field, "L_PAY_LIMIT_DATE") || IsField(Field, "L_BEGIN_INTEREST_DATE"))
        return DateText(text);
    if (IsField(Field, "C_STOCK_TYPE")) {
        TMemStoreRef<IStockType> types("StockType");
        // A type's name depends on market and code together. A result without a market column is
        // read as market "5", and a type that is not found shows its raw code.
        const int market = FieldIndex(Query, QStringLiteral("C_MARKET_NO"));
        const RStocktype* t = types.get()
                                  ? types->GetStockType(
                                        market >= 0 ? Query.TextAt(Row, market).trimmed() : QStringLiteral("5"), text)
                                  : nullptr;
        return t ? cache::Text(t->Name) : text;
    }
    if (const int dictionary = DictionaryOf(Field)) {
        const QString name = cache::DictionaryText(dictionary, text);
        // A code the dictionary does not know stays visible as the code instead of leaving the
        // cell blank.
        return name.isEmpty() ? text : name;
    }
    return text;
}

TPriMarketStockIssueInfo::TPriMarketStockIssueInfo(QWidget* Owner) : TBaseFrame(Owner)
{
    setupUi();
}

TPriMarketStockIssueInfo::~TPriMarketStockIssueInfo() = default;

void TPriMarketStockIssueInfo::setupUi()
{
    setObjectName(QStringLiteral("PriMarketStockIssueInfo"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* tip = new QWidget(this);
    tip->setObjectName(QStringLiteral("pnlTip"));
    auto* t = new QHBoxLayout(tip);
    t->setContentsMargins(4, 2, 4, 2);
    lblTip = new QLabel(QStringLiteral("按F5刷新列表"), tip);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    chkStockInfo = new QCheckBox(QStringLiteral("显示已发行结束的证券基本信息"), tip);
    chkStockInfo->setObjectName(QStringLiteral("chkStockInfo"));
    t->addWidget(lblTip);
    t->addStretch(1);
    t->addWidget(chkStockInfo);
    qryStockIssueInfo = new TKwDataSet(this);
    qryStockIssueInfo->setObjectName(QStringLiteral("qryStockIssueInfo"));
    // ReloadQuery locates a bond and reads RecNo directly after Open, so the rows have to be there
    // by then.
    qryStockIssueInfo->SetSyncReq(true);
    model_ = new TDataGridModel(qryStockIssueInfo, this);
    model_->Text = [this](int Row, const QString& Field, const QString&) {
        return IssueCellText(*qryStockIssueInfo, Row, Field);
    };
    // Rows past their payment limit in red (the statement always brings the limit).
    model_->Colour = [this](int Row) {
        // Dates compare as yyyymmdd numbers: 20240314 is before 20240315 and turns red, while a
        // limit equal to the business day stays plain. Raw is needed here, since the dashed
        // display text would convert to 0 and colour the row red.
        return model_->Raw(Row, QLatin1StringView("L_PAY_LIMIT_DATE")).toInt() < GetBusinessDate() ? QColor(Qt::red)
                                                                                                   : QColor();
    };
    dbgdStockIssueInfo = MakeDataGrid(this, QStringLiteral("dbgdStockIssueInfo"),
                                      {.model = model_, .rowHeader = true, .rowHeight = 20});
    InstallColumns(dbgdStockIssueInfo, model_, kColumns);
    l->addWidget(dbgdStockIssueInfo, 1);
    l->addWidget(tip);
    // The clicked signal answers the user only; setting the box from code does not reload the
    // list, so such a caller has to call RefreshIssueList.
    connect(chkStockInfo, &QCheckBox::clicked, this, [this] { RefreshIssueList(); });
    // The grid's row follows the query's, and a click moves the query.
    connect(qryStockIssueInfo, &TKwDataSet::CurrentChanged, this, [this](int row) {
        // Both directions compare rows before they write, which stops the grid and the query from
        // calling each other endlessly. With no current cell the column is -1, so qMax picks
        // column 0.
        if (row >= 0 && dbgdStockIssueInfo->currentIndex().row() != row)
            dbgdStockIssueInfo->setCurrentIndex(model_->index(row, qMax(0, dbgdStockIssueInfo->currentIndex().column())));
    });
    connect(dbgdStockIssueInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // RecNo counts from 1 and grid rows from 0: grid row 0 is record 1.
                if (current.isValid() && qryStockIssueInfo->Active() && qryStockIssueInfo->RecNo() != current.row() + 1)
                    qryStockIssueInfo->SetRecNo(current.row() + 1);
            });
}

QString TPriMarketStockIssueInfo::IssueStatement() const
{
    // The four tables are inner joined, so a bond lacking a row in one of them is not listed. For
    // interest type '2' the interval is 1.0 divided by the stored frequency, so 2 gives 0.5 and
    // null or 0 gives 0; other types show the bond's whole term.
    QString sql = QStringLiteral(
        "select c.c_market_no C_MARKET_NO, b.vc_report_code VC_REPORT_CODE, a.vc_inter_code VC_INTER_CODE, "
        "b.vc_stock_name VC_STOCK_NAME, b.c_stock_type C_STOCK_TYPE, d.l_issuer_id L_ISSUER_ID, "
        "a.c_bid_target C_BID_TARGET, c.en_face_price EN_FACE_PRICE, a.l_issue_amount EN_ISSUE_AMOUNT, "
        "a.en_earnest_ratio EN_EARNEST_RATIO, a.en_lower_price EN_LOWER_PRICE, a.en_upper_price EN_UPPER_PRICE, "
        "a.vc_issue_term VC_ISSUE_TERM, a.l_pay_limit_date L_PAY_LIMIT_DATE, a.l_lot_date L_LOT_DATE, "
        "a.vc_lockeddate_content VC_LOCKEDDATE_CONTENT, a.c_assure_type C_ASSURE_TYPE, "
        "c.c_pay_interest_type C_PAY_INTEREST_TYPE, c.c_interest_type C_INTEREST_RATE_TYPE, "
        "c.en_year_rate EN_BOND_INTEREST_RATE, decode(c.c_pay_interest_type, '2', decode(nvl(c.en_pay_inteval, 0), 0, 0, "
        "1.0 / c.en_pay_inteval), c.en_exist_limite) L_PAY_INTEREST_INTERVAL, c.en_exist_limite L_DURATION, "
        "c.c_outer_appraise C_CREDIT_LEVEL, c.l_begincal_date L_BEGIN_INTEREST_DATE, "
        "c.c_investor_operation_type VC_INVESTOR_CHOICE_RIGHT, c.c_publisher_operation_type VC_ISSUER_CHOICE_RIGHT, "
        "d.vc_issuer_name VC_ISSUER_NAME, a.en_issue_rate EN_ISSUE_RATE, b.en_face_values EN_FACE_VALUES "
        "from tstockissueinfo a, tstockinfo b, tbondproperty c, tissuer d where a.vc_inter_code = b.vc_inter_code and "
        "b.vc_inter_code = c.vc_inter_code and b.l_company_id = d.l_issuer_id and c.c_market_no = '5'");
    // This condition is the one place that brings in :day, and ReloadQuery binds the parameter
    // only when it finds it in the text. It must be added before the order by.
    if (!chkStockInfo->isChecked())
        sql += QStringLiteral(" and a.l_pay_limit_date >= :day");
    return sql + QStringLiteral(" order by a.vc_inter_code");
}

void TPriMarketStockIssueInfo::RefreshIssueList()
{
    const QString sql = IssueStatement();
    ReloadQuery(*qryStockIssueInfo, sql);
    WriteDebugLog(QStringLiteral("刷新债券发行信息:") + sql);
}

// The final selection goes to this frame's own grid through model_, so Query is expected to be the
// data set behind that model.
bool TPriMarketStockIssueInfo::ReloadQuery(TKwDataSet& Query, const QString& Statement)
{
    // The current bond's code has to be read before Close, which gives up the row.
    const QString keep = Query.Active() && !Query.IsEmpty() ? Query.FieldByName(QStringLiteral("VC_INTER_CODE")).AsString()
                                                            : QString();
    Query.Close();
    Query.SetSQLText(Statement);
    if (Statement.contains(QLatin1String(":day")))
        Query.ParamByName(QStringLiteral("day")).Value = GetBusinessDate();
    Query.Open();
    if (!keep.isEmpty())
        Query.Locate(QStringLiteral("VC_INTER_CODE"), keep);
    // An empty result has no record to select. Otherwise the cell in column 2, the bond code,
    // becomes current.
    if (Query.RecNo() > 0)
        dbgdStockIssueInfo->setCurrentIndex(model_->index(Query.RecNo() - 1, 2));
    return true;
}

// Moves the query only; the grid follows through the CurrentChanged connection. Returns false when
// the list has not been opened yet or the code is not in it.
bool TPriMarketStockIssueInfo::LocateIssue(const QString& InterCode)
{
    if (!qryStockIssueInfo->Active())
        return false;
    return qryStockIssueInfo->Locate(QStringLiteral("VC_INTER_CODE"), InterCode);
}

// The text is formatted for display, with grouped amounts, dashed dates and names instead of
// codes, so callers should not parse it as a raw value.
QString TPriMarketStockIssueInfo::CurrentText(const QString& Field)
{
    if (!qryStockIssueInfo->Active() || qryStockIssueInfo->IsEmpty())
        return QString();
    return IssueCellText(*qryStockIssueInfo, qryStockIssueInfo->RecNo() - 1, Field);
}

}  // namespace otc
