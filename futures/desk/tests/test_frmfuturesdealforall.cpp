// The enhanced ticket: its rules on their own (the layout of each kind, the open/close choices
// and close codes, default and substitute prices, the session window, the shares), then the
// form over lina's demo desk of a real back office with IF2701 of the quote feed: the kinds
// laid out, the session of a quote condition, the price and amount checks, the reset, the
// shortcuts and a check skipped while the desk switches its pages.

#include "futures/desk/frmfuturesdealforall.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/futurepreentrust.h"
#include "futures/desk/conditionorder.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/services/kwkeypad.h"
#include "orders/entruststore/entruststoremanager.h"
#include "testing/modal.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using futures::TEnhancedLayout;
using futures::TfrmFuturesDealForAll;
using futures::TFuturePriceCache;
using testing_support::RefuseBoxesDuring;

// Each row pins the whole layout of one kind, so a change to one flag shows up beside the flags
// that must stay. The pairs are deliberate neighbours: "5" and "6" differ in the float alone, and
// so do "7" and "8", while "4" and "5" differ only in the caption of the exit price. An empty
// kind, as before any choice, gives the layout of "2".
TEST(EnhancedRules, EachKindLaysTheTicketOut)
{
    // price caption, market button, trigger time, first trigger (caption), second trigger,
    // float, condition panel (caption), exit price (caption), stop condition, stop price,
    // order price of a quote condition, window, open/close
    const struct {
        // The kind is plain ASCII and read with fromLatin1. The captions hold Chinese text and
        // need fromUtf8; reading them as Latin-1 would garble them and fail each comparison.
        const char* kind;
        const char* price;
        bool last, time;
        const char* zy;
        bool zs, flt;
        const char* condition;
        const char* exit;
        bool zsCondition, trigger, window, openClose;
    } cases[] = {
        {"2", "委托价格", true, true, "", false, false, "", "", false, false, false, true},
        {"3", "触发价格", false, false, "", false, false, "触发条件", "", false, true, true, true},
        {"4", "委托价格", true, false, "触发价格", false, false, "触发条件", "止盈价格", false, false, false, false},
        {"5", "委托价格", true, false, "触发价格", false, false, "触发条件", "止损价格", false, false, false, false},
        {"6", "委托价格", true, false, "触发价格", false, true, "触发条件", "止损价格", false, false, false, false},
        {"7", "委托价格", true, false, "止盈触发", true, false, "止盈条件", "止盈价格", true, false, false, false},
        {"8", "委托价格", true, false, "止盈触发", true, true, "止盈条件", "止盈价格", true, false, false, false},
        {"9", "委托价格", true, false, "", false, false, "", "", false, false, false, true},
        {"", "委托价格", true, true, "", false, false, "", "", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const TEnhancedLayout l = futures::EnhancedKindLayout(QString::fromLatin1(c.kind));
        EXPECT_EQ(l.PriceCaption, QString::fromUtf8(c.price));
        EXPECT_EQ(l.LastPrice, c.last);
        EXPECT_EQ(l.TriggerTime, c.time);
        // A caption column also states visibility: an empty string means the control is hidden and
        // its caption must be empty too. For kind "4" the first trigger is expected with "触发价格";
        // for "9" both the flag is false and the caption is empty.
        EXPECT_EQ(l.ZYTrigger, *c.zy != 0);
        EXPECT_EQ(l.ZYTriggerCaption, QString::fromUtf8(c.zy));
        EXPECT_EQ(l.ZSTrigger, c.zs);
        EXPECT_EQ(l.Float, c.flt);
        EXPECT_EQ(l.Other, *c.condition != 0);
        EXPECT_EQ(l.ConditionCaption, QString::fromUtf8(c.condition));
        EXPECT_EQ(l.ZYPrice, *c.exit != 0);
        EXPECT_EQ(l.ZYPriceCaption, QString::fromUtf8(c.exit));
        EXPECT_EQ(l.ZSCondition, c.zsCondition);
        // The stop condition and the stop price share one column because they appear together, on
        // kinds "7" and "8". A layout that showed one without the other would fail here.
        EXPECT_EQ(l.ZSPrice, c.zsCondition);
        EXPECT_EQ(l.TriggerPrice, c.trigger);
        EXPECT_EQ(l.Window, c.window);
        EXPECT_EQ(l.OpenClose, c.openClose);
    }
}

TEST(EnhancedRules, OpenCloseChoicesByKindAndMarketAndTheCloseCodesOfShanghai)
{
    // Two rules meet in this table. Kinds "2", "3" and "9" offer a choice that depends on the
    // market, with "J" added on market "3". Kinds "4", "6" and "8" open a position whatever the
    // market, so "K" alone is left even on market "3".
    const struct {
        const char* kind;
        const char* market;
        const char* choices;
    } choices[] = {{"2", "3", "K,P,J"}, {"2", "7", "K,P"}, {"3", "3", "K,P,J"}, {"9", "4", "K,P"},
                   {"4", "3", "K"},     {"6", "7", "K"},   {"8", "9", "K"}};
    for (const auto& c : choices)
        EXPECT_EQ(futures::EnhancedCloseTypeChoices(QString::fromLatin1(c.kind), QString::fromLatin1(c.market)),
                  QString::fromLatin1(c.choices))
            << c.kind << c.market;
    // chkPCSet2, chkPreToday against "P", "J" and "K"; "-" leaves the code as it was
    const struct {
        bool set2, today;
        const char *p, *j, *k;
    } codes[] = {{true, false, "2", "1", "-"},
                 {false, false, "4", "3", "-"},
                 {true, true, "1", "-", "-"},
                 {false, true, "-", "-", "-"}};
    // All twelve combinations of the two switches and the three letters are run. With the first
    // switch on and the second off, "P" becomes "2" and "J" becomes "1"; with both on, only "P" is
    // mapped, to "1".
    for (const auto& c : codes)
        for (auto [letter, want] : {std::pair{"P", c.p}, {"J", c.j}, {"K", c.k}}) {
            // The code goes in by reference, seeded with a value the mapping does not produce.
            // That makes "left alone" distinguishable from "written", which an empty starting
            // string would not do as clearly. The seed is renewed for each letter so that no
            // earlier result leaks in.
            QString code = QStringLiteral("-");
            futures::MapCloseTypeCode(c.set2, c.today, QString::fromLatin1(letter), code);
            EXPECT_EQ(code, QString::fromLatin1(want)) << c.set2 << c.today << letter;
        }
}

TEST(EnhancedRules, DefaultAndSubstitutePricesOfTheDeskParameters)
{
    // The four Entr presets serve the normal entry price, and the two Base presets serve the
    // substitute for a market price. The sell-close preset and the sell-open base are left empty
    // on purpose, to reach the branches that work without a preset.
    futures::TFutureEntryParams p;
    p.sBuyKCEntr = QStringLiteral("最新价"), p.iBuyKCEntr = 1;
    p.sSaleKCEntr = QStringLiteral("卖一价"), p.iSaleKCEntr = 2;
    p.sBuyPCEntr = QStringLiteral("市价");
    p.sSalePCEntr.clear();
    p.sBuyKCBase = QStringLiteral("买一价"), p.iBuyKCBase = 3;
    p.sSaleKCBase.clear();
    TFuturePriceCache c{};
    // The slots follow from the expected prices: 3 holds the ask, 4 the bid, 5 the last price and
    // 8 the previous settlement. The values differ from each other, so a result computed from the
    // wrong slot cannot match by accident.
    c[3] = 3000.0, c[4] = 2999.8, c[5] = 2999.9, c[8] = 2990;
    TFuturePriceCache zero{};
    const struct {
        const char* what;
        const char* direction;
        const char* market;
        const char* flag;  // the contract's market-order flag
        bool atMarket;     // the market button reads "限价"
        // The cache is held by pointer so that rows can switch between the full quote and the
        // all-zero one without copying. Both caches are locals of the test and outlive the loop.
        const TFuturePriceCache* cache;
        double price;
        const char* type;  // "" unchanged
    } cases[] = {
        {"sell-open at the ask less 2 ticks", "X", "7", "1", false, &c, 2999.6, "2"},
        {"buy-open at the last plus a tick", "V", "7", "1", false, &c, 3000.1, "2"},
        {"no preset: the last price", "W", "7", "1", false, &c, 2999.9, "2"},
        {"a zero quote takes the fallback", "X", "7", "1", false, &zero, 0, "2"},
        {"the preset market price", "Y", "7", "1", false, &c, 0, "1"},
        {"the market button", "V", "7", "1", true, &c, 0, "1"},
        {"market on Shanghai: the bid plus 3 ticks", "V", "3", "1", true, &c, 3000.4, "2"},
        {"market on Shanghai without a preset: the opposite best", "X", "3", "1", true, &c, 2999.8, "2"},
        {"market on Shanghai, nothing quoted", "V", "3", "1", true, &zero, 0, "2"},
        {"no direction yet", "", "7", "1", false, &c, 0, ""},
    };
    // Ticks are added for a buy and taken off for a sale. Row "X" takes the ask 3000.0 less 2 ×
    // 0.2, which is 2999.6; row "V" takes the last 2999.9 plus 0.2, which is 3000.1. On market "3"
    // a market price becomes a limit price of type "2", here the bid 2999.8 plus 3 × 0.2, which is
    // 3000.4.
    for (const auto& k : cases) {
        const auto r = futures::DefaultEntryPrice(p, QString::fromLatin1(k.direction), QString::fromLatin1(k.market),
                                                  QString::fromLatin1(k.flag), k.atMarket, *k.cache, 0.2);
        // The price is built from multiples of 0.2, which has no exact binary form, so the
        // comparison allows a tiny difference. The price type is a code and is compared exactly.
        EXPECT_NEAR(r.Price, k.price, 1e-9) << k.what;
        EXPECT_EQ(r.PriceType, QString::fromLatin1(k.type)) << k.what;
    }
    // Only the settlement slot is filled, so the ask asked for by the sell-open preset is 0 and
    // the fallback applies. The result is 2990 and not 2989.6: the preset's 2 ticks belong to the
    // quote it named and are not taken off the fallback.
    TFuturePriceCache fallback = zero;
    fallback[8] = 2990;
    EXPECT_DOUBLE_EQ(
        futures::DefaultEntryPrice(p, QStringLiteral("X"), QStringLiteral("7"), QStringLiteral("1"), false, fallback, 0.2)
            .Price,
        2990)
        << "the previous settlement without ticks";
    // A contract that takes market orders outside Shanghai needs no substitute.
    const auto none = futures::SubstituteEntryPrice(p, QStringLiteral("V"), QStringLiteral("7"), QStringLiteral("1"), c,
                                                    0.2);
    // A price of 0 together with an empty type is the answer "no substitute". The type has to be
    // looked at as well, because 0 with type "2" is also a possible result when nothing is quoted.
    EXPECT_EQ(none.Price, 0);
    EXPECT_TRUE(none.PriceType.isEmpty());
    // The same market and direction with the market-order flag "0" does need a substitute, so the
    // flag alone decides here. The buy base gives 2999.8 plus 3 × 0.2, which is 3000.4, as a limit
    // price of type "2".
    const auto taken = futures::SubstituteEntryPrice(p, QStringLiteral("V"), QStringLiteral("7"), QStringLiteral("0"), c,
                                                     0.2);
    EXPECT_NEAR(taken.Price, 3000.4, 1e-9);
    EXPECT_EQ(taken.PriceType, QStringLiteral("2"));
}

TEST(EnhancedRules, TheSessionWindowIncludesItsBoundsAndTheSharesRound)
{
    // Times are integers of the form HHMMSS, so 93000 is 09:30:00. An empty return means the time
    // is accepted; otherwise the return is the text to show. These two calls sit exactly on the
    // opening and closing bounds.
    EXPECT_TRUE(futures::TimeWindowRefusal(QStringLiteral("起始时间"), 93000, 93000, 150000).isEmpty());
    EXPECT_TRUE(futures::TimeWindowRefusal(QStringLiteral("起始时间"), 150000, 93000, 150000).isEmpty());
    // One second past the close is the smallest value that must be refused. The name of the field
    // is passed in and opens the message, which lets the start, end and trigger times share the
    // one function.
    EXPECT_EQ(futures::TimeWindowRefusal(QStringLiteral("终止时间"), 150001, 93000, 150000),
              QStringLiteral("终止时间应该介于开市时间[09:30:00]和闭市时间[15:00:00]之间。"));
    EXPECT_EQ(futures::TimeWindowRefusal(QStringLiteral("触发时间"), 1, 0, 0),
              QStringLiteral("触发时间应该介于开市时间[00:00:00]和闭市时间[00:00:00]之间。"))
        << "before a contract both bounds are 0";
    // The share is rounded to a whole lot and not cut off: 3 / 2 is 1.5 and gives 2, 5 / 3 is 1.67
    // and gives 2, while 4 / 3 is 1.33 and gives 1. Nothing available gives 0 lots.
    const struct {
        double amount;
        int share;
        qint64 lots;
    } shares[] = {{3, 2, 2}, {4, 3, 1}, {5, 3, 2}, {7, 1, 7}, {0, 2, 0}};
    for (const auto& s : shares)
        EXPECT_EQ(futures::AmountShare(s.amount, s.share), s.lots) << s.amount << "/" << s.share;
}

// ---- the form over the demo desk -----------------------------------------------------

const QString kTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
    "topmenurights,tentrustdirection,tmarketdirection,tsysparameter,tmarketinfo");

