/*
 * Turns pending settlements, or one deposit instruction, into cash transfer commands and sends
 * them one row at a time. DirectCashTransfer opens the rows in the first dataset of the context
 * and walks them, while the look-ups share the second dataset and overwrite each other's rows
 * there. Each row fills one TCmdInfoRecord, addressed by numeric offsets; later steps read offsets
 * that earlier steps wrote, so the order of the steps matters. Database, log, service and message
 * access go through handlers that BindContext puts into the context, and a wrapper throws when its
 * handler is not set. The instruction number "0" selects the settlement path, and another number
 * selects the instruction path.
 */
#include "orders/posttrade/directcashtransfer.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdataset.h"
#include "orders/posttrade/cashpurpose.h"
#include "orders/posttrade/cashtransfer.h"
#include "framework/ui/forms/dottemplate.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace orders {

namespace {

// A KwError carries its text as a QString, so that is taken directly; the what() bytes of other
// exceptions are read as UTF-8.
QString ErrorText(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const KwError*>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

// Keeps the blanks of the column, as needed for values copied into the command as they are;
// Trimmed is for values that get compared, joined or used in a path.
QString Field(TKwDataSet* D, const char* Name)
{
    return D->FieldByName(QString::fromLatin1(Name)).AsString();
}

QString Trimmed(TKwDataSet* D, const char* Name)
{
    return Field(D, Name).trimmed();
}

// Only a number goes into a statement where the back office keeps one.
qlonglong Number(const QString& Text)
{
    bool ok = false;
    // The whole trimmed text must be a decimal integer: " 12 " gives 12, while "12a" and an empty
    // text throw. Callers with an optional value must therefore replace an empty text first, as
    // GetBankAccoInfo does with "0".
    const qlonglong v = Text.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("[%1]不是有效的数字").arg(Text));
    return v;
}

void Log(const TCashTransferContext& C, const QString& Text)
{
    // Throws when the context has no log handler, so a Log call placed before a try block ends the
    // calling function.
    C.WriteLog(5, Text);
}

// One dataset serves all look-ups. A value must be copied out before the next Open, because that
// replaces the rows under any pointer obtained here.
TKwDataSet* Scratch(const TCashTransferContext& C)
{
    return C.DataSets[1];
}

// Opens the look-up dataset; true when it holds a row.
bool Open(const TCashTransferContext& C, const QString& Sql)
{
    // A failing statement throws; false means only that the statement ran and found nothing.
    // Callers can therefore treat false as "leave the offset as it is".
    C.OpenQuery(Sql, Scratch(C));
    if (Scratch(C)->IsEmpty())
        return false;
    Scratch(C)->First();
    return true;
}

// Marked noreturn because it always throws, so the wrappers can go straight on to call their
// handler after the check.
[[noreturn]] void Unassigned(const char* Text)
{
    throw KwError(QString::fromUtf8(Text));
}

}  // namespace

// --- the context's wrappers ----------------------------------------------------------------

void TCashTransferContext::OpenQuery(const QString& Sql, TKwDataSet* DataSet) const
{
    // Checked outside the try block, so a missing handler is reported under its own text and not
    // as a failed statement.
    if (!OnOpenQuery)
        Unassigned("接口OnOpenQuery未实现！");
    try {
        OnOpenQuery(Sql, DataSet);
    } catch (const std::exception& e) {
        // The message is taken before the log is written. The full statement goes to the log at
        // level 0, and the new exception carries just the reason, which ends up in the messages of
        // the run.
        const QString message = ErrorText(e);
        WriteLog(0, QStringLiteral("执行SQL失败,SQL=") + Sql);
        throw KwError(QStringLiteral("执行SQL失败,") + message);
    }
}

void TCashTransferContext::ExcuteSql(const QString& Sql) const
{
    if (!OnExcuteSql)
        Unassigned("接口OnExcuteSql未！");
    // Errors pass through unchanged and nothing is logged here, unlike OpenQuery. The status
    // updates in DirectCashTransfer catch them and add their own message.
    OnExcuteSql(Sql);
}

void TCashTransferContext::WriteLog(int Level, const QString& Text) const
{
    if (!OnWriteLog)
        Unassigned("接口OnWriteLog接口未实现！");
    OnWriteLog(Level, Text);
}

void TCashTransferContext::GetStockHolderAndSeat(const QString& Market, const QString& Holder, const QString& Seat,
                                                 QString& Out1, QString& Out2, QString& Out3) const
{
    // The outputs are emptied before the handler is checked or called, so a handler that sets
    // nothing yields empty texts and not the values of the row before. The other wrappers with
    // outputs follow the same rule.
    Out1.clear(), Out2.clear(), Out3.clear();
    if (!OnGetStockHolderAndSeat)
        Unassigned("接口OnGetStockHolderAndSeat未实现");
    OnGetStockHolderAndSeat(Market, Holder, Seat, Out1, Out2, Out3);
}

void TCashTransferContext::GetCombiInfo(int CombiId, std::array<QString, 9>& Out) const
{
    // A handler may fill just some of the nine entries; the one bound in BindContext leaves 6 and
    // 8 alone, and they stay empty.
    for (QString& o : Out)
        o.clear();
    if (!OnGetCombiInfo)
        Unassigned("接口OnGetCombiInfo未实现");
    OnGetCombiInfo(CombiId, Out);
}

void TCashTransferContext::GetStockInfo(const QString& Code, QString& ReportCode, QString& Name, QString& Type) const
{
    ReportCode.clear(), Name.clear(), Type.clear();
    if (!OnGetStockInfo)
        Unassigned("接口OnGetStockInfo未实现");
    OnGetStockInfo(Code, ReportCode, Name, Type);
}

void TCashTransferContext::GetEntrustDirName(const QString& Direction, const QString& Market, QString& Name) const
{
    Name.clear();
    if (!OnGetEntrustDirName)
        Unassigned("接口OnGetEntrustDirName未实现");
    OnGetEntrustDirName(Direction, Market, Name);
}

void TCashTransferContext::GetBusinFlagInfo(int BusinFlag, QString& Out1, QString& Out2) const
{
    Out1.clear(), Out2.clear();
    if (!OnGetBusinFlagInfo)
        Unassigned("接口OnGetBusinFlagInfo未实现");
    OnGetBusinFlagInfo(BusinFlag, Out1, Out2);
}

void TCashTransferContext::GetSysParam(int ParamNo, const QString& Default, QString& Value) const
{
    Value.clear();
    if (!OnGetSysParam)
        Unassigned("接口OnGetSysParam未实现");
    // The default is handed to the handler, not applied here. A caller that needs a value must
    // still deal with an empty result.
    OnGetSysParam(ParamNo, Default, Value);
}

bool TCashTransferContext::SendMsgToK52(const QString& Type, const QString& SubType, const QString& Operator, int Flag,
                                        const QString& Text) const
{
    if (!OnSendMsgToK52)
        Unassigned("接口OnSendMsgToK52未实现SQL！");
    return OnSendMsgToK52(Type, SubType, Operator, Flag, Text);
}

int TCashTransferContext::CallService(const QString& Service, const QString& Request, QString& Reply) const
{
    Reply.clear();
    if (!onCallService)
        Unassigned("接口onCallService未实现");
    // GetBankAccoInfo takes a negative result as failure and then shows Reply as the reason, so a
    // handler should put its error text there.
    return onCallService(Service, Request, Reply);
}

// --- small rules ---------------------------------------------------------------------------

QString DepositKindOf(const QString& StockType, const QString& InterCode)
{
    // The stock type decides first, then the prefix of the code: "E" with "870123" gives "3", and
    // "L" gives "2" whatever the code is. An "E" code with another prefix, or another stock type,
    // gives an empty text, which DepositKindName maps to its last name.
    if (StockType == QLatin1String("E")) {
        if (InterCode.startsWith(QLatin1String("890")))
            return QStringLiteral("1");
        if (InterCode.startsWith(QLatin1String("870")))
            return QStringLiteral("3");
        if (InterCode.startsWith(QLatin1String("860")))
            return QStringLiteral("4");
        return QString();
    }
    return StockType == QLatin1String("L") ? QStringLiteral("2") : QString();
}

QString DepositKindName(const QString& Code)
{
    if (Code == QLatin1String("1"))
        return QStringLiteral("协议存款");
    if (Code == QLatin1String("2"))
        return QStringLiteral("次级债务");
    if (Code == QLatin1String("3"))
        return QStringLiteral("定期存款");
    // The fall-through covers "4" as well as unknown and empty codes, so the result is never
    // empty.
    return QStringLiteral("通知存款");
}

