/*
 * Shows the motions of a vote against the accounts or units holding the share, takes edits on them
 * and sends them as vote entrusts. rows_ holds the working state: LoadEntryInput, through
 * QueryData and the cached holdings, or LoadInstruction fills it, ShowRows copies it into the base
 * dataset, and BuildTree shapes the tree from it. A cell edit finds its line by key through
 * RowIndex, changes rows_ and has the rows shown again. SendVotes also works from rows_: it
 * checks, confirms, packs, calls the service and matches the reply. fromInstruction_ decides
 * whether instr_ or input_ supplies the vote type and the security.
 */
#include "orders/ipovote/voteentrustgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/ipovote/ipocheckdelegate.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/ipovote/votetext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace orders {

namespace {

// Used both by the delegate and by the tree link's cell parameters, so a level 1 row gets the same
// background by either path.
const QColor kMotionRowColour(146, 219, 234);

// The grid's cells as the panes draw them, motion rows on their own background; opinions and
// counts are typed as text, which the grid reads as it reads a typed value.
class TVoteGridDelegate : public TDetailPaneDelegate {
public:
    explicit TVoteGridDelegate(TfrmVoteEntrustGrid* Grid) : TDetailPaneDelegate(Grid), grid_(Grid) { }
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QLineEdit(Parent);
    }
    // The editor starts from the displayed text, not the stored number, so the thousands
    // separators have to go: a count shown as 12,500 opens as 12500.
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(Editor))
            edit->setText(Index.data(Qt::DisplayRole).toString().remove(QLatin1Char(',')));
    }

protected:
    // A selected or focused cell keeps the fill it was given, otherwise the motion colour would
    // hide where the cursor is.
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        const bool selected = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        TDetailPaneDelegate::PaintField(p, o, index, !selected && grid_->IsMotionRow(index.row()) ? kMotionRowColour : fill);
    }

private:
    TfrmVoteEntrustGrid* grid_;
};

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// In the grid's order; from en_topic on the fields the grid never shows.
const TDataGridColumn kColumns[] = {
    {"b_check", kS, 0, "选"},
    {"l_current_amount", kF, 0, "持仓", "#,##0.00"},
    {"l_vote_num", kF, 0, "投票票数", "#,##0"},
    {"c_vote_ord", kS, 0, "表决意见"},
    {"l_daily_instruction_no", kI, 0, "指令序号"},
    {"en_topic", kF, 0, "议案编号", "", 0, false},
    {"l_fund_id", kI, 0, "", "", 0, false},
    {"l_asset_id", kI, 0, "", "", 0, false},
    {"vc_fund_name", kS, 0, "账户", "", 0, false},
    {"vc_asset_name", kS, 0, "单元", "", 0, false},
    {"l_layer_num", kI, 0, "", "", 0, false},
    {"l_combi_id", kI, 0, "", "", 0, false},
    {"l_vote_amount", kI, 0, "", "", 0, false},
    {"l_index_daily_modify", kI, 0, "", "", 0, false},
    {"vc_seat_id", kS, 0, "", "", 0, false},
    {"vc_stockholder_id", kS, 0, "", "", 0, false},
    {"vc_identify_field", kS, 0, "", "", 0, false},
};

