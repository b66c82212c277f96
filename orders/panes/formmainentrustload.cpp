// The entrust pane's loads: the page query and its count, the pager, and the layer rows and
// tree the loaded rows are grouped in.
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

// ---- loading --------------------------------------------------------------------------------

QWidget* TfrmMainEntrustQuery::RefreshFromHost(QWidget* Host)
{
    QueryData();
    return Host;
}

void TfrmMainEntrustQuery::QueryData()
{
    if (QueryCount > 0 && !CanRefreshNow())
        return;
    if (!FShowDone || Loading)
        return;
    AddQueryLog(QStringLiteral("GetLock:FiEntOperMutex"));
    FKeepLayout = true;
    BeginLoading();
    LoadEntrustPage();
}

void TfrmMainEntrustQuery::btnRefreshClick()
{
    if (Loading)
        return;
    if (kwtrqrybase->Active() && DBGridEh1->selectionModel() && !DBGridEh1->selectionModel()->hasSelection() &&
        DBGridEh1->currentIndex().isValid())
        DBGridEh1->selectionModel()->select(DBGridEh1->currentIndex(),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QueryData();
}

void TfrmMainEntrustQuery::PagerPageChanged()
{
    if (QueryCount != 0 && !CanRefreshNow())
        return;
    FKeepLayout = false;
    BeginLoading();
    LoadEntrustPage();
}

void TfrmMainEntrustQuery::chkwithdrawClick()
{
    if (FApplyingChecks || !FShowDone)
        return;
    if (Loading || !CanRefreshNow()) {
        SetChecks();
        return;
    }
    ReadChecks();
    ArmFilterTimer();
    FPager->Info().CurrentPage = 1;
    FKeepLayout = false;
    BeginLoading();
    LoadEntrustPage();
}

void TfrmMainEntrustQuery::BeginLoading()
{
    Loading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    if (QueryCount > 0 && FKeepLayout) {
        try {
            if (kwqrybase->Active() && kwtrqrybase->Active())
                SaveGridPlace();
            CurrentKey = CurrentRowKey();
            SaveTreeState();
        } catch (const std::exception& e) {
            AddQueryLog(QStringLiteral("开始加载数据之前，保存布局出错。") + QString::fromUtf8(e.what()));
        }
    }
}

QString TfrmMainEntrustQuery::LaunchFlagCondition() const
{
    // Single characters only: the flags stand inside quotes of the condition.
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z](,[0-9A-Za-z])*$"));
    if (!valid.match(FLaunchFlags).hasMatch())
        throw KwError(QStringLiteral("委托来源[%1]无效").arg(FLaunchFlags));
    return QStringLiteral("c_launch_flag in ('") + QString(FLaunchFlags).replace(QLatin1Char(','), QStringLiteral("','")) +
           QStringLiteral("')");
}

QString TfrmMainEntrustQuery::StatusCondition() const
{
    const int accepted = int(FShowUncompleted) + int(FShowWithdrawn) + int(FShowFinished) + int(FShowWaste);
    if (accepted == 0 || accepted == 4)
        return QString();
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
    return QStringLiteral("c_entrust_status in ('") + codes.replace(QLatin1Char(','), QStringLiteral("','")) +
           QStringLiteral("')");
}

QString TfrmMainEntrustQuery::OperatorPart() const
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const qint64 number = op.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    return QStringLiteral("l_operator_no=") + QString::number(number);
}

QString TfrmMainEntrustQuery::PageQueryName() const
{
    return FGroupMode == 2 ? QStringLiteral("QryEntrust_GetDataByPageInstr") : QStringLiteral("QryEntrust_GetDataByPage");
}

QString TfrmMainEntrustQuery::CountCondition() const
{
    QString c = LaunchFlagCondition() + kSep;
    if (const QString s = StatusCondition(); !s.isEmpty())
        c += s + kSep;
    if (FGroupMode == 2)
        c += QStringLiteral("l_daily_instruction_no > 0 ") + kSep;
    return c + OperatorPart();
}

