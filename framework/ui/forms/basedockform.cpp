/*
 * Gives a dockable form its fixed design and tells the hosting window, through one callback, when
 * its visibility is about to flip.
 */
#include "framework/ui/forms/basedockform.h"

#include "framework/ui/forms/tnskinsubclass.h"

TfrmBaseDock::TfrmBaseDock(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

// The dock form has no controls of its own: only its design.
void TfrmBaseDock::setupUi()
{
    setObjectName(QStringLiteral("frmBaseDock"));
    SetCaption(QStringLiteral("frmBaseDock"));
    resize(870, 500);
    setFont(SkinFont(QStringLiteral("MS Sans Serif"), 11));
}

void TfrmBaseDock::setVisible(bool visible)
{
    // Compared before the base call, while isVisible still gives the old state.
    if (visible != isVisible())
        VisibleChanging();
    TKwForm::setVisible(visible);
}

void TfrmBaseDock::VisibleChanging()
{
    if (OnVisibleChanging)
        OnVisibleChanging(this);
}
