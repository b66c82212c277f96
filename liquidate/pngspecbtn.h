#pragma once
// The step button of the liquidation flow chart: a picture button with an overlay on its
// picture, a short text (the share of accounts done) or a small icon (a check mark), at a
// settable point. Disabled, it keeps its normal picture instead of a greyed copy.

#include "framework/ui/controls/pngbutton.h"

#include <QFont>
#include <QImage>

namespace liquidate {

enum class TIconType { itText, itIcon };

class TPNGSpecBtn : public TPNGButton {
    Q_OBJECT
public:
    explicit TPNGSpecBtn(QWidget* parent = nullptr);

    TIconType IconType() const { return iconType_; }
    void SetIconType(TIconType type);
    const QFont& IconFont() const { return iconFont_; }
    void SetIconFont(const QFont& font);
    const QString& IconText() const { return iconText_; }
    void SetIconText(const QString& text);
    const QImage& IconPng() const { return iconPng_; }
    void SetIconPng(const QImage& picture);
    int IconLeft() const { return iconLeft_; }
    void SetIconLeft(int left);
    int IconTop() const { return iconTop_; }
    void SetIconTop(int top);

    void SetImageNormal(const QImage& picture) override;

    // Where the overlay goes now, and the caption's colour in the present state.
    QPoint OverlayPos() const;
    QColor CaptionColor() const;

    // The flow chart's design: 170 by 40, white bold 14-pixel caption, disabled, "0%" at (143, 13).
    void ApplyFlowDesign();

protected:
    void paintEvent(QPaintEvent* event) override;
    void DrawCaption(QPainter& canvas, const QPoint& pos, const QString& text) override;
    void EnabledChanged() override;

private:
    TIconType iconType_ = TIconType::itText;
    QFont iconFont_;
    QString iconText_;
    QImage iconPng_;
    int iconLeft_ = 0;
    int iconTop_ = 0;
};

}  // namespace liquidate
