/*
 * Lays out the instruction list grid and turns stored values into the text shown for them. Setup
 * installs one column table on model and grid, then sets chooser rights, footers and a bar painter
 * for the deal ratio. From then on the model's Text hook calls InstrListText, which looks the
 * field up in a second table and formats by the kind found there, reading other fields of the same
 * row where the meaning depends on them. The ratio delegate bypasses that text and paints from the
 * dataset's own value, so a change to one does not reach the other.
 */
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
#include "framework/data/common/refnames.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <cmath>
#include <utility>

namespace bank {

namespace {

namespace cache = instructions::cache;

// Several kinds differ only in what they do with blank or "0": Operator shows nothing for either,
// Rival shows "N/A" for both, and Date passes both on to its formatter while DateNonZero blanks
// them.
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

using T = TText;
// Every column is declared with this type, amounts and dates included; how a value reads is
// decided by kTexts alone.
constexpr uint8_t kS = kwfield::ftString;
constexpr TFooterValueType kSum = TFooterValueType::fvtSum;

// The list's columns in its order; a hidden one is neither printed nor offered (the approval
// four are offered).
const TDataGridColumn kColumns[] = {
    {"L_DATE", kS, 0, "日期"},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
    {"C_ENTRUST_EXECUTE_STATUS", kS, 0, "委托状态", "", 0, false},
    {"VC_STOCK_NAME", kS, 0, "证券名称"},
    {"VC_REPORT_CODE", kS, 0, "证券代码"},
    {"C_INSTRUCTION_STATUS", kS, 0, "指令状态"},
    {"C_DEAL_EXECUTE_STATUS", kS, 0, "成交状态"},
    {"C_INVEST_TYPE", kS, 0, "投资类型"},
    {"L_FUND_ID", kS, 0, "账户名称"},
    {"L_BASECOMBI_ID", kS, 0, "单元名称"},
    {"C_MARKET_NO", kS, 0, "交易市场"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"EN_PRICE1", kS, 0, "指令价格"},
    {"L_AMOUNT", kS, 0, "指令数量"},
    {"EN_BALANCE", kS, 0, "指令金额"},
    {"EN_TOTALDEAL_RATIO", kS, 0, "成交进度"},
    {"L_TOTAL_DEAL_AMOUNT", kS, 0, "成交数量"},
    {"EN_TOTALDEAL_BALANCE", kS, 0, "成交金额"},
    {"EN_AVG_PRICE", kS, 0, "成交均价"},
    {"UNDODEALAMOUNT", kS, 0, "未成交量"},
    {"EN_BALANCE1", kS, 0, "净买入金额"},
    {"EN_FULLPRICE", kS, 0, "全价价格"},
    {"EN_FULLBALANCE", kS, 0, "全价金额"},
    {"BALANCEDIVFUND", kS, 0, "指令金额/单元净值(%)"},
    {"DEALDIVFUND", kS, 0, "成交金额/单元净值(%)"},
    {"EN_PROFIT_RATIO", kS, 0, "到期收益率(%)"},
    {"C_YIELD_RATIO_TYPE", kS, 0, "收益率类型"},
    {"L_HG_DAYS", kS, 0, "回购天数"},
    {"L_TRADE_RIVAL_NO", kS, 0, "交易对手"},
    {"L_SETTLE_SPEED", kS, 0, "清算速度"},
    {"C_FIRST_SETTLE_TYPE", kS, 0, "首次结算方式"},
    {"C_SECOND_SETTLE_TYPE", kS, 0, "到期结算方式"},
    {"L_FIRST_SETTLE_DATE", kS, 0, "首次交割日"},
    {"L_SECOND_SETTLE_DATE", kS, 0, "到期交割日"},
    {"L_DIRECT_DATE", kS, 0, "下达日期"},
    {"L_DIRECT_TIME", kS, 0, "下达时间"},
    {"L_DIRECT_OPERATOR", kS, 0, "下达人"},
    {"L_OPERATOR_NO", kS, 0, "执行人"},
    {"L_MODIFY_DATE", kS, 0, "修改日期", "", 0, false},
    {"L_MODIFY_TIME", kS, 0, "修改时间", "", 0, false},
    {"L_MODIFY_OPERATOR", kS, 0, "修改人", "", 0, false},
    {"L_CANCEL_TIME", kS, 0, "撤销时间"},
    {"L_CANCEL_OPERATOR", kS, 0, "撤销人"},
    {"C_APPROVE_STATUS", kS, 0, "审批状态", "", 0, false},
    {"L_APPROVE_OPERATOR", kS, 0, "审批人", "", 0, false},
    {"L_APPROVE_DATE", kS, 0, "审批日期", "", 0, false},
    {"L_APPROVE_TIME", kS, 0, "审批时间", "", 0, false},
    {"L_LIMIT_OPERATOR", kS, 0, "指定交易员"},
    {"C_EXCEED_FLAG", kS, 0, "巨额赎回"},
    {"C_FUND_BONUS_TYPE", kS, 0, "分红方式"},
    {"VC_ISSUER_NAME", kS, 0, "证券发行人"},
    {"VC_SUMMARY", kS, 0, "指令备注"},
    {"VC_MODIFY_REASON", kS, 0, "修改指令原因", "", 0, false},
    {"VC_CANCEL_REASON", kS, 0, "撤销指令原因"},
    {"VC_CURRENCY_NO", kS, 0, "币种"},
    {"L_BEGIN_DATE", kS, 0, "开始日期"},
    {"L_END_DATE", kS, 0, "结束日期"},
};

// How a column's stored value reads; the columns not named here show it as it is.
struct TListText {
    // Must be spelled in upper case exactly as in kColumns: the lookup is case-sensitive, and a
    // miss silently shows the stored value.
    const char* field;
    TText text;
    // Read for Dict, Number and FullNumber only. A Dict entry without it would ask for dictionary
    // 0, a number without it would lose its decimals.
    int arg = 0;  // the dictionary, or the decimals of a number
};
const TListText kTexts[] = {
    {"L_DATE", T::Date},
    {"C_ENTRUST_EXECUTE_STATUS", T::Dict, 40311},
    {"C_INSTRUCTION_STATUS", T::Dict, 40308},
    {"C_DEAL_EXECUTE_STATUS", T::Dict, 40311},
    {"C_INVEST_TYPE", T::InvestType},
    {"L_FUND_ID", T::Fund},
    {"L_BASECOMBI_ID", T::Unit},
    {"C_MARKET_NO", T::Market},
    {"C_ENTRUST_DIRECTION", T::Direction},
    {"EN_PRICE1", T::Number, 4},
    {"L_AMOUNT", T::Number, 2},
    {"EN_BALANCE", T::Number, 2},
    {"EN_TOTALDEAL_RATIO", T::Ratio},
    {"L_TOTAL_DEAL_AMOUNT", T::Number, 2},
    {"EN_TOTALDEAL_BALANCE", T::Number, 2},
    {"EN_AVG_PRICE", T::AvgPrice},
    {"UNDODEALAMOUNT", T::Number, 2},
    {"EN_BALANCE1", T::Number, 2},
    {"EN_FULLPRICE", T::FullNumber, 4},
    {"EN_FULLBALANCE", T::FullNumber, 2},
    {"BALANCEDIVFUND", T::Number, 4},
    {"DEALDIVFUND", T::Number, 4},
    {"EN_PROFIT_RATIO", T::Number, 4},
    {"C_YIELD_RATIO_TYPE", T::YieldType},
    {"L_TRADE_RIVAL_NO", T::Rival},
    {"L_SETTLE_SPEED", T::Speed},
    {"C_FIRST_SETTLE_TYPE", T::SettleType},
    {"C_SECOND_SETTLE_TYPE", T::SecondSettleType},
    {"L_FIRST_SETTLE_DATE", T::Date},
    {"L_SECOND_SETTLE_DATE", T::SecondDate},
    {"L_DIRECT_DATE", T::Date},
    {"L_DIRECT_TIME", T::Time},
    {"L_DIRECT_OPERATOR", T::Operator},
    {"L_OPERATOR_NO", T::Operator},
    {"L_MODIFY_DATE", T::Date},
    {"L_MODIFY_TIME", T::Time},
    {"L_MODIFY_OPERATOR", T::Operator},
    {"L_CANCEL_TIME", T::Time},
    {"L_CANCEL_OPERATOR", T::Operator},
    {"C_APPROVE_STATUS", T::Dict, 40309},
    {"L_APPROVE_OPERATOR", T::Operator},
    {"L_APPROVE_DATE", T::DateNonZero},
    {"L_APPROVE_TIME", T::TimeNonZero},
    {"L_LIMIT_OPERATOR", T::Operator},
    {"C_EXCEED_FLAG", T::Redemption},
    {"C_FUND_BONUS_TYPE", T::Dict, 40356},
    {"VC_CURRENCY_NO", T::Currency},
    {"L_BEGIN_DATE", T::Date},
    {"L_END_DATE", T::Date},
};

// The footer's counted and summed columns.
const std::pair<const char*, TFooterValueType> kFooters[] = {
    {"L_DAILY_INSTRUCTION_NO", TFooterValueType::fvtCount},
    {"L_AMOUNT", kSum},
    {"EN_BALANCE", kSum},
    {"L_TOTAL_DEAL_AMOUNT", kSum},
    {"EN_TOTALDEAL_BALANCE", kSum},
    {"UNDODEALAMOUNT", kSum},
    {"EN_BALANCE1", kSum},
};

// By the upper-case field name: every shown cell asks.
const TListText* TextOf(const QString& Field)
{
    // Built once, on the first lookup. The map holds pointers into kTexts, which stay valid
    // because that array lives as long as the program.
    static const QHash<QString, const TListText*> byField = [] {
        QHash<QString, const TListText*> h;
        for (const TListText& t : kTexts)
            h.insert(QLatin1String(t.field), &t);
        return h;
    }();
    // A field that is not in the map gives a null pointer, which the caller must test.
    return byField.value(Field);
}

// A blank code gives blank text without a lookup; for a code with no name, the fallback asks for
// the code itself.
QString DictText(int No, const QString& Value)
{
    const QString v = Value.trimmed();
    return v.isEmpty() ? QString() : DictionaryName(No, v, TNameFallback::Code);
}

bool Repo(const QString& Direction)
{
    return Direction == QLatin1String("5") || Direction == QLatin1String("6");
}

// Bonds sold outright and off-exchange lines have no second leg.
bool OneLeg(const TDataGridModel& Model, int Row)
{
    // The codes have to come from Raw, since the direction's shown text is a name and would never
    // equal "3" or "4".
    const QString d = Model.Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
    return d == QLatin1String("3") || d == QLatin1String("4") ||
           Model.Raw(Row, QStringLiteral("c_busin_class")).trimmed() == QLatin1String("D");
}

QString CurrencyCaption(const QString& Currency)
{
    // Stays empty when the currency store is not there, the code is blank or the lookup leaves it
    // untouched.
    QString name;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get() && !Currency.trimmed().isEmpty())
        currencies->GetCurrencyName(Currency.trimmed(), name);
    return name;
}

}  // namespace

