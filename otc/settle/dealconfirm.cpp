/*
 * Builds the Word confirmation of an interbank deal: it picks a template by trade flag and
 * business class, reads the deal's order row from the database, writes the row into the template's
 * form fields and saves the result. PrintRecordConfirmation starts from a settlement record and
 * ends in a preview. PrintConfirmFile starts from a deal number and a target path and shows no box
 * of its own. Both go through BuildDealConfirmation, which returns 0 or -1 and explains a failure
 * in ErrMsg. The SQL builders and FillConfirmFields are tied by column aliases, so an alias
 * renamed in one must be renamed in the other.
 */
#include "otc/settle/dealconfirm.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/worddocument.h"
#include "otc/settle/outoleprint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace otc {

namespace {

// Masks for the database's to_char: a 9 prints a digit only when there is one, a 0 always prints.
// An amount of 0.5 thus comes out as 0.50 under kMoney and 0.5000 under kPrice.
const char* const kMoney = "9,999,999,999,990.99";
const char* const kPrice = "9,999,999,999,990.9999";

// An empty date or "0" means the current business date. IsHistory and DealBinds both go through
// here, so the table chosen and the date bound in the query agree.
QString DealDate(const QString& Date)
{
    const QString d = Date.trimmed();
    return d.isEmpty() || d == QLatin1String("0") ? GetBusinessDateStr() : d;
}

// Deals of days before the business date are in the history tables.
bool IsHistory(const QString& Date)
{
    return DealDate(Date).toInt() < GetBusinessDate();
}

// The two bond trade flags; in ConfirmTemplateSubtype 40901 is the buy and 40902 the sale. The
// flag decides the fee formula, the unit of en_balance and which half of FillConfirmFields runs.
bool IsBondTrade(int Flag)
{
    return Flag == 40901 || Flag == 40902;
}

// Wraps an SQL expression so that the database returns formatted text. The trim drops the blanks
// to_char pads on the left, which would otherwise show in the form. Expr is pasted in as it is, so
// it must be SQL text from this code and not a value.
QString Chars(const QString& Expr, const char* Mask)
{
    return QStringLiteral("trim(to_char(") + Expr + QStringLiteral(", '") + QLatin1String(Mask) + QStringLiteral("'))");
}

// The fee capped at 1000 yuan, by the database.
QString CappedFee(const QString& Expr)
{
    return QStringLiteral("case when ") + Expr + QStringLiteral(" < 1000 then ") + Chars(Expr, kMoney) +
           QStringLiteral(" else '1000.00' end");
}

// Copies the query's current row into a record as trimmed text, keyed by column name. The caller
// must have placed the query on a row first.
TSettleRecord RowOf(TKWQuery& Q)
{
    TSettleRecord r;
    for (int c = 0; c < Q.FieldCount(); ++c)
        r.Set(Q.Fields(c).FieldName(), Q.Fields(c).AsString().trimmed());
    return r;
}

// Turns 20240115 into 2024-01-15. Text that is not eight characters long, such as an empty string
// or "0", is returned trimmed but otherwise unchanged.
QString DateText(const QString& Yyyymmdd)
{
    const QString d = Yyyymmdd.trimmed();
    return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.right(2) : d;
}

double Number(const QString& Text)
{
    QString t = Text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

// The wait cursor, when the caller runs a window system (an outside program may not).
struct TRestoreCursor {
    // Decided once, before the constructor body runs, so that the destructor restores exactly when
    // the constructor has set. Qt keeps override cursors on a stack, and an unmatched restore
    // would take off a cursor set by someone else.
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    TRestoreCursor()
    {
        if (gui)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TRestoreCursor()
    {
        if (gui)
            QApplication::restoreOverrideCursor();
    }
};

}  // namespace

// Returns 0 when a confirmation can be made, or -1 with the first failing reason in ErrMsg. The
// deal number and the invest type take no part in the decision. ConfirmOffered repeats the
// parameter, market and flag tests for a record, so a newly supported flag has to be added in
// both.
int CheckConfirmSupported(const QString&, const QString& Market, int BusinFlag, const QString&, const QString& FileName,
                          QString& ErrMsg)
{
    if (GetSysParameter(40503, QStringLiteral("0")).toString().trimmed() != QLatin1String("1")) {
        ErrMsg = QStringLiteral("未开启银行间下行接口!");
        return -1;
    }
    if (Market.trimmed() != QLatin1String("5")) {
        ErrMsg = QStringLiteral("打印成交单只支持银行间业务!");
        return -1;
    }
    // The path is looked at only for a supported flag, so an unsupported business with an empty
    // path is reported as unsupported.
    if (IsBondTrade(BusinFlag) || (BusinFlag >= 41201 && BusinFlag <= 41204)) {
        if (FileName.trimmed().isEmpty()) {
            ErrMsg = QStringLiteral("请传入成交单模版路径！");
            return -1;
        }
        return 0;
    }
    ErrMsg = QStringLiteral("该业务不支持打印成交单！");
    return -1;
}

// Maps the trade to the subtype key under which its template is stored. The flag gives the
// direction and the class the product: for 41201, class O gives h, class Z gives j and any other
// class, also an empty one, gives 6. An unknown flag gives an empty string, which
// GetConfirmTemplatePath passes on as "no template".
QString ConfirmTemplateSubtype(int BusinFlag, const QString& BusinClass)
{
    const QString c = BusinClass.trimmed();
    if (BusinFlag == 40901)
        return QStringLiteral("8");
    if (BusinFlag == 40902)
        return QStringLiteral("9");
    if (BusinFlag == 41201 || BusinFlag == 41204)
        return c == QLatin1String("O")   ? QStringLiteral("h")
               : c == QLatin1String("Z") ? QStringLiteral("j")
                                         : QStringLiteral("6");
    if (BusinFlag == 41202 || BusinFlag == 41203)
        return c == QLatin1String("O")   ? QStringLiteral("g")
               : c == QLatin1String("Z") ? QStringLiteral("i")
                                         : QStringLiteral("7");
    return QString();
}

// A path configured in TInterfacePath wins; without one the template shipped under
// templates/outsettle is used. The file's existence is not checked here but in
// BuildDealConfirmation.
QString GetConfirmTemplatePath(int BusinFlag, const QString& BusinClass)
{
    const QString subtype = ConfirmTemplateSubtype(BusinFlag, BusinClass);
    if (subtype.isEmpty())
        return QString();
    // Holds one entry for each subtype ConfirmTemplateSubtype can return. A new subtype needs an
    // entry too, or its default path would have no file name before ".dotx".
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("8"), QStringLiteral("银行间债券买卖买入成交单")},
        {QStringLiteral("9"), QStringLiteral("银行间债券买卖卖出成交单")},
        {QStringLiteral("h"), QStringLiteral("银行间买断式逆回购成交单")},
        {QStringLiteral("j"), QStringLiteral("银行间信用拆借拆出成交单")},
        {QStringLiteral("6"), QStringLiteral("银行间质押式回购逆回购成交单")},
        {QStringLiteral("g"), QStringLiteral("银行间买断式正回购成交单")},
        {QStringLiteral("i"), QStringLiteral("银行间信用拆借拆入成交单")},
        {QStringLiteral("7"), QStringLiteral("银行间质押式回购正回购成交单")},
    };
    QVariant stored;
    // A failed lookup is treated like a missing setting, so the default template still serves.
    try {
        // The subtype can be joined into the text because it comes from the fixed set above and
        // not from input.
        SelectSqlValue(QStringLiteral("select i.vc_path from TInterfacePath i where i.c_interface_type='8' and "
                                      "i.c_interface_subtype='") +
                           subtype + QLatin1Char('\''),
                       20, stored);
    } catch (const KwError&) {
        stored.clear();
    }
    const QString path = stored.toString().trimmed();
    if (path.isEmpty())
        return ProgramFile(QStringLiteral("templates/outsettle/") + defaults.value(subtype) + QStringLiteral(".dotx"));
    return ProgramFile(path);
}

