// "质押券查询" for zhangwei against the demo back office: the dialog's parts of the condition,
// the pledgeable bonds of his units with their totals, and the unit column by account mode.
#include "orders/realdeal/zyqquery.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QTableView>

using namespace orders;

namespace {

// Needs no back office: the function works on its four texts alone. The expected strings are
// exact, including the character 1 before each part and the blank after it.
TEST(ZyqConditions, PickedKeysBecomeQuotedLists)
{
    const QChar s(1);
    struct Case {
        const char *funds, *units, *code, *markets;
        QString parts;
    };
    // The table covers blank input, which adds nothing; lists, which are split at commas; and the
    // code, which is a single value, so its comma stays and its quote is doubled.
    const Case cases[] = {
        {"", "", "", "", QString()},
        {"   ", "", "", "", QString()},
        {"1,2", "", "", "", s + QStringLiteral("l_fund_id in ('1','2') ")},
        {"", "11", "019703SS", "1,2,5",
         s + QStringLiteral("l_asset_id in ('11') ") + s + QStringLiteral("vc_inter_code = '019703SS' ") + s +
             QStringLiteral("c_market_no in ('1','2','5') ")},
        {"", "", "a'b", "", s + QStringLiteral("vc_inter_code = 'a''b' ")},
        // one code, whatever it holds
        {"", "", "a,b", "", s + QStringLiteral("vc_inter_code = 'a,b' ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImpawnConditionParts(QString::fromLatin1(c.funds), QString::fromLatin1(c.units),
                                       QString::fromLatin1(c.code), QString::fromLatin1(c.markets)),
                  c.parts)
            << c.funds << "|" << c.units << "|" << c.code << "|" << c.markets;
}

class ZyqDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tmarketinfo,tcompanyinfo"));
    }
    // Reads the model's display texts, so the checks see pictures and row numbers as the grid
    // shows them, such as 20,000.00. Model rows count from 0, and the dataset's cursor is not
    // moved.
    QStringList Column(TfmZyqQuery& Page, const char* Field)
    {
        QStringList out;
        const int f = Page.QryImpawn->FieldByName(QString::fromLatin1(Field)).Index();
        for (int r = 0; r < Page.QryImpawn->RecordCount(); ++r)
            out << Page.dsImpawn->index(r, f).data().toString();
        return out;
    }
};

TEST_F(ZyqDesk, HisUnitsBondsWithTheirPledgeableTotals)
{
    TfmZyqQuery page;
    page.show();
    EXPECT_FALSE(page.QryImpawn->Active()) << "nothing is asked before 查询";
    page.btnBaseQueryClick();
    EXPECT_EQ(Column(page, "vc_report_code"), (QStringList{"019703", "113050", "240001", "101788"}));
    EXPECT_EQ(Column(page, "l_enableTotal_amount"), (QStringList{"20,000.00", "5,000.00", "60,000.00", "3,000.00"}));
    EXPECT_EQ(Column(page, "vc_id"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(page.QryImpawn->RecNo(), 1);
    // The dialog's account narrows the list; the page returns to the row it stood on.
    page.QryImpawn->SetRecNo(1);
    // The dialog is made by the first query, so it can be touched here but not before that click.
    page.Dialog->bcFund->SetValue(QStringLiteral("2"));
    page.btnBaseQueryClick();
    EXPECT_EQ(Column(page, "vc_report_code"), (QStringList{"101788"}));
}

TEST_F(ZyqDesk, AccountModeOneHasNoUnitColumnNorPicker)
{
    // Set before the page is built, because the page reads the mode once in its constructor; the
    // change to 3 below therefore needs a second page.
    SetAccountMode(1);
    TfmZyqQuery page;
    page.show();
    page.btnBaseQueryClick();
    const int unit = page.QryImpawn->FieldByName(QStringLiteral("vc_asset_name")).Index();
    EXPECT_TRUE(page.dbgrdh1->isColumnHidden(unit));
    // The dialog itself is never opened here, so isVisible would be false for any picker;
    // isVisibleTo asks whether this one would appear with it.
    EXPECT_FALSE(page.Dialog->bcAsset->isVisibleTo(page.Dialog));
    SetAccountMode(3);
    TfmZyqQuery three;
    three.show();
    three.btnBaseQueryClick();
    EXPECT_FALSE(three.dbgrdh1->isColumnHidden(unit));
}

}  // namespace
