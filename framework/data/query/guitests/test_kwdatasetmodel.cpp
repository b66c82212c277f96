// A grid over a query dataset loaded from the back office: what the user sees, sorting by a
// header click, edits and deletes shown row by row.

#include "framework/data/query/kwdatasetmodel.h"

#include "framework/data/query/rowpacket.h"
#include "testing/backoffice_fixture.h"
#include "testing/fakequerygate.h"
#include "testing/modal.h"
#include "testing/modelcheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;
using testing_support::ClickQueued;

namespace {

// Reads the display text of each cell through the model in row order, so the list is the order a
// grid on this model would show. A null cell and an empty text both come out as an empty string,
// and a model without rows gives an empty list.
QStringList ColumnTexts(const QAbstractItemModel& m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, column).data().toString();
    return out;
}

// Sends a real mouse click to the header's viewport, so sorting goes through the view's own
// handling and not through a direct call to the model. The view has to be shown and laid out, and
// the section must lie inside the visible part of the header.
void ClickHeader(QTableView& view, int section)
{
    QHeaderView* h = view.horizontalHeader();
    // The middle of the section is used because a press near its edge starts a column resize
    // instead of a sort. A section that begins at x 200 and is 100 wide is clicked at x 250; the
    // viewport position already allows for horizontal scrolling.
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

TEST(KwDataSetModel, GridOverTheBackOfficeSortsByHeaderClick)
{
    // The environment belongs to the whole process, so the value is kept and put back at the end.
    // A variable that was not set comes back as a null array, and the check at the end then leaves
    // it unset.
    const QByteArray session = qgetenv("vc_session_id");
    qunsetenv("vc_session_id");
    BackOfficeFixture bo;
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    {
        // The inner block makes the view, the checker, the model and the dataset go, in that
        // order, before tpterm leaves the middleware context.
        TKwDataSet q;
        q.SetSQLText(QStringLiteral("select l_dictionary_no, vc_item_code, vc_item_name, l_order from tdictionary "
                                    "where l_dictionary_no in (10034, 40002)"));
        TKwDataSetModel model(&q);
        TModelChecked checked(&model);
        QTableView view;
        view.setModel(&model);
        view.setSortingEnabled(true);
        view.horizontalHeader()->setSortIndicatorShown(true);
        view.resize(600, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The view is already attached and shown while the dataset is closed, so the rows that
        // Open brings have to reach a live grid.
        EXPECT_EQ(model.rowCount(), 0);

        q.Open();
        // Three items for each of the two dictionary numbers; the filter at the end relies on this
        // split.
        ASSERT_EQ(model.rowCount(), 6);
        ASSERT_EQ(model.columnCount(), 4);
        EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("vc_item_name"));

        ClickHeader(view, 3);  // l_order, then the reverse
        // Which direction the first click gives is not assumed. The indicator is read after that
        // click, and the checks below pair the two lists with it: if it says ascending, the first
        // list must be the rising one and the second the falling one, otherwise the other way
        // round.
        const Qt::SortOrder first = view.horizontalHeader()->sortIndicatorOrder();
        const QStringList once = ColumnTexts(model, 3);
        ClickHeader(view, 3);
        const QStringList twice = ColumnTexts(model, 3);
        // Each dictionary numbers its items 1 to 3, so each value appears twice. The order of two
        // rows with the same l_order is not checked, since their texts in this column are equal.
        const QStringList up{"1", "1", "2", "2", "3", "3"};
        const QStringList down{"3", "3", "2", "2", "1", "1"};
        EXPECT_EQ(first == Qt::AscendingOrder ? once : twice, up);
        EXPECT_EQ(first == Qt::AscendingOrder ? twice : once, down);

        // The cursor stays on its record while the grid re-sorts.
        q.SetRecNo(2);
        // The record is remembered by its values, not by its number, because sorting may move it
        // to another position. Both values are kept so that a record of the other dictionary
        // cannot pass for it.
        const QString code = q.FieldByName(QStringLiteral("vc_item_code")).AsString();
        const int dict = q.FieldByName(QStringLiteral("l_dictionary_no")).AsInteger();
        // The rows are sorted by l_order at this point, so sorting by code really rearranges them
        // under the cursor.
        ClickHeader(view, 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("vc_item_code")).AsString(), code);
        EXPECT_EQ(q.FieldByName(QStringLiteral("l_dictionary_no")).AsInteger(), dict);
        // RecNo counts from 1 and model rows from 0, so record 2 is row 1. This ties the cursor to
        // the row the grid shows for it, beyond the two checks on the dataset alone.
        EXPECT_EQ(model.index(q.RecNo() - 1, 1).data().toString(), code);

        // Filtering happens in the dataset too; the grid follows.
        q.SetFilter(QStringLiteral("l_dictionary_no = 40002"));
        q.SetFiltered(true);
        // Setting the filter text and switching filtering on are separate steps; the count is read
        // after both. Of the six rows, the three of dictionary 40002 remain.
        EXPECT_EQ(model.rowCount(), 3);
        EXPECT_EQ(view.model()->index(0, 0).data().toInt(), 40002);
    }
    Atmi().tpterm();
    if (!session.isNull())
        qputenv("vc_session_id", session);
}