// The comparison is case-sensitive, and "p" and "D" share one form. GetBillPath uses the result as
// c_interface_subtype to find the template; an unlisted direction gives an empty subtype.
QString BillSubtypeOf(const QString& Direction)
{
    if (Direction == QLatin1String("p") || Direction == QLatin1String("D"))
        return QStringLiteral("1");
    if (Direction == QLatin1String("q"))
        return QStringLiteral("2");
    if (Direction == QLatin1String("E"))
        return QStringLiteral("3");
    if (Direction == QLatin1String("z"))
        return QStringLiteral("b");
    return QString();
}

QString GeneralNumber(double Value)
{
    QString t = QString::number(Value, 'f', 15);
    // Fifteen significant digits, then no trailing zeros.
    t = QString::number(Value, 'g', 15);
    // The 'g' format turns to an exponent below 0.0001 and from 1e15 upwards. Those values are
    // written again with 15 decimals and stripped: 0.00001 first gives "1e-05", then
    // "0.000010000000000", and ends as "0.00001". 1e15 ends as "1000000000000000", because the
    // bare point is removed after the zeros.
    if (t.contains(QLatin1Char('e'))) {
        t = QString::number(Value, 'f', 15);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
    }
    return t;
}

bool ListedIn(const QString& List, const QString& Id)
{
    // A blank list counts as the single item "0", so the id "0" is found in it and other ids are
    // not. Items are compared whole after trimming: "12, 3" holds "3" but not "1".
    const QString list = List.trimmed().isEmpty() ? QStringLiteral("0") : List;
    for (const QString& item : list.split(QLatin1Char(',')))
        if (item.trimmed() == Id.trimmed())
            return true;
    return false;
}

QString AccountPackage(TKwDataSet* Rows)
{
    // The names must match the column aliases in kAccountColumns. Their order is the order of the
    // joined values, so a reader of the package finds a value by its position, and moving a name
    // changes the meaning of the text.
    static const char* const kFields[] = {"sBankNo",         "sBankAccount",    "sBankAccountName", "sBankName",
                                          "sIntrBankNo",     "sOrganizationNo", "sProvinceName",    "sCityName",
                                          "sAreaNo",         "sPayNo",          "sTrustAccount",    "c_actual_account",
                                          "VC_BANK_LINKMAN", "VC_BANK_PHONE",   "VC_BANK_FAX"};
    // The rows are collected in a package of their own, because "count" goes first in the result
    // but is known only after the walk. Two rows give count=2, data1 and data2; no rows give just
    // count=0.
    TkwPackage p;
    int count = 0;
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        QStringList values;
        // An empty column still adds an empty value, so the number of "|" separators is the same
        // for each row.
        for (const char* f : kFields)
            values << Trimmed(Rows, f);
        ++count;
        p.SetValue(QStringLiteral("data%1").arg(count), values.join(QLatin1Char('|')));
    }
    TkwPackage out;
    out.SetIntValue(QStringLiteral("count"), count);
    for (int i = 0; i < p.Count(); ++i)
        out.SetValue(p.Item(i).Name, p.Item(i).Value);
    return out.GetText();
}

// --- the transfer query --------------------------------------------------------------------

QString BuildTransferQuery(const QString& OriginalNos, const QString& BusinClass, const QString& InstrNo)
{
    // Returns one of two statements that share most column names, so MakeCmdInfoBase can read both
    // kinds of row. Each number of the comma list is quoted by itself: "12,15" becomes two items
    // of the in-list, where quoting the whole text would make one.
    QStringList quoted;
    for (const QString& n : OriginalNos.split(QLatin1Char(',')))
        quoted << QuotedSql(n);
    // Without an instruction number the original numbers are the sole key, so an empty list is
    // refused here. With an instruction number the list is not used at all.
    if (InstrNo == QLatin1String("0") && OriginalNos.isEmpty())
        throw KwError(QStringLiteral("调用DirectCashTransfer失败,sInstrNo和sOriginalNo不能都为空！"));
    if (InstrNo == QLatin1String("0"))
        // Only settlements still to transfer ('1', '4'): a repeated run never pays twice.
        return QStringLiteral("select a.l_serial_no, -1 as l_index_daily_modify, a.vc_original_no, a.c_cash_direction, "
                              "a.l_busin_flag, a.l_fund_id, a.l_basecombi_id, a.vc_stockholder_id, a.vc_bind_seat, "
                              "a.c_invest_type, a.c_stock_type, a.c_market_no, a.vc_inter_code, a.c_entrust_direction, "
                              "a.l_trade_date, a.l_settle_date, a.c_clear_speed, a.en_settle_balance, a.l_settle_amount, "
                              "a.en_net_balance, a.en_full_balance, a.en_fee_total, a.en_fee_jy, a.en_fee_yh, a.en_fee_gh, "
                              "a.en_fee_yj, a.en_fee_js, a.en_fee_zg, a.en_fee_other, a.en_fee_js2, a.en_fee_jg, "
                              "a.en_hg_interest, a.en_risk_fund, a.vc_currency_no, a.en_price, b.vc_rival_code, b.vc_name, "
                              "b.c_rival_type, b.vc_address, b.vc_linkman, b.vc_phone, b.vc_fax, a.c_settle_type, "
                              "a.c_cashsettle_flag, a.c_stocksettle_flag "
                              "from tpendsettle a left join ttraderival b on a.l_trade_rival_no = b.l_rival_id "
                              "where nvl(a.c_cash_status, '0') in ('1', '4') and a.c_status = '1' "
                              "and a.vc_original_no in (") +
               quoted.join(QLatin1Char(',')) + QStringLiteral(") and a.c_busin_class = ") + QuotedSql(BusinClass) +
               QStringLiteral(" order by a.l_serial_no");
    // An instruction has no settlement row, so the statement supplies what is missing: a serial
    // number from a sequence, zero fees, a price of 1.00, and l_amount for the amount and the
    // three balances. Direction 'F' gives cash direction '2' and flag 40227; otherwise the
    // direction is '1' and the draw type picks the flag, such as 40232 for '2', or 0 when none
    // fits. l_end_date and l_direct_instead_operator exist only in this statement, so they may be
    // read only for instruction rows.
    const qlonglong instr = Number(InstrNo);
    // The trade date of an instruction row is its begin date, as the settle date.
    return QStringLiteral(
               "select i.l_fund_id, i.l_index_daily_modify, i.l_direct_instead_operator, i.L_BASECOMBI_ID, "
               "s.c_invest_type, s.vc_inter_code, s.c_entrust_direction, h.vc_stockholder_id, h.vc_bind_seat, "
               "m.c_stock_type, m.c_market_no, m.vc_currency_no, i.l_begin_date l_trade_date, "
               "i.l_begin_date l_settle_date, i.l_end_date l_end_date, s.l_amount l_settle_amount, "
               "s.l_amount en_settle_balance, s.l_amount en_net_balance, s.l_amount en_full_balance, "
               "to_char(i.l_settle_speed) c_clear_speed, SeqGeneral.nextval l_serial_no, "
               "case when s.c_entrust_direction = 'F' then '2' else '1' end c_cash_direction, "
               "case when s.c_entrust_direction = 'F' then 40227 when d.c_draw_type = '1' then 40224 "
               "when d.c_draw_type = '2' then 40232 when d.c_draw_type = '3' then 40225 "
               "when d.c_draw_type = '4' then 40223 else 0 end l_busin_flag, 1.00 en_price, 0.00 en_fee_total, "
               "0.00 en_fee_jy, 0.00 en_fee_yh, 0.00 en_fee_gh, 0.00 en_fee_yj, 0.00 en_fee_js, 0.00 en_fee_zg, "
               "0.00 en_fee_other, 0.00 en_fee_js2, 0.00 en_fee_jg, 0.00 en_hg_interest, 0.00 en_risk_fund, "
               "'0' vc_original_no, '' c_settle_type, '1' c_cashsettle_flag, '0' c_stocksettle_flag, "
               "r.vc_rival_code, r.vc_name, r.c_rival_type, r.vc_address, r.vc_linkman, r.vc_phone, r.vc_fax "
               "from tinstruction i join tinstructionstock s on s.l_daily_instruction_no = i.l_daily_instruction_no "
               "and s.l_index_daily_modify = i.l_index_daily_modify "
               "join tinstructiondepositdetail d on d.l_daily_instruction_no = i.l_daily_instruction_no "
               "and d.l_index_daily_modify = i.l_index_daily_modify and i.l_date = d.l_date "
               "join tstockinfo m on s.vc_inter_code = m.vc_inter_code and s.l_date = m.l_date "
               "join (select VC_STOCKHOLDER_ID vc_stockholder_id, VC_BIND_SEAT vc_bind_seat, C_MARKET_NO c_market_no, "
               "l_fund_id from TSTOCKHOLDER) h on h.c_market_no = m.c_market_no and h.l_fund_id = i.l_fund_id "
               "left join ttraderival r on d.l_bank = r.l_rival_id "
               "where i.C_INSTRUCTION_STATUS = '1' and i.l_daily_instruction_no = ") +
           QString::number(instr);
}

