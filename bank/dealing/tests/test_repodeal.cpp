// Repo deals on "交易确认" against the demo back office: the dialog's figures and refusals, a
// deal confirmed from the line and reversed again (one answer for a selection), the line's
// lock with its pledged bonds, and what the back office refuses whatever the station sends.

#include "backoffice/core/servicekit.h"
#include "bank/bondrepo/bondrepo.h"
#include "bank/dealing/bankquota.h"
#include "bank/dealing/banktradeform.h"
#include "bank/dealing/creditdealop.h"
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/repodealop.h"
#include "bank/dealing/settlementlib.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "testing/fakequerygate.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace bank;

namespace {

// Checks the arithmetic without a desk. Amounts go in as 万元 and come back in yuan, with interest
// on a 365-day year, whereas the credit lending further down counts 360 days.
TEST(RepoDealFigures, MaturityAmountAndBondLines)
{
    struct Case {
        double amount, rate;
        int days;
        double back;
    };
    // Traced: 1000 万元 is 10,000,000 yuan, and 3 % for 7 days adds 10,000,000 × 0.03 × 7 / 365 =
    // 5,753.42. A zero rate gives back the principal, and a zero amount gives 0. Results are
    // rounded to the cent before they are compared.
    const Case cases[] = {{1000, 3, 7, 10005753.42}, {100, 1.85, 7, 1000354.79}, {100, 0, 7, 1000000}, {0, 3, 7, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(std::round(RepoBackBalance(c.amount, c.rate, c.days) * 100) / 100, c.back, 1e-6)
            << c.amount << " at " << c.rate;
    EXPECT_EQ(PledgedSumLine({}), QStringLiteral("||||||0|0.0000"));
    // Face 50 at a ratio of 98 can be dealt for 49. The bond is written out, read back and summed
    // below, so the text form has to keep its key fields intact.
    TPledgedBond b;
    b.FundName = QStringLiteral("基金");
    b.InterCode = QStringLiteral("240001IB");
    b.Ratio = 98;
    b.Face = 50;
    b.Dealable = 49;
    b.FundId = 1;
    b.CombiId = 121;
    b.InvestType = QStringLiteral("1");
    const QString line = b.Line();
    EXPECT_EQ(line.split(QLatin1Char('|')).size(), 14);
    // Three number formats sit side by side in the line: the ratio with two decimals, the face
    // without padding, the dealable amount with four. A change of format would show here first.
    EXPECT_EQ(line.section(QLatin1Char('|'), 5, 7), QStringLiteral("98.00|50|49.0000"));
    EXPECT_EQ(TPledgedBond::FromLine(line).Key(), QStringLiteral("1|121|240001IB|1"));
    // The same bond is passed twice and counted twice: 50 + 50 = 100 and 49 + 49 = 98. The sum
    // does not look at keys, so duplicates have to be dealt with before it is called.
    EXPECT_EQ(PledgedSumLine({b, b}), QStringLiteral("||||||100|98.0000"));
}

// The first line of each box's text (a long one adds "显示所有...").
QStringList FirstLines(const QStringList& Boxes)
{
    QStringList out;
    for (const QString& b : Boxes)
        out << b.section(QLatin1Char('\n'), 0, 0).trimmed();
    return out;
}

// The desk for repo deals. Beyond the form it connects the host's SQL hooks to the gate, because
// code under test runs blocks and reads single values through the host and would otherwise find no
// runner.
class RepoDesk : public EngineDesk {
protected:
    // The business date is read after the operator is set. Dialog() and many inserted rows depend
    // on today_, so nothing may use it before this point.
    void SetUp() override
    {
        EngineDesk::SetUp();
        As(QStringLiteral("2"));
        today_ = GetBusinessDate();
        // The depository's library beside the program, as the desk finds it.
        QFile::link(QFileInfo(ExecutableFilePath()).absolutePath() + QStringLiteral("/libzhongzhaidengjs.so"),
                    skin_->dir().path() + QStringLiteral("/libzhongzhaidengjs.so"));
        // The program runs the blocks and single values through the gate.
        auto& host = testing_support::host::State();
        // The query is made synchronous so that the statement has run by the time the host gets
        // its 0. A failure is not turned into another code here.
        host.sqlRunner = [](const QString& Sql) {
            TKWQuery q;
            q.SetSyncReq(true);
            q.SetSQL({Sql});
            q.ExecSQL();
            return 0;
        };
        // Hands over the first field of the first row. Without a row it returns false and leaves
        // Value as it was, so the caller can tell "nothing found" from an empty value.
        host.fetchRunner = [](const QString& Sql, QString& Value) {
            TKWQuery q;
            q.SetSyncReq(true);
            q.SetSQL({Sql});
            q.Open();
            if (q.IsEmpty())
                return false;
            Value = q.Fields(0).AsString();
            return true;
        };
    }
    // The hooks sit in the host's shared state, not in the fixture. They are cleared so that a
    // later test in the same program does not inherit them, and the form is destroyed before the
    // base desk goes.
    void TearDown() override
    {
        testing_support::host::State().sqlRunner = nullptr;
        testing_support::host::State().fetchRunner = nullptr;
        desk_.reset();
        EngineDesk::TearDown();
    }
    // Changes the operator and reloads the tables held in memory, rights and parameters among
    // them. Tests that edit topmenurights call it again afterwards so that the new rights are
    // read.
    void As(const QString& Operator)
    {
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,ttraderival,tentrustdirection,tunitstock"));
    }
    TfrmDealMgnt* Deals()
    {
        desk_ = std::make_unique<TBankTradeForm>();
        desk_->resize(1300, 760);
        desk_->show();
        desk_->activateWindow();
        desk_->pgMain->SetActivePage(desk_->tsDeal);
        return desk_->FDealMgnt;
    }
    // Gives -1 for an instruction that is not listed and reports nothing itself. Callers have to
    // check the row before they build an index from it.
    static int RowOf(TfrmDealMgnt* m, const QString& Number)
    {
        const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
            if (m->kwqryInstrInfo->TextAt(r, no) == Number)
                return r;
        return -1;
    }
    // The assertion leaves this helper alone, not the test that called it. A missing instruction
    // is reported here, but the test goes on with the selection it had before.
    static void Pick(TfrmDealMgnt* m, const QString& Number)
    {
        const int r = RowOf(m, Number);
        ASSERT_GE(r, 0) << Number.toStdString();
        m->dbgdInstrInfo->selectionModel()->setCurrentIndex(m->dsInstrInfo->index(r, 0),
                                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The repo dialog of zhangwei's financing repo, loaded as the desk opens it.
    std::unique_ptr<TfrmHGDealOp> Dialog(const QString& Mode = QStringLiteral("1"), int Daily = 956003, int Combi = 121)
    {
        // The deal number "R1" is fixed and turns up again in the review tables the submit test
        // reads. A failed load is recorded, yet the dialog is still returned, so callers need not
        // check for null.
        auto d = std::make_unique<TfrmHGDealOp>(nullptr, Mode);
        EXPECT_TRUE(d->LoadInstruction(today_, QStringLiteral("R1"), QString(), Daily, 1, Combi, false));
        return d;
    }
    // Returns the text of whatever single value the query yields, not just counts: states, serial
    // numbers and joined rows are read through it too. Expected values are therefore strings.
    QString Count(const QString& Sql) { return Scalar(Sql); }
    // The repos' and lendings' fees (stock type "3" of market "5"): a settlement service fee of
    // 200 yuan a deal and a handling fee of 0.005 % of the amount.
    void AddMoneyMarketFees()
    {
        // One row is a flat minimum with a zero ratio, the other a pure ratio: 0.00005 × 1,000,000
        // yuan = 50. The rows have to be in place before a dialog is opened, because it prices its
        // fees on loading.
        bo_.exec(QStringLiteral(
            "insert into tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_entrust_direction, en_fee_ratio, "
            "en_min_fee, en_max_fee, c_status, c_fee_type, l_fund_id, vc_inter_code, vc_stockholder_id, vc_seat_id, "
            "en_face_value_ratio, en_balance_ratio) values (69301, '回购结算费', '5', '3', '', 0, 200, 0, '1', 'A', -1, '', "
            "'N.A.', 'N.A.', 0, 0), (69302, '回购手续费', '5', '3', '', 0.00005, 0, 0, '1', 'B', -1, '', 'N.A.', 'N.A.', 0, "
            "0)"));
    }
    int today_ = 0;
    std::unique_ptr<TBankTradeForm> desk_;
};

// Checks the dialog as loaded, before anything is typed, and then a second dialog under a narrower
// list of editable elements.
TEST_F(RepoDesk, TheDialogLoadsTheLineAndItsBonds)
{
    auto d = Dialog();
    EXPECT_EQ(d->Direction, QStringLiteral("5"));
    EXPECT_EQ(d->edtHgTradeBalance->text(), QStringLiteral("100.0000")) << "what is left of 2,000 万元";
    // The three figures belong together: 2000 instructed less 1900 dealt leaves the 100 proposed
    // as the trade amount.
    EXPECT_NEAR(d->InstrBalance, 2000, 1e-9);
    EXPECT_NEAR(d->DealtBalance, 1900, 1e-9);
    ASSERT_EQ(d->lstHgBond->topLevelItemCount(), 2) << "the instruction's bonds while it is not locked";
    EXPECT_EQ(d->lsbMortagageRepoSum->topLevelItem(0)->data(0, Qt::UserRole).toString(),
              QStringLiteral("||||||100|100.0000"));
    EXPECT_EQ(d->dtpFirstSettleDate->date(), d->SystemFirstDate);
    // 10503 "1,4" leaves the pledged bonds out of the dealer's hands.
    SetSysParam(10503, QStringLiteral("1,4"));
    auto e = Dialog();
    // The dialog is never shown, so plain visibility would be false for each of its widgets.
    // isVisibleTo asks whether the panel would appear if the dialog did.
    EXPECT_FALSE(e->pnlBondOp->isVisibleTo(e.get()));
}

// A maturity amount typed over the computed one is put to a dealer who asked to be reminded;
// his "否" keeps him in the field.
TEST_F(RepoDesk, ATypedMaturityAmountIsQuestionedWhenRemindedOf)
{
    // A question needs both the setting and an amount that differs. The other two rows take away
    // one condition at a time, and validation then has to pass silently.
    const struct {
        const char* remind;
        bool typedOver;
        bool asked;
    } cases[] = {
        {"1", true, true},
        {"1", false, false},
        {"0", true, false},
    };
    for (const auto& c : cases) {
        SetSetting(QStringLiteral("OutMarket"), QStringLiteral("HGBackBalanceRemind"), QString::fromLatin1(c.remind));
        auto d = Dialog();
        // Read before the field is overwritten. The check at the end of the loop uses it to prove
        // that the typed amount really differs from the computed one, without which the question
        // would have no cause.
        const QString computed = d->edtHgBackBalance->text();
        if (c.typedOver)
            d->edtHgBackBalance->setText(QStringLiteral("1000000.00"));
        bool valid = true;
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { valid = d->edtHgBackBalanceValidate(); });
        EXPECT_EQ(valid, !c.asked) << c.remind << c.typedOver;
        ASSERT_EQ(seen.size(), c.asked ? 1 : 0) << c.remind << c.typedOver;
        if (c.asked) {
            EXPECT_TRUE(seen[0].startsWith(QStringLiteral("        成交金额:1000000元"))) << seen[0].toStdString();
            EXPECT_TRUE(seen[0].contains(QStringLiteral("显示的到期清算额:1000000元"))) << seen[0].toStdString();
            EXPECT_TRUE(
                seen[0].endsWith(QStringLiteral("界面显示的到期清算额和根据成交金额折算的到期清算额不一致,是否继续？")))
                << seen[0].toStdString();
            EXPECT_NE(computed, QStringLiteral("1,000,000.00"));
        }
    }
}

// The available cash is asked for in the fund's own currency: a fund kept in Hong Kong dollars
// sees its dollars, not the yuan of the same unit.
TEST_F(RepoDesk, TheAvailableCashIsInTheFundsCurrency)
{
    // 3,000,000 in Hong Kong dollars is put beside the unit's existing cash. The dialog shows 万元,
    // so 300.0000 proves that this row was read.
    bo_.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                            "en_begin_cash, en_tn_cash) values (%1, 1, 12, 'HKD', 3000000, 3000000, 0)")
                 .arg(today_));
    Exec(QStringLiteral("update tfundinfo set vc_currency_no = 'HKD' where l_fund_id = 1"), QStringLiteral("tfundinfo"));
    // Stops the test if the new currency has not reached the place where FundCurrency looks. The
    // dialog would otherwise ask in the old currency and the failure would point at the wrong
    // spot.
    ASSERT_EQ(FundCurrency(1), QStringLiteral("HKD"));
    // Emptied just before the dialog opens, so that the balance requests found afterwards are the
    // dialog's own.
    bo_.office().journal().clear();
    auto d = Dialog();
    EXPECT_EQ(d->edtHGAvailableBalance->text(), QStringLiteral("300.0000"));
    QStringList asked;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service == QLatin1String("svc_qry_balance"))
            asked << e.request;
    // Without a request the loop below would run zero times and pass, so at least one is demanded
    // first.
    ASSERT_FALSE(asked.isEmpty());
    for (const QString& r : asked)
        EXPECT_TRUE(r.contains(QLatin1String("vc_currency_no=HKD"))) << r.toStdString();
}

// The repo's fees of the line being dealt come from the back office's fee function on the amount
// shown (100 万元: 1,000,000 yuan), and again after each change of the bonds; a finished line
// keeps 0. The handling fee after an accepted amount is in the table of both dialogs below.
TEST_F(RepoDesk, TheFeesFollowTheAmountAndTheBonds)
{
    AddMoneyMarketFees();
    auto d = Dialog();
    EXPECT_EQ(d->edtHGServiceCharge->text(), QStringLiteral("200.00"));
    EXPECT_EQ(d->edtHGHandlingCharge->text(), QStringLiteral("50.00"));
    EXPECT_EQ(d->edtAgencyFee->text(), QStringLiteral("0.00"));
    // A typed fee stays until the bonds change; a removal asked and declined still prices again.
    d->edtHGHandlingCharge->setText(QStringLiteral("1.00"));
    // A bond has to be current for the removal to ask about it. The question is declined, both
    // bonds stay, and yet the typed 1.00 gives way to the priced 50.00, because pricing runs after
    // the question whatever the answer.
    d->lstHgBond->setCurrentItem(d->lstHgBond->topLevelItem(0));
    testing_support::RefuseBoxesDuring([&] { d->btnRemoveClick(); });
    EXPECT_EQ(d->lstHgBond->topLevelItemCount(), 2);
    EXPECT_EQ(d->edtHGHandlingCharge->text(), QStringLiteral("50.00"));

    // Marks the line as finished in the back office and opens a new dialog. The zero fees come
    // from the line's status, as the fee rows are still there.
    bo_.exec(QStringLiteral("update tinstructionstock set c_deal_execute_status = '3' where l_daily_instruction_no = "
                            "956003"));
    auto done = Dialog();
    EXPECT_EQ(done->edtHGServiceCharge->text(), QStringLiteral("0.00"));
    EXPECT_EQ(done->edtHGHandlingCharge->text(), QStringLiteral("0.00"));
}

// Submits the deal in states that lack something and compares the first box and the result. It
// then counts the records, so that a refusal which still wrote or sent something is caught too.
TEST_F(RepoDesk, SubmitRefusesWhatTheDealLacks)
{
    // The setup alters the back office before the dialog loads, the edit alters the loaded dialog.
    // An empty first text means that no box may appear, and a result of 1 marks an accepted
    // submit.
    struct Case {
        const char* name;
        const char* setup;  // run on the back office first
        std::function<void(TfrmHGDealOp*)> edit;
        int kind;
        QString first;  // the first line of the first box
        int result;
    };
    // The order of the last two rows matters. The first of them submits 100 on top of 1900 dealt,
    // exactly the tolerated 2000, and leaves a pending record. The second then finds 1900 + 100 +
    // 100 = 2100 and is asked.
    const Case cases[] = {
        {"zero amount", "", [](TfrmHGDealOp* d) { d->edtHgTradeBalance->setText(QStringLiteral("0")); }, 0,
         QStringLiteral("当前债券回购指令交易确认的成交金额为0！"), 0},
        {"the line dealt meanwhile",
         "update tinstructionstock set c_deal_execute_status = '3' where l_daily_instruction_no = 956003", nullptr, 0,
         QStringLiteral("该条指令状态不对,不能确认"), 0},
        {"a financing repo without bonds", "", [](TfrmHGDealOp* d) { d->SetBonds({}); }, 0,
         QStringLiteral("该条指令执行确认失败，缺少抵押券信息。"), 0},
        {"both dates moved: one question", "",
         [](TfrmHGDealOp* d) {
             // Both dates move by a day, each away from the one the system worked out. The
             // question expected first is about the first leg, and declining it has to end the
             // submit.
             d->dtpFirstSettleDate->setDate(d->SystemFirstDate.addDays(1));
             d->dtpSecondSettleDate->setDate(d->SystemSecondDate.addDays(1));
         },
         0, QStringLiteral("首次交割日不是系统计算的日期"), 0},
        {"for review, pending and dealt at the tolerance", "", nullptr, 1, QString(), 1},
        {"for review again, the first one pending: above the tolerance, asked", "", nullptr, 1,
         QStringLiteral("录入的待复核+已成交量(2100万元)将超过指令容忍限量(2000万元)，是否继续？"), 0},
    };
    for (const Case& c : cases) {
        if (*c.setup)
            bo_.exec(QString::fromUtf8(c.setup));
        auto d = Dialog();
        if (c.edit)
            c.edit(d.get());
        // Neither of the two results a submit gives in this table, so a lambda that did not run
        // cannot look like a refusal.
        int result = -1;
        QStringList seen = testing_support::RefuseBoxesDuring([&] { result = d->SubmitRepoDeal(c.kind); });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(seen.isEmpty() ? QString() : seen.first().section(QLatin1Char('\n'), 0, 0).trimmed(), c.first) << c.name;
        // Rows with a setup have marked the line as finished. It goes back to '2' so that the next
        // dialog loads a line that can still be dealt.
        if (*c.setup)
            bo_.exec(QStringLiteral("update tinstructionstock set c_deal_execute_status = '2' where "
                                    "l_daily_instruction_no = 956003"));
    }
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tcheckbankrealdeal where l_daily_instruction_no = 956003 and "
                                   "c_check_status = '1'")),
              QStringLiteral("1"))
        << "only the deal at the tolerance was entered for review";
    // The instruction's two bonds were stored with the review record under the dialog's deal
    // number. Bonds left behind by a refused submit would raise the count.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tcheckdealhgmortagage where vc_deal_no = 'R1'")),
              QStringLiteral("2"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tbankrealdeal where l_daily_instruction_no = 956003")),
              QStringLiteral("1"))
        << "no deal was sent";

    // A reverse repo without bonds: 10115 "0" refuses, "1" asks.
    As(QStringLiteral("3"));
    for (const char* p : {"0", "1"}) {
        SetSysParam(10115, QString::fromLatin1(p));
        auto d = Dialog(QStringLiteral("1"), 957002, 311);
        d->SetBonds({});
        // Both settings end with 0, once by refusal and once because the question is declined. The
        // result cannot tell them apart, so the beginning of the box text is compared below.
        QStringList seen = testing_support::RefuseBoxesDuring([&] { EXPECT_EQ(d->SubmitRepoDeal(0), 0); });
        ASSERT_FALSE(seen.isEmpty()) << p;
        EXPECT_EQ(seen.first().startsWith(QStringLiteral("该条指令执行确认失败")), *p == '0') << seen.first().toStdString();
        EXPECT_EQ(seen.first().startsWith(QStringLiteral("提示：当前银行间融券回购业务没有选择抵押债券")), *p == '1')
            << seen.first().toStdString();
    }
}