// The values for :deal_no and :deal_date, shared by the deal query, the margin bond query and the
// lookup in PrintConfirmFile. The date is bound as a number, with an empty one already replaced by
// the business date.
TSqlBinds DealBinds(const QString& Date, const QString& DealNo)
{
    return {{QStringLiteral("deal_no"), DealNo.trimmed()}, {QStringLiteral("deal_date"), DealDate(Date).toInt()}};
}

// Reads the deal from the own orders and from the affiliates' orders together, either both current
// or both history. As this is a union of "select *", the two tables must have the same number of
// columns in matching order.
QString BuildDealOrderSql(const QString& Date)
{
    const bool history = IsHistory(Date);
    // Both halves use the same bind names, so one pair of values from DealBinds serves the whole
    // statement.
    const QString where = QStringLiteral(" where vc_deal_no = :deal_no and l_date = :deal_date");
    return QStringLiteral("select * from ") +
           (history ? QStringLiteral("thisbankselforder") : QStringLiteral("tbankselforder")) + where +
           QStringLiteral(" union all select * from ") +
           (history ? QStringLiteral("thisbankaffiliatesorder") : QStringLiteral("tbankaffiliatesorder")) + where;
}

// The deal's row with the aliases FillConfirmFields reads. Date only chooses the tables; the deal
// number and the day come in as binds. Amounts, prices and fees are formatted by the database and
// arrive as text, so calculating with them needs Number first.
QString BuildDealDataSql(const QString& Date, int BusinFlag)
{
    QString s = QStringLiteral(
        "select o.l_date, o.vc_deal_no, o.vc_original_deal_no vc_serial_no, o.C_Side vc_dealdir, "
        "o.VC_Report_Code vc_inter_code, o.VC_Report_Code vc_report_code, o.VC_Name vc_stock_name, "
        "o.VC_Self_Acc_Name vc_in_clearaccount_name, o.VC_Self_Acc_Bank_Name vc_in_clearaccount_bank_name, "
        "o.VC_Self_Acc_No vc_in_clearaccount_no, o.VC_Self_Acc_Bank_NO, o.VC_Self_Bond_Acc_No vc_in_bond_account_no, "
        "o.vc_self_party_full_name vc_in_mbr_name, o.VC_Self_Trader_Name vc_in_dlr_name, "
        "o.VC_Self_Party_ID l_in_mbr_id, o.VC_Self_Trader_Code l_in_dlr_id, "
        "o.VC_CounterPty_Acc_Name vc_out_clearaccount_name, o.VC_CounterPty_Acc_Bank_Name vc_out_clearaccount_bank_name, "
        "o.VC_CounterPty_Acc_No vc_out_clearaccount_no, o.VC_CounterPty_Acc_Bank_NO, "
        "o.VC_CounterPty_Bond_Acc_No vc_out_bond_account_no, o.vc_counterpty_party_full_name vc_out_mbr_name, "
        "o.VC_CounterPty_Trader_Name vc_out_dlr_name, o.VC_CounterPty_Party_ID l_out_mbr_id, "
        "o.VC_CounterPty_Trader_Code l_out_dlr_id, ");
    s += Chars(QStringLiteral("o.En_accrued_interest_amt"), "9,999,999,999,990.99999") +
         QStringLiteral(" en_bond_interest, ");
    s += Chars(QStringLiteral("o.En_Accrued_Interest_total_amt"), kMoney) + QStringLiteral(" en_bond_interest_sum, ");
    s += Chars(QStringLiteral("o.En_Settle_End_Balance"), kMoney) + QStringLiteral(" en_repo_balance, ");
    s += Chars(QStringLiteral("o.En_Price"), kPrice) + QStringLiteral(" en_rate, ");
    // The same column as en_rate above: repo and lending forms print it as the rate, bond forms as
    // the net price. The alias is spelled en_net_prie in FillConfirmFields as well, and the two
    // must stay alike.
    s += Chars(QStringLiteral("o.En_Price"), kPrice) + QStringLiteral(" en_net_prie, ");
    s += Chars(QStringLiteral("o.en_full_price"), kPrice) + QStringLiteral(" en_full_price, ");
    // Prices are per 100 of face value: a price of 101.5 on a face value of 10,000,000 gives
    // 10,150,000.00.
    s += Chars(QStringLiteral("o.En_Price * o.EN_Total_Face_Value / 100"), kMoney) + QStringLiteral(" en_net_balance, ");
    s += Chars(QStringLiteral("o.en_full_price * o.EN_Total_Face_Value / 100"), kMoney) +
         QStringLiteral(" en_full_balance, ");
    s += Chars(QStringLiteral("o.En_End_yld"), kPrice) + QStringLiteral(" En_End_yld, ");
    s += QStringLiteral(
        "o.L_First_Settle_Date l_first_settle_date, o.L_End_Settle_Date l_second_settle_date, o.L_Limit_days l_term, "
        "o.L_Hold_days, o.C_First_Delivery_Type vc_first_settle_type, o.C_End_Delivery_Type vc_second_settle_type, ");
    s += Chars(QStringLiteral("o.l_trade_balance"), kMoney) + QStringLiteral(" l_trade_balance, ");
    // A settlement amount that is null or zero is replaced by the trade amount.
    s += Chars(
             QStringLiteral("case when nvl(o.en_settle_balance, 0) = 0 then o.l_trade_balance else o.en_settle_balance end"),
             kMoney) +
         QStringLiteral(" en_settle_balance, ");
    s += QStringLiteral("o.vc_self_bond_acc_name, o.vc_self_bond_cust_name, o.vc_counterpty_bond_acc_name, "
                        "o.vc_counterpty_bond_cust_name, ");
    s += Chars(QStringLiteral("o.EN_Total_Face_Value / 10000"), "9,999,999,999,990") + QStringLiteral(" en_face_balance, ");
    if (IsBondTrade(BusinFlag)) {
        // For bond trades en_balance is the face value in units of ten thousand, so 10,000,000
        // prints as 1,000. In the other branch the same alias is a money amount with two decimals.
        s += Chars(QStringLiteral("o.EN_Total_Face_Value / 10000"), "9,999,999,999,990") + QStringLiteral(" en_balance, ");
        s += QStringLiteral("o.EN_Total_Face_Value / 100 l_amount, ");
        // 2.5 per million of face value: 100,000,000 costs 250.00, and from 400,000,000 on the cap
        // of 1000.00 applies.
        s += CappedFee(QStringLiteral("o.EN_Total_Face_Value * 2.5 / 1000000")) + QStringLiteral(" en_fee");
    } else {
        // The reverse of the fallback above: here the trade amount comes first and the settlement
        // amount stands in when it is null or zero.
        const QString amount = QStringLiteral(
            "(case when nvl(o.l_trade_balance, 0) = 0 then o.en_settle_balance else o.l_trade_balance end)");
        s += Chars(amount, kMoney) + QStringLiteral(" en_balance, ");
        s += amount + QStringLiteral(" / 100 l_amount, ");
        // The rate per million of the end settlement amount depends on the term: 0.5 for one day,
        // 1.5 for any other. On 50,000,000 that is 25.00 for one day and 75.00 for seven.
        s += CappedFee(QStringLiteral("(o.En_Settle_End_Balance * case when o.L_Limit_days = 1 then 0.5 else 1.5 end / "
                                      "1000000)")) +
             QStringLiteral(" en_fee");
    }
    return s + QStringLiteral(" from (") + BuildDealOrderSql(Date) + QStringLiteral(") o");
}

