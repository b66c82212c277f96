// "交收管理" against the demo back office: what admin, wangfang and an operator without the menu
// list through the named queries, what the gate refuses of a station's condition, the history
// desk's first query, the narrowing by business classes and the settlement lock's fence.
#include "otc/settle/outsettlemg.h"
#include "otc/settle/outsettlechk.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

#include <memory>

using namespace otc;

namespace {

class OutSettleDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(
            QStringLiteral("topmenurights,tbusinflag,tsysparameter,ttraderival,tdictionary,tstockinfo,topfundright"));
        // The main program's ExecuteSQL: the statement through the gate, as the station's.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    void Be(const char* Operator)
    {
        ActAs(QString::fromLatin1(Operator));
        RefreshMemStore(QStringLiteral("topmenurights,topfundright"));
    }
    static QStringList Column(TKwDataSet* Ds, const char* Field)
    {
        QStringList out;
        if (!Ds->Active())
            return out;
        const int f = Ds->FieldByName(QString::fromLatin1(Field)).Index();
        for (int r = 0; r < Ds->RecordCount(); ++r)
            out << Ds->ValueAt(r, f).toString();
        return out;
    }
    // The texts a column of the grid shows, by its title.
    static QStringList Shown(QTableView* Grid, const QString& Title)
    {
        QStringList out;
        const QAbstractItemModel* m = Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!Grid->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString() == Title)
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->index(r, c).data().toString();
        return out;
    }
};

const QStringList kUnsettled{"192416", "192415", "192413", "192411", "192410", "192409", "192408",
                             "192407", "192406", "192405", "192404", "192403", "192402", "192401"};

// Each setting from its own system parameter, trimmed; a parameter not set gives its default;
// the desks and the deferral dialog read the same record.
TEST_F(OutSettleDesk, TheSettingsAreReadFromTheirParameters)
{
    struct TCase {
        int number;
        QString TSettleSettings::*member;
        const char* fallback;
    };
    const TCase cases[] = {
        {30224, &TSettleSettings::settleReview, "0"},      {40503, &TSettleSettings::interbankLink, "0"},
        {40711, &TSettleSettings::groupByFund, "2"},       {60071, &TSettleSettings::repoSlip, "0"},
        {60254, &TSettleSettings::cashTransfers, "0"},     {60288, &TSettleSettings::nonInvestMatch, "0"},
        {60301, &TSettleSettings::cashLinkage, "0"},       {60488, &TSettleSettings::ownLegOnly, "0"},
        {60610, &TSettleSettings::slipMarksTransfer, "0"}, {60620, &TSettleSettings::showSourceNo, "0"},
        {60679, &TSettleSettings::barClasses, "0"},        {60680, &TSettleSettings::barredClasses, ""},
    };
    // A value of its own for each: a member read from another number shows.
    for (const TCase& c : cases)
        bo_.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) "
                                "values (%1, ' v%1 ', '')")
                     .arg(c.number));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    const TSettleSettings set = ReadSettleSettings();
    for (const TCase& c : cases)
        EXPECT_EQ(set.*c.member, QStringLiteral("v%1").arg(c.number)) << c.number;
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    EXPECT_EQ(desk.Settings.cashLinkage, QStringLiteral("v60301"));
    TfmOutSettleChk review(nullptr);
    EXPECT_EQ(review.Settings.ownLegOnly, QStringLiteral("v60488"));

    for (const TCase& c : cases)
        bo_.exec(QStringLiteral("delete from tsysparameter where l_serial_no = %1").arg(c.number));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    const TSettleSettings defaults = ReadSettleSettings();
    for (const TCase& c : cases)
        EXPECT_EQ(defaults.*c.member, QString::fromLatin1(c.fallback)) << c.number;
}

