// The model templates changed as a station would, bypassing the template window: statements
// through the query gate and the weight and import services, each held to the owner rule
// (own company; personal templates only by their owner; company ones only with right "4" of
// menu 5500).

#include "backoffice/core/backoffice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orders;

// One security line of a request. Both builders below take the same rows, so a case can send
// identical weights through the weight services or through the import. interCode is read as
// Latin-1, so it has to stay plain ASCII, such as "600000SS".
struct Weight {
    int paramId;
    const char* interCode;
    double ratio;
};

// Builds the request of the two weight services as a pack with three columns. All columns are
// declared before the first value is set, because FindField looks them up by name for each row.
QByteArray WeightRequest(const std::vector<Weight>& rows)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_param_id");
    p.AddStrField("vc_inter_code", 8);
    p.AddFloatField("en_ratio", 8);
    bool first = true;
    for (const Weight& w : rows) {
        // PostRow closes the row filled before it, so it runs between rows and not ahead of the
        // first: two weights make one call, and EndPack ends the last row.
        if (!first)
            p.PostRow();
        first = false;
        p.FindField("l_param_id")->SetValue(w.paramId);
        p.FindField("vc_inter_code")->SetValue(QString::fromLatin1(w.interCode));
        p.FindField("en_ratio")->SetValue(w.ratio);
    }
    p.EndPack();
    // The length is passed because a pack is binary and may hold zero bytes. QByteArray copies the
    // buffer here, which matters since p is destroyed on return.
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// Builds the import request from whole TCLASSPOOLIMP records in a named dataset. The action is
// repeated in each row; the tests use "1" to append and "2" to replace.
QByteArray ImportRequest(const std::vector<Weight>& rows, const char* action)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddDataset(QStringLiteral("TCLASSPOOL"));
    TObjectRowPacker packer(&p, TCLASSPOOLIMP(), 12);
    for (const Weight& w : rows) {
        // A new record for each row, so nothing set for one security carries over to the next.
        TCLASSPOOLIMP r;
        r.l_param_id = w.paramId;
        r.vc_inter_code = QString::fromLatin1(w.interCode);
        r.en_ratio = w.ratio;
        r.c_action = QString::fromLatin1(action);
        packer.Put(r);
    }
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// GoogleTest constructs the fixture anew for each test, so each test works with its own bo_ and
// does not build on what the other one changed.
class ModelTemplates : public ::testing::Test {
protected:
    // The refusal text of the reply; empty when it went through.
    QString Call(qint64 caller, const char* service, const QByteArray& request)
    {
        // The query gate and the services differ both ways: EXECSQL takes a STRING request and
        // answers in text, the others take a CARRAY and answer with a pack.
        const bool gate = qstrcmp(service, "EXECSQL") == 0;
        const ServiceReply reply = bo_.services().find(QString::fromLatin1(service))(
            testing_support::RequestAs(caller, QString::fromLatin1(service), request, gate ? "STRING" : "CARRAY"));
        // The suffix keeps the result from being empty even when the failed reply carries no data,
        // so a failed call cannot pass for one that went through.
        if (reply.outcome != ServiceReply::Outcome::Success)
            return GbkDecode(reply.data) + QStringLiteral("(failed)");
        if (gate) {
            const QString text = GbkDecode(reply.data);
            // In a successful gate reply only text with "ORA-" counts as a refusal; anything else
            // becomes the empty string. The "UNIQUE" case therefore needs more than that word in
            // such a reply.
            return text.contains(QStringLiteral("ORA-")) ? text : QString();
        }
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        // Moves to the first row, which has to happen before its fields are read.
        in.Next();
        return in.FindField("ErrCode")->AsInteger() == 0 ? QString() : in.FindField("ErrMsg")->AsString();
    }
    // The template's securities and weights, "code=ratio;" in code order.
    QString Lines(int paramId)
    {
        // Each line holds both numbers, as in "600000SS=0.25/0.25;": en_ratio, then
        // en_stock_power. QString::number drops trailing zeros, so 1.0 reads "1". A template
        // without securities gives an empty string.
        QString out;
        Statement st = bo_.office().database().prepare(QStringLiteral(
            "select vc_inter_code, en_ratio, en_stock_power from tcombidetailparam where l_param_id = ? order by 1"));
        st.bindAll({paramId});
        while (st.step())
            out += st.text(0) + QLatin1Char('=') + QString::number(st.real(1)) + QLatin1Char('/') +
                   QString::number(st.real(2)) + QLatin1Char(';');
        return out;
    }
    testing_support::BackOfficeFixture bo_;
};

