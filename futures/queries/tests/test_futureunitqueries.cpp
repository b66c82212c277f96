// The futures unit queries as lina uses them on the demo desk: the condition texts of the
// boxes, pickers and dates; the two named queries of each window through the real gate; the
// summary rows of the layered grid over small fixtures; the view kept across a refresh.

#include "futures/queries/futureentrealquery.h"
#include "futures/queries/futurerealdeal.h"
#include "futures/queries/futureunitentrust.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/rowpacket.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <QMap>

#include <gtest/gtest.h>

#include <memory>

using futures::TFtrQueryTables;

namespace {

// Ends each item of a condition text. Clauses contain blanks, commas and quotes, so an unprintable
// character keeps the items apart.
const QChar kSep(0x01);

// ---- condition texts --------------------------------------------------------------------------

TEST(FutureUnitConditions, BoxesAndPickerStatusesMakeOneStatusItem)
{
    // The boxes stand in the order uncompleted, withdrawn, waste, finished, the same as in the
    // Boxes helper further down.
    struct Case {
        orders::TEntrustBoxes boxes;
        const char* picker;
        const char* status;  // the codes of the item; empty: no item
    };
    // No box and all four boxes mean the same, no restriction. A picked "1" brings 2 and 3 with
    // it; with the waste box and "1,7" the box's 5 comes first, then the picked codes, then the
    // added 2 and 3.
    const Case cases[] = {
        {{false, false, false, false}, "", ""},
        {{true, true, true, true}, "", ""},
        {{true, false, false, false}, "", "1,2,3,4,6,a"},
        {{false, false, false, true}, "", "7,8"},
        {{true, true, true, false}, "", "1,2,3,4,6,a,9,5"},
        {{false, true, false, true}, "", "9,7,8"},
        {{false, false, false, false}, "1", "1,2,3"},
        {{false, false, false, false}, "4,9", "4,9"},
        {{false, false, true, false}, "1,7", "5,1,7,2,3"},
    };
    for (const Case& c : cases) {
        futures::TFtrEntrustChoices choices;
        // Marks the choices as coming from the dialog; the date test below shows that without one
        // the day tables are used whatever the dates.
        choices.Dialog = true;
        choices.Statuses = QString::fromLatin1(c.picker);
        choices.Begin = choices.End = QDate(2026, 12, 30);
        QString condList, items;
        // Two texts come back: condList for clauses on a table alias, items for the parts
        // separated by kSep.
        futures::BuildFtrEntrustConditions(choices, c.boxes, condList, items);
        const QString status = QString::fromLatin1(c.status);
        // Builds the expected item from the short code list: "7,8" becomes in ('7','8') with a
        // blank and the separator behind it.
        const QString item = status.isEmpty() ? QString()
                                              : u"c_entrust_status in ('"_qs + QString(status).replace(u","_qs, u"','"_qs) +
                                                    u"') "_qs + kSep;
        // The date item is there in each case, and a status item follows it. One day is still
        // written as a range with two equal ends.
        EXPECT_EQ(items, u"l_date between 20261230 and 20261230"_qs + kSep + item) << c.picker << " " << c.status;
        EXPECT_TRUE(condList.isEmpty());
    }
}

// Checks both builders, for entrusts and for deals: which choices become clauses, which become
// items, and that text other than a list of keys raises an error.
TEST(FutureUnitConditions, PickersGiveClausesOnTheStatementsAliasesAndRefuseOtherText)
{
    futures::TFtrEntrustChoices e;
    e.Dialog = true;
    e.Funds = u"3"_qs;
    e.Directions = u"V,X"_qs;
    e.Markets = u"7"_qs;
    e.InterCode = u"IF2701ZJ"_qs;
    e.Begin = QDate(2026, 12, 1);
    e.End = QDate(2026, 12, 29);
    QString condList, items;
    futures::BuildFtrEntrustConditions(e, {}, condList, items);
    // Commas are put around both the list and the column, so a picked 3 does not match fund 31 or
    // 13.
    EXPECT_EQ(condList, u"and instr(',3,',',' || tent.l_fund_id ||',') > '0'"
                        u"and instr(',V,X,',',' || tent.c_entrust_direction ||',') > '0'"_qs);
    // Market and contract go into the items and not into condList; each item ends with its own
    // separator.
    EXPECT_EQ(items, u"c_market_no in ('7') "_qs + kSep + u"vc_inter_code = 'IF2701ZJ' "_qs + kSep +
                         u"l_date between 20261201 and 20261229"_qs + kSep);

    futures::TFtrRealDealChoices d;
    d.Dialog = true;
    d.Assets = u"31"_qs;
    d.Traders = u"3"_qs;
    d.Begin = d.End = QDate(2026, 12, 29);
    // The same two strings are passed again with text still in them. The builder replaces it, as
    // the exact comparisons below show.
    futures::BuildFtrRealDealConditions(d, condList, items);
    // The deal statement has its own alias, tet, where the entrust statement uses tent, so the
    // clauses cannot be swapped between the two.
    EXPECT_EQ(condList, u"and instr(',31,',',' || tet.l_asset_id ||',') > '0'"
                        u"and instr(',3,',',' || tet.l_operator_no ||',') > '0'"_qs);
    EXPECT_EQ(items, u"l_date between 20261229 and 20261229"_qs + kSep);

    // A list that is no picker's keys never reaches the statement.
    e.Funds = u"3) or (1=1"_qs;
    // An error is raised instead of dropping the bad list, which would widen the query to every
    // fund.
    EXPECT_THROW(futures::BuildFtrEntrustConditions(e, {}, condList, items), KwError);
    // Quotes count as foreign text as well, even when the result would look like a list of codes.
    d.Directions = u"V','X"_qs;
    EXPECT_THROW(futures::BuildFtrRealDealConditions(d, condList, items), KwError);
}

TEST(FutureUnitConditions, DatesChooseTheTablesAndTheRangeCheckRefuses)
{
    // The day is fixed and passed in, so the cases do not depend on when the test runs.
    const QDate today(2026, 12, 30), yesterday = today.addDays(-1);
    struct Case {
        QDate begin, end;
        // The tables chosen before the dates were changed; a start in the future leaves that
        // choice as it was.
        bool previous;
        bool history;
        const char* refusal;
    };
    // A start on the current day picks the day tables even if the end lies later, and an end
    // before today picks history. The span is counted as a difference of days: 60 is accepted, 61
    // is refused.
    const Case cases[] = {
        {today, today, true, false, ""},
        {yesterday, yesterday, false, true, ""},
        {today, today.addDays(3), true, false, ""},
        {today.addDays(1), today.addDays(2), true, true, ""},  // a future start keeps the choice
        {yesterday, today, false, false, "当天记录不能与历史记录一起查询."},
        {yesterday.addDays(-61), yesterday, false, true, "[发生日期]间隔不能超过60天."},
        {yesterday.addDays(-60), yesterday, false, true, ""},
        {today, yesterday, false, false, "起始日期不能晚于结束日期."},
    };
    for (const Case& c : cases) {
        const TFtrQueryTables t = futures::ChooseFtrQueryTables(true, c.begin, c.end, today, TFtrQueryTables{c.previous});
        // The choice of tables is not compared for the reversed range, which is refused anyway;
        // the refusal text is compared for every case.
        if (QString::fromUtf8(c.refusal).isEmpty() || c.begin <= c.end) {
            EXPECT_EQ(t.History, c.history) << c.begin.toString().toStdString() << " " << c.end.toString().toStdString();
        }
        EXPECT_EQ(futures::CheckFtrQueryRange(c.begin, c.end, today), QString::fromUtf8(c.refusal));
    }
    // The first argument says whether the dialog was answered. When it was not, neither
    // yesterday's dates nor the earlier history choice counts.
    EXPECT_FALSE(futures::ChooseFtrQueryTables(false, yesterday, yesterday, today, TFtrQueryTables{true}).History)
        << "before the dialog the day tables";
    // The flag alone picks the table name, so the statement text is all that differs between day
    // and history here.
    EXPECT_EQ(TFtrQueryTables{true}.Entrust(), u"Thisentrusts"_qs);
    EXPECT_EQ(TFtrQueryTables{false}.Entrust(), u"TENTRUSTS"_qs);
}

// Page 3 of 100 rows needs rows 201 to 300: the upper limit is 3 * 100 and the lower one 2 * 100 +
// 1.
TEST(FutureUnitConditions, PageItemsOfThePageAskedFor)
{
    const QString page = futures::FtrEntrustPageCondition(u"3"_qs, u"TENTRUSTS"_qs, QString(), 3, 100, QString(),
                                                          futures::FtrEntrustOrderClause(0));
    EXPECT_TRUE(page.contains(kSep + u"rownum<=300"_qs + kSep + u"rn>=201"_qs + kSep)) << page.toStdString();
    // The order clause is the last part of the text, with nothing behind it.
    EXPECT_TRUE(page.endsWith(u"ordList=order by tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc "_qs));
    const QString count = futures::FtrRealDealCountCondition(u"3"_qs, TFtrQueryTables{true}, QString(), QString());
    // An exact comparison: the empty condition arguments leave no empty items behind.
    EXPECT_EQ(count, u"l_operator_no='3'"_qs + kSep + u"CondList="_qs + kSep + u"sTabelNameRealDeal=thisrealdeal"_qs + kSep +
                         u"sTableNameEntrust=thisentrusts"_qs)
        << "no stock table and no closing separator";
}

// ---- the running summary of a group -------------------------------------------------------

TEST(FutureGroupSummary, KeepsOrMixesSumsAndFindsTheExtremes)
{
    // One row of a group; price is also used as the starting value of its lowest and highest
    // price.
    struct Row {
        qint64 op;
        const char* name;
        const char* direction;
        double price, amount;
    };
    // The values expected on the summary row; -1 stands for a value that differs within the group.
    struct Case {
        std::vector<Row> rows;
        const char* op;
        const char* name;
        const char* direction;
        double price, amount, lowest, highest;
    };
    // In the first case the lots add up to 1 + 2 + 1 = 4 and the prices span 3900 to 3920, while
    // trader, direction and price turn to -1.
    const Case cases[] = {
        // traders and directions mixed: both blank on the summary, the sums and extremes still made
        {{{3, "李娜", "V", 3900, 1}, {4, "王芳", "X", 3920, 2}, {3, "李娜", "V", 3910, 1}},
         "-1",
         "-1",
         "-1",
         -1,
         4,
         3900,
         3920},
        // one trader, one direction: kept; a price within the float tolerance is the same price, no higher
        {{{3, "李娜", "V", 3900, 1}, {3, "李娜", "V", 3900.0000001, 2}}, "3", "李娜", "V", 3900, 3, 3900, 3900},
        // the first row alone starts every value
        {{{3, "李娜", "X", 3905, 5}}, "3", "李娜", "X", 3905, 5, 3905, 3905},
    };
    for (const Case& c : cases) {
        RowPacketWriter w;
        w.AddField(u"l_operator_no", kwfield::ftInteger);
        w.AddField(u"vc_operator_name", kwfield::ftString, 20);
        w.AddField(u"c_entrust_direction", kwfield::ftString, 4);
        w.AddField(u"en_deal_price", kwfield::ftFloat);
        w.AddField(u"l_deal_amount", kwfield::ftFloat);
        w.AddField(u"min_deal_price", kwfield::ftFloat);
        w.AddField(u"max_deal_price", kwfield::ftFloat);
        for (const Row& r : c.rows) {
            // Fifteen digits keep 3900.0000001 as it is. The default of six would write 3900 and
            // the tolerance case would test nothing.
            const QString price = QString::number(r.price, 'g', 15);
            w.AddRow({QString::number(r.op), QString::fromUtf8(r.name), QString::fromLatin1(r.direction), price,
                      QString::number(r.amount), price, price});
        }
        TKwDataSet rows;
        rows.SetData(w.Finish());
        // The order of the lists decides what happens to a field. The first three keep a common
        // value or turn to -1, the fourth is summed, and the last two hold the lowest and the
        // highest.
        futures::TGroupSummary summary(&rows, {{"l_operator_no"},
                                               {"vc_operator_name", "c_entrust_direction"},
                                               {"en_deal_price"},
                                               {"l_deal_amount"},
                                               {"min_deal_price"},
                                               {"max_deal_price"}});
        // Add reads the row the dataset stands on, so the loop has to move it for each call.
        for (rows.First(); !rows.Eof(); rows.Next())
            summary.Add();
        // WriteTo fills the current row, so it needs the freshly appended one, and the row is
        // posted afterwards.
        rows.Append();
        summary.WriteTo();
        rows.Post();
        // Reads the current row, which after Post is the summary just written.
        const auto value = [&rows](const char* f) { return rows.FieldByName(QString::fromLatin1(f)); };
        EXPECT_EQ(value("l_operator_no").AsString(), QString::fromLatin1(c.op));
        EXPECT_EQ(value("vc_operator_name").AsString(), QString::fromUtf8(c.name));
        EXPECT_EQ(value("c_entrust_direction").AsString(), QString::fromLatin1(c.direction));
        EXPECT_DOUBLE_EQ(value("en_deal_price").AsFloat(), c.price);
        EXPECT_DOUBLE_EQ(value("l_deal_amount").AsFloat(), c.amount);
        EXPECT_DOUBLE_EQ(value("min_deal_price").AsFloat(), c.lowest);
        EXPECT_DOUBLE_EQ(value("max_deal_price").AsFloat(), c.highest);
        // The summary row itself is not counted.
        EXPECT_EQ(summary.Count(), int(c.rows.size()));
    }
}

// ---- the windows on lina's desk -------------------------------------------------------------

class LinaDesk : public ViewDesk {
protected:
    // Signs in as operator 3, whose entrusts and deals the windows below show.
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"3"_qs);
        QDir().mkpath(skin_->dir().file(u"UserData/3"_qs));
        RefreshMemStore(u"tstocktype,tcurrencyinfo,tmarketinfo,toperator,tfuturesinfo"_qs);
        // Requests reads the whole journal, so entries from the setup would be counted as the
        // window's own.
        bo_.office().journal().clear();
    }
    // lina's futures entrusts of today become the fixture's: (serial, batch, status, direction,
    // contract, operator) at 3900 for one lot.
    void Entrusts(std::initializer_list<std::tuple<int, int, const char*, const char*, const char*>> Rows)
    {
        // Only the operator's rows on these four markets go; entrusts of other operators and other
        // markets stay and must not turn up in the window.
        bo_.exec(u"delete from tentrusts where l_operator_no = 3 and c_market_no in ('3','4','7','9')"_qs);
        // Serial and batch fill %1 and %2; the three texts are put in together, so nothing in them
        // is taken for a placeholder. The %Y%m%d of strftime is left alone because it has no
        // digit. The report code is cut from the contract: IF2701ZJ gives IF2701.
        for (const auto& [serial, batch, status, direction, code] : Rows)
            bo_.exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, "
                                    "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, "
                                    "vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, en_entrust_price, "
                                    "l_entrust_amount, c_entrust_status, c_launch_flag) values (%1, "
                                    "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, %2, 3, 3, 31, "
                                    "311, '%5', '7', substr('%5', 1, 6), '%4', 3900, 1, '%3', 'F')")
                         .arg(serial)
                         .arg(batch)
                         .arg(QString::fromLatin1(status), QString::fromLatin1(direction), QString::fromLatin1(code)));
    }
    // A template because the entrust and the deal window are different types which share the
    // member names used here.
    template <typename Form>
    QStringList Tree(Form* form)
    {
        QStringList rows;
        TKWTreeQry* t = form->kwtrqrybase;
        if (!t->Active())
            return rows;
        // The walk covers only the rows on view, so folded groups have to be opened first.
        t->FullExpand(true);
        for (int r = 0; r < t->RecordCount(); ++r) {
            const TjwTreeNode* n = t->GetRootNode()->GetVisibleNode(r);
            // Two levels are enough here: a top row is written plain, a row below it with one
            // slash.
            rows << (n->Level > 1 ? u"/"_qs : QString()) + n->Caption;
        }
        return rows;
    }
    // Returns the text the grid shows, which can differ from the stored value: a mixed field reads
    // blank here. treeRow counts the rows on view, so it depends on what is unfolded; the tests
    // call Tree first.
    template <typename Form>
    QString Field(Form* form, int treeRow, const char* name)
    {
        const int column = form->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index;
        return form->DBGridEh1->model()->index(treeRow, column).data().toString();
    }
    // The gate's requests of the day (history false) or through the history gate.
    QStringList Requests(bool history)
    {
        QStringList out;
        // The history gate's service name also starts with EXECSQL, so the HIS in it is what tells
        // the two apart.
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service.startsWith(u"EXECSQL"_qs) && e.service.contains(u"HIS"_qs) == history)
                out << e.request;
        return out;
    }
    // Moved on by the Clock of the window, by 3000 at each reading.
    qint64 now_ = 0;
};

