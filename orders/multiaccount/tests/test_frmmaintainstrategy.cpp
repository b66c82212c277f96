// The strategy editors in their maintenance window against the demo back office: the
// company page of the administrator, a split strategy that reaches the trade editor's picker,
// the trade editor's modes, and the account editor's weights, inversion and save mode.

#include "orders/multiaccount/frmmaintainstrategy.h"

#include "orders/multiaccount/frmmesentsplit.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmmespriceamount.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcelementpicker.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Returns the first column of the editor's strategy list in list order. It reads the data set and
// not the grid, so it works for any editor based on TfrmMESBase and includes the placeholder row
// that stands there while a new entry is open.
QStringList ListNames(TfrmMESBase* f)
{
    QStringList names;
    for (int r = 0; r < f->dsStrategy->rowCount(); ++r)
        names << f->dsStrategy->index(r, 0).data().toString();
    return names;
}

// As an input method commits it (key clicks carry only ASCII).
void Type(TBcEdit* e, const QString& text)
{
    // The old text is selected first because insert replaces a selection. Without that, the 20
    // typed later over a refused 15 would be added to it instead of taking its place.
    e->ValueEdit()->setFocus();
    e->ValueEdit()->selectAll();
    e->ValueEdit()->insert(text);
}

// The overall trigger of a split entry ticked and given 100 shares.
void Tick(TfrmMESEntSplit* split)
{
    // The box is ticked before its trigger is typed; the split test below checks the same order
    // for bonds, where the edit is no longer read-only after the tick.
    QTest::mouseClick(split->chkFairSplit, Qt::LeftButton);
    Type(split->bcFairSplit, QStringLiteral("100"));
}

// Fixture for the strategy windows. It loads the topmenurights store again once the desk is set up
// and before a window is made, and it gives the tests direct access to the back office's tables.
class MaintainStrategy : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("topmenurights"));
    }
    // Reads one value straight from the back office's database as text, so a check sees what was
    // really saved and not what the window still shows. Numbers come back as text too, hence the
    // comparisons with "0" and the like.
    QString Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
};

