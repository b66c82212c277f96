// The record and condition dialogs of the extended maintenance lists on a real back office: a
// note kept in two tables (tbanknote with its extension tbanknoteext), added, modified and
// decided under four-eyes control; conditions per control class and back; favourites.
#include "bank/frame/checkstore.h"
#include "bank/frame/mgntconfig.h"
#include "bank/frame/mgntoptex.h"
#include "bank/frame/mgntqryex.h"

#include "backoffice/core/database.h"
#include "backoffice/core/schema.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

using namespace bank;
using testing_support::RefuseBoxesDuring;

// Describes the two tables of a note for both the record and the condition dialogs. Their order
// here is the order of the generated statements: tbanknote first, then its extension.
TSQLParams NoteTables()
{
    TSQLParam note;
    note.TableName = QStringLiteral("tbanknote");
    // A field is its column, the name by which its control is found, and whether it is text. Text
    // is quoted in the statements and the rest goes bare, as in (7,'O''Brien','1').
    note.AllFields = {{QStringLiteral("l_note_id"), QStringLiteral("L_NOTE_ID"), false},
                      {QStringLiteral("vc_title"), QStringLiteral("VC_TITLE"), true},
                      {QStringLiteral("c_status"), QStringLiteral("C_STATUS"), true}};
    note.KeyFields = {note.AllFields[0]};
    // These fields form the set list of an update in this order; the key is appended after them
    // and also makes the where clause.
    note.UpdateFields = {note.AllFields[1], note.AllFields[2]};
    note.StateField = QStringLiteral("c_status");
    note.StateValue = QStringLiteral("0");
    TSQLParam ext;
    ext.TableName = QStringLiteral("tbanknoteext");
    ext.AllFields = {{QStringLiteral("l_note_id"), QStringLiteral("L_NOTE_ID"), false},
                     {QStringLiteral("en_amount"), QStringLiteral("EN_AMOUNT"), false},
                     {QStringLiteral("vc_memo"), QStringLiteral("VC_MEMO"), true},
                     {QStringLiteral("l_date"), QStringLiteral("L_DATE"), false}};
    ext.KeyFields = {ext.AllFields[0]};
    ext.UpdateFields = {ext.AllFields[1], ext.AllFields[2], ext.AllFields[3]};
    return {note, ext};
}

// The record dialog of a note as a descendant lays it out.
class TNoteDlg : public TfrmBaseMgntOptTemplateEx {
public:
    // Builds the controls by hand and ties them to the table fields through their help keywords,
    // which have to match the names given in NoteTables.
    TNoteDlg()
    {
        auto* form = new QFormLayout(pnlCtl);
        // Returns the concrete control type, so one helper can fill members of different classes.
        const auto add = [&](auto* c, const char* key) {
            // The object name is the part before the first "|": "C_STATUS||0" is named C_STATUS,
            // while the help keyword keeps the whole text.
            c->setObjectName(QString::fromLatin1(key).section(QLatin1Char('|'), 0, 0));
            SetHelpKeyword(c, QString::fromLatin1(key));
            form->addRow(QString::fromLatin1(key), c);
            return c;
        };
        id = add(new TKwEdit(pnlCtl), "L_NOTE_ID");
        id->SetKind(TKwEditKind::keInteger);
        title = add(new TKwEdit(pnlCtl), "VC_TITLE");
        status = add(new TKwComboBox(pnlCtl), "C_STATUS||0");
        // An item is "value|label": SetValue("1") selects 正常, and 1 is what goes into the
        // statements.
        status->addItems({QStringLiteral("1|正常"), QStringLiteral("0|注销")});
        // A text edit over a number column: what it takes is checked when the statements are built.
        amount = add(new TKwEdit(pnlCtl), "EN_AMOUNT");
        // The memo sits one panel deeper than the rest, so loading and collecting must descend
        // into nested containers to reach it.
        auto* inner = new TPanel(pnlCtl);
        form->addRow(inner);
        auto* innerForm = new QFormLayout(inner);
        inner->setObjectName(QStringLiteral("pnlInner"));
        memo = new TKwEdit(inner);
        memo->setObjectName(QStringLiteral("VC_MEMO"));
        SetHelpKeyword(memo, QStringLiteral("VC_MEMO"));
        innerForm->addRow(QStringLiteral("memo"), memo);
        date = add(new TKwDateTimePicker(pnlCtl), "L_DATE");
        // This is the display alone; the statements carry the date as a number such as 20270104.
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The label replaces the field name in the log detail and in the message refusing a value.
        // Fields without an entry appear under their own names.
        FFieldLabels.insert(QStringLiteral("EN_AMOUNT"), QStringLiteral("金额"));
    }
    // Date is a yyyymmdd number: 20270104 / 10000 is 2027, 20270104 / 100 % 100 is 1, and 20270104
    // % 100 is 4. The status is set to "1" on each call.
    void Fill(const QString& Id, const QString& Title, const QString& Amount, const QString& Memo, int Date)
    {
        id->SetValueText(Id);
        title->setText(Title);
        status->SetValue(QStringLiteral("1"));
        amount->setText(Amount);
        memo->setText(Memo);
        date->setDate(QDate(Date / 10000, Date / 100 % 100, Date % 100));
    }
    // Counts the calls, so a test can see how often the dialog got itself ready for another
    // addition.
    void PrepareNextAdd() override { ++nextAdds; }
    TKwEdit *id, *title, *amount, *memo;
    TKwComboBox* status;
    TKwDateTimePicker* date;
    int nextAdds = 0;
};

