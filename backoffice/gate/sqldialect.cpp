/*
 * Turns a statement of the client's SQL dialect into one SQLite accepts. The text is cut into
 * tokens, bare ORDER BY names are qualified, and a Rewriter then runs its passes over the token
 * list before the tokens are joined into text again. The passes share that one list and depend on
 * their order, since later ones look for words that earlier ones put in. Unsupported or malformed
 * input leaves as a KwError with an ORA text, so a caller gets either a whole statement or an
 * exception. Two small tests on a statement's first word complete it.
 */
#include "backoffice/gate/sqldialect.h"

#include "framework/data/common/kwerror.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace gate {

namespace {

bool isIdentStart(QChar c)
{
    // Everything above ASCII counts as a letter, so Chinese names and aliases need no quotes. A
    // digit, $ or # may continue a name but not begin one.
    return c.isLetter() || c == u'_' || c.unicode() > 0x7f;
}
bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c.unicode() > 0x7f;
}

[[noreturn]] void oraFail(const char* text)
{
    // Throws and does not return, which is why functions such as matchParen can end on it without
    // a return value.
    throw KwError(QString::fromLatin1(text));
}

// Passes compare the lower field and write the text field, so a replaced token needs both set
// together; going through here keeps them in step.
SqlToken mk(SqlToken::Kind kind, const QString& text)
{
    SqlToken t;
    t.kind = kind;
    t.text = text;
    t.lower = text.toLower();
    return t;
}

// Functions the client writes without parentheses.
const QSet<QString>& bareFunctions()
{
    static const QSet<QString> names{u"sysdate"_qs, u"systimestamp"_qs, u"sf_init_date"_qs, u"sf_get_inttime"_qs};
    return names;
}

// Words that never name a column or a table alias.
const QSet<QString>& keywords()
{
    // The list decides three things: whether a word after a table is its alias, whether a word can
    // be an operand of ||, and whether a "(" after a word gets a blank. A word added here changes
    // all three.
    static const QSet<QString> words{
        u"select"_qs, u"from"_qs,   u"where"_qs,    u"and"_qs,       u"or"_qs,        u"not"_qs,     u"in"_qs,
        u"is"_qs,     u"null"_qs,   u"like"_qs,     u"between"_qs,   u"exists"_qs,    u"group"_qs,   u"order"_qs,
        u"by"_qs,     u"having"_qs, u"union"_qs,    u"intersect"_qs, u"except"_qs,    u"minus"_qs,   u"as"_qs,
        u"on"_qs,     u"join"_qs,   u"left"_qs,     u"right"_qs,     u"inner"_qs,     u"outer"_qs,   u"full"_qs,
        u"cross"_qs,  u"set"_qs,    u"values"_qs,   u"into"_qs,      u"case"_qs,      u"when"_qs,    u"then"_qs,
        u"else"_qs,   u"end"_qs,    u"distinct"_qs, u"all"_qs,       u"returning"_qs, u"connect"_qs, u"start"_qs,
        u"for"_qs,    u"with"_qs,   u"asc"_qs,      u"desc"_qs};
    return words;
}

// Holds the statement as a flat token list that each pass edits or replaces whole, then emits it
// clause by clause. An index into t_ is valid only until a pass changes the list, so none is kept
// from one pass to the next. run() uses the list up, so an instance serves one statement.
class Rewriter {
public:
    Rewriter(std::vector<SqlToken> tokens, const QHash<QString, QString>* renames,
             const QHash<QString, QString>* readRenames = nullptr)
        : t_(std::move(tokens)), renames_(renames), reads_(readRenames)
    {
    }

    // The order matters. normalize comes first because it turns minus into except, the word later
    // steps look for, and '' into NULL, which would spoil the '' that concatenation inserts.
    // connectBy comes before numericInstr and concatenation because the walk it writes contains an
    // instr call and || chains that need the same treatment as the client's own.
    QString run()
    {
        while (!t_.empty() && t_.back().kind == SqlToken::Semicolon)
            t_.pop_back();
        // Semicolons at the end are already gone, so one found here separates two statements:
        // "select 1;;" passes as "select 1", while "select 1; select 2" is refused.
        for (const SqlToken& tok : t_)
            if (tok.kind == SqlToken::Semicolon)
                oraFail("ORA-00911: invalid character");
        // Text of nothing but blanks, comments or semicolons ends here, so the passes can count on
        // at least one token.
        if (t_.empty())
            oraFail("ORA-00900: invalid SQL statement");
        normalize();
        connectBy();
        bareCalls();
        sequences();
        division();
        numericInstr();
        concatenation();
        dmlAliases();
        std::vector<SqlToken> out;
        out.reserve(t_.size() + 8);
        emitTokens(0, t_.size(), out);
        return JoinSqlTokens(out, 0, out.size());
    }

private:
    std::vector<SqlToken> t_;
    // Both maps stay the caller's. They are looked up by lower-case name, and a null or empty map
    // skips its step.
    const QHash<QString, QString>* renames_;
    const QHash<QString, QString>* reads_;
    // True only while emitSelect writes the ON conditions of an outer join. There the (+) marks
    // have done their work and are dropped; a mark met at any other time is refused by emitTokens.
    bool dropOuterMarks_ = false;

    // Answers false past the end, so callers may look ahead without a check of their own; i - 1 at
    // index 0 wraps to a huge number and is false too. Quoted names do not match, so a column
    // quoted as "order" is not taken for the keyword.
    bool is(size_t i, const char16_t* word) const
    {
        return i < t_.size() && t_[i].kind == SqlToken::Ident && t_[i].lower == QStringView(word);
    }

    // Expects the index of a "(" and returns the index of its partner. Running out of tokens means
    // the parenthesis is never closed, which is refused.
    size_t matchParen(size_t open) const
    {
        int depth = 0;
        for (size_t i = open; i < t_.size(); ++i) {
            if (t_[i].kind == SqlToken::LParen)
                ++depth;
            else if (t_[i].kind == SqlToken::RParen && --depth == 0)
                return i;
        }
        oraFail("ORA-00907: missing right parenthesis");
    }

    size_t matchParenBack(size_t close) const
    {
        int depth = 0;
        // The index is unsigned, so the test comes before the decrement: the loop still visits
        // token 0 and then stops instead of wrapping round.
        for (size_t i = close + 1; i-- > 0;) {
            if (t_[i].kind == SqlToken::RParen)
                ++depth;
            else if (t_[i].kind == SqlToken::LParen && --depth == 0)
                return i;
        }
        oraFail("ORA-00936: missing expression");
    }

    void normalize()
    {
        // Renaming touches the table in FROM and the same name as a qualifier, so "select t.x from
        // t" stays consistent. A name followed by "(" is left as a function call. This runs before
        // fenceReads, so the fence is looked up by the renamed table.
        if (renames_ && !renames_->isEmpty()) {
            for (size_t i = 0; i < t_.size(); ++i) {
                SqlToken& tok = t_[i];
                const bool call = i + 1 < t_.size() && t_[i + 1].kind == SqlToken::LParen;
                if (tok.kind == SqlToken::Ident && !call) {
                    const auto it = renames_->constFind(tok.lower);
                    if (it != renames_->constEnd())
                        tok = mk(SqlToken::Ident, *it);
                }
            }
        }
        if (reads_ && !reads_->isEmpty())
            fenceReads();
        // Only the exact text '' is null; a literal such as 'a''b' keeps its doubled quote.
        // Writing except for minus here lets connectBy and emitQuery test for one word.
        for (SqlToken& tok : t_) {
            if (tok.kind == SqlToken::String && tok.text == u"''")
                tok = mk(SqlToken::Ident, u"NULL"_qs);  // the empty text is null
            else if (tok.kind == SqlToken::Op && tok.text == u"^=")
                tok = mk(SqlToken::Op, u"<>"_qs);
            else if (tok.kind == SqlToken::Ident && tok.lower == u"minus")
                tok = mk(SqlToken::Ident, u"except"_qs);
        }
    }

