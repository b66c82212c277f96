#include "backoffice/core/publishcheck.h"

#include "backoffice/core/database.h"
#include "framework/data/common/gbktext.h"

#include <QVariant>

namespace {

struct Login {
    qint64 operatorNo = 0;
    QString loginId;  // empty: bound without a login (tools, tests)
    qint64 companyNo = -1;
};

// The login of the connection, else the operator bound to it. A login (or a bind) leaves
// them in the connection's session, so a publish costs no database lookup for them.
Login LoginOf(Database& db, const CallerIdentity& caller)
{
    Login l;
    if (caller.session) {
        const QVariantHash v = caller.session->values();
        const QVariant company = v.value(QString::fromLatin1(ConnectionSession::kCompany));
        if (company.isValid()) {
            l.operatorNo = v.value(QString::fromLatin1(ConnectionSession::kOperator)).toLongLong();
            l.loginId = v.value(QString::fromLatin1(ConnectionSession::kLoginId)).toString();
            l.companyNo = company.toLongLong();
            return l;
        }
    }
    auto guard = db.lock();
    Statement s = db.prepare(
        QStringLiteral("select l_operator_no, l_login_id from main.tuserstate where l_connection_id = ?1 "
                       "and c_state = '1' order by l_login_id desc limit 1"));
    s.bind(1, qint64(caller.connectionId));
    if (s.step()) {
        l.operatorNo = s.value(0).toLongLong();
        l.loginId = s.value(1).toString();
    } else if (caller.session) {
        l.operatorNo = caller.session->value(QString::fromLatin1(ConnectionSession::kOperator)).toLongLong();
    }
    if (l.operatorNo > 0) {
        const QVariant company = db.scalar(QStringLiteral("select l_company_no from main.toperator where l_operator_no = ?"),
                                           {l.operatorNo});
        if (company.isValid() && !company.isNull())
            l.companyNo = company.toLongLong();
    }
    return l;
}

// Empty when the station's operator holds right "1" of the menu.
QString MenuHolderRefusal(Database& db, const CallerIdentity& caller, const char* menu, const char* what)
{
    const Login me = LoginOf(db, caller);
    if (me.operatorNo <= 0)
        return QStringLiteral("no operator is logged in on this station");
    const QVariant held = db.scalar(QStringLiteral("select count(*) from main.topmenurights where l_operator_no = ? "
                                                   "and vc_menu_no = ? and instr(vc_menu_rights, '1') > 0"),
                                    {me.operatorNo, QString::fromLatin1(menu)});
    return held.toLongLong() > 0
               ? QString()
               : QStringLiteral("%1 is sent by holders of menu %2").arg(QLatin1String(what), QLatin1String(menu));
}

}  // namespace

QString PublishRefusal(Database& db, const CallerIdentity& caller, std::string_view type, std::string_view filter)
{
    const QString t = GbkDecode(QByteArrayView(type.data(), qsizetype(type.size())));
    const QString f = GbkDecode(QByteArrayView(filter.data(), qsizetype(filter.size())));
    const qsizetype eq = f.indexOf(QLatin1Char('='));
    const QString key = eq > 0 ? f.left(eq).trimmed().toLower() : QString();
    const QString value = eq > 0 ? f.mid(eq + 1).trimmed() : QString();
    // A conditional-order command goes to the executor, which acts only for the connection's
    // login, never for the operator the content names: any logged-in station may send one.
    if (t == u"1019" && f == u"ADVSERVER") {
        const Login me = LoginOf(db, caller);
        return me.operatorNo > 0 ? QString() : QStringLiteral("no operator is logged in on this station");
    }
    // A data request of the liquidation flow goes to the back office's data-receiving agent,
    // for holders of the flow window's right.
    if (t == u"1010" && f == u"1012")
        return MenuHolderRefusal(db, caller, "8101", "message 1010");
    // The account initialisation's asset-change notice, for holders of the trading-day
    // initialisation's right.
    if (t == u"1027" && f == u"1")
        return MenuHolderRefusal(db, caller, "8103", "message 1027 with filter 1");
    // The filter key each type of a station's message must name.
    QString wanted;
    if (t == u"1001")
        wanted = QString();
    else if (t == u"1019" || t == u"1032")
        wanted = QStringLiteral("l_operator_no");
    else if (t == u"1031")
        wanted = QStringLiteral("l_company_no");
    else if (t == u"1028")
        wanted = QStringLiteral("l_login_id");
    else
        return QStringLiteral("message %1 is published by the back office only").arg(t);
    if (wanted.isEmpty())
        return f == u"1" || f == u"2" ? QString() : QStringLiteral("message 1001 takes the filter 1 or 2");
    if (key != wanted)
        return QStringLiteral("message %1 is sent by %2").arg(t, wanted);

    const Login me = LoginOf(db, caller);
    if (me.operatorNo <= 0 || me.companyNo < 0)
        return QStringLiteral("no operator is logged in on this station");
    if (wanted == u"l_login_id")
        return !me.loginId.isEmpty() && value == me.loginId ? QString() : QStringLiteral("not this station's login");
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok)
        return QStringLiteral("filter %1 names no number").arg(f);
    if (wanted == u"l_company_no")
        return n == me.companyNo ? QString() : QStringLiteral("another company");
    if (n == me.operatorNo)
        return QString();
    const QVariant company = db.scalar(QStringLiteral("select l_company_no from main.toperator where l_operator_no = ?"),
                                       {n});
    return company.isValid() && !company.isNull() && company.toLongLong() == me.companyNo
               ? QString()
               : QStringLiteral("an operator of another company");
}

qint64 PublishingOperator(Database& db, const CallerIdentity& caller)
{
    return LoginOf(db, caller).operatorNo;
}
