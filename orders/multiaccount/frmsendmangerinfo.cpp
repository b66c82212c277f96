/*
 * Lists traders in a tree under their accounts and units, and freezes the ticked ones or sends a
 * notice to chosen recipients. TTraderTree runs the query, builds the tree and keeps the ticks in
 * the s_select field; both dialogs own one and read it through TickedTraders. TfrmSendMangerInfo
 * must get its mode through SetMode, which shows either the tree or the notice fields and decides
 * what the OK button does. For a notice, TfrmReceiver turns the ticks into text that Notify later
 * splits into numbers again. Both actions go on after a failure and list the failures at the end.
 */
#include "orders/multiaccount/frmsendmangerinfo.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/send/sendentrusts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kPrompt = QStringLiteral("提示");

// The tree's fields after its own; those without a width stay hidden.
const TDataGridColumn kColumns[] = {
    {"caption", kwfield::ftString, 50, "--", "", 0, true, 30},
    {"s_select", kwfield::ftInteger, 0, "选", "", 0, true, 30},
    {"l_operator_no", kwfield::ftInteger, 0, "交易员", "", 0, true, 60},
    {"vc_operator_name", kwfield::ftString, 50, "交易员名称", "", 0, true, 90},
    {"en_asset_value", kwfield::ftFloat, 0, "单元净值", "#,##0.00", 0, true, 100},
    {"en_begin_asset", kwfield::ftFloat, 0, "初始资产", "#,##0.00", 0, true, 100},
    {"en_warning_value", kwfield::ftFloat, 0, "预警值", "#,##0.00", 0, true, 100},
    {"en_stop_value", kwfield::ftFloat, 0, "止损值", "#,##0.00", 0, true, 100},
    {"l_asset_id", kwfield::ftInteger, 0, "", "", 0, false},
    {"l_fund_id", kwfield::ftInteger, 0, "", "", 0, false},
    {"vc_fund_name", kwfield::ftString, 50, "", "", 0, false},
    {"vc_asset_name", kwfield::ftString, 50, "", "", 0, false},
    {"c_operator_status", kwfield::ftString, 50, "", "", 0, false},
};

// Reads a session value through its getter and passes it through an integer, so the result holds
// digits (with a sign if negative) and can stand unquoted in the SQL below. " 0012 " becomes "12";
// text that is no number becomes "0".
QString SessionNumber(void (*Get)(QString&))
{
    QString t;
    Get(t);
    return QString::number(t.trimmed().toLongLong());
}

// "--": the stop picture when the unit is below its stop line, else the warning picture below
// its warning line.
class TTraderMarkDelegate : public QStyledItemDelegate {
public:
    // Keeps plain pointers to the tree and its grid link; the tree is also the delegate's parent,
    // so the delegate does not outlive it.
    TTraderMarkDelegate(TTraderTree* Tree, TKwGridTreeEx* Link, QObject* Parent)
        : QStyledItemDelegate(Parent), tree_(Tree), link_(Link)
    {
    }
    // The stop line is tested before the warning line because a unit below both must show the stop
    // mark. With a warning value of 100 and a stop value of 90, an asset value of 80 asks for
    // status "2", 95 for "1", and 120 for neither.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TTreeRowData* row = tree_->RowAt(index.row());
        const double value = row ? tree_->Num(row, "en_asset_value") : 0;
        if (row && tree_->TraderRow(row)) {
            QString key, text;
            if (FloatGreater(tree_->Num(row, "en_stop_value"), value))
                GetStatusIconText(QStringLiteral("1009"), QStringLiteral("2"), key, text);
            else if (FloatGreater(tree_->Num(row, "en_warning_value"), value))
                GetStatusIconText(QStringLiteral("1009"), QStringLiteral("1"), key, text);
            // An empty key, also when the status has no picture, falls through to the normal cell
            // drawing.
            if (!key.isEmpty()) {
                // The bytes stay in a local so that the pointer passed on remains valid during the
                // call.
                const QByteArray k = key.toLatin1();
                p->fillRect(option.rect, option.palette.base());
                DrawSkinImageCentered(k.constData(), p, option.rect);
                return;
            }
        }
        link_->DrawColumnCell(p, option, index);
    }

