#pragma once
// The rules of the dealers' inquiry lists that hold without a window: the list, result and
// check statements, the status filter with its bound values, the check-required flag, the
// button states and the shown texts of the grids.

#include "framework/data/middleware/kwpackage.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace bank {

// What the statements depend on. Mode "1" the dealer's list, "2" the checker's.
struct TInquireListSettings {
    QString Mode = QStringLiteral("1");
    QString CheckClasses;       // system parameter 60037
    bool CheckOwn = false;      // system parameter 30301
    bool AllInquiries = false;  // right "3" of menu 5910
    QString OperatorNo;
    int BusinessDate = 0;
    bool FaceValue = false;  // amounts in 万元 (BondAmountInputStyle "1")
    QString RightLimit;      // the cache's combination condition on a.l_basecombi_id
};

// " and a.l_valid_date >= <business date>".
QString DefaultValidDateClause(int BusinessDate);
// The inner statement of the list (instruction versions), default clause included.
QString InquireListSql(const TInquireListSettings& S);
// The results of the instruction bound as :l_inquire_id.
QString InquireResultSql(const TInquireListSettings& S);
// The check records of the instruction bound as :l_inquire_id, with the boxes' exclusions.
QString InquireCheckSql(const TInquireListSettings& S, bool ShowPass, bool ShowRefuse);
// The mortgage bonds of an inquiry version (:l_inquire_id, :l_modify_index), of a result
// (:l_inquire_result_id) and of a check record (:l_inquire_result_id, :l_modify_id).
QString InquiryMortgageSql();
QString ResultMortgageSql();
QString CheckMortgageSql();

// A statement part and the values its :pN placeholders take, in order.
struct TBoundCondition {
    QString Sql;
    QVariantList Values;
    void Add(const QString& Clause, const QVariant& Value);
};

// The boxes of the list and what the query dialog gave.
struct TInquireStatusInput {
    QString FilterText;  // the template's own filter text
    bool ShowModify = false, ShowCancel = false, ShowRefused = false, ShowComplete = true;
    QString RepoDays;    // typed in the query dialog; empty: no condition
    QString Condition;   // "field|operator|value^..." of the dialog
    QString MixedTypes;  // comma-separated codes
};
// The extra condition of the list: " and (...)" groups whose values are bound as :p0, :p1, ...
// A condition naming a column the list does not offer, an unknown operator or a repo-days value
// that is no whole number raises KwError.
TBoundCondition InquireStatusCondition(const TInquireStatusInput& In);
// The columns the dialog's conditions may name.
const QStringList& InquireConditionFields();
// True when the dialog's condition names l_date or l_valid_date.
bool ConditionNamesDate(const QString& Condition);

// Check required for an instruction of this class: "a" by "a" in the classes, others by "T".
bool InquireCheckRequired(const QString& BusinClass, const QString& CheckClasses);

// The enabling of the five buttons; nullopt leaves a button as it is.
struct TInquireButtonInput {
    bool ListEmpty = true;
    bool ResultPage = true;
    QString InquireStatus, ExecuteStatus;
    int ValidDate = 0, BusinessDate = 0;
};
struct TInquireButtons {
    std::optional<bool> Add, Modify, Delete, Complete, OpenCheck;
};
TInquireButtons InquireButtonRules(const TInquireButtonInput& In);

// The shown text of a list, result or check field (upper-case name) of a row whose fields
// Row gives; nullopt: the stored text. Direction is the instruction's.
enum class TInquireGrid { List, Result, Check, Mortgage };
using TRowValue = std::function<QString(const QString& Field)>;
std::optional<QString> InquireDisplayText(TInquireGrid Grid, const QString& Field, const QString& Value,
                                          const QString& Direction, const TRowValue& Row);

// The detail kind of an instruction: "3" credit lending (class "a"), "1" bond (direction "3"
// or "4"), "2" repo ("5" or "6"); empty for any other direction.
QString InquireDetailKind(const QString& BusinClass, const QString& Direction);
// The named values of the detail sheet of the instruction Row gives (list field names), with
// the bond property, the amount and the mortgage bonds read from the back office (values
// bound). Kind as InquireDetailKind gives it.
void FillInquireDetail(TkwPackage& Values, const QString& Kind, const TRowValue& Row, int BusinessDate);

}  // namespace bank
