// The bond entry screens' button bar and availability panel: the buttons shown and enabled by
// form state, business class, statuses, rights and parameters, their order and focus; the
// panel's figures from the back office's availability services, asked on the instruction or
// the entrust side by the form state, and its named calls.
#include "bank/frame/tests/layoutdesk.h"

#include "bank/instr/formstate/bondformstate.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace bank;

// Rights, SysParam and Setting write a back office table and then refresh the memory store of that
// same table. Without the refresh a change made in the middle of a test would leave the store with
// the earlier rows.
class BarAndPanel : public LayoutDesk {
public:
    void SetUp() override
    {
        LayoutDesk::SetUp();
        today_ = GetBusinessDate();
    }
    // The old row is removed first, so the letters given replace the earlier ones and are not
    // added to them. Empty letters leave operator 2 with no row for the menu, which is how a test
    // takes the right away altogether.
    void Rights(const QString& menu, const QString& letters)
    {
        bo_.exec(QStringLiteral("delete from topmenurights where l_operator_no = 2 and vc_menu_no = '%1'").arg(menu));
        if (!letters.isEmpty())
            bo_.exec(QStringLiteral("insert into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                                    "(2, '%1', '%2')")
                         .arg(menu, letters));
        RefreshMemStore(QStringLiteral("topmenurights"));
    }
    void SysParam(int no, const QString& value)
    {
        bo_.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (%1, '%2')")
                     .arg(no)
                     .arg(value));
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    // Delete and insert keep one row per key however often a test sets it, so the last value set
    // is the one that counts.
    void Setting(const QString& key, const QString& value)
    {
        bo_.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2 and vc_section = 'OutMarket' and "
                                "vc_key = '%1'")
                     .arg(key));
        bo_.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                                "(2, 'OutMarket', '%1', '%2')")
                     .arg(key, value));
        RefreshMemStore(QStringLiteral("toperconfigure"));
    }
    // One character per button: "-" hidden, "0" shown disabled, "1" shown enabled.
    static QString Buttons(const TButtonBar& bar)
    {
        // Asks isHidden and not isVisible, because a child of a bar that was never shown is not
        // visible whatever Setup did, while isHidden tells only of the button's own state. The
        // order of this list fixes what each position in the expected strings means.
        QString out;
        for (QWidget* b : std::initializer_list<QWidget*>{bar.btnNew, bar.btnEdit, bar.btnCopy, bar.btnSave,
                                                          bar.btnCheckRisk, bar.btnPrint, bar.btnSubmitPrint, bar.btnDeal,
                                                          bar.btnCancel, bar.btnBail, bar.btnCheckOK, bar.btnCheckCancel,
                                                          bar.btnModify, bar.btnClose, bar.btnSetParam})
            out += b->isHidden() ? QLatin1Char('-') : b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    // Journal entries are kept in their order, so last() is the latest request, and comparing the
    // size before and after a step tells whether that step asked the service anything.
    QStringList Requests(const QString& service)
    {
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == service)
                out << e.request;
        return out;
    }
    // The business date as a yyyyMMdd number.
    int today_ = 0;
};

// Only 3, 4 and 12 count as dealing states and give kind 2. Everything else tried here gives kind
// 1, the empty state and the unlisted 13 included, so kind 1 is also the fallback.
TEST(BondFormStates, DealingStates)
{
    for (const char* s : {"3", "4", "12"}) {
        EXPECT_TRUE(IsDealFormState(QString::fromLatin1(s)));
        EXPECT_EQ(GetFormStateKind(QString::fromLatin1(s)), 2);
    }
    for (const char* s : {"0", "1", "2", "5", "11", "", "13"}) {
        EXPECT_FALSE(IsDealFormState(QString::fromLatin1(s)));
        EXPECT_EQ(GetFormStateKind(QString::fromLatin1(s)), 1);
    }
}

