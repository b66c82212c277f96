// The compact tickets filled from the desk's panes and held by their locks, over lina's demo
// desk: a quote row by pane, column, position setting and input order; a holding row on the
// ticket embedded outside the desk; the lock file read at the first show; the mini ticket's
// hand-over.

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/desk/tests/liteticketdesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "orders/services/entrust/entrustlock.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

namespace {

using namespace futures;
using testing_support::RefuseBoxesDuring;

// Section that the desk tests write operator settings into before they open a ticket. The embedded
// ticket further down reports a different section, so a value set here is not one its test may
// count on.
const QString kSection = QStringLiteral("FutureEntrsut_Param");
// The inter code, which carries the exchange's suffix. The report code in the rows is the shorter
// CU2703, and the checks compare against this longer form, even for the mini ticket's ReportCode.
const QString kCu = QStringLiteral("CU2703SQ");

// Her CU2703 row as her own list or the Shanghai pane gives it; prices zero when Priced is off.
RHqEntrData CuRow(int Mode, bool Priced = true)
{
    // Fields not set below keep whatever RHqEntrData starts with, so a test that needs the whole
    // quote has to add the sizes, the limits and the row's own last price itself.
    RHqEntrData r;
    r.vc_inter_code = kCu;
    r.c_market_no = QStringLiteral("3");
    r.vc_report_code = QStringLiteral("CU2703");
    // The clicked column: 2 is the bid, 3 the ask and 1 the last price. It decides the side that
    // the cases expect, with a click on the bid selling and a click on the ask buying.
    r.ColumnMode = Mode;
    if (Priced) {
        r.en_buy_price1 = 72290;
        r.en_sale_price1 = 72310;
        // Follows the clicked column instead of being the last trade in every mode: 72290 for the
        // bid, 72310 for the ask, 72300 otherwise. A test that needs a fixed last price must use
        // another field of the row.
        r.en_last_price = Mode == 2 ? 72290 : Mode == 3 ? 72310 : 72300;
        r.en_pre_settlement_price = 72000;
    }
    // The row's level in ticks. With a tick of 10 it moves her own list's price by 20: the ask
    // 72310 becomes 72330 and the bid 72290 becomes 72270.
    r.l_offset_price = 2;
    // The buy amount and the sell amount differ on purpose, 5 and 4, so that the amount on the
    // ticket tells which of the two the fill took.
    r.l_default_amount = 5;
    r.l_sell_amount = 4;
    return r;
}

// True when the focus is on the widget itself or on something inside it. The pickers and edits are
// composite, so the focus usually sits on an inner editor and comparing with the outer widget
// alone would fail. Without any focused widget the answer is false.
bool Focused(QWidget* Within)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == Within || Within->isAncestorOf(f));
}

// The direction picker's code: "1" buys and "2" sells. It reads the picker, so it says nothing of
// a ticket that shows the side as radio buttons.
QString SideOf(const TfrmFutureLiteTicket& t)
{
    return t.DirectionPicker->GetValue();
}

// The suite's own name: the shared fixture is another class in each file.
class LitePrefill : public LiteTicket { };

// ---- the quote row -----------------------------------------------------------------------------

struct QuoteCase {
    const char* name;
    // The same text is passed on as the market argument, so an empty string cannot stand for an
    // exchange pane without a market.
    const char* pane;  // "" her own list, else the exchange pane's market
    int mode;
    bool chkStock;
    int inputOrder;
    // Off makes CuRow leave its prices out, while the level and the amounts are still there. Such
    // a case must have 0 in price, because the price check below is skipped for 0.
    bool priced;
    const char *side, *key;
    double price;  // 0: left as it was
    // Compared in every case, also without a price, where 0 means that the fill stopped before it
    // came to the amount.
    qint64 amount;
    // Looked at only when price is above 0. True expects the caret in the amount, false in the
    // price, which is where it goes when the amount comes first.
    bool amountFocused;
};

