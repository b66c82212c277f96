// The region commands of a split form in design mode: the region menu's state by the kind of
// region, splitting and appending refused for regions holding modules, deleting regions of a
// two-way split (what the other side holds moves up) and of a multi-region area, the swap,
// levels, title modes, tab-sheet areas, modules in and out, and the split line's options.
#include "bank/frame/tests/splitfixture.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/ukwtabsheet.h"
#include "bank/frame/usplitline.h"

#include "testing/modal.h"

#include <QAction>
#include <QMenu>

namespace {

using namespace bank;
using bankprobe::TbsfrmBondDetail;
using bankprobe::TbsfrmBondList;

// Drives a split form's region and line menus in design mode and checks the outcome through the
// layout text, the panels' properties and the boxes told. A test loads a layout text, looks its
// panels up with Region, opens the region menu on one of them and triggers an item; Open and Run
// carry that sequence. The form remembers the region between the opening and the command, so a
// command run without a fresh opening acts on the last one remembered. The two modules added in
// SetUp serve as contents.
class RegionCommands : public SplitFormFixture {
public:
    void SetUp() override
    {
        // The order of these two calls fixes the module list: its action 0 is the detail and
        // action 1 the list, and the tests trigger entries by that position.
        detail_ = AddModule<TbsfrmBondDetail>(QStringLiteral("债券明细"));
        list_ = AddModule<TbsfrmBondList>(QStringLiteral("债券列表"));
        form_->SetisDesignMode(true);
    }
    // Counts only split panels among the direct children, stepping over split lines and other
    // controls, so 0 and 1 are the two sides of a split. An index past the end gives null, which
    // callers can assert on.
    static TSplitPanel* Region(QWidget* parent, int i)
    {
        QList<TSplitPanel*> direct;
        for (QWidget* w : ChildControls(parent))
            if (auto* r = qobject_cast<TSplitPanel*>(w))
                direct << r;
        return direct.value(i);
    }
    TSplitPanel* Root() const { return form_->plRootArea; }
    // The region menu as it opens on Region.
    void Open(TSplitPanel* region, QPoint at = QPoint(40, 60))
    {
        // The popup handler takes no argument and works from the region remembered here, so this
        // call has to come first.
        form_->RememberPopupArea(region, at);
        form_->SplitPopupMenuPopup();
    }
    // The command run on Region, its boxes answered "是"; their first lines.
    QStringList Run(TSplitPanel* region, QAction* command, int boxes = 0)
    {
        QStringList told;
        Open(region);
        // Armed before the trigger, because a modal box holds the command until it is answered. A
        // disabled QAction ignores trigger, so Run reaches the command only where the menu enables
        // the item.
        testing_support::AnswerBoxes(&told, boxes);
        command->trigger();
        return told;
    }
    TbsfrmBondDetail* detail_ = nullptr;
    TbsfrmBondList* list_ = nullptr;
};

TEST_F(RegionCommands, TheMenuFollowsTheKindOfRegion)
{
    const QString twoWay = QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=");
    struct Case {
        const char* what;
        QString layout;
        std::function<TSplitPanel*(RegionCommands&)> region;
        // Enabled: split both ways, append down, append right, delete, swap, remove module,
        // module list, tab-sheet item; checked: swap, tab sheet.
        QString enabled, checked;
    };
    // One digit per item, in the order the loop below reads them. 000011100 for a region holding a
    // module means no splitting or appending, then delete, swap and remove enabled, the module
    // list and the tab-sheet item greyed. Delete stays enabled there, and refusing it is left to
    // the command.
    const std::vector<Case> cases = {
        {"the empty root", QStringLiteral("NULL;"), [](RegionCommands& t) { return t.Root(); }, QStringLiteral("111100011"),
         QStringLiteral("00")},
        {"a region holding a module", twoWay + QStringLiteral("NULL;"),
         [](RegionCommands& t) { return Region(t.Root(), 0); }, QStringLiteral("000011100"), QStringLiteral("10")},
        {"the empty client of a split", twoWay + QStringLiteral("NULL;"),
         [](RegionCommands& t) { return Region(t.Root(), 1); }, QStringLiteral("111111011"), QStringLiteral("00")},
        {"a tab-sheet area", twoWay + QStringLiteral("TKwTabSheet;{TbsfrmBondList;_AT:0;}"),
         [](RegionCommands& t) { return Region(t.Root(), 1); }, QStringLiteral("000011110"), QStringLiteral("01")},
        {"a split root", twoWay + QStringLiteral("NULL;"), [](RegionCommands& t) { return t.Root(); },
         QStringLiteral("000000100"), QStringLiteral("00")},
        {"a multi-region area downward", QStringLiteral("A:1;H:100,100;M:0;R:2;C:1;T:00;Q:00;L:00@F1=NULL;F2=NULL;"),
         [](RegionCommands& t) { return t.Root(); }, QStringLiteral("001000100"), QStringLiteral("00")},
        {"a region of a multi-region area", QStringLiteral("A:3;H:100,100;M:0;R:2;C:1;T:00;Q:00;L:00@F1=NULL;F2=NULL;"),
         [](RegionCommands& t) { return Region(t.Root(), 1); }, QStringLiteral("111110011"), QStringLiteral("10")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.layout), QString()) << c.what;
        TSplitPanel* region = c.region(*this);
        ASSERT_TRUE(region) << c.what;
        Open(region);
        QString enabled, checked;
        for (QAction* a :
             {form_->mnSplitVe, form_->mnSplitHi, form_->mnAppendTopArea, form_->mnAppendLeftArea, form_->mnSplitDelete,
              form_->mnAlignType, form_->mnRemoveMoudle, form_->mnModuleLst->menuAction(), form_->mnSetIsTabSheet})
            enabled += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        for (QAction* a : {form_->mnAlignType, form_->mnSetIsTabSheet})
            checked += a->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(enabled, c.enabled) << c.what;
        EXPECT_EQ(checked, c.checked) << c.what;
    }
}

