// "确定" of the bond window against the demo back office: an entered treasury issued after the
// operator's confirmation, the pair of an own-fund counterparty, and the window's refusals.

#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/tests/interbankdeals.h"
#include "bank/instr/ubonddetail.h"

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QRadioButton>

using bank::TfrmFixedTrade;
using testing_support::RefuseBoxesDuring;

namespace {

class FixedTradeSave : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        AddInterbankDeals(bo_);
        // Interbank treasuries and a note held in fund 1's fixed-income unit and fund 3's credit
        // unit, so sales and an own fund's mirror have a position.
        bo_.exec(QStringLiteral(
            "INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
            "c_market_no, vc_report_code, c_invest_type, c_position_direction, c_stock_type, c_asset_class, "
            "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest, c_position_flag) "
            "VALUES (10221, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '250003IB', '5', "
            "'250003', '1', '1', '2', '3', 50000, 50000, 50000, 4975000, 4975000, '1'), "
            "(10222, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '250003IB', '5', '250003', "
            "'1', '1', '2', '3', 30000, 30000, 30000, 2985000, 2985000, '1')"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tbondproperty,tstockinfo,ttraderival"));
        SetOwnSetting(QStringLiteral("SecondConfirm"), QStringLiteral("1"));
        SetSysParam(10503, QString());
    }
    // Fund 1's fixed-income unit, zhangwei its trader, the treasury bought T+1 at 99.5.
    void Fill(TfrmFixedTrade& w, const QString& rival, const QString& face = QStringLiteral("100"))
    {
        bank::TbsfrmBondDetail* d = w.BondDetail;
        const QStringList boxes = RefuseBoxesDuring([&] {
            d->bcFund->SetValue(QStringLiteral("1"));
            d->bcFund->Validate();
            d->bcAsset->SetValue(QStringLiteral("12"));
            d->bcAsset->Validate();
            d->bcOperator->SetValue(QStringLiteral("2"));
            d->bcTradeRival->SetValue(rival);
            d->bcTradeRival->Validate();
            d->bcSettleType->SetValue(QStringLiteral("1"));
            d->bcStockCode->SetInterCode(QStringLiteral("250003IB"));
            d->bcStockCode->ResetValidation();
            d->bcStockCode->Validate();
            d->rbT1->click();
            d->edtBalance->SetValue(face);
            d->edtBalance->Validate();
            d->edtNetPrice->SetValue(QStringLiteral("99.5"));
            d->edtNetPrice->Validate();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    // "确定" with the confirmation accepted (its text kept); every later box is read and closed.
    QStringList Save(TfrmFixedTrade& w, QString* confirmation = nullptr)
    {
        testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [confirmation](QWidget* box) {
            if (confirmation)
                *confirmation = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        return RefuseBoxesDuring([&] { w.ButtonBar->btnSave->click(); });
    }
    int Issued(const QString& where)
    {
        return Scalar(QStringLiteral("select count(*) from tinstruction a, tinstructionstock b where "
                                     "a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                     "a.l_index_daily_modify = b.l_index_daily_modify and b.vc_inter_code = '250003IB' "
                                     "and ") +
                      where)
            .toInt();
    }
};

// The confirmation shows the entry; after it the instruction stands in fund 1's combination 121
// and the entry is new again.
TEST_F(FixedTradeSave, AnEnteredTreasuryIsIssuedAfterItsConfirmation)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    Fill(w, QStringLiteral("11"));
    QString confirmation;
    const QStringList boxes = Save(w, &confirmation);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral("委托方向：买入"))) << confirmation.toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral("债券代码：250003  25附息国债03"))) << confirmation.toStdString();
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 1 and a.l_basecombi_id = 121 and a.l_trade_rival_no = 11 and "
                                    "a.c_busin_class = '2' and b.l_amount = 10000")),
              1);
    EXPECT_TRUE(w.ButtonBar->btnSave->isEnabled());
    EXPECT_TRUE(w.BondDetail->bcStockCode->GetInterCode().isEmpty()) << "the entry is reset";
    EXPECT_EQ(w.DailyNo, 0);
}

// A sale within unit 12's 500万 passes its position check.
TEST_F(FixedTradeSave, ASaleWithinTheHoldingIsIssued)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    Fill(w, QStringLiteral("11"));
    w.BondDetail->rbSale->click();
    // What the panel's timer does on a shown window.
    w.EnableInfo->Refresh(1);
    EXPECT_NEAR(w.EnableInfo->ledtEnableAmountT1->GetAsFloat(), 500, 1e-6);
    const QStringList boxes = Save(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 1 and b.c_entrust_direction = '4'")), 1);
}

// "试算风控": an entry without a code is not tried; a filled one passes and nothing is issued.
TEST_F(FixedTradeSave, TheRiskTrial)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    QStringList boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnCheckRisk->click(); });
    EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("请输入证券代码。"));
    Fill(w, QStringLiteral("11"));
    boxes = RefuseBoxesDuring([&] { EXPECT_TRUE(w.CheckInstructionRisk()); });
    EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("风险试算通过，您可以下达该指令"));
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 1")), 0);
}

