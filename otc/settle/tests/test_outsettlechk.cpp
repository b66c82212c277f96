// "交收复核" against the demo back office: the list of admin's submissions as chenjie and admin see
// it, the search's narrowing, the buttons by row and right, the tick rule, what each action sends
// (single, grouped with its question, batch) and a pass and a refusal through the real service.
#include "otc/settle/outsettlechk.h"

#include "bank/frame/reasondlg.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/testing.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableView>

using namespace otc;

namespace {

// Fixture for the tests below. It starts each of them as operator 5 (chenjie) and offers three
// kinds of help: opening a desk, reading the grid as the user sees it, and answering the dialogs
// an action raises. Most helpers are static and take the desk or grid as an argument, because one
// test may hold several desks for different operators.
class SettleReviewDesk : public ViewDesk {
protected:
    // The SQL runner is installed after the base fixture is up and taken out in TearDown before
    // the base goes down, so it is in force only while the base fixture stands. Be comes last
    // because it already refreshes tables.
    void SetUp() override
    {
        ViewDesk::SetUp();
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        Be("5");
    }
    void TearDown() override
    {
        // The runner sits in shared host state and not in the fixture, so it has to be cleared
        // here or it would still be set when the next test starts.
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    // Switches the acting operator and then reloads the in-memory tables, the rights tables among
    // them. The order matters: the refresh has to run under the new operator. A desk opened
    // earlier is not touched, so tests call Open again after a switch. Calling it again for the
    // same operator also picks up rows a test has changed in the listed tables, such as
    // tsysparameter.
    void Be(const char* Operator)
    {
        ActAs(QString::fromLatin1(Operator));
        RefreshMemStore(
            QStringLiteral("topmenurights,topfundright,tsysparameter,tbusinflag,tfundinfo,tcombi,toperator,tstockinfo"));
    }
    // The desk as the window makes it: the rights of 2029, then the list.
    std::unique_ptr<TfmOutSettleChk> Open(const char* Rights = "123456")
    {
        // Rights is a string of single letters, each granting one right. "123456" holds them all,
        // while "12" lacks 3, the letter the review checks ask for. The rights go in before the
        // list is filled, and false is passed to RefreshReviewList so that no search dialog has to
        // be answered.
        auto desk = std::make_unique<TfmOutSettleChk>(nullptr);
        desk->ApplyReviewRights(QString::fromLatin1(Rights));
        desk->RefreshReviewList(false);
        return desk;
    }
    static QStringList Titles(QTableView* Grid)
    {
        QStringList out;
        const QHeaderView* h = Grid->horizontalHeader();
        // Walks the header by visual position and maps each one to its model column, so the result
        // is the order on screen. A column that is moved or hidden therefore changes this list,
        // although the model's own order stays the same.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!Grid->isColumnHidden(c))
                out << Grid->model()->headerData(c, Qt::Horizontal).toString();
        }
        return out;
    }
    static QStringList Shown(QTableView* Grid, const QString& Title)
    {
        // Finds a column by its visible title and returns its display texts row by row in the
        // model's current order, so a local sort shows up in the result. An unknown or hidden
        // title gives an empty list, and indexing into that would fail, so callers that use [0] or
        // [3] rely on the column being shown and the rows being there.
        QStringList out;
        const QAbstractItemModel* m = Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!Grid->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString() == Title)
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->index(r, c).data().toString();
        return out;
    }
    // Puts the cursor on the record with this serial number and content code. Both are needed,
    // since 192414 is listed twice, once for cash ("1") and once for securities ("2"). RecordAt
    // counts from 0 and SetRecNo from 1, hence r + 1. If nothing matches, the cursor stays where
    // it was and false comes back, which callers assert on before they click.
    static bool Go(TfmOutSettleChk& Desk, int Serial, const char* Content)
    {
        for (int r = 0; r < Desk.qryOutSettleChk->RecordCount(); ++r) {
            const TSettleRecord row = Desk.RecordAt(r);
            if (row.Int("l_serial_no") == Serial && row.Get("c_deal_type") == QLatin1String(Content)) {
                Desk.qryOutSettleChk->SetRecNo(r + 1);
                return true;
            }
        }
        return false;
    }
    static QString Value(const TkwPackage& P, const char* Name)
    {
        // Hands back only the text, so a field that is not in the package and one that is empty
        // can't be told apart by comparing with QString(): a null and an empty QString compare
        // equal.
        QString v;
        P.GetValue(QString::fromLatin1(Name), v);
        return v;
    }
    // The reason dialog answered with Remark and OK; its caption into Caption.
    static void AnswerReason(const QString& Remark, QString* Caption)
    {
        // Only arms the answer; the dialog appears later, inside the click. It therefore has to be
        // called before the click, which would otherwise wait on an open modal dialog. Caption is
        // kept as a plain pointer and written when the dialog opens, so the string must outlive
        // that click. The ASSERT leaves just this lambda, not the test that armed it.
        testing_support::WhenModal([Remark, Caption](QWidget* w) {
            auto* d = qobject_cast<bank::TfrmReasonDlg*>(w);
            ASSERT_NE(d, nullptr) << w->objectName().toStdString();
            *Caption = d->windowTitle() + QLatin1Char('|') + d->Section + QLatin1Char('|') + d->Prefix + QLatin1Char('|') +
                       d->CountKey;
            d->displayreason->setText(Remark);
            d->btnOkClick();
        });
    }
    // Reads the stored review state straight from the table, past the desk and its list, as
    // status:checker:remark. A record still waiting reads "1:0:", and one passed by chenjie with a
    // remark reads "2:5:同意".
    QString Status(int Serial, const char* Content)
    {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select c_check_status || ':' || l_check_operator || ':' || vc_remark from "
                                    "tchecksettle where l_serial_no = %1 and c_deal_type = '%2'")
                         .arg(Serial)
                         .arg(QLatin1String(Content)));
        q.Open();
        return q.Fields(0).AsString();
    }
    // The test clock's business date as a number, so 5 March 2027 would be 20270305. It is
    // compared with l_date, and the tests use it in place of the machine's date so that "entered
    // today" stays true on whatever day they run.
    static int Today() { return testing_support::TestBusinessDate().toString(u"yyyyMMdd").toInt(); }
};

