// The layout text of a split form: every shape written and read back into the same tree, and
// malformed texts refused with the system's message, keeping the regions built so far.
#include "bank/frame/tests/splitfixture.h"

#include "bank/frame/ukwtabsheet.h"
#include "bank/frame/usplitline.h"
#include "testing/modal.h"

#include <QApplication>

namespace {

using namespace bank;
using bankprobe::TbsfrmBondDetail;
using bankprobe::TbsfrmBondList;

// Loads layout texts into a split form, checks the regions, lines and modules they build, and
// writes the tree out again for comparison. Two module frames are added before each test, so that
// the class names in the texts have something to refer to. The table tests run their cases on one
// form, so a load has to replace the tree left by the case before. Further tests clear a layout,
// split hosts around the smallest allowed size and append regions one after another.
class SplitLayout : public SplitFormFixture {
public:
    void SetUp() override
    {
        detail_ = AddModule<TbsfrmBondDetail>(QStringLiteral("债券明细"));
        list_ = AddModule<TbsfrmBondList>(QStringLiteral("债券列表"));
    }
    // Searches the whole tree, so regions nested inside other regions are counted too.
    QList<TSplitPanel*> Regions() const { return form_->plRootArea->findChildren<TSplitPanel*>(); }
    // Looks at direct children of the root and skips the split lines between them, so 0 is F1 and
    // 1 is F2. An index out of range gives nullptr.
    TSplitPanel* Region(int i) const
    {
        QList<TSplitPanel*> direct;
        for (QWidget* w : ChildControls(form_->plRootArea))
            if (auto* r = qobject_cast<TSplitPanel*>(w))
                direct << r;
        return direct.value(i);
    }
    TbsfrmBondDetail* detail_ = nullptr;
    TbsfrmBondList* list_ = nullptr;
};

struct RoundTrip {
    const char* name;
    QString text;
    // Runs after the load and before the text is written back, so it must leave the tree as it
    // found it.
    std::function<void(SplitLayout&, TSplitPanel* root)> check;
};

TEST_F(SplitLayout, TextsReadBackIntoTheSameTree)
{
    // _AT is the index of the page in front: 1 means the second module, the bond list.
    const QString tabs = QStringLiteral("TKwTabSheet;{TbsfrmBondDetail;TbsfrmBondList;_AT:1;}");
    // A failed ASSERT leaves just this lambda; the round trip of the case is still compared
    // afterwards.
    auto listInFront = [](TKwTabSheet* sheet) {
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->ModuleCount(), 2);
        EXPECT_EQ(sheet->ActiveIndex(), 1);
        EXPECT_EQ(ShortClassName(GetActiveModuleForm(sheet)->findChild<TBaseFrame*>()), QStringLiteral("TbsfrmBondList"));
    };
    // A gives the side of the first region, as the checks show: 1 top, 2 bottom, 3 left, 4 right.
    // A two-way split writes one size, under H for top and bottom and under W for left and right;
    // with C:1 the sizes are a list under H even when the regions run from left to right.
    const std::vector<RoundTrip> cases = {
        {"empty root", QStringLiteral("NULL;"),
         [](SplitLayout&, TSplitPanel* root) { EXPECT_TRUE(ChildControls(root).isEmpty()); }},
        {"120-pixel top region with a module",
         QStringLiteral("A:1;H:120;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=NULL;"),
         [](SplitLayout& t, TSplitPanel*) {
             // F1 takes the given size and F2 the rest of the area.
             TSplitPanel* top = t.Region(0);
             ASSERT_TRUE(top);
             EXPECT_EQ(top->height(), 120);
             EXPECT_EQ(top->y(), 0);
             EXPECT_EQ(top->Caption(), QStringLiteral("债券明细"));
             EXPECT_FALSE(top->ExpanMode());
             EXPECT_EQ(t.detail_->window(), t.form_.get()) << "the module sits in the form";
             EXPECT_TRUE(ChildControls(t.Region(1)).isEmpty());
             auto* line = t.form_->plRootArea->findChild<TSplitLine*>();
             EXPECT_FALSE(line->IsLock());
             EXPECT_FALSE(line->IsCanQuickHide);
         }},
        {"fixed panel swapped to the right", QStringLiteral("A:4;W:250;M:0;R:2;C:0;Q:1;L:1;T:12@F1=NULL;F2=TbsfrmBondList;"),
         [](SplitLayout& t, TSplitPanel* root) {
             TSplitPanel* fixed = t.Region(0);
             EXPECT_EQ(fixed->width(), 250);
             // QRect::right() is x + width - 1, hence the 1 added to reach the outer edge.
             EXPECT_EQ(fixed->x() + fixed->width(), root->contentsRect().right() + 1) << "on the right";
             // T has one digit per region. In "12" the 1 gives the first region a title mode that
             // can expand, the 2 gives the second the mode without expanding; a 0, as in the case
             // above, turns the mode off.
             EXPECT_TRUE(fixed->ExpanMode());
             EXPECT_TRUE(fixed->CanExpand);
             EXPECT_TRUE(t.Region(1)->ExpanMode());
             EXPECT_FALSE(t.Region(1)->CanExpand);
             auto* line = root->findChild<TSplitLine*>();
             EXPECT_TRUE(line->IsLock());
             EXPECT_TRUE(line->IsCanQuickHide);
             EXPECT_EQ(line->width(), 5) << "a quick-hide line is 5 pixels";
         }},
        {"three rightward regions",
         QStringLiteral("A:3;H:200,150,100;M:0;R:3;C:1;T:000;Q:000;L:000@F1=NULL;F2=NULL;F3=NULL;"),
         [](SplitLayout& t, TSplitPanel* root) {
             EXPECT_EQ(root->AreaType(), TAreaType::ATLeft);
             EXPECT_EQ(t.Region(0)->width(), 200);
             EXPECT_EQ(t.Region(1)->width(), 150);
             EXPECT_EQ(t.Region(2)->width(), 100);
             EXPECT_LT(t.Region(0)->x(), t.Region(1)->x());
             EXPECT_LT(t.Region(1)->x(), t.Region(2)->x());
         }},
        {"tab sheet at the root", tabs,
         [listInFront](SplitLayout&, TSplitPanel* root) {
             listInFront(qobject_cast<TKwTabSheet*>(FirstChildControl(root)));
         }},
        {"tab sheet below a split", QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=") + tabs,
         [listInFront](SplitLayout& t, TSplitPanel*) {
             listInFront(qobject_cast<TKwTabSheet*>(FirstChildControl(t.Region(1))));
         }},
        {"split inside a split",
         QStringLiteral("A:3;W:300;M:0;R:2;C:0;Q:0;L:0;T:00@F1=A:2;H:90;M:0;R:2;C:0;Q:0;L:0;T:10@F1="
                        "TbsfrmBondDetail;F2=NULL;F2=TbsfrmBondList;"),
         [](SplitLayout& t, TSplitPanel*) {
             // F1 here holds a complete split of its own. The first F2=NULL; closes that inner
             // split, and the F2 after it belongs to the outer one, so the reader must finish the
             // inner level before going on.
             TSplitPanel* left = t.Region(0);
             EXPECT_EQ(left->width(), 300);
             QList<TSplitPanel*> inner;
             for (QWidget* w : ChildControls(left))
                 if (auto* r = qobject_cast<TSplitPanel*>(w))
                     inner << r;
             ASSERT_EQ(inner.size(), 2);
             EXPECT_EQ(inner[0]->height(), 90);
             EXPECT_EQ(inner[0]->y() + 90, left->height()) << "at the bottom";
             EXPECT_TRUE(inner[0]->ExpanMode());
         }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.text), QString());
        // Lets queued messages run, so that the checks see the settled tree.
        QApplication::processEvents();
        c.check(*this, form_->plRootArea);
        // The text must come back character for character, which also catches values the checks
        // above do not look at.
        EXPECT_EQ(Text(), c.text);
    }
}

