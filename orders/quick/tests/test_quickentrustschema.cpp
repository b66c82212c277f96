// The quick-trade schema editor against the back office: the modes a price type offers and
// where the price goes for each, the checks of its fields and of OK, the account tree's ticks,
// a store the back office refuses, and the picker of hidden schemas with the desk following.
#include "orders/quick/quickentrust.h"
#include "orders/quick/quickentrustexample.h"
#include "orders/quick/quickentrustschema.h"
#include "orders/quick/quickshowschema.h"

#include "orders/services/send/tests/senddesk.h"

#include "backoffice/core/database.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace orders;

namespace {

// Drives the schema editor and the hidden-schema picker without a user, with the back office's
// database behind them. Most tests build an editor over a TEntrustSchemaData record, set and
// validate its fields, press OK and compare the message boxes, the record and the stored rows.
// Others go through the desk, whose tiles have to follow what was stored. Changes made by SQL
// reach the editor only after RefreshMemStore, so tests that alter lookup tables refresh before
// they build or use an editor.
class QuickEditorTest : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        RefreshMemStore(QStringLiteral("topfundright,tcombi,tasset,tstockinfo"));
    }
    // Asks the back office's database directly, so an expectation sees what was stored and not
    // what the editor or the desk still holds.
    int Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toInt(); }
    QString Text(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // An add editor with the security and direction accepted (the amount step left empty).
    std::unique_ptr<TfrmQuickEntrustSchema> Editor(TEntrustSchemaData& Data, const char* InterCode = "600000SS",
                                                   const char* Direction = "1")
    {
        // There is no parent, so the unique_ptr is the only owner. The second argument 0 opens the
        // editor for adding, and the modify test passes 1. The editor gets the address of Data and
        // OK writes to it, so the caller's record must outlive the returned editor.
        auto e = std::make_unique<TfrmQuickEntrustSchema>(nullptr, 0);
        e->LoadSchemaIntoEditor(&Data);
        // The order matters: the security decides which directions are offered, and the direction
        // decides the price types. Each value is therefore validated before the next is set. Boxes
        // are collected so that an unexpected refusal fails the test with its text.
        const QStringList seen = FirstLines(testing_support::RefuseBoxesDuring([&] {
            e->bcStockCode->SetInterCode(QString::fromLatin1(InterCode));
            EXPECT_TRUE(e->bcStockCode->Validate());
            e->bcEntrustDir->SetValue(QString::fromLatin1(Direction));
            EXPECT_TRUE(e->bcEntrustDir->Validate());
            EXPECT_TRUE(e->bcEntrustDirDetail->Validate());
        }));
        EXPECT_TRUE(seen.isEmpty()) << seen.join(u'\n').toStdString();
        return e;
    }
    // Keeps the part of a box's text before its first line break, so that expectations compare the
    // message without whatever follows it.
    static QStringList FirstLines(const QStringList& Boxes)
    {
        QStringList lines;
        for (const QString& b : Boxes)
            lines << b.section(QLatin1Char('\n'), 0, 0);
        return lines;
    }
    // Writes the tree as one string per row, level then tick. "1:-" is a fund with an empty check
    // text, which is the half-ticked state, and "2:1" is a ticked unit below it.
    static QStringList Ticks(TfrmQuickEntrustSchema& e)
    {
        QStringList t;
        // The row pointer is the loop condition: the walk ends at the first index for which RowAt
        // gives null.
        for (int r = 0; TTreeRowData* row = e.RowAt(r); ++r)
            t << QString::number(e.RowLevel(row)) + QLatin1Char(':') +
                     (e.CheckText(row).isEmpty() ? u"-"_qs : e.CheckText(row));
        return t;
    }
};

