/*
 * Shows the day's instructions in a read-only grid and starts their modification. One column table
 * drives both the fields of the query and the headers of the view, which keeps the two in step.
 * The query runs on the first show and on the button; between queries RefreshInstrList edits the
 * open result in place when an instruction has been issued or modified. A modification takes the
 * current row, asks for a reason and hands the keys to one of two callbacks. Both methods that
 * read fields share the record cursor of the dataset, so they position it first.
 */
#include "instructions/engine/instrmgnt.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/editreason.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace instructions {

namespace {

// One grid column. Field is the dataset field, Title the UTF-8 header text and Type a kwfield
// constant; Size is given for string columns and is 0 for the numeric ones.
struct TMgntColumn {
    const char* Field;
    const char* Title;
    uint8_t Type;
    int Size;
};
// The position of an entry is also its column number: setupUi adds the fields in this order and
// btnQueryClick titles section i from entry i. The field names are repeated as literals in
// btnModifyClick and RefreshInstrList, so a rename has to be made there too.
constexpr TMgntColumn kColumns[] = {
    {"L_DAILY_INSTRUCTION_NO", "指令序号", kwfield::ftInteger, 0},
    {"L_INDEX_DAILY_MODIFY", "修改序号", kwfield::ftInteger, 0},
    {"L_FUND_ID", "账户", kwfield::ftInteger, 0},
    {"VC_FUND_NAME", "账户名称", kwfield::ftString, 64},
    {"L_BASECOMBI_ID", "组合", kwfield::ftInteger, 0},
    {"C_INSTRUCTION_TYPE", "指令类型", kwfield::ftString, 1},
    {"C_INSTRUCTION_STATUS", "指令状态", kwfield::ftString, 1},
    {"VC_INTER_CODE", "证券内码", kwfield::ftString, 16},
    {"VC_REPORT_CODE", "证券代码", kwfield::ftString, 16},
    {"VC_STOCK_NAME", "证券名称", kwfield::ftString, 40},
    {"C_ENTRUST_DIRECTION", "委托方向", kwfield::ftString, 4},
    {"L_AMOUNT", "指令数量", kwfield::ftFloat, 0},
    {"EN_PRICE1", "指令价格", kwfield::ftFloat, 0},
    {"EN_BALANCE", "指令金额", kwfield::ftFloat, 0},
    {"L_DIRECT_OPERATOR", "下达人", kwfield::ftInteger, 0},
    {"L_OPERATOR_NO", "交易员", kwfield::ftInteger, 0},
    {"L_END_DATE", "结束日期", kwfield::ftInteger, 0},
    {"VC_SUMMARY", "指令备注", kwfield::ftString, 128},
    {"C_DEAL_EXECUTE_STATUS", "成交状态", kwfield::ftString, 1},
};

// Texts in the cached fund and stock records are GBK, while the dataset is given QString. A null
// pointer becomes an empty text and does not reach the decoder.
QString CachedText(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

}  // namespace

TfrmInstrMgnt::TfrmInstrMgnt(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

// Builds the chain from query to model to grid, each needing the one before it. The query is not
// opened here; that is left to btnQueryClick.
void TfrmInstrMgnt::setupUi()
{
    setObjectName(QStringLiteral("frmInstrMgnt"));
    SetCaption(QStringLiteral("指令管理"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlTop = new TPanel(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    btnQuery = new QPushButton(QStringLiteral("查询"), pnlTop);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    top->addWidget(btnQuery);
    btnModify = new QPushButton(QStringLiteral("修改"), pnlTop);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    top->addWidget(btnModify);
    top->addStretch();
    outer->addWidget(pnlTop);

    qryInstr = new TKWQuery(this);
    qryInstr->setObjectName(QStringLiteral("qryInstr"));
    qryInstr->SetQueryName(QStringLiteral("InstrMgnt001"));
    for (const TMgntColumn& c : kColumns)
        qryInstr->AddField(QString::fromLatin1(c.Field), c.Type, c.Size);
    dsInstr = new TKwDataSetModel(qryInstr, this);
    dsInstr->setObjectName(QStringLiteral("dsInstr"));
    dbgrdInstr = new QTableView(Client());
    dbgrdInstr->setObjectName(QStringLiteral("dbgrdInstr"));
    dbgrdInstr->setModel(dsInstr);
    // The grid only displays and picks. Single selection of whole rows fits btnModifyClick, which
    // works on the current row alone.
    dbgrdInstr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdInstr->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdInstr->setSelectionMode(QAbstractItemView::SingleSelection);
    outer->addWidget(dbgrdInstr, 1);

    // An exception must not leave a slot and run into Qt's event loop, so both button handlers
    // stop it here and show its text.
    connect(btnQuery, &QPushButton::clicked, this, [this] {
        try {
            btnQueryClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    connect(btnModify, &QPushButton::clicked, this, [this] {
        try {
            btnModifyClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

// Sends the current row to SingleModify or MultiModify, depending on the instruction type. With a
// closed or empty query, or no current cell, the click does nothing.
void TfrmInstrMgnt::btnModifyClick()
{
    const QModelIndex current = dbgrdInstr->currentIndex();
    if (!qryInstr->Active() || qryInstr->IsEmpty() || !current.isValid())
        return;
    // Model rows count from 0 and records from 1, so grid row 4 is record 5. FieldByName reads the
    // current record, so the cursor must be moved before a value is taken.
    qryInstr->SetRecNo(current.row() + 1);
    const auto value = [this](const char* f) { return qryInstr->FieldByName(QString::fromLatin1(f)).AsString().trimmed(); };
    // The values are copied out before the reason dialog opens: it runs its own event loop, in
    // which a refresh could move the cursor or delete this record. Text that is no number becomes
    // 0.
    const int no = value("L_DAILY_INSTRUCTION_NO").toInt();
    const int index = value("L_INDEX_DAILY_MODIFY").toInt();
    const QString type = value("C_INSTRUCTION_TYPE");
    const QString combi = value("L_BASECOMBI_ID");
    const QString trader = value("L_OPERATOR_NO");
    const QString dealStatus = value("C_DEAL_EXECUTE_STATUS");
    const int endDate = value("L_END_DATE").toInt();
    TfrmEditReason reason(this);
    reason.SetReasonOptional(true);
    if (reason.exec() != QDialog::Accepted)
        return;
    // Types other than 1 leave here, so the combination check below applies to the single-security
    // path only.
    if (type != QLatin1String("1")) {
        if (MultiModify)
            MultiModify(no, index, reason.Reason(), trader, dealStatus, endDate);
        return;
    }
    QStringList combis;
    {
        // The block ends the life of the store reference before a message box or the modify window
        // can open.
        TMemStoreRef<ICombi> c("Combi");
        c->FillCombis(combis, QString(), QString(), QStringLiteral("2"));
    }
    // Only the part before the first bar is compared, and in full: combination 12 does not match
    // an item that begins with 123. An empty list refuses the modification.
    if (std::none_of(combis.begin(), combis.end(),
                     [&combi](const QString& Item) { return Item.section(QLatin1Char('|'), 0, 0) == combi; })) {
        ShowMessageBox(QStringLiteral("您没有选定指令对应账户的操作权限，不能进行指令修改"), QStringLiteral("提示"));
        return;
    }
    // With no callback installed the condition is already false, so there is neither a call nor an
    // error message.
    if (SingleModify && !SingleModify(no, index, reason.Reason()))
        ShowMessageBox(QStringLiteral("修改界面读取数据出错!"), QStringLiteral("提示"));
}

void TfrmInstrMgnt::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    // Set before the click, so that a show event arriving while the query runs does not start a
    // second one. Later shows keep the list as it is, with the rows RefreshInstrList has put in.
    shown_ = true;
    // Going through the button, not straight to btnQueryClick, puts the first query under the
    // exception handler of setupUi.
    btnQuery->click();
}

void TfrmInstrMgnt::btnQueryClick()
{
    QString operatorNo;
    GetOperatorNo(operatorNo);
    const QChar end(1);
    qryInstr->Close();
    // Each condition is closed by the character with code 1, the last one included. Operator 17
    // gives "l_operator_no=17" followed by that character.
    qryInstr->SetQueryCondition(QStringLiteral("l_date=%1").arg(DateTimeToIntDate(GetSystemDateTime())) + end +
                                QStringLiteral("l_operator_no=") + operatorNo.trimmed() + end);
    qryInstr->Open();
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        dsInstr->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumns[i].Title));
}

// Brings the open list up to date without a query: a modify first removes the rows of the
// preceding version, then one row per security is added from Head and Stocks. Other kinds, and a
// query that is not open, leave the list alone.
void TfrmInstrMgnt::RefreshInstrList(const orders::IN_DAILYDIRECT& Head, const std::vector<orders::IN_DAILYSTOCK>& Stocks,
                                     const QString& Kind, int LastIndex)
{
    const bool modified = Kind == QLatin1String("3") || Kind == QLatin1String("5");
    if ((Kind != QLatin1String("1") && !modified) || !qryInstr->Active())
        return;
    // What the head of a modify does not carry stays as the replaced version's rows had it.
    QString type = Head.c_instruction_type, dealStatus;
    // These start with the values of the head and stay so for a new instruction, or when a modify
    // finds no row of the version before it.
    int directOperator = Head.l_direct_operator;
    if (modified) {
        const auto field = [this](const char* f) { return qryInstr->FieldByName(QString::fromLatin1(f)); };
        // Runs from the last record to the first, because a deletion renumbers the records behind
        // it; those still to be visited keep their numbers.
        for (int rec = qryInstr->RecordCount(); rec >= 1; --rec) {
            qryInstr->SetRecNo(rec);
            // Only the version directly before the new one is replaced: a head with index 3
            // removes the rows with index 2.
            if (field("L_DAILY_INSTRUCTION_NO").AsInteger() != Head.l_daily_instruction_no ||
                field("L_INDEX_DAILY_MODIFY").AsInteger() != Head.l_index_daily_modify - 1)
                continue;
            // Must be read before Delete, which takes the record away. With several matching rows
            // the one with the lowest record number decides, as it is visited last.
            type = field("C_INSTRUCTION_TYPE").AsString();
            directOperator = field("L_DIRECT_OPERATOR").AsInteger();
            dealStatus = field("C_DEAL_EXECUTE_STATUS").AsString();
            qryInstr->Delete();
        }
    }
    TMemStoreRef<IFundInfo> funds("FundInfo");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // LastIndex is inclusive and cut to the end of Stocks: 9 with four securities gives 3. Empty
    // Stocks give -1, and the loop adds nothing.
    const int last = std::min<int>(LastIndex, int(Stocks.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const orders::IN_DAILYSTOCK& s = Stocks[size_t(i)];
        const RStockinfo* info = stocks->GetStock(s.vc_inter_code);
        // A 0 in the security row means it has no fund of its own and takes that of the head; the
        // combination below follows the same rule.
        const int fundId = s.l_fund_id ? s.l_fund_id : Head.l_fund_id;
        const RFundinfo* fund = funds->GetFund(fundId);
        const QString fundName = fund ? CachedText(fund->FundName) : QString();
        qryInstr->Insert();
        qryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).SetValue(Head.l_daily_instruction_no);
        // The stored index is at least 1, so a new instruction whose head carries 0 is listed as
        // version 1. Its first modify, with index 2, then finds this row through 2 - 1.
        qryInstr->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).SetValue(std::max(Head.l_index_daily_modify, 1));
        qryInstr->FieldByName(QStringLiteral("L_FUND_ID")).SetValue(fundId);
        qryInstr->FieldByName(QStringLiteral("VC_FUND_NAME")).SetValue(fundName);
        qryInstr->FieldByName(QStringLiteral("L_BASECOMBI_ID"))
            .SetValue(s.l_basecombi_id ? s.l_basecombi_id : Head.l_basecombi_id);
        qryInstr->FieldByName(QStringLiteral("C_INSTRUCTION_TYPE")).SetValue(type);
        qryInstr->FieldByName(QStringLiteral("C_INSTRUCTION_STATUS")).SetValue(QStringLiteral("1"));
        qryInstr->FieldByName(QStringLiteral("VC_INTER_CODE")).SetValue(s.vc_inter_code);
        // A security missing from the cache still gets its row, with code and name left empty.
        qryInstr->FieldByName(QStringLiteral("VC_REPORT_CODE")).SetValue(info ? CachedText(info->ReportCode) : QString());
        qryInstr->FieldByName(QStringLiteral("VC_STOCK_NAME")).SetValue(info ? CachedText(info->Name) : QString());
        qryInstr->FieldByName(QStringLiteral("C_ENTRUST_DIRECTION")).SetValue(s.c_entrust_direction);
        qryInstr->FieldByName(QStringLiteral("L_AMOUNT")).SetValue(s.l_amount);
        qryInstr->FieldByName(QStringLiteral("EN_PRICE1")).SetValue(s.en_price1);
        qryInstr->FieldByName(QStringLiteral("EN_BALANCE")).SetValue(s.en_balance);
        qryInstr->FieldByName(QStringLiteral("L_DIRECT_OPERATOR")).SetValue(directOperator);
        qryInstr->FieldByName(QStringLiteral("L_OPERATOR_NO")).SetValue(Head.l_operator_no);
        qryInstr->FieldByName(QStringLiteral("L_END_DATE")).SetValue(Head.l_end_date);
        qryInstr->FieldByName(QStringLiteral("VC_SUMMARY")).SetValue(Head.vc_summary);
        qryInstr->FieldByName(QStringLiteral("C_DEAL_EXECUTE_STATUS")).SetValue(dealStatus);
        qryInstr->Post();
    }
}

}  // namespace instructions
