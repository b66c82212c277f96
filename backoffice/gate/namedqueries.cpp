/*
 * Turns a query name and a condition text into one SQL statement and the values bound to it.
 * Templates are held twice, by lower-case name and by exact spelling, and LoadFolder resolves
 * aliases and includes in both maps once the files are read. Expand then works in two passes: it
 * sorts the condition parts into slot values, parameters and plain conditions and lets the
 * connection's values override them, then walks the template and fills its slots by kind. The
 * helpers ahead of it are the grammar for those checks, and a value they refuse raises KwError
 * rather than being dropped.
 */
#include "backoffice/gate/namedqueries.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace gate {

namespace {

// Captures 1, 2 and 3 are the slot's name, kind and default: "{rn:int|1}" gives "rn", "int" and
// "1". A default cannot contain "}", and braces with a kind outside this list are no slot and stay
// in the statement as they stand. A new kind needs an entry here as well as a branch in Expand.
const QRegularExpression& slotPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\{([A-Za-z_]\w*)(?::(int|table|filter|fields|where|args|market|his))?(?:\|([^}]*))?\})"));
    return re;
}

// The lookbehind keeps a colon that follows a word character or another colon from starting a
// parameter, so "HH24:MI" and "a::b" yield none.
const QRegularExpression& paramPattern()
{
    static const QRegularExpression re(QStringLiteral(R"((?<![:\w]):([A-Za-z_]\w*))"));
    return re;
}

// Splits a part at its first comparison: "CondList = a=1" gives "CondList", "=" and "a=1". A
// qualified name such as "a.x=1", or an operator such as "<" or "<>", does not match, so Expand
// treats such a part as a plain condition. The dot matches line breaks so that a value may span
// lines.
const QRegularExpression& partPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*(<=|>=|=)\s*(.*?)\s*$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Drops one pair of enclosing quotes and undoubles those inside: 'O''Neil' becomes O'Neil. Text
// without both quotes comes back unchanged.
QString unquote(const QString& v)
{
    // The length test keeps a lone quote, which both starts and ends the text, from being cut as a
    // pair.
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
        return v.mid(1, v.size() - 2).replace(u"''"_qs, u"'"_qs);
    return v;
}

// The literals of an argument list: numbers and quoted texts (quotes doubled inside), joined
// by commas; nothing when anything else stands in it.
std::optional<QStringList> argumentList(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^-?\d+(?:\.\d+)?$)"));
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // The bound is inclusive so that the turn after a final comma still runs: "1," then meets an
    // empty item and is refused. Empty text fails the same way, so an empty list is never
    // returned.
    while (i <= n) {
        while (i < n && text[i].isSpace())
            ++i;
        QString item;
        if (i < n && text[i] == u'\'') {
            for (++i;; ++i) {
                // The text ended inside a quote.
                if (i >= n)
                    return std::nullopt;
                // A doubled quote is one quote of the text and a single one closes it: 'a''b'
                // gives the item a'b.
                if (text[i] == u'\'') {
                    if (i + 1 < n && text[i + 1] == u'\'') {
                        item += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',')
                ++i;
            // An unquoted item must be a plain decimal number; words, exponents and empty items
            // make the whole list fail.
            item = text.sliced(start, i - start).trimmed();
            if (!number.match(item).hasMatch())
                return std::nullopt;
        }
        out << item;
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        // After an item only a comma may follow, so "'a' 'b'" is refused.
        if (text[i] != u',')
            return std::nullopt;
        ++i;
    }
    return out;
}

}  // namespace

