#include "orders/queries/frmcurrents.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/queries/searchformcurrent.h"

#include <QApplication>
#include <QBoxLayout>

namespace orders {

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

constexpr const char* kMoney = "#,##0.00";

const TDataGridColumn kColumns[] = {
    {"l_date", kS, 0, "发生日期", ""},
    {"l_serial_no", kI, 0, "流水序号", ""},
    {"vc_busin_caption", kS, 0, "发生业务", ""},
    {"vc_report_code", kS, 0, "证券代码", ""},
    {"vc_stock_name", kS, 0, "证券名称", ""},
    {"l_fund_id", kS, 0, "账户", ""},
    {"l_asset_id", kS, 0, "单元", ""},
    {"en_occur_balance", kF, 0, "发生金额", kMoney},
    {"en_post_balance", kF, 0, "发生后余额", kMoney},
    {"vc_entrustdir_name", kS, 0, "委托方向", ""},
    {"en_entrust_price", kF, 0, "委托价格", kMoney},
    {"l_busin_amount", kF, 0, "发生数量", kMoney},
    {"en_fare1", kF, 0, "交易费", kMoney},
    {"en_fare2", kF, 0, "印花税", kMoney},
    {"en_fare3", kF, 0, "过户费", kMoney},
    {"en_fare4", kF, 0, "佣金", kMoney},
    {"en_fare5", kF, 0, "经手费", kMoney},
    {"en_fare6", kF, 0, "证管费", kMoney},
    {"vc_currency_name", kS, 0, "币种", ""},
    {"vc_subject_name", kS, 0, "发生科目", ""},
    {"en_subject_value", kF, 0, "科目发生额", kMoney},
    {"en_subject_post_balance", kF, 0, "科目发生后余额", kMoney},
    {"vc_summary", kS, 0, "备注", ""},
    {"en_fare7", kF, 0, "技术服务费", kMoney, 0, false},
    {"l_subject_no", kI, 0, "", "", 0, false},
    {"c_asset_class", kS, 0, "", "", 0, false},
};

QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString CachedName(bool Fund, const QString& Id)
{
    return Fund ? FundName(Id, TNameFallback::Mixed) : AssetName(Id, TNameFallback::Mixed);
}

}  // namespace

TfrmCurrents::TfrmCurrents(QWidget* owner) : TfrmMainDetailBase(owner)
{
    setupUi();
    Today = [] { return GetSystemDateTime().date(); };
    AccountMode = quint8(GetCompanyAccountMode());
    MinLoadInterval = 0;
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("CurrentsMain_Layout"));
    SetColumnShown(QStringLiteral("l_asset_id"), AccountMode != 1, AccountMode != 1);
}