// One request caught by a replaced Send: the service name and the request text parsed back into a
// package, so tests can look up fields by name instead of comparing raw text.
struct Sent {
    QString service;
    TkwPackage package;
};

TEST_F(SettleReviewDesk, ChenjieListsAdminsSubmissionsAndNarrowsThemInTheSearch)
{
    auto desk = Open();
    EXPECT_EQ(Titles(desk->dbehOutSettleChk),
              (QStringList{"选择",     "待交割序号", "原业务序号", "发生日期",     "发生时间", "交收内容",
                           "账户名称", "组合名称",   "委托方向",   "证券代码",     "证券名称", "市场",
                           "币种",     "发生金额",   "科目名称",   "科目发生金额", "发生数量", "成交编号",
                           "存单号",   "交易对手",   "操作员",     "备注",         "复核状态", "复核员",
                           "复核日期", "复核时间",   "原交收日期", "延期目标日期", "延期备注"}));
    // The serial numbers fix the row indexes used in the rest of the tests: row 0 is the deferral
    // 192415, rows 1 and 2 are the cash and the securities of 192414, and row 3 is the failure
    // 192410. A change in the list's order or in the demo data shifts each index after it.
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("待交割序号")),
              (QStringList{"192415", "192414", "192414", "192410"}));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("交收内容")),
              (QStringList{"交收延期", "资金交收", "证券交收", "交收失败"}));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("复核状态")), QStringList(4, QStringLiteral("未复核")));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("发生金额"))[1], QStringLiteral("400,400.00"));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("发生数量"))[2], QStringLiteral("4,000.000"));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("发生时间"))[0], QStringLiteral("10:10:00"));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("发生日期"))[0],
              testing_support::TestBusinessDate().toString(u"yyyy-MM-dd"));
    EXPECT_FALSE(Shown(desk->dbehOutSettleChk, QStringLiteral("延期目标日期"))[0].isEmpty());
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("存单号"))[3], QStringLiteral("CD2027001"));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("成交编号"))[1], QString()) << "41000 has no deal number";
    // chenjie may pass and refuse admin's rows, not delete them.
    EXPECT_TRUE(desk->btnChkOK->isEnabled());
    EXPECT_TRUE(desk->btnRefuse->isEnabled());
    EXPECT_FALSE(desk->btnDel->isEnabled());
    EXPECT_FALSE(desk->btnRB->isEnabled());

    // A click on a title sorts the list locally.
    desk->dbehOutSettleChk->sortByColumn(desk->qryOutSettleChk->FieldByName(QStringLiteral("l_serial_no")).Index(),
                                         Qt::AscendingOrder);
    // The sort moves the rows in the model itself, which is why Shown sees the new order.
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("待交割序号")),
              (QStringList{"192410", "192414", "192414", "192415"}));
    // A refresh lists them in the list's own order again, the title's marker gone, the cursor kept.
    desk->qryOutSettleChk->SetRecNo(1);
    // The spy is created after the sort, so it counts the resets of the refresh alone. Before that
    // the cursor was put on the first row of the ascending list, 192410. After the refresh that
    // record is the last row, and CurrentRecord still returns it, so the cursor follows the record
    // and not the row number.
    QSignalSpy resets(desk->dbehOutSettleChk->model(), &QAbstractItemModel::modelReset);
    desk->RefreshReviewList(false);
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("待交割序号")),
              (QStringList{"192415", "192414", "192414", "192410"}));
    EXPECT_EQ(desk->dbehOutSettleChk->horizontalHeader()->sortIndicatorSection(), -1);
    EXPECT_EQ(desk->CurrentRecord().Get("l_serial_no"), QStringLiteral("192410"));
    EXPECT_EQ(resets.count(), 2) << "the grid emptied and filled once, the rows not sorted by the title first";

    // "查询": failures only, then by the originating number (a quote in it stays text).
    struct Case {
        const char* contents;
        const char* original;
        QStringList serials;
    };
    // Contents takes a comma-separated list of content codes: "3" leaves the failure, and "1,2"
    // leaves both records of 192414. The number 192455 is the originating number of 192414 and
    // finds the same two. The last case would match every row if its quotes ended the text in the
    // query; as plain text it matches none.
    for (const Case& c : {Case{"3", "", {"192410"}}, Case{"1,2", "", {"192414", "192414"}},
                          Case{"", "192455", {"192414", "192414"}}, Case{"", "1' or '1'='1", {}}}) {
        // Armed anew for each case, as each click opens its own search dialog. Both fields are set
        // each time, the blank ones too, so nothing from the previous case narrows the next one.
        testing_support::WhenModal([&c](QWidget* w) {
            auto* s = qobject_cast<TfmSearchOutSettleChk*>(w);
            ASSERT_NE(s, nullptr);
            s->cboChkSettleCnt->SetValue(QString::fromLatin1(c.contents));
            s->edtConfirmSeq->setText(QString::fromLatin1(c.original));
            s->btnOkClick();
        });
        desk->btnSearch->click();
        EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("待交割序号")), c.serials) << c.contents << c.original;
    }
}

