#include "bank/instr/instrlistcolumns.h"

#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/fieldtext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <cmath>

namespace bank {

namespace {

namespace cache = instructions::cache;

enum class TText {
    Plain,
    Number,  // grouped thousands, Decimals places
    Date,
    Time,
    DateNonZero,
    TimeNonZero,
    Dict,
    InvestType,
    Fund,
    Unit,
    Market,
    Direction,
    Operator,
    Currency,
    Rival,
    Speed,
    SettleType,
    SecondSettleType,
    SecondDate,
    Redemption,
    YieldType,
    Ratio,
    FullNumber,  // "N/A" for repos (directions 5 and 6), else Number
    AvgPrice,    // none where nothing was dealt
};

struct TColumn {
    const char* Field;
    const char* Title;
    TText Text = TText::Plain;
    int Arg = 0;  // the dictionary, or the decimals of a number
    TFooterValueType Footer = TFooterValueType::fvtNon;
    bool Hidden = false;  // not shown, not printed, not offered (the approval four are offered)
};

using T = TText;
constexpr TFooterValueType kSum = TFooterValueType::fvtSum;

// In the list's order.
const TColumn kColumns[] = {
    {"L_DATE", "日期", T::Date},
    {"L_DAILY_INSTRUCTION_NO", "指令序号", T::Plain, 0, TFooterValueType::fvtCount},
    {"C_ENTRUST_EXECUTE_STATUS", "委托状态", T::Dict, 40311, {}, true},
    {"VC_STOCK_NAME", "证券名称"},
    {"VC_REPORT_CODE", "证券代码"},
    {"C_INSTRUCTION_STATUS", "指令状态", T::Dict, 40308},
    {"C_DEAL_EXECUTE_STATUS", "成交状态", T::Dict, 40311},
    {"C_INVEST_TYPE", "投资类型", T::InvestType},
    {"L_FUND_ID", "账户名称", T::Fund},
    // The list's unit is its combination's: the statement returns no unit of its own.
    {"L_BASECOMBI_ID", "单元名称", T::Unit},
    {"C_MARKET_NO", "交易市场", T::Market},
    {"C_ENTRUST_DIRECTION", "委托方向", T::Direction},
    {"EN_PRICE1", "指令价格", T::Number, 4},
    {"L_AMOUNT", "指令数量", T::Number, 2, kSum},
    {"EN_BALANCE", "指令金额", T::Number, 2, kSum},
    {"EN_TOTALDEAL_RATIO", "成交进度", T::Ratio},
    {"L_TOTAL_DEAL_AMOUNT", "成交数量", T::Number, 2, kSum},
    {"EN_TOTALDEAL_BALANCE", "成交金额", T::Number, 2, kSum},
    {"EN_AVG_PRICE", "成交均价", T::AvgPrice},
    {"UNDODEALAMOUNT", "未成交量", T::Number, 2, kSum},
    {"EN_BALANCE1", "净买入金额", T::Number, 2, kSum},
    {"EN_FULLPRICE", "全价价格", T::FullNumber, 4},
    {"EN_FULLBALANCE", "全价金额", T::FullNumber, 2},
    {"BALANCEDIVFUND", "指令金额/单元净值(%)", T::Number, 4},
    {"DEALDIVFUND", "成交金额/单元净值(%)", T::Number, 4},
    {"EN_PROFIT_RATIO", "到期收益率(%)", T::Number, 4},
    {"C_YIELD_RATIO_TYPE", "收益率类型", T::YieldType},
    {"L_HG_DAYS", "回购天数"},
    {"L_TRADE_RIVAL_NO", "交易对手", T::Rival},
    {"L_SETTLE_SPEED", "清算速度", T::Speed},
    {"C_FIRST_SETTLE_TYPE", "首次结算方式", T::SettleType},
    {"C_SECOND_SETTLE_TYPE", "到期结算方式", T::SecondSettleType},
    {"L_FIRST_SETTLE_DATE", "首次交割日", T::Date},
    {"L_SECOND_SETTLE_DATE", "到期交割日", T::SecondDate},
    {"L_DIRECT_DATE", "下达日期", T::Date},
    {"L_DIRECT_TIME", "下达时间", T::Time},
    {"L_DIRECT_OPERATOR", "下达人", T::Operator},
    {"L_OPERATOR_NO", "执行人", T::Operator},
    {"L_MODIFY_DATE", "修改日期", T::Date, 0, {}, true},
    {"L_MODIFY_TIME", "修改时间", T::Time, 0, {}, true},
    {"L_MODIFY_OPERATOR", "修改人", T::Operator, 0, {}, true},
    {"L_CANCEL_TIME", "撤销时间", T::Time},
    {"L_CANCEL_OPERATOR", "撤销人", T::Operator},
    {"C_APPROVE_STATUS", "审批状态", T::Dict, 40309, {}, true},
    {"L_APPROVE_OPERATOR", "审批人", T::Operator, 0, {}, true},
    {"L_APPROVE_DATE", "审批日期", T::DateNonZero, 0, {}, true},
    {"L_APPROVE_TIME", "审批时间", T::TimeNonZero, 0, {}, true},
    {"L_LIMIT_OPERATOR", "指定交易员", T::Operator},
    {"C_EXCEED_FLAG", "巨额赎回", T::Redemption},
    {"C_FUND_BONUS_TYPE", "分红方式", T::Dict, 40356},
    {"VC_ISSUER_NAME", "证券发行人"},
    {"VC_SUMMARY", "指令备注"},
    {"VC_MODIFY_REASON", "修改指令原因", T::Plain, 0, {}, true},
    {"VC_CANCEL_REASON", "撤销指令原因"},
    {"VC_CURRENCY_NO", "币种", T::Currency},
    {"L_BEGIN_DATE", "开始日期", T::Date},
    {"L_END_DATE", "结束日期", T::Date},
};

const TColumn* ColumnOf(const QString& Field)
{
    for (const TColumn& c : kColumns)
        if (Field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool Approval(const TColumn& c)
{
    return QByteArrayView(c.Field).contains("APPROVE");
}

QString DictText(int No, const QString& Value)
{
    const QString v = Value.trimmed();
    return v.isEmpty() ? QString() : CachedDictionaryCaption(No, v);
}

bool Repo(const QString& Direction)
{
    return Direction == QLatin1String("5") || Direction == QLatin1String("6");
}

// Bonds sold outright and off-exchange lines have no second leg.
bool OneLeg(const TDataGridModel& Model, int Row)
{
    const QString d = Model.Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
    return d == QLatin1String("3") || d == QLatin1String("4") ||
           Model.Raw(Row, QStringLiteral("c_busin_class")).trimmed() == QLatin1String("D");
}

QString MarketCaption(const QString& Market)
{
    const RMarketinfo* m = Market.trimmed().isEmpty() ? nullptr : cache::Market(Market.trimmed());
    return m ? cache::Text(m->Name) : QString();
}

QString CurrencyCaption(const QString& Currency)
{
    QString name;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get() && !Currency.trimmed().isEmpty())
        currencies->GetCurrencyName(Currency.trimmed(), name);
    return name;
}

}  // namespace

std::optional<QString> InstrListText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value)
{
    using T = TText;
    const TColumn* c = ColumnOf(Field);
    if (!c)
        return std::nullopt;
    const QString v = Value.trimmed();
    switch (c->Text) {
    case T::Plain:
        return std::nullopt;
    case T::Number:
        return v.isEmpty() ? QString() : GroupedNumber(v.toDouble(), c->Arg);
    case T::AvgPrice:
        return AvgDealPriceText(v);
    case T::FullNumber:
        if (Repo(Model.Raw(Row, QStringLiteral("c_entrust_direction")).trimmed()))
            return QStringLiteral("N/A");
        return v.isEmpty() ? QString() : GroupedNumber(v.toDouble(), c->Arg);
    case T::Date:
        return FormatIntDayText(v);
    // 0 is no time.
    case T::Time:
        return v == QLatin1String("0") ? QString() : FormatIntTimeText(v);
    case T::DateNonZero:
        return v.isEmpty() || v == QLatin1String("0") ? QString() : FormatIntDateText(v);
    case T::TimeNonZero:
        return v.isEmpty() || v == QLatin1String("0") ? QString() : FormatIntTimeText(v);
    case T::Dict:
        return DictText(c->Arg, v);
    case T::InvestType:
        return v == QLatin1String("0") ? QStringLiteral("混合") : DictText(40351, v);
    case T::Fund:
        if (v == QLatin1String("-1"))
            return QStringLiteral("混合");
        return v.isEmpty() ? QString() : FundCaption(v);
    case T::Unit:
        if (v == QLatin1String("-1"))
            return QStringLiteral("混合");
        return v.isEmpty() ? QString() : CombiUnitCaption(v);
    case T::Market:
        return MarketCaption(v);
    case T::Direction:
        return v.isEmpty() ? QString() : DirectionCaption(Model.Raw(Row, QStringLiteral("c_market_no")).trimmed(), v);
    case T::Operator:
        return v.isEmpty() || v == QLatin1String("0") ? QString() : CachedOperatorCaption(v);
    case T::Currency:
        return CurrencyCaption(v);
    case T::Rival:
        return v.isEmpty() || v == QLatin1String("0") ? QStringLiteral("N/A") : RivalCaption(v);
    case T::Speed:
        return v.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("T+") + v;
    case T::SettleType:
        return v.isEmpty() ? QStringLiteral("N/A") : DictText(40334, v);
    case T::SecondSettleType:
        return v.isEmpty() || OneLeg(Model, Row) ? QStringLiteral("N/A") : DictText(40334, v);
    case T::SecondDate:
        return OneLeg(Model, Row) ? QStringLiteral("N/A") : FormatIntDateText(v);
    case T::Redemption:
        return v == QLatin1String("1")   ? QStringLiteral("撤销")
               : v == QLatin1String("2") ? QStringLiteral("顺延")
                                         : QStringLiteral("无");
    case T::YieldType:
        return v == QLatin1String("1")   ? QStringLiteral("到期收益率")
               : v == QLatin1String("2") ? QStringLiteral("行权收益率")
                                         : QStringLiteral("N/A");
    case T::Ratio:
        return GroupedNumber(v.toDouble() * 100, 2) + QLatin1Char('%');
    }
    return std::nullopt;
}

void SetUpInstrListColumns(TDataGridModel* Model, QTableView* Grid)
{
    Model->Text = [Model](int Row, const QString& Field, const QString& Value) {
        return InstrListText(*Model, Row, Field, Value);
    };
    TKwDataSet* ds = Model->DataSet();
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(Grid);
    QHeaderView* header = Grid->horizontalHeader();
    int visual = 0;
    for (const TColumn& c : kColumns) {
        const TKwField* f = ds ? ds->FindField(QLatin1String(c.Field)) : nullptr;
        if (!f)
            continue;
        Model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(c.Title));
        header->moveSection(header->visualIndex(f->Index()), visual++);
        const QString name = f->FieldName();
        Grid->setColumnHidden(f->Index(), c.Hidden);
        features->SetPrintVisible(name, !c.Hidden);
        features->SetSelectVisible(name, !c.Hidden || Approval(c));
        if (c.Footer != TFooterValueType::fvtNon) {
            TColumnFooter footer;
            footer.ValueType = c.Footer;
            footer.DisplayFormat = c.Footer == TFooterValueType::fvtCount ? QStringLiteral("0条")
                                                                          : QStringLiteral("###,##0.00");
            features->SetColumnFooter(name, footer);
        }
    }
    for (int i = 0; ds && i < ds->FieldCount(); ++i)
        if (!ColumnOf(ds->Fields(i).FieldName())) {
            Grid->setColumnHidden(i, true);
            features->SetPrintVisible(ds->Fields(i).FieldName(), false);
            features->SetSelectVisible(ds->Fields(i).FieldName(), false);
        }
    features->FooterRowCount = 1;
    features->ApplyFooter();
    if (ds)
        if (const TKwField* ratio = ds->FindField(QStringLiteral("EN_TOTALDEAL_RATIO")))
            Grid->setItemDelegateForColumn(ratio->Index(), new TDealRatioDelegate(Grid));
}

