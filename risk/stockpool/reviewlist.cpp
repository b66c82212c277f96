// The review lists shared by the stock pool desk and the dimension window.
#include "risk/stockpool/reviewlist.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmdelstockcascade.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/stockfilerec.h"

#include <QTableView>

namespace risk {

namespace {

// Picks the text by position, counting from 1: with four texts, "2" gives the second. Other
// values, among them "01", "0" and an empty string, come back unchanged, so an unknown code stays
// visible.
QString CodeText(const QString& Value, std::initializer_list<const char*> Texts)
{
    const int i = Value.toInt();
    return Value.size() == 1 && i >= 1 && i <= int(Texts.size()) ? QString::fromUtf8(Texts.begin()[i - 1]) : Value;
}

QString FieldText(TKwDataSet* Set, const char* Name)
{
    return Set->FieldByName(QString::fromLatin1(Name)).AsString();
}

}  // namespace

QString ReviewInputFlagText(const QString& Value)
{
    return CodeText(Value, {"增加", "删除", "修改", "注销"});
}

QString ReviewCheckFlagText(const QString& Value)
{
    return CodeText(Value, {"未复核", "复核通过", "复核拒绝", "无效"});
}

// Builds the grid model for a review list: colours by decision, texts for codes, and ticks that
// are stored in the data. The functions keep a plain pointer to the model, which works because the
// model itself holds them.
TDataGridModel* MakeReviewListModel(TKwDataSet* DataSet, QColor RefusedColour, QObject* Parent, TReviewCellText CellText)
{
    auto* model = new TDataGridModel(DataSet, Parent);
    model->SetShowByKind(false);
    if (!CellText)
        CellText = PoolCellText;
    model->Colour = [model, RefusedColour](int Row) {
        const QString flag = ReviewValue(model, Row, "c_check_flag");
        return flag == QLatin1String("2")   ? QColor(Qt::darkGreen)
               : flag == QLatin1String("3") ? RefusedColour
               : flag == QLatin1String("4") ? QColor(128, 128, 128)
                                            : QColor(Qt::black);
    };
    // The two flag columns and a batch number of "0" are settled before CellText is asked; it gets
    // the remaining cells, with the field name in lower case.
    model->Text = [CellText](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "C_INPUT_FLAG"))
            return ReviewInputFlagText(Value);
        if (IsField(Field, "C_CHECK_FLAG"))
            return ReviewCheckFlagText(Value);
        if (IsField(Field, "L_BATCH_NO") && Value == QLatin1String("0"))
            return QString();  // a request made alone
        return CellText(Field.toLower(), Value);
    };
    // The tick is "0" in "Selected", on undecided rows only; it is written to the row of the
    // request, wherever the list's current row is.
    model->TickField = QStringLiteral("Selected");
    model->TickStored = true;
    // Both tests are needed: a decided row shows no tick even if its "Selected" still holds "0".
    model->TickedOf = [model](int Row) {
        return ReviewValue(model, Row, "Selected") == QLatin1String("0") && ReviewUndecided(model, Row);
    };
    model->Tickable = [model](int Row) { return ReviewUndecided(model, Row); };
    model->OnTick = [model](int Row, bool On) {
        TKwDataSet* ds = model->DataSet();
        // If the request is no longer in the data set, the tick is dropped without a write.
        if (!ds->Locate(QStringLiteral("l_input_no"), ReviewValue(model, Row, "l_input_no")))
            return;
        ds->Edit();
        ds->FieldByName(QStringLiteral("Selected")).SetValue(On ? QStringLiteral("0") : QStringLiteral("1"));
        ds->Post();
    };
    return model;
}

// Returns the stored code, not the text shown, so comparisons such as "1" for undecided do not
// depend on the display.
QString ReviewValue(const TDataGridModel* Model, int Row, const char* Field)
{
    return Model->Raw(Row, QLatin1StringView(Field));
}

bool ReviewUndecided(const TDataGridModel* Model, int Row)
{
    return ReviewValue(Model, Row, "c_check_flag") == QLatin1String("1");
}