class MgntDialogs : public OrderDesk {
protected:
    // The base sets up the desk first, since bo_ is used right after. The tables and their rows in
    // bo_frame_table come before the frame rules are installed.
    void SetUp() override
    {
        OrderDesk::SetUp();
        // Both tables have a copy table whose rows carry the request number l_input_no, the link
        // to the journal tcheck. bo_frame_table ties table, copy and menu 9901 together. Operators
        // 2 and 5 both get rights on that menu, because a request needs a checker other than its
        // maker. Note 1 is the one note standing at the start.
        bo_.exec(QStringLiteral(
            "create table tbanknote (l_note_id integer primary key, vc_title varchar2(64), c_status char(1) default '1');"
            "create table tbanknoteext (l_note_id integer primary key, en_amount number, vc_memo varchar2(64), "
            "l_date integer);"
            "create table tcheckbanknote (l_input_no integer not null, l_note_id integer, vc_title varchar2(64), "
            "c_status char(1), c_input_flag char(1) default '0', c_check_flag char(1) default '1');"
            "create table tcheckbanknoteext (l_input_no integer not null, l_note_id integer, en_amount number, "
            "vc_memo varchar2(64), l_date integer, c_input_flag char(1) default '0', c_check_flag char(1) default '1');"
            "insert into bo_frame_table values ('tbanknote', 'tcheckbanknote', '9901'), "
            "('tbanknoteext', 'tcheckbanknoteext', '9901');"
            "insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (2, '9901', '12'), "
            "(5, '9901', '12');"
            "insert into tbanknote values (1, 'one', '1');"
            "insert into tbanknoteext values (1, 10, 'first', 20260105);"));
        {
            // The braces limit the lock to the installing of the rules; it is released before the
            // steps that follow.
            Database& db = bo_.office().database();
            auto lock = db.lock();
            InstallFrameTableRules(db);
        }
        // The rights were just written by plain SQL, so the client's stored copy of them is read
        // again.
        RefreshMemStore(QStringLiteral("topmenurights,tsysparameter"));
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        skin_.emplace();
        official_.SetSyncReq(true);
        // The inner join shows a note when both tables hold its row; half a note does not appear.
        official_.SetSQLText(QStringLiteral("select a.l_note_id, a.vc_title, a.c_status, e.en_amount, e.vc_memo, e.l_date "
                                            "from tbanknote a, tbanknoteext e where a.l_note_id = e.l_note_id "
                                            "order by a.l_note_id"));
        requests_.SetSyncReq(true);
        // Lists pending requests, oldest first. After opening, the current row is therefore the
        // oldest undecided request, and the tests that decide several requests rely on this.
        requests_.SetSQLText(QStringLiteral(
            "select b.l_input_no, a.l_note_id, a.vc_title, a.c_status, e.en_amount, e.vc_memo, e.l_date, "
            "b.c_input_flag, b.c_check_flag, b.l_input_operator from tcheckbanknote a, tcheckbanknoteext e, tcheck b "
            "where a.l_input_no = b.l_input_no and e.l_input_no = b.l_input_no and b.c_check_flag = '1' "
            "order by b.l_input_no"));
    }
    // The dialog goes first, while the skin and the desk still stand.
    void TearDown() override
    {
        dialog_.reset();
        skin_.reset();
        OrderDesk::TearDown();
    }
    // The notes' requests in their order (the demo's journal holds other desks' requests).
    const QString kNoteRequests = QStringLiteral(
        "(select t.* from tcheck t join tcheckbanknote c on c.l_input_no = t.l_input_no order by t.l_input_no)");
    // Reads the first field of the first row synchronously. A query without rows gives a null
    // text, which compares equal to an empty one.
    QString Scalar(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // The dialog shown in Mode over the dataset's current row, as the frame's function hands it.
    TNoteDlg* Show(int Mode, TKwDataSet* DataSet, bool CheckEnabled = true, const QString& KeyText = QString(),
                   bool Reentry = false)
    {
        // Reopening reads what earlier steps wrote and puts the dataset back on its first row.
        if (DataSet) {
            DataSet->Close();
            DataSet->Open();
        }
        // Replaces the dialog of the previous call, so a pointer kept from an earlier Show is dead
        // from here on.
        dialog_ = std::make_unique<TNoteDlg>();
        TNoteDlg* d = dialog_.get();
        // Mode 1 adds, 2 modifies and 5 decides or re-enters a request. The parameters are set
        // before show(), because the dialog's titles and loaded values depend on them.
        d->FParams.Mode = Mode;
        d->FParams.Caption = QStringLiteral("便笺");
        d->FParams.DataSet = DataSet;
        d->FTableParams = NoteTables();
        d->FCheckEnabled = CheckEnabled;
        d->FReentryCheck = Reentry;
        d->FKeyText = KeyText;
        // A modification under four-eyes also withdraws the pending request of the same note. The
        // condition names note 1, so mode 2 with checking fits that note alone.
        if (Mode == 2 && CheckEnabled)
            d->FParams.CancelSql = InvalidateSql(QStringLiteral("tcheckbanknote"), QStringLiteral(" l_note_id = 1 "),
                                                 TCheckStamp::Now());
        d->show();
        // Lets the events queued by showing run before a test looks at the controls.
        QApplication::processEvents();
        return d;
    }
    // The boxes a click raised, refused.
    // The first line of each box a click raised; every box refused.
    static QStringList Click(QAbstractButton* b)
    {
        QStringList lines;
        // Keeps the message and drops the detail lines under it. An empty list means that the
        // click raised no box.
        for (const QString& t : RefuseBoxesDuring([b] { b->click(); }))
            lines << t.section(QLatin1Char('\n'), 0, 0).trimmed();
        return lines;
    }
    std::optional<ProbeSkin> skin_;
    std::unique_ptr<TNoteDlg> dialog_;
    // official_ reads the notes in force, requests_ those still waiting for a decision. Dialogs
    // hold pointers to them.
    TKwDataSet official_, requests_;
};

// The statements of each mode over the two tables, as they go to the back office.
TEST_F(MgntDialogs, TheOperationsStatementsOverTwoTables)
{
    TNoteDlg* d = Show(1, &official_);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("新增"));
    EXPECT_EQ(d->lblTitle->text(), QStringLiteral("新增便笺"));
    EXPECT_EQ(d->lblTitleDetail->text(), QStringLiteral("增加便笺的详细信息"));
    // Extra columns go in front, upper-cased, in each table that lacks them.
    d->FExtraColumns = QStringLiteral("l_extra=5,vc_title='x'");
    // The quote, the decimal and the empty memo must come out as 'O''Brien', 10.5 and ''.
    d->Fill(QStringLiteral("7"), QStringLiteral("O'Brien"), QStringLiteral("10.5"), QString(), 20270104);
    // Builds the statements, the request number and the log without sending them, so the texts can
    // be compared while the tables stay as they were.
    d->BuildOperationSqls();
    const TCheckStamp s = TCheckStamp::Now();
    const QString n = d->FInputNo;
    ASSERT_GT(n.toLongLong(), 0);
    const TMgntOptSqls& q = d->FOptSqls;
    // L_EXTRA is in neither table's fields and goes into both inserts. vc_title is known to
    // tbanknote, which keeps the typed value, so the extra one goes to tbanknoteext alone. Its
    // literal is upper-cased along with the name: 'x' becomes 'X'.
    EXPECT_EQ(q.DirectInsert,
              QStringLiteral(" insert into tbanknote (L_EXTRA,l_note_id,vc_title,c_status)   values (5,7,'O''Brien','1'); "
                             " insert into tbanknoteext (L_EXTRA,VC_TITLE,l_note_id,en_amount,vc_memo,l_date)   values "
                             "(5,'X',7,10.5,'',20270104); "));
    const QString journal = QStringLiteral(" insert into tcheck (l_input_no,l_input_date,     l_input_time,"
                                           "l_input_operator,c_input_flag,c_check_flag)  values (%1,%2,")
                                .arg(n, s.Date);
    // The copies come before the journal row, and the three inserts share one request number.
    const QString copies = QStringLiteral(
                               " insert into TCHECKbanknote (L_INPUT_NO,L_EXTRA,l_note_id,vc_title,c_status) values(%1,"
                               "5,7,'O''Brien','1');  insert into TCHECKbanknoteext (L_INPUT_NO,L_EXTRA,VC_TITLE,l_note_id,"
                               "en_amount,vc_memo,l_date) values(%1,5,'X',7,10.5,'',20270104); ")
                               .arg(n);
    // The server's time of the journal row is left out.
    EXPECT_EQ(q.CheckInsertAdd.left(copies.size() + journal.size()), copies + journal);
    // The last two values are the input flag and the check flag. '1' files an addition and '3' a
    // modification; the check flag '1' means pending in both.
    EXPECT_TRUE(q.CheckInsertAdd.endsWith(QLatin1Char(',') + s.Operator + QStringLiteral(",'1','1'); ")));
    EXPECT_TRUE(q.CheckInsertModify.endsWith(QLatin1Char(',') + s.Operator + QStringLiteral(",'3','1'); ")));
    // The counts of the two tables are added up, so a row in just one of them is enough for the
    // key to count as taken.
    EXPECT_EQ(q.CountExisting, QStringLiteral(" select ( (select count(1) from tbanknote where  l_note_id = 7  ) + "
                                              "(select count(1) from tbanknoteext where  l_note_id = 7  )  ) a from dual "));
    // The copies are joined to the journal and counted while the check flag is '1'; a decided
    // request does not block its key.
    EXPECT_EQ(q.CountPending,
              QStringLiteral(" select ( (select count(1) from TCHECKbanknote,tcheck b where TCHECKbanknote.l_input_no = "
                             "b.l_input_no and b.c_check_flag = '1' and  l_note_id = 7  ) + (select count(1) from "
                             "TCHECKbanknoteext,tcheck b where TCHECKbanknoteext.l_input_no = b.l_input_no and "
                             "b.c_check_flag = '1' and  l_note_id = 7  )  ) a from dual "));
    // The log takes the values as typed: O'Brien has a single quote here, unlike in the insert.
    EXPECT_EQ(d->FLogs.Detail, QStringLiteral("[tbanknote:(L_NOTE_ID:7,VC_TITLE:O'Brien,C_STATUS:1),tbanknoteext:(L_NOTE_"
                                              "ID:7,金额:10.5,VC_MEMO:,L_DATE:20270104)]"));