TEST_F(OutSettleDesk, AdminListsTheDaysUnsettledRecordsOfTheConfiguredBusiness)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    EXPECT_EQ(Column(desk.qryOutSettle, "l_serial_no"), kUnsettled)
        << "newest first, the traced-back one too; IB0001 to IB0008 stay off";
    EXPECT_EQ(desk.edtRecCount->text(), QStringLiteral("14"));
    EXPECT_EQ(Shown(desk.dbehOutSettle, QStringLiteral("原业务序号")).last(), QStringLiteral("192451"));
    EXPECT_EQ(Shown(desk.dbehOutSettle, QStringLiteral("资金交收标志")).last(), QStringLiteral("未交收"));
    EXPECT_EQ(Shown(desk.dbehOutSettle, QStringLiteral("是否需要打印划款单")).last(), QStringLiteral("需要"));
    // The bond buy's quantity; the cash movement's none.
    const QStringList original = Shown(desk.dbehOutSettle, QStringLiteral("原业务序号"));
    const QStringList quantities = Shown(desk.dbehOutSettle, QStringLiteral("数量"));
    EXPECT_EQ(quantities.value(original.indexOf(QStringLiteral("192451"))), QStringLiteral("10,000.000"));
    EXPECT_EQ(quantities.value(original.indexOf(QStringLiteral("192471")), QStringLiteral("<none>")), QString());
    // Every box: the settled, the traced-back and the one under review too.
    for (TKwCheckBox* b : {desk.chkCshSettled, desk.chkStkSettled, desk.chkCshUnCheck, desk.chkStkUnCheck})
        b->click();
    EXPECT_EQ(desk.qryOutSettle->RecordCount(), 16);
    // A deposit's receipt by its confirmation and number; the one due tomorrow by its own number.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192409));
    EXPECT_EQ(desk.qryOutSettle->FieldByName(QStringLiteral("sDepositNo")).AsString(), QStringLiteral("CD2027001"));
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192410));
    EXPECT_EQ(desk.qryOutSettle->FieldByName(QStringLiteral("sDepositNo")).AsString(), QStringLiteral("CD2027001"));
    // The settled bond sell's currents: admin's cash and securities settlement.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192412));
    EXPECT_EQ(Column(desk.qrySettleCurrents, "l_serial_no"), (QStringList{"192421", "192422"}));
    EXPECT_EQ(Shown(desk.dbehSettleCurrents, QStringLiteral("交收金额(元)")).first(), QStringLiteral("499,000.00"));
    // No box: nothing, whatever the search.
    for (TKwCheckBox* b : {desk.chkCshUnSettle, desk.chkStkUnsettle, desk.chkCshSettled, desk.chkStkSettled,
                           desk.chkCshUnCheck, desk.chkStkUnCheck})
        b->click();
    EXPECT_EQ(desk.qryOutSettle->RecordCount(), 0);
    EXPECT_EQ(desk.edtRecCount->text(), QStringLiteral("0"));
}

// A currents query that fails says so, and its debug text names the step: the list's row, or
// the empty list's cleared grid.
TEST_F(OutSettleDesk, AFailedCurrentsQueryNamesItsStep)
{
    Be("1");
    bo_.exec(QStringLiteral("alter table tcurrents rename to tcurrents_away"));
    QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        TfmOutSettleMg desk(nullptr, 0, QString());
        ASSERT_GT(desk.qryOutSettle->RecordCount(), 0);
    });
    ASSERT_GE(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("查询场外交收记录失败!"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("查询场外交收记录失败!(OutSettleMg/qryOutSettleAfterScroll)")))
        << boxes[1].toStdString();

    // Nobody's records: the list opens empty.
    TfmOutSettleMg* desk = nullptr;
    testing_support::RefuseBoxesDuring([&] { desk = new TfmOutSettleMg(nullptr, 0, QString()); });
    std::unique_ptr<TfmOutSettleMg> owned(desk);
    boxes = testing_support::RefuseBoxesDuring([&] {
        for (TKwCheckBox* b : {desk->chkCshUnSettle, desk->chkStkUnsettle})
            b->click();
    });
    ASSERT_EQ(desk->qryOutSettle->RecordCount(), 0);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.back().startsWith(QStringLiteral("查询场外交收流水失败!(OutSettleMg/qryOutSettleAfterOpen)")))
        << boxes.join(u'|').toStdString();
}

TEST_F(OutSettleDesk, TheGateBindsTheCallerAndRefusesAnotherOperatorsCondition)
{
    Be("4");
    TfmOutSettleMg desk(nullptr, 0, QString());
    EXPECT_EQ(desk.Rights, QStringLiteral("45"));
    EXPECT_EQ(Column(desk.qryOutSettle, "l_serial_no"), kUnsettled) << "wangfang's view rights list";
    // lina holds right "2" on combination 121 only: naming admin gets her nothing of his.
    Be("3");
    TKWQuery q;
    q.SetQueryName(QStringLiteral("OutSettleList"));
    q.SetQueryCondition(QStringLiteral("caller_operator_no=1") + QChar(1) + QStringLiteral("(a.c_cashsettle_flag = '1')"));
    try {
        q.Open();
        EXPECT_EQ(Column(&q, "l_basecombi_id"), QStringList(5, QStringLiteral("121")));
    } catch (const std::exception&) {
        // refused outright
    }
    // A plain part that is more than a condition is refused too.
    TKWQuery q2;
    q2.SetQueryName(QStringLiteral("OutSettleList"));
    q2.SetQueryCondition(QStringLiteral("1=1) union select * from toperator --") + QChar(1));
    EXPECT_ANY_THROW(q2.Open());
}

