// "确定" of the compact desk's enhanced tickets over lina's demo desk: the boxes' texts by account
// mode, money unit and price type; the condition records of the stop kinds and the pre-entrusts
// as they reach the back office; the answer's last row deciding; the monitor row and the reset.

#include "backoffice/core/database.h"
#include "backoffice/core/serviceregistry.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/lite/desk/tests/liteticketdesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/preentrust/frmpreentrustlite.h"

#include <QPushButton>
#include <QTime>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using namespace futures;

// ---- the boxes' texts ------------------------------------------------------------------------

liteticket::TOrderTexts Order3500()
{
    liteticket::TOrderTexts t;
    t.DirectionName = QStringLiteral("买入开仓");
    t.ReportCode = QStringLiteral("M2705");
    // This code has to differ from ReportCode: the confirmation is expected to print M2705 and the
    // failure text M2705DS, so a mix-up of the two shows.
    t.InterCode = QStringLiteral("M2705DS");
    t.StockName = QStringLiteral("豆粕2705");
    t.PriceType = QStringLiteral("2");
    t.PriceUnit = QStringLiteral("元/吨");
    t.FundName = QStringLiteral("稳健一号");
    t.UnitName = QStringLiteral("期货单元");
    t.Price = 3500;
    t.Tick = 1;
    t.Amount = 2;
    // 3500 × 2 lots × 10 is 70,000, and 12% of that is 8,400. The expected margins and values
    // below are these two figures, or 7.00 and 0.84 when the texts count in 万元.
    t.Value = 3500 * 2 * 10;
    t.Deposit = t.Value * 0.12;
    t.AccountMode = 1;
    t.Condition = QStringLiteral("触发条件：当最新价连续1次小于等于3,480元/吨时触发");
    t.Prices = QStringLiteral("止损价格：卖一价 - 2价位");
    t.EntrustSerial = 12600;
    return t;
}

