// The counterparty's contacts and bank accounts as chenjie keeps them from the bond page,
// written to trivaltrader and tbankaccount through the dialogs' datasets.

#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/frame/ubankaccountedit.h"
#include "bank/instr/ubonddetail.h"
#include "bank/frame/urivaltraderedit.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QApplication>

using bank::TBankAccountEdit;
using bank::TRivalTraderEdit;
using testing_support::RefuseBoxesDuring;

namespace {

// Both dialogs run modally, so a test cannot go on to its own next line while one is open. The
// steps are therefore queued as a callback before the dialog starts, and the tables are read
// through Scalar once it has closed. Values that choose the starting row, such as the owner and
// the selected id, have to be set before the dialog is run.
class CounterpartyEditors : public BondWindowDesk {
protected:
    // The dialog shown, Act run in it (its boxes, first lines, into boxes_), then closed.
    template <typename Dialog>
    int Run(Dialog& d, const std::function<void()>& Act)
    {
        // Wiped on each call, so a test that runs two dialogs has to compare boxes_ before the
        // second Run, as the contacts test does.
        boxes_.clear();
        // Must be armed before exec, which does not return until the dialog closes; the callback
        // then runs inside exec's own event loop.
        testing_support::WhenModal([&](QWidget*) {
            for (const QString& box : RefuseBoxesDuring(Act))
                boxes_ << box.section(QLatin1Char('\n'), 0, 0).trimmed();
            // If Act clicked OK the dialog is already hidden and its result stands. Otherwise it
            // is cancelled here, since exec would wait for ever. This also covers a failed ASSERT
            // in Act, which leaves only the lambda and not the test.
            if (d.isVisible())
                d.done(mrCancel);
        });
        return d.exec();
    }
    // Sets the check state through the model's setData, so the model's own reaction to a tick
    // runs: one row at a time, inputs refilled, chosen id updated. Row counts from 0.
    static void Tick(TDataGridModel* m, TKwDataSet* q, int Row, bool On)
    {
        // The position of check_flag in the dataset is used as the model's column, so the grid
        // model has to keep its columns in the dataset's field order.
        TKwField* f = q->FindField(QStringLiteral("check_flag"));
        m->setData(m->index(Row, f->Index()), On ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Gives the first ticked row, or -1 if there is none. It would not notice a second tick; where
    // that matters, count the true values in Ticked.
    static int TickedRow(const TDataGridModel* m)
    {
        for (int i = 0; i < m->Ticked.size(); ++i)
            if (m->Ticked[i])
                return i;
        return -1;
    }
    // First lines of the boxes shown during the latest Run, in the order they appeared.
    QStringList boxes_;
};

TEST_F(CounterpartyEditors, ContactsAreAddedChangedAndRemovedAndTheTickChoosesOne)
{
    TRivalTraderEdit d(nullptr);
    d.RivalId = QStringLiteral("12");
    // Chooses the row ticked at opening: the name read below, 赵敏, belongs to T1202 and not to the
    // first contact.
    d.TraderId = QStringLiteral("T1202");
    d.SetEditMode(QStringLiteral("1"));
    Run(d, [&] {
        ASSERT_EQ(d.kwqryRivalTrader->RecordCount(), 2);
        EXPECT_EQ(d.edtName->text(), QStringLiteral("赵敏"));
        EXPECT_TRUE(d.btnModify->isEnabled());
        // The adds refused, each on its field, and nothing written.
        struct Refusal {
            const char* id;
            const char* name;
            const char* box;
        };
        // Each row has one fault only, so the box shows which check refused it: a blank id, an id
        // already in the list, a blank name. The blanks are single spaces, which must count as
        // missing.
        const Refusal refusals[] = {{" ", "孙丽", "对手编号不能为空。"},
                                    {"T1201", "孙丽", "对手编号已存在。"},
                                    {"T1203", " ", "联系人姓名不能为空。"}};
        for (const Refusal& r : refusals) {
            d.edtTraderId->setText(QString::fromUtf8(r.id));
            d.edtName->setText(QString::fromUtf8(r.name));
            d.btnAdd->click();
        }
        // The id refused a moment ago for its blank name is now accepted, so a refused add must
        // not leave its id behind as taken.
        d.edtTraderId->setText(QStringLiteral("T1203"));
        d.edtName->setText(QStringLiteral("孙丽"));
        d.edtPhone->setText(QStringLiteral(" 0755-82000003 "));
        d.btnAdd->click();
        // An add also chooses the new contact, and the count of 3 is the opening 2 plus this one;
        // the three refused adds left no row.
        EXPECT_EQ(d.TraderId, QStringLiteral("T1203"));
        EXPECT_EQ(d.kwqryRivalTrader->RecordCount(), 3);
        // A second tick unticks the first; unticking leaves none and clears the fields.
        Tick(d.dsRivalTrader, d.kwqryRivalTrader, 0, true);
        EXPECT_EQ(d.TraderId, QStringLiteral("T1201"));
        // Counted rather than looked up by row, because the tick the add had put on T1203 must be
        // gone too.
        EXPECT_EQ(d.dsRivalTrader->Ticked.count(true), 1);
        Tick(d.dsRivalTrader, d.kwqryRivalTrader, 0, false);
        // "0" is the id for no contact chosen, the same value OK gives for a counterparty without
        // contacts.
        EXPECT_EQ(d.TraderId, QStringLiteral("0"));
        EXPECT_TRUE(d.edtName->text().isEmpty());
        EXPECT_FALSE(d.btnDelete->isEnabled());
        // Row 1 is T1202. The tick fills the inputs from that row, so only the fax is changed
        // before the modify.
        Tick(d.dsRivalTrader, d.kwqryRivalTrader, 1, true);
        d.edtFax->setText(QStringLiteral("0755-82000009"));
        d.btnModify->click();
    });
    // Exact equality also proves that the accepted add, the ticks and the modify showed no box.
    EXPECT_EQ(boxes_, (QStringList{QStringLiteral("对手编号不能为空。"), QStringLiteral("对手编号已存在。"),
                                   QStringLiteral("联系人姓名不能为空。")}));
    // Written at once, kept after the cancel.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_trader_name || '|' || vc_phone || '|' || l_rival_id from trivaltrader where "
                                    "vc_trader_id = 'T1203'")),
              QStringLiteral("孙丽|0755-82000003|12"));
    // The fax is read by id, which ties the modify to the ticked contact rather than to the one
    // added last.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_fax from trivaltrader where vc_trader_id = 'T1202'")),
              QStringLiteral("0755-82000009"));

    // Deleting the ticked contact ticks the one that follows; OK gives it.
    TRivalTraderEdit again(nullptr);
    again.RivalId = QStringLiteral("12");
    again.TraderId = QStringLiteral("T1202");
    QStringList asked;
    Run(again, [&] {
        // Has to come before the click, because the delete asks its question while the click is
        // still being handled.
        testing_support::AnswerBoxes(&asked, 1);
        again.btnDelete->click();
        EXPECT_EQ(again.TraderId, QStringLiteral("T1203"));
        again.btnOk->click();
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("确定要删除该联系人吗？")});
    EXPECT_EQ(again.TraderName, QStringLiteral("孙丽"));
    // Two contacts at the start, one added and one deleted: 2 + 1 - 1 = 2.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from trivaltrader where l_rival_id = 12")), QStringLiteral("2"));
}

