// The deal windows on the demo desk as zhangwei: the confirmation page's statement by mode,
// history flag, status boxes and extra condition, each through the query gate against the
// seed; the list's texts, colours and seats; the boxes, the timer, the advanced query and its
// dialog, the unit dialog; the containers' review tabs, their pages and where keys go.

#include "orders/posttrade/deals/bulkinstrqrydlg.h"
#include "orders/posttrade/deals/bulktradeconfirmform.h"
#include "orders/posttrade/deals/bulktradedealex.h"
#include "orders/posttrade/deals/fixedincomeconfpara.h"
#include "orders/posttrade/deals/fixedincomedealex.h"
#include "orders/posttrade/dealroutines.h"
#include "instructions/engine/instrcache.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/posttrade/deals/tests/dealdesk.h"
#include "testing/modal.h"
#include "backoffice/core/journal.h"
#include "backoffice/gate/dialectfunctions.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QFile>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace orders;

namespace {

// The static helpers all go through the page's own query and list model, so a test names a field
// and an instruction number and never a fixed row or column. They take the page as an argument
// because several tests build a fresh page for each case, and some hold two at once.
class DealConfirmDesk : public DealDesk {
protected:
    // Looks the field up by name in the list's query and gives its position there, which the tests
    // also use as the grid's column. A name the query does not have gives -1 instead of a null
    // dereference.
    static int Column(const TBulkTradeConfirmForm& page, const char* field)
    {
        TKwField* f = page.kwqryInstr->FindField(QLatin1String(field));
        return f ? f->Index() : -1;
    }
    // Takes the text the operator sees, after the list's formatting: an amount comes back as
    // "200,000" and a market price as a word. Use Raw where the value is to be parsed or compared
    // with the stored one.
    static QString Shown(const TBulkTradeConfirmForm& page, int row, const char* field)
    {
        return page.dsInstr->index(row, Column(page, field)).data().toString();
    }
    static QString Raw(const TBulkTradeConfirmForm& page, int row, const char* field)
    {
        return page.kwqryInstr->TextAt(row, Column(page, field)).trimmed();
    }
    // Collects the instruction numbers in record order, one for each record. RowOf takes a
    // position in this list as a row number, so nothing may be sorted or left out here.
    static QList<int> Numbers(const TBulkTradeConfirmForm& page)
    {
        QList<int> n;
        for (int r = 0; r < page.kwqryInstr->RecordCount(); ++r)
            n << Raw(page, r, "L_DAILY_INSTRUCTION_NO").toInt();
        return n;
    }
    // Gives -1 when the line is not listed, which is why the tests often assert on the row before
    // using it. Ask again after each refresh, since a ticked box or a new order moves the rows.
    static int RowOf(const TBulkTradeConfirmForm& page, int number) { return int(Numbers(page).indexOf(number)); }
    // The parameter's value is a run of class letters without separators: "AEI" puts both the "E"
    // and the "I" page in review mode, "AE" only the "E" page, and "A" neither. It is an update,
    // so it needs the row of 60037 to be there already. Callers set it before they build the page.
    void SetReview(const char* classes)
    {
        Exec(
            QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 60037").arg(QLatin1String(classes)),
            QStringLiteral("tsysparameter"));
    }
};

// Every combination of mode, history, the four boxes and an extra condition gives a text the
// gate runs, and the lines it lists are those the boxes ask for.
TEST_F(DealConfirmDesk, StatementByModeHistoryBoxesAndExtraCondition)
{
    // Two modes, two history states, sixteen box patterns and two extra conditions make 128
    // combinations. One page serves the 64 of its mode, so every input is set anew on each pass
    // and nothing is carried over from the pass before.
    for (const char* mode : {"E", "I"}) {
        TBulkTradeConfirmForm page(nullptr, QString::fromLatin1(mode));
        const bool bulk = QLatin1String(mode) == QLatin1String("E");
        for (int history = 0; history < 2; ++history)
            for (int boxes = 0; boxes < 16; ++boxes)
                for (int extra = 0; extra < 2; ++extra) {
                    // Each bit of the counter stands for one box: 5 is 0101, so entrust-finished
                    // and modified are ticked while deal-finished and cancelled are not.
                    const bool entrustDone = boxes & 1, dealDone = boxes & 2, modified = boxes & 4, cancelled = boxes & 8;
                    // In Qt setChecked emits no clicked(), unlike the click() used in the next
                    // test. The expected sets count on the boxes staying independent: with only
                    // deal-finished ticked, 930004 is wanted without 930003, a state that clicking
                    // would not leave, because it ticks entrust-finished as well.
                    page.chkEntrustFinished->setChecked(entrustDone);
                    page.chkDealFinished->setChecked(dealDone);
                    page.chkShowModified->setChecked(modified);
                    page.chkShowCanceled->setChecked(cancelled);
                    page.HistoryFlag = history;
                    // The condition goes into the middle of a longer statement, ahead of the
                    // ordering, so it ends in a blank. It cuts off 930001 and 930002, and the
                    // expected set has to drop the same two.
                    page.ExtraCondition = extra ? QStringLiteral("a.l_daily_instruction_no >= '930003' ") : QString();
                    const std::string what = std::string(mode) + " history " + std::to_string(history) + " boxes " +
                                             std::to_string(boxes) + " extra " + std::to_string(extra);
                    TSqlBinds binds;
                    const QString sql = page.InstructionSql(binds);
                    // The two kinds of statement are told apart by their text: the history one
                    // reads the three history tables, while the current one limits the end date.
                    // Each check is an equality with the flag, so it fails both when the part is
                    // missing and when it turns up in the wrong kind.
                    EXPECT_EQ(sql.contains(QStringLiteral("thisinstruction a,thisinstructionstock b,thisstockinfo c")),
                              bool(history))
                        << what;
                    EXPECT_EQ(sql.contains(QStringLiteral("a.l_end_date >=")), !history) << what;
                    EXPECT_TRUE(sql.endsWith(QStringLiteral(" order by a.l_daily_instruction_no desc "))) << what;
                    EXPECT_NO_THROW(page.RefreshInstructions()) << what;
                    QSet<int> want;
                    // Applies the extra condition to the expected numbers, so the branches below
                    // can name their lines without regard to it. With the condition on,
                    // add({930001}) inserts nothing.
                    const auto add = [&](std::initializer_list<int> n) {
                        for (int i : n)
                            if (!extra || i >= 930003)
                                want.insert(i);
                    };
                    if (bulk && !history) {
                        add({930001});
                        if (entrustDone)
                            add(dealDone ? std::initializer_list<int>{930003, 930004} : std::initializer_list<int>{930003});
                        if (dealDone)
                            add({930004});
                        if (modified)
                            add({930002});
                        if (cancelled)
                            add({930005});
                    } else if (bulk) {
                        // Among the history lines only the finished 930009 is expected, and only
                        // with deal-finished ticked. For the "I" page there is no history branch
                        // at all, so there the set stays empty.
                        if (dealDone)
                            add({930009});
                    } else if (!history) {
                        // On the "I" page only deal-finished changes the expected lines. The other
                        // three boxes are still varied, which proves that they have no effect on
                        // these lines in that mode.
                        add({930101, 930102});
                        if (dealDone)
                            add({930103});
                    }
                    QSet<int> got;
                    // Integer division keeps 930000 to 930999, for example 930103 / 1000 = 930.
                    // Lines with other numbers may be in the list without upsetting the
                    // comparison, but a new line numbered in this range has to be added to the
                    // sets above.
                    for (int n : Numbers(page))
                        if (n / 1000 == 930)
                            got.insert(n);
                    EXPECT_EQ(got, want) << what;
                    const QList<int> numbers = Numbers(page);
                    // The reverse iterators turn the ascending check into a descending one. It
                    // runs over all the numbers listed, not just the 930 range, and an empty list
                    // passes.
                    EXPECT_TRUE(std::is_sorted(numbers.rbegin(), numbers.rend())) << what << ": newest first";
                }
    }
}

// One page is carried through most of this test, so the steps depend on their order: ticked boxes
// first, then colours and texts, then history, then a locked line, and last a sorted column. The
// "I" page at the end is separate and starts with its own boxes.
TEST_F(DealConfirmDesk, ListTextsColoursAndSeats)
{
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
    // These are real clicks, so the link between the boxes takes part. Entrust-finished is left
    // out on purpose: ticking deal-finished ticks it too, and a further click would turn it off
    // again and take deal-finished with it.
    for (TKwCheckBox* b : {page.chkShowModified, page.chkShowCanceled, page.chkDealFinished})
        b->click();
    EXPECT_TRUE(page.chkEntrustFinished->isChecked()) << "成交已完成 ticks 委托已完成";
    // Reads the text colour of column 1 in the line's row. Where the model gives no colour,
    // value<QColor>() yields an invalid QColor, and that is how a line in the normal window colour
    // is recognised.
    const auto colour = [&](int number) {
        return page.dsInstr->index(RowOf(page, number), 1).data(Qt::ForegroundRole).value<QColor>();
    };
    ASSERT_GE(RowOf(page, 930005), 0);
    EXPECT_FALSE(colour(930001).isValid()) << "window text";
    EXPECT_EQ(colour(930003), QColor(128, 0, 0));
    EXPECT_EQ(colour(930004), QColor(0, 128, 0));
    EXPECT_EQ(colour(930002), QColor(Qt::blue));
    EXPECT_EQ(colour(930005), QColor(Qt::red));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "EN_PRICE1"), QStringLiteral("市价"));
    EXPECT_EQ(Shown(page, RowOf(page, 930002), "EN_PRICE1"), QStringLiteral("7.85"));
    EXPECT_EQ(Shown(page, RowOf(page, 930002), "L_AMOUNT"), QStringLiteral("200,000"));
    // The figures of this line agree with each other: 7.85 times 200,000 is 1,570,000.00. The
    // amount is shown without decimals and the balance with two.
    EXPECT_EQ(Shown(page, RowOf(page, 930002), "EN_BALANCE"), QStringLiteral("1,570,000.00"));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "VC_INTER_CODE"), QStringLiteral("600036"));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "VC_STOCK_NAME"), QStringLiteral("招商银行"));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "L_SETTLE_SPEED"), QStringLiteral("T + 1"));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "L_BEGIN_TIME"), QStringLiteral("09:30:00"));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "vc_engaged_no"), QStringLiteral("YD0001"));
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "VC_RIVAL_SEAT"), QStringLiteral("23561"));
    // One stockholder of the unit on each market: its account and its seat.
    EXPECT_EQ(Raw(page, RowOf(page, 930001), "vc_holder_id"), QStringLiteral("B880100001"));
    EXPECT_EQ(Raw(page, RowOf(page, 930003), "vc_holder_id"), QStringLiteral("0899100001"));
    EXPECT_EQ(Raw(page, RowOf(page, 930001), "vc_seat_id"), QStringLiteral("23560"));
    EXPECT_FALSE(page.dbgrdInstr->isColumnHidden(Column(page, "vc_engaged_no")));
    EXPECT_TRUE(page.dbgrdInstr->isColumnHidden(Column(page, "C_INSTRUCTION_LEVEL")));

    // The flag has to be set before the refresh, which reads the list by it. Deal-finished is
    // still ticked from the clicks above, and without it 930009 would not be among the history
    // lines.
    page.HistoryFlag = true;
    page.RefreshInstructions();
    ASSERT_GE(RowOf(page, 930009), 0);
    // The history list shows a fixed "N/A" for account and seats, where the current list gives the
    // unit's stockholder on the market.
    for (const char* f : {"vc_holder_id", "vc_seat_id", "vc_trade_seat"})
        EXPECT_EQ(Raw(page, RowOf(page, 930009), f), QStringLiteral("N/A")) << f;

    // Turns off the box that the deal-finished click had ticked, and both end up off. A line whose
    // deals are finished has its entrusts finished too, so the second box may not stand alone
    // after a click.
    page.chkEntrustFinished->click();
    EXPECT_FALSE(page.chkDealFinished->isChecked()) << "委托已完成 off takes 成交已完成 with it";

    // A locked line keeps its place: the list is in the statement's order until a title is clicked.
    page.HistoryFlag = false;
    Exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 930001"), QString());
    page.RefreshInstructions();
    QList<int> numbers = Numbers(page);
    EXPECT_TRUE(std::is_sorted(numbers.rbegin(), numbers.rend()));
    ASSERT_GE(RowOf(page, 930001), 0);
    EXPECT_EQ(Shown(page, RowOf(page, 930001), "B_LOCK_FLAG"), QStringLiteral("√"));
    // Ascending is the opposite of the statement's own order, so the refresh that follows would
    // visibly undo it if the list fell back to the statement. Sorting in descending order would
    // prove nothing here.
    page.dbgrdInstr->sortByColumn(Column(page, "L_DAILY_INSTRUCTION_NO"), Qt::AscendingOrder);
    page.RefreshInstructions();
    numbers = Numbers(page);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << "the clicked title's order stays";

    TBulkTradeConfirmForm income(nullptr, QStringLiteral("I"));
    EXPECT_TRUE(income.chkEntrustFinished->isHidden());
    EXPECT_TRUE(income.dbgrdInstr->isColumnHidden(Column(income, "vc_engaged_no")));
    EXPECT_TRUE(income.dbgrdInstr->isColumnHidden(Column(income, "VC_RIVAL_SEAT")));
    ASSERT_GE(RowOf(income, 930101), 0);
    EXPECT_EQ(Shown(income, RowOf(income, 930101), "EN_PRICE1"), QStringLiteral("100.520"));
    // 930103 is listed only once this box is ticked, so its row is looked up after the click. Its
    // green is the one 930004 has on the "E" page.
    income.chkDealFinished->click();
    EXPECT_EQ(income.dsInstr->index(RowOf(income, 930103), 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
}

// The entry panel as each mode sets it up: which rows show, the labels and decimals, every
// editor read-only until a line is chosen; the sum line under the list.
TEST_F(DealConfirmDesk, EntryPanelByModeAndTheSumLine)
{
    // One row holds everything that differs between the two modes. The seven flags say which
    // controls show, in the order of the checks below, followed by the three labels and the number
    // of price decimals.
    struct Case {
        const char* mode;
        bool dealNo, rivalSeat, engagedNo, settleSpeed, counterparty, paramSet, totalFee;
        const char *priceLabel, *amountLabel, *balanceLabel;
        int priceDecimals;
    } cases[] = {
        {"E", false, true, true, false, false, false, false, "委托价格:", "委托数量:", "委托金额:", 4},
        {"I", true, false, false, true, true, true, true, "成交价格:", "成交数量:", "成交金额:", 3},
    };
    for (const Case& c : cases) {
        TBulkTradeConfirmForm page(nullptr, QString::fromLatin1(c.mode));
        // The page itself is never shown in this test, so isVisible() would be false for every
        // control. isVisibleTo asks whether the control would show if the page did, which is what
        // the mode decides.
        const auto shown = [&](QWidget* w) { return w->isVisibleTo(&page); };
        EXPECT_EQ(shown(page.edtDealNo), c.dealNo) << c.mode;
        EXPECT_EQ(shown(page.edtRivalSeat), c.rivalSeat) << c.mode;
        EXPECT_EQ(shown(page.edtEngagedNo), c.engagedNo) << c.mode;
        EXPECT_EQ(shown(page.pnlSettleSpeed), c.settleSpeed) << c.mode;
        EXPECT_EQ(shown(page.bcTradeRival), c.counterparty) << c.mode;
        EXPECT_EQ(shown(page.btnParamSet), c.paramSet) << c.mode;
        EXPECT_EQ(shown(page.edtTotalFee), c.totalFee) << c.mode;
        EXPECT_FALSE(shown(page.bcInvestType)) << "40301 off";
        EXPECT_EQ(page.lblPrice->text(), QString::fromUtf8(c.priceLabel));
        EXPECT_EQ(page.lblAmount->text(), QString::fromUtf8(c.amountLabel));
        EXPECT_EQ(page.lblBalance->text(), QString::fromUtf8(c.balanceLabel));
        EXPECT_EQ(page.edtPrice->NumericPrec(), c.priceDecimals) << c.mode;
        EXPECT_EQ(page.edtBalance->Max(), 99999999999999.0);
        for (TKwEdit* e : {page.edtPrice, page.edtAmount, page.edtParAmount, page.edtBalance, page.edtDealNo,
                           page.edtEngagedNo, page.edtRivalSeat})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_FALSE(page.bcTradeRival->isEnabled());
        EXPECT_FALSE(page.btnConfirm->isEnabled());
        EXPECT_FALSE(shown(page.edtParAmount)) << "units by default";

        // The sum line: the lines counted, the amounts and balances summed over the list.
        TDBGridEhFeatures* sums = TDBGridEhFeatures::Find(page.dbgrdInstr);
        ASSERT_TRUE(sums);
        // The expected totals are added up from the raw text and then formatted with the same
        // masks as the footer. The list must not be empty, or totals of nothing would satisfy the
        // comparison.
        double amount = 0, balance = 0;
        for (int r = 0; r < page.kwqryInstr->RecordCount(); ++r) {
            amount += Raw(page, r, "L_AMOUNT").toDouble();
            balance += Raw(page, r, "EN_BALANCE").toDouble();
        }
        ASSERT_GT(page.kwqryInstr->RecordCount(), 0);
        EXPECT_EQ(sums->FooterValue(Column(page, "L_DAILY_INSTRUCTION_NO")),
                  QString::number(page.kwqryInstr->RecordCount()) + QStringLiteral("条"));
        EXPECT_EQ(sums->FooterValue(Column(page, "L_AMOUNT")), FormatFloatMask(amount, u"#,##0"));
        EXPECT_EQ(sums->FooterValue(Column(page, "EN_BALANCE")), FormatFloatMask(balance, u"#,##0.00"));
    }

    // Units and lots: the shown editor, its unit and the review grid's title follow; the figure
    // goes across.
    TBulkTradeConfirmForm income(nullptr, QStringLiteral("I"));
    income.edtAmount->SetValueText(QStringLiteral("1,000"));
    // "参数定制" copies the shown figure to the hidden editor before it asks; cancel keeps the unit.
    testing_support::WhenModalNamed(QStringLiteral("fmFixedIncomeConfPara"),
                                    [](QWidget* d) { static_cast<TfmFixedIncomeConfPara*>(d)->btnCancel->click(); });
    // The click opens a modal dialog and returns only when it is closed, so the handler that
    // presses cancel has to be armed before it. The 1,000 units reach the lots editor as 1,000 /
    // 10 = 100.0, one lot being ten units, even though the dialog is cancelled.
    income.btnParamSet->click();
    EXPECT_EQ(income.AmountUnit, QStringLiteral("0"));
    EXPECT_EQ(income.edtParAmount->text(), QStringLiteral("100.0"));
    // Emptied so that the next "100.0" can only come from ApplyAmountUnitShow. Left filled, the
    // check would pass on the old text.
    income.edtParAmount->clear();
    // "1" shows lots and "0" shows units. Assigning the unit changes nothing on the panel by
    // itself; ApplyAmountUnitShow swaps the editors, converts the figure and sets the unit's
    // caption.
    income.AmountUnit = QStringLiteral("1");
    income.ApplyAmountUnitShow();
    EXPECT_TRUE(income.edtParAmount->isVisibleTo(&income));
    EXPECT_FALSE(income.edtAmount->isVisibleTo(&income));
    EXPECT_EQ(income.edtParAmount->text(), QStringLiteral("100.0"));
    EXPECT_EQ(income.txtAmountUnit->text(), QStringLiteral("手"));
    // Goes the other way: 25.0 lots typed into the shown editor become 25 times 10 = 250 units
    // once the unit is back at "0".
    income.edtParAmount->SetValueText(QStringLiteral("25.0"));
    income.AmountUnit = QStringLiteral("0");
    income.ApplyAmountUnitShow();
    EXPECT_EQ(income.edtAmount->text(), QStringLiteral("250"));
    EXPECT_EQ(income.txtAmountUnit->text(), QStringLiteral("张"));

    // "重置" empties the panel and the figures.
    income.edtCostPrice->SetValueText(QStringLiteral("1.0000"));
    income.edtEngagedNo->SetValueText(QStringLiteral("12"));
    income.btnReset->click();
    EXPECT_TRUE(income.edtAmount->text().isEmpty());
    EXPECT_TRUE(income.edtCostPrice->text().isEmpty());
    EXPECT_TRUE(income.edtEngagedNo->text().isEmpty());
}

// A double click puts a live line on the panel: its pickers, the amount left prefilled, the
// availability figures, and "确认" only for a line not yet done; a modified line and the
// history tables load nothing.
TEST_F(DealConfirmDesk, DoubleClickLoadsALiveLineOntoThePanel)
{
    struct Case {
        const char* mode;
        int number;
        const char* amount;  // empty: nothing loaded
        bool confirm;
    } cases[] = {
        // In review modes the figures dealt are those of the review records (none here).
        {"I", 930101, "5,000", true},     // open, nothing dealt
        {"I", 930102, "3,000", true},     // paused, 1,000 of 3,000 dealt, none reviewed
        {"E", 930001, "50,000", true},    // paused, at the market price
        {"E", 930003, "100,000", false},  // all entrusted
        {"E", 930002, "", false},         // modified
    };
    // Set before the pages are made, with both letters, so that each case of either mode runs as a
    // review mode. That is why 930102 is expected with its full 3,000 although 1,000 of it is
    // dealt.
    SetReview("AEI");
    for (const Case& c : cases) {
        TBulkTradeConfirmForm page(nullptr, QString::fromLatin1(c.mode));
        // The entrust box is hidden on the "I" page, and only visible boxes are clicked. On the
        // "E" page the two clicks bring in 930002 and 930003, which the list leaves out by
        // default.
        for (TKwCheckBox* b : {page.chkShowModified, page.chkEntrustFinished})
            if (b->isVisibleTo(&page))
                b->click();
        const int row = RowOf(page, c.number);
        ASSERT_GE(row, 0) << c.number;
        // Calls the handler with the row, with no mouse event involved. The later tests choose
        // their line in the same way.
        page.dbgdOrderDblClick(row);
        const std::string what = std::to_string(c.number);
        // An empty amount marks a line that must not load. The fund picker stays empty and the
        // price read-only, and the remaining checks are skipped because there is nothing on the
        // panel to check.
        if (!*c.amount) {
            EXPECT_TRUE(page.bcfund->GetValue().trimmed().isEmpty()) << what;
            EXPECT_TRUE(page.edtPrice->isReadOnly()) << what;
            continue;
        }
        EXPECT_EQ(page.bcfund->GetValue().trimmed(), QStringLiteral("1")) << what;
        EXPECT_EQ(page.BcCombi->GetValue().trimmed(), QStringLiteral("121")) << what;
        EXPECT_EQ(page.bcStockCode->GetInterCode(), Raw(page, row, "VC_INTER_CODE")) << what;
        EXPECT_EQ(page.fmEntrustDirection->GetValue().trimmed(), Raw(page, row, "C_ENTRUST_DIRECTION")) << what;
        EXPECT_EQ(page.edtAmount->text(), QString::fromLatin1(c.amount)) << what;
        EXPECT_FALSE(page.edtPrice->isReadOnly()) << what;
        // Loading and confirming are separate matters: 930003 fills the panel and opens the price,
        // but with everything entrusted the button stays off.
        EXPECT_EQ(page.btnConfirm->isEnabled(), c.confirm) << what;
        EXPECT_FALSE(page.Selected.StockholderId.isEmpty()) << what;
        EXPECT_EQ(page.lblEnableAmount->text(), QStringLiteral("可卖数量:")) << what;
        EXPECT_FALSE(page.edtEnableBalance->text().isEmpty()) << what << ": the cash available";
        EXPECT_FALSE(page.edtCostPrice->text().isEmpty()) << what;
        // The stocks' limits; the bonds have none, and no "0.000" stands for them.
        EXPECT_EQ(page.edtUpPrice->text().isEmpty(), QLatin1String(c.mode) == QLatin1String("I")) << what;
        EXPECT_EQ(page.edtDownPrice->text().isEmpty(), QLatin1String(c.mode) == QLatin1String("I")) << what;
        if (QLatin1String(c.mode) == QLatin1String("I")) {
            EXPECT_EQ(page.txtAmountUnit->text(), QStringLiteral("张")) << what;
            EXPECT_FALSE(page.edtAmount->isReadOnly()) << what;
            EXPECT_FALSE(page.edtTotalFee->text().isEmpty()) << what;
        } else {
            EXPECT_EQ(page.edtEngagedNo->text(), Raw(page, row, "vc_engaged_no")) << what;
            EXPECT_TRUE(page.edtAmount->isReadOnly()) << what << ": a bulk trade's amount is the line's";
        }
        // Reset is tried after every kind of loaded line, so that it clears the availability
        // figures as well as the pickers.
        page.btnReset->click();
        EXPECT_TRUE(page.bcfund->GetValue().trimmed().isEmpty()) << what;
        EXPECT_TRUE(page.edtEnableBalance->text().isEmpty()) << what;
    }

    // Outside a review mode the line's own figures count.
    SetReview("A");
    TBulkTradeConfirmForm plain(nullptr, QStringLiteral("I"));
    // The same line as in the table above, now outside a review mode: 3,000 ordered less 1,000
    // dealt leaves 2,000 prefilled.
    plain.dbgdOrderDblClick(RowOf(plain, 930102));
    EXPECT_EQ(plain.edtAmount->text(), QStringLiteral("2,000"));

    TBulkTradeConfirmForm history(nullptr, QStringLiteral("E"));
    // Without this tick the history list would not hold 930009, and the assertion on its row would
    // stop the test before the double click is tried.
    history.chkDealFinished->click();
    history.HistoryFlag = true;
    history.RefreshInstructions();
    ASSERT_GE(RowOf(history, 930009), 0);
    history.dbgdOrderDblClick(RowOf(history, 930009));
    EXPECT_TRUE(history.bcfund->GetValue().trimmed().isEmpty());
    EXPECT_FALSE(history.btnConfirm->isEnabled());
}

// The panel's editors on zhangwei's open fixed-income line 930101 (bought at a limit of
// 100.52): what each refuses with which text, and what follows from what it takes.
TEST_F(DealConfirmDesk, EntryEditorsRefuseAndFollow)
{
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
    page.dbgdOrderDblClick(RowOf(page, 930101));
    ASSERT_EQ(page.bcfund->GetValue().trimmed(), QStringLiteral("1"));
    // The limit cases below are written for a buy, where a price above the limit is questioned and
    // one below it is not. Should this pair stop being a buy, the test ends here instead of
    // failing on texts that belong to a sell.
    ASSERT_EQ(GetTradeSide(QStringLiteral("1"), QStringLiteral("3")), QStringLiteral("B"));
    // Puts a text in the editor, runs its validator directly and hands back the first line of the
    // first box, or an empty string when none appeared. The verdict comes back through valid,
    // which is reset to true each time so that only a refusal by this very call can make it false.
    const auto check = [&](TKwEdit* edit, const QString& text, bool yes, bool& valid) {
        edit->setText(text);
        valid = true;
        QStringList seen;
        if (yes) {
            // The answer is armed before the validator runs, because the box is modal and blocks
            // the call until somebody answers it.
            testing_support::AnswerBoxes(&seen, 1);
            edit->OnValidate(edit, valid);
            QApplication::processEvents();
        } else {
            seen = testing_support::RefuseBoxesDuring([&] { edit->OnValidate(edit, valid); });
        }
        return seen.value(0).section(QLatin1Char('\n'), 0, 0);
    };
    // The order of the cases matters, since they all run on one page. The price goes through 101,
    // refused and then taken, and ends at 100.5; the balance comes last. The checks after the loop
    // build on exactly those two values.
    struct Case {
        const char* what;
        TKwEdit* edit;
        const char* text;
        bool yes;  // a question answered yes, else no
        bool valid;
        const char* box;
    } cases[] = {
        {"price 0", page.edtPrice, "0", false, false, "价格必须大于0！"},
        {"a buy above the limit, declined", page.edtPrice, "101", false, false, "输入的价格不符合指令限价是否继续？"},
        {"a buy above the limit, taken", page.edtPrice, "101", true, true, "输入的价格不符合指令限价是否继续？"},
        {"a buy under the limit", page.edtPrice, "100.5", false, true, ""},
        {"no amount", page.edtAmount, "0", false, false, "成交数量不能为空"},
        {"an amount", page.edtAmount, "1000", false, true, ""},
        {"lots", page.edtParAmount, "20", false, true, ""},
        {"no balance", page.edtBalance, "0", false, false, "成交金额不能为空"},
        {"a balance", page.edtBalance, "201000", false, true, ""},
    };
    for (const Case& c : cases) {
        bool valid = true;
        EXPECT_EQ(check(c.edit, QString::fromLatin1(c.text), c.yes, valid), QString::fromUtf8(c.box)) << c.what;
        EXPECT_EQ(valid, c.valid) << c.what;
    }
    // The last price taken was 100.5; the last balance gives the amount at it.
    const double price = page.Selected.FactPrice;
    EXPECT_GT(price, 0);
    // The amount follows from the balance divided by the price kept for the chosen line. With a
    // kept price of 100.5, 201,000 gives 2,000. The test reads the kept price from the page and
    // does not assume that it equals the typed one.
    EXPECT_EQ(page.edtAmount->text(), FormatFloatMask(201000 / price, u"#,##0"));
    bool valid = true;
    // Units drive the other two editors: 1,000 units give a balance of 1,000 times the price and
    // 100.0 lots.
    check(page.edtAmount, QStringLiteral("1000"), false, valid);
    EXPECT_EQ(page.edtBalance->text(), FormatFloatMask(price * 1000, u"#,##0.00"));
    EXPECT_EQ(page.edtParAmount->text(), QStringLiteral("100.0"));
    // Lots drive the units: 30 lots become 300. EnteredAmount is kept in units whichever editor
    // was used, so it is 300 and not 30.
    check(page.edtParAmount, QStringLiteral("30"), false, valid);
    EXPECT_EQ(page.edtAmount->text(), QStringLiteral("300"));
    EXPECT_EQ(page.Selected.EnteredAmount, 300);

    TBulkTradeConfirmForm bulk(nullptr, QStringLiteral("E"));
    bulk.dbgdOrderDblClick(RowOf(bulk, 930001));
    for (const auto& [text, box] : {std::pair{"12a", "委托序号必须为数字！"}, std::pair{"123456789", ""}, std::pair{"", ""},
                                    std::pair{"-1", "协商约定号取值区间为[0, 99999999]！"}}) {
        valid = true;
        bulk.edtEngagedNo->setText(QString::fromLatin1(text));
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { bulk.edtEngagedNoValidate(valid); });
        EXPECT_EQ(seen.value(0).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(box)) << text;
        // A text counts as valid exactly where no box is expected. The empty text is among the
        // accepted ones, so the engaged number may be left out at this point.
        EXPECT_EQ(valid, !*box) << text;
    }
}

