// The risk-set window against the demo desk's back office as wangfang: rights, trees and
// lists, texts and icons, the delayed related rules, the advanced query with an earlier day,
// changes through the editors, the master switch and the review page's decisions.

#include "backoffice/core/journal.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskgrid.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "risk/rules/frmriskvaluek.h"
#include "risk/rules/frmriscqryset.h"
#include "risk/rules/frmriskbase.h"
#include "risk/rules/frmrisksetnew.h"
#include "risk/rules/riskset.h"
#include "risk/rules/risksetmodels.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

using risk::TfrmRiskSetNew;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

namespace {

// A form of the test letter K that keeps what it was opened with, and the levels its
// definition offered; OK writes nothing.
QStringList& OpenedWith()
{
    // A function-local static, because the editor is created and destroyed inside the window's
    // action and the test reads the values afterwards. It holds the latest opening until the next
    // one overwrites it.
    static QStringList values;
    return values;
}

QString& OpenedLevels()
{
    static QString levels;
    return levels;
}

class TRecordingEditor : public risk::TfrmRiskBase {
public:
    void InitRule(const QStringList& Values, bool IsNew, bool ViewOnly, const QString& ModeText, bool Pending,
                  bool FromTemplate) override
    {
        // Both values are recorded before the base class runs, so they are what the caller handed
        // over and not what InitRule makes of it.
        OpenedWith() = Values;
        OpenedLevels() = RiskDefine.vc_layers;
        TfrmRiskBase::InitRule(Values, IsNew, ViewOnly, ModeText, Pending, FromTemplate);
    }
};

// Tests the condition first, then lets Qt deliver events between tests, so timers and delayed
// queries can run. A plain sleep would block the very work being waited for. Returns false once
// more than ms milliseconds have passed.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Searches level by level: items are taken from the front and their children appended at the back,
// so a match nearer the root wins over a deeper one. The text is a prefix, which is why callers
// write "1 " with a space to keep account 1 apart from 11. Returns nullptr when nothing matches.
QTreeWidgetItem* NodeStartingWith(QTreeWidget* tree, const QString& text)
{
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        stack << tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeFirst();
        if (item->text(0).startsWith(text))
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            stack << item->child(i);
    }
    return nullptr;
}

// Gives one field of all rows as texts, in the order of the list. A closed data set gives an empty
// list, just as an open one without rows does, so a test that needs the difference checks Active()
// itself.
QStringList Column(TKwDataSet* list, const char* field)
{
    QStringList values;
    if (!list->Active())
        return values;
    const int column = list->FieldByName(QString::fromLatin1(field)).Index();
    for (int row = 0; row < list->RecordCount(); ++row)
        values << list->ValueAt(row, column).toString();
    return values;
}

// First row with the value, or -1 when there is none. Callers that go on to use the row must rule
// out -1 or be sure that the rule is listed.
int RowOf(TKwDataSet* list, const char* field, const QString& value)
{
    return int(Column(list, field).indexOf(value));
}

}  // namespace

class RiskSetDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"),
               QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,toperator,"
                              "tasset,taccountgroup,tgroupfundcombi,tsysteminfo,tstocktype,"
                              "topfundright"));
        skin_.emplace();
        // The editor registry outlives the test, so the recording form replaces the real one for K
        // until TearDown registers TfrmRiskValueK again. Without that step, later tests in the
        // same process would open the recording form.
        risk::RegisterRuleEditor(QStringLiteral("K"), [] { return std::make_unique<TRecordingEditor>(); });
    }
    void TearDown() override
    {
        risk::RegisterRuleEditor(QStringLiteral("K"), [] { return std::make_unique<risk::TfrmRiskValueK>(); });
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    // Sets the right letters and digits of operator 4 for menu 6010. The change is written to the
    // table first and the memory store refreshed after it; in the other order the store would
    // still hold the old rights. Call it before Window(), so that the window opens under the new
    // rights.
    void Rights(const QString& rights)
    {
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 4 and vc_menu_no = "
                                "'6010'")
                     .arg(rights));
        RefreshMemStore(QStringLiteral("topmenurights"));
    }
    // Same order as in Rights: table first, then the memory store. A test may also call it while a
    // window is open, as the case of an operator reviewing his own change does.
    void Parameter(int no, const char* value)
    {
        bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = %2")
                     .arg(QLatin1String(value))
                     .arg(no));
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    // Reads the first field of the first row straight from the back office, so a test can compare
    // what was stored with what the window shows. No row gives an empty text.
    static QString Value(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // Shown and loaded, the way the menu opens it.
    std::unique_ptr<TfrmRiskSetNew> Window()
    {
        auto w = std::make_unique<TfrmRiskSetNew>(nullptr, QString());
        w->show();
        // Waiting for the timer as well as the list means that the delayed query for the related
        // rules is over. A test that counts queries afterwards does not meet one left over from
        // the opening. On a timeout the check fails, but the window is still returned.
        EXPECT_TRUE(WaitFor([&] { return w->QryRiskData->Active() && !w->tmrrisk->isActive(); }));
        return w;
    }
    static void Choose(QTreeWidget* tree, const QString& text)
    {
        QTreeWidgetItem* node = NodeStartingWith(tree, text);
        // An assertion in a helper leaves just the helper: the calling test is marked as failed
        // but runs on with the old node selected.
        ASSERT_TRUE(node) << text.toStdString();
        tree->setCurrentItem(node);
    }
    // The message of a box, without its "显示所有..." line, lines split at "\n".
    static QString Message(QWidget* box)
    {
        QStringList lines = BoxText(box).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        lines.removeAll(QStringLiteral("显示所有..."));
        return lines.join(QLatin1Char('\n'));
    }
    // The message of the box an action raises (closed at once, or answered yes).
    static QString BoxOf(const std::function<void()>& action)
    {
        // Stays empty when the action raises no box, so comparing with an expected message also
        // proves that a box came up.
        QString text;
        WhenModal([&text](QWidget* box) {
            text = Message(box);
            CloseBox(box);
        });
        // The hook is in place before the action runs, since a modal box keeps the action from
        // returning until the hook has closed it.
        action();
        return text;
    }
    std::optional<ProbeSkin> skin_;
};

// ---- rights, trees and lists -------------------------------------------------------------

struct RightsCase {
    // Becomes the suffix of the test's name through ByField, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    // One letter for each rule type the operator may see, A to N giving 14 nodes, followed by
    // digits for the actions. Dropping 1 disables adding, changing and deleting; dropping 2 and 4
    // together takes away the export and the master switch.
    const char* rights;
    const char* review;  // parameter 30401
    int typeNodes;       // under "全部显示"
    // In order: the add, change and delete buttons are enabled; the export button is enabled; the
    // master switch is visible; the page tabs and the box for waiting changes are visible.
    bool maintain, exportable, switchShown, tabs;
};