// Pure text checks with no desk behind them. The lines of a box are joined with a bare \r, so each
// text is split there and its lines are compared by position.
TEST(LitePlusTexts, ConfirmationAndResultsByAccountModeMoneyUnitAndPriceType)
{
    // The whole confirmation of a stop-loss in mode 1 and yuan.
    const liteticket::TOrderTexts plain = Order3500();
    EXPECT_EQ(liteticket::EnhancedConfirmText(plain),
              QStringLiteral("委托方向：买入开仓\r合约代码：M2705 豆粕2705\r价    格：3,500元/吨\r委托数量：2手\r"
                             "保 证 金：8,400.00元\r合约市值：70,000.00元\r账    户：稳健一号\r\r"
                             "触发条件：当最新价连续1次小于等于3,480元/吨时触发\r止损价格：卖一价 - 2价位"));
    // The last column says whether the text names the unit: not in mode 1, but in modes 2 and 3.
    // Price type "1" must print 市价 although Price still holds 3500, and the switch to 万元 moves
    // margin and value but leaves the price in yuan.
    const struct {
        int mode;
        bool tenThousands;
        const char *priceType, *price, *margin, *value;
        bool unit;
    } cases[] = {
        {1, false, "2", "3,500元/吨", "8,400.00元", "70,000.00元", false},
        {2, false, "2", "3,500元/吨", "8,400.00元", "70,000.00元", true},
        {3, true, "2", "3,500元/吨", "0.84万元", "7.00万元", true},
        {1, true, "1", "市价", "0.84万元", "7.00万元", false},
        {2, false, "1", "市价", "8,400.00元", "70,000.00元", true},
    };
    for (const auto& c : cases) {
        liteticket::TOrderTexts t = Order3500();
        t.AccountMode = c.mode;
        t.TenThousands = c.tenThousands;
        t.PriceType = QLatin1String(c.priceType);
        const QString price = QString::fromUtf8(c.price), margin = QString::fromUtf8(c.margin),
                      value = QString::fromUtf8(c.value);
        const QString unitLine = QStringLiteral("单    元：期货单元");
        SCOPED_TRACE(testing::Message() << c.mode << c.tenThousands << c.priceType);
        const QStringList confirm = liteticket::EnhancedConfirmText(t).split(QLatin1Char('\r'));
        EXPECT_EQ(confirm.value(2), QStringLiteral("价    格：") + price);
        EXPECT_EQ(confirm.value(4), QStringLiteral("保 证 金：") + margin);
        EXPECT_EQ(confirm.value(5), QStringLiteral("合约市值：") + value);
        EXPECT_EQ(confirm.contains(unitLine), c.unit);
        EXPECT_EQ(confirm.value(c.unit ? 8 : 7), QString());  // the empty line before the condition

        // The success text has the serial at the position where the confirmation has its empty
        // line, and it ends with the stop price clause.
        const QStringList success = liteticket::PlusSuccessText(t).split(QLatin1Char('\r'));
        EXPECT_EQ(success.value(c.unit ? 8 : 7), QStringLiteral("委托序号：12600"));
        EXPECT_EQ(success.last(), t.Prices);

        // The failure names the inter code, puts price and amount, account and unit on one line.
        const QStringList failure = liteticket::PlusFailureText(t, QStringLiteral("没有持仓")).split(QLatin1Char('\r'));
        EXPECT_EQ(failure.value(0), QStringLiteral("失败提示：没有持仓"));
        EXPECT_EQ(failure.value(1), QStringLiteral("委托方向：买入开仓   合约代码：M2705DS 豆粕2705"));
        EXPECT_EQ(failure.value(2), QStringLiteral("价    格：") + price + QStringLiteral("   委托数量：2"));
        EXPECT_EQ(failure.value(3), QStringLiteral("保 证 金：") + margin);
        EXPECT_EQ(failure.value(5),
                  c.unit ? QStringLiteral("账    户：稳健一号   单    元：期货单元") : QStringLiteral("账    户：稳健一号"));
        EXPECT_EQ(failure.value(6), QStringLiteral("委托序号：12600"));
        // Nine lines in each mode, because the unit shares the account's line here instead of
        // adding one of its own.
        EXPECT_EQ(failure.size(), 9);

        // Pre-entrust boxes: no margin, value or serial.
        t.Prices.clear();
        // With Prices emptied above, the condition is the last text left, which is what the
        // endsWith check relies on. Both pre-entrust boxes still follow the account mode for the
        // unit line.
        for (const QString& box :
             {liteticket::PreEntrustSuccessText(t), liteticket::PreEntrustFailureText(t, QStringLiteral("x"))}) {
            EXPECT_FALSE(box.contains(QStringLiteral("保 证 金"))) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("合约市值"))) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("委托序号"))) << box.toStdString();
            EXPECT_EQ(box.contains(unitLine), c.unit);
            EXPECT_TRUE(box.endsWith(t.Condition)) << box.toStdString();
        }
        // Only the success box sets the condition off with an empty line; the failure box runs
        // straight on.
        EXPECT_TRUE(liteticket::PreEntrustSuccessText(t).contains(QStringLiteral("\r\r触发条件")));
        EXPECT_FALSE(liteticket::PreEntrustFailureText(t, QStringLiteral("x")).contains(QStringLiteral("\r\r")));
    }
    // A manual pre-entrust ends with its account line.
    liteticket::TOrderTexts manual = Order3500();
    // With both clauses empty the text must stop at the account line, with no separator or blank
    // line left over.
    manual.Condition.clear();
    manual.Prices.clear();
    EXPECT_TRUE(liteticket::EnhancedConfirmText(manual).endsWith(QStringLiteral("账    户：稳健一号")));
}

// ---- the tickets against the back office -----------------------------------------------------

