#include "backoffice/gate/plsqlblock.h"

#include "backoffice/gate/dialectfunctions.h"
#include "backoffice/gate/outfunctions.h"
#include "backoffice/gate/sqldialect.h"
#include "framework/data/common/kwerror.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace gate {

namespace {

// A raised exception of the block: a declared one by name, or an ORA- error.
struct PlRaise {
    QString name;     // lower case; empty for an error
    QString message;  // ORA- text
};

struct Stmt {
    enum Kind { Sql, Assign, If, Raise, Commit, Rollback, Null, Block } kind = Null;
    size_t b = 0, e = 0;  // statement or expression tokens
    QString target;       // assignment target (":name" for a bind variable)
    std::vector<std::pair<std::pair<size_t, size_t>, std::vector<Stmt>>> branches;
    std::vector<Stmt> elseBody;
    std::vector<Stmt> body;
    std::vector<std::pair<QSet<QString>, std::vector<Stmt>>> handlers;
};

[[noreturn]] void syntax()
{
    throw KwError(u"ORA-06550: PLS-00103: Encountered an unexpected symbol"_qs);
}

class Runner {
public:
    // The tokens point into text, which outlives the runner; what leaves it is copied.
    Runner(const SqlSession& s, const QString& text, SqlParams& params)
        : s_(s), t_(TokenizeDialectSqlView(text)), params_(params)
    {
    }

    qint64 run()
    {
        if (is(u"declare")) {
            ++i_;
            declarations();
        }
        if (!is(u"begin"))
            syntax();
        ++i_;
        Stmt block = blockBody();
        while (i_ < t_.size() && t_[i_].kind == SqlToken::Semicolon)
            ++i_;
        if (i_ != t_.size())
            syntax();

        auto guard = s_.db().lock();
        struct Finalize {
            std::unordered_map<QString, Statement>& shapes;
            ~Finalize() { shapes.clear(); }
        } finalize{shapes_};
        const bool own = sqlite3_get_autocommit(s_.db().handle()) != 0;
        if (own)
            exec("begin");
        try {
            execBlock(block);
        } catch (const PlRaise& r) {
            if (own)
                rollback();
            throw KwError(r.name.isEmpty() ? r.message : u"ORA-06510: PL/SQL: unhandled user-defined exception"_qs);
        } catch (...) {
            if (own)
                rollback();
            throw;
        }
        if (own)
            exec("commit");
        return changes_;
    }

private:
    const SqlSession& s_;
    std::vector<SqlToken> t_;
    SqlParams& params_;
    size_t i_ = 0;
    QHash<QString, QVariant> vars_;
    QSet<QString> exceptions_;
    qint64 changes_ = 0;
    int nesting_ = 0;
    const PlRaise* current_ = nullptr;               // the exception a handler runs for
    std::unordered_map<QString, Statement> shapes_;  // see insertOfLiterals; finalized under the lock

    bool is(const char16_t* w, size_t at) const
    {
        return at < t_.size() && t_[at].kind == SqlToken::Ident && t_[at].lower == QStringView(w);
    }
    bool is(const char16_t* w) const { return is(w, i_); }

    void expect(const char16_t* w)
    {
        if (!is(w))
            syntax();
        ++i_;
    }
    void expectSemicolon()
    {
        if (i_ >= t_.size() || t_[i_].kind != SqlToken::Semicolon)
            syntax();
        ++i_;
    }
    // Index of the next depth-0 token of kind k (or word w), from i_.
    size_t findNext(SqlToken::Kind k, const char16_t* w = nullptr) const
    {
        int depth = 0;
        for (size_t j = i_; j < t_.size(); ++j) {
            if (t_[j].kind == SqlToken::LParen)
                ++depth;
            else if (t_[j].kind == SqlToken::RParen)
                --depth;
            else if (depth == 0 && t_[j].kind == k && (!w || t_[j].lower == QStringView(w)))
                return j;
        }
        syntax();
    }

    void exec(const char* sql) { s_.ExecNative(sql); }
    // A statement stopped at its time limit (or out of memory) has taken SQLite's transaction
    // with it: rolling back again would fail and hide why the block failed.
    bool inTransaction() const { return sqlite3_get_autocommit(s_.db().handle()) == 0; }
    void rollback()
    {
        if (inTransaction())
            exec("rollback");
    }

