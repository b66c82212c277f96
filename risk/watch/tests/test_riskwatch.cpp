// The static risk monitor and the risk warning query as the demo risk officer (wangfang,
// operator 4) uses them against a real back office: opened from her menu rows through the
// plug-in, a calculation over chosen accounts and products, stored day-end results, today's
// and past warnings, and the rule viewer.
#include "risk/watch/frmriskwarnqry.h"
#include "risk/watch/frmstaticrisk.h"
#include "risk/dimensions/riskgrid.h"

#include "backoffice/core/journal.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "orders/services/risk/showriskset.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/plugin.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::Child;
using testing_support::WhenModal;

// The message of a box, without the box's other labels.
QString MessageOf(QWidget* box)
{
    // The helper returns the joined text of the box's labels, so everything from the first line
    // break followed by "显示所有" is cut off. A box without that marker gives its whole text.
    const QString all = BoxText(box);
    const qsizetype more = all.indexOf(QStringLiteral("\n显示所有"));
    return more < 0 ? all : all.left(more);
}

// Fixture shared by these tests. Each test signs in as operator 4, gets its own skin and starts
// with an empty journal. The helpers tick trees and lists, answer modal boxes, and read back
// either the requests sent or the texts a grid shows.
class RiskWatch : public RiskDeskTest {
protected:
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"),
               QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,toperator,tcompanyinfo,tmarketinfo,tdictionary,"
                              "topmenurights,taccountgroup,tgroupfundcombi,topfundright,tentrustdirection,tsysteminfo,"
                              "ttradetypes"));
        skin_.emplace();
        // The sign-in itself goes through the back office. Emptying the journal after it lets a
        // test count the requests of its own clicks alone.
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // The hook outlives a test, and one test installs a lambda that holds a reference to its
        // local variable. It has to go before another test can reach the viewer. The skin is then
        // dropped ahead of the base fixture, in the reverse order of SetUp.
        orders::SetShowRiskSetHook({});
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    static int Today() { return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(); }
    static int DaysAgo(int n)
    {
        // The days are subtracted as a calendar date and only then turned into a yyyymmdd number.
        // Plain subtraction would break at a month's start: 20240301 less 1 is 20240300, while
        // this gives 20240229.
        return testing_support::TestBusinessDate().addDays(-n).toString(QStringLiteral("yyyyMMdd")).toInt();
    }

    QStringList Requests(const QString& service)
    {
        // The entries keep the journal's order, so the size of the list is the number of calls and
        // index 0 is the earliest. An uncalled service gives an empty list.
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == service)
                out << e.request;
        return out;
    }
    // Answers the next box with OK and keeps its text.
    void ReadNextBox(QString& text, QWidget* besides = nullptr)
    {
        // This must be called before the click that raises the box, because the click does not
        // return until the box is closed. The text is held by reference and filled while the box
        // is up, so the caller's string has to outlive it.
        WhenModal(
            [&text](QWidget* box) {
                text = MessageOf(box);
                testing_support::CloseBox(box);
            },
            besides);
    }
    static void Check(QTreeWidget* tree, std::initializer_list<int> ids)
    {
        // Only top-level nodes are compared, by the id in column 0's user data. Ticks are added
        // and none is cleared, so a second call adds to the first. An id that is not in the tree
        // is passed over silently.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (std::find(ids.begin(), ids.end(), tree->topLevelItem(i)->data(0, Qt::UserRole).toInt()) != ids.end())
                tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    static void CheckTypes(TfrmStaticRisk& w, const QString& letters)
    {
        // Unlike Check, this sets every entry one way or the other, so types left out of the
        // letters lose their tick. The match is on the first character of the entry's text: "ACI"
        // ticks the entries beginning with A, C or I.
        for (int i = 0; i < w.cboRiskDefine->count(); ++i)
            w.cboRiskDefine->SetChecked(i, letters.contains(w.cboRiskDefine->item(i)->text().left(1)));
    }
    // The texts a column shows, row by row.
    static QStringList Column(QTableView* grid, const QString& field)
    {
        // Model column c is taken to be field c of the data set, and the cast is unchecked, so the
        // grid must run on a TKwDataSetModel. Field names match without regard to case. An unknown
        // field yields an empty list, which callers must not index.
        QStringList out;
        auto* m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (static_cast<TKwDataSetModel*>(m)->DataSet()->Fields(c).FieldName().compare(field, Qt::CaseInsensitive) == 0)
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->index(r, c).data().toString();
        return out;
    }
    // Optional so that the skin can be built after the sign-in and destroyed before the base
    // fixture is torn down, instead of living as long as the fixture object.
    std::optional<ProbeSkin> skin_;
};

