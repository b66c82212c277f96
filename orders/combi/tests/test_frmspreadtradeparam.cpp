// "参数设置" of trading a basket against futures over a real back office: the ratio it refuses,
// the spot price rules as the one text the basket reads, and what a new dialog shows of them.

#include "orders/combi/combiinstrsupport.h"
#include "orders/combi/combipriceruleeditor.h"
#include "orders/combi/frmspreadtradeparam.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Works the settings of trading a basket against futures through the dialog and follows them into
// the store and back. The risk ratio is tried at and beyond its limits, and the spot price rules
// are built with the pickers, stored as one text and loaded by a new dialog. That text is the link
// between the parts: the dialog writes it, and the rule editor and ParseSpreadStockPrices must
// read the same number of rules from it. The helpers below work in this one section, and a test
// seeds its keys before it builds the dialog meant to load them.
const char* const kSection = "FutureSpreading_Param";

// Write and Read take only a key because the section is fixed, and AddRule enters one price rule
// as the operator would.
class SpreadTradeParam : public ViewDesk {
protected:
    static void Write(const char* Key, const QString& Value)
    {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        ASSERT_TRUE(config.get());
        config->WriteValue(QString::fromLatin1(kSection), QString::fromLatin1(Key), Value, nullptr);
    }
    static QString Read(const char* Key)
    {
        QString v;
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        config->ReadValue(QString::fromLatin1(kSection), QString::fromLatin1(Key), u"<none>"_qs, v);
        return v;
    }
    // One rule through the pickers, as the operator picks it; the first price type offered.
    static void AddRule(TCombiPriceRuleEditor* E, const char* Market, const char* Class, const char* Direction,
                        const char* Level, const char* Points)
    {
        E->bcMarket->SetValue(QString::fromLatin1(Market));
        E->bcAssetClass->SetValue(QString::fromLatin1(Class));
        E->bcDirection->SetValue(QString::fromLatin1(Direction));
        // The price type is not set here but left as offered once market, class and direction
        // stand. An empty one would give a rule without a price type, so the helper stops before
        // adding it.
        ASSERT_FALSE(E->bcPriceType->GetValue().isEmpty()) << Market << "/" << Direction;
        E->bcPriceLevel->SetValue(QString::fromLatin1(Level));
        // The points edit is not there for every state of the pickers, and it is visible only in a
        // shown dialog. Callers therefore call show() first, or the points would be skipped.
        if (E->edtPoints->isVisible()) {
            E->edtPoints->clear();
            QTest::keyClicks(E->edtPoints, QString::fromLatin1(Points));
        }
        QTest::mouseClick(E->btnaddprice, Qt::LeftButton);
    }
};

TEST_F(SpreadTradeParam, TheRiskRatioIsAWholeNumberFromZeroToAHundred)
{
    const struct {
        const char* typed;
        // Both ends of the range pass, their outer neighbours 101 and -1 do not, and an empty edit
        // is refused too.
        bool accepted;
    } cases[] = {{"0", true}, {"100", true}, {"101", false}, {"-1", false}, {"", false}};
    for (const auto& c : cases) {
        // Written anew in each round, because an accepted case leaves its own ratio behind; the
        // refused cases rely on finding 50 again.
        Write("dRiskRatio", u"50"_qs);
        TfrmSpreadTradeParam d;
        d.show();
        EXPECT_EQ(d.edtRiskRatio->text(), u"50"_qs);
        d.edtRiskRatio->clear();
        QTest::keyClicks(d.edtRiskRatio, QString::fromLatin1(c.typed));
        QStringList seen;
        // A message is expected only for a refused ratio, and its answer must be armed before the
        // click that raises it.
        if (!c.accepted)
            testing_support::AnswerBoxes(&seen, 1, &d, true);
        QTest::mouseClick(d.BtnYes, Qt::LeftButton);
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(Read("dRiskRatio"), QString::fromLatin1(c.typed));
        } else {
            // Stops the test before seen[0] is used on an empty list.
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen[0].startsWith(u"提示|风控市值比例只能从[0-100]。"_qs)) << seen[0].toStdString();
            EXPECT_EQ(Read("dRiskRatio"), u"50"_qs) << "nothing is stored while the ratio is refused";
            EXPECT_TRUE(d.isVisible());
        }
    }
}

