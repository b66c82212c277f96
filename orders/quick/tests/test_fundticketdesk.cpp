// The listed-fund ticket on the demo desk of a real back office, as zhangwei: the chain in both
// input orders, the subscription sent with its money, and the remembered locks replayed.
#include "orders/quick/ufundsingleentrustframe.h"
#include "orders/quick/uformfundtrademain.h"
#include "orders/quick/uformfundstockinfo.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"

#include "orders/services/entrust/entrustlock.h"
#include "orders/services/send/tests/senddesk.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"

#include "testing/drawn.h"
#include "testing/modal.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace orders;

namespace {

// Adds to SendDesk what the ticket tests share: Ticket() opens a ticket in a chosen input order,
// Forced() runs a single validation step, and messages_ gathers what the ticket tells the
// operator. Most assertions print messages_, so a failed step shows the ticket's own reason.
class FundTicketDesk : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        // The base desk must be set up first, as skin_ comes from it. mkpath also makes missing
        // parent directories and succeeds when the directory is already there.
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
        // Reloads the cached tables after the base set-up, so that tickets opened by the tests
        // look up current rows.
        RefreshMemStore(QStringLiteral("tinvestfundinfo,tmarketdirection,tentrustpricetype,tstockinfo,toperconfigure"));
    }
    // The ticket shown with the operator's input order (0 account first, 1 security first).
    std::unique_ptr<TFundSingleEntrust> Ticket(int order)
    {
        // The order is written to the database, then the cache is reloaded, and only then is the
        // ticket built. A ticket built before the reload would meet the order of an earlier case.
        bo_.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                "values (2, 'SingleEntrust_Entrust', 'rgEntInputSequ', '%1')")
                     .arg(order));
        RefreshMemStore(QStringLiteral("toperconfigure"));
        auto t = std::make_unique<TFundSingleEntrust>(nullptr, nullptr, nullptr);
        // The handler refers to the fixture, so a ticket must not outlive the test that opened it.
        t->OnMessage = [this](const QString& text) { messages_ << text; };
        t->show();
        // Lets the events queued by show() run before a test touches the ticket.
        QCoreApplication::processEvents();
        return t;
    }
    // Raises one force flag for the length of one validation call and lowers it afterwards, so
    // later validations run unforced. The flag is taken by reference from the ticket's ForceFlags,
    // and the caller must pair it with the matching check: StockCodeValid with
    // bcStockCodeValidate, DirectionValid with bcEntrustDirectionValidate.
    static bool Forced(TFundSingleEntrust& t, bool& force, bool (TSingleEntrust::*check)())
    {
        force = true;
        const bool ok = (t.*check)();
        force = false;
        return ok;
    }
    QStringList messages_;
};

// The same fund and the same unsupported security are tried in both input orders, and an unknown
// code in one. Only the last message is compared; earlier ones show up in the failure text.
TEST_F(FundTicketDesk, TheChainTakesAListedFundInBothOrdersAndRefusesOthers)
{
    const struct {
        const char* what;
        int order;
        const char* code;
        bool valid;
        const char* message;  // the last one shown, or ""
    } cases[] = {
        {"501018, account first", 0, "501018", true, ""},
        {"501018, security first", 1, "501018", true, ""},
        {"600000 has no fund row", 0, "600000", false, "证券代码[600000]不支持场内申赎。"},
        {"600000, security first", 1, "600000", false, "证券代码[600000]不支持场内申赎。"},
        {"a code that is none", 0, "999999", false, "请输入正确的证券代码。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        auto t = Ticket(c.order);
        // Account first needs the account and unit in place before the code is validated. Security
        // first goes straight to the code with both still unset, and must reach the same result.
        if (c.order == 0) {
            t->bcAccount->SetAsInteger(1);
            // The change handler is called by hand after the value is set from code, so that the
            // ticket has reacted to the account before the unit is chosen.
            t->bcAccountChange();
            t->bcAsset->SetAsInteger(11);
        }
        t->bcStockCode->SetStockCode(QString::fromLatin1(c.code));
        const bool ok = Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate);
        // A case counts as valid when the check returns true and the ticket also holds a valid
        // security. Either one being false matches an expected refusal.
        EXPECT_EQ(ok && t->IsSecurityValid(), c.valid);
        EXPECT_EQ(messages_.isEmpty() ? QString() : messages_.last(), QString::fromUtf8(c.message))
            << messages_.join('|').toStdString();
        if (!c.valid)
            continue;
        // The code was given as 501018; validation has turned it into the inter code with its SS
        // ending.
        EXPECT_EQ(t->Input.InterCode, QStringLiteral("501018SS"));
        EXPECT_EQ(t->Input.BuyUnit, fundticket::kBuyUnit) << "the desk's unit, not the row's 100";
        // Items read "code|name". The codes are gathered in list order, so the comparison also
        // pins "p" before "q".
        QStringList codes;
        for (int i = 0; i < t->bcEntrustDirection->Items().size(); ++i)
            codes << GetSeparatedField(t->bcEntrustDirection->Items().at(i), 0, QLatin1Char('|'));
        EXPECT_EQ(codes, QStringList({"p", "q"})) << "an exchange-only fund keeps subscription and redemption";
        // The price is given by the ticket and locked: money and shares are converted at 0.01, so
        // an operator's own price would upset the conversion.
        EXPECT_EQ(t->edtPrice->GetValue().toDouble(), 0.01);
        EXPECT_FALSE(t->edtPrice->isEnabled());
    }
}

