// The futures modify window over a real back office as lina: her pre-entrusts' working
// entrusts loaded with their figures, the entry rules, the shared margin and closable amounts,
// the replacement sent and answered, and the entrust view's withdraw and modify.

#include "futures/preentrust/frmfutureentrustmodify.h"
#include "futures/preentrust/frmfuturepreentrustview.h"

#include "backoffice/core/serviceregistry.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace futures;
using testing_support::AnswerBoxes;
using testing_support::RefuseBoxesDuring;

// Drives the modify window through its grid model and its OK button over a back office that
// answers the services, and reads the outcome from the window's dataset, the boxes raised and the
// tentrusts table. A case names the entrusts as one comma-joined list, makes a serial's row
// current before it reads or edits, and types through the model as the grid does. Entrusts that a
// case adds or services it scripts have to be in place before the window opens, because the load
// picks them up. Another case drives the entrust view instead, whose filter points at a selection
// held by the test. Boxes are modal, so the helper that answers them is armed around or ahead of
// the action.
class EntrustModify : public ViewDesk {
protected:
    void SetUp() override
    {
        // The base goes first: the skin directory used below comes from skin_, which this fixture
        // does not create itself.
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        // The folder's name is the number given to ActAs, 3, so the two change together if the
        // fixture acts as another operator. mkpath also succeeds when the folder is already there.
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        // Names the cached tables to renew. A case that changes a table by SQL later has to
        // refresh it again by name, as the trader-flag case does with toperator.
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tfuturekind,tfuturepriceinterval,tentruststockholder,tdictionary,"
                                       "tentrustdirection,tentrustpricetype,tmarketinfo,tcompanyinfo,tsysparameter"));
    }
    // The entrust store is reached through free functions and is not owned by the fixture, so it
    // is freed here after each case and the next one does not start on it. It goes before the base
    // takes the desk down.
    void TearDown() override
    {
        orders::FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
    // The serials are set before show(), so the window has them when it appears. The caller owns
    // the window, which is why its rows can still be read after it has closed with a result. Both
    // kinds come back as the base pointer, to which the Lite pointer converts.
    std::unique_ptr<TfrmFutureEntrustModify> Open(const QString& Serials, bool Lite = false)
    {
        auto w = Lite ? std::make_unique<TfrmFutureEntrustModifyLite>() : std::make_unique<TfrmFutureEntrustModify>();
        w->SetEntrustSerials(Serials);
        w->show();
        return w;
    }
    // The row of a serial made current.
    static void Go(TfrmFutureEntrustModify& w, int Serial)
    {
        // A fatal assertion needs a void function and leaves Go, not the case that called it; the
        // serial in the message tells which lookup failed.
        ASSERT_TRUE(w.kwqrybase->Locate(QStringLiteral("l_entrust_serial_no"), double(Serial))) << Serial;
    }
    // Reading moves the window's current row to Serial and leaves it there. Some checks depend on
    // that and read a field directly after a Num or Str of the same serial; a read of another
    // serial in between would change what they see.
    static double Num(TfrmFutureEntrustModify& w, int Serial, const char* Field)
    {
        Go(w, Serial);
        return w.kwqrybase->FieldByName(QLatin1String(Field)).AsFloat();
    }
    static QString Str(TfrmFutureEntrustModify& w, int Serial, const char* Field)
    {
        Go(w, Serial);
        return w.kwqrybase->FieldByName(QLatin1String(Field)).AsString();
    }
    // What the operator types into a cell of the row, as the grid hands it over; the boxes it
    // raises are read and refused.
    static QStringList Type(TfrmFutureEntrustModify& w, int Serial, const char* Field, const QString& Text)
    {
        Go(w, Serial);
        // RecNo counts from 1 and the model's rows from 0, so record 2 is row 1. The field's index
        // serves as the column, which holds as long as the model lists the fields in dataset
        // order.
        const int row = w.kwqrybase->RecNo() - 1;
        const int column = w.kwqrybase->FieldByName(QLatin1String(Field)).Index();
        QAbstractItemModel* m = w.dbgrdhEntrust->model();
        QStringList seen = RefuseBoxesDuring([&] { m->setData(m->index(row, column), Text, Qt::EditRole); });
        QCoreApplication::processEvents();  // the posted availability
        // Keeps the first line of each box, so a case can compare the exact sentence without the
        // lines after it. A text without a line break stays whole.
        for (QString& s : seen)
            s = s.section(QLatin1Char('\n'), 0, 0);
        return seen;
    }
    // Writes straight into the dataset and not through the grid model, for figures the cases
    // prepare themselves, such as the price limits and the sell unit. Post ends the edit, so the
    // row is not left in edit state for the next Type.
    static void SetField(TfrmFutureEntrustModify& w, int Serial, const char* Field, const QVariant& Value)
    {
        Go(w, Serial);
        w.kwqrybase->Edit();
        w.kwqrybase->FieldByName(QLatin1String(Field)).SetValue(Value);
        w.kwqrybase->Post();
    }
    void Entrust(int Serial, const char* Inter, const char* Code, const char* Direction, double Price, int Amount)
    {
        // The date is today's by the database's local time, so the row belongs to the current day
        // whenever the test runs. The %Y, %m and %d of strftime survive the arg() calls, since
        // those replace just % followed by a digit: %1 the serial, %2 to %4 the three codes, %5
        // the price, %6 the amount.
        bo_.exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                                "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                                "vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, "
                                "en_entrust_price, l_entrust_amount, c_entrust_status, c_launch_flag, c_invest_type) "
                                "values (%1, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 93000, 12348, 3, 3, "
                                "31, 311, '%2', '7', '%3', 'F880100003', '0018', '%4', '2', %5, %6, '2', 'J', 'a')")
                     .arg(Serial)
                     .arg(QLatin1String(Inter), QLatin1String(Code), QLatin1String(Direction))
                     .arg(Price)
                     .arg(Amount));
    }
};

