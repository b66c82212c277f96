// The service-charge window on the demo desk as zhangwei: the dialogs' rules, the pages' load
// protocol, the account and unit fees from the back office with their outlines, the day
// commissions, the tabs by rights, and the back office's fee rows and named queries.

#include "orders/posttrade/charges/formfeequerybuilderyj.h"
#include "orders/posttrade/charges/formfeequeryyj.h"
#include "orders/posttrade/charges/formtchservcharaccount.h"
#include "orders/posttrade/charges/formtchservcharasset.h"
#include "orders/posttrade/charges/formtecservcharassetqrybld.h"
#include "orders/posttrade/charges/formtecservcharfundqrybld.h"
#include "orders/posttrade/charges/formtecservchargemain.h"
#include "orders/queries/unitrealdealform.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace orders;

namespace {

// Expected values are read straight from the back office's database through Scalar, so the tests
// compare a page with the data and not with itself.
class ServChargeDesk : public ViewDesk {
protected:
    int Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toInt(); }
    // The trade day before the back office's today.
    int PrevDay() { return PrevTradeDay(GetCacheDateNum()); }
    // The tree's rows as "level caption" lines.
    static QStringList TreeLines(TfmBaseDataQueryAsynch& page)
    {
        // Only visible nodes give a line, so a caller that wants the lower levels has to expand
        // the tree first.
        QStringList lines;
        TDBTreeNode* root = page.kwtrqryMain->GetRootNode();
        for (int r = 0; r < page.kwtrqryMain->RecordCount(); ++r)
            if (TjwTreeNode* n = root->GetVisibleNode(r))
                lines << QString::number(n->Level) + QLatin1Char(' ') + page.kwtrqryMain->TextAt(r, 0);
        return lines;
    }
    // A page shown once (which loads nothing) with a pinned clock well past the interval.
    template <typename Page>
    std::unique_ptr<Page> Shown()
    {
        auto page = std::make_unique<Page>();
        // Each reading moves the clock on by 2000 ms, so two loads in a row are not held back by
        // the 1000 ms spacing. The lambda uses the fixture, so the page must not outlive it.
        page->Clock = [this] { return now_ += 2000; };
        page->LastReloadTime = 0;
        page->resize(1000, 600);
        page->show();
        return page;
    }
    qint64 now_ = 0;
};

// Runs one table of date ranges through all three dialogs, because they share the check but differ
// in the longest range and in how they word a range that reaches today.
TEST_F(ServChargeDesk, DialogRulesOfTheThreeDialogs)
{
    TfmTecServCharFundQryBuil fund;
    TTfmTecServCharAssetQryBuil asset;
    TfmFormFeeQueryBuilderYJ yj;
    const int today = 20261216;
    // Today is pinned to 16 December 2026 in each dialog, so the outcome does not move with the
    // calendar or the desk's data.
    for (TServChargeRangeDialog* d :
         {static_cast<TServChargeRangeDialog*>(&fund), static_cast<TServChargeRangeDialog*>(&asset),
          static_cast<TServChargeRangeDialog*>(&yj)})
        d->Today = [] { return 20261216; };
    // The ranges isolate one rule each. 9 to 15 December spans 6 days, too long only where the
    // limit is 5; 10 November to 15 December spans 35 and breaks both limits. 13 to 17 December
    // spans just 4, so its refusal comes from touching today and not from its length.
    struct Case {
        int start, end;
        const char *fund, *asset, *yj;  // nullptr: accepted
    } cases[] = {
        {20261210, 20261209, "起始日期不能晚于终止日期。", "起始日期不能晚于终止日期。", "起始日期不能晚于终止日期。"},
        {20261209, 20261215, nullptr, "[发生日期]间隔不能超过5天。", nullptr},
        {20261110, 20261215, "[发生日期]间隔不能超过31天。", "[发生日期]间隔不能超过5天。", "[发生日期]间隔不能超过31天。"},
        {20261215, 20261215, nullptr, nullptr, nullptr},
        {20261216, 20261216, "当天数据不能查询。", "当天数据不能查询。", "当天数据不能查询。"},
        {20261213, 20261217, "不能查询当前日期或之后的数据。", "不能查询当前日期或之后的数据。",
         "当天记录不能与历史记录一起查询。"},
        {20261217, 20261218, "不能查询当前日期或之后的数据。", "不能查询当前日期或之后的数据。", "不能查询当日之后的数据。"},
    };
    Q_UNUSED(today);
    for (const Case& c : cases) {
        const char* expected[] = {c.fund, c.asset, c.yj};
        TServChargeRangeDialog* dialogs[] = {&fund, &asset, &yj};
        for (int i = 0; i < 3; ++i) {
            dialogs[i]->DateStart->setDate(DateFromInt(c.start));
            dialogs[i]->DateEnd->setDate(DateFromInt(c.end));
            const bool ok = dialogs[i]->CheckConditions();
            EXPECT_EQ(ok, expected[i] == nullptr) << c.start << "-" << c.end << " dialog " << i;
            // The message is compared only where a refusal was expected; an unexpected one has
            // already failed the check above.
            if (!ok && expected[i]) {
                EXPECT_EQ(dialogs[i]->CheckMessage, QString::fromUtf8(expected[i])) << c.start << "-" << c.end;
            }
        }
    }
}

