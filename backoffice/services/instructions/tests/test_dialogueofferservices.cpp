// "svc_entr_bk" as the worker threads call it: what it refuses of a dialogue offer, checked
// again after the desk's dialogs, and what an accepted one writes.

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"
#include "testing/backoffice_fixture.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// An offer on one line; Changes replace or add items.
QByteArray Offer(const std::map<QString, QString>& Changes)
{
    std::map<QString, QString> items{{"c_busin_class", "2"},
                                     {"vc_inter_code", "240001IB"},
                                     {"c_entrust_direction", "3"},
                                     {"l_trade_rival_no", "1"},
                                     {"instno_0", "956001"},
                                     {"instmd_0", "1"},
                                     {"inststk_0", "1"},
                                     {"fund_0", "1"},
                                     {"combi_0", "121"},
                                     {"inv_0", "1"},
                                     {"bal_0", "100000.00"},
                                     {"fclbal_0", "101200.00"},
                                     {"sclbal_0", "0"},
                                     {"bondcnt_0", "0"},
                                     {"l_count", "1"}};
    // operator[] overwrites a default or adds a key such as bond_0_0; an item cannot be taken out
    // this way, only given another value.
    for (const auto& [k, v] : Changes)
        items[k] = v;
    TkwPackage p;
    for (const auto& [k, v] : items)
        p.SetValue(k, v);
    return GbkEncode(p.GetText());
}

class DialogueOfferService : public ::testing::Test {
protected:
    // Operator is the one the connection speaks for, 0 meaning nobody. The handler is called
    // directly, and its GBK reply is parsed back into a package so that ErrCode and ErrMsg can be
    // read by name.
    TkwPackage Send(int Operator, const QByteArray& Text)
    {
        const ServiceRequest r = testing_support::RequestAs(Operator, QStringLiteral("svc_entr_bk"), Text, "STRING");
        return TkwPackage::CreateFromText(GbkDecode(bo_.services().find(r.service)(r).data));
    }
    QString Text(const QString& Sql) { return bo_.office().database().scalar(Sql).toString(); }
    // Joins the offer count, the pledged bond count and the entrusted total into one string such
    // as "6/2/190000", so a single comparison notices an added row in either table or a raised
    // line.
    QString Figures()
    {
        return Text(QStringLiteral("select (select count(*) from tbankdialogueoffer) || '/' || (select count(*) from "
                                   "tdialogueofferhgmortagage) || '/' || (select sum(l_today_entrust_amount) from "
                                   "tinstructionstock)"));
    }
    BackOfficeFixture bo_;
};

TEST_F(DialogueOfferService, RefusesWhatTheDesksDialogsAlreadyRefuse)
{
    struct Case {
        const char* name;
        int op;
        std::map<QString, QString> changes;
        // A fragment of the expected message, searched with contains, so the wording around it is
        // free to change.
        const char* message;
    };
    // The bounds are probed just past the edge: 10000100.00 is one piece of 100 more than the
    // 10000000.00 the next test gets accepted on 956001, and 1000000.01 is a cent over a million.
    // 1e999 overflows a double, so it must not pass as a very large quantity. The repo's bond
    // leaves its fifth cell empty, where the accepted repo below has 4000.00.
    const Case cases[] = {
        {"a station of nobody", 0, {}, "登录"},
        {"another dealer's line (lina's)", 2, {{"instno_0", "957001"}, {"inststk_0", "1"}, {"fund_0", "1"}}, "未分发给"},
        {"lina on zhangwei's line", 3, {}, "未分发给"},
        {"a cancelled line",
         2,
         {{"instno_0", "956005"}, {"vc_inter_code", "240205IB"}, {"c_entrust_direction", "4"}},
         "状态不为"},
        {"a line fully dealt", 2, {{"instno_0", "956004"}}, "已成交"},
        {"another security than the line's", 2, {{"vc_inter_code", "240205IB"}}, "不一致"},
        {"beyond the line's rest", 2, {{"bal_0", "10000100.00"}}, "大于未报价指令数量"},
        {"no quantity", 2, {{"bal_0", "0"}}, "要素无效"},
        {"a quantity that is no number", 2, {{"bal_0", "1e999"}}, "要素无效"},
        {"no lines", 2, {{"l_count", "0"}}, "数目无效"},
        {"a repo's bond without its face",
         2,
         {{"instno_0", "956003"},
          {"vc_inter_code", "R014IB"},
          {"c_entrust_direction", "5"},
          {"bal_0", "500000.00"},
          {"bondcnt_0", "1"},
          {"bond_0_0", "1|121|1|240001IB||100|1"}},
         "质押券无效"},
        {"a repo beyond the line's rest",
         2,
         {{"instno_0", "956003"}, {"vc_inter_code", "R014IB"}, {"c_entrust_direction", "5"}, {"bal_0", "1000000.01"}},
         "大于未报价指令金额"},
    };
    // Taken once ahead of all cases and compared once after them, so a write by any refusal shows
    // up, though not which case made it.
    const QString before = Figures();
    for (const Case& c : cases) {
        const TkwPackage reply = Send(c.op, Offer(c.changes));
        QString code, message;
        reply.GetValue(QStringLiteral("ErrCode"), code);
        reply.GetValue(QStringLiteral("ErrMsg"), message);
        // toInt() gives 0 for an empty or unreadable code, so a reply without ErrCode fails here
        // instead of counting as a refusal.
        EXPECT_LT(code.toInt(), 0) << c.name;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.name << ": " << message.toStdString();
    }
    EXPECT_EQ(Figures(), before) << "nothing written by a refusal";
}

