/*
 * Turns plain values of an instruction, its confirmation or its review into a decision: SQL text,
 * a lock step, button states or ticket texts. The functions keep nothing between calls, so the
 * caller passes in the state and takes extra results through reference parameters. The ticket part
 * runs in a chain: PrimaryTicketValues formats the texts, PrimaryTicketDataSet puts them in one
 * row, and PrintPrimaryTicket merges that row into the fund's template once the settings and files
 * have been found.
 */
#include "otc/primary/primaryconfirmrules.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/dottemplate.h"
#include "framework/ui/forms/printview.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace otc {

namespace {

// The length test matters: Qt finds an empty string in every string, and "13" in "13", so without
// it a blank or two-letter code would pass as a listed letter.
bool OneOf(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QString::fromLatin1(Letters).contains(Code);
}

QString Fixed(double Value, int Decimals)
{
    return QString::number(Value, 'f', Decimals);
}

QString Folder(const QString& Value)
{
    return ProgramFile(Value.trimmed());
}

}  // namespace

// The result starts with " and", so it has to follow an existing where clause that defines the
// aliases a and b. In mode "2" the three flags have no effect. Otherwise each flag adds one
// alternative inside the same brackets, so the open lines stay listed whatever is ticked.
QString PrimaryStatusFilter(const QString& Mode, bool Executed, bool Modified, bool Cancelled)
{
    if (Mode == QLatin1String("2"))
        return QStringLiteral(
            " and b.c_instruction_status in ('1','4') and exists (select 1 from tcheckoutconfirm k where "
            "k.l_daily_instruction_no = b.l_daily_instruction_no and k.l_index_daily_modify = b.l_index_daily_modify and "
            "k.c_invest_type = b.c_invest_type and k.l_basecombi_id = b.l_basecombi_id and k.l_date = a.l_date and "
            "k.c_check_status in ('1','2','5'))");
    QStringList parts{QStringLiteral("(b.c_deal_execute_status in ('1','2') and b.c_instruction_status in ('1','4'))")};
    if (Executed)
        parts << QStringLiteral("(b.c_deal_execute_status = '3' and b.c_instruction_status in ('1','4'))");
    if (Modified)
        parts << QStringLiteral("(b.c_instruction_status = '2')");
    if (Cancelled)
        parts << QStringLiteral("(b.c_instruction_status = '3')");
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// Field and operator reach the SQL text only after matching a fixed list, while values travel as
// parameters. Markers are numbered from Values.size(), so the caller must pass an empty list and
// later bind c1, c2 and so on in that order.
QString PrimaryAdvancedCondition(const TConditionRows& Rows, int Today, bool& History, QVariantList& Values)
{
    // The dialog's keys; anything else is not a column of the list.
    static const QSet<QString> fields{QStringLiteral("a.l_daily_instruction_no"), QStringLiteral("a.l_date"),
                                      QStringLiteral("a.l_fund_id"), QStringLiteral("a.l_asset_id"),
                                      QStringLiteral("a.c_stock_type")};
    QString text = QStringLiteral("(1=1)");
    for (const TConditionRow& r : Rows) {
        const QString field = r.fieldname.trimmed().toLower();
        const QString op = r.fieldtype.trimmed().toUpper();
        if (!fields.contains(field))
            continue;
        // Takes the list from orgfieldvalue, not fieldvalue. With one value already bound, "3, 5"
        // gives "in (:c2,:c3)"; a list with no entries adds no condition, as "in ()" would not be
        // valid.
        if (op == QLatin1String("IN")) {
            QStringList marks;
            for (const QString& v : r.orgfieldvalue.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                Values << v.trimmed();
                marks << QStringLiteral(":c%1").arg(Values.size());
            }
            if (!marks.isEmpty())
                text += QStringLiteral(" and ") + field + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) +
                        QLatin1Char(')');
            continue;
        }
        if (op != QLatin1String("=") && op != QLatin1String(">=") && op != QLatin1String("<="))
            continue;
        // The value is bound, so SQL quoting would become part of it. The outer quotes go and
        // doubled ones are halved: 'A''B' turns into A'B.
        QString value = r.fieldvalue.trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        Values << value;
        text += QStringLiteral(" and ") + field + op + QStringLiteral(":c%1").arg(Values.size());
        if (field == QLatin1String("a.l_date"))
            History = value != QString::number(Today);
    }
    return text;
}

