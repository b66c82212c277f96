#pragma once
// The table definition a maintenance list frame carries (its main table's name, key, updatable
// and full column lists, and the logout state column), the list statement's four-eyes form,
// the SELECT splitter that form and the pending view are built with, and small list helpers (the query rows as lines are in
// framework/ui/business/banklists.h).

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

class TKwDataSet;

namespace bank {

struct TSQLField {
    QString Name;   // the column in the table
    QString Alias;  // the field in the list dataset and the dialogs' help keywords
    bool IsString = false;
};
using TSQLFields = std::vector<TSQLField>;

struct TSQLParam {
    QString TableName;
    TSQLFields KeyFields, UpdateFields, AllFields;
    QString StateField;  // empty when the table has no logout
    QString StateValue;  // the state field's value of a logged-out row
};
// Entry 0 is the main table.
using TSQLParams = std::vector<TSQLParam>;

// Splits a SELECT: the select items into Fields (Pairs: "expr|alias"; else the alias when
// AliasOnly, else the expression), the FROM items into Tables ("table|alias"), and the FROM,
// WHERE, GROUP BY and ORDER BY parts, each from its keyword. Keywords count only as whole
// words outside string literals and parentheses; the text is upper-cased outside literals.
// 0 for a missing list or a text that is no SELECT, 1 when split, 255 on a failure.
int ParseSelectSql(const QString& Sql, QStringList* Tables, QStringList* Fields, bool Pairs, QString& OrderBy,
                   QString& GroupBy, QString& Where, QString& From, bool& Distinct, bool AliasOnly);
// Splits one select or FROM item at its last blank or ")" outside literals into expression and
// alias and adds, by Kind, 1 the alias, 2 the expression, 3 "expr|alias". 0 for an empty item
// or no list, else 1.
int AddSelectItem(const QString& Item, QStringList* List, int Kind);
// The list statement with the two state columns of the four-eyes view added ("正常").
QString BuildNormalSql(const QString& Sql);

// Item N (from 0) of Text split at Separator; empty past the end.
QString GetTextItem(const QString& Text, int N, QChar Separator);
// The first entry whose Column-th item equals Value; -1 when none or no list. Column 0 and
// Value "0" find a first entry whose item 0 is empty.
int FindItemIndexByColumn(const QString& Value, const QStringList* List, int Column, QChar Separator);

// The definition of the frame's main table and the list dataset whose statement it rewrites.
// Descendant frames set the definition in code.
class TParser {
public:
    TKwDataSet* NormalDataSet = nullptr;
    TKwDataSet* CheckDataSet = nullptr;
    // An additional parser of a frame: it takes no statement.
    bool IsExParser = false;
    TSQLParam SQLParam;

    const QStringList& SQL() const { return sql_; }
    // Keeps the statement and gives the list dataset its four-eyes form.
    void SetSQL(const QStringList& Value);

private:
    QStringList sql_;
};

}  // namespace bank
