// The funds window on a real back office, driven as a user: the list, its edit, condition
// and check dialogs, and the table writer and review decision behind them. The test host
// reports the login operator; the back office takes the same operator for the connection.

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "framework/ui/templates/fundinfoframe.h"
#include "testing/screens.h"
#include "testing/testing.h"
#include "testing/drawn.h"

#include <QRegularExpression>
#include <QHeaderView>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QTableView>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using basedata::TfmFundInfoFrame;
using basedata::TfrmFundInfoOpt;
using basedata::TfrmFundInfoQry;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// Yes to the next question; the box after it (if Then) is read and closed.
void AnswerYes(QString* question, QString* then = nullptr)
{
    WhenModal([question, then](QWidget* w) {
        if (question)
            *question = BoxText(w);
        // The hook for the box that follows is set before Yes is clicked, with the question passed
        // along because it is still open at that moment. Without then, a following box would stay
        // unanswered, so callers pass it where one is expected.
        if (then)
            WhenModal(
                [then](QWidget* box) {
                    *then = BoxText(box);
                    CloseBox(box);
                },
                w);
        auto* box = qobject_cast<TfrmAppMsgYesNo*>(w);
        ASSERT_NE(box, nullptr) << "not a question";
        box->btnYes->click();
    });
}

// ----- a securities list on the bare template -----

class StockOpt : public TfrmBaseMgntOptTemplate {
public:
    // An edit for each of five columns. The column name serves twice: as the help keyword by which
    // the template fills and reads the control, and as the object name by which E() finds it.
    StockOpt()
    {
        auto* form = new QFormLayout(pnlCtl);
        for (const char* key : {"vc_inter_code", "vc_report_code", "vc_stock_name", "c_market_no", "c_stock_type"}) {
            auto* e = new TKwEdit(pnlCtl);
            e->setObjectName(QString::fromLatin1(key));
            SetHelpKeyword(e, QString::fromLatin1(key));
            form->addRow(QString::fromLatin1(key), e);
        }
    }
    // Null when no edit has that name; callers pass only the five names of the constructor.
    TKwEdit* E(const char* key) { return findChild<TKwEdit*>(QString::fromLatin1(key)); }
};

// The template frame with the least a table needs: a key field and an edit dialog. It shows that
// the template works without the special handling of the funds window.
class StockFrame : public TfmBaseMgntTemplateFrame {
public:
    // Called here and not left to the base constructor because virtual calls reach the overrides
    // below only once this class's own constructor runs.
    StockFrame() { FormCreate(); }
    // The key by which a record is found again for editing and deleting; its value is quoted, as
    // the tests with O'B01SS show.
    void InitControls() override { AddKeyField(QStringLiteral("vc_inter_code")); }
    void InitTemplate() override
    {
        TfmBaseMgntTemplateFrame::InitTemplate();
        // Only the edit dialog is supplied; the first function is null. The dialog lives on the
        // stack for the length of the call, and the answer is 0 when ShowOperate succeeded and -1
        // when it did not.
        SetFormFunctions(nullptr, [](const QString& q, const QString& t, TKeyFields& k, int m, TKWQuery* ds) {
            StockOpt d;
            return d.ShowOperate(q, t, m, ds, k) ? 0 : -1;
        });
    }
};

// A back office with its reference tables loaded and operator 1 logged in. The helpers change the
// operator, a parameter or a record for one test.
class FundWindow : public picker_testing::CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this check the
        // setup would go on without what it was to prepare.
        if (HasFatalFailure())
            return;
        ReloadReference();
        As(1);
    }
    static void ReloadReference()
    {
        RefreshMemStore(QStringLiteral("tsysparameter,topmenurights,tdictionary,tfundinfo,tmarketinfo"));
    }
    // The operator is set on both sides: LoginAs for what the window is told, bindOperator for
    // whom the back office takes the connection to be. Changing only one would have the window and
    // the back office judge by different operators.
    void As(int op)
    {
        LoginAs(QByteArray::number(op).constData());
        ASSERT_GT(bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), op), 0);
    }
    void SetParameter(int no, const char* value)
    {
        // Exactly one row must change, so a parameter number that does not exist stops the helper
        // here instead of leaving a test on the old setting.
        ASSERT_EQ(bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = %2")
                               .arg(QLatin1String(value))
                               .arg(no)),
                  1);
        // The window side reads parameters from the memory store, so its copy is renewed after the
        // table has changed.
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    // Reads the table directly, past the window and its services, so a test sees what was really
    // stored. The lock is held until the value has been fetched.
    QVariant Db(const QString& sql)
    {
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(sql);
    }
    // A shown frame with its list loaded.
    std::unique_ptr<TfmFundInfoFrame> Open()
    {
        auto frame = std::make_unique<TfmFundInfoFrame>();
        // Shown before use, because isVisible on a button or tab is false as long as its window is
        // not shown.
        frame->show();
        frame->RefreshKeepPosition();
        return frame;
    }
    // Makes the fund the current record, the one that the edit, freeze and check buttons act on.
    // False when the list does not have it, so callers assert it.
    static bool Select(TfmFundInfoFrame& f, int fundId)
    {
        return f.queryInfo->Locate(QStringLiteral("l_fund_id"), QString::number(fundId));
    }
    // Fills the add dialog with a new fund.
    static void FillFund(TfrmFundInfoOpt* d, int id, const QString& name)
    {
        // Fills the fields of a complete fund; callers choose only the number and the name, and
        // the checks rely on the other values.
        d->edtFundId->SetValueText(QString::number(id));
        // The number is padded to three digits: fund 9 gets HY009 and fund 10 gets HY010.
        d->edtFundCode->setText(QStringLiteral("HY%1").arg(id, 3, 10, QLatin1Char('0')));
        d->edtFundName->setText(name);
        d->edtCompanyNo->SetValueText(QStringLiteral("1"));
        d->dtpBusinessDate->setDate(QDate(2026, 12, 18));
        d->cboMarketList->SetValue(QStringLiteral("12"));
        d->edtTotalAsset->SetValueText(QStringLiteral("1000000.5"));
        d->cboFundStatus->SetValue(QStringLiteral("1"));
    }
};

