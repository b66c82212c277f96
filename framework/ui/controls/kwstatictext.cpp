/*
 * A label whose fixed height and width, when above 0, override the size passed to SetBounds; a
 * plain setGeometry bypasses them.
 */
#include "framework/ui/controls/kwstatictext.h"

TKwStaticText::TKwStaticText(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TKwStaticText::SetFixHeight(int h)
{
    fixHeight_ = h;
    if (h > 0)
        SetBounds(x(), y(), width(), h);
}

void TKwStaticText::SetBounds(int x, int y, int w, int h)
{
    setGeometry(x, y, fixWidth_ > 0 ? fixWidth_ : w, fixHeight_ > 0 ? fixHeight_ : h);
}
