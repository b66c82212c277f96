/*
 * Maintains the contacts of one counterparty: a grid lists them, and eight inputs show and edit
 * the ticked one. The first show loads the rows for RivalId, and Tick then ties the parts together
 * by copying a row into the inputs and making its id the current TraderId. Adding, changing and
 * deleting check the inputs or the selection first and then work on the dataset behind the grid.
 * OK hands back the ticked contact's id and name in TraderId and TraderName.
 */
#include "bank/frame/urivaltraderedit.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace bank {

namespace {

// The eight inputs and the columns they edit.
struct Input {
    const char* name;
    const char* caption;
    int length;
    // The dataset column that Tick reads into the input and that adding and changing write from
    // it.
    const char* field;
};

// The order is shared by position with the edits array in setupUi and the list in Inputs(). A new
// or moved entry must be changed in all three, or values end up in the wrong column.
const Input kInputs[] = {
    {"edtTraderId", "对手编号", 32, "VC_TRADER_ID"}, {"edtName", "联系人姓名", 100, "VC_TRADER_NAME"},
    {"edtPhone", "联系人电话", 32, "VC_PHONE"},      {"edtFax", "联系人传真", 32, "VC_FAX"},
    {"edtEmail", "电子邮件地址", 32, "VC_EMAIL"},    {"edtMsn", "MSN", 50, "VC_MSN"},
    {"edtAddress", "通讯地址", 256, "VC_ADDRESS"},   {"edtPostcode", "邮编", 6, "VC_POSTCODE"},
};

// check_flag is not among the columns LoadTraders selects, so its value does not come from the
// query.
const TDataGridColumn kColumns[] = {
    {"check_flag", kwfield::ftBoolean, 0, "选择"},       {"VC_TRADER_ID", kwfield::ftString, 32, "对手编号"},
    {"L_RIVAL_ID", kwfield::ftInteger, 0, "交易员编号"}, {"VC_TRADER_NAME", kwfield::ftString, 32, "联系人姓名"},
    {"VC_PHONE", kwfield::ftString, 32, "联系人电话"},   {"VC_FAX", kwfield::ftString, 32, "联系人传真"},
    {"VC_EMAIL", kwfield::ftString, 32, "电子邮件地址"}, {"VC_MSN", kwfield::ftString, 32, "MSN"},
    {"VC_ADDRESS", kwfield::ftString, 256, "通讯地址"},  {"VC_POSTCODE", kwfield::ftString, 6, "邮编"},
};

}  // namespace

TRivalTraderEdit::TRivalTraderEdit(QWidget* Owner) : TTickedRowsEdit(Owner, "VC_TRADER_ID", false)
{
    setupUi();
}

TRivalTraderEdit::~TRivalTraderEdit() = default;

