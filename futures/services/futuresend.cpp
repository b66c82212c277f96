/*
 * Sends futures orders and withdrawals to the back office and turns the answer rows into serial
 * numbers on the orders, records for the entrust store and result boxes. A send of new orders
 * confirms if asked, stamps the station's MAC and IP, packs, calls the service and then matches
 * rows to orders. Normal and smart tickets share SendEntrusts; closes, locks and batches share
 * SendLines, with one display line per order; scheme orders go through SubmitFutureEntrusts, which
 * hands back text lines. Withdrawals come from WithdrawFutureEntrusts or TFutureWithdrawService,
 * and both end in ReportWithdrawAnswer. Results are written into the caller's own orders or lines,
 * so read serials only after the call.
 */
#include "futures/services/futuresend.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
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
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"

#include <QDateTime>
#include <QHash>
#include <QTime>

#include <algorithm>

namespace futures {

namespace {

const QString kInfoCaption = QStringLiteral("信息提示");
// Separates the lines of the confirmation and result texts. The builders join with it, so a line
// added to a list needs no break of its own.
const QChar kCr = QLatin1Char('\r');

// False in account mode 1. Grid cells are positional, so the header string and the row cells must
// follow the same answer: a unit cell without its column, or the reverse, puts the row out of step
// with its header.
bool UnitsShown()
{
    return GetCompanyAccountMode() != 1;
}

// Two decimals with grouped thousands: 1234567.5 gives "1,234,567.50".
QString Money(double v)
{
    return FormatFloatMask(v, u"#,##0.00");
}

// Empty when the cache has no contract of this code in this market or its entry has no inter code.
// The cached text is GBK bytes, hence the decoding.
QString ContractInterCode(const QString& Code, const QString& Market)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    return s && s->InterCode ? GbkDecode(s->InterCode) : QString();
}

// The cache's name of a futures direction, else its two words ("买入开仓").
QString FutureDirectionName(const QString& Market, const QString& Direction)
{
    // The cache's wording wins; the two-word form is built only when the cache gives an empty
    // name, so a direction still gets some text in a confirmation.
    const QString name = DirectionName(Market, Direction);
    return name.isEmpty() ? GetFutureBuySellText(Direction) + GetFutureOpenCloseText(Direction) : name;
}

QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

// Money for the confirmation: yuan, or ten thousands of yuan.
QString MoneyWithUnit(double v, bool InTenThousands)
{
    // 1250000 gives "125.00万元" when ten thousands are asked for, else "1,250,000.00元".
    return InTenThousands ? Money(v / 10000) + QStringLiteral("万元") : Money(v) + QStringLiteral("元");
}

// The closing cells of a grid row: the account name and, where units are shown, the unit name. The
// grid headers end in the same one or two columns.
QStringList AccountCells(int FundId, int AssetId)
{
    QStringList cells{FundName(FundId)};
    if (UnitsShown())
        cells << AssetName(AssetId);
    return cells;
}

}  // namespace