    // A table the statement reads, not the one it writes, is read through its fenced view under
    // its own name or alias, so the statement's qualifiers stay as they are.
    void fenceReads()
    {
        // The fence refuses schema statements with their own text; their names stay as written.
        if (is(0, u"create") || is(0, u"drop") || is(0, u"alter"))
            return;
        // Only a statement that names the row number (an edit's identifier, a tree walk) reads the
        // views that carry it: a star of the others gives the table's own columns.
        bool rowNumbers = false;
        // The word connect counts as well because connectBy runs later and writes the rowid
        // columns itself, so at this point a tree walk need not show any rowid yet.
        for (const SqlToken& tok : t_)
            rowNumbers = rowNumbers || (tok.kind == SqlToken::Ident && (tok.lower == u"rowid" || tok.lower == u"connect"));
        for (size_t i = 0; i < t_.size(); ++i) {
            const SqlToken& tok = t_[i];
            // A quoted name reads the same table.
            if (tok.kind != SqlToken::Ident && tok.kind != SqlToken::QuotedIdent)
                continue;
            // A copy, because the erase and insert below move the tokens and leave tok pointing at
            // something else. After them the token is reached through t_[i] again.
            const QString name = tok.lower;
            const auto it = reads_->constFind(name);
            if (it == reads_->constEnd())
                continue;
            // The main schema's name reads the same table.
            if (i > 1 && t_[i - 1].kind == SqlToken::Dot && is(i - 2, u"main")) {
                // Removes "main" and its dot and steps back to the same name: in "from main.t" the
                // name moves from index 3 to index 1. The tests below then see it as an ordinary
                // table name.
                t_.erase(t_.begin() + long(i) - 2, t_.begin() + long(i));
                i -= 2;
            }
            const bool call = i + 1 < t_.size() && t_[i + 1].kind == SqlToken::LParen;
            // A name before a dot qualifies a column and may stay, because the view is given the
            // table's own name as alias below. A name after a dot is a column or belongs to
            // something else.
            const bool qualifier = i + 1 < t_.size() && t_[i + 1].kind == SqlToken::Dot;
            const bool qualified = i > 0 && t_[i - 1].kind == SqlToken::Dot;
            if (call || qualifier || qualified)
                continue;
            // The target of update, insert and delete keeps its real name, whether delete is
            // written with or without from. In "insert into t select * from t" the first t stays
            // and the second is read through the view.
            const bool written = i > 0 && (is(i - 1, u"update") || is(i - 1, u"into") || is(i - 1, u"delete") ||
                                           (is(i - 1, u"from") && i > 1 && is(i - 2, u"delete")));
            if (written)
                continue;
            // limit, using, natural and window are tested by hand because keywords() lacks them
            // though they can follow a table. Without that, "from t limit 5" would take limit for
            // an alias and t would lose its own name.
            const bool aliased = i + 1 < t_.size() && t_[i + 1].kind == SqlToken::Ident &&
                                 (t_[i + 1].lower == u"as" ||
                                  (!keywords().contains(t_[i + 1].lower) && t_[i + 1].lower != u"limit" &&
                                   t_[i + 1].lower != u"using" && t_[i + 1].lower != u"natural" &&
                                   t_[i + 1].lower != u"window"));
            // With the view bo_read_t, "from t where t.id=1" becomes "from bo_read_t t where
            // t.id=1", and "from t a" becomes "from bo_read_t a". When the statement names the row
            // number the view is bo_rowid_t instead.
            t_[i] = mk(SqlToken::Ident, rowNumbers ? QString(*it).replace(u"bo_read_"_qs, u"bo_rowid_"_qs) : *it);
            if (!aliased) {
                t_.insert(t_.begin() + long(i) + 1, mk(SqlToken::Ident, name));
                // Steps over the name just inserted. It is a key of the map as well, so visiting
                // it would replace it and insert another one without end.
                ++i;
            }
        }
    }

    // "select .. from t a where w start with s connect by prior k = p" walks a tree: a recursive
    // CTE of the rows from s down, each child's p matching its parent's k, with level as the
    // depth; w then filters the walked rows as the dialect applies it after the walk. A row already
    // on the path ends its branch, so a cyclic tree cannot loop.
    void connectBy()
    {
        // Subqueries are rewritten first, each by a rewriter of its own that recurses into deeper
        // ones. It gets no maps because normalize has already renamed the whole list. After the
        // swap i moves to the last token of the new body, so the body is not walked a second time.
        for (size_t i = 0; i + 1 < t_.size(); ++i) {
            if (t_[i].kind != SqlToken::LParen || !is(i + 1, u"select"))
                continue;
            const size_t m = matchParen(i);
            Rewriter sub(std::vector<SqlToken>(t_.begin() + i + 1, t_.begin() + m), nullptr);
            sub.connectBy();
            t_.erase(t_.begin() + i + 1, t_.begin() + m);
            t_.insert(t_.begin() + i + 1, sub.t_.begin(), sub.t_.end());
            i += sub.t_.size();
        }
        int depth = 0;
        // Zero stands for "not found": a select has its first word at index 0, so no clause can
        // begin there. Only words outside parentheses count, so the clauses of a subquery do not
        // mix with these.
        size_t from = 0, where = 0, start = 0, connect = 0, tail = t_.size();
        bool compound = false;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (t_[i].kind == SqlToken::LParen)
                ++depth;
            else if (t_[i].kind == SqlToken::RParen)
                --depth;
            else if (depth == 0 && t_[i].kind == SqlToken::Ident) {
                if (t_[i].lower == u"from" && !from)
                    from = i;
                else if (t_[i].lower == u"where" && !where)
                    where = i;
                else if (is(i, u"start") && is(i + 1, u"with"))
                    start = i;
                else if (is(i, u"connect") && is(i + 1, u"by"))
                    connect = i;
                else if ((is(i, u"order") || is(i, u"group")) && is(i + 1, u"by") && tail == t_.size())
                    tail = i;
                else if (t_[i].lower == u"union" || t_[i].lower == u"except" || t_[i].lower == u"intersect")
                    compound = true;
            }
        }
        if (!connect)
            return;
        // A walk is taken on only for a single select with both FROM and START WITH and with WHERE
        // ahead of the tree clauses. START WITH and CONNECT BY may come in either order, which is
        // why the end of FROM is the smaller of the two.
        if (compound || !is(0, u"select") || !from || !start || (where && (where > start || where > connect)))
            oraFail("ORA-00900: invalid SQL statement");
        const size_t fromEnd = where ? where : std::min(start, connect);
        // The distance counts the word from itself: "from t" gives 2 and "from t a" gives 3.
        // Joins, lists and subqueries are longer and are refused.
        if (fromEnd - from < 2 || fromEnd - from > 3 || t_[from + 1].kind != SqlToken::Ident)
            oraFail("ORA-00900: invalid SQL statement");  // one table, with or without an alias
        const SqlToken table = t_[from + 1];
        // Without an alias the table's own name stands in, so each generated column can be written
        // as alias.column in both cases.
        const SqlToken alias = fromEnd - from == 3 ? t_[from + 2] : table;
        // Cuts the tokens from b up to the next clause behind it, or up to the tail. With where at
        // 10, start at 14 and connect at 20, segment(10) is 10 to 13 including the word where, and
        // segment(16) is the start condition, 16 to 19. A clause that is absent has position 0 and
        // so is never behind b.
        const auto segment = [&](size_t b) {
            size_t e = tail;
            for (size_t x : {where, start, connect})
                if (x > b && x < e)
                    e = x;
            return std::vector<SqlToken>(t_.begin() + b, t_.begin() + e);
        };
        const std::vector<SqlToken> startCond = segment(start + 2);
        std::vector<SqlToken> link = segment(connect + 2);
        // nocycle can go because the generated walk checks the path for cycles whether or not the
        // word is there.
        if (!link.empty() && link.front().lower == u"nocycle")
            link.erase(link.begin());
        // prior k = p or p = prior k, each side a column, qualified or not
        size_t eq = 0;
        // Without an "=" eq ends at the size of the list. The std::min calls below keep the
        // iterators inside it until the check that refuses such a condition.
        while (eq < link.size() && !(link[eq].kind == SqlToken::Op && link[eq].text == u"="))
            ++eq;
        std::vector<SqlToken> left(link.begin(), link.begin() + std::min(eq, link.size())),
            right(link.begin() + std::min(eq + 1, link.size()), link.end());
        // Puts the prior side on the left, so "pid = prior id" and "prior id = pid" go on as the
        // same case.
        if (!right.empty() && right.front().lower == u"prior")
            std::swap(left, right);
        if (eq >= link.size() || left.size() < 2 || left.front().lower != u"prior" || right.empty())
            oraFail("ORA-00900: invalid SQL statement");
        left.erase(left.begin());
        // Accepts a name alone (1 token) or alias.name (3 tokens) and keeps the name, as the walk
        // adds its own qualifier. A longer condition such as "prior id = pid and kind = 1" fails
        // the size test and is refused. Neither side can be empty here, so back() is valid.
        const auto column = [](const std::vector<SqlToken>& side) {
            if (side.back().kind != SqlToken::Ident || (side.size() != 1 && side.size() != 3))
                oraFail("ORA-00900: invalid SQL statement");
            return side.back();
        };
        // For "prior id = pid" key is id, the column of the row already walked, and parent is pid,
        // the column by which a child points to it.
        const SqlToken key = column(left), parent = column(right);