QString TfrmMainEntrustQuery::PageCondition() const
{
    const QString order =
        FGroupMode == 0 ? QStringLiteral(" order by tent.l_date desc, tent.l_entrust_time desc")
        : FGroupMode == 1
            ? QStringLiteral(" order by tent.l_date desc, tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc, "
                             "tent.l_entrust_time  desc")
            : QStringLiteral(" order by tent.l_date desc, tent.l_daily_instruction_no desc, tent.l_index_daily_modify "
                             "desc, tent.l_entrust_time desc ");
    const qint64 page = qMax(1, FPager->Info().CurrentPage);
    const qint64 size = FPager->Info().PageSize;
    return CountCondition() + kSep + QStringLiteral("rownum<=") + QString::number(page * size) + kSep +
           QStringLiteral("rn>=") + QString::number((page - 1) * size + 1) + kSep + QStringLiteral("ordList=") + order;
}

void TfrmMainEntrustQuery::LoadEntrustPage()
{
    indexStale_ = true;
    int result = 1;
    try {
        kwqrybase->Close();
        kwqrybase->SetQueryName(PageQueryName());
        kwqrybase->SetSQL(QStringList());
        kwqrybase->SetQueryCondition(PageCondition());
        kwqrybase->Open();
        EnrichLoadedRows();
        FPageRowCount = kwqrybase->RecordCount();
        BuildLayerRows();
        kwtrqrybase->Close();
        kwtrqrybase->Open();
        indexStale_ = true;
        loadError_.clear();
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("QueryDataInThread 加载数据出错。"));
        loadError_ = QString::fromUtf8(e.what());
        result = 2;
    }
    QCoreApplication::postEvent(this, new TPaneMessage(panemsg::LoadDone, result, 0));
}

void TfrmMainEntrustQuery::WMLoadDone(int wParam)
{
    FLastMessageParam = wParam;
    if (wParam != 1 && wParam != 2)
        return;
    FinishLoading();
    if (wParam == 2) {
        WriteDebugLog(QStringLiteral("加载委托数据出错。[2]"));
        // The operator hears of it in the page text until the next good load.
        const QString text = QStringLiteral("加载委托数据出错：") + loadError_;
        txtPagerInfo->setText(text);
        txtPageInfoSamp->setText(text);
        txtPageInfoSamp->adjustSize();
        txtPagerInfo->adjustSize();
    }
}

void TfrmMainEntrustQuery::FinishLoading()
{
    // A reload keeps the place and the open groups.
    if (QueryCount > 0 && FKeepLayout) {
        try {
            RestoreTreeState();
            if (kwtrqrybase->Active() && kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
        } catch (const std::exception& e) {
            if (kwtrqrybase->Active())
                kwtrqrybase->First();
            AddQueryLog(QStringLiteral("加载数据之后，恢复布局出错。") + QString::fromUtf8(e.what()));
        }
    } else if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty()) {
        kwtrqrybase->FullCollapse(true);
    }
    // A tree over a page that failed to open has no rows to show.
    if (!kwqrybase->Active())
        kwtrqrybase->Close();
    // A count that fails counts 0 and does not keep the pane loading.
    int count = 0;
    try {
        kwqryPager->Close();
        kwqryPager->SetQueryName(QStringLiteral("QryEntrust_GetTotalCount"));
        kwqryPager->SetSQL(QStringList());
        kwqryPager->SetQueryCondition(CountCondition());
        kwqryPager->Open();
        kwqryPager->Last();
        count = int(kwqryPager->FieldByName(QStringLiteral("entrust_count")).AsInteger());
        kwqryPager->Close();
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("加载委托总数出错。") + QString::fromUtf8(e.what()));
        WriteDebugLog(QStringLiteral("加载委托总数出错。") + QString::fromUtf8(e.what()));
        count = 0;
    }
    // The pager's pages by the count.
    FPager->SetRecordCount(count);
    FPager->Rebuild();
    UpdatePagerFooter();
    QApplication::restoreOverrideCursor();
    // The grid back in use.
    DBGridEh1->show();
    pnlDbgrid->hide();
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    DBGridEh1->viewport()->update();
    kwtrqrybasetheLayerField->DisplayLabel = LayerTitle();
    const bool serial = FGroupMode == 2;
    SetColumnShown(QStringLiteral("l_entrust_serial_no"), serial, serial);
    FLoadedGroupMode = FGroupMode;
    if (QueryCount > 0 && FKeepLayout)
        RestoreGridPlace();
    IncQueryCount();
    Loading = false;
    indexStale_ = true;
    FFilterOutSerials.clear();
    ClearPushCaches();
    std::vector<TPendingLocal> pending;
    pending.swap(pendingLocal_);
    for (TPendingLocal& p : pending)
        AcceptLocalEntrusts(p.Records, int(p.Records.size()) - 1, p.Kind);
}

