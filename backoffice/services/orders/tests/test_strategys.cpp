// "svc_strategys" called as a connection of an operator would, bypassing the window: each kind
// added, modified and deleted, and the changes it refuses whatever the record claims.

#include "backoffice/core/backoffice.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orders;

// These tests pack a strategy head and its detail rows, send them to the service as a chosen
// operator, and then read the tables directly to see what was stored. Head fills the fields the
// cases share, Request packs it with details of one kind, and StrategyService runs the call and
// unpacks the single reply row. The id answered by an add feeds the later modify and delete, so
// those steps depend on the ones before them. Refusals are judged by error code and message, and
// by comparing the strategy table before and after.
TSTRATEGYS Head(const char* action, const char* type, int id, const QString& name, const char* scope = "1")
{
    TSTRATEGYS h;
    h.c_action = QString::fromLatin1(action);
    h.c_strategy_type = QString::fromLatin1(type);
    h.l_strategy_id = id;
    h.vc_strategy_name = name;
    h.c_oper_type = QString::fromLatin1(scope);
    h.c_effect_type = QStringLiteral("1");
    h.l_company_no = 1;
    return h;
}

// Packs the head as the first dataset and the details as the second. The dataset name is passed
// separately from the Detail type, so the caller has to keep the two in step.
template <typename Detail>
QByteArray Request(const TSTRATEGYS& head, const char* dataset, const std::vector<Detail>& details)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddDataset(QStringLiteral("TSTRATEGYS"));
    PackObjectFields(&head, &p, 12);
    PackObjectValues(&head, &p);
    // With no details the second dataset is left out altogether rather than sent with zero rows.
    // The account strategy without accounts and the futures delete both send this form.
    if (!details.empty()) {
        p.AddDataset(QLatin1String(dataset));
        TObjectRowPacker rows(&p, Detail(), 12);
        for (const Detail& d : details)
            rows.Put(d);
    }
    p.EndPack();
    // The QByteArray constructor copies the bytes, so the request outlives the local packer that
    // owns the buffer.
    return QByteArray(p.GetBuffer(), p.GetLength());
}

class StrategyService : public ::testing::Test {
protected:
    // ErrCode, ErrMsg and the id answered.
    TOUT_STRATEGYS Call(qint64 caller, const QByteArray& request)
    {
        // The caller id goes in with the request envelope, apart from anything the record says
        // about its creator. That lets a case claim one operator in the record while calling as
        // another.
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_strategys"))(
            testing_support::RequestAs(caller, QStringLiteral("svc_strategys"), request));
        // A refusal still arrives as a successful reply with its reason in ErrCode and ErrMsg, so
        // this expectation holds for the refused cases too.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        TOUT_STRATEGYS row;
        ReadRowToObject(&in, &row);
        return row;
    }
    QString Scalar(const QString& sql, const QVariantList& params = {})
    {
        // Reads one value past the service, so an expectation sees the stored row and not what the
        // reply says about it. Most callers join several columns with '|' to compare them in one
        // go; a null in any joined column makes the whole value null and fails the comparison.
        return bo_.office().database().scalar(sql, params).toString();
    }
    testing_support::BackOfficeFixture bo_;
};