// Walks one company strategy through its whole life on the trade page: list, add, save, delete.
// The steps build on each other, since the delete works on the row that the save has just made
// current.
TEST_F(MaintainStrategy, TheAdministratorKeepsTheCompanysTradeStrategiesOnItsPage)
{
    ActAs(QStringLiteral("1"));
    TfrmMaintainStrategy w;
    // The scope is set before the window is shown. With scope 2 the account page is hidden and the
    // trade page comes up first; the other tests leave the scope alone and start on the account
    // page.
    w.SetScopeMode(2);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.pgcMain->isTabVisible(w.pgcMain->indexOf(w.tsfundStr)));
    EXPECT_EQ(w.pgcMain->ActivePage(), w.tsEntrustStr);
    EXPECT_TRUE(w.TradeForm->btnclose->isHidden());
    TfrmMESPriceAmount* trade = w.TradeForm;
    // The editor's list is ready some time after its page is shown, so the test runs the event
    // loop until Shown is set. Reading the list at once could find it empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trade->Shown; }));
    EXPECT_EQ(ListNames(trade), QStringList{QStringLiteral("公司平均分配")});
    EXPECT_EQ(testing_support::ShownTitles(trade->dbgridMes),
              QStringList({QStringLiteral("策略名称"), QStringLiteral("备注"), QStringLiteral("策略编号")}));
    // The query maps a strategy number of 0 to an empty text, as the grid does when it draws the
    // column. The expected text is taken from the table so that the check holds whichever number
    // the demo gives.
    EXPECT_EQ(testing_support::DrawnIn(trade->dbgridMes, trade->dsStrategy->index(0, 2)).text,
              Scalar(QStringLiteral("select case l_strategy_no when 0 then '' else l_strategy_no end from TSTRATEGYS "
                                    "where vc_strategy_name = '公司平均分配'")))
        << "the number, none for nought";
    EXPECT_TRUE(trade->lblIsCompany->isVisibleTo(trade));

    QTest::mouseClick(trade->btnAdd, Qt::LeftButton);
    // EditState is 1 while a strategy is being added, 2 while one is modified and 0 at rest. The
    // grid is disabled in the meantime, so the current row can't be changed under an open entry.
    EXPECT_EQ(trade->EditState, 1);
    EXPECT_FALSE(trade->dbgridMes->isEnabled());
    Type(trade->bcStrategyName, QStringLiteral("公司行情价"));
    trade->vc_price_mode->SetValue(QStringLiteral("2"));
    ASSERT_FALSE(trade->pnlHqPrice->isHidden());
    // Two quote levels with their shares, 13 at 60 and 1 at 40, which add up to 100. They are
    // saved as one text, each pair closed by a comma: "13|60,1|40,".
    trade->bcckrHq->LoadElements({{QStringLiteral("13"), TElementPickerValueType::epvtInteger, QStringLiteral("60")},
                                  {QStringLiteral("1"), TElementPickerValueType::epvtInteger, QStringLiteral("40")}});
    QStringList seen;
    // The answer is prepared before the click because the save opens a modal box and the click
    // returns after it has been answered.
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(trade->btnYes, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("策略保存成功。")});
    // Joins the two tables the save writes to, so one text shows the scope 2, the company number 1
    // and the quote prices together, and a missing detail row would leave it empty.
    EXPECT_EQ(Scalar(QStringLiteral("select s.c_oper_type || '|' || s.l_coperator_no || '|' || t.vc_price_hangqin from "
                                    "TSTRATEGYS s join TTRADESTRATEGY t on t.l_strategy_id = s.l_strategy_id where "
                                    "s.vc_strategy_name = '公司行情价'")),
              QStringLiteral("2|1|13|60,1|40,"));
    EXPECT_EQ(ListNames(trade).size(), 2);
    EXPECT_EQ(trade->EditState, 0);
    EXPECT_TRUE(trade->dbgridMes->isEnabled());

    // The new row is current: deleted after the question.
    ASSERT_EQ(trade->CurrentText("vc_strategy_name"), QStringLiteral("公司行情价"));
    seen.clear();
    // Two answers are prepared: one for the question and one for the message of success that
    // follows it.
    testing_support::AnswerBoxes(&seen, 2);
    QTest::mouseClick(trade->btnDelete, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("确认删除策略: [公司行情价]？"), QStringLiteral("策略删除成功。")}));
    // Deleting keeps the row and sets c_effect_type to '0'. The list leaves out such rows, which
    // is why the name is gone from it while the query still finds the strategy.
    EXPECT_EQ(Scalar(QStringLiteral("select c_effect_type from TSTRATEGYS where vc_strategy_name = '公司行情价'")),
              QStringLiteral("0"));
    EXPECT_EQ(ListNames(trade), QStringList{QStringLiteral("公司平均分配")});
}