// The bonds pledged for a deal, one row each, from the current or history table by the same date
// rule as the deal. The face value comes twice: en_face_value is a plain number for adding up,
// en_face_text is formatted for the printed line. Both are in units of ten thousand.
QString BuildMarginBondsSql(const QString& Date)
{
    return QStringLiteral("select m.vc_report_code, m.vc_name vc_stock_name, ") +
           Chars(QStringLiteral("m.EN_Rate * 100"), "990.99") +
           QStringLiteral(" en_ratio, m.EN_Qty / 10000 en_face_value, ") +
           Chars(QStringLiteral("m.EN_Rate * m.EN_Qty"), kMoney) + QStringLiteral(" en_confirm_balance, ") +
           Chars(QStringLiteral("m.EN_Qty / 10000"), "FM9,999,999,999,990") + QStringLiteral(" en_face_text from ") +
           (IsHistory(Date) ? QStringLiteral("ThisMarginBonds") : QStringLiteral("TMarginBonds")) +
           QStringLiteral(" m where m.vc_deal_no = :deal_no and m.l_date = :deal_date");
}

// Pads the four columns to 21, 34, 35 and 10 characters, 100 in all. leftJustified does not cut,
// so a longer text pushes the columns after it to the right.
QString MarginBondLine(const QString& Code, const QString& Name, const QString& FaceValue, const QString& Ratio)
{
    return Code.leftJustified(21, QLatin1Char(' ')) + Name.leftJustified(34, QLatin1Char(' ')) +
           FaceValue.leftJustified(35, QLatin1Char(' ')) + Ratio.leftJustified(10, QLatin1Char(' '));
}

