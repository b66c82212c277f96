// "产品个股指令" over the demo desk as chenjie in account mode 3: the units of the demo products
// from the back office, a unit of two products under both and sent once, the product form's
// target types, messages and dates.

#include "instructions/forms/productinstr.h"
#include "instructions/forms/tests/multifunddesk.h"

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/instr/instrsupport.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using instructions::TfrmProductInstr;
using instructions::TMultiFundAlloc;
using testing_support::WhenModal;

// chenjie's units in the demo products: two units and one more of another account in the
// equity product, the balanced account as a whole in the fixed-income one.
const char* const kProductMembers = "insert into TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) values "
                                    "(1, 4, 41, 0), (1, 4, 42, 0), (1, 5, 51, 0), (2, 6, -1, 0)";

class ProductDesk : public MultiFundDesk {
protected:
    void SetUp() override
    {
        MultiFundDesk::SetUp();
        At(10, 0);
        Exec(QString::fromLatin1(kProductMembers), QStringLiteral("tgroupfundcombi"));
    }
    void TearDown() override
    {
        product_.reset();
        MultiFundDesk::TearDown();
    }
    static void At(int hour, int minute)
    {
        testing_support::host::State().systemDateTime = QDateTime(testing_support::TestBusinessDate(), QTime(hour, minute));
    }
    // Unit 41 in the fixed-income product as well.
    void SecondProductForUnit41()
    {
        Exec(QStringLiteral(
                 "insert into TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) values (2, 4, 41, 0)"),
             QStringLiteral("tgroupfundcombi"));
    }
    // The trader lina given right 2 on the equity product's units.
    void LinaTradesTheEquityUnits()
    {
        Exec(
            QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "values (3, '2', 4, 41, 0, '12'), (3, '2', 4, 42, 0, '12'), (3, '2', 5, 51, 0, '12')"),
            QStringLiteral("topfundright"));
    }
    TfrmProductInstr* Open()
    {
        product_ = std::make_unique<TfrmProductInstr>();
        product_->show();
        return product_.get();
    }
    // "product/unit" of every row in tree order, product rows as their name.
    static QStringList Tree(TfrmProductInstr* f)
    {
        QStringList out;
        TMultiFundAlloc& a = f->Alloc();
        for (TTreeRowData* r : a.Rows())
            out << (r->IsGroup ? a.Text(r, "vc_group_name")
                               : QStringLiteral("%1/%2")
                                     .arg(qint64(a.Value(r, "L_GROUP_ID")))
                                     .arg(qint64(a.Value(r, "L_ASSET_ID"))));
        return out;
    }
    // 600000 bought at 7.85, every row unticked but the listed (product, unit) rows with their quantity.
    TfrmProductInstr* Ready(const std::vector<std::tuple<int, int, double>>& rows)
    {
        TfrmProductInstr* f = Open();
        Enter(f, "600000SS", "1");
        f->edtPrice->setText(QStringLiteral("7.85"));
        EXPECT_TRUE(f->edtPriceValidate());
        TMultiFundAlloc& a = f->Alloc();
        for (TTreeRowData* r : a.Rows())
            if (r->IsGroup)
                a.SetSelected(r, false);
        for (const auto& [group, unit, quantity] : rows)
            for (TTreeRowData* r : a.Rows())
                if (!r->IsGroup && int(a.Value(r, "L_GROUP_ID")) == group && int(a.Value(r, "L_ASSET_ID")) == unit) {
                    a.SetSelected(r, true);
                    a.SetValue(r, "INSTR_AMOUNT", quantity);
                    a.SetValue(r, "INSTR_BALANCE", quantity * 7.85);
                }
        return f;
    }
    QString Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // "type|fund|group|end date|next day" of each instruction of the batch; its rows as "combi:amount".
    QString Heads(int batch)
    {
        return Scalar(
            QStringLiteral("select group_concat(c_instruction_type || '|' || l_fund_id || '|' || l_group_id || '|' || "
                           "l_end_date || '|' || c_nextday_trade, ';') from (select * from tinstruction where "
                           "l_batch_serial_no = %1 order by l_daily_instruction_no)")
                .arg(batch));
    }
    QString Rows(int batch)
    {
        return Scalar(QStringLiteral("select group_concat(s.l_basecombi_id || ':' || cast(s.l_amount as integer), ';') from "
                                     "(select s.* from tinstructionstock s join tinstruction i on i.l_daily_instruction_no "
                                     "= s.l_daily_instruction_no where i.l_batch_serial_no = %1 order by "
                                     "s.l_basecombi_id) s")
                          .arg(batch));
    }
    std::unique_ptr<TfrmProductInstr> product_;
};

// Products in order, their units by unit descending; a whole account lists every unit of it,
// a unit of two products stands under both.
TEST_F(ProductDesk, TheUnitsOfTheProductsComeUnderEachProductHoldingThem)
{
    SecondProductForUnit41();
    TfrmProductInstr* f = Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("产品个股指令"));
    EXPECT_FALSE(f->kwEndDate->isVisibleTo(f));
    EXPECT_TRUE(f->BcTradeOp1->isVisibleTo(f));
    Enter(f, "600000SS", "1");
    // Unit 11 by each of its two combinations.
    EXPECT_EQ(Tree(f), (QStringList{"权益类产品", "1/51", "1/42", "1/41", "1/21", "1/11", "1/11", "固收类产品", "2/65",
                                    "2/64", "2/63", "2/62", "2/61", "2/41", "2/31", "2/12"}));
    // The product's net value counts the units of the accounts the row's own unit right
    // covers: unit 51 alone of its account, so its rows differ and the product row shows none.
    TMultiFundAlloc& a = f->Alloc();
    TTreeRowData* unit51 = a.Rows()[1];
    EXPECT_DOUBLE_EQ(a.Value(unit51, "EN_PRODUCT_ASSET"), a.Value(unit51, "EN_ASSET_ASSET"));
    EXPECT_NE(a.Value(a.Rows()[2], "EN_PRODUCT_ASSET"), a.Value(unit51, "EN_PRODUCT_ASSET"));
    EXPECT_TRUE(a.Text(a.Rows().front(), "EN_PRODUCT_ASSET").isEmpty());
}

