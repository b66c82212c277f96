// The tool-bar style: button-state texts applied to a bar, the bar's height by caption and icon
// style, and "工具栏自定义" changing the bar and handing back its text.
#include "bank/frame/controlalign.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/utoolbarconfig.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace bank;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

class ToolbarStyleTest : public ::testing::Test {
public:
    ToolbarStyleTest()
    {
        host_.resize(600, 80);
        bar_ = new TToolBar(&host_);
        for (const auto& [name, caption] : {std::pair{"btnNew", "新增"}, {"btnSave", "保存"}, {"btnPrint", "打印"}}) {
            auto* b = new TToolButton;
            b->setObjectName(QString::fromLatin1(name));
            b->SetCaption(QString::fromUtf8(caption));
            b->ImageIndex = 1;
            SetTag(b, kConfiguredButtonTag);
            bar_->InsertButton(b, 10000);
        }
        images_.Add(QIcon());
        images_.Add(QIcon());
        style_.BindToolBar(bar_, false);
        host_.show();
    }
    QStringList Shown() const
    {
        QStringList names;
        for (TToolButton* b : bar_->Buttons())
            if (!b->isHidden())
                names << (b->Style() == TToolButtonStyle::tbsSeparator ? QStringLiteral("[SP]") : b->objectName());
        return names;
    }

    ProbeSkin skin_;
    QWidget host_;
    TToolBar* bar_;
    TImageList images_{16, 16};
    TToolbarStyle style_;
};

TEST_F(ToolbarStyleTest, ButtonStateTextsChooseAndOrderTheButtons)
{
    struct Case {
        const char* name;
        QString text;
        QStringList shown;
        TKwCaptionStyle caption;
        TKwIconStyle icon;
        QString box = QString();
    };
    const std::vector<Case> cases = {
        {"captions at the right, a separator between",
         QStringLiteral("LBL:1;IMG:0;{btnNew;[SP];btnSave;}"),
         {QStringLiteral("btnNew"), QStringLiteral("[SP]"), QStringLiteral("btnSave")},
         TKwCaptionStyle::stRightShow,
         TKwIconStyle::icSmall},
        {"a single separator",
         QStringLiteral("LBL:2;IMG:1;{[SP];}"),
         {QStringLiteral("[SP]")},
         TKwCaptionStyle::stHide,
         TKwIconStyle::icBig},
        {"names without regard to case, unknown ones skipped",
         QStringLiteral("LBL:0;IMG:0;{BTNPRINT;btnNone;btnnew;}"),
         {QStringLiteral("btnPrint"), QStringLiteral("btnNew")},
         TKwCaptionStyle::stShow,
         TKwIconStyle::icSmall},
        {"no list: the styles apply, the buttons stay",
         QStringLiteral("LBL:1;IMG:1;btnSave;"),
         {QStringLiteral("btnPrint"), QStringLiteral("btnNew")},
         TKwCaptionStyle::stRightShow,
         TKwIconStyle::icBig,
         QStringLiteral("加载工具栏布局失败！无布局项")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString box;
        if (!c.box.isEmpty()) {
            WhenModal([&box](QWidget* w) {
                box = BoxText(w);
                CloseBox(w);
            });
        }
        style_.SetButtonState(c.text);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(bar_->ButtonCount(), 3 + int(c.shown.count(QStringLiteral("[SP]")))) << "nothing lost";
        EXPECT_EQ(style_.CaptionStyle(), c.caption);
        EXPECT_EQ(style_.IconStyle(), c.icon);
        EXPECT_EQ(style_.buttonState(), c.text);
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(box.contains(c.box)) << box.toStdString();
        }
    }
}

TEST_F(ToolbarStyleTest, TheBarIsAsHighAsItsCaptionsAndIconsNeed)
{
    const int text = QFontMetrics(bar_->font()).height();
    struct Case {
        TKwCaptionStyle caption;
        bool images;
        int height;
    };
    const std::vector<Case> cases = {
        {TKwCaptionStyle::stShow, false, 18},      {TKwCaptionStyle::stShow, true, text + 16 + 8},
        {TKwCaptionStyle::stHide, false, 23},      {TKwCaptionStyle::stHide, true, 23},
        {TKwCaptionStyle::stRightShow, false, 18}, {TKwCaptionStyle::stRightShow, true, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.caption) * 10 + c.images);
        style_.SmallImg = c.images ? &images_ : nullptr;
        style_.SetIconStyle(TKwIconStyle::icSmall);
        style_.SetCaptionStyle(c.caption);
        EXPECT_EQ(bar_->height(), c.height);
        EXPECT_EQ(style_.HostPanel()->height(), c.height);
        EXPECT_EQ(bar_->ButtonHeight(), c.height - 2);
        EXPECT_EQ(style_.OverflowButton()->geometry(), QRect(5, c.height - 15, 15, 15));
    }
}

TEST_F(ToolbarStyleTest, TheDialogChangesTheBarAndHandsBackItsText)
{
    style_.SetButtonState(QStringLiteral("LBL:1;IMG:0;{btnNew;btnSave;}"));
    QStringList source, current, boxes;
    WhenModal([&](QWidget* w) {
        auto* dialog = static_cast<TfrmToolBarCfg*>(w);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("工具栏自定义"));
        EXPECT_EQ(dialog->cmbTxtStyle->currentIndex(), 1);
        for (int i = 0; i < dialog->SrcBtnList->count(); ++i)
            source << dialog->SrcBtnList->item(i)->text();
        WhenModal(
            [&](QWidget* box) {
                boxes << BoxText(box);
                CloseBox(box);
            },
            dialog);
        dialog->btnAddButton->click();  // nothing chosen yet
        dialog->SrcBtnList->setCurrentRow(1);
        dialog->btnAddButton->click();
        dialog->btnMoveUp->click();
        dialog->trgBtnList->setCurrentRow(0);
        dialog->btnDeleteButton->click();
        for (int i = 0; i < dialog->trgBtnList->count(); ++i)
            current << dialog->trgBtnList->item(i)->text();
        dialog->btnCancel->click();
    });
    style_.PopupMenu()->actions().first()->trigger();
    EXPECT_EQ(source, (QStringList{QStringLiteral("分隔符"), QStringLiteral("打印")}));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("请先选择一个工具栏按钮！")));
    EXPECT_EQ(current, (QStringList{QStringLiteral("打印"), QStringLiteral("保存")}));
    EXPECT_EQ(style_.buttonState(), QStringLiteral("LBL:1;IMG:0;{btnPrint;btnSave;}"));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("btnPrint"), QStringLiteral("btnSave")}));
    EXPECT_EQ(bar_->ButtonCount(), 3) << "the removed button is kept on the bar, hidden";
    EXPECT_FALSE(style_.DialogRunning());
}

TEST_F(ToolbarStyleTest, RemovingEveryButtonLeavesAnEmptyList)
{
    style_.SetButtonState(QStringLiteral("LBL:2;IMG:0;{btnSave;}"));
    WhenModal([](QWidget* w) {
        auto* dialog = static_cast<TfrmToolBarCfg*>(w);
        dialog->trgBtnList->setCurrentRow(0);
        dialog->btnDeleteButton->click();
        dialog->btnCancel->click();
    });
    style_.ShowConfigDialog();
    EXPECT_EQ(style_.buttonState(), QStringLiteral("LBL:2;IMG:0;{}"));
    EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