private:
    TTraderTree* tree_;
    TKwGridTreeEx* link_;
};

}  // namespace

// Freezing marks the list used for freezing: traders whose status is not "1" are then grey and
// refuse a click on their tick. Parent owns both this object and the grid.
TTraderTree::TTraderTree(QWidget* Parent, bool Freezing) : QObject(Parent), freezing_(Freezing)
{
    KWQuery1 = new TKWQuery(this);
    KWQuery1->setObjectName(QStringLiteral("KWQuery1"));
    // Synchronous, as LoadTraderTree builds the tree from the rows right after Open.
    KWQuery1->SetSyncReq(true);
    KWTreeQry1 = new TjwTreeDataSet(this);
    KWTreeQry1->setObjectName(QStringLiteral("KWTreeQry1"));
    // The tree's own field is added first, so it is Fields(0) and column 0 of the grid.
    KWTreeQry1->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const TDataGridColumn& c : kColumns) {
        KWTreeQry1->AddField(QString::fromLatin1(c.field), c.type, c.size);
        TjwTreeField& f = KWTreeQry1->FieldByName(QString::fromLatin1(c.field));
        f.DisplayLabel = QString::fromUtf8(c.title);
        f.DisplayFormat = QString::fromLatin1(c.format);
    }
    KWTreeQry1->Fields(0).DisplayLabel = QStringLiteral("账户/单元");
    KWTreeQry1->SetQueryData(KWQuery1);
    KWTreeQry1->SetShowSubDataCount(false);
    KWTreeQry1->CloseFooterDraw = true;
    // An account row over its units, one row per unit and trader.
    KWTreeQry1->SetBeginBuildTree([this](TDBTreeNode* Root) {
        // Starts a new account node whenever the fund number differs from the row before, so it
        // relies on the query being sorted by l_fund_id. Funds 5, 5, 8 give two account nodes, the
        // first with records 1 and 2 and the second with record 3; in the order 5, 8, 5 the
        // account 5 would appear twice.
        TjwTreeNode* fund = nullptr;
        qint64 last = -1;
        for (int r = 1; r <= KWQuery1->RecordCount(); ++r) {
            KWQuery1->SetRecNo(r);
            const qint64 id = qint64(KWQuery1->FieldByName(QStringLiteral("l_fund_id")).AsFloat());
            if (!fund || id != last) {
                fund = Root->AddClassNode(nullptr, KWQuery1->FieldByName(QStringLiteral("vc_fund_name")).AsString());
                last = id;
            }
            Root->AddStockNode(fund, KWQuery1->FieldByName(QStringLiteral("vc_asset_name")).AsString(), -1, r);
        }
    });
    // The tick is shared down from an account row: 0 or 1 to every row, other values pass.
    KWTreeQry1->SetOnGetFieldGroupType([](const QString& Name, TColFieldGroupType& Kind) {
        if (Name.compare(u"s_select", Qt::CaseInsensitive) == 0)
            Kind = gtCommon;
    });
    KWTreeQry1->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField* Field, double,
                                   double GroupNew, double, double RowValue, double& Value) {
        if (Field && Field->FieldName.compare(u"s_select", Qt::CaseInsensitive) == 0)
            Value = GroupNew == 0 || GroupNew == 1 ? GroupNew : RowValue;
        else
            Value = -1e18;
    });

    DBGridEh1 = new TKwTreeGrid(Parent);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    link_ = new TKwGridTreeEx(KWTreeQry1, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(DBGridEh1);
    // No cell is edited in place; a tick changes through the delegate and ClickTick.
    link_->Model()->CanEditCell = [](int, int) { return false; };
    link_->OnGetCellParams = [this](int Row, int Column, bool Selected, QFont&, QColor& Back, QColor& Fore) {
        TTreeRowData* r = RowAt(Row);
        // Selection is tested first, so a selected row shows the selection colour even if its
        // trader would be grey.
        if (Selected) {
            Back = QColor(252, 233, 160);
            if (Column == 0)
                Fore = Qt::black;
        } else if (freezing_ && r && TraderRow(r) && Text(r, "c_operator_status") != u"1") {
            Back = QColor(192, 192, 192);
        }
    };
    // Account rows leave the figures blank.
    for (const char* n : {"en_asset_value", "en_begin_asset", "en_warning_value", "en_stop_value", "l_operator_no"}) {
        // The closure keeps its own copy of the name, as it runs long after this loop, each time a
        // cell's text is needed.
        const std::string name(n);
        F(n)->OnGetText = [this, name](int Row, const QString& Stored) {
            TTreeRowData* r = RowAt(Row);
            if (!r || !TraderRow(r))
                return QString();
            const TjwTreeField* f = F(name.c_str());
            bool ok = false;
            const double v = Stored.trimmed().toDouble(&ok);
            // A number is formatted by the field's mask, so 1234.5 under "#,##0.00" shows as
            // 1,234.50. l_operator_no has no mask and is shown as stored, and so is text that is
            // no number.
            return ok && !f->DisplayFormat.isEmpty() ? FormatFloatMask(v, f->DisplayFormat) : Stored;
        };
    }
    // The tick column in the skin's pictures on trader rows, blank on account rows; a click ticks.
    auto* ticks = new TSkinTickDelegate(this);
    ticks->SelectedBack = QColor(252, 233, 160);
    ticks->State = [this](const QModelIndex& Index) -> QVariant {
        TTreeRowData* row = RowAt(Index.row());
        // An invalid QVariant means no tick box at all, which differs from an unticked one.
        return row && TraderRow(row) ? QVariant(Ticked(row) ? Qt::Checked : Qt::Unchecked) : QVariant();
    };
    // The new state offered by the delegate is ignored: ClickTick works it out from the stored
    // value, after its own checks.
    ticks->OnTick = [this](const QModelIndex& Index, bool) { ClickTick(Index.row()); };
    DBGridEh1->setItemDelegateForColumn(ColumnOf("s_select"), ticks);
    DBGridEh1->setItemDelegateForColumn(ColumnOf("caption"), new TTraderMarkDelegate(this, link_, this));
    // The hidden fields still serve the code: the tree is built from the fund and asset names, and
    // c_operator_status decides the grey rows.
    for (const TDataGridColumn& c : kColumns) {
        if (c.shown)
            DBGridEh1->setColumnWidth(ColumnOf(c.field), c.width);
        else
            DBGridEh1->setColumnHidden(ColumnOf(c.field), true);
    }
    // The tree column is not in kColumns, so the loop above does not reach it.
    DBGridEh1->setColumnWidth(0, 180);
}

