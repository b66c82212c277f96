/*
 * Builds and runs the grid in which one security's order is split over accounts or units, one row
 * for each. BuildTree makes the query, the tree over it and the view, and has to run before
 * LinkGrid and ShowAccountMode, which use them. Edits in a cell go through the link's model to the
 * derived form's edit methods. For sending, the channel and line checks come before the
 * confirmation; TakeSendOutcome then stores the counts and result lines that ShowSendResultsOf
 * turns into messages and into the choice of rows to clear. Loading, UnitsShown and AccountMode
 * are state these steps share.
 */
#include "orders/multiaccount/detailgrid.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/common/unitlevel.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/send/sendentrusts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <random>

#include <exception>

namespace orders::multiaccount {

// Lays a panel over the whole of Client and the grid over the whole panel. Both are children in
// Qt's sense and are deleted with Client, so the caller keeps plain pointers. Client must not have
// a layout yet, because Qt does not replace an existing one.
TKwTreeGrid* BuildDetailGrid(QWidget* Client, TPanel*& Panel)
{
    auto* outer = new QVBoxLayout(Client);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel = new TPanel(Client);
    Panel->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(Panel);
    auto* layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new TKwTreeGrid(Panel);
    grid->setObjectName(QStringLiteral("dbgEntrust"));
    grid->setAlternatingRowColors(true);
    // palette() gives a copy to work on, so the changed colour takes effect only through
    // setPalette.
    QPalette pal = grid->palette();
    pal.setColor(QPalette::AlternateBase, QColor(239, 244, 248));
    grid->setPalette(pal);
    layout->addWidget(grid);
    return grid;
}

// Declares the same fields on both sides, so that the tree can take over the query's columns by
// name. The tree gets one more, its caption column, which has no counterpart in the query.
void AddDetailFields(TKwDataSet& Query, TjwTreeDataSet& Tree, std::span<const TDetailField> Fields)
{
    Tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const TDetailField& f : Fields) {
        // Fields the query does not deliver are declared as internally calculated. They are
        // columns the form fills itself, such as figures typed or worked out in the grid.
        Query.AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                       f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        Tree.AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
        TjwTreeField& tf = Tree.FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    // A starting caption; ShowAccountMode replaces it once the level shown is known.
    Tree.FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("账户");
}

// Adds one node under Root for each record of the query, in record order. RecNo ties the node to
// its record, so the captions and the row data belong together. An empty query adds nothing.
void AddAccountNodes(TKwDataSet& Query, TDBTreeNode* Root, bool Units)
{
    if (Query.IsEmpty())
        return;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        const int fund = Query.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        const int asset = Query.FieldByName(QStringLiteral("l_asset_id")).AsInteger();
        Root->AddStockNode(nullptr, Units ? AssetName(asset, TNameFallback::Code) : FundName(fund, TNameFallback::Code), -1,
                           Query.RecNo());
    }
}

TfrmMultiEntGridBase::TfrmMultiEntGridBase(QWidget* owner) : TfrmBaseDock(owner) { }

namespace {

// The tick's own edits are through.
constexpr int kWmPostTick = gridmsg::PostTick;

}  // namespace

// Posted and not called directly, so the work in event() runs after the handler that is now on the
// stack has returned to the event loop. Qt takes ownership of the event and deletes it.
void TfrmMultiEntGridBase::PostTick()
{
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmPostTick)));
}

bool TfrmMultiEntGridBase::event(QEvent* e)
{
    // The receiving end of PostTick. The tree may have been closed between posting and delivery,
    // hence the check for Active; the event counts as handled either way and does not reach the
    // base class.
    if (e->type() == WindowMessageType(kWmPostTick)) {
        // The tree posts its pending edit once the tick's own edits are through.
        if (kwtrqryEntrust->Active()) {
            kwtrqryEntrust->BeginUpdate();
            kwtrqryEntrust->EndUpdate();
        }
        return true;
    }
    return TfrmBaseDock::event(e);
}