// The printed name of a delivery type. A code outside 1 to 4 is returned as it came, so the form
// shows the raw code instead of a blank.
QString GetDeliveryTypeText(const QString& Code)
{
    const QString c = Code.trimmed();
    if (c == QLatin1String("1"))
        return QStringLiteral("见款付券");
    if (c == QLatin1String("2"))
        return QStringLiteral("见券付款");
    if (c == QLatin1String("3"))
        return QStringLiteral("券款对付");
    if (c == QLatin1String("4"))
        return QStringLiteral("纯券过户");
    return Code;
}

// Looks the name up in the dictionary. When the query fails or finds no name, the code itself is
// printed, so a missing entry does not stop the confirmation.
QString GetInvestTypeText(const QString& Code)
{
    QVariant v;
    try {
        SelectSqlValue(QStringLiteral("select d.vc_item_name from tdictionary d where d.l_dictionary_no=40351 and "
                                      "d.c_lemma_item=:code"),
                       20, v, {{QStringLiteral("code"), Code}});
    } catch (const KwError&) {
        return Code;
    }
    return v.toString().isEmpty() ? Code : v.toString();
}

// Replaces Query with a new, opened one that the caller owns. True only means that the statement
// ran: an empty result is also a success, so the caller must check for rows.
bool OpenDealQuery(const QString& Sql, const TSqlBinds& Binds, std::unique_ptr<TKWQuery>& Query, QString& ErrMsg)
{
    try {
        Query = std::make_unique<TKWQuery>();
        SetBoundSql(*Query, Sql, Binds);
        Query->Open();
        return true;
    } catch (const KwError& e) {
        ErrMsg = QStringLiteral("构造查询控件失败！") + e.message();
        return false;
    }
}

