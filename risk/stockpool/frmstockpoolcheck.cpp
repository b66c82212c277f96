// The desk's review page "股票池复核": the waiting requests per pool node, and their pass
// through the operation engine or their refusal, batch by batch.
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/frmdimreport.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmdelstockcascade.h"
#include "risk/stockpool/frmstockpool.h"

#include "framework/ui/forms/gridexport.h"
#include "risk/stockpool/poolservice.h"
#include "risk/stockpool/tradestockfilebase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace risk {

namespace {

const QChar kSep(0x01);

struct CheckColumn {
    const char* field;
    const char* title;  // null: hidden
};
constexpr CheckColumn kCheckColumns[] = {
    {"Selected", "选择"},         {"l_input_no", "复核序号"},       {"l_batch_no", "复核批号"},
    {"c_input_flag", "操作状态"}, {"c_check_flag", "复核状态"},     {"vc_report_code", "证券代码"},
    {"vc_inter_code", nullptr},   {"vc_stock_name", "证券名称"},    {"c_market_no", "交易市场"},
    {"c_stock_type", "证券类别"}, {"vc_trade_no", "维度代码"},      {"vc_trade_name", "维度名称"},
    {"vc_memo", "备注"},          {"l_operator_no", "添加人员"},    {"l_add_date", "添加日期"},
    {"l_add_time", "添加时间"},   {"l_input_operator", "修改人员"}, {"l_input_date", "修改日期"},
    {"l_input_time", "修改时间"}, {"l_check_operator", "复核人员"}, {"l_check_date", "复核日期"},
    {"l_check_time", "复核时间"},
};

QString InputFlagText(const QString& v)
{
    static const char* kTexts[] = {"增加", "删除", "修改", "注销"};
    const int i = v.toInt();
    return i >= 1 && i <= 4 && v.size() == 1 ? QString::fromUtf8(kTexts[i - 1]) : v;
}

QString CheckFlagText(const QString& v)
{
    static const char* kTexts[] = {"未复核", "复核通过", "复核拒绝", "无效"};
    const int i = v.toInt();
    return i >= 1 && i <= 4 && v.size() == 1 ? QString::fromUtf8(kTexts[i - 1]) : v;
}

// The request list: the tick as a check box ("0" ticked) on undecided rows only, the codes
// as texts, each row coloured by its decision.
class CheckListModel : public TKwDataSetModel {
public:
    using TKwDataSetModel::TKwDataSetModel;

