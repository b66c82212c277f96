/*
 * Splits the lines of several fund instructions into grid rows, takes the operator's ticks and
 * writes his decision back into the caller's own list. ShowMultiInstrResult builds the dialog, has
 * FormShow fill it and runs it; btnGoOn1Click finds the lines again by the ids kept in hidden
 * columns. In mode 4 the ticked subscriptions first pass a limit check, which groups them by
 * security and compares the fund accounts with the limit from the database. A row's flag decides
 * its colour, its first tick and whether that tick can change. The list is not copied, so it must
 * live until the dialog closes.
 */
#include "otc/openfund/multiinstrdlg.h"

#include "bank/frame/dealgrid.h"
#include "bank/instr/instrlinereads.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "otc/openfund/otccaptions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace otc {

namespace {

// The grid's fields, in the order the dialog keeps them; the keys and codes not shown.
constexpr TDataGridColumn kFields[] = {
    {.field = "L_INDEX", .type = kwfield::ftFloat, .title = "序号"},
    {.field = "L_FUND_ID", .type = kwfield::ftFloat, .shown = false},
    {.field = "L_FUND_NAME", .type = kwfield::ftFloat, .title = "账户名称"},
    {.field = "L_COMBI_ID", .type = kwfield::ftFloat, .shown = false},
    {.field = "L_COMBI_NAME", .type = kwfield::ftFloat, .title = "单元名称"},
    {.field = "C_INVEST_TYPE", .type = kwfield::ftString, .size = 1, .title = "投资类型"},
    {.field = "VC_IN_FLAG", .type = kwfield::ftString, .size = 1, .shown = false},
    {.field = "CAL_CHECK_GOON", .type = kwfield::ftString, .size = 1, .title = "选择继续"},
    {.field = "VC_DESCRIBE", .type = kwfield::ftString, .size = 400, .title = "提示信息"},
    {.field = "C_ENTRUST_DIRECTION", .type = kwfield::ftString, .size = 1, .shown = false},
    {.field = "VC_INTER_CODE", .type = kwfield::ftString, .size = 9, .shown = false},
    {.field = "EN_BALANCE", .type = kwfield::ftFloat, .shown = false},
};
// Each number is at once the place in kFields, the field number for t.Set and the grid column, so
// a field added or moved there needs the same change here. Hidden fields count too: fTick is 7
// although three fields before it are not shown.
enum { fIndex, fFund, fFundName, fCombi, fCombiName, fInvest, fFlag, fTick, fDescribe, fDirection, fInterCode, fBalance };

// Items count from 0: item 1 of "12|34|text" cut at "|" is "34".
QString Item(const QString& Text, int Index, QChar Sep)
{
    return GetDelimitedItem(Text, Index, Sep);
}

// The grid with its tick column, which takes the flag's rule.
class TDualModel : public TDataGridModel {
public:
    TDualModel(TKwDataSet* DataSet, TfrmMultiInstrDlg* Dialog) : TDataGridModel(DataSet, Dialog), dialog_(Dialog) { }
    Qt::ItemFlags flags(const QModelIndex& Index) const override
    {
        Qt::ItemFlags f = TDataGridModel::flags(Index);
        // Qt's delegate ignores clicks on a check box unless the item is user checkable.
        if (Index.column() == fTick)
            f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (Index.column() == fTick) {
            if (Role == Qt::CheckStateRole)
                return Raw(Index.row(), QStringLiteral("CAL_CHECK_GOON")) == QLatin1String("1") ? Qt::Checked
                                                                                                : Qt::Unchecked;
            // Empty text keeps the stored "1" or "0" from being drawn beside the check box.
            if (Role == Qt::DisplayRole)
                return QString();
        }
        return TDataGridModel::data(Index, Role);
    }
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override
    {
        if (Index.column() != fTick || Role != Qt::CheckStateRole)
            return false;
        // The dialog decides what is stored, because the row's flag may overrule the click. Qt
        // passes the state as a number, with 2 for checked.
        dialog_->dbgdDualColumns4UpdateData(Index.row(), Value.toInt() == Qt::Checked);
        // The row is redrawn from the stored value, which can differ from the state just clicked.
        emit dataChanged(index(Index.row(), 0), index(Index.row(), columnCount() - 1));
        return true;
    }

private:
    TfrmMultiInstrDlg* dialog_;
};

// Binds a comma list of fund ids as :f0, :f1, ...; the placeholders joined by commas ("null"
// for none).
QString FundParams(const QString& FundIds, TSqlBinds& Binds)
{
    QVariantList ids;
    for (const QString& id : FundIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Ids that are not numbers are dropped and the others are bound as integers, so none of
        // the list's text becomes part of the SQL.
        const int v = id.trimmed().toInt(&ok);
        if (ok)
            ids << v;
    }
    // Without a usable id the clause reads "in (null)", which is valid SQL and matches no row,
    // where an empty "in ()" would be a syntax error.
    return ids.isEmpty() ? QStringLiteral("null") : BindEach(QStringLiteral("f"), ids, Binds);
}

QString CurrencyOfSecurity(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode.trimmed()) : nullptr;
    return s ? GbkDecode(s->Currency) : QString();
}

}  // namespace

