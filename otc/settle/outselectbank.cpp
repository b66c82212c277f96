/*
 * Lets the user check and complete the data of a transfer slip before it is written. One table,
 * kRows, ties each row's label, edit and field index together, and construction, display and
 * write-back all walk it. FormShow must run after the constructor and before exec: it fills the
 * edits from the dialog's own copy of the fields, hides rows whose field is not present and loads
 * the payee accounts. Picking or typing an account looks the payee up and fills the other payee
 * edits. Only an accepted dialog copies its texts back to the caller's vector.
 */
#include "otc/settle/outselectbank.h"

#include "framework/ui/business/banklists.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace otc {

namespace {

constexpr int kRowStep = 25, kTop = 12, kLabelWidth = 130, kEditWidth = 280;

// One row of the dialog: which edit it fills and which entry of the field vector it shows and
// gives back.
struct TRow {
    const char* Label;
    TKwEdit* TfmOutSelectBank::*Edit;  // null: the send date
    // Index into the field vector; the largest in the table is 46, which is why the constructor
    // makes room for at least 47 entries.
    int Field;
    bool Empty;  // may stay empty
};

// The order here is the order on screen, and Labels and the names array in the constructor follow
// it index by index. A row added or moved has to be changed in that array at the same place.
const TRow kRows[] = {
    {"托管行总行:", &TfmOutSelectBank::edtBankName, 2, false},
    {"付款开户行:", &TfmOutSelectBank::edtPOCount, 5, false},
    {"付款方支付系统号:", &TfmOutSelectBank::edtPayPayNo, 45, false},
    {"付款户名:", &TfmOutSelectBank::edtPayName, 3, false},
    {"付款账号:", &TfmOutSelectBank::edtPayID, 4, false},
    {"付款联行号:", &TfmOutSelectBank::edtPayIntrabankAccount, 37, true},
    {"划款时间:", &TfmOutSelectBank::edtPayTime, 15, false},
    {"划款用途:", &TfmOutSelectBank::edtPurpose, 11, true},
    {"收款账号:", &TfmOutSelectBank::edtRevID, 9, false},
    {"收款账户:", &TfmOutSelectBank::edtRevAccountName, 8, false},
    {"收款开户行:", &TfmOutSelectBank::edtRevOpenCount, 10, false},
    {"收款方支付系统号:", &TfmOutSelectBank::edtRecPayNo, 46, false},
    {"收款联行号:", &TfmOutSelectBank::edtRevIntrabankAccount, 38, true},
    {"生成日期:", nullptr, 41, true},
    {"划款金额:", &TfmOutSelectBank::edtBalance, 7, true},
    {"最迟到账时间:", &TfmOutSelectBank::edtCloseDate, 36, false},
    {"清算员:", &TfmOutSelectBank::edtStockSettler, 33, true},
};
constexpr int kRowCount = int(std::size(kRows));

}  // namespace

