#include "bank/frame/ubankaccountedit.h"

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrcache.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace bank {

namespace {

const TDataGridColumn kColumns[] = {
    {"check_flag", kwfield::ftBoolean, 0, "选择"},
    {"L_SERIAL_NO", kwfield::ftInteger, 0, nullptr, "", 0, false},
    {"VC_ID", kwfield::ftString, 0, nullptr, "", 0, false},
    {"VC_ACCOUNT_NAME", kwfield::ftString, 0, "账户名称"},
    {"VC_BANK_NAME", kwfield::ftString, 0, "开户银行名称"},
    {"VC_ACCOUNT", kwfield::ftString, 0, "账户号"},
    {"VC_PROVINCECODE", kwfield::ftString, 0, "开户省份"},
    {"VC_CITY", kwfield::ftString, 0, "开户城市"},
    {"VC_PAY_NO", kwfield::ftString, 0, "支付系统号"},
    {"VC_INTRABANK_NO", kwfield::ftString, 0, "联行号"},
    {"C_BUSIN_CLASS", kwfield::ftString, 0, nullptr, "", 0, false},
    {"vc_sub_type", kwfield::ftString, 0, nullptr, "", 0, false},
};

TKwEdit* NewEdit(QWidget* Parent, const char* Name, const char* Caption, QGridLayout* Grid, int Row, int Column)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    auto* label = new QLabel(QString::fromUtf8(Caption), Parent);
    label->setBuddy(e);
    Grid->addWidget(label, Row, Column);
    Grid->addWidget(e, Row, Column + 1);
    return e;
}

}  // namespace

TBankAccountEdit::TBankAccountEdit(QWidget* Owner) : TTickedRowsEdit(Owner, "L_SERIAL_NO", true)
{
    setupUi();
}

TBankAccountEdit::~TBankAccountEdit() = default;

void TBankAccountEdit::setupUi()
{
    setObjectName(QStringLiteral("BankAccountEdit"));
    SetCaption(QStringLiteral("银行账户"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(680, 440);
    auto* layout = new QVBoxLayout(this);
    auto* current = new QGroupBox(QStringLiteral("当前交易的银行账户"), this);
    auto* grid = new QGridLayout(current);
    edtAccountName = NewEdit(current, "edtAccountName", "账户名称", grid, 0, 0);
    edtBankName = NewEdit(current, "edtBankName", "开户银行名称", grid, 0, 2);
    edtAccountNo = NewEdit(current, "edtAccountNo", "账户号", grid, 1, 0);
    edtPayNo = NewEdit(current, "edtPayNo", "支付系统号", grid, 1, 2);
    edtIntrabankNo = NewEdit(current, "edtIntrabankNo", "联行号", grid, 2, 0);
    bcProvinceCode = new TBcDictionary(current);
    bcProvinceCode->setObjectName(QStringLiteral("bcProvinceCode"));
    bcProvinceCode->SetCaption(QStringLiteral("开户省份"));
    bcProvinceCode->DictionaryNo = QStringLiteral("60050");
    bcProvinceCode->OnChange = [this](QObject*) { bcProvinceCodeChange(); };
    grid->addWidget(bcProvinceCode, 2, 2, 1, 2);
    bcCity = new TBaseControl(current);
    bcCity->setObjectName(QStringLiteral("bcCity"));
    bcCity->SetCaption(QStringLiteral("开户城市"));
    grid->addWidget(bcCity, 3, 2, 1, 2);
    layout->addWidget(current);

    auto* list = new QGroupBox(QStringLiteral("交易对手的银行账户"), this);
    auto* listLayout = new QVBoxLayout(list);
    MakeRows("kwqryBankAccount", kColumns, {"L_SERIAL_NO"});
    kwqryBankAccount = rows_;
    dsBankAccount = model_;
    dsBankAccount->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "VC_PROVINCECODE"))
            return ProvinceCaption(Value);
        if (IsField(Field, "VC_CITY"))
            return CityCaption(Value);
        return std::nullopt;
    };
    dbgdBankAccount = MakeGrid(list, "dbgdBankAccount");
    listLayout->addWidget(dbgdBankAccount);
    layout->addWidget(list, 1);

    AddButtons(layout);
}

QString TBankAccountEdit::ProvinceCaption(const QString& Code)
{
    return Code.trimmed().isEmpty() ? QString() : instructions::cache::DictionaryText(60050, Code.trimmed());
}

