// The flow window over the back office: the step buttons' looks from the status table, the
// saved look of a selected step, a processing step run with its failures listed and its
// successes marked, and a data step handed to the back office's data-receiving agent, both
// seen again when the back office's progress message arrives.

#include "liquidate/frmliquidateprocess.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/skinresmanager.h"
#include "liquidate/frmliquidatestatus.h"
#include "liquidate/pngspecbtn.h"
#include "liquidate/tests/liquiddesk.h"

#include <QCheckBox>
#include <QStandardItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using liquidate::TFrmLiquidateProcess;
using liquidate::TPNGSpecBtn;

// Hands back the picture by value, so callers compare with == on QImage, which goes by size and
// pixels and not by identity. The looked-up pointer is dereferenced straight away, so the key has
// to be one the skin holds.
QImage Skin(const char* key)
{
    return *GetSkinGraphic(key);
}

// A button's look: "D" done, "P<text>" partial, "S<text>" start, "U<text>" unavailable, "?"
// none of these pictures; "!" when enabled does not fit.
QString Look(TPNGSpecBtn* b)
{
    // The pictures are tried in turn and the first equal one decides, so the four skin pictures
    // have to differ from each other for the letters to mean anything.
    const QImage& i = b->ImageNormal();
    QString l;
    // Stays false for the done, unavailable and unknown pictures; only partial and start expect a
    // button that can be pressed. A selected step wears btnSelect and is enabled, so it would read
    // "?!".
    bool enabled = false;
    if (i == Skin("png.liquid.End")) {
        l = QStringLiteral("D");
        // A finished step shows an icon in place of a percentage, so the icon type and the picture
        // are both checked; a wrong one gives "D?".
        if (b->IconType() != liquidate::TIconType::itIcon || b->IconPng() != Skin("png.liquid.btnRight"))
            l += QLatin1Char('?');
    } else if (i == Skin("png.liquid.Error")) {
        l = QStringLiteral("P") + b->IconText();
        enabled = true;
    } else if (i == Skin("png.liquid.Start")) {
        l = QStringLiteral("S") + b->IconText();
        enabled = true;
    } else if (i == Skin("png.liquid.UnEnable")) {
        l = QStringLiteral("U") + b->IconText();
    } else {
        l = QStringLiteral("?");
    }
    if (b->isEnabled() != enabled)
        l += QLatin1Char('!');
    return l;
}

// Joins the looks in the order of Steps, which is the order the expected strings of the table
// below are written in.
QString Looks(TFrmLiquidateProcess& w)
{
    QStringList out;
    for (TPNGSpecBtn* b : w.Steps)
        out << Look(b);
    return out.join(QLatin1Char(' '));
}

class FlowWindow : public LiquidDesk {
protected:
    // Events are run once after show, so that work queued by opening the window is done before a
    // test reads a button.
    std::unique_ptr<TFrmLiquidateProcess> Open()
    {
        auto w = std::make_unique<TFrmLiquidateProcess>();
        w->show();
        QApplication::processEvents();
        return w;
    }
};

// One status table and the looks it must give. A row is one account and its ten characters are
// that account's flags, "1" meaning done.
struct LookCase {
    const char* name;
    std::vector<const char*> rows;
    const char* looks;  // steps 1 to 10
};

class StepLooks : public FlowWindow, public ::testing::WithParamInterface<LookCase> { };

// The rows are written before the window opens and no refresh is asked for afterwards, so the
// looks come from what the window reads while opening.
TEST_P(StepLooks, FollowTheStatusTable)
{
    const LookCase& c = GetParam();
    QStringList rows;
    for (const char* r : c.rows)
        rows << QLatin1String(r);
    SetStatusRows(rows);
    auto w = Open();
    EXPECT_EQ(Looks(*w), QLatin1String(c.looks));
}

