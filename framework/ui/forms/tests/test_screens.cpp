// Renders the skinned windows with the real skin for review; only the screens target runs them.
#include "framework/data/query/rowpacket.h"
#include "framework/ui/forms/basedockform.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwtitlebutton.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/ubasedialogform.h"
#include "testing/fakequerygate.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using testing_support::WhenModal;

namespace {

// A failed save marks the test as failed but lets it go on, so a modal callback still reaches the
// line that closes its box.
void Save(QWidget* w, const char* name)
{
    EXPECT_TRUE(testing_support::SaveScreen(w, QString::fromLatin1(name)));
}

// Shared ground for the picture tests. Skipping in SetUp keeps the test body from running, so
// without skin files the pictures are not made with bare windows.
class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/skin/skin.xml")))
            GTEST_SKIP() << "the skin is not in the program folder";
    }
    // Lives in the fixture, so it is still there when forms created as locals of a test body are
    // destroyed.
    testing_support::FakeQueryGate gate;
};

// A query form filled from fixed rows through the fake gate, so its picture does not depend on a
// database. The gate answers with a packet from Positions(), and btnQueryClick then names and
// sizes the columns that the packet produced.
class PositionQuery : public TfrmBaseForm {
public:
    explicit PositionQuery(testing_support::FakeQueryGate& gate)
    {
        SetCaption(QStringLiteral("证券持仓查询"));
        kwqrybase->SetSyncReq(true);
        // The handler captures nothing and calls a static function, so it stays valid after this
        // form is gone. It gives the same packet whatever the call asks for.
        gate.setHandler([](const testing_support::FakeQueryGate::Call&) { return Positions(); });
    }
    void btnQueryClick() override
    {
        // Closed first, so pressing the button again starts from a closed dataset.
        kwqrybase->Close();
        kwqrybase->Open();
        // Matched to the fields by position alone. Adding or moving a field in Positions()
        // requires the same change here and in the widths below.
        const QStringList titles{QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("持仓数量"),
                                 QStringLiteral("可用数量"), QStringLiteral("成本价"),   QStringLiteral("最新价"),
                                 QStringLiteral("市值"),     QStringLiteral("浮动盈亏"), QStringLiteral("基金名称")};
        // Runs after Open(), because the columns must exist before they can be given titles.
        for (int c = 0; c < titles.size(); ++c) {
            dsbase->setHeaderData(c, Qt::Horizontal, titles[c]);
            // Column 8, the fund name, gets 130 and column 1, the security name, 90. With the
            // other seven at 96 the grid needs 892 pixels.
            dbgrdhbase->setColumnWidth(c, c == 8 ? 130 : c == 1 ? 90 : 96);
        }
    }
    // Builds the packet in a fixed order: the fields are declared, the rows follow with one text
    // value per field, and Finish() yields the bytes.
    static QByteArray Positions()
    {
        // Holds just the independent figures; market value and profit are worked out when the row
        // is written, so they cannot disagree with price and quantity.
        struct Row {
            const char* code;
            const char* name;
            int qty;
            double cost, last;
        };
        const Row rows[] = {{"600000", "浦发银行", 120000, 7.82, 8.15},   {"600036", "招商银行", 45000, 33.10, 34.62},
                            {"601318", "中国平安", 30000, 48.75, 46.90},  {"000001", "平安银行", 88000, 11.02, 11.35},
                            {"000858", "五粮液", 6000, 142.30, 151.08},   {"600519", "贵州茅台", 800, 1650.00, 1712.50},
                            {"300750", "宁德时代", 5200, 188.40, 201.66}, {"601166", "兴业银行", 70000, 16.88, 17.02},
                            {"600900", "长江电力", 52000, 23.45, 26.31},  {"002415", "海康威视", 21000, 31.70, 29.84},
                            {"601888", "中国中免", 4300, 76.20, 70.15},   {"000333", "美的集团", 15000, 58.30, 63.47},
                            {"600276", "恒瑞医药", 18000, 44.10, 45.93},  {"601012", "隆基绿能", 26000, 22.60, 19.77}};
        RowPacketWriter w;
        w.AddField(u"vc_report_code", kwfield::ftString, 16);
        w.AddField(u"vc_stock_name", kwfield::ftString, 40);
        w.AddField(u"l_current_amount", kwfield::ftInteger);
        w.AddField(u"l_enable_amount", kwfield::ftInteger);
        w.AddField(u"en_cost_price", kwfield::ftFloat);
        w.AddField(u"en_last_price", kwfield::ftFloat);
        w.AddField(u"en_market_value", kwfield::ftFloat);
        w.AddField(u"en_float_profit", kwfield::ftFloat);
        w.AddField(u"vc_fund_name", kwfield::ftString, 64);
        for (const Row& r : rows) {
            // Fixed notation matters: the default format would turn a large market value into an
            // exponent.
            const auto num = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
            // The values must follow the AddField order. For 600000 the market value is 120000 *
            // 8.15 = 978000.00 and the profit 120000 * 0.33 = 39600.00, while 601318 shows a loss
            // of 55500.00. The quantity is written twice, so the whole holding counts as
            // available.
            w.AddRow({QString::fromLatin1(r.code), QString::fromUtf8(r.name), num(r.qty, 0), num(r.qty, 0), num(r.cost, 3),
                      num(r.last, 2), num(r.qty * r.last, 2), num(r.qty * (r.last - r.cost), 2),
                      QStringLiteral("稳健增长一号")});
        }
        return w.Finish();
    }
};