// Needs no fixture, since the offered modes depend on the two codes passed in and on no stored
// data.
TEST(QuickEditor, PriceTypeOffersModes)
{
    struct Case {
        const char* market;
        const char* type;
        QStringList modes;
    };
    const QStringList fixedAndSet{QStringLiteral("1|绝对价格"), QStringLiteral("2|设置价格")};
    const QStringList last{QStringLiteral("3|市价价格")};
    // Market "H" offers the fixed and set modes for types "3" and "0" and the last price for "1".
    // In markets "1" and "2" type "0" offers the fixed and set modes, while "1" and "a" leave the
    // last price.
    const Case cases[] = {
        {"H", "1", last},        {"H", "3", fixedAndSet}, {"H", "0", fixedAndSet}, {"1", "0", fixedAndSet},
        {"2", "0", fixedAndSet}, {"1", "1", last},        {"2", "a", last},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickPriceModeItems(QString::fromLatin1(c.market), QString::fromLatin1(c.type)), c.modes)
            << c.market << " " << c.type;
}

// Each mode's price field, level and minimum; −0.05 is an offset below the level in mode "2"
// only, and mode "3" takes no price.
TEST_F(QuickEditorTest, PriceModeLaysOutThePriceAndItsMinimum)
{
    // Declared before the editor so that it is destroyed after it; the editor holds the record's
    // address.
    TEntrustSchemaData d;
    auto e = Editor(d);
    struct Case {
        const char* mode;
        bool levelShown, priceEnabled;
        int priceLeft, priceWidth;
        const char* level;
        const char* price;
        bool accepted;
    };
    // The amount field's place is the yardstick for the price field, which lines up with it in
    // modes "1" and "3".
    const int amountLeft = e->edtAmount->x(), amountWidth = e->edtAmount->width();
    // The rows run in order on one editor. Mode "2" moves and narrows the price field, so the "3"
    // row also checks that the full width and the left edge come back. The same "-0.05" is refused
    // in mode "1" and accepted in mode "2".
    const Case cases[] = {
        {"1", false, true, amountLeft, amountWidth, "0", "-0.05", false},
        {"1", false, true, amountLeft, amountWidth, "0", "10.50", true},
        {"2", true, true, 423, 72, "1", "-0.05", true},
        {"3", false, false, amountLeft, amountWidth, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.price);
        if (*c.mode == '3') {
            // Any price type but "0" leaves the last price alone.
            const QStringList types = e->bcEntrustDirDetail->Items();
            // Items read "code|name", so the search skips the one starting with "0|" and the code
            // before the bar is what gets set. The assertion after it keeps the end iterator from
            // being dereferenced.
            const auto other = std::find_if(types.begin(), types.end(),
                                            [](const QString& t) { return !t.startsWith(u"0|"); });
            ASSERT_NE(other, types.end()) << types.join(u',').toStdString();
            e->bcEntrustDirDetail->SetValue(other->section(QLatin1Char('|'), 0, 0));
            ASSERT_TRUE(e->bcEntrustDirDetail->Validate());
            EXPECT_EQ(e->bcPriceMode->Items(), QStringList{QStringLiteral("3|市价价格")});
        }
        e->bcPriceMode->SetValue(QString::fromLatin1(c.mode));
        // Reading the value back shows that the picker took the mode. Otherwise the layout checks
        // below would be measuring the previous one.
        ASSERT_EQ(e->bcPriceMode->GetValue(), QString::fromLatin1(c.mode));
        // The dialog is never shown here, so isVisible() would be false for every child.
        // isVisibleTo asks whether the control would appear if the editor did.
        EXPECT_EQ(e->bcPriceLevel->isVisibleTo(e.get()), c.levelShown);
        EXPECT_EQ(e->lblPlus->isVisibleTo(e.get()), c.levelShown);
        EXPECT_EQ(e->edtPrice->isEnabled(), c.priceEnabled);
        EXPECT_EQ(e->edtPrice->x(), c.priceLeft);
        EXPECT_EQ(e->edtPrice->width(), c.priceWidth);
        if (c.levelShown) {
            // level, "+" and offset side by side
            EXPECT_FALSE(e->bcPriceLevel->geometry().intersects(e->lblPlus->geometry()));
            EXPECT_FALSE(e->lblPlus->geometry().intersects(e->edtPrice->geometry()));
            EXPECT_LT(e->bcPriceLevel->geometry().right(), e->lblPlus->geometry().left());
        }
        // An empty level in the table means the level is not compared, as in mode "3" where it is
        // hidden.
        if (*c.level) {
            EXPECT_EQ(e->bcPriceLevel->GetValue(), QString::fromLatin1(c.level));
        }
        if (*c.price) {
            e->edtPrice->SetValue(QString::fromLatin1(c.price));
            // Two checks in one: the inner one compares the result of Validate, the outer one
            // demands a box exactly when the price is refused. A silent refusal fails, and so does
            // a warning on an accepted price.
            EXPECT_EQ(testing_support::RefuseBoxesDuring([&] { EXPECT_EQ(e->edtPrice->Validate(), c.accepted); }).isEmpty(),
                      c.accepted);
        } else {
            // Mode "3" must also clear the offset of -0.05 that the row before left in the field.
            EXPECT_DOUBLE_EQ(e->edtPrice->GetAsFloat(), 0);
        }
    }
    EXPECT_FALSE(e->edtPriceInc->isVisibleTo(e.get()));
    EXPECT_EQ(e->hkHotKey->HotKey(), 65) << "the key A to start with";
}