// Follows one subscription from an empty ticket to the stored row. At 0.01 a share, 1,000 yuan is
// 100,000 shares, and the row has to carry both figures.
TEST_F(FundTicketDesk, ASubscriptionOfAThousandYuanIsSentWithItsMoney)
{
    auto t = Ticket(0);
    EXPECT_EQ(t->edtAvailable->Caption(), QStringLiteral("可申购份额")) << "as designed, before a direction";
    t->bcAccount->SetAsInteger(1);
    t->bcAccountChange();
    t->bcAsset->SetAsInteger(11);
    t->bcStockCode->SetStockCode(QStringLiteral("501018"));
    // An ASSERT, because the direction and the amounts below mean nothing without a valid
    // security.
    ASSERT_TRUE(Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate))
        << messages_.join('|').toStdString();
    t->bcEntrustDirection->SetValue(QStringLiteral("p"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.DirectionValid, &TSingleEntrust::bcEntrustDirectionValidate))
        << messages_.join('|').toStdString();
    // The caption follows the direction: 可申购份额 before one is chosen, 可申报份额 once it is "p".
    EXPECT_EQ(t->edtAvailable->Caption(), QStringLiteral("可申报份额"));
    // The longer caption reads whole, and the column's edits stay in line under it.
    for (TBcEdit* e : {t->edtPrice, t->edtAvailable, t->edtAmount, t->edtBalance}) {
        EXPECT_GE(e->Label()->x(), 0) << e->Caption().toStdString() << " cut at its left";
        EXPECT_EQ(e->ValueEdit()->x(), t->edtAvailable->ValueEdit()->x()) << e->Caption().toStdString();
    }
    EXPECT_TRUE(t->edtBalance->isEnabled()) << "a subscription is typed as money";
    // 999.99 lies just under the limit and 1000 exactly on it. Trying the refused amount first
    // also shows that a refusal leaves the ticket ready for a corrected one.
    t->edtBalance->SetValue(QStringLiteral("999.99"));
    EXPECT_FALSE(t->edtBalanceValidate());
    EXPECT_EQ(messages_.last(), QStringLiteral("申购金额必须大于1000元。"));
    t->edtBalance->SetValue(QStringLiteral("1000"));
    ASSERT_TRUE(t->edtBalanceValidate()) << messages_.join('|').toStdString();
    // Validating the money has filled in the shares. Commas are removed so that a grouped text
    // compares equal to the plain number.
    EXPECT_EQ(t->edtAmount->GetValue().remove(u','), QStringLiteral("100000"));
    t->btnYesClick();
    // Reads the back office's own table instead of the ticket, so the check covers what arrived
    // and not what was typed.
    Statement e = bo_.office().database().prepare(
        QStringLiteral("select c_entrust_direction, l_entrust_amount, en_entrust_price, en_entrust_balance, c_launch_flag "
                       "from tentrusts where vc_inter_code = '501018SS'"));
    ASSERT_TRUE(e.step()) << messages_.join('|').toStdString();
    EXPECT_EQ(e.text(0), QStringLiteral("p"));
    EXPECT_EQ(e.real(1), 100000);
    EXPECT_DOUBLE_EQ(e.real(2), 0.01);
    EXPECT_DOUBLE_EQ(e.real(3), 1000);
    EXPECT_EQ(e.text(4), QStringLiteral("I"));
    ASSERT_EQ(panes_.size(), 1u) << "handed to the entrust panes";
    // An empty text converts to 0, so a cleared edit and one showing 0 both count as reset.
    EXPECT_EQ(t->edtAmount->GetValue().remove(u',').toDouble(), 0)
        << "reset after the send: " << t->edtAmount->GetValue().toStdString();
    EXPECT_EQ(t->edtBalance->GetValue().remove(u',').toDouble(), 0);
}

