#include "futures/services/futuresend.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/services/futureorderservices.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/send/cachenames.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"

#include <QDateTime>
#include <QTime>

namespace futures {

namespace {

const QString kInfoCaption = QStringLiteral("信息提示");
const QChar kCr = QLatin1Char('\r');

bool UnitsShown()
{
    return GetCompanyAccountMode() != 1;
}

QString Money(double v)
{
    return FormatFloatMask(v, u"#,##0.00");
}

QString ContractName(const QString& Code, const QString& Market)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    return s && s->Name ? GbkDecode(s->Name) : QString();
}

QString ContractInterCode(const QString& Code, const QString& Market)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    return s && s->InterCode ? GbkDecode(s->InterCode) : QString();
}

// The cache's name of a futures direction, else its two words ("买入开仓").
QString FutureDirectionName(const QString& Market, const QString& Direction)
{
    const QString name = orders::DirectionName(Market, Direction);
    return name.isEmpty() ? GetFutureBuySellText(Direction) + GetFutureOpenCloseText(Direction) : name;
}

QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

// Money for the confirmation: yuan, or ten thousands of yuan.
QString MoneyWithUnit(double v, bool InTenThousands)
{
    return InTenThousands ? Money(v / 10000) + QStringLiteral("万元") : Money(v) + QStringLiteral("元");
}

QStringList AccountCells(int FundId, int AssetId)
{
    QStringList cells{orders::FundName(FundId)};
    if (UnitsShown())
        cells << orders::AssetName(AssetId);
    return cells;
}

}  // namespace

orders::RSubscribeData FutureSubscribeRecord(const orders::TFUTURE_ENTRUST& o, double Balance, int Date, int Time)
{
    orders::RSubscribeData d;
    d.l_entrust_serial_no = o.l_entrust_serial_no;
    d.l_batch_serial_no = o.l_batch_serial_no;
    d.vc_report_code = o.vc_report_code;
    d.vc_stock_name = ContractName(o.vc_report_code, o.c_market_no);
    d.vc_inter_code = o.vc_inter_code;
    d.c_entrust_direction = o.c_entrust_direction;
    d.en_entrust_amount = o.l_entrust_amount;
    d.en_entrust_price = o.en_entrust_price;
    d.c_market_no = o.c_market_no;
    d.en_entrust_balance = Balance;
    d.c_price_type = o.c_price_type;
    d.l_entrust_date = Date;
    d.l_entrust_time = Time;
    d.l_fund_id = o.l_fund_id;
    d.l_asset_id = o.l_asset_id;
    d.c_launch_flag = o.c_launch_flag;
    d.l_autotrade_no = o.l_autotrade_no;
    d.c_close_type = o.c_close_type;
    d.c_invest_type = o.c_invest_type;
    return d;
}

QString BuildNormalConfirmText(const orders::TFutureEntrust& Entrust, const orders::TFUTURE_ENTRUST& Order,
                               bool InTenThousands, const QString& PriceUnit)
{
    const QString price = Entrust.PriceType == QLatin1String("1")
                              ? QStringLiteral("市价")
                              : FormatGroupedPriceByTick(Order.en_entrust_price, Entrust.PriceTick) + PriceUnit;
    QStringList lines{QStringLiteral("委托方向：") + FutureDirectionName(Entrust.MarketNo, Order.c_entrust_direction),
                      QStringLiteral("合约代码：") + Entrust.ReportCode + QStringLiteral("  ") +
                          ContractName(Entrust.ReportCode, Entrust.MarketNo),
                      QStringLiteral("价    格：") + price,
                      QStringLiteral("委托数量：") + QString::number(Order.l_entrust_amount) + QStringLiteral("手"),
                      QStringLiteral("保 证 金：") + MoneyWithUnit(Entrust.Deposit, InTenThousands),
                      QStringLiteral("合约市值：") + MoneyWithUnit(Entrust.ContractValue, InTenThousands),
                      QStringLiteral("账    户：") + orders::FundName(Entrust.FundId)};
    if (UnitsShown())
        lines << QStringLiteral("单    元：") + orders::AssetName(Entrust.AssetId);
    return lines.join(kCr);
}

