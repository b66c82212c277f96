/*
 * Turns open-fund instructions into filled Word forms and joins the forms of each fund company.
 * MakeFaxDocuments drives the work: CheckPrintInstrs writes one '^'-separated line per
 * instruction, the lines marked complete are read again by BatchRows, and a TFaxBatch fills, seals
 * when sending, and saves one document per row. The account, issuer and agent lookups serve both
 * the check and the filling. A TBatchEnd thrown while a document is prepared stops the batch but
 * keeps the documents already saved. The result goes back as delimited strings, so field positions
 * are part of the contract.
 */
#include "otc/openfund/faxdocuments.h"

#include "bank/instr/instrlinereads.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/worddocument.h"
#include "instructions/engine/instrcache.h"
#include "framework/ui/forms/dottemplate.h"
#include "otc/openfund/keygen.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/otccaptions.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace otc {

// Spreads an amount over 13 one-character boxes: bmBalance10 down to bmBalance0 for the integer
// digits, bmBalance01 and bmBalance02 for the decimals. A subscription of 1234.50 gives ￥ in
// bmBalance4, then 1, 2, 3, 4 and 5, 0; a redemption of the same size has X in the seven leading
// boxes instead. The sign is dropped.
TBookmarkTexts FillAmountBoxes(double Value, const QString& Direction)
{
    // 14 characters are 11 integer digits, the point at index 11 and two decimals. From
    // 100,000,000,000 the text is longer, and the empty result leaves the boxes as the template
    // has them.
    QString text = QString::asprintf("%014.2f", std::fabs(Value));
    if (text.size() != 14)
        return {};
    const bool subscription = Direction == QLatin1String("p") || Direction == QLatin1String("D");
    // 0.50 becomes nine blanks, the currency mark and "0.50", so the mark lands in bmBalance1 and
    // the zero in bmBalance0.
    if (subscription && std::fabs(Value) < 1) {
        text = QString(9, QLatin1Char(' ')) + QLatin1Char('Y') + text.right(4);
    } else {
        int first = 0;  // the first significant digit of the integer part
        // Stops at index 10, so the units digit is kept even when it is zero.
        while (first < 10 && text.at(first) == QLatin1Char('0'))
            ++first;
        // A subscription gets the currency mark directly before its first digit and blanks further
        // left; other directions get X throughout. An 11-digit amount has no leading zero, hence
        // no mark.
        for (int i = 0; i < first; ++i)
            text[i] = !subscription ? QLatin1Char('X') : i == first - 1 ? QLatin1Char('Y') : QLatin1Char(' ');
    }
    TBookmarkTexts out;
    for (int i = 0; i < 10; ++i) {
        // 'Y' is a one-character placeholder, so the text keeps its fixed positions until the real
        // sign is put in here.
        const QChar c = text.at(i);
        out.emplace_back(QStringLiteral("bmBalance%1").arg(10 - i),
                         c == QLatin1Char('Y') ? QStringLiteral("￥") : QString(c));
    }
    out.emplace_back(QStringLiteral("bmBalance0"), QString(text.at(10)));
    out.emplace_back(QStringLiteral("bmBalance01"), QString(text.at(12)));
    out.emplace_back(QStringLiteral("bmBalance02"), QString(text.at(13)));
    return out;
}

// Writes the amount in capital numerals, one per place from 百亿 to 分. For 1234.56 the digits are
// 123456, filling cells 9 to 14: 壹 goes to bmQianYuan, 陆 to bmFen, and the X in cell 8 to bmWan.
TBookmarkTexts FillCapitalAmount(double Value)
{
    static const QString kNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const char* const kPlaces[] = {"bmBaiYi",  "bmShiYi", "bmYi",       "bmQianWan", "bmBaiWan",
                                          "bmShiWan", "bmWan",   "bmQianYuan", "bmBaiYuan", "bmShiYuan",
                                          "bmYuan",   "bmJiao",  "bmFen"};
    // Whole fen, rounded half up, so the digits need no decimal point and a binary value just
    // below 123456 does not lose a fen.
    const long double fen = std::floor(std::fabs(static_cast<long double>(Value)) * 100 + 0.5L);
    QString digits = QString::number(static_cast<qulonglong>(fen));
    // At least three digits, so that yuan and jiao show 零 for small sums: 0.05 is "005" and reads
    // 零零伍.
    digits = digits.rightJustified(3, QLatin1Char('0'));
    QStringList cells(15, QStringLiteral(" "));
    const int start = 15 - int(digits.size());
    for (int i = 0; i < digits.size() && start + i >= 0; ++i)
        cells[start + i] = kNumerals.at(digits.at(i).digitValue());
    // The X closes the place before the first digit. With 13 digits it falls into cell 1, which
    // has no bookmark, and is not shown.
    if (start > 0)
        cells[start - 1] = QStringLiteral("X");
    TBookmarkTexts out;
    // kPlaces starts at cell 2, hence the shift by two.
    for (int s = 2; s < 15; ++s)
        out.emplace_back(QLatin1String(kPlaces[s - 2]), cells[s]);
    return out;
}

}  // namespace otc

// ---------------------------------------------------------------------------------------------
// The forms themselves.