TEST_F(RiskWatch, MenuRowsOpenBothWindowsThroughThePlugin)
{
    TKwDataSet q;
    // The join limits the rows to menus operator 4 has a rights row for. The order by menu number
    // matters, since the loop below pairs row i with captions[i].
    q.SetSQLText(QStringLiteral("select m.vc_menu_no, m.vc_dll_name, m.vc_func_name, m.vc_menu_name from tsysmenu m join "
                                "topmenurights r on r.vc_menu_no = m.vc_menu_no where r.l_operator_no = 4 and "
                                "m.vc_dll_name = 'riskdesk.dll' and m.vc_func_name in ('StaticRisk', 'RiskWarnQry') "
                                "order by m.vc_menu_no"));
    q.Open();
    // An assertion that stops the test, because the loop indexes a list of two captions by row.
    ASSERT_EQ(q.RecordCount(), 2);
    void* lib = testing_support::LoadPlugin(QStringLiteral("libriskdesk.so"));
    ASSERT_NE(lib, nullptr) << dlerror();
    using Opener = void* (*)(const char16_t*, const char16_t*, char16_t*, int);
    const QStringList captions{QStringLiteral("静态风险监控"), QStringLiteral("风险预警查询")};
    int i = 0;
    for (q.First(); !q.Eof(); q.Next(), ++i) {
        // The symbol looked up is the function name stored in the menu row, so the table and the
        // library's exports have to agree letter for letter. The cast cannot check the signature:
        // a changed opener needs Opener changed with it.
        auto open = reinterpret_cast<Opener>(
            dlsym(lib, q.FieldByName(QStringLiteral("vc_func_name")).AsString().toLatin1()));
        ASSERT_NE(open, nullptr);
        // The buffer starts as "x" so that the later comparison with an empty string proves the
        // opener cleared it on success. A buffer that was empty from the start would pass even if
        // it were never written.
        char16_t error[256] = {u'x', 0};
        QWidget* w = static_cast<QWidget*>(open(u"", u"", error, 256));
        ASSERT_NE(w, nullptr) << QString::fromUtf16(error).toStdString();
        EXPECT_EQ(QString::fromUtf16(error), QString());
        EXPECT_EQ(w->windowTitle(), captions[i]);
        EXPECT_EQ(w->windowTitle(), q.FieldByName(QStringLiteral("vc_menu_name")).AsString());
        w->show();
        QCoreApplication::processEvents();
        w->close();
        // Opened this way the window has no owner, so the test deletes it. The window embedded
        // below is a child of host and goes with it.
        delete w;
    }
    // An embedding window owns what it asks for.
    using Owned = void* (*)(void*, const char16_t*);
    QWidget host;
    auto embed = reinterpret_cast<Owned>(dlsym(lib, "kwRiskWatch"));
    ASSERT_NE(embed, nullptr);
    auto* owned = static_cast<QWidget*>(embed(&host, u""));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->parent(), &host);
}