// The helpers are meant to be called in the ticket's own order: Open, then Kind, then Contract,
// then Check on prices and amounts. The kind decides which open/close letters exist and the
// contract brings the market, tick and session that the later checks read. Boxes wraps each step
// so that a test can state which messages it raised, or that there were none.
class EnhancedEntry : public FuturePanelDesk {
protected:
    // The base fixture comes first because the directory and the memory store used here are set up
    // by it. The layout folder of operator 3 and the tables named above are in place before a test
    // builds a form over them.
    void SetUp() override
    {
        FuturePanelDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3/layout")));
        RefreshMemStore(kTables);
    }
    // The form goes before the desk, since one test passes the desk to it as its owner. A parent
    // widget deletes its children, so the other order could leave the form's pointer naming an
    // object already gone. The entrust store is freed once neither window can use it, and the base
    // fixture comes last.
    void TearDown() override
    {
        form.reset();
        desk.reset();
        orders::FreeEntrustStoreInstance();
        FuturePanelDesk::TearDown();
    }
    // The return holds the texts of the boxes raised while the form opens, so callers assert that
    // it is empty before going on. Events are processed inside the watched step, which catches
    // boxes that come from queued show handling too.
    QStringList Open(QWidget* Owner = nullptr)
    {
        return Boxes([&] {
            form.reset(new TfrmFuturesDealForAll(Owner, panel.get(), nullptr, nullptr));
            form->resize(770, 260);
            form->show();
            QApplication::processEvents();
        });
    }
    // The change handler is called explicitly, so the layout has followed the new kind by the time
    // this returns. Later steps rely on that, as the open/close choices and the visible inputs
    // depend on it.
    void Kind(const char* kind)
    {
        form->bcdctnryEntrustType->SetValue(QString::fromLatin1(kind));
        form->bcdctnryEntrustTypeChange();
    }
    // IF2701 and the side, then open/close left.
    QStringList Contract(bool Buy = true, const QString& Letter = QStringLiteral("K"))
    {
        // The contract is validated before the letter because the letters on offer depend on its
        // market: two of them for this contract under kind "3", for instance. Setting the letter
        // first would judge it against the choices of the previous state.
        return Boxes([&] {
            form->BcStockCode1->SetInterCode(QStringLiteral("IF2701ZJ"));
            form->BcStockCode1->ResetValidation();
            form->BcStockCode1->Validate();
            (Buy ? form->kwrbBuy : form->kwrbSale)->setChecked(true);
            form->bcdctnryPK->SetValue(Letter);
            form->bcdctnryPK->ResetValidation();
            form->bcdctnryPK->Validate();
        });
    }
    // The boxes' texts without the box's own "显示所有...".
    static QStringList Boxes(const std::function<void()>& Run)
    {
        // Refusing a box means a question is answered with no. A test that expects a question to
        // be accepted therefore cannot use this helper and has to click the button itself, as the
        // price limit test does.
        QStringList texts = RefuseBoxesDuring(Run);
        for (QString& t : texts)
            t = t.remove(QStringLiteral("显示所有...")).trimmed();
        return texts;
    }
    // An empty value clears the edit: typing "0" into a price keeps its frozen leading digits.
    static bool Check(TBcEdit* e, const QString& value)
    {
        if (value.isEmpty())
            e->ClearValue(true);
        else
            e->SetValue(value);
        // Validation is reset first so that the check really runs, even when the same edit was
        // validated earlier in the test. The return value is the verdict: true for accepted, false
        // for refused.
        e->ResetValidation();
        return e->Validate();
    }
    // An empty value deletes the row instead of storing an empty text, because the case to be
    // tested is a desk where the parameter does not exist. Any other value replaces the row, so
    // the helper can be called repeatedly in one test.
    void SetParameter20211(const char* value)
    {
        Exec(*value ? QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) "
                                     "values (20211, '%1', '')")
                          .arg(QLatin1String(value))
                    : QStringLiteral("delete from tsysparameter where l_serial_no = 20211"),
             QStringLiteral("tsysparameter"));
    }
    // The desk is declared before the form, and members are destroyed in reverse order, so the
    // form goes first even if TearDown has not run. Only the page switching test creates a desk;
    // elsewhere this stays null.
    std::unique_ptr<futures::TfrmFuturesDealMain> desk;
    std::unique_ptr<TfrmFuturesDealForAll> form;
};