// The entrust window on the operator's desk. A test sets the grouping with Mode, loads with Boxes
// and then reads the tree.
class EntrustWindow : public LinaDesk {
protected:
    void SetUp() override
    {
        LinaDesk::SetUp();
        form_ = std::make_unique<futures::TfrmFutureUnitEntrust>();
        // Set before the window is shown, so each time it reads comes from the test.
        form_->Clock = [this] { return now_ += 3000; };
        form_->LastLoadTime = 0;
        form_->resize(1200, 700);
        form_->show();
    }
    void TearDown() override
    {
        // The window is destroyed first, because its Clock changes a member of this fixture and it
        // works on the desk that TearDown takes away.
        form_.reset();
        LinaDesk::TearDown();
    }
    void Mode(int key)
    {
        form_->bcShowModel->SetValue(QString::number(key));
        // The handler is called by hand after the value is set, so it finds the new grouping. The
        // tests use 2 for batches and 3 for contract with direction.
        form_->bcShowModelChange();
    }
    void Boxes(bool uncompleted, bool withdrawn, bool waste, bool finished)
    {
        form_->chkUnComple->setChecked(uncompleted);
        form_->chkwithdraw->setChecked(withdrawn);
        form_->chkWaste->setChecked(waste);
        form_->chkfinish->setChecked(finished);
        // Called once after all four boxes are set, so the load works with the final combination
        // and not with one in between.
        form_->ChkEntrustSelectClick();
    }
    // The group merge run again over the rows it built, as a reopen of the tree does.
    QStringList Regroup()
    {
        // Closing and opening the tree alone groups the rows already there again, without a new
        // query. A test can change form_->Boxes before it.
        form_->kwtrqrybase->Close();
        form_->kwtrqrybase->Open();
        return Tree(form_.get());
    }
    std::unique_ptr<futures::TfrmFutureUnitEntrust> form_;
};