// --- the look-ups --------------------------------------------------------------------------

bool GetInstrModifyNo(const TCashTransferContext& C, int& InstrNo, int& ModifyIndex, QString& Error, TKwDataSet* Row,
                      TCmdInfoRecord& Cmd)
{
    try {
        if (C.InstrNo != QLatin1String("0")) {
            // An instruction row brings its own modify index, and InstrNo already holds the number
            // the caller was given, so no look-up is needed.
            ModifyIndex = int(Row->FieldByName(QStringLiteral("l_index_daily_modify")).AsInteger());
            return true;
        }
        // For a settlement the instruction must be found from the original number. When nothing
        // matches, both stay -1 and the result is still true, so the row goes on without an
        // instruction.
        InstrNo = -1, ModifyIndex = -1;
        const QString original = QuotedSql(Cmd.Text(336));
        // The original number may belong to a confirmation, a bank deal of the business date, or a
        // deposit receipt. The receipt key packs two numbers into one, confirm number times 100
        // plus deposit confirm number, so 1234 and 5 give "123405". Only the first row found is
        // used.
        const QString sql =
            QStringLiteral("select t.l_daily_instruction_no, t.l_index_daily_modify from toutconfirm t "
                           "where t.l_confirm_no = %1 union all "
                           "select t.l_daily_instruction_no, t.l_index_daily_modify from tbankrealdeal t "
                           "where t.l_serial_no = %1 and t.l_date = %2 union all "
                           "select d.l_daily_instruction_no, d.l_index_daily_modify from tinstructiondepositdetail d, "
                           "tdepositreceipt r, tpendsettle p where d.l_confirm_no = r.l_confirm_no and p.c_status = '1' "
                           "and d.l_deposit_confirm_no = r.l_deposit_confirm_no "
                           "and to_char(d.l_confirm_no * 100 + d.l_deposit_confirm_no) = p.vc_original_no "
                           "and p.vc_original_no = %1")
                .arg(original)
                .arg(C.BusinDate);
        if (Open(C, sql)) {
            InstrNo = int(Scratch(C)->FieldByName(QStringLiteral("l_daily_instruction_no")).AsInteger());
            ModifyIndex = int(Scratch(C)->FieldByName(QStringLiteral("l_index_daily_modify")).AsInteger());
        }
        return true;
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
}

// Business class "A" gets a path built from the record, four other classes take the path the
// caller passed, and for the rest offset 360 is not touched. Cmd must already hold the names and
// codes from MakeCmdInfoBase.
bool GetBillPath(const TCashTransferContext& C, const QString& InterCode, const QString& DirectionName, int InstrNo,
                 int ModifyIndex, const QString& BusinClass, const QString& DocumentPath, TCmdInfoRecord& Cmd,
                 QString& Error)
{
    try {
        if (BusinClass == QLatin1String("A")) {
            const QString code = QuotedSql(InterCode);
            // This path is relative and uses backslashes, since that is the form stored in the
            // record; the file check further down works on a converted copy.
            QString path = QStringLiteral("faxclient_%1\\发送申请传真").arg(C.BusinDate);
            QString issuer;
            if (Open(C, QStringLiteral("select a.vc_issuer_name from tissuer a, tstockinfo b where b.l_company_id = "
                                       "a.l_issuer_id and b.vc_inter_code = %1 and b.l_date = %2")
                            .arg(code)
                            .arg(C.BusinDate)))
                issuer = StripFileNameChars(Trimmed(Scratch(C), "vc_issuer_name"));
            // Without an issuer name the file name starts right after the folder, with no leading
            // underscore. The issuer and the rest of the name are cleaned separately, so the
            // folder separators do not pass through StripFileNameChars.
            path += issuer.isEmpty() ? QStringLiteral("\\") : QStringLiteral("\\") + issuer + QLatin1Char('_');
            path += StripFileNameChars(Cmd.Text(124) + QLatin1Char('_') + DirectionName + QLatin1Char('_') + Cmd.Text(24) +
                                       QLatin1Char('_') + QString::number(InstrNo) + QLatin1Char('_') +
                                       QString::number(ModifyIndex) + QLatin1Char('_') + Cmd.Text(32)) +
                    QStringLiteral(".docx");  // the fax forms are written as ".docx"
            Log(C, QStringLiteral("拼接完成的路径：") + path);
            const QString subtype = BillSubtypeOf(Cmd.Text(128));
            QString templ;
            if (Open(C, QStringLiteral("select vc_path from TInterfacePath where c_interface_type = '8' and "
                                       "c_interface_subtype = %1")
                            .arg(QuotedSql(subtype))))
                templ = Trimmed(Scratch(C), "vc_path");
            // fromNativeSeparators converts backslashes only on Windows; the extra replace does
            // the same on other platforms, so a stored Windows path can be checked there too.
            const QString templFile = QDir::fromNativeSeparators(templ).replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!templ.isEmpty() && QFileInfo(templFile).isFile()) {
                // The document is looked for below the folder of the template. With the template
                // "D:/t/form.docx" and the path "x\a.docx", the file tested is "D:/t/x/a.docx".
                const QString beside = QFileInfo(templFile).path() + QLatin1Char('/') +
                                       QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
                if (!QFileInfo::exists(beside))
                    path.clear();
            } else {
                Log(C, QStringLiteral("模板路径不存在：") + templ);
                path.clear();
            }
            // Written even when empty: a missing template or document clears the path but does not
            // fail the row.
            Cmd.SetText(360, path);
            Log(C, QStringLiteral("传入的传真相对路径为：") + path);
            // Offset 308 already holds the fax of the counterparty from MakeCmdInfoBase. For this
            // class the fax of the issuer replaces it when the look-up finds a row.
            if (Open(C, QStringLiteral("select i.vc_fax from tstockinfo s, tissuer i where s.vc_inter_code = %1 and "
                                       "s.l_company_id = i.l_issuer_id and s.l_date = %2")
                            .arg(code)
                            .arg(C.BusinDate)))
                Cmd.SetText(308, Field(Scratch(C), "vc_fax"));
            if (Open(C, QStringLiteral("select C_FUND_BONUS_TYPE from tinstructionstock where l_daily_instruction_no "
                                       "= %1 and l_index_daily_modify = %2")
                            .arg(InstrNo)
                            .arg(ModifyIndex)))
                Cmd.SetText(440, Field(Scratch(C), "C_FUND_BONUS_TYPE"));
        } else if (QStringList{QStringLiteral("2"), QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("f")}.contains(
                       BusinClass)) {
            // An empty DocumentPath leaves offset 360 as SetDefaults left it.
            if (!DocumentPath.isEmpty())
                Cmd.SetText(360, DocumentPath);
        }
        return true;
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
}

// Called for business class "B" only. It must run before GetPurposeInfo, which takes the rate from
// offset 272 and the term from offset 436.
bool GetDepositInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd)
{
    try {
        // The deposit date is the interest start date, or the date of the instruction when that
        // start date is 0.
        const QString sql =
            QStringLiteral("select u.vc_inter_code, u.en_balance, v.l_deposit_date, v.C_AUTO_REDEPOSIT, "
                           "v.C_INTEREST_DEPOSIT, v.C_ADVANCE_LIMIT_FLAG, v.L_DRAW_DATE, v.l_NOTIFY_DATE, "
                           "v.L_LIMIT_TIME, v.C_LIMIT_UNIT from tinstructionstock u, (select l_date, "
                           "l_daily_instruction_no, l_index_daily_modify, case when l_interest_start_date = 0 then "
                           "l_date else l_interest_start_date end l_deposit_date, C_AUTO_REDEPOSIT, C_INTEREST_DEPOSIT, "
                           "C_ADVANCE_LIMIT_FLAG, L_DRAW_DATE, l_NOTIFY_DATE, L_LIMIT_TIME, C_LIMIT_UNIT from "
                           "tinstructiondepositdetail) v where u.l_date = v.l_date and u.l_daily_instruction_no = "
                           "v.l_daily_instruction_no and u.l_index_daily_modify = v.l_index_daily_modify and "
                           "u.l_daily_instruction_no = %1 and u.l_index_daily_modify = %2")
                .arg(InstrNo)
                .arg(ModifyIndex);
        Log(C, QStringLiteral("取存款指令信息SQL：") + sql);
        if (Open(C, sql)) {
            TKwDataSet* d = Scratch(C);
            // Relies on C.StockType, which DirectCashTransfer sets from the record before the
            // look-ups start.
            Cmd.SetText(368, DepositKindName(DepositKindOf(C.StockType, Trimmed(d, "vc_inter_code"))));
            Cmd.SetText(372, Field(d, "l_deposit_date"));
            Cmd.SetNumber(376, d->FieldByName(QStringLiteral("en_balance")).AsFloat());
            Cmd.SetText(416, Field(d, "C_AUTO_REDEPOSIT"));
            Cmd.SetText(420, Field(d, "C_INTEREST_DEPOSIT"));
            Cmd.SetText(424, Field(d, "C_ADVANCE_LIMIT_FLAG"));
            Cmd.SetText(428, Field(d, "L_DRAW_DATE"));
            Cmd.SetText(432, Field(d, "l_NOTIFY_DATE"));
            Cmd.SetText(436, Field(d, "L_LIMIT_TIME"));
            // Copied out before the dictionary look-up, which reuses the scratch dataset; after
            // that, d no longer points at the deposit row.
            const QString unit = Field(d, "C_LIMIT_UNIT");
            QString unitName = unit;
            // The inner try keeps a failing dictionary look-up from failing the whole step: the
            // raw unit code is used in place of its name, as it is when the dictionary has no
            // entry.
            try {
                if (Open(C, QStringLiteral("select vc_item_name from tdictionary where l_dictionary_no = 60137 and "
                                           "c_lemma_item = %1")
                                .arg(QuotedSql(unit))))
                    unitName = Field(Scratch(C), "vc_item_name");
            } catch (const std::exception&) {
                unitName = unit;
            }
            Cmd.SetText(452, unitName);
        }
        QString rateSql;
        // An instruction has its rate in the deposit detail and its rate type in the contract,
        // which may be absent because of the left join. A settlement finds both in the deposit
        // receipt, reached through the serial number at offset 4.
        if (C.InstrNo != QLatin1String("0")) {
            rateSql = QStringLiteral("select i.en_rate, nvl(d.c_rate_type, '') c_rate_type from "
                                     "tinstructiondepositdetail i left join tdepositcontract d on i.vc_inter_no = "
                                     "d.VC_INTER_NO where i.l_daily_instruction_no = %1 and i.l_index_daily_modify = %2")
                          .arg(InstrNo)
                          .arg(ModifyIndex);
            Log(C, QStringLiteral("存款多日取利率类型和利率sql:") + rateSql);
        } else {
            rateSql = QStringLiteral("select d.c_rate_type, d.EN_RATE en_rate from tpendsettle p left join "
                                     "tdepositreceipt d on to_char(d.l_confirm_no) = p.vc_original_no where "
                                     "p.l_serial_no = %1")
                          .arg(Number(Cmd.Text(4)));
            Log(C, QStringLiteral("取利率类型和利率sql:") + rateSql);
        }
        if (Open(C, rateSql)) {
            Cmd.SetText(444, Field(Scratch(C), "c_rate_type"));
            // Replaces the price that MakeCmdInfoBase stored at 272. From here on that offset
            // means the interest rate for a deposit row; without a rate row the price stays.
            Cmd.SetNumber(272, Scratch(C)->FieldByName(QStringLiteral("en_rate")).AsFloat());
        }
        return true;
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
}

// Makes two independent look-ups with different weight: a failure of the first one skips the row,
// a failure of the second does not. Error can therefore hold text although the result is true, so
// callers must go by the result.
bool GetBondTrusteeAgency(const TCashTransferContext& C, const QString& OriginalNo, const QString& InterCode,
                          const QString& BusinClass, TCmdInfoRecord& Cmd, QString& Error)
{
    const QString direction = Cmd.Text(128);
    Log(C, QStringLiteral("[GetBondTrusteeAgency]传入参数：成交序号：%1,内码：%2,业务分类：%3,委托方向：%4")
               .arg(OriginalNo, InterCode, BusinClass, direction));
    const QString original = QuotedSql(OriginalNo);
    try {
        // For class "O", and for class "2" with directions "5" to "8", the agency comes from the
        // bonds linked to the deal, not from the security of the row. A deal may have several such
        // bonds, and max() reduces them to one value.
        QString sql;
        if (BusinClass == QLatin1String("O") ||
            (BusinClass == QLatin1String("2") &&
             QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}.contains(
                 direction)))
            sql = QStringLiteral("select max(M.C_TRUSTEE) c_trustee from TBANKREALDEAL T, TDEALHGMORTAGAGE G, "
                                 "TBONDPROPERTY M where T.L_SERIAL_NO = G.L_SERIAL_NO and G.VC_INTER_CODE = "
                                 "M.VC_INTER_CODE and T.L_SERIAL_NO = %1")
                      .arg(original);
        else
            sql = QStringLiteral("select c_trustee from tbondproperty where vc_inter_code = %1").arg(QuotedSql(InterCode));
        Log(C, QStringLiteral("取银行间托管机构信息SQL：") + sql);
        if (Open(C, sql))
            Cmd.SetText(448, Field(Scratch(C), "c_trustee"));
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
    // A block of its own, so that the agency found above is kept whatever happens to this look-up.
    try {
        const QString sql = QStringLiteral("select vc_deal_no from tbankrealdeal where l_serial_no = %1").arg(original);
        Log(C, QStringLiteral("取银行间成交编号SQL：") + sql);
        if (Open(C, sql))
            Cmd.SetText(456, Field(Scratch(C), "vc_deal_no"));
    } catch (const std::exception& e) {
        // Only for the record: the deal number never stops the command.
        Error = ErrorText(e);
    }
    return true;
}

// Collects the approvals of one instruction version that were given between its issue date and the
// confirmation date, and writes them as text for offsets 384 and 388. Finding none is not an
// error; the offsets then keep their defaults.
bool GetInsApproveInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd,
                       const QString& OriginalNo)
{
    try {
        const QString o = QuotedSql(OriginalNo);
        // The bank deal once; the fund confirmations against the day's and the past instructions.
        const QString bank = QStringLiteral(
                                 "select A.L_DATE l_confirm_date, A.L_DAILY_INSTRUCTION_NO, A.L_INDEX_DAILY_MODIFY from "
                                 "TBANKREALDEAL A where A.L_SERIAL_NO = %1 and A.C_STATUS = '3' and A.C_CANCEL_FLAG = '0'")
                                 .arg(o);
        // The first half takes a confirmation of type '1' directly. The second half starts from
        // one of type '2' and follows L_EXECCONFIRM_NO back to its type '1' confirmation. %2 is
        // the instruction table, so one template serves both tables.
        const QString confirm = QStringLiteral(
            "select A.L_CONFIRM_DATE, A.L_DAILY_INSTRUCTION_NO, A.L_INDEX_DAILY_MODIFY from TOUTCONFIRM A, "
            "%2 B where A.L_CONFIRM_NO = %1 and A.C_STATUS = '1' and A.C_BUSIN_PRO_TYPE = '1' and "
            "A.L_CONFIRM_DATE = B.L_DATE and B.L_DAILY_INSTRUCTION_NO = A.L_DAILY_INSTRUCTION_NO "
            "union all select ZX.L_CONFIRM_DATE, ZX.L_DAILY_INSTRUCTION_NO, ZX.L_INDEX_DAILY_MODIFY from "
            "TOUTCONFIRM ZX, TOUTCONFIRM CJ, %2 B where ZX.L_CONFIRM_NO = CJ.L_EXECCONFIRM_NO and CJ.L_CONFIRM_NO = "
            "%1 and ZX.C_BUSIN_PRO_TYPE = '1' and CJ.C_BUSIN_PRO_TYPE = '2' and ZX.C_STATUS = '1' and "
            "CJ.C_STATUS = '1' and B.L_DAILY_INSTRUCTION_NO = ZX.L_DAILY_INSTRUCTION_NO");
        // The two-argument form of arg replaces both places in one pass, so text inside the quoted
        // number is never taken for a placeholder.
        const QString confirms = bank + QStringLiteral(" union all ") + confirm.arg(o, QStringLiteral("TINSTRUCTION")) +
                                 QStringLiteral(" union all ") + confirm.arg(o, QStringLiteral("THISINSTRUCTION"));
        // The issue date is the date of the last change, or the direct date when the change date
        // is 0. Times are stored as numbers without leading zeros, so they are padded to six
        // digits before they are cut: 93005 becomes "093005" and then "09:30:05".
        const QString sql =
            QStringLiteral(
                "select R.VC_OPERATOR_NAME, substr(to_char(T.L_APPROVE_DATE), 1, 4) || '-' || "
                "substr(to_char(T.L_APPROVE_DATE), 5, 2) || '-' || substr(to_char(T.L_APPROVE_DATE), 7, 2) || ' ' || "
                "substr(lpad(to_char(T.L_APPROVE_TIME), 6, '0'), 1, 2) || ':' || "
                "substr(lpad(to_char(T.L_APPROVE_TIME), 6, '0'), 3, 2) || ':' || "
                "substr(lpad(to_char(T.L_APPROVE_TIME), 6, '0'), 5, 2) L_APPROVE_TIME, T.L_RISK_NO, "
                "T.VC_APPROVE_POSTIL, T.C_APPROVE_TYPE, T.L_DATE from TINSTRUCTIONAPPROVE T left join TOPERATOR R on "
                "T.L_APPROVE_OPERATOR = R.L_OPERATOR_NO, (select B.L_DAILY_INSTRUCTION_NO, B.L_INDEX_DAILY_MODIFY, "
                "DECODE(B.L_MODIFY_DATE, 0, B.L_DIRECT_DATE, B.L_MODIFY_DATE) l_issue_date from TINSTRUCTION B union "
                "all select B.L_DAILY_INSTRUCTION_NO, B.L_INDEX_DAILY_MODIFY, DECODE(B.L_MODIFY_DATE, 0, "
                "B.L_DIRECT_DATE, B.L_MODIFY_DATE) from THISINSTRUCTION B) B, (%1) Q where T.L_DAILY_INSTRUCTION_NO = "
                "%2 and T.L_INDEX_DAILY_MODIFY = %3 and B.L_DAILY_INSTRUCTION_NO = T.L_DAILY_INSTRUCTION_NO and "
                "B.L_INDEX_DAILY_MODIFY = T.L_INDEX_DAILY_MODIFY and T.C_APPROVE_RESULT = '3' and "
                "Q.L_DAILY_INSTRUCTION_NO = T.L_DAILY_INSTRUCTION_NO and T.L_DATE between B.l_issue_date and "
                "Q.l_confirm_date order by T.L_DATE, T.L_APPROVE_TIME")
                .arg(confirms)
                .arg(InstrNo)
                .arg(ModifyIndex);
        Log(C, QStringLiteral("取审批相关信息SQL：") + sql);
        C.OpenQuery(sql, Scratch(C));
        // Type "1" goes into the risk text with its risk number, type "2" into the other text
        // without one, and further types are left out. Each entry ends in "|", which separates it
        // from the next.
        QString risk, other;
        TKwDataSet* d = Scratch(C);
        for (d->First(); !d->Eof(); d->Next()) {
            const QString type = Trimmed(d, "C_APPROVE_TYPE");
            if (type == QLatin1String("1"))
                risk += QStringLiteral("用户[") + Field(d, "VC_OPERATOR_NAME") + QStringLiteral("]于[") +
                        Field(d, "L_APPROVE_TIME") + QStringLiteral("]审批编号为[") + Field(d, "L_RISK_NO") +
                        QStringLiteral("]的风控，备注：[") + Field(d, "VC_APPROVE_POSTIL") + QStringLiteral("]|");
            else if (type == QLatin1String("2"))
                other += QStringLiteral("用户[") + Field(d, "VC_OPERATOR_NAME") + QStringLiteral("]于[") +
                         Field(d, "L_APPROVE_TIME") + QStringLiteral("]审批，备注：[") + Field(d, "VC_APPROVE_POSTIL") +
                         QStringLiteral("]|");
        }
        // One entry is far longer than three characters, so the test means "at least one entry".
        // chopped(1) then drops the separator after the last one.
        if (risk.size() > 3)
            Cmd.SetText(384, risk.chopped(1));
        if (other.size() > 3)
            Cmd.SetText(388, other.chopped(1));
        return true;
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
}

// The variant for settlements: a service returns both accounts for the serial number at offset 4.
// Only a negative result becomes Error; an exception from the call passes on to the caller.
bool GetBankAccoInfo(const TCashTransferContext& C, TCmdInfoRecord& Cmd, QString& Error)
{
    TkwPackage request;
    request.SetValue(QStringLiteral("l_serial_no"), Cmd.Text(4));
    QString reply;
    if (C.CallService(QStringLiteral("svc_printData"), request.GetText(), reply) < 0) {
        Error = QStringLiteral("待交割记录(") + Cmd.Text(4) + QStringLiteral(")取划款指令帐号信息失败：") + reply;
        return false;
    }
    QString print, self, rival;
    // The reply is nested: its "PrintData" value is itself the text of a package, which has to be
    // parsed again before the two account texts can be read.
    TkwPackage::CreateFromText(reply).GetValue(u"PrintData", print);
    const TkwPackage data = TkwPackage::CreateFromText(print);
    data.GetValue(u"SelfAccoInfo", self);
    data.GetValue(u"RivalAccoInfo", rival);
    Cmd.SetText(312, self);
    Cmd.SetText(316, rival);
    Log(C, QStringLiteral("资金划拨帐号信息：<本方>") + self + QStringLiteral("</本方><对方>") + rival +
               QStringLiteral("</对方>"));
    return true;
}

namespace {

// The aliases are the names AccountPackage reads. Two columns are given as ' ' so that their
// aliases exist; trimming turns them into empty values that keep their place.
const char* const kAccountColumns =
    "a.VC_BANK_NO sBankNo, a.VC_BANK_ACCOUNT sBankAccount, a.VC_ACCOUNT_NAME sBankAccountName, a.VC_BANK_NAME "
    "sBankName, a.VC_INTRABANK_NO sIntrBankNo, ' ' sOrganizationNo, nvl(a.VC_PROVINCECODE, ' ') sProvinceName, "
    "nvl(a.vc_cityno, ' ') sCityName, ' ' sAreaNo, a.VC_PAY_NO sPayNo, a.VC_MARGIN_ACCOUNT sTrustAccount, "
    "a.c_actual_account, a.VC_BANK_LINKMAN, a.VC_BANK_PHONE, a.VC_BANK_FAX";

// "listed" as a whole item of the comma list; an empty list is the item 0.
QString ListedSql(const QString& Column, qlonglong Id)
{
    // Commas are put around both the list and the id so that part of a number cannot match:
    // ",12,3," contains ",3,", while ",13," does not.
    return QStringLiteral("instr(',' || (case when trim(nvl(%1, '')) = '' then '0' else %1 end) || ',', ',%2,') > 0")
        .arg(Column)
        .arg(Id);
}

}  // namespace

// The variant for an instruction, whose serial number is fresh from a sequence and has no
// settlement behind it. The accounts are read from TSELFBANKACCOUNT and packed by AccountPackage.
// Either list may come out empty, with count=0, and the result is still true.
bool GetBankAccoInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd)
{
    try {
        // The two sides treat the scope differently: the own side goes by asset only for "2", and
        // the rival side goes by fund only for "1". "1" therefore means fund on both sides and "2"
        // asset on both, while another value gives fund for the own side and asset for the rival.
        const bool byAsset = C.AccountScope == QLatin1String("2");
        // Number throws on an empty text, so a missing asset or fund id is turned into 0 first.
        const qlonglong asset = Number(Cmd.Text(44).isEmpty() ? QStringLiteral("0") : Cmd.Text(44));
        const qlonglong fund = Number(Cmd.Text(16).isEmpty() ? QStringLiteral("0") : Cmd.Text(16));
        const QString ids = byAsset ? QStringLiteral("a.VC_ASSET_IDS") : QStringLiteral("a.VC_FUND_IDS");
        const QString used = byAsset ? QStringLiteral("a.VC_USED_ASSET_IDS") : QStringLiteral("a.VC_USED_FUND_IDS");
        const qlonglong own = byAsset ? asset : fund;
        // An account qualifies through either list, by the own id or by the entry -1. The order
        // puts accounts with the own id in the first list ahead, then those with -1 there, then
        // those found only through the used list. The preferred account thus becomes data1.
        const QString self = QStringLiteral(
                                 "select %1 from TSELFBANKACCOUNT a where a.C_STATUS = '1' and a.C_ACCOUNT_TYPE = '1' and "
                                 "(%2 or %3 or %4 or %5) order by case when %2 then 0 when %4 then 1 else 2 end, "
                                 "a.l_serial_no")
                                 .arg(QLatin1String(kAccountColumns), ListedSql(ids, own), ListedSql(used, own),
                                      ListedSql(ids, -1), ListedSql(used, -1));
        Log(C, QStringLiteral("存款分发后生成划款取本方账户信息SQL:") + self);
        C.OpenQuery(self, Scratch(C));
        const QString selfText = AccountPackage(Scratch(C));
        Cmd.SetText(312, selfText);
        Log(C, QStringLiteral("存款分发后生成划款取本方账户信息:") + selfText);

        const bool rivalByFund = C.AccountScope == QLatin1String("1");
        const QString rivalUsed = rivalByFund ? QStringLiteral("a.VC_USED_FUND_IDS") : QStringLiteral("a.VC_USED_ASSET_IDS");
        const qlonglong rivalId = rivalByFund ? fund : asset;
        // A set of one-character account types, tested with instr: type '3' is found in "34" but
        // not in "24". A null type counts as '0' and is in neither set, so such an account is left
        // out.
        const QString kinds = Cmd.Text(120) == QLatin1String("860860CW") ? QStringLiteral("34") : QStringLiteral("24");
        // The left join does not filter; it only marks the account whose bank, number and name
        // match the deposit detail of this instruction. The order by puts that account first, and
        // the other permitted accounts follow by serial number.
        const QString rival =
            QStringLiteral("select %1 from TSELFBANKACCOUNT a left join tinstructiondepositdetail j on "
                           "cast(trim(a.VC_BANK_NO) as integer) = cast(trim(j.l_bank) as integer) and "
                           "a.VC_BANK_ACCOUNT = j.vc_bank_account and a.VC_ACCOUNT_NAME = j.vc_account_name and "
                           "j.l_daily_instruction_no = %2 and j.l_index_daily_modify = %3 where a.C_STATUS = '1' and "
                           "nvl(a.C_DVP, '0') <> '1' and nvl(a.C_ACCOUNT_MANAGE_TYPE, '0') <> '1' and (%4 or %5) and "
                           "instr('%6', nvl(a.C_ACCOUNT_TYPE, '0')) > 0 order by case when j.l_daily_instruction_no is "
                           "null then 1 else 0 end, a.l_serial_no")
                .arg(QLatin1String(kAccountColumns))
                .arg(InstrNo)
                .arg(ModifyIndex)
                .arg(ListedSql(rivalUsed, rivalId), ListedSql(rivalUsed, -1), kinds);
        Log(C, QStringLiteral("存款分发后生成划款取对手方账户信息SQL:") + rival);
        C.OpenQuery(rival, Scratch(C));
        const QString rivalText = AccountPackage(Scratch(C));
        Cmd.SetText(316, rivalText);
        Log(C, QStringLiteral("存款分发后生成划款取对手方账户信息:") + rivalText);
        return true;
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
}

// Must run after MakeCmdInfoBase, because it may override the settlement kind stored there. An
// empty asset id at offset 44 makes Number throw, so the row fails here even though
// GetBankAccoInfo counts the same empty text as 0.
bool GetTrusteeInfo(const TCashTransferContext& C, TCmdInfoRecord& Cmd, QString& Error)
{
    try {
        QString sql;
        // Both statements are keyed by the asset. For scope "2" the contact data is that of the
        // asset, otherwise that of the fund the asset belongs to. A null c_trust counts as '1' in
        // both.
        if (C.AccountScope == QLatin1String("2"))
            sql = QStringLiteral("select nvl(c_trust, '1') c_trust, vc_bank_linkman, vc_bank_phone, vc_bank_fax from "
                                 "tasset where l_asset_id = %1")
                      .arg(Number(Cmd.Text(44)));
        else
            sql = QStringLiteral("select nvl(t.c_trust, '1') c_trust, a.vc_bank_linkman, a.vc_bank_phone, "
                                 "a.vc_bank_fax from tasset t, tfundinfo a where a.l_fund_id = t.l_fund_id and "
                                 "t.l_asset_id = %1")
                      .arg(Number(Cmd.Text(44)));
        if (Open(C, sql)) {
            TKwDataSet* d = Scratch(C);
            const QString trust = Trimmed(d, "c_trust");
            Cmd.SetText(340, trust);
            Cmd.SetText(344, Field(d, "vc_bank_fax"));
            Cmd.SetText(348, Field(d, "vc_bank_linkman"));
            Cmd.SetText(352, Field(d, "vc_bank_phone"));
            // Trustee kind "1" sets offset 324 to "1", whatever StockSettleKindOf worked out from
            // the row.
            if (trust == QLatin1String("1"))
                Cmd.SetText(324, QStringLiteral("1"));
        }
        return true;
    } catch (const std::exception& e) {
        Error = ErrorText(e);
        return false;
    }
}

// Always returns true: a purpose that is not found is logged and the row goes on. It reads values
// that MakeCmdInfoBase and, for deposits, GetDepositInfo have written, so it comes last before
// sending.
bool GetPurposeInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd)
{
    Q_UNUSED(Error);
    TCashPurposeTag tag;
    // Holds the interest rate only when GetDepositInfo has replaced the value; for other rows it
    // is the price.
    tag.Rate = GeneralNumber(Cmd.Number(272));
    tag.LimitTime = Cmd.Text(436);
    tag.Amount = GeneralNumber(Cmd.Number(144));
    try {
        if (Open(C, QStringLiteral("select l_hg_days from tinstruction where l_daily_instruction_no = %1 and "
                                   "l_index_daily_modify = %2")
                        .arg(InstrNo)
                        .arg(ModifyIndex)))
            tag.HgDays = Field(Scratch(C), "l_hg_days");
    } catch (const std::exception&) {
        // The number of days is optional for the resolver's tag, so a failed look-up leaves it
        // empty and does not stop the row.
        tag.HgDays.clear();
    }
    tag.FundId = Cmd.Text(16);
    // "1" needs both market "5" and settlement type "3"; one of them alone gives "0".
    const QString dvp = Cmd.Text(116) == QLatin1String("5") && Cmd.Text(320) == QLatin1String("3") ? QStringLiteral("1")
                                                                                                   : QStringLiteral("0");
    // The resolver works on the same scratch dataset as the look-ups, so the days had to be copied
    // into the tag before this point.
    TCashPurposeBase resolver(Scratch(C));
    // The handlers hold the context by reference. That holds up because the resolver is local and
    // ends before the context does.
    resolver.OnOpenQuery = [&C](const QString& Sql, TKwDataSet* D) { C.OpenQuery(Sql, D); };
    resolver.OnWriteLog = [&C](int Level, const QString& Text) { C.WriteLog(Level, Text); };
    // Text that is not a number becomes 0 here and does not raise an error.
    const int flag = Cmd.Text(12).trimmed().toInt();
    QString purpose;
    if (resolver.GetPurpose(purpose, flag, dvp, tag, C.BusinClass, C.InterCode, Cmd.Text(128)) == 0)
        Log(C, QStringLiteral("划款用途配置表中找不到业务类别为[%1]委托方向[%2]业务分类[%3]证券内码[%4]是否DVP[%5]")
                   .arg(Cmd.Text(12), Cmd.Text(128), C.BusinClass, C.InterCode, dvp));
    Cmd.SetText(356, purpose);
    Log(C, QStringLiteral("资金划转用途为：") + purpose);
    return true;
}