// Fills the three texts only when the id is a number and a row is found. In every other case they
// keep what the caller had in them, so the caller must pass them in empty.
void GetRivalContact(const QString& BankId, QString& Phone, QString& Fax, QString& Address)
{
    bool ok = false;
    const qint64 id = BankId.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    try {
        TKWQuery q;
        SetBoundSql(q,
                    QStringLiteral("select nvl(t.vc_phone, '') vc_phone, nvl(t.vc_fax, '') vc_fax, nvl(t.vc_address, '') "
                                   "vc_address from ttraderival t where t.l_bank_id = :bank"),
                    {{QStringLiteral("bank"), id}});
        q.Open();
        if (q.IsEmpty())
            return;
        q.First();
        Phone = q.FieldByName(QStringLiteral("vc_phone")).AsString();
        Fax = q.FieldByName(QStringLiteral("vc_fax")).AsString();
        Address = q.FieldByName(QStringLiteral("vc_address")).AsString();
    } catch (const KwError&) {
        // No contact: the fields stay as the template has them.
    }
}

// Writes the deal's row into the open document: first the fields common to all trades, then either
// the bond trade fields or those of repo and lending with their pledged bonds. Nothing is saved
// here. After a false return the document may be partly filled and should be dropped, as
// BuildDealConfirmation does.
bool FillConfirmFields(const QString& Date, int BusinFlag, const QString& OperatorName, const QString& BusinClass,
                       TWordDocument& FormFields, const TSettleRecord& DealRow, const QString& InvestType, QString& ErrMsg)
{
    const auto set = [&FormFields](const char* Name, const QString& Value) {
        FormFields.SetText(QString::fromLatin1(Name), Value);
    };
    const auto f = [&DealRow](const char* Field) { return DealRow.Get(Field); };
    try {
        set("Operator", OperatorName);
        set("BusinClass", DictionaryName(40396, BusinClass.trimmed()));
        set("sInvestType", GetInvestTypeText(InvestType));
        QString phone, fax, address;
        GetRivalContact(f("l_in_mbr_id"), phone, fax, address);
        set("sSelfPhone", phone);
        set("sSelfFax", fax);
        set("sSelfAddress", address);
        // Needed because GetRivalContact leaves the texts alone when it finds nothing. Without
        // this the own side's phone, fax and address would be printed for the counterparty.
        phone.clear();
        fax.clear();
        address.clear();
        GetRivalContact(f("l_out_mbr_id"), phone, fax, address);
        set("sCounterptyPhone", phone);
        set("sCounterptyFax", fax);
        set("sCounterptyAddress", address);
        // Pairs of form field and query column that are copied without change. Fields that need a
        // date format, a name lookup or a number format are set one by one instead.
        const std::pair<const char*, const char*> plain[] = {
            {"sSelfTrader", "vc_in_dlr_name"},
            {"sCounterPtyTrader", "vc_out_dlr_name"},
            {"sConfirmNo", "vc_serial_no"},
            {"sInSide", "vc_in_mbr_name"},
            {"sOutSide", "vc_out_mbr_name"},
            {"sSaleAccountName", "vc_in_clearaccount_name"},
            {"sSaleBankName", "vc_in_clearaccount_bank_name"},
            {"sSaleAccountNo", "vc_in_clearaccount_no"},
            {"sSaleBondBank", "vc_in_bond_account_no"},
            {"sBuyAccountName", "vc_out_clearaccount_name"},
            {"sBuyBankName", "vc_out_clearaccount_bank_name"},
            {"sBuyAccountNo", "vc_out_clearaccount_no"},
            {"sBuyBondBank", "vc_out_bond_account_no"},
            {"sBondCode", "vc_report_code"},
            {"sInterestAll", "en_bond_interest_sum"},
            {"sTradeBalance", "l_trade_balance"},
            {"sSelfAccBankNo", "vc_self_acc_bank_no"},
            {"sSelfBondAccName", "vc_self_bond_acc_name"},
            {"sSelfBondCustName", "vc_self_bond_cust_name"},
            {"sCounterAccBankNo", "vc_counterpty_acc_bank_no"},
            {"sCounterBondAccName", "vc_counterpty_bond_acc_name"},
            {"sCounterBondCustName", "vc_counterpty_bond_cust_name"},
        };
        set("sConfirmDate", DateText(f("l_date")));
        for (const auto& [field, column] : plain)
            set(field, f(column));
        // Bond trades end inside this block with their single settle day; what follows serves repo
        // and lending, which have two.
        if (IsBondTrade(BusinFlag)) {
            const std::pair<const char*, const char*> bond[] = {
                {"sSettleBalance", "en_settle_balance"},
                {"sEndYld", "en_end_yld"},
                {"sBondName", "vc_stock_name"},
                {"sNetPrice", "en_net_prie"},
                {"sInterest", "en_bond_interest"},
                {"sFullPrice", "en_full_price"},
                {"sEnBalance", "en_balance"},
                {"sFee", "en_fee"},
            };
            for (const auto& [field, column] : bond)
                set(field, f(column));
            set("sSettleDay", DateText(f("l_first_settle_date")));
            set("sSettleType", GetDeliveryTypeText(f("vc_first_settle_type")));
            return true;
        }
        std::unique_ptr<TKWQuery> bonds;
        QString error;
        // Only a failed query stops the confirmation. A deal without pledged bonds passes with an
        // empty list and a total of 0.
        if (!OpenDealQuery(BuildMarginBondsSql(Date), DealBinds(Date, f("vc_deal_no")), bonds, error)) {
            ErrMsg = QStringLiteral("无对应的质押券记录");
            return false;
        }
        QString lines;
        double faceValue = 0;
        for (bonds->First(); !bonds->Eof(); bonds->Next()) {
            const TSettleRecord b = RowOf(*bonds);
            // Each line ends in a carriage return, and the last one is taken off after the loop so
            // that the list does not end in an empty line.
            lines += MarginBondLine(b.Get("vc_report_code"), b.Get("vc_stock_name"), b.Get("en_face_text"),
                                    b.Get("en_ratio")) +
                     QLatin1Char('\r');
            faceValue += Number(b.Get("en_face_value"));
        }
        set("sRate", f("en_rate"));
        set("sHoldDays", f("l_hold_days"));
        set("sDays", f("l_term"));
        set("sPayBackBalance", f("en_repo_balance"));
        set("sSettleType1", GetDeliveryTypeText(f("vc_first_settle_type")));
        set("sSettleType2", GetDeliveryTypeText(f("vc_second_settle_type")));
        set("sSettleDay1", DateText(f("l_first_settle_date")));
        set("sSettleDay2", DateText(f("l_second_settle_date")));
        set("sFee", FormatFloatMask(Number(f("en_fee")), u"#,##0.00"));
        if (lines.endsWith(QLatin1Char('\r')))
            lines.chop(1);
        // With lines of 100 characters, two bonds make 201 and fit the field, while three make 302
        // and are inserted before it. The field is deleted only after the insertion has succeeded.
        const QString others = QStringLiteral("sOthers");
        if (lines.size() > 255) {
            // A form field holds 255 characters: the lines go before it and it goes.
            if (FormFields.InsertBeforeField(others, lines))
                FormFields.DeleteField(others);
        } else {
            while (!lines.isEmpty() && lines.back().isSpace())
                lines.chop(1);
            FormFields.SetText(others, lines);
        }
        set("sAmountAll", FormatFloatMask(faceValue, u"#,##0"));
        return true;
    } catch (const KwError& e) {
        ErrMsg = e.message();
        return false;
    } catch (const std::exception& e) {
        ErrMsg = QString::fromUtf8(e.what());
        return false;
    }
}