// Copies an order into a store record. The serial numbers are whatever the order holds at this
// moment, so a caller either writes the answer's serials into the order first or overwrites them
// in the result. Only the balance, date and time come from outside the order; the name is looked
// up by report code.
orders::RSubscribeData FutureSubscribeRecord(const orders::TFUTURE_ENTRUST& o, double Balance, int Date, int Time)
{
    orders::RSubscribeData d;
    d.l_entrust_serial_no = o.l_entrust_serial_no;
    d.l_batch_serial_no = o.l_batch_serial_no;
    d.vc_report_code = o.vc_report_code;
    d.vc_stock_name = StockNameByReport(o.c_market_no, o.vc_report_code);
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

// The text for a single order. Contract, price type, tick, account and unit come from the ticket;
// direction, price and amount come from the order.
QString BuildNormalConfirmText(const orders::TFutureEntrust& Entrust, const orders::TFUTURE_ENTRUST& Order,
                               bool InTenThousands, const QString& PriceUnit, bool Smart)
{
    // Price type "1" shows the word for a market price and drops both the number and PriceUnit;
    // other types show the order's price at the ticket's tick, followed by the unit.
    const QString price = Entrust.PriceType == QLatin1String("1")
                              ? QStringLiteral("市价")
                              : FormatGroupedPriceByTick(Order.en_entrust_price, Entrust.PriceTick) + PriceUnit;
    // A smart order's figures are its own: the back office may split it.
    const double margin = Smart ? Order.en_future_deposit : Entrust.Deposit;
    const double value = Smart ? Order.en_future_balance : Entrust.ContractValue;
    QStringList lines{QStringLiteral("委托方向：") + FutureDirectionName(Entrust.MarketNo, Order.c_entrust_direction),
                      QStringLiteral("合约代码：") + Entrust.ReportCode + QStringLiteral("  ") +
                          StockNameByReport(Entrust.MarketNo, Entrust.ReportCode),
                      QStringLiteral("价    格：") + price,
                      QStringLiteral("委托数量：") + QString::number(Order.l_entrust_amount) + QStringLiteral("手"),
                      QStringLiteral("保 证 金：") + MoneyWithUnit(margin, InTenThousands),
                      QStringLiteral("合约市值：") + MoneyWithUnit(value, InTenThousands),
                      QStringLiteral("账    户：") + FundName(Entrust.FundId)};
    if (UnitsShown())
        lines << QStringLiteral("单    元：") + AssetName(Entrust.AssetId);
    return lines.join(kCr);
}

// One row per order, with cells in the order of the header SendEntrusts passes: code, name,
// direction, price, amount, margin, contract value, account and perhaps unit. Code, name and tick
// are taken from the ticket, so the orders must be of the ticket's contract. Margin and value are
// the order's own figures here, for normal sends too.
QStringList BuildNormalConfirmRows(const orders::TFutureEntrust& Entrust,
                                   const std::vector<orders::TFUTURE_ENTRUST*>& Orders, bool InTenThousands)
{
    QStringList rows;
    const QString name = StockNameByReport(Entrust.MarketNo, Entrust.ReportCode);
    // The unit inside a cell is the short "万", and yuan carry none: 1250000 is "125.00万" or
    // "1,250,000.00".
    const auto money = [InTenThousands](double v) {
        return InTenThousands ? Money(v / 10000) + QStringLiteral("万") : Money(v);
    };
    for (const orders::TFUTURE_ENTRUST* o : Orders) {
        QStringList row{Entrust.ReportCode,
                        name,
                        FutureDirectionName(Entrust.MarketNo, o->c_entrust_direction),
                        FormatGroupedPriceByTick(o->en_entrust_price, Entrust.PriceTick),
                        QString::number(o->l_entrust_amount),
                        money(o->en_future_deposit),
                        money(o->en_future_balance)};
        row << AccountCells(o->l_fund_id, o->l_asset_id);
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

namespace {

// The normal and the smart send: one confirmation, one call, the answer rows read back into
// the orders, the accepted entrusts handed to the entrust store and the outcome shown.
int SendEntrusts(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                 bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit, bool Smart)
{
    // Must stay first: Orders.front() is read further down without another test.
    if (Orders.empty())
        return -1;
    const bool units = UnitsShown();
    if (NeedConfirm) {
        // One order is confirmed as text, several as a grid. The grid shows ten thousands only for
        // a smart send; a normal grid stays in yuan even when InTenThousands is set, while the
        // single text follows the setting in both cases.
        const bool ok =
            Orders.size() == 1
                ? orders::ShowEntrustConfirm(
                      BuildNormalConfirmText(Entrust, *Orders.front(), InTenThousands, PriceUnit, Smart), 1, QString(),
                      false, QStringLiteral("委托确认"), true)
                : ShowErrorDlg(QString(),
                               units
                                   ? QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                    "保证金|85|2^合约市值|85|2^账户|70|1^单元|70|1")
                                   : QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                    "保证金|85|2^合约市值|85|2^账户|65|1"),
                               BuildNormalConfirmRows(Entrust, Orders, Smart && InTenThousands), 1,
                               Smart ? QStringLiteral("智能开平委托提示") : kInfoCaption, units ? 595 : 515,
                               QStringLiteral("委托确认"), false, true, QString(), 0);
        // Nothing has been stamped, logged or sent up to here, so a declined confirmation leaves
        // the orders as the caller gave them.
        if (!ok)
            return -1;
    }
    // The first order carries what the desk set; the others take the station's.
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    // Starts at 1 on purpose: order 0 keeps the MAC and IP it came with.
    for (size_t i = 1; i < Orders.size(); ++i) {
        Orders[i]->vc_mac = mac;
        Orders[i]->vc_ip_address = ip;
    }
    // Logged before the call, so the log holds the orders even when the service fails. The first
    // order goes under "FutureEntrust", the others under "FreeEntrust".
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
    // A vector of order pointers does not convert to a vector of base pointers, so the pointers
    // are copied over. They still point at the caller's orders.
    std::vector<const TInterfaceRecord*> records(Orders.begin(), Orders.end());
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    // A non-zero answer means that no row is read: the orders keep their serials and the store is
    // told nothing.
    if (CallRowsService(QStringLiteral("svc_future_entr"), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("委托下达失败：") + failText, QStringLiteral("提示"));
        return -1;
    }

    const QString code = Entrust.ReportCode;
    const QString name = StockNameByReport(Entrust.MarketNo, code);
    QStringList okRows, failRows;
    int lastCode = 0;
    QString lastMsg;
    std::vector<orders::RSubscribeData> handed;
    // Read once, so the records of one send carry the same date and time. As integers, 09:05:07
    // becomes 90507, without the leading zero.
    const QDateTime now = GetSystemDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    // A smart order the back office split answers with more rows than there were orders.
    int extra = std::max(0, reply.GetRowCount() - int(Orders.size()));
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        orders::TFUTURE_ENTRUST_OUT r;
        ReadRowToObject(&reply, &r);
        const QString direction = FutureDirectionName(Entrust.MarketNo, r.c_entrust_direction);
        // A refused row is shown with serial and batch "0" and the error as "text[code]". It
        // touches no order and reaches no store record.
        if (r.ErrCode != 0) {
            failRows << QStringList{code,
                                    name,
                                    direction,
                                    QStringLiteral("0"),
                                    QStringLiteral("0"),
                                    r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']')}
                            .join(QLatin1Char('|'));
            // Overwritten by later refusals. The pair is read only when there was exactly one
            // refusal and no accepted row, so it then belongs to that row.
            lastCode = r.ErrCode;
            lastMsg = r.ErrMsg;
            continue;
        }
        // Direction alone decides, and the first order with it wins. For each order to get its own
        // serial, the orders of one call must differ in direction. An accepted row with no
        // matching order still appears in the result grid but is not handed to the store.
        const auto match = std::find_if(Orders.begin(), Orders.end(), [&r](const orders::TFUTURE_ENTRUST* o) {
            return o->c_entrust_direction == r.c_entrust_direction;
        });
        if (match != Orders.end()) {
            orders::TFUTURE_ENTRUST* o = *match;
            double balance = 0;
            if (!Smart) {
                o->l_entrust_serial_no = r.l_entrust_serial_no;
                o->l_batch_serial_no = r.l_batch_serial_no;
                // Contract value at the answered price: multiplier 300, 2 lots at 3500 give
                // 2,100,000. The cast comes first so that the whole product is computed as a
                // double. A smart send leaves the record's balance at 0.
                balance = double(Entrust.Multiplier) * r.l_entrust_amount * r.en_price;
            } else if (o->l_entrust_serial_no == 0) {
                // The first accepted row of a smart order supplies its serials. This relies on the
                // order coming in with serial 0; an old serial would send the row to the branch
                // for split parts below.
                o->l_entrust_serial_no = r.l_entrust_serial_no;
                o->l_batch_serial_no = r.l_batch_serial_no;
            } else if (extra > 0) {
                // A further row for an order that already has its serial is a split part, and its
                // lots come off the order while surplus rows remain. An order of 10 answered by
                // rows of 6 and 4 starts with extra = 1: the first row sets the serial, the second
                // leaves 10 - 4 = 6 on the order and extra at 0.
                o->l_entrust_amount -= r.l_entrust_amount;
                --extra;
            }
            orders::RSubscribeData d = FutureSubscribeRecord(*o, balance, date, time);
            // Replaces the inter code copied from the order with the cache's. A contract the cache
            // does not know leaves the field empty.
            d.vc_inter_code = ContractInterCode(o->vc_report_code, o->c_market_no);
            if (Smart) {
                // Each part of a split order is an entrust of its own.
                d.l_entrust_serial_no = r.l_entrust_serial_no;
                d.l_batch_serial_no = r.l_batch_serial_no;
                d.en_entrust_amount = r.l_entrust_amount;
            }
            handed.push_back(d);
        }
        // The cells must keep the order of okSpec below, and the first five are reused for the
        // mixed result. Margin is the answered balance times the ticket's ratio: 2,100,000 at 0.12
        // shows 252,000.00.
        QStringList row{code,
                        name,
                        direction,
                        QString::number(r.l_entrust_serial_no),
                        QString::number(r.l_batch_serial_no),
                        QString::number(r.l_entrust_amount),
                        FormatGroupedPriceByTick(r.en_price, Entrust.PriceTick),
                        Money(r.en_balance * Entrust.DepositRatio),
                        Money(r.en_balance),
                        FundName(Entrust.FundId)};
        if (units)
            row << AssetName(Entrust.AssetId);
        okRows << row.join(QLatin1Char('|'));
    }
    // The second argument is the index of the last record, not the count: three records pass 2. An
    // empty list is kept out, as it would pass -1. "1" goes with new entrusts, while the
    // withdrawals below pass "2".
    if (!handed.empty())
        orders::TEntrustStoreHooks::SubscribeData(handed, int(handed.size()) - 1, QStringLiteral("1"));

    const int s = int(okRows.size()), f = int(failRows.size());
    // The call went through but brought no rows. That counts as a failure, and the text is taken
    // from the reply itself.
    if (s == 0 && f == 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + orders::EntrustReplyText(reply), QStringLiteral("提示"));
        return -1;
    }
    // The box for a single answer row. It reads the first order after the rows were applied, so an
    // accepted order shows the serial just written into it. Calling it before the loop would show
    // the old one.
    const auto single = [&](bool failed) {
        const orders::TFUTURE_ENTRUST& first = *Orders.front();
        QStringList lines{QStringLiteral("委托方向：") + FutureDirectionName(Entrust.MarketNo, first.c_entrust_direction),
                          QStringLiteral("合约代码：") + code + QLatin1Char(' ') + name,
                          QStringLiteral("委托数量：") + FormatFloatMask(first.l_entrust_amount, u"#,##0") +
                              QStringLiteral("手"),
                          QStringLiteral("委托序号：") + QString::number(first.l_entrust_serial_no)};
        if (failed)
            lines << QStringLiteral("错误编号：") + QString::number(lastCode) << QStringLiteral("错误信息：") + lastMsg;
        lines << QStringLiteral("账    户：") + FundName(Entrust.FundId);
        if (units)
            lines << QStringLiteral("单    元：") + AssetName(Entrust.AssetId);
        orders::ShowEntrustConfirm(lines.join(kCr), 2, failed ? QStringLiteral("下达失败") : QStringLiteral("下达成功"),
                                   false, kInfoCaption, false);
    };
    const QString okSpec = units ? QStringLiteral(
                                       "合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^委托数量|75|2^"
                                       "委托价格|75|2^保证金|85|2^合约市值|85|1^账户|70|1^单元|70|1")
                                 : QStringLiteral(
                                       "合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^委托数量|75|2^"
                                       "委托价格|75|2^保证金|85|2^合约市值|85|1^账户|65|1");
    // ShowResult silences only a complete success; refusals are shown whatever its value.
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
    // Cells 0 to 4 are code, name, direction, serial and batch, the columns both kinds of row
    // share. The empty sixth cell stands under the message column, and the remaining figures of an
    // accepted row are dropped.
    for (const QString& ok : okRows) {
        const QStringList cells = ok.split(QLatin1Char('|'));
        rows << (cells.mid(0, 5) << QString()).join(QLatin1Char('|'));
    }
    ShowErrorDlg(QStringLiteral("下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(s).arg(f),
                 QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^提示信息|210|1"),
                 rows, 3, kInfoCaption, 530, kInfoCaption, false, false, QString(), 0);
    return -2;
}
}  // namespace

