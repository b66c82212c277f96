/*
 * Builds and runs the desk on which instructions are handed to traders or refused. DispenseListSql
 * and DispenseTraderSql produce the two main statements, and the window loads them into its
 * instruction and trader grids. RefreshInstructionList is the centre: timer, pushes, boxes and
 * buttons end there, the throttle lets it through or delays it, and it then hands on to
 * RefreshCurrentInstruction, which reloads the traders, picks one and fills the open detail page.
 * The busy_ flag keeps grid and query signals from starting that chain again while a list is being
 * replaced. The queries deliver codes, and DisplayText turns them into the texts the grids and
 * detail edits show.
 */
#include "instructions/dispense/instrdispense.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/chosencolumns.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/dispense/dispensesettings.h"
#include "instructions/dispense/traderset.h"
#include "instructions/engine/instrcache.h"
#include "orders/services/instr/instrsupport.h"
#include "risk/dimensions/riskhelpers.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <utility>

namespace instructions {

namespace {

// Settings of the desk itself live in this section, and LoadDeskColours is fed from it too. The
// currency of the sums and the switch for the market share column are read from section
// "Instruction_Param" instead, which is why Setting takes the section as an argument while
// StoreSetting does not.
const QString kSection = QStringLiteral("Instruction_Dispense");
const QString kLayoutFile = QStringLiteral("Instrdesk");

// Reads one operator setting. Without the configuration store the caller gets Default back, so a
// switch compared with "1" simply counts as off and a number parsed from the default empty text
// becomes 0.
QString Setting(const QString& Section, const QString& Key, const QString& Default = QString())
{
    QString value = Default;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->ReadValue(Section, Key, Default, value);
    return value;
}

// Writes into the desk's own section. Without the configuration store nothing is written and
// nobody is told, so the screen keeps working and the choice lasts only as long as the window.
void StoreSetting(const QString& Key, const QString& Value)
{
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->WriteValue(kSection, Key, Value, nullptr);
}

// Takes a colour value with red in the lowest byte, the reverse of the usual RGB notation.
// 16711680 is 0xFF0000 and gives QColor(0, 0, 255), blue, while 255 gives red. Passing the number
// straight to QColor would swap red and blue.
QColor WindowsColour(qint64 V)
{
    return QColor(int(V & 0xFF), int((V >> 8) & 0xFF), int((V >> 16) & 0xFF));
}

// An empty value stays empty, so a figure the query did not deliver is not shown as nought. A
// value such as "1234.5" with the picture #,##0.00 reads "1,234.50".
QString Mask(const QString& V, const char16_t* Picture)
{
    return V.isEmpty() ? V : FormatFloatMask(V.toDouble(), Picture);
}

// Not the kit's CombiAssetName: no combination ("0", "-1") reads "混合", one the cache does not
// know its number.
QString CombiUnitName(const QString& CombiId)
{
    if (CombiId.toInt() <= 0)
        return QStringLiteral("混合");
    const RCombi* c = cache::Combi(CombiId.toInt());
    return c ? AssetName(c->AssetId) : CombiId;
}

// The level a rule controls, and what the hit's layer id names at that level.
QString RiskLayerCaption(const QString& Layer)
{
    if (Layer == QLatin1String("1"))
        return GetAccountCaption();
    if (Layer == QLatin1String("2"))
        return QStringLiteral("单元");
    if (Layer == QLatin1String("7"))
        return GetAccountCaption() + QStringLiteral("类型");
    if (Layer == QLatin1String("A"))
        return QStringLiteral("组合");
    return QString();
}

// The same number means a different thing on each level: an account on "1", a unit on "2", a
// dictionary entry on "7", a combination on "A". On any other level it is looked up as an account
// group, and the name stays empty when the group store is not there.
QString RiskLayerObjectName(const QString& Layer, int LayerId)
{
    if (Layer == QLatin1String("1"))
        return cache::FundName(LayerId);
    if (Layer == QLatin1String("2"))
        return AssetName(LayerId);
    if (Layer == QLatin1String("7"))
        return cache::DictionaryText(40001, QString::number(LayerId));
    if (Layer == QLatin1String("A"))
        return ::CombiName(LayerId);
    QString name;
    TMemStoreRef<IAccountgroup> groups("Accountgroup");
    if (groups.get())
        groups->GetGroupName(LayerId, name);
    return name;
}

// The key is trimmed for the lookup, since a code column may come padded with blanks. A code the
// dictionary does not know is shown as it came, so a new status value is still visible in the
// grid.
QString Dict(int No, const QString& Key)
{
    const QString t = cache::DictionaryText(No, Key.trimmed());
    return t.isEmpty() ? Key : t;
}

// A security that is not in the cache shows its inter code, so the cell never goes blank for lack
// of a cache entry.
QString ReportCode(const QString& InterCode)
{
    const RStockinfo* s = cache::Stock(InterCode.trimmed());
    return s ? cache::Text(s->ReportCode) : InterCode;
}

QString StockOrCode(const QString& InterCode)
{
    const QString name = StockName(InterCode.trimmed());
    return name.isEmpty() ? InterCode : name;
}

// A price by its security's tick (InterCode empty or unknown: two decimals).
QString PriceText(const QString& V, const QString& InterCode)
{
    // The list statement delivers -1 when the lines of an instruction differ in price or security,
    // so -1 is tested before the number is formatted as a price.
    if (V.trimmed() == QLatin1String("-1"))
        return QStringLiteral("混合");
    // Nought is a price nobody has given (no quote yet): it reads empty.
    if (V.trimmed().isEmpty() || V.toDouble() == 0)
        return QString();
    return FigureShownText(TFieldShow::Price, V.toDouble(), StockPriceDecimals(InterCode.trimmed()));
}

// Shares and bond lots are whole: no decimals unless the figure has them.
QString AmountText(const QString& V)
{
    return V.isEmpty() ? V : FigureShownText(TFieldShow::Amount, V.toDouble());
}

// Gives the raw text of a cell, or an empty text when the query has no such field. DisplayText
// depends on this: it asks for companion fields such as C_RISK_TYPE or C_MARKET_NO by name,
// whichever query it is serving.
QString TextOf(TKwDataSet* Ds, int Row, const QString& Field)
{
    TKwField* f = Ds->FindField(Field);
    return f ? Ds->ValueAt(Row, f->Index()).toString() : QString();
}

// A listed field of a grid whose statement brings the fields; hidden ones are offered by the
// column chooser and shown once chosen.
constexpr TDataGridColumn Col(const char* Field, const char* Title, bool Shown = true)
{
    // The type and the size are left at neutral values, because the statement decides the real
    // fields. What counts here is the field name, the title and whether the column starts out
    // shown.
    return {Field, kwfield::ftString, 0, Title, "", 0, Shown};
}

// The names must match the output columns of DispenseListSql, ignoring case: TitleColumns hides a
// field that is not listed here and takes it out of the column chooser. A column added to the
// statement for the user therefore needs an entry here as well. Entries marked false start hidden
// but can be chosen.
const TDataGridColumn kInstrColumns[] = {
    Col("L_DAILY_INSTRUCTION_NO", "序号"),
    Col("L_BATCH_SERIAL_NO", "批号"),
    Col("C_INSTRUCTION_TYPE", "指令类型"),
    Col("L_FUND_ID", "账户名称"),
    Col("L_BASECOMBI_ID", "单元名称"),
    Col("C_MARKET_NO", "市场"),
    Col("C_INVEST_TYPE", "投资类型"),
    Col("VC_INTER_CODE", "证券代码"),
    Col("C_ENTRUST_DIRECTION", "委托方向"),
    Col("VC_CURRENCY_NO", "币种"),
    Col("L_AMOUNT", "指令数量"),
    Col("EN_PRICE", "指令限价"),
    Col("C_PRICE_TYPE", "价格模式"),
    Col("EN_BALANCE_MULTI_RATIO", "指令金额"),
    Col("L_SETTLE_SPEED", "清算速度"),
    Col("L_MULTI_INSTR", "多日"),
    Col("L_DIRECT_OPERATOR", "下达人"),
    Col("L_DISPENSE_OPERATOR", "分发人"),
    Col("L_OPERATOR_NO", "执行人"),
    Col("EN_ENTRUST_RATIO", "委托比例"),
    Col("EN_DEAL_RATIO", "成交比例"),
    Col("TODAYENTRUST_AMOUNT", "当日委托"),
    Col("TODAYDEAL_AMOUNT", "当日成交"),
    Col("ENTRUST_AMOUNT", "委托数量"),
    Col("DEAL_AMOUNT", "成交数量"),
    Col("DEAL_AVG_PRICE", "成交均价"),
    Col("C_DEAL_EXECUTE_STATUS", "成交状态"),
    Col("C_ENTRUST_EXECUTE_STATUS", "委托状态"),
    Col("EN_LAST_PRICE", "最新价"),
    Col("C_TARGET_TYPE", "指令证券控制类型"),
    Col("UNENTRUST", "未委托数量"),
    Col("UNDEAL", "挂单数量"),
    Col("C_BUSIN_CLASS", "指令业务分类"),
    Col("C_INSTRUCTION_STATUS", "指令状态"),
    Col("C_APPROVE_STATUS", "审批状态"),
    Col("C_DISPENSE_STATUS", "分发状态"),
    Col("VC_SUMMARY", "备注"),
    Col("L_LIMIT_PRICE", "可交易", false),
    Col("EN_BALANCE_MULTI_SUM", "统一指令金额", false),
    Col("L_BEGIN_DATE", "开始日期", false),
    Col("L_END_DATE", "结束日期", false),
    Col("L_DIRECT_TIME", "下达时间", false),
    Col("RISKCOUNT", "风险", false),
    Col("EN_EARNEST_BALANCE", "定金金额", false),
    Col("EN_FEE", "手续费用", false),
    Col("C_CANCEL_DISPENSE_STATUS", "撤销分发状态", false),
    Col("L_INDEX_DAILY_MODIFY", "指令修改次序", false),
};

// The three ratio columns arrive from DispenseTraderSql already as percentages. In the narrow
// panel only name, state and instruction count stay visible, see ApplyTraderPanelSettings.
const TDataGridColumn kTraderColumns[] = {
    Col("VC_OPERATOR_NAME", "交易员"), Col("C_STATE", "终端状态"),         Col("L_TOTAL_COUNT", "指令条数"),
    Col("L_AMOUNT", "指令数量"),       Col("EN_BALANCE", "指令金额"),      Col("COUNT_RATIO", "占总条数比"),
    Col("AMOUNT_RATIO", "占总数量比"), Col("BALANCE_RATIO", "占总金额比"),
};

// The securities page, in the order its statement brings them; the last two are hidden until
// chosen.
const TDataGridColumn kStockColumns[] = {
    Col("VC_FUND_NAME", "账户名称"),
    Col("L_BASECOMBI_ID", "单元名称"),
    Col("C_MARKET_NO", "市场"),
    Col("C_INVEST_TYPE", "投资类型"),
    Col("VC_INTER_CODE", "代码"),
    Col("VC_STOCK_NAME", "名称"),
    Col("C_ENTRUST_DIRECTION", "委托方向"),
    Col("VC_CURRENCY_NO", "币种"),
    Col("EN_PRICE", "指令限价"),
    Col("EN_LAST_PRICE", "估值价格"),
    Col("L_AMOUNT", "指令数量"),
    Col("EN_BALANCE", "指令金额"),
    Col("L_OPERATOR_NO", "执行人"),
    Col("EN_ENTRUST_RATIO", "委托比例"),
    Col("EN_DEAL_RATIO", "成交比例"),
    Col("EN_STOCKENTRUST_RATIO", "委托占市场成交比例"),
    Col("EN_AVG_DEAL_PRICE", "成交均价"),
    Col("EN_AVG_ENTRUST_PRICE", "委托均价"),
    Col("L_ACCU_DEAL_AMOUNT", "累计成交数量"),
    Col("L_ACCU_ENTRUST_AMOUNT", "累计委托数量"),
    Col("L_TODAY_DEAL_AMOUNT", "当日成交数量"),
    Col("L_TODAY_ENTRUST_AMOUNT", "当日委托数量"),
    Col("L_UNENTRUST_AMOUNT", "未委托数量"),
    Col("L_SETTLE_SPEED", "清算速度"),
    Col("L_FIRST_SETTLE_DATE", "首次交割日期"),
    Col("C_FIRST_SETTLE_TYPE", "首次交割方式"),
    Col("L_SECOND_SETTLE_DATE", "到期交割日期"),
    Col("C_SECOND_SETTLE_TYPE", "到期交割方式"),
    Col("L_TRADE_RIVAL_NO", "交易对手"),
    Col("L_BEGIN_DATE", "开始日期"),
    Col("L_END_DATE", "结束日期"),
    Col("L_FUND_ID", "账户编号"),
    Col("L_LIMIT_PRICE", "可交易"),
};

// The risk page; the rule's report code, approver, approving group and result stay hidden.
const TDataGridColumn kRiskColumns[] = {
    Col("L_ENTRUST_SERIAL_NO", "委托序号"),
    Col("C_RISK_OPERATION", "触警操作"),
    Col("VC_STOCK_NAME", "证券名称"),
    Col("VC_RISK_NAME", "风控类型"),
    Col("VC_SUMMARY", "风控说明"),
    Col("C_COMPARE_DIRECTION", "比较方向"),
    Col("EN_SET_VALUE", "控制值"),
    Col("EN_REAL_VALUE", "实际值"),
    Col("VC_REASON", "阀值申请原因/确认原因"),
    Col("EN_RISK_VALVE", "申请阀值"),
    Col("L_VALID_DATE", "有效日期"),
    Col("C_SCOPE", "有效范围"),
    Col("L_TIME", "触发时间"),
    Col("C_LAYER", "控制层次"),
    Col("VC_LAYER_NAME", "层次名称"),
};

// VC_STOCK_NAME holds a real name here, unlike on the securities page, where the column of that
// name carries the inter code. DisplayText makes an exception for this query for that reason.
const TDataGridColumn kSameStockColumns[] = {
    Col("L_DAILY_INSTRUCTION_NO", "序号"), Col("VC_FUND_NAME", "账户名称"),        Col("VC_COMBI_NAME", "单元名称"),
    Col("C_MARKET_NO", "交易市场"),        Col("C_INVEST_TYPE", "投资类型"),       Col("VC_REPORT_CODE", "证券代码"),
    Col("VC_STOCK_NAME", "证券名称"),      Col("C_ENTRUST_DIRECTION", "委托方向"), Col("EN_PRICE1", "指令价格"),
    Col("L_AMOUNT", "指令数量"),           Col("EN_BALANCE", "指令金额"),          Col("L_DIRECT_OPERATOR", "下达人"),
    Col("L_OPERATOR_NO", "执行人"),
};

// The detail page's captions and the fields they show (the names and texts follow from the
// codes the statement reads); the counterparty last.
struct TDetailField {
    // Serves twice: as the label on the page and as the key under which the edit is kept in
    // detailEdits_. Two entries with the same caption would share one key, and the first edit
    // would no longer be filled.
    const char* Caption;
    // Must be a column of the statement in RefreshDetailInfoPage, since DisplayText gives an empty
    // text for a field the query does not have.
    const char* Field;
};
// The order is the layout: setupUi places four pairs to a row, counting from the first entry. The
// caption of the counterparty is also compared literally in setupUi to find its label, so changing
// the wording here means changing it there and in RefreshCurrentInstruction.
const TDetailField kDetailFields[] = {
    {"指令序号:", "L_DAILY_INSTRUCTION_NO"},
    {"账户名称:", "L_FUND_ID"},
    {"单元名称:", "L_BASECOMBI_ID"},
    {"下达日期:", "L_DIRECT_DATE"},
    {"下达时间:", "L_DIRECT_TIME"},
    {"开始日期:", "L_BEGIN_DATE"},
    {"开始时间:", "L_BEGIN_TIME"},
    {"结束日期:", "L_END_DATE"},
    {"结束时间:", "L_END_TIME"},
    {"指令备注:", "VC_SUMMARY"},
    {"指令状态:", "C_INSTRUCTION_STATUS"},
    {"审批状态:", "C_APPROVE_STATUS"},
    {"分发状态:", "C_DISPENSE_STATUS"},
    {"委托状态:", "C_ENTRUST_EXECUTE_STATUS"},
    {"成交状态:", "C_DEAL_EXECUTE_STATUS"},
    {"指 令 人:", "L_DIRECT_INSTEAD_OPERATOR"},
    {"下 达 人:", "L_DIRECT_OPERATOR"},
    {"修 改 人:", "L_MODIFY_OPERATOR"},
    {"撤 销 人:", "L_CANCEL_OPERATOR"},
    {"审 批 人:", "L_APPROVE_OPERATOR"},
    {"分 发 人:", "L_DISPENSE_OPERATOR"},
    {"执 行 人:", "L_OPERATOR_NO"},
    {"修改时间:", "L_MODIFY_TIME"},
    {"撤销时间:", "L_CANCEL_TIME"},
    {"审批时间:", "L_APPROVE_TIME"},
    {"分发时间:", "L_DISPENSE_TIME"},
    {"修改指令原因:", "VC_MODIFY_REASON"},
    {"撤销指令原因:", "VC_CANCEL_REASON"},
    {"审批原因:", "VC_APPROVE_REFUSE_REASON"},
    {"分发说明:", "VC_DISPENSE_REFUSE_REASON"},
    {"交易对手:", "VC_NAME"},
};
// These captions are keys of detailEdits_ too. RefreshDetailInfoPage looks the edits up with the
// same literals, so a caption and its lookup have to be changed together.
const char* const kSummaryCaptions[] = {
    "全公司买入数量:", "全公司卖出数量:", "全公司买入金额:", "全公司卖出金额:", "证券市值占账户净值比例:"};

// A grid's texts are the desk's; the traders' rows coloured by their terminal's state, the
// instructions' by their statuses.
TDataGridModel* DispenseModel(TKwDataSet* DataSet, TfrmInstrDispense* Desk, QObject* Parent, bool Trader = false)
{
    // Parent is the grid the model serves, which ends the model together with the grid. The
    // functions below keep plain pointers to the query and the desk, so both must live as long as
    // the grid can paint.
    auto* m = new TDataGridModel(DataSet, Parent);
    // The cell keeps its raw code and only the shown text goes through DisplayText. Code that
    // needs the code itself, such as the colour rules below, reads Raw and not the text.
    m->Text = [DataSet, Desk](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return Desk->DisplayText(DataSet, Row, Field);
    };
    if (Trader) {
        // Red marks a trader whose terminal is not logged in ("0"), blue one who has left his desk
        // ("2"). A logged-in trader gets an invalid QColor, which stands for the normal text
        // colour.
        m->Colour = [m](int Row) {
            const QString state = m->Raw(Row, QLatin1StringView("C_STATE")).trimmed();
            if (state == QLatin1String("0"))
                return QColor(Qt::red);
            if (state == QLatin1String("2"))
                return QColor(Qt::blue);
            return QColor();
        };
        return m;
    }
    // The colour is worked out whenever a row is painted and asks the desk for its current
    // colours, so a changed colour setting needs a repaint and no new query. A query without a
    // dispense status, such as those of the securities and risk pages, keeps the normal colour.
    m->Colour = [m, Desk](int Row) {
        if (!m->DataSet()->FindField(QStringLiteral("C_DISPENSE_STATUS")))
            return QColor();
        const qint64 c = InstructionRowColour(Desk->Colours(), m->Raw(Row, QLatin1StringView("C_INSTRUCTION_STATUS")),
                                              m->Raw(Row, QLatin1StringView("C_DISPENSE_STATUS")),
                                              m->Raw(Row, QLatin1StringView("C_CANCEL_DISPENSE_STATUS")),
                                              m->Raw(Row, QLatin1StringView("C_DEAL_EXECUTE_STATUS")));
        return c < 0 ? QColor() : WindowsColour(c);
    };
    return m;
}

// Extended selection lets several instructions be chosen with ctrl and shift. RefreshTraderList
// and SelectedKeys are written for that: with more than one row chosen they work on the whole
// choice.
const TDataGridOptions kGridOptions{.selection = QAbstractItemView::ExtendedSelection};

// The table installed on the grid: titles by field; when a statement brings a new set of
// fields, the fields the table does not list are hidden and not offered, the listed ones shown
// unless marked hidden; a reload of the same fields keeps what the user (or the stored layout)
// chose. The widths are the grid's own. Ordered: the shown columns stand in the table's order,
// not in the order the statement brings them.
void TitleColumns(TKWQuery* Query, QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns,
                  bool Ordered = false)
{
    // Titled before the first rows come, so a grid fitted on each reload measures its titles.
    InstallColumns(Grid, Model, Columns);
    // Runs the hiding when the query brings a different set of fields, not on each reload, so a
    // column the user switched on stays on through the automatic refreshes. Columns is a span and
    // is captured as such: it must point to an array that outlives the grid, as the tables above
    // do, never to a temporary list.
    LayOutColumnsOnNewFields(
        Grid, Query,
        [Query, Grid, Columns](bool) {
            TDBGridEhFeatures* features = TDBGridEhFeatures::Of(Grid);
            for (int c = 0; c < Query->FieldCount(); ++c) {
                const QString name = Query->Fields(c).FieldName();
                if (std::none_of(Columns.begin(), Columns.end(), [&name](const TDataGridColumn& Column) {
                        return name.compare(QLatin1String(Column.field), Qt::CaseInsensitive) == 0;
                    }))
                    features->SetSelectVisible(name, false);
            }
        },
        false);
    // Without Ordered the columns keep the order of the statement or the one the user has dragged
    // them to. The risk and same-security pages ask for the table's order, because their
    // statements list the fields differently.
    if (!Ordered)
        return;
    QObject::connect(Query, &TKwDataSet::DataSetChanged, Grid, [Query, Grid, Columns] {
        if (!Query->Active())
            return;
        QHeaderView* header = Grid->horizontalHeader();
        // Counts the places filled so far, and only fields that are present use one up. If the
        // second listed field is absent, the third takes place 1 and no gap arises.
        int place = 0;
        for (const TDataGridColumn& c : Columns) {
            TKwField* f = Query->FindField(QString::fromLatin1(c.field));
            if (!f)
                continue;
            // moveSection works with visual positions, while a field's index is the logical one,
            // hence the translation through visualIndex. Filling the places from left to right
            // means a later move never disturbs a column already placed, since it only shifts
            // those to its right.
            if (header->visualIndex(f->Index()) != place)
                header->moveSection(header->visualIndex(f->Index()), place);
            ++place;
        }
    });
}

// A QString copy of the list for ReplaceAllText. The source is a compile-time constant, so it is
// ready whenever this object is initialised.
const QString kListDirections = QString::fromLatin1(kNeedChangeDirections);

}  // namespace

// ---------------------------------------------------------------- statements

QString DispenseListSql(const QString& DispRight, const QString& StatusFilter, const QString& OperatorNo,
                        const QString& SumCurrency, const QString& Condition)
{
    // The statement has two levels. The inner select, joined as b, folds the security lines of an
    // instruction into one row: sums for the figures, and the common value or -1 for what may
    // differ between lines, which DisplayText later reads as "混合". The outer select adds the
    // instruction's own columns and the number of risk hits. Both levels join on number and modify
    // index, because each modification of an instruction is kept as a row of its own.
    QString link;
    // Chooses the level on which the operator's dispense right is looked up: "1" by account, "2"
    // by unit, anything else by combination. The piece goes into an exists test run for each line.
    // A line without the right counts 1 in l_nodisp_right, and the outer select demands 0, so one
    // line without the right hides the whole instruction.
    if (DispRight == QLatin1String("1"))
        link = QStringLiteral(" and l_fund_id = cc.l_fund_id and c_layer = '1' ");
    else if (DispRight == QLatin1String("2"))
        link = QStringLiteral(" and l_asset_id = cc.l_asset_id and c_layer = '2' ");
    else
        link = QStringLiteral(" and l_basecombi_id = cc.l_combi_id and c_layer = '3' ");
    // The right's table calls the column l_combi_id. The replacement leaves the first two links
    // alone, as they do not contain the longer name.
    link.replace(QStringLiteral("l_basecombi_id"), QStringLiteral("l_combi_id"));
    // Entrusted so far is today's figure plus that of the earlier days, since an instruction may
    // run for several days. The same sum is needed in several places of the statement, so it is
    // written once and inserted.
    const QString entrusted = QStringLiteral("(aa.l_today_entrust_amount + aa.l_total_entrust_amount)");
    const QString entrustedBalance = QStringLiteral("(aa.en_today_entrust_balance + aa.en_total_entrust_balance)");
    // The price used for estimating an amount: the limit if one is given, else the last price,
    // else yesterday's close. With none of them it is 0, which the division below has to catch.
    const QString price = QStringLiteral(
        "(case when aa.en_price1 <> 0 then aa.en_price1 when nvl(bb.en_last_price, 0) <> 0 then bb.en_last_price "
        "else nvl(bb.en_yesterday_close_price, 0) end)");
    // The trading lot by direction: flag "1" takes the lot per hand, flag "2" the selling unit,
    // any other direction counts single pieces. A security without a lot entry also counts as 1.
    const QString unit = QStringLiteral(
        "(case nvl(ff.c_direction_flag, '0') when '1' then nvl(bb.l_amount_per_hand, 1) when '2' then "
        "nvl(bb.l_sell_unit, 1) else 1 end)");
    // What is still to be entrusted. An instruction given by money turns the remaining money into
    // whole lots: 100,000 less 20,000 entrusted at a price of 12 and lots of 100 gives
    // trunc(80,000 / 12 / 100) = 66 lots, so 6,600. A price or lot of 0 gives 0 and avoids a
    // division by zero. An instruction given by quantity simply subtracts what has been entrusted.
    const QString unentrust = QStringLiteral(
                                  "(case when dd.c_target_type = '1' then (case when %1 = 0 or %2 = 0 then 0 else "
                                  "trunc((aa.en_balance - %3) / %1 / %2) * %2 end) else aa.l_amount - %4 end)")
                                  .arg(price, unit, entrustedBalance, entrusted);
    // One value over the lines: min = max, not count(distinct), which sorts every group's
    // values aside (eleven times over 60,000 lines of a busy day).
    const QString b =
        QStringLiteral(
            "(select aa.l_daily_instruction_no, aa.l_index_daily_modify, max(dd.c_target_type) c_stock_target_type,"
            " case when min(bb.c_market_no) = max(bb.c_market_no) then max(bb.c_market_no) else '-1' end c_market_no,"
            " case when min(aa.vc_inter_code) = max(aa.vc_inter_code) then max(aa.vc_inter_code) else '-1' end vc_inter_code,"
            " case when min(aa.vc_inter_code) = max(aa.vc_inter_code) then max(bb.vc_report_code) else '-1' end vc_report_code,"
            " case when min(aa.c_entrust_direction) = max(aa.c_entrust_direction) then max(aa.c_entrust_direction) else '-1' end "
            "c_entrust_direction,"
            " case when min(bb.vc_currency_no) = max(bb.vc_currency_no) then max(bb.vc_currency_no) else '-1' end vc_currency_no,"
            " case when min(bb.c_stock_type) = max(bb.c_stock_type) then max(bb.c_stock_type) else '-1' end c_stock_type,"
            " case when min(aa.en_price1) = max(aa.en_price1) then max(aa.en_price1) else -1 end en_price,"
            " case when min(aa.vc_inter_code) = max(aa.vc_inter_code) then max(nvl(bb.en_last_price, 0)) else -1 end "
            "en_last_price,"
            " min(aa.c_entrust_direction) c_entrust_direction_min, min(cc.l_param_id) l_param_id,"
            " min(aa.c_invest_type) c_invest_type,"
            " sum(%1) entrust_amount, sum(%2) entrust_balance,"
            " sum(aa.l_today_deal_amount + aa.l_total_deal_amount) deal_amount,"
            " sum(aa.en_today_deal_balance + aa.en_total_deal_balance) deal_balance,"
            " sum(aa.l_today_entrust_amount) todayentrust_amount, sum(aa.l_today_deal_amount) todaydeal_amount,"
            " sum(aa.en_today_entrust_balance) today_entrust_balance, sum(aa.en_today_deal_balance) today_deal_balance,"
            " sum(aa.l_amount) l_amount, sum(aa.en_balance) en_balance,"
            " case when min(bb.vc_currency_no) = max(bb.vc_currency_no) then sum(aa.en_balance)"
            " when min(fund.vc_currency_no) = max(fund.vc_currency_no) then sum(aa.en_balance * sf_Currency_Rate(aa.l_date, "
            "bb.vc_currency_no, fund.vc_currency_no))"
            " else sum(aa.en_balance * sf_Currency_Rate(aa.l_date, bb.vc_currency_no, '#TYPE_CURRENCY')) end "
            "en_balance_multi_ratio,"
            " sum(aa.en_balance * sf_Currency_Rate(aa.l_date, bb.vc_currency_no, '#TYPE_CURRENCY')) en_balance_multi_sum,"
            " sum(%3) unentrust,"
            " sum(%1 - aa.l_today_deal_amount - aa.l_total_deal_amount) undeal,"
            " case when min(aa.c_price_type) = max(aa.c_price_type) then max(aa.c_price_type) else '混合' end c_price_type,"
            " sum(aa.en_fee) en_fee, sum(aa.en_earnest_balance) en_earnest_balance,"
            " min(case when op.vc_manage_right is null or op.vc_manage_right = '' then 1"
            " else instr(op.vc_manage_right, bb.c_stock_type) end) l_manage_right_flag,"
            " min(case when op.vc_busin_classes is null or op.vc_busin_classes = '' then 1"
            " else instr(op.vc_busin_classes, dd.c_busin_class) end) l_busin_class_flag,"
            " sum(case when exists (select 1 from topfundright where l_operator_no = op.l_operator_no"
            " and instr(vc_rights, '2') > 0 %4) then 0 else 1 end) l_nodisp_right,"
            " sum(case when aa.en_price1 = 0 then 1"
            " when nvl(ff.c_direction_flag, '0') = '1' then (case when nvl(bb.en_last_price, 0) > aa.en_price1 then 0 "
            "else 1 end)"
            " when nvl(ff.c_direction_flag, '0') = '2' then (case when aa.en_price1 > nvl(bb.en_last_price, 0) then 0 "
            "else 1 end)"
            " else 1 end) l_limit_price"
            " from tinstructionstock aa"
            " join tstockinfo bb on aa.vc_inter_code = bb.vc_inter_code"
            " join tcombi cc on aa.l_basecombi_id = cc.l_combi_id"
            " join tinstruction dd on aa.l_daily_instruction_no = dd.l_daily_instruction_no"
            " and aa.l_index_daily_modify = dd.l_index_daily_modify"
            " join tfundinfo fund on aa.l_fund_id = fund.l_fund_id"
            " left join tentrustdirection ff on aa.c_entrust_direction = ff.c_entrust_direction"
            " join toperator op on op.l_operator_no = #TYPE_OPERATOR"
            " where bb.c_market_no in ('1', '2') and aa.c_amount_balance_flag in ('0', '1', '2')"
            " and not (dd.c_busin_class = 'A' and aa.c_entrust_direction in ('1', '2'))"
            " group by aa.l_daily_instruction_no, aa.l_index_daily_modify) b")
            .arg(entrusted, entrustedBalance, unentrust, link);
    // One pattern for both ratios: the argument "entrust" or "deal" completes the names
    // b.entrust_balance and b.entrust_amount or their deal counterparts, so the sums in b must
    // keep those names. Money instructions compare balances, the others quantities. The result is
    // a fraction, 0.25 for a quarter, which DisplayText multiplies by 100.
    const QString ratio = QStringLiteral(
        "case when b.c_stock_target_type = '1' then (case when b.en_balance = 0 then 0 else b.%1_balance / b.en_balance "
        "end) else (case when b.l_amount = 0 then 0 else b.%1_amount / b.l_amount end) end");
    // The outer where keeps an instruction only if each of its lines passes the operator's
    // security types and business classes and his dispense right; the flags in b are a minimum or
    // a count for that purpose. StatusFilter is attached directly behind it and so has to be empty
    // or begin with "and". It may use the aliases a and b. For the listed directions the deal
    // status column carries the entrust status, unless the cancellation status is "1".
    QString text =
        QStringLiteral("select a.l_date, a.l_batch_serial_no, a.l_daily_instruction_no, a.l_index_daily_modify,"
                       " b.l_limit_price, a.l_instruction_no, a.c_approve_status, a.l_fund_id, a.l_basecombi_id,"
                       " b.l_param_id, decode(b.c_stock_target_type, '1', '按金额', '按数量') c_target_type,"
                       " a.en_target_value, a.l_operator_no, a.l_direct_operator, a.l_dispense_operator,"
                       " a.l_modify_date, a.l_direct_date, a.l_direct_time, b.c_market_no, b.c_invest_type,"
                       " b.vc_inter_code, b.vc_report_code, b.c_entrust_direction, ") +
        ratio.arg(QStringLiteral("entrust")) + QStringLiteral(" en_entrust_ratio, ") + ratio.arg(QStringLiteral("deal")) +
        QStringLiteral(
            " en_deal_ratio, b.vc_currency_no, a.c_instruction_type, b.en_price,"
            " case when b.c_stock_target_type = '1' then b.today_entrust_balance else b.todayentrust_amount end "
            "today_entrust,"
            " case when b.c_stock_target_type = '1' then b.today_deal_balance else b.todaydeal_amount end today_deal,"
            " b.entrust_amount, b.deal_amount, b.deal_balance, b.l_amount, b.en_balance_multi_ratio,"
            " b.en_balance_multi_sum, b.en_balance, b.c_stock_target_type, a.l_settle_speed, a.c_instruction_status,"
            " a.c_dispense_status, a.c_entrust_execute_status,"
            " case when ((b.c_market_no in ('1', '2') and instr('#TYPE_NEEDCHANGEDIR', b.c_entrust_direction_min) > 0)"
            " or (b.c_market_no not in ('1', '2') and a.c_busin_class = 'A'))"
            " and a.c_cancel_dispense_status <> '1' then a.c_entrust_execute_status"
            " else a.c_deal_execute_status end c_deal_execute_status,"
            " b.en_last_price, b.unentrust, b.undeal, b.c_price_type, a.c_busin_class, b.en_fee,"
            " b.en_earnest_balance, a.vc_summary, a.l_end_date - a.l_begin_date l_multi_instr,"
            " a.c_cancel_dispense_status,"
            " case when b.deal_amount = 0 then 0 else b.deal_balance / b.deal_amount end deal_avg_price,"
            " a.l_begin_date, a.l_end_date, b.todayentrust_amount, b.todaydeal_amount,"
            " nvl(j.riskcount, 0) riskcount, b.c_entrust_direction_min"
            " from tinstruction a join ") +
        b +
        QStringLiteral(" on a.l_daily_instruction_no = b.l_daily_instruction_no"
                       " and a.l_index_daily_modify = b.l_index_daily_modify"
                       " left join (select l_daily_instruction_no, l_index_daily_modify, count(*) riskcount"
                       " from tratiolog group by l_daily_instruction_no, l_index_daily_modify) j"
                       " on a.l_daily_instruction_no = j.l_daily_instruction_no"
                       " and a.l_index_daily_modify = j.l_index_daily_modify"
                       " where b.l_manage_right_flag > 0 and b.l_busin_class_flag > 0 and b.l_nodisp_right = 0"
                       " and (a.c_etf_auto = '0' or a.c_etf_auto is null)") +
        StatusFilter + QStringLiteral(" order by a.l_daily_instruction_no desc, a.l_index_daily_modify desc");
    // The currency matters for the converted sums. en_balance_multi_sum is always in it.
    // en_balance_multi_ratio uses it only as a last resort: lines in one currency are added as
    // they are, otherwise lines of accounts with one common currency are converted to that, and
    // only a mix of both falls back to this currency. An unset choice means CNY.
    text = ReplaceAllText(text, QStringLiteral("#TYPE_CURRENCY"),
                          SumCurrency.isEmpty() ? QStringLiteral("CNY") : SumCurrency);
    // The outer select tests the smallest direction of the lines with instr against this
    // comma-separated list. Each entry is one character and so is a direction code, so a hit
    // inside the text is a hit on an entry.
    text = ReplaceAllText(text, QStringLiteral("#TYPE_NEEDCHANGEDIR"), kListDirections);
    text = ReplaceAllText(text, QStringLiteral("#TYPE_OPERATOR"), OperatorNo);
    // The operator's conditions go round the finished statement, so they can name any output
    // column, including computed ones such as en_entrust_ratio, without an alias. Adding them
    // after the replacements also keeps the placeholders from being searched for in what the
    // operator typed.
    if (!Condition.trimmed().isEmpty())
        text = QStringLiteral("select * from (") + text + QStringLiteral(") where ") + Condition;
    return text;
}

// Reduces the selected cells to one index per row, in column 0, in the order in which the rows
// first appear in the selection. Counting selected cells instead would make a single chosen row
// with many columns look like a multiple choice.
QModelIndexList SelectedGridRows(const QTableView* Grid)
{
    QModelIndexList rows;
    QSet<int> seen;
    for (const QModelIndex& i : Grid->selectionModel()->selectedIndexes())
        if (!seen.contains(i.row())) {
            seen.insert(i.row());
            rows << Grid->model()->index(i.row(), 0);
        }
    return rows;
}

// Joins the rows of the query dialog with "and". A plain row becomes name, operator and quoted
// value, for example L_AMOUNT>'100'; an IN row takes its value unquoted. No rows and no portfolios
// give an empty text, which DispenseListSql takes as no condition.
QString BuildConditionText(const TConditionRows& Rows, const QString& Portfolios)
{
    QStringList parts;
    for (const TConditionRow& r : Rows)
        // A list row already holds its bracketed values.
        parts << (r.fieldtype.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0
                      ? r.fieldname + QStringLiteral(" IN") + r.fieldvalue
                      : r.fieldname + r.fieldtype + QuotedSql(r.fieldvalue));
    // The portfolio test looks for the row's number with a comma on both sides in a list that has
    // commas at both ends. With 3 and 15 chosen the text is ',3,15,', in which ',15,' is found but
    // ',5,' is not. Without the outer commas 5 would be found inside 15.
    QString text = parts.join(QStringLiteral(" and "));
    if (!Portfolios.trimmed().isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral("instr(") +
                QuotedSql(QLatin1Char(',') + ValidatedIdList(Portfolios) + QLatin1Char(',')) +
                QStringLiteral(", ','||L_BASECOMBI_ID||',') > '0' ");
    // The names used here are those of the list's output columns, since the text ends up in the
    // outermost where of DispenseListSql.
    return text;
}

// Each entry is code, bar, caption. DisplayText splits it at the bar to name a terminal's state,
// so the codes must be those that c_state delivers in DispenseTraderSql.
QStringList TraderStateItems()
{
    return {QStringLiteral("0|未登录"), QStringLiteral("1|已登录"), QStringLiteral("2|已离岗")};
}

// Lists the company's active traders with what has already been dispensed to them. Traders is the
// comma-joined list of permitted operators; with NoFilter it is ignored and all active traders of
// the company appear, while an empty list without NoFilter means that nobody qualifies.
QString DispenseTraderSql(const QString& Traders, bool NoFilter, const QString& CompanyNo, const QString& States)
{
    // The source of both the figures per trader and the grand total. Sharing one text guarantees
    // that the shares are taken from the same set of instructions, so any change to the conditions
    // applies to numerator and denominator alike.
    const QString dispensed = QStringLiteral(
        "from tinstruction a join tinstructionstock b on a.l_daily_instruction_no = b.l_daily_instruction_no"
        " and a.l_index_daily_modify = b.l_index_daily_modify"
        " join tstockinfo c on b.vc_inter_code = c.vc_inter_code"
        " where a.c_instruction_status = '1' and a.c_dispense_status = '2'"
        " and c.c_market_no in ('1', '2', 'H') and b.c_amount_balance_flag in ('0', '1', '2')");
    // The join repeats an instruction once per security line, so instructions are counted by
    // distinct keys while quantities and converted money are added line by line. The bar keeps the
    // keys apart: number 1 with index 12 and number 11 with index 2 would otherwise both read 112.
    const QString figures = QStringLiteral(
        "count(distinct a.l_daily_instruction_no || '|' || a.l_index_daily_modify) l_total_count,"
        " sum(b.l_amount) l_amount, sum(b.en_balance * sf_Currency_Rate(a.l_date, c.vc_currency_no, 'CNY')) en_balance ");
    // t holds the figures per trader, s the single row of totals, which is joined to everyone. The
    // left join keeps traders who have received nothing, with noughts. Three of twelve
    // instructions give 100.0 * 3 / 12 = 25. A total of 0 gives 0 instead of a division by zero. A
    // trader without a terminal entry counts as "0", not logged in.
    QString sql = QStringLiteral(
                      "select d.l_operator_no, d.vc_operator_name, nvl(t.l_total_count, 0) l_total_count,"
                      " nvl(t.l_amount, 0) l_amount, nvl(t.en_balance, 0) en_balance,"
                      " case when nvl(s.l_total_count, 0) = 0 then 0 else 100.0 * nvl(t.l_total_count, 0) / "
                      "s.l_total_count end count_ratio,"
                      " case when nvl(s.l_amount, 0) = 0 then 0 else 100.0 * nvl(t.l_amount, 0) / s.l_amount end "
                      "amount_ratio,"
                      " case when nvl(s.en_balance, 0) = 0 then 0 else 100.0 * nvl(t.en_balance, 0) / s.en_balance end "
                      "balance_ratio,"
                      " nvl((select min(u.c_state) from tuserstate u where u.l_operator_no = d.l_operator_no"
                      " and u.c_client_type = '2'), '0') c_state"
                      " from toperator d"
                      " left join (select a.l_operator_no, ") +
                  figures + dispensed + QStringLiteral(" group by a.l_operator_no) t on t.l_operator_no = d.l_operator_no") +
                  QStringLiteral(" join (select ") + figures + dispensed + QStringLiteral(") s on 1 = 1") +
                  QStringLiteral(" where d.c_operator_status = '1' and d.c_trader_flag = '1' ");
    // Operator -1000 stands for nobody: the statement stays valid and returns no rows, which in
    // turn disables the dispense button in RefreshTraderList. Leaving the condition out for an
    // empty list would show every trader.
    if (!NoFilter)
        sql += Traders.isEmpty()
                   ? QStringLiteral(" and d.l_operator_no in (-1000) ")
                   : QStringLiteral("and ") +
                         risk::BuildInListConditionFromText(QStringLiteral("d.l_operator_no"), 1, Traders, QLatin1Char(','));
    sql += QStringLiteral(" and d.l_company_no = ") + CompanyNo;
    // States is the stored choice of terminal states, for example "1,2". Only entries of exactly
    // one digit are taken over, and with none left the list is not narrowed by state.
    QStringList states;
    for (const QString& s : States.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (s.trimmed().size() == 1 && s.trimmed()[0].isDigit())
            states << QuotedSql(s.trimmed());
    if (states.isEmpty())
        return sql + QStringLiteral(" order by d.l_operator_no ");
    // c_state is computed in the select list, so it cannot be used in the where of the same level
    // and the statement is wrapped once more. The alias d is not known out here, hence the plain
    // column name in the order by.
    return QStringLiteral("select * from (") + sql + QStringLiteral(") where c_state in (") + states.join(QLatin1Char(',')) +
           QStringLiteral(") order by l_operator_no ");
}

// Finds the trader to be preselected from the table of earlier assignments, by the security for
// types 1 and 3 and by the portfolio for types 2 and 4. The result is an operator number, or 0
// when the type is another one or nothing is recorded. The caller treats 0 as no suggestion.
int FindDefaultTrader(const QString& InstructionType, const QString& Portfolio, const QString& FundId,
                      const QString& InterCode)
{
    QString sql;
    if (InstructionType == QLatin1String("1") || InstructionType == QLatin1String("3"))
        sql = QStringLiteral(" select l_operator_no from topinstructionstock where vc_inter_code = ") +
              QuotedSql(InterCode) + QStringLiteral(" and c_instruction_type='1' ");
    else if (InstructionType == QLatin1String("2") || InstructionType == QLatin1String("4"))
        sql = QStringLiteral(" select l_operator_no from topinstructionstock   where l_basecombi_id = ") +
              QString::number(Portfolio.toLongLong()) + QStringLiteral("    and c_instruction_type = '") + InstructionType +
              QStringLiteral("'");
    else
        return 0;
    // Parameter 10411 is a number of trading days. At 0 the assignments are used whatever their
    // date or rule.
    const int days = GetSysParameterText(10411, QStringLiteral("0")).toInt();
    if (days != 0) {
        // The window ends with the account's business date and excludes its lower edge: with 5
        // days, rows dated after the day five trading days back count, up to and including today.
        // The market decides which calendar is used, and a security that is not cached falls back
        // to market "1".
        const int date = GetFundBusinessDate(FundId.toInt());
        const RStockinfo* s = cache::Stock(InterCode);
        const QString market = s ? cache::Text(s->Market) : QStringLiteral("1");
        const std::vector<QVariant> type = ReadFirstColumn(
            QStringLiteral("select c_fund_type from tfundinfo where l_fund_id = ") + QString::number(FundId.toLongLong()));
        const QString fundType = type.empty() ? QString() : type.front().toString().trimmed();
        // Besides the dates, the row must belong to one dispense rule: the first, by use flag and
        // order, whose parameter of type 'E' is null or contains the account's type. A null
        // parameter therefore fits any account type.
        sql += QStringLiteral(" and l_date<=") + QString::number(date) + QStringLiteral(" and l_date>") +
               QString::number(AddTradeDays(date, -days, market, 2)) +
               QStringLiteral(" and l_serial_no = (select b.l_serial_no from tautodispense b"
                              " where b.vc_operator_no = '-3' and exists (select 1 from tautodispenseparam a"
                              " where a.l_serial_no = b.l_serial_no and a.c_param_type = 'E'"
                              " and (a.vc_param_value is null or instr(a.vc_param_value, ") +
               QuotedSql(fundType) + QStringLiteral(") > 0)) order by b.c_use_flag desc, b.l_order limit 1)");
    }
    // Takes the first row the query brings. The statement has no order of its own, so where
    // several traders are recorded for the key, the choice between them is left to the database.
    const std::vector<QVariant> rows = ReadFirstColumn(sql);
    return rows.empty() ? 0 : rows.front().toInt();
}

// ---------------------------------------------------------------- the window

TfrmInstrDispense::TfrmInstrDispense(QWidget* Owner) : TKwForm(Owner)
{
    // The clock has to be set before FormCreate, whose first list load already asks it for the
    // time to give to the throttle. setupUi in turn comes before FormCreate because that reads and
    // sets the controls.
    Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    setupUi();
    FormCreate();
}

TfrmInstrDispense::~TfrmInstrDispense()
{
    // An exception leaving a destructor would end the program, so a failure while saving is
    // written to the log. The controls still exist at this point; the base class removes them only
    // after this body.
    try {
        StoreSetting(QStringLiteral("PageDetailIndex"), QString::number(pgDetail->currentIndex()));
        // The full and the narrow trader panel each remember their own width. The key is chosen by
        // the same setting as in ApplyTraderPanelSettings; saving under the other one would give
        // the narrow panel the width of the full one at the next start.
        StoreSetting(Setting(kSection, QStringLiteral("ShowDispensedInfo")) == QLatin1String("1")
                         ? QStringLiteral("TraderPanelWidth")
                         : QStringLiteral("TraderPnlWidth"),
                     QString::number(pnlTrader->width()));
        // The object names double as setting keys and FormCreate reads them back the same way.
        // Renaming a box would lose the operator's stored choice.
        for (TKwCheckBox* c : {chkShowDispensed, chkShowRefused, chkShowModified, chkShowCancel, chkShowDone})
            StoreSetting(c->objectName(), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        for (const auto& [grid, section] : GridLayouts())
            SaveGridLayout(grid, kLayoutFile, section);
        SetDispenseSubscription(false);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // Stands outside the try block, so the queries are closed even when saving has failed.
    for (TKWQuery* q : {qryTrader, qryInstruction, qryDetail, qryStock, qryInstrRisk, qrySameStockInstr})
        q->Close();
}

// The one list of grids and their section names, used for saving in the destructor and for
// restoring in showEvent. Changing a name here abandons the layouts stored under the old one.
std::vector<std::pair<QTableView*, QString>> TfrmInstrDispense::GridLayouts() const
{
    return {{dbgInstr, QStringLiteral("TfrmInstrDispense_dbgInstr")},
            {dbgTrader, QStringLiteral("TfrmInstrDispense_dbgTrader")},
            {DBGridEh1, QStringLiteral("TfrmInstrDispense_DBGridEh1")},
            {dbgdRisk, QStringLiteral("TfrmInstrDispense_dbgdRisk")},
            {dbgrdhSameStockInstr, QStringLiteral("TfrmInstrDispense_dbgrdhSameStockInstr")}};
}

// Only builds the controls and connects them; no data is read here. Some steps depend on order: a
// grid must have its model before its selection model is connected, and dbgTrader must exist
// before the first event filter is installed, since eventFilter uses it for every watched object.
void TfrmInstrDispense::setupUi()
{
    setObjectName(QStringLiteral("frmInstrDispense"));
    SetCaption(QStringLiteral("指令分发"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto* bar = new QWidget(Client());
    bar->setObjectName(QStringLiteral("pnlTool"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 2, 4, 2);
    // Makes a tool button whose handler may throw: Qt does not support exceptions passing through
    // its signal delivery, so they end here in a message box. The name is kept as the object name.
    const auto button = [&](const char* Name, const char* Text, std::function<void()> Handler) {
        auto* b = new QPushButton(QString::fromUtf8(Text), bar);
        b->setObjectName(QString::fromLatin1(Name));
        barRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(Handler)] {
            try {
                if (handler)
                    handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
        return b;
    };
    // Both buttons share one handler, told apart by the pointer passed in. The lambda reads the
    // member when the button is clicked, by which time it has been assigned, although the lambda
    // is written before the assignment takes place.
    btnDispense = button("btnDispense", "分发", [this] { btnDispenseClick(btnDispense); });
    btnRefuse = button("btnRefuse", "拒绝", [this] { btnDispenseClick(btnRefuse); });
    btnQuery = button("btnQuery", "高级查询", [this] { btnQueryClick(); });
    btnPrint = button("btnPrint", "打印", [this] { btnPrintClick(); });
    btnTraderSet = button("btnTraderSet", "交易员维护", [this] { btnTraderSetClick(); });
    btnRefuseReason = button("btnRefuseReason", "拒绝原因维护", [this] { btnRefuseReasonClick(true); });
    btnExport = button("btnExport", "导出", [this] { btnExportClick(); });
    btnColor = button("btnColor", "颜色设置", [this] { btnColorClick(); });
    btnParamSet = button("btnParamSet", "参数设置", [this] { btnParamSetClick(); });
    btnRefreshInfo = button("btnRefreshInfo", "查询", [this] { pgDispenseChange(); });
    btnFieldSelect = button("btnFieldSelect", "字段选择", [this] { btnFieldSelectClick(); });
    barRow->addStretch();
    outer->addWidget(bar);

    auto* vsplit = new QSplitter(Qt::Vertical, Client());
    vsplit->setObjectName(QStringLiteral("spl1"));
    auto* hsplit = new QSplitter(Qt::Horizontal, vsplit);
    hsplit->setObjectName(QStringLiteral("Splitter1"));
    pnlTrader = new QWidget(hsplit);
    pnlTrader->setObjectName(QStringLiteral("pnlTrader"));
    auto* traderLayout = new QVBoxLayout(pnlTrader);
    traderLayout->setContentsMargins(0, 0, 0, 5);
    qryTrader = new TKWQuery(this);
    qryTrader->setObjectName(QStringLiteral("qryTrader"));
    dbgTrader = MakeDataGrid(pnlTrader, QStringLiteral("dbgTrader"), kGridOptions);
    TitleColumns(qryTrader, dbgTrader, DispenseModel(qryTrader, this, dbgTrader, true), kTraderColumns);
    traderLayout->addWidget(dbgTrader);
    // Dragging the splitter to the edge would collapse the panel to nothing. One pixel is kept, so
    // the panel counts as open and a width of 0 is not stored on closing.
    connect(hsplit, &QSplitter::splitterMoved, this, [this, hsplit] {
        if (pnlTrader->width() <= 0)
            hsplit->setSizes({1, hsplit->width() - 1});
    });

    pgDispense = new TPageControl(hsplit);
    pgDispense->setObjectName(QStringLiteral("pgDispense"));
    // The trader panel keeps the width it is given; the window's growth goes to the instructions
    // (shared out, it widened the panel on the first show and the width stored grew each time).
    hsplit->setStretchFactor(0, 0);
    hsplit->setStretchFactor(1, 1);
    tabInstruction = pgDispense->AddPage(QStringLiteral("指令(F1)"), QStringLiteral("tabInstruction"));
    auto* instrLayout = new QVBoxLayout(tabInstruction);
    instrLayout->setContentsMargins(0, 0, 0, 0);
    qryInstruction = new TKWQuery(this);
    qryInstruction->setObjectName(QStringLiteral("qryInstruction"));
    dbgInstr = MakeDataGrid(tabInstruction, QStringLiteral("dbgInstr"), kGridOptions);
    dbgInstr->setSortingEnabled(true);
    TitleColumns(qryInstruction, dbgInstr, DispenseModel(qryInstruction, this, dbgInstr), kInstrColumns);
    // Long titles ("指令证券控制类型") and names read whole.
    KeepColumnsFitted(dbgInstr);
    instrLayout->addWidget(dbgInstr, 1);
    auto* status = new QWidget(tabInstruction);
    status->setObjectName(QStringLiteral("stbInstr"));
    stbInstr = status;
    // The status area is a stack of lines. Its first line, item 0, holds the boxes and normally
    // the refresh panel too. PlaceRefreshPanel relies on that position and adds a second line only
    // when the space runs out.
    auto* statusLines = new QVBoxLayout(status);
    statusLines->setContentsMargins(4, 0, 4, 0);
    statusLines->setSpacing(2);
    auto* statusRow = new QHBoxLayout;
    statusLines->addLayout(statusRow);
    // All five boxes run the same handler, which reads the state of every box, so it need not know
    // which one was clicked. The signal is clicked, which setChecked does not emit, so restoring
    // the boxes by program starts no query.
    const auto box = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), status);
        c->setObjectName(QString::fromLatin1(Name));
        statusRow->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, [this] { chkShowDispensedClick(); });
        return c;
    };
    chkShowDispensed = box("chkShowDispensed", "显示已分发");
    chkShowRefused = box("chkShowRefused", "显示已拒绝");
    chkShowModified = box("chkShowModified", "显示已修改");
    chkShowCancel = box("chkShowCancel", "显示已撤销");
    chkShowDone = box("chkShowDone", "显示成交完成");
    spbDefaultStatus = new QPushButton(QStringLiteral("恢复默认选项"), status);
    spbDefaultStatus->setObjectName(QStringLiteral("spbDefaultStatus"));
    statusRow->addWidget(spbDefaultStatus);
    connect(spbDefaultStatus, &QPushButton::clicked, this, [this] { spbDefaultStatusClick(); });
    pnlRefresh = new QWidget(status);
    pnlRefresh->setObjectName(QStringLiteral("pnlRefresh"));
    auto* refreshRow = new QHBoxLayout(pnlRefresh);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    chkRefresh = new TKwCheckBox(QStringLiteral("自动刷新 频率       秒"), pnlRefresh);
    chkRefresh->setObjectName(QStringLiteral("chkRefresh"));
    spedtRefresh = new QSpinBox(pnlRefresh);
    spedtRefresh->setObjectName(QStringLiteral("spedtRefresh"));
    // Range and value are set before valueChanged is connected further down, so building the
    // window does not write a refresh frequency into the operator's settings.
    spedtRefresh->setRange(5, 999);
    spedtRefresh->setValue(5);
    spedtRefresh->setEnabled(false);
    refreshRow->addWidget(chkRefresh);
    PlaceInCaptionGap(chkRefresh, spedtRefresh, refreshRow);
    statusRow->addStretch();
    statusRow->addWidget(pnlRefresh);
    // Installed last, when the line of boxes and the refresh panel are in place: the filter
    // answers a resize with PlaceRefreshPanel, which works on exactly these.
    status->installEventFilter(this);
    instrLayout->addWidget(status);
    tmRefresh = new QTimer(this);
    tmRefresh->setInterval(10000);
    connect(tmRefresh, &QTimer::timeout, this, [this] { tmRefreshTimer(); });
    connect(chkRefresh, &QAbstractButton::clicked, this, [this](bool On) { chkRefreshClick(On); });
    connect(spedtRefresh, &QSpinBox::valueChanged, this, [this](int V) { spedtRefreshChange(V); });

    pnlDetailInfo = new QWidget(vsplit);
    pnlDetailInfo->setObjectName(QStringLiteral("pnlDetailInfo"));
    auto* detailLayout = new QVBoxLayout(pnlDetailInfo);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(new QLabel(QStringLiteral("显示/隐藏明细信息栏  Ctrl + D"), pnlDetailInfo));
    pgDetail = new TPageControl(pnlDetailInfo);
    pgDetail->setObjectName(QStringLiteral("pgDetail"));
    tsDetail = pgDetail->AddPage(QStringLiteral("指令明细"), QStringLiteral("tsDetail"));
    tsStock = pgDetail->AddPage(QStringLiteral("指令证券"), QStringLiteral("tsStock"));
    tsRisk = pgDetail->AddPage(QStringLiteral("触犯风控"), QStringLiteral("tsRisk"));
    tsSameStock = pgDetail->AddPage(QStringLiteral("相同证券指令"), QStringLiteral("tsSameStock"));
    {
        auto* page = new QHBoxLayout(tsDetail);
        auto* grid = new QGridLayout();
        // Counts the fields to place them, four label and edit pairs to a row, which makes eight
        // columns. Field 5 lands in row 1 with its label in column 2 and its edit in column 3.
        int i = 0;
        for (const TDetailField& f : kDetailFields) {
            auto* edit = new QLineEdit(tsDetail);
            edit->setReadOnly(true);
            edit->setObjectName(QStringLiteral("edtDetail%1").arg(i));
            auto* label = new QLabel(QString::fromUtf8(f.Caption), tsDetail);
            // The label of the counterparty is remembered, because RefreshCurrentInstruction shows
            // it together with its edit for one business class only.
            if (qstrcmp(f.Caption, "交易对手:") == 0)
                lblRival_ = label;
            grid->addWidget(label, i / 4, (i % 4) * 2);
            grid->addWidget(edit, i / 4, (i % 4) * 2 + 1);
            detailEdits_.insert(QString::fromUtf8(f.Caption), edit);
            ++i;
        }
        page->addLayout(grid, 1);
        pnlSummary = new QWidget(tsDetail);
        pnlSummary->setObjectName(QStringLiteral("pnlSummary"));
        auto* summary = new QGridLayout(pnlSummary);
        int r = 0;
        for (const char* caption : kSummaryCaptions) {
            auto* edit = new QLineEdit(pnlSummary);
            edit->setReadOnly(true);
            edit->setObjectName(QStringLiteral("edtSummary%1").arg(r));
            summary->addWidget(new QLabel(QString::fromUtf8(caption), pnlSummary), r, 0);
            summary->addWidget(edit, r, 1);
            detailEdits_.insert(QString::fromUtf8(caption), edit);
            ++r;
        }
        page->addWidget(pnlSummary);
    }
    qryDetail = new TKWQuery(this);
    qryDetail->setObjectName(QStringLiteral("qryDetail"));
    // Builds a page that consists of one grid. Query is a reference to the member pointer, so the
    // new query is stored in the desk itself, and the grid is returned for the caller to keep.
    const auto detailGrid = [&](TTabSheet* Page, TKWQuery*& Query, const char* QueryName, const char* GridName,
                                std::span<const TDataGridColumn> Columns, bool Ordered = false) {
        Query = new TKWQuery(this);
        Query->setObjectName(QString::fromLatin1(QueryName));
        QTableView* grid = MakeDataGrid(Page, QString::fromLatin1(GridName), kGridOptions);
        TitleColumns(Query, grid, DispenseModel(Query, this, grid), Columns, Ordered);
        // Titles, names and figures read whole.
        KeepColumnsFitted(grid);
        auto* l = new QVBoxLayout(Page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        return grid;
    };
    DBGridEh1 = detailGrid(tsStock, qryStock, "qryStock", "DBGridEh1", kStockColumns);
    dbgdRisk = detailGrid(tsRisk, qryInstrRisk, "qryInstrRisk", "dbgdRisk", kRiskColumns, true);
    dbgrdhSameStockInstr = detailGrid(tsSameStock, qrySameStockInstr, "qrySameStockInstr", "dbgrdhSameStockInstr",
                                      kSameStockColumns, true);
    detailLayout->addWidget(pgDetail, 1);
    outer->addWidget(vsplit, 1);
    // The page is filled when it is opened, so switching tabs costs one query and the closed pages
    // cost none.
    connect(pgDetail, &QTabWidget::currentChanged, this, [this] { pgDetailChange(); });

    // Fires once, when the throttle has held a request back. It calls RefreshInstructionList,
    // which asks the throttle again, so a held request takes the same path as any other.
    pendingRefresh_ = new QTimer(this);
    pendingRefresh_->setSingleShot(true);
    connect(pendingRefresh_, &QTimer::timeout, this, [this] { RefreshInstructionList(); });

    // The shortcut works only while the focus is inside the desk. RunShortcut triggers the same
    // actions for keys that reach the desk as an event, so the exception handling here covers both
    // ways.
    const auto action = [this](const char* Name, QKeySequence Key, std::function<void()> Run) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [run = std::move(Run)] {
            try {
                run();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
    };
    action("actRefresh", QKeySequence(Qt::Key_F5), [this] { pgDispenseChange(); });
    action("actInstr", QKeySequence(Qt::Key_F1), [this] { actInstrExecute(); });
    action("actHideDetail", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { actHideDetailExecute(); });

    // The centre of the cursor handling: whenever the query moves to another record, traders and
    // detail page follow. While RefreshInstructionList closes, opens and searches the query, busy_
    // holds this back, otherwise each of those steps would start queries of its own.
    connect(qryInstruction, &TKwDataSet::CurrentChanged, this, [this] {
        if (!busy_)
            RefreshCurrentInstruction();
    });
    // Passes a move in the grid on to the query, whose own signal then does the refresh. Grid rows
    // count from 0 and record numbers from 1. The remembered trader was chosen for the previous
    // instruction and is dropped first, so that the refresh looks for the new one's default
    // trader.
    connect(dbgInstr->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Current) {
        if (busy_ || !Current.isValid() || !qryInstruction->Active())
            return;
        ForgetTrader();
        if (qryInstruction->RecNo() != Current.row() + 1)
            qryInstruction->SetRecNo(Current.row() + 1);
    });
    // Covers the multiple choice, where the current record may stay the same while the set of
    // instructions grows. The traders must qualify for the whole set, so their list is read again.
    // A single selected row is left to the handlers above.
    connect(dbgInstr->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!busy_ && SelectedGridRows(dbgInstr).size() > 1)
            RefreshTraderList();
    });
    connect(dbgTrader, &QAbstractItemView::clicked, this, [this](const QModelIndex& I) { dbgTraderCellClick(I); });
    dbgTrader->installEventFilter(this);
    dbgTrader->horizontalHeader()->installEventFilter(this);
    dbgInstr->installEventFilter(this);
}

// Prepares everything the first query needs and then starts it. Company, operator, right level,
// colours and status filter must all be read before pgDispenseChange near the end, because the
// list is built from them.
void TfrmInstrDispense::FormCreate()
{
    groupMode_ = GetSysParameterText(60673, QStringLiteral("0")) == QLatin1String("1");
    if (!HasCachedMenuRight(QStringLiteral("1505"), QStringLiteral("1")))
        btnTraderSet->hide();
    dispenseMode_ = GetSysParameterText(10415, QStringLiteral("1"));
    questionMode_ = GetSysParameterText(60554, QStringLiteral("1"));
    GetCompanyNo(companyNo_);
    GetOperatorNo(operatorNo_);
    sbscrbDispense_ = std::make_unique<TSubscribe>(this);
    // The pushes arrive outside any button handler, so errors go to the log: a message box for a
    // failed background refresh would interrupt the operator.
    sbscrbDispense_->OnReceive = [this](const QString& Type, const QString& KeyWord, TBizUnpacker*) {
        try {
            sbscrbDispenseReceive(Type, KeyWord);
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("指令分发,处理主推消息出错:") + QString::fromUtf8(e.what()));
        }
    };
    // Needs companyNo_, which goes into the filter, and sbscrbDispense_ with its handler. A push
    // that arrives before the first list is open is ignored by the handler, and the load at the
    // end of this method covers it.
    SetDispenseSubscription(true);
    // The level of the dispense right, passed to DispenseListSql as DispRight: "1" account, "2"
    // unit, and "3", which is the default, combination.
    baseInstr_ = GetSysParameterText(40112, QStringLiteral("3"));
    colours_ = LoadDeskColours([](const QString& Key) { return Setting(kSection, Key); });
    ApplyTraderPanelSettings();
    // While loading_ is set chkShowDispensedClick returns at once, so setting the boxes cannot
    // lead to a query per box. The filter is then built once from the final state.
    loading_ = true;
    for (TKwCheckBox* c : {chkShowDispensed, chkShowRefused, chkShowModified, chkShowCancel, chkShowDone})
        if (Setting(kSection, c->objectName()) == QLatin1String("1"))
            c->setChecked(true);
    loading_ = false;
    BuildStatusFilter();
    pgDispense->SetActivePage(tabInstruction);
    const int page = Setting(kSection, QStringLiteral("PageDetailIndex"), QStringLiteral("0")).toInt();
    {
        // Without the blocker, setting the page would run pgDetailChange before there is a list. A
        // stored index outside the existing pages, such as 7, falls back to the first page.
        const QSignalBlocker quiet(pgDetail);
        pgDetail->setCurrentIndex(page >= 0 && page < pgDetail->count() ? page : 0);
    }
    ApplySummarySetting();
    pgDispenseChange();
    const std::pair<TKwCheckBox*, qint64> boxColours[] = {{chkShowDispensed, colours_.Dispensed},
                                                          {chkShowRefused, colours_.Refused},
                                                          {chkShowModified, colours_.Modified},
                                                          {chkShowCancel, colours_.Canceled},
                                                          {chkShowDone, colours_.DealComplete}};
    // The captions of the boxes take the colours of the rows they bring into the list and so serve
    // as its legend.
    for (const auto& [c, colour] : boxColours) {
        QPalette p = c->palette();
        p.setColor(QPalette::WindowText, WindowsColour(colour));
        c->setPalette(p);
    }
}

void TfrmInstrDispense::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    // Runs at each showing, not only the first. FormCreate has already loaded the instruction and
    // trader lists by then, so their columns exist when the stored layout is applied.
    for (const auto& [grid, section] : GridLayouts())
        RestoreGridLayout(grid, kLayoutFile, section);
    // A stored width never cuts what the list shows.
    for (QTableView* grid : {dbgInstr, DBGridEh1, dbgdRisk, dbgrdhSameStockInstr})
        WidenColumnsToFit(grid);
    const int frequency = Setting(kSection, QStringLiteral("RefreshFrequency"), QStringLiteral("5")).toInt();
    {
        const QSignalBlocker quiet(spedtRefresh);
        spedtRefresh->setValue(frequency);
    }
    // click is used because it emits clicked, and with it chkRefreshClick enables the spin box and
    // starts the timer; setChecked would only draw the tick. The test for an unticked box matters
    // when the window is shown again, as a second click would switch the refresh off.
    if (Setting(kSection, QStringLiteral("EnableRefresh")) == QLatin1String("1") && !chkRefresh->isChecked())
        chkRefresh->click();
    // The desk has a single page, so its tab bar is hidden unless one of these two parameters is
    // "1".
    if (GetSysParameterText(40504, QStringLiteral("0")) != QLatin1String("1") &&
        GetSysParameterText(60021, QStringLiteral("0")) != QLatin1String("1"))
        pgDispense->tabBar()->hide();
}

// Switches the trader panel between the full table and the narrow list, and sets its width. It
// runs again after each load of the traders, because the narrow width is measured from the columns
// of the open query. Without an open query only the stored width and the minimum count.
void TfrmInstrDispense::ApplyTraderPanelSettings()
{
    const bool all = Setting(kSection, QStringLiteral("ShowDispensedInfo")) == QLatin1String("1");
    // A width that was never stored reads as 0, so the lower limits below take over: 480 for the
    // full panel, 130 or the measured need for the narrow one.
    const int stored =
        Setting(kSection, all ? QStringLiteral("TraderPanelWidth") : QStringLiteral("TraderPnlWidth")).toInt();
    // The narrow list keeps the name, the trader's load and whether his terminal is on, each
    // column as wide as its title (the texts are shorter) and the panel wide enough for them:
    // the width holds however the list is queried again.
    int needed = 0;
    // The narrow list never shows a hidden column again, so what the user or the table has hidden
    // stays hidden. The full one opens the columns up again after a change of the setting.
    for (int c = 0; qryTrader->Active() && c < qryTrader->FieldCount(); ++c)
        if (!dbgTrader->isColumnHidden(c) || all) {
            const QString field = qryTrader->Fields(c).FieldName().toUpper();
            const bool shown = all || IsField(field, "VC_OPERATOR_NAME") || IsField(field, "L_TOTAL_COUNT") ||
                               IsField(field, "C_STATE");
            dbgTrader->setColumnHidden(c, !shown);
            if (shown && !all) {
                dbgTrader->setColumnWidth(c, dbgTrader->horizontalHeader()->sectionSizeHint(c));
                needed += dbgTrader->columnWidth(c);
            }
        }
    // Adds what surrounds the columns. Titles of 60, 70 and 70 with a frame of 1 on each side and
    // a scroll bar of 17 need 219. Room for the scroll bar is reserved even while it is hidden, so
    // a longer list does not cover the last column.
    if (needed > 0)
        needed += 2 * dbgTrader->frameWidth() + dbgTrader->verticalScrollBar()->sizeHint().width() +
                  (dbgTrader->verticalHeader()->isVisible() ? dbgTrader->verticalHeader()->width() : 0);
    const int width = all ? std::max(stored, 480) : std::max({stored, 130, needed});
    dbgTrader->setHorizontalScrollBarPolicy(all ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    pnlTrader->resize(width, pnlTrader->height());
    // The splitter decides the real widths, so resizing the panel alone would not last. The
    // instruction side keeps at least one pixel when the window is narrower than the panel asks
    // for, as it is before the first layout.
    if (auto* split = qobject_cast<QSplitter*>(pnlTrader->parentWidget()))
        split->setSizes({width, std::max(1, split->width() - width)});
}

void TfrmInstrDispense::ApplySummarySetting()
{
    const bool shown = IsValueOne(Setting(kSection, QStringLiteral("ShowSummary")));
    pnlSummary->setVisible(shown);
    // The summary block needs more height than the fields beside it, so the lower limit of the
    // detail area follows the setting.
    pnlDetailInfo->setMinimumHeight(shown ? 250 : 200);
}

// Turns the five boxes into the condition that the next list load appends. It does not query by
// itself; chkShowDispensedClick does both in this order.
void TfrmInstrDispense::BuildStatusFilter()
{
    statusFilter_ = BuildDispenseStatusFilter({.Dispensed = chkShowDispensed->isChecked(),
                                               .Refused = chkShowRefused->isChecked(),
                                               .Modified = chkShowModified->isChecked(),
                                               .Cancelled = chkShowCancel->isChecked(),
                                               .Done = chkShowDone->isChecked()});
}

void TfrmInstrDispense::chkShowDispensedClick()
{
    if (loading_)
        return;
    BuildStatusFilter();
    RefreshInstructionList();
}

// A click on a trader remembers him.
void TfrmInstrDispense::dbgTraderCellClick(const QModelIndex& Index)
{
    // Reads the clicked row and not the query's current record, which a click in the grid need not
    // have moved yet. From now on RefreshCurrentInstruction prefers this trader to the default
    // one, until ForgetTrader is called.
    if (Index.isValid() && qryTrader->Active())
        rememberedTrader_ = TextOf(qryTrader, Index.row(), QStringLiteral("L_OPERATOR_NO")).toInt();
}

void TfrmInstrDispense::btnPrintClick()
{
    TGridPrinter printer(this);
    printer.DBGridEh = dbgInstr;
    printer.Landscape = true;
    printer.Preview(this);
}

void TfrmInstrDispense::btnExportClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgInstr, file, kind);
}

void TfrmInstrDispense::btnFieldSelectClick()
{
    if (qryInstruction->Active())
        ShowColumnChooser(dbgInstr, true, false);
}

// F1: the instruction page, refreshed when the desk is shown.
void TfrmInstrDispense::actInstrExecute()
{
    pgDispense->SetActivePage(tabInstruction);
    if (isVisible())
        pgDispenseChange();
}

void TfrmInstrDispense::chkRefreshClick(bool On)
{
    // Stored on every click, so the choice holds for the next start even if the window is not
    // closed in order. The spin box is usable only while the refresh is on.
    StoreSetting(QStringLiteral("EnableRefresh"), On ? QStringLiteral("1") : QStringLiteral("0"));
    spedtRefresh->setEnabled(On);
    if (On)
        tmRefresh->start();
    else
        tmRefresh->stop();
}

void TfrmInstrDispense::spedtRefreshChange(int Seconds)
{
    // A frequency counts only while the automatic refresh is on. A new value takes effect at once:
    // 30 seconds become an interval of 30,000 ms on the running timer.
    if (!chkRefresh->isChecked())
        return;
    tmRefresh->setInterval(Seconds * 1000);
    StoreSetting(QStringLiteral("RefreshFrequency"), QString::number(Seconds));
}

void TfrmInstrDispense::spbDefaultStatusClick()
{
    if (!ShowYesNoBox(1, QStringLiteral("确定要把复选框恢复成默认的状态？"), QStringLiteral("提示")))
        return;
    // The default is no box ticked. The boxes are cleared with loading_ set, and the handler is
    // then called once for filter and list together.
    loading_ = true;
    for (TKwCheckBox* c : {chkShowDispensed, chkShowRefused, chkShowModified, chkShowCancel, chkShowDone})
        c->setChecked(false);
    loading_ = false;
    chkShowDispensedClick();
}

// Subscribes to or leaves the five instruction pushes of the operator's own company. The filter
// text must be built the same way for both directions, and sbscrbDispenseReceive compares the
// incoming key word with it.
void TfrmInstrDispense::SetDispenseSubscription(bool On)
{
    QString err;
    for (const QLatin1StringView t : {pushes::kInstructionAdd, pushes::kInstructionModify, pushes::kInstructionCancel,
                                      pushes::kInstrEntrust, pushes::kInstrDeal}) {
        const QString filter = pushes::CompanyFilter(companyNo_.toLongLong());
        if (On)
            sbscrbDispense_->Subscribe(QString(t), filter, err);
        else
            sbscrbDispense_->Unsubscribe(false, QString(t), filter, err);
    }
}

void TfrmInstrDispense::sbscrbDispenseReceive(const QString& MsgType, const QString& KeyWord)
{
    static const QStringList types{QString(pushes::kInstructionAdd), QString(pushes::kInstructionModify),
                                   QString(pushes::kInstructionCancel), QString(pushes::kInstrEntrust),
                                   QString(pushes::kInstrDeal)};
    // Lets through only the five subscribed types under this company's filter, and only once a
    // list is open. Pushes can come in bursts; the throttle in RefreshInstructionList is what
    // turns them into few queries.
    if (!types.contains(MsgType) || KeyWord != pushes::CompanyFilter(companyNo_.toLongLong()) || !qryInstruction->Active())
        return;
    pgDispenseChange();
}

void TfrmInstrDispense::tmRefreshTimer()
{
    QString menu;
    GetActiveMenuNo(menu);
    // The timer keeps running while the operator works elsewhere. Querying is limited to the time
    // when this desk, menu 1505, is the active one and can be seen and used; the next tick after
    // his return refreshes it.
    if (menu != QLatin1String("1505") || !isVisible() || !isEnabled())
        return;
    RefreshInstructionList();
}

void TfrmInstrDispense::pgDispenseChange()
{
    tabInstruction->setWindowTitle(QStringLiteral("指令(F1)"));
    pnlDetailInfo->show();
    // The way in for F5, the query button, the pushes and the parameter dialog. It also shows the
    // detail area, whereas the timer and the status boxes call RefreshInstructionList directly and
    // leave that area as it is.
    RefreshInstructionList();
}

void TfrmInstrDispense::actHideDetailExecute()
{
    pnlDetailInfo->setVisible(!pnlDetailInfo->isVisible());
}

void TfrmInstrDispense::ForgetTrader()
{
    // 0 means that nobody has been chosen, which makes RefreshCurrentInstruction ask
    // FindDefaultTrader. Called whenever the current instruction changes, since a choice made for
    // one must not carry over to the next.
    rememberedTrader_ = 0;
    hintsShown_ = false;
}

// Reads a field of the current instruction. A closed or empty list or an unknown field gives an
// empty text, which the detail pages take as no instruction. The value is trimmed so that padded
// codes can be compared directly.
QString TfrmInstrDispense::InstrValue(const char* Field) const
{
    if (!qryInstruction->Active() || qryInstruction->IsEmpty())
        return QString();
    TKwField* f = qryInstruction->FindField(QString::fromLatin1(Field));
    return f ? f->AsString().trimmed() : QString();
}

void TfrmInstrDispense::RefreshInstructionList()
{
    // A request the throttle holds back runs once the interval is over, so a push never
    // leaves the list stale.
    const std::int64_t now = Clock();
    // A request too close to the last load is put off, not dropped. If the last one ran at 10,000
    // ms and another comes at 10,200, it waits about 400 ms. While the timer is already running
    // further requests simply join it, and if the throttle still refuses when it fires, the timer
    // is started for the rest.
    if (!throttle_.Request(now)) {
        const std::int64_t due = throttle_.DueInMs(now);
        if (!pendingRefresh_->isActive())
            pendingRefresh_->start(int(due));
        return;
    }
    // This load serves a waiting request as well, so its timer is stopped to save a second load of
    // the same data.
    pendingRefresh_->stop();
    ++refreshes_;
    // The current instruction is noted before the query is closed, since its values are gone
    // afterwards. The key is number and modify index together. -1 matches no instruction and
    // stands for an empty list.
    QString keepNo = QStringLiteral("-1"), keepIndex = QStringLiteral("-1");
    if (qryInstruction->Active() && !qryInstruction->IsEmpty()) {
        keepNo = InstrValue("L_DAILY_INSTRUCTION_NO");
        keepIndex = InstrValue("L_INDEX_DAILY_MODIFY");
    }
    // Closing, opening and positioning the query would all signal changes of the current row. The
    // guard lowers the flag even if the statement fails; a flag left up would keep the desk from
    // ever following the cursor again.
    busy_ = true;
    struct TFinally {
        TfrmInstrDispense* d;
        ~TFinally() { d->busy_ = false; }
    } finally{this};
    dbgInstr->clearSelection();
    qryInstruction->Close();
    // Level, filter, operator and conditions come from members, so each path into this method
    // gives the same list. The currency is read afresh and a change of it counts from the next
    // load.
    const QString sql = DispenseListSql(baseInstr_, statusFilter_, operatorNo_,
                                        Setting(QStringLiteral("Instruction_Param"), QStringLiteral("GetSumCurrency")),
                                        condition_);
    WriteDebugLog(QStringLiteral("1063----------") + sql);
    qryInstruction->SetSQLText(sql);
    qryInstruction->Open();
    qryInstruction->First();
    if (qryInstruction->IsEmpty())
        ForgetTrader();
    // The parameter dialog shows "刷新前所选指令" unless "排第一行的指令" ("1") was stored, so
    // an operator who never chose keeps his instruction through a push's refresh.
    if (Setting(kSection, QStringLiteral("RefreshSel")) != QLatin1String("1")) {
        if (!qryInstruction->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"),
                                    QVariantList{keepNo.toLongLong(), keepIndex.toLongLong()})) {
            ForgetTrader();
            qryInstruction->First();
        }
    } else if (InstrValue("L_DAILY_INSTRUCTION_NO") != keepNo || InstrValue("L_INDEX_DAILY_MODIFY") != keepIndex) {
        ForgetTrader();
    }
    // Lowered by hand before the end of the method: RefreshCurrentInstruction at the bottom ends
    // in pgDetailChange, which returns at once while busy_ is set, and the detail page would keep
    // the old instruction.
    busy_ = false;
    // A view taking the focus without a current index makes its first row current, which would
    // lose the instruction just located.
    if (qryInstruction->Active() && !qryInstruction->IsEmpty()) {
        const QSignalBlocker quiet(dbgInstr->selectionModel());
        dbgInstr->selectionModel()->setCurrentIndex(dbgInstr->model()->index(qryInstruction->RecNo() - 1, 0),
                                                    QItemSelectionModel::NoUpdate);
    }
    // Only within the desk: a refresh from a push must not take the focus from another window.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || isAncestorOf(focus))
        dbgInstr->setFocus(Qt::OtherFocusReason);
    // The query's own signal was held back by busy_ throughout the load, so the refresh of traders
    // and details has to be called here.
    RefreshCurrentInstruction();
}

