// Dimension layers: the record and the account cover by table; reads, saves and deletes
// through "svc_dimlayeroperator" and the rule checks against the demo back office (operator 4,
// wangfang), with two rules on dimensions of one layer; the layer dialog as a user drives it.

#include "risk/dimensions/dimlayer.h"
#include "risk/dimensions/dimlayerdlg.h"

#include "backoffice/core/database.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace risk;

// Fills just the two fields the cover checks are tested on. The rest keep their defaults, so
// DimLayerId stays 0, which means a new layer, until the caller sets it.
TDimensionLayer Layer(const QString& AccountType, const QStringList& Accounts)
{
    TDimensionLayer l;
    l.AccountType = AccountType;
    l.Accounts = Accounts;
    return l;
}

// Layer 5 of account groups with dimensions 950 and 951; rule 21 applies to groups 1 and 2 on
// dimension 950, rule 22 to group 3 on dimension 951.
class DimLayerDesk : public RiskDeskTest {
protected:
    // Joining comes first, because JoinAs resets the host state and reloads taccountgroup into the
    // cache. The rows added afterwards go to other tables, so the cached groups stay in step with
    // the database.
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"), QStringLiteral("taccountgroup"));
        // The accounts go in as 3, 1, 2, so a read that sorted them would fail the order check
        // below. Rule 21 needs groups 1 and 2 and rule 22 needs group 3, which lets a test uncover
        // one rule by dropping a single account.
        for (const char* sql : {
                 "insert into tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, l_company_no, l_date) "
                 "values (5, '产品层', '4', 1, 20260105)",
                 "insert into tdimlayeraccount values (5, '3', '3'), (5, '3', '1'), (5, '3', '2')",
                 "insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, l_fund_id, "
                 "l_dimlayer_id) values (950, -1, 950, '成长维度', '3', -999, 5), (951, -1, 951, '价值维度', '3', -999, 5)",
                 "insert into triskcontrol (l_serial_no, c_risk_type, vc_fund_ids, c_layer, vc_layer_ids, vc_summary, "
                 "l_company_no) values (21, 'D', '-1', '4', '1,2', '成长偏离', 1), (22, 'D', '-1', '4', '3', '价值偏离', 1)",
                 "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (21, 'E', '950'), "
                 "(22, 'E', '951')",
             })
            bo_.office().database().prepare(QString::fromUtf8(sql)).execute();
    }
    // Reads the back office's database directly, past the DAO being tested, so that a save is not
    // judged by the same code that made it.
    QString Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // The inner query puts the accounts in order of insertion before group_concat joins them. For
    // a layer without accounts group_concat yields null, which arrives here as an empty string.
    QString AccountsOf(int layer)
    {
        return Scalar(QStringLiteral("select group_concat(vc_account_id, ',') from (select vc_account_id from "
                                     "tdimlayeraccount where l_dimlayer_id = %1 order by rowid)")
                          .arg(layer));
    }
    // The text of the box the call shows; fails when none opens.
    template <typename Call>
    static QString BoxOf(Call call)
    {
        QString text;
        // The handler has to be in place before the call, since a modal box holds the call up
        // until something closes it. Capturing text by reference works because the box is answered
        // before the call returns.
        testing_support::WhenModal([&text](QWidget* box) {
            // The message, without the box's own last label ("显示所有...").
            text = testing_support::BoxText(box);
            // Cuts from the last line break on, so "A\nB" becomes "A". A text with no line break
            // would come out empty: lastIndexOf gives -1 and truncate treats a negative position
            // as zero.
            text.truncate(text.lastIndexOf(QLatin1Char('\n')));
            testing_support::CloseBox(box);
        });
        call();
        return text;
    }
};

// One question to the cover object: a layer's account type and list, the comma-separated ids asked
// about, and the answers expected from ContainsFunds and ContainsAccounts.
struct CoverCase {
    const char* what;
    const char* accountType;
    QStringList accounts;
    const char* ids;
    bool funds, accountsCovered;
};

