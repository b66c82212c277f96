#pragma once
// Small pieces the base-data templates share: SQL lists and conditions built from the
// condition panes' texts.

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

class TCustomKwEdit;
class TfrmBaseMgntQryTemplate;

// One condition of the advanced query: the field expression, operator and value the query
// gets, and the field as keyed and the value as read, to show them again.
struct TConditionRow {
    QString fieldname, fieldtype, fieldvalue, orgfieldname, orgfieldvalue;
    bool operator==(const TConditionRow&) const = default;
};
using TConditionRows = std::vector<TConditionRow>;
// The rows as the list frame keeps them between dialogs; nullopt is the null packet of a
// cancelled dialog.
using TConditionPacket = std::optional<TConditionRows>;

// Shows the dialog with the rows of Packet and the page kind (1 official, 5 review page).
// 1 with the dialog's rows on OK; otherwise 0 and a null packet.
int ShowQueryConditionForm(TfrmBaseMgntQryTemplate* Dialog, const QString& Unused, TConditionPacket& Packet, int PageKind);

class QLabel;
class QVBoxLayout;
class QWidget;
class TPanel;

// The margin-less column a template dialog is built in on Client, headed by pnlTopInfo: a bold
// title over its detail line.
QVBoxLayout* BeginTemplateColumn(QWidget* Client, const QString& Title, TPanel*& TopInfo, QLabel*& Label, QLabel*& Detail);

class QFormLayout;
class TKwDateTimePicker;
class TKwForm;
class TPageControl;
class TTabSheet;

// A date picker with a tick box whose help keyword is Key, added to Form under Caption.
TKwDateTimePicker* AddTickedDatePicker(QWidget* Parent, QFormLayout* Form, const char* Name, const QString& Key,
                                       const QString& Caption);
// The one page of a maintenance window that its list frame is embedded into, filling Host's
// client; the page's tab is hidden unless ShowTab.
TTabSheet* AddSinglePage(TKwForm* Host, const QString& Caption, const char* PageName, TPageControl*& Pages,
                         bool ShowTab = false);

// Whether Text is exactly one of Names.
bool OneOf(const QString& Text, std::initializer_list<const char*> Names);
// The login company, 0 when the host does not answer.
int LoginCompanyNo();
// The host's date-time; the wall clock when the host does not answer (framework/data/common/
// tarninterface.h, which this header leaves out: test hosts define its exports themselves).
QDateTime ServerNow();

// The control's exact class name in capitals: the templates pick their reading and writing
// rule by it, so a descendant class is not mistaken for its base.
QString TemplateClassName(const QWidget* Control);
// The direct children in order, a page control's pages standing for its children.
QList<QWidget*> TemplateChildren(QWidget* Container);

// An edit's text as a condition or a record value: without thousands separators for the
// numeric kinds when the edit shows them, trimmed for text, as shown for dates and times.
QString GetControlValueText(const TCustomKwEdit* Edit);

// "a,b" -> "'a','b'": the items before each separator as SQL string literals joined by ",".
// An empty item ends the list. Empty for an empty list.
QString MakeSqlInList(const QString& List, QChar Separator);

// "field|op|value^field|op|value...": one " and ..." term per item (IN, LIKE, FULLLIKE,
// LEFTLIKE, RIGHTLIKE or a plain comparison); the value is an SQL expression of the caller.
QString BuildConditionSql(const QString& Specs);

// Tells the caches of every client that a base-data table changed; always true.
bool SendBaseInfoRefresh(const QString& Table);
// The same for company-owned tables; Cascade adds the tables that hang below the table.
void SendCompanyMsg(const QString& Table, int CompanyNo, bool Cascade);

// Runs Statement through the main program's ExecuteSQL; always 1. Failures are raised as
// Prefix + Operation + "出错:" + the text, after the debug log got it with the statement.
int ExecuteSqlWithLog(const QString& Statement, const QString& Operation, const QString& Prefix, int Number, int LogKind,
                      const QString& Detail, int Unused = 0);