// lina holds 3 lots of CU2703 long; a tick is 10; her row's level is 2 ticks, its amounts 5 and 4.
const QuoteCase kQuoteCases[] = {
    {"OwnAskAddsTheTicks", "", 3, false, 0, true, "1", "K", 72330, 5, true},
    {"OwnBidTakesTheTicksOffAndSells", "", 2, false, 0, true, "2", "K", 72270, 4, true},
    {"OwnLastBuysToOpen", "", 1, false, 0, true, "1", "K", 72300, 5, true},
    {"OwnLastWithPositionsClosesTheLong", "", 1, true, 0, true, "2", "P", 72300, 3, true},
    {"ExchangeAskHasNoTicksAndTheDefaultAmount", "3", 3, false, 0, true, "1", "K", 72310, 7, true},
    {"ExchangeLastIgnoresThePositionSetting", "3", 1, true, 0, true, "1", "K", 72300, 7, true},
    {"AmountFirstFocusesThePrice", "", 3, false, 1, true, "1", "K", 72330, 5, false},
    {"NoPriceLeavesPriceAndAmount", "", 3, false, 0, false, "1", "K", 0, 0, false},
    {"NoPriceAmountFirstKeepsTheAmount", "", 2, false, 1, false, "2", "K", 0, 4, false},
};

// The parameter comes in through a second base, so these cases run on the same desk fixture as the
// plain tests and differ from them only in the QuoteCase.
class QuotePrefill : public LiteTicket, public ::testing::WithParamInterface<QuoteCase> { };

// The three settings are stored before the ticket opens, then one row is pushed in and the result
// read back from the controls. In the case with positions, chkStock is on and 3 lots are held
// long, so a click on the last price gives side "2", key "P" and amount 3 instead of a buy of 5.
// The same click from an exchange pane still buys to open.
TEST_P(QuotePrefill, SetsSideKeyPriceAmountAndFocus)
{
    const QuoteCase& c = GetParam();
    SetOperatorParam(kSection, QStringLiteral("chkStock"), c.chkStock ? QStringLiteral("1") : QStringLiteral("0"));
    SetOperatorParam(kSection, QStringLiteral("bscInputOrder"), QString::number(c.inputOrder));
    // 7 matches neither of the row's amounts, 5 and 4, so a 7 on the ticket can only have come
    // from this setting. The exchange pane's cases expect it, her own list's cases never do.
    SetOperatorParam(kSection, QStringLiteral("edtdefaultopenamount"), QStringLiteral("7"));
    ASSERT_TRUE(Open().isEmpty());
    // Qt reports a focus widget only while a window of the application is active. Without this
    // call the focus checks at the end could fail although the fill put the caret in the right
    // place.
    ticket->activateWindow();
    const RHqEntrData row = CuRow(c.mode, c.priced);
    // Any message box that comes up during the fill is refused and its text collected, so an
    // unexpected question shows up as a failed check instead of blocking the test.
    const QStringList boxes = RefuseBoxesDuring([&] {
        if (*c.pane)
            ticket->FillFromExchangeQuoteRow(QLatin1String(c.pane), nullptr, row);
        else
            ticket->FillFromQuoteRow(nullptr, row);
    });
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    EXPECT_EQ(ticket->ContractBox->GetInterCode(), kCu);
    // The fill marks the ticket while it writes the fields. The mark has to be down again
    // afterwards, also on the path that ends early because the row has no price.
    EXPECT_FALSE(ticket->PrefillInProgress);
    EXPECT_EQ(SideOf(*ticket), QLatin1String(c.side));
    EXPECT_EQ(ticket->OpenClosePicker->GetValue(), QLatin1String(c.key));
    if (c.price > 0) {
        EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), c.price);
    } else {
        EXPECT_FALSE(ticket->RepriceOnCloseType) << "a row without a price leaves the next check its price";
    }
    // The rows without a price show the order of the steps. With the price first the fill ends
    // there and the amount stays 0; with the amount first the sell amount 4 is already in place
    // when the missing price ends it.
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), c.amount);
    if (c.price > 0) {
        EXPECT_TRUE(ticket->RepriceOnCloseType);
        EXPECT_TRUE(Focused(c.amountFocused ? ticket->edtEntrustAmount : ticket->edtEntrustPrice));
    }
    // Only her own list stops the price check's own amount, once the fill got past the price.
    EXPECT_EQ(ticket->DefaultAmountOnPrice, *c.pane != 0 || (!c.priced && c.inputOrder == 0));
}