// In "Partly" the first flag is set in two of three rows, and 200 / 3 is shown as 66%, cut and not
// rounded to 67%. The third flag is set in one of three, which gives 33%. In "InitialOpen" the
// sixth flag is set in one of two rows, hence P50%. In "FinishFlagPlaysNoPart" the tenth flag is
// set, yet step 10 still shows 0%.
INSTANTIATE_TEST_SUITE_P(
    Table, StepLooks,
    ::testing::Values(
        // No rows: the design's look stays, nothing is divided.
        LookCase{"Empty", {}, "U0% U0% U0% U0% U0% U0% U0% U0% U0% U0%"},
        LookCase{"Partly", {"1110000000", "1100000000", "0000000000"}, "P66% P66% P33% S0% U0% U0% U0% U0% U0% U0%"},
        // Clearing done as often as processing: unavailable at 100%; the finish follows step 9.
        LookCase{"AllDone", {"1111111111", "1111111111"}, "D D D D U100% U100% U100% U100% U100% D"},
        LookCase{"NoneCheckedYet", {"1111111000", "1111111000"}, "D D D D U100% U100% U100% U0% U0% U0%"},
        LookCase{"FinishFlagPlaysNoPart", {"0000000001"}, "S0% S0% S0% U0% U0% U0% U0% U0% U0% U0%"},
        LookCase{"InitialOpen", {"1111110000", "1111100000"}, "D D D D U100% P50% S0% U0% U0% U0%"}),
    [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

// Follows one button through select, select again and deselect. The handler is called directly
// with the button as its argument, which stands in for the sender of a real click.
TEST_F(FlowWindow, ASelectedStepGivesItsLookBackWhenAnotherIsSelected)
{
    auto w = Open();
    // Both are taken before the first click, because selecting replaces the picture with btnSelect
    // and the old look could not be read from the button any more.
    const QImage settleImage = w->BtnSettle->ImageNormal().copy();
    const QString settleText = w->BtnSettle->IconText();
    w->BtnTradeDataClick(w->BtnSettle);
    EXPECT_EQ(w->BtnSettle->ImageNormal(), Skin("png.liquid.btnSelect"));
    EXPECT_TRUE(w->BtnSettle->isEnabled());
    EXPECT_EQ(w->StatusView()->SelectedStep(), QStringLiteral("BtnSettle"));
    // Again: nothing is saved or given back.
    w->BtnTradeDataClick(w->BtnSettle);
    // If the second click saved the look again, SavedLook would now hold the btnSelect picture,
    // and BtnSettle would get that back instead of its own when BtnClearing is chosen.
    EXPECT_EQ(w->SavedLook().Name, QStringLiteral("BtnSettle"));
    EXPECT_EQ(w->SavedLook().Image, settleImage);
    w->BtnTradeDataClick(w->BtnClearing);
    EXPECT_EQ(w->BtnSettle->ImageNormal(), settleImage);
    EXPECT_EQ(w->BtnSettle->IconText(), settleText);
    EXPECT_EQ(w->SavedLook().Name, QStringLiteral("BtnClearing"));
    EXPECT_EQ(w->BtnClearing->ImageNormal(), Skin("png.liquid.btnSelect"));
    // Clearing is a processing step and has no data type; the empty string tells it apart from a
    // data step such as BtnAssetData.
    EXPECT_EQ(w->DataType(), QString());
    w->BtnTradeDataClick(w->BtnAssetData);
    EXPECT_EQ(w->DataType(), QStringLiteral("asset"));
}

// Runs a batch in which one account succeeds and one fails, then waits for the buttons to change
// by message. Settlement of account 4 is what turns the initialisation step from unavailable to
// partial.
TEST_F(FlowWindow, SettlementListsItsFailureMarksTheOthersAndTheButtonsFollowTheProgressMessage)
{
    auto w = Open();
    ASSERT_TRUE(w->Subscribed());
    // One of the seven demo accounts is initialised already: 100 / 7 is cut to 14%. The percentage
    // stays at 14 to the end of this test, and only the letter changes from U to P.
    const QString initialBefore = Look(w->BtnInitial);
    EXPECT_EQ(initialBefore, QStringLiteral("U14%"));
    w->BtnTradeDataClick(w->BtnSettle);  // ticks 4 and 5
    QString subtitle, caption;
    QStringList listed;
    // Registered before Button1Click, since the error dialog is modal and the click does not
    // return until it is closed. What the checks need is copied out in here, while the dialog
    // still exists.
    testing_support::WhenModal([&](QWidget* box) {
        auto* dlg = qobject_cast<TfrmErrorDlg*>(box);
        ASSERT_TRUE(dlg);
        subtitle = dlg->lblSecTitle->text();
        caption = dlg->windowTitle();
        // Only the first column is read; it carries the account number, so the list comes out as
        // just "5".
        for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r)
            listed << dlg->cdsListMsg->index(r, 0).data().toString();
        testing_support::CloseBox(box);
    });
    w->Button1Click();
    EXPECT_EQ(subtitle, QStringLiteral("共1结算处理失败"));
    EXPECT_EQ(caption, QStringLiteral("信息提示"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("5")});
    // The two accounts are judged separately: the failure of 5 leaves the mark of 4 in the table,
    // and 5 keeps its "0".
    EXPECT_EQ(Flag(4, "c_settle_status"), QStringLiteral("1"));
    EXPECT_EQ(Flag(5, "c_settle_status"), QStringLiteral("0"));
    // "执行" recomputes nothing itself; the back office's progress message does.
    QTRY_COMPARE(Look(w->BtnInitial), QStringLiteral("P14%"));
}

// Covers a data step with nothing ticked and then the finish step. One counter runs through both,
// so its final value also shows that the second click added no request.
TEST_F(FlowWindow, ExecuteWithoutTicksSaysSoAndStillPublishesADataRequest)
{
    auto w = Open();
    int pushes = 0;
    // Replaces the relay with one that only counts. Nothing reaches the agent, so the status table
    // is not touched by this test.
    testing_support::host::State().pushRelay = [&](unsigned char, const QString&, const QString&, const QByteArray&) {
        ++pushes;
        return 0;
    };
    w->BtnTradeDataClick(w->BtnTradeData);
    // setChecked does not emit clicked, so the handler is called by hand right after it. The order
    // matters, because the handler goes by the state of the box.
    w->StatusView()->chkAll->setChecked(false);  // 1 and 2 were ticked
    w->StatusView()->chkAllClick();
    const QStringList boxes = BoxesDuring([&] { w->Button1Click(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("请先选择账户！")});
    // The message about the missing selection does not end the click: the data request still goes
    // out, exactly once.
    EXPECT_EQ(pushes, 1);
    // An indicator step sends nothing.
    w->BtnTradeDataClick(w->BtnFinish);
    // Boxes are collected here just so that one that opens cannot block the test; which ones
    // appear is not checked.
    BoxesDuring([&] { w->Button1Click(); });
    EXPECT_EQ(pushes, 1);
}

// Follows a data request from the click to the agent and back: the body is caught on its way
// through the relay, then the mark in the table and the look of the button are awaited.
TEST_F(FlowWindow, ADataStepGoesToTheAgentWhichMarksItAndAnnouncesProgress)
{
    auto w = Open();
    // The station's publication as the main window's component makes it.
    TSubscribe station;
    QByteArray sent;
    testing_support::host::State().pushRelay = [&](unsigned char kind, const QString& type, const QString& filter,
                                                   const QByteArray& body) {
        // Keeps the bytes in a variable outside the lambda, so they can be unpacked after the
        // click, and still passes them on, so that the agent gets its request.
        sent = body;
        QString error;
        return station.PushMsg(kind, type, filter, body, error);
    };
    // Six of seven accounts have their trade data: 600 / 7 is 85.7, cut to 85%.
    EXPECT_EQ(Look(w->BtnTradeData), QStringLiteral("P85%"));
    w->BtnTradeDataClick(w->BtnTradeData);  // 1, 2 and 20: their data is not processed yet
    w->Button1Click();
    // The recorded entry is the message type and the filter with a bar between them.
    EXPECT_EQ(testing_support::host::State().pushes, QStringList{QStringLiteral("1010|1012")});
    TBiz2Unpacker rows;
    rows.Open(sent.constData(), sent.size());
    QStringList funds;
    // The body holds one row per account, and the data type and branch are repeated in each row.
    // Joining the four fields with colons lets a single comparison check the values, the number of
    // rows and their order.
    for (; !rows.IsEOF(); rows.Next())
        funds << rows.FindField("iFundID")->AsString() + QLatin1Char(':') + rows.FindField("sDataType")->AsString() +
                     QLatin1Char(':') + rows.FindField("FBranchCode")->AsString() + QLatin1Char(':') +
                     rows.FindField("FOpPassword")->AsString();
    EXPECT_EQ(funds, (QStringList{QStringLiteral("1:trade:HD01:5B1F08C3AA60"), QStringLiteral("2:trade:HD01:5B1F08C3AA60"),
                                  QStringLiteral("20:trade:HD01:5B1F08C3AA60")}));
    // The agent's work and its progress message arrive through the event loop, so these checks
    // poll instead of reading once. The mark is awaited first and the look second; "D" needs the
    // flag of all seven accounts, so 2 and 20 must be marked as well.
    QTRY_COMPARE(Flag(1, "c_tradedata_status"), QStringLiteral("1"));
    QTRY_COMPARE(Look(w->BtnTradeData), QStringLiteral("D"));
}

// Each data step brings its figures in: the trade data the account's valid deals of its
// liquidation day, the clearing data the counter's cash, the asset data its positions. An
// account whose password changed at the back office since the view loaded fails its login.
TEST_F(FlowWindow, TheAgentCopiesEachStepsDataAndFailsARefusedLogin)
{
    // The liquidation day is read from the table, so the deals inserted below fall on the day the
    // agent copies, whenever the demo data was made.
    const qint64 day =
        Scalar(QStringLiteral("select l_liquidate_date from tclearaccountstatus where l_fund_id = 1")).toLongLong();
    // Three deals that differ in what decides the copy: 990001 is valid and of the day, 990002 is
    // of the day but not valid, and 990003 is valid but of another day. Only the first may arrive.
    bo_.exec(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, "
                            "c_entrust_direction, en_deal_amount, en_deal_price, l_deal_date, l_deal_time, c_valid) "
                            "values (990001, 1, 111, '600000SS', '1', 800, 7.6, %1, 100000, '1'), "
                            "(990002, 1, 111, '600000SS', '1', 900, 7.6, %1, 100100, '0'), "
                            "(990003, 1, 111, '600000SS', '2', 700, 7.6, 20200102, 100000, '1')")
                 .arg(day));
    bo_.exec(QStringLiteral("update tcountercash set en_current_cash = 170000100 where l_fund_id = 1 and "
                            "vc_currency_no = 'CNY'"));
    auto w = Open();
    TSubscribe station;
    testing_support::host::State().pushRelay = [&](unsigned char kind, const QString& type, const QString& filter,
                                                   const QByteArray& body) {
        QString error;
        return station.PushMsg(kind, type, filter, body, error);
    };
    // Has to come after Open, when the view already holds the old password of account 3. Changed
    // earlier, the view would load the new one and the login would not be refused.
    bo_.exec(QStringLiteral("update tfundbroker set vc_capital_password = '00FF00FF00FF' where l_fund_id = 3"));
    // One data step: its button, the status column it marks and the account to wait for.
    struct StepCase {
        TPNGSpecBtn* button;
        const char* column;
        int done;  // an account whose mark shows the copy is made
    };
    // Each step is awaited before the next one is clicked, so the requests do not overlap. The
    // asset step waits for account 2, whose positions are read further down.
    for (const StepCase& c :
         {StepCase{w->BtnTradeData, "c_tradedata_status", 1}, StepCase{w->BtnLiquidData, "c_liquiddata_status", 1},
          StepCase{w->BtnAssetData, "c_assetdata_status", 2}}) {
        SCOPED_TRACE(c.column);
        w->BtnTradeDataClick(c.button);
        w->Button1Click();
        QTRY_COMPARE(Flag(c.done, c.column), QStringLiteral("1"));
    }
    // The argument is a table name with its condition, put in after "from". Sorting in the inner
    // select makes both lists comparable as text, whatever order the rows were inserted in.
    const auto deals = [this](const QString& from) {
        return Scalar(QStringLiteral("select group_concat(l_deal_no) from (select l_deal_no from %1 order by l_deal_no)")
                          .arg(from))
            .toString();
    };
    const QString copied = deals(QStringLiteral("tcleartrade where l_fund_id = 1"));
    EXPECT_EQ(copied,
              deals(QStringLiteral("trealdeal where l_fund_id = 1 and c_valid = '1' and l_deal_date = %1").arg(day)));
    // Comparing the two lists alone would also pass if both were empty, so the three inserted
    // deals are looked for by number.
    EXPECT_TRUE(copied.contains(QStringLiteral("990001")) && !copied.contains(QStringLiteral("990002")) &&
                !copied.contains(QStringLiteral("990003")))
        << copied.toStdString();
    // The comparison of l_date with the day yields 1 or 0 in SQL, so the last part of
    // "CNY:170000100:1" says that the row carries the liquidation day. The amount is the one set
    // in the counter's cash above.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(vc_currency_no || ':' || en_current_cash || ':' || "
                                    "(l_date = %1), ' ') from (select * from tbrokercash where l_fund_id = 1 "
                                    "order by vc_currency_no)")
                         .arg(day))
                  .toString(),
              QStringLiteral("CNY:170000100:1 HKD:2000000:1"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_current_amount from tbrokerstock where l_fund_id = 2 and "
                                    "vc_inter_code = '600030SS'"))
                  .toLongLong(),
              200000);
    // Account 3 took part in the asset step only: refused, its broker positions as they were.
    EXPECT_EQ(Flag(3, "c_assetdata_status"), QStringLiteral("2"));
    // A refused account must keep its old figures as well as miss its "1"; a copy made before the
    // login check would show up here.
    EXPECT_EQ(Scalar(QStringLiteral("select l_current_amount from tbrokerstock where l_fund_id = 3")).toLongLong(), 400000);
}