// The two empty answers differ: nullopt says this table has no text for the field, while an empty
// string is a text of its own and blanks the cell.
std::optional<QString> InstrListText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value)
{
    using T = TText;
    const TListText* c = TextOf(Field);
    if (!c)
        return std::nullopt;
    const QString v = Value.trimmed();
    switch (c->text) {
    case T::Plain:
        return std::nullopt;
    case T::Number:
        return v.isEmpty() ? QString() : GroupedNumber(v.toDouble(), c->arg);
    case T::AvgPrice:
        return AvgDealPriceText(v);
    // The repo test comes before the blank test, so a repo line reads "N/A" even where nothing is
    // stored.
    case T::FullNumber:
        if (Repo(Model.Raw(Row, QStringLiteral("c_entrust_direction")).trimmed()))
            return QStringLiteral("N/A");
        return v.isEmpty() ? QString() : GroupedNumber(v.toDouble(), c->arg);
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
        return DictText(c->arg, v);
    // "0" is caught ahead of the dictionary; the other codes, blank included, go through DictText.
    case T::InvestType:
        return v == QLatin1String("0") ? QStringLiteral("混合") : DictText(40351, v);
    case T::Fund:
        if (v == QLatin1String("-1"))
            return QStringLiteral("混合");
        return v.isEmpty() ? QString() : FundName(v, TNameFallback::Empty);
    case T::Unit:
        if (v == QLatin1String("-1"))
            return QStringLiteral("混合");
        return v.isEmpty() ? QString() : CombiAssetName(v, TNameFallback::Empty);
    case T::Market:
        return MarketName(v, TNameFallback::Empty);
    // The name is looked up by market and direction together, so the market is read from the same
    // row.
    case T::Direction:
        return v.isEmpty() ? QString()
                           : DirectionName(Model.Raw(Row, QStringLiteral("c_market_no")).trimmed(), v, TNameFallback::Empty);
    case T::Operator:
        return v.isEmpty() || v == QLatin1String("0") ? QString() : OperatorName(v, TNameFallback::Code);
    case T::Currency:
        return CurrencyCaption(v);
    case T::Rival:
        return v.isEmpty() || v == QLatin1String("0") ? QStringLiteral("N/A") : RivalCaption(v);
    case T::Speed:
        return v.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("T+") + v;
    case T::SettleType:
        return v.isEmpty() ? QStringLiteral("N/A") : DictText(40334, v);
    // The second leg reads "N/A" on a one-leg line even if a settle type is stored there.
    // SettleType has no such test, as the first leg always applies.
    case T::SecondSettleType:
        return v.isEmpty() || OneLeg(Model, Row) ? QStringLiteral("N/A") : DictText(40334, v);
    case T::SecondDate:
        return OneLeg(Model, Row) ? QStringLiteral("N/A") : FormatIntDateText(v);
    // Anything but "1" or "2", blank included, falls to the last text.
    case T::Redemption:
        return v == QLatin1String("1")   ? QStringLiteral("撤销")
               : v == QLatin1String("2") ? QStringLiteral("顺延")
                                         : QStringLiteral("无");
    case T::YieldType:
        return v == QLatin1String("1")   ? QStringLiteral("到期收益率")
               : v == QLatin1String("2") ? QStringLiteral("行权收益率")
                                         : QStringLiteral("N/A");
    // The stored value is a fraction: 0.256 reads "25.60%". A blank converts to 0 and reads
    // "0.00%" rather than staying empty.
    case T::Ratio:
        return GroupedNumber(v.toDouble() * 100, 2) + QLatin1Char('%');
    }
    // Every case above returns, so only a value outside the enum gets here.
    return std::nullopt;
}

