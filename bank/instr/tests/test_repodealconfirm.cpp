// The repo deal dialog of the dealing desk ("质押式回购" in state "3" or "12") against the demo
// back office: zhangwei's financing repo 956003 loaded with its two pledged bonds and confirmed,
// a third bond sent as "Bond3"; a financing repo without pledges refused; a deal entered for
// review and passed by lina.

#include "bank/bondrepo/bondrepo.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/instr/hgdealmgnt.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "framework/ui/controls/kwmemo.h"
#include "bank/instr/uothertradedetail.h"

#include "backoffice/core/journal.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"

#include <QLineEdit>
#include <QTest>

using bank::TfrmMortagageRepoTrade;
using testing_support::RefuseBoxesDuring;

namespace {

class RepoDealConfirm : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        if (HasFatalFailure())
            return;
        RefreshMemStore(QStringLiteral("thgratio,tentrustdirection,tentruststockholder,totcdeskconfig"));
        SetSysParam(60037, QString());
        // 东江银行 settles both legs as the repo's instruction does, so no settlement question.
        Exec(QStringLiteral("update ttraderivaltemplate set c_receive_settle_type = '3' where l_fund_id = 1 and "
                            "l_rival_id = 1"),
             QStringLiteral("ttraderivaltemplate"));
        ActAs(QStringLiteral("2"));
    }
    static QString Key(const char* dealNo, const char* check = "")
    {
        return QStringLiteral("%1|1|%2|%3|956003|1|0|121")
            .arg(Today())
            .arg(QString::fromLatin1(dealNo), QString::fromLatin1(check));
    }
    // The dialog opened through the dealing desk's opener; Act runs on it, its boxes kept.
    bool Open(const QString& State, const QString& KeyText, const std::function<void(TfrmMortagageRepoTrade&)>& Act)
    {
        testing_support::WhenModalNamed(QStringLiteral("frmMortagageRepoTrade"), [&](QWidget* w) {
            auto* f = static_cast<TfrmMortagageRepoTrade*>(w);
            Act(*f);
            if (f->isVisible())
                f->done(mrCancel);
        });
        bank::InstallRepoDealWindow();
        return bank::ShowMortagageRepoDialog()(State, KeyText, 0);
    }
    QString Sent(const char* service)
    {
        QString last;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == QLatin1String(service))
                last = e.request;
        return last;
    }
};

// The deal shows the repo's remaining 100 万元, its counterparty and its two pledges; confirmed,
// the deal and its pledged bonds stand and the instruction's pledges count as dealt.
TEST_F(RepoDealConfirm, ZhangweiConfirmsTheRepoWithItsPledges)
{
    QStringList boxes;
    double amount = 0;
    int rows = 0;
    QString rival;
    const bool dealt = Open(QStringLiteral("3"), Key("TARN-R1"), [&](TfrmMortagageRepoTrade& w) {
        amount = w.RepoInfo->edtTradeBalance->GetAsFloat();
        rows = int(w.RepoInfo->MortagageRows.size());
        rival = w.RepoInfo->bcTradeRival->GetValue();
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); });
    });
    EXPECT_NEAR(amount, 100, 1e-6);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(rival, QStringLiteral("1")) << "东江银行, a bank fund 1 deals repos with";
    EXPECT_TRUE(dealt) << boxes.join(QLatin1Char('|')).toStdString();
    const QString request = Sent("svc_realdeal");
    EXPECT_TRUE(request.contains(QStringLiteral("Bond1"))) << request.toStdString();
    EXPECT_TRUE(request.contains(QStringLiteral("Bond2"))) << request.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tdealhgmortagage where vc_deal_no = 'TARN-R1'")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select sum(l_deal_mortagage_amount) from tinstructionhgmortagage where "
                                    "l_daily_instruction_no = 956003"))
                  .toDouble(),
              10000);

    // The instruction's deals reversed: the pledges count as undealt again.
    bool enabled = false;
    boxes.clear();
    const bool reversed = Open(QStringLiteral("4"), Key(""), [&](TfrmMortagageRepoTrade& w) {
        enabled = w.ButtonBar->btnCancel->isEnabled();
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnCancel->click(); });
    });
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(reversed) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("该条指令回溯成功！"))
        << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select sum(l_deal_mortagage_amount) from tinstructionhgmortagage where "
                                    "l_daily_instruction_no = 956003"))
                  .toDouble(),
              0);
}

