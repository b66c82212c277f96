// The position pane over the demo desk: its condition items and table choice from the
// condition dialog, the kinds of the show-model pickers, a load's figures, texts, colours and
// footer, the refusals shown; and the multi-account window that docks it.
#include "orders/panes/formunitstockquery.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/desk/umultisinglemain.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/panes/formsearchformunitstock.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace orders;

// Ends each condition item in the text the pane builds. It is a control character, so the expected
// texts write '#' in its place and a failure message prints it as '#'.
const QChar kEnd(0x01);

QString Day(const QDate& d)
{
    return d.toString(u"yyyyMMdd"_qs);
}

// SetUp creates the pane with host_ as its host, and pane_ is a plain pointer to it. TearDown
// deletes the host alone, so pane_ must not be used or deleted after host_.reset().
class PositionPane : public ViewDesk {
protected:
    // The order matters. The memory tables are loaded and the basket is installed before the pane
    // is created, and the host gets its object name first because the pane builds its layout id
    // from it.
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(u"tdictionary,topmenurights,tstocktype"_qs);
        // The basket is the combination window's, as the desk that shows the pane installs it.
        InstallPositionBasket();
        host_ = std::make_unique<QWidget>();
        host_->setObjectName(u"frmHost"_qs);
        pane_ = CreateUnitStockQueryPane(host_.get(), nullptr);
        // Read from the pane and not from the system clock, so the day offsets in the cases count
        // from the same day the pane works with.
        today_ = pane_->Today();
    }
    // The widgets go first, while the desk they were built on still stands.
    void TearDown() override
    {
        host_.reset();
        ViewDesk::TearDown();
    }
    // The dialog as the advanced query makes it, left without being shown.
    TfrmSearchFormUnitStock* Dialog()
    {
        // Registered before ShowConditions because that call runs the dialog modally and returns
        // when the dialog is closed. Rejecting it leaves FConditionDialog in place with its
        // starting values, ready for a test to fill in.
        testing_support::WhenModal([](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        pane_->ShowConditions(true);
        return pane_->FConditionDialog;
    }
    void SetDates(int beginOffset, int endOffset)
    {
        pane_->FConditionDialog->dtpDateBegin->setDate(today_.addDays(beginOffset));
        pane_->FConditionDialog->dtpDateEnd->setDate(today_.addDays(endOffset));
    }
    std::unique_ptr<QWidget> host_;
    TfrmFormUnitStockQuery* pane_ = nullptr;
    QDate today_;
};

TEST_F(PositionPane, TheFactoryNamesItsLayoutAndStartsAtKindZero)
{
    EXPECT_EQ(pane_->FLayoutId, u"TfrmFormUnitStockQuery_frmHost_"_qs);
    EXPECT_FALSE(pane_->FLogEnabled);
    EXPECT_EQ(pane_->FQueryKind, 0);
    EXPECT_TRUE(pane_->grdFooter->isHidden()) << "no init info, no footer row";
    // The same factory with init info: PaneKind 3 becomes the end of the layout id, which stays
    // empty without info, LoadingKind 1 picks the 60 image and ShowHeader brings out the footer
    // row.
    TUnitStockQueryInitInfo info;
    info.LoadingKind = 1;
    info.ShowHeader = true;
    info.AutoQuery = false;
    info.PaneKind = 3;
    std::unique_ptr<TfrmFormUnitStockQuery> other(CreateUnitStockQueryPane(host_.get(), &info));
    EXPECT_EQ(other->FLayoutId, u"TfrmFormUnitStockQuery_frmHost_3"_qs);
    EXPECT_EQ(other->FLoadingImage, u"loading60.gif"_qs);
    EXPECT_FALSE(other->FAutoQuery);
    EXPECT_FALSE(other->grdFooter->isHidden());
}

// ---- conditions ------------------------------------------------------------------------

struct ConditionCase {
    const char* what;
    // Null means the dialog is never created, so the pane builds its conditions without one. An
    // empty function is a different case: the dialog exists and keeps its starting values.
    std::function<void(TfrmFormUnitStockQuery&, TfrmSearchFormUnitStock&, const QDate& today)> setUp;
    const char* refusal;  // the check's message, or nullptr when it passes
    // Compared just for cases that pass the check; a refused case returns before the history mode
    // is set.
    bool history;
    // Items expected in the condition text, in their order ("{T}" today, "{T-n}" n days back).
    std::vector<const char*> items;
};

// Googletest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << c.what;
}