void SetUpInstrListColumns(TDataGridModel* Model, QTableView* Grid)
{
    // The hook captures the model's pointer and is stored on that same model, so it needs no other
    // owner. InstrListText gets the whole model because some kinds read further fields of the row.
    Model->Text = [Model](int Row, const QString& Field, const QString& Value) {
        return InstrListText(*Model, Row, Field, Value);
    };
    InstallColumns(Grid, Model, kColumns);
    // Printed as shown; of the hidden columns the chooser offers only the approvals.
    ArrangeColumns(Grid, kColumns);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(Grid);
    // Withdraws L_MODIFY_DATE from the chooser, for instance, but leaves L_APPROVE_DATE. The test
    // goes by the upper-case name, so a new hidden column whose name contains APPROVE would be
    // offered too.
    for (const TDataGridColumn& c : kColumns)
        if (const QString name = QLatin1String(c.field); !c.shown && !name.contains(QLatin1String("APPROVE")))
            features->SetSelectVisible(name, false);
    TKwDataSet* ds = Model->DataSet();
    for (const auto& [field, type] : kFooters) {
        TColumnFooter footer;
        footer.ValueType = type;
        footer.DisplayFormat = type == TFooterValueType::fvtCount ? QStringLiteral("0条") : QStringLiteral("###,##0.00");
        features->SetColumnFooter(QLatin1String(field), footer);
    }
    features->FooterRowCount = 1;
    features->ApplyFooter();
    // The delegate is tied to a column index, which only a dataset that already has the field can
    // give. Without one the column keeps the plain percentage text. The grid is the delegate's
    // parent and deletes it, since setting a delegate does not pass ownership.
    if (ds)
        if (const TKwField* ratio = ds->FindField(QStringLiteral("EN_TOTALDEAL_RATIO")))
            Grid->setItemDelegateForColumn(ratio->Index(), new TDealRatioDelegate(Grid));
}

