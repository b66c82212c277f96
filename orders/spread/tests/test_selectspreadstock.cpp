// "行情设置" of the spread boards: the per-operator files, and both pickers over the demo's
// futures cache.
#include "orders/spread/selectspreadstock.h"
#include "orders/spread/tests/hostedbasket.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace orders;
using spread_testing::HostedBasket;

// The first line of each box's text: the message, without the box's other labels.
QStringList Asked(const std::function<void()>& fn)
{
    QStringList out;
    // Boxes that come up inside fn are declined, so a caller learns what was asked while the
    // action is not confirmed. An empty list means that no box appeared.
    for (const QString& text : testing_support::RefuseBoxesDuring(fn))
        out << text.section(QLatin1Char('\n'), 0, 0);
    return out;
}

TEST(SpreadBoardFiles, EachOperatorKeepsHisOwnRowsAndASaveWritesTheSectionAgain)
{
    // A temporary folder keeps this test away from the files that the pickers themselves use.
    QTemporaryDir dir;
    // The folder is made on the first save.
    const QString stocks = dir.filePath(u"spreadingtrade/SelectSpreadStock.ini"_qs);
    const QString pairs = dir.filePath(u"spreadingtrade/SelectSpreadFutureStock.ini"_qs);
    ASSERT_TRUE(WriteSpreadStocks(stocks, u"3"_qs, {{u"IF2703ZJ"_qs, true}, {u"IF2701ZJ"_qs, false}}));
    ASSERT_TRUE(WriteSpreadStocks(stocks, u"5"_qs, {{u"IC2701ZJ"_qs, true}}));
    const IniFile written(stocks);
    // Keys are numbered from 1 in list order, and the value holds the flag before the code.
    // Reading the raw file checks the stored form, which a write followed by a read would not.
    EXPECT_EQ(written.readString(u"TfrmSelectSpreadStock-3"_qs, u"HqSpreadStock1"_qs), u"true|IF2703ZJ"_qs);
    EXPECT_EQ(written.readString(u"TfrmSelectSpreadStock-3"_qs, u"HqSpreadStock2"_qs), u"false|IF2701ZJ"_qs);

    // A shorter list leaves no row of the longer one behind.
    ASSERT_TRUE(WriteSpreadStocks(stocks, u"3"_qs, {{u"IF2701ZJ"_qs, true}}));
    const std::vector<TSpreadStockRow> lina = ReadSpreadStocks(stocks, u"3"_qs);
    ASSERT_EQ(lina.size(), 1u);
    EXPECT_EQ(lina[0].InterCode, u"IF2701ZJ"_qs);
    EXPECT_TRUE(lina[0].Checked);
    EXPECT_EQ(ReadSpreadStocks(stocks, u"5"_qs).size(), 1u) << "another operator's section is left alone";
    EXPECT_TRUE(ReadSpreadStocks(stocks, u"7"_qs).empty()) << "a new operator starts empty";

    const std::vector<TSpreadPair> set{{u"IF2701ZJ"_qs, u"IF2703ZJ"_qs, 1, 2}, {u"IF2703ZJ"_qs, u"IC2701ZJ"_qs, 3, 1}};
    ASSERT_TRUE(WriteSpreadPairs(pairs, u"3"_qs, set));
    // A pair's key is the bare number, and its value holds both codes and then both amounts: the
    // second pair is stored as IF2703ZJ|IC2701ZJ|3|1.
    EXPECT_EQ(IniFile(pairs).readString(u"TfrmSelectSpreadFutureStock-3"_qs, u"2"_qs), u"IF2703ZJ|IC2701ZJ|3|1"_qs);
    EXPECT_EQ(ReadSpreadPairs(pairs, u"3"_qs), set);
    ASSERT_TRUE(WriteSpreadPairs(pairs, u"3"_qs, {}));
    EXPECT_FALSE(IniFile(pairs).hasSection(u"TfrmSelectSpreadFutureStock-3"_qs)) << "an empty list erases the section";
}

class SpreadPickers : public HostedBasket {
protected:
    // The base goes first, as the futures cache and the operator number are read from the host it
    // sets up. Both files are removed because the pickers work on fixed paths, where rows left
    // from an earlier run would change what they show.
    void SetUp() override
    {
        HostedBasket::SetUp();
        RefreshMemStore(u"tfuturesinfo"_qs);
        GetOperatorNo(op_);
        QFile::remove(SelectSpreadStockFile());
        QFile::remove(SelectSpreadFutureStockFile());
    }
    void TearDown() override
    {
        // Removed while the host is still up, before the base takes it down.
        QFile::remove(SelectSpreadStockFile());
        QFile::remove(SelectSpreadFutureStockFile());
        HostedBasket::TearDown();
    }
    // The operator whose section the pickers read and write; the tests use it to prepare and check
    // the same section.
    QString op_;
};

