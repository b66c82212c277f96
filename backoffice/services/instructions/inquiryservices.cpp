// "svc_addhgcode" in its tag form: the interbank repo (or, with <c_stock_type>z</c_stock_type>,
// credit-lending) code of a number of days, found or, with <AddFlag>1</AddFlag> and system
// parameter 10105 "1", created.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/serviceregistry.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"

namespace {

// Looks up the code that stands for a repo or lending term of so many days and, when asked and
// allowed, adds it to the security list and to the ratio table. The request is tag text read field
// by field; lookup and creation share a transaction, and the reply is tag text again. A term that
// is merely not on file is a normal answer with IsExist 0, while bad input fails the call.
QString Tag(const TkwPackage& p, const char* name)
{
    QString v;
    p.GetValue(QString::fromLatin1(name), v);
    return v.trimmed();
}

ServiceReply CodeReply(int code, const QString& message, bool exists, const QString& interCode)
{
    // The last three values go in with one call, which replaces them in a single pass: a percent
    // sign inside the message is not taken for a place mark.
    const QString text = QStringLiteral("<ErrCode>%1</ErrCode><ErrMsg>%2</ErrMsg><IsExist>%3</IsExist>"
                                        "<vc_inter_code>%4</vc_inter_code>")
                             .arg(code)
                             .arg(message, exists ? QStringLiteral("1") : QStringLiteral("0"), interCode);
    return ServiceReply::string(GbkEncode(text));
}

ServiceReply RepoCode(BackOffice& office, const ServiceRequest& req)
{
    const QString body = GbkDecode(req.data).trimmed();
    if (!body.startsWith(QLatin1Char('<')))
        return ServiceReply::failure(-1, QStringLiteral("请求包格式错误"));
    const TkwPackage in = TkwPackage::CreateFromText(body);
    Database& db = office.database();
    QString refusal;
    if (servicekit::ActingOperator(db, req, 0, refusal) == 0)
        return ServiceReply::failure(-1, refusal);
    bool ok = false;
    const int days = Tag(in, "Days").toInt(&ok);
    if (!ok || days <= 0 || days > 365)
        return ServiceReply::failure(-2, QStringLiteral("回购天数不正确"));
    const bool lending = Tag(in, "c_stock_type") == QLatin1String("z");
    const QString type = lending ? QStringLiteral("6") : QStringLiteral("1");
    Transaction tx(db);
    // A code counts as found when both tables know it. If several fit the same term, the lowest
    // code is returned.
    const QVariant found = db.scalar(
        QStringLiteral("select h.vc_inter_code from thgratio h, tstockinfo s where h.vc_inter_code = "
                       "s.vc_inter_code and s.c_market_no = '5' and h.l_ratio = ? and h.c_parameter_type = ? "
                       "order by h.vc_inter_code limit 1"),
        {days, type});
    if (found.isValid())
        return CodeReply(0, QString(), true, found.toString());
    if (Tag(in, "AddFlag") != QLatin1String("1"))
        return CodeReply(0, QString(), false, QString());
    // The station's switch is checked here too: without it no station creates codes.
    if (db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 10105")).toString().trimmed() !=
        QLatin1String("1"))
        return CodeReply(-3, QStringLiteral("系统参数不允许新增回购/拆借代码"), false, QString());
    // The number of days is padded to three digits. Seven days give report code R007 and inter
    // code R007IB for a repo, and IBO007 for both in lending.
    const QString report = (lending ? QStringLiteral("IBO%1") : QStringLiteral("R%1")).arg(days, 3, 10, QLatin1Char('0'));
    const QString code = lending ? report : report + QStringLiteral("IB");
    const QString name = lending ? QStringLiteral("拆借%1天").arg(days) : report;
    // A security already on file under this code is left as it is. That covers a code the lookup
    // missed because its ratio row was absent: the insert below then adds just that row.
    db.run(QStringLiteral("insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                          "c_stock_type, vc_pinyin, l_amount_per_hand, en_par_value, c_status, c_asset_class, "
                          "vc_currency_no, l_repo_days, l_date) values (?, ?, ?, '5', '3', ?, 1, 100, '1', '3', 'CNY', "
                          "?, ?)"),
           {code, report, name, report, days, servicekit::Today()});
    db.run(QStringLiteral("insert or ignore into thgratio (vc_inter_code, l_begin_date, en_ratio, l_ratio, "
                          "c_parameter_type) values (?, ?, 0, ?, ?)"),
           {code, servicekit::Today(), days, type});
    tx.commit();
    return CodeReply(0, QString(), true, code);
}

}  // namespace

void InstallInquiryServices(BackOffice& office);
void InstallInquiryServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_addhgcode"),
                          [&office](const ServiceRequest& r) { return RepoCode(office, r); });
}