TEST_F(ProductDesk, TargetTypesFollowTheDirection)
{
    struct Case {
        const char* direction;
        QStringList keys;
    };
    const Case cases[] = {{"1", {"1", "3", "6"}}, {"", {"6"}}};
    TfrmProductInstr* f = Open();
    for (const Case& c : cases) {
        Enter(f, "600000SS", c.direction);
        QStringList keys;
        for (const QString& i : f->cboTargetType->Items())
            keys << i.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(keys, c.keys) << c.direction;
    }
    QStringList modes;
    for (int i = 0; i < f->cboRatioMode->count(); ++i)
        modes << f->cboRatioMode->itemData(i).toString();
    EXPECT_EQ(modes, (QStringList{"1", "2", "6"}));
}

// One product instruction with unit 41 ticked under both products: one row with both
// quantities, which the back office takes; split, one instruction for it.
TEST_F(ProductDesk, AUnitOfTwoProductsGoesOutOnce)
{
    SecondProductForUnit41();
    LinaTradesTheEquityUnits();
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "direct" : "split");
        TfrmProductInstr* f = Ready({{1, 41, 1000}, {2, 41, 500}, {1, 51, 2000}});
        f->BcTradeOp1->SetValue(QStringLiteral("3"));
        f->InstructionMode = direct;
        int issued = 0;
        f->OnInstructionIssued = [&issued](const orders::IN_DAILYDIRECT&, const std::vector<orders::IN_DAILYSTOCK>&,
                                           const QString&, int) { ++issued; };
        f->btnOk->click();
        const QString today = QString::number(orders::GetServerDateNum());
        EXPECT_EQ(Heads(f->BatchNo),
                  direct ? QStringLiteral("3|0|-100|%1|0").arg(today) : QStringLiteral("1|5|0|%1|0;1|4|0|%1|0").arg(today));
        EXPECT_EQ(Rows(f->BatchNo), QStringLiteral("411:1500;511:2000"));
        EXPECT_EQ(issued, direct ? 1 : 2);
        product_.reset();
    }
}

// After the market's day the instruction runs from today to the next trade day, flagged.
TEST_F(ProductDesk, AfterTheDayTheInstructionEndsOnTheNextTradeDay)
{
    LinaTradesTheEquityUnits();
    TfrmProductInstr* f = Ready({{1, 42, 1000}});
    f->BcTradeOp1->SetValue(QStringLiteral("3"));
    f->InstructionMode = true;
    At(16, 0);
    f->btnOk->click();
    const int next = orders::OffsetTradeDate(orders::GetServerDateNum(), 1, QStringLiteral("1"), 1);
    EXPECT_EQ(Heads(f->BatchNo), QStringLiteral("3|4|-100|%1|1").arg(next));
    EXPECT_TRUE(f->chkIsNextDay->isChecked());
}

// The product form's own messages: an empty list, a trader without unit rights, the
// availability list by product.
TEST_F(ProductDesk, ChecksSpeakOfProductsAndUnits)
{
    {
        TfrmProductInstr* f = Open();
        QString box;
        WhenModal([&box](QWidget* w) {
            box = testing_support::BoxText(w);
            testing_support::CloseBox(w);
        });
        EXPECT_FALSE(f->CheckBeforeIssue());
        EXPECT_TRUE(box.contains(QStringLiteral("无指令可下达!"))) << box.toStdString();
        product_.reset();
    }
    {
        TfrmProductInstr* f = Ready({{1, 42, 1000}});
        f->BcTradeOp1->SetValue(QStringLiteral("3"));
        QString box;
        WhenModal([&box](QWidget* w) {
            box = testing_support::BoxText(w);
            testing_support::CloseBox(w);
        });
        EXPECT_FALSE(f->CheckBeforeIssue());
        EXPECT_TRUE(box.contains(QStringLiteral("交易员3缺少相应的单元权限，请维护好权限再下达指令"))) << box.toStdString();
        product_.reset();
    }
    {
        TfrmProductInstr* f = Ready({{1, 42, 99900000}});
        QString rows;
        WhenModal([&rows](QWidget* w) {
            if (auto* d = qobject_cast<TfrmErrorDlg*>(w))
                for (int c = 0; c < d->cdsListMsg->columnCount(); ++c)
                    rows += d->cdsListMsg->index(0, c).data().toString() + QLatin1Char('|');
            testing_support::CloseBox(w);
        });
        QString balance, amount;
        EXPECT_FALSE(f->CheckAvailability(balance, amount));
        EXPECT_TRUE(rows.startsWith(QStringLiteral("1|权益类产品|42|量化对冲-二号单元|指令买入金额"))) << rows.toStdString();
    }
}

}  // namespace