// A risk trial without shares tries nothing and says nothing.
TEST_F(FundTicketDesk, ARiskTrialWithoutSharesDoesNothing)
{
    // The ticket is taken as far as for a real send, with account, unit, security and direction in
    // place, so the missing shares are the only thing that can stop the trial.
    auto t = Ticket(0);
    t->bcAccount->SetAsInteger(1);
    t->bcAccountChange();
    t->bcAsset->SetAsInteger(11);
    t->bcStockCode->SetStockCode(QStringLiteral("501018"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate))
        << messages_.join('|').toStdString();
    t->bcEntrustDirection->SetValue(QStringLiteral("p"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.DirectionValid, &TSingleEntrust::bcEntrustDirectionValidate))
        << messages_.join('|').toStdString();
    // Drops what the preparation may have said, so anything found afterwards comes from the trial.
    messages_.clear();
    t->edtAmount->SetValue(QString());
    // The ticket can speak through a message box or through OnMessage; the click is run under a
    // watch for boxes, and both ways must stay silent.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { t->btnRiskClick(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

// A fund priced in a foreign currency is sent at the ticket price divided by that currency's
// exchange rate; one the currency cache lacks is refused by its name, and nothing is sent.
TEST_F(FundTicketDesk, AFundInAForeignCurrencyIsSentByItsRateOrRefusedByName)
{
    // A sentPrice of 0 marks the currency that must be refused. For HKD the expected price is 0.01
    // / 0.9165, about 0.0109.
    const struct {
        const char* currency;
        double sentPrice;  // 0: refused
    } cases[] = {{"HKD", 0.01 / 0.9165}, {"JPY", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        const QString currency = QString::fromLatin1(c.currency);
        messages_.clear();
        // Removes the entrust of the previous case. Otherwise the row sent in HKD would be found
        // again in the JPY case and look like a send that should not have happened.
        bo_.exec(QStringLiteral("delete from tentrusts where vc_inter_code = '501018SS'"));
        bo_.exec(
            QStringLiteral("update tstockinfo set vc_currency_no = '%1' where vc_inter_code = '501018SS'").arg(currency));
        // The unit holds money of the currency, so only the price stands in the way.
        bo_.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                                "en_begin_cash, en_tn_cash) select l_date, l_fund_id, l_asset_id, '%1', 1000000, "
                                "1000000, 0 from tassetday t where l_asset_id = 11 and vc_currency_no = 'CNY' and not "
                                "exists (select 1 from tassetday o where o.l_date = t.l_date and o.l_asset_id = 11 "
                                "and o.vc_currency_no = '%1')")
                     .arg(currency));
        // The currency was changed in the database only; the reload must come before the ticket is
        // opened and the code validated.
        RefreshMemStore(QStringLiteral("tstockinfo"));
        auto t = Ticket(0);
        t->bcAccount->SetAsInteger(1);
        t->bcAccountChange();
        t->bcAsset->SetAsInteger(11);
        t->bcStockCode->SetStockCode(QStringLiteral("501018"));
        ASSERT_TRUE(Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate))
            << messages_.join('|').toStdString();
        t->bcEntrustDirection->SetValue(QStringLiteral("p"));
        ASSERT_TRUE(Forced(*t, t->ForceFlags.DirectionValid, &TSingleEntrust::bcEntrustDirectionValidate));
        t->edtBalance->SetValue(QStringLiteral("1000"));
        ASSERT_TRUE(t->edtBalanceValidate()) << messages_.join('|').toStdString();
        t->btnYesClick();
        // Stays invalid when no entrust of the fund was stored, which is how a refusal is told
        // from a send.
        const QVariant sent = bo_.office().database().scalar(
            QStringLiteral("select en_entrust_price from tentrusts where vc_inter_code = '501018SS'"));
        if (c.sentPrice == 0) {
            // Looks through all messages instead of the last one, so the refusal may be followed
            // by others.
            EXPECT_TRUE(messages_.contains(QStringLiteral("币种[%1]的价格换算系数未维护，不能委托。").arg(currency)))
                << messages_.join('|').toStdString();
            EXPECT_FALSE(sent.isValid());
            continue;
        }
        ASSERT_TRUE(sent.isValid()) << messages_.join('|').toStdString();
        // The tolerance of 0.0001 is far smaller than the gap of about 0.0009 between the
        // converted price and 0.01, so a price sent unconverted fails here.
        EXPECT_NEAR(sent.toDouble(), c.sentPrice, 1e-4) << "not the typed 0.01";
    }
}