    void declarations()
    {
        while (i_ < t_.size() && !is(u"begin")) {
            if (t_[i_].kind != SqlToken::Ident)
                syntax();
            const QString name = t_[i_++].lower;
            if (is(u"exception")) {
                ++i_;
                exceptions_.insert(name);
                expectSemicolon();
                continue;
            }
            const size_t semi = findNext(SqlToken::Semicolon);
            QVariant init;
            for (size_t j = i_; j < semi; ++j) {
                if ((t_[j].kind == SqlToken::Op && t_[j].text == u":=") ||
                    (t_[j].kind == SqlToken::Ident && t_[j].lower == u"default")) {
                    init = eval(j + 1, semi);
                    break;
                }
            }
            vars_.insert(name, init);
            i_ = semi + 1;
        }
    }

    Stmt blockBody()
    {
        Stmt block;
        block.kind = Stmt::Block;
        block.body = statements();
        if (is(u"exception")) {
            ++i_;
            while (is(u"when")) {
                ++i_;
                QSet<QString> names;
                for (;;) {
                    if (i_ >= t_.size() || t_[i_].kind != SqlToken::Ident)
                        syntax();
                    names.insert(t_[i_++].lower);
                    if (!is(u"or"))
                        break;
                    ++i_;
                }
                expect(u"then");
                block.handlers.push_back({names, statements()});
            }
        }
        expect(u"end");
        if (i_ < t_.size() && t_[i_].kind == SqlToken::Ident)
            ++i_;  // a block label
        return block;
    }

    std::vector<Stmt> statements()
    {
        // Blocks and branches nest by recursion; a depth no block of the desk needs is refused.
        struct Depth {
            int& d;
            explicit Depth(int& v) : d(v) { ++d; }
            ~Depth() { --d; }
        } depth(nesting_);
        if (nesting_ > 100)
            throw KwError(u"ORA-06550: PLS-00123: program too large (nested too deeply)"_qs);
        std::vector<Stmt> out;
        while (i_ < t_.size() && !is(u"end") && !is(u"exception") && !is(u"else") && !is(u"elsif") && !is(u"when"))
            out.push_back(statement());
        return out;
    }

    Stmt statement()
    {
        Stmt st;
        if (is(u"if")) {
            ++i_;
            for (;;) {
                const size_t then = findNext(SqlToken::Ident, u"then");
                const std::pair<size_t, size_t> cond{i_, then};
                i_ = then + 1;
                st.branches.push_back({cond, statements()});
                if (!is(u"elsif"))
                    break;
                ++i_;
            }
            if (is(u"else")) {
                ++i_;
                st.elseBody = statements();
            }
            expect(u"end");
            expect(u"if");
            expectSemicolon();
            st.kind = Stmt::If;
            return st;
        }
        if (is(u"begin")) {
            ++i_;
            st = blockBody();
            expectSemicolon();
            return st;
        }
        if (is(u"raise")) {
            ++i_;
            st.kind = Stmt::Raise;
            if (i_ < t_.size() && t_[i_].kind == SqlToken::Ident)
                st.target = t_[i_++].lower;
            expectSemicolon();
            return st;
        }
        if (is(u"commit") || is(u"rollback") || is(u"null")) {
            st.kind = is(u"commit") ? Stmt::Commit : is(u"rollback") ? Stmt::Rollback : Stmt::Null;
            const size_t semi = findNext(SqlToken::Semicolon);
            i_ = semi + 1;
            return st;
        }
        if (i_ + 1 < t_.size() && (t_[i_].kind == SqlToken::Ident || t_[i_].kind == SqlToken::Param) &&
            t_[i_ + 1].kind == SqlToken::Op && t_[i_ + 1].text == u":=") {
            st.kind = Stmt::Assign;
            st.target = t_[i_].kind == SqlToken::Param ? t_[i_].text : t_[i_].lower;
            i_ += 2;
            st.b = i_;
            st.e = findNext(SqlToken::Semicolon);
            i_ = st.e + 1;
            return st;
        }
        st.kind = Stmt::Sql;
        st.b = i_;
        st.e = findNext(SqlToken::Semicolon);
        if (st.e == st.b)
            syntax();
        i_ = st.e + 1;
        return st;
    }

    // ---- running -------------------------------------------------------------------

    void execBlock(const Stmt& block)
    {
        try {
            execAll(block.body);
        } catch (const PlRaise& r) {
            handle(block, r);
        } catch (const KwError& e) {
            handle(block, PlRaise{{}, e.message()});
        }
    }