// "确认" on 930101 with 60037 naming "I": each refusal with its text and nothing written,
// then a review record waiting ("1") for the combination, and the panel emptied.
TEST_F(DealConfirmDesk, ConfirmationChecksAndTheReviewRecord)
{
    SetReview("AI");
    // Gives one existing deal the number 770009, so that a case below can run into a number
    // already in use.
    Exec(QStringLiteral("update trealdeal set vc_deal_no = '770009' where l_deal_no = (select min(l_deal_no) from "
                        "trealdeal)"),
         QString());
    // Open the whole day, whenever the test runs.
    bo_.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no "
                            "= 930101"));
    const auto records = [&] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tcheckoutconfirm where l_daily_instruction_no = 930101"))
            .toInt();
    };
    // Taken as a base and not assumed to be zero, so the checks below compare with whatever the
    // table already held.
    const int before = records();
    // A statement can run at two moments. With before set it runs ahead of the page, so the line
    // is loaded in its changed state; otherwise it runs after the line is on the panel, and
    // confirming has to notice a status that differs from the one loaded. The default spares the
    // plain cases the last field.
    struct Case {
        const char* what;
        const char* dealNo;
        const char* amount;
        const char* sql;  // run before "确认"
        const char* box;
        bool before = false;  // the statement runs before the line is chosen
    } cases[] = {
        {"no deal number", "", "1000", "", "成交编号不能为空！"},
        {"a deal number used", "770009", "1000", "", "成交编号已被使用，请尝试其他成交编号。"},
        {"more than the line", "770001", "6000", "", "与已成交数量之和不能大于指令数量！"},
        {"past its end, today at 00:00:01", "770001", "1000",
         "update tinstruction set l_end_time = 1 where l_daily_instruction_no = 930101", "指令已超过有效日期。", true},
        {"cancelled meanwhile", "770001", "1000",
         "update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = 930101",
         "该条指令状态不对,不能确认"},
    };
    for (const Case& c : cases) {
        if (c.before)
            bo_.exec(QString::fromLatin1(c.sql));
        TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
        page.dbgdOrderDblClick(RowOf(page, 930101));
        ASSERT_TRUE(page.btnConfirm->isEnabled()) << c.what;
        page.edtDealNo->setText(QString::fromLatin1(c.dealNo));
        page.edtAmount->setText(QString::fromLatin1(c.amount));
        bool valid = true;
        // The setText above changes only the editor's text. The validator is called by hand, as
        // leaving the editor would do, so that the typed amount is taken over before confirming.
        page.edtAmountValidate(valid);
        if (*c.sql && !c.before)
            bo_.exec(QString::fromLatin1(c.sql));
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { page.btnOutApplyExeClick(); });
        EXPECT_EQ(seen.value(0).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.box)) << c.what;
        // This is the count from before the loop, not the case's flag of the same name. Every case
        // must leave it as it was.
        EXPECT_EQ(records(), before) << c.what << ": nothing written";
        EXPECT_EQ(page.bcfund->GetValue().trimmed(), QStringLiteral("1")) << c.what << ": the panel stays";
        // Puts back both the status and the end time whichever of them the case changed, so the
        // next case starts from an open line. Without this the cancelled status would decide the
        // cases that follow.
        if (*c.sql)
            bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '1', l_end_time = 235959 where "
                                    "l_daily_instruction_no = 930101"));
    }

    TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
    page.dbgdOrderDblClick(RowOf(page, 930101));
    page.edtDealNo->setText(QStringLiteral("770001"));
    page.edtAmount->setText(QStringLiteral("1000"));
    bool valid = true;
    page.edtAmountValidate(valid);
    QStringList seen;
    // One answer is armed for one box. The comparison with a list of a single text then proves
    // that the success message was the only box.
    testing_support::AnswerBoxes(&seen, 1);
    page.btnOutApplyExeClick();
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认成功（未复核）！")});
    EXPECT_EQ(records(), before + 1);
    // Joins the four columns with bars so that one comparison covers them all: status "1",
    // combination 121, amount 1000 and the deal number typed above.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select c_check_status || '|' || l_basecombi_id || '|' || cast(en_amount as "
                                         "integer) || '|' || vc_deal_no from tcheckoutconfirm where "
                                         "l_daily_instruction_no = 930101 and vc_deal_no = '770001'"))
                  .toString(),
              QStringLiteral("1|121|1000|770001"));
    EXPECT_TRUE(page.bcfund->GetValue().trimmed().isEmpty()) << "the panel emptied";
    EXPECT_FALSE(page.btnConfirm->isEnabled());

    // Outside a review mode a fixed-income line is recorded as a deal at once, in lots of ten;
    // with cash transfers off its settlement needs none.
    SetReview("A");
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60254"),
         QStringLiteral("tsysparameter"));
    TBulkTradeConfirmForm plain(nullptr, QStringLiteral("I"));
    plain.dbgdOrderDblClick(RowOf(plain, 930101));
    ASSERT_TRUE(plain.btnConfirm->isEnabled());
    plain.edtDealNo->setText(QStringLiteral("770002"));
    plain.edtAmount->setText(QStringLiteral("1000"));
    plain.edtAmountValidate(valid);
    // The list still holds the message of the first confirmation, and the comparison below wants
    // only the new one.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    plain.btnOutApplyExeClick();
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList{QStringLiteral("委托成交成功!")});
    const auto value = [&](const char* sql) { return bo_.office().database().scalar(QString::fromUtf8(sql)).toString(); };
    EXPECT_EQ(value("select c_busin_class || '|' || cast(en_deal_amount as integer) || '|' || l_combi_id || '|' || "
                    "vc_stockholder_id from trealdeal where vc_deal_no = '770002'"),
              QStringLiteral("I|1000|121|B880100001"));
    // The line's dealt amount is 1,000 and not 2,000: the review record of 1,000 written earlier
    // in this test added nothing to it, and only the recorded deal did.
    EXPECT_EQ(value("select cast(l_today_deal_amount as integer) from tinstructionstock where l_daily_instruction_no = "
                    "930101"),
              QStringLiteral("1000"));
    // The settlement row refers to the deal by its number as text, hence the cast in the inner
    // select, which finds that number by the deal number typed on the page.
    EXPECT_EQ(value("select c_cash_status from tpendsettle where c_busin_class = 'I' and vc_original_no = (select "
                    "cast(l_deal_no as text) from trealdeal where vc_deal_no = '770002')"),
              QStringLiteral("0"))
        << "60254 off: no transfer to make";
    EXPECT_TRUE(plain.bcfund->GetValue().trimmed().isEmpty()) << "the panel emptied";
}