// The operator's way: the money typed and Return, the shares follow before the send.
TEST_F(FundTicketDesk, MoneyTypedAndReturnFillsTheShares)
{
    auto t = Ticket(0);
    t->activateWindow();
    // Keyboard focus needs an active window; without one, focusWidget() below could be null and
    // the check of the next field would fail.
    QApplication::setActiveWindow(t.get());
    t->bcAccount->SetAsInteger(1);
    t->bcAccountChange();
    t->bcAsset->SetAsInteger(11);
    t->bcStockCode->SetStockCode(QStringLiteral("501018"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate));
    t->bcEntrustDirection->SetValue(QStringLiteral("p"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.DirectionValid, &TSingleEntrust::bcEntrustDirectionValidate));
    // The keys go to the line edit inside the money control, the widget that takes the focus.
    QLineEdit* money = t->edtBalance->ValueEdit();
    money->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(money, QStringLiteral("1000"));
    QTest::keyClick(money, Qt::Key_Return);
    QCoreApplication::processEvents();
    // No validation is called by hand in this test: the shares must follow from the Return key
    // alone, 1000 / 0.01 = 100,000.
    EXPECT_EQ(t->edtAmount->GetValue().remove(u','), QStringLiteral("100000")) << messages_.join('|').toStdString();
    // Kept in a variable because the failure text names the widget and has to cope with there
    // being none.
    QWidget* f = QApplication::focusWidget();
    EXPECT_EQ(f, t->btnYes) << "on to 确定, not the steppers: " << (f ? f->objectName().toStdString() : "none");
}