INSTANTIATE_TEST_SUITE_P(Rows, QuotePrefill, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The row's whole quote goes with it, whichever column was clicked: the ticket need not ask
// the quote library again for what the pane showed.
TEST_F(LitePrefill, AQuoteRowIsTheTicketsPushedQuoteInEveryColumn)
{
    ASSERT_TRUE(Open().isEmpty());
    ticket->activateWindow();
    // One ticket takes the three rows one after the other, so the second and third fills also
    // cover a ticket that already holds this contract and an earlier quote.
    for (const int mode : {1, 2, 3}) {
        RHqEntrData row = CuRow(mode);
        // CuRow's en_last_price moves with the column, so in mode 2 it is the bid 72290. This
        // field says 72300 in all three modes, which gives the quote the same last price whichever
        // column was clicked.
        row.en_row_last_price = 72300;
        row.l_buy_amount1 = 12;
        row.l_sale_amount1 = 9;
        row.en_uplimited_price = 75600;
        row.en_downlimited_price = 68400;
        const QStringList boxes = RefuseBoxesDuring([&] { ticket->FillFromQuoteRow(nullptr, row); });
        EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
        ASSERT_EQ(ticket->ContractBox->GetInterCode(), kCu);
        EXPECT_TRUE(ticket->IsPushedQuoteCurrent()) << "column mode " << mode;
    }
}

TEST_F(LitePrefill, AContractLockedElsewhereKeepsItsContractAndItsPrice)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    // The contract has to be accepted before the lock button is pressed: an empty contract box
    // answers that button with a message and stays free, and then the rest of this test would
    // prove nothing.
    ASSERT_TRUE(ticket->Valid.StockCodeValid);
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->LockContract->click(); }).isEmpty());
    ASSERT_FALSE(ticket->ContractBox->isEnabled());
    // The row belongs to CU2703 while the ticket is held on M2705. Side and amount do not depend
    // on the contract and are taken over, a sell of 4; the contract and the price stay behind.
    const QStringList boxes = RefuseBoxesDuring([&] { ticket->FillFromQuoteRow(nullptr, CuRow(2)); });
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    EXPECT_EQ(ticket->ContractBox->GetInterCode(), QStringLiteral("M2705DS"));
    EXPECT_EQ(SideOf(*ticket), QStringLiteral("2"));
    // 72270 is what this row would give on a free ticket: the bid 72290 less 2 ticks of 10.
    EXPECT_NE(ticket->edtEntrustPrice->GetAsFloat(), 72270) << "the row's price is for another contract";
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 4);
}

// ---- the holding row ---------------------------------------------------------------------------

TEST_F(LitePrefill, TheEmbeddedTicketEndsAHoldingRowWithItsFourFieldsLocked)
{
    QStringList boxes = RefuseBoxesDuring([&] {
        // Built by hand instead of through Open, with the chart panel and the launch flag given
        // before the first show, which is also when the ticket reads its lock file. The boxes are
        // watched throughout, because showing the ticket runs its start-up.
        ticket = std::make_unique<TfrmFutureSingleEntrustLite>(nullptr, false);
        ticket->SetTrendForm(panel.get());
        ticket->SetLaunchFlag(QStringLiteral("N"));
        ticket->resize(420, 640);
        ticket->show();
        QApplication::processEvents();
    });
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    // Outside the desk the ticket takes its settings from a section of its own. The parameters
    // that other tests store under kSection are therefore not the ones that shape this fill.
    EXPECT_EQ(ticket->SettingsSection(), QStringLiteral("FutureStockHolding_Param"));
    RStockHoldData row;
    // Investment type and unit are read back from the ticket, so the row is sure to name a unit it
    // can choose. The last part of the test relies on the opposite, a unit number that is not
    // there.
    row.c_invest_type = ticket->InvestType->GetValue();
    row.l_asset_id = ticket->UnitPicker->GetValue().toInt();
    row.vc_inter_code = kCu;
    row.c_market_no = QStringLiteral("3");
    row.c_position_flag = QStringLiteral("1");
    // Becomes the amount on the ticket: closing the row means closing the 3 lots it has available.
    row.l_available_amount = 3;
    // The row's quote, on the tick: the ticket prices by it.
    row.en_last_price = 72300;
    row.en_buy_price1 = 72290;
    row.en_sale_price1 = 72310;
    row.l_buy_amount1 = 5;
    row.l_sale_amount1 = 6;
    row.en_uplimited_price = 75910;
    row.en_downlimited_price = 68680;
    row.en_pre_price = 72300;
    boxes = RefuseBoxesDuring([&] { ticket->FillFromHoldingRow(nullptr, row); });
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    EXPECT_EQ(SideOf(*ticket), QStringLiteral("2"));
    EXPECT_EQ(ticket->OpenClosePicker->GetValue(), QStringLiteral("J")) << "Shanghai without both close settings";
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 3);
    // The casts bring four different picker classes to one pointer type, without which the braced
    // list has no common element type to loop over.
    for (QWidget* w : {static_cast<QWidget*>(ticket->UnitPicker), static_cast<QWidget*>(ticket->ContractBox),
                       static_cast<QWidget*>(ticket->DirectionPicker), static_cast<QWidget*>(ticket->OpenClosePicker)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The file is read after the fill, since the fill itself locks the fields and writes them. The
    // section is the ticket's class name, not the settings section checked above.
    const IniFile ini(orders::LockConfigFileName());
    EXPECT_EQ(ini.readString(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("bcStockCode")), kCu);
    EXPECT_EQ(ini.readString(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("btnLockCloseType")),
              QStringLiteral("1"));

    // A second row of a short: unlocked, filled and locked again to it.
    row.c_position_flag = QStringLiteral("2");
    // The fields are still locked from the first row, so this also shows that a lock does not stop
    // the next holding row. A short is closed by buying, hence side "1".
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->FillFromHoldingRow(nullptr, row); }).isEmpty());
    EXPECT_EQ(SideOf(*ticket), QStringLiteral("1"));
    EXPECT_FALSE(ticket->DirectionPicker->isEnabled());

    // A unit the cache does not know changes nothing.
    ticket->UnlockAllFields();
    // 9 differs from the row's 3, and the flag "1" set below would turn the side to "2". Even a
    // partly applied row would show in one of the two checks that follow.
    ticket->edtEntrustAmount->SetAsInt64(9);
    row.l_asset_id = 999999;
    row.c_position_flag = QStringLiteral("1");
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->FillFromHoldingRow(nullptr, row); }).isEmpty());
    EXPECT_EQ(SideOf(*ticket), QStringLiteral("1"));
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 9);
}

