// The trading-day initialisation over the demo desk: the pages' buttons, the account tree's
// ticks, the system dialog, the market and account initialisations with their memo lines and
// the hand-over to the check, and the notice "1027" after a confirmed start.

#include "liquidate/frmflowcontrol.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include "framework/ui/controls/kwdatetimepicker.h"
#include "liquidate/frmtradecheck.h"
#include "liquidate/tests/liquiddesk.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

using liquidate::TFrmFlowControl;

// Opens the initialisation window and works its account tree by caption. The tree shows names
// while the memo lines and InitDone use account numbers, so FundName and CompanyName fetch the
// captions from the tables. Tests tick rows through the grid's cell click handler, run a button
// handler, and read the outcome from the memos, InitDone and the pushes recorded by the test host.
class FlowControl : public LiquidDesk {
protected:
    std::unique_ptr<TFrmFlowControl> Open()
    {
        auto w = std::make_unique<TFrmFlowControl>();
        w->show();
        return w;
    }
    // The ticks of the visible tree rows by caption: "1" or "0".
    static QStringList Ticks(TFrmFlowControl& w, const QStringList& accounts)
    {
        QStringList out;
        // An account whose row isn't visible adds nothing, so the result is shorter than the
        // request and the comparison fails, instead of reading as not ticked.
        for (const QString& a : accounts)
            for (int r = 0; r < w.kwtrqry->RecordCount(); ++r)
                if (w.kwtrqry->ValueAt(r, 0).toString() == a)
                    out << (w.RowTicked(r) ? QStringLiteral("1") : QStringLiteral("0"));
        return out;
    }
    // Gives -1 for a caption that isn't among the visible rows, which includes accounts under a
    // collapsed company.
    static int RowOf(TFrmFlowControl& w, const QString& caption)
    {
        for (int r = 0; r < w.kwtrqry->RecordCount(); ++r)
            if (w.kwtrqry->ValueAt(r, 0).toString() == caption)
                return r;
        return -1;
    }
    // Calls the handler for the tick column directly, with no mouse event. The row must be
    // visible, and a second click on the same row takes the tick away again.
    void Click(TFrmFlowControl& w, const QString& caption)
    {
        const int r = RowOf(w, caption);
        ASSERT_GE(r, 0) << caption.toStdString();
        w.dgInitstatusListCellClick(r, w.ColumnOf("ISCHECKED"));
    }
    QString FundName(int fund)
    {
        return Scalar(QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = %1").arg(fund)).toString();
    }
    QString CompanyName()
    {
        return Scalar(QStringLiteral("select vc_company_name from tcompanyinfo where l_company_no = 1")).toString();
    }
};

TEST_F(FlowControl, EachPageEnablesItsOwnButtonAndTheCheckWaitsForInitialisedAccounts)
{
    auto w = Open();
    // One digit a button, in the order system, market, account, check: "1001" means that the
    // system button and the check are enabled.
    const auto enabled = [&] {
        return QString::number(w->btnSysInit->isEnabled()) + QString::number(w->btnMarketInit->isEnabled()) +
               QString::number(w->btnTradeInit->isEnabled()) + QString::number(w->btnCheck->isEnabled());
    };
    EXPECT_EQ(enabled(), QStringLiteral("1000"));
    EXPECT_FALSE(w->cbAll->isVisibleTo(w.get()));
    w->PageControl1->setCurrentWidget(w->tsMarket);
    EXPECT_EQ(enabled(), QStringLiteral("0100"));
    w->PageControl1->setCurrentWidget(w->tsTrade);
    EXPECT_EQ(enabled(), QStringLiteral("0010"));
    EXPECT_TRUE(w->cbAll->isVisibleTo(w.get()));
    w->InitDone = QStringLiteral("6");
    // InitDone was filled by hand, and the check button is looked at after a page change, which is
    // when its state is worked out again.
    w->PageControl1->setCurrentWidget(w->tsSys);
    EXPECT_EQ(enabled(), QStringLiteral("1001"));

    // The last initialisation date as a date, the opening times as times.
    EXPECT_EQ(liquidate::InitDateText(QStringLiteral("20261228")), QStringLiteral("2026-12-28"));
    // A date of 0 stands for none and shows as empty.
    EXPECT_EQ(liquidate::InitDateText(QStringLiteral("0")), QString());
    // The time is stored as a number and so has lost its leading zero: 93000 is read as 09, 30 and
    // 00.
    EXPECT_EQ(liquidate::InitTimeText(QStringLiteral("93000")), QStringLiteral("09:30:00"));
    const int open = w->qryMarket->FieldByName(QStringLiteral("L_MORNING_OPEN_TIME")).Index();
    const QModelIndex morning = w->dgMarket->model()->index(0, open);
    EXPECT_EQ(morning.data().toString(), QStringLiteral("09:30:00"));
}

// Follows the ticks of three accounts through a company click, a single click, the inversion and
// the box for all.
TEST_F(FlowControl, ACompanysTickReachesItsAccountsAndTheBoxesWorkOnAccountsOnly)
{
    auto w = Open();
    w->PageControl1->setCurrentWidget(w->tsTrade);
    const QStringList three{FundName(6), FundName(7), FundName(8)};
    Click(*w, CompanyName());
    EXPECT_EQ(Ticks(*w, three), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    Click(*w, FundName(7));
    EXPECT_EQ(Ticks(*w, three), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    // "反选" on the collapsed tree still reaches every account, and the tree stays collapsed.
    w->kwtrqry->FullCollapse(true);
    // The row count covers visible rows only, so an equal count after the inversion shows that the
    // tree wasn't left expanded.
    const int collapsed = w->kwtrqry->RecordCount();
    w->cbInvertClick();
    EXPECT_EQ(w->kwtrqry->RecordCount(), collapsed);
    w->kwtrqry->FullExpand(true);
    // Exactly the reverse of 1, 0, 1 from before the collapse, though none of the three rows was
    // visible when the inversion ran.
    EXPECT_EQ(Ticks(*w, three), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));
    w->cbAll->setChecked(true);
    w->cbAllClick();
    EXPECT_EQ(Ticks(*w, three), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    w->cbAll->setChecked(false);
    w->cbAllClick();
    EXPECT_EQ(Ticks(*w, three), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
}

// Goes through the account run four ways: nothing ticked, a mixed result, the hand-over of the
// successes to the check, and a cancelled run. The state that links them is InitDone, which the
// run fills and the check button uses.
TEST_F(FlowControl, AccountsAreInitialisedAndTheSucceededOnesHandedToTheCheck)
{
    auto w = Open();
    w->PageControl1->setCurrentWidget(w->tsTrade);
    // Drops the pushes recorded so far, so that a notice found later must come from this run.
    testing_support::host::State().pushes.clear();

    // Nothing ticked.
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    w->btnTradeInitClick();
    // The confirmation comes first and the missing ticks are noticed only after it, so two boxes
    // appear even with nothing to do.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("确认对选中账户进行初始化？"), QStringLiteral("请先选择需要初始化的账户")}));

    // 6 and 7 succeed, 1 is still in its liquidation.
    for (int fund : {1, 6, 7})
        Click(*w, FundName(fund));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    w->btnTradeInitClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("确认对选中账户进行初始化？"), QStringLiteral("6,7需要做交易数据核对！")}));
    // One line for each ticked account. The failure of account 1 doesn't stop the run, since 6 and
    // 7 are still handled after it.
    const QStringList lines = w->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("1初始化失败,错误信息：账户[1]清算尚未完成;"));
    EXPECT_EQ(lines[1], QStringLiteral("6初始化成功;"));
    EXPECT_EQ(lines[2], QStringLiteral("7初始化成功;"));
    // Only the successes are kept, joined by commas. The check button is enabled straight after
    // the run, without a page change.
    EXPECT_EQ(w->InitDone, QStringLiteral("6,7"));
    EXPECT_TRUE(w->btnCheck->isEnabled());
    EXPECT_TRUE(testing_support::host::State().pushes.contains(QStringLiteral("1027|1")));
    // The tree was rebuilt with nothing ticked.
    EXPECT_EQ(Ticks(*w, {FundName(6)}), QStringList{QStringLiteral("0")});

