// The settlement desk's settle and trace-back actions on its current record: the enabled
// states the record offers, the questions, the value correction, the call of the settlement
// service and the marking of the processed rows.

#include "framework/data/middleware/recordcall.h"
#include "otc/settle/outdelaysettle.h"
#include "otc/settle/outinputnewvalue.h"
#include "otc/settle/outsettlemg.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace otc {

// Adds the server's time at the cost of a call of its own. A caller that already holds the time
// starts from StationStamp instead, as SettleRelatedRecords does with the time its member read
// brought.
TOperationStamp OperationStamp()
{
    TOperationStamp s = StationStamp();
    s.Time = GetServerTime();
    return s;
}

// Time is left unset here, so the caller has to fill it before the stamp goes into a request. An
// operator number that is not a whole number becomes 0, because toInt yields 0 when it cannot
// convert.
TOperationStamp StationStamp()
{
    TOperationStamp s;
    QString op;
    GetCurrentOperatorNo(op);
    s.Operator = op.trimmed().toInt();
    s.Date = GetBusinessDate();
    // The station's names only describe the operation: a program without one sends it empty.
    const auto station = [](void (*Get)(QString&), QString& Value) {
        try {
            Get(Value);
        } catch (const KwError&) {
            // Clearing drops whatever the getter may have written before it threw. Another
            // exception type than KwError still reaches the caller.
            Value.clear();
        }
    };
    station(&GetComputerName, s.Computer);
    station(&GetMac, s.Mac);
    station(&GetVolInfo, s.Volume);
    return s;
}

// Packs the fields first and the values second, both from the same object, and makes one call. The
// callers here take 0 as accepted and anything else as a refusal explained by Error; the reply
// itself is not read.
int CallSettleService(const QString& Service, const IN_SETTLEMG& Record, QString& Error)
{
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&Record, &p, 12);
    PackObjectValues(&Record, &p);
    p.EndPack();
    TBiz2Unpacker reply;
    return CallRecordService(Service, p, reply, Error);
}

// Reads the members of several groups in one statement instead of one query for each group. The
// result has one entry for each condition, at the same index; a group without rows keeps an empty
// Rows, and no time is set for it.
std::vector<TGroupMembers> ReadGroupMembers(const std::vector<TGroupCondition>& Conditions)
{
    std::vector<TGroupMembers> groups(Conditions.size());
    if (Conditions.empty())
        return groups;
    // Each member's unit, of its own combination, comes with it rather than by a look-up per
    // member; the server's time comes with the read rather than by a read of its own.
    // Each group's values under names of its own: a name ends in the group's number.
    QStringList parts;
    TSqlBinds binds;
    for (int g = 0; g < int(Conditions.size()); ++g) {
        QString condition = Conditions[size_t(g)].Sql;
        const QString tag = QStringLiteral("_g") + QString::number(g);
        // Two groups may use the same bind name with different values, so the name is changed in
        // the text and in the bind list alike. For group 1, :flag becomes :flag_g1, while :flag_no
        // stays as it is because the lookahead refuses a match followed by a word character.
        for (const auto& [name, value] : Conditions[size_t(g)].Binds) {
            condition.replace(
                QRegularExpression(QStringLiteral(":") + QRegularExpression::escape(name) + QStringLiteral("(?!\\w)")),
                QStringLiteral(":") + name + tag);
            binds.append({name + tag, value});
        }
        // The literal group number leads the columns and the server time ends them; the reading
        // loop below depends on both places. A new column belongs between them, and its name
        // becomes the field name in the record.
        parts << QStringLiteral("select ") + QString::number(g) +
                     QStringLiteral(" l_group_no, l_serial_no, l_busin_flag, en_settle_balance, l_fund_id, "
                                    "l_basecombi_id, vc_original_no, c_entrust_direction, c_market_no, C_SETTLE_TYPE, "
                                    "C_BUSIN_PRO_TYPE, l_trade_date, en_price, vc_currency_no, (select c.l_asset_id "
                                    "from tcombi c where c.l_combi_id = s.l_basecombi_id) l_asset_id, sf_get_inttime "
                                    "l_server_time from tpendsettle s\r\n") +
                     condition;
    }
    TKWQuery q;
    SetBoundSql(q, parts.join(QStringLiteral("\r\nunion all\r\n")), binds);
    q.Open();
    const int last = q.FieldCount() - 1;
    for (int r = 0; r < q.RecordCount(); ++r) {
        // The leading number picks the entry, so the rows need not arrive in the order of the
        // conditions.
        TGroupMembers& g = groups[q.ValueAt(r, 0).toInt()];
        TSettleRecord m;
        for (int c = 1; c < last; ++c)
            m.Set(q.Fields(c).FieldName(), q.ValueAt(r, c).toString());
        g.Rows.push_back(std::move(m));
        if (g.Time == 0)
            g.Time = q.ValueAt(r, last).toInt();
    }
    return groups;
}