// Gives the chosen instructions as GetValidTraderList expects them, for example '1024|1','1025|2'.
// The list must be open and not empty.
QString TfrmInstrDispense::SelectedKeys() const
{
    QStringList keys;
    const QModelIndexList rows = SelectedGridRows(dbgInstr);
    const auto key = [this](int Row) {
        return QuotedSql(TextOf(qryInstruction, Row, QStringLiteral("L_DAILY_INSTRUCTION_NO")).trimmed() + QLatin1Char('|') +
                         TextOf(qryInstruction, Row, QStringLiteral("L_INDEX_DAILY_MODIFY")).trimmed());
    };
    // With at most one selected row the query's current record is used and not the selection.
    // During a click the current row moves before the selection does, so the selected row could
    // still be the previous one.
    if (rows.size() <= 1)
        keys << key(qryInstruction->RecNo() - 1);
    else
        for (const QModelIndex& i : rows)
            keys << key(i.row());
    return keys.join(QLatin1Char(','));
}

void TfrmInstrDispense::RefreshTraderList()
{
    // Above 1000 chosen instructions the traders are not read again, and the list from before
    // stays on screen.
    if (SelectedGridRows(dbgInstr).size() > 1000) {
        WriteDebugLog(QStringLiteral("取交易员列表选择指令数量超过1000不进行查询！"));
        return;
    }
    // Keeps the grid and list handlers quiet while the traders are exchanged. The guard lowers the
    // flag on leaving, also after a failed statement, so the caller can go on to the detail page.
    busy_ = true;
    struct TFinally {
        TfrmInstrDispense* d;
        bool was;
        ~TFinally() { d->busy_ = was; }
    } finally{this, false};
    qryTrader->Close();
    // Without a current instruction there is nothing to check rights against, so every active
    // trader of the company is shown. With one, an empty answer means that nobody qualifies and
    // leads to an empty list.
    const bool rows = qryInstruction->Active() && !qryInstruction->IsEmpty();
    const QString traders = rows ? GetValidTraderList(QStringLiteral("1"), SelectedKeys()) : QString();
    const QString sql = DispenseTraderSql(traders, !rows, companyNo_, Setting(kSection, QStringLiteral("ShowOnlyOnline")));
    WriteDebugLog(QStringLiteral("989-------------") + sql);
    qryTrader->SetSQLText(sql);
    qryTrader->Open();
    // Comes after the load, because the narrow panel is measured from the columns of the open
    // query.
    ApplyTraderPanelSettings();
    // No trader in the list means nobody to dispense to, so the button is locked until a load
    // brings one. The refuse button needs no trader and is not touched.
    btnDispense->setEnabled(!qryTrader->IsEmpty());
}