    QString handed;
    testing_support::WhenModalNamed(QStringLiteral("FrmTradeCheckFrame"), [&](QWidget* dialog) {
        auto* check = qobject_cast<liquidate::TFrmTradeCheckFrame*>(dialog);
        ASSERT_TRUE(check);
        handed = check->ClearList + QLatin1Char('/') + check->BranchList;
        check->reject();
    });
    w->btnCheckClick();
    // The list "6,7" is split on the way: account 6 arrives in ClearList and account 7 in
    // BranchList.
    EXPECT_EQ(handed, QStringLiteral("6/7"));

    // A cancelled confirmation empties the list: the check is off at the next page change.
    seen.clear();
    testing_support::WhenModal([&](QWidget* box) {
        seen << testing_support::BoxText(box);
        testing_support::Child<QPushButton>(box, "btnNo")->click();
    });
    // Emptied again so that the check for no notice applies to the cancelled run only.
    testing_support::host::State().pushes.clear();
    w->btnTradeInitClick();
    // The earlier successes are dropped too: after a refused confirmation, 6 and 7 are no longer
    // offered to the check.
    EXPECT_TRUE(w->InitDone.isEmpty());
    EXPECT_TRUE(testing_support::host::State().pushes.isEmpty());
    w->PageControl1->setCurrentWidget(w->tsSys);
    EXPECT_FALSE(w->btnCheck->isEnabled());
}

