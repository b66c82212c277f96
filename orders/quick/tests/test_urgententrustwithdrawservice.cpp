// The urgent withdraw routine over scripted replies (what it sends, shows and writes back), and
// once against the back office's own handler with the request's real bytes.
#include "orders/quick/urgententrustwithdrawservice.h"
#include "orders/quick/tests/urgententrustrows.h"

#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QTableView>

using namespace orders;

namespace {

class UrgentWithdrawTest : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        bo_.exec(QString::fromUtf8(kUrgentEntrustRows));
    }
    // Entrusts of the given serials, as the window fills them.
    void Make(std::initializer_list<int> serials)
    {
        // Dropping the old entrusts invalidates pointers taken from an earlier Ptrs(), so Run asks
        // for fresh ones on each call.
        owned_.clear();
        for (int s : serials) {
            auto e = std::make_unique<TUrgentWithdrawEntrust>();
            e->l_entrust_serial_no = s;
            e->vc_report_code = QStringLiteral("600028");
            e->vc_stock_name = QStringLiteral("中国石化");
            e->vc_entrust_dir_name = QStringLiteral("买入");
            e->vc_fund_name = QStringLiteral("恒远稳健增长混合");
            e->vc_asset_name = QStringLiteral("权益单元");
            e->vc_entrust_status_name = QStringLiteral("待报");
            e->l_entrust_amount = 3000;
            e->en_entrust_price = 6.05;
            // -99 and 未动 are marks that no scripted reply uses. If they are still there after a
            // call, the routine wrote nothing back.
            e->ErrCode = -99;
            e->ErrMsg = QStringLiteral("未动");
            owned_.push_back(std::move(e));
        }
    }
    // Lends raw pointers in the order of owned_, which keeps ownership; they are valid until
    // owned_ is cleared.
    std::vector<TUrgentWithdrawEntrust*> Ptrs() const
    {
        std::vector<TUrgentWithdrawEntrust*> p;
        for (const auto& e : owned_)
            p.push_back(e.get());
        return p;
    }
    // The second argument is the last index, not the count: three entrusts pass 2, and an empty
    // list would pass -1.
    int Run(const TUrgentWithdrawActionInfo& info) { return UrgentWithdrawEntrusts(Ptrs(), int(owned_.size()) - 1, &info); }
    // Rows "ErrCode|ErrMsg|serial" as the service's reply.
    void Script(const QStringList& rows)
    {
        QStringList json;
        for (const QString& r : rows) {
            // "0||6461" splits into 0, an empty message and 6461, and becomes [0, "", 6461]. A
            // message must therefore hold no "|" and no double quote. The three-argument arg()
            // fills its places in one pass, so a percent sign in a message is not taken for a
            // place.
            const QStringList c = r.split(QLatin1Char('|'));
            json << QStringLiteral("[%1, \"%2\", %3]").arg(c[0], c[1], c[2]);
        }
        bo_.office().loadScript(QStringLiteral(R"({"services": {"svc_urgent_del": {"reply": {"datasets": [{"name": "",
            "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 64},
                       {"name": "l_entrust_serial_no", "type": "I"}],
            "rows": [%1]}]}}}})")
                                    .arg(json.join(QLatin1Char(',')))
                                    .toUtf8());
    }
    // Counts the requests that reached the back office since its journal was last cleared. A
    // request answered with a failure counts too.
    int Calls()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String("svc_urgent_del");
        return n;
    }
    // Holding each entrust through a unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<TUrgentWithdrawEntrust>> owned_;
};