// Finds a field by name without regard to case, or gives -1. The result also serves as the view's
// column number in setupUi and in the edit callbacks, so the tree's fields and the grid's columns
// must stay in the same order.
int FieldIndex(TKWTreeQry* Tree, const char* Name)
{
    for (int i = 0; i < Tree->FieldCount(); ++i)
        if (Tree->Fields(i).FieldName.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

TfrmVoteEntrustGrid* CreateVoteEntrustGrid(QWidget* Host)
{
    auto* grid = new TfrmVoteEntrustGrid(Host);
    grid->pnl1->hide();
    grid->pnltop->hide();
    return grid;
}

// Both modes are read before setupUi, which already needs them for the first layout and for the
// column choice. They are not read again, so the cached holdings, which depend on them, stay valid
// for the life of the grid.
TfrmVoteEntrustGrid::TfrmVoteEntrustGrid(QWidget* Host) : TfrmMainDetailBase(Host)
{
    accountMode_ = GetCompanyAccountMode();
    instrMode_ = GetCompanyInstructionMode();
    DayOver = [](const QString& Market, int FundId) { return IsMarketDayOver(Market, FundId); };
    setupUi();
    KeyField = QStringLiteral("vc_identify_field");
}

// The tree closes before the dataset whose records it shows, the same order as in ShowRows and
// ClearGrid.
TfrmVoteEntrustGrid::~TfrmVoteEntrustGrid()
{
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmVoteEntrustGrid::setupUi()
{
    setObjectName(QStringLiteral("frmVoteEntrustGrid"));
    SetCaption(QStringLiteral("投票委托录入表格"));
    kwqrybase->SetCheckFieldExist(false);
    AddQueryColumns(kColumns);
    HideQueryColumns(kColumns);
    // A starting layout for an ordinary vote from the entry; QueryData and LoadInstruction replace
    // it before they build rows.
    layout_ = VoteGridLayout(1, accountMode_, instrMode_, false);
    kwtrqrybasetheLayerField->DisplayLabel = layout_.Caption;
    // Changes only the text shown; rows_ and the dataset keep the raw opinion value.
    kwtrqrybase->FieldByName(QStringLiteral("c_vote_ord")).OnGetText = [](int, const QString& value) {
        const QString v = value.trimmed();
        if (v.isEmpty() || v == u"10")
            return QString();  // none, or for and against below
        return VoteValueText(v.toInt());
    };
    kwtrqrybase->FieldByName(QStringLiteral("b_check")).OnGetText = [](int, const QString& value) {
        return value.trimmed() == u"true" ? QStringLiteral("✓") : QString();
    };
    // An instruction number of 0 is shown as an empty cell.
    kwtrqrybase->FieldByName(QStringLiteral("l_daily_instruction_no")).OnGetText = [](int, const QString& value) {
        return value.trimmed() == u"0" ? QString() : value;
    };
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    // Motion rows (level 1) stand out; the tick column shows the status map's check image.
    DBGridEh1->setItemDelegate(new TVoteGridDelegate(this));
    DBGridEh1->setItemDelegateForColumn(FieldIndex(kwtrqrybase, "c_vote_ord"),
                                        new TVoteOpinionDelegate(this, DBGridEh1->itemDelegate()));
    TreeLink()->OnGetCellParams = [this](int row, int, bool selected, QFont&, QColor& back, QColor&) {
        if (!selected && IsMotionRow(row))
            back = kMotionRowColour;
    };
    // The tick is read from rows_ rather than from the cell. A shown row that maps to no line
    // gives an empty string, which is neither ticked nor unticked.
    DBGridEh1->setItemDelegateForColumn(
        FieldIndex(kwtrqrybase, "b_check"),
        NewIpoCheckDelegate(
            this,
            [this](int Row) {
                const int i = RowIndex(Row);
                return i < 0 ? QString() : rows_[size_t(i)].Checked ? QStringLiteral("true") : QStringLiteral("false");
            },
            [this](int Row, bool On) { ClickCheck(Row, On); }));
    // Opinions and vote counts are typed into their cells. The edit is applied once the
    // editor has let go of the cell: applying it rebuilds the tree.
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // An opinion can be typed on a row of any level in an ordinary vote. A count can be typed only
    // in a cumulative vote and only on the leaf level, so for a LeafLevel of 3 the rows of levels
    // 1 and 2 refuse the editor.
    TreeLink()->Model()->CanEditCell = [this](int row, int column) {
        const int i = RowIndex(row);
        if (i < 0)
            return false;
        if (column == FieldIndex(kwtrqrybase, "c_vote_ord"))
            return VoteType() == 1;
        return column == FieldIndex(kwtrqrybase, "l_vote_num") && VoteType() == 2 &&
               rows_[size_t(i)].Layer == layout_.LeafLevel;
    };
    // Accepts the value at once and applies it on the next turn of the event loop. Row, column
    // kind and text are captured by value because the index and the editor may be gone by then;
    // with this as context the call is dropped if the grid is destroyed first.
    TreeLink()->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        const QString text = value.toString().trimmed();
        const bool opinion = column == FieldIndex(kwtrqrybase, "c_vote_ord");
        QTimer::singleShot(0, this, [this, row, opinion, text] {
            if (opinion) {
                TypeOpinion(row, text);
                return;
            }
            bool ok = false;
            // Separators may be typed, so 1,200 is read as 1200. Text that is no number is dropped
            // and the row keeps its count.
            const double count = QString(text).remove(QLatin1Char(',')).toDouble(&ok);
            if (ok)
                TypeVoteCount(row, count);
        });
        return true;
    };
    DBGridEh1->installEventFilter(this);
    // The accounts and units of the tree column read whole.
    KeepColumnsFitted(DBGridEh1);
    ShowVoteColumns();
}

int TfrmVoteEntrustGrid::VoteType() const
{
    return fromInstruction_ ? instr_.VoteType : input_.VoteType;
}

// Any vote type other than 2 shows the opinion column, so exactly one of opinion and count is
// visible. The holding column is hidden for an instruction, whose rows are built without reading
// holdings.
void TfrmVoteEntrustGrid::ShowVoteColumns()
{
    const bool cumulative = VoteType() == 2;
    SetColumnShown(QStringLiteral("c_vote_ord"), !cumulative, true);
    SetColumnShown(QStringLiteral("l_vote_num"), cumulative, true);
    SetColumnShown(QStringLiteral("l_daily_instruction_no"), instrMode_ == 1, true);
    SetColumnShown(QStringLiteral("l_current_amount"), !fromInstruction_, true);
}

void TfrmVoteEntrustGrid::FormShow()
{
    // Nothing to load on show: the entry or an instruction fills the grid.
    ShowVoteColumns();
}

void TfrmVoteEntrustGrid::LoadEntryInput(const TVoteEntGridInput& Input, const TArrayVoteInstrInte& Lines)
{
    if (Input.MotionCount == 0)
        return;
    input_ = Input;
    lines_ = Lines;
    // Must be cleared before QueryData, which returns at once while an instruction is shown.
    fromInstruction_ = false;
    if (VoteInputConsistent(input_))
        QueryData();
}

// Takes its own copy of the instruction and builds the rows from it alone. An instruction without
// lines is ignored and what is shown stays.
void TfrmVoteEntrustGrid::LoadInstruction(const RVoteInstrPushData& Data)
{
    if (Data.Lines.empty())
        return;
    instr_ = Data;
    fromInstruction_ = true;
    layout_ = VoteGridLayout(instr_.VoteType, accountMode_, instrMode_, true);
    rows_ = BuildInstructionRows(instr_, layout_);
    ShowRows();
}

std::vector<TVoteEntUnitStock> TfrmVoteEntrustGrid::ReadHoldings()
{
    // The current server date reads one table, any other date the other. The table name is part of
    // the cache test because a date that was current stops being so when the server's day changes:
    // the same position date must then be read again from the other table.
    const QString table = input_.PositionDate == GetServerDateNum() ? QStringLiteral(" tunitstock ")
                                                                    : QStringLiteral(" thisunitstock ");
    // The holdings of another date are other holdings: read again for a new date as well.
    if (input_.UnderlyingInterCode == lastUnderlying_ && table == lastTable_ && input_.PositionDate == lastDate_)
        return holdings_;
    QStringList funds;
    // Each entry passes through a number, so "12, 15" ends up as l_fund_id in ('12','15'), and an
    // entry that is not a whole number becomes 0.
    for (const QString& f : input_.FundList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        funds << QString::number(f.trimmed().toLongLong());  // only numbers reach the condition
    // The condition is one string whose parts are separated by character 1: table, inter code,
    // date and fund list. The quotes and separators are built by hand, so a new part needs its own
    // separator.
    const QChar sep(0x01);
    const QString condition = QStringLiteral("FsTableName= ") + table + sep + QStringLiteral("vc_inter_code='") +
                              input_.UnderlyingInterCode + QStringLiteral("' ") + sep + QStringLiteral("l_date='") +
                              QString::number(input_.PositionDate) + QStringLiteral("' ") + sep +
                              QStringLiteral("l_fund_id in ('") + funds.join(QStringLiteral("','")) + QStringLiteral("') ");
    TKWQuery q;
    q.SetQueryName(QStringLiteral("Vote_QueryUnitstockData"));
    q.SetQueryCondition(condition);
    q.Open();
    std::vector<TVoteEntUnitStock> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        TVoteEntUnitStock h;
        h.FundId = q.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        h.UnitId = q.FieldByName(QStringLiteral("l_asset_id")).AsInteger();
        h.CombiId = q.FieldByName(QStringLiteral("l_combi_id")).AsInteger();
        h.FundName = q.FieldByName(QStringLiteral("vc_fund_name")).AsString();
        h.UnitName = q.FieldByName(QStringLiteral("vc_asset_name")).AsString();
        h.Amount = q.FieldByName(QStringLiteral("l_current_amount")).AsFloat();
        h.Seat = q.FieldByName(QStringLiteral("vc_seat_id")).AsString().trimmed();
        h.HolderId = q.FieldByName(QStringLiteral("vc_stockholder_id")).AsString().trimmed();
        rows.push_back(h);
    }
    // What is cached is the result of VoteHoldings, not the raw query rows, so a repeated call
    // returns the same list without grouping again.
    holdings_ = VoteHoldings(rows, VoteAccountsOnly(accountMode_, instrMode_));
    lastUnderlying_ = input_.UnderlyingInterCode;
    lastTable_ = table;
    lastDate_ = input_.PositionDate;
    // Counts real queries only; an answer from the cache returns earlier and leaves it unchanged.
    ++holdingReads_;
    return holdings_;
}

// Builds the rows anew from the entry, so ticks, opinions and counts edited in the grid are
// replaced. It does nothing for an instruction or after ClearGrid, which sets MotionCount to 0.
void TfrmVoteEntrustGrid::QueryData()
{
    if (fromInstruction_ || input_.MotionCount <= 0)
        return;
    layout_ = VoteGridLayout(input_.VoteType, accountMode_, instrMode_, false);
    const std::vector<TVoteEntUnitStock> holdings = ReadHoldings();
    rows_ = BuildEntryRows(input_, lines_, holdings, layout_, VoteAccountsOnly(accountMode_, instrMode_));
    ShowRows();
    IncQueryCount();
}

// Rebuilds the index, the dataset and the tree from rows_, in that order. The index and rows_ must
// be complete before the tree opens, because building and painting it read both.
void TfrmVoteEntrustGrid::ShowRows()
{
    // The shown rows find their line by key on every paint and edit: a hash, not a walk.
    rowByKey_.clear();
    rowByKey_.reserve(qsizetype(rows_.size()));
    // insert replaces an earlier value, so walking backwards leaves the lowest index. With keys A,
    // B, A at 0, 1, 2 the entry for A is first 2 and then 0, the same line the walk in RowIndex
    // would find.
    for (size_t i = rows_.size(); i-- > 0;)
        rowByKey_.insert(rows_[i].Key, int(i));  // from the end: the first of a key stays
    kwtrqrybasetheLayerField->DisplayLabel = layout_.Caption;
    kwtrqrybase->Close();
    kwqrybase->Close();
    kwqrybase->CreateDataSet();
    kwqrybase->BeginUpdate();
    // Records are appended in the order of rows_, which BuildTree relies on when it numbers its
    // nodes.
    for (const TVoteRow& r : rows_) {
        kwqrybase->Append();
        auto set = [&](const char* name, const QVariant& v) { kwqrybase->FieldByName(QLatin1String(name)).SetValue(v); };
        set("en_topic", r.Topic);
        set("l_fund_id", r.FundId);
        set("l_asset_id", r.UnitId);
        set("l_combi_id", r.CombiId);
        set("vc_fund_name", r.FundName);
        set("vc_asset_name", r.UnitName);
        set("l_current_amount", r.Amount);
        set("l_vote_num", r.VoteNum);
        set("c_vote_ord", r.Opinion);
        set("l_vote_amount", r.VoteAmount);
        set("l_daily_instruction_no", r.InstructionNo);
        set("l_index_daily_modify", r.IndexModify);
        set("vc_seat_id", r.Seat);
        set("vc_stockholder_id", r.HolderId);
        set("b_check", r.Checked ? QStringLiteral("true") : QStringLiteral("false"));
        set("l_layer_num", r.Layer);
        set("vc_identify_field", r.Key);
        kwqrybase->Post();
    }
    kwqrybase->EndUpdate();
    // With no rows the tree stays closed and RowIndex answers -1 for any row. Otherwise it opens
    // fully expanded, as the row numbers passed to the edit methods expect.
    if (!rows_.empty()) {
        kwtrqrybase->Open();
        kwtrqrybase->FullExpand(true);
    }
    ShowVoteColumns();
}

// Turns the flat list into a tree by remembering the last node of each level, so a parent must
// stand before its children in rows_. Levels 1, 2, 3, 3, 2 give a root row with two children, the
// first of which has two leaves. The last argument is the record number counted from one: rows_[0]
// is record 1.
void TfrmVoteEntrustGrid::BuildTree(TDBTreeNode* Root)
{
    TjwTreeNode* parents[4] = {nullptr, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TVoteRow& r = rows_[i];
        // Keeps the level inside parents, whose slots 1 to 3 are used; a level 1 row takes no
        // parent.
        const int layer = std::clamp(r.Layer, 1, 3);
        QString caption;
        if (layout_.MotionFirst)
            caption = layer == 1 ? MotionText(r.Topic) : layer == 2 ? r.FundName : r.UnitName;
        else if (layer == layout_.LeafLevel)
            caption = MotionText(r.Topic);
        else
            caption = layer == 1 ? r.FundName : r.UnitName;
        TjwTreeNode* node = Root->AddStockNode(layer == 1 ? nullptr : parents[layer - 1], caption, -1, int(i) + 1);
        parents[layer] = node;
    }
}

// Tests the level only, not the layout, and is false for a row that maps to no line.
bool TfrmVoteEntrustGrid::IsMotionRow(int ShownRow) const
{
    const int i = RowIndex(ShownRow);
    return i >= 0 && rows_[size_t(i)].Layer == 1;
}

// Maps a row of the shown tree to its index in rows_ by the key in its hidden column, or gives -1
// when the tree is closed, the row is out of range or the key is unknown. Callers must test for -1
// before indexing.
int TfrmVoteEntrustGrid::RowIndex(int ShownRow) const
{
    const int key = FieldIndex(kwtrqrybase, "vc_identify_field");
    if (!kwtrqrybase->Active() || key < 0 || ShownRow < 0 || ShownRow >= kwtrqrybase->RecordCount())
        return -1;
    const QString k = kwtrqrybase->TextAt(ShownRow, key);
    const auto it = rowByKey_.constFind(k);
    // A hit counts only if the line at that index still carries the key, so an index left from
    // earlier rows cannot lead to another line.
    if (it != rowByKey_.constEnd() && size_t(*it) < rows_.size() && rows_[size_t(*it)].Key == k)
        return *it;
    // rows_ changed since they were shown: the index no longer answers
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Key == k)
            return int(i);
    return -1;
}

// ShowRows closes and reopens the tree, which loses the current cell, so its position is taken
// first and set again if that row still exists.
void TfrmVoteEntrustGrid::ShowEditedRows()
{
    // An edit changes values, never the tree's shape: the cursor stays on its cell.
    const QModelIndex at = DBGridEh1->currentIndex();
    ShowRows();
    if (at.isValid() && DBGridEh1->model() && at.row() < DBGridEh1->model()->rowCount())
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(at.row(), at.column()));
}