// Runs as operator 2 throughout. The trade strategy is added and later deleted, the account
// strategy is added and later modified, and the split strategy is only added. ASSERT guards each
// call's error code because the following queries need the id it answered.
TEST_F(StrategyService, EachKindIsAddedModifiedAndDeletedWithTheLoginAsCreator)
{
    TTRADESTRATEGY trade;
    trade.vc_amount_mode = QStringLiteral("2");
    trade.vc_price_mode = QStringLiteral("2");
    trade.vc_amount_distru = QStringLiteral("4");
    // Carries both separators, '|' and ',', including the trailing comma. The read-back below
    // expects the text unchanged, character for character.
    trade.vc_price_hangqin = QStringLiteral("13|60,1|40,");
    trade.l_splamtstr_id = 5;
    TTSPLITAMTSTRATEGY split;
    split.c_splittype = QStringLiteral("1");
    split.c_gpsplit = QStringLiteral("1");
    split.en_gpsplit = 2000;
    TFUNDSTRATEGY a, b;
    // The normal weights 1 and 3 share a total of 4, which gives the real weights 25 and 75. Both
    // are set by hand here, and only the real ones are read back.
    a.l_fund_id = 7, a.l_asset_id = 71, a.en_normal_weight = 1, a.en_real_weight = 25;
    b.l_fund_id = 8, b.l_asset_id = 81, b.en_normal_weight = 3, b.en_real_weight = 75;

    // The record names the administrator as creator and another company: neither is taken.
    TSTRATEGYS head = Head("1", "2", 0, QStringLiteral("新交易策略"));
    head.l_coperator_no = 1;
    head.l_company_no = 9;
    const TOUT_STRATEGYS added = Call(2, Request(head, "TTRADESTRATEGY", std::vector{trade}));
    ASSERT_EQ(added.ErrCode, 0) << added.ErrMsg.toStdString();
    ASSERT_GT(added.l_daily_instruction_no, 100) << "ids come from the sequence, above the seeded ones";
    // The reply row has no field named for a strategy: the new id comes back in
    // l_daily_instruction_no.
    const int tradeId = added.l_daily_instruction_no;
    // Expected "2|1|1|1": creator 2 is the caller and not the 1 in the record, company 1 replaces
    // the claimed 9, and the scope and effect type are kept as Head set them.
    EXPECT_EQ(Scalar(QStringLiteral("select l_coperator_no || '|' || l_company_no || '|' || c_oper_type || '|' || "
                                    "c_effect_type from TSTRATEGYS where l_strategy_id = ?"),
                     {tradeId}),
              QStringLiteral("2|1|1|1"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_price_hangqin || '|' || l_splamtstr_id from TTRADESTRATEGY where "
                                    "l_strategy_id = ?"),
                     {tradeId}),
              QStringLiteral("13|60,1|40,|5"));

    const TOUT_STRATEGYS splitAdded = Call(
        2, Request(Head("1", "3", 0, QStringLiteral("债券拆单")), "TSPLITAMTSTRATEGY", std::vector{split}));
    ASSERT_EQ(splitAdded.ErrCode, 0) << splitAdded.ErrMsg.toStdString();
    // The head and its detail row share the strategy id, so finding the row under the answered id
    // also shows that the two were linked.
    EXPECT_EQ(Scalar(QStringLiteral("select c_gpsplit || '|' || en_gpsplit from TSPLITAMTSTRATEGY where l_strategy_id = ?"),
                     {splitAdded.l_daily_instruction_no}),
              QStringLiteral("1|2000"));

    const TOUT_STRATEGYS fundAdded = Call(
        2, Request(Head("1", "1", 0, QStringLiteral("两单元")), "TFUNDSTRATEGY", std::vector{a, b}));
    ASSERT_EQ(fundAdded.ErrCode, 0) << fundAdded.ErrMsg.toStdString();
    const int fundId = fundAdded.l_daily_instruction_no;
    // The inner select sorts by l_asset_id before group_concat joins the rows. Without it the
    // order of the two accounts would not be fixed and the comparison could fail on correct data.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_asset_id || ':' || en_real_weight, ',') from (select * from "
                                    "TFUNDSTRATEGY where l_strategy_id = ? order by l_asset_id)"),
                     {fundId}),
              QStringLiteral("71:25,81:75"));

    // A modify replaces the rows; a delete keeps them and the head, out of effect.
    const TOUT_STRATEGYS modified = Call(
        2, Request(Head("2", "1", fundId, QStringLiteral("一单元")), "TFUNDSTRATEGY", std::vector{b}));
    ASSERT_EQ(modified.ErrCode, 0) << modified.ErrMsg.toStdString();
    // Count and maximum together pin the result: one row with asset 81 means that the row for 71
    // is gone and that the new one was not added beside the old pair.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) || '|' || max(l_asset_id) from TFUNDSTRATEGY where l_strategy_id = ?"),
                     {fundId}),
              QStringLiteral("1|81"));
    // The head is updated along with the details: it has the new name, and l_moperator_no holds
    // the caller who modified it.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_strategy_name || '|' || l_moperator_no from TSTRATEGYS where "
                                    "l_strategy_id = ?"),
                     {fundId}),
              QStringLiteral("一单元|2"));
    const TOUT_STRATEGYS deleted = Call(
        2, Request(Head("3", "2", tradeId, QStringLiteral("新交易策略")), "TTRADESTRATEGY", std::vector{trade}));
    ASSERT_EQ(deleted.ErrCode, 0) << deleted.ErrMsg.toStdString();
    // The head row is still found after the delete. Its effect type has gone from "1" to "0".
    EXPECT_EQ(Scalar(QStringLiteral("select c_effect_type from TSTRATEGYS where l_strategy_id = ?"), {tradeId}),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TTRADESTRATEGY where l_strategy_id = ?"), {tradeId}),
              QStringLiteral("1"));
    // An account strategy without accounts carries no detail dataset.
    EXPECT_EQ(
        Call(2, Request(Head("1", "1", 0, QStringLiteral("空")), "TFUNDSTRATEGY", std::vector<TFUNDSTRATEGY>{})).ErrCode, 0);
}