TEST_F(FundWindow, AddTwiceModifyFreezeAndUnfreeze)
{
    auto frame = Open();
    ASSERT_TRUE(frame->queryInfo->Active());
    EXPECT_EQ(frame->queryInfo->RecordCount(), 10) << "the demo's funds with the futures loan account";
    EXPECT_FALSE(frame->pgClient->tabBar()->isVisible()) << "no review: no tabs";
    EXPECT_FALSE(frame->btnCheck->isVisible());
    EXPECT_TRUE(frame->btnFreeze->isVisible());
    EXPECT_FALSE(frame->btnDelete->isVisible()) << "funds are frozen, not deleted";

    // The hook is set before the button is clicked, since click() does not return until the dialog
    // has closed. The tests below keep to this order throughout.
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->btnCheckOk->isVisible());
        // The apostrophe shows that the name gets through the writer and back into the list as
        // text, without ending a quoted value early.
        FillFund(d, 9, QStringLiteral("恒远O'Brien成长"));
        d->btnOk->click();
    });
    frame->btnAdd->click();
    EXPECT_EQ(Db(QStringLiteral("select vc_fund_name || '|' || vc_market_list || '|' || l_business_date || '|' || "
                                "en_total_asset || '|' || c_fund_status from tfundinfo where l_fund_id = 9"))
                  .toString(),
              QStringLiteral("恒远O'Brien成长|12|20261218|1000000.5|1"));
    EXPECT_EQ(frame->queryInfo->RecordCount(), 11);

    QString refused;
    WhenModal([&refused](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        ASSERT_NE(d, nullptr);
        FillFund(d, 9, QStringLiteral("重复"));
        // Inside the dialog's own hook, a second one waits for the refusal; it must be in place
        // before OK is clicked, because the box opens during that click.
        WhenModal(
            [&refused](QWidget* box) {
                refused = BoxText(box);
                CloseBox(box);
            },
            d);
        d->btnOk->click();
        EXPECT_TRUE(d->isVisible()) << "a refused save keeps the dialog open";
        // The refused dialog is still open and has to be cancelled, or the click on btnAdd below
        // would never return.
        d->btnCancel->click();
    });
    frame->btnAdd->click();
    EXPECT_TRUE(refused.contains(QStringLiteral("系统已存在新增的记录"))) << refused.toStdString();

    ASSERT_TRUE(Select(*frame, 9));
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->edtFundName->text(), QStringLiteral("恒远O'Brien成长"));
        EXPECT_EQ(d->cboMarketList->GetValue(), QStringLiteral("12"));
        EXPECT_EQ(d->dtpBusinessDate->date(), QDate(2026, 12, 18));
        // The key of an existing record cannot be edited: with another number the save would be
        // aimed at another fund.
        EXPECT_FALSE(d->edtFundId->isEnabled());
        d->edtFundName->setText(QStringLiteral("恒远成长二号"));
        d->cboMarketList->SetValue(QStringLiteral("1"));
        d->btnOk->click();
    });
    frame->btnUpdate->click();
    EXPECT_EQ(
        Db(QStringLiteral("select vc_fund_name || '|' || vc_market_list from tfundinfo where l_fund_id = 9")).toString(),
        QStringLiteral("恒远成长二号|1"));
    EXPECT_EQ(frame->queryInfo->FieldByName(QStringLiteral("l_fund_id")).AsInteger(), 9) << "the list keeps its record";

    QString question;
    AnswerYes(&question);
    frame->btnFreeze->click();
    EXPECT_EQ(question, QStringLiteral("确认冻结？"));
    // Without review the freeze is written at once: the status goes from 1 to 2, and unfreezing
    // takes it back to 1.
    EXPECT_EQ(Db(QStringLiteral("select c_fund_status from tfundinfo where l_fund_id = 9")).toString(), QStringLiteral("2"));
    ASSERT_EQ(frame->queryInfo->FieldByName(QStringLiteral("l_fund_id")).AsInteger(), 9);
    EXPECT_TRUE(frame->btnUnFreeze->isEnabled());
    EXPECT_FALSE(frame->btnFreeze->isEnabled());
    // A frozen fund cannot be modified either; it has to be unfrozen first.
    EXPECT_FALSE(frame->btnUpdate->isEnabled());
    int statusColumn = -1;
    // The column is looked up by field name, whatever its case, because the model's columns are
    // counted like the fields of the query.
    for (int i = 0; i < frame->queryInfo->FieldCount(); ++i)
        if (frame->queryInfo->Fields(i).FieldName().compare(QLatin1String("c_fund_status"), Qt::CaseInsensitive) == 0)
            statusColumn = i;
    // RecNo counts from 1 and the model's rows from 0, so record 1 is row 0.
    const int row = frame->queryInfo->RecNo() - 1;
    EXPECT_EQ(frame->dsInfo->data(frame->dsInfo->index(row, statusColumn), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::blue));
    // The first row is another fund with normal status, so the blue is shown to belong to the
    // frozen row and not to the whole column.
    EXPECT_EQ(frame->dsInfo->data(frame->dsInfo->index(0, statusColumn), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::black));

    AnswerYes(&question);
    frame->btnUnFreeze->click();
    EXPECT_EQ(question, QStringLiteral("确认解冻？"));
    EXPECT_EQ(Db(QStringLiteral("select c_fund_status from tfundinfo where l_fund_id = 9")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(frame->btnFreeze->isEnabled());
    EXPECT_FALSE(frame->btnUnFreeze->isEnabled());
}

// The list shows the fund's captions and none of its uncaptioned fields, after a reload too.
TEST_F(FundWindow, TheListShowsCaptionsNotFieldNames)
{
    auto frame = Open();
    ASSERT_TRUE(frame->queryInfo->Active());
    const auto shown = [&] { return testing_support::ShownTitles(frame->dbgridEhInfo); };
    // The first pass reads the titles as the window opened; the reload at the end of that pass
    // prepares the second.
    for (const char* when : {"at opening", "after a reload"}) {
        const QStringList titles = shown();
        for (const char* caption : {"基金序号", "基金代码", "基金名称", "业务日期", "基金状态"})
            EXPECT_TRUE(titles.contains(QString::fromUtf8(caption))) << when << ": " << caption;
        // A title that starts like a column name, such as vc_fund_name or l_fund_id, means a field
        // without a caption has come through.
        for (const QString& t : titles)
            EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("^(vc|en|l|c)_")))) << when << ": " << t.toStdString();
        frame->RefreshKeepPosition();
    }
}