class LitePlus : public LiteTicket {
protected:
    void SetUp() override
    {
        LiteTicket::SetUp();
        // her usable margin is the position panel's; the shortfall rule is tested elsewhere
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70008, '3')"),
             QStringLiteral("tsysparameter"));
        // "1" means the stop fields take distances from the entrust price. The test of typed
        // prices sets it back to "0" before it opens its ticket.
        SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPlusOffset"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        monitor.reset();
        LiteTicket::TearDown();
    }
    // The service's requests as they arrive, the back office's own handler answering.
    void Capture(const QString& Service)
    {
        ServiceHandler real = bo_.services().find(Service);
        bo_.services().add(Service, [this, real](const ServiceRequest& r) {
            {
                // The inner block releases the mutex before the handler runs, so answering a
                // request never holds up a reader of the list.
                std::lock_guard<std::mutex> l(mutex_);
                requests_ << r.data;
            }
            return real(r);
        });
    }
    // A stand-in answering rows of (ErrCode, ErrMsg).
    void Answer(const QString& Service, std::vector<std::pair<int, QString>> Rows)
    {
        // Rows is captured by value because the handler is called long after Answer has returned.
        bo_.services().add(Service, [Rows](const ServiceRequest&) {
            TBiz2Packer out;
            out.BeginPack();
            TObjectRowPacker rows(&out, orders::TFUTURE_PREENTRUST_OUT(), 4);
            for (const auto& [code, text] : Rows) {
                orders::TFUTURE_PREENTRUST_OUT row;
                row.ErrCode = code;
                row.ErrMsg = text;
                // The serials are built from the code, so rows can be told apart: code 0 gives 900
                // and 800, code 7 gives 907 and 807.
                row.l_serial_no = 900 + code;
                row.l_batch_serial_no = 800 + code;
                rows.Put(row);
            }
            out.EndPack();
            // QByteArray copies the bytes here, so the reply outlives the local packer.
            return ServiceReply::carray(QByteArray(out.GetBuffer(), out.GetLength()));
        });
    }
    template <class R>
    R Request(int Index)
    {
        std::lock_guard<std::mutex> l(mutex_);
        R r;
        TBiz2Unpacker u;
        // value() gives an empty array for an index that was never recorded instead of failing, so
        // callers first assert the count with Requests().
        const QByteArray bytes = requests_.value(Index);
        u.Open(bytes.constData(), bytes.size());
        u.First();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns R.
        EXPECT_FALSE(u.IsEOF());
        ReadRowToObject(&u, &r);
        return r;
    }
    int Requests()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return int(requests_.size());
    }
    // For checks on the wire format itself, such as the number of decimals, which is lost once a
    // field has been read into a double.
    QByteArray RawRequest(int Index)
    {
        std::lock_guard<std::mutex> l(mutex_);
        return requests_.value(Index);
    }
    // lina's buy at 2890 (the feed's price) of M2705 on the ticket, 2 lots, the type chosen.
    template <class T>
    void Ready(const char* Type)
    {
        // A fatal assertion leaves only this helper, not the test that called it. Each caller
        // therefore checks HasFatalFailure() next, or it would go on with a ticket that is half
        // filled in.
        ASSERT_TRUE(Open<T>().isEmpty());
        // The monitor has no parent widget. The fixture owns it and the ticket gets a plain
        // pointer.
        monitor = std::make_unique<TfrmPreEntrustLite>(nullptr);
        ticket->SetPreEntrust(monitor.get());
        ticket->EntrustType->SetValue(QLatin1String(Type));
        ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
        const QStringList boxes = RefuseBoxesDuring([&] {
            ticket->DirectionPicker->SetValue(QStringLiteral("1"));
            // The value is set from code, so the picker's check is run by hand; the same three
            // calls serve the open/close picker below.
            ticket->DirectionPicker->ResetValidation();
            ticket->DirectionPicker->Validate();
            // Not each ticket class shows this picker. isVisibleTo asks whether it would show
            // inside the ticket, so the answer does not depend on the window itself being on
            // screen.
            if (ticket->OpenClosePicker->isVisibleTo(ticket.get())) {
                ticket->OpenClosePicker->SetValue(QStringLiteral("K"));
                ticket->OpenClosePicker->ResetValidation();
                ticket->OpenClosePicker->Validate();
            }
        });
        ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
        // "2" is the type whose price the boxes print as a figure; "1" prints as 市价. It is written
        // straight into the order, ahead of the price and amount.
        ticket->Order.PriceType = QStringLiteral("2");
        ASSERT_TRUE(Leave(ticket->edtEntrustPrice, QStringLiteral("2890")).isEmpty());
        ASSERT_TRUE(Leave(ticket->edtEntrustAmount, QStringLiteral("2")).isEmpty());
    }
    // Puts the text in and nothing more. Where the checks on leaving a field matter, the tests use
    // Leave instead.
    void Set(TBcEdit* Edit, const char* Value) { Edit->SetValue(QLatin1String(Value)); }
    // Returns the texts of the boxes that came up during the press, so an empty list means that
    // the ticket asked and reported nothing.
    QStringList Press()
    {
        // as her mouse press would, the button takes the focus first
        return RefuseBoxesDuring([&] {
            ticket->btnYes->setFocus();
            // click() alone does not move the focus. Without the line before it, the field edited
            // last would still have the focus while the order is sent.
            ticket->btnYes->click();
        });
    }
    std::unique_ptr<TfrmPreEntrustLite> monitor;