namespace {

// The row's business type as the cache gave it, read from the table when the cache lacks it.
QString BusinFlagType(int Flag)
{
    return SelectSqlText(QStringLiteral("SELECT C_BUSIN_TYPE FROM TBUSINFLAG WHERE L_BUSIN_FLAG=:flag"), 20,
                         {{QStringLiteral("flag"), Flag}});
}

// Trimming comes before the test, so a column of blanks counts as missing and leads to the table
// read.
QString RowBusinType(const TSettleRecord& Row)
{
    const QString cached = Row.Get("c_busin_type").trimmed();
    if (!cached.isEmpty())
        return cached;
    return BusinFlagType(Row.Int("l_busin_flag"));
}

}  // namespace

std::vector<TSettleCurrentRow> TfmOutSettleMg::SettleCurrentRows() const
{
    std::vector<TSettleCurrentRow> rows;
    if (!qrySettleCurrents->Active())
        return rows;
    // Looks each index up once, before the loop, and not again for each row. A column the query
    // lacks gives -1.
    const auto col = [this](const char* Name) {
        TKwField* f = qrySettleCurrents->FindField(QString::fromLatin1(Name));
        return f ? f->Index() : -1;
    };
    const int date = col("l_date"), op = col("l_operator_no"), status = col("c_status"), flag = col("l_busin_flag"),
              amount = col("l_busin_amount"), balance = col("en_occur_balance");
    for (int r = 0; r < qrySettleCurrents->RecordCount(); ++r) {
        TSettleCurrentRow c;
        c.Date = qrySettleCurrents->ValueAt(r, date).toInt();
        c.Operator = qrySettleCurrents->ValueAt(r, op).toString();
        c.Status = qrySettleCurrents->ValueAt(r, status).toString().trimmed();
        c.Flag = qrySettleCurrents->ValueAt(r, flag).toInt();
        c.Amount = qrySettleCurrents->ValueAt(r, amount).toDouble();
        c.Balance = qrySettleCurrents->ValueAt(r, balance).toDouble();
        rows.push_back(c);
    }
    return rows;
}

// Gathers the values DecideSettleActions judges by. Without a current record DueDate keeps its
// initial value, and without cash linkage LinkageAllowed is not set, so a reader of these inputs
// must expect both.
TActionInputs TfmOutSettleMg::ActionInputs() const
{
    TActionInputs in;
    in.Row = CurrentRecord();
    in.Rights = Rights;
    in.Settings = Settings;
    in.History = History();
    in.BusinessDate = GetBusinessDate();
    GetCurrentOperatorNo(in.Operator);
    if (!in.Row.IsEmpty()) {
        // A clear speed of 0 makes the trade date itself the due date. Otherwise the speed is a
        // number of trading days in the record's market: with speed 1, the due date is the next
        // trading day after the trade.
        const int trade = in.Row.Int("l_trade_date"), speed = in.Row.Int("c_clear_speed");
        in.DueDate = speed == 0 ? trade : AddTradeDays(trade, speed, in.Row.Get("c_market_no").trimmed(), 2);
    }
    in.Currents = SettleCurrentRows();
    if (Settings.cashLinkage == QLatin1String("1")) {
        const TSettleRecord row = in.Row;
        // The row is captured by value but the desk by pointer, so the function must not outlive
        // the desk. Only a check result of 0 allows the request; a positive result disables the
        // action just as a negative one does.
        in.LinkageAllowed = [this, row](const QString& Request) {
            QString text;
            return CashLinkageCheck(Request, row, text) == 0;
        };
    }
    return in;
}