        const auto id = [](const char16_t* w) { return mk(SqlToken::Ident, QString::fromUtf16(w)); };
        const SqlToken dot = mk(SqlToken::Dot, u"."_qs), lp = mk(SqlToken::LParen, u"("_qs),
                       rp = mk(SqlToken::RParen, u")"_qs), comma = mk(SqlToken::Comma, u","_qs),
                       cat = mk(SqlToken::Op, u"||"_qs), sep = mk(SqlToken::String, u"','"_qs);
        // The first leg, the rows the walk starts from. For table t a with key id it reads: with
        // recursive kw_tree as (select a.rowid kw_rowid, a.id kw_key, 1 kw_level, ','||a.id||','
        // kw_path from t a where (start condition). A starting row with id 1 gets level 1 and path
        // ",1,".
        std::vector<SqlToken> out = {id(u"with"),
                                     id(u"recursive"),
                                     id(u"kw_tree"),
                                     id(u"as"),
                                     lp,
                                     id(u"select"),
                                     alias,
                                     dot,
                                     id(u"rowid"),
                                     id(u"kw_rowid"),
                                     comma,
                                     alias,
                                     dot,
                                     key,
                                     id(u"kw_key"),
                                     comma,
                                     mk(SqlToken::Number, u"1"_qs),
                                     id(u"kw_level"),
                                     comma,
                                     sep,
                                     cat,
                                     alias,
                                     dot,
                                     key,
                                     cat,
                                     sep,
                                     id(u"kw_path"),
                                     id(u"from"),
                                     table};
        if (alias.lower != table.lower)
            out.push_back(alias);
        out.push_back(id(u"where"));
        out.push_back(lp);
        out.insert(out.end(), startCond.begin(), startCond.end());
        out.push_back(rp);
        // The second leg adds the children of each row found so far. Its columns must stay in the
        // order of the first leg: row number, key, level, path. A child with id 5 under the row
        // with path ",1," gets level 2 and path ",1,5,".
        for (const SqlToken& tk : std::vector<SqlToken>{id(u"union"),
                                                        id(u"all"),
                                                        id(u"select"),
                                                        alias,
                                                        dot,
                                                        id(u"rowid"),
                                                        comma,
                                                        alias,
                                                        dot,
                                                        key,
                                                        comma,
                                                        id(u"kw_p"),
                                                        dot,
                                                        id(u"kw_level"),
                                                        mk(SqlToken::Op, u"+"_qs),
                                                        mk(SqlToken::Number, u"1"_qs),
                                                        comma,
                                                        id(u"kw_p"),
                                                        dot,
                                                        id(u"kw_path"),
                                                        cat,
                                                        alias,
                                                        dot,
                                                        key,
                                                        cat,
                                                        sep,
                                                        id(u"from"),
                                                        table})
            out.push_back(tk);
        if (alias.lower != table.lower)
            out.push_back(alias);
        // Joins a child to its parent's key and drops it when its own key is already on the path.
        // The commas on both sides make the search exact: under the path ",11," key 1 is searched
        // as ",1," and not found, so the child stays, while key 11 is found and the branch ends.
        for (const SqlToken& tk : std::vector<SqlToken>{comma,
                                                        id(u"kw_tree"),
                                                        id(u"kw_p"),
                                                        id(u"where"),
                                                        alias,
                                                        dot,
                                                        parent,
                                                        mk(SqlToken::Op, u"="_qs),
                                                        id(u"kw_p"),
                                                        dot,
                                                        id(u"kw_key"),
                                                        id(u"and"),
                                                        id(u"instr"),
                                                        lp,
                                                        id(u"kw_p"),
                                                        dot,
                                                        id(u"kw_path"),
                                                        comma,
                                                        sep,
                                                        cat,
                                                        alias,
                                                        dot,
                                                        key,
                                                        cat,
                                                        sep,
                                                        rp,
                                                        mk(SqlToken::Op, u"="_qs),
                                                        mk(SqlToken::Number, u"0"_qs),
                                                        rp})
            out.push_back(tk);
        // the outer query reads the walked rows under the table's own name or alias
        for (size_t i = 0; i < from; ++i) {
            // level becomes the walk's depth column only when it stands alone: level(...) is a
            // function and a.level a column of the table. In count(*) the star follows a "(", so
            // it is not given the alias.
            const bool call = i + 1 < t_.size() && t_[i + 1].kind == SqlToken::LParen;
            const bool afterDot = i > 0 && t_[i - 1].kind == SqlToken::Dot;
            // A bare * names the table's columns, as the dialect gives them, not the walk's.
            if (t_[i].kind == SqlToken::Op && t_[i].text == u"*" && i > 0 &&
                (is(i - 1, u"select") || t_[i - 1].kind == SqlToken::Comma)) {
                out.push_back(alias);
                out.push_back(dot);
            }
            out.push_back(is(i, u"level") && !call && !afterDot ? id(u"kw_level") : t_[i]);
        }
        // The walk carries only each row's place; the outer query reads the row itself.
        for (const SqlToken& tk : {id(u"from"), id(u"kw_tree"), id(u"kw_t"), id(u"join"), table})
            out.push_back(tk);
        if (alias.lower != table.lower)
            out.push_back(alias);
        for (const SqlToken& tk :
             {id(u"on"), alias, dot, id(u"rowid"), mk(SqlToken::Op, u"="_qs), id(u"kw_t"), dot, id(u"kw_rowid")})
            out.push_back(tk);
        // The filter is applied outside the walk, so a row it removes still leads to its children:
        // "where level > 1" drops the top rows and keeps everything below them.
        const std::vector<SqlToken> cond = where ? segment(where) : std::vector<SqlToken>();
        for (size_t i = 0; i < cond.size(); ++i) {
            const bool afterDot = i > 0 && cond[i - 1].kind == SqlToken::Dot;
            out.push_back(cond[i].lower == u"level" && !afterDot ? id(u"kw_level") : cond[i]);
        }
        for (size_t i = tail; i < t_.size(); ++i)
            out.push_back(t_[i].lower == u"level" && t_[i - 1].kind != SqlToken::Dot ? id(u"kw_level") : t_[i]);
        // Without an order of its own the walk comes depth-first, as the dialect's does: each row
        // right after its parent (the paths of a subtree sort together, behind its top).
        if (tail == t_.size())
            for (const SqlToken& tk : {id(u"order"), id(u"by"), id(u"kw_t"), dot, id(u"kw_path")})
                out.push_back(tk);
        t_ = std::move(out);
    }

    // "sysdate" qualifies, "t.sysdate" is a column and "sysdate()" already has its parentheses, so
    // neither of those gets a second pair.
    bool isBareCall(size_t i) const
    {
        const bool afterDot = i > 0 && t_[i - 1].kind == SqlToken::Dot;
        const bool call = i + 1 < t_.size() && t_[i + 1].kind == SqlToken::LParen;
        return t_[i].kind == SqlToken::Ident && !afterDot && !call && bareFunctions().contains(t_[i].lower);
    }

    // Each pass below leaves a statement without its construct as it is, uncopied.
    template <typename Pred>
    bool any(Pred pred) const
    {
        for (size_t i = 0; i < t_.size(); ++i)
            if (pred(i))
                return true;
        return false;
    }

    void bareCalls()
    {
        if (!any([&](size_t i) { return isBareCall(i); }))
            return;
        std::vector<SqlToken> out;
        out.reserve(t_.size() + 4);
        for (size_t i = 0; i < t_.size(); ++i) {
            out.push_back(t_[i]);
            if (isBareCall(i)) {
                out.push_back(mk(SqlToken::LParen, u"("_qs));
                out.push_back(mk(SqlToken::RParen, u")"_qs));
            }
        }
        t_ = std::move(out);
    }

    // seq.nextval becomes nextval('seq'), served by the sequence table.
    bool isSequenceCall(size_t i) const
    {
        // Looks two tokens ahead, so it answers true at the sequence's name and not at an owner
        // before it: in own.s.nextval the match is at s.
        return t_[i].kind == SqlToken::Ident && i + 2 < t_.size() && t_[i + 1].kind == SqlToken::Dot &&
               t_[i + 2].kind == SqlToken::Ident && (t_[i + 2].lower == u"nextval" || t_[i + 2].lower == u"currval");
    }

    void sequences()
    {
        if (!any([&](size_t i) { return isSequenceCall(i); }))
            return;
        std::vector<SqlToken> out;
        out.reserve(t_.size() + 4);
        for (size_t i = 0; i < t_.size(); ++i) {
            if (isSequenceCall(i)) {
                // By now the owner and its dot have been written to out, so both are taken off
                // again: own.s.nextval becomes nextval('s').
                if (!out.empty() && out.back().kind == SqlToken::Dot) {  // owner.seq.nextval: the owner goes
                    out.pop_back();
                    out.pop_back();
                }
                out.push_back(mk(SqlToken::Ident, t_[i + 2].lower));
                out.push_back(mk(SqlToken::LParen, u"("_qs));
                // The name is passed in lower case, so S.nextval and s.nextval ask for the same
                // sequence.
                out.push_back(mk(SqlToken::String, u"'"_qs + t_[i].lower + u"'"_qs));
                out.push_back(mk(SqlToken::RParen, u")"_qs));
                // Skips the dot and nextval; the loop's own step passes the sequence name.
                i += 2;
                continue;
            }
            out.push_back(t_[i]);
        }
        t_ = std::move(out);
    }

    // The dialect's instr answers a number that a text such as '0' is converted to when they
    // meet; SQLite's answer has no affinity, so it would compare as a number against a text.
    bool isInstrCall(size_t i) const
    {
        const bool afterDot = i > 0 && t_[i - 1].kind == SqlToken::Dot;
        return t_[i].kind == SqlToken::Ident && t_[i].lower == u"instr" && !afterDot && i + 1 < t_.size() &&
               t_[i + 1].kind == SqlToken::LParen;
    }

    void numericInstr()
    {
        if (!any([&](size_t i) { return isInstrCall(i); }))
            return;
        std::vector<SqlToken> out;
        out.reserve(t_.size() + 8);
        // Works as a stack, so nested calls close in the right order. In instr(a, instr(b, c)) the
        // outer call stores depth 0 and the inner one depth 1; each cast closes when its call's
        // ")" brings the depth back to the stored value. The parentheses of the casts are not
        // counted, only those of the source.
        std::vector<int> closeAt;  // paren depth at which a cast closes
        int depth = 0;
        for (size_t i = 0; i < t_.size(); ++i) {
            const SqlToken& tok = t_[i];
            if (isInstrCall(i)) {
                out.push_back(mk(SqlToken::Ident, u"cast"_qs));
                out.push_back(mk(SqlToken::LParen, u"("_qs));
                closeAt.push_back(depth);
            }
            out.push_back(tok);
            if (tok.kind == SqlToken::LParen) {
                ++depth;
            } else if (tok.kind == SqlToken::RParen) {
                --depth;
                if (!closeAt.empty() && closeAt.back() == depth) {
                    closeAt.pop_back();
                    out.push_back(mk(SqlToken::Ident, u"as"_qs));
                    out.push_back(mk(SqlToken::Ident, u"integer"_qs));
                    out.push_back(mk(SqlToken::RParen, u")"_qs));
                }
            }
        }
        t_ = std::move(out);
    }

    // The dialect divides as real numbers, SQLite truncates two integers.
    void division()
    {
        if (!any([&](size_t i) { return t_[i].kind == SqlToken::Op && t_[i].text == u"/"; }))
            return;
        std::vector<SqlToken> out;
        out.reserve(t_.size() + 8);
        for (const SqlToken& tok : t_) {
            if (tok.kind == SqlToken::Op && tok.text == u"/") {
                // 7/2 becomes 7*1.0/2, which is 3.5 and not 3. Since * and / rank equally and
                // group from the left, the factor can go right before the slash without finding
                // where the left operand begins.
                out.push_back(mk(SqlToken::Op, u"*"_qs));
                out.push_back(mk(SqlToken::Number, u"1.0"_qs));
            }
            out.push_back(tok);
        }
        t_ = std::move(out);
    }

    bool isOperandToken(size_t i) const
    {
        const auto k = t_[i].kind;
        if (k == SqlToken::String || k == SqlToken::Number || k == SqlToken::Param || k == SqlToken::QuotedIdent)
            return true;
        // null is a keyword yet still an operand: without the exception "a || null" would keep a
        // bare null and the whole text would become null.
        return k == SqlToken::Ident && (!keywords().contains(t_[i].lower) || t_[i].lower == u"null");
    }

    // First token of the operand that ends at j, or npos.
    size_t operandStart(size_t j) const
    {
        // Walks back from the last token. A ")" leads to its "(" and on to a function name before
        // it, but not to a keyword such as in; an "end" leads to its own case, past nested ones;
        // then qualifiers are added, so for "a.b || c" the operand starts at a.
        size_t start;
        if (t_[j].kind == SqlToken::RParen) {
            start = matchParenBack(j);
            if (start > 0 && t_[start - 1].kind == SqlToken::Ident && !keywords().contains(t_[start - 1].lower))
                --start;
        } else if (t_[j].kind == SqlToken::Ident && t_[j].lower == u"end") {
            int depth = 0;
            start = std::string::npos;
            for (size_t i = j + 1; i-- > 0;) {
                if (is(i, u"end"))
                    ++depth;
                else if (is(i, u"case") && --depth == 0) {
                    start = i;
                    break;
                }
            }
            if (start == std::string::npos)
                return start;
        } else if (isOperandToken(j)) {
            start = j;
        } else {
            return std::string::npos;
        }
        while (start >= 2 && t_[start - 1].kind == SqlToken::Dot &&
               (t_[start - 2].kind == SqlToken::Ident || t_[start - 2].kind == SqlToken::QuotedIdent))
            start -= 2;
        return start;
    }

    // Last token of the operand that starts at j, or npos.
    size_t operandEnd(size_t j) const
    {
        if (j >= t_.size())
            return std::string::npos;
        // The mirror of operandStart, reading forward: a parenthesised whole, a case up to its own
        // end, a signed operand, or a name with its qualifiers and call arguments. For "f(x) || y"
        // seen from f it returns the index of the ")".
        if (t_[j].kind == SqlToken::LParen)
            return matchParen(j);
        if (is(j, u"case")) {
            int depth = 0;
            for (size_t i = j; i < t_.size(); ++i) {
                if (is(i, u"case"))
                    ++depth;
                else if (is(i, u"end") && --depth == 0)
                    return i;
            }
            return std::string::npos;
        }
        if (t_[j].kind == SqlToken::Op && (t_[j].text == u"-" || t_[j].text == u"+"))
            return operandEnd(j + 1);
        if (!isOperandToken(j))
            return std::string::npos;
        size_t end = j;
        while (end + 2 < t_.size() && t_[end + 1].kind == SqlToken::Dot &&
               (t_[end + 2].kind == SqlToken::Ident || t_[end + 2].kind == SqlToken::QuotedIdent))
            end += 2;
        if (end + 1 < t_.size() && t_[end + 1].kind == SqlToken::LParen && t_[end].kind == SqlToken::Ident)
            end = matchParen(end + 1);
        return end;
    }

    // The dialect's || reads null as the empty text; SQLite's yields null. Each operand is wrapped.
    void concatenation()
    {
        // A set, because the middle operand of a||b||c is found twice, as the right side of the
        // first || and the left side of the second. Kept once, it is wrapped once:
        // ifnull(a,'')||ifnull(b,'')||ifnull(c,''). An operand whose bounds are not found stays
        // unwrapped.
        std::set<std::pair<size_t, size_t>> spans;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (t_[i].kind != SqlToken::Op || t_[i].text != u"||")
                continue;
            if (i > 0) {
                const size_t s = operandStart(i - 1);
                if (s != std::string::npos)
                    spans.insert({s, i - 1});
            }
            const size_t e = operandEnd(i + 1);
            if (e != std::string::npos)
                spans.insert({i + 1, e});
        }
        if (spans.empty())
            return;
        // Spans may nest and share a first or last token, so each index carries a count and the
        // parentheses written stay balanced.
        std::map<size_t, int> opens, closes;
        for (const auto& [s, e] : spans) {
            ++opens[s];
            ++closes[e];
        }
        std::vector<SqlToken> out;
        for (size_t i = 0; i < t_.size(); ++i) {
            for (int n = opens.count(i) ? opens[i] : 0; n > 0; --n) {
                out.push_back(mk(SqlToken::Ident, u"ifnull"_qs));
                out.push_back(mk(SqlToken::LParen, u"("_qs));
            }
            out.push_back(t_[i]);
            for (int n = closes.count(i) ? closes[i] : 0; n > 0; --n) {
                out.push_back(mk(SqlToken::Comma, u","_qs));
                out.push_back(mk(SqlToken::String, u"''"_qs));
                out.push_back(mk(SqlToken::RParen, u")"_qs));
            }
        }
        t_ = std::move(out);
    }

    // "delete t where", "delete from t a where", "update t a set": SQLite wants FROM and AS.
    void dmlAliases()
    {
        size_t i;
        // On leaving these branches i is the index of the table name: 2 after "delete from", with
        // from inserted when it was not written, and 1 after "update". Other statements have
        // nothing to adapt.
        if (is(0, u"delete")) {
            if (!is(1, u"from"))
                t_.insert(t_.begin() + 1, mk(SqlToken::Ident, u"from"_qs));
            i = 2;
        } else if (is(0, u"update")) {
            i = 1;
        } else {
            return;
        }
        if (i >= t_.size())
            oraFail("ORA-00903: invalid table name");
        ++i;
        // Skips qualifiers, so in "update main.t a" i comes to rest on a, the token after the
        // table's last name part.
        while (i + 1 < t_.size() && t_[i].kind == SqlToken::Dot)
            i += 2;
        // The table's own name serves as alias until another is found, so "update t set t.x=1"
        // loses its qualifier as well.
        QString alias = t_[i - 1].lower;
        if (i < t_.size() && t_[i].kind == SqlToken::Ident && !keywords().contains(t_[i].lower)) {
            alias = t_[i].lower;
            t_.insert(t_.begin() + i, mk(SqlToken::Ident, u"as"_qs));
        }
        if (!is(0, u"update"))
            return;
        // The dialect lets SET name its columns through the alias; SQLite wants them bare.
        int depth = 0;
        bool inSet = false;
        std::vector<SqlToken> out;
        for (size_t k = 0; k < t_.size(); ++k) {
            if (t_[k].kind == SqlToken::LParen)
                ++depth;
            else if (t_[k].kind == SqlToken::RParen)
                --depth;
            if (depth == 0 && is(k, u"set"))
                inSet = true;
            else if (depth == 0 && is(k, u"where"))
                inSet = false;
            // Only a name right after set or after a comma outside parentheses is a target.
            // "update t a set a.x=a.y+1, a.z=2 where a.id=3" becomes "update t as a set x=a.y+1,
            // z=2 where a.id=3": the right-hand sides and the condition keep their alias.
            const bool target = inSet && depth == 0 && k >= 1 && (is(k - 1, u"set") || t_[k - 1].kind == SqlToken::Comma) &&
                                k + 2 < t_.size() && t_[k].lower == alias && t_[k + 1].kind == SqlToken::Dot;
            if (target) {
                ++k;  // the alias and its dot go
                continue;
            }
            out.push_back(t_[k]);
        }
        t_ = std::move(out);
    }

    // Writes the tokens [b, e), calling itself for each parenthesis. The first select hands the
    // rest of the range to emitQuery and ends the loop, because a select runs to the end of its
    // parenthesis or statement. That also covers "insert into t select ..." and a select after a
    // with clause.
    void emitTokens(size_t b, size_t e, std::vector<SqlToken>& out)
    {
        for (size_t i = b; i < e; ++i) {
            const SqlToken& tok = t_[i];
            if (is(i, u"select")) {
                emitQuery(i, e, out);
                return;
            }
            if (tok.kind == SqlToken::LParen) {
                const size_t m = matchParen(i);
                if (m >= e)
                    oraFail("ORA-00907: missing right parenthesis");
                out.push_back(tok);
                emitTokens(i + 1, m, out);
                out.push_back(t_[m]);
                i = m;
                continue;
            }
            if (tok.kind == SqlToken::RParen)
                oraFail("ORA-00933: SQL command not properly ended");
            if (tok.kind == SqlToken::OuterMark) {
                if (!dropOuterMarks_)
                    oraFail("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
                continue;
            }
            // rownumLimit has taken out the comparisons that act as a limit, so a rownum reaching
            // this point is a value: "select rownum, a from t" gives each row its number through
            // row_number() over ().
            if (tok.kind == SqlToken::Ident && tok.lower == u"rownum") {
                for (const char16_t* s : {u"row_number", u"(", u")", u"over", u"(", u")"})
                    out.push_back(mk(s[0] == u'('   ? SqlToken::LParen
                                     : s[0] == u')' ? SqlToken::RParen
                                                    : SqlToken::Ident,
                                     QString::fromUtf16(s)));
                continue;
            }
            out.push_back(tok);
        }
    }

    // Indices of depth-0 tokens in [b, e) that satisfy pred.
    template <typename Pred>
    std::vector<size_t> topLevel(size_t b, size_t e, Pred pred) const
    {
        // The indices come in ascending order, which the splitting in emitQuery and emitSelect
        // relies on. Parentheses themselves are not offered to pred.
        std::vector<size_t> hits;
        int depth = 0;
        for (size_t i = b; i < e; ++i) {
            if (t_[i].kind == SqlToken::LParen)
                ++depth;
            else if (t_[i].kind == SqlToken::RParen)
                --depth;
            else if (depth == 0 && pred(i))
                hits.push_back(i);
        }
        return hits;
    }

    // Splits a compound query at its set operators and writes each part with its own FROM, WHERE
    // and limit handling. A part that does not begin with select, such as one in parentheses, goes
    // back through emitTokens. An "all" after the operator is copied with it.
    void emitQuery(size_t b, size_t e, std::vector<SqlToken>& out)
    {
        const auto ops = topLevel(b, e,
                                  [&](size_t i) { return is(i, u"union") || is(i, u"intersect") || is(i, u"except"); });
        size_t start = b;
        for (size_t k = 0; k <= ops.size(); ++k) {
            const size_t stop = k < ops.size() ? ops[k] : e;
            if (is(start, u"select"))
                emitSelect(start, stop, out);
            else
                emitTokens(start, stop, out);
            if (k < ops.size()) {
                out.push_back(t_[ops[k]]);
                start = ops[k] + 1;
                if (is(start, u"all"))
                    out.push_back(t_[start++]);
            }
        }
    }

    // One entry of the FROM list as a half-open token range [b, e). It turns optional when a
    // condition marks its alias with (+); those conditions are collected in on and become its join
    // condition.
    struct FromItem {
        size_t b = 0, e = 0;
        QString alias;
        bool optional = false;
        std::vector<std::pair<size_t, size_t>> on;  // outer-join conditions
    };

    // Finds the clause borders, splits FROM at its commas and WHERE at its ands, and sorts each
    // condition: a row limit, a join condition of an optional table, or an ordinary filter.
    // "select * from a, b where a.id=b.id(+) and a.x=1 and rownum<=5" comes out as "select * from
    // a left join b on (a.id=b.id) where a.x=1 limit 5".
    void emitSelect(size_t b, size_t e, std::vector<SqlToken>& out)
    {
        auto first = [&](const char16_t* word, size_t from, size_t to) {
            const auto hits = topLevel(from, to, [&](size_t i) { return is(i, word); });
            // A missing word gives e, which is never below end, even after "for update" has been
            // cut off. That is why the borders below are combined with std::min and why fromAt >=
            // end means there is no FROM.
            return hits.empty() ? e : hits.front();
        };
        size_t end = e;
        // Row locks have no meaning in one SQLite writer; "for update [nowait]" goes.
        for (size_t f : topLevel(b, e, [&](size_t i) { return is(i, u"for") && is(i + 1, u"update"); })) {
            end = f;
            break;
        }
        const size_t fromAt = first(u"from", b, end);
        size_t restAt = end;
        for (const char16_t* w : {u"group", u"having", u"order", u"connect", u"start"})
            restAt = std::min(restAt, first(w, fromAt, end));
        const size_t whereAt = first(u"where", fromAt, restAt);

        out.push_back(t_[b]);
        emitTokens(b + 1, std::min(fromAt, end), out);
        if (fromAt >= end)
            return;

        // Items of the FROM list and conjuncts of WHERE.
        std::vector<FromItem> items;
        const size_t fromEnd = std::min(whereAt, restAt);
        {
            size_t s = fromAt + 1;
            auto commas = topLevel(s, fromEnd, [&](size_t i) { return t_[i].kind == SqlToken::Comma; });
            commas.push_back(fromEnd);
            for (size_t c : commas) {
                if (c <= s)
                    oraFail("ORA-00903: invalid table name");
                // The alias, or the table itself when there is none.
                FromItem item;
                item.b = s;
                item.e = c;
                // The last token names the item in each form: a for "t a", t for "t" alone and x
                // for "(select ...) x". The empty entry of "from a,,b" is refused above, so c - 1
                // lies inside the item.
                item.alias = t_[c - 1].lower;
                items.push_back(item);
                s = c + 1;
            }
        }
        std::vector<std::pair<size_t, size_t>> conjuncts;
        if (whereAt < restAt) {
            size_t s = whereAt + 1;
            // The and of a between does not end a condition: "x between 1 and 2 and y=3" splits
            // into "x between 1 and 2" and "y=3". The loop runs up to restAt itself to close the
            // last condition.
            int pendingBetween = 0;
            int depth = 0;
            for (size_t i = s; i <= restAt; ++i) {
                if (i == restAt) {
                    conjuncts.push_back({s, i});
                    break;
                }
                if (t_[i].kind == SqlToken::LParen)
                    ++depth;
                else if (t_[i].kind == SqlToken::RParen)
                    --depth;
                else if (depth == 0 && is(i, u"between"))
                    ++pendingBetween;
                else if (depth == 0 && is(i, u"and")) {
                    if (pendingBetween > 0) {
                        --pendingBetween;
                        continue;
                    }
                    conjuncts.push_back({s, i});
                    s = i + 1;
                }
            }
        }

        QString limit;
        std::vector<std::pair<size_t, size_t>> kept;
        for (const auto& c : conjuncts) {
            if (c.first >= c.second)
                oraFail("ORA-00936: missing expression");
            if (rownumLimit(c.first, c.second, limit))
                continue;
            const QString alias = outerAlias(c.first, c.second);
            if (alias.isEmpty()) {
                kept.push_back(c);
                continue;
            }
            // The mark has to point at an item of this FROM list, by alias or by the table's name
            // when it has no alias; otherwise the statement is refused.
            auto it = std::find_if(items.begin(), items.end(), [&](const FromItem& f) { return f.alias == alias; });
            if (it == items.end())
                oraFail("ORA-00904: invalid identifier");
            it->optional = true;
            // Every marked condition moves to the join, even one against a constant. "b.kind(+)=2"
            // left in WHERE would remove the rows of a that have no partner in b.
            it->on.push_back(c);
        }

        out.push_back(t_[fromAt]);
        bool firstItem = true;
        // The required tables come first, joined by commas, so each ON condition written after
        // them can refer to any of them. The optional ones follow in the order of the FROM list.
        for (const FromItem& item : items) {
            if (item.optional)
                continue;
            if (!firstItem)
                out.push_back(mk(SqlToken::Comma, u","_qs));
            emitTokens(item.b, item.e, out);
            firstItem = false;
        }
        // Every item is optional, so no table is left for the joins to start from.
        if (firstItem)
            oraFail("ORA-01416: two tables cannot be outer-joined to each other");
        for (const FromItem& item : items) {
            if (!item.optional)
                continue;
            out.push_back(mk(SqlToken::Ident, u"left"_qs));
            out.push_back(mk(SqlToken::Ident, u"join"_qs));
            emitTokens(item.b, item.e, out);
            out.push_back(mk(SqlToken::Ident, u"on"_qs));
            dropOuterMarks_ = true;
            for (size_t k = 0; k < item.on.size(); ++k) {
                if (k)
                    out.push_back(mk(SqlToken::Ident, u"and"_qs));
                out.push_back(mk(SqlToken::LParen, u"("_qs));
                emitTokens(item.on[k].first, item.on[k].second, out);
                out.push_back(mk(SqlToken::RParen, u")"_qs));
            }
            dropOuterMarks_ = false;
        }
        // When every condition became a limit or a join condition, the word where is left out too,
        // as nothing would follow it.
        if (!kept.empty()) {
            out.push_back(t_[whereAt]);
            for (size_t k = 0; k < kept.size(); ++k) {
                if (k)
                    out.push_back(mk(SqlToken::Ident, u"and"_qs));
                emitTokens(kept[k].first, kept[k].second, out);
            }
        }
        emitTokens(restAt, end, out);
        if (!limit.isEmpty()) {
            out.push_back(mk(SqlToken::Ident, u"limit"_qs));
            // The limit text is a local string that ends with this call, while the tokens live on
            // in out. So the copying tokenizer is used here and not the one whose tokens point
            // into the text.
            for (const SqlToken& tok : TokenizeDialectSql(limit))
                out.push_back(tok);
        }
    }

    // "rownum <= n" and its kin become a LIMIT of the block.
    bool rownumLimit(size_t b, size_t e, QString& limit) const
    {
        // Strips outer parentheses only while more than three tokens remain, the length of "rownum
        // <= n".
        while (e - b > 3 && enclosed(b, e))  // a named query's condition arrives as "(rownum<=n)"
            ++b, --e;
        if (e - b != 3)
            return false;
        size_t r, v;
        QString op;
        if (is(b, u"rownum")) {
            r = b, v = b + 2, op = t_[b + 1].text;
        } else if (is(b + 2, u"rownum")) {
            // With the number on the left the comparison is turned round: "10 >= rownum" is read
            // as rownum <= 10.
            r = b + 2, v = b;
            op = t_[b + 1].text;
            if (op == u">=")
                op = u"<="_qs;
            else if (op == u">")
                op = u"<"_qs;
        } else {
            return false;
        }
        Q_UNUSED(r);
        if (t_[b + 1].kind != SqlToken::Op || (t_[v].kind != SqlToken::Number && t_[v].kind != SqlToken::Param))
            return false;
        // The number or parameter is kept as text, so the limit works for bound values too:
        // "rownum < 5" gives (5)-1, that is 4 rows. "rownum = n" gives one row for 1 and none for
        // any other value, since a second row is never reached without a first.
        const QString value = t_[v].text;
        QString next;
        if (op == u"<=")
            next = value;
        else if (op == u"<")
            next = u"("_qs + value + u")-1"_qs;
        else if (op == u"=")
            next = u"(case when "_qs + value + u"=1 then 1 else 0 end)"_qs;
        else
            return false;
        // limit collects over all conditions of the block and the smallest wins: "rownum<=5 and
        // rownum<=3" gives min(5,3).
        limit = limit.isEmpty() ? next : u"min("_qs + limit + u","_qs + next + u")"_qs;
        return true;
    }

    // Whether the tokens are one parenthesised whole: the first "(" closes at the last token.
    bool enclosed(size_t b, size_t e) const
    {
        if (t_[b].kind != SqlToken::LParen || t_[e - 1].kind != SqlToken::RParen)
            return false;
        // Comparing the first and last token is not enough: "(a)=(b)" has both parentheses, but
        // the first closes at the third token, so it is not one whole.
        int depth = 0;
        for (size_t i = b; i < e; ++i) {
            if (t_[i].kind == SqlToken::LParen)
                ++depth;
            else if (t_[i].kind == SqlToken::RParen && --depth == 0)
                return i == e - 1;
        }
        return false;
    }

    // The alias that the (+) marks of a conjunct point at; empty when it has none.
    QString outerAlias(size_t b, size_t e) const
    {
        QString alias;
        int depth = 0;
        for (size_t i = b; i < e; ++i) {
            if (t_[i].kind == SqlToken::LParen)
                ++depth;
            else if (t_[i].kind == SqlToken::RParen)
                --depth;
            if (t_[i].kind != SqlToken::OuterMark)
                continue;
            // A mark has to follow alias.column: in "a.x=b.y(+)" the tokens before it are b, the
            // dot and y, and b is the alias wanted. A bare "y(+)" does not say which table is
            // optional and is refused.
            if (i < b + 3 || t_[i - 2].kind != SqlToken::Dot || t_[i - 1].kind != SqlToken::Ident)
                oraFail("ORA-00918: column ambiguously defined");
            const QString a = t_[i - 3].lower;
            // One condition can go to the ON of one table only, so marks for two different aliases
            // are refused.
            if (!alias.isEmpty() && alias != a)
                oraFail("ORA-01468: a predicate may reference only one outer-joined table");
            alias = a;
        }
        if (!alias.isEmpty()) {
            // An or at any depth is refused once a mark is present. A condition without marks may
            // contain or freely, as it stays in WHERE.
            for (size_t i = b; i < e; ++i)
                if (is(i, u"or"))
                    oraFail("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
        }
        return alias;
    }
};

}  // namespace

