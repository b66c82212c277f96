// The pre-entrust monitor: its condition, the fold of a batch, the words of a row, the
// monitor over a real back office as lina, the view of the launched entrusts on the module's
// entrust store, and the exports of the futures plug-in found by name.

#include "futures/preentrust/frmfuturepreentrustview.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "futures/preentrust/frmprebatchexecute.h"
#include "futures/preentrust/preentrustactions.h"
#include "futures/preentrust/preentrusttexts.h"
#include "futures/services/futurepublic.h"

#include "backoffice/core/database.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace futures;

// Checks the pre-entrust code from the inside out: first the condition, text, action and
// availability functions on plain values, then the monitor with its batch window and dialogs over
// a seeded back office, then the view of launched entrusts on the shared store, and the plug-in's
// exports. The window cases act as operator 3, tick rows through ToggleRow by serial number and
// call the action with an answering helper armed for its modal boxes. What an action did is read
// from the database as well as from the cells. The view cases wait in the event loop, because a
// store load ends with an event, and they keep the selection alive while the view points at it.
const QString kSoh(QChar(0x01));

// ---- the condition -----------------------------------------------------------------------

TEST(PreEntrustCondition, BoxesDialogValuesAndAQuote)
{
    const QString head = u"tfuturepreentrusts=tfuturepreentrusts"_qs + kSoh;
    const QString tail = kSoh + u"l_operator_no =3"_qs;
    // The contract carries a quote and the accounts are two values, so one case covers the
    // doubling and the split of a joined text into an in-list. Fields left empty, such as the
    // markets, add no item to the condition.
    TPreEntrustSearchItems quoted;
    quoted.Contract = u"IF'2701"_qs;
    quoted.Accounts = u"3,4"_qs;
    quoted.Types = u"1"_qs;
    // The expected texts are exact down to their blanks. The codes follow the order of the box
    // members and not of the numbers: all five ticked give 1, 4, 2, 5, 3, and paused with deleted
    // gives 4, 5. The '#' comes first, so each ticked box adds a comma and its code.
    const struct {
        TPreEntrustStatusBoxes boxes;
        const TPreEntrustSearchItems* dialog;
        QString condition;
    } cases[] = {
        {{}, nullptr, head + u" c_status in ('1','2','3','4','5')"_qs + tail},
        {{false, true, false, true, false}, nullptr, head + u"  c_status  in ('#' ,'4','5') "_qs + tail},
        {{true, true, true, true, true}, nullptr, head + u"  c_status  in ('#' ,'1','4','2','5','3') "_qs + tail},
        // The dialog exists: a leading SOH, then its items; the quote inside the code is doubled.
        {{true, false, false, false, false},
         &quoted,
         kSoh + head + u"  c_status  in ('#' ,'1') "_qs + tail + kSoh + u"vc_inter_code ='IF''2701'"_qs + kSoh +
             u"l_fund_id  in ('3','4') "_qs + kSoh + u"c_entrust_type in ('1') "_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreEntrustCondition(c.boxes, u"3"_qs, c.dialog), c.condition);
}

// ---- the fold of a batch -----------------------------------------------------------------

TEST(PreEntrustBatch, MergedStatusByTheRulesInOrder)
{
    // In the first case, completed and triggered give 6 after two rows; the untriggered third row
    // then makes it 1, because that rule comes later in the order. Untriggered with completed
    // meets no rule, so the status passed in comes back, here an empty string.
    const struct {
        QStringList statuses;
        QString merged;  // empty: the first row's stays
    } cases[] = {
        {{u"3"_qs, u"2"_qs, u"1"_qs}, u"1"_qs},  // triggered and untriggered override "6"
        {{u"1"_qs, u"3"_qs}, QString()},         // no rule: the row keeps its own
        {{u"2"_qs, u"3"_qs}, u"6"_qs},          {{u"2"_qs, u"2"_qs}, u"2"_qs},
        {{u"1"_qs, u"4"_qs, u"2"_qs}, u"4"_qs}, {{u"4"_qs, u"5"_qs}, u"5"_qs},
    };
    for (const auto& c : cases) {
        TBatchStatusCounts counts;
        // The first row is counted but not merged, since a batch row starts with its own status.
        // From the second row on the status is worked out again after each row, with the last
        // result passed in as the current one.
        counts.Add(c.statuses.first());
        QString merged;
        for (int i = 1; i < c.statuses.size(); ++i) {
            counts.Add(c.statuses[i]);
            merged = MergedBatchStatus(counts, merged);
        }
        EXPECT_EQ(merged, c.merged) << c.statuses.join(u',').toStdString();
    }
    EXPECT_EQ(BatchSummaryText(3900, 0.2, 1, 0, 3), u"起始价/增幅：3,900.00/0.20  起始量/增幅：1/0  共：3笔"_qs);
}

// ---- the words of a row -------------------------------------------------------------------

QString Caption(int Dictionary, const QString& Code)
{
    if (Dictionary == 60120 && Code == u"2")
        return u"当最新价"_qs;
    if (Dictionary == 60121 && Code == u"2")
        return u"最新价"_qs;
    return QString();
}

TEST(PreEntrustTexts, TriggerAndFieldTexts)
{
    // Rows start from the same values, a trigger value of 4500 met 3 times in mode 1, and a case
    // changes what its rule reads. With trigger type 2 they give the common beginning
    // 当最新价连续3次大于等于4,500.0.
    const auto row = [](const char* type, const char* trigger) {
        TPreEntrustTextRow r;
        r.EntrustType = QLatin1String(type);
        r.TriggerType = QLatin1String(trigger);
        r.TriggerMode = u"1"_qs;
        r.TriggerNum = 3;
        r.TriggerValue = 4500;
        r.PriceMode = u"1"_qs;
        return r;
    };
    TPreEntrustTextRow time = row("1", "1");
    time.BeginTime = 93000;
    TPreEntrustTextRow window = row("1", "2");
    window.BeginTime = 90000;
    window.EndTime = 150000;
    TPreEntrustTextRow batch = row("2", "");
    batch.TriggerValue = 2.5;
    batch.BatchInfo = u"起始价"_qs;
    TPreEntrustTextRow offset = row("3", "2");
    offset.OffsetPrice = 0.4;
    TPreEntrustTextRow floating = row("4", "2");
    floating.FloatValue = 1.2;
    TPreEntrustTextRow noFloat = row("4", "2");
    // 93000 has five digits and must still read 09:30:00. An offset of 0 is shown as 0.0, while a
    // float value of 0 drops its part of the text, which is why floating and noFloat differ by
    // more than a number. Type 8 has no rule and gets the text for an unknown type.
    const struct {
        TPreEntrustTextRow r;
        QString text;
    } triggers[] = {
        {time, u"触发时间：09:30:00"_qs},
        {window, u"当最新价连续3次大于等于4,500.0  时间区间：09:00:00-15:00:00"_qs},
        {batch, u"触发间隔：2.5  起始价"_qs},
        {offset, u"当最新价连续3次大于等于4,500.0  偏移价格：0.4"_qs},
        {floating, u"当最新价连续3次大于等于4,500.0  偏移价格：0.0  浮动止损：1.2"_qs},
        {noFloat, u"当最新价连续3次大于等于4,500.0  偏移价格：0.0"_qs},
        {row("5", ""), u"手工触发"_qs},
        {row("8", ""), u"不识别的类型"_qs},
    };
    for (const auto& c : triggers)
        EXPECT_EQ(TriggerConditionText(c.r, 0.2, Caption), c.text) << c.text.toStdString();

    // The price in ticks of its offset, and the N/A rules.
    TPreEntrustTextRow ticks = row("3", "2");
    // With a tick of 0.2 the offset of 0.4 is 2 ticks, so the price reads 最新价2价位. A tick of 0
    // gives an empty text, as there is nothing to count in, and an offset of 0 leaves the caption
    // alone.
    ticks.PriceMode = u"2"_qs;
    ticks.OffsetPrice = 0.4;
    TPreEntrustTextRow noOffset = ticks;
    noOffset.OffsetPrice = 0;
    TPreEntrustTextRow opening = row("1", "1");
    opening.Direction = u"V"_qs;
    opening.CloseType = u"1"_qs;
    TPreEntrustTextRow closing = opening;
    closing.Direction = u"W"_qs;
    // The rows offset and ticks differ in PriceMode alone, and that turns the trigger mode from
    // 大于等于 into N/A. The batch's trigger value of 2.5 shows as 2 in its column, though the
    // condition text above keeps 2.5. The close type has a meaning for the closing direction W but
    // not for the opening V.
    const struct {
        const char* field;
        TPreEntrustTextRow r;
        double tick;
        QString text;
    } fields[] = {
        {"en_entrust_price", ticks, 0.2, u"最新价2价位"_qs},
        {"en_entrust_price", ticks, 0, QString()},
        {"en_entrust_price", noOffset, 0.2, u"最新价"_qs},
        {"c_trigger_mode", ticks, 0.2, u"N/A"_qs},
        {"c_trigger_mode", batch, 0.2, u"N/A"_qs},
        {"c_trigger_mode", offset, 0.2, u"大于等于"_qs},
        {"l_num", batch, 0.2, u"N/A"_qs},
        {"l_serial_no", batch, 0.2, u"混合"_qs},
        {"en_trigger_value", batch, 0.2, u"2"_qs},
        {"en_float_value", offset, 0.2, u"N/A"_qs},
        {"en_offset_price", row("1", "1"), 0.2, u"N/A"_qs},
        {"c_close_type", opening, 0.2, u"N/A"_qs},
        {"c_close_type", closing, 0.2, u"平今仓"_qs},
    };
    for (const auto& c : fields) {
        // Starts as false, so the check after the call proves that the function itself set it.
        bool handled = false;
        EXPECT_EQ(PreEntrustFieldText(QLatin1String(c.field), c.r, c.tick, Caption, false, handled), c.text) << c.field;
        EXPECT_TRUE(handled) << c.field;
    }
    bool handled = false;
    // With Lite true the one direction code is split over two fields, W giving 卖出 in the first and
    // 平仓 in the second. The price 3912.4 comes without the thousands separator.
    EXPECT_EQ(PreEntrustFieldText(u"c_entrust_direction"_qs, closing, 0.2, Caption, true, handled), u"卖出"_qs);
    EXPECT_EQ(PreEntrustFieldText(u"c_entrust_direction2"_qs, closing, 0.2, Caption, true, handled), u"平仓"_qs);
    TPreEntrustTextRow priced = row("1", "1");
    priced.EntrustPrice = 3912.4;
    EXPECT_EQ(PreEntrustFieldText(u"en_entrust_price"_qs, priced, 0.2, Caption, true, handled), u"3912.4"_qs);
    EXPECT_EQ(GetModifyStatusName(u"c"_qs), u"新单废单"_qs);
    // A code without a name is returned unchanged, so an unknown status stays visible as its code.
    EXPECT_EQ(GetModifyStatusName(u"x"_qs), u"x"_qs);
}

TEST(PreEntrustTexts, SerialsAreWholeItems)
{
    EXPECT_FALSE(SerialInList(12, u"123,45"_qs)) << "12 is not 123";
    EXPECT_TRUE(SerialInList(123, u"12,123"_qs));
    // 0 is not found even though the list holds it as a whole item.
    EXPECT_FALSE(SerialInList(0, u"0,5"_qs));
    EXPECT_EQ(WithoutZeroSerials(u"5,0,6,0"_qs), u"5,6"_qs);
}

// ---- over the back office as lina ----------------------------------------------------------

class Monitor : public ViewDesk {
protected:
    // Prepares the desk in an order the steps need: the base first, as it provides skin_, then the
    // operator, then the folder named after the operator's number, then the cached tables. Tables
    // outside the list, such as tcompanyinfo and tsysparameter, are refreshed by the cases that
    // change them.
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tentruststockholder,tdictionary,tpriceinterval"));
    }
    // Frees the store that the view cases fill, so that neither its rows nor a load still held by
    // one case reaches the next.
    void TearDown() override
    {
        orders::FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
    // The row of a pre-entrust serial number; -1 when it is not listed.
    static int RowOf(TfrmPreEntrust& m, int Serial)
    {
        TKwDataSet& rows = m.Rows();
        for (int r = 1; r <= rows.RecordCount(); ++r) {
            rows.SetRecNo(r);
            if (rows.FieldByName(u"l_serial_no"_qs).AsInteger() == Serial)
                return r - 1;
        }
        return -1;
    }
    // Reads what the grid shows, not the stored value, so a code arrives as its words. The field
    // name is compared without regard to case; an unknown name gives an empty string, which looks
    // the same as an empty cell.
    static QString Shown(TfrmPreEntrust& m, int Row, const char* Field)
    {
        TKwDataSet& rows = m.Rows();
        for (int c = 0; c < rows.FieldCount(); ++c)
            if (rows.Fields(c).FieldName().compare(QLatin1String(Field), Qt::CaseInsensitive) == 0)
                return m.dbgPreEntrust->model()->index(Row, c).data().toString();
        return QString();
    }
};

TEST_F(Monitor, ListsHerPreEntrustsInWordsAndFoldsTheBatch)
{
    TfrmPreEntrust m(nullptr);
    m.show();
    QApplication::processEvents();
    EXPECT_TRUE(m.chkUnTrigger->isChecked()) << "made with 未触发 ticked";
    m.chkUnTrigger->setChecked(false);  // every status
    // 44 is the first row of its batch and stays in the list as the batch's row, so its position
    // is checked before the cells are read through it.
    const int batch = RowOf(m, 44);
    ASSERT_GE(batch, 0);
    EXPECT_EQ(RowOf(m, 45), -1) << "folded into its first row";
    EXPECT_EQ(Shown(m, batch, "l_serial_no"), u"混合"_qs);
    EXPECT_EQ(Shown(m, batch, "c_status"), u"未触发"_qs);
    EXPECT_EQ(Shown(m, batch, "l_entrust_amount"), u"3"_qs);
    EXPECT_TRUE(Shown(m, batch, "vc_trigger_condition").startsWith(u"触发间隔：5  起始价/增幅：3,900.00/0.20"_qs))
        << Shown(m, batch, "vc_trigger_condition").toStdString();
    ASSERT_TRUE(m.BatchInfos().contains(u"12340"_qs));
    const PBatchPreEntrustInfo& b = m.BatchInfos()[u"12340"_qs];
    // Of the three rows one is completed and one triggered. The row shown above is 未触发, as the
    // rule for triggered together with untriggered comes after the one for triggered and
    // completed.
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b.Completed, 1);
    EXPECT_EQ(b.TriggeredCount, 1);
    EXPECT_EQ(Shown(m, RowOf(m, 41), "vc_trigger_condition"), u"触发时间：09:30:00"_qs);
    EXPECT_EQ(Shown(m, RowOf(m, 47), "vc_trigger_condition"), u"手工触发"_qs);
    EXPECT_EQ(Shown(m, RowOf(m, 43), "en_entrust_price"), u"最新价2价位"_qs);
    // The cells draw their words whole: the columns are as wide as what they hold.
    for (const char* field : {"vc_trigger_condition", "vc_code_name"})
        for (int row : {batch, RowOf(m, 41)}) {
            // The cell is scrolled into view because the painted text is read. A column narrower
            // than its text would draw it cut, and the comparison with the model would fail.
            const QModelIndex at = m.dbgPreEntrust->model()->index(row, m.Rows().FieldByName(QLatin1String(field)).Index());
            m.dbgPreEntrust->scrollTo(at);
            EXPECT_EQ(testing_support::DrawnIn(m.dbgPreEntrust, at).text, at.data().toString()) << field << " " << row;
        }

    // Only "已暂停": the paused time condition and the paused batch of hers.
    m.chkPause->setChecked(true);
    EXPECT_EQ(m.Rows().RecordCount(), 2);
    EXPECT_EQ(RowOf(m, 41), 0);

    // "撤销" of the triggered single follows its one working entrust.
    m.chkPause->setChecked(false);
    // The pause box is cleared first, as the triggered single is not among the paused rows. Its
    // row number is then used several times, which is sound because no filter changes until the
    // end of the case.
    const int single = RowOf(m, 48);
    ASSERT_GE(single, 0);
    m.dbgPreEntrust->setCurrentIndex(m.dbgPreEntrust->model()->index(single, 1));
    EXPECT_TRUE(m.kwbtbtnDel->isEnabled());
    bo_.exec(u"update tentrusts set c_entrust_status = '7' where l_entrust_serial_no in (12342, 12521, 12522)"_qs);
    // The SQL above changes the entrusts behind the window's back. The current row is moved away
    // and back so that the button's state is worked out again for 48 from the new statuses.
    m.dbgPreEntrust->setCurrentIndex(m.dbgPreEntrust->model()->index(RowOf(m, 41), 1));
    EXPECT_TRUE(m.kwbtbtnDel->isEnabled()) << "paused";
    m.dbgPreEntrust->setCurrentIndex(m.dbgPreEntrust->model()->index(single, 1));
    EXPECT_FALSE(m.kwbtbtnDel->isEnabled()) << "both of its entrusts finished";
}