class RiskSetRights : public RiskSetDesk, public ::testing::WithParamInterface<RightsCase> { };

TEST_P(RiskSetRights, RightsAndTheReviewSwitchShapeTheWindow)
{
    const RightsCase& c = GetParam();
    Rights(QString::fromLatin1(c.rights));
    Parameter(30401, c.review);
    auto w = Window();
    ASSERT_EQ(w->TreeTypeRisk->topLevelItemCount(), 1);
    EXPECT_EQ(w->TreeTypeRisk->topLevelItem(0)->text(0), QStringLiteral("全部显示"));
    EXPECT_EQ(w->TreeTypeRisk->topLevelItem(0)->childCount(), c.typeNodes);
    // Without any type letter the query still opens, but it returns no rule at all.
    if (c.typeNodes == 0)
        EXPECT_EQ(w->QryRiskData->RecordCount(), 0);
    else
        EXPECT_GT(w->QryRiskData->RecordCount(), 0);
    EXPECT_EQ(w->btnAdd->isEnabled(), c.maintain);
    EXPECT_EQ(w->btnModi->isEnabled(), c.maintain);
    EXPECT_EQ(w->btndel->isEnabled(), c.maintain);
    EXPECT_EQ(w->BtnOutPut->isEnabled(), c.exportable);
    // isVisible() is true just for widgets inside a shown window, so these checks rely on Window()
    // having called show().
    EXPECT_EQ(w->btnSwitch->isVisible(), c.switchShown);
    EXPECT_EQ(w->PageControl1->tabBar()->isVisible(), c.tabs);
    EXPECT_EQ(w->chkMode->isVisible(), c.tabs);
    // The account view never changes rules, whatever the rights.
    w->rbFund->click();
    EXPECT_FALSE(w->btnAdd->isEnabled());
    EXPECT_FALSE(w->btndel->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Operators, RiskSetRights,
                         ::testing::Values(RightsCase{"NoLetter", "1248", "1", 0, true, true, true, true},
                                           RightsCase{"NoMaintain", "ABCDEFGHIJKLMN248", "1", 14, false, true, true, true},
                                           RightsCase{"NoExportNoSwitch", "ABCDEFGHIJKLMN18", "1", 14, true, false, false,
                                                      true},
                                           RightsCase{"ReviewsOff", "ABCDEFGHIJKLMN1248", "0", 14, true, true, true, false}),
                         testing_support::ByField(&RightsCase::name));

TEST_F(RiskSetDesk, AccountsMatchWholeListItemsAndTemplatesShowOnlyWhenAsked)
{
    // Account 11 does not exist, but a rule naming it must not pass for account 1's.
    bo_.exec(QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, vc_fund_ids, c_layer, c_valve_type, "
                            "c_switch, vc_summary, l_company_no) values (97, 'A', '11', '1', '1', '2', '账户11', 1)"));
    // Opened after the insert, because the list is read when the window loads.
    auto w = Window();
    const QStringList all = Column(w->QryRiskData, "l_serial_no");
    EXPECT_TRUE(all.contains(QStringLiteral("97")));
    EXPECT_FALSE(all.contains(QStringLiteral("91"))) << "templates stay out without 查看模板风控";
    w->chkModel->click();
    EXPECT_TRUE(Column(w->QryRiskData, "l_serial_no").contains(QStringLiteral("91")));
    // Switched off again, so that the account view below starts without templates.
    w->chkModel->click();

    w->rbFund->click();
    // Under account 0 just company-wide rules may appear: those with -1 as their account list or
    // as their layer list.
    Choose(w->TreeFundRisk, QStringLiteral("0 "));
    ASSERT_TRUE(w->QryRiskData->RecordCount() > 0);
    for (int row = 0; row < w->QryRiskData->RecordCount(); ++row) {
        const QString funds = Column(w->QryRiskData, "vc_fund_ids").at(row);
        const QString layers = Column(w->QryRiskData, "vc_layer_ids").at(row);
        EXPECT_TRUE(funds == QLatin1String("-1") || layers == QLatin1String("-1")) << funds.toStdString();
    }
    // An account gathers rules by several routes: named directly, through -1 for all accounts, or
    // through a product that holds the account. Matching by part of the text would wrongly bring
    // in 97, since "11" contains "1".
    Choose(w->TreeFundRisk, QStringLiteral("1 "));
    QStringList first = Column(w->QryRiskData, "l_serial_no");
    EXPECT_TRUE(first.contains(QStringLiteral("83")));   // vc_fund_ids "1"
    EXPECT_TRUE(first.contains(QStringLiteral("1")));    // "-1": every account
    EXPECT_TRUE(first.contains(QStringLiteral("84")));   // product 1 holds account 1
    EXPECT_FALSE(first.contains(QStringLiteral("97")));  // "11" is another account
    EXPECT_FALSE(first.contains(QStringLiteral("85")));  // a unit rule of account 2
    // This box narrows the account's list further, to the rules whose switch is 1.
    w->chkUse->click();
    for (const QString& s : Column(w->QryRiskData, "c_switch"))
        EXPECT_EQ(s, QStringLiteral("1"));
}

// Every tree shows the node image of its level: the root, the types or accounts, the
// subtypes or the accounts' types.
TEST_F(RiskSetDesk, TreeNodesShowTheImageOfTheirLevel)
{
    auto w = Window();
    // The account view and the review page are opened first, so that all three trees can be
    // checked.
    w->rbFund->click();
    w->PageControl1->setCurrentWidget(w->tsRiskCheck);
    for (QTreeWidget* tree : {w->TreeTypeRisk, w->TreeFundRisk, w->TreeCheckTypeRisk}) {
        ASSERT_GT(tree->topLevelItemCount(), 0) << tree->objectName().toStdString();
        // An explicit stack carries each node with its depth, the root being 0, so the expected
        // image can be worked out for every node without recursion.
        std::vector<std::pair<QTreeWidgetItem*, size_t>> open{{tree->topLevelItem(0), 0}};
        std::set<size_t> levels;
        while (!open.empty()) {
            const auto [node, level] = open.back();
            open.pop_back();
            levels.insert(level);
            // A node of depth n uses image n + 1: the root takes image 1, its children image 2 and
            // theirs image 3. The assertion stops before a deeper tree could read past the end of
            // the images.
            ASSERT_LT(level + 1, w->ImageTree.size());
            // Copies of one QIcon share their cache key, so equal keys mean the same image without
            // comparing pixels.
            EXPECT_EQ(node->icon(0).cacheKey(), w->ImageTree[level + 1].cacheKey())
                << tree->objectName().toStdString() << ": " << node->text(0).toStdString();
            for (int i = 0; i < node->childCount(); ++i)
                open.emplace_back(node->child(i), level + 1);
        }
        // Exactly three depths must have been met. Otherwise a tree that lacks its lowest level
        // would pass without that level's image being looked at.
        EXPECT_EQ(levels.size(), 3u) << tree->objectName().toStdString();
    }
}