TEST_F(BarAndPanel, SetupShowsAndEnablesTheButtons)
{
    // Buttons: new, edit, copy, save, risk trial, print, submit-print, deal, cancel, bail,
    // check OK, check refused, modify, close, parameters.
    struct Case {
        // The name of the case, printed when it fails. The rest are the values for Setup, the
        // operator's right letters for the two menus, an optional step that changes parameters,
        // and the expected string, one character per button.
        const char* what;
        QString businClass, state, kind, deal, check, creator, trader, mark;
        int orderDate;
        QString rights9507, rights1507;
        std::function<void(BarAndPanel&)> before;
        QString buttons;
    };
    // The desk works as operator 2, so a creator of 2 makes the record the operator's own and 9
    // makes it somebody else's.
    const QString me = QStringLiteral("2"), other = QStringLiteral("9");
    // Goes through a calendar date because plain subtraction fails at the start of a month:
    // 20240301 less one day is 20240229, while the number less 1 would be 20240300.
    const int yesterday = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"))
                              .addDays(-1)
                              .toString(QStringLiteral("yyyyMMdd"))
                              .toInt();
    // To read a string, take the first one, 101001110----11: new, copy, print, submit-print, deal,
    // close and parameters are enabled, edit, save, risk trial and cancel are shown disabled, and
    // bail, the two review buttons and modify are hidden. The second case drops only the letter e
    // of 9507 and loses new and copy. The third changes only the creator and loses print and
    // submit-print, but keeps deal.
    const std::vector<Case> cases = {
        {"a record shown, kind 7", "2", "0", "7", "1", "2", me, me, "", 0, "de", "d", nullptr,
         QStringLiteral("101001110----11")},
        {"without right e of 9507", "2", "0", "7", "1", "2", me, me, "", 0, "d", "d", nullptr,
         QStringLiteral("000001110----11")},
        {"another's record", "2", "0", "7", "1", "2", other, me, "", 0, "de", "d", nullptr,
         QStringLiteral("101000010----11")},
        {"state 5 by another operator", "2", "5", "7", "1", "2", other, me, "B", yesterday, "de", "d", nullptr,
         QStringLiteral("000000000----1-")},
        {"a new record", "K", "1", "", "", "", me, "", "", 0, "de", "d", nullptr, QStringLiteral("0001100------11")},
        {"a new record without right d of 1507", "K", "1", "", "", "", me, "", "", 0, "de", "", nullptr,
         QStringLiteral("0001-00------11")},
        {"deal and cancel", "2", "11", "1", "2", "2", me, me, "", 0, "de", "d", nullptr, QStringLiteral("000000011----11")},
        {"an order of another day", "2", "11", "1", "2", "2", me, me, "B", yesterday, "de", "d", nullptr,
         QStringLiteral("000000000----11")},
        {"a dealt record, save kept by 10121", "2", "11", "1", "3", "2", me, me, "", 0, "de", "d",
         [](BarAndPanel& t) { t.SysParam(10121, QStringLiteral("3")); }, QStringLiteral("000000001----11")},
        {"confirming a deal", "2", "3", "", "", "", me, me, "", 0, "de", "d",
         [](BarAndPanel& t) {
             // Turns round all three values the loop has just set, so the case does not depend on
             // what an earlier one left behind. Here modify is enabled and deal is shown disabled.
             t.SysParam(40503, QStringLiteral("1"));
             t.Setting(QStringLiteral("UseDealOp"), QStringLiteral("0"));
             t.Setting(QStringLiteral("AutoCanEdit"), QStringLiteral("0"));
         },
         QStringLiteral("----1--0----11-")},
        {"confirming a deal of class g", "g", "3", "", "", "", me, me, "", 0, "de", "d", nullptr,
         QStringLiteral("----0--1-----1-")},
        {"confirming a bail deal", "O", "3", "", "", "", me, me, "", 0, "de", "d", nullptr,
         QStringLiteral("-------1-1---1-")},
        {"reviewing a deal", "2", "12", "", "", "", me, me, "", 0, "de", "d", nullptr, QStringLiteral("----------11-1-")},
    };
    for (const Case& c : cases) {
        // Parameters, settings and rights stay in the back office from one case to the next, so
        // each pass first puts them back to the same start.
        SysParam(40503, QStringLiteral("0"));
        SysParam(10121, QStringLiteral("1"));
        Setting(QStringLiteral("UseDealOp"), QStringLiteral("1"));
        Setting(QStringLiteral("AutoCanEdit"), QStringLiteral("1"));
        Rights(QStringLiteral("9507"), c.rights9507);
        Rights(QStringLiteral("1507"), c.rights1507);
        // Runs after the common values are written, as they would otherwise overwrite what the
        // case sets.
        if (c.before)
            c.before(*this);
        TButtonBar bar;
        // Set before Setup because the class decides the pattern: state 3 with the same settings
        // gives an enabled deal button and a disabled risk trial for g, but deal and bail for O.
        bar.BusinClass = c.businClass;
        bar.Setup(c.state, c.kind, false, c.deal, c.check, c.creator, 0, c.trader, c.orderDate, c.mark);
        EXPECT_EQ(Buttons(bar), c.buttons) << c.what;
    }
}