// --- the run -------------------------------------------------------------------------------

namespace {

// Fills the part of the command that comes from the row itself and from the portfolio, holder and
// security handlers. It reports trouble by throwing, unlike the look-ups with their bool result,
// and the run catches that and skips the row.
void MakeCmdInfoBase(const TCashTransferContext& C, TKwDataSet* R, TCmdInfoRecord& Cmd)
{
    Cmd.SetText(0, QString::number(C.BusinDate));
    Cmd.SetText(4, Field(R, "l_serial_no"));
    Cmd.SetDirection(CashDirectionOf(Trimmed(R, "c_cash_direction")));
    Cmd.SetText(12, Field(R, "l_busin_flag"));
    Cmd.SetText(116, Field(R, "c_market_no"));
    Cmd.SetText(32, Field(R, "l_basecombi_id"));
    Cmd.SetText(56, Field(R, "vc_stockholder_id"));
    std::array<QString, 9> combi;
    // Needs offset 32 to be set just above. An empty portfolio id makes Number throw, which
    // rejects the row.
    C.GetCombiInfo(int(Number(Cmd.Text(32))), combi);
    // Maps the position in the portfolio result to an offset. With the handler from BindContext,
    // entry 2, the asset id, goes to 44 and entry 5, the fund id, to 16; the account and trustee
    // look-ups read them there.
    const int combiOffsets[9] = {36, 40, 44, 48, 52, 16, 20, 24, 28};
    for (int i = 0; i < 9; ++i)
        Cmd.SetText(combiOffsets[i], combi[size_t(i)]);
    QString h1, h2, h3;
    C.GetStockHolderAndSeat(Cmd.Text(116), Cmd.Text(56), Field(R, "vc_bind_seat"), h1, h2, h3);
    Cmd.SetText(60, h1), Cmd.SetText(64, h2), Cmd.SetText(68, h3);
    QString report, name, type;
    C.GetStockInfo(Field(R, "vc_inter_code"), report, name, type);
    // The security type at 112 is read back by the run as C.StockType, and the report code at 120
    // later selects the rival account types.
    Cmd.SetText(120, report), Cmd.SetText(124, name), Cmd.SetText(112, type);
    Cmd.SetText(108, Field(R, "c_invest_type"));
    Cmd.SetText(128, Field(R, "c_entrust_direction"));
    Cmd.SetText(132, Field(R, "l_trade_date"));
    Cmd.SetText(136, Field(R, "l_settle_date"));
    Cmd.SetText(140, Field(R, "c_clear_speed"));
    // The offsets of the numbers lie eight apart and those of the texts four apart. A new field
    // must keep clear of both ranges, or it would overlap a neighbour.
    const std::pair<int, const char*> numbers[] = {
        {144, "l_settle_amount"}, {152, "en_settle_balance"}, {272, "en_price"},  {160, "en_net_balance"},
        {168, "en_full_balance"}, {176, "en_fee_total"},      {184, "en_fee_jy"}, {192, "en_fee_yh"},
        {200, "en_fee_gh"},       {208, "en_fee_yj"},         {216, "en_fee_js"}, {224, "en_fee_zg"},
        {232, "en_fee_other"},    {240, "en_fee_js2"},        {248, "en_fee_jg"}, {256, "en_hg_interest"},
        {264, "en_risk_fund"}};
    for (const auto& [offset, name] : numbers)
        Cmd.SetNumber(offset, R->FieldByName(QString::fromLatin1(name)).AsFloat());
    // Holds the deposit balance, which only GetDepositInfo supplies; other rows send 0.
    Cmd.SetNumber(376, 0);
    const std::pair<int, const char*> texts[] = {
        {280, "vc_currency_no"}, {320, "c_settle_type"}, {284, "vc_rival_code"}, {288, "vc_name"}, {292, "c_rival_type"},
        {296, "vc_address"},     {300, "vc_linkman"},    {304, "vc_phone"},      {308, "vc_fax"},  {336, "vc_original_no"}};
    for (const auto& [offset, name] : texts)
        Cmd.SetText(offset, Field(R, name));
    // l_end_date is a column of the instruction query alone, so a settlement row must not ask for
    // it and uses its settlement date.
    Cmd.SetText(412, C.InstrNo == QLatin1String("0") ? Field(R, "l_settle_date") : Field(R, "l_end_date"));
    // Comes after the loop over the texts because it reads the settlement type that the loop
    // stored at 320.
    Cmd.SetText(324, StockSettleKindOf(Cmd.Text(320).trimmed(), Trimmed(R, "c_stocksettle_flag")));
    Cmd.SetText(328, C.Text1);
    Cmd.SetText(332, C.Text2);
}

void Announce(const TCashTransferContext& C, const char* Step)
{
    // Written before a step starts, so the last such line in the log names the step in which a row
    // stopped.
    Log(C, QStringLiteral("********") + QString::fromLatin1(Step) + QLatin1Char(' '));
}

}  // namespace