// ---- texts, icons, threshold columns --------------------------------------------------------

TEST_F(RiskSetDesk, CodedColumnsReadAsTextsAndIcons)
{
    auto w = Window();
    // The value is handed to CellText directly, so a code can be tested even if no rule of the
    // desk carries it. Row 0 merely supplies a valid row.
    struct Case {
        const char* field;
        const char* value;
        const char* text;
    };
    // The edge cases: an unknown code is shown as it is (control type 9), a date without eight
    // digits gives an empty text, and a time of five digits gets its leading zero, 93005 becoming
    // 09:30:05. The effect range is read digit by digit, 421 giving three texts joined by commas.
    const Case cases[] = {
        {"c_switch", "1", "是"},
        {"c_switch", "2", "否"},
        {"c_switch", "z", "停用"},
        {"c_layer", "4", "产品"},
        {"c_control_type", "9", "9"},
        {"c_fund_collect", "2", "单独/汇总"},
        {"c_risk_grade", "2", "契约性"},
        {"l_company_no", "-1", "是"},
        {"l_company_no", "1", "否"},
        {"vc_effect_range", "421", "静态风控, 指令, 普通交易"},
        {"c_valve_type", "3", "比例型"},
        {"c_compare_direction", "1", "大于"},
        {"c_input_flag", "0", "正常"},
        {"c_check_flag", "2", "复核通过"},
        {"l_modify_date", "20260105", "2026-01-05"},
        {"l_modify_date", "2026015", ""},
        {"l_modify_time", "93005", "09:30:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->CellText(w->QryRiskData, 0, QString::fromLatin1(c.field), QString::fromLatin1(c.value)),
                  QString::fromUtf8(c.text))
            << c.field << "=" << c.value;
    // The hint has its own wording: switch 2 reads 否 in the cell but 未开启 here. In a range, a
    // character that stands for nothing adds no text.
    EXPECT_EQ(w->HintText(QStringLiteral("C_SWITCH"), QStringLiteral("2")), QStringLiteral("未开启"));
    EXPECT_EQ(w->HintText(QStringLiteral("C_SWITCH"), QStringLiteral("z")), QStringLiteral("停用"));
    EXPECT_EQ(w->HintText(QStringLiteral("VC_EFFECT_RANGE"), QStringLiteral("4x")), QStringLiteral("静态风控, "));
    // The icons run opposite to the cell's text: for 421 the text begins with the static check,
    // while the icons begin with trade and end with static.
    const QList<const char*> icons = risk::TRiskSetDelegate::IconKeys(QStringLiteral("VC_EFFECT_RANGE"),
                                                                      QStringLiteral("421"));
    ASSERT_EQ(icons.size(), 3);
    // The keys are C strings, so their characters are compared; EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(icons[0], "png.risk.range.trade");
    EXPECT_STREQ(icons[1], "png.risk.range.instruction");
    EXPECT_STREQ(icons[2], "png.risk.range.static");
    EXPECT_STREQ(risk::TRiskSetDelegate::IconKeys(QStringLiteral("C_SWITCH"), QStringLiteral("z")).front(),
                 "png.risk.status.unuse");

    // Thresholds as the lists show them: the F rule counted in 10,000 shares, a ratio in percent.
    const auto threshold = [&](const char* serial) {
        const int row = RowOf(w->QryRiskData, "l_serial_no", QString::fromLatin1(serial));
        EXPECT_GE(row, 0) << serial;
        const int column = w->QryRiskData->FieldByName(QStringLiteral("en_valve1")).Index();
        return w->dsRiskData->data(w->dsRiskData->index(row, column), Qt::DisplayRole).toString();
    };
    // The stored figure is divided by 10,000 for display: 5,000,000 shares read 500万股.
    EXPECT_EQ(threshold("83"), QStringLiteral("500万股"));
    EXPECT_EQ(threshold("13"), QStringLiteral("20%"));
    EXPECT_EQ(threshold("11"), QStringLiteral("150万股"));
    // A threshold's text from its figure or its text: thousands grouped, at most two decimals.
    const int ratio = RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("13"));
    struct Figure {
        QVariant value;
        const char* text;
    };
    // Trailing zeros are dropped (1000.0 gives 1,000%), and -0.004 rounds to zero and must not
    // keep its minus sign. A null gives an empty text without a percent sign. A text that is no
    // number is kept, with the sign behind it.
    const Figure figures[] = {
        {1234567.891, "1,234,567.89%"},
        {1000.0, "1,000%"},
        {0.5, "0.5%"},
        {-1234.5, "-1,234.5%"},
        {-0.004, "0%"},
        {QVariant(), ""},
        {u"20"_qs, "20%"},
        {u"abc"_qs, "abc%"},
    };
    for (const Figure& f : figures)
        EXPECT_EQ(w->CellText(w->QryRiskData, ratio, QStringLiteral("en_valve1"), f.value), QString::fromUtf8(f.text))
            << f.value.toString().toStdString();
    // Layer names: the company's accounts, a product, a unit.
    const auto layer = [&](const char* serial) {
        const int row = RowOf(w->QryRiskData, "l_serial_no", QString::fromLatin1(serial));
        const int column = w->QryRiskData->FieldByName(QStringLiteral("vc_layer_names")).Index();
        return w->dsRiskData->data(w->dsRiskData->index(row, column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(layer("11"), QStringLiteral("公司所有账户"));
    EXPECT_EQ(layer("84"), QStringLiteral("权益类产品"));

    const auto column = [&](const char* field) { return w->QryRiskData->FieldByName(QString::fromLatin1(field)).Index(); };
    Choose(w->TreeTypeRisk, QStringLiteral("I."));
    EXPECT_TRUE(w->ehGrdData->horizontalHeader()->isSectionHidden(column("en_valve1")));
    EXPECT_TRUE(w->ehGrdData->horizontalHeader()->isSectionHidden(column("c_compare_direction")));
    EXPECT_EQ(w->dsRiskData->headerData(column("c_valve3_operation"), Qt::Horizontal).toString(),
              QStringLiteral("触险操作"));
    Choose(w->TreeTypeRisk, QStringLiteral("A."));
    EXPECT_FALSE(w->ehGrdData->horizontalHeader()->isSectionHidden(column("en_valve1")));
    EXPECT_EQ(w->dsRiskData->headerData(column("c_valve3_operation"), Qt::Horizontal).toString(),
              QStringLiteral("操作(阀值三)"));
}

// The grids keep a coded cell's text by its column and value and a layer's names by its set:
// every cell still shows the text of its own value, after a sort by a title and after a list
// of other rules, with the row titles where they were.
TEST_F(RiskSetDesk, GridTextsFollowEachCellsValue)
{
    // The lists below are changed within one window on purpose: texts kept from an earlier list
    // can go wrong just where the same grid is filled again.
    auto w = Window();
    TKwDataSet* list = w->QryRiskData;
    const auto shown = [&](int row, int column) {
        return w->dsRiskData->data(w->dsRiskData->index(row, column), Qt::DisplayRole).toString();
    };
    // Compares what the grid shows with a fresh CellText for the same value, cell by cell. The
    // layer names are left out of that comparison and checked against the names of two known rules
    // instead.
    const auto expectOwnTexts = [&](const char* when) {
        // Without a few rows the loops below would check next to nothing and still pass.
        ASSERT_GT(list->RecordCount(), 3) << when;
        const int layers = list->FieldByName(QStringLiteral("vc_layer_names")).Index();
        for (int row = 0; row < list->RecordCount(); ++row)
            for (int column = 0; column < list->FieldCount(); ++column)
                if (column != layers) {
                    EXPECT_EQ(shown(row, column),
                              w->CellText(list, row, list->Fields(column).FieldName(), list->ValueAt(row, column)))
                        << when << ": " << list->Fields(column).FieldName().toStdString() << " of row " << row;
                }
        const struct {
            const char* serial;
            const char* names;
        } rules[] = {{"11", "公司所有账户"}, {"84", "权益类产品"}};
        for (const auto& r : rules) {
            const int row = RowOf(list, "l_serial_no", QString::fromLatin1(r.serial));
            // A rule may be missing from the list at hand, for instance under one account, and is
            // then passed over.
            if (row >= 0) {
                EXPECT_EQ(shown(row, layers), QString::fromUtf8(r.names)) << when << ": rule " << r.serial;
            }
        }
    };
    // Remembered at the start and compared at the end, because refilling the grid must not show or
    // hide the row titles.
    const bool rowTitles = w->ehGrdData->verticalHeader()->isHidden();
    expectOwnTexts("opened");
    // Sorting gives many rows a new position, so a text kept by row number instead of by value
    // would now sit beside the wrong rule.
    w->dsRiskData->sort(list->FieldByName(QStringLiteral("c_valve_type")).Index(), Qt::DescendingOrder);
    expectOwnTexts("sorted");
    w->rbFund->click();
    Choose(w->TreeFundRisk, QStringLiteral("1 "));
    expectOwnTexts("account 1");
    w->chkModel->click();
    expectOwnTexts("with templates");
    EXPECT_EQ(w->ehGrdData->verticalHeader()->isHidden(), rowTitles);
}

// The rule list's titles and texts read whole: long summaries and layer names too.
TEST_F(RiskSetDesk, TheRuleListReadsWhole)
{
    auto w = Window();
    // Lets pending layout work finish, so that the column widths measured below are final.
    QCoreApplication::processEvents();
    QTableView* grid = w->ehGrdData;
    ASSERT_GT(grid->model()->rowCount(), 3);
    // CutTexts lists the texts that do not fit their place. Comparing it with an empty list makes
    // a failure name the texts that were cut.
    EXPECT_EQ(testing_support::CutTexts(grid), QStringList());
}

// A list that cannot be written says so with the window's own failure text and no success.
TEST_F(RiskSetDesk, AFailedExportShowsTheErrorMessage)
{
    auto w = Window();
    ASSERT_GT(w->QryRiskData->RecordCount(), 0);
    QTemporaryDir out;
    // The hook is shared by the whole process and the replacement refers to the local folder, so
    // the old one must be back before this test ends.
    const risk::TChooseExportFile saved = risk::ChooseExportFileHook();
    risk::ChooseExportFileHook() = [&out](QWidget*, QString& name, int& filter) {
        // The folder "missing" is never created inside the temporary directory, so opening the
        // file for writing fails whatever rights the test runs with.
        name = out.filePath(QStringLiteral("missing/风控"));
        filter = 2;
        // Returning true stands for a user who confirmed the file dialog; false would end the
        // export before it tries to write.
        return true;
    };
    const QString text = BoxOf([&] { w->BtnOutPut->click(); });
    risk::ChooseExportFileHook() = saved;
    EXPECT_TRUE(text.startsWith(QStringLiteral("文件保存失败!\nError Message:"))) << text.toStdString();
}

TEST_F(RiskSetDesk, FiftyQuickScrollsQueryTheRelatedRulesOnce)
{
    auto w = Window();
    const int rows = w->QryRiskData->RecordCount();
    ASSERT_GT(rows, 3);
    // Emptied after the window has loaded, so that the count below covers nothing but the
    // scrolling.
    bo_.office().journal().clear();
    // No events are processed inside this loop, so the timer cannot fire between two selections.
    // Each selection only puts the query off, and one query remains for the row where the
    // scrolling stops.
    for (int i = 0; i < 50; ++i)
        w->ehGrdData->selectRow(i % rows);
    // The last of the fifty selections is number 49 counted from zero; with 20 rows it would be
    // row 9.
    const int last = 49 % rows;
    ASSERT_TRUE(WaitFor([&] { return !w->tmrrisk->isActive(); }));
    int related = 0;
    // Related-rule queries are recognised by "ralation", the spelling of the field in the request.
    // The field is read under the same spelling below, so the two must change together.
    for (const JournalEntry& e : bo_.office().journal().entries())
        related += e.request.contains(QStringLiteral("ralation")) ? 1 : 0;
    EXPECT_EQ(related, 1);
    // RecNo counts from 1 and grid rows from 0.
    EXPECT_EQ(w->QryRiskData->RecNo(), last + 1);
    // Rule 11 is joined with 13.
    w->ehGrdData->selectRow(RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("11")));
    ASSERT_TRUE(WaitFor([&] { return !w->tmrrisk->isActive(); }));
    EXPECT_EQ(Column(w->QryRiskContact, "l_serial_no"), QStringList{QStringLiteral("13")});
    EXPECT_EQ(Column(w->QryRiskContact, "ralation"), QStringList{QStringLiteral("联合")});
}

// ---- the advanced query -------------------------------------------------------------------

TEST_F(RiskSetDesk, QueryNormalisesRuleNumbersQuotesTextsAndReadsAnEarlierDay)
{
    // Spaces and empty items are dropped, so a stray comma cannot leave a gap in the number list.
    // If nothing but commas was typed, the result is empty and sets no condition.
    EXPECT_EQ(TfrmRiskSetNew::NormaliseRuleNumbers(QStringLiteral(" 1, 2,,3 ")), QStringLiteral("1,2,3"));
    EXPECT_EQ(TfrmRiskSetNew::NormaliseRuleNumbers(QStringLiteral(",,")), QString());
    auto w = Window();
    const auto query = [&](const std::function<void(risk::TfrmRiscQrySet*)>& fill) {
        // The dialog is filled while the click on the query button is still running. That is why a
        // reference to fill is enough: the click returns after OK has closed the dialog and the
        // query has run.
        WhenModal([&fill](QWidget* dialog) {
            auto* form = dynamic_cast<risk::TfrmRiscQrySet*>(dialog);
            ASSERT_TRUE(form);
            fill(form);
            form->btnOK->click();
        });
        w->btnQuery->click();
    };
    query([](risk::TfrmRiscQrySet* f) { f->edtRiskId->setText(QStringLiteral(" 13, 11,,12 ")); });
    // The tidied numbers are written back into the dialog's own field. The list below comes back
    // sorted by rule number, not in the order typed.
    EXPECT_EQ(w->QrySet->edtRiskId->text(), QStringLiteral("13,11,12"));
    EXPECT_EQ(Column(w->QryRiskData, "l_serial_no"), (QStringList{"11", "12", "13"}));
    // A query without a day works on the live rules, so they can still be changed.
    EXPECT_FALSE(w->FHistoryMode);
    EXPECT_TRUE(w->btnAdd->isEnabled());

    query([](risk::TfrmRiscQrySet* f) {
        // The dialog belongs to the window and keeps its fields from one query to the next. Each
        // step therefore clears the previous condition, or the two would be combined.
        f->edtRiskId->clear();
        f->edtSummary->setText(QStringLiteral("万科A' or '1'='1"));
    });
    // The quotes must arrive as part of the searched text. The query then opens normally and finds
    // no rule, since no summary contains that text.
    EXPECT_TRUE(w->QryRiskData->Active());
    EXPECT_EQ(w->QryRiskData->RecordCount(), 0);
    query([](risk::TfrmRiscQrySet* f) { f->edtSummary->setText(QStringLiteral("万科A")); });
    EXPECT_EQ(Column(w->QryRiskData, "l_serial_no"), (QStringList{"2", "12"}));
    // A security: the rules that name it by its parameter "B".
    query([](risk::TfrmRiscQrySet* f) {
        f->edtSummary->clear();
        f->fmStockCode->SetInterCode(QStringLiteral("600000SS"));
    });
    EXPECT_EQ(Column(w->QryRiskData, "l_serial_no"), (QStringList{"1", "11", "88"}));
    query([](risk::TfrmRiscQrySet* f) { f->fmStockCode->Clear(); });

    // Days are whole numbers of the form yyyymmdd, so they can be compared as numbers. The day
    // must lie before the system date, otherwise the query would not ask for history.
    const int day = Value(QStringLiteral("select max(l_date) from thisriskcontrol")).toInt();
    ASSERT_GT(day, 0);
    ASSERT_LT(day, GetSystemDate());
    query([day](risk::TfrmRiscQrySet* f) {
        f->edtSummary->clear();
        f->DtmDate->SetChecked(true);
        // Splits the number into its parts: 20260105 gives 2026, then 20260105 / 100 % 100 = 1,
        // and 20260105 % 100 = 5.
        f->DtmDate->setDate(QDate(day / 10000, day / 100 % 100, day % 100));
    });
    EXPECT_TRUE(w->FHistoryMode);
    // The rules of an earlier day are a copy, so whatever would change a rule or show waiting
    // changes is disabled.
    for (QWidget* b : std::initializer_list<QWidget*>{w->btnAdd, w->btnModi, w->btndel, w->btnSwitch, w->chkMode})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    const QStringList days = Column(w->QryRiskData, "l_date");
    // An empty list would let the loop below pass without checking a single row.
    ASSERT_FALSE(days.isEmpty());
    for (const QString& d : days)
        EXPECT_EQ(d.toInt(), day);
    // The rules added today are not in that day's copy.
    EXPECT_FALSE(Column(w->QryRiskData, "l_serial_no").contains(QStringLiteral("83")));
    // A tree node filters within the query's result.
    Choose(w->TreeTypeRisk, QStringLiteral("A."));
    // Choosing a node ends the state in which the list shows the advanced query for rule numbers.
    EXPECT_FALSE(w->FRuleQueryActive);
}

// ---- changes ---------------------------------------------------------------------------------

TEST_F(RiskSetDesk, AddsAskForASubtypeAndStartFromTheNodesKind)
{
    auto w = Window();
    Choose(w->TreeTypeRisk, QStringLiteral("全部显示"));
    // Neither the root nor a whole type says which kind of rule to create, so both are refused
    // with the same message and no editor opens.
    EXPECT_EQ(BoxOf([&] { w->btnAdd->click(); }), QStringLiteral("请选择相应的子类风控后再进行添加操作!"));
    Choose(w->TreeTypeRisk, QStringLiteral("K."));
    EXPECT_EQ(BoxOf([&] { w->btnAdd->click(); }), QStringLiteral("请选择相应的子类风控后再进行添加操作!"));
    Choose(w->TreeTypeRisk, QStringLiteral("K."));
    // The node is reached by its position, so the assertion on its text guards against a changed
    // order of subtypes.
    w->TreeTypeRisk->setCurrentItem(w->TreeTypeRisk->currentItem()->child(1));
    ASSERT_EQ(w->TreeTypeRisk->currentItem()->text(0), QStringLiteral("比例控制"));
    const int before = w->QryRiskData->RecordCount();
    QString box;
    // The inner hook is set once the editor is open, because the message box appears only after
    // the editor has been accepted. It is given the editor so that it can tell the two windows
    // apart.
    WhenModal([&box](QWidget* editor) {
        WhenModal(
            [&box](QWidget* b) {
                box = Message(b);
                CloseBox(b);
            },
            editor);
        dynamic_cast<QDialog*>(editor)->accept();
    });
    w->btnAdd->click();
    // The chosen subtype 比例控制 arrives as threshold type 3, the code that the lists show as 比例型, so
    // the editor starts with the right kind.
    EXPECT_TRUE(OpenedWith().contains(QStringLiteral("C_VALVE_TYPE=3")));
    EXPECT_TRUE(OpenedWith().contains(QStringLiteral("c_risk_type=K")));
    EXPECT_EQ(OpenedLevels(), QStringLiteral("12")) << "the whole definition row";
    EXPECT_EQ(box, QStringLiteral("风控数据已经增加,需要复核!"));
    // The addition waits for its review, so the list of live rules keeps its length.
    EXPECT_EQ(w->QryRiskData->RecordCount(), before);
}

TEST_F(RiskSetDesk, ModifyFindsDeletedRulesAndLocksHeldElsewhere)
{
    auto w = Window();
    w->ehGrdData->selectRow(RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("2")));
    // Deleted behind the window's back: the row is still listed and selected, so the change button
    // has to look the rule up again before it opens an editor.
    bo_.exec(QStringLiteral("delete from triskcontrol where l_serial_no = 2"));
    EXPECT_EQ(BoxOf([&] { w->btnModi->click(); }), QStringLiteral("该条风控已被删除。"));

    // admin, live in another session, holds rule 1 for a change of his own.
    Parameter(70026, "1");
    // The database's own clock is used for the session and for the lock, so that both count as
    // current whatever the local clock says.
    const QDateTime now = GetDatabaseTime();
    // The lock and the session carry the same login id. The session row shows its holder as logged
    // in, which is what makes the lock count.
    bo_.exec(QStringLiteral("insert into tuserstate (l_operator_no, l_login_id, l_refresh_date, l_refresh_time, c_state) "
                            "values (1, 'L-admin', %1, %2, '1')")
                 .arg(now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmmss"))));
    bo_.exec(QStringLiteral("insert into tarnlocktable (l_operate_date, l_operate_time, vc_operate_table, vc_operate_key, "
                            "l_operator_no, c_flag, l_company_no, l_login_id) values (%1, %2, 'triskcontrol', '1', 1, '3', "
                            "1, 'L-admin')")
                 .arg(now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmmss"))));
    w->ehGrdData->selectRow(RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("1")));
    const QString refusal = BoxOf([&] { w->btnModi->click(); });
    // The wording of the refusal is left open; what matters is that a message appears instead of
    // the editor.
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(testing_support::PendingModalHooks(), 0) << "no editor after a refused lock";
    // A template is never deleted.
    w->chkModel->click();
    // A template can be selected only after the box above has brought it into the list.
    w->ehGrdData->selectRow(RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("91")));
    EXPECT_EQ(BoxOf([&] { w->btndel->click(); }), QStringLiteral("不能删除模板风控!"));
}

TEST_F(RiskSetDesk, DeletesGoLiveOrWaitAndAWaitingChangeIsOnlyInvalidated)
{
    // With reviews off, a confirmed deletion takes effect at once. BoxOf answers the question with
    // yes by closing the box.
    Parameter(30401, "0");
    {
        auto w = Window();
        w->ehGrdData->selectRow(RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("13")));
        const QString question = BoxOf([&] { w->btndel->click(); });
        EXPECT_TRUE(question.startsWith(QStringLiteral("确定要删除编号为13 的风控控制项目"))) << question.toStdString();
        EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where l_serial_no = 13")), QStringLiteral("0"));
        // Rule 13 was the partner of rule 11, so the link must go with it, or 11 would point to a
        // rule that no longer exists.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from triskrelation where l_risk_no2 = 13")), QStringLiteral("0"));
        EXPECT_EQ(RowOf(w->QryRiskData, "l_serial_no", QStringLiteral("13")), -1);
    }
    // The first window is closed by its block before the switch changes, and a new one opens under
    // the new value.
    Parameter(30401, "1");
    auto w = Window();
    // Adds the waiting changes to the rule list, where they are found by their input number
    // instead of their rule number.
    w->chkMode->click();
    const int waiting = RowOf(w->QryRiskData, "l_input_no", QStringLiteral("1"));
    ASSERT_GE(waiting, 0);
    w->ehGrdData->selectRow(waiting);
    EXPECT_EQ(BoxOf([&] { w->btndel->click(); }), QStringLiteral("确定要删除该未复核记录吗?"));
    // Deleting a waiting change only sets its state to 4. The record stays, and the live rule 11
    // that it was meant to change is untouched.
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 1")), QStringLiteral("4"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where l_serial_no = 11")), QStringLiteral("1"));
}