// Rows that share a code but not their market or security show each its own names, and a name
// changed since the last list shows changed in the next.
TEST_F(SettleReviewDesk, EachRowShowsTheNamesOfItsOwnKeys)
{
    // Copies of admin's 192414 (fund 1, 259901 interbank): 192491 in Shanghai, 192492 of 24国开05.
    bo_.exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                            "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                            "l_trade_date, l_settle_date, c_status, c_busin_class, c_cashsettle_flag, c_stocksettle_flag, "
                            "vc_inter_code) select n, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
                            "en_settle_balance, c_cash_direction, c_entrust_direction, m, l_trade_date, l_settle_date, "
                            "c_status, c_busin_class, c_cashsettle_flag, c_stocksettle_flag, i from tpendsettle, (select "
                            "192491 n, '1' m, vc_inter_code i from tpendsettle where l_serial_no = 192414 union all select "
                            "192492, c_market_no, '240205IB' from tpendsettle where l_serial_no = 192414) where "
                            "l_serial_no = 192414"));
    // The copies get a waiting cash submission by operator 1, admin, because the desk lists
    // submissions and not the pending settlements behind them. Without these rows 192491 and
    // 192492 would not appear.
    bo_.exec(QStringLiteral("insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, "
                            "en_occur_balance, l_operator_no, c_check_status) select l_serial_no, l_date, 100000, "
                            "l_busin_flag, '1', en_settle_balance, 1, '1' from tpendsettle where l_serial_no in (192491, "
                            "192492)"));
    // Collects, by serial number, the four name columns joined with a bar. 192414 has two rows,
    // and the later one replaces the earlier in the map. That loses nothing here, as both rows
    // stem from the same settlement and so have the same market, security and fund.
    const auto rows = [](TfmOutSettleChk& Desk) {
        QMap<QString, QString> out;
        const QStringList serials = Shown(Desk.dbehOutSettleChk, QStringLiteral("待交割序号"));
        QList<QStringList> columns;
        for (const char* title : {"市场", "证券代码", "证券名称", "账户名称"})
            columns << Shown(Desk.dbehOutSettleChk, QString::fromUtf8(title));
        for (int r = 0; r < serials.size(); ++r) {
            QStringList texts;
            for (const QStringList& column : columns)
                texts << column.value(r);
            out.insert(serials[r], texts.join(QLatin1Char('|')));
        }
        return out;
    };
    auto desk = Open();
    QMap<QString, QString> shown = rows(*desk);
    struct Case {
        const char* serial;
        const char* texts;
    };
    // The rows overlap on purpose. 192414 and 192491 share the code and differ in market, 192414
    // and 192492 share the market and differ in security, and 192492 and 192415 share the security
    // and differ in fund. A name looked up by only part of its key, or carried over from the row
    // before, would show up in one of them.
    for (const Case& c : {Case{"192414", "银行间|259901|25贴现国债01|恒远稳健增长混合"},
                          Case{"192491", "上海|259901|25贴现国债01|恒远稳健增长混合"},
                          Case{"192492", "银行间|240205|24国开05|恒远稳健增长混合"},
                          Case{"192415", "银行间|240205|24国开05|恒远价值精选股票"}})
        EXPECT_EQ(shown.value(QString::fromLatin1(c.serial)), QString::fromUtf8(c.texts)) << c.serial;

    // The same desk is kept across the rename, so the second list proves that names are not held
    // over from the first. The table is changed first, then the memory store refreshed, then the
    // list queried. 192415 belongs to another fund and has to keep its name.
    bo_.exec(QStringLiteral("update tfundinfo set vc_fund_name = '恒远稳健增长混合A' where l_fund_id = 1"));
    RefreshMemStore(QStringLiteral("tfundinfo"));
    desk->RefreshReviewList(false);
    shown = rows(*desk);
    EXPECT_EQ(shown.value(QStringLiteral("192414")), QStringLiteral("银行间|259901|25贴现国债01|恒远稳健增长混合A"));
    EXPECT_EQ(shown.value(QStringLiteral("192415")), QStringLiteral("银行间|240205|24国开05|恒远价值精选股票"));
}

// The style's check-box indicators a cell's painting asks for: "on" or "off" each.
class TickRecorder : public QProxyStyle {
public:
    // Notes the state of each item-view check box and then passes the call on, so the painting
    // itself is unchanged. The method is const in QStyle, which is why the record it adds to is
    // mutable.
    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget) const override
    {
        if (Element == PE_IndicatorItemViewItemCheck)
            Drawn << QString::fromLatin1(Option->state & State_On ? "on" : "off");
        QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    }
    mutable QStringList Drawn;
};

// What the grid draws beyond its texts: "选择" as a check box following the tick, the footer row
// with the count and the sums; Ctrl+Alt+P taken by the desk without effect.
TEST_F(SettleReviewDesk, TheGridDrawsTicksAndAFooterRow)
{
    auto desk = Open();
    QTableView* grid = desk->dbehOutSettleChk;
    desk->resize(1200, 500);
    desk->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(desk.get()));
    TickRecorder style;
    grid->setStyle(&style);
    const int tick = desk->qryOutSettleChk->FieldByName(QStringLiteral("b_check_flag")).Index();
    // Paints a single cell through its delegate into an image, so nothing depends on what the
    // screen shows. The rectangle is moved to the origin because the image starts there. Drawn is
    // cleared first to drop indicators from earlier painting of the window. The result joins the
    // indicators with the cell's text: "on|" means exactly one checked box and no text beside it,
    // and two boxes would give "on,on|".
    const auto painted = [&](int Row) {
        const QModelIndex cell = grid->model()->index(Row, tick);
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.widget = grid;
        option.rect = QRect(QPoint(0, 0), grid->visualRect(cell).size());
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        style.Drawn.clear();
        grid->itemDelegateForIndex(cell)->paint(&painter, option, cell);
        return style.Drawn.join(u',') + QLatin1Char('|') + cell.data().toString();
    };
    desk->SetTick(2, true);
    EXPECT_EQ(painted(2), QStringLiteral("on|"));
    EXPECT_EQ(painted(1), QStringLiteral("off|"));
    desk->SetAllTicks(false);
    EXPECT_EQ(painted(2), QStringLiteral("off|"));
    // setStyle does not take ownership, and the recorder is a local declared after the desk, so it
    // is destroyed before the grid. Without this reset the grid would be left pointing at a dead
    // style.
    grid->setStyle(nullptr);

    // The footer: the records counted, the shown amounts summed.
    const auto column = [&](const char* Field) {
        return desk->qryOutSettleChk->FieldByName(QString::fromLatin1(Field)).Index();
    };
    const auto sum = [&](const QString& Title) {
        double total = 0;
        for (const QString& t : Shown(grid, Title))
            total += QString(t).remove(u',').toDouble();
        return total;
    };
    EXPECT_TRUE(desk->footerStrip->isVisible());
    EXPECT_EQ(desk->footerStrip->TextOf(column("l_serial_no")), QStringLiteral("4"));
    EXPECT_EQ(desk->footerStrip->TextOf(column("en_occur_balance")).remove(u',').toDouble(),
              sum(QStringLiteral("发生金额")));
    EXPECT_EQ(desk->footerStrip->TextOf(column("l_occur_amount")), QStringLiteral("4,000.000"));
    EXPECT_EQ(desk->footerStrip->TextOf(column("vc_remark")), QString());

    // Key shortcuts reach an action only in the active window, so the window is activated and the
    // grid given the focus before the key is sent. The spy shows that the action was taken once,
    // and the unchanged count of 4 that it left the list alone.
    QSignalSpy taken(desk->act1, &QAction::triggered);
    desk->activateWindow();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(taken.count(), 1);
    EXPECT_EQ(desk->qryOutSettleChk->RecordCount(), 4);
}