    QString Value(int row, const char* field) const
    {
        const TKwField* f = DataSet()->FindField(QString::fromLatin1(field));
        return f ? DataSet()->ValueAt(row, f->Index()).toString() : QString();
    }
    QString FieldOf(int column) const
    {
        return column < DataSet()->FieldCount() ? DataSet()->Fields(column).FieldName().toLower() : QString();
    }
    bool Undecided(int row) const { return Value(row, "c_check_flag") == QLatin1String("1"); }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = TKwDataSetModel::flags(index);
        if (FieldOf(index.column()) == QLatin1String("selected") && Undecided(index.row()))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!DataSet() || !index.isValid())
            return {};
        const QString field = FieldOf(index.column());
        if (role == Qt::ForegroundRole) {
            const QString flag = Value(index.row(), "c_check_flag");
            return flag == QLatin1String("2")   ? QColor(Qt::darkGreen)
                   : flag == QLatin1String("3") ? QColor(Qt::red)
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
            return InputFlagText(v);
        if (field == QLatin1String("c_check_flag"))
            return CheckFlagText(v);
        if (field == QLatin1String("l_batch_no") && v == QLatin1String("0"))
            return QString();  // a request made alone
        return PoolCellText(field, v);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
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
};

QCheckBox* Filter(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* PageButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

void TfrmStockPool::setupCheckPage()
{
    tsCheck = new QWidget;
    tsCheck->setObjectName(QStringLiteral("tsCheck"));
    auto* root = new QVBoxLayout(tsCheck);
    root->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("关联维度:"), tsCheck));
    cboDimTypeCheck = new QComboBox(tsCheck);
    cboDimTypeCheck->setObjectName(QStringLiteral("cboDimTypeCheck"));
    cboDimTypeCheck->setMinimumWidth(160);
    top->addWidget(cboDimTypeCheck);
    chkShowPassed = Filter(tsCheck, "chkShowPassed", QStringLiteral("显示复核通过的记录"));
    chkShowRefused = Filter(tsCheck, "chkShowRefused", QStringLiteral("显示已拒绝的记录"));
    chkShowInvalid = Filter(tsCheck, "chkShowInvalid", QStringLiteral("显示无效的记录"));
    for (QCheckBox* box : {chkShowPassed, chkShowRefused, chkShowInvalid}) {
        top->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { LoadCheckRecords(); });
    }
    top->addStretch();
    root->addLayout(top);

    auto* bar = new QHBoxLayout;
    btnCheckSelectAll = PageButton(tsCheck, "btnCheckSelectAll", QStringLiteral("全选"));
    btnCheckInvert = PageButton(tsCheck, "btnCheckInvert", QStringLiteral("反选"));
    btnCheckAllWaiting = PageButton(tsCheck, "btnCheckAllWaiting", QStringLiteral("查询全部未复核记录"));
    btnCheckExport = PageButton(tsCheck, "btnCheckExport", QStringLiteral("导出"));
    btnCheckPass->setParent(tsCheck);
    btnCheckRefuse->setParent(tsCheck);
    for (QPushButton* b :
         {btnCheckExport, btnCheckPass, btnCheckRefuse, btnCheckSelectAll, btnCheckInvert, btnCheckAllWaiting})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    auto* split = new QSplitter(Qt::Horizontal, tsCheck);
    tvCheckTree = new TDBTreeView(split);
    tvCheckTree->setObjectName(QStringLiteral("tvCheckTree"));
    tvCheckTree->ReadOnly = true;
    auto* right = new QSplitter(Qt::Vertical, split);
    DBCheckList = new QTableView(right);
    DBCheckList->setObjectName(QStringLiteral("DBCheckList"));
    DBCheckList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCheckList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memoCheckSql = new QPlainTextEdit(right);
    memoCheckSql->setObjectName(QStringLiteral("memoCheckSql"));
    memoCheckSql->setReadOnly(true);
    memoCheckSql->hide();
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
    stbCheckCount = new QLabel(tsCheck);
    stbCheckCount->setObjectName(QStringLiteral("stbCheckCount"));
    root->addWidget(stbCheckCount);

    QryCheckType = new TKWQuery(this);
    QryCheckType->setObjectName(QStringLiteral("QryCheckType"));
    QryCheck = new TKWQuery(this);
    QryCheck->setObjectName(QStringLiteral("QryCheck"));
    for (TKWQuery* q : {QryCheckType, QryCheck})
        q->SetSyncReq(true);
    DBCheckList->setModel(new CheckListModel(QryCheck, this));

    tvCheckTree->SetIDField(QStringLiteral("vc_show"));
    tvCheckTree->SetParentIDField(QStringLiteral("VC_PARENT"));
    tvCheckTree->SetDisplayField(QStringLiteral("VC_TRADE_NAME"));
    tvCheckTree->SetRootID(0);
    tvCheckTree->SetDataSource(QryCheckType);
    connect(tvCheckTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!checkTreeLoading_)
            LoadCheckRecords();
    });
    connect(cboDimTypeCheck, &QComboBox::currentIndexChanged, this, [this] {
        try {
            TMemStoreRef<IOperconfigure> params("Operconfigure");
            if (params.get())
                params->WriteValue(QStringLiteral("riskdesk"), QStringLiteral("cboDimTypeCheck"),
                                   QString::number(cboDimTypeCheck->currentIndex()), nullptr);
        } catch (const KwError& e) {
            WritePoolLog(QStringLiteral("保存维度选择失败:") + e.message(), 1);
        }
        LoadCheckRecords();
    });
    connect(btnCheckAllWaiting, &QPushButton::clicked, this, [this] { LoadAllCheckRecords(2); });
    connect(btnCheckSelectAll, &QPushButton::clicked, this, [this] { CheckSelectAll(); });
    connect(btnCheckInvert, &QPushButton::clicked, this, [this] { CheckInvert(); });
    connect(btnCheckPass, &QPushButton::clicked, this, [this] { CheckPass(); });
    connect(btnCheckRefuse, &QPushButton::clicked, this, [this] { CheckRefuse(); });
    connect(btnCheckExport, &QPushButton::clicked, this, [this] { CheckExport(); });
    cboDimTypeCheck->installEventFilter(this);
}