QStringList BuildNormalConfirmRows(const orders::TFutureEntrust& Entrust,
                                   const std::vector<orders::TFUTURE_ENTRUST*>& Orders)
{
    QStringList rows;
    const QString name = ContractName(Entrust.ReportCode, Entrust.MarketNo);
    for (const orders::TFUTURE_ENTRUST* o : Orders) {
        QStringList row{Entrust.ReportCode,
                        name,
                        FutureDirectionName(Entrust.MarketNo, o->c_entrust_direction),
                        FormatGroupedPriceByTick(o->en_entrust_price, Entrust.PriceTick),
                        QString::number(o->l_entrust_amount),
                        Money(o->en_future_deposit),
                        Money(o->en_future_balance)};
        row << AccountCells(o->l_fund_id, o->l_asset_id);
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

int ConfirmNormalEntrust(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                         bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit)
{
    if (Orders.empty())
        return -1;
    const bool units = UnitsShown();
    if (NeedConfirm) {
        const bool ok =
            Orders.size() == 1
                ? orders::ShowEntrustConfirm(BuildNormalConfirmText(Entrust, *Orders.front(), InTenThousands, PriceUnit), 1,
                                             QString(), false, QStringLiteral("委托确认"), true)
                : ShowErrorDlg(QString(),
                               units
                                   ? QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                    "保证金|85|2^合约市值|85|2^账户|70|1^单元|70|1")
                                   : QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                    "保证金|85|2^合约市值|85|2^账户|65|1"),
                               BuildNormalConfirmRows(Entrust, Orders), 1, kInfoCaption, units ? 595 : 515,
                               QStringLiteral("委托确认"), false, true, QString(), 0);
        if (!ok)
            return -1;
    }
    // The first order carries what the desk set; the others take the station's.
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    for (size_t i = 1; i < Orders.size(); ++i) {
        Orders[i]->vc_mac = mac;
        Orders[i]->vc_ip_address = ip;
    }
    for (size_t i = 0; i < Orders.size(); ++i) {
        const orders::TFUTURE_ENTRUST* e = Orders[i];
        orders::EntrustLog().WriteLog(
            QStringLiteral("委托下达：vc_report_code=%1,c_entrust_direction=%2,l_entrust_amount=%3,en_entrust_price=%4,"
                           "c_price_type=%5,l_fund_id=%6,l_asset_id=%7")
                .arg(e->vc_report_code, e->c_entrust_direction)
                .arg(e->l_entrust_amount)
                .arg(Shortest(e->en_entrust_price), e->c_price_type)
                .arg(e->l_fund_id)
                .arg(e->l_asset_id),
            i == 0 ? QStringLiteral("FutureEntrust") : QStringLiteral("FreeEntrust"), 1);
    }
    TBiz2Packer packer;
    std::vector<const TInterfaceRecord*> records(Orders.begin(), Orders.end());
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (orders::CallOrderService(QStringLiteral("svc_future_entr"), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("委托下达失败：") + failText, QStringLiteral("提示"));
        return -1;
    }

    const QString code = Entrust.ReportCode;
    const QString name = ContractName(code, Entrust.MarketNo);
    QStringList okRows, failRows;
    int lastCode = 0;
    QString lastMsg;
    std::vector<orders::RSubscribeData> handed;
    const int date = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = QTime::currentTime().toString(QStringLiteral("hhmmss")).toInt();
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        orders::TFUTURE_ENTRUST_OUT r;
        ReadRowToObject(&reply, &r);
        const QString direction = FutureDirectionName(Entrust.MarketNo, r.c_entrust_direction);
        if (r.ErrCode != 0) {
            failRows << QStringList{code,
                                    name,
                                    direction,
                                    QStringLiteral("0"),
                                    QStringLiteral("0"),
                                    r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']')}
                            .join(QLatin1Char('|'));
            lastCode = r.ErrCode;
            lastMsg = r.ErrMsg;
            continue;
        }
        for (orders::TFUTURE_ENTRUST* o : Orders) {
            if (o->c_entrust_direction != r.c_entrust_direction)
                continue;
            o->l_entrust_serial_no = r.l_entrust_serial_no;
            o->l_batch_serial_no = r.l_batch_serial_no;
            orders::RSubscribeData d = FutureSubscribeRecord(
                *o, double(Entrust.Multiplier) * r.l_entrust_amount * r.en_price, date, time);
            d.vc_inter_code = ContractInterCode(o->vc_report_code, o->c_market_no);
            handed.push_back(d);
            break;
        }
        QStringList row{code,
                        name,
                        direction,
                        QString::number(r.l_entrust_serial_no),
                        QString::number(r.l_batch_serial_no),
                        QString::number(r.l_entrust_amount),
                        FormatGroupedPriceByTick(r.en_price, Entrust.PriceTick),
                        Money(r.en_balance * Entrust.DepositRatio),
                        Money(r.en_balance),
                        orders::FundName(Entrust.FundId)};
        if (units)
            row << orders::AssetName(Entrust.AssetId);
        okRows << row.join(QLatin1Char('|'));
    }
    if (!handed.empty())
        orders::TEntrustStoreHooks::SubscribeData(handed, int(handed.size()) - 1, QStringLiteral("1"));

    const int s = int(okRows.size()), f = int(failRows.size());
    if (s == 0 && f == 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + orders::EntrustReplyText(reply), QStringLiteral("提示"));
        return -1;
    }
    const auto single = [&](bool failed) {
        const orders::TFUTURE_ENTRUST& first = *Orders.front();
        QStringList lines{QStringLiteral("委托方向：") + FutureDirectionName(Entrust.MarketNo, first.c_entrust_direction),
                          QStringLiteral("合约代码：") + code + QLatin1Char(' ') + name,
                          QStringLiteral("委托数量：") + FormatFloatMask(first.l_entrust_amount, u"#,##0") +
                              QStringLiteral("手"),
                          QStringLiteral("委托序号：") + QString::number(first.l_entrust_serial_no)};
        if (failed)
            lines << QStringLiteral("错误编号：") + QString::number(lastCode) << QStringLiteral("错误信息：") + lastMsg;
        lines << QStringLiteral("账    户：") + orders::FundName(Entrust.FundId);
        if (units)
            lines << QStringLiteral("单    元：") + orders::AssetName(Entrust.AssetId);
        orders::ShowEntrustConfirm(lines.join(kCr), 2, failed ? QStringLiteral("下达失败") : QStringLiteral("下达成功"),
                                   false, kInfoCaption, false);
    };
    const QString okSpec = units ? QStringLiteral(
                                       "合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^委托数量|75|2^"
                                       "委托价格|75|2^保证金|85|2^合约市值|85|1^账户|70|1^单元|70|1")
                                 : QStringLiteral(
                                       "合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^委托数量|75|2^"
                                       "委托价格|75|2^保证金|85|2^合约市值|85|1^账户|65|1");
    if (f == 0) {
        if (ShowResult) {
            if (s == 1)
                single(false);
            else
                ShowErrorDlg(QStringLiteral("下达成功，共%1笔下达成功。").arg(s), okSpec, okRows, 2, kInfoCaption, 700,
                             kInfoCaption, false, false, QString(), 0);
        }
        return 0;
    }
    if (s == 0) {
        if (f == 1)
            single(true);
        else
            ShowErrorDlg(
                QStringLiteral("下达失败，共%1笔下达失败。").arg(f),
                QStringLiteral("合约代码|65|1^合约名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^提示信息|210|1"),
                failRows, 3, kInfoCaption, 530, kInfoCaption, false, false, QString(), 0);
        return -1;
    }
    // The refused rows first; the accepted ones show the columns the refused rows have.
    QStringList rows = failRows;
    for (const QString& ok : okRows) {
        const QStringList cells = ok.split(QLatin1Char('|'));
        rows << (cells.mid(0, 5) << QString()).join(QLatin1Char('|'));
    }
    ShowErrorDlg(QStringLiteral("下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(s).arg(f),
                 QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^提示信息|210|1"),
                 rows, 3, kInfoCaption, 530, kInfoCaption, false, false, QString(), 0);
    return -2;
}

