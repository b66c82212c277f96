// A grid laid out on new fields keeps what the user made of its columns across reloads of the same
// fields; a grid fitted to its rows keeps its fitted widths instead of those from before a reload.
#include "framework/ui/controls/chosencolumns.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "testing/drawn.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace kwfield;

namespace {

struct TCase {
    const char* name;
    bool keepWidths;
    bool closeBetween;  // the reload closes the rows before it opens them again
};

}  // namespace

// The user hides one column and narrows another; a reload brings a name longer than the narrowed
// column. The hidden column stays hidden either way; a fitted grid that keeps no widths shows the
// longer name whole, one that keeps them shows the user's width.
TEST(ChosenColumns, AReloadKeepsTheChosenColumnsAndAFittedGridItsFittedWidths)
{
    const TCase cases[] = {{"fitted", false, false},
                           {"fitted, closed between", false, true},
                           {"kept widths", true, false},
                           {"kept widths, closed between", true, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = [](TKwDataSet& Ds, const QString& Name) {
            Ds.AddField(QStringLiteral("vc_report_code"), ftString, 10);
            Ds.AddField(QStringLiteral("vc_stock_name"), ftString, 60);
            Ds.AddField(QStringLiteral("l_amount"), ftInteger, 0);
            Ds.CreateDataSet();
            Ds.Append();
            Ds.FieldByName(QStringLiteral("vc_report_code")).SetValue(QStringLiteral("600000"));
            Ds.FieldByName(QStringLiteral("vc_stock_name")).SetValue(Name);
            Ds.FieldByName(QStringLiteral("l_amount")).SetValue(100);
            Ds.Post();
        };
        TKwDataSet ds;
        rows(ds, QStringLiteral("浦发"));
        TKwDataSetModel model(&ds);
        QWidget window;
        QTableView* grid = MakeDataGrid(&window, QStringLiteral("dbgList"), {.model = &model, .fill = true});
        int layouts = 0;
        LayOutColumnsOnNewFields(
            grid, &ds, [&](bool) { ++layouts; }, c.keepWidths);
        KeepColumnsFitted(grid);
        window.resize(900, 200);
        window.show();
        ds.BeginUpdate();  // the first set of fields
        ds.EndUpdate();
        ASSERT_EQ(layouts, 1);
        const int code = ds.FieldByName(QStringLiteral("vc_report_code")).Index();
        const int name = ds.FieldByName(QStringLiteral("vc_stock_name")).Index();
        grid->setColumnHidden(code, true);
        grid->setColumnWidth(name, 30);

        const QString longer = QStringLiteral("上海浦东发展银行股份有限公司");
        if (c.closeBetween) {
            TKwDataSet next;
            rows(next, longer);
            ds.SetData(next.GetData());
        } else {
            ds.BeginUpdate();
            ds.ModifyRows([&](int, TKwRowTexts& Row) { Row.Set(name, longer); });
            ds.EndUpdate();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(layouts, 1) << "the same fields are not laid out again";
        EXPECT_TRUE(grid->isColumnHidden(code));
        EXPECT_FALSE(grid->isColumnHidden(name));
        const QString drawn = testing_support::DrawnIn(grid, model.index(0, name)).text;
        if (c.keepWidths) {
            EXPECT_EQ(grid->columnWidth(name), 30);
        } else {
            EXPECT_EQ(drawn, longer) << "the longer name whole";
            EXPECT_GT(grid->columnWidth(name), 30);
        }
    }
}
