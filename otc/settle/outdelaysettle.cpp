/*
 * Moves the settlement of a pending record to a later day. RunDelaySettle checks the desk's row
 * and puts the questions, then the dialog takes the new date and reads the record again before it
 * acts. Settings.settleReview decides the route: DirectUpdate changes the tables in one database
 * block, SubmitDeferralForReview sends the service a package per record. The Build functions
 * return SQL text and fill Binds with the names that text uses, so the two must stay together.
 * Settings are read in FormShow, so the dialog has to be shown before OK is handled.
 */
#include "otc/settle/outdelaysettle.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "otc/settle/outsettlemg.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace otc {

namespace {

// The states behind these texts are "3" for a settlement under review and "1" for one not settled,
// held separately for cash and bonds.
const char* const kRecordGone = "找不到待延期记录";
const char* const kUnderReview = "记录交收未复核,不能延期交收.";
const char* const kNotUnsettled = "记录交收不是未交收,不能延期交收.";

void Tell(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

bool Ask(const QString& Text)
{
    return ShowYesNoBox(1, Text, QStringLiteral("提示"));
}

QString N(int V)
{
    return QString::number(V);
}

QString FlagCaption(int Flag)
{
    // The name stays empty when the store can't be had, and the question is then put without it.
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    QString name;
    if (flags.get())
        flags->GetBusinFlagName(Flag, name);
    return name;
}

// The records of a select, as the deferral reads them.
QList<TDeferralRecord> ReadRecords(const QString& Sql, const TSqlBinds& Binds)
{
    // Errors of the query leave as KwError; the callers here catch them.
    TKWQuery q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    QList<TDeferralRecord> out;
    // A column the select doesn't bring reads as empty text and then as 0 for numbers, so selects
    // of different widths can share this function. The records read for review have no change
    // flags, relate number or c_groupfa and must not be given to BuildDeferralStatements.
    const auto s = [&q](const char* F) {
        return q.FindField(QString::fromLatin1(F)) ? q.FieldByName(QString::fromLatin1(F)).AsString().trimmed() : QString();
    };
    for (q.First(); !q.Eof(); q.Next()) {
        TDeferralRecord r;
        r.Serial = s("l_serial_no").toInt();
        r.Fund = s("l_fund_id").toInt();
        r.DueDate = s("l_settle_date").toInt();
        r.Flag = s("l_busin_flag").toInt();
        r.CashChange = s("c_cash_enable_change_flag");
        r.StockChange = s("c_stock_enable_change_flag");
        r.CashState = s("c_cashsettle_flag");
        r.StockState = s("c_stocksettle_flag");
        r.RelateNo = s("l_relate_no");
        r.GroupFa = s("c_groupfa");
        out << r;
    }
    return out;
}

// The record's own states: "" when it may be deferred, else the refusal.
QString StateRefusal(const TDeferralRecord& R)
{
    // One side under review is enough to refuse, and it is tested first so that this reason is the
    // one shown: cash "1" with stock "3" is refused here.
    if (R.CashState == QLatin1String("3") || R.StockState == QLatin1String("3"))
        return QString::fromUtf8(kUnderReview);
    // One unsettled side is enough to go on: cash "1" with stock "2" passes.
    if (R.CashState != QLatin1String("1") && R.StockState != QLatin1String("1"))
        return QString::fromUtf8(kNotUnsettled);
    return QString();
}

// The two flags are the legs of one transfer and are tied by their vc_original_no, as the SQL
// below uses.
bool IsTransferLeg(int Flag)
{
    return Flag == 40101 || Flag == 40102;
}

}  // namespace

QString FundTaSettleText(int Fund)
{
    return SelectSqlText(
        QStringLiteral("select nvl(f.c_tasettle_type, '0') c_tasettle_type from tfundinfo f where f.l_fund_id = :fund"), 20,
        {{QStringLiteral("fund"), Fund}});
}

QString OperatorBusinClasses(int Operator)
{
    return SelectSqlText(QStringLiteral("select t.vc_busin_classes from toperator t where  t.l_operator_no=:op"), 20,
                         {{QStringLiteral("op"), Operator}});
}

QString TaSettleType(int Fund)
{
    const QString t = FundTaSettleText(Fund);
    // The nvl in the select covers a fund whose type is null; this covers an empty answer, so
    // callers can compare with "0" directly.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// The same three flags are written out in the SQL of BuildDeferralStatements and
// BuildDeferralCondition; a change here must be made there too.
bool IsTaFlag(int Flag)
{
    return Flag == 71902 || Flag == 71903 || Flag == 71909;
}

// Gives one update for the record, its group or its transfer's two legs, and for TA business two
// more for the rest of the fund's day. Each statement ends with its own semicolon, as the caller
// sets them inside a begin ... end block.
QString BuildDeferralStatements(const TDeferralRecord& R, int NewDate, const QString& TaType, const QString& OwnLegOnly,
                                TSqlBinds& Binds)
{
    Binds.append({QStringLiteral("new_date"), NewDate});
    QString s = QStringLiteral("update tpendsettle t set t.l_settle_date=:new_date");
    // Cash of TA and transfer business is always available on the new day.
    if (R.CashChange == QLatin1String("0") || IsTaFlag(R.Flag) || IsTransferLeg(R.Flag))
        s += QStringLiteral(", t.l_cash_enable_change_date=:new_date");
    // The day the bonds become available moves with the settlement when the change flag is "0";
    // otherwise it stays.
    if (R.StockChange == QLatin1String("0"))
        s += QStringLiteral(", t.l_stock_enable_change_date=:new_date");
    // A group is moved as one: the update then goes by relate number, fund and flag instead of the
    // serial number.
    const bool group = R.GroupFa == QLatin1String("1") && R.CashState != QLatin1String("0");
    // A type other than "0" widens the TA updates from the record's own flag to all three.
    const bool allTa = TaType != QLatin1String("0");
    // These conditions mirror the text built below, so that a name is bound once and just when the
    // text holds it. A group uses :fund and :flag but not :serial; a TA record outside a group
    // uses :fund and :serial, and :flag for type "0". Change a where clause and this must follow.
    if (group || IsTaFlag(R.Flag))
        Binds.append({QStringLiteral("fund"), R.Fund});
    if (group || (IsTaFlag(R.Flag) && !allTa))
        Binds.append({QStringLiteral("flag"), R.Flag});
    if (!group)
        Binds.append({QStringLiteral("serial"), R.Serial});
    if (group) {
        // The number as the record gave it: an empty one names no group.
        s += QStringLiteral("  where t.c_status='1' and t.l_relate_no = :relate  and t.l_fund_id = :fund  and "
                            "t.l_busin_flag = :flag;");
        Binds.append({QStringLiteral("relate"), R.RelateNo});
    } else if (OwnLegOnly != QLatin1String("0")) {
        // The setting keeps the update to the record itself, even for a transfer with two legs.
        s += QStringLiteral(" where t.c_status='1' and t.l_serial_no=:serial;");
    } else if (IsTransferLeg(R.Flag)) {
        // Finds both legs through the original number of the given one, so they keep the same
        // settlement day.
        s += QStringLiteral(" where t.c_status='1' and t.l_busin_flag in (40101,40102) and t.vc_original_no=(select "
                            "p.vc_original_no from tpendsettle p where p.l_serial_no=:serial);");
    } else {
        s += QStringLiteral(" where t.c_status='1' and t.l_serial_no=:serial;");
    }
    if (IsTaFlag(R.Flag)) {
        // %1 becomes the table's alias in the statement the tail is put on.
        const auto tail = [&](const char* A) {
            return allTa ? QStringLiteral(" and %1.l_busin_flag in (71902, 71903, 71909) ;").arg(QLatin1String(A))
                         : QStringLiteral(" and %1.l_busin_flag = :flag;").arg(QLatin1String(A));
        };
        // The old settlement day. The first update has already moved the record itself when these
        // run, so :due now finds the other records of the fund that share the day. DueDate must
        // therefore be the value read before the block.
        Binds.append({QStringLiteral("due"), R.DueDate});
        // The frozen cash expires on the settlement day, so its date has to move with the records.
        s += QStringLiteral("\r\nupdate tcashfrozendetail c set c.l_cash_expire_date=:new_date  where c.c_status='1' and "
                            "c.l_fund_id=:fund       and c.l_cash_expire_date = :due") +
             tail("c");
        s += QStringLiteral("\r\nupdate tpendsettle t set t.l_settle_date=:new_date, t.l_cash_enable_change_date=:new_date "
                            "where t.c_status='1' and t.l_fund_id=:fund       and t.l_settle_date = :due") +
             tail("t");
    }
    return s;
}

// The where clause for the records that go to review together, written for tpendsettle under the
// alias p; the caller puts the select in front. There are three shapes: the fund's TA records of
// the due day, the legs of a transfer, and otherwise the records with the same relate number, flag
// and fund.
QString BuildDeferralCondition(int Serial, int Fund, int DueDate, int Flag, const QString& TaType, const QString& OwnLegOnly,
                               TSqlBinds& Binds)
{
    // Added for TA and ordinary records, so that a neighbour whose cash is settled or under review
    // is not sent along.
    const QString unsettled = QStringLiteral("\r\n   and p.c_status = '1'\r\n   and p.c_cashsettle_flag = '1'");
    if (IsTaFlag(Flag)) {
        Binds.append({QStringLiteral("fund"), Fund});
        Binds.append({QStringLiteral("due"), DueDate});
        QString head;
        if (TaType != QLatin1String("0")) {
            head = QStringLiteral(" where p.l_busin_flag in (71902, 71903, 71909) \r\n   and p.l_fund_id = :fund");
        } else {
            head = QStringLiteral(" where p.l_busin_flag = :flag\r\n   and p.l_fund_id = :fund");
            Binds.append({QStringLiteral("flag"), Flag});
        }
        return head + QStringLiteral("\r\n   and p.l_settle_date = :due") + unsettled;
    }
    // Both shapes below start from the serial number; the TA shape above has returned without it.
    Binds.append({QStringLiteral("serial"), Serial});
    if (IsTransferLeg(Flag)) {
        QString c = QStringLiteral(" where p.l_busin_flag in (40101,40102) and p.vc_original_no=(select p1.vc_original_no "
                                   "from tpendsettle p1 where p1.l_serial_no=:serial)\r\n and p.c_status = '1'\r\n");
        // Narrows the two legs to the one that carries the record's own flag.
        if (OwnLegOnly == QLatin1String("1")) {
            c += QStringLiteral(" and p.l_busin_Flag=:flag");
            Binds.append({QStringLiteral("flag"), Flag});
        }
        return c;
    }
    Binds.append({QStringLiteral("flag"), Flag});
    Binds.append({QStringLiteral("fund"), Fund});
    return QStringLiteral("   where p.l_busin_flag = :flag\r\n   and p.l_fund_id = :fund\r\n   and p.l_relate_no = (select "
                          "l_relate_no from tpendsettle where l_serial_no=:serial)") +
           unsettled;
}

TkwPackage DeferralPackage(int Serial, int BusinessDate, int Flag, const QString& Operator, int DueDate, int NewDate)
{
    // All values travel as text. The fields without a value are still named, with empty text, and
    // both the old and the new day are given.
    TkwPackage p;
    const std::pair<const char*, QString> items[] = {
        {"l_serial_no", N(Serial)},
        {"l_date", N(BusinessDate)},
        {"l_settle_flag", N(Flag)},
        {"c_deal_type", QStringLiteral("4")},
        {"en_occur_balance", QString()},
        {"l_occur_amount", QString()},
        {"en_subject_balance", QString()},
        {"l_operator_no", Operator},
        {"c_check_status", QStringLiteral("1")},
        {"l_subject_no", QString()},
        {"vc_remark", QString()},
        {"l_check_date", QString()},
        {"l_check_operator", QString()},
        {"l_original_settle_date", N(DueDate)},
        {"l_deferred_settle_date", N(NewDate)},
        {"vc_deferred_remark", QString()},
        {"l_trade_date", QStringLiteral("0")},
        {"en_price", QStringLiteral("0")},
    };
    for (const auto& [name, value] : items)
        p.SetValue(QString::fromLatin1(name), value);
    return p;
}

// Decides from the desk's row alone whether the deferral is offered. The row may be older than the
// table, so the dialog tests the states again on a fresh read.
bool DeferralOffered(const TSettleRecord& R, int BusinessDate, const QString& Rights)
{
    if (R.IsEmpty() || R.Get("psstatus") != QLatin1String("1") || !Rights.contains(QLatin1Char('6')))
        return false;
    const int flag = R.Int("l_busin_flag");
    const int speed = R.Int("c_clear_speed");
    // The due day is the trade date plus the clearing speed in trade days of the record's market:
    // with speed 1 the next trade day, with 0 the trade date itself.
    const int due = speed == 0 ? R.Int("l_trade_date") : AddTradeDays(R.Int("l_trade_date"), speed, R.Get("c_market_no"), 2);
    const bool early = BusinessDate < due;
    // These flags, like class "Z", are refused before the due day; from that day on they are
    // treated as the others are.
    const bool blocked = flag == 41201 || flag == 41202 || flag == 41203 || flag == 41204 || flag == 40901 || flag == 40902;
    if (early && (blocked || R.Get("c_busin_class") == QLatin1String("Z")))
        return false;
    // Refused whatever the day.
    if (flag == 40911 || flag == 40912)
        return false;
    const QString cash = R.Get("c_cashsettle_flag"), stock = R.Get("c_stocksettle_flag");
    if (cash == QLatin1String("3") || stock == QLatin1String("3"))
        return false;
    // The same rule as StateRefusal: no side under review and at least one unsettled.
    return cash == QLatin1String("1") || stock == QLatin1String("1");
}

TfmOutDelaySettle::TfmOutDelaySettle(QWidget* Owner, int RecordSerial, const QString& RecordMarket)
    : TKwForm(Owner), Serial(RecordSerial), Market(RecordMarket)
{
    setObjectName(QStringLiteral("fmOutDelaySettle"));
    SetCaption(QStringLiteral("交收延期"));
    // The service call goes through this member, so replacing Send redirects the review route
    // without touching SubmitDeferralForReview.
    Send = [](const QString& Service, const QString& Request, QString& Reply) {
        return CallService(Service, Request, Reply);
    };
    auto* col = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("交收延期"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    col->addWidget(header);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("新交收日期:"), this));
    dtpNewSettle = new TKwDateTimePicker(this);
    dtpNewSettle->setObjectName(QStringLiteral("dtpNewSettle"));
    dtpNewSettle->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpNewSettle->setCalendarPopup(true);
    // The check box allows a state without a date, which dtpNewSettleValidate refuses.
    dtpNewSettle->SetShowCheckbox(true);
    dtpNewSettle->SetChecked(true);
    row->addWidget(dtpNewSettle, 1);
    col->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    col->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(320, 130);
}

void TfmOutDelaySettle::showEvent(QShowEvent* Event)
{
    // Qt can send the show event again for the same window; the flag keeps FormShow from
    // overwriting a day the user has already chosen.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    TKwForm::showEvent(Event);
}

void TfmOutDelaySettle::FormShow()
{
    // Tomorrow by the calendar, a trade day or not.
    const QDate business = QDate::fromString(N(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
    // This is also the earliest day that dtpNewSettleValidate accepts.
    dtpNewSettle->setDate(business.addDays(1));
    dtpNewSettle->SetChecked(true);
    // btnOkClick chooses its route by these settings, and DirectUpdate reads ownLegOnly from them.
    Settings = ReadSettleSettings();
}

bool TfmOutDelaySettle::dtpNewSettleValidate()
{
    QString refusal;
    // Asked first, since an unchecked picker has no day to compare.
    if (!dtpNewSettle->Checked())
        refusal = QStringLiteral("请选择日期.");
    else if (DatePickerToInteger(dtpNewSettle) <= GetBusinessDate())
        refusal = QStringLiteral("新交收日期不能小于等于当前业务日期.");
    if (refusal.isEmpty())
        return true;
    Tell(refusal);
    dtpNewSettle->setFocus();
    return false;
}

void TfmOutDelaySettle::btnOkClick()
{
    if (!dtpNewSettleValidate())
        return;
    const int newDate = DatePickerToInteger(dtpNewSettle);
    QList<TDeferralRecord> found;
    try {
        // Read afresh, because the row on the desk may have changed since it was loaded. The
        // record must still have status '1', and the join with tfundinfo brings c_groupfa, which
        // BuildDeferralStatements needs.
        found = ReadRecords(
            QStringLiteral("select p.l_serial_no, p.l_fund_id, p.l_settle_date, p.c_cash_enable_change_flag, "
                           "p.c_stock_enable_change_flag,    p.l_busin_flag, p.vc_original_no, p.c_cashsettle_flag, "
                           "p.c_stocksettle_flag, p.l_relate_no, f.c_groupfa    from tpendsettle p, tfundinfo f where "
                           "p.l_fund_id=f.l_fund_id and p.c_status='1' and p.l_serial_no=:serial"),
            {{QStringLiteral("serial"), Serial}});
    } catch (const KwError& e) {
        // A failed read leaves the dialog open, so the user can press OK again.
        Tell(e.message());
        return;
    }
    // Whatever follows, the dialog answers OK and the desk refreshes, except a failed block.
    if (found.isEmpty()) {
        Tell(QString::fromUtf8(kRecordGone));
        done(mrOk);
        return;
    }
    const QString refusal = StateRefusal(found.first());
    if (!refusal.isEmpty()) {
        Tell(refusal);
        done(mrOk);
        return;
    }
    // A value other than "0", an empty one included, takes the review route.
    if (Settings.settleReview != QLatin1String("0"))
        SubmitDeferralForReview(newDate);
    else
        DirectUpdate(found.first(), newDate);
}

void TfmOutDelaySettle::DirectUpdate(const TDeferralRecord& R, int NewDate)
{
    // The type matters for TA flags alone, so other records are spared the query.
    const QString ta = IsTaFlag(R.Flag) ? TaSettleType(R.Fund) : QStringLiteral("0");
    TSqlBinds binds;
    // One anonymous block makes the updates all or nothing: the commit stands after the last of
    // them, and an error rolls back and is raised again, so that ExecSQL fails and the catch below
    // reports it. Without the raise a failure would look like a success.
    const QString block = QStringLiteral("begin \r\n") +
                          BuildDeferralStatements(R, NewDate, ta, Settings.ownLegOnly, binds) +
                          QStringLiteral("\r\n commit; exception when others then rollback; raise; end;");
    // The text is logged with the names of the binds, not their values.
    WriteDebugLog(QStringLiteral("交收延期SQL语句：") + block);
    try {
        TKWQuery q;
        SetBoundSql(q, block, binds);
        q.ExecSQL();
    } catch (const KwError& e) {
        Tell(QStringLiteral("修改交收日期失败!\r\n") + e.message());
        ShowDebugMessage(QStringLiteral("修改交收日期失败!(OutDelaySettle)") + e.message() + QStringLiteral(" The Sql is:") +
                         block);
        done(mrCancel);
        return;
    }
    done(mrOk);
}

void TfmOutDelaySettle::SubmitDeferralForReview(int NewDate)
{
    // Ends before the where clause, which BuildDeferralCondition supplies; both use the alias p.
    const QString columns = QStringLiteral(
        "select p.l_fund_id, p.l_serial_no,p.l_settle_date, p.l_busin_flag, p.c_cashsettle_flag, p.c_stocksettle_flag from "
        "tpendsettle p \r\n");
    try {
        // The record is read once more by itself, as its states and due day decide which others go
        // with it.
        const QList<TDeferralRecord> one = ReadRecords(
            QStringLiteral("select p.l_fund_id, p.l_serial_no, p.l_settle_date, p.l_busin_flag, p.c_cashsettle_flag, "
                           "p.c_stocksettle_flag    from tpendsettle p where p.c_status='1' and p.l_serial_no=:serial"),
            {{QStringLiteral("serial"), Serial}});
        if (one.isEmpty()) {
            Tell(QString::fromUtf8(kRecordGone));
            done(mrOk);
            return;
        }
        const TDeferralRecord& r = one.first();
        const QString refusal = StateRefusal(r);
        if (!refusal.isEmpty()) {
            Tell(refusal);
            done(mrOk);
            return;
        }
        QList<TDeferralRecord> records = one;
        // A record whose cash is not "1", for instance one with just its bonds open, goes alone:
        // the condition for ordinary records asks for unsettled cash and would not find it. TA
        // records and transfer legs are widened whatever their cash state.
        if (IsTaFlag(r.Flag) || r.CashState == QLatin1String("1") || IsTransferLeg(r.Flag)) {
            TSqlBinds binds;
            const QString condition = BuildDeferralCondition(r.Serial, r.Fund, r.DueDate, r.Flag,
                                                             IsTaFlag(r.Flag) ? TaSettleType(r.Fund) : QStringLiteral("0"),
                                                             Settings.ownLegOnly, binds);
            if (condition.trimmed().isEmpty()) {
                WriteDebugLog(QStringLiteral("[CallUnCheckService]交收延期时拼SQL出错。待交割序号：") + N(Serial));
                Tell(QStringLiteral("交收延期时拼SQL出错。待交割序号：") + N(Serial));
                done(mrOk);
                return;
            }
            records = ReadRecords(columns + condition, binds);
        }
        // The record may have been changed between the two reads.
        if (records.isEmpty()) {
            Tell(QString::fromUtf8(kRecordGone));
            done(mrOk);
            return;
        }
        QString op;
        GetCurrentOperatorNo(op);
        for (const TDeferralRecord& each : records) {
            // Each record goes with its own serial number, flag and old day; the new day and the
            // operator are common to all.
            const TkwPackage package = DeferralPackage(each.Serial, GetBusinessDate(), each.Flag, op.trimmed(), each.DueDate,
                                                       NewDate);
            QString reply;
            if (Send(QStringLiteral("svc_SettleChk"), package.GetText(), reply) != 0) {
                // ORA-00054 is Oracle's answer when a row is locked by another session and the
                // caller won't wait, so the user is asked to try later instead of seeing the raw
                // error.
                Tell(reply.contains(QLatin1String("ORA-00054")) ? QStringLiteral("请稍后再处理，其他操作员正在操作!")
                                                                : QStringLiteral("操作失败!\r\n") + reply);
                // The first failure ends the loop, so the user sees one message, not one for each
                // remaining record.
                break;
            }
        }
    } catch (const KwError& e) {
        Tell(e.message());
    }
    done(mrOk);
}

// True tells the desk to refresh. It does not prove a deferral, as the dialog also answers OK
// after it has refused the record.
bool ShowDelaySettle(int Serial, const QString& Market, QWidget* Parent)
{
    TfmOutDelaySettle form(Parent, Serial, Market);
    return form.exec() == mrOk;
}

// Refusals and questions come in order, and the first refusal or "no" ends the call with false
// before the dialog opens. An empty record ends it without a message.
bool RunDelaySettle(const TSettleRecord& R, bool History, QWidget* Parent)
{
    if (R.IsEmpty())
        return false;
    const QString account = GetAccountCaption();
    // The right is checked twice, for the fund and then for the asset unit; both must be held.
    if (!HasDataRight(R.Get("l_fund_id"), 1, QStringLiteral("2"))) {
        Tell(QStringLiteral("您没有该") + account + QStringLiteral("的操作权限!"));
        return false;
    }
    if (!HasDataRight(R.Get("l_asset_id"), 2, QStringLiteral("2"))) {
        Tell(QStringLiteral("您没有该单元的操作权限!"));
        return false;
    }
    if (R.Get("psstatus") == QLatin1String("2")) {
        Tell(QStringLiteral("记录已回溯,不能延期交收."));
        return false;
    }
    // The states of the row as the desk holds it; the dialog tests them again on the record it
    // reads.
    const QString cash = R.Get("c_cashsettle_flag"), stock = R.Get("c_stocksettle_flag");
    if (cash == QLatin1String("3") || stock == QLatin1String("3")) {
        Tell(QString::fromUtf8(kUnderReview));
        return false;
    }
    // A cancelled instruction does not forbid the deferral, it just needs a yes. Ask is not
    // reached for an active one.
    if (!IsInstructionActive(R) && !Ask(QStringLiteral("指令已撤销，是否继续延期交收？")))
        return false;
    // A group with unsettled cash is moved together by BuildDeferralStatements, so the user is
    // shown the original numbers of the records concerned first.
    if (R.Get("c_busin_type") == QLatin1String("d") && R.Get("c_groupfa") == QLatin1String("1") &&
        cash == QLatin1String("1")) {
        QString originals;
        GetRelateOriginal(0, R, History, originals);
        if (!Ask(QStringLiteral("将同时延迟交收原业务序号为[") + originals + QStringLiteral("]的记录，是否继续？")))
            return false;
    }
    const int flag = R.Int("l_busin_flag");
    if (IsTaFlag(flag)) {
        QVariant fundName;
        SelectSqlValue(QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = :fund"), 20, fundName,
                       {{QStringLiteral("fund"), R.Int("l_fund_id")}});
        // The type sets how far the deferral reaches beyond this record, so the question depends
        // on it. With "0" it names the fund, the due day and the one business, matching the
        // updates that are then limited to the record's flag.
        const QString ta = TaSettleType(R.Int("l_fund_id"));
        const QString due = SettleDateText(R.Get("l_settle_date"));
        QString question;
        if (ta == QLatin1String("0"))
            question = QStringLiteral("确定交收延期") + account + fundName.toString() + QStringLiteral("下") +
                       QStringLiteral("交收日为") + due + QStringLiteral("的") + FlagCaption(flag) +
                       QStringLiteral("记录吗？");
        else if (ta == QLatin1String("2"))
            question = QStringLiteral("确认对该记录交收延期吗？");
        else
            question = QStringLiteral("确定交收延期") + account + fundName.toString() + QStringLiteral("下") +
                       QStringLiteral("所有交收日为") + due + QStringLiteral("的TA申购赎回及现金分红记录吗？");
        if (!Ask(question))
            return false;
    }
    if (cash != QLatin1String("1") && stock != QLatin1String("1")) {
        Tell(QStringLiteral("记录不是未交收状态,不能延期交收."));
        return false;
    }
    return ShowDelaySettle(R.Int("l_serial_no"), R.Get("c_market_no"), Parent);
}

}  // namespace otc
