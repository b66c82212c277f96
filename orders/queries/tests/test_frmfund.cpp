// The asset query on the demo desk as zhangwei (his units' days, the trading side's availability
// in slices, rows coloured by return, the summaries beyond the account rights only for right
// "5" of menu 6513), and its highlight settings dialog in a program folder of its own.

#include "orders/queries/frmfoundconfigcolor.h"
#include "orders/queries/frmfund.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Fixture for the asset query window. A test first changes rights or settings in the database,
// then calls Open, and the rows come only when it clicks btnReflush. Each availability call made
// on the way leaves its number of input rows in slices_, so a test can check how the rows were
// split as well as what they show.
class FundWindow : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The figures below are those of zhangwei's units of accounts 1 and 2; the
        // multi-account desk's accounts are left out.
        bo_.exec(u"delete from topfundright where l_operator_no = 2 and l_fund_id in (7, 8, 20)"_qs);
        // The rights were changed by plain SQL, so the memory tables named here are refreshed
        // before a window is opened on them.
        RefreshMemStore(QStringLiteral("toperconfigure,tcurrencyinfo,taccountgroup,topfundright"));
    }
    void TearDown() override
    {
        // The window goes before the base desk is torn down; its EnableBalances hook also captures
        // this fixture.
        form_.reset();
        ViewDesk::TearDown();
    }
    // The window, with the availability calls' slice sizes kept in Slices.
    void Open()
    {
        form_ = std::make_unique<orders::TfrmFund>();
        // The hook only notes the size of the request and passes it on to the real query, so the
        // figures in the rows are still the services' own. It has to be in place before the first
        // refresh, or calls would go uncounted.
        form_->EnableBalances = [this](const orders::TBalanceInArray& in, orders::TBalanceOutArray& out) {
            slices_.push_back(int(in.size()));
            return orders::QueryEnableBalances(in, out);
        };
        form_->resize(1200, 600);
        form_->show();
    }
    // A null or non-numeric cell reads as 0, so a test that expects 0 can't tell the two apart.
    // Dates and ids convert to double without loss, which Row relies on.
    double Value(int row, const char* field)
    {
        return form_->kwqrybase->ValueAt(row, form_->kwqrybase->FieldByName(QString::fromLatin1(field)).Index()).toDouble();
    }
    // Finds the first row of a day by account or by unit: key names the column that fundOrUnit is
    // compared with. Unit 11 has two currency rows a day and yields the first of them. With no
    // match the result is -1, which must be checked before it goes to Value.
    int Row(qint64 date, qint64 fundOrUnit, const char* key)
    {
        for (int r = 0; r < form_->kwqrybase->RecordCount(); ++r)
            if (qint64(Value(r, "l_date")) == date && qint64(Value(r, key)) == fundOrUnit)
                return r;
        return -1;
    }
    qint64 Today()
    {
        // Asks the database with the same expression that the inserted rows use, so both give the
        // same day as a yyyymmdd number. Without 'localtime' SQLite would give the UTC day, which
        // differs for some hours.
        return bo_.office()
            .database()
            .scalar(u"select CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)"_qs)
            .toLongLong();
    }
    std::unique_ptr<orders::TfrmFund> form_;
    // One entry per availability call, in call order; empty means that no call was made.
    std::vector<int> slices_;
};

TEST_F(FundWindow, HisUnitsDaysWithAvailabilityAndReturnsColoured)
{
    Open();
    EXPECT_EQ(form_->ShowEnable, u"1"_qs) << "switched on in zhangwei's configuration";
    EXPECT_FALSE(form_->kwqrybase->Active()) << "nothing loads at show";
    form_->btnReflush->click();
    ASSERT_TRUE(form_->kwqrybase->Active());
    EXPECT_EQ(form_->kwqrybase->QueryName(), u"Asset001"_qs);
    // Units 11 (yuan and Hong Kong dollars), 12 and 21, today and on two past days.
    EXPECT_EQ(form_->kwqrybase->RecordCount(), 12);
    // The 12 rows are 4 for each of 3 days: two currencies of unit 11, then units 12 and 21. Days
    // are never mixed in one call, though all 12 rows would fit a slice of 300.
    EXPECT_EQ(slices_, (std::vector<int>{4, 4, 4})) << "one call per day";
    const int today = Row(Today(), 12, "l_asset_id");
    ASSERT_GE(today, 0);
    EXPECT_DOUBLE_EQ(Value(today, "en_t0_enable"), Value(Row(Today(), 11, "l_asset_id"), "en_t0_enable"))
        << "the unit level is hidden: every unit of an account shows the account's availability";
    EXPECT_GT(Value(today, "en_t0_enable"), 170000000.0) << "both currencies of account 1 in yuan";
    EXPECT_FALSE(form_->DBGridEh1->isColumnHidden(form_->kwtrqrybase->FieldByName(u"en_t0_enable"_qs).Index));

    // 5 % and -4.5 % on the last business day against the default thresholds of 4.
    int up = -1, down = -1, flat = -1;
    // The bounds 4.9 and -4.4 leave room for rounding around 5 and -4.5. If several rows qualify,
    // the last one is kept.
    for (int r = 0; r < form_->kwqrybase->RecordCount(); ++r) {
        const double y = Value(r, "en_bqsyl");
        if (y > 4.9)
            up = r;
        else if (y < -4.4)
            down = r;
        else if (y == 0)
            flat = r;
    }
    ASSERT_TRUE(up >= 0 && down >= 0 && flat >= 0);
    EXPECT_EQ(form_->RowColor(up), QColor(Qt::red));
    EXPECT_EQ(form_->RowColor(down).name(), u"#008000"_qs);
    EXPECT_FALSE(form_->RowColor(flat).isValid());
    EXPECT_DOUBLE_EQ(Value(up, "en_value_NetPrice"), Value(up, "en_value") + Value(up, "en_bond_interest"));
}

