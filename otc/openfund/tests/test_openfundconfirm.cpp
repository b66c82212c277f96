// Confirming open-fund executions with the fund company's figures against the demo back
// office: the dialog's figures, the refusals before it opens, a merged confirmation whose
// second member is refused, and who may file, pass, refuse and void a review.

#include "bank/frame/dealgrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "instructions/engine/fundchecks.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "orders/posttrade/cashtransfer.h"
#include "orders/posttrade/directcashtransfer.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundconfirmdlg.h"
#include "otc/openfund/openfundform.h"
#include "otc/openfund/openfundtradeconfirm.h"
#include "otc/openfund/outbusiservices.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "framework/ui/controls/datagrid.h"

#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace otc;
using testing_support::RefuseBoxesDuring;
using testing_support::WhenModalNamed;

namespace {

// A statement as the station sends it.
void Station(const QString& Sql)
{
    // What the back office refuses comes out of here as an exception. The tests catch it and read
    // the ORA code from its text, and a statement that passes returns quietly.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    q.ExecSQL();
}

// The first line of each box: its message without the caption.
QStringList Messages(const QStringList& Boxes)
{
    // One entry a box, in the order shown. Comparing the whole list with a one-element list
    // therefore also proves that no second box appeared.
    QStringList out;
    for (const QString& b : Boxes)
        out << b.section(QLatin1Char('\n'), 0, 0).trimmed();
    return out;
}

// Desk of operator 2 with one trade form at a time. The fixture owns the form in trade_; the page
// pointers handed to the tests belong to it and are never deleted by them.
class OpenFundDealConfirm : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        As(QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down, so no page outlives the desk it was
        // opened on.
        trade_.reset();
        EngineDesk::TearDown();
    }
    void As(const QString& Operator)
    {
        // The operator changes first and the memory tables are reloaded after, so they are read
        // under the new login. The reload also picks up what a test has changed in these tables
        // through bo_ in the meantime.
        ActAs(Operator);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,tentrustdirection,tstockinfo,tstocktype,"
                                       "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    }
    // The confirmation page of 开放式基金交易 ("2": the review page).
    TOpenFundTradeConfirmForm* Page(const char* Mode = "1")
    {
        // Assigning trade_ destroys the form of an earlier call, so a page pointer taken before
        // this call is dead after it. Any Mode but "2" gives the confirmation page.
        trade_ = std::make_unique<TOpenFundTradeForm>();
        trade_->resize(1300, 760);
        trade_->show();
        const bool review = QLatin1String(Mode) == QLatin1String("2");
        trade_->pgcMain->SetActivePage(review ? trade_->tsOpenFundConfirmCheck : trade_->tsOpenFundConfirm);
        return review ? trade_->FConfirmCheck : trade_->FConfirm;
    }
    static bool Pick(TOpenFundTradeConfirmForm* c, const QString& ExecNo)
    {
        // The field is found by name and read as text, trimmed before comparing. A row of the
        // dataset is the same row of the grid's model, which lets r serve for both. If the number
        // is not listed, the current row stays as it was and the result is false.
        const int f = c->kwqryApply->FieldByName(QStringLiteral("l_confirm_no")).Index();
        for (int r = 0; r < c->kwqryApply->RecordCount(); ++r)
            if (c->kwqryApply->TextAt(r, f).trimmed() == ExecNo) {
                c->dbgrdhApply->setCurrentIndex(c->dsApply->index(r, 0));
                return true;
            }
        return false;
    }
    // Compare and Order have to fit together: ">=" with "asc" gives the nearest trade day on or
    // after the business date, "<=" with "desc" the nearest on or before it. Both include the
    // business date itself. The result is a number such as 20261229, or 0 when the calendar has no
    // such day.
    int TradeDay(const char* Compare, const char* Order)
    {
        return Scalar(QStringLiteral("select l_date from TTradeDate where c_trade_date = '1' and l_date %1 %2 order by "
                                     "l_date %3 limit 1")
                          .arg(QLatin1String(Compare))
                          .arg(testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")))
                          .arg(QLatin1String(Order)))
            .toInt();
    }
    // Dates a trade day apart from the fund's business date, so that a weekend passes too.
    void SetDates(TfrmOpenFundConfirmDlgFrom* d)
    {
        // The number goes back to a date through its eight digits. A 0 from TradeDay would not
        // parse and would give an invalid date.
        const auto set = [](TKwDateTimePicker* p, int Date) {
            p->setDate(QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd")));
        };
        set(d->kwdtmpckdate, TradeDay(">=", "asc"));
        set(d->kwdtmpckrTA, TradeDay("<=", "desc"));
    }
    // Setting the text stands for typing and Validate for leaving the field. The tests call both
    // because the dependent figures are expected from the validator.
    static void Type(TKwEdit* Edit, const QString& Text)
    {
        Edit->setText(Text);
        Edit->Validate();
    }
    std::unique_ptr<TOpenFundTradeForm> trade_;
};

// ----- the figures ------------------------------------------------------------------------------

TEST(OpenFundConfirmFigures, CalcAmountCutsAfterTwoDecimals)
{
    // 9,985 / 1.2345 = 8,088.2949 and is cut to 8,088.29. The next line is the one that tells
    // cutting from rounding: 100 / 1.5 = 66.666 would round to 66.67.
    EXPECT_DOUBLE_EQ(CalcAmount(9985, 1.2345, 0), 8088.29);
    EXPECT_DOUBLE_EQ(CalcAmount(100, 1.5, 0), 66.66);
    // In binary 0.29 × 100 comes to 28.999999999999996, so a bare truncation to cents would give
    // 0.28.
    EXPECT_DOUBLE_EQ(CalcAmount(0.29, 1, 0), 0.29) << "no cent lost to binary noise";
    // With a price of 0 there is nothing to divide by, and the third argument comes back as the
    // result.
    EXPECT_DOUBLE_EQ(CalcAmount(100, 0, -1), -1);
    // The decimals follow from the size of the unit: 0.01 has two, 0.001 three. A unit of 0 counts
    // like a whole unit and gives none.
    EXPECT_EQ(instructions::AmountDecimalsOfUnit(0.01), 2);
    EXPECT_EQ(instructions::AmountDecimalsOfUnit(0.001), 3);
    EXPECT_EQ(instructions::AmountDecimalsOfUnit(0), 0);
    EXPECT_EQ(instructions::AmountDecimalsOfUnit(1), 0);
}

// Shares from money, money from shares, the allocation of a batch and the rest of a deferred
// redemption: the dialog's validators as leaving a field runs them, the window's presets.
TEST_F(OpenFundDealConfirm, Figures)
{
    // Each case is a closure that returns its outcome as text, so figures, box messages and joined
    // lists can share one comparison.
    struct Case {
        const char* Name;
        std::function<QString()> Compute;
        const char* Expected;
    };
    // The dialog built here is never shown, so the instruction's figures and FReady are set by
    // hand. Every case gets a fresh dialog and no figure carries over from the one before.
    const auto dialog = [](const char* Direction, double InstrBalance) {
        auto d = std::make_unique<TfrmOpenFundConfirmDlgFrom>(nullptr, QStringLiteral("1"));
        d->Direction = QLatin1String(Direction);
        d->InstrBalance = InstrBalance;
        d->FReady = true;
        return d;
    };
    const std::vector<Case> cases = {
        {"subscription: shares from money less fee",
         [&] {
             // (10,000 − 15) / 1.2345 = 8,088.2949, shown as 8,088.29. Price and fee are typed
             // before the money because the shares are expected when the money field is left.
             auto d = dialog("p", 20000);
             Type(d->edtprice, QStringLiteral("1.2345"));
             Type(d->edtfee, QStringLiteral("15"));
             Type(d->edtcash, QStringLiteral("10000"));
             return d->edtamount->text();
         },
         "8,088.29"},
        {"subscription: cut, not rounded",
         [&] {
             // No fee is typed here, so the whole 100 is divided by 1.5.
             auto d = dialog("p", 20000);
             Type(d->edtprice, QStringLiteral("1.5"));
             Type(d->edtcash, QStringLiteral("100"));
             return d->edtamount->text();
         },
         "66.66"},
        {"redemption: money from shares less fee",
         [&] {
             // 1,000 × 1.5 − 7.5 = 1,492.50. The direction turns the calculation round: the shares
             // are typed last and the money follows from them.
             auto d = dialog("q", 0);
             Type(d->edtprice, QStringLiteral("1.5"));
             Type(d->edtfee, QStringLiteral("7.5"));
             Type(d->edtamount, QStringLiteral("1000"));
             return d->edtcash->text();
         },
         "1,492.50"},
        {"conversion: the money is the money converted into",
         [&] {
             // The figure is carried over as it was typed, without a thousands separator, unlike
             // the calculated figures above.
             auto d = dialog("E", 0);
             Type(d->edtcash, QStringLiteral("5000"));
             return d->edtBalanceOther->text();
         },
         "5000"},
        {"subscription over the instruction's money refused",
         [&] {
             // 20,000.01 is one cent over the instruction's money, the smallest amount that must
             // be refused. The validation runs inside the helper so that its box is answered;
             // value(0) yields an empty text if no box came, which fails the comparison.
             auto d = dialog("p", 20000);
             const QStringList boxes = RefuseBoxesDuring([&] {
                 d->edtcash->setText(QStringLiteral("20000.01"));
                 d->edtcash->Validate();
             });
             return boxes.value(0).section(QLatin1Char('\n'), 0, 0).trimmed();
         },
         "开放式基金确认金额大于指令金额！"},
        {"a net value of 0 refused",
         [&] {
             // All messages are joined, so a second box after the refusal would show up in the
             // result.
             auto d = dialog("q", 0);
             const QStringList boxes = RefuseBoxesDuring([&] {
                 d->edtprice->setText(QStringLiteral("0"));
                 d->edtprice->Validate();
             });
             return Messages(boxes).join(QLatin1Char('/'));
         },
         "确认净值不能为0！"},
        {"three members weighted 0.5, 0.3, 0.2: the last takes the rest",
         [] {
             // Money: 500.005 and 300.003 are cut to 500.00 and 300.00, and the last member gets
             // 1,000.01 − 800.00 = 200.01. Shares: 475.015 and 285.009 are cut to 475.01 and
             // 285.00, leaving 190.02. In the text the money stands first and the shares last in
             // each member's group.
             TDealFigures totals;
             totals.Money = 1000.01;
             totals.Shares = 950.03;
             return AllocationText(SplitMergedValues({0.5, 0.3, 0.2}, totals));
         },
         "500.00|0.00|0.00|0.00|475.01,300.00|0.00|0.00|0.00|285.00,200.01|0.00|0.00|0.00|190.02"},
        {"a deferred redemption opens with the rest: 600 of 1,000 confirmed",
         [this] {
             // This case goes through the real page, since the preset comes from the row picked
             // there and not from a dialog built by hand.
             TOpenFundTradeConfirmForm* c = Page();
             if (!Pick(c, QStringLiteral("1072006")))
                 return QStringLiteral("1072006 not listed");
             // The callback has to be in place before btnConfirmClick, which does not return until
             // the modal dialog is closed. If the dialog never opens, seen stays empty and the
             // case fails.
             QString seen;
             WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* w) {
                 auto* d = qobject_cast<TfrmOpenFundConfirmDlgFrom*>(w);
                 // Three facts in one text: the preset shares, 1 if the preset arrival date lies
                 // after ConfirmDate, and the number of panels.
                 seen = QString::number(d->edtamount->GetAsFloat()) + QLatin1Char('/') +
                        QString::number(d->kwdtmpckdate->date().toString(QStringLiteral("yyyyMMdd")).toInt() >
                                        d->ConfirmDate) +
                        QLatin1Char('/') + QString::number(d->PanelOrder().size());
                 // Rejected, so that looking at the presets books nothing.
                 d->reject();
             });
             c->btnConfirmClick();
             return seen;
         },
         // 400 units left, the money arrives days later, a redemption's seven panels (no
         // financial entry date on a domestic market).
         "400/1/7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Compute(), QString::fromUtf8(c.Expected)) << c.Name;
}

// ----- what refuses before the dialog ----------------------------------------------------------

TEST_F(OpenFundDealConfirm, FlowRefusals)
{
    // Setup is a statement run before the page opens, or empty; Execution is the line picked;
    // Message is the one box expected.
    struct Case {
        const char* Name;
        const char* Setup;
        const char* Execution;
        const char* Message;
    };
    // The second case marks one member of batch 7201, which consists of 1072003, 1072004 and
    // 1072005, so that the picked line stands for a batch that is not complete in the list.
    const Case cases[] = {
        {"an execution of the business date itself (60029 off)", "", "1071001", "不允许T+0日成交确认！"},
        {"a batch shown without one of its members",
         "update toutconfirm set c_deal_status = '4' where l_confirm_no = 1072005", "1072003",
         "请清空查询条件后再进行合笔的成交确认"},
        {"a subscription whose money has not settled", "", "1072002", "执行记录未交收或交收未复核，不允许进行成交确认"},
        {"no right on the security type", "update toperator set vc_stock_types = '0' where l_operator_no = 2", "1072001",
         "操作员没有以下证券类别权限: U-开放式基金"},
    };
    for (const Case& c : cases) {
        // The change precedes Page(), so the form loads its list and rights with it already made.
        if (*c.Setup)
            Exec(QString::fromUtf8(c.Setup), QStringLiteral("toperator"));
        TOpenFundTradeConfirmForm* page = Page();
        ASSERT_TRUE(Pick(page, QLatin1String(c.Execution))) << c.Name;
        const QStringList boxes = RefuseBoxesDuring([&] { page->btnConfirmClick(); });
        // The whole list is compared: the refusal must be the only box.
        EXPECT_EQ(Messages(boxes), QStringList{QString::fromUtf8(c.Message)}) << c.Name;
        // The cases share one back office, so what a setup changed is put back before the next
        // case. The member's status is restored after a case with a setup, the operator's security
        // types after every case.
        if (*c.Setup)
            Exec(QStringLiteral("update toutconfirm set c_deal_status = '1' where l_confirm_no = 1072005"), QString());
        Exec(QStringLiteral("update toperator set vc_stock_types = '' where l_operator_no = 2"),
             QStringLiteral("toperator"));
    }
    // With 60029 on the same execution opens the dialog.
    SetSysParam(60029, QStringLiteral("1"));
    TOpenFundTradeConfirmForm* page = Page();
    ASSERT_TRUE(Pick(page, QStringLiteral("1071001")));
    // The checks hang on this flag because a callback that never runs would otherwise go
    // unnoticed.
    bool opened = false;
    WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* w) {
        opened = true;
        static_cast<QDialog*>(w)->reject();
    });
    page->btnConfirmClick();
    EXPECT_TRUE(opened);
}

// ----- a merged confirmation ----------------------------------------------------------------------

// Batch 7201 without reviews; the service refuses its second member, so the first is taken
// back and no confirmation of the new batch stands.
TEST_F(OpenFundDealConfirm, MergedConfirmationWithTheSecondMemberRefused)
{
    // An empty 60037 turns the reviews off, so OK in the dialog books at once instead of filing.
    SetSysParam(60037, QString());
    // This state of instruction 107204 is what the deal service refuses. It belongs to the second
    // member, so one booking has already been made when the refusal comes.
    Exec(QStringLiteral("update tinstruction set c_dispense_status = '1' where l_daily_instruction_no = 107204"), QString());
    TOpenFundTradeConfirmForm* c = Page();
    ASSERT_TRUE(Pick(c, QStringLiteral("1072003")));
    // The batch stands in the list as one line with the sum of its members. Raw gives the stored
    // value and not the formatted text of the cell.
    EXPECT_DOUBLE_EQ(c->dsApply->Raw(c->dbgrdhApply->currentIndex().row(), QStringLiteral("en_balance")).toDouble(), 24000);
    QStringList results;
    QString caption;
    // An ASSERT inside the callback leaves only the callback, not the test. That is why the
    // results are collected outside and checked after the click has returned.
    WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* w) {
        auto* d = qobject_cast<TfrmOpenFundConfirmDlgFrom*>(w);
        ASSERT_TRUE(d);
        // The order in which the members are booked. The picked execution 1072003 comes last and
        // 1072004 second, which is the place the refusal below relies on.
        EXPECT_EQ(d->ExecNos,
                  (QStringList{QStringLiteral("1072005"), QStringLiteral("1072004"), QStringLiteral("1072003")}));
        SetDates(d);
        Type(d->edtprice, QStringLiteral("1.0523"));
        // Registered from within the first callback and before OK is clicked, because the result
        // window opens while that click is still running.
        WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* r) {
            auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(r);
            ASSERT_TRUE(dlg);
            caption = dlg->windowTitle();
            // The lines are read before btnOk closes the window and its dataset is no longer at
            // hand.
            const int f = dlg->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index();
            for (int i = 0; i < dlg->kwqryDual->RecordCount(); ++i)
                results << dlg->kwqryDual->TextAt(i, f).trimmed();
            dlg->btnOk->click();
        });
        d->btnOk->click();
    });
    c->btnConfirmClick();
    EXPECT_EQ(caption, QStringLiteral("开放式基金合笔成交确认提示"));
    // Three lines for two attempts: the first member booked, the second refused, the first taken
    // back. The third member, 1072003, is not tried and has no line.
    ASSERT_EQ(results.size(), 3) << results.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(results[0], QStringLiteral("成交成功"));
    EXPECT_TRUE(results[1].startsWith(QStringLiteral("成交失败：")) && results[1].contains(QStringLiteral("107204")))
        << results[1].toStdString();
    EXPECT_EQ(results[2], QStringLiteral("成交回溯成功"));
    // Type '2' marks the confirmations and status '1' those that stand. None may remain for any of
    // the three executions.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from toutconfirm where c_busin_pro_type = '2' and c_status = '1' and "
                                    "l_execconfirm_no in (1072003, 1072004, 1072005)")),
              QStringLiteral("0"));
    // The booked confirmation is not deleted but kept with status '2'. It carries a batch number
    // of its own, different from the executions' 7201.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from toutconfirm where c_busin_pro_type = '2' and c_status = '2' and "
                                    "l_execconfirm_no = 1072005 and l_batch_serial_no <> 7201")),
              QStringLiteral("1"))
        << "the first member's confirmation, of the new batch, taken back";
    // 50,000 is the holding without the confirmation, so a rollback that changed only the
    // confirmation's status would be caught here.
    EXPECT_EQ(Scalar(QStringLiteral("select l_current_amount from tunitstock where l_unit_id = 10701")),
              QStringLiteral("50000"))
        << "its units booked and taken back";
}