// Two refusals: a station may not subscribe to the data requests, and an operator without the
// liquidation menu may not publish one.
TEST_F(FlowWindow, NoStationHearsTheDataRequestsAndOnlyTheFlowsHoldersSendThem)
{
    TSubscribe station;
    QString error;
    EXPECT_FALSE(station.Subscribe(QStringLiteral("1010"), QStringLiteral("1012"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("back office only"))) << error.toStdString();
    ActAs(QStringLiteral("4"));  // wangfang holds no liquidation menu
    // A request for the trade data of account 1, built by hand. The fields are declared before the
    // first value is set, and the body is closed with EndPack before it is sent.
    TBiz2Packer body;
    body.BeginPack();
    body.AddStrField("sDataType", 256);
    body.AddIntField("iFundID");
    body.FindField("sDataType")->SetValue(QStringLiteral("trade"));
    body.FindField("iFundID")->SetValue(1);
    body.EndPack();
    EXPECT_NE(station.PushMsg(1, QStringLiteral("1010"), QStringLiteral("1012"), body, error), 0);
    // The flag of account 1 is still what the demo table starts with, so the refused request had
    // no effect behind the error code.
    EXPECT_EQ(Flag(1, "c_tradedata_status"), QStringLiteral("2"));
}

}  // namespace