    void handle(const Stmt& block, const PlRaise& r)
    {
        const QString predefined = r.message.startsWith(u"ORA-01403")   ? u"no_data_found"_qs
                                   : r.message.startsWith(u"ORA-01422") ? u"too_many_rows"_qs
                                   : r.message.startsWith(u"ORA-00001") ? u"dup_val_on_index"_qs
                                                                        : QString();
        for (const auto& [names, body] : block.handlers) {
            if (names.contains(u"others"_qs) || (!r.name.isEmpty() && names.contains(r.name)) ||
                (!predefined.isEmpty() && names.contains(predefined))) {
                const PlRaise* outer = current_;
                current_ = &r;
                try {
                    execAll(body);
                } catch (...) {
                    current_ = outer;
                    throw;
                }
                current_ = outer;
                return;
            }
        }
        throw r;
    }

    void execAll(const std::vector<Stmt>& stmts)
    {
        for (const Stmt& st : stmts)
            execOne(st);
    }

    void execOne(const Stmt& st)
    {
        switch (st.kind) {
        case Stmt::Null:
            return;
        case Stmt::Commit:
            exec("commit; begin");
            return;
        case Stmt::Rollback:
            rollback();
            exec("begin");
            return;
        case Stmt::Block:
            execBlock(st);
            return;
        case Stmt::Raise:
            if (st.target.isEmpty()) {
                if (!current_)
                    throw KwError(
                        u"ORA-06550: PLS-00367: a RAISE statement with no exception name must be inside an exception handler"_qs);
                throw *current_;
            }
            if (!exceptions_.contains(st.target))
                throw KwError(u"ORA-06550: PLS-00201: identifier '"_qs + st.target.toUpper() + u"' must be declared"_qs);
            throw PlRaise{st.target, {}};
        case Stmt::Assign:
            if (!callWithOuts(st.target, st.b, st.e))
                assign(st.target, eval(st.b, st.e));
            return;
        case Stmt::If:
            for (const auto& [cond, body] : st.branches) {
                if (eval(cond.first, cond.second, true).toLongLong() == 1) {
                    execAll(body);
                    return;
                }
            }
            execAll(st.elseBody);
            return;
        case Stmt::Sql:
            execSql(st.b, st.e);
            return;
        }
    }

    // "target := f(...)" of a function with out arguments: the in arguments evaluated, the
    // out ones' variables handed over and written back. False for any other expression.
    bool callWithOuts(const QString& target, size_t b, size_t e)
    {
        if (e < b + 3 || t_[b].kind != SqlToken::Ident || t_[b + 1].kind != SqlToken::LParen ||
            t_[e - 1].kind != SqlToken::RParen)
            return false;
        std::vector<std::pair<size_t, size_t>> args;
        int depth = 0;
        size_t start = b + 2;
        for (size_t j = b + 2; j < e - 1; ++j) {
            if (t_[j].kind == SqlToken::LParen)
                ++depth;
            else if (t_[j].kind == SqlToken::RParen && --depth < 0)
                return false;  // the call closes before the end: a longer expression
            else if (depth == 0 && t_[j].kind == SqlToken::Comma) {
                args.emplace_back(start, j);
                start = j + 1;
            }
        }
        if (depth != 0)
            return false;
        args.emplace_back(start, e - 1);
        const OutFunction* f = FindOutFunction(t_[b].lower, int(args.size()));
        if (!f)
            return false;
        std::vector<QVariant> values(args.size());
        std::vector<QString> outs(args.size());
        for (int k : f->OutArgs) {
            const auto [ab, ae] = args[size_t(k)];
            const bool variable = ae == ab + 1 && ((t_[ab].kind == SqlToken::Ident && vars_.contains(t_[ab].lower)) ||
                                                   t_[ab].kind == SqlToken::Param);
            if (!variable)
                throw KwError(u"ORA-06550: PLS-00363: expression cannot be used as an assignment target"_qs);
            outs[size_t(k)] = t_[ab].kind == SqlToken::Param ? t_[ab].text : t_[ab].lower;
        }
        for (size_t k = 0; k < args.size(); ++k)
            values[k] = outs[k].isEmpty() ? eval(args[k].first, args[k].second) : QVariant();
        const QVariant result = f->Call(s_.db(), values);
        for (size_t k = 0; k < args.size(); ++k)
            if (!outs[k].isEmpty())
                assign(outs[k], values[k]);
        assign(target, result);
        return true;
    }