// ---- the depth labels --------------------------------------------------------------------------

TEST_F(LitePrefill, DepthLabelsFillOnlyNumbersOnceAContractIsChosen)
{
    ASSERT_TRUE(Open().isEmpty());
    // The focus moves between the edits: what their checks say is not the point.
    RefuseBoxesDuring([&] {
        // The texts stand for what a depth label can show: a plain size, a price with a thousands
        // separator, the placeholder for no value and a negative number. The separator has to be
        // dropped, so that "72,310" fills 72310.
        QLabel amount(QStringLiteral("12")), price(QStringLiteral("72,310")), dash(QStringLiteral("——")),
            minus(QStringLiteral("-72,300"));
        ticket->FillAmountFromDepthLabel(&amount);
        EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 0) << "no contract yet";
        // An ASSERT that fails in here returns from the lambda and not from the test body. That is
        // enough as long as no statement of the test follows the lambda.
        ASSERT_TRUE(Enter(kCu).isEmpty());
        // Put back to 0 so that the checks after the dash see its effect alone, whatever entering
        // the contract left in the amount.
        ticket->edtEntrustAmount->SetAsInt64(0);
        const double before = ticket->edtEntrustPrice->GetAsFloat();
        ticket->FillAmountFromDepthLabel(&dash);
        ticket->FillPriceFromDepthLabel(&dash);
        ticket->FillPriceFromDepthLabel(&minus);
        EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 0);
        EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), before);
        // The chart pointed at her contract hands its book's clicks to this ticket.
        QApplication::processEvents();
        // Both callbacks must be set before they are called. From here the clicks take the way
        // through the panel instead of calling the ticket's own fill methods as above.
        ASSERT_TRUE(panel->OnAmountLabelClick && panel->OnPriceLabelClick);
        panel->OnAmountLabelClick(&amount);
        panel->OnPriceLabelClick(&price);
        EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 12);
        EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), 72310);
    });
}

// ---- the lock file -----------------------------------------------------------------------------

struct RestoreCase {
    const char* name;
    // Written in this order under the ticket's class name. A field takes two keys, one for its
    // lock and one for its value, except the radio pair, where the lock key itself holds the side
    // "2".
    std::vector<std::pair<const char*, const char*>> keys;  // of her ticket's section
    bool radios;
    // What must be disabled after the show. Where the contract is free these cases expect the
    // other two to be free as well, whatever the file says of them.
    bool contractLocked, directionLocked, openCloseLocked;
    const char* contract;  // "" whatever the show chose
};

