// The bond window's button bar against the demo back office: the dealing desk's dialog on the
// administrator's buy dispensed to zhangwei, confirmed, entered for review and passed by lina,
// refused to its own maker and reversed past the depository's answer; the entry's new, edit
// and reset; the schema link.

#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/tests/interbankdeals.h"
#include "bank/instr/uconnschema.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/ubonddetail.h"

#include "bank/frame/dealgrid.h"
#include "bank/frame/ubuttonbar.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

using bank::TfrmFixedTrade;
using testing_support::RefuseBoxesDuring;

namespace {

class FixedTradeActions : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        AddInterbankDeals(bo_);
        // lina may confirm for others and review (menu 5910 rights "2", "4", "5") and operate 利率债组合's unit.
        bo_.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                                "(3, '5910', '245')"));
        bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                                "vc_rights) values (3, '1', 1, 0, 0, '12'), (3, '2', 1, 12, 0, '12')"));
        // The deals are done with 江城农商银行, in fund 1's template.
        bo_.exec(QStringLiteral("insert or ignore into ttraderivaltemplate (l_fund_id, l_rival_id, vc_entrust_directions, "
                                "c_deliver_settle_type, c_receive_settle_type) values (1, 11, '3,4,5,6', '3', '3')"));
        RefreshMemStore(
            QStringLiteral("tcombi,tasset,tbondproperty,tstockinfo,topmenurights,topfundright,ttraderivaltemplate"));
        SetSysParam(60514, QStringLiteral("2"));
        SetSysParam(60037, QString());
    }
    static QString LineKey() { return QStringLiteral("%1|1|||950201|1|0").arg(Today()); }
    static QString ReviewKey(int serial) { return QStringLiteral("%1|1||%2|950201|1|0").arg(Today()).arg(serial); }
    static QString End() { return testing_support::TestBusinessDate().addDays(3).toString(QStringLiteral("yyyyMMdd")); }
    QString Line()
    {
        return Scalar(QStringLiteral("select l_today_deal_amount || '|' || c_deal_execute_status from "
                                     "tinstructionstock where l_daily_instruction_no = 950201"));
    }
    // The dialog of State on Key: Act runs in it (its boxes read and closed into boxes_); a
    // dialog still open afterwards is cancelled. What ShowFixedTrade answered.
    bool Run(const QString& State, const QString& Key, const std::function<void(TfrmFixedTrade&)>& Act)
    {
        boxes_.clear();
        bool seen = false;
        testing_support::WhenModalNamed(QStringLiteral("frmFixedTrade"), [&](QWidget* dialog) {
            seen = true;
            auto* w = static_cast<TfrmFixedTrade*>(dialog);
            for (const QString& box : RefuseBoxesDuring([&] { Act(*w); }))
                boxes_ << box.section(QLatin1Char('\n'), 0, 0).trimmed();
            if (w->isVisible())
                w->done(mrCancel);
        });
        const bool result = bank::ShowFixedTrade(State, Key, End());
        EXPECT_TRUE(seen);
        return result;
    }
    // zhangwei's deal of Face (万元) on the line under its number, with 江城农商银行.
    static void EnterDeal(TfrmFixedTrade& w, const QString& No, int Face)
    {
        bank::TbsfrmBondDetail* d = w.BondDetail;
        d->bcTradeRival->SetValue(QStringLiteral("11"));
        d->bcTradeRival->Validate();
        d->edtDealNo->SetValue(No);
        d->edtBalance->SetValue(QString::number(Face));
        d->edtBalance->ResetValidation();
        d->edtBalance->Validate();
    }
    QStringList boxes_;
};