TEST_F(Screens, BaseFormWithGrid)
{
    TARN_SCREENS_ONLY();
    TARN_SCREENS_ONLY();
    PositionQuery form(gate);
    form.show();
    // Indexes start at 0, so this marks the name in the fourth row, 平安银行 in the packet's order,
    // and the picture shows a current cell.
    form.dbgrdhbase->setCurrentIndex(form.dsbase->index(3, 1));
    form.MinButton();
    Save(&form, "baseform.png");
}

TEST_F(Screens, MessageBoxes)
{
    TARN_SCREENS_ONLY();
    TARN_SCREENS_ONLY();
    // One callback is registered ahead of each box, since the call that opens a box does not
    // return until the box is closed.
    WhenModal([](QWidget* w) {
        Save(w, "msgbox.png");
        // Saving comes before accept(), which hides the window. The cast is unchecked and relies
        // on these boxes being QDialogs.
        static_cast<QDialog*>(w)->accept();
    });
    ShowMessageBox(QStringLiteral("委托已提交成功，委托序号：20261219000123。"));
    WhenModal([](QWidget* w) {
        Save(w, "msgbox-error.png");
        static_cast<QDialog*>(w)->accept();
    });
    ShowErrorBox(QStringLiteral("可用资金不足，本次委托需要资金 1,250,000.00 元，当前可用资金 980,512.36 元。"));
    WhenModal([](QWidget* w) {
        Save(w, "yesno.png");
        static_cast<QDialog*>(w)->accept();
    });
    // The line break in the text makes this the picture of a two-line question. The answer is
    // ignored, as only the look matters here.
    ShowYesNoBox(1, QStringLiteral("确定要撤销选中的 3 笔委托吗？\r\n撤单后不可恢复。"), QStringLiteral("撤单确认"));
}

TEST_F(Screens, ResultDialog)
{
    TARN_SCREENS_ONLY();
    TARN_SCREENS_ONLY();
    WhenModal([](QWidget* w) {
        Save(w, "errordlg.png");
        static_cast<QDialog*>(w)->accept();
    });
    // Each row carries seven values split by '|', in the order of the seven column descriptions
    // that '^' separates below. The amounts are typed in, not computed: 8.15 * 10000 gives 81500,
    // so a changed price or quantity needs a new amount. The prompt also states the number of
    // rows, 5.
    const QStringList rows{
        QStringLiteral("600000|浦发银行|买入|8.15|10000|81500|A00012345"),
        QStringLiteral("600036|招商银行|买入|34.62|5000|173100|A00012345"),
        QStringLiteral("000001|平安银行|卖出|11.35|20000|227000|0098765432"),
        QStringLiteral("600519|贵州茅台|买入|1712.50|100|171250|A00012345"),
        QStringLiteral("300750|宁德时代|卖出|201.66|1200|241992|0098765432"),
    };
    ShowErrorDlg(
        QStringLiteral("以下 5 笔委托将发送到交易所，请核对："),
        QStringLiteral(
            "证券代码|70|1^证券名称|80|1^委托方向|65|3^委托价格|80|2^委托数量|80|2|1-1^委托金额|95|2|1^股东账户|105|1"),
        rows, 1, QStringLiteral("委托确认"), 580, QStringLiteral("委托确认"), false, true, QString(), 0);
}

