// The research report window on the demo desk's back office: which entries stay open, the
// reminders' highlight in calendar days, the view without the right on both sides, the query
// over history and current entries, and the reminder's date check.

#include "risk/stockpool/frmresearch.h"

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QFont>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

using risk::TfrmResearch;
using risk::TfrmResearchReportOpt;
using risk::TfrmResearchReportQry;
using testing_support::AnswerBoxes;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

TEST(Reminder, RunsForItsDaysAcrossTheMonthsEnd)
{
    // Five days from 30 December are 30, 31, 1, 2 and 3, so 3 January is the last running day.
    // Adding 5 to the number 20261230 would give no date at all, which is why the month's end is
    // in the table. "Not ended" holds before the start and one day longer than "running": 4
    // January is still not ended, 5 January is.
    struct Case {
        QDate today;
        bool running, notEnded;
    } cases[] = {
        {QDate(2026, 12, 29), false, true}, {QDate(2026, 12, 30), true, true}, {QDate(2026, 12, 31), true, true},
        {QDate(2027, 1, 3), true, true},    {QDate(2027, 1, 4), false, true},  {QDate(2027, 1, 5), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(risk::ReminderRunning(20261230, 5, c.today), c.running) << c.today.toString().toStdString();
        EXPECT_EQ(risk::ReminderNotEnded(20261230, 5, c.today), c.notEnded) << c.today.toString().toStdString();
    }
}

class ResearchWindow : public picker_testing::CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses the back office.
        if (HasFatalFailure())
            return;
        As(1);
    }
    void As(int op)
    {
        // The client's login and the operator the back office binds to the user are changed
        // together, then the stores are reloaded. With one side alone, the window and the writer
        // would judge by different operators.
        LoginAs(QByteArray::number(op).constData());
        ASSERT_GT(bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), op), 0);
        RefreshMemStore(QStringLiteral("topmenurights,toperator,tdictionary"));
    }
    QString Db(const QString& sql)
    {
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(sql).toString();
    }
    std::unique_ptr<TfrmResearch> Open()
    {
        auto w = std::make_unique<TfrmResearch>();
        w->show();
        return w;
    }
    static QSet<int> Ids(TfrmResearch& w)
    {
        QSet<int> ids;
        // The walk moves the window's own cursor to the end, so a test must Select its row after
        // calling this.
        TKWQuery* q = w.fmMainResearch->queryInfo;
        for (q->First(); !q->Eof(); q->Next())
            ids.insert(int(q->FieldByName(QStringLiteral("l_serial_id")).AsInteger()));
        return ids;
    }
    static bool Select(TfrmResearch& w, int id)
    {
        return w.fmMainResearch->queryInfo->Locate(QStringLiteral("l_serial_id"), QString::number(id));
    }
};

