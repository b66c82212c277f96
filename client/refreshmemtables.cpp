#include "client/refreshmemtables.h"

#include "client/menumanager.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <dlfcn.h>

const QStringList& TRefreshForm::TableList()
{
    static const QStringList list = {
        QStringLiteral("TSysParameter|系统参数表|1"),
        QStringLiteral("TFundInfo|基金信息表|1"),
        QStringLiteral("TAsset|资产单元表|1"),
        QStringLiteral("TCombi|基本组合表|1"),
        QStringLiteral("TStockType|证券类别表|1"),
        QStringLiteral("TEntrustDirection|委托方向表|1"),
        QStringLiteral("TEntrustDirectionDetail|委托方向明细表|1"),
        QStringLiteral("TPriceInterval|买卖最小价差表|1"),
        QStringLiteral("TOperator|人员信息表|1"),
        QStringLiteral("TEntrustStockHolder|交易股东表|1"),
        QStringLiteral("TTradeSeat|交易席位表|1"),
        QStringLiteral("TMarketInfo|交易市场表|1"),
        QStringLiteral("TCurrencyInfo|币种信息表|1"),
        QStringLiteral("TBroker|券商信息表|1"),
        QStringLiteral("TBrokerchannel|交易通道表|1"),
        QStringLiteral("TStockInfo|证券信息表|1"),
        QStringLiteral("TBusinessDealConfig|业务配置表|1"),
        QStringLiteral("TDictionary|数据字典表|1"),
        QStringLiteral("TBankinfo|银行信息表|1"),
        QStringLiteral("THgRatio|回购利率表|1"),
        QStringLiteral("TOperconfigure|操作员界面配置表|1"),
        QStringLiteral("TOpmenurights|操作员菜单权限表|1"),
        QStringLiteral("TAccountgroup|产品信息表|1"),
        QStringLiteral("Ttradetypes|维度定义表|1"),
        QStringLiteral("Tbondproperty|债券属性表|1"),
        QStringLiteral("Trealdeal|成交明细表|1"),
        QStringLiteral("Tcompanyinfo|公司信息表|1"),
        QStringLiteral("Tseat|席位信息表|1"),
        QStringLiteral("TFuturesInfo|期货合约信息|1"),
        QStringLiteral("TFutureKind|期货品种|1"),
        QStringLiteral("TEntrustLocal|委托本地数据|1"),
        QStringLiteral("TRealDealLocal|成交本地数据|1"),
    };
    return list;
}

TRefreshForm::TRefreshForm(QWidget* parent) : TKwForm(parent)
{
    CallLibrary = [](const QString& file, const char* exportName, const QString& missing) {
        void* module = DllManager().LoadModule(file);
        void* fn = dlsym(module, exportName);
        if (!fn)
            throw KwError(missing);
        reinterpret_cast<void (*)()>(fn)();
    };
    RefreshCache = [](const QString& className) { MemStoreRefreshAllMemStore(className); };
    Inform = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    Exports = [](const QString& file, const char* exportName) {
        const QByteArray path = QFile::encodeName(QDir(ProgramDir()).filePath(SharedLibraryFileName(file)));
        void* module = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!module)
            return false;
        const bool found = dlsym(module, exportName) != nullptr;
        dlclose(module);  // the NOLOAD reference only
        return found;
    };
    setupUi();
    connectSignals();
    ListStoreEntries();
}

namespace {

const char* const kStoreLibraries[] = {"querydesk.dll", "futuresdeal.dll"};

const char* StoreExport(const QString& className)
{
    if (className == QLatin1String("TEntrustLocal"))
        return "FullRefreshEntrustStoreData";
    if (className == QLatin1String("TRealDealLocal"))
        return "FullRefreshRealDealStoreData";
    return nullptr;
}

}  // namespace

void TRefreshForm::ListStoreEntries()
{
    for (TRefreshEntry& e : Entries) {
        const char* name = StoreExport(e.ClassName);
        if (!name)
            continue;
        e.Listed = false;
        for (const char* file : kStoreLibraries)
            e.Listed = e.Listed || Exports(QString::fromLatin1(file), name);
        e.Box->setVisible(e.Listed);
        if (!e.Listed)
            e.Box->setChecked(false);
    }
}

void TRefreshForm::setupUi()
{
    setObjectName(QStringLiteral("RefreshForm"));
    SetCaption(QStringLiteral("刷新系统数据"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    auto* outer = new QVBoxLayout(Client());
    gbTables = new QGroupBox(Client());
    gbTables->setObjectName(QStringLiteral("gbTables"));
    const QStringList& list = TableList();
    int bottom = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QStringList parts = list[i].split(QLatin1Char('|'));
        TRefreshEntry e;
        e.ClassName = parts.value(0);
        e.Caption = parts.value(1);
        e.Flag = parts.value(2) == QLatin1String("1");
        e.Box = new QCheckBox(e.Caption, gbTables);
        e.Box->setObjectName(QStringLiteral("chkBox") + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        static const int lefts[] = {18, 135, 252};
        const int h = e.Box->sizeHint().height();
        const int top = 18 + (i / 3) * (h + 3);
        // 6 pixels per byte of the caption, as the desk has always measured it.
        e.Box->setGeometry(lefts[i % 3], top, 6 * int(GbkByteLength(e.Caption)) + 24, h);
        bottom = top + h;
        Entries.push_back(e);
    }
    gbTables->setFixedSize(380, bottom + 12);
    outer->addWidget(gbTables);
    auto* buttons = new QHBoxLayout;
    chkAll = new QCheckBox(QStringLiteral("全选"), Client());
    chkAll->setObjectName(QStringLiteral("chkAll"));
    btnRefresh = new QPushButton(QStringLiteral("刷新"), Client());
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(chkAll);
    buttons->addStretch();
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    SetModalResult(btnCancel, mrCancel);
    SetClientSize(400, bottom + 12 + 50);
}

void TRefreshForm::connectSignals()
{
    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        for (TRefreshEntry& e : Entries)
            e.Box->setChecked(on && e.Listed);
    });
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        try {
            Refresh();
            done(mrOk);
        } catch (const KwError& e) {
            Inform(e.message());
        }
    });
}

void TRefreshForm::Refresh()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Each loaded plug-in that keeps the store refreshes its own.
    const auto both = [this](const char* exportName, const QString& what) {
        for (const char* file : kStoreLibraries)
            if (Exports(QString::fromLatin1(file), exportName))
                CallLibrary(QString::fromLatin1(file), exportName,
                            QLatin1Char('[') + what + QString::fromLatin1(file) + QStringLiteral("]加载") +
                                QString::fromLatin1(exportName) + QStringLiteral("函数失败!"));
    };
    for (const TRefreshEntry& e : Entries) {
        if (!e.Box->isChecked() || !e.Listed)
            continue;
        if (e.ClassName == QLatin1String("TEntrustLocal"))
            both("FullRefreshEntrustStoreData", QStringLiteral("刷新本地委托数据缓存"));
        else if (e.ClassName == QLatin1String("TRealDealLocal"))
            both("FullRefreshRealDealStoreData", QStringLiteral("刷新本地成交数据缓存"));
        else
            RefreshCache(e.ClassName);
    }
}