bool TfrmVoteEntrustGrid::ClickCheck(int Row, bool On)
{
    const int i = RowIndex(Row);
    const bool done = i >= 0 && EditChecked(rows_, size_t(i), On);
    // Shown again even when the edit was refused, so the cells agree with rows_ either way.
    // TypeOpinion and TypeVoteCount do the same.
    ShowEditedRows();
    return done;
}

bool TfrmVoteEntrustGrid::TypeOpinion(int Row, const QString& Text)
{
    // The vote type is checked here as well as in CanEditCell, since the key handler calls this
    // method without opening an editor.
    const int i = RowIndex(Row);
    const bool done = i >= 0 && VoteType() == 1 && EditOpinion(rows_, size_t(i), Text);
    ShowEditedRows();
    return done;
}

bool TfrmVoteEntrustGrid::TypeVoteCount(int Row, double Count)
{
    const int i = RowIndex(Row);
    QString message;
    const bool done = i >= 0 && VoteType() == 2 && EditVoteCount(rows_, layout_, size_t(i), Count, message);
    // EditVoteCount may leave a message for the dealer; it is shown before the grid is redrawn.
    if (!message.isEmpty())
        ShowMessageBox(message, QStringLiteral("提示"));
    ShowEditedRows();
    return done;
}

// Applies to a cumulative vote with a ratio above 0; any other call changes nothing.
void TfrmVoteEntrustGrid::SetVoteRatio(int Ratio)
{
    if (VoteType() != 2 || Ratio <= 0)
        return;
    // The namespace must be written out: the member of the same name would otherwise hide the free
    // function.
    orders::SetVoteRatio(rows_, layout_, Ratio);
    ShowRows();
}