bool ConfirmFutureWithdraw(const std::vector<orders::RWithdrawItem>& Items)
{
    if (Items.empty())
        return false;
    if (Items.size() == 1)
        return orders::ShowEntrustConfirm(orders::BuildWithdrawConfirmText(Items), 1, QString(), false,
                                          QStringLiteral("委托撤销确认"), true);
    const bool units = UnitsShown();
    return ShowErrorDlg(QStringLiteral("共撤销 %1条").arg(Items.size()),
                        units ? QStringLiteral("合约名称|70|1^合约代码|70|1^委托方向|70|1^委托序号|70|2^委托价格|80|2^"
                                               "撤单数量|80|2^已成交量|80|2^账户|70|1^单元|70|1")
                              : QStringLiteral("合约名称|70|1^合约代码|70|1^委托方向|70|1^委托序号|70|2^委托价格|80|2^"
                                               "撤单数量|80|2^已成交量|80|2^账户|70|1"),
                        orders::BuildWithdrawConfirmRows(Items).value_or(QStringList()), 1, QString(), units ? 675 : 610,
                        QStringLiteral("委托撤单确认"), false, true, QString(), 0);
}

TFutureWithdrawService::TFutureWithdrawService() : accountMode_(GetCompanyAccountMode()) { }

void TFutureWithdrawService::Tell(int State)
{
    // A view that went away while the call ran hears nothing.
    if (!notify_ || (viewGiven_ && !view_))
        return;
    notify_(State);
}

