// The dispense desk as chenjie against the demo back office: the waiting list and its boxes,
// the traders the chosen instructions may go to, the throttle, the company's pushes, the
// detail pages and colours, the trader set and the host window's keys.

#include "instructions/dispense/dispenseform.h"
#include "instructions/dispense/dispensesettings.h"
#include "instructions/dispense/dispensesql.h"
#include "instructions/dispense/instrdispense.h"
#include "instructions/dispense/traderset.h"
#include "instructions/shared/editreason.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/hostexports.h"
#include "bank/dealing/framecolorset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/drawn.h"
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include "backoffice/core/journal.h"
#include "testing/modal.h"
#include "testing/pushbody.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <cstring>
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using instructions::TfrmInstrDispense;

namespace {

// A fixture that owns one dispense desk form on top of the demo back office, and the tests that
// drive it. A test seeds rows in the database, opens the desk or refreshes it, selects
// instructions and a trader through the helpers, then presses a button or publishes a message and
// reads grids, tables and pushes back. Handlers for modal dialogs have to be registered before the
// click that opens the dialog, because the click does not return until it is closed. Database
// changes stay for the whole test, so cases in one loop build on each other unless the loop resets
// the rows. The form is replaced by each Open and must be gone before the back office is torn
// down.
class DispenseDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        // A fatal assertion inside the base SetUp leaves only that function, so the failure flag
        // is checked here before the session and the memory store of a half-started back office
        // are used.
        EngineDesk::SetUp();
        if (HasFatalFailure())
            return;
        // Operator 5 has to stay the default, because SetDeskSetting and the queries on
        // toperconfigure name that number literally. Tests that need another operator switch later
        // with ActAs.
        ActAs(QStringLiteral("5"));
        // Fills the memory store with these tables once. A test that afterwards updates
        // tsysparameter directly in the database reloads it the same way before it queries the
        // traders.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topfundright,topmenurights,toperconfigure"));
    }
    void TearDown() override
    {
        // Destroying the form writes the trader panel's width to toperconfigure, so it has to
        // happen while the back office still stands.
        desk_.reset();
        EngineDesk::TearDown();
    }
    // The new form is built completely before the assignment destroys the previous one. Where the
    // old form's closing writes could land after the new one has read its settings, the caller
    // resets desk_ first. The returned pointer is borrowed and dies at the next Open or at
    // TearDown.
    TfrmInstrDispense* Open()
    {
        // The constructor runs with the form's own clock, since Clock can be replaced only once
        // the object exists.
        desk_ = std::make_unique<TfrmInstrDispense>();
        // A second apart, so the throttle lets every refresh through.
        desk_->Clock = [this] { return now_ += 1000; };
        // The size is fixed before the first show, so that column and panel widths are laid out at
        // a known width. The tests on cut texts and on the trader panel measure these grids as
        // drawn.
        desk_->resize(1400, 800);
        desk_->show();
        return desk_.get();
    }
    // Gives one string per record in the query's own order, duplicates included, and an empty list
    // for no records. Callers compare it with ordered lists, so a changed sort order fails them as
    // well as a missing row.
    QStringList Numbers(TKWQuery* Q, const char* Field = "L_DAILY_INSTRUCTION_NO") const
    {
        // The field's position is looked up once and then used for each row. ValueAt reads by row
        // number, so the query's current record does not move while the list is gathered.
        QStringList out;
        const int f = Q->FieldByName(QString::fromLatin1(Field)).Index();
        for (int r = 0; r < Q->RecordCount(); ++r)
            out << Q->ValueAt(r, f).toString();
        return out;
    }
    // The demo's instructions of the dispense desk among the listed ones.
    QStringList Demo() const
    {
        // The prefix keeps 950001 to 950099 and drops the rest: 950007 stays, while 951001 begins
        // with 9510 and falls out. Rows that other tests insert from 960000 on would not appear
        // here either.
        QStringList out;
        for (const QString& n : Numbers(desk_->qryInstruction))
            if (n.startsWith(QLatin1String("9500")))
                out << n;
        return out;
    }
    // Selects the instructions of the numbers in the grid, as a dispatcher's clicks do.
    void Choose(const std::vector<int>& Nos)
    {
        // Starts from an empty selection, makes the first number found the current row, adds the
        // others in one step and then refills the trader list. The record index of qryInstruction
        // serves as the row of the grid's model, so the two must run in the same order.
        QItemSelectionModel* s = desk_->dbgInstr->selectionModel();
        s->clearSelection();
        const int f = desk_->qryInstruction->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
        // Maps each instruction number to its row. If a number is listed twice, the later row
        // wins.
        std::map<int, int> rowOf;
        for (int r = 0; r < desk_->qryInstruction->RecordCount(); ++r)
            rowOf[desk_->qryInstruction->ValueAt(r, f).toInt()] = r;
        bool first = true;
        QItemSelection more;
        // A number that is not listed is skipped without a failure. A test whose instruction is
        // hidden by a filter therefore goes on with a smaller or empty selection and shows it only
        // in its later expectations.
        for (int no : Nos) {
            const auto it = rowOf.find(no);
            if (it == rowOf.end())
                continue;
            const QModelIndex i = desk_->dbgInstr->model()->index(it->second, 0);
            // Only the first one found moves the current index; the rest are collected in one
            // selection that leaves it alone. Choose({950003, 951001}) thus selects two rows with
            // 950003 as the current one.
            if (first)
                s->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                more.select(i, i);
            first = false;
        }
        // One selection of the rest, as a shift-click makes it.
        s->select(more, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Called directly so that the traders of the new selection are in qryTrader when the
        // helper returns. Callers read that query, or choose from it, in the very next statement.
        desk_->RefreshTraderList();
    }
    // The one trader listed for the chosen instructions becomes the chosen one.
    void ChooseTrader(int Operator)
    {
        // Finds the trader by operator number, not by position. If the operator is not among those
        // listed, nothing is selected and whatever was chosen before remains, so tests which
        // depend on the choice check the list first.
        const int f = desk_->qryTrader->FieldByName(QStringLiteral("L_OPERATOR_NO")).Index();
        for (int r = 0; r < desk_->qryTrader->RecordCount(); ++r)
            if (desk_->qryTrader->ValueAt(r, f).toInt() == Operator)
                desk_->SelectTraderRow(r);
    }
    // Gives the first value of a query as text. Tests that look at several rows or columns join
    // them in SQL with || or group_concat, and the expected strings are read position by position.
    QString Column(const QString& Sql)
    {
        // The guard lives until the return value has been turned into text, so the read is not
        // mixed with work the back office does on the same database.
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(Sql).toString();
    }
    // chenjie's own setting of the desk.
    void SetDeskSetting(const QString& Key, const QString& Value)
    {
        // Delete followed by insert leaves exactly one row for the key, whether or not there was
        // one before. Tests call this before Open when the form is meant to start with the
        // setting.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'Instruction_Dispense' "
                            "and vc_key = '%1'")
                 .arg(Key),
             QString());
        // The two-argument arg fills both places in one pass, so a value that itself contains %1
        // would not be expanded again.
        Exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(5, 'Instruction_Dispense', '%1', '%2')")
                 .arg(Key, Value),
             QStringLiteral("toperconfigure"));
    }
    // The plug-in's export, as a trader's tool binds it (left loaded, as the shell keeps it).
    static void (*AutoDispenseExport())(int)
    {
        // RTLD_NOW resolves the library's symbols at load time, so a missing one fails here and
        // not in the middle of a pass. RTLD_LOCAL keeps its names from serving later loads.
        // Callers print dlerror when they get a null pointer.
        void* lib = dlopen(
            (QCoreApplication::applicationDirPath() + QStringLiteral("/libinstrdesk.so")).toLocal8Bit().constData(),
            RTLD_NOW | RTLD_LOCAL);
        // Null stands for both failures, a library that did not load and an export that was not
        // found.
        return lib ? reinterpret_cast<void (*)(int)>(dlsym(lib, "AutoDispense")) : nullptr;
    }
    // Counts exact matches of an entry written as message number, bar and key word, such as
    // "1019|l_operator_no=3". The count covers what has been pushed so far, so a test that wants
    // the effect of one click can take the number beforehand and compare.
    int Pushes(const QString& Entry) const { return int(testing_support::host::State().pushes.count(Entry)); }
    // Null until the first Open. The helpers that touch the grids or queries dereference it
    // without a check and so need Open to have run.
    std::unique_ptr<TfrmInstrDispense> desk_;
    // Milliseconds handed to the form. It grows by 1000 with each reading, not with each refresh,
    // so the first reading gives 1000, and it goes on rising when the desk is opened again within
    // a test.
    std::int64_t now_ = 0;
};

// Ticks one box at a time and compares the demo instructions listed. Against the plain list the
// dispensed box adds 950005 and the refused one 950006, each at its place in the descending order.
TEST_F(DispenseDesk, ListsTheWaitingInstructionsAndTheBoxesAddTheOthers)
{
    Open();
    struct Case {
        const char* name;
        // Null leaves both boxes clear; otherwise the pointer names the one box to tick.
        TKwCheckBox* TfrmInstrDispense::*box;
        QStringList demo;
    };
    const Case cases[] = {
        {"waiting ones and a taken back dispense", nullptr, {"950007", "950004", "950003", "950002", "950001"}},
        {"dispensed ones too",
         &TfrmInstrDispense::chkShowDispensed,
         {"950007", "950005", "950004", "950003", "950002", "950001"}},
        {"refused ones too",
         &TfrmInstrDispense::chkShowRefused,
         {"950007", "950006", "950004", "950003", "950002", "950001"}},
    };
    for (const Case& c : cases) {
        // Both boxes are set in each round, so a tick from the previous case does not carry over.
        // Setting them by code changes only the tick, not the list.
        for (TKwCheckBox* b : {desk_->chkShowDispensed, desk_->chkShowRefused})
            b->setChecked(c.box && b == desk_.get()->*c.box);
        // Two clicks bring chkShowCancel back to where it was. The list that is compared therefore
        // depends only on the two boxes set above.
        desk_->chkShowCancel->click();  // a click applies the boxes
        desk_->chkShowCancel->click();
        EXPECT_EQ(Demo(), c.demo) << c.name;
    }
}

// Every title and cell of the instruction list and of the detail pages reads whole: the long
// "指令证券控制类型", the account names, a risk hit's rule and text.
TEST_F(DispenseDesk, TheListsTitlesAndCellsReadWhole)
{
    Open();
    const struct {
        const char* name;
        int instruction;  // 951001 broke a rule today; 950007 sells 950002's 601398SS too
        TTabSheet* TfrmInstrDispense::*page;
        QTableView* TfrmInstrDispense::*grid;
    } cases[] = {
        {"instructions", 950001, &TfrmInstrDispense::tsStock, &TfrmInstrDispense::dbgInstr},
        {"securities", 950002, &TfrmInstrDispense::tsStock, &TfrmInstrDispense::DBGridEh1},
        {"rules broken", 951001, &TfrmInstrDispense::tsRisk, &TfrmInstrDispense::dbgdRisk},
        {"same securities", 950002, &TfrmInstrDispense::tsSameStock, &TfrmInstrDispense::dbgrdhSameStockInstr},
    };
    for (const auto& c : cases) {
        // The page is brought to the front before the instruction is refreshed, so its grid is
        // filled and laid out while it is the visible one.
        desk_->pgDetail->SetActivePage(desk_.get()->*c.page);
        ASSERT_TRUE(desk_->qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), c.instruction)) << c.name;
        desk_->RefreshCurrentInstruction();
        QCoreApplication::processEvents();  // rows pushed in are measured on the next turn
        QTableView* grid = desk_.get()->*c.grid;
        // An empty grid has nothing to cut and would pass the comparison below. These two
        // assertions make sure that there are rows and titles to measure.
        ASSERT_GT(grid->model()->rowCount(), 0) << c.name;
        ASSERT_FALSE(testing_support::ShownTitles(grid).isEmpty()) << c.name;
        EXPECT_EQ(testing_support::CutTexts(grid), QStringList()) << c.name;
    }
    // The search for cut texts looks at what is shown, so a hidden column would slip through. The
    // long title is therefore asked for by name.
    EXPECT_TRUE(testing_support::ShownTitles(desk_->dbgInstr).contains(QStringLiteral("指令证券控制类型")));
}

