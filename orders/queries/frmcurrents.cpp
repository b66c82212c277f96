#include "orders/queries/frmcurrents.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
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

struct TColumn {
    const char* Field;
    const char* Title;
    uint8_t Type;
    bool Sum;
};

const TColumn kColumns[] = {
    {"l_date", "发生日期", kS, false},
    {"l_serial_no", "流水序号", kI, false},
    {"vc_busin_caption", "发生业务", kS, false},
    {"vc_report_code", "证券代码", kS, false},
    {"vc_stock_name", "证券名称", kS, false},
    {"l_fund_id", "账户", kS, false},
    {"l_asset_id", "单元", kS, false},
    {"en_occur_balance", "发生金额", kF, true},
    {"en_post_balance", "发生后余额", kF, true},
    {"vc_entrustdir_name", "委托方向", kS, false},
    {"en_entrust_price", "委托价格", kF, false},
    {"l_busin_amount", "发生数量", kF, true},
    {"en_fare1", "交易费", kF, true},
    {"en_fare2", "印花税", kF, true},
    {"en_fare3", "过户费", kF, true},
    {"en_fare4", "佣金", kF, true},
    {"en_fare5", "经手费", kF, true},
    {"en_fare6", "证管费", kF, true},
    {"vc_currency_name", "币种", kS, false},
    {"vc_subject_name", "发生科目", kS, false},
    {"en_subject_value", "科目发生额", kF, true},
    {"en_subject_post_balance", "科目发生后余额", kF, true},
    {"vc_summary", "备注", kS, false},
    {"en_fare7", "技术服务费", kF, true},
    {"l_subject_no", "", kI, false},
    {"c_asset_class", "", kS, false},
};

QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString CachedName(bool Fund, const QString& Id)
{
    if (Id.isEmpty())
        return QString();
    if (Id == QLatin1String("-1"))
        return QStringLiteral("混合");
    if (Fund) {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(Id.toInt());
        return f ? GbkDecode(QByteArrayView(f->FundName)) : Id;
    }
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets->GetAsset(Id.toInt());
    return a ? GbkDecode(QByteArrayView(a->AssetName)) : Id;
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
    for (const TColumn& c : kColumns)
        AddQueryColumn(QString::fromLatin1(c.Field), c.Type, QString::fromUtf8(c.Title),
                       c.Type == kF ? QStringLiteral("#,##0.00") : QString(), c.Sum);
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral(" ");
    BuildFlatTree();
    kwtrqrybase->FieldByName(u"l_date"_qs).OnGetText = [](int, const QString& own) {
        return own.isEmpty() || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    kwtrqrybase->FieldByName(u"l_fund_id"_qs).OnGetText = [](int, const QString& own) { return CachedName(true, own); };
    kwtrqrybase->FieldByName(u"l_asset_id"_qs).OnGetText = [](int, const QString& own) { return CachedName(false, own); };
    for (const char* hidden : {"en_fare7", "l_subject_no", "c_asset_class"})
        SetColumnShown(QString::fromLatin1(hidden), false, qstrcmp(hidden, "en_fare7") == 0);
    DBGridEh1->setColumnWidth(0, 8);

    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    auto* footer = new TGridFooter(DBGridEh1, pnlClient);
    client->insertWidget(client->indexOf(DBGridEh1) + 1, footer);
    footer->CellText = [this](int logical) {
        if (!kwtrqrybase->Active() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        if (name == QLatin1String("l_date"))
            return QStringLiteral("合  计：");
        if (name == QLatin1String("vc_busin_caption"))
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
