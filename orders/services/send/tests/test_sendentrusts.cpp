// The send routines against the back office: which service a batch goes to, how the reply is
// read back into the records and handed to the panes, and what the operator is told.
#include "orders/services/send/sendentrusts.h"

#include "orders/services/send/tests/senddesk.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/testclock.h"

#include <QDate>

using namespace orders;

namespace {

class SendEntrustsTest : public SendDesk {
protected:
    // n buys of 100 shares of 600000 in the blue-chip combination.
    static TDynArrayTIN_SINGLE_ENTRUST Buys(int n)
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        for (int i = 0; i < n; ++i)
            v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        return v;
    }
    int Send(const TDynArrayTIN_SINGLE_ENTRUST& v, bool showSuccess = false)
    {
        return SendEntrusts(Ptrs(v), false, showSuccess, PushInstrDataToQueryPanes, PushEntrustDataToQueryPanes, true, true,
                            true);
    }
    // A scripted reply of the send: a header row, then the given rows.
    void ScriptReply(const QString& service, const QString& rows)
    {
        bo_.office().loadScript(QStringLiteral(R"({"services": {"%1": {"reply": {"datasets": [{"name": "",
            "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 64},
                       {"name": "vc_report_code", "type": "S", "width": 8}, {"name": "c_market_no", "type": "S", "width": 1},
                       {"name": "l_basecombi_id", "type": "I"}],
            "rows": [[0, "1", "", "", 0]%2]}]}}}})")
                                    .arg(service, rows)
                                    .toUtf8());
    }
};

TEST_F(SendEntrustsTest, BatchOf29GoesSingleAnd30GoesCombiAndEveryEntrustIsWritten)
{
    struct Case {
        int count;
        const char* service;
    } cases[] = {{29, "svc_single_entr"}, {30, "svc_entrustcombi"}};
    for (const Case& c : cases) {
        bo_.office().journal().clear();
        panes_.clear();
        const auto v = Buys(c.count);
        EXPECT_EQ(Send(v), 0) << c.count;
        EXPECT_EQ(Services(), QStringList{QString::fromLatin1(c.service)}) << c.count;
        std::set<int> serials;
        for (const auto& e : v) {
            EXPECT_GT(e->l_entrust_serial_no, 0);
            EXPECT_EQ(e->l_batch_serial_no, v.front()->l_batch_serial_no) << "one batch per call";
            EXPECT_EQ(e->vc_mac, QStringLiteral("00-1A-2B-3C-4D-5E"));
            EXPECT_EQ(e->vc_ip_address, QStringLiteral("127.0.0.1"));
            serials.insert(e->l_entrust_serial_no);
        }
        EXPECT_EQ(serials.size(), size_t(c.count)) << "the first match of each accepted row, in batch order";
        ASSERT_EQ(panes_.size(), 1u);
        EXPECT_EQ(panes_[0].kind, QStringLiteral("1"));
        EXPECT_EQ(panes_[0].lastIndex, c.count - 1);
        EXPECT_TRUE(instrPanes_.empty()) << "no instruction behind these entrusts";
    }
}

TEST_F(SendEntrustsTest, OneAcceptedEntrustIsToldAndStoredWithTheStation)
{
    const auto v = Buys(1);
    Seen seen;
    Answer(seen);
    EXPECT_EQ(Send(v, true), 0);
    EXPECT_EQ(seen.caption, QStringLiteral("信息提示"));
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("下达成功")));
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("委托序号：%1").arg(v[0]->l_entrust_serial_no)));
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(
        QStringLiteral("select c_entrust_status, vc_mac, l_entrust_amount from tentrusts where l_entrust_serial_no = %1")
            .arg(v[0]->l_entrust_serial_no));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("c_entrust_status")).AsString(), QStringLiteral("4"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_mac")).AsString(), QStringLiteral("00-1A-2B-3C-4D-5E"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("l_entrust_amount")).AsInteger(), 100);
}

TEST_F(SendEntrustsTest, ConfirmationOnlyWhenAskedAndEnabledAndCancelSendsNothing)
{
    const auto v = Buys(2);
    EXPECT_EQ(SendEntrusts(Ptrs(v), true, false, {}, {}, false, true, true), 0) << "not enabled: no dialog";
    bo_.office().journal().clear();
    Seen seen;
    Answer(seen, false);
    v[1]->c_entrust_direction = QStringLiteral("1");
    EXPECT_EQ(SendEntrusts(Ptrs(v), true, false, {}, {}, true, true, true), -1);
    EXPECT_EQ(seen.caption, QStringLiteral("委托确认"));
    EXPECT_EQ(seen.subTitle, QStringLiteral("共2笔委托,买入2笔。"));
    EXPECT_TRUE(Services().isEmpty());

    // Sells only: the full-width comma.
    for (const auto& e : v)
        e->c_entrust_direction = QStringLiteral("2");
    Seen sells;
    Answer(sells, false);
    EXPECT_EQ(SendEntrusts(Ptrs(v), true, false, {}, {}, true, true, true), -1);
    EXPECT_EQ(sells.subTitle, QStringLiteral("共2笔委托，卖出2笔。"));
}

