/*
 * Checks the pickers' helpers without a database: field and list cases run from tables, the
 * picture test provokes a failed load, and the focus test works on a real window with one usable,
 * one disabled and one hidden edit.
 */
#include "framework/ui/business/qbcpublic.h"

#include "framework/data/common/kwerror.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(QbcPublic, SeparatedFields)
{
    // A missing part, a negative index and a field that is really empty, as in "|b", all give the
    // same empty text, so callers cannot tell them apart.
    const struct {
        const char* text;
        int n;
        const char* field;
    } cases[] = {{"a|b|c", 0, "a"},
                 {"a|b|c", 2, "c"},
                 {"a|b|c", 3, ""},
                 {"a|b|c", -1, ""},
                 {"", 0, ""},
                 {"|b", 0, ""},
                 {"600000|浦发银行|1", 1, "浦发银行"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSeparatedField(u(c.text), c.n, u'|'), u(c.field)) << c.text << " " << c.n;
}

TEST(QbcPublic, ListMembershipComparesWholeElements)
{
    // Several cases pair a default of true with an expected false, proving that the default serves
    // empty lists only. Blanks are not trimmed, so 5 is not in "1, 5".
    const struct {
        const char* key;
        const char* list;
        bool def;
        bool in;
    } cases[] = {
        {"5", "", true, true},      {"5", "", false, false},     {"5", "1,5,9", false, true}, {"5", ",15,", true, false},
        {"5", "5", false, true},    {"1", "11,12", true, false}, {"9", "1,5,9", false, true}, {"a", "A,b", true, false},
        {"5", "1, 5", true, false}, {"5", ",5", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInList(u(c.key), u(c.list), c.def, u','), c.in) << c.key << " in " << c.list;

    TCustomValue filter;
    // setProperty returns true only for a declared property; an undeclared name would become a
    // dynamic one and return false.
    EXPECT_TRUE(filter.setProperty("Include", u("1,5")));
    filter.setProperty("Exclude", u("9"));
    EXPECT_EQ(filter.Include(), u("1,5"));
    EXPECT_EQ(filter.property("Exclude").toString(), u("9"));
}

TEST(QbcPublic, MissingPictureNamesIt)
{
    QPixmap picture;
    try {
        LoadPngResource(picture, u("NO_SUCH_PICTURE"));
        FAIL() << "no error";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(u("加载资源文件NO_SUCH_PICTURE失败,请检查BaseControl.RES文件是否正确!")))
            << e.message().toStdString();
    }
    // The raise comes before the assignment, so the caller's picture stays null.
    EXPECT_TRUE(picture.isNull());
}

TEST(QbcPublic, SafeFocusOnlyFocusesWhatCanTakeIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* disabled = new QLineEdit(&window);
    auto* hidden = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(disabled);
    layout->addWidget(hidden);
    disabled->setEnabled(false);
    // Children count as visible only once their window is shown, so this must come before the
    // first SafeFocus.
    window.show();
    hidden->hide();

    SafeFocus(first);
    // The window remembers its focus child even while it is not the active window, so the test
    // does not depend on activation.
    EXPECT_EQ(window.focusWidget(), first);
    SafeFocus(disabled);
    SafeFocus(hidden);
    SafeFocus(nullptr);
    EXPECT_EQ(window.focusWidget(), first);
}

}  // namespace
