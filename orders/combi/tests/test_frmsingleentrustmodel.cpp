// "单笔委托" as the combination windows host it, over the demo desk as zhangwei: the fixed
// settings whatever the operator keeps for the desk's tickets, and locks kept apart from theirs.

#include "orders/combi/frmsingleentrustmodel.h"

#include "orders/desk/tests/deskfixture.h"

#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/modal.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

using orders::TSingleEntrustModel;

// Runs the single order ticket on the demo desk and shows that neither the operator's own settings
// nor the desk's locks reach it. Each test first plants values that the ticket must ignore, then
// builds the form through Show and works it by keyboard and clicks. Results are read outside the
// form as well: orders are counted in the back office database, and locks are read through Saved
// from the lock configuration file. The planting has to come before Show, since a form built
// earlier would prove nothing about what it picks up at the start.
class ModelTicket : public deskfixture::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // Comes after the base SetUp and before any form is built, so the ticket starts on
        // refreshed tables.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tstocktype,tentrustdirection,"
                                       "tentrustpricetype,tentruststockholder,ttradeseat,tbrokerchannel,tsysparameter,"
                                       "tmarketinfo,toperconfigure"));
        SetDesk("1456", "45", 1, "0");
    }
    std::unique_ptr<TSingleEntrustModel> Show()
    {
        // Without a parent the unique_ptr is the sole owner, so reset() really destroys the form.
        auto form = std::make_unique<TSingleEntrustModel>(nullptr);
        form->resize(700, 260);
        form->show();
        form->activateWindow();
        // Keyboard focus needs an active window; without the wait, the typing in TypeInto could
        // miss its edit.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
        return form;
    }
    static void TypeInto(TBcEdit* e, const QString& text)
    {
        e->ValueEdit()->setFocus();
        // Selecting first makes the typed text replace the old value, as when 2000 is typed over
        // 2050; Return then ends the entry.
        e->ValueEdit()->selectAll();
        QTest::keyClicks(e->ValueEdit(), text);
        QTest::keyClick(e->ValueEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    static QString Saved(const QString& Section, const char* Key)
    {
        QSettings ini(orders::LockConfigFileName(), QSettings::IniFormat);
        // The path is section, slash, key, for example "SingleEntrust_Model/bcStockCode"; a
        // missing entry gives an empty string.
        return ini.value(Section + QLatin1Char('/') + QString::fromLatin1(Key)).toString();
    }
};

// The desk's settings say: adjust amounts, no confirmation, no success box, security first.
TEST_F(ModelTicket, StartsWithBothConfirmationsAndNoAdjustingWhateverTheOperatorKeeps)
{
    auto& host = testing_support::host::State();
    // These are the opposite of what the ticket must do: had it followed them, 2050 would be
    // adjusted and no confirmation would appear.
    host.mountAutoSet = true;
    host.secConfirm = host.resConfirm = false;
    Exec(QStringLiteral(
             "insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
             "(2, 'SingleEntrust_Entrust', 'rgEntInputSequ', '1'), (2, 'SingleEntrust_Entrust', 'rgEntBuyPrice', '2')"),
         QStringLiteral("toperconfigure"));
    auto form = Show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("单笔委托"));
    EXPECT_FALSE(form->sbSetParam->isVisibleTo(form.get()));
    EXPECT_TRUE(form->btnClose->isVisibleTo(form.get()));
    deskfixture::TypeCode(form->bcStockCode, QStringLiteral("600000"));
    TypeInto(form->edtPrice, QStringLiteral("7.85"));
    // The box opens while the amount is being entered, so the typing itself has to run inside the
    // helper.
    const QStringList refused = testing_support::RefuseBoxesDuring(
        [&] { TypeInto(form->edtAmount, QStringLiteral("2050")); });
    EXPECT_EQ(refused.size(), 1) << "refused, not lowered to the trade unit: " << refused.join(u'\n').toStdString();
    // The refused amount stays in the edit as typed.
    EXPECT_EQ(form->edtAmount->GetValue(), QStringLiteral("2050"));
    TypeInto(form->edtAmount, QStringLiteral("2000"));
    // Counts matching orders before and after the click, so the check rests on a rise of one and
    // not on an empty table.
    const auto sent = [this] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and vc_report_code = '600000' "
                                   "and l_entrust_amount = 2000"))
            .toInt();
    };
    const int before = sent();
    bool confirmed = false, told = false;
    // Handlers are armed before the click that opens their dialog. The one for the success message
    // is set inside the first, before btnEnter is pressed, so it is waiting when that box comes.
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* dialog) {
        confirmed = true;
        testing_support::WhenModal([&](QWidget* box) {
            // The words may stand in the text or in the title; either counts.
            told = testing_support::BoxText(box).contains(QStringLiteral("下达成功")) ||
                   box->windowTitle().contains(QStringLiteral("下达成功"));
            testing_support::CloseBox(box);
        });
        testing_support::Child<QPushButton>(dialog, "btnEnter")->click();
    });
    form->btnYes->click();
    EXPECT_TRUE(confirmed) << "second confirmation on";
    EXPECT_TRUE(told) << "success message on";
    EXPECT_EQ(sent(), before + 1);
    form->btnClose->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ModelTicket, KeepsItsLocksApartFromTheDesksTickets)
{
    // The desk's lock holds 600000SS and the ticket later locks 600009SS, so a mix-up of the two
    // sections would show in the code.
    orders::WriteLockConfig(QStringLiteral("SingleEntrust_FreeEnt"), QStringLiteral("btnLockStockCode"),
                            QStringLiteral("1"));
    orders::WriteLockConfig(QStringLiteral("SingleEntrust_FreeEnt"), QStringLiteral("bcStockCode"),
                            QStringLiteral("600000SS"));
    auto form = Show();
    EXPECT_EQ(form->SettingsSection(), QStringLiteral("SingleEntrust_Model"));
    EXPECT_FALSE(form->Locker.LockStockCode) << "the desk's lock is not the model's";
    EXPECT_TRUE(form->bcStockCode->GetInterCode().isEmpty());
    deskfixture::TypeCode(form->bcStockCode, QStringLiteral("600009"));
    form->btnLockStockCode->click();
    // The form is still open here, so the lock was written by the click and not on closing.
    EXPECT_EQ(Saved(QStringLiteral("SingleEntrust_Model"), "bcStockCode"), QStringLiteral("600009SS"));
    EXPECT_EQ(Saved(QStringLiteral("SingleEntrust_FreeEnt"), "bcStockCode"), QStringLiteral("600000SS"));
    // The first form goes before the second is built, so the lock found next was loaded from the
    // saved section.
    form.reset();
    auto again = Show();
    EXPECT_TRUE(again->Locker.LockStockCode);
    EXPECT_EQ(again->bcStockCode->GetInterCode(), QStringLiteral("600009SS"));
}

}  // namespace