// Checks the first load against the table itself: the number of rows, the gate used, and the
// values the window adds to an entrust.
TEST_F(EntrustWindow, TodaysEntrustsFromTheDayTableOnlyLinasAndOnlyFutures)
{
    EXPECT_FALSE(form_->kwqrybase->Active()) << "nothing loads at show";
    // No box checked means no restriction on the status, so every entrust has to appear.
    Boxes(false, false, false, false);
    ASSERT_TRUE(form_->kwqrybase->Active());
    // The expected number is counted straight from the table and does not rest on the window's own
    // query.
    const int mine = bo_.office()
                         .database()
                         .scalar(u"select count(*) from tentrusts where l_operator_no = 3 and c_market_no in "
                                 "('3','4','7','9')"_qs)
                         .toInt();
    // With too few rows the equal counts below would say little.
    ASSERT_GT(mine, 2);
    EXPECT_EQ(form_->Pager->GetRecordCount(), mine);
    // The rows fit on one page, so the number shown equals the total of the pager.
    EXPECT_EQ(form_->ShownCount, mine);
    EXPECT_EQ(form_->lblCount->text(), QString::number(mine) + u" (笔)"_qs);
    EXPECT_FALSE(Requests(false).isEmpty());
    // A query for today must not touch the history gate.
    EXPECT_TRUE(Requests(true).isEmpty());
    // The completion: the contract's name, the balance through the multiplier of 300.
    form_->kwqrybase->First();
    // Locate makes the entrust the current row, and the field checks below read from that row.
    ASSERT_TRUE(form_->kwqrybase->Locate(u"l_entrust_serial_no"_qs, 9861));
    EXPECT_EQ(form_->kwqrybase->FieldByName(u"vc_report_code"_qs).AsString(), u"IF2701"_qs);
    // One lot at 3900 with the multiplier 300 gives 1170000.
    EXPECT_DOUBLE_EQ(form_->kwqrybase->FieldByName(u"en_entrust_balance"_qs).AsFloat(), 3900.0 * 300);
    EXPECT_EQ(form_->kwqrybase->FieldByName(u"vc_item_name"_qs).AsString(), u"快速录入"_qs);
    // Today's entrusts can be withdrawn; the test with yesterday's dates expects the same button
    // greyed.
    EXPECT_TRUE(form_->btnWithDrawSelected->isEnabled());
}