TEST_F(EntrustModify, HerEntrustsLoadSelectedWithTheirFigures)
{
    // The blank after the first comma is deliberate: three rows must still load, so an item of the
    // list may have blanks around it.
    auto w = Open(QStringLiteral("12342, 12521,12522"), true);
    ASSERT_EQ(w->kwqrybase->RecordCount(), 3);
    for (int serial : {12342, 12521, 12522}) {
        SCOPED_TRACE(serial);
        Go(*w, serial);
        EXPECT_TRUE(w->kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean());
        EXPECT_EQ(Str(*w, serial, "c_changed"), QStringLiteral("0"));
        EXPECT_EQ(Str(*w, serial, "vc_price_type_name"), QStringLiteral("限价"));
    }
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_ratio"), 0.12);
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_price_interval"), 0.2);
    // Amount times price times 300 times the ratio checked above: 2 * 3950 * 300 * 0.12 = 284,400.
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_cash_deposit"), 2 * 3950.0 * 300 * 0.12);
    EXPECT_GT(Num(*w, 12521, "l_enable_amount"), 0) << "her unit's margin opens more";
    // Shanghai's close of today: her one lot of today (3 held, 2 of them from yesterday)
    EXPECT_EQ(Str(*w, 12522, "c_open_direction"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(Num(*w, 12522, "l_yes_long_amount"), 2);
    EXPECT_DOUBLE_EQ(Num(*w, 12522, "l_enable_amount"), 1);
    EXPECT_EQ(Str(*w, 12522, "vc_buysale_name"), QStringLiteral("卖出"));
    EXPECT_EQ(Str(*w, 12522, "vc_openclose_name"), QStringLiteral("平仓(今)"));
    EXPECT_EQ(Str(*w, 12522, "vc_market_name"), QStringLiteral("上期所"));
    // the contracts' names drawn whole, the longest included
    QCoreApplication::processEvents();
    const int name = w->kwqrybase->FieldByName(QStringLiteral("vc_stock_name")).Index();
    for (int row = 0; row < 3; ++row) {
        const QModelIndex at = w->dbgrdhEntrust->model()->index(row, name);
        // The cell has to be in view before its painting can be read. A column too narrow for the
        // name would draw a shortened text, which then differs from the model's.
        w->dbgrdhEntrust->scrollTo(at);
        EXPECT_EQ(testing_support::DrawnIn(w->dbgrdhEntrust, at).text, at.data().toString()) << row;
    }
}

TEST_F(EntrustModify, TheEntryRulesOfPriceAmountAndPriceType)
{
    auto w = Open(QStringLiteral("12521"));
    SetField(*w, 12521, "en_up_price", 3960.0);
    SetField(*w, 12521, "en_down_price", 0.0);
    // The steps build on each other, so their order matters: price, amount and changed are the
    // row's state after the step, also after a refusal, which leaves the previous values. With a
    // tick of 0.2, 3950.1 is 19750.5 ticks and is refused, while 3950.2 is 19751 and is stored.
    // Typing 3,950 shows that grouping commas are read, and as it equals the loaded price the
    // changed mark goes back to 0.
    const struct {
        const char* field;
        const char* text;
        const char* refusal;  // empty: stored
        double price, amount;
        const char* changed;
    } steps[] = {
        {"en_entrust_price", "3950.1", "委托价格必须是最小价差[0.200]的整数倍。", 3950, 2, "0"},
        {"en_entrust_price", "abc", "请输入正确的委托价格。", 3950, 2, "0"},
        {"en_entrust_price", "0", "委托价格必须大于零。", 3950, 2, "0"},
        {"en_entrust_price", "3950.2", "", 3950.2, 2, "1"},
        // the limit-up only (a limit-down of 0 is none): asked, and No keeps the price
        {"en_entrust_price", "3970", "委托价格在涨跌停范围[0.0-3,960.0]之外，是否继续？", 3950.2, 2, "1"},
        {"en_entrust_price", "10.0", "", 10, 2, "1"},
        {"en_entrust_price", "3,950", "", 3950, 2, "0"},
        {"l_entrust_amount", "0", "委托数量必须大于零。", 3950, 2, "0"},
        {"l_entrust_amount", "3", "", 3950, 3, "1"},
        {"l_entrust_amount", "2", "", 3950, 2, "0"},  // back to the loaded values: unmarked
        {"vc_price_type_name", "对手价", "请输入合法的价格类型。", 3950, 2, "0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.text);
        const QStringList seen = Type(*w, 12521, s.field, QString::fromUtf8(s.text));
        // The whole list is compared, so a second box after the expected one fails the step, and a
        // step that stores its value must raise none.
        EXPECT_EQ(seen, *s.refusal ? QStringList{QString::fromUtf8(s.refusal)} : QStringList());
        EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_entrust_price"), s.price);
        EXPECT_DOUBLE_EQ(Num(*w, 12521, "l_entrust_amount"), s.amount);
        EXPECT_EQ(Str(*w, 12521, "c_changed"), QLatin1String(s.changed));
        EXPECT_TRUE(w->kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean()) << "the row stays selected";
    }
    // cut to a sell unit of 5
    SetField(*w, 12521, "l_sale_unit", 5.0);
    // 7 holds one whole unit of 5, so 5 is stored without a box; against the loaded 2 that is a
    // change and the row is marked.
    EXPECT_TRUE(Type(*w, 12521, "l_entrust_amount", QStringLiteral("7")).isEmpty());
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "l_entrust_amount"), 5);
    EXPECT_EQ(Str(*w, 12521, "c_changed"), QStringLiteral("1"));
    EXPECT_TRUE(Type(*w, 12521, "l_entrust_amount", QStringLiteral("10")).isEmpty());
    // The unit goes back to 1 before 2 is typed, because 2 is no multiple of 5.
    SetField(*w, 12521, "l_sale_unit", 1.0);
    EXPECT_TRUE(Type(*w, 12521, "l_entrust_amount", QStringLiteral("2")).isEmpty());
    // a market price keeps the limit price aside and shows the last; back restores it
    EXPECT_TRUE(Type(*w, 12521, "vc_price_type_name", QStringLiteral("市价")).isEmpty());
    EXPECT_EQ(Str(*w, 12521, "c_price_type"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_entrust_price"), Num(*w, 12521, "en_last_price"));
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_entrust_price_pre"), 3950);
    EXPECT_EQ(Str(*w, 12521, "c_changed"), QStringLiteral("1"));
    // The dataset holds the last price at this point, as checked above; what has to be empty is
    // the text the model shows for it. So the cell is read through the model and not through the
    // field.
    const int price = w->kwqrybase->FieldByName(QStringLiteral("en_entrust_price")).Index();
    EXPECT_EQ(w->dbgrdhEntrust->model()->index(w->kwqrybase->RecNo() - 1, price).data().toString(), QString())
        << "no price shown for a market type";
    EXPECT_EQ(Type(*w, 12521, "en_entrust_price", QStringLiteral("3950")),
              QStringList{QStringLiteral("市价委托不能修改委托价格。")});
    EXPECT_TRUE(Type(*w, 12521, "vc_price_type_name", QStringLiteral("限价")).isEmpty());
    // The limit price set aside comes back, and since price, amount and type are then the loaded
    // ones again, the mark is cleared as well.
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "en_entrust_price"), 3950);
    EXPECT_EQ(Str(*w, 12521, "c_changed"), QStringLiteral("0"));
}

TEST_F(EntrustModify, AnEditGivesItsNewFigureToTheRowsThatShareIt)
{
    Entrust(12601, "IF2703ZJ", "IF2703", "X", 3930, 1);  // another short open of her unit
    Entrust(12602, "IF2701ZJ", "IF2701", "V", 3900, 1);  // a long open: not of the same direction
    Entrust(12603, "IF2703ZJ", "IF2703", "Y", 3900, 1);  // two closes of her 2 short IF2703 lots
    Entrust(12604, "IF2703ZJ", "IF2703", "Y", 3890, 1);
    // Opened after the inserts, because the window is to load those rows together with the seeded
    // 12521.
    auto w = Open(QStringLiteral("12521,12601,12602,12603,12604"));
    // Both figures are read before the edit, to compare the rows with afterwards.
    const double shortOpens = Num(*w, 12601, "l_enable_amount"), longOpens = Num(*w, 12602, "l_enable_amount");
    ASSERT_GT(shortOpens, 1);
    // one lot more on 12521 takes one lot's margin from the unit
    EXPECT_TRUE(Type(*w, 12521, "l_entrust_amount", QStringLiteral("3")).isEmpty());
    // The margin of one lot at the edited entrust's price: 3950 * 300 * 0.12 = 142,200.
    const double lot = 3950.0 * 300 * 0.12;
    // The edit from 2 to 3 lots lowers the balance on 12601, a short open like 12521, while 12602
    // keeps the one it had. The gap between the two rows is therefore exactly one lot's margin,
    // whatever the unit's balance is.
    EXPECT_NEAR(Num(*w, 12601, "en_enable_balance"), Num(*w, 12602, "en_enable_balance") - lot, 1e-6);
    EXPECT_LE(Num(*w, 12601, "l_enable_amount"), shortOpens);
    EXPECT_DOUBLE_EQ(Num(*w, 12602, "l_enable_amount"), longOpens) << "the long open is not of the edited direction";
    // a close of one more lot leaves the other close of the side what is still free
    const double closable = Num(*w, 12604, "l_enable_amount");
    EXPECT_TRUE(Type(*w, 12603, "l_entrust_amount", QStringLiteral("2")).isEmpty());
    EXPECT_DOUBLE_EQ(Num(*w, 12604, "l_enable_amount"), closable - 1);
    // beyond what the side can close
    EXPECT_EQ(Type(*w, 12604, "l_entrust_amount", QStringLiteral("9")),
              QStringList{QStringLiteral("委托数量[9]大于可平数量[%1]。").arg(qint64(closable))});
}

TEST_F(EntrustModify, TheEditedEntrustIsReplacedAndTheWindowClosesOnTheResult)
{
    auto w = Open(QStringLiteral("12342,12521"));
    // Both switches are set here because the case counts on two boxes: the confirmation before
    // sending and the result after it.
    w->FConfirmFirst = w->FShowResult = true;
    // 12521 is changed and then typed back to its loaded price and amount, so it ends unmarked.
    // That makes it the row which must not be sent, beside 12342, which stays changed.
    EXPECT_TRUE(Type(*w, 12521, "en_entrust_price", QStringLiteral("3950.2")).isEmpty());
    EXPECT_EQ(Type(*w, 12521, "l_entrust_amount", QStringLiteral("3")), QStringList());
    EXPECT_DOUBLE_EQ(Num(*w, 12521, "l_entrust_amount"), 3);
    EXPECT_TRUE(Type(*w, 12521, "l_entrust_amount", QStringLiteral("2")).isEmpty());
    EXPECT_TRUE(Type(*w, 12521, "en_entrust_price", QStringLiteral("3950")).isEmpty());
    EXPECT_TRUE(Type(*w, 12342, "en_entrust_price", QStringLiteral("3905.2")).isEmpty());
    EXPECT_TRUE(Type(*w, 12342, "l_entrust_amount", QStringLiteral("2")).isEmpty());
    QStringList seen;
    // Armed before the click, which does not return until the modal boxes are answered. The texts
    // recorded in this form begin with the box's title and a bar, and the checks below rely on
    // that.
    AnswerBoxes(&seen, 2, w.get(), true);
    w->btnYes->click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("委托修改确认|")) && seen[0].contains(QStringLiteral("委托序号：12342")))
        << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("3,905.00 -> 3,905.20")) && seen[0].contains(QStringLiteral("1 -> 2")))
        << seen[0].toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("信息提示|"))) << seen[1].toStdString();
    EXPECT_EQ(w->result(), int(mrOk));
    // The comma operator makes 12521 current first and then reads its flag, so the flag does not
    // come from the row that was current after the click.
    EXPECT_FALSE((Go(*w, 12521), w->kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean()))
        << "the unchanged row was unticked and not sent";
    const qint64 replacement = qint64(Num(*w, 12342, "l_entrust_modify_no"));
    ASSERT_GT(replacement, 0);
    EXPECT_EQ(Str(*w, 12342, "c_changed"), QStringLiteral("0"));
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select l_entrust_amount || '@' || en_entrust_price from tentrusts where "
                                         "l_entrust_serial_no = ?"),
                          {replacement})
                  .toString(),
              QStringLiteral("2@3905.2"));
}