    void assign(const QString& target, const QVariant& value)
    {
        if (target.startsWith(u':')) {
            const QString name(target.constData() + 1, target.size() - 1);  // kept beyond the block's text
            for (SqlParam& p : params_)
                if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                    p.value = value;
                    return;
                }
            params_.push_back(SqlParam{name, value, 2});
            return;
        }
        if (!vars_.contains(target))
            throw KwError(u"ORA-06550: PLS-00201: identifier '"_qs + target.toUpper() + u"' must be declared"_qs);
        vars_[target] = value;
    }

    // Tokens [b, e) with the block's variables as bind parameters, appended to out.
    void statementTokens(size_t b, size_t e, std::vector<SqlToken>& out) const
    {
        const size_t first = out.size();
        out.insert(out.end(), t_.begin() + std::ptrdiff_t(b), t_.begin() + std::ptrdiff_t(e));
        if (vars_.isEmpty())
            return;
        for (size_t k = first; k < out.size(); ++k) {
            SqlToken& tok = out[k];
            const bool qualified = (k > first && out[k - 1].kind == SqlToken::Dot) ||
                                   (k + 1 < out.size() &&
                                    (out[k + 1].kind == SqlToken::Dot || out[k + 1].kind == SqlToken::LParen));
            if (tok.kind == SqlToken::Ident && !qualified && vars_.contains(tok.lower)) {
                tok.kind = SqlToken::Param;
                tok.text = u":plv_"_qs + tok.lower;
                tok.lower = tok.text;
            }
        }
    }

    // The parameters a statement of the block binds: the call's and the block's variables.
    SqlParams bound() const
    {
        SqlParams out = params_;
        for (auto it = vars_.constBegin(); it != vars_.constEnd(); ++it)
            out.push_back(SqlParam{u"plv_"_qs + it.key(), it.value(), 1});
        return out;
    }

    static SqlToken word(const QString& w, SqlToken::Kind kind = SqlToken::Ident) { return SqlToken{kind, w, w}; }

    QVariant eval(size_t b, size_t e, bool condition = false) const
    {
        if (b >= e)
            syntax();
        std::vector<SqlToken> sql{word(u"select"_qs)};
        if (condition) {
            sql.push_back(word(u"case"_qs));
            sql.push_back(word(u"when"_qs));
        }
        statementTokens(b, e, sql);
        if (condition) {
            for (const SqlToken& tok : {word(u"then"_qs), word(u"1"_qs, SqlToken::Number), word(u"else"_qs),
                                        word(u"0"_qs, SqlToken::Number), word(u"end"_qs)})
                sql.push_back(tok);
        }
        Statement stmt = s_.Prepare(std::move(sql), bound());
        if (!s_.Step(stmt))
            return {};
        return stmt.value(0);
    }

