// Rule reviews, "svc_riskcontrolcheck": one waiting rule change passed ("2") or refused ("3")
// by an operator of its company holding right "8" of menu 6010, never by its maker unless
// parameter 30301 allows it. The maker is the one of the change's own tcheck row. A pass
// replaces the live rule, its parameters and relations by the change's copies, all in one
// transaction with the decision, so a second reviewer finds the change decided.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QRegularExpression>
#include <QStringList>

// Called with the office whose service table is to offer the rule review.
void InstallRiskCheckServices(BackOffice& office);

namespace {

// Thrown by the checks below to end the whole request with a code and a text for the caller.
// RiskControlCheck catches it outside the scope of its transaction, so a throw at any depth skips
// the commit.
struct Refused {
    int code;
    QString text;
};

// A parameter with no text comes out empty after trimming. That differs from "1", so the
// permission Decide looks up has to be switched on explicitly.
QString Parameter(Database& db, int serial)
{
    return db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {serial})
        .toString()
        .trimmed();
}

// The rule columns both tables keep, in the live table's order.
QStringList SharedRuleColumns(Database& db)
{
    // Both name lists are put in lower case before they are compared, so a difference in case
    // between the two schemas does not drop a column from the copy.
    QStringList copy;
    Statement check = db.prepare(QStringLiteral("select name from pragma_table_info('tcheckriskcontrol')"));
    while (check.step())
        copy << check.text(0).toLower();
    QStringList columns;
    // Walking the live table gives the result its order. A column that one of the tables lacks is
    // left out, since the insert in Apply names each column on both sides.
    Statement live = db.prepare(QStringLiteral("select name from pragma_table_info('triskcontrol')"));
    while (live.step())
        if (copy.contains(live.text(0).toLower()))
            columns << live.text(0).toLower();
    return columns;
}

// Input flag "1" is an addition, "2" a deletion, and other values are carried out as a
// replacement. It must run inside the caller's transaction, because between the deletes and the
// inserts the live rule is gone.
void Apply(Database& db, qint64 inputNo, qint64 serial, const QString& inputFlag)
{
    const int date = servicekit::Today();
    // Two waiting additions can share a number; the second must not replace the first.
    if (inputFlag == QLatin1String("1") &&
        db.scalar(QStringLiteral("select count(*) from triskcontrol where l_serial_no = ?"), {serial}).toLongLong() > 0)
        throw Refused{23, QStringLiteral("风控[%1]已经存在").arg(serial)};
    db.run(QStringLiteral("delete from triskcontrol where l_serial_no = ?"), {serial});
    db.run(QStringLiteral("delete from triskcontrolparam where l_serial_no = ?"), {serial});
    // The rule can stand on either side of a relation, so both columns are searched.
    db.run(QStringLiteral("delete from triskrelation where l_risk_no1 = ?1 or l_risk_no2 = ?1"), {serial});
    if (inputFlag == QLatin1String("2"))
        return;
    QStringList columns = SharedRuleColumns(db);
    QStringList values = columns;
    // Only the element that is exactly l_date becomes ?3: columns l_serial_no,l_date are filled
    // from l_serial_no,?3. The live rule thus carries the day of the pass, not the date kept in
    // the copy.
    values.replaceInStrings(QRegularExpression(QStringLiteral("^l_date$")), QStringLiteral("?3"));
    db.run(QStringLiteral("insert into triskcontrol (%1) select %2 from tcheckriskcontrol where l_input_no = ?1 and "
                          "l_serial_no = ?2")
               .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
           {inputNo, serial, date});
    db.run(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value, c_param_direction, "
                          "vc_param_param1, l_date) select l_serial_no, c_param_type, vc_param_value, c_param_direction, "
                          "vc_param_param1, ?2 from tcheckriskcontrolparam where l_input_no = ?1"),
           {inputNo, date});
    db.run(QStringLiteral("insert into triskrelation (l_risk_no1, l_risk_no2, c_relation_type, l_date) select l_risk_no1, "
                          "l_risk_no2, c_relation_type, ?2 from tcheckriskrelation where l_input_no = ?1"),
           {inputNo, date});
}

