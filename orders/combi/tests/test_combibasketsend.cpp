// "确定" of the basket against the demo back office as zhangwei: what the checks refuse, the
// one confirmation, the stock and futures calls on the program's pool, the result forms and
// the rows that leave; then the pickers' chain and locks.
#include "orders/combi/frmcombientrusttrade.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/tests/basketrows.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/send/tests/senddesk.h"
#include "testing/hostexports.h"

#include "backoffice/core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace orders;

// Every dialog of one pass in order: what it showed, then OK or cancel as the script says.
struct Dialogs {
    // Grows by one entry as each scripted dialog opens, so its size tells how many of them
    // appeared. Read it after Press has returned, because entries are still being added while the
    // send runs.
    std::vector<Seen> seen;
    // Takes one answer per expected dialog, in the order they will open: true for the agreeing
    // button, false for the declining one. It arms the first hook and returns at once, so it has
    // to be called before the step that opens the dialogs. What an earlier pass recorded is
    // dropped.
    void Expect(std::vector<bool> Answers)
    {
        seen.clear();
        Next(std::make_shared<std::vector<bool>>(std::move(Answers)), 0);
    }

private:
    // Arms a hook for dialog i, and that hook arms the one for dialog i + 1, until the answers run
    // out. The answers are held by a shared pointer because the hooks run long after Expect has
    // returned its own copy.
    void Next(std::shared_ptr<std::vector<bool>> answers, size_t i)
    {
        if (i >= answers->size())
            return;
        WhenModal(
            [this, answers, i](QWidget* w) {
                Seen s;
                s.opened = true;
                s.caption = w->windowTitle();
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        s.labels << l->text();
                // The title, the subtitle and the rows exist in the list dialog alone. For a plain
                // box they stay empty, and a test has to look at the labels instead. Each list row
                // becomes one string with its cells joined by "|", in column order.
                if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w)) {
                    s.title = dlg->lblTitle->text();
                    s.subTitle = dlg->lblSecTitle->text();
                    for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r) {
                        QStringList cells;
                        for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
                            cells << dlg->cdsListMsg->index(r, c).data().toString();
                        s.rows << cells.join(QLatin1Char('|'));
                    }
                }
                seen.push_back(s);
                // The next hook has to be armed before the button is clicked. The click can open
                // the following dialog from inside its own handler, and a hook armed afterwards
                // would come too late for it.
                Next(answers, i + 1);
                const bool ok = (*answers)[i];
                // The dialogs name their buttons differently, so the names are tried in turn:
                // btnEnter, btnOK, btnYes to agree, and btnCancel, then btnNo to decline. The
                // first one that exists and is visible is clicked. A dialog with none of them is
                // closed.
                for (const char* name : {ok ? "btnEnter" : "btnCancel", ok ? "btnOK" : "btnNo", ok ? "btnYes" : "btnNo"})
                    if (auto* b = Child<QPushButton>(w, name); b && b->isVisible()) {
                        b->click();
                        return;
                    }
                w->close();
            },
            nullptr, 15000);
    }
};