// The total assets show as money (separators, two decimals), whole, in the list and on the review
// page.
TEST_F(FundWindow, TotalAssetsShowAsMoney)
{
    // With 30111 at 1 the funds are under review and the window has its second page, which the
    // last check needs.
    SetParameter(30111, "1");
    // One decimal in the table must be drawn as two: 1234567890.5 becomes 1,234,567,890.50.
    ASSERT_EQ(bo_.exec(QStringLiteral("update tfundinfo set en_total_asset = 1234567890.5 where l_fund_id = 1")), 1);
    // A waiting add is put straight into the review table. It has to be there before Open(), which
    // loads the lists. Its amount is a whole number, to see that .00 is added.
    ASSERT_EQ(bo_.exec(QStringLiteral("insert into tfundinfochk (l_input_no, c_input_flag, c_check_flag, l_input_operator, "
                                      "l_input_date, l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                                      "vc_market_list, en_total_asset, c_fund_status) values (1, '1', '1', 1, 20261218, 4, "
                                      "'HY004', '恒远量化对冲', 1, 20261218, '12', 500000000, '1')")),
              1);
    auto frame = Open();
    ASSERT_TRUE(Select(*frame, 1));
    const auto shown = [](QTableView* grid, TKwDataSet* rows) {
        const int column = testing_support::ColumnTitled(grid, QStringLiteral("总资产"));
        // A missing column gives a text that cannot equal an amount, so the failed comparison
        // names the reason and no cell is looked up with column -1.
        if (column < 0)
            return QStringLiteral("no column");
        return testing_support::DrawnIn(grid, grid->model()->index(rows->RecNo() - 1, column)).text;
    };
    EXPECT_EQ(shown(frame->dbgridEhInfo, frame->queryInfo), QStringLiteral("1,234,567,890.50"));
    frame->pgClient->setCurrentWidget(frame->tabCheck);
    ASSERT_TRUE(frame->queryChkInfo->Locate(QStringLiteral("l_fund_id"), QStringLiteral("4")));
    EXPECT_EQ(shown(frame->dbgrdhCheck, frame->queryChkInfo), QStringLiteral("500,000,000.00"));
}