// The list's last price by the security's tick; a security without a quote yet has none to show.
TEST_F(DispenseDesk, TheListsLastPriceIsEmptyWithoutAQuote)
{
    Open();
    // The price is written into the listed record itself, so the drawing is checked without
    // waiting for a quote from anywhere.
    TKWQuery* q = desk_->qryInstruction;
    ASSERT_TRUE(q->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 950001));
    const int column = testing_support::ColumnTitled(desk_->dbgInstr, QStringLiteral("最新价"));
    // A title that is not found gives a negative column, which must stop the test before it is
    // used as a model index.
    ASSERT_GE(column, 0);
    // 21.45 has to appear with the two decimals of the security's tick, and zero stands for no
    // quote and must draw as nothing, not as 0.00.
    const struct {
        double price;
        const char* shown;
    } cases[] = {{21.45, "21.45"}, {0, ""}};
    for (const auto& c : cases) {
        q->Edit();
        q->FieldByName(QStringLiteral("EN_LAST_PRICE")).SetValue(c.price);
        q->Post();
        // RecNo counts from one and model rows from zero, hence the subtraction.
        const QModelIndex cell = desk_->dbgInstr->model()->index(q->RecNo() - 1, column);
        EXPECT_EQ(testing_support::DrawnIn(desk_->dbgInstr, cell).text, QString::fromUtf8(c.shown)) << c.price;
    }
}

// The instruction list offers its further columns (dates, issue time, the unified amount, risk
// hits, earnest, fee, ...) hidden until chosen, and never the statement's working fields; what
// the user shows or hides stays so when the list is queried again.
TEST_F(DispenseDesk, TheListsChosenColumnsStayChosen)
{
    Open();
    QTableView* grid = desk_->dbgInstr;
    const QStringList shown = testing_support::ShownTitles(grid);
    const QStringList later = {"可交易", "统一指令金额", "开始日期", "结束日期",     "下达时间",
                               "风险",   "定金金额",     "手续费用", "撤销分发状态", "指令修改次序"};
    // Walks all columns of the model, hidden ones too, and keeps the titles the column chooser
    // would offer. ShownTitles gives only the visible half of the picture.
    QStringList offered;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (GridColumnSelectVisible(grid, c))
            offered << grid->model()->headerData(c, Qt::Horizontal).toString();
    // Both halves matter for each title: not shown at first, yet on offer. A column missing from
    // the grid altogether would satisfy the first check alone.
    for (const QString& t : later) {
        EXPECT_FALSE(shown.contains(t)) << t.toStdString();
        EXPECT_TRUE(offered.contains(t)) << t.toStdString();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("批号")));
    // These working fields are looked for by their field names, regardless of case, because that
    // is the text they would carry if they were offered without a title of their own.
    for (const char* field : {"L_DATE", "L_PARAM_ID", "C_ENTRUST_DIRECTION_MIN"})
        EXPECT_FALSE(offered.contains(QString::fromLatin1(field), Qt::CaseInsensitive)) << field;
    // As the column chooser does: one shown, one hidden.
    grid->setColumnHidden(testing_support::ColumnTitled(grid, QStringLiteral("批号")), true);
    // The wanted column is still hidden, so it is looked up in the model's headers instead of
    // among the shown titles.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("统一指令金额"))
            grid->setColumnHidden(c, false);
    // Runs the query again, which is the moment at which a grid that rebuilds its columns would
    // fall back to the default set.
    desk_->RefreshInstructionList();
    const QStringList after = testing_support::ShownTitles(grid);
    EXPECT_TRUE(after.contains(QStringLiteral("统一指令金额")));
    EXPECT_FALSE(after.contains(QStringLiteral("批号")));
}

// The rules broken page lists a hit by its rule, values, the threshold asked for and the level
// it controls, in that order; the report code and the instruction number are not its columns.
// The same-securities page names the other instruction first and its issuer before its trader.
TEST_F(DispenseDesk, TheRiskAndSameSecuritiesPagesShowTheirOwnColumns)
{
    // Done before Open so that the hit has a reason to show. The layer id 3 is what the first
    // level further down resolves to an account name.
    bo_.exec(QStringLiteral("update tratiolog set vc_reason = '季末调仓', l_layer_id = 3 where l_serial_no = 99501"));
    Open();
    struct Case {
        const char* name;
        int instruction;
        TTabSheet* TfrmInstrDispense::*page;
        QTableView* TfrmInstrDispense::*grid;
        // The visible titles joined with commas, so one comparison covers which columns are there,
        // which are not, and their order.
        const char* titles;
    };
    const Case cases[] = {
        {"rules broken", 951001, &TfrmInstrDispense::tsRisk, &TfrmInstrDispense::dbgdRisk,
         "触警操作,证券名称,风控类型,风控说明,比较方向,控制值,实际值,阀值申请原因/确认原因,申请阀值,有效日期,有效范围,"
         "触发时间,控制层次,层次名称"},
        {"same securities", 950002, &TfrmInstrDispense::tsSameStock, &TfrmInstrDispense::dbgrdhSameStockInstr,
         "序号,账户名称,单元名称,交易市场,投资类型,证券代码,证券名称,委托方向,指令价格,指令数量,指令金额,下达人,执行人"},
    };
    // Page first, then the instruction, then the refresh that fills the page. An empty grid stops
    // the case before the titles are compared.
    for (const Case& c : cases) {
        desk_->pgDetail->SetActivePage(desk_.get()->*c.page);
        ASSERT_TRUE(desk_->qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), c.instruction)) << c.name;
        desk_->RefreshCurrentInstruction();
        QTableView* grid = desk_.get()->*c.grid;
        ASSERT_GT(grid->model()->rowCount(), 0) << c.name;
        EXPECT_EQ(testing_support::ShownTitles(grid).join(u','), QString::fromUtf8(c.titles)) << c.name;
    }
    // The hit of 951001 as drawn, the level by the rule's own c_layer.
    desk_->pgDetail->SetActivePage(desk_->tsRisk);
    // The last case left 950002 current, so the instruction with the hit has to be located again.
    ASSERT_TRUE(desk_->qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 951001));
    // An empty name means that the level name is not checked for this row. Only level "1" is
    // followed through to the account that layer id 3 points to.
    const struct {
        const char *layer, *caption, *name;
    } layers[] = {{"1", "账户", "恒远安心债券"}, {"7", "账户类型", ""}, {"A", "组合", ""}};
    for (const auto& l : layers) {
        // Changes the rule that hit 99501 refers to, not the hit. The caption of the level must
        // follow the rule's c_layer at the next refresh.
        bo_.exec(QStringLiteral("update triskcontrol set c_layer = '%1' where l_serial_no = (select l_risk_serial_no "
                                "from tratiolog where l_serial_no = 99501)")
                     .arg(QString::fromLatin1(l.layer)));
        desk_->RefreshCurrentInstruction();
        QTableView* grid = desk_->dbgdRisk;
        // Returns the text drawn in the first row. For a missing column it returns a text that
        // names the title, so the failed comparison says what was absent and no negative index
        // reaches the model.
        const auto cell = [grid](const char* Title) {
            const int column = testing_support::ColumnTitled(grid, QString::fromUtf8(Title));
            return column < 0 ? QStringLiteral("no column ") + QString::fromUtf8(Title)
                              : testing_support::DrawnIn(grid, grid->model()->index(0, column)).text;
        };
        EXPECT_EQ(cell("阀值申请原因/确认原因"), QStringLiteral("季末调仓")) << l.layer;
        EXPECT_EQ(cell("控制层次"), QString::fromUtf8(l.caption)) << l.layer;
        if (*l.name) {
            EXPECT_EQ(cell("层次名称"), QString::fromUtf8(l.name)) << l.layer;
        }
    }
}