TEST_F(BarAndPanel, TextsPrintItemsOrderAndFocus)
{
    Rights(QStringLiteral("9507"), QStringLiteral("de"));
    TButtonBar bar;
    bar.BusinClass = QStringLiteral("f");
    // With this flag class f loses the treaty item of the print menu and keeps the instruction
    // item.
    bar.TreatyPrintFlag = 1;
    bar.Setup(QStringLiteral("0"), QStringLiteral("7"), false, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"),
              0, QStringLiteral("2"), 0, QString());
    EXPECT_EQ(bar.btnSave->text(), QStringLiteral("保存"));
    EXPECT_EQ(bar.btnClose->text(), QStringLiteral("关闭"));
    EXPECT_FALSE(bar.btnConn->isEnabled());
    EXPECT_TRUE(bar.nInstr->isEnabled());
    EXPECT_FALSE(bar.nTreaty->isEnabled()) << "class f with the treaty flag";
    // The same bar is set up again, so a second Setup has to replace the captions of the first:
    // state 0 reads save and close, state 2 reads confirm and cancel.
    bar.Setup(QStringLiteral("2"), QStringLiteral("7"), false, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"),
              0, QStringLiteral("2"), 0, QString());
    EXPECT_EQ(bar.btnSave->text(), QStringLiteral("确定"));
    EXPECT_EQ(bar.btnClose->text(), QStringLiteral("取消"));
    bar.BusinClass = QStringLiteral("D");
    // For class D the two print items are the other way round from class f above: the treaty can
    // be printed and the instruction cannot.
    bar.Setup(QStringLiteral("2"), QString(), true, QString(), QString(), QStringLiteral("2"), 0, QString(), 0, QString());
    EXPECT_FALSE(bar.nInstr->isEnabled());
    EXPECT_TRUE(bar.nTreaty->isEnabled());
    EXPECT_EQ(bar.nInstr->text(), QStringLiteral("指令单"));
    EXPECT_EQ(bar.nTreaty->text(), QStringLiteral("协议单"));

    // A deal to review: the two review buttons come first, the close button at the right.
    bar.BusinClass = QStringLiteral("2");
    // A fixed width makes the positions below exact. The close button ends 15 short of the right
    // edge, at 785, and the refuse button ends 5 before the close button starts. If close were 75
    // wide it would start at 710 and refuse would end at 705.
    bar.resize(800, 37);
    bar.show();
    bar.Setup(QStringLiteral("12"), QString(), false, QString(), QString(), QString(), 0, QString(), 0, QString());
    EXPECT_EQ(bar.TabOrder().mid(0, 3),
              (QList<TKwButton*>{bar.btnCheckOK, bar.btnCheckCancel, static_cast<TKwButton*>(bar.btnClose)}));
    EXPECT_EQ(bar.btnClose->x() + bar.btnClose->width(), 800 - 15);
    EXPECT_EQ(bar.btnCheckCancel->x() + bar.btnCheckCancel->width(), bar.btnClose->x() - 5);
    EXPECT_LT(bar.btnCheckOK->x(), bar.btnCheckCancel->x());
    // The focus goes to the head of the tab order checked above, which in a review is the OK
    // button.
    EXPECT_TRUE(bar.FocusFirstButton());
    EXPECT_EQ(bar.focusWidget(), bar.btnCheckOK);
    // A business date before the deal date keeps deal and cancel.
    bar.Setup(QStringLiteral("3"), QString(), false, QString(), QString(), QString(), today_ + 1, QString(), 0, QString());
    EXPECT_FALSE(bar.btnDeal->isEnabled());
}