TEST_F(Monitor, TheTickColumnDrawsItsPicturesAndAClickOnItTurnsTheRow)
{
    TfrmPreEntrust m(nullptr);
    m.resize(1000, 600);
    m.show();
    QApplication::processEvents();
    // The columns are found by field name, not by a fixed position, so a new column does not break
    // the case. -1 stands for not found and is checked before use.
    int tick = -1, other = -1;
    for (int c = 0; c < m.Rows().FieldCount(); ++c) {
        const QString f = m.Rows().Fields(c).FieldName().toLower();
        tick = f == u"check_flag" ? c : tick;
        other = f == u"vc_trigger_condition" ? c : other;
    }
    ASSERT_TRUE(tick >= 0 && other >= 0);
    QTableView* grid = m.dbgPreEntrust;
    const QModelIndex cell = grid->model()->index(0, tick);
    grid->scrollTo(cell);
    const QRect r = grid->visualRect(cell);
    // The click on another column comes first, while nothing is ticked. It shows that making a row
    // current does not tick it, and that the next click owes its effect to the tick column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, other)).center());
    EXPECT_TRUE(m.Selection().empty()) << "a click elsewhere only makes the row current";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(m.Selection().size(), 1u);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Taken with the row already current from the clicks before. The picture after the next click
    // is of the same cell in the same row, so what differs is the tick.
    const QImage ticked = grid->viewport()->grab(r).toImage();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(m.Selection().empty());
    EXPECT_NE(grid->viewport()->grab(r).toImage(), ticked) << "the unticked picture";
}