// Follows one deal through its life: confirmed in the dialog, refused as a duplicate, then
// reversed together with two others. Later steps count on the rows and statuses left by earlier
// ones.
TEST_F(RepoDesk, ADealConfirmedOnTheLineIsBookedAndReversed)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    Pick(m, QStringLiteral("956003"));
    // Arms a handler for the dialog and then opens it by the double click, in that order because
    // the dialog is modal. The deal number is replaced by a known one, so that the booked row can
    // be found afterwards.
    const auto confirm = [&](const QString& DealNo, const QString& Amount, int Boxes, QStringList& Seen) {
        testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&, DealNo, Amount, Boxes](QWidget* w) {
            auto* d = static_cast<TfrmHGDealOp*>(w);
            EXPECT_FALSE(d->edtHgDealNo->text().isEmpty()) << "a number drawn for the deal";
            d->edtHgDealNo->setText(DealNo);
            d->edtHgTradeBalance->setText(Amount);
            // Brings the maturity amount in line with the new trade amount. Without it the dialog
            // would submit the figure worked out for the original 100.
            d->CalcBackBalance();
            testing_support::AnswerBoxes(&Seen, Boxes);
            d->btnDeal->click();
            // A refused deal leaves the dialog open. It is cancelled then, so that the double
            // click returns and the test fails on its checks instead of hanging.
            if (d->isVisible())
                d->btnDealCancel->click();
        });
        m->dbgdInstrInfoDblClick();
    };
    QStringList seen;
    confirm(QStringLiteral("IB0001"), QStringLiteral("50"), 2, seen);
    // 50 of the last 100 万元: the bonds' total differs, asked; afterwards 97.5 % done, asked too.
    ASSERT_EQ(Count(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'IB0001' and c_source = '2' and "
                                   "c_status = '3' and en_balance = 500000 and l_trade_rival_no = 1")),
              QStringLiteral("1"))
        << seen.join(u'/').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("该指令已完成90%以上，是否置为完成？"))) << seen.join(u'/').toStdString();
    const QString serial = Count(QStringLiteral("select l_serial_no from tbankrealdeal where vc_deal_no = 'IB0001'"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tdealhgmortagage where l_serial_no = %1").arg(serial)),
              QStringLiteral("2"));
    // Two settlement rows in date order: 500,000 in, then 500,000 × 1.85 / 100 × 7 / 365 = 177.39
    // more going out. The cast to integer drops the cents and gives 500177.
    EXPECT_EQ(Count(QStringLiteral("select group_concat(c_cash_direction || ':' || cast(en_settle_balance as integer), ',') "
                                   "from (select * from tpendsettle where vc_original_no = '%1' order by "
                                   "l_cash_enable_change_date)")
                        .arg(serial)),
              QStringLiteral("1:500000,2:500177"))
        << "a financing repo takes the cash first and pays it back with the interest";
    EXPECT_EQ(Count(QStringLiteral("select c_deal_execute_status from tinstructionstock where l_daily_instruction_no = "
                                   "956003")),
              QStringLiteral("3"))
        << "置为完成 answered yes: " << seen.join(u'/').toStdString();

    // The same deal number again is the back office's refusal, whatever the station sends.
    TkwPackage again;
    // Built by hand instead of by the dialog, so that none of the station's own checks stand
    // between the duplicate number and the service.
    for (const auto& [k, v] :
         std::initializer_list<std::pair<const char*, const char*>>{{"l_daily_instruction_no", "956003"},
                                                                    {"l_index_daily_modify", "1"},
                                                                    {"l_basecombi_id", "121"},
                                                                    {"vc_inter_code", "R014IB"},
                                                                    {"vc_deal_no", "IB0001"},
                                                                    {"en_balance", "100000"},
                                                                    {"en_rate", "1.85"},
                                                                    {"en_first_clear_balance", "100000"},
                                                                    {"en_second_clear_balance", "100035"},
                                                                    {"BondCount", "0"}})
        again.SetValue(QString::fromLatin1(k), QString::fromLatin1(v));
    // Answering yes had marked the line as finished. Both tables go back to '2' so that the
    // repeated deal number, and not the status, is what the service objects to.
    bo_.exec(
        QStringLiteral("update tinstructionstock set c_deal_execute_status = '2' where l_daily_instruction_no = 956003"));
    bo_.exec(QStringLiteral("update tinstruction set c_deal_execute_status = '2' where l_daily_instruction_no = 956003"));
    QString reply;
    EXPECT_LT(CallService(QStringLiteral("svc_realdeal"), again.GetText(), reply), 0);
    EXPECT_EQ(reply, QStringLiteral("(-3)存在相同成交编号的已成交记录！"));

    // Three deals, each with a settlement instruction the dealer must agree to: asked once.
    bo_.exec(QStringLiteral("update tbankrealdeal set vc_instrid = 'ZZD95601', l_instr_date = l_date where vc_deal_no = "
                            "'IB0001'"));
    // Copies of IB0001 under serial numbers of their own, with 100 units and 10,000 yuan each.
    // They go straight into the table, so the line's dealt totals do not include them, which
    // explains the figures after the reversal.
    for (const char* no : {"IB0002", "IB0003"})
        bo_.exec(QStringLiteral("insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                                "l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, vc_inter_code, "
                                "c_entrust_direction, c_busin_class, l_deal_amount, en_deal_balance, en_balance, "
                                "c_source, c_status, c_cancel_flag, vc_instrid, l_instr_date, l_operator_no) select "
                                "nextval('seqrealdealno'), l_date, '%1', 956003, 1, 1, 1, 121, 'R014IB', '5', '2', 100, "
                                "10000, 10000, '2', '3', '0', 'ZZD95601', l_date, 2 from tbankrealdeal where vc_deal_no "
                                "= 'IB0001'")
                     .arg(QLatin1String(no)));
    m->RefreshInstructions();
    Pick(m, QStringLiteral("956003"));
    QTableView* deals = m->dbgdOutDeal;
    ASSERT_GE(m->kwqryOutInstrDeal->RecordCount(), 4);
    // Starts from an empty selection and picks by the prefix "IB". The seeded deal TARN1102 on the
    // same line is thereby left out of the reversal.
    deals->selectionModel()->clearSelection();
    QStringList mine;
    for (int r = 0; r < m->kwqryOutInstrDeal->RecordCount(); ++r) {
        const QString no = static_cast<TDataGridModel*>(m->dsOutInstrDeal)->Raw(r, QStringLiteral("vc_deal_no"));
        if (no.startsWith(QStringLiteral("IB"))) {
            deals->selectionModel()->select(m->dsOutInstrDeal->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            mine << no;
        }
    }
    ASSERT_EQ(mine.size(), 3);
    // "确定要回溯所选的成交记录吗?" yes, then the settlement question: no, for all three.
    seen.clear();
    // Three boxes follow one another, and each handler arms the next before it clicks its button.
    // Arming all of them up front would not tie an answer to its box: yes, then no, then close.
    testing_support::WhenModal([&](QWidget* box) {
        seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::RefuseBoxesDuring([] {});
        testing_support::WhenModal([&](QWidget* question) {
            seen << testing_support::BoxText(question).section(QLatin1Char('\n'), 0, 0);
            testing_support::WhenModal([&](QWidget* result) {
                seen << testing_support::BoxText(result);
                testing_support::CloseBox(result);
            });
            question->findChild<QPushButton*>(QStringLiteral("btnNo"))->click();
        });
        box->findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
    });
    m->btnDealRollBackClick();
    ASSERT_EQ(seen.size(), 3) << seen.join(u'/').toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("结算指令已经生成，是否继续回溯成交？"));
    // One question covered the selection, but the result names each deal. Three mentions show that
    // declining held back all three and not just the first.
    EXPECT_EQ(seen[2].count(QStringLiteral("的成交记录结算指令已经生成不能回溯")), 3) << seen[2].toStdString();
    EXPECT_EQ(
        Count(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no like 'IB%' and c_cancel_flag = '0'")),
        QStringLiteral("3"));
    // Yes: all three go, the line's figures with them.
    Pick(m, QStringLiteral("956003"));
    // The line was picked again, so the deal rows are selected afresh. This time the answers
    // accept both questions, and no result box is expected after them.
    for (int r = 0; r < m->kwqryOutInstrDeal->RecordCount(); ++r)
        if (static_cast<TDataGridModel*>(m->dsOutInstrDeal)->Raw(r, QStringLiteral("vc_deal_no")).startsWith(u"IB"))
            deals->selectionModel()->select(m->dsOutInstrDeal->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    m->btnDealRollBackClick();
    EXPECT_EQ(seen, (QStringList{"确定要回溯所选的成交记录吗?", "结算指令已经生成，是否继续回溯成交？"}));
    EXPECT_EQ(
        Count(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no like 'IB%' and c_cancel_flag = '0'")),
        QStringLiteral("0"));
    // Only the three: the line keeps the seeded deal's 1,900 万元 less what the two fixture rows
    // (never booked on the line) took back.
    EXPECT_EQ(Count(QStringLiteral("select vc_deal_no from tbankrealdeal where l_daily_instruction_no = 956003 and "
                                   "c_cancel_flag = '0'")),
              QStringLiteral("TARN1102"));
    // The seeded 19,000,000 and 190,000 less 2 × 10,000 and 2 × 100 give 18,980,000 and 189,800.
    // IB0001 leaves no trace, since its 500,000 was added on booking and taken off again.
    EXPECT_EQ(Count(QStringLiteral("select cast(en_today_deal_balance as integer) || '/' || "
                                   "cast(l_today_deal_amount as integer) from tinstructionstock where "
                                   "l_daily_instruction_no = 956003")),
              QStringLiteral("18980000/189800"));

    // The two settlement rows of IB0001 must not stay open, or cash would still be expected for a
    // deal that has been reversed.
    EXPECT_EQ(
        Count(QStringLiteral("select count(*) from tpendsettle where vc_original_no = '%1' and c_status = '1'").arg(serial)),
        QStringLiteral("0"));
}

// Three grounds for not reversing: the source of a deal, checked by the window before sending; a
// settled deal, refused by the service; and the settlement library's answers, asked directly.
TEST_F(RepoDesk, ReversalsRefuseImportedSettledAndForbiddenDeals)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    // By line: one imported deal stops it before anything is sent.
    Pick(m, QStringLiteral("956002"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    // Reverses by line, so one imported deal among the line's deals blocks the whole of it. The
    // second box comes after the yes to the first.
    m->btnRollbackClick();
    EXPECT_EQ(seen, (QStringList{"确定要回溯该条指令吗?",
                                 "该指令的成交信息中存在数据来源为接口导入的成交记录，不允许按指令回溯！"}));
    // A settled deal: the service refuses it, whatever the station asked.
    bo_.exec(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_fund_id, l_basecombi_id, en_settle_balance, "
                            "c_status, c_busin_class, c_cashsettle_flag, l_relate_no) values (%1, '95602', 1, 121, "
                            "19000000, '1', '2', '2', 0)")
                 .arg(today_));
    Pick(m, QStringLiteral("956003"));
    // The first row is the seeded deal with serial 95602, the one for which a settled row was just
    // inserted. The message names it by its deal number TARN1102 and the reason by its serial.
    m->dbgdOutDeal->selectRow(0);
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    m->btnDealRollBackClick();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].trimmed(),
              QStringLiteral("序号为：TARN1102的成交记录回溯失败：成交记录(95602)已交收，需要先交收回溯！"));
    EXPECT_EQ(Count(QStringLiteral("select c_cancel_flag from tbankrealdeal where l_serial_no = 95602")),
              QStringLiteral("0"));
    // The library's answers by the stored settlement instructions; none for an empty id.
    const QString day = QString::number(today_);
    // The three answers are 1, -1 and 0. An id holding a quote gets the same 0 as an empty one, so
    // the character must not upset the lookup.
    EXPECT_EQ(AskSettlementLibrary(QStringLiteral("ZZD95601"), day), 1);
    EXPECT_EQ(AskSettlementLibrary(QStringLiteral("ZZD95603"), day), -1);
    EXPECT_EQ(AskSettlementLibrary(QStringLiteral("ZZD'0"), day), 0);
    EXPECT_EQ(AskSettlementLibrary(QString(), day), 0);
}

// A back office that refuses a reversal in its reply's row: by line and by deal the user reads
// the failure with the service's text, not the success.
TEST_F(RepoDesk, AReversalRefusedInTheReplysRowIsShownAsFailed)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    // Both reversal services are given a handler that refuses in the reply's row. The call itself
    // succeeds, so a window that looks at the call's outcome alone would report success.
    for (const char* service : {"svc_bankreverse", "svc_bankdealrev"})
        bo_.services().add(QString::fromLatin1(service), [](const ServiceRequest&) {
            return ServiceReply::carray(servicekit::ErrReply(6, QStringLiteral("额度冻结中")));
        });
    // Holds the two click handlers as member pointers, so one loop covers both ways of reversing.
    // The same service text has to follow the prefix of each.
    const struct {
        const char* name;
        void (TfrmDealMgnt::*click)();
        const char* shown;
    } cases[] = {
        {"by line", &TfrmDealMgnt::btnRollbackClick, "该条指令回溯失败:额度冻结中"},
        {"by deal", &TfrmDealMgnt::btnDealRollBackClick, "序号为：TARN1102的成交记录回溯失败：额度冻结中"},
    };
    for (const auto& c : cases) {
        Pick(m, QStringLiteral("956003"));
        m->dbgdOutDeal->selectRow(0);
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 2);
        (m->*c.click)();
        ASSERT_EQ(seen.size(), 2) << c.name;
        EXPECT_EQ(seen[1].trimmed(), QString::fromUtf8(c.shown)) << c.name;
    }
}

