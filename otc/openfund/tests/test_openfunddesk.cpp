// The open-fund windows against the demo back office: chenjie's subscription and redemption
// with what "确定" refuses, the locks kept and restored, and zhangwei's execution and
// confirmation lists with the buttons their rows allow.

#include "bank/frame/dealgrid.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "otc/openfund/openfundform.h"
#include "otc/openfund/openfundqrydlgs.h"
#include "otc/openfund/openfundtradeapply.h"
#include "otc/openfund/openfundtradeconfirm.h"
#include "otc/openfund/openfundtradeinstr.h"
#include "otc/openfund/outdealquery.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace otc;
using testing_support::RefuseBoxesDuring;

namespace {

// Runs the open-fund windows against the desk set up by the base class. Each test starts as
// operator 5; one that needs another operator calls As before building a window. The fixture owns
// the windows, so the pointers Entry and Trade hand out are borrowed: they last until the next
// call of the same method or until TearDown.
class OpenFundDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        As(QStringLiteral("5"));
    }
    void TearDown() override
    {
        // The windows go first, so none of them outlives what the base class takes down.
        trade_.reset();
        instr_.reset();
        EngineDesk::TearDown();
    }
    // Switches the operator, reloads the tables from the database and drops kept locks. The lock
    // file name takes no operator argument, so it is asked for only after ActAs.
    void As(const QString& Operator)
    {
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,tentrustdirection,tstockinfo,tstocktype,"
                                       "tunitstock,tentruststockholder"));
        // The operator's folder is there once he has logged in; his locks are not.
        QDir().mkpath(QFileInfo(orders::LockConfigFileName()).path());
        // Without this, locks kept by an earlier test would fill in the next entry window. A test
        // that wants locks to survive, like the lock test, must open its second window without
        // calling As again.
        QFile::remove(orders::LockConfigFileName());
    }
    // Builds and shows a new entry window and returns the form inside it. On a second call the new
    // window is constructed while the old one still exists; the assignment then destroys the old
    // one, and only after that is the new one shown. Pointers from the earlier call are dead from
    // then on.
    TOpenFundTradeInstrForm* Entry()
    {
        instr_ = std::make_unique<TOpenFundForm>();
        instr_->resize(1200, 760);
        // Boxes raised while the window comes up are collected, so the failure message can quote
        // them.
        const QStringList boxes = RefuseBoxesDuring([this] { instr_->show(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('/')).toStdString();
        return instr_->FTradeInstr;
    }
    // Fund, unit, security and direction chosen as the operator would, then cash or units.
    static QStringList Prepare(TOpenFundTradeInstrForm* f, const char* Fund, const char* Asset, const char* Code,
                               const char* Direction)
    {
        // Setting a value from code is followed by a direct call of the handlers that belong to
        // it. The order matters: account, unit, security, then direction, each step building on
        // the ones before. A box in one step does not stop the later ones; the caller gets the
        // boxes of the whole sequence, in order, and judges by the first.
        return RefuseBoxesDuring([&] {
            f->bcFund->SetValue(QLatin1String(Fund));
            f->bcFundChange();
            f->bcAsset->SetValue(QLatin1String(Asset));
            f->bcAssetValidate();
            f->bcStockCode->SetInterCode(QLatin1String(Code));
            f->bcStockCodeValidate();
            f->bcEntrustDirection->SetValue(QLatin1String(Direction));
            f->bcEntrustDirectionChange();
            f->bcEntrustDirectionValidate();
        });
    }
    // Counts joined rows, so an instruction with two security lines counts twice. Where is pasted
    // in after "and": it must be a complete condition, "1 = 1" when nothing more is asked. The
    // operator is fixed at 5, so the count means nothing for a test acting as someone else.
    int Instructions(const QString& Where)
    {
        return Scalar(QStringLiteral("select count(*) from tinstruction i join tinstructionstock s on "
                                     "s.l_daily_instruction_no = i.l_daily_instruction_no where i.c_busin_class = 'A' "
                                     "and i.l_direct_operator = 5 and ") +
                      Where)
            .toInt();
    }
    TOpenFundTradeForm* Trade()
    {
        trade_ = std::make_unique<TOpenFundTradeForm>();
        trade_->resize(1300, 760);
        trade_->show();
        return trade_.get();
    }
    // Returns one column as trimmed text, in the order the query holds its rows. A query that is
    // not open gives an empty list, just as one without rows does, so a test expecting an empty
    // list needs a second sign that the query ran.
    static QStringList Listed(TKWQuery* q, const char* Field)
    {
        QStringList out;
        if (!q->Active())
            return out;
        const int f = q->FieldByName(QLatin1String(Field)).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            out << q->TextAt(r, f).trimmed();
        return out;
    }
    std::unique_ptr<TOpenFundForm> instr_;
    std::unique_ptr<TOpenFundTradeForm> trade_;
};

// Direction "p" subscribes and is entered in cash; "q" redeems and is entered in units. The steps
// build on each other: the units available fall from 27,000 to 26,000 through the first
// redemption, and the second takes exactly what is left.
TEST_F(OpenFundDesk, ChenjieSubscribesAndRedeems)
{
    TOpenFundTradeInstrForm* f = Entry();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->bcInvestType->isHidden()) << "40301 is off";
    EXPECT_TRUE(Prepare(f, "1", "11", "270001OF", "p").isEmpty());
    EXPECT_EQ(f->lbledtFundName->text(), QStringLiteral("明川稳健债券"));
    EXPECT_EQ(f->ledtCompany->text(), QStringLiteral("明川基金管理有限公司"));
    EXPECT_EQ(f->lbledtRedeemDays->text(), QStringLiteral("T+3"));
    EXPECT_EQ(f->ledtSGStatus->text(), QStringLiteral("申购开放"));
    EXPECT_EQ(f->lbledtLastPrice->text(), QStringLiteral("1.0523"));
    // A subscription takes cash only. The units are worked out from it, so their field is closed
    // to input.
    EXPECT_TRUE(f->edtCash->isEnabled());
    EXPECT_FALSE(f->edtAmount->isEnabled());
    f->edtCash->setText(QStringLiteral("10000"));
    EXPECT_TRUE(RefuseBoxesDuring([f] { f->edtCashValidate(); }).isEmpty());
    // 10,000 / 1.0523 = 9,502.9934..., of which two decimals are kept: 9,502.99.
    EXPECT_DOUBLE_EQ(f->edtAmount->GetAsFloat(), 9502.99) << "10,000 at 1.0523, cut after two decimals";
    const QString issued = QStringLiteral("s.vc_inter_code = '270001OF' and s.c_entrust_direction = 'p' and "
                                          "s.en_balance = 10000 and s.c_market_no = '6' and i.l_fund_id = 1");
    // Counted before the click and compared as a difference, so rows already in the database that
    // match the same condition do no harm.
    const int before = Instructions(issued);
    const QStringList boxes = RefuseBoxesDuring([f] { f->btnOKClick(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Instructions(issued), before + 1);

    // The redemption of the units held: the amount, not the cash.
    EXPECT_TRUE(Prepare(f, "1", "11", "270001OF", "q").isEmpty());
    // The two fields swap roles when the direction changes from "p" to "q" on the same form.
    EXPECT_FALSE(f->edtCash->isEnabled());
    EXPECT_TRUE(f->btnAll->isVisible());
    // 50,000 held less what zhangwei's open redemption and conversions still take (the one of
    // the last trade day waits for its deal confirmation).
    EXPECT_EQ(f->edtUseAmount->text(), QStringLiteral("27,000.000"));
    f->edtAmount->setText(QStringLiteral("1000"));
    EXPECT_TRUE(RefuseBoxesDuring([f] { f->btnOKClick(); }).isEmpty());
    const QString today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(Instructions(QStringLiteral("s.vc_inter_code = '270001OF' and s.c_entrust_direction = 'q' and "
                                          "s.l_amount = 1000 and s.c_full_flag = '0' and s.l_trade_date = ") +
                           today),
              1)
        << "a part of the units, on the trade day picked";
    // "全部": every unit available, which the line says.
    ASSERT_EQ(f->edtUseAmount->text(), QStringLiteral("26,000.000"));
    // The button takes the 26,000 shown, which is 27,000 less the 1,000 just issued. Redeeming all
    // of it sets c_full_flag to '1', where the partial redemption above had '0'.
    f->btnAll->click();
    EXPECT_TRUE(RefuseBoxesDuring([f] { f->btnOKClick(); }).isEmpty());
    EXPECT_EQ(Instructions(QStringLiteral("s.c_entrust_direction = 'q' and s.l_amount = 26000 and s.c_full_flag = '1'")), 1);
}

// One form serves all the cases in turn, so Prepare has to set every choice anew. Nothing is
// issued along the way, which leaves cash and limits the same for each case.
TEST_F(OpenFundDesk, WhatTheEntryRefuses)
{
    TOpenFundTradeInstrForm* f = Entry();
    ASSERT_TRUE(f);
    // One refused subscription. sixty652 is the value given to system parameter 60652: with "2"
    // going over the day's limit is a plain refusal, with "1" it is a question. The day's total in
    // the message is 1,550,000 for 1,500,000 entered, so 50,000 already counts against the limit
    // of 1,000,000.
    struct TCase {
        const char *name, *fund, *asset, *code, *direction, *cash, *sixty652;
        const char* message;  // the first box of the click
    } cases[] = {
        {"no cash", "1", "11", "270001OF", "p", "", "2", "指令金额不能为零。"},
        {"over the day's limit", "2", "21", "270002OF", "p", "1500000", "2",
         "当日申购限额为1,000,000.00，申购总额为1,550,000.00"},
        {"over the limit, may go on", "2", "21", "270002OF", "p", "1500000", "1",
         "当日申购限额为1,000,000.00，申购总额为1,550,000.00,是否继续？"},
        {"more than the unit's cash", "1", "11", "270001OF", "p", "60000000", "2", "可用不足"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set ahead of Prepare, so the field handlers and the click both run under the value of
        // this case.
        SetSysParam(60652, QLatin1String(c.sixty652));
        Prepare(f, c.fund, c.asset, c.code, c.direction);
        f->edtCash->setText(QLatin1String(c.cash));
        const int before = Instructions(QStringLiteral("1 = 1"));
        // The test does not call edtCashValidate here, so the refusal has to come from the click
        // itself. The question of the "1" case is refused as well, which is why it must issue
        // nothing either.
        const QStringList boxes = RefuseBoxesDuring([f] { f->btnOKClick(); });
        // An ASSERT, because front() needs at least one entry. A failure here ends the whole test,
        // not just this case.
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.front().startsWith(QString::fromUtf8(c.message))) << boxes.front().toStdString();
        EXPECT_EQ(Instructions(QStringLiteral("1 = 1")), before) << "nothing issued";
    }
    // A fund suspended for subscriptions refuses the direction.
    const QStringList suspended = Prepare(f, "1", "11", "160106OF", "p");
    ASSERT_FALSE(suspended.isEmpty());
    EXPECT_TRUE(suspended.front().startsWith(QStringLiteral("证券160106已经暂停申购。"))) << suspended.front().toStdString();
    // A trade date before today, whatever else is right.
    Prepare(f, "1", "11", "270001OF", "p");
    f->edtCash->setText(QStringLiteral("1000"));
    // Changed last, on an entry otherwise filled in, so the date is what the first box complains
    // about.
    f->dtmpInstrDate->setDate(GetSystemDateTime().date().addDays(-1));
    const QStringList old = RefuseBoxesDuring([f] { f->btnOKClick(); });
    ASSERT_FALSE(old.isEmpty());
    EXPECT_TRUE(old.front().startsWith(QStringLiteral("交易日小于当前日期！"))) << old.front().toStdString();
}

// Both prices must be zero to reach the question, since its text names the net value and
// yesterday's close. The update runs before the window is built, so the form starts out with the
// zero prices.
TEST_F(OpenFundDesk, ANetValueOfZeroAsksAndFallsBack)
{
    Exec(QStringLiteral("update tstockinfo set en_last_price = 0, en_yesterday_close_price = 0 "
                        "where vc_inter_code = '270001OF'"),
         QStringLiteral("tstockinfo"));
    TOpenFundTradeInstrForm* f = Entry();
    ASSERT_TRUE(f);
    Prepare(f, "1", "11", "270001OF", "p");
    f->edtCash->setText(QStringLiteral("1234.56"));
    QStringList seen;
    // Armed before the call that raises the box, because that call returns only once the box has
    // been answered.
    testing_support::AnswerBoxes(&seen, 1);
    EXPECT_TRUE(f->edtCashValidate());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front(), QStringLiteral("基金单位净值和昨收盘价都为0，是否继续？"));
    // With 1 standing in for the missing price, 1,234.56 / 1 gives 1,234.56 units, and the
    // validation returns true.
    EXPECT_DOUBLE_EQ(f->edtAmount->GetAsFloat(), 1234.56) << "at the value 1 the units are the cash";
}

// On a low window the entry and the fund's facts scroll, every input kept whole, and the
// holdings still show below; on a tall one nothing scrolls.
TEST_F(OpenFundDesk, TheEntryScrollsRatherThanSqueezeItsInputs)
{
    TOpenFundTradeInstrForm* f = Entry();
    ASSERT_TRUE(f);
    auto* pane = f->findChild<QScrollArea*>(QStringLiteral("pnlUpperScroll"));
    ASSERT_TRUE(pane);
    struct Case {
        int height;
        bool scrolls;
    };
    // 560: the page a 1366x768 desk leaves the window.
    for (const Case& c : {Case{560, true}, Case{900, false}}) {
        instr_->resize(1200, c.height);
        // The resize only posts layout requests. They are delivered first and the remaining events
        // after them, so the scroll bar and the heights are settled before they are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_EQ(pane->verticalScrollBar()->isVisible(), c.scrolls) << c.height;
        // Tells input widgets by class. The casts accept derived classes too, so the project's own
        // controls count when they inherit from one of these four.
        const auto input = [](const QWidget* w) {
            return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                   qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w);
        };
        for (QWidget* w : f->findChildren<QWidget*>()) {
            // an edit inside a box or a date is the box's own
            if (input(w) && !input(w->parentWidget()) && w->isVisible()) {
                // A widget squeezed below its minimum size hint would cut off its own text. This
                // is what the scrolling is there to prevent.
                EXPECT_GE(w->height(), w->minimumSizeHint().height()) << c.height << " " << w->objectName().toStdString();
            }
        }
        // The visible part of the grid must be at least one default row high, on the low window as
        // well.
        EXPECT_GE(f->dbghcombistock->viewport()->height(), f->dbghcombistock->verticalHeader()->defaultSectionSize())
            << c.height << ": a holding row shows";
    }
}

