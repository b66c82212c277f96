// The company's default close-out condition and strategy, edited in "参数设置" against the demo
// back office as wangfang, and the back office's guard of those two tables.

#include "futures/queries/closeoutparams.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/journal.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Runs the settings dialog and the back office services behind it as operator 4. A test changes
// the tables through bo_ first, opens the dialog if it needs one, and then reads the tables back
// with Value, so what it checks is what was stored and not what the controls show.
class CloseOutSettings : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"4"_qs);
        QDir().mkpath(skin_->dir().file(u"UserData/4"_qs));
        RefreshMemStore(u"tmarketinfo,tasset,tfundinfo,toperator"_qs);
    }
    // Kept apart from SetUp so that a test can prepare the tables before the dialog loads them.
    // The events are processed so that work queued by showing the dialog is done before the first
    // check.
    void Open()
    {
        form_ = std::make_unique<futures::TfrmBaseParam>();
        form_->show();
        QCoreApplication::processEvents();
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // Counts the update requests in the journal whatever their outcome: a refused request counts
    // as well, which the test of the failed condition relies on.
    int Saves()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == u"svc_bdupdate"_qs)
                ++n;
        return n;
    }
    std::unique_ptr<futures::TfrmBaseParam> form_;
};

TEST_F(CloseOutSettings, TheCompanysDefaultsOpenForChangeAndSaveTogether)
{
    Open();
    futures::TFrmMonitorCfgOpt* m = form_->MonitorOpt;
    futures::TFrmStrategyTradeOpt* s = form_->StrategyOpt;
    // Mode 3 means that a stored default was found and will be changed; a company without one
    // opens in mode 1, which adds. The same numbers travel as opttype in the update packets below.
    ASSERT_EQ(m->Mode, 3);
    ASSERT_EQ(s->Mode, 3);
    EXPECT_EQ(m->edtSerialNo->GetValueText(), u"1"_qs);
    EXPECT_TRUE(m->chkForcedTime->isChecked());
    EXPECT_EQ(m->dtpForcedTime->time(), QTime(14, 50, 0));
    EXPECT_EQ(m->cbWarnInterval->GetValue(), u"5"_qs);
    EXPECT_TRUE(m->grpWarn->isEnabled());
    EXPECT_TRUE(m->chkDefault->isChecked());
    EXPECT_FALSE(m->chkDefault->isEnabled());
    // The stored offsets win over the price type's rule.
    EXPECT_EQ(s->cbBuyPrice->GetValue(), u"2"_qs);
    EXPECT_EQ(s->edtBuyFloat->GetValueText(), u"5"_qs);
    EXPECT_EQ(s->bcOperator->GetValue(), u"4"_qs);

    // Unchecking a box empties its column and switches its group; the market price saves offset 0.
    m->chkWarnEnable->click();
    EXPECT_FALSE(m->grpWarn->isEnabled());
    EXPECT_EQ(m->edtWarnEnable->GetValueText(), u"0"_qs);
    // Price type 1 forces the offset to 0 and locks it, replacing the stored 5. Type 3, set on the
    // sale side below, fills in 5 instead.
    s->cbBuyPrice->SetValue(u"1"_qs);
    EXPECT_EQ(s->edtBuyFloat->GetValueText(), u"0"_qs);
    EXPECT_FALSE(s->edtBuyFloat->isEnabled());
    s->cbSalePrice->SetValue(u"3"_qs);
    EXPECT_EQ(s->edtSaleFloat->GetValueText(), u"5"_qs);
    form_->btnOk->click();
    EXPECT_FALSE(form_->isVisible()) << "both saved: the dialog closes";
    // Times are stored as whole numbers of the form HHMMSS, so 14:50:00 reads back as 145000. The
    // 0 in front is the unchecked warning box.
    EXPECT_EQ(Value(u"select c_warn_enable||'/'||l_forced_time||'/'||l_forced_time_end from tmonitorcondition "
                    "where l_serial_no = 1"_qs),
              u"0/145000/150000"_qs);
    EXPECT_EQ(Value(u"select c_buy_price||'/'||en_buy_float||'/'||c_sale_price||'/'||en_sale_float from "
                    "tstrategytradeing where l_strategy_serialno = 1"_qs),
              u"1/0/3/5"_qs);
    EXPECT_EQ(Value(u"select count(*) from tmonitorcondition"_qs), u"1"_qs) << "changed, not added";
}