TEST_F(SettleReviewDesk, TheButtonsAndTicksFollowTheRowTheOperatorAndTheReviewRight)
{
    const int today = Today();
    // Builds a record from just the four fields the row rules look at. Date 0 stands for today, so
    // only the case about an older entry has to name one.
    const auto row = [today](const char* Status, const char* Enterer, const char* Checker, int Date = 0) {
        TSettleRecord r;
        r.Set(QStringLiteral("c_check_status"), QString::fromLatin1(Status));
        r.Set(QStringLiteral("l_operator_no"), QString::fromLatin1(Enterer));
        r.Set(QStringLiteral("l_check_operator"), QString::fromLatin1(Checker));
        r.Set(QStringLiteral("l_date"), QString::number(Date ? Date : today));
        return r;
    };
    struct Case {
        TSettleRecord row;
        bool right;
        TReviewButtons buttons;
        bool tick;
    };
    const int yesterday = testing_support::TestBusinessDate().addDays(-1).toString(u"yyyyMMdd").toInt();
    // The four flags are pass, refuse, delete and trace back, judged for operator 5. In the second
    // case the operator's own record still has pass and refuse enabled; the refusal comes only
    // when the action runs. The tick is not simply "some button is enabled": a passed record
    // checked by operator 4 offers no button and can still be ticked. An entry from yesterday
    // allows nothing at all.
    const Case cases[] = {
        {row("1", "1", "0"), true, {true, true, false, false}, true},
        {row("1", "5", "0"), true, {true, true, true, false}, true},
        {row("1", "1", "0"), false, {false, false, false, false}, false},
        {row("1", "5", "0"), false, {false, false, true, false}, true},
        {row("2", "1", "5"), true, {false, false, false, true}, true},
        {row("2", "1", "4"), true, {false, false, false, false}, true},
        {row("3", "1", "5"), true, {false, false, false, false}, false},
        {row("4", "5", "0"), true, {false, false, false, false}, false},
        {row("1", "1", "0", yesterday), true, {false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReviewButtonStates(c.row, today, QStringLiteral("5"), c.right), c.buttons)
            << c.row.Get("c_check_status").toStdString() << c.row.Get("l_operator_no").toStdString() << c.right;
        EXPECT_EQ(ReviewTickAllowed(c.row, QString::number(today), QStringLiteral("5"), c.right), c.tick)
            << c.row.Get("c_check_status").toStdString() << c.row.Get("l_operator_no").toStdString() << c.right;
    }
    // The path depends on the business flag together with the content code. 72402 is grouped for
    // its cash ("1") but goes alone for its securities ("2"), while 71902 and 40101 are grouped
    // even with "2". Adding a flag to a path therefore means deciding it for each content.
    EXPECT_EQ(ReviewPathOf(40116, QStringLiteral("1")), TReviewPath::Paired);
    EXPECT_EQ(ReviewPathOf(71902, QStringLiteral("2")), TReviewPath::Grouped);
    EXPECT_EQ(ReviewPathOf(40101, QStringLiteral("2")), TReviewPath::Grouped);
    EXPECT_EQ(ReviewPathOf(72402, QStringLiteral("1")), TReviewPath::Grouped);
    EXPECT_EQ(ReviewPathOf(72402, QStringLiteral("2")), TReviewPath::Single);

    // The single checks, first refusal first.
    const auto rights = [](const QString& Missing) {
        return
            [Missing](const QString&, int Kind, const QString& Letter) { return QString::number(Kind) + Letter != Missing; };
    };
    struct Check {
        const char* action;
        TSettleRecord row;
        QString missing;
        int p30301;
        const char* told;
    };
    // The action codes are "2" pass, "3" refuse, "4" delete and "0" trace back, and an empty text
    // means the action may go ahead. Delete asks for letter 2 where pass and refuse ask for 3.
    // Passing one's own record is refused with p30301 at 0, and refusing one's own goes through
    // with it at 1. Trace back needs a passed record whose checker is the operator himself.
    const Check checks[] = {
        {"2", row("1", "1", "0", yesterday), "", 0, "录入日期小于当前系统日期，不能处理!"},
        {"2", row("1", "1", "0"), "13", 0, "您没有该账户的复核权限!"},
        {"3", row("1", "1", "0"), "23", 0, "您没有该资产单元的复核权限!"},
        {"4", row("1", "5", "0"), "32", 0, "您没有该组合的操作权限!"},
        {"2", row("2", "1", "5"), "", 0, "只允许操作未复核的记录!"},
        {"2", row("1", "5", "0"), "", 0, "不允许复核自己的操作记录!"},
        {"3", row("1", "5", "0"), "", 1, ""},
        {"4", row("2", "5", "0"), "", 0, "只允许删除未复核的记录!"},
        {"4", row("1", "1", "0"), "", 0, "只能删除自己的操作记录."},
        {"0", row("1", "1", "0"), "", 0, "只允许回溯复核通过的记录!"},
        {"0", row("2", "1", "4"), "", 0, "只能回溯复核自己的操作记录."},
        {"0", row("2", "1", "5"), "", 0, ""},
    };
    for (const Check& c : checks)
        EXPECT_EQ(ReviewRefusal(QString::fromLatin1(c.action), c.row, today, QStringLiteral("5"), c.p30301,
                                rights(c.missing), QStringLiteral("账户")),
                  QString::fromUtf8(c.told))
            << c.action << " " << c.told;

    // On the desk: a tick on admin's row without the review right is taken back.
    auto desk = Open("12");
    EXPECT_FALSE(desk->btnChkOK->isEnabled());
    // SetTick reports nothing, so the test reads the flag back. Row 0 was entered by admin:
    // without letter 3 chenjie can neither review nor delete it, and the tick does not stay.
    desk->SetTick(0, true);
    EXPECT_EQ(desk->RecordAt(0).Get("b_check_flag"), QStringLiteral("0"));
    auto reviewer = Open();
    reviewer->SetTick(2, true);
    EXPECT_EQ(reviewer->RecordAt(2).Get("b_check_flag"), QStringLiteral("1"));
    // One ticked row: the single action acts on it wherever the cursor stands.
    reviewer->qryOutSettleChk->First();
    EXPECT_FALSE(reviewer->HasMultipleTicks());
    EXPECT_EQ(reviewer->CurrentRecord().Get("c_deal_type"), QStringLiteral("2"));
}

// What each action sends: the single path with its remark, the grouped cash record after its
// question, a delete without check date and operator, the batch with its remarks and no dialog.
TEST_F(SettleReviewDesk, EachActionSendsItsPackage)
{
    QList<Sent> sent;
    // Takes the place of the service and reports success without changing the database. That is
    // what lets one test act several times on the same submissions: 192414 is still waiting after
    // it was "refused" further down.
    const auto capture = [&sent](const QString& Service, const QString& Request, QString&) {
        sent << Sent{Service, TkwPackage::CreateFromText(Request)};
        return 0;
    };
    auto desk = Open();
    desk->Send = capture;
    ASSERT_TRUE(Go(*desk, 192415, "4"));
    QString caption;
    AnswerReason(QStringLiteral("同意延期"), &caption);
    desk->btnChkOK->click();
    EXPECT_EQ(caption, QStringLiteral("请输入备注|Ririveduvir|OutSettleCheckReason2|CheckReasonCount2"));
    ASSERT_EQ(sent.size(), 1);
    QStringList names;
    for (int i = 0; i < sent[0].package.Count(); ++i)
        names << sent[0].package.Item(i).Name;
    // The lists are compared in order, so this fixes the sequence of the fields in the request as
    // well as their names. A field added to the package, or moved in it, has to be changed here
    // too.
    EXPECT_EQ(names, (QStringList{"l_serial_no", "l_date", "l_settle_flag", "c_deal_type", "en_occur_balance",
                                  "en_subject_balance", "l_occur_amount", "l_operator_no", "l_subject_no", "c_check_status",
                                  "vc_remark", "l_check_date", "l_check_operator", "l_original_settle_date",
                                  "l_deferred_settle_date", "vc_deferred_remark", "l_trade_date", "en_price"}));
    EXPECT_EQ(sent[0].service, QStringLiteral("svc_SettleChk"));
    EXPECT_EQ(Value(sent[0].package, "c_check_status"), QStringLiteral("2"));
    EXPECT_EQ(Value(sent[0].package, "vc_remark"), QStringLiteral("同意延期"));
    EXPECT_EQ(Value(sent[0].package, "l_check_date"), QString::number(Today()));
    EXPECT_EQ(Value(sent[0].package, "l_check_operator"), QStringLiteral("5"));
    // The request carries two operators: l_operator_no stays the one who entered the record (1),
    // and l_check_operator is the reviewer (5). The deferral's own remark likewise travels beside
    // the reviewer's in a field of its own.
    EXPECT_EQ(Value(sent[0].package, "l_operator_no"), QStringLiteral("1"));
    EXPECT_EQ(Value(sent[0].package, "vc_deferred_remark"), QStringLiteral("分销款延期到账"));

    // The cash record asks for its batch first, then its remark, and sends the batch's records.
    sent.clear();
    ASSERT_TRUE(Go(*desk, 192414, "1"));
    QStringList seen;
    // Two dialogs follow one another inside a single click. The answer to the reason dialog is
    // armed from within the question's handler, before Yes is clicked, because the reason dialog
    // comes up only after that.
    testing_support::WhenModal([&seen, &caption](QWidget* w) {
        seen << testing_support::BoxText(w);
        AnswerReason(QStringLiteral("拒绝"), &caption);
        testing_support::Child<QAbstractButton>(w, "btnYes")->click();
    });
    desk->btnRefuse->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("将同时复核拒绝原业务序号为[192455]的记录，是否继续？")))
        << seen[0].toStdString();
    // The group of 192455 is made up of records of the same content. The securities submission of
    // 192414 has that originating number too, yet only the cash record is sent. Its amount goes
    // out as the bare number 400400, without the grouping and decimals of the grid.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(Value(sent[0].package, "c_deal_type"), QStringLiteral("1"));
    EXPECT_EQ(Value(sent[0].package, "c_check_status"), QStringLiteral("3"));
    EXPECT_EQ(Value(sent[0].package, "en_occur_balance"), QStringLiteral("400400"));
    EXPECT_EQ(Value(sent[0].package, "vc_remark"), QStringLiteral("拒绝"));
    sent.clear();

    // admin deletes his own: no check date or operator.
    Be("1");
    auto own = Open();
    own->Send = capture;
    ASSERT_TRUE(Go(*own, 192410, "3"));
    EXPECT_TRUE(own->btnDel->isEnabled());
    AnswerReason(QString(), &caption);
    own->btnDel->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(Value(sent[0].package, "c_check_status"), QStringLiteral("4"));
    EXPECT_EQ(Value(sent[0].package, "l_check_date"), QString());
    EXPECT_EQ(Value(sent[0].package, "l_check_operator"), QString());

    // chenjie's batch: the securities and the failure ticked, no dialog, "批量" + the action.
    Be("5");
    sent.clear();
    auto batch = Open();
    batch->Send = capture;
    // Two ticks turn the button into a batch: no reason dialog is armed here, and none may open.
    // Only the ticked rows 2 and 3 are sent, in list order, although the cursor has not been
    // placed on either of them.
    batch->SetTick(2, true);
    batch->SetTick(3, true);
    batch->btnRefuse->click();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(Value(sent[0].package, "c_deal_type"), QStringLiteral("2"));
    EXPECT_EQ(Value(sent[1].package, "c_deal_type"), QStringLiteral("3"));
    EXPECT_EQ(Value(sent[0].package, "vc_remark"), QStringLiteral("批量复核拒绝"));
}