// Decides all the states from one set of inputs and then hands them to the controls. The early
// return for history leaves the settlement, trace-back and linkage controls in whatever state they
// already had.
void TfmOutSettleMg::ApplySettleActions()
{
    const TSettleActions a = DecideSettleActions(ActionInputs());
    // The history desk keeps its slips: printing, the slip number and the transfer lock.
    btnPrint->setEnabled(a.Print);
    btnModifyPaperNo->setEnabled(a.ModifyPaperNo);
    N7->setEnabled(a.LockTransfer);
    N8->setEnabled(a.LockTransfer);
    pModifyPaperNo->setEnabled(a.EditPaperNo);
    if (History())
        return;
    btnAstSettle->setEnabled(a.AstSettle);
    btnStkSettle->setEnabled(a.StkSettle);
    N1->setEnabled(a.CashTraceBack);
    N2->setEnabled(a.StockTraceBack);
    N6->setEnabled(a.NotifyTransfer);
    if (Settings.cashLinkage == QLatin1String("1")) {
        btnTradeLink->setEnabled(a.TradeLink);
        N4->setEnabled(a.SettleLink);
        N5->setEnabled(a.CancelTradeLink);
    }
    // The buttons below depend on the list having rows and not on the decision for the current
    // record.
    const bool rows = qryOutSettle->Active() && !qryOutSettle->IsEmpty();
    btnCash->setEnabled(rows);
    btnStock->setEnabled(rows);
    btnLink->setEnabled(rows && Settings.cashLinkage == QLatin1String("1"));
}

// One menu serves several buttons, so each opening sets the visibility of its entries again;
// without that, entries shown for the previous button would remain.
void TfmOutSettleMg::PopDeskMenu(QWidget* MainButton, const QList<QAction*>& Shown)
{
    for (QAction* a : {N1, N2, N3, pModifyPaperNo, N4, N5, N7, N8})
        a->setVisible(Shown.contains(a));
    // The notice keeps the hidden state the desk gave it unless its arrow shows it.
    if (Settings.cashTransfers == QLatin1String("1"))
        N6->setVisible(Shown.contains(N6));
    pmOutSettle->popup(MainButton->mapToGlobal(QPoint(0, MainButton->height())));
}

// Remembers a serial number the service accepted. The list grows until ResetDealedNos, and
// UpdateDealedRows reads it to find the rows to mark.
void TfmOutSettleMg::AddDealedNo(int Serial)
{
    if (!kwqryDealedNos->Active())
        ResetDealedNos();
    kwqryDealedNos->AppendRows(1, [Serial](int, TKwRowTexts& Texts) { Texts.Set(0, Serial); });
}

