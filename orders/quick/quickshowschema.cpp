/*
 * Runs a modal picker over stored schemas: the constructor builds the controls and the query,
 * loads the rows, and the caller collects the ticked ids once the dialog was confirmed. The
 * query's rows are the shared state. The grid model draws them, a tick is written into their
 * c_check field, and the ids are gathered by reading that field back. Name and market are filled
 * in after loading from the StockInfo cache.
 */
#include "orders/quick/quickshowschema.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/refnames.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace orders {

namespace {

// Closes each item of the query condition, the last one included.
const QChar kSep(0x01);

// The picker's columns; the rest hidden. The tick is the rows' stored "1"/"0".
const TDataGridColumn kColumns[] = {
    {.field = "c_check", .title = "选择", .width = 36},
    {.field = "vc_rapid_no", .title = "方案编号", .width = 70},
    {.field = "vc_inter_code", .title = "证券代码", .width = 70},
    {.field = "vc_stock_name", .title = "证券名称", .width = 80},
    {.field = "c_entrust_direction", .title = "委托方向", .width = 70},
};

// Decodes a GBK text of the stock cache; a null pointer gives an empty string.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

}  // namespace

// Only the two kinds reach the condition.
TfrmShowSchema::TfrmShowSchema(QWidget* owner, const QString& RapidType)
    : TKwForm(owner), rapidType_(RapidType == u"2" ? RapidType : QStringLiteral("1"))
{
    // The controls come first, because OpenSchemas uses the query, its fields and the grid made
    // there.
    setupUi();
    OpenSchemas();
}

void TfrmShowSchema::setupUi()
{
    setObjectName(QStringLiteral("frmShowSchema"));
    SetCaption(QStringLiteral("显示方案"));
    SetClientSize(369, 355);
    QWidget* c = Client();
    lblTitle = new QLabel(QStringLiteral("以下是已经被隐藏的方案，请选择："), c);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(8, 6, 353, 18);
    qryShowChema = new TKWQuery(this);
    qryShowChema->setObjectName(QStringLiteral("qryShowChema"));
    qryShowChema->SetSyncReq(true);
    // Three fields are the client's own: the tick, the name and the market.
    qryShowChema->SetCheckFieldExist(false);
    qryShowChema->AddField(QStringLiteral("c_check"), kwfield::ftString, 1);
    qryShowChema->AddField(QStringLiteral("vc_rapid_no"), kwfield::ftString, 32);
    qryShowChema->AddField(QStringLiteral("l_rapid_id"), kwfield::ftInteger);
    qryShowChema->AddField(QStringLiteral("l_operator_no"), kwfield::ftInteger);
    qryShowChema->AddField(QStringLiteral("vc_inter_code"), kwfield::ftString, 30);
    qryShowChema->AddField(QStringLiteral("vc_stock_name"), kwfield::ftString, 32);
    qryShowChema->AddField(QStringLiteral("c_entrust_direction"), kwfield::ftString, 1);
    // Not among the picker's columns, but needed in the row: the direction's name is looked up by
    // market and direction together.
    qryShowChema->AddField(QStringLiteral("c_market_no"), kwfield::ftString, 1);
    dbgShowSchema = new QTableView(c);
    dbgShowSchema->setObjectName(QStringLiteral("dbgShowSchema"));
    dbgShowSchema->setGeometry(8, 28, 353, 286);
    dbgShowSchema->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgShowSchema->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgShowSchema->setSortingEnabled(true);
    dbgShowSchema->verticalHeader()->hide();
    model_ = new TDataGridModel(qryShowChema, this);
    model_->SetShowByKind(false);
    // The security by its exchange code and the direction by its name.
    model_->Text = [this](int Row, const QString& Field, const QString& Stored) -> std::optional<QString> {
        const QString v = Stored.trimmed();
        if (IsField(Field, "VC_INTER_CODE")) {
            // Changes the drawn text only; the row keeps its stored code. Without the cache, or
            // for a code it lacks, the stored code is shown.
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            const RStockinfo* s = stocks.get() ? stocks->GetStock(v) : nullptr;
            return s ? Text(s->ReportCode).trimmed() : v;
        }
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return DirectionName(model_->Raw(Row, QLatin1StringView("c_market_no")).trimmed(), v);
        return std::nullopt;
    };
    model_->TickField = QStringLiteral("C_CHECK");
    model_->TickStored = true;
    // The handler receives the wanted state while ToggleRow only flips, so a call for the state
    // the row already has is dropped. Without the test it would undo the tick.
    model_->OnTick = [this](int Row, bool On) {
        if (model_->IsTicked(Row) != On)
            ToggleRow(Row);
    };
    InstallColumns(dbgShowSchema, model_, kColumns);
    // The tick in the skin's pictures.
    InstallSkinTicks(dbgShowSchema);
    btnOK = new QPushButton(QStringLiteral("确认"), c);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(200, 322, 75, 25);
    btnCancel = new QPushButton(QStringLiteral("取消"), c);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(286, 322, 75, 25);
    // ShowHiddenSchemas tells a confirmed pick from a cancelled one by these results.
    SetModalResult(btnOK, mrOk);
    SetModalResult(btnCancel, mrCancel);
}