TEST_F(FundWindow, TraderMayNotMaintain)
{
    // The operator changes before the window opens, so the buttons are set by the trader's rights
    // from the start.
    As(2);
    auto frame = Open();
    ASSERT_TRUE(frame->queryInfo->Active());
    for (QPushButton* b : {static_cast<QPushButton*>(frame->btnAdd), static_cast<QPushButton*>(frame->btnUpdate),
                           static_cast<QPushButton*>(frame->btnFreeze), static_cast<QPushButton*>(frame->btnUnFreeze)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Reading stays allowed; only the buttons that change records are off.
    EXPECT_TRUE(frame->btnRefresh->isEnabled());

    // The back office refuses the writer to the trader on its own, whatever the window shows.
    TfrmFundInfoOpt dialog;
    // The dialog is never shown. Table and mode are set by hand because no frame opened it, and
    // the record then goes out through the same SubmitRecord.
    FillFund(&dialog, 12, QStringLiteral("越权"));
    dialog.TableName = QStringLiteral("TFUNDINFO");
    dialog.Mode = 1;
    int code = 0;
    QString message;
    dialog.SubmitRecord(code, message);
    // The refusal comes as a non-zero code with a text, and the check after it confirms that
    // nothing was written.
    EXPECT_NE(code, 0);
    EXPECT_TRUE(message.contains(QStringLiteral("没有维护"))) << message.toStdString();
    EXPECT_TRUE(Db(QStringLiteral("select count(*) from tfundinfo where l_fund_id = 12")).toInt() == 0);
}

TEST_F(FundWindow, ChangesWaitForReviewAndTheManagerDecides)
{
    // Set before Open(), so the window comes up with its review tabs.
    SetParameter(30111, "1");
    auto maker = Open();
    EXPECT_TRUE(maker->pgClient->tabBar()->isVisible());
    // Two changes are handed in: a new fund 10 and a new name for fund 1. Both are saved without a
    // refusal, yet end up in tfundinfochk only.
    WhenModal([](QWidget* w) {
        FillFund(qobject_cast<TfrmFundInfoOpt*>(w), 10, QStringLiteral("待复核基金"));
        qobject_cast<TfrmFundInfoOpt*>(w)->btnOk->click();
    });
    maker->btnAdd->click();
    ASSERT_TRUE(Select(*maker, 1));
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        d->edtFundName->setText(QStringLiteral("改名待拒绝"));
        d->btnOk->click();
    });
    maker->btnUpdate->click();
    EXPECT_EQ(maker->queryInfo->RecordCount(), 10) << "the official list is unchanged";
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tfundinfo where l_fund_id = 10")).toInt(), 0);
    // A check flag of 1 marks a change that is still waiting.
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tfundinfochk where c_check_flag = '1'")).toInt(), 2);

    // A second add of the waiting fund is refused as an existing record.
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        FillFund(d, 10, QStringLiteral("又一次"));
        // The refusal box is closed without being read; the count of review rows further down
        // shows that nothing was added.
        WhenModal(CloseBox, d);
        d->btnOk->click();
        d->btnCancel->click();
    });
    maker->btnAdd->click();

    // The maker's own check is refused and the dialog stays open.
    maker->pgClient->setCurrentWidget(maker->tabCheck);
    // Still two rows after three attempts: the repeated add of fund 10 left none.
    ASSERT_EQ(maker->queryChkInfo->RecordCount(), 2);
    QString refused;
    WhenModal([&refused](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        ASSERT_NE(d, nullptr);
        // For a check the dialog only shows the record: saving is hidden and the fields are
        // locked, so the decision is made on exactly what was handed in.
        EXPECT_FALSE(d->btnOk->isVisible());
        EXPECT_FALSE(d->edtFundName->isEnabled());
        WhenModal(
            [&refused](QWidget* box) {
                refused = BoxText(box);
                CloseBox(box);
            },
            d);
        d->btnCheckOk->click();
        EXPECT_TRUE(d->isVisible()) << "a refused decision keeps the dialog open";
        // The refused change stays undecided, which the second operator below depends on.
        d->btnCancel->click();
    });
    maker->btnCheck->click();
    EXPECT_TRUE(refused.contains(QStringLiteral("不能复核自己录入的记录"))) << refused.toStdString();

    // Operator 5 did not enter the changes and may decide them. The maker's window stays open and
    // is used again further down.
    As(5);
    auto checker = Open();
    checker->pgClient->setCurrentWidget(checker->tabCheck);
    // Records are added on the official page; the review page offers no adding.
    EXPECT_FALSE(checker->btnAdd->isVisible());
    ASSERT_TRUE(checker->queryChkInfo->Locate(QStringLiteral("l_fund_id"), QStringLiteral("10")));
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        EXPECT_EQ(d->edtFundName->text(), QStringLiteral("待复核基金"));
        d->btnCheckOk->click();
    });
    checker->btnCheck->click();
    // Passing is what writes the waiting fund into the official table.
    EXPECT_EQ(Db(QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = 10")).toString(),
              QStringLiteral("待复核基金"));
    ASSERT_TRUE(checker->queryChkInfo->Locate(QStringLiteral("l_fund_id"), QStringLiteral("1")));
    WhenModal([](QWidget* w) { qobject_cast<TfrmFundInfoOpt*>(w)->btnCheckReject->click(); });
    checker->btnCheck->click();
    // After the rejection fund 1 still has its old name.
    EXPECT_EQ(Db(QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = 1")).toString(),
              QStringLiteral("恒远稳健增长混合"));
    // The inner select puts the rows in the order they were handed in. A text is check flag and
    // checking operator run together: 25 is passed by operator 5, 35 is rejected by operator 5.
    EXPECT_EQ(Db(QStringLiteral("select group_concat(c_check_flag || l_check_operator, ',') from "
                                "(select * from tfundinfochk order by l_input_no)"))
                  .toString(),
              QStringLiteral("25,35"));
    EXPECT_FALSE(checker->btnCheck->isEnabled()) << "decided rows are not checked again";

    // With 30301 the maker may check his own change.
    As(1);
    // Set well ahead of the click that opens the dialog; no modal window opens in between, so the
    // hook meets the edit dialog.
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        d->edtFundName->setText(QStringLiteral("本人复核"));
        d->btnOk->click();
    });
    maker->pgClient->setCurrentWidget(maker->tabInfo);
    ASSERT_TRUE(Select(*maker, 2));
    maker->btnUpdate->click();
    // Changed while the maker's window is already open, and after his change was handed in; the
    // check that follows must go by the new setting.
    SetParameter(30301, "1");
    maker->pgClient->setCurrentWidget(maker->tabCheck);
    // The flag is enough to find the row: the two earlier changes are decided as 2 and 3, so the
    // one just made is the only row with 1.
    ASSERT_TRUE(maker->queryChkInfo->Locate(QStringLiteral("c_check_flag"), QStringLiteral("1")));
    WhenModal([](QWidget* w) { qobject_cast<TfrmFundInfoOpt*>(w)->btnCheckOk->click(); });
    maker->btnCheck->click();
    EXPECT_EQ(Db(QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = 2")).toString(),
              QStringLiteral("本人复核"));
}