TEST_F(RiskWatch, CalculationOverTwoAccountsSendsTheSelectionAndShowsTheRows)
{
    TfrmStaticRisk w;
    w.show();
    EXPECT_EQ(w.ProductFlag(), QStringLiteral("1"));
    // Static types only: G and M are not offered.
    QStringList offered;
    for (int i = 0; i < w.cboRiskDefine->count(); ++i)
        offered << w.cboRiskDefine->item(i)->text().left(1);
    EXPECT_EQ(offered.join(QString()), QStringLiteral("ABCDEFHIJKLN"));

    QString text;
    // The refusals come in a fixed order. Without a risk type the click stops before a check
    // number is drawn, so CheckNo stays at -1. With types but no account the number is already
    // drawn, and only the request is held back.
    ReadNextBox(text);
    w.btnCalcRisk->click();
    EXPECT_EQ(text, QStringLiteral("请先选择风险监控类型再进行计算!"));
    EXPECT_EQ(w.CheckNo(), -1);

    CheckTypes(w, QStringLiteral("ACI"));
    ReadNextBox(text);
    w.btnCalcRisk->click();
    EXPECT_EQ(text, QStringLiteral("请先选择账户再进行计算!"));
    const int first = w.CheckNo();
    EXPECT_GT(first, 0) << "the check number is drawn before the accounts are checked";
    EXPECT_TRUE(Requests(QStringLiteral("svc_staticrisk")).isEmpty());

    Check(w.tvFund, {1, 2});
    ReadNextBox(text);
    w.btnCalcRisk->click();
    EXPECT_TRUE(text.startsWith(QStringLiteral("查询成功,共查询出风控记录 "))) << text.toStdString();
    // Each attempt that gets past the type check draws a new number, so the successful run has a
    // higher one than the refused run before it.
    EXPECT_GT(w.CheckNo(), first);
    // Three clicks were made, but the two refused ones sent nothing, so one request is expected.
    // In it the account and unit ids are joined by commas, while the risk types are run together
    // as "ACI".
    const QStringList sent = Requests(QStringLiteral("svc_staticrisk"));
    ASSERT_EQ(sent.size(), 1);
    // The journal masks the session id it was sent.
    EXPECT_EQ(sent[0], QStringLiteral("[]{vc_session_id=***,l_company_no=1,l_check_no=%1,l_liquiddate_fund_id=-2,"
                                      "vc_fund_ids=1,2,vc_asset_ids=11,12,21,vc_risk_type=ACI}")
                           .arg(w.CheckNo()))
        << sent[0].toStdString();

    // Fund 1 holds 2,000,000 of 600000 (rule 11 warns above 1.5 million), fund 2 the banned
    // 000002 (rule 12 forbids).
    ASSERT_GE(w.QryCalRisk->RecordCount(), 2);
    const QStringList rules = Column(w.dbRisk, QStringLiteral("l_risk_serial_no"));
    EXPECT_TRUE(rules.contains(QStringLiteral("11")) && rules.contains(QStringLiteral("12")))
        << rules.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("禁止:1条"))) << text.toStdString();
    // Rows are found by rule number rather than by position, and the same index then reads the
    // other columns. Rule 11 must therefore be present, or the index would be -1.
    const int row = int(rules.indexOf(QStringLiteral("11")));
    // Amounts are shown in units of 10,000 shares with three decimals: the limit of 1,500,000
    // reads 150.000万股.
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("vc_setvalue"))[row], QStringLiteral("150.000万股"));
    // The expected holding is read from the table, not written into the test, so it follows the
    // demo data. A holding of 2,000,000 divided by 10,000 would read 200.000万股.
    TKWQuery held;
    held.SetSQLText(
        QStringLiteral("select l_current_amount from tfundstock where l_fund_id = 1 and vc_inter_code = '600000SS'"));
    held.Open();
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("vc_value"))[row],
              QStringLiteral("%1万股").arg(held.Fields(0).AsFloat() / 10000, 0, 'f', 3));
    // From here on the cells are compared as displayed: the grid shows words and names in place of
    // the stored codes and ids, and a risk type as its letter with its caption.
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("c_warn_operation"))[row], QStringLiteral("预警"));
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("c_layer"))[row], QStringLiteral("账户"));
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("l_fact_layer_id"))[row], QStringLiteral("恒远稳健增长混合"));
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("c_risk_type"))[row], QStringLiteral("A-证券持仓数量控制"));
    EXPECT_EQ(w.footer->TextOf(w.QryCalRisk->FieldByName(QStringLiteral("l_fact_layer_id")).Index()),
              QStringLiteral("共%1条").arg(w.QryCalRisk->RecordCount()));
    // Every title and cell reads whole.
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::CutTexts(w.dbRisk), QStringList());

    // The viewer gets the row's rule number.
    int viewed = 0;
    orders::SetShowRiskSetHook([&viewed](int serial) {
        viewed = serial;
        return true;
    });
    // The current row is set before the signal is emitted by hand, since no real mouse click
    // selects it. The cell is in column 0, so the viewer's 11 has to come from the row's rule
    // field and not from the clicked cell.
    w.dbRisk->setCurrentIndex(w.dbRisk->model()->index(row, 0));
    emit w.dbRisk->doubleClicked(w.dbRisk->currentIndex());
    EXPECT_EQ(viewed, 11);
}

