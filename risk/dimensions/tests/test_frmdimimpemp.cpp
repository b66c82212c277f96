// The dimension import window over the demo desk as the administrator: workbooks written here
// and chosen in the open dialog, the reports the imports show, and what they leave in the
// node securities, the node weights and the adjustment log.
#include "risk/dimensions/frmdimimpemp.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/workbook.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "risk/stockpool/frmimppoolselect.h"
#include "risk/stockpool/frmstockpoolimpreport.h"
#include "testing/testing.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace risk;

using Rows = std::vector<QStringList>;

// Fixture that drives the import window as a user would. Open builds the definition window on a
// node and the import window over it, Run or RunTree starts an import, and a timer answers the
// modal boxes through Handle. What the boxes said gathers in reported_ and shown_, which grow from
// run to run, so a test that imports more than once clears the list it checks.
class DimImport : public DimDeskTest {
protected:
    void SetUp() override
    {
        DimDeskTest::SetUp();
        // Every workbook is written below this directory, so a test stops here if it could not be
        // made.
        ASSERT_TRUE(dir_.isValid());
    }
    // A workbook of named sheets.
    QString Book(const std::vector<std::pair<QString, Rows>>& Sheets)
    {
        // The counter gives each call a new name, 导入1.xlsx, then 导入2.xlsx, so a second book in one
        // test does not overwrite the first.
        const QString file = dir_.filePath(QStringLiteral("导入%1.xlsx").arg(++books_));
        TWorkbookWriter w(file);
        for (const auto& [name, rows] : Sheets) {
            const int s = w.AddSheet(name);
            // Rows may differ in length, and each cell goes in as text, so a weight of "5" or
            // "abc" reaches the import just as the test spelled it.
            for (int r = 0; r < int(rows.size()); ++r)
                for (int c = 0; c < rows[std::size_t(r)].size(); ++c)
                    w.WriteText(s, r, c, rows[std::size_t(r)][c]);
        }
        w.Save();
        return file;
    }
    QString Book(const Rows& Sheet) { return Book({{QStringLiteral("Sheet1"), Sheet}}); }

