/*
 * Builds a tabbed window whose bottom bar holds no logic of its own: state flows from a list
 * frame's buttons to the bar through MirrorFrameButtons, and a click on the bar flows back to the
 * frame's button of the same name. One frame at a time, kept in mirrored_, is the partner for both
 * directions. InitTemplateFrames runs once the frames stand on their sheets and ends in
 * pgBaseChange, which from then on reacts to every change of sheet: it hands the shortcut keys to
 * the active sheet's frames, picks the partner and repeats the queries. Showing and hiding the
 * window only switches keys and actions on and off, without querying.
 */
#include "bank/frame/mgnttemplateex.h"

#include "bank/frame/mgntframeex.h"
#include "bank/frame/toolbar.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/posttrade/sqltextview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace bank {

TfrmBaseMgntTemplateEx::TfrmBaseMgntTemplateEx(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
    FWindowParam.clear();
}

void TfrmBaseMgntTemplateEx::setupUi()
{
    setObjectName(QStringLiteral("frmBaseMgntTemplateEx"));
    SetCaption(QStringLiteral("frmBaseMgntTemplateEx"));
    resize(800, 483);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlBase = new TPanel(Client());
    pnlBase->setObjectName(QStringLiteral("pnlBase"));
    auto* base = new QVBoxLayout(pnlBase);
    base->setContentsMargins(0, 0, 0, 0);
    pgBase = new TPageControl(pnlBase);
    pgBase->setObjectName(QStringLiteral("pgBase"));
    tbsBase = pgBase->AddPage(QStringLiteral("模板"), QStringLiteral("tbsBase"));
    base->addWidget(pgBase);
    outer->addWidget(pnlBase, 1);

    pnlBar = new TPanel(Client());
    pnlBar->setObjectName(QStringLiteral("pnlBar"));
    pnlBar->setFixedHeight(30);
    auto* barBox = new QHBoxLayout(pnlBar);
    barBox->setContentsMargins(0, 0, 0, 0);
    pnlBtn = new TPanel(pnlBar);
    pnlBtn->setObjectName(QStringLiteral("pnlBtn"));
    barBox->addWidget(pnlBtn);
    auto* row = new QHBoxLayout(pnlBtn);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    const auto panel = [this, row](const char* Name, TToolBar*& Bar, const char* BarName) {
        return AddToolBarPanel(pnlBtn, row, Name, Bar, BarName);
    };
    const auto button = [this](TToolBar* Bar, const char* Name, const QString& Caption) {
        TToolButton* b = AddToolBarButton(Bar, Name, Caption);
        // The click goes to the frame's button of the same name.
        connect(b, &QToolButton::clicked, this, [this, b] {
            // mirrored_ is a QPointer and turns null when its frame is destroyed, and pgBaseChange
            // clears it, so on a sheet without frames a click does nothing.
            if (!mirrored_)
                return;
            for (TToolBar* bar : mirrored_->Bars())
                for (TToolButton* own : bar->Buttons())
                    if (own->objectName().toUpper() == b->objectName().toUpper()) {
                        // Qt has already toggled the bar's button when clicked arrives, so its new
                        // state is copied first and the frame's handler reads the right one.
                        // setChecked emits no clicked, so the handler runs once.
                        if (own->isCheckable())
                            own->setChecked(b->isChecked());
                        // Emitting the signal directly runs the handlers whatever the enabled
                        // state of the frame's button; what holds a click back is the enabled
                        // state MirrorFrameButtons copied to the bar.
                        emit own->clicked(own->isChecked());
                        return;
                    }
        });
        return b;
    };
    pnlSearch = panel("pnlSearch", tbrSearch, "tbrSearch");
    btnQuery = button(tbrSearch, "btnQuery", QStringLiteral("查询(&S)"));
    pnlMode = panel("pnlMode", tbrMode, "tbrMode");
    btnMode = button(tbrMode, "btnMode", QStringLiteral("显示未复核"));
    btnMode->SetStyle(TToolButtonStyle::tbsCheck);
    pnlOtherBtn = panel("pnlOtherBtn", tbrOtherBtn, "tbrOtherBtn");
    btnAdd = button(tbrOtherBtn, "btnAdd", QStringLiteral(" 新增(&A) "));
    btnModify = button(tbrOtherBtn, "btnModify", QStringLiteral(" 修改(&M) "));
    btnDelete = button(tbrOtherBtn, "btnDelete", QStringLiteral(" 删除(&D) "));
    btnLogout = button(tbrOtherBtn, "btnLogout", QStringLiteral(" 注销(&L) "));
    btnCheck = button(tbrOtherBtn, "btnCheck", QStringLiteral(" 复核(&C) "));
    row->addStretch(1);
    pnlExtraBtn = panel("pnlExtraBtn", tbrExtraBtn, "tbrExtraBtn");
    btnPreview = button(tbrExtraBtn, "btnPreview", QStringLiteral(" 打印(&P) "));
    btnExport = button(tbrExtraBtn, "btnExport", QStringLiteral(" 导出(&E) "));
    btnSelectFields = button(tbrExtraBtn, "btnSelectFields", QStringLiteral("字段选择(&F)"));
    pnlClose = panel("pnlClose", tbrClose, "tbrClose");
    btnClose = button(tbrClose, "btnClose", QStringLiteral(" 关闭(&X) "));
    outer->addWidget(pnlBar);
    pnlBar->hide();

    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actShowSQL = new QAction(this);
    actShowSQL->setObjectName(QStringLiteral("actShowSQL"));
    actShowSQL->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    for (QAction* a : {actRefresh, actShowSQL}) {
        // Several such windows share the main window: each answers only with the focus inside.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    // Turns a KwError raised by a query or a change of sheet into a message box, as an exception
    // must not travel through Qt's signal delivery. Other exception types are not caught here.
    const auto guarded = [](const std::function<void()>& Fn) {
        try {
            Fn();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    };
    connect(actRefresh, &QAction::triggered, this, [this, guarded] { guarded([this] { actRefreshExecute(); }); });
    connect(actShowSQL, &QAction::triggered, this, [this, guarded] { guarded([this] { actShowSQLExecute(); }); });
    // Connected last: QTabWidget emits currentChanged when its first page arrives, and
    // pgBaseChange needs both actions to exist.
    connect(pgBase, &QTabWidget::currentChanged, this, [this, guarded] { guarded([this] { pgBaseChange(); }); });
}

// The order matters: MirrorFrameButtons pairs entry i of this list and of BarPanels with entry i
// of the frame's two lists, so a bar added or moved here has to change in all four.
QList<TToolBar*> TfrmBaseMgntTemplateEx::Bars() const
{
    return {tbrMode, tbrSearch, tbrOtherBtn, tbrExtraBtn, tbrClose};
}

QList<TPanel*> TfrmBaseMgntTemplateEx::BarPanels() const
{
    return {pnlMode, pnlSearch, pnlOtherBtn, pnlExtraBtn, pnlClose};
}

QList<TfmBaseMgntTemplateFrameEx*> TfrmBaseMgntTemplateEx::AllFrames() const
{
    return findChildren<TfmBaseMgntTemplateFrameEx*>();
}

void TfrmBaseMgntTemplateEx::InitTemplateFrames()
{
    // setupUi leaves the bar hidden, so it counts as wanted only if it was shown before this call.
    // isHidden reads the widget's own flag and works before the window is on screen. The value is
    // read first because pgBaseChange below depends on it.
    FBarVisible = !pnlBar->isHidden();
    // One sheet shows no tab.
    if (pgBase->count() == 1) {
        pgBase->tabBar()->hide();
        pgBase->setDocumentMode(true);
    }
    // The window's bar stands for the frames' own.
    for (TfmBaseMgntTemplateFrameEx* f : AllFrames()) {
        f->pnlQAMD->hide();
        f->InitTemplateFrame(QString());
    }
    // The first sheet, its change run once by hand when every frame is set up.
    if (pgBase->count() > 0) {
        // Blocks currentChanged when another sheet was current; otherwise pgBaseChange would run
        // twice and query the frames twice. With sheet 0 already current no signal would come at
        // all, hence the call by hand after the blocker is gone.
        const QSignalBlocker quiet(pgBase);
        pgBase->setCurrentIndex(0);
    }
    if (pgBase->count() > 0)
        pgBaseChange();
}

// The frames at any depth below the current sheet. Without a current sheet the first enabled one
// stands in, and with none the list is empty.
QList<TfmBaseMgntTemplateFrameEx*> TfrmBaseMgntTemplateEx::GetActiveFrames() const
{
    QWidget* sheet = pgBase->currentWidget();
    for (int i = 0; !sheet && i < pgBase->count(); ++i)
        if (pgBase->widget(i)->isEnabled())
            sheet = pgBase->widget(i);
    if (!sheet)
        return {};
    return sheet->findChildren<TfmBaseMgntTemplateFrameEx*>();
}

// Copies a frame's button state to the bar. With frames A and B on one sheet and A mirrored, a
// call for B returns without effect, so B cannot overwrite the buttons of A; B is taken only when
// mirrored_ is empty or lies on another sheet.
void TfrmBaseMgntTemplateEx::MirrorFrameButtons(TfmBaseMgntTemplateFrameEx* Frame)
{
    if (!Frame || !GetActiveFrames().contains(Frame))
        return;
    if (!mirrored_ || !GetActiveFrames().contains(mirrored_.data()) || mirrored_ == Frame)
        mirrored_ = Frame;
    else
        return;
    const QList<TToolBar*> own = Bars(), theirs = Frame->Bars();
    const QList<TPanel*> ownPanels = BarPanels(), theirPanels = Frame->BarPanels();
    for (qsizetype i = 0; i < own.size(); ++i) {
        // isHidden is used throughout instead of isVisible, which is false for everything below a
        // hidden parent, as a frame's pnlQAMD is after InitTemplateFrames.
        ownPanels[i]->setVisible(!theirPanels[i]->isHidden());
        own[i]->setVisible(!theirs[i]->isHidden());
        for (TToolButton* b : own[i]->Buttons())
            for (TToolButton* f : theirs[i]->Buttons()) {
                if (f->objectName().toUpper() != b->objectName().toUpper())
                    continue;
                b->setVisible(!f->isHidden());
                b->setEnabled(f->isEnabled());
                b->SetCaption(f->Caption());
                // Has to come before setChecked, which Qt ignores on a button that is not
                // checkable.
                b->setCheckable(f->isCheckable());
                b->setChecked(f->isChecked());
                b->setMenu(f->DropdownMenu);
                b->setPopupMode(f->DropdownMenu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
            }
        own[i]->Relayout();
        // Captions and visibility may just have changed, so the width is summed anew: two shown
        // buttons of 60 and 80 pixels give 140, and a bar with none keeps 1.
        int width = 0;
        for (TToolButton* b : own[i]->Buttons())
            if (!b->isHidden())
                width += b->sizeHint().width();
        own[i]->setFixedWidth(qMax(width, 1));
    }
}

void TfrmBaseMgntTemplateEx::pgBaseChange()
{
    // Only the active sheet's frames keep their keys.
    for (TfmBaseMgntTemplateFrameEx* f : AllFrames())
        f->DisableAccelerators();
    actRefresh->setEnabled(false);
    actShowSQL->setEnabled(false);
    actRefresh->setEnabled(true);
    actShowSQL->setEnabled(true);
    const QList<TfmBaseMgntTemplateFrameEx*> active = GetActiveFrames();
    // Cleared so that the first frame of the list becomes the partner again, even when the sheet
    // stayed the same.
    mirrored_.clear();
    for (TfmBaseMgntTemplateFrameEx* f : active) {
        f->EnableAccelerators();
        MirrorFrameButtons(f);
    }
    // A frame not yet queried has its row buttons off; one that queries on its own or already did
    // queries again; the first one's buttons stand on the window's bar.
    bool first = true;
    for (TfmBaseMgntTemplateFrameEx* f : active) {
        if (!f->queryInfo->Active())
            for (TToolButton* b : {f->btnModify, f->btnDelete, f->btnCheck, f->btnLogout})
                b->setEnabled(false);
        if (f->FAutoQueryInfo || f->queryInfo->Active())
            f->QueryData();
        if (first) {
            // Brings the bar back after a sheet without frames had hidden it, but only if the
            // window wanted it at InitTemplateFrames.
            pnlBar->setVisible(FBarVisible);
            // The second mirroring is needed because the row buttons and the query above may have
            // changed the state copied in the first loop.
            MirrorFrameButtons(f);
            first = false;
        }
    }
    // A sheet without frames shows no bar.
    if (active.isEmpty())
        pnlBar->hide();
}

// Reloads every frame of the active sheet, not just the mirrored one, including those not queried
// yet.
void TfrmBaseMgntTemplateEx::actRefreshExecute()
{
    for (TfmBaseMgntTemplateFrameEx* f : GetActiveFrames())
        f->QueryData();
}

void TfrmBaseMgntTemplateEx::actShowSQLExecute()
{
    for (TfmBaseMgntTemplateFrameEx* f : GetActiveFrames()) {
        // Any page of pgClient after the first shows the statement of queryChkInfo, the first that
        // of queryInfo. Each frame gets its own text window.
        TKWQuery* ds = f->pgClient->currentIndex() > 0 ? f->queryChkInfo : f->queryInfo;
        orders::ShowSqlText(ds->SQL().join(QStringLiteral("\r\n")), this);
    }
}

void TfrmBaseMgntTemplateEx::ActivateFrames()
{
    actRefresh->setEnabled(true);
    actShowSQL->setEnabled(true);
    for (TfmBaseMgntTemplateFrameEx* f : GetActiveFrames()) {
        f->EnableAccelerators();
        MirrorFrameButtons(f);
    }
}

// The counterpart of ActivateFrames, run on hiding. Mirroring comes after DisableAccelerators so
// that the bar takes over what that call changed on the buttons.
void TfrmBaseMgntTemplateEx::DeactivateFrames()
{
    actRefresh->setEnabled(false);
    actShowSQL->setEnabled(false);
    for (TfmBaseMgntTemplateFrameEx* f : GetActiveFrames()) {
        f->DisableAccelerators();
        MirrorFrameButtons(f);
    }
}

void TfrmBaseMgntTemplateEx::FormShow()
{
    ActivateFrames();
}

void TfrmBaseMgntTemplateEx::FormHide()
{
    DeactivateFrames();
}

void TfrmBaseMgntTemplateEx::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    // Spontaneous events come from the window system, such as restoring a minimised window; only a
    // show made by the program switches the keys, and hideEvent follows the same rule.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmBaseMgntTemplateEx::hideEvent(QHideEvent* Event)
{
    TKwForm::hideEvent(Event);
    if (!Event->spontaneous())
        FormHide();
}

}  // namespace bank