// Turns an expected text into what the pane should write. "{T-6}" captures "-6" and becomes the
// day six days before today as eight digits; "{T}" captures nothing, toInt gives 0 and today
// itself is written. The '#' marks become kEnd last.
QString Expand(const char* text, const QDate& today)
{
    QString s = QString::fromUtf8(text);
    static const QRegularExpression day(QStringLiteral(R"(\{T(-\d+)?\})"));
    // Each turn matches again from the start, because a replacement changes the length of the text
    // (three characters of "{T}" become eight digits) and older positions no longer fit. The loop
    // ends because the digits put in hold no brace.
    for (auto m = day.match(s); m.hasMatch(); m = day.match(s))
        s.replace(m.capturedStart(), m.capturedLength(), Day(today.addDays(m.captured(1).toInt())));
    return s.replace(u'#', kEnd);
}

// PositionPane already brings the googletest base class, so just the parameter interface is added;
// TestWithParam would bring that base in a second time.
class PositionConditions : public PositionPane, public ::testing::WithParamInterface<ConditionCase> { };

// A case runs in two stages. The dialog's own check must pass or refuse with the exact message,
// and a refusal ends the case there. After a pass the history choice is compared, then the
// condition items.
TEST_P(PositionConditions, ComeFromTheDialogInTheirOrder)
{
    const ConditionCase& c = GetParam();
    TfrmSearchFormUnitStock* d = nullptr;
    if (c.setUp) {
        d = Dialog();
        ASSERT_TRUE(d);
        c.setUp(*pane_, *d, today_);
    }
    if (d) {
        const bool passed = d->CheckConditions();
        EXPECT_EQ(passed, c.refusal == nullptr) << d->CheckMessage.toStdString();
        if (c.refusal) {
            EXPECT_EQ(d->CheckMessage, QString::fromUtf8(c.refusal));
            return;
        }
    }
    pane_->SetHistoryMode();
    EXPECT_EQ(pane_->qryBase->QueryHis(), c.history);
    const QString items = pane_->BuildConditions();
    // The search for an item starts behind the one found before it, so the order counts as well as
    // the presence. A missing item leaves the position where it was, and the items after it are
    // still looked for.
    qsizetype at = 0;
    for (const char* item : c.items) {
        const QString expected = Expand(item, today_);
        const qsizetype found = items.indexOf(expected, at);
        EXPECT_GE(found, 0) << expected.toStdString() << " in " << QString(items).replace(kEnd, u'#').toStdString();
        at = found < 0 ? at : found + expected.size();
    }
}