// The margin query failing as the window opens: said once for the load, and an opening entrust of
// the unit may then only give margin back: more lots are refused with the unit named, fewer go.
TEST_F(EntrustModify, AFailedMarginQueryLetsAnOpeningEntrustOnlyGiveMarginBack)
{
    Entrust(99001, "IF2701ZJ", "IF2701", "V", 3900, 2);
    Entrust(99002, "IF2701ZJ", "IF2701", "V", 3901, 2);
    // The service must fail before the window opens, since the margin is queried during the load.
    bo_.office().failService(QStringLiteral("svc_if_balance"), 5, QStringLiteral("保证金服务暂停"));
    std::unique_ptr<TfrmFutureEntrustModify> w;
    // The events are processed inside the guarded call, so a box raised by posted work is recorded
    // too. Two entrusts of the same unit must still give one box.
    const QStringList opened = RefuseBoxesDuring([&] {
        w = Open(QStringLiteral("99001,99002"));
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(opened.size(), 1) << opened.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("查询可用保证金失败:"))) << opened[0].toStdString();
    ASSERT_EQ(w->kwqrybase->RecordCount(), 2);
    w->FBuyCheck = QStringLiteral("1");  // the company checks the margin of openings
    EXPECT_EQ(Type(*w, 99001, "l_entrust_amount", QStringLiteral("3")),
              QStringList{QStringLiteral("单元[安心债券-主单元]的可用保证金未能查询，不能增加委托占用保证金。")});
    EXPECT_DOUBLE_EQ(Num(*w, 99001, "l_entrust_amount"), 2);
    EXPECT_TRUE(Type(*w, 99001, "l_entrust_amount", QStringLiteral("1")).isEmpty());
    EXPECT_DOUBLE_EQ(Num(*w, 99001, "l_entrust_amount"), 1);
}