TEST_F(RiskSetDesk, TheMasterSwitchRestartsOnlyStoppedRulesAndStopsOnlyEnabledOnes)
{
    auto w = Window();
    // The caption names what the next click will do, not the present state: as long as one rule is
    // stopped, it offers to enable.
    ASSERT_EQ(w->btnSwitch->text(), QStringLiteral("风控总开关(启用)")) << "rule 85 was stopped";
    // Rules with switch 2 were turned off by hand. Their number must be the same after both
    // clicks, which shows that the switch neither starts them nor marks the rules it stops as 2.
    const QString off = Value(QStringLiteral("select count(*) from triskcontrol where c_switch = '2'"));
    QString asked;
    // Has its own hook instead of BoxOf because the title of the box is wanted here, not its
    // message.
    WhenModal([&asked](QWidget* box) {
        asked = box->windowTitle();
        CloseBox(box);
    });
    w->btnSwitch->click();
    EXPECT_EQ(asked, QStringLiteral("警告"));
    EXPECT_EQ(Value(QStringLiteral("select c_switch from triskcontrol where l_serial_no = 85")), QStringLiteral("1"));
    EXPECT_EQ(w->btnSwitch->text(), QStringLiteral("风控总开关(停用)"));
    // The second click goes the other way: every enabled rule of company 1 is stopped, and the
    // caption turns back to enabling.
    BoxOf([&] { w->btnSwitch->click(); });
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where c_switch = '1' and l_company_no = 1")),
              QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where c_switch = '2'")), off);
    EXPECT_EQ(Value(QStringLiteral("select c_switch from triskcontrol where l_serial_no = 91")), QStringLiteral("1"))
        << "templates belong to no company";
    EXPECT_EQ(w->btnSwitch->text(), QStringLiteral("风控总开关(启用)"));
}