// The elapsed time of a running calculation goes, with its caption, to the window that runs it: a
// monitor window opened after it and closed again is gone, and nothing is drawn into it. Before
// any calculation no time stands there.
TEST_F(RiskWatch, TheProgressOfACalculationGoesToItsOwnWindowWhenALaterOneWasClosed)
{
    // Both windows are held by pointers so that the later one can be destroyed while the earlier
    // one lives on. Two local objects would be destroyed only at the end of the test.
    auto first = std::make_unique<TfrmStaticRisk>();
    first->show();
    auto later = std::make_unique<TfrmStaticRisk>();
    later->show();
    later->close();
    later.reset();
    EXPECT_EQ(first->Label1->text(), QString());
    CheckTypes(*first, QStringLiteral("A"));
    Check(first->tvFund, {1});
    // A placeholder that the running calculation must overwrite. If the progress went elsewhere,
    // "--" would remain and the pattern at the end would not match.
    first->Label1->setText(QStringLiteral("--"));
    // The calculation answers only once the window has polled for it, so a progress is drawn
    // however fast the back office is.
    const auto polled = std::make_shared<std::promise<void>>();
    // The future is shared because the service handler is stored as a copyable function object,
    // and a plain future cannot be copied. The promise sits behind a shared pointer for the same
    // reason.
    const std::shared_future<void> firstPoll = polled->get_future().share();
    // The real handler is kept so the replacement can pass the request on to it and the test can
    // put it back afterwards. It is checked first, because calling an empty handler would throw.
    const ServiceHandler calculate = bo_.office().services().find(QStringLiteral("svc_staticrisk"));
    ASSERT_TRUE(calculate);
    bo_.office().services().add(QStringLiteral("svc_staticrisk"), [calculate, firstPoll](const ServiceRequest& r) {
        // The wait is bounded: if no poll ever comes, the calculation still answers after a minute
        // and the test fails on its count of polls instead of hanging.
        firstPoll.wait_for(std::chrono::seconds(60));
        return calculate(r);
    });
    int polls = 0;
    SetAsyncPollSleep([&polls, polled](int) {
        // The promise may be fulfilled only once, and a second set_value would throw, so only the
        // first poll does it. Later polls merely yield, which keeps the test quick.
        if (polls++ == 0)
            polled->set_value();
        std::this_thread::yield();
    });
    QString text;
    ReadNextBox(text);
    first->btnCalcRisk->click();
    // The poll hook refers to the local counter, so it is removed as soon as the call is over.
    SetAsyncPollSleep({});
    bo_.office().services().add(QStringLiteral("svc_staticrisk"), calculate);
    EXPECT_TRUE(text.startsWith(QStringLiteral("查询成功"))) << text.toStdString();
    ASSERT_GT(polls, 0) << "the reply came before the first poll";
    // Only the shape of the time is checked, as in "计算耗时: 00:00:01", because the duration depends
    // on the machine.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^计算耗时: \\d\\d:\\d\\d:\\d\\d$")).match(first->Label1->text()).hasMatch())
        << first->Label1->text().toStdString();
}