int TFutureWithdrawService::Withdraw(const std::vector<orders::RWithdrawItem>* Items, TNotify Notify, QObject* View)
{
    if (!Items || Items->empty() || running_)
        return 1;
    items_ = *Items;
    notify_ = std::move(Notify);
    view_ = View;
    viewGiven_ = View != nullptr;
    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    std::vector<orders::TFutureWithdrawInput> inputs(items_.size());
    std::vector<const TInterfaceRecord*> records;
    for (size_t i = 0; i < items_.size(); ++i) {
        inputs[i].l_entrust_serial_no = items_[i].l_entrust_serial_no;
        inputs[i].l_operator_no = operatorNo.toInt();
        inputs[i].vc_mac = mac;
        inputs[i].vc_ip_address = ip;
        records.push_back(&inputs[i]);
    }
    TBiz2Packer packer;
    orders::PackRecords(records, packer);
    Tell(1);
    CallService(packer);
    return 0;
}

void TFutureWithdrawService::CallService(const TBiz2Packer& Request)
{
    running_ = true;
    TBiz2Unpacker reply;
    QString failText;
    const int rc = orders::CallOrderService(QStringLiteral("svc_ftr_wd"), Request, reply, failText);
    ProcessAnswer(rc, reply, failText);
    running_ = false;
}