TEST_F(Monitor, TheBackOfficeAnswersOnlyTheCaller)
{
    // Returns an open dataset owned by the caller. Name and condition are set before Open, which
    // runs the query.
    const auto open = [](const QString& name, const QString& condition) {
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetQueryName(name);
        ds->SetQueryCondition(condition);
        ds->Open();
        return ds;
    };
    TPreEntrustSearchItems quoted;
    // With its quotes doubled the whole value is compared as one contract code, and no row has
    // such a code. If the text ended at the first quote, the rest would join the condition and
    // rows would come back.
    quoted.Contract = u"IF2701ZJ' or '1'='1"_qs;
    EXPECT_EQ(open(u"FuturePreEntrust"_qs, PreEntrustCondition({}, u"3"_qs, &quoted))->RecordCount(), 0)
        << "a quote in a value stays inside its text";
    TPreEntrustSearchItems contract;
    contract.Contract = u"IF2709ZJ"_qs;
    EXPECT_EQ(open(u"FuturePreEntrust"_qs, PreEntrustCondition({}, u"3"_qs, &contract))->RecordCount(), 3);
    // The condition asks for operator 2 while the caller is still 3. Both limits hold together, so
    // nothing is left.
    EXPECT_EQ(open(u"FuturePreEntrust"_qs, PreEntrustCondition({}, u"2"_qs, nullptr))->RecordCount(), 0)
        << "another operator's number narrows her own rows to none";
    auto relate = open(u"FuturePreEntrustRelate"_qs, u"l_entrust_serial_no in (12341,12342,9851)"_qs);
    EXPECT_EQ(relate->RecordCount(), 3);
    // Comes last in the case, as it changes the caller for whatever follows. The condition below
    // names entrusts that were just found, so the empty result is due to the caller alone.
    ActAs(QStringLiteral("2"));
    EXPECT_EQ(open(u"FuturePreEntrustRelate"_qs, u"l_entrust_serial_no in (12341,12342)"_qs)->RecordCount(), 0)
        << "lina's entrusts are not zhangwei's";
}

// ---- pause, activate, cancel and the manual launch ------------------------------------------

TEST(PreEntrustActions, WhichTickedRowsEachActionTakes)
{
    const auto R = TActionVerdict::Record, F = TActionVerdict::Filtered;
    // The columns are the action, the row's status and type, the number of its entrusts still
    // withdrawable and whether none of them works. A triggered single can be activated with 0
    // withdrawable entrusts and is filtered with 1. A triggered row of type 2 is filtered for
    // activation and cancellation alike. The last case repeats a cancel that is taken above, with
    // the flag set, and is filtered for that reason.
    const struct {
        int kind;
        const char *status, *type;
        int withdrawable;
        bool noneWorking;
        TActionVerdict verdict;
    } cases[] = {
        {paPause, "1", "1", 0, false, R},    {paPause, "2", "1", 0, false, F},
        {paPause, "4", "1", 0, false, F},    {paPause, "1", "2", 0, false, R},
        {paActivate, "4", "1", 0, false, R}, {paActivate, "4", "2", 0, false, R},
        {paActivate, "2", "1", 0, false, R}, {paActivate, "2", "1", 1, false, F},
        {paActivate, "2", "2", 0, false, F}, {paActivate, "3", "1", 0, false, F},
        {paActivate, "1", "1", 0, false, F}, {paCancel, "1", "1", 0, false, R},
        {paCancel, "4", "2", 0, false, R},   {paCancel, "2", "1", 0, false, R},
        {paCancel, "2", "2", 0, false, F},   {paCancel, "3", "1", 0, false, F},
        {paCancel, "5", "1", 0, false, F},   {paCancel, "2", "1", 0, true, F},  // Lite: nothing works
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            PreEntrustActionVerdict(c.kind, QLatin1String(c.status), QLatin1String(c.type), c.withdrawable, c.noneWorking),
            c.verdict)
            << c.kind << " " << c.status << "/" << c.type << " " << c.withdrawable;
    EXPECT_EQ(SelectionLimitText(0), u"请至少选中一条记录。"_qs);
    EXPECT_TRUE(SelectionLimitText(100).isEmpty()) << "100 passes";
    EXPECT_EQ(SelectionLimitText(101), u"请选择少于100条记录。"_qs);
    // The second half of the sentence appears when something was filtered; with 0 it is left out,
    // as the next check shows.
    EXPECT_EQ(ActionConfirmHead(2, 1), u"共选中[2]条记录,过滤不符合条件[1]条。"_qs);
    EXPECT_EQ(ActionConfirmHead(2, 0), u"共选中[2]条记录"_qs);
    // An empty status, as of an entrust that was not found, counts as not working.
    EXPECT_FALSE(IsWorkingEntrustStatus(QString()));
    EXPECT_TRUE(IsWorkingEntrustStatus(u"2"_qs));
    EXPECT_FALSE(IsWorkingEntrustStatus(u"8"_qs));
}

// Builds a launch line from the values the checks depend on. Contract, holder, seat and investment
// type are the same for all lines, so two lines differ in their closing key by direction, unit or
// market. The combination follows from the unit: 31 gives 311.
TManEntrustInfo LaunchLine(const char* Direction, int Asset, double Margin, int Amount = 1, const char* Market = "7",
                           const char* Close = "0")
{
    TManEntrustInfo l;
    l.Direction = QLatin1String(Direction);
    l.AssetId = Asset;
    l.CombiId = Asset * 10 + 1;
    l.Margin = Margin;
    l.Amount = Amount;
    l.Market = QLatin1String(Market);
    l.CloseType = QLatin1String(Close);
    l.InterCode = u"IF2701ZJ"_qs;
    l.Holder = u"F1"_qs;
    l.Seat = u"0018"_qs;
    l.InvestType = u"a"_qs;
    return l;
}

