// An entry form of every control of the set, with the real skin, for review in docs/screens/.
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

// The form's picture with the tool windows (popup, strip) and boxes laid over it where they stand.
bool SaveComposed(QWidget* form, const QList<QWidget*>& over, const QString& name, bool centreOver = false)
{
    // Pending events are run first, so that layouts and popups asked for just before the call are
    // in place when the form is grabbed.
    QCoreApplication::processEvents();
    QPixmap pic = form->grab();
    {
        // The painter has a block of its own: it must be gone, and painting on the pixmap ended,
        // before the pixmap is handed to the label below.
        QPainter p(&pic);
        for (QWidget* w : over) {
            // A null or hidden window is left out of the picture without failing the call, so a
            // caller has to keep its popups open until this returns.
            if (!w || !w->isVisible())
                continue;
            const QPixmap top = w->grab();
            // A centred box gets half of the spare space on each side: 300 wide over a picture 800
            // wide, it starts at x = 250. Otherwise the offset is the difference of the two
            // top-left corners, which holds for windows placed in the same coordinates: a form at
            // (100, 100) and a popup at (180, 340) give (80, 240).
            const QPoint at = centreOver ? QPoint((pic.width() - top.width()) / 2, (pic.height() - top.height()) / 2)
                                         : w->geometry().topLeft() - form->geometry().topLeft();
            p.drawPixmap(at, top);
        }
    }
    // SaveScreen is given a widget, so the composed pixmap is carried by a label resized to the
    // pixmap's own size.
    QLabel label;
    label.setPixmap(pic);
    label.resize(pic.size());
    return testing_support::SaveScreen(&label, name);
}

// A filled entry form that the constructor builds completely, so a test only has to show it and
// drive the controls through the pointers. The controls are created under the form's client area,
// and the pointers are plain references to them, not to be deleted by a test. The tree reads from
// pools, which is held here by value.
struct EntryWindow {
    TKwCtrlForm form;
    TKwEdit* edtCode;
    TKwComboBox* cbbDirection;
    TKwEdit* edtPrice;
    TKwEdit* edtAmount;
    TKwEdit* edtBalance;
    Tkwcheckcombo* cbbCombi;
    TKwDateTimePicker* dtpSettle;
    TKwCheckBox* chkWithdraw;
    TKwRadioButton* rbLimit;
    TKwRadioButton* rbMarket;
    TKwCheckListBox* clbMarket;
    TKwMemo* mmoRemark;
    TBcSearchCodeEdit* edtSearch;
    TKwListBox* lstDeals;
    TKwDataSet pools;
    TDBTreeView* tvPool;
    TKwButton* btnOk;
    TKwButton* btnCancel;