// Both questions go to the same layer and ids. They part only in the row of type 4 with account 7:
// the fund test passes it for ids 1,2, while the account test still compares the ids and refuses.
TEST_F(DimLayerDesk, AccountCover)
{
    // Ids are compared item by item, not as text, so a list holding 11 does not cover 1. An empty
    // ids string still counts as one item, which the list {1} lacks. An empty account list fails
    // both tests, even the fund test of a type 4 layer.
    const CoverCase cases[] = {
        {"empty list covers nothing", "4", {}, "1", false, false},
        {"empty list, fund layer", "1", {}, "", false, false},
        {"non-fund layer passes the fund test", "4", {"7"}, "1,2", true, false},
        {"-1 covers any", "1", {"-1"}, "1,2,99", true, true},
        {"every id listed", "1", {"1", "2", "3"}, "3,1", true, true},
        {"one id missing", "1", {"1", "2"}, "1,3", false, false},
        {"no substring matches", "1", {"11"}, "1", false, false},
        {"empty ids is one empty item", "1", {"1"}, "", false, false},
    };
    IContainAccount& cover = GetContainAccountFactory().GetDAO();
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TDimensionLayer l = Layer(QString::fromLatin1(c.accountType), c.accounts);
        EXPECT_EQ(cover.ContainsFunds(l, QString::fromLatin1(c.ids)), c.funds);
        EXPECT_EQ(cover.ContainsAccounts(l, QString::fromLatin1(c.ids)), c.accountsCovered);
    }
    // The factory hands out one shared object, so a reference taken earlier still refers to the
    // same cover object after another GetDAO.
    EXPECT_EQ(&cover, &GetContainAccountFactory().GetDAO());
}

TEST_F(DimLayerDesk, RecordEqualityTextAndCopy)
{
    TDimensionLayer a;
    // Zero is the number of a layer not yet stored; SaveDimLayer takes it as an addition and any
    // other number here as a change.
    EXPECT_EQ(a.DimLayerId, 0);
    EXPECT_EQ(a.CompanyNo, -1);
    EXPECT_TRUE(a.Accounts.isEmpty());
    a.Date = 20260105;
    a.DimLayerId = 7;
    a.DimLayerName = QStringLiteral("权益层");
    a.AccountSelectType = QStringLiteral("3");
    a.AccountType = QStringLiteral("4");
    a.CompanyNo = 1;
    a.Accounts = {QStringLiteral("1"), QStringLiteral("2")};
    // The text carries six fields and leaves the accounts out, so two layers that differ only in
    // their accounts read the same. Use DimLayersEqual to tell them apart.
    EXPECT_EQ(a.ToText(), QStringLiteral("[ 日期=20260105 ,维度层次序号=7 ,维度层次名称=权益层 ,帐户选择类型=3 ,账户类型=4 "
                                         ",所属公司=1 ]"));
    TDimensionLayer b;
    b.Assign(&a);
    EXPECT_TRUE(DimLayersEqual(a, b));
    // Assigning null is a no-op: the target keeps its fields and does not fall back to the
    // defaults.
    b.Assign(nullptr);
    EXPECT_TRUE(DimLayersEqual(a, b));
    b.Accounts = {QStringLiteral("2"), QStringLiteral("1")};
    EXPECT_FALSE(DimLayersEqual(a, b)) << "the order of the accounts counts";
    b.Accounts = a.Accounts;
    b.CompanyNo = 2;
    EXPECT_FALSE(DimLayersEqual(a, b));
}

