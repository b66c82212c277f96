/*
 * Builds the instruction query window: a list of instructions above and a tabbed detail of the
 * current one below. A list query loads the current rows, appends the history rows to the same
 * dataset and lays the check boxes' status filter over both; the current row then decides which
 * detail tabs show and which statement the open tab runs. FBusy mutes the row-change, refresh and
 * hint code while rows are replaced, so it has to be cleared before a refresh is asked for.
 * FCondition and FHistory, set by the advanced query, give the list's condition and choose between
 * current and history tables for the detail. Pushed entrusts, withdrawals and deals are booked on
 * the list rows in place, then the filter and the current row are put back.
 */
#include "orders/realdeal/forminstrqry.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/fieldtext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "instructions/engine/instradvqry.h"
#include "instructions/engine/instrtexts.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/instr/instrsupport.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

using namespace instructions::mgnt;

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;
// Background of a selected or focused cell. The delegate fills it by hand and takes the selected
// state away, so that the palette's own selection colour does not cover it.
const QColor kHighlight(252, 233, 160);
// Closes the CondList part of the condition text that BuildQuerySql hands to both list queries.
const QChar kPartEnd(1);

// The list's 76 fields in their order; labels where the grid titles them.
const TDataGridColumn kListFields[] = {
    {.field = "VC_SUBSCRIBE", .type = kS, .size = 128, .title = "推"},
    {.field = "L_DATE", .type = kI, .title = "日期"},
    {.field = "L_DAILY_INSTRUCTION_NO", .type = kI, .title = "指令序号"},
    {.field = "L_INDEX_DAILY_MODIFY", .type = kI, .title = "修改指令序号"},
    {.field = "C_MARKET_NO", .type = kS, .size = 128, .title = "交易市场"},
    {.field = "VC_REPORT_CODE", .type = kS, .size = 128, .title = "证券代码"},
    {.field = "c_entrust_direction", .type = kS, .size = 128, .title = "委托方向"},
    {.field = "C_PRICE_TYPE", .type = kS, .size = 128, .title = "价格模式"},
    {.field = "EN_PRICE1", .type = kF, .title = "指令价格"},
    {.field = "L_AMOUNT", .type = kF, .title = "指令数量"},
    {.field = "EN_BALANCE", .type = kF, .title = "指令金额"},
    {.field = "L_TOTAL_ENTRUST_AMOUNT", .type = kF, .title = "委托数量"},
    {.field = "L_TOTAL_DEAL_AMOUNT", .type = kF, .title = "成交数量"},
    {.field = "EN_AVG_PRICE", .type = kF, .title = "成交均价"},
    {.field = "UNDOENTRUSTAMOUNT", .type = kF, .title = "未委托量"},
    {.field = "UNDODEALAMOUNT", .type = kF, .title = "未成交量"},
    {.field = "C_INSTRUCTION_STATUS", .type = kS, .size = 128, .title = "指令状态"},
    {.field = "C_ENTRUST_EXECUTE_STATUS", .type = kS, .size = 128, .title = "委托状态"},
    {.field = "C_DEAL_EXECUTE_STATUS", .type = kS, .size = 128, .title = "成交状态"},
    {.field = "L_DIRECT_DATE", .type = kI, .title = "下达日期"},
    {.field = "L_DIRECT_TIME", .type = kI, .title = "下达时间"},
    {.field = "L_DIRECT_OPERATOR", .type = kI, .title = "下达人"},
    {.field = "L_BEGIN_TIME", .type = kI, .title = "开始时间"},
    {.field = "L_END_TIME", .type = kI, .title = "结束时间"},
    {.field = "C_INSTRUCTION_TYPE", .type = kS, .size = 128, .title = "指令类型"},
    {.field = "VC_SUMMARY", .type = kS, .size = 128, .title = "指令备注"},
    {.field = "L_OPERATOR_NO", .type = kI, .title = "执行人"},
    {.field = "L_MODIFY_TIME", .type = kI, .title = "修改时间"},
    {.field = "L_CANCEL_TIME", .type = kI, .title = "撤销时间"},
    {.field = "VC_MODIFY_REASON", .type = kS, .size = 128, .title = "修改原因"},
    {.field = "VC_CANCEL_REASON", .type = kS, .size = 128, .title = "撤销原因"},
    {.field = "EN_BALANCE1", .type = kF, .title = "净买入金额"},
    {.field = "VC_INTER_CODE", .type = kS, .size = 128, .title = "内码"},
    {.field = "VC_CURRENCY_NO", .type = kS, .size = 128, .title = "币种"},
    {.field = "EN_TOTALDEAL_BALANCE", .type = kF, .title = "成交金额"},
    {.field = "EN_TOTALENTRUST_BALANCE", .type = kF, .title = "委托金额"},
    {.field = "EN_TOTALDEAL_RATIO", .type = kF, .title = "成交进度"},
    {.field = "EN_TOTALENTRUST_RATIO", .type = kF, .title = "委托进度"},
    {.field = "VC_STOCK_NAME", .type = kS, .size = 128, .title = "证券名称"},
    {.field = "L_FUND_ID", .type = kI, .title = "账户"},
    {.field = "L_BASECOMBI_ID", .type = kI, .title = "组合"},
    {.field = "VC_LOCAL_CURRENCY_NO", .type = kS, .size = 128, .title = "本币币种"},
    {.field = "vc_country_no", .type = kS, .size = 128, .title = "国家"},
    {.field = "L_ASSET_ID", .type = kI, .title = "单元"},
    {.field = "EN_ENTRUST_DEAL_RATIO", .type = kF, .title = "成交%委托%"},
    {.field = "C_NEXTDAY_TRADE", .type = kS, .size = 128, .title = "是否隔夜指令"},
    {.field = "L_END_DATE", .type = kI, .title = "结束日期"},
    {.field = "L_BATCH_SERIAL_NO", .type = kI, .title = "批号"},
    {.field = "L_MODIFY_DATE", .type = kI, .title = "修改日期"},
    {.field = "VC_BROKER_NO", .type = kS, .size = 128, .title = "券商"},
    {.field = "C_DISPENSE_STATUS", .type = kS, .size = 128, .title = "分发状态"},
    {.field = "C_BUSIN_CLASS", .type = kS, .size = 128, .title = "业务类别"},
    {.field = "L_HG_DAYS", .type = kI, .title = "回购天数"},
    {.field = "L_TRADE_RIVAL_NO", .type = kI, .title = "交易对手"},
    {.field = "EN_PROFIT_RATIO", .type = kF, .title = "收益率(%)"},
    {.field = "C_YIELD_RATIO_TYPE", .type = kS, .size = 128, .title = "收益率类型"},
    {.field = "L_SETTLE_SPEED", .type = kI, .title = "清算速度"},
    {.field = "C_FIRST_SETTLE_TYPE", .type = kS, .size = 128, .title = "首次结算方式"},
    {.field = "C_SECOND_SETTLE_TYPE", .type = kS, .size = 128, .title = "到期结算方式"},
    {.field = "L_FIRST_SETTLE_DATE", .type = kI, .title = "首次交割日"},
    {.field = "L_SECOND_SETTLE_DATE", .type = kI, .title = "到期交割日"},
    {.field = "C_INVEST_TYPE", .type = kS, .size = 128, .title = "投资类型"},
    {.field = "L_MODIFY_OPERATOR", .type = kI, .title = "修改人"},
    {.field = "L_CANCEL_OPERATOR", .type = kI, .title = "撤销人"},
    {.field = "L_LIMIT_OPERATOR", .type = kI, .title = "指定交易员"},
    {.field = "EN_FULLPRICE", .type = kF, .title = "全价"},
    {.field = "EN_FULLBALANCE", .type = kF, .title = "全价金额"},
    {.field = "BALANCEDIVFUND", .type = kF, .title = "指令金额占净值(%)"},
    {.field = "DEALDIVFUND", .type = kF, .title = "成交金额占净值(%)"},
    {.field = "C_EXCEED_FLAG", .type = kS, .size = 128, .title = "巨额赎回"},
    {.field = "C_FUND_BONUS_TYPE", .type = kS, .size = 128, .title = "分红方式"},
    {.field = "VC_ISSUER_NAME", .type = kS, .size = 128, .title = "发行人"},
    {.field = "C_APPROVE_STATUS", .type = kS, .size = 128, .title = "审批状态"},
    {.field = "L_APPROVE_OPERATOR", .type = kI, .title = "审批人"},
    {.field = "L_APPROVE_DATE", .type = kI, .title = "审批日期"},
    {.field = "L_APPROVE_TIME", .type = kI, .title = "审批时间"},
};

// The grid's title of a list field: the icon columns are titled by one character.
QString ListTitle(const TDataGridColumn& F)
{
    // Keys are in upper case because the lookup below raises the field name first; the column
    // table mixes cases, for example c_entrust_direction and vc_country_no. A field without an
    // entry keeps the title of the column table.
    static const QHash<QString, QString> icons{{QStringLiteral("VC_SUBSCRIBE"), QStringLiteral("--")},
                                               {QStringLiteral("C_INSTRUCTION_STATUS"), QStringLiteral("指")},
                                               {QStringLiteral("C_ENTRUST_EXECUTE_STATUS"), QStringLiteral("委")},
                                               {QStringLiteral("C_DEAL_EXECUTE_STATUS"), QStringLiteral("成")}};
    return icons.value(QString::fromLatin1(F.field).toUpper(), QString::fromUtf8(F.title));
}

// Left out of the grid at start (and of printing); the saved layout may show the icon ones.
bool StartsHidden(const QString& Upper)
{
    // The comparison is exact, so callers pass the name in upper case. The two ratio columns at
    // the end are shut out of the column chooser a second time by the constructor, after the saved
    // layout has been restored.
    static const QStringList hidden{QStringLiteral("VC_SUBSCRIBE"),
                                    QStringLiteral("C_INSTRUCTION_STATUS"),
                                    QStringLiteral("C_ENTRUST_EXECUTE_STATUS"),
                                    QStringLiteral("C_DEAL_EXECUTE_STATUS"),
                                    QStringLiteral("DEALDIVFUND"),
                                    QStringLiteral("BALANCEDIVFUND")};
    return hidden.contains(Upper);
}

// The labelled edits of the detail page in panel order: name, caption, wide.
struct TDetailEdit {
    const char* Name;
    const char* Caption;
    // A wide edit is 300 pixels instead of 100, which ArrangeDetailCells reads from the width and
    // answers with two cells of the row.
    bool Wide;
};
// The order here is the order on the page, hidden cells closed up. FillDetailEdits finds the edits
// by these names and passes over a name it cannot find, so an edit renamed here alone stays blank.
// The constructor and the show-or-hide part of FillDetailEdits use the looked-up edit without
// testing it, so the names they mention have to stay in this table.
const TDetailEdit kDetailEdits[] = {
    {"ledtDailyInstrNo", "指令序号:", false},
    {"ledtFundName", "账户名称:", false},
    {"ledtCombiName", "单元名称:", false},
    {"ledtStockName", "证券名称:", false},
    {"ledtPriceMode", "价格模式:", false},
    {"ledtInstrPrice", "指令价格:", false},
    {"ledtInstrAmount", "指令数量:", false},
    {"ledtDealAmount", "成交数量:", false},
    {"ledtDealAvgPrice", "成交均价:", false},
    {"ledtDirectDate", "下达日期:", false},
    {"ledtDirectTime", "下达时间:", false},
    {"ledtBeginTime", "开始时间:", false},
    {"ledtEndDate", "结束日期:", false},
    {"ledtEndTime", "结束时间:", false},
    {"ledtDirectOperator", "下 达 人:", false},
    {"ledtExecuteOperator", "执 行 人:", false},
    {"ledtInstrStatus", "指令状态:", false},
    {"ledtEntrustStatus", "委托状态:", false},
    {"ledtDealStatus", "成交状态:", false},
    {"ledtDispenseStatus", "分发状态:", false},
    {"ledtFirstSettleType", "首次结算方式:", false},
    {"ledtFirstSettleDate", "首次交割日:", false},
    {"ledtSecondSettleType", "到期结算方式:", false},
    {"ledtSecondSettleDate", "到期交割日:", false},
    {"ledtTradeRival", "交易对手:", false},
    {"ledtHGDays", "回购天数:", false},
    {"ledtModifyTime", "修改时间:", false},
    {"ledtModifyReason", "修改原因:", true},
    {"ledtCancelTime", "撤销时间:", false},
    {"ledtCancelReason", "撤销原因:", true},
    {"ledtSummary", "指令备注:", true},
};

// Grid titles of the detail datasets by field (upper case).
const QHash<QString, QString>& DetailTitles()
{
    // Shared by the detail grids and asked second: a title of the grid's own in GridTitles wins.
    // L_TIME, for example, reads 操作时间 from here but 时间 in the two confirmation grids. A field in
    // neither table keeps the header its model gives it.
    static const QHash<QString, QString> t{{"C_ENTRUST_EXECUTE_STATUS", "委"},
                                           {"C_DEAL_EXECUTE_STATUS", "成"},
                                           {"VC_REPORT_CODE", "证券代码"},
                                           {"VC_STOCK_NAME", "证券名称"},
                                           {"L_FUND_ID", "账户"},
                                           {"L_ASSET_ID", "单元"},
                                           {"C_ENTRUST_DIRECTION", "委托方向"},
                                           {"C_PRICE_TYPE", "价格类型"},
                                           {"EN_PRICE1", "指令价格"},
                                           {"L_AMOUNT", "指令数量"},
                                           {"EN_BALANCE", "指令金额"},
                                           {"EN_ENTRUST_DEAL_RATIO", "成交%委托%"},
                                           {"L_TOTAL_ENTRUST_AMOUNT", "委托数量"},
                                           {"EN_TOTALENTRUST_BALANCE", "委托金额"},
                                           {"L_TOTAL_DEAL_AMOUNT", "成交数量"},
                                           {"EN_TOTALDEAL_BALANCE", "成交金额"},
                                           {"EN_AVG_PRICE", "成交均价"},
                                           {"UNDOENTRUSTAMOUNT", "未委托量"},
                                           {"UNDODEALAMOUNT", "未成交量"},
                                           {"VC_CURRENCY_NO", "币种"},
                                           {"EN_TOTALENTRUST_RATIO", "委托完成比例(%)"},
                                           {"EN_TOTALDEAL_RATIO", "成交完成比例(%)"},
                                           {"C_ENTRUST_STATUS", "委"},
                                           {"C_LAUNCH_FLAG", "方"},
                                           {"C_FAIR_FLAG", "公"},
                                           {"L_ENTRUST_SERIAL_NO", "委托序号"},
                                           {"EN_ENTRUST_PRICE", "委托价格"},
                                           {"L_ENTRUST_AMOUNT", "委托数量"},
                                           {"EN_TOTAL_DEAL_BALANCE", "成交金额"},
                                           {"L_ENTRUST_TIME", "委托时间"},
                                           {"EN_DEAL_RATIO", "成交(%)"},
                                           {"VC_REVOKE_CAUSE", "撤单/废单原因"},
                                           {"L_BUSINESS_TIME", "成交时间"},
                                           {"EN_DEAL_PRICE", "成交价格"},
                                           {"L_DEAL_AMOUNT", "成交数量"},
                                           {"EN_DEAL_BALANCE", "成交金额"},
                                           {"L_REALDEAL_SERIAL_NO", "成交序号"},
                                           {"C_RISK_OPERATION", "警"},
                                           {"VC_RISK_NAME", "风控类型"},
                                           {"VC_SUMMARY", "风控说明"},
                                           {"VC_LAYER_NAME", "层次名称"},
                                           {"EN_SET_VALUE", "控制值"},
                                           {"EN_REAL_VALUE", "实际值"},
                                           {"L_DATE", "操作日期"},
                                           {"L_TIME", "操作时间"},
                                           {"L_SERIAL_NO", "指令流程号"},
                                           {"L_DAILY_INSTRUCTION_NO", "指令序号"},
                                           {"L_INDEX_DAILY_MODIFY", "指令修改次序"},
                                           {"L_INSTRUCTION_NO", "预置指令序号"},
                                           {"L_INDEX_MODIFY_INSTRUCTION", "预置指令修改次序"},
                                           {"L_TRANSACT_OPERATOR", "操作员"},
                                           {"L_OPERATOR_NO", "交易员"},
                                           {"L_INSTRUCTION_FLAG", "业务说明"},
                                           {"VC_REFUSE_REASON", "操作原因"}};
    return t;
}

// Titles of one grid where they differ from the shared ones.
const QHash<QString, QString>& GridTitles(const QString& Grid)
{
    // The outer key is either a grid's object name or a kind shared by several grids: "confirm"
    // serves dbgrdhOutEntrust and dbgrdhOutDeal, "mortagage" the grids whose names end in
    // Mortagage. setupUi does that mapping before it asks, and the inner keys are upper-case field
    // names.
    static const QHash<QString, QHash<QString, QString>> t{
        {"dbgApproveFlow",
         {{"L_FUND_ID", "账户名称"},
          {"C_CONTROL_TYPE", "控制类型"},
          {"C_CONTROL_DIRECTION", "控制方向"},
          {"EN_REAL_VALUE", "实际值"},
          {"C_UNIT", "单位"},
          {"L_ORDER", "审批顺序"},
          {"VC_APPROVE_FLOW_NAME", "审批步骤名称"},
          {"VC_WORKGROUP_NAME", "审批组"},
          {"EN_APPROVE_LOWER", "审批区间"},
          {"C_APPROVE_RESULT", "审批状态"},
          {"L_APPROVE_OPERATOR", "审批人"},
          {"L_APPROVE_DATE", "审批日期"},
          {"L_APPROVE_TIME", "审批时间"}}},
        {"confirm",
         {{"L_CONFIRM_DATE", "成交日期"},
          {"L_TIME", "时间"},
          {"L_CONFIRM_NO", "执行确认号"},
          {"L_EXECCONFIRM_NO", "执行确认号"},
          {"L_FUND_ID", "账户名称"},
          {"L_BASECOMBI_ID", "单元名称"},
          {"VC_CODE", "证券代码"},
          {"VC_CODE_NAME", "证券名称"},
          {"EN_BALANCE", "金额"},
          {"EN_AMOUNT", "数量"},
          {"EN_PRICE", "价格"},
          {"EN_FEE", "费用"},
          {"C_EXCEED_FLAG", "巨额赎回标志"},
          {"C_FEE_DEAL_TYPE", "手续费处理方式"},
          {"VC_STOCKHOLDER_ID", "股东"},
          {"VC_SEAT_ID", "席位"},
          {"L_BUSIN_FLAG", "业务类别"},
          {"C_STATUS", "状态"},
          {"L_RIVAL_ID", "交易对手"},
          {"C_SETTLE_TYPE", "结算方式"},
          {"C_INVEST_TYPE", "转入投资类型"}}},
        {"DBGridEh1",
         {{"VC_DEAL_NO", "成交编号"},
          {"C_INVEST_TYPE", "投资类型"},
          {"EN_BALANCE", "成交数量"},
          {"EN_RATE", "回购利率(%)"},
          {"EN_FIRST_NET_PRICE", "净价价格"},
          {"EN_FIRST_FULL_PRICE", "全价价格"},
          {"EN_FIRST_CLEAR_BALANCE", "成交金额"},
          {"EN_SECOND_CLEAR_BALANCE", "到期清算额"},
          {"EN_SECOND_MATURE_YIELD", "到期收益率(%)"},
          {"L_FIRST_SETTLE_DATE", "首次交割日"},
          {"L_SECOND_SETTLE_DATE", "到期交割日"},
          {"L_HG_DAYS", "回购天数"},
          {"L_SETTLE_SPEED", "清算速度"},
          {"L_USE_DAYS", "实际占款天数"},
          {"C_FIRST_SETTLE_TYPE", "首次交割方式"},
          {"C_SECOND_SETTLE_TYPE", "到期交割方式"},
          {"C_STATUS", "状态"},
          {"L_TRADE_RIVAL_NO", "交易对手"},
          {"EN_FEE", "费用"}}},
        {"mortagage",
         {{"L_FUND_ID", "账户名称"},
          {"L_BASECOMBI_ID", "单元名称"},
          {"C_INVEST_TYPE", "投资类型"},
          {"VC_REPORT_CODE", "债券代码"},
          {"VC_STOCK_NAME", "债券名称"},
          {"EN_RATIO", "抵押比例(%)"},
          {"L_MORTAGAGE_AMOUNT", "抵押数量(张)"},
          {"C_TRUSTEE", "托管机构"}}},
    };
    // Kept static because the function returns a reference; a local empty table would be gone by
    // the time the caller looks into it.
    static const QHash<QString, QString> none;
    const auto it = t.constFind(Grid);
    return it == t.constEnd() ? none : *it;
}