TEST_F(SendEntrustsTest, AnAmountAboveTheCapIsSplitAndTheAddedEntrustHandedOver)
{
    TDynArrayTIN_SINGLE_ENTRUST v;
    v.push_back(Entrust(111, "600000", "1", "1", 1500000, 7.5));  // a share's order is capped at 1,000,000
    v.front()->l_daily_instruction_no = 12;
    EXPECT_EQ(Send(v), 0);
    EXPECT_EQ(v[0]->l_entrust_amount, 1000000);
    ASSERT_EQ(panes_.size(), 1u);
    ASSERT_EQ(panes_[0].entrusts.size(), 2u);
    EXPECT_EQ(panes_[0].entrusts[0].en_entrust_amount, 1000000);
    EXPECT_EQ(panes_[0].entrusts[1].en_entrust_amount, 500000);
    EXPECT_EQ(panes_[0].entrusts[1].vc_inter_code, QStringLiteral("600000SS"));
    EXPECT_NE(panes_[0].entrusts[0].l_entrust_serial_no, panes_[0].entrusts[1].l_entrust_serial_no);
    EXPECT_EQ(panes_[0].entrusts[1].en_entrust_balance, 500000 * 7.5);
    EXPECT_EQ(panes_[0].entrusts[0].l_entrust_date,
              testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt());
    // The time of day from the desk's clock beside its date, not the machine's.
    const QTime stamped = QTime::fromString(
        QStringLiteral("%1").arg(panes_[0].entrusts[0].l_entrust_time, 6, 10, QLatin1Char('0')), QStringLiteral("HHmmss"));
    ASSERT_TRUE(stamped.isValid()) << panes_[0].entrusts[0].l_entrust_time;
    const int behind = stamped.secsTo(testing_support::TestBusinessNow().time());
    EXPECT_TRUE(behind >= 0 && behind < 120) << stamped.toString().toStdString();
    ASSERT_EQ(instrPanes_.size(), 1u) << "an instruction is behind it";
    EXPECT_EQ(instrPanes_[0].instructions[1].l_daily_instruction_no, 12);
}

TEST_F(SendEntrustsTest, MixedResultsListRefusedRowsFirstAndPushTheAccepted)
{
    PushSubscription pushes("1002", "l_operator_no=2");
    ASSERT_TRUE(pushes.subscribed()) << pushes.error();

    TDynArrayTIN_SINGLE_ENTRUST v;
    v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
    v.push_back(Entrust(111, "600036", "1", "2", 600000, 33.6));  // holds 500,000 only
    v.back()->judgesecravailable = 1;
    v.push_back(Entrust(111, "600519", "1", "1", 100, 1700));
    v.back()->l_basecombi_id = 211;  // another fund's combination
    Seen seen;
    Answer(seen);
    EXPECT_EQ(Send(v), -2);
    EXPECT_EQ(seen.subTitle, QStringLiteral("下达部分失败，共1笔下达成功, 2笔下达失败。"));
    ASSERT_EQ(seen.rows.size(), 3);
    EXPECT_TRUE(seen.rows[0].startsWith(QStringLiteral("600036|招商银行|卖出|0|0|"))) << seen.rows[0].toStdString();
    EXPECT_TRUE(seen.rows[0].contains(QStringLiteral("可用数量不足")));
    EXPECT_TRUE(seen.rows[1].startsWith(QStringLiteral("600519|"))) << seen.rows[1].toStdString();
    EXPECT_TRUE(seen.rows[2].startsWith(QStringLiteral("600000|浦发银行|买入|%1|").arg(v[0]->l_entrust_serial_no)));
    EXPECT_TRUE(seen.rows[2].endsWith(QStringLiteral("|下达成功")));
    EXPECT_EQ(v[1]->l_entrust_serial_no, 0);

    ASSERT_TRUE(pushes.waitFor(1));
    TBiz2Unpacker body;
    const PushSubscription::Message pushed = pushes.message(0);
    body.Open(pushed.body.data(), int(pushed.body.size()));
    EXPECT_EQ(body.GetRowCount(), 1);
    EXPECT_EQ(body.FindField("l_entrust_serial_no")->AsInt64(), v[0]->l_entrust_serial_no);
    EXPECT_EQ(body.FindField("c_entrust_state")->AsString(), QStringLiteral("4"));
}