TEST_F(SpreadPickers, TheContractPickerOffersLiveIndexFuturesWithTheirSavedFlags)
{
    const QStringList offered = OfferedSpreadContracts();
    EXPECT_TRUE(offered.contains(u"IF2701ZJ"_qs));
    EXPECT_TRUE(offered.contains(u"IC2701ZJ"_qs));
    EXPECT_FALSE(offered.contains(u"T2703ZJ"_qs)) << "an ended contract";
    EXPECT_FALSE(offered.contains(u"600028SS"_qs));
    // At least three contracts are needed, since the rows 0, 1 and 2 are used by index below. The
    // ASSERT stops the test before an index could run past the end.
    ASSERT_GE(offered.size(), 3);

    // T2703 was saved but has ended: it drops out of the list and of the next save.
    ASSERT_TRUE(
        WriteSpreadStocks(SelectSpreadStockFile(), op_, {{u"T2703ZJ"_qs, true}, {offered[1], true}, {offered[0], false}}));
    // The saved rows are written before the picker is built, so that it finds them when it loads.
    TfrmSelectSpreadStock picker;
    picker.show();
    // A reference, so the checks after the moves below see the picker's current order without
    // asking for it again.
    const std::vector<TSpreadStockRow>& rows = picker.Rows();
    ASSERT_EQ(int(rows.size()), offered.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].InterCode, offered[int(i)]) << "the cache's order";
        // Saved flags are matched by code and not by position: offered[1] was saved checked in
        // second place of the file, after the ended contract, and shows checked in row 1.
        // Contracts that were not saved start unchecked.
        EXPECT_EQ(rows[i].Checked, i == 1) << rows[i].InterCode.toStdString();
    }
    // The code is shown without its last two letters, IF2701ZJ as IF2701. Column 0 holds the check
    // box and column 2 the name.
    EXPECT_EQ(picker.dbgSelectStock->model()->index(0, 1).data().toString(), offered[0].left(offered[0].size() - 2))
        << "the report code is shown";

    EXPECT_EQ(picker.dbgSelectStock->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(picker.dbgSelectStock->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    const int if2701 = int(offered.indexOf(u"IF2701ZJ"_qs));
    EXPECT_EQ(picker.dbgSelectStock->model()->index(if2701, 2).data().toString(), u"沪深300指数期货2701"_qs);

    // The first row cannot go up; moved down it takes the second place, the cursor with it.
    picker.dbgSelectStock->setCurrentIndex(picker.dbgSelectStock->model()->index(0, 1));
    picker.btnUpClick();
    EXPECT_EQ(rows[0].InterCode, offered[0]);
    picker.btnDownClick();
    EXPECT_EQ(rows[1].InterCode, offered[0]);
    EXPECT_EQ(picker.dbgSelectStock->currentIndex().row(), 1);
    // Nothing saved before had the third row checked, so finding it checked in the file shows that
    // the picker's own change was written.
    picker.SetChecked(2, true);
    picker.btnConfirmClick();

    const std::vector<TSpreadStockRow> saved = ReadSpreadStocks(SelectSpreadStockFile(), op_);
    ASSERT_EQ(int(saved.size()), offered.size());
    // The file now follows the moved order and no longer the order of the cache.
    EXPECT_EQ(saved[0].InterCode, offered[1]);
    EXPECT_TRUE(saved[0].Checked);
    EXPECT_EQ(saved[1].InterCode, offered[0]);
    EXPECT_FALSE(saved[1].Checked);
    EXPECT_TRUE(saved[2].Checked);
    for (const TSpreadStockRow& r : saved)
        EXPECT_NE(r.InterCode, u"T2703ZJ"_qs);
}

TEST_F(SpreadPickers, ThePairPickerAddsReplacesAndSavesPairs)
{
    // One pair is saved beforehand, so the picker opens with a current row to show in its entries.
    ASSERT_TRUE(WriteSpreadPairs(SelectSpreadFutureStockFile(), op_, {{u"IF2701ZJ"_qs, u"IF2703ZJ"_qs, 1, 1}}));
    TfrmSelectSpreadFutureStock picker;
    picker.show();
    ASSERT_EQ(picker.Pairs().size(), 1u);
    EXPECT_EQ(picker.bcstckfirst->GetInterCode(), u"IF2701ZJ"_qs) << "the current row in the entries";
    EXPECT_EQ(picker.bcsecond->text(), u"1"_qs);

    struct Refusal {
        const char* first;
        const char* second;
        const char* amount1;
        const char* amount2;
        const char* message;
    };
    // Each row breaks one rule and leaves the other entries valid. An empty amount and an amount
    // of 0 are both refused.
    const Refusal refusals[] = {
        {"", "IF2703ZJ", "1", "1", "请输入合约代码。"},
        {"IF2701ZJ", "", "1", "1", "请输入合约代码。"},
        {"IF2701ZJ", "IF2701ZJ", "1", "1", "第一腿合约和第二腿合约相同,请重新输入。"},
        {"IF2701ZJ", "IC2701ZJ", "", "1", "请输入第一腿数量"},
        {"IF2701ZJ", "IC2701ZJ", "1", "0", "请输入第二腿数量"},
    };
    for (const Refusal& r : refusals) {
        // All four entries are set again for each row, so a value from the row before cannot cause
        // the refusal.
        picker.bcstckfirst->SetInterCode(QString::fromLatin1(r.first));
        picker.bcstcksecond->SetInterCode(QString::fromLatin1(r.second));
        picker.bcfirst->setText(QString::fromLatin1(r.amount1));
        picker.bcsecond->setText(QString::fromLatin1(r.amount2));
        const QStringList said = Asked([&] { picker.btnAddClick(); });
        ASSERT_EQ(said.size(), 1) << r.message;
        EXPECT_EQ(said[0], QString::fromUtf8(r.message));
        // The list still has its one pair, so a refused entry has added nothing.
        EXPECT_EQ(picker.Pairs().size(), 1u) << r.message;
    }

    // The reversed pair is another pair, put on top.
    picker.bcstckfirst->SetInterCode(u"IF2703ZJ"_qs);
    picker.bcstcksecond->SetInterCode(u"IF2701ZJ"_qs);
    picker.bcfirst->setText(u"2"_qs);
    picker.bcsecond->setText(u"3"_qs);
    // The order of the legs is part of a pair's identity: IF2703/IF2701 does not count as the
    // IF2701/IF2703 already listed, and no question is asked.
    EXPECT_TRUE(Asked([&] { picker.btnAddClick(); }).isEmpty());
    ASSERT_EQ(picker.Pairs().size(), 2u);
    EXPECT_EQ(picker.Pairs()[0], (TSpreadPair{u"IF2703ZJ"_qs, u"IF2701ZJ"_qs, 2, 3}));
    // Column 2 shows both amounts as one ratio.
    EXPECT_EQ(picker.dbgSelectStock->model()->index(0, 2).data().toString(), u"2/3"_qs);

    // The same pair again asks; declined nothing changes, answered the ratios are replaced.
    picker.bcstckfirst->SetInterCode(u"IF2701ZJ"_qs);
    picker.bcstcksecond->SetInterCode(u"IF2703ZJ"_qs);
    picker.bcfirst->setText(u"5"_qs);
    picker.bcsecond->setText(u"4"_qs);
    // Asked declines the question, and the saved ratio of 1/1 is still there afterwards.
    EXPECT_EQ(Asked([&] { picker.btnAddClick(); }), QStringList{u"该合约代码已经设置,是否替换?"_qs});
    EXPECT_EQ(picker.Pairs()[1].Amount1, 1);
    QStringList seen;
    // Set up before the click, as the question is modal and has to be answered while the click is
    // still running.
    testing_support::AnswerBoxes(&seen, 1);
    picker.btnAddClick();
    EXPECT_EQ(picker.Pairs().size(), 2u);
    // The pair is replaced where it stands, in the second place, and not moved to the top like a
    // new one.
    EXPECT_EQ(picker.Pairs()[1], (TSpreadPair{u"IF2701ZJ"_qs, u"IF2703ZJ"_qs, 5, 4}));

    // Moved and selected, a row fills the entries.
    picker.SelectRow(0);
    picker.btnDownClick();
    EXPECT_EQ(picker.Pairs()[1].Code1, u"IF2703ZJ"_qs);
    EXPECT_EQ(picker.CurrentRow(), 1);
    // After the move the 5/4 pair is in row 0, so selecting that row puts 5 in the first amount.
    picker.SelectRow(0);
    EXPECT_EQ(picker.bcfirst->text(), u"5"_qs);

    // Declining the save keeps the dialog and the file; answering writes the edited list.
    EXPECT_EQ(Asked([&] { picker.btnConfirmClick(); }), QStringList{u"行情设置信息发生变化,是否保存？"_qs});
    // The file still has the one pair written at the start of the test, since the list was changed
    // in the picker alone.
    EXPECT_EQ(ReadSpreadPairs(SelectSpreadFutureStockFile(), op_).size(), 1u);
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    picker.btnConfirmClick();
    // Comparing whole lists checks the order too: the file takes the rows as they stand after the
    // move.
    EXPECT_EQ(ReadSpreadPairs(SelectSpreadFutureStockFile(), op_), picker.Pairs());

    // Once saved nothing has changed; emptied, the entries clear and the section goes.
    EXPECT_EQ(Asked([&] { picker.btnConfirmClick(); }), QStringList{u"行情设置信息没有发生变化,是否关闭？"_qs});
    picker.SelectRow(0);
    picker.btnDeleteClick();
    // No row is selected in between: after the first delete the remaining row is the current one,
    // and the second click removes it.
    picker.btnDeleteClick();
    EXPECT_TRUE(picker.Pairs().empty());
    EXPECT_TRUE(picker.bcstckfirst->GetInterCode().isEmpty());
    EXPECT_TRUE(picker.bcfirst->text().isEmpty());
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    picker.btnConfirmClick();
    // An empty list is a change like any other and is saved after the question, so the old pairs
    // do not come back at the next reading.
    EXPECT_TRUE(ReadSpreadPairs(SelectSpreadFutureStockFile(), op_).empty());
}

}  // namespace