namespace otc {

namespace {

using TRow = QHash<QString, QString>;

// The rows of a statement, columns by their lower-case names.
QList<TRow> Rows(const QString& Sql, const QList<std::pair<QString, QVariant>>& Params = {})
{
    // Values come back as trimmed text, so callers convert numbers and dates themselves. The
    // request is made synchronous before Open because the rows are read right after it.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Params)
        q.ParamByName(name).Value = value;
    q.Open();
    QList<TRow> out;
    for (q.First(); !q.Eof(); q.Next()) {
        TRow row;
        // Callers ask with lower-case literals; a key in another case would be missed, and QHash
        // would answer with an empty text.
        for (int i = 0; i < q.FieldCount(); ++i)
            row.insert(q.Fields(i).FieldName().toLower(), q.Fields(i).AsString().trimmed());
        out << row;
    }
    return out;
}

// A path of the desk's data: relative ones below the program's folder.
QString Resolved(const QString& Path)
{
    // A blank path stays blank instead of being resolved against the program's folder.
    return Path.trimmed().isEmpty() ? QString() : ProgramFile(Path.trimmed());
}

// A blank path and a folder both count as not there.
bool FileThere(const QString& Path)
{
    return !Path.trimmed().isEmpty() && QFileInfo(Resolved(Path)).isFile();
}

// Two decimals with a point and no grouping, whatever the user's locale.
QString NumberText(double Value)
{
    return QString::number(Value, 'f', 2);
}

// For these two directions the forms show en_balance; redemptions and conversions show l_amount.
bool IsSubscription(const QString& Direction)
{
    return Direction == QLatin1String("p") || Direction == QLatin1String("D");
}

// Tied to a scope so that the cursor is restored on an exception too. Qt stacks override cursors,
// so each one set needs its own restore.
struct TOverrideCursor {
    TOverrideCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TOverrideCursor() { QApplication::restoreOverrideCursor(); }
};

// Ends the batch at once: its message has been shown.
struct TBatchEnd { };

}  // namespace

// Finds the fund's accounts with the issuer of a security on a given day. Accounts is appended to
// with "account|name", joined by ';', while Info keeps the last match. Info is therefore
// unambiguous with one match, or when FundAccount names the account. Without a match both stay as
// they were passed in.
void GetFundAccountInfo(TFundAccountInfo& Info, const QString& FundAccount, const QString& InterCode, QString& Accounts,
                        const QString& FundId, const QString& Date)
{
    QString sql = QStringLiteral(
        "select a.vc_account_name, a.l_issuer_id, a.vc_id_type, a.vc_id_no, a.vc_fund_account, a.vc_trade_account, "
        "a.c_ta_type from tfundaccount a, tstockinfo b, tinvestfundinfo c where b.l_company_id = a.l_issuer_id and "
        "b.l_date = :day and b.vc_inter_code = :code and c.vc_inter_code = b.vc_inter_code and a.c_ta_type = "
        "c.c_ta_type and a.c_status in ('0', '1') and a.l_fund_id = :fund");
    QList<std::pair<QString, QVariant>> params{{QStringLiteral("day"), Date.toInt()},
                                               {QStringLiteral("code"), InterCode},
                                               {QStringLiteral("fund"), FundId.toInt()}};
    if (!FundAccount.trimmed().isEmpty()) {
        sql += QStringLiteral(" and a.vc_fund_account = :account");
        params.append({QStringLiteral("account"), FundAccount.trimmed()});
    }
    // Ordering by account makes the first entry of Accounts and the last one in Info repeatable.
    for (const TRow& r : Rows(sql + QStringLiteral(" order by a.vc_fund_account"), params)) {
        Info = {r.value(QStringLiteral("vc_account_name")),  r.value(QStringLiteral("vc_id_type")),
                r.value(QStringLiteral("vc_id_no")),         r.value(QStringLiteral("vc_fund_account")),
                r.value(QStringLiteral("vc_trade_account")), r.value(QStringLiteral("c_ta_type")),
                r.value(QStringLiteral("l_issuer_id"))};
        if (!Accounts.isEmpty())
            Accounts += QLatin1Char(';');
        Accounts += Info.FundAccount + QLatin1Char('|') + Info.AccountName;
    }
}

// Goes from the security's row of that day to its company. Without a match Info is left untouched,
// so callers pass a fresh one.
void GetIssuerInfo(TIssuerInfo& Info, const QString& InterCode, const QString& Date)
{
    const QList<TRow> rows = Rows(
        QStringLiteral("select a.vc_issuer_name, a.vc_linkman, a.vc_fax, a.vc_phone, a.l_issuer_id from tissuer a, "
                       "tstockinfo b where b.l_company_id = a.l_issuer_id and b.vc_inter_code = :code and b.l_date "
                       "= :day"),
        {{QStringLiteral("code"), InterCode}, {QStringLiteral("day"), Date.toInt()}});
    for (const TRow& r : rows)
        Info = {r.value(QStringLiteral("vc_issuer_name")), r.value(QStringLiteral("vc_linkman")),
                r.value(QStringLiteral("vc_fax")), r.value(QStringLiteral("vc_phone")),
                r.value(QStringLiteral("l_issuer_id"))};
}

// Parameter 60147 picks the source of the agent: "0" the issuer, "1" the fund account, "2" the
// person assigned to the current operator. Another value leaves Info empty. FundAccount and TaType
// matter for "1" alone.
void GetTransactorInfo(TTransactorInfo& Info, const QString& FundAccount, const QString& FundId, const QString& TaType,
                       const QString& IssuerId)
{
    Info = {};
    const QString source = GetSysParameterText(60147, QStringLiteral("0")).trimmed();
    // tissuer and tfundaccount use the same column names, so one list serves both queries.
    static const QString kAgent = QStringLiteral(
        "vc_transactor_name, vc_transactor_id_type, vc_transactor_id, vc_transactor_phone, vc_transactor_fax, "
        "vc_pre_stamp, vc_transactor_stamp, l_transactor_validity");
    QList<TRow> rows;
    if (source == QLatin1String("0") || source == QLatin1String("1")) {
        // Leaves before the seal lookup as well, so nothing at all is filled without an issuer.
        if (IssuerId.trimmed().isEmpty())
            return;
        rows = source == QLatin1String("0")
                   ? Rows(QStringLiteral("select ") + kAgent + QStringLiteral(" from tissuer where l_issuer_id = :issuer"),
                          {{QStringLiteral("issuer"), IssuerId.toInt()}})
                   : Rows(QStringLiteral("select ") + kAgent +
                              QStringLiteral(" from tfundaccount where vc_fund_account = :account and l_fund_id = :fund "
                                             "and c_status <> '3' and l_issuer_id = :issuer and c_ta_type = :ta"),
                          {{QStringLiteral("account"), FundAccount},
                           {QStringLiteral("fund"), FundId.toInt()},
                           {QStringLiteral("issuer"), IssuerId.toInt()},
                           {QStringLiteral("ta"), TaType}});
        if (!rows.isEmpty()) {
            const TRow& r = rows.first();
            // The stored code is replaced by its dictionary name. An unknown code gives an empty
            // text, which CheckTransactorInfo then reports as a missing document type.
            Info = {r.value(QStringLiteral("vc_transactor_name")),
                    DictionaryName(60054, r.value(QStringLiteral("vc_transactor_id_type")).trimmed(), TNameFallback::Empty),
                    r.value(QStringLiteral("vc_transactor_id")),
                    r.value(QStringLiteral("vc_transactor_phone")),
                    r.value(QStringLiteral("vc_transactor_fax")),
                    r.value(QStringLiteral("vc_pre_stamp")),
                    r.value(QStringLiteral("vc_transactor_stamp")),
                    r.value(QStringLiteral("l_transactor_validity"))};
        }
    } else if (source == QLatin1String("2")) {
        QString me;
        GetCurrentOperatorNo(me);
        // toperator is joined to itself: a is the current operator, b the one named by
        // l_transactor_no, whose data is used.
        rows = Rows(QStringLiteral("select b.vc_operator_name, b.c_card_type, b.vc_card_no, b.vc_tel_no, b.vc_fax, "
                                   "b.vc_pre_stamp, b.vc_stamp, b.l_fund_validity from toperator a, toperator b where "
                                   "a.l_operator_no = :me and b.l_operator_no = a.l_transactor_no"),
                    {{QStringLiteral("me"), me.toInt()}});
        if (!rows.isEmpty()) {
            const TRow& r = rows.first();
            static const QHash<QString, QString> kCards{{QStringLiteral("1"), QStringLiteral("身份证")},
                                                        {QStringLiteral("2"), QStringLiteral("护照")},
                                                        {QStringLiteral("3"), QStringLiteral("户口簿")}};
            const QString card = r.value(QStringLiteral("c_card_type"));
            // A card type outside the table is printed as its raw code.
            Info = {r.value(QStringLiteral("vc_operator_name")), kCards.value(card, card),
                    r.value(QStringLiteral("vc_card_no")),       r.value(QStringLiteral("vc_tel_no")),
                    r.value(QStringLiteral("vc_fax")),           r.value(QStringLiteral("vc_pre_stamp")),
                    r.value(QStringLiteral("vc_stamp")),         r.value(QStringLiteral("l_fund_validity"))};
        }
    } else {
        return;
    }
    // The fund's own seal where one is kept.
    for (const TRow& r : Rows(QStringLiteral("select vc_seal_path, vc_use_funds from tseal order by l_seal_id")))
        if (r.value(QStringLiteral("vc_use_funds")).split(QLatin1Char(',')).contains(FundId.trimmed())) {
            // The fund number is compared with whole list entries, so fund 1 matches "1,12" but
            // not "12". The lowest l_seal_id wins, and its path replaces the stamp found above.
            Info.PreStamp = r.value(QStringLiteral("vc_seal_path"));
            break;
        }
}

// Fills Info and lists its gaps, each text with its own trailing comma. The pictures count as
// missing when the file is not on disk, even if a path is stored.
void CheckTransactorInfo(QString& Missing, TTransactorInfo& Info, const QString& FundAccount, const QString& TaType,
                         const QString& IssuerId, const QString& FundId)
{
    GetTransactorInfo(Info, FundAccount, FundId, TaType, IssuerId);
    Missing.clear();
    const std::pair<bool, const char*> items[] = {
        {Info.Name.isEmpty(), "经办人名称,"},    {Info.IdType.isEmpty(), "证件类型,"},
        {Info.IdNo.isEmpty(), "证件号码,"},      {Info.Phone.isEmpty(), "经办人电话,"},
        {Info.Fax.isEmpty(), "经办人传真,"},     {!FileThere(Info.PreStamp), "预留签印,"},
        {!FileThere(Info.Stamp), "经办人签章,"},
    };
    for (const auto& [missing, text] : items)
        if (missing)
            Missing += QString::fromUtf8(text);
}

// Adds one line per instruction, in the order of Instrs, and MakeFaxDocuments pairs them by index.
// A complete one reads "1|111|可以直接打印|0|X^1|628001|1|^FA0|name^issuer|F280100OF|1000.00|p|1": the
// verdict with its two marks, the row, the accounts, then the trade. The marks "0|X" mean
// printable.
bool CheckPrintInstrs(const TPrintBatchInstr& Instrs, const QString& Kind, QStringList& Lines)
{
    const QString caption = GetSysParameterText(60077, QStringLiteral("账户")).trimmed();
    for (const TInstr& in : Instrs) {
        const QString head = in.FundId + QLatin1Char('|') + in.CombiId + QLatin1Char('|');
        const QString rows = in.InstrNo + QLatin1Char('|') + in.ModifyIndex + QLatin1Char('|') + in.RevokedApplyNo;
        // This line has two '^' parts instead of four and the marks "1|X". It is still written,
        // since skipping it would shift the lines against Instrs.
        if (!in.CanOperate) {
            Lines << head + QStringLiteral("没有操作这条指令的") + caption +
                         (Kind == QLatin1String("1")
                              ? QStringLiteral("组合权限或指令执行人不是本人或指令委托方向为分红设置！")
                              : QStringLiteral("组合权限或指令执行人不是本人或指令状态不为有效！")) +
                         QStringLiteral("|1|X^2|") + rows;
            continue;
        }
        TFundAccountInfo account;
        QString accounts;
        // An empty account asks for all of them, so that more than one match can be noticed.
        GetFundAccountInfo(account, QString(), in.InterCode, accounts, in.FundId, in.InstrDate);
        // With several accounts the first serves the agent lookup below, while the line itself is
        // reported as having no account chosen.
        const QString chosen = accounts.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('|'), 0, 0);
        const bool several = accounts.count(QLatin1Char(';')) > 0;
        TIssuerInfo issuer;
        GetIssuerInfo(issuer, in.InterCode, in.InstrDate);
        QString missing = several ? QStringLiteral("账户未选择,") : QString();
        const std::pair<bool, const char*> items[] = {
            {issuer.Name.isEmpty(), "基金公司名称,"},       {issuer.Linkman.isEmpty(), "联系人,"},
            {issuer.Fax.isEmpty(), "联系人传真,"},          {issuer.Phone.isEmpty(), "联系人电话,"},
            {account.AccountName.isEmpty(), "投资者名称,"}, {account.IdType.isEmpty(), "证件类型,"},
            {account.IdNo.isEmpty(), "证件号码,"},          {account.FundAccount.isEmpty(), "账户,"},
            {account.TradeAccount.isEmpty(), "交易账号,"},
        };
        for (const auto& [gone, text] : items)
            if (gone)
                missing += QString::fromUtf8(text);
        // Taken before the agent's gaps and the limit text are appended. It compares the whole
        // text, so a second gap makes it false.
        const bool onlyTradeAccount = missing == QStringLiteral("交易账号,");
        TTransactorInfo agent;
        QString agentMissing;
        // The account's issuer comes first; the security's own steps in when no account was found.
        CheckTransactorInfo(agentMissing, agent, chosen, account.TaType,
                            account.IssuerId.isEmpty() ? issuer.IssuerId : account.IssuerId, in.FundId);
        // The underscore separates the agent's gaps from those of company and account.
        if (!agentMissing.isEmpty())
            missing += QLatin1Char('_') + agentMissing;
        QString message, marks = QStringLiteral("0|X"), rowMark = QStringLiteral("1");
        // The limit applies to direction "p" alone, not to "D", and not at execution status "3". A
        // limit of zero or less switches the check off.
        if (in.Direction == QLatin1String("p") && in.ExecStatus != QLatin1String("3")) {
            const double limit = GetPurchaseLimit(in.InterCode);
            QString over;
            if (limit > 0 && !CheckPurchaseLimit(in.FundId, in.InterCode, over, limit, in.Balance)) {
                const QString currency = Rows(QStringLiteral("select vc_currency_no from tstockinfo where vc_inter_code "
                                                             "= :code"),
                                              {{QStringLiteral("code"), in.InterCode}})
                                             .value(0)
                                             .value(QStringLiteral("vc_currency_no"));
                // Grouped the English way: 1000000 is shown as 1,000,000.00.
                const QString amount = QLocale(QLocale::English).toString(limit, 'f', 2);
                // At "2", which is also the default, the excess blocks printing with the marks
                // "1|X". With another setting it is added to the gaps when there are some.
                if (GetSysParameterText(60652, QStringLiteral("2")).trimmed() == QLatin1String("2")) {
                    message = QStringLiteral("在账户[%1]上的申购超当日限额[%2%3],不能打印!").arg(over, amount, currency);
                    marks = QStringLiteral("1|X");
                    rowMark = QStringLiteral("0");
                } else if (!missing.isEmpty()) {
                    missing += QStringLiteral("申购金额超当日限额[%1%2],").arg(amount, currency);
                }
            }
        }
        // A message from the limit check takes precedence over the list of gaps.
        if (message.isEmpty()) {
            if (missing.isEmpty()) {
                message = QStringLiteral("可以直接打印");
            } else {
                message = QStringLiteral("以下信息不全:") + missing;
                // A missing trade account number alone gets "0|1", other gaps "2|1".
                // MakeFaxDocuments accepts neither; it wants "0|X".
                marks = onlyTradeAccount && agentMissing.isEmpty() ? QStringLiteral("0|1") : QStringLiteral("2|1");
            }
        }
        // Without an account a bare '|' keeps the account|name shape for whoever splits the line.
        Lines << head + message + QLatin1Char('|') + marks + QLatin1Char('^') + rowMark + QLatin1Char('|') + rows +
                     QLatin1Char('^') + (accounts.isEmpty() ? QStringLiteral("|") : accounts) + QLatin1Char('^') +
                     issuer.Name + QLatin1Char('|') + in.InterCode + QLatin1Char('|') + NumberText(in.Balance) +
                     QLatin1Char('|') + in.Direction + QLatin1Char('|') + in.ExecStatus;
    }
    return true;
}