TEST(PreEntrustLaunch, MarginPerUnitAndClosablePerKeyInTheirBuckets)
{
    // The two counters prove that lines are grouped before the lookups are called, once for each
    // unit and once for each key.
    int balanceCalls = 0, amountCalls = 0;
    // Gives 10,000 to a unit, except 99, whose call fails with a text of its own. That text must
    // reach the reason of the line.
    const TBalanceLookup balance = [&](int Asset, double& Balance, QString& Error) {
        ++balanceCalls;
        if (Asset == 99) {
            Error = u"无此单元"_qs;
            return false;
        }
        Balance = 10000;
        return true;
    };
    // Answers the same for each key: 5 long, 4 of them from yesterday, and 2 short. So the
    // differences between the reasons come from the lines, not from the lookup.
    const TAmountLookup amounts = [&](const TClosableCheck&, TClosableAmounts& a) {
        ++amountCalls;
        a.Long = 5;
        a.YesterdayLong = 4;
        a.Short = 2;
        return true;
    };
    // Unit 31 opens for 6,000 and 5,000, together 11,000 against 10,000, so both lines fail
    // although either would pass alone. The closing lines have no margin and add no balance call:
    // units 31, 41 and 99 make three. Their keys are long on 31, long on 51 and short on 31, again
    // three.
    const std::vector<TManEntrustInfo> lines{
        LaunchLine("V", 31, 6000),
        LaunchLine("X", 31, 5000),            // summed on one unit
        LaunchLine("V", 41, 12000),           // alone, beyond
        LaunchLine("V", 99, 100),             // the balance call fails
        LaunchLine("W", 31, 0, 3, "3", "3"),  // market 3, today's
        LaunchLine("W", 51, 0, 4, "3", "4"),  // yesterday's: 4 of 4
        LaunchLine("Y", 31, 0, 3),            // short 2 on another market
    };
    const TAvailability checks = CheckAvailability(lines, balance, amounts);
    EXPECT_EQ(balanceCalls, 3) << "once per unit";
    EXPECT_EQ(amountCalls, 3) << "once per key";
    // The reasons stand in the order of the lines, one for each, and an empty one means that the
    // line can go.
    const QStringList reasons = AvailabilityReasons(lines, checks);
    EXPECT_EQ(reasons[0], u"汇总可用保证金不足,共需要：[11,000.00],可用：[10,000.00]"_qs);
    EXPECT_EQ(reasons[1], reasons[0]) << "both lines of the unit";
    EXPECT_EQ(reasons[2], u"可用保证金不足,需要：[12,000.00],可用：[10,000.00]"_qs);
    EXPECT_EQ(reasons[3], u"获取可用保证金失败,错误信息：无此单元"_qs);
    EXPECT_EQ(reasons[4], u"今多头可平数量不足。数量：[3],可用：[1]"_qs) << "5 closable, 4 of them yesterday's";
    EXPECT_TRUE(reasons[5].isEmpty()) << reasons[5].toStdString();
    EXPECT_EQ(reasons[6], u"空头可平数量不足。数量：[3],可用：[2]"_qs);

    // Market 3 over the total: the total's message, whatever the close type.
    const std::vector<TManEntrustInfo> many{LaunchLine("W", 31, 0, 3, "3", "3"), LaunchLine("W", 31, 0, 3, "3", "4")};
    const QStringList over = AvailabilityReasons(many, CheckAvailability(many, balance, amounts));
    EXPECT_EQ(over[0], u"汇总多头可平数量不足。汇总数量：[6],可用：[5]"_qs);
    EXPECT_EQ(over[1], over[0]);
}

TEST_F(Monitor, LinaPausesActivatesAndCancelsHerTickedRows)
{
    TfrmPreEntrust m(nullptr);
    m.show();
    QApplication::processEvents();
    m.chkUnTrigger->setChecked(false);
    // Asks the database and not the window, so it tells what the service did even when the monitor
    // has not reloaded. --
    const auto status = [&](int serial) {
        return bo_.office()
            .database()
            .scalar(u"select c_status from tfuturepreentrust where l_serial_no = ?1"_qs, {serial})
            .toString();
    };
    // Nothing ticked.
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    int result = 0;
    // result was 0 before the call, so the -1 below is set by the call itself when nothing is
    // ticked.
    m.PausePreEntrusts(result);
    EXPECT_EQ(seen, QStringList{u"请至少选中一条记录。"_qs});
    EXPECT_EQ(result, -1);

    // The waiting condition and the triggered single: one filtered, one record sent. Declined
    // first: nothing changes.
    m.ToggleRow(RowOf(m, 42));
    m.ToggleRow(RowOf(m, 48));
    // Refusing the confirmation leaves both ticks in place; the second call further down pauses
    // the same rows without ticking them again.
    const QStringList asked = testing_support::RefuseBoxesDuring([&] { m.PausePreEntrusts(result); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(u"共选中[2]条记录,过滤不符合条件[1]条。"_qs)) << asked[0].toStdString();
    EXPECT_EQ(status(42), u"1"_qs);
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    m.PausePreEntrusts(result);
    // 0 reports success here, against the -1 of the empty selection.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (QStringList{u"信息提示"_qs, u"信息提示"_qs})) << "the confirmation, the results";
    EXPECT_EQ(status(42), u"4"_qs);
    EXPECT_EQ(status(48), u"2"_qs);
    EXPECT_EQ(Shown(m, RowOf(m, 42), "c_status"), u"已暂停"_qs) << "reloaded";

    // Activate: the paused one comes back; the single's entrust still works, so it is filtered.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    // The ticks outlast the reload after the pause, so this works on 42 and 48 again. 42 is now
    // paused and is taken.
    m.btnActiveClick();
    EXPECT_EQ(status(42), u"1"_qs) << seen.join(u'/').toStdString();
    EXPECT_EQ(status(48), u"2"_qs);

    // Cancel of the single alone: its working entrust withdrawn first, then the cancel.
    m.ResetSelection();
    m.RefreshPreEntrust();
    m.ToggleRow(RowOf(m, 48));
    seen.clear();
    // Four boxes are expected because the cancel has two parts, the withdrawal of the working
    // entrust and the cancel itself. The armed number has to match, or a box would be left
    // waiting.
    testing_support::AnswerBoxes(&seen, 4);
    m.CancelPreEntrusts();
    ASSERT_EQ(seen.size(), 4) << seen.join(u'/').toStdString();
    EXPECT_EQ(seen[0], u"是否要撤销？"_qs);
    EXPECT_EQ(status(48), u"5"_qs) << seen.join(u'/').toStdString();
    // Checks that the entrust has left status 2, without fixing which status the withdrawal gives
    // it.
    EXPECT_NE(bo_.office()
                  .database()
                  .scalar(u"select c_entrust_status from tentrusts where l_entrust_serial_no = 12342"_qs)
                  .toString(),
              u"2"_qs)
        << "withdrawn";
}

// The result box takes each line's outcome from the reply row of its own serial: a reply that
// answers another serial first (failed) and hers after it (done) says hers succeeded.
TEST_F(Monitor, PauseResultsAreTheRowsOfTheirOwnSerials)
{
    // The scripted reply has the failed serial 99999 in its first row and 42 in its second. Taking
    // the outcome by position would report a failure for 42; the expected count is one success and
    // no failure, so the row of the foreign serial is counted on neither side.
    bo_.office().loadScript(R"({"services": {"svc_fut_preentr": {"reply": {"datasets": [{"name": "", "returnCode": 0,
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"}],
        "rows": [[-1, "不存在", 99999, 0], [0, "", 42, 0]]}]}}}})");
    TfrmPreEntrust m(nullptr);
    m.show();
    QApplication::processEvents();
    m.chkUnTrigger->setChecked(false);
    m.ToggleRow(RowOf(m, 42));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2, nullptr, true);
    int result = -1;
    m.PausePreEntrusts(result);
    ASSERT_EQ(seen.size(), 2) << seen.join(u'/').toStdString();
    EXPECT_TRUE(seen[1].contains(u"共[1]条成功,[0]失败"_qs)) << seen[1].toStdString();
    EXPECT_EQ(result, 0);
}

TEST_F(Monitor, ACancelOfASingleWhoseEntrustsAllFinishedEndsSilently)
{
    // Finishes the entrusts before the monitor opens, so nothing is left to withdraw when 48 is
    // cancelled.
    bo_.exec(u"update tentrusts set c_entrust_status = '7' where l_entrust_serial_no in (12342, 12521, 12522)"_qs);
    TfrmPreEntrust m(nullptr);
    m.show();
    QApplication::processEvents();
    m.chkUnTrigger->setChecked(false);
    m.ToggleRow(RowOf(m, 48));
    // Expects no box at all, neither a question nor a reason. The Lite monitor does tell the
    // operator in the same situation, as its own case shows.
    const QStringList asked = testing_support::RefuseBoxesDuring([&] { m.CancelPreEntrusts(); });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'/').toStdString();
    EXPECT_EQ(bo_.office().database().scalar(u"select c_status from tfuturepreentrust where l_serial_no = 48"_qs).toString(),
              u"2"_qs);
}

