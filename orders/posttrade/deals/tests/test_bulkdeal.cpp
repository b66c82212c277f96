// The bulk-trade deal confirmation on the demo desk: the entrusts with the deals of their
// instruction and what the rows allow; the deal entry dialog's limit question, balance, units
// and deal number; the amount conversion; the deal query's balance, price text and what it
// leaves out; a confirmation sent end to end.

#include "orders/posttrade/deals/batchtradedealqry.h"
#include "orders/posttrade/deals/bulkentrustdeal.h"
#include "orders/posttrade/deals/bulkentrustdealitem.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>

#include <gtest/gtest.h>

using namespace orders;

namespace {

class BulkDealDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tsysparameter,tdictionary,topmenurights,tstockholder,tentruststockholder,"
                                       "ttradeseat,ttraderival,tentrustdirection,tstockinfo,topfundright,"
                                       "toperconfigure,tstocktype"));
    }
    static QSet<QString> Deals(const TfmBulkEntrustDeal& page)
    {
        QSet<QString> got;
        for (int r = 0; r < page.kwqryDealinfo->RecordCount(); ++r)
            got.insert(page.DealText(r, "VC_DEAL_NO"));
        return got;
    }
    static void SelectEntrust(TfmBulkEntrustDeal& page, const QString& serial)
    {
        for (int r = 0; r < page.kwqyApplyExeInfo->RecordCount(); ++r)
            if (page.Text(r, "L_ENTRUST_SERIAL_NO") == serial) {
                page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(r, 0));
                return;
            }
        ADD_FAILURE() << serial.toStdString();
    }
    static void SelectDeal(TfmBulkEntrustDeal& page, const QString& dealNo)
    {
        for (int r = 0; r < page.kwqryDealinfo->RecordCount(); ++r)
            if (page.DealText(r, "VC_DEAL_NO") == dealNo) {
                page.dbgrdhInfo->setCurrentIndex(page.dsDealInfo->index(r, 0));
                return;
            }
        ADD_FAILURE() << dealNo.toStdString();
    }
    QString Value(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
};

// The deals of the entrust's instruction with their cash status, and the buttons each pair of
// rows allows, today and through the history.
TEST_F(BulkDealDesk, EntrustsDealsAndWhatTheyAllow)
{
    TfmBulkEntrustDeal page;
    page.ckbDealed->setChecked(true);
    page.RefreshList();
    struct Case {
        const char* entrust;
        const char* deal;  // empty: the entrust's buttons only
        bool history, traced;
        bool confirm, ticket, rollBack, transfer;
    } cases[] = {
        {"964002", "", false, false, true, false, false, false},
        {"964001", "880001", false, false, false, true, true, true},
        {"964001", "880002", false, false, false, true, false, false},
        {"964001", "880003", false, true, false, true, false, false},
        {"964003", "", false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        if (page.chkRoback->isChecked() != c.traced)
            page.chkRoback->click();
        SelectEntrust(page, QString::fromLatin1(c.entrust));
        if (*c.deal)
            SelectDeal(page, QString::fromLatin1(c.deal));
        const std::string what = std::string(c.entrust) + " " + c.deal;
        EXPECT_EQ(page.BtnDeal->isEnabled(), c.confirm) << what;
        EXPECT_EQ(page.kwbitPrint->isEnabled(), c.ticket) << what;
        if (*c.deal) {
            EXPECT_EQ(page.BtnRolBack->isEnabled(), c.rollBack) << what;
            EXPECT_EQ(page.BtnCashStatus->isEnabled(), c.transfer) << what;
        }
    }
    // "打印交易单" stands on 964003, which has no deal yet: told so, no ticket made from the
    // entrust alone (it would carry no deal figures).
    SelectEntrust(page, QStringLiteral("964003"));
    ASSERT_EQ(page.kwqryDealinfo->RecordCount(), 0);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    page.kwbitPrintClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("请选中要生成交易单的记录!")});
    SelectEntrust(page, QStringLiteral("964001"));
    EXPECT_EQ(Deals(page), (QSet<QString>{QStringLiteral("880001"), QStringLiteral("880002")}));
    page.chkRoback->click();
    EXPECT_TRUE(Deals(page).contains(QStringLiteral("880003")));
    // A history range only shows: nothing may be confirmed, printed or rolled back.
    const TBulkDealActions past = BulkDealActions(QStringLiteral("4"), true, true, QStringLiteral("1"), QStringLiteral("1"),
                                                  true);
    EXPECT_FALSE(past.Confirm || past.Ticket || past.RollBack);
    page.HistoryFlag = true;
    EXPECT_TRUE(page.DealSql(QStringLiteral("20200101"), QStringLiteral("1")).contains(QStringLiteral("thispendsettle")));
    EXPECT_TRUE(page.ListSql().contains(QStringLiteral("from thisentrusts a")));
}