namespace {

// The answer of "svc_ftr_wd" for the items: each row's result written into its item (by serial
// number), the withdrawn ones handed to the entrust store ("2") when asked, and the results
// shown. 1 all withdrawn, 2 none, 3 some.
int ReportWithdrawAnswer(TBiz2Unpacker& Reply, std::vector<orders::RWithdrawItem>& Items, bool units, bool FeedStore)
{
    QStringList okRows, failRows;
    int firstCode = 0;
    QString firstMsg;
    std::vector<orders::RSubscribeData> records;
    for (Reply.First(); !Reply.IsEOF(); Reply.Next()) {
        orders::TFutureWithdrawOutput r;
        ReadRowToObject(&Reply, &r);
        // A row naming no item of the list shows its own serial and nothing else.
        orders::RWithdrawItem* item = nullptr;
        for (orders::RWithdrawItem& w : Items)
            if (w.l_entrust_serial_no == r.l_entrust_serial_no) {
                item = &w;
                break;
            }
        if (item) {
            item->ErrorCode = r.ErrCode;
            item->ErrorText = r.ErrMsg;
        }
        QStringList row;
        if (item)
            row << item->vc_report_code << item->vc_stock_name
                << FutureDirectionName(item->c_market_no, item->c_entrust_direction);
        else
            row << QString() << QString() << QString();
        row << QString::number(r.l_entrust_serial_no);
        row << (r.ErrCode != 0 ? r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']') : QString());
        row << (item ? orders::FundName(item->l_fund_id) : QString());
        if (units)
            row << (item ? orders::AssetName(item->l_asset_id) : QString());
        if (r.ErrCode != 0) {
            if (failRows.isEmpty() && okRows.isEmpty()) {
                firstCode = r.ErrCode;
                firstMsg = r.ErrMsg;
            }
            failRows << row.join(QLatin1Char('|'));
            continue;
        }
        okRows << row.join(QLatin1Char('|'));
        orders::RSubscribeData d;
        d.l_entrust_serial_no = r.l_entrust_serial_no;
        d.l_cancel_mark = r.i_inner_wd;
        records.push_back(d);
    }
    if (FeedStore && !records.empty())
        orders::TEntrustStoreHooks::SubscribeData(records, int(records.size()) - 1, QStringLiteral("2"));
    const int s = int(okRows.size()), f = int(failRows.size());
    if (s == 1 && f == 0) {
        orders::ShowEntrustConfirm(orders::BuildWithdrawFailText(Items.front(), 0, QString()), 2,
                                   QStringLiteral("撤单下达成功"), false, kInfoCaption, false);
        return 1;
    }
    if (s == 0 && f == 1) {
        orders::ShowEntrustConfirm(orders::BuildWithdrawFailText(Items.front(), firstCode, firstMsg), 3,
                                   QStringLiteral("撤单下达失败"), false, kInfoCaption, false);
        return 2;
    }
    const QString failSpec = units ? QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|220|1^"
                                                    "账户|70|1^单元|70|1")
                                   : QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|220|1^"
                                                    "账户|70|1");
    if (f > 0 && s > 0) {
        ShowErrorDlg(QStringLiteral("撤单下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(s).arg(f), failSpec,
                     failRows + okRows, 3, kInfoCaption, 670, kInfoCaption, false, false, QString(), 0);
    } else if (f > 0) {
        ShowErrorDlg(QStringLiteral("撤单下达失败，共%1笔下达失败。").arg(f), failSpec, failRows, 3, kInfoCaption, 670,
                     kInfoCaption, false, false, QString(), 0);
    } else {
        ShowErrorDlg(QStringLiteral("撤单下达成功，共%1笔下达成功。").arg(s),
                     units
                         ? QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|1^"
                                          "单元|70|1")
                         : QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|2"),
                     okRows, 2, kInfoCaption, 365, kInfoCaption, false, false, QString(), 0);
    }
    return f == 0 ? 1 : s == 0 ? 2 : 3;
}

}  // namespace

void TFutureWithdrawService::ProcessAnswer(int Result, TBiz2Unpacker& Reply, const QString& FailText)
{
    if (Result != 0) {
        Tell(3);
        ShowMessageBox(FailText, QStringLiteral("提示"));
        return;
    }
    Tell(2);
    ReportWithdrawAnswer(Reply, items_, accountMode_ != 1, true);
}

