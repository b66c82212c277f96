/*
 * Lists the operator's own bulk-trade entrusts, current or historical, and withdraws the selected
 * one. The constructor adds the filter boxes and the cell hooks, then FormCreate defines the
 * fields and loads the list. RefreshList opens the statement that ListSql builds from the history
 * flag, the filter boxes and the query condition, then sets up the grid's columns again. A row
 * change decides whether withdrawing is allowed. btnBackClick, for entrusts it sends itself,
 * writes the status ahead of the withdrawal, puts it back on failure and reloads the list.
 */
#include "orders/posttrade/deals/bulkentructioncheck.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/instrcache.h"
#include "orders/posttrade/deals/checkqrydlgs.h"
#include "orders/posttrade/fixedincomedealdef.h"
#include "orders/quick/urgententrustwithdrawservice.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace orders {

namespace cache = instructions::cache;

namespace {

// Grid order, then what the page reads beside the grid (no title, not shown).
const TDataGridColumn kColumns[] = {
    {"L_DATE", kwfield::ftInteger, 0, "日期"},
    {"L_DAILY_INSTRUCTION_NO", kwfield::ftInteger, 0, "指令序号"},
    {"L_ENTRUST_SERIAL_NO", kwfield::ftInteger, 0, "委托序号"},
    {"L_FUND_ID", kwfield::ftInteger, 0, "账户"},
    {"L_BASECOMBI_ID", kwfield::ftInteger, 0, "单元"},
    {"C_INVEST_TYPE", kwfield::ftString, 1, "投资类型"},
    {"VC_INTER_CODE", kwfield::ftString, 16, "证券代码"},
    {"VC_STOCK_NAME", kwfield::ftString, 16, "证券名称"},
    {"C_ENTRUST_DIRECTION", kwfield::ftString, 4, "委托方向"},
    {"EN_ENTRUST_PRICE", kwfield::ftFloat, 0, "委托价格"},
    {"L_ENTRUST_AMOUNT", kwfield::ftFloat, 0, "委托数量"},
    {"EN_BALANCE", kwfield::ftFloat, 0, "委托金额"},
    {"C_ENTRUST_STATUS", kwfield::ftString, 1, "委托状态"},
    {"EN_BUSIN_BALANCE", kwfield::ftFloat, 0, "成交金额"},
    {"L_BUSIN_AMOUNT", kwfield::ftFloat, 0, "成交数量"},
    {"C_DEAL_EXECUTE_STATUS", kwfield::ftString, 1, "成交状态"},
    {"VC_STOCKHOLDER_ID", kwfield::ftString, 20, "股东代码"},
    {"VC_SEAT_ID", kwfield::ftString, 20, "持仓席位"},
    {"vc_report_seat", kwfield::ftString, 20, "交易席位"},
    {"vc_exe_seat", kwfield::ftString, 20, "交易席位"},
    {"L_INPUT_OPERATOR", kwfield::ftInteger, 0, "下达人"},
    {"L_CHECK_OPERATOR", kwfield::ftInteger, 0, "复核人"},
    {"C_CHECK_STATUS", kwfield::ftString, 1, "状态"},
    {"L_OPERATOR_NO", kwfield::ftInteger, 0, "操作员"},
    {"L_RIVAL_ID", kwfield::ftInteger, 0, "交易对手"},
    {"L_CHECK_DATE", kwfield::ftInteger, 0, "复核日期"},
    {"VC_RIVAL_SEAT", kwfield::ftString, 6, "对手席位号"},
    {"VC_ENGAGED_NO", kwfield::ftString, 8, "约定号"},
    {"VC_REMARK", kwfield::ftString, 20, "失败原因"},
    {"L_INDEX_DAILY_MODIFY", kwfield::ftInteger, 0, "", "", 0, false},
    {"C_MARKET_NO", kwfield::ftString, 1, "", "", 0, false},
    {"L_REPORT_SERIAL_NO", kwfield::ftInteger, 0, "", "", 0, false},
    {"C_ENTRUST_EXECUTE_STATUS", kwfield::ftString, 1, "", "", 0, false},
    {"l_confirm_no", kwfield::ftInteger, 0, "", "", 0, false},
    {"C_LAUNCH_FLAG", kwfield::ftString, 1, "", "", 0, false},
};

// These carry titles and count as shown in kColumns, so it takes this second list to keep them out
// of the grid.
const char* const kHiddenColumns[] = {"L_INPUT_OPERATOR", "L_CHECK_OPERATOR", "C_CHECK_STATUS", "vc_exe_seat",
                                      "L_RIVAL_ID",       "L_CHECK_DATE",     "VC_REMARK",      "VC_STOCKHOLDER_ID",
                                      "VC_SEAT_ID",       "vc_report_seat"};

}  // namespace