// The view's actions on the rows of her triggered single: what each refuses, by status and by
// the trader flag, before anything is sent or opened.
TEST_F(EntrustModify, TheViewsActionsRefuseByStatusAndTraderFlag)
{
    std::unique_ptr<TfrmFuturePreEntrustViewRoot> root(CreatePreEntrustViewRoot(nullptr));
    root->show();
    TfrmFuturePreEntrustViewLeaf* leaf = root->PreLeaf();
    // The leaf's first load ends asynchronously. The selection is set after it, so that the reload
    // below fills the list from a loaded store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaf->Registered(); }, 20000));
    TPreEntrustSelection selection{{12348, u"12341,12342,12521,12522"_qs}};
    root->SelectionSerials = u"12341,12342,12521,12522"_qs;
    // The root gets the address of the case's own vector, which must stay alive as long as the
    // root may reload its leaf.
    root->SelectedPreEntrusts = &selection;
    root->ReloadLeaf(nullptr);
    ASSERT_EQ(leaf->cdsMain->RecordCount(), 4);
    // Making the record current in the dataset is not enough: the actions are meant for the grid's
    // selection, so the old one is cleared and the record's row selected, RecNo minus 1.
    const auto choose = [&](int Serial) {
        ASSERT_TRUE(leaf->cdsMain->Locate(u"l_entrust_serial_no"_qs, Serial));
        leaf->grdMain->selectionModel()->clearSelection();
        leaf->grdMain->selectRow(leaf->cdsMain->RecNo() - 1);
    };
    const auto first = [](const QStringList& seen) {
        return seen.isEmpty() ? QString() : seen.front().section(QLatin1Char('\n'), 0, 0);
    };
    const struct {
        int serial;
        int key;
        const char* starts;  // the first box's text begins so
    } cases[] = {
        {12341, Qt::Key_Delete, "委托[12341],当前委托状态为["},  // finished: nothing to withdraw
        {12341, Qt::Key_F8, "委托[12341],当前委托状态为["},
        {12522, Qt::Key_Delete, "委托[12522],当前委托状态为["},  // not yet reported: nothing to withdraw
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        choose(c.serial);
        const QStringList seen = RefuseBoxesDuring([&] { QTest::keyClick(leaf->grdMain, Qt::Key(c.key)); });
        ASSERT_EQ(seen.size(), 1);
        if (*c.starts)
            EXPECT_TRUE(first(seen).startsWith(QString::fromUtf8(c.starts))) << first(seen).toStdString();
        else
            EXPECT_FALSE(first(seen).contains(u"不允许"_qs)) << first(seen).toStdString();
    }
    // 12522 still has its old status in the database, which shows that the refusal came before any
    // request was carried out.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(u"select c_entrust_status from tentrusts where l_entrust_serial_no = 12522"_qs)
                  .toString(),
              u"2"_qs)
        << "nothing sent";
    // not a trader: every action says so first
    bo_.exec(u"update toperator set c_trader_flag = '0' where l_operator_no = 3"_qs);
    // The flag was changed in the database alone; the refresh brings it into the cached table.
    RefreshMemStore(u"toperator"_qs);
    choose(12342);
    for (const auto& act :
         std::vector<std::function<void()>>{[&] { leaf->btnWithDraw->click(); }, [&] { leaf->btnWithDrawAll->click(); },
                                            [&] { QTest::keyClick(leaf->grdMain, Qt::Key_F8); }}) {
        const QStringList seen = RefuseBoxesDuring(act);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(first(seen), u"进行此操作，需要交易员权限。"_qs);
    }
    // Locals are destroyed in reverse order, so selection would go before root, which still holds
    // its address. Resetting root here ends that use first.
    root.reset();
}