// Shows the coupling between unit and account in both directions, then reopens the window to check
// what was kept. As is not called in between, because it would delete the lock file.
TEST_F(OpenFundDesk, LocksAreCoupledAndRestored)
{
    TOpenFundTradeInstrForm* f = Entry();
    ASSERT_TRUE(f);
    Prepare(f, "1", "11", "270001OF", "p");
    f->btnLockAsset->click();
    EXPECT_TRUE(f->Locked(f->btnLockAsset));
    EXPECT_TRUE(f->Locked(f->btnLockFund)) << "a locked unit locks its account";
    f->btnLockFund->click();
    EXPECT_FALSE(f->Locked(f->btnLockFund));
    EXPECT_FALSE(f->Locked(f->btnLockAsset)) << "unlocking the account unlocks the unit";
    // Both were unlocked just before, so this single click locks the unit and its account again.
    // With the security locked next, all three locks are there to be restored.
    f->btnLockAsset->click();
    f->btnLockCode->click();
    ASSERT_TRUE(f->Locked(f->btnLockCode));

    // A new window takes the locks back.
    f = Entry();
    EXPECT_TRUE(f->Locked(f->btnLockFund));
    EXPECT_TRUE(f->Locked(f->btnLockAsset));
    EXPECT_TRUE(f->Locked(f->btnLockCode));
    // The locked values return together with the lock states.
    EXPECT_EQ(f->bcAsset->GetValue(), QStringLiteral("11"));
    EXPECT_EQ(f->bcStockCode->GetInterCode(), QStringLiteral("270001OF"));
    // Reset leaves the locked values.
    f->btnNo->click();
    EXPECT_EQ(f->bcStockCode->GetInterCode(), QStringLiteral("270001OF"));

    // A kept account that is no longer permitted stops restoring there.
    orders::WriteLockConfig(f->LockSection, QStringLiteral("bcFund"), QStringLiteral("8"));
    f = Entry();
    // Restoring goes account, unit, security. Only the account's entry was overwritten, with one
    // that operator 5 may not use, yet the unit and the security stay unlocked too, because they
    // make no sense without the account.
    EXPECT_FALSE(f->Locked(f->btnLockFund));
    EXPECT_FALSE(f->Locked(f->btnLockAsset));
    EXPECT_FALSE(f->Locked(f->btnLockCode));
}