// Through the real service: chenjie passes the deferral and refuses the failure; the list shows
// it; admin's own pass is stopped by the desk and, sent bare, by the service.
TEST_F(SettleReviewDesk, ChenjiePassesAndRefusesAndAdminCannotPassHisOwn)
{
    // Send is left as the desk sets it, so these clicks reach the service and change the table.
    auto desk = Open();
    ASSERT_TRUE(Go(*desk, 192415, "4"));
    QString caption;
    AnswerReason(QStringLiteral("同意"), &caption);
    desk->btnChkOK->click();
    EXPECT_EQ(Status(192415, "4"), QStringLiteral("2:5:同意"));
    // The list was queried again after the pass and 192415 has dropped out of it, so the next
    // record is looked up afresh and not taken by its old row index.
    ASSERT_TRUE(Go(*desk, 192410, "3"));
    AnswerReason(QStringLiteral("不同意"), &caption);
    desk->btnRefuse->click();
    EXPECT_EQ(Status(192410, "3"), QStringLiteral("3:5:不同意"));
    EXPECT_EQ(Shown(desk->dbehOutSettleChk, QStringLiteral("待交割序号")), (QStringList{"192414", "192414"}))
        << "the search keeps to the waiting ones";
    EXPECT_EQ(desk->dsOutSettleChk->index(0, 0).data(Qt::ForegroundRole), QVariant());

    Be("1");
    auto own = Open();
    ASSERT_TRUE(Go(*own, 192414, "2"));
    EXPECT_TRUE(own->btnChkOK->isEnabled()) << "admin holds the review right";
    QStringList seen;
    // The refusal is raised by the desk's own check at the moment of the click, although the
    // button was enabled. Exactly one box is expected and no reason dialog is armed, since the
    // check comes before the remark is asked for.
    testing_support::AnswerBoxes(&seen, 1);
    own->btnChkOK->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("不允许复核自己的操作记录!")});
    // The same pass built by hand and sent past the desk, with admin as checker of the record he
    // entered. The service has to return something other than 0, and the row has to stay at
    // "1:0:", so the rule does not rest on the desk alone.
    TkwPackage bare;
    bare.SetValue(QStringLiteral("l_serial_no"), QStringLiteral("192414"));
    bare.SetValue(QStringLiteral("c_deal_type"), QStringLiteral("2"));
    bare.SetValue(QStringLiteral("l_settle_flag"), QStringLiteral("72402"));
    bare.SetValue(QStringLiteral("c_check_status"), QStringLiteral("2"));
    bare.SetValue(QStringLiteral("l_check_operator"), QStringLiteral("1"));
    QString reply;
    EXPECT_NE(CallService(QStringLiteral("svc_SettleChk"), bare.GetText(), reply), 0);
    EXPECT_EQ(Status(192414, "2"), QStringLiteral("1:0:"));
}

