#include "bank/dealing/tradeticket.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/templates/templatepublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/dottemplate.h"
#include "framework/ui/forms/printview.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace bank {

namespace {

const QLatin1StringView kCrLf("\r\n");

QDate IntDate(int Value)
{
    return QDate(Value / 10000, Value / 100 % 100, Value % 100);
}

QString ChineseDate(int Value)
{
    return IntDate(Value).toString(QStringLiteral("yyyy年M月d日"));
}

QString DottedDate(int Value)
{
    return IntDate(Value).toString(QStringLiteral("yyyy.M.d"));
}

QString Fixed(double Value, int Decimals)
{
    return QString::number(Value, 'f', Decimals);
}

// A plain number as the ticket prints a sum: no grouping, no trailing zeros.
QString Plain(double Value)
{
    return QString::number(Value, 'g', 15);
}

QString SettleTypeText(const QString& Code)
{
    return Code.trimmed().isEmpty() ? QString() : DictionaryName(40334, Code.trimmed(), TNameFallback::Code);
}

// A folder parameter as the operator keyed it: Windows separators, relative to the program.
QString Folder(const QString& Value)
{
    return ProgramFile(Value.trimmed());
}

}  // namespace

const QList<std::pair<const char*, int>>& TradeTicketFields()
{
    // The repo lists (codes, names, remarks) hold one line a pledged bond: wide enough for them.
    static const QList<std::pair<const char*, int>> fields = {
        {"l_date", 50},
        {"l_date1", 50},
        {"l_date2", 50},
        {"vc_deal_no", 50},
        {"vc_report_code", 2000},
        {"all_remark", 4000},
        {"vc_stock_name", 2000},
        {"c_entrust_direction", 50},
        {"en_balance", 2000},
        {"EN_FIRST_CLEAR_BALANCE", 50},
        {"en_balance_all", 50},
        {"en_first_net_price", 50},
        {"c_first_settle_type", 50},
        {"c_first_settle_type1", 50},
        {"c_second_settle_type", 50},
        {"l_settle_speed", 50},
        {"l_trade_rival_no", 50},
        {"en_second_mature_yield", 50},
        {"vc_remark", 256},
        {"en_rate", 50},
        {"l_amount", 2000},
        {"l_amount_all", 50},
        {"EN_RATIO", 2000},
        {"L_OPERATOR_NO", 100},
        {"vc_rivaltrader_name", 100},
        {"vc_phone", 50},
        {"Title_direction", 50},
        {"l_hg_days", 50},
        {"l_trade_date", 50},
    };
    return fields;
}

bool IsBondTicket(const QString& Direction)
{
    const QString d = Direction.trimmed();
    return !d.isEmpty() && QStringLiteral("3,4").contains(d);
}

