#pragma once
// The trading desk over the demo desk of a real back office: panes and tickets of later
// modules stood in by small forms that note what the desk asks of them, the operator's
// rights and settings written to the back office per case.

#include "orders/desk/usingleentrustframe.h"
#include "orders/desk/utrademain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include "backoffice/feed/quotefeed.h"
#include "quotes/hqinterface.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace deskfixture {

// What the desk asked, in order: "deal(2)", "single", "refresh:entrust", ...
inline QStringList& Calls()
{
    static QStringList calls;
    return calls;
}

template <typename Interface>
class FakePane : public QWidget, public Interface {
public:
    explicit FakePane(const QString& name) : name_(name), grid_(new QTableView(this)) { setObjectName(name); }
    QWidget* Form() override { return this; }
    void RefreshData() override { Calls() << QStringLiteral("refresh:") + name_; }
    QAbstractItemView* Grid() override { return grid_; }
    bool allowModify = false, adventColumns = false, instructionOrders = false;

protected:
    QString name_;
    QTableView* grid_;
};

class FakeEntrustPane : public FakePane<orders::TDeskEntrustPane> {
public:
    using FakePane::FakePane;
    void SetShowAdventColumns(bool on) override { adventColumns = on; }
    void SetAllowModify(bool on) override { allowModify = on; }
};

class FakeAdventList : public FakePane<orders::TDeskAdventList> {
public:
    using FakePane::FakePane;
    void SetInstructionOrders(bool on) override { instructionOrders = on; }
};

class FakeTicket : public QWidget, public orders::TDeskTicket {
public:
    explicit FakeTicket(const QString& name, int height) : name_(name), height_(height)
    {
        setObjectName(name);
        resize(400, height);
    }
    QWidget* Form() override { return this; }
    void SetRealDealPane(orders::TDeskPane* pane) override { dealPane = pane; }
    void SetPageActive(bool active) override { pageActive = active; }
    void StopStockCodeTimer() override { }
    void UnlockAllInputs() override { Calls() << QStringLiteral("unlock:") + name_; }
    void ToggleActiveLock() override { Calls() << QStringLiteral("lock:") + name_; }
    void ShowSecurityQuote() override { Calls() << QStringLiteral("quote:") + name_; }
    void TakeOverPosition(QObject*, int assetId, const QString& code) override
    {
        Calls() << QStringLiteral("position:%1:%2:%3").arg(name_).arg(assetId).arg(code);
    }
    int SavedClientHeight() const override { return height_; }
    orders::TDeskPane* dealPane = nullptr;
    bool pageActive = true;

private:
    QString name_;
    int height_;
};

