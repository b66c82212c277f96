// The baskets' add-security dialogs over the demo cache: what each field check refuses, the
// same in the futures-spot and the combination basket, and what OK hands over.

#include "orders/combi/frmaddcombistock.h"
#include "orders/multiaccount/frmaddstock.h"

#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/modal.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// One dialog of either basket, with its own names for the checks.
struct Variant {
    const char* name;
    // The checks below cast the dialog to the class that make creates, so a dialog must only be
    // given to the checks of its own variant.
    std::function<std::unique_ptr<TAddStockForm>()> make;
    std::function<bool(TAddStockForm&)> code, price, amount;
};

const Variant kVariants[] = {
    {"futures-spot", [] { return std::make_unique<TfrmAddStock>(); },
     [](TAddStockForm& d) { return static_cast<TfrmAddStock&>(d).bcStockCodeValidate(); },
     [](TAddStockForm& d) { return static_cast<TfrmAddStock&>(d).bcdtPriceValidate(); },
     [](TAddStockForm& d) { return static_cast<TfrmAddStock&>(d).bcdtAmountValidate(); }},
    {"combination",
     [] {
         auto d = std::make_unique<TfrmAddCombiStock>();
         d->FundId = QStringLiteral("1");
         d->AssetId = QStringLiteral("11");
         return std::unique_ptr<TAddStockForm>(std::move(d));
     },
     // A buy, as the futures-spot dialog's default direction.
     [](TAddStockForm& d) {
         // The code is checked first and the direction set afterwards; a refused code returns
         // before the direction is touched.
         auto& c = static_cast<TfrmAddCombiStock&>(d);
         if (!c.CheckCode())
             return false;
         c.bcEntrustDirection->SetValue(QStringLiteral("1"));
         return c.CheckDirection();
     },
     [](TAddStockForm& d) { return static_cast<TfrmAddCombiStock&>(d).CheckPrice(); },
     [](TAddStockForm& d) { return static_cast<TfrmAddCombiStock&>(d).CheckAmount(); }},
};

