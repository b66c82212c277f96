// The entrust pane's withdrawals: of the selected, all or last entrusts, of futures, by
// condition, and the modify of an entrust.
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainentrustshared.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/frmmodifyentrust.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/panehooks.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/entrustservices.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/enable/ordercall.h"
#include "orders/panes/frmsearchconditonwithdraw.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/store/datapushpublic.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QToolTip>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>
namespace orders {

using namespace entrustpane;

// ---- withdraw -------------------------------------------------------------------------------

void TfrmMainEntrustQuery::ClearWithdrawItems()
{
    // The three lists are emptied together. SendWithdraws hands the ok and fail lines to the
    // service even when no futures were sent, so lines left from an earlier send would show up
    // among the next results.
    FWithdrawItems.clear();
    FWithdrawFailRows.clear();
    FWithdrawOkRows.clear();
}

bool TfrmMainEntrustQuery::IsWithdrawItemListed(qint64 EntrustNo) const
{
    // Compares by entrust number only. The selected withdraw needs this because an entrust can be
    // marked itself and also stand under a marked layer row.
    return std::any_of(FWithdrawItems.begin(), FWithdrawItems.end(),
                       [EntrustNo](const RWithdrawItem& i) { return i.l_entrust_serial_no == EntrustNo; });
}

RWithdrawItem TfrmMainEntrustQuery::ReadWithdrawItem()
{
    // Reads the record the base query's cursor stands on, so callers call SetRecNo first. The
    // orders:: prefix is needed: without it the name would find this member, which takes no
    // argument.
    return orders::ReadWithdrawItem(*kwqrybase);
}

void TfrmMainEntrustQuery::btnWithDrawSelectedClick()
{
    // Loading is true while a sent withdraw waits for its reply, and the grid is disabled while
    // pushed rows are applied. Either one makes the click do nothing.
    if (Loading || !DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    // The marks are turned into record numbers first, because the walk below moves the base
    // query's cursor. No return stands between QryBaseDataOpPre and AfterRefresh, and new code
    // should keep it that way.
    const std::vector<int> rows = SelectedBaseRows();
    QryBaseDataOpPre();
    ClearWithdrawItems();
    TWithdrawRefusals refused;
    const TPageFields f(kwqrybase);
    // Moves the cursor to the row and sorts the entrust: a wrong status is noted first, then a
    // stock the pane does not allow, and what passes is listed once. A repeated entrust is dropped
    // without a note.
    const auto consider = [&](int row) {
        kwqrybase->SetRecNo(row);
        const QString status = f.Status.AsString();
        if (!IsWithdrawableStatus(status)) {
            refused.NoteStatus(status, f.EntrustNo.AsString());
            return;
        }
        if (!IsStockAllowed(f.InterCode.AsString(), status)) {
            const RStockinfo* s = Stock(f.InterCode.AsString());
            refused.NoteType(s ? Text(s->StockType) : QString(), f.MarketNo.AsString());
            return;
        }
        if (!IsWithdrawItemListed(f.EntrustNo.AsInteger()))
            FWithdrawItems.push_back(ReadWithdrawItem());
    };
    // Layer rows are put aside and expanded after the directly marked entrusts, which therefore
    // come first in the list. With layer 5 and entrust 7 marked, and rows 6 to 8 under the layer,
    // the order considered is 7, 6, 7, 8, and the second 7 is skipped.
    std::vector<int> layers;
    for (int row : rows) {
        // Record numbers count from 1. A number outside the base query's present range is passed
        // over instead of being handed to SetRecNo.
        if (row < 1 || row > kwqrybase->RecordCount())
            continue;
        kwqrybase->SetRecNo(row);
        if (f.Inserted.AsInteger() != 0)
            layers.push_back(row);
        else
            consider(row);
    }
    // A marked layer row stands for every entrust under it.
    for (int layer : layers)
        for (int r = layer + 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            // The entrusts of a layer must follow it without a gap, with l_layer_num 2. For a
            // layer at row 3, entrusts at 4 to 6 and another layer at 7, rows 4, 5 and 6 are
            // considered and row 7 ends the walk.
            if (f.LayerNum.AsInteger() != 2)
                break;
            consider(r);
        }
    AfterRefresh();
    // One withdrawable entrust is enough to go on. The refusals collected beside it are then not
    // shown; their text appears only when nothing is left to withdraw.
    if (!FWithdrawItems.empty()) {
        ConfirmAndSend(btnWithDrawSelected, QStringLiteral("委托撤单确认"), FAccountMode == 1 ? 605 : 675);
        return;
    }
    const QString text = refused.Text();
    ShowInfoBox(text, QStringLiteral("提示"));
    SetButtonActive(btnWithDrawSelected, true);
}

std::vector<int> TfrmMainEntrustQuery::SelectedBaseRows()
{
    // The base rows of the marked tree rows, in the order they were marked.
    std::vector<int> rows;
    if (QItemSelectionModel* sel = DBGridEh1->selectionModel()) {
        // With nothing marked, the current row is marked here, which changes the grid's visible
        // selection, so the user sees which row the action takes.
        if (!sel->hasSelection() && DBGridEh1->currentIndex().isValid())
            sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A grid row is an index among the tree's visible nodes, not a record number. SourceRecNo
        // leads from the node to the record in the base query, and nodes without row data are left
        // out.
        for (const QModelIndex& i : sel->selectedRows())
            if (TjwTreeNode* n = kwtrqrybase->GetRootNode()->GetVisibleNode(i.row()); n && n->RowData)
                rows.push_back(n->RowData->SourceRecNo);
    }
    // Falls back on the tree's own current record when the grid's selection gave no row. The
    // result can still be empty, so callers have to allow for that.
    if (rows.empty() && kwtrqrybase->RecNo() >= 1)
        if (TjwTreeNode* n = kwtrqrybase->GetCurrentNode(); n && n->RowData)
            rows.push_back(n->RowData->SourceRecNo);
    return rows;
}

void TfrmMainEntrustQuery::btnModifyClick()
{
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有记录可以修改。"), QStringLiteral("提示"));
        return;
    }
    const std::vector<int> rows = SelectedBaseRows();
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("未选择委托记录。"), QStringLiteral("提示"));
        return;
    }
    const TPageFields f(kwqrybase);
    // The field that holds a layer together: the instruction number in group mode 2, otherwise the
    // batch number. It is a reference to the field, so its value follows the cursor.
    TKwField& group = FGroupMode == 2 ? f.InstructionNo : f.BatchNo;
    QStringList serials;
    QString refusal;
    int refusals = 0;
    // Judges the record under the cursor, unlike the lambda of the selected withdraw, which is
    // given a row and moves there itself.
    const auto consider = [&] {
        const QString status = f.Status.AsString(), modify = f.ModifyStatus.AsString();
        const QString no = f.EntrustNo.AsString();
        // The length test matters because contains looks for a substring: an empty status or "34"
        // would also be found in "1346". Only a single one of these characters counts as open.
        const bool open = status.size() == 1 && QStringLiteral("1346").contains(status);
        QString why;
        if (open && modify == QLatin1String("1")) {
            if (!serials.contains(no))
                serials << no;
        } else if (open && modify == QLatin1String("2")) {
            why = QStringLiteral("委托[") + no + QStringLiteral("],当前修改状态为[正改],不允许修改");
        } else if (open && modify == QLatin1String("3")) {
            why = QStringLiteral("委托[") + no + QStringLiteral("],当前修改状态为[已改],不允许修改");
        } else if (!open) {
            why = QStringLiteral("委托[") + no + QStringLiteral("],当前委托状态为[") + GetEntrustStatusText(status) +
                  QStringLiteral("],不允许修改");
        }
        // Only the latest reason is kept, and the counter tells whether it was the only one. An
        // open entrust with a modify status other than 1, 2 or 3 adds neither a number nor a
        // reason.
        if (!why.isEmpty()) {
            refusal = why;
            ++refusals;
        }
    };
    QryBaseDataOpPre();
    std::vector<QVariant> groups;
    for (int row : rows) {
        if (row < 1 || row > kwqrybase->RecordCount())
            continue;
        kwqrybase->SetRecNo(row);
        // For a layer row the group's value is remembered, not the row. The layer is looked up
        // again by that value below.
        if (f.Inserted.AsInteger() != 0)
            groups.push_back(group.Value());
        else
            consider();
    }
    // A marked layer row stands for the entrusts of its group below it.
    for (const QVariant& value : groups) {
        // Zero means no layer row with this value was found, and the second loop then does not
        // run. Otherwise the first match at level 1 is taken.
        int layer = 0;
        for (int r = 1; r <= kwqrybase->RecordCount() && layer == 0; ++r) {
            kwqrybase->SetRecNo(r);
            if (f.Inserted.AsInteger() != 0 && f.LayerNum.AsInteger() == 1 && group.Value() == value)
                layer = r;
        }
        for (int r = layer + 1; layer > 0 && r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            // The group ends at the next inserted row or at another group value. With a layer for
            // batch 12 at row 1, its entrusts at 2 and 3, and the layer for batch 15 at row 4,
            // rows 2 and 3 are considered.
            if (f.Inserted.AsInteger() != 0 || group.Value() != value)
                break;
            consider();
        }
    }
    AfterRefresh();
    if (serials.isEmpty()) {
        // A single refusal is shown with its own reason. With several, or none, the general text
        // stands in, since one kept reason could not speak for them all.
        ShowMessageBox(refusals == 1 && !refusal.trimmed().isEmpty() ? refusal : QStringLiteral("没有记录可以修改。"),
                       QStringLiteral("提示"));
        return;
    }
    QString list;
    for (const QString& no : serials)
        list += QLatin1Char('\'') + no + QStringLiteral("',");
    // Takes off the comma after the last number: 101 and 102 were joined as '101','102', and
    // become '101','102'. The list is not empty here, so there is a comma to remove.
    list.chop(1);
    std::unique_ptr<IModifyEntrustWindow> dialog = CreateModifyEntrust();
    if (!dialog)
        return;
    dialog->SetModifyKind(FParamSection);
    dialog->SetEntrustSerialNos(list);
    setFocus();
    // OnEntrustDblClick is tested when the dialog calls back, not when the callback is set, so a
    // pane without a handler ignores the change.
    dialog->SetSecurityChange([this](QObject* sender, const QString& code) {
        if (OnEntrustDblClick)
            OnEntrustDblClick(sender, code);
    });
    if (!dialog->ShowModal())
        return;
    std::vector<RSubscribeData> entrusts;
    std::vector<RSubscribeInstrData> instructions;
    // The dialog's data set is read while the unique_ptr still holds the dialog, which is released
    // on leaving this method.
    ReadModifiedEntrusts(dialog->DataSet(), entrusts, instructions);
    if (entrusts.empty())
        return;
    // The third argument is the index of the last entry, not the count: three entrusts give 2. The
    // return above keeps an empty list from getting here.
    PushEntrustDataToQueryPanesUnlocked(this, entrusts, int(entrusts.size()) - 1, QStringLiteral("3"));
    if (FInstrPane)
        PushInstrDataToQueryPanes(instructions, int(instructions.size()) - 1, QStringLiteral("3"));
}

