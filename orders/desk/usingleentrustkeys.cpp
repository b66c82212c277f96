// The single ticket's keys: the price and amount steppers and the quick amounts.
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

// ---- keys, steppers and quick amounts -------------------------------------------------------

bool TSingleEntrust::eventFilter(QObject* watched, QEvent* e)
{
    // Only the value editors of price and amount are watched for keys, so page keys pressed
    // elsewhere keep their usual effect.
    if (e->type() == QEvent::KeyPress && (watched == edtPrice->ValueEdit() || watched == edtAmount->ValueEdit())) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Plus, minus and slash count only from the keypad. The same characters on the main rows
        // go on to the editor as typed text, while the page keys work with or without the
        // modifier.
        const bool pad = k->modifiers() & Qt::KeypadModifier;
        const int key = k->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            (pad && (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Slash))) {
            // An exception must not leave a Qt event handler, so a failing step ends in a message
            // box here.
            try {
                (watched == edtPrice->ValueEdit()) ? PriceKey(key) : AmountKey(key);
            } catch (const std::exception& ex) {
                ShowMessageBox(QString::fromUtf8(ex.what()));
            }
            // The key is consumed even when its handler threw, otherwise the editor would also
            // type the character or act on it.
            return true;
        }
    }
    // Focus reaching the panel refreshes the ticket but is not consumed: control falls through to
    // the base filter below.
    if (e->type() == QEvent::FocusIn && watched == PanelTop)
        RefreshOnEnter();
    if (e->type() == QEvent::Enter) {
        // Entering one of the quick buttons unfolds all three; entering the panel around them
        // folds the last two away. btnAllAmount is never hidden here, so something remains to
        // hover over.
        if (watched == btnAllAmount || watched == btnAmount2 || watched == btnAmount3) {
            for (QPushButton* b : {btnAllAmount, btnAmount2, btnAmount3})
                b->show();
        } else if (watched == PanelTop) {
            btnAmount2->hide();
            btnAmount3->hide();
        }
    }
    return TfrmBaseDock::eventFilter(watched, e);
}

// Level n of the panel's book: the bids for a buy, the asks otherwise; 1-5, 1-10 in "H"
// (where the panel holds five a side, so 6-10 find nothing).
bool TSingleEntrust::BookLevel(int N, trendform::TBookLevel& Level) const
{
    if (N < 1 || N > (Input.MarketNo == u"H" ? 10 : 5))
        return false;
    // GetBookLevel takes the side from the sign and returns 0 on success. Level 3 is asked for as
    // 3 when the direction buys and as -3 otherwise.
    const bool buying = IsBuyingDirection(Input.MarketNo, bcEntrustDirection->GetValue());
    return trend_->GetBookLevel(buying ? N : -N, Level) == 0;
}

// Plus and minus move the price by one tick; slash reads the typed number as a book level and
// replaces it with that level's price. Typing 3 and then slash takes the price of level 3.
void TSingleEntrust::PriceKey(int Key)
{
    if (Key == Qt::Key_Plus || Key == Qt::Key_PageUp || Key == Qt::Key_Minus || Key == Qt::Key_PageDown) {
        const double step = (Key == Qt::Key_Plus || Key == Qt::Key_PageUp) ? Input.PriceTick : -Input.PriceTick;
        // The step is added to the price as typed, without aligning it: 10.005 with a tick of 0.01
        // becomes 10.015. A step below zero stops at 0.
        edtPrice->SetAsFloat(std::max(0.0, TypedPrice() + step));
        // The new price has not been checked yet, so the result of the previous check is dropped.
        edtPrice->ResetValidation();
        edtPrice->SetFocus();
        return;
    }
    // Stepping above works without a quote panel; only the book lookup needs one.
    if (Key != Qt::Key_Slash || !trend_)
        return;
    trendform::TBookLevel level;
    // The cast drops decimals, so 2.7 asks for level 2. A number that names no level leaves the
    // typed price as it is.
    if (BookLevel(int(TypedPrice()), level))
        edtPrice->SetAsFloat(level.Price);
}

// The keys step by the buy unit as typed; the stepper also keeps the amount on whole units.
void TSingleEntrust::AmountKey(int Key)
{
    if (Key == Qt::Key_Plus || Key == Qt::Key_PageUp || Key == Qt::Key_Minus || Key == Qt::Key_PageDown) {
        const bool up = Key == Qt::Key_Plus || Key == Qt::Key_PageUp;
        // With a buy unit of 100, a typed 150 goes up to 250 or down to 50, and a further step
        // down stops at 0.
        edtAmount->SetAsInt64(std::max<qint64>(0, TypedAmount() + (up ? Input.BuyUnit : -Input.BuyUnit)));
        return;
    }
    if (Key != Qt::Key_Slash || !trend_)
        return;
    trendform::TBookLevel level;
    // The typed amount serves as the level number here, so 2 becomes the volume of level 2, while
    // 500 is out of range and stays.
    if (BookLevel(int(TypedAmount()), level))
        edtAmount->SetAsInt64(level.Volume);
}

void TSingleEntrust::AmountStep(int Key)
{
    // The rounding below works by security and direction, so without a security there is nothing
    // to step.
    if (Input.InterCode.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入证券代码。"));
        return;
    }
    const bool up = Key == Qt::Key_PageUp;
    const double next = double(TypedAmount()) + (up ? Input.BuyUnit : -Input.BuyUnit);
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    // The inner limit keeps a negative amount out of the rounding, the outer one keeps a negative
    // result of the rounding out of the field.
    edtAmount->SetAsInt64(
        qint64(std::max(0.0, RoundToTradeUnit(Input.InterCode, Input.EntrustDirection, std::max(0.0, next), available))));
}

// Divisor must not be 0, as it goes straight into an integer division.
void TSingleEntrust::QuickAmountClick(int Divisor)
{
    // While an instruction is executed in trade mode 1 the part is taken from what the instruction
    // still has to entrust, otherwise from the available figure.
    double base = tradeMode_ == 1 && ExecutingInstr ? std::trunc(InstrRecord->L_AMOUNT - InstrRecord->L_ENTRUST_AMOUNT)
                                                    : StrToFloatNoComma(edtAvailable->GetValue());
    // Integer division drops the rest: 1000 by 3 gives 333, and fitting that to the trade unit is
    // left to the rounding below.
    qint64 v = qint64(base) / Divisor;
    // An instruction entrusted beyond its amount gives a negative base, which ends as 0 here; the
    // upper bound is 1000000000.
    v = std::clamp<qint64>(v, 0, 1000000000);
    // The available figure goes into the rounding even when the base came from the instruction.
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    edtAmount->SetAsInt64(qint64(RoundToTradeUnit(Input.InterCode, Input.EntrustDirection, double(v), available)));
    edtAmount->SetFocus();
}

}  // namespace orders
