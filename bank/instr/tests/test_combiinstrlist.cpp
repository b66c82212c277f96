// The combination entry's list: the rows of the saved entries (a buy-out repo's legs not
// among them), an internal deal deleted as one unit, an agreement repo replaced by one of
// fewer lines without touching the next unit, the batch handed back, and the columns each
// business class shows, in their order.

#include "bank/instr/combiinstrlist.h"
#include "bank/instr/fixedtradedef.h"
#include "bank/instr/tests/bondwindowdesk.h"

#include "framework/data/query/kwdataset.h"

#include <QHeaderView>
#include <QTableView>

using bank::TCombiInstrList;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;

namespace {

// One entry of Lines stock lines (balance flags as given), class Class, counterparty Rival.
TInstrDirect Entry(int TempNo, const char* Class, int Rival, int BatchSerial, std::vector<const char*> Flags)
{
    TInstrDirect e;
    e.Head = new instructions::IN_DIRECT;
    e.Head->l_temp_no = TempNo;
    e.Head->c_busin_class = QString::fromLatin1(Class);
    e.Head->l_trade_rival_no = Rival;
    e.Head->l_batch_serial_no = BatchSerial;
    e.TreatyHG = new instructions::IN_TREATYHGDETAIL;
    e.TreatyHG->en_hg_ratio = 0.025;
    for (const char* flag : Flags) {
        auto* s = new instructions::IN_DAILYSTOCK;
        s->vc_inter_code = QStringLiteral("250003IB");
        s->c_entrust_direction = QStringLiteral("3");
        s->l_amount = 10000;
        s->en_price1 = 99.5;
        s->en_balance = 995000;
        s->l_fund_id = 1;
        s->l_basecombi_id = 121;
        s->c_amount_balance_flag = QString::fromLatin1(flag);
        e.Stocks.push_back(s);
    }
    return e;
}

class CombiInstrList : public BondWindowDesk {
protected:
    void Add(TCombiInstrList& list, TBatchInstrDirect batch)
    {
        list.AddInstructions(batch, true);
        bank::FreeInstrDirects(batch);
    }
    static QList<int> Rows(const TCombiInstrList& list)
    {
        QList<int> temps;
        TKwField* f = list.kwqryInstr->FindField(QStringLiteral("l_temp_no"));
        for (int i = 0; i < list.kwqryInstr->RecordCount(); ++i)
            temps << list.kwqryInstr->TextAt(i, f->Index()).toInt();
        return temps;
    }
    static QList<int> Live(const TCombiInstrList& list, int Excluded = -1)
    {
        TBatchInstrDirect b;
        list.GetBatch(b, Excluded);
        QList<int> temps;
        for (const TInstrDirect& e : b)
            temps << e.Head->l_temp_no;
        bank::FreeInstrDirects(b);
        return temps;
    }
    static void GoTo(TCombiInstrList& list, int TempNo)
    {
        ASSERT_TRUE(list.kwqryInstr->Locate(QStringLiteral("l_temp_no"), TempNo));
    }
};

TEST_F(CombiInstrList, AnInternalDealIsDeletedAsOneUnit)
{
    TCombiInstrList list;
    list.SetBusinClass(QStringLiteral("2"));
    // A bond with 江城农商银行, a pair with the own fund 恒远稳健增长混合-利率债组合 (7), a
    // buy-out repo whose legs (flags 3 and 5) make no rows.
    Add(list, {Entry(1, "2", 11, 0, {"0"})});
    Add(list, {Entry(2, "2", 7, 88, {"0"}), Entry(3, "2", 7, 88, {"1"})});
    Add(list, {Entry(4, "O", 11, 0, {"", "3", "5"})});
    EXPECT_EQ(Rows(list), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.StoredCount, 4);
    EXPECT_EQ(Live(list, 1), (QList<int>{2, 3, 4})) << "the line under edit left out";
    EXPECT_EQ(Live(list, 88), (QList<int>{1, 4})) << "a pair left out by its batch serial number";

    GoTo(list, 3);
    TBatchInstrDirect current;
    list.GetCurrentBatch(current);
    EXPECT_EQ(current.size(), 2u);
    bank::FreeInstrDirects(current);

    QStringList asked;
    testing_support::AnswerBoxes(&asked, 1);
    list.DeleteCurrent();
    EXPECT_EQ(asked, QStringList{QStringLiteral("确定要删除该指令吗？")});
    EXPECT_EQ(Rows(list), (QList<int>{1, 4}));
    EXPECT_EQ(Live(list), (QList<int>{1, 4}));
    EXPECT_EQ(list.RowCount, 2);

    // An empty list asks nothing.
    TCombiInstrList empty;
    empty.DeleteCurrent();
    EXPECT_EQ(empty.RowCount, 0);
}

// An agreement repo of three lines replaced by one of two: its rows are those two, and the
// next unit's row is left as it was.
TEST_F(CombiInstrList, AReplacedUnitTakesTheRowsOfItsNewLines)
{
    TCombiInstrList list;
    list.SetBusinClass(QStringLiteral("f"));
    Add(list, {Entry(5, "f", 11, 0, {"0", "0", "0"})});
    Add(list, {Entry(6, "f", 11, 0, {"0"})});
    EXPECT_EQ(Rows(list), (QList<int>{5, 5, 5, 6}));
    GoTo(list, 5);
    TBatchInstrDirect edited{Entry(7, "f", 11, 0, {"0", "0"})};
    list.ReplaceCurrent(edited);
    bank::FreeInstrDirects(edited);
    QList<int> rows = Rows(list);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{6, 7, 7}));
    EXPECT_EQ(Live(list), (QList<int>{6, 7}));
    TKwField* ratio = list.kwqryInstr->FindField(QStringLiteral("en_hg_ratio"));
    EXPECT_DOUBLE_EQ(list.kwqryInstr->TextAt(0, ratio->Index()).toDouble(), 2.5);
}

