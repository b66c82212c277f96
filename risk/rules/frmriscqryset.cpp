#include "risk/rules/frmriscqryset.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace risk {

TfrmRiscQrySet::TfrmRiscQrySet(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmRiscQrySet::setupUi()
{
    setObjectName(QStringLiteral("frmRiscQrySet"));
    SetCaption(QStringLiteral("风险监控查询设置"));
    auto* root = new QVBoxLayout(Client());
    auto* form = new QFormLayout;
    root->addLayout(form);
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    edtRiskId = named(new QLineEdit(Client()), "edtRiskId");
    form->addRow(QStringLiteral("风控编号:"), edtRiskId);
    ckcboFund = named(new Tkwcheckcombo(Client()), "ckcboFund");
    form->addRow(QStringLiteral("账户:"), ckcboFund);
    ckcboRiskType = named(new Tkwcheckcombo(Client()), "ckcboRiskType");
    form->addRow(QStringLiteral("风控类型:"), ckcboRiskType);
    ckcboStockType = named(new Tkwcheckcombo(Client()), "ckcboStockType");
    form->addRow(QStringLiteral("证券类别:"), ckcboStockType);
    DimensionalityFrame = named(new QWidget(Client()), "DimensionalityFrame");
    auto* dims = new QHBoxLayout(DimensionalityFrame);
    dims->setContentsMargins(0, 0, 0, 0);
    cboDimType = named(new QComboBox(DimensionalityFrame), "cboDimType");
    ckcboDim = named(new Tkwcheckcombo(DimensionalityFrame), "ckcboDim");
    dims->addWidget(cboDimType, 1);
    dims->addWidget(ckcboDim, 2);
    form->addRow(QStringLiteral("维度:"), DimensionalityFrame);
    fmStockCode = named(new QLineEdit(Client()), "fmStockCode");
    form->addRow(QStringLiteral("证券内码:"), fmStockCode);
    chkStock = named(new QCheckBox(QStringLiteral("查询包含该证券代码的证券类别以及相关维度"), Client()), "chkStock");
    form->addRow(QString(), chkStock);
    ckcboRiskStatus = named(new Tkwcheckcombo(Client()), "ckcboRiskStatus");
    form->addRow(QStringLiteral("启用状态:"), ckcboRiskStatus);
    edtSummary = named(new QLineEdit(Client()), "edtSummary");
    form->addRow(QStringLiteral("风控说明:"), edtSummary);
    DtmDate = named(new TKwDateTimePicker(Client()), "DtmDate");
    DtmDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtmDate->SetShowCheckbox(true);
    DtmDate->SetChecked(false);
    form->addRow(QStringLiteral("日期:"), DtmDate);
    auto* buttons = new QHBoxLayout;
    btnOK = named(new QPushButton(QStringLiteral("确定"), Client()), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消"), Client()), "btnCancel");
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmRiscQrySet::FillChoices(const QString& MenuRights)
{
    QStringList funds;
    {
        TMemStoreRef<IFundInfo> cache("FundInfo");
        if (cache.get())
            cache->FillFunds(funds, QString(), QStringLiteral("1"), QString(), QString(), QString(), QString());
    }
    ckcboFund->SetItems(funds);
    ckcboFund->SetHaveSplitChar(1);
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select c_risk_type, vc_risk_name from triskdefine order by c_risk_type"));
    q.Open();
    QStringList types;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString type = q.Fields(0).AsString();
        if (MenuRights.contains(type))
            types << type + QLatin1Char('|') + q.Fields(1).AsString();
    }
    ckcboRiskType->SetItems(types);
    QStringList stockTypes;
    {
        TMemStoreRef<IStockType> cache("StockType");
        if (cache.get())
            cache->FillStockTypes(stockTypes, QString());
    }
    ckcboStockType->SetItems(stockTypes);
    ckcboRiskStatus->SetItems({QStringLiteral("1|启用"), QStringLiteral("2|未开启"), QStringLiteral("z|停用")});
    cboDimType->clear();
    cboDimType->addItem(QString());
    q.Close();
    q.SetSQLText(QStringLiteral("select distinct c_trade_type from ttradetypes order by c_trade_type"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        cboDimType->addItem(q.Fields(0).AsString() + QLatin1Char('|'));
    q.Close();
    q.SetSQLText(QStringLiteral("select l_serial_id, c_trade_type, vc_trade_name from ttradetypes order by l_serial_id"));
    q.Open();
    QStringList dims;
    for (q.First(); !q.Eof(); q.Next())
        dims << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString() + QLatin1Char(' ') +
                    q.Fields(2).AsString();
    ckcboDim->SetItems(dims);
    const int today = GetBusinessDate();
    DtmDate->setDate(QDate(today / 10000, today / 100 % 100, today % 100));
}

}  // namespace risk