// Follows one layer through its life: added, read back, changed and deleted. After each write the
// tables are queried directly or the layer is read afresh, so nothing rests on the record held in
// memory.
TEST_F(DimLayerDesk, ReadsSavesAndDeletesThroughTheService)
{
    IDimLayerDAO& dao = GetDimLayerDAOFactory().GetDAO();
    // An unknown number gives a null pointer, not an exception, so callers must test the result
    // before using it.
    EXPECT_EQ(dao.GetDimLayer(999), nullptr);
    const std::unique_ptr<TDimensionLayer> read = dao.GetDimLayer(5);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DimLayerName, QStringLiteral("产品层"));
    EXPECT_EQ(read->AccountSelectType, QStringLiteral("3"));
    EXPECT_EQ(read->Accounts, QStringList({"3", "1", "2"})) << "in the order stored";

    // More than 200 characters of accounts arrive whole; the back office keeps only the
    // company's own groups.
    for (int i = 1000; i < 1080; ++i)
        bo_.office().database().exec(QStringLiteral("insert into taccountgroup (l_group_id, vc_group_name, l_company_no) "
                                                    "values (%1, '组%1', 1)")
                                         .arg(i));
    TDimensionLayer added;
    added.DimLayerName = QStringLiteral("新层");
    added.AccountSelectType = QStringLiteral("3");
    added.AccountType = QStringLiteral("4");
    added.CompanyNo = 1;
    // Eighty numbers of four digits with 79 commas between them make 399 characters, well past the
    // 200 mentioned above.
    for (int i = 1000; i < 1080; ++i)
        added.Accounts << QString::number(i);
    dao.SaveDimLayer(added);
    EXPECT_EQ(added.DimLayerId, 0) << "the new number is not written back";
    // Since the record keeps number 0, the new layer is found again by its name. Saving the same
    // record a second time would be another addition.
    const QString id = Scalar(QStringLiteral("select l_dimlayer_id from tdimensionlayer where vc_dimlayer_name = '新层'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(AccountsOf(id.toInt()), added.Accounts.join(QLatin1Char(',')));
    std::unique_ptr<TDimensionLayer> again = dao.GetDimLayer(id.toInt());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Accounts, added.Accounts);

    // This record came from a read and carries its number, so the save is a change. The account
    // list is replaced as a whole: the eighty rows give way to the single -1.
    again->DimLayerName = QStringLiteral("改名层");
    again->Accounts = {QStringLiteral("-1")};
    dao.SaveDimLayer(*again);
    EXPECT_EQ(AccountsOf(id.toInt()), QStringLiteral("-1"));
    EXPECT_EQ(dao.GetDimLayer(id.toInt())->DimLayerName, QStringLiteral("改名层"));

    dao.DeleteDimLayer(id.toInt());
    EXPECT_EQ(dao.GetDimLayer(id.toInt()), nullptr);
    // Deleting the layer takes its account rows along, so none are left under the old number.
    EXPECT_EQ(AccountsOf(id.toInt()), QString());
}

// Each refusal arrives as a message box whose prefix names the operation, and the stored rows are
// checked to be untouched. The refusals come from the rules, the record itself and the operator's
// rights.
TEST_F(DimLayerDesk, TheServiceRefusesWhatTheRulesForbid)
{
    IDimLayerDAO& dao = GetDimLayerDAOFactory().GetDAO();
    std::unique_ptr<TDimensionLayer> layer = dao.GetDimLayer(5);
    ASSERT_NE(layer, nullptr);
    // Without group 3, rule 22 on dimension 951 is no longer covered, while rule 21 still finds
    // its groups 1 and 2. The box therefore names 22.
    layer->Accounts = {QStringLiteral("1"), QStringLiteral("2")};
    EXPECT_TRUE(BoxOf([&] { dao.SaveDimLayer(*layer); }).startsWith(QStringLiteral("修改维度操作失败:风控[22-价值偏离]")));
    EXPECT_EQ(AccountsOf(5), QStringLiteral("3,1,2")) << "nothing changed";
    // A deletion is refused because rules use the layer's dimensions at all, whatever accounts
    // they cover. The message begins with rule 21.
    EXPECT_TRUE(
        BoxOf([&] { dao.DeleteDimLayer(5); }).startsWith(QStringLiteral("删除维度操作失败:维度层次下的维度被风控[21")));
    EXPECT_NE(dao.GetDimLayer(5), nullptr);

    TDimensionLayer missing;
    // A number other than 0 makes this a change, and there is no layer 77 to change. With 0 the
    // same record becomes an addition, so the prefix below turns from 修改 to 新增 and the empty name
    // is what stops it.
    missing.DimLayerId = 77;
    missing.DimLayerName = QStringLiteral("无");
    EXPECT_EQ(BoxOf([&] { dao.SaveDimLayer(missing); }), QStringLiteral("修改维度操作失败:维度层次不存在:77"));
    missing.DimLayerId = 0;
    missing.DimLayerName.clear();
    EXPECT_EQ(BoxOf([&] { dao.SaveDimLayer(missing); }), QStringLiteral("新增维度操作失败:维度层次名称不能为空"));

    // chenjie reviews pools ("2349" of menu 6001) and keeps no layers.
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 5);
    // These accounts cover both rules, so the rule check has nothing to object to and the refusal
    // comes from the operator's missing right.
    layer->Accounts = {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")};
    EXPECT_EQ(BoxOf([&] { dao.SaveDimLayer(*layer); }), QStringLiteral("修改维度操作失败:没有维度层维护权限"));
    EXPECT_EQ(BoxOf([&] { dao.DeleteDimLayer(5); }), QStringLiteral("删除维度操作失败:没有维度层维护权限"));
    EXPECT_EQ(AccountsOf(5), QStringLiteral("3,1,2"));
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 4);
}