// Answers 0 when the rows were all accepted, -2 when some were refused and some accepted, and -1
// otherwise: no orders, a declined confirmation, a failed call, no rows or only refusals. After -2
// the accepted orders already carry their serials and are with the entrust store, so sending the
// whole list again would place them twice.
int ConfirmNormalEntrust(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                         bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit)
{
    return SendEntrusts(Entrust, Orders, NeedConfirm, ShowResult, InTenThousands, PriceUnit, false);
}

// Same path and answers as ConfirmNormalEntrust. The smart flag makes the single confirmation use
// the order's own margin and value, allows ten thousands in the grid and lets several answer rows
// belong to one order. The orders should come in with serial 0.
int ConfirmSmartEntrust(const orders::TFutureEntrust& Entrust, const std::vector<orders::TFUTURE_ENTRUST*>& Orders,
                        bool NeedConfirm, bool ShowResult, bool InTenThousands, const QString& PriceUnit)
{
    return SendEntrusts(Entrust, Orders, NeedConfirm, ShowResult, InTenThousands, PriceUnit, true);
}

// True only when the user agrees. An empty list answers false without showing a box, so the caller
// then sends nothing.
bool ConfirmFutureWithdraw(const std::vector<orders::RWithdrawItem>& Items)
{
    if (Items.empty())
        return false;
    if (Items.size() == 1)
        return orders::ShowEntrustConfirm(orders::BuildWithdrawConfirmText(Items), 1, QString(), false,
                                          QStringLiteral("委托撤销确认"), true);
    const bool units = UnitsShown();
    // The row builder may give no value, in which case the grid opens with no rows. The last
    // column depends on the account mode, in the header and in the grid's width alike.
    return ShowErrorDlg(QStringLiteral("共撤销 %1条").arg(Items.size()),
                        units ? QStringLiteral("合约名称|70|1^合约代码|70|1^委托方向|70|1^委托序号|70|2^委托价格|80|2^"
                                               "撤单数量|80|2^已成交量|80|2^账户|70|1^单元|70|1")
                              : QStringLiteral("合约名称|70|1^合约代码|70|1^委托方向|70|1^委托序号|70|2^委托价格|80|2^"
                                               "撤单数量|80|2^已成交量|80|2^账户|70|1"),
                        orders::BuildWithdrawConfirmRows(Items).value_or(QStringList()), 1, QString(), units ? 675 : 610,
                        QStringLiteral("委托撤单确认"), false, true, QString(), 0);
}

// The account mode is read once and kept for the object's life, while the free functions here ask
// for it on each call. A service made before a change of mode goes on showing the old columns.
TFutureWithdrawService::TFutureWithdrawService() : accountMode_(GetCompanyAccountMode()) { }

// Passes a state to the listener: 1 before the call, 2 when an answer came, 3 when the call
// failed. viewGiven_ tells a caller that never named a view, who is always notified, from one
// whose view has since gone, who is not.
void TFutureWithdrawService::Tell(int State)
{
    // A view that went away while the call ran hears nothing.
    if (!notify_ || (viewGiven_ && !view_))
        return;
    notify_(State);
}