// The desk as its menu row opens it: the subscription sent from its ticket is on its own
// entrust pane, also when the pane was loading as it was sent.
TEST_F(FundTicketDesk, TheDesksEntrustPaneTakesTheTicketsSend)
{
    // The factories are installed before the desk is constructed, so that its panes can be
    // created.
    InstallEntrustPaneFactories();
    InstallRealDealPaneFactories();
    TfrmFundTradeMain desk;
    desk.show();
    TfrmMainEntrustQuery* pane = desk.EntrustPane();
    // Waits until the first load has ended. The later wait for a count of 2 then stands for the
    // reload started below, not for this load.
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->QueryCount >= 1 && !pane->Loading; }, 20000));
    TFundSingleEntrust* t = desk.Ticket();
    t->OnMessage = [this](const QString& text) { messages_ << text; };
    t->bcAccount->SetAsInteger(1);
    t->bcAccountChange();
    t->bcAsset->SetAsInteger(11);
    t->bcStockCode->SetStockCode(QStringLiteral("501018"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate));
    t->bcEntrustDirection->SetValue(QStringLiteral("p"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.DirectionValid, &TSingleEntrust::bcEntrustDirectionValidate));
    t->edtBalance->SetValue(QStringLiteral("1000"));
    ASSERT_TRUE(t->edtBalanceValidate());
    // A reload read before the send, its end still to come.
    pane->LastLoadTime = pane->Clock() - 1000;
    // Starts the reload that the send is to overlap. LastLoadTime was set a second back just
    // before, so this query does not count as following directly on the last one.
    pane->QueryData();
    // Without a load under way the test would only cover the plain case, so it stops here if none
    // is running.
    ASSERT_TRUE(pane->Loading);
    // Sent while the pane is still loading: the rows of that load may have been read before this
    // entrust existed, yet the entrust must end up in the pane.
    t->btnYesClick();
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->QueryCount >= 2 && !pane->Loading; }, 20000));
    // The highest serial number of the fund is the entrust just sent. If nothing was stored the
    // text is empty, and the test stops before searching the pane for it.
    const QString serial = bo_.office()
                               .database()
                               .scalar(QStringLiteral("select max(l_entrust_serial_no) from tentrusts where vc_inter_code = "
                                                      "'501018SS'"))
                               .toString();
    ASSERT_FALSE(serial.isEmpty()) << messages_.join('|').toStdString();
    bool shown = false;
    // Record numbers start at 1. The loop ends at the match, and the rows are compared by serial
    // number because other entrusts may share the pane.
    for (int r = 0; r < pane->kwqrybase->RecordCount() && !shown; ++r) {
        pane->kwqrybase->SetRecNo(r + 1);
        shown = pane->kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).AsString() == serial;
    }
    EXPECT_TRUE(shown) << "entrust " << serial.toStdString() << " among " << pane->kwqrybase->RecordCount();
    // The fund's row as the pane draws it: its name whole, nothing dealt so no average price.
    QAbstractItemView* grid = pane->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
    QCoreApplication::processEvents();
    // Finds the row by the serial number in column 0 and reads the text as it is painted, not the
    // model's value. "no row" is returned instead of an empty text because an empty text is the
    // expected result for the average price and would hide a missing row.
    const auto drawn = [&](const char* title) {
        const int column = testing_support::ColumnTitled(grid, QString::fromUtf8(title));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == serial)
                return testing_support::DrawnIn(grid, grid->model()->index(r, column)).text;
        return QStringLiteral("no row");
    };
    EXPECT_EQ(drawn("证券名称"), QStringLiteral("沪市稳盈LOF"));
    EXPECT_EQ(drawn("成交均价"), QString());
    // And on the screen: the name's ink in its fitted column is what a wide column shows.
    auto* view = static_cast<QTreeView*>(grid);
    const int nameColumn = testing_support::ColumnTitled(grid, QStringLiteral("证券名称"));
    QModelIndex name;
    for (int r = 0; r < grid->model()->rowCount() && !name.isValid(); ++r)
        if (grid->model()->index(r, 0).data().toString() == serial)
            name = grid->model()->index(r, nameColumn);
    ASSERT_TRUE(name.isValid());
    grid->scrollTo(name);
    // The rectangle is drawn in by one pixel at the top and bottom and two at the right, so the
    // cell's edges do not count as ink.
    const QRect cell = grid->visualRect(name).adjusted(0, 1, -2, -1);
    // Turns the cell into one character for each pixel column: '#' if any pixel in it is darker
    // than grey 128, '.' if none is. Two paintings can then be compared as texts, and a mismatch
    // shows where they part.
    const auto ink = [&] {
        grid->viewport()->repaint();
        const QImage image = grid->viewport()->grab().toImage().copy(cell);
        QString columns;
        for (int x = 0; x < image.width(); ++x) {
            bool dark = false;
            for (int y = 0; y < image.height() && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 128;
            columns += dark ? u'#' : u'.';
        }
        return columns;
    };
    // Measured before the column is widened by 100 pixels. The second measurement uses the same
    // rectangle, so both texts have equal length and differ only if the name was shortened or cut
    // at the fitted width.
    const QString fitted = ink();
    view->setColumnWidth(nameColumn, view->columnWidth(nameColumn) + 100);
    EXPECT_EQ(fitted.toStdString(), ink().toStdString()) << "沪市稳盈LOF cut in its column";
}

// The holdings list is flat: its columns start at the market, with no empty tree column before
// them and no count of classification rows under them.
TEST_F(FundTicketDesk, TheHoldingsListShowsItsOwnColumnsOnly)
{
    InstallEntrustPaneFactories();
    InstallRealDealPaneFactories();
    TfrmFundTradeMain desk;
    desk.show();
    // The entrust pane's grid has the same object name, so the search starts from the holdings
    // pane and not from the desk.
    auto* grid = desk.HoldingsPane()->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() > 0; }));
    // Titles are joined in order, so an extra, missing or moved column changes the text.
    EXPECT_EQ(testing_support::ShownTitles(grid).join(u','),
              QStringLiteral("交易市场,证券代码,证券名称,持仓数量,账户,单元"));
    EXPECT_TRUE(desk.HoldingsPane()->kwtrqrybase->CloseFooterDraw);
}