// The order matters: the last call already loads the list, so the filter boxes that ListSql reads
// and the hooks that draw the cells have to exist by then.
TBulkEntructionCheckForm::TBulkEntructionCheckForm(QWidget* Owner, const QString& PageMode)
    : TDealCheckPage(Owner, PageMode, "BulkEntructionCheckForm")
{
    SetCaption(QStringLiteral("大宗交易委托查询"));
    ckbDealed = AddFilterBox("ckbDealed", "显示已成交");
    ckbCancel = AddFilterBox("ckbCancel", "显示已撤销");
    chkCheck = AddFilterBox("chkCheck", "显示复核通过");
    chkFail = AddFilterBox("chkFail", "显示复核通过但确认失败");
    chkCancel = AddFilterBox("chkCancel", "显示复核拒绝");
    for (TKwCheckBox* hidden : {chkCheck, chkFail, chkCancel})
        hidden->hide();
    connect(ckbDealed, &QAbstractButton::clicked, this, [this] { RefreshList(); });
    connect(ckbCancel, &QAbstractButton::clicked, this, [this] { RefreshList(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });

    dsApplyExeInfo->OnGetText = [this](int Row, const QString& F, const QVariant& Value, bool& Handled) -> QString {
        const QString V = Value.toString().trimmed();
        QString text = DealCellText(F, V, Text(Row, "VC_INTER_CODE"), Handled);
        if (Handled)
            return text;
        Handled = true;
        if (IsField(F, "l_date"))
            return FormatIntDateText(V);
        if (IsField(F, "c_invest_type"))
            return GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1") ? cache::DictionaryText(40351, V)
                                                                                         : QString();
        if (IsField(F, "en_entrust_price"))
            return DealPriceText(Value, Text(Row, "VC_INTER_CODE"));
        // A missing number stays blank instead of showing as 0. A quantity of 10000 shows as
        // 10,000 here, and a balance of 105000 as 105,000.00 in the branch below.
        if (IsField(F, "l_entrust_amount") || IsField(F, "l_busin_amount"))
            return V.isEmpty() ? QString() : FormatFloatMask(Value.toDouble(), u"#,##0");
        if (IsField(F, "en_balance") || IsField(F, "en_busin_balance"))
            return V.isEmpty() ? QString() : FormatFloatMask(Value.toDouble(), u"#,##0.00");
        if (IsField(F, "c_entrust_status"))
            return cache::DictionaryText(40102, V);
        if (IsField(F, "c_deal_execute_status") || IsField(F, "c_entrust_execute_status"))
            return cache::DictionaryText(40311, V);
        // The statement fills this field with the deal execution status, which is no review
        // result, so the cell is kept blank.
        if (IsField(F, "c_check_status"))
            return QString();
        Handled = false;
        return QString();
    };
    // Status '9' is red and '7' dark red, the two that the cancelled and dealt boxes add to the
    // list. For the rest, the invalid QColor names no colour.
    dsApplyExeInfo->OnCellColor = [this](int Row, const QString&) {
        const QString status = Text(Row, "C_ENTRUST_STATUS");
        if (status == QLatin1String("9"))
            return QColor(Qt::red);
        if (status == QLatin1String("7"))
            return QColor(128, 0, 0);
        return QColor();
    };
    FormCreate();
}

void TBulkEntructionCheckForm::FormCreate()
{
    cdsCondition = TConditionRows{};
    // An unset parameter counts as '0', so the investment type column is left out then too,
    // although ListSql still selects it.
    const bool investType = GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0");
    for (const TDataGridColumn& c : kColumns) {
        // Without investment types the column is not there at all.
        if (!investType && qstrcmp(c.field, "C_INVEST_TYPE") == 0)
            continue;
        // The execution seat is no column of the statement: it stays blank.
        kwqyApplyExeInfo->AddField(QString::fromLatin1(c.field), c.type, c.size, false,
                                   qstrcmp(c.field, "vc_exe_seat") == 0 ? TKwFieldDef::fkInternalCalc : TKwFieldDef::fkData);
    }
    // Cleared before the first load, because ListSql chooses its tables by it.
    HistoryFlag = false;
    RefreshList();
}

// History swaps both tables, instructions and entrusts, so an entrust is matched with an
// instruction from the same side.
QString TBulkEntructionCheckForm::ListSql() const
{
    const QString instr = HistoryFlag ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    // The column of the entrust's instruction version, its first row.
    const auto sub = [&](const char* Column, const char* Alias) {
        // rownum = 1 keeps this a scalar sub-select: a second matching row would otherwise be an
        // error, and no matching row gives null.
        return QStringLiteral("(select c.%1 from %2 c where c.l_daily_instruction_no = a.l_daily_instruction_no and "
                              "c.l_index_daily_modify = a.l_index_daily_modify and c.l_date = a.l_date and rownum = 1) %3")
            .arg(QLatin1String(Column), instr, QLatin1String(Alias));
    };
    // Some columns only fill the page's field list under another name: the security code comes
    // again as vc_stock_name, and the entrust's operator serves as both input and check operator.
    QString sql = QStringLiteral(
        "select a.l_daily_instruction_no, a.l_date, a.l_entrust_serial_no, a.l_index_daily_modify, a.l_fund_id, "
        "a.c_market_no, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.vc_inter_code vc_stock_name, "
        "a.c_entrust_direction, a.en_entrust_price, a.l_entrust_amount, a.en_balance, a.c_entrust_status, "
        "a.l_busin_amount, a.en_busin_balance, a.l_report_serial_no, a.l_operator_no, a.l_operator_no l_input_operator, "
        "a.l_operator_no l_check_operator, a.c_entrust_status, ");
    sql += sub("c_entrust_execute_status", "c_entrust_execute_status") + QStringLiteral(", ") +
           sub("c_deal_execute_status", "c_deal_execute_status") + QStringLiteral(", ") +
           sub("c_deal_execute_status", "c_check_status") + QStringLiteral(", ");
    // More fillers: the check date is the entrust date, vc_remark is the seat, and l_confirm_no is
    // 0. None of them tells anything about a review.
    sql += QStringLiteral("a.vc_stockholder_id, a.vc_seat_id, ") + sub("l_trade_rival_no", "l_rival_id") +
           QStringLiteral(", a.l_date l_check_date, a.vc_seat_id vc_remark, 0 l_confirm_no, a.vc_report_seat, "
                          "a.c_launch_flag, a.VC_RIVAL_SEAT, a.VC_ENGAGED_NO ");
    sql += HistoryFlag ? QStringLiteral(" from thisentrusts a ") : QStringLiteral(" from tentrusts a ");
    sql += QStringLiteral(" where a.l_operator_no = ") + OperatorText() + QStringLiteral(" and a.c_busin_class='E' and ") +
           RightsClause(QStringLiteral("a.l_basecombi_id"));
    QString status = QStringLiteral("  (a.c_entrust_status in( '1', '2', '3', '4','5','6','8','a') )  ");
    if (ckbDealed->isChecked())
        status += QStringLiteral(" or ( a.c_entrust_status = '7' ) ");
    if (ckbCancel->isChecked())
        status += QStringLiteral(" or a.c_entrust_status = '9' ");
    // The parentheses are needed because the boxes add "or" terms and "and" binds tighter. Without
    // them, ticking the cancelled box would bring in entrusts with status '9' whatever their
    // operator, class or unit.
    sql += QStringLiteral(" and (") + status + QStringLiteral(")");
    if (!ConditionText.isEmpty())
        sql += QStringLiteral(" and ") + ConditionText;
    sql += HistoryFlag ? QStringLiteral(" order by a.l_entrust_serial_no desc")
                       : QStringLiteral(" order by a.l_daily_instruction_no desc");
    return sql;
}

void TBulkEntructionCheckForm::RefreshList()
{
    // The entrust serial number identifies the row to return to, since row positions shift when
    // entrusts arrive or a filter changes.
    OpenKeepingRow(ListSql(), QStringLiteral("L_ENTRUST_SERIAL_NO"));
    for (const char* name : kHiddenColumns)
        if (TKwField* f = kwqyApplyExeInfo->FindField(QLatin1String(name)))
            dbgdExecuteInfo->setColumnHidden(f->Index(), true);
    // Titles and hidden columns are set again after each opening. Positions are looked up by name,
    // and the null check covers the investment type column when it was left out.
    for (const TDataGridColumn& c : kColumns)
        if (TKwField* f = kwqyApplyExeInfo->FindField(QLatin1String(c.field))) {
            if (c.shown)
                dsApplyExeInfo->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(c.title));
            else
                dbgdExecuteInfo->setColumnHidden(f->Index(), true);
        }
}

