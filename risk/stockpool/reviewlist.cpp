// The review lists shared by the stock pool desk and the dimension window.
#include "risk/stockpool/reviewlist.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmdelstockcascade.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/stockfilerec.h"

#include <QTableView>

namespace risk {

namespace {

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

TReviewListModel::TReviewListModel(TKwDataSet* DataSet, QColor RefusedColour, QObject* Parent)
    : TKwDataSetModel(DataSet, Parent), CellText(PoolCellText), refused_(RefusedColour)
{
}

QString TReviewListModel::Value(int Row, const char* Field) const
{
    const TKwField* f = DataSet()->FindField(QString::fromLatin1(Field));
    return f ? DataSet()->ValueAt(Row, f->Index()).toString() : QString();
}

QString TReviewListModel::FieldOf(int Column) const
{
    return Column < DataSet()->FieldCount() ? DataSet()->Fields(Column).FieldName().toLower() : QString();
}

bool TReviewListModel::Undecided(int Row) const
{
    return Value(Row, "c_check_flag") == QLatin1String("1");
}

Qt::ItemFlags TReviewListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TKwDataSetModel::flags(index);
    if (FieldOf(index.column()) == QLatin1String("selected") && Undecided(index.row()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TReviewListModel::data(const QModelIndex& index, int role) const
{
    if (!DataSet() || !index.isValid())
        return {};
    const QString field = FieldOf(index.column());
    if (role == Qt::ForegroundRole) {
        const QString flag = Value(index.row(), "c_check_flag");
        return flag == QLatin1String("2")   ? QColor(Qt::darkGreen)
               : flag == QLatin1String("3") ? refused_
               : flag == QLatin1String("4") ? QColor(128, 128, 128)
                                            : QColor(Qt::black);
    }
    if (field == QLatin1String("selected")) {
        if (role == Qt::CheckStateRole)
            return Value(index.row(), "Selected") == QLatin1String("0") && Undecided(index.row()) ? Qt::Checked
                                                                                                  : Qt::Unchecked;
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return TKwDataSetModel::data(index, role);
    const QString v = TKwDataSetModel::data(index, role).toString();
    if (field == QLatin1String("c_input_flag"))
        return ReviewInputFlagText(v);
    if (field == QLatin1String("c_check_flag"))
        return ReviewCheckFlagText(v);
    if (field == QLatin1String("l_batch_no") && v == QLatin1String("0"))
        return QString();  // a request made alone
    return CellText ? CellText(field, v) : v;
}

bool TReviewListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || FieldOf(index.column()) != QLatin1String("selected") || !Undecided(index.row()))
        return false;
    TKwDataSet* ds = DataSet();
    if (!ds->Locate(QStringLiteral("l_input_no"), Value(index.row(), "l_input_no")))
        return false;
    ds->Edit();
    ds->FieldByName(QStringLiteral("Selected"))
        .SetValue(value.toInt() == Qt::Checked ? QStringLiteral("0") : QStringLiteral("1"));
    ds->Post();
    emit dataChanged(index, index);
    return true;
}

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
    List->GotoBookmark(kept);
    List->EndUpdate();
}

QStringList ChooseReviewRequests(QWidget* Owner, TKwDataSet* List, QTableView* Grid, TKWQuery* Free, bool Pass)
{
    if (!List->Active() || List->IsEmpty())
        return {};
    QStringList batches, numbers;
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
        const auto* model = static_cast<const TReviewListModel*>(Grid->model());
        if (!current.isValid() || !model->Undecided(current.row()) ||
            !List->Locate(QStringLiteral("l_input_no"), model->Value(current.row(), "l_input_no"))) {
            ShowMessageBox(QStringLiteral("请先选择需要复核的记录."), QStringLiteral("提示"));
            return {};
        }
        take();
        chosen = 1;
    }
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
    if (Free->RecordCount() > chosen) {
        TfrmDelStockCascade dialog(Owner);
        dialog.SetBatchCheck(lines);
        if (dialog.exec() != mrOk)
            return {};
    }
    return reviewNumbers;
}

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
        rec->OpMode = flag == QLatin1String("1") ? 1 : flag == QLatin1String("3") ? 3 : flag == QLatin1String("2") ? 2 : 0;
    }
}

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

TPoolCall RefuseReviewRequests(const QStringList& Numbers, const QString& TradeType, QString& Text)
{
    const std::vector<RIN_STOCKPOOLSTOCK> rows = DecisionRows(Numbers, false, TradeType);
    std::vector<const TInterfaceRecord*> records;
    for (const RIN_STOCKPOOLSTOCK& r : rows)
        records.push_back(&r);
    return CallPoolRows(QStringLiteral("svc_poolstockoperator"), records, Text);
}

}  // namespace risk