// The checks come before the first write. The change needs a row in both tcheck and
// tcheckriskcontrol; if either is absent the join finds nothing and error 21 follows.
void Decide(Database& db, qint64 op, const QString& checkFlag, qint64 inputNo)
{
    if (checkFlag != QLatin1String("2") && checkFlag != QLatin1String("3"))
        throw Refused{20, QStringLiteral("复核标志有误:") + checkFlag};
    Statement s = db.prepare(
        QStringLiteral("select c.c_check_flag, c.l_input_operator, c.c_input_flag, r.l_serial_no, r.l_company_no "
                       "from tcheck c join tcheckriskcontrol r on r.l_input_no = c.l_input_no where c.l_input_no = ?1"));
    s.bind(1, inputNo);
    if (!s.step())
        throw Refused{21, QStringLiteral("风控复核记录不存在:") + QString::number(inputNo)};
    // The update below overwrites this mark, so a number sent twice in one request fails here on
    // its second record and takes the whole request with it.
    if (s.text(0).trimmed() != QLatin1String("1"))
        throw Refused{22, QStringLiteral("风控复核记录已经被他人复核:") + QString::number(inputNo)};
    const qint64 company =
        db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op}).toLongLong();
    if (!s.isNull(4) && s.integer(4) != company)
        throw Refused{12, QStringLiteral("不能复核其他公司的风控:") + QString::number(inputNo)};
    if (s.integer(1) == op && Parameter(db, 30301) != QLatin1String("1"))
        throw Refused{24, QStringLiteral("以下记录是本人提交的,不能由本人复核:") + QString::number(inputNo)};
    const qint64 serial = s.integer(3);
    const QString inputFlag = s.text(2).trimmed();
    db.run(QStringLiteral("update tcheck set c_check_flag = ?2, l_check_date = ?3, l_check_time = ?4, l_check_operator = ?5 "
                          "where l_input_no = ?1"),
           {inputNo, checkFlag, servicekit::Today(), servicekit::NowTime(), op});
    // A refusal ends with the decision written to tcheck; the live tables stay as they were.
    if (checkFlag == QLatin1String("2"))
        Apply(db, inputNo, serial, inputFlag);
}

// The records of a request share one transaction: if the third of three changes fails a check, the
// first two are not committed either.
ServiceReply RiskControlCheck(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::carray(servicekit::ErrReply(-1, error));
    Database& db = office.database();
    try {
        Transaction tx(db);
        const qint64 op = servicekit::CallerOperator(db, req);
        if (op == 0)
            throw Refused{11, QStringLiteral("本连接没有登录的操作员,请重新登录")};
        const QString rights = db.scalar(
                                     QStringLiteral("select vc_menu_rights from topmenurights where l_operator_no = ? and "
                                                    "vc_menu_no = '6010'"),
                                     {op})
                                   .toString();
        // The rights are one text of single-character marks, so "8" counts wherever it stands in
        // it.
        if (!rights.contains(QLatin1Char('8')))
            throw Refused{12, QStringLiteral("没有风控复核权限")};
        const TObjectRowReader reader(&in, risk::RIN_RISKCONTROLCHECK::StaticRecordInfo());
        for (in.First(); !in.IsEOF(); in.Next()) {
            risk::RIN_RISKCONTROLCHECK check;
            reader.Read(&check);
            if (check.l_input_no <= 0)
                throw Refused{20, QStringLiteral("复核序号有误:") + QString::number(check.l_input_no)};
            Decide(db, op, check.c_check_flag.trimmed(), check.l_input_no);
        }
        tx.commit();
    } catch (const Refused& r) {
        return ServiceReply::carray(servicekit::ErrReply(r.code, r.text));
    } catch (const DatabaseError& e) {
        return ServiceReply::carray(servicekit::ErrReply(-1, e.message()));
    }
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

void InstallRiskCheckServices(BackOffice& office)
{
    // The lambda keeps a reference to office, so office has to live as long as the service can be
    // called.
    office.services().add(QStringLiteral("svc_riskcontrolcheck"),
                          [&office](const ServiceRequest& r) { return RiskControlCheck(office, r); });
}
