// What an operator keeps of a maintenance list on a real back office: favourites with their
// items and default, grid layouts with their print settings, and the rows of other operators
// out of reach.
#include "bank/frame/mgntconfig.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/gridprint.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include <QHeaderView>
#include <QTableView>

namespace {

using namespace bank;

// Fixture of the tests below: a reader of single values for checking the tables directly, and a
// grid built from a list of column names. The calls under test write through the desk that
// OrderDesk sets up, and the checks read the tables back.
class MgntConfig : public OrderDesk {
protected:
    // The query opens synchronously, so its value is there when Open returns. No row gives a null
    // QString, which compares equal to an empty text.
    QString Scalar(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // A grid over a dataset of the given columns.
    struct Grid {
        explicit Grid(const QString& columns)
        {
            ds.SetSyncReq(true);
            QStringList items;
            // A column is a literal aliased to its own name: "A,B" becomes select 'A' as A,'B' as
            // B. No table is needed, and the alias is the field name by which a layout finds its
            // column.
            for (const QString& c : columns.split(QLatin1Char(',')))
                items << QStringLiteral("'%1' as %1").arg(c);
            ds.SetSQLText(QStringLiteral("select ") + items.join(QLatin1Char(',')));
            ds.Open();
            view.setModel(&model);
        }
        // Lists the captions from left to right as the user sees them, turning each visual
        // position into its logical column first, and marks a hidden column with "-".
        QString Shown() const
        {
            QStringList out;
            for (int v = 0; v < view.horizontalHeader()->count(); ++v) {
                const int l = view.horizontalHeader()->logicalIndex(v);
                out << model.headerData(l, Qt::Horizontal).toString() +
                           (view.isColumnHidden(l) ? QStringLiteral("-") : QString());
            }
            return out.join(QLatin1Char(','));
        }
        // The order of declaration matters: the model takes the address of ds, and destruction
        // runs backwards, so view goes before model and model before ds.
        TKwDataSet ds;
        TKwDataSetModel model{&ds};
        QTableView view;
    };
};

TEST_F(MgntConfig, FavouritesKeepTheirItemsAndDefault)
{
    // Three items parted by "^". The first value holds a "|" inside quotes, so the text must come
    // back whole although "|" also parts the fields of an item.
    const QString three = QStringLiteral("vc_title|LIKE|'a|b'^l_note_id|>|3^c_check_flag|in|'1','3'");
    const int first = InsertFavouriteConfig(QStringLiteral("三项"), QStringLiteral("1"), three, QStringLiteral("fmNote"),
                                            QStringLiteral("1"));
    // Flag '2' marks a favourite that is not the default, and an empty condition is kept too.
    const int second = InsertFavouriteConfig(QStringLiteral("空"), QStringLiteral("2"), QString(), QStringLiteral("fmNote"),
                                             QStringLiteral("1"));
    // Same form but second key '2', so the loads for key '1' below must leave it out.
    InsertFavouriteConfig(QStringLiteral("别的页"), QStringLiteral("1"), QStringLiteral("a|=|1"), QStringLiteral("fmNote"),
                          QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_index, ',') from (select l_index from ttemplatefieldinfo "
                                    "where l_config_id = %1 order by l_index)")
                         .arg(first)),
              QStringLiteral("0,1,2"));
    QStringList all;
    // The default comes back as the result, and the list takes the favourites of this form and
    // key.
    const QString top = LoadFavouriteConfigs(QStringLiteral("fmNote"), QStringLiteral("1"), &all);
    EXPECT_EQ(all, (QStringList{FavouritePackage(QString::number(first), QStringLiteral("三项"), QStringLiteral("1"), three),
                                FavouritePackage(QString::number(second), QStringLiteral("空"), QStringLiteral("2"), {})}));
    EXPECT_EQ(top, all.value(0));
    EXPECT_EQ(LoadFavouriteConfigs(QStringLiteral("fmNote"), QStringLiteral("1"), nullptr), all.value(0));