TEST_F(FixedTradeActions, ZhangweiConfirmsHisDealAndReversesItPastTheDepositorysAnswer)
{
    ActAs(QStringLiteral("2"));
    EXPECT_TRUE(Run(QStringLiteral("3"), LineKey(), [](TfrmFixedTrade& w) {
        EnterDeal(w, QStringLiteral("TARN-W1"), 20);
        w.ButtonBar->btnDeal->click();
    })) << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("指令成交确认操作成功。")});
    EXPECT_EQ(Line(), QStringLiteral("2000|2"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_deal_amount || '|' || c_cancel_flag from tbankrealdeal where vc_deal_no = "
                                    "'TARN-W1'")),
              QStringLiteral("2000|0"));

    // The depository generated its settlement instruction: a No keeps the deal, a forbidding
    // answer refuses without asking, a Yes reverses it.
    bo_.exec(QStringLiteral("update tbankrealdeal set vc_instrid = 'ZZD-W1', l_instr_date = l_date where vc_deal_no = "
                            "'TARN-W1'"));
    struct Case {
        int answer;
        bool yes;
        QStringList boxes;
        bool result;
        const char* line;
    };
    const Case cases[] = {
        {1, false, {QStringLiteral("结算指令已经生成，是否继续？")}, false, "2000|2"},
        {-1, false, {QStringLiteral("结算指令已经生成，不能回溯。")}, false, "2000|2"},
        {1, true, {QStringLiteral("结算指令已经生成，是否继续？"), QStringLiteral("该条指令回溯成功。")}, true, "0|1"},
    };
    for (const Case& c : cases) {
        bo_.exec(QStringLiteral("insert or replace into tzzdsettleinstr (vc_instrid, l_instr_date, l_answer) select "
                                "'ZZD-W1', l_date, %1 from tbankrealdeal where vc_deal_no = 'TARN-W1'")
                     .arg(c.answer));
        QStringList seen;
        const bool result = Run(QStringLiteral("3"), LineKey(), [&](TfrmFixedTrade& w) {
            if (c.yes) {
                // the question answered yes; the result box is read as the others are
                testing_support::AnswerBoxes(&seen, 1, &w);
                w.ButtonBar->btnCancel->click();
            } else {
                w.ButtonBar->btnCancel->click();
            }
        });
        EXPECT_EQ(result, c.result) << c.answer;
        EXPECT_EQ(c.yes ? seen + boxes_ : boxes_, c.boxes) << c.answer;
        EXPECT_EQ(Line(), QString::fromLatin1(c.line)) << c.answer;
    }
}

// With review required zhangwei's deal waits; he may not pass it himself, lina does.
TEST_F(FixedTradeActions, AReviewedDealIsEnteredThenPassedByLinaNotByItsMaker)
{
    SetSysParam(60037, QStringLiteral("2"));
    ActAs(QStringLiteral("2"));
    EXPECT_TRUE(Run(QStringLiteral("3"), LineKey(), [](TfrmFixedTrade& w) {
        EnterDeal(w, QStringLiteral("TARN-R2"), 30);
        w.ButtonBar->btnDeal->click();
    })) << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("指令录入复核记录成功。")});
    const int serial =
        Scalar(QStringLiteral("select l_serial_no from tcheckbankrealdeal where vc_deal_no = 'TARN-R2'")).toInt();
    ASSERT_GT(serial, 0);
    EXPECT_EQ(Line(), QStringLiteral("0|1"));

    // His own entry: the pass is refused and the dialog stays open.
    bool stayed = false;
    EXPECT_FALSE(Run(QStringLiteral("12"), ReviewKey(serial), [&](TfrmFixedTrade& w) {
        w.ButtonBar->btnCheckOK->click();
        stayed = w.isVisible();
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes_.size(), 1) << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = %1").arg(serial)),
              QStringLiteral("1"));

    ActAs(QStringLiteral("3"));
    EXPECT_TRUE(Run(QStringLiteral("12"), ReviewKey(serial), [](TfrmFixedTrade& w) { w.ButtonBar->btnCheckOK->click(); }))
        << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("指令成交确认操作成功。")});
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = %1").arg(serial)),
              QStringLiteral("2"));
    EXPECT_EQ(Line(), QStringLiteral("3000|2"));
}