// Under review a freeze waits as a modify of the status, a delete as a delete; each lands
// only when passed.
TEST_F(FundWindow, ReviewedFreezeAndDeleteLandWhenPassed)
{
    // One parameter per table: 30111 alone covered the funds in the tests above, and 30119 is
    // added for the securities deleted here.
    SetParameter(30111, "1");
    SetParameter(30119, "1");
    auto funds = Open();
    ASSERT_TRUE(Select(*funds, 3));
    AnswerYes(nullptr);
    funds->btnFreeze->click();
    EXPECT_EQ(Db(QStringLiteral("select c_fund_status from tfundinfo where l_fund_id = 3")).toString(), QStringLiteral("1"));
    // The review row reads input flag 3, a modify, then the new status 2, then the name. The
    // freeze hands in the whole record, not just the changed field.
    EXPECT_EQ(Db(QStringLiteral("select c_input_flag || c_fund_status || vc_fund_name from tfundinfochk")).toString(),
              QStringLiteral("32恒远安心债券"));

    StockFrame stocks;
    stocks.show();
    stocks.RefreshKeepPosition();
    ASSERT_TRUE(stocks.queryInfo->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("600000SS")));
    QString done;
    // Deleting asks first and reports afterwards, so the box that follows has to be read and
    // closed too; a freeze ends with the question.
    AnswerYes(nullptr, &done);
    stocks.btnDelete->click();
    // Input flag 2 is a delete. The official record is still there until the change is passed.
    EXPECT_EQ(Db(QStringLiteral("select c_input_flag || vc_stock_name from tstockinfochk")).toString(),
              QStringLiteral("2浦发银行"));
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tstockinfo where vc_inter_code = '600000SS'")).toInt(), 1);

    As(5);
    auto checker = Open();
    checker->pgClient->setCurrentWidget(checker->tabCheck);
    // Only the freeze waits here: the delete is in the review table of the securities, which this
    // window does not list.
    ASSERT_EQ(checker->queryChkInfo->RecordCount(), 1);
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoOpt*>(w);
        EXPECT_EQ(d->cboFundStatus->GetValue(), QStringLiteral("2")) << "the checker sees the new status";
        d->btnCheckOk->click();
    });
    checker->btnCheck->click();
    EXPECT_EQ(Db(QStringLiteral("select c_fund_status from tfundinfo where l_fund_id = 3")).toString(), QStringLiteral("2"));

    QString text;
    // The delete is passed by calling the service directly, with the number of the one waiting
    // row.
    const QString no = Db(QStringLiteral("select l_input_no from tstockinfochk")).toString();
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("c_check_flag", 50);
    p.AddStrField("tablename", 50);
    p.AddIntField("l_input_no");
    // Flag 2 means passed, as in the review rows above. The fields are declared first and then
    // given values, and the buffer is taken only after EndPack.
    p.FindField("c_check_flag")->SetValue(QStringLiteral("2"));
    p.FindField("tablename")->SetValue(QStringLiteral("TSTOCKINFO"));
    p.FindField("l_input_no")->SetValue(no.toLongLong());
    p.EndPack();
    char* out = nullptr;
    int len = 0;
    EXPECT_EQ(CallServiceBinary(QStringLiteral("svc_checkdata"), p.GetBuffer(), p.GetLength(), out, len, 10000), 0);
    // The reply buffer belongs to the caller and is released with free; a null pointer would do no
    // harm.
    std::free(out);
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tstockinfo where vc_inter_code = '600000SS'")).toInt(), 0);
}