void TfrmMainEntrustQuery::UpdatePagerFooter()
{
    const int records = FPager->GetRecordCount();
    const int barEnd = FPager->BarWidth();
    if (FShownRowCount < records) {
        txtPageInfoSamp->hide();
        pnlCheckBox->move(0, pnlCheckBox->y());
        pnlBut->move(200, pnlBut->y());
        pnlFooter->setFixedHeight(pnlEntTool->height() + pnlPager->height());
        pnlPager->show();
        txtPagerInfo->setText(QStringLiteral("%1/%2 (笔)").arg(FShownRowCount).arg(records));
        txtPagerInfo->adjustSize();
        txtPagerInfo->move(barEnd + 30, 28 - txtPagerInfo->height());
    } else {
        pnlCheckBox->move(70, pnlCheckBox->y());
        pnlBut->move(270, pnlBut->y());
        txtPageInfoSamp->move(0, 4);
        txtPageInfoSamp->setText(QStringLiteral("%1 (笔)").arg(FShownRowCount));
        txtPageInfoSamp->adjustSize();
        txtPageInfoSamp->show();
        pnlFooter->setFixedHeight(pnlEntTool->height());
        pnlPager->hide();
        txtPagerInfo->move(barEnd + 2, txtPagerInfo->y());
    }
    PlaceTips();
}

void TfrmMainEntrustQuery::PlaceTips()
{
    // The buttons as many as the pane shows, "F5刷新" right after them.
    pnlBut->resize(pnlBut->layout()->sizeHint().width(), pnlBut->height());
    bool buttons = false;
    for (const QPushButton* b : pnlBut->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        buttons = buttons || !b->isHidden();
    const QWidget* before = buttons ? pnlBut : pnlCheckBox;
    pnlTips->move(before->x() + before->width() + 8, pnlTips->y());
}

bool TfrmMainEntrustQuery::SetGroupMode(quint8 Mode)
{
    if (Loading || Mode == FGroupMode)
        return false;
    FGroupMode = Mode;
    KeyField = QStringLiteral("vc_row_identify_field");
    return true;
}

void TfrmMainEntrustQuery::AddQueryLog(const QString& Text)
{
    if (!LogEnabled)
        return;
    PaneLog += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("::::") +
               QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())) + QStringLiteral("::") + Text +
               QStringLiteral("\r\n");
    mmoTest->appendPlainText(Text);
}

void TfrmMainEntrustQuery::btnShowLogClick()
{
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    clip->setText(PaneLog);
}

// ---- rows -----------------------------------------------------------------------------------

void TfrmMainEntrustQuery::SetRowIdentity()
{
    const TPageFields f(kwqrybase);
    f.SetRowIdentity();
}

