// The pickers, the security-code entry, the futures selector and the pager on the seeded
// desk, for review in docs/screens/.

#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/kwstockselecterqh.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "testing/screens.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window with a tool window (a drop-down) drawn where it stands.
bool SaveWith(QWidget* form, QWidget* over, const QString& name)
{
    // Lets pending layout, paint and show events run first, so the grab sees the widgets in their
    // settled state.
    QCoreApplication::processEvents();
    QPixmap pic = form->grab();
    // With no drop-down, or one that is not showing, the picture is the form alone.
    if (over && over->isVisible()) {
        const QPixmap top = over->grab();
        // Both origins are taken in global coordinates, so the difference is the drop-down's
        // position inside the form even though it is a separate top-level window.
        const QPoint at = over->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0));
        // The canvas grows to the right and downwards to hold both. A 330 by 250 form with a 200
        // by 180 drop-down at (12, 92) gives 330 by 272.
        QPixmap big(qMax(pic.width(), at.x() + top.width()), qMax(pic.height(), at.y() + top.height()));
        // A new pixmap has undefined content, so the strip beside or below the form needs a fill
        // before anything is drawn.
        big.fill(form->palette().color(QPalette::Window));
        QPainter p(&big);
        p.drawPixmap(0, 0, pic);
        p.drawPixmap(at, top);
        // Drawing must be finished before the pixmap is shared with pic.
        p.end();
        pic = big;
    }
    // SaveScreen is handed a widget, so the composed picture is put on a label of exactly its
    // size.
    QLabel label;
    label.setPixmap(pic);
    label.resize(pic.size());
    return testing_support::SaveScreen(&label, name);
}

// Adds nothing to the fixture; it gives these tests their own suite name.
class Screens : public picker_testing::CacheTest { };

TEST_F(Screens, Pickers)
{
    TARN_SCREENS_ONLY();
    LoginAs("1");
    TKwCtrlForm form;
    form.setWindowTitle(QStringLiteral("业务选择控件"));
    form.resize(470, 330);
    struct Placed {
        TBaseControl* picker;
        const char* value;
    };
    // The filter properties, such as FundIds and MarketNo, are assigned here, ahead of the
    // RefreshItems calls in the loop below, so they are in place when the lists are refreshed.
    auto* fund = new TBcFund(&form);
    auto* asset = new TBcAsset(&form);
    asset->FundIds = QStringLiteral("1");
    auto* combi = new TBcCombi(&form);
    combi->FundIds = QStringLiteral("1");
    auto* direction = new TBcEntrustDirection(&form);
    direction->MarketNo = QStringLiteral("1");
    auto* price = new TBcEntrustDirectionDetail(&form);
    price->MarketNo = QStringLiteral("1");
    price->EntrustDirection = QStringLiteral("1");
    auto* market = new TBcMarket(&form);
    auto* dict = new TBcDictionary(&form);
    dict->DictionaryNo = QStringLiteral("10034");
    auto* type = new TBcStockType(&form);
    auto* holder = new TBcStockHolder(&form);
    holder->CombiIds = QStringLiteral("111");
    auto* seat = new TBcTradeseat(&form);
    seat->MarketNos = QStringLiteral("1");
    auto* op = new TBcOperator(&form);
    auto* trader = new TBcTradeOp(&form);
    auto* group = new TBcAccountGroup(&form);
    // The order of this list decides where a picker stands on the form. An empty value asks for
    // the first item instead of a given one.
    const std::vector<Placed> placed = {{fund, "2"},   {asset, "12"}, {combi, "111"}, {direction, "2"}, {price, "0"},
                                        {market, "1"}, {dict, ""},    {type, "0"},    {holder, ""},     {seat, ""},
                                        {op, "2"},     {trader, "3"}, {group, "1"}};
    for (size_t i = 0; i < placed.size(); ++i) {
        TBaseControl* p = placed[i].picker;
        // The first seven go in the left column and the rest in the right, 30 pixels a row. Index
        // 9 lands at x 236 and y 44 + 2 * 30 = 104.
        p->setGeometry(i < 7 ? 8 : 236, 44 + int(i % 7) * 30, 220, 22);
        p->SetLabelWidth(64);
        // The items are refreshed before a value or index is chosen, since a choice needs a list
        // to choose from.
        p->RefreshItems();
        if (*placed[i].value)
            p->SetValue(QString::fromLatin1(placed[i].value));
        else
            p->SetItemIndex(0);
    }
    form.show();
    // The popup is placed relative to its combo on the screen, so the form must be up before it
    // opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    direction->Combo()->showPopup();
    QCoreApplication::processEvents();
    // The view sits inside the popup's own container window. Passing window() captures that whole
    // container, frame included.
    EXPECT_TRUE(SaveWith(&form, direction->Combo()->view()->window(), QStringLiteral("pickers.png")));
    direction->Combo()->hidePopup();
}

