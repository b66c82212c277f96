// Trade tickets: the values a deal puts on its ticket (bond, financing and reverse repo, no
// trade day, the summary's row), the shipped templates filled with them (a bookmark the
// configuration names but the template lacks leaves the rest filled), and the refusals before.

#include "bank/dealing/tradeticket.h"
#include "bank/dealing/bankinstrdealinfo.h"
#include "bank/dealing/banktradeform.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/worddocument.h"
#include "framework/ui/forms/dottemplate.h"
#include "framework/ui/forms/faxsend.h"
#include "framework/ui/forms/printview.h"
#include "testing/modal.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTextEdit>

#include <QComboBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace bank;

namespace {

// Base of every test here: an engine desk signed in as operator 2, with the in-memory tables named
// in SetUp reloaded after the sign-in.
class TicketDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        ActAs(QStringLiteral("2"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,ttraderival,tentrustdirection"));
    }
    // Turns the ordered field and value pairs into a map for lookup by name. The map loses the
    // order, so field order is checked through the dataset instead.
    static std::map<QString, QString> Values(const TTicketDeal& d)
    {
        std::map<QString, QString> out;
        for (const auto& [f, v] : TradeTicketValues(d))
            out[f] = v;
        return out;
    }
    static QString Templates()
    {
        // The path ends in the folder of fund 1. Tests that need the template root append ".." to
        // it, and the fund number then picks the subfolder again.
        return QCoreApplication::applicationDirPath() + QStringLiteral("/templates/bankticket/1/");
    }
};

// A bond purchase whose numbers agree with each other: 1000 at a net price of 101.25 settles for
// 10125000, which the ticket prints in units of ten thousand as 1,012.50万元. Dates are yyyymmdd
// integers, and the trade day lies one day before the settlement date to match T+1.
TTicketDeal Bond()
{
    TTicketDeal d;
    d.Direction = QStringLiteral("3");
    d.DealNo = QStringLiteral("IBJ001");
    d.ReportCode = QStringLiteral("240001");
    d.StockName = QStringLiteral("24附息国债01");
    d.FirstSettleType = QStringLiteral("3");
    d.Date = 20240105;
    d.TradeDate = 20240104;
    d.SettleSpeed = 1;
    d.Balance = 1000;
    d.FirstClearBalance = 10125000;
    d.NetPrice = 101.25;
    d.SecondMatureYield = 2.1;
    d.Summary = QStringLiteral("国债买入");
    d.Rival = QStringLiteral("东江银行股份有限公司");
    d.OperatorText = QStringLiteral("张伟");
    d.TraderName = QStringLiteral("陈立");
    d.Phone = QStringLiteral("010-66000001");
    return d;
}

// Builds on the bond deal on purpose: net price, clear balance and trade day stay set, so the
// empty texts expected for a repo show that the deal's kind suppresses them, not that the input
// lacked them.
TTicketDeal Repo(const char* Direction)
{
    TTicketDeal d = Bond();
    d.Direction = QString::fromLatin1(Direction);
    d.FirstSettleType = QStringLiteral("3");
    d.SecondSettleType = QStringLiteral("1");
    d.SecondSettleDate = 20240112;
    d.RepoDays = 7;
    d.Rate = 1.85;
    // Differs from the 109.1 that the pledges add up to, so the two repo directions can be told
    // apart: financing prints the pledge figures, while reverse repo prints this 100.00.
    d.Balance = 100;
    // Each pledge holds code, name, amount and ratio. Amounts print divided by 100, and the ratio
    // then gives the balance: 6000 becomes 60, and 60 at 98.5% is 59.10. With 50.00 from the first
    // bond the totals are 110 and 109.1.
    d.Pledges = {{QStringLiteral("240001"), QStringLiteral("24附息国债01"), 5000, 100},
                 {QStringLiteral("240205"), QStringLiteral("24国开05"), 6000, 98.5}};
    return d;
}

// One table over the kinds: what each field reads, and what stays empty.
TEST_F(TicketDesk, TheTicketValuesFollowTheDealsKind)
{
    // A sale with trade day 0 prints the text "0". The field is not left empty, as it is for a
    // repo.
    TTicketDeal noTradeDay = Bond();
    noTradeDay.Direction = QStringLiteral("4");
    noTradeDay.TradeDate = 0;
    // A financing repo as the summary supplies it. NetPriceOnRepo brings back the net price that
    // direction 5 otherwise leaves empty, and PhoneGap replaces the two spaces expected elsewhere
    // between trader and telephone.
    TTicketDeal summary = Repo("5");
    summary.PhoneGap = QStringLiteral("   ");
    summary.NetPriceOnRepo = true;
    summary.OperatorText = QStringLiteral("2");
    // The map lists just the fields a case cares about; fields left out of it are not compared.
    struct Case {
        const char* name;
        TTicketDeal deal;
        std::map<QString, QString> want;
    };
    // Ticket values with several lines are joined by CR LF, and these short dates carry no leading
    // zeros.
    const QString both = QStringLiteral("首期 2024.1.5\r\n尾期 2024.1.12");
    const Case cases[] = {
        {"bond buy",
         Bond(),
         {{"l_date", "2024年1月5日"},
          {"l_date1", "2024年1月5日"},
          {"vc_report_code", "240001.IB"},
          {"vc_stock_name", "24附息国债01"},
          {"c_entrust_direction", "买入"},
          {"en_balance", "1000.00"},
          {"en_first_net_price", "101.2500"},
          {"c_first_settle_type", "券款对付"},
          {"en_second_mature_yield", "2.1000"},
          {"l_trade_date", "2024年1月4日"},
          {"EN_FIRST_CLEAR_BALANCE", "1,012.50万元"},
          {"l_settle_speed", "T+1"},
          {"vc_remark", "国债买入"},
          {"l_trade_rival_no", "东江银行股份有限公司"},
          {"L_OPERATOR_NO", "张伟"},
          {"vc_rivaltrader_name", "陈立  010-66000001"},
          {"en_rate", ""},
          {"vc_phone", ""}}},
        {"bond sell without a trade day", noTradeDay, {{"c_entrust_direction", "卖出"}, {"l_trade_date", "0"}}},
        {"financing repo",
         Repo("5"),
         {{"l_date2", both},
          {"vc_report_code", "240001.IB\r\n240205.IB"},
          {"vc_stock_name", "24附息国债01\r\n24国开05"},
          {"l_amount", "50\r\n60"},
          {"l_amount_all", "110"},
          {"en_balance", "50.00\r\n59.10"},
          {"en_balance_all", "109.1"},
          {"EN_RATIO", "100.00%\r\n98.50%"},
          {"all_remark", "质押券:240001.IB  24附息国债01  50  质押比率:100.00%\r\n"
                         "质押券:240205.IB  24国开05  60  质押比率:98.50%"},
          {"l_hg_days", "7天"},
          {"Title_direction", "正回购"},
          {"c_entrust_direction", "7天质押正回购"},
          {"c_first_settle_type", "首期券款对付\r\n尾期见款付券"},
          {"c_first_settle_type1", "券款对付"},
          {"c_second_settle_type", "见款付券"},
          {"en_rate", "1.8500%"},
          {"en_first_net_price", ""},
          {"EN_FIRST_CLEAR_BALANCE", ""},
          {"l_trade_date", ""}}},
        {"reverse repo: the amount lent",
         Repo("6"),
         {{"en_balance", "100.00"},
          {"en_balance_all", "100.00"},
          {"Title_direction", "逆回购"},
          {"c_entrust_direction", "7天质押逆回购"},
          {"l_amount_all", "110"}}},
        {"the summary's row",
         summary,
         {{"en_first_net_price", "101.2500"}, {"vc_rivaltrader_name", "陈立   010-66000001"}, {"L_OPERATOR_NO", "2"}}},
    };
    for (const Case& c : cases) {
        const std::map<QString, QString> got = Values(c.deal);
        for (const auto& [field, text] : c.want) {
            // A field missing from the result counts as empty text, so an expectation of "" holds
            // whether the field is absent or present without a value.
            const auto it = got.find(field);
            EXPECT_EQ(it == got.end() ? QString() : it->second, text) << c.name << ": " << field.toStdString();
        }
    }
    // The dataset has every field in order, the values in its one row.
    const std::unique_ptr<TKwDataSet> row = TradeTicketDataSet(Repo("5"));
    ASSERT_EQ(row->RecordCount(), 1);
    // Asserted rather than expected, because the checks below index the first and last columns.
    ASSERT_EQ(row->FieldCount(), int(TradeTicketFields().size()));
    EXPECT_EQ(row->Fields(0).FieldName(), QStringLiteral("l_date"));
    EXPECT_EQ(row->Fields(row->FieldCount() - 1).FieldName(), QStringLiteral("l_trade_date"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("all_remark")).AsString(), Values(Repo("5"))[QStringLiteral("all_remark")]);
}

// The shipped repo template filled from the row; a configuration naming a bookmark the template
// lacks and a field the row lacks still fills the rest.
TEST_F(TicketDesk, TheTemplateIsFilledAndAMissingBookmarkLeavesTheRest)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("repo.dotcfg"));
    QFile shipped(Templates() + QStringLiteral("银行间回购交易传真模板.dotcfg"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line pairs a bookmark with a field. The two bad pairs go first, so a fill that stopped
    // at its first problem would leave the shipped pairs below them unapplied and fail the text
    // checks.
    f.write("bmNowhere=vc_deal_no\r\nbmDealNo=no_such_field\r\n" + shipped.readAll());
    // Closing flushes the configuration to disk before the fill reads it by path.
    f.close();
    const std::unique_ptr<TKwDataSet> row = TradeTicketDataSet(Repo("5"));
    QString error;
    const QString out = dir.filePath(QStringLiteral("银行间回购交易传真IBJ001.docx"));
    ASSERT_TRUE(orders::FillDotTemplateFromDataSet(Templates() + QStringLiteral("银行间回购交易传真模板.dotx"), config, out,
                                                   error, true, *row))
        << error.toStdString();
    TWordDocument doc;
    doc.Open(out);
    // Flattens paragraphs and tables into one text. The cells of a table row are joined with '|',
    // so a whole row can be matched as one string, including which cells sit side by side.
    QStringList text;
    for (const TWordBlock& b : doc.Blocks()) {
        text << b.Text;
        for (const QStringList& r : b.Rows)
            text << r.join(QLatin1Char('|'));
    }
    const QString all = text.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("银行间质押式回购交易单（正回购）")));
    EXPECT_TRUE(all.contains(QStringLiteral("成交编号：IBJ001"))) << all.toStdString();
    // The pledges share one table row, each cell holding one line per bond. The CR LF of the
    // values reads back from the document as a single line feed.
    EXPECT_TRUE(
        all.contains(QStringLiteral("240001.IB\n240205.IB|24附息国债01\n24国开05|50\n60|100.00%\n98.50%|50.00\n59.10")))
        << all.toStdString();
    // The total row leaves the name and ratio cells blank, hence the doubled bars around 110.
    EXPECT_TRUE(all.contains(QStringLiteral("合计||110||109.1")));
    EXPECT_FALSE(all.contains(QLatin1Char('['))) << "every placeholder replaced";

    // Without its configuration file the fill fails with the reason.
    EXPECT_FALSE(orders::FillDotTemplateFromDataSet(Templates() + QStringLiteral("银行间回购交易传真模板.dotx"),
                                                    dir.filePath(QStringLiteral("none.dotcfg")), out, error, true, *row));
    EXPECT_FALSE(error.isEmpty());
}