void TfrmMainEntrustQuery::EnrichLoadedRows()
{
    FEntrustBalanceSum = FDealBalanceSum = 0;
    FEntrustAmountSum = FDealAmountSum = 0;
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const TPageFields f(kwqrybase);
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const RAsset* asset = assets->GetAsset(int(f.AssetId.AsInteger()));
        const QString code = f.InterCode.AsString();
        const RStockinfo* stock = Stock(code);
        const double amount = f.EntrustAmount.AsFloat();
        double price = f.EntrustPrice.AsFloat();
        if (stock && Text(stock->AssetClass) == QLatin1String("3"))
            if (const RBondproperty* b = bonds->GetBondProperty(code); b && Text(b->InterestFlag) == QLatin1String("1"))
                price += b->Interest;
        const double plain = amount * price;
        const QString direction = f.Direction.AsString();
        double balance = plain;
        if (direction.size() == 1 && QStringLiteral("5678").contains(direction))
            balance = amount * 100;
        else if (direction.size() == 1 && QStringLiteral("TUAB").contains(direction))
            balance = 0;
        else if (direction.size() == 1 && QStringLiteral("XYVW").contains(direction)) {
            const RFuturesinfo* fut = futures->GetFutures(code);
            balance = plain * (fut ? fut->Multiple : 0);
        }
        const double dealt = f.DealtAmount.AsFloat();
        FEntrustBalanceSum += plain;
        FEntrustAmountSum += qint32(amount);
        FDealBalanceSum += dealt * f.DealAvgPrice.AsFloat();
        FDealAmountSum += qint32(dealt);
        kwqrybase->Edit();
        if (asset)
            f.FundId.SetValue(asset->FundId);
        if (stock) {
            f.MarketNo.SetValue(Text(stock->Market));
            f.ReportCode.SetValue(Text(stock->ReportCode));
        }
        f.EntrustBalance.SetValue(balance);
        f.DealRatio.SetValue(DivideOrDefault(0, amount, dealt));
        f.StatusText.SetValue(GetEntrustStatusName(f.Status.AsString()));
        f.LayerNum.SetValue(2);
        f.QueryData.SetValue(QStringLiteral("1"));
        f.SetRowIdentity();
        kwqrybase->Post();
    }
    if (FLaunchFlags == QLatin1String("F")) {
        TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
        features->SetColumnFooter(QStringLiteral("en_entrust_price"),
                                  {TFooterValueType::fvtStaticText, QString(),
                                   FormatFloatMask(DivideOrDefault(0, FEntrustAmountSum, FEntrustBalanceSum), u"#,##0.00")});
        features->SetColumnFooter(QStringLiteral("en_deal_avg_price"),
                                  {TFooterValueType::fvtStaticText, QString(),
                                   FormatFloatMask(DivideOrDefault(0, FDealAmountSum, FDealBalanceSum), u"#,##0.000")});
    }
}

void TfrmMainEntrustQuery::BuildLayerRows()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    if (FGroupMode == 1) {
        try {
            MakeLayerRows(false);
        } catch (const std::exception& e) {
            AddQueryLog(QStringLiteral("构建树开数据时出错，") + QString::fromUtf8(e.what()));
        }
    } else if (FGroupMode == 2) {
        MakeLayerRows(true);
    }
}

void TfrmMainEntrustQuery::MakeBatchLayerRows()
{
    MakeLayerRows(false);
}

void TfrmMainEntrustQuery::MakeInstructionLayerRows()
{
    MakeLayerRows(true);
}

void TfrmMainEntrustQuery::MakeLayerRows(bool instruction)
{
    TKwDataSet* q = kwqrybase;
    const TPageFields f(q);
    TKwField& groupField = instruction ? f.InstructionNo : f.BatchNo;
    QString group, common[std::size(kCommonFields)];
    QString mark;
    double entrustSum = 0, dealtSum = 0, cancelSum = 0, balanceSum = 0;
    bool firstRow = true;
    const auto topLevel = [&](int r) {
        q->SetRecNo(r);
        q->Edit();
        f.LayerCaption.SetValue(f.EntrustNo.AsString());
        f.LayerNum.SetValue(1);
        q->Post();
    };
    TLayerRowSteps steps;
    steps.Single = topLevel;
    steps.BeginRun = [&](const QString& g) {
        group = g;
        entrustSum = dealtSum = cancelSum = balanceSum = 0;
        firstRow = true;
        mark.clear();
    };
    steps.Count = [&](int) {
        // A modified Hong Kong entrust stays a child but is not summed.
        const bool summed = !(f.MarketNo.AsString() == QLatin1String("H") &&
                              f.ModifyStatus.AsString() == QLatin1String("3"));
        if (summed) {
            const double entrust = f.EntrustAmount.AsFloat();
            const double cancel = f.CancelAmount.AsFloat();
            entrustSum += instruction ? entrust - cancel : entrust;
            dealtSum += f.DealtAmount.AsFloat();
            cancelSum += cancel;
            balanceSum += f.EntrustBalance.AsFloat();
        }
        if (firstRow) {
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                common[i] = f.Common[i]->AsString();
            mark = f.Subscribe.AsString();
            firstRow = false;
        } else {
            // A column the run's entrusts do not share shows as "-1" on the layer row.
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                if (common[i] != QLatin1String("-1") && common[i] != f.Common[i]->AsString())
                    common[i] = QStringLiteral("-1");
            if (mark.isEmpty())
                mark = f.Subscribe.AsString();
        }
        return true;
    };
    steps.TopLevel = topLevel;
    steps.WriteLayer = [&](bool fresh) {
        if (fresh)
            q->Insert();
        else
            q->Edit();
        if (instruction) {
            f.InstructionNo.SetValue(group);
            if (fresh) {
                f.BatchNo.SetValue(QVariant());
                f.EntrustNo.SetValue(QVariant());
            }
        } else {
            f.BatchNo.SetValue(group);
            f.EntrustNo.SetValue(group);
        }
        for (size_t i = 0; i < std::size(kCommonFields); ++i)
            f.Common[i]->SetValue(common[i]);
        f.StatusText.SetValue(GetEntrustStatusName(common[9]));
        f.EntrustAmount.SetValue(entrustSum);
        f.DealtAmount.SetValue(dealtSum);
        f.CancelAmount.SetValue(cancelSum);
        f.EntrustBalance.SetValue(balanceSum);
        f.Subscribe.SetValue(mark);
        f.DealRatio.SetValue(DivideOrDefault(0, entrustSum, dealtSum));
        const RStockinfo* s = Stock(common[0]);
        f.StockName.SetValue(s ? Text(s->Name) : QString());
        f.LayerNum.SetValue(1);
        f.QueryData.SetValue(QStringLiteral("2"));
        f.LayerCaption.SetValue(group);
        if (fresh) {
            f.Inserted.SetValue(1);
            f.SetRowIdentity();
        }
        q->Post();
    };
    TfrmMainDetailBase::MakeLayerRows(groupField, f.LayerNum, f.Inserted, steps);
}