// Marks the processed rows in the loaded list without querying it again. Content "1" selects the
// cash flag and any other value the securities flag, so pass the content the service ran with, and
// call it before ResetDealedNos.
void TfmOutSettleMg::UpdateDealedRows(const QString& Content, int Mode)
{
    if (!kwqryDealedNos->Active() || kwqryDealedNos->IsEmpty() || !qryOutSettle->Active())
        return;

    QSet<int> done;
    for (int r = 0; r < kwqryDealedNos->RecordCount(); ++r)
        done.insert(kwqryDealedNos->ValueAt(r, 0).toInt());
    TKwField* serial = qryOutSettle->FindField(QStringLiteral("l_serial_no"));
    TKwField* side = qryOutSettle->FindField(Content == QLatin1String("1") ? QStringLiteral("c_cashsettle_flag")
                                                                           : QStringLiteral("c_stocksettle_flag"));
    if (!serial || !side)
        return;
    // A settlement leaves the side settled, a review submission waiting, a trace-back unsettled.
    const QString state = Mode == 1 ? QStringLiteral("2") : Mode == 0 ? QStringLiteral("3") : QStringLiteral("1");
    qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        if (done.contains(qryOutSettle->ValueAt(Row, serial->Index()).toInt()))
            Texts.Set(side->Index(), state);
    });
    dsOutSettleDataChange();
}