double GetPurchaseLimit(const QString& InterCode)
{
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select en_purchase_limit from tinvestfundinfo where vc_inter_code = :code"));
        q.ParamByName(QStringLiteral("code")).Value = InterCode;
        q.Open();
        // A security without a row also gives 0, which CheckSelectedPurchaseLimits treats as
        // having no limit to check.
        return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
        return 0;
    }
}

// Goes from the security to its issuer and TA type, then to the accounts the given funds hold
// there, and from these back to the funds on them. The last step brings in funds the caller did
// not name, so that a sum can cover the whole account. Database errors are not caught here;
// CheckPurchaseLimit catches them.
void GetFundAccountGroups(const QString& InterCode, const QString& FundIds, QString& Groups)
{
    Groups.clear();
    TSqlBinds binds{{QStringLiteral("bdate"), GetBusinessDate()}, {QStringLiteral("code"), InterCode}};
    const QString funds = FundParams(FundIds, binds);
    // A fund holds one account per issuer and TA type (the table's key), so every pairing
    // below is of a fund with its only account there.
    TKWQuery q;
    q.SetSyncReq(true);
    // The status and fund filters stand in the inner select because they choose the accounts; in
    // the outer one they would hide the other funds that share them. The loop below needs the
    // order by account, since it closes a group when the account changes.
    SetBoundSql(
        q,
        QStringLiteral("select o.vc_fund_account, o.l_fund_id from tfundaccount o, tstockinfo b, tinvestfundinfo c "
                       "where b.l_company_id = o.l_issuer_id and b.vc_inter_code = c.vc_inter_code and "
                       "o.c_ta_type = c.c_ta_type and b.l_date = :bdate and b.vc_inter_code = :code and "
                       "o.vc_fund_account in (select a.vc_fund_account from tfundaccount a where a.l_issuer_id = "
                       "o.l_issuer_id and a.c_ta_type = o.c_ta_type and a.c_status in ('0', '1') and a.l_fund_id in (%1)) "
                       "order by o.vc_fund_account, o.l_fund_id")
            .arg(funds),
        binds);
    q.Open();
    QStringList groups;
    QString account, members;
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString a = q.TextAt(r, 0).trimmed();
        // Rows A1/12, A1/15 and B2/20 give ",12,15^A1|,20^B2": the change to B2 closes the first
        // group and the line after the loop closes the last. Without rows Groups stays empty.
        if (a != account && !account.isEmpty()) {
            groups << members + QLatin1Char('^') + account;
            members.clear();
        }
        account = a;
        members += QLatin1Char(',') + q.TextAt(r, 1).trimmed();
    }
    if (!account.isEmpty())
        groups << members + QLatin1Char('^') + account;
    Groups = groups.join(QLatin1Char('|'));
}