void TfrmMainEntrustQuery::BuildLayerTree(TDBTreeNode* Node, bool instruction)
{
    try {
        FShownRowCount = 0;
        TKwDataSet* q = kwqrybase;
        const TPageFields f(q);
        TKwField& groupField = instruction ? f.InstructionNo : f.BatchNo;
        TjwTreeNode* parent = nullptr;
        QString lastGroup;
        bool haveGroup = false;
        for (int r = 1; r <= q->RecordCount(); ++r) {
            q->SetRecNo(r);
            const qint64 layer = f.LayerNum.AsInteger();
            const bool inserted = f.Inserted.AsInteger() != 0;
            const QString group = groupField.AsString();
            if (layer == 1 && (instruction || !haveGroup || group != lastGroup)) {
                parent = Node->AddStockNode(nullptr, f.LayerCaption.AsString(), -1, r);
                lastGroup = group;
                haveGroup = true;
                if (!inserted)
                    ++FShownRowCount;
            } else if (layer == 2 && parent) {
                Node->AddStockNode(parent, f.EntrustNo.AsString(), -1, r);
                ++FShownRowCount;
            } else {
                Node->AddStockNode(nullptr, f.EntrustNo.AsString(), -1, r);
            }
        }
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
        throw;
    }
}

void TfrmMainEntrustQuery::BuildBatchTree(TDBTreeNode* Node)
{
    BuildLayerTree(Node, false);
}

void TfrmMainEntrustQuery::BuildInstructionTree(TDBTreeNode* Node)
{
    BuildLayerTree(Node, true);
}

void TfrmMainEntrustQuery::AddEntrustLeaves(TDBTreeNode* Node)
{
    try {
        FShownRowCount = 0;
        TKwField& entrustNo = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no"));
        for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            Node->AddStockNode(nullptr, entrustNo.AsString(), -1, r);
            ++FShownRowCount;
        }
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
        throw;
    }
}

void TfrmMainEntrustQuery::kwtrqrybaseNodeSort(TjwTreeNode* Node1, TjwTreeNode* Node2, bool& UseDefaultSort, int& Compare)
{
    const auto& marks = DBGridEh1->SortMarks();
    if (marks.empty() || marks.front().Column != 0)
        return;
    const auto number = [](const TjwTreeNode* n) { return QString(n->Caption).remove(QLatin1Char(',')).toLongLong(); };
    const qint64 a = number(Node1), b = number(Node2);
    const qint64 d = marks.front().Descending ? b - a : a - b;
    Compare = d < 0 ? -1 : d > 0 ? 1 : 0;
    UseDefaultSort = false;
}

}  // namespace orders