// Looks a field up by name. ColumnOf, Text and Num use the result without a test, so the name must
// be one of those added in the constructor.
TjwTreeField* TTraderTree::F(const char* Name) const
{
    return KWTreeQry1->FindField(QString::fromLatin1(Name));
}

int TTraderTree::ColumnOf(const char* Name) const
{
    return F(Name)->Index;
}

QString TTraderTree::Text(TTreeRowData* Row, const char* Name) const
{
    // Trimmed, so that padding in the stored text cannot spoil comparisons such as the status
    // against "1".
    return KWTreeQry1->GetNodeText(F(Name), Row).trimmed();
}

double TTraderTree::Num(TTreeRowData* Row, const char* Name) const
{
    return KWTreeQry1->GetNodeFloat(F(Name), Row);
}

// Maps a grid row to its data. Gives null while the tree is closed or when the row lies past the
// last visible node, so callers test the result.
TTreeRowData* TTraderTree::RowAt(int VisibleRow) const
{
    if (!KWTreeQry1->Active())
        return nullptr;
    TjwTreeNode* n = KWTreeQry1->GetRootNode()->GetVisibleNode(VisibleRow);
    return n ? n->RowData : nullptr;
}

// True for a leaf with a positive operator number; an account node fails because it has children.
// Null is accepted and gives false, which lets callers pass on what RowAt returned.
bool TTraderTree::TraderRow(TTreeRowData* Row) const
{
    return Row && Row->Node && !Row->Node->HasChildren() && Num(Row, "l_operator_no") > 0;
}