// Ticked receives the present state and returns the new one, so one loop serves several commands:
// returning true ticks the undecided rows, false clears them, and the negated argument inverts
// them. Decided rows are left as they are.
void SetUndecidedTicks(TKwDataSet* List, const std::function<bool(bool)>& Ticked)
{
    if (!List->Active())
        return;
    const TKwBookmark kept = List->GetBookmark();
    List->BeginUpdate();
    for (List->First(); !List->Eof(); List->Next())
        if (FieldText(List, "c_check_flag") == QLatin1String("1")) {
            const bool ticked = FieldText(List, "Selected") == QLatin1String("0");
            List->Edit();
            List->FieldByName(QStringLiteral("Selected"))
                .SetValue(Ticked(ticked) ? QStringLiteral("0") : QStringLiteral("1"));
            List->Post();
        }
    // Goes back to the former row before updates resume, so the walk through the list does not
    // leave the user on another row.
    List->GotoBookmark(kept);
    List->EndUpdate();
}

// Collects the ticked undecided requests, or the current row if there are none, and asks the back
// office which requests must be decided with them. If that brings in more, the user has to confirm
// the full list. An empty result means that nothing is to be decided; otherwise Free stays open on
// the rows found.
QStringList ChooseReviewRequests(QWidget* Owner, TKwDataSet* List, QTableView* Grid, TKWQuery* Free, bool Pass)
{
    if (!List->Active() || List->IsEmpty())
        return {};
    QStringList batches, numbers;
    // A batch number stands for its whole batch, so the request number is kept only for a request
    // made alone: batch "0" with input 57 adds "57" to numbers, batch "812" adds "812" to batches.
    const auto take = [&] {
        const QString batch = FieldText(List, "l_batch_no").trimmed();
        const QString number = QString::number(List->FieldByName(QStringLiteral("l_input_no")).AsInteger());
        const bool single = batch.isEmpty() || batch == QLatin1String("0");
        (single ? numbers : batches) << (single ? number : batch);
    };
    int chosen = 0;
    for (List->First(); !List->Eof(); List->Next())
        if (FieldText(List, "Selected") == QLatin1String("0") && FieldText(List, "c_check_flag") == QLatin1String("1")) {
            take();
            ++chosen;
        }
    if (chosen == 0) {
        const QModelIndex current = Grid->currentIndex();
        // The cast is unchecked, so the grid must have a TDataGridModel set directly, without a
        // proxy model in between.
        const auto* model = static_cast<const TDataGridModel*>(Grid->model());
        if (!current.isValid() || !ReviewUndecided(model, current.row()) ||
            !List->Locate(QStringLiteral("l_input_no"), ReviewValue(model, current.row(), "l_input_no"))) {
            ShowMessageBox(QStringLiteral("请先选择需要复核的记录."), QStringLiteral("提示"));
            return {};
        }
        take();
        chosen = 1;
    }
    // Two ticked requests of one batch have entered its number twice.
    batches.removeDuplicates();
    // Whole numbers only, bound by the back office.
    const auto numbersOf = [](const QStringList& Items) {
        QStringList out;
        for (const QString& item : Items)
            if (bool ok = false; item.trimmed().toLongLong(&ok), ok)
                out << QString::number(item.trimmed().toLongLong());
        return out.join(QLatin1Char(','));
    };
    Free->Close();
    Free->SetQueryName(Pass ? QStringLiteral("STOCKPOOL_SameBatchStock_Allow")
                            : QStringLiteral("STOCKPOOL_SameBatchStock_Refuse"));
    // Batch 812 with single requests 57 and 58 gives "batch_nos=812" and "input_nos=57,58", parted
    // by the character with code 1. Either list may be empty, but its name is still sent.
    Free->SetQueryCondition(QStringLiteral("batch_nos=") + numbersOf(batches) + QChar(1) + QStringLiteral("input_nos=") +
                            numbersOf(numbers));
    Free->Open();
    QStringList lines, reviewNumbers;
    for (Free->First(); !Free->Eof(); Free->Next()) {
        QString batch = FieldText(Free, "l_batch_no").trimmed();
        if (batch.isEmpty() && !Pass)
            batch = QStringLiteral("N/A");
        const QString number = QString::number(Free->FieldByName(QStringLiteral("l_input_no")).AsInteger());
        QString name;
        GetStockName(FieldText(Free, "vc_inter_code"), name);
        // The order of these six parts is what the cascade dialog receives as one line, so a
        // change here has to be matched there.
        lines << QStringList{batch,
                             number,
                             FieldText(Free, "c_input_flag") == QLatin1String("1") ? QStringLiteral("增加")
                                                                                   : QStringLiteral("删除"),
                             name,
                             FieldText(Free, "vc_trade_name"),
                             FieldText(Free, "vc_operator_name")}
                     .join(QLatin1Char('|'));
        reviewNumbers << number;
    }
    // One ticked request whose batch holds three brings back 3 rows against 1 chosen, so the user
    // sees the full list first. With no extra rows there is no question, and a cancel here decides
    // nothing.
    if (Free->RecordCount() > chosen) {
        TfrmDelStockCascade dialog(Owner);
        dialog.SetBatchCheck(lines);
        if (dialog.exec() != mrOk)
            return {};
    }
    return reviewNumbers;
}