// Gives the field's position, as TextAt and the row texts' Set take it, or -1 for a name the query
// does not have.
int TfrmShowSchema::ColumnOf(const char* Name) const
{
    TKwField* f = qryShowChema->FindField(QLatin1String(Name));
    return f ? f->Index() : -1;
}

void TfrmShowSchema::OpenSchemas()
{
    QString op;
    GetOperatorNo(op);
    qryShowChema->Close();
    qryShowChema->SetSQLText(QString());
    qryShowChema->SetQueryName(QStringLiteral("QuickEntrustShowSchema"));
    // For operator 2 and kind "1" this reads l_operator_no=2, 0x01, c_rapid_type='1', 0x01.
    qryShowChema->SetQueryCondition(QStringLiteral("l_operator_no=") + op.trimmed() + kSep +
                                    QStringLiteral("c_rapid_type='") + rapidType_ + QStringLiteral("'") + kSep);
    try {
        qryShowChema->Open();
    } catch (const KwError& e) {
        // This still runs inside the constructor, so the dialog appears after the message, without
        // loaded rows. ToggleRow and CheckedIds test Active() for that case.
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    dbgShowSchema->setUpdatesEnabled(false);
    const int check = ColumnOf("c_check"), name = ColumnOf("vc_stock_name"), market = ColumnOf("c_market_no");
    const int inter = ColumnOf("vc_inter_code");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // Each row starts unticked. A code the cache lacks gets an empty name and market, so these two
    // fields hold cache values or nothing.
    qryShowChema->ModifyRows([&](int row, TKwRowTexts& t) {
        t.Set(check, QStringLiteral("0"));
        const RStockinfo* s = stocks.get() ? stocks->GetStock(qryShowChema->TextAt(row, inter).trimmed()) : nullptr;
        t.Set(name, s ? Text(s->Name).trimmed() : QString());
        t.Set(market, s ? Text(s->Market).trimmed() : QString());
    });
    qryShowChema->First();
    dbgShowSchema->setUpdatesEnabled(true);
}

void TfrmShowSchema::ToggleRow(int Row)
{
    if (!qryShowChema->Active() || qryShowChema->IsEmpty() || Row < 0 || Row >= qryShowChema->RecordCount())
        return;
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The query's current record
    // stays on the toggled row.
    qryShowChema->SetRecNo(Row + 1);
    TKwField& f = qryShowChema->FieldByName(QStringLiteral("c_check"));
    // Any text other than "1" counts as off, an empty one included, so toggling such a row ticks
    // it.
    const bool on = f.AsString().trimmed() != u"1";
    qryShowChema->Edit();
    f.SetValue(on ? QStringLiteral("1") : QStringLiteral("0"));
    qryShowChema->Post();
    dbgShowSchema->viewport()->update();
}

// Reads by row index, so the current record does not move. A query that is not open and one with
// nothing ticked both give an empty list.
QStringList TfrmShowSchema::CheckedIds()
{
    QStringList ids;
    if (!qryShowChema->Active())
        return ids;
    const int check = ColumnOf("c_check"), id = ColumnOf("l_rapid_id");
    dbgShowSchema->setUpdatesEnabled(false);
    for (int r = 0; r < qryShowChema->RecordCount(); ++r)
        if (qryShowChema->TextAt(r, check).trimmed() == u"1")
            ids << qryShowChema->TextAt(r, id).trimmed();
    dbgShowSchema->setUpdatesEnabled(true);
    return ids;
}

// An empty list means the dialog was confirmed with nothing ticked, which a caller must keep apart
// from nullopt. The ids are taken while the dialog and its query still exist.
std::optional<QStringList> ShowHiddenSchemas(QWidget* Owner, const QString& RapidType)
{
    TfrmShowSchema dialog(Owner, RapidType);
    if (dialog.exec() != mrOk)
        return std::nullopt;
    return dialog.CheckedIds();
}

}  // namespace orders