// Each deal's cash status and counterparty come from its own settlements only: a deal with
// settlements in two states shows them mixed, a withdrawn settlement still names the
// counterparty but adds no state, and another day's settlement of the same serial is left out.
TEST_F(BulkDealDesk, DealListReadsEachDealsOwnSettlements)
{
    bo_.exec(QStringLiteral(
        "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_fund_id, l_basecombi_id, c_status, "
        "c_busin_class, c_cash_status, l_trade_rival_no) select s.column1, l_deal_date + s.column2, s.column3, 1, 121, "
        "s.column4, 'E', s.column5, s.column6 from trealdeal, (values (964231, 0, '4202', '1', '1', 7), "
        "(964232, 0, '4201', '0', '2', 9), (964233, -1, '4201', '1', '2', 11)) s where vc_deal_no = '880001'"));
    TfmBulkEntrustDeal page;
    page.ckbDealed->setChecked(true);
    page.RefreshList();
    SelectEntrust(page, QStringLiteral("964001"));
    QHash<QString, QPair<QString, QString>> got;
    for (int r = 0; r < page.kwqryDealinfo->RecordCount(); ++r)
        got.insert(page.DealText(r, "VC_DEAL_NO"),
                   {page.DealText(r, "C_CASH_STATUS"), page.DealText(r, "L_TRADE_RIVAL_NO")});
    EXPECT_EQ(got.value(QStringLiteral("880001")), qMakePair(QStringLiteral("1"), QStringLiteral("9")));
    EXPECT_EQ(got.value(QStringLiteral("880002")), qMakePair(QStringLiteral("-1"), QStringLiteral("7")));
}

// The amount sent: divided when the type says so, refused rather than divided by nothing.
TEST(BulkDealAmount, ConvertsByTheTypesMultiplier)
{
    struct Case {
        const char* code;
        double multiple, amount, sent;
        bool ok;
    } cases[] = {
        {"2", 10, 500, 50, true},
        {"0", 10, 500, 500, true},
        {"2", 0, 500, 500, false},
    };
    for (const Case& c : cases) {
        RStocktype type{};
        type.Name = "BOND";
        type.AmountConvert = c.code;
        type.AmountMultiple = c.multiple;
        double amount = c.amount;
        QString refusal;
        EXPECT_EQ(ConvertDealAmount(&type, amount, refusal), c.ok) << c.code << " " << c.multiple;
        EXPECT_DOUBLE_EQ(amount, c.sent);
        EXPECT_EQ(refusal.contains(QStringLiteral("BOND")), !c.ok) << refusal.toStdString();
    }
    double amount = 7;
    QString refusal;
    EXPECT_TRUE(ConvertDealAmount(nullptr, amount, refusal));
}

