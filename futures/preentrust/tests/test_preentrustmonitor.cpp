// The pre-entrust monitor: its condition, the fold of a batch, the words of a row, the
// monitor over a real back office as lina, the view of the launched entrusts on the module's
// entrust store, and the exports of the futures plug-in found by name.

#include "futures/preentrust/frmfuturepreentrustview.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "futures/preentrust/preentrusttexts.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace futures;

const QString kSoh(QChar(0x01));

// ---- the condition -----------------------------------------------------------------------

TEST(PreEntrustCondition, BoxesDialogValuesAndAQuote)
{
    const QString head = u"tfuturepreentrusts=tfuturepreentrusts"_qs + kSoh;
    const QString tail = kSoh + u"l_operator_no =3"_qs;
    TPreEntrustSearchItems quoted;
    quoted.Contract = u"IF'2701"_qs;
    quoted.Accounts = u"3,4"_qs;
    quoted.Types = u"1"_qs;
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
    ticks.PriceMode = u"2"_qs;
    ticks.OffsetPrice = 0.4;
    TPreEntrustTextRow noOffset = ticks;
    noOffset.OffsetPrice = 0;
    TPreEntrustTextRow opening = row("1", "1");
    opening.Direction = u"V"_qs;
    opening.CloseType = u"1"_qs;
    TPreEntrustTextRow closing = opening;
    closing.Direction = u"W"_qs;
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
        bool handled = false;
        EXPECT_EQ(PreEntrustFieldText(QLatin1String(c.field), c.r, c.tick, Caption, false, handled), c.text) << c.field;
        EXPECT_TRUE(handled) << c.field;
    }
    bool handled = false;
    EXPECT_EQ(PreEntrustFieldText(u"c_entrust_direction"_qs, closing, 0.2, Caption, true, handled), u"卖出"_qs);
    EXPECT_EQ(PreEntrustFieldText(u"c_entrust_direction2"_qs, closing, 0.2, Caption, true, handled), u"平仓"_qs);
    TPreEntrustTextRow priced = row("1", "1");
    priced.EntrustPrice = 3912.4;
    EXPECT_EQ(PreEntrustFieldText(u"en_entrust_price"_qs, priced, 0.2, Caption, true, handled), u"3912.4"_qs);
    EXPECT_EQ(GetModifyStatusName(u"c"_qs), u"新单废单"_qs);
    EXPECT_EQ(GetModifyStatusName(u"x"_qs), u"x"_qs);
}

TEST(PreEntrustTexts, SerialsAreWholeItems)
{
    EXPECT_FALSE(SerialInList(12, u"123,45"_qs)) << "12 is not 123";
    EXPECT_TRUE(SerialInList(123, u"12,123"_qs));
    EXPECT_FALSE(SerialInList(0, u"0,5"_qs));
    EXPECT_EQ(WithoutZeroSerials(u"5,0,6,0"_qs), u"5,6"_qs);
}

// ---- over the back office as lina ----------------------------------------------------------

class Monitor : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tentruststockholder,tdictionary,tpriceinterval"));
    }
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
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b.Completed, 1);
    EXPECT_EQ(b.TriggeredCount, 1);
    EXPECT_EQ(Shown(m, RowOf(m, 41), "vc_trigger_condition"), u"触发时间：09:30:00"_qs);
    EXPECT_EQ(Shown(m, RowOf(m, 47), "vc_trigger_condition"), u"手工触发"_qs);
    EXPECT_EQ(Shown(m, RowOf(m, 43), "en_entrust_price"), u"最新价2价位"_qs);

    // Only "已暂停": the paused time condition alone of hers.
    m.chkPause->setChecked(true);
    EXPECT_EQ(m.Rows().RecordCount(), 1);
    EXPECT_EQ(RowOf(m, 41), 0);

    // "撤销" of the triggered single follows its one working entrust.
    m.chkPause->setChecked(false);
    const int single = RowOf(m, 48);
    ASSERT_GE(single, 0);
    m.dbgPreEntrust->setCurrentIndex(m.dbgPreEntrust->model()->index(single, 1));
    EXPECT_TRUE(m.kwbtbtnDel->isEnabled());
    bo_.exec(u"update tentrusts set c_entrust_status = '7' where l_entrust_serial_no = 12342"_qs);
    m.dbgPreEntrust->setCurrentIndex(m.dbgPreEntrust->model()->index(RowOf(m, 41), 1));
    EXPECT_TRUE(m.kwbtbtnDel->isEnabled()) << "paused";
    m.dbgPreEntrust->setCurrentIndex(m.dbgPreEntrust->model()->index(single, 1));
    EXPECT_FALSE(m.kwbtbtnDel->isEnabled()) << "both of its entrusts finished";
}