void TfrmInstrDispense::RefreshCurrentInstruction()
{
    if (qryInstruction->Active() && !qryInstruction->IsEmpty()) {
        const QModelIndex index = dbgInstr->model()->index(qryInstruction->RecNo() - 1, 0);
        // Only when nothing is chosen: a click changes the current row before it selects, and
        // selecting here would undo a ctrl-click's choice.
        if (SelectedGridRows(dbgInstr).isEmpty()) {
            // Selects the row without a signal, since the trader list is loaded right below
            // anyway.
            const QSignalBlocker quiet(dbgInstr->selectionModel());
            dbgInstr->selectionModel()->setCurrentIndex(index,
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    // The traders come first, because the choice further down searches this list. A trader who
    // does not qualify for the chosen instructions is not in it and cannot be preselected.
    RefreshTraderList();
    const QString busin = InstrValue("C_BUSIN_CLASS");
    // Only the label and its edit: the page itself stays as its tab control leaves it.
    lblRival_->setVisible(busin == QLatin1String("I"));
    DetailEdit(QStringLiteral("交易对手:"))->setVisible(busin == QLatin1String("I"));
    // The operator's own choice goes before the default. The default is not stored in
    // rememberedTrader_, so it is looked up again for each instruction.
    int trader = rememberedTrader_;
    if (trader == 0 && qryInstruction->Active() && !qryInstruction->IsEmpty()) {
        const QString portfolio = InstrValue("L_BASECOMBI_ID");
        // Lines in several units give -1 as portfolio, under which no assignment could be found.
        // The portfolio number taken from the lines' combinations is used in its place.
        trader = FindDefaultTrader(InstrValue("C_INSTRUCTION_TYPE"),
                                   portfolio == QLatin1String("-1") ? InstrValue("L_PARAM_ID") : portfolio,
                                   InstrValue("L_FUND_ID"), InstrValue("VC_INTER_CODE"));
    }
    dbgTrader->clearSelection();
    if (qryTrader->Active() && trader != 0) {
        if (qryTrader->Locate(QStringLiteral("L_OPERATOR_NO"), trader)) {
            const QModelIndex i = dbgTrader->model()->index(qryTrader->RecNo() - 1, 0);
            dbgTrader->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            // The remembered trader is no longer permitted for this instruction. Forgetting him
            // lets the next refresh fall back to the default.
            rememberedTrader_ = 0;
        }
    }
    pgDetailChange();
}

// The keyboard counterpart of a click on a trader: moves the query, selects the row and remembers
// the operator. A row that does not exist is ignored, so pressing 9 with four traders changes
// nothing. Rows count from 0, record numbers from 1.
void TfrmInstrDispense::SelectTraderRow(int Row)
{
    if (!qryTrader->Active() || Row < 0 || Row >= qryTrader->RecordCount())
        return;
    qryTrader->SetRecNo(Row + 1);
    const QModelIndex i = dbgTrader->model()->index(Row, 0);
    dbgTrader->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rememberedTrader_ = TextOf(qryTrader, Row, QStringLiteral("L_OPERATOR_NO")).toInt();
}

// Moves the refresh panel to a second line when the first becomes too narrow for boxes and panel,
// and back when there is room again.
void TfrmInstrDispense::PlaceRefreshPanel()
{
    auto* lines = qobject_cast<QVBoxLayout*>(stbInstr->layout());
    auto* first = lines ? qobject_cast<QHBoxLayout*>(lines->itemAt(0)->layout()) : nullptr;
    if (!first)
        return;
    // What the boxes and the button take on the first line, and the panel beside them.
    int boxes = 0;
    // Every widget but the panel itself is counted with the spacing that follows it, which
    // includes the gap in front of the panel. Stretches have no widget and are skipped.
    for (int i = 0; i < first->count(); ++i)
        if (QWidget* w = first->itemAt(i)->widget(); w && w != pnlRefresh)
            boxes += w->sizeHint().expandedTo(w->minimumSizeHint()).width() + first->spacing();
    const QMargins m = lines->contentsMargins();
    // The margins count too: with boxes of 700, a panel of 180 and margins of 4 on each side the
    // line needs 888, and at 887 the panel goes below.
    const bool beside = stbInstr->width() >= m.left() + boxes + pnlRefresh->minimumSizeHint().width() + m.right();
    const bool isBeside = first->indexOf(pnlRefresh) >= 0;
    // Moving the panel changes the height of the area and can bring another resize event. With the
    // panel already in its right place that event ends here, so the two do not chase each other.
    if (beside == isBeside)
        return;
    if (beside) {
        // takeAt hands over the second line, which then belongs to this method and is deleted. The
        // panel is taken out of it beforehand; it is a child of the status area, not of the
        // layout, and so survives.
        QLayoutItem* second = lines->takeAt(1);
        if (second && second->layout())
            second->layout()->removeWidget(pnlRefresh);
        delete second;
        first->addWidget(pnlRefresh);
    } else {
        first->removeWidget(pnlRefresh);
        auto* second = new QHBoxLayout;
        second->addStretch();
        second->addWidget(pnlRefresh);
        lines->addLayout(second);
    }
}

bool TfrmInstrDispense::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == stbInstr && Event->type() == QEvent::Resize)
        PlaceRefreshPanel();
    // The skin sizes the titles anew: the narrow trader list fits them again.
    if (Watched == dbgTrader->horizontalHeader() && Event->type() == QEvent::StyleChange)
        ApplyTraderPanelSettings();
    if (Event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(Event);
        // The desk can be worked by keys alone: Enter in the instruction list goes to the traders,
        // a digit picks one, Enter moves to the dispense button. Keys 1 to 9 stand for rows 0 to
        // 8. Returning true keeps the key from the grid, which would otherwise search its rows for
        // the typed character.
        if (Watched == dbgTrader) {
            int row = -1;
            if (k->key() >= Qt::Key_1 && k->key() <= Qt::Key_9)
                row = k->key() - Qt::Key_1;
            if (row >= 0) {
                SelectTraderRow(row);
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                btnDispense->setFocus(Qt::OtherFocusReason);
                return true;
            }
        } else if (Watched == dbgInstr && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            dbgTrader->setFocus(Qt::OtherFocusReason);
            ShowTraderHints();
            return true;
        }
    }
    return TKwForm::eventFilter(Watched, Event);
}

// A shortcut can also reach the desk as an event of its own, carrying key and modifiers. It is run
// through the same actions and then counts as handled, whether or not an action fits.
bool TfrmInstrDispense::event(QEvent* Event)
{
    if (Event->type() == TDeskShortcutEvent::kType) {
        const auto* e = static_cast<TDeskShortcutEvent*>(Event);
        RunShortcut(e->KeyCode, e->KeyData);
        return true;
    }
    return TKwForm::event(Event);
}

void TfrmInstrDispense::RunShortcut(int Key, Qt::KeyboardModifiers Modifiers)
{
    // The keypad flag is removed because the actions' shortcuts are declared without it, and the
    // comparison is exact. Ctrl+D compares as Ctrl plus D; the first action that matches is
    // triggered and the search ends.
    const QKeySequence pressed(QKeyCombination(Modifiers & ~Qt::KeypadModifier, Qt::Key(Key)));
    for (QAction* a : actions())
        if (a->shortcut() == pressed) {
            a->trigger();
            return;
        }
}

// ---------------------------------------------------------------- detail pages

void TfrmInstrDispense::pgDetailChange()
{
    // During a load the current record is in motion, and the page would be filled for a row that
    // is about to change. The load calls this method itself once it is done.
    if (busy_)
        return;
    const QString no = InstrValue("L_DAILY_INSTRUCTION_NO"), index = InstrValue("L_INDEX_DAILY_MODIFY");
    const QString fund = InstrValue("L_FUND_ID");
    // The day on which this version of the instruction came about: index 1 is the instruction as
    // first given and takes the direct date, a later index the modify date. The risk page uses it
    // to choose its log table.
    const int date = (index == QLatin1String("1") ? InstrValue("L_DIRECT_DATE") : InstrValue("L_MODIFY_DATE")).toInt();
    switch (pgDetail->currentIndex()) {
    case 0:
        RefreshDetailInfoPage(no, index);
        break;
    case 1:
        RefreshStockPage(no, index);
        break;
    case 2:
        RefreshRiskPage(no, index, date, fund);
        break;
    case 3:
        RefreshSameStockPage(no, index);
        break;
    default:
        break;
    }
}

void TfrmInstrDispense::RefreshDetailInfoPage(const QString& No, const QString& Index)
{
    qryDetail->Close();
    // The edits are emptied before anything can return, so an empty list or an instruction that is
    // not found leaves no values of the previous one behind.
    for (QLineEdit* e : std::as_const(detailEdits_))
        e->clear();
    if (No.isEmpty())
        return;
    // The counterparty is joined from the left, since most of the page must also appear for an
    // instruction without one.
    QString sql = QStringLiteral(
        "select a.l_daily_instruction_no, a.l_index_daily_modify, a.l_fund_id, a.l_basecombi_id, a.l_direct_date,"
        " a.l_direct_time, a.l_begin_date, a.l_begin_time, a.l_end_date, a.l_end_time, a.vc_summary,"
        " a.c_instruction_status, a.c_approve_status, a.c_dispense_status, a.c_entrust_execute_status,"
        " a.c_deal_execute_status, a.l_direct_operator, a.l_direct_instead_operator, a.l_modify_operator,"
        " a.l_cancel_operator, a.l_approve_operator, a.l_dispense_operator, a.l_operator_no, a.l_modify_time,"
        " a.l_cancel_time, a.l_approve_time, a.l_dispense_time, a.vc_modify_reason, a.vc_approve_refuse_reason,"
        " a.vc_dispense_refuse_reason, a.vc_cancel_reason, a.c_busin_class, b.vc_rival_name vc_name"
        " from tinstruction a left join ttraderival b on a.l_trade_rival_no = b.l_rival_id"
        " where a.l_daily_instruction_no = #TYPE_DAILYINSTRNO and a.l_index_daily_modify = #TYPE_MODIFYINDEX");
    sql = ReplaceAllText(sql, QStringLiteral("#TYPE_DAILYINSTRNO"), QString::number(No.toLongLong()));
    sql = ReplaceAllText(sql, QStringLiteral("#TYPE_MODIFYINDEX"), QString::number(Index.toLongLong()));
    WriteDebugLog(QStringLiteral("指令明细 sql-----------------") + sql);
    qryDetail->SetSQLText(sql);
    qryDetail->Open();
    if (qryDetail->IsEmpty())
        return;
    // Goes through the same DisplayText as the grids, so a status or an operator reads the same
    // here as in the list.
    for (const TDetailField& f : kDetailFields)
        DetailEdit(QString::fromUtf8(f.Caption))->setText(DisplayText(qryDetail, 0, QString::fromLatin1(f.Field)));
    // isVisible is false for the whole block until the window itself is on screen, and the first
    // load happens before that. The setting is asked as well, so the sums are there when the
    // window opens.
    if (!pnlSummary->isVisible() && !IsValueOne(Setting(kSection, QStringLiteral("ShowSummary"))))
        return;
    // Begins with "where" and is placed in two different subselects below, each of which continues
    // with a further "and" condition.
    const QString keys = QStringLiteral(" where l_daily_instruction_no = ") + QString::number(No.toLongLong()) +
                         QStringLiteral("   and l_index_daily_modify = ") + QString::number(Index.toLongLong());
    TKWQuery sums;
    sums.SetSQLText(QStringLiteral(" select sum(l_buy_amount) l_buy_amount, sum(en_buy_balance) en_buy_balance,  "
                                   "sum(l_sale_amount) l_sale_amount, sum(en_sale_balance) en_sale_balance  from "
                                   "tunitstock  where vc_inter_code in   (select vc_inter_code from tinstructionstock ") +
                    keys +
                    QStringLiteral("   and c_amount_balance_flag in ('0','1','2')    and l_date >= l_begin_date   ) "
                                   "and l_fund_id in (select t.l_fund_id from tfundinfo t where t.l_company_no = ") +
                    companyNo_ + QStringLiteral(")"));
    sums.Open();
    if (!sums.IsEmpty()) {
        DetailEdit(QStringLiteral("全公司买入数量:"))
            ->setText(Mask(sums.FieldByName(QStringLiteral("l_buy_amount")).AsString(), u"#,##0"));
        DetailEdit(QStringLiteral("全公司卖出数量:"))
            ->setText(Mask(sums.FieldByName(QStringLiteral("l_sale_amount")).AsString(), u"#,##0"));
        DetailEdit(QStringLiteral("全公司买入金额:"))
            ->setText(Mask(sums.FieldByName(QStringLiteral("en_buy_balance")).AsString(), u"#,##0.00"));
        DetailEdit(QStringLiteral("全公司卖出金额:"))
            ->setText(Mask(sums.FieldByName(QStringLiteral("en_sale_balance")).AsString(), u"#,##0.00"));
    }
    // An instruction over several accounts has no single positive account number. The share of net
    // assets then has no meaning and its edit stays empty.
    const int fund = InstrValue("L_FUND_ID").toInt();
    if (fund <= 0)
        return;
    QVariant netAssets;
    SelectSqlValue(QStringLiteral(" select ") + orders::BuildNetAssetSql(QStringLiteral("a")) +
                       QStringLiteral(" eFundAsset from VFUNDASSET a  where a.l_fund_id = :fund"),
                   20, netAssets, {{QStringLiteral("fund"), fund}});
    const std::vector<QVariant> value = ReadFirstColumn(
        QStringLiteral("select sum(a.l_current_amount * sf_avg_price(a.l_fund_id, a.vc_inter_code, a.c_invest_type, 0, 0, "
                       "0, 0, 0, a.l_basecombi_id)) en_total_value from tunitstock a where a.l_fund_id = ") +
        QString::number(fund) + QStringLiteral(" and a.vc_inter_code in (select vc_inter_code from tinstructionstock ") +
        keys + QStringLiteral(" and c_amount_balance_flag in ('0','1','2'))"));
    const double total = value.empty() ? 0 : value.front().toDouble();
    const double net = netAssets.toDouble();
    // The holdings in the instruction's securities against the account's net assets: 3,000,000 of
    // 12,000,000 gives 25.000%. Net assets of 0 are shown as 0.00%, as there is nothing to divide
    // by.
    DetailEdit(QStringLiteral("证券市值占账户净值比例:"))
        ->setText(FloatEqual(net, 0) ? QStringLiteral("0.00%")
                                     : FormatFloatMask(total / net * 100, u"#,##0.000") + QLatin1Char('%'));
}

void TfrmInstrDispense::RefreshStockPage(const QString& No, const QString& Index)
{
    qryStock->Close();
    if (No.isEmpty())
        return;
    // The market share needs a subselect over the entrusts for each line, so it is only computed
    // when the setting asks for it. Otherwise the column still exists, with 0, so that the set of
    // fields and with it the layout stay the same.
    const bool marketShare = Setting(QStringLiteral("Instruction_Param"), QStringLiteral("ShowStockEntrustRatio")) ==
                             QLatin1String("1");
    // Both sums are inserted into the first and the last piece of the statement, each piece with
    // its own arg call; the optional middle piece has no placeholders. In the statement a missing
    // circulation turns the divisor into null, so the share is shown empty instead of failing.
    // Columns vc_fund_name and vc_stock_name carry codes that DisplayText turns into names.
    const QString entrusted = QStringLiteral("(aa.l_today_entrust_amount + aa.l_total_entrust_amount)");
    const QString dealt = QStringLiteral("(aa.l_today_deal_amount + aa.l_total_deal_amount)");
    // Columns in the page's order; the keys and what the page only reads come after them.
    QString sql =
        QStringLiteral(
            "select aa.l_fund_id vc_fund_name, aa.l_basecombi_id, bb.c_market_no, aa.c_invest_type, aa.vc_inter_code,"
            " aa.vc_inter_code vc_stock_name, aa.c_entrust_direction, bb.vc_currency_no, aa.en_price1 en_price,"
            " case when nvl(bb.en_last_price, 0) = 0 then nvl(bb.en_yesterday_close_price, 0) else bb.en_last_price end "
            "en_last_price,"
            " aa.l_amount, aa.en_balance, cc.l_operator_no,"
            " case when aa.l_amount = 0 then 0 else %1 / aa.l_amount end en_entrust_ratio,"
            " case when aa.l_amount = 0 then 0 else %2 / aa.l_amount end en_deal_ratio, ")
            .arg(entrusted, dealt) +
        (marketShare ? QStringLiteral("nvl((select sum(t.l_entrust_amount - t.l_cancel_amount) from tentrusts t where "
                                      "t.vc_inter_code = aa.vc_inter_code and t.c_cancel_flag = '0'), 0) / "
                                      "(case when nvl(bb.l_circulation_amount, 0) = 0 then null else "
                                      "bb.l_circulation_amount end) en_stockentrust_ratio, ")
                     : QStringLiteral("0 en_stockentrust_ratio, ")) +
        QStringLiteral(
            " case when %2 = 0 then 0 else (aa.en_today_deal_balance + aa.en_total_deal_balance) / %2 end "
            "en_avg_deal_price,"
            // a repo's is the amount-weighted price of its entrusts of the instruction's days
            " case when %1 = 0 then 0"
            " when aa.c_entrust_direction in ('5', '6') then nvl((select sum(e.en_entrust_price * e.l_entrust_amount) /"
            " sum(e.l_entrust_amount) from tentrusts e where e.l_daily_instruction_no = aa.l_daily_instruction_no"
            " and e.vc_inter_code = aa.vc_inter_code and e.l_entrust_amount > 0), 0)"
            " else (aa.en_today_entrust_balance + aa.en_total_entrust_balance) / %1 end en_avg_entrust_price,"
            " %2 l_accu_deal_amount, %1 l_accu_entrust_amount, aa.l_today_deal_amount, aa.l_today_entrust_amount,"
            " aa.l_amount - %1 l_unentrust_amount,"
            " case when nvl(aa.l_settle_speed, 0) = 0 then cc.l_settle_speed else aa.l_settle_speed end l_settle_speed,"
            " cc.l_first_settle_date, cc.c_first_settle_type, cc.l_second_settle_date, cc.c_second_settle_type,"
            " cc.l_trade_rival_no, cc.l_begin_date, cc.l_end_date, aa.l_fund_id,"
            " case when aa.en_price1 = 0 then 1"
            " when nvl(ff.c_direction_flag, '0') = '1' then (case when nvl(bb.en_last_price, 0) > aa.en_price1 then 0 "
            "else 1 end)"
            " when nvl(ff.c_direction_flag, '0') = '2' then (case when aa.en_price1 > nvl(bb.en_last_price, 0) then 0 "
            "else 1 end)"
            " else 1 end l_limit_price,"
            " aa.l_daily_instruction_no, aa.l_index_daily_modify, cc.c_busin_class,"
            " aa.en_balance * sf_Currency_Rate(aa.l_date, bb.vc_currency_no, '#TYPE_CURRENCY') en_balance_multi_ratio"
            " from tinstructionstock aa join tstockinfo bb on aa.vc_inter_code = bb.vc_inter_code"
            " join tinstruction cc on aa.l_daily_instruction_no = cc.l_daily_instruction_no"
            " and aa.l_index_daily_modify = cc.l_index_daily_modify"
            " left join tentrustdirection ff on ff.c_entrust_direction = aa.c_entrust_direction"
            " where aa.c_amount_balance_flag in ('0','1','2')")
            .arg(entrusted, dealt) +
        QStringLiteral("    and aa.l_daily_instruction_no = ") + QString::number(No.toLongLong()) +
        QStringLiteral("    and aa.l_index_daily_modify = ") + QString::number(Index.toLongLong());
    sql = ReplaceAllText(sql, QStringLiteral("#TYPE_CURRENCY"), QStringLiteral("RMB"));
    WriteDebugLog(QStringLiteral("指令证券信息----------------------------------") + sql);
    qryStock->SetSQLText(sql);
    qryStock->Open();
    // Lines belong to one instruction, so the first row's class holds for all of them.
    const bool classF = !qryStock->IsEmpty() &&
                        TextOf(qryStock, 0, QStringLiteral("C_BUSIN_CLASS")).trimmed() == QLatin1String("f");
    // Done after each load and not only on new fields: the fields stay the same from one
    // instruction to the next, but the class and the setting decide which of them are shown. Begin
    // and end date and the valuation price belong to class "f". The account number and the
    // tradable flag are read along but hidden here.
    for (int c = 0; c < qryStock->FieldCount(); ++c) {
        const QString f = qryStock->Fields(c).FieldName().toUpper();
        if (IsField(f, "L_BEGIN_DATE") || IsField(f, "L_END_DATE") || IsField(f, "EN_LAST_PRICE"))
            DBGridEh1->setColumnHidden(c, !classF);
        if (IsField(f, "EN_STOCKENTRUST_RATIO"))
            DBGridEh1->setColumnHidden(c, !marketShare);
        if (IsField(f, "L_FUND_ID") || IsField(f, "L_LIMIT_PRICE"))
            DBGridEh1->setColumnHidden(c, true);
    }
    // The amount's footer adds the lines in one currency, as the list's does.
    double converted = 0;
    // The lines may be in different currencies, so their raw amounts cannot be added. The
    // statement delivers each line converted as well, and the sum of those is put into the footer
    // as a fixed text.
    for (int r = 0; r < qryStock->RecordCount(); ++r)
        converted += TextOf(qryStock, r, QStringLiteral("EN_BALANCE_MULTI_RATIO")).toDouble();
    auto* footer = TDBGridEhFeatures::Of(DBGridEh1);
    footer->FooterRowCount = 1;
    footer->SetColumnFooter(QStringLiteral("VC_FUND_NAME"),
                            TColumnFooter{TFooterValueType::fvtCount, QStringLiteral("#,##0条"), {}});
    for (const char* f : {"L_AMOUNT", "L_ACCU_DEAL_AMOUNT", "L_ACCU_ENTRUST_AMOUNT", "L_TODAY_DEAL_AMOUNT",
                          "L_TODAY_ENTRUST_AMOUNT", "L_UNENTRUST_AMOUNT"})
        footer->SetColumnFooter(QString::fromLatin1(f),
                                TColumnFooter{TFooterValueType::fvtSum, QStringLiteral("#,##0"), {}});
    footer->SetColumnFooter(
        QStringLiteral("EN_BALANCE"),
        TColumnFooter{TFooterValueType::fvtStaticText, {}, Mask(QString::number(converted, 'f', 2), u"#,##0.00")});
    footer->ApplyFooter();
}

void TfrmInstrDispense::RefreshRiskPage(const QString& No, const QString& Index, int Date, const QString& Fund)
{
    qryInstrRisk->Close();
    if (No.isEmpty())
        return;
    // Stays 0 when neither the account nor the system gives a date.
    int business = 0;
    if (Fund.toInt() > 0)
        business = GetFundBusinessDate(Fund.toInt());
    else if (const RSystemInfo* s = cache::System())
        business = s->BusinessDate;
    // Hits of the current business day are in tratiolog, those of earlier days in thisratiolog. An
    // instruction from yesterday that is still running therefore shows its hits from the history
    // table.
    const QString tables = Date == business
                               ? QStringLiteral(" tratiolog a,triskdefine c,triskcontrol d,tinstructionapprove e ")
                               : QStringLiteral(" thisratiolog a,triskdefine c,triskcontrol d,tinstructionapprove e ");
    const bool tradeRisk = Setting(kSection, QStringLiteral("ShowTradeRisk")) == QLatin1String("1");
    const QString sql =
        QStringLiteral(" select a.vc_inter_code vc_report_code,a.vc_inter_code vc_stock_name,a.c_warn_operation "
                       "c_risk_operation,         a.l_risk_serial_no l_risk_no,a.c_risk_type,c.vc_risk_name,"
                       "d.vc_summary, nvl(a.vc_reason,'') vc_reason,         d.c_compare_direction, ") +
        BuildRiskValueExpr(QStringLiteral("d"), QStringLiteral("a.en_value")) + QStringLiteral(" en_real_value, ") +
        BuildRiskValueExpr(QStringLiteral("d"), QStringLiteral("a.en_setvalue")) + QStringLiteral(" en_set_value, ") +
        BuildRiskValueExpr(QStringLiteral("d"), QStringLiteral("nvl(e.en_risk_valve,0)")) +
        QStringLiteral(" en_risk_valve,         nvl(e.l_valid_date,0) l_valid_date,nvl(e.c_scope,'0') c_scope,"
                       "         nvl(e.c_approve_result,'-') c_approve_result,nvl(e.l_approve_operator,-1) "
                       "l_approve_operator,         a.l_serial_no,a.l_date,a.l_time,a.l_daily_instruction_no,"
                       "a.l_index_daily_modify,a.l_entrust_serial_no,         a.l_fund_id,d.c_valve_type,"
                       "a.en_value en_table_value,' ' vc_approve_workgroup,         d.c_layer, a.l_layer_id, "
                       "a.l_layer_id vc_layer_name "
                       "   from  ") +
        tables + QStringLiteral("  where a.l_risk_serial_no = d.l_serial_no    and a.l_date = ") + QString::number(Date) +
        QStringLiteral("   and d.c_risk_type = c.c_risk_type    and a.l_daily_instruction_no = ") +
        QString::number(No.toLongLong()) + QStringLiteral("   and a.l_index_daily_modify = ") +
        QString::number(Index.toLongLong()) + (tradeRisk ? QString() : QStringLiteral(" and a.l_entrust_serial_no=0 ")) +
        QStringLiteral("   and a.l_serial_no = e.l_log_serial_no(+)  order by a.l_serial_no ");
    WriteDebugLog(QStringLiteral("3061 qryInstrRisk") + sql);
    qryInstrRisk->SetSQLText(sql);
    qryInstrRisk->Open();
    // Only an entrust's own hits carry an entrust number.
    if (TKwField* serial = qryInstrRisk->FindField(QStringLiteral("L_ENTRUST_SERIAL_NO")))
        dbgdRisk->setColumnHidden(serial->Index(), !tradeRisk);
    auto* f = TDBGridEhFeatures::Of(dbgdRisk);
    f->FooterRowCount = 1;
    f->SetColumnFooter(QStringLiteral("C_RISK_OPERATION"),
                       tradeRisk ? TColumnFooter{}
                                 : TColumnFooter{TFooterValueType::fvtCount, QStringLiteral("#,##0条"), {}});
    f->ApplyFooter();
}

void TfrmInstrDispense::RefreshSameStockPage(const QString& No, const QString& Index)
{
    qrySameStockInstr->Close();
    if (No.isEmpty() || Index.isEmpty())
        return;
    // Each switch narrows the list to other instructions with the same security in the same or in
    // the opposite direction. With both on, either is enough; with none, any direction counts.
    const bool same = Setting(kSection, QStringLiteral("HintSameDirection")) == QLatin1String("1");
    const bool reverse = Setting(kSection, QStringLiteral("HintReverseDirection")) == QLatin1String("1");
    // Security and direction are joined into one text, so that both must agree on the same line of
    // the current instruction. Comparing them in two separate lists would also accept the security
    // of one line with the direction of another. %1 is the direction, plain or turned round.
    const QString current = QStringLiteral(
        "(select f.vc_inter_code || %1 from tinstructionstock f, tinstruction t where f.l_daily_instruction_no = "
        ":iInstructionNo and f.l_index_daily_modify = :iIndexModify and t.l_daily_instruction_no = "
        "f.l_daily_instruction_no and t.l_index_daily_modify = f.l_index_daily_modify and t.c_busin_class not in "
        "('g','f'))");
    // The four codes form two pairs that are opposite to each other: V and Y against W and X. Each
    // side is reduced to one common text. If the current line has W, opposite gives 'V;Y', and
    // another instruction with Y is mapped to 'V;Y' as well, so the two meet. Codes 1 and 2 are
    // simply exchanged.
    const QString mapped = QStringLiteral(
        "(case when a.c_entrust_direction in ('V','Y') then 'V;Y' when a.c_entrust_direction in ('W','X') then 'W;X' "
        "else a.c_entrust_direction end)");
    const QString opposite = QStringLiteral(
        "(case f.c_entrust_direction when '1' then '2' when '2' then '1' when 'V' then 'W;X' when 'Y' then 'W;X' when "
        "'W' then 'V;Y' when 'X' then 'V;Y' else f.c_entrust_direction end)");
    const QString sameText = QStringLiteral("a.vc_inter_code || a.c_entrust_direction in ") +
                             current.arg(QStringLiteral("f.c_entrust_direction"));
    const QString reverseText = QStringLiteral("a.vc_inter_code || ") + mapped + QStringLiteral(" in ") +
                                current.arg(opposite);
    QString narrowing;
    if (same && reverse)
        narrowing = QStringLiteral(" and (") + sameText + QStringLiteral(" or ") + reverseText + QStringLiteral(")");
    else if (same)
        narrowing = QStringLiteral(" and ") + sameText;
    else if (reverse)
        narrowing = QStringLiteral(" and ") + reverseText;
    // A further narrowing by the state of the other instruction: "1" keeps those already
    // dispensed, "2" those whose deal status is not '3'. Any other value keeps both.
    const QString deal = Setting(kSection, QStringLiteral("DispenseDeal"));
    if (deal == QLatin1String("1"))
        narrowing += QStringLiteral(" and d.c_dispense_status = '2' ");
    else if (deal == QLatin1String("2"))
        narrowing += QStringLiteral(" and d.c_deal_execute_status <> '3' ");
    QStringList funds;
    {
        TMemStoreRef<IFundInfo> cacheFunds("FundInfo");
        QStringList lines;
        if (cacheFunds.get())
            cacheFunds->FillFunds(lines, QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral(","), QString(),
                                  QString());
        // A line begins with the account number, followed by a bar. Turning it into a number and
        // back leaves nothing but digits for the statement.
        for (const QString& line : lines)
            funds << QString::number(line.section(QLatin1Char('|'), 0, 0).trimmed().toInt());
    }
    QString sql =
        QStringLiteral(
            " select a.l_daily_instruction_no, b.l_fund_id,b.l_fund_id vc_fund_name,a.l_basecombi_id vc_combi_name,  "
            "b.vc_combi_code vc_combi_no,c.c_market_no,c.vc_report_code,c.vc_stock_name,a.c_entrust_direction,"
            "a.en_price1,  a.l_amount, a.en_balance,d.c_instruction_status,d.c_dispense_status,d.l_operator_no,"
            "d.c_deal_execute_status,  a.c_invest_type,d.l_direct_operator  from tinstructionstock a, tcombi b, "
            "tstockinfo c, tinstruction d   where a.l_basecombi_id = b.l_combi_id   and a.vc_inter_code = "
            "c.vc_inter_code   and a.l_daily_instruction_no = d.l_daily_instruction_no  and a.l_index_daily_modify = "
            "d.l_index_daily_modify  and a.l_daily_instruction_no<> #TYPE_INSTRUCTIONNO   and a.l_date >= "
            "a.l_begin_date and  a.l_date<=a.l_end_date  and d.c_instruction_status in ('1','3')   and "
            "d.c_approve_status in ('2','3')   and (d.c_etf_auto = '0' or d.c_etf_auto is null)  and "
            "a.c_amount_balance_flag in ('0','1','2')  and a.vc_inter_code in    (select vc_inter_code from "
            "tinstructionstock f      where f.l_daily_instruction_no = #TYPE_INSTRUCTIONNO    and "
            "f.l_index_daily_modify = #TYPE_INDEXMODIFY  and f.l_date >= f.l_begin_date and  f.l_date<=f.l_end_date  "
            "and f.c_amount_balance_flag in ('0','1','2') )  and a.l_fund_id in ( #TYPE_FUNDRIGHT )") +
        narrowing +
        QStringLiteral(" order by   a.l_daily_instruction_no asc,a.l_index_daily_modify asc,  b.l_fund_id "
                       "asc,a.l_basecombi_id asc,a.vc_inter_code asc ");
    // With no permitted account the list would read "in ( )", which is not valid SQL. -1 keeps the
    // statement valid and finds nothing.
    sql = ReplaceAllText(sql, QStringLiteral("#TYPE_FUNDRIGHT"),
                         funds.isEmpty() ? QStringLiteral("-1") : funds.join(QLatin1Char(',')));
    sql = ReplaceAllText(sql, QStringLiteral("#TYPE_INSTRUCTIONNO"), QString::number(No.toLongLong()));
    sql = ReplaceAllText(sql, QStringLiteral("#TYPE_INDEXMODIFY"), QString::number(Index.toLongLong()));
    // These two look like bind variables but are replaced as text, like the others. They come from
    // the narrowing conditions, so the replacement must follow after those have been joined in.
    sql = ReplaceAllText(sql, QStringLiteral(":iInstructionNo"), QString::number(No.toLongLong()));
    sql = ReplaceAllText(sql, QStringLiteral(":iIndexModify"), QString::number(Index.toLongLong()));
    WriteDebugLog(QStringLiteral("相同证券指令查询语句") + sql);
    qrySameStockInstr->SetSQLText(sql);
    qrySameStockInstr->Open();
    auto* footer = TDBGridEhFeatures::Of(dbgrdhSameStockInstr);
    footer->FooterRowCount = 1;
    footer->SetColumnFooter(QStringLiteral("L_DAILY_INSTRUCTION_NO"),
                            TColumnFooter{TFooterValueType::fvtCount, QStringLiteral("#,##0条"), {}});
    for (const char* f : {"L_AMOUNT", "EN_BALANCE"})
        footer->SetColumnFooter(QString::fromLatin1(f),
                                TColumnFooter{TFooterValueType::fvtSum, QStringLiteral("#,##0.00"), {}});
    footer->ApplyFooter();
}

// ---------------------------------------------------------------- display texts

QString TfrmInstrDispense::DisplayText(TKwDataSet* Ds, int Row, const QString& Field) const
{
    // The first rule that fits decides, so order matters: the trader rules stand first and return
    // for each field, as L_AMOUNT and EN_BALANCE also occur in the other queries. A field without
    // a rule is shown raw.
    const QString v = TextOf(Ds, Row, Field);
    const QString f = Field.toUpper();
    const bool list = Ds == qryInstruction;
    const bool trader = Ds == qryTrader;
    const QString busin = list ? TextOf(Ds, Row, QStringLiteral("C_BUSIN_CLASS")).trimmed() : QString();
    const bool mixed = v.trimmed() == QLatin1String("-1");
    if (trader) {
        if (IsField(f, "L_AMOUNT"))
            return AmountText(v);
        if (IsField(f, "EN_BALANCE"))
            return Mask(v, u"#,##0.00");
        if (IsField(f, "C_STATE")) {
            for (const QString& item : TraderStateItems())
                if (item.section(QLatin1Char('|'), 0, 0) == v.trimmed())
                    return item.section(QLatin1Char('|'), 1);
            return v;
        }
        if (IsField(f, "L_TOTAL_COUNT"))
            return Mask(v, u"#,##0");
        // The trader statement has already multiplied by 100, so only the sign is added: 25
        // becomes 25.00%. The ratios of the instruction and securities grids are fractions and are
        // multiplied further down.
        if (f.endsWith(QLatin1String("_RATIO")))
            return Mask(v, u"#,##0.00") + QLatin1Char('%');
        return v;
    }
    // In the list and on the detail page an account that is not positive means several accounts.
    // In the other queries a row belongs to one account and is simply looked up.
    if (IsField(f, "L_FUND_ID") || IsField(f, "VC_FUND_NAME")) {
        if (Ds == qryDetail || list)
            return v.toInt() > 0 ? cache::FundName(v.toInt()) : QStringLiteral("混合");
        return cache::FundName(v.toInt());
    }
    if (IsField(f, "L_BASECOMBI_ID") || IsField(f, "VC_COMBI_NAME"))
        return CombiUnitName(v);
    if (IsField(f, "C_MARKET_NO"))
        return MarketName(v, TNameFallback::Mixed);
    if (IsField(f, "VC_INTER_CODE") || IsField(f, "VC_REPORT_CODE"))
        return mixed ? QStringLiteral("混合") : ReportCode(v);
    // The same-security statement brings the name itself; sending it through the lookup as if it
    // were a code would be pointless. The securities and risk pages bring the inter code here.
    if (IsField(f, "VC_STOCK_NAME") && Ds != qrySameStockInstr)
        return StockOrCode(v);
    if (IsField(f, "C_ENTRUST_DIRECTION")) {
        if (mixed)
            return QStringLiteral("混合");
        // The name of a direction depends on the market. The list's own market column can be -1
        // when lines differ, so there the market is taken from the cached security; without one,
        // class "4" is read as market "7" and the rest as market "1".
        QString market = TextOf(Ds, Row, QStringLiteral("C_MARKET_NO")).trimmed();
        if (list) {
            const RStockinfo* s = cache::Stock(TextOf(Ds, Row, QStringLiteral("VC_INTER_CODE")).trimmed());
            market = s ? cache::Text(s->Market) : (busin == QLatin1String("4") ? QStringLiteral("7") : QStringLiteral("1"));
        }
        const QString name = DirectionName(market, v.trimmed());
        return name.isEmpty() ? v : name;
    }
    if (IsField(f, "VC_CURRENCY_NO")) {
        if (mixed)
            return QStringLiteral("混合");
        return v;
    }
    if (IsField(f, "L_OPERATOR_NO") || IsField(f, "L_DIRECT_OPERATOR") || IsField(f, "L_DISPENSE_OPERATOR") ||
        IsField(f, "L_APPROVE_OPERATOR") || IsField(f, "L_DIRECT_INSTEAD_OPERATOR") || IsField(f, "L_MODIFY_OPERATOR") ||
        IsField(f, "L_CANCEL_OPERATOR"))
        return v.toInt() > 0 ? OperatorName(v, TNameFallback::Code) : QString();
    // An instruction outside a batch has batch 0: no batch to name.
    if (IsField(f, "L_BATCH_SERIAL_NO"))
        return v.trimmed() == QLatin1String("0") ? QString() : v;
    // A step that has not happened has no time.
    if (IsField(f, "L_BEGIN_TIME") || IsField(f, "L_END_TIME") || IsField(f, "L_MODIFY_TIME") ||
        IsField(f, "L_CANCEL_TIME") || IsField(f, "L_APPROVE_TIME"))
        return v.isEmpty() || (v == QLatin1String("0") && !IsField(f, "L_BEGIN_TIME")) ? QString() : FormatIntTimeText(v);
    // Below 0 the lines differ, and 0 or an empty value means that no date is set, so neither may
    // reach the date formatter.
    if (IsField(f, "L_FIRST_SETTLE_DATE") || IsField(f, "L_SECOND_SETTLE_DATE"))
        return v.toInt() < 0                            ? QStringLiteral("混合")
               : v.isEmpty() || v == QLatin1String("0") ? QString()
                                                        : FormatIntDateText(v);
    if (IsField(f, "C_FIRST_SETTLE_TYPE") || IsField(f, "C_SECOND_SETTLE_TYPE"))
        return v.trimmed() == QLatin1String("-") ? QStringLiteral("混合") : Dict(40334, v);
    if (IsField(f, "L_TRADE_RIVAL_NO"))
        return v.toInt() > 0 ? TradeRivalName(QString::number(v.toInt()), TNameFallback::Code) : QString();
    if (IsField(f, "EN_AVG_DEAL_PRICE") || IsField(f, "EN_AVG_ENTRUST_PRICE"))
        return Mask(v, u"0.0000");
    if (IsField(f, "L_ACCU_DEAL_AMOUNT") || IsField(f, "L_ACCU_ENTRUST_AMOUNT") || IsField(f, "L_TODAY_DEAL_AMOUNT") ||
        IsField(f, "L_TODAY_ENTRUST_AMOUNT"))
        return AmountText(v);
    if (IsField(f, "C_INVEST_TYPE"))
        return Dict(40351, v);
    if (IsField(f, "C_INSTRUCTION_TYPE"))
        return Dict(40304, v);
    if (IsField(f, "C_INSTRUCTION_STATUS"))
        return Dict(40308, v);
    if (IsField(f, "C_APPROVE_STATUS"))
        return Dict(40309, v);
    if (IsField(f, "C_DISPENSE_STATUS") || IsField(f, "C_CANCEL_DISPENSE_STATUS"))
        return Dict(40310, v);
    if (IsField(f, "C_ENTRUST_EXECUTE_STATUS"))
        return Dict(40311, v);
    if (IsField(f, "C_DEAL_EXECUTE_STATUS"))
        return Dict(40395, v);
    if (IsField(f, "C_BUSIN_CLASS"))
        return Dict(40396, v);
    if (IsField(f, "C_RISK_OPERATION"))
        return Dict(11006, v);
    if (IsField(f, "C_COMPARE_DIRECTION"))
        return Dict(11009, v);
    if (IsField(f, "C_SCOPE"))
        return Dict(60147, v);
    if (IsField(f, "C_PRICE_TYPE"))
        return v == QLatin1String("5") ? QStringLiteral("市价") : v == QLatin1String("1") ? QStringLiteral("限价") : v;
    // A negative speed stands for differing lines and 1 reads "T + 1". In the list, class "A" has
    // no settlement speed to show and reads N/A.
    if (IsField(f, "L_SETTLE_SPEED")) {
        if (v.isEmpty())
            return v;
        if (list && busin == QLatin1String("A"))
            return QStringLiteral("N/A");
        if (v.toInt() < 0)
            return QStringLiteral("混合");
        return QStringLiteral("T + ") + v;
    }
    if (IsField(f, "L_MULTI_INSTR"))
        return v.toInt() > 0 ? QStringLiteral("多日") : QString();
    if (IsField(f, "L_DIRECT_DATE") || IsField(f, "L_BEGIN_DATE") || IsField(f, "L_END_DATE"))
        return v.isEmpty() || v == QLatin1String("0") ? QString() : FormatIntDateText(v);
    if (IsField(f, "L_DIRECT_TIME") || IsField(f, "L_DISPENSE_TIME") || IsField(f, "L_TIME"))
        return v.isEmpty() ? QString() : FormatIntTimeText(v);
    // The security is needed for the number of decimals, as it follows the security's price tick.
    // PriceText also handles the -1 of mixed prices and the empty reading of 0.
    if (IsField(f, "EN_PRICE") || IsField(f, "EN_LAST_PRICE"))
        return PriceText(v, TextOf(Ds, Row, QStringLiteral("VC_INTER_CODE")));
    if (IsField(f, "DEAL_AVG_PRICE"))
        return Mask(v, u"0.0000");
    // A fraction here: 0.25 is shown as 25.00%. An empty share, as delivered for a security
    // without circulation, stays empty.
    if (IsField(f, "EN_ENTRUST_RATIO") || IsField(f, "EN_DEAL_RATIO") || IsField(f, "EN_STOCKENTRUST_RATIO"))
        return v.isEmpty() ? v : FormatFloatMask(v.toDouble() * 100, u"##0.00") + QLatin1Char('%');
    if (IsField(f, "L_AMOUNT") || IsField(f, "ENTRUST_AMOUNT") || IsField(f, "DEAL_AMOUNT") ||
        IsField(f, "TODAYENTRUST_AMOUNT") || IsField(f, "TODAYDEAL_AMOUNT") || IsField(f, "UNENTRUST") ||
        IsField(f, "UNDEAL") || IsField(f, "L_UNENTRUST_AMOUNT"))
        return AmountText(v);
    if (IsField(f, "EN_BALANCE") || IsField(f, "EN_BALANCE_MULTI_RATIO"))
        return Mask(v, u"#,##0.00");
    // The fee has a meaning only for class "D" and the earnest money below only for class "C". For
    // other classes the cell is left empty so that a nought is not taken for a real figure.
    if (IsField(f, "EN_FEE"))
        return busin == QLatin1String("D") ? Mask(v, u"#,##0.00") : QString();
    if (IsField(f, "EN_EARNEST_BALANCE"))
        return busin == QLatin1String("C") ? Mask(v, u"#,##0.00") : QString();
    // In the list this is the number of lines that could trade at present, on the securities page
    // 1 or 0. A line counts when it has no limit or the last price lies within it: with a limit of
    // 10 and a last price of 10.5, direction flag "1" does not count and flag "2" does.
    if (IsField(f, "L_LIMIT_PRICE"))
        return v.toDouble() > 0 ? QStringLiteral(" √ ") : QString();
    if (IsField(f, "EN_SET_VALUE") || IsField(f, "EN_REAL_VALUE") || IsField(f, "EN_RISK_VALVE"))
        return v + GetRiskValueUnit(TextOf(Ds, Row, QStringLiteral("C_VALVE_TYPE")).trimmed(),
                                    TextOf(Ds, Row, QStringLiteral("C_RISK_TYPE")).trimmed());
    if (IsField(f, "VC_RISK_NAME"))
        return QLatin1Char('[') + TextOf(Ds, Row, QStringLiteral("C_RISK_TYPE")) + QLatin1Char(']') + v;
    if (IsField(f, "C_LAYER") && Ds == qryInstrRisk)
        return RiskLayerCaption(v.trimmed());
    // The layer number alone does not say what it names; the level of the rule in the same row
    // decides where it is looked up.
    if (IsField(f, "VC_LAYER_NAME"))
        return RiskLayerObjectName(TextOf(Ds, Row, QStringLiteral("C_LAYER")).trimmed(), v.trimmed().toInt());
    if (IsField(f, "VC_SUMMARY") && Ds == qryInstrRisk)
        return QLatin1Char('[') + TextOf(Ds, Row, QStringLiteral("L_RISK_NO")) + QLatin1Char(']') + v;
    // Shown as delivered, for instance the remarks and the reasons on the detail page.
    return v;
}

}  // namespace instructions