struct Malformed {
    const char* name;
    QString text;
    QString message;              // the error raised; empty: none
    int regions;                  // regions built before it
    QString caption = QString();  // of the first region, when given
};

TEST_F(SplitLayout, MalformedTextsAreRefusedKeepingWhatWasBuilt)
{
    // Each pass puts the text so far into F2 of a new split, 40 levels in all. The number must
    // stay well above kMaxLayoutDepth, or the text would load without an error.
    QString deep = QStringLiteral("NULL;");
    for (int i = 0; i < 40; ++i)
        deep = QStringLiteral("A:1;H:5;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=") + deep;
    // A bad header is refused before its regions exist, so a bad outermost one leaves 0. Once the
    // header is accepted both regions stand, and a later failure leaves 2. The message carries the
    // text not yet read, such as "F2" for the cut text. An unknown class raises nothing and is
    // reported in the region's caption.
    const std::vector<Malformed> cases = {
        {"header without A:", QStringLiteral("X:1;H:120;M:0;R:2;C:0@F1=NULL;F2=NULL;"),
         QStringLiteral("数据异常：F1=NULL;F2=NULL;"), 0},
        {"four pairs", QStringLiteral("A:1;H:120;M:0;R:2@F1=NULL;F2=NULL;"), QStringLiteral("数据异常：F1=NULL;F2=NULL;"),
         0},
        {"R 3 with two sizes", QStringLiteral("A:3;H:200,150;M:0;R:3;C:1;T:000;Q:000;L:000@F1=NULL;F2=NULL;F3=NULL;"),
         QStringLiteral("多重区域的区域数异常"), 0},
        {"unknown class", QStringLiteral("A:1;H:120;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TfrmNoSuch;F2=NULL;"), QString(), 2,
         QStringLiteral("异常:类TfrmNoSuch未找到")},
        {"cut text", QStringLiteral("A:1;H:120;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2"),
         QStringLiteral("数据异常：F2"), 2, QStringLiteral("债券明细")},
        {"class without its end", QStringLiteral("A:1;H:120;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBond"),
         QStringLiteral("数据异常：F1=TbsfrmBond"), 2},
        {"tab block without its end", QStringLiteral("TKwTabSheet;{TbsfrmBondDetail;"),
         QStringLiteral("数据异常：{TbsfrmBondDetail;"), 0},
        {"failure inside a multi-region area",
         QStringLiteral("A:1;H:100,100;M:0;R:2;C:1;T:00;Q:00;L:00@F1=NULL;F2=A:1;H:50;M:0;R:2@F1=NULL;F2=NULL;"),
         QStringLiteral("加载布局异常：数据异常：F1=NULL;F2=NULL;->F1=NULL;F2=NULL;"), 2},
        {"nesting without end", deep, QStringLiteral("数据异常："), 2 * (TfrmBaseSplitForm::kMaxLayoutDepth + 1)},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = Load(c.text);
        // The nesting message ends in a long unread rest, so just its beginning is compared. The
        // region count does the rest: levels 0 to kMaxLayoutDepth build two regions each before
        // the next level is refused.
        if (c.message == QStringLiteral("数据异常：")) {
            EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
        } else {
            EXPECT_EQ(error, c.message);
        }
        EXPECT_EQ(Regions().size(), c.regions);
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(Region(0)->Caption(), c.caption);
        }
    }
}