TEST_F(OutSettleDesk, WithoutTheMenuTheBoxesAreClearedAndTheListEmpty)
{
    Be("3");
    TfmOutSettleMg desk(nullptr, 0, QString());
    EXPECT_FALSE(desk.chkCshUnSettle->isChecked());
    EXPECT_FALSE(desk.chkStkUnsettle->isChecked());
    EXPECT_EQ(desk.qryOutSettle->RecordCount(), 0);
}

TEST_F(OutSettleDesk, BusinessClassesNarrowTheList)
{
    bo_.exec(QStringLiteral("update toperator set vc_busin_classes = 'AW' where l_operator_no = 1"));
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    EXPECT_EQ(Column(desk.qryOutSettle, "l_serial_no"), (QStringList{"192416", "192411", "192406", "192405", "192404"}));
}

// The search's business flags: an operator's classes reach the statement as they are, a quote
// among them too (it names no class, so "A'W" lists what "AW" lists).
TEST_F(OutSettleDesk, TheSearchsFlagsFollowTheClassesAsTheyAre)
{
    const auto flagsFor = [this](const QString& Classes) {
        bo_.exec(QStringLiteral("update toperator set vc_busin_classes = '") +
                 QString(Classes).replace(QLatin1Char('\''), QStringLiteral("''")) +
                 QStringLiteral("' where l_operator_no = 1"));
        Be("1");
        TfmOutSettleMg desk(nullptr, 0, QString());
        QStringList flags;
        for (const QString& item : desk.Search->cboChkBusinFlag->Items())
            flags << item.section(QLatin1Char('|'), 0, 0);
        return flags;
    };
    const QStringList all = flagsFor(QString());
    const QStringList aw = flagsFor(QStringLiteral("AW"));
    EXPECT_FALSE(aw.isEmpty());
    EXPECT_LT(aw.size(), all.size()) << "the classes narrow the flags";
    for (const QString& classes : {QStringLiteral("A'W"), QStringLiteral("'AW"), QStringLiteral("AW'")})
        EXPECT_EQ(flagsFor(classes), aw) << classes.toStdString();
}

TEST_F(OutSettleDesk, TheHistoryDeskQueriesOnlyWhenAsked)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 1, QString());
    EXPECT_FALSE(desk.qryOutSettle->Active()) << "no query at creation";
    EXPECT_TRUE(desk.chkCshSettled->isVisible() || !desk.chkCshSettled->isHidden());
    desk.chkCshSettled->click();
    EXPECT_EQ(Column(desk.qryOutSettle, "l_serial_no"), (QStringList{"192392", "192391"}));
}

TEST_F(OutSettleDesk, TheLockIsTheSettlersOwn)
{
    // The DVP buy's deal is made under chenjie's instruction 192491 (the demo seed).
    Be("1");
    {
        TfmOutSettleMg desk(nullptr, 0, QString());
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
        EXPECT_EQ(desk.qryOutSettle->FieldByName(QStringLiteral("l_daily_instruction_no")).AsString(),
                  QStringLiteral("192491"))
            << "the instruction through its bank deal";
        EXPECT_TRUE(desk.ChangeLock(QStringLiteral("1")));
        desk.RefreshSettleList(false);
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
        EXPECT_EQ(desk.qryOutSettle->FieldByName(QStringLiteral("b_lock_flg")).AsString(), QStringLiteral("1"));
        // No instruction behind the record.
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192404));
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        EXPECT_FALSE(desk.ChangeLock(QStringLiteral("1")));
        EXPECT_EQ(seen, QStringList{QStringLiteral("未找到对应的指令或指令已归档.")});
    }
    Be("5");
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    EXPECT_FALSE(desk.ChangeLock(QStringLiteral("0"))) << "chenjie cannot take admin's lock away";
    EXPECT_EQ(seen, QStringList{QStringLiteral("锁定失败.")});
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select l_settle_lock_operator from tinstruction where l_daily_instruction_no = 192491"));
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("1"));
}

}  // namespace