// Turns the requests in Free into engine records filed under their pools, and keeps each request's
// number and operator with its record.
void ReviewRecords(TKwDataSet* Free, TStockFileRecManager& Records)
{
    for (Free->First(); !Free->Eof(); Free->Next()) {
        const QString serial = QString::number(Free->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
        TStockFileRec* rec = Records.AddRecord(serial);
        rec->SerialId = serial;
        rec->InterCode = FieldText(Free, "vc_inter_code");
        rec->StockPower = FieldText(Free, "en_stock_power");
        rec->Memo = FieldText(Free, "vc_memo");
        rec->OperatorNo = int(Free->FieldByName(QStringLiteral("l_operator_no")).AsInteger());
        rec->InputNo = Free->FieldByName(QStringLiteral("l_input_no")).AsInteger();
        const QString flag = FieldText(Free, "c_input_flag");
        // Flags "1", "2" and "3" keep their number as the mode; a different flag becomes 0.
        rec->OpMode = flag == QLatin1String("1") ? 1 : flag == QLatin1String("3") ? 3 : flag == QLatin1String("2") ? 2 : 0;
    }
}

// Spreads the request numbers over as many rows as the 64 character text needs. Nine-digit numbers
// fit six to a row, 59 characters with commas, so eight of them make two rows. An empty list gives
// no rows.
std::vector<RIN_STOCKPOOLSTOCK> DecisionRows(const QStringList& Numbers, bool Pass, const QString& TradeType)
{
    QString op;
    GetOperatorNo(op);
    std::vector<RIN_STOCKPOOLSTOCK> rows;
    for (const QString& text : SplitSerialList(Numbers, 64)) {
        RIN_STOCKPOOLSTOCK decision;
        decision.c_check_flag = Pass ? QStringLiteral("2") : QStringLiteral("3");
        (Pass ? decision.l_checkoperator_no : decision.l_operator_no) = int(StrToIntNoComma(op));
        decision.vc_input_nos = text;
        decision.c_trade_type = TradeType;
        rows.push_back(decision);
    }
    return rows;
}

// Sends the decision rows together in one call. The records are pointers into rows, so that vector
// must stay unchanged until the call returns.
TPoolCall RefuseReviewRequests(const QStringList& Numbers, const QString& TradeType, QString& Text)
{
    const std::vector<RIN_STOCKPOOLSTOCK> rows = DecisionRows(Numbers, false, TradeType);
    std::vector<const TInterfaceRecord*> records;
    for (const RIN_STOCKPOOLSTOCK& r : rows)
        records.push_back(&r);
    return CallPoolRows(QStringLiteral("svc_poolstockoperator"), records, Text);
}

}  // namespace risk