TEST_F(FundWindow, AdvancedQueryAndItsCancel)
{
    auto frame = Open();
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoQry*>(w);
        ASSERT_NE(d, nullptr);
        // Without review there is nothing to filter by check status, so that panel is hidden.
        EXPECT_FALSE(d->pnlCtlPlus->isVisible());
        d->cboFund->SetValue(QStringLiteral("1,3"));
        d->btnOk->click();
    });
    frame->btnQuery->click();
    ASSERT_TRUE(frame->queryInfo->Active());
    EXPECT_EQ(frame->queryInfo->RecordCount(), 2);
    ASSERT_TRUE(frame->cdsCondition.has_value());
    // A copy, because the frame's own rows are compared with it after the next dialog was changed
    // and cancelled.
    const TConditionRows rows = *frame->cdsCondition;
    // Two chosen funds make one row, since a picker gives a single condition for its whole
    // selection.
    ASSERT_EQ(rows.size(), 1u);

    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoQry*>(w);
        EXPECT_EQ(d->cboFund->GetValue(), QStringLiteral("1,3")) << "the rows are shown again";
        // A change that must be lost: after Cancel neither the list nor the saved rows may know of
        // fund 2.
        d->cboFund->SetValue(QStringLiteral("2"));
        d->btnCancel->click();
    });
    frame->btnQuery->click();
    EXPECT_EQ(frame->queryInfo->RecordCount(), 2) << "a cancelled dialog leaves the list";
    ASSERT_TRUE(frame->cdsCondition.has_value());
    EXPECT_EQ(*frame->cdsCondition, rows) << "and the saved rows";

    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoQry*>(w);
        // The dialog opens with 1,3 still chosen. Without clearing, that row would stay beside the
        // fund code, and HY002 is fund 2, which is not among them.
        d->btnClear->click();
        d->edtFundCode->setText(QStringLiteral("HY002"));
        d->btnOk->click();
    });
    frame->btnQuery->click();
    EXPECT_EQ(frame->queryInfo->RecordCount(), 1);
    EXPECT_EQ(frame->queryInfo->FieldByName(QStringLiteral("l_fund_id")).AsInteger(), 2);
}

// One raw "svc_bdupdate" call with the given fields; the call's code and text.
int RawUpdate(std::initializer_list<std::pair<const char*, const char*>> fields, QString& text)
{
    // The fields go out as plain strings, exactly as written, so a case can send what the dialogs
    // would never produce. All are declared before the first value is set.
    TBiz2Packer p;
    p.BeginPack();
    for (const auto& [name, value] : fields)
        p.AddStrField(name, 50);
    for (const auto& [name, value] : fields)
        p.FindField(name)->SetValue(QString::fromUtf8(value));
    p.EndPack();
    char* out = nullptr;
    int len = 0;
    const int rc = CallServiceBinary(QStringLiteral("svc_bdupdate"), p.GetBuffer(), p.GetLength(), out, len, 10000);
    // A failed call answers with a NUL-terminated GBK text in the reply buffer. It is decoded
    // before the buffer is freed; on success the text is empty.
    text = rc ? GbkDecode(QByteArrayView(out, qsizetype(std::strlen(out)))) : QString();
    std::free(out);
    return rc;
}

