// "成交信息" of the settlement desk: the basic-information group laid out column by column with
// the captions of an outright deal or a repo, the deal order's accounts and a repo's pledged bonds
// read from the demo back office, and the own deal row of a record without a deal order.
#include "otc/settle/dealinfo.h"
#include "otc/settle/outsettlemg.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QTest>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace otc;

namespace {

// Checks the settlement desk from its layout helpers up to whole screens driven by mouse, keyboard
// and menu. The first three tests need no database: they call DealLabelFor and run TDisplayManager
// over plain group boxes. The others share the OutSettleDeal fixture, which loads the cached
// tables and sets the operator; then they build a TfmOutSettleMg, move its list with Locate and
// read the widgets, grids or generated SQL that follow the current record. Where a test changes
// the database through bo_, the change reaches the desk by a later RefreshMemStore, by
// RefreshSettleList or by building the desk afterwards, so the order of these steps matters.
TEST(DealLabels, ByKindOfDeal)
{
    struct Case {
        const char* Field;
        bool Repo;
        const char* Label;
        bool Visible;
    };
    // The same field appears with Repo false and true where the kind of deal matters: "交割日"
    // becomes "首期交割日:" for a repo, while "债券代码" keeps its caption and is merely hidden. A hidden
    // field still has a caption to compare.
    const Case cases[] = {
        {"交割日", false, "交割日:", true},
        {"交割日", true, "首期交割日:", true},
        {"结算方式", true, "首期结算方式:", true},
        {"交割金额(元)", false, "交割金额(元):", true},
        {"交割金额(元)", true, "首期交割金额(元):", true},
        {"债券代码", false, "债券代码:", true},
        {"债券代码", true, "债券代码:", false},
        {"券面总额(万元)", true, "券面总额(万元):", false},
        {"到期交割日", false, "到期交割日:", false},
        {"到期交割金额(元)", true, "到期交割金额(元):", true},
        {"交易员", true, "交易员:", true},
    };
    for (const Case& c : cases) {
        // The caption passed in is "交易员:" for every field, so the other rows prove that their
        // label comes from the field's name and the kind of deal. "交易员" itself gets the passed
        // caption back.
        const TDealLabel d = DealLabelFor(QString::fromUtf8(c.Field), QStringLiteral("交易员:"), c.Repo);
        EXPECT_EQ(d.Label, QString::fromUtf8(c.Label)) << c.Field << " repo " << c.Repo;
        EXPECT_EQ(d.Visible, c.Visible) << c.Field << " repo " << c.Repo;
    }
}

TEST(DisplayManager, PlacesTheShownEditsColumnByColumnUpToTheFirstMissingOrder)
{
    QGroupBox box;
    box.resize(623, 210);
    QLineEdit* e[8];
    // The last argument is the edit's place in the order. The eighth edit gets 9 instead of 7,
    // which leaves a gap after 6.
    for (int i = 0; i < 8; ++i)
        e[i] = NewLabeledEdit(&box, QStringLiteral("f%1:").arg(i), i == 7 ? 9 : i);
    auto* bare = new QLineEdit(&box);  // no label: hidden by the desk's rule
    // Takes order 2, which e[2] gives up for 20 on the next line. Order 2 therefore exists, so the
    // walk goes on, but its edit has no label.
    bare->setProperty("TabOrder", 2);
    e[2]->setProperty("TabOrder", 20);
    e[3]->hide();
    // Rows of 24 pixels, columns of 220, three rows to a column.
    TDisplayManager m(&box, 24, 220, 3);
    int asked = 0;
    // Called for an edit before it gets its place, so an edit hidden here uses up no row. The
    // count also includes e[3], which was hidden beforehand.
    m.OnArrangeControl = [&](QWidget* W) {
        ++asked;
        if (!EditLabel(qobject_cast<QLineEdit*>(W)))
            W->hide();
    };
    m.Arrange();
    // Orders 0, 1, the bare edit at 2, 3 (hidden), 4, 5, 6; 7 and 8 are missing, so 9 is not reached.
    EXPECT_EQ(asked, 7);
    EXPECT_TRUE(bare->isHidden());
    // Edits are aligned by their right and bottom edges, so the expected corners are computed from
    // the real size, which depends on the style and font. The size of e[0] stands for the other
    // placed edits.
    const int w = e[0]->width(), h = e[0]->height();
    // Right edges lie at 10 + 220 = 230 and 10 + 440 = 450, bottoms at 32, 56 and 80. With orders
    // 2 and 3 hidden, e[4] moves up to the third row, and e[5] starts the second column.
    const std::pair<QLineEdit*, QPoint> placed[] = {{e[0], {230 - w, 32 - h}},
                                                    {e[1], {230 - w, 56 - h}},
                                                    {e[4], {230 - w, 80 - h}},
                                                    {e[5], {450 - w, 32 - h}},
                                                    {e[6], {450 - w, 56 - h}}};
    for (const auto& [edit, at] : placed) {
        EXPECT_EQ(edit->pos(), at) << edit->objectName().toStdString();
        EXPECT_LT(EditLabel(edit)->geometry().right(), edit->x()) << "the label left of its edit";
    }
    // A child widget starts at (0, 0) in its parent, so this position means that Arrange never
    // moved it.
    EXPECT_EQ(e[7]->pos(), QPoint(0, 0)) << "after the gap nothing is placed";
    {
        // Under a title the first row and its label start below the title's text.
        QGroupBox titled(QStringLiteral("交易基本信息"));
        titled.resize(623, 210);
        QLineEdit* first = NewLabeledEdit(&titled, QStringLiteral("指令下达人:"), 0);
        TDisplayManager(&titled, 24, 220, 6).Arrange();
        EXPECT_GE(EditLabel(first)->y(), titled.fontMetrics().height());
        EXPECT_GE(first->y(), titled.fontMetrics().height());
    }
    // Zero sizes come from the box: a third of its width less the frame, its height by rows.
    TDisplayManager d(&box, 0, 0, 0);
    // A row count of 0 becomes 1. The column is then 600 / 3 = 200 pixels wide, and the single row
    // takes the whole 180 pixels of height.
    EXPECT_EQ(d.Rows(), 1);
    EXPECT_EQ(d.ColumnWidth(), (623 - 23) / 3);
    EXPECT_EQ(d.RowHeight(), 210 - 30);
}

TEST(DisplayManager, WidensAColumnForATextLongerThanItsEdits)
{
    QGroupBox box;
    box.resize(623, 210);
    QLineEdit* e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = NewLabeledEdit(&box, QStringLiteral("业务分类:"), i);
    e[1]->setText(QStringLiteral("现券及质押式回购现券及质押式回购"));
    e[3]->setText(QStringLiteral("见款付券"));
    // Two rows to a column: e[0] and e[1] share the first column with the long text, e[2] and e[3]
    // the second with the short one.
    TDisplayManager m(&box, 24, 220, 2);
    m.Arrange();
    const int wide = EditWidthFor(e[1], 0);
    // A precondition for the rest: if the font let the text fit, the widths below would prove
    // nothing about widening, so the test stops here.
    ASSERT_GT(wide, 120) << "the text is longer than the designed edit";
    // The column's edits share the long text's width; the next column moves right by as much.
    EXPECT_EQ(e[0]->width(), wide);
    EXPECT_EQ(e[1]->width(), wide);
    EXPECT_EQ(e[3]->width(), 100) << "a short text keeps the designed width";
    // The widened column is the edit, its label and 13 pixels of spacing. With an edit of 240 and
    // a label of 60 it is 240 + 3 + 60 + 10 = 313, so the first right edge is at 323 and the
    // second at 323 + 220 = 543.
    const int first = wide + 3 + EditLabel(e[1])->width() + 10;
    // QRect::right() is the last pixel inside the rectangle, one less than x plus width, hence the
    // + 1.
    EXPECT_EQ(e[1]->geometry().right() + 1, 10 + first);
    EXPECT_EQ(e[3]->geometry().right() + 1, 10 + first + 220);
    EXPECT_GE(EditLabel(e[3])->x(), e[1]->geometry().right()) << "the next column's caption clear of the edit";
    // The box's minimum width grows with the columns and keeps 10 pixels at the right, 553 in the
    // example above, so shrinking the window cannot cut off the last column.
    EXPECT_EQ(box.minimumWidth(), 10 + first + 220 + 10);
}

// Runs its tests as operator 1 on freshly loaded caches. The static readers turn widgets and grids
// into plain strings, so that a failed comparison prints what the screen held.
class OutSettleDeal : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral(
            "topmenurights,tbusinflag,tsysparameter,ttraderival,tdictionary,tstockinfo,topfundright,toperator"));
        ActAs(QStringLiteral("1"));
        // The two rights tables are loaded again after ActAs, because the load above ran before
        // the operator was set. Keep this order.
        RefreshMemStore(QStringLiteral("topmenurights,topfundright"));
    }
    // Tells a missing edit, a hidden one and an empty one apart. It asks isHidden() and not
    // isVisible(), since several tests never show the desk, and every child of an unshown window
    // counts as not visible.
    static QString Field(TfmOutSettleMg& Desk, const char* Caption)
    {
        QLineEdit* e = Desk.DealField(QString::fromUtf8(Caption));
        return !e ? QStringLiteral("<none>") : e->isHidden() ? QStringLiteral("<hidden>") : e->text();
    }
    static QString Label(TfmOutSettleMg& Desk, const char* Caption)
    {
        QLabel* l = EditLabel(Desk.DealField(QString::fromUtf8(Caption)));
        return l ? l->text() : QString();
    }
    // One string for each row, its cells joined by "|" in the model's column order, which need not
    // be the order on screen if columns were moved. Hidden columns are left out.
    static QStringList Rows(QTableView* Grid)
    {
        QStringList out;
        const QAbstractItemModel* m = Grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!Grid->isColumnHidden(c))
                    cells << m->index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Skips the same hidden columns as Rows, so a title and a cell at the same position belong
    // together.
    static QStringList Titles(QTableView* Grid)
    {
        QStringList out;
        for (int c = 0; c < Grid->model()->columnCount(); ++c)
            if (!Grid->isColumnHidden(c))
                out << Grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

TEST_F(OutSettleDeal, TheBondBuyAndTheRepoShowTheirDealOrdersAndTheRepoItsBonds)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    // The page is activated before the record is located, because the deal is loaded while this
    // page is active. With another page in front, DealSerial is 0, as checked further down.
    desk.pgcSettle->SetActivePage(desk.tsDeal);
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    EXPECT_EQ(desk.DealSerial, 192401);
    EXPECT_EQ(Field(desk, "资金账号户名"), QStringLiteral("恒远稳健收益债券基金"));
    EXPECT_EQ(Field(desk, "资金开户行"), QStringLiteral("中国银行上海分行"));
    EXPECT_EQ(Field(desk, "托管帐号"), QStringLiteral("A0001000101"));
    EXPECT_EQ(Field(desk, "托管机构"), QStringLiteral("恒远基金管理有限公司"));
    EXPECT_EQ(Field(desk, "对方资金账号"), QStringLiteral("6222000100020003"));
    EXPECT_EQ(Field(desk, "对方托管账户户名"), QStringLiteral("东江银行自营"));
    EXPECT_EQ(Field(desk, "交易员"), QStringLiteral("赵敏"));
    EXPECT_EQ(Field(desk, "债券名称"), QStringLiteral("24附息国债01"));
    EXPECT_EQ(Field(desk, "券面总额(万元)"), QStringLiteral("100"));
    // The face is in units of ten thousand yuan and this amount in yuan: a face of 100 is
    // 1,000,000 yuan, bought for 1,012,500.00.
    EXPECT_EQ(Field(desk, "交割金额(元)"), QStringLiteral("1,012,500.00"));
    EXPECT_EQ(Field(desk, "到期交割日"), QStringLiteral("<hidden>"));
    EXPECT_EQ(Label(desk, "交割日"), QStringLiteral("交割日:"));
    EXPECT_TRUE(desk.pnlMortagage->isHidden());

    // The same desk moves from the outright deal to the repo, so captions, hidden fields and the
    // bonds panel must all switch on existing widgets.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    EXPECT_EQ(Label(desk, "交割日"), QStringLiteral("首期交割日:"));
    EXPECT_EQ(Field(desk, "债券代码"), QStringLiteral("<hidden>"));
    EXPECT_EQ(Field(desk, "到期交割金额(元)"), QStringLiteral("2,001,013.70"));
    // The deal order's codes and yyyymmdd dates read as names and dates.
    EXPECT_EQ(Field(desk, "到期结算方式"), QStringLiteral("见款付券"));
    // Checks the form of the date, not a fixed day. A raw text such as 20270105 has no dashes and
    // would not parse.
    EXPECT_TRUE(QDate::fromString(Field(desk, "到期交割日"), QStringLiteral("yyyy-MM-dd")).isValid())
        << Field(desk, "到期交割日").toStdString();
    ASSERT_FALSE(desk.pnlMortagage->isHidden());
    EXPECT_EQ(Titles(desk.dbehMortagage), (QStringList{"债券代码", "债券名称", "折算比率", "券面总额（万元）"}));
    EXPECT_EQ(Rows(desk.dbehMortagage), (QStringList{"240205|24国开05|95.00|150.00", "240001|24附息国债01|98.00|70.00"}));
    // The basic group: the repo's nine in two columns, the second column right of the first.
    EXPECT_GT(desk.DealField(QStringLiteral("到期交割日"))->x(), desk.DealField(QStringLiteral("交割日"))->x());

    // Another page active: a new interbank record waits for the page, an outside one empties it.
    desk.pgcSettle->SetActivePage(desk.tsDetail);
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192404));
    EXPECT_EQ(desk.DealSerial, 0);
    EXPECT_EQ(Field(desk, "资金账号户名"), QString());
    desk.pgcSettle->SetActivePage(desk.tsDeal);
    EXPECT_EQ(Field(desk, "资金账号户名"), QString()) << "an open-fund record has no interbank deal";
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    // Plants a marker in the edit. Loading the deal overwrites it, so its survival after
    // ShowDealInfo shows that nothing was loaded, and its loss after RefreshSettleList shows that
    // the deal was.
    desk.DealField(QStringLiteral("资金账号"))->setText(QStringLiteral("kept"));
    desk.ShowDealInfo();
    EXPECT_EQ(Field(desk, "资金账号"), QStringLiteral("kept")) << "the same record is not loaded again";
    desk.RefreshSettleList(false);
    EXPECT_EQ(Field(desk, "资金账号"), QStringLiteral("955810001")) << "a refresh loads it anew";
}