// The two date ends start at today, which is why several cases move just one of them. Begin and
// end are compared by their difference: 41 - 6 = 35 days is refused and 40 - 6 = 34 is taken.
INSTANTIATE_TEST_SUITE_P(
    Pane, PositionConditions,
    ::testing::Values(ConditionCase{"never opened", nullptr, nullptr, false, {"c_asset_class <> '6'#c_stock_type <> 'x'#"}},
                      ConditionCase{"today asks the current tables",
                                    [](auto&, auto&, const QDate&) {},
                                    nullptr,
                                    false,
                                    {" l_date between {T} and {T}#"}},
                      ConditionCase{"an earlier range asks the history",
                                    [](auto& p, auto& d, const QDate& t) {
                                        d.dtpDateBegin->setDate(t.addDays(-6));
                                        d.dtpDateEnd->setDate(t.addDays(-2));
                                    },
                                    nullptr,
                                    true,
                                    {" l_date between {T-6} and {T-2}#"}},
                      ConditionCase{"34 days are taken",
                                    [](auto&, auto& d, const QDate& t) {
                                        d.dtpDateBegin->setDate(t.addDays(-40));
                                        d.dtpDateEnd->setDate(t.addDays(-6));
                                    },
                                    nullptr,
                                    true,
                                    {}},
                      ConditionCase{"35 days are refused",
                                    [](auto&, auto& d, const QDate& t) {
                                        d.dtpDateBegin->setDate(t.addDays(-41));
                                        d.dtpDateEnd->setDate(t.addDays(-6));
                                    },
                                    "[发生日期]间隔不能超过35天.",
                                    false,
                                    {}},
                      ConditionCase{"32 days keep the last range of at most 30",
                                    [](auto& p, auto& d, const QDate& t) {
                                        d.dtpDateBegin->setDate(t.addDays(-20));
                                        d.dtpDateEnd->setDate(t.addDays(-10));
                                        // Building the conditions here makes the pane remember
                                        // T-20 to T-10. The next range is 40 - 8 = 32 days long:
                                        // it passes the dialog's check but is too long for the
                                        // pane to take over, so the remembered range is expected
                                        // in the text.
                                        p.BuildConditions();
                                        d.dtpDateBegin->setDate(t.addDays(-40));
                                        d.dtpDateEnd->setDate(t.addDays(-8));
                                    },
                                    nullptr,
                                    true,
                                    {" l_date between {T-20} and {T-10}#"}},
                      ConditionCase{"yesterday to today is refused",
                                    [](auto&, auto& d, const QDate& t) { d.dtpDateBegin->setDate(t.addDays(-1)); },
                                    "当天记录不能与历史记录一起查询.",
                                    false,
                                    {}},
                      ConditionCase{"a begin after the end is refused",
                                    [](auto&, auto& d, const QDate& t) { d.dtpDateBegin->setDate(t.addDays(1)); },
                                    "起始日期不能晚于结束日期.",
                                    false,
                                    {}},
                      ConditionCase{
                          "accounts, a security and markets",
                          [](auto&, auto& d, const QDate&) {
                              // A picker's comma list becomes a quoted list, "1,2" giving in
                              // ('1','2'). The three items are expected in the order funds,
                              // security, markets, whatever order they are set in here.
                              d.bcFund->SetValue(u"1,2"_qs);
                              d.bcStockCode->SetInterCode(u"600000SS"_qs);
                              d.bcMarket->SetValue(u"1"_qs);
                          },
                          nullptr,
                          false,
                          {"l_fund_id in ('1','2') #", " vc_inter_code = '600000SS' #", " c_market_no in ('1') #"}},
                      ConditionCase{"both host limits send the market item twice",
                                    [](auto& p, auto&, const QDate&) {
                                        // Each of the two limits adds the same item, even though
                                        // the market limit itself reads "1". The expected text
                                        // holds both copies in one string, so they must also stand
                                        // next to each other.
                                        p.FOnlyExchangeMarkets = true;
                                        p.FMarketLimit = u"1"_qs;
                                    },
                                    nullptr,
                                    false,
                                    {"c_market_no in ('1','2','H')#c_market_no in ('1','2','H')#"}}),
    testing_support::ByField(&ConditionCase::what));

TEST_F(PositionPane, UnitsAndZeroPositionsBecomeFilterSlots)
{
    // BuildConditions has a second result: besides returning the text it fills FZeroFilter and
    // FAssetFilter. The filters checked below are those of the latest call, so it is called again
    // after each change in the dialog.
    EXPECT_TRUE(pane_->BuildConditions().contains(u"c_asset_class <> '6'"_qs));
    EXPECT_EQ(pane_->FZeroFilter, u"and ((tus.l_buy_amount + tus.l_sale_amount) <> 0 or tus.l_current_amount <> 0)"_qs);
    TfrmSearchFormUnitStock* d = Dialog();
    d->bcAsset->show();
    d->bcAsset->RefreshItems();
    d->bcAsset->SetValue(u"11,12"_qs);
    d->chkShowZero->setChecked(true);
    pane_->BuildConditions();
    // The commas around both the list and the id make the match exact. For the list 11,12 the text
    // searched is ',11,12,', and a unit 1 looks for ',1,', which is not in it; without the commas
    // it would match inside 11.
    EXPECT_EQ(pane_->FAssetFilter, u"and instr(',11,12,',',' || tus.l_asset_id ||',') > '0'"_qs);
    EXPECT_TRUE(pane_->FZeroFilter.isEmpty());
    d->bcAsset->SetValue(QString());
    pane_->BuildConditions();
    EXPECT_TRUE(pane_->FAssetFilter.isEmpty()) << "a cleared unit picker drops the unit test";
    // The parameter is still sent when no unit is chosen: its name is followed at once by the end
    // mark, which means an empty value.
    EXPECT_TRUE(pane_->QueryConditionText().contains(u" sAssetId = "_qs + kEnd));
}

// ---- kinds -----------------------------------------------------------------------------

struct KindCase {
    const char* what;
    int accountMode;
    int dimensionOne, dimensionTwo;  // item indexes
    // 1 runs the first picker's handler; the other value used, 2, runs the second's.
    int changed;                     // the picker whose change event runs
    int kind;
    const char* query;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.what;
}

class PositionKinds : public PositionPane, public ::testing::WithParamInterface<KindCase> { };