// All cases run against one fixture and expect no write, so a case that got through could also
// change what later ones meet. The permitted calls come after the table comparison because they do
// write.
TEST_F(StrategyService, RefusesWhatTheCallerMayNotChange)
{
    TTRADESTRATEGY trade;
    trade.vc_amount_mode = QStringLiteral("1");
    trade.vc_price_mode = QStringLiteral("1");
    trade.vc_amount_distru = QStringLiteral("1");
    // Its l_asset_id is left unset, which the refusal shows as the 0 in "[7-0]".
    TFUNDSTRATEGY fundRow;  // a fund row of the tree: no unit
    fundRow.l_fund_id = 7;
    fundRow.en_normal_weight = 2;
    const QString longName = QString(26, QChar(0x7B56));  // 26 Chinese characters, 52 bytes
    // One refused call: what names it in a failure message, caller is the login, request is packed
    // while the table is built, and refusal is a fragment the answer must contain, not the whole
    // message.
    struct Case {
        const char* what;
        qint64 caller;
        QByteArray request;
        const char* refusal;
    } cases[] = {
        {"zhangwei changes the company strategy", 2,
         Request(Head("2", "2", 6, QStringLiteral("公司平均分配"), "2"), "TTRADESTRATEGY", std::vector{trade}),
         "没有维护公司级策略的权限"},
        {"zhangwei deletes it claiming it personal", 2,
         Request(Head("3", "2", 6, QStringLiteral("公司平均分配"), "1"), "TTRADESTRATEGY", std::vector{trade}),
         "没有维护公司级策略的权限"},
        {"zhangwei adds a company strategy", 2,
         Request(Head("1", "2", 0, QStringLiteral("公司新策略"), "2"), "TTRADESTRATEGY", std::vector{trade}),
         "没有维护公司级策略的权限"},
        {"the administrator changes zhangwei's strategy", 1,
         Request(Head("2", "2", 2, QStringLiteral("绝对数量限价")), "TTRADESTRATEGY", std::vector{trade}),
         "不属于当前操作员"},
        {"nobody logged in", 0, Request(Head("1", "2", 0, QStringLiteral("无名")), "TTRADESTRATEGY", std::vector{trade}),
         "没有登录的操作员"},
        {"a name of 26 Chinese characters", 2, Request(Head("1", "2", 0, longName), "TTRADESTRATEGY", std::vector{trade}),
         "策略名称最多50个英文字符或25个中文。"},
        {"a fund row without a unit", 2,
         Request(Head("1", "1", 0, QStringLiteral("基金行")), "TFUNDSTRATEGY", std::vector{fundRow}), "帐户[7-0]不存在"},
        {"a trade strategy modified as a split one", 2,
         Request(Head("2", "3", 2, QStringLiteral("绝对数量限价")), "TTRADESTRATEGY", std::vector{trade}), "不是此类策略"},
        {"a deleted strategy", 2,
         Request(Head("2", "2", 99, QStringLiteral("不存在")), "TTRADESTRATEGY", std::vector{trade}), "策略[99]不存在"},
    };
    // A fingerprint of the table: id, name and effect type of every strategy run together. An
    // added row, a rename or a delete changes it; a change to another column or to a detail table
    // would not show.
    const QString before = Scalar(QStringLiteral("select group_concat(l_strategy_id || vc_strategy_name || c_effect_type) "
                                                 "from TSTRATEGYS"));
    for (const Case& c : cases) {
        const TOUT_STRATEGYS answer = Call(c.caller, c.request);
        // EXPECT and not ASSERT, so one wrong answer does not hide the results of the cases after
        // it.
        EXPECT_NE(answer.ErrCode, 0) << c.what;
        EXPECT_TRUE(answer.ErrMsg.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << answer.ErrMsg.toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_strategy_id || vc_strategy_name || c_effect_type) from "
                                    "TSTRATEGYS")),
              before)
        << "nothing refused was written";
    // 25 Chinese characters pass; the administrator keeps the company's strategy.
    EXPECT_EQ(Call(2, Request(Head("1", "2", 0, QString(25, QChar(0x7B56))), "TTRADESTRATEGY", std::vector{trade})).ErrCode,
              0);
    // The same head and details as the first refused case, id 6 at scope "2", now sent by operator
    // 1. Only the caller differs, so the pair shows that the refusal depends on who is logged in.
    const TOUT_STRATEGYS admin = Call(
        1, Request(Head("2", "2", 6, QStringLiteral("公司平均分配"), "2"), "TTRADESTRATEGY", std::vector{trade}));
    EXPECT_EQ(admin.ErrCode, 0) << admin.ErrMsg.toStdString();
}

}  // namespace