// The traders offered are those common to all chosen instructions. Alone 950001 allows 2 and 3 and
// 950003 allows only 3, so the pair leaves 3. The cases run in order on one database: what a case
// changes holds for those after it, and the last one needs the parameter 60555 and the online
// operator 2 set by the one before.
TEST_F(DispenseDesk, TradersAreThoseWhoMayTakeEveryChosenInstruction)
{
    // lina may also look at the equity unit of fund 1, so both traders qualify there.
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(3, '2', 1, 11, '1')"));
    Open();
    struct Case {
        const char* name;
        std::vector<int> chosen;
        // SQL run before the case, split at semicolons, so no literal inside it may contain one.
        // An empty text runs nothing.
        const char* before;
        QStringList traders;
    };
    const Case cases[] = {
        {"one buy of fund 1", {950001}, "", {"2", "3"}},
        {"two instructions of fund 1", {950001, 950002}, "", {"2", "3"}},
        {"limited to lina", {950003}, "", {"3"}},
        {"one of fund 1 and one only lina may take", {950001, 950003}, "", {"3"}},
        {"direction i: right 5 of menu 1627", {950004}, "", {"2"}},
        {"direction i without anyone holding the right",
         {950004},
         "delete from topmenurights where vc_menu_no = '1627'",
         {}},
        // 910001 went to zhangwei, who is online: the same security and direction go to him.
        {"the same direction as an online trader's",
         {950001},
         "update tsysparameter set vc_value = '1' where l_serial_no = 60555;"
         "insert into tuserstate (l_operator_no, l_login_id, c_state, c_client_type) values (2, 'Z', '1', '1')",
         {"2"}},
        // 600030SS was sold through lina before, 601398SS bought through chenjie: two earlier
        // traders offer nobody.
        {"two earlier online traders",
         {950002},
         "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
         "c_instruction_type, c_instruction_status, c_busin_class, l_operator_no, c_dispense_status, c_approve_status, "
         "l_dispense_time) values (959001, 1, 1, 111, '1', '1', '1', 3, '2', '2', 90000);"
         "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
         "vc_inter_code, c_market_no, c_entrust_direction, l_amount) values (959001, 1, 1, 111, '600030SS', '1', '2', "
         "100);"
         "insert into tuserstate (l_operator_no, l_login_id, c_state, c_client_type) values (3, 'L', '1', '1')",
         {}},
    };
    for (const Case& c : cases) {
        for (const QString& sql : QString::fromUtf8(c.before).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            bo_.exec(sql);
        // Comes after the direct updates and before the queries, since the parameter is read from
        // the memory store and would otherwise keep its old value.
        RefreshMemStore(QStringLiteral("tsysparameter"));
        desk_->RefreshInstructionList();
        Choose(c.chosen);
        // The comparison includes the order of the operators, not just who is among them.
        EXPECT_EQ(Numbers(desk_->qryTrader, "L_OPERATOR_NO"), c.traders) << c.name;
        // The dispense button is tied to the trader list: with nobody to send to it must be
        // disabled, and with one or more it must be enabled.
        EXPECT_EQ(desk_->btnDispense->isEnabled(), !c.traders.isEmpty()) << c.name;
    }
}

// The statement takes the security rows that share what the rights read once, with their
// number; over rows alike, rows apart, a missing master row, limits, the issuer on someone's
// behalf and earlier dispenses it names whom the join of every row with every trader names.
TEST_F(DispenseDesk, TheGroupedTraderStatementNamesWhomTheRowByRowJoinNames)
{
    // 70 may take anything of units 11 and 31, 71 equities only, 72 business class 1 only, 73
    // has unit 11 alone.
    bo_.exec(QStringLiteral(
        "insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_status, "
        "c_trader_flag, vc_manage_right, vc_busin_classes) values (70, 't70', '全权', 1, '1', '1', null, null), "
        "(71, 't71', '仅股票', 1, '1', '1', '0', null), (72, 't72', '仅一类', 1, '1', '1', null, '1'), "
        "(73, 't73', '单元11', 1, '1', '1', null, null)"));
    // Rights are given by unit. Units 11 and 31 go to 70, 71 and 72, while 73 gets unit 11 only,
    // so that adding an instruction of unit 31 must drop 73 whatever else he may do.
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(70, '2', 1, 11, '1'), (70, '2', 3, 31, '1'), (71, '2', 1, 11, '1'), (71, '2', 3, 31, '1'), "
                            "(72, '2', 1, 11, '1'), (72, '2', 3, 31, '1'), (73, '2', 1, 11, '1')"));
    // 960001 two equities alike, 960002 a bond of class 3 in unit 31, 960003 a code the master
    // lacks, 960004 limited to 71 and issued by 70 on someone's behalf, 960005 direction 'i';
    // 960009 and 960010 were dispensed earlier (to 73 and 72).
    const char* const instructions[] = {
        "960001, 1, 111, '1', '1', '1', 0, 0, 0, 0",      "960002, 3, 311, '3', '1', '1', 0, 0, 0, 0",
        "960003, 1, 111, '1', '1', '1', 0, 0, 0, 0",      "960004, 1, 111, '1', '1', '1', 71, 70, 0, 0",
        "960005, 1, 111, '1', '1', '1', 0, 0, 0, 0",      "960009, 1, 111, '1', '2', '1', 0, 0, 73, 90000",
        "960010, 1, 111, '1', '2', '1', 0, 0, 72, 91000",
    };
    // Each text supplies the first ten columns in the order of the column list, and the last three
    // are the same for all. For 960004 the seventh and eighth values are 71 as the limit operator
    // and 70 as the one it was issued for.
    for (const char* row : instructions)
        bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_fund_id, l_basecombi_id, "
                                "c_busin_class, c_dispense_status, c_instruction_status, l_limit_operator, "
                                "l_direct_instead_operator, l_operator_no, l_dispense_time, l_index_daily_modify, "
                                "c_instruction_type, c_approve_status) values (%1, 1, '1', '2')")
                     .arg(QLatin1String(row)));
    bo_.exec(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "vc_inter_code, c_entrust_direction, l_amount) values (960001, 1, 1, 111, '600519SS', '1', 100), "
        "(960001, 1, 1, 111, '601318SS', '1', 100), (960002, 1, 3, 311, '101788SZ', '3', 100), "
        "(960003, 1, 1, 111, '999999SS', '1', 100), (960004, 1, 1, 111, '601398SS', '1', 100), "
        "(960005, 1, 1, 111, '600028SS', 'i', 100), (960009, 1, 1, 111, '600519SS', '1', 100), "
        "(960010, 1, 1, 111, '601318SS', '1', 100)"));
    struct Case {
        const char* name;
        std::vector<int> chosen;
        // The parameters are set anew for each case, but the statements in before stay in force
        // for the cases that follow.
        const char *p60320, *p60587, *p60555, *before;
        // The expected operators joined with commas in ascending order; empty when nobody may take
        // the selection.
        const char* traders;
    };
    // Take 960001 with 960002. The second is a bond of business class 3 in unit 31, so 71 fails on
    // equities only, 72 on class 1 only and 73 on the unit, which leaves 70. In the last case
    // operator 73 is still online from the case before, so bringing 72 online makes two earlier
    // traders and the result is empty.
    const Case cases[] = {
        {"two rows alike", {960001}, "0", "1", "0", "", "2,70,71,72,73"},
        {"a bond of another unit beside them", {960001, 960002}, "0", "1", "0", "", "70"},
        {"the bond alone", {960002}, "0", "1", "0", "", "3,70"},
        {"a code the master lacks passes the type right", {960003}, "0", "1", "0", "", "2,70,71,72,73"},
        {"the limit operator", {960004}, "0", "1", "0", "", "71"},
        {"the limit on one of two", {960001, 960004}, "0", "1", "0", "", "71"},
        {"no limit rule; not the issuer on someone's behalf", {960001, 960004}, "1", "0", "0", "", "2,71,72,73"},
        {"direction i", {960001, 960005}, "0", "1", "0", "", "2"},
        {"an offline earlier trader restricts nothing", {960001}, "0", "1", "1", "", "2,70,71,72,73"},
        {"one online earlier trader",
         {960001},
         "0",
         "1",
         "1",
         "insert into tuserstate (l_operator_no, l_login_id, c_state, c_client_type) values (73, 'T73', '1', '1')",
         "73"},
        {"two online earlier traders",
         {960001},
         "0",
         "1",
         "2",
         "insert into tuserstate (l_operator_no, l_login_id, c_state, c_client_type) values (72, 'T72', '1', '1')",
         ""},
    };
    for (const Case& c : cases) {
        for (const QString& sql : QString::fromUtf8(c.before).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            bo_.exec(sql);
        // Writes all three parameters each time, so a case does not inherit the values of an
        // earlier one.
        for (const auto& [no, value] : {std::pair{60320, c.p60320}, {60587, c.p60587}, {60555, c.p60555}})
            bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = %2")
                         .arg(QLatin1String(value))
                         .arg(no));
        // The input for the statement is read after this, so the reload has to stand between the
        // updates and the first call.
        RefreshMemStore(QStringLiteral("tsysparameter"));
        QStringList keys;
        // A key is the instruction number, a bar and the modification index, in quotes. {960001,
        // 960002} becomes '960001|1','960002|1', with index 1 throughout because the rows above
        // were inserted with that index.
        for (int no : c.chosen)
            keys << QStringLiteral("'%1|1'").arg(no);
        const QString chosen = keys.join(QLatin1Char(','));
        // The result of the normal path, which groups the security rows before it joins them with
        // the traders.
        const QString traders = instructions::GetValidTraderList(QStringLiteral("1"), chosen);
        instructions::TValidTraderInput rowByRow = instructions::ReadValidTraderInput(QStringLiteral("1"), chosen);
        // The same input is used for the second statement and only this switch differs, so a
        // difference in the results can come only from the grouping.
        rowByRow.RowByRow = true;
        QStringList joined;
        for (const QVariant& v : ReadFirstColumn(instructions::BuildValidTraderSql(rowByRow)))
            joined << v.toString();
        // The fixed list guards against both statements being wrong in the same way, and the
        // comparison that follows guards against the two drifting apart.
        EXPECT_EQ(traders, QString::fromLatin1(c.traders)) << c.name;
        EXPECT_EQ(traders, joined.join(QLatin1Char(','))) << c.name;
    }
}

TEST_F(DispenseDesk, TheDefaultTraderIsPreselectedUnlessOneWasClicked)
{
    // Gives operator 3 the unit as well. With only operator 2 in the list there would be no second
    // row to choose.
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(3, '2', 1, 11, '1')"));
    Open();
    Choose({950001});
    desk_->RefreshCurrentInstruction();
    // Gives the operator number of the selected row, or an empty text when none or more than one
    // is selected. An ambiguous selection thus fails the comparison instead of passing on its
    // first row.
    const auto current = [this] {
        const QModelIndexList rows = desk_->dbgTrader->selectionModel()->selectedRows();
        return rows.size() == 1 ? desk_->qryTrader->ValueAt(rows[0].row(), 0).toString() : QString();
    };
    EXPECT_EQ(current(), QStringLiteral("2")) << "China Merchants Bank's rule names zhangwei";
    // The key must reach the trader grid, which is where digits choose a row.
    desk_->dbgTrader->setFocus();
    QTest::keyClick(desk_->dbgTrader, Qt::Key_2);  // the second row: lina
    // A choice made by the user is remembered as an operator number. A refresh that reorders or
    // refills the list can then find the same trader again.
    EXPECT_EQ(desk_->RememberedTrader(), 3);
    desk_->RefreshCurrentInstruction();
    EXPECT_EQ(current(), QStringLiteral("3")) << "the clicked trader wins";
    // The list has two rows, so the digit 9 points past the end. It must neither select a row nor
    // forget the trader chosen before.
    QTest::keyClick(desk_->dbgTrader, Qt::Key_9);  // no ninth row
    EXPECT_EQ(desk_->RememberedTrader(), 3);
}

// Five quick refreshes run; a sixth within 600 ms is kept and runs once when they are over.
TEST_F(DispenseDesk, AThrottledRefreshRunsOnceItIsDue)
{
    std::int64_t now = 1000;
    Open();
    // Replaces the advancing clock by one that stands still, so the following requests fall into
    // the same instant as far as the throttle can tell.
    desk_->Clock = [&now] { return now; };
    const int start = desk_->RefreshCount();
    // The refreshes made while opening count too, and the loop only tops the number up to five. It
    // ends because refreshes up to the fifth are let through even with the time standing still.
    while (desk_->RefreshCount() < 5)
        desk_->RefreshInstructionList();
    const int five = desk_->RefreshCount();
    // Three requests while the limit is reached. None of them may run now, and together they may
    // cause only one refresh later.
    for (int i = 0; i < 3; ++i)
        desk_->RefreshInstructionList();
    EXPECT_EQ(desk_->RefreshCount(), five) << "held back";
    // 601 is the first millisecond past the span of 600. The stopped clock decides whether a
    // refresh is due, but what triggers it runs in real time, hence the wait with an event loop.
    now += 601;
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk_->RefreshCount() == five + 1; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(desk_->RefreshCount(), five + 1) << "three requests, one refresh";
    EXPECT_GE(five, start);
}

TEST_F(DispenseDesk, PushesOfTheCompanyRefreshTheList)
{
    Open();
    // Counts the messages delivered to this form. The original handler is kept and called first,
    // so the refresh it causes is finished by the time the counter shows the message.
    int heard = 0;
    TSubscribe* s = desk_->Subscription();
    ASSERT_TRUE(s);
    const auto handler = s->OnReceive;
    s->OnReceive = [&heard, handler](const QString& t, const QString& k, TBizUnpacker* d) {
        handler(t, k, d);
        ++heard;
    };
    const int before = desk_->RefreshCount();
    // The other company's message is published first. Once the own company's message has arrived,
    // the earlier one would have been heard as well, so a count of one shows that it was filtered
    // out.
    bo_.office().publish(QStringLiteral("1004"), QStringLiteral("l_company_no=2"), QByteArray());
    bo_.office().publish(QStringLiteral("1016"), QStringLiteral("l_company_no=1"), QByteArray());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard >= 1; }, 20000)) << "the company's push arrives";
    EXPECT_EQ(heard, 1) << "another company's is not heard";
    // Exactly one refresh for the one message heard, which also rules out a second one caused by
    // the foreign message.
    EXPECT_EQ(desk_->RefreshCount(), before + 1);
    // A key word of another company in a delivered message leaves the list alone.
    desk_->sbscrbDispenseReceive(QStringLiteral("1005"), QStringLiteral("l_company_no=2"));
    EXPECT_EQ(desk_->RefreshCount(), before + 1);
}