// Waiting to be reported and being reported read "未报" in the status column, as an unreported one;
// every entrust names a futures price type.
TEST_F(EntrustWindow, WaitingAndReportingEntrustsReadNotReported)
{
    Boxes(false, false, false, false);
    ASSERT_TRUE(form_->kwtrqrybase->Active());
    // Called for its unfolding alone; the loop below needs every row on view.
    Tree(form_.get());
    // Shown status by serial number, so the checks do not depend on the order of the rows.
    QMap<QString, QString> shown;
    QStringList priceTypes;
    for (int r = 0; r < form_->kwtrqrybase->RecordCount(); ++r) {
        shown.insert(Field(form_.get(), r, "l_entrust_serial_no"), Field(form_.get(), r, "c_entrust_status_name"));
        priceTypes << Field(form_.get(), r, "c_price_type");
    }
    // Her seeded futures entrusts at a futures price type, not the table's default "0".
    EXPECT_FALSE(priceTypes.contains(u"0"_qs)) << priceTypes.join(u',').toStdString();
    const struct {
        const char* serial;
        const char* status;
    } cases[] = {{"12911", "未报"}, {"12912", "未报"}, {"12913", "未报"}, {"9851", "已成"}, {"12914", "废单"}};
    // A serial that is missing reads "(not listed)", which keeps a lost row apart from a wrong
    // status.
    for (const auto& c : cases)
        EXPECT_EQ(shown.value(QLatin1String(c.serial), u"(not listed)"_qs), QString::fromUtf8(c.status)) << c.serial;
}