TEST_F(EnhancedEntry, EachKindShowsItsInputsAndCaptions)
{
    ASSERT_TRUE(Open().isEmpty());
    // The kinds run on one form, and "2" comes again at the end. Whatever "3" to "8" made visible
    // has to be hidden again on the way back, which a fresh form for each kind would not show.
    for (const char* kind : {"2", "3", "4", "5", "6", "7", "8", "9", "2"}) {
        SCOPED_TRACE(kind);
        Kind(kind);
        const TEnhancedLayout l = futures::EnhancedKindLayout(QString::fromLatin1(kind));
        // isVisibleTo asks whether the control would be shown if the form were, so the answer
        // covers hidden parents inside the form but does not depend on the state of the window
        // itself.
        const auto shown = [this](QWidget* w) { return w->isVisibleTo(form.get()); };
        EXPECT_EQ(form->edtEntrustPrice->Caption(), l.PriceCaption);
        EXPECT_EQ(shown(form->btnLastPrice), l.LastPrice);
        EXPECT_EQ(shown(form->dtmpBeginTime), l.TriggerTime);
        EXPECT_EQ(shown(form->lblBeginTime), l.TriggerTime);
        EXPECT_EQ(shown(form->bcdtZYTrigger), l.ZYTrigger);
        EXPECT_EQ(shown(form->btnOtherZYPriceDiff), l.ZYTrigger);
        EXPECT_EQ(shown(form->bcdtZSTrigger), l.ZSTrigger);
        EXPECT_EQ(shown(form->bcdtFloat), l.Float);
        EXPECT_EQ(shown(form->pnlOther), l.Other);
        EXPECT_EQ(shown(form->bcdctnryOtherZYPrice), l.ZYPrice);
        EXPECT_EQ(shown(form->bcdZSTrigger), l.ZSCondition);
        EXPECT_EQ(shown(form->bcdctnryOtherZSPrice), l.ZSPrice);
        EXPECT_EQ(shown(form->bcdtTriggerPrice), l.TriggerPrice);
        EXPECT_EQ(shown(form->bcTriggerMode), l.TriggerPrice);
        EXPECT_EQ(shown(form->dtmpStartTime), l.Window);
        EXPECT_EQ(shown(form->dtmpEndTime), l.Window);
        EXPECT_EQ(shown(form->bcdctnryPK), l.OpenClose);
        EXPECT_EQ(shown(form->btnLockPK), l.OpenClose);
        EXPECT_TRUE(shown(form->btnYes) && shown(form->btnNo));
        // A caption is compared only while its control is laid out. A hidden control may still
        // carry the caption of an earlier kind, and that is no error.
        if (l.ZYTrigger) {
            EXPECT_EQ(form->bcdtZYTrigger->Caption(), l.ZYTriggerCaption);
        }
        if (l.Other) {
            EXPECT_EQ(form->bcdctnry3->Caption(), l.ConditionCaption);
        }
        if (l.ZYPrice) {
            EXPECT_EQ(form->bcdctnryOtherZYPrice->Caption(), l.ZYPriceCaption);
        }
        // The margin sits 5 pixels below the last input of the price column.
        QWidget* above = l.Float       ? static_cast<QWidget*>(form->bcdtFloat)
                         : l.ZSTrigger ? static_cast<QWidget*>(form->bcdtZSTrigger)
                         : l.ZYTrigger ? static_cast<QWidget*>(form->bcdtZYTrigger)
                                       : static_cast<QWidget*>(form->edtEntrustAmount);
        // The anchor is chosen from the bottom up, and the lowest visible input wins: the float
        // for "6" and "8", the second trigger for "7", the first trigger for "4" and "5", and the
        // amount for the rest. Checking the float first matters because on "8" all three are
        // visible.
        EXPECT_EQ(form->edtdeposit->y(), above->y() + above->height() + 5);
    }
    // The kinds of "增强交易": all eight without bdtPlusType, the first chosen.
    EXPECT_EQ(form->bcdctnryEntrustType->Items().size(), 8);
}

TEST_F(EnhancedEntry, TheKindListFollowsBdtPlusTypeAndAConditionTabFixesItsKind)
{
    // The setting is written before the form is opened, since the list of kinds is already
    // expected to be narrowed once Open returns. The first entry of '4,7' becomes the chosen kind,
    // and its layout is applied at once, as the trigger caption below shows.
    Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                        "values (3, 'FutureEntrsut_Param', 'bdtPlusType', '4,7')"),
         QStringLiteral("toperconfigure"));
    ASSERT_TRUE(Open().isEmpty());
    const QStringList items = form->bcdctnryEntrustType->Items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(form->EntrustType(), QStringLiteral("4"));
    EXPECT_EQ(form->bcdtZYTrigger->Caption(), QStringLiteral("触发价格"));
    // Kind "3" is not in the configured list, and fixing it works all the same. The configuration
    // limits what a user may pick, not what a page may impose. The choice and its lock button
    // disappear because nothing is left to choose.
    form->FixEntrustType(QStringLiteral("3"));
    EXPECT_EQ(form->EntrustType(), QStringLiteral("3"));
    EXPECT_FALSE(form->bcdctnryEntrustType->isVisibleTo(form.get()));
    EXPECT_FALSE(form->btnLockEntrustType->isVisibleTo(form.get()));
    EXPECT_EQ(form->edtEntrustPrice->Caption(), QStringLiteral("触发价格"));
}

TEST_F(EnhancedEntry, AQuoteConditionTakesTheSessionOfItsContractAndRefusesAnEndBeforeItsStart)
{
    ASSERT_TRUE(Open().isEmpty());
    Kind("3");
    // Before a contract the session is 00:00:00 to 00:00:00.
    form->dtmpStartTime->setTime(QTime(10, 0));
    form->dtmpStartTime->ResetValidation();
    QStringList boxes = Boxes([&] { EXPECT_FALSE(form->dtmpStartTime->Validate()); });
    ASSERT_EQ(boxes.size(), 1);
    // Counting the midnight text twice shows that the message names both bounds of the session,
    // each still 0, without tying the test to the rest of the wording.
    EXPECT_EQ(boxes[0].count(QStringLiteral("00:00:00")), 2) << boxes[0].toStdString();
    const QStringList seen = Contract();
    ASSERT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    // The session is kept as HHMMSS integers while the pickers hold times, so both forms are
    // checked. The contract also replaces the 10:00 typed before with the full session, which
    // makes 09:30 to 15:00 the starting window.
    EXPECT_EQ(form->OpenTime(), 93000);
    EXPECT_EQ(form->CloseTime(), 150000);
    EXPECT_EQ(form->dtmpStartTime->time(), QTime(9, 30));
    EXPECT_EQ(form->dtmpEndTime->time(), QTime(15, 0));
    EXPECT_EQ(form->bcdctnryPK->Items().size(), 2) << "K,P off Shanghai";
    const struct {
        QTime start, end;
        const char* box;  // empty: accepted
    } cases[] = {{QTime(10, 0), QTime(10, 0), ""},
                 {QTime(10, 0), QTime(9, 59, 59), "终止时间不能小于起始时间。"},
                 {QTime(9, 30), QTime(15, 0), ""},
                 {QTime(9, 30), QTime(15, 0, 1), "终止时间应该介于开市时间[09:30:00]和闭市时间[15:00:00]之间。"}};
    // Both pickers are set in each row, so no row depends on the one before, but only the end is
    // validated. Equal times are accepted; 09:59:59 against a start of 10:00 is refused for the
    // order of the two, and 15:00:01 is refused for leaving the session by one second.
    for (const auto& c : cases) {
        form->dtmpStartTime->setTime(c.start);
        form->dtmpEndTime->setTime(c.end);
        form->dtmpEndTime->ResetValidation();
        bool ok = false;
        boxes = Boxes([&] { ok = form->dtmpEndTime->Validate(); });
        EXPECT_EQ(ok, !*c.box) << c.end.toString().toStdString();
        EXPECT_EQ(boxes.join(QLatin1Char('|')), QString::fromUtf8(c.box));
    }
    // The end before the start is said also before the ticket's first show ends.
    TfrmFuturesDealForAll fresh(nullptr, nullptr, nullptr, nullptr);
    // This ticket was never shown and has no contract, so its session runs from 0 to 0. Midnight
    // for both pickers is the one pair that passes: it lies on both bounds, and the end is not
    // before the start.
    fresh.dtmpStartTime->setTime(QTime(0, 0, 0));
    fresh.dtmpEndTime->setTime(QTime(0, 0, 0));
    fresh.dtmpEndTime->ResetValidation();
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(fresh.dtmpEndTime->Validate()); }).isEmpty());
}

