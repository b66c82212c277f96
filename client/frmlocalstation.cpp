/*
 * Shows a dialog with the logged-in operator, the company and the station identifier as read-only
 * text. The constructor builds the controls and then fills them; FillValues takes the two numbers
 * from the data layer, or from the configuration when that throws, and passes them through the two
 * display-name functions. Those look up a name and fall back to the number in brackets.
 */
#include "client/frmlocalstation.h"

#include "client/configmanager.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/pickers/baseedit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// If name is still empty after the lookup the number comes back in brackets, so "1001" shows as
// "[1001]" and an empty number as "[]".
QString OperatorDisplayName(const QString& OperatorNo)
{
    QString name;
    try {
        GetOperatorName(OperatorNo, name);
    } catch (const KwError&) {
        // An unknown operator shows no name.
    }
    return name.isEmpty() ? QLatin1Char('[') + OperatorNo + QLatin1Char(']') : name;
}

QString CompanyDisplayName(const QString& CompanyNo)
{
    // The cache's company records carry no name: the company table gives it.
    QString name;
    // Text that is not a whole number skips the query and goes straight to the bracketed form; a
    // number is bound as a parameter.
    bool ok = false;
    const int no = CompanyNo.toInt(&ok);
    if (ok) {
        try {
            TKWQuery q;
            SetBoundSql(q, QStringLiteral("select vc_company_name from tcompanyinfo where l_company_no = :company"),
                        {{QStringLiteral("company"), no}});
            q.Open();
            if (!q.IsEmpty())
                name = q.Fields(0).Value().toString();
        } catch (const KwError&) {
            // An unknown company shows no name.
        }
    }
    return name.isEmpty() ? QLatin1Char('[') + CompanyNo + QLatin1Char(']') : name;
}

TfrmLocalStation::TfrmLocalStation(QWidget* parent) : TKwForm(parent)
{
    // The edits must exist before FillValues writes to them.
    setupUi();
    FillValues();
}

void TfrmLocalStation::setupUi()
{
    setObjectName(QStringLiteral("frmLocalStation"));
    SetCaption(QStringLiteral("本机信息"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    auto* outer = new QVBoxLayout(Client());
    // Read-only labelled business edits, their captions beside the values.
    const auto edit = [this, outer](const char* name, const QString& caption) {
        auto* e = new TBcEdit(Client());
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetLabelWidth(70);
        e->SetReadOnly(true);
        e->setMinimumWidth(330);
        outer->addWidget(e);
        return e;
    };
    bcedtOperator = edit("bcedtOperator", QStringLiteral("登录操作员"));
    bcedtCompany = edit("bcedtCompany", QStringLiteral("所属公司"));
    bcedtStation = edit("bcedtStation", QStringLiteral("本机站点"));
    auto* line = new QFrame(Client());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    SetClientSize(360, 170);
}

void TfrmLocalStation::FillValues()
{
    // Without a configuration manager the station stays empty, and so do the fallback values
    // below.
    const TConfigManager* cfg = ConfigManager();
    bcedtStation->SetValue(cfg ? cfg->BiosInfo : QString());
    QString op, company;
    try {
        // Both getters share one try: if either throws, both numbers are taken from the
        // configuration, so operator and company come from the same source.
        GetOperatorNo(op);
        GetCompanyNo(company);
    } catch (const KwError&) {
        op = cfg ? cfg->UserID : QString();
        company = cfg ? cfg->CompanyNo : QString();
    }
    bcedtOperator->SetValue(OperatorDisplayName(op));
    bcedtCompany->SetValue(CompanyDisplayName(company));
}
