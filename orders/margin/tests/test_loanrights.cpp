// What the monitor changes of the seeded loan units as wangfang, against the demo back office:
// right "2" of lina on her units with its journal, her buy limit, her freeze, the borrowers'
// handled flags, the withdrawal of her units' entrusts; and what the back office keeps others
// from changing the same way.

#include "orders/margin/frmloanmanagenewmore.h"
#include "orders/margin/loanmonitorrules.h"
#include "orders/panes/formmainentrustquery.h"

#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/core/journal.h"
#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/hostexports.h"
#include "testing/testclock.h"
#include "testing/modal.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QJsonObject>
#include <QScopeGuard>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace orders;

// Reads the first column of the first row, trimmed. A query without rows gives an empty string,
// which a caller can't tell from an empty column; callers that add toInt() then get 0.
QString Scalar(const QString& Sql)
{
    TKWQuery q;
    q.SetSQLText(Sql);
    q.Open();
    return q.Eof() ? QString() : q.Fields(0).AsString().trimmed();
}

// Logs in as operator 4, the monitor's holder in these tests, and owns the execute manager that
// the window's background work uses. Select, Rights and Journal are the shared steps: put the grid
// in a known state, then read back what a click did to the database.
class LoanRights : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("4"));
        RefreshMemStore(QStringLiteral("tdictionary,toperator,tasset,tfundinfo"));
        // The withdrawal runs on the program's background pool.
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        // SetExecuteManager is handed a bare pointer while executor_ keeps the ownership, so the
        // registration has to be taken back before the object goes.
        SetExecuteManager(executor_.get());
    }
    void TearDown() override
    {
        // Background work must have ended before the desk under it is taken down. EXPECT rather
        // than ASSERT lets the rest of the teardown run even when the 20 seconds pass.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        ViewDesk::TearDown();
        // Unregistered before the reset on the next line, so the global pointer is at no moment
        // left pointing at a destroyed manager.
        SetExecuteManager(nullptr);
        executor_.reset();
    }
    std::unique_ptr<TExecuteManager> executor_;
    // Every watched unit listed, then the rows of these units selected, the first current.
    static void Select(TfrmLoanManageNewMore& W, std::initializer_list<qint64> Units)
    {
        // The refresh comes first so that the grid shows what the database holds now; tests rely
        // on this when they call Select again after a change and then read a cell.
        W.btnRefreshClick();
        W.chkNormal->setChecked(true);
        W.chkNormalClick();
        // With none of the five boxes ticked ApplyFilter lists the units whatever their state, so
        // a unit is found whether it is normal, at its warning or at its stop line.
        for (TKwCheckBox* b : {W.chkNormal, W.chkWarning, W.chkStop, W.chkHolding1, W.chkHolding0})
            b->setChecked(false);
        W.ApplyFilter();
        // The column is looked up by name once and then used for each cell, because TextAt takes
        // positions.
        const int unit = W.kwqryAsset->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
        W.DBGridEh1->clearSelection();
        bool first = true;
        for (qint64 id : Units)
            for (int r = 0; r < W.kwqryAsset->RecordCount(); ++r)
                if (qint64(W.kwqryAsset->TextAt(r, unit).toDouble()) == id) {
                    // The dataset's row number is used directly as the model's row, so this relies
                    // on the model showing the records in dataset order.
                    const QModelIndex at = W.assetModel->index(r, 0);
                    // Setting the current index of a Qt view can also change its selection, so it
                    // is done once, for the first match, before the rows are added with Select.
                    // The order of Units decides, not the grid's: for {705, 706, 703} unit 705
                    // becomes current. An id without a row is skipped silently.
                    if (first)
                        W.DBGridEh1->setCurrentIndex(at);
                    W.DBGridEh1->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    first = false;
                }
    }
    static QString Rights(int Unit)
    {
        // The rights of operator 3 on the unit, as a string of right digits: "12" holds rights 1
        // and 2, "1" has lost right 2. A unit on which this operator has no row gives an empty
        // string.
        return Scalar(QStringLiteral("select vc_rights from topfundright where l_operator_no = 3 and c_layer = '2' and "
                                     "l_asset_id = %1")
                          .arg(Unit));
    }
    // Counts the whole table, not one unit's rows, so the tests that compare it with 1 and 2
    // depend on the seed holding no journal rows.
    static int Journal() { return Scalar(QStringLiteral("select count(*) from tcheckopfundright")).toInt(); }
};

TEST(LoanRightsRules, IdsNamesAndQuestions)
{
    // Entries that are whole numbers are kept and brought to one form: "704.0" becomes 704 and "
    // 705 " loses its blanks. The bracketed text, the empty entry and 7.5 are dropped without an
    // error, so the joined list holds plain ids.
    EXPECT_EQ(IdList({"703", "704.0", " 705 ", "1) or (1=1", "", "7.5"}), QStringLiteral("703,704,705"));
    // The first occurrence is kept in its place: 9, 5, 9 gives 9, 5, not a sorted list.
    EXPECT_EQ(Distinct({"9|陈刚", "5|郑强", "9|陈刚"}), QStringList({"9|陈刚", "5|郑强"}));
    // The limit of 20 counts two bytes for a Chinese character. Eleven characters make 22, so the
    // second case falls back to the wording without names. The third joins two names of 8 bytes;
    // even with the comma that is 17, so both are named.
    const struct {
        QStringList Names;
        int Max;
        const char* Question;
    } cases[] = {
        // Ten Chinese characters take twenty bytes: still named.
        {{"融资一号融资二号融资"}, 20, "是否冻结借贷单元[融资一号融资二号融资]的主操作员的权限？"},
        {{"融资一号融资二号融资三"}, 20, "是否冻结所选的主操作员的权限？"},
        {{"融资三号", "融资四号"}, 20, "是否冻结借贷单元[融资三号,融资四号]的主操作员的权限？"},
    };
    // The call takes two endings: the one starting with the closing bracket follows the listed
    // names, the other replaces noun and names altogether when they are too long.
    for (const auto& c : cases)
        EXPECT_EQ(NamesQuestion(QStringLiteral("是否冻结"), c.Names, c.Max, QStringLiteral("借贷单元"),
                                QStringLiteral("]的主操作员的权限？"), QStringLiteral("所选的主操作员的权限？")),
                  QString::fromUtf8(c.Question));
}