void TfrmMainEntrustQuery::btnWithDrawAllClick()
{
    if (Loading || !DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限！"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的记录！"), QStringLiteral("提示"));
        return;
    }
    if (!kwqrybase->Active() || kwqrybase->IsEmpty()) {
        ShowInfoBox(QStringLiteral("没有委托可被撤销！"), QStringLiteral("提示"));
        return;
    }
    QryBaseDataOpPre();
    ClearWithdrawItems();
    const TPageFields f(kwqrybase);
    // Walks the base query and not the tree, so entrusts under collapsed layers are taken too.
    // Layer rows are skipped by b_insert, and each record is visited once, so no check for repeats
    // is made.
    for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        if (f.Inserted.AsInteger() != 0 || !IsWithdrawableStatus(f.Status.AsString()) ||
            !IsStockAllowed(f.InterCode.AsString(), f.Status.AsString()))
            continue;
        FWithdrawItems.push_back(ReadWithdrawItem());
    }
    AfterRefresh();
    if (FWithdrawItems.empty()) {
        ShowInfoBox(QStringLiteral("没有可以撤销的委托！"), QStringLiteral("提示"));
        return;
    }
    ConfirmAndSend(btnWithDrawAll, QStringLiteral("委托撤销确认"), FAccountMode == 1 ? 610 : 675);
}