// Takes lists such as "order by a.x desc, 2". The opening "order by" is cut off first, then each
// comma-separated item has to match by itself, so function calls and expressions are refused.
bool IsFieldList(const QString& Text)
{
    static const QRegularExpression item(
        QStringLiteral(R"(^\s*(?:[A-Za-z_]\w*(?:\.[A-Za-z_]\w*)?|\d+)(?:\s+(?:asc|desc))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral(R"(^\s*order\s+by\s+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString list = Text;
    if (const auto m = orderBy.match(list); m.hasMatch())
        list = list.mid(m.capturedLength());
    // Splitting empty text still yields one empty item, which does not match; an empty list is
    // therefore refused, as is a stray comma.
    const QStringList items = list.split(u',');
    return std::all_of(items.begin(), items.end(), [](const QString& i) { return item.match(i).hasMatch(); });
}

namespace {

// The leading word of a fragment, lower-cased.
QString leadingWord(const QString& text)
{
    // The word boundary matters: "or(" gives "or", while "or1" gives nothing and "or_x" gives
    // "or_x", so column names are not mistaken for operators.
    static const QRegularExpression word(QStringLiteral(R"(^\s*([A-Za-z_]+)\b)"));
    const auto m = word.match(text);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Whether a comma stands outside every parenthesis and quote: a list of values, not one condition.
bool hasTopLevelComma(const QString& text)
{
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so leaves the scan inside the text.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',')
            return true;
    }
    return false;
}

// A filter as the statement takes it, or nothing when it is none.
std::optional<QString> wrappedFilter(const QString& value)
{
    // The leading word decides the form: "and a=1 or b=2" becomes " and (a=1 or b=2)", "a=1 or
    // b=2" becomes "(a=1 or b=2)", and a leading "or" gives nothing.
    const QString lead = leadingWord(value);
    if (lead == u"or")
        return std::nullopt;
    if (lead == u"and") {
        // The first three characters are known to be "and" here. What remains must be a condition
        // of its own, so a bare "and", "and and ..." and "and or ..." are refused.
        const QString rest = value.trimmed().mid(3);
        if (rest.trimmed().isEmpty() || leadingWord(rest) == u"or" || leadingWord(rest) == u"and" || !IsFilterFragment(rest))
            return std::nullopt;
        return u" and ("_qs + rest.trimmed() + u")"_qs;
    }
    if (!IsFilterFragment(value))
        return std::nullopt;
    // Empty text must not become "()", and a value list such as "1,2" stays bare so that it can
    // stand inside the template's own parentheses.
    if (value.trimmed().isEmpty() || hasTopLevelComma(value))
        return value;
    return u"("_qs + value.trimmed() + u")"_qs;
}

}  // namespace

// Scans the text once, token by token, and refuses any character or word it does not know; ";",
// ":" and double quotes fall to the last branch. It checks vocabulary, quotes and parentheses, not
// the order of operators and operands, and empty text passes.
bool IsFilterFragment(const QString& Text)
{
    // Words a fragment may use besides column names; everything else that is a word of the
    // statement language (select, union, from, ...) never names a column of ours.
    static const QSet<QString> kOperators{u"and"_qs, u"or"_qs,   u"not"_qs,     u"in"_qs,
                                          u"is"_qs,  u"null"_qs, u"between"_qs, u"like"_qs};
    static const QSet<QString> kFunctions{u"instr"_qs, u"nvl"_qs,    u"upper"_qs, u"lower"_qs,
                                          u"trim"_qs,  u"substr"_qs, u"abs"_qs};
    static const QSet<QString> kReserved{
        u"select"_qs,  u"from"_qs,   u"where"_qs,   u"union"_qs,    u"all"_qs,    u"intersect"_qs, u"except"_qs,
        u"minus"_qs,   u"join"_qs,   u"group"_qs,   u"order"_qs,    u"by"_qs,     u"having"_qs,    u"insert"_qs,
        u"update"_qs,  u"delete"_qs, u"drop"_qs,    u"create"_qs,   u"alter"_qs,  u"with"_qs,      u"into"_qs,
        u"values"_qs,  u"exists"_qs, u"case"_qs,    u"when"_qs,     u"then"_qs,   u"else"_qs,      u"end"_qs,
        u"as"_qs,      u"on"_qs,     u"limit"_qs,   u"offset"_qs,   u"pragma"_qs, u"attach"_qs,    u"detach"_qs,
        u"replace"_qs, u"set"_qs,    u"table"_qs,   u"distinct"_qs, u"escape"_qs, u"glob"_qs,      u"regexp"_qs,
        u"match"_qs,   u"rownum"_qs, u"sysdate"_qs, u"dual"_qs};
    // Parentheses must balance and never close more than was opened. Callers wrap the fragment in
    // parentheses of their own, and "a=1) or (b=2" would otherwise end that wrapping early
    // although its counts match.
    int depth = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = Text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            // Skips the quoted text whole, so words and signs inside it are not examined; a quote
            // that is never closed refuses the fragment.
            for (++i;; ++i) {
                if (i >= n)
                    return false;
                if (Text[i] == u'\'') {
                    if (i + 1 < n && Text[i + 1] == u'\'') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
        } else if (c.isDigit()) {
            while (i < n && (Text[i].isDigit() || Text[i] == u'.'))
                ++i;
            // A number running straight into a letter, such as "1e5" or "12abc", is refused rather
            // than read as two tokens.
            if (i < n && (Text[i].isLetter() || Text[i] == u'_'))
                return false;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (Text[i].isLetterOrNumber() || Text[i] == u'_' || Text[i] == u'.'))
                ++i;
            const QString word = Text.sliced(start, i - start).toLower();
            // At most one qualifier is allowed: "a.x" passes, while "a.", "a..x" and "a.b.x" do
            // not.
            if (word.endsWith(u'.') || word.contains(u".."_qs) || word.count(u'.') > 1)
                return false;
            // Looks past blanks for "(" without moving i, since "upper (x)" is a call just as
            // "upper(x)" is.
            qsizetype next = i;
            while (next < n && Text[next].isSpace())
                ++next;
            // Operators are tested before the call check; otherwise "in (" would be taken for a
            // call to an unknown function.
            if (kOperators.contains(word)) {
                // "in (", "not (" and the like
            } else if (next < n && Text[next] == u'(') {
                if (!kFunctions.contains(word))
                    return false;
            } else {
                // Both halves of a qualified name are checked, so "a.select" is refused. A
                // function's name without its parenthesis is refused too.
                for (const QString& part : word.split(u'.'))
                    if (kReserved.contains(part) || kFunctions.contains(part))
                        return false;
            }
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            if (--depth < 0)
                return false;
            ++i;
        } else if (c == u'|' && i + 1 < n && Text[i + 1] == u'|') {
            // Text joined to text, as a list test builds its ",1,2," pattern.
            i += 2;
        } else if (c == u'=' || c == u',' || c == u'+' || c == u'*' || c == u'/') {
            if (c == u'/' && i + 1 < n && Text[i + 1] == u'*')
                return false;
            ++i;
        } else if (c == u'-') {
            // "--" would comment out the rest of the statement.
            if (i + 1 < n && Text[i + 1] == u'-')
                return false;
            ++i;
        } else if (c == u'<' || c == u'>' || c == u'!') {
            ++i;
            // Accepts "<=", ">=", "<>" and "!=", or a single "<" or ">"; "!" alone has no meaning
            // here.
            if (i < n && (Text[i] == u'=' || (c == u'<' && Text[i] == u'>')))
                ++i;
            else if (c == u'!')
                return false;
        } else {
            return false;
        }
    }
    return depth == 0;
}

// Both maps must be written together, since Find reads one after the other. Alias and include
// marks in the text stay unresolved until a LoadFolder call, which goes over the whole registry.
void NamedQueryRegistry::Add(const QString& name, const QString& sqlTemplate)
{
    templates_.insert(name.trimmed().toLower(), sqlTemplate);
    exact_.insert(name.trimmed(), sqlTemplate);
}

// Returns null for an unknown name and for one that begins with "_". The pointer leads into the
// map itself, so it must not be kept across a later Add or LoadFolder.
const QString* NamedQueryRegistry::Find(const QString& name) const
{
    const QString n = name.trimmed();
    if (n.startsWith(u'_'))
        return nullptr;
    // Two queries whose names differ only in case ("Stockcheck", "STOCKCHECK") are each found
    // by their own spelling; any other spelling finds the one loaded last.
    if (const auto it = exact_.constFind(n); it != exact_.constEnd())
        return &*it;
    const auto it = templates_.constFind(n.toLower());
    return it == templates_.constEnd() ? nullptr : &*it;
}

// Reads all the files first and resolves references afterwards, so a file may name another that
// sorts after it. The count covers include-only and alias files but not files that could not be
// opened.
int NamedQueryRegistry::LoadFolder(const QString& folder)
{
    int count = 0;
    const QDir dir(folder);
    // Sorting by name fixes the load order, and with it which of two names differing only in case
    // the lower-case map keeps.
    for (const QFileInfo& info : dir.entryInfoList({u"*.sql"_qs}, QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Add(info.completeBaseName(), DecodeConfigText(f.readAll()));
        ++count;
    }
    // "-- alias of NAME" as a file's only statement: the same text under a second name (a
    // history query reads the twins of the tables its current sibling names).
    static const QRegularExpression alias(QStringLiteral(R"(^\s*(?:--[^\n]*\n\s*)*@alias\s+([A-Za-z_]\w*)\s*$)"));
    // "{@_Part}" puts the text of an include-only file (its name begins with "_") in place.
    static const QRegularExpression include(QStringLiteral(R"(\{@(_\w+)\})"));
    // A copy of the texts from before any replacement. References are looked up here by lower-case
    // name, so the result does not depend on the order in which the hash is walked.
    const QHash<QString, QString> loaded = templates_;
    for (QHash<QString, QString>* names : {&templates_, &exact_}) {
        // Aliases go before includes: an alias takes over its target's text with the include marks
        // still in it, and the next loop fills them. An alias of an alias is refused along with a
        // missing target.
        for (auto it = names->begin(); it != names->end(); ++it)
            if (const auto m = alias.match(*it); m.hasMatch()) {
                const auto target = loaded.constFind(m.captured(1).toLower());
                if (target == loaded.constEnd() || alias.match(*target).hasMatch())
                    throw KwError(u"查询名["_qs + it.key() + u"]所指的["_qs + m.captured(1) + u"]不存在"_qs);
                *it = *target;
            }
        // Matches again from the start after each replacement until no mark is left. This ends
        // because a part that itself holds an include is refused.
        for (auto it = names->begin(); it != names->end(); ++it)
            for (auto m = include.match(*it); m.hasMatch(); m = include.match(*it)) {
                const auto part = loaded.constFind(m.captured(1).toLower());
                if (part == loaded.constEnd() || include.match(*part).hasMatch())
                    throw KwError(u"查询名["_qs + it.key() + u"]所含的["_qs + m.captured(1) + u"]不存在"_qs);
                it->replace(m.capturedStart(), m.capturedLength(), *part);
            }
    }
    return count;
}

int NamedQueryRegistry::LoadBuiltIn()
{
    return LoadFolder(u":/backoffice/queries"_qs);
}

bool NamedQueryRegistry::Contains(const QString& name) const
{
    return Find(name) != nullptr;
}

// Lists the lower-case keys in sorted order, so names that differ only in case appear once;
// include-only parts are left out.
QStringList NamedQueryRegistry::Names() const
{
    QStringList names = templates_.keys();
    names.removeIf([](const QString& n) { return n.startsWith(u'_'); });
    names.sort();
    return names;
}

ExpandedQuery NamedQueryRegistry::Expand(const QString& name, const QString& condition,
                                         const std::function<bool(const QString&)>& tableExists,
                                         const QHash<QString, QString>* bound) const
{
    // Include-only parts are never run by name.
    const QString* found = Find(name);
    if (!found)
        throw KwError(u"ORA-20001: 查询名["_qs + name + u"]不存在"_qs);
    const QString& tpl = *found;

    // Only the presence of a name is used from this map; the second pass reads the kind from each
    // slot again, so one name may appear with different kinds.
    QHash<QString, QString> slotKinds;  // lower name -> kind
    for (auto m = slotPattern().globalMatch(tpl); m.hasNext();) {
        const auto hit = m.next();
        slotKinds.insert(hit.captured(1).toLower(), hit.captured(2));
    }
    // Slots are removed before the search for parameters, so that colons within a slot or its
    // default are not counted.
    QString withoutSlots = tpl;
    withoutSlots.replace(slotPattern(), QString());
    QHash<QString, QString> paramNames;  // lower -> as written
    for (auto m = paramPattern().globalMatch(withoutSlots); m.hasNext();) {
        const auto hit = m.next();
        paramNames.insert(hit.captured(1).toLower(), hit.captured(1));
    }

    ExpandedQuery out;
    QHash<QString, QString> slotValues;
    QString conditions;
    for (const QString& rawPart : condition.split(QChar(0x01))) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty())
            continue;
        const auto m = partPattern().match(part);
        if (m.hasMatch()) {
            const QString key = m.captured(1).toLower();
            const QString op = m.captured(2);
            // Applies only where the template uses the bound name. An equal value is dropped here,
            // because the bound one is put in after the loop; a different one raises an error.
            if (bound && bound->contains(key) && op == u"=" && (slotKinds.contains(key) || paramNames.contains(key))) {
                // The connection says who asks; a request may only repeat it.
                const QString named = unquote(m.captured(3)).trimmed();
                if (named != bound->value(key))
                    throw KwError(key == u"l_company_no" ? u"ORA-20010: 公司["_qs + named + u"]与登录操作员的公司不符"_qs
                                                         : u"ORA-20010: 操作员["_qs + named + u"]与登录操作员不符"_qs);
                continue;
            }
            // These are the two comparisons besides "=" that can fill a slot: "rownum<=20" gives
            // {rownum:int} the value 20, and "rn>=1" gives {rn:int} the value 1.
            const bool window = (key == u"rownum" && op == u"<=") || (key == u"rn" && op == u">=");
            // The plain parts are the only way into {conditions}.
            if (slotKinds.contains(key) && key != u"conditions" && (op == u"=" || window)) {
                // The value is kept as sent, quotes included, and is checked by kind in the second
                // pass. A repeated key replaces the earlier value.
                slotValues.insert(key, m.captured(3));
                continue;
            }
            if (op == u"=" && paramNames.contains(key)) {
                const QString value = unquote(m.captured(3));
                bool replaced = false;
                // A repeated parameter overwrites its entry, so each name is bound once.
                for (SqlParam& p : out.params)
                    if (p.name.compare(key, Qt::CaseInsensitive) == 0) {
                        p.value = value;
                        replaced = true;
                    }
                if (!replaced)
                    out.params.push_back(SqlParam{paramNames.value(key), value, 1});
                continue;
            }
        }
        if (!slotKinds.contains(u"conditions"_qs))
            throw KwError(u"ORA-20002: 查询名["_qs + name + u"]不接受条件: "_qs + part);
        // The row limit a desk adds to a query without a window of its own.
        static const QRegularExpression rowLimit(QStringLiteral(R"(^rownum\s*(<=|<|=)\s*\d+$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // The fragment check refuses "rownum" as a reserved word, so the row limit has to be let
        // through by its own pattern, with a whole number and nothing after it.
        if (!IsFilterFragment(part) && !rowLimit.match(part).hasMatch())
            throw KwError(u"ORA-20003: 查询名["_qs + name + u"]的条件不合法 ("_qs + part + u")"_qs);
        // Each part gets its own parentheses: "a=1 or b=2" and "c=3" become " and (a=1 or b=2) and
        // (c=3)". As the text opens with "and", the template needs a condition ahead of the slot.
        conditions += u" and ("_qs + part + u")"_qs;
    }
    // Set only when there is something to add, so that a default of {conditions} still applies
    // otherwise.
    if (!conditions.isEmpty())
        slotValues.insert(u"conditions"_qs, conditions);
    // Runs after the parts so that the connection's values win. The keys must be lower-case to be
    // found, and a name used both as slot and as parameter is filled in both places.
    if (bound) {
        for (auto b = bound->constBegin(); b != bound->constEnd(); ++b) {
            if (slotKinds.contains(b.key()))
                slotValues.insert(b.key(), b.value());
            if (paramNames.contains(b.key())) {
                // Removes an entry of the same name first, so the parameter does not appear twice.
                std::erase_if(out.params,
                              [&](const SqlParam& p) { return p.name.compare(b.key(), Qt::CaseInsensitive) == 0; });
                out.params.push_back(SqlParam{paramNames.value(b.key()), b.value(), 1});
            }
        }
    }

    // The second pass walks the template and appends to a new string. Filled-in text is not
    // scanned again, so braces inside a value are not expanded.
    QString sql;
    qsizetype last = 0;
    for (auto m = slotPattern().globalMatch(tpl); m.hasNext();) {
        const auto hit = m.next();
        sql += QStringView(tpl).sliced(last, hit.capturedStart() - last);
        last = hit.capturedEnd();
        const QString key = hit.captured(1).toLower();
        const QString kind = hit.captured(2);
        // The default serves only when no value was given: "Key=" counts as given and yields empty
        // text.
        QString value = slotValues.contains(key) ? slotValues.value(key).trimmed() : hit.captured(3);
        // The default is checked as well, so an {x:int} slot with neither value nor default raises
        // the error.
        if (kind == u"int") {
            bool ok = false;
            value.toLongLong(&ok);
            if (!ok)
                throw KwError(u"ORA-01722: invalid number ("_qs + hit.captured(1) + u"="_qs + value + u")"_qs);
        } else if (kind == u"filter") {
            // Only a given value is checked and wrapped; a default is the template's own text and
            // goes in unchanged.
            if (slotValues.contains(key)) {
                const std::optional<QString> filter = wrappedFilter(value);
                if (!filter)
                    throw KwError(u"ORA-20003: 查询名["_qs + name + u"]的条件不合法 ("_qs + hit.captured(1) + u"="_qs +
                                  value + u")"_qs);
                value = *filter;
            }
        } else if (kind == u"fields") {
            if (slotValues.contains(key) && !IsFieldList(value))
                throw KwError(u"ORA-20003: 查询名["_qs + name + u"]的字段不合法 ("_qs + hit.captured(1) + u"="_qs + value +
                              u")"_qs);
        } else if (kind == u"where") {
            // "where" and a condition fragment, or nothing.
            static const QRegularExpression lead(QStringLiteral(R"(^where\s+)"), QRegularExpression::CaseInsensitiveOption);
            const auto m = lead.match(value);
            // A given empty value adds nothing. Otherwise "where a=1 or b=2" becomes "where (a=1
            // or b=2)", and text that does not open with "where" is refused.
            if (slotValues.contains(key) && !value.isEmpty()) {
                // A leading "and" is ruled out here because wrappedFilter would accept it and the
                // result would read "where and (...)".
                const std::optional<QString> filter = m.hasMatch() && leadingWord(value.mid(m.capturedLength())) != u"and"
                                                          ? wrappedFilter(value.mid(m.capturedLength()))
                                                          : std::nullopt;
                if (!filter)
                    throw KwError(u"ORA-20003: 查询名["_qs + name + u"]的条件不合法 ("_qs + hit.captured(1) + u"="_qs +
                                  value + u")"_qs);
                value = u"where "_qs + *filter;
            }
        } else if (kind == u"args") {
            // The values are bound as :Key1, :Key2, ... in order; the slot itself adds no text.
            std::optional<QStringList> items = slotValues.contains(key) ? argumentList(value) : QStringList();
            // A given value that is no list is an error, while a slot that was not filled counts
            // as an empty list and passes.
            if (!items)
                throw KwError(u"ORA-20003: 查询名["_qs + name + u"]的条件不合法 ("_qs + hit.captured(1) + u"="_qs + value +
                              u")"_qs);
            // Finds the parameters named after the slot plus a number from 1 up. With slot Key,
            // parameters :Key1 to :Key3 and the value "7,'b'", they are bound to "7", "b" and
            // null.
            for (auto p = paramNames.constBegin(); p != paramNames.constEnd(); ++p) {
                bool ok = false;
                const int at = p.key().startsWith(key) ? p.key().mid(key.size()).toInt(&ok) : 0;
                if (!ok || at < 1)
                    continue;
                std::erase_if(out.params,
                              [&](const SqlParam& q) { return q.name.compare(p.key(), Qt::CaseInsensitive) == 0; });
                out.params.push_back(SqlParam{p.value(), at <= items->size() ? QVariant(items->at(at - 1)) : QVariant(), 1});
            }
            value.clear();
        } else if (kind == u"market") {
            // The desks' market filter in its one fixed form: its market letter is bound, no other
            // text reaches the statement.
            if (slotValues.contains(key)) {
                // Blanks and letter case may vary but nothing else may, and the quoted part is
                // exactly one letter or digit.
                static const QRegularExpression form(
                    QStringLiteral(R"(^and\s+instr\s*\(\s*a\.vc_permit_market\s*,\s*'([0-9A-Za-z])'\s*\)\s*>\s*0$)"),
                    QRegularExpression::CaseInsensitiveOption);
                const auto f = form.match(value);
                if (!f.hasMatch())
                    throw KwError(u"ORA-20003: 查询名["_qs + name + u"]的条件不合法 ("_qs + hit.captured(1) + u"="_qs +
                                  value + u")"_qs);
                // The slot makes its own parameter, which the search for :name did not see.
                // Removing an earlier entry keeps a single one when the slot occurs twice.
                std::erase_if(out.params,
                              [&](const SqlParam& q) { return q.name.compare(hit.captured(1), Qt::CaseInsensitive) == 0; });
                out.params.push_back(SqlParam{hit.captured(1), f.captured(1), 1});
                value = u"and instr(a.vc_permit_market, :"_qs + hit.captured(1) + u") > 0"_qs;
            }
        } else if (kind == u"his") {
            // Text only the history services' statement holds (a join on the day of a table
            // whose current twin has no day); no condition fills it.
            value = bound && bound->value(u"history"_qs) == u"1" ? hit.captured(3) : QString();
        } else if (kind == u"table") {
            static const QRegularExpression ident(QStringLiteral(R"(^[A-Za-z_][\w$#]*$)"));
            // The name's form is tested before tableExists is asked, so the callback receives a
            // plain identifier; a qualified "owner.table" is refused. A default is checked too,
            // and without a callback no table is accepted.
            if (!ident.match(value).hasMatch() || !tableExists || !tableExists(value))
                throw KwError(u"ORA-00942: table or view does not exist ("_qs + value + u")"_qs);
        }
        sql += value;
    }
    // Appends the text after the last slot, or the whole template when it has none.
    sql += QStringView(tpl).sliced(last);
    out.sql = sql;
    return out;
}

}  // namespace gate