// The grouped path of a TA record by its fund's TA settlement type (a batch row: no dialog,
// "批量处理"), and the paired path of a penalty-interest record and its partner, with both
// halves ticked in one batch.
TEST_F(SettleReviewDesk, TaGroupsAndPenaltyPairsSendTheirRecords)
{
    // A dividend of fund 1 due with its two subscriptions; the three filed for their cash review.
    bo_.exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                            "l_basecombi_id, en_settle_balance, c_cash_direction, c_market_no, l_trade_date, l_settle_date, "
                            "c_status, c_busin_class, c_cashsettle_flag, c_stocksettle_flag) select 192499, l_date, "
                            "'192469', 71909, 1, 111, 1000, '1', '6', l_trade_date, l_settle_date, '1', 'A', '3', '0' "
                            "from tpendsettle where l_serial_no = 192404"));
    bo_.exec(QStringLiteral("insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, "
                            "en_occur_balance, l_operator_no, c_check_status) select l_serial_no, l_date, 110000 + "
                            "l_serial_no % 100, l_busin_flag, '1', en_settle_balance, 1, '1' from tpendsettle where "
                            "l_serial_no in (192404, 192405, 192499)"));
    QList<Sent> sent;
    const auto capture = [&sent](const QString& Service, const QString& Request, QString&) {
        sent << Sent{Service, TkwPackage::CreateFromText(Request)};
        return 0;
    };
    struct Case {
        const char* type;
        QStringList serials;
    };
    // Each case starts from the same subscription 192404 of fund 1 and changes only the fund's
    // settlement type. Type 1 takes the two subscriptions and the dividend together, type 0 the
    // two subscriptions without the dividend, and type 2 the record by itself.
    for (const Case& c :
         {Case{"1", {"192404", "192405", "192499"}}, Case{"0", {"192404", "192405"}}, Case{"2", {"192404"}}}) {
        bo_.exec(
            QStringLiteral("update tfundinfo set c_tasettle_type = '%1' where l_fund_id = 1").arg(QLatin1String(c.type)));
        auto desk = Open();
        desk->Send = capture;
        sent.clear();
        ASSERT_TRUE(Go(*desk, 192404, "1"));
        // The second argument marks the call as part of a batch, so the grouped path asks no
        // question and opens no reason dialog; none is armed here.
        EXPECT_EQ(desk->ReviewRecord(QStringLiteral("2"), true), 0) << c.type;
        QStringList serials;
        for (const Sent& each : sent)
            serials << Value(each.package, "l_serial_no");
        // Sorted before comparing, so the test fixes which records go out and not their sequence.
        serials.sort();
        EXPECT_EQ(serials, c.serials) << "TA type " << c.type;
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(Value(sent[0].package, "vc_remark"), QStringLiteral("批量处理"));
    }

    // The deposit due tomorrow with its penalty interest: 40116 (its own amount) and 40228.
    bo_.exec(QStringLiteral(
        "insert into totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class, "
        "c_judge_available, c_execute_type, c_cahsettle_flag, c_secrsettle_flag, l_settle_flag, l_settle_fail_flag, "
        "c_settle_process) values ('settle_40116', '', '', 40116, '5', '9', '0', '1', '0', '0', 40116, 0, '3'), "
        "('settle_40228', '', '', 40228, '5', '9', '0', '1', '0', '0', 40228, 0, '3')"));
    bo_.exec(QStringLiteral("insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, "
                            "en_occur_balance, l_operator_no, c_check_status) select 192410, l_date, t, f, '1', b, 1, '1' "
                            "from tpendsettle, (select 120000 t, 40116 f, 1250 b union all select 120001, 40228, "
                            "5026250) where l_serial_no = 192410"));
    auto desk = Open();
    desk->Send = capture;
    // Go can't be used here, since both halves of the pair have serial 192410 and content "1" and
    // differ only in l_settle_flag. This looks for the flag instead, moves the cursor there and
    // returns the row counted from 0, or -1 if there is none. The row index is what SetTick takes.
    const auto goFlag = [&desk](const char* Flag) {
        for (int r = 0; r < desk->qryOutSettleChk->RecordCount(); ++r)
            if (desk->RecordAt(r).Get("l_settle_flag") == QLatin1String(Flag)) {
                desk->qryOutSettleChk->SetRecNo(r + 1);
                return r;
            }
        return -1;
    };
    struct Pair {
        const char* flag;
        const char* sentFlag;
        const char* balance;
        const char* otherFlag;
        const char* otherBalance;
    };
    // Both starting points must lead to the same single request. Whether the cursor is on 40116 or
    // on 40228, the request names 40228 with 5026250 as the main record and puts 40116 with 1250
    // into the l_other_ and en_other_ fields. Unlike the TA group, the pair carries the batch
    // remark of its action.
    for (const Pair& c :
         {Pair{"40116", "40228", "5026250", "40116", "1250"}, Pair{"40228", "40228", "5026250", "40116", "1250"}}) {
        sent.clear();
        ASSERT_GE(goFlag(c.flag), 0) << c.flag;
        EXPECT_EQ(desk->ReviewRecord(QStringLiteral("3"), true), 0);
        ASSERT_EQ(sent.size(), 1) << c.flag;
        EXPECT_EQ(Value(sent[0].package, "l_settle_flag"), QString::fromLatin1(c.sentFlag)) << c.flag;
        EXPECT_EQ(Value(sent[0].package, "en_occur_balance"), QString::fromLatin1(c.balance)) << c.flag;
        EXPECT_EQ(Value(sent[0].package, "l_other_busin_flag"), QString::fromLatin1(c.otherFlag)) << c.flag;
        EXPECT_EQ(Value(sent[0].package, "en_other_busin_balance"), QString::fromLatin1(c.otherBalance)) << c.flag;
        EXPECT_EQ(Value(sent[0].package, "vc_remark"), QStringLiteral("批量复核拒绝"));
    }
    // Both halves ticked: the back office decides both on the first request; the second half
    // finds its stored status already the action's and sends nothing.
    sent.clear();
    // Plays the back office deciding both halves on the first request. The update is essential:
    // the desk skips the second half because it finds the status already stored, so a stub that
    // only recorded requests would not show this.
    desk->Send = [&](const QString& Service, const QString& Request, QString& Reply) {
        capture(Service, Request, Reply);
        bo_.exec(QStringLiteral("update tchecksettle set c_check_status = '3' where l_serial_no = 192410 and "
                                "l_settle_flag in (40116, 40228)"));
        return 0;
    };
    desk->SetTick(goFlag("40116"), true);
    desk->SetTick(goFlag("40228"), true);
    desk->btnRefuse->click();
    EXPECT_EQ(sent.size(), 1) << "one request for the pair";
    // The stub writes the status and nothing else, so the checker stays 0 and the remark empty.
    EXPECT_EQ(Status(192410, "1"), QStringLiteral("3:0:"));
}