// Tries the most specific template first. "申请#ISSUERNAME.dot" on market 8 for issuer 甲 looks for
// "申请甲_境外.dot", then "申请.dot". The result is the resolved path, or empty when neither file exists.
QString FaxTemplatePath(const QString& Path, const QString& Kind, const QString& Direction, const QString& Market,
                        const QString& IssuerName, bool Tell)
{
    QString path = NormalizeWindowsPath(Path.trimmed());
    const bool overseas = Market == QLatin1String("8");
    // An overseas revocation has separate templates for subscription and redemption, in place of
    // the common 交易 one.
    if (Kind == QLatin1String("1") && overseas) {
        if (IsSubscription(Direction))
            path.replace(QStringLiteral("交易.dot"), QStringLiteral("申购.dot"));
        else if (Direction == QLatin1String("q"))
            path.replace(QStringLiteral("交易.dot"), QStringLiteral("赎回.dot"));
    }
    // Copied after the swap above but before the overseas suffix, so the fallback is the plain
    // template without issuer or suffix.
    QString fallback = path;
    if (path.contains(QLatin1String("#ISSUERNAME")) && !IssuerName.trimmed().isEmpty()) {
        fallback = QString(path).remove(QStringLiteral("#ISSUERNAME"));
        path.replace(QStringLiteral("#ISSUERNAME"), orders::StripFileNameChars(IssuerName.trimmed()));
    }
    if (overseas)
        path.replace(QStringLiteral(".dot"), QStringLiteral("_境外.dot"));
    for (const QString& candidate : {path, fallback})
        if (QFileInfo(Resolved(candidate)).isFile())
            return Resolved(candidate);
    // The message names the first candidate, the file that was wanted most.
    if (Tell)
        ShowMessageBox(QStringLiteral("模板文件不存在") + QDir::toNativeSeparators(Resolved(path)) + QStringLiteral("！"),
                       QStringLiteral("提示"));
    return QString();
}