// Runs one action on the current record: Content "1" is cash and "2" securities; Mode 1 settles, 0
// submits for review and -1 traces back. For a single record true means the service accepted it,
// even if a later step failed. Silent suppresses the plain questions and the service's refusals,
// but a wrong Content or a record that cannot be filled is still reported.
bool TfmOutSettleMg::RunSettleService(const QString& Content, int Mode, bool Silent, int& Processed)
{
    Processed = 0;
    if (Content != QLatin1String("1") && Content != QLatin1String("2") && Content != QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("交收管理内容不对！"), QStringLiteral("提示"));
        return false;
    }
    const QString service = SettleServiceOf(Mode), word = SettleWordOf(Mode);
    const TSettleRecord row = CurrentRecord();
    if (row.IsEmpty())
        return false;
    const int flag = row.Int("l_busin_flag");
    const int business = GetBusinessDate();
    // Routing by the type the cache gave the row; a group reads nothing more for it.
    if (SettleGroupOf(row, Content, RowBusinType(row)) != TSettleGroup::None)
        return SettleRelatedRecords(Content, service, Silent, Processed, Mode, word);
    // From here on the record stands alone. CorrectionKind judges by the type read from the table,
    // while the routing above accepts the cached one.
    const QString businType = BusinFlagType(flag);
    TSendValues values = ListedValues(row);
    QString bonusFlag;
    if (Mode == 1 || Mode == 0) {
        const bool due = row.Int("l_settle_date") <= business;
        const bool active = IsInstructionActive(row);
        // A withdrawn instruction is asked about here, and the plain confirmation below requires
        // an active one, so a due record does not get both questions.
        if (!Silent && due && !active &&
            !ShowYesNoBox(1, QStringLiteral("指令已撤销，是否继续交收？"), QStringLiteral("提示")))
            return false;
        const int kind = CorrectionKind(row, Content, businType);
        // A kind of 0 or more sends the record through CorrectSettleValues in place of the plain
        // confirmation, in a silent run too. It is handed values and bonusFlag to fill, and false
        // from it ends the run with nothing sent.
        if (kind >= 0) {
            if (!CorrectSettleValues(row, kind, Personal.dividendSet, values, bonusFlag))
                return false;
        } else if (!Silent && active && due &&
                   !ShowYesNoBox(1, QStringLiteral("确认对该记录") + word + QStringLiteral("吗？"),
                                 QStringLiteral("提示"))) {
            return false;
        }
    } else {
        if (!Silent &&
            !ShowYesNoBox(1, QStringLiteral("确认对该记录") + word + QStringLiteral("吗？"), QStringLiteral("提示")))
            return false;
        if (flag == 40222 || flag == 40223) {
            // The newest penalty current that went with the settlement goes back with it.
            TKWQuery q;
            // The business number is turned into text because vc_original_no is text. The
            // descending serial puts the newest current first and only that row is used; with none
            // found, OtherFlag and OtherBalance keep what ListedValues gave.
            SetBoundSql(
                q,
                QStringLiteral("select c.l_busin_flag, c.en_occur_balance\r\n  from tcurrents c\r\n where "
                               "to_char(c.l_busin_no) = :original\r\n   and c.l_busin_flag in (40116, 40117)"
                               "\r\n   and c.c_status = '1'\r\n   and c.c_deal_type = '1'\r\n   and c.vc_inter_code = :code"
                               "\r\n   order by c.l_serial_no desc"),
                {{QStringLiteral("original"), row.Get("vc_original_no").trimmed()},
                 {QStringLiteral("code"), row.Get("vc_inter_code").trimmed()}});
            q.Open();
            if (!q.IsEmpty()) {
                values.OtherFlag = q.ValueAt(0, 0).toInt();
                values.OtherBalance = q.ValueAt(0, 1).toDouble();
            }
        }
    }
    IN_SETTLEMG request;
    try {
        // Taken after the questions, so the stamped time is close to the call and not the moment
        // the first question appeared.
        const TOperationStamp stamp = OperationStamp();
        if (Mode == 0) {
            // Only ReviewRequest needs this flag. Business flag 41703 takes the one handed back in
            // bonusFlag; the others are looked up by business flag, market and business class
            // together.
            const QString settleFlag =
                flag == 41703
                    ? bonusFlag
                    : SelectSqlText(QStringLiteral("select o.l_settle_flag from totcdeskconfig o where o.l_busin_flag=:flag"
                                                   " and o.c_market_no=:market and o.c_busin_class=:busin"),
                                    20,
                                    {{QStringLiteral("flag"), flag},
                                     {QStringLiteral("market"), row.Get("c_market_no").trimmed()},
                                     {QStringLiteral("busin"), row.Get("c_busin_class").trimmed()}});
            request = ReviewRequest(row, Content, values, stamp, settleFlag);
        } else {
            request = SettleRequest(row, Content, values, stamp);
        }
    } catch (const std::exception& e) {
        // Nothing goes out when the record cannot be filled.
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return false;
    }
    // Linkage concerns the cash side alone. It runs before the service call for a trace-back and
    // after it for a settlement; a review submission triggers none.
    const bool linked = Settings.cashLinkage == QLatin1String("1") && Content == QLatin1String("1");
    if (linked && Mode == -1) {
        // The settlement linkage goes back before the settlement, with the cash booked.
        double amount = 0;
        QString text;
        if (!GetLinkageSettleAmount(row, amount, text))
            amount = row.Get("en_settle_balance").toDouble();
        // Only a negative result stops the trace-back. The settlement service has not been called
        // yet, so nothing is recorded as processed.
        if (CashLinkage(QStringLiteral("-2"), row, text, amount) < 0) {
            if (!Silent)
                ShowMessageBox(QStringLiteral("取消交收联动失败\r\n") + text, QStringLiteral("提示"));
            return false;
        }
    }
    QString error;
    if (CallSettleService(service, request, error) != 0) {
        if (!Silent)
            ShowErrorBox(error);
        return false;
    }
    Processed = 1;
    // Recorded only after acceptance, because UpdateDealedRows marks each number in this list as
    // done.
    AddDealedNo(request.l_serial_no);
    error.clear();
    QString text;
    // The service has accepted the record by now, so failures from here on are gathered into error
    // and shown as a warning; they no longer change the result.
    if (!CheckAfterSettle(Content, Mode, text))
        error = text + QStringLiteral("\r\n");
    if (linked && Mode == 1) {
        // The list's row as the settlement left it: its cash is settled now.
        TSettleRecord settled = row;
        settled.Set(QStringLiteral("c_cashsettle_flag"), QStringLiteral("2"));
        QString link;
        // The amount is the one just sent, which may differ from the listed balance after a value
        // correction.
        if (CashLinkage(QStringLiteral("2"), settled, link, request.en_settle_balance) < 0)
            error += link;
    }
    if (!error.isEmpty() && !Silent)
        ShowMessageBox(QStringLiteral("交收成功，但存在如下错误\r\n") + error, QStringLiteral("提示"));
    return true;
}

