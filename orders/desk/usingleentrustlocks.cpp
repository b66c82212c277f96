// The single ticket's locks on account, unit, security, direction and price type, and their
// saved configuration.
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orders {

using namespace entryform;

// ---- locks --------------------------------------------------------------------------------

void TSingleEntrust::btnLockAccountClick()
{
    // When the account does not come first, a security has to be resolved before the account can
    // be locked. With an empty InterCode the security check is forced, and if it fails the lock
    // stays as it was.
    if (!AccountFirst() && Input.InterCode.isEmpty() && !ForceValidateStock())
        return;
    ToggleAccountLock();
}

void TSingleEntrust::btnLockAssetClick()
{
    ToggleUnitLock();
}

void TSingleEntrust::btnLockStockCodeClick()
{
    ToggleLock(bcStockCode, btnLockStockCode);
    // The flag is read after the toggle, so focus moves on when the click has just locked the
    // security and stays put when it has released it.
    if (Locker.LockStockCode)
        FocusFirstInput();
}

void TSingleEntrust::btnLockEntrustDirClick()
{
    // A direction is only lockable against a resolved security, whatever the order of account and
    // security on the ticket.
    if (Input.InterCode.isEmpty() && !ForceValidateStock())
        return;
    ToggleLock(bcEntrustDirection, btnLockEntrustDir);
    if (Locker.LockDirection)
        FocusFirstInput();
}

void TSingleEntrust::btnLockPriceTypeClick()
{
    ToggleLock(bcPriceType, btnLockPriceType);
    // Unlike the other locks, this one sends the focus straight to the price instead of searching
    // for the first open input.
    if (Locker.LockPriceType)
        edtPrice->SetFocus();
}

// Replays the saved locks one after another, each step building on the values restored before it.
// The first restore that fails ends the method: locks already set stay, and the later ones are not
// tried.
void TSingleEntrust::LoadLockConfig()
{
    const QString file = LockConfigFileName();
    if (!QFileInfo::exists(file))
        return;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(section_);
    // Entries are keyed by widget object name: the button's key holds "1" for a saved lock and the
    // picker's key holds the value. Renaming a widget therefore orphans what was saved for it.
    const auto locked = [&ini](const QPushButton* b) { return ini.value(b->objectName()).toString() == u"1"; };
    const auto value = [&ini](const QWidget* w) { return ini.value(w->objectName()).toString(); };
    // ToggleLock works in both directions, so it is called only while the button still shows
    // kLock. Without this test a field that is already locked would be released.
    const auto relock = [this](QWidget* picker, QPushButton* button) {
        if (button->text() == kLock)
            ToggleLock(picker, button);
    };
    const auto restorePicker = [&](TBaseControl* picker, QPushButton* button, bool& force) {
        picker->SetValue(value(picker));
        // A negative index means the saved value is not in the picker's present list. The forced
        // check is then skipped, and the lock is set only when both tests pass.
        if (picker->ItemIndex() < 0 || !ForceValidate(picker, force))
            return false;
        relock(picker, button);
        return true;
    };
    const auto restoreSecurity = [&] {
        const QString code = value(bcStockCode);
        {
            // The inner block ends the store reference before the picker is filled and the
            // security validated.
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (code.isEmpty() || !stocks.get() || !stocks->GetStock(code))
                return false;
        }
        bcStockCode->SetInterCode(code);
        if (!ForceValidateStock()) {
            // A code the store knows can still fail validation. The picker is emptied so that no
            // refused security stays on the ticket.
            bcStockCode->Clear();
            return false;
        }
        relock(bcStockCode, btnLockStockCode);
        return true;
    };
    // Becomes true only when the direction was restored in this run; the price type at the end
    // depends on it.
    bool direction = false;
    if (AccountFirst()) {
        // An account that is not saved as locked, or is hidden, is passed over without ending the
        // restore. Only a failed attempt returns.
        if (locked(btnLockAccount) && bcAccount->isVisible() &&
            !restorePicker(bcAccount, btnLockAccount, ForceFlags.AccountValid))
            return;
        if (!bcAccount->GetValue().isEmpty() && locked(btnLockAsset) && bcAsset->isVisible()) {
            // The account's change handler is run by hand before the unit's saved value is looked
            // up, so the unit is restored against the account now on the ticket.
            bcAccountChange();
            if (!restorePicker(bcAsset, btnLockAsset, ForceFlags.AssetValid))
                return;
        }
        if (locked(btnLockStockCode) && !restoreSecurity())
            return;
        if (locked(btnLockEntrustDir) && Locker.LockStockCode) {
            if (!restorePicker(bcEntrustDirection, btnLockEntrustDir, ForceFlags.DirectionValid))
                return;
            direction = true;
        }
    } else {
        // Here security and direction come ahead of account and unit, so a failure in either of
        // them also leaves account and unit unrestored.
        if (locked(btnLockStockCode) && !restoreSecurity())
            return;
        if (locked(btnLockEntrustDir) && Locker.LockStockCode) {
            if (!restorePicker(bcEntrustDirection, btnLockEntrustDir, ForceFlags.DirectionValid))
                return;
            direction = true;
        }
        if (locked(btnLockAccount) && bcAccount->isVisible() &&
            !restorePicker(bcAccount, btnLockAccount, ForceFlags.AccountValid))
            return;
        if (!bcAccount->GetValue().isEmpty() && locked(btnLockAsset) && bcAsset->isVisible()) {
            bcAccountChange();
            if (!restorePicker(bcAsset, btnLockAsset, ForceFlags.AssetValid))
                return;
        }
    }
    // Last in both orders. The result is ignored because nothing follows that could depend on it.
    if (direction && locked(btnLockPriceType))
        restorePicker(bcPriceType, btnLockPriceType, ForceFlags.PriceTypeValid);
}

}  // namespace orders