TEST_F(CloseOutSettings, ACompanyWithoutDefaultsAddsEachOnceAndSeesTheStrategyFirst)
{
    // Both tables are emptied so that both pages open for adding. This has to happen before Open,
    // which decides the modes.
    bo_.exec(u"delete from tmonitorcondition"_qs);
    bo_.exec(u"delete from tstrategytradeing"_qs);
    // Another company's rows keep the numbers: a new one takes the largest plus 1.
    bo_.exec(u"insert into tmonitorcondition (l_serial_no, l_company_no, c_default_flag) values (7, 2, '1')"_qs);
    Open();
    futures::TFrmMonitorCfgOpt* m = form_->MonitorOpt;
    futures::TFrmStrategyTradeOpt* s = form_->StrategyOpt;
    ASSERT_EQ(m->Mode, 1);
    ASSERT_EQ(s->Mode, 1);
    EXPECT_EQ(m->dtpForcedTime->time(), QTime(11, 6, 42));
    EXPECT_FALSE(m->dtpForcedTime->isEnabled());
    EXPECT_EQ(s->bcFund->GetValue(), u"-1"_qs);
    EXPECT_EQ(s->bcAsset->GetValue(), u"-1"_qs);
    EXPECT_EQ(s->cbKind->GetValue(), u"-1"_qs);
    // With no stored strategy the operator is preset to 4, who is signed on here, and cannot be
    // changed. The same 4 is expected in l_trade_operator after the save.
    EXPECT_EQ(s->bcOperator->GetValue(), u"4"_qs);
    EXPECT_FALSE(s->bcOperator->isEnabled());

    // The first OK stores the condition only and turns to the strategy page, leaving the dialog
    // open. The second OK stores the strategy and closes the dialog.
    form_->btnOk->click();
    ASSERT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->pgcParam->currentWidget(), form_->tsStrategy) << "the new strategy is seen before it is saved";
    // The number is 8 because the other company's row holds 7: numbers are taken over the whole
    // table and not per company.
    EXPECT_EQ(Value(u"select l_serial_no||'/'||c_default_flag from tmonitorcondition where l_company_no = 1"_qs), u"8/1"_qs);
    EXPECT_EQ(m->Mode, 3) << "a second OK changes the condition just added";
    form_->btnOk->click();
    EXPECT_FALSE(form_->isVisible());
    // The second OK sends the condition again. A count of 1 shows that it went out as a change and
    // did not add a second row.
    EXPECT_EQ(Value(u"select count(*) from tmonitorcondition where l_company_no = 1"_qs), u"1"_qs);
    // No condition is needed in this query, since the table was emptied and holds just the new
    // row. Its number is 1 because there was no larger one to follow.
    EXPECT_EQ(Value(u"select l_strategy_serialno||'/'||l_trade_operator||'/'||vc_permit_market||'/'||"
                    "c_default_strategy||'/'||en_valid_time from tstrategytradeing"_qs),
              u"1/4/3,4,7,9/1/5"_qs);
}

