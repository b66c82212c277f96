/*
 * Builds the advanced-condition dialogs of the loan monitors and turns their filled controls into
 * condition rows. Both dialogs share one protected constructor that lays out the common controls;
 * the newest one then adds its pickers to the same form layout. FormCreate has to wait until a
 * dialog's last control exists, so each public constructor path reaches it once. OK checks the
 * picker limits before handing over to the template's handler, and the two openers pass the
 * resulting packet back to the monitor.
 */
#include "orders/margin/frmloanmanageqry.h"

#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/margin/loanmonitorrules.h"

#include <QFormLayout>

namespace orders {

namespace {

// Inclusive: 100 chosen entries pass, 101 are refused.
constexpr int kMaxChosen = 100;

// Names the control, adds it to the form and stores its keyword, from which BuildConditions later
// takes the column. The branch is settled at compile time: a picker carries its own caption and
// fills a whole row, while any other control gets a label made by the form.
template <typename T>
T* Place(QFormLayout* Form, T* P, const char* Name, const char* Caption, const char* Key)
{
    P->setObjectName(QString::fromLatin1(Name));
    if constexpr (std::is_base_of_v<TBaseControl, T>) {
        P->SetCaption(QString::fromUtf8(Caption));
        P->SetMultiSelect(true);
        Form->addRow(P);
    } else {
        Form->addRow(QString::fromUtf8(Caption), P);
    }
    P->setMinimumHeight(24);
    SetHelpKeyword(P, QString::fromUtf8(Key));
    return P;
}

// Takes what stands before the first bar: "L_FUND_ID|>" gives "L_FUND_ID".
QString Column(QWidget* Control)
{
    return HelpKeyword(Control).section(QLatin1Char('|'), 0, 0).trimmed();
}

}  // namespace

TfrmLoanManageQry::TfrmLoanManageQry(QWidget* Parent) : TfrmLoanManageQry(Parent, false) { }

// With Newest set this stops short of FormCreate and of wiring OK, because the derived constructor
// still has pickers to add.
TfrmLoanManageQry::TfrmLoanManageQry(QWidget* Parent, bool Newest) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(Newest ? QStringLiteral("frmLoanManageNewQry") : QStringLiteral("frmLoanManageQry"));
    SetCaption(Newest ? QStringLiteral("监控平仓高级查询") : QStringLiteral("借贷管理高级查询"));
    lblTitle->setText(Newest ? QStringLiteral("设置监控平仓查询条件") : QStringLiteral("设置借贷管理查询条件"));
    lblTitleDetail->setText(Newest ? QStringLiteral("监控平仓高级查询条件详情")
                                   : QStringLiteral("借贷管理高级查询条件详情"));
    auto* form = new QFormLayout(pnlCtl);
    BcEdit2 = Place(form, new TKwEdit(pnlCtl), "BcEdit2", "单元名称", "VC_ASSET_NAME|>");
    BcEdit2->SetMaxLength(32);
    bcOperator = Place(form, new TBcOperator(pnlCtl), "bcOperator", Newest ? "操 作 员" : "登录操作员",
                       "L_TRADE_OPERATORNO|>");
    bsStockOpRight = Place(form, new TBcDictionary(pnlCtl), "bsStockOpRight", "证券买卖限制", "C_STOCK_OPRIGHT|>");
    bsStockOpRight->DictionaryNo = QStringLiteral("142011");
    bsLoanStatus = Place(form, new TBaseControl(pnlCtl), "bsLoanStatus", Newest ? "状    态" : "借贷单元状态",
                         "C_LOAN_STATUS|>");
    bsLoanStatus->SetItems({QStringLiteral("0|未绑定"), QStringLiteral("1|已绑定")});
    bcBorrowerName = Place(form, new TKwEdit(pnlCtl), "bcBorrowerName", Newest ? "借 款 人" : "借款人",
                           "VC_BORROWER_NAME|>");
    bcBorrowerName->SetMaxLength(32);
    // Hiding also takes both controls out of the query, since BuildConditions passes over hidden
    // ones.
    if (Newest) {
        // Hidden in the newest dialog, and their rows with them.
        for (QWidget* w : {static_cast<QWidget*>(bsLoanStatus), static_cast<QWidget*>(bcBorrowerName)}) {
            w->hide();
            if (QWidget* label = form->labelForField(w))
                label->hide();
        }
    }
    if (!Newest) {
        FormCreate();
        // Connections from the button to this dialog are dropped first, so that one click runs
        // btnOkClick once, through the lambda and the virtual call.
        disconnect(btnOk, nullptr, this, nullptr);
        connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    }
}