TEST_F(Monitor, TheBackOfficeAnswersOnlyTheCaller)
{
    const auto open = [](const QString& name, const QString& condition) {
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetQueryName(name);
        ds->SetQueryCondition(condition);
        ds->Open();
        return ds;
    };
    TPreEntrustSearchItems quoted;
    quoted.Contract = u"IF2701ZJ' or '1'='1"_qs;
    EXPECT_EQ(open(u"FuturePreEntrust"_qs, PreEntrustCondition({}, u"3"_qs, &quoted))->RecordCount(), 0)
        << "a quote in a value stays inside its text";
    TPreEntrustSearchItems contract;
    contract.Contract = u"IF2709ZJ"_qs;
    EXPECT_EQ(open(u"FuturePreEntrust"_qs, PreEntrustCondition({}, u"3"_qs, &contract))->RecordCount(), 3);
    EXPECT_EQ(open(u"FuturePreEntrust"_qs, PreEntrustCondition({}, u"2"_qs, nullptr))->RecordCount(), 0)
        << "another operator's number narrows her own rows to none";
    auto relate = open(u"FuturePreEntrustRelate"_qs, u"l_entrust_serial_no in (12341,12342,9851)"_qs);
    EXPECT_EQ(relate->RecordCount(), 3);
    ActAs(QStringLiteral("2"));
    EXPECT_EQ(open(u"FuturePreEntrustRelate"_qs, u"l_entrust_serial_no in (12341,12342)"_qs)->RecordCount(), 0)
        << "lina's entrusts are not zhangwei's";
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
                                "'V', '0', 3900, 1, '9', 'J', 'a')")
                     .arg(QLatin1String(serial)));
    std::unique_ptr<TfrmFuturePreEntrustViewRoot> root(CreatePreEntrustViewRoot(nullptr));
    root->show();
    TfrmFuturePreEntrustViewLeaf* leaf = root->PreLeaf();
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaf->Registered(); }, 20000)) << "the first load";
    EXPECT_EQ(leaf->cdsMain->RecordCount(), 0) << "no selection, no rows";

    TPreEntrustSelection selection{{12348, u"12341,12342"_qs}, {500, u"889"_qs}};
    root->SelectionSerials = u"12341,12342,889"_qs;
    root->SelectedPreEntrusts = &selection;
    root->ReloadLeaf(nullptr);
    QStringList listed;
    for (leaf->cdsMain->First(); !leaf->cdsMain->Eof(); leaf->cdsMain->Next())
        listed << leaf->cdsMain->FieldByName(u"l_entrust_serial_no"_qs).AsString() + u"/"_qs +
                      leaf->cdsMain->FieldByName(u"L_PRE_BATCH_SERIAL_NO"_qs).AsString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"12341/12348"_qs, u"12342/12348"_qs, u"889/500"_qs}))
        << "every status (the root's reload clears the hidden boxes), 88 is not 889";
    EXPECT_EQ(leaf->HintCache().RecordCount(), 3);

    // A local insertion of the view's flags: listed with the number of its pre-entrust; one
    // outside the selection is not, and leaves the last batch alone.
    selection.push_back({700, u"77001"_qs});
    root->SelectionSerials += u",77001"_qs;
    root->SyncFilter();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaf->cdsMain->Locate(u"l_entrust_serial_no"_qs, 77001); }, 20000));
    EXPECT_EQ(leaf->cdsMain->FieldByName(u"L_PRE_BATCH_SERIAL_NO"_qs).AsInteger(), 700);
    EXPECT_EQ(leaf->LastBatchNo(), 77001);
    EXPECT_FALSE(leaf->cdsMain->Locate(u"l_entrust_serial_no"_qs, 77002));
    root.reset();
}

// ---- the plug-in's exports by name --------------------------------------------------------

TEST_F(Monitor, TheExportsMakeAndFreeTheirOwnRootsOnly)
{
    const QString lib = QCoreApplication::applicationDirPath() + u"/libfuturesdeal.so"_qs;
    void* h = dlopen(lib.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    using Make = void* (*)(const char16_t*, QWidget*);
    using Free = void (*)(QObject*);
    auto make = reinterpret_cast<Make>(dlsym(h, "ExportFutEntrustFormByLaunchFlag"));
    auto free = reinterpret_cast<Free>(dlsym(h, "FreeExportFutEntrustForm"));
    auto makeLite = reinterpret_cast<Make>(dlsym(h, "ExportFutEntrustFormByLaunchFlag_40"));
    auto freeFull = reinterpret_cast<Free>(dlsym(h, "FreeExportFutEntrustForm_26"));
    ASSERT_TRUE(make && free && makeLite && freeFull);
    QWidget owner;
    auto* root = static_cast<QWidget*>(make(u"JK", &owner));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->windowTitle(), u"预埋单委托查询_Root"_qs);
    QPointer<QWidget> made(root), lite(static_cast<QWidget*>(makeLite(u"J", &owner)));
    ASSERT_TRUE(lite);
    QWidget other;
    free(&other);  // another class: left alone
    freeFull(lite);
    EXPECT_TRUE(lite) << "the full pair leaves the Lite root alone";
    free(root);
    EXPECT_FALSE(made);
    free(lite);
    EXPECT_FALSE(lite);
    free(nullptr);
    // Left loaded, as the main program keeps its plug-ins.
}

}  // namespace