// Deeper nesting than any statement of the desk needs is refused before the rewriter's
// recursion could exhaust the stack.
constexpr int kMaxNesting = 200;

namespace {
// Reads the text once from left to right; comments and blanks leave no token, and a character that
// fits nothing is refused. With borrow the token texts point into sql without a copy, so sql must
// stay alive and unchanged as long as they do.
std::vector<SqlToken> Tokenize(const QString& sql, bool borrow)
{
    std::vector<SqlToken> out;
    const qsizetype n = sql.size();
    // A statement averages more than six characters a token: one reservation, no regrowth.
    out.reserve(size_t(n / 6) + 8);
    const QChar* s = sql.constData();
    const auto piece = [s, borrow](qsizetype from, qsizetype size) {
        return borrow ? QString::fromRawData(s + from, size) : QString(s + from, size);
    };
    const auto push = [&out](SqlToken::Kind kind, QString text) {
        SqlToken& t = out.emplace_back();
        t.kind = kind;
        // Taken before the move in the next line, which leaves text empty.
        t.lower = text.toLower();
        t.text = std::move(text);
    };
    // Punctuation shares static texts: its tokens cost no allocation.
    const auto punct = [&out](SqlToken::Kind kind, const QString& text) {
        SqlToken& t = out.emplace_back();
        t.kind = kind;
        t.text = text;
        t.lower = text;
    };
    static const QString lparen = u"("_qs, rparen = u")"_qs, comma = u","_qs, semicolon = u";"_qs, dot = u"."_qs,
                         question = u"?"_qs, outer = u"(+)"_qs;
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n' && s[i] != u'\r')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(u"*/"_qs, i + 2);
            // A comment that is never closed swallows the rest of the text and raises no error.
            i = close < 0 ? n : close + 2;
            continue;
        }
        const qsizetype start = i;
        if (c == u'\'') {
            ++i;
            // A doubled quote stays inside the literal: 'it''s' is one token. The text keeps its
            // quotes and their doubling, so it can be written back as it is.
            for (;;) {
                if (i >= n)
                    oraFail("ORA-01756: quoted string not properly terminated");
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(SqlToken::String, piece(start, i - start));
            continue;
        }
        if (c == u'"') {
            const qsizetype close = sql.indexOf(u'"', i + 1);
            if (close < 0)
                oraFail("ORA-01740: missing double quote in identifier");
            i = close + 1;
            SqlToken& t = out.emplace_back();
            t.kind = SqlToken::QuotedIdent;
            t.text = piece(start, i - start);
            // The lower field holds the name without its quotes, so map lookups by name find it,
            // while text keeps the quotes for the output.
            t.lower = QString(s + start + 1, close - start - 1).toLower();
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                // The exponent is taken only when a digit follows it: 1e5 and 1e-5 are single
                // numbers, while in "1e" the e is left to start a name.
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            push(SqlToken::Number, piece(start, i - start));
            continue;
        }
        if (isIdentStart(c)) {
            while (i < n && isIdentPart(s[i]))
                ++i;
            push(SqlToken::Ident, piece(start, i - start));
            continue;
        }
        // Digits may follow the colon, so :1 is a parameter like :name, and the colon stays in the
        // text. In ":=" no name character follows, so that pair goes on to the operators below.
        if (c == u':' && i + 1 < n && (isIdentPart(s[i + 1]))) {
            ++i;
            while (i < n && isIdentPart(s[i]))
                ++i;
            push(SqlToken::Param, piece(start, i - start));
            continue;
        }
        if (c == u'(') {
            qsizetype j = i + 1;
            while (j < n && s[j].isSpace())
                ++j;
            // "(+)" becomes a single mark, with or without blanks inside, and does not count as
            // nesting. "(+5)" fails the test for the closing parenthesis and goes on as an
            // ordinary "(".
            if (j < n && s[j] == u'+') {
                qsizetype k = j + 1;
                while (k < n && s[k].isSpace())
                    ++k;
                if (k < n && s[k] == u')') {
                    punct(SqlToken::OuterMark, outer);
                    i = k + 1;
                    continue;
                }
            }
            if (++depth > kMaxNesting)
                oraFail("ORA-00900: invalid SQL statement (nested too deeply)");
            punct(SqlToken::LParen, lparen);
            ++i;
            continue;
        }
        // i now stands on the character after c, which the test for two-character operators reads.
        // Each continue in the switch goes to the next round of the outer while.
        ++i;
        switch (c.unicode()) {
        case u')':
            --depth;
            punct(SqlToken::RParen, rparen);
            continue;
        case u',':
            punct(SqlToken::Comma, comma);
            continue;
        case u';':
            punct(SqlToken::Semicolon, semicolon);
            continue;
        case u'.':
            punct(SqlToken::Dot, dot);
            continue;
        case u'?':
            punct(SqlToken::Param, question);
            continue;
        default:
            break;
        }
        if (i < n) {
            const char16_t a = c.unicode(), b = s[i].unicode();
            // These pairs must become one token: passes look for "||", "<>" or "<=" as a whole,
            // and the blank that JoinSqlTokens sets between two operators would break a split
            // pair.
            const bool twoChar = (a == u'|' && b == u'|') || (a == u'<' && (b == u'=' || b == u'>')) ||
                                 (a == u'>' && b == u'=') || ((a == u'!' || a == u'^' || a == u':') && b == u'=') ||
                                 (a == u'=' && b == u'>');
            if (twoChar) {
                ++i;
                push(SqlToken::Op, piece(start, 2));
                continue;
            }
        }
        if (QStringView(u"=<>+-*/%&|!^:@").contains(c)) {
            push(SqlToken::Op, QString(c));
            continue;
        }
        oraFail("ORA-00911: invalid character");
    }
    return out;
}
}  // namespace

