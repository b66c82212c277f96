// The counterparty register's writes as the windows send them, against the demo back office:
// a group's member changes in one packet, and what the table writer holds whatever a station
// counted before it wrote.

#include "bank/inquiry/rivalgroup.h"
#include "bank/inquiry/traderivalgroup.h"
#include "bank/inquiry/traderivalmgnt.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"

#include "testing/modal.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Write packs and sends rows without the dialogs or their checks, so a refusal it returns comes
// from the writer itself.
class RegisterDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        ActAs(QStringLiteral("1"));
    }
    // Reads the demo database directly, so an assertion sees stored rows rather than a client's
    // cache.
    QString Value(const char* Sql) { return bo_.office().database().scalar(QString::fromUtf8(Sql)).toString(); }
    int Writes()
    {
        // The comparison adds 0 or 1. The journal may already hold entries, so a test compares the
        // count before and after an action.
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String("svc_bdupdate");
        return n;
    }
    // One row to the base-data writer as a record dialog sends it; 0 or the call's code, with
    // the writer's text.
    int Write(const char* Table, int OptType, std::initializer_list<std::pair<const char*, const char*>> Fields,
              QString& Text)
    {
        // Fields are declared in full before a value is set. The caller's values arrive as quoted
        // SQL literals, '130' with its quotes, while the table name and operation go in bare.
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("tablename", 50);
        p.AddStrField("opttype", 50);
        for (const auto& f : Fields)
            p.AddStrField(f.first, 50);
        p.FindField("tablename")->SetValue(QString::fromLatin1(Table));
        p.FindField("opttype")->SetValue(QString::number(OptType));
        for (const auto& [name, value] : Fields)
            p.FindField(name)->SetValue(QString::fromUtf8(value));
        p.EndPack();
        char* out = nullptr;
        int outLen = 0;
        const int rc = CallServiceBinary(QStringLiteral("svc_bdupdate"), p.GetBuffer(), p.GetLength(), out, outLen, 30000);
        // Text is filled on failure only. The reply is read as a zero-terminated GBK string, so
        // its length comes from strlen and not from outLen; a null reply gives an empty text.
        Text = rc != 0 && out ? GbkDecode(QByteArrayView(out, qsizetype(std::strlen(out)))) : QString();
        // Releasing the reply falls to this caller on success and failure alike; free accepts the
        // null left when no reply came.
        std::free(out);
        return rc;
    }
};

// Takes group 1 through no change, one removal plus one addition, and a refused packet. The steps
// build on each other: the refusal relies on 11 still being a member after the successful save.
TEST_F(RegisterDesk, MemberChangesGoAsOnePacketInGridOrderAndNoChangeSendsNothing)
{
    TKWQuery grid;
    bank::OpenMemberGrid(&grid, 1, true);
    const QSet<int> stored = bank::StoredMembers(1);
    EXPECT_EQ(stored, (QSet<int>{1, 2, 11}));
    EXPECT_TRUE(bank::CollectMemberChanges(stored, &grid).empty());
    const int before = Writes();
    QString message;
    // An empty list returns 0 like a success, so the journal count is what proves that no call was
    // made.
    EXPECT_EQ(bank::SaveMemberChanges(1, {}, message), 0);
    EXPECT_EQ(Writes(), before) << "no change, no call";

    // A (12) marked, B (2) unmarked.
    for (int r = 0; r < grid.RecordCount(); ++r) {
        // Record numbers start at 1 while the loop counts from 0. SetTick works on the current
        // record, so the move has to come first.
        grid.SetRecNo(r + 1);
        const int rival = int(grid.FieldByName(QStringLiteral("L_RIVAL_ID")).AsInteger());
        if (rival == 12 || rival == 2)
            bank::SetTick(&grid, rival == 12);
    }
    // The grid is ordered by counterparty number, so the removal of 2 comes before the addition of
    // 12, whatever order the ticks were changed in.
    const std::vector<bank::TMemberChange> changes = bank::CollectMemberChanges(stored, &grid);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].OptType, QStringLiteral("2"));
    EXPECT_EQ(changes[0].RivalId, 2);
    EXPECT_EQ(changes[1].OptType, QStringLiteral("1"));
    EXPECT_EQ(changes[1].RivalId, 12);
    EXPECT_EQ(bank::SaveMemberChanges(1, changes, message), 0) << message.toStdString();
    EXPECT_EQ(Writes(), before + 1);
    // {1, 2, 11} without 2 and with 12 leaves 1, 11, 12. The inner select sorts first so that the
    // joined text has a fixed order.
    EXPECT_EQ(Value("select group_concat(l_rival_id, ',') from (select l_rival_id from ttraderivalgroupdetail "
                    "where l_group_id = 1 order by l_rival_id)"),
              QStringLiteral("1,11,12"));

    // A packet that fails in its last row changes nothing: adding 11 again is refused.
    const std::vector<bank::TMemberChange> doubled{{QStringLiteral("2"), 1}, {QStringLiteral("1"), 11}};
    // The group now holds 1, 11 and 12. The first row, deleting 1, would be valid alone; the
    // second adds 11 again. That 1 is still stored afterwards shows the packet stands or falls as
    // a whole.
    EXPECT_NE(bank::SaveMemberChanges(1, doubled, message), 0);
    EXPECT_EQ(Value("select count(*) from ttraderivalgroupdetail where l_group_id = 1 and l_rival_id = 1"),
              QStringLiteral("1"));
}