// A basket window over the demo back office with the extra futures, bond and unpriced rows. A test
// fills the basket through Stock and Future, sends it with Press, and then reads the dialogs, the
// services called and the rows that are left.
class BasketSend : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
        // The order matters: the rows go into the database first, the memory tables are refreshed
        // from it next, and the window is built last. A window built earlier would start without
        // the new directions, holders and securities.
        bo_.exec(QString::fromUtf8(kCombiBasketRows));
        RefreshMemStore(
            u"tfundinfo,tstockholder,tstockinfo,tbondproperty,tentrustdirection,tentrustpricetype,tpricetypeinfo"_qs);
        RefreshMemStore(
            u"tfuturekind,tfuturesinfo,tdictionary,toperconfigure,tcombi,tasset,tentruststockholder,tmarketdirection,"
            "topfundright"_qs);
        // Settings an earlier test left in this file must be gone before the window is
        // constructed.
        QFile::remove(TfrmCombiEntrustTrade::ActionIniFile());
        window_ = std::make_unique<TfrmCombiEntrustTrade>();
    }
    void TearDown() override
    {
        if (window_) {
            // A send still running works for this window, so its end is awaited before the window
            // is destroyed. The pointer can be null here, since a derived fixture destroys the
            // window itself first.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->SendBusy(); }, 20000));
        }
        window_.reset();
        QFile::remove(LockConfigFileName());
        SendDesk::TearDown();
    }
    TKwDataSet& Rows() { return *window_->kwqrybase; }

    // zhangwei's buy of 100 600000 at 7.60 in the blue-chip combination, that passes.
    void Stock(const std::function<void(TKwDataSet&)>& change = {})
    {
        // The figures agree with each other: 100 x 7.60 = 760, well below the 10,000,000 of cash.
        // L_ENABLE_AMOUNT is 0, which a buy does not mind, so a test that turns the row into a
        // sell must think of that field too.
        Append({{"VC_INTER_CODE", u"600000SS"_qs},
                {"VC_REPORT_CODE", u"600000"_qs},
                {"VC_STOCK_NAME", u"浦发银行"_qs},
                {"C_MARKET_NO", u"1"_qs},
                {"C_STOCK_TYPE", u"0"_qs},
                {"C_ENTRUST_DIRECTION", u"买入"_qs},
                {"C_ENTRUST_DIRECTION_KEY", u"1|买入"_qs},
                {"C_PRICE_TYPE", u"限价"_qs},
                {"C_PRICE_TYPE_KEY", u"0|限价"_qs},
                {"EN_ENTRUST_PRICE", 7.6},
                {"en_last_price", 7.6},
                {"L_ENTRUST_AMOUNT", 100.0},
                {"EN_BALANCE", 760.0},
                {"L_ENABLE_AMOUNT", 0.0},
                {"EN_ENABLE_BALANCE", 10000000.0},
                {"L_FUND_ID", 1.0},
                {"L_ASSET_ID", 11.0},
                {"L_BASECOMBI_ID", 111.0},
                {"VC_STOCKHOLDER_ID", u"B880100001"_qs},
                {"VC_REPORT_SEAT", u"23560"_qs},
                {"C_LIMIT_FLAF", u"0"_qs}},
               change);
    }
    // His close of one long IF2701 in the innovation fund.
    void Future(const std::function<void(TKwDataSet&)>& change = {})
    {
        // One contract is closed out of three closable ones. The key fields hold the code before
        // the bar and the shown name after it, so W is the direction code and 2 the price type.
        Append({{"VC_INTER_CODE", u"IF2701ZJ"_qs},
                {"VC_REPORT_CODE", u"IF2701"_qs},
                {"VC_STOCK_NAME", u"沪深300指数期货2701"_qs},
                {"C_MARKET_NO", u"7"_qs},
                {"C_ENTRUST_DIRECTION", u"卖出平仓"_qs},
                {"C_ENTRUST_DIRECTION_KEY", u"W|卖出平仓"_qs},
                {"C_PRICE_TYPE", u"限价"_qs},
                {"C_PRICE_TYPE_KEY", u"2|限价"_qs},
                {"EN_ENTRUST_PRICE", 3912.6},
                {"en_last_price", 3912.6},
                {"L_ENTRUST_AMOUNT", 1.0},
                {"L_ENABLE_AMOUNT", 3.0},
                {"EN_ENABLE_BALANCE", 10000000.0},
                {"EN_Deposit_Ratio", 0.12},
                {"L_FUND_ID", 20.0},
                {"L_ASSET_ID", 91.0},
                {"L_BASECOMBI_ID", 911.0},
                {"VC_STOCKHOLDER_ID", u"F880100020"_qs},
                {"VC_REPORT_SEAT", u"0018"_qs}},
               change);
    }
    void Append(std::initializer_list<std::pair<const char*, QVariant>> values,
                const std::function<void(TKwDataSet&)>& change)
    {
        TKwDataSet& r = Rows();
        r.Append();
        for (const auto& [f, v] : values)
            r.FieldByName(QString::fromLatin1(f)).SetValue(v);
        // The row is ticked for sending here, before the caller's change runs, so a test can still
        // untick it.
        r.FieldByName(u"B_FROZEN_FLAG"_qs).SetValue(true);
        // The change runs after the defaults and before Post. Its values therefore win, and the
        // row is posted once in its final state.
        if (change)
            change(r);
        r.Post();
    }
    // "确定" with the dialogs answered as given; waits for the send's end.
    void Press(std::vector<bool> answers)
    {
        // The script has to be in place before the click, because the checks and the confirmation
        // open their dialogs from inside btnYesClick.
        dialogs_.Expect(std::move(answers));
        window_->btnYesClick();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->SendBusy(); }, 20000));
        // The end of the send alone is not enough: the result dialog belongs to the script as
        // well. Once no hook is pending, the record of dialogs can be compared.
        EXPECT_TRUE(QTest::qWaitFor([] { return testing_support::PendingModalHooks() == 0; }, 20000));
    }
    // The codes of the rows still in the basket, in row order. Values are read by row index, so
    // the current record is not moved.
    QStringList Codes()
    {
        QStringList out;
        for (int r = 0; r < Rows().RecordCount(); ++r)
            out << Rows().ValueAt(r, Rows().FieldByName(u"VC_REPORT_CODE"_qs).Index()).toString();
        return out;
    }
    std::unique_ptr<TfrmCombiEntrustTrade> window_;
    Dialogs dialogs_;
};

// Writes one field of the current record. The record must be in an append or edit state: the
// change callbacks run between Append and Post, and elsewhere the caller calls Edit first and Post
// after.
void Put(TKwDataSet& r, const char* f, const QVariant& v)
{
    r.FieldByName(QString::fromLatin1(f)).SetValue(v);
}