// Grouped by batch, as the guide shows her day: a summary row names its price type as its entrusts
// do, the tree's title reads whole, and the footer sums the lots of every entrust listed.
TEST_F(EntrustWindow, BatchRowsNameTheirPriceTypeAndTheFooterSumsTheLots)
{
    Mode(2);
    Boxes(false, false, false, false);
    ASSERT_TRUE(form_->kwtrqrybase->Active());
    Tree(form_.get());
    TKwTreeGrid* grid = form_->DBGridEh1;
    EXPECT_FALSE(testing_support::SectionTextCut(grid->header(), 0)) << "委托批号/委托序号";
    // The column is found by its title, so moving columns about does not break the test.
    const int priceType = testing_support::ColumnTitled(grid, u"价格类型"_qs);
    ASSERT_GE(priceType, 0);
    // One single letter or digit is a raw code; a name is longer.
    const QRegularExpression code(u"^[0-9A-Za-z]$"_qs);
    int groups = 0;
    for (int r = 0; r < form_->kwtrqrybase->RecordCount(); ++r) {
        // The drawn text is checked, because the stored value may well be the code.
        const QString shown = testing_support::DrawnIn(grid, grid->model()->index(r, priceType)).text;
        EXPECT_FALSE(code.match(shown).hasMatch()) << "row " << r << " shows the code " << shown.toStdString();
        // Counts top rows with children. An entrust alone in its batch is a top row too, but has
        // none.
        groups += form_->kwtrqrybase->GetRootNode()->GetVisibleNode(r)->Level == 1 &&
                  form_->kwtrqrybase->GetRootNode()->GetVisibleNode(r)->GetCount() > 0;
    }
    EXPECT_GT(groups, 0) << "her batches of several entrusts";

    const auto* footer = form_->findChild<TGridFooter*>(u"footerStrip"_qs);
    ASSERT_TRUE(footer && footer->isVisible());
    const struct {
        const char* title;
        const char* column;
    } sums[] = {{"委托数量", "l_entrust_amount"}, {"成交数量", "l_busin_amount"}, {"撤单数量", "l_cancel_amount"}};
    // Each footer cell is compared with a sum made by the database over entrusts alone, so lots
    // counted again from the summary rows would show.
    for (const auto& c : sums) {
        const double listed = bo_.office()
                                  .database()
                                  .scalar(QStringLiteral(
                                              "select coalesce(sum(%1), 0) from tentrusts where l_operator_no = 3 and "
                                              "c_market_no in ('3','4','7','9')")
                                              .arg(QLatin1String(c.column)))
                                  .toDouble();
        const int column = testing_support::ColumnTitled(grid, QString::fromUtf8(c.title));
        ASSERT_GE(column, 0) << c.title;
        EXPECT_DOUBLE_EQ(footer->TextOf(column).remove(u',').toDouble(), listed) << c.title;
    }
}

// Loads today's entrusts first, then moves the dates to yesterday in the dialog, so the change
// from the day tables to history is seen in one window.
TEST_F(EntrustWindow, YesterdayPagesTheHistoryTablesAndGreysTheWithdraw)
{
    testing_support::WhenModalNamed(u"frmFtrSearchFormUnitEntrust"_qs, [](QWidget* dialog) {
        // The cast is checked inside the handler; a failed assertion there leaves the handler
        // only, not the whole test.
        auto* search = qobject_cast<futures::TfrmFtrSearchFormUnitEntrust*>(dialog);
        ASSERT_TRUE(search);
        EXPECT_EQ(search->windowTitle(), u"委托查询条件设置"_qs);
        // Yesterday is counted from the dialog's own date, the one its range check is likely to be
        // held against.
        search->dtpDateBegin->setDate(search->Today().addDays(-1));
        search->dtpDateEnd->setDate(search->Today().addDays(-1));
        search->btnOk->click();
    });
    Boxes(false, false, false, false);
    bo_.office().journal().clear();
    form_->btnQuery->click();
    EXPECT_TRUE(form_->Tables.History);
    EXPECT_EQ(form_->Pager->GetRecordCount(), 250);
    // The first page holds 100 of the 250 rows, and the label shows both numbers.
    EXPECT_EQ(form_->txtPagerInfo->text(), u"100/250 (笔)"_qs);
    EXPECT_FALSE(form_->btnWithDrawSelected->isEnabled());
    const QStringList his = Requests(true);
    ASSERT_EQ(his.size(), 2) << "count, then page, both through the history gate";
    EXPECT_TRUE(his[0].contains(u"FtrUnitEnt_GetTotalCount"_qs));
    EXPECT_TRUE(his[1].contains(u"sTableName=Thisentrusts"_qs));
    // The handler is called directly, since a click on the disabled button would do nothing. The
    // refusal has to stand in the handler as well.
    const QStringList boxes = testing_support::RefuseBoxesDuring([this] { form_->btnWithDrawSelectedClick(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"历史委托不允许撤销"_qs));
}

TEST_F(EntrustWindow, BatchesMergeUnderSummaryRowsTheSameWhateverTheRuns)
{
    // Keys distinct; two with one hidden by the boxes; three shown; the first row alone.
    Entrusts({{101, 11, "4", "V", "IF2701ZJ"},
              {102, 12, "4", "V", "IF2701ZJ"},
              {103, 12, "5", "V", "IF2701ZJ"},
              {104, 13, "4", "V", "IF2701ZJ"},
              {105, 13, "6", "X", "IF2703ZJ"},
              {106, 13, "7", "V", "IF2701ZJ"},
              {107, 14, "4", "V", "IF2701ZJ"}});
    // Grouped by batch: 11 and 14 have one entrust, 12 has two and 13 has three.
    Mode(2);
    Boxes(false, false, false, false);
    // Batches and the entrusts in them run downwards by number. Single entrusts stand at the top
    // level without a summary row.
    const QStringList all{u"14"_qs, u"13"_qs,   u"/106"_qs, u"/105"_qs, u"/104"_qs,
                          u"12"_qs, u"/103"_qs, u"/102"_qs, u"11"_qs};
    EXPECT_EQ(Tree(form_.get()), all);
    // The tree has nine rows, seven entrusts and the summaries of batches 12 and 13.
    EXPECT_EQ(form_->ShownCount, 7) << "the summary rows are no entrusts";
    // The batch of three: sums, and the differing values blank where they differ.
    EXPECT_EQ(Field(form_.get(), 1, "l_entrust_amount"), u"3"_qs);
    EXPECT_EQ(Field(form_.get(), 1, "vc_report_code"), QString()) << "two contracts";
    EXPECT_EQ(Field(form_.get(), 1, "c_entrust_status_name"), QString());
    EXPECT_EQ(Field(form_.get(), 1, "c_market_no"), Field(form_.get(), 2, "c_market_no")) << "one market";
    // The same rows with 废单 off: batch 12 keeps one shown entrust, which stands alone (a top
    // row, as batch 11's, under its batch number); run twice.
    form_->Boxes = orders::TEntrustBoxes{true, false, false, true};
    // Only 103 has the waste status 5 and disappears. Batch 13 keeps its three, whose statuses 4,
    // 6 and 7 belong to the two boxes left on.
    const QStringList hidden{u"14"_qs, u"13"_qs, u"/106"_qs, u"/105"_qs, u"/104"_qs, u"12"_qs, u"11"_qs};
    // The second run starts from what the first one left, so a summary row that was not cleared
    // away would show up twice or be grouped itself.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Regroup(), hidden) << "run " << run;
        EXPECT_EQ(Field(form_.get(), 5, "l_entrust_serial_no"), u"102"_qs) << "no summary row left for batch 12";
        // One lot, not the two which the summary of batch 12 held before.
        EXPECT_EQ(Field(form_.get(), 5, "l_entrust_amount"), u"1"_qs);
    }
    // Cleared boxes show everything again, which proves that the hidden entrust was kept among the
    // rows and not dropped.
    form_->Boxes = orders::TEntrustBoxes{};
    EXPECT_EQ(Regroup(), all) << "and back";
    // By contract and direction.
    Mode(3);
    // The caption joins the contract and the name of its direction; 105 is the one entrust of
    // IF2703.
    EXPECT_EQ(Tree(form_.get()).first(), u"IF2703[卖出开仓]"_qs) << "by contract code descending";
}