// Answers 1 and does nothing for a null or empty list or while an earlier withdrawal is still
// running. 0 means the request was made, not that it succeeded: the outcome goes to Notify and the
// result boxes. The call is made in place, so the answer has been processed by the time this
// returns.
int TFutureWithdrawService::Withdraw(const std::vector<orders::RWithdrawItem>* Items, TNotify Notify, QObject* View)
{
    if (!Items || Items->empty() || running_)
        return 1;
    // A copy, because the answer's error codes are written into items_. The caller's list stays as
    // it was and need not live on.
    items_ = *Items;
    notify_ = std::move(Notify);
    view_ = View;
    viewGiven_ = View != nullptr;
    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    // Given its full size before the loop: records keeps pointers to the elements, and growing the
    // vector later could move them and leave those pointers dangling.
    std::vector<orders::TFutureWithdrawInput> inputs(items_.size());
    std::vector<const TInterfaceRecord*> records;
    for (size_t i = 0; i < items_.size(); ++i) {
        inputs[i].l_entrust_serial_no = items_[i].l_entrust_serial_no;
        // toInt gives 0 for an operator number that is not numeric.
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
    // Stays set until ProcessAnswer has returned, result boxes included, so a Withdraw started
    // from an event handled meanwhile is turned away with 1.
    running_ = true;
    TBiz2Unpacker reply;
    QString failText;
    const int rc = CallRowsService(QStringLiteral("svc_ftr_wd"), Request, reply, failText);
    ProcessAnswer(rc, reply, failText);
    running_ = false;
}

namespace {

// The answer of "svc_ftr_wd" for the items: each row's result written into its item (by serial
// number), the withdrawn ones handed to the entrust store ("2") when asked, and the results
// shown (the entrust views' service names the columns "证券…", the desks' routine "合约…").
// 1 all withdrawn, 2 none, 3 some.
int ReportWithdrawAnswer(TBiz2Unpacker& Reply, std::vector<orders::RWithdrawItem>& Items, bool units, bool FeedStore,
                         bool SecurityWords)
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
        // The first item with the row's serial takes the result, so serials should be unique
        // within the list.
        for (orders::RWithdrawItem& w : Items)
            if (w.l_entrust_serial_no == r.l_entrust_serial_no) {
                item = &w;
                break;
            }
        // Written for accepted rows too, where code 0 replaces whatever an earlier attempt left in
        // the item.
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
        // The entrust views' service says a withdrawn row's success; the desks' routine leaves it empty.
        row << (r.ErrCode != 0  ? r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']')
                : SecurityWords ? QStringLiteral("撤单成功。")
                                : QString());
        row << (item ? FundName(item->l_fund_id) : QString());
        if (units)
            row << (item ? AssetName(item->l_asset_id) : QString());
        if (r.ErrCode != 0) {
            // Kept only from a refusal that is the very first row. That is enough, since the pair
            // is used only when the answer was one refusal and nothing else.
            if (failRows.isEmpty() && okRows.isEmpty()) {
                firstCode = r.ErrCode;
                firstMsg = r.ErrMsg;
            }
            failRows << row.join(QLatin1Char('|'));
            continue;
        }
        okRows << row.join(QLatin1Char('|'));
        // Only the serial and the cancel mark are filled in for a withdrawal; the other fields
        // keep their defaults. Refused rows never get here.
        orders::RSubscribeData d;
        d.l_entrust_serial_no = r.l_entrust_serial_no;
        d.l_cancel_mark = r.i_inner_wd;
        records.push_back(d);
    }
    if (FeedStore && !records.empty())
        orders::TEntrustStoreHooks::SubscribeData(records, int(records.size()) - 1, QStringLiteral("2"));
    const int s = int(okRows.size()), f = int(failRows.size());
    // The same text builder serves both single results; code 0 with an empty text is its success
    // form. The box describes Items.front(), so a one-row answer is expected to concern the first
    // item.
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
    const QString head = SecurityWords ? QStringLiteral("证券代码|70|1^证券名称|70|1^")
                                       : QStringLiteral("合约代码|70|1^合约名称|70|1^");
    const QString failSpec = head + (units ? QStringLiteral("委托方向|70|1^委托序号|70|2^提示信息|220|1^账户|70|1^单元|70|1")
                                           : QStringLiteral("委托方向|70|1^委托序号|70|2^提示信息|220|1^账户|70|1"));
    // In a mixed result the refused rows come first and the accepted ones follow under the same
    // columns, so both kinds of row need the same cells in the same order.
    if (f > 0 && s > 0) {
        ShowErrorDlg(QStringLiteral("撤单下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(s).arg(f), failSpec,
                     failRows + okRows, 3, kInfoCaption, 670, kInfoCaption, false, false, QString(), 0);
    } else if (f > 0) {
        ShowErrorDlg(QStringLiteral("撤单下达失败，共%1笔下达失败。").arg(f), failSpec, failRows, 3, kInfoCaption, 670,
                     kInfoCaption, false, false, QString(), 0);
    } else {
        ShowErrorDlg(QStringLiteral("撤单下达成功，共%1笔下达成功。").arg(s),
                     // With units the views' service stands the account right, the desks' routine left.
                     head + (!units ? QStringLiteral("委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|2")
                             : SecurityWords
                                 ? QStringLiteral("委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|2^单元|70|1")
                                 : QStringLiteral("委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|1^单元|70|1")),
                     okRows, 2, kInfoCaption, 365, kInfoCaption, false, false, QString(), 0);
    }
    return f == 0 ? 1 : s == 0 ? 2 : 3;
}

}  // namespace

// The listener is told before a box opens, so it does not wait for the user to close one. State 2
// says only that an answer came: its rows may still hold refusals, which are found in the items'
// ErrorCode.
void TFutureWithdrawService::ProcessAnswer(int Result, TBiz2Unpacker& Reply, const QString& FailText)
{
    if (Result != 0) {
        Tell(3);
        ShowMessageBox(FailText, QStringLiteral("提示"));
        return;
    }
    Tell(2);
    ReportWithdrawAnswer(Reply, items_, accountMode_ != 1, true, true);
}

// Inputs is what is sent; Items is what is confirmed and what receives the results, matched by
// serial, so both must name the same entrusts. Answers 1 when the rows were withdrawn, 3 when only
// some were, and 2 when none was, which includes an empty list, a declined confirmation and a
// failed call.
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
    if (CallRowsService(QStringLiteral("svc_ftr_wd"), packer, reply, failText) != 0) {
        // No answer came for any of them: the items stay as the caller gave them.
        ShowMessageBox(QStringLiteral("下达股指期货委托撤单失败:") + failText, QStringLiteral("提示"));
        return 2;
    }
    return ReportWithdrawAnswer(reply, Items, UnitsShown(), FeedStore, false);
}

// ---- closes, locks and batches: one line (item) per order --------------------------------

namespace {

// Goes by the wording of the price type, not by a code. Any other text counts as a limit price, so
// a new wording for market orders has to be added here or the line will show a number.
bool MarketPriced(const TManEntrustInfo& Line)
{
    return Line.PriceTypeText == u"任意价" || Line.PriceTypeText == u"市价";
}

// A market order has no price worth showing, so the number in Line.Price is ignored for it. Limit
// prices are written at the line's tick.
QString LinePrice(const TManEntrustInfo& Line)
{
    return MarketPriced(Line) ? QStringLiteral("市价") : FormatPriceByTick(Line.Price, Line.Tick);
}

// Cells is a copy, so callers can pass a braced list and have the account cells appended to it.
QString RowOf(QStringList Cells, int FundId, int AssetId)
{
    Cells << AccountCells(FundId, AssetId);
    return Cells.join(QLatin1Char('|'));
}

}  // namespace

// 3 buys and 2 sells give "共5笔委托,买入3笔，卖出2笔。". A side with no orders is left out; without buys the
// sell sentence is used, even when its count is 0.
QString FutureCountText(int Buys, int Sells)
{
    const int n = Buys + Sells;
    if (Buys > 0 && Sells > 0)
        return QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(n).arg(Buys).arg(Sells);
    if (Buys > 0)
        return QStringLiteral("共%1笔委托,买入%2笔。").arg(n).arg(Buys);
    return QStringLiteral("共%1笔委托，卖出%2笔。").arg(n).arg(Sells);
}