// A transfer's two legs reviewed together by their originating number, a quote in it; a leg of
// another number stays out.
TEST_F(SettleReviewDesk, ATransfersLegsGoTogetherByTheirNumberWithAQuote)
{
    // Makes three records: 192491 and 192492 with the number T'1 and the flags 40101 and 40102,
    // and 192493 with the number T and the flag 40102. The doubled quote in the SQL stands for one
    // quote in the value. 192493 is there to catch a lookup that cuts the number off at the quote,
    // as that would find T.
    bo_.exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                            "l_basecombi_id, en_settle_balance, c_cash_direction, c_market_no, l_trade_date, l_settle_date, "
                            "c_status, c_busin_class, c_cashsettle_flag, c_stocksettle_flag) select 192490 + k, l_date, "
                            "n, f, 1, 111, 1000, '1', '6', l_trade_date, l_settle_date, '1', 'A', '3', '0' from "
                            "tpendsettle, (select 1 k, 'T''1' n, 40101 f union all select 2, 'T''1', 40102 union all "
                            "select 3, 'T', 40102) where l_serial_no = 192404"));
    bo_.exec(QStringLiteral("insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, "
                            "en_occur_balance, l_operator_no, c_check_status) select l_serial_no, l_date, 110000 + "
                            "l_serial_no % 100, l_busin_flag, '1', en_settle_balance, 1, '1' from tpendsettle where "
                            "l_serial_no in (192491, 192492, 192493)"));
    QStringList serials;
    auto desk = Open();
    desk->Send = [&serials](const QString&, const QString& Request, QString&) {
        QString v;
        TkwPackage::CreateFromText(Request).GetValue(QStringLiteral("l_serial_no"), v);
        serials << v;
        return 0;
    };
    ASSERT_TRUE(Go(*desk, 192491, "1"));
    EXPECT_EQ(desk->ReviewRecord(QStringLiteral("2"), true), 0);
    serials.sort();
    EXPECT_EQ(serials, (QStringList{QStringLiteral("192491"), QStringLiteral("192492")}));
}

