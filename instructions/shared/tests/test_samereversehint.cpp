// The same/reverse instruction dialog over rows of the demo desk: when it shows, its size
// rules, the cell texts and what closing it answers.
#include "instructions/shared/samereversehint.h"

#include "instructions/engine/tests/instrengdesk.h"
#include "testing/modal.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace instructions;
using testing_support::Child;
using testing_support::WhenModal;

// Two rows in the fields the caller's statements return: a market-price one in status "3"
// and one at 12.5.
const QString kRows = QStringLiteral(
    "select 9301 as l_daily_instruction_no, 0 as l_instruction_no, 1 as l_fund_id, 111 as l_basecombi_id, "
    "1500 as l_amount, 2500 as l_total_amount, 0.0 as en_price1, '3' as c_instruction_status, "
    "'1' as c_entrust_direction union all select 9302, 0, 1, 111, 100, 100, 12.5, '1', '1'");
const QString kNone = kRows + QStringLiteral(" limit 0");

class SameReverseDialog : public EngineDesk {
protected:
    struct Seen {
        bool same = false, reverse = false, left = false;
        int width = 0, height = 0;
        QStringList priceColumn, shownTitles;
        QString focused;
    };
    // Shows the dialog and closes it with the given button (nullptr: the close box).
    bool Show(const QString& same, const QString& reverse, Seen& seen, const char* button = "btnGoOn", int kind = 0)
    {
        WhenModal([&seen, button](QWidget* w) {
            auto* form = static_cast<TKwForm*>(w);
            seen.same = Child<QWidget>(w, "pnlSame")->isVisible();
            seen.reverse = Child<QWidget>(w, "pnlReverse")->isVisible();
            seen.left = Child<QWidget>(w, "pnlLeft")->isVisible();
            seen.width = form->ClientWidth();
            seen.height = form->ClientHeight();
            if (QWidget* f = w->focusWidget())
                seen.focused = f->objectName();
            auto* grid = Child<QTableView>(w, seen.same ? "dbgdSame" : "dbgdReverse");
            QAbstractItemModel* m = grid->model();
            // The shown columns left to right, by their titles.
            const QHeaderView* header = grid->horizontalHeader();
            QList<int> columns;
            for (int v = 0; v < header->count(); ++v)
                if (const int c = header->logicalIndex(v); !grid->isColumnHidden(c)) {
                    columns << c;
                    seen.shownTitles << m->headerData(c, Qt::Horizontal).toString();
                }
            const auto cell = [&](int r, const char* title) {
                const int at = seen.shownTitles.indexOf(QString::fromUtf8(title));
                return at < 0 ? QString() : m->index(r, columns[at]).data().toString();
            };
            for (int r = 0; r < m->rowCount() && !columns.isEmpty(); ++r)
                seen.priceColumn << cell(r, "指令价格") + QLatin1Char('/') + cell(r, "指令数量") + QLatin1Char('/') +
                                        cell(r, "组合") + QLatin1Char('/') +
                                        m->index(r, columns[0]).data(Qt::ForegroundRole).value<QColor>().name();
            if (button)
                Child<QPushButton>(w, button)->click();
            else
                form->PostSysCommand(SC_CLOSE);
        });
        return ShowSameReverseHint(kind, same, reverse, 1, 111);
    }
};

TEST_F(SameReverseDialog, NothingToShowAnswersContinue)
{
    EXPECT_TRUE(ShowSameReverseHint(0, QString(), QString(), 1, 111));
    EXPECT_TRUE(ShowSameReverseHint(0, kNone, kNone, 1, 111));
    EXPECT_EQ(testing_support::PendingModalHooks(), 0);
}

TEST_F(SameReverseDialog, PanelsRowsAndSizes)
{
    SetSysParam(10108, QStringLiteral("1"));
    Seen both, reverseOnly;
    EXPECT_TRUE(Show(kRows, kRows, both));
    EXPECT_TRUE(both.same && both.reverse);
    EXPECT_FALSE(both.left);  // mode 1
    EXPECT_EQ(both.width, TfrmHintSameReverse::kWidth - TfrmHintSameReverse::kLeftWidth);
    EXPECT_EQ(both.focused, QStringLiteral("btnGoOn"));
    const QString combi = Scalar(QStringLiteral("select vc_combi_name from tcombi where l_combi_id = 111"));
    ASSERT_FALSE(combi.isEmpty());
    EXPECT_EQ(both.priceColumn, QStringList({QStringLiteral("市价/1,500/") + combi + QStringLiteral("/#ff0000"),
                                             QStringLiteral("12.5000/100/") + combi + QStringLiteral("/#000000")}));
    // A daily instruction shows its day's amount, not the total or the preset number; the
    // statement's other fields not at all.
    EXPECT_EQ(both.shownTitles,
              QStringList({QStringLiteral("指令序号"), QStringLiteral("账户"), QStringLiteral("组合"),
                           QStringLiteral("指令数量"), QStringLiteral("指令价格"), QStringLiteral("指令状态")}));

    EXPECT_TRUE(Show(QString(), kRows, reverseOnly));
    EXPECT_FALSE(reverseOnly.same);
    EXPECT_TRUE(reverseOnly.reverse);
    // A panel's height less, and the few pixels the window grows by so that both panels and
    // their spacing fit its rows.
    EXPECT_GE(both.height - reverseOnly.height, TfrmHintSameReverse::kPanelHeight);
    EXPECT_LE(both.height - reverseOnly.height, TfrmHintSameReverse::kPanelHeight + 6);

    // Detail mode "2": neither amount nor price, 200 pixels narrower; the focus on "取消".
    SetSysParam(10108, QStringLiteral("2"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("1"));
    Seen narrow;
    EXPECT_TRUE(Show(kRows, kNone, narrow));
    EXPECT_TRUE(narrow.same);
    EXPECT_FALSE(narrow.reverse);
    EXPECT_EQ(both.width - narrow.width, 200);
    EXPECT_EQ(narrow.shownTitles, QStringList({QStringLiteral("指令序号"), QStringLiteral("账户"), QStringLiteral("组合"),
                                               QStringLiteral("指令状态")}));
    EXPECT_EQ(narrow.focused, QStringLiteral("btnCancel"));
}

TEST_F(SameReverseDialog, CancelAndTheCloseBoxAnswerNo)
{
    Seen seen;
    EXPECT_FALSE(Show(kRows, kRows, seen, "btnCancel"));
    EXPECT_FALSE(Show(kRows, kRows, seen, nullptr));
    // A preset instruction shows its total amount.
    Seen preset;
    EXPECT_TRUE(Show(kRows, QString(), preset, "btnGoOn", 1));
    ASSERT_FALSE(preset.priceColumn.isEmpty());
    EXPECT_TRUE(preset.priceColumn.front().startsWith(QStringLiteral("市价/2,500/")));
}

}  // namespace