// A push's refresh keeps the instruction the dispatcher chose, unless he set the first row: a
// refusal pressed just after it must not reach another instruction.
TEST_F(DispenseDesk, APushsRefreshKeepsTheChosenInstructionUnlessTheFirstRowIsSet)
{
    struct Case {
        const char* stored;   // nullptr: never chosen in the parameter dialog
        const char* current;  // nullptr: the first row
    };
    // The case without a stored value has to come first. A setting written by a later case stays
    // in the database and the state of never having chosen would be gone.
    for (const Case& c : {Case{nullptr, "950002"}, Case{"0", "950002"}, Case{"1", nullptr}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            SetDeskSetting(QStringLiteral("RefreshSel"), QString::fromLatin1(c.stored));
        // Each case needs a new form, because the setting was written straight to the database
        // behind any form already open.
        Open();
        Choose({950002});
        // The count is taken after Choose, so the wait ends only with the refresh caused by the
        // push.
        const int before = desk_->RefreshCount();
        bo_.office().publish(QStringLiteral("1005"), QStringLiteral("l_company_no=1"), QByteArray());
        ASSERT_TRUE(QTest::qWaitFor([&] { return desk_->RefreshCount() > before; }, 20000));
        const QModelIndexList rows = desk_->dbgInstr->selectionModel()->selectedRows();
        // The selection must survive as a single row. Two rows, or none, would change what a
        // following refusal is applied to.
        ASSERT_EQ(rows.size(), 1);
        const int f = desk_->qryInstruction->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
        if (c.current)
            EXPECT_EQ(desk_->qryInstruction->ValueAt(rows.front().row(), f).toString(), QLatin1String(c.current));
        else
            EXPECT_EQ(rows.front().row(), 0);
        // The highlighted row and the query's current record have to agree, since one is what the
        // dispatcher sees and the other is the record the desk stands on. RecNo counts from one.
        EXPECT_EQ(desk_->qryInstruction->RecNo() - 1, rows.front().row());
    }
}

TEST_F(DispenseDesk, DetailPagesShowTheCurrentInstruction)
{
    // An SQL expression evaluated by the database, giving yesterday in local time as an
    // eight-digit integer. Both statements below use the same text, so the instruction and its
    // risk hit carry the same day.
    const QString yesterday = QStringLiteral("CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER)");
    // outside any batch (batch 0), which shows no batch number
    bo_.exec(QStringLiteral("update tinstruction set l_direct_date = %1, l_batch_serial_no = 0 "
                            "where l_daily_instruction_no = 950002")
                 .arg(yesterday));
    // Copies number and type from the first risk rule so that the hit refers to a rule that
    // exists, and limit 1 keeps it to a single row. The hit goes to the history table because the
    // instruction was moved to an earlier day.
    bo_.exec(QStringLiteral("insert into thisratiolog (l_serial_no, l_date, l_time, l_fund_id, vc_inter_code, en_value, "
                            "en_setvalue, l_daily_instruction_no, l_index_daily_modify, l_entrust_serial_no, "
                            "l_risk_serial_no, c_risk_type, c_warn_operation) select 99301, %1, 93000, 1, '601398SS', "
                            "2000000, 1500000, 950002, 1, 0, l_serial_no, c_risk_type, '1' from triskcontrol "
                            "order by l_serial_no limit 1")
                 .arg(yesterday));
    Open();
    ASSERT_TRUE(desk_->qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 950002));
    desk_->RefreshCurrentInstruction();
    TKWQuery* q = desk_->qryInstruction;
    // DisplayText wants a row counted from zero, while RecNo starts at one.
    const int row = q->RecNo() - 1;
    struct Shown {
        const char *field, *text;
    };
    // 950002 has two lines, 600030SS and 601398SS. Security, direction and price differ between
    // them and show as 混合, while the account is the same for both and keeps its name. Batch 0
    // shows as nothing instead of a zero.
    for (const Shown& s : {Shown{"VC_INTER_CODE", "混合"}, Shown{"C_ENTRUST_DIRECTION", "混合"}, Shown{"EN_PRICE", "混合"},
                           Shown{"L_FUND_ID", "恒远稳健增长混合"}, Shown{"L_BATCH_SERIAL_NO", ""}})
        EXPECT_EQ(desk_->DisplayText(q, row, QString::fromLatin1(s.field)), QString::fromUtf8(s.text)) << s.field;
    EXPECT_EQ(desk_->DetailEdit(QStringLiteral("指令序号:"))->text(), QStringLiteral("950002"));
    // Every header field, shown by its operator, time and reason.
    bo_.exec(QStringLiteral("update tinstruction set l_direct_instead_operator = 4, l_modify_operator = 5, "
                            "l_modify_time = 101500, l_approve_operator = 4, l_approve_time = 94000, "
                            "vc_modify_reason = '调价', vc_approve_refuse_reason = '同意', l_begin_time = 93000, "
                            "l_end_time = 150000 where l_daily_instruction_no = 950002"));
    // The header was filled from the state before this update, so the record is read again without
    // leaving the instruction.
    desk_->RefreshCurrentInstruction();
    // Times are stored as integers without a leading zero: 93000 must read 09:30:00 and 101500
    // must read 10:15:00. No cancelling operator or time is set above, and those two fields must
    // stay empty instead of showing a zero time.
    const struct {
        const char *caption, *text;
    } header[] = {{"开始时间:", "09:30:00"}, {"结束时间:", "15:00:00"}, {"指 令 人:", "王芳"},     {"修 改 人:", "陈杰"},
                  {"撤 销 人:", ""},         {"审 批 人:", "王芳"},     {"修改时间:", "10:15:00"}, {"撤销时间:", ""},
                  {"审批时间:", "09:40:00"}, {"修改指令原因:", "调价"}, {"审批原因:", "同意"}};
    for (const auto& h : header) {
        QLineEdit* e = desk_->DetailEdit(QString::fromUtf8(h.caption));
        // An unknown caption gives a null pointer, so the assertion has to come before the text is
        // read.
        ASSERT_TRUE(e) << h.caption;
        EXPECT_EQ(e->text(), QString::fromUtf8(h.text)) << h.caption;
    }
    desk_->pgDetail->SetActivePage(desk_->tsStock);
    // Fixes the order of the two lines. The row numbers in the cell checks below rely on 600030SS
    // being row 0 and 601398SS row 1.
    EXPECT_EQ(Numbers(desk_->qryStock, "VC_INTER_CODE"), (QStringList{"600030SS", "601398SS"}));
    const QStringList titles = testing_support::ShownTitles(desk_->DBGridEh1);
    // The begin and end dates and the price show for class "f" only, the market share on request.
    EXPECT_EQ(titles.join(u','),
              QStringLiteral("账户名称,单元名称,市场,投资类型,代码,名称,委托方向,币种,指令限价,指令数量,指令金额,执行人,"
                             "委托比例,成交比例,成交均价,委托均价,累计成交数量,累计委托数量,当日成交数量,当日委托数量,"
                             "未委托数量,清算速度,首次交割日期,首次交割方式,到期交割日期,到期交割方式,交易对手"));
    // Its footer: the lines counted, amounts and balances added (the balances in one currency).
    const auto footerOf = [this](const char* Field) {
        // The footer is asked for by column number, so the field's position is searched by name
        // regardless of case. An unknown field yields a text that names it, which makes the
        // failing comparison readable.
        for (int c = 0; c < desk_->qryStock->FieldCount(); ++c)
            if (desk_->qryStock->Fields(c).FieldName().compare(QString::fromLatin1(Field), Qt::CaseInsensitive) == 0)
                return TDBGridEhFeatures::Of(desk_->DBGridEh1)->FooterValue(c);
        return QStringLiteral("no column ") + QString::fromLatin1(Field);
    };
    // Shares whole, prices by the security's tick, as the grid draws them.
    const struct {
        int row;
        const char *title, *text;
    } cells[] = {{0, "指令数量", "1,000"},
                 {0, "指令限价", "21.45"},
                 {1, "指令数量", "3,000"},
                 {1, "指令限价", "5.95"},
                 {0, "账户名称", "恒远稳健增长混合"},
                 {0, "单元名称", "稳健增长-权益单元"}};
    for (const auto& c : cells) {
        const int column = testing_support::ColumnTitled(desk_->DBGridEh1, QString::fromUtf8(c.title));
        ASSERT_GE(column, 0) << c.title;
        EXPECT_EQ(testing_support::DrawnIn(desk_->DBGridEh1, desk_->DBGridEh1->model()->index(c.row, column)).text,
                  QString::fromUtf8(c.text))
            << c.row << " " << c.title;
    }
    // The account column does not add anything up; its footer counts the lines.
    EXPECT_EQ(footerOf("VC_FUND_NAME"), QStringLiteral("2条"));
    // 1,000 and 3,000 shares make 4,000, shown as a whole number.
    EXPECT_EQ(footerOf("L_AMOUNT"), QStringLiteral("4,000"));
    // 1,000 at 21.45 is 21,450 and 3,000 at 5.95 is 17,850, together 39,300, shown with two
    // decimals unlike the amount.
    EXPECT_EQ(footerOf("EN_BALANCE"), QStringLiteral("39,300.00"));
    desk_->pgDetail->SetActivePage(desk_->tsRisk);
    // The only expected hit is the one inserted into the history table above, which shows that the
    // page looks there for an instruction of an earlier day.
    EXPECT_EQ(Numbers(desk_->qryInstrRisk, "L_SERIAL_NO"), (QStringList{"99301"})) << "an earlier day's hits";
    desk_->pgDetail->SetActivePage(desk_->tsSameStock);
    // 950007 sells 601398SS too, 950006 is refused, 950002's own lines are left out.
    EXPECT_TRUE(Numbers(desk_->qrySameStockInstr).contains(QStringLiteral("950007")));
    EXPECT_FALSE(Numbers(desk_->qrySameStockInstr).contains(QStringLiteral("950006")));
    EXPECT_FALSE(Numbers(desk_->qrySameStockInstr).contains(QStringLiteral("950002")));
}

// Whichever detail page is in front when an instruction is chosen, the tab control shows that
// page's controls alone: the header fields, the counterparty's among them, stay on their own page.
TEST_F(DispenseDesk, EachDetailPageShowsOnlyItsOwnControls)
{
    // Turns 950002 into a class that has a counterparty, while 950001 stays without one. The
    // switch between the two is what could leave the counterparty's fields visible on a foreign
    // page.
    bo_.exec(QStringLiteral("update tinstruction set c_busin_class = 'I' where l_daily_instruction_no = 950002"));
    Open();
    TPageControl* tabs = desk_->pgDetail;
    // What the tab control shows besides its tab bar and the front page's own.
    const auto strays = [tabs] {
        // Goes through all descendants of the tab control and leaves out the front page with its
        // children, the tab bar with its children, and the containers that the front page sits in.
        // What remains visible belongs to some other page. It is listed by object name, or by
        // class name if it has none.
        QStringList out;
        TTabSheet* front = tabs->ActivePage();
        for (QWidget* w : tabs->findChildren<QWidget*>())
            if (w->isVisible() && w != front && !front->isAncestorOf(w) && w != tabs->tabBar() &&
                !tabs->tabBar()->isAncestorOf(w) && !w->isAncestorOf(front))
                out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        return out;
    };
    const auto rivalShown = [this] {
        // Label and edit are reported separately, so a case in which only one of the two follows
        // the instruction fails as well.
        QStringList out;
        for (QLabel* l : desk_->tsDetail->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("交易对手:") && l->isVisible())
                out << l->text();
        if (desk_->DetailEdit(QStringLiteral("交易对手:"))->isVisible())
            out << QStringLiteral("edit");
        return out;
    };
    const struct {
        int number;
        bool rival;  // business class "I" names a counterparty
    } instructions[] = {{950001, false}, {950002, true}};
    // Each instruction is chosen with each page already in front. The detail page therefore also
    // has to update its fields while it is hidden, and must not bring them to light by doing so.
    for (const auto& i : instructions)
        for (TTabSheet* page : {desk_->tsDetail, desk_->tsStock, desk_->tsRisk, desk_->tsSameStock}) {
            const std::string name = std::to_string(i.number) + " " + page->objectName().toStdString();
            tabs->SetActivePage(page);
            ASSERT_TRUE(desk_->qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), i.number)) << name;
            desk_->RefreshCurrentInstruction();
            EXPECT_EQ(strays(), QStringList()) << name;
            // Both parts are expected on the detail page of 950002 and neither anywhere else.
            EXPECT_EQ(rivalShown(), page == desk_->tsDetail && i.rival
                                        ? (QStringList{QStringLiteral("交易对手:"), QStringLiteral("edit")})
                                        : QStringList())
                << name;
        }
}

// Needs no form and no back office: the loader takes its values from a function, and the row
// colour is computed from four status texts.
TEST(DispenseColours, AnyBadValueGivesAllDefaults)
{
    const instructions::TDispenseColours defaults;
    // A key that is not given reads as "1", which is a valid colour. Each check can then set only
    // the keys it is about, and a bad value is always one put there on purpose.
    const auto read = [](std::map<QString, QString> Values) {
        return instructions::LoadDeskColours([Values](const QString& Key) {
            const auto it = Values.find(Key);
            return it == Values.end() ? QStringLiteral("1") : it->second;
        });
    };
    // With all values valid they are used as they are: 42 for the key that was given and 1 for
    // those that were not.
    EXPECT_EQ(read({{QStringLiteral("RefusedColor"), QStringLiteral("42")}}).Refused, 42);
    EXPECT_EQ(read({{QStringLiteral("RefusedColor"), QStringLiteral("42")}}).Dispensed, 1);
    // An empty text, a word, and a number followed by a letter. None of them may be read in part,
    // so "12x" is not 12.
    for (const char* bad : {"", "red", "12x"}) {
        const auto c = read({{QStringLiteral("RefusedColor"), QStringLiteral("42")},
                             {QStringLiteral("CancelUnDispenseColor"), QString::fromLatin1(bad)}});
        // The refused colour was valid, yet it falls back too. A single bad entry discards the
        // whole set, so the desk never mixes stored colours with defaults.
        EXPECT_EQ(c.Refused, defaults.Refused) << bad;
        EXPECT_EQ(c.CancelUnDispense, defaults.CancelUnDispense) << bad;
    }
    struct Row {
        const char *status, *dispense, *cancel, *deal;
        qint64 colour;
    };
    // The rows fix which state wins when several apply. In the first, the cancel flag "1" comes
    // before the modified status, the dispense and the completed deal. Status "3" wins over
    // dispensed, and deal status "3" turns a dispensed row into a completed one. The last row has
    // none of them and gives -1, no colour.
    for (const Row& r : {Row{"2", "2", "1", "3", defaults.CancelUnDispense}, Row{"6", "3", "0", "1", defaults.Refused},
                         Row{"2", "1", "0", "3", defaults.Modified}, Row{"3", "2", "0", "1", defaults.Canceled},
                         Row{"7", "1", "0", "1", defaults.PreModify}, Row{"1", "2", "0", "3", defaults.DealComplete},
                         Row{"1", "2", "0", "1", defaults.Dispensed}, Row{"1", "1", "0", "1", -1}})
        EXPECT_EQ(instructions::InstructionRowColour(defaults, QString::fromLatin1(r.status),
                                                     QString::fromLatin1(r.dispense), QString::fromLatin1(r.cancel),
                                                     QString::fromLatin1(r.deal)),
                  r.colour)
            << r.status << r.dispense << r.cancel << r.deal;
}