// Freezing takes right "2" and journals it once; freezing again changes and journals nothing;
// recovering gives it back. A summary row stands for its borrower's units.
TEST_F(LoanRights, UnitRightsAreTakenAndGivenBackWithTheirJournal)
{
    TfrmLoanManageNewMore w;
    w.show();
    // The premise for all that follows: if the seed did not give right 2 here, the freeze below
    // would have nothing to take and the journal checks would mean nothing.
    ASSERT_EQ(Rights(704), QStringLiteral("12"));
    Select(w, {704});
    QStringList seen;
    // Armed before the click, because the click does not return while a modal box is open. Two
    // boxes are expected, the question and then the result, and their texts are gathered in seen.
    testing_support::AnswerBoxes(&seen, 2);
    w.btnRemoveRight->click();
    EXPECT_EQ(seen, QStringList({"是否冻结借贷单元[成长先锋-融资四号]的主操作员的权限？", "冻结操作权限成功！"}));
    EXPECT_EQ(Rights(704), QStringLiteral("1"));
    EXPECT_EQ(Journal(), 1);
    // One string checks the whole journal row: the rights left after the change (1), unit 704,
    // trader 3, the operator who made the change (4), the input and check flags 3 and 2 run
    // together, and fund 7.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_rights || '/' || l_asset_id || '/' || l_operator_no || '/' || "
                                    "l_input_operator || '/' || c_input_flag || c_check_flag || '/' || l_fund_id "
                                    "from tcheckopfundright")),
              QStringLiteral("1/704/3/4/32/7"));

    // The second freeze shows the same success text as the first, so the box can't tell whether
    // something was written. That is why the rights and the journal count are checked again after
    // it.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    w.btnRemoveRight->click();
    EXPECT_EQ(seen.value(1), QStringLiteral("冻结操作权限成功！"));
    EXPECT_EQ(Rights(704), QStringLiteral("1"));
    EXPECT_EQ(Journal(), 1) << "a unit whose trader lacks right 2 is left alone";

    // 陈刚's summary row: his units 705 (right 1 only), 706 and 707 (right 12) and the closed 708.
    Select(w, {-1});
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    // Of the borrower's units just 705 lacks right 2, so it alone is changed: its "1" becomes "12"
    // and the journal grows from 1 to 2. 706 and 707 hold the right already and add no row.
    w.btnRecoverRight->click();
    EXPECT_EQ(seen.value(0), QStringLiteral("是否恢复所选的主操作员的权限？"));
    EXPECT_EQ(Rights(705), QStringLiteral("12"));
    EXPECT_EQ(Rights(706), QStringLiteral("12"));
    EXPECT_EQ(Journal(), 2);
    // 704 was frozen above and belongs to another borrower, so its missing right shows that the
    // recovery kept to the units behind the selected summary row.
    EXPECT_EQ(Rights(704), QStringLiteral("1")) << "not selected";
}

// The price-set window and the monitor read the company's rules and parameters with the company
// bound: the seeded company's rows, none of another's.
TEST_F(LoanRights, PriceRulesAndParametersOfTheCompany)
{
    TKWQuery q;
    // The helper opens whatever query it is given, and the same q is used four times here. Each
    // call therefore has to replace the earlier result; otherwise the two checks for company 2
    // would still see company 1's rows.
    OpenLoanPriceSets(q, 1);
    QStringList markets;
    for (q.First(); !q.Eof(); q.Next())
        markets << q.FieldByName(QStringLiteral("C_MARKET_NO")).AsString().trimmed();
    // Sorted so that the check does not depend on the order in which the back office returns the
    // rules.
    markets.sort();
    EXPECT_EQ(markets, (QStringList{"1", "2"}));
    OpenLoanParamSet(q, 1);
    // Stops the test before the field is read, since an empty set has no record to read L_INTERVAL
    // from.
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName(QStringLiteral("L_INTERVAL")).AsString().trimmed(), QStringLiteral("30"));
    OpenLoanPriceSets(q, 2);
    EXPECT_TRUE(q.IsEmpty());
    OpenLoanParamSet(q, 2);
    EXPECT_TRUE(q.IsEmpty());
}