// Mode 1 shows the column and offers it in the chooser, 0 hides it and withdraws it, and any other
// value hides it but still offers it. Returns false, with nothing changed, when the grid has no
// dataset model or the dataset lacks the field.
bool SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode)
{
    const auto* model = qobject_cast<const TKwDataSetModel*>(Grid->model());
    const TKwField* f = model && model->DataSet() ? model->DataSet()->FindField(FieldName) : nullptr;
    if (!f)
        return false;
    Grid->setColumnHidden(f->Index(), Mode != 1);
    // A grid on a column table keeps it so after a reopen.
    ShowColumn(Grid, f->FieldName(), Mode == 1);
    TDBGridEhFeatures::Of(Grid)->SetSelectVisible(f->FieldName(), Mode != 0);
    return true;
}

// Drops the fraction of a pixel and never goes below 0, so 0.5 of 101 gives 50. There is no upper
// limit here: 1.2 of 100 gives 120, and paint caps it.
int TDealRatioDelegate::BarWidth(double Ratio, int CellWidth)
{
    return std::max(0, int(std::trunc(Ratio * CellWidth)));
}

// Adding 0.5 before truncating rounds to the nearest whole percent: 0.256 becomes 26.1 and reads
// "26%". Ratios above 1 are not capped, so 1.2 reads "120%" beside a full bar.
QString TDealRatioDelegate::PercentText(double Ratio)
{
    return GroupedNumber(std::trunc(Ratio * 100 + 0.5), 0) + QLatin1Char('%');
}

void TDealRatioDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const auto* model = qobject_cast<const TKwDataSetModel*>(Index.model());
    TKwDataSet* ds = model ? model->DataSet() : nullptr;
    // Without a dataset or rows there is no ratio to read, so the cell is drawn the standard way.
    if (!ds || ds->RecordCount() == 0) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const QRect cell = Option.rect;
    // The base class is not called on this path, so the background and the selection colour have
    // to be painted here.
    Painter->fillRect(cell,
                      Option.palette.brush(Option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Base));
    // Centres a band about 16 high: a cell of 24 gives a margin of 4 and a band of 16, while 25
    // gives 4 and 17. A cell lower than 16 gets no margin and is filled whole.
    const int margin = std::max(0, (cell.height() - 16) / 2);
    const QRect band(cell.left(), cell.top() + margin, cell.width(), cell.height() - 2 * margin);
    // Taken from the dataset, not from the model's display text, which ends in a percent sign and
    // would convert to 0.
    const double ratio = ds->ValueAt(Index.row(), Index.column()).toDouble();
    // The cap keeps the remainder drawn below from getting a negative width when more than the
    // whole was dealt.
    const int bar = std::min(BarWidth(ratio, band.width()), band.width());
    StretchDrawSkinImage("png.ins.ratiodeal", Painter, QRect(band.left(), band.top(), bar, band.height()));
    StretchDrawSkinImage("png.ins.rationone", Painter,
                         QRect(band.left() + bar, band.top(), band.width() - bar, band.height()));
    // Drawn last so that neither image covers it; its place at the left edge does not move with
    // the bar.
    Painter->drawText(QRect(band.left(), band.top(), 25, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      PercentText(ratio));
}

}  // namespace bank
