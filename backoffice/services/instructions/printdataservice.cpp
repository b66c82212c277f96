// "svc_printData": the own and counterparty bank accounts of one pending settlement, as the
// cash-transfer command carries them ("PrintData" holding "SelfAccoInfo" and "RivalAccoInfo",
// each "count" then "data1" ... of fifteen "|"-joined values). Only for a caller who holds a
// right on the settlement's fund.
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"

#include <QStringList>
#include <QVariant>

#include <functional>

namespace {

// Answers one request for the bank accounts on both sides of a pending settlement: PrintData
// resolves the operator, finds the settlement, checks the operator's right on its fund, then reads
// the two account lists. Package turns the rows of either query into counted text, with Listed
// deciding which own accounts serve the fund, and Reply wraps the result or turns an error into a
// failure. Both queries must yield the fifteen columns in the same order, as the values are told
// apart by position only.
ServiceReply Reply(int Code, const QString& Message, const QString& PrintData = QString())
{
    TkwPackage out;
    out.SetIntValue(QStringLiteral("ErrCode"), Code);
    out.SetValue(QStringLiteral("ErrMsg"), Message);
    if (Code == 0)
        out.SetValue(QStringLiteral("PrintData"), PrintData);
    if (Code != 0)
        return ServiceReply::failure(Code, Message);
    return ServiceReply::string(GbkEncode(out.GetText()));
}

// The id a whole item of the comma list, an empty list being the item 0; -1 in it: any.
bool Listed(const QString& List, const QString& Id)
{
    // Items are compared whole, so fund 1 is not found in "12,13"; an empty list becomes "0" and
    // so matches no fund but number 0.
    const QStringList items = (List.trimmed().isEmpty() ? QStringLiteral("0") : List).split(QLatin1Char(','));
    for (const QString& item : items)
        if (item.trimmed() == Id || item.trimmed() == QLatin1String("-1"))
            return true;
    return false;
}

// "count", then "data1" ... of the first fifteen columns of the rows that Keep takes.
QString Package(Statement& s, const std::function<bool(Statement&)>& Keep)
{
    // Rows are gathered apart because count goes into the result first and is known only once the
    // last row has been read.
    TkwPackage items;
    int count = 0;
    while (s.step()) {
        if (!Keep(s))
            continue;
        QStringList values;
        for (int i = 0; i < 15; ++i)
            values << s.text(i).trimmed();
        // Only kept rows raise count, so the numbering from data1 has no gaps where Keep turned a
        // row down.
        items.SetValue(QStringLiteral("data%1").arg(++count), values.join(QLatin1Char('|')));
    }
    TkwPackage out;
    out.SetIntValue(QStringLiteral("count"), count);
    for (int i = 0; i < items.Count(); ++i)
        out.SetValue(items.Item(i).Name, items.Item(i).Value);
    return out.GetText();
}

ServiceReply PrintData(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    QString error;
    const qint64 op = servicekit::ActingOperator(db, req, 0, error);
    if (op == 0)
        return Reply(-1, error);
    const TkwPackage in = TkwPackage::CreateFromText(GbkDecode(req.data));
    QString serialText;
    in.GetValue(u"l_serial_no", serialText);
    bool ok = false;
    const qint64 serial = serialText.trimmed().toLongLong(&ok);
    // A missing or blank serial number also ends here, since an empty text does not convert.
    if (!ok)
        return Reply(-1, QStringLiteral("待交割序号[%1]无效").arg(serialText));
    Statement settle = db.prepare(QStringLiteral(
        "select l_fund_id, coalesce(l_trade_rival_no, 0) from tpendsettle where l_serial_no = ? and c_status = '1'"));
    settle.bind(1, serial);
    if (!settle.step())
        return Reply(-1, QStringLiteral("待交割记录[%1]不存在").arg(serial));
    const qint64 fund = settle.integer(0), rival = settle.integer(1);
    settle.reset();
    // One row with a non-empty vc_rights is enough; which letters it holds is not looked at.
    if (!db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ? and l_fund_id = ? and "
                                  "coalesce(vc_rights, '') <> ''"),
                   {op, fund})
             .isValid())
        return Reply(-1, QStringLiteral("没有该基金的权限"));

    // The ' ' literals hold places for which no column is read; Package trims them to empty text,
    // and the later values keep their positions.
    const QString columns = QStringLiteral(
        "vc_bank_no, vc_bank_account, vc_account_name, vc_bank_name, vc_intrabank_no, ' ', coalesce(vc_provincecode, ' '), "
        "coalesce(vc_cityno, ' '), ' ', vc_pay_no, vc_margin_account, c_actual_account, vc_bank_linkman, vc_bank_phone, "
        "vc_bank_fax");
    // The two fund lists follow as columns 15 and 16, past the fifteen that Package writes out,
    // and serve the filter only.
    Statement self = db.prepare(QStringLiteral("select %1, coalesce(vc_fund_ids, ''), coalesce(vc_used_fund_ids, '') "
                                               "from tselfbankaccount where c_status = '1' and c_account_type = '1' "
                                               "order by l_serial_no")
                                    .arg(columns));
    const QString id = QString::number(fund);
    const QString selfText = Package(self, [&id](Statement& s) { return Listed(s.text(15), id) || Listed(s.text(16), id); });
    // The same fifteen positions as the own accounts, fillers included, so the contact, phone and
    // fax are again the last three.
    Statement other = db.prepare(QStringLiteral(
        "select coalesce(l_bank_id, ''), coalesce(vc_bank_account, ''), coalesce(vc_name, ''), coalesce(vc_all_name, ''), "
        "'', ' ', ' ', ' ', ' ', '', '', '', coalesce(vc_linkman, ''), coalesce(vc_phone, ''), coalesce(vc_fax, '') "
        "from ttraderival where l_rival_id = ?"));
    other.bind(1, rival);
    const QString rivalText = Package(other, [](Statement&) { return true; });
    TkwPackage data;
    data.SetValue(QStringLiteral("SelfAccoInfo"), selfText);
    data.SetValue(QStringLiteral("RivalAccoInfo"), rivalText);
    return Reply(0, QString(), data.GetText());
}

}  // namespace

void InstallPrintDataService(BackOffice& office);
void InstallPrintDataService(BackOffice& office)
{
    // The handler keeps a reference to office, which must therefore outlive the registration.
    office.services().add(QStringLiteral("svc_printData"),
                          [&office](const ServiceRequest& r) { return PrintData(office, r); });
}