TEST(KwDataSetModel, EditsShowRowByRow)
{
    testing_support::FakeQueryGate gate;
    RowPacketWriter w;
    w.AddField(u"code", kwfield::ftString, 6);
    w.AddField(u"qty", kwfield::ftInteger);
    w.AddField(u"d", kwfield::ftDateTime);
    w.AddRow({QStringLiteral("600000"), QStringLiteral("100"), QStringLiteral("20240102 09:30:00")});
    // std::nullopt stands for a missing value. Row 1 therefore starts with a null quantity, which
    // is checked as null first and then edited to 5.
    w.AddRow({QStringLiteral("000001"), std::nullopt, std::nullopt});
    const QByteArray packet = w.Finish();
    // The packet is captured by reference, so it must live as long as queries can be sent. The
    // dataset is declared after it and is gone first.
    gate.setHandler([&](const testing_support::FakeQueryGate::Call&) { return packet; });

    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select code, qty, d from t"));
    q.Open();
    TKwDataSetModel model(&q);
    TModelChecked checked(&model);
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("2024-01-02 09:30:00"));
    EXPECT_FALSE(model.index(1, 1).data().isValid()) << "an empty integer is null, shown empty";

    // The spies are attached after Open, so the signals of the initial load are not counted and a
    // reset seen below can only come from the edits.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Record 2 is model row 1, the one whose quantity is null.
    q.SetRecNo(2);
    q.Edit();
    q.FieldByName(QStringLiteral("qty")).SetValue(5);
    EXPECT_EQ(model.index(1, 1).data().toInt(), 5) << "the grid shows the edit buffer";
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("code")).SetValue(QStringLiteral("600036"));
    q.Post();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("600036"));
    // Moves from the appended record back to 600000, so the delete takes the first row and the
    // other two move up.
    q.First();
    q.Delete();
    EXPECT_EQ(model.rowCount(), 2);
    // Only a lower bound, because an edit may announce its change more than once, in the edit
    // buffer and on posting. The append and the delete must each announce exactly one block of
    // rows.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0) << "row-level changes do not reset the grid";
    EXPECT_EQ(ColumnTexts(model, 0), (QStringList{"000001", "600036"}));
}