QString TBankAccountEdit::CityCaption(const QString& Code)
{
    if (Code.trimmed().isEmpty())
        return QString();
    return SqlValue(QStringLiteral("select vc_cityname from tcity where vc_cityno = :city"),
                    {{QStringLiteral("city"), Code.trimmed()}})
        .toString();
}

void TBankAccountEdit::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (shown_)
        return;
    shown_ = true;
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
    bcProvinceCode->RefreshItems();
    bcCityRefresh();
    LoadAccounts(OwnerId);
    ShowColumns(dbgdBankAccount);
    if (mode_ == QLatin1String("0"))
        LockInputs();
}

void TBankAccountEdit::LockInputs()
{
    for (TKwEdit* e : {edtAccountName, edtBankName, edtAccountNo, edtPayNo, edtIntrabankNo})
        e->SetReadOnly(true);
    bcProvinceCode->SetValue(QString());
    bcCity->SetValue(QString());
    LockButtons();
}

void TBankAccountEdit::LoadAccounts(const QString& Owner)
{
    // Not the funds' own DVP accounts (sub type "2"), whose number a counterparty's may share.
    kwqryBankAccount->Close();
    kwqryBankAccount->SetSQLText(
        QStringLiteral("select l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, "
                       "vc_provincecode, vc_city, vc_pay_no, vc_intrabank_no, c_busin_class, "
                       "vc_sub_type from tbankaccount where vc_id = :owner and nvl(vc_sub_type, '1') <> '2' "
                       "order by l_serial_no"));
    kwqryBankAccount->ParamByName(QStringLiteral("owner")).Value = Owner.trimmed().isEmpty() ? QStringLiteral("-1111111")
                                                                                             : Owner.trimmed();
    kwqryBankAccount->Open();
    ticked_.clear();
    if (!kwqryBankAccount->IsEmpty()) {
        kwqryBankAccount->First();
        // An account deleted elsewhere leaves the first one chosen.
        const bool chosen = !SelectedSerialNo.isEmpty() && SelectedSerialNo != QLatin1String("0");
        Tick(chosen && RowOf(SelectedSerialNo) >= 0 ? SelectedSerialNo : Cell(0, "L_SERIAL_NO"));
        return;
    }
    ShowTicks();
}

void TBankAccountEdit::Tick(const QString& Serial)
{
    const int row = Serial.isEmpty() ? -1 : RowOf(Serial);
    ticked_ = row >= 0 ? Serial.trimmed() : QString();
    if (row >= 0) {
        edtAccountName->setText(Cell(row, "VC_ACCOUNT_NAME"));
        edtBankName->setText(Cell(row, "VC_BANK_NAME"));
        edtAccountNo->setText(Cell(row, "VC_ACCOUNT"));
        edtPayNo->setText(Cell(row, "VC_PAY_NO"));
        edtIntrabankNo->setText(Cell(row, "VC_INTRABANK_NO"));
        bcProvinceCode->SetValue(Cell(row, "VC_PROVINCECODE"));
        bcCityRefresh();
        bcCity->SetValue(Cell(row, "VC_CITY"));
        SelectedSerialNo = ticked_;
    } else {
        for (TKwEdit* e : {edtAccountName, edtBankName, edtAccountNo, edtPayNo, edtIntrabankNo})
            e->setText(QString());
        bcProvinceCode->SetValue(QString());
        bcCity->SetValue(QString());
        SelectedSerialNo = QStringLiteral("0");
    }
    EnableRowButtons(row >= 0);
    ShowTicks();
}

bool TBankAccountEdit::CheckRequired()
{
    const std::pair<TKwEdit*, const char*> required[] = {
        {edtAccountName, "账户名称不能为空。"}, {edtBankName, "开户银行名称不能为空。"}, {edtAccountNo, "账户号不能为空。"}};
    for (const auto& [edit, text] : required)
        if (edit->text().trimmed().isEmpty()) {
            ShowMessageBox(QString::fromUtf8(text), QStringLiteral("提示"));
            SafeFocus(edit);
            return false;
        }
    return true;
}