TfmOutSelectBank::TfmOutSelectBank(QWidget* Owner, int LastIndex, const std::vector<TFormField>& Fields,
                                   const TPayeeQuery& PayeeQuery)
    : QDialog(Owner), Fields_(Fields), Query_(PayeeQuery)
{
    setObjectName(QStringLiteral("fmOutSelectBank"));
    setWindowTitle(QStringLiteral("划款单信息"));
    // The vector may arrive short. With LastIndex 20 it grows to 47 entries, with LastIndex 60 to
    // 61; it never shrinks, so every index in kRows can be read.
    Fields_.resize(std::max<size_t>(Fields_.size(), size_t(std::max(LastIndex + 1, 47))));
    for (const TRow& r : kRows) {
        auto* label = new QLabel(QString::fromUtf8(r.Label), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Added before the skip below, so Labels[i] belongs to kRows[i] for the date row as well.
        Labels << label;
        if (!r.Edit)
            continue;
        auto* e = new TKwEdit(this);
        e->SetKind(TKwEditKind::keString);
        e->AllowEmpty = r.Empty;
        // The table holds a pointer to member, so this sets the matching edit of this dialog.
        this->*r.Edit = e;
        label->setBuddy(e);
    }
    // Same order as kRows, with a null where the date row has no edit.
    static const char* const names[] = {"edtBankName",
                                        "edtPOCount",
                                        "edtPayPayNo",
                                        "edtPayName",
                                        "edtPayID",
                                        "edtPayIntrabankAccount",
                                        "edtPayTime",
                                        "edtPurpose",
                                        "edtRevID",
                                        "edtRevAccountName",
                                        "edtRevOpenCount",
                                        "edtRecPayNo",
                                        "edtRevIntrabankAccount",
                                        nullptr,
                                        "edtBalance",
                                        "edtCloseDate",
                                        "edtStockSettler"};
    for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].Edit)
            (this->*kRows[i].Edit)->setObjectName(QString::fromLatin1(names[i]));
    edtBalance->SetKind(TKwEditKind::keCurrency);
    cbbRevID = new QComboBox(this);
    cbbRevID->setObjectName(QStringLiteral("cbbRevID"));
    // The typed account sits in the list's text part, its drop-down button beside it.
    edtRevID->setParent(cbbRevID);
    dtpSendDate = new QDateEdit(this);
    dtpSendDate->setObjectName(QStringLiteral("dtpSendDate"));
    dtpSendDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpSendDate->setCalendarPopup(true);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The rows in a grid: each as tall as its input asks (the skin's frame around the line), a
    // hidden row taking no place, the dialog as large as its rows.
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(8, kTop, 16, 12);
    grid->setHorizontalSpacing(6);
    // Three pixels between rows: 25 less 22.
    grid->setVerticalSpacing(kRowStep - 22);
    for (int i = 0; i < kRowCount; ++i) {
        const TRow& r = kRows[i];
        // The grid gets the list for the payee account row, since the edit lies inside it as a
        // child.
        QWidget* control = r.Edit == &TfmOutSelectBank::edtRevID ? static_cast<QWidget*>(cbbRevID)
                           : r.Edit                              ? static_cast<QWidget*>(this->*r.Edit)
                                                                 : dtpSendDate;
        Labels[i]->setFixedWidth(kLabelWidth);
        control->setFixedWidth(kEditWidth);
        grid->addWidget(Labels[i], i, 0);
        grid->addWidget(control, i, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, kRowCount, 0, 1, 2);
    // The typed account follows the list's text part wherever the grid puts the list.
    cbbRevID->installEventFilter(this);
    if (GetSysParameter(60699, QStringLiteral("1")).toString().trimmed() == QLatin1String("0"))
        edtBalance->setEnabled(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated comes from the user's choice only, not from setCurrentIndex, so FormShow has to do
    // its own lookup for the first account.
    connect(cbbRevID, &QComboBox::activated, this, [this] { cbbRevIDChange(); });
    // The validation flag is left as it came, so an unknown account is not refused here.
    edtRevID->OnValidate = [this](QWidget*, bool&) { edtRevIDValidate(); };
}

bool TfmOutSelectBank::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == cbbRevID && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show)) {
        QStyleOptionComboBox option;
        option.initFrom(cbbRevID);
        // The style knows where the list's text part lies, which keeps the edit off the drop-down
        // button.
        edtRevID->setGeometry(
            cbbRevID->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, cbbRevID));
    }
    return QDialog::eventFilter(Watched, Event);
}

// A field beyond the end of the vector counts as not shown.
bool TfmOutSelectBank::RowShown(int Field) const
{
    return Field < int(Fields_.size()) && Fields_[size_t(Field)].Present;
}

void TfmOutSelectBank::FormShow()
{
    for (int i = 0; i < kRowCount; ++i) {
        const TRow& r = kRows[i];
        QWidget* control = r.Edit == &TfmOutSelectBank::edtRevID ? static_cast<QWidget*>(cbbRevID)
                           : r.Edit                              ? static_cast<QWidget*>(this->*r.Edit)
                                                                 : dtpSendDate;
        const bool shown = RowShown(r.Field);
        Labels[i]->setVisible(shown);
        control->setVisible(shown);
        // A hidden edit cannot be filled by the user, so it must not insist on a value.
        if (!shown && r.Edit)
            (this->*r.Edit)->AllowEmpty = true;
    }
    // placed now, so the dialog has its size before it is centred
    layout()->activate();

    const auto value = [this](int Field) { return Field < int(Fields_.size()) ? Fields_[size_t(Field)].Value : QString(); };
    edtBankName->setText(value(2));
    // Field 5 holds the bank and its payment number in one text. It is split only when the number
    // has a row of its own; otherwise the whole text stays in the bank's edit, so nothing drops
    // out of sight.
    if (RowShown(45)) {
        QString bank, payNo;
        SplitPayNo(value(5), bank, payNo);
        edtPOCount->setText(bank);
        edtPayPayNo->setText(payNo);
    } else {
        edtPOCount->setText(value(5));
    }
    edtPayName->setText(value(3));
    edtPayID->setText(value(4));
    edtPayIntrabankAccount->setText(value(37));
    edtPayTime->setText(value(15));
    edtPurpose->setText(value(11));
    edtCloseDate->setText(value(36));
    edtBalance->setText(value(7));
    edtRecPayNo->setText(value(46));
    edtRevIntrabankAccount->setText(value(38));
    dtpSendDate->setDate(GetServerDateTime().date());
    cbbRevID->clear();
    // The payee query becomes the inner select, and only its account column is listed.
    if (!Query_.IsEmpty()) {
        QStringList accounts;
        TKWQuery q;
        Query_.Prepare(q, QStringLiteral("select vc_bank_account from ("), QStringLiteral(")"));
        bank::QueryRowsToList(q, accounts, u'|');
        cbbRevID->addItems(accounts);
    }
    // The first account is the default, and its lookup fills the payee's name, bank and numbers.
    if (cbbRevID->count() > 0) {
        cbbRevID->setCurrentIndex(0);
        edtRevID->setText(cbbRevID->currentText().trimmed());
        if (!edtRevID->text().isEmpty())
            edtRevIDValidate();
    }
    edtStockSettler->setText(value(33));
    Shown_ = true;
}