TEST(KwDataSetModel, CellTextsAlignmentAndTitles)
{
    testing_support::FakeQueryGate gate;
    RowPacketWriter w;
    w.AddField(u"vc_code", kwfield::ftString, 6);
    w.AddField(u"l_qty", kwfield::ftInteger);
    w.AddField(u"en_figure", kwfield::ftFloat);
    w.AddRow({QStringLiteral("600000"), QStringLiteral("120000"), QStringLiteral("1557900")});
    w.AddRow({QStringLiteral("000001"), QStringLiteral("5"), QStringLiteral("0.125")});
    w.AddRow({QStringLiteral("000002"), QStringLiteral("6"), QStringLiteral("123456789012.5")});
    // Figures shown with Qt's shortest digits: a negative zero, tiny, huge and odd values.
    const char* figures[] = {"-0", "0.1", "-12.34", "0.0000001", "999999999999999.9", "1e20", "1e-300", "3.3e-30"};
    // These rows follow the three written above, so figures[0] is row 3; the loop at the end
    // subtracts 3 to find its figure. Another fixed row before them would need that offset
    // changed.
    for (const char* f : figures)
        w.AddRow({QStringLiteral("F"), QStringLiteral("0"), QString::fromLatin1(f)});
    const QByteArray packet = w.Finish();
    gate.setHandler([&](const testing_support::FakeQueryGate::Call&) { return packet; });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_code, l_qty, en_figure from t"));
    q.Open();
    TKwDataSetModel model(&q);
    TModelChecked checked(&model);

    // The two number columns differ on purpose: l_qty turns 120000 into "120,000", while en_figure
    // shows 1557900 without separators.
    const struct {
        int row, column;
        const char* text;
        Qt::Alignment align;
    } cells[] = {
        {0, 0, "600000", Qt::AlignLeft}, {0, 1, "120,000", Qt::AlignRight},        {0, 2, "1557900", Qt::AlignRight},
        {1, 2, "0.125", Qt::AlignRight}, {2, 2, "123456789012.5", Qt::AlignRight},
    };
    for (const auto& c : cells) {
        const QModelIndex at = model.index(c.row, c.column);
        EXPECT_EQ(at.data().toString(), QString::fromLatin1(c.text)) << c.row << "," << c.column;
        // The role may carry a vertical alignment as well, so the mask leaves only the horizontal
        // part for the comparison.
        EXPECT_EQ(Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, c.align) << c.text;
    }
    EXPECT_EQ(model.index(0, 2).data(Qt::EditRole).toDouble(), 1557900.0) << "exports read the number";
    for (int r = 3; r < model.rowCount(); ++r) {
        // The expected text is made from the parsed number, not from the literal, because the
        // stored spelling is not what is shown. "1e20" is expected as a 1 followed by twenty
        // zeros, since format 'f' writes no exponent.
        const double v = QString::fromLatin1(figures[r - 3]).toDouble();
        EXPECT_EQ(model.index(r, 2).data().toString(), QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest))
            << figures[r - 3];
    }
}