// Locks a repo line through its dialog, unlocks it, locks a bond sell, and then tries what must
// not lock. The pledge rows are read after each step, since the lock flag alone would not show
// them.
TEST_F(RepoDesk, ALockedRepoLineRegistersTheBondsChosen)
{
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    const int row = RowOf(m, QStringLiteral("956003"));
    ASSERT_GE(row, 0);
    auto* model = static_cast<TDataGridModel*>(m->dsInstrInfo);
    // The pledged bonds are chosen in the lock dialog; what is left of each lock is listed.
    QStringList listed;
    // Ticking a repo line opens the deal dialog in its locking form, told apart by its title. The
    // faces offered are noted before the confirming click.
    testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&](QWidget* w) {
        auto* d = static_cast<TfrmHGDealOp*>(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("质押式回购质押券锁定"));
        for (const TPledgedBond& b : d->Bonds())
            listed << b.InterCode + QLatin1Char(':') + QString::number(b.Face);
        d->btnDeal->click();
    });
    m->LockTicked(row, true);
    EXPECT_EQ(listed, (QStringList{"240001IB:100", "240205IB:100"}));
    EXPECT_EQ(Count(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = 956003")),
              QStringLiteral("1"));
    // Traced: 100 万元 listed is 10,000 units of 100 yuan. Added to the 120,000 already pledged this
    // gives 130,000, and for the other bond 80,000 + 10,000 = 90,000.
    EXPECT_EQ(Count(QStringLiteral("select group_concat(vc_inter_code || ':' || cast(l_mortagage_amount as integer) || ':' "
                                   "|| cast(l_deal_mortagage_amount as integer), ',') from (select * from "
                                   "tentrusthgmortagage where l_daily_instruction_no = 956003 and c_status = '1' order "
                                   "by vc_inter_code)")),
              QStringLiteral("240001IB:130000:120000,240205IB:90000:80000"))
        << "the listed remainder plus what the deals pledged: a re-lock does not grow";
    // The two rows that the new lock replaces are kept under status '2' and not deleted, so
    // queries for the lock in force have to filter on '1'.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tentrusthgmortagage where l_daily_instruction_no = 956003 and "
                                   "c_status = '2'")),
              QStringLiteral("2"));
    // Cleared: unlocked, the bonds released.
    m->LockTicked(row, false);
    EXPECT_EQ(Count(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = 956003")),
              QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tentrusthgmortagage where l_daily_instruction_no = 956003 and "
                                   "c_status = '1'")),
              QStringLiteral("0"));
    // A bond sell registers its sale rows not fully dealt.
    m->LockTicked(RowOf(m, QStringLiteral("956002")), true);
    // A sell needs no dialog: its own bond is registered, 50,000 units with 30,000 of them dealt,
    // which leaves 20,000 locked.
    EXPECT_EQ(Count(QStringLiteral("select vc_inter_code || ':' || cast(l_mortagage_amount as integer) || ':' || "
                                   "cast(l_deal_mortagage_amount as integer) from tentrusthgmortagage where "
                                   "l_daily_instruction_no = 956002 and c_status = '1'")),
              QStringLiteral("240205IB:50000:30000"));
    Q_UNUSED(model);
    // In the history tables the tick goes back.
    m->HistoryMode = true;
    EXPECT_EQ(
        FirstLines(testing_support::RefuseBoxesDuring([&] { m->LockTicked(RowOf(m, QStringLiteral("956001")), true); })),
        QStringList{"警告：当前是历史指令查询，不允许做锁定指令的操作！"});
    // Switched off again before the next check, so that the refusal there comes from the
    // operator's rights and not from the history mode.
    m->HistoryMode = false;
    // lina may not lock zhangwei's line, whatever statement her station sends.
    As(QStringLiteral("3"));
    EXPECT_THROW(ExecuteSQL(QStringLiteral("begin update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = "
                                           "956001; commit; exception when others then rollback; raise; end;"),
                            20),
                 std::exception);
    EXPECT_EQ(Count(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = 956001")),
              QStringLiteral("0"));
}

}  // namespace