// Empties the sources as well as the rows, so a later QueryData has nothing to rebuild from. The
// cached holdings stay and can answer the next entry for the same share, table and date.
void TfrmVoteEntrustGrid::ClearGrid()
{
    input_.MotionCount = 0;
    lines_.clear();
    instr_.Lines.clear();
    rows_.clear();
    rowByKey_.clear();
    kwtrqrybase->Close();
    kwqrybase->Close();
}

// Looks up the market, code and name for the inter code of the instruction or the entry. If the
// stock store or the stock is not there, the three texts stay empty.
TVoteSecurity TfrmVoteEntrustGrid::Security() const
{
    TVoteSecurity s;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const QString inter = fromInstruction_ ? instr_.InterCode : input_.InterCode;
    if (const RStockinfo* st = stocks.get() ? stocks->GetStock(inter) : nullptr) {
        s.Market = GbkDecode(st->Market);
        s.ReportCode = GbkDecode(st->ReportCode);
        s.Name = GbkDecode(st->Name);
    }
    return s;
}

bool TfrmVoteEntrustGrid::ConfirmVotes(const TVoteConfirm& Confirm)
{
    return ShowErrorDlg(Confirm.Heading, Confirm.Columns, Confirm.Rows, 1, QString(), Confirm.Width,
                        QStringLiteral("委托确认"), false, true, QString(), 0);
}