// Built from the display line alone, not from the order that is sent, so the caller must keep the
// two in step. Market "7" is priced in points and the others in yuan; a market price takes no
// unit.
QString BuildCloseConfirmText(const TManEntrustInfo& Line, bool InTenThousands)
{
    QStringList lines{QStringLiteral("委托方向：") + FutureDirectionName(Line.Market, Line.Direction),
                      QStringLiteral("合约代码：") + Line.ReportCode + QStringLiteral("   ") + Line.StockName,
                      QStringLiteral("委托价格：") + LinePrice(Line) +
                          (MarketPriced(Line)    ? QString()
                           : Line.Market == u"7" ? QStringLiteral("点")
                                                 : QStringLiteral("元")),
                      QStringLiteral("委托数量：") + QString::number(Line.Amount) + QStringLiteral("手"),
                      QStringLiteral("保 证 金：") + MoneyWithUnit(Line.Margin, InTenThousands),
                      QStringLiteral("合约市值：") + MoneyWithUnit(Line.ContractValue, InTenThousands),
                      QStringLiteral("账    户：") + FundName(Line.FundId)};
    if (UnitsShown())
        lines << QStringLiteral("单    元：") + AssetName(Line.AssetId);
    return lines.join(kCr);
}

// Orders and Lines run in parallel by index. The cells come from the lines, while the buy and sell
// counts come from the orders; a line beyond the last order still gets a row but is not counted.
// Money here is in yuan, with no ten-thousands form.
QStringList BuildCloseConfirmRows(const std::vector<orders::TFUTURE_ENTRUST>& Orders,
                                  const std::vector<TManEntrustInfo>& Lines, int& Buys, int& Sells)
{
    // The counts are set afresh, not added to what the caller passed.
    Buys = Sells = 0;
    QStringList rows;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const TManEntrustInfo& l = Lines[i];
        // The order decides the side, not its line.
        if (i < Orders.size())
            (IsBuyDirection(Orders[i].c_market_no, Orders[i].c_entrust_direction) ? Buys : Sells)++;
        rows << RowOf({l.ReportCode, l.StockName, FutureDirectionName(l.Market, l.Direction), LinePrice(l),
                       QString::number(l.Amount), Money(l.Margin), Money(l.ContractValue)},
                      l.FundId, l.AssetId);
    }
    return rows;
}

QString BuildCloseResultText(const TManEntrustInfo& Line, int ErrorCode, const QString& ErrorText)
{
    QString text;
    // Error code 0 means success and adds nothing. Otherwise the failure line goes on top and
    // brings its own break, as it is not part of the joined list.
    if (ErrorCode != 0)
        text = QStringLiteral("失败提示：") + ErrorText + QLatin1Char('[') + QString::number(ErrorCode) + QLatin1Char(']') +
               kCr;
    QStringList lines{QStringLiteral("合约代码：") + Line.ReportCode + QStringLiteral("   ") + Line.StockName,
                      QStringLiteral("委托方向：") + FutureDirectionName(Line.Market, Line.Direction),
                      QStringLiteral("委托序号：") + QString::number(Line.EntrustSerialNo),
                      QStringLiteral("账    户：") + FundName(Line.FundId)};
    if (UnitsShown())
        lines << QStringLiteral("单    元：") + AssetName(Line.AssetId);
    return text + lines.join(kCr);
}