const RestoreCase kRestoreCases[] = {
    {"NoFileEveryFieldFree", {}, false, false, false, false, ""},
    {"ContractDirectionAndKey",
     {{"btnLockStockCode", "1"},
      {"bcStockCode", "CU2703SQ"},
      {"btnLockEntir", "1"},
      {"bcEntrustDirection", "2"},
      {"btnLockCloseType", "1"},
      {"bcCloseType", "J"}},
     false,
     true,
     true,
     true,
     "CU2703SQ"},
    {"AnUnlockedContractStopsTheRest",
     {{"btnLockStockCode", "0"}, {"bcStockCode", "CU2703SQ"}, {"btnLockEntir", "1"}, {"bcEntrustDirection", "2"}},
     false,
     false,
     false,
     false,
     ""},
    {"AContractThatFailsStaysFreeWithItsValue",
     {{"btnLockStockCode", "1"}, {"bcStockCode", "NOSUCH01"}, {"btnLockCloseType", "1"}, {"bcCloseType", "P"}},
     false,
     false,
     false,
     false,
     ""},
    {"ARetiredContractIsNotRestored",
     {{"btnLockStockCode", "1"}, {"bcStockCode", "M2705DS"}, {"btnLockEntir", "1"}, {"bcEntrustDirection", "2"}},
     false,
     false,
     false,
     false,
     ""},
    {"TheSaleRadioLocked",
     {{"btnLockStockCode", "1"}, {"bcStockCode", "CU2703SQ"}, {"btnLockBuySale", "2"}},
     true,
     true,
     true,
     false,
     "CU2703SQ"},
};

class LockRestore : public LiteTicket, public ::testing::WithParamInterface<RestoreCase> { };

// The contract comes first and the rest hangs on it. In the case whose contract key is "0", the
// file still asks for a locked direction "2", yet the direction stays free. A contract that is
// unknown or retired ends the restore in the same way, so its lock on open/close is not applied
// either.
TEST_P(LockRestore, AppliesTheFileInOrderUntilAFieldFails)
{
    const RestoreCase& c = GetParam();
    // The lock file outlives a ticket, which is its purpose, so it has to be removed before a case
    // writes its own keys or an earlier test's locks would join them.
    QFile::remove(orders::LockConfigFileName());
    for (const auto& [key, value] : c.keys)
        orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrustLite"), QLatin1String(key), QLatin1String(value));
    // The file of another section is not hers.
    orders::WriteLockConfig(QStringLiteral("TfrmMiniEntrust"), QStringLiteral("btnLockStockCode"), QStringLiteral("1"));
    // Done for every case, though only the one that restores M2705DS depends on it. It must come
    // before Open, because the restore happens during the first show.
    Exec(QStringLiteral("update tstockinfo set c_status = '3' where vc_inter_code = 'M2705DS'"),
         QStringLiteral("tstockinfo"));
    SetOperatorParam(kSection, QStringLiteral("chkEntrustDirStyle"), c.radios ? QStringLiteral("1") : QStringLiteral("0"));
    // The boxes are refused but not compared: this test looks at which fields end up locked, not
    // at what the ticket says about a contract that it cannot restore.
    RefuseBoxesDuring([&] { Open(); });
    EXPECT_EQ(!ticket->ContractBox->isEnabled(), c.contractLocked);
    // The button names what the next press does, so a locked field shows the word for unlocking.
    // Text and enabled state have to change together.
    EXPECT_EQ(ticket->LockContract->text(), c.contractLocked ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    if (*c.contract) {
        EXPECT_EQ(ticket->ContractBox->GetInterCode(), QLatin1String(c.contract));
    }
    // With the radio style the side is read from the two buttons and LockedSide, and the picker is
    // left out of the checks.
    if (c.radios) {
        EXPECT_EQ(!ticket->BuyRadio->isEnabled(), c.directionLocked);
        EXPECT_TRUE(ticket->SaleRadio->isChecked());
        EXPECT_EQ(ticket->LockedSide(), QStringLiteral("2"));
    } else {
        EXPECT_EQ(!ticket->DirectionPicker->isEnabled(), c.directionLocked);
        if (c.directionLocked) {
            EXPECT_EQ(SideOf(*ticket), QStringLiteral("2"));
        }
    }
    EXPECT_EQ(!ticket->OpenClosePicker->isEnabled(), c.openCloseLocked);
    // The expected key is fixed here as "J", and the side above as "2". A new case that locks
    // another value needs a field of its own in RestoreCase.
    if (c.openCloseLocked) {
        EXPECT_EQ(ticket->OpenClosePicker->GetValue(), QStringLiteral("J"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LockRestore, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LitePrefill, LockKeysFollowTheFocusAndUnlockAllFreesEverything)
{
    QFile::remove(orders::LockConfigFileName());
    ASSERT_TRUE(Open().isEmpty());
    ticket->activateWindow();
    ASSERT_TRUE(Enter(kCu).isEmpty());
    // The price edit is no picker: Ctrl+L there does nothing.
    ticket->edtEntrustPrice->SetFocus();
    ticket->LockFocusedField();
    EXPECT_TRUE(ticket->ContractBox->isEnabled());
    ticket->ContractBox->SetFocus();
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->LockFocusedField(); }).isEmpty());
    EXPECT_FALSE(ticket->ContractBox->isEnabled());
    // The file is opened anew after the change instead of being held from before, so the check
    // reads what the lock has just written.
    EXPECT_EQ(IniFile(orders::LockConfigFileName())
                  .readString(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("btnLockStockCode")),
              QStringLiteral("1"));
    ticket->DirectionPicker->SetFocus();
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->LockFocusedField(); }).isEmpty());
    EXPECT_FALSE(ticket->DirectionPicker->isEnabled());
    EXPECT_TRUE(Focused(ticket->OpenClosePicker)) << "the chain goes on to open/close";
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->UnlockAllFields(); }).isEmpty());
    EXPECT_TRUE(ticket->ContractBox->isEnabled() && ticket->DirectionPicker->isEnabled());
    const IniFile ini(orders::LockConfigFileName());
    // Unlocking turns the flag to "0" but leaves the value key alone. A later start therefore
    // finds the contract in the file and still does not restore it, since the flag is looked at
    // first.
    EXPECT_EQ(ini.readString(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("btnLockStockCode")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("bcStockCode")), kCu)
        << "unlocking keeps the value";
    // "/" in the contract box locks it and is not typed.
    ticket->ContractBox->SetFocus();
    // Taken before the key press, because the contract is already in the editor. Comparing with it
    // afterwards shows that the slash was used up by the lock and not added to the text.
    const QString typed = ticket->ContractBox->CodeEdit()->text();
    EXPECT_TRUE(RefuseBoxesDuring([&] { QTest::keyClick(ticket->ContractBox->CodeEdit(), Qt::Key_Slash); }).isEmpty());
    EXPECT_FALSE(ticket->ContractBox->isEnabled());
    EXPECT_EQ(ticket->ContractBox->CodeEdit()->text(), typed);
}

