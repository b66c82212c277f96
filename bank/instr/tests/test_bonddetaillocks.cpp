// The bond detail's locks as chenjie uses them on the bond page: their cross-effects, what they
// keep in his lock file, and what the next window in the new state restores of it.

#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/ubonddetail.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QToolButton>

using bank::TbsfrmBondDetail;
using bank::TfrmFixedTrade;
using testing_support::RefuseBoxesDuring;

namespace {

const QString kSection = QStringLiteral("BOND_DETAIL");

class BondDetailLocks : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        // chenjie's folder, as his first login leaves it.
        QDir().mkpath(QFileInfo(orders::LockConfigFileName()).absolutePath());
        QFile::remove(orders::LockConfigFileName());
    }
    void TearDown() override
    {
        QFile::remove(orders::LockConfigFileName());
        BondWindowDesk::TearDown();
    }
    static bool Locked(const QToolButton* b) { return b->text() == QStringLiteral("解锁"); }
    static QString Stored(const QString& key)
    {
        return IniFile(orders::LockConfigFileName()).readString(kSection, key, QStringLiteral("absent"));
    }
    static void Choose(TBaseControl* picker, const QString& value)
    {
        picker->SetValue(value);
        picker->ResetValidation();
        picker->Validate();
    }
};

TEST_F(BondDetailLocks, TheLocksCrossEffectsAndWhatTheyKeep)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    TbsfrmBondDetail* d = w.BondDetail;
    const QStringList boxes = RefuseBoxesDuring([&] {
        Choose(d->bcFund, QStringLiteral("1"));
        Choose(d->bcAsset, QStringLiteral("12"));
        // The unit locked locks its fund too.
        d->btnLockAsset->click();
        EXPECT_TRUE(Locked(d->btnLockAsset));
        EXPECT_TRUE(Locked(d->btnLockFund));
        EXPECT_FALSE(d->bcFund->isEnabled());
        EXPECT_FALSE(d->bcAsset->isEnabled());
        // No counterparty chosen: its lock does nothing, and says nothing.
        d->btnLockRival->click();
        EXPECT_FALSE(Locked(d->btnLockRival));
        Choose(d->bcTradeRival, QStringLiteral("11"));
        d->btnLockRival->click();
        EXPECT_TRUE(Locked(d->btnLockRival));
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Stored(QStringLiteral("btnLockFund")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("bcFund")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("bcAsset")), QStringLiteral("12"));
    EXPECT_EQ(Stored(QStringLiteral("bcTradeRival")), QStringLiteral("11"));

    // Unlocking the fund unlocks the unit and the counterparty.
    d->btnLockFund->click();
    for (const QToolButton* b : {d->btnLockFund, d->btnLockAsset, d->btnLockRival}) {
        EXPECT_FALSE(Locked(b)) << b->objectName().toStdString();
        EXPECT_EQ(Stored(b->objectName()), QStringLiteral("0")) << b->objectName().toStdString();
    }
    EXPECT_TRUE(d->bcTradeRival->isEnabled());

    // An empty bond is not locked: the lock asks for it.
    const QStringList empty = RefuseBoxesDuring([&] { d->btnLockCode->click(); });
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(empty[0].startsWith(QStringLiteral("请输入正确的证券代码后再锁定。"))) << empty[0].toStdString();
    EXPECT_FALSE(Locked(d->btnLockCode));

    // Sell locked: both direction buttons off; the speed's pair follows T+0.
    d->rbSale->click();
    d->btnLockDirection->click();
    EXPECT_FALSE(d->rbBuy->isEnabled());
    EXPECT_FALSE(d->rbSale->isEnabled());
    EXPECT_EQ(Stored(QStringLiteral("rbBuy")), QStringLiteral("0"));
    d->btnLockClearSpeed->click();
    EXPECT_FALSE(d->rbT1->isEnabled());
}

// What the next window in the new state restores, by what the file holds: a lost fund stops the
// restoring at once; a direction "0" restores sell locked on screen only; the date by its day.
TEST_F(BondDetailLocks, TheNextWindowRestoresTheLocks)
{
    const QString day = testing_support::TestBusinessDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> stored;
        bool fund, asset, direction, date;
    };
    const Case cases[] = {
        {"fund, unit, sell and date",
         {{"btnLockFund", "1"},
          {"bcFund", "1"},
          {"btnLockAsset", "1"},
          {"bcAsset", "12"},
          {"btnLockDirection", "1"},
          {"rbBuy", "0"},
          {"btnLockSettleDate", "1"},
          {"dtSettleDate", day}},
         true,
         true,
         true,
         true},
        {"a fund he lost",
         {{"btnLockFund", "1"},
          {"bcFund", "99"},
          {"btnLockAsset", "1"},
          {"bcAsset", "12"},
          {"btnLockDirection", "1"},
          {"rbBuy", "0"}},
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        QFile::remove(orders::LockConfigFileName());
        ASSERT_TRUE(orders::MakeLockConfigFolder());
        {
            IniFile ini(orders::LockConfigFileName());
            for (const auto& [key, value] : c.stored)
                ini.writeString(kSection, key, value);
            ASSERT_TRUE(ini.save());
        }
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        TbsfrmBondDetail* d = w.BondDetail;
        const QStringList boxes = RefuseBoxesDuring([&] {
            w.show();
            QApplication::processEvents();
        });
        EXPECT_TRUE(boxes.isEmpty()) << c.name << ": " << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Locked(d->btnLockFund), c.fund) << c.name;
        EXPECT_EQ(!d->bcFund->isEnabled(), c.fund) << c.name;
        EXPECT_EQ(Locked(d->btnLockAsset), c.asset) << c.name;
        EXPECT_EQ(Locked(d->btnLockDirection), c.direction) << c.name;
        EXPECT_EQ(d->rbSale->isChecked() && !d->rbBuy->isEnabled() && !d->rbSale->isEnabled(), c.direction) << c.name;
        EXPECT_EQ(Locked(d->btnLockSettleDate), c.date) << c.name;
        if (c.date) {
            EXPECT_EQ(d->dtSettleDate->date().toString(QStringLiteral("yyyy-MM-dd")), day);
        }
        if (c.fund) {
            EXPECT_EQ(d->bcAsset->GetValue(), QStringLiteral("12"));
        }
        w.hide();
    }
}

}  // namespace
