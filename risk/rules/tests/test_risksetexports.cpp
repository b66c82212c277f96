// The risk-set entry points as the shell meets them: libquerydesk.so and libriskdesk.so loaded
// from the program folder, each export looked up by name and called against the demo desk.
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>

namespace {

using Opener = void* (*)(const char16_t*, const char16_t*, char16_t*, int);
using Embedder = void* (*)(QWidget*, const char*);
using ShowSelect = bool (*)(int, const char*);
using Show = bool (*)(int);

// The parameter is a library file name, so the same checks run once against each library named in
// the instantiation below.
class RiskSetExports : public RiskDeskTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The desk is joined before the skin is built, and TearDown undoes the two in reverse
        // order.
        JoinAs(QStringLiteral("4"), QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights"));
        skin_.emplace();
    }
    void TearDown() override
    {
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    // Optional, so that the skin is built in SetUp after the join and not together with the
    // fixture object.
    std::optional<ProbeSkin> skin_;
};

TEST_P(RiskSetExports, EveryEntryPointAnswers)
{
    // A full path keeps the loader from searching elsewhere for a library of the same name.
    // RTLD_NOW makes an unresolved symbol fail here with a dlerror text and not at some later
    // call.
    void* lib = dlopen(
        (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(GetParam())).toLocal8Bit().constData(),
        RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // dlsym yields an untyped address, so nothing checks these casts: the aliases above must match
    // the exports' real signatures.
    auto open = reinterpret_cast<Opener>(dlsym(lib, "RiskSet"));
    auto embed = reinterpret_cast<Embedder>(dlsym(lib, "kwRiskSet"));
    auto select = reinterpret_cast<ShowSelect>(dlsym(lib, "ShowSelectRiskSet"));
    auto show = reinterpret_cast<Show>(dlsym(lib, "ShowRiskSet"));
    ASSERT_TRUE(open && embed && select && show);

    // The buffer starts as "x", so the later comparison with an empty string passes only if the
    // call itself cleared it.
    char16_t error[256] = {u'x', 0};
    // A window opened without a parent belongs to the caller, hence the unique_ptr. The embedded
    // one below is a child of host and is deleted with it.
    std::unique_ptr<QWidget> window(static_cast<QWidget*>(open(u"", u"1", error, 256)));
    ASSERT_NE(window, nullptr) << QString::fromUtf16(error).toStdString();
    EXPECT_EQ(QString::fromUtf16(error), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("风控设置"));
    QWidget host;
    auto* owned = static_cast<QWidget*>(embed(&host, "1"));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->parent(), &host);

    // Rule 2 is of type "I", which no form of these libraries edits yet; rule 999 is no rule.
    struct Case {
        int serial;
        const char* date;
        const char* shown;
    };
    for (const Case c : {Case{2, "0", "没有对应类型的设置界面!"}, Case{999, "0", "编号为 999 的风险监控设置不存在!"}}) {
        SCOPED_TRACE(c.serial);
        QString shown;
        // The answer is arranged before the call, because a modal box holds the call until it is
        // closed.
        testing_support::WhenModal([&shown](QWidget* box) {
            shown = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        EXPECT_FALSE(select(c.serial, c.date));
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
        testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
        EXPECT_FALSE(show(c.serial));
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, RiskSetExports, ::testing::Values("libquerydesk.so", "libriskdesk.so"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // prefix and the suffix go: in "libquerydesk.so" the dot is at 12,
                             // and 9 characters from position 3 give "querydesk".
                             return std::string(info.param).substr(3, std::string(info.param).find('.') - 3);
                         });

}  // namespace