TEST_F(DispenseDesk, TheTraderSetWritesWhatChangedInOneStatement)
{
    // Joins both flags into a text of two digits, the trading flag first. "11" is both set and
    // "00" both refused.
    const auto flags = [this](int Op) {
        auto guard = bo_.office().database().lock();
        return bo_.office()
            .database()
            .scalar(
                QStringLiteral("select c_trader_flag || c_freetrade_flag from toperator where l_operator_no = %1").arg(Op))
            .toString();
    };
    Open();
    QString block;
    // Registered before the click further down, which opens the dialog and returns only after it
    // is closed. The expectations on block have to wait until then.
    testing_support::WhenModal([&block](QWidget* w) {
        auto* d = qobject_cast<instructions::TfrmTraderSet*>(w);
        ASSERT_TRUE(d);
        // Finds a trader's row by the number in the first column, so the steps below do not depend
        // on how the dialog sorts. The result is -1 if he is not listed.
        const auto rowOf = [d](int Op) {
            for (int r = 0; r < d->model->rowCount(); ++r)
                if (d->model->index(r, 0).data().toString().toInt() == Op)
                    return r;
            return -1;
        };
        // zhangwei there and back: nothing; lina both flags: one statement.
        d->StepFlag(rowOf(2), 2);
        // The second step takes the flag back to its first value. The saved text must be built
        // from a comparison with the original values, not from which cells were touched.
        d->StepFlag(rowOf(2), 2);
        d->StepFlag(rowOf(3), 2);
        // Changes the second flag of the same operator. Both columns belong into one update
        // statement.
        d->StepFlag(rowOf(3), 3);
        // The flags read as words, a refused one in red.
        const auto shown = [d](int Row) {
            // Joins the word and the text colour of the trading column, so a refused flag has to
            // differ in both.
            const QModelIndex cell = d->model->index(Row, 2);
            return cell.data().toString() + QLatin1Char('/') + cell.data(Qt::ForegroundRole).value<QColor>().name();
        };
        EXPECT_EQ(d->model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("参与交易"));
        EXPECT_EQ(shown(rowOf(2)), QStringLiteral("参与/#000000"));
        EXPECT_EQ(shown(rowOf(3)), QStringLiteral("不参与/#ff0000"));
        // Taken before the save button is pressed, so it is the text for the changes still
        // pending.
        block = d->BuildSaveBlock();
        d->btnSave->click();
    });
    desk_->btnTraderSet->click();
    // One update in total: none for operator 2, whose flag went there and back, and a single one
    // for the two flags of operator 3.
    EXPECT_EQ(block.count(QStringLiteral("update toperator")), 1) << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("C_TRADER_FLAG='0',C_FREETRADE_FLAG='0' where l_operator_no = 3")))
        << block.toStdString();
    EXPECT_EQ(flags(2), QStringLiteral("11"));
    EXPECT_EQ(flags(3), QStringLiteral("00"));
    EXPECT_TRUE(Numbers(desk_->qryTrader, "L_OPERATOR_NO").indexOf(QStringLiteral("3")) < 0) << "lina no longer trades";

    // Without right "1" of menu 1505 the back office refuses the same write.
    ActAs(QStringLiteral("4"));
    // The write is expected to throw. If it returns normally, the recorded failure reports it, and
    // the flags are read afterwards to show that nothing was written.
    try {
        ExecuteSqlRetry(QStringLiteral("update toperator set C_TRADER_FLAG='1' where l_operator_no = 3"), 1);
        ADD_FAILURE() << "the write went through";
    } catch (const std::exception& e) {
        // ORA-01031 is the database's error for insufficient privileges, so the refusal is told
        // apart from a failure for some other reason.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ORA-01031"))) << e.what();
    }
    EXPECT_EQ(flags(3), QStringLiteral("00"));
}

TEST_F(DispenseDesk, TheMenuExportHostsTheDeskAndItsKeysReachIt)
{
    // Loads the desk's library as the host does, beside the classes this program already contains.
    // The pointers reached through it belong to that library's own code.
    void* lib = dlopen(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/libinstrdesk.so")).toLocal8Bit().constData(),
        RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Opener = void* (*)(const char16_t*, const char16_t*, char16_t*, int);
    // The cast fixes the signature by hand; the compiler cannot check it against the export. The
    // last argument is the size of the error buffer in characters, not bytes.
    auto open = reinterpret_cast<Opener>(dlsym(lib, "DispenseInstruction"));
    ASSERT_NE(open, nullptr);
    // Starts with a character other than zero. An opener that succeeds without writing to the
    // buffer would leave it there, and the check for an empty error text would fail.
    char16_t error[256] = {u'x', 0};
    // The caller owns the widget that is returned, hence the unique_ptr. A null pointer is the
    // sign of failure.
    std::unique_ptr<QWidget> w(static_cast<QWidget*>(open(u"1505", u"", error, 256)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(error[0], 0);
    w->resize(1400, 800);
    w->show();
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgMain"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->currentIndex(), 0);
    // The host window has a second page that must not be reachable when it is opened for this
    // menu.
    EXPECT_FALSE(pages->tabBar()->isTabVisible(1));
    // The library's own copy of the desk: reached by its widgets' names.
    auto* desk = w->findChild<QWidget*>(QStringLiteral("frmInstrDispense"));
    ASSERT_TRUE(desk);
    EXPECT_TRUE(desk->isVisible());
    // On the host's page, not a window of its own beside it.
    EXPECT_FALSE(desk->isWindow());
    EXPECT_EQ(desk->window(), w.get());
    auto* grid = desk->findChild<QTableView*>(QStringLiteral("dbgInstr"));
    ASSERT_TRUE(grid && grid->model());
    EXPECT_GT(grid->model()->rowCount(), 0);
    // Only approved instructions wait for a trader, and their approval status says so.
    QStringList approval;
    // The column is searched in the model, so it is found whether or not the grid shows it, and
    // one entry is taken from each row.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("审批状态"))
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                approval << grid->model()->index(r, c).data().toString();
    // Without the column the list would stay empty and the next comparison would hold for zero
    // entries. The size check rules that out, since the grid is known to have rows.
    ASSERT_EQ(approval.size(), grid->model()->rowCount());
    EXPECT_EQ(approval.filter(QStringLiteral("审批通过")).size(), approval.size()) << approval.join(u',').toStdString();
    // A model reset is taken as the sign that the list was queried again. The counter starts only
    // now, so the loading at opening is not included.
    int opens = 0;
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&opens] { ++opens; });
    // The desk is handed each key once, however far the key climbs through the host: a second
    // refresh behind the first finds its queries busy and says so in a box.
    struct KeyCount : QObject {
        // Counts only the desk's own shortcut event and passes everything on, so the behaviour
        // under test is not changed. The comparison adds one or nothing.
        int keys = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            keys += e->type() == instructions::TDeskShortcutEvent::kType;
            return false;
        }
    } handed;
    desk->installEventFilter(&handed);
    // The focus is put outside the desk, on the host's tab bar. The key can reach the desk only if
    // the host passes it on.
    pages->tabBar()->setFocus();
    QTest::keyClick(pages->tabBar(), Qt::Key_F5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opens > 0; }, 10000)) << "F5 in the host refreshes the desk";
    // Delivers what is still queued, so that a second hand-over which was only posted is counted
    // before the comparison.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(handed.keys, 1);
    desk->removeEventFilter(&handed);
    w.reset();
    // Left loaded, as the shell keeps its plug-ins for the session.
}

}  // namespace

namespace {

// chenjie hands 950003 and 951001 to lina: the remark first, then the risk and same-direction
// hints asked, the success box; lina is told of both and the back office keeps them as hers.
TEST_F(DispenseDesk, DispensesTwoToLinaWithARemarkAfterTheHints)
{
    Open();
    // 950003 is limited to operator 3, so the selection can go to nobody else, as the next check
    // states.
    Choose({950003, 951001});
    ASSERT_EQ(Numbers(desk_->qryTrader, "L_OPERATOR_NO"), QStringList{QStringLiteral("3")});
    ChooseTrader(3);
    QStringList seen;
    // The answers for the two following boxes are registered inside this handler, just before the
    // button is pressed. They concern boxes that appear after the remark, and registered earlier
    // they could meet the remark dialog instead.
    testing_support::WhenModalNamed(QStringLiteral("frmEditReason"), [&seen](QWidget* d) {
        auto* reason = qobject_cast<instructions::TfrmEditReason*>(d);
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->lblReason->text(), QStringLiteral("分发说明:"));
        reason->displayreason->setText(QStringLiteral("午盘前完成"));
        testing_support::AnswerBoxes(&seen, 2);
        reason->btnOk->click();
    });
    desk_->btnDispense->click();
    // Has to come before the texts are read by position, because with fewer boxes the access would
    // run past the end.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].trimmed(), QStringLiteral("指令触发了风险控制！"));
    EXPECT_EQ(seen[1], QStringLiteral("指令分发成功!"));
    // Each part reads operator 3, dispense status 2, dispensing operator 5, then the remark, which
    // gives 325 followed by the text. Both instructions have to carry the same remark.
    EXPECT_EQ(Column(QStringLiteral("select group_concat(l_operator_no || c_dispense_status || l_dispense_operator || "
                                    "vc_dispense_refuse_reason, ',') from tinstruction where l_daily_instruction_no in "
                                    "(950003, 951001) order by l_daily_instruction_no")),
              QStringLiteral("325午盘前完成,325午盘前完成"));
    // One flow entry with flag 5 for each of the two instructions.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from tinstructionflow where l_instruction_flag = 5 and "
                                    "l_daily_instruction_no in (950003, 951001)")),
              QStringLiteral("2"));
    EXPECT_EQ(Pushes(QStringLiteral("1019|l_operator_no=3")), 2) << "lina is told of each";
    // The list was refreshed by the run itself: nothing in this test asks for it after the click.
    EXPECT_FALSE(Numbers(desk_->qryInstruction).contains(QStringLiteral("951001"))) << "no longer waiting";
}

// A remembered remark goes to the operator's settings as a value: its quote stays.
TEST_F(DispenseDesk, ARememberedRemarkKeepsItsQuote)
{
    instructions::TfrmEditReason d;
    // The section is followed by the key under which remarks are kept and the key of their
    // counter. The first remark goes to the first key with _1 appended.
    d.SetRememberStore(QStringLiteral("Instruction_Dispense"), QStringLiteral("ManualDispenseRemark"),
                       QStringLiteral("ManualDispenseRemarkCount"));
    d.displayreason->setText(QStringLiteral("O'Neil 午盘前"));
    // Stores the text that is in the edit at this moment, without closing the dialog.
    d.SpeedButton1->click();
    // Joins the values of a key, so a second row for it would show as a second value.
    const auto stored = [&](const char* Key) {
        return Column(QStringLiteral("select group_concat(vc_value, ',') from toperconfigure where l_operator_no = 5 and "
                                     "vc_section = 'Instruction_Dispense' and vc_key = '%1'")
                          .arg(QLatin1String(Key)));
    };
    EXPECT_EQ(stored("ManualDispenseRemark_1"), QStringLiteral("O'Neil 午盘前"));
    // The counter moves with the remark. It tells how many numbered keys there are to read back.
    EXPECT_EQ(stored("ManualDispenseRemarkCount"), QStringLiteral("1"));
}

