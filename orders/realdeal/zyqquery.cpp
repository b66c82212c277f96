#include "orders/realdeal/zyqquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrtexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

namespace {

const QChar kSep(0x01);

struct TZyqColumn {
    const char* Field;
    const char* Caption;
    bool Amount;
};
// The grid's columns in their order.
const TZyqColumn kColumns[] = {
    {"vc_id", "序号", false},
    {"vc_fund_name", "账户", false},
    {"vc_asset_name", "单元", false},
    {"vc_report_code", "证券代码", false},
    {"vc_stock_name", "证券名称", false},
    {"l_enable_amount", "可质押数量", true},
    {"l_impawn_amount", "已质押数量", true},
    {"l_enableTotal_amount", "可质押总量", true},
    {"l_amount", "持仓", true},
    {"l_ratio", "抵押比率(%)", false},
    {"l_impawnSTD_amount", "已转标准券数量", true},
    {"l_EnableSTD_amount", "可转标准券数量", true},
    {"c_market_no", "交易市场", false},
};
// The other fields' captions (not shown).
const QHash<QString, QString>& OtherCaptions()
{
    static const QHash<QString, QString> c{{"L_FUND_ID", "账户编号"},         {"VC_COMBI_NO", "组合编号"},
                                           {"VC_COMBI_NAME", "组合名称"},     {"VC_FROZEN_CODE", "标准券代码"},
                                           {"VC_STOCKHOLDER_ID", "股东代码"}, {"L_ASSET_ID", "资产单元序号"},
                                           {"VC_ASSET_NO", "资产单元编号"},   {"VC_BIND_SEAT", "持仓席位"}};
    return c;
}

// A picked list as a quoted IN list ("1,2" -> "'1','2'").
QString QuotedList(const QString& Keys)
{
    QStringList out;
    for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString v = k.trimmed();
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        out << QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(','));
}

class TZyqModel : public TKwDataSetModel {
public:
    using TKwDataSetModel::TKwDataSetModel;
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        TKwDataSet* ds = DataSet();
        if (Role != Qt::DisplayRole || !ds || !ds->Active() || Index.column() >= ds->FieldCount())
            return TKwDataSetModel::data(Index, Role);
        const QString f = ds->Fields(Index.column()).FieldName().toLower();
        if (f == QLatin1String("vc_id"))
            return QString::number(Index.row() + 1);
        if (f == QLatin1String("c_market_no"))
            return MarketName(ds->ValueAt(Index.row(), Index.column()).toString(), TNameFallback::Code);
        const QVariant v = ds->ValueAt(Index.row(), Index.column());
        for (const TZyqColumn& c : kColumns)
            if (c.Amount && f.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0)
                return FormatFloatMask(v.toDouble(), u"###,###,###,##0.00");
        return TKwDataSetModel::data(Index, Role);
    }
};

}  // namespace

QString ImpawnConditionParts(const QString& Funds, const QString& Units, const QString& InterCode, const QString& Markets)
{
    QString parts;
    if (!Funds.trimmed().isEmpty())
        parts += kSep + QStringLiteral("l_fund_id in (") + QuotedList(Funds) + QStringLiteral(") ");
    if (!Units.trimmed().isEmpty())
        parts += kSep + QStringLiteral("l_asset_id in (") + QuotedList(Units) + QStringLiteral(") ");
    if (!InterCode.trimmed().isEmpty())
        parts += kSep + QStringLiteral("vc_inter_code = ") + QuotedList(InterCode.trimmed()) + QLatin1Char(' ');
    if (!Markets.trimmed().isEmpty())
        parts += kSep + QStringLiteral("c_market_no in (") + QuotedList(Markets) + QStringLiteral(") ");
    return parts;
}

// ---------------------------------------------------------------- the dialog