TEST_F(RiskWatch, ProductsSharingAnAccountSendItOnce)
{
    TfrmStaticRisk w;
    w.show();
    CheckTypes(w, QStringLiteral("A"));
    // The page in front decides which tree is read. On the product page the refusal asks for a
    // product, not for an account.
    w.pgcStatic->setCurrentWidget(w.tsProduct);
    QString text;
    ReadNextBox(text);
    w.btnCalcRisk->click();
    EXPECT_EQ(text, QStringLiteral("请先选择产品再进行计算!"));
    Check(w.tvProduct, {1, 2});  // 1: funds 1, 2 and the multi-account funds 7, 8, 20; 2: funds 1 and 3
    ReadNextBox(text);
    w.btnCalcRisk->click();
    const QStringList sent = Requests(QStringLiteral("svc_staticrisk"));
    ASSERT_EQ(sent.size(), 1);
    // Ids stand in the order they are first met and are not sorted. Account 1 belongs to both
    // products but appears once, at its first place, and account 3, which only product 2 adds,
    // comes last.
    EXPECT_TRUE(
        sent[0].contains(QStringLiteral("vc_fund_ids=1,2,7,8,20,3,vc_asset_ids=11,21,71,72,81,82,91,12,31,vc_risk_type=A}")))
        << sent[0].toStdString();
}