void TfrmMainEntrustQuery::btnWithDrawLastClick()
{
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    // Unlike the other withdraw buttons, this one is switched off when there is nothing to
    // withdraw.
    const auto nothing = [this] {
        ShowInfoBox(QStringLiteral("没有可撤销的最近一笔委托。"), QStringLiteral("提示"));
        SetButtonActive(btnWithDrawLast, false);
    };
    // The tests run from left to right, so FindBatchLayer is asked only when both data sets are
    // open. Its result 1 is treated as no last batch.
    if (!kwtrqrybase->Active() || !kwqrybase->Active() || FindBatchLayer(FLastBatchNo) == 1) {
        nothing();
        return;
    }
    QryBaseDataOpPre();
    ClearWithdrawItems();
    const TPageFields f(kwqrybase);
    // The walk starts where the base query's cursor stands, so nothing added between
    // FindBatchLayer and here may move it. If that row belongs to another batch, the loop ends at
    // once and the user is told there is nothing to withdraw.
    for (int r = kwqrybase->RecNo(); r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        // The batch's rows must be adjacent. With last batch 12 and rows of batches 12, 12, 12,
        // 13, the fourth row ends the walk, and so does a row without a batch number.
        if (f.BatchNo.IsNull() || f.BatchNo.AsInteger() != FLastBatchNo)
            break;
        if (f.Inserted.AsInteger() == 0 && IsWithdrawableStatus(f.Status.AsString()))
            FWithdrawItems.push_back(ReadWithdrawItem());
    }
    AfterRefresh();
    if (FWithdrawItems.empty()) {
        nothing();
        return;
    }
    ConfirmAndSend(btnWithDrawLast, QStringLiteral("委托撤销确认"), FAccountMode == 1 ? 610 : 675);
}