// Today's entry and a running reminder stay open, an ended reminder of earlier days does not;
// without the right only viewing remains, and the back office refuses the writer too.
TEST_F(ResearchWindow, EarlierEntriesLockUnlessTheirReminderRuns)
{
    // Operator 1 holds the rights and operator 2 does not. Entry 2 is today's, 3 has a running
    // reminder, 4 an ended one. For operator 2 the update button stays on for 2 and 3, since it
    // also opens the entry for viewing.
    struct Case {
        int op, id;
        bool update, remove, highlighted;
    } cases[] = {
        {1, 2, true, true, false},  {1, 3, true, true, true},  {1, 4, false, false, false},
        {2, 2, true, false, false}, {2, 3, true, false, true}, {2, 4, false, false, false},
    };
    for (const Case& c : cases) {
        As(c.op);
        auto w = Open();
        ASSERT_EQ(Ids(*w), (QSet<int>{2, 3, 4})) << "the current entries";
        ASSERT_TRUE(Select(*w, c.id));
        auto* f = w->fmMainResearch;
        EXPECT_EQ(f->btnAdd->isEnabled(), c.op == 1) << c.op << "/" << c.id;
        EXPECT_EQ(f->btnUpdate->isEnabled(), c.update) << c.op << "/" << c.id;
        EXPECT_EQ(f->btnDelete->isEnabled(), c.remove) << c.op << "/" << c.id;
        // RecNo counts from 1, the model's rows from 0.
        const QModelIndex cell = f->dsInfo->index(f->queryInfo->RecNo() - 1, 0);
        EXPECT_EQ(f->dsInfo->data(cell, Qt::FontRole).value<QFont>().bold(), c.highlighted) << c.op << "/" << c.id;
    }

    // zhangwei opens today's entry to view only.
    auto w = Open();
    // The loop's last case left operator 2 logged in, so the update button opens the entry under
    // the title 查看 with OK disabled.
    ASSERT_TRUE(Select(*w, 2));
    WhenModal([](QWidget* d) {
        auto* dialog = qobject_cast<TfrmResearchReportOpt*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查看"));
        EXPECT_FALSE(dialog->btnOk->isEnabled());
        EXPECT_EQ(dialog->memReport->toPlainText(), QStringLiteral("浦发银行调研纪要"));
        dialog->btnCancel->click();
    });
    w->fmMainResearch->btnUpdate->click();

    // The dialog is filled in code and submitted without being shown, which goes round the
    // disabled buttons and lets the back office itself refuse operator 2.
    TfrmResearchReportOpt dialog;
    dialog.TableName = QStringLiteral("tresearchreport");
    dialog.Mode = 1;
    dialog.edtSerialNo->setText(QStringLiteral("X1"));
    dialog.dctReportType->SetValue(QStringLiteral("1"));
    dialog.edtSerialId->SetValueText(QStringLiteral("99"));
    int code = 0;
    QString message;
    dialog.SubmitRecord(code, message);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(message.contains(QStringLiteral("没有维护"))) << message.toStdString();
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tresearchreport where l_serial_id = 99")), QStringLiteral("0"));
}

TEST_F(ResearchWindow, TheQueryListsHistoryWithTheCurrentEntriesOfItsDays)
{
    auto w = Open();
    const QDate today = testing_support::TestBusinessDate();
    QStringList refused;
    WhenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TfrmResearchReportQry*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->dtpBegin->SetChecked(true);
        dialog->dtpEnd->SetChecked(true);
        dialog->dtpBegin->setDate(today.addDays(-1));
        dialog->dtpEnd->setDate(today);
        // The first range, yesterday to today, mixes today's entries with history and is refused
        // with one box; the dialog stays open for the second range, which ends yesterday.
        AnswerBoxes(&refused, 1);
        dialog->btnOk->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->dtpBegin->setDate(today.addDays(-14));
        dialog->dtpEnd->setDate(today.addDays(-1));
        dialog->btnOk->click();
    });
    w->fmMainResearch->btnQuery->click();
    EXPECT_EQ(refused, QStringList{QStringLiteral("当天记录不能和历史记录同时查询")});
    EXPECT_EQ(Ids(*w), (QSet<int>{1, 3})) << "the old report and the reminder of two days ago";
}

TEST_F(ResearchWindow, AReminderMayNotStartBeforeToday)
{
    auto w = Open();
    QStringList refused;
    WhenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TfrmResearchReportOpt*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增"));
        dialog->edtSerialNo->setText(QStringLiteral("T0003"));
        dialog->dctReportType->SetValue(QStringLiteral("2"));
        EXPECT_EQ(dialog->height(), 473);
        dialog->memReport->setPlainText(QStringLiteral("转债回售提醒"));
        // Yesterday is refused and today accepted, so today is the earliest start a reminder may
        // have.
        dialog->dtpTipDate->setDate(testing_support::TestBusinessDate().addDays(-1));
        AnswerBoxes(&refused, 1);
        dialog->btnOk->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->dtpTipDate->setDate(testing_support::TestBusinessDate());
        dialog->edtValidDays->SetValueText(QStringLiteral("5"));
        dialog->btnOk->click();
    });
    w->fmMainResearch->btnAdd->click();
    EXPECT_EQ(refused, QStringList{QStringLiteral("提示日期不能早于系统日期")});
    // The expected text reads: entry 5, report type 2, maker operator 1, five valid days, and 1
    // because the reminder date equals the entry's own date.
    EXPECT_EQ(Db(QStringLiteral("select l_serial_id || '|' || c_report_type || '|' || l_operator_no || '|' || "
                                "l_valid_days || '|' || (l_tip_date = l_date) from tresearchreport where l_serial_no = "
                                "'T0003'")),
              QStringLiteral("5|2|1|5|1"));
    EXPECT_TRUE(Ids(*w).contains(5));
}

}  // namespace