TEST_F(CloseOutSettings, AWindowEndingBeforeItStartsOrAFailedConditionSavesNothingFurther)
{
    Open();
    futures::TFrmMonitorCfgOpt* m = form_->MonitorOpt;
    // Start on the strategy page, so that the return to the condition page after the refusal can
    // be seen.
    form_->pgcParam->setCurrentWidget(form_->tsStrategy);
    // The stored start is 14:50:00, so this end equals it. Equal times are refused too: the end
    // must be strictly later.
    m->dtpForcedTimeEnd->setTime(QTime(14, 50, 0));
    // Entries from before this point would count in Saves, so the journal is emptied just ahead of
    // the first OK.
    bo_.office().journal().clear();
    QString shown;
    // The handler has to be in place before the click, because a modal box keeps click() from
    // returning until it is closed.
    testing_support::WhenModal([&](QWidget* w) {
        shown = testing_support::BoxText(w);
        w->close();
    });
    form_->btnOk->click();
    EXPECT_TRUE(shown.startsWith(u"隔夜平仓结束时间需晚于开始时间"_qs)) << shown.toStdString();
    EXPECT_EQ(form_->pgcParam->currentWidget(), form_->tsMonitor);
    EXPECT_EQ(Saves(), 0);

    // Unchecked, the times are saved as they stand; a refused condition keeps the strategy unsaved.
    m->chkForcedTime->click();
    // Taking "1" out of the operator's rights on menu 9056 makes the back office refuse the
    // condition, while the dialog, already open, still sends it.
    bo_.exec(u"update topmenurights set vc_menu_rights = '2' where l_operator_no = 4 and vc_menu_no = '9056'"_qs);
    testing_support::WhenModal([&](QWidget* w) {
        shown = testing_support::BoxText(w);
        w->close();
    });
    form_->btnOk->click();
    EXPECT_TRUE(shown.contains(u"TMONITORCONDITION"_qs)) << shown.toStdString();
    EXPECT_TRUE(form_->isVisible());
    // The one entry is the refused condition itself. A strategy sent after it would make the count
    // 2.
    EXPECT_EQ(Saves(), 1) << "the strategy is not sent after the condition failed";
    bo_.exec(u"update topmenurights set vc_menu_rights = '12' where l_operator_no = 4 and vc_menu_no = '9056'"_qs);
    form_->btnOk->click();
    EXPECT_FALSE(form_->isVisible());
    // The end time equal to the start is accepted now, because the forced close-out is off and the
    // order of the times is no longer checked.
    EXPECT_EQ(Value(u"select c_forced_time||'/'||l_forced_time_end from tmonitorcondition where l_serial_no = 1"_qs),
              u"0/145000"_qs);
}