// Puts the common input controls on one dialog, with checked and unchecked states side by side, so
// a single picture shows how the skin draws them.
TEST_F(Screens, ControlsOnADialog)
{
    TARN_SCREENS_ONLY();
    TARN_SCREENS_ONLY();
    TBaseDialogFrm dialog;
    dialog.SetCaption(QStringLiteral("新增交易员"));
    dialog.SetClientSize(446, 420);
    dialog.lblTitleName->setText(QStringLiteral("请填写交易员信息"));
    // Must follow setText, because the label is fitted to the text it holds at this moment.
    dialog.lblTitleName->adjustSize();
    AssignPngToImage(dialog.imgListClient, GetSkinGraphic("png.common.firsttitle.Icon"));
    auto* area = new QVBoxLayout(dialog.pnlMainArea);
    area->setContentsMargins(8, 6, 8, 6);
    auto* tabs = new QTabWidget(dialog.pnlMainArea);
    area->addWidget(tabs);
    // Has no parent yet; addTab further down hands it to the tab widget. The controls placed in
    // its grid become its children.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 14, 14, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(9);
    // Puts the label in column 0 and lets the field span columns 1 and 2, so fields get wider with
    // column 2 while labels keep their width.
    const auto row = [&](int r, const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(field, r, 1, 1, 2);
    };
    auto* name = new QLineEdit(QStringLiteral("王明"));
    row(0, QStringLiteral("交易员姓名"), name);
    auto* role = new QComboBox;
    role->addItems({QStringLiteral("股票交易员"), QStringLiteral("债券交易员"), QStringLiteral("期货交易员")});
    row(1, QStringLiteral("交易员类别"), role);
    auto* limit = new QLineEdit(QStringLiteral("50,000,000.00"));
    limit->setAlignment(Qt::AlignRight);
    row(2, QStringLiteral("单笔限额"), limit);
    // This row and the next are built by hand because the helper takes a widget, and here the
    // field is a layout holding several.
    grid->addWidget(new QLabel(QStringLiteral("交易市场")), 3, 0);
    auto* sh = new QCheckBox(QStringLiteral("上海"));
    sh->setChecked(true);
    auto* sz = new QCheckBox(QStringLiteral("深圳"));
    sz->setChecked(true);
    auto* hk = new QCheckBox(QStringLiteral("港股通"));
    auto* markets = new QHBoxLayout;
    markets->addWidget(sh);
    markets->addWidget(sz);
    markets->addWidget(hk);
    // The stretch takes up the spare width and keeps the boxes together on the left.
    markets->addStretch();
    grid->addLayout(markets, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("状态")), 4, 0);
    auto* active = new QRadioButton(QStringLiteral("启用"));
    active->setChecked(true);
    auto* states = new QHBoxLayout;
    states->addWidget(active);
    // Both radio buttons end up with the page as parent, which makes them exclude one another
    // without a button group.
    states->addWidget(new QRadioButton(QStringLiteral("停用")));
    states->addStretch();
    grid->addLayout(states, 4, 1, 1, 2);
    auto* memo = new QPlainTextEdit;
    memo->setPlainText(
        QStringLiteral("负责大盘蓝筹组合的日内调仓。\n可交易品种：A 股、ETF。\n\n\n\n\n超过限额的委托需风控复核。"));
    row(5, QStringLiteral("备注"), memo);
    // The memo row takes the spare height and column 2 the spare width; the rows above keep their
    // natural height.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    tabs->addTab(page, QStringLiteral("基本信息"));
    // The last two pages stay empty and serve to show tabs that are not selected.
    tabs->addTab(new QWidget, QStringLiteral("交易权限"));
    tabs->addTab(new QWidget, QStringLiteral("操作日志"));
    dialog.show();
    // Set once the dialog is visible, so the picture includes a field with the focus.
    name->setFocus();
    Save(&dialog, "controls.png");
}

}  // namespace

namespace {

// Shows two forms in one desk, the query form partly covered by the dock form, so both an active
// and an inactive frame are drawn.
TEST_F(Screens, FormsInsideADeskWindow)
{
    TARN_SCREENS_ONLY();
    TARN_SCREENS_ONLY();
    QMdiArea desk;
    desk.setBackground(QColor(222, 230, 238));
    desk.resize(1180, 700);
    auto* positions = new PositionQuery(gate);
    positions->resize(900, 420);
    QMdiSubWindow* first = TKwForm::ShowInMdiArea(&desk, positions);
    // Moves go to the frame that ShowInMdiArea returns, since the form itself sits inside it.
    first->move(20, 20);
    auto* dock = new TfrmBaseDock;
    dock->SetCaption(QStringLiteral("当日委托"));
    dock->resize(620, 300);
    QMdiSubWindow* second = TKwForm::ShowInMdiArea(&desk, dock);
    // Going by the form sizes, the first covers x 20 to 920 and y 20 to 440, so this one overlaps
    // it by 400 by 70 pixels and still ends within the 1180 by 700 desk.
    second->move(520, 370);
    desk.show();
    // Settles which frame is drawn as active and lies on top, whatever order the windows were
    // shown in.
    desk.setActiveSubWindow(second);
    Save(&desk, "mdi.png");
}

}  // namespace