TEST_F(Monitor, LinaLaunchesHerManualRowAndTheOneBeyondHerMarginStops)
{
    TfrmPreEntrust m(nullptr);
    m.show();
    QApplication::processEvents();
    m.chkUnTrigger->setChecked(false);
    // Beyond her margin: 600 lots, parameter 70008 unset, so the launch stops.
    m.ToggleRow(RowOf(m, 49));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    m.LaunchManualPreEntrusts();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(u"可用保证金不足,需要："_qs)) << seen[0].toStdString();
    // A second toggle unticks 49. Otherwise it would go into the next launch with 47 and stop it,
    // as both open on the same unit.
    m.ToggleRow(RowOf(m, 49));

    // Her manual one: the confirmation, the result, then the row is marked with its entrust.
    m.ToggleRow(RowOf(m, 47));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    m.LaunchManualPreEntrusts();
    ASSERT_EQ(seen.size(), 2) << seen.join(u'/').toStdString();
    // Status and entrust serials come back as one text, for example 2/ followed by the number. In
    // SQL a null part makes the whole text null, so a row without serials fails the check of the
    // beginning instead of giving an empty number.
    const QString serials =
        bo_.office()
            .database()
            .scalar(u"select c_status || '/' || vc_entrust_serials from tfuturepreentrust where l_serial_no = 47"_qs)
            .toString();
    ASSERT_TRUE(serials.startsWith(u"2/"_qs)) << serials.toStdString() << " " << seen.join(u'/').toStdString();
    const QString entrust = serials.mid(2);
    // One text for four facts about the new entrust: direction X, 1 lot, launch flag K, and 1
    // because vc_mac is filled.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(u"select c_entrust_direction || l_entrust_amount || c_launch_flag || "
                          u"(vc_mac is not null) from tentrusts where l_entrust_serial_no = ?1"_qs,
                          {entrust.toLongLong()})
                  .toString(),
              u"X1K1"_qs);
    EXPECT_EQ(Shown(m, RowOf(m, 47), "c_status"), u"已触发"_qs);
    EXPECT_TRUE(m.SelectedSerials().split(u',').contains(entrust)) << "the view follows its new entrust";

    // Types other than manual are refused with their reason in the list.
    m.ResetSelection();
    m.RefreshPreEntrust();
    m.ToggleRow(RowOf(m, 42));
    m.ToggleRow(RowOf(m, 41));
    const QStringList refused = testing_support::RefuseBoxesDuring([&] { m.LaunchManualPreEntrusts(); });
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(u"没有可以下达委托的记录"_qs)) << refused[0].toStdString();
}

// Her manual row (type "a" 投机 of account 3, unit 31) is refused before anything is sent when
// the account, or in account mode 2 the unit, does not trade its investment type.
TEST_F(Monitor, AManualLaunchNeedsTheInvestmentTypeOfAccountAndUnit)
{
    // A case breaks one list of investment types and sets the account mode under which that list
    // is looked at. '1,b' and 'b' are filled but lack a, which must give another reason than an
    // empty list.
    const struct {
        const char* what;
        const char* sql;
        const char* mode;
        const char* reason;
    } cases[] = {
        {"account without types", "update tfundinfo set vc_invest_types = '' where l_fund_id = 3", "1",
         "当前账户[3]未设置投资类型，请确认。"},
        {"account without 投机", "update tfundinfo set vc_invest_types = '1,b' where l_fund_id = 3", "1",
         "当前账户[3]无[投机]投资类型权限，请确认。"},
        {"unit without types", "update tasset set vc_invest_types = '' where l_asset_id = 31", "2",
         "当前单元[31]未设置投资类型，请确认。"},
        {"unit without 投机", "update tasset set vc_invest_types = 'b' where l_asset_id = 31", "2",
         "当前单元[31]无[投机]投资类型权限，请确认。"},
    };
    Database& db = bo_.office().database();
    // The seeded lists are read once before the loop and written back after each case, so a case
    // meets one broken list and not also the one before it.
    const QString fundTypes = db.scalar(u"select vc_invest_types from tfundinfo where l_fund_id = 3"_qs).toString();
    const QString unitTypes = db.scalar(u"select vc_invest_types from tasset where l_asset_id = 31"_qs).toString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bo_.exec(QString::fromUtf8(c.sql));
        bo_.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '%1'").arg(QLatin1String(c.mode)));
        // Runs after both updates, as the launch checks the cached tables. It also brings in the
        // list that the previous pass restored in the database.
        RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcompanyinfo"));
        {
            // The block ends the monitor before the lists are restored, so each case has a window
            // of its own opened on its own settings.
            TfrmPreEntrust m(nullptr);
            m.show();
            QApplication::processEvents();
            m.chkUnTrigger->setChecked(false);
            m.ToggleRow(RowOf(m, 47));
            const QStringList seen = testing_support::RefuseBoxesDuring([&] { m.LaunchManualPreEntrusts(); });
            ASSERT_EQ(seen.size(), 1);
            EXPECT_EQ(seen[0].section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.reason));
        }
        EXPECT_EQ(
            bo_.office().database().scalar(u"select c_status from tfuturepreentrust where l_serial_no = 47"_qs).toString(),
            u"1"_qs)
            << "not launched";
        // The old value goes in as a bound parameter and not as part of the SQL text, so its
        // content cannot disturb the statement.
        db.prepare(u"update tfundinfo set vc_invest_types = ?1 where l_fund_id = 3"_qs).bind(1, fundTypes).execute();
        db.prepare(u"update tasset set vc_invest_types = ?1 where l_asset_id = 31"_qs).bind(1, unitTypes).execute();
        bo_.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '1'"));
    }
}

TEST_F(Monitor, ParameterSeventyThousandEightDecidesWhetherAShortMarginMayGoOn)
{
    // 49 alone is beyond her margin; with 47 both open on her one unit and are summed.
    const struct {
        const char* parameter;
        std::vector<int> ticked;
        const char* asked;
        bool mayGoOn;
    } cases[] = {
        {"0", {49}, "可用保证金不足,需要：", false},
        {"1", {49}, ",是否继续？", true},
        {"0", {47, 49}, "可用不足或调可用服务失败共[2]条。", false},
        {"1", {47, 49}, "可用不足或调可用服务失败共[2]条,是否继续？", true},
    };
    for (const auto& c : cases) {
        bo_.exec(u"update tsysparameter set vc_value = '%1' where l_serial_no = 70008"_qs.arg(QLatin1String(c.parameter)));
        // The parameter is read from the cache, so each case refreshes it before its monitor
        // opens.
        RefreshMemStore(u"tsysparameter"_qs);
        TfrmPreEntrust m(nullptr);
        m.show();
        QApplication::processEvents();
        m.chkUnTrigger->setChecked(false);
        for (int serial : c.ticked)
            m.ToggleRow(RowOf(m, serial));
        // Declined where it asks: nothing is sent either way.
        const QStringList asked = testing_support::RefuseBoxesDuring([&] { m.LaunchManualPreEntrusts(); });
        ASSERT_EQ(asked.size(), 1) << c.parameter << " " << asked.join(u'/').toStdString();
        EXPECT_TRUE(asked[0].contains(QString::fromUtf8(c.asked))) << c.parameter << " " << asked[0].toStdString();
        // The same answer, a refusal, is given in all four cases. What differs is whether the box
        // asks, and it asks with the parameter at 1.
        EXPECT_EQ(asked[0].contains(u"是否继续"_qs), c.mayGoOn) << asked[0].toStdString();
        // Counts both serials whether they were ticked or not: 2 means that neither has left
        // status 1.
        EXPECT_EQ(bo_.office()
                      .database()
                      .scalar(u"select count(*) from tfuturepreentrust where l_serial_no in (47, 49) and c_status = '1'"_qs)
                      .toInt(),
                  2);
    }
}

TEST_F(Monitor, TheLiteMonitorSaysSoBeforeAskingWhenNoRowQualifies)
{
    TfrmPreEntrustLite m(nullptr);
    m.show();
    QApplication::processEvents();
    m.chkUnTrigger->setChecked(false);
    // A completed row qualifies for none of the four actions, so this one tick serves them all,
    // and no action changes it for the next.
    m.ToggleRow(RowOf(m, 43));  // completed
    const struct {
        std::function<void()> act;
        const char* said;
    } cases[] = {
        {[&] {
             int r = 0;
             m.PausePreEntrusts(r);
         },
         "没有可以暂停的记录。"},
        {[&] { m.btnActiveClick(); }, "没有可以激活的记录。"},
        {[&] { m.CancelPreEntrusts(); }, "没有可以撤销的记录。"},
        {[&] { m.LaunchManualPreEntrusts(); }, "没有可以下手工委托的记录。"},
    };
    for (const auto& c : cases) {
        const QStringList said = testing_support::RefuseBoxesDuring(c.act);
        // Exactly one box shows that the reason replaces the confirmation and does not follow it.
        ASSERT_EQ(said.size(), 1) << c.said;
        EXPECT_TRUE(said[0].contains(QString::fromUtf8(c.said))) << said[0].toStdString();
    }
    // A triggered single whose entrusts all finished is left out of a Lite cancel.
    bo_.exec(u"update tentrusts set c_entrust_status = '7' where l_entrust_serial_no in (12342, 12521, 12522)"_qs);
    // 43 was still ticked, so this toggle removes it and the next one leaves 48 as the single
    // candidate.
    m.ToggleRow(RowOf(m, 43));
    m.ToggleRow(RowOf(m, 48));
    const QStringList said = testing_support::RefuseBoxesDuring([&] { m.CancelPreEntrusts(); });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(u"没有可以撤销的记录。"_qs)) << said[0].toStdString();
}