// Follows operator 2 through the three pages of one window. Each list is read again after a tick
// changes it, since Listed returns a copy.
TEST_F(OpenFundDesk, ZhangweiSeesHisLinesExecutionsAndDeals)
{
    // Replaces the operator chosen in SetUp before the window exists, so tabs, rows and buttons
    // are worked out for operator 2.
    As(QStringLiteral("2"));
    TOpenFundTradeForm* w = Trade();
    EXPECT_TRUE(w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsOpenFundApply)));
    EXPECT_TRUE(w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsOpenFundConfirm)));
    EXPECT_TRUE(w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsOpenFundConfirmCheck)))
        << "reviews are asked for (60037 \"A\") and he holds right \"2\"";
    TOpenFundTradeApplyForm* a = w->FApply;
    ASSERT_TRUE(a);
    // By default, completed, modified and cancelled lines are left out. The three ticks further
    // down bring them in, but 107109 stays out even then because it belongs to another operator.
    QStringList lines = Listed(a->kwqryInstr, "l_daily_instruction_no");
    for (const char* no : {"107101", "107102", "107106", "107108"})
        EXPECT_TRUE(lines.contains(QLatin1String(no))) << no;
    for (const char* no : {"107103", "107104", "107105", "107109"})
        EXPECT_FALSE(lines.contains(QLatin1String(no))) << no;
    EXPECT_EQ(lines.front(), QStringLiteral("107501")) << "newest first";
    a->chkListEntrustCompleted->click();
    a->chkShowModified->click();
    a->chkShowCancel->click();
    lines = Listed(a->kwqryInstr, "l_daily_instruction_no");
    for (const char* no : {"107103", "107104", "107105", "107107"})
        EXPECT_TRUE(lines.contains(QLatin1String(no))) << no;
    EXPECT_FALSE(lines.contains(QStringLiteral("107109"))) << "lina's";
    // A waiting line of his own may be executed; an executed dividend setting is never revoked.
    const auto pick = [a](const char* No) {
        // Makes the row with this instruction number current. Clearing the selection keeps the
        // current row, so the buttons follow that row alone. The handler is then called directly,
        // which refreshes them whatever signals the grid has sent. A number not in the list leaves
        // the earlier row current.
        const int f = a->kwqryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        for (int r = 0; r < a->kwqryInstr->RecordCount(); ++r)
            if (a->kwqryInstr->TextAt(r, f) == QLatin1String(No))
                a->dbgrdhInstr->setCurrentIndex(a->dsInstr->index(r, 0));
        a->dbgrdhInstr->clearSelection();
        a->dsInstrDataChange();
    };
    pick("107101");
    EXPECT_TRUE(a->kwbtbtnOk->isEnabled());
    EXPECT_FALSE(a->kwbtnBK->isEnabled());
    EXPECT_EQ(a->edtIssuerName->text(), QStringLiteral("明川基金管理有限公司"));
    EXPECT_EQ(a->edtFund[4]->text(), QStringLiteral("恒远稳健增长混合")) << "the fund's account at the company";
    pick("107107");
    EXPECT_FALSE(a->kwbtnBK->isEnabled());
    // The counterpart to the refusals around it: an executed line that may be revoked, which
    // proves the button is not simply always off.
    pick("107110");
    EXPECT_TRUE(a->kwbtnBK->isEnabled());
    pick("107103");
    EXPECT_FALSE(a->kwbtnBK->isEnabled()) << "his right on 价值精选-主单元 is query only";
    pick("107106");
    // isVisibleTo asks whether the group would show if the form did, so the answer does not depend
    // on the form being on screen.
    EXPECT_TRUE(a->grpFundInfo->isVisibleTo(a)) << "a conversion shows the fund switched into";

    // The confirmations: the batch of three as one row, "混合", its sums.
    w->pgcMain->SetActivePage(w->tsOpenFundConfirm);
    TOpenFundTradeConfirmForm* c = w->FConfirm;
    ASSERT_TRUE(c);
    c->chkDeal->click();
    const QStringList executions = Listed(c->kwqryApply, "l_confirm_no");
    EXPECT_TRUE(executions.contains(QStringLiteral("1071001")));
    EXPECT_TRUE(executions.contains(QStringLiteral("1071002")));
    EXPECT_FALSE(executions.contains(QStringLiteral("1071003"))) << "in the batch's row";
    EXPECT_FALSE(executions.contains(QStringLiteral("1071005"))) << "a dividend setting";
    // The position in the query's rows is used as the row of the grid's model, which relies on
    // both having the same order.
    const int row = int(executions.indexOf(QStringLiteral("1071002")));
    c->dbgrdhApply->setCurrentIndex(c->dsApply->index(row, 0));
    // Raw gives the value behind the cell, so the batch's sum of 120,000 is compared as a number
    // and not as formatted text.
    EXPECT_DOUBLE_EQ(c->dsApply->Raw(row, QStringLiteral("en_balance")).toDouble(), 120000);
    const int noColumn = c->kwqryApply->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    // The merged row stands for executions of several instructions and so has no single
    // instruction number to show.
    EXPECT_EQ(c->dsApply->data(c->dsApply->index(row, noColumn), Qt::DisplayRole).toString(), QStringLiteral("混合"));
    // Making an execution current fills the lower list with its confirmations. The comparison
    // covers the order too: the higher number comes first.
    EXPECT_EQ(Listed(c->kwqryConfirm, "l_confirm_no"), (QStringList{QStringLiteral("1071103"), QStringLiteral("1071102")}));
    c->chkBack->click();
    EXPECT_EQ(Listed(c->kwqryConfirm, "l_confirm_no").size(), 3) << "with the rolled-back one";
    EXPECT_FALSE(c->btnConfirm->isEnabled()) << "fully confirmed";
    // Turns merging off. The list then holds single executions, so the same row position now shows
    // a real instruction number.
    c->Action1Execute();
    EXPECT_FALSE(c->FMerged);
    EXPECT_NE(c->dsApply->data(c->dsApply->index(row, noColumn), Qt::DisplayRole).toString(), QStringLiteral("混合"));

    // The deal query: the confirmations, the rolled-back one on request.
    w->pgcMain->SetActivePage(w->tsDealQuery);
    TOutDealQueryForm* q = w->FDealQuery;
    ASSERT_TRUE(q);
    EXPECT_EQ(Listed(q->kwqryOutDeal, "l_confirm_no").size(), 2);
    // Under the list: the caption, the count and the sums of what is listed.
    const auto footer = [q](const char* Field) {
        // Looks the footer cell up by the field's index in the query, so the test does not depend
        // on where the column stands on screen.
        return TDBGridEhFeatures::Of(q->dbgrdhOutDeal)
            ->Footer()
            ->TextOf(q->kwqryOutDeal->FieldByName(QLatin1String(Field)).Index());
    };
    // Adds up the listed text afresh on each call, so after the rollback tick the expected footer
    // includes the third row. Text that is not a plain number would add 0.
    const auto sum = [q](const char* Field) {
        double total = 0;
        for (const QString& v : Listed(q->kwqryOutDeal, Field))
            total += v.toDouble();
        return total;
    };
    EXPECT_TRUE(TDBGridEhFeatures::Of(q->dbgrdhOutDeal)->Footer()->isVisible());
    EXPECT_EQ(footer("l_date"), QStringLiteral("汇总："));
    EXPECT_EQ(footer("l_time"), QStringLiteral("共2条"));
    // Makes sure the comparison below is between real totals; a zero sum would prove little.
    EXPECT_GT(sum("en_balance"), 0);
    EXPECT_EQ(footer("en_balance"), FormatFloatMask(sum("en_balance"), u"#,##0.00"));
    EXPECT_EQ(footer("en_amount"), FormatFloatMask(sum("en_amount"), u"#,##0"));
    EXPECT_EQ(footer("vc_stock_name"), QString());
    q->chkShowRollback->click();
    EXPECT_EQ(Listed(q->kwqryOutDeal, "l_confirm_no").size(), 3);
    EXPECT_EQ(footer("l_time"), QStringLiteral("共3条"));
    EXPECT_EQ(footer("en_fee"), FormatFloatMask(sum("en_fee"), u"#,##0.00"));
}