// lina refuses the seeded deal waiting for review; a confirmation failing after the pass was
// recorded still closes the dialog.
TEST_F(FixedTradeActions, AReviewRefusedAndAPassWhoseConfirmationFails)
{
    SetSysParam(60037, QStringLiteral("2"));
    bo_.exec(QStringLiteral("update tcheckbankrealdeal set l_trade_rival_no = 11 where l_serial_no = 9601"));
    ActAs(QStringLiteral("3"));
    bo_.office().failService(QStringLiteral("svc_realdeal"), 9001, QStringLiteral("交易后台暂停"));
    EXPECT_TRUE(Run(QStringLiteral("12"), ReviewKey(9601), [](TfrmFixedTrade& w) { w.ButtonBar->btnCheckOK->click(); }));
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].startsWith(QStringLiteral("指令复核通过执行确认失败："))) << boxes_[0].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = 9601")),
              QStringLiteral("5"));
    EXPECT_TRUE(Run(QStringLiteral("12"), ReviewKey(9601), [](TfrmFixedTrade& w) { w.ButtonBar->btnCheckCancel->click(); }));
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = 9601")),
              QStringLiteral("3"));
}

// The embedded window: "编辑" modifies, "重置" goes back to viewing; "复制" keeps the entry as a
// new one, which "重置" then clears.
TEST_F(FixedTradeActions, TheEntrysStates)
{
    const QString key = QStringLiteral("0|950201|1||0|1|0|") + QString::number(Today());
    QWidget sheet;
    auto* w = new TfrmFixedTrade(&sheet, QStringLiteral("0"), key);
    const QStringList boxes = RefuseBoxesDuring([&] {
        w->ButtonBar->btnEdit->click();
        EXPECT_EQ(w->FormState, QStringLiteral("2"));
        w->ButtonBar->btnClose->click();
        EXPECT_EQ(w->FormState, QStringLiteral("0"));
        w->ButtonBar->btnCopy->click();
        EXPECT_EQ(w->FormState, QStringLiteral("1"));
        EXPECT_EQ(w->DailyNo, 0);
        EXPECT_EQ(w->Mgnt->DispenseStatus, QStringLiteral("1"));
        EXPECT_EQ(w->BondDetail->bcStockCode->GetInterCode(), QStringLiteral("240001IB")) << "a copy keeps the entry";
        w->ButtonBar->btnClose->click();
        EXPECT_EQ(w->FormState, QStringLiteral("1"));
        EXPECT_TRUE(w->BondDetail->bcStockCode->GetInterCode().isEmpty());
        EXPECT_TRUE(w->BondDetail->edtBalance->ValueEdit()->text().trimmed().isEmpty());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
}

// "关联" lists the schemas naming chenjie (not lina's "3,50"), of matching class "1" or of
// combination trading whatever their status; a tick chooses one, the number stays the window's.
TEST_F(FixedTradeActions, TheSchemaLinkListsChenjiesSchemas)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    QStringList listed;
    testing_support::WhenModalNamed(QStringLiteral("ConnSchema"), [&](QWidget* dialog) {
        auto* d = static_cast<bank::TConnSchema*>(dialog);
        TKwDataSet* q = d->kwqrySchema;
        TKwField* no = q->FindField(QStringLiteral("vc_schema_no"));
        TKwField* status = q->FindField(QStringLiteral("C_STATUS"));
        for (int i = 0; i < q->RecordCount(); ++i)
            listed << q->TextAt(i, no->Index()) + QLatin1Char('|') +
                          d->dsSchema->data(d->dsSchema->index(i, status->Index()), Qt::DisplayRole).toString();
        EXPECT_EQ(d->dbgdSchema->horizontalHeader()->count(), q->FieldCount());
        // Every column titled and at its width once the list is read.
        QStringList columns;
        for (int c = 0; c < q->FieldCount(); ++c)
            if (!d->dbgdSchema->isColumnHidden(c))
                columns << d->dsSchema->headerData(c, Qt::Horizontal).toString() + QLatin1Char(':') +
                               QString::number(d->dbgdSchema->columnWidth(c));
        EXPECT_EQ(columns.join(QLatin1Char(',')),
                  QStringLiteral(
                      "选择:40,方案编号:111,方案名称:100,创建人:60,创建时间:70,授权人:107,备注:120,方案类型:60,状态:50"));
        const int row = listed.indexOf(QStringLiteral("FA20260001|有效"));
        ASSERT_GE(row, 0);
        TKwField* tick = q->FindField(QStringLiteral("check_flag"));
        d->dsSchema->setData(d->dsSchema->index(row, tick->Index()), Qt::Checked, Qt::CheckStateRole);
        d->btnOk->click();
    });
    w.ButtonBar->btnConn->click();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("FA20260001|有效"), QStringLiteral("FA20260003|无效")}));
    EXPECT_EQ(w.LinkedSchemaNo, QStringLiteral("FA20260001"));
}

