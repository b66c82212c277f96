/*
 * Switches the trend window between both panels, left only and right only; SetShowMode picks the
 * mode by 1, 2 or 3 and ignores other values. Each mode settles the shown flags and the target
 * width, resizes the parent (or the form itself when it has none) and then runs LayoutControls.
 * The remembered widths are shared by the modes, so a panel hidden by one can come back at its
 * earlier width.
 */
#include "quotes/trendform/trendformshared.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace trendform {

void TFrmTrendForm::SetShowMode(int mode)
{
    if (mode == 1)
        ModeShowAll();
    else if (mode == 2)
        ModeHideRight();
    else if (mode == 3)
        ModeHideLeft();
}

void TFrmTrendForm::ModeHideLeft()
{
    TBtn_FS->hide();
    TBtn_KX->hide();
    // The width must be read before the flag is cleared: a panel already hidden keeps the width
    // remembered from when it was last shown.
    rememberedLeft_ = leftShown_ ? pnlLeft->width() : rememberedLeft_;
    leftShown_ = false;
    rightShown_ = true;
    const int w = std::max(220, rememberedRight_ > 0 ? rememberedRight_ : pnlRight->width());
    rightWidth_ = w;
    QWidget* target = parentWidget() ? parentWidget() : this;
    target->resize(w, target->height());
    if (target != this)
        resize(w, height());
    LayoutControls();
    rememberedRight_ = pnlRight->width();
}

void TFrmTrendForm::ModeHideRight()
{
    TBtn_FS->show();
    TBtn_KX->show();
    rememberedRight_ = rightShown_ ? pnlRight->width() : rememberedRight_;
    rightShown_ = false;
    leftShown_ = true;
    const int w = std::max(396, rememberedLeft_ > 0 ? rememberedLeft_ : pnlLeft->width());
    QWidget* target = parentWidget() ? parentWidget() : this;
    target->resize(w, target->height());
    if (target != this)
        resize(w, height());
    LayoutControls();
    rememberedLeft_ = pnlLeft->width();
}

void TFrmTrendForm::ModeShowAll()
{
    TBtn_FS->show();
    TBtn_KX->show();
    leftShown_ = rightShown_ = true;
    const int w = std::max(616, rememberedLeft_ + rememberedRight_);
    QWidget* target = parentWidget() ? parentWidget() : this;
    target->resize(w, target->height());
    if (target != this)
        resize(w, height());
    LayoutControls();
    target->update();
}

}  // namespace trendform