// The questions of "确认" before anything is written (cash, position, investment type; then the
// counterparty 60558 asks for), each answered in its real box: "No" stops with nothing written
// and the amount to retype, "Yes" goes on to the review record. A lock in a lock-freeze mode
// reserves nothing yet (no freeze service), so the cash is still asked about.
TEST_F(DealConfirmDesk, ConfirmationQuestionsOfCashPositionAndInvestType)
{
    SetReview("AI");
    bo_.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no "
                            "in (930101, 930102)"));
    // 019703SS in 利率债组合, of each investment type: 3,000 held, 2,000 of them bought today
    // (1,000 sellable at once).
    bo_.exec(QStringLiteral("delete from tunitstock where l_basecombi_id = 121 and vc_inter_code = '019703SS'"));
    // One row for each investment type, both with 3,000 held less 2,000 bought today. %1 stands in
    // two places, so the unit numbers become 9930101 and 9930102. The %Y%m%d of strftime gets
    // through arg() unchanged, because arg() replaces only a percent sign followed by digits.
    for (const char* type : {"1", "2"})
        bo_.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                                "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, "
                                "l_current_amount, l_buy_amount) values (993010%1, cast(strftime('%Y%m%d', 'now', "
                                "'localtime') as integer), 1, 12, 121, '019703SS', '1', '019703', 'B880100001', '%1', "
                                "3000, 2000)")
                     .arg(QLatin1String(type)));
    // Bonds may be held as type "2" (the demo lets them be "1" and "3" only).
    Exec(QStringLiteral("update tstocktype set vc_invest_types = '1,2,3'"), QStringLiteral("tstocktype"));
    const QString investText = instructions::cache::DictionaryText(40351, QStringLiteral("2"));
    const auto value = [&](const QString& sql) { return bo_.office().database().scalar(sql).toString(); };
    const auto records = [&](int line) {
        return value(QStringLiteral("select count(*) from tcheckoutconfirm where l_daily_instruction_no = %1").arg(line))
            .toInt();
    };
    // Inserts or replaces, so a parameter can be set whether or not it has a row. The loop uses it
    // both to set a case's parameters and to put the earlier values back.
    const auto param = [&](const QString& no, const QString& text) {
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (%1, '%2')").arg(no, text),
             QStringLiteral("tsysparameter"));
    };
    // boxes is the whole dialogue in order: the first line of each box and the button to press.
    // Statements and parameters are each split at semicolons, so neither may have one inside a
    // value.
    struct Case {
        const char* what;
        int line;
        const char* amount;
        const char* sql;                                  // run before the page is made
        const char* params;                               // "no=value;…", set before the page is made and put back after
        std::vector<std::pair<const char*, bool>> boxes;  // first line of each box, Yes to it
        bool written;
    };
    // Leaves 1,000 in cash. The 1,000 units of 930101 at the line's limit of 100.52 come to about
    // 100,520, so the shortage is certain.
    const char* const cashShort = "update tassetday set en_current_cash = 1000, en_tn_cash = 0 where l_asset_id = 12";
    const char* const lockedShort = "update tassetday set en_current_cash = 1000, en_tn_cash = 0 where l_asset_id = 12; "
                                    "update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = 930101";
    const char* const typeTwo = "update tinstructionstock set c_invest_type = '2' where l_daily_instruction_no = 930102";
    const char* const cashAsked = "可用金额小于指令金额，是否继续当前操作？";
    const char* const sellAsked = "当前指令数量大于可卖数量，是否要继续当前操作？";
    const char* const done = "确认成功（未复核）！";
    // 930101 is the buy and is weighed against cash; 930102 is the sale and is weighed against the
    // position. Of 3,000 held, 1,000 can be sold today: an amount of 2,000 raises the question,
    // and 1,000, just at the edge, does not. A refusal ends the dialogue, while a yes goes on to
    // the next box or to the success message.
    const Case cases[] = {
        {"cash short, No", 930101, "1000", cashShort, "", {{cashAsked, false}}, false},
        {"cash short, Yes", 930101, "1000", cashShort, "", {{cashAsked, true}, {done, true}}, true},
        {"cash short, locked in a lock-freeze mode", 930101, "1000", lockedShort, "60405=I", {{cashAsked, false}}, false},
        {"enough cash",
         930101,
         "1000",
         "update tassetday set en_current_cash = 90000000 where l_asset_id = 12",
         "",
         {{done, true}},
         true},
        {"no counterparty while 60558 asks for one",
         930101,
         "1000",
         "update tassetday set en_current_cash = 90000000 where l_asset_id = 12",
         "60558=1",
         {{"交易对手不能为空！", true}},
         false},
        {"more than sellable today, No", 930102, "2000", "", "", {{sellAsked, false}}, false},
        {"more than sellable today, Yes", 930102, "2000", "", "", {{sellAsked, true}, {done, true}}, true},
        {"within what is sellable today", 930102, "1000", "", "", {{done, true}}, true},
        {"invest type 2 sold, 20801 off",
         930102,
         "1000",
         typeTwo,
         "40301=1;20801=0",
         {{"投资类型为%1，禁止卖出！", true}},
         false},
        {"invest type 2 sold, 20801 on, No",
         930102,
         "1000",
         typeTwo,
         "40301=1;20801=1",
         {{"投资类型%1，是否继续？", false}},
         false},
        {"invest type 2 sold, 20801 on, Yes",
         930102,
         "1000",
         typeTwo,
         "40301=1;20801=1",
         {{"投资类型%1，是否继续？", true}, {done, true}},
         true},
        {"invest type 1 sold under 40301", 930102, "1000", "", "40301=1;20801=0", {{done, true}}, true},
    };
    // Both cash columns are remembered in one text, parted by a bar, and split again when they are
    // put back after each case.
    const QString cash = value(QStringLiteral("select en_current_cash || '|' || en_tn_cash from tassetday where l_asset_id "
                                              "= 12"));
    int dealNo = 771000;
    for (const Case& c : cases) {
        for (const QString& sql : QString::fromLatin1(c.sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            bo_.exec(sql);
        QList<std::pair<QString, QString>> kept;  // number, value before
        // The old value is read before the new one is written and kept with its number, so the end
        // of the case can undo just what this case changed.
        for (const QString& p : QString::fromLatin1(c.params).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString no = p.section(QLatin1Char('='), 0, 0);
            kept << std::make_pair(no,
                                   value(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ") + no));
            param(no, p.section(QLatin1Char('='), 1));
        }
        const int before = records(c.line);
        {
            // The page is built after the statements and parameters of the case, and lives in a
            // block of its own, so it is gone before they are put back.
            TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
            page.dbgdOrderDblClick(RowOf(page, c.line));
            ASSERT_TRUE(page.btnConfirm->isEnabled()) << c.what;
            // Counts up so that each case has a fresh deal number, starting with 771001. A used
            // number would bring a refusal of its own and hide the question under test.
            page.edtDealNo->setText(QString::number(++dealNo));
            page.edtAmount->setText(QString::fromLatin1(c.amount));
            bool valid = true;
            page.edtAmountValidate(valid);
            QStringList seen;
            bool answered = c.boxes.empty();
            // Arms a handler for box number i, and that handler arms the one for i + 1 before it
            // presses a button, because the next box can open inside that very click. The index is
            // captured by value, since the call that set up the handler has returned by then. It
            // is a std::function because the lambda has to call itself.
            std::function<void(size_t)> answer = [&](size_t i) {
                if (i >= c.boxes.size()) {
                    answered = true;
                    return;
                }
                testing_support::WhenModal([&, i](QWidget* box) {
                    seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
                    answer(i + 1);
                    // Buttons are found by object name. A plain message without the wanted button
                    // is closed instead, so a yes in the table also serves for boxes that only
                    // inform.
                    auto* button = box->findChild<QPushButton*>(c.boxes[i].second ? QStringLiteral("btnYes")
                                                                                  : QStringLiteral("btnNo"));
                    if (button)
                        button->click();
                    else
                        testing_support::CloseBox(box);
                });
            };
            answer(0);
            // A box beyond those expected is read and refused, so it shows in the expectation.
            QTimer extra;
            // Polls for a box nobody expects. It acts only once answered is true, which happens in
            // the handler of the last expected box. That handler clicks in the same run, so the
            // timer cannot take away a box still waiting for its proper answer. Without the poll
            // an extra box would block the test.
            QObject::connect(&extra, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (answered && box) {
                    seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
                    box->reject();
                }
            });
            extra.start(20);
            page.btnOutApplyExeClick();
            QApplication::processEvents();
            extra.stop();
            QStringList want;
            // The two investment type texts have a %1 in them, which is replaced here by the
            // dictionary's name for type "2". Texts without it pass through unchanged.
            for (const auto& b : c.boxes)
                want << QString::fromUtf8(b.first).replace(QStringLiteral("%1"), investText);
            EXPECT_EQ(seen, want) << c.what;
            EXPECT_EQ(records(c.line), before + (c.written ? 1 : 0)) << c.what;
            // The panel is emptied exactly when a record was written. After any refusal the
            // entries stay, so the operator can change them and try again.
            EXPECT_EQ(page.bcfund->GetValue().trimmed().isEmpty(), c.written) << c.what << ": the panel";
            // The focus is checked only after a No to the cash or position question, where the
            // amount is what has to change. A No to the investment type is left out. focusWidget()
            // of the page names the child last given the focus, so the window does not have to be
            // active.
            if (!c.boxes.back().second && !QString::fromUtf8(c.boxes.back().first).startsWith(QStringLiteral("投资类型"))) {
                EXPECT_EQ(page.focusWidget(), page.edtAmount) << c.what << ": the amount to retype";
            }
        }
        for (const auto& [no, old] : kept)
            param(no, old);
        // Undone after each case, whatever its outcome: cash first, then the lock and the
        // investment type. Any column a new case touches needs its line here as well.
        bo_.exec(QStringLiteral("update tassetday set en_current_cash = %1, en_tn_cash = %2 where l_asset_id = 12")
                     .arg(cash.section(QLatin1Char('|'), 0, 0), cash.section(QLatin1Char('|'), 1)));
        bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no = 930101"));
        bo_.exec(QStringLiteral("update tinstructionstock set c_invest_type = '1' where l_daily_instruction_no = 930102"));
        // In a review mode the records waiting for review count as dealt. A written sale of 2,000
        // left behind would reduce the 3,000 of 930102 to 1,000 for the next case.
        bo_.exec(QStringLiteral("delete from tcheckoutconfirm where l_daily_instruction_no in (930101, 930102)"));
    }
}

// With 60030 on, a shortage is weighed again against the demand balance only before 60031
// (14:00:00 by default): at 13:59:59 a second balance is asked for, at 14:00:00 none.
TEST_F(DealConfirmDesk, DemandBalanceIsConsultedOnlyBeforeItsHour)
{
    SetReview("AI");
    bo_.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no "
                            "= 930101"));
    bo_.exec(QStringLiteral("update tassetday set en_current_cash = 1000, en_tn_cash = 0 where l_asset_id = 12"));
    // The market clock is shared by the whole program, so it has to be reset even when an ASSERT
    // leaves the test early. A destructor does that on every way out.
    struct Restore {
        ~Restore() { gate::SetMarketClock({}); }
    } restore;
    // Counts the balance queries in the back office's journal; the comparison gives 0 or 1 and is
    // added to the total. Only differences between two counts are used, so earlier entries do no
    // harm.
    const auto balanceCalls = [&] {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String("svc_qry_balance");
        return n;
    };
    struct Case {
        const char* demand;  // 60030
        QTime at;
        int calls;  // balance queries of "确认"
    } cases[] = {
        {"1", QTime(13, 59, 59), 2},
        {"1", QTime(14, 0, 0), 1},
        {"0", QTime(13, 59, 59), 1},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60030, '%1')")
                 .arg(QLatin1String(c.demand)),
             QStringLiteral("tsysparameter"));
        const QDateTime at(testing_support::TestBusinessDate(), c.at);
        // The time is captured by value, as the clock goes on calling this function after the
        // local variable has gone. The page is built only afterwards, so that it works on the set
        // time from the start.
        gate::SetMarketClock([at] { return at; });
        const std::string what = std::string("60030 ") + c.demand + " at " + c.at.toString().toStdString();
        TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
        page.dbgdOrderDblClick(RowOf(page, 930101));
        ASSERT_TRUE(page.btnConfirm->isEnabled()) << what;
        // Makes sure that the desk really sees the set clock before the counting starts. The
        // server time is a number in the form HHMMSS: 13:59:59 is 135959 and 14:00:00 is 140000.
        ASSERT_EQ(GetServerTime(), c.at.hour() * 10000 + c.at.minute() * 100 + c.at.second()) << what;
        page.edtDealNo->setText(QStringLiteral("772001"));
        page.edtAmount->setText(QStringLiteral("1000"));
        bool valid = true;
        page.edtAmountValidate(valid);
        // Counted after the line is loaded, because the panel shows the available cash too. The
        // difference then holds only the queries made by confirming.
        const int before = balanceCalls();
        // The shortage question is refused, so no record is written, and the same deal number and
        // amount can serve all three cases.
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { page.btnOutApplyExeClick(); });
        EXPECT_EQ(balanceCalls() - before, c.calls) << what;
        // The demo's demand balance is the cash itself: still short, still asked.
        EXPECT_EQ(seen.value(0).section(QLatin1Char('\n'), 0, 0).trimmed(),
                  QStringLiteral("可用金额小于指令金额，是否继续当前操作？"))
            << what;
    }
}