// Three pledged bonds go to the back office as "Bond1" to "Bond3" after the question of a pledged
// value above the amount, and stand with the deal.
TEST_F(RepoDealConfirm, ThreePledgedBondsGoAsBond1ToBond3)
{
    Exec(QStringLiteral("insert into tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, "
                        "l_fund_id, l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, "
                        "c_mortagage_side, l_deal_mortagage_amount) values (956003, 1, %1, 1, 121, '259901IB', 1, 1000, "
                        "'1', '1', 0)")
             .arg(Today()),
         QString());
    QStringList seen;
    int rows = 0;
    const bool dealt = Open(QStringLiteral("3"), Key("TARN-R4"), [&](TfrmMortagageRepoTrade& w) {
        rows = int(w.RepoInfo->MortagageRows.size());
        testing_support::AnswerBoxes(&seen, 2, &w);
        w.ButtonBar->btnDeal->click();
    });
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(dealt) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.value(0).startsWith(QStringLiteral("抵押债券成交总额[110.0000万元]不等于输入的成交金额[100.0000万元]")))
        << seen.join(QLatin1Char('|')).toStdString();
    const QString request = Sent("svc_realdeal");
    EXPECT_TRUE(request.contains(QStringLiteral("BondCount=3"))) << request.toStdString();
    for (const char* bond :
         {"Bond1=1|121|1|240001IB|1|5000", "Bond2=1|121|1|240205IB|1|5000", "Bond3=1|121|1|259901IB|1|1000"})
        EXPECT_TRUE(request.contains(QString::fromLatin1(bond))) << bond << " in " << request.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tdealhgmortagage where vc_deal_no = 'TARN-R4'")).toInt(), 3);
}

// A pledged bond the unit no longer holds enough of only warns in the demo: the list of the
// shortfall asks, cancel keeps the deal back and OK confirms it.
TEST_F(RepoDealConfirm, APledgedBondShortOfTheHoldingAsks)
{
    Exec(QStringLiteral("update tunitstock set l_current_amount = 1000, l_usable_amount = 1000, l_begin_amount = 1000 "
                        "where l_basecombi_id = 121 and vc_inter_code = '240205IB'"),
         QStringLiteral("tunitstock"));
    QStringList boxes;
    EXPECT_FALSE(Open(QStringLiteral("3"), Key("TARN-R5"), [&](TfrmMortagageRepoTrade& w) {
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); });
    }));
    EXPECT_TRUE(boxes.join(QLatin1Char('|')).contains(QStringLiteral("以下证券可用数量不足，是否继续？")))
        << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'TARN-R5'")).toInt(), 0);
    QStringList seen;
    EXPECT_TRUE(Open(QStringLiteral("3"), Key("TARN-R5"), [&](TfrmMortagageRepoTrade& w) {
        testing_support::AnswerBoxes(&seen, 2, &w);
        w.ButtonBar->btnDeal->click();
    })) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'TARN-R5'")).toInt(), 1);
}

// A financing rate whose actual price lies above the fund's break-even price, under a refusing
// control, keeps the deal back with the break-even text.
TEST_F(RepoDealConfirm, ARateAboveTheBreakEvenPriceIsRefused)
{
    Exec(QStringLiteral("update thgbaseprice set en_base_price = 1, c_control_type = '2' where c_entrust_direction = '5'"),
         QString());
    QStringList boxes;
    EXPECT_FALSE(Open(QStringLiteral("3"), Key("TARN-R6"), [&](TfrmMortagageRepoTrade& w) {
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); });
    }));
    EXPECT_TRUE(boxes.join(QLatin1Char('|')).contains(QStringLiteral("大于设定保本价格1.0000")))
        << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'TARN-R6'")).toInt(), 0);
}

// A financing repo without its pledges is refused; nothing is dealt.
TEST_F(RepoDealConfirm, AFinancingRepoWithoutPledgesIsRefused)
{
    Exec(QStringLiteral("delete from tinstructionhgmortagage where l_daily_instruction_no = 956003"), QString());
    QStringList boxes;
    const bool dealt = Open(QStringLiteral("3"), Key("TARN-R2"), [&](TfrmMortagageRepoTrade& w) {
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); });
    });
    EXPECT_FALSE(dealt);
    EXPECT_TRUE(
        boxes.join(QLatin1Char('|')).contains(QStringLiteral("该条指令执行确认失败，缺少抵押券信息。请添加抵押券。")))
        << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'TARN-R2'")).toInt(), 0);
}

