/*
 * Builds a window with a single tab page and embeds the business-special list in it; the page has
 * to exist before the list form can be placed on it.
 */
#include "instructions/fixedincome/businessspecialwindow.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/fixedincome/businessspecialset.h"

namespace instructions {

TfrmBusinessSpecial::TfrmBusinessSpecial(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmBusinessSpecial"));
    SetCaption(QStringLiteral("特殊业务"));
    resize(960, 600);
    TTabSheet* page = AddSinglePage(this, QStringLiteral("特殊业务"), "tsBusinessSpecial", pgMain);
    fmBusinessSpecial = new TBusinessSpecialSetForm(this);
    EmbedFormInTab(fmBusinessSpecial, page);
}

}  // namespace instructions