// Walks the panel's direct children only, so inner widgets of a composite picker are not read as
// conditions of their own. An empty control adds no row, which leaves its column unrestricted.
void TfrmLoanManageQry::BuildConditions()
{
    for (QWidget* c : pnlCtl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The labels made by the form are children of the panel too; having no keyword, they drop
        // out here.
        if (HelpKeyword(c).isEmpty() || c->isHidden())
            continue;
        if (auto* edit = qobject_cast<TCustomKwEdit*>(c)) {
            const QString t = edit->GetValueText().trimmed();
            if (!t.isEmpty())
                cdsCondition.push_back(TextContainsCondition(Column(c), t));
        } else if (auto* picker = qobject_cast<TBaseControl*>(c)) {
            const QString v = picker->GetValue().trimmed();
            // Empty parts are skipped: "3,,5" becomes the two codes 3 and 5.
            if (!v.isEmpty())
                cdsCondition.push_back(CodeListCondition(Column(c), v.split(QLatin1Char(','), Qt::SkipEmptyParts)));
        }
    }
}

bool TfrmLoanManageQry::WithinLimit(TBaseControl* Picker, const QString& Message)
{
    if (ChosenCount(Picker->GetValue()) <= kMaxChosen)
        return true;
    ShowMessageBox(Message, QStringLiteral("提示"));
    // The result is put back to 0, which the opener does not take for OK, and the caller returns
    // before the template's handler runs.
    setResult(0);
    Picker->SetFocus();
    return false;
}

void TfrmLoanManageQry::btnOkClick()
{
    if (!WithinLimit(bcOperator, QStringLiteral("查询操作员个数不能大于100个")))
        return;
    TfrmBaseMgntQryTemplate::btnOkClick();
}

TfrmLoanManageNewQry::TfrmLoanManageNewQry(QWidget* Parent) : TfrmLoanManageQry(Parent, true)
{
    // The cast relies on the base constructor having given pnlCtl a QFormLayout.
    auto* form = static_cast<QFormLayout*>(pnlCtl->layout());
    bcstL_ASSET_ID = Place(form, new TBcAsset(pnlCtl), "bcstL_ASSET_ID", "单    元", "L_ASSET_ID|>");
    bcfndL_FUND_ID = Place(form, new TBcFund(pnlCtl), "bcfndL_FUND_ID", "账    户", "L_FUND_ID|>");
    bcdctnryC_STATUS = Place(form, new TBcDictionary(pnlCtl), "bcdctnryC_STATUS", "单元状态", "C_STATUS|>");
    bcdctnryC_STATUS->DictionaryNo = QStringLiteral("10034");
    bcdctnryC_STATUS->hide();
    if (QWidget* label = form->labelForField(bcdctnryC_STATUS))
        label->hide();
    bcfndL_FUND_ID->OnValidate = [this](QObject*, bool&) { bcfndL_FUND_IDValidate(); };
    FormCreate();
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmLoanManageNewQry::bcfndL_FUND_IDValidate()
{
    // The chosen accounts must be in FundIds before RefreshItems, which reloads the unit list.
    bcstL_ASSET_ID->FundIds = bcfndL_FUND_ID->GetValue();
    bcstL_ASSET_ID->RefreshItems();
}

void TfrmLoanManageNewQry::btnOkClick()
{
    if (!WithinLimit(bcOperator, QStringLiteral("查询操作员个数不能大于100个")))
        return;
    if (!WithinLimit(bcstL_ASSET_ID, QStringLiteral("查询单元个数不能大于100个")))
        return;
    // Goes straight to the template's handler, since the operator limit was already checked above.
    TfrmBaseMgntQryTemplate::btnOkClick();
}

namespace {

template <typename Dialog>
int ShowDialog(TConditionPacket& Conditions, int PageKind)
{
    Dialog dialog(nullptr);
    // The dialog starts from the caller's conditions, or from an empty packet when there are none;
    // Conditions itself is assigned only after the dialog has returned.
    TConditionPacket packet = Conditions ? Conditions : TConditionPacket(TConditionRows());
    const int result = ShowQueryConditionForm(&dialog, QString(), packet, PageKind == 0 ? 1 : PageKind);
    if (result != 1) {
        Conditions = TConditionRows();
        return -1;
    }
    Conditions = packet;
    return 0;
}

}  // namespace

int ShowLoanManageQryDialog(int, TConditionPacket& Conditions, int PageKind)
{
    return ShowDialog<TfrmLoanManageQry>(Conditions, PageKind);
}

int ShowLoanManageNewQryDialog(int, TConditionPacket& Conditions, int PageKind)
{
    return ShowDialog<TfrmLoanManageNewQry>(Conditions, PageKind);
}

}  // namespace orders