// On the company page at 1366 × 768, in each amount and price mode, every shown picker of the
// trade editor has the height of its box and its whole caption, inside its group, over no
// other shown control; a hidden picker draws nothing.
TEST_F(MaintainStrategy, TheTradeEditorsPickersStandWholeInEveryMode)
{
    ActAs(QStringLiteral("1"));
    TfrmMaintainStrategy w;
    w.SetScopeMode(2);
    w.resize(1366, 768);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TfrmMESPriceAmount* trade = w.TradeForm;
    ASSERT_TRUE(QTest::qWaitFor([&] { return trade->Shown; }));
    QTest::mouseClick(trade->btnAdd, Qt::LeftButton);
    struct Case {
        const char *amount, *price;
    };
    // Amount mode and price mode decide together which pickers are shown. The four pairs mix
    // amount modes 1 and 4 with price modes 1, 2 and 3, and they are set one after another in the
    // same open entry, so each layout also has to recover from the one before.
    for (const Case& c : {Case{"1", "1"}, Case{"4", "1"}, Case{"1", "3"}, Case{"4", "2"}}) {
        SCOPED_TRACE(std::string(c.amount) + "/" + c.price);
        trade->vc_amount_mode->SetValue(QString::fromLatin1(c.amount));
        trade->vc_price_mode->SetValue(QString::fromLatin1(c.price));
        QCoreApplication::processEvents();
        for (TGroupBox* group : {trade->grpAmount, trade->grpPrice, trade->grpSplit}) {
            std::vector<QWidget*> shown;
            // Takes direct children only. The label and box inside a picker lie on top of the
            // picker by nature and would fail the overlap check; they are measured against their
            // picker further down.
            for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisibleTo(group))
                    shown.push_back(child);
            for (QWidget* child : shown) {
                SCOPED_TRACE(child->objectName().toStdString());
                EXPECT_TRUE(group->contentsRect().contains(child->geometry())) << "inside its group";
                for (QWidget* other : shown)
                    if (other != child) {
                        EXPECT_FALSE(child->geometry().intersects(other->geometry())) << other->objectName().toStdString();
                    }
                auto* picker = qobject_cast<TBaseControl*>(child);
                if (!picker)
                    continue;
                // The box takes the picker's width right of its label, at its own height inside the row.
                const QRect box = picker->Combo()->geometry();
                // QRect::right() is left + width - 1. In a picker 200 wide with a label of 80, the
                // box has to run from 80 to 199, so it neither covers the caption nor is cut at
                // the right edge.
                EXPECT_EQ(box.left(), picker->LabelWidth()) << "the whole box";
                EXPECT_EQ(box.right(), picker->width() - 1) << "the whole box";
                EXPECT_TRUE(picker->rect().contains(box)) << "the whole box";
                EXPECT_GE(box.height(), picker->Combo()->minimumSizeHint().height()) << "the whole box";
                const QRect label = picker->Label()->geometry();
                // The caption is whole when its label starts inside the picker, is at least as
                // wide as its text asks for and ends no further than the left edge of the box.
                EXPECT_GE(label.left(), 0) << "the whole caption";
                EXPECT_GE(label.width(), picker->Label()->sizeHint().width());
                EXPECT_LE(label.right(), picker->Combo()->geometry().left());
            }
        }
        for (TBaseControl* hidden : {trade->vc_amount_hangqin, trade->vc_price_shanghai, trade->vc_price_shenzhen})
            if (!hidden->isVisibleTo(trade)) {
                // The label is asked itself, besides its picker: a caption left behind by a hidden
                // picker would still be drawn over the row.
                EXPECT_FALSE(hidden->Label()->isVisible()) << hidden->objectName().toStdString();
            }
    }
}