bool TTraderTree::Ticked(TTreeRowData* Row) const
{
    return Num(Row, "s_select") == 1;
}

// Toggles the tick of one trader row. Clicks are ignored while busy_ is set, that is while
// LoadTraderTree writes the first ticks.
void TTraderTree::ClickTick(int VisibleRow)
{
    TTreeRowData* r = RowAt(VisibleRow);
    if (!r || busy_)
        return;
    // An account row keeps its tick; a trader already frozen takes none in the freeze list.
    if (!TraderRow(r))
        return;
    if (freezing_ && Text(r, "c_operator_status") != u"1")
        return;
    KWTreeQry1->SetNodeFieldValue(F("s_select"), Ticked(r) ? 0 : 1, r);
    DBGridEh1->viewport()->update();
}

// Reads the traders afresh and rebuilds the tree. Ticks made by hand are lost: the query returns 0
// for s_select, and the loop at the end sets the ticks again from the warning lines.
void TTraderTree::LoadTraderTree()
{
    const QString me = SessionNumber(&GetOperatorNo), company = SessionNumber(&GetCompanyNo);
    // The operator's and the other traders' unit rights "2" on the same unit, in the fund's
    // currency; accounts that are closed or being closed are left out.
    KWQuery1->Close();
    KWQuery1->SetQueryName(QString());
    // The sort order at the end is part of the contract with the tree building, which groups
    // neighbouring rows. %1 is the current operator, who is left out of the result, and %2 the
    // company.
    KWQuery1->SetSQLText(
        QStringLiteral(
            "select distinct b.l_operator_no, c.l_asset_id, c.l_fund_id, b.vc_operator_name, e.vc_fund_name, "
            "c.vc_asset_name, b.c_operator_status, c.en_begin_asset, c.en_warning_value, c.en_stop_value, "
            "d.en_asset_value, '' caption, 0 s_select from topfundright a, toperator b, tasset c, tassetday d, "
            "tfundinfo e, topfundright f where a.l_operator_no = %1 and a.c_layer = '2' and instr(a.vc_rights, '2') > 0 "
            "and f.l_asset_id = a.l_asset_id and f.c_layer = '2' and instr(f.vc_rights, '2') > 0 and f.l_operator_no <> %1 "
            "and b.l_operator_no = f.l_operator_no and b.l_operator_no <> %1 and b.l_company_no = %2 and "
            "b.c_trader_flag = '1' and c.l_asset_id = a.l_asset_id and d.l_asset_id = c.l_asset_id and "
            "d.l_fund_id = e.l_fund_id and e.l_fund_id = c.l_fund_id and e.vc_currency_no = d.vc_currency_no and "
            "e.c_fund_status not in ('4', '5') order by c.l_fund_id, c.l_asset_id, b.l_operator_no")
            .arg(me, company));
    KWQuery1->Open();
    // Closed and opened again so that the nodes are built from the new records.
    KWTreeQry1->Close();
    KWTreeQry1->Open();
    // Must come before the loop below, which walks visible nodes and would miss the units of a
    // collapsed account.
    KWTreeQry1->FullExpand(true);
    // Units below their warning line come ticked.
    busy_ = true;
    // The guard clears busy_ also when an exception leaves the function; otherwise the list would
    // take no more clicks.
    const auto done = qScopeGuard([this] { busy_ = false; });
    // Ends at the first null node. A unit with a warning value of 100 and an asset value of 95
    // gets 1, one with 120 gets 0; account rows are passed over.
    for (int i = 0; TjwTreeNode* n = KWTreeQry1->GetRootNode()->GetVisibleNode(i); ++i)
        if (TTreeRowData* r = n->RowData; TraderRow(r))
            KWTreeQry1->SetNodeFieldValue(F("s_select"),
                                          FloatGreater(Num(r, "en_warning_value"), Num(r, "en_asset_value")) ? 1 : 0, r);
    DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
}

