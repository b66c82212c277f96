#include "orders/realdeal/frmassetunitquery.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/queries/frmfund.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace orders {

TfrmAssetUnitQuery::TfrmAssetUnitQuery(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmAssetUnitQuery"));
    SetCaption(QStringLiteral("资产分析"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    KwBitBtn1 = new QPushButton(QStringLiteral("查询"), Client());
    KwBitBtn1->setObjectName(QStringLiteral("KwBitBtn1"));
    bar->addWidget(KwBitBtn1);
    bar->addStretch(1);
    layout->addLayout(bar);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsAnalysis = pgcMain->AddPage(QStringLiteral("资产分析"), QStringLiteral("tsAnalysis"));
    layout->addWidget(pgcMain, 1);
    FundPane = CreateFundAssetPane(this);
    if (FundPane)
        EmbedFormInTab(FundPane, tsAnalysis);
    connect(KwBitBtn1, &QPushButton::clicked, this, [this] {
        try {
            KwBitBtn1Click();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

void TfrmAssetUnitQuery::SetAnalysisOnly(bool On)
{
    analysisOnly_ = On;
    pgcMain->tabBar()->setVisible(!On);
}

void TfrmAssetUnitQuery::KwBitBtn1Click()
{
    if (FundPane)
        FundPane->QueryData();
}

}  // namespace orders
