#pragma once
// "颜色设置": the operator's profit and loss colours of the position grids, kept in the
// operator's main layout file under "TfrmUnitColorSet".

#include "framework/ui/forms/kwforms.h"

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QColorDialog;

namespace orders {

// Colour texts as the layout file keeps them: a standard colour by its name ("clRed"),
// any other as "$00BBGGRR" (blue, green, red).
QString ColorToText(const QColor& Color);
// Names (any case), "$" hexadecimal or decimal numbers; anything else gives Default.
QColor TextToColor(const QString& Text, const QColor& Default);

inline const QString kColorSection = QStringLiteral("TfrmUnitColorSet");
inline const QString kProfitColorKey = QStringLiteral("FProfitColor");
inline const QString kLossColorKey = QStringLiteral("FLossColor");

// The saved colours (their defaults "clRed" and "clGreen" when nothing is saved).
void LoadProfitLossColors(QColor& Profit, QColor& Loss);

class TfrmUnitColorSet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmUnitColorSet(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblProfit;
    QLabel* kwtxtProfit;
    QPushButton* btnProfitColor;
    QLabel* lblLoss;
    QLabel* kwtxtLoss;
    QPushButton* btnLossColor;
    QLabel* lblNote;
    QPushButton* btnDefault;
    QPushButton* btnOK;
    QPushButton* btnClose;

    QString ProfitColorText() const { return profitText_; }
    QString LossColorText() const { return lossText_; }
    QColor SampleColor(const QLabel* Sample) const;

    // The colour dialog; tests answer it (an invalid colour: cancelled).
    std::function<QColor(const QColor& Initial)> PickColor;

    void FormShow();
    void btnProfitColorClick();
    void btnLossColorClick();
    void btnDefaultClick();
    void btnOKClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void LoadColors();
    void SaveColors();
    void ShowLabelColors();
    void SetSample(QLabel* Sample, const QColor& Color);
    void Choose(QLabel* Sample);

    QString profitText_, lossText_;
    QColor profit_, loss_;
};

}  // namespace orders