// Clears the way for the new file: creates the folder if needed and removes an old file of that
// name. It returns false with a message when the folder cannot be made, or the old file cannot be
// opened, locked or removed.
bool PrepareConfirmFile(const QString& FileName, QString& ErrMsg)
{
    const QFileInfo info(FileName);
    if (!QDir().mkpath(info.absolutePath())) {
        ErrMsg = QStringLiteral("创建文件失败") + info.absolutePath();
        return false;
    }
    if (!info.exists())
        return true;
    // Another program that holds the file locks it.
    const int fd = ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDWR | O_CLOEXEC);
    // LOCK_NB makes flock return at once when another process holds the lock, so the user gets a
    // message instead of a wait. The lock is advisory and detects only programs that take one with
    // flock themselves.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        ErrMsg = QStringLiteral("文件：") + FileName + QStringLiteral("被占用,请先关闭.");
        WriteDebugLog(QStringLiteral("文件：") + FileName + QStringLiteral("被占用."));
        return false;
    }
    // The file is removed while the descriptor still holds the lock. Unix allows removing an open
    // file, and closing the descriptor afterwards releases the lock.
    const bool removed = QFile::remove(info.absoluteFilePath());
    ::close(fd);
    if (!removed) {
        ErrMsg = QStringLiteral("创建文件失败") + FileName;
        return false;
    }
    return true;
}