// Before any file is written: the folders must be set, then the fund's template and its
// configuration must exist, in that order.
TEST_F(TicketDesk, TheTicketIsRefusedWithoutItsFoldersAndFiles)
{
    // One folder serves all the cases, so the single emptiness check after the loop covers every
    // refusal.
    QTemporaryDir saves;
    struct Case {
        const char* name;
        QString templates, savesTo, fund;
        QString box;
    };
    // The first two cases use fund 1, which has templates, so the unset folder is what stops them.
    // The last case sets both folders and fails on the fund; its text is a prefix because the path
    // of the file follows it.
    const Case cases[] = {
        {"no template folder", QString(), saves.path(), QStringLiteral("1"),
         QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!")},
        {"no save folder", Templates() + QStringLiteral(".."), QString(), QStringLiteral("1"),
         QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!")},
        {"a fund without templates", Templates() + QStringLiteral(".."), saves.path(), QStringLiteral("3"),
         QStringLiteral("未找到文件:")},
    };
    for (const Case& c : cases) {
        // Both settings are written in every round, since values from the round before would
        // otherwise remain. The refresh has to follow them so that the in-memory table carries
        // this case's folders.
        SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), c.templates);
        SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), c.savesTo);
        RefreshMemStore(QStringLiteral("toperconfigure"));
        QStringList seen;
        // The answer is armed before the call, because the message box holds up PrintTradeTicket
        // until it is closed.
        testing_support::AnswerBoxes(&seen, 1);
        EXPECT_FALSE(PrintTradeTicket(nullptr, Bond(), c.fund)) << c.name;
        // Stops here if no box appeared, since the next checks read the first entry.
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_TRUE(seen[0].startsWith(c.box)) << c.name << ": " << seen[0].toStdString();
        if (c.fund == QLatin1String("3")) {
            // The fund number is the subfolder under the template root, and a bond deal asks for
            // the bond template, not the repo one.
            EXPECT_TRUE(seen[0].contains(QStringLiteral("/3/银行间债券交易传真模板.dotx"))) << seen[0].toStdString();
        }
    }
    EXPECT_TRUE(QDir(saves.path()).isEmpty()) << "nothing written";
}