// The seven columns a user edits, trimmed.
void TBankAccountEdit::WriteInputs()
{
    TKwDataSet* q = kwqryBankAccount;
    q->FieldByName(QStringLiteral("VC_ACCOUNT_NAME")).SetValue(edtAccountName->text().trimmed());
    q->FieldByName(QStringLiteral("VC_BANK_NAME")).SetValue(edtBankName->text().trimmed());
    q->FieldByName(QStringLiteral("VC_ACCOUNT")).SetValue(edtAccountNo->text().trimmed());
    q->FieldByName(QStringLiteral("VC_PROVINCECODE")).SetValue(bcProvinceCode->GetValue().trimmed());
    q->FieldByName(QStringLiteral("VC_CITY")).SetValue(bcCity->GetValue().trimmed());
    q->FieldByName(QStringLiteral("VC_PAY_NO")).SetValue(edtPayNo->text().trimmed());
    q->FieldByName(QStringLiteral("VC_INTRABANK_NO")).SetValue(edtIntrabankNo->text().trimmed());
}

void TBankAccountEdit::btnAddClick()
{
    if (!CheckRequired())
        return;
    const QString account = edtAccountNo->text().trimmed();
    const int same = SqlValue(QStringLiteral("select count(*) from tbankaccount where c_busin_class = :busin"
                                             " and vc_id = :owner and vc_account = :account"),
                              {{QStringLiteral("busin"), AccountBusinClass},
                               {QStringLiteral("owner"), OwnerId.trimmed()},
                               {QStringLiteral("account"), account}})
                         .toInt();
    if (same > 0) {
        ShowMessageBox(QStringLiteral("账户号已经存在。"), QStringLiteral("提示"));
        SafeFocus(edtAccountNo);
        return;
    }
    const QString serial = SqlValue(QStringLiteral(" select SEQGENERAL.Nextval from dual ")).toString().trimmed();
    TKwDataSet* q = kwqryBankAccount;
    if (!q->Active())
        LoadAccounts(OwnerId);
    q->Append();
    try {
        q->FieldByName(QStringLiteral("L_SERIAL_NO")).SetValue(serial.toLongLong());
        q->FieldByName(QStringLiteral("VC_ID")).SetValue(OwnerId.trimmed());
        WriteInputs();
        q->FieldByName(QStringLiteral("C_BUSIN_CLASS")).SetValue(AccountBusinClass);
        q->FieldByName(QStringLiteral("vc_sub_type")).SetValue(QStringLiteral("1"));
        q->Post();
    } catch (...) {
        q->Cancel();
        throw;
    }
    Tick(serial);
}

void TBankAccountEdit::btnModifyClick()
{
    if (RowOf(SelectedSerialNo) < 0) {
        ShowMessageBox(QStringLiteral("没有被选中的银行账户。"), QStringLiteral("提示"));
        return;
    }
    if (!CheckRequired())
        return;
    TKwDataSet* q = kwqryBankAccount;
    q->Locate(QStringLiteral("L_SERIAL_NO"), SelectedSerialNo.trimmed().toLongLong());
    q->Edit();
    try {
        WriteInputs();
        q->Post();
    } catch (...) {
        q->Cancel();
        throw;
    }
    ShowTicks();
}

void TBankAccountEdit::btnDeleteClick()
{
    if (RowOf(SelectedSerialNo) < 0) {
        ShowMessageBox(QStringLiteral("没有被选中的银行账户。"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除该银行账户吗？"), QStringLiteral("提示")))
        return;
    TKwDataSet* q = kwqryBankAccount;
    q->Locate(QStringLiteral("L_SERIAL_NO"), SelectedSerialNo.trimmed().toLongLong());
    q->Delete();
    Tick(q->IsEmpty() ? QString() : Cell(q->RecNo() - 1, "L_SERIAL_NO"));
}

void TBankAccountEdit::btnOkClick()
{
    SelectedSerialNo = kwqryBankAccount->Active() && !kwqryBankAccount->IsEmpty() && !ticked_.isEmpty()
                           ? ticked_
                           : QStringLiteral("0");
    done(mrOk);
}

void TBankAccountEdit::bcProvinceCodeChange()
{
    bcCityRefresh();
}

void TBankAccountEdit::bcCityRefresh()
{
    QStringList items;
    const QString province = bcProvinceCode->GetValue().trimmed();
    if (!province.isEmpty()) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select vc_cityno, vc_cityname from tcity where vc_provincecode = :province "
                                    "order by vc_cityno"));
        q.ParamByName(QStringLiteral("province")).Value = province;
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            items << q.Fields(0).AsString().trimmed() + QLatin1Char('|') + q.Fields(1).AsString().trimmed();
    }
    bcCity->SetItems(items);
}

}  // namespace bank