    // The old default goes first, the new one second; the flag moves from one to the other.
    SetDefaultFavourite(first, second);
    EXPECT_TRUE(LoadFavouriteConfigs(QStringLiteral("fmNote"), QStringLiteral("1"), nullptr)
                    .startsWith(QStringLiteral("<ID>%1</ID>").arg(second)));
    RemoveDefaultFavourite(second);
    // Without a default the result is empty, though both favourites still stand.
    EXPECT_EQ(LoadFavouriteConfigs(QStringLiteral("fmNote"), QStringLiteral("1"), nullptr), QString());
    DeleteFavouriteConfig(first);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ttemplatefieldinfo where l_config_id = %1").arg(first)),
              QStringLiteral("0"));
    // The list still held two entries; a size of 1 shows that loading replaces its content instead
    // of appending.
    LoadFavouriteConfigs(QStringLiteral("fmNote"), QStringLiteral("1"), &all);
    EXPECT_EQ(all.size(), 1);
}

// A caption with "/" and a title with a quote survive; a layout saved over other columns applies
// by field name.
TEST_F(MgntConfig, LayoutsComeBackByField)
{
    // 0 stands for no saved layout; loading then gives an empty text and leaves the print settings
    // unfilled.
    EXPECT_EQ(FindSavedLayout(QStringLiteral("fmNote"), QStringLiteral("1")), 0);
    TPrevewConfig none;
    EXPECT_EQ(LoadSavedLayout(QStringLiteral("fmNote"), QStringLiteral("1"), none), QString());
    EXPECT_TRUE(none.Orientation.isEmpty());

    Grid saved(QStringLiteral("A,B,C"));
    saved.model.setHeaderData(1, Qt::Horizontal, QStringLiteral("金额/元"));
    // Index 2 is the logical column C, while moveSection below takes visual positions and brings B
    // to the front.
    saved.view.setColumnHidden(2, true);
    saved.view.horizontalHeader()->moveSection(1, 0);
    ASSERT_EQ(saved.Shown(), QStringLiteral("金额/元,A,C-"));
    TGridPrinter printer;
    printer.Landscape = false;
    printer.Title = {QStringLiteral("公告'一览")};
    TPrevewConfig print;
    PrintConfigFromPrinter(&printer, print);
    InsertSavedLayout(QStringLiteral("fmNote"), QStringLiteral("1"), SaveGridLayoutText(&saved.view), print);

    TPrevewConfig read;
    const QString text = LoadSavedLayout(QStringLiteral("fmNote"), QStringLiteral("1"), read);
    ASSERT_FALSE(text.isEmpty());
    // Landscape false is stored as "2", and is turned back into false further down.
    EXPECT_EQ(read.Orientation, QStringLiteral("2"));
    EXPECT_EQ(read.Title, QStringLiteral("公告'一览"));
    // The grid now has a column more and the saved ones in another order.
    Grid now(QStringLiteral("D,C,A,B"));
    // B gets its caption and first place, A follows and C stays hidden, although their indexes
    // differ now. D is unknown to the layout and comes last.
    ApplyGridLayoutText(text, &now.view);
    EXPECT_EQ(now.Shown(), QStringLiteral("金额/元,A,C-,D"));
    TGridPrinter again;
    PrintConfigToPrinter(read, &again);
    EXPECT_FALSE(again.Landscape);
    EXPECT_EQ(again.Title, QStringList{QStringLiteral("公告'一览")});
}

// Rows are deleted and flagged by their number alone: the back office keeps them to their
// operator.
TEST_F(MgntConfig, AnotherOperatorsRowsStayHis)
{
    // The row matches the form and key loaded below and is flagged as default, so its owner,
    // operator 3, is what keeps it from operator 2.
    bo_.exec(
        QStringLiteral("insert into ttemplatequeryconfig (l_config_id, vc_config_name, vc_config_key1, "
                       "vc_config_key2, c_config_type, c_default, l_operator_no) values "
                       "(990001, 'his', 'fmNote', '1', '2', '1', 3);"
                       "insert into ttemplatefieldinfo (l_config_id, l_index, vc_field_name) values (990001, 0, 'a');"));
    EXPECT_THROW(DeleteFavouriteConfig(990001), KwError);
    EXPECT_THROW(RemoveDefaultFavourite(990001), KwError);
    // Flag '1' and one joined row give "11". Had either call gone through, the flag or the count
    // would differ.
    EXPECT_EQ(Scalar(QStringLiteral("select c_default || count(*) from ttemplatequeryconfig c join ttemplatefieldinfo f "
                                    "on f.l_config_id = c.l_config_id where c.l_config_id = 990001")),
              QStringLiteral("11"));
    EXPECT_EQ(LoadFavouriteConfigs(QStringLiteral("fmNote"), QStringLiteral("1"), nullptr), QString())
        << "his default is not operator 2's";
}

}  // namespace