namespace {

QString BusinFlagCaption(int Flag)
{
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    QString name;
    if (flags.get())
        flags->GetBusinFlagName(Flag, name);
    return name;
}

}  // namespace

// Handles a record that brings others with it: it works out the group again as RunSettleService
// did, puts one question for the whole group, reads the members and calls the service once for
// each. The calls are separate, so some members may be accepted and others refused; Processed
// counts the accepted ones.
bool TfmOutSettleMg::SettleRelatedRecords(const QString& Content, const QString& Service, bool Silent, int& Processed,
                                          int Mode, const QString& Word)
{
    Processed = 0;
    if (Content != QLatin1String("1") && Content != QLatin1String("2") && Content != QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("交收管理内容不对！"), QStringLiteral("提示"));
        return false;
    }
    const TSettleRecord row = CurrentRecord();
    const int flag = row.Int("l_busin_flag"), fund = row.Int("l_fund_id");
    const TSettleGroup group = SettleGroupOf(row, Content, RowBusinType(row));
    // The date is a number of the form yyyymmdd. For one ending in 0315, due / 100 % 100 gives
    // month 3 and due % 100 gives day 15.
    const int due = row.Int("l_settle_date");
    const QString dueText = QDate(due / 10000, due / 100 % 100, due % 100).toString(QStringLiteral("yyyy-MM-dd"));
    QString taType;
    QString question;
    if (group == TSettleGroup::Ta) {
        taType = FundTaSettleType(fund);
        const QString fundName = FundName(fund);
        // The fund's type sets the reach the question announces: "0" names this business flag's
        // records on the due date, "2" this record alone, any other value all TA records of that
        // date. The same type goes into GroupMemberCondition, so the question and the selection
        // have to be changed together.
        if (taType == QLatin1String("0"))
            question = QStringLiteral("确定") + Word + GetAccountCaption() + fundName + QStringLiteral("下") +
                       QStringLiteral("交收日为") + dueText + QStringLiteral("的") + BusinFlagCaption(flag) +
                       QStringLiteral("记录吗？");
        else if (taType == QLatin1String("2"))
            question = QStringLiteral("确认对该记录") + Word + QStringLiteral("吗？");
        else
            question = QStringLiteral("确定") + Word + GetAccountCaption() + fundName + QStringLiteral("下") +
                       QStringLiteral("所有交收日为") + dueText + QStringLiteral("的TA申购赎回及现金分红记录吗？");
    } else if (due == GetBusinessDate()) {
        if (group == TSettleGroup::Transfer) {
            TSettleContext ctx = CheckContext();
            TTransferRow pair;
            QString error;
            // The order of the tests matters: TransferPair is called only when it is set, and
            // pair.Serial is read only after it succeeded. When paired, the question names the
            // opposite leg, so a row with flag 40101 is asked about 40102.
            const bool paired = Settings.ownLegOnly == QLatin1String("0") && ctx.TransferPair &&
                                ctx.TransferPair(pair, error) && !pair.Serial.isEmpty();
            question = paired ? QStringLiteral("将同时") + Word + QStringLiteral("同原业务序号的") +
                                    BusinFlagCaption(flag == 40101 ? 40102 : 40101) + QStringLiteral("记录,是否继续")
                              : QStringLiteral("确定对该记录") + Word + QStringLiteral("吗？");
        } else {
            QString list;
            GetRelateOriginal(0, row, History(), list);
            question = QStringLiteral("将同时") + Word + QStringLiteral("原业务序号为[") + list +
                       QStringLiteral("]的记录，是否继续？");
        }
    }
    // A group other than Ta that is not due on the business date has no question text and goes
    // ahead without one.
    if (!Silent && !question.isEmpty() && !ShowYesNoBox(1, question, QStringLiteral("提示")))
        return false;
    // The members on a read of their own, before the service calls: a batch read them ahead
    // for the group's first run, a later run of the group reads afresh.
    const TGroupCondition condition = GroupMemberCondition(group, row, taType, Mode, Settings.ownLegOnly);
    TGroupMembers members;
    if (ReadAhead && ReadAhead->Members.contains(condition.Key()))
        members = ReadAhead->Members.take(condition.Key());
    else
        members = ReadGroupMembers({condition}).front();
    bool result = false;
    TOperationStamp stamp = ReadAhead ? ReadAhead->Station : StationStamp();
    // One stamp serves all members, with the time that came along with their read. A group without
    // rows brings no time, but then nothing is sent either.
    stamp.Time = members.Time;
    for (const TSettleRecord& m : members.Rows) {
        const TSendValues v = ListedValues(m);
        const IN_SETTLEMG request = Mode == 0
                                        ? ReviewRequest(m, Content, v, stamp,
                                                        QString::number(ReviewSettleFlagOf(m.Int("l_busin_flag"))), true)
                                        : SettleRequest(m, Content, v, stamp, true);
        QString error;
        // A refusal does not end the loop: the remaining members are still sent, and those already
        // accepted are not taken back.
        if (CallSettleService(Service, request, error) != 0) {
            result = false;
            if (!Silent)
                ShowErrorBox(error);
            continue;
        }
        AddDealedNo(request.l_serial_no);
        ++Processed;
        result = true;
    }
    // An empty group returns true with Processed at 0, so a caller that must know whether anything
    // was sent has to look at the count.
    if (members.Rows.empty())
        return true;
    return result;
}

