#include "orders/queries/formparamsettingentrustdeal.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"

namespace orders {

TfrmParamSettingEntrustDeal::TfrmParamSettingEntrustDeal(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmParamSettingEntrustDeal"));
    SetCaption(QStringLiteral("参数设置"));
    rgExportSet = new TRadioGroup(QStringLiteral("导出设置"), pnlBase);
    rgExportSet->setObjectName(QStringLiteral("rgExportSet"));
    SetHelpKeyword(rgExportSet, rgExportSet->objectName());
    rgExportSet->SetItems({QStringLiteral("0:合笔记录"), QStringLiteral("1:分笔记录")});
    rgExportSet->setGeometry(8, 8, 260, 70);
    SetClientSize(276, Panel2->height() + 90);
    FormCreate();
}

QString TfrmParamSettingEntrustDeal::SectionOf(int Kind)
{
    return Kind == 1 ? QStringLiteral("DealQueryParamSetting") : QStringLiteral("EntrustQueryParamSetting");
}

void TfrmParamSettingEntrustDeal::SetKind(int Kind)
{
    kind_ = Kind;
}

void TfrmParamSettingEntrustDeal::SetSection()
{
    SetSectionName(SectionOf(kind_));
}

void TfrmParamSettingEntrustDeal::showEvent(QShowEvent* event)
{
    SetCaption(kind_ == 1 ? QStringLiteral("成交查询参数设置") : QStringLiteral("委托查询参数设置"));
    SetSection();
    LoadControlValues(pnlBase);
    TfrmParamSetting::showEvent(event);
}

int TfrmParamSettingEntrustDeal::LoadExportSetting(int Kind)
{
    QString value;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (!config.get())
        return 0;
    config->ReadValue(SectionOf(Kind), QStringLiteral("rgExportSet"), QString(), value);
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace orders
