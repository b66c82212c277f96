#include "client/systemmanagefrm.h"

#include "client/configdoc.h"
#include "client/configmanager.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TSystemManageFrm::TSystemManageFrm(QWidget* parent) : TKwForm(parent)
{
    Inform = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    setupUi();
    connectSignals();
    FormShow();
}

void TSystemManageFrm::setupUi()
{
    setObjectName(QStringLiteral("SystemManageFrm"));
    SetCaption(QStringLiteral("参数设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    auto* outer = new QVBoxLayout(Client());
    auto* title = new QLabel(QStringLiteral("设置系统参数"), Client());
    title->setObjectName(QStringLiteral("pnlTitle"));
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    outer->addWidget(title);

    auto* safety = new QGroupBox(QStringLiteral("系统安全"), Client());
    auto* safetyLayout = new QVBoxLayout(safety);
    chkIsUseLockScreen = new QCheckBox(QStringLiteral("是否启用系统锁屏"), safety);
    chkIsUseLockScreen->setObjectName(QStringLiteral("chkIsUseLockScreen"));
    safetyLayout->addWidget(chkIsUseLockScreen);
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(new QLabel(QStringLiteral("锁屏间隔时间"), safety));
    edtLockTime = new QLineEdit(safety);
    edtLockTime->setObjectName(QStringLiteral("edtLockTime"));
    edtLockTime->setMaximumWidth(80);
    lockRow->addWidget(edtLockTime);
    lockRow->addWidget(new QLabel(QStringLiteral("分钟"), safety));
    lockRow->addStretch();
    safetyLayout->addLayout(lockRow);
    outer->addWidget(safety);

    rgHqMode = new QGroupBox(QStringLiteral("行情参数(需重启客户端才生效)"), Client());
    rgHqMode->setObjectName(QStringLiteral("rgHqMode"));
    auto* hqLayout = new QVBoxLayout(rgHqMode);
    rgHqModeItems = new QButtonGroup(rgHqMode);
    const QString hqItems[] = {QStringLiteral("各页面独立行情(建议非双屏模式使用)"),
                               QStringLiteral("统一行情界面(连接两个以上显示器才有效)")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(hqItems[i], rgHqMode);
        rgHqModeItems->addButton(r, i);
        hqLayout->addWidget(r);
    }
    rgHqMode->hide();
    outer->addWidget(rgHqMode);

    const auto box = [](QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(QString::fromLatin1(name));
        layout->addWidget(c);
        return c;
    };
    auto* trade = new QGroupBox(QStringLiteral("证券交易"), Client());
    auto* tradeLayout = new QVBoxLayout(trade);
    chkEntMountAutoSet = box(trade, tradeLayout, "chkEntMountAutoSet",
                             QStringLiteral("委托数量自动调整为最小买卖单位的整数倍"));
    chkSecConfirm = box(trade, tradeLayout, "chkSecConfirm", QStringLiteral("委托需要二次信息确认"));
    chkResConfirm = box(trade, tradeLayout, "chkResConfirm", QStringLiteral("委托下达成功需要成功提示"));
    chkNextdayEntrConfirm = box(trade, tradeLayout, "chkNextdayEntrConfirm", QStringLiteral("是否提示隔夜委托"));
    chkSubRealDeal = box(trade, tradeLayout, "chkSubRealDeal", QStringLiteral("框架显示成交流水"));
    outer->addWidget(trade);
    auto* asset = new QGroupBox(QStringLiteral("资产管理"), Client());
    auto* assetLayout = new QVBoxLayout(asset);
    chkFundAsset = box(asset, assetLayout, "chkFundAsset", QStringLiteral("是否同时刷新单位资产净值"));
    outer->addWidget(asset);

    auto* buttons = new QHBoxLayout;
    btnDefault = new QPushButton(QStringLiteral("恢复默认"), Client());
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnSave = new QPushButton(QStringLiteral("确定"), Client());
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("取消"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    SetClientSize(420, 420);
}

void TSystemManageFrm::connectSignals()
{
    connect(chkIsUseLockScreen, &QCheckBox::clicked, this, &TSystemManageFrm::LockClick);
    const auto enableSave = [this] { btnSave->setEnabled(true); };
    connect(edtLockTime, &QLineEdit::textEdited, this, enableSave);
    connect(rgHqModeItems, &QButtonGroup::idClicked, this, enableSave);
    // Every box can be confirmed on its own, the deal text and the net-value refresh too.
    for (QCheckBox* c :
         {chkEntMountAutoSet, chkSecConfirm, chkResConfirm, chkNextdayEntrConfirm, chkSubRealDeal, chkFundAsset})
        connect(c, &QCheckBox::clicked, this, enableSave);
    connect(btnDefault, &QPushButton::clicked, this, &TSystemManageFrm::DefaultClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TSystemManageFrm::FormShow()
{
    const TConfigManager* cfg = ConfigManager();
    chkIsUseLockScreen->setChecked(cfg && cfg->EnableLock);
    LockClick();
    const bool twoScreens = QGuiApplication::screens().size() > 1;
    rgHqModeItems->button(twoScreens && cfg && cfg->tmpHqMode == 1 ? 1 : 0)->setChecked(true);
    rgHqMode->setEnabled(twoScreens);
    btnSave->setEnabled(false);
    if (!cfg)
        return;
    chkEntMountAutoSet->setChecked(cfg->MountAutoSet);
    chkSecConfirm->setChecked(cfg->SecConfirm);
    chkResConfirm->setChecked(cfg->ResConfirm);
    chkNextdayEntrConfirm->setChecked(cfg->NextdayEntrConfirm);
    chkSubRealDeal->setChecked(cfg->SubRealDeal);
    chkFundAsset->setChecked(cfg->RefFundAsset);
}

void TSystemManageFrm::LockClick()
{
    const bool on = chkIsUseLockScreen->isChecked();
    edtLockTime->setEnabled(on);
    const TConfigManager* cfg = ConfigManager();
    edtLockTime->setText(on && cfg ? QString::number(qint64(cfg->LockTime / 60 / 1000)) : QString());
    QPalette pal = edtLockTime->palette();
    pal.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Light));
    edtLockTime->setPalette(pal);
    btnSave->setEnabled(true);
}

void TSystemManageFrm::DefaultClick()
{
    edtLockTime->setText(QStringLiteral("10"));
    chkSecConfirm->setChecked(true);
    chkResConfirm->setChecked(true);
    chkNextdayEntrConfirm->setChecked(true);
    chkFundAsset->setChecked(true);
    chkEntMountAutoSet->setChecked(false);
    btnSave->setEnabled(true);
}

bool TSystemManageFrm::SaveClick()
{
    TConfigManager* cfg = ConfigManager();
    bool ok = false;
    int minutes = edtLockTime->text().trimmed().toInt(&ok);
    if (!ok)
        minutes = 0;
    const bool lock = chkIsUseLockScreen->isChecked();
    if (lock && (minutes <= 0 || minutes > 600)) {
        Inform(QStringLiteral("请输入1到600的数字"));
        return false;
    }
    if (!cfg)
        return false;
    TConfigDocument doc = cfg->LoadDocument();
    TConfigNode* lockNode = doc.Root().FindOrAddChild(QStringLiteral("lockscreen"));
    lockNode->SetAttribute(QStringLiteral("enablelock"), lock ? QStringLiteral("true") : QStringLiteral("false"));
    if (lock)
        lockNode->SetAttribute(QStringLiteral("locktime"), QString::number(qint64(minutes) * 60 * 1000));
    doc.Root()
        .FindOrAddChild(QStringLiteral("hqmode"))
        ->SetAttribute(QStringLiteral("value"), QString::number(rgHqModeItems->checkedId()));
    cfg->SaveDocument(doc);
    cfg->EnableLock = lock;
    if (lock)
        cfg->LockTime = double(minutes) * 60 * 1000;
    cfg->tmpHqMode = rgHqModeItems->checkedId();
    btnSave->setEnabled(false);
    cfg->MountAutoSet = chkEntMountAutoSet->isChecked();
    cfg->SecConfirm = chkSecConfirm->isChecked();
    cfg->ResConfirm = chkResConfirm->isChecked();
    cfg->SubRealDeal = chkSubRealDeal->isChecked();
    cfg->NextdayEntrConfirm = chkNextdayEntrConfirm->isChecked();
    cfg->RefFundAsset = chkFundAsset->isChecked();
    cfg->SaveUserParameters();
    accept();
    return true;
}