// Keeps the type of each fund while ReadAhead is set. The test is on the key, so an empty type is
// remembered as well and not read again.
QString TfmOutSettleMg::FundTaSettleType(int Fund)
{
    if (ReadAhead && ReadAhead->TaTypes.contains(Fund))
        return ReadAhead->TaTypes.value(Fund);
    const QString type = FundTaSettleText(Fund);
    // A fund's type holds for the whole of a batch run.
    if (ReadAhead)
        ReadAhead->TaTypes.insert(Fund, type);
    return type;
}

// Updates the status by a condition built from the current record. With no record it returns false
// and leaves ErrorText alone; an exception is put into ErrorText, logged and reported as false.
bool TfmOutSettleMg::updateCashStatus(const QString& Status, QString& ErrorText)
{
    const TSettleRecord row = CurrentRecord();
    if (row.IsEmpty())
        return false;
    try {
        const int flag = row.Int("l_busin_flag");
        const QString type = BusinFlagType(flag);
        const QString ta = flag == 71903 || flag == 71909 ? FundTaSettleText(row.Int("l_fund_id")) : QString();
        TSqlBinds binds;
        const QString where = BuildCashStatusWhere(row, Personal.apply, Personal.bank, Personal.dvp, Settings.groupByFund,
                                                   ta, type, binds);
        // The binds are filled along with the condition and then handed on with it, so the
        // condition must be built before this statement.
        const QString sql = CashStatusUpdate(row, Status, History(), where, binds);
        TKWQuery q;
        SetBoundSql(q, sql, binds);
        q.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        ErrorText = QString::fromUtf8(e.what());
        WriteDebugLog(QStringLiteral("TfmOutSettleMg.updateCashStatus!") + ErrorText);
        return false;
    }
}

// Differs from N8Click just in the status written, "3" here and "0" there. The update goes
// straight to the database, so the list is queried again to show it.
void TfmOutSettleMg::N7Click()
{
    QString error;
    if (updateCashStatus(QStringLiteral("3"), error))
        RefreshSettleList(false);
    else
        ShowInfoBox(QStringLiteral("更新资金划拨状态失败") + error, QStringLiteral("提示"));
}

void TfmOutSettleMg::N8Click()
{
    QString error;
    if (updateCashStatus(QStringLiteral("0"), error))
        RefreshSettleList(false);
    else
        ShowInfoBox(QStringLiteral("更新资金划拨状态失败") + error, QStringLiteral("提示"));
}