void TfrmMainEntrustQuery::ConfirmAndSend(QPushButton* Button, const QString& Caption, int ListWidth)
{
    // When the user declines, the button is made active again, except that of the last withdraw,
    // whose state is left as it was. The items stay listed until the next action clears them.
    if (!ConfirmWithdrawItems(FWithdrawItems, FAccountMode, Caption, QStringLiteral("委托撤单确认"), ListWidth, 2)) {
        if (Button != btnWithDrawLast)
            SetButtonActive(Button, true);
        return;
    }
    // The button is remembered before sending, because SendWithdraws finds it through this field
    // to switch it on again once the result is in.
    sendingButton_ = Button;
    SetButtonActive(Button, false);
    SendWithdraws();
}

void TfrmMainEntrustQuery::SendWithdraws()
{
    // Ends the send for the button. The pointer is cleared so that a further call has no button to
    // touch.
    const auto done = [this] {
        if (sendingButton_)
            SetButtonActive(sendingButton_, true);
        sendingButton_ = nullptr;
    };
    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    const auto future = [&](const RWithdrawItem& i) {
        TFutureWithdrawInput in;
        in.l_entrust_serial_no = i.l_entrust_serial_no;
        in.l_report_serial_no = i.l_report_serial_no;
        in.c_market_no = i.c_market_no;
        in.l_wdentrust_serial_no = i.l_entrust_serial_no;
        in.c_launch_flag = i.c_launch_flag;
        in.vc_mac = mac;
        in.vc_ip_address = ip;
        in.l_operator_no = operatorNo.toInt();
        return in;
    };
    // Flags of exactly "F" send every item as futures. Exactly "D" splits the items by market
    // number, and any other text sends them all the stock way.
    const bool allFutures = FLaunchFlags == QLatin1String("F");
    const bool spread = FLaunchFlags == QLatin1String("D");
    std::vector<TFutureWithdrawInput> futures;
    std::vector<RWithdrawItem> stocks;
    for (const RWithdrawItem& i : FWithdrawItems) {
        // The list is split before the comparison so that a market has to equal an entry: "3"
        // matches, while "3,4" or an empty market does not.
        if (allFutures || (spread && QStringLiteral("3,4,7,9").split(QLatin1Char(',')).contains(i.c_market_no.trimmed())))
            futures.push_back(future(i));
        else
            stocks.push_back(i);
    }
    if (!futures.empty()) {
        // The result is shown at once only if no stock item remains. Otherwise the lines wait in
        // the ok and fail lists and are handed to the stock service below.
        WithdrawFutures(futures, stocks.empty());
        if (stocks.empty()) {
            done();
            return;
        }
    }
    // Created at the first stock withdraw and kept by the pane for later ones.
    if (!withdrawService_)
        withdrawService_ = std::make_unique<TEntrustWithdrawService>();
    // The futures lines of a spread pane are shown with the stock ones.
    withdrawService_->SetPriorResults(FWithdrawOkRows, FWithdrawFailRows);
    QPointer<TfrmMainEntrustQuery> self(this);
    withdrawService_->SendWithdraws(
        &stocks,
        [self, done](int& State, int) {
            // The QPointer turns null when the pane is destroyed, so a reply that comes later
            // touches neither the pane nor the button.
            if (!self)
                return;
            // State 1 marks the start; any other state undoes it. The override cursor and the
            // tree's BeginUpdate each need their counterpart below, so a step added to one branch
            // belongs in the other too.
            if (State == 1) {
                self->Loading = true;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                self->kwtrqrybase->BeginUpdate();
                self->DBGridEh1->setEnabled(false);
                return;
            }
            // The reply (or failure) is in: the pane takes the hand-over that follows.
            self->Loading = false;
            QApplication::restoreOverrideCursor();
            self->kwtrqrybase->EndUpdate();
            self->DBGridEh1->setEnabled(true);
            done();
        },
        this);
}