// For tokens that may outlive the text: each one holds its own copy.
std::vector<SqlToken> TokenizeDialectSql(const QString& sql)
{
    return Tokenize(sql, false);
}

// Spares the copies, so the caller has to keep sql alive and unchanged until the last token is
// gone.
std::vector<SqlToken> TokenizeDialectSqlView(const QString& sql)
{
    return Tokenize(sql, true);
}

QString JoinSqlTokens(const std::vector<SqlToken>& tokens, size_t begin, size_t end)
{
    QString out;
    qsizetype size = 0;
    // One blank per token is the most that can be added, so the text is built in one allocation.
    for (size_t i = begin; i < end; ++i)
        size += tokens[i].text.size() + 1;
    out.reserve(size);
    for (size_t i = begin; i < end; ++i) {
        const SqlToken& tok = tokens[i];
        if (i > begin) {
            const SqlToken& prev = tokens[i - 1];
            // The tokens count ( a , b ) become "count(a, b)", while a keyword such as in keeps
            // its blank before "(". Two operators get a blank between them, without which "1 - -1"
            // would turn into the start of a comment.
            const bool tight = prev.kind == SqlToken::Dot || tok.kind == SqlToken::Dot || tok.kind == SqlToken::Comma ||
                               tok.kind == SqlToken::RParen || prev.kind == SqlToken::LParen ||
                               (tok.kind == SqlToken::LParen && prev.kind == SqlToken::Ident &&
                                !keywords().contains(prev.lower));
            if (!tight)
                out += u' ';
        }
        out += tok.text;
    }
    return out;
}