TEST_F(EnhancedEntry, PricesAreCheckedAsTriggersOrOrderPricesByKind)
{
    ASSERT_TRUE(Open().isEmpty());
    Kind("3");
    ASSERT_TRUE(Contract().isEmpty());
    // A trigger of 0 is refused and keeps the focus; off the tick and beyond the limits it
    // passes, since only the order price is ruled so.
    QStringList boxes = Boxes([&] {
        // The focus is first put on the open/close input of an active window. Finding it on the
        // price edit after the refusal then proves that the check moved it there; without this
        // step it might have been there all along.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        form->bcdctnryPK->SetFocus();
    });
    boxes = Boxes([&] { EXPECT_FALSE(Check(form->edtEntrustPrice, QStringLiteral("0"))); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("请输入触发价格。")});
    EXPECT_EQ(form->focusWidget(), form->edtEntrustPrice->ValueEdit()) << "the focus stays on the trigger";
    // 9999.9 breaks both order price rules at once: it is above the limit of 3900 and is 49999.5
    // ticks of 0.2. Kind "3" accepts it, because the edit then holds a trigger, which may lie
    // anywhere above 0.
    form->Order.UpLimitPrice = 3900;
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(Check(form->edtEntrustPrice, QStringLiteral("9999.9"))); }).isEmpty());

    // An order price 10 ticks above the up limit: refused without 20211, asked with "1"; on
    // Shanghai no limit is checked.
    Kind("2");
    ASSERT_TRUE(Contract().isEmpty());
    form->Order.PriceType = QStringLiteral("2");
    form->Order.UpLimitPrice = 3900;
    const double tick = form->Order.PriceTick;
    ASSERT_GT(tick, 0);
    // The price is a whole number of ticks over the limit, 3902.0 with a tick of 0.2. The tick
    // rule is satisfied, so a refusal can only come from the price limit.
    const QString above = QString::number(3900 + 10 * tick, 'f', 1);
    const struct {
        const char* param;
        const char* market;
        bool yes;
        bool accepted;
        const char* box;
    } cases[] = {{"", "7", false, false, "委托价格必须在涨跌停范围之内。"},
                 {"1", "7", true, true, "委托价格在涨跌停范围之外，是否继续？"},
                 {"1", "7", false, false, "委托价格在涨跌停范围之外，是否继续？"},
                 {"", "3", false, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + "/" + c.market);
        SetParameter20211(c.param);
        // The market is changed directly in the order, without a new contract, so the same price
        // and limit are judged under another market's rule. The loop ends on market "3", which is
        // why "7" is put back afterwards.
        form->Order.MarketNo = QString::fromLatin1(c.market);
        QString seen;
        bool ok = false;
        if (c.yes) {
            // The handler has to be registered before the check starts, because the modal box
            // blocks inside Validate until something closes it. The text is read first, as the box
            // is on its way out once the button is clicked.
            testing_support::WhenModal([&](QWidget* box) {
                seen = testing_support::BoxText(box);
                QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
            });
            ok = Check(form->edtEntrustPrice, above);
        } else {
            boxes = Boxes([&] { ok = Check(form->edtEntrustPrice, above); });
            seen = boxes.join(QLatin1Char('|'));
        }
        EXPECT_EQ(ok, c.accepted);
        // Any text contains the empty string, so this line proves nothing for the row without a
        // box. The condition that follows covers that row by asking for no text at all.
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.box))) << seen.toStdString();
        if (!*c.box) {
            EXPECT_TRUE(seen.isEmpty()) << seen.toStdString();
        }
    }
    form->Order.MarketNo = QStringLiteral("7");
    // 3880.1 is below the limit of 3900 but is 19400.5 ticks of 0.2. With the market back at "7"
    // the tick rule alone can refuse it.
    boxes = Boxes([&] { EXPECT_FALSE(Check(form->edtEntrustPrice, QStringLiteral("3880.1"))); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("委托价格必须是最小价差("))) << boxes[0].toStdString();
    // A take-profit ticket takes its letter from the side when its price is checked.
    Kind("7");
    // The side is now sell and no direction is entered by hand. Checking the price has to derive
    // "X", a sell-open, from the side, and it also fills in the amount that the last expectation
    // reads.
    ASSERT_TRUE(Contract(false).isEmpty());
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(Check(form->edtEntrustPrice, QStringLiteral("3880"))); }).isEmpty());
    EXPECT_EQ(form->Order.EntrustDirection, QStringLiteral("X"));
    EXPECT_EQ(form->bcdctnryPK->Items().size(), 1) << "an opening order only";
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 2) << "lina's default open amount";
}

TEST_F(EnhancedEntry, AmountsAreBoundedAndValueAndMarginFollow)
{
    ASSERT_TRUE(Open().isEmpty());
    Kind("9");
    ASSERT_TRUE(Contract().isEmpty());
    // The price is entered first because the value and the margin are computed from price and
    // amount together when the amount is checked. The amounts tried below would otherwise leave
    // the two totals without a price.
    ASSERT_TRUE(Boxes([&] { Check(form->edtEntrustPrice, QStringLiteral("3880")); }).isEmpty());
    // A maximum of 0 means no limit on a buy: 3 lots pass here. Set to 2 further down, the same
    // field refuses 4 lots and names the limit in its message.
    form->Order.LimitBuyMaxAmount = 0;
    const struct {
        const char* amount;
        const char* box;
    } cases[] = {
        {"0", "委托数量必须大于零"}, {"1000000001", "委托数量不能大于等于001,000,000,000。"}, {"1000000000", ""}, {"3", ""}};
    for (const auto& c : cases) {
        bool ok = false;
        const QStringList boxes = Boxes([&] { ok = Check(form->edtEntrustAmount, QLatin1String(c.amount)); });
        EXPECT_EQ(ok, !*c.box) << c.amount;
        EXPECT_EQ(boxes.join(QLatin1Char('|')), QString::fromUtf8(c.box)) << c.amount;
    }
    // The last row of the table left 3 lots at 3880. The value is 3880 × 3 × 300, which is
    // 3,492,000, and the margin is 0.12 of that, 419,040. A row appended to the table would change
    // both.
    EXPECT_NEAR(form->edtBalance->GetAsFloat(), 3880.0 * 3 * 300, 0.01);
    EXPECT_NEAR(form->edtdeposit->GetAsFloat(), 3880.0 * 3 * 300 * 0.12, 0.01);
    form->Order.LimitBuyMaxAmount = 2;
    const QStringList boxes = Boxes([&] { EXPECT_FALSE(Check(form->edtEntrustAmount, QStringLiteral("4"))); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("限价买入委托数量不能超过2")});
}

TEST_F(EnhancedEntry, TheResetClearsTheOrderAndTheLockedOffsetButKeepsLocksAndSwitches)
{
    ASSERT_TRUE(Open().isEmpty());
    Kind("7");
    ASSERT_TRUE(Contract().isEmpty());
    // The sign prefix is set by hand, as the switch to a distance would do it. Without a prefix in
    // place, the expectation after the reset that none is left would hold for no reason.
    form->bcdtZYTrigger->FrozenProp().SetFrozenText(QStringLiteral("+"));
    form->bcdtZYTrigger->SetValue(QStringLiteral("+10"));
    form->btnOtherZYPriceDiff->setText(QStringLiteral("价差"));
    form->bcdt7->SetValue(QStringLiteral("3"));
    form->bcdctnryOtherZYPrice->SetItemIndex(0);
    form->btnOtherLockZYPrice->click();  // locks the exit price and its offset
    ASSERT_FALSE(form->bcdt7->isEnabled());
    form->edtEntrustAmount->SetValue(QStringLiteral("5"));
    // Value and margin get texts that no price and amount here would produce. After the reset
    // "123.00" can only be the old text kept, and "0.00" in the margin can only have been written
    // by the reset.
    form->edtBalance->SetValue(QStringLiteral("123.00"));
    form->edtdeposit->SetValue(QStringLiteral("45.00"));
    const QStringList said = Boxes([&] { form->btnNo->click(); });
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->BcStockCode1->CodeEdit()->text().isEmpty());
    EXPECT_EQ(form->edtEntrustAmount->GetAsFloat(), 0);
    EXPECT_EQ(form->edtdeposit->GetValue(), QStringLiteral("0.00"));
    EXPECT_EQ(form->edtBalance->GetValue(), QStringLiteral("123.00")) << "the value keeps its text";
    EXPECT_EQ(form->bcdt7->GetAsFloat(), 0) << "the offset goes even when locked";
    EXPECT_EQ(form->bcdtZYTrigger->GetAsFloat(), 0);
    EXPECT_TRUE(form->bcdtZYTrigger->FrozenProp().FrozenText().isEmpty()) << "no sign prefix left";
    EXPECT_EQ(form->btnOtherZYPriceDiff->text(), QStringLiteral("价差")) << "the switch stays";
    EXPECT_EQ(form->btnOtherLockZYPrice->text(), QStringLiteral("解锁")) << "the lock stays";
    // Ctrl+Alt+U releases the exit price of a take-profit and stop-loss ticket.
    form->UnlockAll();
    EXPECT_TRUE(form->bcdctnryOtherZYPrice->isEnabled());
    EXPECT_TRUE(form->bcdt7->isEnabled());
}

