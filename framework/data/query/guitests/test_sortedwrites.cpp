// Writes into a sorted dataset under a grid: a written row moves to where its key now puts it
// and every other row keeps its place; a batch sorts once at its end; the grid's current row
// and selection stay on their records throughout.
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"

#include "framework/data/query/rowpacket.h"
#include "testing/fakequerygate.h"
#include "testing/modelcheck.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <cmath>
#include <vector>

namespace {

// Rows l_no 1..6 valued 10, 20, ... 60, sorted by value.
class SortedWrites : public ::testing::Test {
protected:
    // The index is set after Open() and before the model, checker and selection are built, so
    // those three start on rows already sorted by en_value. The gate hands the same packet to
    // whatever request Open() makes.
    void SetUp() override
    {
        RowPacketWriter w;
        w.AddField(u"l_no", kwfield::ftInteger);
        w.AddField(u"en_value", kwfield::ftFloat);
        // l_no and en_value rise together, so the starting order is 1 to 6 and an expected order
        // shows directly which row has moved.
        for (int i = 1; i <= 6; ++i)
            w.AddRow({QString::number(i), QString::number(i * 10)});
        packet_ = w.Finish();
        gate_.setHandler([this](const testing_support::FakeQueryGate::Call&) { return packet_; });
        q_.SetSyncReq(true);
        q_.SetSQLText(QStringLiteral("select l_no, en_value from t"));
        q_.Open();
        q_.SetIndexFieldNames(QStringLiteral("en_value"));
        model_ = std::make_unique<TKwDataSetModel>(&q_);
        checked_ = std::make_unique<TModelChecked>(model_.get());
        selection_ = std::make_unique<QItemSelectionModel>(model_.get());
    }
    std::vector<int> Order() const
    {
        std::vector<int> out;
        for (int r = 0; r < model_->rowCount(); ++r)
            out.push_back(model_->index(r, 0).data().toInt());
        return out;
    }
    std::vector<double> Values() const
    {
        std::vector<double> out;
        for (int r = 0; r < model_->rowCount(); ++r)
            out.push_back(model_->index(r, 1).data().toDouble());
        return out;
    }
    // Finds the row by its l_no, not by its place, so a test can select a record wherever it
    // stands. If no row has that number, the selection is left as it was.
    void Select(int no)
    {
        for (int r = 0; r < model_->rowCount(); ++r)
            if (model_->index(r, 0).data().toInt() == no)
                selection_->setCurrentIndex(model_->index(r, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Answers -1 unless exactly one row is selected, so a lost or a widened selection both differ
    // from the number a test remembered.
    int Selected() const
    {
        const QModelIndexList rows = selection_->selectedRows();
        return rows.size() == 1 ? rows.front().data().toInt() : -1;
    }
    // Locate moves the dataset's cursor to the row and it stays there after Post, so a caller that
    // needs the old place must mark it first. A failed ASSERT_TRUE leaves only this helper; the
    // calling test goes on.
    void Write(int no, double value)
    {
        ASSERT_TRUE(q_.Locate(QStringLiteral("l_no"), no));
        q_.Edit();
        q_.FieldByName(QStringLiteral("en_value")).SetValue(value);
        q_.Post();
    }

    // Members are destroyed in reverse order: selection and checker go before the model they point
    // to, and the model before q_. Keep this order when adding one.
    testing_support::FakeQueryGate gate_;
    QByteArray packet_;
    TKwDataSet q_;
    std::unique_ptr<TKwDataSetModel> model_;
    std::unique_ptr<TModelChecked> checked_;
    std::unique_ptr<QItemSelectionModel> selection_;
};

struct WriteCase {
    const char* name;
    int no;
    double value;
    std::vector<int> order;
};

class OneWrite : public SortedWrites, public ::testing::WithParamInterface<WriteCase> { };

TEST_P(OneWrite, TheRowMovesTheOthersStayAndTheSelectionFollowsItsRecord)
{
    const WriteCase& c = GetParam();
    // The selected record must be another than the written one: the case that writes 3 selects 4,
    // the others select 3.
    Select(c.no == 3 ? 4 : 3);
    const int selected = Selected();
    // The spy starts after SetUp(), so only resets caused by the write are counted.
    QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
    Write(c.no, c.value);
    EXPECT_EQ(Order(), c.order);
    const std::vector<double> values = Values();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(q_.FieldByName(QStringLiteral("l_no")).AsInteger(), c.no) << "the cursor stays on the written row";
    EXPECT_EQ(Selected(), selected) << "the grid's selection stays on its record";
    EXPECT_EQ(reset.count(), 0) << "one row moved, the grid is not reset";
}

// Each order follows from the starting values 10 to 60. In UpBetweenTwo row 6 gets 25, between row
// 2 (20) and row 3 (30), which gives 1, 2, 6, 3, 4, 5.
const WriteCase kWrites[] = {
    {"ToTheTop", 5, 5, {5, 1, 2, 3, 4, 6}},
    {"ToTheEnd", 2, 99, {1, 3, 4, 5, 6, 2}},
    {"UpBetweenTwo", 6, 25, {1, 2, 6, 3, 4, 5}},
    {"DownBetweenTwo", 1, 35, {2, 3, 1, 4, 5, 6}},
    {"StaysBetweenItsNeighbours", 3, 31, {1, 2, 3, 4, 5, 6}},
    {"FirstStaysFirst", 1, -1, {1, 2, 3, 4, 5, 6}},
};

// The case name becomes part of the test's name, so it must be unique in the table and use only
// characters googletest accepts in a name.
INSTANTIATE_TEST_SUITE_P(SortedWrites, OneWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Row 6 gets the 40 row 4 already has. Either order of the two is accepted: only the first three
// rows (1, 2, 3) and the last (5) are fixed.
TEST_F(SortedWrites, AnEqualKeyLandsBesideItsEqual)
{
    Write(6, 40);
    const std::vector<double> values = Values();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    const std::vector<int> order = Order();
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(order.back(), 5);
}

// A step of a batch: a write (value), an appended row (no 0) or a deletion (value NaN).
struct BatchStep {
    int no;
    double value;
};

struct BatchCase {
    const char* name;
    std::vector<BatchStep> steps;
    std::vector<int> order;
};

class OneBatch : public SortedWrites, public ::testing::WithParamInterface<BatchCase> { };

TEST_P(OneBatch, KeepsThePlacesUntilItEndsThenSortsOnceKeepingTheCursor)
{
    const BatchCase& c = GetParam();
    ASSERT_TRUE(q_.Locate(QStringLiteral("l_no"), 4));
    const TKwBookmark mark = q_.GetBookmark();
    QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
    q_.BeginUpdate();
    // The order expected inside the batch. It is read again only after an append or a deletion,
    // which change the set of rows; a plain write must leave it as it is.
    std::vector<int> places = Order();
    for (const BatchStep& step : c.steps) {
        if (step.no == 0) {
            q_.Append();
            q_.FieldByName(QStringLiteral("l_no")).SetValue(7);
            q_.FieldByName(QStringLiteral("en_value")).SetValue(step.value);
            q_.Post();
            places = Order();
        } else if (std::isnan(step.value)) {
            ASSERT_TRUE(q_.Locate(QStringLiteral("l_no"), step.no));
            q_.Delete();
            places = Order();
        } else {
            Write(step.no, step.value);
        }
        EXPECT_EQ(Order(), places) << "no row moves inside the batch";
    }
    // The steps moved the cursor by Locate and Append, so it is put back on record 4 before the
    // sort whose effect on it is tested. No case may delete record 4.
    q_.GotoBookmark(mark);
    q_.EndUpdate();
    EXPECT_EQ(Order(), c.order);
    const std::vector<double> values = Values();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(reset.count(), 1) << "one sort for the batch";
    EXPECT_EQ(q_.FieldByName(QStringLiteral("l_no")).AsInteger(), 4) << "the cursor stays on its record";
    // The store is in order again: a single write afterwards moves just its row.
    Write(2, 1000);
    // 1000 is above every value in the table, so row 2 must leave its place for the end while the
    // others keep theirs.
    std::vector<int> after = c.order;
    std::erase(after, 2);
    after.push_back(2);
    EXPECT_EQ(Order(), after);
}

// Must stand before kBatches, which reads it: within one source file such constants are
// initialized in the order of their definitions.
const double kDelete = std::nan("");

// In CrossingRows the final values are 6=1, 2=20, 3=30, 4=45, 5=50 and 1=70.
// AMovedRowBesideItsUnchangedEqual also fixes the order of equals: row 6 set to 30 comes after row
// 3, which held 30 before.
const BatchCase kBatches[] = {
    {"CrossingRows", {{1, 70}, {6, 1}, {4, 45}}, {6, 2, 3, 4, 5, 1}},
    {"OneRowWrittenTwice", {{2, 65}, {5, 15}, {2, 5}}, {2, 1, 5, 3, 4, 6}},
    {"TwoRowsToOnePlace", {{1, 33}, {6, 36}}, {2, 3, 1, 6, 4, 5}},
    {"EveryRowReversed", {{1, 60}, {2, 50}, {3, 40}, {4, 30}, {5, 20}, {6, 10}}, {6, 5, 4, 3, 2, 1}},
    {"AMovedRowBesideItsUnchangedEqual", {{6, 30}, {1, 99}}, {2, 3, 6, 4, 5, 1}},
    {"NothingMoves", {{3, 31}, {5, 52}}, {1, 2, 3, 4, 5, 6}},
    {"AnAppendedRow", {{1, 70}, {0, 25}, {6, 1}}, {6, 2, 7, 3, 4, 5, 1}},
    {"ADeletedRow", {{1, 70}, {3, kDelete}, {6, 1}}, {6, 2, 4, 5, 1}},
};

INSTANTIATE_TEST_SUITE_P(SortedWrites, OneBatch, ::testing::ValuesIn(kBatches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