int WithdrawFutureEntrusts(const std::vector<orders::TFutureWithdrawInput>& Inputs,
                           std::vector<orders::RWithdrawItem>& Items, bool FeedStore)
{
    if (Inputs.empty() || !ConfirmFutureWithdraw(Items))
        return 2;
    std::vector<const TInterfaceRecord*> records;
    for (const orders::TFutureWithdrawInput& i : Inputs)
        records.push_back(&i);
    TBiz2Packer packer;
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (orders::CallOrderService(QStringLiteral("svc_ftr_wd"), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("下达股指期货委托撤单失败:") + failText, QStringLiteral("提示"));
        for (orders::RWithdrawItem& w : Items)
            w.ErrorCode = -1, w.ErrorText = failText;
        return 2;
    }
    return ReportWithdrawAnswer(reply, Items, UnitsShown(), FeedStore);
}

namespace {

// The price of a launch line by its tick: "#,##0.00" from 0.01 below 0.1, "#,##0.000" from 0.001
// below 0.01, else whole.
QString LinePrice(const TManEntrustInfo& Line)
{
    if (Line.PriceTypeText == u"任意价" || Line.PriceTypeText == u"市价")
        return QStringLiteral("市价");
    const double t = Line.Tick;
    const char16_t* mask = t >= 0.01 - 1e-9 && t < 0.1     ? u"#,##0.00"
                           : t >= 0.001 - 1e-9 && t < 0.01 ? u"#,##0.000"
                                                           : u"#,##0";
    return FormatFloatMask(Line.Price, mask);
}

QString LineText(const TManEntrustInfo& Line, bool InTenThousands)
{
    QStringList lines{QStringLiteral("委托方向：") + FutureDirectionName(Line.Market, Line.Direction),
                      QStringLiteral("合约代码：") + Line.ReportCode + QStringLiteral("   ") + Line.StockName,
                      QStringLiteral("委托价格：") + LinePrice(Line) +
                          (Line.PriceTypeText == u"市价" || Line.PriceTypeText == u"任意价" ? QString()
                           : Line.Market == u"7"                                            ? QStringLiteral("点")
                                                                                            : QStringLiteral("元")),
                      QStringLiteral("委托数量：") + FormatFloatMask(Line.Amount, u"#,##0") + QStringLiteral("手"),
                      QStringLiteral("保 证 金：") + MoneyWithUnit(Line.Margin, InTenThousands),
                      QStringLiteral("合约市值：") + MoneyWithUnit(Line.ContractValue, InTenThousands),
                      QStringLiteral("账    户：") + orders::FundName(Line.FundId)};
    if (UnitsShown())
        lines << QStringLiteral("单    元：") + orders::AssetName(Line.AssetId);
    return lines.join(kCr);
}

}  // namespace