TEST_F(EnhancedEntry, SharesThePadsAndTheMarketKey)
{
    ASSERT_TRUE(Open().isEmpty());
    Kind("9");
    ASSERT_TRUE(Contract().isEmpty());
    // Half of 3 is 1.5 and gives 2 lots, so rounding is seen through the button as well. The
    // amount available is then changed to 4 so that a third gives 1, a result that differs from
    // the one already in the edit.
    form->Order.EnableAmount = 3;
    form->btnAmount_2->click();
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 2);
    EXPECT_EQ(form->btnAmount_2->y(), 0) << "the last share used is on top";
    EXPECT_EQ(form->btnAmount_3->y(), form->btnAmount_2->height());
    form->Order.EnableAmount = 4;
    form->btnAmount_3->click();
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 1);
    // For direction "W" the key takes the long position of 5 and not the 4 left in the amount
    // available. The two numbers differ so that the source of the value can be told apart.
    form->Order.EntrustDirection = QStringLiteral("W");
    form->Order.LongAmount = 5;
    form->kwkypdAmount->OnKeyPadClick(futures::keypad::kAll);
    EXPECT_EQ(form->edtEntrustAmount->GetAsInteger(), 5) << "the pad's 全 sells all that is long";

    // The key pad carries two common amounts. The first is longer than its key, and the caption
    // shows only its leading four digits, "1234". The second is 0 and appears as 15. Setting the
    // first to 0 afterwards brings back the plain amount pad even though the switch is still on.
    form->Params.chkKeyboard = true;
    form->Params.edtAmount1 = 123456;
    form->Params.edtAmount2 = 0;
    form->SetupAmountKeyPad();
    QStringList captions;
    for (const auto& k : form->kwkypdAmount->Keys())
        captions << k.Caption;
    EXPECT_EQ(captions.join(QLatin1Char(' ')), QStringLiteral("1 2 3 ← 4 5 6 空 7 8 9 全 0 1234 15 OK"));
    form->Params.edtAmount1 = 0;
    form->SetupAmountKeyPad();
    EXPECT_EQ(form->kwkypdAmount->KeyPadKind(), futures::TKeyPadKind::kpkAmount) << "no common amount";

    // "市" on a contract that takes market orders: price type 1 at 0, the price edit off.
    form->Order.MarketOrderFlag = QStringLiteral("1");
    form->Order.EntrustDirection = QStringLiteral("V");
    form->kwKey->OnKeyPadClick(futures::keypad::kZero);
    EXPECT_EQ(form->Order.PriceType, QStringLiteral("1"));
    EXPECT_FALSE(form->edtEntrustPrice->isEnabled());
    EXPECT_EQ(form->btnLastPrice->text(), QStringLiteral("限价"));
    // The button names the mode it leads to, so "限价" means the ticket is at market now. Clicking
    // it has to undo all three effects of the key: the price type, the disabled edit and the price
    // of 0.
    form->btnLastPrice->click();
    EXPECT_TRUE(form->edtEntrustPrice->isEnabled());
    EXPECT_EQ(form->Order.PriceType, QStringLiteral("2"));
    EXPECT_GT(form->edtEntrustPrice->GetAsFloat(), 0) << "the preset price again";
}

TEST_F(EnhancedEntry, ACheckSkippedWhileTheDeskSwitchesPagesIsMadeLater)
{
    ASSERT_TRUE(Boxes([&] {
                    desk = std::make_unique<futures::TfrmFuturesDealMain>();
                    desk->show();
                    QApplication::processEvents();
                }).isEmpty());
    ASSERT_TRUE(Open(desk.get()).isEmpty());
    Kind("2");
    ASSERT_TRUE(Contract().isEmpty());
    // A key on the tab bar: the desk is about to switch, and a letter switches nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(desk->pgEntrust->tabBar(), &press);
    ASSERT_TRUE(desk->PageChanging());
    form->edtEntrustPrice->SetValue(QStringLiteral("3880.1"));
    // The check returns true without a box although 3880.1 is off the tick, because a check in the
    // middle of a page switch is skipped and lets the focus move on. This true says nothing about
    // the price.
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(form->edtEntrustPrice->Validate()); }).isEmpty());
    QApplication::processEvents();
    desk->SwitchPage(desk->pgEntrust, desk->tsZY);  // the switch ends
    ASSERT_FALSE(desk->PageChanging());
    // There is deliberately no ResetValidation before this second call. The skipped check must not
    // have been recorded as passed; if it were, the same text would count as already validated and
    // the bad price would go through.
    const QStringList boxes = Boxes([&] { EXPECT_FALSE(form->edtEntrustPrice->Validate()); });
    ASSERT_EQ(boxes.size(), 1) << "the price off the tick is judged now";
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("委托价格必须是最小价差("))) << boxes[0].toStdString();
}

}  // namespace

namespace {

// Take-profit and stop-loss triggers against an entry of 3880 on IF2701 (tick 0.2), absolute.
TEST_F(EnhancedEntry, TriggersLieOnTheirSideOfTheEntryPriceStrictly)
{
    ASSERT_TRUE(Open().isEmpty());
    // A long position takes profit above its entry and stops below it, and a short one the
    // reverse. The entry itself is on neither side, so 3880 is refused in each direction while one
    // tick away, 3880.2 or 3879.8, is accepted. The empty values ask for the missing input by the
    // caption of the kind, and the off-tick values are on the right side so that only the tick can
    // fail.
    const struct {
        const char* kind;
        bool buy;
        const char* field;  // "ZY" first trigger, "ZS" the stop of "7"/"8"
        const char* value;
        const char* box;  // empty: accepted
    } cases[] = {
        {"4", true, "ZY", "3880.2", ""},
        {"4", true, "ZY", "3880", "止盈触发价格需要大于委托价格。"},
        {"4", false, "ZY", "3880", "止盈触发价格需要小于委托价格。"},
        {"4", false, "ZY", "3879.8", ""},
        {"5", true, "ZY", "3880", "止损触发价格需要小于委托价格。"},
        {"5", true, "ZY", "3879.8", ""},
        {"6", false, "ZY", "3880", "止损触发价格需要大于委托价格。"},
        {"7", true, "ZS", "3880", "止损触发价格需要小于委托价格。"},
        {"8", false, "ZS", "3880", "止损触发价格需要大于委托价格。"},
        {"8", false, "ZS", "3880.2", ""},
        {"4", true, "ZY", "", "请输入触发价格。"},
        {"7", true, "ZY", "", "请输入止盈触发。"},
        {"7", true, "ZS", "", "请输入止损触发。"},
        {"7", true, "ZY", "3890.1", "止盈触发价格必须是最小价差(0.200)的整数倍。"},
        {"5", true, "ZY", "3870.1", "止损触发价格必须是最小价差(0.200)的整数倍。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.buy ? " buy " : " sell ") + c.field + " " + c.value);
        Kind(c.kind);
        ASSERT_TRUE(Contract(c.buy).isEmpty());
        // as the ticket's order has them: price, amount, then the first trigger
        ASSERT_TRUE(Boxes([&] {
                        Check(form->edtEntrustPrice, QStringLiteral("3880"));
                        Check(form->edtEntrustAmount, QStringLiteral("1"));
                    }).isEmpty());
        ASSERT_EQ(form->Order.PriceType, QStringLiteral("2"));
        const bool stop = QLatin1String(c.field) == QLatin1String("ZS");
        if (stop) {
            // The stop is tested with a valid take-profit trigger already in place, 10 away from
            // the entry on the profitable side: 3890 for a buy and 3870 for a sell. Any refusal
            // then belongs to the stop.
            ASSERT_TRUE(Boxes([&] {
                            Check(form->bcdtZYTrigger, c.buy ? QStringLiteral("3890") : QStringLiteral("3870"));
                        }).isEmpty());
        }
        TBcEdit* edit = stop ? form->bcdtZSTrigger : form->bcdtZYTrigger;
        bool ok = false;
        const QStringList boxes = Boxes([&] { ok = Check(edit, QString::fromLatin1(c.value)); });
        EXPECT_EQ(ok, !*c.box);
        EXPECT_EQ(boxes.join(QLatin1Char('|')), QString::fromUtf8(c.box));
    }
    // As a distance ("价差") the trigger is not compared, and carries its sign.
    Kind("4");
    ASSERT_TRUE(Contract(true).isEmpty());
    ASSERT_TRUE(Boxes([&] {
                    Check(form->edtEntrustPrice, QStringLiteral("3880"));
                    Check(form->edtEntrustAmount, QStringLiteral("1"));
                }).isEmpty());
    form->btnOtherZYPriceDiff->click();
    EXPECT_EQ(form->btnOtherZYPriceDiff->text(), QStringLiteral("价差"));
    EXPECT_EQ(form->bcdtZYTrigger->FrozenProp().FrozenText(), QStringLiteral("+"));
    // As an absolute price, 2 would be far below 3880 and refused for a long take-profit. As a
    // distance it means 2 above the entry, so it passes without a comparison.
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(Check(form->bcdtZYTrigger, QStringLiteral("2"))); }).isEmpty());
    form->btnOtherZYPriceDiff->click();
    EXPECT_TRUE(form->bcdtZYTrigger->FrozenProp().FrozenText().isEmpty());
    // The side is still buy from the contract above; only the kind changes. The sign of the
    // distance therefore follows the kind as well as the side, plus for the profit and minus for
    // the stop.
    Kind("5");
    form->btnOtherZYPriceDiff->click();
    EXPECT_EQ(form->bcdtZYTrigger->FrozenProp().FrozenText(), QStringLiteral("-")) << "a long position's stop lies below";
}