    // Modify: the row read again by its key; the update keyed by the row's values; the change log.
    official_.Open();
    d = Show(2, &official_, false);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("修改"));
    EXPECT_EQ(d->title->text(), QStringLiteral("one"));
    EXPECT_EQ(d->date->date(), QDate(2026, 1, 5));
    EXPECT_FALSE(d->id->isEnabled()) << "a key is locked unless keys are editable";
    // Nothing was edited yet, so the values loaded from the row must compare equal to the row
    // itself.
    d->BuildOperationSqls();
    EXPECT_EQ(d->FLogs.Detail, QStringLiteral("数据没有发生变化"));
    d->amount->setText(QStringLiteral("10.00"));
    d->BuildOperationSqls();
    EXPECT_EQ(d->FLogs.Detail, QStringLiteral("数据没有发生变化")) << "10 and 10.00 are one value";
    d->title->setText(QStringLiteral("uno"));
    d->BuildOperationSqls();
    // The update sets the listed fields whether they changed or not, with the amount as typed:
    // 10.00. The log is narrower.
    EXPECT_EQ(d->FOptSqls.DirectUpdate,
              QStringLiteral(" update tbanknote set  vc_title = 'uno', c_status = '1', l_note_id = 1 where  l_note_id = 1  "
                             ";  update tbanknoteext set  en_amount = 10.00, vc_memo = 'first', l_date = 20260105, "
                             "l_note_id = 1 where  l_note_id = 1  ; "));
    // Just the table with a change appears, with its full row and then the pairs of old and new
    // value. The amount went from 10 to 10.00, which is no change, so tbanknoteext is missing.
    EXPECT_EQ(d->FLogs.Detail,
              QStringLiteral("[tbanknote:(L_NOTE_ID:1,VC_TITLE:uno,C_STATUS:1)操作记录:(VC_TITLE:one->uno,)]"));
    EXPECT_EQ(d->FInputNo, QStringLiteral("0")) << "no request number without four-eyes";
}

