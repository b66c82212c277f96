/*
 * Hosts the fee pages in the tabs of one window, each tab governed by a digit from 1 to 4 in the
 * menu's rights string. A page is created only if its digit is present; otherwise its tab is
 * hidden. The first permitted tab becomes active. The window tells the account, unit and
 * commission pages when they are shown, first with its own first show and then at each tab change.
 */
#include "orders/posttrade/charges/formtecservchargemain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/posttrade/charges/formfeequeryyj.h"
#include "orders/posttrade/charges/formtchservcharaccount.h"
#include "orders/posttrade/charges/formtchservcharasset.h"
#include "orders/queries/unitrealdealform.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

namespace {

// The string starts empty; if it stays so, no digit is found and no page is created.
QString MenuRightsOf(int MenuNo)
{
    QString rights;
    GetMenuRights(QString::number(MenuNo), rights);
    return rights;
}

}  // namespace

TfmFormTecServChargeMain::TfmFormTecServChargeMain(int MenuNo, QWidget* parent)
    : TfmFormTecServChargeMain(MenuNo, MenuRightsOf(MenuNo), parent)
{
}

// Takes the rights ready-made, without a lookup. The tabs must exist before CreatePages embeds
// pages in them.
TfmFormTecServChargeMain::TfmFormTecServChargeMain(int MenuNo, const QString& Rights, QWidget* parent)
    : TKwForm(parent), menuNo_(MenuNo), rights_(Rights)
{
    setupUi();
    CreatePages();
}

void TfmFormTecServChargeMain::setupUi()
{
    setObjectName(QStringLiteral("fmFormTecServChargeMain"));
    SetCaption(QStringLiteral("技术服务费"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    root->addWidget(pgcMain);
    const auto sheet = [this](const char* name, const char* caption) {
        auto* w = new QWidget(pgcMain);
        w->setObjectName(QString::fromLatin1(name));
        pgcMain->addTab(w, QString::fromUtf8(caption));
        return w;
    };
    tsAccountReport = sheet("tsAccountReport", "账户技术服务费统计");
    tsAssetReport = sheet("tsAssetReport", "单元技术服务费统计");
    tsRealDeal = sheet("tsRealDeal", "技术服务费查询");
    tsFeeYJ = sheet("tsFeeYJ", "佣金统计");
    resize(900, 600);
}

void TfmFormTecServChargeMain::ShowTab(QWidget* Sheet, bool Shown, bool MakeActive)
{
    const int i = pgcMain->indexOf(Sheet);
    pgcMain->setTabVisible(i, Shown);
    if (Shown && MakeActive)
        pgcMain->setCurrentIndex(i);
}

// With rights "24", the second and fourth tabs are visible and the second is active: digit 2 sets
// active, so digit 4 no longer claims the current tab.
void TfmFormTecServChargeMain::CreatePages()
{
    bool active = false;
    const auto has = [this](char digit) { return rights_.contains(QLatin1Char(digit)); };
    if (has('1')) {
        AccountPage = new TfmFormTchServCharAccount(this);
        AccountPage->LogEnabled = false;
        AccountPage->btnShowLogMsg->hide();
        EmbedFormInTab(AccountPage, tsAccountReport);
    }
    ShowTab(tsAccountReport, has('1'), !active);
    active = active || has('1');
    if (has('2')) {
        AssetPage = new TfmFormTchServCharAsset(this);
        AssetPage->LogEnabled = false;
        AssetPage->btnShowLogMsg->hide();
        EmbedFormInTab(AssetPage, tsAssetReport);
    }
    ShowTab(tsAssetReport, has('2'), !active);
    active = active || has('2');
    if (has('3')) {
        DealQueryPage = CreateServiceChargeDealQuery(this);
        // Without a page the tab still shows, but empty.
        if (DealQueryPage)
            EmbedFormInTab(DealQueryPage, tsRealDeal);
    }
    ShowTab(tsRealDeal, has('3'), !active);
    active = active || has('3');
    if (has('4')) {
        CommissionPage = new TfmFormFeeQueryYJ(this);
        EmbedFormInTab(CommissionPage, tsFeeYJ);
    }
    ShowTab(tsFeeYJ, has('4'), !active);
    for (TfmBaseDataQueryAsynch* page :
         {static_cast<TfmBaseDataQueryAsynch*>(AccountPage), static_cast<TfmBaseDataQueryAsynch*>(AssetPage),
          static_cast<TfmBaseDataQueryAsynch*>(CommissionPage)})
        if (page)
            page->HostDrivesShow = true;
    // Connected last, so the tab switches made while hiding and activating tabs do not reach
    // TabShown.
    connect(pgcMain, &QTabWidget::currentChanged, this, &TfmFormTecServChargeMain::TabShown);
}

void TfmFormTecServChargeMain::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // The active tab's page is shown with the window once; the window coming back from the
    // task bar or being laid out again is no new show of it.
    if (!shown_) {
        // Set before the call, because TabShown returns at once while it is false.
        shown_ = true;
        TabShown(pgcMain->currentIndex());
    }
}

// Finds the page by its parent, so an embedded page must be a direct child of its tab sheet. The
// deal query page is not in the list and gets no FormShow from here.
void TfmFormTecServChargeMain::TabShown(int Index)
{
    if (!shown_ || Index < 0)
        return;
    QWidget* sheet = pgcMain->widget(Index);
    for (TfmBaseDataQueryAsynch* page :
         {static_cast<TfmBaseDataQueryAsynch*>(AccountPage), static_cast<TfmBaseDataQueryAsynch*>(AssetPage),
          static_cast<TfmBaseDataQueryAsynch*>(CommissionPage)})
        if (page && page->parentWidget() == sheet)
            page->FormShow();
}

}  // namespace orders
