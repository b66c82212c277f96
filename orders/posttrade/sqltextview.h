#pragma once
// The read-only text viewer "查看器": a statement or any text to read, copy and close.

#include <QString>

class QWidget;

namespace orders {

// Modal, with no owner (Parent only names the screen); "复制到剪贴板" copies the whole text.
void ShowSqlText(const QString& Text, QWidget* Parent = nullptr);

}  // namespace orders