// Company template 1 ("银行蓝筹"), chenjie's personal template 2; admin holds "1234" on 5500,
// chenjie "24", zhangwei "12", lina nothing.
TEST_F(ModelTemplates, StationsChangeOnlyTheTemplatesTheOwnerRuleGives)
{
    using testing_support::GateRequest;
    struct Case {
        const char* what;
        qint64 caller;
        const char* service;
        QByteArray request;
        const char* refusal;  // nullptr: it goes through
    };
    // Callers are operator numbers: 2 is zhangwei, 3 lina, 5 chenjie, and 0 stands for nobody
    // logged in. An l_operator_no of -1 marks a company template. Some cases fail for reasons
    // other than ownership: template 903 is chenjie's own and in his own company, but its name is
    // already taken.
    const Case cases[] = {
        {"zhangwei renames the company template", 2, "EXECSQL",
         GateRequest("update tcombibaseparam set vc_model_name = 'x' where l_param_id = 1", 0), "ORA-01031"},
        {"zhangwei takes chenjie's template over", 2, "EXECSQL",
         GateRequest("update tcombibaseparam set l_operator_no = 2 where l_param_id = 2", 0), "ORA-01031"},
        {"chenjie gives his template to zhangwei", 5, "EXECSQL",
         GateRequest("update tcombibaseparam set l_operator_no = 2 where l_param_id = 2", 0), "ORA-01031"},
        {"zhangwei deletes chenjie's securities", 2, "EXECSQL",
         GateRequest("delete from tcombidetailparam where l_param_id = 2", 0), "ORA-01031"},
        {"zhangwei adds a company template", 2, "EXECSQL",
         GateRequest("insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no) values "
                     "(900, 'z', -1, 1)",
                     0),
         "ORA-01031"},
        {"zhangwei adds a template in chenjie's name", 2, "EXECSQL",
         GateRequest("insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no) values "
                     "(901, 'z', 5, 1)",
                     0),
         "ORA-01031"},
        {"chenjie adds a template named like the company's", 5, "EXECSQL",
         GateRequest("insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no) values "
                     "(903, '银行蓝筹', 5, 1)",
                     0),
         "UNIQUE"},
        {"chenjie adds a template to another company", 5, "EXECSQL",
         GateRequest("insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no) values "
                     "(902, 'z', 5, 2)",
                     0),
         "ORA-01031"},
        {"zhangwei weighs the company template", 2, "svc_combimodelstockupdate", WeightRequest({{1, "600000SS", 1.0}}),
         "没有对公司级模板操作的权限!"},
        {"zhangwei weighs chenjie's template", 2, "svc_combimodelstockinsert", WeightRequest({{2, "600000SS", 1.0}}),
         "不能对其它操作员的模板进行操作!"},
        {"zhangwei imports into chenjie's template", 2, "svc_classpoolimp", ImportRequest({{2, "600036SS", 1}}, "2"),
         "不能对其它操作员的模板进行操作!"},
        {"lina imports into the company template", 3, "svc_classpoolimp", ImportRequest({{1, "600036SS", 1}}, "2"),
         "没有对公司级模板操作的权限!"},
        {"nobody weighs a template", 0, "svc_combimodelstockupdate", WeightRequest({{2, "600000SS", 1.0}}),
         "没有登录的操作员"},
        {"chenjie weighs an unknown security", 5, "svc_combimodelstockupdate", WeightRequest({{2, "999999SS", 1.0}}),
         "证券[999999SS]不存在"},
        {"chenjie weighs a template nobody has", 5, "svc_combimodelstockupdate", WeightRequest({{777, "600000SS", 1.0}}),
         "模板[777]不存在"},
        {"an import of an unknown action", 5, "svc_classpoolimp", ImportRequest({{2, "600000SS", 1}}, "3"),
         "导入方式[3]无效"},
    };
    // Taken once, ahead of all cases, as the state that each refused call has to leave untouched.
    const QString company = Lines(1), personal = Lines(2);
    // Joins id, name, owner and company of all templates into one string, so an added, deleted,
    // renamed or reassigned template shows up. Had the insert of 903 gone through, "903银行蓝筹51"
    // would appear in it. Other columns, such as c_cal_type, are not compared.
    const auto heads = [this] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select group_concat(l_param_id || vc_model_name || l_operator_no || l_company_no) "
                                   "from tcombibaseparam"))
            .toString();
    };
    const QString before = heads();
    for (const Case& c : cases) {
        // Names the case in a failure message, as all cases share the checks below.
        SCOPED_TRACE(c.what);
        const QString text = Call(c.caller, c.service, c.request);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << text.toStdString();
        // The refusal text alone does not prove that nothing was written, so the stored rows are
        // compared too. The snapshots are not renewed: a change that slips through also fails the
        // cases after it, and the first one reported is the one to look at.
        EXPECT_EQ(Lines(1), company);
        EXPECT_EQ(Lines(2), personal);
        EXPECT_EQ(heads(), before);
    }
}