TEST_F(DispenseDesk, ARefusalAsksItsReasonAndRefusesTheInstruction)
{
    Open();
    Choose({950001});
    // Registered for the dialog's name, so it serves the reason dialog and leaves the success box
    // to the answer registered after it.
    testing_support::WhenModalNamed(QStringLiteral("frmEditReason"), [](QWidget* d) {
        auto* reason = qobject_cast<instructions::TfrmEditReason*>(d);
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->windowTitle(), QStringLiteral("确定拒绝吗？"));
        reason->displayreason->setText(QStringLiteral("额度已满"));
        reason->btnOk->click();
    });
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk_->btnRefuse->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("指令拒绝成功!")});
    // Instruction status 6 and dispense status 3, followed by the reason, give 63 and the text. A
    // refusal thus changes both states at once.
    EXPECT_EQ(Column(QStringLiteral("select c_instruction_status || c_dispense_status || vc_dispense_refuse_reason from "
                                    "tinstruction where l_daily_instruction_no = 950001")),
              QStringLiteral("63额度已满"));
    // A cancelled reason sends nothing.
    Choose({950002});
    testing_support::WhenModalNamed(QStringLiteral("frmEditReason"), [](QWidget* d) { d->close(); });
    desk_->btnRefuse->click();
    // Still 1, the waiting state. Closing the dialog stops the run before anything is sent.
    EXPECT_EQ(Column(QStringLiteral("select c_dispense_status from tinstruction where l_daily_instruction_no = 950002")),
              QStringLiteral("1"));
}

// The rules, each on one instruction put in its state; the error list names what each gave.
TEST_F(DispenseDesk, TheRulesRefuseWhatMayNotGoAndTheRestIsSent)
{
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(3, '2', 1, 11, '1')"));
    // Switches off the remark and the three hints. What then appears in a run is the error list or
    // the final message, with no question in between.
    for (const char* key : {"ManualDispenseRemark", "HintRisk", "HintSameDirection", "HintReverseDirection"})
        SetDeskSetting(QString::fromLatin1(key), QStringLiteral("0"));
    // Each case describes the state of 950001, the button to press, the row expected in the error
    // list and what the database holds afterwards.
    struct Case {
        const char* name;
        bool dispense;
        const char* state;  // applied to 950001
        const char* row;    // the error row, empty: sent
        // For example "23" is dispensed to operator 3, "30" is refused with no trader, and "10" is
        // still waiting. In the refused cases this equals the state before the run.
        const char* after;  // c_dispense_status || l_operator_no after the run
    };
    const Case cases[] = {
        {"a re-dispense to the same trader", true, "c_dispense_status = '2', l_operator_no = 3",
         "950001|转发|指令转发,选择的交易员为上次分发的交易员!", "23"},
        {"refusing a never dispensed, partly executed one", false, "c_entrust_execute_status = '2'", "", "30"},
        {"refusing a dispensed, partly executed one", false,
         "c_dispense_status = '2', l_operator_no = 2, c_entrust_execute_status = '2'",
         "950001|拒绝|指令已经部分执行,不允许拒绝!", "22"},
        {"an entered version whose deals are complete", true, "c_instruction_status = '7', c_deal_execute_status = '3'",
         "950001|转发|指令已经完成,不允许转发!", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets each column that some case changes, so the cases do not depend on their order.
        bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '1', c_dispense_status = '1', "
                                "l_operator_no = 0, c_entrust_execute_status = '1', c_deal_execute_status = '1', "
                                "c_cancel_dispense_status = '0' where l_daily_instruction_no = 950001"));
        bo_.exec(QStringLiteral("update tinstruction set %1 where l_daily_instruction_no = 950001")
                     .arg(QString::fromUtf8(c.state)));
        // Opened after the row was put in its state, because the list is read at opening and the
        // desk applies its rules to what it has listed.
        Open();
        // Two cases start as already dispensed and would not be listed without this box. It is
        // clicked only if it is clear, since a click on a ticked box would hide them.
        if (!desk_->chkShowDispensed->isChecked())
            desk_->chkShowDispensed->click();
        Choose({950001});
        // Has no bearing on the refusals, which go without a trader, and keeps the loop the same
        // for both buttons.
        ChooseTrader(3);
        QStringList rows;
        // Only a refusal asks for a reason. It is accepted empty here, so the rules are reached
        // without one.
        if (!c.dispense)
            testing_support::WhenModalNamed(QStringLiteral("frmEditReason"),
                                            [](QWidget* d) { qobject_cast<QDialog*>(d)->accept(); });
        // Takes the closing dialog whatever its kind: the rows are read if it is the error list,
        // and a plain message leaves them empty. An empty expected row therefore means that the
        // instruction was sent.
        testing_support::WhenModal([&rows](QWidget* w) {
            if (auto* e = qobject_cast<TfrmErrorDlg*>(w))
                for (int r = 0; r < e->cdsListMsg->rowCount(); ++r) {
                    QStringList cells;
                    // The cells are joined with bars into number, operation and reason, the form
                    // in which the cases are written.
                    for (int k = 0; k < e->cdsListMsg->columnCount(); ++k)
                        cells << e->cdsListMsg->index(r, k).data().toString();
                    rows << cells.join(QLatin1Char('|'));
                }
            testing_support::CloseBox(w);
        });
        (c.dispense ? desk_->btnDispense : desk_->btnRefuse)->click();
        EXPECT_EQ(rows.join(QLatin1Char('\n')), QString::fromUtf8(c.row));
        EXPECT_EQ(Column(QStringLiteral("select c_dispense_status || l_operator_no from tinstruction where "
                                        "l_daily_instruction_no = 950001")),
                  QString::fromLatin1(c.after));
    }
}

// A run with refusals shows them and tells no trader, also of the instructions it sent.
TEST_F(DispenseDesk, ARunWithRefusalsSendsTheRestAndTellsNoTrader)
{
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(3, '2', 1, 11, '1')"));
    for (const char* key : {"ManualDispenseRemark", "HintRisk", "HintSameDirection", "HintReverseDirection"})
        SetDeskSetting(QString::fromLatin1(key), QStringLiteral("0"));
    // Makes 950001 one that was already dispensed to operator 3. Sending it to him again is
    // refused, while 950003 in the same run is allowed.
    bo_.exec(QStringLiteral("update tinstruction set c_dispense_status = '2', l_operator_no = 3 where "
                            "l_daily_instruction_no = 950001"));
    Open();
    if (!desk_->chkShowDispensed->isChecked())
        desk_->chkShowDispensed->click();
    Choose({950001, 950003});
    ASSERT_EQ(Numbers(desk_->qryTrader, "L_OPERATOR_NO"), QStringList{QStringLiteral("3")});
    ChooseTrader(3);
    // Taken just before the click, so that pushes from the preparation do not count.
    const int told = Pushes(QStringLiteral("1019|l_operator_no=3"));
    QStringList shown;
    // Notes the class of the dialog before closing it. The one expected is the error list, in
    // place of a message of success.
    testing_support::WhenModal([&shown](QWidget* w) {
        shown << w->metaObject()->className();
        testing_support::CloseBox(w);
    });
    desk_->btnDispense->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("TfrmErrorDlg")});
    // The text is the same for both, but 950001 held 23 before the run and 950003 has reached it
    // only now. The refusal of one did not hold back the other.
    EXPECT_EQ(Column(QStringLiteral("select group_concat(l_daily_instruction_no || ':' || c_dispense_status || "
                                    "l_operator_no, ',') from tinstruction where l_daily_instruction_no in (950001, "
                                    "950003) order by l_daily_instruction_no")),
              QStringLiteral("950001:23,950003:23"));
    // Though 950003 was sent, the number of messages to its trader has not changed.
    EXPECT_EQ(Pushes(QStringLiteral("1019|l_operator_no=3")), told);
}

// A dispense taken back goes back to its own trader without one chosen.
TEST_F(DispenseDesk, ATakenBackDispenseNeedsNoTrader)
{
    // Gives the taken back instruction the trader it had been dispensed to, which is where it is
    // expected to go.
    bo_.exec(QStringLiteral("update tinstruction set l_operator_no = 2 where l_daily_instruction_no = 950007"));
    SetDeskSetting(QStringLiteral("ManualDispenseRemark"), QStringLiteral("0"));
    Open();
    Choose({950007});
    // Choosing the instruction may preselect a trader. The selection is cleared so that the button
    // has to work without one.
    desk_->dbgTrader->clearSelection();
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk_->btnDispense->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("指令分发成功!")});
    // 202 reads as dispensed again, the cancel state back to 0, and still operator 2.
    EXPECT_EQ(Column(QStringLiteral("select c_dispense_status || c_cancel_dispense_status || l_operator_no from "
                                    "tinstruction where l_daily_instruction_no = 950007")),
              QStringLiteral("202"));
}

// More than 1000 chosen are not dispensed; a refusal of as many runs.
TEST_F(DispenseDesk, AThousandAndOneAreTooManyToDispense)
{
    bo_.exec(QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 1000) insert into tinstruction "
        "(l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, c_instruction_type, "
        "c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, l_date, l_operator_no, "
        "c_dispense_status, c_approve_status, l_direct_date) select 960000 + i, 1, 1, 111, '1', '1', '1', 5, "
        "l_date, 20991231, l_date, 0, '1', '2', l_date from n, (select l_date from tinstruction where "
        "l_daily_instruction_no = 950001)"));
    // Gives each of the new instructions one security line, taking number and day from the
    // instruction rows, which therefore have to be inserted first.
    bo_.exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                            "en_price1, en_balance, l_date, l_begin_date, l_end_date) select l_daily_instruction_no, 1, "
                            "1, 111, 11, '600028SS', '1', '2', 100, 6, 600, l_date, l_date, 20991231 from tinstruction "
                            "where l_daily_instruction_no between 960000 and 961000"));
    SetDeskSetting(QStringLiteral("ManualDispenseRemark"), QStringLiteral("0"));
    Open();
    std::vector<int> chosen;
    // Counts from 0 to 1000 inclusive, which is 1001 instructions, one above the limit. The SQL
    // above starts at 0 and stops at 1000 in the same way.
    for (int i = 0; i <= 1000; ++i)
        chosen.push_back(960000 + i);
    // One instruction first, to fill the trader list. The large selection leaves that list alone,
    // and without this step there might be no trader to choose.
    Choose({960000});
    Choose(chosen);  // the trader list stays as it was
    ChooseTrader(2);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk_->btnDispense->click();
    // The limit must be reported before anything is sent, so this is the only box.
    EXPECT_EQ(seen, QStringList{QStringLiteral("参与的指令条数超过了系统限定的1000条，不分发！")});
    // All 1001 are still waiting. The run does not send the first thousand and leave one behind.
    EXPECT_EQ(
        Column(QStringLiteral("select count(*) from tinstruction where l_daily_instruction_no between 960000 and 961000 and "
                              "c_dispense_status = '1'")),
        QStringLiteral("1001"));
    testing_support::WhenModalNamed(QStringLiteral("frmEditReason"),
                                    [](QWidget* d) { qobject_cast<QDialog*>(d)->accept(); });
    // The list keeps the text from the first run, so it holds more than one entry after this and
    // is not compared again.
    testing_support::AnswerBoxes(&seen, 1);
    desk_->btnRefuse->click();
    // The limit belongs to dispensing only: the same selection is refused down to the last one.
    EXPECT_EQ(
        Column(QStringLiteral("select count(*) from tinstruction where l_daily_instruction_no between 960000 and 961000 and "
                              "c_dispense_status = '3'")),
        QStringLiteral("1001"));
}