// Covers the ways out of an entry for a trader who is not working on the company page: cancel, a
// change that isn't allowed, and a save that is refused.
TEST_F(MaintainStrategy, AddThenCancelLeavesTheListAndAFailedSaveKeepsTheEntry)
{
    TfrmMaintainStrategy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TfrmMESPriceAmount* trade = w.TradeForm;
    EXPECT_EQ(w.pgcMain->ActivePage(), w.tsfundStr);
    w.pgcMain->SetActivePage(w.tsEntrustStr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trade->Shown; }));
    const QStringList before = ListNames(trade);
    EXPECT_EQ(before, (QStringList{QStringLiteral("公司平均分配"), QStringLiteral("绝对数量限价"),
                                   QStringLiteral("持仓比例行情价"), QStringLiteral("行情量比例")}))
        << "scope 3: the company's and his own, by number";
    QTest::mouseClick(trade->btnAdd, Qt::LeftButton);
    // The new entry has a row of its own in the list before anything is saved. Cancelling has to
    // take it out again and leave the rows in their old order.
    EXPECT_EQ(ListNames(trade).size(), before.size() + 1) << "the placeholder row";
    QTest::mouseClick(trade->btnNo, Qt::LeftButton);
    EXPECT_EQ(ListNames(trade), before);

    // A company strategy is viewed here, not changed.
    QTest::mouseClick(trade->dbgridMes->viewport(), Qt::LeftButton, {},
                      trade->dbgridMes->visualRect(trade->dsStrategy->index(0, 0)).center());
    // Makes sure that the click reached the company's strategy. On another row the button would
    // start a modification and the box expected next wouldn't come.
    ASSERT_EQ(trade->CurrentText("vc_strategy_name"), QStringLiteral("公司平均分配"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(trade->btnModify, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("公司级策略不能在此处修改。")});

    // A name of 26 Chinese characters fits the edit but not the check; the entry stays.
    QTest::mouseClick(trade->btnAdd, Qt::LeftButton);
    // The check counts a Chinese character as two: 26 of them make 52, above the limit of 50,
    // while 25 would just fit.
    Type(trade->bcStrategyName, QString(26, QChar(0x7B56)));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(trade->btnYes, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("策略名称最多50个英文字符或25个中文。")});
    // After the refusal the entry is still in the adding state with its save button enabled, so
    // the trader can correct the name and press it again without losing the rest.
    EXPECT_EQ(trade->EditState, 1);
    EXPECT_TRUE(trade->btnYes->isEnabled());
    QTest::mouseClick(trade->btnNo, Qt::LeftButton);
    EXPECT_EQ(ListNames(trade), before);
}