private:
    // Guards requests_, which the service handler appends to while the test reads it through
    // Request, Requests and RawRequest.
    std::mutex mutex_;
    QList<QByteArray> requests_;
};

QString Num(double v)
{
    // Twelve significant digits without trailing zeros, so 20.0 reads "20" and the expected rows
    // can be written as plain numbers.
    return QString::number(v, 'g', 12);
}

QString Fields(const orders::TFUTURE_PREDEEP_ENTRUST& r)
{
    // Sixteen values joined by single blanks. A text field that was not set adds an empty string,
    // so two blanks in a row in an expected line stand for an unset field. In "0 0  0" the unset
    // one lies between the second and third zero.
    return QStringList{r.c_action,
                       r.c_float_price_type,
                       r.c_stop_profit,
                       Num(r.en_profit_offset_price),
                       r.c_trigger_type,
                       QString::number(r.l_trigger_num),
                       r.c_profit_price_mode,
                       Num(r.en_offset_price_profit),
                       r.c_stop_order,
                       Num(r.en_order_offset_price),
                       r.c_order_price_mode,
                       Num(r.en_offset_price_order),
                       r.c_trigger_type2,
                       QString::number(r.l_trigger_num2),
                       r.c_price_mode,
                       Num(r.en_float_value)}
        .join(QLatin1Char(' '));
}

// The entrust type picked on the ticket, and the record it must send in the form Fields() prints.
struct StopCase {
    const char *type, *fields;
};

class StopRecords : public LitePlus, public ::testing::WithParamInterface<StopCase> { };

