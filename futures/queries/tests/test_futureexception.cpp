// The abnormal-trading monitor: its rows and tree from scripted replies of the service, the
// back office's counts over the demo day read through the window, the history service for a
// past end date, the caller's operator only, and the risk lines' range check.

#include "futures/queries/futureexception.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/journal.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/backoffice_fixture.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One scripted reply row: kind (1..4), unit, account, contract, measure.
struct TScripted {
    // ScriptedReply counts rows at index kind - 1 in an array of four, so a value outside 1 to 4
    // would write past it.
    int kind;
    // The account's own row carries -1 here; a row of one unit carries that unit's number.
    int asset;
    int fund;
    const char* code;
    double measure;
};

// One dataset's scripted rows on its record.
template <typename T>
void PackScripted(TBiz2Packer& Out, const char* Dataset, double T::*Measure, int Kind, std::initializer_list<TScripted> Rows)
{
    // The dataset is opened before the rows are looked at, so a kind without rows still gives an
    // empty dataset in the reply.
    Out.AddDataset(Dataset);
    TObjectRowPacker packer(&Out, T(), 2);
    for (const TScripted& r : Rows) {
        // The four calls in ScriptedReply pass the same mixed list, and each takes the rows of its
        // own kind out of it.
        if (r.kind != Kind)
            continue;
        T row;
        row.l_asset_id = r.asset;
        row.l_fund_id = r.fund;
        row.l_date = 20261231;
        row.vc_inter_code = QString::fromLatin1(r.code);
        row.vc_stockholder_id = u"F880100003"_qs;
        // The record types name their measure differently, so the caller passes a pointer to the
        // member that r.measure is written to.
        row.*Measure = r.measure;
        packer.Put(row);
    }
}

// The reply as the back office packs it, with the counts written with thousands commas.
QByteArray ScriptedReply(std::initializer_list<TScripted> Rows, int HeaderRows = 1)
{
    // The header counts are made from the rows themselves, so they agree with the datasets that
    // follow.
    int counts[4] = {};
    for (const TScripted& r : Rows)
        ++counts[r.kind - 1];
    TBiz2Packer out;
    out.BeginPack();
    const char* names[] = {"row_selfrealdeal", "row_frequentwithdraw", "row_bigwithdraw", "row_todayopen"};
    // All four header fields are declared before the first value is set through FindField.
    for (const char* f : names)
        out.AddStrField(QLatin1StringView(f), 20);
    // With HeaderRows 2 the same counts are written twice, which makes the malformed reply one
    // test needs.
    for (int h = 0; h < HeaderRows; ++h) {
        // A row is posted only when another one follows: one header row needs no PostRow, two need
        // one.
        if (h > 0)
            out.PostRow();
        // The English locale groups the digits, so a count of 1200 would go out as "1,200" and the
        // reader has to accept the comma.
        for (int k = 0; k < 4; ++k)
            out.FindField(names[k])->SetValue(QLocale(QLocale::English).toString(counts[k]));
    }
    // The datasets follow in the order of the header names, and the kind passed is the place of
    // the name counted from 1.
    PackScripted(out, "selfrealdeal", &OUT_FUEXCEPTION_SELFDEAL::l_self_realdeal, 1, Rows);
    PackScripted(out, "frequentwithdraw", &OUT_FUEXCEPTION_WITHDRAW::l_cancel_number, 2, Rows);
    PackScripted(out, "bigwithdraw", &OUT_FUEXCEPTION_BIGWITHDRAW::l_big_cancel_number, 3, Rows);
    PackScripted(out, "todayopen", &OUT_FUEXCEPTION_OPEN::l_today_open_amount, 4, Rows);
    return servicekit::Bytes(out);
}