// View only: nothing but OK, which gives the contact ticked at opening; a counterparty without
// contacts gives "0" and no name.
TEST_F(CounterpartyEditors, ContactsViewOnlyAndNone)
{
    struct Case {
        const char* rival;
        const char* trader;
        const char* id;
        const char* name;
    };
    // In the second row the counterparty has contacts but T9999 is not among them; the result is
    // "0" rather than a fallback to the first contact. The accounts dialog differs here, as it
    // falls back to its first row.
    const Case cases[] = {{"12", "T1201", "T1201", "王强"}, {"12", "T9999", "0", ""}, {"4", "0", "0", ""}};
    for (const Case& c : cases) {
        TRivalTraderEdit d(nullptr);
        d.RivalId = QString::fromLatin1(c.rival);
        d.TraderId = QString::fromLatin1(c.trader);
        d.SetEditMode(QStringLiteral("0"));
        // mrOk can only come from the click on OK, since Run itself closes a dialog with mrCancel.
        EXPECT_EQ(Run(d,
                      [&] {
                          EXPECT_TRUE(d.edtTraderId->isReadOnly());
                          for (TKwButton* b : {d.btnAdd, d.btnModify, d.btnDelete, d.btnCancle}) {
                              EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
                          }
                          // Tries to move the choice to row 1, T1202. The result must still be the
                          // opening id, so a tick in view mode may not change what OK returns.
                          if (d.kwqryRivalTrader->RecordCount() > 1)
                              Tick(d.dsRivalTrader, d.kwqryRivalTrader, 1, true);
                          d.btnOk->click();
                      }),
                  mrOk);
        EXPECT_EQ(d.TraderId, QString::fromLatin1(c.id)) << c.rival << c.trader;
        EXPECT_EQ(d.TraderName, QString::fromUtf8(c.name)) << c.rival << c.trader;
    }
}

