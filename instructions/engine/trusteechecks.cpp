/*
 * Answers two questions about pledged bonds: whether a DVP account is lacking at a bond's
 * custodian, and whether a set of rows shares one custodian. The first reads the bond's custodian,
 * then counts matching accounts in one of two tables chosen by parameter 60254. The second takes
 * the custodians from the row texts and shows the error list itself on a mismatch. Their results
 * point opposite ways: true is the bad outcome of CheckDvpAccount and the good one of
 * CheckSameTrustee.
 */
#include "instructions/engine/trusteechecks.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/errordlg.h"
#include "instructions/engine/instrcache.h"

#include <QSet>

namespace instructions {

namespace {

bool ParamOn(int No)
{
    return GetSysParameterText(No, QStringLiteral("0")).trimmed() == QLatin1String("1");
}

bool Known(const QString& Trustee)
{
    return !Trustee.trimmed().isEmpty() && Trustee.trimmed() != QLatin1String("0");
}

}  // namespace

QString BondTrusteeKind(const QString& InterCode)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select c_trustee from tbondproperty where vc_inter_code = :code"));
    q.ParamByName(QStringLiteral("code")).Value = InterCode.trimmed();
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

bool CheckDvpAccount(int CombiId, const QString& InterCode, const QString& BusinClasses)
{
    if (!ParamOn(60686))
        return false;
    const QString trustee = BondTrusteeKind(InterCode);
    // Custodian "3", or a bond without a property row, ends here as not missing, before any
    // account is counted.
    if (trustee != QLatin1String("1") && trustee != QLatin1String("2"))
        return false;
    const RCombi* combi = cache::Combi(CombiId);
    // An unknown combination leaves both ids 0, so the count is then made for owner 0.
    const int fund = combi ? combi->FundId : 0, asset = combi ? combi->AssetId : 0;
    TKwDataSet q;
    q.SetSyncReq(true);
    if (ParamOn(60254)) {
        // The company's own accounts name the units (or funds) they serve.
        const bool byFund = GetSysParameterText(40711, QStringLiteral("0")).trimmed() == QLatin1String("1");
        // Commas around both the list and the id make only whole ids match: ",12," is in ",3,12,"
        // but not in ",120,".
        q.SetSQLText(QStringLiteral("select count(*) from tselfbankaccount where instr(',' || %1 || ',', :owner) > 0 "
                                    "and c_dvp = :trustee")
                         .arg(byFund ? QStringLiteral("vc_used_fund_ids") : QStringLiteral("vc_used_asset_ids")));
        q.ParamByName(QStringLiteral("owner")).Value = QLatin1Char(',') + QString::number(byFund ? fund : asset) +
                                                       QLatin1Char(',');
    } else {
        QStringList classes;
        for (const QString& c : BusinClasses.split(QLatin1Char(','), Qt::SkipEmptyParts))
            classes << kwsql::Literal(c.trimmed(), kwfield::ftString);
        // Keeps the in list from being empty, which standard SQL does not allow.
        if (classes.isEmpty())
            classes << QStringLiteral("''");
        q.SetSQLText(QStringLiteral("select count(*) from tbankaccount where c_busin_class in (") +
                     classes.join(QLatin1Char(',')) +
                     QStringLiteral(") and vc_sub_type = '2' and vc_id = :owner and c_trustee = :trustee"));
        // This branch looks by fund alone; the unit and parameter 40711 play no part.
        q.ParamByName(QStringLiteral("owner")).Value = QString::number(fund);
    }
    q.ParamByName(QStringLiteral("trustee")).Value = trustee;
    q.Open();
    return q.Fields(0).AsInteger() == 0;
}

bool CheckSameTrustee(const QStringList& Rows, const QString& NewTrustee)
{
    QSet<QString> trustees;
    QStringList shown;
    for (const QString& row : Rows) {
        const QStringList items = row.split(QLatin1Char('|'));
        // value() gives an empty string for a row of fewer than 13 items, which then counts as
        // having no custodian.
        const QString trustee = items.value(12).trimmed();
        if (Known(trustee))
            trustees.insert(trustee);
        shown << items.value(3) + QLatin1Char('|') + items.value(4) + QLatin1Char('|') +
                     cache::DictionaryText(10075, trustee) + QLatin1Char('|');
    }
    if (Known(NewTrustee))
        trustees.insert(NewTrustee.trimmed());
    // An empty set passes too: rows without a known custodian cannot conflict.
    if (trustees.size() <= 1)
        return true;
    ShowErrorList(Known(NewTrustee) ? QStringLiteral("质押券必须属于同一托管机构，已存在其他托管机构！")
                                    : QStringLiteral("质押券必须属于同一托管机构！"),
                  QStringLiteral("证券代码|60^证券名称|80^托管机构|160"), shown, 300, false);
    return false;
}

}  // namespace instructions