int TBulkEntructionCheckForm::ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History)
{
    return ShowBulkEntrustQueryDialog(Rows, 1, QStringLiteral("1"), History, Combis);
}

void TBulkEntructionCheckForm::dsApplyExeInfoDataChange()
{
    // Both buttons go off first, so an empty list leaves them off. btnCheck is not turned on again
    // in this handler.
    btnBack->setEnabled(false);
    btnCheck->setEnabled(false);
    const int row = CurrentRow();
    if (row < 0)
        return;
    const RCombi* combi = cache::Combi(Text(row, "L_BASECOMBI_ID").toInt());
    // Read from the database at each row change, not from a cached table. The layer '2' right is
    // looked up per asset, so the unit is first resolved to its asset; a unit missing from the
    // cache asks for asset 0.
    QVariant rights;
    SelectSqlValue(QStringLiteral(" select a.vc_rights from topfundright a  where a.l_operator_no = :op"
                                  " and a.l_fund_id = :fund and a.l_asset_id = :asset and a.c_layer = '2'  "),
                   0, rights,
                   {{QStringLiteral("op"), OperatorText().toLongLong()},
                    {QStringLiteral("fund"), Text(row, "L_FUND_ID").toLongLong()},
                    {QStringLiteral("asset"), combi ? combi->AssetId : 0}});
    const QString status = Text(row, "C_ENTRUST_STATUS");
    // Rights '12' contain '2' and allow withdrawing; '1' or an empty value does not. Status '9' or
    // '7' rules it out whatever the rights.
    btnBack->setEnabled(rights.toString().contains(QLatin1Char('2')) && status != QLatin1String("9") &&
                        status != QLatin1String("7"));
}

