/*
 * Builds two windows on TKwForm that show existing list frames instead of drawing lists of their
 * own. Both constructors follow the same order: name, caption and size, a layout without margins
 * on Client(), a host widget in that layout, then the frame, which EmbedFormInTab puts into the
 * host. The first window does this for three tabs, the second for one panel.
 */
#include "bank/inquiry/traderivalset.h"

#include "bank/inquiry/rivalgroup.h"
#include "bank/inquiry/traderivalgroup.h"
#include "bank/inquiry/traderivalmgnt.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"

#include <QVBoxLayout>

namespace bank {

TfrmTradeRivalSet::TfrmTradeRivalSet(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalSet"));
    SetCaption(QStringLiteral("交易对手设置"));
    resize(1000, 680);
    auto* box = new QVBoxLayout(Client());
    box->setContentsMargins(0, 0, 0, 0);
    pgc1 = new TPageControl(Client());
    pgc1->setObjectName(QStringLiteral("pgc1"));
    box->addWidget(pgc1);
    // Adds one sheet to pgc1 and returns it, since EmbedFormInTab below needs the sheet as its
    // host.
    const auto page = [this](const char* name, const QString& caption) {
        auto* t = new TTabSheet(pgc1);
        t->setObjectName(QString::fromLatin1(name));
        pgc1->addTab(t, caption);
        return t;
    };
    tsTradeRivalBase = page("tsTradeRivalBase", QStringLiteral("交易对手"));
    tsRivalGroup = page("tsRivalGroup", QStringLiteral("交易对手分类"));
    tsRivalTemplate = page("tsRivalTemplate", QStringLiteral("交易对手模板"));
    fmTradeRival = new TfrmTradeRivalMgntFrame(this);
    fmRivalGroup = new TfrmTradeRivalGroupMgntFrame(this);
    fmRivalTemplate = new TfrmRivalGroupFrame(this);
    EmbedFormInTab(fmTradeRival, tsTradeRivalBase);
    EmbedFormInTab(fmRivalGroup, tsRivalGroup);
    EmbedFormInTab(fmRivalTemplate, tsRivalTemplate);
}

TfrmRivalGroupWindow::TfrmRivalGroupWindow(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("frmRivalGroupWindow"));
    SetCaption(QStringLiteral("交易对手模板"));
    resize(960, 600);
    auto* box = new QVBoxLayout(Client());
    box->setContentsMargins(0, 0, 0, 0);
    // A plain panel stands in for the tab sheet as host.
    auto* page = new TPanel(Client());
    page->setObjectName(QStringLiteral("pnlRivalTemplate"));
    box->addWidget(page);
    fmRivalTemplate = new TfrmRivalGroupFrame(this);
    EmbedFormInTab(fmRivalTemplate, page);
}

}  // namespace bank
