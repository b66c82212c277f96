#include "orders/posttrade/frmbankparamsetting.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"

#include <QGridLayout>
#include <QLabel>

namespace orders {

namespace {

struct Setting {
    const char* key;
    const char* caption;
    const char* fallback;  // what the windows read when the operator never set it
    bool flag;
    bool repo;    // shown for the repo window only
    bool ticket;  // the trade-ticket folders, the only settings of set "5"
};

const Setting kSettings[] = {
    {"SecondConfirm", "下达指令前再次确认", "0", true, false, false},
    {"DirectHint", "下达指令时提示", "0", true, false, false},
    {"DirectClearElement", "下达成功后清空录入要素", "1", true, false, false},
    {"AutoCanEdit", "成交录入时自动开放可修改要素", "1", true, false, false},
    {"FixTotalBalance", "修改价格时不重算收益率和全价", "0", true, false, false},
    {"HoldListShowUseable", "持仓列表显示可用数量", "1", true, false, false},
    {"HGBackBalanceRemind", "到期结算金额不一致时提醒", "0", true, true, false},
    {"BondTradeDefaultSpeed", "默认清算速度(0:T+0,1:T+1)", "0", false, false, false},
    {"ClearElement", "清空要素", "", false, false, false},
    {"DefaultScreenCondition", "默认过滤条件(1账户,2组合,4投资类型)", "", false, false, false},
    {"MortagageParam", "质押券参数", "", false, true, false},
    {"edtTemplatePath", "交易单模板路径:", "", false, false, true},
    {"edtSavePath", "交易单保存路径:", "", false, false, true},
};

// The folder settings are named like their edits already.
QString EditName(const QString& Key)
{
    return Key.startsWith(QLatin1String("edt")) ? Key : QStringLiteral("edt") + Key;
}

bool Shown(const Setting& S, const QString& Kind)
{
    if (Kind == QLatin1String("5"))
        return S.ticket;
    return !S.ticket && (!S.repo || Kind == QLatin1String("2"));
}

}  // namespace

TfrmBankParamSetting::TfrmBankParamSetting(QWidget* Owner, const QString& SetKind) : TfrmParamSetting(Owner), Kind(SetKind)
{
    setObjectName(QStringLiteral("frmBankParamSetting"));
    SetCaption(QStringLiteral("参数定制"));
    auto* grid = new QGridLayout(pnlBase);
    grid->setContentsMargins(16, 12, 16, 12);
    int row = 0;
    for (const Setting& s : kSettings) {
        if (!Shown(s, Kind))
            continue;
        const QString key = QString::fromLatin1(s.key);
        if (s.flag) {
            auto* box = new TKwCheckBox(QString::fromUtf8(s.caption), pnlBase);
            box->setObjectName(QStringLiteral("chk") + key);
            SetHelpKeyword(box, key);
            grid->addWidget(box, row++, 0, 1, 2);
            Flags << box;
        } else {
            auto* edit = new TKwEdit(pnlBase);
            edit->setObjectName(EditName(key));
            SetHelpKeyword(edit, key);
            grid->addWidget(new QLabel(QString::fromUtf8(s.caption), pnlBase), row, 0);
            grid->addWidget(edit, row++, 1);
            Texts << edit;
        }
    }
    SetClientSize(420, 60 + row * 28);
    FormCreate();
    // A setting never stored shows what the windows assume, so OK does not change it.
    for (const Setting& s : kSettings) {
        if (!Shown(s, Kind))
            continue;
        const QString key = QString::fromLatin1(s.key);
        QString value;
        GetOperatorParam(QStringLiteral("OutMarket"), key, QString::fromLatin1(s.fallback), value);
        if (auto* box = findChild<TKwCheckBox*>(QStringLiteral("chk") + key))
            box->setChecked(value == QLatin1String("1"));
        else if (auto* edit = findChild<TKwEdit*>(EditName(key)))
            edit->SetValueText(value);
    }
}

void TfrmBankParamSetting::SetSection()
{
    SetSectionName(QStringLiteral("OutMarket"));
}

}  // namespace orders