void TfmOutSettleMg::N6Click()
{
    const TSettleRecord row = CurrentRecord();
    if (row.IsEmpty())
        return;
    const QString stock = row.Get("c_stocksettle_flag").trimmed();
    // UpdateDealedRows writes the same codes: "1" is unsettled and "3" waits for review, so in
    // both cases the securities side is still open.
    if (stock == QLatin1String("1") || stock == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("证券尚未交收,不能通知资金划拨"), QStringLiteral("提示"));
        return;
    }
    QString text;
    if (CheckAfterSettle(QStringLiteral("2"), Mode, text))
        ShowMessageBox(QStringLiteral("更新原业务序号为") + row.Get("vc_original_no").trimmed() +
                           QStringLiteral("对应的资金划拨指令可执行状态成功！"),
                       QStringLiteral("提示"));
    else
        ShowMessageBox(text, QStringLiteral("提示"));
}

// The processed numbers are emptied before the run, so that UpdateDealedRows cannot mark rows of
// an earlier one. For a single record the check stands before the service in the && chain, so a
// refusal sends nothing.
void TfmOutSettleMg::btnAstSettleClick()
{
    ResetDealedNos();
    int processed = 0;
    const bool done = HasMultipleSelection() ? SettleSelected(QStringLiteral("1"), 1)
                                             : CheckSettleAllowed(QStringLiteral("1"), CurrentRecord(), CheckContext()) &&
                                                   RunSettleService(QStringLiteral("1"), 1, false, processed);
    if (done) {
        // Either the list is read again or the processed rows are marked in memory. The marking
        // needs the numbers, so the final reset has to stay behind it.
        if (Personal.autoRefresh == QLatin1String("1"))
            RefreshSettleList(false);
        else
            UpdateDealedRows(QStringLiteral("1"), 1);
    }
    ResetDealedNos();
}

void TfmOutSettleMg::btnStkSettleClick()
{
    // With settleReview "0" the securities are settled at once; any other setting submits them for
    // review. The same mode goes to UpdateDealedRows, which then writes "2" or "3" to match.
    const int mode = Settings.settleReview == QLatin1String("0") ? 1 : 0;
    ResetDealedNos();
    int processed = 0;
    const bool done = HasMultipleSelection() ? SettleSelected(QStringLiteral("2"), mode)
                                             : CheckSettleAllowed(QStringLiteral("2"), CurrentRecord(), CheckContext()) &&
                                                   RunSettleService(QStringLiteral("2"), mode, false, processed);
    if (done) {
        if (Personal.autoRefresh == QLatin1String("1"))
            RefreshSettleList(false);
        else
            UpdateDealedRows(QStringLiteral("2"), mode);
    }
    ResetDealedNos();
}

// A successful trace-back queries the list again whatever autoRefresh says and marks nothing in
// memory; the reset at the end drops the numbers the run recorded.
void TfmOutSettleMg::btnAstTraceBackClick()
{
    int processed = 0;
    const bool done = HasMultipleSelection() ? TraceBackSelected(QStringLiteral("1"))
                                             : CheckTraceBackAllowed(QStringLiteral("1"), CurrentRecord(), CheckContext()) &&
                                                   RunSettleService(QStringLiteral("1"), -1, false, processed);
    if (done)
        RefreshSettleList(false);
    ResetDealedNos();
}

// Works as btnAstTraceBackClick does, with content "2" for securities in the check, the selection
// and the service call alike.
void TfmOutSettleMg::btnStkTraceBackClick()
{
    int processed = 0;
    const bool done = HasMultipleSelection() ? TraceBackSelected(QStringLiteral("2"))
                                             : CheckTraceBackAllowed(QStringLiteral("2"), CurrentRecord(), CheckContext()) &&
                                                   RunSettleService(QStringLiteral("2"), -1, false, processed);
    if (done)
        RefreshSettleList(false);
    ResetDealedNos();
}

}  // namespace otc