TEST_F(FundWindow, SecuritiesByKeyByConditionAndDeleted)
{
    StockFrame frame;
    frame.show();
    frame.RefreshKeepPosition();
    // Counted in the table itself, so the checks hold whatever number of securities the test data
    // has. The test returns to this number at its end.
    const int all = Db(QStringLiteral("select count(*) from tstockinfo")).toInt();
    ASSERT_EQ(frame.queryInfo->RecordCount(), all);
    EXPECT_TRUE(frame.btnDelete->isVisible());
    WhenModal([](QWidget* w) {
        // Two casts, because StockOpt has no Q_OBJECT and qobject_cast cannot name it: the first
        // finds the template dialog, the second goes down to the class that the frame's edit
        // function created.
        auto* d = static_cast<StockOpt*>(qobject_cast<TfrmBaseMgntOptTemplate*>(w));
        // The key itself has a quote, so adding, editing and deleting this record fail unless it
        // is doubled wherever a condition is built.
        d->E("vc_inter_code")->setText("O'B01SS");
        d->E("vc_report_code")->setText("O'B01");
        d->E("vc_stock_name")->setText("O'Brien");
        d->E("c_market_no")->setText("1");
        d->E("c_stock_type")->setText("0");
        d->btnOk->click();
    });
    frame.btnAdd->click();
    EXPECT_EQ(Db(QStringLiteral("select vc_stock_name from tstockinfo where vc_inter_code = 'O''B01SS'")).toString(),
              QStringLiteral("O'Brien"));

    ASSERT_TRUE(frame.queryInfo->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("O'B01SS")));
    WhenModal([](QWidget* w) {
        auto* d = static_cast<StockOpt*>(qobject_cast<TfrmBaseMgntOptTemplate*>(w));
        EXPECT_EQ(d->E("vc_stock_name")->text(), QStringLiteral("O'Brien")) << "found by its quoted key";
        d->btnCancel->click();
    });
    frame.btnUpdate->click();

    // The query is closed before its condition is changed; the new condition takes effect when it
    // opens again.
    frame.queryInfo->Close();
    frame.queryInfo->SetQueryCondition(ConditionRowsToText({{"vc_stock_name", "=", "O'Brien", "vc_stock_name", "O'Brien"}}));
    frame.queryInfo->Open();
    EXPECT_EQ(frame.queryInfo->RecordCount(), 1) << "found by condition";
    // The condition is taken off again, or the list would stay at one record and the count after
    // the delete could not match.
    frame.queryInfo->SetQueryCondition(QString());
    frame.RefreshKeepPosition();

    ASSERT_TRUE(frame.queryInfo->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("O'B01SS")));
    QString question, done;
    AnswerYes(&question, &done);
    frame.btnDelete->click();
    EXPECT_EQ(question, QStringLiteral("确认删除该记录？"));
    EXPECT_TRUE(done.startsWith(QStringLiteral("删除成功。"))) << done.toStdString();
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tstockinfo where vc_inter_code = 'O''B01SS'")).toInt(), 0);
    // The added security is gone and the list is back at the number it started with.
    EXPECT_EQ(frame.queryInfo->RecordCount(), all);

    // One call that must be turned down. Says is a piece of the expected text, so a case cannot
    // pass by being refused for another reason.
    struct Refused {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> fields;
        const char* says;
    };
    // Values reach the writer as SQL text and must be one quoted literal or a bare code or number.
    // 'a' || 'b' begins and ends with a quote but is two literals, and 'a'b' has a quote that is
    // not doubled; both are refused.
    const Refused refused[] = {
        {"two literals",
         {{"tablename", "tstockinfo"}, {"opttype", "3"}, {"vc_inter_code", "'600000SS'"}, {"vc_stock_name", "'a' || 'b'"}},
         "SQL字面量"},
        {"a lone quote",
         {{"tablename", "tstockinfo"}, {"opttype", "3"}, {"vc_inter_code", "'600000SS'"}, {"vc_stock_name", "'a'b'"}},
         "SQL字面量"},
        {"SQL in a bare value", {{"tablename", "tstockinfo"}, {"opttype", "2"}, {"vc_inter_code", "1 or 1=1"}}, "SQL字面量"},
        {"unknown column",
         {{"tablename", "tstockinfo"}, {"opttype", "3"}, {"vc_inter_code", "'600000SS'"}, {"vc_nosuch", "'x'"}},
         "vc_nosuch"},
        {"unknown table", {{"tablename", "tnosuch"}, {"opttype", "1"}}, "tnosuch"},
        {"the back office's own table", {{"tablename", "bo_operator_password"}, {"opttype", "2"}}, "bo_operator_password"},
        {"no key", {{"tablename", "tstockinfo"}, {"opttype", "2"}}, "vc_inter_code"},
        {"unknown operation", {{"tablename", "tstockinfo"}, {"opttype", "9"}, {"vc_inter_code", "'600000SS'"}}, "操作类型"},
        {"a review twin",
         {{"tablename", "tstockinfochk"}, {"opttype", "1"}, {"l_input_no", "99"}, {"c_check_flag", "'2'"}},
         "不能通过"},
        {"the rights table",
         {{"tablename", "topmenurights"},
          {"opttype", "3"},
          {"l_operator_no", "2"},
          {"vc_menu_no", "'7000'"},
          {"vc_menu_rights", "'123456'"}},
         "不能通过"},
    };
    for (const Refused& r : refused) {
        QString text;
        EXPECT_NE(RawUpdate(r.fields, text), 0) << r.name;
        // A refusal must also say why; a code without a text is not enough.
        EXPECT_FALSE(text.isEmpty()) << r.name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(r.says))) << r.name << ": " << text.toStdString();
    }
    // Some of the calls were adds and deletes, so an unchanged count shows that none of them got
    // through.
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tstockinfo")).toInt(), all);
    QString text;
    // The counterpart to the refusals: the key without quotes and a plain decimal are accepted, so
    // the rules do not turn down ordinary values.
    EXPECT_EQ(
        RawUpdate({{"tablename", "tstockinfo"}, {"opttype", "3"}, {"vc_inter_code", "600000SS"}, {"en_last_price", "7.95"}},
                  text),
        0)
        << "bare codes and numbers pass: " << text.toStdString();
    EXPECT_DOUBLE_EQ(Db(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = '600000SS'")).toDouble(),
                     7.95);

    // Operator 0 takes the login away from the connection. The call after it is the one that just
    // passed, with only the price changed, so the missing operator is what gets it refused.
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 0);
    EXPECT_NE(
        RawUpdate({{"tablename", "tstockinfo"}, {"opttype", "3"}, {"vc_inter_code", "600000SS"}, {"en_last_price", "8"}},
                  text),
        0);
    EXPECT_TRUE(text.contains(QStringLiteral("没有登录的操作员")))
        << "nobody speaks for the connection: " << text.toStdString();
}

