/*
 * Runs the load cycle shared by the paged order queries and builds the controls they have in
 * common. StartQuery is the gate for the query buttons: it may run the search dialog and then
 * hands over to the subclass's LoadQuery, which is expected to call BeginLoad, fetch, and finish
 * with EndLoad. Busy keeps a second load out while one runs, and LoadCounter tells the first load
 * from a later one. Each BeginLoad needs its EndLoad, because the tree's update lock, the wait
 * cursor and the disabled grid are undone only there.
 */
#include "orders/queries/unitquerybase.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/queries/formparamsettingentrustdeal.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/frmsearchformbase.h"

#include <QApplication>
#include <QBoxLayout>
#include <QToolButton>

namespace orders {

TfrmUnitQueryBase::TfrmUnitQueryBase(QWidget* owner, int SettingKind, const QString& LockSection)
    : TfrmMainDetailBase(owner), LockSection(LockSection), settingKind_(SettingKind)
{
    resize(1000, 600);
    btnReflush->setText(QStringLiteral("查询"));
    btnQuery->setText(QStringLiteral("高级查询"));
    auto* bar = static_cast<QBoxLayout*>(pnl1->layout());
    bcShowModel = new TBaseControl(pnl1);
    bcShowModel->setObjectName(QStringLiteral("bcShowModel"));
    bcShowModel->SetCaption(QStringLiteral("汇总维度"));
    bcShowModel->SetLabelWidth(56);
    bcShowModel->setFixedWidth(230);
    btnShowModelLock = new QToolButton(pnl1);
    btnShowModelLock->setObjectName(QStringLiteral("btnShowModelLock"));
    btnShowModelLock->setText(QStringLiteral("锁定"));
    bcstckcdQuery = new TBcStockCode(pnl1);
    bcstckcdQuery->setObjectName(QStringLiteral("bcstckcdQuery"));
    bcstckcdQuery->SetSearchBtnVisible(false);
    bcstckcdQuery->setFixedWidth(260);
    if (bar) {
        bar->insertWidget(0, bcShowModel);
        bar->insertWidget(1, btnShowModelLock);
        bar->insertWidget(2, bcstckcdQuery);
    }

    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(30);
    auto* footer = new QHBoxLayout(pnlFooter);
    footer->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(Client()->layout())->addWidget(pnlFooter);

    // The count runs on a query object of its own, so opening it leaves the page rows in kwqrybase
    // alone.
    kwqryPager = new TKWQuery(this);
    kwqryPager->setObjectName(QStringLiteral("kwqryPager"));
    kwqrybase->SetCheckFieldExist(false);

    Today = [] { return GetSystemDateTime().date(); };
    AccountMode = quint8(GetCompanyAccountMode());
    InstructionMode = quint8(GetCompanyInstructionMode());
    MinLoadInterval = 600;
    // The operator's saved choice holds from the window's open, not only after "参数定制".
    ExportSetting = TfrmParamSettingEntrustDeal::LoadExportSetting(settingKind_);

    connect(btnReflush, &QAbstractButton::clicked, this, [this] { btnReflushClick(); });
    connect(btnQuery, &QAbstractButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnShowModelLock, &QToolButton::clicked, this, [this] { btnShowModelLockClick(); });
    connect(btnPrint, &QAbstractButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QAbstractButton::clicked, this, [this] { btnExportClick(); });
    connect(btnSelectFiled, &QAbstractButton::clicked, this, [this] { btnselectClick(); });
}

TfrmUnitQueryBase::~TfrmUnitQueryBase() = default;

void TfrmUnitQueryBase::CreatePager(QWidget* Panel, const std::function<void()>& PageChanged)
{
    // The pager gets a raw pointer to this object, so it is made first and owned by the window.
    pagerSql_ = std::make_unique<TPagerSqlInfo>();
    Pager = new TPager(Panel, pagerSql_.get());
    Pager->SetPageSize(kPageSize);
    // The SQL text the pager offers is dropped: the handler learns only that the page changed and
    // builds its query itself.
    Pager->OnPageSql = [PageChanged](TPager*, const QString&) { PageChanged(); };
}

bool TfrmUnitQueryBase::QueriesHistory() const
{
    return kwqrybase->QueryHis();
}

void TfrmUnitQueryBase::btnReflushClick()
{
    StartQuery(false);
}

void TfrmUnitQueryBase::btnQueryClick()
{
    StartQuery(true);
}

void TfrmUnitQueryBase::StartQuery(bool ShowDialog)
{
    // Requests that come before the window was shown or during a load are dropped, not queued.
    if (!Shown || Busy)
        return;
    // The first load and a load through the dialog are not held back by the refresh check.
    if (!ShowDialog && LoadCounter > 0 && !CanRefreshNow())
        return;
    if (ShowDialog) {
        TfrmSearchFormBase* dialog = SearchDialog();
        // A dialog that is already visible is not run a second time. Any result other than
        // acceptance leaves the rows on screen as they are.
        if (!dialog->isVisible() && dialog->exec() != QDialog::Accepted)
            return;
    }
    LoadQuery(ShowDialog);
}

void TfrmUnitQueryBase::BeginLoad(bool KeepView)
{
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    // Place, key and expanded rows can be read only while both sets still hold the earlier rows,
    // so this has to happen before the caller closes them.
    if (KeepView && LoadCounter > 0 && kwqrybase->Active() && kwtrqrybase->Active()) {
        SaveGridPlace();
        CurrentKey = CurrentRowKey();
        SaveTreeState();
    }
}

void TfrmUnitQueryBase::EndLoad(bool FocusGrid)
{
    if (kwqrybase->Active() && kwqrybase->IsEmpty()) {
        kwqrybase->Close();
        kwtrqrybase->Close();
    }
    // Runs before LoadCounter moves on, so a subclass can still recognise the first load by a
    // counter of 0.
    RestoreViewState();
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    // Counts from 1 to 999999999 and then starts at 1 again (999999999 % 999999999 + 1 = 1). It
    // does not return to 0, which stands for a window that has not loaded yet.
    LoadCounter = LoadCounter % 999999999 + 1;
    IncQueryCount();
    if (FocusGrid && isVisible())
        DBGridEh1->setFocus();
    Busy = false;
    QApplication::restoreOverrideCursor();
}

int TfrmUnitQueryBase::FetchCount(const QString& QueryName, const QString& Condition, const QString& CountField,
                                  const QString& FailurePrefix)
{
    int total = 0;
    try {
        kwqryPager->Close();
        kwqryPager->SetSQL(QStringList());
        kwqryPager->SetQueryName(QueryName);
        kwqryPager->SetQueryCondition(Condition);
        kwqryPager->Open();
        for (kwqryPager->First(); !kwqryPager->Eof(); kwqryPager->Next())
            total = int(kwqryPager->FieldByName(CountField).AsInteger());
        kwqryPager->Close();
    } catch (const std::exception& e) {
        // A row may have been read before the failure, so the total is put back to 0.
        total = 0;
        WritePaneLog(FailurePrefix + QString::fromUtf8(e.what()));
    }
    return total;
}

void TfrmUnitQueryBase::btnShowModelLockClick()
{
    ToggleControlLock(bcShowModel, btnShowModelLock, LockSection);
}

void TfrmUnitQueryBase::sbSetParamClick()
{
    TfrmParamSettingEntrustDeal dialog;
    dialog.SetKind(settingKind_);
    dialog.exec();
    // The dialog's result is not looked at; the saved setting is simply read again.
    ExportSetting = TfrmParamSettingEntrustDeal::LoadExportSetting(settingKind_);
}

void TfrmUnitQueryBase::btnPrintClick()
{
    PrintTree();
}

bool TfrmUnitQueryBase::ExportTo(const QString& FileName)
{
    return ExportTreeTo(FileName, ExportSetting == 1);
}

void TfrmUnitQueryBase::btnExportClick()
{
    ExportTreeWithDialog(ExportSetting == 1);
}

}  // namespace orders
