// The repo detail's locks as chenjie uses them on "质押式回购": their cross-effects, the focus
// after a lock, what the next new instruction restores of his lock file, and the counterparty
// check's confirmation kinds of the off-exchange configuration.

#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

using bank::TfrmMortagageRepoTrade;
using bank::TMortagageRepoInfo;
using testing_support::RefuseBoxesDuring;

namespace {

// These tests drive a repo window through its detail frame and compare the frame's lock buttons
// with one INI file. Data goes both ways: a click must leave keys in the file, and a file written
// beforehand must show as locks once the window is opened. The later tests leave the file alone;
// they set parameters and table rows, call the frame's loading and checking methods directly, and
// look at the counterparty picker. Open has to run before the frame pointer is used, and the file
// is removed before and after a test so that no lock carries over.
const QString kSection = QStringLiteral("MortagageRepoInfo");

class RepoLocks : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        // A fatal failure in the base setup returns from that method alone, so without this test
        // the steps below would run on a desk that was not built.
        if (HasFatalFailure())
            return;
        RefreshMemStore(QStringLiteral("thgratio,tentrustdirection,tentruststockholder,totcdeskconfig"));
        // The folder is created but the file is not: a test starts with no stored key, and Stored
        // then answers "absent".
        QDir().mkpath(QFileInfo(orders::LockConfigFileName()).absolutePath());
        QFile::remove(orders::LockConfigFileName());
    }
    void TearDown() override
    {
        // The window goes first, while the base desk still stands, and before the removal, so that
        // nothing it might write on closing outlives the test.
        window_.reset();
        QFile::remove(orders::LockConfigFileName());
        BondWindowDesk::TearDown();
    }
    void Open()
    {
        // Assigning a new window to the pointer would build it before destroying the old one. The
        // reset keeps two windows from standing side by side on the same lock file.
        window_.reset();
        QStringList boxes = RefuseBoxesDuring([&] {
            window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
            window_->show();
            // Lets the events posted by showing the window run inside the box collector, so a box
            // raised there is caught as well and the state is settled before the test looks at it.
            QApplication::processEvents();
        });
        // The pointer belongs to the window just built; one kept from before this call would
        // dangle.
        r = window_->RepoInfo;
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    // The caption names what the next click will do, so "解锁" on the button means that the lock is
    // set now.
    static bool Locked(const QToolButton* b) { return b->text() == QStringLiteral("解锁"); }
    static QString Stored(const QString& key)
    {
        // The default "absent" tells a key that was never written from one stored as "0", which is
        // what an unlocked button leaves behind.
        return IniFile(orders::LockConfigFileName()).readString(kSection, key, QStringLiteral("absent"));
    }
    static void Choose(TBaseControl* picker, const QString& value)
    {
        // Setting a value in code moves no focus, so validation is asked for here, after the
        // result of an earlier one is dropped.
        picker->SetValue(value);
        picker->ResetValidation();
        picker->Validate();
    }
    std::unique_ptr<TfrmMortagageRepoTrade> window_;
    TMortagageRepoInfo* r = nullptr;
};