TEST_F(Monitor, TheBatchWindowFollowsItsBatchAndItsButtons)
{
    TfrmPreEntrust m(nullptr);
    m.show();
    QApplication::processEvents();
    m.chkUnTrigger->setChecked(false);
    ASSERT_TRUE(m.BatchInfos().contains(u"12350"_qs));
    // A copy, so the statuses set below do not touch the monitor's own entry. The window is given
    // its address and reads later changes through it, so info is declared before the window and
    // outlives it.
    PBatchPreEntrustInfo info = m.BatchInfos()[u"12350"_qs];
    TfrmPreBatchExecute w(&m);
    // The columns are the batch status, whether the stop button works, its caption and whether the
    // cancel button works. The caption names what a click would do: 暂停 for a waiting batch, 激活 for
    // a paused one. Status 7 behaves like 1. Status 6 can still be cancelled but not stopped or
    // activated.
    const struct {
        const char* status;
        bool stop;
        const char* caption;
        bool cancel;
    } cases[] = {{"1", true, "暂停", true},  {"4", true, "激活", true}, {"2", false, "激活", false},
                 {"6", false, "激活", true}, {"7", true, "暂停", true}, {"3", false, "暂停", false}};
    for (const auto& c : cases) {
        info.Status = QLatin1String(c.status);
        w.SetBatchInfo(&info);
        w.ShowBatchInfo();
        EXPECT_EQ(w.btnStop->isEnabled(), c.stop) << c.status;
        EXPECT_EQ(w.btnStop->text(), QString::fromUtf8(c.caption)) << c.status;
        EXPECT_EQ(w.btnTermination->isEnabled(), c.cancel) << c.status;
    }
    EXPECT_EQ(w.edtStartPrice->text(), u"3,930.00"_qs);
    EXPECT_EQ(w.edtTotalNum->text(), u"3"_qs);
    EXPECT_FALSE(w.QryBatchEntrust().Active()) << "no launched serials, no list";

    // Launched entrusts: "委托" and the status caption, a revoke cause after two blanks.
    bo_.exec(u"update tentrusts set vc_revoke_cause = '超时' where l_entrust_serial_no = 12341"_qs);
    // Changed in info without another SetBatchInfo: the window looks at the same object and finds
    // the serials on its next load.
    info.Serials = u"12341,12342"_qs;
    w.LoadBatchEntrusts();
    ASSERT_EQ(w.QryBatchEntrust().RecordCount(), 2);
    // The list is loaded a second time between the passes. Titles, their order and the pixel
    // widths must be the same after it, so a reload neither brings hidden columns back nor resizes
    // the shown ones.
    for (int read = 0; read < 2; ++read) {
        QStringList columns;
        for (int c = 0; c < w.dbgBatchEntrust->model()->columnCount(); ++c)
            if (!w.dbgBatchEntrust->isColumnHidden(c))
                columns << w.dbgBatchEntrust->model()->headerData(c, Qt::Horizontal).toString() + u':' +
                               QString::number(w.dbgBatchEntrust->columnWidth(c));
        EXPECT_EQ(columns, QStringList({u"委托序号:67"_qs, u"信息:532"_qs})) << "read " << read + 1;
        w.LoadBatchEntrusts();
    }
    w.QryBatchEntrust().First();
    EXPECT_EQ(w.QryBatchEntrust().FieldByName(u"vc_entrust_info"_qs).AsString(), u"委托已成  超时"_qs);
    w.QryBatchEntrust().Next();
    EXPECT_EQ(w.QryBatchEntrust().FieldByName(u"vc_entrust_info"_qs).AsString(), u"委托待报"_qs);

    // The spin value sets the timer, 0 gives no ticks.
    w.chkPreEntrust->setChecked(true);
    EXPECT_EQ(w.tmrPreEntrust->interval(), 60000);
    EXPECT_TRUE(w.tmrPreEntrust->isActive());
    // An interval of 0 would make a running QTimer fire on each pass of the event loop, so the
    // timer has to be stopped for 0 and not merely set to it.
    w.sePreEntrust->setValue(0);
    EXPECT_FALSE(w.tmrPreEntrust->isActive());

    // Activate through the window: accepted, the monitor's reload runs.
    info = m.BatchInfos()[u"12350"_qs];
    w.SetBatchInfo(&info);
    w.ShowBatchInfo();
    int reloads = 0;
    // Counts the reloads asked for, so the case sees one request for the accepted activation
    // without depending on what a reload shows.
    w.FOnRefresh = [&] { ++reloads; };
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    EXPECT_EQ(w.ActivateBatch(), 0);
    EXPECT_EQ(seen, QStringList{u"确认要激活？"_qs});
    EXPECT_EQ(reloads, 1);
    // A cancel that went through disables 撤销 whatever the status.
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    w.btnTerminationClick();
    EXPECT_FALSE(w.btnTermination->isEnabled());
    // 50 is the row whose status shows the cancel of the batch in the database, beside the
    // button's state in the window.
    EXPECT_EQ(bo_.office().database().scalar(u"select c_status from tfuturepreentrust where l_serial_no = 50"_qs).toString(),
              u"5"_qs);
}

