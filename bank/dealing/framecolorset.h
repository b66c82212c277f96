#pragma once
// A list of colour settings, one row each: its number and caption drawn in the colour, a swatch
// and "..." to choose another. The colours are operator settings (section, key) kept as the
// decimal text of the blue-green-red value; save writes them, restore-defaults only shows the
// defaults again.

#include "framework/ui/business/banklists.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace bank {

struct RColorConfigure {
    QString Section, Key;
    qint64 Default = 0;
    QString Caption;
};

class TFrameColorSet : public QWidget {
    Q_OBJECT
public:
    explicit TFrameColorSet(QWidget* Parent = nullptr);

    // Lists the rows with their stored colours (the default where none or an unknown name is).
    void SetColorConfigures(const std::vector<RColorConfigure>& Rows);
    void Save();
    void RestoreDefaults();
    QColor ColorAt(int Row) const { return colours_.at(size_t(Row)); }
    void SetColorAt(int Row, const QColor& Colour);
    // The "..." button of a row.
    QPushButton* ChooseButton(int Row) const { return buttons_.at(size_t(Row)); }
    // The colour dialog; tests answer it (an invalid colour: cancelled).
    std::function<QColor(const QColor& Initial)> PickColor;

private:
    std::vector<RColorConfigure> rows_;
    std::vector<QColor> colours_;
    std::vector<QLabel*> captions_, swatches_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace bank
