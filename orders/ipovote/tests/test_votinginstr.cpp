// The vote instruction page as chenjie works it against the demo desk: the holdings of the
// underlying share repeated per motion, and an issue whose rows fail or pass on their own,
// counted in the totals of the result dialog they end in.

#include "orders/ipovote/votinginstr.h"

#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace orders;
using testing_support::RefuseBoxesDuring;

// The fixture prepares one desk per test, and each test then builds its own form on it. A form
// goes through Enter, which loads the rows, then TickOnly where only some rows should be issued,
// and last btnOkClick.
class VotingInstr : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        SetAccountMode(2);
        ActAs(QStringLiteral("5"));
        RefreshMemStore(QStringLiteral("tcombi,toperator"));
        // Settings stored for operator 5, the one ActAs has just chosen, are deleted so that
        // nothing saved can change how the form opens.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5"), QStringLiteral("toperconfigure"));
    }
    // The vote code, today's holdings and the motions for and against.
    static void Enter(TVotingInstrForm& f, const QString& agree, const QString& against)
    {
        // The code is validated before the date and the motion lists are filled in. The ASSERT
        // lines leave only this helper when they fail, so the test itself goes on; that is why
        // callers check the query or the rows again.
        f.fmVotingCode->SetInterCode(QStringLiteral("738000SS"));
        ASSERT_TRUE(f.fmVotingCodeValidate());
        f.dtDate->setDate(QDate::fromString(QString::number(GetServerDateNum()), QStringLiteral("yyyyMMdd")));
        f.edtAgree->SetValueText(agree);
        f.edtAgainst->SetValueText(against);
        // One validation is enough for both lists, as both texts are already set. Tests that pass
        // a blank against list still get the rows of the motions voted for.
        ASSERT_TRUE(f.MotionEditValidate(f.edtAgainst));
    }
    // Reads the database directly, so a test can compare what was stored with what the form
    // reports.
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    // Only the rows of these combinations ticked.
    static void TickOnly(TVotingInstrForm& f, const QStringList& combis)
    {
        // Freshly loaded rows are all ticked, so everything is unticked first. A combination has a
        // row under each motion: two combinations with two motions tick four rows.
        f.SelectAll(false);
        for (TTreeRowData* r : f.HoldingRows())
            if (combis.contains(f.Text(r, "L_COMBI_ID")))
                f.SetTick(r, true);
    }
};

TEST_F(VotingInstr, HoldingsAreListedOncePerMotion)
{
    TVotingInstrForm f;
    Enter(f, QStringLiteral("3"), QStringLiteral("4"));
    ASSERT_TRUE(f.kwtrqryHolder->Active());
    QStringList motions;
    for (TTreeRowData* r : f.AllRows())
        if (f.Text(r, "L_LAYER_NUM") == u"1")
            motions << f.NodeCaption(r);
    EXPECT_EQ(motions, (QStringList{QStringLiteral("3"), QStringLiteral("4")})) << "a header per motion";
    const std::vector<TTreeRowData*> rows = f.HoldingRows();
    // The check for rows comes first because an empty list would also pass the even-number check,
    // 0 % 2 being 0.
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.size() % 2, 0u);
    int held = 0;
    for (size_t i = 0; i < rows.size() / 2; ++i) {
        TTreeRowData* a = rows[i];
        // The second half of the rows repeats the first in the same order. With 6 rows, 0 pairs
        // with 3, 1 with 4 and 2 with 5.
        TTreeRowData* b = rows[i + rows.size() / 2];
        EXPECT_EQ(f.Text(a, "L_COMBI_ID"), f.Text(b, "L_COMBI_ID")) << "the second motion repeats the first's rows";
        EXPECT_EQ(f.Text(a, "c_vote_result"), QStringLiteral("1"));
        EXPECT_EQ(f.Text(b, "c_vote_result"), QStringLiteral("2"));
        // Only the first motion's half is counted, so held is compared with half the rows. It must
        // lie strictly between 0 and that half: some accounts hold the share and some do not.
        held += f.Value(a, "L_CURRENT_AMOUNT") > 0 ? 1 : 0;
    }
    EXPECT_GT(held, 0);
    EXPECT_LT(held, int(rows.size() / 2)) << "accounts without a holding are listed too";
    EXPECT_EQ(f.TickFooter(), QStringLiteral("选择:") + QString::number(rows.size()));
    f.SelectAll(false);
    EXPECT_EQ(f.TickFooter(), QStringLiteral("选择:0"));

    const QStringList said = RefuseBoxesDuring([&] {
        // An empty item, a letter and a number given twice in the same list: the first two break
        // the format, the third is a duplicate.
        for (const char* bad : {"1,,2", "a", "2,2"}) {
            f.edtAgree->SetValueText(QString::fromLatin1(bad));
            EXPECT_FALSE(f.MotionEditValidate(f.edtAgree)) << bad;
        }
        // "4" is a valid list on its own; it fails because Enter left 4 in the against list.
        f.edtAgree->SetValueText(QStringLiteral("4"));
        EXPECT_FALSE(f.MotionEditValidate(f.edtAgree));
    });
    // Only the first line of each box is compared, in the order the boxes came up: two for the
    // format, one for a duplicate within a list, one for a duplicate across the lists.
    QStringList first;
    for (const QString& box : said)
        first << box.section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(first, (QStringList{QStringLiteral("请输入正确的议案编号(多个议案编号用\",\"分隔)"),
                                  QStringLiteral("请输入正确的议案编号(多个议案编号用\",\"分隔)"),
                                  QStringLiteral("议案编号重复，请确认"), QStringLiteral("议案编号中有重复，请确认")}));
}