TEST_F(UrgentWithdrawTest, OutcomesOverScriptedReplies)
{
    struct Case {
        const char* name;
        std::vector<int> serials;
        // confirm is false in all of these cases; the confirmation boxes are covered by the next
        // test.
        bool confirm, result;
        QStringList reply;  // empty: the call fails
        // 0 means that the reply was taken over, even if every entrust in it was refused. -4
        // stands for a reply with a different number of rows than entrusts, and -2 for a failed
        // call. In both of those the entrusts keep their marks.
        int expect;
        // What the result box shows (empty caption: no box at all).
        const char* caption;
        const char* heading;  // one entrust: a label of the box; several: the subtitle
        bool warning;
        // The base width is 568 with the account column shown. A refusal among several entrusts
        // widens the grid by 120, when the message column is shown.
        int width;     // the list's grid width (0: one entrust)
        int errCode0;  // entrust 0 after the call
        const char* errMsg0;
    } cases[] = {
        {"confirm off, result off: sent at once, nothing shown",
         {6461},
         false,
         false,
         {"0||6461"},
         0,
         "",
         "",
         false,
         0,
         0,
         ""},
        {"one accepted", {6461}, false, true, {"0||6461"}, 0, "信息提示", "撤单下达成功。", false, 0, 0, ""},
        {"one refused",
         {6461},
         false,
         true,
         {"3|委托状态[7]不允许撤单|6461"},
         0,
         "信息提示",
         "撤单下达失败。\n\r委托状态[7]不允许撤单",
         true,
         0,
         3,
         "委托状态[7]不允许撤单"},
        {"two of three",
         {6461, 6462, 6463},
         false,
         true,
         {"0||6461", "2|不能撤销其他公司的委托|6462", "0||6463"},
         0,
         "信息提示",
         "撤单部分成功，共 2 笔成功，1 笔失败。",
         true,
         568 + 120,
         0,
         ""},
        {"all three",
         {6461, 6462, 6463},
         false,
         true,
         {"0||6461", "0||6462", "0||6463"},
         0,
         "信息提示",
         "撤单成功，共 3 笔成功。",
         false,
         568,
         0,
         ""},
        {"none of two",
         {6461, 6462},
         false,
         true,
         {"1|委托[6461]不存在|6461", "1|委托[6462]不存在|6462"},
         0,
         "信息提示",
         "撤单失败，共 2 笔失败。",
         true,
         568 + 120,
         1,
         "委托[6461]不存在"},
        {"two rows for three: no box, nothing written",
         {6461, 6462, 6463},
         false,
         true,
         {"0||6461", "0||6462"},
         -4,
         "",
         "",
         false,
         0,
         -99,
         "未动"},
        {"the call fails", {6461}, false, true, {}, -2, "提示", "委托异常撤单下达失败:(9)柜台未连接", false, 0, -99, "未动"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the calls of earlier cases would be counted in Calls() below.
        bo_.office().journal().clear();
        if (c.reply.isEmpty())
            bo_.office().loadScript(R"({"services": {"svc_urgent_del": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
        else
            Script(c.reply);
        owned_.clear();
        for (int s : c.serials) {
            auto e = std::make_unique<TUrgentWithdrawEntrust>();
            e->l_entrust_serial_no = s;
            e->ErrCode = -99;
            e->ErrMsg = QStringLiteral("未动");
            e->vc_entrust_dir_name = QStringLiteral("买入");
            owned_.push_back(std::move(e));
        }
        Seen seen;
        TUrgentWithdrawActionInfo info;
        info.ConfirmBeforeSend = c.confirm;
        info.ShowResult = c.result;
        info.ShowAccount = true;
        int gridWidth = 0;
        bool warning = false;
        // The handler has to be set before Run, because a modal box holds the call until something
        // closes it. The caption decides whether one is needed, and the number of entrusts which
        // kind: several go to the list dialog, one to a plain box.
        if (*c.caption && c.serials.size() > 1)
            WhenModal([&](QWidget* w) {
                auto* dlg = qobject_cast<TfrmErrorDlg*>(w);
                ASSERT_TRUE(dlg);
                seen.caption = dlg->windowTitle();
                seen.subTitle = dlg->lblSecTitle->text();
                gridWidth = dlg->dbghListMsg->width();
                warning = dlg->imgWar->isVisibleTo(dlg);
                // Column 9 is the message, the tenth field of a list row after the serial, code,
                // name, status, direction, fund, unit, amount and price.
                for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r)
                    seen.rows << dlg->cdsListMsg->index(r, 9).data().toString();
                // The message column is hidden when every entrust went through, since it would
                // hold nothing but empty cells.
                EXPECT_EQ(dlg->dbghListMsg->isColumnHidden(9), !c.warning) << "the 说明 column";
                EXPECT_FALSE(dlg->btnCancel->isVisibleTo(dlg));
                dlg->btnEnter->click();
            });
        else if (*c.caption)
            WhenModal([&](QWidget* w) {
                seen.caption = w->windowTitle();
                // The heading may stand in any label of the box, so all the texts are gathered and
                // searched together after the call.
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        seen.labels << l->text();
                // A box without this image leaves warning at false.
                if (auto* war = w->findChild<QLabel*>(QStringLiteral("imgWar")))
                    warning = war->isVisibleTo(w);
                if (auto* cancel = Child<QPushButton>(w, "btnCancel")) {
                    EXPECT_FALSE(cancel->isVisibleTo(w));
                }
                // The box may name its button either way, so the first one found is clicked.
                // Closing the window is the fallback, or the modal call would not return.
                for (const char* name : {"btnEnter", "btnOK"})
                    if (auto* b = Child<QPushButton>(w, name)) {
                        b->click();
                        return;
                    }
                w->close();
            });
        EXPECT_EQ(Run(info), c.expect);
        EXPECT_EQ(Calls(), 1);
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption));
        if (c.serials.size() > 1 && *c.caption) {
            EXPECT_EQ(seen.subTitle, QString::fromUtf8(c.heading));
            EXPECT_EQ(gridWidth, c.width);
            EXPECT_EQ(warning, c.warning);
            EXPECT_EQ(seen.rows.size(), qsizetype(c.serials.size()));
        } else if (*c.caption) {
            EXPECT_TRUE(seen.labels.join(QLatin1Char('#')).contains(QString::fromUtf8(c.heading)))
                << seen.labels.join(QLatin1Char('#')).toStdString();
            // The warning image is checked only for boxes that report an outcome; for the failed
            // call the text alone counts.
            if (c.expect == 0) {
                EXPECT_EQ(warning, c.warning);
            }
        }
        // Only the first entrust is checked here. With two of three accepted it holds 0 and an
        // empty message, although the box as a whole warns.
        EXPECT_EQ(owned_[0]->ErrCode, c.errCode0);
        EXPECT_EQ(owned_[0]->ErrMsg, QString::fromUtf8(c.errMsg0));
        // Takes the scripted reply away, so nothing from this case can answer a later call.
        bo_.office().loadScript(R"({"services": {}})");
    }
}