// Puts rows to the writer, then the same questions to RivalTemplateRefusal, which holds both to
// the same wording. The deletions come last because earlier cases need group 2 and its members.
TEST_F(RegisterDesk, TheWriterHoldsUniquenessInvariantsAndDeletesDependents)
{
    // An opttype of 1 adds a row, 2 deletes it and 3 changes it.
    struct Case {
        const char* what;
        const char* table;
        int opttype;
        std::initializer_list<std::pair<const char*, const char*>> fields;
        const char* refusal;  // nullptr: written
    };
    // Cases run in order on one database, and an accepted row stays for the later ones. Each
    // uniqueness case reuses a single value: the first repeats a name but takes the new id -130,
    // the second has a new name with the used id -1. Directions are one digit each, so "46" asks
    // for 4 and 6, and the clash on 4 is enough to refuse it.
    const Case cases[] = {
        {"a second name in the company",
         "TTRADERIVAL",
         1,
         {{"L_RIVAL_ID", "'130'"},
          {"VC_RIVAL_CODE", "'130'"},
          {"VC_NAME", "'东江银行股份有限公司'"},
          {"L_BANK_ID", "'-130'"},
          {"L_COMPANY_NO", "'1'"}},
         "当前交易对手的名称与已有交易对手重复！"},
        {"a second interbank id",
         "TTRADERIVAL",
         1,
         {{"L_RIVAL_ID", "'130'"},
          {"VC_RIVAL_CODE", "'130'"},
          {"VC_NAME", "'新对手'"},
          {"L_BANK_ID", "'-1'"},
          {"L_COMPANY_NO", "'1'"}},
         "当前交易对手的银行间ID与已有交易对手重复！"},
        {"a second custody account",
         "TTRADERIVAL",
         1,
         {{"L_RIVAL_ID", "'130'"},
          {"VC_RIVAL_CODE", "'130'"},
          {"VC_NAME", "'新对手'"},
          {"L_BANK_ID", "'-130'"},
          {"VC_BANK_ACCOUNT", "'10000000001'"},
          {"L_COMPANY_NO", "'1'"}},
         "该银行间托管帐号已被其他交易对手使用！"},
        {"a row of another company, whatever its name",
         "TTRADERIVAL",
         1,
         {{"L_RIVAL_ID", "'131'"},
          {"VC_RIVAL_CODE", "'131'"},
          {"VC_NAME", "'东江银行股份有限公司'"},
          {"L_BANK_ID", "'-1'"},
          {"L_COMPANY_NO", "'2'"}},
         "不能操作其他公司的数据"},
        {"a counterparty keeps its own name",
         "TTRADERIVAL",
         3,
         {{"L_RIVAL_ID", "'1'"}, {"VC_NAME", "'东江银行股份有限公司'"}, {"L_COMPANY_NO", "'1'"}},
         nullptr},
        {"a group of another company",
         "TTRADERIVALGROUP",
         1,
         {{"L_GROUP_ID", "'3'"}, {"VC_GROUP_NO", "'G03'"}, {"VC_GROUP_NAME", "'核心交易商'"}, {"L_COMPANY_NO", "'2'"}},
         "不能操作其他公司的数据"},
        {"a group number taken meanwhile",
         "TTRADERIVALGROUP",
         1,
         {{"L_GROUP_ID", "'2'"}, {"VC_GROUP_NO", "'G03'"}, {"VC_GROUP_NAME", "'第三组'"}, {"L_COMPANY_NO", "'1'"}},
         "记录已存在"},
        {"-1 over a direction a group template holds",
         "TRIVALGROUPTEMPLATE",
         1,
         {{"L_SERIAL_ID", "'60'"},
          {"L_COMPANY_NO", "'1'"},
          {"C_LAYER_TYPE", "'1'"},
          {"VC_LAYER_ID", "'1'"},
          {"VC_GROUP_IDS", "'-1'"},
          {"VC_ENTRUSTS", "'4'"}},
         "在委托方向[4]中已存在分组，不能设置-1分组"},
        {"groups sharing a counterparty",
         "TRIVALGROUPTEMPLATE",
         1,
         {{"L_SERIAL_ID", "'60'"},
          {"L_COMPANY_NO", "'1'"},
          {"C_LAYER_TYPE", "'1'"},
          {"VC_LAYER_ID", "'2'"},
          {"VC_GROUP_IDS", "'1,2'"},
          {"VC_ENTRUSTS", "'3'"}},
         "所选分组[1,2]中存在重复的交易对手[1]！"},
        {"a counterparty reached twice on one direction",
         "TRIVALGROUPTEMPLATE",
         1,
         {{"L_SERIAL_ID", "'60'"},
          {"L_COMPANY_NO", "'1'"},
          {"C_LAYER_TYPE", "'1'"},
          {"VC_LAYER_ID", "'1'"},
          {"VC_GROUP_IDS", "'2'"},
          {"VC_ENTRUSTS", "'46'"}},
         "账户[1]\r\n在委托方向[4]不能再设置包含交易对手[1]的分组"},
        {"no shared direction",
         "TRIVALGROUPTEMPLATE",
         1,
         {{"L_SERIAL_ID", "'61'"},
          {"L_COMPANY_NO", "'1'"},
          {"C_LAYER_TYPE", "'1'"},
          {"VC_LAYER_ID", "'1'"},
          {"VC_GROUP_IDS", "'2'"},
          {"VC_ENTRUSTS", "'6'"}},
         nullptr},
    };
    for (const Case& c : cases) {
        QString text;
        const int rc = Write(c.table, c.opttype, c.fields, text);
        if (c.refusal) {
            EXPECT_NE(rc, 0) << c.what;
            // Looking for a part rather than the whole lets the writer put more text around the
            // expected sentence.
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << text.toStdString();
        } else {
            EXPECT_EQ(rc, 0) << c.what << ": " << text.toStdString();
        }
    }
    // The client's own count gives the same answers as the writer.
    EXPECT_EQ(
        bank::RivalTemplateRefusal(0, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("4")),
        QStringLiteral("在委托方向[4]中已存在分组，不能设置-1分组"));
    // Groups 1 and 2 both hold counterparty 1, so one template cannot name both. No clash with
    // another template is needed for this refusal.
    EXPECT_EQ(
        bank::RivalTemplateRefusal(0, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1,2"), QStringLiteral("3")),
        QStringLiteral("所选分组[1,2]中存在重复的交易对手[1]！"));
    // The mirror of the -1 case: on direction 5 the -1 template is there first, and a named group
    // is turned away.
    EXPECT_EQ(
        bank::RivalTemplateRefusal(0, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")),
        QStringLiteral("在委托方向[5]中已存在-1的分组，不能设置其他分组"));
    // The first argument is the serial of the template being edited, which the comparison leaves
    // out; 0 stands for a new one. Template 2 already has group 1 on directions 3 and 4, so
    // without that exclusion it would overlap itself.
    EXPECT_EQ(
        bank::RivalTemplateRefusal(2, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("34")),
        QString())
        << "a template does not clash with itself";

    // Deleting a counterparty takes its traders, a group its members, in the same change.
    QString text;
    // ASSERT because the count below tells nothing if the delete was refused. A delete needs just
    // the key field.
    ASSERT_EQ(Write("TTRADERIVAL", 2, {{"L_RIVAL_ID", "'12'"}}, text), 0) << text.toStdString();
    EXPECT_EQ(Value("select count(*) from trivaltrader where l_rival_id = 12"), QStringLiteral("0"));
    ASSERT_EQ(Write("TTRADERIVALGROUP", 2, {{"L_GROUP_ID", "'2'"}}, text), 0) << text.toStdString();
    EXPECT_EQ(Value("select count(*) from ttraderivalgroupdetail where l_group_id = 2"), QStringLiteral("0"));
}

// The overlap check reads each group's members from the one stored set and names, by
// direction, the counterparties a fund's other templates already reach.
TEST_F(RegisterDesk, TheTemplateChecksNameTheCounterpartiesAnotherTemplateReaches)
{
    // Group 3 holds only 海湾证券 (12), whom fund 1's group-1 template ("34") does not reach.
    bo_.exec(QStringLiteral("insert into ttraderivalgroup (l_group_id, vc_group_no, vc_group_name, l_company_no) "
                            "values (3, 'G03', '外资行', 1)"));
    bo_.exec(QStringLiteral("insert into ttraderivalgroupdetail (l_group_id, l_rival_id) values (3, 12)"));
    // The first case reports a line for each direction. In the second, groups 1 and 3 share
    // nobody, so their own duplicate check passes, and the overlap names 1, 2 and 11 but not 12.
    // An empty refusal means allowed: group 3 reaches 12 alone, and fund 1 has no template on
    // direction 6.
    const struct {
        const char *groups, *directions, *refusal;
    } cases[] = {
        {"2", "34",
         "账户[1]\r\n在委托方向[3]不能再设置包含交易对手[1]的分组\r\n在委托方向[4]不能再设置包含交易对手[1]的分组"},
        {"1,3", "3", "账户[1]\r\n在委托方向[3]不能再设置包含交易对手[1,2,11]的分组"},
        {"3", "34", ""},
        {"2", "6", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bank::RivalTemplateRefusal(0, QStringLiteral("1"), QStringLiteral("1"), QString::fromLatin1(c.groups),
                                             QString::fromLatin1(c.directions)),
                  QString::fromUtf8(c.refusal))
            << c.groups << " over " << c.directions;
}

TEST_F(RegisterDesk, TheCacheFindsAFundsTemplateByCounterpartyAndDirection)
{
    // Loads the store from the template table before the first lookup.
    RefreshMemStore(QStringLiteral("trivalgrouptemplate"));
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    struct Case {
        int fund, rival;
        const char* direction;
        int serial;  // 0: none
    };
    // Template 2 answers for members of group 1 on directions 3 and 4, so 12 finds nothing on 4.
    // Template 1 answers on 5 for both 1 and 12. Another fund finds nothing, and neither does
    // "34", since the lookup takes a single direction.
    const Case cases[] = {{1, 1, "3", 2}, {1, 11, "4", 2}, {1, 12, "4", 0}, {1, 12, "5", 1},
                          {1, 1, "6", 0}, {2, 1, "3", 0},  {1, 1, "34", 0}, {1, 1, "5", 1}};
    for (const Case& c : cases) {
        const RRivalGroupTemplate* t = rivals->RivalGroupTemplate(c.fund, c.rival, QString::fromLatin1(c.direction));
        EXPECT_EQ(t ? t->SerialId : 0, c.serial) << c.fund << "/" << c.rival << "/" << c.direction;
    }
}

}  // namespace

namespace {

// The rows of a dataset's field, in order.
QStringList Column(TKwDataSet& DataSet, const char* Field)
{
    // The field's position is looked up once, and the rows are read by an index that starts at 0.
    QStringList out;
    const int f = bank::FieldIndex(&DataSet, QString::fromLatin1(Field));
    for (int r = 0; r < DataSet.RecordCount(); ++r)
        out << DataSet.TextAt(r, f).trimmed();
    return out;
}

TEST_F(RegisterDesk, TheCounterpartyDialogOffersTheChannelsSystemCounterpartiesAndMovesTheTick)
{
    bank::TfrmTradeRivalOpt d;
    d.Mode = 1;
    d.BeforeInit();
    ASSERT_TRUE(d.kwqryRival->Active());
    EXPECT_EQ(Column(*d.kwqryRival, "L_RIVAL_ID"), (QStringList{"801", "802", "803"}));
    EXPECT_EQ(d.bscntrlL_SYS_RIVALID->Items(), (QStringList{"801|北辰银行", "802|西岭证券", "803|恒远资管内部户"}));
    // Arguments are positions from 0: 1 is 802, then 0 is 801. The ticks act as a single choice,
    // so the second call must leave 1, 0, 0 and carry 801's name and number into the controls.
    d.ChooseSysRival(1);
    d.ChooseSysRival(0);
    EXPECT_EQ(Column(*d.kwqryRival, "ISCHECK"), (QStringList{"1", "0", "0"})) << "the earlier tick cleared";
    EXPECT_EQ(d.edtName->GetValueText(), QStringLiteral("北辰银行"));
    EXPECT_EQ(d.bscntrlL_SYS_RIVALID->GetValue(), QStringLiteral("801"));
    EXPECT_TRUE(d.edtCode->isEnabled());
    // Position 2 is 803, the internal one. The check just before shows that the code was still
    // enabled until this choice.
    d.ChooseSysRival(2);
    EXPECT_FALSE(d.edtCode->isEnabled()) << "an internal counterparty keeps its code";
}

}  // namespace

namespace {

// Another company's groups are not among the rows this station reads: a group added here takes
// a number none of them holds.
TEST_F(RegisterDesk, ANewGroupTakesANumberNoCompanyHolds)
{
    bo_.exec(QStringLiteral("insert into tcompanyinfo (l_company_no, vc_company_name) select 2, '其他公司' "
                            "where not exists (select 1 from tcompanyinfo where l_company_no = 2)"));
    // Number 3 follows groups 1 and 2, so counting up from the groups this station sees would pick
    // 3 and collide with this row.
    bo_.exec(QStringLiteral("insert into ttraderivalgroup (l_group_id, vc_group_no, vc_group_name, l_company_no) "
                            "values (3, 'G01', '他司分组', 2)"));
    bank::TfrmTradeRivalGroupMgntFrame w;
    w.resize(900, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.fmGroup->queryInfo->Active(); }));
    bool opened = false;
    QStringList boxes;
    // Registered before the click, because the modal dialog runs its own event loop and this
    // callback is what fills it in and closes it.
    testing_support::WhenModalNamed(QStringLiteral("frmTradeRivalGroupOpt"), [&](QWidget* d) {
        opened = true;
        auto* dialog = static_cast<bank::TfrmTradeRivalGroupOpt*>(d);
        dialog->bcdtGroupNo->SetValueText(QStringLiteral("G03"));
        dialog->bcdtGroupName->SetValueText(QStringLiteral("新分组"));
        boxes = testing_support::RefuseBoxesDuring(
            [&] { QTest::mouseClick(testing_support::Child<QPushButton>(d, "btnOk"), Qt::LeftButton); });
        // If OK left the dialog open, Cancel closes it, so that the wait below can end and the
        // assertions report the cause.
        if (d->isVisible())
            QTest::mouseClick(testing_support::Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    });
    testing_support::ClickQueued(w.fmGroup->btnAdd);
    // The opened flag is needed too, since there is no modal window before the dialog appears
    // either.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(boxes, QStringList());
    // Pairs are group number and company: 3:2 is the row inserted above, 4:1 the new group.
    EXPECT_EQ(Value("select group_concat(l_group_id || ':' || l_company_no, ',') from (select l_group_id, l_company_no "
                    "from ttraderivalgroup where vc_group_name in ('新分组', '他司分组') order by l_group_id)"),
              QStringLiteral("3:2,4:1"));
}

// Follows the chain from window to member list: the groups load, the current group's number goes
// to the detail frame, and its members 1, 2 and 11 make the three rows awaited.
TEST_F(RegisterDesk, TheMemberListHidesItsBarAndOpensTheMemberDialogOnAnActivatedRow)
{
    bank::TfrmTradeRivalGroupMgntFrame w;
    w.resize(900, 700);
    w.show();
    QTableView* members = w.fmDetail->dbgridEhInfo;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.fmGroup->queryInfo->Active() && members->model()->rowCount() == 3; }))
        << "group 1's members once the groups load";
    EXPECT_FALSE(w.fmDetail->pnlBtn->isVisible());
    bool opened = false;
    testing_support::WhenModalNamed(QStringLiteral("frmTradeRivalGroupDetailOpt"), [&](QWidget* d) {
        opened = true;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    // The click makes row 0 current, and Return then activates it.
    QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, members->visualRect(members->model()->index(0, 0)).center());
    QTest::keyClick(members, Qt::Key_Return);
    // No wait is needed: the dialog opens and is cancelled inside the handling of the key, so the
    // flag is already set.
    EXPECT_TRUE(opened);
}

}  // namespace