// ----- reviews ----------------------------------------------------------------------------------

// Filed for review: one record a member with the batch's figures split by the members' money;
// who may then pass, refuse or void them, as the trigger decides for any station statement.
TEST_F(OpenFundDealConfirm, ReviewsOfAMergedConfirmationAndWhoMayDecideThem)
{
    // Parameter 60037 is left alone here, unlike in the test before, so the same batch is filed
    // for review.
    TOpenFundTradeConfirmForm* c = Page();
    ASSERT_TRUE(Pick(c, QStringLiteral("1072003")));
    QStringList boxes;
    WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* w) {
        auto* d = qobject_cast<TfrmOpenFundConfirmDlgFrom*>(w);
        ASSERT_TRUE(d);
        SetDates(d);
        Type(d->edtprice, QStringLiteral("1.0523"));
        // One cent more than a round sum, so that the split has a remainder to place.
        d->edtcash->setText(QStringLiteral("1,000.01"));
        boxes = RefuseBoxesDuring([&] { d->btnOk->click(); });
    });
    c->btnConfirmClick();
    EXPECT_EQ(Messages(boxes), QStringList{QStringLiteral("确认成功（待复核）！")});
    // Of 1,000.01 the first two members take a fifth and three tenths, 200.002 and 300.003, cut to
    // 200.00 and 300.00; 500.01 is left. The query sorts by execution number, which puts the
    // member booked last at the front of the text.
    EXPECT_EQ(
        bo_.office()
            .database()
            .scalar(QStringLiteral("select group_concat(l_execconfirm_no || '=' || printf('%.2f', en_balance), ' ') from "
                                   "(select * from tcheckoutconfirm where l_batch_serial_no = 7201 and c_check_status = "
                                   "'1' order by l_execconfirm_no)"))
            .toString(),
        QStringLiteral("1072003=500.01 1072004=300.00 1072005=200.00"))
        << "members in the batch's order, the last (1072003) takes the rest";

    // Statement ends in its where clause, so that the condition for a single member can be
    // appended with "and".
    struct Step {
        const char* Operator;
        const char* Statement;
        bool Allowed;
    };
    // The maker passes or refuses nothing of his own; the reviewer passes as himself only, and
    // a passed review is not refused afterwards.
    const Step steps[] = {
        {"2", "update tcheckoutconfirm set c_check_status = '2', l_check_operator = 2 where c_check_status = '1'", false},
        {"2", "update tcheckoutconfirm set c_check_status = '3', l_check_operator = 2 where c_check_status = '1'", false},
        {"5", "update tcheckoutconfirm set c_check_status = '2', l_check_operator = 2 where c_check_status = '1'", false},
        {"5", "update tcheckoutconfirm set c_check_status = '2', l_check_operator = 5 where c_check_status = '1'", true},
        {"5", "update tcheckoutconfirm set c_check_status = '3', l_check_operator = 5 where c_check_status = '2'", false},
    };
    // Only 1072004 is decided on. The other two members stay waiting, which the call of the deal
    // service at the end needs.
    const QString member = QStringLiteral(" and l_execconfirm_no = 1072004 and l_batch_serial_no = 7201");
    // Voided rows, status '4', are left out so that the query reads the filing still in force.
    const QString state = QStringLiteral("select c_check_status from tcheckoutconfirm where l_batch_serial_no = 7201 and "
                                         "l_execconfirm_no = 1072004 and c_check_status <> '4'");
    // The steps build on each other: the row waits until the fourth passes it, and the fifth needs
    // that passed row to try a refusal on. Moving a step changes what its where clause finds.
    for (const Step& s : steps) {
        As(QLatin1String(s.Operator));
        // Read before the statement, so that a refused one can be shown to have left the row
        // untouched.
        const QString before = Scalar(state);
        QString error;
        try {
            Station(QString::fromUtf8(s.Statement) + member);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(error.isEmpty(), s.Allowed) << s.Operator << ": " << s.Statement << " " << error.toStdString();
        if (s.Allowed) {
            // The one step allowed is a pass, hence the fixed "2".
            EXPECT_EQ(Scalar(state), QStringLiteral("2"));
        } else {
            // The code is checked as well as the failure: a statement that broke for another
            // reason, such as a misspelt column, must not count as a refusal of rights.
            EXPECT_TRUE(error.contains(QStringLiteral("ORA-01031"))) << error.toStdString();
            EXPECT_EQ(Scalar(state), before);
        }
    }
    // A station files only as itself and waiting; voids only waiting or passed rows.
    As(QStringLiteral("2"));
    // Returns the error's text, or an empty text if the statement went through.
    const auto run = [](const QString& Sql) {
        try {
            Station(Sql);
            return QString();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    // The station is logged in as operator 2 but names 5 as the one who filed. Status '1' is
    // right, so the foreign name is the point refused.
    EXPECT_TRUE(run(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_fund_id, l_basecombi_id, "
                                   "vc_inter_code, c_entrust_direction, l_input_operator, c_check_status) values (1, 1, 1, "
                                   "111, '270001OF', 'p', 5, '1')"))
                    .contains(QStringLiteral("ORA-01031")));
    EXPECT_TRUE(run(QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where c_check_status = '3'"))
                    .contains(QStringLiteral("ORA-01031")))
        << "a refused review stays refused";
    // The same operator may void the review that step four passed, although he could neither pass
    // nor refuse it.
    EXPECT_TRUE(run(QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where l_execconfirm_no = 1072004 and "
                                   "c_check_status = '2'"))
                    .isEmpty());
    // And the deal service books nothing for the maker himself while reviews are asked for.
    auto deal = std::make_unique<OUTDEALPARAM>();
    // 1072005 is still waiting and was filed by operator 2, so maker and booking operator are the
    // same. The parameters are moved into the call, and deal is empty after it.
    deal->l_execconfirm_no = 1072005;
    deal->l_operator_no = 2;
    deal->en_balance = 200;
    QString error;
    EXPECT_EQ(CallOutBusiDeal(std::move(deal), error, false), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("不能复核本人录入的成交确认"))) << error.toStdString();
}