// Fills the payee edits from the first record the query gives for the account. False, with the
// edits untouched, when there is no query or no match.
bool TfmOutSelectBank::LookUpPayee(const QString& Account)
{
    if (Query_.IsEmpty())
        return false;
    TKWQuery q;
    // The account is typed by the user: bound like the query's own values.
    Query_.Prepare(q, QStringLiteral("select vc_bank_name, vc_account_name, vc_IntraBank_no from ("),
                   QStringLiteral(") where vc_bank_account = :typed_account"), {{QStringLiteral("typed_account"), Account}});
    q.Open();
    if (q.RecordCount() == 0)
        return false;
    const QString bankText = q.Fields(0).AsString();
    if (RowShown(46)) {
        QString bank, payNo;
        SplitPayNo(bankText, bank, payNo);
        edtRevOpenCount->setText(bank);
        edtRecPayNo->setText(payNo);
    } else {
        edtRevOpenCount->setText(bankText);
    }
    edtRevAccountName->setText(q.Fields(1).AsString().trimmed());
    edtRevIntrabankAccount->setText(q.Fields(2).AsString().trimmed());
    return true;
}

// The chosen account replaces the typed text before the lookup reads it, and the cursor goes to
// the edit so the user can go on typing.
void TfmOutSelectBank::cbbRevIDChange()
{
    edtRevID->setText(cbbRevID->currentText().trimmed());
    edtRevID->setFocus();
    LookUpPayee(edtRevID->text());
}

void TfmOutSelectBank::edtRevIDValidate()
{
    if (LookUpPayee(edtRevID->text()))
        return;
    // An account the query does not list: the payee is typed by hand.
    for (TKwEdit* e : {edtRevAccountName, edtRevOpenCount, edtRevIntrabankAccount})
        if (e->isVisibleTo(this)) {
            // isVisibleTo asks about the row within the dialog, so it also works while FormShow
            // runs and nothing is on screen yet.
            e->setFocus();
            return;
        }
}

// Stops at the first shown row without text, tells the user and puts the cursor there; blanks
// alone count as empty.
void TfmOutSelectBank::btnOkClick()
{
    // The same fields that kRows marks as not empty. The order decides which one is reported
    // first, here the payee's name.
    const struct {
        TKwEdit* Edit;
        int Field;
        const char* Message;
    } required[] = {
        {edtRevAccountName, 8, "请选择收款银行帐户!"}, {edtRevOpenCount, 10, "请维护划款单信息完整!"},
        {edtRecPayNo, 46, "请维护划款单信息完整!"},    {edtRevID, 9, "请维护划款单信息完整!"},
        {edtBankName, 2, "请维护划款单信息完整!"},     {edtPOCount, 5, "请维护划款单信息完整!"},
        {edtPayPayNo, 45, "请维护划款单信息完整!"},    {edtPayName, 3, "请维护划款单信息完整!"},
        {edtPayID, 4, "请维护划款单信息完整!"},        {edtPayTime, 15, "请维护划款单信息完整!"},
        {edtCloseDate, 36, "请维护划款单信息完整!"},
    };
    for (const auto& r : required)
        if (RowShown(r.Field) && r.Edit->text().trimmed().isEmpty()) {
            ShowMessageBox(QString::fromUtf8(r.Message), QStringLiteral("提示"));
            r.Edit->setFocus();
            return;
        }
    accept();
}

// Writes the Value of the entries and leaves Present alone. The caller's vector grows to the
// dialog's size if it is shorter, so the fixed indexes exist.
void TfmOutSelectBank::GiveBack(std::vector<TFormField>& Fields) const
{
    if (Fields.size() < Fields_.size())
        Fields.resize(Fields_.size());
    for (const TRow& r : kRows)
        if (r.Edit)
            Fields[size_t(r.Field)].Value = (this->*r.Edit)->text();
    // The date is stored in three parts, year, month and day, the last two with leading zeros, in
    // entries 41 to 43; the loop above passed it over because its row has no edit.
    const QDate d = dtpSendDate->date();
    Fields[41].Value = d.toString(QStringLiteral("yyyy"));
    Fields[42].Value = d.toString(QStringLiteral("MM"));
    Fields[43].Value = d.toString(QStringLiteral("dd"));
}

bool SelectPayeeBank(std::vector<TFormField>& Fields, int LastIndex, const TPayeeQuery& PayeeQuery)
{
    TfmOutSelectBank dlg(nullptr, LastIndex, Fields, PayeeQuery);
    dlg.FormShow();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        dlg.move(s->availableGeometry().center() - dlg.rect().center());
    // On cancel the caller's vector has not been touched, since the dialog works on its own copy.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.GiveBack(Fields);
    return true;
}

}  // namespace otc