// Fixture for operator 4. A test scripts a reply or leaves the back office's own service in place,
// calls Open, clicks a button and reads the outcome through Tree, Rows and messages_.
class ExceptionMonitor : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"4"_qs);
        QDir().mkpath(skin_->dir().file(u"UserData/4"_qs));
        RefreshMemStore(u"tstocktype,tmarketinfo,tfuturesinfo,tstockinfo"_qs);
        // The journal starts empty after the setup's own traffic, because one test reads it whole
        // to see which service was asked.
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        // The window goes before the desk beneath it is torn down. Its callbacks also point at
        // this fixture, so it must not outlive it.
        form_.reset();
        ViewDesk::TearDown();
    }
    void Open()
    {
        // Builds and shows the window without loading anything; a test still has to press a
        // button. Account mode and scripted replies are set before this call where a test needs
        // them.
        form_ = std::make_unique<futures::TfrmFutureException>();
        // Messages are collected instead of shown, so no box blocks the test and an empty list
        // proves that the window stayed silent.
        form_->ShowMessage = [this](const QString& t) { messages_ << t; };
        // Each reading is 3000 later than the one before (3000, 6000, 9000), so two clicks in a
        // row never see the same time.
        form_->Clock = [this] { return now_ += 3000; };
        form_->resize(1200, 700);
        form_->show();
        QCoreApplication::processEvents();
    }
    void Script(const QByteArray& Reply)
    {
        // The handler keeps its own copy of the packet, since the caller passes a temporary that
        // is gone when the button is pressed.
        bo_.services().add(u"svc_fuquery_exception"_qs,
                           [Reply](const ServiceRequest&) { return ServiceReply::carray(Reply); });
    }
    // Each tree row as "caption|ratio text", children after "/".
    QStringList Tree()
    {
        QStringList rows;
        TKWTreeQry* t = form_->kwtrqrybase;
        // A tree that was not loaded gives an empty list, so a failed load shows up as a plain
        // mismatch.
        if (!t->Active())
            return rows;
        // RecordCount and GetVisibleNode go by the rows on view, so everything is unfolded before
        // the walk.
        t->FullExpand(true);
        // The index of the field in the dataset is used as the column of the grid's model.
        const int ratio = t->FieldByName(u"en_exception_ratio"_qs).Index;
        for (int r = 0; r < t->RecordCount(); ++r) {
            // Top rows have level 1 and get no slash; a row of level 4 gets three.
            const TjwTreeNode* n = t->GetRootNode()->GetVisibleNode(r);
            rows << QString(n->Level > 1 ? n->Level - 1 : 0, QLatin1Char('/')) + n->Caption + u"|"_qs +
                        form_->DBGridEh1->model()->index(r, ratio).data().toString();
        }
        return rows;
    }
    // Returns the first match in load order, or null. The pointer goes into form_->Rows, so it
    // should not be kept over another load.
    const futures::TFuExceptionRow* RowOf(const QString& caption, int layer)
    {
        for (const futures::TFuExceptionRow& r : form_->Rows)
            if (r.Caption == caption && r.Layer == layer)
                return &r;
        return nullptr;
    }
    std::unique_ptr<futures::TfrmFutureException> form_;
    QStringList messages_;
    qint64 now_ = 0;
};