// A number column refuses a text before anything is sent; a value with a quote is kept whole.
TEST_F(MgntDialogs, ANumberColumnRefusesATextBeforeAnythingIsSent)
{
    // Without four-eyes the OK button writes straight to the two tables.
    TNoteDlg* d = Show(1, &official_, false);
    d->Fill(QStringLiteral("7"), QStringLiteral("seven"), QStringLiteral("ten"), QString(), 20270104);
    // The message names the column by its label from FFieldLabels.
    EXPECT_EQ(Click(d->btnOk), QStringList{QStringLiteral("[金额]必须是数字")});
    EXPECT_TRUE(d->isVisible());
    // tbanknote is checked too: its own values were fine, yet its insert must not go out when the
    // other table's value is refused.
    EXPECT_EQ(Scalar("select count(*) from tbanknote where l_note_id = 7"), QStringLiteral("0"));
    EXPECT_EQ(Scalar("select count(*) from tbanknoteext where l_note_id = 7"), QStringLiteral("0"));
    EXPECT_EQ(d->amount->text(), QStringLiteral("ten")) << "the values back as typed";
    // The same dialog goes on after the refusal, so a failed attempt must leave it usable.
    d->Fill(QStringLiteral("7"), QStringLiteral("it's"), QStringLiteral("10"), QStringLiteral("m"), 20270104);
    EXPECT_EQ(Click(d->btnOk), QStringList{});
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("select vc_title || '/' || e.en_amount from tbanknote a join tbanknoteext e on "
                     "e.l_note_id = a.l_note_id where a.l_note_id = 7"),
              QStringLiteral("it's/10"));
    // After an addition the key text names the new row as field and value.
    EXPECT_EQ(d->FKeyText, QStringLiteral("L_NOTE_ID|7"));
}

// The compare of re-entry: numbers by value, the date of an addition not at all.
TEST_F(MgntDialogs, ReentryComparesNumbersByValueAndSkipsTheDateOfAnAddition)
{
    // Operator 2 files the addition of note 7, and the re-entries below are compared with that
    // request.
    ActAs(QStringLiteral("2"));
    TNoteDlg* maker = Show(1, &official_);
    maker->Fill(QStringLiteral("7"), QStringLiteral("seven"), QStringLiteral("10"), QStringLiteral("m"), 20270104);
    ASSERT_EQ(Click(maker->btnOk), QStringList{});
    // The request holds 10 and 20270104. 10.00 is the same number, 10.5 is not, and the other date
    // with amount 10 still matches because an addition's date is skipped.
    const struct {
        const char* amount;
        int date;
        bool same;
    } cases[] = {{"10.00", 20270104, true}, {"10.5", 20270104, false}, {"10", 20270105, true}};
    for (const auto& c : cases) {
        // With re-entry on, the controls start empty, so that the second operator types the values
        // instead of confirming what is shown.
        TNoteDlg* d = Show(5, &requests_, true, QString(), true);
        EXPECT_TRUE(d->title->text().isEmpty()) << "an addition re-keyed from nothing";
        d->Fill(QStringLiteral("7"), QStringLiteral("seven"), QString::fromLatin1(c.amount), QStringLiteral("m"), c.date);
        // Operation 2 compares the controls with the current row; a result above 0 is a match and
        // 0 a difference.
        EXPECT_EQ(d->ProcessCtrlValues(&requests_, d->pnlCtl, 2) > 0, c.same) << c.amount << " " << c.date;
    }
    // A modification compares the date too.
    bo_.exec(QStringLiteral("update tcheck set c_input_flag = '3'"));
    // Without re-entry the dialog loads the request's values. Moving the date by one day, from
    // 20270104 to 20270105, is then the sole difference, so the 0 below comes from the date.
    TNoteDlg* d = Show(5, &requests_, true, official_.SQLText(), false);
    d->date->setDate(QDate(2027, 1, 5));
    EXPECT_EQ(d->ProcessCtrlValues(&requests_, d->pnlCtl, 2), 0);
}