namespace {

// Selects the rules in SendLines. A lock passes over orders that already have a serial and makes
// its records after the loop; a batch passes over settled lines, collects the parts of split
// orders and has return codes of its own for a send that did not happen.
enum class TLineKind { Close, Lock, Batch };

// The words of each kind: the confirmation's caption, the word its results start with and the
// head of a failed call.
struct TLineWords {
    TLineKind Kind;
    QString Confirm, Result, CallFailed;
};

// Both key builders pass the contract code through this, so "if2406" in an answer finds an order
// written "IF2406".
QString Upper(const QString& s)
{
    return s.toUpper();
}

// Answer rows carry a combination id where orders carry the asset unit, so the id is translated
// through the cache. An unknown id gives 0, which can match only an order whose unit is 0.
int CombiAssetId(int CombiId)
{
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis->GetCombi(CombiId);
    return c ? c->AssetId : 0;
}

// The key an answer row and an order are matched on: asset unit, contract, market, direction.
QString RowKey(const orders::TFUTURE_ENTRUST_OUT& r)
{
    // Gives for example "12|IF2406|7|V". Must stay field for field the same as OrderKey, or rows
    // no longer find their orders.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(CombiAssetId(r.l_basecombi_id))
        .arg(Upper(r.vc_report_code), r.c_market_no, r.c_entrust_direction);
}
QString OrderKey(int AssetId, const QString& Code, const QString& Market, const QString& Direction)
{
    return QStringLiteral("%1|%2|%3|%4").arg(AssetId).arg(Upper(Code), Market, Direction);
}

// Answers 1 when accepted, 2 when refused and 3 when mixed. An unsent list gives 2, or -3 for a
// batch; a failed call gives 2, or -1 for a batch. Orders and Lines are both written: the orders
// take serials, and the lines take the serials and, for a batch, errors and state.
int SendLines(std::vector<orders::RSubscribeData>& Records, std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Confirm,
              bool ShowResults, std::vector<TManEntrustInfo>& Lines, bool InTenThousands, bool MakeRecords,
              const TLineWords& W)
{
    const bool batch = W.Kind == TLineKind::Batch;
    const int refused = batch ? -3 : 2;
    // Line i describes order i throughout, so lists of different length are turned away before
    // anything is shown or sent.
    if (Orders.empty() || Lines.size() != Orders.size())
        return refused;
    const bool units = UnitsShown();
    if (Confirm) {
        bool ok = false;
        if (Orders.size() == 1) {
            ok = orders::ShowEntrustConfirm(BuildCloseConfirmText(Lines.front(), InTenThousands), 1, QString(), false,
                                            W.Confirm, true);
        } else {
            int buys = 0, sells = 0;
            // Has to run before FutureCountText, because building the rows is what fills in the
            // two counts.
            const QStringList rows = BuildCloseConfirmRows(Orders, Lines, buys, sells);
            ok = ShowErrorDlg(FutureCountText(buys, sells),
                              units ? QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                     "保证金|85|2^合约市值|85|2^账户|70|1^单元|70|1")
                                    : QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                                     "保证金|85|2^合约市值|85|2^账户|65|1"),
                              rows, 1, QString(), units ? 595 : 515, W.Confirm, false, true, QString(), 0);
        }
        if (!ok)
            return refused;
    }
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    // Holds pointers into Orders, so that vector must not grow or shrink before the records are
    // packed.
    std::vector<const TInterfaceRecord*> packed;
    for (orders::TFUTURE_ENTRUST& e : Orders) {
        // The station's fields where the caller left them empty.
        if (e.vc_mac.isEmpty())
            e.vc_mac = mac;
        if (e.vc_ip_address.isEmpty())
            e.vc_ip_address = ip;
        packed.push_back(&e);
    }
    TBiz2Packer packer;
    orders::PackRecords(packed, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (const int rc = CallRowsService(QStringLiteral("svc_future_entr"), packer, reply, failText); rc != 0) {
        // No row came back. A batch writes the call's code and text into its lines and sets State
        // to 2, the same mark as an answered line; for closes and locks the lines stay untouched
        // and only the box tells.
        ShowMessageBox(W.CallFailed + failText, QStringLiteral("提示"));
        if (batch)
            for (TManEntrustInfo& l : Lines)
                l.ErrorCode = rc, l.ErrorText = failText, l.State = 2;
        return batch ? -1 : 2;
    }
    // The rows are read completely before any is matched, because the matching depends on how many
    // there are: a lone row is treated differently, and a count unlike the number of lines hints
    // at split orders.
    std::vector<orders::TFUTURE_ENTRUST_OUT> answers;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        answers.emplace_back();
        ReadRowToObject(&reply, &answers.back());
    }
    const QDateTime now = GetSystemDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    // Makes a store record from order At with the row's serials in place of the order's. Amount is
    // passed separately so that a part of a split order is recorded with its own lots. The balance
    // is left at 0.
    const auto record = [&](size_t At, const orders::TFUTURE_ENTRUST_OUT& r, int Amount) {
        orders::RSubscribeData d = FutureSubscribeRecord(Orders[At], 0, date, time);
        d.l_entrust_serial_no = r.l_entrust_serial_no;
        d.l_batch_serial_no = r.l_batch_serial_no;
        d.en_entrust_amount = Amount;
        d.vc_inter_code = ContractInterCode(Orders[At].vc_report_code, Orders[At].c_market_no);
        Records.push_back(d);
    };
    // The orders by key, indexed once: each row looks up its candidates in order.
    QHash<QString, std::vector<size_t>> byKey;
    byKey.reserve(qsizetype(Orders.size()));
    // Orders with equal keys are listed by rising index, so the search below meets them in the
    // order they were sent.
    for (size_t i = 0; i < Orders.size(); ++i) {
        const orders::TFUTURE_ENTRUST& o = Orders[i];
        byKey[OrderKey(o.l_asset_id, o.vc_report_code, o.c_market_no, o.c_entrust_direction)].push_back(i);
    }

    QStringList okRows, failRows;
    int firstFailCode = 0;
    QString firstFailText;
    for (const orders::TFUTURE_ENTRUST_OUT& r : answers) {
        // One past the last order means that nothing matched; both tests of "at" below depend on
        // this.
        size_t at = Orders.size();
        if (W.Kind == TLineKind::Lock && Orders.size() == 1) {
            at = 0;  // every row answers the one order, the last one wins
        } else if (answers.size() == 1) {
            // A lone row is taken for the first order without comparing keys.
            at = 0;
        } else {
            // A shared empty list lets the loop run over a reference whether or not the key was
            // found, without copying the candidates.
            static const std::vector<size_t> kNone;
            const auto found = byKey.constFind(RowKey(r));
            for (const size_t i : found == byKey.cend() ? kNone : *found) {
                // An order with a serial has had its row. Of two locks with the same key, the
                // first row fills order 0 and the second moves on to order 1, provided both came
                // in with serial 0.
                if (W.Kind == TLineKind::Lock && Orders[i].l_entrust_serial_no >= 1)
                    continue;
                // State 2 marks a batch line as settled, so the next row with the same key goes to
                // the next line.
                if (batch && Lines[i].State >= 2)
                    continue;
                at = i;
                break;
            }
        }
        if (at < Orders.size()) {
            orders::TFUTURE_ENTRUST& o = Orders[at];
            TManEntrustInfo& l = Lines[at];
            // A row counts as a split part only if there are several rows, their number differs
            // from the lines and its lots differ from the line's. Lines of 10 and 5 answered by 6,
            // 4 and 5: the 6 and the 4 are parts of the first line and move its State from 0 to 2,
            // and the 5 settles the second line whole. A row with more lots than its line changes
            // neither line nor order.
            if (batch && answers.size() > 1 && answers.size() != Lines.size() && r.l_entrust_amount != l.Amount) {
                // A piece of a split order: the line collects the pieces' numbers and errors.
                if (r.l_entrust_amount < l.Amount) {
                    // Refusal texts are joined with " | " and serials with commas, as in
                    // "101,102". The order's own serial is not set for parts, so read
                    // EntrustSerials of the line here.
                    ++l.State;
                    l.ErrorCode = r.ErrCode;
                    if (r.ErrCode != 0)
                        l.ErrorText += (l.ErrorText.isEmpty() ? QString() : QStringLiteral(" | ")) + QLatin1Char('[') +
                                       QString::number(r.ErrCode) + QLatin1Char(']') + r.ErrMsg;
                    l.EntrustSerials += (l.EntrustSerials.isEmpty() ? QString() : QStringLiteral(",")) +
                                        QString::number(r.l_entrust_serial_no);
                    if (r.ErrCode == 0 && MakeRecords)
                        record(at, r, r.l_entrust_amount);
                }
            } else {
                // A whole answer: the order and its line both take the serial. The error fields,
                // serial list and State are kept only for a batch.
                o.l_entrust_serial_no = r.l_entrust_serial_no;
                o.l_batch_serial_no = r.l_batch_serial_no;
                l.EntrustSerialNo = r.l_entrust_serial_no;
                if (batch) {
                    l.ReplyBatchSerialNo = r.l_batch_serial_no;
                    l.ErrorCode = r.ErrCode;
                    l.ErrorText = r.ErrMsg;
                    l.EntrustSerials = QString::number(r.l_entrust_serial_no);
                    l.State = 2;
                }
                // A refused row is no entrust: only accepted ones enter the store.
                if (r.ErrCode == 0 && (W.Kind == TLineKind::Close || (batch && MakeRecords)))
                    record(at, r, r.l_entrust_amount);
            }
        }
        // A row that names no order shows its own serial and nothing else.
        const TManEntrustInfo* l = at < Lines.size() ? &Lines[at] : nullptr;
        QStringList cells;
        if (l) {
            // The name comes from the cache by inter code, with the line's own name as the
            // fallback. The code cell likewise prefers what the answer says.
            QString name = StockName(Orders[at].vc_inter_code);
            if (name.isEmpty())
                name = l->StockName;
            cells << (r.vc_report_code.isEmpty() ? l->ReportCode : r.vc_report_code) << name
                  << FutureDirectionName(l->Market, l->Direction);
        } else {
            cells << QString() << QString() << QString();
        }
        cells << QString::number(r.l_entrust_serial_no)
              << (r.ErrCode != 0 ? r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']') : QString());
        if (l)
            cells << AccountCells(l->FundId, l->AssetId);
        else
            cells << QString() << (units ? QStringList{QString()} : QStringList());
        const QString row = cells.join(QLatin1Char('|'));
        if (r.ErrCode != 0) {
            // Only the first refusal is remembered. It is read only when the answer was a single
            // row.
            if (failRows.isEmpty()) {
                firstFailCode = r.ErrCode;
                firstFailText = r.ErrMsg;
            }
            failRows << row;
        } else {
            okRows << row;
        }
    }
    // A single lock may be answered by several rows, so its record is made here, once per order,
    // from the serial that was left last and the order's full amount. Recording inside the loop
    // would hand the store one record per row.
    if (W.Kind == TLineKind::Lock)
        for (size_t i = 0; i < Orders.size(); ++i)
            if (Orders[i].l_entrust_serial_no > 0) {
                orders::TFUTURE_ENTRUST_OUT r;
                r.l_entrust_serial_no = Orders[i].l_entrust_serial_no;
                r.l_batch_serial_no = Orders[i].l_batch_serial_no;
                record(i, r, Orders[i].l_entrust_amount);
            }

    const int s = int(okRows.size()), f = int(failRows.size());
    // Without boxes the answer is coarser: one accepted row is enough for 1, even when others were
    // refused, and 3 is never given.
    if (!ShowResults)
        return s > 0 ? 1 : refused;
    if (s + f == 1) {
        TManEntrustInfo& first = Lines.front();
        // The result text prints the line's serial, so it is brought in line with the order before
        // the text is built.
        first.EntrustSerialNo = Orders.front().l_entrust_serial_no;
        const bool good = s == 1;
        orders::ShowEntrustConfirm(
            good ? BuildCloseResultText(first, 0, QString()) : BuildCloseResultText(first, firstFailCode, firstFailText),
            good ? 2 : 3, W.Result + (good ? QStringLiteral("成功") : QStringLiteral("失败")), false, kInfoCaption, false);
        return good ? 1 : 2;
    }
    if (f == 0) {
        ShowErrorDlg(W.Result + QStringLiteral("成功，共%1笔下达成功。").arg(s),
                     units
                         ? QStringLiteral("合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|1^"
                                          "单元|70|1")
                         : QStringLiteral("合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|0|1^账户|70|2"),
                     okRows, 2, kInfoCaption, 365, kInfoCaption, false, false, QString(), 0);
        return 1;
    }
    const QString failSpec = units ? QStringLiteral("合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|220|1^"
                                                    "账户|70|1^单元|70|1")
                                   : QStringLiteral("合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|70|2^提示信息|220|1^"
                                                    "账户|70|1");
    if (s == 0) {
        ShowErrorDlg(W.Result + QStringLiteral("失败，共%1笔下达失败。").arg(f), failSpec, failRows, 3, kInfoCaption, 670,
                     kInfoCaption, false, false, QString(), 0);
        return 2;
    }
    ShowErrorDlg(W.Result + QStringLiteral("部分失败，共%1笔下达成功, %2笔下达失败。").arg(s).arg(f), failSpec,
                 failRows + okRows, 3, kInfoCaption, 670, kInfoCaption, false, false, QString(), 0);
    return 3;
}