// Offset mode: distances typed. The first row watches the last price once and exits at the
// ask 2 ticks off; the second watches the bid twice and exits at the last price 1 tick off.
TEST_P(StopRecords, OfThePlusStyleTicketAsTheBackOfficeReceivesThem)
{
    const StopCase& c = GetParam();
    Ready<TfrmFuturePlusTradeStyleTwo>(c.type);
    ASSERT_FALSE(HasFatalFailure());
    // The distances typed below mean something else when this is off, so the test stops here if
    // the operator parameter did not reach the ticket.
    ASSERT_TRUE(ticket->General().chkPlusOffset);
    // In the expected records index 0 of the first row's lists comes out as trigger type 2 and
    // price mode 5, and index 1 of the second row's as trigger type 3 and price mode 2. The
    // numbers differ between the rows, so swapped rows would show.
    ticket->bcdctnry3->SetItemIndex(0);
    Set(ticket->bcdt3, "1");
    Set(ticket->bcdtZYTrigger, "20");
    ticket->bcdctnryOtherZYPrice->SetItemIndex(0);
    Set(ticket->bcdt7, "2");
    ticket->bcdZSTrigger->SetItemIndex(1);
    Set(ticket->edtZSTrigger, "2");
    Set(ticket->bcdtZSTrigger, "10");
    ticket->bcdctnryOtherZSPrice->SetItemIndex(1);
    Set(ticket->bcdt4, "1");
    // typed for every type: only "6" and "8" send it
    Set(ticket->bcdtFloat, "5");
    // Wrapped only now, when the ticket is filled in, so the single request counted below comes
    // from the press.
    Capture(QStringLiteral("svc_fut_pluscof"));
    const QStringList boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    ASSERT_EQ(Requests(), 1);
    const auto r = Request<orders::TFUTURE_PREDEEP_ENTRUST>(0);
    EXPECT_EQ(Fields(r), QLatin1String(c.fields));
    // floats go out with 12 decimals
    EXPECT_TRUE(RawRequest(0).contains("20.000000000000")) << RawRequest(0).toStdString();
    Database& db = bo_.office().database();
    // Taken after the press has been answered, and held to the end of the test.
    auto lock = db.lock();
    // the opening entrust "K" it keys, and the condition kept against it
    EXPECT_EQ(db.scalar(QStringLiteral("select c_entrust_direction || l_entrust_amount || c_launch_flag || c_close_type "
                                       "from tentrusts where l_entrust_serial_no = ?1"),
                        {r.l_entrust_serial_no})
                  .toString(),
              QStringLiteral("V2K0"));
    // The serial comes from the captured request, so this also shows that the opening entrust had
    // its serial before the condition was sent.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tfuturepredeepentrust where l_entrust_serial_no = ?1"),
                        {r.l_entrust_serial_no})
                  .toInt(),
              1);
    // accepted: the ticket starts again
    EXPECT_TRUE(ticket->ContractBox->GetInterCode().isEmpty());
    EXPECT_TRUE(ticket->btnYes->isEnabled());
}

// "4" fills only the profit fields. "5" and "6" send the same first row, distance 20, in the order
// fields and leave the profit fields unset. "7" and "8" send both rows, 20 and 10. The typed 5
// arrives as en_float_value for "6" and "8", and only "6" sets c_price_mode with it.
INSTANTIATE_TEST_SUITE_P(LitePlus, StopRecords,
                         ::testing::Values(StopCase{"4", "1 2 1 20 2 1 5 2 0 0  0  0  0"},
                                           StopCase{"5", "1 2 0 0  0  0 1 20 5 2 2 1  0"},
                                           StopCase{"6", "1 2 0 0  0  0 1 20 5 2 2 1 5 5"},
                                           StopCase{"7", "1 2 1 20 2 1 5 2 1 10 2 1 3 2  0"},
                                           StopCase{"8", "1 2 1 20 2 1 5 2 1 10 2 1 3 2  5"}));

TEST_F(LitePlus, TheAllKindsTicketReadsItsOwnRowsAndATypedPriceBecomesTheDistance)
{
    // Replaces the value from SetUp and has to come before Ready, which opens the ticket.
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPlusOffset"), QStringLiteral("0"));
    Ready<TfrmFuturesDealForAllLite>("7");
    ASSERT_FALSE(HasFatalFailure());
    // Here index 2 becomes trigger type 4 and index 3 price mode 6. Index 0 in the second row
    // gives 2 and 5, the same codes as on the other ticket.
    ticket->bcdctnryZYTrigger->SetItemIndex(2);
    Set(ticket->bcdtZYTimes, "3");
    // One price lies above the entry at 2890 and the other, 2880, below it, so both signs of the
    // difference are covered; the record carries 20 and 10 without a sign.
    Set(ticket->bcdtZYOffset, "2910");
    ticket->bcdctnryZYPM->SetItemIndex(3);
    Set(ticket->bcdtZYJW, "0");
    ticket->bcdctnryZSTrigger->SetItemIndex(0);
    Set(ticket->bcdtZSTimes, "1");
    Set(ticket->bcdtZSOffset, "2880");
    ticket->bcdctnryZSPM->SetItemIndex(0);
    Set(ticket->bcdtZSJW, "1");
    Capture(QStringLiteral("svc_fut_pluscof"));
    const QStringList boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    ASSERT_EQ(Requests(), 1);
    // |2910 - 2890| and |2880 - 2890|; "触发价" 6, the ask 5
    EXPECT_EQ(Fields(Request<orders::TFUTURE_PREDEEP_ENTRUST>(0)), QStringLiteral("1 2 1 20 4 3 6 0 1 10 5 1 2 1  0"));
}