namespace {

// zhangwei's bond buy 956001 (class "2" of 60405): 100,000 face units at 101.25 with 2.12
// interest need 1,033.7 万元 against 500 万元 of his unit's cash; his bond sell 956002 needs
// 20,000 units of 240205IB against 1,000.
TEST_F(RepoDesk, LockChecksAskOrRefuseAShortfall)
{
    // 5,000,000 yuan is the 500.0000 万元 the questions quote. The second cash field is set to 0 so
    // that it cannot add to the available amount.
    bo_.exec(QStringLiteral("update tassetday set en_current_cash = 5000000, en_tn_cash = 0 where l_asset_id = 12"));
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    // The two parameters and the fund's points are the inputs, and yes tells how the question is
    // answered. The last two fields are the text and the lock state that must result.
    struct Case {
        const char* name;
        const char* line;
        const char* p60030;
        const char* p60031;
        const char* points;  // fund 1's position-control points
        bool yes;
        QString question;
        bool locked;
    };
    // A cut-off of 240000 lies after any time of day and 0 before it, so the second reading does
    // not depend on when the test runs. Only that reading names the needed amount: 100,000 ×
    // (101.25 + 2.12) = 10,337,000 yuan. The final text lacks "是否继续", as rule 40902 leaves nothing
    // to answer.
    const Case cases[] = {
        {"cash: without the second reading", "956001", "0", "140000", "", true,
         QStringLiteral("将被锁定的指令剩余金额大于可用金额(500.0000 万元)，是否继续？"), true},
        {"cash: read again before the cut-off, still short", "956001", "1", "240000", "", false,
         QStringLiteral("将被锁定的指令剩余金额(1,033.7000 万元)大于可用金额(500.0000 万元)，是否继续？"), false},
        {"cash: after the cut-off", "956001", "1", "0", "", false,
         QStringLiteral("将被锁定的指令剩余金额大于可用金额(500.0000 万元)，是否继续？"), false},
        {"bonds: the fund lets the shortfall through", "956002", "0", "140000", "", false,
         QStringLiteral("将被锁定的指令剩余数量(200 万元)大于可用数量(10 万元)，是否继续？"), false},
        {"bonds: rule 40902 forbids it", "956002", "0", "140000", "3", false,
         QStringLiteral("将被锁定的指令剩余数量(200 万元)大于可用数量(10 万元)"), false},
    };
    bo_.exec(
        QStringLiteral("update tunitstock set l_current_amount = 1000, l_usable_amount = 1000 where l_unit_id = 95622"));
    for (const Case& c : cases) {
        SetSysParam(60030, QString::fromLatin1(c.p60030));
        SetSysParam(60031, QString::fromLatin1(c.p60031));
        Exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '%1' where l_fund_id = 1")
                 .arg(QLatin1String(c.points)),
             QStringLiteral("tfundinfo"));
        // The first case ends with 956001 locked. Both flags are cleared and the list is read
        // again, so that each case ticks a line that starts unlocked.
        bo_.exec(
            QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no in (956001, 956002)"));
        m->RefreshInstructions();
        const int row = RowOf(m, QString::fromLatin1(c.line));
        ASSERT_GE(row, 0) << c.name;
        // Ticked in the grid as the dealer ticks it: the lock follows once the edit is done.
        auto* model = static_cast<TDataGridModel*>(m->dsInstrInfo);
        // The tick column is found by its checkable flag and not by a fixed number, so a change in
        // the column order does not break the test.
        int column = -1;
        for (int k = 0; k < model->columnCount() && column < 0; ++k)
            if (model->flags(model->index(row, k)) & Qt::ItemIsUserCheckable)
                column = k;
        ASSERT_GE(column, 0);
        // Setting the check state just finishes the edit, and the lock itself comes from a queued
        // event. Without processEvents the question would not have appeared when the lambda
        // returns.
        const auto tick = [&] {
            model->setData(model->index(row, column), Qt::Checked, Qt::CheckStateRole);
            QCoreApplication::processEvents();
        };
        QStringList seen;
        if (c.yes) {
            testing_support::AnswerBoxes(&seen, 1);
            tick();
        } else {
            seen = testing_support::RefuseBoxesDuring(tick);
        }
        EXPECT_EQ(FirstLines(seen), QStringList{c.question}) << c.name;
        EXPECT_EQ(Count(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = %1")
                            .arg(QLatin1String(c.line))),
                  c.locked ? QStringLiteral("1") : QStringLiteral("0"))
            << c.name;
        // The grid has to agree with the database. After a refusal the tick the dealer set must
        // have been taken back.
        EXPECT_EQ(model->IsTicked(row), c.locked) << c.name;
    }
}

}  // namespace

