// The schema services over scripted replies (what is sent and what comes back into the
// records), then through the back office's own handlers with the real bytes: who may add,
// change and drop what.
#include "orders/quick/quickentrustservice.h"
#include "orders/quick/quickentrustpublic.h"

#include "orders/services/send/tests/senddesk.h"

#include "backoffice/core/database.h"

#include <QVariant>

using namespace orders;

namespace {

// Checks the schema services at two levels. Scripted replies show when a call is sent, which
// return code it gives and whether the reply is copied into the caller's records. The real
// handlers then add, change, refuse and delete schemas, with the database read directly to see
// what was kept. A last test, which needs no back office, converts hot keys between number, text
// and key sequence. The return code alone does not tell whether a row was accepted, so tests also
// look at the failure text, the records or the tables.
class QuickServiceTest : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        RefreshMemStore(QStringLiteral("topfundright,tcombi,tasset"));
    }
    // Counts over the whole journal, so a caller who wants the calls of one case has to clear the
    // journal first.
    int Calls(const char* service)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String(service);
        return n;
    }
    // A reply of rows "ErrCode|l_rapid_id|vc_rapid_no" for the service.
    void Script(const char* service, const QStringList& rows)
    {
        // Turns a row such as "0|41|S41" into ["0", 41, "S41", "600000SS"]. The id goes in without
        // quotes because its field is declared as an integer. A row must have three parts, since
        // the code indexes them unchecked.
        QStringList json;
        for (const QString& r : rows) {
            const QStringList c = r.split(QLatin1Char('|'));
            json << QStringLiteral("[\"%1\", %2, \"%3\", \"600000SS\"]").arg(c[0], c[1], c[2]);
        }
        bo_.office().loadScript(QStringLiteral(R"({"services": {"%1": {"reply": {"datasets": [{"name": "",
            "fields": [{"name": "ErrCode", "type": "S", "width": 8}, {"name": "l_rapid_id", "type": "I"},
                       {"name": "vc_rapid_no", "type": "S", "width": 32}, {"name": "vc_inter_code", "type": "S", "width": 16}],
            "rows": [%2]}]}}}})")
                                    .arg(QString::fromLatin1(service), json.join(QLatin1Char(',')))
                                    .toUtf8());
    }
    // A record the back office accepts as it stands, with a fixed price of 6.05 and an amount of
    // 300. Tests change only what they are about, so a refusal can be put down to that change.
    static TFutureQuickConf Conf(int id, const char* number)
    {
        TFutureQuickConf c;
        c.l_rapid_id = id;
        // Operator 2 is the one the handlers accept here; records or schemas under operator 3
        // count as somebody else's.
        c.l_operator_no = 2;
        c.vc_rapid_no = QString::fromLatin1(number);
        c.vc_inter_code = QStringLiteral("600028SS");
        c.c_entrust_direction = QStringLiteral("1");
        c.c_price_type = QStringLiteral("0");
        c.c_price_mode = QStringLiteral("1");
        c.c_price_level = QStringLiteral("0");
        c.en_price = 6.05;
        c.en_amount = 300;
        c.en_amount_inc = 100;
        c.c_visible = QStringLiteral("1");
        c.c_rapid_type = QStringLiteral("1");
        return c;
    }
    static TFutureQuickAccountIn Account(int fund, int asset)
    {
        TFutureQuickAccountIn a;
        a.l_fund_id = fund;
        a.l_asset_id = asset;
        return a;
    }
};