// An inquiry result goes with the instruction issued on it, once, and only its request's issuer
// may take it: the issue service refuses a second one and another's result.
TEST_F(FixedTradeSave, AnInquiryResultCarriesOneInstructionOfItsIssuer)
{
    bo_.exec(QStringLiteral("insert into tbankinquire (l_inquire_id, l_modify_index, l_date, c_busin_class, "
                            "l_direct_operator) values (7001, 1, %1, 'T', 5), (7002, 1, %1, 'T', 2)")
                 .arg(Today()));
    bo_.exec(QStringLiteral("insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, "
                            "l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, l_amount) values "
                            "(70011, 7001, %1, %1, 1, 121, '250003IB', '3', 99.5, 10000), "
                            "(70021, 7002, %1, %1, 1, 121, '250003IB', '3', 99.5, 10000)")
                 .arg(Today()));
    struct Case {
        const char* name;
        int result;
        const char* refusal;  // empty: issued
    };
    const Case cases[] = {
        {"his own result", 70011, ""},
        {"the same result again", 70011, "系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令。"},
        {"zhangwei's request's result", 70021, "不是本人的询价"},
    };
    for (const Case& c : cases) {
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        Fill(w, QStringLiteral("11"));
        w.InquiryResultId = c.result;
        w.InquiryOperator = QStringLiteral("5");
        const QStringList boxes = Save(w);
        const QString refusal = QString::fromUtf8(c.refusal);
        const QString linked = Scalar(
            QStringLiteral("select l_daily_instruction_no from tbankinquireresult where l_inquire_result_id = %1")
                .arg(c.result));
        if (refusal.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << c.name << ": " << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstructionstock where l_inquire_id = %1 and "
                                            "l_daily_instruction_no = %2")
                                 .arg(c.result)
                                 .arg(linked))
                          .toInt(),
                      1)
                << c.name;
        } else {
            ASSERT_EQ(boxes.size(), 1) << c.name;
            EXPECT_TRUE(boxes.front().contains(QStringLiteral("指令下达失败"))) << boxes.front().toStdString();
            EXPECT_TRUE(boxes.front().contains(refusal)) << c.name << ": " << boxes.front().toStdString();
        }
    }
    EXPECT_TRUE(Scalar(QStringLiteral("select l_daily_instruction_no from tbankinquireresult where l_inquire_result_id = "
                                      "70021"))
                    .isEmpty());
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 1")), 1);
}

// The confirmation declined: nothing goes out, the entry stays.
TEST_F(FixedTradeSave, ADeclinedConfirmationIssuesNothing)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    Fill(w, QStringLiteral("11"));
    const QStringList boxes = RefuseBoxesDuring([&] { w.ButtonBar->btnSave->click(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("券面金额：100.00 万元"))) << boxes.front().toStdString();
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 1")), 0);
    EXPECT_EQ(w.BondDetail->bcStockCode->GetInterCode(), QStringLiteral("250003IB"));
    EXPECT_TRUE(w.ButtonBar->btnSave->isEnabled());
}

// 恒远安心债券's credit combination as the counterparty (the entry's picker offers none: the
// batch is made with it): two instructions of one batch, the mirror in fund 3.
TEST_F(FixedTradeSave, AnOwnFundCounterpartyIssuesThePair)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    Fill(w, QStringLiteral("11"));
    instructions::TBatchInstrDirect batch;
    w.CollectInstructions(batch);
    bank::FreeInstrDirects(batch);
    w.Mgnt->Rival.RivalNo = QStringLiteral("6");
    w.Mgnt->BuildBatch(batch);
    ASSERT_EQ(batch.size(), 2u);
    for (auto& e : batch) {
        e.Result = new instructions::OUT_INSTRUCTION;
        w.ApplyAvailabilityFlags(e);
    }
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), testing_support::CloseBox);
    int result = -9;
    const QStringList boxes = RefuseBoxesDuring([&] { result = w.SendInstructions(batch); });
    EXPECT_EQ(result, 0) << batch[1].Result->ErrMsg.toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith(QStringLiteral("成功，共 2 条指令"))) << boxes.front().toStdString();
    const QString batchNo = Scalar(QStringLiteral("select a.l_batch_serial_no from tinstruction a, tinstructionstock b "
                                                  "where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                                  "b.vc_inter_code = '250003IB' and a.l_fund_id = 1"));
    EXPECT_GT(batchNo.toInt(), 0);
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 3 and b.c_entrust_direction = '4' and a.l_batch_serial_no = ") + batchNo),
              1);
    for (auto& e : batch)
        delete e.Result;
    bank::FreeInstrDirects(batch);
}

