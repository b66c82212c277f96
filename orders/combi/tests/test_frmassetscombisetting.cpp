// The naming dialog of the parameter sets: which names it refuses in add and rename modes.

#include "orders/combi/frmassetscombisetting.h"

#include "testing/modal.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using orders::TfrmCombiSetsName;

TEST(CombiSetsName, RefusesEmptyTakenAndUnchangedNames)
{
    struct Case {
        const char* name;
        bool add;
        const char* start;
        const char* typed;
        const char* refusal;  // empty: accepted
    };
    // Both lists of stored names are the same for each case, so only the mode, the starting name
    // and the typed name decide: "日常调仓" is taken when adding, but merely unchanged when renaming
    // from itself.
    const Case cases[] = {
        {"empty", true, "", "", "新增配置名称不能为空，请重新输入!"},
        {"a listed name added again", true, "", "日常调仓", "配置名称已存在,不能新增"},
        {"a new name", true, "", "周末调仓", ""},
        {"renamed to itself", false, "日常调仓", "日常调仓", "配置名称未修改"},
        {"renamed to another set's name", false, "日常调仓", "月度调仓", "修改后的配置名称已存在,不能修改"},
        {"renamed to a free name", false, "日常调仓", "季度调仓", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmCombiSetsName d;
        d.SetNames({QStringLiteral("日常调仓"), QStringLiteral("月度调仓")}, QString::fromUtf8(c.start), c.add);
        d.show();
        EXPECT_EQ(d.edtName->text(), QString::fromUtf8(c.start));
        d.edtName->setText(QString::fromUtf8(c.typed));
        // The click handler runs inside the helper because a refusal opens a modal box, which
        // would otherwise hold up the test; the helper hands back what the boxes said.
        QStringList boxes = testing_support::RefuseBoxesDuring([&] { d.btnOKClick(); });
        if (*c.refusal) {
            // A fatal check, since the next line reads the first box and an empty list would be
            // indexed out of range.
            ASSERT_EQ(boxes.size(), 1);
            // Comparing the start alone leaves room for further text after the message.
            EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.refusal))) << boxes[0].toStdString();
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.Name(), QString::fromUtf8(c.typed));
        }
    }
}

}  // namespace
