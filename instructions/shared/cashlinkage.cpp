/*
 * Links or unlinks the cash of pending settlements with the settlement cash server, and holds
 * smaller helpers for the deal screens. A linkage run reads the matching tpendsettle rows into
 * memory, then drops those whose deal is settled, whose cash does not move or whose business flag
 * has no linkage. Each row left gets one server call, and its status in the table changes only
 * after that call has succeeded. The functions share no state, so callers need no particular order
 * between them.
 */
#include "instructions/shared/cashlinkage.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/shared/kwsyncbar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace instructions {

namespace {

// One tpendsettle row copied out of the dataset, so that the dataset can be closed before the
// server calls start. Codes stay as text and are compared as text.
struct PendingRow {
    QString dealNo, serial, currency, cashDirection, point, linkedStatus, businFlag;
    int combiId = 0, changeDate = 0, tradeDate = 0;
    double balance = 0;
};

// Whether the cash of a row has moved on the server's side of T+1 availability.
bool CashMoves(const PendingRow& r, int referenceDate, QStringList& Messages)
{
    // The bracket stays open here; each message below closes it.
    const QString head = QStringLiteral("待交割记录(") + r.serial;
    if (r.cashDirection == QLatin1String("0")) {
        Messages << head + QStringLiteral(")资金不变化，无需资金联动！");
        return false;
    }
    // An increase counts when it falls before the reference date with a point other than "3", or
    // on that date with point "1". With reference day 105, a row of day 104 and point "2" counts,
    // 104 with "3" does not, 105 with "1" does, 105 with "2" does not, and day 106 does not
    // whatever its point.
    if (r.cashDirection == QLatin1String("1")) {
        const bool counted = (r.changeDate < referenceDate && r.point != QLatin1String("3")) ||
                             (r.changeDate == referenceDate && r.point == QLatin1String("1"));
        if (!counted)
            Messages << head + QStringLiteral(")资金增加没有计入T+1可用，无需资金联动！");
        return counted;
    }
    // A decrease is left out only when its change date lies after the reference date: with
    // reference day 105, day 106 is refused and day 105 goes on. A direction other than "0", "1"
    // and "2" also reaches the final true.
    if (r.cashDirection == QLatin1String("2") && referenceDate < r.changeDate) {
        Messages << head + QStringLiteral(")资金减少没有计入T+1可用，无需资金联动！");
        return false;
    }
    return true;
}

// Answers 0 both when the combination store is not there and when it does not know the id; the
// caller puts that 0 into the package as it is.
int AssetOfCombi(int CombiId)
{
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis.get() ? combis->GetCombi(CombiId) : nullptr;
    return c ? c->AssetId : 0;
}

}  // namespace

QString CashLinkageTellerCode()
{
    QString op;
    GetOperatorNo(op);
    QString code;
    GetOperatorParam(QStringLiteral("CashLinkage"), QStringLiteral("TellerCode"), op, code);
    return code.trimmed();
}