TEST_F(Monitor, TheAdvancedDialogInAccountModeOneAndItsReset)
{
    TfrmSearchDefinePreEntrust d(nullptr);
    ASSERT_EQ(d.AccountMode, 1);
    // In account mode 1 the unit picker is hidden and the entrust-type picker takes its column, so
    // the dialog has no gap.
    EXPECT_TRUE(d.bcAsset->isHidden());
    EXPECT_EQ(d.bcdEntrustType->x(), 24) << "in the unit picker's column";
    QStringList codes;
    // An item starts with its code, followed by a bar; the part before the bar is what SetValue
    // takes and Items returns.
    for (const QString& item : d.bcdctnry1->Items())
        codes << item.section(u'|', 0, 0);
    EXPECT_EQ(codes, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    EXPECT_TRUE(d.Items().Statuses.isEmpty()) << "nothing preselected";
    d.bcdctnry1->SetValue(u"1,4"_qs);
    d.bcfnd->SetValue(u"3"_qs);
    // Called directly, because the case checks what the handler does: the chosen account is passed
    // on to the unit picker, even while that one is hidden.
    d.bcfndChange();
    EXPECT_EQ(d.bcAsset->FundIds, u"3"_qs);
    EXPECT_EQ(d.Items().Statuses, u"1,4"_qs);
    d.btnResetClick();
    EXPECT_TRUE(d.Items().Statuses.isEmpty());
    EXPECT_TRUE(d.Items().Accounts.isEmpty());
}

TEST_F(Monitor, TheBatchCloseOutPercentageIsFromZeroToAHundred)
{
    TfrmBatchPCRatio d;
    const struct {
        const char* typed;
        bool passes;
        const char* message;
    } cases[] = {{"100", true, ""},
                 {"0", true, ""},
                 {"101", false, "批量平仓百分比不能大于[100]"},
                 {"-1", false, "批量平仓百分比不能小于[0]"},
                 {"", true, ""}};
    for (const auto& c : cases) {
        // Emptied before each case. The passing cases expect an empty message, and one left by the
        // case before would otherwise be taken for theirs.
        d.CheckMessage.clear();
        d.edtRatio->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(d.CheckConditions(), c.passes) << c.typed;
        EXPECT_EQ(d.CheckMessage, QString::fromUtf8(c.message)) << c.typed;
    }
    // The last case left the field empty, so this reads the ratio of an empty text.
    EXPECT_EQ(d.Ratio(), 0) << "empty reads 0";
    EXPECT_EQ(d.lblTitle->text(), u"设置批量平仓百分比"_qs);
    EXPECT_EQ(d.edtRatio->MaxLength(), 3);
    d.edtRatio->setText(u"50"_qs);
    d.btnResetClick();
    EXPECT_TRUE(d.edtRatio->text().isEmpty());
    // 101 keeps the dialog open with its message.
    d.edtRatio->setText(u"101"_qs);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    // Pressing OK with 101 shows the message and sets no result. 0 is the result of a dialog that
    // was not closed, so the operator can correct the number.
    d.btnOkClick();
    EXPECT_EQ(seen, QStringList{u"批量平仓百分比不能大于[100]"_qs});
    EXPECT_EQ(d.result(), 0);
}

// ---- the view of the launched entrusts on the module's store --------------------------------

TEST_F(Monitor, TheLeafListsTheTickedPreEntrustsEntrustsByWholeSerials)
{
    // Two more "J" entrusts of hers: 88 and 889, beside the seeded 12341 and 12342.
    for (const char* serial : {"88", "889"})
        bo_.exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                                "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                                "vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                                "c_entrust_status, c_launch_flag, c_invest_type) values (%1, cast(strftime('%Y%m%d', "
                                "'now', 'localtime') as integer), 93000, 99, 3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701', "
                                "'V', '2', 3900, 1, '9', 'J', 'a')")
                     .arg(QLatin1String(serial)));
    std::unique_ptr<TfrmFuturePreEntrustViewRoot> root(CreatePreEntrustViewRoot(nullptr));
    root->show();
    TfrmFuturePreEntrustViewLeaf* leaf = root->PreLeaf();
    // The view loads asynchronously. The empty list below says something just because the load is
    // over by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaf->Registered(); }, 20000)) << "the first load";
    EXPECT_EQ(leaf->cdsMain->RecordCount(), 0) << "no selection, no rows";

    // Pairs a pre-entrust's batch number with the serials of its entrusts. The batch number comes
    // back in the L_PRE_BATCH_SERIAL_NO column: 889 belongs to 500, the two seeded ones to 12348.
    // 88 is in the table but in no pair, and would slip in if the serials were compared as parts
    // of a text.
    TPreEntrustSelection selection{{12348, u"12341,12342"_qs}, {500, u"889"_qs}};
    root->SelectionSerials = u"12341,12342,889"_qs;
    root->SelectedPreEntrusts = &selection;
    root->ReloadLeaf(nullptr);
    QStringList listed;
    for (leaf->cdsMain->First(); !leaf->cdsMain->Eof(); leaf->cdsMain->Next())
        listed << leaf->cdsMain->FieldByName(u"l_entrust_serial_no"_qs).AsString() + u"/"_qs +
                      leaf->cdsMain->FieldByName(u"L_PRE_BATCH_SERIAL_NO"_qs).AsString();
    // Sorted because the case makes no claim about the order in which the leaf lists its rows.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"12341/12348"_qs, u"12342/12348"_qs, u"889/500"_qs}))
        << "every status (the root's reload clears the hidden boxes), 88 is not 889";

    // What the grid paints for 889 (withdrawn, nothing dealt): the status's icon in "委", not its
    // code, and the empty ratio bar under "成交%".
    root->resize(1400, 600);
    QApplication::processEvents();
    QTableView* grid = leaf->grdMain;
    ASSERT_TRUE(leaf->cdsMain->Locate(u"l_entrust_serial_no"_qs, 889));
    const int row = leaf->cdsMain->RecNo() - 1;
    // Returns a picture of one cell of 889. The events after the scroll let the viewport settle
    // before it is grabbed, and the cell's place is asked for after that.
    const auto painted = [&](const char* Field) {
        const QModelIndex at = grid->model()->index(row, leaf->ColumnOf(QString::fromLatin1(Field)));
        grid->scrollTo(at);
        QApplication::processEvents();
        return grid->viewport()->grab(grid->visualRect(at)).toImage();
    };
    // Every opaque pixel of the skin picture, drawn into a clear 16-pixel band, is on the cell at Left.
    const auto shows = [](const QImage& Cell, int Left, const std::function<void(QPainter&)>& Draw) {
        QImage expected(Cell.width(), 16, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter p(&expected);
        Draw(p);
        p.end();
        const int top = (Cell.height() - 16) / 2;
        int opaque = 0, same = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = Left; x < std::min(Left + 16, Cell.width()); ++x)
                if (qAlpha(expected.pixel(x, y)) == 255) {
                    ++opaque;
                    same += Cell.pixel(x, top + y) == expected.pixel(x, y);
                }
        return std::pair{opaque, same};
    };
    EXPECT_EQ(leaf->cdsMain->FieldByName(u"c_entrust_status"_qs).AsString(), u"9"_qs);
    QString icon, text;
    GetStateIconText(u"1002"_qs, u"9"_qs, icon, text);
    const QImage status = painted("c_entrust_status");
    // The icon is expected in the middle of the cell: a width of 40 gives 12. The expected picture
    // is drawn at the same offset, so both are compared at equal x.
    const int left = (status.width() - 16) / 2;
    const auto [iconPixels, iconShown] = shows(
        status, left, [&](QPainter& p) { DrawSkinImage(icon.toLatin1().constData(), left, 0, &p); });
    // Makes the comparison below mean something: a picture that drew nothing would give 0 of 0 and
    // pass.
    EXPECT_GT(iconPixels, 8) << icon.toStdString();
    EXPECT_EQ(iconShown, iconPixels) << "the icon of 已撤";
    const QImage ratio = painted("en_totaldeal_ratio");
    const auto [barPixels, barShown] = shows(
        ratio, 0, [&](QPainter& p) { DrawSkinImageTiled("png.ins.rationone", &p, QRect(0, 0, ratio.width(), 16)); });
    EXPECT_GT(barPixels, 20);
    EXPECT_EQ(barShown, barPixels) << "the bar's undealt part from the left edge";
    // Its price by the contract's tick and its price type by name, as the grid draws them.
    const auto drawn = [&](const char* Field) {
        const QModelIndex at = grid->model()->index(row, leaf->ColumnOf(QString::fromLatin1(Field)));
        grid->scrollTo(at);
        return testing_support::DrawnIn(grid, at).text;
    };
    EXPECT_EQ(drawn("en_entrust_price"), u"3,900.0"_qs);
    EXPECT_EQ(drawn("c_price_type"), u"限价"_qs);
    EXPECT_EQ(drawn("vc_stock_name"), u"沪深300指数期货2701"_qs) << "its name whole";
    EXPECT_EQ(leaf->HintCache().RecordCount(), 3);

    // A local insertion of the view's flags: listed with the number of its pre-entrust; one
    // outside the selection is not, and leaves the last batch alone.
    selection.push_back({700, u"77001"_qs});
    root->SelectionSerials += u",77001"_qs;
    root->SyncFilter();
    // Both entrusts are alike except for their numbers, so the selection alone decides. The batch
    // number equals the serial, which lets LastBatchNo tell whose insertion was taken: 77001 and
    // not 77002.
    for (int serial : {77001, 77002}) {
        orders::RSubscribeData d;
        d.l_entrust_serial_no = serial;
        d.l_batch_serial_no = serial;
        d.vc_inter_code = u"IF2701ZJ"_qs;
        d.vc_report_code = u"IF2701"_qs;
        d.c_market_no = u"7"_qs;
        d.c_entrust_direction = u"V"_qs;
        d.en_entrust_amount = 1;
        d.en_entrust_price = 3900;
        d.c_price_type = u"0"_qs;
        d.l_fund_id = 3;
        d.l_asset_id = 31;
        d.c_launch_flag = u"K"_qs;
        d.c_entrust_status = u"1"_qs;
        orders::SubscribeEntrustData(&d, 0, u"1"_qs);
    }
    // The insertion reaches the list through the event loop, so the case waits for it. The
    // successful Locate also makes that row current for the next check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaf->cdsMain->Locate(u"l_entrust_serial_no"_qs, 77001); }, 20000));
    EXPECT_EQ(leaf->cdsMain->FieldByName(u"L_PRE_BATCH_SERIAL_NO"_qs).AsInteger(), 700);
    EXPECT_EQ(leaf->LastBatchNo(), 77001);
    EXPECT_FALSE(leaf->cdsMain->Locate(u"l_entrust_serial_no"_qs, 77002));
    // Ends the view while selection still exists; by declaration order the vector would be
    // destroyed first.
    root.reset();
}

// Another view of the desk whose load holds the store until the test lets it end.
class THeldLoad : public QObject {
public:
    bool event(QEvent* e) override
    {
        // The event's type is taken from an instance, so the comparison holds whatever number the
        // type has. Other events go on to QObject.
        if (e->type() != orders::TEntrustStoreLoadedEvent().type())
            return QObject::event(e);
        arrived = true;
        return true;
    }
    bool arrived = false;
};

TEST_F(Monitor, TheLeafFollowsALoadThatAnotherViewStarted)
{
    // The compact desk's entrust page loads as the monitor opens and its row is ticked: the
    // store refuses both the trunk's load and the leaf's fill while that load runs.
    orders::InitEntrustStoreInstance();
    THeldLoad other;
    orders::TRefreshEntrustInfo request;
    request.LaunchFlags = u"KF"_qs;
    ASSERT_TRUE(orders::EntrustStore()->RefreshData(&other, &request));
    std::unique_ptr<TfrmFuturePreEntrustViewRoot> root(CreatePreEntrustViewRoot(nullptr));
    root->show();
    TPreEntrustSelection selection{{12348, u"12341,12342"_qs}};
    root->SelectionSerials = u"12341,12342"_qs;
    root->SelectedPreEntrusts = &selection;
    root->ReloadLeaf(nullptr);
    TfrmFuturePreEntrustViewLeaf* leaf = root->PreLeaf();
    EXPECT_EQ(leaf->cdsMain->RecordCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.arrived; }, 20000)) << "the other view's load";
    // Still empty after the event has arrived, because its arrival does not free the store. This
    // keeps the wait below from passing on rows that were there earlier.
    EXPECT_EQ(leaf->cdsMain->RecordCount(), 0);
    // Frees the store in place of the other view. From here the leaf has to fill by itself, since
    // the case asks for no further reload.
    orders::EntrustStore()->OnDataLoaded();
    EXPECT_TRUE(QTest::qWaitFor([&] { return leaf->Registered() && leaf->cdsMain->RecordCount() == 2; }, 20000))
        << "its two entrusts once the store is free: " << leaf->cdsMain->RecordCount();
    root.reset();
}