TfrmImpawnInput::TfrmImpawnInput(QWidget* Owner) : TfrmSearchFormBase(Owner)
{
    setObjectName(QStringLiteral("frmImpawnInput"));
    SetCaption(QStringLiteral("质押券查询条件设置"));
    lblTitle->setText(QStringLiteral("设置查询条件"));
    DetailText = QStringLiteral("质押券查询条件明细设置");
    btnOk->setObjectName(QStringLiteral("kwbtbtnOk"));
    btnReset->setObjectName(QStringLiteral("kwbtbtnReset"));
    btnCancel->setObjectName(QStringLiteral("kwbtbtnCancel"));
    AddConditionPicker(bcFund, "bcFund", QStringLiteral("账    户"), 32, 20, 203, 22);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    AddConditionPicker(bcAsset, "bcAsset", QStringLiteral("单    元"), 32, 48, 203, 22);
    AddConditionPicker(bcMarket, "bcMarket", QStringLiteral("交易市场"), 32, 76, 203, 22);
    bcStockCode = new TBcStockCode(pnlContext);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetAllowEmpty(true);
    bcStockCode->setGeometry(32, 104, 203, 48);
    SetClientSize(270, 240);
    FormCreate();
}

void TfrmImpawnInput::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    LoadFundsAndUnits(bcFund, bcAsset);
    bcMarket->RefreshItems();
}

void TfrmImpawnInput::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket})
        p->SetValue(QString());
    bcStockCode->Clear();
}

void TfrmImpawnInput::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    // Without units the market and the code move up a row and the dialog loses it.
    if (HideUnitPicker(bcAsset)) {
        bcMarket->move(bcMarket->x(), bcMarket->y() - 28);
        bcStockCode->move(bcMarket->x(), bcMarket->y() + 28);
        resize(width(), height() - 28);
    }
}

void TfrmImpawnInput::bcFundChange()
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
}

QString TfrmImpawnInput::ConditionParts() const
{
    return ImpawnConditionParts(bcFund->GetValue(), bcAsset->isHidden() ? QString() : bcAsset->GetValue(),
                                bcStockCode->GetInterCode(), bcMarket->GetValue());
}

// ---------------------------------------------------------------- the page

TfmZyqQuery::TfmZyqQuery(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("fmZyqQuery"));
    SetCaption(QStringLiteral("质押券查询"));
    resize(900, 500);
    AccountMode = GetCompanyAccountMode();
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto* row = new QHBoxLayout(pnlHeader);
    row->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const char* Name, const char* Text, void (TfmZyqQuery::*Handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(Text), pnlHeader);
        b->setObjectName(QString::fromLatin1(Name));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, Handler] {
            try {
                (this->*Handler)();
            } catch (const std::exception& e) {
                QApplication::restoreOverrideCursor();
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
        return b;
    };
    btnBaseQuery = button("btnBaseQuery", "查询", &TfmZyqQuery::btnBaseQueryClick);
    btnAdvQuery = button("btnAdvQuery", "高级查询", &TfmZyqQuery::btnAdvQueryClick);
    btnPrint = button("btnPrint", " 打印", &TfmZyqQuery::btnPrintClick);
    btnExport = button("btnExport", "导出", &TfmZyqQuery::btnExportClick);
    btnFieldSelect = button("btnFieldSelect", "字段选择", nullptr);
    btnFieldSelect->disconnect(this);
    connect(btnFieldSelect, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgrdh1, true, false); });
    edtN = new QLineEdit(pnlHeader);
    edtN->setObjectName(QStringLiteral("edtN"));
    edtN->hide();
    row->addStretch();
    outer->addWidget(pnlHeader);

    QryImpawn = new TKWQuery(this);
    QryImpawn->setObjectName(QStringLiteral("QryImpawn"));
    dsImpawn = new TZyqModel(QryImpawn, this);
    dbgrdh1 = new QTableView(Client());
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgrdh1->setSortingEnabled(true);
    dbgrdh1->verticalHeader()->hide();
    dbgrdh1->setModel(dsImpawn);
    auto* f = TDBGridEhFeatures::Of(dbgrdh1);
    f->FooterRowCount = 1;
    for (const TZyqColumn& c : kColumns)
        if (c.Amount)
            f->SetColumnFooter(QString::fromLatin1(c.Field),
                               {TFooterValueType::fvtSum, QStringLiteral("###,###,###,##0.00"), {}});
    f->ApplyFooter();
    outer->addWidget(dbgrdh1, 1);
    connect(QryImpawn, &TKwDataSet::DataSetChanged, this, [this] { ArrangeColumns(); });
}

TfmZyqQuery::~TfmZyqQuery() = default;