// Returns number and name of the ticked traders in tree order. A trader has a row for every unit
// shared with the operator, so numbers already seen are skipped: trader 12 ticked under two units
// comes back once. A closed tree gives an empty list.
QList<QPair<int, QString>> TTraderTree::TickedTraders()
{
    QList<QPair<int, QString>> out;
    if (!KWTreeQry1->Active())
        return out;
    TTreePass pass(*KWTreeQry1, true);
    QSet<int> seen;
    for (int i = 0; TjwTreeNode* n = KWTreeQry1->GetRootNode()->GetVisibleNode(i); ++i) {
        TTreeRowData* r = n->RowData;
        if (!TraderRow(r) || !Ticked(r))
            continue;
        const int no = int(Num(r, "l_operator_no"));
        if (seen.contains(no))
            continue;
        seen.insert(no);
        out.append({no, Text(r, "vc_operator_name")});
    }
    return out;
}

// ----- 发送消息 ---------------------------------------------------------------------------

TfrmSendMangerInfo::TfrmSendMangerInfo(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("frmSendMangerInfo"));
    SetCaption(QStringLiteral("发送消息"));
    auto* outer = new QVBoxLayout(Client());
    // True makes this the freezing list, with grey rows and refused ticks.
    Traders = new TTraderTree(Client(), true);
    outer->addWidget(Traders->DBGridEh1, 1);
    notice_ = new QWidget(Client());
    auto* form = new QFormLayout(notice_);
    sbSetParam = new QToolButton(notice_);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setText(QStringLiteral("收件人:"));
    edtReceName = new QLineEdit(notice_);
    edtReceName->setObjectName(QStringLiteral("edtReceName"));
    // The filter limits what can be typed as recipients; see eventFilter.
    edtReceName->installEventFilter(this);
    form->addRow(sbSetParam, edtReceName);
    edtTitle = new QLineEdit(notice_);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    form->addRow(QStringLiteral("标题:"), edtTitle);
    mmoContent = new QPlainTextEdit(notice_);
    mmoContent->setObjectName(QStringLiteral("mmoContent"));
    form->addRow(QStringLiteral("内容:"), mmoContent);
    outer->addWidget(notice_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    outer->addLayout(bottom);
    // Cancel closes through the modal result, whereas OK runs btnOkClick, which leaves the dialog
    // open.
    SetModalResult(btnCancel, mrCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(sbSetParam, &QToolButton::clicked, this, [this] { sbSetParamClick(); });
    resize(720, 420);
}

// Mode 1 turns the dialog into the freezing list and loads the traders; any other mode shows the
// notice fields and leaves the tree unloaded, since the recipients come from TfrmReceiver.
void TfrmSendMangerInfo::SetMode(int Mode)
{
    mode_ = Mode;
    if (Mode == 1) {
        SetCaption(QStringLiteral("冻结操作员"));
        notice_->hide();
        Traders->DBGridEh1->show();
        Traders->LoadTraderTree();
        Traders->DBGridEh1->setFocus();
    } else {
        SetCaption(QStringLiteral("发送通知"));
        Traders->DBGridEh1->hide();
        notice_->show();
        edtReceName->setFocus();
        resize(420, 320);
    }
}

void TfrmSendMangerInfo::showEvent(QShowEvent* E)
{
    TKwForm::showEvent(E);
    // Focus is set once more here because SetMode may have run before the window was shown.
    if (mode_ == 2)
        edtReceName->setFocus();
    else
        Traders->DBGridEh1->setFocus();
}

bool TfrmSendMangerInfo::eventFilter(QObject* Watched, QEvent* E)
{
    // Recipients are numbers separated by ",": other keys are dropped, the caret goes to the end.
    if (Watched == edtReceName && E->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(E);
        const QString t = k->text();
        // Enter, Tab and the arrow keys pass so that the keyboard still works in the dialog. The
        // picker's text with its brackets and names is not affected, because setText sends no key
        // events.
        const bool allowed = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                             k->key() == Qt::Key_Tab || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
                             (t.size() == 1 && (t[0].isDigit() || t[0] == u','));
        if (!allowed) {
            edtReceName->end(false);
            // Returning true swallows the key before the line edit sees it.
            return true;
        }
    }
    return TKwForm::eventFilter(Watched, E);
}

void TfrmSendMangerInfo::sbSetParamClick()
{
    TfrmReceiver picker(this);
    picker.SetMode(1);
    // The picked text replaces what was in the field; after a cancel the field stays as it was.
    if (picker.exec() == QDialog::Accepted)
        edtReceName->setText(picker.ReceiverText);
}

void TfrmSendMangerInfo::btnOkClick()
{
    if (mode_ == 1)
        Freeze();
    else
        Notify();
}

// Sends one update for every ticked trader and collects the failures, so that one refusal does not
// hold up the others.
void TfrmSendMangerInfo::Freeze()
{
    QStringList failures;
    int handled = 0;
    for (const auto& [no, name] : Traders->TickedTraders()) {
        TCALLUPDATE r;
        r.tablename = QStringLiteral("toperator");
        r.opttype = QStringLiteral("6");
        r.l_operator_no = no;
        // The single quotes are part of the value handed over.
        r.vc_status_memo = QStringLiteral("'管理员冻结'");
        QString error;
        // Number, name and reason are joined by "|" in the order of the three columns that
        // ShowErrorDlg is given below.
        if (!CallBaseDataUpdate(r, error))
            failures << QString::number(no) + QLatin1Char('|') + name + QLatin1Char('|') + error;
        // Counts attempts, failed ones included, so 0 means that nothing was ticked.
        ++handled;
    }
    if (handled == 0) {
        ShowMessageBox(QStringLiteral("请选择交易员"), kPrompt);
        return;
    }
    if (failures.isEmpty()) {
        ShowMessageBox(QStringLiteral("冻结成功"), kPrompt);
        // Loading again brings in the new statuses, by which the frozen traders turn grey.
        Traders->LoadTraderTree();
    } else {
        ShowErrorDlg(QStringLiteral("冻结以下操作员失败"), QStringLiteral("操作员编号|70|1^操作员名称|100|1^失败原因|200|1"),
                     failures, 2, QString(), 370, QStringLiteral("提示信息"), false, false, QString(), 0);
    }
    // Holds when at least one update went through: one failure out of three refreshes the shared
    // table, two out of two do not.
    if (failures.size() < handled)
        RefreshSharedTable(QStringLiteral("toperator"));
}

// Sends the same message to every recipient in turn. Recipients and title are required, while the
// content may be empty.
void TfrmSendMangerInfo::Notify()
{
    if (edtReceName->text().trimmed().isEmpty() || edtTitle->text().trimmed().isEmpty()) {
        ShowMessageBox(edtReceName->text().trimmed().isEmpty() ? QStringLiteral("请输入收件人")
                                                               : QStringLiteral("请输入标题"),
                       kPrompt);
        return;
    }
    const QString me = SessionNumber(&GetOperatorNo);
    // The operator numbers of the own company, as text, to check typed recipients against. The
    // block ends the query's life before the sending starts.
    QSet<QString> company;
    {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select l_operator_no from toperator where l_company_no = ") +
                     SessionNumber(&GetCompanyNo));
        q.Open();
        // Written as a plain integer, since the lookup compares text: a typed "12" matches, "012"
        // does not.
        for (q.First(); !q.Eof(); q.Next())
            company.insert(QString::number(qint64(q.FieldByName(QStringLiteral("l_operator_no")).AsFloat())));
    }
    QString myName;
    GetOperatorName(me, myName);
    pushes::TOperatorInsMsgDATA msg;
    msg.TarnclientShow_Msg_Type = QStringLiteral("1");
    msg.TarnclientShow_Msg_Tittle = edtTitle->text();
    msg.TarnclientShow_Msg_Content = mmoContent->toPlainText();
    // Number and name of the sender in one field, parted by "|".
    msg.TarnclientShow_Msg_Sender = me + QLatin1Char('|') + myName;
    TBiz2Packer packer;
    // Packed once before the loop, as all recipients get the same content.
    PackObject(&msg, &packer);
    QStringList failures;
    int counted = 0;
    for (const QString& item : edtReceName->text().split(QLatin1Char(','))) {
        // The picker's text ends with a comma, so "12(name),15(name)," splits into three items, of
        // which the last is empty and skipped.
        if (item.trimmed().isEmpty())
            continue;
        // Takes what stands before the first bracket, so "12(name)" and a typed "12" both give
        // "12". An item that starts with a bracket gives nothing and is skipped.
        const QString number = item.section(QLatin1Char('('), 0, 0).trimmed();
        if (number.isEmpty())
            continue;
        // Counted before the company check, so a list of outsiders ends in the failure list and
        // not in the request for a recipient.
        ++counted;
        if (!company.contains(number)) {
            failures << number + QStringLiteral("|非公司人员");
            continue;
        }
        QString error;
        int rc = 0;
        try {
            rc = PushMsg(50, QStringLiteral("1019"), QStringLiteral("l_operator_no=") + number, packer, error);
        } catch (const std::exception& e) {
            // An exception becomes a failure of this one recipient and the loop goes on with the
            // next.
            rc = -1;
            error = QString::fromUtf8(e.what());
        }
        // Both codes count as sent.
        if (rc == 0 || rc == 124)
            continue;
        // Code -102 gets a fixed text saying that the trader is not logged in; other codes show
        // the error text of the call.
        failures << number + QLatin1Char('|') + (rc == -102 ? QStringLiteral("未登陆系统") : error);
    }
    // Reached with 0 when the field holds just commas or blanks, which the test for an empty field
    // at the top lets through.
    if (counted == 0)
        ShowMessageBox(QStringLiteral("请输入收件人"), kPrompt);
    else if (failures.isEmpty())
        ShowMessageBox(QStringLiteral("通知成功"), kPrompt);
    else
        ShowErrorDlg(QStringLiteral("通知以下操作员失败"), QStringLiteral("操作员编号|70|1^失败原因|200|1"), failures, 2,
                     QString(), 270, QStringLiteral("提示信息"), false, false, QString(), 0);
}