// A Hong Kong security: the price type becomes "3" with the direction, which offers the fixed
// and set modes; price type "1" leaves only the last price.
TEST_F(QuickEditorTest, HongKongSecurityTakesPriceTypeThree)
{
    // The demo trades nothing in Hong Kong: a buy with two price types for the test.
    bo_.exec(QStringLiteral("insert or ignore into tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, "
                            "vc_busin_class, l_order) values ('H', '0', '1', '', 1)"));
    bo_.exec(QStringLiteral("insert or ignore into tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, "
                            "vc_price_type_name) values ('H', '1', '1', '竞价限价'), ('H', '1', '3', '增强限价')"));
    // The editor works from the memory store, so the rows just inserted have to be loaded into it
    // before the editor is built.
    RefreshMemStore(QStringLiteral("tmarketdirection,tentrustpricetype"));
    TEntrustSchemaData d;
    auto e = Editor(d, "HK00700");
    ASSERT_FALSE(e->bcEntrustDir->Items().isEmpty()) << e->bcEntrustDir->Items().join(u',').toStdString();
    ASSERT_EQ(e->bcEntrustDir->GetValue(), QStringLiteral("1")) << e->bcEntrustDir->Items().join(u',').toStdString();
    // The test never sets the price type. With "1" and "3" on offer, accepting the direction alone
    // has to select "3".
    EXPECT_EQ(e->bcEntrustDirDetail->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(e->bcPriceMode->Items(), (QStringList{QStringLiteral("1|绝对价格"), QStringLiteral("2|设置价格")}));
    // Three decimals have to show both in what can be typed and in how the figure is displayed.
    EXPECT_EQ(e->edtPrice->ValueEdit()->NumericPrec(), 3);
    EXPECT_EQ(e->edtPrice->ValueEdit()->DisplayFormat, QStringLiteral("#,##0.000"));
    e->bcEntrustDirDetail->SetValue(QStringLiteral("1"));
    ASSERT_TRUE(e->bcEntrustDirDetail->Validate());
    EXPECT_EQ(e->bcPriceMode->Items(), QStringList{QStringLiteral("3|市价价格")});
}

// The editor's refusals, each with its text, and what passes.
TEST_F(QuickEditorTest, ChecksRefuseWithTheirTexts)
{
    TfrmQuickEntrust desk;
    TEntrustSchemaData d;
    // Gives the editor the desk whose schemas it compares numbers and hot keys with. Without it
    // the clashes with A01 and A03 below would not be found by the editor itself.
    d.Host = &desk;
    auto e = Editor(d);
    EXPECT_DOUBLE_EQ(e->edtAmountInc->GetAsFloat(), 100) << "an empty step takes the buy unit";

    QStringList seen = FirstLines(testing_support::RefuseBoxesDuring([&] {
        // setText does not emit textEdited, so the signal of a user's typing is emitted by hand.
        // The text has nine characters, one more than the limit of eight.
        e->edtRapidNo->ValueEdit()->setText(QStringLiteral("ABCDEFGHI"));
        emit e->edtRapidNo->ValueEdit()->textEdited(QStringLiteral("ABCDEFGHI"));
    }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("方案编号最长为[8]个中英文字符。")});

    e->edtRapidNo->SetValue(QStringLiteral("A01"));
    seen = FirstLines(testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(e->edtRapidNo->Validate()); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("方案编号重复，请重新输入。")});

    // The buy unit is 100, so 150 is one and a half units and is refused.
    e->edtAmount->SetValue(QStringLiteral("150"));
    seen = FirstLines(testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(e->edtAmount->Validate()); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("委托数量必须是100的整数倍")});

    // A price off the tick names the tick with three decimals.
    bo_.exec(
        QStringLiteral("update tpriceinterval set en_price_step = 0.05 where c_market_no = '1' and c_stock_type = '0'"));
    // Puts the new tick of 0.05 into the memory store the check reads. 10.01 is 200.2 ticks and is
    // refused, 10.05 is 201 ticks and passes.
    RefreshMemStore(QStringLiteral("tpriceinterval"));
    e->bcPriceMode->SetValue(QStringLiteral("1"));
    e->edtPrice->SetValue(QStringLiteral("10.01"));
    seen = FirstLines(testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(e->edtPrice->Validate()); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("委托价格必须是0.050的整数倍")});
    e->edtPrice->SetValue(QStringLiteral("10.05"));
    EXPECT_TRUE(e->edtPrice->Validate());
    bo_.exec(
        QStringLiteral("update tpriceinterval set en_price_step = 0.01 where c_market_no = '1' and c_stock_type = '0'"));
    // Back to a tick of 0.01 before the rest of the test, which ends in a real store.
    RefreshMemStore(QStringLiteral("tpriceinterval"));
    // The refused amount of 150 above must not have revealed the tick buttons; only an accepted
    // one does.
    EXPECT_FALSE(e->btnSelectAll->isVisibleTo(e.get()));
    e->edtAmount->SetValue(QStringLiteral("300"));
    EXPECT_TRUE(e->edtAmount->Validate());
    EXPECT_TRUE(e->btnSelectAll->isVisibleTo(e.get())) << "shown after an accepted amount";
    EXPECT_TRUE(e->btnSelectReverse->isVisibleTo(e.get()));

    // Nothing ticked: the record's own list stays as it was.
    d.pAccountList = {{9, 99}};
    e->edtRapidNo->SetValue(QStringLiteral("N01"));
    // Zero stands for no hot key. With the clash out of the way, the missing account is the one
    // thing left to refuse.
    e->hkHotKey->SetHotKey(0);
    seen = FirstLines(testing_support::RefuseBoxesDuring([&] { e->btnOKClick(); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("请选择账户。")});
    EXPECT_EQ(d.pAccountList, (std::vector<TSchemaAccount>{{9, 99}}));

    // Ctrl+B is A03's: refused for a visible schema, stored for a hidden one.
    e->SelectAll();
    // The same shortcut stays set for both presses of OK that follow, so the visibility alone
    // decides between refusal and store.
    e->hkHotKey->SetHotKey(kQuickHotKeyCtrl | 'B');
    seen = FirstLines(testing_support::RefuseBoxesDuring([&] { e->btnOKClick(); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("快捷键冲突，请重新输入。")});
    e->bcVisible->SetValue(QStringLiteral("0"));
    seen = FirstLines(testing_support::RefuseBoxesDuring([&] { e->btnOKClick(); }));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u'\n').toStdString();
    EXPECT_EQ(e->result(), int(mrOk));
    // The record started with id 0; a successful store writes the new schema's number back into
    // it.
    EXPECT_GT(d.l_rapid_id, 0);
    // The hot key is stored as a plain integer: Ctrl is 0x4000 or 16384, and 'B' is 66, which
    // makes 16450. The last part is the visibility, "0" for hidden.
    EXPECT_EQ(Text(QStringLiteral("select vc_rapid_no || '/' || l_hot_key || '/' || c_visible from trapidtradeconf "
                                  "where l_rapid_id = %1")
                       .arg(d.l_rapid_id)),
              QStringLiteral("N01/16450/0"));
    // The ticked accounts were copied into the record on OK, and one row is stored for each of
    // them.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = %1").arg(d.l_rapid_id)),
              int(d.pAccountList.size()));
}