// Creates the parts in the order they depend on each other: the grid, the query and the tree, then
// the fields on both, and only then the link from tree to query. Query and tree are owned by the
// form.
void TfrmMultiEntGridBase::BuildTree(const QString& TreeQueryName, std::span<const TDetailField> Fields,
                                     const QStringList& SumFields)
{
    dbgEntrust = BuildDetailGrid(Client(), pnlMain);
    qryEntrust = new TKwDataSet(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetSyncReq(true);
    qryEntrust->SetCheckFieldExist(false);
    kwtrqryEntrust = new TjwTreeDataSet(this);
    BindRowFields(kwtrqryEntrust);
    kwtrqryEntrust->setObjectName(QStringLiteral("kwtrqryEntrust"));
    kwtrqryEntrust->QueryName = TreeQueryName;
    AddDetailFields(*qryEntrust, *kwtrqryEntrust, Fields);
    kwtrqryEntrust->SetQueryData(qryEntrust);
    kwtrqryEntrust->SetShowSubDataCount(false);
    kwtrqryEntrust->SetNodeCalcType(TNodeCalcType::CTAll);
    // One row per account or unit of the query, captioned as the company shows them.
    kwtrqryEntrust->SetBeginBuildTree([this](TDBTreeNode* Root) { AddAccountNodes(*qryEntrust, Root, UnitsShown); });
    // The handler outlives this call, so it holds its own copy of SumFields. The name is put into
    // upper case before the comparison, which is case-sensitive, so the entries of SumFields have
    // to be upper case to match.
    kwtrqryEntrust->SetOnGetFieldGroupType([SumFields](const QString& name, TColFieldGroupType& kind) {
        if (SumFields.contains(name.toUpper()))
            kind = gtSum;
    });
    // Shows an account's name in place of its number. The text is read as a double first, so that
    // 41.00 still gives account 41, where a strict integer conversion would refuse it. Empty or
    // non-numeric text shows as blank.
    kwtrqryEntrust->FieldByName(QStringLiteral("L_FUND_ID")).OnGetText = [](int, const QString& text) {
        bool ok = false;
        const int id = int(text.toDouble(&ok));
        return text.isEmpty() || !ok ? QString() : FundName(id, TNameFallback::Code);
    };
}

// Connects tree and grid and routes edits to the form. CanEdit decides which cells open for
// editing; OnSetCell answers true when the value was taken. It needs the objects BuildTree
// created.
void TfrmMultiEntGridBase::LinkGrid(const std::function<bool(int Row, int Column)>& CanEdit)
{
    link_ = new TKwGridTreeEx(kwtrqryEntrust, this);
    link_->OnlyClickIconToExpan = false;
    link_->SetDbgridEh(dbgEntrust);
    link_->Model()->CanEditCell = CanEdit;
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        // The row given is a position among the visible nodes, not a record number, so it has to
        // be resolved through the tree. Collapsing a node moves the rows below it.
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(row);
        if (!node || !node->RowData)
            return false;
        if (column == ColumnOf("C_CHECK")) {
            // A check box may report either a check state or a plain bool. Qt::Checked is 2, while
            // true converts to 1, so both forms are tested.
            ClickCheck(node->RowData, value.toInt() == Qt::Checked || value.toBool());
            return true;
        }
        // A failure in the edit methods is shown as a message and the edit is refused. Left
        // uncaught, the exception would travel up into Qt's event handling, which does not support
        // that.
        try {
            if (column == ColumnOf("EN_AMOUNT"))
                return EditAmount(node->RowData, value.toString());
            if (column == ColumnOf("en_entrust_price"))
                return EditPrice(node->RowData, value.toString());
            if (column == ColumnOf("C_PRICE_TYPE"))
                return EditPriceType(node->RowData, value.toString());
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
        return false;
    };
}

// Reads the company's account mode and whether units are shown, then fits the captions to it.
// UnitsShown is looked up by the tree's build callback at build time, so this has to run before
// the tree is built for the row captions to match.
void TfrmMultiEntGridBase::ShowAccountMode()
{
    AccountMode = GetCompanyAccountMode();
    UnitsShown = UnitLevelShown();
    const bool one = !UnitsShown;
    F("en_asset_value")->DisplayLabel = one ? QStringLiteral("账户净值") : QStringLiteral("单元净值");
    kwtrqryEntrust->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel =
        one ? QStringLiteral("账户") : QStringLiteral("单元");
    // With account rows, the tree column already names the account and a second column would
    // repeat it. With unit rows, this column tells which account a unit belongs to.
    SetColumnVisible("L_FUND_ID", !one);
}

void TfrmMultiEntGridBase::SetColumnVisible(const char* Field, bool On)
{
    dbgEntrust->setColumnHidden(ColumnOf(Field), !On);
}

// Formats a footer total by column. The total arrives as shown text, so the separators go before
// it is parsed, and text that is not a number is returned without them. A total of 1234.5 in
// EN_BALANCE becomes 1,234.500 with a price step of 0.001 and 1,234.50 with other steps; columns
// not named below are shown as whole numbers.
QString TfrmMultiEntGridBase::FooterFigure(int Column, double Step) const
{
    Qt::Alignment align;
    const QString text = RemoveCommas(link_->OwnFooterCell(Column, align));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return text;
    const auto is = [this, Column](const char* f) { return ColumnOf(f) == Column; };
    if (is("EN_BALANCE") && FloatEqual(Step, 0.001))
        return FormatFloatMask(v, u"#,##0.000");
    if (is("EN_BALANCE") || is("EN_ENABLE_BALANCE") || is("en_asset_value"))
        return FormatFloatMask(v, u"#,##0.00");
    return FormatFloatMask(v, u"#,##0");
}

// At is an index into PriceTypeKeys, and a negative one means that no price type is chosen, which
// clears both the text and the key. Otherwise only the key is stored here and the shown text is
// left to the caller. True means a market price type, the same flag on which TypedPriceFault
// refuses a typed price.
bool TfrmMultiEntGridBase::TakePriceTypeKey(TTreeRowData* Row, int At, const QString& Market, const QString& Direction)
{
    if (At < 0) {
        SetText(Row, "C_PRICE_TYPE", QString());
        SetText(Row, "C_PRICE_TYPE_KEY", QString());
        return false;
    }
    SetText(Row, "C_PRICE_TYPE_KEY", PriceTypeKeys.at(At));
    QString flag;
    // Only the part of the key before the first bar is the price type that the lookup takes.
    GetDirectionDetailFlag(Market, Direction, PriceTypeKeys.at(At).section(QLatin1Char('|'), 0, 0), flag);
    return flag == u"1";
}

// Brings the stored results back to nothing sent. Without it, lines and counts of an earlier send
// could be reported for the next one.
void TfrmMultiEntGridBase::ClearSendResults()
{
    LastErrorCode = 0;
    LastErrorText.clear();
    SuccessLines.clear();
    FailureLines.clear();
    StatusLines.clear();
    SuccessCount = FailureCount = 0;
}

// Copies the outcome for ShowSendResultsOf. StatusLines is not among the fields set here, so it
// has to be filled separately before a partly accepted send is reported.
void TfrmMultiEntGridBase::TakeSendOutcome(const orders::TQuietResult& Out)
{
    LastErrorCode = Out.ErrCode;
    LastErrorText = Out.ErrMsg;
    SuccessLines = Out.Accepted;
    FailureLines = Out.Rejected;
    SuccessCount = Out.AcceptedCount;
    FailureCount = Out.RejectedCount;
}

// A source set in RandomSource takes precedence, which makes the draws repeatable. Otherwise the
// numbers run from 0 to 49999, both ends included.
std::function<int()> TfrmMultiEntGridBase::RandomDraw() const
{
    if (RandomSource)
        return RandomSource;
    // Held through a shared pointer because std::function copies its callable. Copies then draw on
    // from one sequence, where a generator held by value would have each copy repeat the same
    // numbers.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] { return std::uniform_int_distribution<int>(0, 49999)(*generator); };
}

// Stops W from repainting while the guard lives, so that a run of changes shows as one. W has to
// outlive the guard.
TfrmMultiEntGridBase::TDrawingPaused::TDrawingPaused(QWidget* W) : w_(W)
{
    w_->setUpdatesEnabled(false);
}

// Switches updates on outright instead of restoring an earlier state, so guards on the same widget
// must not be nested.
TfrmMultiEntGridBase::TDrawingPaused::~TDrawingPaused()
{
    w_->setUpdatesEnabled(true);
    w_->update();
}

// Writes each row's channel, broker, holder and seat for the given market and unticks the rows for
// which Reason returns a text. An empty reason means the row can trade. The rows left out are then
// shown in one list, which is also kept in LastSettingList. CheckSendLines relies on the channel
// and holder stored here.
void TfrmMultiEntGridBase::CheckChannels(const QString& Market, const QString& ExtraKey,
                                         const std::function<QString(const QString& Channel, const QString& Holder)>& Reason)
{
    LastSettingList.clear();
    if (!kwtrqryEntrust->Active())
        return;
    QStringList list;
    {
        // Marks the changes below as the form's own and not the user's. The rollback restores the
        // earlier value even if a lookup throws.
        const QScopedValueRollback<bool> loading(Loading, true);
        const TTreePass pass(*kwtrqryEntrust, true);
        for (TTreeRowData* r : Rows()) {
            const int fund = int(Value(r, "L_FUND_ID"));
            TFundChannelAndHolder h;
            GetFundChannelAndHolder(fund, Market, ExtraKey, h);
            SetText(r, "vc_broker_channel", h.ChannelNo);
            SetText(r, "vc_broker_no", h.BrokerNo);
            SetText(r, "VC_HOLDER_ID", h.StockholderId);
            SetText(r, "VC_SEAT_ID", h.Seat);
            const QString reason = Reason(h.ChannelNo, h.StockholderId);
            if (reason.isEmpty())
                continue;
            SetChecked(r, false);
            const QString id = QString::number(fund);
            // With unit rows, an account can come up many times, but it is listed once. The lines
            // read name, reason and account id, so the id is section 2 counting from zero. The
            // unticking above has already been done for each of its rows.
            const bool listed = std::any_of(list.cbegin(), list.cend(),
                                            [&](const QString& line) { return line.section(QLatin1Char('|'), 2, 2) == id; });
            if (!listed)
                list << FundName(fund, TNameFallback::Code) + QLatin1Char('|') + reason + QLatin1Char('|') + id;
        }
    }
    // Outside the block, so the tree pass and the Loading mark have ended before a modal dialog
    // starts its own event loop.
    LastSettingList = list;
    if (!list.isEmpty())
        ShowErrorDlg(QStringLiteral("账户未设置信息"), QStringLiteral("账户|100|1^信息|250|1"), list, 2,
                     QStringLiteral("提示信息"), 350, QString(), false, false, QString(), 0);
}

// Returns 0 when the order may go and -1 when it may not. Faults in lot, channel or holder refuse
// it outright; a shortage of money or holdings is put to the user as a question. Checking stops at
// the first row at fault, so one message is shown at a time. Unticked rows and rows without an
// amount are passed over.
int TfrmMultiEntGridBase::CheckSendLines(const std::vector<TTreeRowData*>& Lines, int Unit, bool IsBuy,
                                         const QString& Direction)
{
    QString text;
    int result = 0;
    {
        const TTreePass pass(*kwtrqryEntrust, true);
        for (TTreeRowData* r : Lines) {
            if (!IsChecked(r) || !(Value(r, "EN_AMOUNT") > 0))
                continue;
            const QString fund = QStringLiteral("账户[") + FundName(int(Value(r, "L_FUND_ID")), TNameFallback::Code) +
                                 QLatin1Char(']');
            // With a lot of 100, an amount of 250 leaves 50 and is refused, while 300 passes. A
            // Unit of 0 or less switches the check off and also keeps the remainder from dividing
            // by zero.
            if (Unit > 0 && qint64(Value(r, "EN_AMOUNT")) % Unit != 0)
                text = RowLabel(r) + QStringLiteral("委托数量必须为%1的整数倍!").arg(Unit);
            else if (Text(r, "vc_broker_channel").isEmpty())
                text = fund + QStringLiteral("未设置交易通道");
            else if (Text(r, "VC_HOLDER_ID").isEmpty())
                text = fund + QStringLiteral("未设置股东");
            if (!text.isEmpty()) {
                result = -1;
                break;
            }
        }
        // The softer check runs only when no row was refused, so the user is not asked about an
        // order that could not go anyway. It goes over all rows of the grid, not just Lines.
        if (result == 0)
            for (TTreeRowData* r : Rows()) {
                if (!IsChecked(r) || qint64(Value(r, "EN_AMOUNT")) <= 0)
                    continue;
                const QString& d = Direction;
                // Buys are measured in money against the available balance. Sells, and also
                // directions T and U whatever IsBuy says, are measured in quantity against
                // EN_ENABLE_SALE, and the message names the quantity that falls short.
                if (IsBuy && d != u"T" && d != u"U") {
                    if (FloatGreater(Value(r, "EN_BALANCE"), Value(r, "EN_ENABLE_BALANCE")))
                        text = RowLabel(r) + QStringLiteral("委托金额超过可用金额[") + ShownText(r, "EN_ENABLE_BALANCE") +
                               QLatin1Char(']');
                } else if (FloatGreater(Value(r, "EN_AMOUNT"), Value(r, "EN_ENABLE_SALE"))) {
                    const QString what = d == u"T"   ? QStringLiteral("委托数量超过可质押数量")
                                         : d == u"U" ? QStringLiteral("委托数量超过可转回数量")
                                                     : QStringLiteral("委托数量超过可卖数量");
                    text = RowLabel(r) + what + QLatin1Char('[') + ShownText(r, "EN_ENABLE_SALE") + QLatin1Char(']');
                }
                if (!text.isEmpty()) {
                    result = -2;
                    break;
                }
            }
    }
    // The boxes are opened after the tree pass has ended. The value -2 stays inside this method: a
    // yes turns it into 0 and a no into -1.
    if (result == -1)
        ShowMessageBox(text, QStringLiteral("提示"));
    else if (result == -2)
        result = ShowYesNoBox(2, text, QStringLiteral("提示")) ? 0 : -1;
    return result;
}

// Returns the message for a typed price that cannot be taken, or an empty string when it can.
// Price is written in both cases, so the caller must look at the message before using it.
QString TfrmMultiEntGridBase::TypedPriceFault(TTreeRowData* Row, const QString& Typed, const QString& Market,
                                              const QString& Direction, double& Price) const
{
    bool ok = true;
    // Separators are removed first, so 1,234.50 reads as 1234.5. Empty text does not convert and
    // is reported as a wrong price.
    Price = RemoveCommas(Typed).trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("请输入正确的委托价格！");
    QString flag;
    GetDirectionDetailFlag(Market, Direction, Text(Row, "C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0), flag);
    return flag == u"1" ? QStringLiteral("市价委托的委托价格不能修改！") : QString();
}

// Tests a price against the day's limits, with two ways of saying no. If the system parameter
// allows asking, true means the user declined to go on. If not, Message receives the refusal and
// the result is false, so the caller has to check both. Message must come in empty, or a declined
// question would go unnoticed.
bool TfrmMultiEntGridBase::PriceLimitDeclined(double Step, double DownLimit, double UpLimit, double Price, QString& Message)
{
    const bool ask = GetSysParameterText(10124, QStringLiteral("1")).trimmed() == u"1";
    const auto limit = [&](double l, const QString& question, const QString& refusal) {
        // Shows the limit with as many decimals as the price step has.
        const QString shown = FormatWithSameDecimals(Step, l);
        if (!ask) {
            Message = refusal + shown + QLatin1Char(']');
            return true;
        }
        return !ShowYesNoBox(2, question + shown + QStringLiteral("],是否继续？"), QStringLiteral("提示"));
    };
    bool dropped = false;
    // A limit of 0 or less counts as not set. Reaching a limit is allowed and only passing it is
    // stopped: with a lower limit of 9.00, a price of 9.00 goes through and 8.95 does not.
    if (DownLimit > 0 && FloatGreater(DownLimit, Price))
        dropped = limit(DownLimit, QStringLiteral("委托价格已经低于跌停价格["), QStringLiteral("委托价格不得低于跌停价格["));
    else if (UpLimit > 0 && FloatGreater(Price, UpLimit))
        dropped = limit(UpLimit, QStringLiteral("委托价格已经超过涨停价格["), QStringLiteral("委托价格不得超过涨停价格["));
    return dropped && Message.isEmpty();
}

// A single order is confirmed as text, several as a table. The two callbacks are invoked only in
// their own branch, so the text or the rows are put together just when needed. Callers may go on
// only when the result is true.
bool TfrmMultiEntGridBase::ConfirmSend(size_t Count, const std::function<QString()>& SingleText,
                                       const std::function<orders::TConfirmRows(QString& Title)>& Rows,
                                       const QString& Columns)
{
    if (Count == 1)
        return ShowEntrustConfirm(SingleText(), 1, QString(), false, QStringLiteral("委托确认"));
    QString title;
    // Rows also fills title, so it has to run before the dialogs below read it.
    const orders::TConfirmRows rows = Rows(title);
    // The account mode decides which columns follow the caller's own: the account alone in mode 1,
    // account and unit in modes 2 and 3. The rows have to be built with matching parts.
    if (AccountMode == 1)
        return ShowErrorDlg(title, Columns + QStringLiteral("^账户|65|1"), rows.Rows, 1, QStringLiteral("委托确认"), 515,
                            QString(), false, true, QString(), 0);
    if (AccountMode == 2 || AccountMode == 3)
        return ShowErrorDlg(title, Columns + QStringLiteral("^账户|70|1^单元|70|1"), rows.Rows, 1,
                            QStringLiteral("委托确认"), 595, QString(), false, true, QString(), 0);
    return true;
}

// Reports the stored outcome and clears what was accepted. Returns 0 when everything went through,
// -1 when nothing did and -2 when only a part did. Rows that failed keep their entries, so the
// user can correct them and send again.
int TfrmMultiEntGridBase::ShowSendResultsOf(
    size_t Sent, const std::function<QString(int Kind, bool Units)>& SingleText, const TSentSecurity& Security,
    const std::function<void()>& ClearAll,
    const std::function<void(const QSet<QString>& Accepted, bool Units)>& ClearAccepted)
{
    // With neither an accepted nor a rejected order there is nothing to list, so the error text of
    // the send itself is shown and the grid is left as it was.
    if (SuccessCount <= 0 && FailureCount <= 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + LastErrorText, QStringLiteral("提示"));
        return -1;
    }
    const bool units = AccountMode != 1;
    if (Sent == 1) {
        if (SuccessCount == 1) {
            // ShowResults suppresses just the message. The clearing below happens regardless,
            // because the order has been placed.
            if (ShowResults)
                ShowEntrustConfirm(SingleText(1, units), 2, QStringLiteral("下达成功"), false, QStringLiteral("信息提示"),
                                   false);
            ClearAll();
            return 0;
        }
        ShowEntrustConfirm(SingleText(2, units), 3, QStringLiteral("下达失败"), false, QStringLiteral("信息提示"), false);
        return -1;
    }
    QString head;
    {
        // The stock entry belongs to the store, so it is used only while the reference is held,
        // and the block gives that up before a dialog opens. If the store or the stock is not
        // there, the name handed in by the caller is used.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(Security.InterCode) : nullptr;
        head = DirectionName(Security.MarketNo, Security.Direction) + (s ? GbkDecode(s->Name) : Security.StockName) +
               QLatin1Char('[') + Security.ReportCode + QLatin1Char(']');
    }
    // Failures carry the extra message column, so a mixed result uses these columns for its
    // accepted lines too.
    const QString failColumns = units ? QStringLiteral("单元|75|1^委托序号|65|2^委托批号|65|2^提示信息|210|1")
                                      : QStringLiteral("账户|75|1^委托序号|65|2^委托批号|65|2^提示信息|210|1");
    // Reached only when several orders were sent. With no failure, all rows can be cleared at once
    // without consulting StatusLines.
    if (FailureCount == 0) {
        if (ShowResults)
            ShowErrorDlg(head + QStringLiteral("成功，共%1笔下达成功。").arg(SuccessCount),
                         units ? QStringLiteral("单元|130|1^委托序号|130|2^委托批号|130|2")
                               : QStringLiteral("账户|130|1^委托序号|130|2^委托批号|130|2"),
                         SuccessLines, 2, QStringLiteral("信息提示"), 400, QString(), false, false, QString(), 0);
        ClearAll();
        return 0;
    }
    if (SuccessCount == 0) {
        if (ShowResults)
            ShowErrorDlg(head + QStringLiteral("失败，共%1笔下达失败。").arg(FailureCount), failColumns, FailureLines, 3,
                         QStringLiteral("信息提示"), 430, QString(), false, false, QString(), 0);
        return -1;
    }
    if (ShowResults)
        ShowErrorDlg(head + QStringLiteral("部分失败，共%1笔下达成功, %2笔下达失败。").arg(SuccessCount).arg(FailureCount),
                     failColumns, FailureLines + SuccessLines, 3, QStringLiteral("信息提示"), 430, QString(), false, false,
                     QString(), 0);
    // The accepted accounts are cleared whatever the setting: kept, a second "确定" would send
    // their orders again.
    QSet<QString> accepted;
    // A status line starts with the row's name and ends with its result. A line such as A01|成功
    // puts A01 into the set, while other endings are passed over. ClearAccepted is told whether
    // these names are units or accounts.
    for (const QString& line : StatusLines)
        if (line.endsWith(QStringLiteral("|成功")))
            accepted << line.section(QLatin1Char('|'), 0, 0);
    ClearAccepted(accepted, units);
    return -2;
}

}  // namespace orders::multiaccount