// "交易信息汇总": the selected repo deal's ticket from the summary's own queries, the operator as
// his number and three spaces before the trader's telephone, shown in "打印预览".
TEST_F(TicketDesk, TheSummaryPrintsTheTicketOfItsRow)
{
    QTemporaryDir saves;
    // The folders are set and reloaded before the form is created, so printing finds them in
    // place.
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), Templates() + QStringLiteral(".."));
    SetSetting(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), saves.path());
    RefreshMemStore(QStringLiteral("toperconfigure"));
    TBankTradeForm desk;
    desk.resize(1300, 760);
    desk.show();
    // The summary's page is activated first; its pointer is taken after that and asserted before
    // use.
    desk.pgMain->SetActivePage(desk.tsInstrDealInfo);
    TfrmBankInstrDealInfo* s = desk.FInstrDealInfo;
    ASSERT_TRUE(s);
    const int no = s->kwqryInstrDealInfo->FieldByName(QStringLiteral("vc_deal_no")).Index();
    // Stays -1 when the deal is not in the summary's data, and the assertion below then ends the
    // test before a bad row reaches the grid.
    int row = -1;
    for (int r = 0; r < s->kwqryInstrDealInfo->RecordCount(); ++r)
        if (s->kwqryInstrDealInfo->TextAt(r, no).trimmed() == QLatin1String("TARN1102"))
            row = r;
    ASSERT_GE(row, 0);
    // Sets the current row and the selection together, dropping any earlier selection, so the
    // print has one row to work from.
    s->dbgridInstrDealInfo->selectionModel()->setCurrentIndex(s->dsInstrDealInfo->index(row, 0),
                                                              QItemSelectionModel::ClearAndSelect);
    QString shown;
    // Registered before the click, which does not return while the preview is open. The handler
    // copies the text first and then closes the window, as the text is needed after the preview is
    // gone.
    testing_support::WhenModalNamed(QStringLiteral("frmPrintView"), [&shown](QWidget* d) {
        shown = d->findChild<QTextEdit*>(QStringLiteral("memoView"))->toPlainText();
        testing_support::CloseBox(d);
    });
    s->btnTradePrintClick();
    for (const char* text : {"成交编号：TARN1102", "7天质押正回购", "240001.IB", "陈立   010-66000001", "交易员：2"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
    EXPECT_TRUE(QFile::exists(saves.filePath(QStringLiteral("银行间回购交易传真TARN1102.docx"))));
}

// "发送传真" of the preview: the ticket as a PDF beside it, handed to the fax bridge loaded by
// name from the program folder, whose spool takes the job; a document that is not there opens
// no preview.
TEST_F(TicketDesk, ThePreviewFaxesTheTicketThroughTheBridge)
{
    // Links the bridge libraries from the test binary's folder into this test's own directory. A
    // failed link ends the test at once, naming the library.
    const QString bin = QCoreApplication::applicationDirPath();
    for (const char* lib : {"libfaxlink.so", "libfaxclient.so"})
        ASSERT_TRUE(QFile::link(bin + QLatin1Char('/') + QLatin1String(lib), skin_->dir().file(QLatin1String(lib)))) << lib;
    // Selects the spool backend, so a sent fax becomes a file under FaxSpool that the last check
    // can count.
    skin_->dir().writeFile(QStringLiteral("config/faxclient.ini"),
                           "[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n");
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("银行间回购交易传真IBJ001.docx"));
    const std::unique_ptr<TKwDataSet> row = TradeTicketDataSet(Repo("5"));
    QString error;
    ASSERT_TRUE(orders::FillDotTemplateFromDataSet(Templates() + QStringLiteral("银行间回购交易传真模板.dotx"),
                                                   Templates() + QStringLiteral("银行间回购交易传真模板.dotcfg"), doc, error,
                                                   true, *row));
    EXPECT_FALSE(orders::ShowPrintView(dir.filePath(QStringLiteral("none.docx")), QStringLiteral("打印预览"), true, true));

    // The preview is built directly and shown without a modal loop, which lets the test press its
    // buttons and read its PDF name afterwards.
    orders::TfrmPrintView view(nullptr, QStringLiteral("打印预览"), doc);
    view.show();
    EXPECT_TRUE(view.memoView->toPlainText().contains(QStringLiteral("质押券:240205.IB  24国开05  60  质押比率:98.50%")));
    QStringList seen;
    // Two windows are nested here. The handler for the fax dialog fills in the number and arms the
    // answer for the result box before pressing OK, because that box opens while the click is
    // still running.
    testing_support::WhenModalNamed(QStringLiteral("frmFaxSend"), [&seen](QWidget* d) {
        static_cast<orders::TfrmFaxSend*>(d)->cbbFaxNo->setEditText(QStringLiteral("021-5"));
        testing_support::AnswerBoxes(&seen, 1);
        static_cast<orders::TfrmFaxSend*>(d)->btnOk->click();
    });
    view.btnSendFax->click();
    // Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(seen, QStringList{QStringLiteral("传真发送成功")});
    // The PDF is opened after sending, and its leading bytes confirm real PDF content and not just
    // a file with that name.
    QFile pdf(view.PdfFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_EQ(QDir(skin_->dir().file(QStringLiteral("FaxSpool/jobs"))).entryList(QDir::Files).size(), 1);
}

}  // namespace
