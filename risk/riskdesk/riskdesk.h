#pragma once
// The risk plug-in's window openers. Every menu opener of the library goes through
// OpenRiskWindow, which looks its window up by export name; a new window adds one row to the
// opener table in riskdesk.cpp and one exported one-liner.

#include <QString>

class QWidget;

namespace risk {

// The window of the named opener ("StaticRisk", "RiskWarnQry", ...) owned by Owner (none: a
// top-level window); nullptr with the reason when it cannot be made.
QWidget* OpenRiskWindow(const QString& Opener, QWidget* Owner, const QString& Parameter, QString& ErrorText);

}  // namespace risk