// Closes and locks hand their accepted entrusts to the entrust store themselves.
int SendHoldingLines(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                     std::vector<TManEntrustInfo>& Infos, bool Success, const TLineWords& W)
{
    std::vector<orders::RSubscribeData> records;
    const int rc = SendLines(records, Orders, Second, Success, Infos, InTenThousands, true, W);
    // Done whatever the return code, since a mixed result also holds accepted entrusts the store
    // has to know about.
    if (!records.empty())
        orders::TEntrustStoreHooks::SubscribeData(records, int(records.size()) - 1, QStringLiteral("1"));
    return rc;
}

}  // namespace

// Does not feed the entrust store: accepted entrusts are appended to Records, which is not cleared
// first, and passing them on is left to the caller. With MakeRecords false nothing is appended.
// Errors and states per order are found in Lines.
int ConfirmEntrustBatch(std::vector<orders::RSubscribeData>& Records, std::vector<orders::TFUTURE_ENTRUST>& Entrusts,
                        bool Confirm, bool ShowResults, std::vector<TManEntrustInfo>& Lines, bool InTenThousands,
                        bool MakeRecords)
{
    return SendLines(
        Records, Entrusts, Confirm, ShowResults, Lines, InTenThousands, MakeRecords,
        {TLineKind::Batch, QStringLiteral("委托确认"), QStringLiteral("委托下达"), QStringLiteral("委托下达失败：")});
}

// "Second" is what asks for the confirmation and "Success" is what asks for the result boxes. With
// boxes off, a partly refused close answers 1. Infos must hold one line per order, in the same
// sequence.
int ConfirmCloseEntrust(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                        std::vector<TPingCangInfo>& Infos, bool Success)
{
    return SendHoldingLines(
        Orders, Second, InTenThousands, Infos, Success,
        {TLineKind::Close, QStringLiteral("平仓确认"), QStringLiteral("平仓"), QStringLiteral("下达失败：")});
}

// Takes its arguments as ConfirmCloseEntrust does. Orders should come in with serial 0: one that
// already holds a serial is passed over when several locks are matched, yet would still be
// recorded for the store afterwards.
int ConfirmLockEntrust(std::vector<orders::TFUTURE_ENTRUST>& Orders, bool Second, bool InTenThousands,
                       std::vector<TSuoCangInfo>& Infos, bool Success)
{
    return SendHoldingLines(
        Orders, Second, InTenThousands, Infos, Success,
        {TLineKind::Lock, QStringLiteral("锁仓确认"), QStringLiteral("锁仓"), QStringLiteral("锁仓失败：")});
}

// ---- quick-trade schemes -------------------------------------------------------------------

QString MakeSimpleConfirm(const std::vector<orders::TFUTURE_ENTRUST*>& Orders)
{
    if (Orders.empty())
        return orders::MakeSimpleConfirm(orders::TSimpleConfirmFigures{});
    const orders::TFUTURE_ENTRUST& e = *Orders.front();
    const int n = int(Orders.size());
    // Describes the first order and multiplies by the count: 2 lots at 3500 in 3 orders give
    // 21000. The figures hold for the whole list only when its orders are alike.
    return orders::MakeSimpleConfirm({QString::number(e.l_autotrade_no), e.c_market_no, e.c_entrust_direction,
                                      e.c_price_type, e.vc_report_code, e.en_entrust_price, e.l_entrust_amount,
                                      double(e.l_entrust_amount) * e.en_entrust_price * n, n});
}

namespace {

// A scheme order's price: the price type's name where the type is shown by name, else the
// price at the decimals of the contract's tick.
QString SubmitPriceText(const orders::TFUTURE_ENTRUST& o)
{
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    const REntrustPriceType* p = details->GetPriceType(o.c_market_no, o.c_entrust_direction, o.c_price_type);
    // Price types flagged "2" are shown by name, so no number appears for them; a flagged type
    // without a name gives an empty cell.
    if (p && p->MarketFlag && QLatin1String(p->MarketFlag) == QLatin1String("2"))
        return p->Name ? GbkDecode(p->Name) : QString();
    // The tick is looked up by inter code, so an order without one gets it from the cache by
    // report code and market.
    QString inter = o.vc_inter_code;
    if (inter.isEmpty())
        inter = ContractInterCode(o.vc_report_code, o.c_market_no);
    const double t = GetFutureTick(inter);
    // A tick of 0.02 gives two decimals and one of 0.005 gives three. Other ticks, such as 0.2 or
    // 1, fall through to the shortest form: 3500.2.
    if (FloatGreaterEqual(t, 0.01) && FloatLess(t, 0.1))
        return FormatFloatMask(o.en_entrust_price, u"#,##0.00");
    if (FloatGreaterEqual(t, 0.001) && FloatLess(t, 0.01))
        return FormatFloatMask(o.en_entrust_price, u"#,##0.000");
    return Shortest(o.en_entrust_price);
}

}  // namespace