namespace {

// The texts of a batch send: the confirmation's caption, the word its results start with and
// the head of a failed call.
struct TBatchWords {
    QString Confirm, Result, CallFailed;
};

int SendBatch(std::vector<orders::RSubscribeData>& Records, std::vector<orders::TFUTURE_ENTRUST>& Entrusts, bool Confirm,
              bool ShowResults, std::vector<TManEntrustInfo>& Lines, bool InTenThousands, bool MakeRecords,
              const TBatchWords& W)
{
    if (Entrusts.empty() || Lines.size() != Entrusts.size())
        return -3;
    const bool units = UnitsShown();
    if (Confirm) {
        bool ok = false;
        if (Lines.size() == 1) {
            ok = orders::ShowEntrustConfirm(LineText(Lines.front(), InTenThousands), 1, QString(), false, W.Confirm, true);
        } else {
            int buys = 0, sells = 0;
            QStringList rows;
            for (const TManEntrustInfo& l : Lines) {
                (IsBuyDirection(l.Market, l.Direction) ? buys : sells)++;
                QStringList row{l.ReportCode,
                                l.StockName,
                                FutureDirectionName(l.Market, l.Direction),
                                LinePrice(l),
                                FormatFloatMask(l.Amount, u"#,##0"),
                                Money(l.Margin),
                                Money(l.ContractValue)};
                row << AccountCells(l.FundId, l.AssetId);
                rows << row.join(QLatin1Char('|'));
            }
            const int n = int(Lines.size());
            const QString head = sells == 0  ? QStringLiteral("共%1笔委托,买入%2笔。").arg(n).arg(buys)
                                 : buys == 0 ? QStringLiteral("共%1笔委托，卖出%2笔。").arg(n).arg(sells)
                                             : QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(n).arg(buys).arg(sells);
            ok = ShowErrorDlg(head,
                              units ? QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                     "保证金|85|2^合约市值|85|2^账户|70|1^单元|70|1")
                                    : QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                     "保证金|85|2^合约市值|85|2^账户|65|1"),
                              rows, 1, kInfoCaption, units ? 595 : 515, W.Confirm, false, true, QString(), 0);
        }
        if (!ok)
            return -3;
    }
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    std::vector<const TInterfaceRecord*> records;
    for (orders::TFUTURE_ENTRUST& e : Entrusts) {
        // Both station fields travel with every order.
        e.vc_mac = mac;
        e.vc_ip_address = ip;
        records.push_back(&e);
    }
    TBiz2Packer packer;
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (orders::CallOrderService(QStringLiteral("svc_future_entr"), packer, reply, failText) != 0) {
        ShowMessageBox(W.CallFailed + failText, QStringLiteral("提示"));
        for (TManEntrustInfo& l : Lines)
            l.ErrorCode = -1, l.ErrorText = failText, l.State = 2;
        return -1;
    }
    std::vector<orders::TFUTURE_ENTRUST_OUT> answers;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        answers.emplace_back();
        ReadRowToObject(&reply, &answers.back());
    }
    const int date = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = QTime::currentTime().toString(QStringLiteral("hhmmss")).toInt();
    std::vector<bool> taken(Lines.size(), false);
    for (const orders::TFUTURE_ENTRUST_OUT& r : answers) {
        size_t at = Lines.size();
        if (answers.size() == 1) {
            at = 0;
        } else {
            // The line of the answer's unit, contract, market and direction not yet answered first.
            for (int pass = 0; pass < 2 && at == Lines.size(); ++pass)
                for (size_t i = 0; i < Lines.size(); ++i) {
                    const TManEntrustInfo& l = Lines[i];
                    const orders::TFUTURE_ENTRUST& e = Entrusts[i];
                    if ((pass == 0 && taken[i]) || e.l_basecombi_id != r.l_basecombi_id ||
                        l.ReportCode.compare(r.vc_report_code, Qt::CaseInsensitive) != 0 || l.Market != r.c_market_no ||
                        l.Direction != r.c_entrust_direction)
                        continue;
                    at = i;
                    break;
                }
        }
        if (at >= Lines.size())
            continue;
        taken[at] = true;
        TManEntrustInfo& l = Lines[at];
        l.State = 2;
        if (r.ErrCode != 0) {
            l.ErrorCode = r.ErrCode;
            l.ErrorText += (l.ErrorText.isEmpty() ? QString() : QStringLiteral(" | ")) + r.ErrMsg;
            continue;
        }
        l.EntrustSerialNo = r.l_entrust_serial_no;
        l.EntrustSerials += (l.EntrustSerials.isEmpty() ? QString() : QStringLiteral(",")) +
                            QString::number(r.l_entrust_serial_no);
        l.ReplyBatchSerialNo = r.l_batch_serial_no;
        if (l.ErrorText.isEmpty())
            l.ErrorText = QStringLiteral("委托下达成功!");
        if (MakeRecords) {
            const orders::TFUTURE_ENTRUST& e = Entrusts[at];
            orders::RSubscribeData d = FutureSubscribeRecord(
                e, double(l.Multiplier) * r.l_entrust_amount * e.en_entrust_price, date, time);
            d.l_entrust_serial_no = r.l_entrust_serial_no;
            d.l_batch_serial_no = r.l_batch_serial_no;
            d.en_entrust_amount = r.l_entrust_amount;
            d.vc_stock_name = l.StockName;
            Records.push_back(d);
        }
    }
    int ok = 0, failed = 0;
    for (const TManEntrustInfo& l : Lines)
        (l.ErrorCode == 0 && l.EntrustSerialNo != 0 ? ok : failed)++;
    if (!ShowResults)
        return ok > 0 ? 1 : -3;
    if (Lines.size() == 1) {
        const TManEntrustInfo& l = Lines.front();
        const bool good = ok == 1;
        QString text = LineText(l, InTenThousands);
        if (!good)
            text = QStringLiteral("失败提示：") + l.ErrorText + QStringLiteral(" [") + QString::number(l.ErrorCode) +
                   QStringLiteral("]") + kCr + text;
        orders::ShowEntrustConfirm(text, good ? 2 : 3, W.Result + (good ? QStringLiteral("成功") : QStringLiteral("失败")),
                                   false, kInfoCaption, false);
        return good ? 1 : 2;
    }
    QStringList rows;
    for (const TManEntrustInfo& l : Lines) {
        QStringList row{l.ReportCode, l.StockName, FutureDirectionName(l.Market, l.Direction),
                        QString::number(l.EntrustSerialNo), l.ErrorText};
        row << AccountCells(l.FundId, l.AssetId);
        rows << row.join(QLatin1Char('|'));
    }
    const QString spec = units ? QStringLiteral("合约代码|65|1^合约名称|70|1^委托方向|70|1^委托序号|65|2^提示信息|210|1^"
                                                "账户|70|1^单元|70|1")
                               : QStringLiteral("合约代码|65|1^合约名称|70|1^委托方向|70|1^委托序号|65|2^提示信息|210|1^"
                                                "账户|70|1");
    const QString head = failed == 0 ? W.Result + QStringLiteral("成功，共%1笔下达成功。").arg(ok)
                         : ok == 0
                             ? W.Result + QStringLiteral("失败，共%1笔下达失败。").arg(failed)
                             : W.Result + QStringLiteral("部分失败，共%1笔下达成功, %2笔下达失败。").arg(ok).arg(failed);
    ShowErrorDlg(head, spec, rows, failed == 0 ? 2 : 3, kInfoCaption, 600, kInfoCaption, false, false, QString(), 0);
    return failed == 0 ? 1 : ok == 0 ? 2 : 3;
}