TEST_F(UrgentWithdrawTest, NothingGoesOutForNoEntrustOrADeclinedConfirmation)
{
    TUrgentWithdrawActionInfo info;
    info.ConfirmBeforeSend = true;
    // An empty list comes with -1 as its last index and returns before any box is shown.
    EXPECT_EQ(UrgentWithdrawEntrusts({}, -1, &info), -1);
    Make({6461});
    // A missing action info also returns -1, even with an entrust to send.
    EXPECT_EQ(UrgentWithdrawEntrusts(Ptrs(), 0, nullptr), -1);
    // One entrust: the entrust box, Cancel shown and first.
    Seen one;
    WhenModal([&](QWidget* w) {
        one.caption = w->windowTitle();
        for (QLabel* l : w->findChildren<QLabel*>())
            one.labels << l->text();
        auto* cancel = Child<QPushButton>(w, "btnCancel");
        ASSERT_TRUE(cancel);
        EXPECT_TRUE(cancel->isVisibleTo(w));
        // Being focused or being the default button is enough: either way, pressing Enter on the
        // fresh box declines.
        EXPECT_TRUE(cancel->hasFocus() || cancel->isDefault());
        cancel->click();
    });
    EXPECT_EQ(Run(info), -1);
    EXPECT_EQ(one.caption, QStringLiteral("撤单确认"));
    EXPECT_TRUE(one.labels.contains(QStringLiteral("证券代码：600028   中国石化"))) << one.labels.join('#').toStdString();
    // ShowAccount was not set on this info, so the account line must be left out.
    EXPECT_TRUE(one.labels.contains(QStringLiteral("账    户：恒远稳健增长混合")) == false) << "account off";
    // Several: the list dialog, declined.
    Make({6461, 6462});
    Seen list;
    // Declines the list dialog and keeps its texts in list. Like the handler above, it must be in
    // place before Run.
    Answer(list, false);
    EXPECT_EQ(Run(info), -1);
    EXPECT_EQ(list.caption, QStringLiteral("委托确认"));
    EXPECT_EQ(list.subTitle, QStringLiteral("共撤单笔数：2 笔"));
    // The journal was not cleared in this test, so zero covers every attempt up to here.
    EXPECT_EQ(Calls(), 0);
    // An operator number that is no number is told and sends nothing (read as 0 it would go out
    // under nobody).
    info.ConfirmBeforeSend = false;
    // The host state is changed in place, so the number is kept here and put back after the loop.
    // The loop uses only EXPECT checks, which do not leave the test early, so the restore is
    // reached.
    const QString operatorNo = testing_support::host::State().operatorNo;
    // "2a" begins with a valid number and is still refused, so the whole text must be numeric.
    // Empty and blank texts must not pass as 0.
    for (const char* op : {"2a", "", " "}) {
        testing_support::host::State().operatorNo = QString::fromLatin1(op);
        Make({6461});
        QString told;
        WhenModal([&](QWidget* w) {
            told = testing_support::BoxText(w);
            testing_support::CloseBox(w);
        });
        EXPECT_EQ(Run(info), -1) << op;
        EXPECT_TRUE(told.contains(QStringLiteral("操作员号[%1]无效").arg(QString::fromLatin1(op)))) << told.toStdString();
        EXPECT_EQ(owned_[0]->ErrCode, -99) << "left as it was";
    }
    testing_support::host::State().operatorNo = operatorNo;
    EXPECT_EQ(Calls(), 0);
}

