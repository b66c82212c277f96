// The entrust pane's status filter: its check boxes, saved per layout, and the rows it hides.
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainentrustshared.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/frmmodifyentrust.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/panehooks.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/entrustservices.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/enable/ordercall.h"
#include "orders/panes/frmsearchconditonwithdraw.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/store/datapushpublic.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QToolTip>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>
namespace orders {

using namespace entrustpane;

// ---- status filter --------------------------------------------------------------------------

namespace {
const char* const kCheckKeys[] = {"EntQueryCheck_UnComple", "EntQueryCheck_Finish", "EntQueryCheck_WithDraw",
                                  "EntQueryCheck_Waste"};
const char* const kCheckDefaults[] = {"1", "0", "0", "0"};
}  // namespace

void TfrmMainEntrustQuery::LoadFilterChecks()
{
    for (size_t i = 0; i < std::size(kCheckKeys); ++i)
        ReadMainLayoutValue(FLayoutKey, QString::fromLatin1(kCheckKeys[i]), QString::fromLatin1(kCheckDefaults[i]),
                            FCheckModel[i]);
}

bool TfrmMainEntrustQuery::ApplyFilterChecks()
{
    if (Loading)
        return false;
    FApplyingChecks = true;
    TKwCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    for (size_t i = 0; i < std::size(boxes); ++i)
        boxes[i]->setChecked(FCheckModel[i].trimmed() == QLatin1String("1"));
    ReadChecks();
    FApplyingChecks = false;
    return true;
}

void TfrmMainEntrustQuery::ReadFilterChecks()
{
    TKwCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    for (size_t i = 0; i < std::size(boxes); ++i)
        FCheckModel[i] = boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void TfrmMainEntrustQuery::SaveFilterChecks()
{
    ReadFilterChecks();
    for (size_t i = 0; i < std::size(kCheckKeys); ++i)
        WriteMainLayoutValue(FLayoutKey, QString::fromLatin1(kCheckKeys[i]), FCheckModel[i]);
}

bool TfrmMainEntrustQuery::FilterActive() const
{
    const int ticked = int(FShowUncompleted) + int(FShowFinished) + int(FShowWithdrawn) + int(FShowWaste);
    return ticked > 0 && ticked < 4;
}

QString TfrmMainEntrustQuery::StatusSet() const
{
    QString codes;
    if (FShowUncompleted)
        codes += QStringLiteral("1,2,3,4,6,a,");
    if (FShowWithdrawn)
        codes += QStringLiteral("9,");
    if (FShowFinished)
        codes += QStringLiteral("7,8,");
    if (FShowWaste)
        codes += QStringLiteral("5,");
    codes.chop(1);
    return codes;
}

int TfrmMainEntrustQuery::MarkFilteredRow()
{
    if (!FilterActive())
        return 2;
    const QString status = kwqrybase->FieldByName(QStringLiteral("c_entrust_status")).AsString().trimmed();
    if (status.isEmpty() || !StatusSet().contains(status)) {
        const QString serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).AsString();
        if (!FFilterOutSerials.contains(serial))
            FFilterOutSerials.append(serial);
    }
    return 0;
}

void TfrmMainEntrustQuery::tmrFilterStatusTimer()
{
    const bool active = MainFormActive ? MainFormActive() : window()->isActiveWindow();
    if (active && isVisible() && isEnabled())
        ApplyStatusFilter();
}

int TfrmMainEntrustQuery::ApplyStatusFilter()
{
    if (!kwtrqrybase->Active() || !kwqrybase->Active() || kwqrybase->IsEmpty())
        return 2;
    if (FFilterOutSerials.isEmpty())
        return 3;
    if (FPushUpdating || !FilterActive())
        return 4;
    const QString set = StatusSet();
    const auto belongs = [&set](const QString& s) { return !s.trimmed().isEmpty() && set.contains(s.trimmed()); };
    QryBaseDataOpPre();
    TKwDataSet* q = kwqrybase;
    const TPageFields f(q);
    int removed = 0;
    // Groups from the last row up: a layer row is met after (below) its entrusts in this walk.
    std::vector<int> kept;
    int removedChildren = 0;
    for (int r = q->RecordCount(); r >= 1; --r) {
        q->SetRecNo(r);
        const bool layerRow = f.LayerNum.AsInteger() == 1 && f.Inserted.AsInteger() != 0;
        if (f.LayerNum.AsInteger() == 2) {
            if (belongs(f.Status.AsString())) {
                kept.push_back(r);
            } else {
                q->Delete();
                ++removed;
                ++removedChildren;
                for (int& k : kept)
                    --k;
            }
            continue;
        }
        if (layerRow) {
            if (removedChildren > 0 && kept.empty()) {
                q->Delete();
            } else if (removedChildren > 0 && kept.size() == 1) {
                // The group collapses into its last entrust.
                q->Delete();
                q->SetRecNo(kept.front() - 1);
                q->Edit();
                f.LayerNum.SetValue(1);
                f.LayerCaption.SetValue(f.EntrustNo.AsString());
                q->Post();
            } else if (removedChildren > 0) {
                // The layer row is written again from the entrusts left under it.
                QString common[std::size(kCommonFields)];
                QString mark;
                double entrust = 0, dealt = 0, cancel = 0, balance = 0;
                for (size_t k = kept.size(); k-- > 0;) {
                    q->SetRecNo(kept[k]);
                    if (!(f.MarketNo.AsString() == QLatin1String("H") && f.ModifyStatus.AsString() == QLatin1String("3"))) {
                        entrust += f.EntrustAmount.AsFloat();
                        dealt += f.DealtAmount.AsFloat();
                        cancel += f.CancelAmount.AsFloat();
                        balance += f.EntrustBalance.AsFloat();
                    }
                    for (size_t i = 0; i < std::size(kCommonFields); ++i) {
                        const QString v = f.Common[i]->AsString();
                        if (k == kept.size() - 1)
                            common[i] = v;
                        else if (common[i] != v)
                            common[i] = QStringLiteral("-1");
                    }
                    if (mark.isEmpty())
                        mark = f.Subscribe.AsString();
                }
                q->SetRecNo(r);
                q->Edit();
                for (size_t i = 0; i < std::size(kCommonFields); ++i)
                    f.Common[i]->SetValue(common[i]);
                f.StatusText.SetValue(common[9] == QLatin1String("-1") ? QString() : GetEntrustStatusName(common[9]));
                f.Subscribe.SetValue(mark);
                f.EntrustAmount.SetValue(entrust);
                f.DealtAmount.SetValue(dealt);
                f.CancelAmount.SetValue(cancel);
                f.EntrustBalance.SetValue(balance);
                f.DealRatio.SetValue(DivideOrDefault(0, entrust, dealt));
                const RStockinfo* s = Stock(common[0]);
                f.StockName.SetValue(s ? Text(s->Name) : QString());
                f.EntrustPrice.SetValue(QVariant());
                f.DealAvgPrice.SetValue(QVariant());
                f.EntrustNo.SetValue(QVariant());
                q->Post();
            }
        } else if (!belongs(f.Status.AsString())) {
            q->Delete();
            ++removed;
        }
        kept.clear();
        removedChildren = 0;
    }
    // Serials whose rows are gone, or never were on this page, are not kept for later passes.
    FFilterOutSerials.clear();
    indexStale_ = true;
    if (removed > 0) {
        RebuildTree();
        FPager->SetRecordCount(std::max(0, FPager->GetRecordCount() - removed));
        UpdatePagerFooter();
    }
    AfterRefresh();
    return 1;
}

}  // namespace orders