// The back office guards the two tables whatever station sends the record.
TEST_F(CloseOutSettings, TheBackOfficeKeepsTheSettingsToTheCompanysKeepers)
{
    // The row is added only if company 2 is missing, so the test does not depend on whether the
    // demo data already has it.
    bo_.exec(u"insert into tcompanyinfo (l_company_no, vc_company_name) select 2, '其他公司' "
             "where not exists (select 1 from tcompanyinfo where l_company_no = 2)"_qs);
    // Row 9 belongs to company 2 and is the target of the case in which operator 4 claims it for
    // company 1.
    bo_.exec(u"insert into tmonitorcondition (l_serial_no, l_company_no, c_default_flag) values (9, 2, '1')"_qs);
    // Sends one record straight to the update service, past the dialog and its own checks. All
    // fields are declared before the first value is set, and the values carry their own quotes, as
    // in "'1'". The result is 0 for success and the reply's code otherwise.
    const auto save = [this](qint64 caller, const char* table, int op,
                             std::initializer_list<std::pair<const char*, const char*>> fields) {
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("tablename", 50);
        p.AddStrField("opttype", 50);
        for (const auto& [name, value] : fields)
            p.AddStrField(name, 50);
        p.FindField("tablename")->SetValue(QString::fromLatin1(table));
        p.FindField("opttype")->SetValue(QString::number(op));
        for (const auto& [name, value] : fields)
            p.FindField(name)->SetValue(QString::fromUtf8(value));
        p.EndPack();
        const ServiceReply reply = bo_.office().services().find(u"svc_bdupdate"_qs)(
            testing_support::RequestAs(caller, u"svc_bdupdate"_qs, QByteArray(p.GetBuffer(), p.GetLength())));
        return reply.outcome == ServiceReply::Outcome::Success ? 0 : reply.code;
    };
    // The cases run in order against one database. The refused ones come first and must leave no
    // trace; the two stored ones at the end add condition 22 and set the valid time to 9. A second
    // default has a code of its own, -141, while the other refusals give -1.
    const struct {
        const char* what;
        qint64 caller;
        const char* table;
        int op;
        std::initializer_list<std::pair<const char*, const char*>> fields;
        bool stored;
        int code;
    } cases[] = {
        {"lina, who does not keep them",
         3,
         "TMONITORCONDITION",
         3,
         {{"L_SERIAL_NO", "'1'"}, {"L_COMPANY_NO", "'1'"}, {"C_WARN_ENABLE", "'0'"}},
         false,
         -1},
        {"a second default condition of the company",
         4,
         "TMONITORCONDITION",
         1,
         {{"L_SERIAL_NO", "'20'"}, {"L_COMPANY_NO", "'1'"}, {"C_DEFAULT_FLAG", "'1'"}},
         false,
         -141},
        {"another company's condition",
         4,
         "TMONITORCONDITION",
         3,
         {{"L_SERIAL_NO", "'9'"}, {"L_COMPANY_NO", "'1'"}, {"C_DEFAULT_FLAG", "'0'"}},
         false,
         -1},
        {"a condition filed for another company",
         4,
         "TMONITORCONDITION",
         1,
         {{"L_SERIAL_NO", "'21'"}, {"L_COMPANY_NO", "'2'"}, {"C_DEFAULT_FLAG", "'0'"}},
         false,
         -1},
        {"a strategy whose close-out operator is not of the company",
         4,
         "TSTRATEGYTRADEING",
         3,
         {{"L_STRATEGY_SERIALNO", "'1'"}, {"L_COMPANY_NO", "'1'"}, {"L_TRADE_OPERATOR", "'99'"}},
         false,
         -1},
        {"lina's strategy",
         3,
         "TSTRATEGYTRADEING",
         3,
         {{"L_STRATEGY_SERIALNO", "'1'"}, {"L_COMPANY_NO", "'1'"}, {"L_TRADE_OPERATOR", "'3'"}},
         false,
         -1},
        {"a further condition that is not the default",
         4,
         "TMONITORCONDITION",
         1,
         {{"L_SERIAL_NO", "'22'"}, {"L_COMPANY_NO", "'1'"}, {"C_DEFAULT_FLAG", "'0'"}},
         true,
         0},
        {"wangfang changes her company's default strategy",
         4,
         "TSTRATEGYTRADEING",
         3,
         {{"L_STRATEGY_SERIALNO", "'1'"}, {"L_COMPANY_NO", "'1'"}, {"L_TRADE_OPERATOR", "'4'"}, {"EN_VALID_TIME", "'9'"}},
         true,
         0},
    };
    for (const auto& c : cases) {
        const int code = save(c.caller, c.table, c.op, c.fields);
        EXPECT_EQ(code == 0, c.stored) << c.what;
        if (!c.stored) {
            EXPECT_EQ(code, c.code) << c.what;
        }
    }
    // Condition 22 was stored for the company but is not a default, so the count of defaults stays
    // 1. Had the refused number 20 slipped through, it would be 2.
    EXPECT_EQ(Value(u"select count(*) from tmonitorcondition where l_company_no = 1 and c_default_flag = '1'"_qs), u"1"_qs);
    // Company 2's row still has its flag, although a refused case tried to set it to 0 under
    // company 1's number.
    EXPECT_EQ(Value(u"select c_default_flag from tmonitorcondition where l_serial_no = 9"_qs), u"1"_qs);
    EXPECT_EQ(Value(u"select en_valid_time from tstrategytradeing where l_strategy_serialno = 1"_qs), u"9"_qs);
}