// Replaces the amount service by one with a fixed answer, so the figures on the panel can be
// compared exactly. The numbers are in hundredths of what the panel shows: 123456 reads 1,234.56.
class Panel : public BarAndPanel {
protected:
    void SetUp() override
    {
        BarAndPanel::SetUp();
        // Added after the base SetUp, which brings up the office the service is registered with.
        // The answer is a packed record, the form in which the panel's query gets its amounts.
        bo_.services().add(QStringLiteral("svc_qry_amount"), [](const ServiceRequest&) {
            orders::QOUT_AMOUNT_NEW out;
            out.l_t0_amount = 123456;
            out.l_tn_amount = 200000;
            out.l_hold_amount = 30000000;
            return ServiceReply::carray(testing_support::PackedRecord(out));
        });
    }
};

// The side does not follow GetFormStateKind: state 11 is of kind 1 and no dealing state, yet the
// panel asks on the entrust side for it just as for state 3.
TEST_F(Panel, FiguresFromTheServicesOnTheSideOfTheFormState)
{
    TEnableInfo panel;
    const int daily = 17;
    struct Case {
        QString state;
        bool instructionSide;
    } cases[] = {{QStringLiteral("0"), true},
                 {QStringLiteral("1"), true},
                 {QStringLiteral("2"), true},
                 {QStringLiteral("3"), false},
                 {QStringLiteral("11"), false}};
    for (const Case& c : cases) {
        panel.SetFormState(c.state, &daily);
        // Taken before both firings, so the check below needs at least one new request from this
        // pass. Without it last() could be the request of the state before.
        const int before = int(Requests(QStringLiteral("svc_qry_amount")).size());
        panel.FireEvent(QStringLiteral("GetInterCode"), {QStringLiteral("600000SS"), QStringLiteral("111")});
        ASSERT_TRUE(panel.RegisterEvent(&panel, QStringLiteral("GetInterCode")));
        panel.FireEvent(QStringLiteral("GetInterCode"), {QStringLiteral("600000SS"), QStringLiteral("111")});
        const QStringList amounts = Requests(QStringLiteral("svc_qry_amount"));
        ASSERT_GT(amounts.size(), before) << c.state.toStdString();
        const QString last = amounts.last();
        // ENTRUSTENABLE in the request marks the entrust side, so it must be missing for states 0,
        // 1 and 2 and present for 3 and 11. The balance request must agree with the amount
        // request.
        EXPECT_EQ(last.contains(QStringLiteral("ENTRUSTENABLE")), !c.instructionSide) << c.state.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("HOLDER5")));
        EXPECT_EQ(Requests(QStringLiteral("svc_qry_balance")).last().contains(QStringLiteral("ENTRUSTENABLE")),
                  !c.instructionSide);
    }
    EXPECT_EQ(panel.ledtEnableAmountT0->ValueEdit()->text(), QStringLiteral("1,234.56"));
    EXPECT_EQ(panel.ledtEnableAmountT1->ValueEdit()->text(), QStringLiteral("2,000.00"));
    EXPECT_EQ(panel.lblCurrentAmount->ValueEdit()->text(), QStringLiteral("300,000.00"));
    // Only the amount service has fixed figures here, so the balances are checked just for showing
    // something.
    EXPECT_FALSE(panel.ledtEnableBalanceT0->ValueEdit()->text().isEmpty());
    EXPECT_FALSE(panel.lblCurrentCash->ValueEdit()->text().isEmpty());
    EXPECT_TRUE(panel.ledtEnableBalanceNoRZT0->isHidden());
    TEnableValues v;
    panel.GetEnableValues(v);
    // The values handed to other code are the service's own, not divided by 100 as the edits show
    // them.
    EXPECT_DOUBLE_EQ(v.AmountT0, 123456);
    EXPECT_DOUBLE_EQ(v.AmountTN, 200000);

    // The two calls differ in the third and the last argument. With 0 and 0 the T0 figure comes
    // back, with 1 and 7 the TN figure, both undivided.
    EXPECT_DOUBLE_EQ(panel.QueryEnableAmount(QStringLiteral("4"), 111, 0, QStringLiteral("600000SS"), QStringLiteral("1"), 0,
                                             QStringLiteral("2"), 0),
                     123456);
    EXPECT_DOUBLE_EQ(panel.QueryEnableAmount(QStringLiteral("4"), 111, 1, QStringLiteral("600000SS"), QStringLiteral("1"), 0,
                                             QStringLiteral("2"), 7),
                     200000);

    // Without a security the amounts read 0 and the timer asks nothing.
    panel.ClearAmounts();
    // A cleared amount reads a bare 0, not 0.00.
    EXPECT_EQ(panel.ledtEnableAmountT0->ValueEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(panel.availableTmr->interval(), 30000);
    // Shown first, so that being hidden cannot be the reason why nothing is asked. The timer's
    // handler is then called directly in place of waiting out the 30000 ms.
    panel.show();
    const int asked = int(Requests(QStringLiteral("svc_qry_amount")).size());
    panel.availableTmrTimer();
    EXPECT_EQ(Requests(QStringLiteral("svc_qry_amount")).size(), asked);
}