// Follows a new split strategy from its editor into the picker of another form in the same window,
// with the rules for its trigger boxes on the way.
TEST_F(MaintainStrategy, ASavedSplitStrategyJoinsTheTradeEditorsPicker)
{
    TfrmMaintainStrategy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Both pages are opened in turn, because the test needs the trade editor loaded as well: its
    // picker has to exist before the save so that the new strategy can join it.
    w.pgcMain->SetActivePage(w.tsEntrustStr);
    w.pgcMain->SetActivePage(w.tsSplitStr);
    TfrmMESEntSplit* split = w.SplitForm;
    ASSERT_TRUE(QTest::qWaitFor([&] { return split->Shown && w.TradeForm->Shown; }));
    EXPECT_EQ(w.TradeForm->bcEntSplitName->Items(),
              (QStringList{QStringLiteral("0|无|0"), QStringLiteral("5|股票千股拆单|1")}));
    ASSERT_TRUE(split->chkFairGPSplit->isChecked()) << "the demo's split by stocks at 1,000";
    EXPECT_EQ(split->bcFairGPSplit->GetValue(), QStringLiteral("1000"));

    QTest::mouseClick(split->btnAdd, Qt::LeftButton);
    Type(split->bcStrategyName, QStringLiteral("债券拆单"));
    // By percent the captions and units follow and every box is cleared.
    split->bcSplitType->SetValue(QStringLiteral("2"));
    EXPECT_EQ(split->SplitType, 2);
    EXPECT_EQ(split->chkFairZQSplit->text(), QStringLiteral("债券类自动拆分触发比例:"));
    EXPECT_EQ(split->bcFairZQSplit->UnitCaption(), QStringLiteral("%"));
    split->bcSplitType->SetValue(QStringLiteral("1"));
    EXPECT_EQ(split->chkFairZQSplit->text(), QStringLiteral("债券类自动拆分触发股数:"));
    QTest::mouseClick(split->chkFairZQSplit, Qt::LeftButton);
    EXPECT_FALSE(split->bcFairZQSplit->ReadOnly());
    // A bond trigger has to be a multiple of 10: 15 is refused with the message below and 20 is
    // taken. The refusal leaves the entry open, and the test goes on in it.
    Type(split->bcFairZQSplit, QStringLiteral("15"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(split->btnYes, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("债券类自动拆分触发股数必须为10的整数倍!")});
    Type(split->bcFairZQSplit, QStringLiteral("20"));
    // Checking the overall box unchecks the class.
    QTest::mouseClick(split->chkFairSplit, Qt::LeftButton);
    EXPECT_FALSE(split->chkFairZQSplit->isChecked());
    // The rule works in both directions: the overall box and a class box exclude each other,
    // whichever is ticked last. The entry is then saved with the bond trigger.
    QTest::mouseClick(split->chkFairZQSplit, Qt::LeftButton);
    EXPECT_FALSE(split->chkFairSplit->isChecked());
    Type(split->bcFairZQSplit, QStringLiteral("20"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(split->btnYes, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("策略保存成功。")});
    // The back office gives the new strategy its number, so the number is looked up by name and
    // used to find the detail row and the picker's item.
    const QString id = Scalar(QStringLiteral("select l_strategy_id from TSTRATEGYS where vc_strategy_name = '债券拆单'"));
    // The text is the overall flag 0, the bond flag 1 and the bond trigger 20, which gives
    // "01|20".
    EXPECT_EQ(Scalar(QStringLiteral("select c_fairsplit || c_zqsplit || '|' || en_zqsplit from TSPLITAMTSTRATEGY where "
                                    "l_strategy_id = ") +
                     id),
              QStringLiteral("01|20"));
    EXPECT_TRUE(w.TradeForm->bcEntSplitName->Items().contains(id + QStringLiteral("|债券拆单|0")));
}

// Pending entries are asked about at close in the order account, trade, split; "否" drops them.
TEST_F(MaintainStrategy, ClosingAsksAboutThePendingEntriesInTheirOrder)
{
    TfrmMaintainStrategy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Each page is activated once so that its form gets loaded; the wait that follows needs all
    // three.
    for (TTabSheet* page : {w.tsEntrustStr, w.tsSplitStr, w.tsfundStr})
        w.pgcMain->SetActivePage(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TradeForm->Shown && w.SplitForm->Shown && w.AccountForm->Shown; }));
    // The entries are started in the order split, trade, account, the reverse of the order in
    // which the questions are expected. The questions therefore can't simply be following the
    // order in which the entries were begun.
    const std::pair<TfrmMESBase*, const char*> pending[] = {
        {w.SplitForm, "拆单甲"}, {w.TradeForm, "交易乙"}, {w.AccountForm, "账户丙"}};
    for (const auto& [form, name] : pending) {
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
        Type(form->bcStrategyName, QString::fromUtf8(name));
    }
    Tick(w.SplitForm);
    QStringList seen;
    // Notes the question's first line and presses the box's own "否" button, so the closing goes on
    // without saving that entry.
    const auto no = [&seen](QWidget* box) {
        seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnNo")), Qt::LeftButton);
    };
    // The three questions come one after another inside a single call of FormCloseQuery. Each
    // handler therefore sets up the next one, handing it the box still open, before it presses
    // "否"; after the press it would be too late.
    testing_support::WhenModal([&](QWidget* a) {
        testing_support::WhenModal(
            [&](QWidget* b) {
                testing_support::WhenModal(no, b);
                no(b);
            },
            a);
        no(a);
    });
    // Answering "否" three times still allows the window to close: refusing to save is not the same
    // as cancelling the close.
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("确定更新策略[账户丙]的设置?"), QStringLiteral("确定更新策略[交易乙]的设置?"),
                           QStringLiteral("确定更新策略[拆单甲]的设置?")}));
    for (const auto& [form, name] : pending)
        EXPECT_EQ(form->EditState, 0) << name;
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from TSTRATEGYS where vc_strategy_name in ('拆单甲', '交易乙', '账户丙')")),
        QStringLiteral("0"));
}