// Fair dispense carries along the pending instruction that buys the same security.
TEST_F(DispenseDesk, FairDispenseCarriesThePendingOneOfTheSameCodeAndDirection)
{
    // Switches on the fair dispense, which makes the run look beyond the chosen instructions.
    SetSysParam(10415, QStringLiteral("2"));
    SetDeskSetting(QStringLiteral("ManualDispenseRemark"), QStringLiteral("0"));
    // Operator 2 also gets unit 31 of fund 3, so that he may take the instruction that is carried
    // along as well as the chosen one.
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(2, '2', 3, 31, '1')"));
    Open();
    // Only 950001 is chosen. That 951001 ends up with the same trader can come only from the run
    // itself.
    Choose({950001});
    ChooseTrader(2);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    desk_->btnDispense->click();
    // The rows are sorted in the inner query because group_concat joins them as they come, and the
    // expected text needs a fixed order.
    EXPECT_EQ(Column(QStringLiteral("select group_concat(l_daily_instruction_no || ':' || l_operator_no, ',') from "
                                    "(select * from tinstruction where l_daily_instruction_no in (950001, 951001) order "
                                    "by l_daily_instruction_no)")),
              QStringLiteral("950001:2,951001:2"));
}

// The automatic pass through the plug-in's export, as a trader's tool runs it.
TEST_F(DispenseDesk, TheAutomaticPassSendsTheWaitingOnesForTheBackOfficeToChoose)
{
    const auto pass = AutoDispenseExport();
    ASSERT_NE(pass, nullptr) << dlerror();
    // Reads the requests from the back office's journal in the order they arrived and turns each
    // into number and dispense type, such as 950001/1 for an instruction and 950001/2 for an
    // inquiry.
    const auto sent = [this] {
        QStringList keys;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == QLatin1String("svc_insdispense")) {
                const QString r = e.request;
                const int at = r.indexOf(QLatin1String("l_daily_instruction_no="));
                // The name with its equals sign is 23 characters long, so the number starts at
                // that offset and ends before the next comma. From the part behind
                // "c_dispense_type=" only the first character is taken.
                keys << r.mid(at + 23, r.indexOf(QLatin1Char(','), at) - at - 23) + QLatin1Char('/') +
                            r.section(QStringLiteral("c_dispense_type="), 1).left(1);
            }
        return keys;
    };
    // Operator 0 stands for nobody. Neither this call nor the next may send a request.
    pass(0);
    pass(3);  // lina's terminal is logged out
    EXPECT_TRUE(sent().isEmpty());

    // 10402 "AB": 950008's first version stays, its second goes; an inquiry of 950001's number.
    SetSysParam(10402, QStringLiteral("AB"));
    // Two versions of one instruction number, both waiting, in the class that the switch above
    // concerns. Only one request may come out of the two.
    bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_status, c_busin_class, c_dispense_status, c_approve_status) "
                            "values (950008, 1, 1, 111, '1', 'A', '1', '2'), (950008, 2, 1, 111, '1', 'A', '1', '2')"));
    // The inquiry has the number of an existing instruction on purpose. Only the dispense type
    // tells the two requests apart.
    bo_.exec(QStringLiteral("insert into tbankinquire (l_inquire_id, l_modify_index, l_fund_id, c_inquire_status, "
                            "c_dispense_status, c_approve_status, l_valid_date, c_busin_class) values "
                            "(950001, 1, 1, '1', '1', '2', 20991231, '1')"));
    pass(2);
    const QStringList first = sent();
    // The 1 behind the bar is the dispense type, not the version. A count of one shows that the
    // two versions did not both go out.
    EXPECT_EQ(first.count(QStringLiteral("950008/1")), 1) << first.join(QLatin1Char(' ')).toStdString();
    ASSERT_GE(first.indexOf(QStringLiteral("950001/2")), 0);
    // The inquiry must come directly behind the instruction with the same number, with nothing in
    // between.
    EXPECT_EQ(first.indexOf(QStringLiteral("950001/2")), first.indexOf(QStringLiteral("950001/1")) + 1)
        << "the instruction first";
    // 950003 is limited to lina: the back office gives it to her.
    EXPECT_EQ(Column(QStringLiteral("select l_operator_no || c_dispense_status || c_dispense_mode from tinstruction "
                                    "where l_daily_instruction_no = 950003")),
              QStringLiteral("323"));
}

// After ten requests a later pass of another trader ends this one.
TEST_F(DispenseDesk, TheAutomaticPassEndsWhenAnotherTraderStartedLater)
{
    const auto pass = AutoDispenseExport();
    ASSERT_NE(pass, nullptr) << dlerror();
    // Removes the demo's waiting instructions, and the next statement the inquiries, so that only
    // the 25 rows inserted below can produce requests.
    bo_.exec(QStringLiteral("delete from tinstruction where c_dispense_status = '1'"));
    bo_.exec(QStringLiteral("delete from tbankinquire"));
    // Counts from 1 to 25 and gives the numbers 970101 to 970125, well above the ten at which the
    // pass looks around.
    bo_.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 25) insert into "
                            "tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
                            "c_instruction_status, c_busin_class, c_dispense_status, c_approve_status) select 970100 + i, "
                            "1, 1, 111, '1', '1', '1', '2' from n"));
    // A session of operator 3 whose automatic dispense time is meant to lie behind the start of
    // the pass below. That is the sign by which the running pass learns that it has been replaced.
    bo_.exec(QStringLiteral("insert into tuserstate (l_operator_no, l_login_id, c_state, c_client_type, "
                            "l_autodispense_time) values (3, 'LATER', '1', '1', 99999)"));
    pass(2);
    int requests = 0;
    // Each comparison adds one or nothing, so the sum is the number of dispense requests.
    for (const JournalEntry& e : bo_.office().journal().entries())
        requests += e.service == QLatin1String("svc_insdispense");
    // The check comes after the tenth request, so ten go out and the other fifteen are left to the
    // later pass.
    EXPECT_EQ(requests, 10);
}

// The service checks again what the desk checks, whatever a station sends.
TEST_F(DispenseDesk, TheServiceRefusesWhatTheDeskWouldNotSend)
{
    struct Case {
        const char* name;
        const char* actAs;
        // The refusal case passes -1, as it has no trader.
        const char* trader;
        const char* status;
        const char* before;
        // The code the service puts into its reply, with 0 for accepted.
        int code;
    };
    // The service must find out by itself who may dispatch, who is a trader, to which company he
    // belongs, whether he has the unit and whether the state allows a refusal. The last case is
    // accepted and shows that the request as such is well formed. Operator 6 stays in the database
    // after his case, which does not affect the others.
    const Case cases[] = {
        {"a dispatcher without menu 1505", "4", "2", "2", "", 12},
        {"a trader who is no trader", "5", "4", "2", "", 44},
        {"a trader of another company", "5", "6", "2",
         "insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_status, "
         "c_trader_flag) values (6, 'other', '外司', 2, '1', '1')",
         44},
        {"a trader without the unit", "5", "3", "2", "", 44},
        {"a refusal of a dispensed, partly dealt one", "5", "-1", "3",
         "update tinstruction set c_dispense_status = '2', l_operator_no = 2, c_deal_execute_status = '2' where "
         "l_daily_instruction_no = 950001",
         43},
        {"zhangwei may take it", "5", "2", "2", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.before)
            bo_.exec(QString::fromUtf8(c.before));
        ActAs(QString::fromLatin1(c.actAs));
        // The request is filled by hand and sent past the form, so none of the desk's own checks
        // takes part.
        instructions::RDispenseInfo r;
        r.c_dispense_type = QStringLiteral("1");
        r.c_dispense_status = QString::fromLatin1(c.status);
        r.l_daily_instruction_no = QStringLiteral("950001");
        r.l_index_daily_modify = QStringLiteral("1");
        r.l_operator_no = QString::fromLatin1(c.trader);
        r.l_dispense_operator = QString::fromLatin1(c.actAs);
        r.c_dispense_mode = QStringLiteral("1");
        r.c_value = QStringLiteral("1");
        TBiz2Unpacker reply;
        QString fail;
        // Zero says only that the call went through. Whether the dispense was accepted stands in
        // the reply, which is why a refusal also gets past this line.
        ASSERT_EQ(instructions::CallInsDispense(r, reply, fail), 0) << fail.toStdString();
        // Moves to the first record of the reply, from which the code and the message are then
        // read.
        reply.First();
        EXPECT_EQ(reply.FindField("ErrCode")->AsInteger(), c.code) << reply.FindField("ErrMsg")->AsString().toStdString();
        // Puts the columns back that a case or an accepted request changes, so the next case meets
        // a waiting instruction again.
        bo_.exec(QStringLiteral("update tinstruction set c_dispense_status = '1', l_operator_no = 0, "
                                "c_deal_execute_status = '1' where l_daily_instruction_no = 950001"));
    }
}

// The trader set's gate: right "1" of menu 1505 keeps the flags of the own company only.
TEST_F(DispenseDesk, TheTraderFlagsOfAnotherCompanyAreRefused)
{
    // Adds a trader of company 2, who is outside the company of the acting dispatcher.
    bo_.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, "
                            "c_operator_status, c_trader_flag) values (6, 'other', '外司', 2, '1', '1')"));
    ActAs(QStringLiteral("5"));
    // The same kind of write on an operator of the own company goes through. This shows that the
    // later refusal is about the company and not about the statement.
    ExecuteSqlRetry(QStringLiteral("update toperator set C_TRADER_FLAG='0' where l_operator_no = 3"), 1);
    EXPECT_EQ(Column(QStringLiteral("select c_trader_flag from toperator where l_operator_no = 3")), QStringLiteral("0"));
    try {
        // Names one operator of each company. The presence of the foreign one must stop the
        // statement as a whole, not merely narrow it to the permitted row.
        ExecuteSqlRetry(QStringLiteral("update toperator set C_TRADER_FLAG='0' where l_operator_no in (3, 6)"), 1);
        ADD_FAILURE() << "another company's operator was changed";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ORA-01031"))) << e.what();
    }
    // Read from the table because an error alone would not prove that the row was left as it was.
    EXPECT_EQ(Column(QStringLiteral("select c_trader_flag from toperator where l_operator_no = 6")), QStringLiteral("1"));
}

}  // namespace

