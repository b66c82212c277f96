#pragma once
// What the extended maintenance templates share: condition texts ("field|operator|value^…")
// turned into SQL, list literals, statements with the operation log, font texts and the
// numeric text of an edit.

#include <QChar>
#include <QColor>
#include <QFont>
#include <QString>
#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

class TCustomKwEdit;
class TKwDataSet;

namespace bank {

// The parts of a list frame's two list queries: the official query is the first five joined,
// the check query the last five.
struct TMgntBaseSqls {
    QString InfoSelect, InfoFilter, InfoCondition, InfoExtra1, InfoExtra2;
    QString CheckSelect, CheckStateFilter, CheckCondition, CheckExtra1, CheckExtra2;
};

// The operation-log settings the frame hands its edit dialog.
struct TMgntLogs {
    bool LogEnabled = false;
    int AddKind = -1, ModifyKind = -1, DeleteKind = -1;
    QString Detail;
};

// A condition a descendant fixes for one tab.
struct TFieldValue {
    QString FieldName, Operator, Value;
};
using TFieldsValue = std::vector<TFieldValue>;

struct TQueryDlgParams {
    int Mode = 0;  // 0 official tab, 3 check tab
    QString Caption, ConfigKey, Context;
};

struct TEditDlgParams {
    int Mode = 0;  // 1 add, 2 modify an official record, 4 modify a pending request, 5 check
    QString Caption;
    TKwDataSet* DataSet = nullptr;  // positioned on the record
    QString CancelSql;              // mode 2: invalidates the record's pending request
    bool ContinuousAdd = false;
    QString Context;
    bool KeysEditable = false;
    QString ExtraColumns;
    QString Param;
    int MaxCount = -1;
    QString MaxCountMessage;
};

struct TCheckOptions {
    bool CheckEnabled = false, AllowSelfCheck = false, ReentryCheck = false;
};

// " and …" per item (IN, LIKE, FULLLIKE, LEFTLIKE, RIGHTLIKE or a comparison), wrapped in one
// blank. A condition text also comes from stored favourites, so a field must be one of Fields
// (bare or as lower(field), without regard to case), the operator a known one and the value
// literals: anything else raises.
QString BuildSqlCondition(const QString& Text, const QStringList& Fields);
// "a,b" -> "'a','b'"; the list ends at its first empty item.
QString QuoteListItems(const QString& Text, QChar Separator);
// Blank stays blank; otherwise trimmed, ended by ";" and padded with one blank on each side.
QString EnsureStatement(const QString& Sql);
// Runs Sql with the retries; with a caption and LogFlag the operation log gets Operation +
// Caption. Failures are raised as Operation + Caption + "出错:" + the message. LogKind is
// taken and not used. 1.
int ExecuteSqlLogged(const QString& Sql, const QString& Caption, const QString& Operation, int LogKind,
                     const QString& Detail, bool LogFlag);

// "name,size,BIUS,colour": the four style flags "1"/"0" together, the colour as the Windows
// colour value.
QString FontToText(const QFont& Font, const QColor& Colour, QChar Separator);
// The reverse; nothing for an empty text.
void TextToFont(QFont& Font, QColor& Colour, const QString& Text, QChar Separator);

// The edit's text without thousands separators; for a numeric kind "0" for a text that is no
// number or is zero.
QString GetEditNumberText(const TCustomKwEdit* Edit);

}  // namespace bank

class QWidget;
class Tkwcheckcombo;

namespace bank {

// The templates search these for their controls: panels, group boxes, page controls and their
// sheets, scroll boxes, radio groups and frames.
bool IsTemplateContainer(const QWidget* Control);
// A container's controls in order (a scroll box's, its page's).
QList<QWidget*> ContainerControls(QWidget* Container);
// Whether a date-time picker shows a time only.
bool IsTimePicker(const QWidget* Picker);

// The Column-th "|" item of every ticked entry joined by ",", after the ticks follow the text.
QString GetCheckComboColumnValues(Tkwcheckcombo* Combo, int Column);
// Ticks the entries whose Column-th item is one of the comma list Values (a blank list: none).
void SetCheckComboByColumn(Tkwcheckcombo* Combo, int Column, const QString& Values);
// A control's value by its class: texts, "1"/"0" for check boxes, yyyymmdd or hhmmss for a
// picker ("0" when its tick box is shown unticked), the number text of an edit, the ticked keys
// of a check combo; empty for other classes.
QString GetControlValue(QWidget* Control);
// The reverse, with the control's change event and re-validation; false for a class it does
// not know.
bool SetControlValue(QWidget* Control, const QString& Text);
// The value of the first control of Container whose help keyword's field is Field (without
// regard to case); a combo or check combo with a column item gives that item of its entry.
QString GetValueByField(const QString& Field, QWidget* Container);
// Every field's value as GetValueByField reads it, in one walk, by upper-cased field.
QHash<QString, QString> ValuesByField(QWidget* Container);
// Every shown value control of Container as a package entry named by its path of containers;
// KwOnly keeps to the control set's classes.
QString SaveContainerValues(QWidget* Container, bool KwOnly);
// True when every control took its value.
bool RestoreContainerValues(QWidget* Container, const QString& Text, bool KwOnly);
// The field's display label, the field name when the dataset has none.
QString GetFieldLabel(TKwDataSet* DataSet, const QString& Field);

}  // namespace bank