    EntryWindow()
    {
        form.SetCaption(QStringLiteral("普通委托录入"));
        form.SetClientSize(800, 470);
        auto* root = new QHBoxLayout(form.Client());
        auto* fields = new TGroupBox(QStringLiteral("委托要素"), form.Client());
        auto* grid = new QGridLayout(fields);
        int row = 0;
        // Puts a caption and its control on one grid row. The row is advanced only in the second
        // addWidget, after the label has used it, so both land on the same row and the next call
        // starts on a fresh one.
        const auto add = [&](const QString& caption, QWidget* w) {
            auto* label = new TKwStaticText(caption, fields);
            label->SetFixHeight(21);
            grid->addWidget(label, row, 0);
            grid->addWidget(w, row++, 1);
        };
        edtCode = new TKwEdit(fields);
        edtCode->setObjectName(QStringLiteral("edtCode"));
        edtCode->SetCaption(QStringLiteral("证券代码"));
        // Equal upper and lower limits make a full code exactly six characters long; EntryRefused
        // relies on this when it enters five.
        edtCode->SetMaxLength(6);
        edtCode->SetMinLength(6);
        edtCode->AllowEmpty = false;
        edtCode->setText(QStringLiteral("600000"));
        add(QStringLiteral("证券代码"), edtCode);
        cbbDirection = new TKwComboBox(fields);
        cbbDirection->addItems({QStringLiteral("1|买入"), QStringLiteral("2|卖出"), QStringLiteral("3|融资买入")});
        add(QStringLiteral("委托方向"), cbbDirection);
        edtPrice = new TKwEdit(fields);
        edtPrice->SetKind(TKwEditKind::keNumeric);
        edtPrice->SetNumericPrec(3);
        edtPrice->setText(QStringLiteral("8.150"));
        add(QStringLiteral("委托价格"), edtPrice);
        edtAmount = new TKwEdit(fields);
        edtAmount->SetKind(TKwEditKind::keInteger);
        edtAmount->CommaUsed = true;
        edtAmount->setText(QStringLiteral("120,000"));
        add(QStringLiteral("委托数量"), edtAmount);
        edtBalance = new TKwEdit(fields);
        edtBalance->setObjectName(QStringLiteral("edtBalance"));
        edtBalance->SetKind(TKwEditKind::keCurrency);
        // This belongs to the words label that EntryForm later fetches with BigNumberLabel() and
        // shows for the picture.
        edtBalance->SetShowBigNumber(true);
        edtBalance->BigNumberAlign = TBigNumberAlign::bnaBottom;
        // The amount agrees with the fields above it: 8.150 × 120,000 = 978,000.00. Change the
        // three together to keep the picture consistent.
        edtBalance->setText(QStringLiteral("978000.00"));
        add(QStringLiteral("委托金额"), edtBalance);
        cbbCombi = new Tkwcheckcombo(fields);
        QStringList combis;
        const char16_t* names[] = {u"稳健增长一号", u"价值精选",    u"红利优选",    u"科技先锋", u"消费升级", u"医药健康",
                                   u"新能源主题",   u"沪深300增强", u"中证500指数", u"债券增强", u"货币现金"};
        // The bound has to match the number of names, since a larger one would read past the
        // array. The codes run from 101 to 111, so i = 3 gives "104|科技先锋".
        for (int i = 0; i < 11; ++i)
            combis << QStringLiteral("%1|%2").arg(101 + i).arg(QString::fromUtf16(names[i]));
        cbbCombi->SetItems(combis);
        // The values are the codes before the bar, not positions: 101 and 104 are the items at
        // index 0 and 3.
        cbbCombi->SetCheckedValues(QStringLiteral("101,104"));
        add(QStringLiteral("投资组合"), cbbCombi);
        dtpSettle = new TKwDateTimePicker(fields);
        dtpSettle->setDate(QDate(2026, 12, 21));
        dtpSettle->SetShowCheckbox(true);
        add(QStringLiteral("交割日期"), dtpSettle);
        // The lambda takes one widget per row, so the two radio buttons and the check box share a
        // container. Qt's radio buttons exclude each other by parent, which keeps the pair a group
        // of its own.
        auto* kinds = new QWidget(fields);
        auto* kindsLayout = new QHBoxLayout(kinds);
        // Without margins the container's content starts at the same left edge as the other
        // controls of the column.
        kindsLayout->setContentsMargins(0, 0, 0, 0);
        rbLimit = new TKwRadioButton(QStringLiteral("限价"), kinds);
        rbLimit->setChecked(true);
        rbMarket = new TKwRadioButton(QStringLiteral("市价"), kinds);
        chkWithdraw = new TKwCheckBox(QStringLiteral("收盘撤单"), kinds);
        kindsLayout->addWidget(rbLimit);
        kindsLayout->addWidget(rbMarket);
        kindsLayout->addWidget(chkWithdraw);
        kindsLayout->addStretch();
        add(QStringLiteral("价格类型"), kinds);
        clbMarket = new TKwCheckListBox(fields);
        clbMarket->ValueWidth = 24;
        clbMarket->SetItems({QStringLiteral("1|上交所"), QStringLiteral("2|深交所"), QStringLiteral("9|北交所")});
        clbMarket->SetChecked(0, true);
        clbMarket->setFixedHeight(58);
        add(QStringLiteral("交易市场"), clbMarket);
        mmoRemark = new TKwMemo(fields);
        mmoRemark->setPlainText(QStringLiteral("按指令分批下单"));
        mmoRemark->setFixedHeight(40);
        add(QStringLiteral("备注"), mmoRemark);
        auto* buttons = new QHBoxLayout;
        btnOk = new TKwButton(QStringLiteral("确定"), fields);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->SetModalResult(mrOk);
        btnCancel = new TKwButton(QStringLiteral("取消"), fields);
        btnCancel->SetModalResult(mrCancel);
        auto* btnQuery = new TKwBitBtn(QStringLiteral("可用查询"), fields);
        buttons->addWidget(btnQuery);
        buttons->addStretch();
        buttons->addWidget(btnOk);
        buttons->addWidget(btnCancel);
        // After ten calls of add the row stands at 10, the first free one; the buttons span both
        // the caption and the control column there.
        grid->addLayout(buttons, row, 0, 1, 2);
        grid->setColumnMinimumWidth(1, 210);
        root->addWidget(fields);

        auto* right = new QVBoxLayout;
        edtSearch = new TBcSearchCodeEdit(form.Client());
        edtSearch->setText(QStringLiteral("浦发"));
        right->addWidget(edtSearch);
        lstDeals = new TKwListBox(form.Client());
        lstDeals->Caption = QStringLiteral("当日成交");
        // The four sections match the four parts between bars in each item below. The comma in
        // "120,000" belongs to the quantity and separates nothing.
        lstDeals->SetSections({{QStringLiteral("代码"), 70, 8, Qt::AlignLeft},
                               {QStringLiteral("名称"), 80, 10, Qt::AlignLeft},
                               {QStringLiteral("数量"), 80, 10, Qt::AlignRight},
                               {QStringLiteral("价格"), 70, 8, Qt::AlignRight}});
        lstDeals->addItems({QStringLiteral("600000|浦发银行|120,000|8.150"), QStringLiteral("600036|招商银行|45,000|34.620"),
                            QStringLiteral("000001|平安银行|88,000|11.350"),
                            QStringLiteral("600519|贵州茅台|800|1712.500")});
        // The list and the tree both have stretch 1, so they share the height left under the
        // search field equally.
        right->addWidget(lstDeals, 1);
        pools.AddFieldDef(QStringLiteral("no"), kwfield::ftInteger);
        pools.AddFieldDef(QStringLiteral("parentno"), kwfield::ftInteger);
        pools.AddFieldDef(QStringLiteral("name"), kwfield::ftString, 30);
        pools.CreateDataSet();
        // The parent -999 marks a top-level row and must equal the root ID given to the tree. Rows
        // 1 and 6 are therefore roots, 2 and 3 lie under 1, and 4 and 5 under 2, which gives three
        // levels to draw.
        const struct {
            int id, parent;
            const char16_t* name;
        } rows[] = {{1, -999, u"股票池"}, {2, 1, u"核心池"}, {3, 1, u"备选池"},
                    {4, 2, u"金融"},      {5, 2, u"消费"},   {6, -999, u"债券池"}};
        for (const auto& r : rows) {
            pools.Append();
            pools.FieldByName(QStringLiteral("no")).SetValue(r.id);
            pools.FieldByName(QStringLiteral("parentno")).SetValue(r.parent);
            pools.FieldByName(QStringLiteral("name")).SetValue(QString::fromUtf16(r.name));
            pools.Post();
        }
        tvPool = new TDBTreeView(form.Client());
        tvPool->SetRootID(-999);
        tvPool->SetIDField(QStringLiteral("no"));
        tvPool->SetParentIDField(QStringLiteral("parentno"));
        tvPool->SetDisplayField(QStringLiteral("name"));
        // The field names and the root are set before the data source, and the records are already
        // posted, so expandAll has nodes to open.
        tvPool->SetDataSource(&pools);
        tvPool->expandAll();
        right->addWidget(tvPool, 1);
        root->addLayout(right, 1);
    }
};