TEST_F(OutSettleDeal, ARecordWithoutADealOrderHasItsOwnDealRow)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    TSettleRecord r = desk.CurrentRecord();
    // The direction is changed in the test's own record, which is handed to BuildOwnDealSql, so
    // the demo data needs no such row.
    r.Set(QStringLiteral("c_entrust_direction"), QStringLiteral("J"));
    // An empty BankAccount means that the account number is not compared for that case.
    struct Case {
        const char* CashTransfers;
        const char* GroupByFund;
        int Asset;
        const char* AccountName;
        const char* BankAccount;
    };
    const Case cases[] = {
        {"0", "2", 11, "稳健增长-权益单元托管户", "6222110001"},  // the combination's unit
        {"0", "1", 11, "恒远稳健增长混合托管户", "955810001"},    // the account itself
        {"1", "2", 11, "稳健增长基金托管户", ""},                 // the list holding the unit
        {"1", "2", 12, "稳健增长基金清算户", ""},                 // the exact list first
        {"1", "1", 0, "稳健增长基金托管户", ""},                  // by account, then by number
    };
    for (const Case& c : cases) {
        TOwnDealParams p;
        p.Settings.cashTransfers = QString::fromLatin1(c.CashTransfers);
        p.Settings.groupByFund = QString::fromLatin1(c.GroupByFund);
        p.CombiAsset = c.Asset;
        TKWQuery q;
        TSqlBinds binds;
        const QString sql = BuildOwnDealSql(r, p, binds);
        // BuildOwnDealSql returns the statement and fills binds with its values; both must go to
        // the query together before Open.
        SetBoundSql(q, sql, binds);
        ASSERT_NO_THROW(q.Open()) << c.CashTransfers << c.GroupByFund;
        // Exactly one row: a join that matched several account lists would show here as extra
        // rows, one that matched none as zero.
        ASSERT_EQ(q.RecordCount(), 1);
        const auto v = [&q](const char* F) { return q.FieldByName(QString::fromLatin1(F)).AsString().trimmed(); };
        EXPECT_EQ(v("vc_in_clearaccount_name"), QString::fromUtf8(c.AccountName))
            << c.CashTransfers << c.GroupByFund << c.Asset;
        if (*c.BankAccount) {
            EXPECT_EQ(v("vc_in_clearaccount_no"), QString::fromLatin1(c.BankAccount));
        }
        // The settings vary the cash account alone. The bond account, the bond and the amounts
        // below are the same in all five cases.
        EXPECT_EQ(v("vc_in_bond_account_no"), QStringLiteral("A0001000101"));
        EXPECT_EQ(v("vc_self_bond_cust_name"), QStringLiteral("上清所"));
        EXPECT_EQ(v("vc_report_code"), QStringLiteral("240001"));
        EXPECT_EQ(v("en_settle_balance"), QStringLiteral("1,012,500.00"));
        EXPECT_EQ(v("en_face_balance"), QStringLiteral("100.00"));
        EXPECT_EQ(v("l_first_settle_date"), r.Get("l_settle_date"));
    }
}