TEST_F(SendEntrustsTest, ShortSkippedAndFailedRepliesAreTold)
{
    struct Case {
        const char* name;
        const char* rows;  // after the header
        const char* told;
    } cases[] = {
        {"header only: incomplete, and said so", "", "委托出错:委托返回结果不完整"},
        {"only 000000 rows: the reply itself", R"(, [0, "", "000000", "1", 111])", "委托出错:ErrCode=0"},
    };
    for (const Case& c : cases) {
        ScriptReply(QStringLiteral("svc_single_entr"), QString::fromUtf8(c.rows));
        panes_.clear();
        Seen seen;
        Answer(seen);
        const auto v = Buys(1);
        EXPECT_EQ(Send(v), -1) << c.name;
        // A long reply is broken into lines to fit the screen; the text is what counts.
        EXPECT_TRUE(seen.labels.join(QString()).remove(QLatin1Char('\n')).contains(QString::fromUtf8(c.told)))
            << c.name << seen.labels.join(',').toStdString();
        EXPECT_TRUE(panes_.empty()) << c.name;
        bo_.office().clearServiceOverrides();
    }
    bo_.office().loadScript(R"({"services": {"svc_single_entr": {"fail": {"code": 7, "text": "柜台未连接"}}}})");
    Seen seen;
    Answer(seen);
    EXPECT_EQ(Send(Buys(1)), -1);
    EXPECT_TRUE(seen.labels.join(QLatin1Char('\n')).contains(QStringLiteral("委托出错:")))
        << seen.labels.join(',').toStdString();
}

TEST_F(SendEntrustsTest, QuietQuickAndIpoVariants)
{
    // Quiet: every row refused still reads the reply.
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        v.push_back(Entrust(111, "600000", "1", "1", 200, 7.5));
        for (auto& e : v)
            e->l_fund_id = 2;  // the combination is fund 1's
        TQuietResult out;
        QStringList results;
        EXPECT_EQ(SendEntrustsQuiet(Ptrs(v), out, results), 0);
        EXPECT_EQ(out.RejectedCount, 2);
        EXPECT_EQ(out.AcceptedCount, 0);
        EXPECT_EQ(results, (QStringList{"1|失败", "1|失败"}));
        EXPECT_TRUE(out.ErrMsg.contains(QStringLiteral("组合")));
    }
    // Quiet: an entrust that already carries a serial is not matched again.
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        v.front()->l_entrust_serial_no = 42;
        TQuietResult out;
        QStringList results;
        EXPECT_EQ(SendEntrustsQuiet(Ptrs(v), out, results), 0);
        EXPECT_EQ(out.AcceptedCount, 1);
        EXPECT_EQ(v.front()->l_entrust_serial_no, 42);
        EXPECT_TRUE(panes_.empty()) << "quiet hands nothing over";
    }
    // Quick: confirmation type 0 sends without asking; refused lines come first.
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        v.back()->l_basecombi_id = 211;
        QStringList lines{QStringLiteral("old")};
        TDynArrayTIN_SINGLE_ENTRUST accepted;
        EXPECT_EQ(SendQuickEntrusts(QStringLiteral("方案一"), Ptrs(v), lines, 0, accepted), -2);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("[委托部分成功] 委托下达部分成功，共1笔成功，共1笔失败。"));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[委托失败] 600000 浦发银行 买入 账户:"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("[委托成功] 600000 浦发银行 买入 委托数量:100 委托金额:750.00")))
            << lines[2].toStdString();
        ASSERT_EQ(accepted.size(), 1u) << "exactly the accepted entrusts";
        EXPECT_GT(accepted[0]->l_entrust_serial_no, 0);
    }
    // Quick: the simple confirmation of a scheme of five.
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        for (int i = 0; i < 5; ++i)
            v.push_back(Entrust(111, "600000", "1", "1", 1000, 7.5));
        const QString text = MakeSimpleConfirm(QStringLiteral("方案一"), Ptrs(v));
        EXPECT_TRUE(text.contains(QStringLiteral("委托数量：1,000 * 5"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("委托金额：37,500.00\r"))) << "five times the balance, a limit price";
        EXPECT_TRUE(text.endsWith(QStringLiteral("笔    数：共 5 笔")));
        v.front()->c_price_type = QStringLiteral("a");
        EXPECT_TRUE(MakeSimpleConfirm(QString(), Ptrs(v)).contains(QStringLiteral("[预估金额]")));
        EXPECT_EQ(testing_support::ErrorOf([] { MakeSimpleConfirm(QString(), {}); }),
                  QStringLiteral("[MakeSimpleConfirm]没有委托可以下达！"));
    }
    // IPO: 30 subscriptions still go to the IPO service, stamped with the station.
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        std::vector<TFUND_ASSET_NAME> names(30);
        std::vector<const TFUND_ASSET_NAME*> namePtrs;
        for (int i = 0; i < 30; ++i) {
            v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
            names[size_t(i)].vc_fund_name = QStringLiteral("恒远稳健增长混合");
            namePtrs.push_back(&names[size_t(i)]);
        }
        bo_.office().journal().clear();
        EXPECT_EQ(SendIpoVoteEntrusts(Ptrs(v), namePtrs, false, false), 0);
        EXPECT_EQ(Services(), QStringList{QStringLiteral("svc_ipovote_entr")});
        EXPECT_EQ(v.front()->vc_mac, QStringLiteral("00-1A-2B-3C-4D-5E"));
        EXPECT_EQ(v.front()->l_entrust_serial_no, 0) << "no write-back";
    }
}