class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a missing skin is reported as a
        // skip and no picture is made without it.
        if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/skin/skin.xml")))
            GTEST_SKIP() << "the skin is not in the program folder";
    }
};

TEST_F(Screens, EntryForm)
{
    TARN_SCREENS_ONLY();
    EntryWindow w;
    w.form.show();
    w.form.activateWindow();
    // The steps below work with focus and keys, which need an active window, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    w.edtBalance->setFocus();
    QTest::keyClick(w.edtBalance, Qt::Key_End);
    QTest::keyRelease(w.edtBalance, Qt::Key_End);
    w.cbbCombi->setFocus();
    w.cbbCombi->DropDown();
    QTest::keyClicks(w.cbbCombi->SearchEdit(), QStringLiteral("xf"));
    // The search is run directly after typing, so the picture does not depend on when the typing
    // itself would start one.
    w.cbbCombi->RunSearch();
    w.cbbCombi->SetChecked(1, true);
    // The words label stays for the picture: it belongs to the money field's entry.
    if (QLabel* words = w.edtBalance->BigNumberLabel())
        words->show();
    // The popup and its strip must still be open here, because SaveComposed passes over hidden
    // windows; CloseUp therefore comes after the picture.
    EXPECT_TRUE(SaveComposed(&w.form, {w.cbbCombi->PopupGrid(), w.cbbCombi->Strip()}, QStringLiteral("entry-form.png")));
    w.cbbCombi->CloseUp();
}

TEST_F(Screens, EntryRefused)
{
    TARN_SCREENS_ONLY();
    EntryWindow w;
    w.form.show();
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    // Five characters, one short of the minimum of six, so that Return has something to refuse.
    w.edtCode->setText(QStringLiteral("60000"));
    w.edtCode->setFocus();
    bool saved = false;
    // The handler is set before the key click, since a modal box holds that call until it is
    // closed. It takes the picture while the box is up and then accepts it, which lets the test go
    // on. If no box appears, saved stays false, so the last check catches a missing refusal as
    // well as a failed save.
    WhenModal([&](QWidget* box) {
        saved = SaveComposed(&w.form, {box}, QStringLiteral("entry-refused.png"), true);
        static_cast<QDialog*>(box)->accept();
    });
    QTest::keyClick(w.edtCode, Qt::Key_Return);
    EXPECT_TRUE(saved);
}

}  // namespace