    // The definition window on a class and node, and the import window over it.
    void Open(const QString& ClassName, qint64 Node)
    {
        define_ = std::make_unique<TfrmDimDefine>();
        define_->show();
        // Combo entries are fields parted by '|', and the class name is compared with the second
        // one, trimmed.
        for (int i = 0; i < define_->cboTradeType->count(); ++i)
            if (define_->cboTradeType->itemText(i).section(QLatin1Char('|'), 1, 1).trimmed() == ClassName)
                define_->cboTradeType->setCurrentIndex(i);
        // A failed ASSERT in this helper leaves Open, not the calling test, so the test would go
        // on without the new import window.
        QStandardItem* item = define_->tvtreeType->NodeOf(Node);
        ASSERT_NE(item, nullptr) << Node;
        // Moving the tree's current index has to bring QryType to the same node. The check below
        // proves it did before an import depends on it.
        define_->tvtreeType->setCurrentIndex(item->index());
        ASSERT_EQ(define_->QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger(), Node);
        window_ = std::make_unique<TfrmDimImpEmp>();
        // A plain pointer, not ownership: define_ has to stay alive as long as window_ uses it.
        window_->DimDefine = define_.get();
    }
    // OK with File chosen in the open dialog; every further box is handled as a user would
    // (reports read and closed, questions answered "是", choices and analysis confirmed) and
    // what it said kept, in order.
    void Run(QRadioButton* Mode, const QString& File)
    {
        Mode->click();
        // The file has to be set before OK is clicked, because the open dialog appears and is
        // answered inside that click.
        file_ = File;
        Answering([this] { window_->KwBitBtn1->click(); });
    }
    // The classification tree import of the shortcut's kind, its boxes handled as Run does.
    void RunTree(int Kind, const QString& File)
    {
        file_ = File;
        Answering([this, Kind] { window_->ImportTradeTypeTree(Kind); });
    }
    // Runs start with every box it opens handled, in order. A box still open on a later tick
    // was not taken by its answer and is answered again: remembering the last one handled left
    // such a box open with nobody answering.
    void Answering(const std::function<void()>& start)
    {
        // The timer lives on the stack for one call. The modal boxes run their own event loops
        // inside start, which is where the ticks arrive, and polling ends when start returns.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            // No modal box at this tick, or one not shown yet: leave it to the next tick.
            if (!box || !box->isVisible())
                return;
            Handle(box);
        });
        // The timer has to run before start is called, since start blocks as soon as it opens a
        // modal box.
        poll.start(5);
        start();
    }
    void Handle(QWidget* box)
    {
        // The special boxes are told apart first, by type or object name. The last branch takes
        // whatever is left as a message or question, so a new kind of box needs its own branch
        // above it.
        if (auto* files = qobject_cast<QFileDialog*>(box)) {
            nameFilters_ = files->nameFilters();
            testing_support::ChooseFile(files, file_);
            // QFileDialog makes accept protected, while QDialog has it public. The call through
            // the base is virtual and still runs the file dialog's own accept.
            static_cast<QDialog*>(files)->accept();
        } else if (box->objectName() == QLatin1String("frmImpReport")) {
            // The memo's third letter becomes the prefix: moSuccess gives "S:", moFail gives "F:".
            // Successes therefore come before failures whatever the order in the file, and
            // simplified() turns runs of blanks into one, so an empty market leaves no gap in the
            // expected text.
            for (const char* memo : {"moSuccess", "moFail"})
                for (const QString& l : testing_support::Child<QPlainTextEdit>(box, memo)->toPlainText().split(
                         QLatin1Char('\n'), Qt::SkipEmptyParts))
                    reported_ << QString::fromLatin1(memo).mid(2, 1) + QLatin1Char(':') + l.simplified();
            testing_support::CloseBox(box);
        } else if (auto* pools = qobject_cast<TfrmImpPoolSelect*>(box)) {
            // Read before OK is clicked, while the selection is still on screen. Nothing is ticked
            // here, so the list shows what the dialog checks by itself.
            chosen_ = pools->CheckedItems();
            pools->btnOK->click();
        } else if (auto* report = qobject_cast<TfrmStockPoolImpReport*>(box)) {
            // The analysis report is recorded under a fixed word; its contents are not kept.
            shown_ << QStringLiteral("分析报告");
            report->btnOk->click();
        } else {
            // The first line of the text is kept and the rest dropped, so expected messages are
            // written without their further lines.
            shown_ << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            // A box with a "是" button is a question and is answered yes. Returning at once keeps
            // CloseBox from acting on a box already answered.
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("是")) {
                    b->click();
                    return;
                }
            testing_support::CloseBox(box);
        }
    }
    void TearDown() override
    {
        // The import window goes first because it points at the definition window, and both go
        // before the base fixture is torn down.
        window_.reset();
        define_.reset();
        DimDeskTest::TearDown();
    }
    // The node's securities as "code:weight" with four decimals, sorted in the inner select so
    // that the joined text has a fixed order. A node without securities gives NULL, which compares
    // equal to an empty QString.
    QString Members(qint64 Node)
    {
        return Text(QStringLiteral("select group_concat(vc_inter_code || ':' || printf('%.4f', en_stock_power), ',') "
                                   "from (select * from ttradestock where l_serial_id = %1 order by vc_inter_code)")
                        .arg(Node));
    }
    // Codes from the adjustment log whose operation text matches the pattern, sorted by code and
    // not by time. The query does not filter by node, so entries of other nodes in the same test
    // count too.
    QString Log(const QString& Like)
    {
        return Text(QStringLiteral("select group_concat(vc_inter_code, ',') from (select vc_inter_code from "
                                   "ttradestockadjust where vc_opcontent like '%1' order by vc_inter_code)")
                        .arg(Like));
    }
    // Puts the four titles the security import expects above the body. An empty body gives a sheet
    // with a title row alone.
    static Rows StockRows(Rows Body)
    {
        Body.insert(Body.begin(), QStringList{QStringLiteral("证券代码"), QStringLiteral("证券权重"),
                                              QStringLiteral("交易市场"), QStringLiteral("参考股本")});
        return Body;
    }
    QTemporaryDir dir_;
    std::unique_ptr<TfrmDimDefine> define_;
    std::unique_ptr<TfrmDimImpEmp> window_;
    QString file_;
    int books_ = 0;
    // reported_ and shown_ are appended to, while nameFilters_ and chosen_ hold what the latest
    // such dialog had.
    QStringList reported_, shown_, nameFilters_, chosen_;
};

