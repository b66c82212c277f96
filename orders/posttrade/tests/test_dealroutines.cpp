// The deal pages' routines on the demo desk as zhangwei: the trade side of a direction, the
// withdrawal and what a refusal in the reply means, the logged query opener, the deal records
// as the back office reads them, the deal serial number and the condition text.

#include "orders/posttrade/dealroutines.h"
#include "orders/posttrade/fixedincomedealdef.h"
#include "orders/posttrade/sqltextview.h"

#include "backoffice/core/backoffice.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orders;

namespace {

// The letters decide first: R, S, W and X sell, V and Y buy, even for a direction that is not
// known. After that an unknown direction gives "0". For a known one the stock code decides, and
// the fund code is consulted only when the stock code is "0", with "2" buying and "1" selling.
TEST(DealRoutines, TradeSideByCodesAndLetters)
{
    // The rows "3"/"2" and "x"/"2" carry a fund code that would buy if it were read. They expect
    // "0", which pins down that only stock code "0" hands the decision to the fund code.
    struct Case {
        const char* what;
        bool known;
        const char *stock, *fund, *direction, *side;
    } cases[] = {
        {"stock code 1 buys", true, "1", "0", "1", "B"},
        {"stock code 2 sells", true, "2", "1", "2", "S"},
        {"another stock code is neither", true, "3", "2", "7", "0"},
        {"no position move: money leaving buys", true, "0", "2", "6", "B"},
        {"no position move: money coming in sells", true, "0", "1", "5", "S"},
        {"no position move, no money move", true, "0", "0", "z", "0"},
        {"a code that is no number", true, "x", "2", "7", "0"},
        {"an unknown direction", false, "1", "2", "1", "0"},
        {"R sells whatever its codes", true, "1", "0", "R", "S"},
        {"S sells although the stock code buys", true, "1", "0", "S", "S"},
        {"V and Y buy", true, "2", "0", "V", "B"},
        {"Y buys unknown", false, "", "", "Y", "B"},
        {"W sells unknown", false, "", "", "W", "S"},
        {"X sells", true, "1", "2", "X", "S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TradeSideOf(c.known, QString::fromLatin1(c.stock), QString::fromLatin1(c.fund),
                              QString::fromLatin1(c.direction)),
                  QString::fromLatin1(c.side))
            << c.what;
}

// "查看器": no owner, the statement with its line breaks in `moSQLText`; "复制到剪贴板" copies all
// of it even with a part selected, "关闭" closes it.
TEST(DealRoutines, TheViewerCopiesTheWholeStatementAndCloses)
{
    const QString statement = QStringLiteral("select a.l_serial_no\r\n  from tentrusts a\r\n where a.c_busin_class = 'E'");
    QWidget asking;
    asking.show();
    QString copied, captions;
    bool closed = false;
    // Starts as the asking window, so the later check for nullptr can pass only if the handler
    // really ran and found a viewer without a parent.
    QWidget* owner = &asking;
    QApplication::clipboard()->clear();
    // The handler has to be armed before ShowSqlText, which returns only after the viewer is
    // closed. The locals it captures by reference stay alive through that call.
    testing_support::WhenModalNamed(QStringLiteral("frmSqlTextView"), [&](QWidget* v) {
        owner = v->parentWidget();
        auto* memo = v->findChild<QPlainTextEdit*>(QStringLiteral("moSQLText"));
        auto* copy = v->findChild<QPushButton*>(QStringLiteral("btnCopy"));
        auto* close = v->findChild<QPushButton*>(QStringLiteral("btnClose"));
        ASSERT_TRUE(memo && copy && close);
        captions = v->windowTitle() + QLatin1Char('|') + copy->text() + QLatin1Char('|') + close->text();
        EXPECT_EQ(memo->toPlainText().count(QLatin1Char('\n')), 2) << "line breaks kept";
        QTextCursor part = memo->textCursor();
        // Selects characters 3 to 8, "ect a.", so a copy that followed the selection would put
        // just those six on the clipboard.
        part.setPosition(3);
        part.setPosition(9, QTextCursor::KeepAnchor);
        memo->setTextCursor(part);
        QTest::mouseClick(copy, Qt::LeftButton);
        copied = QApplication::clipboard()->text();
        // Copying must leave the viewer open; only the close button hides it.
        EXPECT_TRUE(v->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        closed = !v->isVisible();
    });
    ShowSqlText(statement, &asking);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(captions, QStringLiteral("查看器|复制到剪贴板|关闭"));
    // The edit control keeps line breaks as a single LF, so the copied text is compared with the
    // statement after its CR LF pairs are reduced.
    EXPECT_EQ(copied, QString(statement).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(closed);
}

TEST(DealRoutines, ConditionRowsBecomeOneConditionText)
{
    const auto row = [](const char* f, const char* t, const char* v) {
        return TConditionRow{QString::fromUtf8(f), QString::fromUtf8(t), QString::fromUtf8(v), QString(), QString()};
    };
    // Each row becomes field, operator and quoted value followed by a blank, and each further row
    // is joined with " and ". The two blanks before "and" in the two-row case are therefore
    // expected: one closes the first row, the other opens the joining word.
    struct Case {
        const char* what;
        TConditionPacket rows;
        const char* where;
    } cases[] = {
        {"a null packet", std::nullopt, ""},
        {"no rows", TConditionRows{}, ""},
        {"one row", TConditionRows{row("a.l_daily_instruction_no", "=", "930001")}, "a.l_daily_instruction_no='930001' "},
        {"two rows", TConditionRows{row("a.l_date", ">=", "20261201"), row("a.l_date", "<=", "20261230")},
         "a.l_date>='20261201'  and a.l_date<='20261230' "},
        {"a quote stays inside one literal", TConditionRows{row("a.vc_summary", "=", "O'Neil")}, "a.vc_summary='O''Neil' "},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that the output is replaced and not appended to, also when the
        // packet is null or has no rows.
        QString where = QStringLiteral("stale");
        BuildConditionWhere(c.rows, where);
        EXPECT_EQ(where, QString::fromUtf8(c.where)) << c.what;
    }
}

// Both records as the packet carries them: one field per member with its width, texts cut to
// it, read back into the same record as the back office does.
TEST(DealRoutines, DealRecordsArePackedByTheirWidthsAndReadBack)
{
    // The code has 10 characters and the deal number 70, both over their widths of 8 and 64, so
    // FitRecordTexts has something to cut. Numbers are left as they are.
    bank::TIN_REALDEAL deal;
    deal.vc_inter_code = QStringLiteral("600036SSXX");
    deal.vc_deal_no = QString(70, QLatin1Char('D'));
    deal.c_busin_class = QStringLiteral("E");
    deal.en_business_price = 33.123456789012;
    deal.l_basecombi_id = 111;
    FitRecordTexts(deal);
    EXPECT_EQ(deal.vc_inter_code, QStringLiteral("600036SS"));
    EXPECT_EQ(deal.vc_deal_no.size(), 64);
    bank::TIN_BANK2REVERSE reverse;
    // Two characters in a field of width 1: after the cut, "1" is what comes back at the end of
    // the trip.
    reverse.c_market_no = QStringLiteral("12");
    reverse.l_report_id = 77;
    reverse.vc_deal_no = QStringLiteral("DZ-1");
    reverse.c_busin_class = QStringLiteral("I");
    reverse.l_operator_no = 2;
    FitRecordTexts(reverse);
    // The casts give both pointers the common base type, which the braced list needs in order to
    // have one element type. The same packing code then runs on both records through that base.
    for (TInterfaceRecord* r : {static_cast<TInterfaceRecord*>(&deal), static_cast<TInterfaceRecord*>(&reverse)}) {
        TBiz2Packer p;
        p.BeginPack();
        // The field descriptions go in before the values, and EndPack comes before the buffer is
        // read. The packer stays in scope for as long as the unpacker is used on its buffer.
        PackObjectFields(r, &p, 12);
        PackObjectValues(r, &p);
        p.EndPack();
        TBiz2Unpacker in;
        in.Open(p.GetBuffer(), p.GetLength());
        ASSERT_FALSE(in.IsEOF());
        // The widths come from the packet itself, so the receiver sees the declared size of a
        // field and not the length of the text in it: "DZ-1" still travels in a field of 64.
        EXPECT_EQ(in.FindField("vc_deal_no")->GetWidth(), 64);
        EXPECT_EQ(in.FindField("c_busin_class")->GetWidth(), 1);
        EXPECT_EQ(in.FindField("c_market_no")->GetWidth(), 1);
        // The address tells which record this round packed, so that it is read back into an object
        // of the same type.
        if (r == &deal) {
            EXPECT_EQ(in.FindField("vc_inter_code")->GetWidth(), 8);
            bank::TIN_REALDEAL back;
            ASSERT_TRUE(ReadRowToObject(&in, &back));
            EXPECT_EQ(back.vc_inter_code, QStringLiteral("600036SS"));
            EXPECT_EQ(back.vc_deal_no, QString(64, QLatin1Char('D')));
            EXPECT_NEAR(back.en_business_price, 33.123456789012, 1e-12);
            EXPECT_EQ(back.l_basecombi_id, 111);
        } else {
            bank::TIN_BANK2REVERSE back;
            ASSERT_TRUE(ReadRowToObject(&in, &back));
            EXPECT_EQ(back.c_market_no, QStringLiteral("1"));
            EXPECT_EQ(back.l_report_id, 77);
            EXPECT_EQ(back.vc_deal_no, QStringLiteral("DZ-1"));
            EXPECT_EQ(back.l_operator_no, 2);
        }
    }
}

// Adds the demo desk to the tests that need a signed-in operator, the cache or the back office's
// database. The tests above do without it and use plain TEST.
class DealRoutinesDesk : public OrderDesk {
protected:
    int Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toInt(); }
};

// What the cache says of a direction, with the letters' overrides on top.
TEST_F(DealRoutinesDesk, TradeSideOfCachedDirections)
{
    // The same routine as in the table test, but here the codes come from the cached directions.
    // "~" has no entry and no letter rule, so it gives "0", while "Y" has a letter rule that needs
    // no entry.
    EXPECT_EQ(GetTradeSide(QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("B"));
    EXPECT_EQ(GetTradeSide(QStringLiteral("1"), QStringLiteral("2")), QStringLiteral("S"));
    EXPECT_EQ(GetTradeSide(QStringLiteral("1"), QStringLiteral("~")), QStringLiteral("0")) << "unknown";
    EXPECT_EQ(GetTradeSide(QStringLiteral("1"), QStringLiteral("Y")), QStringLiteral("B")) << "unknown but Y";
}

TEST_F(DealRoutinesDesk, WithdrawOfOwnEntrustAndRefusedOne)
{
    QString error;
    // Entrust 1 is zhangwei's open buy; 3 is lina's, which the back office refuses in its reply.
    EXPECT_TRUE(WithdrawEntrust(QStringLiteral("1"), QString(), 1, 1, 2, error)) << error.toStdString();
    // This refusal comes back inside a reply and not as a failed call, so the routine has to look
    // into the reply before it reports success.
    EXPECT_FALSE(WithdrawEntrust(QStringLiteral("1"), QString(), 3, 3, 2, error));
    EXPECT_FALSE(error.isEmpty()) << "the reply's own text";
    // Makes the withdrawal service itself fail, the other way to get false: the error must then
    // carry the service's text.
    bo_.office().loadScript(R"({"services": {"svc_withdraw": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    // The refusal before left its text here; clearing it makes sure that what is checked next
    // comes from the failing service.
    error.clear();
    EXPECT_FALSE(WithdrawEntrust(QStringLiteral("1"), QString(), 2, 2, 2, error));
    EXPECT_TRUE(error.contains(QStringLiteral("柜台未连接"))) << error.toStdString();
}

TEST_F(DealRoutinesDesk, WithdrawSelectedEntrustTellsTheOperator)
{
    TKWQuery list;
    list.SetSyncReq(true);
    list.SetSQLText(QStringLiteral("select c_market_no, l_entrust_serial_no, l_report_serial_no, l_operator_no, "
                                   "c_launch_flag from tentrusts where l_entrust_serial_no = -1"));
    list.Open();
    // No handler is armed for a message box at this point, so the empty list must return false
    // without asking for one.
    EXPECT_FALSE(WithdrawSelectedEntrust(list)) << "an empty list shows nothing";
    list.Close();
    list.SetSQLText(QStringLiteral("select c_market_no, l_entrust_serial_no, l_report_serial_no, l_operator_no, "
                                   "c_launch_flag from tentrusts where l_entrust_serial_no in (1, 3) "
                                   "order by l_entrust_serial_no"));
    list.Open();
    ASSERT_EQ(list.RecordCount(), 2);
    QStringList told;
    // Arms the answer for one message box. It must be called before each withdrawal, because the
    // box holds up the call until someone accepts it. Only labels that begin with the withdrawal
    // text are collected, so other labels in the box do not disturb the comparison.
    const auto answer = [&] {
        testing_support::WhenModalNamed(
            QStringLiteral("frmAppMsgBox"),
            [&](QWidget* box) {
                for (QLabel* l : box->findChildren<QLabel*>())
                    if (l->text().startsWith(QStringLiteral("委托撤单")))
                        told << l->text();
                static_cast<QDialog*>(box)->accept();
            },
            5000);
    };
    answer();
    list.First();
    EXPECT_TRUE(WithdrawSelectedEntrust(list));
    // Lina's entrust goes out under her own operator number from the row.
    answer();
    list.Next();
    // True although the back office refuses this one: the result says that a row was there and its
    // withdrawal was tried, while the outcome is told in the message box. Callers cannot read
    // success from it.
    EXPECT_TRUE(WithdrawSelectedEntrust(list));
    // The order matters, success for entrust 1 and then failure for entrust 3, matching the "order
    // by" of the list.
    EXPECT_EQ(told, (QStringList{QStringLiteral("委托撤单已报"), QStringLiteral("委托撤单失败")}));
}

TEST_F(DealRoutinesDesk, LoggedOpenerRaisesTheQueryError)
{
    TKWQuery q;
    // Opening must be finished when the call returns, as the record count is read straight after
    // it.
    q.SetSyncReq(true);
    OpenQueryLogged(q, QStringLiteral("select l_operator_no from toperator where l_operator_no = 2"));
    EXPECT_EQ(q.RecordCount(), 1);
    // The error is not swallowed by the logging: an unknown column still reaches the caller as
    // KwError.
    EXPECT_THROW(OpenQueryLogged(q, QStringLiteral("select nothing_here from toperator")), KwError);
}

TEST_F(DealRoutinesDesk, RealDealSerialNoByTheDealsKey)
{
    // The doubled quote is SQL spelling, so the stored deal number is DZ'01. The look-up below
    // passes it with a single quote, which finds the row only if the routine quotes its arguments
    // itself.
    bo_.exec(QStringLiteral(
        "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount, "
        "en_deal_price, l_deal_date, l_deal_time, vc_stockholder_id, c_busin_class, vc_deal_no) values (8801, 1, 111, "
        "'600036SS', '1', 1000, 33.5, 20261230, 100000, 'B880100001', 'E', 'DZ''01')"));
    QString serial;
    GetRealDealSerialNo(QStringLiteral("111"), QStringLiteral("B880100001"), QStringLiteral("600036SS"), QStringLiteral("1"),
                        QStringLiteral("E"), QStringLiteral("DZ'01"), serial);
    EXPECT_EQ(serial, QStringLiteral("8801"));
    // Without a matching deal the output is left untouched instead of being emptied, so a caller
    // that reuses the variable has to reset it beforehand. Only the class differs from the look-up
    // that succeeded.
    serial = QStringLiteral("kept");
    GetRealDealSerialNo(QStringLiteral("111"), QStringLiteral("B880100001"), QStringLiteral("600036SS"), QStringLiteral("1"),
                        QStringLiteral("I"), QStringLiteral("DZ'01"), serial);
    EXPECT_EQ(serial, QStringLiteral("kept")) << "no deal of that class";
    EXPECT_TRUE(RealDealSerialNoSql(QStringLiteral("111"), QString(), QString(), QString(), QString(), QString())
                    .contains(QStringLiteral("\r\n")));
}

}  // namespace
