#include "backoffice/gate/plsqlblock.h"

#include "backoffice/gate/oraclefunctions.h"
#include "backoffice/gate/oraclesql.h"
#include "framework/data/common/kwerror.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <memory>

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
    Runner(const SqlSession& s, const QString& text, SqlParams& params) : s_(s), t_(TokenizeOracleSql(text)), params_(params)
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
        const bool own = sqlite3_get_autocommit(s_.db().handle()) != 0;
        if (own)
            exec("begin");
        try {
            execBlock(block);
        } catch (const PlRaise& r) {
            if (own)
                exec("rollback");
            throw KwError(r.name.isEmpty() ? r.message : u"ORA-06510: PL/SQL: unhandled user-defined exception"_qs);
        } catch (...) {
            if (own)
                exec("rollback");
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
    const PlRaise* current_ = nullptr;  // the exception a handler runs for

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
            exec("rollback; begin");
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

    void assign(const QString& target, const QVariant& value)
    {
        if (target.startsWith(u':')) {
            const QString name = target.mid(1);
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

    // Text of tokens with the block's variables as bind parameters, and the parameters.
    QString text(size_t b, size_t e, SqlParams& bound) const
    {
        std::vector<SqlToken> out(t_.begin() + b, t_.begin() + e);
        for (size_t k = 0; k < out.size(); ++k) {
            SqlToken& tok = out[k];
            const bool qualified = (k > 0 && out[k - 1].kind == SqlToken::Dot) ||
                                   (k + 1 < out.size() &&
                                    (out[k + 1].kind == SqlToken::Dot || out[k + 1].kind == SqlToken::LParen));
            if (tok.kind == SqlToken::Ident && !qualified && vars_.contains(tok.lower)) {
                tok.kind = SqlToken::Param;
                tok.text = u":plv_"_qs + tok.lower;
            }
        }
        bound = params_;
        for (auto it = vars_.constBegin(); it != vars_.constEnd(); ++it)
            bound.push_back(SqlParam{u"plv_"_qs + it.key(), it.value(), 1});
        return JoinSqlTokens(out, 0, out.size());
    }

    QVariant eval(size_t b, size_t e, bool condition = false) const
    {
        if (b >= e)
            syntax();
        SqlParams bound;
        const QString expr = text(b, e, bound);
        const QString sql = condition ? u"select case when "_qs + expr + u" then 1 else 0 end"_qs : u"select "_qs + expr;
        Statement stmt = s_.Prepare(sql, bound);
        if (!s_.Step(stmt))
            return {};
        return stmt.value(0);
    }

    void execSql(size_t b, size_t e)
    {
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
        SqlParams bound;
        QString sql;
        // a call of a known stored procedure runs as the database function of its name
        if (targets.empty() && t_[b].kind == SqlToken::Ident && IsKnownProcedure(t_[b].lower) && b + 1 < e &&
            t_[b + 1].kind == SqlToken::LParen) {
            Statement call = s_.Prepare(u"select "_qs + text(b, e, bound), bound);
            s_.Step(call);
            return;
        }
        if (!targets.empty()) {
            SqlParams tail;
            sql = text(b, intoAt, bound) + u' ' + text(fromAt, e, tail);
        } else {
            sql = text(b, e, bound);
        }
        Statement stmt = s_.Prepare(sql, bound);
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