// The gate takes these writes from monitor holders only, and only as the monitor makes them.
TEST_F(LoanRights, OnlyTheMonitorsChangesGetThrough)
{
    // Each row is one statement that must fail for a single reason named in What. Most are sent by
    // operator 4, who does hold the monitor, so the refusal comes from the statement itself; the
    // third has the form of a freeze but is sent by operator 3, who has no monitor menu.
    const struct {
        const char* What;
        const char* Who;
        const char* Sql;
    } refused[] = {
        {"another right", "4",
         "UPDATE topfundright t SET t.vc_rights = '129' WHERE t.l_asset_id = 704 and t.l_operator_no = 3"},
        {"not a loan unit", "4",
         "UPDATE topfundright t SET t.vc_rights = '14' WHERE t.l_asset_id = 31 and t.l_operator_no = 3"},
        {"without the menu", "3",
         "UPDATE topfundright t SET t.vc_rights = REPLACE(t.vc_rights,'2','') WHERE t.l_asset_id = 704"},
        {"a buy limit other than 0 or 1", "4", "UPDATE toperator t SET t.c_stock_opright = '9' WHERE t.l_operator_no = 3"},
        {"the holder's own limit", "4", "UPDATE toperator t SET t.c_stock_opright = '0' WHERE t.l_operator_no = 4"},
        {"another column of the operator", "4",
         "UPDATE toperator t SET t.c_operator_status = '1' WHERE t.l_operator_no = 3"},
        {"a journal row in another's name", "4",
         "INSERT INTO tcheckopfundright (l_input_no, l_input_operator, l_check_operator) VALUES (99, 2, 2)"},
    };
    for (const auto& c : refused) {
        // The login is switched for each statement because the gate judges by who is logged in,
        // not by anything in the SQL.
        ActAs(QString::fromLatin1(c.Who));
        EXPECT_THROW(ExecuteSql(QString::fromUtf8(c.Sql)), KwError) << c.What;
    }
    // Back to the monitor's holder before the closing checks. The rights of 704 must still read
    // "12", as a statement could throw and yet have changed the row.
    ActAs(QStringLiteral("4"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_rights from topfundright where l_operator_no = 3 and l_asset_id = 704")),
              QStringLiteral("12"));
    // The counterpart of the refusals: the same table and column with an allowed value for another
    // operator goes through, so the gate is not simply closed to such updates.
    EXPECT_NO_THROW(ExecuteSql(QStringLiteral("UPDATE toperator t  SET t.c_stock_opright='1' WHERE t.l_operator_no=3")));
    EXPECT_EQ(Scalar(QStringLiteral("select c_stock_opright from toperator where l_operator_no = 3")), QStringLiteral("1"));
}

// A limited trader's units show the limit; the freeze sets lina's status 2 (which the login
// refuses) and is refused for an operator who trades no loan unit.
TEST_F(LoanRights, BuyLimitsAndFreezesReachTheOperators)
{
    TfrmLoanManageNewMore w;
    w.show();
    // Both units are traded by operator 3, so the two selected rows lead to one operator's limit.
    // Operator 2 is read as well, to show that the limit does not spread.
    Select(w, {703, 704});
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    // Limiting buys asks no question first: the single box is the result. The freeze further down
    // is the other way round, with a question and no result box.
    w.btnLimitBuy->click();
    EXPECT_EQ(seen, QStringList({"限制买入操作成功"}));
    EXPECT_EQ(Scalar(QStringLiteral("select c_stock_opright from toperator where l_operator_no = 3")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_stock_opright from toperator where l_operator_no = 2")), QStringLiteral("0"));
    // Selecting again refreshes the grid, so the limit read below comes from the database and not
    // from the row as it was before the click.
    Select(w, {703});
    const int limit = w.kwqryAsset->FieldByName(QStringLiteral("C_STOCK_OPRIGHT")).Index();
    // Select made 703's row the current one, which is how its row number is known here.
    EXPECT_EQ(w.kwqryAsset->TextAt(w.DBGridEh1->currentIndex().row(), limit).trimmed(), QStringLiteral("1"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    w.btnRecoverBuy->click();
    EXPECT_EQ(seen, QStringList({"恢复买入操作成功"}));
    EXPECT_EQ(Scalar(QStringLiteral("select c_stock_opright from toperator where l_operator_no = 3")), QStringLiteral("0"));

    Select(w, {704});
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    w.btnFrozenOper->click();
    EXPECT_EQ(seen, QStringList({"是否冻结操作员[李娜]?"}));
    EXPECT_EQ(Scalar(QStringLiteral("select c_operator_status from toperator where l_operator_no = 3")),
              QStringLiteral("2"));
    // Operator 5 trades other units and must keep status 1: the freeze reaches the trader of the
    // selected unit alone.
    EXPECT_EQ(Scalar(QStringLiteral("select c_operator_status from toperator where l_operator_no = 5")),
              QStringLiteral("1"));
}

// Marks borrowers as handled from selected units, then clears the marks for the whole company.
// Several units can share a borrower, so the window has to reduce the units to distinct borrowers
// before it asks and writes.
TEST_F(LoanRights, DealFlagsKeepEachBorrowerOnce)
{
    TfrmLoanManageNewMore w;
    w.show();
    // Joins the names of the marked borrowers in id order. With none marked the aggregate has no
    // value and the result reads as empty, which the last check of this test uses.
    const auto handled = [] {
        return Scalar(QStringLiteral("select group_concat(vc_borrower_name, ',') from (select vc_borrower_name from "
                                     "tloanborrower where c_deal_flag = '1' order by l_borrower_id)"));
    };
    const QString before = handled();
    // Two units of 陈刚 and one of 吴芳: two rows, 陈刚's once.
    Select(w, {705, 706, 703});
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    w.mniDoDeal->trigger();
    // An ASSERT, because the next lines index seen and would run past its end if a box had not
    // come.
    ASSERT_EQ(seen.size(), 2);
    // The order of the two names is left open; what counts is that 陈刚 appears once although two of
    // his units, 705 and 706, are selected.
    EXPECT_TRUE(seen[0] == QStringLiteral("是否标记借款人[陈刚,吴芳]的处理标志？") ||
                seen[0] == QStringLiteral("是否标记借款人[吴芳,陈刚]的处理标志？"))
        << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("更新处理标志成功！"));
    EXPECT_TRUE(handled().contains(QStringLiteral("陈刚")));
    EXPECT_TRUE(handled().contains(QStringLiteral("吴芳")));
    EXPECT_NE(handled(), before);
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    // Clearing does not look at the selection: the grid still has the three units selected, yet no
    // borrower of the company may stay marked afterwards.
    w.pmClear->trigger();
    EXPECT_EQ(seen, QStringList({"确认清除公司所有借款人的处理标志？", "更新处理标志成功！"}));
    EXPECT_TRUE(handled().isEmpty());
}

// Each monitor row's holder does what his window does, no more: every row closes out (right
// "2" taken and given back), limits buying, freezes a trader and keeps the settings; "借贷管理"
// (6052) journals no rights and marks no handled flags; without a monitor row nothing goes.
TEST_F(LoanRights, EachMonitorRowHoldsWhatItsWindowDoes)
{
    // One record call as the windows make it; the call's or the reply's error, empty on success.
    const auto call = [](const char* Service, const QStringList& Fields, const QStringList& Values) {
        // The packet is built in a fixed order: first the fields, then one value for each by
        // position, then EndPack. Names and values are parallel lists; a value missing at the end
        // would be sent as an empty string.
        TBiz2Packer p;
        p.BeginPack();
        for (const QString& f : Fields)
            p.AddStrField(f.toLatin1().constData(), 50);
        for (int c = 0; c < Fields.size(); ++c)
            p.FindField(c)->SetValue(Values.value(c));
        p.EndPack();
        char* out = nullptr;
        int len = 0;
        const int rc = CallServiceBinary(QString::fromLatin1(Service), p.GetBuffer(), p.GetLength(), out, len, 30000);
        QString failure = rc == 0 ? QString() : QStringLiteral("rc %1").arg(rc);
        // There are two ways to fail. A non-zero rc means the call itself failed, and the reply is
        // not looked at. With rc 0 the reply may still carry a non-zero ErrCode, whose text is
        // returned; a reply without that field counts as success.
        if (rc == 0 && out) {
            TBiz2Unpacker reply;
            reply.Open(out, len);
            if (TBizField* code = reply.FindField("ErrCode"); code && code->GetValue().toInt() != 0)
                failure = reply.FindField("ErrMsg")->GetValue().toString();
        }
        // The reply buffer belongs to the caller and is freed on both paths; free accepts the null
        // left by a call without a reply. The unpacker that reads the buffer has gone out of scope
        // by then.
        std::free(out);
        return failure;
    };
    const auto sql = [](const QString& Sql) {
        try {
            ExecuteSql(Sql);
            return QString();
        } catch (const KwError& e) {
            // An empty string stands for success in this test, so a refusal without a text is
            // given a word of its own; otherwise it would pass as allowed.
            return e.message().isEmpty() ? QStringLiteral("refused") : e.message();
        }
    };
    // Who and when, as written into the journal by the rights block. The operator must be the one
    // logged in, 4, as the gate refuses journal rows in another's name.
    TRightsStamp stamp;
    stamp.CompanyNo = QStringLiteral("1");
    stamp.OperatorNo = QStringLiteral("4");
    stamp.Date = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    stamp.Time = 93000;
    // The order of these actions is part of the test: the letter at the same position in a
    // holder's Allowed string says whether the action may succeed. An action added here needs a
    // letter in each of the four holders.
    const struct {
        const char* What;
        std::function<QString()> Do;
        // Done, then put back as it was seeded.
        const char* Undo;
    } actions[] = {
        {"close-out rights",
         [&] {
             // Takes right 2 and gives it back without journal rows. The second half runs just
             // when the first succeeded, so the first failure is the one returned. Having put the
             // right back itself, the action needs no Undo.
             QString e = sql(UnitRightsBlock(QStringLiteral("704"), true, stamp, false));
             return e.isEmpty() ? sql(UnitRightsBlock(QStringLiteral("704"), false, stamp, false)) : e;
         },
         ""},
        {"rights journal", [&] { return sql(UnitRightsBlock(QStringLiteral("704"), true, stamp, true)); },
         "update topfundright set vc_rights = '12' where l_operator_no = 3 and l_asset_id = 704"},
        {"buy limit",
         [&] { return sql(QStringLiteral("UPDATE toperator t  SET t.c_stock_opright='1' WHERE t.l_operator_no=3")); },
         "update toperator set c_stock_opright = '0' where l_operator_no = 3"},
        {"trader freeze",
         [&] {
             return call("svc_bdupdate", {"opttype", "tablename", "l_operator_no"}, {"6", "TOPERATOR", "3"});
         },
         "update toperator set c_operator_status = '1' where l_operator_no = 3"},
        {"settings",
         [&] {
             return call("svc_dboperate", {"tablename", "opttype", "l_company_no", "EN_STOCK_LOAN_RATIO", "L_INTERVAL"},
                         {"TLOANPARAMSET", "-1", "1", "1", "20"});
         },
         ""},
        {"handled flag",
         [&] {
             return call("svr_updatedealflag", {"L_BORROWER_ID", "L_OPERATOR_NO", "C_DEAL_FLAG", "L_COMPANY_NO", "opttype"},
                         {"6", "4", "1", "1", "1"});
         },
         "update tloanborrower set c_deal_flag = '0' where l_borrower_id = 6"},
    };
    // A dot means the action must be refused. "R.LFS." has dots at positions 1 and 5, so for menu
    // 6052 the rights journal and the handled flag must fail and the other four must pass.
    const struct {
        const char* Menu;
        const char* Allowed;  // one letter an action: rights, journal, limit, freeze, settings, flag
    } holders[] = {
        {"6050", "RJLFSH"},
        {"6051", "RJLFSH"},
        {"6052", "R.LFS."},
        {"", "......"},
    };
    for (const auto& h : holders) {
        // The futures close-out management (9056) aside, which takes right "2" too.
        bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 4 and vc_menu_no in ('6050', '6051', "
                                "'6052', '9056')"));
        // For the empty menu no row is inserted after the delete, which makes the holder without
        // any monitor row.
        if (*h.Menu)
            bo_.exec(QStringLiteral("insert into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (4, "
                                    "'%1', '')")
                         .arg(QLatin1String(h.Menu)));
        for (size_t a = 0; a < std::size(actions); ++a) {
            const QString failure = actions[a].Do();
            const bool allowed = h.Allowed[a] != '.';
            // Checks both directions at once: an allowed action must return an empty text, and a
            // refused one must return some text.
            EXPECT_EQ(failure.isEmpty(), allowed)
                << "menu [" << h.Menu << "] " << actions[a].What << ": " << failure.toStdString();
            // Runs after refused actions too, where it just writes the seeded value again. An
            // empty Undo means there is no statement to run.
            if (*actions[a].Undo)
                bo_.exec(QString::fromLatin1(actions[a].Undo));
        }
        // Confirms that the rights are back as seeded before the next holder starts; a leftover
        // change would make his results depend on this round.
        EXPECT_EQ(Rights(704), QStringLiteral("12")) << h.Menu;
    }
}

// 704 holds lina's open sell and one not yet reported; 705 only a close-out. The close-out and
// the unreported one stay; the open one is withdrawn in wangfang's name.
TEST_F(LoanRights, WithdrawalTakesTheUnitsOpenEntrustsButTheCloseOuts)
{
    // Three sells dated today. 11601 on 704 is reported and open (status 4); 11602 on 704 has no
    // report number yet (status 2); 11603 on 705 is open like the first but has launch flag O, the
    // mark of a close-out. Just the first may be withdrawn.
    bo_.exec(QStringLiteral(
        "INSERT INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
        "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
        "vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
        "en_entrust_balance, l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) VALUES "
        "(11601, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 11601, 0, 3, 7, 704, 7041, '600000SS', "
        "'1', '600000', 'B880100007', '23560', '2', '0', 7.80, 10000, 78000, 0, 0, '4', '1'), "
        "(11602, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100100, 0, 0, 3, 7, 704, 7041, '600000SS', "
        "'1', '600000', 'B880100007', '23560', '2', '0', 7.90, 10000, 79000, 0, 0, '2', '1'), "
        "(11603, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100200, 11603, 0, 4, 7, 705, 7051, '600036SS', "
        "'1', '600036', 'B880100007', '23560', '2', '0', 33.00, 1000, 33000, 0, 0, '4', 'O')"));
    const auto status = [](int serial) {
        return Scalar(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = %1").arg(serial));
    };
    TfrmLoanManageNewMore w;
    w.show();
    Select(w, {705});
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    // 705 holds nothing but the close-out, so the window must stop at a message and start no
    // background run.
    w.btnProduceDrawEntrust->click();
    EXPECT_EQ(seen, QStringList({"当前选中单元没有可撤单委托."}));
    EXPECT_FALSE(w.RunActive());

    Select(w, {704, 705});
    QString title, result;
    QStringList rows;
    // The handler is set before the click, since it runs while the click is still inside the
    // confirmation dialog. It reads the list first and presses the button last, because the
    // dialog's contents are needed before it closes.
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
        auto* dlg = qobject_cast<TfrmErrorDlg*>(box);
        ASSERT_TRUE(dlg);
        // The dialog has two places for its summary; the second title is preferred and the main
        // one is read when it is empty.
        title = dlg->lblSecTitle->text().isEmpty() ? dlg->lblTitle->text() : dlg->lblSecTitle->text();
        for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
                cells << dlg->cdsListMsg->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        // The one result comes back later, in a box of its own.
        testing_support::WhenModal(
            [&](QWidget* done) {
                result = testing_support::BoxText(done);
                testing_support::CloseBox(done);
            },
            box);
        testing_support::Child<QPushButton>(box, "btnEnter")->click();
    });
    w.btnProduceDrawEntrust->click();
    // Two units are selected, but the summary counts one unit and one entrust: 705 drops out
    // because it has just a close-out, and 704's unreported entrust is not counted.
    EXPECT_EQ(title, QStringLiteral("共对1个单元,总计1个委托进行撤单"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|成长先锋-融资四号|1|1"))) << rows[0].toStdString();
    // The withdrawal runs in the background, so both the end of the run and the result box are
    // awaited. qWaitFor keeps processing events meanwhile, without which the box could not appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RunActive() && !result.isEmpty(); }, 20000));
    EXPECT_TRUE(result.contains(QStringLiteral("撤单下达成功"))) << result.toStdString();
    // The status must have left this set of codes. A missing row fails as well: it reads as an
    // empty string, and a QString contains the empty string.
    EXPECT_FALSE(QStringLiteral("1234a6").contains(status(11601))) << status(11601).toStdString();
    EXPECT_EQ(status(11602), QStringLiteral("2"));
    EXPECT_EQ(status(11603), QStringLiteral("4"));
}

// The rows of a list dialog and its summary line.
struct TListed {
    // An empty Caption also means "no dialog seen yet"; the waits in the close-out tests depend on
    // that to know when the result has been read.
    QString Title, Caption;
    QStringList Rows;
};
TListed ListedIn(QWidget* Box)
{
    TListed out;
    auto* dlg = qobject_cast<TfrmErrorDlg*>(Box);
    if (!dlg)
        return out;
    out.Caption = dlg->windowTitle();
    out.Title = dlg->lblSecTitle->text().isEmpty() ? dlg->lblTitle->text() : dlg->lblSecTitle->text();
    for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
            cells << dlg->cdsListMsg->index(r, c).data().toString();
        out.Rows << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The quotes a close-out prices by, from a feed of its own, for as long as it lives.
class TCloseOutQuotes {
public:
    // The feed is started first, then the quote services that read it are installed in the back
    // office, then the three prices are set. It needs the fixture for its whole life, as the
    // destructor goes back to it.
    explicit TCloseOutQuotes(testing_support::BackOfficeFixture& Bo) : bo_(Bo), feed_(Options())
    {
        feed_.start();
        InstallQuoteDetailServices(bo_.office(), feed_);
        feed_.setQuote(QStringLiteral("1"), QStringLiteral("600000"),
                       QJsonObject{{"last", 7900}, {"bid1", 7890}, {"ask1", 7910}});
        feed_.setQuote(QStringLiteral("1"), QStringLiteral("600036"),
                       QJsonObject{{"last", 35100}, {"bid1", 35000}, {"ask1", 35200}});
        feed_.setQuote(QStringLiteral("1"), QStringLiteral("601398"),
                       QJsonObject{{"last", 5950}, {"bid1", 5940}, {"ask1", 5960}});
    }
    // The services refer to the feed, so they are taken out of the back office before the feed
    // stops. The office lives on after this object, and a service left behind would reach a feed
    // that is gone.
    ~TCloseOutQuotes()
    {
        bo_.services().remove(QStringLiteral("svc_gethq_detail"));
        bo_.services().remove(QStringLiteral("svc_getQHhq_detail"));
        bo_.services().remove(QStringLiteral("svc_getQHhq_simple"));
        feed_.stop();
    }
    // A copy would remove the same services a second time at its end, or earlier than the original
    // still needs them.
    TCloseOutQuotes(const TCloseOutQuotes&) = delete;
    TCloseOutQuotes& operator=(const TCloseOutQuotes&) = delete;

private:
    // Static because it runs in the initializer list, before the object is complete. Port 0 lets
    // the system choose a free port, so runs don't collide. The fixed clock and zero ticks keep
    // the prices where the constructor set them.
    static QuoteFeedOptions Options()
    {
        QuoteFeedOptions o;
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        o.securities = {{"1", "600000", QStringLiteral("浦发银行"), 7850, 100},
                        {"1", "600036", QStringLiteral("招商银行"), 35000, 100},
                        {"1", "601398", QStringLiteral("工商银行"), 5950, 100}};
        return o;
    }
    testing_support::BackOfficeFixture& bo_;
    QuoteFeed feed_;
};

// The close-out's price by the rule's quote code, and a bond's value with its accrued interest.
TEST(LoanRightsRules, CloseOutPricesAndValues)
{
    // The seven quotes and the two limits, 9 and 11, are all different, so a code that picks the
    // wrong field gives a visibly wrong price.
    TLoanQuote q;
    q.Last = 10;
    q.Bid1 = 9.9;
    q.Ask1 = 10.1;
    q.Bid3 = 9.7;
    q.Ask3 = 10.3;
    q.Bid5 = 9.5;
    q.Ask5 = 10.5;
    // Codes 2 and 3 take the first bid and ask, 4 and 5 the third, 6 and 7 the fifth; 8 and 9 take
    // the two limits passed beside the quote. An empty code gives the last price, the same as code
    // 1.
    const struct {
        const char* Code;
        double Price;
    } prices[] = {{"1", 10},  {"2", 9.9},  {"3", 10.1}, {"4", 9.7}, {"5", 10.3},
                  {"6", 9.5}, {"7", 10.5}, {"8", 9},    {"9", 11},  {"", 10}};
    for (const auto& c : prices)
        EXPECT_DOUBLE_EQ(LoanCloseOutPrice(QLatin1String(c.Code), q, 9, 11), c.Price) << c.Code;
    // A bond whose flag is "1" has the interest added as a rate: 1000 * 101.5 * 1.02 = 103530.
    // With flag "0" it stays at 101500. A security that is no bond ignores both flag and rate:
    // 1000 * 7.9 = 7900.
    EXPECT_DOUBLE_EQ(LoanCloseOutValue(1000, 101.5, true, QStringLiteral("1"), 0.02), 1000 * 101.5 * 1.02);
    EXPECT_DOUBLE_EQ(LoanCloseOutValue(1000, 101.5, true, QStringLiteral("0"), 0.02), 101500);
    EXPECT_DOUBLE_EQ(LoanCloseOutValue(1000, 7.9, false, QStringLiteral("1"), 0.02), 7900);
}

// "一键平仓" on the warning and the stop unit: their two positions sold at their rules' prices as
// close-outs in wangfang's name, listed in "委托确认", sent by
// batches of one (two calls), reported once; the traders' right 2 is taken first (automatic
// removal on). Declined, nothing goes and nothing is frozen; a failed call shows its text.
TEST_F(LoanRights, CloseOutSellsTheUnitsAvailablePositions)
{
    // This update and the insert after it cover both states of the seed: an existing parameter is
    // changed and the insert ignored, a missing one is left by the update and then inserted. The
    // stored copy must be refreshed afterwards for the window to see it.
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 70021"));
    bo_.exec(QStringLiteral("insert or ignore into tsysparameter (l_serial_no, vc_value) values (70021, '1')"));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    bo_.exec(QStringLiteral("update tloanparamset set c_auto_remove_right = '1' where l_company_no = 1"));
    const auto count = [] {
        return Scalar(QStringLiteral("select count(*) from tentrusts where c_launch_flag = 'O'")).toInt();
    };
    // Later checks are made against this number, so close-outs that the seed already holds do not
    // disturb them.
    const int before = count();
    // Declared before the window so that it is destroyed after it; the quotes stay available for
    // as long as the window exists.
    const TCloseOutQuotes quotes(bo_);
    TfrmLoanManageNewMore w;
    w.show();
    ASSERT_EQ(w.CloseOutBatch(), 1);
    Select(w, {703, 704});
    QString declined;
    // The first click is declined. The dialog's name and text are noted before it closes, so that
    // an unexpected box shows itself in the failure message; a box without a cancel button is
    // simply closed.
    testing_support::WhenModal([&](QWidget* box) {
        declined = box->objectName() + QLatin1Char(':') + testing_support::BoxText(box);
        if (auto* cancel = box->findChild<QPushButton*>(QStringLiteral("btnCancel")))
            cancel->click();
        else
            testing_support::CloseBox(box);
    });
    w.btnProduceEntrust->click();
    EXPECT_EQ(declined.section(QLatin1Char(':'), 0, 0), QStringLiteral("frmErrorDlg")) << declined.toStdString();
    EXPECT_FALSE(w.RunActive()) << "declined";
    EXPECT_EQ(count(), before);
    // Taking the traders' right comes after the confirmation, not before the question, so a
    // declined close-out leaves no unit frozen.
    EXPECT_TRUE(Rights(704).contains(QLatin1Char('2'))) << "nothing frozen while declined";

    TListed asked, result;
    // Confirmation and result are dialogs of the same name. The handler for the result is
    // therefore set from inside the first one, and before its button is pressed, so that the two
    // can't be mixed up.
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
        asked = ListedIn(box);
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* done) {
            result = ListedIn(done);
            testing_support::Child<QPushButton>(done, "btnEnter")->click();
        });
        testing_support::Child<QPushButton>(box, "btnEnter")->click();
    });
    w.btnProduceEntrust->click();
    EXPECT_EQ(asked.Caption, QStringLiteral("委托确认"));
    EXPECT_EQ(asked.Title, QStringLiteral("共2笔委托，买入0笔，卖出2笔。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RunActive() && !result.Caption.isEmpty(); }, 20000));
    EXPECT_EQ(result.Caption, QStringLiteral("委托成功"));
    EXPECT_EQ(result.Title, QStringLiteral("共2条委托成功"));
    ASSERT_EQ(result.Rows.size(), 2);
    // Two records at a batch size of one make two calls.
    EXPECT_EQ(w.CloseOutCalls(), 2) << "one record a call";
    EXPECT_FALSE(Rights(704).contains(QLatin1Char('2'))) << "lina's right 2 taken first";
    EXPECT_EQ(count(), before + 2);
    // For each unit: amount, direction 2, operator 4 and whether the price is above zero, where 1
    // means yes. The exact price is left to the rule test above. The inner query sorts by unit to
    // fix the order of the joined text.
    EXPECT_EQ(
        Scalar(QStringLiteral(
            "select group_concat(l_asset_id || ':' || l_entrust_amount || ':' || "
            "c_entrust_direction || ':' || l_operator_no || ':' || (en_entrust_price > 0), ',') "
            "from (select * from tentrusts t where c_launch_flag = 'O' and l_asset_id in (703, 704) order by l_asset_id) t")),
        QStringLiteral("703:4000:2:4:1,704:100000:2:4:1"));

    // A failed call counts none of its batch: its text alone is shown, no result list.
    bo_.office().failService(QStringLiteral("svc_entrustcombi"), 5, QStringLiteral("委托服务不可用"));
    // 703's shares are all under the open close-out now: 705's go.
    Select(w, {705});
    QStringList shown;
    // For this one entrust the window confirms in a different dialog, FrmEntrustConfirm, instead
    // of the list, so the handler has to wait for that name.
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
        testing_support::AnswerBoxes(&shown, 1, box);
        testing_support::Child<QPushButton>(box, "btnEnter")->click();
    });
    w.btnProduceEntrust->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RunActive() && !shown.isEmpty(); }, 20000));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("委托服务不可用"))) << shown[0].toStdString();
    // Still the two entrusts of the first run: the failed call placed nothing.
    EXPECT_EQ(count(), before + 2);
    bo_.office().clearServiceOverrides(QStringLiteral("svc_entrustcombi"));
}