void TfrmMainEntrustQuery::WMWithdrawDone(int wParam)
{
    FLastMessageParam = wParam;
}

int TfrmMainEntrustQuery::WithdrawFutures(std::vector<TFutureWithdrawInput>& Inputs, bool Show)
{
    const bool units = FAccountMode != 1;
    // Finds the item for a serial number the service returned. An unknown number gives an item
    // with only that number filled, so the result line still names the entrust.
    const auto item = [this](qint64 serial) -> RWithdrawItem {
        for (const RWithdrawItem& i : FWithdrawItems)
            if (i.l_entrust_serial_no == serial)
                return i;
        RWithdrawItem none;
        none.l_entrust_serial_no = int(serial);
        return none;
    };
    // The order of the parts must match the column headings built further down: code, name,
    // direction, entrust number, message, account, and the unit when the account mode is not 1.
    const auto line = [&](const RWithdrawItem& i, const QString& message) {
        QString l = i.vc_report_code + QLatin1Char('|') + i.vc_stock_name + QLatin1Char('|') +
                    DirectionName(i.c_market_no, i.c_entrust_direction) + QLatin1Char('|') +
                    QString::number(i.l_entrust_serial_no) + QLatin1Char('|') + message + QLatin1Char('|') +
                    FundName(i.l_fund_id);
        if (units)
            l += QLatin1Char('|') + AssetName(i.l_asset_id);
        return l;
    };
    QStringList ok, fail;
    std::vector<RSubscribeData> withdrawn;
    // lastCode lives across all inputs, while oneCode and oneMsg hold the latest outcome for the
    // box shown for a single withdraw.
    int lastCode = 0, oneCode = 0;
    QString oneMsg;
    for (TFutureWithdrawInput& in : Inputs) {
        TBiz2Packer packer;
        PackObject(&in, &packer);
        TBiz2Unpacker reply;
        // Starts as a failure, so an exception from the call takes the same path as a bad return
        // code, and the remaining inputs are still sent.
        int rc = -1;
        QString error;
        try {
            rc = CallRowsService(QStringLiteral("svc_ftr_wd"), packer, reply, error);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (rc != 0) {
            // The call has no code of its own: the last code a reply gave stands in brackets.
            oneCode = lastCode;
            oneMsg = QStringLiteral("下达股指期货委托撤单失败:") + error;
            // If the very first call fails, no reply has given a code yet and the line ends in
            // "[0]".
            fail << line(item(in.l_entrust_serial_no),
                         oneMsg + QLatin1Char('[') + QString::number(lastCode) + QLatin1Char(']'));
            continue;
        }
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            TOUT_WITHDRAW row;
            ReadRowToObject(&reply, &row);
            lastCode = oneCode = row.ErrCode;
            oneMsg = row.ErrMsg;
            // Looked up by the number in the reply row and not by the input, since one reply can
            // carry several rows.
            const RWithdrawItem i = item(row.l_entrust_serial_no);
            if (row.ErrCode != 0) {
                fail << line(i, row.ErrMsg + QLatin1Char('[') + QString::number(row.ErrCode) + QLatin1Char(']'));
                continue;
            }
            ok << line(i, QString());
            // The push record carries the entrust number as its only filled field.
            RSubscribeData d;
            d.l_entrust_serial_no = row.l_entrust_serial_no;
            withdrawn.push_back(d);
        }
    }
    if (!withdrawn.empty())
        PushEntrustDataToQueryPanesUnlocked(this, withdrawn, int(withdrawn.size()) - 1, QStringLiteral("2"));
    // Assigned, not appended, and done before the return for Show being false, because
    // SendWithdraws reads both lists afterwards.
    FWithdrawOkRows = ok;
    FWithdrawFailRows = fail;
    // 1 means nothing failed, 2 that nothing succeeded, 3 a mixture. Two ok lines and one failed
    // line give 3.
    const int result = fail.isEmpty() ? 1 : ok.isEmpty() ? 2 : 3;
    if (!Show)
        return result;
    const QString caption = QStringLiteral("信息提示");
    // Show is true only when every item went into Inputs, so with one input the front item is the
    // entrust that was sent.
    if (Inputs.size() == 1 && !FWithdrawItems.empty()) {
        if (result == 1)
            ShowEntrustConfirm(BuildWithdrawFailText(FWithdrawItems.front(), 0, QString()), 2,
                               QStringLiteral("撤单下达成功"), false, caption, false);
        else
            ShowEntrustConfirm(BuildWithdrawFailText(FWithdrawItems.front(), oneCode, oneMsg), 3,
                               QStringLiteral("撤单下达失败"), false, caption, false);
        return result;
    }
    const QString head = QStringLiteral("合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|70|2^");
    const QString unit = units ? QStringLiteral("^单元|70|1") : QString();
    if (result == 1)
        ShowErrorDlg(
            QString(),
            head + (units ? QStringLiteral("提示信息|0|1^账户|70|1") : QStringLiteral("提示信息|0|1^账户|70|2")) + unit, ok,
            2, QStringLiteral("撤单下达成功，共%1笔下达成功。").arg(ok.size()), 365, caption, false, false, QString(), 0);
    else
        ShowErrorDlg(QString(), head + QStringLiteral("提示信息|220|1^账户|70|1") + unit, fail + ok, 3,
                     result == 3
                         ? QStringLiteral("撤单下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(ok.size()).arg(fail.size())
                         : QStringLiteral("撤单下达失败，共%1笔下达失败。").arg(fail.size()),
                     670, caption, false, false, QString(), 0);
    return result;
}

// ---- conditional withdraw -------------------------------------------------------------------

namespace {

// A picker's comma list, accepted only as whole numbers: the list stands inside "in(...)".
QString NumberList(const QString& Value)
{
    // At least one number is required and each comma needs a number on both sides. " 12, 34 "
    // passes and is returned as "12,34"; an empty text, "12," or "1 or 2" throws, and the query is
    // then not opened.
    static const QRegularExpression valid(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    if (!valid.match(Value).hasMatch())
        throw KwError(QStringLiteral("条件[%1]无效").arg(Value));
    QStringList parts = Value.split(QLatin1Char(','));
    for (QString& p : parts)
        p = p.trimmed();
    return parts.join(QLatin1Char(','));
}

}  // namespace

void TfrmMainEntrustQuery::btnConditionWithDrawClick()
{
    // Built at the first click and reused afterwards.
    if (!FConditionDialog)
        FConditionDialog = new TfrmSearchConditonWithDraw(this);
    if (FConditionDialog->exec() != mrOk)
        return;
    // The grid and the operator's right are tested after the dialog, whose exec runs an event loop
    // in which the pane can change.
    const QString funds = FConditionDialog->FundIds(), assets = FConditionDialog->AssetIds();
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    ClearWithdrawItems();
    try {
        const QString op = OperatorPart();
        // Every part ends with the separator, and the operator part stands twice. With funds
        // "12,13", no assets and flag "F", the parts after it are l_fund_id in(12,13) and
        // c_launch_flag='F'.
        QString condition = op + kSep + op + kSep;
        if (!funds.isEmpty())
            condition += QStringLiteral("l_fund_id in(") + NumberList(funds) + QStringLiteral(")") + kSep;
        if (!assets.isEmpty())
            condition += QStringLiteral("l_asset_id in(") + NumberList(assets) + QStringLiteral(")") + kSep;
        // A flag text of at most one character is compared directly, and an empty one looks for an
        // empty flag. Longer texts leave the condition to LaunchFlagCondition.
        condition += FLaunchFlags.trimmed().size() < 2
                         ? QStringLiteral("c_launch_flag='") + FLaunchFlags.trimmed() + QStringLiteral("'") + kSep
                         : LaunchFlagCondition() + kSep;
        TKWQuery query;
        query.SetQueryName(QStringLiteral("ConditionWithDraw"));
        query.SetQueryCondition(condition);
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            // The items come from this query's rows and not from the grid, so they are filled
            // field by field instead of through ReadWithdrawItem.
            RWithdrawItem i;
            const auto text = [&query](const char* name) { return query.FieldByName(QString::fromLatin1(name)).AsString(); };
            const auto number = [&query](const char* name) {
                return int(query.FieldByName(QString::fromLatin1(name)).AsInteger());
            };
            i.l_entrust_serial_no = number("l_entrust_serial_no");
            i.vc_report_code = text("vc_report_code");
            i.c_market_no = text("c_market_no");
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            // Name and inter code are taken from the stock store by market and report code. A
            // stock it does not find leaves both empty, and the entrust is still listed.
            const RStockinfo* s = stocks->GetStockByReport(i.c_market_no, i.vc_report_code);
            i.vc_stock_name = s ? Text(s->Name) : QString();
            i.vc_inter_code = s ? Text(s->InterCode) : QString();
            i.en_entrust_price = query.FieldByName(QStringLiteral("en_entrust_price")).AsFloat();
            i.c_entrust_direction = text("c_entrust_direction");
            i.l_entrust_amount = number("l_entrust_amount");
            i.l_busin_amount = number("l_busin_amount");
            i.l_report_serial_no = number("l_report_serial_no");
            i.l_fund_id = number("l_fund_id");
            i.l_asset_id = number("l_asset_id");
            i.c_launch_flag = text("c_launch_flag");
            FWithdrawItems.push_back(i);
        }
    } catch (const std::exception& e) {
        // Items read before the error stay in the list but are not sent, and the next withdraw
        // clears them first.
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    if (FWithdrawItems.empty()) {
        ShowInfoBox(QStringLiteral("没有可撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    ConfirmAndSend(btnConditionWithDraw, QStringLiteral("委托撤销确认"), FAccountMode == 1 ? 610 : 675);
}

}  // namespace orders