// The monitor opens while another view's load holds the store (an earlier session's day file
// makes that load short): the trunk's turn after it is its first load, not one too soon after a
// load that never ran, so its list and then its leaf fill without a refresh of the operator's.
TEST_F(Monitor, TheMonitorOpenedDuringAnotherViewsLoadFillsWhenItEnds)
{
    orders::InitEntrustStoreInstance();
    THeldLoad other;
    orders::TRefreshEntrustInfo request;
    request.LaunchFlags = u"KF"_qs;
    ASSERT_TRUE(orders::EntrustStore()->RefreshData(&other, &request));
    std::unique_ptr<TfrmFuturePreEntrustViewRoot> root(CreatePreEntrustViewRoot(nullptr));
    // Set before the window is shown, so the trunk's first attempt already sees the fixed time.
    // With a clock that stands still, a refused attempt counted as a load would make the next one
    // too early for good.
    root->PreTrunk()->SetClock([] { return qint64(5000000); });  // no refresh interval passes
    TPreEntrustSelection selection{{12348, u"12341,12342"_qs}};
    // Here the selection is in place before show() and no reload is asked for, so the list can
    // fill through the trunk's own load alone.
    root->SelectionSerials = u"12341,12342"_qs;
    root->SelectedPreEntrusts = &selection;
    root->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.arrived; }, 20000)) << "the other view's load";
    EXPECT_EQ(root->PreTrunk()->GetCursorMode(), 0) << "the refused load counts as none";
    orders::EntrustStore()->OnDataLoaded();
    TfrmFuturePreEntrustViewLeaf* leaf = root->PreLeaf();
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->PreTrunk()->GetCursorMode() > 0 && leaf->Registered(); }, 20000))
        << "the trunk loaded " << root->PreTrunk()->GetCursorMode() << " times";
    root.reset();
}

// ---- the plug-in's exports by name --------------------------------------------------------

TEST_F(Monitor, TheExportsMakeAndFreeTheirOwnRootsOnly)
{
    const QString lib = QCoreApplication::applicationDirPath() + u"/libfuturesdeal.so"_qs;
    // RTLD_NOW resolves the library's symbols at once, so a missing one fails here with a message
    // and not later at a call. RTLD_LOCAL keeps its names out of the global lookup; they are
    // reached through the handle.
    void* h = dlopen(lib.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    using Make = void* (*)(const char16_t*, QWidget*);
    using Free = void (*)(QObject*);
    // dlsym finds a function by name and knows nothing of its parameters. The casts have to agree
    // with the exports' real signatures, as the compiler cannot check them.
    auto make = reinterpret_cast<Make>(dlsym(h, "ExportFutEntrustFormByLaunchFlag_27"));
    auto free = reinterpret_cast<Free>(dlsym(h, "FreeExportFutEntrustForm"));
    auto makeLite = reinterpret_cast<Make>(dlsym(h, "ExportFutEntrustFormByLaunchFlag_40"));
    auto freeFull = reinterpret_cast<Free>(dlsym(h, "FreeExportFutEntrustForm_26"));
    auto makeByName = reinterpret_cast<Make>(dlsym(h, "ExportFutEntrustFormByLaunchFlag"));
    ASSERT_TRUE(make && free && makeLite && freeFull && makeByName);
    QWidget owner;
    auto* root = static_cast<QWidget*>(make(u"JK", &owner));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->windowTitle(), u"预埋单委托查询_Root"_qs);
    // A QPointer becomes null when its widget is deleted, so the checks below can ask whether a
    // root was freed without touching freed memory.
    QPointer<QWidget> made(root), lite(static_cast<QWidget*>(makeLite(u"J", &owner)));
    ASSERT_TRUE(lite);
    // the plain name belongs to the entrust views: their Lite root, freed by the plain free
    QPointer<QWidget> entrusts(static_cast<QWidget*>(makeByName(u"FKJ", &owner)));
    ASSERT_TRUE(entrusts);
    EXPECT_EQ(entrusts->windowTitle(), u"委托查询_Root"_qs);
    entrusts->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entrusts->isVisible(); }, 5000));
    QWidget other;
    free(&other);  // another class: left alone
    // The order matters: both foreign roots are first offered to the full pair's free function,
    // which must leave them, and go to the plain one afterwards, which must delete them.
    freeFull(lite);
    freeFull(entrusts);
    EXPECT_TRUE(lite) << "the full pair leaves the Lite root alone";
    EXPECT_TRUE(entrusts) << "and the entrust views' roots";
    free(root);
    EXPECT_FALSE(made);
    free(lite);
    EXPECT_FALSE(lite);
    free(entrusts);
    EXPECT_FALSE(entrusts);
    // A null pointer has to be accepted without effect.
    free(nullptr);
    // Left loaded, as the main program keeps its plug-ins.
}

}  // namespace

TEST_F(Monitor, TheLeafShowsItsOwnTitlesAfterOpenRefreshAndReopen)
{
    // No trunk row chosen: every entrust listed, so with its code, name and direction. The full
    // and the compact list are kept apart: a reopen of one never takes the other's columns.
    const struct {
        bool Lite;
        QStringList Titles;
    } cases[] = {
        {false, {u"委托序号"_qs, u"预埋单序号"_qs, u"委"_qs,       u"状态"_qs,     u"合约代码"_qs, u"合约名称"_qs,
                 u"帐户名称"_qs, u"单元名称"_qs,   u"投资类型"_qs, u"委托方向"_qs, u"成交%"_qs,    u"委托数量"_qs,
                 u"委托价格"_qs, u"价格类型"_qs,   u"成交数量"_qs, u"成交均价"_qs, u"撤单数量"_qs, u"市场"_qs,
                 u"委托时间"_qs, u"币种"_qs,       u"修改状态"_qs, u"说明"_qs}},
        {true,
         {u"委托序号"_qs, u"预埋单序号"_qs, u"委"_qs,       u"状态"_qs,     u"合约代码"_qs, u"合约名称"_qs, u"买卖"_qs,
          u"开平"_qs,     u"成交%"_qs,      u"委托数量"_qs, u"委托价格"_qs, u"成交数量"_qs, u"成交均价"_qs, u"撤单数量"_qs,
          u"委托时间"_qs, u"修改状态"_qs,   u"说明"_qs,     u"账户名称"_qs, u"单元名称"_qs, u"市场"_qs,     u"投资类型"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lite ? "lite" : "full");
        // The first root is destroyed at the end of its pass, so the second is built from scratch
        // and shows whether anything kept from the first changes its columns. The compact views
        // follow the full ones for the same reason.
        for (const char* step : {"open", "reopen"}) {
            SCOPED_TRACE(step);
            std::unique_ptr<TfrmFuturePreEntrustViewRoot> root(CreatePreEntrustViewRoot(nullptr, c.Lite));
            root->resize(1400, 600);
            root->show();
            TfrmFuturePreEntrustViewLeaf* leaf = root->PreLeaf();
            ASSERT_TRUE(QTest::qWaitFor([&] { return leaf->Registered(); }, 20000)) << "the first load";
            QStringList expected = c.Titles;
            // The unit's name is not shown in account mode 1, so it is taken out of the expected
            // list according to the mode the leaf reports.
            if (leaf->AccountMode() == 1)
                expected.removeAll(u"单元名称"_qs);
            EXPECT_EQ(testing_support::ShownTitles(leaf->grdMain), expected);
            TPreEntrustSelection selection{{12348, u"12341,12342"_qs}};
            root->SelectionSerials = u"12341,12342"_qs;
            root->SelectedPreEntrusts = &selection;
            root->ReloadLeaf(nullptr);
            root->actF5Execute();
            QApplication::processEvents();
            // The refresh must keep the two selected entrusts. Without this check the title
            // comparison after it could pass on an empty list.
            EXPECT_EQ(leaf->cdsMain->RecordCount(), 2);
            EXPECT_EQ(testing_support::ShownTitles(leaf->grdMain), expected) << "after a refresh";
        }
    }
}