TEST_F(LitePrefill, LockingTheUnlockedEmptyPickerAsksForAValue)
{
    QFile::remove(orders::LockConfigFileName());
    ASSERT_TRUE(Open().isEmpty());
    // No contract has been entered since the ticket opened. The lock refuses an empty value with
    // this message, and the picker has to stay usable so that one can be typed.
    const QStringList boxes = RefuseBoxesDuring([&] { ticket->LockContract->click(); });
    EXPECT_EQ(Joined(boxes), QStringLiteral("请输入正确的证券代码后再锁定。"));
    EXPECT_TRUE(ticket->ContractBox->isEnabled());
}

TEST_F(LitePrefill, ThePlusStyleTicketLocksItsConditionsAndBringsThemBack)
{
    QFile::remove(orders::LockConfigFileName());
    const QString section = QStringLiteral("TfrmFuturePlusTradeStyleTwo");
    ASSERT_TRUE(Open<TfrmFuturePlusTradeStyleTwo>().isEmpty());
    ticket->EntrustType->SetValue(QStringLiteral("7"));
    // No contract is entered in this test, so the order's letter and market are put in by hand
    // before LoadStopPriceKinds runs. The item numbers chosen below refer to the lists as they
    // stand after that call.
    ticket->Order.EntrustDirection = QStringLiteral("V");
    ticket->Order.MarketNo = QStringLiteral("9");
    ticket->LoadStopPriceKinds();

    // No count, no lock; with one the trigger quote and its count lock together, the stepper still.
    ticket->bcdt3->ClearValue(true);
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] { ticket->btnLockOtherCondition->click(); })),
              QStringLiteral("请输入连续次数之后再锁定。"));
    EXPECT_TRUE(ticket->bcdctnry3->isEnabled());
    ticket->bcdctnry3->SetItemIndex(1);
    ticket->bcdt3->SetValue(QStringLiteral("2"));
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->btnLockOtherCondition->click(); }).isEmpty());
    // One negated "or" covers the three controls: the check passes only if the trigger quote, its
    // count and the stepper are all disabled.
    EXPECT_FALSE(ticket->bcdctnry3->isEnabled() || ticket->bcdt3->isEnabled() || ticket->udZYTimes->isEnabled());
    EXPECT_EQ(ticket->btnLockOtherCondition->text(), QStringLiteral("解锁"));
    // A market exit locks alone: its ticks stay off, no ticks are written.
    ASSERT_TRUE(ticket->bcdctnryOtherZYPrice->Items().value(2).contains(QStringLiteral("市价")));
    // Item 2 is the one whose text was checked just above, so a changed list stops the test there
    // instead of quietly choosing a price kind that does need ticks.
    ticket->bcdctnryOtherZYPrice->SetItemIndex(2);
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->btnOtherLockZYPrice->click(); }).isEmpty());
    EXPECT_FALSE(ticket->bcdctnryOtherZYPrice->isEnabled() || ticket->bcdt7->isEnabled() || ticket->udZYPrice->isEnabled());
    {
        // The block ends the reader's life before UnlockAllFields writes to the same file again.
        const IniFile ini(orders::LockConfigFileName());
        EXPECT_EQ(ini.readString(section, QStringLiteral("btnLockOtherCondition")), QStringLiteral("1"));
        // Compared as a number, so it does not matter whether the count was written as "2" or with
        // decimals.
        EXPECT_EQ(ini.readString(section, QStringLiteral("bcdt3")).toDouble(), 2);
        EXPECT_EQ(ini.readString(section, QStringLiteral("btnOtherLockZYPrice")), QStringLiteral("1"));
        EXPECT_FALSE(ini.keys(section).contains(QStringLiteral("bcdt7"), Qt::CaseInsensitive));
    }
    // Ctrl+U frees the type's conditions; the stepper follows its pair.
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->UnlockAllFields(); }).isEmpty());
    EXPECT_TRUE(ticket->bcdctnry3->isEnabled() && ticket->bcdt3->isEnabled() && ticket->udZYTimes->isEnabled());
    EXPECT_TRUE(ticket->bcdctnryOtherZYPrice->isEnabled());

    // The window's start after its end is refused; a window in order locks.
    ticket->EntrustType->SetValue(QStringLiteral("3"));
    // 14:00 against 11:00: the window would end three hours before it starts, so the lock is
    // refused and the times stay open for correction.
    ticket->dtmpStartTime->setTime(QTime(14, 0));
    ticket->dtmpEndTime->setTime(QTime(11, 0));
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] { ticket->btnLockBeginTime->click(); })),
              QStringLiteral("起始时间应该小于终止时间。"));
    EXPECT_TRUE(ticket->dtmpStartTime->isEnabled());

    // Locked again and the ticket closed: the next one brings the condition back locked.
    ticket->EntrustType->SetValue(QStringLiteral("7"));
    ticket->LoadStopPriceKinds();
    ticket->bcdctnry3->SetItemIndex(1);
    ticket->bcdt3->SetValue(QStringLiteral("3"));
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->btnLockOtherCondition->click(); }).isEmpty());
    // The old ticket is destroyed before the next one opens, and the lock file is deliberately
    // kept this time. The new ticket can know the count of 3 and the chosen item only from that
    // file.
    ticket.reset();
    ASSERT_TRUE(Open<TfrmFuturePlusTradeStyleTwo>().isEmpty());
    EXPECT_FALSE(ticket->bcdctnry3->isEnabled());
    EXPECT_EQ(ticket->bcdctnry3->ItemIndex(), 1);
    EXPECT_EQ(ticket->bcdt3->GetAsFloat(), 3);
    EXPECT_EQ(ticket->btnLockOtherCondition->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(ticket->bcdctnryOtherZYPrice->isEnabled()) << "unlocked before";
}