TEST_F(RegionCommands, ARegionHoldingAModuleIsNeitherSplitNorAppended)
{
    ASSERT_EQ(Load(QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=NULL;")), QString());
    const QString before = Text();
    TSplitPanel* holder = Region(Root(), 0);
    for (QAction* a : {form_->mnSplitVe, form_->mnSplitHi, form_->mnAppendTopArea, form_->mnAppendLeftArea}) {
        // Only the region is remembered. Opening the menu would grey these four items for a region
        // holding a module, and trigger would then not reach the command's own refusal.
        form_->RememberPopupArea(holder, QPoint(30, 30));
        a->trigger();
        EXPECT_EQ(Text(), before) << a->objectName().toStdString();
    }
    // The empty one splits at the click + 2 and appends 100 pixels.
    Run(Region(Root(), 1), form_->mnSplitVe);
    TSplitPanel* client = Region(Root(), 1);
    ASSERT_TRUE(Region(client, 0));
    // Open clicks at y 60 by default and the split falls 2 below it, so the upper region is 62
    // high.
    EXPECT_EQ(Region(client, 0)->height(), 62);
    TSplitPanel* right = Region(client, 1);
    Run(right, form_->mnAppendLeftArea);
    EXPECT_EQ(right->AreaType(), TAreaType::ATLeft);
    EXPECT_EQ(Region(right, 0)->width(), 100);
}

// Calls the command methods directly, since a greyed item would swallow the trigger. Each case
// expects exactly one box and an unchanged layout text: the root can be neither deleted nor
// swapped, and a region holding a module can be neither deleted nor made a tab sheet.
TEST_F(RegionCommands, Refusals)
{
    // The menu greys these out; the commands refuse them all the same.
    ASSERT_EQ(Load(QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=NULL;")), QString());
    const QString before = Text();
    struct Case {
        std::function<TSplitPanel*()> region;
        void (TfrmBaseSplitForm::*command)();
        QString told;
    } cases[] = {
        {[&] { return Root(); }, &TfrmBaseSplitForm::mnSplitDeleteClick, QStringLiteral("当前已是最底层，不能被删除！")},
        {[&] { return Region(Root(), 0); }, &TfrmBaseSplitForm::mnSplitDeleteClick,
         QStringLiteral("当前待删除区域请先移空功能后再删除！")},
        {[&] { return Root(); }, &TfrmBaseSplitForm::mnAlignTypeClick, QStringLiteral("当前已是最底层，不需要设置！")},
        {[&] { return Region(Root(), 0); }, &TfrmBaseSplitForm::mnSetIsTabSheetClick,
         QStringLiteral("请先移除功能模块后再执行此功能！")},
    };
    for (const Case& c : cases) {
        QStringList told;
        Open(c.region());
        testing_support::AnswerBoxes(&told, 1);
        (form_.get()->*c.command)();
        EXPECT_EQ(told, QStringList{c.told});
        EXPECT_EQ(Text(), before);
    }
}

// A two-way split cannot live with one side, so deleting a side dissolves it. In the second case
// side 0 goes, and the inner text A:3;W:200;... that stood under F2 becomes the root's own text,
// unchanged.
TEST_F(RegionCommands, DeletingTheEmptySideMovesTheOtherSideUp)
{
    struct Case {
        const char* what;
        QString layout;
        int deleted;
        QString after;
    } cases[] = {
        {"a module moves up, the line goes",
         QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=NULL;"), 1,
         QStringLiteral("TbsfrmBondDetail;")},
        {"an inner split moves up whole",
         QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=A:3;W:200;M:0;R:2;C:0;Q:0;L:1;T:00@F1="
                        "TbsfrmBondList;F2=TbsfrmBondDetail;"),
         0, QStringLiteral("A:3;W:200;M:0;R:2;C:0;Q:0;L:1;T:00@F1=TbsfrmBondList;F2=TbsfrmBondDetail;")},
        {"an empty other side: an empty region", QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=NULL;"), 0,
         QStringLiteral("NULL;")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.layout), QString()) << c.what;
        EXPECT_EQ(Run(Region(Root(), c.deleted), form_->mnSplitDelete, 1),
                  QStringList{QStringLiteral("确定要删除当前区域吗？")});
        EXPECT_EQ(Text(), c.after) << c.what;
        // Fails only when a line is left in a root without any region. A line by itself is
        // expected in the second case, where an inner split moves up.
        EXPECT_FALSE(Root()->findChild<TSplitLine*>() && !Root()->findChild<TSplitPanel*>()) << c.what;
    }
    // The last case leaves the root empty. A split root carries no region menu, so unless it gets
    // the menu back the operator could not split it again.
    EXPECT_EQ(Root()->PopupMenu(), form_->SplitPopupMenu) << "an emptied parent is editable again";
}

// Unlike a two-way split, a multi-region area outlives the loss of a region: with H:100,120
// deleting the first keeps the kind ATTop and the region of 120. Deleting the last one makes the
// area a plain empty region.
TEST_F(RegionCommands, TheLastRegionsOfAMultiRegionArea)
{
    ASSERT_EQ(Load(QStringLiteral("A:1;H:100,120;M:0;R:2;C:1;T:00;Q:00;L:00@F1=NULL;F2=NULL;")), QString());
    Run(Region(Root(), 0), form_->mnSplitDelete, 1);
    EXPECT_EQ(Root()->AreaType(), TAreaType::ATTop) << "one region left of two";
    ASSERT_TRUE(Region(Root(), 0));
    EXPECT_EQ(Region(Root(), 0)->height(), 120);
    EXPECT_EQ(Root()->findChildren<TSplitLine*>().size(), 1) << "its line went with it";
    Run(Region(Root(), 0), form_->mnSplitDelete, 1);
    EXPECT_EQ(Root()->AreaType(), TAreaType::ATSplit);
    EXPECT_EQ(Text(), QStringLiteral("NULL;"));
}

TEST_F(RegionCommands, TheSwapFixesTheFormerClientAtTheOtherSide)
{
    ASSERT_EQ(Load(QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=TbsfrmBondList;")), QString());
    TSplitPanel* top = Region(Root(), 0);
    TSplitPanel* client = Region(Root(), 1);
    // Read before the swap, while this height is still what the fixed side leaves over; the swap
    // turns the same number into a fixed height.
    const int clientHeight = client->height();
    top->hide();
    Run(top, form_->mnAlignType);
    EXPECT_EQ(AlignOf(client), TAlign::alBottom);
    EXPECT_EQ(AlignOf(top), TAlign::alClient);
    EXPECT_TRUE(top->isVisibleTo(form_.get())) << "a hidden region is shown again";
    EXPECT_FALSE(Root()->findChild<TSplitLine*>()->IsClose);
    // QRect::bottom() is top + height - 1: a content area 500 high from 0 has bottom 499, so one
    // is added to get the edge the panel must touch.
    EXPECT_EQ(client->y() + client->height(), Root()->contentsRect().bottom() + 1);
    EXPECT_EQ(client->height(), clientHeight);
    EXPECT_TRUE(Text().startsWith(QStringLiteral("A:2;H:") + QString::number(clientHeight))) << Text().toStdString();
}

TEST_F(RegionCommands, LevelsTitlesAndTabSheets)
{
    ASSERT_EQ(Load(QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=NULL;")), QString());
    TSplitPanel* top = Region(Root(), 0);
    Run(top, form_->mnHideSplArea);
    for (QWidget* w : ChildControls(Root()))
        EXPECT_TRUE(w->isHidden());
    // With everything in it hidden, the root is where the menu can still be opened, so it takes
    // the menu and gives it up again once the level is shown.
    EXPECT_EQ(Root()->PopupMenu(), form_->SplitPopupMenu);
    Run(Root(), form_->mnShowSplArea);
    for (QWidget* w : ChildControls(Root()))
        EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(Root()->PopupMenu(), nullptr);

    // The row that switches the title mode off stands between two that switch it on, so the last
    // one has to turn it back on. CanExpand is compared only while the mode is on.
    struct Title {
        QAction* item;
        bool on, collapsible;
    } titles[] = {{form_->nmSetCannotExp, true, false}, {form_->N6, false, false}, {form_->N7, true, true}};
    for (const Title& t : titles) {
        Run(top, t.item);
        EXPECT_EQ(top->ExpanMode(), t.on) << t.item->objectName().toStdString();
        if (t.on) {
            EXPECT_EQ(top->CanExpand, t.collapsible);
        }
    }

    Run(top, form_->mnSetIsTabSheet);
    auto* sheet = qobject_cast<TKwTabSheet*>(FirstChildControl(top));
    ASSERT_TRUE(sheet);
    // Modules go into the sheet from the module list; removing takes the active one out.
    Open(top);
    ASSERT_EQ(form_->mnModuleLst->actions().size(), 2);
    EXPECT_TRUE(form_->mnModuleLst->menuAction()->isEnabled());
    // Both entries run after one opening, as the remembered region carries over to the second. The
    // detail goes in last and is the active module, so the caption names it.
    form_->mnModuleLst->actions().at(1)->trigger();
    form_->mnModuleLst->actions().at(0)->trigger();
    EXPECT_EQ(sheet->ModuleCount(), 2);
    // The region's count is not the number of modules in the sheet: with two of them it reads 3.
    EXPECT_EQ(top->ModuleCount, 3);
    EXPECT_EQ(top->Caption(), QStringLiteral("债券明细")) << "its title bar names the module";
    Run(top, form_->mnRemoveMoudle);
    EXPECT_EQ(sheet->ModuleCount(), 1);
    EXPECT_TRUE(top->Caption().isEmpty());
}

TEST_F(RegionCommands, ModulesInAndOutOfARegion)
{
    ASSERT_EQ(Load(QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=NULL;")), QString());
    TSplitPanel* top = Region(Root(), 0);
    Open(top);
    form_->mnModuleLst->actions().at(1)->trigger();
    EXPECT_EQ(list_->window(), form_.get());
    EXPECT_EQ(top->ModuleCount, 1);
    EXPECT_TRUE(Text().contains(QStringLiteral("F1=TbsfrmBondList;")));
    // A second module into a region that holds a form (not a sheet) is not put in.
    Open(top);
    form_->mnModuleLst->actions().at(0)->trigger();
    EXPECT_NE(detail_->window(), form_.get());
    Run(top, form_->mnRemoveMoudle);
    EXPECT_NE(list_->window(), form_.get());
    EXPECT_TRUE(Text().contains(QStringLiteral("F1=NULL;")));
}

TEST_F(RegionCommands, TheLineMenuSetsTheLinesOptions)
{
    ASSERT_EQ(Load(QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=NULL;")), QString());
    auto* line = Root()->findChild<TSplitLine*>();
    ASSERT_TRUE(line);
    // The items act on the control passed at the latest opening. Their result shows in the layout
    // text as Q for quick hiding and L for the lock, both 0 in the layout loaded here.
    form_->SplitSetupMenuPopup(line);
    EXPECT_TRUE(form_->mnLockSplit->isVisible());
    form_->mnLockSplit->trigger();
    form_->mnSplitForQKHide->trigger();
    EXPECT_TRUE(line->IsLock());
    EXPECT_TRUE(line->IsCanQuickHide);
    EXPECT_TRUE(Text().contains(QStringLiteral("Q:1;L:1")));
    form_->SetisDesignMode(false);
    form_->SplitSetupMenuPopup(line);
    EXPECT_FALSE(form_->mnLockSplit->isVisible()) << "only in design mode";
    form_->SplitSetupMenuPopup(Root());
    form_->mnLockSplit->trigger();
    EXPECT_TRUE(line->IsLock()) << "the menu opened on no line changes none";
}

}  // namespace