namespace {

// The batch query's rows: the instructions of the complete lines, by fund company.
QList<TRow> BatchRows(const QStringList& Keys, const QString& MergedNumbers)
{
    // A line without a security row for its day drops out through the inner join, while one
    // without an issuer stays. The result can thus be shorter than Keys, and callers must go by
    // the rows returned.
    QString sql = QStringLiteral(
        "select b.l_date, b.l_daily_instruction_no, b.l_index_daily_modify, b.l_fund_id, b.l_basecombi_id, "
        "b.vc_inter_code, c.vc_currency_no, c.vc_report_code, c.vc_international_code, c.vc_stock_name, "
        "c.vc_stock_fullname, c.c_market_no, b.c_invest_type, b.c_entrust_direction, b.en_balance, b.l_amount, "
        "b.en_price1, b.c_fund_bonus_type, a.vc_summary, b.c_exceed_flag, a.c_instruction_status, "
        "b.vc_other_inter_code, b.c_entrust_execute_status, d.vc_issuer_name, coalesce(a.c_lock_flag, '0') "
        "c_lock_flag, c.vc_fund_shr_class from tinstruction a join tinstructionstock b on a.l_daily_instruction_no = "
        "b.l_daily_instruction_no and a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = b.l_date join "
        "tstockinfo c on c.vc_inter_code = b.vc_inter_code and c.l_date = b.l_date left join tissuer d on "
        "c.l_company_id = d.l_issuer_id where b.c_amount_balance_flag in ('0', '1', '2') and c.c_market_no in ('6', "
        "'8', '1', '2') and c.c_stock_type in ('F', 'U', '2') and a.c_dispense_status = '2' and ");
    if (MergedNumbers.isEmpty()) {
        QVariantList keys;
        for (const QString& k : Keys)
            keys << k;
        // Each key is bound as a parameter of its own. The order by issuer name is what lets
        // MakeFaxDocuments find the companies as consecutive runs.
        TSqlBinds binds;
        sql += QStringLiteral("b.l_daily_instruction_no || '|' || b.l_index_daily_modify || '|' || b.l_basecombi_id in (") +
               BindEach(QStringLiteral("key"), keys, binds) +
               QStringLiteral(") order by d.vc_issuer_name, b.l_daily_instruction_no");
        return Rows(sql, binds);
    }
    // A merged row: one row per security, the sums of its lines, the rest of its first line.
    QStringList numbers;
    // The numbers are pasted into the statement, so each passes through an integer first and only
    // digits get there.
    for (const QString& n : MergedNumbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << QString::number(n.trimmed().toInt());
    sql += QStringLiteral("b.l_daily_instruction_no in (") + numbers.join(QStringLiteral(", ")) +
           QStringLiteral(") and a.c_instruction_status = '1' order by b.l_daily_instruction_no, b.l_index_daily_modify");
    QList<TRow> out;
    for (const TRow& r : Rows(sql)) {
        auto same = std::find_if(out.begin(), out.end(), [&r](const TRow& o) {
            return o.value(QStringLiteral("vc_inter_code")) == r.value(QStringLiteral("vc_inter_code"));
        });
        if (same == out.end()) {
            out << r;
            // The merged row carries the whole list as its number; TFaxLine and the lookup in
            // MakeFaxDocuments cut it back to the first one.
            out.last()[QStringLiteral("l_daily_instruction_no")] = MergedNumbers;
            continue;
        }
        // Sums are kept as text like the other fields: 1000 and 500.5 give "1500.5000".
        for (const char* sum : {"en_balance", "l_amount"}) {
            const QString f = QLatin1String(sum);
            (*same)[f] = QString::number(same->value(f).toDouble() + r.value(f).toDouble(), 'f', 4);
        }
    }
    return out;
}

// The fields of the instruction line a fax is made for.
struct TFaxLine {
    explicit TFaxLine(TRow R) : Row(std::move(R)) { }
    QString f(const char* Name) const { return Row.value(QLatin1String(Name)); }
    // Must stay above the fields below: members are initialised in the order of declaration, and
    // those fields read Row through f().
    TRow Row;
    const QString direction = f("c_entrust_direction"), market = f("c_market_no"), code = f("vc_inter_code");
    const QString date = f("l_date"), fund = f("l_fund_id"), combi = f("l_basecombi_id");
    // A merged row is made under its first number.
    const QString number = f("l_daily_instruction_no").section(QLatin1Char(','), 0, 0).trimmed();
    const QString modify = f("l_index_daily_modify");
    // An empty column counts as zero.
    const double balance = f("en_balance").toDouble(), amount = f("l_amount").toDouble();
};

// The state of one batch: kind and mode are fixed at the start, while Made and Folder grow as Make
// runs row by row. Kind "0" is an application and any other a revocation.
class TFaxBatch {
public:
    TFaxBatch(const QString& Kind, const QString& Mode) : kind_(Kind), send_(Mode != QLatin1String("0")) { }

    // What the result strings need to know of a saved document. Issuer is what the runs are formed
    // by.
    struct TMade {
        QString File, InterCode, Date, Combi, Issuer;
    };
    QList<TMade> Made;
    // The day's folder without the sending subfolder; the joined documents go there.
    QString Folder;

    void Make(TRow Row, int Index, int Count, const QString& FundAccount, const QString& RevokedNo);

private:
    void Set(TWordDocument& D, const QString& Name, const QString& Text) { D.SetText(Name, Text); }
    void SetAll(TWordDocument& D, const TBookmarkTexts& Texts)
    {
        for (const auto& [name, text] : Texts)
            D.SetText(name, text);
    }
    QString TemplateFor(const TFaxLine& l, const QString& Issuer) const;
    QString MakeFolder(const QString& Template);
    QString FileFor(const TFaxLine& l, const QString& Dir, const QString& Issuer) const;
    static void CheckFileFree(const QString& File);
    void FillCommonMarks(TWordDocument& d, const TFaxLine& l, const TFundAccountInfo& account, const TIssuerInfo& issuer,
                         const TTransactorInfo& agent);
    void FillApplicationMarks(TWordDocument& d, const TFaxLine& l, int Index, int Count);
    void FillRevocationMarks(TWordDocument& d, const TFaxLine& l, const QString& RevokedNo);
    void AddSeals(TWordDocument& d, const TTransactorInfo& agent);
    QString kind_;
    bool send_;
};

// Makes one document in three stages: look up the parties, settle the paths, then fill and save.
// Whatever can end the batch with a message happens in the second stage, before the wait cursor is
// set and the template opened.
void TFaxBatch::Make(TRow Row, int Index, int Count, const QString& FundAccount, const QString& RevokedNo)
{
    const TFaxLine l(std::move(Row));
    TFundAccountInfo account;
    QString accounts;
    // FundAccount is the one the check found, so the lookup returns that same account.
    GetFundAccountInfo(account, FundAccount, l.code, accounts, l.fund, l.date);
    TIssuerInfo issuer;
    GetIssuerInfo(issuer, l.code, l.date);
    TTransactorInfo agent;
    GetTransactorInfo(agent, account.FundAccount, l.fund, account.TaType, issuer.IssuerId);

    // The template must be known first, because the output folder lies beside it.
    const QString templ = TemplateFor(l, issuer.Name);
    const QString file = FileFor(l, MakeFolder(templ), issuer.Name);
    CheckFileFree(file);

    TOverrideCursor busy;
    TWordDocument d;
    d.Open(templ);
    FillCommonMarks(d, l, account, issuer, agent);
    if (kind_ == QLatin1String("0"))
        FillApplicationMarks(d, l, Index, Count);
    else
        FillRevocationMarks(d, l, RevokedNo);
    // Seals go on documents to be sent; printed ones are left without.
    if (send_)
        AddSeals(d, agent);
    // The file name is the same on a repeated run, so the earlier document is cleared away before
    // saving.
    QFile::remove(file);
    d.SaveAs(file);
    // Recorded after the save, so Made lists no document that was not written.
    Made << TMade{file, l.code, l.date, l.combi, issuer.Name};
}

// The kind's template; none ends the batch.
QString TFaxBatch::TemplateFor(const TFaxLine& l, const QString& Issuer) const
{
    const QString& direction = l.direction;
    // A revocation has one subtype for all directions, an application one per kind of business.
    QString subtype;
    if (kind_ == QLatin1String("1"))
        subtype = QStringLiteral("4");
    else if (IsSubscription(direction))
        subtype = QStringLiteral("1");
    else if (direction == QLatin1String("q"))
        subtype = QStringLiteral("2");
    else if (direction == QLatin1String("E"))
        subtype = QStringLiteral("3");
    else if (direction == QLatin1String("z"))
        subtype = QStringLiteral("b");
    // Without a row, value(0) yields an empty one and so an empty path. That finds no file and
    // ends the batch.
    const QString stored =
        Rows(QStringLiteral(
                 "select vc_path from tinterfacepath where c_interface_type = '8' and c_interface_subtype = :kind"),
             {{QStringLiteral("kind"), subtype}})
            .value(0)
            .value(QStringLiteral("vc_path"));
    const QString templ = FaxTemplatePath(stored, kind_, direction, l.market, Issuer);
    if (templ.isEmpty())
        throw TBatchEnd{};
    return templ;
}

// The folder beside the template, made when missing.
QString TFaxBatch::MakeFolder(const QString& Template)
{
    const QString& templ = Template;
    QString folder = QFileInfo(templ).path() + QStringLiteral("/faxclient_") + QString::number(GetBusinessDate());
    // Sent documents are kept apart from printed ones, and revocations apart from applications.
    if (send_)
        folder += kind_ == QLatin1String("1") ? QStringLiteral("/发送撤销传真") : QStringLiteral("/发送申请传真");
    // mkpath also succeeds when the folder is already there, so later rows of the batch pass here
    // unharmed.
    if (!QDir().mkpath(folder)) {
        ShowMessageBox(QStringLiteral("创建目录不成功!"), QStringLiteral("提示"));
        throw TBatchEnd{};
    }
    Folder = QFileInfo(templ).path() + QStringLiteral("/faxclient_") + QString::number(GetBusinessDate());
    return folder;
}

// Number, modify index and combination keep the names of different lines apart, and the revocation
// suffix keeps a withdrawal from replacing its application. Characters unfit for a file name are
// stripped from the parts, as names come from the data.
QString TFaxBatch::FileFor(const TFaxLine& l, const QString& Dir, const QString& Issuer) const
{
    const QString issuerPart = orders::StripFileNameChars(Issuer.trimmed());
    QString name = orders::StripFileNameChars(l.f("vc_stock_name") + QLatin1Char('_') +
                                              DirectionName(l.market, l.direction) + QLatin1Char('_') +
                                              FundName(l.fund.toInt()) + QLatin1Char('_') + l.number + QLatin1Char('_') +
                                              l.modify + QLatin1Char('_') + l.combi) +
                   (kind_ == QLatin1String("1") ? QStringLiteral("_撤销") : QString());
    if (!issuerPart.isEmpty())
        name = issuerPart + QLatin1Char('_') + name;
    return Dir + QLatin1Char('/') + name + QStringLiteral(".docx");
}

// A document left open elsewhere ends the batch.
void TFaxBatch::CheckFileFree(const QString& File)
{
    const QString& file = File;
    if (QFileInfo::exists(file)) {
        QFile probe(file);
        // Opening for reading and writing does not truncate the file, but fails while another
        // program holds it locked. The probe closes at the end of the block, before Make removes
        // the file.
        if (!probe.open(QIODevice::ReadWrite)) {
            ShowMessageBox(QStringLiteral("请先关闭打开的文件:\r\n") + QDir::toNativeSeparators(file),
                           QStringLiteral("提示"));
            WriteDebugLog(QStringLiteral("不能重复打开文件：") + file);
            throw TBatchEnd{};
        }
    }
}

// Sets the marks that applications and revocations share: parties, security, dates and test key.
// Amount boxes and ticks follow in the method of the kind.
void TFaxBatch::FillCommonMarks(TWordDocument& d, const TFaxLine& l, const TFundAccountInfo& account,
                                const TIssuerInfo& issuer, const TTransactorInfo& agent)
{
    const QString business = QString::number(GetBusinessDate());
    // The fund's own business date goes into the form number; the desk's date steps in when the
    // fund has none.
    QString fundDate = Rows(QStringLiteral("select l_business_date from tfundinfo where l_fund_id = :fund"),
                            {{QStringLiteral("fund"), l.fund.toInt()}})
                           .value(0)
                           .value(QStringLiteral("l_business_date"));
    if (fundDate.isEmpty())
        fundDate = business;
    // Padded parts in a row: date 20240105, number 628001, modify index 1 and combination 111 give
    // 202401056280010100111. A part longer than its width is kept whole.
    Set(d, QStringLiteral("bmNOPrint"),
        fundDate + l.number.rightJustified(4, QLatin1Char('0')) + l.modify.rightJustified(2, QLatin1Char('0')) +
            l.combi.rightJustified(5, QLatin1Char('0')));
    Set(d, QStringLiteral("bmFundManger"), issuer.Name);
    Set(d, QStringLiteral("bmLinkMan"), issuer.Linkman);
    Set(d, QStringLiteral("bmLinkTel"), issuer.Phone);
    Set(d, QStringLiteral("bmLinkFax"), issuer.Fax);
    Set(d, QStringLiteral("bmInvester"), account.AccountName);
    Set(d, QStringLiteral("bmCertificateType"), account.IdType);
    Set(d, QStringLiteral("bmCertificateID"), account.IdNo);
    Set(d, QStringLiteral("bmAccountNo"), account.FundAccount);
    Set(d, QStringLiteral("bmTradeNo"), account.TradeAccount);
    Set(d, QStringLiteral("bmBusiMan"), agent.Name);
    Set(d, QStringLiteral("bmBusiManCertType"), agent.IdType);
    Set(d, QStringLiteral("bmBusiManCertNo"), agent.IdNo);
    Set(d, QStringLiteral("bmBusiManTel"), agent.Phone);
    Set(d, QStringLiteral("bmBusiFax"), agent.Fax);
    // With a validity of zero or none the bookmark is not touched.
    if (agent.Validity.toLongLong() > 0)
        Set(d, QStringLiteral("bmBusiValidity"), kwIntToCDate(agent.Validity.trimmed().toInt()));
    Set(d, QStringLiteral("bmTradeDate"), kwIntToCDate(business.toInt()));
    Set(d, QStringLiteral("bmFundName"), l.f("vc_stock_name"));
    Set(d, QStringLiteral("bmFundFullName"),
        l.f("vc_stock_fullname").isEmpty() ? l.f("vc_stock_name") : l.f("vc_stock_fullname"));
    Set(d, QStringLiteral("bmCombiName"), instructions::cache::CombiName(l.combi.toInt()));
    Set(d, QStringLiteral("bmFundCode"), l.f("vc_report_code"));
    Set(d, QStringLiteral("bmFundISINCode"), l.f("vc_international_code"));
    Set(d, QStringLiteral("bmCurrency"), l.f("vc_currency_no"));
    Set(d, QStringLiteral("bmTestCurrency"), l.f("vc_currency_no"));
    // Conversions and dividend settings have no amount among the common marks.
    const bool keyed = IsSubscription(l.direction) || l.direction == QLatin1String("q");
    if (keyed) {
        const double keyAmount = IsSubscription(l.direction) ? l.balance : l.amount;
        Set(d, QStringLiteral("bmTestAmount"), NumberText(keyAmount));
        Set(d, QStringLiteral("bmAmount"), NumberText(keyAmount));
        // The key is computed only for templates that show it, from the same amount and currency
        // as are printed above.
        if (d.HasBookmark(QStringLiteral("bmTestKey")))
            Set(d, QStringLiteral("bmTestKey"), TKeyGen().GetTestKey(keyAmount, ServerNow().date(), l.f("vc_currency_no")));
    }
    if (d.HasBookmark(QStringLiteral("bmPrefixNum")))
        Set(d, QStringLiteral("bmPrefixNum"), TKeyGen().GetPrefixNum(l.number.toInt(), l.modify.toInt()));
    Set(d, QStringLiteral("bmDate"), kwIntToCDate(business.toInt()));
    Set(d, QStringLiteral("bmSerialNO"), l.number);
    if (d.HasBookmark(QStringLiteral("bmClass"))) {
        // An empty share class is logged, and the bookmark is emptied all the same.
        if (l.f("vc_fund_shr_class").isEmpty())
            WriteDebugLog(QStringLiteral("证券代码为%1的vc_fund_shr_class字段为空").arg(l.f("vc_report_code")));
        Set(d, QStringLiteral("bmClass"), l.f("vc_fund_shr_class"));
    }
}

// An application's pages, fees and amounts.
void TFaxBatch::FillApplicationMarks(TWordDocument& d, const TFaxLine& l, int Index, int Count)
{
    // Both boxes of a pair are written, so the one not chosen is blanked rather than left as the
    // template has it.
    const QString tick = QStringLiteral("√"), blank = QStringLiteral("  ");
    // Index counts from zero over the whole batch, not per company: the row at index 12 of 50 is
    // page 13 of 50.
    Set(d, QStringLiteral("bmCurrentPage"), QString::number(Index + 1));
    Set(d, QStringLiteral("bmTotalPage"), QString::number(Count));
    Set(d, QStringLiteral("bmTotalPage1"), QString::number(Count));
    if (IsSubscription(l.direction) || l.direction == QLatin1String("q") || l.direction == QLatin1String("E")) {
        const QString fee = Rows(QStringLiteral("select a.c_fee_type from tinvestfundinfo a where a.vc_inter_code = :code"),
                                 {{QStringLiteral("code"), l.code}})
                                .value(0)
                                .value(QStringLiteral("c_fee_type"));
        // Anything but "2", a missing row included, ticks the first fee box.
        const bool back = fee == QLatin1String("2");
        Set(d, QStringLiteral("bmFare1"), back ? blank : tick);
        Set(d, QStringLiteral("bmFare2"), back ? tick : blank);
    }
    if (l.direction == QLatin1String("q") || l.direction == QLatin1String("E")) {
        const bool go = l.f("c_exceed_flag") == QLatin1String("1");
        Set(d, QStringLiteral("bmcCanle1"), go ? tick : blank);
        Set(d, QStringLiteral("bmcCanle2"), go ? blank : tick);
    }
    if (IsSubscription(l.direction)) {
        Set(d, QStringLiteral("bmFundCode"), l.f("vc_report_code"));
        SetAll(d, FillAmountBoxes(l.balance, l.direction));
        SetAll(d, FillCapitalAmount(l.balance));
        const QString bonus = l.f("c_fund_bonus_type");
        // The text falls back to 现金分红 for any type but "2", while the boxes want an exact "1" or
        // "2"; an empty type leaves both boxes blank.
        Set(d, QStringLiteral("bmcProfit"),
            bonus == QLatin1String("2") ? QStringLiteral("红利再投资") : QStringLiteral("现金分红"));
        Set(d, QStringLiteral("bmcProfit1"), bonus == QLatin1String("1") ? tick : blank);
        Set(d, QStringLiteral("bmcProfit2"), bonus == QLatin1String("2") ? tick : blank);
    } else if (l.direction == QLatin1String("q")) {
        SetAll(d, FillAmountBoxes(l.amount, l.direction));
        SetAll(d, FillCapitalAmount(l.amount));
    } else if (l.direction == QLatin1String("E")) {
        // A conversion also names its second fund, taken from the instruction line and described
        // as of the line's day.
        const QString other = l.f("vc_other_inter_code");
        Set(d, QStringLiteral("bmOtherFundName"), StockName(other, TNameFallback::Empty));
        const TRow o = Rows(QStringLiteral("select vc_stock_name, vc_stock_fullname from tstockinfo where vc_inter_code "
                                           "= :code and l_date = :day"),
                            {{QStringLiteral("code"), other}, {QStringLiteral("day"), l.date.toInt()}})
                           .value(0);
        Set(d, QStringLiteral("bmOtherFundFullName"),
            o.value(QStringLiteral("vc_stock_fullname")).isEmpty() ? o.value(QStringLiteral("vc_stock_name"))
                                                                   : o.value(QStringLiteral("vc_stock_fullname")));
        Set(d, QStringLiteral("bmOtherFundCode"), SecurityReportCode(other));
        SetAll(d, FillAmountBoxes(l.amount, l.direction));
        SetAll(d, FillCapitalAmount(l.amount));
    } else if (l.direction == QLatin1String("z")) {
        // For this direction en_price1 holds a choice, not a price: 101 ticks the first box, 100
        // the second, and other values tick none.
        const int mode = int(l.f("en_price1").toDouble());
        if (mode == 101)
            Set(d, QStringLiteral("bmcProfit1"), tick);
        else if (mode == 100)
            Set(d, QStringLiteral("bmcProfit2"), tick);
    }
}

// A revocation's number, the revoked business and its amounts.
void TFaxBatch::FillRevocationMarks(TWordDocument& d, const TFaxLine& l, const QString& RevokedNo)
{
    const QString tick = QStringLiteral("√"), blank = QStringLiteral("  ");
    Set(d, QStringLiteral("bmNo"), RevokedNo);
    // One tick among the kinds of business, the others blanked; for direction "z" these marks are
    // not touched.
    if (l.direction != QLatin1String("z")) {
        Set(d, QStringLiteral("bmpD"), IsSubscription(l.direction) ? tick : blank);
        Set(d, QStringLiteral("bmq"), l.direction == QLatin1String("q") ? tick : blank);
        Set(d, QStringLiteral("bmE"), l.direction == QLatin1String("E") ? tick : blank);
        Set(d, QStringLiteral("bmG"), blank);
    }
    if (IsSubscription(l.direction)) {
        SetAll(d, FillAmountBoxes(l.balance, l.direction));
        SetAll(d, FillCapitalAmount(l.balance));
        // The first pair is spelled out so that the compiler can deduce the list's element type;
        // the others follow it.
        for (const auto& [mark, text] : {std::pair{"bmUnit1", "元"},
                                         {"bmUnit2", "角"},
                                         {"bmUnit3", "分"},
                                         {"bmUnit0", "人民币"},
                                         {"bmUnitYuan", "元"},
                                         {"bmUnitJiao", "角"},
                                         {"bmUnitFen", "分"}})
            Set(d, QLatin1String(mark), QString::fromUtf8(text));
    } else if (l.direction == QLatin1String("q") || l.direction == QLatin1String("E")) {
        SetAll(d, FillAmountBoxes(l.amount, l.direction));
        SetAll(d, FillCapitalAmount(l.amount));
        // Fund units instead of money: the empty texts clear the marks that hold 角, 分 and 人民币 for
        // a subscription.
        for (const auto& [mark, text] : {std::pair{"bmUnit1", "点"},
                                         {"bmUnitYuan", "点"},
                                         {"bmUnit5", "份"},
                                         {"bmUnit2", ""},
                                         {"bmUnit3", ""},
                                         {"bmUnit0", ""},
                                         {"bmUnitJiao", ""},
                                         {"bmUnitFen", ""}})
            Set(d, QLatin1String(mark), QString::fromUtf8(text));
    }
}

// The template marks the places by shapes: an AutoShape for the reserved stamp, a Rectangle for
// the agent's own. When several match, the last one found is used. A picture whose file is missing
// is left out without a message.
void TFaxBatch::AddSeals(TWordDocument& d, const TTransactorInfo& agent)
{
    QString sealMark, stampMark;
    for (const QString& s : d.Shapes()) {
        if (s.contains(QLatin1String("AutoShape")))
            sealMark = s;
        if (s.contains(QLatin1String("Rectangle")))
            stampMark = s;
    }
    if (!sealMark.isEmpty() && FileThere(agent.PreStamp))
        d.AddPictureAtShape(sealMark, Resolved(agent.PreStamp));
    if (!stampMark.isEmpty() && FileThere(agent.Stamp))
        d.AddPictureAtShape(stampMark, Resolved(agent.Stamp));
}

// The documents joined after page breaks into File.
void JoinDocuments(const QStringList& Documents, const QString& File)
{
    TWordDocument joined;
    // The first document is the base the others are appended to, so Documents must not be empty.
    // Saving under File leaves the first document's own file as it was.
    joined.Open(Documents.first());
    for (int i = 1; i < Documents.size(); ++i) {
        TWordDocument next;
        next.Open(Documents[i]);
        joined.AppendDocument(next);
    }
    joined.SaveAs(File);
}

}  // namespace

// Files starts with the documents to use, then "^" and one "file|code|date|combination^" per form.
// InstrKeys lists "number|modify|combination^", and Groups the form positions by company. Files
// stays "False" when no line is complete or no document was made.
void MakeFaxDocuments(const TPrintBatchInstr& Instrs, const QString& Kind, QString& InstrKeys, QString& Files,
                      const QString& Reserved, const QString& Mode, QString& Groups)
{
    Q_UNUSED(Reserved)
    InstrKeys.clear();
    Groups.clear();
    Files = QStringLiteral("False");
    QStringList lines;
    CheckPrintInstrs(Instrs, Kind, lines);
    // The complete lines: key "number|combination" to the fund account and the cancelled number.
    QHash<QString, std::pair<QString, QString>> complete;
    QStringList keys;
    QString merged;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('^'));
        const QStringList head = parts.value(0).split(QLatin1Char('|'));
        // Accepts the marks "0|X" on a full line of four parts; refused or incomplete instructions
        // are left out without a message here.
        if (head.value(3) != QLatin1String("0") || head.value(4) != QLatin1String("X") || parts.size() < 4)
            continue;
        const TInstr& in = Instrs[i];
        const QString account = parts.value(2).section(QLatin1Char(';'), 0, 0).section(QLatin1Char('|'), 0, 0);
        // Keyed by the first number, because a merged instruction holds a list and the lookup
        // below cuts the row's number the same way.
        complete.insert(in.InstrNo.section(QLatin1Char(','), 0, 0) + QLatin1Char('|') + in.CombiId,
                        {account, in.RevokedApplyNo});
        if (in.InstrNo.contains(QLatin1Char(',')))
            merged = in.InstrNo;
        keys << in.InstrNo + QLatin1Char('|') + in.ModifyIndex + QLatin1Char('|') + in.CombiId;
    }
    if (keys.isEmpty())
        return;
    const QList<TRow> rows = BatchRows(keys, merged);
    TFaxBatch batch(Kind, Mode);
    bool ended = false;
    for (int i = 0; i < rows.size(); ++i) {
        const TRow& r = rows[i];
        const QString number = r.value(QStringLiteral("l_daily_instruction_no"));
        // Added before Make, so the row at which a batch ends is included.
        InstrKeys += number + QLatin1Char('|') + r.value(QStringLiteral("l_index_daily_modify")) + QLatin1Char('|') +
                     r.value(QStringLiteral("l_basecombi_id")) + QLatin1Char('^');
        const auto found = complete.value(number.section(QLatin1Char(','), 0, 0) + QLatin1Char('|') +
                                          r.value(QStringLiteral("l_basecombi_id")));
        // Only TBatchEnd is caught: its message has been shown, and the documents made so far
        // still go into the result. Other exceptions pass on to the caller.
        try {
            batch.Make(r, i, int(rows.size()), found.first, found.second);
        } catch (const TBatchEnd&) {
            ended = true;
            break;
        }
    }
    if (batch.Made.isEmpty())
        return;
    // The runs of one fund company (the rows come by issuer name).
    QList<QList<int>> runs;
    // A new run starts where the issuer changes: issuers A, A, B give the runs 0, 1 and 2.
    for (int i = 0; i < batch.Made.size(); ++i) {
        if (runs.isEmpty() || batch.Made[i].Issuer != batch.Made[runs.last().first()].Issuer)
            runs.append(QList<int>());
        runs.last() << i;
    }
    QStringList rowFiles;
    for (const auto& m : batch.Made)
        rowFiles << m.File;
    QStringList runFiles;
    QString summary;
    // Joining waits for a complete batch; after an early end the single documents are what is left
    // to use.
    if (!ended && batch.Made.size() > 1) {
        TOverrideCursor busy;
        // One time stamp for the whole batch, which keeps the joined files of different batches on
        // one day apart.
        const QString stamp = QTime::currentTime().toString(QStringLiteral("hhmmss"));
        for (const QList<int>& run : runs) {
            QStringList parts;
            for (int i : run)
                parts << rowFiles[i];
            const QString issuer = orders::StripFileNameChars(batch.Made[run.first()].Issuer.trimmed());
            const QString file = batch.Folder + QLatin1Char('/') + issuer + QLatin1Char('_') + stamp +
                                 QStringLiteral(".docx");
            JoinDocuments(parts, file);
            runFiles << file;
        }
        // With a single company its joined document already holds everything, so no summary is
        // made.
        if (runs.size() >= 2) {
            summary = batch.Folder + QStringLiteral("/汇总.docx");
            JoinDocuments(rowFiles, summary);
        }
        // Must follow both joins, which read these files. In print mode the joined documents
        // replace them, though their names still go into Files below.
        if (Mode == QLatin1String("0"))
            for (const QString& f : rowFiles)
                QFile::remove(f);
    }
    // The files to use.
    QString use;
    // The summary comes first, then the joined documents. Ten companies give ten '|' in this first
    // section.
    if (!summary.isEmpty())
        use = summary + QLatin1Char('|') + runFiles.join(QLatin1Char('|'));
    else
        use = (runFiles.isEmpty() ? rowFiles.last() : runFiles.first()) + QLatin1Char('|');
    Files = use + QLatin1Char('^');
    for (const auto& m : batch.Made)
        Files += m.File + QLatin1Char('|') + m.InterCode + QLatin1Char('|') + m.Date + QLatin1Char('|') + m.Combi +
                 QLatin1Char('^');
    // Positions count from one across the batch: runs of two and one forms give "|1,2|3".
    int position = 0;
    for (const QList<int>& run : runs)
        for (int k = 0; k < run.size(); ++k)
            Groups += (k == 0 ? QStringLiteral("|") : QStringLiteral(",")) + QString::number(++position);
}

}  // namespace otc