TEST_F(RiskWatch, TheBackOfficeKeepsToTheCallersRights)
{
    // Rule 11 lowered to 500,000 shares of 600000: account 1 (2,100,000) and account 4
    // (590,000, which wangfang may not query) cross it; account 2 holds the banned 000002
    // (rule 12, type I).
    bo_.exec(QStringLiteral("update triskcontrol set en_valve1 = 500000 where l_serial_no = 11"));
    struct Case {
        const char* what;
        qint64 operatorNo;
        const char* letters;  // on menu 6010
        QStringList rows;     // "rule@account" stored
    };
    const Case cases[] = {
        {"wangfang with letter A only", 4, "A", {"11@1"}},
        {"wangfang with the types asked for", 4, "ACI", {"11@1", "12@2"}},
        {"zhangwei without letters", 2, "", {}},
    };
    // Each case takes the next number, from 771 on, so the result query of one case cannot pick up
    // the rows of another.
    qint64 checkNo = 770;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = %2 and "
                                "vc_menu_no = '6010'")
                     .arg(QString::fromLatin1(c.letters))
                     .arg(c.operatorNo));
        // The user stays the same and only the operator bound to it changes, which makes the call
        // run under the rights of the case's operator. The binding goes back to operator 4 before
        // the stored rows are read.
        bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), c.operatorNo);
        ++checkNo;
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("vc_session_id", 20);
        p.AddIntField("l_company_no");
        p.AddIntField("l_check_no");
        // The widths given here fit the values set below exactly: "1,2,4" has 5 characters and
        // "11,21,41" has 8. Longer id lists need wider fields.
        p.AddStrField("vc_fund_ids", 5);
        p.AddStrField("vc_asset_ids", 8);
        p.AddStrField("vc_risk_type", 16);
        p.FindField("l_company_no")->SetValue(qint64(1));
        p.FindField("l_check_no")->SetValue(checkNo);
        p.FindField("vc_fund_ids")->SetValue(QStringLiteral("1,2,4"));
        p.FindField("vc_asset_ids")->SetValue(QStringLiteral("11,21,41"));
        p.FindField("vc_risk_type")->SetValue(QStringLiteral("ACI"));
        p.EndPack();
        char* reply = nullptr;
        int len = 0;
        ASSERT_EQ(CallServiceAsync(QStringLiteral("svc_staticrisk"), p.GetBuffer(), p.GetLength(), reply, len, {}), 0);
        TBiz2Unpacker in;
        in.Open(reply, len);
        std::free(reply);
        EXPECT_EQ(in.FindField("ErrCode")->AsString(), QStringLiteral("0"));
        EXPECT_EQ(in.FindField("l_count")->AsInteger(), c.rows.size());
        bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 4);
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select l_risk_serial_no, l_layer_id from tstaticriskresult where l_check_no = %1 "
                                    "order by l_risk_serial_no, l_layer_id")
                         .arg(checkNo));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << QStringLiteral("%1@%2").arg(q.Fields(0).AsString(), q.Fields(1).AsString());
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(RiskWatch, AsyncCallReportsProgressAndFailures)
{
    // The handler is slow on purpose so that the caller has to poll at least once, and it echoes
    // its input so that the reply can be compared byte for byte.
    bo_.office().services().add(QStringLiteral("svc_slow_echo"), [](const ServiceRequest& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return ServiceReply::carray(r.data);
    });
    std::vector<int> sleeps;
    // The hook records the pause asked for but sleeps only 2 ms, so the schedule can be checked
    // without waiting it out.
    SetAsyncPollSleep([&sleeps](int ms) {
        sleeps.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    int progress = 0;
    char* reply = nullptr;
    int len = 0;
    const QByteArray big(3000, 'x');  // larger than the first reply buffer
    EXPECT_EQ(CallServiceAsync(QStringLiteral("svc_slow_echo"), big.constData(), int(big.size()), reply, len,
                               [&progress](double) { ++progress; }),
              0);
    EXPECT_EQ(QByteArray(reply, len), big);
    std::free(reply);
    // The progress callback runs once for each pause between polls.
    EXPECT_EQ(progress, int(sleeps.size()));
    ASSERT_FALSE(sleeps.empty());
    // The schedule is 10 ms for the first 200 pauses, about two seconds, and 500 ms after that:
    // index 199 expects 10 and index 200 expects 500.
    for (size_t i = 0; i < sleeps.size(); ++i)
        EXPECT_EQ(sleeps[i], i < 200 ? 10 : 500);
    SetAsyncPollSleep({});

    // A failed call also hands back a reply, here the message in GBK, so the caller has to free it
    // on failure as well as on success. An empty service name gets a message of its own, different
    // from that of an unknown service.
    EXPECT_EQ(CallServiceAsync(QString(), nullptr, 0, reply, len, {}), -1);
    EXPECT_EQ(GbkDecode(reply), QStringLiteral("服务名称不允许为空！"));
    std::free(reply);
    EXPECT_EQ(CallServiceAsync(QStringLiteral("svc_no_such"), "a", 1, reply, len, {}), -1);
    EXPECT_TRUE(GbkDecode(reply).startsWith(QStringLiteral("异步调用服务失败: ("))) << GbkDecode(reply).toStdString();
    std::free(reply);
}

TEST_F(RiskWatch, DayEndResultsOfAPastDayAndTheDialogDates)
{
    TfrmStaticRisk w;
    w.show();
    EXPECT_FALSE(w.QrySet->rbCurrent->isEnabled()) << "no calculation yet";
    // The query button opens the dialog modally, so the answers are prepared before the click. The
    // dialog's own controls are driven, and its OK button ends it.
    WhenModal([&](QWidget*) {
        w.QrySet->rbDayEnd->setChecked(true);
        w.QrySet->dtBegin->setDate(testing_support::TestBusinessDate().addDays(-1));
        w.QrySet->dtEnd->setDate(testing_support::TestBusinessDate().addDays(-1));
        w.QrySet->btnOK->click();
    });
    w.btnRiskQuery->click();
    ASSERT_TRUE(w.QryCalRisk->Active());
    EXPECT_EQ(w.QryCalRisk->RecordCount(), 2);
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("l_date")),
              QStringList(2, testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("c_check_type")), QStringList(2, QStringLiteral("自动")));
    // The row index is fixed here, so this line depends on the order in which the two stored
    // results are returned.
    EXPECT_EQ(Column(w.dbRisk, QStringLiteral("c_warn_level"))[1], QStringLiteral("开关"));

    // Exported as text under the chosen name with its extension added.
    QTemporaryDir out;
    // The hook is reached through a reference and shared by all export code. It is saved and put
    // back right after the export, before the temporary directory it refers to goes away.
    const TChooseExportFile saved = ChooseExportFileHook();
    ChooseExportFileHook() = [&out](QWidget*, QString& name, int& filter) {
        name = out.filePath(QStringLiteral("风险"));
        filter = 2;
        return true;
    };
    QString done;
    ReadNextBox(done);
    w.btnImpExp->click();
    ChooseExportFileHook() = saved;
    EXPECT_EQ(done, QStringLiteral("导出完成!"));
    QFile written(out.filePath(QStringLiteral("风险.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_GT(written.size(), 0);

    struct Case {
        int begin, end;
        const char* refusal;
    };
    const int d = Today(), y = DaysAgo(1), b = DaysAgo(2);
    // A range has to lie wholly before the business date or be the business date itself. One that
    // runs from yesterday to today is refused as a mix of both. d + 1 only has to be a larger
    // number than d, so it need not be a real date at a month's end.
    const Case cases[] = {
        {y, y, ""},
        {d, d, ""},
        {b, y, ""},
        {y, d, "不能同时查询历史及当前数据！"},
        {d, d + 1, "查询日期不能超过当前日期！"},
        {y, b, "开始日期不能超过结束日期！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckRiskLogDates(c.begin, c.end, d), QString::fromUtf8(c.refusal)) << c.begin << "-" << c.end;
}

TEST_F(RiskWatch, ExportNameRule)
{
    struct Case {
        const char* chosen;
        int filter;
        const char* file;
    };
    // Filter 1 stands for .xlsx and filter 2 for .txt. Blanks around the name are trimmed, and a
    // matching extension is kept whatever its case. An .xls ending is lengthened in its own case,
    // so d.XLS becomes d.XLSX. Another format's extension counts as part of the name, so c.xlsx
    // under filter 2 becomes c.xlsx.txt.
    const Case cases[] = {
        {"风险", 1, "风险.xlsx"},    {"a.XLSX", 1, "a.XLSX"}, {" b ", 2, "b.txt"},
        {"c.xlsx", 2, "c.xlsx.txt"}, {"d.XLS", 1, "d.XLSX"},  {"e.xls", 1, "e.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFileName(QString::fromUtf8(c.chosen), c.filter), QString::fromUtf8(c.file));
}

TEST_F(RiskWatch, WarningsOfTodayIncludeATraderTrialAndPastDaysReadTheHistory)
{
    TfrmRiskWarnQry w;
    w.show();
    w.btnRefresh->click();
    ASSERT_TRUE(w.QryRisk->Active());
    EXPECT_FALSE(w.HistoryPeriod());
    ASSERT_EQ(w.QryRisk->RecordCount(), 1) << "the seeded warning";

    // zhangwei's buy trial of 600,000 more of 600000 in combination 111 crosses rule 1.
    TBiz2Packer p;
    // The packet is built in a fixed order: all fields are declared, then the values are set, and
    // EndPack comes before the buffer is taken. The price and the balance are declared but given
    // no value.
    p.BeginPack();
    p.AddIntField("l_basecombi_id");
    p.AddStrField("vc_inter_code", 16);
    p.AddStrField("c_entrust_direction", 1);
    p.AddStrField("c_invest_type", 1);
    p.AddFloatField("l_amount", 2);
    p.AddFloatField("en_price", 3);
    p.AddFloatField("en_balance", 2);
    p.AddIntField("l_operator_no");
    p.FindField("l_basecombi_id")->SetValue(qint64(111));
    p.FindField("vc_inter_code")->SetValue(QStringLiteral("600000SS"));
    p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
    p.FindField("c_invest_type")->SetValue(QStringLiteral("1"));
    p.FindField("l_amount")->SetValue(600000.0);
    p.FindField("l_operator_no")->SetValue(qint64(2));
    p.EndPack();
    char* reply = nullptr;
    int len = 0;
    ASSERT_EQ(CallServiceBinary(QStringLiteral("svc_risk"), p.GetBuffer(), p.GetLength(), reply, len, 30000), 0);
    std::free(reply);

    w.btnRefresh->click();
    const int rows = w.QryRisk->RecordCount();
    // The trial may cross more rules than rule 1, so the total is only required to have grown,
    // while the warnings of rule 1 are counted exactly below.
    ASSERT_GT(rows, 1);
    EXPECT_EQ(Column(w.DBGridEh1, QStringLiteral("L_OPERATOR_NO")), QStringList(rows, QStringLiteral("张伟")));
    const QStringList rules = Column(w.DBGridEh1, QStringLiteral("L_RISK_SERIAL_NO"));
    EXPECT_EQ(rules.count(QStringLiteral("1")), 2) << "the seeded warning of rule 1 and the trial's";
    EXPECT_EQ(Column(w.DBGridEh1, QStringLiteral("C_RISK_TYPE"))[int(rules.indexOf(QStringLiteral("1")))],
              QStringLiteral("A-证券持仓数量控制"));
    EXPECT_EQ(Column(w.DBGridEh1, QStringLiteral("C_WARN_OPERATION"))[0], QStringLiteral("预警"));
    EXPECT_EQ(w.footer->TextOf(w.QryRisk->FieldByName(QStringLiteral("c_layer")).Index()),
              QStringLiteral("共%1条").arg(rows));
    EXPECT_FALSE(w.DBGridEh1->isColumnHidden(w.QryRisk->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index()));

    // A range wholly before the business date reads the day copies.
    w.QrySet->dtmDateBegin->setDate(testing_support::TestBusinessDate().addDays(-2));
    w.QrySet->dtmDateEnd->setDate(testing_support::TestBusinessDate().addDays(-1));
    w.RunQuery(2);
    EXPECT_TRUE(w.HistoryPeriod());
    EXPECT_EQ(w.QryRisk->RecordCount(), 2);
    // The warnings come back with the higher serial number first, so index 1 below is warning 101.
    EXPECT_EQ(Column(w.DBGridEh1, QStringLiteral("L_SERIAL_NO")),
              (QStringList{QStringLiteral("102"), QStringLiteral("101")}));
    EXPECT_EQ(Column(w.DBGridEh1, QStringLiteral("vc_stock_name"))[1], QStringLiteral("万科A"));

    // A range over history and today is refused and keeps the grid.
    w.QrySet->dtmDateEnd->setDate(testing_support::TestBusinessDate());
    QString text;
    ReadNextBox(text);
    w.RunQuery(2);
    EXPECT_TRUE(text.startsWith(QStringLiteral("不能同时查询历史和当前预警记录，"))) << text.toStdString();
    EXPECT_EQ(w.QryRisk->RecordCount(), 2);

    const int d = Today();
    struct Case {
        int begin, end;
        TWarnPeriod period;
    };
    // A start after the end gives Nothing, not a refusal. Dates of 0 lie before any business date
    // and so count as History.
    const Case cases[] = {
        {DaysAgo(2), DaysAgo(1), TWarnPeriod::History}, {DaysAgo(1), d, TWarnPeriod::Refused}, {d, d, TWarnPeriod::Current},
        {d, DaysAgo(1), TWarnPeriod::Nothing},          {0, 0, TWarnPeriod::History},
    };
    // The enum values are compared as integers so that a failure prints them as numbers.
    for (const Case& c : cases)
        EXPECT_EQ(int(WarningPeriod(c.begin, c.end, d)), int(c.period)) << c.begin << "-" << c.end;
}

TEST_F(RiskWatch, AFailedWarningQueryIsShown)
{
    TfrmRiskWarnQry w;
    w.show();
    // The failure is set up only after the window is shown, so that a query made while opening
    // cannot use it up and the refresh is the call that meets it.
    bo_.office().failService(QStringLiteral("EXECSQL"), 1, QStringLiteral("ORA-00942: table or view does not exist"));
    QString text;
    ReadNextBox(text);
    w.btnRefresh->click();
    // Only the start of the message is compared, so the window is free to add the database's error
    // text after it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("查询实时风险失败"))) << text.toStdString();
}

}  // namespace