// Both pickers are set before a handler runs, because the kind depends on the two together with
// the account mode.
TEST_P(PositionKinds, FollowTheShowModels)
{
    const KindCase& c = GetParam();
    pane_->FAccountMode = c.accountMode;
    pane_->bcShowModel1->SetItemIndex(c.dimensionOne);
    pane_->bcShowModel2->SetItemIndex(c.dimensionTwo);
    // The handler is called directly, so the case does not rest on SetItemIndex raising the change
    // event.
    if (c.changed == 1)
        pane_->bcShowModel1Change();
    else
        pane_->bcShowModel2Change();
    EXPECT_EQ(pane_->FQueryKind, c.kind);
    EXPECT_EQ(TfrmFormUnitStockQuery::QueryNameOf(pane_->FQueryKind, false), QString::fromLatin1(c.query));
    // The unit parameter goes out with kind 0 alone. The group parameter also needs the first
    // picker at index 1, so "products by unit" sends it while "units in mode 2", also kind 0, does
    // not.
    EXPECT_EQ(pane_->QueryConditionText().contains(u"sAssetId"_qs), c.kind == 0);
    EXPECT_EQ(pane_->QueryConditionText().contains(u"iLGroupIdZero"_qs), c.kind == 0 && c.dimensionOne == 1);
}

// In the second picker index 0 lists by unit, 1 sums and 2 sums beyond the rights. With products
// in mode 1 these give kinds 0, 2 and 4. With the first picker at 0, mode 2 gives 0 and 1, mode 3
// gives 3 for index 2, and accounts in mode 1 give kind 1 even with the second picker at 0.
INSTANTIATE_TEST_SUITE_P(Pane, PositionKinds,
                         ::testing::Values(KindCase{"accounts in mode 1", 1, 0, 0, 1, 1, "NewUnitStock001"},
                                           KindCase{"products by unit", 1, 1, 0, 1, 0, "UnitStockQueryCur"},
                                           KindCase{"products summed", 1, 1, 1, 2, 2, "GrpUnitStockQueryCur"},
                                           KindCase{"products beyond the rights", 1, 1, 2, 2, 4, "GroupStockQueryCur"},
                                           KindCase{"units in mode 2", 2, 0, 0, 2, 0, "UnitStockQueryCur"},
                                           KindCase{"accounts summed in mode 2", 2, 0, 1, 1, 1, "NewUnitStock001"},
                                           KindCase{"accounts beyond the rights in mode 3", 3, 0, 2, 2, 3,
                                                    "FundStockQueryCur"}),
                         testing_support::ByField(&KindCase::what));

TEST_F(PositionPane, SummingBeyondTheRightsNeedsRightSixOfMenu6513)
{
    EXPECT_TRUE(pane_->bcShowModel2->Items().contains(u"-1|越权汇总"_qs)) << "zhangwei holds it";
    // The pickers' items depend on the rights in the memory table at the time a pane is created.
    // After the operator changes, the table has to be loaded again and a new pane made; pane_ was
    // built with the first operator's rights.
    ActAs(u"3"_qs);
    RefreshMemStore(u"topmenurights"_qs);
    std::unique_ptr<TfrmFormUnitStockQuery> lina(CreateUnitStockQueryPane(host_.get(), nullptr));
    EXPECT_FALSE(lina->bcShowModel2->Items().contains(u"-1|越权汇总"_qs));
    // A pane that asks anyway is refused by the back office, and says so.
    lina->FQueryKind = 3;
    QString shown;
    // Set up before QueryData, which stays inside the message box until something closes it. The
    // text is copied out because the box is gone when the checks run.
    testing_support::WhenModal([&](QWidget* w) {
        shown = testing_support::BoxText(w);
        testing_support::CloseBox(w);
    });
    lina->QueryData();
    EXPECT_TRUE(shown.startsWith(u"加载持仓数据出错:"_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"6513"_qs)) << shown.toStdString();
    // A failed load has to end the loading state just as a successful one does.
    EXPECT_FALSE(lina->FQuerying) << "the pane left its loading state";
}

// ---- a load ----------------------------------------------------------------------------