// "确认" on the bulk-trade line 930001 outside a review mode: one entrust of class "E" through
// the common send and the real "svc_single_entr", with the counterparty's seat and the engaged
// number; the market leaves it to its deal confirmation, the page empties its panel.
TEST_F(DealConfirmDesk, ConfirmSendsTheBulkTradeEntrust)
{
    SetReview("A");
    // A market that fills every order it may.
    bo_.exec(QStringLiteral("insert or replace into bo_matcher (l_id, vc_mode) values (1, 'immediate')"));
    bo_.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no "
                            "= 930001"));
    const auto value = [&](const QString& sql) { return bo_.office().database().scalar(sql).toString(); };
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
    page.dbgdOrderDblClick(RowOf(page, 930001));
    ASSERT_TRUE(page.btnConfirm->isEnabled());
    // Below half a yuan (which rounds to 0) a price is still a limit price (type "0"), not the market's.
    page.edtPrice->setText(QStringLiteral("0.40"));
    bool valid = true;
    page.edtPriceValidate(valid);
    ASSERT_TRUE(valid);
    page.edtRivalSeat->setText(QStringLiteral("23561"));
    page.edtEngagedNo->setText(QStringLiteral("10001"));
    // The editor shows the amount with thousands separators, "50,000". The checks against the
    // database need it bare, as "50000".
    const QString amount = QString::number(qlonglong(StrToFloatNoComma(page.edtAmount->text())));

    // "确认" answered as the operator would: the capital question when the unit runs short, the
    // entrust's confirmation, then the box the send ends with ("name|text").
    QString confirmed, result;
    const auto confirm = [&] {
        confirmed.clear();
        result.clear();
        // As long as no entrust confirmation has been read, each box counts as one on the way: it
        // is answered and the handler arms itself again. The confirmation's text is kept in
        // confirmed, so the box after it is taken as the result and nothing more is armed. The
        // number of questions before the confirmation can therefore vary.
        std::function<void(QWidget*)> answer = [&](QWidget* box) {
            const QString text = testing_support::BoxText(box);
            const bool first = confirmed.isEmpty();
            if (!first)
                result = box->objectName() + QLatin1Char('|') + text;
            else if (box->objectName() == QLatin1String("FrmEntrustConfirm"))
                confirmed = text;
            if (first)
                testing_support::WhenModal(answer, box);
            // The boxes on this way do not share one button: yes is tried first, then enter, and a
            // box with neither is closed.
            if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes")))
                yes->click();
            else if (auto* enter = box->findChild<QPushButton*>(QStringLiteral("btnEnter")))
                enter->click();
            else
                testing_support::CloseBox(box);
        };
        testing_support::WhenModal(answer);
        page.btnOutApplyExeClick();
        // The send goes on after the click handler has returned, so the wait runs until a result
        // is there and no box is open, for 20 seconds at most. Waiting inside this lambda also
        // keeps answer alive, which the handlers refer to.
        return QTest::qWaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, 20000);
    };

    // Entrusted elsewhere meanwhile: the desk checks only what was dealt, the back office refuses
    // more than is left to entrust, and the panel stays filled.
    bo_.exec(QStringLiteral("update tinstructionstock set l_today_entrust_amount = 49000 where l_daily_instruction_no = "
                            "930001"));
    ASSERT_TRUE(confirm()) << result.toStdString();
    // Of the line's 50,000, 49,000 are now entrusted, so 1,000 are left, and the text names that
    // figure. The page had let the order through, so this refusal comes from the back office.
    EXPECT_TRUE(result.contains(QStringLiteral("大于指令未委托数量[1000]"))) << result.toStdString();
    EXPECT_EQ(page.bcfund->GetValue().trimmed(), QStringLiteral("1")) << "the panel stays";
    EXPECT_EQ(page.edtEngagedNo->text(), QStringLiteral("10001"));
    // Frees the line again, and the second attempt uses the same page without entering anything
    // anew. It can succeed only because the refused send left the panel filled.
    bo_.exec(QStringLiteral("update tinstructionstock set l_today_entrust_amount = 0 where l_daily_instruction_no = "
                            "930001"));

    ASSERT_TRUE(confirm()) << result.toStdString();
    EXPECT_TRUE(confirmed.contains(QStringLiteral("600036"))) << confirmed.toStdString();
    // Takes the newest entrust of the line and compares eight columns in one text. The last is the
    // dealt amount, 0 even though the market is set to fill at once.
    EXPECT_EQ(
        value(QStringLiteral("select c_busin_class || '|' || vc_rival_seat || '|' || vc_engaged_no || '|' || "
                             "c_launch_flag || '|' || c_price_type || '|' || c_entrust_status || '|' || "
                             "cast(l_entrust_amount as integer) || '|' || cast(l_deal_amount as integer) from "
                             "tentrusts where l_daily_instruction_no = 930001 order by l_entrust_serial_no desc limit 1")),
        QStringLiteral("E|23561|10001|H|0|4|") + amount + QStringLiteral("|0"));
    // The line's entrusted amount equals that of the one successful send, so the refused attempt
    // added nothing to it.
    EXPECT_EQ(value(QStringLiteral("select cast(l_today_entrust_amount as integer) from tinstructionstock where "
                                   "l_daily_instruction_no = 930001")),
              amount);
    EXPECT_TRUE(page.bcfund->GetValue().trimmed().isEmpty()) << "the panel emptied";
}