TEST_F(DimImport, ASecurityImportReportsEachLineAndWritesTheAccepted)
{
    // A Shanghai index of the same code as a Shenzhen share does not count as found.
    Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                        "c_stock_type) values ('000001SS', '000001', '上证指数', '1', 'x'), "
                        "('600009SZ', '600009', '深圳同码', '2', '0')"));
    // The securities above were added by plain SQL, so the memory store is refreshed before the
    // window looks codes up.
    RefreshMemStore(QStringLiteral("tstockinfo"));
    // Mode 0 appends to what the node holds. It is set before Open because the window takes its
    // mode from the stored parameter.
    SetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpMode"), QStringLiteral("0"));
    Open(QStringLiteral("主题配置"), 1014);
    // The market may be a name or a number, 上海 or 1. With an empty market 000001 resolves to the
    // Shenzhen share and 600009 to the Shanghai one, although both codes exist in the two markets.
    // The last line has no code and turns up in neither memo, so nine lines give eight reports.
    Run(window_->RBImpStock, Book(StockRows({
                                 {"600000", "5", "上海", "1000"},
                                 {"600000", "5", "上海", "1000"},
                                 {"600016", "7", "1", "abc"},
                                 {"600016", "9", "1", "0"},
                                 {"000001", "20", "", ""},
                                 {"600009", "3", "", "1"},
                                 {"999999", "1", "1", ""},
                                 {"600030", "1", "火星", ""},
                                 {"", "1", "1", ""},
                             })));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->result(), int(mrOk));
    EXPECT_EQ(reported_, (QStringList{
                             QStringLiteral("S:600000 浦发银行"),
                             QStringLiteral("S:600016 民生银行"),
                             QStringLiteral("S:600009 上海机场"),
                             QStringLiteral("F:600000 上海 股票代码重复！"),
                             QStringLiteral("F:600016 1 股票代码重复！"),
                             QStringLiteral("F:000001 当前维度中证券代码已存在！"),
                             QStringLiteral("F:999999 1 输入的证券代码不存在！"),
                             QStringLiteral("F:600030 火星 在市场代码不存在！"),
                         }));
    // The class weighs its securities: the weights are rewritten from every line, the one
    // already held and refused among them, a later line of a security over an earlier one.
    EXPECT_EQ(Members(1014), QStringLiteral("000001SZ:0.2000,600000SS:0.0500,600009SS:0.0300,600016SS:0.0900"));
    // In code order, 600000SS has 1000 and 600009SS has 1. The two lines of 600016 give "abc" and
    // 0, and the stored amount is 0.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(l_near_amount, ',') from (select l_near_amount from ttradestock "
                                  "where l_serial_id = 1014 and vc_inter_code <> '000001SZ' order by vc_inter_code)")),
              QStringLiteral("1000,1,0"));
    // 000001SZ had its weight rewritten but was not added, so it has no entry here.
    EXPECT_EQ(Log(QStringLiteral("【证券导入】->增加%")), QStringLiteral("600000SS,600009SS,600016SS"));
}

TEST_F(DimImport, TheClassRulesRefuseWhatTheParentLacksOrASiblingHolds)
{
    // The cases share one database and their order matters: the first adds 600016SS to node 1003,
    // and the second expects to find it there still.
    const struct {
        qint64 node;
        const char* code;
        const char* report;
        const char* members;
    } cases[] = {
        // 股份制银行 under 银行: the parent holds 600016 but not 600030.
        {1003, "600016", "S:600016 民生银行", "600000SS:0.0000,600016SS:0.0000,600036SS:0.0000"},
        {1003, "600030", "F:600030 1 上级维度中不包含证券代码 600030SS ,无法添加证券！",
         "600000SS:0.0000,600016SS:0.0000,600036SS:0.0000"},
        // 非银金融 beside 银行, which holds 600000.
        {1004, "600000", "F:600000 1 证券代码 600000SS 已经包含在同级其它维度中,无法添加证券！", "600030SS:0.0000"},
    };
    SetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpMode"), QStringLiteral("0"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        reported_.clear();
        // A fresh pair of windows for each case, on that case's node.
        Open(QStringLiteral("行业分类"), c.node);
        // The weight cell is empty, which an accepted line stores as 0.0000.
        Run(window_->RBImpStock, Book(StockRows({{c.code, "", "1", "0"}})));
        EXPECT_EQ(reported_, QStringList{QString::fromUtf8(c.report)});
        EXPECT_EQ(Members(c.node), QString::fromUtf8(c.members));
    }
    // Mutual exclusion marks the parent's row of the security taken.
    EXPECT_EQ(Text(QStringLiteral("select c_contain from ttradestock where l_serial_id = 1002 and vc_inter_code = "
                                  "'600016SS'")),
              QStringLiteral("1"));
}