TEST_F(PositionPane, ALoadShowsZhangweisPositionsWithTheirFigures)
{
    pane_->QueryData();
    ASSERT_TRUE(pane_->qryBase->Active());
    TKWQuery* q = pane_->qryBase;
    EXPECT_EQ(pane_->txtPageInfoCount->text(), QString::number(q->RecordCount()) + u"(笔)"_qs);
    QStringList codes;
    // Walks the dataset's own cursor, so it ends past the last row. Each group of checks below
    // therefore starts with a Locate, and the fields read after it are those of the row it found.
    for (q->First(); !q->Eof(); q->Next())
        codes << q->FieldByName(u"vc_inter_code"_qs).AsString();
    EXPECT_TRUE(codes.contains(u"600000SS"_qs));
    EXPECT_TRUE(codes.contains(u"019703SS"_qs));
    EXPECT_FALSE(codes.contains(u"500951SS"_qs)) << "class 6 stays out before the dialog is opened";
    EXPECT_FALSE(codes.contains(u"600028SS"_qs)) << "fund 3 is not zhangwei's";
    ASSERT_TRUE(q->Locate(u"vc_inter_code"_qs, u"019703SS"_qs));
    EXPECT_EQ(q->FieldByName(u"VC_BUSINESS_TYPE"_qs).AsString(), u"436"_qs) << "the coupon before the end";
    EXPECT_NE(q->FieldByName(u"en_cost_yield"_qs).AsString(), u"N/A"_qs) << "a bond has a yield at cost";
    ASSERT_TRUE(q->Locate(u"vc_inter_code"_qs, u"600000SS"_qs));
    EXPECT_EQ(q->FieldByName(u"en_cost_yield"_qs).AsString(), u"N/A"_qs);
    EXPECT_EQ(q->FieldByName(u"VC_BUSINESS_TYPE"_qs).AsString(), u"431,432"_qs);
    EXPECT_GT(q->FieldByName(u"EN_EX_BALANCE"_qs).AsFloat(), 0);

    // Texts, colours and the ratio footer.
    const int row = q->RecNo() - 1;
    // CellText gives a value just when the pane replaces the stored one. "(stored)" stands for no
    // replacement, which keeps that apart from a replacement by an empty text, as position flag 3
    // has.
    const auto text = [&](const char* Field, const QString& Value) {
        return pane_->CellText(row, QString::fromLatin1(Field), Value).value_or(u"(stored)"_qs);
    };
    // Each code of the comma list is turned into its name and the names are joined with a slash.
    EXPECT_EQ(text("VC_BUSINESS_TYPE", u"431,432"_qs), u"红利/红股"_qs);
    EXPECT_EQ(text("C_POSITION_FLAG", u"3"_qs), QString());
    EXPECT_EQ(text("C_POSITION_FLAG", u"2"_qs), u"空仓"_qs);
    // The value passed is a real number, yet the text is N/A: the kind of row decides, not the
    // value.
    EXPECT_EQ(text("EN_DSYK", u"1.5"_qs), u"N/A"_qs) << "no futures row";
    EXPECT_EQ(text("L_EX_DATE", u"0"_qs), u"N/A"_qs);
    EXPECT_EQ(text("C_OUTER_APPRAISE", QString()), u"N/A"_qs);
    EXPECT_EQ(text("C_OUTER_APPRAISE", u"1"_qs), u"AAA"_qs);
    // Prices as the grid shows them, by each security's decimals (the demo keeps no tick for
    // bonds: two).
    const struct {
        const char* code;
        const char* field;
        const char* shown;
    } prices[] = {{"600000SS", "en_last_price", "7.85"},
                  {"600000SS", "en_cost_price", "7.60"},
                  {"019703SS", "en_cost_price", "100.41"},
                  {"019703SS", "en_last_price", "100.52"}};
    for (const auto& c : prices) {
        ASSERT_TRUE(q->Locate(u"vc_inter_code"_qs, QString::fromLatin1(c.code))) << c.code;
        const int column = q->FieldByName(QString::fromLatin1(c.field)).Index();
        // Read from the grid's model, so the decimals are those the pane applies to the security
        // and not those of the stored number.
        EXPECT_EQ(pane_->grdMain->model()->index(q->RecNo() - 1, column).data().toString(), QString::fromUtf8(c.shown))
            << c.code << " " << c.field;
    }
    // A security no longer held keeps no cost: its cost price reads empty, as a price nobody gave.
    ASSERT_TRUE(q->Locate(u"vc_inter_code"_qs, u"019703SS"_qs));
    // Changes the row in the dataset on the client to get a zero cost, without another load. The
    // check goes by the text the grid draws in the cell.
    q->Edit();
    q->FieldByName(u"en_cost_price"_qs).SetValue(0.0);
    q->Post();
    {
        const int column = q->FieldByName(u"en_cost_price"_qs).Index();
        const QModelIndex cell = pane_->grdMain->model()->index(q->RecNo() - 1, column);
        EXPECT_EQ(testing_support::DrawnIn(pane_->grdMain, cell).text, QString());
    }
    ASSERT_TRUE(q->Locate(u"vc_inter_code"_qs, u"600000SS"_qs));
    q->Edit();
    // The two values sit on either side of the border: zero is neither gain nor loss and stays
    // black, while -0.01, one hundredth below it, already takes the loss colour.
    q->FieldByName(u"en_float_profit"_qs).SetValue(0.0);
    q->FieldByName(u"en_real_profit"_qs).SetValue(-0.01);
    q->Post();
    const int at = q->RecNo() - 1;
    EXPECT_EQ(pane_->CellColor(at, u"en_float_profit"_qs), QColor(Qt::black));
    EXPECT_EQ(pane_->CellColor(at, u"en_real_profit"_qs), pane_->FLossColor);
    // The ratio comes from the two totals, not from adding up the rows' ratios: a profit of 5 on a
    // market value of 200 gives 5 * 100 / 200 = 2.500.
    EXPECT_EQ(pane_->FooterText(u"en_float_profit_ratio"_qs),
              FormatFloatMask(pane_->FFloatProfitTotal * 100 / pane_->FMarketValueTotal, u"#,##0.000"));
    // A total market value of zero gives "0" instead of a division by zero. The field name is
    // passed in capitals this time, so its case must not matter.
    pane_->FMarketValueTotal = 0;
    EXPECT_EQ(pane_->FooterText(u"EN_FLOAT_PROFIT_RATIO"_qs), u"0"_qs);

    // A second load inside 300 ms is dropped; one after it runs.
    qint64 now = 1000;
    // The clock reads now by reference, so raising the variable moves the pane's time without
    // waiting.
    pane_->SetClock([&now] { return now; });
    const int loads = pane_->GetQueryCount();
    // At 1300, exactly 300 ms after the clock's start, the load is still dropped; at 1301 it runs.
    // The dropped call does not restart the interval, or 1301 would be just 1 ms into a new one.
    now += 300;
    pane_->QueryData();
    EXPECT_EQ(pane_->GetQueryCount(), loads);
    now += 1;
    pane_->QueryData();
    EXPECT_EQ(pane_->GetQueryCount(), loads + 1);
}

