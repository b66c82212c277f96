#pragma once
// "高亮显示设置": the return thresholds and colours the asset query highlights its rows by,
// kept as Config/Fund/FundShowColor in the program's XML configuration file.

#include "framework/ui/forms/kwforms.h"

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orders {

// The highlight settings as the file keeps them (texts), defaults for what is missing.
struct TFundShowColors {
    QString Profit = QStringLiteral("4");
    QString Deficit = QStringLiteral("4");
    QString ProfitColor = QStringLiteral("clRed");
    QString DeficitColor = QStringLiteral("clGreen");
};

// "config/" + the program file's name up to its first "." + ".xml" in the program folder.
QString FundShowColorFile();
// The settings of the file; the defaults when it does not exist.
TFundShowColors LoadFundShowColors();
// The row's font colour for a return y (percent): the profit colour from P up, the deficit
// colour from -D down (winning when both hold); invalid when P, D and y are all 0 or neither
// holds.
QColor FundRowColor(const TFundShowColors& Settings, double Return);
// The threshold check of the dialog: empty when the text is a non-negative number.
QString CheckFundThreshold(const QString& Text);

class TfrmFoundConfigColor : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFoundConfigColor(QWidget* parent = nullptr);

    QLabel* lblProfit;
    QLineEdit* edtProfit;
    QLabel* lblProfitColor;
    QLabel* stxProfit;
    QPushButton* btnProfitColor;
    QLabel* lblDeficit;
    QLineEdit* edtDeficit;
    QLabel* lblDeficitColor;
    QLabel* stxDeficit;
    QPushButton* btnDeficitColor;
    QPushButton* btnDefault;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QWidget* pnlTopInfo;

    QString SettingsFile;
    // The colour dialog; tests answer it (an invalid colour: cancelled).
    std::function<QColor(const QColor& Initial)> PickColor;

    QColor SwatchColor(const QLabel* Swatch) const;
    void LoadSettings();
    void SaveSettings();
    void btnProfitColorClick();
    void btnDeficitColorClick();
    void btnDefaultClick();
    void btnSaveClick();
    void btnCancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void FormCreate();
    void SetSwatch(QLabel* Swatch, const QColor& Color);
    bool CheckEdit(QLineEdit* Edit);
};

}  // namespace orders