namespace {

TEST_F(OutSettleDesk, TheBatchOfATransferLegAndItsChecks)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192407));
    const TSettleRecord leg = desk.CurrentRecord();
    QString list;
    EXPECT_TRUE(GetRelateOriginal(0, leg, false, list));
    EXPECT_EQ(list, QStringLiteral("192471"));
    EXPECT_TRUE(GetRelateOriginal(1, leg, false, list));
    EXPECT_EQ(list, QStringLiteral("192407")) << "the serials by the second column";
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    EXPECT_FALSE(GetRelateOriginal(-1, leg, false, list));
    EXPECT_EQ(seen, QStringList{QStringLiteral("[GetRelateOriginal]传入参数有错!")});
    // The opposite leg found through the back office, with its cash-transfer state.
    const TSettleContext c = desk.CheckContext();
    TTransferRow pair;
    QString error;
    ASSERT_TRUE(c.TransferPair(pair, error)) << error.toStdString();
    EXPECT_EQ(pair.Serial, QStringLiteral("192408"));
    EXPECT_EQ(pair.CashStatus, QStringLiteral("0"));
    // Admin may settle the leg's cash today; he never settled it, so nothing to trace back.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    EXPECT_TRUE(CheckSettleAllowed(QStringLiteral("1"), leg, c));
    EXPECT_FALSE(CheckTraceBackAllowed(QStringLiteral("1"), leg, c));
    EXPECT_EQ(seen, QStringList{QStringLiteral("该记录未交收，不能回溯！")});
    // The settled bond sell's cash current, read by its side as it is: a side with a quote
    // reads as no current, not as a failed statement.
    for (TKwCheckBox* b : {desk.chkCshSettled, desk.chkStkSettled})
        b->click();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192412));
    const TSettleContext sold = desk.CheckContext();
    for (const auto& [side, found] : {std::pair{QStringLiteral("1"), true}, std::pair{QStringLiteral("1'"), false}}) {
        TSettleCurrent current;
        ASSERT_TRUE(sold.ReadCurrent(side, current, error)) << error.toStdString();
        EXPECT_EQ(current.Found, found) << side.toStdString();
        if (found) {
            EXPECT_EQ(current.Operator, QStringLiteral("1"));
        }
    }
}

}  // namespace

namespace {

TEST_F(OutSettleDesk, TheSearchAsksForADateAndTheParametersComeBackOnOkOnly)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    TfmSearchOutSettle* s = desk.Search;
    ASSERT_TRUE(s);
    for (TKwDateTimePicker* d : {s->dtpMinTrade, s->dtpMaxTrade, s->dtpMinSettle, s->dtpMaxSettle})
        EXPECT_FALSE(d->Checked());
    // Every configured business flag for an operator without business classes.
    QStringList flags;
    for (const QString& item : s->cboChkBusinFlag->Items())
        flags << item.section(QLatin1Char('|'), 0, 0);
    for (const char* f : {"40101", "40227", "41000", "41501", "71902"})
        EXPECT_TRUE(flags.contains(QString::fromLatin1(f))) << f;
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    s->btnOkClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("历史交收查询必须指定交收日期或交易日期条件.")});
    s->dtpMinSettle->findChild<QCheckBox*>()->click();
    EXPECT_TRUE(s->dtpMaxSettle->Checked()) << "the pair follows";
    EXPECT_EQ(testing_support::RefuseBoxesDuring([s] { s->btnOkClick(); }), QStringList());
    s->btnResetClick();
    EXPECT_FALSE(s->dtpMinSettle->Checked());
    EXPECT_EQ(testing_support::RefuseBoxesDuring([s] { s->btnOkClick(); }).size(), 1) << "重置 takes the dates away";

    // The personal parameters: defaults, a cancelled change kept out, an OK taken.
    EXPECT_EQ(desk.Personal.autoRefresh, QStringLiteral("1"));
    testing_support::WhenModalNamed(QStringLiteral("fmOutSettleOpCon"), [](QWidget* w) {
        auto* d = static_cast<TfmOutSettleOpCon*>(w);
        EXPECT_TRUE(d->chkAutoRefresh->isChecked());
        d->chkApply->click();
        d->chkAutoRefresh->click();
        d->kwbtbtnCancel->click();
    });
    desk.btnOpConfigClick();
    EXPECT_EQ(desk.Personal.apply, QString());
    EXPECT_EQ(desk.Personal.autoRefresh, QStringLiteral("1"));
    testing_support::WhenModalNamed(QStringLiteral("fmOutSettleOpCon"), [](QWidget* w) {
        auto* d = static_cast<TfmOutSettleOpCon*>(w);
        d->chkApply->click();
        d->edtPath->setText(QStringLiteral("#FUNDNAME_#NO.doc"));
        d->kwbtbtnOk->click();
    });
    desk.btnOpConfigClick();
    EXPECT_EQ(desk.Personal.apply, QStringLiteral("1"));
    EXPECT_EQ(desk.Personal.printPath, QStringLiteral("#FUNDNAME_#NO.doc"));

    // A package without the auto-refresh key shows it on; 40711 picks the captions.
    TfmOutSettleOpCon dialog;
    dialog.LoadOpConfig(TkwPackage());
    EXPECT_TRUE(dialog.chkAutoRefresh->isChecked());
    EXPECT_EQ(dialog.chkBank->text(), QStringLiteral("银行间业务，同资产单元、同委托方向、同交易对手的多条记录合并打印"));
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (40711, '1')"),
         QStringLiteral("tsysparameter"));
    TfmOutSettleOpCon fund;
    fund.LoadOpConfig(TkwPackage());
    EXPECT_EQ(fund.chkBank->text(), QStringLiteral("银行间业务，同基金、同委托方向、同交易对手的多条记录合并打印"));
}

}  // namespace