namespace {
// The dialect reads a bare ORDER BY name as a select-list column first: "select a.x ... from a, c
// order by x" orders by a.x although c has an x too, where SQLite calls x ambiguous. Such a
// name is qualified as the outer select list writes it.
void QualifyOrderByNames(std::vector<SqlToken>& t)
{
    // The size of the list is no valid index, so it marks a word not found.
    const size_t none = t.size();
    size_t selectAt = none, fromAt = none, orderAt = none;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == SqlToken::LParen)
            ++depth;
        else if (t[i].kind == SqlToken::RParen)
            --depth;
        else if (depth == 0 && t[i].kind == SqlToken::Ident) {
            const QString& w = t[i].lower;
            // In a compound query the order belongs to the combined result and not to the tables
            // of one select, so its names stay as written.
            if (w == u"union" || w == u"intersect" || w == u"minus")
                return;
            if (w == u"select" && selectAt == none)
                selectAt = i;
            else if (w == u"from" && selectAt != none && fromAt == none)
                fromAt = i;
            else if (w == u"order" && i + 1 < t.size() && t[i + 1].lower == u"by")
                orderAt = i;
        }
    }
    if (selectAt == none || fromAt == none || orderAt == none)
        return;
    QHash<QString, QString> qualifier;  // bare name -> table alias, unaliased "q.name" items only
    // An item counts only when it is exactly three tokens between commas: alias, dot, name. "a.x
    // y" is longer and is left out, as its order name y already points at the select list.
    for (size_t i = selectAt + 1; i + 2 < fromAt; ++i)
        if ((t[i - 1].kind == SqlToken::Comma || i == selectAt + 1) && t[i].kind == SqlToken::Ident &&
            t[i + 1].kind == SqlToken::Dot && t[i + 2].kind == SqlToken::Ident &&
            (i + 3 == fromAt || t[i + 3].kind == SqlToken::Comma))
            qualifier.insert(t[i + 2].lower, t[i].text);
    std::vector<SqlToken> out(t.begin(), t.begin() + std::ptrdiff_t(orderAt + 2));
    depth = 0;
    for (size_t i = orderAt + 2; i < t.size(); ++i) {
        const SqlToken& tok = t[i];
        if (tok.kind == SqlToken::LParen)
            ++depth;
        else if (tok.kind == SqlToken::RParen)
            --depth;
        // Only a term that is a name alone, possibly followed by a word such as desc, is
        // qualified: "order by x desc" becomes "order by a.x desc", while x in "x+1" or "upper(x)"
        // stays as it is.
        const bool termStart = t[i - 1].kind == SqlToken::Comma || i == orderAt + 2;
        const bool termEnd = i + 1 == t.size() || t[i + 1].kind == SqlToken::Comma ||
                             (t[i + 1].kind == SqlToken::Ident && t[i + 1].lower != u"(");
        if (depth == 0 && termStart && termEnd && tok.kind == SqlToken::Ident && qualifier.contains(tok.lower) &&
            (i + 1 == t.size() || t[i + 1].kind != SqlToken::Dot)) {
            out.push_back(SqlToken{SqlToken::Ident, qualifier.value(tok.lower), qualifier.value(tok.lower).toLower()});
            out.push_back(SqlToken{SqlToken::Dot, QStringLiteral("."), QStringLiteral(".")});
        }
        out.push_back(tok);
    }
    t = std::move(out);
}
}  // namespace

