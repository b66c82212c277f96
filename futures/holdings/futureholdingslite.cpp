#include "futures/holdings/futureholdingslite.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

namespace futures {

namespace {

QString Param(const QString& Section, const char* Key)
{
    QString v;
    GetOperatorParam(Section, QLatin1String(Key), QString(), v);
    return v.trimmed();
}

bool Flag(const QString& Section, const char* Key)
{
    return Param(Section, Key) == QLatin1String("1");
}

int Count(const QString& Section, const char* Key)
{
    return Param(Section, Key).remove(QLatin1Char(',')).toInt();
}

// Contract codes read from files or rows go into a statement only when they are plain codes.
bool PlainCode(const QString& Code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return plain.match(Code).hasMatch();
}

}  // namespace

RKPCangLite LoadKPCangLite(const QString& Section)
{
    RKPCangLite s;
    s.sBuyKPCEntr = Param(Section, "sBuyKPCEntr");
    s.iBuyKPCEntr = Count(Section, "iBuyKPCEntr");
    s.sSaleKPCEntr = Param(Section, "sSaleKPCEntr");
    s.iSaleKPCEntr = Count(Section, "iSaleKPCEntr");
    s.chkKPCSecond = Flag(Section, "chkKPCSecond");
    s.chkKPCSuccess = Flag(Section, "chkKPCSuccess");
    s.chkPCSet2 = Flag(Section, "chkPCSet2");
    s.chkPreToday = Flag(Section, "chkPreToday");
    s.rbSCMethod = Count(Section, "rbSCMethod");
    s.chkMoneyUnit = Flag(Section, "chkMoneyUnit");
    s.chkRatioBatchPC = Flag(Section, "chkRatioBatchPC");
    s.bscPCAmountMode = Param(Section, "bscPCAmountMode");
    return s;
}

// ---- lists -----------------------------------------------------------------------------

TfrmHQQueryLiteBase::TfrmHQQueryLiteBase(QWidget* owner) : TfrmHQQuery(owner)
{
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh, &QTimer::timeout, this, [this] {
        // A list that is not on screen waits for its page; the rows stay, their quotes change.
        if (isVisible())
            UpdateQuotes();
    });
    dbgBaseHQ->viewport()->installEventFilter(this);
}

bool TfrmHQQueryLiteBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgBaseHQ->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int column = dbgBaseHQ->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        const QString field = column >= 0 && column < Rows().FieldCount() ? Rows().Fields(column).FieldName() : QString();
        columnMode_ = field == QLatin1String("en_buy_price1") ? 2 : field == QLatin1String("en_sale_price1") ? 3 : 1;
    }
    return TfrmHQQuery::eventFilter(watched, event);
}

bool TfrmHQQueryLiteBase::RowData(int Row, RHqEntrData& Data) const
{
    if (!TfrmHQQuery::RowData(Row, Data))
        return false;
    Data.ColumnMode = columnMode_;
    if (columnMode_ == 2)
        Data.en_last_price = Data.en_buy_price1;
    else if (columnMode_ == 3)
        Data.en_last_price = Data.en_sale_price1;
    return true;
}

TfrmHQQueryLite::TfrmHQQueryLite(QWidget* owner) : TfrmHQQueryLiteBase(owner)
{
    setObjectName(QStringLiteral("frmHQQueryLite"));
    setWindowTitle(QStringLiteral("自选行情"));
    LoadQuoteLiteParams();
}

TfrmHQQueryLite::~TfrmHQQueryLite() = default;

bool TfrmHQQueryLite::RowData(int Row, RHqEntrData& Data) const
{
    if (!TfrmHQQueryLiteBase::RowData(Row, Data))
        return false;
    Data.l_default_amount = GetSelfStockDefaultAmount(Data.vc_report_code, QStringLiteral("V"));
    Data.l_sell_amount = GetSelfStockDefaultAmount(Data.vc_report_code, QStringLiteral("X"));
    return true;
}

TFutureWithdrawService& TfrmHQQueryLite::WithdrawService()
{
    if (!withdraw_)
        withdraw_ = std::make_unique<TFutureWithdrawService>();
    return *withdraw_;
}

void TfrmHQQueryLite::LoadQuoteLiteParams()
{
    const QString section = QStringLiteral("FutureEntrsut_Param");
    settings_ = LoadKPCangLite(section);
    showHolding_ = Flag(section, "chkShowHoldingStock");
}

std::vector<TfrmHQQuery::TContract> TfrmHQQueryLite::ListedContracts() const
{
    // The operator's own list, in its order; codes of other markets or unknown ones drop out.
    QString op;
    GetOperatorNo(op);
    const IniFile ini(ProgramDir() + QStringLiteral("/config/layout/selectstock.ini"));
    const QString section = QStringLiteral("TfrmSelectStock_selfstock_") + op;
    QStringList codes;
    for (const QString& key : ini.keys(section)) {
        const QString code = ini.readString(section, key).section(QLatin1Char('|'), 0, 0).trimmed();
        if (PlainCode(code) && !codes.contains(code))
            codes << code;
    }
    std::vector<TContract> listed;
    if (codes.isEmpty())
        return listed;
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select vc_inter_code, vc_report_code, vc_stock_name, c_market_no from tstockinfo "
                                "where c_status = '1' and c_market_no in ('3', '4', '7', '9') and vc_report_code in ('%1')")
                     .arg(codes.join(QStringLiteral("', '"))));
    q.Open();
    for (const QString& code : codes)
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("vc_report_code")).AsString() == code)
                listed.push_back({q.FieldByName(QStringLiteral("vc_inter_code")).AsString(),
                                  q.FieldByName(QStringLiteral("c_market_no")).AsString(), code,
                                  q.FieldByName(QStringLiteral("vc_stock_name")).AsString()});
    return listed;
}