// An addition waits for its checker; approval writes both tables with the decision, in one
// block; a failed approval leaves the request pending; a refusal writes the decision alone.
TEST_F(MgntDialogs, RequestsAreDecidedInOneBlock)
{
    // Operator 2 makes the requests and operator 5 decides them later. The notes 7, 8 and 9 are
    // filed in this order and come up for decision in the same order.
    ActAs(QStringLiteral("2"));
    TNoteDlg* d = nullptr;
    for (const char* id : {"7", "8", "9"}) {
        d = Show(1, &official_);
        d->Fill(QString::fromLatin1(id), QStringLiteral("note"), QStringLiteral("1"), QString(), 20270104);
        ASSERT_EQ(Click(d->btnOk), QStringList{});
    }
    // Just note 1 from the setup: filing a request leaves the table itself alone.
    EXPECT_EQ(Scalar("select count(*) from tbanknote"), QStringLiteral("1"));
    // 112 is input flag 1 for an addition, check flag 1 for pending, and operator 2.
    EXPECT_EQ(Scalar("select group_concat(c_input_flag || c_check_flag || l_input_operator) from " + kNoteRequests),
              QStringLiteral("112,112,112"));
    // Note 7 is not in tbanknote yet; the pending request alone blocks a second addition of its
    // key.
    d = Show(1, &official_);
    d->Fill(QStringLiteral("7"), QStringLiteral("again"), QStringLiteral("1"), QString(), 20270104);
    EXPECT_EQ(Click(d->btnOk), QStringList{QStringLiteral("已存在该未复核记录")});

    // The maker's own approval: the back office refuses it.
    d = Show(5, &requests_);
    // In this mode btnOk refuses the request and btnCheck approves it. Clicking OK here is no
    // approval.
    EXPECT_EQ(d->btnOk->text(), QStringLiteral("复核拒绝(&N)"));
    EXPECT_TRUE(d->btnCheck->isVisible());
    EXPECT_FALSE(d->title->isEnabled()) << "a request is shown, not edited";
    // The refusal comes back as a box, and the dialog must not have written the note by then.
    const QStringList own = Click(d->btnCheck);
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(own.front().contains(QStringLiteral("不能复核自己录入的记录"))) << own.front().toStdString();
    EXPECT_EQ(Scalar("select count(*) from tbanknote where l_note_id = 7"), QStringLiteral("0"));

    ActAs(QStringLiteral("5"));
    d = Show(5, &requests_);
    // Operator 2's failed approval left request 7 pending, so it is still the oldest.
    ASSERT_EQ(d->id->GetValueText(), QStringLiteral("7"));
    EXPECT_EQ(Click(d->btnCheck), QStringList{});
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Title and amount joined from both tables: "note" and 1.
    EXPECT_EQ(Scalar("select a.vc_title || e.en_amount from tbanknote a join tbanknoteext e on e.l_note_id = a.l_note_id "
                     "where a.l_note_id = 7"),
              QStringLiteral("note1"));
    // The extension of 8 stands already: its approval fails whole.
    bo_.exec(QStringLiteral("insert into tbanknoteext values (8, 0, 'stray', 0)"));
    d = Show(5, &requests_);
    // Request 7 is decided and has left the list, which puts 8 in front.
    ASSERT_EQ(d->id->GetValueText(), QStringLiteral("8"));
    // The stray row has the same primary key, so the insert into tbanknoteext fails after the one
    // into tbanknote.
    EXPECT_EQ(Click(d->btnCheck).size(), 1);
    EXPECT_TRUE(d->isVisible());
    // No row of note 8 in tbanknote: the first insert must not outlive the failure of the second.
    // The dialog stays open, as the request is still undecided.
    EXPECT_EQ(Scalar("select count(*) from tbanknote where l_note_id = 8"), QStringLiteral("0"));
    // Refused.
    bo_.exec(QStringLiteral("delete from tbanknoteext where l_note_id = 8"));
    d = Show(5, &requests_);
    // Note 8 could be approved now that the stray row is gone; this click refuses it instead.
    EXPECT_EQ(Click(d->btnOk), QStringList{});
    // Accepted means that a decision was written, whichever it was. The missing note below tells a
    // refusal from an approval.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("select count(*) from tbanknote where l_note_id = 8"), QStringLiteral("0"));
    // Check flag and checker: 25 is note 7 approved by operator 5, 35 is note 8 refused by him,
    // and 10 is note 9, still pending with no checker.
    EXPECT_EQ(Scalar("select group_concat(c_check_flag || ifnull(l_check_operator, '')) from " + kNoteRequests),
              QStringLiteral("25,35,10"));
    // A decided request is not decided again.
    requests_.Close();
    // The changed query lists approved requests, which brings note 7 back into the dialog with its
    // decision already made.
    requests_.SetSQLText(
        requests_.SQLText().replace(QStringLiteral("b.c_check_flag = '1'"), QStringLiteral("b.c_check_flag = '2'")));
    d = Show(5, &requests_);
    EXPECT_EQ(Click(d->btnCheck), QStringList{QStringLiteral("该便笺记录已经确认,不能复核")});
}

