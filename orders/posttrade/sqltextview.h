#pragma once
// The read-only text viewer "查看器": a statement or any text to read, copy and close.

#include <QString>

class QWidget;

namespace orders {

// Modal; the text can be selected and copied to the clipboard.
void ShowSqlText(const QString& Text, QWidget* Parent = nullptr);

}  // namespace orders