// Returns the number of rows sent and recorded without trouble, and Messages explains the others.
// With three rows, one refused and one whose final status could not be written, the result is 1
// with two messages, provided the refused one could be given back. An error before the loop, such
// as a failing main query, is thrown to the caller.
int DirectCashTransfer(TCashTransferContext& C, const QString& OriginalNos, const QString& BusinClass, QStringList& Messages,
                       const QString& DocumentPath, const QString& InstrNo)
{
    Messages.clear();
    int count = 0;
    // The helpers read the instruction number, class, scope and date from the context, so these
    // are set before the first row is handled.
    C.InstrNo = InstrNo;
    C.BusinClass = BusinClass;
    TCmdInfoRecord cmd;
    QString scope;
    C.GetSysParam(40711, QStringLiteral("1"), scope);
    // Covers a handler that returns an empty value in spite of the default passed to it.
    C.AccountScope = scope.isEmpty() ? QStringLiteral("1") : scope;
    Log(C, QStringLiteral("----开始调用DirectCashTransfer,传入的originalNO为：") + OriginalNos);
    TKwDataSet* rows = C.DataSets[0];
    C.OpenQuery(QStringLiteral("select l_init_date from tsysteminfo "), rows);
    // The date must be copied out at once, because the same dataset is opened again for the
    // transfer rows. An empty system table gives 0.
    C.BusinDate = rows->IsEmpty() ? 0 : int(rows->FieldByName(QStringLiteral("l_init_date")).AsInteger());
    const QString query = BuildTransferQuery(OriginalNos, BusinClass, InstrNo);
    Log(C, QStringLiteral("资金划转取接口信息SQL：") + query);
    // This dataset stays open for the whole loop. A helper that opened it again would lose the
    // position, which is why they work on the scratch dataset.
    C.OpenQuery(query, rows);
    if (rows->IsEmpty()) {
        Log(C, QStringLiteral("生成划款指令中查询到的数据为空退出 !"));
        return 0;
    }
    const bool settlements = InstrNo == QLatin1String("0");
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Each row starts from the defaults: nothing of the row before is sent again.
        cmd.SetDefaults();
        QString error;
        Announce(C, "MakeCmdInfoBase");
        try {
            MakeCmdInfoBase(C, rows, cmd);
        } catch (const std::exception& e) {
            const QString line = QStringLiteral("打包划款基本信息信息失败,") + ErrorText(e);
            Log(C, line);
            Messages << line;
            continue;
        }
        // Set for each row, because DepositKindOf and the purpose look-up read these from the
        // context and would otherwise see the values of the row before.
        C.StockType = cmd.Text(112);
        C.InterCode = Field(rows, "vc_inter_code");
        QString directionName, flag1, flag2;
        Announce(C, "GetEntrustDirName");
        C.GetEntrustDirName(cmd.Text(128), cmd.Text(116), directionName);
        Announce(C, "GetBusinFlagInfo");
        C.GetBusinFlagInfo(cmd.Text(12).trimmed().toInt(), flag1, flag2);

        bool ok = false;
        // For a settlement this gives 0, which GetInstrModifyNo then replaces with the number it
        // finds or with -1. Text that does not fit an int also ends as -1.
        int instr = InstrNo.toInt(&ok), modify = -1;
        if (!ok)
            instr = -1;
        Announce(C, "GetInstrModifyNo");
        if (!GetInstrModifyNo(C, instr, modify, error, rows, cmd)) {
            Messages << QStringLiteral("取指令修改序号失败,") + error;
            continue;
        }
        Announce(C, "GetBillPath");
        if (!GetBillPath(C, C.InterCode, directionName, instr, modify, BusinClass, DocumentPath, cmd, error)) {
            Messages << QStringLiteral("取传真路径失败:") + error;
            continue;
        }
        if (BusinClass == QLatin1String("B")) {
            Announce(C, "GetDepositInfo");
            if (!GetDepositInfo(C, instr, modify, error, cmd)) {
                Messages << QStringLiteral("取存款指令信息失败:") + error;
                continue;
            }
        }
        const QString original = Field(rows, "vc_original_no");
        Announce(C, "GetBondTrusteeAgency");
        if (!GetBondTrusteeAgency(C, original, C.InterCode, BusinClass, cmd, error)) {
            Messages << QStringLiteral("取银行间托管机构信息失败:") + error;
            continue;
        }
        Announce(C, "GetInsApproveInfo");
        if (!GetInsApproveInfo(C, instr, modify, error, cmd, original)) {
            Messages << QStringLiteral("取指令审批相关信息失败：") + error;
            continue;
        }
        Log(C, QStringLiteral("********GetBankAccoInfo sInstrNo= ") + InstrNo);
        // The overload is chosen by the kind of row: the service knows a settlement by its serial
        // number, while the serial number of an instruction row has just been drawn from a
        // sequence.
        if (settlements) {
            if (!GetBankAccoInfo(C, cmd, error)) {
                Messages << QStringLiteral("取银行账号信息失败，") + error;
                continue;
            }
        } else if (!GetBankAccoInfo(C, instr, modify, error, cmd)) {
            Messages << QStringLiteral("存款指令号[%1]指令修改序为[%2]取划款指令帐号信息失败,").arg(instr).arg(modify) +
                            error;
            continue;
        }
        Announce(C, "GetTrusteeInfo");
        if (!GetTrusteeInfo(C, cmd, error)) {
            Messages << QStringLiteral("取托管行信息失败,") + error;
            continue;
        }
        Announce(C, "GetPurposeInfo");
        if (!GetPurposeInfo(C, instr, modify, error, cmd)) {
            Messages << QStringLiteral("取划款用途失败，") + error;
            continue;
        }

        // A settlement is taken ("3", being sent) before it goes: one the station may not take
        // never goes, and no later run offers it while it is taken. A refusal of the library
        // gives it back ("4", to send again); a call that may have gone leaves it taken.
        const auto setStatus = [&](const char* Status) {
            // Update and commit form one block, so each status change stands by itself, whatever
            // happens to later rows. On an error the block rolls back and raises again, so the
            // failure reaches the C++ side as an exception.
            C.ExcuteSql(QStringLiteral("begin update tpendsettle set c_cash_status = '%1' where l_serial_no = %2; "
                                       "commit; exception when others then rollback; raise; end;")
                            .arg(QLatin1String(Status))
                            .arg(Number(cmd.Text(4))));
        };
        const QString writeBackFailed = QStringLiteral("(") + cmd.Text(4) + QStringLiteral(")回填资金划拨状态出错！");
        if (settlements) {
            // If the row cannot be marked, nothing has been sent yet, so it is reported and
            // skipped.
            try {
                setStatus("3");
            } catch (const std::exception&) {
                Messages << writeBackFailed;
                continue;
            }
        }
        Announce(C, "SendTransferCmd");
        Log(C, QStringLiteral("银行间成交编号：") + cmd.Text(456));
        QString refusal;
        int rc = 0;
        try {
            rc = SendTransferCmd(cmd, refusal);
        } catch (const std::exception& e) {
            Messages << QStringLiteral("调用资金划拨接口出错，") + ErrorText(e);
            continue;
        }
        // Only -1 counts as a refusal; any other result is handled as sent.
        if (rc == -1) {
            Messages << QStringLiteral("(") + cmd.Text(4) + QStringLiteral(")下达划款指令失败：") + refusal;
            if (settlements) {
                // A failure here adds a second message to the refusal. The settlement then stays
                // at "3", which the transfer query does not select.
                try {
                    setStatus("4");
                } catch (const std::exception&) {
                    Messages << writeBackFailed;
                }
            }
            // An instruction has no status to give back, so its operator is told by message. The
            // operator column exists only in the instruction query, which is why settlements must
            // be excluded before the field is read.
            if (!settlements &&
                !C.SendMsgToK52(QStringLiteral("328"), QStringLiteral("1"), Field(rows, "l_direct_instead_operator"), 0,
                                QStringLiteral("指令序号为[") + InstrNo +
                                    QStringLiteral("]的存款多日指令分发后自动生成划款指令失败！失败原因：") + refusal))
                Log(C, QStringLiteral("消息328|1 发送失败！"));
            continue;
        }
        Log(C, QStringLiteral("SendTransferCmd接口发送划拨请求成功，发送至资金划拨系统！"));
        if (settlements) {
            // The command has already gone at this point. If the update fails, the row is reported
            // and not counted, and its status stays at "3", so a later run does not pick it up
            // again.
            try {
                setStatus("2");
            } catch (const std::exception&) {
                Messages << writeBackFailed;
                continue;
            }
        }
        ++count;
    }
    return count;
}