// Price mode "4" takes its price from the amount's quote level, so it makes sense only together
// with amount mode "4". The test moves between strategies with and without it and then changes the
// amount mode by hand.
TEST_F(MaintainStrategy, TheTradeEditorOffersQuoteLevelPricesOnlyWithQuoteLevelAmounts)
{
    TfrmMESPriceAmount f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Shown; }));
    const QString level = QStringLiteral("4|由委托数量决定");
    // The demo's "持仓比例行情价": price by quotes 13 at 60, 1 at 40.
    ASSERT_TRUE(f.qryStrategy->Locate(QStringLiteral("l_strategy_id"), 3));
    // The test calls the after-scroll handler itself once Locate has moved to the strategy, then
    // reads the edits that the handler fills from the row.
    f.qryStrategyAfterScroll();
    EXPECT_EQ(f.vc_price_mode->GetValue(), QStringLiteral("2"));
    EXPECT_FALSE(f.pnlHqPrice->isHidden());
    EXPECT_EQ(f.BuildQuotePriceText(), QStringLiteral("13|60,1|40,"));
    EXPECT_FALSE(f.vc_price_mode->Items().contains(level));
    ASSERT_TRUE(f.qryStrategy->Locate(QStringLiteral("l_strategy_id"), 4));
    f.qryStrategyAfterScroll();
    EXPECT_EQ(f.vc_amount_mode->GetValue(), QStringLiteral("4"));
    EXPECT_TRUE(f.vc_price_mode->Items().contains(level));
    EXPECT_EQ(f.vc_price_mode->GetValue(), QStringLiteral("4"));
    EXPECT_FALSE(f.vc_amount_hangqin->isHidden());
    // Leaving amount mode 4 has to do three things at once: take the item out of the price list,
    // move the price mode that used it back to "1" and hide the quote level of the amount.
    f.vc_amount_mode->SetValue(QStringLiteral("1"));
    EXPECT_FALSE(f.vc_price_mode->Items().contains(level));
    EXPECT_EQ(f.vc_price_mode->GetValue(), QStringLiteral("1")) << "leaving amount mode 4 drops its price mode";
    EXPECT_TRUE(f.vc_amount_hangqin->isHidden());
}

// Adds two helpers for the account tree. They find a unit and its weight by the unit's number, so
// the tests don't depend on the order or the folding of the rows.
class AccountStrategy : public MaintainStrategy {
protected:
    int VisibleRowOf(TfrmMESFundInfo& f, int AssetId)
    {
        // RowAt returns null past the last shown row, which ends the loop. A unit that isn't found
        // is reported as a failure and gives -1.
        for (int r = 0; f.RowAt(r); ++r)
            if (f.qrytreeFundRight->GetNodeInteger(f.qrytreeFundRight->FindField(QStringLiteral("l_asset_id")),
                                                   f.RowAt(r)) == AssetId)
                return r;
        ADD_FAILURE() << "no row of unit " << AssetId;
        return -1;
    }
    std::vector<TAccountWeight> Weights(TfrmMESFundInfo& f)
    {
        // Sorted by unit number, so that indexes 0 to 3 stand for units 71, 72, 81 and 82 in every
        // test, whatever order the tree lists them in.
        std::vector<TAccountWeight> w = f.AccountWeights();
        std::sort(w.begin(), w.end(), [](const auto& a, const auto& b) { return a.AssetId < b.AssetId; });
        return w;
    }
};