// Each case puts a single row into an emptied basket and declines the one dialog that follows. For
// a bad row that is the list of refusals, for a good one the confirmation, so no case reaches a
// service.
TEST_F(BasketSend, EachCheckRefusesItsRowAndTheCleanRowIsConfirmed)
{
    struct Case {
        const char* name;
        bool futures;
        std::function<void(TKwDataSet&)> change;
        const char* refusal;  // nullptr: accepted, confirmed and not sent
    };
    const Case cases[] = {
        {"a clean buy", false, {}, nullptr},
        {"a sell of nothing", false,
         [](TKwDataSet& r) {
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"2|卖出"_qs);
             Put(r, "L_ENTRUST_AMOUNT", 0.0);
         },
         "委托数量需要大于零"},
        {"a sell above what he holds", false,
         [](TKwDataSet& r) {
             // Only the key is changed, while the shown direction still reads 买入. The refusal
             // proves that the checks go by the key: as a buy, 100 against 50 usable would pass,
             // just as the clean buy passes with 0 usable.
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"2|卖出"_qs);
             Put(r, "L_ENABLE_AMOUNT", 50.0);
         },
         "委托数量大于可用数量"},
        {"a buy above the cash", false, [](TKwDataSet& r) { Put(r, "EN_ENABLE_BALANCE", 700.0); }, "可用资金不足"},
        {"a buy without any price", false,
         [](TKwDataSet& r) {
             // The entered price stays at 7.6. Zeroing the last price and yesterday's close is
             // what brings the refusal, so a price typed into the row does not replace a missing
             // market price.
             Put(r, "en_last_price", 0.0);
             Put(r, "EN_YESTERDAY_CLOSE_PRICE", 0.0);
         },
         "委托价格需要大于零"},
        {"a market outside both groups", false, [](TKwDataSet& r) { Put(r, "C_MARKET_NO", u"5"_qs); },
         "该市场不能下达组合委托"},
        {"a clean futures close", true, {}, nullptr},
        {"a close above the closable", true, [](TKwDataSet& r) { Put(r, "L_ENTRUST_AMOUNT", 4.0); }, "委托数量大于可平数量"},
        {"an open above the margin", true,
         [](TKwDataSet& r) {
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"V|买入开仓"_qs);
             // 3912.6 x 300 x 0.12 = 140,853.60 of margin for one contract, more than the 100,000
             // available. The direction is switched to an opening one because a close is measured
             // against the closable amount instead.
             Put(r, "EN_ENABLE_BALANCE", 100000.0);  // one costs 3912.6 x 300 x 0.12
         },
         "开仓可用保证金不足"},
    };
    for (const Case& c : cases) {
        Rows().EmptyDataSet();
        c.futures ? Future(c.change) : Stock(c.change);
        Press({false});
        // An assertion that stops the test, since the lines below read the first dialog.
        ASSERT_EQ(dialogs_.seen.size(), 1u) << c.name;
        const Seen& s = dialogs_.seen[0];
        if (c.refusal) {
            EXPECT_EQ(s.caption, u"信息提示"_qs) << c.name;
            EXPECT_EQ(s.subTitle, u"共1笔异常"_qs) << c.name;
            ASSERT_EQ(s.rows.size(), 1) << c.name;
            // The reason is the last cell of the refused row, so the row has to end in a bar and
            // exactly this text.
            EXPECT_TRUE(s.rows[0].endsWith(QLatin1Char('|') + QString::fromUtf8(c.refusal)))
                << c.name << " " << s.rows[0].toStdString();
        } else {
            EXPECT_EQ(s.caption, u"委托确认"_qs) << c.name;
        }
        EXPECT_TRUE(Services().isEmpty()) << c.name;
        EXPECT_EQ(Rows().RecordCount(), 1) << "a refused or unconfirmed row stays: " << c.name;
        EXPECT_TRUE(Rows().FieldByName(u"B_FROZEN_FLAG"_qs).AsBoolean()) << "and stays ticked: " << c.name;
        EXPECT_FALSE(window_->Sending()) << c.name;
    }
}

TEST_F(BasketSend, TwoBuysOfOneUnitShareItsCashWhileAnotherUnitHasItsOwn)
{
    // 760 each against 1,000 of cash: the first fits, the second not; unit 12 has its own.
    Stock([](TKwDataSet& r) { Put(r, "EN_ENABLE_BALANCE", 1000.0); });
    // After the first buy 240 of the 1,000 is left, too little for another 760, although this row
    // alone would pass. The cash is thus counted down over the pass for each unit and not compared
    // row by row.
    Stock([](TKwDataSet& r) { Put(r, "EN_ENABLE_BALANCE", 1000.0); });
    Stock([](TKwDataSet& r) {
        Put(r, "EN_ENABLE_BALANCE", 1000.0);
        Put(r, "L_ASSET_ID", 12.0);
    });
    // OK on the list of refusals goes on with the rows that passed; the second answer then
    // declines their confirmation.
    Press({true, false});
    ASSERT_EQ(dialogs_.seen.size(), 2u);
    EXPECT_EQ(dialogs_.seen[0].rows, QStringList{u"600000|浦发银行|买入|可用资金不足"_qs});
    EXPECT_EQ(dialogs_.seen[1].caption, u"委托确认"_qs);
    // The two are the first row of unit 11 and the row of unit 12. The refused row is not counted.
    EXPECT_EQ(dialogs_.seen[1].subTitle, u"共2笔委托，买入2笔，卖出0笔。"_qs);
    EXPECT_TRUE(Services().isEmpty());
}

TEST_F(BasketSend, NoToALimitQuestionAbandonsThePassAndTheNextPassStartsEmpty)
{
    Stock();
    // The price of 7.6 lies above this limit of 7.0, which raises a question and not a refusal.
    // The row stands in the middle so that one good row has been examined before it and one is
    // still to come.
    Stock([](TKwDataSet& r) { Put(r, "EN_UP_PRICE", 7.0); });
    Stock();
    Press({false});
    ASSERT_EQ(dialogs_.seen.size(), 1u) << "no later row is examined, nothing confirmed";
    EXPECT_TRUE(
        dialogs_.seen[0].labels.join(QString()).contains(u"[600000SS]的委托价格已经超过涨停价格[7.000],是否继续？"_qs))
        << dialogs_.seen[0].labels.join(',').toStdString();
    // The first row had already passed its checks when the answer was No. What was collected for
    // it must be dropped, or it would be sent together with the next pass.
    EXPECT_TRUE(window_->StockEntrusts.empty());
    // The same basket without the limit: three rows confirmed, not one left from before.
    Rows().SetRecNo(2);
    Rows().Edit();
    Put(Rows(), "C_LIMIT_FLAF", u"1"_qs);
    Rows().Post();
    Press({false});
    ASSERT_EQ(dialogs_.seen.size(), 1u);
    // A fourth row here would be the one collected in the abandoned pass.
    EXPECT_EQ(dialogs_.seen[0].rows.size(), 3);
    EXPECT_TRUE(Services().isEmpty());
}

