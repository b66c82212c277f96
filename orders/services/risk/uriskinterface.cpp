/*
 * Sends order records to the back office's risk services and turns the replies into an answer to
 * go on or stop. A single trial packs one record, joins each row of the "risk" dataset into a '|'
 * line and shows the lines in TfrmJudgeRisk. A batch works through the shared RiskBatchState():
 * begin opens it, add collects record pointers, and one total or judge call closes it and sends
 * them. ShowRiskJudgeForm shows lines the caller already holds, using the kind, tree mode and
 * records left in that state.
 */
#include "orders/services/risk/uriskinterface.h"

#include "orders/services/enable/ordercall.h"
#include "orders/services/risk/formjudgerisk.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QDate>

#include <exception>
#include <memory>

namespace orders {

// The name is read from the record's own property list, so the rl positions must follow the order
// of OUT_RISKLINE's properties.
const char* RiskLineField(int pos)
{
    return OUT_RISKLINE::StaticRecordInfo().Prop(pos).Name;
}

namespace {

const QString kGoOn = QStringLiteral("是否继续下达指令?");

// Reads the current row of the selected dataset, so the caller selects "risk" and steps through
// the rows. After splitting at '|', part i is the field RiskLineField(i).
QString ResultLine(TBiz2Unpacker& risk)
{
    QStringList parts;
    parts.reserve(rlCount);
    // Each field as the reply writes it: the line keeps the back office's own text.
    for (int i = 0; i < rlCount; ++i)
        parts << risk.FindField(RiskLineField(i))->AsString();
    return parts.join(QLatin1Char('|'));
}

int CompanyNo()
{
    QString company;
    GetCompanyNo(company);
    return company.toInt();
}

// Yes goes on (0), no stops (-1).
int AskGoOn(const QString& text)
{
    return ShowYesNoBox(1, text + QStringLiteral("\r\n") + kGoOn, QStringLiteral("提示"), true) ? 0 : -1;
}

// Key i belongs to node i. State 1 means unselected, so prohibited instructions, which cannot be
// selected, are handed back as well.
void CollectKeysInState1(const TfrmJudgeRisk& form, QStringList& keys)
{
    keys.clear();
    const QStringList& all = form.InstKeys();
    for (int i = 0; i < all.size(); ++i)
        if (form.NodeState(i) == 1)
            keys << all[i];
}

// Packs the batch and calls "svc_totalrisk": 0 with the reply opened, or the operator's
// answer (0 go on, -1 stop) to a failure already asked.
int CallBatch(TBiz2Unpacker& reply, bool& asked)
{
    asked = false;
    // The packer takes pointers to the base record, and a vector of IN_RISK pointers does not
    // convert to that type, so the pointers are copied.
    std::vector<const TInterfaceRecord*> records(RiskBatchState().Pending.begin(), RiskBatchState().Pending.end());
    TBiz2Packer p;
    PackRecords(records, p);
    QString fail;
    if (CallRowsService(QStringLiteral("svc_totalrisk"), p, reply, fail) != 0) {
        // Tells the two zeros apart: a yes after a failed call also returns 0, but then there is
        // no reply to read.
        asked = true;
        return AskGoOn(QStringLiteral("指令风控调用失败 \r\n") + fail);
    }
    return 0;
}

// The reply's bytes as the batch reader takes them.
int Unpack(TBiz2Unpacker& reply, QStringList& lines, QString& error);

}  // namespace

TRiskBatchState& RiskBatchState()
{
    static TRiskBatchState state;
    return state;
}

// Answers 0 to go on and 1 to stop. A failed call or a reply without its leading dataset stops
// after a message, while a reply with no rows or no risk rows goes on without a dialog.
int CallRiskTrial(IN_RISK* Record, int CancelFocus, int ViewOnly)
{
    Record->l_company_no = CompanyNo();
    // Single trials share the batch's list, so records gathered for a batch are dropped here even
    // if nothing fires.
    RiskBatchState().Pending.clear();
    TBiz2Packer p;
    PackRecords(std::vector<const TInterfaceRecord*>{Record}, p);
    TBiz2Unpacker reply;
    QString fail;
    if (CallRowsService(QStringLiteral("svc_risk"), p, reply, fail) != 0) {
        ShowMessageBox(QStringLiteral("调用风控函数失败!"), QStringLiteral("提示"));
        return 1;
    }
    if (!reply.FindDataset(QString())) {
        ShowMessageBox(QStringLiteral("调用风控返回数据出错!"), QStringLiteral("提示"));
        return 1;
    }
    reply.SelectDataset(QString());
    if (reply.GetRowCount() == 0)
        return 0;
    if (!reply.FindDataset(QStringLiteral("risk")))
        return 0;
    reply.SelectDataset(QStringLiteral("risk"));
    if (reply.GetRowCount() == 0)
        return 0;
    QStringList lines;
    for (; !reply.IsEOF(); reply.Next()) {
        lines << ResultLine(reply);
        WriteDebugLog(QStringLiteral("调用风控返回串：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                      lines.back());
    }
    return ShowRiskTrialResult(Record, lines, int(lines.size()), CancelFocus, ViewOnly);
}

int ShowRiskTrialResult(IN_RISK* Record, const QStringList& Lines, int LineCount, int CancelFocus, int ViewOnly)
{
    if (LineCount <= 0 || Lines.isEmpty())
        return 0;
    TfrmJudgeRisk form;
    form.SetViewOnly(ViewOnly);
    form.SetCancelFocus(CancelFocus);
    form.CallKind = rckSingle;
    RiskBatchState().Pending.clear();
    RiskBatchState().Pending.push_back(Record);
    // mid limits the count to what exists: with 2 lines and a LineCount of 5 the form gets 2.
    form.SetRiskResults(Lines.mid(0, LineCount), RiskBatchState().Pending);
    return form.exec() == QDialog::Accepted ? 0 : 1;
}

// Starts over even if a batch is still open. The list holds bare pointers, so the caller's records
// must live until the total or judge call, and any later ShowRiskJudgeForm, has finished.
int BeginRiskBatch(int CallKind, int TreeMode)
{
    TRiskBatchState& s = RiskBatchState();
    try {
        s.Pending.clear();
        s.Open = true;
        s.CallKind = CallKind;
        s.TreeMode = TreeMode;
        return 0;
    } catch (...) {
        s.Open = false;
        return -1;
    }
}

// A null record or a failure to store one closes the whole batch, so an incomplete list cannot be
// sent; later calls answer -1 until the next begin.
int AddRiskBatchItem(IN_RISK* Record)
{
    TRiskBatchState& s = RiskBatchState();
    if (!s.Open)
        return -1;
    if (!Record) {
        s.Open = false;
        return -1;
    }
    try {
        s.Pending.push_back(Record);
        return 0;
    } catch (...) {
        s.Open = false;
        return -1;
    }
}

namespace {

// Answers -1 with the error text, 0 when nothing needs showing and 1 with lines. The list is
// cleared once ErrCode has proved to be 0, so the earlier returns leave the caller's lines as they
// were.
int Unpack(TBiz2Unpacker& reply, QStringList& lines, QString& error)
{
    if (!reply.FindDataset(QString())) {
        error = QStringLiteral("风控返回结果出错!");
        return -1;
    }
    reply.SelectDataset(QString());
    if (reply.GetRowCount() == 0)
        return 0;
    const int code = reply.FindField("ErrCode")->AsInteger();
    if (code != 0) {
        error = QStringLiteral("风险判断服务出错,") + reply.FindField("ErrMsg")->AsString();
        return -1;
    }
    lines.clear();
    if (!reply.FindDataset(QStringLiteral("risk")))
        return 0;
    reply.SelectDataset(QStringLiteral("risk"));
    for (; !reply.IsEOF(); reply.Next()) {
        // Record-only rows do not count as fired, so a reply holding nothing else answers 0.
        if (reply.FindField("c_warn_operation")->AsString() == QLatin1String("5"))
            continue;
        lines << ResultLine(reply);
    }
    return lines.isEmpty() ? 0 : 1;
}

}  // namespace

int UnpackTotalRiskResult(const char* Reply, int ReplyLength, QStringList& Lines, QString& ErrorText)
{
    TBiz2Unpacker reply;
    reply.Open(Reply, ReplyLength);
    return Unpack(reply, Lines, ErrorText);
}

int CallTotalRisk(QStringList& Lines)
{
    TRiskBatchState& s = RiskBatchState();
    if (!s.Open)
        return -1;
    // Closed before the call goes out, so a batch is sent at most once, even if the call fails or
    // throws.
    s.Open = false;
    try {
        TBiz2Unpacker reply;
        bool asked = false;
        const int answer = CallBatch(reply, asked);
        if (asked)
            return answer;
        QString error;
        switch (Unpack(reply, Lines, error)) {
        case -1:
            return AskGoOn(error);
        case 0:
            return 0;
        // Fired rules stop here without a dialog. The caller has the lines, and Pending still
        // holds the records that ShowRiskJudgeForm uses.
        default:
            return -1;
        }
    } catch (const KwError& e) {
        return AskGoOn(QStringLiteral("指令调用风控出错") + e.message());
    } catch (const std::exception& e) {
        return AskGoOn(QStringLiteral("指令调用风控出错") + QString::fromUtf8(e.what()));
    }
}

int ShowRiskBatchJudge(QStringList& UnselectedKeys, int CancelFocus, int ViewOnly)
{
    TRiskBatchState& s = RiskBatchState();
    if (!s.Open)
        return -1;
    s.Open = false;
    UnselectedKeys.clear();
    if (s.Pending.empty())
        return -1;
    // Empties the list on each return below, including those after a failure. Being declared
    // before the form, it runs after the form has been destroyed.
    struct Empty {
        ~Empty() { RiskBatchState().Pending.clear(); }
    } emptyAfter;
    QStringList lines;
    try {
        TBiz2Unpacker reply;
        bool asked = false;
        const int answer = CallBatch(reply, asked);
        if (asked)
            return answer;
        QString error;
        const int found = Unpack(reply, lines, error);
        if (found == -1)
            return AskGoOn(error);
        if (found == 0)
            return 0;
    } catch (const KwError& e) {
        return AskGoOn(QStringLiteral("指令调用风控出错") + e.message());
    } catch (const std::exception& e) {
        return AskGoOn(QStringLiteral("指令调用风控出错") + QString::fromUtf8(e.what()));
    }
    TfrmJudgeRisk form;
    form.SetViewOnly(ViewOnly);
    form.SetCancelFocus(CancelFocus);
    form.CallKind = s.CallKind;
    form.TreeMode = s.TreeMode;
    form.SetRiskResults(lines, s.Pending);
    if (form.exec() != QDialog::Accepted)
        return 1;
    CollectKeysInState1(form, UnselectedKeys);
    return 0;
}

// Does not check Open, because CallTotalRisk has already closed the batch whose lines are shown.
// On cancel it answers 1 and leaves UnselectedKeys as it was.
int ShowRiskJudgeForm(QStringList& UnselectedKeys, const QStringList& Lines, int CancelFocus, int ViewOnly)
{
    struct Empty {
        ~Empty() { RiskBatchState().Pending.clear(); }
    } emptyAfter;
    TfrmJudgeRisk form;
    form.SetViewOnly(ViewOnly);
    form.SetCancelFocus(CancelFocus);
    form.CallKind = RiskBatchState().CallKind;
    form.TreeMode = RiskBatchState().TreeMode;
    form.SetRiskResults(Lines, RiskBatchState().Pending);
    if (form.exec() != QDialog::Accepted)
        return 1;
    CollectKeysInState1(form, UnselectedKeys);
    return 0;
}

// Appends one "number|name" entry for each operator of the current company and keeps what Lines
// already holds.
void LoadRiskOperators(QStringList& Lines)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("RISK_GETALLOPERATOR"));
    q.SetQueryCondition(QStringLiteral("l_company_no=") + QString::number(CompanyNo()));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        Lines << q.FieldByName(QStringLiteral("l_operator_no")).AsString() + QLatin1Char('|') +
                     q.FieldByName(QStringLiteral("vc_operator_name")).AsString();
}

}  // namespace orders