// The first test that applies decides. Unticking comes before all others, so a lock can be
// released even in history or without the unit right. The cash check is left out for execution
// status "3".
TLockStep PrimaryLockStep(bool Ticking, bool History, const QString& InstrStatus, bool CombiRight, bool CashCheckOn,
                          const QString& ExecuteStatus)
{
    if (!Ticking)
        return TLockStep::Unlock;
    if (History)
        return TLockStep::HistoryWarning;
    if (InstrStatus != QLatin1String("1"))
        return TLockStep::Untick;
    if (!CombiRight)
        return TLockStep::NoCombiRight;
    return CashCheckOn && ExecuteStatus != QLatin1String("3") ? TLockStep::CheckCashThenLock : TLockStep::Lock;
}

// The limit itself is excluded: with a cutoff of 150000, 145959 still applies and 150000 does not.
bool LooseCashApplies(bool On, int Now, int Cutoff)
{
    return On && Now < Cutoff;
}

// Shown is set on both outcomes to the figure the verdict rests on. Need 120, Available 100 and
// Loose 150 with LooseOn gives Shown 150 and false; without LooseOn it is 100 and true. A need
// equal to the figure is covered.
bool CashFallsShort(const TCashFigures& F, double& Shown)
{
    Shown = F.Available;
    if (F.Need <= F.Available)
        return false;
    if (!F.LooseOn)
        return true;
    Shown = F.Loose;
    return F.Need > F.Loose;
}

QString CashShortfallText(double Available, double Need)
{
    return QStringLiteral("可用金额：") + bank::GroupedNumber(Available, 2) + QStringLiteral("元  ") +
           QStringLiteral("指令金额：") + bank::GroupedNumber(Need, 2) + QStringLiteral("元");
}

// The buttons start disabled and open only for a present, current line with the unit right. Status
// "3" keeps tracing and the ticket but not the confirmation, which needs status "1".
TPrimaryButtons PrimaryLineButtons(const TPrimaryLine& L)
{
    TPrimaryButtons b;
    if (L.Present && !L.History && OneOf(L.InstrStatus, "13") && L.CombiRight) {
        b.Confirm = L.InstrStatus == QLatin1String("1");
        b.TraceInstruction = true;
        b.Ticket = true;
    }
    return b;
}

// The pair is sending first, tracing second. The line must pass the same tests as in
// PrimaryLineButtons before the confirmation's own codes count; tracing further needs execution
// status "2" or "3" and a confirmation not at "2".
std::pair<bool, bool> PrimaryConfirmationButtons(const TPrimaryLine& L, bool HasConfirmation, const QString& CashStatus,
                                                 const QString& ConfirmStatus)
{
    if (!L.Present || !HasConfirmation || L.History || !OneOf(L.InstrStatus, "13") || !L.CombiRight)
        return {false, false};
    const QString cash = CashStatus.trimmed();
    const bool send = cash != QLatin1String("-2") && cash != QLatin1String("0");
    const bool trace = OneOf(L.ExecuteStatus, "23") && ConfirmStatus.trimmed() != QLatin1String("2");
    return {send, trace};
}

// Only check statuses "1" and "5" can be reviewed. Unless SelfReview is on, the operator who
// entered the record is refused, and both numbers are trimmed so that padding cannot make the same
// person look different.
bool PrimaryReviewButton(bool HasRecord, bool History, const QString& CheckStatus, bool SelfReview,
                         const QString& InputOperator, const QString& Operator)
{
    return HasRecord && !History && OneOf(CheckStatus.trimmed(), "15") &&
           (SelfReview || InputOperator.trimmed() != Operator.trimmed());
}

// Splits the number by division: 20240305 gives 2024, 3 and 5, shown as 2024年3月5日. A number that
// is no calendar date makes an invalid QDate, whose text is empty.
QString PrimaryTicketDate(int Date)
{
    if (Date <= 0)
        return QString();
    return QDate(Date / 10000, Date / 100 % 100, Date % 100).toString(QStringLiteral("yyyy年M月d日"));
}

