// What the monitor does to the selected units short of a close-out: right "2" of their trade
// operators taken away or given back, the operators' buying limited, the operators frozen, the
// borrowers marked handled. Each reloads the list afterwards.

#include "framework/data/middleware/recordcall.h"
#include "orders/margin/frmloanmanagenewmore.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"
#include "orders/margin/loanmonitorrules.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"

#include <QPushButton>

#include <cstdlib>
#include <cstring>

namespace orders {

namespace {

// One call of a record service; the call's or the reply's error text, empty on success.
QString ServiceFailure(const QString& Service, TBiz2Packer& Packer)
{
    TBiz2Unpacker reply;
    QString failure;
    const int rc = CallRecordService(Service, Packer, reply, failure);
    if (rc == 0)
        return QString();
    // A failed call without a text still has to return something, because callers read an empty
    // string as success: rc -3 gives "调用服务失败[-3]".
    return failure.isEmpty() ? QStringLiteral("调用服务失败[%1]").arg(rc) : failure;
}

// Falls back to the number itself, so the question in FreezeOperators still identifies an operator
// whose name is not found.
QString OperatorNameOf(const QString& No)
{
    QString name;
    GetOperatorName(No, name);
    return name.isEmpty() ? No : name;
}

}  // namespace

// Callers treat an empty result as "stop quietly": either nothing was selected or the error has
// already been shown here.
QString TfrmLoanManageNewMore::SelectedUnitIds()
{
    try {
        return IdList(CollectSelected(QStringLiteral("l_asset_id")));
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return QString();
    }
}

// Runs in two stages, each with its own error handling. The first reads the units and asks for
// confirmation without writing anything; the second builds one statement block for all chosen
// units and executes it. Once the second stage is entered the list is reloaded whether it succeeds
// or fails.
void TfrmLoanManageNewMore::ChangeUnitRights(bool Freeze)
{
    const QString ids = SelectedUnitIds();
    if (ids.isEmpty())
        return;
    try {
        TKWQuery q;
        q.SetSQLText(
            QStringLiteral("SELECT a.L_ASSET_ID,a.l_trade_operatorno FROM tloansubaccount a WHERE a.l_asset_id in (") + ids +
            QLatin1Char(')'));
        q.Open();
        QStringList names;
        for (q.First(); !q.Eof(); q.Next()) {
            const QString name = AssetName(q.Fields(0).AsInteger());
            // One unit without a trade operator stops the whole request, including the units that
            // do have one. This happens before the question and before any write.
            if (q.Fields(1).AsInteger() == 0) {
                ShowMessageBox(QStringLiteral("借贷单元[") + name + QStringLiteral("]缺少主操作员"), QStringLiteral("提示"));
                return;
            }
            names << name;
        }
        const QString question = NamesQuestion(Freeze ? QStringLiteral("是否冻结") : QStringLiteral("是否恢复"), names, 20,
                                               QStringLiteral("借贷单元"), QStringLiteral("]的主操作员的权限？"),
                                               QStringLiteral("所选的主操作员的权限？"));
        // A refusal leaves without a reload, as nothing has changed.
        if (!ShowYesNoBox(1, question, QStringLiteral("权限变更")))
            return;
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        // The units could not be read, so the list is queried again instead of going on with the
        // old rows.
        btnRefresh->click();
        return;
    }
    TRightsStamp stamp;
    stamp.CompanyNo = companyNo_;
    stamp.OperatorNo = operatorNo_;
    try {
        // Date and time come from the server, not from this machine's clock. They are read inside
        // the try, so a failure here also prevents the change.
        stamp.Date = GetServerDateNum();
        stamp.Time = GetServerTimeNum();
        // The journal and the change in one block: a failure leaves neither.
        // The first monitor writes no review rows.
        ExecuteSql(UnitRightsBlock(ids, Freeze, stamp, Kind() != TLoanWindowKind::FirstGeneration));
        // Comes after the block has succeeded, so the shared table is refreshed with the new
        // rights in place.
        RefreshSharedTable(QStringLiteral("tasset"));
        ShowMessageBox(Freeze ? QStringLiteral("冻结操作权限成功！") : QStringLiteral("恢复操作权限成功！"),
                       QStringLiteral("提示"));
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("冻结单元操作权限失败,错误:") + e.message(), QStringLiteral("提示"));
    }
    btnRefresh->click();
}

// Sends one UPDATE per selected trade operator. The flag belongs to the operator and not to the
// unit, so it also affects that operator's other units.
void TfrmLoanManageNewMore::SetBuyLimit(bool Limit)
{
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty())
        return;
    // IdList joins the collected values into a comma list and the split takes it apart again,
    // giving one operator number per statement.
    const QStringList operators =
        IdList(CollectSelected(QStringLiteral("L_TRADE_OPERATORNO"))).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The SQL quotes are part of the value, because it is pasted into the statement as it stands.
    const QString value = Limit ? QStringLiteral("'1'") : QStringLiteral("'0'");
    try {
        for (const QString& op : operators)
            ExecuteSql(QStringLiteral("UPDATE toperator t  SET t.c_stock_opright=") + value +
                       QStringLiteral(" WHERE t.l_operator_no=") + op);
        RefreshSharedTable(QStringLiteral("toperator"));
    } catch (const KwError& e) {
        ShowMessageBox((Limit ? QStringLiteral("限制买入操作失败,错误:") : QStringLiteral("恢复买入操作失败,错误:")) +
                           e.message(),
                       QStringLiteral("提示"));
        // The first failing UPDATE ends the loop; the operators after it are not touched, and
        // neither the table refresh nor the reload runs.
        return;
    }
    ShowMessageBox(Limit ? QStringLiteral("限制买入操作成功") : QStringLiteral("恢复买入操作成功"), QStringLiteral("提示"));
    btnRefresh->click();
}