TEST_F(BasketSend, TwentyNineStockEntrustsGoSingleThirtyGoCombiAndEveryRowLeaves)
{
    struct Case {
        int rows;
        const char* service;
    } cases[] = {{29, "svc_single_entr"}, {30, "svc_entrustcombi"}};
    // Counts what the back office has really booked for this security with the basket's launch
    // flag. The number grows over both cases, so each case compares it with the count taken before
    // its send.
    const auto sent = [this] {
        return bo_.office()
            .database()
            .scalar(u"select count(*) from tentrusts where c_launch_flag = 'D' and vc_report_code = '600000'"_qs)
            .toInt();
    };
    for (const Case& c : cases) {
        // The journal and the panes also carry over from one case to the next. Without clearing
        // them, the second case would see the service and the pane of the first one as well.
        bo_.office().journal().clear();
        panes_.clear();
        const int before = sent();
        for (int i = 0; i < c.rows; ++i)
            Stock();
        Press({true, true});
        EXPECT_EQ(Services(), QStringList{QString::fromLatin1(c.service)}) << c.rows;
        ASSERT_EQ(dialogs_.seen.size(), 2u) << c.rows;
        EXPECT_EQ(dialogs_.seen[1].subTitle, QStringLiteral("下达成功，%1笔下达成功。").arg(c.rows));
        EXPECT_EQ(dialogs_.seen[1].caption, u"提示信息"_qs);
        EXPECT_EQ(Rows().RecordCount(), 0) << c.rows;
        // All entrusts of a send arrive in one pane, whether 29 or 30 were sent.
        ASSERT_EQ(panes_.size(), 1u);
        EXPECT_EQ(panes_[0].kind, u"1"_qs);
        EXPECT_EQ(int(panes_[0].entrusts.size()), c.rows);
        EXPECT_EQ(panes_[0].entrusts[0].c_launch_flag, u"D"_qs);
        EXPECT_GT(panes_[0].entrusts[0].l_entrust_serial_no, 0);
        EXPECT_EQ(sent() - before, c.rows);
    }
}

TEST_F(BasketSend, StockAndFuturesGoInTwoCallsAndAFailedCallFailsItsOwnEntrusts)
{
    Stock();
    Future();
    Press({true, true});
    // The stock call comes first and the futures call second, although both rows were confirmed in
    // one dialog.
    EXPECT_EQ(Services(), (QStringList{u"svc_single_entr"_qs, u"svc_future_entr"_qs}));
    ASSERT_EQ(dialogs_.seen.size(), 2u);
    EXPECT_EQ(dialogs_.seen[0].subTitle, u"共2笔委托，买入1笔，卖出1笔。"_qs);
    EXPECT_EQ(dialogs_.seen[1].subTitle, u"下达成功，2笔下达成功。"_qs);
    EXPECT_TRUE(Codes().isEmpty());
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(u"select count(*) from tentrusts where c_launch_flag = 'D' and vc_report_code = 'IF2701' "
                          "and c_entrust_direction = 'W' and l_fund_id = 20"_qs)
                  .toInt(),
              1);

    // The stock call fails, the futures call goes through: not a success.
    bo_.office().journal().clear();
    // From here the back office fails this one service and goes on serving the futures call. The
    // override lasts until clearServiceOverrides.
    bo_.office().loadScript(R"({"services": {"svc_single_entr": {"fail": {"code": 7, "text": "柜台未连接"}}}})");
    Stock();
    Future();
    Press({true, true});
    ASSERT_EQ(dialogs_.seen.size(), 2u);
    EXPECT_EQ(dialogs_.seen[1].subTitle, u"下达部分失败，1笔下达成功, 1笔下达失败。"_qs);
    ASSERT_EQ(dialogs_.seen[1].rows.size(), 2);
    // The code, name and direction come from the basket row. The two zeros stand where an accepted
    // entrust has its serial and batch numbers, and the text of the failed call follows.
    EXPECT_TRUE(dialogs_.seen[1].rows[0].startsWith(u"600000|浦发银行|买入|0|0|"_qs))
        << dialogs_.seen[1].rows[0].toStdString();
    EXPECT_TRUE(dialogs_.seen[1].rows[0].contains(u"柜台未连接"_qs));
    EXPECT_EQ(Codes(), QStringList{u"600000"_qs}) << "the refused stock row stays";
    bo_.office().clearServiceOverrides();

    // Both fail: the call's own text.
    bo_.office().loadScript(R"({"services": {"svc_single_entr": {"fail": {"code": 7, "text": "柜台未连接"}}}})");
    // The basket holds just the stock row left by the pass before, as the futures row has gone.
    // With nothing accepted and no reply to list, the result is a box and not a list, and the row
    // stays for another try.
    Press({true, true});
    ASSERT_EQ(dialogs_.seen.size(), 2u);
    EXPECT_TRUE(dialogs_.seen[1].labels.join(QString()).contains(u"委托出错:"_qs));
    EXPECT_EQ(Codes(), QStringList{u"600000"_qs});
    bo_.office().clearServiceOverrides();
}