QList<std::pair<QString, QString>> TradeTicketValues(const TTicketDeal& d)
{
    QList<std::pair<QString, QString>> v;
    const auto put = [&v](const char* Field, const QString& Text) { v.append({QString::fromLatin1(Field), Text}); };
    put("l_date", ChineseDate(d.Date));
    put("l_date1", ChineseDate(d.Date));
    put("l_date2",
        QStringLiteral("首期 ") + DottedDate(d.Date) + kCrLf + QStringLiteral("尾期 ") + DottedDate(d.SecondSettleDate));
    put("vc_deal_no", d.DealNo);
    put("l_settle_speed", QStringLiteral("T+") + QString::number(d.SettleSpeed));
    put("vc_remark", d.Summary);
    put("l_trade_rival_no", d.Rival);
    put("L_OPERATOR_NO", d.OperatorText);
    put("vc_rivaltrader_name", d.TraderName + d.PhoneGap + d.Phone);
    if (IsBondTicket(d.Direction)) {
        put("vc_report_code", d.ReportCode + QStringLiteral(".IB"));
        put("vc_stock_name", d.StockName);
        if (d.Direction.contains(QLatin1Char('3')))
            put("c_entrust_direction", QStringLiteral("买入"));
        else if (d.Direction.contains(QLatin1Char('4')))
            put("c_entrust_direction", QStringLiteral("卖出"));
        put("en_balance", Fixed(d.Balance, 2));
        put("en_first_net_price", Fixed(d.NetPrice, 4));
        put("c_first_settle_type", SettleTypeText(d.FirstSettleType));
        put("en_second_mature_yield", Fixed(d.SecondMatureYield, 4));
        put("l_trade_date", d.TradeDate == 0 ? QStringLiteral("0") : ChineseDate(d.TradeDate));
        put("EN_FIRST_CLEAR_BALANCE", GroupedNumber(d.FirstClearBalance / 10000, 2) + QStringLiteral("万元"));
        return v;
    }
    QStringList codes, names, amounts, balances, ratios, remarks;
    double amountSum = 0, balanceSum = 0;
    for (const TTicketPledge& p : d.Pledges) {
        const QString code = p.ReportCode + QStringLiteral(".IB");
        const double value = p.Ratio * p.Amount / 10000;
        codes << code;
        names << p.StockName;
        amounts << Fixed(p.Amount / 100, 0);
        balances << Fixed(value, 2);
        ratios << Fixed(p.Ratio, 2) + QLatin1Char('%');
        remarks << QStringLiteral("质押券:") + code + QStringLiteral("  ") + p.StockName + QStringLiteral("  ") +
                       Fixed(p.Amount / 100, 0) + QStringLiteral("  质押比率:") + Fixed(p.Ratio, 2) + QLatin1Char('%');
        amountSum += p.Amount / 100;
        balanceSum += value;
    }
    const bool financing = d.Direction.trimmed() == QLatin1String("5");
    const QString days = QString::number(d.RepoDays);
    put("vc_report_code", codes.join(kCrLf));
    put("vc_stock_name", names.join(kCrLf));
    put("l_amount", amounts.join(kCrLf));
    put("l_amount_all", Plain(amountSum));
    // A reverse repo prints what it lends, not what the bonds are worth.
    if (d.Direction.trimmed() == QLatin1String("6")) {
        put("en_balance", Fixed(d.Balance, 2));
        put("en_balance_all", Fixed(d.Balance, 2));
    } else {
        put("en_balance", balances.join(kCrLf));
        put("en_balance_all", Plain(balanceSum));
    }
    put("EN_RATIO", ratios.join(kCrLf));
    put("all_remark", remarks.join(kCrLf));
    put("l_hg_days", days + QStringLiteral("天"));
    put("Title_direction", financing ? QStringLiteral("正回购") : QStringLiteral("逆回购"));
    put("c_entrust_direction", days + (financing ? QStringLiteral("天质押正回购") : QStringLiteral("天质押逆回购")));
    const QString first = SettleTypeText(d.FirstSettleType), second = SettleTypeText(d.SecondSettleType);
    put("c_first_settle_type", QStringLiteral("首期") + first + kCrLf + QStringLiteral("尾期") + second);
    put("c_first_settle_type1", first);
    put("c_second_settle_type", second);
    put("en_rate", Fixed(d.Rate, 4) + QLatin1Char('%'));
    if (d.NetPriceOnRepo)
        put("en_first_net_price", Fixed(d.NetPrice, 4));
    return v;
}

std::unique_ptr<TKwDataSet> TradeTicketDataSet(const TTicketDeal& Deal)
{
    auto ds = std::make_unique<TKwDataSet>();
    for (const auto& [name, width] : TradeTicketFields())
        ds->AddField(QString::fromLatin1(name), kwfield::ftString, width);
    ds->CreateDataSet();
    ds->Append();
    for (const auto& [field, text] : TradeTicketValues(Deal))
        ds->FieldByName(field).SetValue(text);
    ds->Post();
    return ds;
}

bool PrintTradeTicket(QWidget* Parent, const TTicketDeal& Deal, const QString& FundId)
{
    QString templates, saves;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), QString(), templates);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), QString(), saves);
    if (templates.trimmed().isEmpty() || saves.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!"), QStringLiteral("提示"));
        return false;
    }
    const bool bond = IsBondTicket(Deal.Direction);
    const QString kind = bond ? QStringLiteral("银行间债券交易传真") : QStringLiteral("银行间回购交易传真");
    const QString folder = Folder(templates) + QLatin1Char('/') + FundId.trimmed() + QLatin1Char('/');
    const QString templateFile = folder + kind + QStringLiteral("模板.dotx");
    const QString configFile = folder + kind + QStringLiteral("模板.dotcfg");
    const QString document = Folder(saves) + QLatin1Char('/') + kind + orders::StripFileNameChars(Deal.DealNo.trimmed()) +
                             QStringLiteral(".docx");
    for (const QString& f : {templateFile, configFile})
        if (!QFileInfo::exists(f)) {
            ShowMessageBox(QStringLiteral("未找到文件:") + QDir::toNativeSeparators(f) + QStringLiteral(",请确认文件存在!"),
                           QStringLiteral("提示"));
            return false;
        }
    QDir().mkpath(Folder(saves));
    const std::unique_ptr<TKwDataSet> row = TradeTicketDataSet(Deal);
    QString error;
    if (!orders::FillDotTemplateFromDataSet(templateFile, configFile, document, error, true, *row))
        ShowMessageBox(QStringLiteral("错误信息:") + error, QStringLiteral("提示"));
    orders::ShowPrintView(document, QStringLiteral("打印预览"), true, true, Parent);
    return true;
}

}  // namespace bank