// ---- the review page ---------------------------------------------------------------------------

class RiskSetReview : public RiskSetDesk {
protected:
    // A waiting change of one rule by admin, copied from the live rule (or, for a new rule, from
    // rule 13 under another number).
    void Change(int input, const char* kind, int serial, int from)
    {
        // The head of the change: entered by operator 1 and in state 1, waiting. The maker must
        // differ from operator 4, who runs the window, because nobody may normally review his own
        // change.
        bo_.exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                                "(%1, 1, '%2', '1')")
                     .arg(input)
                     .arg(QLatin1String(kind)));
        // No columns are named for the target, so the selected fields must follow the order of its
        // columns exactly. The first two are replaced by the input number and the new rule number,
        // and the rest is copied from the source rule.
        bo_.exec(QStringLiteral("insert into tcheckriskcontrol select %1, %2, c_risk_type, c_subtype, vc_fund_ids, c_layer, "
                                "vc_layer_ids, c_valve_type, c_control_type, c_fund_collect, c_stock_collect, l_level, "
                                "vc_effect_range, c_compare_direction, en_valve1, en_valve2, en_valve3, "
                                "c_valve1_operation, c_valve2_operation, c_valve3_operation, c_switch, l_modify_date, "
                                "l_modify_time, l_modify_operator, vc_summary, c_risk_grade, c_message_hint, vc_remark, "
                                "l_date, l_begin_date, l_end_date, l_company_no from triskcontrol where l_serial_no = %3")
                     .arg(input)
                     .arg(serial)
                     .arg(from));
        // The parameters are copied under the same input and rule number, since a rule put live
        // without them would be incomplete.
        bo_.exec(QStringLiteral("insert into tcheckriskcontrolparam (l_input_no, l_serial_no, c_param_type, vc_param_value) "
                                "select %1, %2, c_param_type, vc_param_value from triskcontrolparam where l_serial_no = %3")
                     .arg(input)
                     .arg(serial)
                     .arg(from));
    }
    std::unique_ptr<TfrmRiskSetNew> ReviewPage()
    {
        auto w = Window();
        w->PageControl1->setCurrentWidget(w->tsRiskCheck);
        // Showing the page starts the loading of its list, so the list must be open before a test
        // can look for rows.
        EXPECT_TRUE(WaitFor([&] { return w->QryCheckRiskData->Active(); }));
        return w;
    }
    void Tick(TfrmRiskSetNew& w, const char* input)
    {
        const int row = RowOf(w.QryCheckRiskData, "l_input_no", QString::fromLatin1(input));
        ASSERT_GE(row, 0) << input;
        // As the box takes the user's tick: through the list's model, shown ticked.
        const QModelIndex box = w.dsCheckRiskData->index(
            row, w.QryCheckRiskData->FieldByName(QStringLiteral("Selected")).Index());
        // Only a waiting row offers a box to tick, so this also confirms that the change has not
        // been decided yet.
        EXPECT_TRUE(w.dsCheckRiskData->flags(box) & Qt::ItemIsUserCheckable) << input;
        EXPECT_TRUE(w.dsCheckRiskData->setData(box, Qt::Checked, Qt::CheckStateRole)) << input;
        EXPECT_EQ(box.data(Qt::CheckStateRole), Qt::Checked) << input;
        // The tick has to reach the store that the pass and refuse buttons work from, not just the
        // picture of the box.
        EXPECT_TRUE(w.reviewTicks_->IsSelected(row)) << input;
    }
};