// Keys the application sees reach the active page's form once each, and are not taken.
TEST_F(OpenFundDesk, ShortcutsReachTheActivePagesForm)
{
    As(QStringLiteral("2"));
    TOpenFundTradeForm* w = Trade();
    w->pgcMain->SetActivePage(w->tsDealQuery);
    ASSERT_TRUE(w->FDealQuery);
    // Counts the forwarded shortcuts that reach the object it watches and keeps the last key. The
    // event is cast only after its type has been checked. Returning false lets it go on to the
    // form, so watching changes nothing.
    struct TCounter : QObject {
        int Seen = 0, Key = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == static_cast<QEvent::Type>(kForwardedShortcut)) {
                ++Seen;
                Key = static_cast<TForwardedShortcut*>(e)->WParam;
            }
            return false;
        }
    } deals, execution;
    // The counters are locals and are destroyed before the window is. Qt drops a destroyed filter
    // from the object it was installed on, so nothing has to be removed by hand.
    w->FDealQuery->installEventFilter(&deals);
    w->FApply->installEventFilter(&execution);
    // Qt reports a focus widget only while one of the application's windows is active. Without
    // this line the check of the focus below could not hold.
    QApplication::setActiveWindow(w);
    w->FDealQuery->dbgrdhOutDeal->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->FDealQuery->dbgrdhOutDeal);
    QTest::keyClick(w->FDealQuery->dbgrdhOutDeal, Qt::Key_F9);
    QCoreApplication::processEvents();
    // Exactly one matters: a key press that the grid ignores is passed on to its parents, and an
    // application-wide filter sees it again at each of them.
    EXPECT_EQ(deals.Seen, 1);
    EXPECT_EQ(deals.Key, int(Qt::Key_F9));
    EXPECT_EQ(execution.Seen, 0) << "the hidden page's form";
}