// Follows one dialog through cancel, a refused confirmation, reset and acceptance, telling the
// controls' contents apart from the accepted values that StartDate and FundValue return.
TEST_F(ServChargeDesk, ConfirmChecksCancelPutsTheAcceptedValuesBackResetGivesTheDefaults)
{
    TfmTecServCharFundQryBuil d;
    const int prev = PrevDay();
    EXPECT_EQ(d.windowTitle(), u"查询条件设置"_qs);
    EXPECT_EQ(d.lblTitleDetail->text(), u"账户级技术服务费查条件设置"_qs);
    EXPECT_EQ(DatePickerToInteger(d.DateStart), prev) << "defaults: the previous trade day";
    EXPECT_EQ(d.StartDate(), prev);

    // A 40-day range cancelled: not kept, and the controls show the accepted range again.
    d.DateStart->setDate(DateFromInt(prev).addDays(-40));
    d.bcFund->SetValue(QStringLiteral("1"));
    // The handler has to be registered before exec, which does not return until the dialog closes.
    testing_support::WhenModal([](QWidget* w) { static_cast<TfmQueryBuilderBase*>(w)->kwbtnCancel->click(); });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(d.StartDate(), prev);
    EXPECT_EQ(DatePickerToInteger(d.DateStart), prev);
    EXPECT_TRUE(d.bcFund->GetValue().isEmpty());

    // "确认" on a refused range shows the rule under "提示" and keeps the dialog open.
    d.DateStart->setDate(DateFromInt(prev).addDays(1));
    d.DateEnd->setDate(DateFromInt(prev));
    QString shown;
    testing_support::WhenModal([&](QWidget* w) {
        auto* dialog = static_cast<TServChargeRangeDialog*>(w);
        // Nested because the refusal opens a message box on top of the dialog: its handler must be
        // waiting before the click on kwbtnOk, which blocks until the box is closed.
        testing_support::WhenModal([&](QWidget* box) {
            shown = box->windowTitle() + u":"_qs;
            for (QLabel* l : box->findChildren<QLabel*>())
                shown += l->text();
            box->close();
        });
        dialog->kwbtnOk->click();
        EXPECT_TRUE(dialog->isVisible());
        // The reset removes the refused dates, so the second confirmation passes and is what makes
        // exec return Accepted.
        dialog->btnClear->click();
        dialog->bcFund->SetValue(QStringLiteral("2"));
        dialog->kwbtnOk->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(shown.startsWith(u"提示:"_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"起始日期不能晚于终止日期。"_qs)) << shown.toStdString();
    EXPECT_EQ(d.StartDate(), prev) << "reset put the previous trade day back";
    EXPECT_EQ(d.FundValue(), u"2"_qs);
    EXPECT_EQ(d.bcAsset->FundIds, u"2"_qs) << "a fund choice limits the units";
}

TEST_F(ServChargeDesk, CommissionDialogWithoutUnitsInAccountModeOne)
{
    // Each dialog is built right after its mode is set, so the two differ only in the mode they
    // found at construction.
    SetAccountMode(2);
    TfmFormFeeQueryBuilderYJ two;
    SetAccountMode(1);
    TfmFormFeeQueryBuilderYJ one;
    // isVisibleTo asks whether the control would show with its dialog; plain isVisible would be
    // false for both, as neither dialog is shown.
    EXPECT_TRUE(two.bcAsset->isVisibleTo(&two));
    EXPECT_FALSE(one.bcAsset->isVisibleTo(&one));
    // The height gives up the row of the missing unit control instead of leaving a gap.
    EXPECT_EQ(two.ClientHeight() - one.ClientHeight(), 28);
    // Put back to mode 2, since the setting outlives the dialogs built here.
    SetAccountMode(2);
}

// Steps a hand-driven clock through the rules for when showing, refreshing and regrouping may
// load, then pushes both counters to their upper end.
TEST_F(ServChargeDesk, LoadProtocolFirstShowNothingThenSpacedReloadsAndWrappingCounters)
{
    auto page = std::make_unique<TfmFormTchServCharAccount>();
    qint64 t = 10000;
    page->Clock = [&t] { return t; };
    // The last reload is set to now, so the first load falls inside the interval and shows that
    // the spacing does not apply to it.
    page->LastReloadTime = t;
    page->show();
    EXPECT_EQ(page->ShowCount, 1);
    EXPECT_EQ(page->LoadCount, 0) << "the first show loads nothing";
    EXPECT_FALSE(page->kwqryMain->Active());
    page->hide();
    page->show();
    EXPECT_EQ(page->LoadCount, 1) << "a later show loads, the first load never held back";
    EXPECT_TRUE(page->Conditions.isEmpty());
    EXPECT_TRUE(page->kwqryMain->QueryCondition().endsWith(u" 1=1 "_qs)) << "every row the operator may see";
    // The clock stands at 10500, 500 ms after the load at 10000.
    t += 500;
    page->kwbtnRefresh->click();
    EXPECT_EQ(page->LoadCount, 1) << "within 1000 ms of the last accepted reload: dropped";
    // Now 11501. The dropped click did not count as a reload, so the distance is measured from
    // 10000.
    t += 1001;
    page->kwbtnRefresh->click();
    EXPECT_EQ(page->LoadCount, 2);
    // A dimension change within the interval is not run at once, but once the interval is over.
    t += 10;
    // Only 10 ms after the last load: the page takes the new dimension but still shows the old
    // grouping, and its retry is due in 991 ms.
    page->cbbSumVeidoo->setCurrentIndex(1);
    EXPECT_EQ(page->Dimension, 1);
    EXPECT_EQ(page->BuiltDimension, 0);
    t += 2000;
    // The timer runs in real time while the page judges the interval by t, so t is moved past it
    // first and the event loop is then given time to fire the retry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->BuiltDimension == 1; }, 5000)) << "the grouping caught up";
    EXPECT_EQ(page->LoadCount, 3);

    // The counter goes from 99999999 to 1, not 0, because 0 means nothing was loaded yet and would
    // make a change of dimension skip its load.
    page->LoadCount = 99999999;
    page->CountLoad();
    EXPECT_EQ(page->LoadCount, 1);
    page->ShowCount = 99999999;
    page->hide();
    t += 2000;
    page->show();
    EXPECT_EQ(page->ShowCount, 1) << "never 0";
}

// Checks the same three fee rows flat, then grouped by date and fund, then a longer range of one
// fund grouped the other way round.
TEST_F(ServChargeDesk, AccountPageListsThePreviousTradeDayAndItsOutlines)
{
    auto page = Shown<TfmFormTchServCharAccount>();
    const int prev = PrevDay();
    page->kwbtnRefresh->click();
    ASSERT_EQ(page->LoadCount, 1);
    // No dialog has been opened, so the condition names just the previous trade day. The double
    // blank comes from joining two pieces that each carry their own.
    EXPECT_EQ(page->Conditions, u" 1=1  and l_date = "_qs + QString::number(prev));
    // zhangwei may query units 11, 12 and 21: one row each of the seeded day.
    EXPECT_EQ(page->kwqryMain->RecordCount(), 3);
    EXPECT_EQ(page->kwtrqryMain->Fields(0).DisplayLabel, u"序号"_qs);
    // This sum has no rights filter, so it equals the footer only while all fees of the day belong
    // to units the operator may query.
    const double fees = bo_.office()
                            .database()
                            .scalar(u"select sum(en_fee_qt) from ttechservicefee where l_date = "_qs + QString::number(prev))
                            .toDouble();
    ASSERT_GT(fees, 0);
    EXPECT_EQ(page->FooterText(page->kwtrqryMain->FindField(u"en_fee_qt"_qs)->Index), FormatFloatMask(fees, u"#,##0.000"));
    const int amount = page->kwtrqryMain->FindField(u"l_deal_amount"_qs)->Index;
    for (int r = 0; r < page->kwtrqryMain->RecordCount(); ++r) {
        // Read from the grid's model, which gives the masked text; the query itself holds the
        // number.
        const QString shown = page->dsMain->index(r, amount).data().toString();
        EXPECT_FALSE(shown.isEmpty());
        for (QChar c : shown)
            EXPECT_FALSE(c.isDigit()) << "quantities never show digits: " << shown.toStdString();
    }

    // "日期+账户": the date's total on top, fund 1's subtotal over its two units, fund 2's row.
    page->cbbSumVeidoo->setCurrentIndex(1);
    EXPECT_EQ(page->BuiltDimension, 1);
    // Three fee rows plus the date's total and fund 1's subtotal. Fund 2 has a single row, which
    // stands at level 2 itself and gets no subtotal.
    EXPECT_EQ(page->kwqryMain->RecordCount(), 5);
    page->kwtrqryMain->FullExpand(true);
    const QString day = FormatIntDateText(QString::number(prev));
    const auto fundName = [this](int id) {
        return bo_.office()
            .database()
            .scalar(u"select vc_fund_name from tfundinfo where l_fund_id = "_qs + QString::number(id))
            .toString();
    };
    EXPECT_EQ(TreeLines(*page), (QStringList{u"1 "_qs + day, u"2 "_qs + fundName(1), u"3 稳健增长-权益单元"_qs,
                                             u"3 稳健增长-固收单元"_qs, u"2 "_qs + fundName(2)}));
    const int fundCol = page->kwtrqryMain->FindField(u"l_fund_id"_qs)->Index;
    // The merged fund key is -1 here, which FundText shows as nothing.
    EXPECT_EQ(page->dsMain->index(0, fundCol).data().toString(), QString()) << "two funds under the date's total";
    EXPECT_EQ(page->dsMain->index(1, fundCol).data().toString(), fundName(1));
    // The date has moved into the tree column, so its own column would only repeat it.
    EXPECT_TRUE(page->dbgrdhMain->isColumnHidden(page->kwtrqryMain->FindField(u"l_date"_qs)->Index));
    EXPECT_EQ(page->kwtrqryMain->Fields(0).DisplayLabel, u"日期/账户"_qs);
    // Fund 1's fees stand in its unit rows, in its subtotal and in the date's total; adding all
    // five rows would count them three times.
    EXPECT_EQ(page->FooterText(page->kwtrqryMain->FindField(u"en_fee_qt"_qs)->Index), FormatFloatMask(fees, u"#,##0.000"))
        << "the total counts the top rows only";

    // A 3-day range of fund 2 through the dialog, "账户+日期".
    page->cbbSumVeidoo->setCurrentIndex(2);
    // Only the start date and the fund are changed; the end keeps its default, the previous trade
    // day.
    testing_support::WhenModal([prev](QWidget* w) {
        auto* d = static_cast<TfmTecServCharFundQryBuil*>(w);
        d->DateStart->setDate(DateFromInt(prev).addDays(-6));
        d->bcFund->SetValue(QStringLiteral("2"));
        d->kwbtnOk->click();
    });
    page->kwbtnQuery->click();
    // Six calendar days back may take in days without trading, so the expected number of rows is
    // counted from the table.
    const int days = Scalar(
        u"select count(distinct l_date) from ttechservicefee where l_fund_id = 2 and l_date between "_qs +
        QString::number(DateTimeToIntDate(DateFromInt(prev).addDays(-6))) + u" and "_qs + QString::number(prev));
    // A run of one row gets no total, so the expected days + 1 holds only from two days up.
    ASSERT_GT(days, 1);
    EXPECT_TRUE(page->Conditions.contains(u"l_fund_id in ('2')"_qs));
    EXPECT_EQ(page->kwqryMain->RecordCount(), days + 1) << "one unit a day under the fund's total";
    EXPECT_TRUE(page->dbgrdhMain->isColumnHidden(page->kwtrqryMain->FindField(u"l_fund_id"_qs)->Index));
}

// The account and unit pages show every title and cell whole: the names after their tree
// connectors, the unit names beside their accounts.
TEST_F(ServChargeDesk, TheFeePagesReadWhole)
{
    // Takes either page through its base class. The ASSERT inside ends only this lambda, so a
    // failure on the first page does not keep the second from being checked.
    const auto check = [](TfmBaseDataQueryAsynch& page, const char* name) {
        page.kwbtnRefresh->click();
        page.kwtrqryMain->FullExpand(true);
        // Lets pending layout and resize events run before any width is measured.
        QCoreApplication::processEvents();
        QTreeView* grid = page.dbgrdhMain;
        ASSERT_GT(grid->model()->rowCount(), 0) << name;
        QHeaderView* h = grid->header();
        const QFontMetrics metrics(grid->font());
        for (const QString& title : testing_support::ShownTitles(h)) {
            // Looked up by title because hidden columns make the position on screen differ from
            // the column index.
            const int column = testing_support::ColumnTitled(h, title);
            EXPECT_FALSE(testing_support::SectionTextCut(h, column)) << name << " " << title.toStdString();
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                const QString drawn = testing_support::DrawnIn(grid, grid->model()->index(row, column)).text;
                const TjwTreeNode* node = page.kwtrqryMain->GetRootNode()->GetVisibleNode(row);
                // the cell's text margins; the tree column's connectors before its text
                const int before = column == 0 && node ? TKwGridTreeEx::kIndent * node->Level : 4;
                EXPECT_GE(h->sectionSize(column), before + metrics.horizontalAdvance(drawn))
                    << name << " " << title.toStdString() << " row " << row << " " << drawn.toStdString();
            }
        }
    };
    // The temporary page lives until the end of the full statement, so the reference stays valid
    // throughout the check.
    check(*Shown<TfmFormTchServCharAccount>(), "accounts");
    check(*Shown<TfmFormTchServCharAsset>(), "units");
}

// A query error must reach the user as a message and leave the page usable, not look like a day
// without fees.
TEST_F(ServChargeDesk, AFailedQueryIsShownNotListedAsNoFees)
{
    auto page = Shown<TfmFormTchServCharAccount>();
    // Renaming the table makes the query fail while keeping the rows, so the last line can undo
    // it.
    bo_.exec(QStringLiteral("alter table ttechservicefee rename to ttechservicefee_gone"));
    QString shown;
    // Waiting before the click, since the error box holds up kwbtnRefresh until it is closed.
    testing_support::WhenModal([&](QWidget* box) {
        for (QLabel* l : box->findChildren<QLabel*>())
            shown += l->text();
        box->close();
    });
    page->kwbtnRefresh->click();
    EXPECT_TRUE(shown.contains(u"查询出错："_qs)) << shown.toStdString();
    // The failed load must end its busy state too, or the page would take no further query.
    EXPECT_FALSE(page->Busy);
    EXPECT_TRUE(page->dbgrdhMain->isEnabled());
    bo_.exec(QStringLiteral("alter table ttechservicefee_gone rename to ttechservicefee"));
}

TEST_F(ServChargeDesk, UnitPageGroupsByDateWithRunningNumbersAndMasksCodes)
{
    auto page = Shown<TfmFormTchServCharAsset>();
    // Nothing is loaded yet, so this only stores the dimension; the refresh below groups by it at
    // once.
    page->cbbSumVeidoo->setCurrentIndex(1);
    page->kwbtnRefresh->click();
    // Five securities that day, all of one date: one total and five numbered rows.
    ASSERT_EQ(page->kwqryMain->RecordCount(), 6);
    page->kwtrqryMain->FullExpand(true);
    const QStringList lines = TreeLines(*page);
    // The first line, the date's total, is left out; the rows under it carry running numbers as
    // captions.
    EXPECT_EQ(lines.mid(1), (QStringList{u"2 1"_qs, u"2 2"_qs, u"2 3"_qs, u"2 4"_qs, u"2 5"_qs}));
    const int code = page->kwtrqryMain->FindField(u"vc_inter_code"_qs)->Index;
    EXPECT_EQ(page->dsMain->index(0, code).data().toString(), QString()) << "codes differ under the total";
    // Five asterisks and the last character: the code has six characters.
    EXPECT_EQ(page->dsMain->index(1, code).data().toString(), u"*****0"_qs);
    const int market = page->kwtrqryMain->FindField(u"c_market_no"_qs)->Index;
    EXPECT_EQ(page->dsMain->index(0, market).data().toString(), QString()) << "two markets that day";
}

// Recomputes each unit's day commission from the two asset-day tables and compares it with the row
// the page derived.
TEST_F(ServChargeDesk, CommissionPageShowsThePreviousTradeDayPerUnit)
{
    auto page = Shown<TfmFormFeeQueryYJ>();
    page->kwbtnQuery->click();
    ASSERT_EQ(page->LoadCount, 1);
    const int prev = PrevDay();
    // One row per unit zhangwei may query of the history day or of today's table (a unit
    // with no history row shows its totals, dated the day before).
    const int units = Scalar(u"select count(distinct h.l_asset_id) from (select l_asset_id, l_date from thisassetday "
                             "union all select l_asset_id, 0 from tassetday) h join topfundright p on "
                             "p.l_asset_id = h.l_asset_id and p.l_operator_no = 2 and p.c_layer = '2' and "
                             "instr(p.vc_rights, '1') > 0 where h.l_date in (0, "_qs +
                             QString::number(prev) + u")"_qs);
    ASSERT_GE(units, 3);
    // A unit's history row is moved one trade day back and dropped as the base, so only the row
    // made from today's totals remains.
    ASSERT_EQ(page->kwqryMain->RecordCount(), units);
    int seeded = 0;
    const auto at = [&](int r, const char* f) {
        return page->kwqryMain->ValueAt(r, page->kwqryMain->FieldByName(QString::fromLatin1(f)).Index());
    };
    for (int r = 0; r < units; ++r) {
        const int unit = at(r, "l_asset_id").toInt();
        // Counts the three units known to have rows in both tables; the final check makes sure the
        // loop met each of them.
        seeded += unit == 11 || unit == 12 || unit == 21;
        // Today's totals take the date of the unit's row before them, so they appear under the
        // previous trade day.
        EXPECT_EQ(at(r, "l_date").toInt(), prev);
        if (unit != 11 && unit != 12 && unit != 21)
            continue;
        const double total = bo_.office()
                                 .database()
                                 .scalar(
                                     u"select en_total_yj from tassetday where vc_currency_no = 'CNY' and l_asset_id = "_qs +
                                     QString::number(unit))
                                 .toDouble();
        const double before = bo_.office()
                                  .database()
                                  .scalar(
                                      u"select en_total_yj from thisassetday where vc_currency_no = 'CNY' and l_date = "_qs +
                                      QString::number(prev) + u" and l_asset_id = "_qs + QString::number(unit))
                                  .toDouble();
        // The day value is the difference of two running totals: today's less the one stored for
        // the previous trade day.
        EXPECT_DOUBLE_EQ(at(r, "en_feeday_yj").toDouble(), RoundToDigits(total - before, 2)) << unit;
        EXPECT_EQ(at(r, "vc_classlayer_id").toString(), QString::number(prev) + u"|"_qs + QString::number(unit));
    }
    EXPECT_EQ(seeded, 3);
}

// On a closed day the server's calendar is a Saturday while the business runs on: the page
// keeps to the business date, reads today's table under it and shows the last trade day.
TEST_F(ServChargeDesk, CommissionOnAClosedDayKeepsToTheBusinessDate)
{
    const QDate business = DateFromInt(GetBusinessDate());
    ASSERT_TRUE(business.isValid());
    // Finds a Saturday near the business date: Monday to Friday walk forward, a Sunday steps back
    // one day.
    QDate saturday = business;
    while (saturday.dayOfWeek() != 6)
        saturday = saturday.addDays(saturday.dayOfWeek() < 6 ? 1 : -1);
    // Only the server's clock moves; the business date in the cache stays as it was, so the two
    // now disagree.
    testing_support::host::State().systemDateTime = QDateTime(saturday, QTime(10, 0));
    // The host state is shared with other tests, and a failing ASSERT leaves this one early, so
    // the reset is tied to the scope.
    const auto restore = qScopeGuard([] { testing_support::host::State().systemDateTime = QDateTime(); });
    auto page = Shown<TfmFormFeeQueryYJ>();
    EXPECT_EQ(page->Today(), GetBusinessDate());
    page->kwbtnQuery->click();
    // Without this the loop below would pass on an empty result.
    ASSERT_GT(page->kwqryMain->RecordCount(), 0) << "the history rows stay";
    const int date = page->kwqryMain->FieldByName(u"l_date"_qs).Index();
    for (int r = 0; r < page->kwqryMain->RecordCount(); ++r)
        EXPECT_EQ(page->kwqryMain->ValueAt(r, date).toInt(), PrevDay());
}

TEST_F(ServChargeDesk, CommissionRangeEndingTwoTradeDaysBackReadsNoDayTable)
{
    auto page = Shown<TfmFormFeeQueryYJ>();
    const int today = page->Today();
    // Two trade days back, so even the day after the range, whose totals close its last day,
    // already lies in the history table.
    const int end = PrevTradeDay(PrevTradeDay(today));
    const int start = PrevTradeDay(PrevTradeDay(end));
    // The page becomes the dialog's parent and deletes it. Setting the controls is not enough:
    // their dates count once AcceptConditions has taken them over.
    page->ConditionDialog = new TfmFormFeeQueryBuilderYJ(page.get());
    page->ConditionDialog->DateStart->setDate(DateFromInt(start));
    page->ConditionDialog->DateEnd->setDate(DateFromInt(end));
    page->ConditionDialog->AcceptConditions();
    const QString c = page->BuildConditions();
    EXPECT_FALSE(page->QueryCurrent);
    // The first day of the range needs the totals before it to subtract, so the base is one trade
    // day earlier.
    EXPECT_EQ(page->BaseDay, PrevTradeDay(start));
    // The bar separates the day table's condition from the history's; nothing before it means the
    // day table is not asked.
    EXPECT_TRUE(c.startsWith(u"|"_qs)) << "no day-table condition";
    // The upper bound lies one trade day past the range because every row is relabelled with an
    // earlier day.
    EXPECT_TRUE(
        c.endsWith(u" l_date between "_qs + QString::number(start) + u" and "_qs + QString::number(NextTradeDay(end))));
    page->kwbtnQuery->click();
    // The day table's query must stay closed even after the load, not merely lack a condition.
    EXPECT_FALSE(page->kwqryCurrent->Active());
    // One row per unit and history day of the range and the day after it, each labelled with the
    // day before: the history there is starts after the range's first day, so no row is the base.
    const int rows = Scalar(u"select count(*) from (select distinct h.l_date, h.l_asset_id from thisassetday h join "
                            "topfundright p on p.l_asset_id = h.l_asset_id and p.l_operator_no = 2 and p.c_layer = '2' "
                            "and instr(p.vc_rights, '1') > 0 where h.l_date between "_qs +
                            QString::number(start) + u" and "_qs + QString::number(NextTradeDay(end)) + u")"_qs);
    ASSERT_GT(rows, 0);
    EXPECT_EQ(page->kwqryMain->RecordCount(), rows);
    const int date = page->kwqryMain->FieldByName(u"l_date"_qs).Index();
    for (int r = 0; r < page->kwqryMain->RecordCount(); ++r) {
        // Both bounds are checked on the relabelled dates: nothing after the chosen end, and no
        // base row left over.
        EXPECT_LE(page->kwqryMain->ValueAt(r, date).toInt(), end);
        EXPECT_GT(page->kwqryMain->ValueAt(r, date).toInt(), page->BaseDay);
    }
}

TEST_F(ServChargeDesk, CommissionUnitColumnsOnlyWithTheUnitLevel)
{
    const QStringList unitTitles{u"单元编号"_qs, u"单元名称"_qs};
    // Compares three places that must agree: the columns on screen, the printed ones and those
    // offered for selection.
    const auto unitColumns = [&](TfmFormFeeQueryYJ& page) {
        QStringList shown;
        for (const QString& t : testing_support::ShownTitles(page.dbgrdhMain))
            if (unitTitles.contains(t))
                shown << t;
        for (const char* f : {"vc_asset_no", "vc_asset_name"}) {
            const bool printed = TDBGridEhFeatures::Of(page.dbgrdhMain)->PrintVisible(QString::fromLatin1(f));
            const bool offered = TDBGridEhFeatures::Of(page.dbgrdhMain)->SelectVisible(QString::fromLatin1(f));
            EXPECT_EQ(printed, !shown.isEmpty()) << f;
            EXPECT_EQ(offered, !shown.isEmpty()) << f;
        }
        return shown;
    };
    // Mode 1 has no unit level: no unit columns while each account keeps one unit; zhangwei's
    // fund 1 keeps units 11 and 12, whose rows would read alike without them.
    struct Case {
        int mode;
        bool oneUnitEach;  // every account keeps only its first unit
        bool shown;
    };
    // The deleting case comes last because nothing in the loop puts the units back; an earlier
    // place would change the data of the cases after it.
    for (const Case& c : {Case{1, false, true}, Case{2, false, true}, Case{1, true, false}}) {
        // Keeps the lowest unit number of each fund.
        if (c.oneUnitEach)
            Exec(QStringLiteral("delete from tasset where l_asset_id not in "
                                "(select min(l_asset_id) from tasset group by l_fund_id)"),
                 QStringLiteral("tasset"));
        SetAccountMode(c.mode);
        // Built after the mode and the units are set, so that the page finds both as the case
        // wants them.
        auto page = Shown<TfmFormFeeQueryYJ>();
        EXPECT_EQ(unitColumns(*page), c.shown ? unitTitles : QStringList()) << "mode " << c.mode << c.oneUnitEach;
        page->kwbtnQuery->click();
        ASSERT_EQ(page->LoadCount, 1);
        // Checked again after the load, which must not bring hidden columns back or hide shown
        // ones.
        EXPECT_EQ(unitColumns(*page), c.shown ? unitTitles : QStringList()) << "mode " << c.mode << c.oneUnitEach;
    }
    SetAccountMode(2);
}

TEST_F(ServChargeDesk, CommissionWithoutFundsListsNothing)
{
    Exec(QStringLiteral("delete from topfundright where l_operator_no = 2"), QStringLiteral("topfundright"));
    // The rights were deleted in the database only; the cached stores are reloaded so that the
    // page sees it.
    RefreshMemStore(QStringLiteral("topfundright,tfundinfo,tasset"));
    auto page = Shown<TfmFormFeeQueryYJ>();
    // With no fund left the list is 0 and not empty, and the query built on it finds no rows.
    EXPECT_EQ(page->QueryRightFunds(), u"0"_qs);
    page->kwbtnQuery->click();
    EXPECT_EQ(page->kwqryMain->RecordCount(), 0);
}

// Calls the named query directly, without a page, to show that the table and operator named in the
// condition are checked by the back office.
TEST_F(ServChargeDesk, QueryYjServesOnlyTheTwoAssetDayTables)
{
    TKWQuery q;
    q.SetQueryName(QStringLiteral("QueryYj"));
    // The parts are table, operator and funds, divided by character 1. A hex escape swallows every
    // hex digit after it, so text following \x01 must not begin with 0-9 or a-f.
    q.SetQueryCondition(QStringLiteral("sTableName= toperator\x01l_operator_no = 2\x01 l_fund_id in (1) "));
    EXPECT_THROW(q.Open(), KwError);
    q.Close();
    // A table with the columns is refused by name once it holds rows to give away.
    bo_.exec(QStringLiteral("insert into tinitassetday select * from tassetday where l_asset_id = 11"));
    q.SetQueryCondition(QStringLiteral("sTableName= tinitassetday\x01l_operator_no = 2\x01 l_fund_id in (1) "));
    // Caught by hand because the error text matters too: it must be the refusal itself and not
    // some other failure of the query.
    try {
        q.Open();
        ADD_FAILURE() << "another table was served";
    } catch (const KwError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"ORA-20012"_qs)) << QString::fromUtf8(e.what()).toStdString();
    }
    q.Close();
    // The table is a permitted one this time; only the operator number differs from the desk's
    // operator 2.
    q.SetQueryCondition(QStringLiteral("sTableName= tassetday\x01l_operator_no = 3\x01 l_fund_id in (1) "));
    EXPECT_THROW(q.Open(), KwError) << "another operator's commissions";
}