TfrmCurrents::~TfrmCurrents()
{
    try {
        SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("CurrentsMain_Layout"));
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmCurrents::setupUi()
{
    setObjectName(QStringLiteral("frmCurrents"));
    SetCaption(QStringLiteral("资金流水查询"));
    resize(1000, 600);
    btnReflush->setText(QStringLiteral("刷新"));
    btnQuery->setText(QStringLiteral("查询"));
    kwqrybase->SetCheckFieldExist(false);
    kwqrybase->SetQueryName(QStringLiteral("Cash_QueryTcurrents"));
    // The figures sum in the footer, but the price.
    AddQueryColumns(kColumns,
                    {"en_occur_balance", "en_post_balance", "l_busin_amount", "en_fare1", "en_fare2", "en_fare3", "en_fare4",
                     "en_fare5", "en_fare6", "en_subject_value", "en_subject_post_balance", "en_fare7"});
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral(" ");
    BuildFlatTree();
    kwtrqrybase->FieldByName(u"l_date"_qs).OnGetText = [](int, const QString& own) {
        return own.isEmpty() || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    kwtrqrybase->FieldByName(u"l_fund_id"_qs).OnGetText = [](int, const QString& own) { return CachedName(true, own); };
    kwtrqrybase->FieldByName(u"l_asset_id"_qs).OnGetText = [](int, const QString& own) { return CachedName(false, own); };
    // A hidden column with a title waits in the chooser.
    for (const TDataGridColumn& c : kColumns)
        if (!c.shown)
            SetColumnShown(QString::fromLatin1(c.field), false, *c.title != 0);
    DBGridEh1->setColumnWidth(0, 8);

    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    auto* footer = new TGridFooter(DBGridEh1, pnlClient);
    client->insertWidget(client->indexOf(DBGridEh1) + 1, footer);
    footer->CellText = [this](int logical) {
        if (!kwtrqrybase->Active() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        if (IsField(name, "l_date"))
            return QStringLiteral("合  计：");
        if (IsField(name, "vc_busin_caption"))
            return QStringLiteral("共") + QString::number(kwqrybase->RecordCount()) + QStringLiteral("条");
        const TColumnFooter f = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(name);
        TKwField* field = kwqrybase->FindField(name);
        if (f.ValueType != TFooterValueType::fvtSum || !field)
            return QString();
        double sum = 0;
        for (int r = 0; r < kwqrybase->RecordCount(); ++r)
            sum += kwqrybase->ValueAt(r, field->Index()).toDouble();
        return FormatFloatMask(sum, f.DisplayFormat);
    };
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 1;
    connect(btnQuery, &QAbstractButton::clicked, this, [this] { RunQuery(true); });
    connect(btnReflush, &QAbstractButton::clicked, this, [this] { RunQuery(false); });
    connect(btnSelectFiled, &QAbstractButton::clicked, this, [this] { btnselectClick(); });
}

void TfrmCurrents::FormShow()
{
    TfrmMainDetailBase::FormShow();
    if (!shown_) {
        shown_ = true;
        RunQuery(false);
    }
}

QString TfrmCurrents::DateItem()
{
    if (!SearchForm)
        return QStringLiteral("l_date = ") + Yyyymmdd(Today());
    QDate begin = SearchForm->dtpDateBegin->date();
    QDate end = SearchForm->SingleDateMode ? begin : SearchForm->dtpDateEnd->date();
    if (begin.daysTo(end) > 30) {
        begin = LastRange.first;
        end = LastRange.second;
    } else {
        LastRange = {begin, end};
    }
    return QStringLiteral("l_date ") + QStringLiteral(" between ") + Yyyymmdd(begin) + QStringLiteral(" and ") +
           Yyyymmdd(end);
}

void TfrmCurrents::RunQuery(bool WithDialog)
{
    if (!shown_)
        return;
    if (WithDialog) {
        if (!SearchForm) {
            SearchForm = new TfrmSearchFormCurrent(this, Today);
            SearchForm->DetailText = QStringLiteral("流水查询条件明细设置");
            SearchForm->bcGroup->hide();
            LastRange = {Today(), Today()};
        }
        if (SearchForm->exec() != QDialog::Accepted)
            return;
        const QString today = Yyyymmdd(Today());
        const QDate end = SearchForm->SingleDateMode ? SearchForm->dtpDateBegin->date() : SearchForm->dtpDateEnd->date();
        if (Yyyymmdd(SearchForm->dtpDateBegin->date()) == today) {
            TableName = QStringLiteral("tcurrents");
            kwqrybase->SetQueryHis(false);
        } else if (Yyyymmdd(end) < today) {
            TableName = QStringLiteral("thiscurrents");
            kwqrybase->SetQueryHis(true);
        }
    }
    if (TableName.isEmpty()) {
        TableName = QStringLiteral("tcurrents");
        kwqrybase->SetQueryHis(false);
    }
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const qint64 number = op.trimmed().toLongLong(&ok);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!ok)
            throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
        const QString funds = SearchForm ? SearchForm->bcFund->GetValue().trimmed() : QString();
        const QString assets = SearchForm && AccountMode != 1 ? SearchForm->bcAsset->GetValue().trimmed() : QString();
        kwtrqrybase->Close();
        kwqrybase->Close();
        kwqrybase->SetQueryCondition(CurrentsCondition(TableName, QString::number(number), DateItem(), funds, assets));
        kwqrybase->Open();
        kwtrqrybase->Open();
        kwtrqrybase->First();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace orders