TEST_F(DimImport, ReplaceModeTakesTheNodesOthersAwayInTheSameBlock)
{
    Open(QStringLiteral("主题配置"), 1013);
    // Triggering the menu item stores the mode at once, without an import, and moves the check
    // mark from append to replace.
    window_->mnReplace->trigger();
    QString stored;
    GetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpMode"), QString(), stored);
    EXPECT_EQ(stored, QStringLiteral("1"));
    EXPECT_TRUE(window_->mnReplace->isChecked());
    EXPECT_FALSE(window_->mnAppend->isChecked());
    // 600000 is held already: replaced, not refused.
    Run(window_->RBImpStock, Book(StockRows({{"600000", "40", "1", "0"}, {"600036", "60", "1", "0"}})));
    EXPECT_EQ(Members(1013), QStringLiteral("600000SS:0.4000,600036SS:0.6000"));
    // 600000SS is in both logs: the replacement first takes away all the node held, then adds what
    // the file lists.
    EXPECT_EQ(Log(QStringLiteral("【证券导入】->删除%")), QStringLiteral("600000SS,600016SS"));
    EXPECT_EQ(Log(QStringLiteral("【证券导入】->增加%")), QStringLiteral("600000SS,600036SS"));

    // Nothing accepted: the node keeps what it holds.
    Open(QStringLiteral("主题配置"), 1013);
    // The new window starts in replace mode from the parameter the first one stored.
    EXPECT_EQ(window_->ImpMode, 1);
    // The one line is refused as unknown. Replace mode must not empty the node when there is
    // nothing to put in its place.
    Run(window_->RBImpStock, Book(StockRows({{"999999", "40", "1", "0"}})));
    EXPECT_EQ(Members(1013), QStringLiteral("600000SS:0.4000,600036SS:0.6000"));
    EXPECT_NE(window_->result(), int(mrOk));
}

TEST_F(DimImport, AListWhoseLastSecurityFillsTheLastBlockEndsAsASuccess)
{
    // Two statement lines a security: the 251st takes the list over 500 and is written in
    // that block, so nothing is left for a last one.
    QStringList values;
    Rows body;
    for (int i = 1; i <= 251; ++i) {
        // Padded to five digits, T00001 to T00251, so that each code is distinct and of equal
        // length.
        const QString code = QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));
        values << QStringLiteral("('%1SS', '%1', '测试%2', '1', '0')").arg(code).arg(i);
        body.push_back({code, QStringLiteral("0.1"), QStringLiteral("1"), QStringLiteral("0")});
    }
    Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                        "c_stock_type) values ") +
         values.join(QLatin1Char(',')));
    RefreshMemStore(QStringLiteral("tstockinfo"));
    SetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpMode"), QStringLiteral("0"));
    Open(QStringLiteral("主题配置"), 1014);
    Run(window_->RBImpStock, Book(StockRows(body)));
    // The case at risk is the end of the run: 251 securities make 502 statement lines, the last
    // block is already written, and an empty remainder must still count as success.
    EXPECT_EQ(window_->result(), int(mrOk));
    // The 251 imported ones and 000001SZ, which the node held before.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock where l_serial_id = 1014")), 252);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestockadjust where vc_opcontent like '【证券导入】->增加%'")),
              251);
}

