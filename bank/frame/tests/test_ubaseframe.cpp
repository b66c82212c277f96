// Frames calling each other by named events, the frame-class registry, and module windows as
// pages of a tab sheet or embedded in a region.
#include "bank/frame/tests/splitfixture.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/ukwclasses.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/ukwtabsheet.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <QApplication>

namespace {

using namespace bank;
using bankprobe::TbsfrmBondDetail;

// Event tests hang frames under one host widget, register some as handlers on a chooser, fire a
// name and read what the handlers recorded as "object name:event name". The registry test adds a
// class name twice in different case and looks at which factory remains. The module tests wrap a
// frame in its own window, dock or embed that window, and follow which one is in front, hidden or
// shown again. Several effects arrive through queued messages, so the module tests run the event
// loop before checking them.
class FrameEvents : public ::testing::Test {
public:
    // The host owns the frame. The object name matters: it prefixes the entries in Heard and is
    // the key by which a frame is found again after others were freed.
    TbsfrmBondDetail* Frame(const char* name)
    {
        auto* f = new TbsfrmBondDetail(&host_);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    }
    // Joins the records of the frames still alive under the host; a deleted frame takes its record
    // with it.
    QStringList Heard() const
    {
        QStringList all;
        for (auto* f : host_.findChildren<TbsfrmBondDetail*>())
            all << f->Heard;
        return all;
    }
    QWidget host_;
};

TEST_F(FrameEvents, FireCallsEveryHandlerOfTheExactNameAndAndsTheAnswers)
{
    struct Case {
        const char* name;
        std::vector<bool> answers;  // one handler of "GetInterCodeCombi" each
        QString fired;
        bool result;
        // Counted apart from the result, because a walk that stopped at the first false would give
        // the same result with fewer calls.
        int called;
    };
    // With no handler the answer is true, the neutral value of AND. For {false, true} the result
    // is false, yet both handlers must run, so 2 calls are expected and not 1.
    const std::vector<Case> cases = {
        {"nobody registered", {}, QStringLiteral("GetInterCodeCombi"), true, 0},
        {"true and false", {true, false}, QStringLiteral("GetInterCodeCombi"), false, 2},
        {"false first still calls the second", {false, true}, QStringLiteral("GetInterCodeCombi"), false, 2},
        {"all true", {true, true, true}, QStringLiteral("GetInterCodeCombi"), true, 3},
        {"names are exact", {false}, QStringLiteral("getintercodecombi"), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        TBaseFrame chooser(&host);
        int called = 0;
        // Declared after the chooser and the counter, so the handlers are destroyed first, while
        // the chooser they are registered with and the counter they refer to still exist.
        std::vector<std::unique_ptr<TbsfrmBondDetail>> handlers;
        for (bool answer : c.answers) {
            handlers.push_back(std::make_unique<TbsfrmBondDetail>());
            handlers.back()->Answer = answer;
            handlers.back()->DuringCall = [&called] { ++called; };
            chooser.RegisterEvent(handlers.back().get(), QStringLiteral("GetInterCodeCombi"));
        }
        EXPECT_EQ(chooser.FireEvent(c.fired, {QStringLiteral("1001"), 3}), c.result);
        EXPECT_EQ(called, c.called);
    }
}

TEST_F(FrameEvents, RegistrationsAreKeptOnceAndLeaveWithTheirHandler)
{
    TbsfrmBondDetail* chooser = Frame("chooser");
    TbsfrmBondDetail* list = Frame("list");
    TbsfrmBondDetail* detail = Frame("detail");
    EXPECT_TRUE(chooser->RegisterEvent(list, QStringLiteral("GetInterCodeCombi")));
    // Repeating a registration still answers true, although nothing is added.
    EXPECT_TRUE(chooser->RegisterEvent(list, QStringLiteral("GetInterCodeCombi")));
    EXPECT_EQ(chooser->EventCount(), 1) << "the same handler and name once";
    chooser->RegisterEvent(detail, QStringLiteral("GetInterCodeCombi"));
    chooser->RegisterEvent(detail, QStringLiteral("Refresh"));
    // Three registrations stand here, one for list and two for detail. Deleting detail must drop
    // both of its names, which leaves 1.
    delete detail;
    EXPECT_EQ(chooser->EventCount(), 1);
    EXPECT_TRUE(chooser->FireEvent(QStringLiteral("GetInterCodeCombi")));
    EXPECT_EQ(Heard(), QStringList{QStringLiteral("list:GetInterCodeCombi")});
    int at = 0;
    EXPECT_EQ(chooser->FindFirstEvent(QStringLiteral("GetInterCodeCombi"), at), list);
    EXPECT_EQ(chooser->FindNextEvent(QStringLiteral("GetInterCodeCombi"), at), nullptr);
}

TEST_F(FrameEvents, AHandlerMayFireOnTheSameFrameAndFreeAnotherHandler)
{
    TbsfrmBondDetail* chooser = Frame("chooser");
    TbsfrmBondDetail* first = Frame("first");
    TbsfrmBondDetail* second = Frame("second");
    TbsfrmBondDetail* third = Frame("third");
    TbsfrmBondDetail* inner = Frame("inner");
    chooser->RegisterEvent(first, QStringLiteral("Pick"));
    chooser->RegisterEvent(second, QStringLiteral("Pick"));
    chooser->RegisterEvent(third, QStringLiteral("Pick"));
    chooser->RegisterEvent(inner, QStringLiteral("Echo"));
    // Without this guard the nested "Pick" would enter this handler again and fire without end.
    bool once = true;
    first->DuringCall = [&] {
        if (!std::exchange(once, false))
            return;
        chooser->FireEvent(QStringLiteral("Echo"));
        chooser->FireEvent(QStringLiteral("Pick"));  // the nested walk of the same name
        // By now the nested walk has called first, second and third. The outer walk still has
        // second and third ahead of it, so it must notice that second is gone and go on to third:
        // two calls for third, one from each walk.
        delete second;
    };
    EXPECT_TRUE(chooser->FireEvent(QStringLiteral("Pick")));
    // The records are fetched by name and second is left out, since its object no longer exists.
    QStringList heard;
    for (const char* name : {"first", "inner", "third"})
        heard << host_.findChild<TbsfrmBondDetail*>(QString::fromLatin1(name))->Heard;
    // Everything the outer walk owes is called once: none skipped, none repeated, the freed
    // handler passed over.
    EXPECT_EQ(heard.count(QStringLiteral("third:Pick")), 2);
    EXPECT_EQ(heard.count(QStringLiteral("first:Pick")), 2);
    EXPECT_EQ(heard.count(QStringLiteral("inner:Echo")), 1);
}

TEST(FrameClasses, TheRegistryKeepsOneClassOfEachNameWithoutRegardToCase)
{
    RegisterTabSheetClass();
    const int count = RegisteredFrameClassCount();
    // The rival factory returns nullptr, so if it had replaced the first one the cast below would
    // fail. An unchanged count alone would not show which factory was kept.
    EXPECT_EQ(RegisterFrameClass(QStringLiteral("tkwTabSheet"), [](QWidget*) { return nullptr; }), count);
    ASSERT_TRUE(FindFrameClass(QStringLiteral("TKWTABSHEET")));
    QWidget owner;
    EXPECT_TRUE(qobject_cast<TKwTabSheet*>(FindFrameClass(QStringLiteral("TKWTABSHEET"))(&owner)))
        << "the first registration stays";
    // An unregistered name gives an empty result that tests as false, so a caller can check it
    // before calling.
    EXPECT_FALSE(FindFrameClass(QStringLiteral("TForm")));
}

class TabSheetModules : public SplitFormFixture {
public:
    // The frame's top-level window is its module form as long as it is not docked. Call this
    // before docking, because window() then gives the form around it.
    TfrmBaseForm* Module(const QString& caption)
    {
        return qobject_cast<TfrmBaseForm*>(AddModule<TbsfrmBondDetail>(caption)->window());
    }
};

TEST_F(TabSheetModules, EachModuleHasItsButtonAndTheLastDockedIsInFront)
{
    TKwTabSheet sheet(form_->Client());
    sheet.resize(600, 400);
    sheet.show();
    TfrmBaseForm* first = Module(QStringLiteral("债券明细"));
    TfrmBaseForm* second = Module(QStringLiteral("债券列表"));
    AddModuleForm(&sheet, first);
    AddModuleForm(&sheet, second);
    QApplication::processEvents();  // the page tabs are hidden by the sheet's own message
    ASSERT_EQ(sheet.ModuleCount(), 2);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(sheet.LocalBtn()->Caption(), QStringLiteral("债券列表"));
    EXPECT_EQ(GetActiveModuleForm(&sheet), second);
    EXPECT_FALSE(sheet.PageControl()->isTabVisible(0));
    EXPECT_FALSE(sheet.PageControl()->isTabVisible(1));
    // With two modules the valid indices are 0 and 1, so -1 and 2 are the nearest wrong values on
    // either side.
    for (int index : {-1, 2})
        EXPECT_EQ(testing_support::ErrorOf([&] { GetModuleForm(&sheet, index); }), QStringLiteral("获取模块越界"));
    EXPECT_EQ(GetModuleForm(&sheet, 0), first);

    // A frame of the module at the back asks for its tab.
    first->findChild<TBaseFrame*>()->ShowOwnerTab();
    EXPECT_EQ(GetActiveModuleForm(&sheet), first);
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    sheet.SetActiveIndex(1);
    EXPECT_EQ(GetActiveModuleForm(&sheet), second);

    // The released form is the one in front at index 1. The index must fall back to 0, and the
    // form itself lives on, hidden, as the last check still reads it.
    ReleaseModuleForm(&sheet, second);
    EXPECT_EQ(sheet.ModuleCount(), 1);
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_EQ(GetActiveModuleForm(&sheet), first) << "removing the front module brings the other";
    EXPECT_FALSE(second->isVisible());
}

TEST_F(TabSheetModules, AnEmbeddedModuleClosedByItsUserComesBack)
{
    TfrmBaseForm* module = Module(QStringLiteral("债券明细"));
    EmbedInPanel(module, form_->plRootArea);
    module->show();
    EXPECT_EQ(module->ParentForm(), form_->plRootArea);
    module->close();
    EXPECT_FALSE(module->isVisible());
    // The window comes back through the event loop and not inside close(), which is why it is
    // still hidden one line earlier.
    QApplication::processEvents();
    EXPECT_TRUE(module->isVisible());
    EXPECT_EQ(module->parentWidget(), form_->plRootArea);
    EXPECT_EQ(module->geometry(), form_->plRootArea->contentsRect());

    // Detaching clears the parent form, and with it the return after closing: the same close and
    // event pass now leave the window hidden.
    DetachModuleForm(module);
    EXPECT_EQ(module->ParentForm(), nullptr);
    module->close();
    QApplication::processEvents();
    EXPECT_FALSE(module->isVisible()) << "a free module window stays closed";
}

}  // namespace