// A scripted stock reply: "main", then "succStock" with these rows (code, market, combination,
// serial, batch, the row's error) unless there are none.
void ScriptBasketReply(testing_support::BackOfficeFixture& bo, int mainCode, const QString& rows)
{
    // The main data set holds one row with the call's own code. A code above zero gets an error
    // text, zero an empty one.
    QString datasets = QStringLiteral(R"({"name": "main", "fields": [{"name": "ErrCode", "type": "I"},
        {"name": "ErrMsg", "type": "S", "width": 64}], "rows": [[%1, "%2"]]})")
                           .arg(mainCode)
                           .arg(mainCode > 0 ? u"资金账户冻结"_qs : QString());
    // Without rows the succStock data set is left out altogether, which is how a reply that names
    // no entrust is played.
    if (!rows.isEmpty())
        datasets += QStringLiteral(R"(, {"name": "succStock", "fields": [{"name": "vc_report_code", "type": "S", "width": 8},
            {"name": "c_market_no", "type": "S", "width": 1}, {"name": "l_basecombi_id", "type": "I"},
            {"name": "l_entrust_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"},
            {"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 64}], "rows": [%1]})")
                        .arg(rows);
    // Only svc_single_entr is scripted. A test using this must stay below 30 stock rows, because
    // from 30 on the basket calls another service and the script would not be met.
    bo.office().loadScript(
        (QStringLiteral(R"({"services": {"svc_single_entr": {"reply": {"datasets": [)") + datasets + u"]}}}}"_qs).toUtf8());
}

TEST_F(BasketSend, TheFiveResultFormsAndTheRowsThatLeave)
{
    struct Case {
        const char* name;
        int rows;
        int mainCode;
        const char* reply;
        const char* caption;
        const char* heading;  // the box's heading or the list's title
        int listRows;         // -1: a box
        int left;
    };
    // A single entrust is told in a box, several in a list. A main code above zero fails every
    // entrust even when its row carries error code 0, as the refused call shows. The last case
    // leaves one of three rows: the reply names 600000 twice, and neither 000000 nor 999999
    // matches a row.
    const Case cases[] = {
        {"nothing read", 1, 0, "", "提示", "委托出错:", -1, 1},
        {"one accepted", 1, 0, R"(["600000", "1", 111, 501, 9, 0, ""])", "提示信息", "下达成功", -1, 0},
        {"one refused", 1, 0, R"(["600000", "1", 111, 0, 0, 12, "超过持仓上限"])", "提示信息", "下达失败", -1, 1},
        {"one of three refused", 3, 0,
         R"(["600000", "1", 111, 501, 9, 0, ""], ["600000", "1", 111, 502, 9, 0, ""],
            ["600000", "1", 111, 0, 0, 12, "超过持仓上限"])",
         "提示信息", "下达部分失败，2笔下达成功, 1笔下达失败。", 3, 1},
        {"a refused call", 2, 5, R"(["600000", "1", 111, 0, 0, 0, ""], ["600000", "1", 111, 0, 0, 0, ""])", "提示信息",
         "下达失败，2笔下达失败。", 2, 2},
        {"three accepted, a skipped row and a stranger", 3, 0,
         R"(["000000", "1", 111, 0, 0, 0, ""], ["600000", "1", 111, 501, 9, 0, ""],
            ["600000", "1", 111, 502, 9, 0, ""], ["999999", "1", 111, 503, 9, 0, ""])",
         "提示信息", "下达成功，3笔下达成功。", 3, 1},
    };
    for (const Case& c : cases) {
        // Rows refused in the case before are still in the basket and would be sent again.
        Rows().EmptyDataSet();
        for (int i = 0; i < c.rows; ++i)
            Stock();
        ScriptBasketReply(bo_, c.mainCode, QString::fromUtf8(c.reply));
        Press({true, true});
        ASSERT_EQ(dialogs_.seen.size(), 2u) << c.name;
        const Seen& s = dialogs_.seen[1];
        EXPECT_EQ(s.caption, QString::fromUtf8(c.caption)) << c.name;
        if (c.listRows < 0) {
            EXPECT_TRUE(s.labels.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.heading)))
                << c.name << " " << s.labels.join(',').toStdString();
        } else {
            EXPECT_EQ(s.subTitle, QString::fromUtf8(c.heading)) << c.name;
            EXPECT_EQ(s.rows.size(), c.listRows) << c.name;
        }
        EXPECT_EQ(Rows().RecordCount(), c.left) << c.name;
        bo_.office().clearServiceOverrides();
        if (QByteArrayView(c.name) == "three accepted, a skipped row and a stranger") {
            // No basket row has this code, so the name and the direction stay empty between the
            // bars, and only the serial 503 and the batch 9 from the reply are shown. The row
            // 000000, which has no serial, is not listed at all.
            EXPECT_EQ(s.rows.last(), u"999999|||503|9"_qs) << s.rows.join(',').toStdString();
        }
        if (QByteArrayView(c.name) == "one refused") {
            EXPECT_TRUE(s.labels.join(QLatin1Char('\n')).contains(u"失败提示：超过持仓上限 [12]"_qs));
        }
    }
}