// A column the window gives no text for shows by its field's kind: money with separators and
// two decimals, amounts grouped, a price with two decimals when no security tells its tick
// (nobody's price, 0, blank), days as dates, no day (0) and the open ends blank, times and
// operators without their "none" placeholders; ratios and codes as stored.
// Without the cache, ids and codes show as themselves.
TEST(KwDataSetModel, FiguresShowByTheirFieldsKind)
{
    testing_support::FakeQueryGate gate;
    // Each entry becomes one column of a dataset with a single row, so an entry's position is also
    // its column number. A new case needs only a new entry here.
    const struct {
        const char16_t* field;
        uint8_t type;
        const char* stored;
        const char* shown;
    } cases[] = {
        {u"en_instr_balance", kwfield::ftFloat, "1009000", "1,009,000.00"},
        {u"en_balance", kwfield::ftFloat, "-34200", "-34,200.00"},
        {u"en_margin_balance", kwfield::ftFloat, "280065.6", "280,065.60"},
        {u"en_deal_price", kwfield::ftFloat, "10.85", "10.85"},
        {u"en_cost_price", kwfield::ftFloat, "7.6", "7.60"},
        {u"en_last_price", kwfield::ftFloat, "0", ""},
        {u"l_instr_amount", kwfield::ftInteger, "40000000", "40,000,000"},
        {u"en_current_amount", kwfield::ftFloat, "9502.99", "9,502.99"},
        {u"en_entrust_amount", kwfield::ftFloat, "50000", "50,000"},
        {u"en_profit_ratio", kwfield::ftFloat, "3.125", "3.125"},
        {u"l_hg_days", kwfield::ftInteger, "7", "7"},
        {u"l_end_date", kwfield::ftInteger, "20991231", ""},
        {u"l_expire_date", kwfield::ftInteger, "99991231", ""},
        {u"l_begin_date", kwfield::ftInteger, "0", ""},
        {u"l_list_date", kwfield::ftInteger, "20100104", "2010-01-04"},
        {u"l_settle_date", kwfield::ftString, "20270104", "2027-01-04"},
        {u"l_pay_date", kwfield::ftString, "", ""},
        {u"l_cancel_time", kwfield::ftInteger, "0", ""},
        {u"l_entrust_time", kwfield::ftInteger, "93015", "93015"},
        {u"l_operator_no", kwfield::ftInteger, "0", ""},
        {u"l_direct_operator", kwfield::ftInteger, "2", "2"},
        {u"l_fund_id", kwfield::ftInteger, "3", "3"},
        {u"c_price_type", kwfield::ftString, "0", "0"},
        {u"l_daily_instruction_no", kwfield::ftInteger, "910001", "910001"},
    };
    RowPacketWriter w;
    QList<std::optional<QString>> row;
    for (const auto& c : cases) {
        // Text fields get room for 8 characters, which just holds a date such as "20270104". A
        // longer stored text would need a larger size.
        w.AddField(c.field, c.type, c.type == kwfield::ftString ? 8 : 0);
        row << QString::fromLatin1(c.stored);
    }
    w.AddRow(row);
    const QByteArray packet = w.Finish();
    gate.setHandler([&](const testing_support::FakeQueryGate::Call&) { return packet; });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select * from t"));
    q.Open();
    TKwDataSetModel model(&q);
    TModelChecked checked(&model);
    QTableView view;
    view.setModel(&model);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QModelIndex at = model.index(0, i);
        // the text the grid's delegate draws
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(view.itemDelegateForIndex(at));
        ASSERT_NE(delegate, nullptr);
        EXPECT_EQ(delegate->displayText(at.data(), QLocale()), QString::fromLatin1(cases[i].shown))
            << QString::fromUtf16(cases[i].field).toStdString();
        // What is blanked or grouped for display stays readable as stored: en_last_price shows
        // nothing, yet its edit value is still "0".
        EXPECT_EQ(at.data(Qt::EditRole).toString(), QString::fromLatin1(cases[i].stored)) << "the edit role keeps it";
    }
}

