// The label-and-edit layout over a dataset of the back office: columns of RowCount pairs, each
// column's label space its widest label or the least gap, and the "更多..." dialog's three
// columns and height.
#include "risk/dimensions/controlgrouplist.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "risk/dimensions/tests/dimdeskfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace risk;

class ControlGroups : public DimDeskTest {
protected:
    // One row of Count columns c0, c1, … holding their own numbers.
    TKwDataSetModel* Fields(int Count)
    {
        QStringList columns;
        for (int i = 0; i < Count; ++i)
            columns << QStringLiteral("%1 c%1").arg(i);
        query_ = std::make_unique<TKWQuery>();
        query_->SetSQLText(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from dual"));
        query_->Open();
        model_ = std::make_unique<TKwDataSetModel>(query_.get());
        return model_.get();
    }
    // The edits' left edges and how many edits each one has.
    static std::map<int, int> Columns(const TControlGroupList& List)
    {
        std::map<int, int> out;
        for (TControlGroup* g : List.Groups())
            ++out[g->EditControl->x()];
        return out;
    }
    std::unique_ptr<TKWQuery> query_;
    std::unique_ptr<TKwDataSetModel> model_;
};

TEST_F(ControlGroups, SevenFieldsShowInThreeColumnsOfThreeThreeAndOne)
{
    TKwDataSetModel* source = Fields(7);
    TFrmMoreParams dialog(nullptr, source);
    dialog.show();
    ASSERT_NE(dialog.Groups(), nullptr);
    std::vector<int> counts;
    for (const auto& [left, n] : Columns(*dialog.Groups()))
        counts.push_back(n);
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 1}));
    auto* edit = dialog.Panel1->findChild<QLineEdit*>(QStringLiteral("DBEdtPanel14"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.Client()->height(), 16 + 3 * (8 + 20) + dialog.Panel2->height() - 8 + 50);
}

TEST_F(ControlGroups, ALongLabelWidensOnlyItsOwnColumn)
{
    TKwDataSetModel* source = Fields(6);
    source->setHeaderData(2, Qt::Horizontal, QStringLiteral("一个很长很长很长很长很长的字段标题"));
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    TControlGroupList list;
    list.EditLeft = 60;
    list.EditWith = 100;
    list.RowCount = 2;
    list.ColumnBetween = 50;
    list.BuildFromDataSource(source, &host, 0, false);
    list.Arrange();
    auto* longLabel = host.findChild<QLabel*>(QStringLiteral("Lblhost2"));
    ASSERT_NE(longLabel, nullptr);
    ASSERT_GT(longLabel->width() + 10, 50);
    std::vector<int> lefts;
    for (const auto& [left, n] : Columns(list))
        lefts.push_back(left);
    // Column 2 makes room for its label; column 3's short labels keep the least gap.
    EXPECT_EQ(lefts,
              (std::vector<int>{60, 60 + 100 + longLabel->width() + 10, 60 + 100 + longLabel->width() + 10 + 100 + 50}));
    // Labels stand right-aligned 2 pixels left of their edits.
    auto* edit = host.findChild<QLineEdit*>(QStringLiteral("DBEdthost2"));
    EXPECT_EQ(longLabel->x() + longLabel->width(), edit->x() - 2);
}

TEST_F(ControlGroups, FieldsAreTakenUpToTheLimitAndHiddenOnesCount)
{
    const struct {
        const char* name;
        int maxCount;
        bool more;
        QSet<QString> groups;
    } cases[] = {
        {"all", 0, false, {"0", "2", "3"}},
        {"more than there are", 9, false, {"0", "2", "3"}},
        // The untitled field 1 counts towards the limit of two.
        {"two with the button", 2, true, {"0", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKwDataSetModel* source = Fields(4);
        source->setHeaderData(1, Qt::Horizontal, QString());
        QWidget host;
        host.setObjectName(QStringLiteral("h"));
        TControlGroupList list;
        int clicked = 0;
        list.OnMoreClick = [&clicked] { ++clicked; };
        list.BuildFromDataSource(source, &host, c.maxCount, c.more);
        QSet<QString> names;
        for (TControlGroup* g : list.Groups())
            names.insert(g->GroupName);
        EXPECT_EQ(names, c.groups);
        auto* more = host.findChild<QPushButton*>(QStringLiteral("Btn_Moreh"));
        EXPECT_EQ(more != nullptr, c.more);
        if (more) {
            more->click();
            EXPECT_EQ(clicked, 1);
        }
    }
    TControlGroupList list;
    QLabel label;
    try {
        list.AddGroup(QStringLiteral("x"), &label, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("TControlGroupList.AddGroup的Label和Edit不能传入nil!"));
    }
}

}  // namespace