TEST_F(EnhancedEntry, TheConditionCheckPresetsTheCountButTheScenarioLeavesAZeroPresetAlone)
{
    // The two counts cover different edges. A preset of 0 is treated differently by the scenario
    // and by the condition check, and '1,002' carries a thousands separator that a plain number
    // conversion would stumble over. The rows are written before Open so that the form reads them.
    Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                        "(3, 'FutureEntrsut_Param', 'iZYBuyTimes', '0'), "
                        "(3, 'FutureEntrsut_Param', 'sZYBuyTPrice', '市价'), "
                        "(3, 'FutureEntrsut_Param', 'iZSBuyTimes', '1,002'), "
                        "(3, 'FutureEntrsut_Param', 'sZSBuyTPrice', '触发价')"),
         QStringLiteral("toperconfigure"));
    ASSERT_TRUE(Open().isEmpty());
    EXPECT_EQ(form->PlusParams.ZSBuy.Times, 1002) << "read without its separator";
    Kind("7");
    ASSERT_TRUE(Contract(true).isEmpty());
    form->bcdt3->SetAsInteger(0);
    // Checking the price is what starts the scenario, which fills counts and exit prices from the
    // presets. The first count keeps its 0 while the second, whose preset is not 0, receives 1002.
    ASSERT_TRUE(Boxes([&] { Check(form->edtEntrustPrice, QStringLiteral("3880")); }).isEmpty());
    EXPECT_EQ(form->bcdt3->GetAsInteger(), 0) << "the scenario keeps a count when the preset is 0";
    EXPECT_EQ(form->edtZSTrigger->GetAsInteger(), 1002);
    // The exit prices of a long position off Shanghai: the ask, the last, market, the trigger.
    EXPECT_EQ(form->bcdctnryOtherZYPrice->Items().size(), 4);
    EXPECT_EQ(form->bcdctnryOtherZYPrice->ItemIndex(), 2) << "市价";
    EXPECT_FALSE(form->bcdt7->isEnabled()) << "a market exit has no offset";
    EXPECT_EQ(form->bcdctnryOtherZSPrice->ItemIndex(), 3) << "触发价";
    EXPECT_EQ(form->lbl4->text(), QStringLiteral(" -"));
    form->bcdctnry3->ResetValidation();
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(form->bcdctnry3->Validate()); }).isEmpty());
    EXPECT_EQ(form->bcdt3->GetAsInteger(), 1) << "the check makes a preset of 0 a count of 1";
    // Shanghai has no market exit: "触发价" is the third item there.
    form->Order.MarketNo = QStringLiteral("3");
    form->FillStopPriceKinds();
    EXPECT_EQ(form->bcdctnryOtherZYPrice->Items().size(), 3);
    EXPECT_TRUE(form->bcdctnryOtherZYPrice->Items().value(2).endsWith(QStringLiteral("触发价")));

    // Counts, floats and the lock of a condition.
    const QStringList zero = Boxes([&] { EXPECT_FALSE(Check(form->edtZSTrigger, QStringLiteral("0"))); });
    EXPECT_EQ(zero, QStringList{QStringLiteral("请输入连续次数。")});
    // The count is put back to 0 because the condition check above had raised it to 1. Locking
    // would freeze a count that cannot be used, so the lock is refused and the button still offers
    // "锁定".
    form->bcdt3->SetAsInteger(0);
    const QStringList lock = Boxes([&] { form->btnLockOtherCondition->click(); });
    EXPECT_EQ(lock, QStringList{QStringLiteral("请输入连续次数然后再锁定。")});
    EXPECT_EQ(form->btnLockOtherCondition->text(), QStringLiteral("锁定"));
    Kind("8");
    // The edit is given one decimal so that 1.1 reaches the check undamaged. It is 5.5 ticks of
    // 0.2 and refused, while a float of 0 is accepted.
    form->bcdtFloat->ValueEdit()->SetNumericPrec(1);
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(Check(form->bcdtFloat, QStringLiteral("0"))); }).isEmpty());
    const QStringList floated = Boxes([&] { EXPECT_FALSE(Check(form->bcdtFloat, QStringLiteral("1.1"))); });
    EXPECT_EQ(floated, QStringList{QStringLiteral("浮动止损必须是最小价差(0.200)的整数倍。")});
}

TEST_F(EnhancedEntry, AQuoteConditionsOrderPriceIsCheckedAndItsArrowsStopAtZero)
{
    ASSERT_TRUE(Open().isEmpty());
    Kind("3");
    ASSERT_TRUE(Contract().isEmpty());
    form->Order.PriceType = QStringLiteral("2");
    // An empty price is refused only because the price type is "2". Further down the same empty
    // edit passes under type "1", where the price plays no part.
    QStringList boxes = Boxes([&] { EXPECT_FALSE(Check(form->bcdtTriggerPrice, QString())); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("限价委托，委托价格必须大于零")});
    form->Order.UpLimitPrice = 3900;
    SetParameter20211("");
    boxes = Boxes([&] { EXPECT_FALSE(Check(form->bcdtTriggerPrice, QStringLiteral("3902"))); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("委托价格必须在涨跌停范围之内。")});
    form->Order.MarketNo = QStringLiteral("3");
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(Check(form->bcdtTriggerPrice, QStringLiteral("3902"))); }).isEmpty())
        << "no limits on Shanghai";
    form->Order.MarketNo = QStringLiteral("7");
    // Switching the type alone does not touch the controls; the check that follows brings them in
    // line, disabling the edit and turning the button to "限价". The click then leads back to a
    // limit price.
    form->Order.PriceType = QStringLiteral("1");
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(Check(form->bcdtTriggerPrice, QString())); }).isEmpty()) << "a market price of 0";
    EXPECT_FALSE(form->bcdtTriggerPrice->isEnabled());
    EXPECT_EQ(form->btnOtherLastPrice->text(), QStringLiteral("限价"));
    form->btnOtherLastPrice->click();
    EXPECT_TRUE(form->bcdtTriggerPrice->isEnabled());
    EXPECT_EQ(form->Order.PriceType, QStringLiteral("2"));
    // The arrows: down at less than a tick gives 0.
    form->bcdtTriggerPrice->SetAsFloat(0.1);
    // A value of -1 on the spin box stands for one press of the down arrow. From 0.1 a full tick
    // of 0.2 would lead to -0.1, so the price stops at 0; the offset below, already 0, stays
    // there.
    form->udTriggerPrice->setValue(-1);
    EXPECT_EQ(form->bcdtTriggerPrice->GetAsFloat(), 0);
    form->bcdt7->SetAsInteger(0);
    form->udZYPrice->setValue(-1);
    EXPECT_EQ(form->bcdt7->GetAsInteger(), 0);
}

}  // namespace