// Modifying: the number is locked and not checked against the desk, the security too; the
// schema's accounts come ticked.
TEST_F(QuickEditorTest, ModifyLoadsTheSchemaAndLocksNumberAndSecurity)
{
    TfrmQuickEntrust desk;
    TfrmQuickEntrustExample* a01 = desk.FindPanel(101);
    ASSERT_TRUE(a01);
    // A reference to the tile's own record, not a copy, so the editor works on the data the desk
    // displays.
    TEntrustSchemaData& d = a01->FData;
    d.Host = &desk;
    TfrmQuickEntrustSchema e(nullptr, 1);
    const QStringList seen = FirstLines(testing_support::RefuseBoxesDuring([&] { e.LoadSchemaIntoEditor(&d); }));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u'\n').toStdString();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("修改快速交易方案"));
    EXPECT_FALSE(e.edtRapidNo->isEnabled());
    EXPECT_FALSE(e.bcStockCode->isEnabled());
    EXPECT_EQ(e.bcPriceMode->GetValue(), QStringLiteral("2"));
    EXPECT_EQ(e.bcPriceLevel->GetValue(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(e.edtAmount->GetAsFloat(), 1000);
    // Ticks come from the schema's stored accounts, and the result lists fund and unit pairs:
    // units 11 and 12 of fund 1.
    EXPECT_EQ(e.CollectCheckedAccounts(), (std::vector<TSchemaAccount>{{1, 11}, {1, 12}}));

    e.edtAmount->SetValue(QStringLiteral("2000"));
    e.hkHotKey->SetHotKey(kQuickHotKeyCtrl | 'H');
    const QStringList stored = testing_support::RefuseBoxesDuring([&] { e.btnOKClick(); });
    EXPECT_TRUE(stored.isEmpty()) << stored.join(u'\n').toStdString();
    // OK has already changed the database at this point. The desk is told separately by the
    // SchemaStored call below, which the test makes itself because it opened the editor outside
    // the desk.
    EXPECT_EQ(Scalar(QStringLiteral("select en_amount from trapidtradeconf where l_rapid_id = 101")), 2000);
    desk.SchemaStored(101, QStringLiteral("A01"));
    ASSERT_TRUE(desk.FindPanel(101));
    // The panel is looked up again by its id. The earlier pointer and the reference into its
    // record are not used after SchemaStored, which may replace tiles.
    EXPECT_EQ(desk.FindPanel(101)->Amount(), 2000);
    EXPECT_EQ(desk.FindPanel(101)->lblHotKey->text(), QStringLiteral("(Ctrl + H)"));
    // The panel pointer is tested before its record is read, so an entry without a panel is passed
    // over.
    const auto tile = std::find_if(desk.Tiles.begin(), desk.Tiles.end(),
                                   [](const auto& t) { return t.Panel && t.Panel->FData.l_rapid_id == 101; });
    ASSERT_NE(tile, desk.Tiles.end());
    EXPECT_EQ(tile->HotKey->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H)) << "the desk's action follows";

    // Stored hidden: its tile goes.
    bo_.exec(QStringLiteral("update trapidtradeconf set c_visible = '0' where l_rapid_id = 101"));
    // The flag was changed in the database alone, so the tile can only disappear if SchemaStored
    // reads the schema afresh.
    desk.SchemaStored(101, QStringLiteral("A01"));
    EXPECT_EQ(desk.FindPanel(101), nullptr);
    // After a tile is removed, the tile for adding a schema must still be the last one.
    EXPECT_TRUE(desk.Tiles.back().Panel->IsAddTile());
}