TEST_F(DimLayerDesk, RuleChecksNameTheRules)
{
    ICanEditDimLayer& check = GetCanEditDimLayerFactory().GetDAO();
    QString message;
    // The usage check lists both rules, one line each, unlike CanModify below, which stops at the
    // first uncovered one.
    EXPECT_TRUE(check.IsUsedByRisk(5, message));
    EXPECT_EQ(message,
              QStringLiteral("以下股票池被风控使用:\r\n风控序号|风控说明|维度序号|维度名称\r\n21|成长偏离|950|成长维度"
                             "\r\n22|价值偏离|951|价值维度"));
    // The message still holds the previous answer when it is passed in again; it must come back
    // empty when no rule uses the layer.
    EXPECT_FALSE(check.IsUsedByRisk(1, message));
    EXPECT_EQ(message, QString());

    // CanModify puts this header in place even when the rules turn out to be covered. Callers must
    // go by the returned bool and not by whether the message is empty.
    const QString header = QStringLiteral(
        "下列风控使用了当前维度层次下的维度，并且它们涉及的账户不完全包含在修改后的账户列表中: "
        "\r\n风控序号|风控说明|涉及的维度序号|维度名称");
    struct Case {
        const char* what;
        int id;
        QStringList accounts;
        bool allowed;
        QString message;
    };
    // With accounts {9} both rules are uncovered, yet only 21 is named. A new layer and a layer
    // without rules pass with an empty message, even with no accounts.
    const Case cases[] = {
        {"a new layer always passes", 0, {}, true, QString()},
        {"both rules covered keeps the header", 5, {"1", "2", "3"}, true, header},
        {"-1 covers both", 5, {"-1"}, true, header},
        {"the second rule uncovered", 5, {"1", "2"}, false, header + QStringLiteral("\r\n22|价值偏离|951|价值维度")},
        {"two uncovered name the first", 5, {"9"}, false, header + QStringLiteral("\r\n21|成长偏离|950|成长维度")},
        {"a layer no rule uses", 1, {}, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDimensionLayer l = Layer(QStringLiteral("4"), c.accounts);
        l.DimLayerId = c.id;
        // The message is shared by all rows. The last row therefore also shows that the text left
        // by the refused row before it is cleared.
        EXPECT_EQ(check.CanModify(l, message), c.allowed);
        EXPECT_EQ(message, c.message);
    }
}

// Drives the dialog through EditDimLayer, which returns true only for a confirmed change here and
// works on the caller's own record.
TEST_F(DimLayerDesk, DialogConfirmsOnlyAChangedValidLayer)
{
    std::unique_ptr<TDimensionLayer> layer = GetDimLayerDAOFactory().GetDAO().GetDimLayer(5);
    ASSERT_NE(layer, nullptr);
    layer->AccountType = QStringLiteral("4");
    layer->AccountSelectType = QStringLiteral("3");
    // The order of accounts counts in the comparison, so the list is put in the order 1, 2, 3 that
    // the dialog shows; otherwise it could differ from what was stored as 3, 1, 2.
    layer->Accounts = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // A separate copy is needed because EditDimLayer writes into the record it is given.
    const TDimensionLayer before = *layer;
    const auto edit = [&](const std::function<void(TDimLayerDlg*)>& drive, TDimensionLayer* target = nullptr) {
        bool result = false;
        // The hook is set before EditDimLayer blocks and answers to the dialog's object name.
        // Message boxes opened while driving are handled by BoxOf's own hook.
        testing_support::WhenModalNamed(QStringLiteral("DimLayerDlg"),
                                        [&](QWidget* w) { drive(static_cast<TDimLayerDlg*>(w)); });
        result = EditDimLayer(target ? *target : *layer);
        return result;
    };

    EXPECT_FALSE(edit([](TDimLayerDlg* d) {
        EXPECT_EQ(d->Caption(), QStringLiteral("维度层次编辑对话框 - 修改"));
        EXPECT_EQ(d->chkAccountId->text(), QStringLiteral("1,2,3"));
        d->btnOK->click();
    })) << "unchanged is cancelled";
    EXPECT_TRUE(DimLayersEqual(*layer, before));

    EXPECT_FALSE(edit([](TDimLayerDlg* d) {
        // The conflict is reported as soon as the text is set, before OK is pressed. The whole
        // text is then emptied, which is why the next OK complains about missing accounts.
        EXPECT_EQ(BoxOf([&] { d->chkAccountId->setText(QStringLiteral("-1,2")); }),
                  QStringLiteral("-1和其它选项不能一起选中!"));
        EXPECT_EQ(d->chkAccountId->text(), QString());
        EXPECT_EQ(BoxOf([&] { d->btnOK->click(); }), QStringLiteral("请输入适用产品：!"));
        d->chkAccountId->setText(QStringLiteral("1,2"));
        d->edtDimLayerName->clear();
        EXPECT_EQ(BoxOf([&] { d->btnOK->click(); }), QStringLiteral("请输入维度层次名称：!"));
        d->edtDimLayerName->setText(QStringLiteral("产品层二"));
        // Accounts 1,2 leave rule 22 uncovered, so CanModify's message follows the dialog's own
        // first line. The dialog stays open after a refusal and has to be cancelled.
        EXPECT_TRUE(BoxOf([&] { d->btnOK->click(); }).startsWith(QStringLiteral("无法修改维度层次\r\n下列风控")));
        EXPECT_TRUE(d->isVisible());
        d->btnCancel->click();
    }));
    EXPECT_TRUE(DimLayersEqual(*layer, before)) << "a refusal restores the caller's layer";

    EXPECT_TRUE(edit([](TDimLayerDlg* d) {
        d->edtDimLayerName->setText(QStringLiteral("产品层二"));
        d->btnOK->click();
    }));
    EXPECT_EQ(layer->DimLayerName, QStringLiteral("产品层二"));
    EXPECT_EQ(layer->Accounts, before.Accounts);
    EXPECT_EQ(layer->CompanyNo, 1);

    // A record with number 0 opens the dialog as an addition, with no accounts chosen.
    TDimensionLayer fresh;
    EXPECT_FALSE(edit(
        [](TDimLayerDlg* d) {
            EXPECT_EQ(d->Caption(), QStringLiteral("维度层次编辑对话框 - 新增"));
            EXPECT_EQ(d->chkAccountId->text(), QString());
            d->reject();
        },
        &fresh));
    TDimLayerDlg dlg;
    EXPECT_THROW(dlg.LoadLayer(nullptr), KwError);
}

// CheckDimNameUnique is not handed the name it looks for: it uses the one last confirmed in the
// layer dialog. A true answer means that the name is already taken.
TEST_F(DimLayerDesk, NameCheckLooksForTheLastConfirmedName)
{
    std::unique_ptr<TDimensionLayer> layer = GetDimLayerDAOFactory().GetDAO().GetDimLayer(5);
    ASSERT_NE(layer, nullptr);
    testing_support::WhenModalNamed(QStringLiteral("DimLayerDlg"), [](QWidget* w) {
        auto* d = static_cast<TDimLayerDlg*>(w);
        d->edtDimLayerName->setText(QStringLiteral("银行"));
        // All three groups keep both rules covered, so nothing but the new name is at stake and OK
        // goes through.
        d->chkAccountId->setText(QStringLiteral("1,2,3"));
        d->btnOK->click();
    });
    ASSERT_TRUE(EditDimLayer(*layer));

    TKWQuery q;
    q.SetSQLText(
        QStringLiteral("select l_serial_id L_SERIAL_ID, vc_trade_name VC_TRADE_NAME from ttradetypes order by l_serial_id"));
    EXPECT_FALSE(CheckDimNameUnique(q, QStringLiteral("1"), QString())) << "a closed query";
    q.Open();
    q.Last();
    // The check searches the caller's own query, so it has to return to the row it started from;
    // the bookmark shows whether it did.
    const TKwBookmark at = q.GetBookmark();
    // BoxOf returns the box's text, so the check's own answer is tested inside the lambda.
    EXPECT_EQ(BoxOf([&] { EXPECT_TRUE(CheckDimNameUnique(q, QStringLiteral("1"), QString())); }),
              QStringLiteral("存在同名维度或股票池，请重新输入！"));
    EXPECT_EQ(q.GetBookmark(), at) << "the current row is kept";
    ASSERT_TRUE(q.Locate(QStringLiteral("VC_TRADE_NAME"), QStringLiteral("银行")));
    // The query now stands on the row named 银行 and the same name is passed as the old one, so
    // finding it is no clash and no box is expected.
    EXPECT_FALSE(CheckDimNameUnique(q, QStringLiteral("2"), QStringLiteral("银行"))) << "the name kept";
}

}  // namespace