class AddStock : public OrderDesk {
protected:
    // The first line of each box the call raises.
    static QStringList Boxes(const std::function<void()>& Fn)
    {
        // Only the text before the first line break is kept, so the expected strings need not
        // repeat further lines of a box.
        QStringList out;
        for (const QString& b : testing_support::RefuseBoxesDuring(Fn))
            out << b.section(QLatin1Char('\n'), 0, 0);
        return out;
    }
    // Enters a code and runs the variant's code check, which must not raise a box. The result is
    // returned so that the caller can stop the test with an ASSERT.
    static bool Pick(const Variant& V, TAddStockForm& D, const char* Inter)
    {
        D.bcStockCode->SetInterCode(QString::fromLatin1(Inter));
        bool ok = false;
        const QStringList boxes = Boxes([&] { ok = V.code(D); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        return ok;
    }
};

TEST_F(AddStock, FieldChecksAndTheLineHandedOver)
{
    // The asset classes are set explicitly because OK decides by them: class '2' is handed over
    // below and class '3' is refused.
    Exec(QStringLiteral("update tstockinfo set c_asset_class = '2' where vc_inter_code = '600000SS';"
                        "update tstockinfo set c_asset_class = '3' where vc_inter_code = '019703SS';"),
         QStringLiteral("tstockinfo"));
    TfrmAddStock d;
    d.EntrustDirection = QStringLiteral("1");
    std::vector<std::unique_ptr<TCombiStockInfo>> taken;
    // The dialog gives up ownership of each line, so taken keeps it for the checks and its size
    // shows whether OK handed anything over.
    d.AddStockEvent = [&](std::unique_ptr<TCombiStockInfo> L) { taken.push_back(std::move(L)); };

    ASSERT_TRUE(Pick(kVariants[0], d, "600000SS"));
    d.bcdtAmount->SetValue(QStringLiteral("200"));
    EXPECT_TRUE(Boxes([&] { d.btnYesClick(); }).isEmpty());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->vc_inter_code, QStringLiteral("600000SS"));
    EXPECT_EQ(taken[0]->l_amount, 200);

    // A bond is taken as a security, but OK refuses it.
    d.btnNoClick();
    d.bcStockCode->SetInterCode(QStringLiteral("019703SS"));
    // Boxes raised by the code check are dropped here; this step is about the answer of OK.
    Boxes([&] { d.bcStockCodeValidate(); });
    EXPECT_EQ(Boxes([&] { d.btnYesClick(); }), QStringList{QStringLiteral("只能添加股票和基金。")});
    EXPECT_EQ(taken.size(), 1u);
    // An empty code.
    d.btnNoClick();
    EXPECT_EQ(Boxes([&] { d.bcStockCodeValidate(); }), QStringList{QStringLiteral("请输入证券代码。")});
}

TEST_F(AddStock, AmountsAreRefusedAlikeInBothBaskets)
{
    struct Case {
        const char* amount;
        const char* refusal;  // empty: accepted
    };
    // With a unit of 100, 150 fails as it is no multiple. 0 and 1000000100 are multiples, so their
    // refusals come from the zero and the upper limit rules.
    const Case amounts[] = {{"150", "委托数量必须为[100]的整数倍。"},
                            {"200", ""},
                            {"0", "委托数量必须大于零。"},
                            {"1000000000", ""},
                            {"1000000100", "委托数量不能大于等于001,000,000,000。"}};
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        // One dialog serves all the amounts of a variant, so each amount also has to be judged
        // independently of the one before.
        const auto d = v.make();
        ASSERT_TRUE(Pick(v, *d, "600000SS"));
        EXPECT_EQ(d->TradeUnit(), 100);
        for (const Case& c : amounts) {
            SCOPED_TRACE(c.amount);
            d->bcdtAmount->SetValue(QString::fromLatin1(c.amount));
            bool ok = false;
            const QStringList boxes = Boxes([&] { ok = v.amount(*d); });
            // The first character decides: an empty refusal means that no box and a true result
            // are expected.
            EXPECT_EQ(boxes, *c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
            EXPECT_EQ(ok, !*c.refusal);
        }
    }
}

TEST_F(AddStock, PricesKeepTheStepAndTheLimitRule)
{
    // Sets a price step of 0.05 and an upper limit of 11 that is switched on, the two numbers the
    // cases below work against.
    Exec(QStringLiteral("update tpriceinterval set en_price_step = 0.05 where c_market_no = '1' and c_stock_type = '0';"
                        "update tstockinfo set en_uplimited_price = 11, en_uplimited_check = 1 where vc_inter_code = "
                        "'600000SS';"),
         QStringLiteral("tpriceinterval,tstockinfo"));
    struct Case {
        const char* rule;  // parameter 20211
        const char* price;
        const char* box;  // empty: accepted without a box
    };
    // 10.03 is 200.6 steps of 0.05 and is refused, while 10.05 is exactly 201. 11.50 is 230 whole
    // steps, so only the limit is at issue: rule "2" refuses it and rule "1" asks whether to go
    // on.
    const Case cases[] = {
        {"1", "10.03", "委托价格必须是0.050的整数倍."},
        {"1", "10.05", ""},
        {"2", "11.50", "委托价格不得超过涨停价格[11.00]"},
        {"1", "11.50", "委托价格已经超过涨停价格[11.00],是否继续？"},
        {"1", "0", "委托价格必须大于零。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.price);
        // The parameter is written before the dialogs of the case are made, and replaces the value
        // of the previous case.
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (20211, '%1')")
                 .arg(QString::fromLatin1(c.rule)),
             QStringLiteral("tsysparameter"));
        for (const Variant& v : kVariants) {
            SCOPED_TRACE(v.name);
            const auto d = v.make();
            ASSERT_TRUE(Pick(v, *d, "600000SS"));
            // Only the futures-spot dialog is asked for its step; for the other one the cast gives
            // null and the check is skipped.
            if (auto* spot = dynamic_cast<TfrmAddStock*>(d.get())) {
                EXPECT_DOUBLE_EQ(spot->PriceStep(), 0.05);
            }
            d->bcdtPrice->SetValue(QString::fromLatin1(c.price));
            // Only the boxes are compared, not the result of the price check.
            const QStringList boxes = Boxes([&] { v.price(*d); });
            EXPECT_EQ(boxes, *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
        }
    }
}

}  // namespace
