// "指令查询" for zhangwei against the demo back office: the status filter over real rows, the
// advanced condition's text, pushed progress through packed bodies, the earlier days through
// the history gate, the tab sets and the detail layout; "委托成交查询" and its F5;
// "成交汇总查询" over the liquidated days.
#include "orders/realdeal/businesssummary.h"
#include "orders/realdeal/entrealquerymain.h"
#include "orders/realdeal/forminstrqry.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "orders/queries/unitentrustform.h"
#include "orders/queries/unitrealdealform.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/pushbody.h"
#include "testing/testing.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace orders;

namespace {

// ---------------------------------------------------------------- without a window

TEST(InstrQryFilter, TheSixBoxesShowTheirStatuses)
{
    // status, entrust execution, deal execution, name
    const char* const rows[][4] = {{"1", "1", "1", "new"},        {"1", "2", "1", "entrusting"},
                                   {"1", "3", "2", "entrusted"},  {"7", "3", "3", "done"},
                                   {"3", "1", "1", "cancelled"},  {"5", "1", "1", "refused"},
                                   {"6", "2", "1", "unapproved"}, {"2", "3", "1", "modified"}};
    TKwDataSet ds;
    // The statuses are string fields because the filter text compares them with quoted characters
    // such as '1'. The order of the names matters too: the rows are written by field index and the
    // name is read back as column 3.
    for (const char* f : {"C_INSTRUCTION_STATUS", "C_ENTRUST_EXECUTE_STATUS", "C_DEAL_EXECUTE_STATUS", "NAME"})
        ds.AddField(QString::fromLatin1(f), kwfield::ftString, 16);
    ds.CreateDataSet();
    for (const auto& r : rows) {
        ds.Append();
        for (int i = 0; i < 4; ++i)
            ds.Fields(i).SetValue(QString::fromLatin1(r[i]));
        ds.Post();
    }
    // The expected names stand in the order the rows were appended, because the lists are compared
    // whole.
    struct Case {
        TInstrQryBoxes boxes;
        QStringList shown;
    };
    // Turns six flags into the boxes by position, so a case reads as a row of ticks. It reads v[0]
    // to v[5] unchecked, so a case must give exactly six values.
    const auto boxes = [](std::initializer_list<bool> B) {
        const std::vector<bool> v(B);
        return TInstrQryBoxes{v[0], v[1], v[2], v[3], v[4], v[5]};
    };
    // Worked from the rows above: with no box ticked, statuses 1 and 7 show whatever their
    // execution. The first box keeps those whose entrust status is not 3, the second those where
    // it is 3, and the third those whose deal status is 3, so "entrusted" with deal status 2 drops
    // out. The last three boxes pick by instruction status. That is why "modified" is missing
    // under the second box although its entrust status is 3. Ticks from the two kinds add up, as
    // the last case shows.
    const Case cases[] = {
        {boxes({0, 0, 0, 0, 0, 0}), {"new", "entrusting", "entrusted", "done"}},
        {boxes({1, 0, 0, 0, 0, 0}), {"new", "entrusting"}},
        {boxes({0, 1, 0, 0, 0, 0}), {"entrusted", "done"}},
        {boxes({1, 1, 0, 0, 0, 0}), {"new", "entrusting", "entrusted", "done"}},
        {boxes({0, 0, 1, 0, 0, 0}), {"done"}},
        {boxes({0, 0, 0, 0, 1, 0}), {"cancelled"}},
        {boxes({0, 0, 0, 1, 0, 0}), {"refused", "unapproved"}},
        {boxes({0, 0, 0, 0, 0, 1}), {"modified"}},
        {boxes({1, 0, 0, 0, 1, 1}), {"new", "entrusting", "cancelled", "modified"}},
    };
    // The filter is switched off while its text changes and on again afterwards, so each case
    // starts from the full set of rows. RecordCount and ValueAt then see just the rows the filter
    // leaves.
    for (const Case& c : cases) {
        ds.SetFiltered(false);
        ds.SetFilter(BuildInstrQryFilter(c.boxes));
        ds.SetFiltered(true);
        QStringList shown;
        for (int r = 0; r < ds.RecordCount(); ++r)
            shown << ds.ValueAt(r, 3).toString();
        EXPECT_EQ(shown, c.shown) << BuildInstrQryFilter(c.boxes).toStdString();
    }
    // The text itself is fixed here, blanks included: no ticks give the bare status list, and the
    // first two boxes together give both halves of the entrust test joined by "or".
    EXPECT_EQ(BuildInstrQryFilter({}), QStringLiteral(" (C_INSTRUCTION_STATUS in ('1','7'))"));
    EXPECT_EQ(BuildInstrQryFilter(boxes({1, 1, 0, 0, 0, 0})),
              QStringLiteral("(( (C_ENTRUST_EXECUTE_STATUS<>'3')or (C_ENTRUST_EXECUTE_STATUS='3')) and "
                             "(C_INSTRUCTION_STATUS in ('1','7')) )"));
}

// Checks the text built from the dialog's rows and the flag that sends the query to the history.
// The flag turns on when the begin date lies before today, and then the clause that ties the list
// to today is left out.
TEST(InstrQryCondition, RowsGiveTheTextAndTheHistoryMode)
{
    // A fixed day keeps the expected texts constant; the function takes today as a parameter and
    // does not need the clock here.
    const int today = 20261229;
    struct Case {
        const char* name;
        TConditionRows rows;
        const char* text;
        bool history;
    };
    // Both bounds compare the instruction's own date and its end date, joined by "or". Begin and
    // end of 20261228 against today 20261229 give a ">=" pair and a "<=" pair and set the history
    // flag, while a begin of 20261229 gives the same text as no row at all.
    const Case cases[] = {
        {"nothing: today's", {}, " (1=1)  and (L_DATE = 20261229 or L_END_DATE = 20261229)", false},
        {"a begin date of today adds nothing",
         {{"L_BEGIN_DATE", "", "20261229", "", ""}},
         " (1=1)  and (L_DATE = 20261229 or L_END_DATE = 20261229)",
         false},
        {"yesterday: the history, no today default",
         {{"L_BEGIN_DATE", "", "20261228", "", ""}, {"L_END_DATE", "", "20261228", "", ""}},
         " (1=1)  and (L_DATE >= 20261228 or L_END_DATE >= 20261228) and (L_DATE <= 20261228 or L_END_DATE <= 20261228)",
         true},
        {"units never reach the text",
         {{"L_ASSET_ID", "=", "11", "", ""}, {"L_FUND_ID", "=", "1", "", ""}},
         " (1=1)  and L_FUND_ID='1'  and (L_DATE = 20261229 or L_END_DATE = 20261229)",
         false},
        {"Shanghai or Shenzhen keeps mixed markets",
         {{"instr(',1,2,',','||C_MARKET_NO||',')", ">", "0", "", ""}},
         " (1=1)  and ( instr(',1,2,',','||C_MARKET_NO||',')>'0'  or C_MARKET_NO = '混合' )  and (L_DATE = 20261229 or "
         "L_END_DATE = 20261229)",
         false},
        {"a quote in a value is doubled",
         {{"VC_SUMMARY", "=", "a' or '1'='1", "", ""}},
         " (1=1)  and VC_SUMMARY='a'' or ''1''=''1'  and (L_DATE = 20261229 or L_END_DATE = 20261229)",
         false},
        {"an IN list of the dialog",
         {{"L_OPERATOR_NO", "IN", " (2,3) ", "", ""}},
         " (1=1)  and L_OPERATOR_NO IN (2,3)  and (L_DATE = 20261229 or L_END_DATE = 20261229)",
         false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of what is expected, so a call that forgot to write it
        // would fail in both directions.
        bool history = !c.history;
        EXPECT_EQ(BuildInstrQryCondition(c.rows, today, history), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(history, c.history) << c.name;
    }
    // What the dialog never writes is refused, and so is a date that is not a number.
    const TConditionRows refused[] = {{{"1=1 or L_FUND_ID", "=", "1", "", ""}},
                                      {{"L_FUND_ID", "; drop", "1", "", ""}},
                                      {{"L_FUND_ID", "IN", "(1) or (1=1)", "", ""}},
                                      {{"L_BEGIN_DATE", "", "yesterday", "", ""}}};
    // The first three sets carry extra SQL in the field name, the operator and the IN list in
    // turn; the fourth has a word for a date. Each must end in a KwError and not in a text.
    for (const TConditionRows& rows : refused) {
        bool history = false;
        EXPECT_THROW(BuildInstrQryCondition(rows, today, history), KwError) << rows[0].fieldname.toStdString();
    }
}

// Checks where the edits land for given widths. Cells are 200 apart starting at 94, rows 23 apart
// starting at 8, and an edit that does not fit into what is left of its row moves to the next one.
TEST(InstrQryLayout, EditsGoInRowsOfFiveWithWideOnesTakingTwoCells)
{
    struct Case {
        std::vector<int> widths;
        std::vector<std::pair<int, int>> places;
        int lastTop;
    };
    // In the third case the first 300 takes cells one and two at 94, the second takes three and
    // four at 494, the 100 takes the fifth at 894, and the last 300 wraps to 94, 31. No edits at
    // all still report the first row's top, 8.
    const Case cases[] = {
        {{100, 100, 100, 100, 100, 100}, {{94, 8}, {294, 8}, {494, 8}, {694, 8}, {894, 8}, {94, 31}}, 31},
        // a wide edit in the fifth cell starts a new row; two wide ones fill four cells
        {{100, 100, 100, 100, 300}, {{94, 8}, {294, 8}, {494, 8}, {694, 8}, {94, 31}}, 31},
        {{300, 300, 100, 300}, {{94, 8}, {494, 8}, {894, 8}, {94, 31}}, 31},
        {{}, {}, 8},
    };
    for (const Case& c : cases) {
        int last = 0;
        const std::vector<TDetailPlace> got = ArrangeDetailCells(c.widths, last);
        // The sizes must agree before the loop, which indexes the expected places by the positions
        // of the result.
        ASSERT_EQ(got.size(), c.places.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(std::make_pair(got[i].Left, got[i].Top), c.places[i]) << i;
        EXPECT_EQ(last, c.lastTop);
    }
}

// ---------------------------------------------------------------- the window

class InstrQryDesk : public ViewDesk {
protected:
    // The desk's own set-up runs first, then the named tables are refreshed, so they are in place
    // before a test opens its window through Open().
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tdictionary,tsysparameter,tmarketinfo,ttraderival,tfundinfo"));
    }
    // The window goes before the desk it works on. Left to the member's destructor, it would
    // outlive ViewDesk::TearDown().
    void TearDown() override
    {
        form_.reset();
        ViewDesk::TearDown();
    }
    // A second call replaces the window and destroys the one before, so pointers taken from an
    // earlier Open() are invalid afterwards.
    TfrmInstrQry* Open()
    {
        form_ = std::make_unique<TfrmInstrQry>();
        form_->show();
        return form_.get();
    }
    // "no:index" of the rows the filter leaves.
    QStringList Rows() const
    {
        // Reads by row number and leaves the current record where it is, so a Cell() after Rows()
        // still reads the row chosen by Go().
        QStringList out;
        TKWQuery* q = form_->kwqryInstrInfo;
        const int no = q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
        const int index = q->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            out << q->ValueAt(r, no).toString() + QLatin1Char(':') + q->ValueAt(r, index).toString();
        return out;
    }
    // Makes the instruction the current record for Cell() and the detail tabs. It searches by
    // number alone, not by version, and finds just what the filter leaves. A failed assertion here
    // returns from this helper but does not stop the calling test.
    void Go(int No) { ASSERT_TRUE(form_->kwqryInstrInfo->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), No)) << No; }
    QString Cell(const char* Field) const
    {
        return form_->kwqryInstrInfo->FieldByName(QString::fromLatin1(Field)).AsString();
    }
    // Packs one row into a push body, unpacks it again and hands the packet straight to the
    // window's receiver, so the effects can be checked as soon as this returns. The packet belongs
    // to the local body and ends with the call. Type has to match the structure: "1007" goes with
    // entrusts, "1015" with withdrawals, "1016" with deals.
    template <typename Row>
    void Push(const char* Type, const Row& R)
    {
        testing_support::UnpackedPush body(testing_support::PushBody(std::vector<Row>{R}));
        form_->sbscrbInsReceive(QString::fromLatin1(Type), &body.packet);
    }
    // Gives a listed row a known starting figure before a push. The cursor ends on No, so a test
    // that needs another current row must call Go() afterwards.
    void Set(int No, const char* Field, const QVariant& Value)
    {
        Go(No);
        form_->kwqryInstrInfo->Edit();
        form_->kwqryInstrInfo->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
        form_->kwqryInstrInfo->Post();
    }
    std::unique_ptr<TfrmInstrQry> form_;
};

// Opens the window with its default filter and checks which versions are listed, which are left
// out by rights or by status, and how mixed and missing figures read.
TEST_F(InstrQryDesk, ListsTheVersionsOnHisUnitsAndNarrowsToTheFirstDayOnQuery)
{
    TfrmInstrQry* f = Open();
    const QStringList all = Rows();
    // His unit 11 and 12: the dispensed ones, wangfang's repo and distribution of today.
    for (const char* no : {"910001:1", "931001:1", "931002:1", "956003:1"})
        EXPECT_TRUE(all.contains(QLatin1String(no))) << no;
    EXPECT_FALSE(all.contains(QStringLiteral("920001:1"))) << "a unit of fund 4 he holds no right on";
    EXPECT_FALSE(all.contains(QStringLiteral("920203:1"))) << "a modified version the default filter leaves out";
    const QString today = QString::number(DateTimeToIntDate(GetSystemDateTime()));
    EXPECT_TRUE(f->FCondition.contains(QStringLiteral("L_DATE = ") + today)) << "the first day kept for the window";
    // The mixed figures of a version over two securities, and the repo's average price.
    Go(910002);
    EXPECT_EQ(Cell("VC_STOCK_NAME"), QStringLiteral("混合"));
    EXPECT_EQ(f->DisplayText(f->kwqryInstrInfo, f->kwqryInstrInfo->RecNo() - 1, QStringLiteral("EN_PRICE1")),
              QStringLiteral("混合"));
    Go(931001);
    // RecNo counts from 1 and DisplayText takes a row counted from 0, hence the subtraction.
    const int row = f->kwqryInstrInfo->RecNo() - 1;
    EXPECT_EQ(f->DisplayText(f->kwqryInstrInfo, row, QStringLiteral("EN_AVG_PRICE")), QStringLiteral("100.0000"));
    EXPECT_EQ(f->DisplayText(f->kwqryInstrInfo, row, QStringLiteral("EN_FULLPRICE")), QStringLiteral("N/A"));
    // "查询" again lists what the first day's condition gives, back on the current instruction.
    f->btnQueryClick();
    EXPECT_EQ(Cell("L_DAILY_INSTRUCTION_NO"), QStringLiteral("931001"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("931002:1")));
}

// Feeds entrust, withdraw and deal messages to the receiver and checks the listed row's amounts
// and statuses. Each block builds on the figures left by the one before, so their order matters.
TEST_F(InstrQryDesk, PushesMoveTheFiguresOfListedAndHiddenRows)
{
    TfrmInstrQry* f = Open();
    // 910001: 10,000 to buy; a changed entrust of 1,000 at 12 now 600 for 6,000.
    Set(910001, "L_TOTAL_ENTRUST_AMOUNT", 1000);
    Set(910001, "EN_TOTALENTRUST_BALANCE", 12000);
    // The message carries the entrust's new amount and balance with its old amount and price. The
    // old 1,000 at 12 is 12,000, so the amount goes from 1,000 to 1,000 - 1,000 + 600 = 600 and
    // the balance from 12,000 to 12,000 - 12,000 + 6,000 = 6,000.
    pushes::TPUSH_INSTRENTRUST changed;
    changed.l_daily_instruction_no = 910001;
    changed.l_index_daily_modify = 1;
    changed.c_modify_flag = QStringLiteral("2");
    changed.l_amount = 600;
    changed.en_balance = 6000;
    changed.l_old_amount = 1000;
    changed.l_old_price = 12;
    changed.l_basecombi_id = 111;
    changed.vc_inter_code = QStringLiteral("600036SS");
    Push("1007", changed);
    Go(910001);
    EXPECT_EQ(Cell("L_TOTAL_ENTRUST_AMOUNT").toDouble(), 600) << "1,000 - 400";
    EXPECT_EQ(Cell("EN_TOTALENTRUST_BALANCE").toDouble(), 6000) << "12,000 - 6,000";
    // 600 of the 10,000 is entrusted, which is neither nothing nor all of it, so the status is the
    // middle one, "2".
    EXPECT_EQ(Cell("C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("2"));
    EXPECT_EQ(Cell("VC_SUBSCRIBE"), QStringLiteral("1"));
    // A withdraw of all of it brings the entrusted amount back to exactly 0: status "1".
    pushes::TPUSH_INSTRWITHDRAW back;
    back.l_daily_instruction_no = 910001;
    back.l_index_daily_modify = 1;
    back.l_amount = 600;
    back.en_price = 10;
    back.l_combi_id = 111;
    back.vc_inter_code = QStringLiteral("600036SS");
    Push("1015", back);
    Go(910001);
    EXPECT_EQ(Cell("L_TOTAL_ENTRUST_AMOUNT").toDouble(), 0);
    EXPECT_EQ(Cell("C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("1"));
    // An instruction of amount 0 gets ratio 0, not a division error.
    Set(910005, "L_AMOUNT", 0);
    pushes::TPUSH_INSTRDEAL deal;
    deal.l_daily_instruction_no = 910005;
    deal.l_index_daily_modify = 1;
    deal.l_deal_amount = 100;
    deal.en_deal_price = 5;
    Push("1016", deal);
    Go(910005);
    EXPECT_EQ(Cell("EN_TOTALDEAL_RATIO").toDouble(), 0);
    // A deal of 100 against an instructed 0 counts as fully dealt, even though its ratio reads 0.
    EXPECT_EQ(Cell("C_DEAL_EXECUTE_STATUS"), QStringLiteral("3"));
    // With "显示委托未完成" alone, an entrusted instruction is hidden; a withdraw reveals it.
    Set(910004, "L_TOTAL_ENTRUST_AMOUNT", 100);
    Set(910004, "C_ENTRUST_EXECUTE_STATUS", QStringLiteral("3"));
    f->chkListUnDeal->setChecked(true);
    f->ReapplyStatusFilter();
    ASSERT_FALSE(Rows().contains(QStringLiteral("910004:1")));
    // The cursor is put on another instruction first, so that the check below can tell whether
    // revealing 910004 moved it.
    Go(910001);
    pushes::TPUSH_INSTRWITHDRAW part;
    part.l_daily_instruction_no = 910004;
    part.l_index_daily_modify = 1;
    // 40 of the 100 entrusted are withdrawn, so the instruction is no longer fully entrusted and
    // passes the filter again. The receiver has to find the row while the filter hides it.
    part.l_amount = 40;
    part.en_price = 100;
    part.l_combi_id = 121;
    part.vc_inter_code = QStringLiteral("019703SS");
    Push("1015", part);
    EXPECT_TRUE(Rows().contains(QStringLiteral("910004:1")));
    EXPECT_EQ(Cell("L_DAILY_INSTRUCTION_NO"), QStringLiteral("910001")) << "the current row stays current";
    // A message for a version the list does not hold changes nothing.
    const QStringList before = Rows();
    part.l_daily_instruction_no = 999999;
    Push("1015", part);
    EXPECT_EQ(Rows(), before);
}

// The list's sums stand below its rows: the current row, the last one in sight, is not under them.
TEST_F(InstrQryDesk, TheCurrentRowIsNotHiddenUnderTheSums)
{
    TfrmInstrQry* f = Open();
    // The low height leaves too little room for the list, so the last row has to be scrolled into
    // sight, which is where it could end up under the sums.
    f->resize(1100, 520);
    QCoreApplication::processEvents();
    QTableView* grid = f->dbgdInstrInfo;
    TGridFooter* sums = nullptr;
    // The form has more than one grid with a footer. The list's own strip is recognised by its
    // parent, which is either the grid itself or the widget the grid stands in.
    for (TGridFooter* strip : f->findChildren<TGridFooter*>())
        if (strip->parentWidget() == grid || strip->parentWidget() == grid->parentWidget())
            sums = strip;
    ASSERT_TRUE(sums && sums->isVisible());
    const QModelIndex last = grid->model()->index(grid->model()->rowCount() - 1, 2);
    grid->setCurrentIndex(last);
    QCoreApplication::processEvents();
    const QRect row = grid->visualRect(last);
    ASSERT_TRUE(grid->viewport()->rect().contains(row)) << "scrolled into sight";
    // The row's rectangle is relative to the grid's viewport and the strip's to the strip itself.
    // Both are mapped to the form, because an overlap means something only in shared coordinates.
    const QRect rowInForm(grid->viewport()->mapTo(f, row.topLeft()), row.size());
    const QRect sumsInForm(sums->mapTo(f, QPoint(0, 0)), sums->size());
    EXPECT_FALSE(rowInForm.intersects(sumsInForm));
}

// Prices read with their security's decimals, share amounts and their sums whole, balances with
// two decimals.
TEST_F(InstrQryDesk, PricesByTheirSecurityAndSharesWhole)
{
    TfrmInstrQry* f = Open();
    // Reads the text as painted, not the stored value. A missing title comes back as a "no column"
    // text, so the comparison fails with the column's name and no invalid index is drawn.
    const auto drawn = [](QTableView* grid, int row, const char* title) {
        const int column = testing_support::ColumnTitled(grid, QString::fromUtf8(title));
        return column < 0 ? QStringLiteral("no column ") + QString::fromUtf8(title)
                          : testing_support::DrawnIn(grid, grid->model()->index(row, column)).text;
    };
    const auto footer = [](QTableView* grid, const char* title) {
        return TDBGridEhFeatures::Of(grid)->FooterValue(testing_support::ColumnTitled(grid, QString::fromUtf8(title)));
    };
    const struct {
        int instruction;
        const char* price;
    } prices[] = {{910001, "33.60"}, {910005, "6.12"}};
    for (const auto& p : prices) {
        Go(p.instruction);
        EXPECT_EQ(drawn(f->dbgdInstrInfo, f->kwqryInstrInfo->RecNo() - 1, "指令价格"), QString::fromUtf8(p.price))
            << p.instruction;
    }
    // The average deal price with four decimals once dealt, empty before any deal.
    Go(910001);
    const struct {
        double average;
        const char* shown;
    } averages[] = {{33.6, "33.6000"}, {0, ""}};
    // The average is written straight into the current row, so both displays can be checked
    // without a deal: 33.6 becomes 33.6000, and 0 is painted as an empty cell.
    for (const auto& a : averages) {
        TKwDataSet* q = f->kwqryInstrInfo;
        q->Edit();
        q->FieldByName(QStringLiteral("EN_AVG_PRICE")).SetValue(a.average);
        q->Post();
        EXPECT_EQ(drawn(f->dbgdInstrInfo, q->RecNo() - 1, "成交均价"), QString::fromUtf8(a.shown)) << a.average;
    }
    for (const char* title : {"指令数量", "委托数量", "成交数量"})
        EXPECT_FALSE(footer(f->dbgdInstrInfo, title).contains(u'.'))
            << title << " " << footer(f->dbgdInstrInfo, title).toStdString();
    EXPECT_TRUE(footer(f->dbgdInstrInfo, "指令金额").endsWith(QLatin1String(".00")));

    Go(910001);
    f->pgDetail->SetActivePage(f->tbsInstrStock);
    // Row 0 is read below, so an empty tab has to stop the test here.
    ASSERT_GT(f->dbgdStocks->model()->rowCount(), 0);
    EXPECT_EQ(drawn(f->dbgdStocks, 0, "指令价格"), QStringLiteral("33.60"));
    EXPECT_EQ(drawn(f->dbgdStocks, 0, "指令数量"), QStringLiteral("10,000"));
    EXPECT_EQ(footer(f->dbgdStocks, "指令数量"), QStringLiteral("10,000"));
    // The amount follows from the two cells before it: 10,000 at 33.60 is 336,000.00.
    EXPECT_EQ(drawn(f->dbgdStocks, 0, "指令金额"), QStringLiteral("336,000.00"));
}

// The deal tab of the instruction in front shows the deal a push tells of, and the instruction
// stays the list's current row; a push about another instruction leaves the tab alone.
TEST_F(InstrQryDesk, ADealPushForTheInstructionInFrontFillsItsDealTab)
{
    TfrmInstrQry* f = Open();
    Go(910001);
    f->pgDetail->SetActivePage(f->tbsInstrDeal);
    ASSERT_TRUE(f->kwqryInstrDeal->Active());
    const int before = f->dbgdDeal->model()->rowCount();
    // The deal is stored in the back office before any message is sent. The message carries
    // amounts and a price but no deal number, so serial 990001 can reach the tab just by a fresh
    // query. With the row already there, the first push also shows that another instruction's deal
    // does not cause that query.
    bo_.exec(QStringLiteral(
        "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount, "
        "en_deal_price, l_deal_date, l_deal_time, l_daily_instruction_no, l_index_daily_modify) select 990001, "
        "l_fund_id, l_basecombi_id, vc_inter_code, '1', 300, 33.6, l_date, 133000, l_daily_instruction_no, "
        "l_index_daily_modify from tinstructionstock where l_daily_instruction_no = 910001 and l_index_daily_modify = 1"));
    pushes::TPUSH_INSTRDEAL deal;
    deal.l_daily_instruction_no = 910005;
    deal.l_index_daily_modify = 1;
    deal.l_deal_amount = 100;
    deal.en_deal_price = 6;
    Push("1016", deal);
    EXPECT_EQ(f->dbgdDeal->model()->rowCount(), before) << "another instruction's deal";
    deal.l_daily_instruction_no = 910001;
    deal.l_deal_amount = 300;
    deal.en_deal_price = 33.6;
    Push("1016", deal);
    EXPECT_EQ(Cell("L_DAILY_INSTRUCTION_NO"), QStringLiteral("910001"));
    // The list's grid keeps it as its current row, so its next focus does not move to another.
    const int no = testing_support::ColumnTitled(f->dbgdInstrInfo, QStringLiteral("指令序号"));
    ASSERT_GE(no, 0);
    ASSERT_TRUE(f->dbgdInstrInfo->currentIndex().isValid());
    // The grid keeps a current index of its own beside the dataset's current record, so both are
    // checked.
    EXPECT_EQ(testing_support::DrawnIn(f->dbgdInstrInfo, f->dbgdInstrInfo->currentIndex().siblingAtColumn(no)).text,
              QStringLiteral("910001"));
    EXPECT_EQ(f->pgDetail->ActivePage(), f->tbsInstrDeal);
    ASSERT_EQ(f->dbgdDeal->model()->rowCount(), before + 1);
    const int serial = testing_support::ColumnTitled(f->dbgdDeal, QStringLiteral("成交序号"));
    ASSERT_GE(serial, 0);
    QStringList serials;
    for (int r = 0; r < f->dbgdDeal->model()->rowCount(); ++r)
        serials << testing_support::DrawnIn(f->dbgdDeal, f->dbgdDeal->model()->index(r, serial)).text;
    EXPECT_TRUE(serials.contains(QStringLiteral("990001"))) << serials.join(u' ').toStdString();
}

// Answers the advanced dialog with yesterday as both bounds, which switches the window to the
// history tables, and then checks that a cancelled dialog leaves that state as it was.
TEST_F(InstrQryDesk, EarlierDaysComeOnceWithTheirOwnDaysSums)
{
    TfrmInstrQry* f = Open();
    const int yesterday = DateTimeToIntDate(GetSystemDateTime().addDays(-1));
    // Stands in for the dialog: it fills the condition rows and returns 0 for accepted. The
    // replacement further down returns -1 for cancelled and leaves the rows alone.
    f->FAdvQueryProc = [yesterday](const QString&, TConditionPacket& Rows, int Options, const QString&) {
        EXPECT_EQ(Options, 0) << "the ordinary layout";
        Rows = TConditionRows{{"L_BEGIN_DATE", "", QString::number(yesterday), "", ""},
                              {"L_END_DATE", "", QString::number(yesterday), "", ""}};
        return 0;
    };
    f->btnAdvQryClick();
    EXPECT_TRUE(f->FHistory);
    // 931003 of yesterday: its securities' rows of two days are in the history tables.
    EXPECT_EQ(Rows().count(QStringLiteral("931003:1")), 1) << Rows().join(u' ').toStdString();
    Go(931003);
    // The history holds this instruction's securities under two days. These sums take in its own
    // day's rows, and a join on the number alone would count the other day's as well.
    EXPECT_EQ(Cell("L_AMOUNT").toDouble(), 5000);
    EXPECT_EQ(Cell("EN_BALANCE").toDouble(), 120900);
    EXPECT_EQ(Cell("L_TOTAL_DEAL_AMOUNT").toDouble(), 1500);
    EXPECT_EQ(Cell("VC_STOCK_NAME"), QStringLiteral("混合"));
    f->pgDetail->SetActivePage(f->tbsInstrStock);
    EXPECT_EQ(f->kwqryInstrStocks->RecordCount(), 2) << "the securities from the history tables";
    // A cancelled dialog keeps condition, mode and list.
    const QString condition = f->FCondition;
    f->FAdvQueryProc = [](const QString&, TConditionPacket&, int, const QString&) { return -1; };
    f->btnAdvQryClick();
    EXPECT_EQ(f->FCondition, condition);
    EXPECT_TRUE(f->FHistory);
}

// Moves between a repo, an exchange buy and a distribution and checks which tabs are offered,
// which one comes to the front when the current one disappears, and which edits the detail page
// shows.
TEST_F(InstrQryDesk, TabsFollowTheBusinessClassAndTheDetailPageTheDirection)
{
    TfrmInstrQry* f = Open();
    // Asks whether the tab is offered at all, which is different from being the page in front.
    const auto shown = [f](TTabSheet* Page) { return f->pgDetail->isTabVisible(f->pgDetail->indexOf(Page)); };
    // The repo: interbank deals, pledged bonds and (class "2" needs approval) the approval flow.
    Go(931001);
    EXPECT_TRUE(shown(f->tsBankReal));
    EXPECT_TRUE(shown(f->tsInstrMortagage));
    EXPECT_TRUE(shown(f->tsApproveFlow));
    EXPECT_FALSE(shown(f->tbsInstrDeal));
    for (const char* edit : {"ledtHGDays", "ledtSecondSettleType", "ledtFirstSettleType"})
        EXPECT_TRUE(f->DetailEdit(QString::fromLatin1(edit))->parentWidget()->isVisibleTo(f)) << edit;
    EXPECT_EQ(f->DetailLabel(QStringLiteral("ledtFirstSettleDate"))->text(), QStringLiteral("首次交割日:"));
    EXPECT_EQ(f->DetailEdit(QStringLiteral("ledtHGDays"))->text(), QStringLiteral("7"));
    f->pgDetail->SetActivePage(f->tsInstrMortagage);
    EXPECT_EQ(f->kwqryMortagage->RecordCount(), 2);
    f->pgDetail->SetActivePage(f->tsApproveFlow);
    ASSERT_EQ(f->kwqryApproveFlow->RecordCount(), 2);
    // From the interbank deal tab to an exchange instruction: its deal tab.
    f->pgDetail->SetActivePage(f->tsBankReal);
    Go(910001);
    EXPECT_EQ(f->pgDetail->ActivePage(), f->tbsInstrDeal);
    EXPECT_FALSE(shown(f->tsBankReal));
    EXPECT_FALSE(shown(f->tsApproveFlow));
    // The distribution: its deal confirmations on the off-exchange deal tab.
    Go(931002);
    EXPECT_EQ(f->pgDetail->ActivePage(), f->tsOutReal);
    EXPECT_EQ(f->kwqryOutDeal->RecordCount(), 1);
    // A buy shows none of the settlement edits, and the rest close up.
    f->pgDetail->SetActivePage(f->tbsInstrDetail);
    Go(910001);
    EXPECT_FALSE(f->DetailEdit(QStringLiteral("ledtTradeRival"))->parentWidget()->isVisibleTo(f));
    EXPECT_EQ(f->DetailEdit(QStringLiteral("ledtDailyInstrNo"))->text(), QStringLiteral("910001"));
    // Risk hits of the repo, recorded for the instruction itself.
    f->pgDetail->SetActivePage(f->tbsInstrRisk);
    Go(931001);
    EXPECT_EQ(f->kwqryRisk->RecordCount(), 1);
    // A column the grid lacks: the message, the others still set.
    bool told = false;
    // The handler is set up before the call that raises the box. A modal box holds its caller
    // until it is closed, so the handler has to close it as well as look at it.
    testing_support::WhenModal([&](QWidget* box) {
        told = box->findChildren<QLabel*>().size() > 0;
        box->close();
    });
    f->SetFieldDisplayMode(f->dbgdStocks, QStringLiteral("NO_SUCH_FIELD"), 1);
    EXPECT_TRUE(told);
}

// A detail tab whose query fails says the data layer's text and shows nothing of the instruction
// before; the window goes on, and the tab fills again once its query works.
TEST_F(InstrQryDesk, AFailingDetailTabSaysWhyAndShowsNoOtherInstructionsRows)
{
    // The tab and its query are pointers to members, since every case opens a new window and
    // applies them to that one.
    struct Case {
        const char* name;
        TTabSheet* TfrmInstrQry::*page;
        TKWQuery* TfrmInstrQry::*query;
        const char* table;
    };
    const Case cases[] = {
        {"entrusts", &TfrmInstrQry::tbsInstrEntrust, &TfrmInstrQry::kwqryInstrEntrust, "tentrusts"},
        {"deals", &TfrmInstrQry::tbsInstrDeal, &TfrmInstrQry::kwqryInstrDeal, "trealdeal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmInstrQry* f = Open();
        Go(910001);
        // The tab is loaded for 910001 while its table still exists, so there is an earlier result
        // that could wrongly remain under 910002.
        f->pgDetail->SetActivePage(f->*c.page);
        TKWQuery* q = f->*c.query;
        ASSERT_TRUE(q->Active());
        const QString table = QString::fromLatin1(c.table);
        // Renaming the table makes the tab's next query fail in the data layer. The name is put
        // back before the assertions, which may leave the test early and would otherwise leave the
        // table missing.
        bo_.exec(QStringLiteral("alter table %1 rename to %1_gone").arg(table));
        QStringList told;
        testing_support::WhenModal([&](QWidget* box) {
            told << testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        Go(910002);
        QCoreApplication::processEvents();
        bo_.exec(QStringLiteral("alter table %1_gone rename to %1").arg(table));
        ASSERT_EQ(told.size(), 1);
        EXPECT_FALSE(told[0].trimmed().isEmpty());
        // Either a closed query or an open one without rows will do; what must not happen is rows
        // left from 910001.
        EXPECT_FALSE(q->Active() && q->RecordCount() > 0) << "no rows of 910001 under 910002";
        EXPECT_EQ(f->pgDetail->ActivePage(), f->*c.page);
        EXPECT_EQ(Cell("L_DAILY_INSTRUCTION_NO"), QStringLiteral("910002"));
        // Going back runs the same tab's query against the restored table. Any box raised
        // meanwhile is returned as text, so an empty list means the failure left nothing behind.
        const QStringList again = testing_support::RefuseBoxesDuring([&] { Go(910001); });
        EXPECT_TRUE(again.isEmpty()) << again.join(u'\n').toStdString();
        EXPECT_TRUE(q->Active());
    }
}

// ---------------------------------------------------------------- the other two windows

TEST_F(InstrQryDesk, EntrustAndDealTabsRefreshOnlyTheOneInFront)
{
    TfrmUEntRealQueryMain w;
    w.show();
    EXPECT_EQ(w.pgcMain->ActivePage(), w.tsEntrustQuery) << "the entrust tab ends in front";
    EXPECT_EQ(w.LayoutRes(), QStringLiteral("ENTREALQUERY_LAYOUT"));
    EXPECT_TRUE(w.LayoutFile().endsWith(QStringLiteral("/config/entrealquery.cfg")));
    // The spies count clicks on each form's own refresh button, which is how the window's refresh
    // action reaches the tab in front.
    QSignalSpy entrusts(w.EntrustForm->btnReflush, &QPushButton::clicked);
    QSignalSpy deals(w.RealDealForm->btnReflush, &QPushButton::clicked);
    w.pgcMain->SetActivePage(w.tsRealDealQuery);
    w.actRefresh->trigger();
    EXPECT_EQ(deals.count(), 1);
    EXPECT_EQ(entrusts.count(), 0);
    w.pgcMain->SetActivePage(w.tsEntrustQuery);
    w.actRefresh->trigger();
    EXPECT_EQ(entrusts.count(), 1);
    // A second window has a pair of its own.
    TfrmUEntRealQueryMain other;
    EXPECT_NE(other.EntrustForm, w.EntrustForm);
    EXPECT_TRUE(other.isAncestorOf(other.EntrustForm));
}

// Checks the summary window's rows, that it offers no editing buttons, the text shown for dates
// and securities, and the dates its dialog proposes.
TEST_F(InstrQryDesk, BusinessSummaryListsTheLiquidatedDaysWithoutEditing)
{
    TfrmBusinessSummaryFrame f;
    f.show();
    // The rows may arrive after show() has returned, so the test waits for an open query with at
    // least one row and gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.queryInfo->Active() && f.queryInfo->RecordCount() > 0; }, 20000));
    EXPECT_EQ(f.queryInfo->RecordCount(), 6) << "two days of his two accounts' rows";
    for (TKwButton* b : {f.btnAdd, f.btnUpdate, f.btnDelete, f.btnRefresh})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    // A date of eight digits is shown with dashes, a value that is no date as an empty text, and a
    // security code as the security's name.
    EXPECT_EQ(BusinessSummaryText(QStringLiteral("L_DATE"), QStringLiteral("20261228")), QStringLiteral("2026-12-28"));
    EXPECT_EQ(BusinessSummaryText(QStringLiteral("L_DATE"), QStringLiteral("x")), QString());
    EXPECT_EQ(BusinessSummaryText(QStringLiteral("VC_INTER_CODE"), QStringLiteral("600036SS")), QStringLiteral("招商银行"));
    // The dialog proposes the server's day as both bounds, ticked.
    TfrmBusinessSumQry dialog;
    // The expected day comes from the server's clock, as the proposed bounds do, so a different
    // date on the local machine does not matter.
    const QDate today = GetSystemDateTime().date();
    for (TKwDateTimePicker* p : {dialog.dtpBegin, dialog.dtpEnd}) {
        EXPECT_EQ(p->date(), today);
        EXPECT_TRUE(p->Checked());
    }
}

}  // namespace