// Any Unlink other than 0 unlinks. A row that is passed over or refused by the server only adds to
// Messages and the run goes on; an exception from the server call or the query ends it with a
// message box and false. Rows finished before such an end keep their new status, because each one
// is committed on its own.
bool NotifyCashLinkage(const QString& DealNos, const QString& BusinClass, int Unlink, QStringList& Messages)
{
    static const QString kTitle = QStringLiteral("提示");
    try {
        QStringList quoted;
        // Splitting an empty text still yields one empty entry, so the IN list below has at least
        // one item and the statement stays valid SQL.
        for (const QString& no : DealNos.split(QLatin1Char(',')))
            quoted << QuotedSql(no);
        TKwDataSet q;
        q.SetSyncReq(true);
        // Linking picks rows at status '1', unlinking those at '2' or '3'. A null status counts as
        // '0' and is picked by neither.
        q.SetSQLText(
            QStringLiteral("select a.l_date, a.l_serial_no, a.vc_original_no, a.l_busin_flag, a.l_fund_id, "
                           "a.l_basecombi_id, a.vc_currency_no, a.en_settle_balance, a.c_cash_direction, "
                           "a.c_entrust_direction, a.c_market_no, a.c_enable_change_point, a.l_cash_enable_change_date, "
                           "a.c_gx_cash_linked_status, a.l_trade_date from tpendsettle a") +
            (Unlink == 0 ? QStringLiteral("  where  nvl(a.c_gx_cash_linked_status, '0') = '1' ")
                         : QStringLiteral("  where  nvl(a.c_gx_cash_linked_status, '0') in ('2','3') ")) +
            QStringLiteral("  and a.c_status = '1' ") + QStringLiteral("  and a.vc_original_no in (") +
            quoted.join(QLatin1Char(',')) + QStringLiteral(")") + QStringLiteral("  and a.c_busin_class  = ") +
            QuotedSql(BusinClass) + QStringLiteral("  and a.l_relate_no =0"));
        q.Open();
        std::vector<PendingRow> rows;
        for (q.First(); !q.Eof(); q.Next()) {
            PendingRow r;
            r.dealNo = q.FieldByName(QStringLiteral("vc_original_no")).AsString();
            r.serial = q.FieldByName(QStringLiteral("l_serial_no")).AsString();
            r.currency = q.FieldByName(QStringLiteral("vc_currency_no")).AsString();
            r.cashDirection = q.FieldByName(QStringLiteral("c_cash_direction")).AsString();
            r.point = q.FieldByName(QStringLiteral("c_enable_change_point")).AsString();
            r.linkedStatus = q.FieldByName(QStringLiteral("c_gx_cash_linked_status")).AsString();
            r.businFlag = q.FieldByName(QStringLiteral("l_busin_flag")).AsString();
            r.combiId = q.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger();
            r.changeDate = q.FieldByName(QStringLiteral("l_cash_enable_change_date")).AsInteger();
            r.tradeDate = q.FieldByName(QStringLiteral("l_trade_date")).AsInteger();
            r.balance = q.FieldByName(QStringLiteral("en_settle_balance")).AsFloat();
            rows.push_back(std::move(r));
        }
        q.Close();

        // Status '3' can only turn up when unlinking, since linking selects nothing but '1'. The
        // settled deals are gathered in a pass of their own because one settled row holds back all
        // rows of its deal, including rows that come earlier in the result.
        QStringList settled;
        for (const PendingRow& r : rows)
            if (r.linkedStatus == QLatin1String("3")) {
                settled << r.dealNo;
                Messages << QStringLiteral("成交记录(") + r.dealNo + QStringLiteral(")已交收，需要先交收回溯！");
            }
        if (rows.empty())
            return true;
        QString op;
        GetOperatorNo(op);
        const QString teller = CashLinkageTellerCode();
        // Read once before the loop, so all rows of a run are judged against the same day.
        const int referenceDate = GetBusinessDate();
        for (const PendingRow& r : rows) {
            if (settled.contains(r.dealNo))
                continue;
            if (!CashMoves(r, referenceDate, Messages))
                continue;
            const QString head = QStringLiteral("待交割记录(") + r.serial;
            // The kind is needed twice: it goes to the server as c_busin_type and also picks the
            // function number below.
            const int kind = GetCashLinkageType(r.businFlag);
            if (kind == -1) {
                Messages << head + QStringLiteral(")无需资金联动！");
                continue;
            }
            TkwPackage pkg;
            pkg.SetValue(QStringLiteral("l_operator_no"), op);
            pkg.SetValue(QStringLiteral("vc_currency_no"), r.currency);
            pkg.SetValue(QStringLiteral("vc_capital_account"), QString());
            pkg.SetValue(QStringLiteral("vc_teller_code"), teller);
            pkg.SetIntValue(QStringLiteral("l_asset_id"), AssetOfCombi(r.combiId));
            pkg.SetValue(QStringLiteral("l_serial_no"), r.serial);
            pkg.SetFloatValue(QStringLiteral("en_occur_balance"), r.balance, 2);
            pkg.SetIntValue(QStringLiteral("l_end_date"), r.tradeDate);
            pkg.SetIntValue(QStringLiteral("c_busin_type"), kind);
            pkg.SetIntValue(QStringLiteral("l_trade_date"), r.tradeDate);
            pkg.SetValue(QStringLiteral("l_busin_flag"), r.businFlag);
            // The server wants an entry number of every linkage: the row's own serial.
            pkg.SetValue(QStringLiteral("l_current_no"), r.serial);
            WriteDebugLog(pkg.GetText());
            // Flag "40901" has kind 0, so linking calls 1001 and unlinking 1005; flag "40902" has
            // kind 1, which gives 1002 and 1006.
            const int function = Unlink == 0 ? (kind == 0 ? 1001 : 1002) : (kind == 0 ? 1005 : 1006);
            QString barMessage;
            bool linked = false;
            // An exception here ends the whole run, whereas a plain false from the server concerns
            // only this row and the loop continues.
            try {
                linked = CallSyncBarFunction(function, pkg.GetText(), barMessage);
            } catch (const std::exception& e) {
                ShowMessageBox(QStringLiteral("调用资金联动接口出错：") + QString::fromUtf8(e.what()), kTitle);
                return false;
            }
            if (!linked) {
                Messages << head + QStringLiteral(")资金联动失败：") + barMessage;
                continue;
            }
            // The old status is part of the condition, so a row whose status was changed in the
            // meantime is not overwritten.
            const QString update = Unlink == 0
                                       ? QStringLiteral(" update tpendsettle t set t.c_gx_cash_linked_status = '2' where "
                                                        "t.c_gx_cash_linked_status='1' and t.l_serial_no = ")
                                       : QStringLiteral(" update tpendsettle t set t.c_gx_cash_linked_status = '1' where  "
                                                        "t.c_gx_cash_linked_status='2' and  t.l_serial_no = ");
            bool written = false;
            try {
                // The block commits by itself and raises again after its rollback, so a database
                // error reaches the catch below instead of passing as success.
                written = ExecuteSQL(QStringLiteral("begin ") + update + r.serial + QStringLiteral(";") +
                                         QStringLiteral(" commit; exception when others then rollback; raise; end;"),
                                     20) >= 0;
            } catch (const std::exception&) {
                written = false;
            }
            // The server has already done its part by now; only the mark in the table is behind,
            // and this message is how the caller learns of it.
            if (!written)
                Messages << head + QStringLiteral(")回填资金联动状态出错！");
        }
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("通知资金联动失败：") + QString::fromUtf8(e.what()), kTitle);
        return false;
    }
}