TEST_F(FlowControl, TickedMarketsAreInitialisedWithALineEach)
{
    auto w = Open();
    w->PageControl1->setCurrentWidget(w->tsMarket);
    EXPECT_EQ(BoxesDuring([&] { w->btnMarketInitClick(); }), QStringList{QStringLiteral("请选择需要做初始化的市场!")});
    const int tick = w->qryMarket->FieldByName(QStringLiteral("ISCHECKED")).Index();
    // Ticks every market, so the number in the question and the count of memo lines must both
    // equal the row count.
    for (int r = 0; r < w->qryMarket->RecordCount(); ++r)
        w->dgMarketCellClick(r, tick);
    const int n = w->qryMarket->RecordCount();
    // With two markets or more, a run that handled only the first one would be noticed.
    ASSERT_GE(n, 2);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    w->btnMarketInitClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认初始化这") + QString::number(n) + QStringLiteral("个交易市场？")});
    const QStringList lines = w->Memo2->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), n);
    EXPECT_EQ(lines[0], QStringLiteral("1初始化成功;"));
    // Reopened: the markets show today's initialisation and no tick.
    const int date = w->qryMarket->FieldByName(QStringLiteral("L_INIT_DATE")).Index();
    // No refresh is called by the test, so today's date in the first row shows that the run
    // reopened the query itself. The comparison takes the stored form, yyyyMMdd.
    EXPECT_EQ(w->qryMarket->TextAt(0, date), testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(w->qryMarket->TextAt(0, tick), QStringLiteral("0"));
}

TEST_F(FlowControl, TheSystemDialogShowsTheNextTradeDayAndClosesWithOkWhateverTheAnswer)
{
    // The demo's last initialisation lies one day before the business date, so a successful run
    // has to move it forward by one.
    const QDate last = testing_support::TestBusinessDate().addDays(-1);
    {
        liquidate::TfrmSystemInit dialog;
        EXPECT_EQ(dialog.lblInitDate->text(), last.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_FALSE(dialog.dtpNextDate->isEnabled());
        EXPECT_GT(dialog.dtpNextDate->date(), last);
        testing_support::WhenModal([](QWidget* box) { testing_support::Child<QPushButton>(box, "btnNo")->click(); });
        dialog.btnOKClick();
        // Answering no also closes the dialog as accepted, so its result can't tell a caller
        // whether the initialisation ran. The log count does: it is 1 after the refusal.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tsysteminitlog")).toInt(), 1);
    }
    auto w = Open();
    QStringList seen;
    testing_support::WhenModalNamed(QStringLiteral("frmSystemInit"), [&](QWidget* dialog) {
        // The answers are set up inside the dialog's callback so that they meet the boxes raised
        // by btnOKClick and not the dialog itself.
        testing_support::AnswerBoxes(&seen, 2);
        qobject_cast<liquidate::TfrmSystemInit*>(dialog)->btnOKClick();
    });
    w->btnSysInitClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("确定要开始初始化么？"), QStringLiteral("调用服务成功！")}));
    const int date = w->qrySys->FieldByName(QStringLiteral("L_INIT_DATE")).Index();
    EXPECT_EQ(w->qrySys->TextAt(0, date), testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")));
}

TEST_F(FlowControl, TheNoticeGoesOutForHoldersOfTheInitialisationOnlyAndSilently)
{
    // The publication as the main window's component makes it, through the back office's check.
    TSubscribe station;
    // Starts at a value that is neither success nor left over from a call, so the later 0 proves
    // that the relay ran.
    int result = -1;
    QByteArray sent;
    // The relay holds this test's station, result and sent by reference, so it is usable only
    // while the test runs.
    testing_support::host::State().pushRelay = [&](unsigned char kind, const QString& type, const QString& filter,
                                                   const QByteArray& body) {
        EXPECT_EQ(kind, 2);
        sent = body;
        QString error;
        result = station.PushMsg(kind, type, filter, body, error);
        return result;
    };
    liquidate::SendAssetChangeNotice(0, QString());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testing_support::host::State().pushes.value(0), QStringLiteral("1027|1"));
    TBiz2Unpacker rows;
    rows.Open(sent.constData(), sent.size());
    ASSERT_FALSE(rows.IsEOF());
    // The packet carries the two arguments of the call: the number 0 as the unit and the empty
    // text as the security code.
    EXPECT_EQ(rows.FindField("l_asset_id")->AsInteger(), 0);
    EXPECT_TRUE(rows.FindField("vc_inter_code")->AsString().isEmpty());
    // wangfang holds no initialisation: refused, and nothing is shown.
    ActAs(QStringLiteral("4"));
    EXPECT_TRUE(BoxesDuring([&] { liquidate::SendAssetChangeNotice(0, QString()); }).isEmpty());
    // The result was 0 from the first notice, so a changed value means that the relay ran again
    // and was refused; this code is the only sign, as no box appears.
    EXPECT_NE(result, 0);
}

}  // namespace