// A batch the back office answers row by row: 704's 浦发银行, sold elsewhere between the
// confirmation and the send, is refused ("ErrCode" 1) while 703's 招商银行 goes; the result lists
// the refusal with its text and code beside the accepted one, and only that entrust is placed.
TEST_F(LoanRights, ARowTheBackOfficeRefusesIsReportedAsFailed)
{
    // One worker and a batch size of two, so that both records travel in a single call and the
    // reply has to be judged row by row.
    bo_.exec(
        QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70020, '1'), (70021, '2')"));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    const auto count = [] {
        return Scalar(QStringLiteral("select count(*) from tentrusts where c_launch_flag = 'O'")).toInt();
    };
    const int before = count();
    const TCloseOutQuotes quotes(bo_);
    TfrmLoanManageNewMore w;
    w.show();
    ASSERT_EQ(w.CloseOutBatch(), 2);
    Select(w, {703, 704});
    TListed asked, result;
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
        asked = ListedIn(box);
        // The shares are taken away while the confirmation is open. The window has already built
        // its list from the old holdings and sends both records, and it is the back office that
        // finds the shortage.
        bo_.exec(QStringLiteral("update tunitstock set l_current_amount = 0, l_usable_amount = 0 where l_asset_id = 704"));
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* done) {
            result = ListedIn(done);
            testing_support::Child<QPushButton>(done, "btnEnter")->click();
        });
        testing_support::Child<QPushButton>(box, "btnEnter")->click();
    });
    w.btnProduceEntrust->click();
    EXPECT_EQ(asked.Title, QStringLiteral("共2笔委托，买入0笔，卖出2笔。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RunActive() && !result.Caption.isEmpty(); }, 20000));
    EXPECT_EQ(w.CloseOutCalls(), 1) << "both in one batch";
    EXPECT_EQ(result.Caption, QStringLiteral("委托完成"));
    EXPECT_EQ(result.Title, QStringLiteral("共1条委托成功,1条委托失败"));
    ASSERT_EQ(result.Rows.size(), 2) << result.Rows.join(QLatin1Char('/')).toStdString();
    // The refused row is expected ahead of the accepted one, although 703 was selected first. Its
    // line ends with the ErrCode in brackets.
    EXPECT_TRUE(result.Rows[0].contains(QStringLiteral("600000")) &&
                result.Rows[0].contains(QStringLiteral("可用数量不足")) && result.Rows[0].endsWith(QStringLiteral("[1]")))
        << result.Rows[0].toStdString();
    EXPECT_TRUE(result.Rows[1].contains(QStringLiteral("600036")) && result.Rows[1].contains(QStringLiteral("下达成功")))
        << result.Rows[1].toStdString();
    EXPECT_EQ(count(), before + 1);
}

// What the back office answers per row decides the row's line: 0 or below is a placed entrust
// (its serials and "下达成功"), above 0 a refusal with its text and code. The reply is a stand-in,
// so nothing is placed and the same two positions go again each time.
TEST_F(LoanRights, EachReplyRowCountsByItsOwnErrCode)
{
    bo_.exec(
        QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70020, '1'), (70021, '2')"));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    // Finds the combination that holds the security in the unit. The made-up reply must name the
    // same combination as the record sent, or its rows could not be matched to the two positions.
    const auto combiOf = [](int Unit, const char* Code) {
        return Scalar(QStringLiteral("select l_basecombi_id from tunitstock where l_asset_id = %1 and vc_report_code = '%2' "
                                     "and l_current_amount > 0")
                          .arg(Unit)
                          .arg(QLatin1String(Code)));
    };
    const QString combi703 = combiOf(703, "600036"), combi704 = combiOf(704, "600000");
    // An empty id would leave a gap in the JSON of the reply below, and the cases would then fail
    // for a reason that has nothing to do with them.
    ASSERT_FALSE(combi703.isEmpty() || combi704.isEmpty());
    struct Case {
        int code600036, code600000;
        const char* caption;
        const char* title;
        const char* line600036;  // how 600036's line ends
        const char* line600000;
    };
    // The codes are chosen around the border at zero: 0, -1 and -3 count as placed, 1 and 2 as
    // refused. The three cases give all placed, one of each and all refused, which have three
    // different captions.
    const Case cases[] = {
        {0, -1, "委托成功", "共2条委托成功", "|9001|77|下达成功", "|9002|77|下达成功"},
        {-3, 2, "委托完成", "共1条委托成功,1条委托失败", "|9001|77|下达成功", "|9002|77|持仓不足[2]"},
        {1, 2, "委托失败", "共2条委托失败", "|9001|77|持仓不足[1]", "|9002|77|持仓不足[2]"},
    };
    const TCloseOutQuotes quotes(bo_);
    TfrmLoanManageNewMore w;
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code600036) + " " + std::to_string(c.code600000));
        // The reply starts with a row that has ErrCode 0 and names no security; the titles speak
        // of two entrusts, so it must not be counted. QString::arg fills the lowest marker left,
        // so the six calls must follow the order %1 to %6: code, text and combination for 600036,
        // then for 600000.
        bo_.office().loadScript(QStringLiteral(R"({"services": {"svc_entrustcombi": {"reply": {"datasets": [{"name": "",
            "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 64},
                       {"name": "vc_report_code", "type": "S", "width": 8}, {"name": "c_market_no", "type": "S", "width": 1},
                       {"name": "l_basecombi_id", "type": "I"}, {"name": "l_entrust_serial_no", "type": "I"},
                       {"name": "l_batch_serial_no", "type": "I"}, {"name": "l_entrust_amount", "type": "I"}],
            "rows": [[0, "", "", "", 0, 0, 0, 0], [%1, "%2", "600036", "1", %3, 9001, 77, 4000],
                     [%4, "%5", "600000", "1", %6, 9002, 77, 100000]]}]}}}})")
                                    .arg(c.code600036)
                                    .arg(c.code600036 > 0 ? QStringLiteral("持仓不足") : QString())
                                    .arg(combi703)
                                    .arg(c.code600000)
                                    .arg(c.code600000 > 0 ? QStringLiteral("持仓不足") : QString())
                                    .arg(combi704)
                                    .toUtf8());
        // Selected afresh in each round; since the scripted reply places nothing, both positions
        // are still there to be sold.
        Select(w, {703, 704});
        TListed result;
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
            testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* done) {
                result = ListedIn(done);
                testing_support::Child<QPushButton>(done, "btnEnter")->click();
            });
            testing_support::Child<QPushButton>(box, "btnEnter")->click();
        });
        w.btnProduceEntrust->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RunActive() && !result.Caption.isEmpty(); }, 20000));
        EXPECT_EQ(result.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(result.Title, QString::fromUtf8(c.title));
        // Looks a line up by its security code, because the position in the list can change with
        // the outcome. When there is none the empty string fails the check that follows.
        const auto lineOf = [&](const char* Code) {
            for (const QString& row : result.Rows)
                if (row.contains(QLatin1String(Code)))
                    return row;
            return QString();
        };
        EXPECT_TRUE(lineOf("600036").endsWith(QString::fromUtf8(c.line600036))) << lineOf("600036").toStdString();
        EXPECT_TRUE(lineOf("600000").endsWith(QString::fromUtf8(c.line600000))) << lineOf("600000").toStdString();
    }
    bo_.office().clearServiceOverrides(QStringLiteral("svc_entrustcombi"));
}