TEST_F(FundWindow, SixHundredAndFiftyRowsOfOneDayInSlicesOf300)
{
    // The recursion gives i = 1 to 646, so the new units are 10001 to 10646, all on account 1 and
    // all dated today.
    bo_.exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 646) "
             "insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash) "
             "select CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 10000 + i, 'CNY', 1000, 1000 from n"_qs);
    // Operator 2 needs a unit right on each new unit for its row to be shown to him.
    bo_.exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 646) "
             "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
             "select 2, '2', 1, 10000 + i, 0, '1' from n"_qs);
    // Takes the past days away, leaving one day of 4 + 646 = 650 rows. That fills two slices of
    // 300 and leaves 50 for the last.
    bo_.exec(u"delete from thisassetday"_qs);
    Open();
    form_->btnReflush->click();
    EXPECT_EQ(form_->kwqrybase->RecordCount(), 650);
    EXPECT_EQ(slices_, (std::vector<int>{300, 300, 50}));
}

TEST_F(FundWindow, AccountSummariesBeyondTheRightsMatchByAccount)
{
    Open();
    // The item's text holds the key before the bar, and SetValue below takes that key alone.
    ASSERT_TRUE(form_->bcShowModelSecond->Items().contains(u"-1|越权汇总"_qs)) << "zhangwei holds right 5 of menu 6513";
    form_->bcShowModelSecond->SetValue(u"-1"_qs);
    form_->bcShowModelSecondChange();
    EXPECT_EQ(form_->ViewType, 2);
    form_->btnReflush->click();
    EXPECT_EQ(form_->kwqrybase->QueryName(), u"Fund001"_qs);
    const int fund3 = Row(Today(), 3, "l_fund_id");
    ASSERT_GE(fund3, 0) << "an account zhangwei has no unit rights on";
    double t0 = 0, tn = 0;
    QString error;
    // Fetches the availability of account 3 directly, as the reference for the figure in the grid.
    orders::GetEntrustEnableBalances(u"0"_qs, 3, 0, u"N/A"_qs, t0, tn, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_GT(tn, 0);
    EXPECT_DOUBLE_EQ(Value(fund3, "en_t1_enable"), tn) << "the account's own availability, not a sum";

    // Without the right the same query keeps to the accounts of his units.
    bo_.exec(u"update topmenurights set vc_menu_rights = replace(vc_menu_rights, '5', '') where l_operator_no = 2 and "
             "vc_menu_no = '6513'"_qs);
    TKWQuery q;
    q.SetQueryName(u"Fund001"_qs);
    q.SetQueryCondition(u"OperatorNo=2"_qs);
    q.Open();
    // The query returns a row per day, so the set reduces them to distinct accounts. Account 3,
    // shown above, must be gone.
    std::set<qint64> funds;
    for (q.First(); !q.Eof(); q.Next())
        funds.insert(q.FieldByName(u"l_fund_id"_qs).AsInteger());
    EXPECT_EQ(funds, (std::set<qint64>{1, 2}));
}

TEST_F(FundWindow, NoAvailabilityWhenSwitchedOff)
{
    // The setting must be changed before Open. With it off the availability service isn't called
    // at all, rather than called and its columns hidden.
    Exec(
        u"update toperconfigure set vc_value = '<showEnable>0</showEnable>' where l_operator_no = 2 and vc_key = 'FundCashMg'"_qs,
        u"toperconfigure"_qs);
    Open();
    form_->btnReflush->click();
    EXPECT_TRUE(slices_.empty());
    EXPECT_TRUE(form_->DBGridEh1->isColumnHidden(form_->kwtrqrybase->FieldByName(u"en_t0_enable"_qs).Index));
}

TEST(FundShowColors, ThresholdsAndColours)
{
    orders::TFundShowColors s;
    struct TCase {
        const char* profit;
        const char* deficit;
        double y;
        const char* colour;
    };
    // Both thresholds are inclusive: 4.0 against 4 is already red and -4.0 green. A return of 0
    // stays uncoloured even with thresholds of 0. "1,000" is read with its grouping comma as 1000,
    // so 999 stays below it; read as 1 it would turn red.
    const TCase cases[] = {
        {"4", "4", 4.0, "#ff0000"}, {"4", "4", -4.0, "#008000"}, {"4", "4", 0, ""},
        {"0", "0", 0, ""},          {"0", "0", 0.5, "#ff0000"},  {"1,000", "4", 999, ""},
    };
    for (const TCase& t : cases) {
        s.Profit = QString::fromLatin1(t.profit);
        s.Deficit = QString::fromLatin1(t.deficit);
        const QColor c = orders::FundRowColor(s, t.y);
        // An invalid colour means that the row isn't coloured and is compared as an empty string.
        EXPECT_EQ(c.isValid() ? c.name() : QString(), QString::fromLatin1(t.colour)) << t.profit << " " << t.y;
    }
    struct TCheck {
        const char* text;
        const char* message;
    };
    // An empty message means accepted. A blank text and a malformed number such as "3.5.1" get
    // different messages.
    const TCheck checks[] = {{"-3", "请输入正数。"}, {"3.5", ""}, {" ", "请输入正确的数值。"}, {"3.5.1", "请输入数字。"}};
    for (const TCheck& c : checks)
        EXPECT_EQ(orders::CheckFundThreshold(QString::fromLatin1(c.text)), QString::fromUtf8(c.message)) << c.text;
}

TEST_F(SkinnedView, TheHighlightDialogKeepsItsSettingsInTheProgramsFile)
{
    const QString file = orders::FundShowColorFile();
    // The defaults checked below appear only while no settings file has been written.
    ASSERT_FALSE(QFile::exists(file));
    {
        orders::TfrmFoundConfigColor dialog;
        EXPECT_EQ(dialog.edtProfit->text(), u"4"_qs);
        EXPECT_EQ(dialog.SwatchColor(dialog.stxDeficit).name(), u"#008000"_qs);
        // Only digits, "." and editing keys reach the edits.
        dialog.edtProfit->setCursorPosition(0);
        QTest::keyClick(dialog.edtProfit, Qt::Key_A);
        EXPECT_EQ(dialog.edtProfit->text(), u"4"_qs);
        // The refused letter leaves the text alone, yet the cursor has moved from 0 to 1, behind
        // the "4".
        EXPECT_EQ(dialog.edtProfit->cursorPosition(), 1);
        QString shown;
        // Registered before the click, because the message box blocks inside it until this
        // callback closes it.
        testing_support::WhenModal([&](QWidget* box) {
            shown = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
        });
        dialog.edtDeficit->setText(u"-3"_qs);
        dialog.btnSave->click();
        EXPECT_EQ(shown, u"请输入正数。"_qs);
        // One bad threshold stops the whole save, so no file is created.
        EXPECT_FALSE(QFile::exists(file));
        dialog.edtProfit->setText(u"3.5"_qs);
        dialog.edtDeficit->setText(u"2"_qs);
        // Stands in for the colour picker, which would otherwise wait for the user; it always
        // returns blue.
        dialog.PickColor = [](const QColor&) { return QColor(0, 0, 255); };
        dialog.btnProfitColor->click();
        dialog.btnSave->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&f));
    f.close();
    const QDomElement node = doc.documentElement().firstChildElement(u"Fund"_qs).firstChildElement(u"FundShowColor"_qs);
    EXPECT_EQ(doc.documentElement().tagName(), u"Config"_qs);
    EXPECT_EQ(node.attribute(u"Profit"_qs), u"3.5"_qs);
    // Colours are stored by name: the picked blue as clBlue, and the green that nobody touched as
    // clGreen.
    EXPECT_EQ(node.attribute(u"ProfitColor"_qs), u"clBlue"_qs);
    EXPECT_EQ(node.attribute(u"DeficitColor"_qs), u"clGreen"_qs);

    // Other content of the file stays; a missing colour reads as its default.
    node.parentNode().toElement().firstChildElement(u"FundShowColor"_qs).removeAttribute(u"ProfitColor"_qs);
    // An element the dialog knows nothing about, to see whether the next save carries it over.
    doc.documentElement().appendChild(doc.createElement(u"Other"_qs)).toElement().setAttribute(u"Keep"_qs, u"1"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(doc.toByteArray());
    f.close();
    EXPECT_EQ(orders::LoadFundShowColors().ProfitColor, u"clRed"_qs);
    {
        orders::TfrmFoundConfigColor dialog;
        dialog.btnDefaultClick();
        dialog.btnSave->click();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.contains("<Other Keep=\"1\"/>")) << saved.constData();
    // The earlier 3.5 is replaced by the default, and the save did it inside the existing file.
    EXPECT_EQ(orders::LoadFundShowColors().Profit, u"4"_qs);
}

}  // namespace