TEST_F(RepoLocks, TheLocksCrossEffectsFocusAndWhatTheyKeep)
{
    Open();
    const QStringList boxes = RefuseBoxesDuring([&] {
        Choose(r->bcFund, QStringLiteral("1"));
        Choose(r->bcAsset, QStringLiteral("12"));
        // The unit locked locks its fund too; the focus moves on to the counterparty.
        r->btnLockAsset->click();
        EXPECT_TRUE(Locked(r->btnLockAsset));
        EXPECT_TRUE(Locked(r->btnLockFund));
        EXPECT_FALSE(r->bcFund->isEnabled());
        // No counterparty chosen: its lock does nothing.
        r->btnLockRival->click();
        EXPECT_FALSE(Locked(r->btnLockRival));
        Choose(r->bcTradeRival, QStringLiteral("1"));
        // The same click that did nothing on an empty picker now locks, so the chosen counterparty
        // is the one difference between the two results.
        r->btnLockRival->click();
        EXPECT_TRUE(Locked(r->btnLockRival));
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    // The file holds two sorts of keys: a button's name with "1" for locked, and a control's name
    // with its value. The fund's key is there although its button was not clicked; locking the
    // unit wrote it.
    EXPECT_EQ(Stored(QStringLiteral("btnLockFund")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("bcAsset")), QStringLiteral("12"));
    EXPECT_EQ(Stored(QStringLiteral("bcTradeRival")), QStringLiteral("1"));

    // Unlocking the fund unlocks the unit and the counterparty.
    r->btnLockFund->click();
    // A button's object name is also its key in the file, so renaming a button would orphan the
    // locks stored under it. Unlocking writes "0" and does not remove the key.
    for (const QToolButton* b : {r->btnLockFund, r->btnLockAsset, r->btnLockRival}) {
        EXPECT_FALSE(Locked(b)) << b->objectName().toStdString();
        EXPECT_EQ(Stored(b->objectName()), QStringLiteral("0")) << b->objectName().toStdString();
    }
    EXPECT_TRUE(r->bcAsset->isEnabled());

    // Financing locked: both direction buttons off, the focus on the checked speed button; the
    // speed locked, T+1 follows T+0 and the focus is on the rate.
    window_->activateWindow();
    // Direction and speed are picked before the lock: the lock stores the checked direction and
    // passes the focus to the checked speed button, here T+1.
    r->rbBuy->click();
    r->rbT1->click();
    r->btnLockDir->click();
    EXPECT_FALSE(r->rbBuy->isEnabled());
    EXPECT_FALSE(r->rbSale->isEnabled());
    // The direction is kept as the state of the one button rbBuy: "1" for financing, while "0"
    // stands for the reverse repo in the restoring test.
    EXPECT_EQ(Stored(QStringLiteral("rbBuy")), QStringLiteral("1"));
    // Qt reports a focus widget only while a window of the application is active, which is why the
    // window was activated first.
    EXPECT_EQ(QApplication::focusWidget(), r->rbT1);
    r->btnLockSettleSpeed->click();
    EXPECT_FALSE(r->rbT0->isEnabled());
    EXPECT_FALSE(r->rbT1->isEnabled());
    // The focus sits on an inner editor of the control. isAncestorOf is false for the control
    // itself and for a null focus, so both of those would fail here.
    EXPECT_TRUE(r->edtHgRatio->isAncestorOf(QApplication::focusWidget()));
}

// What the next new instruction restores, in the pairs' order: a fund he lost stops the
// restoring there; the first date alone leaves the second open; "0" for the direction locks
// the reverse repo on screen.
TEST_F(RepoLocks, TheNextNewInstructionRestoresTheLocks)
{
    // One calendar day after the test's business date, kept as text because the same string is
    // written to the file and compared with the picker later.
    const QString day = testing_support::TestBusinessDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> stored;
        // Expected locks after opening, in the order of the initialisers: fund, repo days, reverse
        // direction, first date, second date.
        bool fund, days, reverse, first, second;
    };
    // In the second case days and first date are stored as locked too, yet both are expected open:
    // fund "99" comes before them and ends the restoring.
    const Case cases[] = {
        {"fund, unit, days, reverse and the first date",
         {{"btnLockFund", "1"},
          {"bcFund", "1"},
          {"btnLockAsset", "1"},
          {"bcAsset", "12"},
          {"btnLockHGDays", "1"},
          {"edtHGDays", "7"},
          {"btnLockDir", "1"},
          {"rbBuy", "0"},
          {"btnLockFirstDate", "1"},
          {"dtFirstSettleDate", day}},
         true,
         true,
         true,
         true,
         false},
        {"a fund he lost",
         {{"btnLockFund", "1"},
          {"bcFund", "99"},
          {"btnLockHGDays", "1"},
          {"edtHGDays", "7"},
          {"btnLockFirstDate", "1"},
          {"dtFirstSettleDate", day}},
         false,
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pairs of the case before must go. The second case stores no direction, so a leftover
        // "btnLockDir" would remain beside its own pairs.
        QFile::remove(orders::LockConfigFileName());
        ASSERT_TRUE(orders::MakeLockConfigFolder());
        {
            IniFile ini(orders::LockConfigFileName());
            for (const auto& [key, value] : c.stored)
                ini.writeString(kSection, key, value);
            // Fatal on purpose: with no file written, all locks would be open and the lost-fund
            // case would pass without testing anything.
            ASSERT_TRUE(ini.save());
        }
        Open();
        EXPECT_EQ(Locked(r->btnLockFund), c.fund);
        EXPECT_EQ(!r->bcFund->isEnabled(), c.fund);
        EXPECT_EQ(Locked(r->btnLockHGDays), c.days);
        EXPECT_EQ(Locked(r->btnLockDir), c.reverse);
        // Three facts in one value: reverse repo checked and both buttons disabled. For the lost
        // fund it is enough that one of them does not hold.
        EXPECT_EQ(r->rbSale->isChecked() && !r->rbBuy->isEnabled() && !r->rbSale->isEnabled(), c.reverse);
        EXPECT_EQ(Locked(r->btnLockFirstDate), c.first);
        EXPECT_EQ(Locked(r->btnLockSecondDate), c.second);
        EXPECT_TRUE(r->dtSecondSettleDate->isEnabled()) << "never stored: open";
        // The values are compared only where the fund came back, as the other case stops before
        // any of them.
        if (c.fund) {
            EXPECT_EQ(r->bcAsset->GetValue(), QStringLiteral("12"));
            EXPECT_EQ(r->edtHGDays->GetAsInteger(), 7);
            EXPECT_EQ(r->dtFirstSettleDate->date().toString(QStringLiteral("yyyy-MM-dd")), day);
        }
    }
}

// The counterparty may be left out only where the confirmation kind allows: classes "K" and
// "D" read it from the off-exchange configuration of their business flags and direction.
TEST_F(RepoLocks, AMissingCounterpartyByTheConfirmationKind)
{
    Open();
    // With "5" in 10503 an empty counterparty is not refused for that parameter, so a refusal
    // below comes from the confirmation kind.
    SetSysParam(10503, QStringLiteral("1,2,3,4,5"));
    struct Case {
        const char* name;
        const char* busin;
        const char* direction;  // of the loaded instruction
        const char* config;     // flag|class|direction|automatic confirmation; empty: none
        // Expected RivalConfirmKind: "1" demands a counterparty, while "0" and the empty text let
        // it be missing. The empty text comes when the configured direction differs from the
        // loaded one, as with 3 against 4 in the last case.
        const char* kind;
        const char* box;
    } cases[] = {
        {"a repo", "2", "5", "", "0", ""},
        {"transfer confirmed by the system", "K", "3", "40905|K|3|1", "1",
         "银行间协议转让采用系统自动确认方式，必须设置交易对手。"},
        {"transfer confirmed by hand", "K", "3", "40906|K|3|0", "0", ""},
        {"transfer without a loaded direction", "K", "", "40905|K|3|1", "0", ""},
        {"distribution confirmed by the system", "D", "4", "40333|D|4|1", "1",
         "债券承/分销采用系统自动确认方式，必须设置交易对手。"},
        {"distribution of another direction", "D", "4", "40333|D|3|1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("delete from totcdeskconfig where l_busin_flag in (40905, 40906, 40321, 40333, 40335)"),
             QString());
        // Splitting an empty text yields a list of one empty part, not an empty list.
        // "40905|K|3|1" gives four parts and is inserted, with the flag 40905 serving as key and
        // as business flag; "" gives one part and leaves the configuration without a row.
        const QStringList cfg = QString::fromLatin1(c.config).split(QLatin1Char('|'));
        if (cfg.size() == 4)
            Exec(QStringLiteral("insert into totcdeskconfig (vc_config_key, vc_config_value, l_busin_flag, c_market_no, "
                                "c_busin_class, c_entrust_direction, c_auto_confirm) values ('%1', '', %1, '5', '%2', "
                                "'%3', '%4')")
                     .arg(cfg[0], cfg[1], cfg[2], cfg[3]),
                 QStringLiteral("totcdeskconfig"));
        else
            RefreshMemStore(QStringLiteral("totcdeskconfig"));
        r->BusinClass = QString::fromLatin1(c.busin);
        r->Loaded.EntrustDirection = QString::fromLatin1(c.direction);
        EXPECT_EQ(r->RivalConfirmKind(), QString::fromLatin1(c.kind));
        // Cleared so that CheckTradeRival has to decide on a missing counterparty.
        r->bcTradeRival->SetValue(QString());
        bool passed = false;
        const QStringList boxes = RefuseBoxesDuring([&] { passed = r->CheckTradeRival(); });
        EXPECT_EQ(passed, QString::fromUtf8(c.box).isEmpty());
        EXPECT_EQ(boxes.join(QLatin1Char('|')).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.box));
    }
}

// Whether the counterparty may be changed, by the state, the class, 10122 and 10503.
TEST_F(RepoLocks, TheCounterpartyIsOpenByStateClassAnd10122)
{
    Open();
    struct Case {
        const char* name;
        const char* state;
        const char* busin;
        const char* p10122;
        const char* p10503;
        // Editable is the picker not being read-only; cleared is the picker being empty although a
        // counterparty was handed in.
        bool editable, cleared;
    } cases[] = {
        {"a new repo", "1", "2", "2", "1,2,3,4,5", true, false},
        {"10122 \"1\": a new repo clears and locks it", "1", "2", "1", "1,2,3,4,5", false, true},
        {"10122 \"1\": a transfer keeps it open", "1", "K", "1", "1,2,3,4,5", true, false},
        {"a view", "0", "2", "2", "1,2,3,4,5", false, false},
        {"a deal the trader may change", "3", "2", "2", "1,2,3,4,5", true, false},
        {"a deal without 5 in 10503", "3", "2", "2", "1,2,3,4", false, false},
        {"a distribution deal", "3", "D", "2", "1,2,3,4", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all cases, so the test relies on both parameters being read when the
        // counterparty is loaded, not when the window opens.
        SetSysParam(10122, QString::fromLatin1(c.p10122));
        SetSysParam(10503, QString::fromLatin1(c.p10503));
        bank::RTradeRivalInfo rival;
        // A counterparty is passed even for a new instruction: an empty picker afterwards then
        // proves that the load cleared it.
        rival.RivalNo = QStringLiteral("1");
        r->LoadTradeRivalInfo(QString::fromLatin1(c.state), QString::fromLatin1(c.busin), &rival);
        EXPECT_EQ(!r->bcTradeRival->ReadOnly(), c.editable);
        EXPECT_EQ(r->bcTradeRival->GetValue().isEmpty(), c.cleared);
    }
}

// A loaded repo's counterparty: its type from the cache, its trader found by name among its own
// contacts, and the loaded settlement types kept over its template's (东江银行 receives by "1").
TEST_F(RepoLocks, ALoadedCounterpartyTakesItsTypeAndTraderAndKeepsTheRecordsSettlement)
{
    Open();
    struct Case {
        const char* name;
        const char* tradeClass;
        const char* state;
        const char* trader;
        // A trader of another counterparty keeps his name on the button but gets the id "0"; with
        // no name at all the button reads "空交易员".
        const char *type, *traderId, *caption;
        bool editable;
    } cases[] = {
        {"a deal of its own trader", "1", "3", "陈立", "1", "T0101", "陈立", true},
        {"another counterparty's trader is none of its own", "1", "3", "王强", "1", "0", "王强", true},
        {"no trader", "1", "3", "", "1", "0", "空交易员", true},
        {"an internal counterparty modified", "2", "2", "陈立", "2", "T0101", "陈立", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("update ttraderival set c_trade_class = '%1' where l_rival_id = 1")
                 .arg(QString::fromLatin1(c.tradeClass)),
             QStringLiteral("ttraderival"));
        // Emptied first, so that loading counterparty 1 is a change in each case and nothing found
        // for the case before is left standing.
        r->bcTradeRival->SetValue(QString());
        bank::RTradeRivalInfo rival;
        rival.RivalNo = QStringLiteral("1");
        rival.RivalTraderName = QString::fromUtf8(c.trader);
        bank::RMortagageRepoInfo repo;
        repo.EntrustDirection = QStringLiteral("5");
        // "3" differs on purpose from the template's "1", so the final "3/3" shows which of the
        // two sources won.
        repo.FirstSettleType = QStringLiteral("3");
        repo.SecondSettleType = QStringLiteral("3");
        repo.RepoDays = 7;
        repo.RepoRate = 1.85;
        repo.RepoBalance = 1000000;
        const QString state = QString::fromLatin1(c.state);
        const QStringList boxes = RefuseBoxesDuring([&] {
            // The counterparty is loaded before the repo: a settlement type taken from its
            // template would already be in the pickers, and the record's own must end up there.
            r->LoadTradeRivalInfo(state, QStringLiteral("2"), &rival);
            r->LoadRepoInfo(state, &repo);
            r->ApplyFormState(state);
        });
        EXPECT_EQ(r->bcTradeRival->GetValue(), QStringLiteral("1"));
        EXPECT_EQ(r->TradeRivalType->GetValue(), QString::fromLatin1(c.type));
        EXPECT_EQ(r->RivalTraderId, QString::fromLatin1(c.traderId));
        EXPECT_EQ(r->btnRivalOperator->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(!r->bcTradeRival->ReadOnly(), c.editable);
        EXPECT_EQ(r->bcFirstSettleType->GetValue() + u'/' + r->bcSecondSettleType->GetValue(), QStringLiteral("3/3"))
            << boxes.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