TEST_F(DealConfirmDesk, AutoRefreshIntervalAndAdvancedQuery)
{
    TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
    EXPECT_FALSE(page.spedtRefresh->isEnabled());
    // The timer counts in milliseconds and the box in seconds. It starts at 5,000 but stays idle,
    // with its box disabled, until automatic refresh is ticked.
    EXPECT_EQ(page.tmrRefresh->interval(), 5000);
    page.chkAutoRefresh->click();
    EXPECT_TRUE(page.tmrRefresh->isActive());
    EXPECT_TRUE(page.spedtRefresh->isEnabled());
    // 0 is raised to 1, so the interval is 1,000 and not 0. A QTimer with an interval of 0 would
    // fire on every turn of the event loop and refresh without a pause.
    page.spedtRefresh->setValue(0);
    EXPECT_EQ(page.spedtRefresh->value(), 1);
    EXPECT_EQ(page.tmrRefresh->interval(), 1000);
    page.chkAutoRefresh->click();
    EXPECT_FALSE(page.tmrRefresh->isActive());

    // A line taken into the entry panel belongs to the old list: the new one starts empty.
    bo_.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no "
                            "= 930001"));
    page.btnQuery->click();
    page.dbgdOrderDblClick(RowOf(page, 930001));
    ASSERT_TRUE(page.btnConfirm->isEnabled());
    ASSERT_FALSE(page.bcfund->GetValue().trimmed().isEmpty());
    // Takes the place of the query dialog. It fills in the condition rows, the combinations and
    // the history flag through its references; 1 means that the query was accepted and -1 that it
    // was cancelled.
    page.AskCondition = [](TConditionPacket& rows, QString& combis, bool& history, const QString& mode) {
        EXPECT_EQ(mode, QStringLiteral("E"));
        rows = TConditionRows{{QStringLiteral("a.l_daily_instruction_no"), QStringLiteral("="), QStringLiteral("930001"),
                               QString(), QString()}};
        combis = QStringLiteral("121,111");
        history = false;
        return 1;
    };
    page.btnAdvQuery->click();
    // The condition row and the combinations become one text. The commas at both ends of
    // ',121,111,' and around the column's value make the match whole: 121 is found as ',121,',
    // while 12 would be looked for as ',12,' and not be found.
    EXPECT_EQ(
        page.ExtraCondition,
        QStringLiteral("a.l_daily_instruction_no='930001'  and instr(',121,111,', ','||a.L_BASECOMBI_ID||',') > '0' "));
    EXPECT_EQ(Numbers(page), QList<int>{930001});
    EXPECT_FALSE(page.btnConfirm->isEnabled());
    EXPECT_TRUE(page.bcfund->GetValue().trimmed().isEmpty());
    EXPECT_TRUE(page.edtEnableAmount->text().isEmpty());
    // Cancel changes nothing.
    page.AskCondition = [](TConditionPacket&, QString&, bool&, const QString&) { return -1; };
    // The filter from the accepted query still stands, so the list again holds just 930001.
    page.btnAdvQuery->click();
    EXPECT_EQ(Numbers(page), QList<int>{930001});
}