// Raw text of one cell by row number, not of the current record. An unknown field or a row outside
// the dataset gives an empty text, so the display code can ask for helper columns that a given
// statement does not bring.
QString TextOf(TKwDataSet* Ds, int Row, const QString& Field)
{
    TKwField* f = Ds->FindField(Field);
    return f && Row >= 0 && Row < Ds->RecordCount() ? Ds->ValueAt(Row, f->Index()).toString() : QString();
}

double ValueOf(TKwDataSet* Ds, int Row, const char* Field)
{
    return TextOf(Ds, Row, QString::fromLatin1(Field)).toDouble();
}

// An empty number and "0" both stand for no counterparty and read N/A; otherwise the name is
// looked up, with the code as the fallback asked for.
QString TradeRivalName(const QString& No)
{
    if (No.trimmed().isEmpty() || No.trimmed() == QLatin1String("0"))
        return QStringLiteral("N/A");
    return TradeRivalName(No, TNameFallback::Code);
}

// Name of a business flag from the memory store. When the store is not there, or knows no name,
// the code itself is shown, so the cell is blank just for a blank code.
QString BusinFlagName(const QString& No)
{
    if (No.trimmed().isEmpty())
        return QString();
    QString name;
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    if (flags.get())
        flags->GetBusinFlagName(No.toInt(), name);
    return name.isEmpty() ? No : name;
}

// Turns an internal code into the security's name (Name true) or its report code. The confirmation
// grids select the same internal code under two column names and separate them here. Without the
// store, or for a code it does not hold, the internal code comes back. The cached texts are GBK
// bytes, hence the decoding.
QString StockField(const QString& InterCode, bool Name)
{
    if (InterCode.trimmed().isEmpty())
        return QString();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode.trimmed()) : nullptr;
    if (!s)
        return InterCode;
    return GbkDecode(QByteArrayView(Name ? s->Name : s->ReportCode));
}

// Values other than "1" and "2", the empty one included, read 无.
QString ExceedText(const QString& V)
{
    return V == QLatin1String("1")   ? QStringLiteral("撤销")
           : V == QLatin1String("2") ? QStringLiteral("顺延")
                                     : QStringLiteral("无");
}

// "0" is answered here as 混合; other values go to the dictionary.
QString InvestTypeText(const QString& V)
{
    return V == QLatin1String("0") ? QStringLiteral("混合") : DictText(40351, V);
}

// The instruction's second settlement date and type: none for directions "3"/"4" and class "D".
QString SecondSettleDateText(const QString& V, const QString& Direction, const QString& BusinClass)
{
    if (Direction == QLatin1String("3"))
        return QStringLiteral("N/A");
    if (Direction != QLatin1String("4") && BusinClass != QLatin1String("D") && V.toDouble() != 0)
        return FormatIntDateText(V);
    return QStringLiteral("N/A");
}

// The list's icon columns and the detail grids' (field in upper case).
bool IsBarField(const QString& Upper)
{
    // Fields the delegate may draw as a progress bar. In the list all three are bars; in a detail
    // grid just EN_ENTRUST_DEAL_RATIO is one, and the delegate makes that distinction.
    return IsField(Upper, "EN_ENTRUST_DEAL_RATIO") || IsField(Upper, "EN_TOTALENTRUST_RATIO") ||
           IsField(Upper, "EN_TOTALDEAL_RATIO");
}

// The window's own texts in every cell, and the hint over a status cell.
TDataGridModel* QryModel(TKwDataSet* DataSet, TfrmInstrQry* Form, QObject* Parent)
{
    // Ties a dataset to the form: the model asks the form for the words of a cell and for its
    // hint. The two hooks keep plain pointers to the dataset and the form, so the model must not
    // be used after either is gone. Since DisplayText returns a text in each case, an empty one
    // included, the hook does not fall back to the model's default.
    auto* m = new TDataGridModel(DataSet, Parent);
    m->Text = [DataSet, Form](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return Form->DisplayText(DataSet, Row, Field);
    };
    m->Hint = [DataSet, Form](int Row, const QString& Field) { return Form->HintText(DataSet, Row, Field); };
    return m;
}

// Icons, progress bars (clipped to their cell), the highlight of the current row and the
// grey text of cancelled instructions.
class TQryDelegate : public QStyledItemDelegate {
public:
    // List tells the instruction list from the detail grids: it turns on the grey text of
    // cancelled rows, the two single-ratio bars and the plain painting while the form is busy.
    TQryDelegate(TfrmInstrQry* Form, QTableView* Grid, bool List)
        : QStyledItemDelegate(Grid), form_(Form), grid_(Grid), list_(List)
    {
    }
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The model is cast without a check, so the delegate belongs on grids whose model is a
        // TKwDataSetModel, as setupUi gives them. The model's column number is used as the
        // dataset's field number.
        auto* model = static_cast<TKwDataSetModel*>(grid_->model());
        TKwDataSet* ds = model ? model->DataSet() : nullptr;
        // While the list's rows are being replaced, its cells are drawn by the base class and the
        // row lookups below are left out. The same path serves a closed dataset and a column
        // beyond its fields.
        if ((list_ && form_->FBusy) || !ds || !ds->Active() || Index.column() >= ds->FieldCount()) {
            QStyledItemDelegate::paint(P, Option, Index);
            return;
        }
        const QString name = ds->Fields(Index.column()).FieldName();
        const QString field = name.toUpper();
        QStyleOptionViewItem opt(Option);
        // Focus counts like selection, so the current cell keeps the highlight when its row is not
        // selected.
        const bool selected = Option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // Centres a 16-pixel band in the row for icons and bars. A row of 24 pixels gives d = 4
        // and a band of 16; a row of 21 gives d = 2 after integer division and a band of 17.
        const int d = (opt.rect.height() - 16) / 2;
        const QRect band(opt.rect.left(), opt.rect.top() + d, opt.rect.width(), opt.rect.height() - 2 * d);
        P->save();
        P->setClipRect(opt.rect);
        // The selected state is taken out of the option after the fill; left in, the base class
        // would paint the palette's selection over the highlight. The background brush carries the
        // colour to the base class for ordinary text cells.
        if (selected) {
            P->fillRect(opt.rect, kHighlight);
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = kHighlight;
        }
        // Status columns show a skin image chosen by the raw code of the cell, not by its display
        // text. A code without an image key leaves the cell with its background alone.
        if (const char* kind = IconKind(field)) {
            if (!selected)
                P->fillRect(opt.rect, opt.backgroundBrush.style() != Qt::NoBrush ? opt.backgroundBrush : opt.palette.base());
            QString key, text;
            GetStatusIconText(QString::fromLatin1(kind), TextOf(ds, Index.row(), name), key, text);
            if (!key.isEmpty())
                DrawSkinImage(key.toLatin1().constData(), opt.rect.left(), band.top(), P);
        } else if (IsBarField(field) && (list_ || IsField(field, "EN_ENTRUST_DEAL_RATIO"))) {
            // With no records there is nothing to read a ratio from, so the cell stays empty.
            if (ds->RecordCount() > 0)
                PaintBar(P, ds, Index.row(), field, band, !selected);
        } else {
            // Status "3" is the cancelled state, the same code the filter of the 显示已撤销 box asks
            // for. Colour and palette are changed on the local copy of the option, so other rows
            // are not touched.
            if (list_ && TextOf(ds, Index.row(), QStringLiteral("C_INSTRUCTION_STATUS")) == QLatin1String("3"))
                opt.palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Dark));
            QStyledItemDelegate::paint(P, opt, Index);
        }
        P->restore();
    }

private:
    // Draws a progress bar in one of three ways. The list reads ready ratios held as fractions of
    // 1; the entrust tab reads EN_DEAL_RATIO, which its statement already gives in percent; the
    // securities tab works both percentages out from the row's amounts. Hence the division by 100
    // in two branches and not in the list's.
    void PaintBar(QPainter* P, TKwDataSet* Ds, int Row, const QString& Field, const QRect& Band, bool Fill) const
    {
        const int w = Band.width();
        // Cuts the decimals off. The list branches add 0.5 first and so round: 0.426 becomes 42.6
        // + 0.5 = 43.1 and reads 43%. The detail branches pass the percentage as it is, so 42.6
        // reads 42%.
        const auto pct = [](double R) { return FormatFloatMask(std::trunc(R), u"#,##0") + QLatin1Char('%'); };
        QString left, right;
        std::vector<std::pair<const char*, int>> segments;
        if (list_) {
            const double entrust = ValueOf(Ds, Row, "EN_TOTALENTRUST_RATIO");
            const double deal = ValueOf(Ds, Row, "EN_TOTALDEAL_RATIO");
            // Two stacked segments: the dealt part, then what is entrusted beyond it. With a width
            // of 120, deal 0.5 and entrust 0.8 they are 60 and 36 pixels, and the last 24 are
            // filled with the empty-bar image below.
            if (IsField(Field, "EN_ENTRUST_DEAL_RATIO")) {
                segments = {{"png.ins.ratioentr", int(std::trunc(deal * w))},
                            {"png.ins.ratiodeal", int(std::trunc((entrust - deal) * w))}};
                left = pct(deal * 100 + 0.5);
                right = pct(entrust * 100 + 0.5);
            } else {
                if (Fill)
                    P->fillRect(Band.adjusted(0, -Band.top() + P->clipBoundingRect().top(), 0, 0), P->background());
                const bool e = IsField(Field, "EN_TOTALENTRUST_RATIO");
                const double r = e ? entrust : deal;
                segments = {{e ? "png.ins.ratiodeal" : "png.ins.ratioentr", int(std::trunc(r * w))}};
                left = pct(r * 100 + 0.5);
            }
        } else if (Ds->FindField(QStringLiteral("EN_DEAL_RATIO"))) {
            // One segment, since an entrust has just its own deal progress. At 25 percent and a
            // width of 80 it is 25 * 80 / 100 = 20 pixels.
            const double deal = ValueOf(Ds, Row, "EN_DEAL_RATIO");
            segments = {{"png.ins.ratioentr", int(std::trunc(deal * w / 100))}};
            left = pct(deal);
        } else {
            // An instruction amount of 0 gives 0 percent through SafeDivide's default. With an
            // amount of 1000, entrusted 800 and dealt 500 the percentages are 80 and 50, and the
            // second segment covers the 30 between them.
            const double amount = ValueOf(Ds, Row, "L_AMOUNT");
            const double e = SafeDivide(ValueOf(Ds, Row, "L_TOTAL_ENTRUST_AMOUNT"), amount, 0) * 100;
            const double d = SafeDivide(ValueOf(Ds, Row, "L_TOTAL_DEAL_AMOUNT"), amount, 0) * 100;
            segments = {{"png.ins.ratioentr", int(std::trunc(d * w / 100))},
                        {"png.ins.ratiodeal", int(std::trunc((e - d) * w / 100))}};
            left = pct(d);
            right = pct(e);
        }
        // Over-executed instructions would run past the cell: every segment stays inside it.
        int x = Band.left();
        // The first segment is stretched over its width, the following ones are tiled.
        bool first = true;
        for (const auto& [key, width] : segments) {
            // QRect::right() is the last pixel inside the band, so right() + 1 - x is the room
            // left. In a band of 100 pixels a deal ratio of 1.2 asks for 120 and gets 100, and the
            // next segment then gets 0. A negative width, when more is dealt than entrusted, is
            // raised to 0. As x is moved on by the cut width, the upper bound cannot fall below 0.
            const int cut = std::clamp(width, 0, Band.right() + 1 - x);
            const QRect r(x, Band.top(), cut, Band.height());
            if (cut > 0) {
                if (first)
                    StretchDrawSkinImage(key, P, r);
                else
                    DrawSkinImageTiled(key, P, r);
            }
            first = false;
            x += cut;
        }
        if (x <= Band.right())
            DrawSkinImageTiled("png.ins.rationone", P, QRect(x, Band.top(), Band.right() + 1 - x, Band.height()));
        // The percentages go over the bar, so the painter's text background is made transparent
        // for them and set opaque again afterwards. The dealt figure takes the first 25 pixels,
        // the entrusted one the last 25.
        P->setBackgroundMode(Qt::TransparentMode);
        P->drawText(QRect(Band.left(), Band.top(), 25, Band.height()), Qt::AlignLeft | Qt::AlignVCenter, left);
        if (!right.isEmpty())
            P->drawText(QRect(Band.right() - 24, Band.top(), 25, Band.height()), Qt::AlignLeft | Qt::AlignVCenter, right);
        P->setBackgroundMode(Qt::OpaqueMode);
    }

    TfrmInstrQry* form_;
    QTableView* grid_;
    bool list_;
};

// Built anew for each grid, so the colour of the even rows is that of the application palette at
// that moment.
TDataGridOptions GridOptions()
{
    return {.mouseTracking = true, .evenRowColour = QApplication::palette().color(QPalette::Button)};
}

// The count under CountField, the sums of balances by Mask and of share amounts whole, as their
// cells read.
void Footers(QTableView* Grid, const char* CountField, std::initializer_list<const char*> Amounts,
             std::initializer_list<const char*> Sums, const char* Mask)
{
    // Settings live in the features object of the grid and take effect with ApplyFooter at the
    // end; a caller that adds footers later has to apply them again, as setupUi does for the list.
    TDBGridEhFeatures* f = TDBGridEhFeatures::Of(Grid);
    f->FooterRowCount = 1;
    f->SetColumnFooter(QString::fromLatin1(CountField), {TFooterValueType::fvtCount, QStringLiteral("0条"), {}});
    for (const char* s : Amounts)
        f->SetColumnFooter(QString::fromLatin1(s), {TFooterValueType::fvtSum, QStringLiteral("#,##0"), {}});
    for (const char* s : Sums)
        f->SetColumnFooter(QString::fromLatin1(s), {TFooterValueType::fvtSum, QString::fromLatin1(Mask), {}});
    f->ApplyFooter();
}

// A price with its security's decimals; three where the cache knows no step for it, as the
// instruction windows show it.
QString RowPriceText(TKwDataSet* Ds, int Row, const QString& V)
{
    // An empty price stays empty instead of becoming a zero with decimals.
    if (V.trimmed().isEmpty())
        return V;
    // The step is looked up by internal code, market and report code, read from the same row.
    // Statements whose prices go through here therefore select all three, even where the columns
    // are hidden afterwards. A negative result means that no step is known.
    const int decimals = RowPriceDecimals(TextOf(Ds, Row, QStringLiteral("VC_INTER_CODE")),
                                          TextOf(Ds, Row, QStringLiteral("C_MARKET_NO")),
                                          TextOf(Ds, Row, QStringLiteral("VC_REPORT_CODE")));
    return decimals < 0 ? Mask(V, "#,##0.000") : PriceTextWithDecimals(V.toDouble(), decimals);
}