TEST_F(DimImport, TheTitleRowAndTheFileTypeAreChecked)
{
    Open(QStringLiteral("主题配置"), 1014);
    // The filter text pairs each description with its pattern, parted by '|'. The dialog's name
    // filters checked below show the descriptions alone.
    EXPECT_EQ(TfrmDimImpEmp::GetExcelFileFilter(2),
              QStringLiteral("|Excel 97-2003 工作簿(*.xls)|*.xls|Excel 工作簿(*.xlsx)|*.xlsx|"));
    // The first title reads 代码 instead of 证券代码, and that one difference refuses the file although
    // its data row is well formed.
    Run(window_->RBImpStock, Book(Rows{{"代码", "证券权重", "交易市场", "参考股本"}, {"600000", "1", "1", "0"}}));
    EXPECT_EQ(nameFilters_,
              (QStringList{QStringLiteral("Excel 97-2003 工作簿(*.xls)"), QStringLiteral("Excel 工作簿(*.xlsx)")}));
    EXPECT_EQ(shown_, QStringList{QStringLiteral("标题不匹配,导入失败!")});
    shown_.clear();
    // A correct title row with no lines under it gets a message of its own, different from a wrong
    // title.
    Run(window_->RBImpStock, Book(StockRows({})));
    EXPECT_EQ(shown_, QStringList{QStringLiteral("没有可以导入的证券")});
    shown_.clear();
    const QString text = dir_.filePath(QStringLiteral("list.csv"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("600000,1,1,0\n");
    f.close();
    // The type is judged by the file's extension, which the message gives in capitals.
    Run(window_->RBImpStock, text);
    EXPECT_EQ(shown_, QStringList{QStringLiteral("不支持当前导入的文件类型<.CSV>!")});
    // None of the three refused files touched the node.
    EXPECT_EQ(Members(1014), QStringLiteral("000001SZ:1.0000"));
}

TEST_F(DimImport, NodeWeightsAreCheckedLineByLineAndWrittenTogether)
{
    Open(QStringLiteral("主题配置"), 1011);
    // Percentages again: 70 is stored as 0.7, while 105 becomes 1.05 and is out of range. That
    // refused line does not make the later T02 line a duplicate, so 30 is accepted as 0.3. The
    // line without a code is passed over with no report.
    Run(window_->RBImpTradePower, Book(Rows{{"维度代码", "比重(%)"},
                                            {"T01", "70"},
                                            {"T02", "105"},
                                            {"T0101", "abc"},
                                            {"T010101", ""},
                                            {"", "5"},
                                            {"X99", "5"},
                                            {"T02", "30"}}));
    EXPECT_EQ(shown_, QStringList{QStringLiteral("维度权重导入成功")});
    EXPECT_EQ(reported_,
              (QStringList{QStringLiteral("S:T01"), QStringLiteral("S:T02"), QStringLiteral("F:T02 比重【1.05000000】越界"),
                           QStringLiteral("F:T0101 比重【abc】不是合法值"), QStringLiteral("F:T010101 比重不能为空"),
                           QStringLiteral("F:X99 维度代码不存在")}));
    // The refused lines do not hold back the good ones: T01 and T02 change, while T0101 and
    // T010101, whose lines failed, keep their weights.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_trade_no || '=' || en_trade_power, ',') from (select * from "
                                  "ttradetypes where l_serial_id between 1011 and 1014 order by l_serial_id)")),
              QStringLiteral("T01=0.7,T0101=0.35,T010101=0.125,T02=0.3"));
}

