/*
 * Lets the user edit one layer in a modal window and puts the entries into the caller's own
 * object, leaving the storing to the caller. EditDimLayer hands the object to LoadLayer; OK
 * collects the entries into it, compares it with a copy taken just before and validates it,
 * putting the copy back when validation fails. The name confirmed last stays in a process-wide
 * string, which CheckDimNameUnique looks for, so that check belongs after an EditDimLayer that
 * returned true.
 */
#include "risk/dimensions/dimlayerdlg.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace risk {

namespace {

constexpr int kNameLength = 64;
const QString kCaption = QStringLiteral("维度层次编辑对话框");

// The name of the last confirmed layer, what the name check looks for.
QString& LastConfirmedName()
{
    // Empty until the first confirmation, then kept for the whole process until the next one
    // replaces it.
    static QString name;
    return name;
}

void Hint(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

}  // namespace

// canEdit_ is borrowed from the process-wide factory, so the dialog must not delete it.
TDimLayerDlg::TDimLayerDlg(QWidget* parent) : TKwForm(parent), canEdit_(GetCanEditDimLayerFactory().GetDAO())
{
    setupUi();
}

void TDimLayerDlg::setupUi()
{
    setObjectName(QStringLiteral("DimLayerDlg"));
    SetCaption(kCaption);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    auto* root = new QVBoxLayout(Client());
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    lblDimLayerId = new QLabel(QStringLiteral("维度层次序号："), Client());
    lblDimLayerId->hide();
    edtDimLayerId = new TKwEdit(Client());
    edtDimLayerId->setObjectName(QStringLiteral("edtDimLayerId"));
    edtDimLayerId->setEnabled(false);
    edtDimLayerId->hide();
    lblDimLayerName = new QLabel(QStringLiteral("维度层次名称："), Client());
    lblDimLayerName->setObjectName(QStringLiteral("lblDimLayerName"));
    edtDimLayerName = new TKwEdit(Client());
    edtDimLayerName->setObjectName(QStringLiteral("edtDimLayerName"));
    edtDimLayerName->SetKind(TKwEditKind::keString);
    edtDimLayerName->SetMaxLength(kNameLength);
    edtDimLayerName->AllowSQLWord = false;
    edtDimLayerName->SetCaption(QStringLiteral("维度层次名称"));
    lblAccountId = new QLabel(QStringLiteral("适用产品："), Client());
    lblAccountId->setObjectName(QStringLiteral("lblAccountId"));
    chkAccountId = new Tkwcheckcombo(Client());
    chkAccountId->setObjectName(QStringLiteral("chkAccountId"));
    grid->addWidget(lblDimLayerId, 0, 0);
    grid->addWidget(edtDimLayerId, 0, 1);
    grid->addWidget(lblDimLayerName, 1, 0);
    grid->addWidget(edtDimLayerName, 1, 1);
    grid->addWidget(lblAccountId, 2, 0);
    grid->addWidget(chkAccountId, 2, 1);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);

    QStringList groups;
    pickercache::With<IAccountgroup>("Accountgroup", [&](IAccountgroup* c) { c->FillGroups(groups); });
    chkAccountId->SetItems(groups);
    chkAccountId->SetHaveSplitChar(1);
    connect(chkAccountId, &Tkwcheckcombo::OnChange, this, [this] { RefuseAllWithOthers(); });
    chkAccountId->OnValidate = [this](QWidget*, bool& Valid) { Valid = !RefuseAllWithOthers(); };
    connect(btnOK, &QPushButton::clicked, this, &TDimLayerDlg::btnOKClick);
}

// "-1" stands for every group and must be chosen alone.
bool TDimLayerDlg::RefuseAllWithOthers()
{
    // The comma shows that more than one entry is chosen: "-1" and "3,5" pass, "-1,3" is refused
    // and the whole choice is dropped. Should Clear set off OnChange again, the empty text has no
    // comma and the nested call returns at once.
    const QString text = chkAccountId->text();
    if (!text.contains(QLatin1Char(',')) || !text.contains(QStringLiteral("-1")))
        return false;
    Hint(QStringLiteral("-1和其它选项不能一起选中!"));
    chkAccountId->Clear();
    chkAccountId->setFocus();
    return true;
}