// Takes everything from the orders, as schemes have no display lines. The side is decided by
// IsFutureLongSideDirection, where the close grid asks IsBuyDirection. Both counts are set afresh.
QStringList BuildSubmitConfirmRows(const std::vector<orders::TFUTURE_ENTRUST*>& Orders, int& Buys, int& Sells)
{
    Buys = Sells = 0;
    QStringList rows;
    for (const orders::TFUTURE_ENTRUST* o : Orders) {
        (IsFutureLongSideDirection(o->c_market_no, o->c_entrust_direction) ? Buys : Sells)++;
        rows << RowOf({o->vc_report_code, StockNameByReport(o->c_market_no, o->vc_report_code),
                       FutureDirectionName(o->c_market_no, o->c_entrust_direction), SubmitPriceText(*o),
                       QString::number(o->l_entrust_amount)},
                      o->l_fund_id, o->l_asset_id);
    }
    return rows;
}

bool ConfirmSubmitGrid(const std::vector<orders::TFUTURE_ENTRUST*>& Orders)
{
    int buys = 0, sells = 0;
    // Fills the two counts that the heading needs, so it comes before the dialog call.
    const QStringList rows = BuildSubmitConfirmRows(Orders, buys, sells);
    const bool units = UnitsShown();
    return ShowErrorDlg(FutureCountText(buys, sells),
                        units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                               "账户|70|1^单元|70|1")
                              : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^"
                                               "账户|65|1"),
                        rows, 1, QString(), units ? 515 : 440, QStringLiteral("委托确认"), false, true, QString(), 0);
}

// Mode 1 confirms with the short text and mode 2 with the grid, but only for more than one order;
// a single order in mode 2, or any other mode, is sent unasked. True means at least one row was
// accepted and none refused. An empty list or a declined confirmation leaves ResultLines
// untouched.
bool SubmitFutureEntrusts(const std::vector<orders::TFUTURE_ENTRUST*>& Orders, QStringList& ResultLines, int ConfirmMode)
{
    if (Orders.empty())
        return false;
    bool go = true;
    if (ConfirmMode == 1)
        go = orders::ShowEntrustConfirm(MakeSimpleConfirm(Orders), 1, QString(), false, QStringLiteral("委托确认"), true);
    else if (ConfirmMode == 2 && Orders.size() > 1)
        go = ConfirmSubmitGrid(Orders);
    if (!go)
        return false;
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    // Stamps the whole list and overwrites what was there, unlike SendEntrusts, which spares the
    // first order, and SendLines, which fills only empty fields.
    for (orders::TFUTURE_ENTRUST* o : Orders) {
        o->vc_mac = mac;
        o->vc_ip_address = ip;
    }
    TBiz2Packer packer;
    std::vector<const TInterfaceRecord*> packed(Orders.begin(), Orders.end());
    orders::PackRecords(packed, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(QStringLiteral("svc_future_entr"), packer, reply, failText) != 0) {
        ResultLines = QStringList{QStringLiteral("[委托失败]") + failText};
        return false;
    }
    const bool units = UnitsShown();
    const orders::TFUTURE_ENTRUST& first = *Orders.front();
    // Taken from the first order and used in the result line of each row, so the orders of one
    // call need to share a direction.
    const QString direction = FutureDirectionName(first.c_market_no, first.c_entrust_direction);
    QStringList lines;
    // f is also the place where the next refusal goes in. Rows A accepted, B refused and C refused
    // end up as B, C, A.
    int s = 0, f = 0;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        orders::TFUTURE_ENTRUST_OUT r;
        ReadRowToObject(&reply, &r);
        // Such rows are left out of both counts and give no line.
        if (r.vc_report_code == QLatin1String("000000"))
            continue;
        const QString name = StockNameByReport(r.c_market_no, r.vc_report_code);
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis->GetCombi(r.l_basecombi_id);
        // Rows name a combination, not an account, so account and unit come through the cache; an
        // unknown combination is looked up as 0.
        QString account = QStringLiteral(" 账户:") + FundName(c ? c->FundId : 0);
        if (units)
            account += QStringLiteral(" 单元:") + AssetName(c ? c->AssetId : 0);
        if (r.ErrCode != 0) {
            // The refusals come first, in the answer's order.
            lines.insert(f++, QStringLiteral("[委托失败] %1 %2 %3%4 错误信息:[%5]%6")
                                  .arg(r.vc_report_code, name, direction, account)
                                  .arg(r.ErrCode)
                                  .arg(r.ErrMsg));
            continue;
        }
        ++s;
        lines << QStringLiteral("[委托成功] %1 %2 %3 委托数量:%4 委托金额:%5%6 委托序号:%7")
                     .arg(r.vc_report_code, name, direction, FormatFloatMask(r.l_entrust_amount, u"#,##0"),
                          Money(r.en_balance), account)
                     .arg(r.l_entrust_serial_no);
        // The first order with the same market, code and combination takes the serials and the
        // accepted lots, which replace the lots it asked for.
        for (orders::TFUTURE_ENTRUST* o : Orders)
            if (o->c_market_no == r.c_market_no && o->vc_report_code == r.vc_report_code &&
                o->l_basecombi_id == r.l_basecombi_id) {
                o->l_entrust_serial_no = r.l_entrust_serial_no;
                o->l_batch_serial_no = r.l_batch_serial_no;
                o->l_entrust_amount = r.l_entrust_amount;
                break;
            }
    }
    // Reached when the reply was empty or held only skipped rows. The reply's own text then
    // becomes the single result line.
    if (s == 0 && f == 0) {
        ResultLines = QStringList{QStringLiteral("[委托失败] ") + orders::EntrustReplyText(reply)};
        return false;
    }
    // A summary goes on top when there is more than one result to sum up. One acceptance or one
    // refusal alone gets none, as its own line says it all.
    if (f == 0 && s > 1)
        lines.prepend(QStringLiteral("[委托成功] 委托下达成功，共%1笔").arg(s));
    else if (f > 0 && s > 0)
        lines.prepend(QStringLiteral("[委托部分成功] 委托下达部分成功，共%1笔成功，共%2笔失败。").arg(s).arg(f));
    else if (s == 0 && f > 1)
        lines.prepend(QStringLiteral("[委托失败] 委托下达失败，共%1笔。").arg(f));
    ResultLines = lines;
    // A partly accepted list also answers false, although its accepted orders are placed and carry
    // serials. Look at the serials before sending again.
    return f == 0;
}

}  // namespace futures
