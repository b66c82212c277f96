/*
 * Checks the account scope of a risk rule with tests on plain text, and runs the queries that turn
 * a scope into a comma-joined list of fund ids. Lists of ids pass through IdList before they enter
 * an in clause, which lets through numbers alone and raises KwError on other text. JoinRows runs
 * the lookups of ResolveLayerFunds and JoinColumnValues and lets query failures reach the caller,
 * whereas GetFundsOfAssets swallows them.
 */
#include "risk/rules/riskscope.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "risk/rules/riskrows.h"

#include <QTime>

namespace risk {

QString IdList(const QString& Ids)
{
    QStringList out;
    for (const QString& part : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Each part is parsed and printed afresh, so " 012,,7" comes out as 12,7; an empty text
        // gives an empty result without raising.
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            throw KwError(QStringLiteral("序号列表无效: ") + Ids);
        out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

namespace {

QString JoinRows(const QString& Sql, const QString& Column)
{
    TKWQuery q;
    q.SetSQLText(Sql);
    q.Open();
    QStringList values;
    for (q.First(); !q.Eof(); q.Next())
        values << q.FieldByName(Column).AsString();
    return values.join(QLatin1Char(','));
}

}  // namespace

void KeepAllowedItems(const QString& Allowed, int FieldIndex, QStringList& Items)
{
    for (qsizetype i = Items.size() - 1; i >= 0; --i) {
        const QString field = Items[i].section(QLatin1Char('|'), FieldIndex, FieldIndex);
        if (field.isEmpty() || !Allowed.contains(field))
            Items.removeAt(i);
    }
}

bool IsNotAlone(const QString& Text, const QString& Key, const QString& Separator)
{
    const QStringList items = Text.split(Separator);
    return items.contains(Key) && items.size() > 1;
}

bool IsValidTimeText(const QString& Text)
{
    if (Text.size() < 6)
        return false;
    // Only the first six characters count: 093000 and 09300099 pass, 246000 fails on its hour.
    return QTime::fromString(Text.left(6), QStringLiteral("HHmmss")).isValid();
}

int DefaultPriority(const QString& CtrlMode, const QString& FundIds)
{
    bool ok = false;
    const int mode = CtrlMode.trimmed().toInt(&ok);
    if (!ok || FundIds.isEmpty())
        return 5;
    const bool all = FundIds.contains(QLatin1String("-1"));
    // Mode 1 gives 7 for -1 and 8 for account 101; other modes give 5 and 6, so a choice of
    // particular accounts is one above the general one.
    if (mode == 1)
        return all ? 7 : 8;
    return all ? 5 : 6;
}

QString FundSelectionRefusal(const QString& FundIds)
{
    // Negative ids stand for account types or for all accounts, so two minus signs mean two such
    // choices.
    if (FundIds.count(QLatin1Char('-')) >= 2)
        return QStringLiteral("不能同时选择两种不同账户类型!");
    // -1 has two characters and -10 three, so a longer text such as -1,5 holds something beside
    // the special id.
    if (FundIds.contains(QLatin1String("-1")) && FundIds.size() > 3)
        return FundIds.contains(QLatin1String("-10"))
                   ? QStringLiteral("\"账户类型\" 不能和其它\"具体账户\"一起选择！")
                   : QStringLiteral("\"公司所有账号\" 选项只能单独使用，不能和其它项一起选择！");
    if (FundIds.contains(QLatin1Char('-'))) {
        // Handles the remaining special ids: -2,101 is refused at 101. An empty item ends the
        // loop, so a trailing comma as in "-2," is accepted.
        for (const QString& item : FundIds.split(QLatin1Char(','))) {
            if (item.isEmpty())
                break;
            if (!item.startsWith(QLatin1Char('-')))
                return QStringLiteral("\"账户类型\" 不能和其它\"具体账户\"一起选择!");
        }
    }
    return QString();
}

QString ResolveLayerFunds(const QString& Layer, const QString& FundIds, const QString& LayerIds)
{
    const QString active = QuotedSql(QString::fromLatin1(kActiveFundStatus));
    if (Layer.isEmpty())
        return QString();
    if (Layer == QLatin1String("1") || Layer == QLatin1String("2")) {
        // A list of accounts is returned as given with no query; -1 alone is expanded to the
        // active funds.
        if (FundIds != QLatin1String("-1"))
            return FundIds;
        return JoinRows(QStringLiteral(" select distinct l_fund_id from tfundinfo where c_fund_status = ") + active +
                            QStringLiteral(" order by l_fund_id"),
                        QStringLiteral("l_fund_id"));
    }
    if (LayerIds.isEmpty())
        return QString();
    if (Layer == QLatin1String("7")) {
        QStringList types;
        for (const QString& t : LayerIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
            types << t.trimmed();
        // Commas around both the list and the type make the match whole: type 0 is not found in
        // ",10," although 10 contains that digit.
        return JoinRows(QStringLiteral(" select distinct l_fund_id from tfundinfo where instr( ") +
                            QuotedSql(QLatin1Char(',') + types.join(QLatin1Char(',')) + QLatin1Char(',')) +
                            QStringLiteral(",',' || c_fund_type || ',') > 0 and c_fund_status = ") + active +
                            QStringLiteral(" order by l_fund_id"),
                        QStringLiteral("l_fund_id"));
    }
    QString sql = QStringLiteral(
                      " select distinct tgfc.l_fund_id from taccountgrouptype tagt,taccountgroup tagp,tgroupfundcombi tgfc "
                      "where tagt.c_risk = '1'  and tagt.c_group_type=tagp.c_group_type and tagp.l_group_id = "
                      "tgfc.l_group_id and tagt.c_risk_layer = %1")
                      .arg(QuotedSql(Layer));
    // -1 means every group of the layer, so the group filter is left out.
    if (LayerIds != QLatin1String("-1"))
        sql += QStringLiteral(" and tagp.l_group_id in (") + IdList(LayerIds) + QLatin1Char(')');
    return JoinRows(sql + QStringLiteral(" order by tgfc.l_fund_id"), QStringLiteral("l_fund_id"));
}

QString JoinColumnValues(const QString& SubQuery, const QString& Column)
{
    return JoinRows(SubQuery, Column);
}

QString GetFundsWithoutExposure(const QString& FundIds, const QString& ExposureNo)
{
    bool ok = false;
    const qint64 exposure = ExposureNo.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("敞口序号无效: ") + ExposureNo);
    // The minus takes away the funds that already have a row under this number; columns are
    // matched by position, so l_layer_id is compared with l_fund_id and the result keeps the first
    // name.
    return JoinColumnValues(QStringLiteral("select t.l_fund_id from tfundinfo t where t.c_fund_status = ") +
                                QuotedSql(QString::fromLatin1(kActiveFundStatus)) + QStringLiteral(" and t.l_fund_id in (") +
                                IdList(FundIds) + QStringLiteral(")") + QStringLiteral(" minus") +
                                QStringLiteral(" select b.l_layer_id from TRISKOPENSETVALUE b where b.l_serial_no = ") +
                                QString::number(exposure),
                            QStringLiteral("l_fund_id"));
}

QString GetFundsOfAssets(const QString& AssetIds)
{
    QStringList funds;
    try {
        TKWQuery q;
        // IdList runs inside the try as well, so an invalid unit list also ends in an empty result
        // here instead of an error.
        q.SetSQLText(QStringLiteral("select distinct l_fund_id from tasset where l_asset_id in (") + IdList(AssetIds) +
                     QStringLiteral(") order by l_fund_id"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            funds << q.FieldByName(QStringLiteral("l_fund_id")).AsString();
    } catch (const KwError&) {
        // What was joined before the failure stands.
    }
    return funds.join(QLatin1Char(','));
}

QStringList AssetItems(const QString& FundIds)
{
    TKWQuery q;
    q.SetSQLText(QStringLiteral(" select l_asset_id,l_fund_id || '. ' || vc_asset_name vc_asset_name from tasset  where "
                                "l_fund_id in (") +
                 IdList(FundIds) + QStringLiteral(") order by l_fund_id,l_asset_id "));
    q.Open();
    QStringList items;
    // The id comes before the bar, so KeepAllowedItems can filter these items with field index 0.
    for (q.First(); !q.Eof(); q.Next())
        items << q.FieldByName(QStringLiteral("l_asset_id")).AsString() + QLatin1Char('|') +
                     q.FieldByName(QStringLiteral("vc_asset_name")).AsString();
    return items;
}

void FormatParamInsert(const QString& SerialNo, const QString& ParamType, const QString& Value, const QString& Direction,
                       const QString& Param1, QString& Out)
{
    bool ok = false;
    const qint64 serial = SerialNo.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("风控编号无效: ") + SerialNo);
    // Out is replaced, not extended. The five values go in by one arg call, so a %2 inside a
    // parameter value is not taken for a placeholder.
    Out = QStringLiteral("insert into TRISKCONTROLPARAM (l_serial_no,c_param_type,vc_param_value,c_param_direction,vc_"
                         "param_param1,l_date) values (%1,%2,%3,%4,%5,sf_init_date);\r\n")
              .arg(QString::number(serial), QuotedSql(ParamType), QuotedSql(Value), QuotedSql(Direction), QuotedSql(Param1));
}

}  // namespace risk