// Called from a deal state the ticks stay as loaded; a preselected number not listed ticks none.
TEST_F(FixedTradeActions, TheSchemaLinkOutsideEntryStates)
{
    struct Case {
        const char* state;
        const char* preselected;
        const char* result;
    };
    const Case cases[] = {{"3", "FA20260003", "FA20260003"}, {"3", "FA20260004", ""}, {"2", "FA20260004", ""}};
    for (const Case& c : cases) {
        bank::TConnSchema d(nullptr, QString::fromLatin1(c.state));
        d.MatchClass = QStringLiteral("1");
        d.SchemaNo = QString::fromLatin1(c.preselected);
        testing_support::WhenModalNamed(QStringLiteral("ConnSchema"), [&](QWidget*) {
            // Ticking the first schema changes nothing in a deal state.
            TKwField* tick = d.kwqrySchema->FindField(QStringLiteral("check_flag"));
            if (QString::fromLatin1(c.state) == QLatin1String("3"))
                d.dsSchema->setData(d.dsSchema->index(0, tick->Index()), Qt::Checked, Qt::CheckStateRole);
            d.btnOk->click();
        });
        EXPECT_EQ(d.exec(), mrOk);
        EXPECT_EQ(d.SchemaNo, QString::fromLatin1(c.result)) << c.state << " " << c.preselected;
    }
}

// The creator and the traders read as operators' names: a schema nobody created and an empty
// item of the traders read empty (not the login's name), a number the cache does not know as
// it is stored.
TEST_F(FixedTradeActions, TheSchemaListNamesItsOperators)
{
    bo_.exec(QStringLiteral("insert into ttradeschema (vc_schema_no, vc_schema_name, l_create_operator, d_create_time, "
                            "vc_traders, vc_remarks, c_type, c_status, c_match_class) values "
                            "('FA20269001', '无创建人方案', null, '2026-12-20 09:00:00', '3,,5, 99', '', '2', '1', '')"));
    bank::TConnSchema d(nullptr, QStringLiteral("3"));
    d.LoadSchemas(QStringLiteral("5"));
    TKwDataSet* q = d.kwqrySchema;
    const auto shown = [&](const char* schema, const char* field) {
        const int no = q->FindField(QStringLiteral("vc_schema_no"))->Index();
        const int column = q->FindField(QString::fromLatin1(field))->Index();
        for (int i = 0; i < q->RecordCount(); ++i)
            if (q->TextAt(i, no) == QLatin1String(schema))
                return d.dsSchema->data(d.dsSchema->index(i, column), Qt::DisplayRole).toString();
        return QStringLiteral("<no row>");
    };
    const struct {
        const char* schema;
        const char* field;
        const char* text;
    } cells[] = {
        {"FA20269001", "L_CREATE_OPERATOR", ""},           {"FA20269001", "VC_TRADERS", "李娜,,陈杰,99"},
        {"FA20260001", "L_CREATE_OPERATOR", "系统管理员"}, {"FA20260001", "VC_TRADERS", "李娜,陈杰,40"},
        {"FA20260003", "L_CREATE_OPERATOR", "陈杰"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(shown(c.schema, c.field), QString::fromUtf8(c.text)) << c.schema << " " << c.field;
}

}  // namespace