// Modifying without a change under four-eyes closes with OK and files nothing; a change files
// a modification and invalidates the pending request in the same block.
TEST_F(MgntDialogs, AnUnchangedModificationWritesNothing)
{
    ActAs(QStringLiteral("2"));
    TNoteDlg* d = Show(2, &official_, true, QStringLiteral("0"));
    // No box and no error: an unchanged OK ends like a successful one, so the journal has to be
    // read to tell them apart.
    EXPECT_EQ(Click(d->btnOk), QStringList{});
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("select count(*) from " + kNoteRequests), QStringLiteral("0"));
    d = Show(2, &official_, true, QStringLiteral("0"));
    d->memo->setText(QStringLiteral("changed"));
    EXPECT_EQ(Click(d->btnOk), QStringList{});
    // 31 is a modification that is pending, followed by the new memo in the copy table.
    EXPECT_EQ(Scalar("select group_concat(t.c_input_flag || t.c_check_flag || e.vc_memo) from tcheck t join "
                     "tcheckbanknoteext e on e.l_input_no = t.l_input_no"),
              QStringLiteral("31changed"));
    // The table in force keeps the old memo until a checker approves.
    EXPECT_EQ(Scalar("select vc_memo from tbanknoteext where l_note_id = 1"), QStringLiteral("first"));
}

// A picker is a value control: it loads, gives its key, and a key picker is read-only.
TEST_F(MgntDialogs, APickerLoadsAndLocksAsAKey)
{
    // The picker is added once the dialog is already shown and loaded, so it has to be loaded by a
    // call of its own below.
    TNoteDlg* d = Show(2, &official_, false);
    auto* picker = new TBaseControl(d->pnlCtl);
    picker->setObjectName(QStringLiteral("bcStatus"));
    picker->SetItems({QStringLiteral("1|正常"), QStringLiteral("0|注销")});
    // Binds a second control to C_STATUS, next to the combo; which of the two answers for the
    // field is checked further down.
    SetHelpKeyword(picker, QStringLiteral("C_STATUS|0"));
    d->pnlCtl->layout()->addWidget(picker);
    // Operation 1 loads the controls from the current row and returns how many it handled: the
    // dialog's six, with the memo in the inner panel, plus the picker.
    EXPECT_EQ(d->ProcessCtrlValues(&official_, picker->parentWidget(), 1), 7);
    EXPECT_EQ(picker->GetValue(), QStringLiteral("1"));
    EXPECT_TRUE(picker->ReadOnly()) << "key flag 0: a key";
    // The picker now says 0 while the combo still says 1, so the two reads below cannot agree by
    // chance.
    picker->SetValue(QStringLiteral("0"));
    EXPECT_EQ(GetValueByField(QStringLiteral("c_status"), d->pnlCtl), QStringLiteral("1"))
        << "the first control of the field, the combo";
    // Reading through the control itself gives the picker's value, whatever other control shares
    // its field.
    EXPECT_EQ(GetControlValue(picker), QStringLiteral("0"));
}

// Continuous add: each addition is written, the dialog stays open for the next.
TEST_F(MgntDialogs, ContinuousAddStaysOpen)
{
    // Checking is off, so the additions go straight to the tables and can be counted there.
    TNoteDlg* d = Show(1, &official_, false);
    d->FContinuousAdd = true;
    // Both notes go through the same dialog; it is not shown again between them.
    for (const char* id : {"7", "8"}) {
        d->Fill(QString::fromLatin1(id), QStringLiteral("n"), QStringLiteral("1"), QString(), 20270104);
        ASSERT_EQ(Click(d->btnOk), QStringList{});
    }
    EXPECT_TRUE(d->isVisible());
    // One call of PrepareNextAdd for each of the two additions written.
    EXPECT_EQ(d->nextAdds, 2);
    // Note 1 from the setup and the two added here.
    EXPECT_EQ(Scalar("select count(*) from tbanknote"), QStringLiteral("3"));
}

// The condition dialog of the notes.
class TNoteQry : public TfrmBaseMgntQryTemplateEx {
public:
    // A help keyword starts with field and operator. An empty operator is filled in by the control
    // class: the combo gives "=" and the check combo "IN". The third part tells text from number:
    // 1 quotes the value as in '0', and 0 leaves it bare as in 20270104.
    TNoteQry()
    {
        auto* form = new QFormLayout(pnlCtl);
        const auto add = [&](QWidget* c, const char* key) {
            SetHelpKeyword(c, QString::fromUtf8(key));
            form->addRow(QString::fromLatin1(key).section(QLatin1Char('|'), 0, 0), c);
        };
        add(title = new TKwEdit(pnlCtl), "VC_TITLE|LIKE|1|0");
        add(amount = new TKwEdit(pnlCtl), "en_amount|>=|0");
        amount->SetKind(TKwEditKind::keNumeric);
        // The thousands separators belong to the display: 1,234.50 goes into the condition as
        // 1234.50.
        amount->CommaUsed = true;
        amount->SetNumericPrec(2);
        add(status = new TKwComboBox(pnlCtl), "c_status||1");
        // The first item has an empty value, so choosing 全部 adds no condition on the status.
        status->addItems({QStringLiteral("|全部"), QStringLiteral("1|正常"), QStringLiteral("0|注销")});
        add(flags = new Tkwcheckcombo(pnlCtl), "vc_memo||2|1");
        flags->SetItems({QStringLiteral("a|甲"), QStringLiteral("b|乙"), QStringLiteral("c|丙")});
        add(date = new TKwDateTimePicker(pnlCtl), "l_date|<=|0");
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The tick decides whether the date counts. It starts off, since a date control has no
        // empty value to stand for "no condition".
        date->SetShowCheckbox(true);
        date->SetChecked(false);
        // A check box has no empty state either and gives '0' when unticked, which is why an
        // untouched dialog still yields c_active|=|'0'.
        add(active = new TKwCheckBox(QString(), pnlCtl), "c_active|=|1");
    }
    TKwEdit *title, *amount;
    TKwComboBox* status;
    Tkwcheckcombo* flags;
    TKwDateTimePicker* date;
    TKwCheckBox* active;
};