TEST_F(ExceptionMonitor, ScriptedRowsGiveRatiosBasesAndTheTreeByKind)
{
    Script(ScriptedReply({
        {1, -1, 3, "M2705DS", 12},   // market 9: 12 / 5
        {1, 31, 3, "M2705DS", 12},   // its unit: the contract row takes the unit
        {2, 31, 3, "IF2701ZJ", 4},   // 4 / 500
        {3, 31, 3, "IF2701ZJ", 50},  // market 7: 50 / 100
        {3, 31, 3, "IC2701ZJ", 0},   // nothing withdrawn: "0%"
        {3, 31, 3, "600028SS", 8},   // no futures market: base 0
        {4, 31, 3, "", 600},         // 600 / 1200 whatever the market
    }));
    // Mode 2 gives rows for the units below the accounts; the next test runs mode 1 and gets none.
    SetAccountMode(2);
    Open();
    // A line of 50 percent, which the contract's ratio of 2.4 passes further down.
    form_->RiskLines.FundSelfReal = 50;
    EXPECT_FALSE(form_->kwqrybase->Active()) << "nothing loads at show";
    form_->btnReflush->click();
    ASSERT_TRUE(form_->kwtrqrybase->Active()) << messages_.join(u"; "_qs).toStdString();
    EXPECT_TRUE(messages_.isEmpty());

    // The names come from the window's own caches, so the test fixes the form "[number-name]" and
    // not the demo names.
    const QString account = u"[3-"_qs + form_->Caches.FundName(3) + u"]"_qs;
    const QString unit = u"[31-"_qs + form_->Caches.AssetName(31) + u"]"_qs;
    const QString market7 = form_->Caches.MarketName(u"7"_qs);
    // An empty name would make the later comparison of the market meaningless, so the test stops
    // here.
    ASSERT_FALSE(market7.isEmpty());
    EXPECT_EQ(form_->Rows.front().Num, 100);
    const QStringList tree = Tree();
    // Self trades have one level more than the other kinds: account, contract, unit. Withdrawals
    // put contract and account into one caption, and the opened lots have no contract at all.
    EXPECT_EQ(tree, (QStringList{
                        u"自成交|"_qs,
                        u"/"_qs + account + u"|240.00%"_qs,
                        u"//[M2705]"_qs + account + u"|240.00%"_qs,
                        u"///"_qs + unit + u"|240.00%"_qs,
                        u"频繁报撤单|"_qs,
                        u"/[IF2701]"_qs + account + u"|0.80%"_qs,
                        u"//"_qs + unit + u"|0.80%"_qs,
                        u"大额报撤单|"_qs,
                        u"/[IF2701]"_qs + account + u"|50.00%"_qs,
                        u"//"_qs + unit + u"|50.00%"_qs,
                        u"/[IC2701]"_qs + account + u"|0%"_qs,
                        u"//"_qs + unit + u"|0%"_qs,
                        u"/[600028]"_qs + account + u"|0.00%"_qs,
                        u"//"_qs + unit + u"|0.00%"_qs,
                        u"日内过度交易|"_qs,
                        u"/"_qs + account + u"|50.00%"_qs,
                        u"//"_qs + unit + u"|50.00%"_qs,
                    }))
        << tree.join(u"\n"_qs).toStdString();

    // The tree column holds each label whole after the connectors of its depth.
    const QFontMetrics metrics(form_->DBGridEh1->font());
    // Section 0 holds the tree, so its width has to cover the indent for the node's level plus the
    // caption.
    const int width = form_->DBGridEh1->header()->sectionSize(0);
    for (int r = 0; r < form_->kwtrqrybase->RecordCount(); ++r) {
        const TjwTreeNode* node = form_->kwtrqrybase->GetRootNode()->GetVisibleNode(r);
        // The text actually drawn is compared, so a caption shortened to fit its cell would fail.
        EXPECT_EQ(testing_support::DrawnIn(form_->DBGridEh1, form_->DBGridEh1->model()->index(r, 0)).text, node->Caption);
        EXPECT_GE(width, TKwGridTreeEx::kIndent * node->Level + metrics.horizontalAdvance(node->Caption))
            << node->Caption.toStdString();
    }

    // Layer follows the depth in the tree: 1 for the section, 2 for the account and 3 for the
    // contract of a self trade.
    const futures::TFuExceptionRow* contract = RowOf(u"[M2705]"_qs + account, 3);
    ASSERT_TRUE(contract);
    EXPECT_DOUBLE_EQ(contract->Ratio, 2.4);
    // The account's row was sent with -1, yet its 12 lots equal the 12 of unit 31, so the contract
    // row takes that unit.
    EXPECT_EQ(contract->AssetId, 31) << "its one unit's lots make the contract's";
    // The arguments after the lines are layer and kind. 2.4 stands for 240 percent and is above
    // the 50 set before the load.
    EXPECT_EQ(futures::ExceptionRowMark(form_->RiskLines, 3, 1, contract->Ratio), futures::TExceptionMark::Red);
    // The same caption stands at layer 2 under both withdrawal kinds, and RowOf returns the one
    // loaded first.
    const futures::TFuExceptionRow* large = RowOf(u"[IF2701]"_qs + account, 2);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Kind, 2) << "the first group row is the frequent one";
    for (const futures::TFuExceptionRow& r : form_->Rows) {
        if (r.Kind == 3 && r.Caption.startsWith(u"[600028]"_qs)) {
            // With no base there is nothing to divide by, and the tree shows "0.00%", unlike the
            // "0%" of a row with nothing withdrawn.
            EXPECT_EQ(r.Base, 0);
        }
        if (r.Kind == 3 && r.Caption.startsWith(u"[IF2701]"_qs)) {
            EXPECT_DOUBLE_EQ(r.Ratio, 0.5);
        }
        // The reply gave no contract for this kind, so market and base come from elsewhere: 600 /
        // 1200 gives the 50.00% in the tree.
        if (r.Kind == 4 && r.Layer != 1) {
            EXPECT_EQ(r.Market, market7);
            EXPECT_EQ(r.Base, 1200);
        }
    }
}