// "交易员" and "银行账号" of the bond page: only with a counterparty; their choices come back.
TEST_F(CounterpartyEditors, TheBondPageTakesTheChosenContactAndAccount)
{
    bank::TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    bank::TbsfrmBondDetail* b = w.BondDetail;
    const QStringList boxes = RefuseBoxesDuring([&] {
        b->bcFund->SetValue(QStringLiteral("1"));
        b->bcFund->Validate();
        b->bcTradeRival->SetValue(QStringLiteral("12"));
        b->bcTradeRival->Validate();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    // Armed before the button is clicked, because the click blocks until the dialog is closed. The
    // static_cast relies on the object name belonging to this dialog class alone.
    testing_support::WhenModalNamed(QStringLiteral("RivalTraderEdit"), [&](QWidget* dialog) {
        auto* d = static_cast<TRivalTraderEdit*>(dialog);
        EXPECT_EQ(d->EditMode(), QStringLiteral("1"));
        Tick(d->dsRivalTrader, d->kwqryRivalTrader, 1, true);
        d->btnOk->click();
    });
    b->btnRivalOperator->click();
    EXPECT_EQ(b->RivalTraderId, QStringLiteral("T1202"));
    EXPECT_EQ(b->btnRivalOperator->text(), QStringLiteral("赵敏"));
    testing_support::WhenModalNamed(QStringLiteral("BankAccountEdit"), [&](QWidget* dialog) {
        auto* d = static_cast<TBankAccountEdit*>(dialog);
        // The page opens the dialog for class 2, the value an added account also carries in
        // c_busin_class.
        EXPECT_EQ(d->AccountBusinClass, QStringLiteral("2"));
        Tick(d->dsBankAccount, d->kwqryBankAccount, 1, true);
        d->btnOk->click();
    });
    b->btnRivalBankNo->click();
    EXPECT_EQ(b->RivalAccountNo, QStringLiteral("1202"));
}

TEST_F(CounterpartyEditors, AccountsAreAddedOnceAndTheTickedOneIsChosen)
{
    TBankAccountEdit d(nullptr);
    d.OwnerId = QStringLiteral("12");
    d.SelectedSerialNo = QStringLiteral("9999");  // removed elsewhere: the first is chosen
    d.SetEditMode(QStringLiteral("1"));
    QString added;
    Run(d, [&] {
        ASSERT_EQ(d.kwqryBankAccount->RecordCount(), 2);
        // The unknown serial is replaced and not just ignored: row 0 is ticked, SelectedSerialNo
        // turns from 9999 to 1201, and the inputs, the city among them, show that account.
        EXPECT_EQ(TickedRow(d.dsBankAccount), 0);
        EXPECT_EQ(d.SelectedSerialNo, QStringLiteral("1201"));
        EXPECT_EQ(d.bcCity->GetValue(), QStringLiteral("4403"));
        struct Refusal {
            const char* name;
            const char* bank;
            const char* account;
        };
        // The last row repeats the number of the second account with spaces around it, so the text
        // has to be trimmed before it is compared or the duplicate would get through.
        const Refusal refusals[] = {{" ", "海湾银行", "1"},
                                    {"海湾证券", "", "1"},
                                    {"海湾证券", "海湾银行", " "},
                                    {"海湾证券", "海湾银行", " 6222120000002 "}};
        for (const Refusal& r : refusals) {
            d.edtAccountName->setText(QString::fromUtf8(r.name));
            d.edtBankName->setText(QString::fromUtf8(r.bank));
            d.edtAccountNo->setText(QString::fromUtf8(r.account));
            d.btnAdd->click();
        }
        // After a refusal the tick still fills the inputs.
        Tick(d.dsBankAccount, d.kwqryBankAccount, 1, true);
        EXPECT_EQ(d.edtAccountNo->text(), QStringLiteral("6222120000002"));
        d.edtAccountNo->setText(QStringLiteral("6222120000003"));
        d.edtBankName->setText(QStringLiteral("海湾银行广州分行"));
        // Province 44 gives two cities and 31 then gives one, so the city list is rebuilt on each
        // change and not added to. The city is therefore set after the province.
        d.bcProvinceCode->SetValue(QStringLiteral("44"));
        EXPECT_EQ(d.bcCity->Items().size(), 2);
        d.bcProvinceCode->SetValue(QStringLiteral("31"));
        ASSERT_EQ(d.bcCity->Items().size(), 1);
        // An item is the code, a bar and the name, while SetValue takes the code alone.
        EXPECT_TRUE(d.bcCity->Items()[0].startsWith(QStringLiteral("3101|"))) << d.bcCity->Items()[0].toStdString();
        d.bcCity->SetValue(QStringLiteral("3101"));
        d.btnAdd->click();
        // The serial is given out during the add, so it is kept here to check that OK returns the
        // same account and to find its row.
        added = d.SelectedSerialNo;
        EXPECT_EQ(d.kwqryBankAccount->RecordCount(), 3);
        d.btnOk->click();
    });
    EXPECT_EQ(boxes_, (QStringList{QStringLiteral("账户名称不能为空。"), QStringLiteral("开户银行名称不能为空。"),
                                   QStringLiteral("账户号不能为空。"), QStringLiteral("账户号已经存在。")}));
    EXPECT_EQ(d.SelectedSerialNo, added);
    // The test never sets the class or the sub type; the trailing 2 and 1 are filled in by the
    // dialog.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_id || '|' || vc_bank_name || '|' || vc_provincecode || '|' || vc_city || "
                                    "'|' || c_busin_class || '|' || vc_sub_type from tbankaccount where l_serial_no = %1")
                         .arg(added)),
              QStringLiteral("12|海湾银行广州分行|31|3101|2|1"));

    // The same account from a statement is refused by the table itself.
    TKwDataSet q;
    q.SetSyncReq(true);
    // The bank name differs from the one just added and the serial is new, but owner, class and
    // account number repeat, and that is enough for a refusal.
    q.SetSQLText(QStringLiteral("insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, "
                                "c_busin_class) values (99001, '12', '海湾证券', '海湾银行', '6222120000003', '2')"));
    EXPECT_THROW(q.ExecSQL(), KwError);
}