TEST_F(RiskSetReview, PassesPutChangesLiveAndRefusalsOnlyMarkThem)
{
    Change(60, "1", 96, 13);  // a new rule 96
    Change(61, "2", 12, 12);  // delete rule 12
    Change(62, "1", 13, 13);  // a new rule under a number that is live
    Change(63, "1", 98, 13);  // refused below
    auto w = ReviewPage();
    EXPECT_EQ(Column(w->QryCheckRiskData, "l_input_no"), (QStringList{"1", "60", "61", "62", "63"}));
    // Change 63 is left unticked, so it must still be waiting after the pass.
    for (const char* input : {"1", "60", "61", "62"})
        Tick(*w, input);
    // One failure does not hold up the others. Change 62 wants to add rule 13, which is already
    // live, so it alone is reported while 1, 60 and 61 take effect.
    const QString result = BoxOf([&] { w->btnCheckPass->click(); });
    EXPECT_EQ(result, QStringLiteral("以下记录复核失败:\n  (62)"));
    // The waiting change raises the threshold of rule 11 from 1,500,000 shares to 1,800,000.
    EXPECT_EQ(Value(QStringLiteral("select en_valve1 from triskcontrol where l_serial_no = 11")).toDouble(), 1800000);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskrelation where l_risk_no1 = 11 and l_risk_no2 = 13")),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where l_serial_no = 96")), QStringLiteral("1"));
    // The five parameters were copied from rule 13 into the change, and must all arrive with the
    // new rule.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = 96")), QStringLiteral("5"));
    EXPECT_EQ(Value(QStringLiteral("select l_date from triskcontrol where l_serial_no = 96")).toInt(), GetBusinessDate());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where l_serial_no = 12")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = 12")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select vc_summary from triskcontrol where l_serial_no = 13")),
              QStringLiteral("单一证券市值占账户资产比例静态预警"));
    // State and reviewer are joined into one text: 2 for passed, followed by 4, the operator of
    // this window.
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag || l_check_operator from tcheck where l_input_no = 60")),
              QStringLiteral("24"));
    // A change that failed goes back to state 1, so it can be decided again later.
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 62")), QStringLiteral("1"));
    // Decided rows stay out of the list until their state box is ticked.
    EXPECT_EQ(Column(w->QryCheckRiskData, "l_input_no"), (QStringList{"62", "63"}));
    w->chkChecked->click();
    EXPECT_EQ(Column(w->QryCheckRiskData, "l_input_no"), (QStringList{"1", "60", "61", "62", "63"}));
    EXPECT_FALSE(w->reviewTicks_->IsWaiting(0));
    const QModelIndex decided = w->dsCheckRiskData->index(
        0, w->QryCheckRiskData->FieldByName(QStringLiteral("Selected")).Index());
    EXPECT_FALSE(w->dsCheckRiskData->flags(decided) & Qt::ItemIsUserCheckable);
    // Goes past the grid and its flags straight to the tick store, which must turn the tick down
    // by itself.
    w->reviewTicks_->SetSelected(0, true);
    EXPECT_EQ(decided.data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(w->reviewTicks_->IsSelected(0)) << "a decided change is never ticked";

    // Nothing ticked: the current waiting row is refused.
    w->ehGrdCheckData->selectRow(RowOf(w->QryCheckRiskData, "l_input_no", QStringLiteral("63")));
    // Without ticks the buttons act on the selected row, and the message then names that one
    // change.
    EXPECT_EQ(BoxOf([&] { w->btnCheckRefuse->click(); }), QStringLiteral("63号风控记录:复核拒绝!"));
    // Again state and reviewer in one text: 3 for refused, by operator 4.
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag || l_check_operator from tcheck where l_input_no = 63")),
              QStringLiteral("34"));
    EXPECT_EQ(Value(QStringLiteral("select l_check_date from tcheck where l_input_no = 63")).toInt(), GetBusinessDate());
    // A refusal only marks the change; its rule 98 must not reach the live table.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from triskcontrol where l_serial_no = 98")), QStringLiteral("0"));
}