// A review of a fund traded in another currency: the page shows the net value times the
// fund's exchange unit and the dialog books it divided by that factor again, whatever the
// validation of its own security on showing.
TEST_F(OpenFundDealConfirm, TheReviewBooksTheNetValueOfAFundInAnotherCurrency)
{
    // The dialog is filled by hand as the review page would fill it, without a page or a filing
    // behind it. Factor and price are in place before show(), since showing validates the
    // security.
    TfrmOpenFundConfirmDlgFrom d(nullptr, QStringLiteral("2"));
    d.InterCode = QStringLiteral("270003OF");
    d.Market = QStringLiteral("6");
    d.Direction = QStringLiteral("p");
    d.OutFactor = 0.9165;
    d.edtprice->SetAsFloat(1.3310 * d.OutFactor);
    d.show();
    // The control shows the code without its market suffix "OF".
    EXPECT_EQ(d.fmStockCode1->text(), QStringLiteral("270003"));
    // "复核通过" takes the figures first; the question on the shares that follows is refused.
    RefuseBoxesDuring([&] { d.btnCheckOk->click(); });
    // the shown figure keeps four places
    EXPECT_NEAR(d.Price, 1.3310, 1e-4) << "booked at its net value";
}

// The reviewer passes a filing of a fund since traded in 港币 from the review page: the dialog
// shows the filed net value in the trading currency, and the deal is booked at the filed value.
TEST_F(OpenFundDealConfirm, APassedReviewIsBookedAtTheFiledNetValue)
{
    // First operator 2 files the confirmation; reviewing it takes another operator, so the second
    // half runs as 5.
    TOpenFundTradeConfirmForm* c = Page();
    ASSERT_TRUE(Pick(c, QStringLiteral("1072001")));
    QStringList boxes;
    WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* w) {
        auto* d = qobject_cast<TfrmOpenFundConfirmDlgFrom*>(w);
        ASSERT_TRUE(d);
        SetDates(d);
        Type(d->edtprice, QStringLiteral("1.3310"));
        boxes = RefuseBoxesDuring([&] { d->btnOk->click(); });
    });
    c->btnConfirmClick();
    ASSERT_EQ(Messages(boxes), QStringList{QStringLiteral("确认成功（待复核）！")});

    // The currency changes after the filing, so the stored net value stays 1.3310 and only its
    // display is converted. As() below reloads tstockinfo and lets the station see the change.
    bo_.exec(QStringLiteral("update tstockinfo set vc_trade_currency_no = 'HKD' where vc_inter_code = '270001OF'"));
    As(QStringLiteral("5"));
    // This replaces the form that c belongs to; from here on only r may be used.
    TOpenFundTradeConfirmForm* r = Page("2");
    ASSERT_TRUE(Pick(r, QStringLiteral("1072001")));
    // The combination a conversion goes into reads by its own name.
    bo_.exec(QStringLiteral("update tcheckoutconfirm set l_in_combi_id = 111"));
    // The list was loaded before the direct update and has to be queried again to show it.
    r->QueryCheckInfo();
    ASSERT_EQ(r->kwqryCheckInfo->RecordCount(), 1);
    const int into = r->kwqryCheckInfo->FindField(QStringLiteral("l_in_combi_id"))->Index();
    EXPECT_EQ(r->dsCheckInfo->index(0, into).data().toString(), CombiName(111));
    // Guards the comparison above, which two empty names would also satisfy.
    EXPECT_FALSE(CombiName(111).isEmpty());
    // A filing nobody has reviewed yet may hold no reviewer: it shows none, not the one logged in.
    bo_.exec(QStringLiteral("update tcheckoutconfirm set l_check_operator = null"));
    r->QueryCheckInfo();
    ASSERT_EQ(r->kwqryCheckInfo->RecordCount(), 1);
    const int checker = r->kwqryCheckInfo->FindField(QStringLiteral("l_check_operator"))->Index();
    // Operator 5 does have a name, so the empty cell checked next really means no reviewer and not
    // a name that could not be found.
    EXPECT_FALSE(OperatorName(5).isEmpty());
    EXPECT_EQ(r->dsCheckInfo->index(0, checker).data().toString(), QString());
    // The review page shows the filing's columns in their order (investment types are off).
    QStringList titles;
    const QHeaderView* header = r->dbgrdhCheckInfo->horizontalHeader();
    // Goes by visual position and maps each to its column, so the list follows the order on
    // screen. Hidden columns are skipped.
    for (int v = 0; v < header->count(); ++v)
        if (const int c = header->logicalIndex(v); !r->dbgrdhCheckInfo->isColumnHidden(c))
            titles << r->dsCheckInfo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"日期",     "复核序号", "执行确认号",   "账户名称",     "组合名称", "交易市场",
                                   "证券代码", "证券名称", "委托方向",     "成交金额",     "成交数量", "单位净值(主币种)",
                                   "费用",     "转入组合", "转入证券代码", "转入证券名称", "转入金额", "转入份额",
                                   "转入净值", "转入费用", "返还利息",     "退款金额",     "状态",     "TA确认日期",
                                   "到账日期", "下达人",   "复核人",       "复核日期",     "失败原因", "财务入账日期"}));
    r->dbgrdhCheckInfo->setCurrentIndex(r->dsCheckInfo->index(0, 0));
    QString shown;
    QStringList answers;
    WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* w) {
        auto* d = qobject_cast<TfrmOpenFundConfirmDlgFrom*>(w);
        ASSERT_TRUE(d);
        // Kept before the field is overwritten, as this is the figure the reviewer is shown.
        shown = d->edtprice->text();
        // The station's own figure is not what gets booked.
        d->edtprice->SetAsFloat(2.0);
        // The answer is prepared before the click, which opens the box and would otherwise wait on
        // it.
        testing_support::AnswerBoxes(&answers, 1);
        d->btnCheckOk->click();
    });
    r->btnConfirmClick();
    // 1.3310 × 0.9165 = 1.21986, shown to four places.
    EXPECT_EQ(shown, QStringLiteral("1.2199")) << "1.3310 at 0.9165 to the yuan";
    EXPECT_EQ(answers, QStringList{QStringLiteral("成交完成")});
    // The 2.0 put into the field would have been booked as 2.0 / 0.9165 = 2.1822, so 1.3310 proves
    // that the filing is the source. The deal carries operator 2, who filed it, while the review
    // record below names 5.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select printf('%.4f', en_price) || '/' || l_operator_no from toutconfirm where "
                                         "l_execconfirm_no = 1072001 and c_busin_pro_type = '2'"))
                  .toString(),
              QStringLiteral("1.3310/2"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status || '/' || l_check_operator from tcheckoutconfirm where "
                                    "l_execconfirm_no = 1072001")),
              QStringLiteral("2/5"));
}