// The opinion shows as its word; Enter walks the cells and, from the last row's opinion, goes
// on to "确定".
TEST_F(VotingInstr, TheOpinionShowsItsWordAndEnterEndsOnTheIssueButton)
{
    TVotingInstrForm f;
    f.show();
    // A widget has the keyboard focus only in an active window, so the hasFocus checks below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Enter(f, QStringLiteral("3"), QStringLiteral("4"));
    QTreeView* grid = f.dbgdStockHolder;
    QAbstractItemModel* m = grid->model();
    ASSERT_GT(m->rowCount(), 2);
    grid->expandAll();
    // The field's index in the query serves as the column number in the grid's model.
    const int opinion = f.kwtrqryHolder->FieldByName(QStringLiteral("c_vote_result")).Index;
    QStringList shown;
    // Rows are counted after expandAll, so the holdings are among them. Motion headers have no
    // opinion and are skipped; each word is kept once, in the order it first appears.
    for (int r = 0; r < m->rowCount(); ++r)
        if (const QString t = m->index(r, opinion).data().toString(); !t.isEmpty() && !shown.contains(t))
            shown << t;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("赞成"), QStringLiteral("反对")}));
    EXPECT_EQ(m->index(m->rowCount() - 1, opinion).data(Qt::EditRole).toString(), QStringLiteral("2"))
        << "the stored code stays";

    grid->setFocus();
    grid->setCurrentIndex(m->index(0, opinion));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(grid->hasFocus());
    const QModelIndex next = grid->currentIndex();
    // Either the next row or a later column of the same row is accepted, so the test does not
    // depend on which columns follow the opinion.
    EXPECT_TRUE(next.row() == 1 || (next.row() == 0 && next.column() > opinion)) << "the next cell";
    grid->setCurrentIndex(m->index(m->rowCount() - 1, opinion));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(f.btnOk->hasFocus()) << "the last row's opinion goes on to the issue";
}

// The opinion cell is picked from "赞成", "反对", "弃权" and keeps the picked code; the cumulative
// layout's "投票议案" row lies under "投票类型", not over it.
TEST_F(VotingInstr, TheOpinionIsPickedAndTheCumulativeRowsStayUnderTheVoteType)
{
    TVotingInstrForm f;
    f.resize(900, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Enter(f, QStringLiteral("3"), QString());
    QTreeView* grid = f.dbgdStockHolder;
    QAbstractItemModel* m = grid->model();
    grid->expandAll();
    const int opinion = f.kwtrqryHolder->FieldByName(QStringLiteral("c_vote_result")).Index;
    int leaf = -1;
    // The first row with an opinion is a holding; the header above it shows none.
    for (int r = 0; r < m->rowCount() && leaf < 0; ++r)
        if (!m->index(r, opinion).data().toString().isEmpty())
            leaf = r;
    ASSERT_GE(leaf, 0);
    const QModelIndex cell = m->index(leaf, opinion);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* pick = grid->findChild<QComboBox*>(QStringLiteral("cbVoteOpinion"));
    ASSERT_TRUE(pick) << "a pick list, not a typed cell";
    QStringList items;
    // Each entry carries the stored code as its data and the word as its text.
    for (int i = 0; i < pick->count(); ++i)
        items << pick->itemData(i).toString() + QLatin1Char('|') + pick->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("1|赞成"), QStringLiteral("2|反对"), QStringLiteral("3|弃权")}));
    // Index 2 is the third entry, whose code is 3: the index counts from 0, the codes from 1.
    pick->setCurrentIndex(2);
    QTest::keyClick(pick, Qt::Key_Return);
    // Pending events are handled before the cell is read back, so a queued commit or closing of
    // the editor has run.
    QApplication::processEvents();
    EXPECT_EQ(m->index(leaf, opinion).data().toString(), QStringLiteral("弃权"));
    EXPECT_EQ(m->index(leaf, opinion).data(Qt::EditRole).toString(), QStringLiteral("3"));

    f.fmVoteType->SetValue(QStringLiteral("2"));
    QApplication::processEvents();
    ASSERT_TRUE(f.edtCumulative->isVisible());
    // Both rectangles are mapped into the form's coordinates, as positions relative to different
    // parents could not be compared.
    const QRect type(f.fmVoteType->mapTo(&f, QPoint()), f.fmVoteType->size());
    const QRect motions(f.edtCumulative->mapTo(&f, QPoint()), f.edtCumulative->size());
    EXPECT_FALSE(type.intersects(motions)) << "投票类型 " << type.y() << "+" << type.height() << ", 投票议案 " << motions.y();
    // Not overlapping would also hold for a row above or beside the vote type, so the row must
    // start lower too. QRect's bottom is top + height - 1: a control at 40 with height 30 ends at
    // 69, and a row at 70 passes.
    EXPECT_GE(motions.top(), type.bottom());
}

