// The weights of the model templates: "svc_combimodelstockinsert" and
// "svc_combimodelstockupdate" write the securities' weights the client sends (fractions of 1),
// "svc_classpoolimp" the securities of a workbook import (action "1" adds or updates the
// lines, "2" replaces the template's). Every template named must be the caller's to change:
// of his company, a personal one his own, a company one (owner -1) only with right "4" of
// menu 5500, whatever the request says.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <vector>

// Both request kinds are reduced to the same list of lines, checked as a whole and then written in
// one transaction. The handlers take the operator from the connection, unpack the rows into lines,
// have each template and security checked, and write only when nothing was refused. The import
// also empties the templates it replaces, between the check and the writes. A refused request
// therefore changes no line, and the reply names the first reason met.
void InstallModelTemplateServices(BackOffice& office);

namespace {

struct Line {
    qint64 paramId = 0;
    QString interCode;
    double ratio = 0;
};

// Business results, success included, travel as a packed code and text; ServiceReply::failure is
// kept for requests that could not be opened as records.
ServiceReply Answer(int Code, const QString& Text)
{
    return ServiceReply::carray(servicekit::ErrReply(Code, Text));
}

// Why the operator may not change the template; empty when he may.
QString TemplateRefusal(Database& db, qint64 op, qint64 paramId)
{
    // The join yields one row holding the owner, the company match as 0 or 1 and the menu right as
    // 0 or 1. An unknown operator also yields no row and gets the same answer as an unknown
    // template.
    Statement st = db.prepareCached(QStringLiteral(
        "select h.l_operator_no, h.l_company_no = o.l_company_no, exists (select 1 from topmenurights r where "
        "r.l_operator_no = o.l_operator_no and r.vc_menu_no = '5500' and instr(r.vc_menu_rights, '4') > 0) "
        "from TCOMBIBASEPARAM h, toperator o where h.l_param_id = ?1 and o.l_operator_no = ?2"));
    st.bindAll({paramId, op});
    if (!st.step())
        return QStringLiteral("模板[%1]不存在").arg(paramId);
    const qint64 owner = st.integer(0);
    if (st.integer(1) == 0 || (owner != -1 && owner != op))
        return QStringLiteral("不能对其它操作员的模板进行操作!");
    if (owner == -1 && st.integer(2) == 0)
        return QStringLiteral("没有对公司级模板操作的权限!");
    return {};
}

// Every template of the lines the caller's, every security known; empty when so.
QString LinesRefusal(Database& db, qint64 op, const std::vector<Line>& lines)
{
    // Rights are looked up once per template, so 300 lines of one template cost one rights query;
    // the security is still looked up for every line.
    QSet<qint64> checked;
    for (const Line& l : lines) {
        if (!checked.contains(l.paramId)) {
            if (const QString why = TemplateRefusal(db, op, l.paramId); !why.isEmpty())
                return why;
            checked.insert(l.paramId);
        }
        if (l.interCode.isEmpty() ||
            db.scalar(QStringLiteral("select count(*) from tstockinfo where vc_inter_code = ?"), {l.interCode})
                    .toLongLong() == 0)
            return QStringLiteral("证券[%1]不存在").arg(l.interCode);
    }
    return {};
}

void WriteLine(Database& db, const Line& l, int date)
{
    // The update comes first and its row count decides: zero rows means the line is new. A
    // security named twice in a request thus ends as one line with the later ratio.
    if (db.run(QStringLiteral("update tcombidetailparam set en_ratio = ? where l_param_id = ? and vc_inter_code = ?"),
               {l.ratio, l.paramId, l.interCode}) > 0)
        return;
    // Only a new line gets the stock power, set equal to the ratio, and the date; an update leaves
    // both as they were.
    db.run(QStringLiteral("insert into tcombidetailparam (l_param_id, vc_inter_code, en_ratio, en_stock_power, "
                          "en_adjust_ratio, l_date, c_adjust_flag, l_adjust_date, c_stop_flag) values (?, ?, ?, ?, 0, ?, "
                          "'0', 0, '0')"),
           {l.paramId, l.interCode, l.ratio, l.ratio, date});
}

ServiceReply ModelStocks(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    const qint64 op = servicekit::CallerOperator(db, req);
    if (op == 0)
        return Answer(-1, QStringLiteral("本连接没有登录的操作员,请重新登录"));
    std::vector<Line> lines;
    for (in.First(); !in.IsEOF(); in.Next()) {
        orders::TIN_COMBIMODELPARAM r;
        ReadRowToObject(&in, &r);
        lines.push_back(Line{r.l_param_id, r.vc_inter_code.trimmed(), r.en_ratio});
    }
    Transaction tx(db);
    // An empty request passes this check, writes nothing and is answered with code 0.
    if (const QString why = LinesRefusal(db, op, lines); !why.isEmpty())
        return Answer(-1, why);
    const int date = servicekit::Today();
    for (const Line& l : lines)
        WriteLine(db, l, date);
    tx.commit();
    return Answer(0, QString());
}

ServiceReply ClassPoolImport(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error, "TCLASSPOOL"))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    const qint64 op = servicekit::CallerOperator(db, req);
    if (op == 0)
        return Answer(-1, QStringLiteral("本连接没有登录的操作员,请重新登录"));
    std::vector<Line> lines;
    QSet<qint64> replaced;
    for (in.First(); !in.IsEOF(); in.Next()) {
        orders::TCLASSPOOLIMP r;
        ReadRowToObject(&in, &r);
        const QString action = r.c_action.trimmed();
        // One bad action, an empty one included, refuses the whole import before the transaction
        // begins.
        if (action != u"1" && action != u"2")
            return Answer(-1, QStringLiteral("导入方式[%1]无效").arg(action));
        // One row with "2" marks its whole template, whatever action the template's other rows
        // carry.
        if (action == u"2")
            replaced.insert(r.l_param_id);
        lines.push_back(Line{r.l_param_id, r.vc_inter_code.trimmed(), r.en_ratio});
    }
    Transaction tx(db);
    if (const QString why = LinesRefusal(db, op, lines); !why.isEmpty())
        return Answer(-1, why);
    // All deletes must precede all writes, or a later delete would wipe lines just written. With
    // rows A 0.6 action "2" and B 0.4 action "1" for template 7, its old lines go once, then A and
    // B are both inserted. Every id here comes from a line, so its rights were checked above.
    for (const qint64 id : replaced)
        db.run(QStringLiteral("delete from tcombidetailparam where l_param_id = ?"), {id});
    const int date = servicekit::Today();
    for (const Line& l : lines)
        WriteLine(db, l, date);
    tx.commit();
    return Answer(0, QString());
}

}  // namespace

void InstallModelTemplateServices(BackOffice& office)
{
    // Both names share one handler because the write itself tells new lines from existing ones.
    // The lambdas hold the office by reference, so it must outlive the registered services.
    for (const char* name : {"svc_combimodelstockinsert", "svc_combimodelstockupdate"})
        office.services().add(QString::fromLatin1(name),
                              [&office](const ServiceRequest& r) { return ModelStocks(office, r); });
    office.services().add(QStringLiteral("svc_classpoolimp"),
                          [&office](const ServiceRequest& r) { return ClassPoolImport(office, r); });
}
