#pragma once
// "查看器": a text shown read-only, the statement behind a list for the support desk.

#include <QString>

class QWidget;

namespace bank {

void ShowSqlText(const QString& Text, QWidget* Parent = nullptr);

}  // namespace bank