// A double click on a holding has to fill in the ticket for its redemption: direction "q", the
// holding's unit 11, and the cursor in the shares. Both input orders are run, as each takes the
// ticket through its steps in a different sequence.
TEST_F(FundTicketDesk, AHoldingsDoubleClickTurnsTheTicketToItsRedemption)
{
    InstallEntrustPaneFactories();
    InstallRealDealPaneFactories();
    for (int order : {0, 1}) {
        SCOPED_TRACE(order == 0 ? "account first" : "security first");
        // The order is stored and the cache reloaded before the desk is built, the same sequence
        // as in Ticket(). That helper is of no use here because the desk brings its own ticket.
        bo_.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                "values (2, 'SingleEntrust_Entrust', 'rgEntInputSequ', '%1')")
                     .arg(order));
        RefreshMemStore(QStringLiteral("toperconfigure"));
        messages_.clear();
        TfrmFundTradeMain desk;
        desk.show();
        desk.activateWindow();
        // The test ends by looking at the focus, which needs this desk to be the active window.
        QApplication::setActiveWindow(&desk);
        TFundSingleEntrust* t = desk.Ticket();
        t->OnMessage = [this](const QString& text) { messages_ << text; };
        // The operator's double click on the row of 沪市稳盈LOF.
        auto* grid = desk.HoldingsPane()->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(grid);
        QModelIndex at;
        // The holdings may arrive after the desk is shown, so the grid is searched again until the
        // name turns up. Every column is searched, which keeps the test free of the column order.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QAbstractItemModel* m = grid->model();
                for (int r = 0; r < m->rowCount() && !at.isValid(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(r, c).data().toString() == QStringLiteral("沪市稳盈LOF"))
                            at = m->index(r, c);
                return at.isValid();
            },
            10000));
        // The clicks go to a point in the viewport, so the row must be scrolled into sight first.
        // The check after it stops a click that would land on nothing.
        grid->scrollTo(at);
        ASSERT_TRUE(grid->viewport()->rect().contains(grid->visualRect(at))) << "the holding in sight";
        const QPoint p = grid->visualRect(at).center();
        // A single click goes before the double click, as it does with a real mouse.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
        // The focus may reach the shares only after further events, so it is waited for. The
        // direction and the valid flags in the failure text tell which step was not reached.
        EXPECT_TRUE(QTest::qWaitFor([t] { return QApplication::focusWidget() == t->edtAmount->ValueEdit(); }, 5000))
            << "direction " << t->bcEntrustDirection->GetValue().toStdString() << " valid " << t->ValidFlags.DirectionValid
            << t->ValidFlags.AssetValid << " " << messages_.join('|').toStdString();
        EXPECT_EQ(t->bcEntrustDirection->GetValue(), QStringLiteral("q"));
        EXPECT_EQ(t->bcAsset->GetValue(), QStringLiteral("11"));
    }
}