// The common path of both entry points: check, find the template, read the deal, fill, clear the
// target, save. Returns 0, or -1 with the reason in ErrMsg; KwError and standard exceptions are
// turned into such a reason too.
int BuildDealConfirmation(const QString& Date, const QString& DealNo, const QString& Market, int BusinFlag,
                          const QString& InvestType, const QString& FileName, const QString& OperatorName,
                          const QString& BusinClass, QString& ErrMsg)
{
    TRestoreCursor cursor;
    try {
        if (CheckConfirmSupported(DealNo, Market, BusinFlag, InvestType, FileName, ErrMsg) < 0)
            return -1;
        const QString templ = GetConfirmTemplatePath(BusinFlag, BusinClass);
        // A configured path may name a file that does not exist, so this is tested before the
        // document is opened. The log gets the path, the user only the short message.
        if (templ.isEmpty() || !QFileInfo(templ).isFile()) {
            ErrMsg = QStringLiteral("找不到成交单模板！");
            WriteDebugLog(QStringLiteral("找不到文件：") + templ);
            return -1;
        }
        TWordDocument doc;
        doc.Open(templ);
        std::unique_ptr<TKWQuery> deal;
        if (!OpenDealQuery(BuildDealDataSql(Date, BusinFlag), DealBinds(Date, DealNo), deal, ErrMsg))
            return -1;
        if (deal->IsEmpty()) {
            ErrMsg = QStringLiteral("找不到本方成交记录");
            return -1;
        }
        deal->First();
        // If both order tables hold the deal, only the first row is printed.
        const TSettleRecord row = RowOf(*deal);
        if (!FillConfirmFields(Date, BusinFlag, OperatorName, BusinClass, doc, row, InvestType, ErrMsg))
            return -1;
        // Comes after the filling on purpose: a failed query or field then leaves the previous
        // confirmation in place. It must come before SaveAs, which writes to the name cleared
        // here.
        if (!PrepareConfirmFile(FileName, ErrMsg))
            return -1;
        doc.SaveAs(FileName);
        return 0;
    } catch (const KwError& e) {
        ErrMsg = QStringLiteral("打印成交单出现异常:") + e.message();
        return -1;
    } catch (const std::exception& e) {
        ErrMsg = QStringLiteral("打印成交单出现异常:") + QString::fromUtf8(e.what());
        return -1;
    }
}