// Returns true once the reply has been matched and its result shown, whatever the Kind of that
// result. An empty grid, a failed check, a declined confirmation, a failed call or a reply without
// result rows returns false.
bool TfrmVoteEntrustGrid::SendVotes()
{
    if (!kwqrybase->Active() && rows_.empty()) {
        ShowMessageBox(QStringLiteral("没有投票委托可以下达."), QStringLiteral("提示"));
        return false;
    }
    QryBaseDataOpPre();
    // Calls AfterRefresh on every way out of the method, so each early return below still pairs it
    // with QryBaseDataOpPre.
    struct Restore {
        TfrmVoteEntrustGrid* g;
        ~Restore() { g->AfterRefresh(); }
    } restore{this};
    // CheckVotes fills this with positions in rows_. The records, the confirmation and the reply
    // matching all use them, so rows_ must not be reordered or rebuilt until the result has been
    // made.
    std::vector<size_t> sent;
    const int type = VoteType();
    if (const QString why = CheckVotes(rows_, type, layout_, sent); !why.isEmpty()) {
        ShowMessageBox(why, QStringLiteral("提示"));
        return false;
    }
    const TVoteSecurity security = Security();
    QString op;
    GetOperatorNo(op);
    // An empty DayOver counts as a day that is not over.
    const std::vector<TIN_SINGLE_ENTRUST> records = BuildVoteRecords(
        rows_, sent, type, security, op.toInt(), [&](int FundId) { return DayOver && DayOver(security.Market, FundId); });
    const bool accountsOnly = VoteAccountsOnly(accountMode_, instrMode_);
    if (!ConfirmVotes(VoteConfirmation(rows_, sent, records, security, accountsOnly)))
        return false;
    // Holds pointers into records, which therefore must not grow or go away before PackRecords has
    // run.
    std::vector<const TInterfaceRecord*> packed;
    packed.reserve(records.size());
    for (const TIN_SINGLE_ENTRUST& e : records)
        packed.push_back(&e);
    TBiz2Packer packer;
    PackRecords(packed, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(QStringLiteral("svc_ipovote_entr"), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("投票委托出错") + failText, QStringLiteral("提示"));
        return false;
    }
    const TVoteResult result = MatchVoteReply(reply, rows_, sent, records, security, accountMode_ == 1);
    // The call itself succeeded but nothing could be matched, so the text of the reply is shown
    // instead of a result table.
    if (result.Rows.isEmpty()) {
        ShowMessageBox(QStringLiteral("投票委托出错:") + EntrustReplyText(reply), QStringLiteral("提示"));
        return false;
    }
    ShowErrorDlg(result.Heading, result.Columns, result.Rows, result.Kind, QString(), result.Width,
                 QStringLiteral("信息提示"), false, false, QString(), 0);
    return true;
}

// Handled keys return true, so the view does not also open an editor for them, as AnyKeyPressed
// would. In a cumulative vote the digits pass on and can start typing a count.
bool TfrmVoteEntrustGrid::eventFilter(QObject* Watched, QEvent* Event)
{
    // Space ticks or unticks; 1, 2 or 3 on a row sets its opinion.
    if (Watched == DBGridEh1 && Event->type() == QEvent::KeyPress && kwtrqrybase->Active()) {
        auto* ke = static_cast<QKeyEvent*>(Event);
        const int row = DBGridEh1->currentIndex().row();
        const int i = RowIndex(row);
        if (i >= 0 && ke->key() == Qt::Key_Space) {
            ClickCheck(row, !rows_[size_t(i)].Checked);
            return true;
        }
        if (i >= 0 && VoteType() == 1 && ke->key() >= Qt::Key_1 && ke->key() <= Qt::Key_3) {
            // The key's distance from Key_0 is the digit, so Key_2 gives the text "2", just as if
            // it had been typed into the cell.
            TypeOpinion(row, QString::number(ke->key() - Qt::Key_0));
            return true;
        }
    }
    return TfrmMainDetailBase::eventFilter(Watched, Event);
}

}  // namespace orders