TEST_F(ExceptionMonitor, AccountModeOneShowsNoUnitRowsAndABadReplyLeavesTheWindowAsItWas)
{
    SetAccountMode(1);
    // The self trades stay at 12 / 5 although the unit's 12 lots are sent too: they are not added
    // to the account's row. The large withdrawal has a unit row only, and the account's row is
    // made from it.
    Script(ScriptedReply({{1, -1, 3, "M2705DS", 12}, {1, 31, 3, "M2705DS", 12}, {3, 31, 3, "IF2701ZJ", 50}}));
    Open();
    form_->btnReflush->click();
    const QString account = u"[3-"_qs + form_->Caches.FundName(3) + u"]"_qs;
    EXPECT_EQ(Tree(),
              (QStringList{u"自成交|"_qs, u"/"_qs + account + u"|240.00%"_qs, u"//[M2705]"_qs + account + u"|240.00%"_qs,
                           u"大额报撤单|"_qs, u"/[IF2701]"_qs + account + u"|50.00%"_qs}));

    // Two header rows: no message, the rows of the last load stay.
    Script(ScriptedReply({{3, 31, 3, "IF2701ZJ", 50}}, 2));
    // Clearing the time of the last load keeps the result from depending on the gap since the
    // previous click.
    form_->LastLoadTime = 0;
    form_->btnReflush->click();
    EXPECT_TRUE(messages_.isEmpty());
    // The flag has to drop on the refused path as well as after a good load.
    EXPECT_FALSE(form_->Busy);
    // Had the second reply been taken, the tree would hold two rows, the section and one account,
    // and not five.
    EXPECT_EQ(Tree().size(), 5);

    bo_.office().failService(u"svc_fuquery_exception"_qs, 7, u"服务暂停"_qs);
    form_->LastLoadTime = 0;
    form_->btnReflush->click();
    // The list was still empty after the bad reply, so this one message belongs to the failed
    // service.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(u"期货异常交易查询失败："_qs)) << messages_.front().toStdString();
    EXPECT_FALSE(form_->Busy);
}

TEST_F(ExceptionMonitor, TheBackOfficeCountsTheDemoDayForTheCallerOnly)
{
    // Only the monitor's own demo rows of lina's fund today.
    bo_.exec(u"delete from tentrusts where l_fund_id = 3 and l_entrust_serial_no not between 9871 and 9876"_qs);
    // No reply is scripted in this test: the figures below are counted by the back office over the
    // rows these two deletes leave.
    bo_.exec(u"delete from trealdeal where l_fund_id = 3 and l_deal_no not in (9871, 9872)"_qs);
    Open();
    form_->btnReflush->click();
    ASSERT_TRUE(form_->kwtrqrybase->Active()) << messages_.join(u"; "_qs).toStdString();
    const QString account = u"[3-"_qs + form_->Caches.FundName(3) + u"]"_qs;
    // Starts at -1, so a row that is missing differs from a row that counts zero.
    const auto amount = [&](int kind, int layer) {
        double sum = -1;
        for (const futures::TFuExceptionRow& r : form_->Rows)
            if (r.Kind == kind && r.Layer == layer && r.FundId == 3)
                sum = r.Amount;
        return sum;
    };
    EXPECT_EQ(amount(1, 2), 2) << "two lots bought and sold at one price in one second";
    EXPECT_EQ(amount(2, 2), 4) << "four withdrawn entrusts";
    EXPECT_EQ(amount(3, 2), 1) << "one of them of 300 lots";
    EXPECT_EQ(amount(4, 2), 4) << "the lots opened";
    QStringList sections;
    for (const futures::TFuExceptionRow& r : form_->Rows)
        if (r.Layer == 1)
            sections << r.Caption;
    // Sections without rows are left out of the tree, as the scripted test with two kinds shows,
    // so four captions mean that every kind found something.
    EXPECT_EQ(sections, (QStringList{u"自成交"_qs, u"频繁报撤单"_qs, u"大额报撤单"_qs, u"日内过度交易"_qs}));

    // Another operator named in the request is refused; a caller without rights on fund 3
    // counts nothing of it.
    IN_FUEXCEPTION in;
    // The session belongs to operator 4, so naming 3 must be refused.
    in.l_operator_no = 3;
    TBiz2Packer p;
    PackObject(&in, &p);
    char* out = nullptr;
    int len = 0;
    EXPECT_NE(CallServiceBinary(u"svc_fuquery_exception"_qs, p.GetBuffer(), p.GetLength(), out, len, 60000), 0);
    // out starts as null, so freeing it is harmless even when the refused call returned nothing.
    std::free(out);
    ActAs(u"2"_qs);
    in.l_operator_no = 2;
    // A new packer, because the first one already holds the refused request.
    TBiz2Packer p2;
    PackObject(&in, &p2);
    out = nullptr;
    // This call has to succeed: a refusal would also give no rows of fund 3 and prove nothing
    // about rights.
    ASSERT_EQ(CallServiceBinary(u"svc_fuquery_exception"_qs, p2.GetBuffer(), p2.GetLength(), out, len, 60000), 0);
    TBiz2Unpacker reply;
    reply.Open(out, len);
    std::free(out);
    futures::TFuExceptionLists lists;
    ASSERT_TRUE(futures::ReadExceptionReply(reply, lists));
    for (const auto& list : lists)
        for (const futures::TFuExceptionEntity& e : list)
            EXPECT_NE(e.FundId, 3);
}