namespace {

// The futures desk's strategies keep effect type "2" and may name its own split strategy; an
// effect type of neither desk is refused, and a delete takes either out of effect.
TEST_F(StrategyService, TheFuturesDeskKeepsItsStrategiesWithEffectTypeTwo)
{
    TTRADESTRATEGY trade;
    trade.vc_amount_mode = QStringLiteral("1");
    trade.vc_price_mode = QStringLiteral("1");
    trade.vc_amount_distru = QStringLiteral("1");
    trade.l_splamtstr_id = 65;  // lina's futures split strategy
    TSTRATEGYS head = Head("1", "2", 0, QStringLiteral("期货限价"));
    head.c_effect_type = QStringLiteral("2");
    // Caller 3 is the operator whose split strategy 65 the record names, so the add passes with a
    // split strategy of the caller's own.
    const TOUT_STRATEGYS added = Call(3, Request(head, "TTRADESTRATEGY", std::vector{trade}));
    ASSERT_EQ(added.ErrCode, 0) << added.ErrMsg.toStdString();
    // Expected "2|3": effect type "2" is stored as sent and not reset to "1", and the creator is
    // the caller.
    EXPECT_EQ(Scalar(QStringLiteral("select c_effect_type || '|' || l_coperator_no from TSTRATEGYS where l_strategy_id = ?"),
                     {added.l_daily_instruction_no}),
              QStringLiteral("2|3"));

    // The head is reused and still asks for an add with id 0. Apart from the effect type only the
    // name changes, so the refusal cannot come from a name the first add already took.
    head.c_effect_type = QStringLiteral("7");
    head.vc_strategy_name = QStringLiteral("别处的策略");
    const TOUT_STRATEGYS refused = Call(3, Request(head, "TTRADESTRATEGY", std::vector{trade}));
    EXPECT_NE(refused.ErrCode, 0);
    // Compared in full, unlike the fragments above, because the message has to quote the rejected
    // type.
    EXPECT_EQ(refused.ErrMsg, QStringLiteral("策略生效类型[7]无效"));

    // The delete names the strategy by its answered id and repeats effect type "2". It carries no
    // detail dataset, so a delete has to work from the head alone.
    TSTRATEGYS drop = Head("3", "2", added.l_daily_instruction_no, QStringLiteral("期货限价"));
    drop.c_effect_type = QStringLiteral("2");
    ASSERT_EQ(Call(3, Request(drop, "TTRADESTRATEGY", std::vector<TTRADESTRATEGY>{})).ErrCode, 0);
    // Deleted futures strategies end at the same "0" as the others, so the stored row no longer
    // tells which desk it belonged to.
    EXPECT_EQ(Scalar(QStringLiteral("select c_effect_type from TSTRATEGYS where l_strategy_id = ?"),
                     {added.l_daily_instruction_no}),
              QStringLiteral("0"));
}

}  // namespace