TEST_F(Screens, StockCode)
{
    TARN_SCREENS_ONLY();
    TKwCtrlForm form;
    form.setWindowTitle(QStringLiteral("证券代码"));
    form.resize(330, 250);
    auto* code = new TBcStockCode(&form);
    code->setGeometry(12, 44, 300, 48);
    code->SetSearchBtnVisible(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    code->SetFocus();
    // The keys go straight to the inner edit. The list they bring up is a window of its own, which
    // is why SaveWith is used here and not a plain SaveScreen.
    QTest::keyClicks(code->CodeEdit(), QStringLiteral("zg"));
    EXPECT_TRUE(SaveWith(&form, code->List(), QStringLiteral("stockcode.png")));
}

TEST_F(Screens, FuturesSelecter)
{
    TARN_SCREENS_ONLY();
    TfrmStockSelecterQH form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.bcFutureKind->SetValue(QStringLiteral("2"));
    EXPECT_TRUE(testing_support::SaveScreen(&form, QStringLiteral("futures-selecter.png")));
}

TEST_F(Screens, Pager)
{
    TARN_SCREENS_ONLY();
    QWidget bar;
    bar.resize(560, 36);
    // The pager keeps a pointer to this struct and reads the text when it builds a page query. No
    // callback is set in this test, so no query is built.
    TPagerSqlInfo sql{QStringLiteral("select * from tstockinfo"), {}};
    auto* pager = new TPager(&bar, &sql);
    pager->SetPageSize(20);
    pager->SetRecordCount(400);
    // GotoPage is ignored until a Rebuild has laid out a bar of more than one page, so this first
    // one cannot be dropped.
    pager->Rebuild();
    pager->GotoPage(10);
    // GotoPage changes the page state but not the drawn bar. Setting the count and rebuilding is
    // what an owner does once the page's rows have arrived.
    pager->SetRecordCount(400);
    pager->Rebuild();
    auto* count = new QLabel(QStringLiteral("共400条"), &bar);
    // BarWidth comes from the last Rebuild, so it is read after it. On page 10 of 20 the go-to box
    // starts at 364 and is 120 wide, which makes the width 484 and puts the label at 494.
    count->move(pager->BarWidth() + 10, 10);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(testing_support::SaveScreen(&bar, QStringLiteral("pager.png")));
}

TEST_F(Screens, ParamSetting)
{
    TARN_SCREENS_ONLY();
    TfrmParamSetting form;
    form.setWindowTitle(QStringLiteral("指令分发参数设置"));
    form.resize(380, 300);
    auto* chk = new TKwCheckBox(QStringLiteral("下达后自动分发"), form.pnlBase);
    chk->setGeometry(20, 40, 200, 22);
    SetHelpKeyword(chk, QStringLiteral("AutoDispense"));
    auto* mode = new TRadioGroup(QStringLiteral("分发方式"), form.pnlBase);
    mode->SetItems({QStringLiteral("按交易员"), QStringLiteral("按组合"), QStringLiteral("手工")});
    mode->setGeometry(20, 70, 160, 110);
    SetHelpKeyword(mode, QStringLiteral("DispenseMode"));
    auto* amount = new TBcEdit(form.pnlBase);
    amount->SetCaption(QStringLiteral("默认数量"));
    amount->setGeometry(190, 80, 160, 22);
    SetHelpKeyword(amount, QStringLiteral("DefaultAmount"));
    auto* market = new TBcMarket(form.pnlBase);
    market->setGeometry(190, 110, 160, 22);
    // The list is filled by hand here, before FormCreate and before the value is chosen further
    // down.
    market->RefreshItems();
    SetHelpKeyword(market, QStringLiteral("DefaultMarket"));
    auto* wait = new TSpinEdit(form.pnlBase);
    // Its right edge, 254 + 96 = 350, lines up with that of the two pickers above, 190 + 160.
    wait->setGeometry(254, 140, 96, 22);
    wait->setValue(60);
    // Runs once the controls are parented to the panel and have their keywords. The market and
    // amount are set after it, so nothing it does to the controls can replace the values in the
    // picture.
    form.FormCreate();
    market->SetValue(QStringLiteral("1"));
    amount->SetValue(QStringLiteral("1000"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(testing_support::SaveScreen(&form, QStringLiteral("param-setting.png")));
}

}  // namespace