// The dialog as the page fills it: the limit question by price and limit, whatever the
// direction; the balance at the price; the units by the security.
TEST_F(BulkDealDesk, DealEntryAsksAboveTheLimitOnly)
{
    struct Case {
        const char* what;
        const char* direction;
        double limit, price;
        bool asks;
    } cases[] = {
        {"no limit", "1", 0, 11.2, false},
        {"at the limit", "1", 10.85, 10.85, false},
        {"above it", "1", 10.85, 10.9, true},
        {"a sell above it", "2", 10.85, 10.9, true},
        {"a sell below it", "2", 10.85, 10.5, false},
    };
    for (const Case& c : cases) {
        TfrmBulkEntrustDealItem dialog;
        dialog.LoadFromText(QStringLiteral("1^121^1^000001SZ^%1^0^40000^0^0880100001^23560^0^%2")
                                .arg(QLatin1String(c.direction))
                                .arg(c.limit));
        EXPECT_EQ(dialog.txtAmountUnit->text(), QStringLiteral("股")) << c.what;
        dialog.edtPrice->SetAsFloat(c.price);
        dialog.edtBalance->SetAsFloat(0);
        // Declined: the price stays refused and the balance as it was.
        bool valid = true;
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { dialog.edtPriceValidate(valid); });
        EXPECT_EQ(seen, c.asks ? QStringList{QStringLiteral("输入的价格不符合指令限价是否继续？")} : QStringList{})
            << c.what;
        EXPECT_EQ(valid, !c.asks) << c.what;
        EXPECT_DOUBLE_EQ(dialog.edtBalance->GetAsFloat(), c.asks ? 0 : c.price * 40000) << c.what;
    }
    // Repos are worth their face, bonds and repos count pieces, funds shares.
    EXPECT_DOUBLE_EQ(DealItemBalance(3, 2.5, 1000), 100000);
    EXPECT_EQ(DealAmountUnit(3, QStringLiteral("3")), QStringLiteral("张"));
    EXPECT_EQ(DealAmountUnit(2, QStringLiteral("3")), QStringLiteral("张"));
    EXPECT_EQ(DealAmountUnit(1, QStringLiteral("4")), QStringLiteral("份"));
}

// OK: a number of today's deals keeps the dialog open; one only yesterday's deals carry goes.
TEST_F(BulkDealDesk, DealEntryRefusesANumberUsedToday)
{
    bo_.exec(QStringLiteral("insert into thisrealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, "
                            "c_entrust_direction, en_deal_amount, en_deal_price, l_deal_date, l_deal_time, vc_deal_no) "
                            "values (1, 1, 121, '000001SZ', '1', 100, 10.8, 20200101, 100000, '770001')"));
    struct Case {
        const char* number;
        bool accepted;
    } cases[] = {{"880001", false}, {"770001", true}};
    for (const Case& c : cases) {
        QString text = QStringLiteral("1^121^1^000001SZ^1^0^40000^0^0880100001^23560^0^10.85");
        const QString given = text;
        QStringList seen;
        testing_support::WhenModalNamed(
            QStringLiteral("frmBulkEntrustDealItem"),
            [&](QWidget* w) {
                auto* dialog = static_cast<TfrmBulkEntrustDealItem*>(w);
                dialog->edtPrice->SetAsFloat(10.8);
                dialog->edtBalance->SetAsFloat(432000);
                dialog->edtDealId->setText(QString::fromLatin1(c.number));
                if (!c.accepted)
                    testing_support::AnswerBoxes(&seen, 1, dialog);
                dialog->btnOk->click();
                if (dialog->isVisible())
                    dialog->reject();
            },
            5000);
        const int result = ShowBulkEntrustDealItem(text);
        EXPECT_EQ(result, c.accepted ? 0 : 1) << c.number;
        if (c.accepted) {
            EXPECT_EQ(text, QStringLiteral("10.8000^40000.0^432000.00^^770001")) << text.toStdString();
        } else {
            EXPECT_EQ(text, given);
            EXPECT_EQ(seen.value(0), QStringLiteral("成交编号已被使用，请尝试其他成交编号。"));
        }
    }
}