TEST_F(DealConfirmDesk, QueryDialogByModeAndItsDates)
{
    TfrmBulkInstrQryDlg income;
    // The letter has to be set before show(), since the checks on title, markets and stock types
    // read what the dialog made of it by then.
    income.ModeLetter = QStringLiteral("I");
    income.show();
    EXPECT_TRUE(income.bcmrkt->isHidden());
    EXPECT_EQ(income.windowTitle(), QStringLiteral("上交所固定收益成交确认查询"));
    EXPECT_EQ(HelpKeyword(income.bcExecuteStatus), QStringLiteral("C_DEAL_EXECUTE_STATUS|>"));
    EXPECT_EQ(income.bcStockType->CustomValue()->Include(), QStringLiteral("3,4,5,6,S,T"));

    TfrmBulkInstrQryDlg bulk;
    bulk.ModeLetter = QStringLiteral("E");
    bulk.show();
    EXPECT_EQ(bulk.windowTitle(), QStringLiteral("大宗交易交易确认查询"));
    EXPECT_TRUE(bulk.BcStockCode->StockTypeLimit()->Include().endsWith(QStringLiteral("8,9")));
    EXPECT_TRUE(bulk.DateRangeRefusal().isEmpty()) << "no dates ticked";
    const QDate today = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
    // A date counts only when its box is ticked, as the empty refusal above shows. Both are ticked
    // first, so the following checks turn on the dates alone.
    bulk.kwdtpDateFrom->SetChecked(true);
    bulk.kwdtpDateTo->SetChecked(true);
    bulk.kwdtpDateFrom->setDate(today);
    bulk.kwdtpDateTo->setDate(today.addDays(-1));
    EXPECT_EQ(bulk.DateRangeRefusal(), QStringLiteral("警告：开始日期不能大于结束日期!"));
    bulk.kwdtpDateFrom->setDate(today.addDays(-3));
    bulk.kwdtpDateTo->setDate(today);
    // Runs from three days before the business date up to that date, and so would need both the
    // history and the current tables. One day less at the end, and the range lies wholly in the
    // past and is accepted.
    EXPECT_EQ(bulk.DateRangeRefusal(), QStringLiteral("警告：不能同时查询当前数据和历史数据!"));
    bulk.kwdtpDateTo->setDate(today.addDays(-1));
    EXPECT_TRUE(bulk.DateRangeRefusal().isEmpty());
    // The dates alone do not set the history flag; the OK handler works it out from them.
    bulk.btnOkClick();
    EXPECT_TRUE(bulk.HistoryFlag) << "a range before the business date reads yesterday's tables";
}