// Motion 1 is already instructed on both units that hold the share; unit 12's combination may
// not vote; the service warns on what it takes. Every row stands on its own.
TEST_F(VotingInstr, RowsFailOrPassOnTheirOwnAndTheTotalsPickTheDialog)
{
    // The directions left to combination 121 do not include O, the direction under which the last
    // test finds a vote line.
    Exec(QStringLiteral("update tcombi set vc_entrust_directions = '12' where l_combi_id = 121"), QStringLiteral("tcombi"));
    const int before = Scalar(QStringLiteral("select count(*) from tinstruction")).toInt();
    {
        TVotingInstrForm f;
        Enter(f, QStringLiteral("1"), QString());
        TickOnly(f, {QStringLiteral("111"), QStringLiteral("121")});
        QString title;
        // The handler is set up before the click, because the modal dialog holds btnOkClick until
        // it is closed.
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
            title = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        // The result is the number of failed rows: both here, 3 in the partial case below and 0
        // when everything is issued.
        EXPECT_EQ(f.btnOkClick(), 2);
        EXPECT_EQ(f.LastSuccesses, 0);
        EXPECT_TRUE(title.contains(QStringLiteral("下达失败，2条下达失败"))) << title.toStdString();
        const QString results = f.LastResults.join(u'\n');
        EXPECT_TRUE(results.contains(QStringLiteral("您已经对该议案投票无需重复投票！"))) << results.toStdString();
        EXPECT_TRUE(results.contains(QStringLiteral("指令下达失败,取账户下的组合失败(组合不存在或者没有操作权限)")))
            << results.toStdString();
        EXPECT_TRUE(f.kwtrqryHolder->Active()) << "all failed: the input stays";
    }
    // Failed rows must leave no instruction behind, so the count is the same as before the click.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstruction")).toInt(), before);

    // From here the service answers with error code 0 and warning 7, so a row that reaches it is
    // issued with a warning.
    bo_.office().loadScript(R"({"services": {"svc_dailydirect": {"reply": {"datasets": [{"name": "", "returnCode": 0,
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_warn_code", "type": "I"}, {"name": "vc_warn_msg", "type": "S", "width": 255},
                   {"name": "l_daily_instruction_no", "type": "I"}, {"name": "l_index_daily_modify", "type": "I"}],
        "rows": [[0, "", 7, "股东大会临近", 990001, 1]]}]}}}})");
    TVotingInstrForm f;
    Enter(f, QStringLiteral("1,5"), QString());
    // Two combinations and two motions make four rows. 111 fails on motion 1, already voted, and
    // 121 fails on both motions; only 111 on motion 5 passes, giving 3 failed and 1 issued.
    TickOnly(f, {QStringLiteral("111"), QStringLiteral("121")});
    QString title;
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* box) {
        title = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_EQ(f.btnOkClick(), 3);
    EXPECT_EQ(f.LastSuccesses, 1) << "a warning counts as issued";
    EXPECT_TRUE(title.contains(QStringLiteral("下达部分失败，1条下达成功, 3条下达失败"))) << title.toStdString();
    EXPECT_TRUE(f.LastResults.join(u'\n').contains(QStringLiteral("*警告信息,[7]股东大会临近")))
        << f.LastResults.join(u'\n').toStdString();
    EXPECT_FALSE(f.kwtrqryHolder->Active()) << "a partial success resets the form";
}

// The real service keeps a vote line as the motion in its price and the vote in its amount,
// with no cash or holding asked.
TEST_F(VotingInstr, AnIssuedVoteKeepsTheMotionAndTheVote)
{
    TVotingInstrForm f;
    Enter(f, QStringLiteral("6"), QStringLiteral("7"));
    TickOnly(f, {QStringLiteral("111")});
    EXPECT_EQ(f.btnOkClick(), 0) << f.LastResults.join(u'\n').toStdString();
    EXPECT_EQ(f.LastSuccesses, 2);
    // Motion 6 was voted for and 7 against, so the stored pairs are 6:1 and 7:2. The filter on
    // combination and motions keeps other vote lines of the same code out of the result.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(b.en_price1 || ':' || b.l_amount, ',') from tinstructionstock b, "
                                    "tinstruction a where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                    "b.vc_inter_code = '738000SS' and b.c_entrust_direction = 'O' and "
                                    "b.l_basecombi_id = 111 and b.en_price1 in (6, 7) order by b.en_price1"))
                  .toString(),
              QStringLiteral("6:1,7:2"));
}

}  // namespace