TEST_F(EntrustWindow, ASummaryRowWithdrawsItsOpenEntrustsOnce)
{
    // Statuses 1 and 4 are still open, 7 is dealt, so two of the three can be withdrawn.
    Entrusts({{201, 21, "1", "V", "IF2701ZJ"}, {202, 21, "4", "V", "IF2701ZJ"}, {203, 21, "7", "V", "IF2701ZJ"}});
    Mode(2);
    Boxes(false, false, false, false);
    ASSERT_EQ(Tree(form_.get()), (QStringList{u"21"_qs, u"/203"_qs, u"/202"_qs, u"/201"_qs}));
    QItemSelectionModel* sel = form_->DBGridEh1->selectionModel();
    // Drops whatever the load left marked, so the items come from the rows picked here.
    sel->clearSelection();
    // The summary row and one of its members: each entrust once.
    for (int r : {0, 2})
        sel->select(form_->DBGridEh1->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString refusal;
    // The summary stands for 203, 202 and 201, and row 2 is 202 again. Without 203 and the repeat,
    // two items remain.
    const std::vector<orders::RWithdrawItem> items = form_->CollectWithdrawItems(refusal);
    ASSERT_EQ(items.size(), 2u) << refusal.toStdString();
    // Compares the sum, 403, so the order of the items does not matter.
    EXPECT_EQ(items[0].l_entrust_serial_no + items[1].l_entrust_serial_no, 201 + 202);
    // The dealt one alone is refused with its status.
    sel->clearSelection();
    // Row 1 is entrust 203; with nothing else to withdraw the list is empty and the reason comes
    // back in refusal.
    sel->select(form_->DBGridEh1->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(form_->CollectWithdrawItems(refusal).empty());
    EXPECT_TRUE(refusal.startsWith(u"委托[203],当前委托状态为["_qs)) << refusal.toStdString();
}

// A refresh has to bring back the open groups, the current row and the marked rows, although the
// rows are loaded anew.
TEST_F(EntrustWindow, ARefreshKeepsTheViewAndAPageChangeDoesNot)
{
    Entrusts({{301, 31, "4", "V", "IF2701ZJ"},
              {302, 31, "4", "V", "IF2701ZJ"},
              {303, 32, "4", "V", "IF2701ZJ"},
              {304, 32, "4", "V", "IF2701ZJ"},
              {305, 33, "4", "V", "IF2701ZJ"}});
    Mode(2);
    Boxes(false, false, false, false);
    TKWTreeQry* t = form_->kwtrqrybase;
    // Everything is folded first, so that exactly one open group has to be remembered.
    t->FullCollapse(true);
    ASSERT_TRUE(t->Locate(form_->KeyField, u"32"_qs));
    t->SetExpanded(true);
    // Can be found as a row on view now that its batch 32 is open; KeyField holds the batch number
    // on a summary and the serial on an entrust.
    ASSERT_TRUE(t->Locate(form_->KeyField, u"304"_qs));
    // The grid's current index follows the row the tree dataset was moved to.
    const QModelIndex current = form_->DBGridEh1->currentIndex();
    ASSERT_TRUE(current.isValid());
    form_->DBGridEh1->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Five rows: the three batches and the two entrusts of batch 32.
    const int rowsOpen = t->RecordCount();

    form_->btnReflush->click();
    // The load by Boxes was the first and this one the second, so the view was really rebuilt and
    // not just left alone.
    EXPECT_EQ(form_->LoadCounter, 2);
    EXPECT_EQ(t->RecordCount(), rowsOpen) << "batch 32 is still open";
    EXPECT_EQ(t->FieldByName(form_->KeyField).AsString(), u"304"_qs);
    // The mark is checked by serial number, as a position alone could point to another entrust
    // after a reload.
    const QModelIndexList selected = form_->DBGridEh1->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(Field(form_.get(), selected[0].row(), "l_entrust_serial_no"), u"304"_qs);

    form_->PagerPageChanged();
    EXPECT_EQ(form_->LoadCounter, 3);
    // The data is the same, but only the three batches are on view again.
    EXPECT_EQ(t->RecordCount(), 3) << "a page change starts collapsed";
}

// Moving down with plain arrow keys would normally carry a single mark along; this grid adds each
// row reached.
TEST_F(EntrustWindow, ArrowKeysAddTheRowTheyReachToTheMarkedOnes)
{
    // Three batches of one entrust each, so the grid has three top rows and no summaries.
    Entrusts({{401, 41, "4", "V", "IF2701ZJ"}, {402, 42, "4", "V", "IF2701ZJ"}, {403, 43, "4", "V", "IF2701ZJ"}});
    Boxes(false, false, false, false);
    QAbstractItemView* grid = form_->DBGridEh1;
    ASSERT_EQ(grid->model()->rowCount(), 3);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // Starts with exactly one marked row, so the three at the end are this one and the two reached
    // by key.
    grid->selectionModel()->select(grid->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 3) << "the rows walked over stay marked";
}

// The same arrangement for the deal window. It has no status boxes, so the tests load with the
// refresh or the query button.
class DealWindow : public LinaDesk {
protected:
    void SetUp() override
    {
        LinaDesk::SetUp();
        form_ = std::make_unique<futures::TfrmFutureRealDeal>();
        form_->Clock = [this] { return now_ += 3000; };
        form_->LastLoadTime = 0;
        form_->resize(1200, 700);
        form_->show();
    }
    void TearDown() override
    {
        form_.reset();
        LinaDesk::TearDown();
    }
    void Mode(int key)
    {
        form_->bcShowModel->SetValue(QString::number(key));
        // As in the entrust window, the handler runs only after the new value is in place.
        form_->bcShowModelChange();
    }
    std::unique_ptr<futures::TfrmFutureRealDeal> form_;
};

TEST_F(DealWindow, YesterdaysDealsPageByPageThroughTheHistoryGate)
{
    // Loads today's deals first, so that the history flag is seen to change with the dates below.
    form_->btnReflush->click();
    ASSERT_TRUE(form_->kwqrybase->Active());
    EXPECT_FALSE(form_->Tables.History);
    EXPECT_GT(form_->RowsOnPage, 0);

    testing_support::WhenModalNamed(u"frmFtrSearchFormUnitRealDeal"_qs, [](QWidget* dialog) {
        auto* search = qobject_cast<futures::TfrmFtrSearchFormUnitRealDeal*>(dialog);
        ASSERT_TRUE(search);
        search->dtpDateBegin->setDate(search->Today().addDays(-1));
        search->dtpDateEnd->setDate(search->Today().addDays(-1));
        search->btnOk->click();
    });
    form_->btnQuery->click();
    EXPECT_TRUE(form_->Tables.History);
    EXPECT_EQ(form_->Pager->GetRecordCount(), 250);
    EXPECT_EQ(form_->txtPageInfoCount->text(), u"100/250 (笔)"_qs);
    // Drops the requests of the first history page, so the two counted below belong to page 3.
    bo_.office().journal().clear();
    // The page is set by hand and the handler called after it, since the handler loads whichever
    // page is current.
    form_->Pager->Info().CurrentPage = 3;
    form_->PagerPageChanged();
    // Pages 1 and 2 take 200 of the 250 rows, which leaves 50.
    EXPECT_EQ(form_->txtPageInfoCount->text(), u"50/250 (笔)"_qs);
    const QStringList his = Requests(true);
    // This window asks for the page first and the count second, the other way round from the
    // entrust window, so the indexes below depend on it.
    ASSERT_EQ(his.size(), 2) << "page, then count";
    // The journal may hold the request with its signs escaped or plain, so both spellings are
    // accepted.
    EXPECT_TRUE(his[0].contains(u"rownum&lt;=300"_qs) || his[0].contains(u"rownum<=300"_qs)) << his[0].toStdString();
    EXPECT_TRUE(his[0].contains(u"rn&gt;=201"_qs) || his[0].contains(u"rn>=201"_qs));
    EXPECT_TRUE(his[1].contains(u"FtrUnitRealDeal_GetTotalCount"_qs));
}

TEST_F(DealWindow, ContractGroupsSumAndMixWhereTheDealsDiffer)
{
    // Clears the operator's deals, so the group holds the three inserted here and the sums are
    // known.
    bo_.exec(u"delete from trealdeal where l_operator_no = 3"_qs);
    // Three deals of IF2701: two buys of lina's entrust 9851 at two prices, a sell of 9852.
    bo_.exec(u"insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
             "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
             "l_operator_no, en_fee_total) values "
             "(98001, 3, 311, 'IF2701ZJ', 'V', 1, 3900, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, "
             "9851, 31, 3, 10), "
             "(98002, 3, 311, 'IF2701ZJ', 'V', 2, 3910, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100100, "
             "9851, 31, 3, 20), "
             "(98003, 3, 311, 'IF2701ZJ', 'X', 1, 3920, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100200, "
             "9852, 31, 3, 10)"_qs);
    // Entrust 9852 is made to agree with the sell deal that refers to it, in both contract and
    // direction.
    bo_.exec(
        u"update tentrusts set vc_inter_code = 'IF2701ZJ', c_entrust_direction = 'X' where l_entrust_serial_no = 9852"_qs);
    Mode(3);  // by contract
    form_->btnReflush->click();
    const QStringList tree = Tree(form_.get());
    // One summary row and three deals, all of the one contract.
    ASSERT_EQ(tree.size(), 4) << tree.join(u' ').toStdString();
    EXPECT_TRUE(tree[0].endsWith(u"[IF2701]"_qs));
    // The flat dataset behind the tree holds the summary as a row of its own; it comes first and
    // is marked by b_insert 1.
    TKwDataSet* q = form_->kwqrybase;
    q->First();
    EXPECT_EQ(q->FieldByName(u"b_insert"_qs).AsInteger(), 1);
    // 1 + 2 + 1 lots.
    EXPECT_DOUBLE_EQ(q->FieldByName(u"l_deal_amount"_qs).AsFloat(), 4);
    EXPECT_DOUBLE_EQ(q->FieldByName(u"min_deal_price"_qs).AsFloat(), 3900);
    EXPECT_DOUBLE_EQ(q->FieldByName(u"max_deal_price"_qs).AsFloat(), 3920);
    const double avg = q->FieldByName(u"en_avg_dealprice"_qs).AsFloat();
    // Only the bounds are fixed: an average over deals at 3900, 3910 and 3920 has to lie strictly
    // between the extremes. Weighted by lots it would be 15640 / 4 = 3910.
    EXPECT_GT(avg, 3900);
    EXPECT_LT(avg, 3920);
    // The stored value for mixed directions is -1, the same mark the group summary test expects.
    EXPECT_EQ(q->FieldByName(u"c_entrust_direction"_qs).AsString(), u"-1"_qs);
    EXPECT_TRUE(q->FieldByName(u"en_clear_balance"_qs).IsNull()) << "buys beside sells: no clear balance";
    // The deals belong to entrusts 9851 and 9852, so the summary has no single entrust to name.
    EXPECT_EQ(q->FieldByName(u"l_entrust_serial_no"_qs).AsInteger(), -1);
    // A deal row: the clear balance of a buy adds its fees; the cost price per unit.
    q->Next();
    // The sign follows the direction of whichever deal comes first: a sell, X, takes the fees off
    // and another direction adds them.
    EXPECT_DOUBLE_EQ(q->FieldByName(u"en_clear_balance"_qs).AsFloat(),
                     q->FieldByName(u"en_deal_balance"_qs).AsFloat() +
                         (q->FieldByName(u"c_entrust_direction"_qs).AsString() == u"X" ? -1 : 1) *
                             q->FieldByName(u"en_fee_total"_qs).AsFloat());
}

// Both query windows live inside one frame, each as a child of its own tab page.
TEST_F(LinaDesk, TheTwoTabWindowHostsBothQueriesEachOnItsOwn)
{
    auto main = std::make_unique<futures::TfrmUFtrEntRealQueryMain>();
    EXPECT_EQ(main->LayoutRes(), u"FUTURE_ENTREALQUERY_LAYOUT"_qs);
    EXPECT_TRUE(main->LayoutFile().endsWith(u"config/entrealquery.cfg"_qs));
    main->show();
    EXPECT_EQ(main->pgcMain->ActivePage(), main->tsEntrustQuery);
    // The forms must be children of their pages, or they would open as windows of their own.
    EXPECT_EQ(main->EntrustForm->parentWidget(), main->tsEntrustQuery);
    EXPECT_EQ(main->RealDealForm->parentWidget(), main->tsRealDealQuery);
    // Both are set up at once, although only the entrust page is in front.
    EXPECT_TRUE(main->EntrustForm->Shown && main->RealDealForm->Shown);
    // Destroyed inside the test, while the desk it works on is still there.
    main.reset();
}

// The statements refuse what the station may not ask for: another operator's rows, another table.
TEST_F(LinaDesk, TheNamedQueriesReadOnlyTheCallersRowsOfTheirOwnTables)
{
    TKWQuery q;
    // Returns an empty text when the query opens and the error text when it is refused, so one
    // comparison covers either outcome.
    const auto open = [&q](const char* name, const QString& condition) {
        // The one query object is used for each attempt, so it is closed before the name and
        // condition change.
        q.Close();
        q.SetQueryName(QString::fromLatin1(name));
        q.SetQueryCondition(condition);
        try {
            q.Open();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // The permitted request runs first; without it the refusals below could come from a broken
    // statement.
    EXPECT_EQ(open("FtrUnitEnt_GetTotalCount", futures::FtrEntrustCountCondition(u"3"_qs, u"TENTRUSTS"_qs, {}, {})),
              QString());
    // Operator 3 is signed in, so a condition for operator 2 is refused with a message that names
    // the number asked for.
    EXPECT_TRUE(open("FtrUnitEnt_GetTotalCount", futures::FtrEntrustCountCondition(u"2"_qs, u"TENTRUSTS"_qs, {}, {}))
                    .contains(u"操作员[2]与登录操作员不符"_qs));
    // The operator is right this time, and the table name alone causes the refusal.
    EXPECT_FALSE(
        open("FtrUnitEnt_GetTotalCount", futures::FtrEntrustCountCondition(u"3"_qs, u"toperator"_qs, {}, {})).isEmpty());
    TFtrQueryTables other;
    EXPECT_EQ(open("FtrUnitRealDeal_GetTotalCount", futures::FtrRealDealCountCondition(u"3"_qs, other, {}, {})), QString());
    // One table name is exchanged in an otherwise valid page condition. Should the text to replace
    // not be found, the query would open and the check would fail.
    EXPECT_FALSE(
        open("FtrUnitRealDeal_GetDataByPage",
             QString(futures::FtrRealDealPageCondition(u"3"_qs, other, {}, 1, 100, {}, futures::FtrRealDealOrderClause(3)))
                 .replace(u"sTableNameStockinfo=tstockinfo"_qs, u"sTableNameStockinfo=tusers"_qs))
            .isEmpty());
}

}  // namespace