// The T+0 cut-off for a cash-paying direction: never with 60180 at 0, and 60179 a list of funds.
TEST_F(FixedTradeSave, TheTPlusZeroCutoff)
{
    struct Case {
        const char* cutoff;
        const char* funds;
        int daily;
        const char* origSpeed;
        double newBalance;
        const char* speed;
        const char* refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"0", "1", 0, "", 100, "0", ""},
        {"000001", "1,3", 0, "", 100, "0", "]后禁止下达银行间T+0业务、资金付出方向的指令。"},
        {"000001", "11", 0, "", 100, "0", ""},
        {"000001", "1", 0, "", 100, "1", ""},
        {"000001", "1", 7, "0", 50, "0", ""},
        {"000001", "1", 7, "0", 150, "0", "指令金额不允许大于原指令金额。"},
        {"000001", "1", 7, "1", 50, "0", "]后不允许将银行间资金付出方向指令的清算速度修改为T+0。"},
    };
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    for (const Case& c : cases) {
        SetSysParam(60180, QString::fromLatin1(c.cutoff));
        SetSysParam(60179, QString::fromLatin1(c.funds));
        bool passed = false;
        const QStringList boxes = RefuseBoxesDuring([&] {
            passed = w.CheckT0CutoffTime(QStringLiteral("1"), QStringLiteral("5"), c.daily, 100, c.newBalance,
                                         QString::fromLatin1(c.origSpeed), QString::fromLatin1(c.speed),
                                         QStringLiteral("3"));
        });
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(passed, refusal.isEmpty()) << c.cutoff << " " << c.funds << " " << c.daily;
        if (!refusal.isEmpty()) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.front().contains(refusal)) << boxes.front().toStdString();
            EXPECT_TRUE(boxes.front().contains(QStringLiteral("在时点[00:00:01"))) << boxes.front().toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        }
    }
    // Selling pays no cash.
    SetSysParam(60179, QStringLiteral("1"));
    EXPECT_TRUE(w.CheckT0CutoffTime(QStringLiteral("1"), QStringLiteral("5"), 0, 0, 100, QString(), QStringLiteral("0"),
                                    QStringLiteral("4")));
}

// The window's refusals of a filled entry, each before anything is sent.
TEST_F(FixedTradeSave, TheWindowRefusesBeforeSending)
{
    struct Case {
        const char* name;
        std::function<void(TfrmFixedTrade&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"no counterparty", [](TfrmFixedTrade& w) { w.BondDetail->bcTradeRival->SetValue(QString()); },
         "当前系统不允许交易员修改交易对手，下达指令时必须设置交易对手"},
        {"short cash for a buy of 100 billion",
         [](TfrmFixedTrade& w) {
             w.BondDetail->edtBalance->SetValue(QStringLiteral("10000000"));
             w.BondDetail->edtBalance->Validate();
             w.EnableInfo->Refresh(1);
         },
         "可用金额不足，不允许当前操作。"},
        {"short amount for a sale beyond unit 12's 500万",
         [](TfrmFixedTrade& w) {
             w.BondDetail->rbSale->click();
             w.BondDetail->edtBalance->SetValue(QStringLiteral("600"));
             w.BondDetail->edtBalance->Validate();
             w.EnableInfo->Refresh(1);
         },
         "可用数量不足，不允许当前操作。\r\n\r\n指令数量：600.00万元，可用数量：500.00万元"},
        {"dealt more than the lowered amount, status 2",
         [](TfrmFixedTrade& w) {
             w.FormState = QStringLiteral("2");
             w.Mgnt->TodayDealAmount = 20000;
             w.Mgnt->DealExecuteStatus = QStringLiteral("2");
         },
         "指令券面金额必须大于等于已成交数量:200.00万元。"},
        {"dealt as much as the amount, status 3",
         [](TfrmFixedTrade& w) {
             w.FormState = QStringLiteral("2");
             w.Mgnt->TodayDealAmount = 10000;
             w.Mgnt->DealExecuteStatus = QStringLiteral("3");
         },
         "指令券面金额必须大于已成交数量:100.00万元。"},
        // Last: it changes the bond for the cases after it.
        {"a bond listed after the settlement date",
         [this](TfrmFixedTrade&) {
             bo_.exec(QStringLiteral("update tbondproperty set l_market_date = 20991231 where vc_inter_code = '250003IB'"));
         },
         "债券上市日期（20991231）大于当前业务的首期交割日"},
    };
    for (const Case& c : cases) {
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        Fill(w, QStringLiteral("11"));
        c.change(w);
        const QStringList boxes = RefuseBoxesDuring([&] { w.ButtonBarbtnSaveClick(); });
        ASSERT_FALSE(boxes.isEmpty()) << c.name;
        EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(c.refusal))) << c.name << ": " << boxes.front().toStdString();
        EXPECT_TRUE(w.ButtonBar->btnSave->isEnabled()) << c.name;
    }
    EXPECT_EQ(Issued(QStringLiteral("a.l_fund_id = 1")), 0);
}

}  // namespace