TEST_F(BasketSend, FormatEntrustResultTellsAcceptedAndRefusedWithTheUnitOnlyWhereAsked)
{
    // The record carries codes and ids alone. The security's name and the account's name in the
    // expected text therefore have to be looked up by the formatter.
    TIN_FUTURE_COMBI_ENTRUST r;
    r.c_market_no = u"1"_qs;
    r.vc_report_code = u"600000"_qs;
    r.c_entrust_direction = u"1"_qs;
    r.l_entrust_amount = 1200;
    r.l_entrust_serial_no = 77;
    r.l_fund_id = 1;
    r.l_asset_id = 11;
    window_->accountMode = 2;
    // The lines are separated by a carriage return, not by a line feed. With the last flag false
    // no unit line follows, even in the unit account mode.
    EXPECT_EQ(window_->FormatEntrustResult(r, 1, true, false).split(QLatin1Char('\r')),
              (QStringList{u"委托方向：买入"_qs, u"证券代码：600000   浦发银行"_qs, u"委托数量：1200"_qs, u"委托序号：77"_qs,
                           u"账    户：恒远稳健增长混合"_qs}));
    const QStringList refused = window_->FormatEntrustResult(r, 2, false, true, u"超限"_qs, 9).split(QLatin1Char('\r'));
    EXPECT_EQ(refused.first(), u"失败提示：超限 [9]"_qs);
    EXPECT_TRUE(refused.last().startsWith(u"单    元："_qs));
    // Outside the unit account mode the unit line is left out even when the caller asks for it.
    window_->accountMode = 1;
    EXPECT_FALSE(window_->FormatEntrustResult(r, 2, false, true).contains(u"单    元"_qs));
    EXPECT_EQ(window_->FormatEntrustResult(r, 3, true, true), QString());
    // Both arguments count: the same 6 gives "error" with H and DAY with 1.
    EXPECT_EQ(ValidTypeFor(u"1"_qs, u"H"_qs), u"OPG"_qs);
    EXPECT_EQ(ValidTypeFor(u"4"_qs, u"H"_qs), u"DAY"_qs);
    EXPECT_EQ(ValidTypeFor(u"5"_qs, u"H"_qs), u"IOC"_qs);
    EXPECT_EQ(ValidTypeFor(u"6"_qs, u"H"_qs), u"error"_qs);
    EXPECT_EQ(ValidTypeFor(u"6"_qs, u"1"_qs), u"DAY"_qs);
}

// ---- pickers, locks and typed values -------------------------------------------------------

class BasketPickers : public BasketSend {
protected:
    void SetUp() override
    {
        BasketSend::SetUp();
        QFile::remove(LockConfigFileName());
        host_ = std::make_unique<QWidget>();
        // Reparenting makes the window a plain child widget of the host. Qt hides a widget when
        // its parent changes, so it has to be shown again afterwards, and the host with it.
        window_->setParent(host_.get(), Qt::Widget);
        host_->show();
        window_->show();
    }
    void TearDown() override
    {
        // The window is a child of the host and is also owned by this pointer. It has to go first:
        // the host would otherwise delete its child, and the pointer would then delete it a second
        // time.
        window_.reset();
        host_.reset();
        BasketSend::TearDown();
    }
    // The box texts a step shows; every box is closed.
    static QStringList Boxes(const std::function<void()>& step) { return testing_support::RefuseBoxesDuring(step); }
    std::unique_ptr<QWidget> host_;
};

QStringList FirstLines(const QStringList& boxes)
{
    // Keeps each box's text up to its first line break, so a test compares the message without the
    // lines below it. A text with no break is kept whole.
    QStringList out;
    for (const QString& b : boxes)
        out << b.section(u'\n', 0, 0);
    return out;
}

TEST_F(BasketPickers, TheChainRefusesWhatCannotTrade)
{
    window_->bcFund->SetValue(u"20"_qs);
    // The fund's own market list is 127, yet only the futures market is left of it.
    EXPECT_EQ(window_->FundMarkets(), u"7"_qs) << "the futures markets of his innovation fund";
    EXPECT_TRUE(FirstLines(Boxes([&] {
                    window_->bcFund->ResetValidation();
                    EXPECT_TRUE(window_->bcFund->Validate());
                })).isEmpty());
    // His growth fund trades stocks only.
    window_->bcFund->SetValue(u"1"_qs);
    EXPECT_EQ(FirstLines(Boxes([&] {
                  window_->bcFund->ResetValidation();
                  EXPECT_FALSE(window_->bcFund->Validate());
              })),
              QStringList{u"当前账户没有分配相应的市场权限，请联系管理员。"_qs});
    // A unit without its combination, then no unit at all, in the unit account mode.
    window_->accountMode = 2;
    // Unit 91 loses the link to its combination but can still be chosen. The pickers work on the
    // memory tables, so the change needs the refresh that follows.
    bo_.exec(u"update tcombi set l_asset_id = 0 where l_combi_id = 911"_qs);
    RefreshMemStore(u"tcombi"_qs);
    window_->bcFund->SetValue(u"20"_qs);
    window_->bcAsset->SetValue(u"91"_qs);
    EXPECT_EQ(FirstLines(Boxes([&] {
                  window_->bcAsset->ResetValidation();
                  EXPECT_FALSE(window_->bcAsset->Validate());
              })),
              QStringList{u"当前单元信息维护出错，请与管理员联系。[组合]"_qs});
    window_->bcAsset->ClearItems();
    // With no units in the list two boxes follow each other: first that there is none to work
    // with, then that one has to be chosen.
    EXPECT_EQ(FirstLines(Boxes([&] { EXPECT_FALSE(window_->bcAssetValidate()); })),
              (QStringList{u"您还没有可操作的单元，请与管理员联系分配权限。"_qs, u"请选择单元。"_qs}));
    window_->bcInvestType->SetValue(QString());
    EXPECT_EQ(FirstLines(Boxes([&] { EXPECT_FALSE(window_->bcInvestTypeValidate()); })),
              QStringList{u"请选择[投资类型]。"_qs});
    // An investment type his futures fund may not trade leaves only the stock funds.
    bo_.exec(u"update tfundinfo set vc_futures_invest_type = 'b' where l_fund_id = 20"_qs);
    window_->bcInvestType->SetValue(u"a"_qs);
    Boxes([&] { window_->bcInvestTypeChange(); });
    bool hasFutures = false, hasStocks = false;
    for (const QString& item : window_->bcFund->Items()) {
        // The items begin with the account's number and a bar. With the bar in the prefix, 1 does
        // not match an account such as 11.
        hasFutures = hasFutures || item.startsWith(u"20|"_qs);
        hasStocks = hasStocks || item.startsWith(u"1|"_qs);
    }
    EXPECT_FALSE(hasFutures);
    EXPECT_TRUE(hasStocks);
}

