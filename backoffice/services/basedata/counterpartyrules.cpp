/*
 * Decides whether a row about to be stored in one of three counterparty tables must be refused,
 * and clears the detail rows of a row being deleted. RowRefusal picks the check by table name;
 * each check reads the new row through the RowValue callback, compares it with what the database
 * already holds and returns the message of a broken rule, or an empty string. The template check
 * goes furthest: it resolves group lists to counterparty ids through Members and compares them
 * across the templates of one fund. No state is kept between calls.
 */
#include "backoffice/services/basedata/counterpartyrules.h"

#include "backoffice/core/database.h"

#include <QStringList>

#include <map>
#include <set>

namespace counterparties {

namespace {

// A null value comes out as an empty text, so the checks treat a column that was not given like a
// blank one.
QString Text(const RowValue& Row, const char* Column)
{
    return Row(QString::fromLatin1(Column)).toString().trimmed();
}

// The group numbers of a template's list ("1,2"); "-1" stays as it is.
QStringList GroupList(const QString& Groups)
{
    QStringList out;
    for (const QString& g : Groups.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << g.trimmed();
    return out;
}

// ?1, ?2, ... for the values from First on.
QString Marks(int First, qsizetype Count)
{
    // Marks(1, 3) gives "?1,?2,?3". Just the numbering goes into the SQL; the values themselves
    // are bound in the same order.
    QStringList marks;
    for (qsizetype i = 0; i < Count; ++i)
        marks << QLatin1Char('?') + QString::number(First + i);
    return marks.join(QLatin1Char(','));
}

// The members of the groups (numbers as texts).
std::set<qint64> Members(Database& Db, const QStringList& Groups)
{
    std::set<qint64> out;
    // No groups means no members, and no query with an empty list is built.
    if (Groups.isEmpty())
        return out;
    // The group numbers are bound as texts, so the id column is cast to text for them to match.
    Statement s = Db.prepare(QStringLiteral("select distinct l_rival_id from ttraderivalgroupdetail where "
                                            "cast(l_group_id as text) in (") +
                             Marks(1, Groups.size()) + QLatin1Char(')'));
    QVariantList binds;
    for (const QString& g : Groups)
        binds << g;
    s.bindAll(binds);
    while (s.step())
        out.insert(s.integer(0));
    return out;
}

QString RivalRefusal(Database& Db, const RowValue& Row)
{
    const QVariant id = Row(QStringLiteral("l_rival_id")), company = Row(QStringLiteral("l_company_no"));
    const struct {
        const char* column;
        const char* text;
    } unique[] = {
        {"l_bank_id", "当前交易对手的银行间ID与已有交易对手重复！"},
        {"vc_name", "当前交易对手的名称与已有交易对手重复！"},
        {"vc_all_name", "当前交易对手的全称与已有交易对手重复！"},
        {"vc_bank_account", "该银行间托管帐号已被其他交易对手使用！"},
    };
    for (const auto& u : unique) {
        // A blank value is not compared, so many counterparties may go without, say, a custody
        // account.
        const QString value = Text(Row, u.column);
        if (value.isEmpty())
            continue;
        // "is" also matches null with null, so rows without a company are compared with each
        // other. The id condition keeps an edited row from clashing with its own stored copy. The
        // column name comes from the fixed list above, the value is bound.
        const QVariant n = Db.scalar(QStringLiteral("select count(*) from ttraderival where l_company_no is ?1 and "
                                                    "l_rival_id <> ?2 and trim(") +
                                         QString::fromLatin1(u.column) + QStringLiteral(") = ?3"),
                                     {company, id, value});
        if (n.toInt() > 0)
            return QString::fromUtf8(u.text);
    }
    return QString();
}

QString GroupRefusal(Database& Db, const RowValue& Row)
{
    const QString name = Text(Row, "vc_group_name");
    // The company is not part of the condition: a group name is unique across the whole table.
    const QVariant n = Db.scalar(QStringLiteral("select count(*) from ttraderivalgroup where vc_group_name = ?1 and "
                                                "l_group_id <> ?2"),
                                 {name, Row(QStringLiteral("l_group_id"))});
    if (n.toInt() > 0)
        return QStringLiteral("已存在分类名称为[") + name + QStringLiteral("]的分类！");
    return QString();
}

QString TemplateRefusal(Database& Db, const RowValue& Row)
{
    const QString groups = Text(Row, "vc_group_ids"), directions = Text(Row, "vc_entrusts"), fund = Text(Row, "vc_layer_id"),
                  layer = Text(Row, "c_layer_type");
    const QStringList chosen = GroupList(groups);
    const bool all = groups == QLatin1String("-1");
    // "-1" alone goes on to the clash check below; "-1,3" stops here.
    if (!all && chosen.contains(QStringLiteral("-1")))
        return QStringLiteral("分组序号-1不能和其他分组序号一起！");

    // A counterparty may sit in one chosen group at most. With groups 1 and 2 both holding
    // counterparty 7, its distinct group count is 2 and "7" is named in the refusal.
    if (!all && chosen.size() > 1) {
        QVariantList binds;
        for (const QString& g : chosen)
            binds << g;
        Statement s = Db.prepare(QStringLiteral("select l_rival_id from ttraderivalgroupdetail where "
                                                "cast(l_group_id as text) in (") +
                                 Marks(1, chosen.size()) +
                                 QStringLiteral(") group by l_rival_id having count(distinct l_group_id) > 1 "
                                                "order by l_rival_id"));
        s.bindAll(binds);
        QStringList doubled;
        while (s.step())
            doubled << QString::number(s.integer(0));
        if (!doubled.isEmpty())
            return QStringLiteral("所选分组[") + groups + QStringLiteral("]中存在重复的交易对手[") +
                   doubled.join(QLatin1Char(',')) + QStringLiteral("]！");
    }

    // The fund's other templates that share a direction with this one.
    struct Other {
        QString groups, directions;
    };
    std::vector<Other> others;
    Statement s = Db.prepare(QStringLiteral("select vc_group_ids, vc_entrusts from trivalgrouptemplate where "
                                            "l_serial_id <> ?1 and l_company_no is ?2 and vc_layer_id = ?3 and "
                                            "c_layer_type = ?4"));
    s.bindAll({Row(QStringLiteral("l_serial_id")), Row(QStringLiteral("l_company_no")), fund, layer});
    while (s.step()) {
        const QString theirs = s.text(1);
        // Each character of vc_entrusts counts as a direction: "13" and "34" share "3". The break
        // keeps a template from being listed once per shared direction.
        for (const QChar d : directions)
            if (theirs.contains(d)) {
                others.push_back(Other{s.text(0).trimmed(), theirs});
                break;
            }
    }
    s.reset();
    // "-1" on either side cannot stand beside another template that shares a direction. Past this
    // loop the others hold plain group lists, which Members can resolve.
    for (const Other& o : others)
        if (o.groups == QLatin1String("-1") || all)
            return QStringLiteral("在委托方向[") + directions +
                   (all ? QStringLiteral("]中已存在分组，不能设置-1分组")
                        : QStringLiteral("]中已存在-1的分组，不能设置其他分组"));

    const std::set<qint64> mine = Members(Db, chosen);
    // Direction to the counterparties claimed twice in it, both sorted, so the message has a
    // stable order. If this template covers "34", another covers "4" and both reach counterparty
    // 9, the map holds just 4 with {9}.
    std::map<QChar, std::set<qint64>> clash;
    for (const Other& o : others) {
        const std::set<qint64> theirs = Members(Db, GroupList(o.groups));
        for (const QChar d : directions)
            if (o.directions.contains(d))
                for (qint64 r : theirs)
                    if (mine.count(r))
                        clash[d].insert(r);
    }
    if (clash.empty())
        return QString();
    QString text = QStringLiteral("账户[") + fund + QLatin1Char(']');
    for (const auto& [d, rivals] : clash) {
        QStringList ids;
        for (qint64 r : rivals)
            ids << QString::number(r);
        text += QStringLiteral("\r\n在委托方向[") + d + QStringLiteral("]不能再设置包含交易对手[") +
                ids.join(QLatin1Char(',')) + QStringLiteral("]的分组");
    }
    return text;
}

}  // namespace

QString RowRefusal(Database& Db, const QString& Table, const RowValue& Row)
{
    // Table names match in any letter case; a table without rules here is accepted with an empty
    // text.
    const QString t = Table.toLower();
    if (t == QLatin1String("ttraderival"))
        return RivalRefusal(Db, Row);
    if (t == QLatin1String("ttraderivalgroup"))
        return GroupRefusal(Db, Row);
    if (t == QLatin1String("trivalgrouptemplate"))
        return TemplateRefusal(Db, Row);
    return QString();
}

void DeleteDependents(Database& Db, const QString& Table, const RowValue& Row)
{
    // Other tables have nothing removed. The details are found by the id in the row passed in, so
    // that row must still carry it.
    const QString t = Table.toLower();
    if (t == QLatin1String("ttraderival"))
        Db.run(QStringLiteral("delete from trivaltrader where l_rival_id = ?1"), {Row(QStringLiteral("l_rival_id"))});
    else if (t == QLatin1String("ttraderivalgroup"))
        Db.run(QStringLiteral("delete from ttraderivalgroupdetail where l_group_id = ?1"),
               {Row(QStringLiteral("l_group_id"))});
}

}  // namespace counterparties