// Deleting every account leaves none ticked and OK gives "0"; view only gives the opening one.
TEST_F(CounterpartyEditors, AccountsDeletedAndViewOnly)
{
    // SetEditMode is not called on this dialog, so deleting has to be open in the mode it starts
    // with.
    TBankAccountEdit d(nullptr);
    d.OwnerId = QStringLiteral("11");
    d.SelectedSerialNo = QStringLiteral("1101");
    QStringList asked;
    Run(d, [&] {
        testing_support::AnswerBoxes(&asked, 1);
        d.btnDelete->click();
        // The owner had this one account, so no following row is left to take the tick and the
        // choice drops to "0".
        EXPECT_TRUE(d.kwqryBankAccount->IsEmpty());
        d.btnOk->click();
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("确定要删除该银行账户吗？")});
    EXPECT_EQ(d.SelectedSerialNo, QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tbankaccount where vc_id = '11'")), QStringLiteral("0"));

    TBankAccountEdit view(nullptr);
    view.OwnerId = QStringLiteral("12");
    view.SelectedSerialNo = QStringLiteral("1202");
    view.SetEditMode(QStringLiteral("0"));
    Run(view, [&] {
        EXPECT_FALSE(view.btnAdd->isEnabled());
        EXPECT_TRUE(view.edtAccountNo->isReadOnly());
        // Row 0 is account 1201; the opening choice 1202 must survive the attempt.
        Tick(view.dsBankAccount, view.kwqryBankAccount, 0, true);
        view.btnOk->click();
    });
    EXPECT_EQ(view.SelectedSerialNo, QStringLiteral("1202"));
}

}  // namespace