namespace {

// A buy-open limit order on IF2701 that the record tests share. It carries the account and
// contract part only; price, amount and condition come from the condition order, so one order can
// be combined with several conditions.
orders::TFutureEntrust LinasOrder()
{
    orders::TFutureEntrust o;
    o.FundId = 3, o.AssetId = 31, o.CombiId = 311;
    o.InvestType = QStringLiteral("a");
    o.MarketNo = QStringLiteral("7");
    o.ReportCode = QStringLiteral("IF2701");
    o.InterCode = QStringLiteral("IF2701ZJ");
    o.StockholderId = QStringLiteral("F880100003");
    o.ReportSeat = QStringLiteral("0018");
    o.EntrustDirection = QStringLiteral("V");
    o.PriceType = QStringLiteral("2");
    o.BrokerNo = QStringLiteral("B1");
    o.ChannelNo = QStringLiteral("C1");
    return o;
}

TEST(ConditionOrder, TheRecordsOfATimeAQuoteAndAManualCondition)
{
    // The quote and manual conditions are copies of the time condition with their own fields
    // changed. What stays common, such as the amount of 2, the dates and the operator, can then be
    // checked once for all three records.
    futures::TConditionOrder time;
    time.Kind = QStringLiteral("2");
    time.Price = 3880, time.Amount = 2, time.TriggerTime = 103000, time.MarketClose = 150000;
    time.CloseType = QStringLiteral("0"), time.BusinessDate = 20261229, time.OperatorNo = 3;
    futures::TConditionOrder quote = time;
    quote.Kind = QStringLiteral("3");
    // The indexes are positions in the lists and not the codes written to the record. Index 1 with
    // "买一价" becomes trigger type "3", and mode index 1 becomes mode "2", which the text renders as
    // "小于等于".
    quote.QuoteIndex = 1, quote.QuoteText = QStringLiteral("买一价"), quote.Times = 3, quote.ModeIndex = 1;
    quote.Trigger = 3480, quote.Price = 3475, quote.Start = 90000, quote.End = 113000;
    futures::TConditionOrder manual = time;
    manual.Kind = QStringLiteral("9");
    // A time condition runs from its trigger time to the market close, 103000 to 150000, with a
    // count of 1. A quote condition uses its own window, count and trigger value. A manual one
    // gets type "5", with its trigger fields empty or 0, even though the copied trigger time is
    // still set in the order.
    const struct {
        const futures::TConditionOrder* order;
        const char* fields;  // type, trigger type, count, mode, value, begin, end, price, begin price
    } cases[] = {{&time, "1|1|1|1|0|103000|150000|3880|3880"},
                 {&quote, "1|3|3|2|3480|90000|113000|3475|3475"},
                 {&manual, "5||0||0|0|0|3880|3880"}};
    const orders::TFutureEntrust o = LinasOrder();
    for (const auto& c : cases) {
        const auto r = futures::BuildConditionRecord(o, *c.order);
        EXPECT_EQ(
            QStringList({r.c_entrust_type, r.c_trigger_type, QString::number(r.l_trigger_num), r.c_trigger_mode,
                         QString::number(r.en_trigger_value), QString::number(r.l_begin_time), QString::number(r.l_end_time),
                         QString::number(r.en_entrust_price), QString::number(r.en_begin_price)})
                .join(QLatin1Char('|')),
            QString::fromLatin1(c.fields));
        // Five short fields are joined to compare them at once: action "1", price mode "1", launch
        // flag "K", status "1" and serials "0". They do not depend on the kind of condition.
        EXPECT_EQ(r.c_action + r.c_price_mode + r.c_launch_flag + r.c_status + r.vc_entrust_serials,
                  QStringLiteral("11K10"));
        EXPECT_EQ(r.l_total_times, 1);
        EXPECT_EQ(r.l_begin_amount, 2);
        EXPECT_EQ(r.judgerisk, 1);
        EXPECT_EQ(r.l_date, 20261229);
        EXPECT_EQ(r.l_end_date, 20261229);
    }
    orders::TFutureEntrust market = o;
    market.PriceType = QStringLiteral("1");
    // The two codes run in opposite directions. A limit order has price type "2" and price mode
    // "1", as the records above show, while a market order has price type "1" and price mode "2".
    EXPECT_EQ(futures::BuildConditionRecord(market, time).c_price_mode, QStringLiteral("2")) << "a market price";
    EXPECT_EQ(futures::ConditionText(time, 0.2, QStringLiteral("点")), QStringLiteral("触发条件：当时间到达10:30:00时触发"));
    // The trigger is printed with a thousands separator and with the decimals the tick of 0.2
    // calls for, so 3480 reads 3,480.0. The lines are separated and closed by a carriage return,
    // not a newline.
    EXPECT_EQ(
        futures::ConditionText(quote, 0.2, QStringLiteral("点")),
        QStringLiteral("触发时间：开始时间09:00:00  结束时间11:30:00\r触发条件：当买一价连续3次满足小于等于3,480.0点\r"));
    EXPECT_TRUE(futures::ConditionText(manual, 0.2, QStringLiteral("点")).isEmpty());
}

// A time condition of lina's from "确定" to the back office, which fires it at its time.
TEST_F(EnhancedEntry, ATimeConditionGoesToTheBackOfficeWhichFiresItAtItsTime)
{
    ASSERT_TRUE(Open().isEmpty());
    // With both switches off an order raises no box, as a later test relies on. Here only the
    // success box is turned on, so exactly one box is expected and its text can be taken as the
    // success message.
    form->Params.chkKCSecond = false;
    form->Params.chkKCSuccess = true;
    Kind("2");
    ASSERT_TRUE(Contract().isEmpty());
    ASSERT_TRUE(Boxes([&] {
                    Check(form->edtEntrustPrice, QStringLiteral("3880"));
                    Check(form->edtEntrustAmount, QStringLiteral("2"));
                    form->dtmpBeginTime->setTime(QTime(10, 30));
                    form->dtmpBeginTime->ResetValidation();
                    form->dtmpBeginTime->Validate();
                }).isEmpty());
    form->Order.UsableDeposit = 1e12;  // the margin check passes: her balance is not what is tested
    const auto scalar = [&](const QString& sql) { return bo_.office().database().scalar(sql); };
    // The count is taken before the click and compared afterwards, so the test does not assume the
    // table starts empty.
    const int before = scalar(QStringLiteral("select count(*) from tfuturepreentrust")).toInt();
    // The success box, closed without its OK button: the pre-entrust is kept all the same.
    const QStringList boxes = Boxes([&] { form->btnYes->click(); });
    EXPECT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("触发条件：当时间到达10:30:00时触发"))) << "the success box";
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from tfuturepreentrust")).toInt(), before + 1);
    // The three leading digits are the type, the status and the trigger type, 1 each. The window
    // is the trigger time to the close of the session, which came from the contract and was not
    // typed in.
    EXPECT_EQ(scalar(QStringLiteral("select c_entrust_type || c_status || c_trigger_type || '|' || l_begin_time || '|' || "
                                    "l_end_time || '|' || l_entrust_amount || '@' || printf('%.1f', en_entrust_price) from "
                                    "tfuturepreentrust order by l_serial_no desc limit 1"))
                  .toString(),
              QStringLiteral("111|103000|150000|2@3880.0"));
    EXPECT_TRUE(form->BcStockCode1->CodeEdit()->text().isEmpty()) << "the ticket resets once it is kept";
    // The batch serial links the pre-entrust to the order made from it. Looking orders up by it
    // keeps other orders in the demo data out of the two checks below.
    const int batch =
        scalar(QStringLiteral("select l_batch_serial_no from tfuturepreentrust order by l_serial_no desc limit 1")).toInt();
    // The pass is given its clock as a number, so the test does not wait for the time. At 102959
    // nothing may be sent; at 103000, the trigger time itself, the order must exist. It carries
    // the direction and amount of the ticket and the launch flag "K" of the record.
    RunPreEntrustPass(bo_.office(), servicekit::Today(), 102959);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tentrusts where l_batch_serial_no = %1").arg(batch)).toInt(), 0);
    RunPreEntrustPass(bo_.office(), servicekit::Today(), 103000);
    EXPECT_EQ(scalar(QStringLiteral("select c_entrust_direction || l_entrust_amount || c_launch_flag from tentrusts "
                                    "where l_batch_serial_no = %1")
                         .arg(batch))
                  .toString(),
              QStringLiteral("V2K"));
}

}  // namespace