// The entrust type and the expected record, its values joined by blanks in the order the test
// lists them.
struct PreCase {
    const char *type, *fields;
};

class PreEntrusts : public LitePlus, public ::testing::WithParamInterface<PreCase> { };

TEST_P(PreEntrusts, OfThePlusStyleTicketReachTheBackOfficeAndTheMonitor)
{
    const PreCase& c = GetParam();
    Ready<TfrmFuturePlusTradeStyleTwo>(c.type);
    ASSERT_FALSE(HasFatalFailure());
    const QString type = QLatin1String(c.type);
    // All three times are set for each type, and only those the type uses may arrive. "2" sends
    // 103000 from the first, "3" sends 93000 and 110000 from the other two, and "9" sends zeros. A
    // time travels as the number hhmmss, so 9:30 loses its leading zero.
    ticket->dtmpBeginTime->setTime(QTime(10, 30));
    ticket->dtmpStartTime->setTime(QTime(9, 30));
    ticket->dtmpEndTime->setTime(QTime(11, 0));
    // Only this type has a trigger of its own: 2900 must arrive as en_trigger_value and 2880 as
    // both entrust and begin price. Index 1 gives trigger type 3 and trigger mode 2, and the count
    // of 2 goes out as l_trigger_num.
    if (type == QLatin1String("3")) {
        // the price entry holds the trigger, bcdtTriggerPrice the order price
        ASSERT_TRUE(Leave(ticket->edtEntrustPrice, QStringLiteral("2900")).isEmpty());
        ticket->bcdctnry3->SetItemIndex(1);
        Set(ticket->bcdt3, "2");
        ASSERT_TRUE(Leave(ticket->bcdtTriggerPrice, QStringLiteral("2880")).isEmpty());
        ticket->bcTriggerMode->SetItemIndex(1);
    }
    // Counted before the press because only the increase matters, not how many rows the monitor
    // already lists.
    const int before = monitor->Rows().RecordCount();
    Capture(QStringLiteral("svc_fut_preentr"));
    const QStringList boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    ASSERT_EQ(Requests(), 1);
    const auto r = Request<orders::TFUTURE_CON_ENTRUST>(0);
    EXPECT_EQ(QStringList({r.c_action, r.c_entrust_type, r.c_price_mode, Num(r.en_entrust_price), Num(r.en_begin_price),
                           r.c_trigger_type, QString::number(r.l_trigger_num), r.c_trigger_mode, Num(r.en_trigger_value),
                           QString::number(r.l_begin_time), QString::number(r.l_end_time), QString::number(r.l_total_times),
                           r.c_status, r.vc_entrust_serials, r.c_launch_flag, r.c_close_type})
                  .join(QLatin1Char(' ')),
              QLatin1String(c.fields));
    // A pre-entrust is for one day: it begins and ends on the date it is entered.
    EXPECT_EQ(r.l_date, r.l_begin_date);
    EXPECT_EQ(r.l_date, r.l_end_date);
    // listed at once under the serial the back office gave it
    ASSERT_EQ(monitor->Rows().RecordCount(), before + 1);
    Database& db = bo_.office().database();
    auto lock = db.lock();
    // The highest serial of the operator is the row just stored.
    const qint64 serial =
        db.scalar(QStringLiteral("select max(l_serial_no) from tfuturepreentrust where l_operator_no = 3")).toLongLong();
    // No row is looked up first, so the monitor must also have been left standing on the new one.
    EXPECT_EQ(monitor->Rows().FieldByName(QStringLiteral("L_SERIAL_NO")).AsInteger(), serial);
    EXPECT_EQ(db.scalar(QStringLiteral("select c_launch_flag || c_close_type || c_entrust_type from tfuturepreentrust "
                                       "where l_serial_no = ?1"),
                        {serial})
                  .toString(),
              QStringLiteral("K0") + r.c_entrust_type);
    EXPECT_TRUE(ticket->ContractBox->GetInterCode().isEmpty());
}