TEST_F(ServChargeDesk, EveryBookedDealPaysItsTechnicalServiceFee)
{
    const int before = Scalar(u"select count(*) from ttechservicefee"_qs);
    // Only the deal is written here; the fee row has to be made by the back office in response.
    bo_.exec(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                            "en_deal_amount, en_deal_price, l_deal_date, l_deal_time) values (990001, 1, 111, '000001SZ', "
                            "'1', 10000, 12.5, 20261229, 93000)"));
    ASSERT_EQ(Scalar(u"select count(*) from ttechservicefee"_qs), before + 1);
    // The expected market, balance and unit are part of the search, so a row wrong in one of them
    // is not found and the fee reads as 0. The balance is 10000 x 12.5 = 125000, and 0.002 % of it
    // is 2.5.
    const double fee = bo_.office()
                           .database()
                           .scalar(u"select en_fee_qt from ttechservicefee where l_deal_no = 990001 and c_market_no = '2' "
                                   "and en_deal_balance = 125000 and l_asset_id = 11"_qs)
                           .toDouble();
    EXPECT_DOUBLE_EQ(fee, 2.5) << "0.002 % of the balance, under the combination's unit";
}

// Covers which tabs and pages the digits bring up, then how showing the window and switching tabs
// count as showing a page.
TEST_F(ServChargeDesk, TabsFollowTheDigitsOfTheMenuRights)
{
    struct Case {
        const char* rights;
        std::vector<bool> shown;
        // Index of the tab expected in front, the first one shown; -1 where none is shown and the
        // current index is not checked.
        int active;
    } cases[] = {
        {"134", {true, false, true, true}, 0},  {"2", {false, true, false, false}, 1}, {"3", {false, false, true, false}, 2},
        {"", {false, false, false, false}, -1}, {"1234", {true, true, true, true}, 0},
    };
    for (const Case& c : cases) {
        TfmFormTecServChargeMain w(1812, QString::fromLatin1(c.rights));
        // Digit n stands for tab n - 1, so 134 leaves out only tab 1.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.pgcMain->isTabVisible(i), c.shown[i]) << c.rights << " tab " << i;
        if (c.active >= 0) {
            EXPECT_EQ(w.pgcMain->currentIndex(), c.active) << c.rights;
        }
        // A page is created only for a tab that is shown; the pointer of the others stays null.
        EXPECT_EQ(w.AccountPage != nullptr, c.shown[0]);
        EXPECT_EQ(w.DealQueryPage != nullptr, c.shown[2]);
        if (w.DealQueryPage) {
            EXPECT_EQ(w.DealQueryPage->windowTitle(), u"技术服务费查询"_qs);
        }
    }
    // Shown, the window shows its active page once (nothing loaded); coming back to a tab loads.
    TfmFormTecServChargeMain w(7006, QStringLiteral("12"));
    w.AccountPage->Clock = [this] { return now_ += 2000; };
    w.AccountPage->LastReloadTime = 0;
    w.show();
    // Hiding and showing the window again must not count as a second show of the page, which would
    // load it.
    w.hide();
    w.show();
    EXPECT_EQ(w.AccountPage->ShowCount, 1);
    EXPECT_EQ(w.AccountPage->LoadCount, 0);
    EXPECT_EQ(w.AssetPage->ShowCount, 0);
    // The first visit to the second tab is that page's first show.
    w.pgcMain->setCurrentIndex(1);
    EXPECT_EQ(w.AssetPage->ShowCount, 1);
    // Coming back is the account page's second show, and a second show loads.
    w.pgcMain->setCurrentIndex(0);
    EXPECT_EQ(w.AccountPage->ShowCount, 2);
    EXPECT_EQ(w.AccountPage->LoadCount, 1);

    // The cache's rights of the row it was opened from: zhangwei's 1812 is the deal query only.
    RefreshMemStore(QStringLiteral("topmenurights"));
    TfmFormTecServChargeMain trade(1812);
    EXPECT_EQ(trade.Rights(), u"3"_qs);
}

}  // namespace