TEST_F(DimImport, TheBenchmarkRemovesWhatTheFileDoesNotList)
{
    const struct {
        const char* name;
        Rows rows;
        const char* left;
    } cases[] = {
        // An empty market finds 000001 in Shenzhen, where the node holds it.
        {"listed",
         {{"证券代码", "证券名称", "交易市场"}, {"600000", "浦发银行", "上海"}, {"000001", "平安银行", ""}},
         "1013:600000SS,1014:000001SZ"},
        {"title only", {{"证券代码", "证券名称", "交易市场"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        // Each case starts from the same three rows, because the one before it has removed some.
        Exec(QStringLiteral("delete from ttradestock where l_serial_id between 1011 and 1014"));
        Exec(QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code, en_stock_power) values "
                            "(1013, '600000SS', 0.5), (1013, '600016SS', 0.5), (1014, '000001SZ', 1)"));
        // The log is emptied so that the count below covers this case's deletions alone.
        Exec(QStringLiteral("delete from ttradestockadjust"));
        Open(QStringLiteral("主题配置"), 1011);
        // Started on node 1011, the import also removes securities held by 1013 and 1014. A file
        // with just its titles is accepted here, unlike in the security import, and clears all
        // three rows.
        Run(window_->RBImpTradeStock, Book(c.rows));
        EXPECT_EQ(shown_, QStringList{QStringLiteral("导入维度证券基准成功")});
        // ifnull turns the NULL of an empty result into '', the text expected by the title-only
        // case.
        EXPECT_EQ(Text(QStringLiteral("select ifnull(group_concat(l_serial_id || ':' || vc_inter_code, ','), '') from "
                                      "(select * from ttradestock where l_serial_id between 1011 and 1014 order by 1, 2)")),
                  QString::fromUtf8(c.left));
        // Three rows less those left: 3 - 2 = 1 for the first case, 3 - 0 = 3 for the second.
        // Skipping empty parts matters, as splitting "" would otherwise count one.
        EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestockadjust where vc_opcontent like "
                                       "'【维度证券基准导入】->删除%'")),
                  3 - QString::fromUtf8(c.left).split(QLatin1Char(','), Qt::SkipEmptyParts).size());
    }
}

TEST_F(DimImport, SeveralNodesComeFromTheirSheetsThroughTheAnalysisReport)
{
    const Rows head{{"证券代码", "证券名称", "市场代码", "市场名称", "证券权重"}};
    Rows growth = head, value = head;
    growth.push_back({"600519", "贵州茅台", "1", "上海", "0.5"});
    value.push_back({"601398", "工商银行", "1", "上海", ""});
    // This mode is kept under its own parameter, apart from the ImpMode of the security import.
    SetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpModeByDim"), QStringLiteral("0"));
    Open(QStringLiteral("主题配置"), 1011);
    // The sheet name picks the node. The middle sheet names no node, and the sheets on either side
    // of it must still be imported.
    Run(window_->rbImpByDim,
        Book({{QStringLiteral("成长"), growth}, {QStringLiteral("无此维度"), head}, {QStringLiteral("价值"), value}}));
    EXPECT_EQ(chosen_, (QStringList{QStringLiteral("成长"), QStringLiteral("无此维度"), QStringLiteral("价值")}));
    EXPECT_EQ(shown_, QStringList{QStringLiteral("分析报告")});
    // The weight is taken as a fraction here, 0.5 staying 0.5000, where the security import would
    // divide by 100. The empty weight of 601398 becomes 0.
    EXPECT_EQ(Members(1014), QStringLiteral("000001SZ:1.0000,600519SS:0.5000"));
    EXPECT_EQ(Members(1011), QStringLiteral("601398SS:0.0000"));
}

TEST_F(DimImport, DimensionDataNamingAnUnknownOrSharedNodeImportsNothing)
{
    // A second class with a node named like one of 主题配置's.
    Exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                        "c_trade_type, l_fund_id, l_company_no, l_dimserial_id) values "
                        "(1099, -1, 1099, '成长', 'H09', 'A', -1, 1, 10001)"));
    // Both cases put a valid 价值 line before the bad one, so an import that wrote line by line
    // would leave 600519 behind.
    const struct {
        const char* name;
        const char* node;
        const char* shown;
    } cases[] = {
        {"unknown", "无此维度", "维度数据导入错误:维度类别[A]基金序号[-1]不存在维度[无此维度]!"},
        {"shared", "成长", "维度数据导入错误:维度类别[A]基金序号[-1]维度[成长]不唯一!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        Open(QStringLiteral("主题配置"), 1011);
        Run(window_->rbTradeStockImp, Book(Rows{{"维度名称", "交易市场", "证券代码", "权重"},
                                                {"价值", "1", "600519", "10"},
                                                {c.node, "1", "600036", "150"}}));
        // The question about clearing comes first and is answered yes; the node name is refused
        // after that.
        EXPECT_EQ(shown_, (QStringList{QStringLiteral("本操作会先清空导入文件中包含的维度中的所有证券，是否继续？"),
                                       QString::fromUtf8(c.shown)}));
        // Node 1011 is 价值, the node of the valid line, and it stays empty.
        EXPECT_EQ(Members(1011), QString());
    }
}