// "9" differs in its entrust type 5 and has neither trigger nor times: the two unset texts are the
// trigger type and trigger mode. "2" ends at 150000, a time the test never types.
INSTANTIATE_TEST_SUITE_P(LitePlus, PreEntrusts,
                         ::testing::Values(PreCase{"2", "1 1 1 2890 2890 1 1 1 0 103000 150000 1 1 0 K 0"},
                                           PreCase{"3", "1 1 1 2880 2880 3 2 2 2900 93000 110000 1 1 0 K 0"},
                                           PreCase{"9", "1 5 1 2890 2890  0  0 0 0 1 1 0 K 0"}));

// The opening order goes out as a smart order: when the back office answers it in two parts,
// the condition is kept against the first part's entrust.
TEST_F(LitePlus, TheConditionKeysTheFirstPartOfASplitOpening)
{
    Ready<TfrmFuturePlusTradeStyleTwo>("5");
    ASSERT_FALSE(HasFatalFailure());
    Set(ticket->bcdtZYTrigger, "20");
    Set(ticket->bcdt3, "1");
    bo_.services().add(QStringLiteral("svc_future_entr"), [](const ServiceRequest&) {
        TBiz2Packer out;
        out.BeginPack();
        TObjectRowPacker rows(&out, orders::TFUTURE_ENTRUST_OUT(), 2);
        for (const int serial : {801, 802}) {
            orders::TFUTURE_ENTRUST_OUT row;
            row.l_entrust_serial_no = serial;
            row.l_batch_serial_no = 80;
            row.c_entrust_direction = QStringLiteral("V");
            row.l_entrust_amount = 1;
            row.en_price = 2890;
            row.vc_report_code = QStringLiteral("M2705");
            row.c_market_no = QStringLiteral("9");
            rows.Put(row);
        }
        out.EndPack();
        return ServiceReply::carray(QByteArray(out.GetBuffer(), out.GetLength()));
    });
    // Answer comes first so that Capture wraps it; the other way round the request would be
    // answered but not recorded.
    Answer(QStringLiteral("svc_fut_pluscof"), {{0, QString()}});
    Capture(QStringLiteral("svc_fut_pluscof"));
    const QStringList boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    ASSERT_EQ(Requests(), 1);
    EXPECT_EQ(Request<orders::TFUTURE_PREDEEP_ENTRUST>(0).l_entrust_serial_no, 801);
}

