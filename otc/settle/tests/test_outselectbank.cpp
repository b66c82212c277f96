// "划款单信息" against the demo back office: the rows the template holds, the payee from the
// payee query, the required rows on "确定" and what goes back into the slip's fields.
#include "otc/settle/outselectbank.h"

#include "framework/ui/controls/kwedit.h"
#include "orders/services/views/tests/viewdesk.h"
#include "otc/settle/slippayee.h"
#include "testing/backoffice_fixture.h"
#include "testing/fakequerygate.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

using namespace otc;

namespace {

// Fixture for the slip dialog. Fields supplies the slip's values and says which rows the template
// holds, DvpQuery supplies the payee query, and each test builds the dialog from the two, calls
// FormShow to fill it and then reads or changes the edits.
class SelectBank : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("1"));
    }
    // The 47 fields, every one in the template but those named.
    static std::vector<TFormField> Fields(const QStringList& Missing = {})
    {
        // The entries follow the order of SlipFieldNames(), so the fixed indexes below and in the
        // tests depend on that order. A name in Missing keeps its entry, with the last member
        // false, and so shifts no index.
        std::vector<TFormField> f;
        for (const QString& name : SlipFieldNames())
            f.push_back({name, QString(), !Missing.contains(name)});
        f[2].Value = QStringLiteral("中国银行总行");
        f[3].Value = QStringLiteral("恒远稳健增长混合托管户");
        f[4].Value = QStringLiteral("955810001");
        // The bank name carries its payment number in brackets. The tests expect it either split
        // into "中国银行上海分行" and "104290000013" or left whole.
        f[5].Value = QStringLiteral("中国银行上海分行(支付系统号:104290000013)");
        f[7].Value = QStringLiteral("1012500");
        f[15].Value = QStringLiteral("2027年01月04日");
        f[36].Value = QStringLiteral("2027年01月04日15时");
        f[26].Value = QStringLiteral("备注");
        return f;
    }
    // The DVP buy's payee: the fund's DVP account.
    static TPayeeQuery DvpQuery()
    {
        // The row holds just the five fields given here, and only the Query of the result is kept.
        TSlipPayeeInput in;
        in.Row = TSettleRecord{{"l_busin_flag", "41000"},
                               {"c_market_no", "5"},
                               {"c_settle_type", "3"},
                               {"c_cash_direction", "2"},
                               {"l_fund_id", "1"}};
        return BuildSlipPayee(in, CacheSlipPayeeTexts()).Query;
    }
};

TEST_F(SelectBank, ThePayeeComesFromTheFirstAccountSplitWhereTheNumberRowIsShown)
{
    TfmOutSelectBank dlg(nullptr, 46, Fields(), DvpQuery());
    // Called by hand, so the filled edits can be read before the window is shown.
    dlg.FormShow();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("划款单信息"));
    EXPECT_EQ(dlg.cbbRevID->currentText(), QStringLiteral("2000100010001"));
    EXPECT_EQ(dlg.edtRevID->text(), QStringLiteral("2000100010001"));
    // The typed account covers the list's text part and leaves its drop-down button free.
    dlg.show();
    // The edit's corner is translated into dialog coordinates, because geometry() gives the list's
    // place within its parent. The two can be compared as long as that parent is the dialog.
    const QRect edit(dlg.edtRevID->mapTo(&dlg, QPoint(0, 0)), dlg.edtRevID->size());
    const QRect list = dlg.cbbRevID->geometry();
    EXPECT_TRUE(dlg.edtRevID->isVisible());
    EXPECT_TRUE(list.contains(edit));
    // Lying inside the list is not enough, as a tiny edit would pass too; it has to cover at least
    // half the width.
    EXPECT_GE(edit.width(), list.width() / 2);
    // Probes a point four pixels from the right edge at half height, where the drop-down button
    // is.
    EXPECT_NE(dlg.cbbRevID->childAt(list.width() - 4, list.height() / 2), dlg.edtRevID) << "the button stays clickable";
    EXPECT_EQ(dlg.edtRevAccountName->text(), QStringLiteral("恒远稳健增长混合DVP资金户"));
    EXPECT_EQ(dlg.edtRevOpenCount->text(), QStringLiteral("中央国债登记结算有限责任公司"));
    EXPECT_EQ(dlg.edtRecPayNo->text(), QStringLiteral("900100000001"));
    EXPECT_EQ(dlg.edtPOCount->text(), QStringLiteral("中国银行上海分行"));
    EXPECT_EQ(dlg.edtPayPayNo->text(), QStringLiteral("104290000013"));

    // Without the number rows the bank texts stay whole.
    TfmOutSelectBank whole(nullptr, 46, Fields({QStringLiteral("sPayPayNo"), QStringLiteral("sReceivePayNo")}), DvpQuery());
    whole.FormShow();
    EXPECT_EQ(whole.edtRevOpenCount->text(), QStringLiteral("中央国债登记结算有限责任公司(支付系统号:900100000001)"));
    EXPECT_EQ(whole.edtPOCount->text(), QStringLiteral("中国银行上海分行(支付系统号:104290000013)"));
    // isVisibleTo asks whether the edit would appear if the dialog did. This dialog is never
    // shown, so isVisible would be false for every row.
    EXPECT_FALSE(whole.edtRecPayNo->isVisibleTo(&whole));
}