// ----- screenshots -----

class Screens : public FundWindow { };

TEST_F(Screens, FundInfo)
{
    TARN_SCREENS_ONLY();
    SetParameter(30111, "1");
    // A frozen fund and a waiting review row are put in before the window opens, so the pictures
    // show both the coloured status and a filled review page.
    ASSERT_EQ(bo_.exec(QStringLiteral("update tfundinfo set c_fund_status = '2' where l_fund_id = 2")), 1);
    ASSERT_EQ(bo_.exec(QStringLiteral("insert into tfundinfochk (l_input_no, c_input_flag, c_check_flag, l_input_operator, "
                                      "l_input_date, l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                                      "vc_market_list, en_total_asset, c_fund_status) values (1, '1', '1', 1, 20261218, 4, "
                                      "'HY004', '恒远量化对冲', 1, 20261218, '12', 500000000, '1')")),
              1);
    auto frame = Open();
    frame->resize(960, 420);
    ASSERT_TRUE(Select(*frame, 1));
    EXPECT_TRUE(testing_support::SaveScreen(frame.get(), QStringLiteral("fundinfo-list.png")));

    ASSERT_TRUE(Select(*frame, 1));
    // The picture is taken from inside the hook, the only moment the dialog is on screen; Cancel
    // then lets the click return without saving.
    WhenModal([](QWidget* w) {
        EXPECT_TRUE(testing_support::SaveScreen(w, QStringLiteral("fundinfo-edit.png")));
        qobject_cast<TfrmFundInfoOpt*>(w)->btnCancel->click();
    });
    frame->btnUpdate->click();

    frame->pgClient->setCurrentWidget(frame->tabCheck);
    WhenModal([](QWidget* w) {
        EXPECT_TRUE(testing_support::SaveScreen(w, QStringLiteral("fundinfo-check.png")));
        qobject_cast<TfrmFundInfoOpt*>(w)->btnCancel->click();
    });
    frame->btnCheck->click();

    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TfrmFundInfoQry*>(w);
        // The filter is set only to be seen in the picture; the dialog is cancelled, so the list
        // is not queried with it.
        d->chkcboCheckStatus->SetCheckedValues(QStringLiteral("1"));
        EXPECT_TRUE(testing_support::SaveScreen(w, QStringLiteral("fundinfo-query.png")));
        d->btnCancel->click();
    });
    frame->btnQuery->click();
}

}  // namespace