TEST_F(RiskSetReview, AChangeIsDecidedOnceAndNeverByItsMaker)
{
    Change(70, "3", 1, 1);
    // Makes operator 4, who runs both windows, the maker of change 70.
    bo_.exec(QStringLiteral("update tcheck set l_input_operator = 4 where l_input_no = 70"));
    auto first = ReviewPage();
    auto second = ReviewPage();
    // Both windows are loaded and ticked before either decides, so the second works with a list
    // that has become out of date.
    Tick(*first, "1");
    Tick(*second, "1");
    EXPECT_EQ(BoxOf([&] { first->btnCheckPass->click(); }), QStringLiteral("1号风控记录:复核通过!"));
    // The second window finds the decision in the database although its own row still looks as if
    // it were waiting.
    EXPECT_EQ(BoxOf([&] { second->btnCheckPass->click(); }), QStringLiteral("以下记录已经被他人复核，不能再复核:\n1"));
    // The block itself refuses a change that stopped waiting after the look-up.
    EXPECT_FALSE(second->ApplyReviewDecision(QStringLiteral("1"), QStringLiteral("11"), false, QStringLiteral("3")));
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 1")), QStringLiteral("2"));

    Tick(*second, "70");
    EXPECT_EQ(BoxOf([&] { second->btnCheckPass->click(); }), QStringLiteral("以下记录是本人提交的,不能由本人复核:\n70"));
    EXPECT_EQ(Value(QStringLiteral("select c_check_flag from tcheck where l_input_no = 70")), QStringLiteral("1"));
    // With this parameter at 1, an operator may review his own changes. It takes effect in the
    // window already open.
    Parameter(30301, "1");
    Tick(*second, "70");
    EXPECT_EQ(BoxOf([&] { second->btnCheckPass->click(); }), QStringLiteral("70号风控记录:复核通过!"));
}