TEST_F(LitePrefill, TheResetPutsTheTimesBackAndEmptiesTheConditionValues)
{
    ASSERT_TRUE(Open<TfrmFuturesDealForAllLite>().isEmpty());
    ticket->EntrustType->SetValue(QStringLiteral("3"));
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    const QTime open = TimeFromInt(ticket->MarketOpenTime()), close = TimeFromInt(ticket->MarketCloseTime());
    // If the market opened and closed at the same time, the two checks after the reset could not
    // tell which value went into which edit.
    ASSERT_NE(open, close);
    // Both ends are moved ten minutes into the session. For an opening at 09:00 the start would
    // read 09:10, so a reset that leaves the times alone is noticed.
    ticket->dtmpStartTime->setTime(open.addSecs(600));
    ticket->dtmpEndTime->setTime(close.addSecs(-600));
    ticket->bcdt3->SetValue(QStringLiteral("2"));
    ticket->bcdtTriggerValue->SetValue(QStringLiteral("2900"));
    RefuseBoxesDuring([&] { ticket->btnNo->click(); });
    EXPECT_EQ(ticket->dtmpStartTime->time(), open);
    EXPECT_EQ(ticket->dtmpEndTime->time(), close);
    // Looks at the inner editor's text, which is what the user sees, so a leftover "0" or "0.00"
    // would count as not emptied.
    EXPECT_TRUE(ticket->bcdt3->ValueEdit()->text().isEmpty()) << ticket->bcdt3->ValueEdit()->text().toStdString();
    EXPECT_TRUE(ticket->bcdtTriggerValue->ValueEdit()->text().isEmpty())
        << ticket->bcdtTriggerValue->ValueEdit()->text().toStdString();

    ticket->EntrustType->SetValue(QStringLiteral("7"));
    ticket->bcdtZYOffset->SetValue(QStringLiteral("2910"));
    ticket->bcdtZSTimes->SetValue(QStringLiteral("2"));
    // The label is filled by hand, since no price difference is worked out in this test. The reset
    // has to clear it together with the value it describes.
    ticket->lblZYOffset->setText(QStringLiteral("价差:20"));
    RefuseBoxesDuring([&] { ticket->btnNo->click(); });
    EXPECT_TRUE(ticket->bcdtZYOffset->ValueEdit()->text().isEmpty())
        << ticket->bcdtZYOffset->ValueEdit()->text().toStdString();
    EXPECT_TRUE(ticket->bcdtZSTimes->ValueEdit()->text().isEmpty())
        << ticket->bcdtZSTimes->ValueEdit()->text().toStdString();
    EXPECT_TRUE(ticket->lblZYOffset->text().isEmpty());
}