// The holdings' closes and locks: the send's results as 1 all, 2 none (declined, a failed
// call), 3 some; the accepted ones go to the entrust store.
int ConfirmHoldingBatch(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                        std::vector<TManEntrustInfo>& Infos, bool Success, const TBatchWords& W)
{
    std::vector<orders::RSubscribeData> records;
    const int rc = SendBatch(records, Orders, Second, Success, Infos, InTenThousands, true, W);
    if (!records.empty())
        orders::TEntrustStoreHooks::SubscribeData(records, int(records.size()) - 1, QStringLiteral("1"));
    return rc == 1 || rc == 3 ? rc : 2;
}

}  // namespace

int ConfirmEntrustBatch(std::vector<orders::RSubscribeData>& Records, std::vector<orders::TFUTURE_ENTRUST>& Entrusts,
                        bool Confirm, bool ShowResults, std::vector<TManEntrustInfo>& Lines, bool InTenThousands,
                        bool MakeRecords)
{
    return SendBatch(Records, Entrusts, Confirm, ShowResults, Lines, InTenThousands, MakeRecords,
                     {QStringLiteral("委托确认"), QStringLiteral("委托下达"), QStringLiteral("委托下达失败：")});
}

int ConfirmCloseEntrust(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                        std::vector<TPingCangInfo>& Infos, bool Success)
{
    return ConfirmHoldingBatch(Orders, Second, InTenThousands, Infos, Success,
                               {QStringLiteral("平仓确认"), QStringLiteral("平仓"), QStringLiteral("下达失败：")});
}

int ConfirmLockEntrust(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                       std::vector<TSuoCangInfo>& Infos, bool Success)
{
    return ConfirmHoldingBatch(Orders, Second, InTenThousands, Infos, Success,
                               {QStringLiteral("锁仓确认"), QStringLiteral("锁仓"), QStringLiteral("锁仓失败：")});
}

}  // namespace futures