namespace {

// Builds one row over the same four fields in either order. Reversed, column 1 is vc_report_code
// and l_qty moves to column 2, which exposes a title that is kept by column number.
QByteArray TitlePacket(bool reversed)
{
    RowPacketWriter w;
    struct Field {
        const char16_t* name;
        uint8_t type;
    };
    std::vector<Field> fields = {{u"vc_code", kwfield::ftString},
                                 {u"l_qty", kwfield::ftInteger},
                                 {u"vc_report_code", kwfield::ftString},
                                 {u"vc_other", kwfield::ftString}};
    if (reversed)
        std::reverse(fields.begin(), fields.end());
    for (const Field& f : fields)
        w.AddField(f.name, f.type, f.type == kwfield::ftString ? 8 : 0);
    // The value "1" is valid for the text fields and the integer alike, so the same row fits both
    // field orders.
    w.AddRow({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
    return w.Finish();
}

// Looks the column up by its field name, relying on model column i showing dataset field i. The
// comparison is case-sensitive, so the name must be spelled as in the packet. A missing field
// gives a marker text, which makes a failed comparison explain itself.
QString TitleOf(const TKwDataSetModel& model, TKwDataSet& q, const QString& field)
{
    for (int i = 0; i < model.columnCount(); ++i)
        if (q.Fields(i).FieldName() == field)
            return model.headerData(i, Qt::Horizontal).toString();
    return QStringLiteral("<no column>");
}

}  // namespace

// Titles set before the dataset opens, after it opened and after a reopen that brings the
// fields back in another order all show on their fields; a field given none shows the desks'
// caption for it, or its name.
TEST(KwDataSetModel, TitlesHoldBeforeOpenAfterOpenAndAfterReopen)
{
    testing_support::FakeQueryGate gate;
    bool reversed = false;
    // The flag is captured by reference and read when a query arrives, so changing it alters the
    // field order of the next Open without a new handler.
    gate.setHandler([&](const testing_support::FakeQueryGate::Call&) { return TitlePacket(reversed); });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_code, l_qty, vc_report_code, vc_other from t"));
    TKwDataSetModel model(&q);
    TModelChecked checked(&model);

    // before the first open: by column, as the windows set them while building
    EXPECT_TRUE(model.setHeaderData(0, Qt::Horizontal, QStringLiteral("代码")));
    EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("数量")));
    // The closed dataset has no columns although two titles were accepted; the titles wait for the
    // fields that Open brings.
    EXPECT_EQ(model.columnCount(), 0);
    q.Open();
    ASSERT_EQ(model.columnCount(), 4);
    // after open: by column and by name
    EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("持仓数量")));
    // With four columns open, 3 is the last valid number, so 4 is refused. Before the open there
    // was no column count to hold a number against.
    EXPECT_FALSE(model.setHeaderData(4, Qt::Horizontal, QStringLiteral("没有这一列")));
    // A title set again as it stands tells the header nothing (each change has it measure every
    // title); a new one tells it that column's change.
    {
        QSignalSpy titled(&model, &QAbstractItemModel::headerDataChanged);
        // The entries form a sequence, each judged against the title the one before it left. "数量"
        // is new for column 1 and is told once, its repeat is not, and the last entry restores
        // "持仓数量", which the checks after the reopen expect on l_qty.
        const struct {
            int column;
            const char* title;
            int told;
        } again[] = {{1, "持仓数量", 0}, {0, "代码", 0}, {1, "数量", 1}, {1, "数量", 0}, {1, "持仓数量", 1}};
        for (const auto& c : again) {
            titled.clear();
            EXPECT_TRUE(model.setHeaderData(c.column, Qt::Horizontal, QString::fromUtf8(c.title)));
            EXPECT_EQ(titled.count(), c.told) << c.column << " " << c.title;
            EXPECT_EQ(model.headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(c.title));
        }
    }

    q.Close();
    // The name is given in capitals while the field is vc_other, so the title shows up below only
    // if names are matched without regard to case.
    model.SetFieldTitle(QStringLiteral("VC_OTHER"), QStringLiteral("其他"));  // while closed, by name

    const struct {
        const char* field;
        const char* title;
    } cases[] = {
        {"vc_code", "代码"},             // set before open
        {"l_qty", "持仓数量"},           // set again after open
        {"vc_report_code", "证券代码"},  // none set: the desks' caption
        {"vc_other", "其他"},            // set by name while closed
    };
    for (bool reopenReversed : {false, true}) {
        // Must be set before Open, because the handler reads it while answering the query.
        reversed = reopenReversed;
        q.Close();
        q.Open();
        ASSERT_EQ(model.columnCount(), 4);
        for (const auto& c : cases)
            EXPECT_EQ(TitleOf(model, q, QString::fromLatin1(c.field)), QString::fromUtf8(c.title))
                << c.field << (reopenReversed ? " after a reopen in reverse order" : " after a reopen");
    }

    // A column titled with a field's caption (a name beside its code) keeps it to itself.
    model.SetFieldTitle(QStringLiteral("vc_code"), QStringLiteral("证券代码"));
    // This field showed "证券代码" as its default caption until vc_code was given the same text; now
    // it falls back to its field name, so two columns do not carry one title.
    EXPECT_EQ(TitleOf(model, q, QStringLiteral("vc_report_code")), QStringLiteral("vc_report_code"));

    // A dataset of persistent fields takes titles by column while closed, on those fields.
    TKwDataSet persistent;
    // The persistent fields put vc_code at column 1, while the packet has l_qty there. The title
    // set on column 1 must therefore follow the field that was there when it was set.
    persistent.SetSyncReq(true);
    persistent.SetSQLText(QStringLiteral("select vc_code, l_qty, vc_report_code, vc_other from t"));
    persistent.AddField(QStringLiteral("vc_other"), kwfield::ftString, 8);
    persistent.AddField(QStringLiteral("vc_code"), kwfield::ftString, 8);
    TKwDataSetModel byField(&persistent);
    EXPECT_TRUE(byField.setHeaderData(1, Qt::Horizontal, QStringLiteral("代码")));
    // The loop above left the flag at true; the forward order is what puts l_qty in the packet's
    // second place.
    reversed = false;
    persistent.Open();
    EXPECT_EQ(TitleOf(byField, persistent, QStringLiteral("vc_code")), QStringLiteral("代码"));
}