// The names are the template's keys, so a date needed twice appears under two names. Balance is
// divided by 10000 and L_AMOUNT_VALUE by 100: 10050000 becomes "1005.00" and an amount of 100000
// becomes "1000.00". A direction without J, K or L stays empty.
QList<std::pair<QString, QString>> PrimaryTicketValues(const TPrimaryTicket& t)
{
    QString direction;
    if (t.Direction.contains(QLatin1Char('J')))
        direction = QStringLiteral("承销买入");
    else if (t.Direction.contains(QLatin1Char('K')))
        direction = QStringLiteral("分销买入");
    else if (t.Direction.contains(QLatin1Char('L')))
        direction = QStringLiteral("分销卖出");
    return {
        {QStringLiteral("l_date"), PrimaryTicketDate(t.Date)},
        {QStringLiteral("l_date1"), PrimaryTicketDate(t.Date)},
        {QStringLiteral("VC_REPORT_CODE"), t.ReportCode},
        {QStringLiteral("VC_STOCK_NAME"), t.StockName},
        {QStringLiteral("VC_STOCK_FULLNAME"), t.StockFullName},
        {QStringLiteral("VC_RIVAL_NAME"), t.RivalName},
        {QStringLiteral("EN_BALANCE"), Fixed(t.Balance / 10000, 2)},
        {QStringLiteral("EN_PRICE"), Fixed(t.Price, 4)},
        {QStringLiteral("L_AMOUNT"), Fixed(t.Amount, 2)},
        {QStringLiteral("L_AMOUNT_VALUE"), Fixed(t.Amount / 100, 2)},
        {QStringLiteral("L_SETTLE_DATE"), PrimaryTicketDate(t.SettleDate)},
        {QStringLiteral("L_SETTLE_DATE1"), PrimaryTicketDate(t.SettleDate)},
        {QStringLiteral("C_SETTLE_TYPE"), t.SettleTypeText},
        {QStringLiteral("VC_MEMO"), t.Memo},
        {QStringLiteral("C_ENTRUST_DIRECTION"), direction},
    };
}

// The fields must be defined before CreateDataSet, hence two passes over the values. They are
// strings so that the formatted texts keep their decimals; the memo and the full name get 256
// instead of 50.
std::unique_ptr<TKwDataSet> PrimaryTicketDataSet(const TPrimaryTicket& Ticket)
{
    auto ds = std::make_unique<TKwDataSet>();
    const QList<std::pair<QString, QString>> values = PrimaryTicketValues(Ticket);
    for (const auto& [name, text] : values) {
        const bool wide = name == QLatin1String("VC_MEMO") || name == QLatin1String("VC_STOCK_FULLNAME");
        ds->AddField(name, kwfield::ftString, wide ? 256 : 50);
    }
    ds->CreateDataSet();
    ds->Append();
    for (const auto& [name, text] : values)
        ds->FieldByName(name).SetValue(text);
    ds->Post();
    return ds;
}

bool PrintPrimaryTicket(QWidget* Parent, const TPrimaryTicket& Ticket, const QString& FundId, const QString& ConfirmNo)
{
    QString templates, saves;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), QString(), templates);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), QString(), saves);
    if (templates.trimmed().isEmpty() || saves.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!"), QStringLiteral("提示"));
        return false;
    }
    // The fund folder is a number; the document name the confirmation's number.
    const QString fund = QString::number(FundId.trimmed().toLongLong());
    const QString folder = Folder(templates) + QLatin1Char('/') + fund + QLatin1Char('/');
    const QString templateFile = folder + QStringLiteral("银行间投资债券一级市场传真模板.dotx");
    const QString configFile = folder + QStringLiteral("银行间投资债券一级市场传真模板.dotcfg");
    // The name depends on the confirmation number alone, so printing the same confirmation again
    // targets the same document.
    const QString document = Folder(saves) + QStringLiteral("/银行间债券一级市场交易传真") +
                             QString::number(ConfirmNo.trimmed().toLongLong()) + QStringLiteral(".docx");
    for (const QString& f : {templateFile, configFile})
        if (!QFileInfo::exists(f)) {
            ShowMessageBox(QStringLiteral("未找到文件:") + QDir::toNativeSeparators(f) + QStringLiteral(",请确认文件存在!"),
                           QStringLiteral("提示"));
            return false;
        }
    // The save folder has to exist before the fill writes the document into it.
    QDir().mkpath(Folder(saves));
    const std::unique_ptr<TKwDataSet> row = PrimaryTicketDataSet(Ticket);
    QString error;
    if (!orders::FillDotTemplateFromDataSet(templateFile, configFile, document, error, true, *row)) {
        ShowMessageBox(QStringLiteral("错误信息:") + error, QStringLiteral("提示"));
        return false;
    }
    orders::ShowPrintView(document, QStringLiteral("打印预览"), true, true, Parent);
    return true;
}

}  // namespace otc