TEST_F(Panel, NamedCallsSetWhatThePanelAsks)
{
    // The panel registers itself as the receiver of its own events, so firing a name on it ends in
    // its own handler.
    TEnableInfo panel;
    panel.BusinClass = QStringLiteral("2");
    for (const char* name :
         {"GetCombiId", "F_BasicInfo_GetInvestType", "F_GetEntrustDirection", "F_MortagageBondList_GetMortagageCode"})
        panel.RegisterEvent(&panel, QString::fromLatin1(name));
    panel.FireEvent(QStringLiteral("GetCombiId"), {QStringLiteral("111")});
    panel.FireEvent(QStringLiteral("F_BasicInfo_GetInvestType"), {QStringLiteral("3")});
    panel.FireEvent(QStringLiteral("F_GetEntrustDirection"), {QStringLiteral("5")});
    EXPECT_EQ(panel.Combination, QStringLiteral("111"));
    EXPECT_EQ(panel.InvestType, QStringLiteral("3"));
    EXPECT_EQ(panel.EntrustDirection, QStringLiteral("5"));
    // One call carries the combination, the invest type and the code. It replaces the invest type
    // 3 set above by 2 and also fetches the amounts, as the T0 edit shows without any further
    // call.
    panel.FireEvent(QStringLiteral("F_MortagageBondList_GetMortagageCode"),
                    {QStringLiteral("111"), QStringLiteral("2"), QStringLiteral("600000SS")});
    EXPECT_EQ(panel.InterCode, QStringLiteral("600000SS"));
    EXPECT_EQ(panel.InvestType, QStringLiteral("2"));
    EXPECT_EQ(panel.ledtEnableAmountT0->ValueEdit()->text(), QStringLiteral("1,234.56"));
    // Classes O and f keep no amounts.
    panel.BusinClass = QStringLiteral("O");
    // An unchanged count shows that the class is looked at before a request goes out, and not
    // merely that the answer is dropped.
    const int asked = int(Requests(QStringLiteral("svc_qry_amount")).size());
    panel.RefreshAmount(QStringLiteral("111"));
    EXPECT_EQ(Requests(QStringLiteral("svc_qry_amount")).size(), asked);
}

}  // namespace