class DeskTest : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        Calls().clear();
        auto& f = orders::TradeDeskFactories();
        f.CreateRealDealPaneSingle = [](orders::TfrmTradeMain*, int mode) {
            Calls() << QStringLiteral("deal(%1)").arg(mode);
            return new FakePane<orders::TDeskPane>(QStringLiteral("deal"));
        };
        f.CreateInstrQueryPaneOnSheet = [](QWidget*) {
            Calls() << QStringLiteral("instr");
            return new FakePane<orders::TDeskPane>(QStringLiteral("instr"));
        };
        f.CreateEntrustPaneSingle = [](orders::TfrmTradeMain*, orders::TDeskPane* instr) {
            Calls() << (instr ? QStringLiteral("entrust(instr)") : QStringLiteral("entrust"));
            return new FakeEntrustPane(QStringLiteral("entrust"));
        };
        f.CreateAdventShowPane = [](orders::TfrmTradeMain*) {
            Calls() << QStringLiteral("adventlist");
            return new FakeAdventList(QStringLiteral("adventlist"));
        };
        f.CreateAdventEntrustForm = [](orders::TfrmTradeMain*, trendform::TFrmTrendForm*, orders::TDeskEntrustPane*, int,
                                       orders::TDeskAdventList* list, orders::TDeskPane*) {
            Calls() << (list && static_cast<FakeAdventList*>(list)->instructionOrders ? QStringLiteral("advent(instr)")
                                                                                      : QStringLiteral("advent"));
            return new FakeTicket(QStringLiteral("advent"), 120);
        };
        f.CreateSingleEntrustForm = [](orders::TfrmTradeMain*, trendform::TFrmTrendForm*, orders::TDeskEntrustPane*, int,
                                       orders::TDeskPane*, orders::TfrmUnitStockViewRoot* positions) {
            Calls() << (positions ? QStringLiteral("single(positions)") : QStringLiteral("single"));
            return new FakeTicket(QStringLiteral("single"), 150);
        };
        f.NewBatchEntrustForm = [](orders::TfrmTradeMain*, trendform::TFrmTrendForm*, orders::TDeskEntrustPane*, int,
                                   orders::TDeskPane*, orders::TfrmUnitStockViewRoot*) {
            Calls() << QStringLiteral("batch");
            return new FakeTicket(QStringLiteral("batch"), 170);
        };
    }
    void TearDown() override
    {
        orders::TradeDeskFactories() = {};
        ViewDesk::TearDown();
    }
    // Rights of zhangwei, his position-page setting and the company's instruction mode.
    void SetDesk(const char* rights5509, const char* rights5508, int instrMode, const char* showPositions)
    {
        Exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                            "(2, '5509', '%1'), (2, '5508', '%2')")
                 .arg(QLatin1String(rights5509), QLatin1String(rights5508)),
             QStringLiteral("topmenurights"));
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(2, 'SingleEntrust_Entrust', 'chkDisUnitStock', '%1'), "
                            "(2, 'InstrEntrust_Entrust', 'chkDisUnitStock', '%1')")
                 .arg(QLatin1String(showPositions)),
             QStringLiteral("toperconfigure"));
        Exec(QStringLiteral("update tcompanyinfo set c_instruction_mode = '%1' where l_company_no = 1").arg(instrMode),
             QStringLiteral("tcompanyinfo"));
    }
    std::unique_ptr<orders::TfrmTradeMain> Open(int mode, int menuNo)
    {
        auto desk = std::make_unique<orders::TfrmTradeMain>();
        desk->Mode = mode;
        desk->MenuNo = menuNo;
        desk->BuildPanes();
        return desk;
    }
    // Opened, shown and active, as the operator meets it.
    std::unique_ptr<orders::TfrmTradeMain> Show(int mode, int menuNo)
    {
        auto desk = Open(mode, menuNo);
        desk->resize(1400, 800);
        desk->show();
        desk->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(desk.get()));
        QApplication::processEvents();
        return desk;
    }
};

// The desk with the quote feed the charts show (two securities at a fixed minute), the quote
// library joined to it from the program folder.
class ChartDesk : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        QuoteFeedOptions q;
        q.port = 0;
        q.clock = FeedClockMode::Fixed;
        q.minute = 60;
        q.ticksPerSecond = 0;
        q.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100},
                        {QStringLiteral("1"), QStringLiteral("600009"), QStringLiteral("上海机场"), 33200, 100}};
        feed_ = std::make_unique<QuoteFeed>(q);
        feed_->start();
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        for (std::uint8_t channel : {std::uint8_t(0), std::uint8_t(1)})
            ASSERT_GE(HqConnect(channel, QStringLiteral("127.0.0.1"), feed_->port(), QString(), QString(), nullptr, true, 1),
                      0);
    }
    void TearDown() override
    {
        for (std::uint8_t channel = 0; channel < 3; ++channel)
            HqDisconnect(channel);
        feed_->stop();
        DeskTest::TearDown();
    }
    std::unique_ptr<QuoteFeed> feed_;
};

// Types the code into a code picker as the operator does and moves on with Enter.
inline void TypeCode(TBcStockCode* picker, const QString& code)
{
    QLineEdit* edit = picker->CodeEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, code);
    // As an operator sees it: the list of matches comes, Enter takes the match.
    EXPECT_TRUE(QTest::qWaitFor([picker] { return picker->List()->Shown(); }, 5000));
    QTest::keyClick(edit, Qt::Key_Return);  // the list's choice
    QTest::keyClick(edit, Qt::Key_Return);  // moves on
    QApplication::processEvents();
    // The offscreen platform leaves no window active once the list has gone.
    picker->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(picker->window()));
    QApplication::processEvents();
}

inline void TypeTicketCode(orders::TSingleEntrust* t, const QString& code)
{
    TypeCode(t->bcStockCode, code);
}

}  // namespace deskfixture