QString RewriteDialectSql(const QString& dialectSql, const QHash<QString, QString>* tableRenames,
                          const QHash<QString, QString>* readRenames)
{
    // The tokens die with the rewriter, before the text: they may point into it.
    std::vector<SqlToken> tokens = TokenizeDialectSqlView(dialectSql);
    // Has to run before the rewriter: the qualifier it adds is spelled as in the client's
    // statement, and the renaming then changes it together with the others.
    QualifyOrderByNames(tokens);
    return Rewriter(std::move(tokens), tableRenames, readRenames).run();
}

// Does the same for a statement that is already in tokens. If they came from
// TokenizeDialectSqlView, their text must still be alive until this returns, as the joined result
// is built from it.
QString RewriteDialectTokens(std::vector<SqlToken> tokens, const QHash<QString, QString>* tableRenames,
                             const QHash<QString, QString>* readRenames)
{
    // A statement's own nesting is held to the tokenizer's bound, as its text would be.
    int depth = 0;
    for (const SqlToken& tok : tokens) {
        if (tok.kind == SqlToken::LParen && ++depth > kMaxNesting)
            oraFail("ORA-00900: invalid SQL statement (nested too deeply)");
        if (tok.kind == SqlToken::RParen)
            --depth;
    }
    QualifyOrderByNames(tokens);
    return Rewriter(std::move(tokens), tableRenames, readRenames).run();
}

// First word of a statement, past blanks, comments and opening parentheses.
static QString firstWord(const QString& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        // Opening parentheses are passed over so that "(select ...) union (select ...)" is
        // recognised by its select.
        while (i < n && (sql[i].isSpace() || sql[i] == u'('))
            ++i;
        if (i + 1 < n && sql[i] == u'-' && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (i + 1 < n && sql[i] == u'/' && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(u"*/"_qs, i + 2);
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    const qsizetype start = i;
    while (i < n && isIdentPart(sql[i]))
        ++i;
    // Empty when the text ends or when something other than a name character comes next; both
    // tests below then answer false.
    return sql.mid(start, i - start).toLower();
}

bool IsPlSqlBlock(const QString& sql)
{
    const QString w = firstWord(sql);
    return w == u"begin" || w == u"declare";
}

bool IsQueryStatement(const QString& sql)
{
    const QString w = firstWord(sql);
    return w == u"select" || w == u"with";
}

}  // namespace gate