// ----- 交易员选择 -------------------------------------------------------------------------

TfrmReceiver::TfrmReceiver(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("frmReceiver"));
    SetCaption(QStringLiteral("交易员选择"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(Client());
    // False: traders whose status is not "1" are not greyed and can be ticked as recipients.
    Traders = new TTraderTree(Client(), false);
    outer->addWidget(Traders->DBGridEh1, 1);
    // The figures are hidden in the grid only; the fields stay loaded, because the marks and the
    // first ticks are worked out from them.
    for (const char* n : {"en_asset_value", "en_begin_asset", "en_warning_value", "en_stop_value"})
        Traders->DBGridEh1->setColumnHidden(Traders->ColumnOf(n), true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    outer->addLayout(bottom);
    SetModalResult(btnCancel, mrCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // Rebuilt on every OK. Traders 12 and 15 give "12(name),15(name),", the form that Notify
        // takes apart; with nothing ticked the text is empty and the dialog is still accepted.
        ReceiverText.clear();
        for (const auto& [no, name] : Traders->TickedTraders())
            ReceiverText += QString::number(no) + QLatin1Char('(') + name + QStringLiteral("),");
        accept();
    });
    resize(480, 360);
}

// Mode 1 loads the traders, with units below their warning line ticked beforehand as in the
// freezing list. Without this call the tree stays closed and TickedTraders returns nothing.
void TfrmReceiver::SetMode(int Mode)
{
    if (Mode == 1)
        Traders->LoadTraderTree();
}

}  // namespace orders