// The station's own statements on the main traders' rights and futures opening pass for
// holders of right "2" of menu 9056 only, and only on the company's loan units.
TEST_F(CloseOutSettings, TheRightsStatementsPassForTheCloseOutKeepersOnly)
{
    // wangfang without the margin-loan monitor, so that only the close-out rights speak.
    bo_.exec(u"delete from topmenurights where l_operator_no = 4 and vc_menu_no = '6050'"_qs);
    // Returns an empty string when the statement passes and the error text when it is refused, so
    // a case can name just a part of the message it expects.
    const auto run = [](const char* sql) {
        try {
            orders::ExecuteSql(QString::fromUtf8(sql));
            return QString();
        } catch (const KwError& e) {
            return e.message();
        }
    };
    // REPLACE takes the "2" out of the rights, turning "12" into "1". Run again it finds no "2"
    // and leaves "1", which is why the repeated freeze must pass.
    const char* freeze = "UPDATE topfundright t SET t.vc_rights = REPLACE(t.vc_rights,'2','') WHERE t.l_asset_id = 704 "
                         "and t.l_operator_no = 3";
    const char* limit = "UPDATE toperator t SET t.c_future_opright = '1' WHERE t.l_operator_no = 3";
    const struct {
        const char* what;
        const char* rights;  // wangfang's of 9056
        const char* sql;
        const char* refusal;  // empty: passes
    } cases[] = {
        {"a freeze without right 2", "1", freeze, "ORA-01031"},
        {"an opening limit without right 2", "1", limit, "ORA-01031"},
        {"another right of the trader", "2",
         "UPDATE topfundright t SET t.vc_rights = '129' WHERE t.l_asset_id = 704 and t.l_operator_no = 3", "ORA-01031"},
        {"an operator who trades no loan unit", "2",
         "UPDATE toperator t SET t.c_future_opright = '1' WHERE t.l_operator_no = 5", "ORA-01031"},
        {"another column of the operator", "2", "UPDATE toperator t SET t.c_stock_opright = '1' WHERE t.l_operator_no = 3",
         "toperator"},
        {"the freeze", "2", freeze, ""},
        {"the freeze again changes nothing", "2", freeze, ""},
        {"the opening limit", "2", limit, ""},
        {"the right given back", "2",
         "UPDATE topfundright t SET t.vc_rights = t.vc_rights || '2' WHERE t.l_asset_id = 704 and t.l_operator_no = 3", ""},
    };
    // Only the close-out row counts here: the loan monitors' rows give their own rights.
    bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 4 and vc_menu_no in ('6050', '6051', '6052')"));
    // The rights on menu 9056 are set anew for each case, but the effects of passed statements
    // stay: the last case can give "2" back only because the freeze before it took it away.
    for (const auto& c : cases) {
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 4 and "
                                "vc_menu_no = '9056'")
                     .arg(QString::fromLatin1(c.rights)));
        const QString refusal = run(c.sql);
        if (*c.refusal == 0) {
            EXPECT_EQ(refusal, QString()) << c.what;
        } else {
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.refusal))) << c.what << ": " << refusal.toStdString();
        }
    }
    // The rights went from "12" to "1" by the freeze, stayed "1" by its repetition, and became
    // "12" again when "2" was appended. The refused "129" would show here if it had been stored.
    EXPECT_EQ(Value(u"select vc_rights from topfundright where l_operator_no = 3 and l_asset_id = 704 and c_layer = '2'"_qs),
              u"12"_qs);
    // Operator 3 trades a loan unit and takes the limit; operator 5 does not, and his value below
    // must still be 0.
    EXPECT_EQ(Value(u"select c_future_opright from toperator where l_operator_no = 3"_qs), u"1"_qs);
    EXPECT_EQ(Value(u"select c_future_opright from toperator where l_operator_no = 5"_qs), u"0"_qs);
}