TEST_F(SelectBank, HiddenRowsMoveTheRestUpAndAreNotAskedFor)
{
    TfmOutSelectBank all(nullptr, 46, Fields(), DvpQuery());
    all.FormShow();
    const QStringList three{QStringLiteral("sRevName"), QStringLiteral("sPayPayNo"), QStringLiteral("sPurpose")};
    TfmOutSelectBank less(nullptr, 46, Fields(three), DvpQuery());
    less.FormShow();
    // three rows' steps, a step being what one row takes (its input and the space to the next)
    const int step = all.edtPayID->y() - all.edtPayName->y();
    EXPECT_GE(step, all.edtPayName->height());
    EXPECT_EQ(all.edtStockSettler->y() - less.edtStockSettler->y(), 3 * step);
    EXPECT_EQ(all.height() - less.height(), 3 * step);
    // Labels are found through their buddy, the edit they belong to, so the check depends on
    // neither their order nor their text.
    const auto labelOf = [](TfmOutSelectBank& D, QWidget* Edit) {
        for (QLabel* l : D.Labels)
            if (l->buddy() == Edit)
                return l;
        // The cast gives both returns the type QLabel*, which the lambda needs to deduce a single
        // return type.
        return static_cast<QLabel*>(nullptr);
    };
    EXPECT_FALSE(labelOf(less, less.edtRevAccountName)->isVisibleTo(&less));
    EXPECT_EQ(labelOf(all, all.edtRevAccountName)->text(), QStringLiteral("收款账户:"));

    // An account the query does not list: the payee is the user's to type; without the
    // account name row "确定" asks for the bank first.
    less.edtRevID->setText(QStringLiteral("0000"));
    // The bank row is still shown and now empty, while the hidden account name is not asked for;
    // that leads to the general message about an incomplete slip.
    less.edtRevOpenCount->clear();
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    less.btnOk->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("请维护划款单信息完整!")});
    EXPECT_EQ(less.result(), 0) << "the dialog stays open";

    // In the full dialog the account name row is shown, so leaving it empty brings the message
    // about the payee's account instead.
    all.edtRevAccountName->clear();
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    all.btnOk->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("请选择收款银行帐户!")});
}

// The account the user types is bound: one with quotes finds its payee through the statement
// a plain account takes.
TEST_F(SelectBank, ATypedAccountWithQuotesFindsItsPayeeThroughTheSameStatement)
{
    const auto lookUp = [this](const QString& Account, QStringList& Sent) {
        TfmOutSelectBank dlg(nullptr, 46, Fields(), DvpQuery());
        dlg.FormShow();
        // Created after FormShow, so the gate records only what the validation of the typed
        // account sends, not the queries that filled the dialog.
        testing_support::FakeQueryGate gate;
        gate.setHandler(&testing_support::ForwardedGateReply);
        dlg.edtRevID->setText(Account);
        dlg.edtRevIDValidate();
        Sent = gate.queries();
        return dlg.edtRevAccountName->text();
    };
    int serial = 99240;
    for (const char* account : {"6201", "62'01", "'6201", "6201'"}) {
        // Counted up before use, so the four accounts get 99241 to 99244 in the order listed. The
        // number also ends the account name, which lets the result show which row was found.
        const QString n = QString::number(++serial);
        // Quotes are doubled only for this SQL literal: 62'01 is written as 62''01 and stored as
        // 62'01.
        bo_.exec(QStringLiteral("insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, "
                                "c_busin_class, vc_sub_type) values (%1, '1', '第二DVP户%1', '辛银行', '%2', '2', '2')")
                     .arg(n, QString::fromLatin1(account).replace(QStringLiteral("'"), QStringLiteral("''"))));
    }
    QStringList plain;
    // An ASSERT, because the statements gathered here are the yardstick for the accounts with
    // quotes.
    ASSERT_EQ(lookUp(QStringLiteral("6201"), plain), QStringLiteral("第二DVP户99241"));
    // Set to the plain account's number, so the next increment gives 99242, the row of 62'01.
    serial = 99241;
    for (const char* account : {"62'01", "'6201", "6201'"}) {
        QStringList sent;
        EXPECT_EQ(lookUp(QString::fromLatin1(account), sent), QStringLiteral("第二DVP户") + QString::number(++serial))
            << account;
        // Equal statements for different accounts show that the account is not part of the
        // statement text.
        EXPECT_EQ(sent, plain) << account;
    }
}

TEST_F(SelectBank, OkGivesTheEditsAndTheSendDateBack)
{
    // Kept in a variable because GiveBack writes into it; leaving out iYYTitle hides the send date
    // row.
    std::vector<TFormField> fields = Fields({QStringLiteral("iYYTitle")});
    TfmOutSelectBank dlg(nullptr, 46, fields, DvpQuery());
    dlg.FormShow();
    // Changed after FormShow, which would otherwise put the slip's own 1012500 back.
    dlg.edtBalance->setText(QStringLiteral("1000000"));
    dlg.dtpSendDate->setDate(QDate(2027, 3, 4));
    dlg.btnOk->click();
    ASSERT_EQ(dlg.result(), int(QDialog::Accepted));
    dlg.GiveBack(fields);
    EXPECT_EQ(fields[9].Value, QStringLiteral("2000100010001"));
    EXPECT_EQ(fields[8].Value, QStringLiteral("恒远稳健增长混合DVP资金户"));
    EXPECT_EQ(fields[7].Value, QStringLiteral("1000000")) << "the amount as changed";
    // Year, month and day go back as three fields, the last two padded to two digits: "2027", "03"
    // and "04".
    EXPECT_EQ(fields[41].Value + fields[42].Value + fields[43].Value, QStringLiteral("20270304"))
        << "the send date goes back though its row is hidden";
    // The split is kept on the way back: field 5 came in with the bracket and returns without it,
    // and the number is in field 45.
    EXPECT_EQ(fields[5].Value, QStringLiteral("中国银行上海分行"));
    EXPECT_EQ(fields[45].Value, QStringLiteral("104290000013"));
    EXPECT_EQ(fields[26].Value, QStringLiteral("备注")) << "fields the dialog does not show stay";
}

}  // namespace