// ---- the mini ticket ---------------------------------------------------------------------------

TEST_F(LitePrefill, TheMiniTicketRoundTripKeepsValuesAndLocks)
{
    QFile::remove(orders::LockConfigFileName());
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(kCu).isEmpty());
    ticket->DirectionPicker->SetValue(QStringLiteral("2"));
    ticket->OpenClosePicker->SetValue(QStringLiteral("J"));
    // Of the fields filled above only the contract is locked. That lets the checks below tell a
    // lock that was carried over from one that was simply put on everything.
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->LockContract->click(); }).isEmpty());
    ticket->edtEntrustPrice->SetAsFloat(72310);
    ticket->edtEntrustAmount->SetAsInt64(2);
    TMiniEntrustInfo info;
    ticket->SaveToMiniEntrustInfo(&info);
    EXPECT_EQ(info.ReportCode, kCu);
    EXPECT_TRUE(info.CodeLocked);
    EXPECT_FALSE(info.DirectionLocked);

    // Through the library's copy, as the mini ticket's close hands it back to a new ticket.
    SetMiniEntrustInfo(info);
    // Locking the contract above also wrote the lock file. Once it is gone, the lock on the new
    // ticket can only have come through the handed-over info.
    QFile::remove(orders::LockConfigFileName());
    ASSERT_TRUE(Open().isEmpty());
    // The push goes to whichever ticket is registered as the target. It has to be the one just
    // opened, or the checks below would read a ticket that was never filled.
    ASSERT_EQ(MiniEntrustTarget(), ticket.get());
    EXPECT_TRUE(RefuseBoxesDuring([] { PushMiniEntrustInfoToForm(); }).isEmpty());
    EXPECT_EQ(ticket->ContractBox->GetInterCode(), kCu);
    EXPECT_FALSE(ticket->ContractBox->isEnabled()) << "locked before, locked again";
    EXPECT_TRUE(ticket->DirectionPicker->isEnabled());
    EXPECT_EQ(SideOf(*ticket), QStringLiteral("2"));
    EXPECT_EQ(ticket->OpenClosePicker->GetValue(), QStringLiteral("J"));
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), 72310);
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), 2);

    // No account chosen: the copy keeps what it held.
    TMiniEntrustInfo kept = info;
    ticket->AccountPicker->ClearItems();
    ticket->SaveToMiniEntrustInfo(&kept);
    EXPECT_EQ(kept.ReportCode, info.ReportCode);
    EXPECT_EQ(kept.Amount, info.Amount);
}

}  // namespace