namespace {

// The entry is fixed at 3500 so that results can be worked out by hand: a first trigger of 20 as a
// distance and one of 3520 as a price mean the same level. The second trigger is always the price
// 3490. A plus sign is set only for a distance, as on the ticket.
futures::TPlusOrder Plus(const char* kind, const char* direction, double trigger, bool difference)
{
    futures::TPlusOrder p;
    p.Kind = QString::fromLatin1(kind);
    p.Direction = QString::fromLatin1(direction);
    p.Price = 3500;
    p.Tick = 0.2;
    p.First.QuoteIndex = 0;
    p.First.QuoteText = QStringLiteral("最新价");
    p.First.Times = 2;
    p.First.Trigger = trigger;
    p.First.Difference = difference;
    p.First.Sign = difference ? QStringLiteral("+") : QString();
    p.First.ExitText = QStringLiteral("卖一价");
    p.First.OffsetSign = QStringLiteral(" -");
    p.First.OffsetTicks = 2;
    p.Second.QuoteIndex = 2;
    p.Second.QuoteText = QStringLiteral("卖一价");
    p.Second.Times = 1;
    p.Second.Trigger = 3490;
    p.Second.ExitText = QStringLiteral("触发价");
    p.Second.OffsetSign = QStringLiteral(" -");
    p.Float = 4;
    p.FundId = 3, p.BusinessDate = 20261229, p.EntrustSerial = 1234;
    return p;
}

TEST(PlusOrder, TheInstructionOfEachKindAndThePriceKindCodesByTheirItems)
{
    // profit?, stop?, profit offset, trigger, count, profit mode, profit ticks, stop offset,
    // trigger 2, count 2, stop mode, stop ticks, price mode, float
    const struct {
        const char* kind;
        const char* fields;
    } cases[] = {
        {"4", "1|0|20|2|2|5|0.4|0||0||0||0"},    {"5", "0|1|0||0||0|20|2|2|5|0.4||0"},
        {"6", "0|1|0||0||0|20|2|2|5|0.4|5|4"},   {"7", "1|1|20|2|2|5|0.4|10|4|1|6|0||0"},
        {"8", "1|1|20|2|2|5|0.4|10|4|1|6|0||4"},
    };
    // Worked through for "7": the first distance is 20, and 2 offset ticks of 0.2 make 0.4. The
    // second trigger lies 3500 − 3490 = 10 away. Kinds "5" and "6" have only a stop, so the first
    // condition fills the stop columns and the profit columns stay empty or 0. Kind "6" also
    // repeats the exit code as price mode.
    for (const auto& c : cases) {
        const auto r = futures::BuildPlusRecord(Plus(c.kind, "V", 20, true));
        // Ten significant digits print 20 as "20" and 0.4 as "0.4", so the expected strings stay
        // readable and the last binary digits of a product with the tick do not show.
        const auto n = [](double v) { return QString::number(v, 'g', 10); };
        EXPECT_EQ(QStringList({r.c_stop_profit, r.c_stop_order, n(r.en_profit_offset_price), r.c_trigger_type,
                               QString::number(r.l_trigger_num), r.c_profit_price_mode, n(r.en_offset_price_profit),
                               n(r.en_order_offset_price), r.c_trigger_type2, QString::number(r.l_trigger_num2),
                               r.c_order_price_mode, n(r.en_offset_price_order), r.c_price_mode, n(r.en_float_value)})
                      .join(QLatin1Char('|')),
                  QString::fromLatin1(c.fields))
            << c.kind;
        EXPECT_EQ(r.c_action + r.c_float_price_type, QStringLiteral("12"));
        EXPECT_EQ(r.l_entrust_serial_no, 1234);
        EXPECT_EQ(r.l_date, 20261229);
    }
    EXPECT_DOUBLE_EQ(futures::BuildPlusRecord(Plus("4", "V", 3520, false)).en_profit_offset_price, 20)
        << "an absolute trigger's distance from the price";
    // The code is found from the text of the item, because the list is shorter on some markets and
    // positions shift. These codes are not those of the trigger quote: "卖一价" is "5" as an exit
    // price, but "4" as the trigger type of the second condition above.
    const struct {
        const char* item;
        const char* code;
    } codes[] = {{"买一价", "3"}, {"卖一价", "5"}, {"最新价", "2"}, {"市价", "4"}, {"触发价", "6"}};
    for (const auto& c : codes)
        EXPECT_EQ(futures::PriceKindCode(QString::fromUtf8(c.item)), QString::fromLatin1(c.code)) << c.item;
}

TEST(PlusOrder, TheConditionAndPriceTextsByKindAndSide)
{
    QString condition, prices;
    // The text shows the level and not the distance: 3500 + 20 is printed as 3,520.0. The next
    // call passes 3520 as a price and must give the same sentence, so a reader of the box cannot
    // confuse the two ways of entry.
    futures::PlusTexts(Plus("4", "V", 20, true), QStringLiteral("点"), condition, prices);
    EXPECT_EQ(condition, QStringLiteral("触发条件：当最新价连续2次大于等于3,520.0点时触发\r"));
    EXPECT_EQ(prices, QStringLiteral("止盈价格：卖一价 - 2价位"));
    futures::PlusTexts(Plus("4", "V", 3520, false), QStringLiteral("点"), condition, prices);
    EXPECT_EQ(condition, QStringLiteral("触发条件：当最新价连续2次大于等于3,520.0点时触发\r"));
    futures::PlusTexts(Plus("5", "X", 3520, false), QStringLiteral("点"), condition, prices);
    EXPECT_TRUE(condition.contains(QStringLiteral("大于等于"))) << "a short's stop lies above";
    EXPECT_TRUE(prices.startsWith(QStringLiteral("止损价格：")));
    auto seven = Plus("7", "V", 20, true);
    // An offset of 0 drops both the sign and the tick count from the text. The second condition
    // has no offset either and names its own exit, so the two lines are built independently of
    // each other.
    seven.First.OffsetTicks = 0;
    futures::PlusTexts(seven, QStringLiteral("点"), condition, prices);
    EXPECT_EQ(condition,
              QStringLiteral(
                  "止盈条件：当最新价连续2次大于等于3,520.0点时触发\r止损条件：当卖一价连续1次小于等于3,490.0点时触发"));
    EXPECT_EQ(prices, QStringLiteral("止盈价格：卖一价\r止损价格：触发价\r")) << "no offset: the kind alone";
    futures::PlusTexts(Plus("8", "V", 20, true), QStringLiteral("点"), condition, prices);
    EXPECT_TRUE(prices.endsWith(QStringLiteral("浮动止损：4.0点")));
}

// A take-profit and stop-loss of lina's: the opening order goes at once, the instruction after it.
// Both halves accepted, the ticket resets whether the success box shows and however it is
// closed: the order stands and must not be sent a second time from a ticket still filled.
TEST_F(EnhancedEntry, ATakeProfitAndStopLossSendsTheOpeningOrderThenItsInstruction)
{
    ASSERT_TRUE(Open().isEmpty());
    const auto scalar = [&](const QString& sql) { return bo_.office().database().scalar(sql); };
    // The second round refills the form that the first one reset, without opening a new one. It
    // therefore also shows that a ticket can be used again at once after an order has gone out.
    for (const bool prompt : {false, true}) {
        form->Params.chkKCSecond = false;
        form->Params.chkKCSuccess = prompt;
        Kind("7");
        ASSERT_TRUE(Contract().isEmpty());
        ASSERT_TRUE(Boxes([&] {
                        Check(form->edtEntrustPrice, QStringLiteral("3880"));
                        Check(form->edtEntrustAmount, QStringLiteral("1"));
                        // Both triggers are entered as prices and stored as distances from the
                        // entry of 3880: 3900 gives 20.0 and 3870 gives 10.0, the figures expected
                        // in the instruction.
                        Check(form->bcdtZYTrigger, QStringLiteral("3900"));
                        Check(form->bcdtZSTrigger, QStringLiteral("3870"));
                    }).isEmpty());
        form->Order.UsableDeposit = 1e12;
        // The success box is closed without its OK button.
        const QStringList boxes = Boxes([&] { form->btnYes->click(); });
        EXPECT_EQ(boxes.size(), prompt ? 1 : 0) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(!boxes.isEmpty() && boxes.front().contains(QStringLiteral("委托序号：")), prompt);
        // The serial of the newest buy-open order is read first and then expected in the
        // instruction. This proves the link between the two halves; an instruction without the
        // right serial would guard no order or the wrong one.
        const int entrust = scalar(QStringLiteral("select l_entrust_serial_no from tentrusts where l_operator_no = 3 and "
                                                  "c_entrust_direction = 'V' order by l_entrust_serial_no desc limit 1"))
                                .toInt();
        EXPECT_EQ(scalar(QStringLiteral("select c_stop_profit || c_stop_order || '|' || printf('%.1f|%.1f', "
                                        "en_profit_offset_price, en_order_offset_price) || '|' || c_trigger_type || "
                                        "c_trigger_type2 || '|' || l_entrust_serial_no from tfuturepredeepentrust "
                                        "order by rowid desc limit 1"))
                      .toString(),
                  QStringLiteral("11|20.0|10.0|22|%1").arg(entrust));
        EXPECT_TRUE(form->BcStockCode1->CodeEdit()->text().isEmpty()) << "the ticket resets, prompt " << prompt;
    }
}

}  // namespace

namespace {

// The reset clears the counts; the next order's condition checks preset them again, under the
// same kind or another.
TEST_F(EnhancedEntry, AfterAQuoteConditionTheNextTicketsCountsArePresetAgain)
{
    ASSERT_TRUE(Open().isEmpty());
    // With both prompts off, any box at all is a complaint about the ticket. The texts of filling
    // and sending are therefore collected in one list that has to stay empty.
    form->Params.chkKCSecond = form->Params.chkKCSuccess = false;
    Kind("3");
    ASSERT_TRUE(Contract().isEmpty());
    QStringList boxes = Boxes([&] {
        Check(form->edtEntrustPrice, QStringLiteral("3880"));
        Check(form->edtEntrustAmount, QStringLiteral("2"));
        // The count of the first order is typed in, so the edit holds 2 until the reset clears it.
        // The next ticket shares this input, and a cleared count would refuse its order unless it
        // is preset again.
        Check(form->bcdt3, QStringLiteral("2"));
        Check(form->bcdtTriggerPrice, QStringLiteral("3875"));
    });
    form->Order.UsableDeposit = 1e12;
    boxes += Boxes([&] { form->btnYes->click(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(form->BcStockCode1->CodeEdit()->text().isEmpty()) << "placed and reset";
    Kind("7");
    ASSERT_TRUE(Contract().isEmpty());
    // No count is entered for the second ticket. Its two conditions need one each, so sending it
    // without a box shows that the checks filled both in.
    boxes = Boxes([&] {
        Check(form->edtEntrustPrice, QStringLiteral("3880"));
        Check(form->edtEntrustAmount, QStringLiteral("1"));
        Check(form->bcdtZYTrigger, QStringLiteral("3990"));
        Check(form->bcdtZSTrigger, QStringLiteral("3870"));
    });
    form->Order.UsableDeposit = 1e12;
    boxes += Boxes([&] { form->btnYes->click(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // One instruction in total means the take-profit and stop-loss order wrote its own. The quote
    // condition placed before it left nothing in this table.
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select count(*) from tfuturepredeepentrust")).toInt(), 1);
}

}  // namespace
