/*
 * Collects the filters of a stock-pool query, where the choice of accounts and the day decide
 * which dimension layers are offered. ckcboFundChange holds that dependency; it runs when the
 * account choice changes and when the date picker loses focus. OK checks the day, stores it in
 * QueryDate and closes; the other filters stay in their controls.
 */
#include "risk/dimensions/frmqrystockpool.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace risk {

namespace {
// Only the dimension-layer entry chosen in the account list opens the layer list.
const QString kDimLayerAccount = QStringLiteral("-999");
}  // namespace

TfrmQryStockPool::TfrmQryStockPool(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmQryStockPool::setupUi()
{
    setObjectName(QStringLiteral("frmQryStockPool"));
    SetCaption(QStringLiteral("查询设置"));
    auto* root = new QVBoxLayout(Client());
    root->addWidget(new QLabel(QStringLiteral("查询设置\n设置股票池的查询条件"), Client()));
    auto row = [&](const QString& caption, QWidget* w) {
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(caption, Client()));
        h->addWidget(w, 1);
        root->addLayout(h);
    };
    ckcboDimLayer = new Tkwcheckcombo(Client());
    ckcboDimLayer->setObjectName(QStringLiteral("ckcboDimLayer"));
    row(QStringLiteral("维度层次:"), ckcboDimLayer);
    fmStockCode = new TBcStockCode(Client());
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    root->addWidget(fmStockCode);
    ckcboFund = new Tkwcheckcombo(Client());
    ckcboFund->setObjectName(QStringLiteral("ckcboFund"));
    row(QStringLiteral("基金编号:"), ckcboFund);
    dtHis = new TKwDateTimePicker(Client());
    dtHis->setObjectName(QStringLiteral("dtHis"));
    dtHis->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The layers depend on the day, so leaving the picker must reload them; eventFilter catches
    // that.
    dtHis->installEventFilter(this);
    row(QStringLiteral("查询日期:"), dtHis);
    fmStockType1 = new TBcStockType(Client());
    fmStockType1->setObjectName(QStringLiteral("fmStockType1"));
    fmStockType1->SetMultiSelect(true);
    root->addWidget(fmStockType1);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    connect(ckcboFund, &Tkwcheckcombo::OnChange, this, &TfrmQryStockPool::ckcboFundChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmQryStockPool::btnOKClick);
}

void TfrmQryStockPool::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // The security types are refreshed on every show, not once at construction.
    fmStockType1->RefreshItems();
    if (fmStockCode->isEnabled() && fmStockCode->isVisible())
        fmStockCode->SetFocus();
}

bool TfrmQryStockPool::eventFilter(QObject* watched, QEvent* event)
{
    // Waiting for the focus to leave avoids a query for each keystroke in the date. The event
    // still goes on to the base class, so the picker handles it as usual.
    if (watched == dtHis && event->type() == QEvent::FocusOut)
        ckcboFundChange();
    return TKwForm::eventFilter(watched, event);
}

void TfrmQryStockPool::ckcboFundChange()
{
    // Commas are dropped before comparing, so "-999," matches. With a second account checked,
    // "-999,12" becomes "-99912" and does not match: the dimension-layer entry must be the sole
    // choice.
    if (ckcboFund->GetCheckedValues().remove(QLatin1Char(',')) != kDimLayerAccount) {
        // For other accounts the layer is fixed to the single checked entry 0 and locked, so a
        // layer chosen earlier cannot stay in the filter.
        ckcboDimLayer->SetItems({QStringLiteral("0")});
        ckcboDimLayer->SetCheckedValues(QStringLiteral("0"));
        ckcboDimLayer->setEnabled(false);
        return;
    }
    ckcboDimLayer->setEnabled(true);
    ckcboDimLayer->Clear();
    const int date = DatePickerToInteger(dtHis);
    // Earlier days read the layers as they stood that day.
    const bool history = date < GetBusinessDate();
    QStringList items;
    try {
        TKWQuery q;
        q.SetSQLText(
            QStringLiteral("select l_dimlayer_id, vc_dimlayer_name from %1 where l_date = :day order by l_dimlayer_id")
                .arg(history ? QStringLiteral("THISDIMENSIONLAYER") : QStringLiteral("TDIMENSIONLAYER")));
        // Both tables are read for exactly this day. The business date and later days use
        // TDIMENSIONLAYER.
        q.ParamByName(QStringLiteral("day")).Value = date;
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            items << q.FieldByName(QStringLiteral("l_dimlayer_id")).AsString() + QLatin1Char('|') +
                         q.FieldByName(QStringLiteral("vc_dimlayer_name")).AsString();
    } catch (const KwError& e) {
        // A failed read returns before SetItems, so rows gathered up to the error are not offered.
        ShowErrorBox(QStringLiteral("获取维度层次序号失败！") + e.message());
        return;
    }
    ckcboDimLayer->SetItems(items);
}

void TfrmQryStockPool::btnOKClick()
{
    // A valid date is formatted with leading zeros, 5 March 2024 giving "20240305", which keeps
    // the integer comparison below in date order. DatePickerToInteger serves as the fallback when
    // the picker holds no valid date.
    const QDate day = dtHis->date();
    const QString chosen = day.isValid() ? day.toString(QStringLiteral("yyyyMMdd"))
                                         : QString::number(DatePickerToInteger(dtHis));
    if (chosen.toInt() > GetBusinessDateStr().toInt()) {
        ShowMessageBox(QStringLiteral("查询日期不可大于初始化日期!"), QStringLiteral("提示"));
        return;
    }
    QueryDate = chosen;
    accept();
}

}  // namespace risk