TEST_F(SendEntrustsTest, IpoCallFailureAndBaseDataUpdate)
{
    bo_.office().loadScript(R"({"services": {"svc_ipovote_entr": {"fail": {"code": 7, "text": "柜台未连接"}}}})");
    TDynArrayTIN_SINGLE_ENTRUST v;
    v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
    TFUND_ASSET_NAME name;
    Seen seen;
    Answer(seen);
    EXPECT_EQ(SendIpoVoteEntrusts(Ptrs(v), {&name}, false, true), -1);
    const QString told = seen.labels.join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("委托出错")) && !told.contains(QStringLiteral("委托出错:")))
        << told.toStdString();

    PushSubscription pushes("1001", "1");
    ASSERT_TRUE(pushes.subscribed()) << pushes.error();
    TCALLUPDATE r;
    r.tablename = QStringLiteral("tstockinfo");
    QString error;
    EXPECT_TRUE(CallBaseDataUpdate(r, error)) << error.toStdString();
    r.tablename = QStringLiteral("tnosuchtable");
    EXPECT_FALSE(CallBaseDataUpdate(r, error));
    EXPECT_TRUE(error.contains(QStringLiteral("tnosuchtable"))) << error.toStdString();
    r.tablename = QStringLiteral("bo_operator_password");
    EXPECT_FALSE(CallBaseDataUpdate(r, error)) << "the back office's own tables are refused";
    ASSERT_TRUE(pushes.waitFor(1));
    TBiz2Unpacker body;
    const PushSubscription::Message pushed = pushes.message(0);
    body.Open(pushed.body.data(), int(pushed.body.size()));
    EXPECT_EQ(body.FindField("vc_table_name")->AsString(), QStringLiteral("TSTOCKINFO"));
}

TEST_F(SendEntrustsTest, AnAcceptedRowWithoutAmountShowsNoAveragePrice)
{
    bo_.office().loadScript(R"({"services": {"svc_single_entr": {"reply": {"datasets": [{"name": "",
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 64},
                   {"name": "vc_report_code", "type": "S", "width": 8}, {"name": "c_market_no", "type": "S", "width": 1},
                   {"name": "l_basecombi_id", "type": "S", "width": 8}, {"name": "l_entrust_serial_no", "type": "I"},
                   {"name": "l_entrust_amount", "type": "I"}, {"name": "en_balance", "type": "F", "scale": 2}],
        "rows": [[0, "2", "", "", "", 0, 0, 0], [0, "", "600000", "1", " 111", 5, 100, 750],
                 [0, "", "600000", "1", "111", 6, 0, 0]]}]}}}})");
    const auto v = Buys(2);
    Seen seen;
    Answer(seen);
    EXPECT_EQ(Send(v, true), 0);
    EXPECT_EQ(seen.subTitle, QStringLiteral("下达成功，共2笔下达成功。"));
    ASSERT_EQ(seen.rows.size(), 2);
    EXPECT_EQ(seen.rows[0], QStringLiteral("600000|浦发银行|买入|5|0|100|7.500|750.000|恒远稳健增长混合"));
    EXPECT_EQ(seen.rows[1], QStringLiteral("600000|浦发银行|买入|6|0|0|0.000|0.000|恒远稳健增长混合"))
        << "not the previous row's average";
    EXPECT_EQ(v[0]->l_entrust_serial_no, 5) << "the base combination is read as an integer";
    EXPECT_EQ(v[1]->l_entrust_serial_no, 6);
}

}  // namespace