TEST_F(PositionPane, ClosingOutWithoutRowsSaysSo)
{
    QString shown;
    testing_support::WhenModal([&](QWidget* w) {
        shown = testing_support::BoxText(w);
        testing_support::CloseBox(w);
    });
    pane_->btnWithDrawAllClick();
    EXPECT_TRUE(shown.startsWith(u"没有持仓数据。"_qs)) << shown.toStdString();

    // With rows the combination window lists them, its own pickers and locks out of sight.
    pane_->QueryData();
    ASSERT_GT(pane_->qryBase->RecordCount(), 0);
    // Starts at -1, which no row count can be, so a window that never opens fails the comparison
    // below instead of passing by chance.
    int rows = -1;
    QString count;
    bool pickersHidden = false;
    testing_support::WhenModalNamed(u"frmCombiEntrustTrade"_qs, [&](QWidget* w) {
        // The named window may be the trade form itself or a frame around it, so the form is
        // looked for in both places.
        auto* trade = qobject_cast<TfrmCombiEntrustTrade*>(w);
        if (!trade)
            trade = w->findChild<TfrmCombiEntrustTrade*>();
        ASSERT_TRUE(trade);
        rows = trade->dbgrdhEntrust->model()->rowCount();
        count = trade->lblRecNum->text();
        pickersHidden = trade->bcFund->isHidden() && trade->Panel4->isHidden() && trade->btnAdd->isHidden();
        // Ends the modal run so that btnWithDrawAllClick returns. Everything needed from the form
        // is copied into the locals before this.
        trade->reject();
    });
    pane_->btnWithDrawAllClick();
    EXPECT_EQ(rows, pane_->qryBase->RecordCount());
    EXPECT_EQ(count, QString::number(rows));
    EXPECT_TRUE(pickersHidden);
}

TEST_F(PositionPane, TheBaseRunsAfterQueryWhenAStepRaisesAndCountsWrap)
{
    struct Pane : TfrmFormMainBaseQuery {
        using TfrmFormMainBaseQuery::TfrmFormMainBaseQuery;
        int after = 0;
        void DoQuery() override { throw KwError(u"ORA-00942"_qs); }
        void AfterQuery() override { ++after; }
    } pane(host_.get());
    EXPECT_THROW(pane.QueryData(), KwError);
    EXPECT_EQ(pane.after, 1);
    EXPECT_EQ(TfrmFormMainBaseQuery::NextCount(99999999), 1);
    EXPECT_EQ(TfrmFormMainBaseQuery::NextCount(0), 1);
    pane.SetLoadingKind(3);
    EXPECT_EQ(pane.FLoadingImage, u"loading40.gif"_qs);
    EXPECT_FALSE(pane.pnlHeader->isVisible());
}