// Five workers of five records each over twelve positions of the five watched units: three
// calls, each worker's end posted once (message 1166, word 2), one result. The entrusts carry
// the account's DMA mode. With every call failing first, their texts come joined in one box
// that also says the traders stay frozen.
TEST_F(LoanRights, FiveWorkersShareTwelveRecordsInBatchesOfFive)
{
    // Parameter 70020 sets the number of workers and 70021 the batch size, as the two checks on
    // the window below confirm.
    bo_.exec(
        QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70020, '5'), (70021, '5')"));
    bo_.exec(QStringLiteral("update tloanparamset set c_auto_remove_right = '1' where l_company_no = 1"));
    bo_.exec(QStringLiteral("update tfundinfo set vc_dma_mode = '2' where l_fund_id = 7"));
    // Beside the seeded five: the other bank of the two on each unit, and 工商银行 on 703 and 704.
    bo_.exec(QStringLiteral(
        "INSERT INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, "
        "l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) "
        "SELECT 11600 + a.l_asset_id * 10 + s.n, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, a.l_asset_id, "
        "a.l_asset_id * 10 + 1, s.code || 'SS', '1', s.code, 'B880100007', '23560', '1', '1', 1000, 1000, 1000, 5000, 5000 "
        "FROM tasset a, (SELECT 1 n, '600000' code UNION ALL SELECT 2, '600036' UNION ALL SELECT 3, '601398') s "
        "WHERE a.l_asset_id BETWEEN 703 AND 707 AND (s.n < 3 OR a.l_asset_id < 705) AND NOT EXISTS (SELECT 1 FROM "
        "tunitstock u WHERE u.l_asset_id = a.l_asset_id AND u.vc_inter_code = s.code || 'SS')"));
    // The expected twelve: three securities on each of 703 and 704 make six, two on each of 705,
    // 706 and 707 make six more. The insert skips what a unit already holds, so this also shows
    // that it did not double a seeded position.
    ASSERT_EQ(Scalar(QStringLiteral("select count(*) from tunitstock where l_asset_id between 703 and 707 and "
                                    "l_current_amount > 0"))
                  .toInt(),
              12);
    // Both tables were changed behind the program's stored copies. Without the refresh the window
    // would work with the old worker settings and the account's old DMA mode.
    RefreshMemStore(QStringLiteral("tsysparameter,tfundinfo"));
    const auto count = [] {
        return Scalar(QStringLiteral("select count(*) from tentrusts where c_launch_flag = 'O'")).toInt();
    };
    // The request texts of the entrust service in the order the back office journalled them, used
    // to see how the records were divided among the calls.
    const auto calls = [this] {
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == QLatin1String("svc_entrustcombi"))
                out << e.request;
        return out;
    };
    const int before = count();
    const TCloseOutQuotes quotes(bo_);
    TfrmLoanManageNewMore w;
    w.show();
    ASSERT_EQ(w.CloseOutWorkers(), 5);
    ASSERT_EQ(w.CloseOutBatch(), 5);
    // The workers' ends as the window hears them.
    int ended = 0;
    // Counts the workers' end messages from outside the window. It returns false for each event,
    // so the window still receives the message and can finish its run.
    struct TEnds : QObject {
        int* Count;
        explicit TEnds(int* c) : Count(c) { }
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The type is tested first; the cast to TPaneMessage is valid just for an event of
            // that type.
            if (e->type() == WindowMessageType(loanmsg::Done) &&
                static_cast<TPaneMessage*>(e)->WParam == loanmsg::CloseOutEnded)
                ++*Count;
            return false;
        }
    } ends(&ended);
    w.installEventFilter(&ends);
    // Runs one whole close-out. The caller passes exactly one of the two pointers: Boxes when a
    // plain message is expected, Result when the result list is. Passing neither would end in a
    // null Result being used.
    const auto closeOut = [&](QStringList* Boxes, TListed* Result) {
        Select(w, {703, 704, 705, 706, 707});
        // Reset after the selection and before the click, so that the count covers this run alone.
        ended = 0;
        TListed asked;
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
            asked = ListedIn(box);
            if (Boxes)
                testing_support::AnswerBoxes(Boxes, 1, box, true);
            else
                testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* done) {
                    *Result = ListedIn(done);
                    testing_support::Child<QPushButton>(done, "btnEnter")->click();
                });
            testing_support::Child<QPushButton>(box, "btnEnter")->click();
        });
        w.btnProduceEntrust->click();
        EXPECT_EQ(asked.Title, QStringLiteral("共12笔委托，买入0笔，卖出12笔。"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !w.RunActive() && (Boxes ? !Boxes->isEmpty() : !Result->Caption.isEmpty()); }, 20000));
    };

    bo_.office().failService(QStringLiteral("svc_entrustcombi"), 5, QStringLiteral("委托服务不可用"));
    QStringList shown;
    closeOut(&shown, nullptr);
    // Twelve records in fives make calls of 5, 5 and 2. All three are made although each fails, so
    // one failed batch does not hold back the others.
    EXPECT_EQ(w.CloseOutCalls(), 3);
    // Five ends for three calls: workers that found no record left report their end too. The
    // window would otherwise wait for messages that don't come.
    EXPECT_EQ(ended, 5);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].count(QStringLiteral("委托服务不可用")), 3) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("主操作员权限已冻结"))) << shown[0].toStdString();
    EXPECT_FALSE(Rights(704).contains(QLatin1Char('2'))) << "frozen before sending, left so";
    EXPECT_EQ(count(), before);
    bo_.office().clearServiceOverrides(QStringLiteral("svc_entrustcombi"));

    // The journal still holds the three failed calls of the first run; this mark lets mid() leave
    // them out.
    const int sentBefore = int(calls().size());
    TListed result;
    closeOut(nullptr, &result);
    EXPECT_EQ(w.CloseOutCalls(), 3);
    EXPECT_EQ(ended, 5);
    EXPECT_EQ(result.Caption, QStringLiteral("委托成功"));
    EXPECT_EQ(result.Rows.size(), 12);
    EXPECT_EQ(count(), before + 12);
    const QStringList sent = calls().mid(sentBefore);
    ASSERT_EQ(sent.size(), 3);
    QList<int> sizes;
    int dma = 0;
    for (const QString& r : sent) {
        // The request text opens one brace for each record, so counting them gives the size of the
        // batch.
        sizes << int(r.count(QLatin1Char('{')));
        dma += int(r.count(QStringLiteral("c_dma=2,")));
    }
    // Which worker takes the last two records is not fixed, so the sizes are sorted before they
    // are compared.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, QList<int>({2, 5, 5}));
    EXPECT_EQ(dma, 12) << "the account's DMA mode on every entrust";
    w.removeEventFilter(&ends);
}

