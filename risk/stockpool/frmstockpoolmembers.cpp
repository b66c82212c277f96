// The member bar of the stock pool desk: memo edit, quick delete and move of the selected
// members, each through the operation engine and its report.
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmmultistock.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/frmtradetypes.h"
#include "risk/stockpool/stockfilerec.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "risk/stockpool/tradestockmodifyform.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>

namespace risk {

namespace {

// Reads a cell by row without moving the query's cursor. A column the result lacks reads as an
// empty string, so callers cannot tell it from an empty value.
QString Field(TKWQuery* q, int row, const char* name)
{
    const TKwField* f = q->FindField(QString::fromLatin1(name));
    return f ? q->ValueAt(row, f->Index()).toString() : QString();
}

// Ends the report titles built here. RunMemberEngine shows the report before anything is sent, and
// this text tells the user that the confirm button starts the sending.
const QString kSeeReport = QStringLiteral("（预览，点击【确定】按钮确认操作）");

// A member's record into Pool with the member's weight.
TStockFileRec* AddMemberRecord(TStockFileRecManager& Records, const QString& Pool, const TPoolMember& Member,
                               const QString& NearAmount, const QString& Memo, int OpMode)
{
    // Pool, not Member.SerialId, names the pool the record acts on. Edit and delete pass the
    // member's own pool; a move passes the target and keeps the source in OriginSerialId.
    TStockFileRec* rec = Records.AddRecord(Pool);
    rec->SerialId = Pool;
    rec->InterCode = Member.InterCode;
    rec->StockPower = Member.StockPower;
    rec->NearAmount = NearAmount;
    rec->Memo = Memo;
    // The callers in these sources use 1 for add, 2 for delete, 3 for an edit and 4 for a move.
    rec->OpMode = OpMode;
    return rec;
}

}  // namespace

// Gives grid row numbers, not query rows; MembersOf turns them into members. The fallback to the
// current row suits edit and move, while QuickDelete passes false so that a delete needs an
// explicit selection.
std::vector<int> TfrmStockPool::SelectedRows(bool CurrentWhenNone) const
{
    std::vector<int> rows;
    for (const QModelIndex& i : DBStockList->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // The selection model does not promise any order, so sorting makes the records and the dialog
    // lines follow the grid from top to bottom.
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && CurrentWhenNone && DBStockList->currentIndex().isValid())
        rows.push_back(DBStockList->currentIndex().row());
    return rows;
}

// Matches grid rows to QryStock rows by inter code, since the two need not have the same row
// numbers. The result keeps the order of Rows but can be shorter or empty, so callers test it
// before they use front().
std::vector<TPoolMember> TfrmStockPool::MembersOf(const std::vector<int>& Rows) const
{
    std::vector<TPoolMember> members;
    const TjwTreeField* interField = kwtrqrystock->FindField(QStringLiteral("VC_INTER_CODE"));
    if (!kwtrqrystock->Active() || !interField || !QryStock->Active())
        return members;
    // The grid's rows are read where they stand: moving the tree's cursor would move the
    // grid's and, with the holdings shown, the member query's.
    QHash<QString, int> rowOf;
    const int interColumn = QryStock->FieldByName(QStringLiteral("vc_inter_code")).Index();
    // insert replaces an earlier entry, so if a code occurs in several rows the last of them
    // stands for it.
    for (int r = 0; r < QryStock->RecordCount(); ++r)
        rowOf.insert(QryStock->ValueAt(r, interColumn).toString(), r);
    for (int row : Rows) {
        // StockMove passes the current row unchecked, which is -1 when there is no current cell;
        // this test turns that into an empty result instead of a read out of range.
        if (row < 0 || row >= kwtrqrystock->RecordCount())
            continue;
        const auto found = rowOf.constFind(kwtrqrystock->TextAt(row, interField->Index));
        if (found == rowOf.cend())
            continue;  // a group row
        const int r = *found;
        TPoolMember m;
        m.InterCode = Field(QryStock, r, "vc_inter_code");
        m.ReportCode = Field(QryStock, r, "vc_report_code");
        m.Name = Field(QryStock, r, "vc_stock_name");
        m.SerialId = Field(QryStock, r, "l_serial_id");
        m.ParentId = Field(QryStock, r, "l_parent_id");
        m.StockPower = Field(QryStock, r, "en_stock_power");
        m.NearAmount = Field(QryStock, r, "l_near_amount");
        m.Memo = Field(QryStock, r, "vc_memo");
        members.push_back(m);
    }
    return members;
}

// Runs analysis, report and sending in that order, and sends nothing unless the report is
// confirmed. True means the report was accepted, not that the sending worked: the message appears
// only when SendData succeeds. A KwError passes through to the caller, which logs and shows it
// with its own wording.
bool TfrmStockPool::RunMemberEngine(TStockFileRecManager& Records, TTradeStockConfig& Config, const QString& Title,
                                    const QString& Message)
{
    TStockImpControl engine;
    engine.Prepare(QStringLiteral("5"), &Config, QStringLiteral("-1"), nullptr, &Records);
    engine.Analyse();
    TfrmDimReport report(QStringLiteral("股票池"));
    if (engine.MatchRecord(&report, Title) != 1)
        return false;
    engine.BuildSendData();
    if (engine.SendData())
        ShowMessageBox(Message, QStringLiteral("提示"));
    return true;
}

// Gives the chosen members one common memo. The pool, weight and near amount of each member go
// into its record unchanged, so the memo is the one value that differs.
void TfrmStockPool::StockModify()
{
    if (!QryStock->Active() || QryStock->IsEmpty())
        return;
    const std::vector<int> rows = SelectedRows(true);
    const std::vector<TPoolMember> members = MembersOf(rows);
    if (members.empty())
        return;
    TTradeStockModifyForm dialog(this);
    // A single row starts with its present memo. Several rows may carry different memos, so the
    // dialog starts empty, and the text it returns replaces the memo of each member.
    dialog.Prepare(rows.size() == 1 ? members.front().Memo : QString(), QString(), false);
    if (dialog.exec() != mrOk)
        return;
    const QString memo = dialog.GetMemo();
    try {
        TStockFileRecManager records;
        for (const TPoolMember& m : members)
            AddMemberRecord(records, m.SerialId, m, m.NearAmount, memo, 3);
        TTradeStockConfig config;
        // The desk's settings go in first and the assignments below override them for this
        // operation, so they have to stay after this call.
        EngineConfig(config);
        config.CheckRight = true;
        // CheckLimit is true only on the paths that put securities into a pool, which are the bulk
        // add and the move.
        config.CheckLimit = false;
        config.RemoveMutex = false;
        config.DuplicateMode = 1;
        const QString title = reviewMode_ ? QStringLiteral("股票池修改操作分析报告（需复核）") + kSeeReport
                                          : QStringLiteral("股票池修改操作分析报告") + kSeeReport;
        if (RunMemberEngine(records, config, title,
                            reviewMode_ ? QStringLiteral("证券已修改,需要复核!") : QStringLiteral("证券已修改!")))
            LoadMembers();
    } catch (const KwError& e) {
        // The failure goes both to the pool log and to the user. The list is not reloaded here, so
        // the grid keeps its rows and selection.
        WritePoolLog(QStringLiteral("修改股票代码失败\r\nError Message:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("修改股票代码失败\r\nError Message:") + e.message(), QStringLiteral("提示"));
    }
}

// Deletes the selected members after two confirmations: the question here and then the engine's
// report.
void TfrmStockPool::QuickDelete()
{
    if (!QryStock->Active() || QryStock->IsEmpty())
        return;
    const std::vector<int> rows = SelectedRows(false);
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("请先选中需要删除的证券!"), QStringLiteral("提示"));
        return;
    }
    const std::vector<TPoolMember> members = MembersOf(rows);
    if (members.empty())
        return;
    const TPoolMember& first = members.front();
    // One row is asked about by name and code, several by number. The number counts the members
    // found, not the rows: three selected rows of which one is a group row ask about 2 securities.
    const QString question = rows.size() == 1 ? QStringLiteral("确实要删除股票 ") + first.Name + QLatin1Char('(') +
                                                    first.ReportCode + QStringLiteral(") 吗?")
                                              : QStringLiteral("确实要删除所选中的") + QString::number(members.size()) +
                                                    QStringLiteral("只股票吗?");
    if (!ShowYesNoBox(1, question, QStringLiteral("提示")))
        return;
    try {
        TStockFileRecManager records;
        // Unlike edit and move, a delete sends "0" as the near amount; the weight and the memo
        // still come from the member.
        for (const TPoolMember& m : members)
            AddMemberRecord(records, m.SerialId, m, QStringLiteral("0"), m.Memo, 2);
        TTradeStockConfig config;
        EngineConfig(config);
        config.CheckRight = true;
        config.CheckLimit = false;
        const QString title = reviewMode_ ? QStringLiteral("股票池删除操作分析报告（需复核）") + kSeeReport
                                          : QStringLiteral("股票池删除操作分析报告") + kSeeReport;
        RunMemberEngine(records, config, title,
                        reviewMode_ ? QStringLiteral("证券已删除,需要复核!") : QStringLiteral("证券已删除!"));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("删除股票代码失败\r\nError Message:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("删除股票代码失败\r\nError Message:") + e.message(), QStringLiteral("提示"));
    }
    // Reloads after a refused report or an error too, so the grid shows what the pool holds
    // whatever the outcome.
    LoadMembers();
}

// Fixes the members in moving_ and then opens the modal dialog, whose OK button calls back into
// MoveSecurities, which takes the members from there. The list is reloaded only if the dialog ends
// with mrOk.
void TfrmStockPool::StockMove()
{
    if (!QryStock->Active() || QryStock->IsEmpty())
        return;
    std::vector<int> rows = SelectedRows(true);
    // With at most one selected row the current row decides, even if the selected row is a
    // different one.
    if (rows.size() <= 1) {
        // The selection becomes the current row alone.
        const QModelIndex current = DBStockList->currentIndex();
        // A group row as the current row yields no member, so the move ends here without a
        // message.
        if (!current.isValid() || MembersOf({current.row()}).empty())
            return;
        rows = {current.row()};
        // Makes the grid show the one row that will be moved, in case the selection was empty or
        // stood elsewhere.
        DBStockList->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const std::vector<TPoolMember> members = MembersOf(rows);
    if (members.empty())
        return;
    // Has to be filled before the dialog opens, because MoveSecurities runs while it is still on
    // screen.
    moving_ = members;
    QStringList lines;
    // The transfer dialog splits these lines at '|' into its three columns, so the order of the
    // parts must match there.
    for (const TPoolMember& m : members)
        lines << m.InterCode + QLatin1Char('|') + m.ReportCode + QLatin1Char('|') + m.Name;
    // The dialog takes one source pool. It is the current row's, or the first member's when the
    // current row is a group row or missing.
    const std::vector<TPoolMember> current = MembersOf({DBStockList->currentIndex().row()});
    const TPoolMember& source = current.empty() ? members.front() : current.front();
    const int result = ShowTransferDialog(lines, source.SerialId, source.ParentId, this);
    // Cleared however the dialog ended; a leftover list would make a later MoveSecurities call use
    // these members instead of the selection.
    moving_.clear();
    if (result == mrOk)
        LoadMembers();
}

// Checks the pair of pools, then hands the members to the engine. A refusal is shown here, stored
// in Message and returned as false, which keeps the transfer dialog open for another target.
bool TfrmStockPool::MoveSecurities(const QString& SourcePool, QString& Message, const QString& TargetPool)
{
    const auto refuse = [&Message](const QString& text) {
        Message = text;
        ShowMessageBox(text, QStringLiteral("提示"));
        return false;
    };
    if (SourcePool == TargetPool)
        return refuse(QStringLiteral("目标股票池和源股票池相同"));
    try {
        TMemStoreRef<ITradetypes> cache("Tradetypes");
        // Without a cache both nodes stay null, and the test below then reports the source pool as
        // not found.
        const RTradetypesNode* source = cache.get() ? cache->GetNode(SourcePool.toInt()) : nullptr;
        const RTradetypesNode* target = cache.get() ? cache->GetNode(TargetPool.toInt()) : nullptr;
        // Names the pool that is missing; if neither is found, it names the source.
        if (!source || !target)
            throw KwError(QStringLiteral("找不到股票池:") + (source ? TargetPool : SourcePool));
        // The ban on moves between parent and child pools applies only within one fund and one
        // layer, and only with containFlag_ "1".
        const bool sameAccount = source->FundId == target->FundId && source->DimLayerId == target->DimLayerId;
        if (containFlag_ == QLatin1String("1") && sameAccount && IsPoolRelated(SourcePool, TargetPool))
            return refuse(QStringLiteral("不允许在上下级股票池之间进行证券移动"));
        // Holds when exactly one side has fund -1, the company level. With source fund -1 and
        // target fund 12, company is the source and other the target; two company pools have equal
        // funds and skip this check.
        if (companyRelation_ == 1 && source->FundId != target->FundId && (source->FundId == -1 || target->FundId == -1)) {
            const RTradetypesNode* company = source->FundId == -1 ? source : target;
            const RTradetypesNode* other = company == source ? target : source;
            const std::unique_ptr<QStringList> pools = GetSubPools(QString::number(company->SerialId), true,
                                                                   QStringLiteral("5"));
            // The account pool is looked up by its CompanyId, not by its own serial. A null list
            // from GetSubPools counts as no relation.
            if (pools && pools->contains(QString::number(other->CompanyId)))
                return refuse(QStringLiteral("不允许在所属账户级和公司级股票池之间进行证券移动"));
        }
    } catch (const KwError& e) {
        WritePoolLog(e.message(), 1);
        Message = e.message();
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return false;
    }
    try {
        // Read once, so that the batch numbers and the closing message follow the same mode.
        const bool review = reviewMode_;
        TStockFileRecManager records;
        // The members fixed by StockMove come first; a call from elsewhere, with moving_ empty,
        // takes the present selection.
        for (const TPoolMember& m : moving_.empty() ? MembersOf(SelectedRows(true)) : moving_) {
            TStockFileRec* rec = AddMemberRecord(records, TargetPool, m, m.NearAmount, m.Memo, 4);
            // The record's SerialId is the target pool, so the pool the security leaves has to
            // travel separately. It comes from the member itself, not from SourcePool.
            rec->OriginSerialId = m.SerialId.toInt();
            // The requests of one security's move are decided together.
            if (review)
                rec->BatchNo = NextBatchNo();
        }
        TTradeStockConfig config;
        EngineConfig(config);
        config.CheckRight = true;
        config.CheckLimit = true;
        config.RemoveMutex = false;
        config.ReplaceMode = 3;
        RunMemberEngine(records, config, QStringLiteral("股票池转移操作分析报告") + kSeeReport,
                        review ? QStringLiteral("证券已转移,需要复核!") : QStringLiteral("证券已转移!"));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("转移股票代码失败\r\nError Message:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("转移股票代码失败\r\nError Message:") + e.message(), QStringLiteral("提示"));
    }
    return true;
}

void TfrmStockPool::StockAdd()
{
    TfrmMultiStockAdd dialog(this);
    // Must be set before RunMultiPool, which runs the dialog itself.
    dialog.Rights = rights_;
    RunMultiPool(dialog, true);
}

void TfrmStockPool::StockDelete()
{
    TfrmMultiStockDel dialog(this);
    dialog.Rights = rights_;
    RunMultiPool(dialog, false);
}

// Makes one record for each pair of pool and security, so 3 pools and 4 securities give 12 records
// in a single engine run.
void TfrmStockPool::RunMultiPool(TfrmMultiStockBase& Dialog, bool Adding)
{
    if (Dialog.exec() != mrOk || Dialog.StockLines.isEmpty() || Dialog.PoolSerials.isEmpty()) {
        UpdateButtons();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool sent = false;
    try {
        // One number covers the whole run, so under review its requests form a single batch; a
        // move takes a number for each security instead. Without review it stays empty.
        const QString batch = reviewMode_ ? NextBatchNo() : QString();
        TraceSql(Dialog.QryPool, QString());
        TStockFileRecManager records;
        for (const QString& pool : Dialog.PoolSerials)
            for (const QString& line : Dialog.StockLines) {
                TStockFileRec* rec = records.AddRecord(pool);
                rec->SerialId = pool;
                // Sections count from zero: for "a|b|note|123" section 3 is "123", the inter code,
                // and section 2 is "note", the memo. A line with too few parts gives an empty
                // string.
                rec->InterCode = line.section(QLatin1Char('|'), 3, 3);
                rec->StockPower = QStringLiteral("0");
                rec->Memo = Adding ? line.section(QLatin1Char('|'), 2, 2) : QString();
                rec->BatchNo = batch;
                rec->OpMode = Adding ? 1 : 2;
            }
        TTradeStockConfig config;
        EngineConfig(config);
        config.CheckRight = true;
        config.CheckLimit = Adding;
        config.RemoveMutex = false;
        const QString kind = Adding ? QStringLiteral("股票池批量增加操作分析报告")
                                    : QStringLiteral("股票池批量删除操作分析报告");
        const QString title = kind + (reviewMode_ ? QStringLiteral("（需复核）") : QString()) + kSeeReport;
        const QString message = Adding
                                    ? (reviewMode_ ? QStringLiteral("证券已添加,需要复核!") : QStringLiteral("证券已添加!"))
                                    : (reviewMode_ ? QStringLiteral("证券已删除，需要复核!")
                                                   : QStringLiteral("证券已删除!"));
        // The report waits for the user, so the wait cursor is lifted for it. It is set again
        // afterwards because the restore at the end of the method needs its counterpart on Qt's
        // cursor stack.
        QApplication::restoreOverrideCursor();
        sent = RunMemberEngine(records, config, title, message);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (const KwError& e) {
        WritePoolLog(e.message(), 1);
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
    QApplication::restoreOverrideCursor();
    // An add reloads only after an accepted report, a delete in either case.
    if (sent || !Adding)
        LoadMembers();
    UpdateButtons();
}

// Runs the query anew on each call, so callers ask once for each group of requests that belongs
// together. QryFree is shared: its previous result is lost, and a condition left by an earlier use
// is cleared first.
QString TfrmStockPool::NextBatchNo()
{
    QryFree->Close();
    QryFree->SetQueryName(QStringLiteral("STOCKPOOL_SeqCheckInputNo"));
    QryFree->SetQueryCondition(QString());
    QryFree->Open();
    return QryFree->FieldByName(QStringLiteral("l_batch_no")).AsString();
}

}  // namespace risk