bool SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode)
{
    const auto* model = qobject_cast<const TKwDataSetModel*>(Grid->model());
    const TKwField* f = model && model->DataSet() ? model->DataSet()->FindField(FieldName) : nullptr;
    if (!f)
        return false;
    Grid->setColumnHidden(f->Index(), Mode != 1);
    TDBGridEhFeatures::Of(Grid)->SetSelectVisible(f->FieldName(), Mode != 0);
    return true;
}

int TDealRatioDelegate::BarWidth(double Ratio, int CellWidth)
{
    return std::max(0, int(std::trunc(Ratio * CellWidth)));
}

QString TDealRatioDelegate::PercentText(double Ratio)
{
    return GroupedNumber(std::trunc(Ratio * 100 + 0.5), 0) + QLatin1Char('%');
}

void TDealRatioDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const auto* model = qobject_cast<const TKwDataSetModel*>(Index.model());
    TKwDataSet* ds = model ? model->DataSet() : nullptr;
    if (!ds || ds->RecordCount() == 0) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const QRect cell = Option.rect;
    Painter->fillRect(cell,
                      Option.palette.brush(Option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Base));
    const int margin = std::max(0, (cell.height() - 16) / 2);
    const QRect band(cell.left(), cell.top() + margin, cell.width(), cell.height() - 2 * margin);
    const double ratio = ds->ValueAt(Index.row(), Index.column()).toDouble();
    const int bar = std::min(BarWidth(ratio, band.width()), band.width());
    StretchDrawSkinImage("png.ins.ratiodeal", Painter, QRect(band.left(), band.top(), bar, band.height()));
    StretchDrawSkinImage("png.ins.rationone", Painter,
                         QRect(band.left() + bar, band.top(), band.width() - bar, band.height()));
    Painter->drawText(QRect(band.left(), band.top(), 25, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      PercentText(ratio));
}

}  // namespace bank