// In the second case the unit and the security are good values on their own, yet none of the three
// locks may come back, because the account they follow no longer validates.
TEST_F(FundTicketDesk, LocksComeBackAtTheNextShowUntilTheAccountNoLongerValidates)
{
    const QString s = fundticket::kLockSection;
    const struct {
        const char* what;
        const char* account;
        bool account_locked, unit_locked, security_locked;
    } cases[] = {
        {"account 1 and unit 11", "1", true, true, true},
        {"an account that is gone", "99", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without stored locks, so those written for the previous one cannot leak
        // into it.
        QFile::remove(LockConfigFileName());
        // A lock is stored as two entries: the value under the picker's name, and "1" under the
        // name of its lock button.
        WriteLockConfig(s, QStringLiteral("bcAccount"), QString::fromLatin1(c.account));
        WriteLockConfig(s, QStringLiteral("bcAsset"), QStringLiteral("11"));
        WriteLockConfig(s, QStringLiteral("bcStockCode"), QStringLiteral("501018SS"));
        for (const char* b : {"btnLockAccount", "btnLockAsset", "btnLockStockCode"})
            WriteLockConfig(s, QString::fromLatin1(b), QStringLiteral("1"));
        // The entries must be written before the ticket is shown, since showing it is what replays
        // them.
        auto t = Ticket(0);
        EXPECT_EQ(t->Locker.LockAccount, c.account_locked);
        // zhangwei's one unit of the account is chosen and hidden: passed over, not locked.
        EXPECT_EQ(t->Locker.LockAsset, c.unit_locked && t->bcAsset->isVisible());
        if (c.account_locked) {
            EXPECT_EQ(t->bcAsset->GetAsInteger(), 11);
        }
        EXPECT_EQ(t->Locker.LockStockCode, c.security_locked) << "nothing after a broken account";
        if (c.account_locked) {
            EXPECT_FALSE(t->bcAccount->isEnabled());
            // Unlocking the account releases the unit with it.
            t->btnLockAccount->click();
            EXPECT_FALSE(t->Locker.LockAccount);
            EXPECT_FALSE(t->Locker.LockAsset);
        }
    }
    // Leaves no stored locks behind for the tests that follow.
    QFile::remove(LockConfigFileName());
}

// A redemption locked whole comes back ready to send: the holding's shares are redeemable.
TEST_F(FundTicketDesk, ALockedRedemptionComesBackWithItsRedeemableShares)
{
    const QString s = fundticket::kLockSection;
    QFile::remove(LockConfigFileName());
    // A whole redemption: account, unit, security in its inter code form, and direction "q". The
    // same four values are written twice below.
    const std::pair<const char*, const char*> values[] = {
        {"bcAccount", "1"}, {"bcAsset", "11"}, {"bcStockCode", "501018SS"}, {"bcEntrustDirection", "q"}};
    for (const auto& [key, value] : values)
        WriteLockConfig(s, QString::fromLatin1(key), QString::fromLatin1(value));
    for (const char* b : {"btnLockAccount", "btnLockAsset", "btnLockStockCode", "btnLockEntrustDir"})
        WriteLockConfig(s, QString::fromLatin1(b), QStringLiteral("1"));
    InstallEntrustPaneFactories();
    InstallRealDealPaneFactories();
    // The locks are already stored at this point, so the first show meets them on a new ticket.
    TfrmFundTradeMain desk;
    TFundSingleEntrust* t = desk.Ticket();
    t->OnMessage = [this](const QString& text) { messages_ << text; };
    desk.show();
    QCoreApplication::processEvents();
    // The ticket is hidden and unlocked, and the same entries are then written again. They have to
    // come after UnlockAllInputs, so that the next show finds all four whatever the unlocking left
    // stored.
    t->hide();
    t->UnlockAllInputs();
    for (const auto& [key, value] : values)
        WriteLockConfig(s, QString::fromLatin1(key), QString::fromLatin1(value));
    for (const char* b : {"btnLockAccount", "btnLockAsset", "btnLockStockCode", "btnLockEntrustDir"})
        WriteLockConfig(s, QString::fromLatin1(b), QStringLiteral("1"));
    // The second show replays the locks on a ticket that was already in use. It must end with the
    // direction, caption and redeemable shares in place, with no input by hand.
    t->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(t->bcEntrustDirection->GetValue(), QStringLiteral("q"));
    EXPECT_EQ(t->edtAvailable->Caption(), QStringLiteral("可赎回份额"));
    EXPECT_EQ(t->edtAvailable->GetValue().remove(u','), QStringLiteral("100000")) << messages_.join('|').toStdString();
    // Redemptions one after another: the reset keeps the locked fund's redeemable shares.
    for (int sent = 1; sent <= 2; ++sent) {
        // The shares are entered anew for each send, while account, unit, fund and direction stay
        // from the locks.
        t->edtAmount->SetValue(QStringLiteral("1"));
        t->btnYesClick();
        // Counting the stored redemptions shows that each click sent exactly one: 1 after the
        // first pass, 2 after the second.
        EXPECT_EQ(bo_.office()
                      .database()
                      .scalar(QStringLiteral("select count(*) from tentrusts where vc_inter_code = '501018SS' "
                                             "and c_entrust_direction = 'q'"))
                      .toInt(),
                  sent)
            << messages_.join('|').toStdString();
        // Each redemption of one share lowers the figure by one: 99,999 after the first and 99,998
        // after the second. A reset that lost the locked fund's figure, or kept the old one, would
        // fail here.
        EXPECT_EQ(t->edtAvailable->GetValue().remove(u','), QString::number(100000 - sent));
    }
    QFile::remove(LockConfigFileName());
}

}  // namespace