// The answers as the back office could give them, scripted: what the window tells and keeps.
TEST_F(EntrustModify, TheAnswerRowsDecideTheResultAndTheMarks)
{
    struct TRow {
        int code, serial, modify;
        const char* message;
    };
    // Both rows are edited in each case, whatever the answer contains, so in the first one 12521
    // gets no answer at all. changed12342 is the mark left on 12342: an answer with code 0 for its
    // serial clears it, while a refusal, an error without a serial or an answer for another serial
    // leaves it at 1.
    const struct {
        const char* what;
        std::vector<TRow> rows;
        const char* told;  // in the one box; empty: no box
        const char* changed12342;
    } cases[] = {
        {"one success", {{0, 12342, 901, ""}}, "下达成功", "0"},
        {"two successes", {{0, 12342, 901, ""}, {0, 12521, 902, ""}}, "下达成功,2笔下达成功。", "0"},
        {"one of two refused", {{0, 12342, 901, ""}, {5, 12521, 0, "拒绝"}}, "下达部分失败,1笔下达成功, 1笔下达失败。", "0"},
        {"both refused", {{5, 12342, 0, "拒绝"}, {5, 12521, 0, "拒绝"}}, "下达失败,2笔下达失败。", "1"},
        {"no row counted", {{9, 0, 0, "服务繁忙"}}, "委托出错:服务繁忙", "1"},
        {"a replacement without a number", {{0, 12342, 0, ""}, {0, 12521, 0, ""}}, "下达成功,2笔下达成功。", "0"},
        // counted, but no line of the grid: the one success has no text to show
        {"a serial not in the grid", {{0, 777, 903, ""}}, "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler registered under the service's name answers with the case's rows in place of
        // the real replacement. It refers to c, which lives until the end of the loop pass, and
        // each pass registers its own.
        bo_.services().add(u"svc_ftr_entr_replace"_qs, [&c](const ServiceRequest&) {
            TBiz2Packer out;
            out.BeginPack();
            TObjectRowPacker rows(&out, orders::TFutureEntrustReplaceOut(), 4);
            for (const TRow& r : c.rows) {
                orders::TFutureEntrustReplaceOut row;
                row.ErrCode = r.code;
                row.ErrMsg = QString::fromUtf8(r.message);
                row.l_entrust_serial_no = r.serial;
                row.l_entrust_modify_no = r.modify;
                rows.Put(row);
            }
            out.EndPack();
            // QByteArray copies the packed bytes, so the reply does not depend on the packer,
            // which ends with the handler. EndPack has to come before the buffer is read.
            return ServiceReply::carray(QByteArray(out.GetBuffer(), out.GetLength()));
        });
        auto w = Open(u"12342,12521"_qs);
        // Without the confirmation, a box seen after the click can be checked as the result.
        w->FConfirmFirst = false;
        w->FShowResult = true;
        EXPECT_TRUE(Type(*w, 12342, "en_entrust_price", u"3905.2"_qs).isEmpty());
        EXPECT_TRUE(Type(*w, 12521, "en_entrust_price", u"3950.2"_qs).isEmpty());
        const QStringList seen = RefuseBoxesDuring([&] { w->btnYes->click(); });
        if (*c.told) {
            ASSERT_EQ(seen.size(), 1) << seen.join(u"##").toStdString();
            EXPECT_TRUE(seen.front().contains(QString::fromUtf8(c.told))) << seen.front().toStdString();
        } else {
            EXPECT_TRUE(seen.isEmpty()) << seen.join(u"##").toStdString();
        }
        EXPECT_EQ(Str(*w, 12342, "c_changed"), QLatin1String(c.changed12342));
        EXPECT_NE(w->result(), int(mrOk)) << "a refused box or a failure keeps it open";
    }
}

}  // namespace