namespace instructions {

void TfrmInstrDispense::btnTraderSetClick()
{
    // A changed set of traders can alter who is offered, so the traders of the current instruction
    // are read again. The instruction list itself is not affected and is not reloaded.
    if (ShowTraderSet() == mrOk)
        RefreshCurrentInstruction();
}

void TfrmInstrDispense::btnQueryClick()
{
    // The dialog works on copies. The members are only replaced when it returns 1, so leaving it
    // otherwise keeps the conditions in force. They are also kept for the next call, which opens
    // with the last choice.
    TConditionPacket packet = conditions_ ? conditions_ : TConditionPacket(TConditionRows{});
    QString portfolios = portfolios_;
    if (ShowDispenseQuerySet(packet, portfolios) != 1)
        return;
    conditions_ = packet;
    portfolios_ = portfolios;
    // The finished text stays in condition_ and is applied at each later refresh, whether by
    // timer, push or hand, until the dialog sets another one.
    condition_ = BuildConditionText(*conditions_, portfolios_);
    RefreshInstructionList();
}

void TfrmInstrDispense::btnColorClick()
{
    ShowDispenseColorSet();
    // Read again however the dialog was left; unchanged settings give the same colours. The rows
    // ask for their colour when painted, so a repaint of the grid is enough and no query is run.
    colours_ = LoadDeskColours([](const QString& Key) { return Setting(kSection, Key); });
    dbgInstr->viewport()->update();
}

void TfrmInstrDispense::btnParamSetClick()
{
    ShowDispenseParamSet();
    // The dialog can switch the trader panel and the summary, so both are laid out anew before the
    // list is loaded. The reload then picks up the settings that act through the statements, such
    // as the currency of the sums or the choice of online traders.
    ApplyTraderPanelSettings();
    ApplySummarySetting();
    pgDispenseChange();
}

}  // namespace instructions
