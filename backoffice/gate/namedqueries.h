#pragma once
// Named queries of the gate: SQL templates kept as data files (backoffice/queries/<name>.sql),
// filled from the client's condition text. The client sends no SQL for them beyond the
// condition fragments the condition grammar carries.
//
// Condition text: parts, each ended by the byte 0x01 (the last may lack it). A part is
//   Key=value    for a {Key} slot of the template (CondList, ordList, sTableName, ...;
//                keys compared without case, blanks around "=" allowed)
//   rownum<=n    the {rownum:int} slot, rn>=m the {rn:int} slot (the row window)
//   name=value   a :name parameter of the template (quotes around the value dropped)
//   other text   a plain condition, appended to the {conditions} slot as " and (text)"
// Slots: {Key} raw SQL text, {Key:int} a whole number, {Key:table} a table name that must
// exist, {Key:filter} a condition fragment of columns, numbers, quoted texts, comparisons,
// "and"/"or"/"not"/"in"/"is null"/"between"/"like" and a few plain functions (no sub-query,
// no comment, no second statement), {Key:where} nothing or "where" and such a fragment,
// {Key:fields} column names and numbers joined by "," (each may be followed by asc or desc,
// the whole may open with "order by"), {Key:args} a list of numbers and quoted texts bound
// in order as the parameters :Key1, :Key2, ... (the slot adds no text), {Key:market} only
// "and instr(a.vc_permit_market,'M')>0" with one market letter M, bound as :Key. {Key:his|text} the text only for a
// query asked of the history services (bound "history" is "1"), nothing otherwise. A filter value that opens with "and" is
// put in as " and (rest)", any other that is one condition as "(value)", so that no "or" in it reaches past the slot; one
// opening with "or" is refused. Plain parts are filters too. {Key|default} and {Key:int|default} give the text used when no
// part fills it. A template without {conditions} refuses plain parts rather than ignore them.

#include "backoffice/gate/sqlsession.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace gate {

struct ExpandedQuery {
    QString sql;
    SqlParams params;
};

// Whether a {Key:filter} slot takes Text.
bool IsFilterFragment(const QString& Text);
// Whether a {Key:fields} slot takes Text.
bool IsFieldList(const QString& Text);

class NamedQueryRegistry {
public:
    // Adds or replaces one template.
    void Add(const QString& name, const QString& sqlTemplate);
    // Loads every *.sql of a folder (a Qt resource folder works too); the file's base name
    // is the query name. Returns the number loaded.
    int LoadFolder(const QString& folder);
    // The templates shipped with the back office (compiled-in resources).
    int LoadBuiltIn();

    bool Contains(const QString& name) const;
    QStringList Names() const;

    // The statement for a name and condition; raises KwError naming the query when it is
    // unknown, and for a part the template cannot take. tableExists checks {x:table}.
    // bound: slots and parameters (lower-case names) whose values come from the connection,
    // never from the condition; a condition naming another value is refused.
    ExpandedQuery Expand(const QString& name, const QString& condition,
                         const std::function<bool(const QString&)>& tableExists,
                         const QHash<QString, QString>* bound = nullptr) const;

private:
    // The template of a runnable name: its own spelling first, then without case.
    const QString* Find(const QString& name) const;
    QHash<QString, QString> templates_;  // by lower-case name
    QHash<QString, QString> exact_;      // by the name as its file spells it
};

}  // namespace gate