TEST_F(SpreadTradeParam, TheRulesAreStoredAsOneTextAndLoadedAgain)
{
    // Clears the rules first, so the two records counted later are the two added here.
    Write("spreading_stock_price", QString());
    QString priceType1, priceType2;
    {
        TfrmSpreadTradeParam d;
        d.show();
        TCombiPriceRuleEditor* e = d.grpStockPrice;
        QStringList markets;
        // Items read as key, bar, label; only the key before the bar is compared.
        for (const QString& item : e->bcMarket->Items())
            markets << item.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(markets, (QStringList{u"1"_qs, u"2"_qs}));
        QStringList classes;
        for (const QString& item : e->bcAssetClass->Items())
            classes << item.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(classes, (QStringList{u"2"_qs, u"4"_qs}));

        AddRule(e, "1", "2", "2", "4", "3");
        EXPECT_EQ(e->lblPointsSign->text(), u"-"_qs) << "a sale takes points off";
        // Read from the picker because AddRule takes whatever type comes first. The number in the
        // name is the direction, so priceType2 belongs to the rule added first.
        priceType2 = e->bcPriceType->GetValue();
        AddRule(e, "2", "4", "1", "3", "2");
        EXPECT_EQ(e->lblPointsSign->text(), u"+"_qs) << "a buy adds them";
        priceType1 = e->bcPriceType->GetValue();
        ASSERT_EQ(e->dsPriceSets->RecordCount(), 2);
        QTest::mouseClick(d.BtnYes, Qt::LeftButton);
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    // Each rule is market, class, direction, price type, level and points, parted by commas and
    // ended by a bar. The sale entered first as 1, 2, 2, level 4, 3 points becomes
    // "1,2,2,<type>,4,3|" and comes second.
    const QString stored = Read("spreading_stock_price");
    // A new rule goes on top.
    EXPECT_EQ(stored, u"2,4,1,"_qs + priceType1 + u",3,2|1,2,2,"_qs + priceType2 + u",4,3|"_qs);
    EXPECT_EQ(Read("dirInvestType"), u"a"_qs) << "nothing stored gives \"a\"";
    // The test never touched these fields; accepting the dialog stores their defaults as well.
    EXPECT_EQ(Read("sBuyKCPCEntr"), u"卖一价"_qs);
    EXPECT_EQ(Read("sSaleKCPCEntr"), u"买一价"_qs);
    EXPECT_EQ(Read("sSQSMarketPrice"), u"买卖价"_qs);

    TfrmSpreadTradeParam again;
    again.show();
    const std::vector<TCombiPriceRule> rules = again.grpStockPrice->PriceRules();
    ASSERT_EQ(rules.size(), 2u);
    // Index 1 is the rule added first: loading keeps the stored order, with the newest on top.
    EXPECT_EQ(rules[1].Market, u"1"_qs);
    EXPECT_EQ(rules[1].Direction, u"2"_qs);
    EXPECT_EQ(rules[1].PriceLevel, u"4"_qs);
    EXPECT_DOUBLE_EQ(rules[1].Points, 3);
    // Loading leaves the data set on its first record; RecNo counts from 1, while the row passed
    // below counts from 0.
    EXPECT_EQ(again.grpStockPrice->dsPriceSets->RecNo(), 1);
    // Choosing a row puts it back into the pickers.
    again.grpStockPrice->PriceRowChosen(1);
    EXPECT_EQ(again.grpStockPrice->bcDirection->GetValue(), u"2"_qs);
    // Commas are dropped so that digit grouping in the edit does not matter.
    EXPECT_EQ(again.grpStockPrice->edtPoints->text().remove(QLatin1Char(',')), u"3"_qs);
}

TEST_F(SpreadTradeParam, LoadingStopsAtTheFirstRuleWithoutAMarket)
{
    // A blank market at the start gives 0 although a whole rule follows, and an empty piece
    // between two bars ends the list after 1. The last text has no closing bar, and its second
    // rule still counts.
    for (const auto& [text, count] :
         {std::pair{u",2,1,0,1,0|1,2,1,0,1,0|"_qs, 0u}, std::pair{u"1,2,1,0,1,0||2,4,2,0,2,0|"_qs, 1u},
          std::pair{u"1,2,1,0,1,5|2,4,2,0,2,0"_qs, 2u}}) {
        Write("spreading_stock_price", text);
        TfrmSpreadTradeParam d;
        // The dialog is not shown, so the rules are loaded when it is built.
        EXPECT_EQ(d.grpStockPrice->PriceRules().size(), count) << text.toStdString();
        EXPECT_EQ(ParseSpreadStockPrices(text).size(), count);
    }
    // "b" differs from the default "a", so finding it shows that the stored value was loaded.
    Write("dirInvestType", u"b"_qs);
    Write("chkInvestType", u"1"_qs);
    TfrmSpreadTradeParam d;
    EXPECT_EQ(d.dirInvestType->GetValue(), u"b"_qs);
    EXPECT_TRUE(d.chkInvestType->isChecked());
    // isHidden() tells an explicit hide even in a dialog that was not shown, where isVisible()
    // would be false for every control.
    EXPECT_TRUE(d.chkclear->isHidden());
    EXPECT_TRUE(d.chkModelPrice->isHidden());
    EXPECT_FALSE(d.lblRiskRatio->toolTip().isEmpty());
}

}  // namespace