TEST_F(DialogueOfferService, StoresARowALineUnderOneBatchAndRaisesTheLines)
{
    // chenjie may act for every dealer (right "2" on 5910): zhangwei's bond buy and his repo
    // with two bonds, 10,000 万元 ... as one batch each.
    const TkwPackage bond = Send(5, Offer({{"bal_0", "10000000.00"}, {"fclbal_0", "10120000.00"}}));
    QString code;
    bond.GetValue(QStringLiteral("ErrCode"), code);
    EXPECT_EQ(code, QStringLiteral("0"));
    // In a key like bond_0_1 the first number is the line, as in bal_0, and the second counts that
    // line's bonds from 0, so bondcnt_0 has to agree with the bond items sent.
    const TkwPackage repo = Send(2, Offer({{"instno_0", "956003"},
                                           {"vc_inter_code", "R014IB"},
                                           {"c_entrust_direction", "5"},
                                           {"en_rate", "1.8500"},
                                           {"bal_0", "800000.00"},
                                           {"fclbal_0", "800000.00"},
                                           {"sclbal_0", "800283.84"},
                                           {"bondcnt_0", "2"},
                                           {"bond_0_0", "1|121|1|240001IB|4000.00|100.000000|1"},
                                           {"bond_0_1", "1|121|1|240205IB|4000.00|100.000000|1"}}));
    repo.GetValue(QStringLiteral("ErrCode"), code);
    EXPECT_EQ(code, QStringLiteral("0"));
    // The serial number bound keeps earlier offers out, and the sorted subquery gives group_concat
    // its order. In "956001:10000000:110:5" the 110 is status 1, side 1 and type 0, and the last
    // cell is the caller 5 who sent the offer, not the dealer whose line it is.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(l_daily_instruction_no || ':' || cast(en_balance as integer) || "
                                  "':' || c_status || c_side || c_dialogue_type || ':' || l_operator_no, ' ') from "
                                  "(select * from tbankdialogueoffer where l_serial_no > 132400005 order by "
                                  "l_serial_no)")),
              QStringLiteral("956001:10000000:110:5 956003:800000:110:2"));
    EXPECT_EQ(Text(QStringLiteral("select count(distinct l_batch_serial_no) from tbankdialogueoffer where l_serial_no > "
                                  "132400005")),
              QStringLiteral("2"));
    // The repo was sent last, so the highest serial number is its offer; both bonds must hang on
    // it with their own amounts.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_inter_code || '=' || cast(l_mortagage_amount as integer), ',') "
                                  "from tdialogueofferhgmortagage where l_offer_serial_no = (select max(l_serial_no) from "
                                  "tbankdialogueoffer)")),
              QStringLiteral("240001IB=4000,240205IB=4000"));
    // The bond line rises by 10000000.00 / 100 = 100000 pieces, while its balance takes fclbal_0,
    // 10120000, and not the face. The repo line's 19800000 is more than the 800000.00 sent here,
    // so the offer is added to what the line already carried.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(l_daily_instruction_no || ':' || l_today_entrust_amount || ':' || "
                                  "cast(en_today_entrust_balance as integer), ' ') from (select * from "
                                  "tinstructionstock where l_daily_instruction_no in (956001, 956003) order by 1)")),
              QStringLiteral("956001:100000:10120000 956003:198000:19800000"));
    // The rest is gone: one more piece is refused.
    const TkwPackage again = Send(2, Offer({{"bal_0", "100.00"}}));
    again.GetValue(QStringLiteral("ErrCode"), code);
    EXPECT_LT(code.toInt(), 0);
}

}  // namespace