// The lock cell: a click locks the instruction behind the DVP buy as admin and takes the lock
// away; Space on a record without an instruction is refused; a cancelled instruction asks first.
TEST_F(OutSettleDeal, TheLockCellLocksFromTheGrid)
{
    testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    TfmOutSettleMg desk(nullptr, 0, QString());
    // The clicks below are aimed at cell rectangles, so the desk needs a size and must be shown
    // for the grid to be laid out.
    desk.resize(1200, 700);
    desk.show();
    QTableView* grid = desk.dbehOutSettle;
    const int lockColumn = desk.qryOutSettle->FieldByName(QStringLiteral("b_lock_flg")).Index();
    ASSERT_FALSE(grid->isColumnHidden(lockColumn));
    EXPECT_EQ(grid->model()->headerData(lockColumn, Qt::Horizontal).toString(), QStringLiteral("锁定"));
    // Also makes the record current. RecNo counts from 1 and model rows from 0, hence the - 1. The
    // index is fetched anew after a click, because an index taken earlier may no longer be valid
    // once the list is reloaded.
    const auto cell = [&](int Serial) {
        EXPECT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), Serial));
        return grid->model()->index(desk.qryOutSettle->RecNo() - 1, lockColumn);
    };
    // Reads the lock holder from the table itself, so a tick that was drawn but not stored would
    // be noticed. "0" means that nobody holds the lock.
    const auto locker = [] {
        TKWQuery q;
        q.SetSQLText(
            QStringLiteral("select l_settle_lock_operator from tinstruction where l_daily_instruction_no = 192491"));
        q.Open();
        return q.Fields(0).AsString();
    };
    // The cell is scrolled into view first, since the rectangle of a cell outside the viewport
    // cannot be clicked. Item views take mouse events on their viewport, not on the view.
    const auto click = [&](const QModelIndex& Cell) {
        grid->scrollTo(Cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(Cell).center());
    };
    QModelIndex buy = cell(192401);
    EXPECT_EQ(buy.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The flag shows as a check box alone; its raw value must not be drawn as text beside it.
    EXPECT_EQ(buy.data().toString(), QString());
    EXPECT_TRUE(testing_support::RefuseBoxesDuring([&] { click(buy); }).isEmpty());
    EXPECT_EQ(locker(), QStringLiteral("1"));
    EXPECT_EQ(cell(192401).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    click(cell(192401));
    EXPECT_EQ(locker(), QStringLiteral("0"));
    EXPECT_EQ(cell(192401).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Space on the open-fund record's lock cell: no instruction behind it.
    const QModelIndex fund = cell(192404);
    // Space acts on the current cell, so the cell is made current before the key is sent.
    grid->setCurrentIndex(fund);
    QStringList seen;
    // Armed before the key press, because a modal box would otherwise wait for an answer and the
    // test would not go on.
    testing_support::AnswerBoxes(&seen, 1);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(seen, QStringList{QStringLiteral("未找到对应的指令或指令已归档.")});
    EXPECT_EQ(cell(192404).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // A cancelled instruction: the question answered no locks nothing.
    bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = 192491"));
    // The status was changed in the database behind the desk's back; the list is queried again so
    // that it knows of the cancellation.
    desk.RefreshSettleList(false);
    const QStringList asked = testing_support::RefuseBoxesDuring([&] { click(cell(192401)); });
    EXPECT_EQ(asked, QStringList{QStringLiteral("指令已撤销，是否继续锁定？")});
    EXPECT_EQ(locker(), QStringLiteral("0"));
    EXPECT_EQ(cell(192401).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    testing_support::host::State().sqlRunner = nullptr;
}

// The tick's rule and the record's grouped valuation read the cache, not the list's columns: a
// change the cache has picked up counts before the list is queried again.
TEST_F(OutSettleDeal, TheTickAndTheGroupedValuationFollowTheCache)
{
    bo_.exec(QStringLiteral("update totcdeskconfig set c_settle_process = '1' where l_busin_flag = 71902"));
    // The fixture does not load tfundinfo, and the grouped valuation checked at the end is read
    // from it.
    RefreshMemStore(QStringLiteral("tfundinfo"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    desk.resize(1200, 700);
    desk.show();
    const int tick = desk.qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
    // Clicks the tick cell of record 192404 and returns whether it is ticked afterwards. The
    // record stays current, and the CurrentRecord checks below rely on that.
    const auto tickSubscription = [&] {
        EXPECT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192404));
        const QModelIndex cell = desk.dbehOutSettle->model()->index(desk.qryOutSettle->RecNo() - 1, tick);
        desk.dbehOutSettle->scrollTo(cell);
        QTest::mouseClick(desk.dbehOutSettle->viewport(), Qt::LeftButton, {}, desk.dbehOutSettle->visualRect(cell).center());
        return desk.dbehOutSettle->model()->index(cell.row(), tick).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    EXPECT_FALSE(tickSubscription()) << "an open-fund subscription processed by step 1 is settled one by one";
    bo_.exec(QStringLiteral("update tbusinflag set c_busin_type = 'd' where l_busin_flag = 71902"));
    // Refreshes the cache alone. Calling RefreshSettleList here would hide the difference between
    // reading the cache and reading the list's columns.
    RefreshMemStore(QStringLiteral("tbusinflag"));
    EXPECT_TRUE(tickSubscription()) << "its actual business is non-investment in the cache now";

    EXPECT_EQ(desk.CurrentRecord().Get("c_groupfa"), QStringLiteral("0"));
    bo_.exec(QStringLiteral("update tfundinfo set c_groupfa = '1' where l_fund_id = 1"));
    RefreshMemStore(QStringLiteral("tfundinfo"));
    // CurrentRecord is called again rather than kept from before, since the value has to be read
    // after the cache was refreshed.
    EXPECT_EQ(desk.CurrentRecord().Get("c_groupfa"), QStringLiteral("1"));
}

// The grid's own menu ticks the rows for a batch: "全选" every row but those whose values are
// entered one by one, "反选" turns the ticks over, "撤销选择" takes them away. The history desk
// has no ticks and no menu.
TEST_F(OutSettleDeal, TheGridsMenuTicksInvertsAndClearsTheRows)
{
    bo_.exec(QStringLiteral("update totcdeskconfig set c_settle_process = '1' where l_busin_flag = 71902"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    desk.resize(1200, 700);
    desk.show();
    const int tick = desk.qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
    const int serial = desk.qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).Index();
    const int rows = desk.qryOutSettle->RecordCount();
    ASSERT_GT(rows, 3);
    // The serials whose "选择" the grid shows ticked.
    const auto ticked = [&] {
        QStringList out;
        for (int r = 0; r < rows; ++r)
            if (desk.dbehOutSettle->model()->index(r, tick).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                out << desk.qryOutSettle->TextAt(r, serial).trimmed();
        out.sort();
        return out;
    };
    // Sends a context menu event to the middle of the viewport and triggers the item with the
    // given text. Returns false if no menu opened; a text that matches no item still returns true.
    const auto choose = [&](TfmOutSettleMg& Desk, const QString& Item) {
        QWidget* viewport = Desk.dbehOutSettle->viewport();
        const QPoint at = viewport->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        // Works because the menu opens without blocking: sendEvent has to return while the menu is
        // still on screen.
        if (!Desk.pmSelect->isVisible())
            return false;
        for (QAction* a : Desk.pmSelect->actions())
            if (a->text() == Item)
                a->trigger();
        // Triggering an action from code does not close the menu, so it is closed here before the
        // next call.
        Desk.pmSelect->close();
        return true;
    };
    ASSERT_TRUE(choose(desk, QStringLiteral("全选")));
    const QStringList all = ticked();
    EXPECT_TRUE(all.contains(QStringLiteral("192401")));
    EXPECT_FALSE(all.contains(QStringLiteral("192404"))) << "an open-fund subscription settles one by one";
    EXPECT_FALSE(all.contains(QStringLiteral("192405")));
    // One tick taken away by hand, then the menu turns them over.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    // Clears the tick of 192401 in the data set, leaving the other rows as "全选" set them.
    desk.qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        if (desk.qryOutSettle->ValueAt(Row, serial).toInt() == 192401)
            Texts.Set(tick, 0);
    });
    ASSERT_TRUE(choose(desk, QStringLiteral("反选")));
    // The ticked rows lose their ticks and 192401 gets its own back. Records 192404 and 192405
    // were unticked too, yet stay so: inverting must not tick rows that are settled one by one.
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("192401")});
    ASSERT_TRUE(choose(desk, QStringLiteral("撤销选择")));
    EXPECT_TRUE(ticked().isEmpty());

    // The second argument 1 opens the history desk, 0 the daily one.
    TfmOutSettleMg history(nullptr, 1, QString());
    history.show();
    EXPECT_FALSE(choose(history, QStringLiteral("全选")));
}

// "市场" of "待交收明细" and of the list: a market the back office does not have (the transfer
// pair's "0") reads empty, a known one by its name.
TEST_F(OutSettleDeal, AMarketTheBackOfficeDoesNotHaveReadsEmpty)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    const std::pair<int, const char*> cases[] = {{192407, ""}, {192401, "银行间"}};
    for (const auto& [serial, name] : cases) {
        SCOPED_TRACE(serial);
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), serial));
        EXPECT_EQ(desk.DetailField(QStringLiteral("市场"))->text(), QString::fromUtf8(name));
        // The list's cell text is checked beside the detail field, so the two displays cannot
        // drift apart for the same record.
        EXPECT_EQ(desk.CellText(desk.CurrentRecord(), QStringLiteral("c_market_no")), QString::fromUtf8(name));
    }
}

}  // namespace