// Runs one sum per account group, over the funds that share the account, and adds Balance in full
// to each sum. When the funds have no account for the security there is no group, and the result
// is true.
bool CheckPurchaseLimit(const QString& FundIds, const QString& InterCode, QString& Accounts, double Limit, double Balance)
{
    Accounts.clear();
    try {
        QString groups;
        GetFundAccountGroups(InterCode, FundIds, groups);
        for (int i = 0;; ++i) {
            // A group holds at least a comma and a "^", so the first empty item marks the end of
            // the list.
            const QString group = Item(groups, i, QLatin1Char('|'));
            if (group.isEmpty())
                break;
            TSqlBinds binds{{QStringLiteral("bdate"), GetBusinessDate()}, {QStringLiteral("code"), InterCode}};
            // mid(1) drops the comma each member list starts with: ",12,15" becomes "12,15".
            const QString funds = FundParams(Item(group, 0, QLatin1Char('^')).mid(1), binds);
            TKWQuery q;
            q.SetSyncReq(true);
            SetBoundSql(q,
                        QStringLiteral("select nvl(sum(en_balance), 0) from toutconfirm where c_busin_class = 'A' and "
                                       "c_entrust_direction = 'p' and c_status = '1' and c_busin_pro_type = '1' and "
                                       "l_date = :bdate and vc_inter_code = :code and l_fund_id in (%1)")
                            .arg(funds),
                        binds);
            q.Open();
            const double total = (q.IsEmpty() ? 0 : q.Fields(0).AsFloat()) + Balance;
            // With 4,000 executed today, a Balance of 7,000 and a Limit of 10,000 the total is
            // 11,000 and the account is listed. A total equal to the limit passes.
            if (FloatGreater(total, Limit)) {
                if (!Accounts.isEmpty())
                    Accounts += QLatin1Char(',');
                Accounts += Item(group, 1, QLatin1Char('^'));
            }
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
        // A check that could not finish counts as not passed. Accounts keeps what was found before
        // the error and may be empty.
        return false;
    }
    return Accounts.isEmpty();
}

bool ShowMultiInstrResult(int Mode, const QString& Msg, QStringList* Lines, bool ShowInvestType, const QString& Caption,
                          bool Highlight, bool CanContinue)
{
    TfrmMultiInstrDlg dlg(Mode, Lines, ShowInvestType, CanContinue);
    dlg.SetCaption(Caption.isEmpty() ? QStringLiteral("多") + GetAccountCaption() + QStringLiteral("指令信息提示")
                                     : Caption);
    dlg.lblMsg->setText(Msg);
    // With nothing to list the dialog shrinks to a plain message. spbDetailClick is a toggle and
    // the grid starts out shown, so one call hides it. It also changes the height, so the resize
    // to width 450 comes after it and keeps the height it left.
    if (!Lines || Lines->isEmpty()) {
        dlg.spbDetail->hide();
        dlg.spbDetailClick();
        QFont f = dlg.lblMsg->font();
        f.setPointSize(11);
        dlg.lblMsg->setFont(f);
        dlg.lblMsg->setContentsMargins(80, 50, 0, 0);
        dlg.resize(450, dlg.height());
    }
    if (Highlight) {
        // Starting from the label's present font keeps the 11 points set above when the text turns
        // bold.
        QFont f = dlg.lblMsg->font();
        f.setBold(true);
        dlg.lblMsg->setFont(f);
        dlg.lblMsg->setStyleSheet(QStringLiteral("color: blue"));
        dlg.pnlMsg->setStyleSheet(QStringLiteral("background: yellow"));
        dlg.lbl->show();
    }
    // Has to run before exec, since it chooses the buttons for the mode and fills the grid.
    dlg.FormShow();
    return dlg.exec() != mrCancel;
}

// Creates the controls for all four modes; FormShow later shows those the mode needs. Lines may be
// null and stays the caller's property.
TfrmMultiInstrDlg::TfrmMultiInstrDlg(int Mode, QStringList* Lines, bool ShowInvestType, bool CanContinue)
    : TKwForm(nullptr), FMode(Mode), FLines(Lines), FShowInvestType(ShowInvestType), FCanContinue(CanContinue)
{
    setObjectName(QStringLiteral("frmMultiInstrDlg"));
    setModal(true);
    resize(760, 460);
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(6, 6, 6, 6);

    pnlMsg = new QWidget(Client());
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    auto* msg = new QVBoxLayout(pnlMsg);
    lblMsg = new QLabel(QStringLiteral("提示信息"), pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lbl = new QLabel(QStringLiteral("替人下达"), pnlMsg);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setWordWrap(true);
    lbl->setStyleSheet(QStringLiteral("background: yellow"));
    lbl->hide();
    msg->addWidget(lblMsg);
    msg->addWidget(lbl);
    col->addWidget(pnlMsg);

    spbDetail = new QToolButton(Client());
    spbDetail->setObjectName(QStringLiteral("spbDetail"));
    spbDetail->setText(QStringLiteral("隐藏明细<<"));
    col->addWidget(spbDetail, 0, Qt::AlignLeft);

    pnlGrid = new QWidget(Client());
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto* grid = new QVBoxLayout(pnlGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    kwqryDual = new TKwDataSet(this);
    kwqryDual->setObjectName(QStringLiteral("kwqryDual"));
    // Adding the fields in kFields order is what makes the enum values valid field numbers for
    // t.Set.
    for (const TDataGridColumn& f : kFields)
        kwqryDual->AddField(QLatin1String(f.field), f.type, f.size);
    dsDual = new TDualModel(kwqryDual, this);
    // Turns stored values into shown text. The two name fields hold ids: a row of fund 12 stores
    // 12 in L_FUND_ID and in L_FUND_NAME, and the name is looked up here for display. The stored
    // values stay as they are for btnGoOn1Click to match on.
    dsDual->Text = [this](int Row, const QString& F, const QString& V) -> std::optional<QString> {
        if (kwqryDual->IsEmpty())
            return QString();
        if (F.compare(QLatin1String("L_FUND_NAME"), Qt::CaseInsensitive) == 0)
            return FundName(V.toInt());
        if (F.compare(QLatin1String("L_COMBI_NAME"), Qt::CaseInsensitive) == 0)
            return CombiAssetName(V.trimmed().toInt());
        if (F.compare(QLatin1String("C_INVEST_TYPE"), Qt::CaseInsensitive) == 0)
            return FShowInvestType ? DictionaryName(40351, V, TNameFallback::Empty) : QString();
        if (F.compare(QLatin1String("L_INDEX"), Qt::CaseInsensitive) == 0)
            return QString::number(V.toDouble(), 'f', 0);
        Q_UNUSED(Row);
        return std::nullopt;
    };
    // Grey marks flag 1, whose tick stays off, and red marks flags 2 and 3. Other rows get an
    // invalid QColor, which stands for no colour of their own.
    dsDual->Colour = [this](int Row) {
        const QString flag = dsDual->Raw(Row, QStringLiteral("VC_IN_FLAG"));
        if (flag == QLatin1String("1"))
            return QColor(Qt::gray);
        if (flag == QLatin1String("2") || flag == QLatin1String("3"))
            return QColor(Qt::red);
        return QColor();
    };
    dbgdDual = new QTableView(pnlGrid);
    dbgdDual->setObjectName(QStringLiteral("dbgdDual"));
    InstallColumns(dbgdDual, dsDual, kFields);
    dbgdDual->setItemDelegate(new TRowColourDelegate(dbgdDual));
    dbgdDual->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No cell opens an editor. Qt's check box needs no edit trigger, as its click arrives in
    // setData with CheckStateRole.
    dbgdDual->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgdDual->verticalHeader()->hide();
    grid->addWidget(dbgdDual);
    col->addWidget(pnlGrid, 1);

    pnlRemark = new QWidget(Client());
    pnlRemark->setObjectName(QStringLiteral("pnlRemark"));
    auto* remark = new QHBoxLayout(pnlRemark);
    remark->setContentsMargins(0, 0, 0, 0);
    lblRemark = new QLabel(QStringLiteral("备注："), pnlRemark);
    lblRemark->setObjectName(QStringLiteral("lblRemark"));
    edtRemark = new TKwEdit(pnlRemark);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    edtRemark->SetCaption(QStringLiteral("备注"));
    edtRemark->SetMaxLength(256);
    edtRemark->AllowEmpty = true;
    edtRemark->AllowSQLWord = false;
    remark->addWidget(lblRemark);
    remark->addWidget(edtRemark, 1);
    pnlRemark->hide();
    col->addWidget(pnlRemark);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGoOn = new TKwBitBtn(QStringLiteral("继续"), Client());
    btnGoOn->setObjectName(QStringLiteral("btnGoOn"));
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    for (QPushButton* b : {static_cast<QPushButton*>(btnGoOn), btnOk, btnCancel})
        buttons->addWidget(b);
    col->addLayout(buttons);

    connect(spbDetail, &QToolButton::clicked, this, [this] { spbDetailClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnGoOn, &QPushButton::clicked, this, [this] { btnGoOn1Click(); });
}

// Reads the stored text, not the shown one, and trims it, so that flags and codes compare as they
// stand in the lines. Name has to be a field of kFields.
QString TfrmMultiInstrDlg::Field(int Row, const char* Name) const
{
    return dsDual->Raw(Row, QLatin1String(Name)).trimmed();
}

bool TfrmMultiInstrDlg::Ticked(int Row) const
{
    return Field(Row, "CAL_CHECK_GOON") == QLatin1String("1");
}

// Fits buttons, columns and titles to the mode, then cuts each line into a row. Modes 1 and 3 get
// OK alone; modes 2 and 4 get the tick column, Cancel and the continue button.
void TfrmMultiInstrDlg::FormShow()
{
    const bool lines = FLines && !FLines->isEmpty();
    const bool inform = FMode == 1 || FMode == 3;
    ShowColumn(dbgdDual, QLatin1String(kFields[fInvest].field), FShowInvestType);
    ShowColumn(dbgdDual, QLatin1String(kFields[fTick].field), !inform);
    btnOk->setVisible(inform);
    btnCancel->setVisible(!inform);
    btnGoOn->setVisible(!inform);
    btnGoOn->setEnabled(FCanContinue);
    pnlRemark->setVisible(FMode == 4);
    // A question without lines has nothing to tick, so OK takes the place of the continue button.
    // Cancel stays, and the operator can still refuse.
    if (!inform && !lines) {
        btnGoOn->hide();
        btnOk->show();
        btnOk->setDefault(true);
    } else if (!inform) {
        // With lines to decide on, Enter means Cancel; going on takes its own button.
        btnCancel->setDefault(true);
    } else {
        btnOk->setDefault(true);
    }
    const bool instructions = FMode == 3 || FMode == 4;
    dsDual->SetFieldTitle(QLatin1String(kFields[fIndex].field),
                          instructions ? QStringLiteral("指令序号") : QString::fromUtf8(kFields[fIndex].title));
    if (instructions)
        dbgdDual->setColumnWidth(fIndex, 55);
    // Drops the rows of an earlier call. Without lines the dataset then stays closed, which
    // btnGoOn1Click tests before it reads a row.
    kwqryDual->Close();
    if (!lines)
        return;
    kwqryDual->CreateDataSet();
    kwqryDual->AppendRows(int(FLines->size()), [this](int i, TKwRowTexts& t) {
        const QString line = FLines->at(i);
        const QString part1 = Item(line, 1, QLatin1Char('^'));
        // Cuts the whole line at "|" and takes no notice of "^", so it suits items 0 to 3 only. In
        // "12|34|text|2|1^0|88|1" item 4 would be "1^0"; what follows the "^" is read from part1.
        const auto item = [&](int n) { return Item(line, n, QLatin1Char('|')); };
        // Modes 1 and 2 number the rows from 1. Mode 3 takes the instruction from item 3 of the
        // result line and mode 4 from item 1 of the second section, 88 in the line above.
        int index = i + 1;
        if (FMode == 3)
            index = item(3).trimmed().toInt();
        else if (FMode == 4)
            index = Item(part1, 1, QLatin1Char('|')).trimmed().toInt();
        t.Set(fIndex, double(index));
        t.Set(fFund, item(0).toDouble());
        t.Set(fFundName, item(0).toDouble());
        t.Set(fCombi, item(1).toDouble());
        t.Set(fCombiName, item(1).toDouble());
        t.Set(fDescribe, item(2));
        if (FShowInvestType)
            t.Set(fInvest, FMode == 2 ? Item(part1, 5, QLatin1Char('|')) : item(3));
        if (FMode == 2 || FMode == 4) {
            const QString flag = item(3).trimmed();
            t.Set(fFlag, flag);
            // Flags 0 and 3 start ticked, 1 and 2 unticked. For 0, 1 and 3
            // dbgdDualColumns4UpdateData then holds this value.
            t.Set(fTick,
                  flag == QLatin1String("0") || flag == QLatin1String("3") ? QStringLiteral("1") : QStringLiteral("0"));
        }
        if (FMode == 4) {
            // A line without these trade items leaves the direction empty and the balance 0, and
            // CheckSelectedPurchaseLimits passes over such a row.
            t.Set(fDirection, Item(part1, 3, QLatin1Char('|')));
            t.Set(fInterCode, Item(part1, 4, QLatin1Char('|')));
            t.Set(fBalance, Item(part1, 5, QLatin1Char('|')).toDouble());
        }
    });
    kwqryDual->First();
    dbgdDual->setCurrentIndex(dsDual->index(0, fDescribe));
    dbgdDual->horizontalHeader()->setSectionResizeMode(fDescribe, QHeaderView::Stretch);
}

void TfrmMultiInstrDlg::spbDetailClick()
{
    // isVisibleTo tells whether the panel would show along with the dialog. isVisible would be
    // false before the dialog is on screen, and the call from ShowMultiInstrResult comes that
    // early.
    const bool show = !pnlGrid->isVisibleTo(this);
    const int h = pnlGrid->height();
    pnlGrid->setVisible(show);
    spbDetail->setText(show ? QStringLiteral("隐藏明细<<") : QStringLiteral("显示明细>>"));
    // The window changes by the grid's height but does not shrink below 200: a height of 460 with
    // a grid of 300 gives 200, not 160.
    resize(width(), show ? height() + h : std::max(200, height() - h));
}

// Applies the flag's rule to a click: "1" stays unticked, "0" and "3" stay ticked and "2" takes
// the operator's choice. A row with another flag, such as the empty one of modes 1 and 3, is left
// alone.
void TfrmMultiInstrDlg::dbgdDualColumns4UpdateData(int Row, bool Checked)
{
    const QString flag = Field(Row, "VC_IN_FLAG");
    bool value = Checked;
    if (flag == QLatin1String("1"))
        value = false;
    else if (flag == QLatin1String("0") || flag == QLatin1String("3"))
        value = true;
    else if (flag != QLatin1String("2"))
        return;
    kwqryDual->ModifyRows([&](int r, TKwRowTexts& t) {
        if (r == Row)
            t.Set(fTick, value ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// Carries the ticks and the remark back into the caller's lines. Rows with flag 1 or 3, and those
// with flag 2 left unticked, rewrite nothing.
void TfrmMultiInstrDlg::btnGoOn1Click()
{
    if (!kwqryDual->Active() || kwqryDual->IsEmpty() || (FMode != 2 && FMode != 4)) {
        done(mrOk);
        return;
    }
    // Comes before the first rewrite, so a refusal closes the dialog with the caller's lines
    // untouched.
    if (FMode == 4 && !CheckSelectedPurchaseLimits()) {
        done(mrCancel);
        return;
    }
    const QString remark = edtRemark->text().trimmed();
    for (int r = 0; r < kwqryDual->RecordCount(); ++r) {
        const QString flag = Field(r, "VC_IN_FLAG");
        const int index = int(dsDual->Raw(r, QStringLiteral("L_INDEX")).toDouble());
        const int fund = int(dsDual->Raw(r, QStringLiteral("L_FUND_ID")).toDouble());
        const int combi = int(dsDual->Raw(r, QStringLiteral("L_COMBI_ID")).toDouble());
        // Lines are found by their ids, not by row number, and the search does not stop at a hit,
        // so one row can rewrite several lines.
        for (QString& line : *FLines) {
            // Both sections are copied out first, because goOn builds the new line from them and
            // then overwrites the old one.
            const QString part0 = Item(line, 0, QLatin1Char('^')), part1 = Item(line, 1, QLatin1Char('^'));
            const auto goOn = [&](const QString& Tail) {
                QString head = part0;
                // Sets the choice to "0" and leaves the decision as it was: with the remark "ok",
                // "12|34|text|2|1^0|88|1" becomes "12|34|text|2|0^0|88|1^ok".
                SetDelimitedItem(head, 4, QStringLiteral("0"), QLatin1Char('|'));
                head.chop(1);  // the rebuilt text ends in a separator
                line = head + QLatin1Char('^') + part1 + QLatin1Char('^') + Tail;
            };
            if (flag == QLatin1String("2") && Ticked(r)) {
                if (FMode == 4) {
                    if (Item(part1, 1, QLatin1Char('|')).trimmed().toInt() != index)
                        continue;
                    if (Item(line, 1, QLatin1Char('|')).trimmed().toInt() != combi)
                        continue;
                    goOn(remark);
                } else {
                    if (Item(line, 0, QLatin1Char('|')).trimmed().toInt() != fund ||
                        Item(line, 1, QLatin1Char('|')).trimmed().toInt() != combi)
                        continue;
                    // One fund and combination can have lines for several investment types, so the
                    // type must match too when it is shown.
                    if (FShowInvestType && Item(part1, 5, QLatin1Char('|')).trimmed() != Field(r, "C_INVEST_TYPE"))
                        continue;
                    // Mode 2 shows no remark box, so the line keeps the third section it had.
                    goOn(Item(line, 2, QLatin1Char('^')));
                }
            } else if (flag == QLatin1String("0") && FMode == 4 &&
                       Item(part1, 1, QLatin1Char('|')).trimmed().toInt() == index) {
                // A row with flag 0 has no warning to accept; it takes the remark and its choice
                // stays unchanged.
                line = part0 + QLatin1Char('^') + part1 + QLatin1Char('^') + remark;
            }
        }
    }
    done(mrOk);
}

// Adds up the ticked subscriptions per security before checking, since several that fit the limit
// one by one can exceed it together. True when nothing is over the limit or the operator agrees to
// go on.
bool TfrmMultiInstrDlg::CheckSelectedPurchaseLimits()
{
    struct TSecurity {
        QString Funds;
        double Total = 0, Limit = 0;
    };
    std::map<QString, TSecurity> seen;
    // The map sorts by code; this list keeps the order of the grid for the messages.
    std::vector<QString> order;
    for (int r = 0; r < kwqryDual->RecordCount(); ++r) {
        if (!Ticked(r) || Field(r, "C_ENTRUST_DIRECTION") != QLatin1String("p"))
            continue;
        const QString code = Field(r, "VC_INTER_CODE");
        const QString fund = QString::number(int(dsDual->Raw(r, QStringLiteral("L_FUND_ID")).toDouble()));
        const double balance = dsDual->Raw(r, QStringLiteral("EN_BALANCE")).toDouble();
        auto it = seen.find(code);
        // Funds 12 and 15 with 3,000 and 4,000 in one security are checked once, as "12,15" with
        // 7,000.
        if (it != seen.end()) {
            it->second.Funds += QLatin1Char(',') + fund;
            it->second.Total += balance;
            continue;
        }
        const double limit = GetPurchaseLimit(code);
        // A security without a limit is not put into seen, so a later row of it reads the limit
        // again.
        if (FloatEqual(limit, 0))
            continue;
        seen[code] = {fund, balance, limit};
        order.push_back(code);
    }
    QString text;
    for (const QString& code : order) {
        const TSecurity& s = seen[code];
        QString accounts;
        if (!CheckPurchaseLimit(s.Funds, code, accounts, s.Limit, s.Total))
            text += QStringLiteral("证券[%1]在账号[%2]上的申购金额超过了当日申购上限[%3%4]！")
                        .arg(StockName(code, TNameFallback::Empty), accounts, bank::GroupedNumber(s.Limit, 2),
                             CurrencyOfSecurity(code)) +
                    QStringLiteral("\r\n");
    }
    if (text.isEmpty())
        return true;
    // With "2", also the default passed here, going over the limit ends the matter with a message.
    // With another value the operator is asked.
    if (GetSysParameterText(60652, QStringLiteral("2")) == QLatin1String("2")) {
        ShowMessageBox(text + QStringLiteral("不能继续!"), QStringLiteral("提示"));
        return false;
    }
    return ShowYesNoBox(1, text + QStringLiteral("\r\n") + QStringLiteral("是否继续?"), QStringLiteral("提示"));
}

}  // namespace otc