// With cash linkage in use a cash trace-back first cancels the settlement linkage: refused (the
// record itself was traced back), it is told and nothing is sent.
TEST_F(SettleReviewDesk, ACashTraceBackWhoseLinkageIsRefusedSendsNothing)
{
    // Has to come before Be below. SetUp has already loaded tsysparameter into the memory store,
    // and the second Be reloads it with the new value.
    bo_.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (60301, "
                            "'1', '')"));
    bo_.exec(QStringLiteral("insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, "
                            "en_occur_balance, l_operator_no, c_check_status, l_check_operator, l_check_date) select "
                            "192413, l_date, 130000, 40228, '1', en_settle_balance, 1, '2', 5, l_date from tpendsettle "
                            "where l_serial_no = 192413"));
    Be("5");
    QList<Sent> sent;
    // Assembled by hand in place of Open, so that the replaced Send is there before the list is
    // first queried.
    auto desk = std::make_unique<TfmOutSettleChk>(nullptr);
    desk->Send = [&sent](const QString& Service, const QString& Request, QString&) {
        sent << Sent{Service, TkwPackage::CreateFromText(Request)};
        return 0;
    };
    desk->ApplyReviewRights(QStringLiteral("123456"));
    desk->RefreshReviewList(false);
    testing_support::WhenModal([](QWidget* w) {
        auto* s = qobject_cast<TfmSearchOutSettleChk*>(w);
        ASSERT_NE(s, nullptr);
        // The opening list holds only waiting records, so the passed one has to be searched for by
        // status "2" before it can be selected and traced back.
        s->cboChkSettleStatus->SetValue(QStringLiteral("2"));
        s->btnOkClick();
    });
    desk->btnSearch->click();
    ASSERT_TRUE(Go(*desk, 192413, "1"));
    ASSERT_TRUE(desk->btnRB->isEnabled()) << "chenjie's own pass of today";
    QString caption;
    AnswerReason(QString(), &caption);
    QStringList seen;
    // Both answers are armed before the click: the reason dialog is answered first, then the box
    // with the failure is read. The linkage is cancelled before the request is sent, so when that
    // is refused the action ends there and sent stays empty.
    testing_support::AnswerBoxes(&seen, 1, nullptr, true);
    desk->btnRB->click();
    ASSERT_EQ(seen.size(), 1);
    // Carriage returns are taken out before comparing, so the expected text can be written with
    // plain line feeds. Only the start is checked, which leaves room for further text after the
    // message.
    EXPECT_TRUE(QString(seen[0])
                    .remove(QLatin1Char('\r'))
                    .startsWith(QStringLiteral("提示|回溯复核失败\n该记录已经被回溯，不能做资金联动")))
        << seen[0].toStdString();
    EXPECT_TRUE(sent.isEmpty());
}

// A refused request is told by its kind; the list is queried again all the same.
TEST_F(SettleReviewDesk, ARefusedRequestIsToldByItsKind)
{
    struct Case {
        const char* reply;
        const char* told;
    };
    // ORA-00054 is Oracle's error for a row or table locked by another session. It is turned into
    // a request to try again later, and the raw text is not part of what is expected. Other
    // replies are shown as they came, after a general line saying the action failed.
    for (const Case& c : {Case{"ORA-00054: 记录正被其他操作员处理", "提示|请稍后再处理，其他操作员正在操作!"},
                          Case{"没有待复核的记录", "提示|操作失败!\n没有待复核的记录"}}) {
        auto desk = Open();
        int calls = 0;
        desk->Send = [&](const QString&, const QString&, QString& Reply) {
            ++calls;
            Reply = QString::fromUtf8(c.reply);
            return -1;
        };
        ASSERT_TRUE(Go(*desk, 192415, "4"));
        QString caption;
        AnswerReason(QStringLiteral("同意"), &caption);
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1, nullptr, true);
        desk->btnChkOK->click();
        // One call means the desk does not send the request again by itself, not even when the
        // record was only locked for the moment. Repeating it is left to the operator.
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(QString(seen[0]).remove(QLatin1Char('\r')).startsWith(QString::fromUtf8(c.told)))
            << seen[0].toStdString();
        EXPECT_EQ(Status(192415, "4"), QStringLiteral("1:0:")) << "nothing changed";
    }
}

}  // namespace