TEST_F(BasketPickers, LocksAreSavedRestoredAndBrokenByAVanishedAccount)
{
    window_->bcInvestType->SetValue(u"a"_qs);
    window_->bcFund->SetValue(u"20"_qs);
    window_->bcAsset->SetValue(u"91"_qs);
    window_->btnInvestType->click();
    window_->btnLockAsset->click();
    // The button's text names what the next click does, so 解锁 means that the picker is locked now.
    EXPECT_EQ(window_->btnLockAsset->text(), u"解锁"_qs);
    EXPECT_EQ(window_->btnLockFund->text(), u"解锁"_qs) << "the unit's lock locks the account";
    {
        const IniFile ini(LockConfigFileName());
        const QString s = TfrmCombiEntrustTrade::kLockSection;
        EXPECT_EQ(ini.readString(s, u"bcFund"_qs), u"20"_qs);
        EXPECT_EQ(ini.readString(s, u"bcAsset"_qs), u"91"_qs);
        EXPECT_EQ(ini.readString(s, u"bcInvestType"_qs), u"a"_qs);
        EXPECT_TRUE(ini.readBool(s, u"btnLockAsset"_qs));
    }
    // Reopened: the three values and locks come back.
    window_.reset();
    // The old window has been destroyed before this one is built, so the values can only come back
    // from the lock file.
    window_ = std::make_unique<TfrmCombiEntrustTrade>(host_.get());
    window_->setParent(host_.get(), Qt::Widget);
    window_->show();
    EXPECT_EQ(window_->bcFund->GetValue(), u"20"_qs);
    EXPECT_EQ(window_->bcAsset->GetValue(), u"91"_qs);
    for (QPushButton* b : {window_->btnInvestType, window_->btnLockFund, window_->btnLockAsset})
        EXPECT_EQ(b->text(), u"解锁"_qs) << b->objectName().toStdString();
    // Unlocking the account unlocks the unit.
    window_->btnLockFund->click();
    EXPECT_EQ(window_->btnLockAsset->text(), u"锁定"_qs);
    // Locks the unit again and the account with it, so that all three locks are in the file when
    // the account's right is taken away below.
    window_->btnLockAsset->click();
    // His account no longer listed: the investment type comes back, the account and unit not.
    bo_.exec(u"delete from topfundright where l_operator_no = 2 and l_fund_id = 20"_qs);
    RefreshMemStore(u"topfundright"_qs);
    window_.reset();
    QStringList boxes = Boxes([&] {
        window_ = std::make_unique<TfrmCombiEntrustTrade>(host_.get());
        window_->setParent(host_.get(), Qt::Widget);
        window_->show();
    });
    EXPECT_EQ(window_->btnInvestType->text(), u"解锁"_qs);
    EXPECT_EQ(window_->btnLockFund->text(), u"锁定"_qs);
    // The unit was locked under the account, so it is released together with it, although the unit
    // itself has not changed.
    EXPECT_EQ(window_->btnLockAsset->text(), u"锁定"_qs);
    EXPECT_NE(window_->bcFund->GetValue(), u"20"_qs);
}

// The operator's number names the lock file's folder only when it is digits alone; anything
// else could lead the path out of the program's user data, and goes to folder 0.
TEST_F(BasketPickers, TheLockFileLiesInTheFolderOfTheOperatorsNumberAlone)
{
    struct Case {
        const char* op;
        const char* folder;
    };
    // Blanks around the digits are trimmed, which makes " 5 " folder 5. A sign, a letter, a dot, a
    // slash, a backslash or an empty number leads to folder 0.
    const Case cases[] = {
        {"2", "2"}, {" 5 ", "5"}, {"../2", "0"}, {"2/../../..", "0"}, {"..\\2", "0"}, {"-1", "0"}, {"", "0"}, {"2a", "0"},
    };
    // The host's state is shared with other tests, so the number is kept here and put back at the
    // end.
    const QString was = testing_support::host::State().operatorNo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        testing_support::host::State().operatorNo = QString::fromLatin1(c.op);
        const QString file = LockConfigFileName();
        EXPECT_EQ(file, ProgramFile(u"UserData\\"_qs + QString::fromLatin1(c.folder) + u"\\layout\\LockConfig.ini"_qs));
        // A lock written there stays there.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath().section(u'/', 0, -2)));
        // The test has made the operator's folder but not the layout folder inside it, so the
        // write must succeed without finding one.
        ASSERT_TRUE(WriteLockConfig(TfrmCombiEntrustTrade::kLockSection, u"bcFund"_qs, u"1"_qs));
        EXPECT_TRUE(QFile::exists(file));
        // Nothing where the number as typed would have led.
        if (QString::fromLatin1(c.folder) != QString::fromLatin1(c.op).trimmed()) {
            // Cleaning the path resolves its parent steps: "../2" under UserData would come out as
            // a folder 2 beside UserData. That is where a file must not have appeared.
            EXPECT_FALSE(QFile::exists(QDir::cleanPath(
                ProgramFile(u"UserData\\"_qs + QString::fromLatin1(c.op) + u"\\layout\\LockConfig.ini"_qs))));
        }
        // Several cases share folder 0. A file left by one would let the next pass its existence
        // check without having written anything.
        QFile::remove(file);
    }
    testing_support::host::State().operatorNo = was;
}