void TfrmStockPool::CheckExport()
{
    if (!QryCheck->Active() || QryCheck->IsEmpty())
        return;
    const int tick = QryCheck->FieldByName(QStringLiteral("Selected")).Index();
    const bool tickHidden = DBCheckList->isColumnHidden(tick);
    const QModelIndex current = DBCheckList->currentIndex();
    DBCheckList->setColumnHidden(tick, true);
    const auto restore = qScopeGuard([&] {
        DBCheckList->setColumnHidden(tick, tickHidden);
        DBCheckList->setCurrentIndex(current);
    });
    // Written as the current format only: the older one has no writer here.
    QFileDialog dialog(this, QStringLiteral("导出"));
    dialog.setObjectName(QStringLiteral("CheckExportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Excel 工作簿 (*.xlsx)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first().trimmed();
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    try {
        ExportGridToFile(DBCheckList, file, TGridExportKind::Xlsx);
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("导出过程中出错:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("导出过程中出错:") + e.message(), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(QStringLiteral("导出完成!"), QStringLiteral("提示"));
}

void TfrmStockPool::ShowCheckPage()
{
    checkTreeLoading_ = true;
    LoadPoolTree(QryCheckType);
    checkTreeLoading_ = false;
    RefreshCheckList();
}

void TfrmStockPool::RefreshCheckList()
{
    if (checkMode_ == 2)
        LoadAllCheckRecords(2);
    else
        LoadCheckRecords();
}

void TfrmStockPool::OpenCheckList(const QString& Condition)
{
    QString company;
    GetCurrentCompanyNo(company);
    const QString key = cboDimTypeCheck->count() == 0 ? QStringLiteral("99")
                                                      : cboDimTypeCheck->currentText().section(QLatin1Char('|'), 0, 0);
    const QStringList head{QStringLiteral("c_trade_type= '") + key + QLatin1Char('\''),
                           QStringLiteral("sFundId= ") + BuildInListConditionFromText(QStringLiteral("a.l_fund_id"), 1,
                                                                                      visibleFunds_, QLatin1Char(',')),
                           QStringLiteral("l_company_no= ") + QString::number(StrToIntNoComma(company)),
                           QStringLiteral("stockpoolrogntSQL=") + QStringLiteral(" and instr('") + VisiblePoolTypes() +
                               QStringLiteral("',a.C_STOCKPOOL_TYPE)>0 ")};
    try {
        DBCheckList->setUpdatesEnabled(false);
        QryCheck->Close();
        QryCheck->SetQueryName(QStringLiteral("STOCKPOOL_QueryPoolCheckStock"));
        QryCheck->SetQueryCondition((head + QStringList{Condition}).join(kSep));
        TraceSql(QryCheck, QString());
        QryCheck->Open();
        RefreshFromStockCache(QryCheck);
        auto* model = DBCheckList->model();
        for (int c = 0; c < QryCheck->FieldCount(); ++c) {
            const QString field = QryCheck->Fields(c).FieldName();
            const char* title = nullptr;
            bool known = false;
            for (const CheckColumn& k : kCheckColumns)
                if (field.compare(QLatin1String(k.field), Qt::CaseInsensitive) == 0) {
                    title = k.title;
                    known = true;
                }
            if (title)
                model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(title));
            DBCheckList->setColumnHidden(c, !known || !title);
        }
        const int selected = QryCheck->FindField(QStringLiteral("Selected"))->Index();
        DBCheckList->setColumnHidden(selected, QryCheck->IsEmpty());
        stbCheckCount->setText(QStringLiteral("记录数（条）：") + QString::number(QryCheck->RecordCount()));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取对应的股票信息失败(RefreshCheckTradeStock)\r\nError Message:") + e.message() +
                         QStringLiteral("\r\nsql is ") + QryCheck->QueryCondition(),
                     1);
        ShowMessageBox(QStringLiteral("取对应的股票信息失败"), QStringLiteral("提示"));
    }
    DBCheckList->setUpdatesEnabled(true);
}

void TfrmStockPool::LoadCheckRecords()
{
    if (!tsCheck || !QryCheckType->Active() || QryCheckType->IsEmpty())
        return;
    checkMode_ = 0;
    const QString poolSql = !QryCheckType->FieldByName(QStringLiteral("c_trade_type")).AsString().isEmpty()
                                ? QStringLiteral(" and a.l_serial_id = ") +
                                      QString::number(QryCheckType->FieldByName(QStringLiteral("l_serial_id")).AsInteger())
                                : QStringLiteral(" and l_fund_id = ") +
                                      QString::number(QryCheckType->FieldByName(QStringLiteral("l_fund_id")).AsInteger()) +
                                      QStringLiteral(" and l_dimlayer_id = ") +
                                      QString::number(
                                          QryCheckType->FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger());
    QString decisions = QStringLiteral("'1'");
    if (chkShowPassed->isChecked())
        decisions += QStringLiteral(",'2'");
    if (chkShowRefused->isChecked())
        decisions += QStringLiteral(",'3'");
    if (chkShowInvalid->isChecked())
        decisions += QStringLiteral(",'4'");
    OpenCheckList(QStringLiteral("ConditionSQL= ") + poolSql + kSep + QStringLiteral("sCheckCondition= ") + decisions);
}

void TfrmStockPool::LoadAllCheckRecords(int Mode)
{
    checkMode_ = Mode;
    OpenCheckList(QStringLiteral("sCheckCondition= 1"));
}

void TfrmStockPool::CheckSelectAll()
{
    SetUndecidedTicks([](bool) { return true; });
}

void TfrmStockPool::CheckInvert()
{
    SetUndecidedTicks([](bool ticked) { return !ticked; });
}

void TfrmStockPool::SetUndecidedTicks(const std::function<bool(bool)>& Ticked)
{
    if (!QryCheck->Active())
        return;
    const TKwBookmark kept = QryCheck->GetBookmark();
    QryCheck->BeginUpdate();
    for (QryCheck->First(); !QryCheck->Eof(); QryCheck->Next())
        if (QryCheck->FieldByName(QStringLiteral("c_check_flag")).AsString() == QLatin1String("1")) {
            const bool ticked = QryCheck->FieldByName(QStringLiteral("Selected")).AsString() == QLatin1String("0");
            QryCheck->Edit();
            QryCheck->FieldByName(QStringLiteral("Selected"))
                .SetValue(Ticked(ticked) ? QStringLiteral("0") : QStringLiteral("1"));
            QryCheck->Post();
        }
    QryCheck->GotoBookmark(kept);
    QryCheck->EndUpdate();
}

QStringList TfrmStockPool::ChooseRequests(bool Pass)
{
    if (!QryCheck->Active() || QryCheck->IsEmpty())
        return {};
    QStringList batches, numbers;
    const auto take = [&] {
        const QString batch = QryCheck->FieldByName(QStringLiteral("l_batch_no")).AsString().trimmed();
        const QString number = QString::number(QryCheck->FieldByName(QStringLiteral("l_input_no")).AsInteger());
        const bool single = batch.isEmpty() || batch == QLatin1String("0");
        (single ? numbers : batches) << (single ? number : batch);
    };
    int chosen = 0;
    for (QryCheck->First(); !QryCheck->Eof(); QryCheck->Next())
        if (QryCheck->FieldByName(QStringLiteral("Selected")).AsString() == QLatin1String("0") &&
            QryCheck->FieldByName(QStringLiteral("c_check_flag")).AsString() == QLatin1String("1")) {
            take();
            ++chosen;
        }
    if (chosen == 0) {
        const QModelIndex current = DBCheckList->currentIndex();
        const auto* model = static_cast<const CheckListModel*>(DBCheckList->model());
        if (!current.isValid() || !model->Undecided(current.row()) ||
            !QryCheck->Locate(QStringLiteral("l_input_no"), model->Value(current.row(), "l_input_no"))) {
            ShowMessageBox(QStringLiteral("请先选择需要复核的记录."), QStringLiteral("提示"));
            return {};
        }
        take();
        chosen = 1;
    }
    batches.removeDuplicates();
    const QString batchSql = BuildInListCondition(QStringLiteral(" a.l_batch_no"), 1, batches);
    const QString numberSql = BuildInListCondition(QStringLiteral("a.l_input_no"), 1, numbers);
    const QString condition = !batchSql.isEmpty() && !numberSql.isEmpty()
                                  ? QStringLiteral(" and (") + batchSql + QStringLiteral(" or ") + numberSql +
                                        QLatin1Char(')')
                                  : QStringLiteral(" and ") + (batchSql.isEmpty() ? numberSql : batchSql);
    QryFree->Close();
    QryFree->SetQueryName(Pass ? QStringLiteral("STOCKPOOL_SameBatchStock_Allow")
                               : QStringLiteral("STOCKPOOL_SameBatchStock_Refuse"));
    QryFree->SetQueryCondition(QStringLiteral("sSubSql=") + condition);
    QryFree->Open();
    QStringList lines, reviewNumbers;
    for (QryFree->First(); !QryFree->Eof(); QryFree->Next()) {
        QString batch = QryFree->FieldByName(QStringLiteral("l_batch_no")).AsString().trimmed();
        if (batch.isEmpty() && !Pass)
            batch = QStringLiteral("N/A");
        const QString number = QString::number(QryFree->FieldByName(QStringLiteral("l_input_no")).AsInteger());
        QString name;
        GetStockName(QryFree->FieldByName(QStringLiteral("vc_inter_code")).AsString(), name);
        lines << QStringList{batch,
                             number,
                             QryFree->FieldByName(QStringLiteral("c_input_flag")).AsString() == QLatin1String("1")
                                 ? QStringLiteral("增加")
                                 : QStringLiteral("删除"),
                             name,
                             QryFree->FieldByName(QStringLiteral("vc_trade_name")).AsString(),
                             QryFree->FieldByName(QStringLiteral("vc_operator_name")).AsString()}
                     .join(QLatin1Char('|'));
        reviewNumbers << number;
    }
    if (QryFree->RecordCount() > chosen) {
        TfrmDelStockCascade dialog(this);
        dialog.SetBatchCheck(lines);
        if (dialog.exec() != mrOk)
            return {};
    }
    return reviewNumbers;
}

void TfrmStockPool::CheckPass()
{
    try {
        const QStringList numbers = ChooseRequests(true);
        if (!numbers.isEmpty()) {
            TStockFileRecManager records;
            for (QryFree->First(); !QryFree->Eof(); QryFree->Next()) {
                const QString serial = QString::number(QryFree->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
                TStockFileRec* rec = records.AddRecord(serial);
                rec->SerialId = serial;
                rec->InterCode = QryFree->FieldByName(QStringLiteral("vc_inter_code")).AsString();
                rec->StockPower = QryFree->FieldByName(QStringLiteral("en_stock_power")).AsString();
                rec->Memo = QryFree->FieldByName(QStringLiteral("vc_memo")).AsString();
                rec->OperatorNo = int(QryFree->FieldByName(QStringLiteral("l_operator_no")).AsInteger());
                const QString flag = QryFree->FieldByName(QStringLiteral("c_input_flag")).AsString();
                rec->OpMode = flag == QLatin1String("1")   ? 1
                              : flag == QLatin1String("3") ? 3
                              : flag == QLatin1String("2") ? 2
                                                           : 0;
            }
            TTradeStockConfig config;
            EngineConfig(config);
            config.SetText1(QStringLiteral("0"));
            config.ReviewMode = false;
            config.CheckRight = false;
            config.CheckLimit = false;
            config.DuplicateMode = 1;
            TStockImpControl engine;
            engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
            engine.Analyse();
            TfrmDimReport report(QStringLiteral("股票池"));
            if (engine.MatchRecord(&report, QStringLiteral("股票池操作分析报告")) == 1) {
                engine.BuildSendData();
                QString op;
                GetOperatorNo(op);
                // The record holds 64 bytes of review numbers: longer lists go in several rows.
                for (const QString& text : SplitSerialList(numbers, 64)) {
                    RIN_STOCKPOOLSTOCK decision;
                    decision.c_check_flag = QStringLiteral("2");
                    decision.l_checkoperator_no = int(StrToIntNoComma(op));
                    decision.vc_input_nos = text;
                    engine.AddSendItem(decision);
                }
                const QString joined = numbers.join(QLatin1Char(','));
                if (engine.SendData())
                    WriteOperationLog(5, QStringLiteral("股票池复核通过"),
                                      QStringLiteral("复核通过如下记录(") + joined + QLatin1Char(')'));
            }
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("复核过程中发生错误1:") + e.message() + QStringLiteral("\r\n"), 1);
        ShowMessageBox(QStringLiteral("复核过程中发生错误1:") + e.message(), QStringLiteral("提示"));
    }
    RefreshCheckList();
}

void TfrmStockPool::CheckRefuse()
{
    try {
        const QStringList numbers = ChooseRequests(false);
        if (!numbers.isEmpty()) {
            QString op;
            GetOperatorNo(op);
            std::vector<RIN_STOCKPOOLSTOCK> rows;
            for (const QString& text : SplitSerialList(numbers, 64)) {
                RIN_STOCKPOOLSTOCK decision;
                decision.c_check_flag = QStringLiteral("3");
                decision.l_operator_no = int(StrToIntNoComma(op));
                decision.vc_input_nos = text;
                rows.push_back(decision);
            }
            std::vector<const TInterfaceRecord*> records;
            for (const RIN_STOCKPOOLSTOCK& r : rows)
                records.push_back(&r);
            QString text;
            if (CallPoolRows(QStringLiteral("svc_poolstockoperator"), records, text) != TPoolCall::Ok)
                ShowMessageBox(QStringLiteral("股票池复核拒绝操作失败:") + text, QStringLiteral("提示"));
            else
                WriteOperationLog(5, QStringLiteral("股票池复核拒绝"),
                                  QStringLiteral("复核拒绝如下记录(") + numbers.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("复核失败!") + e.message() + QStringLiteral("\r\n") + QryFree->QueryCondition(), 1);
        ShowMessageBox(QStringLiteral("复核失败!") + e.message(), QStringLiteral("提示"));
    }
    RefreshCheckList();
}

}  // namespace risk