TEST_F(LitePlus, TheLastAnswerRowDecides)
{
    // Each service gets both orders of one accepted and one refused row. A ticket that looked at
    // the first row, or at whether some row failed, would get at least one of the cases wrong.
    const struct {
        const char* service;
        const char* type;
        std::vector<std::pair<int, QString>> rows;
        bool placed;
    } cases[] = {
        {"svc_fut_preentr", "9", {{0, QString()}, {7, QStringLiteral("第二行拒绝")}}, false},
        {"svc_fut_preentr", "9", {{7, QStringLiteral("第一行拒绝")}, {0, QString()}}, true},
        {"svc_fut_pluscof", "5", {{0, QString()}, {7, QStringLiteral("第二行拒绝")}}, false},
        {"svc_fut_pluscof", "5", {{7, QStringLiteral("第一行拒绝")}, {0, QString()}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.service << " " << c.placed);
        Ready<TfrmFuturePlusTradeStyleTwo>(c.type);
        ASSERT_FALSE(HasFatalFailure());
        // Typed for "9" too, although its record carries no trigger.
        Set(ticket->bcdtZYTrigger, "20");
        Set(ticket->bcdt3, "1");
        Answer(QLatin1String(c.service), c.rows);
        const int before = monitor->Rows().RecordCount();
        const QStringList boxes = Press();
        if (c.placed) {
            EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
            EXPECT_TRUE(ticket->ContractBox->GetInterCode().isEmpty());
        } else {
            // Fatal because front() needs an element. The box must quote the second row's message,
            // the one that decided.
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.front().contains(QStringLiteral("失败提示：第二行拒绝"))) << boxes.front().toStdString();
            // not reset: she may mend the condition and send again
            EXPECT_EQ(ticket->ContractBox->GetInterCode(), QStringLiteral("M2705DS"));
        }
        // Only "9" is a pre-entrust and has a row in the monitor; "5" places an entrust with a
        // condition, so its count is not compared.
        if (QLatin1String(c.type) == QLatin1String("9")) {
            EXPECT_EQ(monitor->Rows().RecordCount(), before + (c.placed ? 1 : 0));
        }
        EXPECT_TRUE(ticket->btnYes->isEnabled());
        // The next case opens its own ticket and monitor in Ready, so nothing typed or listed here
        // carries over.
        ticket.reset();
        monitor.reset();
    }
}

TEST_F(LitePlus, ConfirmationDeclinedSendsNothingAndTheSuccessBoxNamesTheEntrust)
{
    // The first switch brings up the confirmation and the second the success box. Both are set
    // before the ticket opens.
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSecond"), QStringLiteral("1"));
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSuccess"), QStringLiteral("1"));
    Ready<TfrmFuturePlusTradeStyleTwo>("5");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ticket->EntrustConfirmFlag);
    Set(ticket->bcdtZYTrigger, "20");
    Set(ticket->bcdt3, "1");
    // The opening order's service is watched, not the condition's, so zero requests after the
    // refusal means that not even the first step was sent.
    Capture(QStringLiteral("svc_future_entr"));
    // RefuseBoxesDuring closes each box without OK: the confirmation is declined
    QStringList boxes = Press();
    ASSERT_EQ(boxes.size(), 1) << Joined(boxes).toStdString();
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("触发条件：当"))) << boxes.front().toStdString();
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(ticket->ContractBox->GetInterCode(), QStringLiteral("M2705DS"));

    // Accepted, its success box closed without OK: placed all the same, the ticket resets.
    QString success;
    // Set up before the click, because the modal box keeps click() from returning until it is
    // closed.
    testing_support::WhenModalNamed(
        QStringLiteral("FrmEntrustConfirm"),
        [&](QWidget* box) {
            // The success box has the same name as the confirmation, so its watcher is set only
            // once the confirmation is up, and still before btnEnter is pressed, which leads to
            // it.
            testing_support::WhenModalNamed(
                QStringLiteral("FrmEntrustConfirm"),
                [&](QWidget* result) {
                    // Title and text are joined with a bar so that one string can be checked for
                    // both. It stays empty, and the checks below fail, if the second box never
                    // appears.
                    success = result->windowTitle() + QLatin1Char('|') + testing_support::BoxText(result);
                    result->close();
                },
                10000);
            QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
        },
        10000);
    // Clicked directly and not through Press, which would refuse the confirmation again.
    ticket->btnYes->click();
    EXPECT_TRUE(success.startsWith(QStringLiteral("信息提示|"))) << success.toStdString();
    EXPECT_TRUE(success.contains(QStringLiteral("委托序号："))) << success.toStdString();
    // The declined press added nothing to the list, so this one request belongs to the accepted
    // press.
    EXPECT_EQ(Requests(), 1);
    EXPECT_TRUE(ticket->ContractBox->GetInterCode().isEmpty());
}

}  // namespace