// Blanks around the number are ignored: " 41202 " gives 1. Empty or non-numeric text gives -1, the
// same as a number in neither list.
int GetCashLinkageType(const QString& BusinFlag)
{
    // The two lists share no value, so the order of the lookups does not matter. When adding a
    // flag, raise the array size by exactly one: a size larger than the list fills up with zeros,
    // and flag "0" would then match.
    static constexpr std::array<int, 8> kFreeze{40901, 40905, 41201, 41209, 41501, 41507, 41534, 41545};
    static constexpr std::array<int, 8> kUnfreeze{40902, 40906, 41202, 41210, 41522, 41536, 41542, 41547};
    bool ok = false;
    const int flag = BusinFlag.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    if (std::find(kFreeze.begin(), kFreeze.end(), flag) != kFreeze.end())
        return 0;
    if (std::find(kUnfreeze.begin(), kUnfreeze.end(), flag) != kUnfreeze.end())
        return 1;
    return -1;
}

// With a parameter of 10 and Value 1005, kind "1" gives the int 1105 and kind "2" the double
// 1105.5. A parameter that is not a number reads as 0 percent and leaves the limit at Value
// itself, cut to its integer part for kind "1".
QVariant GetToleranceLimit(const QString& Kind, double Value)
{
    if (Kind == QStringLiteral("1")) {
        const double percent = GetSystemParameter(60398, QStringLiteral("0")).toDouble();
        return static_cast<int>(std::trunc(Value * (100 + percent) / 100));
    }
    if (Kind == QStringLiteral("2")) {
        const double percent = GetSystemParameter(60399, QStringLiteral("0")).toDouble();
        return Value * (100 + percent) / 100;
    }
    return QVariant();
}

bool CheckBalanceDeviation(const QString& Caption, double Entered, double Computed)
{
    return true;
}

void NotifyDealCheckEntered(const QStringList& Args) { }

void NotifyDealCheckResult(const QStringList& Args) { }

int GetInstrHgDays(int DailyInstructionNo)
{
    // An invalid variant converts to 0, so the answer is 0 whenever the lookup leaves v untouched.
    QVariant v;
    SelectSqlValue(QStringLiteral(" select a.l_hg_days from tinstruction a where a.c_instruction_status='1' and "
                                  "a.c_dispense_status='2'   and  a.l_daily_instruction_no =:daily"),
                   0, v, {{QStringLiteral("daily"), DailyInstructionNo}});
    return v.toInt();
}

std::unique_ptr<TKwDataSet> OpenQuery(const QString& Sql)
{
    auto q = std::make_unique<TKwDataSet>();
    q->SetSyncReq(true);
    q->SetSQLText(Sql);
    // Whatever standard exception Open raises, callers see a KwError that carries the SQL but not
    // the first error's text. The dataset is freed on the way out by its unique_ptr.
    try {
        q->Open();
    } catch (const std::exception&) {
        const QString text = QStringLiteral("[新版交易]OpenQuery执行出错SQL[") + Sql + QStringLiteral("]");
        WriteDebugLog(text);
        throw KwError(text);
    }
    return q;
}

bool CallPriMarketConfirm(const QString& Mode, const QString& Key, const QString& Remark)
{
    using Fn = bool (*)(const char16_t*, const char16_t*, const char16_t*);
    // The library is loaded and released on each call, so no handle outlives the function.
    void* lib = OpenSharedLibrary(QStringLiteral("otcdesk.dll"));
    if (!lib)
        throw KwError(QStringLiteral("<PriMarketConfirm> LoadLibrary 错误"));
    // The export is found by name alone and nothing checks its parameters, so Fn must match the
    // library's own declaration exactly.
    const Fn fn = FindExportAs<Fn>(lib, "PriMarketConfirm");
    if (!fn) {
        // Released before the throw, since nothing further up holds the handle.
        CloseSharedLibrary(lib);
        throw KwError(QStringLiteral("<PriMarketConfirm> GetProcAddress 错误"));
    }
    // The utf16 pointers belong to the three strings and stay valid for the length of this call.
    // The answer is a plain bool held here, so it outlasts the release of the library.
    const bool answer = fn(reinterpret_cast<const char16_t*>(Mode.utf16()), reinterpret_cast<const char16_t*>(Key.utf16()),
                           reinterpret_cast<const char16_t*>(Remark.utf16()));
    CloseSharedLibrary(lib);
    return answer;
}

}  // namespace instructions