// For callers that know only the deal: looks up the operator's name and the business class, then
// builds the file. The lookup may fail or find nothing without stopping the print. Both texts then
// stay empty, and with an empty class a repo flag gets the template of subtype 6 or 7.
int PrintConfirmFile(const QString& Date, const QString& DealNo, const QString& Market, int BusinFlag,
                     const QString& InvestType, const QString& FileName, QString& ErrMsg)
{
    const QString instructions = IsHistory(Date) ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    QString operatorName, businClass;
    std::unique_ptr<TKWQuery> q;
    QString error;
    // DealNo is compared with the original deal number when the deal has one, otherwise with its
    // own number. The left joins keep the deal even when its instruction or operator is missing,
    // so the class is still found.
    if (OpenDealQuery(QStringLiteral("select o.vc_operator_name, b.c_busin_class from tbankrealdeal b left join ") +
                          instructions +
                          QStringLiteral(" ins on b.l_daily_instruction_no = ins.l_daily_instruction_no and "
                                         "b.l_index_daily_modify = ins.l_index_daily_modify and b.l_date = ins.l_date "
                                         "left join toperator o on ins.l_operator_no = o.l_operator_no "
                                         "where (case when nvl(b.vc_original_deal_no, '####') in ('####', '') then "
                                         "b.vc_deal_no else b.vc_original_deal_no end) = :deal_no and b.l_date = "
                                         ":deal_date"),
                      DealBinds(Date, DealNo), q, error) &&
        !q->IsEmpty()) {
        q->First();
        operatorName = q->FieldByName(QStringLiteral("vc_operator_name")).AsString();
        businClass = q->FieldByName(QStringLiteral("c_busin_class")).AsString();
    }
    return BuildDealConfirmation(Date, DealNo, Market, BusinFlag, InvestType, FileName, operatorName, businClass, ErrMsg);
}

// Tells whether a confirmation can be offered for the record. The parameter's value is handed in,
// so testing many rows needs no lookup for each.
bool ConfirmOffered(const TSettleRecord& Row, const QString& Param40503)
{
    const int flag = Row.Int("l_busin_flag");
    return Param40503.trimmed() == QLatin1String("1") && Row.Get("c_market_no").trimmed() == QLatin1String("5") &&
           (IsBondTrade(flag) || (flag >= 41201 && flag <= 41204));
}

// Builds the confirmation of one settlement record and opens the preview. Failures are shown in a
// message box and return false; otherwise the result is that of the preview.
bool PrintRecordConfirmation(const TSettleRecord& Row, const QString& OperatorName)
{
    try {
        QVariant dealNo;
        {
            // The inner block ends the wait cursor as soon as the query is done.
            // BuildDealConfirmation sets its own and drops it on return, so neither the message
            // box nor the preview appears under it.
            TRestoreCursor cursor;
            // The record's vc_original_no holds the serial number of the deal as text, hence
            // to_char on the column. If no deal matches, the number stays empty and
            // BuildDealConfirmation reports that the deal was not found.
            SelectSqlValue(QStringLiteral("select case when nvl(a.vc_original_deal_no,'####')='####' then a.vc_deal_no "
                                          "else a.vc_original_deal_no end vc_deal_no  from tbankrealdeal a where "
                                          "to_char(a.l_serial_no)=:original"),
                           20, dealNo, {{QStringLiteral("original"), Row.Get("vc_original_no").trimmed()}});
        }
        QString op;
        GetCurrentOperatorNo(op);
        // One file per operator number in the program folder, so each print replaces that
        // operator's previous one.
        const QString file = ProgramDir() + QLatin1Char('/') + op.trimmed() + QStringLiteral("_银行间成交单.docx");
        QString error;
        if (BuildDealConfirmation(Row.Get("l_deal_date"), dealNo.toString(), Row.Get("c_market_no"), Row.Int("l_busin_flag"),
                                  Row.Get("c_invest_type"), file, OperatorName, Row.Get("c_busin_class"), error) < 0) {
            ShowMessageBox(QStringLiteral("生成成交单失败:") + error, QStringLiteral("提示"));
            return false;
        }
        return ShowDocumentPreview(file, QStringLiteral("打印预览"), false);
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("打印成交单出现异常"), QStringLiteral("提示"));
        return false;
    }
}

}  // namespace otc