// Connects the context to the callbacks of the host. A callback that is absent leaves the handler
// empty, so the wrapper throws at its first use, not here. The context keeps plain pointers to the
// datasets, so they must outlive it.
void BindContext(TCashTransferContext& C, const TCashTransferCallbacks& Callbacks, TKwDataSet* Rows, TKwDataSet* Scratch)
{
    C.DataSets = {Rows, Scratch};
    C.OnOpenQuery = [](const QString& Sql, TKwDataSet* D) {
        // The same dataset is used for many statements, so it is closed before the new text is
        // set. The callers read rows directly after Open, which is why a synchronous request is
        // asked for.
        D->Close();
        D->SetSQLText(Sql);
        D->SetSyncReq(true);
        D->Open();
    };
    // The function is copied into the handler, so Callbacks itself need not live on after this
    // call.
    if (Callbacks.ExecuteSql)
        C.OnExcuteSql = [f = Callbacks.ExecuteSql](const QString& Sql) { f(Sql); };
    C.OnWriteLog = [](int Level, const QString& Text) { WriteLogAtLevel(Level, Text); };
    // Sets nothing; because the wrapper has cleared the outputs, the three holder fields are sent
    // empty.
    C.OnGetStockHolderAndSeat = [](const QString&, const QString&, const QString&, QString&, QString&, QString&) {};
    if (Callbacks.PortfolioLookup)
        C.OnGetCombiInfo = [f = Callbacks.PortfolioLookup](int CombiId, std::array<QString, 9>& Out) {
            TCashTransferPortfolio p;
            // An unknown portfolio leaves all nine texts empty. The asset id is then empty too,
            // and GetTrusteeInfo rejects the row when it converts that id.
            if (!f(CombiId, p))
                return;
            Out[0] = QString::number(CombiId);
            Out[1] = p.CombiName;
            // The asset id fills two entries, which end up at offsets 44 and 48.
            Out[2] = QString::number(p.AssetId);
            Out[3] = QString::number(p.AssetId);
            Out[4] = p.AssetName;
            Out[5] = QString::number(p.FundId);
            Out[7] = p.FundName;
        };
    if (Callbacks.SecurityLookup)
        C.OnGetStockInfo = [f = Callbacks.SecurityLookup](const QString& Code, QString& Report, QString& Name,
                                                          QString& Type) {
            // value() gives an empty text for a missing position, so a short or empty list yields
            // empty names and no error. Position 2 of the list is not used.
            const QStringList s = f(Code);
            Report = s.value(0), Name = s.value(1), Type = s.value(3);
        };
    // The callback takes the market first and the direction second, the reverse of the handler, so
    // the arguments are swapped here.
    if (Callbacks.EntrustDirectionName)
        C.OnGetEntrustDirName = [f = Callbacks.EntrustDirectionName](const QString& Direction, const QString& Market,
                                                                     QString& Name) { Name = f(Market, Direction); };
    C.OnGetBusinFlagInfo = [](int, QString&, QString&) {};
    if (Callbacks.SystemParameter)
        C.OnGetSysParam = [f = Callbacks.SystemParameter](int No, const QString& Default, QString& Value) {
            Value = f(No, Default);
        };
    // Does nothing and reports success, so with this binding the run does not log a failed
    // message.
    C.OnSendMsgToK52 = [](const QString&, const QString&, const QString&, int, const QString&) { return true; };
    if (Callbacks.CallTextService)
        C.onCallService = Callbacks.CallTextService;
}

void InstallDirectCashTransfer()
{
    // Registers a function that runs a complete transfer per call. Flag becomes the instruction
    // number as text: 0 gives "0" and so the settlement path with Key as the list of original
    // numbers, while 4711 gives "4711" and the instruction path. Extra is passed on as the
    // document path.
    SetDirectCashTransferBuilder([](const TCashTransferCallbacks& Callbacks, const QString& Key, const QString& BusinClass,
                                    QStringList& Messages, const QString& Extra, int Flag) {
        // New datasets and a new context for each call, so no state carries over between runs. The
        // datasets are declared first and are therefore destroyed after the context that points to
        // them.
        TKwDataSet rows, scratch;
        TCashTransferContext context;
        BindContext(context, Callbacks, &rows, &scratch);
        return DirectCashTransfer(context, Key, BusinClass, Messages, Extra, QString::number(Flag));
    });
}

}  // namespace orders