// Reads the return codes off a table: -1 when the input keeps the call from being sent, -4 when
// the number of reply rows does not fit the number of records, 1 when the call itself fails, 2
// when an account row is refused, and 0 otherwise.
TEST_F(QuickServiceTest, SchemaConfAndAccountCallsOverScriptedReplies)
{
    struct Case {
        const char* name;
        const char* service;
        int confs;          // records sent (ids 7, 8, 9; numbers "S7", ...)
        int accounts;       // for the schema and account services
        QStringList reply;  // scripted rows; empty: the call fails
        int expect;
        int calls;                 // of the service
        QList<int> idsAfter;       // l_rapid_id of the records afterwards
        QStringList numbersAfter;  // vc_rapid_no afterwards
    };
    // With one record S7 and the reply "0|41|S41", the add returns 0 and the record becomes 41 and
    // S41. With "5|41|S41" it also returns 0, yet the record stays 7 and S7. For the conf service
    // both rows are copied back, including the one with ErrCode 3.
    const Case cases[] = {
        {"two schemas send nothing", "svc_rapidtrade_schema", 2, 1, {"0|41|S41"}, -1, 0, {7, 8}, {"S7", "S8"}},
        {"no account sends nothing", "svc_rapidtrade_schema", 1, 0, {"0|41|S41"}, -1, 0, {7}, {"S7"}},
        {"ErrCode 0 takes the stored row", "svc_rapidtrade_schema", 1, 2, {"0|41|S41"}, 0, 1, {41}, {"S41"}},
        {"ErrCode 5 leaves the record", "svc_rapidtrade_schema", 1, 2, {"5|41|S41"}, 0, 1, {7}, {"S7"}},
        {"two rows for one schema", "svc_rapidtrade_schema", 1, 1, {"0|41|S41", "0|42|S42"}, -4, 1, {7}, {"S7"}},
        {"a failed schema call", "svc_rapidtrade_schema", 1, 1, {}, 1, 1, {7}, {"S7"}},
        {"confs read row by row", "svc_rapidtrade_conf", 2, 0, {"0|41|S41", "3|42|S42"}, 0, 1, {41, 42}, {"S41", "S42"}},
        {"two rows for three confs",
         "svc_rapidtrade_conf",
         3,
         0,
         {"0|41|S41", "0|42|S42"},
         -4,
         1,
         {7, 8, 9},
         {"S7", "S8", "S9"}},
        {"no conf sends nothing", "svc_rapidtrade_conf", 0, 0, {"0|41|S41"}, -1, 0, {}, {}},
        {"accounts all taken", "svc_rapidtrade_account", 0, 2, {"0|0|x", "0|0|y"}, 0, 1, {}, {}},
        {"an account row refused", "svc_rapidtrade_account", 0, 2, {"0|0|x", "9|0|y"}, 2, 1, {}, {}},
        {"no account row sends nothing", "svc_rapidtrade_account", 0, 0, {"0|0|x"}, -1, 0, {}, {}},
        {"a failed account call", "svc_rapidtrade_account", 0, 1, {}, 1, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is shared by the cases, so it is emptied here to make the count below that
        // of this case alone.
        bo_.office().journal().clear();
        // An empty reply list asks for a call that fails as a whole, which is different from a
        // reply whose rows carry an error code.
        if (c.reply.isEmpty())
            bo_.office().loadScript(QStringLiteral(R"({"services": {"%1": {"fail": {"code": 7, "text": "柜台未连接"}}}})")
                                        .arg(QString::fromLatin1(c.service))
                                        .toUtf8());
        else
            Script(c.service, c.reply);
        std::vector<TFutureQuickConf> confs;
        // The bytes behind constData() live until the end of this statement, which is long enough
        // because Conf copies them into a QString.
        for (int i = 0; i < c.confs; ++i)
            confs.push_back(Conf(7 + i, QStringLiteral("S%1").arg(7 + i).toLatin1().constData()));
        std::vector<TFutureQuickAccountIn> accounts;
        for (int i = 0; i < c.accounts; ++i)
            accounts.push_back(Account(1, 11 + i));
        int rc = 0;
        // The service name in the table selects the function under test, so a new case needs a
        // name handled here; anything else ends up in the account deletion.
        if (QLatin1String(c.service) == u"svc_rapidtrade_schema")
            rc = AddQuickSchema(confs, accounts);
        else if (QLatin1String(c.service) == u"svc_rapidtrade_conf")
            rc = DeleteQuickConfs(confs);
        else
            rc = DeleteQuickAccounts(accounts);
        EXPECT_EQ(rc, c.expect);
        EXPECT_EQ(Calls(c.service), c.calls);
        // Gathers the ids and numbers after the call. On a failed call or a row mismatch they must
        // be exactly those sent, with no part of the reply copied in.
        QList<int> ids;
        QStringList numbers;
        for (const TFutureQuickConf& r : confs) {
            ids << r.l_rapid_id;
            numbers << r.vc_rapid_no;
        }
        EXPECT_EQ(ids, c.idsAfter);
        EXPECT_EQ(numbers, c.numbersAfter);
    }
}

// The handlers: an add gets a new schema number and keeps the accounts, a modify replaces them,
// a number is the operator's once per desk, a unit he may not trade and another's schema are
// refused, and a delete takes the accounts along.
TEST_F(QuickServiceTest, BackOfficeKeepsSchemasToTheirOwnerAndHisUnits)
{
    // Id 0 marks a schema not stored yet; the back office assigns the number and the call writes
    // it into the record.
    std::vector<TFutureQuickConf> add{Conf(0, "T01")};
    // Composed of Ctrl 0x4000, Shift 0x2000 and 0x41 for 'A'. It must survive the trip to the back
    // office and back unchanged.
    add.front().l_hot_key = 0x6041;
    ASSERT_EQ(AddQuickSchema(add, {Account(1, 11), Account(1, 12)}), 0);
    const int id = add.front().l_rapid_id;
    EXPECT_GT(id, 103) << "a number past the seeded schemas";
    EXPECT_EQ(add.front().ErrCode, 0) << add.front().ErrMsg.toStdString();
    EXPECT_EQ(add.front().l_hot_key, 0x6041);
    EXPECT_EQ(QuickHotKeyToText(add.front().l_hot_key), QStringLiteral("Ctrl + Shift + A"));
    const auto count = [this](const QString& sql) { return bo_.office().database().scalar(sql).toInt(); };
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = %1").arg(id)), 2);

    // A copy of the record as the add left it, so it carries the new id that tells the back office
    // which schema to change.
    std::vector<TFutureQuickConf> modify{add.front()};
    modify.front().en_amount = 500;
    // Sends unit 12 alone although 11 and 12 are stored. One remaining row shows that the list
    // replaces the old one and is not merged into it.
    ASSERT_EQ(ModifyQuickSchema(modify, {Account(1, 12)}), 0);
    EXPECT_EQ(modify.front().ErrCode, 0) << modify.front().ErrMsg.toStdString();
    EXPECT_DOUBLE_EQ(modify.front().en_amount, 500);
    EXPECT_EQ(count(QStringLiteral("select l_asset_id from trapidtradeaccount where l_rapid_id = %1").arg(id)), 12);
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = %1").arg(id)), 1);

    struct Refusal {
        const char* name;
        TFutureQuickConf conf;
        std::vector<TFutureQuickAccountIn> accounts;
        bool modify;
        const char* text = nullptr;  // the refusal the record comes back with, where it names one
    };
    TFutureQuickConf duplicate = Conf(0, "T01");
    TFutureQuickConf foreign = Conf(0, "T02");
    foreign.l_operator_no = 3;
    // Written straight into the table, since the service refuses to add a schema in another
    // operator's name.
    bo_.exec(QStringLiteral("insert into trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, "
                            "c_entrust_direction, c_rapid_type) values (900, 3, 'L1', '600000SS', '1', '1')"));
    // The record itself names operator 2 but points at schema 900, which belongs to operator 3.
    // The refusal has to come from the stored owner.
    TFutureQuickConf othersSchema = Conf(900, "L1");
    // Figures no schema editor lets through, on a new schema and on his own stored one.
    const auto figures = [](TFutureQuickConf c, const char* mode, double price, double amount) {
        c.c_price_mode = QString::fromLatin1(mode);
        c.en_price = price;
        c.en_amount = amount;
        return c;
    };
    // The same wrong figure is tried under different price modes: -5 is refused as a price in mode
    // "3", and -1e300 in mode "2", where a small negative offset would be in order. The last entry
    // modifies a stored schema, to show that changes are checked as well as additions.
    const Refusal refusals[] = {
        {"the same number again", duplicate, {Account(1, 11)}, false},
        {"a unit without trading right", Conf(0, "T03"), {Account(2, 21)}, false},
        {"a unit of another fund", Conf(0, "T04"), {Account(2, 11)}, false},
        {"in another operator's name", foreign, {Account(1, 11)}, false},
        {"another operator's schema", othersSchema, {Account(1, 11)}, true},
        {"a negative amount", figures(Conf(0, "T05"), "1", 6.05, -5), {Account(1, 11)}, false, "方案委托数量[-5]无效"},
        {"no amount", figures(Conf(0, "T06"), "1", 6.05, 0), {Account(1, 11)}, false, "方案委托数量[0]无效"},
        {"an absurd amount", figures(Conf(0, "T07"), "1", 6.05, 1e300), {Account(1, 11)}, false, "方案委托数量[1e+300]无效"},
        {"an absurd price", figures(Conf(0, "T08"), "1", 1e300, 300), {Account(1, 11)}, false, "方案委托价格[1e+300]无效"},
        {"a negative market price", figures(Conf(0, "T10"), "3", -5, 300), {Account(1, 11)}, false, "方案委托价格[-5]无效"},
        {"an absurd offset",
         figures(Conf(0, "T11"), "2", -1e300, 300),
         {Account(1, 11)},
         false,
         "方案委托价格[-1e+300]无效"},
        {"his own schema at a negative amount",
         figures(modify.front(), "1", 6.05, -5),
         {Account(1, 12)},
         true,
         "方案委托数量[-5]无效"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Counted anew in each pass, so a row that slipped in during one case does not make the
        // following ones fail too.
        const int before = count(QStringLiteral("select count(*) from trapidtradeconf"));
        std::vector<TFutureQuickConf> confs{r.conf};
        QString failure;
        // Returns 0 even though the row is refused, because the call itself was answered. The
        // reason is found in the failure text and in the unchanged tables.
        ASSERT_EQ(r.modify ? ModifyQuickSchema(confs, r.accounts, &failure) : AddQuickSchema(confs, r.accounts, &failure),
                  0);
        // A refused row leaves the record as sent and the tables as they were.
        EXPECT_EQ(confs.front().l_rapid_id, r.conf.l_rapid_id);
        EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeconf")), before);
        // Cases without a text are checked only for an unchanged record and table count.
        if (r.text) {
            EXPECT_EQ(failure, QString::fromUtf8(r.text));
        }
    }
    // The refused change asked for an amount of -5. The stored schema still has the 500 from the
    // accepted change and the price of 6.05.
    EXPECT_EQ(
        bo_.office()
            .database()
            .scalar(QStringLiteral("select en_amount || '/' || en_price from trapidtradeconf where l_rapid_id = %1").arg(id))
            .toString()
            .toStdString(),
        "500/6.05");
    // The refused record carried 600028SS, so finding 600000SS shows that the other operator's row
    // was not overwritten.
    EXPECT_EQ(
        bo_.office().database().scalar(QStringLiteral("select vc_inter_code from trapidtradeconf where l_rapid_id = 900")),
        QVariant(QStringLiteral("600000SS")));
    // The refused change also named unit 11, which must not have been attached to the schema.
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = 900")), 0);

    // Dropping: his own unit goes, another's schema stays whole.
    bo_.exec(QStringLiteral("insert into trapidtradeaccount values (900, 1, 11)"));
    QString failure;
    EXPECT_EQ(RemoveSchemaUnits(900, QStringLiteral("11"), &failure), 2) << "the row's refusal is no drop";
    EXPECT_TRUE(failure.startsWith(QStringLiteral("删除方案单元失败：方案[900]不存在或不属于操作员")))
        << failure.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = 900")), 1);
    // The return code is 0 here too, so the row count in the next check is what shows that the
    // schema was kept.
    EXPECT_EQ(DeleteQuickSchema(900), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeconf where l_rapid_id = 900")), 1);
    // Unit 12 was the last account of the schema. Dropping it empties the account list but leaves
    // the schema, which is deleted separately below.
    EXPECT_EQ(RemoveSchemaUnits(id, QStringLiteral("12")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = %1").arg(id)), 0);
    ASSERT_EQ(DeleteQuickSchema(id), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from trapidtradeconf where l_rapid_id = %1").arg(id)), 0);
}

// Runs three conversions on the same rows: number to text, number to key sequence, and sequence
// back to number. The last one proves that nothing is lost on the way.
TEST(QuickHotKey, TextAndKeySequence)
{
    struct Case {
        int shortcut;
        const char* text;
        QKeySequence sequence;
    };
    // The high bits are the modifiers and the low byte is the key: 0x8031 is Alt 0x8000 plus 0x31
    // for '1', and 0xE041 is Alt, Ctrl and Shift plus 0x41 for 'A'. In 0x2070 the low byte 0x70 is
    // F1, not a character. Zero gives an empty text and an empty sequence.
    const Case cases[] = {
        {0, "", QKeySequence()},
        {0x6041, "Ctrl + Shift + A", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {0x4042, "Ctrl + B", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {0x8031, "Alt + 1", QKeySequence(Qt::ALT | Qt::Key_1)},
        {0xE041, "Ctrl + Shift + Alt + A", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_A)},
        {0x2070, "Shift + F1", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuickHotKeyToText(c.shortcut), QString::fromLatin1(c.text));
        EXPECT_EQ(QuickHotKeyToSequence(c.shortcut), c.sequence);
        EXPECT_EQ(QuickHotKeyFromSequence(c.sequence), c.shortcut);
    }
}

}  // namespace