// The close-out operator of the company's default strategy gets what he lacks on its loan units,
// and nothing else gets through.
TEST_F(CloseOutSettings, TheCloseOutOperatorGetsTheLoanUnitRightsHeLacks)
{
    // Leaves operator 4 with one row in fund 7, at layer 1 with right "1", and none for unit 704.
    // The grants below can then show both a row being widened and a row being added.
    bo_.exec(u"delete from topfundright where l_operator_no = 4 and l_fund_id = 7"_qs);
    bo_.exec(u"insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
             "values (4, '1', 7, 0, 0, '1')"_qs);
    // One rights row to send. Layer 1 is the fund and layer 2 a unit in it.
    struct Grant {
        int op, layer, fund, asset;
        const char* rights;
    };
    // Packs all grants into one request, since the test needs several rows to be accepted or
    // refused together. An empty result means success; otherwise it is the decoded refusal.
    const auto call = [this](qint64 caller, std::initializer_list<Grant> grants) {
        TBiz2Packer p;
        p.BeginPack();
        TObjectRowPacker rows(&p, TSET_OPFUNDRIGHT(), 0);
        for (const Grant& g : grants) {
            TSET_OPFUNDRIGHT r;
            // A fund row is sent as a change, since it exists already, and a unit row as an
            // addition.
            r.opttype = g.layer == 1 ? 3 : 1;
            r.l_operator_no = g.op;
            r.c_layer = QString::number(g.layer);
            r.l_company_no = 1;
            r.l_fund_id = g.fund;
            r.l_asset_id = g.asset;
            r.vc_rights = QString::fromLatin1(g.rights);
            rows.Put(r);
        }
        p.EndPack();
        const ServiceReply reply = bo_.office().services().find(u"svc_setrights"_qs)(
            testing_support::RequestAs(caller, u"svc_setrights"_qs, QByteArray(p.GetBuffer(), p.GetLength())));
        return reply.outcome == ServiceReply::Outcome::Success ? QString() : GbkDecode(reply.data);
    };
    // Gives an empty string when the operator has no such row, which is how the test sees that
    // nothing was added.
    const auto rights = [this](const char* layer, int asset) {
        return Value(QStringLiteral("select vc_rights from topfundright where l_operator_no = 4 and l_fund_id = 7 and "
                                    "c_layer = '%1' and l_asset_id = %2")
                         .arg(QString::fromLatin1(layer))
                         .arg(asset));
    };
    const struct {
        const char* what;
        qint64 caller;
        std::initializer_list<Grant> grants;
        const char* refusal;
    } refused[] = {
        {"lina, without the close-out management", 3, {{4, 2, 7, 704, "1234"}}, "没有平仓管理的权限"},
        {"an operator who is not the close-out operator", 4, {{3, 2, 7, 704, "1234"}}, "权限记录无效"},
        {"a unit that is not a loan unit", 4, {{4, 2, 3, 31, "1234"}}, "不是本公司的借贷单元"},
        {"a right that does not exist", 4, {{4, 2, 7, 704, "19"}}, "权限记录无效"},
        {"a fund-level row naming a unit", 4, {{4, 1, 7, 704, "1234"}}, "权限记录无效"},
        {"one bad row of two", 4, {{4, 2, 7, 704, "1234"}, {4, 2, 3, 31, "1234"}}, "不是本公司的借贷单元"},
    };
    for (const auto& c : refused)
        EXPECT_TRUE(call(c.caller, c.grants).contains(QString::fromUtf8(c.refusal))) << c.what;
    // The last refused request held a valid row for unit 704 ahead of the bad one, so an empty
    // result here proves that the good row was not kept.
    EXPECT_EQ(rights("2", 704), QString()) << "all or nothing";
    EXPECT_EQ(rights("1", 0), u"1"_qs);
    // A strategy naming lina, who manages no close-out, as its closer hands her nothing.
    const QString linas = QStringLiteral("select group_concat(c_layer || l_asset_id || vc_rights) from topfundright "
                                         "where l_operator_no = 3 and l_fund_id = 7");
    // All rows of operator 3 in the fund are compared as one text before and after, so an added,
    // removed or altered row would show.
    const QString before = Value(linas);
    bo_.exec(QStringLiteral("update tstrategytradeing set l_trade_operator = 3 where c_default_strategy = '1'"));
    // Operator 3 is now the strategy's closer, so the record passes the check that refused it
    // earlier and fails on his own missing right instead.
    EXPECT_TRUE(call(4, {{3, 2, 7, 704, "1234"}}).contains(u"平仓操作员[3]没有平仓管理的权限"_qs));
    EXPECT_EQ(Value(linas), before);
    // Operator 4 must be the closer again, or the grants that follow would be refused.
    bo_.exec(QStringLiteral("update tstrategytradeing set l_trade_operator = 4 where c_default_strategy = '1'"));

    // The fund row names no unit and carries -1, where the same row naming 704 was refused. It
    // widens the stored row whose unit number is 0.
    EXPECT_EQ(call(4, {{4, 1, 7, -1, "1234"}, {4, 2, 7, 704, "1234"}}), QString());
    EXPECT_EQ(rights("1", 0), u"1234"_qs) << "widened";
    EXPECT_EQ(rights("2", 704), u"1234"_qs) << "added";
    // Granting "2" to a row that holds "1234" succeeds and changes nothing, although it is sent as
    // an addition.
    EXPECT_EQ(call(4, {{4, 2, 7, 704, "2"}}), QString());
    EXPECT_EQ(rights("2", 704), u"1234"_qs) << "never narrowed";

    // Two default strategies: no close-out operator to grant.
    bo_.exec(u"insert into tstrategytradeing (l_strategy_serialno, l_company_no, l_trade_operator, c_default_strategy) "
             "values (2, 1, 3, '1')"_qs);
    // This is the same grant for unit 704 that passed above; only the second default strategy
    // makes the difference.
    EXPECT_TRUE(call(4, {{4, 2, 7, 704, "1234"}}).contains(u"请先设置平仓策略"_qs));
}