// The deal query: a repo's balance is its face, price 0 reads "市价", rolled-back deals and
// those of withdrawn entrusts never show.
TEST_F(BulkDealDesk, DealQueryBalancesAndWhatItLeavesOut)
{
    bo_.exec(QStringLiteral(
        "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount, "
        "en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, l_operator_no, l_daily_instruction_no, "
        "l_index_daily_modify, c_valid, c_busin_class, vc_deal_no, l_report_serial_no) select d.column1, 1, 121, "
        "'000001SZ', d.column2, d.column3, d.column4, l_date, 110000, d.column5, 12, 2, 930003, 1, '1', 'E', d.column6, "
        "d.column5 from tentrusts, (values (964501, '5', 300, 2.5, 964001, '990001'), (964502, '1', 100, 0, 964001, "
        "'990002'), (964503, '2', 100, 10.9, 964004, '990003')) d where l_entrust_serial_no = 964001"));
    TFmBatchTradeDealQry page;
    page.cjRequeryData();
    QHash<QString, int> rows;
    for (int r = 0; r < page.kwqyApplyExeInfo->RecordCount(); ++r)
        rows.insert(page.Text(r, "VC_DEAL_NO"), r);
    EXPECT_TRUE(rows.contains(QStringLiteral("880001")));
    EXPECT_FALSE(rows.contains(QStringLiteral("880003"))) << "rolled back";
    EXPECT_FALSE(rows.contains(QStringLiteral("990003"))) << "of a withdrawn entrust";
    ASSERT_TRUE(rows.contains(QStringLiteral("990001")) && rows.contains(QStringLiteral("990002")));
    EXPECT_DOUBLE_EQ(page.Text(rows[QStringLiteral("990001")], "DEAL_BALANCE").toDouble(), 30000);
    TKwField* price = page.kwqyApplyExeInfo->FindField(QStringLiteral("EN_DEAL_PRICE"));
    ASSERT_TRUE(price);
    EXPECT_EQ(page.dsApplyExeInfo->index(rows[QStringLiteral("990002")], price->Index()).data().toString(),
              QStringLiteral("市价"));
    QString sql;
    page.CjGetQuerySql(sql);
    EXPECT_TRUE(sql.contains(QStringLiteral("\r\n"))) << "the statement's lines end with CR LF";
}

// "成交确认" end to end: the dialog's deal through "svc_realdeal", the entrust dealt, the deal
// below it.
TEST_F(BulkDealDesk, ConfirmsADealThroughTheBackOffice)
{
    // Cash transfers off: the answer is the deal service's alone.
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60254"),
         QStringLiteral("tsysparameter"));
    TfmBulkEntrustDeal page;
    page.ckbDealed->setChecked(true);
    page.RefreshList();
    SelectEntrust(page, QStringLiteral("964002"));
    ASSERT_TRUE(page.BtnDeal->isEnabled());
    QStringList seen;
    testing_support::WhenModalNamed(
        QStringLiteral("frmBulkEntrustDealItem"),
        [&](QWidget* w) {
            auto* dialog = static_cast<TfrmBulkEntrustDealItem*>(w);
            dialog->edtPrice->SetAsFloat(10.8);
            dialog->edtBalance->SetAsFloat(432000);
            dialog->edtDealId->setText(QStringLiteral("880011"));
            testing_support::AnswerBoxes(&seen, 1, dialog);
            dialog->btnOk->click();
        },
        5000);
    page.BtnDealClick();
    EXPECT_EQ(seen.value(0), QStringLiteral("委托成交成功!"));
    EXPECT_EQ(Value(QStringLiteral("select l_deal_amount || '|' || c_entrust_status from tentrusts where "
                                   "l_entrust_serial_no = 964002")),
              QStringLiteral("40000|7"));
    SelectEntrust(page, QStringLiteral("964002"));
    EXPECT_TRUE(Deals(page).contains(QStringLiteral("880011")));
}

}  // namespace