// The dialog's security takes another only of its own risk-control link: a fund of another link
// is refused and told, one of the same link is shown with its currency.
TEST_F(OpenFundDealConfirm, TheSecurityStaysWithinItsRiskControlLink)
{
    // 270001OF and 270002OF share one link, 270003OF gets another. The memory table is refreshed
    // afterwards because the change was made in the back office directly.
    bo_.exec(QStringLiteral("update tstockinfo set vc_asset_relative_code = case vc_inter_code when '270003OF' then "
                            "'MC-B' else 'MC-A' end where vc_inter_code in ('270001OF', '270002OF', '270003OF')"));
    RefreshMemStore(QStringLiteral("tstockinfo"));
    TfrmOpenFundConfirmDlgFrom d(nullptr, QStringLiteral("1"));
    d.InterCode = QStringLiteral("270001OF");
    struct Case {
        const char* chosen;
        bool passes;
        const char* shown;  // the code control's text after it
    };
    // Both cases run on the same dialog, so their order counts: the refused 270003OF leaves 270002
    // from the case before, not the 270001OF the dialog began with.
    const Case cases[] = {{"270002OF", true, "270002"}, {"270003OF", false, "270002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        QStringList seen;
        // An answer is prepared only where a box is expected; seen stays empty for the fund that
        // passes.
        if (!c.passes)
            testing_support::AnswerBoxes(&seen, 1);
        EXPECT_EQ(d.fmStockCode1Validate(QString::fromLatin1(c.chosen)), c.passes);
        EXPECT_EQ(d.fmStockCode1->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(seen, c.passes ? QStringList{}
                                 : QStringList{
                                       QStringLiteral("修改后账户的风控关联代码必须与原账户的风控关联代码一致，请确认！")});
    }
}

// ----- cash transfer ------------------------------------------------------------------------------

// "生成划款指令" on deal 1071102 after another desk sent its two settlements: the builder finds
// nothing waiting and makes no command, so the box says nothing went out.
TEST_F(OpenFundDealConfirm, ADealWhoseSettlementsWentMeanwhileSendsNoTransfer)
{
    SetSysParam(60254, QStringLiteral("1"));
    // The builder is registered outside the form and would outlast this test. It is emptied again
    // after the click so that later tests start without it.
    orders::InstallDirectCashTransfer();
    TOpenFundTradeConfirmForm* c = Page();
    c->chkDeal->click();
    ASSERT_TRUE(Pick(c, QStringLiteral("1071002")));
    const int f = c->kwqryConfirm->FieldByName(QStringLiteral("l_confirm_no")).Index();
    // Stays -1 if the deal is not in the list, and the ASSERT below then stops the test before an
    // invalid row is selected.
    int row = -1;
    for (int r = 0; r < c->kwqryConfirm->RecordCount(); ++r)
        if (c->kwqryConfirm->TextAt(r, f).trimmed() == QLatin1String("1071102"))
            row = r;
    ASSERT_GE(row, 0);
    c->dbgrdhConfirm->setCurrentIndex(c->dsConfirm->index(row, 0));
    // The button was enabled from the settlements as loaded. The update that follows comes after
    // this on purpose: the click has to meet data that has moved on since.
    ASSERT_TRUE(c->btnCashTransfer->isEnabled()) << "its settlements wait as the list loaded them";
    bo_.exec(QStringLiteral("update tpendsettle set c_cash_status = '2' where vc_original_no = '1071102'"));
    const QStringList boxes = RefuseBoxesDuring([c] { c->btnCashTransfer->click(); });
    orders::SetDirectCashTransferBuilder({});
    EXPECT_EQ(Messages(boxes), QStringList{QStringLiteral("该成交没有待划款的交收记录，未生成资金划拨指令！")});
}

// ----- rollback -----------------------------------------------------------------------------------

// 回溯 on a confirmation of batch 7101 takes back every standing confirmation of the batch, one
// line each, and voids the batch's passed reviews.
TEST_F(OpenFundDealConfirm, AMergedConfirmationIsRolledBackWhole)
{
    // A review already passed, filed by 2 and decided by 5, is planted for batch 7101 before the
    // page opens. It takes its date from the confirmation of 1071002 and has the number 1071301,
    // by which it is read again at the end.
    bo_.exec(QStringLiteral("insert into tcheckoutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, "
                            "l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, l_input_operator, "
                            "l_check_operator, c_check_status) select l_confirm_date, 1071301, 1071002, 7101, 1, 111, "
                            "'270001OF', 'p', 2, 5, '2' from toutconfirm where l_confirm_no = 1071002"));
    TOpenFundTradeConfirmForm* c = Page();
    c->chkDeal->click();
    ASSERT_TRUE(Pick(c, QStringLiteral("1071002")));
    // Two confirmations are listed and only the first is selected, so two result lines below show
    // that the rollback took in the other one too.
    ASSERT_EQ(c->kwqryConfirm->RecordCount(), 2);
    c->dbgrdhConfirm->setCurrentIndex(c->dsConfirm->index(0, 0));
    QStringList results;
    QString caption;
    WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmMultiInstrDlg*>(w);
        ASSERT_TRUE(dlg);
        caption = dlg->windowTitle();
        const int f = dlg->kwqryDual->FieldByName(QStringLiteral("VC_DESCRIBE")).Index();
        for (int i = 0; i < dlg->kwqryDual->RecordCount(); ++i)
            results << dlg->kwqryDual->TextAt(i, f).trimmed();
        dlg->btnOk->click();
    });
    c->btnBackClick();
    EXPECT_EQ(caption, QStringLiteral("开放式基金合笔回溯提示"));
    EXPECT_EQ(results, (QStringList{QStringLiteral("成交回溯成功"), QStringLiteral("成交回溯成功")}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from toutconfirm where l_batch_serial_no = 7101 and "
                                    "c_busin_pro_type = '2' and c_status = '1'")),
              QStringLiteral("0"));
    // '4' is the voided state; the review was planted as passed, '2'.
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = 1071301")),
              QStringLiteral("4"));
    // The button may stay disabled only if the list has nothing left to roll back.
    EXPECT_TRUE(c->btnBack->isEnabled() || c->kwqryConfirm->IsEmpty()) << "回溯 is given back";
}

}  // namespace