QString TBulkEntructionCheckForm::EntrustStatusBlock(int EntrustSerialNo, const QString& Status)
{
    // The block commits on its own, so a status it wrote can only be undone by running it again
    // with the old value. On an error it rolls back and raises again instead of swallowing the
    // failure.
    return QStringLiteral("begin update tentrusts set c_entrust_status = '%1' where l_entrust_serial_no = %2; commit; "
                          "exception when others then rollback; raise; end;")
        .arg(Status.left(1), QString::number(EntrustSerialNo));
}

// Entrusts with launch flag 'I' or 'J' are withdrawn through the dataset's current record. The
// others go through an entrust object built here, with a confirmation and a status that is
// restored by hand.
void TBulkEntructionCheckForm::btnBackClick()
{
    const int row = CurrentRow();
    if (row < 0) {
        ShowInfoBox(QStringLiteral("当前没有委托！"), QStringLiteral("提示"));
        return;
    }
    const QString launch = Text(row, "C_LAUNCH_FLAG");
    const int serial = Text(row, "L_ENTRUST_SERIAL_NO").toInt();
    if (launch == QLatin1String("I") || launch == QLatin1String("J")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // WithdrawSelectedEntrust gets the dataset and no row number, so the cursor is placed on
        // the chosen serial first.
        kwqyApplyExeInfo->Locate(QStringLiteral("L_ENTRUST_SERIAL_NO"), serial);
        const bool listed = WithdrawSelectedEntrust(*kwqyApplyExeInfo);
        QApplication::restoreOverrideCursor();
        if (listed)
            RefreshList();
        else
            ShowMessageBox(QStringLiteral("无委托撤单!"), QStringLiteral("提示"));
        return;
    }
    const QString interCode = Text(row, "VC_INTER_CODE");
    const RStockinfo* stock = cache::Stock(interCode);
    QString market = cache::StockMarket(interCode);
    // The direction is looked up by market and code, so a security without a known market falls
    // back to '1'.
    if (market.isEmpty())
        market = QStringLiteral("1");
    const REntrustDirection* direction = cache::Direction(market, Text(row, "C_ENTRUST_DIRECTION"));
    bool handled = false;
    // Owned here until the method ends. The list further down holds only a raw pointer, and the
    // error code is read back from this same object after the call.
    auto entrust = std::make_unique<TUrgentWithdrawEntrust>();
    entrust->l_entrust_serial_no = serial;
    entrust->vc_stock_name = stock ? cache::Text(stock->Name) : QString();
    entrust->vc_report_code = stock ? cache::Text(stock->ReportCode) : QString();
    entrust->vc_entrust_dir_name = direction ? cache::Text(direction->Name) : QString();
    entrust->vc_fund_name = DealCellText(QStringLiteral("l_fund_id"), Text(row, "L_FUND_ID"), interCode, handled);
    entrust->vc_asset_name = DealCellText(QStringLiteral("l_basecombi_id"), Text(row, "L_BASECOMBI_ID"), interCode, handled);
    entrust->l_entrust_amount = Text(row, "L_ENTRUST_AMOUNT").toDouble();
    entrust->en_entrust_price = Text(row, "EN_ENTRUST_PRICE").toDouble();
    // Kept before anything is written, because it is the value to restore: an entrust at '4' goes
    // to '3' and, if the withdrawal fails, back to '4'.
    const QString status = Text(row, "C_ENTRUST_STATUS");
    entrust->vc_entrust_status_name = cache::DictionaryText(40102, status);
    TUrgentWithdrawActionInfo info;
    info.ConfirmBeforeSend = true;
    info.ShowResult = true;
    info.ShowAccount = true;
    info.ShowUnit = GetCompanyAccountMode() != 1;

    // Asked first: a declined withdraw leaves the entrust untouched.
    const bool confirmed = ShowEntrustConfirm(UrgentWithdrawEntrustText(*entrust, info), 1, QStringLiteral("撤单确认"), true,
                                              QStringLiteral("撤单确认"), true);
    if (!confirmed) {
        RefreshList();
        return;
    }
    // Committed before the withdrawal is sent, so each failure path below has to restore the
    // status explicitly.
    ExecuteSqlWithLog(EntrustStatusBlock(serial, QStringLiteral("3")), QString(), QString(), 0, 0, QString());
    TUrgentWithdrawActionInfo send = info;
    // The user has already agreed above, so the copy used for sending has the question switched
    // off.
    send.ConfirmBeforeSend = false;
    std::vector<TUrgentWithdrawEntrust*> list{entrust.get()};
    int result = -1;
    try {
        result = UrgentWithdrawEntrusts(list, 0, &send);
    } catch (...) {
        // The refresh guard does not exist yet at this point, so this path reloads the list itself
        // before passing the exception on.
        ExecuteSqlWithLog(EntrustStatusBlock(serial, status), QString(), QString(), 0, 0, QString());
        RefreshList();
        throw;
    }
    // Reloads the list at either exit below. As it runs last, the Text(row, ...) reads in the
    // confirmation update still address the chosen entrust.
    struct TRefresh {
        TBulkEntructionCheckForm* page;
        ~TRefresh() { page->RefreshList(); }
    } refresh{this};
    if (result < 0 || entrust->ErrCode != 0) {
        // Not withdrawn: the entrust gets its own status back, whatever it was.
        ExecuteSqlWithLog(EntrustStatusBlock(serial, status), QString(), QString(), 0, 0, QString());
        return;
    }
    // This step runs only when the parameter's text contains 'E', as 'AE' would; an unset
    // parameter skips it.
    if (GetSysParameterText(60037, QString()).contains(QLatin1Char('E'))) {
        // Converts the text to a number first, so the statement gets a plain number in quotes;
        // empty text becomes '0'.
        const auto quoted = [](const QString& V) {
            return QStringLiteral("'") + QString::number(V.toLongLong()) + QStringLiteral("'");
        };
        // Matches by instruction number, version and date, not by entrust, so every confirmation
        // of that version with status '2' becomes '4' under this operator's number. Other statuses
        // stay as they are.
        ExecuteSqlRetry(QStringLiteral("update tcheckoutconfirm a set a.c_check_status = '4', a.l_check_operator = ") +
                            quoted(OperatorText()) + QStringLiteral(" where a.l_daily_instruction_no = ") +
                            quoted(Text(row, "L_DAILY_INSTRUCTION_NO")) + QStringLiteral(" and a.l_index_daily_modify = ") +
                            quoted(Text(row, "L_INDEX_DAILY_MODIFY")) + QStringLiteral(" and a.l_date = ") +
                            quoted(Text(row, "L_DATE")) + QStringLiteral(" and a.c_check_status = '2'"),
                        0);
    }
}

}  // namespace orders