TEST_F(DealConfirmDesk, UnitDialogStoresOnOkOnly)
{
    QString unit = QStringLiteral("0");
    testing_support::WhenModalNamed(QStringLiteral("fmFixedIncomeConfPara"), [](QWidget* d) {
        auto* dialog = static_cast<TfmFixedIncomeConfPara*>(d);
        EXPECT_TRUE(dialog->CommonAmount->isChecked());
        dialog->btnCancel->click();
    });
    EXPECT_FALSE(ShowFixedIncomeConfPara(unit, 0));
    QString stored;
    // "none" is handed over as the default. Getting it back means that nothing was stored, which
    // an empty default would not show as clearly.
    GetOperatorParam(QStringLiteral("FixedIncomeConfirm"), QStringLiteral("AmountUnitShow"), QStringLiteral("none"), stored);
    EXPECT_EQ(stored, QStringLiteral("none"));
    testing_support::WhenModalNamed(QStringLiteral("fmFixedIncomeConfPara"), [](QWidget* d) {
        auto* dialog = static_cast<TfmFixedIncomeConfPara*>(d);
        dialog->ParAmount->click();
        dialog->btnOK->click();
    });
    // OK has three effects, and all are checked: the call returns true, the caller's unit changes
    // from "0" to "1", and the same "1" is stored as the operator's parameter.
    EXPECT_TRUE(ShowFixedIncomeConfPara(unit, 0));
    EXPECT_EQ(unit, QStringLiteral("1"));
    GetOperatorParam(QStringLiteral("FixedIncomeConfirm"), QStringLiteral("AmountUnitShow"), QStringLiteral("none"), stored);
    EXPECT_EQ(stored, QStringLiteral("1"));
}