// Under review (60037 "2") zhangwei's deal is entered with its pledges; lina passes it and the
// deal stands; zhangwei may not decide his own entry.
TEST_F(RepoDealConfirm, ADealEnteredForReviewIsPassedByAnotherOperator)
{
    SetSysParam(60037, QStringLiteral("2"));
    QStringList boxes;
    EXPECT_TRUE(Open(QStringLiteral("3"), Key("TARN-R3"),
                     [&](TfrmMortagageRepoTrade& w) { boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); }); }));
    EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("指令录入复核记录成功。"))
        << boxes.join(QLatin1Char('|')).toStdString();
    const QString serial = Scalar(QStringLiteral("select l_serial_no from tcheckbankrealdeal where vc_deal_no = 'TARN-R3' "
                                                 "and c_check_status = '1'"));
    ASSERT_FALSE(serial.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcheckdealhgmortagage where vc_deal_no = 'TARN-R3'")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = 'TARN-R3'")).toInt(), 0);
    const QString review =
        Key("TARN-R3", "").replace(QStringLiteral("|TARN-R3||"), QStringLiteral("|TARN-R3|") + serial + QLatin1Char('|'));
    // zhangwei's own entry.
    boxes.clear();
    EXPECT_FALSE(Open(QStringLiteral("12"), review, [&](TfrmMortagageRepoTrade& w) {
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnCheckOK->click(); });
    }));
    EXPECT_TRUE(boxes.join(QLatin1Char('|')).contains(QStringLiteral("不允许复核自己录入的成交！")))
        << boxes.join(QLatin1Char('|')).toStdString();
    // lina's review: she may review (right "5") but not confirm for others, so the back office
    // books the deal for the record she passes; she is given the fund, the unit and repos.
    Exec(QStringLiteral("insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                        "vc_rights) values (3, '3', 1, 12, 121, '12'), (3, '1', 1, 0, 0, '12'), (3, '2', 1, 12, 0, '12')"),
         QStringLiteral("topfundright"));
    Exec(QStringLiteral("update toperator set vc_stock_types = '0,1,2,3' where l_operator_no = 3"),
         QStringLiteral("toperator"));
    ActAs(QStringLiteral("3"));
    int rows = 0;
    boxes.clear();
    EXPECT_TRUE(Open(QStringLiteral("12"), review, [&](TfrmMortagageRepoTrade& w) {
        rows = int(w.RepoInfo->MortagageRows.size());
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnCheckOK->click(); });
    })) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = %1").arg(serial)),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tdealhgmortagage where vc_deal_no = 'TARN-R3'")).toInt(), 2);
}

// A deal remark with both kinds of quote and a statement's tail goes to the review record as
// typed and shows so to the reviewer.
TEST_F(RepoDealConfirm, AQuotedRemarkIsStoredAndShownAsTyped)
{
    SetSysParam(60037, QStringLiteral("2"));
    const QString typed = QStringLiteral("对方说\"明天'再'议\"; delete from tcheckbankrealdeal --");
    QStringList boxes;
    EXPECT_TRUE(Open(QStringLiteral("3"), Key("TARN-R5"), [&](TfrmMortagageRepoTrade& w) {
        ASSERT_TRUE(w.OtherDetail->mmoDealRemark->isVisibleTo(&w));
        QTest::mouseClick(w.OtherDetail->mmoDealRemark->viewport(), Qt::LeftButton);
        // Chinese comes from the input method as committed text.
        w.OtherDetail->mmoDealRemark->insertPlainText(typed);
        boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); });
    })) << boxes.join(QLatin1Char('|')).toStdString();
    const QString serial = Scalar(QStringLiteral("select l_serial_no from tcheckbankrealdeal where vc_deal_no = 'TARN-R5'"));
    ASSERT_FALSE(serial.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select vc_remark from tcheckbankrealdeal where l_serial_no = %1").arg(serial)), typed);
    const QString review =
        Key("TARN-R5", "").replace(QStringLiteral("|TARN-R5||"), QStringLiteral("|TARN-R5|") + serial + QLatin1Char('|'));
    QString shown;
    Open(QStringLiteral("12"), review,
         [&](TfrmMortagageRepoTrade& w) { shown = w.OtherDetail->mmoDealRemark->toPlainText(); });
    EXPECT_EQ(shown, typed);
}

}  // namespace