// Keeps the pointer, so the layer must outlive the dialog. Number 0 means a new layer and starts
// with no group chosen, whatever its account list holds.
void TDimLayerDlg::LoadLayer(TDimensionLayer* Layer)
{
    if (!Layer)
        throw KwError(QStringLiteral("ADimLayer cannot be nil"));
    layer_ = Layer;
    edtDimLayerId->setText(QString::number(Layer->DimLayerId));
    edtDimLayerName->setText(Layer->DimLayerName);
    if (Layer->DimLayerId != 0) {
        SetCaption(kCaption + QStringLiteral(" - 修改"));
        SetCheckComboFromList(*chkAccountId, Layer->Accounts);
    } else {
        SetCaption(kCaption + QStringLiteral(" - 新增"));
        chkAccountId->Clear();
    }
}

// Leaves Date and DimLayerId as they were. Splitting an empty text gives a list of one empty
// string, not an empty list, which is why ValidateLayer tests the control's text.
void TDimLayerDlg::CollectLayer(TDimensionLayer& Layer) const
{
    Layer.DimLayerName = edtDimLayerName->text();
    Layer.AccountType = QStringLiteral("4");
    Layer.AccountSelectType = QStringLiteral("3");
    QString company;
    GetCurrentCompanyNo(company);
    Layer.CompanyNo = company.toInt();
    Layer.Accounts = chkAccountId->text().split(QLatin1Char(','));
}

// Expects a layer already filled by CollectLayer, since CanModify judges the new account list. The
// blank checks come first, so the rules are consulted only for a complete entry.
bool TDimLayerDlg::ValidateLayer(const TDimensionLayer& Layer)
{
    if (edtDimLayerName->text().isEmpty()) {
        Hint(QStringLiteral("请输入") + lblDimLayerName->text() + QLatin1Char('!'));
        edtDimLayerName->setFocus();
        return false;
    }
    if (chkAccountId->text().isEmpty()) {
        Hint(QStringLiteral("请输入") + lblAccountId->text() + QLatin1Char('!'));
        chkAccountId->setFocus();
        return false;
    }
    QString message;
    if (!canEdit_.CanModify(Layer, message)) {
        Hint(QStringLiteral("无法修改维度层次\r\n") + message);
        return false;
    }
    return true;
}

void TDimLayerDlg::btnOKClick()
{
    if (!layer_)
        return;
    const TDimensionLayer saved = *layer_;
    CollectLayer(*layer_);
    // Nothing changed counts as a cancel: EditDimLayer returns false and the caller has nothing to
    // store. The same accounts in another order do count as a change.
    if (DimLayersEqual(*layer_, saved)) {
        reject();
        return;
    }
    if (ValidateLayer(*layer_)) {
        accept();
        return;
    }
    // CollectLayer has already overwritten the caller's object. Without this step a later cancel
    // would leave the refused values in it, and the next OK would compare against them.
    layer_->Assign(&saved);
}

bool EditDimLayer(TDimensionLayer& Layer)
{
    TDimLayerDlg dlg;
    dlg.LoadLayer(&Layer);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    LastConfirmedName() = dlg.edtDimLayerName->text();
    return true;
}

// The result is true for a clash, the reverse of what the name suggests. A closed dataset gives
// false.
bool CheckDimNameUnique(TKwDataSet& Query, const QString& Mode, const QString& OldName)
{
    if (!Query.Active())
        return false;
    const QString field = QStringLiteral("VC_TRADE_NAME");
    // An unrenamed row would find itself in the scan below and be reported as its own duplicate.
    if (Mode == QLatin1String("2") && Query.FieldByName(field).AsString() == OldName)
        return false;
    // The scan moves the dataset's cursor, so the current row is marked here and restored before
    // the message appears.
    const TKwBookmark mark = Query.GetBookmark();
    bool found = false;
    for (Query.First(); !Query.Eof() && !found; Query.Next())
        found = Query.FieldByName(field).AsString() == LastConfirmedName();
    if (Query.BookmarkValid(mark))
        Query.GotoBookmark(mark);
    if (found)
        Hint(QStringLiteral("存在同名维度或股票池，请重新输入！"));
    return found;
}

void SetCheckComboFromList(Tkwcheckcombo& Combo, const QStringList& List)
{
    Combo.setText(List.join(QLatin1Char(',')));
}

}  // namespace risk
