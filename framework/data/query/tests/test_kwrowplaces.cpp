#include "framework/data/query/kwrowplaces.h"

#include "framework/data/query/kwdataset.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// 200 rows l_no 1..200 valued 10, 20, ..., sorted by value, and the places of their rows.
class RowPlaces : public ::testing::Test {
protected:
    static constexpr int kRows = 200;
    void SetUp() override
    {
        ds_.AddField(QStringLiteral("l_no"), kwfield::ftInteger);
        ds_.AddField(QStringLiteral("en_value"), kwfield::ftFloat);
        ds_.CreateDataSet();
        ds_.AppendRows(kRows, [](int i, TKwRowTexts& row) {
            row.Set(0, i + 1);
            row.Set(1, double(i + 1) * 10);
        });
        ds_.SetIndexFieldNames(QStringLiteral("en_value"));
        QObject::connect(&ds_, &TKwDataSet::RowMoving, [this](int from, int to) {
            from_ = from;
            to_ = to;
        });
        QObject::connect(&ds_, &TKwDataSet::RowMoved, [this](int to) {
            ASSERT_EQ(to, to_);
            places_.FollowMove(from_, to);
            ++moves_;
        });
        texts_ = ds_.RowTexts();
    }
    void Write(int no, double value)
    {
        ASSERT_TRUE(ds_.Locate(QStringLiteral("l_no"), no));
        texts_.Set(1, value);
        ds_.ModifyRecord(texts_);
    }
    // Every visible row is where its kept place says.
    void ExpectPlaces(const char* what)
    {
        for (int r = 0; r < ds_.RecordCount(); ++r)
            ASSERT_EQ(places_.PlaceOf(ds_.Store().GetRowData(r)->Seq), r) << what << ": row " << r;
    }
    TKwDataSet ds_;
    TKwRowPlaces places_{ds_.Store()};
    TKwRowTexts texts_;
    int from_ = -1, to_ = -1;
    int moves_ = 0;  // rows moved
};

struct PlacesWrite {
    int no;
    double value;
};

struct PlacesCase {
    const char* name;
    std::vector<PlacesWrite> writes;
    bool batch;  // in one update; else one write at a time, each moving its row at once
    bool check;  // the places read after it (else they are followed on to the next)
    int reads;   // times all places were read so far
};

// One after another on the same rows: the moves pile up between the checks.
const PlacesCase kCases[] = {
    {"OneRowToTheTop", {{5, 1}}, true, true, 1},
    {"CrossingRows", {{1, 1995}, {200, 5}, {100, 1005}}, true, true, 1},
    {"ARowWrittenTwice", {{50, 3}, {50, 2001}}, true, true, 1},
    {"EqualKeys", {{10, 300}, {20, 300}, {31, 300}}, true, true, 1},
    {"NothingMoves", {{7, 70}, {8, 80}}, true, true, 1},
    {"OneAtATime", {{3, 2500}, {150, 0.5}, {60, 601}}, false, true, 1},
    {"UncheckedThen", {{2, 1500}, {199, 1}}, true, false, 1},
    {"UncheckedOneAtATime", {{120, 15}, {2, 25}}, false, false, 1},
    {"CheckedAfterMovesOfBoth", {{70, 1201}, {140, 9}}, true, true, 1},
    {"AFirstRowToTheEnd", {{200, 3000}}, false, true, 1},
    // past an eighth of the rows the batch sorts everything: the places are read again
    {"AWholeResort",
     {{1, 5000},  {2, 4990},  {3, 4980},  {4, 4970},  {5, 4960},  {6, 4950},  {7, 4940},  {8, 4930},  {9, 4920},
      {11, 4910}, {12, 4900}, {13, 4890}, {14, 4880}, {15, 4870}, {16, 4860}, {17, 4850}, {18, 4840}, {19, 4830},
      {21, 4820}, {22, 4810}, {23, 4800}, {24, 4790}, {25, 4780}, {26, 4770}, {27, 4760}, {28, 4750}},
     true,
     true,
     2},
    {"MovesAfterTheResort", {{26, 1}, {90, 905}}, true, true, 2},
};

TEST_F(RowPlaces, FollowTheMovedRowsAloneOverATableOfBatches)
{
    ExpectPlaces("first read");
    ASSERT_EQ(places_.Reads(), 1);
    for (const PlacesCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const quint64 resorts = ds_.Store().Resorts();
        if (c.batch)
            ds_.BeginUpdate();
        for (const PlacesWrite& w : c.writes)
            Write(w.no, w.value);
        if (c.batch) {
            ds_.EndUpdate();
            places_.FollowResort(resorts);
        }
        if (c.check)
            ExpectPlaces(c.name);
        EXPECT_EQ(places_.Reads(), c.reads);
    }
}

// Long runs of random batches, read now and then: each kept place is the one a full read gives.
TEST_F(RowPlaces, RandomBatchesKeepThePlacesAFullReadGives)
{
    std::mt19937 random(103);
    ExpectPlaces("first read");
    for (int batch = 0; batch < 60; ++batch) {
        const quint64 resorts = ds_.Store().Resorts();
        const bool one = batch % 5 == 4;
        if (!one)
            ds_.BeginUpdate();
        const int writes = 1 + int(random() % 20);
        for (int w = 0; w < writes; ++w)
            Write(1 + int(random() % kRows), double(random() % 2100));
        if (!one) {
            ds_.EndUpdate();
            places_.FollowResort(resorts);
            moves_ += int(ds_.Store().LastPlacedRows().From.size());
        }
        if (batch % 3 == 2) {
            ExpectPlaces("random batches");
            // What a wrong place costs: every place read again.
            TKwRowPlaces fresh(ds_.Store());
            for (int r = 0; r < ds_.RecordCount(); ++r)
                ASSERT_EQ(fresh.PlaceOf(ds_.Store().GetRowData(r)->Seq), places_.PlaceOf(ds_.Store().GetRowData(r)->Seq));
        }
    }
    // read again only when the moved rows kept came near the number of rows
    EXPECT_GT(moves_, 2 * kRows);
    EXPECT_LE(places_.Reads(), 1 + moves_ / (kRows - 20));
}

// A row that is no longer shown, or never was, has no place; a reload reads them all again.
TEST_F(RowPlaces, AGoneRowHasNoPlaceAndAFilterReadsAgain)
{
    ExpectPlaces("first read");
    EXPECT_EQ(places_.PlaceOf(kRows + 50), -1);
    ASSERT_TRUE(ds_.Locate(QStringLiteral("l_no"), 1));
    const int32_t first = ds_.Store().GetRowData(ds_.RecNo() - 1)->Seq;
    ds_.SetFilter(QStringLiteral("l_no > 100"));
    ds_.SetFiltered(true);
    places_.Invalidate();
    ExpectPlaces("filtered");
    EXPECT_EQ(places_.PlaceOf(first), -1) << "a row the filter hides";
}

}  // namespace
