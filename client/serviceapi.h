#pragma once
// The main program's service API: the exports plug-ins find by name in the running
// executable (their signatures are listed in framework/data/common/tarninterface.h). Each
// forwards to the configuration manager, the connection object, the menu manager or the
// background-execution manager; failures leave as std::runtime_error with the user's text.

#include <QString>
#include <QStringList>

#include <functional>

// Referenced by the main routine so the exports are linked into the executable.
void LinkServiceApi();

// The export names, in their documented order.
const QStringList& ServiceApiExportNames();

// "begin " + statements + " commit; exception when others then rollback; raise; end;"
QString WrapPlsqlBlock(const QString& Statements);

// Remarks cut into tsystemlog pieces (at most 2010 GBK bytes, 2011 when byte 2010 starts
// a double-byte character; continuation pieces start with "[续前一条]").
QStringList OperateLogPieces(const QString& Remarks);

// The password change behind ChangeUserPassword (the dialog comes with its own unit);
// without one the change counts as not made.
// The component PushMsg publishes through (the main window's); null: none.
class TSubscribe;
void SetPushComponent(TSubscribe* component);
void SetPasswordChanger(std::function<bool(const QString& operatorNo)> changer);
bool RunPasswordChange(const QString& OperatorNo);