TEST_F(RiskSetReview, TheReviewQueryListsTheChosenStatesKindsAndOperatorsOfTheChosenRules)
{
    Change(60, "1", 96, 13);
    Change(61, "2", 12, 12);
    // Gives change 61 the refused state and operator 5 as its reviewer, so that states and
    // reviewers can be told apart below.
    bo_.exec(QStringLiteral("update tcheck set c_check_flag = '3', l_check_operator = 5 where l_input_no = 61"));
    auto w = ReviewPage();
    EXPECT_EQ(Column(w->QryCheckRiskData, "l_input_no"), (QStringList{"1", "60"}));
    bool first = true;
    const auto query = [&](const std::function<void(risk::TfrmRiscQryCheckSet*)>& fill) {
        WhenModal([&first, &fill](QWidget* dialog) {
            auto* form = dynamic_cast<risk::TfrmRiscQryCheckSet*>(dialog);
            ASSERT_TRUE(form);
            // The preset is checked in the first dialog only. The exchange clears the flag,
            // because later showings open with the states confirmed last.
            if (std::exchange(first, false)) {
                EXPECT_EQ(form->kwcboCheckFlag->GetCheckedValues(), QStringLiteral("1")) << "the first showing";
            }
            fill(form);
            form->btnOK->click();
        });
        w->btnCheckQuery->click();
    };
    struct Case {
        // Each text fills one field of the dialog: states, kinds of change, makers, reviewers and
        // rule numbers. An empty text sets no condition.
        const char *states, *kinds, *inputs, *checkers, *numbers;
        QStringList listed;
    };
    // The conditions are combined: states 1 and 3 would list 1, 60 and 61, but kinds 1 and 3 drop
    // change 61, a deletion of kind 2.
    const Case cases[] = {
        {"1,3", "", "", "", "", {"1", "60", "61"}}, {"1,3", "2", "", "", "", {"61"}},
        {"1,3", "", "", "5", "", {"61"}},           {"1", "", "1", "", "96", {"60"}},
        {"1,3", "1,3", "1", "", "", {"1", "60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.states) + "/" + c.kinds + "/" + c.inputs + "/" + c.checkers + "/" + c.numbers);
        // All five fields are set every time, since the dialog remembers them and a leftover would
        // narrow the next case.
        query([&c](risk::TfrmRiscQryCheckSet* f) {
            f->kwcboCheckFlag->SetCheckedValues(QString::fromLatin1(c.states));
            f->kwcboInputFlag->SetCheckedValues(QString::fromLatin1(c.kinds));
            f->kwcboInputOperator->SetCheckedValues(QString::fromLatin1(c.inputs));
            f->kwcboCheckOperator->SetCheckedValues(QString::fromLatin1(c.checkers));
            f->edtRiskId->setText(QString::fromLatin1(c.numbers));
        });
        EXPECT_EQ(Column(w->QryCheckRiskData, "l_input_no"), c.listed);
        // The boxes on the page follow the queried states: 3 ticks the refused box, and as no case
        // asks for state 2, the other stays clear.
        EXPECT_EQ(w->chkRefused->isChecked(), QString::fromLatin1(c.states).contains(QLatin1Char('3')));
        EXPECT_FALSE(w->chkChecked->isChecked());
    }
    // A cancelled query keeps the list; the state boxes follow what the dialog shows.
    WhenModal([](QWidget* dialog) {
        auto* form = dynamic_cast<risk::TfrmRiscQryCheckSet*>(dialog);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->kwcboCheckFlag->GetCheckedValues(), QStringLiteral("1,3")) << "the last confirmed states";
        form->kwcboCheckFlag->SetCheckedValues(QStringLiteral("1,2"));
        form->btnCancel->click();
    });
    w->btnCheckQuery->click();
    // The dialog was left showing states 1 and 2, so the boxes now show passed and not refused.
    // The rows are still those of the last confirmed query.
    EXPECT_TRUE(w->chkChecked->isChecked());
    EXPECT_FALSE(w->chkRefused->isChecked());
    EXPECT_EQ(Column(w->QryCheckRiskData, "l_input_no"), (QStringList{"1", "60"}));
}