// The shown titles in the order the grid draws them.
QStringList ShownTitles(const TCombiInstrList& list)
{
    QStringList titles;
    const QHeaderView* header = list.dbgdInstr->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!list.dbgdInstr->isColumnHidden(c))
            titles << list.dbgdInstr->model()->headerData(c, Qt::Horizontal).toString();
    }
    return titles;
}

// The account column under the installation's caption of accounts ("账户" by default), never
// the placeholder.
TEST_F(CombiInstrList, EachClassShowsItsColumnsInItsOrder)
{
    const QStringList tail{"交易员", "对手方交易员", "对手方银行账户", "业务分类", "备注", "录入员"};
    const struct {
        const char* cls;
        QStringList titles;
    } cases[] = {
        // A buy-out repo: the face amount and the settle speed before the two legs.
        {"O", QStringList{"账户名称",
                          "组合名称",
                          "交易对手",
                          "回购天数",
                          "回购利率(%)",
                          "标的券代码",
                          "标的券名称",
                          "委托方向",
                          "券面金额(万元)",
                          "清算速度",
                          "首次结算要素|净价",
                          "首次结算要素|到期收益率%",
                          "首次结算要素|全价",
                          "首次结算要素|总应计利息",
                          "首次结算要素|结算金额",
                          "首次结算要素|结算日期",
                          "首次结算要素|结算方式",
                          "到期结算要素|净价",
                          "到期结算要素|到期收益率%",
                          "到期结算要素|全价",
                          "到期结算要素|总应计利息",
                          "到期结算要素|结算金额",
                          "到期结算要素|结算日期",
                          "到期结算要素|结算方式"} +
                  tail},
        // A distribution: the fee columns right after the payment date and settle type.
        {"D", QStringList{"账户名称", "组合名称", "交易对手", "债券代码", "债券名称", "委托方向", "券面金额(万元)",
                          "分销价格", "分销金额", "缴款日期", "结算方式", "手续费", "手续费率", "手续费方式"} +
                  tail},
    };
    for (const auto& c : cases) {
        TCombiInstrList list;
        list.SetBusinClass(QString::fromLatin1(c.cls));
        EXPECT_EQ(ShownTitles(list), c.titles) << c.cls;
    }

    // A distribution's fee as the list writes it: no leading zero, so no fee reads ".00".
    TCombiInstrList list;
    list.SetBusinClass(QStringLiteral("D"));
    TInstrDirect paid = Entry(8, "D", 11, 0, {"0"});
    paid.Stocks[0]->en_fee = 1234.5;
    Add(list, {paid});
    Add(list, {Entry(9, "D", 11, 0, {"0"})});
    const int fee = list.kwqryInstr->FindField(QStringLiteral("en_fee"))->Index();
    const QAbstractItemModel* m = list.dbgdInstr->model();
    EXPECT_EQ(m->index(0, fee).data().toString(), QStringLiteral("1,234.50"));
    EXPECT_EQ(m->index(1, fee).data().toString(), QStringLiteral(".00"));
}

}  // namespace