// The dataset's wait runs the event loop; the first show's query arriving from there used to
// open the busy dataset again and end in "正在等待上一个请求的应答".
TEST_F(PositionPane, AQueryAskedForDuringTheWaitRunsAfterTheOneUnderWay)
{
    // Notes its steps in order and plays the dataset's wait itself, so the test needs no real
    // query.
    struct Pane : TfrmFormMainBaseQuery {
        using TfrmFormMainBaseQuery::TfrmFormMainBaseQuery;
        QStringList steps;
        int depth = 0;
        void BeforeQuery() override { steps << u"before"_qs; }
        void DoQuery() override
        {
            // The depth goes up on entry and down on leaving; a query started inside another would
            // find it at 2.
            EXPECT_EQ(++depth, 1) << "a query ran inside another";
            steps << u"query"_qs;
            // Just the first query asks for more. If the second did too, each run would call for
            // another.
            if (steps.count(u"query"_qs) == 1) {
                QMetaObject::invokeMethod(
                    this, [this] { QueryData(); }, Qt::QueuedConnection);
                QMetaObject::invokeMethod(
                    this, [this] { QueryData(); }, Qt::QueuedConnection);
                // Delivers both queued calls while this query is still under way, as the dataset's
                // wait would.
                QCoreApplication::processEvents();
            }
            --depth;
        }
        void AfterQuery() override { steps << u"after"_qs; }
    } pane(host_.get());
    pane.QueryData();
    // Two requests came in during the first query, yet one more round is expected: requests made
    // meanwhile merge into one. No events are processed after QueryData, so the extra round has to
    // run before it returns, and after the first round's AfterQuery.
    EXPECT_EQ(pane.steps, (QStringList{u"before"_qs, u"query"_qs, u"after"_qs, u"before"_qs, u"query"_qs, u"after"_qs}));
}

// ---- the multi-account window -------------------------------------------------------

class MultiAccountWindow : public PositionPane {
protected:
    void SetUp() override
    {
        PositionPane::SetUp();
        InstallEntrustPaneFactories();
        InstallRealDealPaneFactories();
        InstallUnitStockPaneFactories();
    }
    void TearDown() override
    {
        MultiDeskFactories() = {};
        SetPositionConditionFactory({});
        PositionPane::TearDown();
    }
    // Has to run before Open, as the window takes its deal kind from the setting while it is
    // opened. Insert or replace lets one test write several values in turn.
    void SetShowModel(const char* value)
    {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(2, 'MultiSinInsEntr_Entr', 'bcShowModel', '%1')")
                 .arg(QLatin1String(value)),
             u"toperconfigure"_qs);
    }
    // The mode is set before the panes are built and then applied with SetTradeMode. The size is
    // fixed because the quote panel's width is worked out from the window's. The caller owns the
    // window.
    std::unique_ptr<TfrmMultiSingleMain> Open(int mode)
    {
        auto w = std::make_unique<TfrmMultiSingleMain>();
        w->Mode = quint8(mode);
        w->BuildPanes();
        w->SetTradeMode(mode);
        w->resize(1200, 700);
        w->show();
        return w;
    }
};

TEST_F(MultiAccountWindow, TradeModeDecidesTheInstructionPage)
{
    auto free = Open(2);
    EXPECT_FALSE(free->TabShown(free->tsInstr));
    EXPECT_EQ(free->pgQuery->ActivePage(), free->tsUnitStock.data());
    // Hiding the page is not all: in this mode its pane is not created either, so callers of
    // InstrPane must expect null.
    EXPECT_EQ(free->InstrPane(), nullptr);
    ASSERT_TRUE(free->PositionPane());
    EXPECT_EQ(static_cast<TfrmFormUnitStockQuery*>(free->PositionPane())->FMarketLimit, u"1"_qs);
    EXPECT_NE(free->Ticket(), nullptr) << "the multi-account ticket";
    auto instr = Open(1);
    EXPECT_TRUE(instr->TabShown(instr->tsInstr));
    EXPECT_EQ(instr->pgQuery->ActivePage(), instr->tsInstr.data());
}