// Each page's "高级查询" narrows its list through its dialog; the execution dialog refuses a
// range that mixes history and today and stays open; dates before today read the history
// tables, and the next refresh stays there.
TEST_F(OpenFundDesk, TheAdvancedQueriesNarrowEachPage)
{
    As(QStringLiteral("2"));
    TOpenFundTradeForm* w = Trade();
    TOpenFundTradeApplyForm* a = w->FApply;
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->btnQuery->isVisible());
    QStringList boxes;
    // Armed before the click that opens the dialog, because that click returns only when the
    // dialog has closed. The function therefore runs in the middle of the click, which is why
    // boxes is declared outside it.
    testing_support::WhenModalNamed(QStringLiteral("frmOpenFundTradeApplyQry"), [&](QWidget* d) {
        auto* dialog = static_cast<TfrmOpenFundTradeApplyQry*>(d);
        EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("开放式基金执行查询"));
        EXPECT_FALSE(dialog->kwDateBegin->Checked());
        // Three days back to the end date the dialog opened with: a range reaching from history
        // into today, which the first click must refuse.
        dialog->kwDateBegin->setDate(dialog->kwDateTo->date().addDays(-3));
        testing_support::AnswerBoxes(&boxes, 1, dialog);
        dialog->btnOk->click();
        EXPECT_TRUE(dialog->isVisible()) << "refused: the dialog stays";
        // Begin and end are now the same day, so the range no longer mixes. This second click
        // closes the dialog and lets the outer click return.
        dialog->kwDateBegin->setDate(dialog->kwDateTo->date());
        dialog->bcEntrustDirection->SetValue(QStringLiteral("q"));
        dialog->btnOk->click();
    });
    a->btnQuery->click();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("历史数据和当前数据不能同时查询")});
    QStringList directions = Listed(a->kwqryInstr, "c_entrust_direction");
    // Needed because the next check, that every listed direction is "q", would also hold for an
    // empty list.
    EXPECT_FALSE(directions.isEmpty());
    EXPECT_EQ(directions.count(QStringLiteral("q")), directions.size()) << "redemptions only";
    EXPECT_FALSE(a->FHistory);
    a->btnRefresh->click();
    EXPECT_EQ(Listed(a->kwqryInstr, "c_entrust_direction").count(QStringLiteral("q")), directions.size())
        << "the condition stays for later refreshes";
    // Together with the count of "q" above, an unchanged total shows that the refresh brought back
    // no other direction.
    EXPECT_EQ(Listed(a->kwqryInstr, "c_entrust_direction").size(), directions.size());

    w->pgcMain->SetActivePage(w->tsOpenFundConfirm);
    TOpenFundTradeConfirmForm* c = w->FConfirm;
    ASSERT_TRUE(c);
    testing_support::WhenModalNamed(QStringLiteral("frmOpenFundTradeConfirmQry"), [](QWidget* d) {
        auto* dialog = static_cast<TfrmOpenFundTradeConfirmQry*>(d);
        dialog->kwEdConfirmNo->setText(QStringLiteral("1071001"));
        dialog->btnOk->click();
    });
    c->kwbtbtnQuery->click();
    // The whole list is compared, so the dialog's number must leave this one execution and nothing
    // else.
    EXPECT_EQ(Listed(c->kwqryApply, "l_confirm_no"), QStringList{QStringLiteral("1071001")});

    w->pgcMain->SetActivePage(w->tsDealQuery);
    TOutDealQueryForm* q = w->FDealQuery;
    ASSERT_TRUE(q);
    testing_support::WhenModalNamed(QStringLiteral("frmOutDealAdvQry"), [](QWidget* d) {
        auto* dialog = static_cast<TfrmOutDealAdvQry*>(d);
        dialog->kwEdConfirmNo->setText(QStringLiteral("1071102"));
        dialog->btnOk->click();
    });
    q->btnAdvQuery->click();
    EXPECT_EQ(Listed(q->kwqryOutDeal, "l_confirm_no"), QStringList{QStringLiteral("1071102")});
    EXPECT_FALSE(q->FHistory);
    // Confirmed before today: the history tables, which hold no open-fund deal; the ticks of a
    // range go together.
    const QStringList refused = RefuseBoxesDuring([&] {
        testing_support::WhenModalNamed(QStringLiteral("frmOutDealAdvQry"), [](QWidget* d) {
            auto* dialog = static_cast<TfrmOutDealAdvQry*>(d);
            EXPECT_EQ(dialog->kwEdConfirmNo->text(), QStringLiteral("1071102")) << "the last rows shown again";
            // The number from the last query is still filled in and would narrow this one too, so
            // it is cleared to leave the dates as the condition.
            dialog->kwEdConfirmNo->clear();
            const QDate before = dialog->dtpConfirmTo->date().addDays(-1);
            // Both ends move to the day before, which puts the whole range in the past. A range
            // ending today would mix history with current data.
            dialog->dtpConfirmFrom->setDate(before);
            dialog->dtpConfirmTo->setDate(before);
            // Clicks the tick box inside the picker, as the operator would. Ticking the start
            // alone must tick the end as well.
            dialog->dtpConfirmFrom->findChild<QCheckBox*>()->click();
            EXPECT_TRUE(dialog->dtpConfirmTo->Checked());
            dialog->btnOk->click();
        });
        q->btnAdvQuery->click();
    });
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('/')).toStdString();
    // An empty list alone could also mean that the query never ran, so the flag and the table name
    // in the query text show that the history was really read.
    EXPECT_TRUE(q->FHistory);
    EXPECT_TRUE(q->QueryText().contains(QStringLiteral("thisinstruction")));
    EXPECT_TRUE(Listed(q->kwqryOutDeal, "l_confirm_no").isEmpty());
}

// The counterpart to operator 2: the confirmation tab is hidden while the execution and deal query
// tabs stay. The list holds only 107109, the very line that operator 2 must not see.
TEST_F(OpenFundDesk, LinaHasNoConfirmationPage)
{
    As(QStringLiteral("3"));
    TOpenFundTradeForm* w = Trade();
    EXPECT_TRUE(w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsOpenFundApply)));
    EXPECT_FALSE(w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsOpenFundConfirm)));
    EXPECT_TRUE(w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsDealQuery)));
    EXPECT_EQ(Listed(w->FApply->kwqryInstr, "l_daily_instruction_no"), QStringList{QStringLiteral("107109")});
}

}  // namespace