// The back office refuses a number the operator already holds (here a hidden one the desk does
// not see as used): the dialog shows why and stays open, the record untouched.
TEST_F(QuickEditorTest, RefusedStoreShowsWhyAndStaysOpen)
{
    TEntrustSchemaData d;
    auto e = Editor(d);
    e->edtRapidNo->SetValue(QStringLiteral("A02"));
    e->edtAmount->SetValue(QStringLiteral("100"));
    // No hot key, and accounts ticked in the next step, so the editor's own checks pass and the
    // refusal has to come from the back office.
    e->hkHotKey->SetHotKey(0);
    e->SelectAll();
    const QStringList seen = FirstLines(testing_support::RefuseBoxesDuring([&] { e->btnOKClick(); }));
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().contains(QStringLiteral("方案编号[A02]已经存在"))) << seen.front().toStdString();
    // The result is not OK, the id is still 0 and the account list is empty: the ticked accounts
    // must not be copied into the record when the store fails.
    EXPECT_NE(e->result(), int(mrOk));
    EXPECT_EQ(d.l_rapid_id, 0);
    EXPECT_TRUE(d.pAccountList.empty());
}

// "全选" and "反选" in both account modes, and a half-ticked fund.
TEST_F(QuickEditorTest, SelectAllAndReverseInBothAccountModes)
{
    // Mode "2" shows units under the funds, mode "1" shows funds alone. Both passes start from the
    // same record, with unit 11 of fund 1.
    for (const char* mode : {"2", "1"}) {
        SCOPED_TRACE(mode);
        bo_.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '%1'").arg(QLatin1String(mode)));
        // The account mode is taken from the memory store, so this must come before the editor is
        // built, or the tree would still have the shape of the previous pass.
        RefreshMemStore(QStringLiteral("tcompanyinfo"));
        TEntrustSchemaData d;
        d.pAccountList = {{1, 11}};
        auto e = Editor(d);
        ASSERT_EQ(e->Unitless(), *mode == '1');
        const QStringList start = Ticks(*e);
        ASSERT_GE(start.size(), 2) << start.join(u' ').toStdString();
        if (!e->Unitless()) {
            // Unit 11 of fund 1 ticked, unit 12 not: the fund is half ticked.
            EXPECT_EQ(start.mid(0, 3), (QStringList{u"1:-"_qs, u"2:1"_qs, u"2:0"_qs})) << start.join(u' ').toStdString();
            // Reversing swaps the two units, from 1 and 0 to 0 and 1. The fund still has one of
            // two ticked and stays at "-".
            e->SelectReverse();
            EXPECT_EQ(Ticks(*e).mid(0, 3), (QStringList{u"1:-"_qs, u"2:0"_qs, u"2:1"_qs}));
            e->SelectAll();
            for (const QString& t : Ticks(*e))
                EXPECT_TRUE(t.endsWith(u":1")) << t.toStdString();
            // From a fully ticked tree the reversal must clear everything, funds included, with no
            // half-ticked row left.
            e->SelectReverse();
            for (const QString& t : Ticks(*e))
                EXPECT_TRUE(t.endsWith(u":0")) << t.toStdString();
            e->ClickCheck(0);
            // Delivers the events the click has posted to the editor, so that the ticks are read
            // after that work and not before it.
            QCoreApplication::sendPostedEvents(e.get());
            EXPECT_EQ(Ticks(*e).mid(0, 3), (QStringList{u"1:1"_qs, u"2:1"_qs, u"2:1"_qs}))
                << "a fund's tick reaches its units";
            // The fund's row yields no entry of its own: the tick on fund 1 comes back as its two
            // units.
            EXPECT_EQ(e->CollectCheckedAccounts(), (std::vector<TSchemaAccount>{{1, 11}, {1, 12}}));
        } else {
            // Funds alone: "反选" ticks the unticked ones and unticks the ticked.
            const QStringList before = Ticks(*e);
            e->SelectReverse();
            const QStringList after = Ticks(*e);
            // The loop below indexes both lists by the same position, so the lengths have to agree
            // first.
            ASSERT_EQ(after.size(), before.size());
            for (int i = 0; i < before.size(); ++i)
                EXPECT_NE(after[i], before[i]) << i;
            // Without units each row is at level 1, so a fully ticked tree is "1:1" throughout.
            e->SelectAll();
            for (const QString& t : Ticks(*e))
                EXPECT_EQ(t, u"1:1"_qs);
        }
    }
}