namespace {

// "参数设置": the row height's bounds, the settings kept, 10417 written at once even on cancel,
// and the trader states the list keeps.
TEST_F(DispenseDesk, TheParameterDialogKeepsItsSettings)
{
    Open();
    struct Case {
        const char* height;
        const char* refusal;
    };
    // 15 is still allowed and 14 is not; 151 is too much and 150 is allowed. The comma in "1,50"
    // is dropped before the number is read, so it becomes 150, the upper bound itself.
    for (const Case& c : {Case{"14", "交易员列表的行高不能小于15！"}, Case{"151", "交易员列表的行高不能大于150！"},
                          Case{"15", ""}, Case{"1,50", ""}}) {
        SCOPED_TRACE(c.height);
        instructions::TfrmDispenseParamSet d;
        d.edtRowHeight->setText(QString::fromLatin1(c.height));
        QStringList seen;
        // An answer is prepared only where a box is expected. Otherwise it would stay waiting and
        // catch a dialog of a later case.
        if (*c.refusal)
            testing_support::AnswerBoxes(&seen, 1);
        d.btnOkClick();
        EXPECT_EQ(seen.join(QString()), QString::fromUtf8(c.refusal));
        // A refusal leaves the result at 0, so the dialog stays undecided, while an accepted value
        // ends it with mrOk.
        EXPECT_EQ(d.result(), *c.refusal ? 0 : int(mrOk));
    }
    EXPECT_EQ(Column(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 5 and vc_key = "
                                    "'TraderRowheight'")),
              QStringLiteral("150"));
    {
        // Lives in a block of its own, so it is gone before the next dialog reads the settings.
        // What that one shows can come only from the store.
        instructions::TfrmDispenseParamSet d;
        d.Box(QStringLiteral("HintRisk"))->setChecked(false);
        d.chkcboState->SetCheckedValues(QStringLiteral("1,2"));
        d.cboDispenseDeal->setCurrentIndex(2);
        d.rbRefreshFirst->setChecked(true);
        d.btnOkClick();
    }
    // The changed values must come back, and HintSameDirection, which was not touched, must still
    // be ticked, so saving one box does not disturb the others.
    instructions::TfrmDispenseParamSet again;
    EXPECT_FALSE(again.Box(QStringLiteral("HintRisk"))->isChecked());
    EXPECT_TRUE(again.Box(QStringLiteral("HintSameDirection"))->isChecked());
    EXPECT_EQ(again.cboDispenseDeal->currentIndex(), 2);
    EXPECT_TRUE(again.rbRefreshFirst->isChecked());
    EXPECT_EQ(again.chkcboState->GetCheckedValues(), QStringLiteral("1,2"));
    // The system's switch is written as it is ticked, though the dialog is then cancelled.
    again.chkForbidAutoTrade->click();
    // Cancel discards the dialog's other settings, but the switch was already written by the click
    // and is not taken back.
    again.btnCancel->click();
    EXPECT_EQ(Column(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 10417")), QStringLiteral("1"));
    // Only the traders logged in or away are offered now: lina is logged out.
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(3, '2', 1, 11, '1')"));
    desk_->RefreshInstructionList();
    Choose({950001});
    // Operator 3 has been given the right just above, so only the stored choice of terminal states
    // can keep him out of the list.
    EXPECT_EQ(Numbers(desk_->qryTrader, "L_OPERATOR_NO"), QStringList{QStringLiteral("2")});
}

// Each trader the chosen instructions may go to shows his load and whether his trading terminal
// is on, in the narrow list as in the wide one, none of it cut.
TEST_F(DispenseDesk, TheTraderListShowsEachTradersTerminalState)
{
    struct Case {
        // The value of ShowDispensedInfo: "0" gives the narrow list and "1" the wide one.
        const char* all;
        QStringList titles;
    };
    const Case cases[] = {
        {"0", {"交易员", "指令条数", "终端状态"}},
        {"1",
         {"操作员", "交易员", "指令条数", "指令数量", "指令金额", "占总条数比", "占总数量比", "占总金额比", "终端状态"}},
    };
    // 950001 goes to zhangwei, online; 950003 only to lina, logged out.
    const std::pair<int, const char*> traders[] = {{950001, "张伟 已登录"}, {950003, "李娜 未登录"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        // Has to be stored before Open, since each case looks at a newly opened desk.
        SetDeskSetting(QStringLiteral("ShowDispensedInfo"), QString::fromLatin1(c.all));
        Open();
        QTableView* grid = desk_->dbgTrader;
        for (const auto& [instruction, shown] : traders) {
            Choose({instruction});
            EXPECT_EQ(testing_support::ShownTitles(grid), c.titles);
            const int name = testing_support::ColumnTitled(grid, QStringLiteral("交易员"));
            const int state = testing_support::ColumnTitled(grid, QStringLiteral("终端状态"));
            // One trader for each of the two instructions, which is what allows the texts to be
            // read from row 0.
            ASSERT_EQ(grid->model()->rowCount(), 1) << instruction;
            // Compares the contents, as the two are plain character pointers. The wide list is
            // left out because only the narrow one must show both columns without scrolling.
            if (!std::strcmp(c.all, "0")) {
                // The right edge of a column is its position in the viewport plus its width. It
                // must not lie beyond the viewport.
                for (int column : {name, state})
                    EXPECT_LE(grid->columnViewportPosition(column) + grid->columnWidth(column), grid->viewport()->width())
                        << "column " << column << " beyond the panel";
            }
            EXPECT_EQ(testing_support::DrawnIn(grid, grid->model()->index(0, name)).text + QLatin1Char(' ') +
                          testing_support::DrawnIn(grid, grid->model()->index(0, state)).text,
                      QString::fromUtf8(shown));
        }
        // Closes this desk now, so that what it stores on closing is written before the next case
        // opens its own.
        desk_.reset();
    }
}

// The trader panel has the width of its setting from the first show (the narrow one at least as
// wide as its columns' titles), keeps it as the window grows and the list is queried again, and
// stores what it had.
TEST_F(DispenseDesk, TheTraderPanelKeepsTheWidthOfItsSetting)
{
    struct Case {
        const char* all;
        // The narrow and the wide panel keep their widths under different keys, so changing one
        // does not alter the other.
        const char* key;
        const char* stored;
        int width;  // 0: as wide as its columns need
    };
    // The wide panel does not go below 480, so a stored 300 is raised, while 600 is kept. The
    // narrow one takes 300 as it is. With nothing stored, the columns decide.
    for (const Case& c : {Case{"0", "TraderPnlWidth", "", 0}, Case{"0", "TraderPnlWidth", "300", 300},
                          Case{"1", "TraderPanelWidth", "300", 480}, Case{"1", "TraderPanelWidth", "600", 600}}) {
        SCOPED_TRACE(std::string(c.all) + " " + c.stored);
        SetDeskSetting(QStringLiteral("ShowDispensedInfo"), QString::fromLatin1(c.all));
        SetDeskSetting(QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
        TfrmInstrDispense* d = Open();
        QCoreApplication::processEvents();
        // Where no width is prescribed, the one found after opening becomes the reference, and the
        // checks after the resize and the refresh compare with it.
        const int width = c.width ? c.width : d->pnlTrader->width();
        EXPECT_EQ(d->pnlTrader->width(), width);
        if (!c.width) {
            EXPECT_GE(width, 130);
            // Adds the widths of the visible columns only, since a hidden one takes no room.
            int columns = 0;
            for (int i = 0; i < d->dbgTrader->model()->columnCount(); ++i)
                columns += d->dbgTrader->isColumnHidden(i) ? 0 : d->dbgTrader->columnWidth(i);
            EXPECT_LE(columns, d->dbgTrader->viewport()->width()) << "columns beyond the panel";
        }
        // The window grows from 1400 to 1600 pixels, and the panel must not take any part of the
        // gain.
        d->resize(1600, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(d->pnlTrader->width(), width);
        d->RefreshInstructionList();
        QCoreApplication::processEvents();
        EXPECT_EQ(d->pnlTrader->width(), width);
        // The width is stored when the form is destroyed, so this has to come before the value is
        // read. For the wide panel with a stored 300 the table then holds 480.
        desk_.reset();
        EXPECT_EQ(Column(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 5 and "
                                        "vc_section = 'Instruction_Dispense' and vc_key = '%1'")
                             .arg(QString::fromLatin1(c.key))),
                  QString::number(width));
    }
}

// A station may change no other system parameter.
TEST_F(DispenseDesk, OnlyTheAutomaticTradingSwitchIsOpenToTheDesk)
{
    ActAs(QStringLiteral("5"));
    try {
        // Operator 5 may change the automatic trading switch, so the refusal here depends on the
        // parameter and not on the person.
        SetSystemParameter(60554, QStringLiteral("0"));
        ADD_FAILURE() << "another parameter was changed";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ORA-01031"))) << e.what();
    }
    ActAs(QStringLiteral("4"));  // no right "1" of menu 1505
    // The reverse case: the permitted parameter, but an operator without the right. Both
    // conditions have to hold for the write.
    EXPECT_THROW(SetSystemParameter(10417, QStringLiteral("1")), std::exception);
    EXPECT_EQ(Column(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 10417")), QStringLiteral("0"));
}

// "分发颜色设置": a chosen colour is kept by "确定"; "恢复默认" then "取消" keeps what was stored.
TEST_F(DispenseDesk, TheColourDialogSavesOnlyOnOk)
{
    // Reads the stored text, which is the colour as a decimal number. It is looked at after each
    // dialog has been closed.
    const auto stored = [this] {
        return Column(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 5 and vc_key = "
                                     "'DispensedColor'"));
    };
    {
        instructions::TfrmDispenseColorSet d;
        // Colours are numbers with blue in the highest of three bytes and red in the lowest.
        // 8388736 is 0x800080, equal parts of red and blue.
        EXPECT_EQ(bank::BgrOf(d.FrameColorSet->ColorAt(0)), 8388736) << "the default";
        // Replaces the colour chooser by a function, so the button gets its colour at once and no
        // further dialog opens.
        d.FrameColorSet->PickColor = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
        d.FrameColorSet->ChooseButton(0)->click();
        d.btnOk->click();
    }
    // Red 0x12, green 0x34 and blue 0x56 are stored in reverse order as 0x563412, which is 5649426
    // in decimal.
    EXPECT_EQ(stored(), QString::number(0x563412));
    {
        // A second dialog shows first that the stored colour is read back, then that restoring the
        // defaults changes only what is displayed.
        instructions::TfrmDispenseColorSet d;
        EXPECT_EQ(bank::BgrOf(d.FrameColorSet->ColorAt(0)), 0x563412);
        d.btnDefault->click();
        EXPECT_EQ(bank::BgrOf(d.FrameColorSet->ColorAt(0)), 8388736);
        d.btnCancel->click();
    }
    // The value saved by the first dialog is still there, although the second one showed the
    // default when it was cancelled.
    EXPECT_EQ(stored(), QString::number(0x563412));
    // A colour name reads as that colour.
    SetDeskSetting(QStringLiteral("RefusedColor"), QStringLiteral("clRed"));
    instructions::TfrmDispenseColorSet named;
    // Pure red sits in the lowest byte, so it is 255. Index 1 is the refused colour, while index 0
    // above was the dispensed one.
    EXPECT_EQ(bank::BgrOf(named.FrameColorSet->ColorAt(1)), 255);
}

// "查询条件设置": the three date refusals; OK gives the conditions and the units' portfolios.
TEST_F(DispenseDesk, TheQueryDialogChecksItsDatesAndNarrowsTheList)
{
    Open();
    struct Case {
        int begin, end;  // days from today; 99: unticked
        const char* refusal;
    };
    // A begin or an end one day ahead of the system date is refused even when the other is not
    // set. In the third case both are allowed by themselves, but today lies after yesterday.
    const Case cases[] = {
        {1, 99, "开始日期不能大于系统日期"}, {99, 1, "结束日期不能大于系统日期"}, {0, -1, "开始日期不能大于结束日期"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        QStringList seen;
        // The case is copied into the handler, while seen is shared with the test so that the text
        // of the box can be checked after the click.
        testing_support::WhenModalNamed(QStringLiteral("frmDispenseQuerySet"), [&seen, c](QWidget* w) {
            auto* d = qobject_cast<instructions::TfrmDispenseQuerySet*>(w);
            ASSERT_TRUE(d);
            // Counted from the dialog's own system time, which is what it compares with, and not
            // from the clock of the machine.
            const QDate today = d->SystemDateTime.date();
            for (auto [picker, days] : {std::pair{d->dtpBegin, c.begin}, std::pair{d->dtpEnd, c.end}})
                if (days != 99) {
                    // The picker has to be ticked before its date counts as given. 99 leaves it
                    // unticked, so that side is not limited.
                    picker->SetChecked(true);
                    picker->setDate(today.addDays(days));
                }
            // Registered just before OK, because the box to be answered is the one that OK brings
            // up.
            testing_support::AnswerBoxes(&seen, 1);
            d->btnOkClick();
            EXPECT_TRUE(d->isVisible()) << "kept open";
            // The refusal leaves the dialog open, so it has to be closed here; otherwise the click
            // on the query button would not return.
            d->btnCancel->click();
        });
        desk_->btnQuery->click();
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.refusal)});
    }
    // Lina's unit 31 becomes portfolio 311: only fund 3's instructions stay.
    testing_support::WhenModalNamed(QStringLiteral("frmDispenseQuerySet"), [](QWidget* w) {
        auto* d = qobject_cast<instructions::TfrmDispenseQuerySet*>(w);
        d->bcFund->SetValue(QStringLiteral("3"));
        d->bcAsset->SetValue(QStringLiteral("31"));
        d->btnOkClick();
        // Choosing a unit is turned into the portfolios that belong to it, here 31 into 311, and
        // the list is narrowed by those.
        EXPECT_EQ(d->PortfolioList, QStringLiteral("311"));
    });
    desk_->btnQuery->click();
    // Ends as soon as the query has records or is no longer active, and gives up after five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !desk_->qryInstruction->Active() || desk_->qryInstruction->RecordCount() > 0; }, 5000));
    QStringList funds;
    for (int r = 0; r < desk_->qryInstruction->RecordCount(); ++r)
        funds << desk_->qryInstruction->ValueAt(r, desk_->qryInstruction->FieldByName(QStringLiteral("L_FUND_ID")).Index())
                     .toString();
    // After the duplicates are gone, a single 3 means that there is at least one row and that none
    // belongs to another fund. An empty list would fail the comparison too.
    funds.removeDuplicates();
    EXPECT_EQ(funds, QStringList{QStringLiteral("3")});
}

}  // namespace