// A field name the advanced dialog writes: a column, or its "instr" shapes over one.
bool IsDialogFieldName(const QString& Name)
{
    // The name is put into the condition as it stands, so it has to match one of three shapes over
    // its whole length: a plain column, instr('list', ','||COLUMN||',') for a column in a list, or
    // instr(COLUMN, 'text') for a text within a column. The quoted parts accept a quote just when
    // it is doubled.
    static const QRegularExpression column(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    static const QRegularExpression inList(
        QStringLiteral(R"(^instr\('(?:[^']|'')*'\s*,\s*','\|\|[A-Za-z_][A-Za-z0-9_]*\|\|','\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression contains(
        QStringLiteral(R"(^instr\(\s*[A-Za-z_][A-Za-z0-9_]*\s*,\s*'(?:[^']|'')*'\s*\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString n = Name.trimmed();
    return column.match(n).hasMatch() || inList.match(n).hasMatch() || contains.match(n).hasMatch();
}

// Compares the trimmed operator in upper case, so "like" passes. IN is not in the list:
// BuildInstrQryCondition tests for it separately, because its value has another form.
bool IsDialogOperator(const QString& Op)
{
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">"),   QStringLiteral("<"),
                                 QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("LIKE")};
    return ops.contains(Op.trimmed().toUpper());
}

// "(a, 'b', ...)" as the dialog writes an IN list: numbers and quoted texts only.
bool IsInList(const QString& Value)
{
    // Needs at least one item: "(1, 'a''b', -2.5)" passes, "()" and "(abc)" do not. The value of
    // an IN row is written unquoted, so this check stands in place of the quoting.
    static const QRegularExpression list(QStringLiteral(
        R"(^\s*\(\s*(?:'(?:[^']|'')*'|-?[0-9]+(?:\.[0-9]+)?)(?:\s*,\s*(?:'(?:[^']|'')*'|-?[0-9]+(?:\.[0-9]+)?))*\s*\)\s*$)"));
    return list.match(Value).hasMatch();
}

// Makes an SQL text literal by doubling inner quotes: a'b becomes 'a''b'. Number values are quoted
// too when they come from a dialog row with another operator than IN.
QString QuoteValue(const QString& V)
{
    QString q = V;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

}  // namespace

// ---------------------------------------------------------------- texts without a window

QString BuildInstrQryFilter(const TInstrQryBoxes& B)
{
    // Grows the dataset filter box by box. The three execution boxes are joined by "or", wrapped
    // and tied to the live states '1' and '7'; the cancelled, refused and modified boxes widen the
    // result by further "or" terms outside that wrapping.
    QString t;
    if (B.UnDeal)
        t += QStringLiteral("or (C_ENTRUST_EXECUTE_STATUS<>'3')");
    if (B.EntrustCompleted)
        t += QStringLiteral("or (C_ENTRUST_EXECUTE_STATUS='3')");
    if (B.DealCompleted)
        t += QStringLiteral("or (C_DEAL_EXECUTE_STATUS='3')");
    if (!t.isEmpty()) {
        // Cuts the leading "or" off. The test for a further lower-case "or" then finds out whether
        // two or more boxes are on, as the field names are in upper case. With UnDeal alone the
        // text becomes ( (C_ENTRUST_EXECUTE_STATUS<>'3') and (C_INSTRUCTION_STATUS in ('1','7'))
        // ); with two boxes the pair gets its own brackets, so that "and" does not bind to the
        // last term alone.
        t = t.mid(2);
        if (t.contains(QLatin1String("or")))
            t = QLatin1Char('(') + t + QLatin1Char(')');
        t = QLatin1Char('(') + t + QStringLiteral(" and (C_INSTRUCTION_STATUS in ('1','7')) )");
    }
    // The first term to arrive must not start with "or", hence the two forms. These states are
    // added beside the live ones: UnDeal with Canceled lists live instructions not fully entrusted
    // and the cancelled ones as well.
    if (B.Canceled)
        t += t.isEmpty() ? QStringLiteral(" (C_INSTRUCTION_STATUS='3')") : QStringLiteral(" or (C_INSTRUCTION_STATUS='3')");
    if (B.Refused)
        t += t.isEmpty() ? QStringLiteral(" (C_INSTRUCTION_STATUS in ('5','6'))")
                         : QStringLiteral(" or (C_INSTRUCTION_STATUS in ('5','6') )");
    // The else branch is the default for no box at all: states '1' and '7'. The result is thus not
    // empty, whatever the boxes.
    if (B.Updated)
        t += t.isEmpty() ? QStringLiteral(" (C_INSTRUCTION_STATUS='2')") : QStringLiteral(" or (C_INSTRUCTION_STATUS='2')");
    else if (t.isEmpty())
        t = QStringLiteral(" (C_INSTRUCTION_STATUS in ('1','7'))");
    return t;
}

// Turns the rows of the advanced dialog into one SQL condition, starting from (1=1) so that each
// term can begin with "and". Rows that do not have the expected form raise an error instead of
// being dropped. Today is a date as a whole number, the form in which the date fields are
// compared.
QString BuildInstrQryCondition(const TConditionRows& Rows, int Today, bool& History)
{
    // Collected in a local and handed out at the end, so an error half-way leaves the caller's
    // History as it was.
    bool history = false, dated = false;
    QString text = QStringLiteral(" (1=1) ");
    for (const TConditionRow& r : Rows) {
        const QString name = r.fieldname.trimmed();
        const QString upper = name.toUpper();
        // The date rows are not written as they stand: both turn into a test on L_DATE or
        // L_END_DATE, with >= for the begin and <= for the end.
        if (upper == QLatin1String("L_BEGIN_DATE") || upper == QLatin1String("L_END_DATE")) {
            bool ok = false;
            const int v = r.fieldvalue.trimmed().toInt(&ok);
            if (!ok)
                throw KwError(QStringLiteral("'%1' is not a valid integer value").arg(r.fieldvalue));
            // A bound matters only when it lies before today; it then also asks for the history
            // tables. A begin date of last week with an end date of today gives the >= term alone,
            // since the end bound is passed over.
            if (v < Today) {
                history = true;
                dated = true;
                const char* op = upper == QLatin1String("L_BEGIN_DATE") ? ">=" : "<=";
                text += QStringLiteral(" and (L_DATE %1 %2 or L_END_DATE %1 %2)").arg(QLatin1String(op)).arg(v);
            }
            continue;
        }
        // A condition on the unit is passed over without an error.
        if (upper == QLatin1String("L_ASSET_ID"))
            continue;
        // Name, operator and value are checked before a word of them goes into the text. IN takes
        // the list form, other operators take a quoted value.
        const QString op = r.fieldtype.trimmed();
        const bool in = op.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0;
        if (!IsDialogFieldName(name) || (!in && !IsDialogOperator(op)) || (in && !IsInList(r.fieldvalue)))
            throw KwError(QStringLiteral("查询条件[%1 %2]无效").arg(name, op));
        // Examples: VC_REPORT_CODE, = and 600000 give VC_REPORT_CODE='600000'; L_FUND_ID, IN and
        // (1,2) give L_FUND_ID IN (1,2).
        const QString value = in ? QLatin1Char(' ') + r.fieldvalue.trimmed() : QuoteValue(r.fieldvalue);
        const QString term = name + (in ? QStringLiteral(" IN") : op) + value;
        // Applies to the instr list form over C_MARKET_NO when the list holds market 1 or 2:
        // instructions whose market is stored as 混合 are then let in too. The brackets keep the
        // added "or" from reaching the other terms.
        if (upper.contains(QLatin1String("C_MARKET_NO")) &&
            (upper.contains(QLatin1String(",1,")) || upper.contains(QLatin1String(",2,"))))
            text += QStringLiteral(" and ( ") + term + QStringLiteral("  or C_MARKET_NO = '混合' ) ");
        else
            text += QStringLiteral(" and ") + term + QLatin1Char(' ');
    }
    // Without a bound before today the list is held to the current day, by its date or its end
    // date. A begin date of today or later ends here as well, as it set no dated flag.
    if (!dated)
        text += QStringLiteral(" and (L_DATE = %1 or L_END_DATE = %1)").arg(Today);
    History = history;
    return text;
}

// A detail edit holds its 12-px line in the skin's frame: 21 px, 2 px apart.
constexpr int kDetailEditHeight = 21;
// With the 21-pixel edit the rows lie 23 pixels apart.
constexpr int kDetailRowStep = kDetailEditHeight + 2;

// Lays edits of the given widths out in rows of five cells, 200 pixels apart from 94 on, and
// returns the left and top of each edit in input order. LastTop tells the caller how high the
// panel must be; with no widths it is 8.
std::vector<TDetailPlace> ArrangeDetailCells(const std::vector<int>& Widths, int& LastTop)
{
    std::vector<TDetailPlace> out;
    int top = 8, cell = 0;
    for (int w : Widths) {
        // A wide edit takes two cells and cannot start in the fifth. Five narrow edits go to 94,
        // 294, 494, 694 and 894 at top 8, and a sixth to 94 at top 31. A wide one in the fourth
        // cell runs from 694 to 994, the same right edge as a narrow one in the fifth.
        const bool wide = w > 200;
        if (cell > 4 || (cell == 4 && wide)) {
            cell = 0;
            top += kDetailRowStep;
        }
        out.push_back({94 + 200 * cell, top});
        cell += wide ? 2 : 1;
    }
    LastTop = top;
    return out;
}

// Books a change of the entrusted amount, negative for a withdrawal, and derives the open amount,
// ratio and status from the new total. With an amount of 1000, 300 entrusted and a change of 200
// it yields 500 open, a ratio of 0.5 and status "2". Withdrawing those 500 leads back to status
// "1". The deal fields are left as they are.
void ApplyEntrustChange(TInstrProgress& R, double AmountDelta, double BalanceDelta)
{
    R.Entrusted += AmountDelta;
    R.EntrustBalance += BalanceDelta;
    R.UndoEntrust = R.Amount - R.Entrusted;
    R.EntrustRatio = SafeDivide(R.Entrusted, R.Amount, 0);
    // Reaching the amount or passing it both give "3": 1200 entrusted of 1000 is complete, with
    // -200 open and a ratio of 1.2.
    R.EntrustStatus = R.Entrusted == 0         ? QStringLiteral("1")
                      : R.Amount > R.Entrusted ? QStringLiteral("2")
                                               : QStringLiteral("3");
}

// Books one deal. The average comes from the summed balance, not from averaging prices: 100 at 10
// and 300 at 12 give 4600 over 400, so 11.5. The amount dealt is compared with 0 by FloatEqual,
// and the entrust fields are left alone.
void ApplyDealChange(TInstrProgress& R, double DealAmount, double DealPrice)
{
    R.Dealt += DealAmount;
    R.DealBalance += DealAmount * DealPrice;
    R.AvgPrice = SafeDivide(R.DealBalance, R.Dealt, 0);
    R.UndoDeal = R.Amount - R.Dealt;
    R.DealRatio = SafeDivide(R.Dealt, R.Amount, 0);
    R.DealStatus = FloatEqual(R.Dealt, 0) ? QStringLiteral("1")
                   : R.Amount > R.Dealt   ? QStringLiteral("2")
                                          : QStringLiteral("3");
}

// ---------------------------------------------------------------- the window

TfrmInstrQry::TfrmInstrQry(QWidget* Owner) : TKwForm(Owner)
{
    // Builds the widgets, datasets and connections first, as the rest of the constructor reads
    // them. FCurrentInstrNo "0" stands for no remembered instruction, and FCondition " 1=1 " marks
    // the first query for RunListQuery.
    setupUi();
    FClosing = false;
    FBusy = false;
    FCurrentInstrNo = QStringLiteral("0");
    FCondition = QStringLiteral(" 1=1 ");
    pgDetail->SetActivePage(tbsInstrDetail);
    // The saved layout comes before the hiding below; the other way round it could bring columns
    // back that the system settings rule out.
    RestoreGridLayout(dbgdInstrInfo, QStringLiteral("querydesk"), QStringLiteral("TfrmInstrMgnt_dbgdInstrInfo"));
    auto* features = TDBGridEhFeatures::Of(dbgdInstrInfo);
    // Hides a list column for good: out of the grid now, out of the column chooser, and in
    // hiddenFields_, so that the DataSetChanged handler hides it again when the dataset opens.
    const auto hideList = [&](const char* Field) {
        hiddenFields_.insert(QString::fromLatin1(Field).toUpper());
        if (TKwField* f = kwqryInstrInfo->FindField(QString::fromLatin1(Field)))
            dbgdInstrInfo->setColumnHidden(f->Index(), true);
        features->SetSelectVisible(QString::fromLatin1(Field), false);
    };
    // In account mode 1 there are no units to show: the column goes, and the price mode and
    // security edits move up into the place of the unit edit. The moves hold until
    // ArrangeDetailEdits runs next, which leaves hidden cells out and places the others in table
    // order.
    if (GetCompanyAccountMode() == 1) {
        hideList("L_ASSET_ID");
        QWidget* price = edits_.value(QStringLiteral("ledtPriceMode"))->parentWidget();
        QWidget* stock = edits_.value(QStringLiteral("ledtStockName"))->parentWidget();
        QWidget* combi = edits_.value(QStringLiteral("ledtCombiName"))->parentWidget();
        price->move(stock->x(), price->y());
        stock->move(combi->x(), stock->y());
        combi->hide();
    }
    // The end date, column and edit, shows just when parameter 60513 is on.
    if (!GetSystemParameter(60513, 0).toBool()) {
        hideList("L_END_DATE");
        edits_.value(QStringLiteral("ledtEndDate"))->parentWidget()->hide();
    }
    // With parameter 70014 off the distribution status and the refused box both go, and the hint
    // text beside the boxes no longer speaks of refused instructions.
    if (!GetSystemParameter(70014, 0).toBool()) {
        hideList("C_DISPENSE_STATUS");
        chkListRefused->hide();
        edits_.value(QStringLiteral("ledtDispenseStatus"))->parentWidget()->hide();
        Label1->setText(QStringLiteral("-->不勾选则默认显示所有非撤销指令"));
    }
    // The subscription object must exist with its handler before the three message types are asked
    // for. Action "0" subscribes; the destructor sends "1" for the same types.
    sbscrbIns = std::make_unique<TSubscribe>(this);
    sbscrbIns->OnReceive = [this](const QString& Type, const QString&, TBizUnpacker* Body) { sbscrbInsReceive(Type, Body); };
    for (const QLatin1StringView t : {pushes::kInstrEntrust, pushes::kInstrWithdraw, pushes::kInstrDeal})
        SetInstrSubscription(QString(t), QStringLiteral("0"));
    // The business classes that have an approval flow, as one text; RefreshDetail looks a class up
    // in it by substring.
    FApproveClasses = GetSysParameterText(70010, QString());
    hideList("DEALDIVFUND");
    hideList("BALANCEDIVFUND");
    // The dialog is held as a replaceable function. ShowAdvancedQuery takes -1 from it as
    // cancelled.
    FAdvQueryProc = [](const QString& Title, TConditionPacket& Condition, int Options, const QString& Class) {
        return instructions::mgnt::ShowInstrAdvQuery(Title, Condition, Options, Class);
    };
    // The list loads at once. A failing query is told in a message and the window still opens,
    // whereas an exception leaving the constructor would undo it.
    try {
        btnQueryClick();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

TfrmInstrQry::~TfrmInstrQry()
{
    // Set before anything is closed, so that dsBankDealDataChange, which is connected to the bank
    // deals' dataset, does no more work during the closing.
    FClosing = true;
    // An exception may not leave a destructor, so a failure in saving or unsubscribing goes to the
    // log. The statements after the one that failed are skipped, but the datasets below are still
    // closed.
    try {
        SaveFilterOptions();
        for (const QLatin1StringView t : {pushes::kInstrEntrust, pushes::kInstrWithdraw, pushes::kInstrDeal})
            SetInstrSubscription(QString(t), QStringLiteral("1"));
        SaveGridLayout(dbgdInstrInfo, QStringLiteral("querydesk"), QStringLiteral("TfrmInstrMgnt_dbgdInstrInfo"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // Closed while the edits and grids still exist: the signals of the list reach
    // CurrentRowChanged, which clears the edits, and the child widgets go later with the base
    // class.
    kwqryInstrInfo->Close();
    CloseDetailDatasets();
}

void TfrmInstrQry::setupUi()
{
    setObjectName(QStringLiteral("frmInstrQry"));
    SetCaption(QStringLiteral("指令查询"));
    resize(1100, 700);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlInstrOption = new TPanel(Client());
    pnlInstrOption->setObjectName(QStringLiteral("pnlInstrOption"));
    auto* optRow = new QHBoxLayout(pnlInstrOption);
    optRow->setContentsMargins(4, 2, 4, 2);
    optRow->setSpacing(4);
    // Makes one filter box. The handler hangs on clicked, which setChecked does not raise, so
    // LoadFilterOptions has to reapply the filter itself.
    const auto box = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), pnlInstrOption);
        c->setObjectName(QString::fromLatin1(Name));
        optRow->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, [this] { ReapplyStatusFilter(); });
        return c;
    };
    chkListUnDeal = box("chkListUnDeal", "显示委托未完成");
    chkListEntrustCompleted = box("chkListEntrustCompleted", "显示委托完成");
    chkListDealCompleted = box("chkListDealCompleted", "显示成交完成");
    chkListRefused = box("chkListRefused", "显示已拒绝");
    chkListCanceled = box("chkListCanceled", "显示已撤销");
    chkListUpdated = box("chkListUpdated", "显示已修改");
    Label1 = new QLabel(QStringLiteral("-->不勾选则默认显示所有非拒绝非撤销指令"), pnlInstrOption);
    Label1->setObjectName(QStringLiteral("Label1"));
    optRow->addWidget(Label1);
    optRow->addStretch();
    outer->addWidget(pnlInstrOption);

    splRight = new QSplitter(Qt::Vertical, Client());
    splRight->setObjectName(QStringLiteral("splRight"));
    outer->addWidget(splRight, 1);

    kwqryInstrInfo = new TKWQuery(this);
    kwqryInstrInfo->setObjectName(QStringLiteral("kwqryInstrInfo"));
    kwqryInstrInfo_his = new TKWQuery(this);
    kwqryInstrInfo_his->setObjectName(QStringLiteral("kwqryInstrInfo_his"));
    // Both lists get the same field table; MergeHistoryRows pairs their columns by name and finds
    // a source for them that way.
    for (TKWQuery* q : {kwqryInstrInfo, kwqryInstrInfo_his}) {
        q->SetCheckFieldExist(false);
        for (const TDataGridColumn& f : kListFields)
            q->AddField(QString::fromLatin1(f.field), f.type, f.size);
    }
    dsInstrInfo = QryModel(kwqryInstrInfo, this, this);
    // The list and its sums in a pane of their own: the sums go below the rows, where laid over
    // the list they hid its last row (the current one, when it was the last in sight).
    auto* listPane = new QWidget(splRight);
    listPane->setObjectName(QStringLiteral("pnlInstrList"));
    auto* listRows = new QVBoxLayout(listPane);
    listRows->setContentsMargins(0, 0, 0, 0);
    listRows->setSpacing(0);
    dbgdInstrInfo = MakeDataGrid(listPane, QStringLiteral("dbgdInstrInfo"), GridOptions());
    listRows->addWidget(dbgdInstrInfo);
    dbgdInstrInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgdInstrInfo->setSortingEnabled(true);
    // setModel gives the view a new selection model, so the currentRowChanged connection further
    // down has to come after this line.
    dbgdInstrInfo->setModel(dsInstrInfo);
    dbgdInstrInfo->setItemDelegate(new TQryDelegate(this, dbgdInstrInfo, true));
    auto* features = TDBGridEhFeatures::Of(dbgdInstrInfo);
    // Column numbers follow the field table here, since the fields were added in its order. After
    // a reply has been opened, the DataSetChanged handler below works by name instead.
    for (int i = 0; i < int(std::size(kListFields)); ++i) {
        const QString name = QString::fromLatin1(kListFields[i].field).toUpper();
        dsInstrInfo->setHeaderData(i, Qt::Horizontal, ListTitle(kListFields[i]));
        if (StartsHidden(name)) {
            hiddenFields_.insert(name);
            dbgdInstrInfo->setColumnHidden(i, true);
            features->SetSelectVisible(name, false);
            features->SetPrintVisible(name, false);
        }
    }
    Footers(dbgdInstrInfo, "L_DAILY_INSTRUCTION_NO", {"L_AMOUNT"},
            {"EN_BALANCE", "EN_TOTALENTRUST_BALANCE", "EN_TOTALDEAL_BALANCE", "EN_BALANCE1"}, "###,##0.00");
    // Four amounts with a mask of their own are added after Footers has already applied the
    // footer, hence the second ApplyFooter.
    for (const char* f : {"L_TOTAL_ENTRUST_AMOUNT", "L_TOTAL_DEAL_AMOUNT", "UNDOENTRUSTAMOUNT", "UNDODEALAMOUNT"})
        features->SetColumnFooter(QString::fromLatin1(f), {TFooterValueType::fvtSum, QStringLiteral("###,##0"), {}});
    features->ApplyFooter();
    splRight->addWidget(listPane);

    pnlDetail = new TPanel(splRight);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* detailBox = new QVBoxLayout(pnlDetail);
    detailBox->setContentsMargins(0, 0, 0, 0);
    pgDetail = new TPageControl(pnlDetail);
    pgDetail->setObjectName(QStringLiteral("pgDetail"));
    detailBox->addWidget(pgDetail);
    splRight->addWidget(pnlDetail);
    // Spare height goes to the list and the detail in the proportion 3 to 2.
    splRight->setStretchFactor(0, 3);
    splRight->setStretchFactor(1, 2);

    tbsInstrDetail = pgDetail->AddPage(QStringLiteral("指令明细"), QStringLiteral("tbsInstrDetail"));
    BuildDetailPage();
    const auto page = [&](const char* Caption, const char* Name) {
        return pgDetail->AddPage(QString::fromUtf8(Caption), QString::fromLatin1(Name));
    };
    tbsInstrStock = page("指令证券", "tbsInstrStock");
    tbsInstrEntrust = page("指令委托", "tbsInstrEntrust");
    tsBankReal = page("指令成交", "tsBankReal");
    tsOutReal = page("指令成交", "tsOutReal");
    tbsInstrDeal = page("指令成交", "tbsInstrDeal");
    tbsInstrRisk = page("触犯风控", "tbsInstrRisk");
    tsInstrFlow = page("指令流程", "tsInstrFlow");
    tsApproveFlow = page("流程审批", "tsApproveFlow");
    tbsOutEntrust = page("指令执行", "tbsOutEntrust");
    tsInstrMortagage = page("抵押债券", "tsInstrMortagage");

    // Makes the dataset, grid, model and delegate of one detail tab and returns the first two
    // through the references. Into is for the bank deal tab, which holds two grids: the grid goes
    // into that layout instead of a new one on the page. The datasets stay closed until the tab is
    // opened.
    const auto detail = [&](TTabSheet* Page, const char* QueryName, const char* GridName, TKWQuery*& Query,
                            QTableView*& Grid, const char* Hint, QLayout* Into = nullptr) {
        Query = new TKWQuery(this);
        Query->setObjectName(QString::fromLatin1(QueryName));
        Grid = MakeDataGrid(Page, QString::fromLatin1(GridName), GridOptions());
        Grid->setModel(QryModel(Query, this, Grid));
        Grid->setItemDelegate(new TQryDelegate(this, Grid, false));
        if (Hint)
            Grid->setToolTip(QString::fromUtf8(Hint));
        if (Into) {
            Into->addWidget(Grid);
        } else {
            auto* l = new QVBoxLayout(Page);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(Grid);
        }
        const QString gridName = QString::fromLatin1(GridName);
        // The titles follow each open, since the statements bring their own fields.
        connect(Query, &TKwDataSet::DataSetChanged, Grid, [Query, Grid, gridName] {
            auto* m = static_cast<TKwDataSetModel*>(Grid->model());
            // Maps the grid to the key of its own titles: dbgrdhOutDeal becomes "confirm",
            // dbgdDealMortagage becomes "mortagage", and other grids use their object name. An own
            // title wins over the shared one.
            const QString kind = gridName == QLatin1String("dbgrdhOutEntrust") || gridName == QLatin1String("dbgrdhOutDeal")
                                     ? QStringLiteral("confirm")
                                 : gridName.endsWith(QLatin1String("Mortagage")) ? QStringLiteral("mortagage")
                                                                                 : gridName;
            for (int c = 0; Query->Active() && c < Query->FieldCount(); ++c) {
                const QString name = Query->Fields(c).FieldName().toUpper();
                const QString own = GridTitles(kind).value(name);
                const QString title = own.isEmpty() ? DetailTitles().value(name) : own;
                if (!title.isEmpty())
                    m->setHeaderData(c, Qt::Horizontal, title);
            }
        });
    };
    detail(tbsInstrStock, "kwqryInstrStocks", "dbgdStocks", kwqryInstrStocks, dbgdStocks,
           "委:委托执行状态、成:成交执行状态");
    detail(tbsInstrEntrust, "kwqryInstrEntrust", "dbgdEntrust", kwqryInstrEntrust, dbgdEntrust,
           "委:委托状态、方:委托方式、公:是否公平委托");
    {
        // Bank deals above, the pledged bonds of the current deal below. The lower grid starts
        // hidden and is shown by dsBankDealDataChange for repo deals.
        auto* split = new QSplitter(Qt::Vertical, tsBankReal);
        split->setObjectName(QStringLiteral("spltOutDealBottom"));
        auto* l = new QVBoxLayout(tsBankReal);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(split);
        auto* holder = new QWidget(split);
        auto* hl = new QVBoxLayout(holder);
        hl->setContentsMargins(0, 0, 0, 0);
        detail(tsBankReal, "kwqryBankDeal", "DBGridEh1", kwqryBankDeal, DBGridEh1, nullptr, hl);
        split->addWidget(holder);
        auto* lower = new QWidget(split);
        auto* ll = new QVBoxLayout(lower);
        ll->setContentsMargins(0, 0, 0, 0);
        detail(tsBankReal, "kwqryDealMortagage", "dbgdDealMortagage", kwqryDealMortagage, dbgdDealMortagage, nullptr, ll);
        dbgdDealMortagage->setParent(lower);
        split->addWidget(lower);
        dbgdDealMortagage->hide();
        Footers(DBGridEh1, "VC_DEAL_NO", {}, {"EN_BALANCE", "EN_FIRST_CLEAR_BALANCE", "EN_SECOND_CLEAR_BALANCE"},
                "###,##0.00");
        // Both signals are needed: a new result and a move to another deal change which pledged
        // bonds belong below.
        connect(kwqryBankDeal, &TKwDataSet::DataSetChanged, this, [this] { dsBankDealDataChange(); });
        connect(kwqryBankDeal, &TKwDataSet::CurrentChanged, this, [this] { dsBankDealDataChange(); });
    }
    detail(tsOutReal, "kwqryOutDeal", "dbgrdhOutDeal", kwqryOutDeal, dbgrdhOutDeal, nullptr);
    detail(tbsInstrDeal, "kwqryInstrDeal", "dbgdDeal", kwqryInstrDeal, dbgdDeal, nullptr);
    detail(tbsInstrRisk, "kwqryRisk", "dbgdRisk", kwqryRisk, dbgdRisk, "警:触警操作");
    detail(tsInstrFlow, "kwqryInstrFlow", "dbgdInstrFlow", kwqryInstrFlow, dbgdInstrFlow, nullptr);
    detail(tsApproveFlow, "kwqryApproveFlow", "dbgApproveFlow", kwqryApproveFlow, dbgApproveFlow, nullptr);
    detail(tbsOutEntrust, "kwqryOutEntrust", "dbgrdhOutEntrust", kwqryOutEntrust, dbgrdhOutEntrust, nullptr);
    detail(tsInstrMortagage, "kwqryMortagage", "dbgdMortagage", kwqryMortagage, dbgdMortagage, nullptr);
    Footers(dbgdStocks, "VC_STOCK_NAME",
            {"L_AMOUNT", "L_TOTAL_ENTRUST_AMOUNT", "L_TOTAL_DEAL_AMOUNT", "UNDOENTRUSTAMOUNT", "UNDODEALAMOUNT"},
            {"EN_BALANCE", "EN_TOTALENTRUST_BALANCE", "EN_TOTALDEAL_BALANCE"}, "#,##0.00");
    Footers(dbgdEntrust, "VC_STOCK_NAME", {"L_ENTRUST_AMOUNT", "L_TOTAL_DEAL_AMOUNT"}, {"EN_TOTAL_DEAL_BALANCE"},
            "#,##0.00");
    Footers(dbgdDeal, "VC_STOCK_NAME", {"L_DEAL_AMOUNT"}, {"EN_DEAL_BALANCE"}, "#,##0.00");
    // These tabs depend on the business class; RefreshDetail shows the ones that fit the current
    // instruction. Three of them carry the same caption, and for the classes it handles just one
    // of the three is visible.
    for (TTabSheet* hidden : {tbsInstrEntrust, tsBankReal, tsOutReal, tbsInstrDeal, tbsOutEntrust, tsInstrMortagage})
        pgDetail->setTabVisible(pgDetail->indexOf(hidden), false);
    // Connected after the tabs have been hidden, so that hiding them does not start a detail
    // query. A tab loads its data when it is opened, not when the instruction changes behind it.
    connect(pgDetail, &QTabWidget::currentChanged, this, [this] {
        AdjustDetailColumns();
        RefreshDetail();
    });

    auto* pnlqp = new TPanel(Client());
    pnlqp->setObjectName(QStringLiteral("pnlqp"));
    auto* btnRow = new QHBoxLayout(pnlqp);
    btnRow->setContentsMargins(4, 2, 4, 2);
    btnRow->addStretch();
    // Makes a button whose handler cannot let an exception out into the Qt event loop: its text
    // goes into a message box. The query and advanced query handlers count on this for wrong
    // conditions and database errors.
    const auto button = [&](const char* Name, const char* Text, std::function<void()> Handler) {
        auto* b = new QPushButton(QString::fromUtf8(Text), pnlqp);
        b->setObjectName(QString::fromLatin1(Name));
        btnRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
        return b;
    };
    btnSelectFields = button("btnSelectFields", "字段选择", [this] { ShowColumnChooser(dbgdInstrInfo, true, false); });
    btnExport = button("btnExport", "导出", [this] { btnExportClick(); });
    btnPrintPreview = button("btnPrintPreview", "打印", [this] { btnPrintPreviewClick(); });
    btnQuery = button("btnQuery", "查询", [this] { btnQueryClick(); });
    btnAdvQry = button("btnAdvQry", "高级查询", [this] { btnAdvQryClick(); });
    outer->addWidget(pnlqp);

    connect(kwqryInstrInfo, &TKwDataSet::CurrentChanged, this, [this] { CurrentRowChanged(); });
    // Titles and hidden columns go by field, whatever order a reply brings the fields in.
    connect(kwqryInstrInfo, &TKwDataSet::DataSetChanged, this, [this] {
        for (int c = 0; kwqryInstrInfo->Active() && c < kwqryInstrInfo->FieldCount(); ++c) {
            const QString name = kwqryInstrInfo->Fields(c).FieldName().toUpper();
            for (const TDataGridColumn& f : kListFields)
                if (name.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
                    dsInstrInfo->setHeaderData(c, Qt::Horizontal, ListTitle(f));
            if (hiddenFields_.contains(name))
                dbgdInstrInfo->setColumnHidden(c, true);
        }
    });
    // Carries the grid's current row over to the dataset, whose record numbers start at 1 where
    // rows start at 0. The comparison ends the round trip: CurrentRowChanged moves the grid back
    // just when the two differ. While FBusy is set the dataset is left in charge.
    connect(dbgdInstrInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (FBusy || !Current.isValid() || !kwqryInstrInfo->Active())
                    return;
                if (kwqryInstrInfo->RecNo() != Current.row() + 1)
                    kwqryInstrInfo->SetRecNo(Current.row() + 1);
            });
    auto* refresh = new QAction(this);
    refresh->setObjectName(QStringLiteral("actRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(refresh);
    // F5 clicks the query button, so it goes through the same error handling and follows the
    // button when that is disabled.
    connect(refresh, &QAction::triggered, btnQuery, &QPushButton::click);
    auto* toggle = new QAction(this);
    toggle->setObjectName(QStringLiteral("actShowDetail"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    toggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(toggle);
    connect(toggle, &QAction::triggered, this, [this] { pnlDetail->setVisible(!pnlDetail->isVisible()); });
}

void TfrmInstrQry::BuildDetailPage()
{
    auto* l = new QVBoxLayout(tbsInstrDetail);
    l->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new TGroupBox(QString(), tbsInstrDetail);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    l->addWidget(GroupBox1);
    l->addStretch();
    auto* gl = new QVBoxLayout(GroupBox1);
    gl->setContentsMargins(0, 0, 0, 0);
    pnlBothTop = new TPanel(GroupBox1);
    pnlBothTop->setObjectName(QStringLiteral("pnlBothTop"));
    gl->addWidget(pnlBothTop);
    // Each edit sits with its label left of it in a cell placed by ArrangeDetailEdits.
    for (const TDetailEdit& d : kDetailEdits) {
        auto* cell = new QWidget(pnlBothTop);
        cell->setObjectName(QString::fromLatin1(d.Name) + QStringLiteral("Cell"));
        auto* label = new QLabel(QString::fromUtf8(d.Caption), cell);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(cell);
        edit->setObjectName(QString::fromLatin1(d.Name));
        edit->setReadOnly(true);
        const int w = d.Wide ? 300 : 100;
        label->setGeometry(0, 0, 90, kDetailEditHeight);
        edit->setGeometry(92, 0, w, kDetailEditHeight);
        cell->resize(92 + w, kDetailEditHeight);
        edits_.insert(edit->objectName(), edit);
        labels_.insert(edit->objectName(), label);
        editCells_.push_back(cell);
    }
    ArrangeDetailEdits();
}

QLineEdit* TfrmInstrQry::DetailEdit(const QString& Name) const
{
    return edits_.value(Name);
}

QLabel* TfrmInstrQry::DetailLabel(const QString& Name) const
{
    return labels_.value(Name);
}

void TfrmInstrQry::ArrangeDetailEdits()
{
    std::vector<QWidget*> shown;
    std::vector<int> widths;
    // isHidden asks whether the cell itself was hidden; isVisible would also be false while the
    // window or the tab is not showing, and nothing would be placed then.
    for (QWidget* cell : editCells_) {
        if (cell->isHidden())
            continue;
        shown.push_back(cell);
        widths.push_back(cell->findChild<QLineEdit*>()->width());
    }
    int lastTop = 8;
    const std::vector<TDetailPlace> places = ArrangeDetailCells(widths, lastTop);
    // The label stands in the 94 pixels left of its edit.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->move(places[i].Left - 92, places[i].Top);
    // The heights follow the last row used, so the box shrinks when the settlement edits are
    // hidden and grows when they return.
    pnlBothTop->setMinimumHeight(lastTop + 30);
    GroupBox1->setFixedHeight(lastTop + 48);
    pnlDetail->setMinimumHeight(0);
}

// Raw text of a field in the current row of the list; empty when there is no such field, no open
// dataset or no row. The callers therefore need no test of their own, and a toInt on the result
// gives 0.
QString TfrmInstrQry::RowValue(const char* Field) const
{
    TKwField* f = kwqryInstrInfo->FindField(QString::fromLatin1(Field));
    return f && kwqryInstrInfo->Active() && !kwqryInstrInfo->IsEmpty() ? f->AsString() : QString();
}

// Name of a table for the detail statements. After an advanced query reaching into the past, the
// leading t is replaced by "this": tstockinfo becomes thisstockinfo. The argument must start with
// that t, as just the first character is cut.
QString TfrmInstrQry::Table(const char* Current) const
{
    const QString t = QString::fromLatin1(Current);
    return FHistory ? QStringLiteral("this") + t.mid(1) : t;
}

// Finds the grid belonging to a dataset, null for one without a grid such as the history list. A
// new detail tab has to be entered here, or OpenDetail will not hide its helper columns.
QTableView* TfrmInstrQry::GridOf(const TKwDataSet* Ds) const
{
    const std::pair<const TKwDataSet*, QTableView*> map[] = {{kwqryInstrInfo, dbgdInstrInfo},
                                                             {kwqryInstrStocks, dbgdStocks},
                                                             {kwqryInstrEntrust, dbgdEntrust},
                                                             {kwqryBankDeal, DBGridEh1},
                                                             {kwqryDealMortagage, dbgdDealMortagage},
                                                             {kwqryOutDeal, dbgrdhOutDeal},
                                                             {kwqryInstrDeal, dbgdDeal},
                                                             {kwqryRisk, dbgdRisk},
                                                             {kwqryInstrFlow, dbgdInstrFlow},
                                                             {kwqryApproveFlow, dbgApproveFlow},
                                                             {kwqryOutEntrust, dbgrdhOutEntrust},
                                                             {kwqryMortagage, dbgdMortagage}};
    for (const auto& [ds, grid] : map)
        if (ds == Ds)
            return grid;
    return nullptr;
}

void TfrmInstrQry::showEvent(QShowEvent* Event)
{
    // The saved boxes are read at the first showing, after the constructor's query, and later
    // showings keep what the user has set since.
    TKwForm::showEvent(Event);
    if (shown_)
        return;
    shown_ = true;
    LoadFilterOptions();
}

// ---------------------------------------------------------------- list

QString TfrmInstrQry::BuildQuerySql()
{
    return QStringLiteral("CondList=") + FCondition + kPartEnd;
}

void TfrmInstrQry::MarkCurrentRow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // Selects the whole row through column 2. The record number starts at 1, the model's row at 0.
    const QModelIndex index = dsInstrInfo->index(kwqryInstrInfo->RecNo() - 1, 2);
    dbgdInstrInfo->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfrmInstrQry::LocateRemembered()
{
    // Searches by instruction number alone, so among several versions of one instruction the
    // modify index is not told apart here. Without a remembered number, or when the row has gone,
    // the first row becomes current.
    if (!FCurrentInstrNo.isEmpty() && FCurrentInstrNo != QLatin1String("0") &&
        kwqryInstrInfo->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), FCurrentInstrNo.toLongLong()))
        return;
    kwqryInstrInfo->First();
}

void TfrmInstrQry::RunListQuery(bool Advanced)
{
    // Remembers the current instruction before the rows are closed, so that it can be found again
    // in the new result.
    FCurrentInstrNo = kwqryInstrInfo->Active() && !kwqryInstrInfo->IsEmpty()
                          ? kwqryInstrInfo->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString()
                          : QStringLiteral("0");
    kwqryInstrInfo->BeginUpdate();
    FBusy = true;
    // Cleans up on the normal way out and after a failed query alike. FBusy has to be off before
    // the last two calls, which return at once while it is set. They run inside a destructor, so
    // their errors are caught here.
    struct TFinally {
        TfrmInstrQry* f;
        ~TFinally()
        {
            f->kwqryInstrInfo->EndUpdate();
            f->FBusy = false;
            f->MarkCurrentRow();
            try {
                f->AdjustDetailColumns();
                f->RefreshDetail();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        }
    } finally{this};
    // The condition is built twice: the current list takes FCondition as it is now, the history
    // list takes it after the lines below may have narrowed it to the day.
    kwqryInstrInfo->Close();
    kwqryInstrInfo->SetQueryName(QString::fromLatin1(kListQuery));
    kwqryInstrInfo->SetQueryCondition(BuildQuerySql());
    kwqryInstrInfo->Open();
    kwqryInstrInfo_his->Close();
    kwqryInstrInfo_his->SetQueryName(QString::fromLatin1(kHistoryQuery));
    // The first query of a window lists every current version; from then on both lists
    // carry the date of that first day.
    if (!Advanced && FCondition.trimmed() == QLatin1String("1=1")) {
        const QString today = QString::number(DateTimeToIntDate(GetSystemDateTime()));
        FCondition = QStringLiteral(" 1=1 and (L_DATE = ") + today + QStringLiteral(" or L_END_DATE = ") + today +
                     QLatin1Char(')');
    }
    kwqryInstrInfo_his->SetQueryCondition(BuildQuerySql());
    kwqryInstrInfo_his->SetQueryHis(true);
    kwqryInstrInfo_his->Open();
    // The order matters: the history rows are added before the filter is set, so the boxes act on
    // both sets, and the remembered row is sought among the rows that remain visible.
    MergeHistoryRows();
    ApplyStatusFilter();
    dbgdInstrInfo->clearSelection();
    LocateRemembered();
}

void TfrmInstrQry::btnQueryClick()
{
    RunListQuery(false);
}

bool TfrmInstrQry::ShowAdvancedQuery()
{
    // The dialog works on a variable of its own, and cdsCondition is replaced after it was
    // accepted. FCondition and FHistory change together at the end: if the condition cannot be
    // built, the last good pair stays in force for the list and the detail tables.
    TConditionPacket packet = cdsCondition;
    // The ordinary layout: this window has no review pickers.
    if (FAdvQueryProc(QString(), packet, 0, QString()) == -1)
        return false;
    cdsCondition = packet ? packet : TConditionPacket(TConditionRows{});
    bool history = false;
    FCondition = BuildInstrQryCondition(*cdsCondition, DateTimeToIntDate(GetSystemDateTime()), history);
    FHistory = history;
    return true;
}

void TfrmInstrQry::btnAdvQryClick()
{
    // Checked before the dialog opens. ShowAdvancedQuery returning false means that the user
    // cancelled, and the list then stays as it is.
    if (FBusy) {
        ShowMessageBox(QStringLiteral("数据正在查询，请稍后！"), QStringLiteral("提示"));
        return;
    }
    if (!FAdvQueryProc || !ShowAdvancedQuery())
        return;
    RunListQuery(true);
}

void TfrmInstrQry::MergeHistoryRows()
{
    if (!kwqryInstrInfo_his->Active() || kwqryInstrInfo_his->IsEmpty())
        return;
    TKWQuery* h = kwqryInstrInfo_his;
    // Copied by name as text into the list's local rows; nothing goes back to the database.
    std::vector<std::pair<int, int>> map;
    // Pairs the list's column numbers with those of the history reply. A column the reply does not
    // bring is left out of the map, and its cell stays unset in the appended rows.
    for (int i = 0; i < kwqryInstrInfo->FieldCount(); ++i)
        if (TKwField* f = h->FindField(kwqryInstrInfo->Fields(i).FieldName()))
            map.emplace_back(i, f->Index());
    const int rows = h->RecordCount();
    kwqryInstrInfo->AppendRows(rows, [&](int Row, TKwRowTexts& Texts) {
        for (const auto& [to, from] : map)
            Texts.Set(to, h->ValueAt(Row, from).toString());
    });
}

void TfrmInstrQry::ApplyStatusFilter()
{
    TInstrQryBoxes b;
    b.UnDeal = chkListUnDeal->isChecked();
    b.EntrustCompleted = chkListEntrustCompleted->isChecked();
    b.DealCompleted = chkListDealCompleted->isChecked();
    b.Refused = chkListRefused->isChecked();
    b.Canceled = chkListCanceled->isChecked();
    b.Updated = chkListUpdated->isChecked();
    // The filter is taken off, replaced and put on again, so that the rows are filtered once with
    // the new text. When nothing passes, the detail is emptied, as there may be no row change to
    // do it.
    kwqryInstrInfo->SetFiltered(false);
    kwqryInstrInfo->SetFilter(BuildInstrQryFilter(b));
    kwqryInstrInfo->SetFiltered(true);
    if (kwqryInstrInfo->Active() && kwqryInstrInfo->IsEmpty()) {
        ClearDetailEdits();
        CloseDetailDatasets();
    }
}

void TfrmInstrQry::ReapplyStatusFilter()
{
    // Before a list is open there is nothing to filter; the next RunListQuery reads the boxes
    // itself.
    if (!kwqryInstrInfo->Active())
        return;
    // The current instruction is remembered so that it stays current if it passes the new filter.
    FCurrentInstrNo = kwqryInstrInfo->IsEmpty()
                          ? QStringLiteral("0")
                          : kwqryInstrInfo->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString();
    kwqryInstrInfo->BeginUpdate();
    FBusy = true;
    {
        struct TFinally {
            TfrmInstrQry* f;
            ~TFinally()
            {
                f->FBusy = false;
                f->kwqryInstrInfo->EndUpdate();
                f->MarkCurrentRow();
            }
        } finally{this};
        ApplyStatusFilter();
        // Switched off before the row is sought, so that the row change raised by the search may
        // load the detail. The destructor of TFinally switches it off again for the case that the
        // filter fails.
        FBusy = false;
        dbgdInstrInfo->clearSelection();
        LocateRemembered();
    }
    // With one row left, the detail is loaded here directly; with none, it is cleared. For more
    // rows the load is left to the row change.
    const int rows = kwqryInstrInfo->RecordCount();
    if (rows == 1) {
        AdjustDetailColumns();
        RefreshDetail();
    } else if (rows == 0) {
        ClearDetailEdits();
        CloseDetailDatasets();
    }
}

void TfrmInstrQry::CurrentRowChanged()
{
    // Queries and filter changes set FBusy and load the detail themselves afterwards; without this
    // test each step on the way could start a statement.
    if (FBusy)
        return;
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        ClearDetailEdits();
        CloseDetailDatasets();
        return;
    }
    // Brings the grid after the dataset when they are on different rows. When the move came from
    // the grid, the two already agree and nothing is set.
    if (dbgdInstrInfo->currentIndex().row() != kwqryInstrInfo->RecNo() - 1)
        MarkCurrentRow();
    try {
        AdjustDetailColumns();
        RefreshDetail();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

namespace {
// Parallel to the arrays of boxes in LoadFilterOptions and SaveFilterOptions: the order has to be
// the same in all three places, or a saved value would land on another box.
const char* const kOptionKeys[] = {"_ListUnDeal",  "_ListEntrustCompleted", "_ListDealCompleted",
                                   "_ListRefused", "_ListCanceled",         "_ListUpdated"};
}

void TfrmInstrQry::LoadFilterOptions()
{
    const QString section = objectName();
    TKwCheckBox* boxes[] = {chkListUnDeal,  chkListEntrustCompleted, chkListDealCompleted,
                            chkListRefused, chkListCanceled,         chkListUpdated};
    for (int i = 0; i < 6; ++i) {
        QString v;
        ReadMainLayoutValue(section, section + QLatin1String(kOptionKeys[i]), QStringLiteral("0"), v);
        const bool on = v.trimmed() == QLatin1String("1");
        // The filter is run again just for a box that differs from its saved value; if all six are
        // off, as at the start, nothing is recomputed.
        if (boxes[i]->isChecked() != on) {
            boxes[i]->setChecked(on);
            ReapplyStatusFilter();
        }
    }
}

void TfrmInstrQry::SaveFilterOptions()
{
    // Section and keys start with the window's object name, the same as in LoadFilterOptions, so a
    // changed object name also changes where the settings are kept.
    const QString section = objectName();
    const TKwCheckBox* boxes[] = {chkListUnDeal,  chkListEntrustCompleted, chkListDealCompleted,
                                  chkListRefused, chkListCanceled,         chkListUpdated};
    for (int i = 0; i < 6; ++i)
        WriteMainLayoutValue(section, section + QLatin1String(kOptionKeys[i]),
                             boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmInstrQry::btnPrintPreviewClick()
{
    TGridPrinter printer(this);
    printer.DBGridEh = dbgdInstrInfo;
    QString op;
    GetOperatorNo(op);
    // The footer names the operator just when a name was found; a result equal to the number is no
    // name and leaves the left footer empty.
    const QString name = op.trimmed().isEmpty() ? QString() : OperatorName(op, TNameFallback::Nobody);
    if (!name.isEmpty() && name != op)
        printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
    else
        printer.PageFooterLeftText.clear();
    printer.Landscape = true;
    printer.MarginsCm = 0.2;
    printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    // Stays set during the whole preview, so that row changes load no detail and the list's cells
    // are drawn plainly.
    FBusy = true;
    auto* f = TDBGridEhFeatures::Of(dbgdInstrInfo);
    // The progress column has no text of its own, DisplayText returns an empty one for it, so it
    // is taken out of printing and put back by TFinally after the preview.
    f->SetPrintVisible(QStringLiteral("EN_ENTRUST_DEAL_RATIO"), false);
    dbgdInstrInfo->clearSelection();
    struct TFinally {
        TfrmInstrQry* w;
        TDBGridEhFeatures* f;
        ~TFinally()
        {
            w->FBusy = false;
            w->MarkCurrentRow();
            f->SetPrintVisible(QStringLiteral("EN_ENTRUST_DEAL_RATIO"), true);
        }
    } finally{this, f};
    printer.Preview(this);
}

void TfrmInstrQry::btnExportClick()
{
    FBusy = true;
    auto* f = TDBGridEhFeatures::Of(dbgdInstrInfo);
    // The progress column is painted, not text, so it is hidden for the export. Its former state
    // is kept, because the user may have hidden it already, and the grid's updates are off so that
    // the change does not show on screen.
    const int bar = kwqryInstrInfo->FindField(QStringLiteral("EN_ENTRUST_DEAL_RATIO"))->Index();
    const bool wasHidden = dbgdInstrInfo->isColumnHidden(bar);
    dbgdInstrInfo->setUpdatesEnabled(false);
    dbgdInstrInfo->setColumnHidden(bar, true);
    struct TFinally {
        TfrmInstrQry* w;
        int bar;
        bool hidden;
        // Also runs when the user gives up in the file dialog or the export fails. FBusy is
        // cleared before RefreshDetail, which would return at once otherwise.
        ~TFinally()
        {
            w->dbgdInstrInfo->setColumnHidden(bar, hidden);
            w->dbgdInstrInfo->setUpdatesEnabled(true);
            w->FBusy = false;
            try {
                w->RefreshDetail();
            } catch (const std::exception&) {
                // A queued refresh has no caller to report to: the detail keeps its rows.
            }
        }
    } finally{this, bar, wasHidden};
    (void)f;
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgdInstrInfo, file, kind);
}

// ---------------------------------------------------------------- detail tabs

void TfrmInstrQry::ClearDetailEdits()
{
    for (QLineEdit* e : edits_)
        e->clear();
}

void TfrmInstrQry::CloseDetailDatasets()
{
    for (TKWQuery* q : {kwqryInstrStocks, kwqryInstrEntrust, kwqryBankDeal, kwqryDealMortagage, kwqryOutDeal, kwqryInstrDeal,
                        kwqryRisk, kwqryInstrFlow, kwqryApproveFlow, kwqryOutEntrust, kwqryMortagage})
        q->Close();
}

// Mode 1 shows the column; mode 2 hides it but leaves it in the column chooser; mode 0 hides it
// and takes it out of the chooser as well. The dataset must be open with that field: an unknown
// one gives a message naming the grid, not an exception.
void TfrmInstrQry::SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode)
{
    try {
        auto* m = static_cast<TKwDataSetModel*>(Grid->model());
        TKwDataSet* ds = m ? m->DataSet() : nullptr;
        TKwField* f = ds ? ds->FindField(FieldName) : nullptr;
        if (!f)
            throw KwError(Grid->objectName() + QStringLiteral(": 字段") + FieldName + QStringLiteral("不存在"));
        Grid->setColumnHidden(f->Index(), Mode != 1);
        TDBGridEhFeatures::Of(Grid)->SetSelectVisible(FieldName, Mode != 0);
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("在函数SetFieldDisplayMode中，出现错误\"") + QString::fromUtf8(e.what()) +
                           QLatin1Char('"'),
                       QStringLiteral("提示"));
    }
}

void TfrmInstrQry::AdjustDetailColumns()
{
    if (FBusy || !kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // The currency column is of use just for instructions outside CN. For domestic ones it is
    // removed from the chooser too, by mode 0.
    const bool domestic = RowValue("vc_country_no") == QLatin1String("CN");
    TTabSheet* page = pgDetail->ActivePage();
    // Each branch asks whether its dataset is open, since a tab whose query failed has no fields
    // to set. The securities' columns are put back to visible because the same grid serves
    // instructions of different kinds.
    if (page == tbsInstrStock && kwqryInstrStocks->Active()) {
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("C_PRICE_TYPE"), 1);
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("VC_CURRENCY_NO"), domestic ? 0 : 1);
        for (const char* f : {"EN_PRICE1", "L_AMOUNT", "EN_TOTALENTRUST_BALANCE", "EN_TOTALDEAL_BALANCE", "EN_AVG_PRICE",
                              "UNDOENTRUSTAMOUNT", "UNDODEALAMOUNT", "C_ENTRUST_EXECUTE_STATUS", "C_DEAL_EXECUTE_STATUS"})
            SetFieldDisplayMode(dbgdStocks, QString::fromLatin1(f), 1);
    } else if (page == tbsInstrEntrust && kwqryInstrEntrust->Active()) {
        SetFieldDisplayMode(dbgdEntrust, QStringLiteral("VC_CURRENCY_NO"), domestic ? 0 : 1);
    } else if (page == tbsInstrDeal && kwqryInstrDeal->Active()) {
        SetFieldDisplayMode(dbgdDeal, QStringLiteral("VC_CURRENCY_NO"), domestic ? 0 : 1);
    }
}

// Chooses the tabs for the current instruction and loads the one in front; the other tabs wait
// until they are opened. Called after a list query, a row change, a tab change and a push. The
// error of a tab's statement is shown here and does not reach the caller.
void TfrmInstrQry::RefreshDetail()
{
    if (FBusy || !kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    TTabSheet* active = pgDetail->ActivePage();
    // Taken before the tabs change: once the old deal tab has been hidden, the active page no
    // longer tells that the user was looking at deals.
    const bool dealTab = active == tsOutReal || active == tbsInstrDeal || active == tsBankReal;
    const QString busin = RowValue("c_busin_class");
    const QString direction = RowValue("c_entrust_direction");
    const auto show = [this](TTabSheet* Page, bool On) { pgDetail->setTabVisible(pgDetail->indexOf(Page), On); };
    const auto shown = [this](TTabSheet* Page) { return pgDetail->isTabVisible(pgDetail->indexOf(Page)); };
    // Signals of the tab bar would load a tab half-way through the change.
    const QSignalBlocker block(pgDetail);
    // A class with an empty text would be found in any setting, hence the first test.
    show(tsApproveFlow, !busin.isEmpty() && FApproveClasses.contains(busin));
    auto* outFeatures = TDBGridEhFeatures::Of(dbgrdhOutDeal);
    // Class "2" uses the bank deals tab, and directions "5" and "6", the repo ones, add the
    // pledged bonds. "D" and "A" use the outside deals, "1", "I" and "E" the ordinary entrusts and
    // deals. For another class the tabs stay as the last instruction left them.
    if (busin == QLatin1String("2")) {
        for (TTabSheet* p : {tsOutReal, tbsInstrDeal, tbsInstrEntrust, tbsOutEntrust})
            show(p, false);
        show(tsBankReal, true);
        show(tsInstrMortagage, direction == QLatin1String("5") || direction == QLatin1String("6"));
    } else if (busin == QLatin1String("D")) {
        for (TTabSheet* p : {tbsInstrDeal, tsBankReal, tsInstrMortagage, tbsOutEntrust, tbsInstrEntrust})
            show(p, false);
        // The same grid serves "D" and "A" with different columns: counterparty and settlement
        // type for "D", the redemption flag for "A". Here the printing is set; RefreshOutDeal sets
        // the columns on screen.
        outFeatures->SetPrintVisible(QStringLiteral("C_EXCEED_FLAG"), false);
        outFeatures->SetPrintVisible(QStringLiteral("L_RIVAL_ID"), true);
        outFeatures->SetPrintVisible(QStringLiteral("C_SETTLE_TYPE"), true);
        show(tsOutReal, true);
    } else if (busin == QLatin1String("A")) {
        for (TTabSheet* p : {tbsInstrDeal, tsBankReal, tsInstrMortagage, tbsInstrEntrust})
            show(p, false);
        outFeatures->SetPrintVisible(QStringLiteral("C_EXCEED_FLAG"), true);
        outFeatures->SetPrintVisible(QStringLiteral("L_RIVAL_ID"), false);
        outFeatures->SetPrintVisible(QStringLiteral("C_SETTLE_TYPE"), false);
        show(tbsOutEntrust, true);
        show(tsOutReal, true);
    } else if (busin == QLatin1String("1") || busin == QLatin1String("I") || busin == QLatin1String("E")) {
        for (TTabSheet* p : {tsInstrMortagage, tbsOutEntrust, tsBankReal, tsOutReal})
            show(p, false);
        show(tbsInstrDeal, true);
        show(tbsInstrEntrust, true);
    }
    // A deal tab stays a deal tab from one instruction to the next.
    if (dealTab) {
        if (shown(tbsInstrDeal))
            pgDetail->SetActivePage(tbsInstrDeal);
        else if (shown(tsOutReal))
            pgDetail->SetActivePage(tsOutReal);
        else if (shown(tsBankReal))
            pgDetail->SetActivePage(tsBankReal);
    }
    // When the tab in front was hidden for this class, the detail page takes its place; it is not
    // among the tabs hidden here.
    if (!shown(pgDetail->ActivePage()))
        pgDetail->SetActivePage(tbsInstrDetail);
    // Number, modify index and date together name one version of the instruction in the detail
    // tables.
    const int no = RowValue("L_DAILY_INSTRUCTION_NO").toInt();
    const int index = RowValue("L_INDEX_DAILY_MODIFY").toInt();
    const QString date = RowValue("l_date");
    TTabSheet* page = pgDetail->ActivePage();
    // A failing tab query shows the data layer's text and leaves that tab's dataset closed.
    try {
        if (page == tbsInstrDetail)
            FillDetailEdits();
        else if (page == tbsInstrStock)
            RefreshInstrStocks(no, index, date);
        else if (page == tbsInstrEntrust)
            RefreshInstrEntrust(no, index, date);
        else if (page == tbsInstrDeal)
            RefreshInstrDeal(no, index, date);
        else if (page == tbsInstrRisk)
            RefreshInstrRisk(no, index, index == 1 ? RowValue("l_direct_date") : date);
        else if (page == tsInstrFlow)
            RefreshInstrFlow(no, index, date.toInt());
        else if (page == tsApproveFlow)
            RefreshApproveFlow(no, index, index == 1 ? RowValue("l_direct_date") : RowValue("l_modify_date"));
        else if (page == tbsOutEntrust)
            RefreshOutEntrust(no, index, date);
        else if (page == tsInstrMortagage)
            RefreshInstrMortagage(no, index, date);
        else if (page == tsOutReal)
            RefreshOutDeal(no, index, date, busin);
        else if (page == tsBankReal)
            RefreshBankDeal(no, index, date);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Last, because the columns can be set just after the statement has brought its fields.
    AdjustDetailColumns();
}

void TfrmInstrQry::FillDetailEdits()
{
    const int row = kwqryInstrInfo->RecNo() - 1;
    // Most values go through DisplayText, so that the edits read like the list's cells. Where the
    // list shows a short or other form, as for the states and times, the raw value is formatted
    // here instead.
    const auto shown = [&](const char* Field) { return DisplayText(kwqryInstrInfo, row, QString::fromLatin1(Field)); };
    // An unknown name is passed over silently.
    const auto set = [this](const char* Name, const QString& Text) {
        if (QLineEdit* e = edits_.value(QString::fromLatin1(Name)))
            e->setText(Text);
    };
    const auto dateText = [](const QString& V) { return FormatIntDateText(V); };
    const auto timeText = [](const QString& V) { return FormatIntTimeText(V); };
    set("ledtDailyInstrNo", RowValue("l_daily_instruction_no"));
    set("ledtFundName", shown("L_FUND_ID"));
    set("ledtCombiName", shown("L_ASSET_ID"));
    set("ledtStockName", RowValue("vc_stock_name"));
    set("ledtPriceMode", shown("C_PRICE_TYPE"));
    set("ledtInstrPrice", shown("EN_PRICE1"));
    set("ledtInstrAmount", shown("L_AMOUNT"));
    set("ledtDealAmount", shown("L_TOTAL_DEAL_AMOUNT"));
    set("ledtDealAvgPrice", shown("EN_AVG_PRICE"));
    set("ledtDirectDate", dateText(RowValue("l_direct_date")));
    set("ledtDirectTime", timeText(RowValue("l_direct_time")));
    set("ledtBeginTime", timeText(RowValue("l_begin_time")));
    set("ledtEndDate", dateText(RowValue("l_end_date")));
    set("ledtEndTime", timeText(RowValue("l_end_time")));
    set("ledtDirectOperator", shown("L_DIRECT_OPERATOR"));
    set("ledtExecuteOperator", shown("L_OPERATOR_NO"));
    // The first argument picks the kind of state: 1 for the instruction's own, 2 for entrust and
    // deal progress. The text is cleared between the calls, so that a code without a name cannot
    // show the previous one.
    QString text;
    GetInstructionStatusName(1, RowValue("c_instruction_status").toInt(), text);
    set("ledtInstrStatus", text);
    text.clear();
    GetInstructionStatusName(2, RowValue("c_entrust_execute_status").toInt(), text);
    set("ledtEntrustStatus", text);
    text.clear();
    GetInstructionStatusName(2, RowValue("c_deal_execute_status").toInt(), text);
    set("ledtDealStatus", text);
    set("ledtDispenseStatus", shown("C_DISPENSE_STATUS"));
    set("ledtFirstSettleType", shown("C_FIRST_SETTLE_TYPE"));
    set("ledtFirstSettleDate", shown("L_FIRST_SETTLE_DATE"));
    set("ledtSecondSettleType", shown("C_SECOND_SETTLE_TYPE"));
    set("ledtSecondSettleDate", shown("L_SECOND_SETTLE_DATE"));
    set("ledtTradeRival", shown("L_TRADE_RIVAL_NO"));
    set("ledtHGDays", RowValue("l_hg_days"));
    set("ledtModifyTime", timeText(RowValue("l_modify_time")));
    set("ledtModifyReason", RowValue("vc_modify_reason"));
    set("ledtCancelTime", timeText(RowValue("l_cancel_time")));
    set("ledtCancelReason", RowValue("vc_cancel_reason"));
    set("ledtSummary", RowValue("vc_summary"));
    const QString direction = RowValue("c_entrust_direction");
    const auto cell = [this](const char* Name) { return edits_.value(QString::fromLatin1(Name))->parentWidget(); };
    // Directions "3" and "4" have one settlement and show it under plain labels; "5" and "6" have
    // a first and a second one plus the repo days. Other directions show none of these edits.
    const bool outright = direction == QLatin1String("3") || direction == QLatin1String("4");
    const bool repo = direction == QLatin1String("5") || direction == QLatin1String("6");
    for (const char* n : {"ledtFirstSettleType", "ledtFirstSettleDate", "ledtTradeRival"})
        cell(n)->setVisible(outright || repo);
    for (const char* n : {"ledtHGDays", "ledtSecondSettleType", "ledtSecondSettleDate"})
        cell(n)->setVisible(repo);
    labels_.value(QStringLiteral("ledtFirstSettleType"))
        ->setText(outright ? QStringLiteral("结算方式:") : QStringLiteral("首次结算方式:"));
    labels_.value(QStringLiteral("ledtFirstSettleDate"))
        ->setText(outright ? QStringLiteral("交割日期:") : QStringLiteral("首次交割日:"));
    // Comes after the cells were shown or hidden, since it closes the gaps between the visible
    // ones.
    ArrangeDetailEdits();
}

void TfrmInstrQry::OpenDetail(TKWQuery* Query, const QString& Sql, const char* LogTag)
{
    // With a tag the statement goes to the debug log before it runs, so it can be read there even
    // if it fails.
    if (LogTag)
        WriteDebugLog(QString::fromUtf8(LogTag) + Sql);
    // Closed before the text is changed; if opening fails, the dataset stays closed and the tab
    // shows no rows of the instruction before. Two columns of the list below are exempt for some
    // grids: L_DATE is wanted in the flow grid, and L_BASECOMBI_ID names the unit in the
    // confirmation and pledge grids.
    Query->Close();
    Query->SetSQLText(Sql);
    Query->Open();
    // Keys and helper columns the tabs read but do not show.
    if (QTableView* grid = GridOf(Query))
        for (const char* f : {"VC_INTER_CODE",
                              "L_BASECOMBI_ID",
                              "C_MARKET_NO",
                              "L_DATE",
                              "EN_APPROVE_UPPER",
                              "EN_FIRST_SETTLE_INTEREST",
                              "EN_FIRST_MATURE_YIELD",
                              "C_BUSIN_CLASS",
                              "L_IN_COMBI_ID",
                              "VC_IN_STOCKHOLDER_ID",
                              "VC_IN_SEAT_ID",
                              "EN_CBALANCE",
                              "EN_FEE_RATIO",
                              "EN_INTEREST",
                              "VC_ATTACHED_WARRANT_CODE",
                              "VC_ATTACHED_WARRANT_NAME",
                              "EN_WARRANT_AMOUNT",
                              "L_WARRANT_COMBI",
                              "VC_IN_INTERCODE",
                              "VC_INTER_NAME",
                              "L_SERIAL_NO_A",
                              "L_TIME_A",
                              "VC_APPROVE_POSTIL"})
            if (TKwField* field = Query->FindField(QString::fromLatin1(f)))
                if (!(Query == kwqryInstrFlow && QLatin1String(f) == QLatin1String("L_DATE")) &&
                    !((Query == kwqryOutEntrust || Query == kwqryOutDeal || Query == kwqryMortagage ||
                       Query == kwqryDealMortagage) &&
                      QLatin1String(f) == QLatin1String("L_BASECOMBI_ID")))
                    grid->setColumnHidden(field->Index(), true);
}

void TfrmInstrQry::RefreshInstrStocks(int No, int Index, const QString& Date)
{
    // In account mode 1 the statement does without the tcombi join and gives -1 as the unit;
    // otherwise the unit comes from the row's combination.
    const bool unitless = GetCompanyAccountMode() == 1;
    // Totals are the earlier amounts plus today's. The average price is balance over amount, 0
    // without deals; for directions "5" and "6" it is the weighted price from the deal table. In
    // markets 1 and 2 the listed directions take the entrust state as their deal state. The
    // markers are filled lowest number first across the chained arg calls, so a marker added in
    // the middle shifts the later ones. en_entrust_deal_ratio is a constant 0: it just makes the
    // column that PaintBar fills from the amounts.
    const QString sql =
        QStringLiteral(
            "select a.c_entrust_execute_status,"
            " case when b.c_market_no in ('1','2') and instr('COHpqGoA09SRI', a.c_entrust_direction) > 0"
            " then a.c_entrust_execute_status else a.c_deal_execute_status end c_deal_execute_status,"
            " a.vc_inter_code, b.vc_report_code, b.vc_stock_name, a.l_fund_id, %10 l_asset_id, a.c_entrust_direction,"
            " a.c_price_type, a.en_price1, a.l_amount, a.en_balance, 0 en_entrust_deal_ratio,"
            " a.l_total_entrust_amount + a.l_today_entrust_amount l_total_entrust_amount,"
            " a.en_today_entrust_balance + a.en_total_entrust_balance en_totalentrust_balance,"
            " a.l_total_deal_amount + a.l_today_deal_amount l_total_deal_amount,"
            " a.en_total_deal_balance + a.en_today_deal_balance en_totaldeal_balance,"
            " case when a.c_entrust_direction in ('5','6') then nvl((select case when sum(d.en_deal_amount) = 0 then 0"
            " else sum(d.en_deal_price * d.en_deal_amount) / sum(d.en_deal_amount) end from %3 d"
            " where d.l_deal_date = a.l_date and (d.c_valid = '1' or d.c_valid is null)"
            " and d.l_daily_instruction_no = a.l_daily_instruction_no), 0)"
            " when a.l_total_deal_amount + a.l_today_deal_amount > 0 then (a.en_total_deal_balance +"
            " a.en_today_deal_balance) / (a.l_total_deal_amount + a.l_today_deal_amount) else 0 end en_avg_price,"
            " a.l_amount - a.l_total_entrust_amount - a.l_today_entrust_amount undoentrustamount,"
            " a.l_amount - a.l_total_deal_amount - a.l_today_deal_amount undodealamount,"
            " b.vc_currency_no, a.l_basecombi_id, b.c_market_no,"
            " case when a.l_amount = 0 then 0 else (a.l_total_entrust_amount + a.l_today_entrust_amount) / a.l_amount"
            " end en_totalentrust_ratio,"
            " case when a.l_amount = 0 then 0 else (a.l_total_deal_amount + a.l_today_deal_amount) / a.l_amount end"
            " en_totaldeal_ratio"
            " from %1 a, %2 b%4 where a.l_date = %5%6 and a.vc_inter_code = b.vc_inter_code"
            " and a.c_amount_balance_flag in ('0','1','2') and a.l_daily_instruction_no = %7"
            " and a.l_index_daily_modify = %8%9 order by a.vc_inter_code")
            .arg(Table("tinstructionstock"), Table("tstockinfo"), Table("trealdeal"),
                 unitless ? QString() : QStringLiteral(", tcombi c"))
            .arg(Date.toInt())
            .arg(FHistory ? QStringLiteral(" and b.l_date = a.l_date") : QString())
            .arg(No)
            .arg(Index)
            .arg(unitless ? QString() : QStringLiteral(" and a.l_basecombi_id = c.l_combi_id"),
                 unitless ? QStringLiteral("-1") : QStringLiteral("c.l_asset_id"));
    OpenDetail(kwqryInstrStocks, sql);
    // The two ratios are already in the progress bar, so their columns are hidden and taken out of
    // the chooser.
    for (const char* f : {"EN_TOTALENTRUST_RATIO", "EN_TOTALDEAL_RATIO"})
        dbgdStocks->setColumnHidden(kwqryInstrStocks->FieldByName(QString::fromLatin1(f)).Index(), true);
    TDBGridEhFeatures::Of(dbgdStocks)->SetSelectVisible(QStringLiteral("EN_TOTALENTRUST_RATIO"), false);
    TDBGridEhFeatures::Of(dbgdStocks)->SetSelectVisible(QStringLiteral("EN_TOTALDEAL_RATIO"), false);
}

void TfrmInstrQry::RefreshInstrEntrust(int No, int, const QString& Date)
{
    // Lists the entrusts of the instruction number over its versions: the modify index is not a
    // parameter, and the join takes each entrust to the security row of its own version. Launch
    // flag '9' is left out. EN_DEAL_RATIO is in percent, as PaintBar expects: 300 of 1200 gives
    // 25.
    const QString sql =
        QStringLiteral(
            "select a.c_entrust_status, a.c_launch_flag, '0' c_fair_flag, a.l_entrust_serial_no, a.vc_inter_code,"
            " b.vc_report_code, b.vc_stock_name, a.c_entrust_direction, b.vc_currency_no, b.c_market_no, a.c_price_type,"
            " a.en_entrust_price, a.l_entrust_amount, 0 en_entrust_deal_ratio, a.l_entrust_time,"
            " nvl(a.l_deal_amount, 0) l_total_deal_amount,"
            " case when a.l_entrust_amount = 0 then 0 else nvl(a.l_deal_amount, 0) / a.l_entrust_amount * 100 end"
            " EN_DEAL_RATIO, nvl(a.en_deal_balance, 0) en_total_deal_balance, a.vc_revoke_cause"
            " from %1 a, %2 b, %3 c where a.l_date = %4%5 and a.vc_inter_code = b.vc_inter_code"
            " and a.l_daily_instruction_no = %6 and a.c_launch_flag <> '9'"
            " and c.l_daily_instruction_no = a.l_daily_instruction_no"
            " and c.l_index_daily_modify = a.l_index_daily_modify and c.vc_inter_code = a.vc_inter_code"
            " and c.l_fund_id = a.l_fund_id and c.l_basecombi_id = a.l_basecombi_id and c.l_date = a.l_date"
            " and c.c_amount_balance_flag in ('0','1','2') order by a.l_entrust_serial_no")
            .arg(Table("tentrusts"), Table("tstockinfo"), Table("tinstructionstock"))
            .arg(Date.toInt())
            .arg(FHistory ? QStringLiteral(" and b.l_date = a.l_date") : QString())
            .arg(No);
    OpenDetail(kwqryInstrEntrust, sql);
    // The deal ratio is needed by the progress bar, so it is selected and its column hidden.
    for (const char* f : {"C_LAUNCH_FLAG", "C_FAIR_FLAG", "EN_DEAL_RATIO"})
        dbgdEntrust->setColumnHidden(kwqryInstrEntrust->FieldByName(QString::fromLatin1(f)).Index(), true);
}

void TfrmInstrQry::RefreshInstrDeal(int No, int, const QString& Date)
{
    // As with the entrusts, the deals of the number's versions are listed, each joined to its own
    // version's security row. A validity that is null counts as valid. The balance is amount times
    // price, except for stock types 8 and 9, where it is amount times 100.
    const QString sql =
        QStringLiteral(
            "select a.l_deal_time l_business_time, c.vc_report_code, c.vc_stock_name, c.vc_currency_no, a.vc_inter_code,"
            " a.c_entrust_direction, a.en_deal_price, a.en_deal_amount l_deal_amount, a.l_deal_no l_realdeal_serial_no,"
            " case when c.c_stock_type in ('8','9') then a.en_deal_amount * 100"
            " else a.en_deal_amount * a.en_deal_price end en_deal_balance, c.c_market_no"
            " from %1 a, %2 c, %3 e where (a.c_valid = '1' or a.c_valid is null)"
            " and a.vc_inter_code = c.vc_inter_code%4 and a.l_deal_date = %5 and a.l_daily_instruction_no = %6"
            " and e.l_daily_instruction_no = a.l_daily_instruction_no and e.l_index_daily_modify = a.l_index_daily_modify"
            " and e.vc_inter_code = a.vc_inter_code and e.l_fund_id = a.l_fund_id and e.l_basecombi_id = a.l_combi_id"
            " and e.l_date = a.l_deal_date and e.c_amount_balance_flag in ('0','1','2') order by a.l_deal_no")
            .arg(Table("trealdeal"), Table("tstockinfo"), Table("tinstructionstock"))
            .arg(FHistory ? QStringLiteral(" and c.l_date = a.l_deal_date") : QString())
            .arg(Date.toInt())
            .arg(No);
    OpenDetail(kwqryInstrDeal, sql);
}

void TfrmInstrQry::RefreshInstrRisk(int No, int Index, const QString& Date)
{
    bool history = FHistory;
    // Even without a history query the hits may have to be read from the history tables: when the
    // fund's business date is not the date asked for, or the fund is unknown to the cache. The
    // fund is found through the instruction's number and modify index.
    if (!history) {
        // Hits of a day the fund has moved past are in the history tables already.
        const int fund = FirstValueOf(SharedQuery(), QStringLiteral("select l_fund_id from tinstructionstock where "
                                                                    "l_daily_instruction_no = %1 and "
                                                                    "l_index_daily_modify = %2")
                                                         .arg(No)
                                                         .arg(Index))
                             .toInt();
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(fund);
        history = !f || f->BusinessDate != Date.toInt();
    }
    QString show;
    // The operator's setting ShowTradeRisk: with "1" the hits raised by entrusts are listed too,
    // otherwise just those without an entrust number.
    ReadOperatorConfigValue(QStringLiteral("Instruction_Param"), QStringLiteral("ShowTradeRisk"), QStringLiteral("0"), show);
    // Template used twice, for the measured value with three decimals and the limit with two.
    // Valve types 1 and 2 are shown in units of ten thousand unless the risk type is K or H, and
    // type 3 as a percentage: a measured 1234567 reads 123.457, a type 3 value of 0.05 reads 5. It
    // has to be filled by its own arg call first, as its markers would mix with those of the outer
    // statement.
    const QString value = QStringLiteral("case when d.c_valve_type = '1' and c.c_risk_type = 'K' then a.%1"
                                         " when d.c_valve_type = '1' then round(a.%1 / 10000, %2)"
                                         " when d.c_valve_type = '2' and c.c_risk_type = 'H' then round(a.%1, 2)"
                                         " when d.c_valve_type = '2' then round(a.%1 / 10000, %2)"
                                         " when d.c_valve_type = '3' then round(a.%1 * 100, %2) end");
    const QString sql =
        QStringLiteral(
            "select a.c_warn_operation c_risk_operation, a.vc_inter_code, b.vc_report_code, b.vc_stock_name,"
            " c.vc_risk_name, d.vc_summary, b.vc_currency_no, %1 en_real_value, %2 en_set_value,"
            " case d.c_layer when '1' then (select f.vc_fund_name from tfundinfo f where f.l_fund_id = a.l_layer_id)"
            " when '2' then (select s.vc_asset_name from tasset s where s.l_asset_id = a.l_layer_id)"
            " when '7' then (select f.c_fund_type from tfundinfo f where f.l_fund_id = a.l_layer_id)"
            " else '' end vc_layer_name"
            " from %3 a, %4 b, triskdefine c, %5 d where a.l_date = %6%7%8"
            " and a.vc_inter_code = b.vc_inter_code and a.l_risk_serial_no = d.l_serial_no"
            " and d.c_risk_type = c.c_risk_type and d.c_subtype = c.c_subtype and a.l_daily_instruction_no = %9"
            " and a.l_index_daily_modify = %10")
            .arg(value.arg(QStringLiteral("en_value"), QStringLiteral("3")),
                 value.arg(QStringLiteral("en_setvalue"), QStringLiteral("2")),
                 history ? QStringLiteral("thisratiolog") : QStringLiteral("tratiolog"),
                 history ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo"),
                 history ? QStringLiteral("thisriskcontrol") : QStringLiteral("triskcontrol"))
            .arg(Date.toInt())
            .arg(history ? QStringLiteral(" and b.l_date = a.l_date and d.l_date = a.l_date") : QString(),
                 show == QLatin1String("1") ? QString() : QStringLiteral(" and nvl(a.l_entrust_serial_no, 0) = 0"))
            .arg(No)
            .arg(Index);
    OpenDetail(kwqryRisk, sql);
}

void TfrmInstrQry::RefreshInstrFlow(int No, int Index, int Date)
{
    // Takes the steps of the shown version and of the ones before it, by <= on the modify index,
    // so the path from the first order on can be read. In the history table the start date narrows
    // the search; in the current one no date is needed.
    const QString sql = QStringLiteral(
                            "select a.l_date, a.l_serial_no, a.l_time, a.l_daily_instruction_no, a.l_index_daily_modify,"
                            " a.l_instruction_no, a.l_index_modify_instruction, a.l_instruction_flag, a.l_transact_operator,"
                            " a.l_operator_no, a.vc_refuse_reason from %1 a where a.l_daily_instruction_no = %2"
                            " and a.l_index_daily_modify <= %3%4 order by l_date, l_time, l_serial_no")
                            .arg(Table("tinstructionflow"))
                            .arg(No)
                            .arg(Index)
                            .arg(FHistory ? QStringLiteral(" and a.l_date >= %1").arg(Date) : QString());
    OpenDetail(kwqryInstrFlow, sql, "指令流程[RefreshInstrFlow]");
    for (const char* f : {"L_INSTRUCTION_NO", "L_INDEX_MODIFY_INSTRUCTION"})
        dbgdInstrFlow->setColumnHidden(kwqryInstrFlow->FieldByName(QString::fromLatin1(f)).Index(), true);
}

void TfrmInstrQry::RefreshApproveFlow(int No, int Index, const QString& Date)
{
    // The control type is selected twice, once for its name and once as c_unit, which the display
    // turns into the unit. The upper bound is hidden by OpenDetail; it is read for the range shown
    // in the cell of the lower one.
    const QString sql =
        QStringLiteral(
            "select a.l_fund_id, a.c_entrust_direction, b.c_control_type, b.c_control_direction, a.en_real_value,"
            " b.c_control_type c_unit, b.l_order, b.vc_approve_flow_name, c.vc_workgroup_name, b.en_approve_lower,"
            " b.en_approve_upper, a.c_approve_result, a.l_approve_operator, a.l_approve_date, a.l_approve_time,"
            " a.l_serial_no, a.l_date, a.l_time, a.l_daily_instruction_no, a.l_index_daily_modify, a.vc_approve_postil"
            " from %1 a, tinstructionapproveflow b, tworkgroup c where a.l_approve_flow_id = b.l_approve_flow_id"
            " and b.l_approve_workgroup = c.l_workgroup_id and a.c_approve_type = '2' and a.l_date = %2"
            " and a.l_daily_instruction_no = %3 and a.l_index_daily_modify = %4"
            " order by a.l_fund_id, a.c_entrust_direction, b.c_control_type, b.l_order")
            .arg(Table("tinstructionapprove"))
            .arg(Date.toInt())
            .arg(No)
            .arg(Index);
    OpenDetail(kwqryApproveFlow, sql, "[RefreshApproveFlow]流程审批:");
    for (const char* f : {"L_SERIAL_NO", "L_TIME", "L_DAILY_INSTRUCTION_NO", "L_INDEX_DAILY_MODIFY"})
        dbgApproveFlow->setColumnHidden(kwqryApproveFlow->FieldByName(QString::fromLatin1(f)).Index(), true);
}

namespace {
// Column list shared by the outside entrusts and deals; Deal adds the business class, the incoming
// security and the investment type. vc_code and vc_code_name both hold the internal code: the
// display turns the first into the report code and the second into the name. The table must have
// the alias a.
QString ConfirmColumns(bool Deal)
{
    return QStringLiteral(
               "a.l_confirm_date, a.l_time, a.l_confirm_no, a.l_execconfirm_no, a.l_daily_instruction_no, a.l_fund_id,"
               " a.l_basecombi_id,%1 a.vc_inter_code vc_code, a.vc_inter_code vc_code_name, a.c_entrust_direction,%2"
               " a.en_balance, a.en_cbalance, a.en_amount, a.en_price, a.en_fee, a.en_fee_ratio, a.en_interest,"
               " a.vc_attached_warrant_code, a.vc_attached_warrant_code vc_attached_warrant_name, a.en_warrant_amount,"
               " a.l_warrant_combi, a.c_exceed_flag, a.l_rival_id, a.c_settle_type, a.c_fee_deal_type,"
               " a.vc_stockholder_id, a.vc_seat_id, a.l_busin_flag, a.c_status, a.l_date, a.l_in_combi_id,%3"
               " a.vc_stockholder_id vc_in_stockholder_id, a.vc_seat_id vc_in_seat_id")
        .arg(Deal ? QStringLiteral(" a.c_busin_class,") : QString(),
             Deal ? QStringLiteral(" a.vc_in_intercode, a.vc_in_intercode vc_inter_name,") : QString(),
             Deal ? QStringLiteral(" a.c_invest_type,") : QString());
}
}  // namespace

void TfrmInstrQry::RefreshOutEntrust(int No, int Index, const QString& Date)
{
    const QString sql = QStringLiteral("select %1 from %2 a where a.c_busin_pro_type = '1' and a.l_daily_instruction_no = %3"
                                       " and a.l_index_daily_modify = %4 and a.l_confirm_date = %5")
                            .arg(ConfirmColumns(false), Table("toutconfirm"))
                            .arg(No)
                            .arg(Index)
                            .arg(Date.toInt());
    OpenDetail(kwqryOutEntrust, sql, "[RefreshOutEntrust]指令执行");
    // Mode 2: hidden at first, but the user may choose the column.
    SetFieldDisplayMode(dbgrdhOutEntrust, QStringLiteral("C_FEE_DEAL_TYPE"), 2);
}

void TfrmInstrQry::RefreshOutDeal(int No, int Index, const QString& Date, const QString& BusinClass)
{
    // For these classes the confirmations are read directly. For the others, "A" for example, the
    // table is joined to itself, and a deal counts when its execution number is the confirmation
    // number of another row.
    static const QStringList single{QStringLiteral("B"), QStringLiteral("H"), QStringLiteral("D"), QStringLiteral("W")};
    const bool one = single.contains(BusinClass);
    const QString sql = QStringLiteral(
                            "select %1 from %2 a%3 where a.l_daily_instruction_no = %4 and a.l_index_daily_modify = %5"
                            " and a.l_confirm_date = %6%7")
                            .arg(ConfirmColumns(true), Table("toutconfirm"),
                                 one ? QString() : QStringLiteral(", ") + Table("toutconfirm") + QStringLiteral(" b"))
                            .arg(No)
                            .arg(Index)
                            .arg(Date.toInt())
                            .arg(one ? QString() : QStringLiteral(" and a.l_execconfirm_no = b.l_confirm_no"));
    OpenDetail(kwqryOutDeal, sql, "分销指令成交[RefreshOutDeal]：");
    // Class "D" shows counterparty and settlement type and offers the redemption flag in the
    // chooser; the other classes do it the other way round. The investment type is neither shown
    // nor offered.
    const bool d = BusinClass == QLatin1String("D");
    SetFieldDisplayMode(dbgrdhOutDeal, QStringLiteral("C_EXCEED_FLAG"), d ? 2 : 1);
    SetFieldDisplayMode(dbgrdhOutDeal, QStringLiteral("L_RIVAL_ID"), d ? 1 : 2);
    SetFieldDisplayMode(dbgrdhOutDeal, QStringLiteral("C_SETTLE_TYPE"), d ? 1 : 2);
    SetFieldDisplayMode(dbgrdhOutDeal, QStringLiteral("C_INVEST_TYPE"), 0);
}

void TfrmInstrQry::RefreshInstrMortagage(int No, int Index, const QString& Date)
{
    // The pledge table has the same name in both modes; the security and bond tables follow
    // FHistory and then need the date in the join as well. The ratio is stored as a fraction and
    // selected in percent.
    const QString sql =
        QStringLiteral(
            "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code, b.vc_stock_name,"
            " a.en_ratio * 100 en_ratio, a.l_mortagage_amount, c.c_trustee"
            " from tinstructionhgmortagage a, %1 b, %2 c where a.l_date = %3%4 and a.vc_inter_code = b.vc_inter_code"
            " and a.vc_inter_code = c.vc_inter_code and a.l_daily_instruction_no = %5 and a.l_index_daily_modify = %6"
            " order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code")
            .arg(Table("tstockinfo"), Table("tbondproperty"))
            .arg(Date.toInt())
            .arg(FHistory ? QStringLiteral(" and b.l_date = a.l_date and c.l_date = a.l_date") : QString())
            .arg(No)
            .arg(Index);
    OpenDetail(kwqryMortagage, sql, "抵押债券[RefreshInstrMortagage]");
}

void TfrmInstrQry::RefreshBankDeal(int No, int, const QString& Date)
{
    // Lists uncancelled deals with status '3' of the instruction number. The balance is divided by
    // 100 and cut to a whole number, so 1234567 reads 12345; the clearing balances are cut, not
    // rounded, to two decimals.
    const QString sql =
        QStringLiteral(
            "select a.vc_deal_no, b.vc_report_code, b.vc_stock_name, a.c_entrust_direction, a.c_invest_type,"
            " trunc(a.en_balance / 100, 0) en_balance, a.en_rate, a.en_first_net_price, a.en_first_full_price,"
            " trunc(a.en_first_clear_balance, 2) en_first_clear_balance,"
            " trunc(a.en_second_clear_balance, 2) en_second_clear_balance,"
            " a.en_second_mature_yield * 100 en_second_mature_yield, a.l_first_settle_date, a.l_second_settle_date,"
            " a.l_hg_days, a.l_settle_speed, a.l_use_days, a.c_first_settle_type, a.c_second_settle_type, a.c_status,"
            " a.l_trade_rival_no, a.en_fee, b.vc_currency_no, a.vc_inter_code, a.en_first_settle_interest,"
            " a.en_first_mature_yield, a.l_date, a.c_busin_class, b.c_market_no"
            " from tbankrealdeal a, %1 b where a.l_date = %2%3 and a.vc_inter_code = b.vc_inter_code"
            " and a.l_daily_instruction_no = %4 and a.c_cancel_flag = '0' and a.c_status = '3'")
            .arg(Table("tstockinfo"))
            .arg(Date.toInt())
            .arg(FHistory ? QStringLiteral(" and b.l_date = a.l_date") : QString())
            .arg(No);
    OpenDetail(kwqryBankDeal, sql, "[kwqryBankDeal]银行间指令指令成交:");
    // Called directly as well, so that the pledged bonds follow the new result whether or not the
    // opening raised a signal.
    dsBankDealDataChange();
}

void TfrmInstrQry::RefreshDealMortagage(const QString& DealNo, const QString& Date)
{
    // The deal number is text and goes into the statement between quotes, so its own quotes are
    // doubled.
    QString quoted = DealNo;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString sql =
        QStringLiteral(
            "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code, b.vc_stock_name,"
            " a.en_ratio * 100 en_ratio, a.l_mortagage_amount"
            " from tdealhgmortagage a, %1 b where a.l_date = %2%3 and a.vc_inter_code = b.vc_inter_code"
            " and a.vc_deal_no = '%4' order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code")
            .arg(Table("tstockinfo"))
            .arg(Date.toInt())
            .arg(FHistory ? QStringLiteral(" and b.l_date = a.l_date") : QString(), quoted);
    OpenDetail(kwqryDealMortagage, sql, "[RefreshDealMortagage]成交抵押券:");
}

void TfrmInstrQry::dsBankDealDataChange()
{
    if (FClosing)
        return;
    // Hidden first and shown again just for a fitting deal, so that a failed or empty query leaves
    // no bonds of another deal on screen.
    dbgdDealMortagage->hide();
    if (!kwqryBankDeal->Active() || kwqryBankDeal->IsEmpty()) {
        kwqryDealMortagage->Close();
        return;
    }
    const QString direction = kwqryBankDeal->FieldByName(QStringLiteral("c_entrust_direction")).AsString();
    // Directions "5" and "6" of class "2" are the deals with pledged bonds. An error in reading
    // them is told here, since this runs as a signal handler.
    if ((direction == QLatin1String("5") || direction == QLatin1String("6")) &&
        kwqryBankDeal->FieldByName(QStringLiteral("c_busin_class")).AsString() == QLatin1String("2")) {
        dbgdDealMortagage->show();
        try {
            RefreshDealMortagage(kwqryBankDeal->FieldByName(QStringLiteral("vc_deal_no")).AsString(),
                                 kwqryBankDeal->FieldByName(QStringLiteral("l_date")).AsString());
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    }
}

// ---------------------------------------------------------------- texts

QString TfrmInstrQry::DisplayText(TKwDataSet* Ds, int Row, const QString& FieldName) const
{
    // The one place that turns raw values into words, chosen by dataset and then by field. The
    // helpers get the field in upper case and the raw text; helper columns are read from the same
    // row. Row starts at 0 and need not be the current one.
    const QString f = FieldName.toUpper();
    const QString v = TextOf(Ds, Row, FieldName);
    if (Ds == kwqryInstrInfo || Ds == kwqryInstrInfo_his) {
        // An empty text is a valid answer of the first helper, which is why it returns an
        // optional: just nullopt sends the field on to the settlement texts.
        if (const std::optional<QString> text = InstructionStateText(Ds, Row, f, v))
            return *text;
        return InstructionSettleText(Ds, Row, f, v);
    }
    if (Ds == kwqryApproveFlow)
        return ApproveFlowText(Ds, Row, f, v);
    if (Ds == kwqryInstrFlow)
        return InstructionFlowText(f, v);
    if (Ds == kwqryOutEntrust || Ds == kwqryOutDeal)
        return OutsideEntrustDealText(Ds, f, v);
    if (Ds == kwqryMortagage || Ds == kwqryDealMortagage)
        return MortgageText(Ds, f, v);
    if (Ds == kwqryBankDeal)
        return BankDealText(Ds, Row, f, v);
    if (Ds == kwqryRisk) {
        if (IsField(f, "C_RISK_OPERATION"))
            return IconText("1004", v);
        return v;
    }
    return ListText(Ds, Row, f, v);
}

// An instruction's state, people and prices; another field is no state.
std::optional<QString> TfrmInstrQry::InstructionStateText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const
{
    const QString direction = TextOf(Ds, Row, QStringLiteral("c_entrust_direction"));
    const bool repo = direction == QLatin1String("5") || direction == QLatin1String("6");
    if (IsField(f, "VC_SUBSCRIBE"))
        return v == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
    // A date the formatter gives back as "0" is shown as an empty cell.
    if (IsField(f, "L_DATE"))
        return v.isEmpty() ? v : (FormatIntDateText(v) == QLatin1String("0") ? QString() : FormatIntDateText(v));
    if (IsField(f, "C_MARKET_NO"))
        return v.trimmed().isEmpty() ? QString() : MarketName(v, TNameFallback::Code);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(TextOf(Ds, Row, QStringLiteral("C_MARKET_NO")), v, TNameFallback::Code);
    if (IsField(f, "C_PRICE_TYPE"))
        return PriceTypeText(v);
    // A price of -1 marks an instruction over securities with different prices and reads 混合.
    if (IsField(f, "EN_PRICE1"))
        return v.toDouble() == -1 ? QStringLiteral("混合") : RowPriceText(Ds, Row, v);
    // Repo directions show a fixed 100.0000 instead of the stored average.
    if (IsField(f, "EN_AVG_PRICE"))
        return repo ? QStringLiteral("100.0000") : AvgDealPriceText(v);
    if (IsField(f, "C_INSTRUCTION_STATUS"))
        return v == QLatin1String("1") ? QStringLiteral("有效") : QStringLiteral("无效");
    if (IsField(f, "C_ENTRUST_EXECUTE_STATUS") || IsField(f, "C_DEAL_EXECUTE_STATUS"))
        return v == QLatin1String("1")   ? QStringLiteral("未执行")
               : v == QLatin1String("2") ? QStringLiteral("执行中")
               : v == QLatin1String("3") ? QStringLiteral("已完成")
                                         : QString();
    if (IsField(f, "L_DIRECT_DATE") || IsField(f, "L_END_DATE"))
        return FormatIntDayText(v);
    if (IsField(f, "L_DIRECT_TIME") || IsField(f, "L_BEGIN_TIME") || IsField(f, "L_END_TIME") ||
        IsField(f, "L_MODIFY_TIME") || IsField(f, "L_CANCEL_TIME"))
        return TimeText(v);
    if (IsField(f, "L_DIRECT_OPERATOR") || IsField(f, "L_OPERATOR_NO") || IsField(f, "L_MODIFY_OPERATOR") ||
        IsField(f, "L_CANCEL_OPERATOR") || IsField(f, "L_LIMIT_OPERATOR") || IsField(f, "L_APPROVE_OPERATOR"))
        return v.isEmpty() ? v : OperatorName(v, TNameFallback::Nobody);
    // Stored as a fraction: 0.4256 reads 42.56%.
    if (IsField(f, "EN_TOTALDEAL_RATIO") || IsField(f, "EN_TOTALENTRUST_RATIO"))
        return v.isEmpty() ? v : FormatFloatMask(v.toDouble() * 100, u"#,##0.00") + QLatin1Char('%');
    // Left empty because the delegate paints the bar with its own percentages.
    if (IsField(f, "EN_ENTRUST_DEAL_RATIO"))
        return QString();
    if (IsField(f, "L_FUND_ID"))
        return FundName(v, TNameFallback::Mixed);
    // The unit is derived from the row's combination, not from the value in the unit column.
    if (IsField(f, "L_ASSET_ID"))
        return CombiAssetName(TextOf(Ds, Row, QStringLiteral("L_BASECOMBI_ID")));
    if (IsField(f, "C_NEXTDAY_TRADE"))
        return v == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
    // Tells DisplayText to go on with InstructionSettleText.
    return std::nullopt;
}

// An instruction's settlement, amounts and balances, else the field's own text.
QString TfrmInstrQry::InstructionSettleText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const
{
    const QString direction = TextOf(Ds, Row, QStringLiteral("c_entrust_direction"));
    const QString busin = TextOf(Ds, Row, QStringLiteral("c_busin_class"));
    const bool repo = direction == QLatin1String("5") || direction == QLatin1String("6");
    // These dates read N/A when 0 or empty, whereas the approval date and time further down stay
    // blank.
    if (IsField(f, "L_MODIFY_DATE") || IsField(f, "L_FIRST_SETTLE_DATE"))
        return v.toDouble() == 0 ? QStringLiteral("N/A") : FormatIntDateText(v);
    if (IsField(f, "L_SECOND_SETTLE_DATE"))
        return SecondSettleDateText(v, direction, busin);
    if (IsField(f, "C_DISPENSE_STATUS"))
        return DictText(40310, v);
    if (IsField(f, "C_BUSIN_CLASS"))
        return DictText(40396, v);
    if (IsField(f, "L_TRADE_RIVAL_NO"))
        return TradeRivalName(v);
    if (IsField(f, "C_YIELD_RATIO_TYPE"))
        return v == QLatin1String("1")   ? QStringLiteral("到期收益率")
               : v == QLatin1String("2") ? QStringLiteral("行权收益率")
                                         : QStringLiteral("N/A");
    if (IsField(f, "L_SETTLE_SPEED"))
        return v.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("T+") + v;
    if (IsField(f, "C_FIRST_SETTLE_TYPE"))
        return v.isEmpty() ? QStringLiteral("N/A") : DictText(40334, v);
    // Mirrors the rule of the second settlement date: directions "3" and "4" and class "D" have no
    // second settlement, whatever the column holds.
    if (IsField(f, "C_SECOND_SETTLE_TYPE"))
        return v.isEmpty() || direction == QLatin1String("3") || direction == QLatin1String("4") ||
                       busin == QLatin1String("D")
                   ? QStringLiteral("N/A")
                   : DictText(40334, v);
    if (IsField(f, "C_INVEST_TYPE"))
        return InvestTypeText(v);
    // The full price and balance mean nothing for repo directions and read N/A there.
    if (IsField(f, "EN_FULLPRICE"))
        return repo ? QStringLiteral("N/A") : Mask(v, "###,##0.0000");
    if (IsField(f, "EN_FULLBALANCE"))
        return repo ? QStringLiteral("N/A") : Mask(v, "###,##0.00");
    if (IsField(f, "C_EXCEED_FLAG"))
        return ExceedText(v);
    if (IsField(f, "C_FUND_BONUS_TYPE"))
        return DictText(40356, v);
    if (IsField(f, "C_APPROVE_STATUS"))
        return DictText(40309, v);
    if (IsField(f, "L_APPROVE_DATE"))
        return v.toDouble() == 0 ? QString() : FormatIntDateText(v);
    if (IsField(f, "L_APPROVE_TIME"))
        return v.toDouble() == 0 ? QString() : FormatIntTimeText(v);
    // With "#,###" an amount of 0 shows no digit.
    if (IsField(f, "L_AMOUNT"))
        return v.toDouble() == 0 ? QString() : Mask(v, "#,###");
    if (IsField(f, "L_TOTAL_ENTRUST_AMOUNT") || IsField(f, "L_TOTAL_DEAL_AMOUNT") || IsField(f, "UNDOENTRUSTAMOUNT") ||
        IsField(f, "UNDODEALAMOUNT"))
        return Mask(v, "#,##0");
    if (IsField(f, "EN_BALANCE") || IsField(f, "EN_TOTALENTRUST_BALANCE") || IsField(f, "EN_TOTALDEAL_BALANCE") ||
        IsField(f, "EN_BALANCE1"))
        return Mask(v, "###,##0.00");
    return v;
}

QString TfrmInstrQry::ApproveFlowText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const
{
    // The approval rows bring no market, so the direction is named by the market of the current
    // list row. The control type of the row decides how its values and bounds are read: "1" is an
    // amount, "2" a ratio, "0" has neither.
    const QString listMarket = RowValue("C_MARKET_NO");
    const QString type = TextOf(Ds, Row, QStringLiteral("C_CONTROL_TYPE"));
    if (IsField(f, "L_FUND_ID"))
        return FundName(v, TNameFallback::Mixed);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(listMarket, v, TNameFallback::Code);
    if (IsField(f, "C_CONTROL_TYPE"))
        return DictText(60135, v);
    if (IsField(f, "C_CONTROL_DIRECTION"))
        return type == QLatin1String("0") ? QString() : DictText(11009, v);
    // An amount is shown in ten thousands, a ratio in percent: 1234567 of type "1" reads 123.4567,
    // and 0.05 of type "2" reads 5.0000. The unit column beside it gives 万元 or %.
    if (IsField(f, "EN_REAL_VALUE"))
        return type == QLatin1String("1")   ? FormatFloatMask(v.toDouble() / 10000, u"#,##0.0000")
               : type == QLatin1String("2") ? FormatFloatMask(v.toDouble() * 100, u"#,##0.0000")
                                            : QString();
    if (IsField(f, "C_UNIT"))
        return v == QLatin1String("1") ? QStringLiteral("万元") : v == QLatin1String("2") ? QStringLiteral("%") : QString();
    // One cell for both bounds in the form [lower, upper): the lower bound belongs to the step,
    // the upper one no longer does. The upper bound comes from the hidden column of the same row.
    if (IsField(f, "EN_APPROVE_LOWER"))
        return type == QLatin1String("0")
                   ? QString()
                   : QLatin1Char('[') + FormatApproveBound(type, v.toDouble()) + QStringLiteral(", ") +
                         FormatApproveBound(type, ValueOf(Ds, Row, "EN_APPROVE_UPPER")) + QLatin1Char(')');
    if (IsField(f, "C_APPROVE_RESULT"))
        return v == QLatin1String("3")   ? QStringLiteral("审批通过")
               : v == QLatin1String("4") ? QStringLiteral("审批拒绝")
                                         : QStringLiteral("未审批");
    if (IsField(f, "L_APPROVE_DATE"))
        return v.toDouble() == 0 ? QString() : FormatIntDateText(v);
    if (IsField(f, "L_APPROVE_TIME"))
        return v.toDouble() == 0 ? QString() : FormatIntTimeText(v);
    if (IsField(f, "L_APPROVE_OPERATOR"))
        return OperatorName(v, TNameFallback::Nobody);
    return v;
}

QString TfrmInstrQry::InstructionFlowText(const QString& f, const QString& v) const
{
    if (IsField(f, "L_DATE"))
        return FormatIntDateText(v);
    if (IsField(f, "L_TIME"))
        return FormatIntTimeText(v);
    if (IsField(f, "L_TRANSACT_OPERATOR") || IsField(f, "L_OPERATOR_NO"))
        return OperatorName(v, TNameFallback::Nobody);
    // The flag is a code of the dictionary, shown as the description of the step.
    if (IsField(f, "L_INSTRUCTION_FLAG"))
        return DictText(40397, v);
    return v;
}

// The outside entrusts and deals.
QString TfrmInstrQry::OutsideEntrustDealText(TKwDataSet* Ds, const QString& f, const QString& v) const
{
    // Like the approval rows, the confirmations bring no market, so the one of the current list
    // row names the direction.
    const QString listMarket = RowValue("C_MARKET_NO");
    const bool deal = Ds == kwqryOutDeal;
    if (IsField(f, "L_CONFIRM_DATE") || (!deal && IsField(f, "L_DATE")))
        return FormatIntDateText(v);
    if (IsField(f, "L_TIME"))
        return FormatIntTimeText(v);
    if (IsField(f, "L_FUND_ID"))
        return v.isEmpty() ? v : FundName(v, TNameFallback::Mixed);
    // An entrust whose combination is -1 shows an empty unit; for a deal the lookup is made in
    // each case.
    if (IsField(f, "L_BASECOMBI_ID"))
        return deal ? CombiAssetName(v) : (v == QLatin1String("-1") ? QString() : CombiAssetName(v));
    if (IsField(f, "VC_CODE"))
        return StockField(v, false);
    if (IsField(f, "VC_CODE_NAME"))
        return StockField(v, true);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(listMarket, v, TNameFallback::Code);
    if (IsField(f, "C_EXCEED_FLAG"))
        return ExceedText(v);
    if (IsField(f, "L_RIVAL_ID"))
        return TradeRivalName(v);
    if (IsField(f, "C_SETTLE_TYPE"))
        return DictText(40334, v);
    if (IsField(f, "L_BUSIN_FLAG"))
        return BusinFlagName(v);
    if (IsField(f, "C_STATUS"))
        return v == QLatin1String("1")   ? QStringLiteral("正常")
               : v == QLatin1String("2") ? QStringLiteral("已回溯")
                                         : QString();
    if (IsField(f, "EN_PRICE"))
        return deal ? v : Mask(v, "###,##0.0000");
    // Has to stand before the general rule below, which also names EN_AMOUNT: deals show whole
    // amounts, entrusts two decimals.
    if (IsField(f, "EN_AMOUNT") && deal)
        return Mask(v, "###,##0");
    if (IsField(f, "EN_BALANCE") || IsField(f, "EN_CBALANCE") || IsField(f, "EN_AMOUNT") || IsField(f, "EN_FEE") ||
        IsField(f, "EN_INTEREST") || IsField(f, "EN_WARRANT_AMOUNT"))
        return Mask(v, "###,##0.00");
    return v;
}

QString TfrmInstrQry::MortgageText(TKwDataSet* Ds, const QString& f, const QString& v) const
{
    if (IsField(f, "L_FUND_ID"))
        return FundName(v, TNameFallback::Mixed);
    // Whether the unit reads 混合 is decided by the combination of the current list row, not by that
    // of the bond: -1 there means that the instruction spans several.
    if (IsField(f, "L_BASECOMBI_ID"))
        return RowValue("L_BASECOMBI_ID") == QLatin1String("-1") ? QStringLiteral("混合") : CombiAssetName(v);
    if (IsField(f, "C_INVEST_TYPE"))
        return InvestTypeText(v);
    if (IsField(f, "C_TRUSTEE"))
        return DictText(10075, v);
    // The instruction's ratio has no thousands separator, the deal's has one.
    if (IsField(f, "EN_RATIO"))
        return Mask(v, Ds == kwqryMortagage ? "0.00" : "###,##0.00");
    if (IsField(f, "L_MORTAGAGE_AMOUNT"))
        return Mask(v, "###,##0");
    return v;
}

QString TfrmInstrQry::BankDealText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const
{
    const QString direction = TextOf(Ds, Row, QStringLiteral("C_ENTRUST_DIRECTION"));
    const QString busin = TextOf(Ds, Row, QStringLiteral("C_BUSIN_CLASS"));
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(TextOf(Ds, Row, QStringLiteral("C_MARKET_NO")), v, TNameFallback::Code);
    if (IsField(f, "C_INVEST_TYPE"))
        return InvestTypeText(v);
    if (IsField(f, "L_FIRST_SETTLE_DATE"))
        return FormatIntDateText(v);
    // Same outcome as for the instruction's date with one difference: a date of 0 goes to the
    // formatter here instead of reading N/A.
    if (IsField(f, "L_SECOND_SETTLE_DATE"))
        return direction == QLatin1String("3")                                  ? QStringLiteral("N/A")
               : direction != QLatin1String("4") && busin != QLatin1String("D") ? FormatIntDateText(v)
                                                                                : QStringLiteral("N/A");
    // The sign is tested first, so a negative speed reads 混合 for class "A" too. A speed of 1 with
    // another class reads T+1.
    if (IsField(f, "L_SETTLE_SPEED"))
        return v.toDouble() < 0              ? QStringLiteral("混合")
               : busin == QLatin1String("A") ? QStringLiteral("N/A")
                                             : QStringLiteral("T+") + v;
    // Two marks stand beside the dictionary codes: "-" for mixed and "!" for not applicable.
    if (IsField(f, "C_FIRST_SETTLE_TYPE"))
        return v == QLatin1String("-")   ? QStringLiteral("混合")
               : v == QLatin1String("!") ? QStringLiteral("N/A")
                                         : DictText(40334, v);
    if (IsField(f, "C_SECOND_SETTLE_TYPE"))
        return v.isEmpty() || direction == QLatin1String("3") || direction == QLatin1String("4") ||
                       busin == QLatin1String("D")
                   ? QStringLiteral("N/A")
                   : DictText(40334, v);
    if (IsField(f, "C_STATUS"))
        return v == QLatin1String("1")   ? QStringLiteral("未匹配")
               : v == QLatin1String("2") ? QStringLiteral("已匹配未处理")
               : v == QLatin1String("3") ? QStringLiteral("已处理")
                                         : QStringLiteral("未知状态");
    if (IsField(f, "L_TRADE_RIVAL_NO"))
        return TradeRivalName(v);
    if (IsField(f, "EN_BALANCE"))
        return Mask(v, "###,##0");
    if (IsField(f, "EN_RATE") || IsField(f, "EN_FIRST_NET_PRICE") || IsField(f, "EN_FIRST_FULL_PRICE") ||
        IsField(f, "EN_SECOND_MATURE_YIELD"))
        return Mask(v, "###,##0.0000");
    if (IsField(f, "EN_FIRST_CLEAR_BALANCE") || IsField(f, "EN_SECOND_CLEAR_BALANCE") || IsField(f, "EN_FEE"))
        return Mask(v, "###,##0.00");
    return v;
}

// The securities, entrusts and deals of an instruction.
QString TfrmInstrQry::ListText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const
{
    const QString market = TextOf(Ds, Row, QStringLiteral("C_MARKET_NO"));
    // Status columns come first; their words are those of the icon the delegate paints for the
    // same code.
    if (IconKind(f))
        return IconText(IconKind(f), v);
    // The named fields have to be handled before the prefix rules for the securities further down:
    // L_FUND_ID and L_ASSET_ID also begin with L_ and would be masked as amounts, EN_PRICE1 and
    // EN_AVG_PRICE begin with EN_ and would lose their own decimals.
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(market, v, TNameFallback::Code);
    if (IsField(f, "L_FUND_ID"))
        return FundName(v, TNameFallback::Mixed);
    if (IsField(f, "L_ASSET_ID"))
        return AssetName(v, TNameFallback::Nobody);
    // Entrusts and instructions have different price type texts, so the dataset decides which are
    // used.
    if (IsField(f, "C_PRICE_TYPE"))
        return Ds == kwqryInstrEntrust ? EntrustPriceTypeText(v) : PriceTypeText(v);
    if (IsField(f, "L_ENTRUST_TIME") || IsField(f, "L_BUSINESS_TIME"))
        return TimeText(v);
    if (IsField(f, "EN_ENTRUST_DEAL_RATIO"))
        return QString();
    if (IsField(f, "EN_PRICE1") || IsField(f, "EN_ENTRUST_PRICE") || IsField(f, "EN_DEAL_PRICE"))
        return RowPriceText(Ds, Row, v);
    if (IsField(f, "EN_AVG_PRICE"))
        return AvgDealPriceText(v);
    // The securities' share amounts whole, their balances and ratios with two decimals.
    if (Ds == kwqryInstrStocks && (f.startsWith(QLatin1String("L_")) || f.startsWith(QLatin1String("UNDO"))))
        return Mask(v, "###,##0");
    if (Ds == kwqryInstrStocks && f.startsWith(QLatin1String("EN_")))
        return Mask(v, "###,##0.00");
    if (IsField(f, "L_ENTRUST_AMOUNT") || IsField(f, "L_TOTAL_DEAL_AMOUNT") || IsField(f, "L_DEAL_AMOUNT"))
        return Mask(v, "###,##0");
    if (IsField(f, "EN_TOTAL_DEAL_BALANCE") || IsField(f, "EN_DEAL_BALANCE") || IsField(f, "EN_DEAL_RATIO"))
        return Mask(v, "###,##0.00");
    return v;
}

QVariant TfrmInstrQry::HintText(TKwDataSet* Ds, int Row, const QString& FieldName) const
{
    // An invalid QVariant means no hint. While rows are being replaced the row number may no
    // longer fit, so nothing is looked up.
    if (FBusy || !Ds->Active() || Ds->IsEmpty())
        return QVariant();
    const QString f = FieldName.toUpper();
    // The raw code is used, as for the icon, so the hint explains the very image in the cell.
    if (const char* kind = IconKind(f)) {
        QString key, text;
        GetStatusIconText(QString::fromLatin1(kind), TextOf(Ds, Row, FieldName), key, text);
        return text;
    }
    // The reason for a withdrawal or refusal can be longer than its column; the hint gives the
    // full text.
    if (Ds == kwqryInstrEntrust && IsField(f, "VC_REVOKE_CAUSE"))
        return TextOf(Ds, Row, FieldName);
    return QVariant();
}

// ---------------------------------------------------------------- pushes

void TfrmInstrQry::SetInstrSubscription(const QString& MsgType, const QString& Action)
{
    // Subscribing and unsubscribing build the filter from the same operator number, so both calls
    // name the same subscription. The error text is not passed on: without pushes the window still
    // works by query.
    QString op, err;
    GetOperatorNo(op);
    if (Action == QLatin1String("0"))
        sbscrbIns->Subscribe(MsgType, pushes::OperatorFilter(op), err);
    else
        sbscrbIns->Unsubscribe(false, MsgType, pushes::OperatorFilter(op), err);
}

void TfrmInstrQry::sbscrbInsReceive(const QString& MsgType, TBizUnpacker* Body)
{
    // Without an open list there is no row to book on, and the next query brings the current
    // totals anyway.
    if (!kwqryInstrInfo->Active())
        return;
    TKWQuery* list = kwqryInstrInfo;
    const bool stocks = pgDetail->ActivePage() == tbsInstrStock;
    // From here until TFinally runs, row moves made by Locate are the code's own and must neither
    // load a detail nor redraw the grid. The securities are held as well when their tab is in
    // front.
    FBusy = true;
    list->BeginUpdate();
    if (stocks)
        kwqryInstrStocks->BeginUpdate();
    // Number and modify index together name the version the user is on; the bookings below move
    // the current record away from it.
    const QString keepNo = list->IsEmpty() ? QString()
                                           : list->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString();
    const QString keepIndex = list->IsEmpty() ? QString()
                                              : list->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).AsString();
    struct TFinally {
        TfrmInstrQry* w;
        bool stocks;
        QString no, index;
        bool current = false;
        // Puts the window back whichever way the message ends: filter on again, FBusy off, the
        // user's version found again, updates released, grid row set. The filter comes first,
        // because a status changed by the push may hide the very row and the search must run over
        // the visible ones. Errors go to the log, as nobody asked for this work and a message box
        // would come up unprompted.
        ~TFinally()
        {
            try {
                w->ApplyStatusFilter();
            } catch (const std::exception& e) {
                WriteDebugLog(QString::fromUtf8(e.what()));
            }
            w->FBusy = false;
            if (!no.isEmpty() && !index.isEmpty())
                w->kwqryInstrInfo->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"),
                                          QVariantList{no.toLongLong(), index.toLongLong()});
            w->kwqryInstrInfo->EndUpdate();
            // The list's rows were read anew: the grid's current row goes back to the one located,
            // or the grid's next focus would make the first row current.
            w->MarkCurrentRow();
            w->dbgdInstrInfo->viewport()->update();
            if (stocks) {
                w->kwqryInstrStocks->EndUpdate();
                w->dbgdStocks->viewport()->update();
            }
            // The tab of the instruction the user looks at shows its new entrusts and deals.
            if (w->pgDetail->ActivePage() == w->tbsInstrDetail || current) {
                try {
                    w->RefreshDetail();
                } catch (const std::exception& e) {
                    WriteDebugLog(QString::fromUtf8(e.what()));
                }
            }
        }
    } finally{this, stocks, keepNo, keepIndex};
    // Rows the status filter hides are updated too.
    list->SetFiltered(false);
    // Placed after TFinally was set up, so the filter switched off above is put back even for a
    // message without a body.
    if (!Body)
        return;
    // Reads just the totals that a change builds on; open amounts, ratios, states and average
    // price are derived again by ApplyEntrustChange and ApplyDealChange.
    const auto read = [list] {
        TInstrProgress p;
        const auto get = [list](const char* F) { return list->FieldByName(QString::fromLatin1(F)).AsFloat(); };
        p.Amount = get("L_AMOUNT");
        p.Entrusted = get("L_TOTAL_ENTRUST_AMOUNT");
        p.EntrustBalance = get("EN_TOTALENTRUST_BALANCE");
        p.Dealt = get("L_TOTAL_DEAL_AMOUNT");
        p.DealBalance = get("EN_TOTALDEAL_BALANCE");
        return p;
    };
    const auto set = [list](const char* F, const QVariant& V) { list->FieldByName(QString::fromLatin1(F)).SetValue(V); };
    try {
        for (Body->First(); !Body->IsEOF(); Body->Next()) {
            // Declared inside the loop, so that one row of the message hands nothing on to the
            // next.
            int no = 0, index = 0, combi = 0;
            QString code;
            double amountDelta = 0, balanceDelta = 0, dealAmount = 0, dealPrice = 0;
            bool entrust = false, deal = false;
            if (MsgType == pushes::kInstrEntrust) {
                pushes::TPUSH_INSTRENTRUST r;
                if (!ReadRowToObject(Body, &r))
                    throw KwError(QStringLiteral("1007消息缺少字段"));
                no = r.l_daily_instruction_no;
                index = r.l_index_daily_modify;
                combi = r.l_basecombi_id;
                code = r.vc_inter_code;
                // Flag "1" is a new entrust and adds its amount and balance. Flag "2" replaces
                // one, so just the difference is booked: from 1000 at 10 to 600 with a balance of
                // 6600 gives -400 and 6600 - 10000 = -3400. Rows with another flag change nothing
                // and are passed over below.
                if (r.c_modify_flag == QLatin1String("1")) {
                    amountDelta = r.l_amount;
                    balanceDelta = r.en_balance;
                    entrust = true;
                } else if (r.c_modify_flag == QLatin1String("2")) {
                    amountDelta = r.l_amount - r.l_old_amount;
                    balanceDelta = r.en_balance - r.l_old_amount * r.l_old_price;
                    entrust = true;
                }
            } else if (MsgType == pushes::kInstrWithdraw) {
                pushes::TPUSH_INSTRWITHDRAW r;
                if (!ReadRowToObject(Body, &r))
                    throw KwError(QStringLiteral("1015消息缺少字段"));
                no = r.l_daily_instruction_no;
                index = r.l_index_daily_modify;
                combi = r.l_combi_id;
                code = r.vc_inter_code;
                // A withdrawal takes its amount and that amount times the price off the entrusted
                // totals, through the same booking as an entrust.
                amountDelta = -r.l_amount;
                balanceDelta = -r.l_amount * r.en_price;
                entrust = true;
            } else if (MsgType == pushes::kInstrDeal) {
                pushes::TPUSH_INSTRDEAL r;
                if (!ReadRowToObject(Body, &r))
                    throw KwError(QStringLiteral("1016消息缺少字段"));
                no = r.l_daily_instruction_no;
                index = r.l_index_daily_modify;
                dealAmount = r.l_deal_amount;
                dealPrice = r.en_deal_price;
                deal = true;
            } else {
                // Another message type is ignored as a whole; TFinally still restores the list.
                return;
            }
            // The row is also passed over when the version is not in the list, for example because
            // the query condition left it out. The filter is off, so a version hidden by the boxes
            // is found.
            if (!entrust && !deal)
                continue;
            if (!list->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"), QVariantList{no, index}))
                continue;
            finally.current |= QString::number(no) == keepNo && QString::number(index) == keepIndex;
            // The totals are read from the record just located, changed in memory and written back
            // between Edit and Post. The mark in VC_SUBSCRIBE tells that the row was changed by a
            // push.
            TInstrProgress p = read();
            list->Edit();
            set("VC_SUBSCRIBE", QStringLiteral("1"));
            if (entrust) {
                ApplyEntrustChange(p, amountDelta, balanceDelta);
                set("L_TOTAL_ENTRUST_AMOUNT", p.Entrusted);
                set("EN_TOTALENTRUST_BALANCE", p.EntrustBalance);
                set("UNDOENTRUSTAMOUNT", p.UndoEntrust);
                set("EN_TOTALENTRUST_RATIO", p.EntrustRatio);
                set("C_ENTRUST_EXECUTE_STATUS", p.EntrustStatus);
            } else {
                ApplyDealChange(p, dealAmount, dealPrice);
                set("L_TOTAL_DEAL_AMOUNT", p.Dealt);
                set("EN_TOTALDEAL_BALANCE", p.DealBalance);
                set("EN_AVG_PRICE", p.AvgPrice);
                set("UNDODEALAMOUNT", p.UndoDeal);
                set("EN_TOTALDEAL_RATIO", p.DealRatio);
                set("C_DEAL_EXECUTE_STATUS", p.DealStatus);
            }
            list->Post();
            // Entrusts are also booked on the security's row while its tab is in front, found by
            // combination and internal code. The tab shows the current instruction, so a security
            // of the same key is the one looked for. Deals carry no combination here and reach the
            // tab through the refresh in TFinally.
            if (entrust && stocks && kwqryInstrStocks->Active() &&
                kwqryInstrStocks->Locate(QStringLiteral("l_basecombi_id;VC_INTER_CODE"), QVariantList{combi, code})) {
                TKwDataSet* s = kwqryInstrStocks;
                // The deal fields are not filled in, since ApplyEntrustChange does not read them
                // and none of them is written back.
                TInstrProgress sp;
                sp.Amount = s->FieldByName(QStringLiteral("L_AMOUNT")).AsFloat();
                sp.Entrusted = s->FieldByName(QStringLiteral("L_TOTAL_ENTRUST_AMOUNT")).AsFloat();
                sp.EntrustBalance = s->FieldByName(QStringLiteral("EN_TOTALENTRUST_BALANCE")).AsFloat();
                ApplyEntrustChange(sp, amountDelta, balanceDelta);
                s->Edit();
                s->FieldByName(QStringLiteral("L_TOTAL_ENTRUST_AMOUNT")).SetValue(sp.Entrusted);
                s->FieldByName(QStringLiteral("EN_TOTALENTRUST_BALANCE")).SetValue(sp.EntrustBalance);
                s->FieldByName(QStringLiteral("EN_TOTALENTRUST_RATIO")).SetValue(sp.EntrustRatio);
                s->FieldByName(QStringLiteral("UNDOENTRUSTAMOUNT")).SetValue(sp.UndoEntrust);
                s->Post();
            }
        }
    } catch (const std::exception& e) {
        // The message ends here; the rows changed so far keep their changes.
        WriteDebugLog(QStringLiteral("指令查询,处理主推消息出错:") + QString::fromUtf8(e.what()));
    }
}

}  // namespace orders