// A number field a window shows as a name, or as a "label:value" text, reads from its start;
// figures stay on their last digit.
TEST(KwDataSetModel, NamesAndLabelsInNumberColumnsAreLeftAligned)
{
    testing_support::FakeQueryGate gate;
    RowPacketWriter w;
    w.AddField(u"l_asset_id", kwfield::ftInteger);
    w.AddField(u"en_value", kwfield::ftFloat);
    w.AddRow({QStringLiteral("1"), QStringLiteral("274413846.55")});
    w.AddRow({QStringLiteral("2"), QStringLiteral("-12.5")});
    w.AddRow({QStringLiteral("3"), QStringLiteral("7")});
    const QByteArray packet = w.Finish();
    gate.setHandler([&](const testing_support::FakeQueryGate::Call&) { return packet; });
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_asset_id, en_value from t"));
    q.Open();
    // Replaces only display texts, as a window does, and leaves the alignment role to the base
    // class. The expected alignments can hold only if the base takes the shown text from this
    // override: cells (0,0) and (2,0) share one field and differ just in that text.
    struct Shown : TKwDataSetModel {
        using TKwDataSetModel::TKwDataSetModel;
        QVariant data(const QModelIndex& index, int role) const override
        {
            if (role == Qt::DisplayRole && index.column() == 0)
                return index.row() == 2 ? QStringLiteral("3") : QStringLiteral("恒远稳健增长-权益单元");
            if (role == Qt::DisplayRole && index.column() == 1 && index.row() == 0)
                return QStringLiteral("净资产:274,413,846.55");
            if (role == Qt::DisplayRole && index.column() == 1 && index.row() == 1)
                return QStringLiteral("-12.50%");
            // The remaining cells and roles go to the base, including the figure 7 in the last
            // row, which covers a number shown without any replacement.
            return TKwDataSetModel::data(index, role);
        }
    } model(&q);
    const struct {
        int row, column;
        Qt::Alignment align;
    } cells[] = {
        {0, 0, Qt::AlignLeft},   // an id shown as a name
        {2, 0, Qt::AlignRight},  // an id shown as itself
        {0, 1, Qt::AlignLeft},   // a label and its value
        {1, 1, Qt::AlignRight},  // a percentage
        {2, 1, Qt::AlignRight},  // the figure as the model prints it
    };
    for (const auto& c : cells)
        EXPECT_EQ(Qt::Alignment(model.index(c.row, c.column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                  c.align)
            << model.index(c.row, c.column).data().toString().toStdString();
}

// While one dataset waits on a slow back-office service, every other window goes on working:
// a second dataset opens and a click on another window is handled at once.
TEST(KwDataSetModel, AWaitingQueryFreezesNoOtherWindow)
{
    const QByteArray session = qgetenv("vc_session_id");
    qunsetenv("vc_session_id");
    BackOfficeFixture bo;
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    {
        // The delay of 2000 ms applies to one service only. The slow dataset is sent there by
        // SetQueryHis(true); the other one does not set it and is expected to answer without the
        // delay.
        bo.office().delayService(QStringLiteral("EXECSQLHIS"), 2000);
        TKwDataSet slow;
        slow.setObjectName(QStringLiteral("qrySlow"));
        slow.SetQueryHis(true);
        slow.SetSQLText(QStringLiteral("select 1 x from dual"));
        TKwDataSet other;
        other.SetSQLText(QStringLiteral("select vc_item_code from tdictionary where l_dictionary_no = 10034"));

        QPushButton button(QStringLiteral("另一个窗口"));
        button.resize(200, 60);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QElapsedTimer clock;
        // -1 means that the event has not happened; the checks for at least 0 below rely on it.
        qint64 clickedAt = -1, otherOpenedAt = -1, clickSentAt = -1;
        QObject::connect(&button, &QPushButton::clicked, [&] { clickedAt = clock.elapsed(); });
        // Fires 100 ms into the wait, which is possible only if slow.Open() lets events through
        // while it waits. The second Open then runs nested inside the first one.
        QTimer::singleShot(100, [&] {
            other.Open();
            otherOpenedAt = clock.elapsed();
            // Taken after the second dataset has opened, so the click's delay is measured without
            // the time of that query.
            clickSentAt = clock.elapsed();
            QTest::mouseClick(&button, Qt::LeftButton);
        });
        clock.start();
        slow.Open();
        const qint64 slowDone = clock.elapsed();
        // 100 ms less than the set delay, to leave room for timer inaccuracy. It shows that the
        // slow query really waited, without which the comparisons below would mean nothing.
        EXPECT_GE(slowDone, 1900);
        EXPECT_EQ(other.RecordCount(), 3);
        ASSERT_GE(otherOpenedAt, 0);
        // With the slow query done at about 2000 ms, the other must have finished before about
        // 1000 ms. Had it queued behind the slow one, both times would lie close together.
        EXPECT_LT(otherOpenedAt, slowDone - 1000) << "the second dataset did not wait for the first";
        ASSERT_GE(clickedAt, 0) << "the click was handled";
        EXPECT_LT(clickedAt - clickSentAt, 500) << "the click was handled at once, not after the wait";
        EXPECT_TRUE(slow.Active());
        bo.office().clearServiceOverrides();
    }
    Atmi().tpterm();
    if (!session.isNull())
        qputenv("vc_session_id", session);
}

// The user closes a window while its dataset waits: the window closes at once, the wait reads
// its reply into a dataset that is still there, and the window goes afterwards.
class KwDataSetWait : public testing_support::JoinedBackOfficeTest { };

TEST_F(KwDataSetWait, AWindowClosedWhileItsQueryWaitsGoesAfterTheReply)
{
    // The three times depend on each other: the click at 200 ms and the look at the window at 600
    // ms both have to fall before the reply at 1000 ms.
    bo_.office().delayService(QStringLiteral("EXECSQLHIS"), 1000);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The dataset is a child of a window that deletes itself on closing. Deleting the window
    // during the wait would destroy the dataset while its own Open is still running.
    auto* query = new TKwDataSet(window);
    query->SetQueryHis(true);
    query->SetSQLText(QStringLiteral("select 1 x from dual"));
    auto* close = new QPushButton(QStringLiteral("关闭"), window);
    close->setGeometry(10, 10, 120, 40);
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    window->resize(240, 120);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Becomes null when the window is destroyed, so the checks can ask about it without touching a
    // deleted object.
    QPointer<QWidget> alive(window);
    bool hiddenDuringWait = false;
    QTimer::singleShot(200, [close] { ClickQueued(close); });
    // Stays false if the window is still visible, if it is already destroyed, or if the timer does
    // not fire during the wait, so each of these fails the check below.
    QTimer::singleShot(600, [&] { hiddenDuringWait = alive && !alive->isVisible(); });
    query->Open();
    EXPECT_TRUE(hiddenDuringWait) << "the click closed the window during the wait";
    // An assertion that ends the test, because the dataset goes with its window and the next lines
    // would use a deleted object.
    ASSERT_TRUE(alive) << "the window outlived the wait";
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(query->RecordCount(), 1);
    // Runs the event loop so that the postponed deletion can take place, and returns as soon as
    // the pointer is null; the 5000 ms are only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) << "and went afterwards";
    bo_.office().clearServiceOverrides();
}