TEST_F(ExceptionMonitor, APastEndDateAsksTheHistoryServiceAndAFundListIsKeysOnly)
{
    Open();
    form_->Today = [] { return QDate::currentDate(); };
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The handler is set before the click on btnQuery, because that click opens the dialog and
    // would otherwise wait for an answer.
    testing_support::WhenModalNamed(u"frmFtrSearchFormFutureException"_qs, [&](QWidget* w) {
        auto* d = static_cast<futures::TfrmFtrSearchFormFutureException*>(w);
        d->dtpDateBegin->setDate(yesterday);
        d->dtpDateEnd->setDate(yesterday);
        d->btnOk->click();
    });
    form_->btnQuery->click();
    // The text looked for is part of both service names, so an extra call to the day's service
    // would appear in the list too.
    QStringList services;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service.contains(u"fuquery_exception"_qs))
            services << e.service + u" "_qs + QString::number(e.outcome == u"ok"_qs);
    EXPECT_EQ(services, QStringList{u"svc_hisfuquery_exception 1"_qs});
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u"; "_qs).toStdString();

    // Text that is no list of keys never reaches the statement.
    IN_FUEXCEPTION in;
    in.vc_fund_ids = u"3) or (1=1"_qs;
    TBiz2Packer p;
    PackObject(&in, &p);
    char* out = nullptr;
    int len = 0;
    // The bracket and the "or" would change the statement if the text were pasted into it, so the
    // call must fail.
    EXPECT_NE(CallServiceBinary(u"svc_fuquery_exception"_qs, p.GetBuffer(), p.GetLength(), out, len, 60000), 0);
    std::free(out);
}

TEST_F(ExceptionMonitor, RiskLinesOutsideOneToNinetyNineAreRefusedInOrder)
{
    futures::TfrmFutureExceptionParamSetting dialog;
    // All eight boxes get a valid value first, so only the two changed next can be refused.
    for (TKwEdit* e :
         {dialog.edtFundSelfReal, dialog.edtAssetRealDeal, dialog.edtFundFrequentWithDraw, dialog.edtAssetFrquentWithDraw,
          dialog.edtFundBigWithDraw, dialog.edtAssetBigWithDraw, dialog.edtFundTodayOpen, dialog.edtAssetTodayOpen})
        e->setText(u"50"_qs);
    dialog.edtFundBigWithDraw->setText(u"0"_qs);
    dialog.edtAssetTodayOpen->setText(u"100"_qs);
    QString shown;
    // Gathers the text of the message box and closes it, since CheckValues waits until the box is
    // gone.
    testing_support::WhenModal([&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            shown += l->text();
        w->close();
    });
    EXPECT_FALSE(dialog.CheckValues());
    // Both 0 and 100 are out of range, but the message names the account's large withdrawal line,
    // which comes first in the order of the boxes.
    EXPECT_TRUE(shown.contains(u"账户大额撤单风险线设置需要在[1-99]。"_qs)) << shown.toStdString();

    // Saved lines colour the rows of the window.
    dialog.edtFundBigWithDraw->setText(u"40"_qs);
    // 99 is the highest value accepted.
    dialog.edtAssetTodayOpen->setText(u"99"_qs);
    ASSERT_TRUE(dialog.CheckValues());
    ASSERT_TRUE(dialog.SaveControlValues(dialog.pnlBase));
    // The lines are read back from where the dialog stored them, not from its boxes.
    const futures::TExceptionRiskLines lines = futures::TExceptionRiskLines::Load();
    EXPECT_EQ(lines.FundBigWithDraw, 40);
    EXPECT_EQ(futures::ExceptionRowMark(lines, 2, 3, 0.5), futures::TExceptionMark::Red);
    // The unit's line is 50 and has to be passed, not just reached: 0.5 leaves the row unmarked,
    // 0.51 marks it.
    EXPECT_EQ(futures::ExceptionRowMark(lines, 3, 3, 0.5), futures::TExceptionMark::None);
    EXPECT_EQ(futures::ExceptionRowMark(lines, 3, 3, 0.51), futures::TExceptionMark::Purple);
    futures::TExceptionRiskLines out = lines;
    out.FundBigWithDraw = 100;
    EXPECT_EQ(futures::ExceptionRowMark(out, 2, 3, 5), futures::TExceptionMark::None) << "a stored 100 marks nothing";
}

}  // namespace
