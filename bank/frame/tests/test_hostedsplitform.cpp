// The split form hosted as an interbank window will host it, used as the operator uses it: the
// bar's "布局设置" opens the layout menu, design mode on, a region split, the availability panel
// "可用" inserted beside the button bar "按钮", the layout saved as default, the window opened
// again with it, the layout organised; "撤销成交" asks its reason.
#include "bank/frame/tests/layoutdesk.h"

#include "bank/frame/reasondlg.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/frame/uopttemplateconfignew.h"

#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "testing/modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace bank;
using testing_support::WhenModal;

// The modules a bond window offers: the panel and the bar, each on its own module form.
class HostedSplitForm : public LayoutDesk {
protected:
    void SetUp() override
    {
        LayoutDesk::SetUp();
        form_.reset();
        form_ = Open();
    }
    std::unique_ptr<TfrmBaseSplitForm> Open()
    {
        auto form = std::make_unique<TfrmBaseSplitForm>();
        form->SetCaption(QStringLiteral("可自行分割基类窗口"));
        form->DefaultLayoutText = QStringLiteral("NULL;");
        auto add = [&](TBaseFrame* frame, const QString& name) {
            auto* host = new TfrmBaseForm;
            frame->setParent(host->Client());
            SetAlign(frame, TAlign::alClient);
            host->ModuleClassName = ShortClassName(frame);
            host->SetCaption(name);
            form->ModuleList()->Add(frame, host, name);
        };
        panel_ = new TEnableInfo;
        panel_->BusinClass = QStringLiteral("2");
        bar_ = new TButtonBar;
        bar_->btnLayoutSetUp->show();
        add(panel_, QStringLiteral("可用"));
        add(bar_, QStringLiteral("按钮"));
        QObject::connect(bar_->btnLayoutSetUp, &QPushButton::clicked, form.get(),
                         [f = form.get(), b = bar_] { f->popLayoutBtnClick(b->btnLayoutSetUp); });
        form->resize(900, 700);
        form->show();
        QApplication::processEvents();
        form->mnSplitLoadClick();
        return form;
    }
    TEnableInfo* panel_ = nullptr;
    TButtonBar* bar_ = nullptr;
};

TEST_F(HostedSplitForm, DesignedSavedReopenedAndOrganised)
{
    // The bar sits in the root at first, so its layout button can be pressed.
    form_->RememberPopupArea(form_->plRootArea, QPoint(10, 10));
    form_->SplitPopupMenuPopup();
    form_->mnModuleLst->actions().at(1)->trigger();
    bar_->btnLayoutSetUp->click();
    ASSERT_TRUE(form_->popLayoutSetup->isVisible());
    EXPECT_EQ(form_->mnOpenLayoutSet->text(), QStringLiteral("开启布局设置"));
    form_->popLayoutSetup->hide();
    form_->mnOpenLayoutSet->trigger();
    EXPECT_TRUE(form_->isDesignMode());
    bar_->btnLayoutSetUp->click();
    EXPECT_EQ(form_->mnOpenLayoutSet->text(), QStringLiteral("关闭布局设置"));
    form_->popLayoutSetup->hide();
    // Shift+Ctrl+D opens it at the window's centre wherever the bar is.
    form_->ActForcePopDesign->trigger();
    EXPECT_TRUE(form_->popLayoutSetup->isVisible());
    EXPECT_EQ(form_->ActForcePopDesign->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D));
    form_->popLayoutSetup->hide();

    // The bar leaves the root; the root splits; the panel goes on top, the bar below.
    form_->RememberPopupArea(form_->plRootArea, QPoint(10, 10));
    form_->SplitPopupMenuPopup();
    form_->mnRemoveMoudle->trigger();
    form_->RememberPopupArea(form_->plRootArea, QPoint(200, 148));
    form_->SplitPopupMenuPopup();
    ASSERT_TRUE(form_->mnSplitVe->isEnabled());
    form_->mnSplitVe->trigger();
    auto regions = form_->plRootArea->findChildren<TSplitPanel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(regions.size(), 2);
    for (int i = 0; i < 2; ++i) {
        form_->RememberPopupArea(regions[i], QPoint(5, 5));
        form_->SplitPopupMenuPopup();
        form_->mnModuleLst->actions().at(i)->trigger();
    }
    const QString designed = Text();
    EXPECT_EQ(designed, QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TEnableInfo;F2=TButtonBar;"));
    SaveAs(QStringLiteral("我的布局"), true);
    EXPECT_EQ(Stored(1), QStringList()) << "the layout is the operator's own";

    // Opened again: the default comes back, out of design mode.
    form_.reset();
    form_ = Open();
    EXPECT_EQ(Text(), designed);
    EXPECT_FALSE(form_->isDesignMode());
    EXPECT_EQ(form_->LayoutInUse(), QStringLiteral("我的布局"));
    panel_->RegisterEvent(panel_, QStringLiteral("GetInterCode"));
    panel_->FireEvent(QStringLiteral("GetInterCode"), {QStringLiteral("600000SS"), QStringLiteral("111")});
    EXPECT_FALSE(panel_->ledtEnableAmountT0->ValueEdit()->text().isEmpty()) << "the panel follows the security";
    EXPECT_FALSE(panel_->ledtEnableBalanceT0->ValueEdit()->text().isEmpty());

    // "整理布局(&L)..." renames it.
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmOptTemplateConfigNew*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("整理收藏的布局"));
        d->grdConfigInfo->setCurrentCell(0, 1);
        d->grdConfigInfo->item(0, 1)->setText(QStringLiteral("改名"));
        d->kwbtbtnEnter->click();
    });
    form_->mniSortGrid->trigger();
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("改名|1")});
    ASSERT_TRUE(form_->mniLoad->menu());
    EXPECT_EQ(form_->mniLoad->menu()->actions().at(0)->text(), QStringLiteral("改名"));
    EXPECT_EQ(form_->LayoutInUse(), QStringLiteral("改名"));
}

TEST_F(HostedSplitForm, CancellingADealAsksItsReason)
{
    bar_->Setup(QStringLiteral("11"), QStringLiteral("1"), false, QStringLiteral("3"), QStringLiteral("2"),
                QStringLiteral("2"), 0, QStringLiteral("2"), 0, QString());
    ASSERT_TRUE(bar_->btnCancel->isEnabled());
    QString reason;
    QObject::connect(bar_->btnCancel, &QPushButton::clicked, bar_, [&] {
        TfrmReasonDlg d;
        d.SetCaption(QStringLiteral("撤销成交"));
        d.Section = QStringLiteral("Instruction_Direct");
        d.Prefix = QStringLiteral("CancelReason");
        d.CountKey = QStringLiteral("CancelReasonCount");
        if (d.exec() == QDialog::Accepted)
            reason = d.Reason();
    });
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmReasonDlg*>(w);
        ASSERT_TRUE(d);
        d->displayreason->setText(QStringLiteral("对手方撤单"));
        d->SpeedButton1->click();
        d->btnOk->click();
    });
    bar_->btnCancel->click();
    EXPECT_EQ(reason, QStringLiteral("对手方撤单"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 2 and "
                                    "vc_section = 'Instruction_Direct' and vc_key = 'CancelReason_1'")),
              QStringLiteral("对手方撤单"));
}

}  // namespace
