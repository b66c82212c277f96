#pragma once
// The SQL dialect that the client sends, turned into SQLite's. One statement at a time;
// PL/SQL blocks go to plsqlblock.h, which calls back in here for each statement inside.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace gate {

struct SqlToken {
    enum Kind { Ident, QuotedIdent, String, Number, Param, Op, LParen, RParen, Comma, Semicolon, Dot, OuterMark };
    Kind kind = Op;
    QString text;   // as written (a string keeps its quotes)
    QString lower;  // identifiers and keywords in lower case
};

// Splits the dialect's text into tokens; comments go, strings keep their quotes. Unclosed quotes
// raise ORA-01756.
std::vector<SqlToken> TokenizeDialectSql(const QString& sql);
// The same without copying: the tokens' texts point into sql, which must outlive them and
// every copy of them (a text kept longer is copied with QString(const QChar*, size)).
std::vector<SqlToken> TokenizeDialectSqlView(const QString& sql);

// Text of tokens joined so that SQLite reads them back as the same tokens.
QString JoinSqlTokens(const std::vector<SqlToken>& tokens, size_t begin, size_t end);

// Rewrites one statement of the dialect into SQLite's dialect; raises KwError with an "ORA-" text
// when the statement cannot be run. tableRenames (lower-case names) swaps tables, as the
// history gates read the history twins. readRenames swaps only the tables a statement reads (the
// company fence's views), each keeping its name as its alias.
QString RewriteDialectSql(const QString& dialectSql, const QHash<QString, QString>* tableRenames = nullptr,
                          const QHash<QString, QString>* readRenames = nullptr);
// The same for a statement already read into tokens (one of a block's), which need not be
// joined into text and read again.
QString RewriteDialectTokens(std::vector<SqlToken> tokens, const QHash<QString, QString>* tableRenames = nullptr,
                             const QHash<QString, QString>* readRenames = nullptr);

// True when the text is a PL/SQL block (begins with "begin" or "declare").
bool IsPlSqlBlock(const QString& sql);

// True when the statement yields rows (select, with).
bool IsQueryStatement(const QString& sql);

}  // namespace gate