TEST_F(SplitLayout, ClearingHandsTheModulesBackForTheNextLayout)
{
    const QString text = QStringLiteral("A:1;H:120;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=TbsfrmBondList;");
    ASSERT_EQ(Load(text), QString());
    form_->mnSplitClearClick();
    EXPECT_TRUE(Regions().isEmpty());
    EXPECT_FALSE(detail_->isVisible());
    EXPECT_NE(detail_->window(), form_.get()) << "the module left the form, it was not freed";
    EXPECT_EQ(Text(), QStringLiteral("NULL;"));
    // Loading the same text again shows that the modules can be found and placed once more after
    // clearing.
    ASSERT_EQ(Load(text), QString());
    EXPECT_EQ(Text(), text);
    EXPECT_TRUE(detail_->isVisible());
}

TEST_F(SplitLayout, TooSmallARegionIsNotSplit)
{
    struct Case {
        QSize size;
        TAlign align;
        QString refusal;
    };
    // The limit applies to the direction being split: 25 pixels are refused and 26 accepted, by
    // height for top and bottom and by width for left and right. The other side is 400, so it
    // cannot cause the refusal.
    const std::vector<Case> cases = {
        {{400, 25}, TAlign::alTop, QStringLiteral("当前待分隔区域的高度太小！请调整后继续！")},
        {{400, 26}, TAlign::alBottom, QString()},
        {{25, 400}, TAlign::alLeft, QStringLiteral("当前待分隔区域的宽度太小！请调整后继续！")},
        {{26, 400}, TAlign::alRight, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        QWidget host(form_->Client());
        host.resize(c.size);
        QString seen, caption;
        if (!c.refusal.isEmpty()) {
            // Has to be set up before SplitArea, because a modal box holds that call until it is
            // closed.
            testing_support::WhenModal([&](QWidget* box) {
                seen = testing_support::BoxText(box);
                caption = box->windowTitle();
                testing_support::CloseBox(box);
            });
        }
        const bool made = form_->SplitArea(&host, 10, c.align);
        EXPECT_EQ(made, c.refusal.isEmpty());
        EXPECT_EQ(seen.contains(c.refusal), true);
        if (!made) {
            EXPECT_EQ(caption, QStringLiteral("注意"));
            // A refusal must come before anything is created, so the host stays empty.
            EXPECT_TRUE(ChildControls(&host).isEmpty());
        } else {
            // Two regions and the line between them.
            EXPECT_EQ(ChildControls(&host).size(), 3);
        }
    }
}

TEST_F(SplitLayout, AppendedRegionsLineUpAfterTheOthers)
{
    TSplitPanel* a = form_->AppendArea(form_->plRootArea, 0, TAlign::alTop);
    TSplitPanel* b = form_->AppendArea(form_->plRootArea, 70, TAlign::alTop);
    EXPECT_EQ(a->height(), 100) << "a size below 1 gives 100";
    EXPECT_EQ(b->y(), a->y() + a->height()) << "the hidden line takes no room";
    // Appended regions are written in the list form with C:1, and the default of 100 appears as a
    // real size, so it reads back as 100.
    EXPECT_EQ(Text(), QStringLiteral("A:1;H:100,70;M:0;R:2;C:1;T:00;Q:00;L:00@F1=NULL;F2=NULL;"));
}

}  // namespace