TEST_F(DimImport, TheModesShowTheirHelpAndTheSqlPaneFollowsCtrlF12)
{
    Open(QStringLiteral("主题配置"), 1011);
    // A child of a hidden window is not visible, so the checks on the SQL pane below mean
    // something only once the window is shown.
    window_->show();
    EXPECT_TRUE(window_->RBImpStock->isChecked());
    EXPECT_TRUE(window_->REImp->toPlainText().contains(QStringLiteral("参考股本  －－ 第四列 ")));
    window_->rbTradeStockImp->click();
    EXPECT_TRUE(window_->REImp->toPlainText().endsWith(
        QStringLiteral("3.导入维度名在指定的维度类别、基金下唯一，如果存在多个重名维度，则该导入文件不会被导入。")));
    // Saving as Excel is offered for this mode and switched off again by the node weight mode.
    window_->RBImpTrade->click();
    EXPECT_TRUE(window_->chkExcelSaveAs->isEnabled());
    window_->RBImpTradePower->click();
    EXPECT_FALSE(window_->chkExcelSaveAs->isEnabled());
    EXPECT_FALSE(window_->MemoSql->isVisible());
    QTest::keyClick(window_.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(window_->MemoSql->isVisible());
    // Each statement is framed by begin and end lines carrying its label, and a blank line parts
    // the second from the first.
    window_->EchoSql(QStringLiteral("select 1 from dual"), QStringLiteral("试"));
    window_->EchoSql(QStringLiteral("select 2 from dual"), QStringLiteral("再"));
    EXPECT_EQ(
        window_->MemoSql->toPlainText(),
        QStringLiteral("--试-->begin\nselect 1 from dual\n--试-->end\n\n--再-->begin\nselect 2 from dual\n--再-->end"));
}

}  // namespace

// The tree is replaced in one block: a statement failing late (the second level's node) leaves
// the tree the earlier import made, and the failure is shown.
TEST_F(DimImport, AClassificationTreeImportFailingLateKeepsTheOldTree)
{
    Open(QStringLiteral("主题配置"), 1011);
    // The tree as one comparable text, sorted by node code. The comparison at the end of each
    // entry adds 1 if the node is its own root and 0 if not, so F=金融1 is node F, named 金融, rooted
    // in itself.
    const auto tree = [this] {
        return Text(QStringLiteral("select group_concat(vc_trade_no || '=' || vc_trade_name || (l_root_id = "
                                   "l_serial_id), ',') from (select * from ttradetypes where c_trade_type = 'A' and "
                                   "l_fund_id = -1 order by vc_trade_no)"));
    };
    // 金融(F) carries both name and code of the first level. The empty cell in the next row
    // continues the same parent, so F02 belongs under F too.
    RunTree(1, Book(Rows{{"一级", "代码", "名称"}, {"金融(F)", "F01", "银行"}, {"", "F02", "证券"}}));
    ASSERT_TRUE(shown_.isEmpty()) << shown_.join('/').toStdString();
    const QString before = tree();
    ASSERT_TRUE(before.startsWith(QStringLiteral("F=金融1,F01=银行1,F02=证券1,")))
        << "each node its own root: " << before.toStdString();
    // raise(abort) undoes just the failing insert. Whatever ran before it in the block, such as
    // the nodes C and C01, comes undone only if the whole block is rolled back, which is what this
    // test proves.
    Exec(QStringLiteral("create trigger refuse_bad_node before insert on ttradetypes when new.vc_trade_no = 'BAD' "
                        "begin select raise(abort, 'bad node'); end;"));
    RunTree(1, Book(Rows{{"一级", "代码", "名称"}, {"消费(C)", "C01", "白酒"}, {"", "BAD", "坏"}}));
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].startsWith(QStringLiteral("函数ExecuteSQL出错!"))) << shown_[0].toStdString();
    // The full text is compared, so a lost old node or a leftover new one would both show.
    EXPECT_EQ(tree(), before);
}