// Reads the weights of a stored strategy, then changes them in modify mode. The grid must not be
// editable before btnModify has been pressed.
TEST_F(AccountStrategy, TheStrategysWeightsAndAnInversionOverTheRest)
{
    TfrmMESFundInfo f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Shown; }));
    std::vector<TAccountWeight> w = Weights(f);
    ASSERT_EQ(w.size(), 4u) << "the type 8 accounts 7 and 8, each with two units";
    // The shares of units 71, 72, 81 and 82, which add up to 100.
    const double shares[] = {20, 20, 40, 20};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(w[i].Ticked) << i;
        EXPECT_DOUBLE_EQ(w[i].Real, shares[i]) << i;
    }
    EXPECT_FALSE(f.AccountGridEditable());
    ASSERT_TRUE(f.btnModify->isEnabled());
    ASSERT_TRUE(f.btnModify->isVisible());
    QTest::mouseClick(f.btnModify, Qt::LeftButton);
    ASSERT_EQ(f.EditState, 2);
    ASSERT_TRUE(f.AccountGridEditable());
    // Units 81 and 82 unticked by hand, the tick going through the window's message, then
    // "反选": only they are ticked, 2 to 1.
    for (int asset : {81, 82})
        f.ClickTick(VisibleRowOf(f, asset));
    QCoreApplication::processEvents();
    w = Weights(f);
    ASSERT_FALSE(w[2].Ticked || w[3].Ticked);
    f.actFundSelectInvert->trigger();
    w = Weights(f);
    EXPECT_FALSE(w[0].Ticked || w[1].Ticked);
    ASSERT_TRUE(w[2].Ticked && w[3].Ticked);
    // Units 81 and 82 had 40 and 20. Shared out again over the ticked units alone, they come to 40
    // / 60 = 66.6667 and 20 / 60 = 33.3333, rounded to four decimals.
    EXPECT_DOUBLE_EQ(w[2].Real, 66.6667);
    EXPECT_DOUBLE_EQ(w[3].Real, 33.3333);
    EXPECT_DOUBLE_EQ(w[0].Real, 20) << "unticked rows keep their share";
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    // The limit itself is already too much: 1,000,000 is refused, since a weight has to be less
    // than that.
    EXPECT_FALSE(f.TypeWeight(1, QStringLiteral("1000000")));
    EXPECT_EQ(seen, QStringList{QStringLiteral("帐户权重必须小于1000,000。")});
}

// Here the window is used to save weights that another part of the program hands over, and no
// account strategy exists that could fill the form instead.
TEST_F(AccountStrategy, SaveModeWithoutAStrategyKeepsThePresetsAndTheNameEditable)
{
    // Marks every strategy of type '1' the way a delete does, so the window opens on an empty
    // list.
    bo_.exec(QStringLiteral("update TSTRATEGYS set c_effect_type = '0' where c_strategy_type = '1'"));
    TfrmMESFundInfo f;
    f.SetStrategyMode(3);
    // The result tells how the presets were taken: 1 for an empty list, 0 for a list accepted, and
    // -1 once the form has left this mode, as the last line checks.
    EXPECT_EQ(f.SetPresetWeights({}), 1);
    EXPECT_EQ(f.SetPresetWeights({{7, 71, 1}, {7, 72, 1}, {8, 81, 2}}), 0);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Shown; }));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("帐户策略保存"));
    std::vector<TAccountWeight> w = Weights(f);
    ASSERT_EQ(w.size(), 4u);
    // The presets are relative weights 1, 1 and 2 with a sum of 4, which gives 25, 25 and 50
    // percent. Unit 82 isn't among them and stays unticked.
    EXPECT_DOUBLE_EQ(w[0].Real, 25);
    EXPECT_DOUBLE_EQ(w[1].Real, 25);
    EXPECT_DOUBLE_EQ(w[2].Real, 50);
    EXPECT_FALSE(w[3].Ticked);
    EXPECT_FALSE(f.bcStrategyName->ReadOnly());
    Type(f.bcStrategyName, QStringLiteral("本单账户"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    QTest::mouseClick(f.btnYes, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("策略保存成功。")});
    // The inner select sorts by unit before group_concat joins the rows, so the text has a fixed
    // order. Unit 82 has no row because it was not ticked.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(t.l_asset_id || ':' || t.en_real_weight, ',') from (select * from "
                                    "TFUNDSTRATEGY order by l_asset_id) t join TSTRATEGYS s on s.l_strategy_id = "
                                    "t.l_strategy_id where s.vc_strategy_name = '本单账户'")),
              QStringLiteral("71:25,72:25,81:50"))
        << "account rows only";
    // A successful save ends the save mode: the form goes over to mode 1, where presets are
    // refused.
    EXPECT_EQ(f.FormMode, 1);
    EXPECT_EQ(f.SetPresetWeights({{7, 71, 1}}), -1);
}

}  // namespace