// The automatic messages against a clock the test moves: a unit's first at once, the next one
// only after its line's interval; no message and no count without a market value, a count but no
// message without a trade operator.
TEST(LoanRightsRules, MessagesByLineAndInterval)
{
    qint64 now = 1000;  // a clock younger than any interval
    // The pass asks this function for the time, and now is captured by reference, so a simple
    // assignment in the loop below moves the clock.
    TLoanMessagePass pass([&now] { return now; });
    pass.WarnIntervalMs = 60000;
    pass.StopIntervalMs = 120000;
    const auto row = [](int Unit, const char* Status, double Value, const char* Trader) {
        TLoanMessageRow r;
        r.UnitId = Unit;
        r.UnitName = QStringLiteral("融资%1").arg(Unit);
        r.Status = QString::fromLatin1(Status);
        r.MarketValue = Value;
        r.TotalAsset = 1234567.891;
        r.WarningValue = 1500000;
        r.StopValue = 900000;
        r.TraderNo = QString::fromLatin1(Trader);
        return r;
    };
    // The steps share one pass and must run in this order: the counts are running totals, and the
    // times build on messages sent earlier. The interval has to be exceeded: the warning of 1000
    // is not repeated at 61000, exactly 60000 later, but is at 61001. The stop follows at 121001,
    // one past its 120000.
    const struct {
        const char* What;
        qint64 At;
        TLoanMessageRow Row;
        const char* Title;  // nullptr: no message
        int Warnings, Stops;
    } steps[] = {
        {"a warning's first message", 1000, row(1, "-1", 5000, "3"), "单元[融资1]到达预警", 1, 0},
        {"a stop's first message", 1000, row(2, "-2", 5000, "3"), "单元[融资2]需要止损", 1, 1},
        {"a normal unit", 1000, row(3, "0", 5000, "3"), nullptr, 1, 1},
        {"no market value", 1000, row(4, "-2", 0.009, "3"), nullptr, 1, 1},
        {"no trade operator: counted only", 1000, row(5, "-1", 5000, ""), nullptr, 2, 1},
        {"the warning again within its interval", 61000, row(1, "-1", 5000, "3"), nullptr, 2, 1},
        {"the warning after its interval", 61001, row(1, "-1", 5000, "3"), "单元[融资1]到达预警", 3, 1},
        {"the stop after the warning's interval", 61001, row(2, "-2", 5000, "3"), nullptr, 3, 1},
        {"the stop after its own", 121001, row(2, "-2", 5000, "3"), "单元[融资2]需要止损", 3, 2},
    };
    pass.Begin();
    for (const auto& c : steps) {
        now = c.At;
        const std::unique_ptr<RSendMsg> m = pass.Row(c.Row);
        // No message and a message without a title look the same here; both compare equal to the
        // empty text expected when Title is null.
        EXPECT_EQ(m ? m->Title : QString(), c.Title ? QString::fromUtf8(c.Title) : QString()) << c.What;
        EXPECT_EQ(pass.WarningCount, c.Warnings) << c.What;
        EXPECT_EQ(pass.StopCount, c.Stops) << c.What;
        if (m && c.Row.Status == QLatin1String("-2")) {
            // Amounts are shown with thousands separators and two decimals, so 1234567.891 appears
            // as 1,234,567.89.
            EXPECT_EQ(m->Content, QStringLiteral("警告：\r\n单元[融资2]总资产[1,234,567.89]到达止损值[900,000.00]"))
                << c.What;
        }
    }
    pass.Begin();
    EXPECT_EQ(pass.WarningCount + pass.StopCount, 0);
    QString title, content;
    // With status -1 the text uses the warning value 150000 and leaves the stop value 90000 out.
    // The "2" selects the wording that speaks of available margin, where the row above spoke of
    // total assets.
    LoanNoticeTexts(QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("融资三号"), 134400, 150000, 90000, title,
                    content);
    EXPECT_EQ(content, QStringLiteral("提醒：\r\n单元[融资三号]剩余可用保证金[134,400.00]到达预警值[150,000.00]"));
    // The variables still hold the texts of the call before, so this shows that a unit at no line
    // clears them rather than leaving them as they were.
    LoanNoticeTexts(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("融资三号"), 1, 1, 1, title, content);
    EXPECT_TRUE(title.isEmpty() && content.isEmpty());
}

