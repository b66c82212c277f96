#include "framework/ui/controls/containers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A host as an inputs' column: the pane of rows, a bar under it and the rest empty.
struct Column {
    QWidget host;
    QWidget* rows = new QWidget;
    QVBoxLayout* rowsLayout = new QVBoxLayout(rows);
    TScrollPane* pane = new TScrollPane(rows, &host);
    QPushButton* bar = new QPushButton(QStringLiteral("确定"), &host);
    QList<QLineEdit*> edits;

    explicit Column(int count)
    {
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(pane);
        column->addWidget(bar);
        column->addStretch(1);
        for (int i = 0; i < count; ++i)
            AddRow();
    }
    void AddRow()
    {
        auto* e = new QLineEdit(QStringLiteral("第%1行").arg(edits.size() + 1), rows);
        rowsLayout->addWidget(e);
        edits << e;
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

// Rows as tall as their inputs ask at any height of the window: where it has room the pane is as
// tall as its rows (the bar right under them), where it has not the rows scroll; a row added
// later grows the pane.
TEST(ScrollPane, RowsKeepTheirHeightAndScrollWhereTheWindowIsLow)
{
    const struct {
        const char* name;
        int rows;
        int hostHeight;
        bool scrolls;
    } cases[] = {
        {"room to spare", 4, 600, false},
        {"lower than its rows", 12, 150, true},
        {"a few pixels lower than its rows", 8, 230, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Column col(c.rows);
        col.host.resize(300, c.hostHeight);
        col.host.show();
        col.Settle();
        for (QLineEdit* e : col.edits)
            EXPECT_GE(e->height(), e->minimumSizeHint().height());
        EXPECT_EQ(col.pane->verticalScrollBar()->isVisible(), c.scrolls);
        EXPECT_FALSE(col.pane->horizontalScrollBar()->isVisible());
        EXPECT_LE(col.bar->geometry().bottom(), col.host.height() - 1) << "the bar stays in sight";
        if (!c.scrolls) {
            EXPECT_EQ(col.pane->height(), col.rows->sizeHint().height());
            const int before = col.pane->height();
            col.AddRow();
            col.Settle();
            EXPECT_GT(col.pane->height(), before) << "a row added later";
            EXPECT_FALSE(col.pane->verticalScrollBar()->isVisible());
        }
    }
}

}  // namespace