TEST_F(DealConfirmDesk, ReviewTabsFollowTheParameterAndTheRights)
{
    // A tab needs both its class letter in the parameter and the operator's right. "AEI" shows
    // both tabs to operator 3 and none to operator 2, while "AE" gives operator 3 the bulk tab
    // alone.
    struct Case {
        const char* review;
        const char* op;
        bool bulkTab, incomeTab;
    } cases[] = {
        {"A", "3", false, false},   {"", "3", false, false},  {"AEI", "3", true, true},
        {"AEI", "2", false, false}, {"AE", "3", true, false},
    };
    for (const Case& c : cases) {
        // The order counts: parameter, operator and a fresh copy of the menu rights all come
        // before the two windows, which are built anew for each case.
        SetReview(c.review);
        ActAs(QString::fromLatin1(c.op));
        RefreshMemStore(QStringLiteral("topmenurights"));
        TBulkTradeDealExForm bulk;
        TFixedIncomeDealForm income;
        const std::string what = std::string(c.review) + " as " + c.op;
        EXPECT_EQ(bulk.pgMain->isTabVisible(bulk.pgMain->indexOf(bulk.tsCheck)), c.bulkTab) << what;
        EXPECT_EQ(income.pgMain->isTabVisible(income.pgMain->indexOf(income.tsDealCheck)), c.incomeTab) << what;
        EXPECT_FALSE(bulk.pgMain->isTabVisible(bulk.pgMain->indexOf(bulk.tsInquiry)));
        EXPECT_FALSE(bulk.pgMain->isTabVisible(bulk.pgMain->indexOf(bulk.tsSJSAutoEntrust)));
        EXPECT_EQ(bulk.pgMain->currentWidget(), bulk.tsBulkTradeDeal);
        EXPECT_TRUE(bulk.DealConfirmPage && bulk.DealConfirmPage->Mode == QLatin1String("E"));
        EXPECT_TRUE(income.DealConfirmPage && income.DealConfirmPage->Mode == QLatin1String("I"));
    }
}

// A key typed inside the window reaches its active page once and stays the focused
// control's; a key typed in another window, or on a tab without its page, reaches none.
TEST_F(DealConfirmDesk, KeysReachTheActivePageOnce)
{
    // The test follows one counter on the page, DialogKeysTaken. It rises by one for a key inside
    // the window and has to stand still for keys typed elsewhere, so the steps share one window
    // and compare with the count taken before them.
    TBulkTradeDealExForm bulk;
    bulk.show();
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    TBulkTradeConfirmForm* page = bulk.DealConfirmPage;
    ASSERT_TRUE(page);
    QApplication::setActiveWindow(&bulk);
    page->btnQuery->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), page->btnQuery);
    QTest::keyClick(page->btnQuery, Qt::Key_A);
    // The key is passed on to the page as a posted event, not by a direct call. Delivering it here
    // makes the count current before it is read; the same is done after the later keys.
    QCoreApplication::sendPostedEvents(page, TDeskShortcutEvent::kType);
    EXPECT_EQ(page->DialogKeysTaken, 1);
    // Ctrl+Alt+P shows the statement while the window is in front.
    bool viewed = false;
    testing_support::WhenModalNamed(QStringLiteral("frmSqlTextView"), [&](QWidget* v) {
        viewed = true;
        static_cast<QDialog*>(v)->reject();
    });
    page->dbgrdInstr->setFocus();
    QTest::keyClick(page->dbgrdInstr, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(viewed);
    QCoreApplication::sendPostedEvents(page, TDeskShortcutEvent::kType);
    // Taken after the shortcut's own event has been delivered. Otherwise that event could arrive
    // later and look like a key from the other window.
    const int taken = page->DialogKeysTaken;
    QApplication::setActiveWindow(&other);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(page, TDeskShortcutEvent::kType);
    EXPECT_EQ(page->DialogKeysTaken, taken) << "Enter in another window is no key of the page";
    bulk.pgMain->setCurrentWidget(bulk.tsCheck);
    EXPECT_TRUE(page->isHidden()) << "the review tab hides the confirmation page";
    QApplication::setActiveWindow(&bulk);
    bulk.pgMain->setFocus();
    // The window is in front this time, but its current tab does not hold the confirmation page.
    // Being in the active window is not enough to reach a hidden page.
    QTest::keyClick(bulk.pgMain, Qt::Key_B);
    QCoreApplication::sendPostedEvents(page, TDeskShortcutEvent::kType);
    EXPECT_EQ(page->DialogKeysTaken, taken);
    bulk.pgMain->setCurrentWidget(bulk.tsBulkTradeDeal);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(bulk.DealConfirmPage, page) << "made once";
}

// What reaches the confirmation page, message and both words.
class TMessageProbe : public QObject {
public:
    // Returns false, so the event goes on to the page as if nobody were listening. The type is
    // looked at before the cast, because only these two messages are sure to be window message
    // events.
    bool eventFilter(QObject*, QEvent* e) override
    {
        const int m = WindowMessageOf(e->type());
        if (m == dealmsg::Confirm3124 || m == dealmsg::Confirm3125) {
            const auto* w = static_cast<TWindowMessageEvent*>(e);
            seen << QStringLiteral("%1:%2:%3").arg(m).arg(w->WParam).arg(w->LParam);
        }
        return false;
    }
    QStringList seen;
};

TEST_F(DealConfirmDesk, MessagesOfTheFixedIncomeWindowGoToItsPage)
{
    TFixedIncomeDealForm income;
    // Both events live on the stack. sendEvent delivers at once and does not take ownership, so
    // they can be sent more than once and to different windows.
    TWindowMessageEvent a(dealmsg::Confirm3124, 1, 2), b(dealmsg::Confirm3125, 3, 4);
    // The probe cannot be listening yet, as it needs the page this message brings about. This
    // first delivery is therefore not among the recorded texts.
    QCoreApplication::sendEvent(&income, &a);
    ASSERT_TRUE(income.DealConfirmPage) << "a message finds the page, made if it was not";
    TMessageProbe probe;
    income.DealConfirmPage->installEventFilter(&probe);
    TBulkTradeConfirmForm* page = income.DealConfirmPage;
    QCoreApplication::sendEvent(&income, &b);
    QCoreApplication::sendEvent(&income, &a);
    // Sent as b and then a, and expected in that order, each as message, first word and second
    // word. A message delivered twice or with its words swapped would fail.
    EXPECT_EQ(probe.seen, QStringList({QStringLiteral("%1:3:4").arg(dealmsg::Confirm3125),
                                       QStringLiteral("%1:1:2").arg(dealmsg::Confirm3124)}));
    EXPECT_EQ(income.DealConfirmPage, page) << "made once";

    // The bulk-trade window takes them and leaves them: its page hears nothing.
    TBulkTradeDealExForm bulk;
    ASSERT_TRUE(bulk.DealConfirmPage);
    TMessageProbe quiet;
    bulk.DealConfirmPage->installEventFilter(&quiet);
    QCoreApplication::sendEvent(&bulk, &b);
    EXPECT_TRUE(quiet.seen.isEmpty()) << quiet.seen.join(u' ').toStdString();
}

}  // namespace