// Asks once for all selected operators, then makes a separate service call for each, so that one
// refusal does not hold up the rest.
void TfrmLoanManageNewMore::FreezeOperators()
{
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty())
        return;
    const QStringList operators =
        IdList(CollectSelected(QStringLiteral("L_TRADE_OPERATORNO"))).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& op : operators)
        names << OperatorNameOf(op);
    if (!ShowYesNoBox(1, QStringLiteral("是否冻结操作员[") + names.join(QLatin1Char(',')) + QStringLiteral("]?"),
                      QStringLiteral("确认冻结？")))
        return;
    try {
        for (const QString& op : operators) {
            TBiz2Packer p;
            p.BeginPack();
            // The three fields are declared with their widths before FindField can fetch them to
            // be given values.
            p.AddStrField("opttype", 1);
            p.AddStrField("tablename", 50);
            p.AddStrField("l_operator_no", 8);
            p.FindField("opttype")->SetValue(QStringLiteral("6"));
            p.FindField("tablename")->SetValue(QStringLiteral("TOPERATOR"));
            p.FindField("l_operator_no")->SetValue(op);
            p.EndPack();
            const QString failure = ServiceFailure(QStringLiteral("svc_bdupdate"), p);
            if (!failure.isEmpty()) {
                ShowMessageBox(failure, QStringLiteral("提示"));
                // An error reported by the service concerns this operator alone. It is shown and
                // the loop goes on, whereas a KwError leaves the loop and skips the reload.
                continue;
            }
            // Reached only for an operator the service accepted; the refresh notice and the
            // message to that operator follow each success directly.
            SendBaseInfoRefresh(QStringLiteral("TOPERATOR"));
            SendOperatorMessage(op.toInt(), QString(), QString());
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("【冻结】错误：") + e.message(), QStringLiteral("提示"));
        return;
    }
    if (Kind() != TLoanWindowKind::FirstGeneration)
        btnRefresh->click();
}

// Two ways into one service call. For the whole company a single row is sent and Flag is ignored;
// for a selection there is one row per distinct borrower, carrying Flag.
void TfrmLoanManageNewMore::SetDealFlags(const QString& Flag, bool All)
{
    QStringList ids, names;
    if (All) {
        if (!ShowYesNoBox(1, QStringLiteral("确认清除公司所有借款人的处理标志？"), QStringLiteral("确认信息")))
            return;
    } else {
        QStringList borrowers;
        try {
            borrowers = CollectSelected(QStringLiteral("l_borrower_id"));
        } catch (const KwError& e) {
            ShowMessageBox(e.message(), QStringLiteral("提示"));
            return;
        }
        for (const QString& b : borrowers) {
            const QString id = IdList({b.section(QLatin1Char('|'), 0, 0)});
            // Several selected units may share a borrower. The values "17|A", "17|A" and "23|B"
            // leave the ids 17 and 23 with the names A and B; ids and names grow together, so they
            // stay in step.
            if (id.isEmpty() || ids.contains(id))
                continue;
            ids << id;
            // Takes everything after the first bar, so a name that itself contains a bar is kept
            // whole.
            names << b.section(QLatin1Char('|'), 1);
        }
        if (ids.isEmpty())
            return;
        const bool handled = Flag == QLatin1String("1");
        const QString question = NamesQuestion(handled ? QStringLiteral("是否标记") : QStringLiteral("是否清除"), names,
                                               handled ? 30 : 20, QStringLiteral("借款人"), QStringLiteral("]的处理标志？"),
                                               QStringLiteral("所选的借款人的处理标志？"));
        if (!ShowYesNoBox(1, question, QStringLiteral("处理标志")))
            return;
    }
    TBiz2Packer p;
    p.BeginPack();
    TObjectRowPacker packer(&p, TSET_DEALFLAG(), 12);
    // Borrower -1 together with opttype 2 and flag "0" is the request for the whole company; a
    // selection uses the real ids with opttype 1.
    for (const QString& id : All ? QStringList{QStringLiteral("-1")} : ids) {
        TSET_DEALFLAG row;
        row.L_BORROWER_ID = id.toInt();
        row.L_OPERATOR_NO = operatorNo_.toInt();
        row.C_DEAL_FLAG = All ? QStringLiteral("0") : Flag;
        row.L_COMPANY_NO = companyNo_.toInt();
        row.opttype = All ? 2 : 1;
        packer.Put(row);
    }
    p.EndPack();
    QString failure;
    try {
        // An error text from the service and a thrown KwError end up in the same string, so one
        // message box covers both, and the list is reloaded after either outcome.
        failure = ServiceFailure(QStringLiteral("svr_updatedealflag"), p);
    } catch (const KwError& e) {
        failure = e.message();
    }
    ShowMessageBox(failure.isEmpty() ? QStringLiteral("更新处理标志成功！") : QStringLiteral("更新处理标志错误：") + failure,
                   QStringLiteral("提示"));
    btnRefresh->click();
}

}  // namespace orders