TEST_F(QuickEditorTest, OneEditorAtATimeAndNoRecordRaises)
{
    // A missing record is a caller's mistake, so it raises an error and does not return the 0 of a
    // cancelled dialog.
    EXPECT_THROW(EditQuickSchema(nullptr), KwError);
    TEntrustSchemaData d;
    // Starts at a value the call is not expected to return, so a 0 afterwards proves the nested
    // call was made and refused.
    int inner = -1;
    // The callback runs while the first editor is open and asks for a second one there. It then
    // cancels the first, which lets the outer call below return 0.
    testing_support::WhenModal(
        [&](QWidget* dialog) {
            TEntrustSchemaData other;
            inner = NewQuickSchema(&other);
            testing_support::Child<QPushButton>(dialog, "btnCancel")->click();
        },
        nullptr, 5000);
    EXPECT_EQ(NewQuickSchema(&d), 0) << "cancelled";
    EXPECT_EQ(inner, 0) << "a second editor while one is open";
    // Once the first editor has closed, the record of the open editor must be cleared as well.
    EXPECT_EQ(OpenQuickSchemaEditor(), nullptr);
}

// "显示方案": A02 listed, ticked and picked; cancel picks nothing; the desk shows its tile.
TEST_F(QuickEditorTest, PickerBringsHiddenSchemasBack)
{
    {
        // The picker lives in its own block, so it is gone before the desk below opens one. The
        // single row it finds is the hidden schema with id 102.
        TfrmShowSchema picker;
        ASSERT_EQ(picker.qryShowChema->RecordCount(), 1);
        QAbstractItemModel* m = picker.dbgShowSchema->model();
        EXPECT_EQ(m->index(0, picker.ColumnOf("vc_inter_code")).data().toString(), QStringLiteral("600036"));
        EXPECT_FALSE(m->index(0, picker.ColumnOf("vc_stock_name")).data().toString().isEmpty());
        EXPECT_TRUE(picker.CheckedIds().isEmpty());
        // Toggling on and then off again returns to an empty list, so the checks of the cell below
        // start unticked.
        picker.ToggleRow(0);
        EXPECT_EQ(picker.CheckedIds(), QStringList{QStringLiteral("102")});
        picker.ToggleRow(0);
        EXPECT_TRUE(picker.CheckedIds().isEmpty());
        // The "选择" cell draws the stored tick as its box, and the user's tick on it is stored.
        const QModelIndex box = m->index(0, picker.ColumnOf("c_check"));
        EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(box.data().toString(), QString());
        ASSERT_TRUE(m->flags(box) & Qt::ItemIsUserCheckable);
        // Takes the path a view uses when the user clicks a box: the tick goes through the model,
        // and CheckedIds has to see it just as it sees ToggleRow.
        EXPECT_TRUE(m->setData(box, Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(picker.CheckedIds(), QStringList{QStringLiteral("102")});
        EXPECT_TRUE(m->setData(box, Qt::Unchecked, Qt::CheckStateRole));
        EXPECT_TRUE(picker.CheckedIds().isEmpty());
    }
    TfrmQuickEntrust desk;
    ASSERT_EQ(desk.FindPanel(102), nullptr);
    testing_support::WhenModal(
        [](QWidget* dialog) {
            auto* picker = static_cast<TfrmShowSchema*>(dialog);
            picker->ToggleRow(0);
            picker->btnCancel->click();
        },
        nullptr, 5000);
    // The handler above was registered first, because this call blocks until the picker is closed.
    desk.btnShowSchemaClick();
    EXPECT_EQ(desk.FindPanel(102), nullptr) << "cancelled";
    testing_support::WhenModal(
        [](QWidget* dialog) {
            auto* picker = static_cast<TfrmShowSchema*>(dialog);
            // Toggles again from an unticked row. If the cancelled picker had left its tick
            // behind, this would clear it and OK would bring nothing back.
            picker->ToggleRow(0);
            picker->btnOK->click();
        },
        nullptr, 5000);
    desk.btnShowSchemaClick();
    EXPECT_NE(desk.FindPanel(102), nullptr);
    EXPECT_TRUE(desk.Tiles.back().Panel->IsAddTile());
    // OK also stores the schema as visible, so the change is more than a tile on this desk.
    EXPECT_EQ(Text(QStringLiteral("select c_visible from trapidtradeconf where l_rapid_id = 102")), QStringLiteral("1"));
}

}  // namespace