    // "insert into t [(c, ...)] values (v, ...)" whose values are literals runs as one
    // statement per shape, prepared once with its literals as parameters: a rule's thousands
    // of parameter rows differ in their values alone. False, with nothing run, for any other
    // statement. Whole numbers and texts are bound as SQLite reads them from the text; other
    // literals and bare names (null, sf_init_date) stay in the shape.
    bool insertOfLiterals(size_t b, size_t e)
    {
        const auto name = [&](size_t k) { return k < e && t_[k].kind == SqlToken::Ident && !vars_.contains(t_[k].lower); };
        const auto kind = [&](size_t k, SqlToken::Kind wanted) { return k < e && t_[k].kind == wanted; };
        if (!is(u"insert", b) || !is(u"into", b + 1) || !name(b + 2) || is(u"values", b + 2))
            return false;
        size_t j = b + 3;
        while (kind(j, SqlToken::Dot) && name(j + 1))
            j += 2;
        if (kind(j, SqlToken::LParen)) {
            do {
                if (!name(++j))
                    return false;
            } while (kind(++j, SqlToken::Comma));
            if (!kind(j++, SqlToken::RParen))
                return false;
        }
        if (!is(u"values", j) || !name(j) || !kind(j + 1, SqlToken::LParen))
            return false;
        j += 2;
        std::vector<SqlToken> shape(t_.begin() + std::ptrdiff_t(b), t_.begin() + std::ptrdiff_t(j));
        SqlParams values;
        for (;;) {
            if (kind(j, SqlToken::Op) && (t_[j].text == u"-" || t_[j].text == u"+") && kind(j + 1, SqlToken::Number))
                shape.push_back(t_[j++]);
            if (j >= e)
                return false;
            const SqlToken& v = t_[j];
            QVariant value;
            if (v.kind == SqlToken::String && v.text.size() > 2 && !v.text.contains(QChar(0))) {
                value = QString(v.text.constData() + 1, v.text.size() - 2).replace(u"''"_qs, u"'"_qs);
            } else if (v.kind == SqlToken::Number &&
                       std::all_of(v.text.begin(), v.text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
                bool ok = false;
                const qint64 n = v.text.toLongLong(&ok);
                if (ok)
                    value = n;
            }
            if (value.isValid()) {
                shape.push_back(SqlToken{SqlToken::Param, u"?"_qs, u"?"_qs});
                values.push_back(SqlParam{QString(), value, 1});
            } else if (v.kind == SqlToken::String || v.kind == SqlToken::Number || name(j)) {  // null, sysdate
                shape.push_back(v);
            } else {
                return false;
            }
            ++j;
            if (kind(j, SqlToken::Comma)) {
                shape.push_back(t_[j++]);
                continue;
            }
            if (j + 1 != e || !kind(j, SqlToken::RParen))
                return false;
            shape.push_back(t_[j]);
            break;
        }
        const QString key = JoinSqlTokens(shape, 0, shape.size());
        auto it = shapes_.find(key);
        if (it == shapes_.end()) {
            it = shapes_.emplace(key, s_.Prepare(std::move(shape), values)).first;
        } else {
            it->second.reset();
            s_.Bind(it->second, values);
        }
        Statement& stmt = it->second;
        const qint64 before = sqlite3_total_changes64(s_.db().handle());
        while (s_.Step(stmt)) { }
        if (sqlite3_total_changes64(s_.db().handle()) != before)
            changes_ += sqlite3_changes64(s_.db().handle());
        return true;
    }

    void execSql(size_t b, size_t e)
    {
        if (insertOfLiterals(b, e))
            return;
        // select ... into targets from ...
        std::vector<QString> targets;
        size_t intoAt = e, fromAt = e;
        if (t_[b].kind == SqlToken::Ident && t_[b].lower == u"select") {
            int depth = 0;
            for (size_t j = b; j < e; ++j) {
                if (t_[j].kind == SqlToken::LParen)
                    ++depth;
                else if (t_[j].kind == SqlToken::RParen)
                    --depth;
                else if (depth == 0 && is(u"into", j) && intoAt == e)
                    intoAt = j;
                else if (depth == 0 && is(u"from", j) && intoAt != e) {
                    fromAt = j;
                    break;
                }
            }
            for (size_t j = intoAt + 1; j < fromAt; ++j) {
                if (t_[j].kind == SqlToken::Comma)
                    continue;
                targets.push_back(t_[j].kind == SqlToken::Param ? t_[j].text : t_[j].lower);
            }
        }
        std::vector<SqlToken> sql;
        // a call of a known stored procedure runs as the database function of its name
        if (targets.empty() && t_[b].kind == SqlToken::Ident && IsKnownProcedure(t_[b].lower) && b + 1 < e &&
            t_[b + 1].kind == SqlToken::LParen) {
            sql.push_back(word(u"select"_qs));
            statementTokens(b, e, sql);
            Statement call = s_.Prepare(std::move(sql), bound());
            s_.Step(call);
            return;
        }
        if (!targets.empty()) {
            statementTokens(b, intoAt, sql);
            statementTokens(fromAt, e, sql);
        } else {
            statementTokens(b, e, sql);
        }
        Statement stmt = s_.Prepare(std::move(sql), bound());
        if (targets.empty()) {
            const qint64 before = sqlite3_total_changes64(s_.db().handle());
            while (s_.Step(stmt)) { }
            if (sqlite3_total_changes64(s_.db().handle()) != before)
                changes_ += sqlite3_changes64(s_.db().handle());
            return;
        }
        if (!s_.Step(stmt))
            throw KwError(u"ORA-01403: no data found"_qs);
        if (stmt.columnCount() != int(targets.size()))
            throw KwError(u"ORA-00947: not enough values"_qs);
        std::vector<QVariant> values;
        for (int c = 0; c < int(targets.size()); ++c)
            values.push_back(stmt.value(c));
        if (s_.Step(stmt))
            throw KwError(u"ORA-01422: exact fetch returns more than requested number of rows"_qs);
        for (size_t k = 0; k < targets.size(); ++k)
            assign(targets[k], values[k]);
    }
};

}  // namespace

qint64 RunPlSqlBlock(const SqlSession& session, const QString& block, SqlParams& params)
{
    return Runner(session, block, params).run();
}

}  // namespace gate