void TfrmHQQueryLite::StartQuotePush()
{
    if (!pushStarted_) {
        pushStarted_ = true;
        tmrRefresh->start(400);
    }
    Refresh();
}

void TfrmHQQueryLite::showEvent(QShowEvent* event)
{
    TfrmHQQueryLiteBase::showEvent(event);
    if (!pushStarted_)
        StartQuotePush();
}

QStringList TfrmHQQueryLite::SelectedInterCodes() const
{
    QStringList codes;
    for (const QModelIndex& i : dbgBaseHQ->selectionModel()->selectedRows()) {
        RHqEntrData r;
        if (TfrmHQQuery::RowData(i.row(), r))
            codes << r.vc_inter_code;
    }
    return codes;
}

TfrmFutureMarketHQQuery::TfrmFutureMarketHQQuery(QWidget* owner, const QString& Market)
    : TfrmHQQueryLiteBase(owner), market_(Market)
{
    setObjectName(QStringLiteral("frmFutureMarketHQQuery"));
    setWindowTitle(QStringLiteral("交易所行情查询"));
}

std::vector<TfrmHQQuery::TContract> TfrmFutureMarketHQQuery::ListedContracts() const
{
    std::vector<TContract> listed;
    if (!IsFutureMarket(market_) || market_.size() != 1)
        return listed;
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select vc_inter_code, vc_report_code, vc_stock_name, c_market_no from tstockinfo "
                                "where c_status = '1' and c_market_no = '%1' order by vc_report_code")
                     .arg(market_));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        listed.push_back({q.FieldByName(QStringLiteral("vc_inter_code")).AsString(), market_,
                          q.FieldByName(QStringLiteral("vc_report_code")).AsString(),
                          q.FieldByName(QStringLiteral("vc_stock_name")).AsString()});
    return listed;
}

void TfrmFutureMarketHQQuery::SetActive(bool On)
{
    if (On == active_)
        return;
    active_ = On;
    if (!On) {
        tmrRefresh->stop();
        return;
    }
    tmrRefresh->start(1000);
    Refresh();
}

// ---- holdings --------------------------------------------------------------------------

TfrmStockHoldingLite::TfrmStockHoldingLite(QWidget* owner, int Mode) : TfrmStockHolding(owner), mode_(Mode)
{
    setObjectName(QStringLiteral("frmStockHoldingLite"));
    LoadHoldingLiteParams();
}

void TfrmStockHoldingLite::LoadHoldingLiteParams()
{
    settings_ = LoadKPCangLite(mode_ == 1 ? QStringLiteral("FutureEntrsut_Param")
                                          : QStringLiteral("FutureStockHolding_Param"));
}

TfrmHQQueryLite* CreateHQQueryLiteForm(QWidget* Owner)
{
    return new TfrmHQQueryLite(Owner);
}

TfrmFutureMarketHQQuery* CreateFutureMarketHQQueryForm(QWidget* Owner, const QString& Market)
{
    return new TfrmFutureMarketHQQuery(Owner, Market);
}

TfrmStockHoldingLite* CreateStockHoldingLiteForm(QWidget* Owner, int Mode)
{
    return new TfrmStockHoldingLite(Owner, Mode);
}

void WithdrawQuoteRowEntrusts(TfrmHQQueryLite* List)
{
    if (!List)
        return;
    QStringList codes;
    for (const QString& c : List->SelectedInterCodes())
        if (PlainCode(c))
            codes << c;
    if (codes.isEmpty())
        return;
    // Today's entrusts of the operator that are still open (not dealt, withdrawn or refused).
    QString op;
    GetOperatorNo(op);
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select l_entrust_serial_no, vc_report_code, vc_inter_code, en_entrust_price, "
                                "c_entrust_direction, l_entrust_amount, l_deal_amount, c_market_no, l_fund_id, l_asset_id "
                                "from tentrusts where l_date = to_number(to_char(sysdate, 'yyyymmdd')) "
                                "and c_entrust_status in ('1', '2', '3', '4', '6') and l_operator_no = %1 "
                                "and vc_inter_code in ('%2') order by l_entrust_serial_no")
                     .arg(QString::number(op.toInt()), codes.join(QStringLiteral("', '"))));
    q.Open();
    std::vector<orders::RWithdrawItem> items;
    for (q.First(); !q.Eof(); q.Next()) {
        orders::RWithdrawItem w;
        w.l_entrust_serial_no = q.FieldByName(QStringLiteral("l_entrust_serial_no")).AsInteger();
        w.vc_report_code = q.FieldByName(QStringLiteral("vc_report_code")).AsString();
        w.en_entrust_price = q.FieldByName(QStringLiteral("en_entrust_price")).AsFloat();
        w.c_entrust_direction = q.FieldByName(QStringLiteral("c_entrust_direction")).AsString();
        w.l_entrust_amount = q.FieldByName(QStringLiteral("l_entrust_amount")).AsInteger();
        w.l_busin_amount = q.FieldByName(QStringLiteral("l_deal_amount")).AsInteger();
        w.c_market_no = q.FieldByName(QStringLiteral("c_market_no")).AsString();
        w.l_fund_id = q.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        w.l_asset_id = q.FieldByName(QStringLiteral("l_asset_id")).AsInteger();
        items.push_back(w);
    }
    if (items.empty() || !ConfirmFutureWithdraw(items))
        return;
    List->WithdrawService().Withdraw(&items, {}, List);
}

}  // namespace futures