// The setting counts from 1 and the deal kind from 0, so "3" gives 2 and "6" gives 5. "0" and "7"
// fall back to kind 0. A new window is opened for each value.
TEST_F(MultiAccountWindow, TheDealKindComesFromTheSetting)
{
    for (const auto& [value, kind] : {std::pair{"3", 2}, std::pair{"7", 0}, std::pair{"0", 0}, std::pair{"6", 5}}) {
        SetShowModel(value);
        auto w = Open(2);
        EXPECT_EQ(w->DealKind, kind) << value;
    }
}

TEST_F(MultiAccountWindow, OwnKeysAndTheDesksKeysTakeTheirOwnRules)
{
    auto w = Open(2);
    w->pgQuery->SetActivePage(w->tsRealDeal);
    w->F6Execute();
    EXPECT_EQ(w->pgQuery->ActivePage(), w->tsInstr.data()) << "the window's F6 goes by index";
    w->pgQuery->SetActivePage(w->tsRealDeal);
    w->NextPage();
    EXPECT_EQ(w->pgQuery->ActivePage(), w->tsUnitStock.data()) << "the desk's F6 skips the hidden page";
    // F5 on the position page shows what the back office holds now, at most once in 1200 ms.
    qint64 now = 10000;
    w->NowMs = [&now] { return now; };
    w->pgQuery->SetActivePage(w->tsUnitStock);
    auto* pane = static_cast<TfrmFormUnitStockQuery*>(w->PositionPane());
    // Gives -1 when nothing is loaded or the code is not found, so a missing row cannot pass for a
    // position of zero.
    const auto amountOf = [pane](const char* code) {
        TKWQuery* q = pane->qryBase;
        return q->Active() && q->Locate(u"vc_inter_code"_qs, QString::fromLatin1(code))
                   ? q->FieldByName(u"l_current_amount"_qs).AsFloat()
                   : -1.0;
    };
    // Window and pane each have a clock of their own and both limit how often a load runs. Sharing
    // one variable keeps the two limits in step.
    pane->SetClock([&now] { return now; });
    w->actRefreshExecute();
    EXPECT_EQ(amountOf("600000SS"), 2000000.0);
    // Changes the back office directly, behind the pane. The new amount of 2000000 + 1000 can
    // reach the grid through a new load alone, which shows whether F5 really asked.
    bo_.exec(u"update tunitstock set l_current_amount = l_current_amount + 1000 where l_unit_id = 1"_qs);
    // The first F5 ran at 10000. At 11200, 1200 ms later, it is still refused; at 11201 it runs
    // and starts a new interval. That is why 11202 is too early below and 12403 is late enough.
    now += 1200;
    w->actRefreshExecute();
    EXPECT_EQ(amountOf("600000SS"), 2000000.0) << "within 1200 ms of the last F5";
    now += 1;
    w->actRefreshExecute();
    EXPECT_EQ(amountOf("600000SS"), 2001000.0);
    now += 1;
    EXPECT_FALSE(w->CanRefreshNow());
    now += 1201;
    EXPECT_TRUE(w->CanRefreshNow());
    QString asked;
    testing_support::WhenModal([&](QWidget* b) {
        asked = testing_support::BoxText(b);
        testing_support::CloseBox(b);
    });
    // Closing the question without agreeing withdraws nothing, hence the count of 0.
    EXPECT_EQ(w->WithdrawAll(), 0);
    EXPECT_EQ(asked, u"确定撤销所有委托？"_qs);
}

TEST_F(MultiAccountWindow, TheQuotePanelCollapsesUnderFivePixelsAndExpandsToTheWidthLess600)
{
    auto w = Open(2);
    w->btnexpandClick();
    // The window is 1200 wide, so the expanded panel takes 1200 - 600 = 600.
    EXPECT_EQ(w->pnlHq->width(), w->width() - 600);
    // Three pixels is under the limit of five. The splitter signals a move when its handle is
    // dragged, not on setSizes, so the handler is called by hand on the next line.
    w->splLeft->setSizes({3, w->splLeft->width() - 3});
    w->splLeftMoved();
    EXPECT_TRUE(w->pnlHq->isHidden());
    // isVisibleTo asks whether the button would show with the window. It has to come out when the
    // panel collapses, as it is the way to get the panel back.
    EXPECT_TRUE(w->btnexpand->isVisibleTo(w.get()));
    w->btnexpandClick();
    EXPECT_FALSE(w->pnlHq->isHidden());
    EXPECT_EQ(w->pnlHq->width(), w->width() - 600);
}

}  // namespace