void TfmZyqQuery::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    TDBGridEhFeatures::Of(dbgrdh1)->SetSelectVisible(QStringLiteral("vc_asset_name"), AccountMode != 1);
    ArrangeColumns();
}

void TfmZyqQuery::ArrangeColumns()
{
    if (!QryImpawn->Active())
        return;
    QHash<QString, int> order;
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        order.insert(QString::fromLatin1(kColumns[i].Field).toUpper(), i);
    QHeaderView* header = dbgrdh1->horizontalHeader();
    for (int i = 0; i < QryImpawn->FieldCount(); ++i) {
        const QString name = QryImpawn->Fields(i).FieldName().toUpper();
        const auto it = order.constFind(name);
        const bool unitHidden = AccountMode == 1 && name == QLatin1String("VC_ASSET_NAME");
        dbgrdh1->setColumnHidden(i, it == order.constEnd() || unitHidden);
        const QString caption = it != order.constEnd() ? QString::fromUtf8(kColumns[*it].Caption)
                                                       : OtherCaptions().value(name);
        if (!caption.isEmpty())
            dsImpawn->setHeaderData(i, Qt::Horizontal, caption);
    }
    for (int want = 0; want < int(std::size(kColumns)); ++want)
        if (TKwField* fld = QryImpawn->FindField(QString::fromLatin1(kColumns[want].Field))) {
            const int from = header->visualIndex(fld->Index());
            if (from != want)
                header->moveSection(from, want);
        }
}

void TfmZyqQuery::EnsureDialog()
{
    // Owned by the page, whose window keeps it: its choices stay from one query to the next.
    if (!Dialog)
        Dialog = new TfrmImpawnInput(this);
}

void TfmZyqQuery::btnBaseQueryClick()
{
    const bool open = QryImpawn->Active() && !QryImpawn->IsEmpty();
    const int at = open ? QryImpawn->RecNo() : 0;
    QueryPledgedBonds();
    if (at > 0 && at <= QryImpawn->RecordCount())
        QryImpawn->SetRecNo(at);
}

void TfmZyqQuery::btnAdvQueryClick()
{
    EnsureDialog();
    if (Dialog->exec() == QDialog::Accepted)
        QueryPledgedBonds();
}

void TfmZyqQuery::QueryPledgedBonds()
{
    EnsureDialog();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    QString op;
    GetOperatorNo(op);
    QryImpawn->Close();
    QryImpawn->SetSQLText(QString());
    QryImpawn->SetFiltered(false);
    QryImpawn->SetFilter(QString());
    QryImpawn->SetQueryName(QString::fromLatin1(kQueryName));
    QryImpawn->SetQueryCondition(QStringLiteral("l_operator_no='") + op.trimmed() + QStringLiteral("' ") +
                                 Dialog->ConditionParts());
    QryImpawn->Open();
    QryImpawnAfterOpen();
    edtN->clear();
    try {
        if (!QryImpawn->IsEmpty())
            dbgrdh1->setFocus();
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("查询质押券失败！") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfmZyqQuery::QryImpawnAfterOpen()
{
    TKwField* total = QryImpawn->FindField(QStringLiteral("l_enableTotal_amount"));
    TKwField* enable = QryImpawn->FindField(QStringLiteral("l_enable_amount"));
    TKwField* pledged = QryImpawn->FindField(QStringLiteral("l_impawn_amount"));
    if (!total || !enable || !pledged || QryImpawn->IsEmpty())
        return;
    const int t = total->Index(), e = enable->Index(), p = pledged->Index();
    QryImpawn->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        const qint64 sum = qint64(QryImpawn->ValueAt(Row, e).toDouble()) + qint64(QryImpawn->ValueAt(Row, p).toDouble());
        Texts.Set(t, QString::number(sum));
    });
    QryImpawn->First();
}

void TfmZyqQuery::btnPrintClick()
{
    TGridPrinter printer(this);
    printer.DBGridEh = dbgrdh1;
    QString op;
    GetOperatorNo(op);
    const QString name = op.trimmed().isEmpty() ? QString() : OperatorName(op, TNameFallback::Nobody);
    if (!name.isEmpty() && name != op)
        printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
    printer.Landscape = true;
    printer.MarginsCm = 0.2;
    printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    printer.Preview(this);
}

void TfmZyqQuery::btnExportClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgrdh1, file, kind);
}

}  // namespace orders