TEST_F(ModelTemplates, OwnersAndCompanyRightHoldersChangeTheirTemplates)
{
    using testing_support::GateRequest;
    // chenjie (right "4") adds a company template and his own, weighs and replaces them.
    EXPECT_EQ(Call(5, "EXECSQL",
                   GateRequest("insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no, "
                               "c_cal_type) values (910, '新公司模板', -1, 1, '4')",
                               0)),
              QString());
    // The steps on template 910 build on each other, so their order matters: each expected string
    // includes what earlier calls left behind.
    EXPECT_EQ(Call(5, "svc_combimodelstockinsert", WeightRequest({{910, "600000SS", 0.25}, {910, "600036SS", 0.75}})),
              QString());
    // The request carries only en_ratio, yet en_stock_power is expected to hold the same value.
    EXPECT_EQ(Lines(910), QStringLiteral("600000SS=0.25/0.25;600036SS=0.75/0.75;"));
    // An update changes the weights it names, adds the new ones and keeps the rest.
    EXPECT_EQ(Call(5, "svc_combimodelstockupdate", WeightRequest({{910, "600036SS", 0.5}, {910, "600519SS", 0.25}})),
              QString());
    // 600036SS drops from 0.75 to 0.5, 600519SS is new, and 600000SS keeps its 0.25 although the
    // request does not name it.
    EXPECT_EQ(Lines(910), QStringLiteral("600000SS=0.25/0.25;600036SS=0.5/0.5;600519SS=0.25/0.25;"));
    // Append adds and updates lines, replace leaves only the file's.
    EXPECT_EQ(Call(5, "svc_classpoolimp", ImportRequest({{910, "600000SS", 0.4}, {910, "000001SZ", 0.1}}, "1")), QString());
    // The ratios now add up to 1.25 (0.1 + 0.4 + 0.5 + 0.25): they are stored as sent and not
    // scaled to 1. 000001SZ comes first because Lines sorts by code.
    EXPECT_EQ(Lines(910), QStringLiteral("000001SZ=0.1/0.1;600000SS=0.4/0.4;600036SS=0.5/0.5;600519SS=0.25/0.25;"));
    // With action "2" the three securities missing from the request disappear, and 600519SS goes
    // from 0.25 to 1.
    EXPECT_EQ(Call(5, "svc_classpoolimp", ImportRequest({{910, "600519SS", 1}}, "2")), QString());
    EXPECT_EQ(Lines(910), QStringLiteral("600519SS=1/1;"));
    // zhangwei keeps a personal template of his own; he deletes it with its securities.
    EXPECT_EQ(Call(2, "EXECSQL",
                   GateRequest("insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no) "
                               "values (911, '张伟自选', 2, 1)",
                               0)),
              QString());
    // The template row goes in first, so 911 already has zhangwei as its owner when its security
    // is added.
    EXPECT_EQ(Call(2, "EXECSQL",
                   GateRequest("insert into tcombidetailparam (l_param_id, vc_inter_code, en_ratio) values (911, "
                               "'600000SS', 0)",
                               0)),
              QString());
    // Both deletes travel as one block, so an error in either rolls back both. The template row
    // goes first, which means the securities are deleted when their owner's row is already gone
    // within the block; the gate has to accept that order.
    EXPECT_EQ(Call(2, "EXECSQL",
                   GateRequest("begin delete from tcombibaseparam where l_param_id = 911; delete from "
                               "tcombidetailparam where l_param_id = 911; commit; exception when others then "
                               "rollback; raise; end;",
                               0)),
              QString());
    // Lines reads only tcombidetailparam, so this checks the second delete of the block.
    EXPECT_EQ(Lines(911), QString());
}

}  // namespace