void TRivalTraderEdit::setupUi()
{
    setObjectName(QStringLiteral("RivalTraderEdit"));
    SetCaption(QStringLiteral("对手联系人维护"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(640, 420);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    // Holds the addresses of the member pointers, so the loop can create each input and store it
    // in its member.
    TKwEdit** edits[] = {&edtTraderId, &edtName, &edtPhone, &edtFax, &edtEmail, &edtMsn, &edtAddress, &edtPostcode};
    for (int i = 0; i < int(std::size(kInputs)); ++i) {
        auto* e = new TKwEdit(this);
        e->setObjectName(QString::fromLatin1(kInputs[i].name));
        e->SetMaxLength(kInputs[i].length);
        e->setMaxLength(kInputs[i].length);
        auto* label = new QLabel(QString::fromUtf8(kInputs[i].caption), this);
        label->setBuddy(e);
        // Two inputs per grid row, each taking a label column and an edit column: index 5 lands in
        // row 2, with its label in column 2 and its edit in column 3.
        fields->addWidget(label, i / 2, (i % 2) * 2);
        fields->addWidget(e, i / 2, (i % 2) * 2 + 1);
        *edits[i] = e;
    }
    layout->addLayout(fields);
    AddButtons(layout);

    MakeRows("kwqryRivalTrader", kColumns, {"VC_TRADER_ID", "L_RIVAL_ID"});
    kwqryRivalTrader = rows_;
    dsRivalTrader = model_;
    dbgdRivalTrader = MakeGrid(this, "dbgdRivalTrader");
    dbgdRivalTrader->setSortingEnabled(true);
    layout->addWidget(dbgdRivalTrader, 1);
}

QList<TKwEdit*> TRivalTraderEdit::Inputs() const
{
    return {edtTraderId, edtName, edtPhone, edtFax, edtEmail, edtMsn, edtAddress, edtPostcode};
}

void TRivalTraderEdit::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (shown_)
        return;
    // Loading happens on the first show only; hiding and showing the window again keeps the rows
    // and whatever has been typed.
    shown_ = true;
    // Centres the window on the free screen area. At 640 by 420 on a free area of 1920 by 1080
    // starting at 0,0, it moves to 959-319, 539-209, that is 640, 330.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Both start disabled because LoadTraders reaches Tick, and with it EnableRowButtons, only
    // when the given trader is found.
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
    LoadTraders();
    ShowColumns(dbgdRivalTrader);
    // Locking comes after loading, since Tick may call EnableRowButtons on the way.
    if (mode_ == QLatin1String("0"))
        LockInputs();
}

void TRivalTraderEdit::LockInputs()
{
    for (TKwEdit* e : Inputs())
        e->SetReadOnly(true);
    LockButtons();
}

void TRivalTraderEdit::LoadTraders()
{
    bool ok = false;
    // An empty or non-numeric RivalId is queried as 0, so the load itself does not fail on it.
    const int rival = (RivalId.trimmed().isEmpty() ? QStringLiteral("0") : RivalId.trimmed()).toInt(&ok);
    kwqryRivalTrader->Close();
    kwqryRivalTrader->SetSQLText(
        QStringLiteral("select vc_trader_id, l_rival_id, vc_trader_name, vc_phone, vc_fax, vc_email, "
                       "vc_msn, vc_address, vc_postcode from trivaltrader where l_rival_id = "
                       ":rival order by vc_trader_id"));
    kwqryRivalTrader->ParamByName(QStringLiteral("rival")).Value = ok ? rival : 0;
    kwqryRivalTrader->Open();
    ticked_.clear();
    if (!kwqryRivalTrader->IsEmpty()) {
        kwqryRivalTrader->First();
        // A trader the counterparty does not have ticks no row.
        if (!TraderId.isEmpty() && TraderId != QLatin1String("0") && RowOf(TraderId) >= 0)
            Tick(TraderId);
    }
    // Needed for the path on which nothing was ticked. TraderId then keeps the caller's value
    // until a row is ticked or OK is pressed.
    ShowTicks();
}

// One row ticked (empty: none): the fields show it and it is the current trader.
void TRivalTraderEdit::Tick(const QString& Id)
{
    ticked_ = Id;
    // An id that no row has is treated like an empty one: the inputs are blanked and TraderId
    // becomes "0".
    const int row = Id.isEmpty() ? -1 : RowOf(Id);
    if (row < 0) {
        ticked_.clear();
        for (TKwEdit* e : Inputs())
            e->setText(QString());
        // LoadTraders passes TraderId itself by reference, so from here on Id may read "0" as
        // well. The lines below rely on row for that reason.
        TraderId = QStringLiteral("0");
    } else {
        const QList<TKwEdit*> edits = Inputs();
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(Cell(row, kInputs[i].field));
        TraderId = Id;
    }
    EnableRowButtons(row >= 0);
    ShowTicks();
}

bool TRivalTraderEdit::Refuse(const QString& Text, TKwEdit* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    SafeFocus(Focus);
    return false;
}

void TRivalTraderEdit::btnAddClick()
{
    const QString id = edtTraderId->text().trimmed();
    if (id.isEmpty()) {
        Refuse(QStringLiteral("对手编号不能为空。"), edtTraderId);
        return;
    }
    // Compares with the rows loaded for this counterparty only. All checks come before Append, so
    // a refused input leaves no half-made record.
    if (RowOf(id) >= 0) {
        Refuse(QStringLiteral("对手编号已存在。"), edtTraderId);
        return;
    }
    if (edtName->text().trimmed().isEmpty()) {
        Refuse(QStringLiteral("联系人姓名不能为空。"), edtName);
        return;
    }
    const QList<TKwEdit*> edits = Inputs();
    kwqryRivalTrader->Append();
    try {
        for (int i = 0; i < edits.size(); ++i)
            kwqryRivalTrader->FieldByName(QString::fromLatin1(kInputs[i].field)).SetValue(edits[i]->text().trimmed());
        // The counterparty comes from RivalId, not from an input. Empty or non-numeric text
        // converts to 0, the same value LoadTraders queries with.
        kwqryRivalTrader->FieldByName(QStringLiteral("L_RIVAL_ID")).SetValue(RivalId.trimmed().toInt());
        kwqryRivalTrader->Post();
    } catch (...) {
        // Drops the unfinished record so that the dataset does not stay in insert mode, then
        // passes the error on.
        kwqryRivalTrader->Cancel();
        throw;
    }
    // Ticking the new row also reloads the inputs from it, so they show the trimmed values.
    Tick(id);
}

void TRivalTraderEdit::btnModifyClick()
{
    const int row = RowOf(TraderId);
    if (row < 0) {
        ShowMessageBox(QStringLiteral("没有被选中的联系人。"), QStringLiteral("提示"));
        return;
    }
    const QString id = edtTraderId->text().trimmed();
    if (id.isEmpty()) {
        Refuse(QStringLiteral("对手编号不能为空。"), edtTraderId);
        return;
    }
    // Keeping the same id is allowed; only a changed one has to be free among the loaded rows.
    if (id != TraderId && RowOf(id) >= 0) {
        Refuse(QStringLiteral("对手编号已存在。"), edtTraderId);
        return;
    }
    if (edtName->text().trimmed().isEmpty()) {
        Refuse(QStringLiteral("联系人姓名不能为空。"), edtName);
        return;
    }
    const QList<TKwEdit*> edits = Inputs();
    // Edit works on the dataset's current record, which need not be the ticked one. The search
    // uses TraderId because the row still carries the old id, whatever has been typed.
    kwqryRivalTrader->Locate(QStringLiteral("VC_TRADER_ID"), TraderId);
    kwqryRivalTrader->Edit();
    try {
        for (int i = 0; i < edits.size(); ++i)
            kwqryRivalTrader->FieldByName(QString::fromLatin1(kInputs[i].field)).SetValue(edits[i]->text().trimmed());
        kwqryRivalTrader->Post();
    } catch (...) {
        kwqryRivalTrader->Cancel();
        throw;
    }
    // The tick stays on the changed row.
    ticked_ = id;
    ShowTicks();
}

void TRivalTraderEdit::btnDeleteClick()
{
    if (RowOf(TraderId) < 0) {
        ShowMessageBox(QStringLiteral("没有被选中的联系人。"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除该联系人吗？"), QStringLiteral("提示")))
        return;
    kwqryRivalTrader->Locate(QStringLiteral("VC_TRADER_ID"), TraderId);
    // RecNo counts from 1 and Cell's rows from 0, hence the minus one below: record 2 is row 1.
    // Once the last contact is gone, an empty id is passed, which makes Tick clear the inputs.
    kwqryRivalTrader->Delete();
    // The row the dataset moved to becomes the chosen one.
    Tick(kwqryRivalTrader->IsEmpty() ? QString() : Cell(kwqryRivalTrader->RecNo() - 1, "VC_TRADER_ID"));
}

// The answer follows the tick, not the inputs, so text typed but not added or applied is ignored.
// Without a ticked row the name is empty and the id is "0".
void TRivalTraderEdit::btnOkClick()
{
    const int row = ticked_.isEmpty() ? -1 : RowOf(ticked_);
    TraderName = row >= 0 ? Cell(row, "VC_TRADER_NAME") : QString();
    TraderId = row >= 0 ? ticked_ : QStringLiteral("0");
    done(mrOk);
}

// Number and name are bound as parameters, so a quote in a name needs no escaping. The same name
// under another counterparty does not match.
QString RivalTraderIdOf(int RivalNo, const QString& TraderName)
{
    return SelectSqlText(QStringLiteral("select vc_trader_id from trivaltrader where l_rival_id = :rival and "
                                        "vc_trader_name = :name"),
                         20, {{QStringLiteral("rival"), RivalNo}, {QStringLiteral("name"), TraderName}});
}

}  // namespace bank