// A parameter or price-rule table the back office cannot read is told to the operator, not only
// written to the log.
TEST_F(LoanRights, UnreadableMonitorSettingsAreShown)
{
    for (const char* table : {"tloanparamset", "tloanpriceset"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        bo_.exec(QStringLiteral("alter table %1 rename to %1_gone").arg(name));
        // Gives the table its name back at the end of each round, also when an ASSERT leaves the
        // test early; the second round then starts with just its own table missing.
        const auto back = qScopeGuard([&] { bo_.exec(QStringLiteral("alter table %1_gone rename to %1").arg(name)); });
        TfrmLoanManageNewMore w;
        // The box appears inside LoadMonitorParams, so the call is passed in and its boxes are
        // answered and collected while it runs.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { w.LoadMonitorParams(); });
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_FALSE(boxes.front().trimmed().isEmpty());
    }
}

// With automatic messages on, a refresh warns lina of her four units at a line once; the next
// refresh within the intervals sends nothing. The notice by hand goes at once with confirm on.
TEST_F(LoanRights, WarningsReachTheTradersOncePerInterval)
{
    bo_.exec(QStringLiteral("update tloanparamset set c_auto_refresh = '1', l_interval = 600, c_auto_sendmsg = '1', "
                            "c_confirm_msg = '1', l_warnmsg_interval = 30, l_stopmsg_interval = 30 where l_company_no = 1"));
    // Returns a copy made under the lock, because the messages are sent in the background and the
    // list may grow while the test reads it.
    const auto pushes = [] {
        std::lock_guard<std::mutex> g(testing_support::host::Lock());
        return testing_support::host::State().pushes;
    };
    {
        std::lock_guard<std::mutex> g(testing_support::host::Lock());
        testing_support::host::State().pushes.clear();
    }
    TfrmLoanManageNewMore w;
    w.LoadMonitorParams();
    ASSERT_TRUE(w.AutoSendMsg());
    ASSERT_TRUE(w.ConfirmMsg());
    // The table holds minutes and the pass works in milliseconds: 30 becomes 1800000.
    EXPECT_EQ(w.Messages().WarnIntervalMs, 30 * 60 * 1000);
    w.btnRefreshClick();
    // Waits for the senders to finish as well as for four messages, so that a surplus message
    // would have arrived by the time the list is compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.RunningSenders() == 0 && pushes().size() >= 4; }, 20000));
    EXPECT_EQ(pushes(), QStringList(4, QStringLiteral("1019|l_operator_no=3")));
    QStringList line;
    for (QLabel* l : w.lblCount)
        line << l->text();
    // The first label is left out. The rest reads two warnings, two stops and four messages, which
    // agrees with the four pushes above.
    EXPECT_EQ(line.mid(1), QStringList({"2", "]个触警,[", "2", "]个止损,合计发送消息[", "4", "]条"}));
    // The mouse over the line shows its hide button, over the panel beside it hides it again; a
    // click hides the line.
    w.show();
    ASSERT_TRUE(w.lblCount[0]->isVisible());
    // The mouse events are made by hand and sent straight to the widgets, so the test does not
    // depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w.lblCount[3], &enter);
    EXPECT_TRUE(w.btnHideCount->isVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(w.pnlTop->mapToGlobal(QPoint(1, 1))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.pnlTop, &move);
    EXPECT_FALSE(w.btnHideCount->isVisible());
    QCoreApplication::sendEvent(w.lblCount[6], &enter);
    QTest::mouseClick(w.btnHideCount, Qt::LeftButton);
    for (QLabel* l : w.lblCount)
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
    EXPECT_FALSE(w.btnHideCount->isVisible());
    w.btnRefreshClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.RunningSenders() == 0; }, 20000));
    // The times of the last messages outlive a refresh; a pass that forgot them would send the
    // same four again here.
    EXPECT_EQ(pushes().size(), 4) << "none again within the intervals";

    Select(w, {703});
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    w.btnSendMessage->click();
    EXPECT_EQ(seen, QStringList({"发送消息成功"}));
    // One more than before, although 703 may have been warned moments ago: the notice by hand does
    // not wait for the interval. The one box it shows is the result, not a question.
    EXPECT_EQ(pushes().size(), 5);
}

}  // namespace