TEST(UrgentWithdrawTexts, EntrustTextListRowAndColumns)
{
    TUrgentWithdrawEntrust e;
    e.l_entrust_serial_no = 6461;
    e.vc_report_code = QStringLiteral("600028");
    e.vc_stock_name = QStringLiteral("中国石化");
    e.vc_entrust_dir_name = QStringLiteral("买入");
    e.vc_fund_name = QStringLiteral("甲");
    e.vc_asset_name = QStringLiteral("乙");
    e.vc_entrust_status_name = QStringLiteral("待报");
    e.l_entrust_amount = 12345;
    e.en_entrust_price = 6.05;
    e.ErrMsg = QStringLiteral("失败");
    // The third flag is the account and the fourth the unit, as the widths and columns below show.
    TUrgentWithdrawActionInfo both{true, true, true, true}, neither{true, true, false, false},
        account{true, true, true, false};
    // Every line ends with a carriage return, the last one too. The account and unit lines depend
    // on the flags.
    EXPECT_EQ(UrgentWithdrawEntrustText(e, both),
              QStringLiteral("委托方向：买入\r证券代码：600028   中国石化\r委托数量：12345\r委托序号：6461\r委托状态：待报\r"
                             "账    户：甲\r单    元：乙\r"));
    EXPECT_FALSE(UrgentWithdrawEntrustText(e, neither).contains(QStringLiteral("账")));
    // The row takes no action info, so fund and unit are present even when their columns are off.
    // Only the message at the end depends on the second argument.
    EXPECT_EQ(UrgentWithdrawListRow(e, false), QStringLiteral("6461|600028|中国石化|待报|买入|甲|乙|12345|6.05"));
    EXPECT_EQ(UrgentWithdrawListRow(e, true), QStringLiteral("6461|600028|中国石化|待报|买入|甲|乙|12345|6.05|失败"));
    // A column that is off gets width 0 instead of being removed. This keeps the positions in step
    // with the row, which carries both names regardless.
    EXPECT_TRUE(UrgentWithdrawColumns(neither).contains(QStringLiteral("账户名称|0|1^单元名称|0|1")));
    EXPECT_TRUE(UrgentWithdrawColumns(both).contains(QStringLiteral("账户名称|65|1^单元名称|65|1")));
    // The width starts at 503 and grows by 65 for each of account and unit: 503 + 65 + 65 = 633,
    // and 503 + 65 = 568 with the account alone. With neither shown, the second argument adds 100
    // and gives 603.
    EXPECT_EQ(UrgentWithdrawListWidth(both, false), 633);
    EXPECT_EQ(UrgentWithdrawListWidth(account, true), 568);
    EXPECT_EQ(UrgentWithdrawListWidth(neither, false), 503);
    EXPECT_EQ(UrgentWithdrawListWidth(neither, true), 603);
}

// The request's real bytes through the back office's handler: zhangwei's stuck entrusts and
// lina's of the same company go, a dealt one is refused, each row answers its own entrust.
TEST_F(UrgentWithdrawTest, TheBackOfficeAnswersEachEntrustInOrder)
{
    // The serials are out of order and the refused one is in the middle. If the answers were
    // matched to sorted or shifted entrusts, the error would land on the wrong one.
    Make({6462, 5030, 6464});
    TUrgentWithdrawActionInfo info;
    // One entrust is refused and the result is still 0, so the outcome of each must be read from
    // its own ErrCode.
    EXPECT_EQ(Run(info), 0);
    EXPECT_EQ(owned_[0]->ErrCode, 0) << owned_[0]->ErrMsg.toStdString();
    EXPECT_EQ(owned_[0]->l_entrust_serial_no, 6462);
    EXPECT_NE(owned_[1]->ErrCode, 0);
    EXPECT_EQ(owned_[1]->l_entrust_serial_no, 5030);
    EXPECT_EQ(owned_[2]->ErrCode, 0) << "lina's, of the same company";
    // Reads the office's own table to show that both entrusts really changed: status 9 joined with
    // the cause 异常撤单. The inner select sorts by serial before the texts are joined.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select group_concat(c_entrust_status || vc_revoke_cause, ',') from "
                                         "(select * from tentrusts where l_entrust_serial_no in (6462, 6464) "
                                         "order by l_entrust_serial_no)"))
                  .toString(),
              QStringLiteral("9异常撤单,9异常撤单"));
}

}  // namespace