// Builds on the record dialog's fixture, so a test can file a request first and then query for it
// with the same tables.
class MgntQueryDialog : public MgntDialogs {
protected:
    // Mode 0 sets conditions for the list in force and 3 those of the check tab. The previous
    // dialog is destroyed here, so a pointer from an earlier Open must not be used afterwards.
    TNoteQry* Open(int Mode, const QString& Condition = QString())
    {
        qry_ = std::make_unique<TNoteQry>();
        qry_->FMode = Mode;
        qry_->FCaption = QStringLiteral("便笺");
        qry_->FConfigKey = QStringLiteral("fmNote");
        qry_->FConditionText = Condition;
        qry_->FTableParams = NoteTables();
        qry_->show();
        QApplication::processEvents();
        return qry_.get();
    }
    void TearDown() override
    {
        // The condition dialog goes before the base drops the skin and the desk.
        qry_.reset();
        MgntDialogs::TearDown();
    }
    std::unique_ptr<TNoteQry> qry_;
};

// Each control class gives its item; the text applied gives the controls back.
TEST_F(MgntQueryDialog, ConditionsPerControlClassAndBack)
{
    TNoteQry* q = Open(0);
    EXPECT_EQ(q->lblTitle->text(), QStringLiteral("设置查询条件"));
    EXPECT_EQ(q->lblTitleDetail->text(), QStringLiteral("设置便笺的详细查询条件"));
    EXPECT_FALSE(q->pnlCtlPlus->isVisible());
    EXPECT_EQ(q->CollectConditions(q->pnlClient), QStringLiteral("c_active|=|'0'"))
        << "an unticked date and empty values give nothing";
    q->title->setText(QStringLiteral("It's"));
    q->amount->setText(QStringLiteral("1,234.50"));
    q->status->SetValue(QStringLiteral("0"));
    // Takes the keys a and c, while the condition below carries their labels 甲 and 丙.
    q->flags->SetCheckedValues(QStringLiteral("ac"));
    q->date->setDate(QDate(2027, 1, 4));
    q->date->SetChecked(true);
    q->active->setChecked(true);
    const QString text = q->CollectConditions(q->pnlCtl);
    // The items follow the order of the controls. The LIKE item compares in lower case on both
    // sides and doubles the quote, so It's becomes 'it''s' under lower(VC_TITLE).
    EXPECT_EQ(text, QStringLiteral("lower(VC_TITLE)|LIKE|'it''s'^en_amount|>=|1234.50^c_status|=|'0'^vc_memo|IN|'甲','丙'^"
                                   "l_date|<=|20270104^c_active|=|'1'"));
    // Unquoted, a text is no number: it goes as a literal.
    q->amount->setText(QStringLiteral("1;drop"));
    EXPECT_TRUE(q->CollectConditions(q->pnlCtl).contains(QStringLiteral("en_amount|>=|'1;drop'")));

    TNoteQry* back = Open(0, text);
    // The condition text holds the lowered value, so the capital of "It's" is lost on the way
    // back.
    EXPECT_EQ(back->title->text(), QStringLiteral("it's"));
    EXPECT_EQ(back->status->GetValue(), QStringLiteral("0"));
    // Collecting again must give the very same text; matching a condition to a saved favourite
    // relies on such a stable form.
    EXPECT_EQ(back->CollectConditions(back->pnlCtl), text);
    // Ctrl+Z in an edit empties them all.
    back->activateWindow();
    // The key is sent to the title alone, yet status, list, amount and date are emptied with it.
    // The check box falls back to unticked and still gives its item.
    QTest::keyClick(back->title, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(back->CollectConditions(back->pnlCtl), QStringLiteral("c_active|=|'0'"));
    EXPECT_EQ(back->status->GetValue(), QString());
}

// The check tab adds its four conditions: ticked states 1 and 3 as one quoted list.
TEST_F(MgntQueryDialog, TheCheckTabsConditions)
{
    // A request of operator 2 has to exist first, so that the check tab has an input operator to
    // offer.
    ActAs(QStringLiteral("2"));
    TNoteDlg* d = Show(1, &official_);
    d->Fill(QStringLiteral("7"), QStringLiteral("n"), QStringLiteral("1"), QString(), 20270104);
    ASSERT_EQ(Click(d->btnOk), QStringList{});
    TNoteQry* q = Open(3);
    EXPECT_TRUE(q->pnlCtlPlus->isVisible());
    // Derived from the first table of the parameters: the leading t of tbanknote gives way to
    // TCHECK.
    EXPECT_EQ(q->FCheckTableName, QStringLiteral("TCHECKbanknote"));
    // One entry, for operator 2, who filed the request above; the item starts with his number as
    // its value.
    EXPECT_EQ(q->chkcboInputOperator->Items().size(), 1);
    EXPECT_TRUE(q->chkcboInputOperator->Items().value(0).startsWith(QStringLiteral("2|")));
    q->chkcboCheckStatus->SetCheckedValues(QStringLiteral("1,3"));
    q->chkcboInputOperator->SetCheckedValues(QStringLiteral("2"));
    QString text;
    q->BuildConditions(text);
    // The check conditions come before those of the dialog's own controls. The states are quoted
    // because the flag is a character, while the operator number goes bare.
    EXPECT_EQ(text, QStringLiteral("c_check_flag|in|'1','3'^l_input_operator|in|2^c_active|=|'0'"));
    // The same text opened for the list in force: its check condition must not come out again
    // there.
    TNoteQry* official = Open(0, text);
    QString none;
    official->BuildConditions(none);
    EXPECT_FALSE(none.contains(QStringLiteral("c_check_flag")));
}

// Favourites: saved with their items, overwritten under their name keeping the default flag,
// renamed, refused when nothing changed or the name is taken, the default set and removed.
TEST_F(MgntQueryDialog, FavouritesSavedOverwrittenRenamedAndDefault)
{
    TNoteQry* q = Open(0);
    // Opens the favourites panel; the button's text turns to show that the next click closes it.
    q->spbFav->click();
    EXPECT_EQ(q->spbFav->text(), QStringLiteral("定制<<"));
    EXPECT_TRUE(q->pnlFavorite->isVisible());
    q->title->setText(QStringLiteral("a"));
    q->chkFavSave->setChecked(true);
    // An empty name stops the saving and keeps the dialog open, so the same dialog can go on with
    // a proper name.
    q->cboFavorite->setEditText(QString());
    EXPECT_EQ(Click(q->btnOk), QStringList{QStringLiteral("保存条件失败: 名称不能为空")});
    EXPECT_TRUE(q->isVisible());
    q->cboFavorite->setEditText(QStringLiteral("甲"));
    EXPECT_EQ(Click(q->btnOk), QStringList{QStringLiteral("保存条件成功")});
    const QString first = Scalar("select l_config_id from ttemplatequeryconfig where vc_config_name = '甲'");
    ASSERT_FALSE(first.isEmpty());

    // Made the default, then overwritten with a new condition: still the default.
    q = Open(0);
    ASSERT_EQ(q->cboFavorite->currentText(), QString()) << "the empty condition is no favourite";
    // Setting the index from code is not a user's choice, so the handler for choosing a favourite
    // is called directly after it.
    q->cboFavorite->setCurrentIndex(0);
    q->cboFavoriteSelect();
    EXPECT_EQ(q->title->text(), QStringLiteral("a"));
    EXPECT_EQ(Click(q->spbDefault), QStringList{QStringLiteral("设置默认条件成功")});
    EXPECT_EQ(Scalar("select c_default from ttemplatequeryconfig where vc_config_name = '甲'"), QStringLiteral("1"));
    q->title->setText(QStringLiteral("b"));
    q->chkFavSave->setChecked(true);
    QStringList seen;
    // Set up before the click, because the boxes come up while it runs. Click() will not do here:
    // it refuses boxes, and the overwriting has to be confirmed.
    testing_support::AnswerBoxes(&seen, 2, q);
    q->btnOk->click();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("已存在该条件名称,确定覆盖吗?"), QStringLiteral("保存条件成功")}));
    // Read as 2 items, default flag 1, and the values 'b' of the title and '0' of the check box.
    EXPECT_EQ(Scalar("select count(*) || c_default || group_concat(b.vc_config_value) from ttemplatequeryconfig a join "
                     "ttemplatefieldinfo b on b.l_config_id = a.l_config_id where a.vc_config_name = '甲'"),
              QStringLiteral("21'b','0'"));
    // Overwriting gives the favourite a new number, so a number kept from before no longer finds
    // it. The default flag has to be carried over to the new row.
    EXPECT_NE(Scalar("select l_config_id from ttemplatequeryconfig where vc_config_name = '甲'"), first);

    // The same condition under its own name: nothing to do; under another: renamed.
    q = Open(0, QStringLiteral("lower(VC_TITLE)|LIKE|'b'^c_active|=|'0'"));
    EXPECT_EQ(q->cboFavorite->currentText(), QStringLiteral("甲")) << "the list's condition is the favourite";
    q->chkFavSave->setChecked(true);
    // Name and condition both match the saved favourite, so there is nothing to write.
    EXPECT_EQ(Click(q->btnOk), QStringList{QStringLiteral("保存条件失败: 未做修改")});
    // The condition is already saved as 甲, so a new name for it offers a renaming and adds no
    // second favourite.
    q->cboFavorite->setEditText(QStringLiteral("乙"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2, q);
    q->btnOk->click();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("已存在对应的条件,确定修改为当前名称吗?"), QStringLiteral("保存条件成功")}));
    // One row with the new name and flag 1: the old name is gone and the default survived the
    // renaming.
    EXPECT_EQ(Scalar("select group_concat(vc_config_name || c_default) from ttemplatequeryconfig where c_config_type = "
                     "'2'"),
              QStringLiteral("乙1"));
    // Removed as the default, then deleted.
    q = Open(0);
    q->cboFavorite->setCurrentIndex(0);
    q->cboFavoriteSelect();
    // For the default favourite the same button removes the flag, so what its click does depends
    // on the favourite chosen.
    EXPECT_EQ(q->spbDefault->text(), QStringLiteral("取消默认"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1, q);
    q->spbDefault->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("取消默认条件成功")});
    // The flag goes back to '2'; the favourite itself stays until it is deleted below.
    EXPECT_EQ(Scalar("select c_default from ttemplatequeryconfig where c_config_type = '2'"), QStringLiteral("2"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1, q);
    q->spbDelete->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("删除条件成功")});
    // The items go with their favourite, so no rows are left behind under its number, and the
    // combo is emptied as well.
    EXPECT_EQ(Scalar("select count(*) from ttemplatefieldinfo"), QStringLiteral("0"));
    EXPECT_EQ(q->cboFavorite->count(), 0);
}

}  // namespace