TEST_F(BasketPickers, TypedValuesDirectionsBalancesAndRatioKeys)
{
    Stock([](TKwDataSet& r) {
        Put(r, "EN_ENTRUST_PRICE", 9.99);
        Put(r, "L_BUY_UNIT", 100);
        Put(r, "L_ENABLE_AMOUNT", 300.0);
    });
    EXPECT_EQ(FirstLines(Boxes([&] { EXPECT_FALSE(window_->SetPriceTypedText(0, u"abc"_qs)); })),
              QStringList{u"请输入正确的委托价格！"_qs});
    // A refused text leaves the earlier price in the row.
    EXPECT_EQ(Rows().FieldByName(u"EN_ENTRUST_PRICE"_qs).AsFloat(), 9.99);
    EXPECT_EQ(FirstLines(Boxes([&] { EXPECT_FALSE(window_->SetAmountTypedText(0, u"x1"_qs)); })),
              QStringList{u"请输入正确的委托数量！"_qs});
    EXPECT_EQ(FirstLines(Boxes([&] { EXPECT_FALSE(window_->SetBalanceTypedText(0, u"1.2.3"_qs)); })),
              QStringList{u"请输入正确的金额。"_qs});

    struct Case {
        const char* name;
        std::function<void(TKwDataSet&)> change;
        const char* balance;
        double amount;
    };
    // 10,000 / 9.99 = 1001.001, cut down to whole lots of 100, gives 1000; the comma in the typed
    // text is accepted. The sell gets the same figure first and is then held to the 300 usable, a
    // cap the buy does not have.
    const Case cases[] = {
        {"a buy of 10,000 at 9.99", {}, "10,000", 1000},
        {"a sell capped by what he holds", [](TKwDataSet& r) { Put(r, "C_ENTRUST_DIRECTION_KEY", u"2|卖出"_qs); }, "10000",
         300},
        {"a net-priced bond with its interest",
         [](TKwDataSet& r) {
             // The interest is added to the net price: 99.5 + 1.2 = 100.7, and 100,700 / 100.7 =
             // 1000. By the net price alone it would be 1012.
             Put(r, "EN_ENTRUST_PRICE", 99.5);
             Put(r, "C_ASSET_CLASS", u"3"_qs);
             Put(r, "C_NET_PRICE", u"1"_qs);
             Put(r, "EN_INTEREST", 1.2);
             Put(r, "L_BUY_UNIT", 1);
         },
         "100700", 1000},
        {"a futures row by its multiplier",
         [](TKwDataSet& r) {
             // One contract is worth 3500 x 300 = 1,050,000, so 2,000,000 pays for 1.9 of them,
             // cut down to 1. Without the multiplier the amount would be 571.
             Put(r, "C_MARKET_NO", u"7"_qs);
             Put(r, "VC_INTER_CODE", u"IF2701ZJ"_qs);
             Put(r, "EN_ENTRUST_PRICE", 3500.0);
             Put(r, "C_ENTRUST_DIRECTION_KEY", u"V|买入开仓"_qs);
             Put(r, "L_BUY_UNIT", 1);
         },
         "2,000,000", 1},
        {"no price, no amount", [](TKwDataSet& r) { Put(r, "EN_ENTRUST_PRICE", 0.0); }, "5000", 0},
    };
    for (const Case& c : cases) {
        Rows().EmptyDataSet();
        // The shared values are set first and the case's own after them, so a case names only what
        // differs.
        Stock([&c](TKwDataSet& r) {
            Put(r, "EN_ENTRUST_PRICE", 9.99);
            Put(r, "L_BUY_UNIT", 100);
            Put(r, "L_ENABLE_AMOUNT", 300.0);
            if (c.change)
                c.change(r);
        });
        window_->BalanceChanged(0, QString::fromLatin1(c.balance));
        Rows().First();
        EXPECT_EQ(Rows().FieldByName(u"L_ENTRUST_AMOUNT"_qs).AsFloat(), c.amount) << c.name;
    }

    // A direction the row's list does not offer is kept as "error".
    Rows().EmptyDataSet();
    Stock();
    // An opening buy is a futures direction, while the row holds a stock.
    window_->DirectionChanged(0, u"买入开仓"_qs);
    Rows().First();
    EXPECT_EQ(Rows().FieldByName(u"C_ENTRUST_DIRECTION"_qs).AsString(), u"error"_qs);
    window_->DirectionChanged(0, u"卖出"_qs);
    Rows().First();
    // Choosing a direction from the list fills the key with the code and the name, and
    // C_BUY_DIRECTION with the code alone.
    EXPECT_EQ(Rows().FieldByName(u"C_ENTRUST_DIRECTION_KEY"_qs).AsString(), u"2|卖出"_qs);
    EXPECT_EQ(Rows().FieldByName(u"C_BUY_DIRECTION"_qs).AsString(), u"2"_qs);

    // The ratio edits take digits, Backspace and Enter only.
    window_->BcLabelEdit1->setText(u"100"_qs);
    window_->BcLabelEdit1->setFocus();
    // The keys arrive after the existing 100. The point and the minus are dropped and the 5 is
    // taken, which gives 1005.
    QTest::keyClicks(window_->BcLabelEdit1, u".-5"_qs);
    EXPECT_EQ(window_->BcLabelEdit1->text(), u"1005"_qs);
    QTest::keyClick(window_->BcLabelEdit1, Qt::Key_Backspace);
    EXPECT_EQ(window_->BcLabelEdit1->text(), u"100"_qs);
}

}  // namespace
