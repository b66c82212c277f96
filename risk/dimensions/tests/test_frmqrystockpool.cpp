// The stock-pool query dialog against the demo back office: the layer list follows the
// account choice and the date, and OK refuses a date after the business date.

#include "risk/dimensions/frmqrystockpool.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using risk::TfrmQryStockPool;

// Joins as operator 4 and gives both tests a dialog filled the same way, with the business date as
// the starting day.
class QryStockPoolDesk : public RiskDeskTest {
protected:
    void SetUp() override { JoinAs(QStringLiteral("4"), QStringLiteral("tfundinfo")); }
    // As the stock-pool window fills it.
    static void Fill(TfrmQryStockPool& d)
    {
        d.ckcboFund->SetItems({QStringLiteral("-1|全公司"), QStringLiteral("-999|维度层次"), QStringLiteral("1|成长一号")});
        d.dtHis->setDate(BusinessDay());
    }
    static QDate BusinessDay() { return QDate::fromString(GetBusinessDateStr(), QStringLiteral("yyyyMMdd")); }
};

// The day is a function, so its date is worked out when the case runs. The items are the expected
// list joined with commas.
struct LayerCase {
    const char* accounts;
    QDate (*day)();
    bool enabled;
    const char* items;
};

TEST_F(QryStockPoolDesk, LayerListFollowsAccountsAndDate)
{
    // The two fixed dates sit on either side of a change: 2020-06-30 still has two layers, while
    // the day after has none, yet the list stays enabled. Adding the whole-company entry to the
    // layer entry disables it again and leaves the single item 0.
    const LayerCase cases[] = {
        // Only the layer entry opens the list: today's layers, then the layers of an earlier day.
        {"-999", [] { return QDate::fromString(GetBusinessDateStr(), QStringLiteral("yyyyMMdd")); }, true,
         "1|权益类账户层,2|全产品层,3|固收产品层"},
        {"-999", [] { return QDate(2020, 6, 30); }, true, "1|权益类账户层,2|固收类账户层"},
        {"-999", [] { return QDate(2020, 7, 1); }, true, ""},
        {"-1", [] { return QDate(2020, 6, 30); }, false, "0"},
        {"-1,-999", [] { return QDate(2020, 6, 30); }, false, "0"},
        {"", [] { return QDate(2020, 6, 30); }, false, "0"},
    };
    // One dialog runs through all the cases, so each must also clear what the case before it left
    // in the layer list.
    TfrmQryStockPool d;
    Fill(d);
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(std::string(c.accounts) + " " + c.day().toString().toStdString());
        d.dtHis->setDate(c.day());
        d.ckcboFund->SetCheckedValues(QString::fromUtf8(c.accounts));
        d.ckcboFundChange();
        EXPECT_EQ(d.ckcboDimLayer->isEnabled(), c.enabled);
        EXPECT_EQ(d.ckcboDimLayer->Items().join(QLatin1Char(',')), QString::fromUtf8(c.items));
    }
}

TEST_F(QryStockPoolDesk, OkRefusesADateAfterTheBusinessDate)
{
    TfrmQryStockPool d;
    Fill(d);
    d.show();
    d.dtHis->setDate(BusinessDay().addDays(1));
    QString text;
    // The handler has to be in place before the click, because the message box holds btnOKClick
    // until something closes it.
    testing_support::WhenModal([&text](QWidget* box) {
        text = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    d.btnOKClick();
    EXPECT_TRUE(text.contains(QStringLiteral("查询日期不可大于初始化日期!"))) << text.toStdString();
    EXPECT_TRUE(d.isVisible());
    // A refused date leaves the dialog open and QueryDate empty, so the same dialog can be
    // answered again below.
    EXPECT_TRUE(d.QueryDate.isEmpty());

    d.dtHis->setDate(QDate(2020, 6, 30));
    d.btnOKClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.QueryDate, QStringLiteral("20200630"));
}

}  // namespace
