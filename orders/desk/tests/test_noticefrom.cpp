// The notice window over "Notice001" on the back office: what opens, ranges, the operator
// among the addressees ("1" is not "12"), a quote in the title, "显示全部", the date check and
// the cells of dates stored as 0.

#include "orders/desk/noticefrom.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/views/tests/viewdesk.h"
#include "framework/ui/controls/datagrid.h"
#include "testing/drawn.h"
#include "testing/testclock.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using orders::TFrmNotice;
using testing_support::WhenModal;

class Notices : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        today_ = testing_support::TestBusinessDate();
        Sql(QStringLiteral("delete from tsysnotice"));
        Add(1, "全员通知", -10, 10, "-1");
        Add(2, "给一号", -10, 10, "3, 1");
        Add(3, "给十二号", -10, 10, "12,5");
        Add(4, "明天起", 1, 10, "-1");
        Add(5, "他人的'引号'通知", -10, 10, "5");
        Add(6, "含'引号'的标题", -10, 10, "-1");
        Add(7, "过期", -20, -2, "-1");
        Sql(QStringLiteral("insert into tsysnotice (l_serial_no, vc_title, l_begin_date, l_end_date, vc_content, "
                           "vc_operator_nos) values (8, '无结束日', %1, 0, '内容八', '-1')")
                .arg(Day(-1)));
        ActAs(QStringLiteral("1"));  // the station speaks for the operator it asks for
    }
    int Day(int offset) const { return today_.addDays(offset).toString(QStringLiteral("yyyyMMdd")).toInt(); }
    void Add(int serial, const char* title, int from, int to, const char* operators)
    {
        Sql(QStringLiteral("insert into tsysnotice (l_serial_no, vc_title, l_begin_date, l_begin_time, l_end_date, "
                           "l_end_time, vc_content, vc_operator_nos) values (%1, %2, %3, 93000, %4, 150000, %5, %6)")
                .arg(serial)
                .arg(QuotedSql(QString::fromUtf8(title)))
                .arg(Day(from))
                .arg(Day(to))
                .arg(QuotedSql(QStringLiteral("内容") + QString::number(serial)))
                .arg(QuotedSql(QString::fromLatin1(operators))));
    }
    static QList<int> Serials(TFrmNotice& f)
    {
        QList<int> out;
        for (int r = 0; r < f.ds1->rowCount(); ++r)
            out << f.ds1->index(r, 0).data().toInt();
        return out;
    }
    // The text the grid paints in a date or time cell.
    static QString Cell(TFrmNotice& f, int row, int column)
    {
        return testing_support::DrawnIn(f.dbgrdh1, f.ds1->index(row, column)).text;
    }
    // Notices are the administrator's to publish: set up on the back office itself.
    void Sql(const QString& sql) { bo_.exec(sql); }
    QDate today_;
};

TEST_F(Notices, OpeningListsTodaysNoticesForEveryoneAndTheOperator)
{
    TFrmNotice f;
    f.show();
    EXPECT_EQ(f.kwdtmpckr1->date(), today_);
    EXPECT_EQ(Serials(f), (QList<int>{1, 2, 6})) << "\"1\" is one of \"3, 1\", not of \"12,5\"";
    EXPECT_TRUE(f.mmo1->toPlainText().startsWith(QStringLiteral("公告详细信息:\n    内容1")));
    EXPECT_TRUE(f.dbgrdh1->isColumnHidden(7));
    EXPECT_EQ(f.ds1->headerData(1, Qt::Horizontal).toString(), QStringLiteral("标题"));
    EXPECT_EQ(Cell(f, 0, 3), today_.addDays(-10).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(Cell(f, 0, 4), QStringLiteral("09:30:00"));
}

// A logged-out notice (c_status "0") is no longer shown.
TEST_F(Notices, ALoggedOutNoticeIsNotListed)
{
    Sql(QStringLiteral("update tsysnotice set c_status = '0' where l_serial_no = 2"));
    TFrmNotice f;
    f.show();
    EXPECT_EQ(Serials(f), (QList<int>{1, 6}));
}

TEST_F(Notices, ARangeListsOnlyNoticesCoveringAllOfIt)
{
    TFrmNotice f;
    f.show();
    f.kwdtmpckr2->setDate(today_.addDays(5));
    f.btnquery->click();
    EXPECT_EQ(Serials(f), (QList<int>{1, 2, 6}));
    f.kwdtmpckr1->setDate(today_.addDays(-15));
    f.btnquery->click();
    EXPECT_TRUE(Serials(f).isEmpty()) << "nothing began fifteen days ago";
}

TEST_F(Notices, AQuoteInTheTitleIsAValueNotCondition)
{
    TFrmNotice f;
    f.show();
    f.edtkwedtremarks->setText(QStringLiteral("'引号'"));
    f.btnquery->click();
    EXPECT_EQ(Serials(f), QList<int>{6}) << "the other operator's notice stays out";
    f.edtkwedtremarks->setText(QStringLiteral("') or ('1'='1"));
    f.btnquery->click();
    EXPECT_TRUE(Serials(f).isEmpty());
}

TEST_F(Notices, ShowAllListsEveryNoticeOfHisAndDatesOfZeroShowEmpty)
{
    TFrmNotice f;
    f.show();
    f.btnrefresh->click();
    // Every day's notices, but only those for everyone or for him: the back office binds the
    // operator of the connection, whatever the station asks.
    EXPECT_EQ(Serials(f), (QList<int>{1, 2, 4, 6, 7, 8}));
    EXPECT_EQ(Cell(f, 5, 5), QString());
    f.dbgrdh1->selectRow(5);
    EXPECT_TRUE(f.mmo1->toPlainText().endsWith(QStringLiteral("内容八")));
}

TEST_F(Notices, StartAfterEndIsRefused)
{
    TFrmNotice f;
    f.show();
    f.kwdtmpckr1->setDate(today_.addDays(1));
    QString text;
    WhenModal([&](QWidget* box) {
        for (QLabel* l : box->findChildren<QLabel*>())
            text += l->text();
        box->close();
    });
    f.btnquery->click();
    EXPECT_TRUE(text.contains(QStringLiteral("起始日期不能晚于结束日期!")));
    EXPECT_EQ(Serials(f), (QList<int>{1, 2, 6})) << "the list stays as it was";
}

}  // namespace