namespace {

// The complete mark a station writes itself: only to "3", only on the dealer's own lines and
// the pre-instruction one of them came from, whatever statement the station sends.
TEST_F(RepoDesk, StationsMarkOnlyTheirOwnLinesComplete)
{
    bo_.exec(QStringLiteral("insert into tpreinstruction (l_instruction_no, l_index_modify_instruction, l_fund_id) "
                            "select l_instruction_no, l_index_modify_instruction, l_fund_id from tinstruction where "
                            "l_daily_instruction_no = 956001"));
    const QString pre = Count(QStringLiteral("select l_instruction_no from tinstruction where l_daily_instruction_no = "
                                             "956001"));
    struct Case {
        const char* op;
        QString sql;
        bool taken;
    };
    // Operator "3" fails even with the permitted value "3", because the line is not his. Operator
    // "2" fails on his own line with "2" and succeeds once the statement writes "3" and nothing
    // else.
    const Case cases[] = {
        {"3", QStringLiteral("update tinstruction set c_deal_execute_status = '3' where l_daily_instruction_no = 956001"),
         false},
        {"3",
         QStringLiteral("update tinstructionstock set c_deal_execute_status = '3' where l_daily_instruction_no = 956001"),
         false},
        {"3", QStringLiteral("update tpreinstruction set c_deal_execute_status = '3' where l_instruction_no = ") + pre,
         false},
        {"2", QStringLiteral("update tinstruction set c_entrust_execute_status = '2' where l_daily_instruction_no = 956001"),
         false},
        {"2",
         QStringLiteral("update tinstructionstock set c_deal_execute_status = '2' where l_daily_instruction_no = 956001"),
         false},
        {"2",
         QStringLiteral("update tinstructionstock set c_deal_execute_status = '3', c_entrust_execute_status = '3' where "
                        "l_daily_instruction_no = 956001"),
         true},
        {"2", QStringLiteral("update tpreinstruction set c_deal_execute_status = '3' where l_instruction_no = ") + pre,
         true},
    };
    for (const Case& c : cases) {
        As(QString::fromLatin1(c.op));
        // Assumed to be taken until an exception says otherwise. The block rolls back and raises
        // again, so a refusal reaches the caller here instead of ending quietly inside the block.
        bool taken = true;
        try {
            ExecuteSQL(QStringLiteral("begin ") + c.sql +
                           QStringLiteral("; commit; exception when others then rollback; raise; end;"),
                       20);
        } catch (const std::exception&) {
            taken = false;
        }
        EXPECT_EQ(taken, c.taken) << c.op << ": " << c.sql.toStdString();
    }
    As(QStringLiteral("2"));
}

// Reversing review records on the confirmation page voids them by their deal numbers as values:
// one with a quote is voided like the other, and the statement sent is the same for both.
TEST_F(RepoDesk, ReversedReviewRecordsAreVoidedByTheirDealNumbers)
{
    // The parameter and the menu right are set before the form is built, because the page decides
    // on opening whether it needs review. NeedCheck is asserted further down to prove that it took
    // them.
    SetSysParam(60037, QStringLiteral("2"));
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '45' where l_operator_no = 2 and vc_menu_no = '5910'"));
    // The doubled quote stores the number as IB'Q1. Pasted into a statement it would end the
    // string early, so this record tells values apart from text. The second record differs in
    // status as well, '3' against '1'.
    bo_.exec(QStringLiteral("insert into tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                            "l_fund_id, l_basecombi_id, c_entrust_direction, vc_inter_code, en_balance, "
                            "l_stock_serial_no, c_busin_class, l_index_daily_modify, l_input_operator, c_check_status) "
                            "values (9911, %1, 'IB''Q1', 956003, 1, 121, '5', 'R014IB', 1000000, 1, '2', 1, 2, '1'), "
                            "(9912, %1, 'IBQ2', 956003, 1, 121, '5', 'R014IB', 1000000, 1, '2', 1, 2, '3')")
                 .arg(today_));
    TfrmDealMgnt* m = Deals();
    ASSERT_TRUE(m);
    Pick(m, QStringLiteral("956003"));
    ASSERT_TRUE(m->NeedCheck);
    // The roll-back button works on the deals or on the review records depending on the page in
    // front. It has to be the review page before the button is clicked.
    m->pgTradeInfo->SetActivePage(m->tsCheck);
    m->chkCheckCancel->setChecked(true);
    m->QueryCheckDeals(956003, 1, 2, QString::number(today_), 1);
    ASSERT_EQ(m->kwqryCheckDealInfo->RecordCount(), 2);
    for (int r = 0; r < 2; ++r)
        m->dbgrdhCheckDealInfo->selectionModel()->select(m->dsCheckDealInfo->index(r, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The gate notes each query and passes it on, so the statements can be inspected while the
    // records are really changed.
    testing_support::FakeQueryGate gate;
    gate.setHandler(&testing_support::ForwardedGateReply);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(m->btnDealRollBack, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("确定要回溯所选的复核记录吗?")});
    EXPECT_EQ(Count(QStringLiteral("select group_concat(vc_deal_no || c_check_status, ',') from (select vc_deal_no, "
                                   "c_check_status from tcheckbankrealdeal where l_serial_no in (9911, 9912) order by 1)")),
              QStringLiteral("IB'Q14,IBQ24"));
    const QStringList sent = gate.queries().filter(QStringLiteral("update tcheckbankrealdeal"));
    ASSERT_EQ(sent.size(), 2) << gate.queries().join(u'\n').toStdString();
    // Equal texts for two different numbers mean that the number is not part of the statement. The
    // next check confirms it by looking for the prefix both numbers share.
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_FALSE(sent[0].contains(QStringLiteral("IB"))) << sent[0].toStdString();
}

// 交易复核 (DealMode "2") on zhangwei's repo line: a record already decided and his own are
// refused after the question, another dealer's opens the repo dialog in mode "12" with the
// record's keys (his own too when 30301 lets him); what the window refuses, the back office
// refuses a station's statement for as well.
TEST_F(RepoDesk, TheReviewRefusesWhatTheDealerMayNotDecide)
{
    SetSysParam(60037, QStringLiteral("2"));
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '45' where l_operator_no = 2 and vc_menu_no = '5910'"));
    // Three records by who entered them and their status: IBV1 by 3 and already '3', IBV2 by 2
    // himself and pending, IBV3 by 3 and pending. The rates and amounts also feed the footer
    // check.
    bo_.exec(QStringLiteral("insert into tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                            "l_fund_id, l_basecombi_id, c_entrust_direction, vc_inter_code, en_balance, "
                            "l_stock_serial_no, c_busin_class, l_index_daily_modify, l_input_operator, c_check_status, "
                            "en_rate) "
                            "values (9901, %1, 'IBV1', 956003, 1, 121, '5', 'R014IB', 1000000, 1, '2', 1, 3, '3', 2.1), "
                            "(9902, %1, 'IBV2', 956003, 1, 121, '5', 'R014IB', 1000000, 1, '2', 1, 2, '1', 2.3), "
                            "(9903, %1, 'IBV3', 956003, 1, 121, '5', 'R014IB', 2000000, 1, '2', 1, 3, '1', 2.5)")
                 .arg(today_));
    As(QStringLiteral("2"));
    desk_ = std::make_unique<TBankTradeForm>();
    desk_->resize(1300, 760);
    desk_->show();
    desk_->activateWindow();
    // The review page is there only for a dealer with the right set above. Checking the tab first
    // makes a missing right fail here and not at the null form behind it.
    ASSERT_TRUE(desk_->pgMain->isTabVisible(desk_->pgMain->indexOf(desk_->tsCheckBondTrade)));
    desk_->pgMain->SetActivePage(desk_->tsCheckBondTrade);
    TfrmDealMgnt* m = desk_->FCheckDealMgnt;
    ASSERT_TRUE(m);
    Pick(m, QStringLiteral("956003"));
    m->chkCheckCancel->setChecked(true);
    m->QueryCheckDeals(956003, 1, 2, QString::number(today_), 1);
    ASSERT_EQ(m->kwqryCheckDealInfo->RecordCount(), 3);
    // The sum line: the amounts in 万元 as their cells show them, the rate averaged.
    {
        // Amounts add up to 100 + 100 + 200 = 400.00 万元. The rate is a plain average, (2.1 + 2.3 +
        // 2.5) / 3 = 2.30; weighted by amount it would be 2.35.
        TGridFooter* footer = TDBGridEhFeatures::Of(m->dbgrdhCheckDealInfo)->Footer();
        ASSERT_TRUE(footer);
        const auto cell = [&](const char* Field) {
            return footer->TextOf(m->kwqryCheckDealInfo->FieldByName(QLatin1String(Field)).Index());
        };
        EXPECT_EQ(cell("en_balance"), QStringLiteral("400.00"));
        EXPECT_EQ(cell("en_rate"), QStringLiteral("2.30"));
        EXPECT_EQ(cell("vc_deal_no"), QString());
    }
    // The repo layout: rate and second leg shown and offered, prices hidden and not offered.
    auto* features = TDBGridEhFeatures::Find(m->dbgrdhCheckDealInfo);
    ASSERT_TRUE(features);
    EXPECT_TRUE(features->SelectVisible(QStringLiteral("en_rate")));
    EXPECT_FALSE(features->SelectVisible(QStringLiteral("en_first_net_price")));
    // Asks for the same line with 1 in place of 2 as the third argument, which switches the
    // columns to the bond layout. The second call below restores the repo layout and the three
    // records for the cases.
    m->QueryCheckDeals(956003, 1, 1, QString::number(today_), 1);
    EXPECT_TRUE(features->SelectVisible(QStringLiteral("en_first_net_price"))) << "the bond layout";
    EXPECT_FALSE(features->SelectVisible(QStringLiteral("en_rate")));
    m->QueryCheckDeals(956003, 1, 2, QString::number(today_), 1);

    // The opener is shared by the program, so it is replaced by one that notes its arguments and
    // opens nothing. The saved one is put back after the cases.
    TDealWindowOpener saved = ShowMortagageRepoDialog();
    QStringList opened;
    ShowMortagageRepoDialog() = [&opened](const QString& Code, const QString& Text, int) {
        opened << Code + QLatin1Char(':') + Text;
        return false;
    };
    struct Case {
        const char* dealNo;
        bool allowSelf;
        QString refusal;
        bool opens;
    };
    // IBV2 appears twice, and only AllowSelfCheck differs between the two rows. The refusal
    // therefore hangs on that flag and not on the record's own state.
    const Case cases[] = {
        {"IBV1", false, QStringLiteral("只能复核待复核和复核通过但确认失败的复核记录！"), false},
        {"IBV2", false, QStringLiteral("不能复核自己录入的指令！"), false},
        {"IBV3", false, QString(), true},
        {"IBV2", true, QString(), true},
    };
    const int no = m->kwqryCheckDealInfo->FieldByName(QStringLiteral("vc_deal_no")).Index();
    for (const Case& c : cases) {
        int row = -1;
        for (int r = 0; r < m->kwqryCheckDealInfo->RecordCount(); ++r)
            if (m->kwqryCheckDealInfo->TextAt(r, no).trimmed() == QLatin1String(c.dealNo))
                row = r;
        ASSERT_GE(row, 0) << c.dealNo;
        m->dbgrdhCheckDealInfo->selectionModel()->setCurrentIndex(
            m->dsCheckDealInfo->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m->AllowSelfCheck = c.allowSelf;
        opened.clear();
        QStringList seen;
        // The question comes before the refusal, even for a record that cannot be decided. The
        // number of answers to prepare is one or two accordingly.
        QStringList want{QStringLiteral("确定复核成交编号为") + QLatin1String(c.dealNo) + QStringLiteral("的复核记录么？")};
        if (!c.refusal.isEmpty())
            want << c.refusal;
        testing_support::AnswerBoxes(&seen, int(want.size()));
        m->dbgrdhCheckDealInfoDblClick();
        EXPECT_EQ(FirstLines(seen), want) << c.dealNo;
        if (c.opens) {
            const QString serial = QString::fromLatin1(c.dealNo) == QLatin1String("IBV3") ? QStringLiteral("9903")
                                                                                          : QStringLiteral("9902");
            // For IBV3 the text reads "12:", the date, then 1|IBV3|9903|956003|1|0|121: mode and
            // keys by which the dialog finds the record. Their order is fixed between the two
            // windows.
            EXPECT_EQ(
                opened,
                QStringList{QStringLiteral("12:%1|1|%2|%3|956003|1|0|121").arg(today_).arg(QLatin1String(c.dealNo), serial)})
                << c.dealNo;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.dealNo;
        }
    }
    ShowMortagageRepoDialog() = saved;

    // The statements a station might send instead.
    struct Write {
        const char* op;
        const char* set;
        const char* dealNo;
        bool taken;
    };
    // Refused in turn: his own record, one already decided, a decision signed with another
    // operator's number, and operator 3 deciding what he entered himself. The last row is the
    // legitimate decision and turns IBV3 to '3'.
    const Write writes[] = {
        {"2", "c_check_status = '2', l_check_operator = 2", "IBV2", false},
        {"2", "c_check_status = '2', l_check_operator = 2", "IBV1", false},
        {"2", "c_check_status = '2', l_check_operator = 3", "IBV3", false},
        {"3", "c_check_status = '3', l_check_operator = 3", "IBV3", false},
        {"2", "c_check_status = '3', l_check_operator = 2", "IBV3", true},
    };
    for (const Write& w : writes) {
        As(QString::fromLatin1(w.op));
        bool taken = true;
        try {
            ExecuteSQL(QStringLiteral("begin update tcheckbankrealdeal set %1 where vc_deal_no = '%2'; commit; "
                                      "exception when others then rollback; raise; end;")
                           .arg(QLatin1String(w.set), QLatin1String(w.dealNo)),
                       20);
        } catch (const std::exception&) {
            taken = false;
        }
        // The operator and the attempted values are printed, since the table gives these rows no
        // names.
        EXPECT_EQ(taken, w.taken) << w.op << ": " << w.set << " on " << w.dealNo;
    }
    // Deciding is the review pages' right ("5"), recording and voiding the confirmation pages'
    // ("4"): a dealer without "5" passes no other dealer's record (the deal service would book
    // the deal on that pass), an operator without the desk records and voids none.
    bo_.exec(QStringLiteral("insert into tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                            "l_fund_id, l_basecombi_id, c_entrust_direction, vc_inter_code, en_balance, "
                            "l_stock_serial_no, c_busin_class, l_index_daily_modify, l_input_operator, c_check_status) "
                            "values (9904, %1, 'IBV4', 956003, 1, 121, '5', 'R014IB', 1000000, 1, '2', 1, 3, '1')")
                 .arg(today_));
    // Takes away the "5" and leaves "4". As() runs for each statement below, so the reduced right
    // is in memory when it is tried.
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '4' where l_operator_no = 2 and vc_menu_no = '5910'"));
    // Status '2' and '5' are both tried for the dealer without the review right. Operator 4 then
    // tries to void a record and to enter one of his own.
    const std::pair<const char*, QString> rights[] = {
        {"2", QStringLiteral("update tcheckbankrealdeal set c_check_status = '2', l_check_operator = 2 where vc_deal_no = "
                             "'IBV4'")},
        {"2", QStringLiteral("update tcheckbankrealdeal set c_check_status = '5', l_check_operator = 2 where vc_deal_no = "
                             "'IBV4'")},
        {"4", QStringLiteral("update tcheckbankrealdeal set c_check_status = '4' where vc_deal_no = 'IBV4'")},
        {"4", QStringLiteral("insert into tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                             "l_input_operator) values (9905, %1, 'IBV5', 956003, 4)")
                  .arg(today_)},
    };
    for (const auto& [op, sql] : rights) {
        As(QString::fromLatin1(op));
        EXPECT_ANY_THROW(ExecuteSQL(QStringLiteral("begin ") + sql +
                                        QStringLiteral("; commit; exception when others then rollback; raise; end;"),
                                    20))
            << op << ": " << sql.toStdString();
    }
    As(QStringLiteral("2"));
    EXPECT_NO_THROW(ExecuteSQL(QStringLiteral("begin update tcheckbankrealdeal set c_check_status = '4' where vc_deal_no = "
                                              "'IBV1'; commit; exception when others then rollback; raise; end;"),
                               20))
        << "his confirmation pages void the records of his line";
    // States after all attempts: IBV1 voided, IBV3 decided, IBV2 and IBV4 still pending. A refused
    // statement that had left part of its work would show here.
    EXPECT_EQ(Count(QStringLiteral("select group_concat(vc_deal_no || c_check_status, ',') from (select vc_deal_no, "
                                   "c_check_status from tcheckbankrealdeal where vc_deal_no like 'IBV%' order by 1)")),
              QStringLiteral("IBV14,IBV21,IBV33,IBV41"));
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '45' where l_operator_no = 2 and vc_menu_no = '5910'"));
    // Loads the restored rights again. His own record IBV2 is then decided with full rights, so
    // parameter 30301 is what makes the difference from the refusal above.
    As(QStringLiteral("2"));
    SetSysParam(30301, QStringLiteral("1"));
    EXPECT_NO_THROW(ExecuteSQL(QStringLiteral("begin update tcheckbankrealdeal set c_check_status = '3', "
                                              "l_check_operator = 2 where vc_deal_no = 'IBV2'; commit; exception when "
                                              "others then rollback; raise; end;"),
                               20))
        << "30301 lets him decide his own";
}

// ---------------------------------------------------------------- credit lending

TEST(CreditDealFigures, RepaymentDaysAndTheLimitQuestions)
{
    // A 360-day year: 1,000 万元 at 3 % for 7 days.
    const double back = CreditBackBalance(1000, 3, 7);
    // Traced: 10,000,000 × 0.03 × 7 / 360 = 5,833.33 of interest. On the repos' 365-day year it
    // would be 5,753.42, so a mix-up of the two functions is caught.
    EXPECT_NEAR(std::round(back * 100) / 100, 10005833.33, 1e-6);
    EXPECT_NEAR(std::round((back - 1000 * 10000) * 100) / 100, 5833.33, 1e-6);
    EXPECT_EQ(QDate(2024, 2, 28).daysTo(QDate(2024, 3, 5)), 6) << "a leap February";

    // The counterparty's limit rows at "确认"; business date 2024-07-01.
    struct Limits {
        const char* name;
        QList<TCreditLimitRow> rows;
        QString question;
    };
    const QString fundExpired = QStringLiteral("【基金一】对该交易对手的授信额度已经到期，是否继续？");
    const QString companyExpired = QStringLiteral("【全公司】对该交易对手的授信额度已经到期，是否继续？");
    const QString notKept = QStringLiteral("该交易对手的授信额度没有维护，是否继续？");
    // A row with -1 speaks for the company, one with 1 for the fund. The fund's row decides
    // wherever it stands in the list, and the company's counts only without it. The expiry day
    // itself is still valid, 0 means no expiry, and three rows are treated like none.
    const Limits limits[] = {
        {"none kept", {}, notKept},
        {"the company's, no expiry", {{-1, 0}}, QString()},
        {"the company's, expired the day before", {{-1, 20240630}}, companyExpired},
        {"the company's, expiring that day", {{-1, 20240701}}, QString()},
        {"the fund's expired beside the company's", {{1, 20240630}, {-1, 0}}, fundExpired},
        {"the fund's listed second", {{-1, 0}, {1, 20240101}}, fundExpired},
        {"the fund's valid, the company's expired", {{1, 20241231}, {-1, 20240101}}, QString()},
        {"more than two", {{1, 0}, {-1, 0}, {2, 0}}, notKept},
    };
    for (const Limits& c : limits)
        EXPECT_EQ(CreditLimitQuestion(c.rows, QStringLiteral("基金一"), 20240701), c.question) << c.name;

    // An amount (万元) above the available limit (亿元) asks, in the dealer's unit.
    struct Over {
        double amount, limit;
        const char* style;
        QString question;
    };
    // 0.5 亿元 is 5,000 万元. 6,000 is above it and asks, in 万元 for style "0" and in 亿元 for "1", while
    // exactly 5,000 passes. A limit already overdrawn to -0.5 is exceeded even by 100.
    const Over overs[] = {
        {6000, 0.5, "0", QStringLiteral("拆借金额(6,000万元)超过了交易对手的授信额度(5,000万元)，是否继续？")},
        {6000, 0.5, "1", QStringLiteral("拆借金额(0.6亿元)超过了交易对手的授信额度(0.5亿元)，是否继续？")},
        {5000, 0.5, "0", QString()},
        {4000, 0.5, "1", QString()},
        {100, -0.5, "0", QStringLiteral("拆借金额(100万元)超过了交易对手的授信额度(-5,000万元)，是否继续？")},
    };
    for (const Over& c : overs)
        EXPECT_EQ(CreditOverLimitQuestion(c.amount, c.limit, QString::fromLatin1(c.style)), c.question)
            << c.amount << " against " << c.limit;
}

TEST(BankQuotaFrame, TextsAndExpiry)
{
    struct Case {
        const char *field, *value, *shown;
    };
    // The same stored value can read differently by field: -1 is the whole company as a fund name,
    // and an empty limit or a date of 0 means unlimited. Real figures get four decimals and dates
    // their dashes.
    const Case cases[] = {
        {"VC_FUND_NAME", "-1", "全公司"},
        {"EN_NETQUOTA_UP_LIMIT", "", "不限制"},
        {"EN_NETQUOTA_LOWER_LIMIT", "-0.5", "-0.5000"},
        {"EN_BUY_QUOTA", "3", "3.0000"},
        {"L_CREDIT_LIMIT", "0", "不限制"},
        {"L_CREDIT_LIMIT", "20240630", "2024-06-30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BankQuotaText(QLatin1String(c.field), QString::fromUtf8(c.value)), QString::fromUtf8(c.shown))
            << c.field << " " << c.value;
    // The business day is compared with the expiry strictly, so a limit is still good on its last
    // day. This agrees with the questions in the test above.
    EXPECT_TRUE(QuotaExpired(20240630, 20240701));
    EXPECT_FALSE(QuotaExpired(20240701, 20240701));
    EXPECT_FALSE(QuotaExpired(0, 20240701)) << "no expiry never runs out";
    // The flag is still empty for the first check, which selects the figures that count
    // instructions. Setting it to "1" switches to those that count deals.
    TBankQuotaFilter f;
    f.BusinClass = QStringLiteral("Z");
    f.FundId = 1;
    f.TradeRival = QStringLiteral("2");
    EXPECT_TRUE(BankQuotaSql(f).contains(QStringLiteral("en_inst_buy_available"))) << "outside a deal";
    f.DealFlag = QStringLiteral("1");
    EXPECT_TRUE(BankQuotaSql(f).contains(QStringLiteral("en_cj_buy_available")));
    EXPECT_TRUE(BankQuotaSql(f).contains(QStringLiteral("(b.l_fund_id = 1 or b.l_fund_id = -1)")));
    // Turns off both filters while FundId and TradeRival keep their values. The conditions have to
    // vanish from the statement because of the switches, not because the fields are empty.
    f.ByFund = false;
    f.ByRival = false;
    EXPECT_FALSE(BankQuotaSql(f).contains(QStringLiteral("l_fund_id = 1")));
    EXPECT_FALSE(BankQuotaSql(f).contains(QStringLiteral("a.l_rival_id = 2")));
}

// Builds on the repo desk for its hooks, form helpers and fees. Its Dialog hides the one of the
// base, so a test that wants the repo dialog has to name RepoDesk::Dialog.
class CreditDesk : public RepoDesk {
protected:
    void SetUp() override
    {
        RepoDesk::SetUp();
        RefreshMemStore(QStringLiteral("tstockinfo"));
    }
    std::unique_ptr<TfrmCreditDealOp> Dialog(const QString& Mode = QStringLiteral("1"), const QString& DealNo = QString(),
                                             const QString& Serial = QString())
    {
        auto d = std::make_unique<TfrmCreditDealOp>(nullptr, Mode);
        EXPECT_TRUE(d->LoadInstruction(today_, DealNo, Serial, 958101, 1, false));
        return d;
    }
    // Makes the row of the given fund current, "1" for the fund itself. If there is no such row
    // the current one stays and nothing is reported, so callers check the figures afterwards.
    static void PickQuota(TfmBankQuota* f, const QString& Fund)
    {
        for (int r = 0; r < f->RowCount(); ++r)
            if (f->dsBankQuota->Raw(r, QStringLiteral("l_fund_id")).trimmed() == Fund)
                f->dbgrBankQuota->setCurrentIndex(f->dsBankQuota->index(r, 0));
    }
};

TEST_F(CreditDesk, TheFrameListsTheLimitsLeft)
{
    // What the installation calls its accounts titles the account columns, as it does the windows.
    SetSysParam(60077, QStringLiteral("产品"));
    // Created after parameter 60077 is set, so that the column titles can take the installation's
    // word for an account.
    TfmBankQuota f(nullptr);
    f.RefreshQuotas();
    EXPECT_EQ(f.RowCount(), 0) << "nothing before a class is set";
    f.SetQuotaBusinessClass(QStringLiteral("Z"));
    f.FundId = 1;
    f.TradeRival = QStringLiteral("2");
    f.RefreshQuotas();
    ASSERT_EQ(f.RowCount(), 2) << "the company's and the fund's";
    // Finds the column by its field and returns an empty text for an unknown one. A missing field
    // then fails the comparison instead of dereferencing null.
    const auto title = [&f](const char* Field) {
        const TKwField* c = f.kwqryBankQuota->FindField(QLatin1String(Field));
        return c ? f.dsBankQuota->headerData(c->Index(), Qt::Horizontal).toString() : QString();
    };
    EXPECT_EQ(title("l_fund_id"), QStringLiteral("产品"));
    EXPECT_EQ(title("vc_fund_name"), QStringLiteral("产品名称"));
    EXPECT_EQ(title("en_sale_available"), QStringLiteral("拆出可用额度(亿元)"));
    EXPECT_EQ(f.dsBankQuota->data(f.dsBankQuota->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("全公司"));
    double available = 0;
    ASSERT_TRUE(f.CurrentAvailable(QStringLiteral("5"), available));
    // Outside a deal the undealt borrowing lines count too: 1 亿元 and 958006's 0.5.
    EXPECT_NEAR(available, 1.5, 1e-9);
    // The company's row was current until now and gave 1.5. The fund's own row is at -1, already
    // overdrawn by undealt instructions, and so shows that the figure follows the current row.
    PickQuota(&f, QStringLiteral("1"));
    ASSERT_TRUE(f.CurrentAvailable(QStringLiteral("5"), available));
    EXPECT_NEAR(available, -1, 1e-9);
    // Once deals alone count, the fund's row rises from -1 to 0.5 for direction "5". The refresh
    // reloads the list but has to return to the row that was current.
    f.DealFlag = QStringLiteral("1");
    f.RefreshQuotas();
    ASSERT_TRUE(f.CurrentAvailable(QStringLiteral("5"), available)) << "back on the fund's row";
    EXPECT_NEAR(available, 0.5, 1e-9) << "deals only";
    ASSERT_TRUE(f.CurrentAvailable(QStringLiteral("6"), available));
    EXPECT_NEAR(available, 1, 1e-9);
    // Without the counterparty filter rival 3's limits come in; fund 1's has run out.
    f.chkTradeRival->click();
    // The two rows of rival 3 join the two of rival 2. One of the four is past its expiry and is
    // the one expected in red.
    ASSERT_EQ(f.RowCount(), 4);
    int red = 0;
    for (int r = 0; r < f.RowCount(); ++r)
        if (f.dsBankQuota->data(f.dsBankQuota->index(r, 0), Qt::ForegroundRole).value<QColor>() == QColor(Qt::red))
            ++red;
    EXPECT_EQ(red, 1);
}

// What both deal dialogs take from their shared base, run over the repo and the credit lending:
// the handling fee on the amount shown and again on an amount the dealer leaves, the deal number
// refused with a quote, and the inputs parameter 10503 "1,4" leaves editable (rate and amounts,
// not the fees).
TEST_F(CreditDesk, BothDealDialogsPriceCheckAndOpenTheirInputsAlike)
{
    // Names the widgets of one dialog by their object names, together with the figures expected
    // from it. The loop can then work through the shared base type alone.
    struct Variant {
        const char* name;
        std::function<std::unique_ptr<TDealOpBase>()> open;
        const char *dealNo, *rate, *amount, *handling;
        QString handlingShown;  // on 100 万元 (repo) or 1 亿元 (lending)
        const char* typed;      // 万元
        QString handlingAfter;
    };
    // At 0.00005 the repo's 1,000,000 yuan cost 50 and 600,000 cost 30. For the lending
    // 100,000,000 cost 5,000 and 50,000,000 cost 2,500.
    const Variant variants[] = {
        {"repo", [this] { return std::unique_ptr<TDealOpBase>(RepoDesk::Dialog()); }, "edtHgDealNo", "edtHgRatio",
         "edtHgTradeBalance", "edtHGHandlingCharge", QStringLiteral("50.00"), "60.0000", QStringLiteral("30.00")},
        {"lending", [this] { return std::unique_ptr<TDealOpBase>(Dialog()); }, "edtCreditDealNo", "edtCreditRatio",
         "edtCreditTradeBalance", "edtCreditHandlingCharge", QStringLiteral("5,000.00"), "5000", QStringLiteral("2,500.00")},
    };
    AddMoneyMarketFees();
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        // Set on each pass, because the end of the loop narrows the list to "1,4". The second
        // dialog would otherwise open with its fees locked.
        SetSysParam(10503, QStringLiteral("1,2,3,4,5,6,7,8,9"));
        std::unique_ptr<TDealOpBase> d = v.open();
        const auto edit = [&](const char* Name) { return d->findChild<TCustomKwEdit*>(QLatin1String(Name)); };
        ASSERT_TRUE(edit(v.amount) && edit(v.handling) && edit(v.dealNo) && edit(v.rate));
        EXPECT_EQ(edit(v.handling)->text(), v.handlingShown);
        // The amount as the dealer leaves its edit.
        edit(v.amount)->setText(QString::fromLatin1(v.typed));
        // Starts as false so that the hook has to accept the amount expressly. An edit whose hook
        // does nothing would fail the check.
        bool valid = false;
        EXPECT_EQ(testing_support::RefuseBoxesDuring([&] { edit(v.amount)->OnValidate(edit(v.amount), valid); }),
                  QStringList{});
        EXPECT_TRUE(valid);
        EXPECT_EQ(edit(v.handling)->text(), v.handlingAfter);

        edit(v.dealNo)->setText(QStringLiteral("A'1"));
        EXPECT_EQ(FirstLines(testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(d->DealNoValidate()); })),
                  QStringList{"成交编号输入了不符合要求字符，请确认！"});
        edit(v.dealNo)->setText(QStringLiteral("A1"));
        EXPECT_TRUE(d->DealNoValidate());

        SetSysParam(10503, QStringLiteral("1,4"));
        // A second dialog is opened for the narrower list, since the first was set up under the
        // old one. The rate, the amount and the deal number stay open while the fee turns
        // read-only.
        std::unique_ptr<TDealOpBase> e = v.open();
        const auto in = [&](const char* Name) { return e->findChild<TCustomKwEdit*>(QLatin1String(Name)); };
        EXPECT_FALSE(in(v.dealNo)->isReadOnly());
        EXPECT_FALSE(in(v.rate)->isReadOnly());
        EXPECT_FALSE(in(v.amount)->isReadOnly());
        EXPECT_TRUE(in(v.handling)->isReadOnly());
    }
}

// Follows one lending from the loaded line through the limit checks and the review to the booked
// deal. In the end the service is tried with the wrong class and the limit table with a direct
// write.
TEST_F(CreditDesk, TheDealIsCheckedAgainstTheLimitsReviewedAndBooked)
{
    auto d = Dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("确认信用拆借"));
    EXPECT_EQ(d->edtCreditTradeBalance->text(), QStringLiteral("10,000.0000"));
    EXPECT_EQ(d->edtCreditTradeRival->text(), QStringLiteral("2")) << "the counterparty of the line";
    EXPECT_EQ(d->edtOuterAppraise->text(), QStringLiteral("AAA"));
    EXPECT_EQ(d->CreditRows, 2);
    EXPECT_EQ(d->edtOccupyFundDays->text(),
              QString::number(d->dtpFirstSettleDate->date().daysTo(d->dtpSecondSettleDate->date())));
    // 0.5 亿元 typed into the 亿元 edit is 5,000 万元.
    d->edtCreditBalanceUnitYi->setText(QStringLiteral("0.5"));
    // Called by hand to carry the 亿元 amount over to the 万元 edit: 0.5 × 10,000 = 5,000.
    d->edtCreditBalanceUnitYiChange();
    EXPECT_EQ(d->edtCreditTradeBalance->text(), QStringLiteral("5,000.0000"));

    // The amount against the unit and the fund's row of the frame.
    PickQuota(d->fmBankQuota, QStringLiteral("1"));
    struct Amount {
        const char* amount;
        bool valid;
        QString box;
    };
    // The unit is checked before the limit: 6050 is above the limit too, but is stopped for not
    // being a multiple of 100. 6000 passes that check and exceeds the fund's 5,000, and 4000
    // passes both.
    const Amount amounts[] = {
        {"6050", false, QStringLiteral("拆借金额应当是最小买卖金额(100万元)的整数倍!")},
        {"6000", false, QStringLiteral("拆借金额(6,000万元)超过了交易对手的授信额度(5,000万元)，是否继续？")},
        {"4000", true, QString()},
    };
    for (const Amount& a : amounts) {
        d->edtCreditTradeBalance->setText(QString::fromLatin1(a.amount));
        // Starts as the opposite of what is expected, so a validation that did not run cannot be
        // mistaken for a correct answer.
        bool valid = !a.valid;
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { valid = d->edtCreditTradeBalanceValidate(); });
        EXPECT_EQ(valid, a.valid) << a.amount;
        EXPECT_EQ(seen.isEmpty() ? QString() : seen.first().section(QLatin1Char('\n'), 0, 0).trimmed(), a.box) << a.amount;
    }

    // 60037 names "Z": entered for review, the six columns the review tab reads filled.
    SetSysParam(60037, QStringLiteral("Z"));
    auto e = Dialog();
    e->edtCreditDealNo->setText(QStringLiteral("CJ001"));
    e->edtCreditTradeBalance->setText(QStringLiteral("4000"));
    e->edtDealRemark->setText(QStringLiteral("拆入"));
    e->CalcBackBalance();
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    e->btnDealClick();
    EXPECT_EQ(seen, QStringList{"确认成功（未复核）！"});
    // The columns are joined without separators: counterparty 2, both settlement types 0, class Z,
    // the remark, then modify index, stock serial and status, each 1.
    EXPECT_EQ(Count(QStringLiteral("select l_trade_rival_no || c_first_settle_type || c_second_settle_type || "
                                   "c_busin_class || vc_remark || l_index_daily_modify || l_stock_serial_no || "
                                   "c_check_status from tcheckbankrealdeal where vc_deal_no = 'CJ001'")),
              QStringLiteral("200Z拆入111"));
    // As long as the record waits for review no deal may exist, as it would already use up the
    // limit.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'CJ001'")), QStringLiteral("0"));

    // lina passes it: the deal is booked as credit lending and the limit left shrinks.
    As(QStringLiteral("3"));
    bo_.exec(QStringLiteral("insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                            "l_combi_id, vc_rights) values (3, '3', 1, 12, 121, '12')"));
    const QString serial = Count(QStringLiteral("select l_serial_no from tcheckbankrealdeal where vc_deal_no = 'CJ001'"));
    // Mode "2" loads the pending record by its number and serial, so the amount shown is the
    // reviewed 4,000 and not the line's 10,000.
    auto r = Dialog(QStringLiteral("2"), QStringLiteral("CJ001"), serial);
    EXPECT_TRUE(r->kwbtbtnCheck->isVisibleTo(r.get()));
    EXPECT_EQ(r->edtCreditTradeBalance->text(), QStringLiteral("4,000.0000"));
    const QStringList inside = testing_support::RefuseBoxesDuring([&] { r->btnDealClick(); });
    EXPECT_TRUE(inside.isEmpty()) << inside.join(u'/').toStdString();
    // Reads as class Z, direction 5, 40,000,000 yuan and counterparty 2. The status in the
    // condition makes sure the deal is actually in force.
    EXPECT_EQ(Count(QStringLiteral("select c_busin_class || c_entrust_direction || cast(en_balance as integer) || "
                                   "l_trade_rival_no from tbankrealdeal where vc_deal_no = 'CJ001' and c_status = '3'")),
              QStringLiteral("Z5400000002"));
    EXPECT_EQ(Count(QStringLiteral("select c_check_status || l_check_operator from tcheckbankrealdeal where vc_deal_no = "
                                   "'CJ001'")),
              QStringLiteral("23"));
    // The fund had 50,000,000 to borrow by deals, and the 40,000,000 booked leaves 10,000,000.
    EXPECT_EQ(Count(QStringLiteral("select en_cj_buy_available from vbankquotaavailable where l_fund_id = 1 and "
                                   "l_traderival_no = 2 and c_busin_class = 'Z'")),
              QStringLiteral("10000000"));

    // A repo package may not book the credit line, nor a credit one a repo line.
    TkwPackage p = r->DealPackage();
    p.SetValue(QStringLiteral("c_busin_class"), QStringLiteral("2"));
    // A new number, so that the service cannot refuse for a duplicate. What remains wrong in the
    // package is the class "2" on a lending line.
    p.SetValue(QStringLiteral("vc_deal_no"), QStringLiteral("CJ002"));
    QString reply;
    EXPECT_LT(CallService(QStringLiteral("svc_realdeal"), p.GetText(), reply), 0);
    EXPECT_TRUE(reply.contains(QStringLiteral("是信用拆借指令"))) << reply.toStdString();

    // The limits are the back office's: a station may not raise them.
    bool written = true;
    try {
        ExecuteSQL(QStringLiteral("update tbankquota set en_buy_quota = 900000000 where l_fund_id = 1"), 20);
    } catch (const std::exception&) {
        written = false;
    }
    EXPECT_FALSE(written);
    // The exception alone would not prove that nothing was written, so the stored limit is read
    // back and must still be 50,000,000.
    EXPECT_EQ(Count(QStringLiteral("select cast(en_buy_quota as integer) from tbankquota where l_fund_id = 1 and "
                                   "l_traderival_no = 2")),
              QStringLiteral("50000000"));
}

}  // namespace
