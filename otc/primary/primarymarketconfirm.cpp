/*
 * Runs the confirmation window for distribution instructions: an upper list of instructions, and
 * below it the confirmations and reviews of the current line. RefreshInstructions assembles the
 * statement from parts built once, reopens the upper list and finds the former line again; a
 * change of line then reloads the lower lists and sets the buttons from the rules in
 * primaryconfirmrules. Mode "2" is the review view and hides the confirming and tracing buttons;
 * mode "1" is the confirming view. HistoryMode, the advanced condition and the status filter are
 * shared state that the next refresh reads, and the flags creating_, refreshing_ and destroying_
 * hold back handlers while the window is in between states.
 */
#include "otc/primary/primarymarketconfirm.h"

#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/instrshare.h"
#include "otc/primary/primaryconfirmrules.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace otc {

namespace {

// The section name for the operator's saved settings. Loading in the constructor and saving in the
// destructor must use the same one, or the choices are not found again.
const QLatin1StringView kSection("PrimaryMarketConfirm");

// An empty code must be refused by its length, because contains() is true for an empty string.
bool OneOf(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QString::fromLatin1(Letters).contains(Code);
}

// A blank value returns at once with empty text, so no dictionary look-up is made for it.
QString Dict(int No, const QString& Value)
{
    const QString v = Value.trimmed();
    return v.isEmpty() ? QString() : DictionaryName(No, v, TNameFallback::Code);
}

// Reads hhmmss without its leading zero: 93005 gives 09:30:05. Blank stays blank, but "0" is
// midnight, 00:00:00.
QString TimeText(const QString& Value)
{
    const QString v = Value.trimmed();
    if (v.isEmpty())
        return QString();
    const int t = v.toInt();
    if (t >= 0 && t < 1000000) {
        // A list shows thousands of times: the digits without the argument parser.
        const int parts[3] = {t / 10000, t / 100 % 100, t % 100};
        // The eight characters are uninitialised, so the loop has to write every one: three pairs
        // of digits and two colons. This holds only because the range test above keeps each part
        // below 100.
        QString out(8, Qt::Uninitialized);
        QChar* o = out.data();
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                *o++ = QLatin1Char(':');
            *o++ = QLatin1Char(char('0' + parts[i] / 10));
            *o++ = QLatin1Char(char('0' + parts[i] % 10));
        }
        return out;
    }
    // Numbers outside the six digits come here, since they may need more than eight characters:
    // 1000000 gives 100:00:00. The width of 2 in arg() is a minimum, not a limit.
    return QStringLiteral("%1:%2:%3")
        .arg(t / 10000, 2, 10, QLatin1Char('0'))
        .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(t % 100, 2, 10, QLatin1Char('0'));
}

// Codes 1 to 4 pick a name at index code minus one. Anything else, including text that toInt()
// reads as 0, is shown as it came.
QString SettleText(const QString& V)
{
    static const char* names[] = {"见款付券", "见券付款", "券款对付", "纯券过户"};
    const int i = V.trimmed().toInt();
    return i >= 1 && i <= 4 ? QString::fromUtf8(names[i - 1]) : V;
}

// Falls back to the code itself when the store, the type or its name is absent. The name is
// decoded from GBK while the store reference is still held.
QString StockTypeCaption(const QString& Market, const QString& Type)
{
    if (Type.isEmpty())
        return QString();
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types.get() ? types->GetStockType(Market, Type) : nullptr;
    return t && t->Name ? GbkDecode(QByteArrayView(t->Name)) : Type;
}

// An unknown direction returns the value untouched, so a new code shows up in the list instead of
// a blank cell.
QString DirectionText(const QString& V)
{
    const QString d = V.trimmed();
    if (d == QLatin1String("J"))
        return QStringLiteral("承销买入");
    if (d == QLatin1String("K"))
        return QStringLiteral("分销买入");
    if (d == QLatin1String("L"))
        return QStringLiteral("分销卖出");
    return V;
}

// What a field all three lists share shows.
enum class TShared {
    None,
    Fund,
    Unit,
    InvestType,
    BusinClass,
    Settle,
    FeeDeal,
    Rival,
    Operator,
    Date,
    Time,
    Price,
    Balance,
    Fee,
    FeeRatio,
    CashStatus
};

// A list asks this of every cell: one look-up by the field's name, not a walk of them all.
TShared SharedKind(const QString& F)
{
    // Built on the first call and then reused. The hash compares exactly and its keys are upper
    // case, so a field name in lower case would get None and lose its formatting.
    static const QHash<QString, TShared> kinds = [] {
        QHash<QString, TShared> k;
        const auto add = [&k](TShared Kind, std::initializer_list<const char*> Fields) {
            for (const char* f : Fields)
                k.insert(QString::fromLatin1(f), Kind);
        };
        add(TShared::Fund, {"L_FUND_ID"});
        add(TShared::Unit, {"L_BASECOMBI_ID"});
        add(TShared::InvestType, {"C_INVEST_TYPE"});
        add(TShared::BusinClass, {"C_BUSIN_CLASS"});
        add(TShared::Settle, {"C_SETTLE_TYPE", "C_FIRST_SETTLE_TYPE"});
        add(TShared::FeeDeal, {"C_FEE_DEAL_TYPE", "C_FEE_RATIO_TYPE"});
        add(TShared::Rival, {"L_RIVAL_ID", "L_TRADE_RIVAL_NO"});
        add(TShared::Operator, {"L_DIRECT_OPERATOR", "L_OPERATOR_NO", "L_INPUT_OPERATOR", "L_CHECK_OPERATOR"});
        add(TShared::Date, {"L_DATE", "L_DIRECT_DATE", "L_CONFIRM_DATE", "L_BEGIN_DATE", "L_END_DATE", "L_FIRST_SETTLE_DATE",
                            "L_CHECK_DATE"});
        add(TShared::Time, {"L_DIRECT_TIME", "L_TIME", "L_BEGIN_TIME", "L_END_TIME"});
        add(TShared::Price, {"EN_PRICE1", "EN_PRICE"});
        add(TShared::Balance, {"EN_BALANCE"});
        add(TShared::Fee, {"EN_FEE"});
        add(TShared::FeeRatio, {"EN_FEE_RATIO"});
        add(TShared::CashStatus, {"C_CASH_STATUS"});
        return k;
    }();
    return kinds.value(F, TShared::None);
}

// The texts all three lists share.
std::optional<QString> SharedText(const QString& F, const QString& V)
{
    // Returning nullopt means this function has no text for the field, which differs from an empty
    // string, a deliberate blank cell. The three Text callbacks end here after their own fields,
    // so a field they treat themselves never gets this far.
    switch (SharedKind(F)) {
    case TShared::None:
        return std::nullopt;
    case TShared::Fund:
        return FundName(V, TNameFallback::Empty);
    case TShared::Unit:
        return CombiAssetName(V, TNameFallback::Empty);
    case TShared::InvestType:
        return Dict(40351, V);
    case TShared::BusinClass:
        return Dict(40396, V);
    case TShared::Settle:
        return SettleText(V);
    case TShared::FeeDeal:
        return Dict(60117, V);
    case TShared::Rival:
        return bank::RivalCaption(V);
    case TShared::Operator:
        return V.trimmed().isEmpty() ? QString() : OperatorName(V.trimmed(), TNameFallback::Code);
    // A date of 0 stands for none and is shown blank.
    case TShared::Date:
        return V.trimmed().toInt() == 0 ? QString() : bank::IntDateText(V);
    case TShared::Time:
        return TimeText(V);
    case TShared::Price:
        return bank::GroupedNumber(bank::NumberOf(V), 4);
    case TShared::Balance:
        return bank::GroupedNumber(bank::NumberOf(V), 2);
    // The sign is dropped here because the instruction statement turns it into c_fee_ratio_type;
    // the column shows only the size.
    case TShared::Fee:
        return bank::GroupedNumber(std::abs(bank::NumberOf(V)), 2);
    // The stored ratio is a fraction and the column heading is in percent: 0.0005 is shown as 0.05
    // with four decimals.
    case TShared::FeeRatio:
        return bank::GroupedNumber(bank::NumberOf(V) * 100, 4);
    // QueryConfirmations works these codes out in SQL. "-1" comes from settlement rows of both
    // kinds, "1" and "2" from rows that agree.
    case TShared::CashStatus: {
        const QString v = V.trimmed();
        if (v == QLatin1String("0"))
            return QStringLiteral("无需生成");
        if (v == QLatin1String("-1"))
            return QStringLiteral("部分生成");
        if (v == QLatin1String("1"))
            return QStringLiteral("未生成");
        if (v == QLatin1String("2"))
            return QStringLiteral("已生成");
        return QStringLiteral("N/A");
    }
    }
    return std::nullopt;
}

constexpr uint8_t kS = kwfield::ftString;

// The instructions' columns; the statement's other fields are hidden.
const TDataGridColumn kInstrColumns[] = {
    {"b_lock_flag", kS, 0, "锁定"},
    {"l_date", kS, 0, "日期"},
    {"l_daily_instruction_no", kS, 0, "指令序号"},
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "单元名称"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"c_busin_class", kS, 0, "业务分类"},
    {"c_entrust_direction", kS, 0, "委托方向"},
    {"vc_inter_code", kS, 0, "债券代码"},
    {"vc_stock_name", kS, 0, "债券名称"},
    {"c_stock_type", kS, 0, "证券类别"},
    {"en_price1", kS, 0, "指令价格(元)"},
    {"l_amount", kS, 0, "指令数量(张)"},
    {"en_balance", kS, 0, "指令金额(元)"},
    {"l_today_entrust_amount", kS, 0, "当日已委托数量(张)"},
    {"en_today_entrust_balance", kS, 0, "当日已委托金额(元)"},
    {"l_total_entrust_amount", kS, 0, "累计已委托数量(张)"},
    {"en_total_entrust_balance", kS, 0, "累计已委托金额(元)"},
    {"leftamount", kS, 0, "未完成数量(张)"},
    {"leftbalance", kS, 0, "未完成金额(元)"},
    {"en_fee", kS, 0, "手续费(元)"},
    {"en_fee_ratio", kS, 0, "手续费率(%)"},
    {"c_fee_ratio_type", kS, 0, "手续费处理方式"},
    {"l_trade_rival_no", kS, 0, "交易对手"},
    {"c_first_settle_type", kS, 0, "结算方式"},
    {"l_first_settle_date", kS, 0, "缴款截止日"},
    {"l_direct_operator", kS, 0, "下达人"},
    {"l_direct_date", kS, 0, "下达日期"},
    {"l_direct_time", kS, 0, "下达时间"},
    {"c_instruction_status", kS, 0, "指令状态"},
    {"c_deal_execute_status", kS, 0, "成交状态"},
    {"vc_summary", kS, 0, "备注"},
    {"l_end_date", kS, 0, "结束日期"},
    {"l_begin_date", kS, 0, "开始日期"},
};

// The confirmations' columns.
const TDataGridColumn kConfirmColumns[] = {
    {"l_date", kS, 0, "日期"},
    {"l_confirm_no", kS, 0, "成交确认序号"},
    {"l_daily_instruction_no", kS, 0, "指令序号"},
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "单元名称"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"l_busin_flag", kS, 0, "委托方向"},
    {"en_price", kS, 0, "成交价格"},
    {"en_amount", kS, 0, "成交数量"},
    {"en_balance", kS, 0, "成交金额(元)"},
    {"en_fee", kS, 0, "手续费(元)"},
    {"en_fee_ratio", kS, 0, "手续费率(%)"},
    {"c_fee_deal_type", kS, 0, "手续费处理方式"},
    {"l_rival_id", kS, 0, "交易对手"},
    {"c_settle_type", kS, 0, "结算方式"},
    {"l_operator_no", kS, 0, "操作员"},
    {"l_confirm_date", kS, 0, "成交确认日期"},
    {"l_time", kS, 0, "成交确认时间"},
    {"c_status", kS, 0, "状态"},
    {"c_cash_status", kS, 0, "划款指令状态"},
};

// The reviews' columns.
const TDataGridColumn kCheckColumns[] = {
    {"l_date", kS, 0, "日期"},
    {"l_confirm_no", kS, 0, "复核序号"},
    {"l_daily_instruction_no", kS, 0, "指令序号"},
    {"l_index_daily_modify", kS, 0, "修改序号"},
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "组合"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"en_price", kS, 0, "成交价格"},
    {"en_amount", kS, 0, "成交数量"},
    {"en_balance", kS, 0, "成交金额(元)"},
    {"en_fee", kS, 0, "手续费(元)"},
    {"en_fee_ratio", kS, 0, "手续费率(%)"},
    {"c_fee_deal_type", kS, 0, "手续费处理方式"},
    {"l_rival_id", kS, 0, "交易对手"},
    {"c_settle_type", kS, 0, "结算方式"},
    {"l_input_operator", kS, 0, "下达人"},
    {"l_check_operator", kS, 0, "复核人"},
    {"c_status", kS, 0, "状态"},
    {"l_check_date", kS, 0, "复核日期"},
};

QString Operator()
{
    QString no;
    GetOperatorNo(no);
    return no.trimmed();
}

}  // namespace

// The order matters. The operator is needed for the right limit in BuildQueryParts, the widgets
// for ApplyMode and the panel flags, and the settings for ApplyMode (CashTransferOn) and
// BuildQueryParts (AllOperators). No list is opened here; the instructions load with the first
// refresh.
TfmPrimaryMarketConfirm::TfmPrimaryMarketConfirm(QWidget* Owner, const QString& Mode) : TKwForm(Owner), Mode(Mode)
{
    operator_ = Operator();
    setupUi();
    ReadSettings();
    ApplyMode();
    BuildQueryParts();
    LoadPanelFlags(pnlRefresh, kSection);
    LoadPanelFlags(pnl, kSection);
    LoadPanelFlags(pnlChoice, kSection);
    QString interval;
    GetOperatorParam(kSection, QStringLiteral("spedtInterval"), QStringLiteral("60"), interval);
    // A blank setting gives 60 seconds; text that is no number gives 0, which means no timer.
    spedtInterval->setValue(interval.trimmed().isEmpty() ? 60 : interval.toInt());
    // Set explicitly because the valueChanged handler does not help when the saved value is 60:
    // the spin box already holds 60 from setupUi, so it sends no signal and the timer would keep
    // its initial interval of 0.
    tmrAutoRefresh->setInterval(spedtInterval->value() * 1000);
    // The check box handler listens to clicked, which a restored tick does not send, so the timer
    // and the enabled state of the spin box are set by hand here.
    if (chkAutoRefresh->isChecked() && spedtInterval->value() > 0)
        tmrAutoRefresh->start();
    spedtInterval->setEnabled(chkAutoRefresh->isChecked());
    // From here on the check box handlers respond; until then they return without querying.
    creating_ = false;
}

// The flag goes up first so that row changes during the teardown do not start queries. The save is
// wrapped because an exception leaving a destructor would end the program; a failure is logged and
// the choices of that session are lost.
TfmPrimaryMarketConfirm::~TfmPrimaryMarketConfirm()
{
    destroying_ = true;
    tmrAutoRefresh->stop();
    try {
        SavePanelFlags(pnlRefresh, kSection, QString::number(spedtInterval->value()));
        SavePanelFlags(pnl, kSection, QString());
        SavePanelFlags(pnlChoice, kSection, QString());
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

// Missing parameters fall to the given default, which leaves the switches off. Most switches need
// exactly "1", but LocksOn is on for anything other than "0". The lists of business classes are
// kept as raw text.
void TfmPrimaryMarketConfirm::ReadSettings()
{
    CashTransferOn = GetSysParameterText(60254, QStringLiteral("0")).trimmed() == QLatin1String("1");
    LockCheckClasses = GetSysParameterText(60405, QString());
    NeedCheckClasses = GetSysParameterText(60037, QString());
    SelfReview = GetSysParameterText(30301, QStringLiteral("0")).trimmed() == QLatin1String("1");
    InvestTypeShown = GetSysParameterText(40301, QStringLiteral("0")).trimmed() == QLatin1String("1");
    LocksOn = GetSysParameterText(10502, QStringLiteral("0")).trimmed() != QLatin1String("0");
    // Right "3" on menu 1634 lifts the restriction to the operator's own instructions;
    // BuildQueryParts acts on it.
    AllOperators = HasCachedMenuRight(QStringLiteral("1634"), QStringLiteral("3"));
}

// Builds the window from top to bottom and connects the signals at the end, when each widget that
// a handler touches exists. The grids must have their models before their selection models are
// connected, because setting another model gives a view a new selection model.
void TfmPrimaryMarketConfirm::setupUi()
{
    setObjectName(QStringLiteral("fmPrimaryMarketConfirm"));
    SetCaption(QStringLiteral("债券承分销确认"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(Client());
    buttons->setObjectName(QStringLiteral("pnlTop"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(4, 2, 4, 2);
    // Buttons appear in the order of the calls, and the stretch between them pushes the list
    // commands to the right.
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), buttons);
        b->setObjectName(QLatin1String(Name));
        row->addWidget(b);
        return b;
    };
    kwbtbtnPrimaryMarketExe = button("kwbtbtnPrimaryMarketExe", "确认");
    btnCheck = button("btnCheck", "复核");
    kwbtbtnPrimaryMarketTrace = button("kwbtbtnPrimaryMarketTrace", "按成交回溯");
    kwbtbtnRollBack = button("kwbtbtnRollBack", "按指令回溯");
    kwbtbtnSend = button("kwbtbtnSend", "生成划款指令");
    Button1 = button("Button1", "打印交易单");
    row->addStretch();
    btnQuery = button("btnQuery", "高级查询");
    btnRefresh = button("btnRefresh", "查询");
    btnPrint = button("btnPrint", "打印");
    btnExport = button("btnExport", "导出");
    Button2 = button("Button2", "参数定制");
    outer->addWidget(buttons);
    pmbQueryCurrent = new QAction(QStringLiteral("查询全部"), this);
    pmbQueryCurrent->setObjectName(QStringLiteral("pmbQueryCurrent"));
    // Makes a right click on the query button offer the action that drops the advanced condition.
    btnQuery->setContextMenuPolicy(Qt::ActionsContextMenu);
    btnQuery->addAction(pmbQueryCurrent);

    const auto query = [this](const char* Name) {
        auto* q = new TKWQuery(this);
        q->setObjectName(QLatin1String(Name));
        q->SetSyncReq(true);
        return q;
    };
    kwqryPrimaryMarketInstr = query("kwqryPrimaryMarketInstr");
    kwqryConfirmInfo = query("kwqryConfirmInfo");
    kwqryCheckInfo = query("kwqryCheckInfo");
    // The table sits inside a host widget, so the callers below add parentWidget() to their
    // layouts and not the table itself.
    const auto grid = [](QWidget* Parent, const char* Name, TDataGridModel* Model) {
        auto* host = new QWidget(Parent);
        QTableView* g = MakeDataGrid(host, QString::fromLatin1(Name),
                                     {.model = Model,
                                      .selection = QAbstractItemView::SingleSelection,
                                      .rowHeader = true,
                                      .rowHeight = 20,
                                      .fill = true});
        g->setItemDelegate(new TRowColourDelegate(g));
        g->setFocusPolicy(Qt::StrongFocus);
        return g;
    };
    auto* split = new QSplitter(Qt::Vertical, Client());
    split->setObjectName(QStringLiteral("spltMain"));
    auto* upper = new QWidget(split);
    auto* upperCol = new QVBoxLayout(upper);
    upperCol->setContentsMargins(0, 0, 0, 0);
    dsPrimaryMarketIns = new TDataGridModel(kwqryPrimaryMarketInstr, this);
    dbgrdhPrimaryMarketInstr = grid(upper, "dbgrdhPrimaryMarketInstr", dsPrimaryMarketIns);
    InstallColumns(dbgrdhPrimaryMarketInstr, dsPrimaryMarketIns, kInstrColumns);
    // Rows keep the order of the statement, and a row number in the list stays the row number of
    // the query, which RefreshInstructions uses when it looks for the former line.
    dbgrdhPrimaryMarketInstr->setSortingEnabled(false);
    upperCol->addWidget(dbgrdhPrimaryMarketInstr->parentWidget(), 1);

    auto* options = new QWidget(upper);
    auto* optRow = new QHBoxLayout(options);
    optRow->setContentsMargins(4, 0, 4, 0);
    pnlRefresh = new QWidget(options);
    pnlRefresh->setObjectName(QStringLiteral("pnlRefresh"));
    auto* refreshRow = new QHBoxLayout(pnlRefresh);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    chkAutoRefresh = new TKwCheckBox(QStringLiteral("自动刷新 频率        秒"), pnlRefresh);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    spedtInterval = new TSpinEdit(pnlRefresh);
    spedtInterval->setObjectName(QStringLiteral("spedtInterval"));
    // 0 is allowed and means that no automatic refresh runs.
    spedtInterval->setRange(0, 999);
    spedtInterval->setValue(60);
    refreshRow->addWidget(chkAutoRefresh);
    // The run of blanks in the check box caption leaves the room in which the spin box is placed.
    PlaceInCaptionGap(chkAutoRefresh, spedtInterval, refreshRow);
    optRow->addWidget(pnlRefresh);
    optRow->addStretch();
    pnlChoice = new QWidget(options);
    pnlChoice->setObjectName(QStringLiteral("pnlChoice"));
    auto* choiceRow = new QHBoxLayout(pnlChoice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    // The optional colour makes the caption a legend: it is the same colour that the list's Colour
    // callback gives to the rows the box brings in. Change the two together.
    const auto box = [](QWidget* Panel, QHBoxLayout* Row, const char* Name, const char* Text, const QColor& Colour) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), Panel);
        c->setObjectName(QLatin1String(Name));
        if (Colour.isValid()) {
            QPalette p = c->palette();
            p.setColor(QPalette::WindowText, Colour);
            c->setPalette(p);
        }
        Row->addWidget(c);
        return c;
    };
    chkExecuted = box(pnlChoice, choiceRow, "chkExecuted", "显示已成交", QColor(128, 0, 0));
    chkModify = box(pnlChoice, choiceRow, "chkModify", "显示已修改", QColor(Qt::magenta));
    chkInstrCancel = box(pnlChoice, choiceRow, "chkInstrCancel", "显示已撤销", QColor(0, 128, 128));
    optRow->addWidget(pnlChoice);
    upperCol->addWidget(options);

    auto* lower = new QWidget(split);
    auto* lowerCol = new QVBoxLayout(lower);
    lowerCol->setContentsMargins(0, 0, 0, 0);
    pgcPrimaryMarketConfirm = new TPageControl(lower);
    pgcPrimaryMarketConfirm->setObjectName(QStringLiteral("pgcPrimaryMarketConfirm"));
    tsPrimaryMarket = pgcPrimaryMarketConfirm->AddPage(QStringLiteral("确认信息"), QStringLiteral("tsPrimaryMarket"));
    tsCheckInfo = pgcPrimaryMarketConfirm->AddPage(QStringLiteral("复核信息"), QStringLiteral("tsCheckInfo"));
    lowerCol->addWidget(pgcPrimaryMarketConfirm);
    auto* confirmCol = new QVBoxLayout(tsPrimaryMarket);
    confirmCol->setContentsMargins(0, 0, 0, 0);
    dsPrimaryMarketConfirm = new TDataGridModel(kwqryConfirmInfo, this);
    dbgrdhPrimaryMarketConfirm = grid(tsPrimaryMarket, "dbgrdhPrimaryMarketConfirm", dsPrimaryMarketConfirm);
    InstallColumns(dbgrdhPrimaryMarketConfirm, dsPrimaryMarketConfirm, kConfirmColumns);
    confirmCol->addWidget(dbgrdhPrimaryMarketConfirm->parentWidget(), 1);
    pmmShowTraced = new QAction(QStringLiteral("显示被回溯记录"), this);
    pmmShowTraced->setObjectName(QStringLiteral("pmmShowTraced"));
    // The action holds its own tick, which QueryConfirmations reads to decide whether traced
    // confirmations are listed too.
    pmmShowTraced->setCheckable(true);
    dbgrdhPrimaryMarketConfirm->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgrdhPrimaryMarketConfirm->addAction(pmmShowTraced);
    auto* checkCol = new QVBoxLayout(tsCheckInfo);
    checkCol->setContentsMargins(0, 0, 0, 0);
    pnl = new QWidget(tsCheckInfo);
    pnl->setObjectName(QStringLiteral("pnl"));
    auto* checkRow = new QHBoxLayout(pnl);
    checkRow->setContentsMargins(4, 0, 4, 0);
    chkCheckPass = box(pnl, checkRow, "chkCheckPass", "显示复核通过", QColor(Qt::darkGreen));
    chkCheckRefuse = box(pnl, checkRow, "chkCheckRefuse", "显示复核拒绝", QColor(128, 0, 0));
    chkCheckFail = box(pnl, checkRow, "chkCheckFail", "显示复核通过但确认失败", QColor(Qt::red));
    checkRow->addStretch();
    checkCol->addWidget(pnl);
    dsCheckInfo = new TDataGridModel(kwqryCheckInfo, this);
    dbgrdhCheckInfo = grid(tsCheckInfo, "dbgrdhCheckInfo", dsCheckInfo);
    InstallColumns(dbgrdhCheckInfo, dsCheckInfo, kCheckColumns);
    checkCol->addWidget(dbgrdhCheckInfo->parentWidget(), 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    tmrAutoRefresh = new QTimer(this);
    tmrAutoRefresh->setObjectName(QStringLiteral("tmrAutoRefresh"));
    connect(tmrAutoRefresh, &QTimer::timeout, this, [this] { tmrAutoRefreshTimer(); });
    // clicked is sent for the user's own click and not for setChecked(), so restoring the saved
    // tick does not pass through here.
    connect(chkAutoRefresh, &QAbstractButton::clicked, this, [this] {
        const bool on = chkAutoRefresh->isChecked();
        spedtInterval->setEnabled(on);
        if (on && spedtInterval->value() > 0)
            tmrAutoRefresh->start();
        else
            tmrAutoRefresh->stop();
    });
    // A new value takes effect at once. With the box unticked only the interval is stored, and the
    // timer stays stopped until the box is ticked.
    connect(spedtInterval, &QSpinBox::valueChanged, this, [this](int Seconds) {
        // 0 s stops the timer rather than running it without rest.
        tmrAutoRefresh->setInterval(Seconds * 1000);
        if (Seconds == 0)
            tmrAutoRefresh->stop();
        else if (chkAutoRefresh->isChecked())
            tmrAutoRefresh->start();
    });
    // These boxes change the status filter of the instruction statement, so the whole upper list
    // has to be read again.
    for (TKwCheckBox* c : {chkExecuted, chkModify, chkInstrCancel})
        connect(c, &QAbstractButton::clicked, this, [this] {
            if (!creating_ && MayAct())
                RefreshInstructions();
        });
    // The review boxes concern only the lower list, so the instructions and their current line
    // stay as they are.
    for (TKwCheckBox* c : {chkCheckPass, chkCheckRefuse, chkCheckFail})
        connect(c, &QAbstractButton::clicked, this, [this] {
            if (!creating_)
                QueryChecks();
        });
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while the focus is in this window or one of its children, so two open windows do
    // not both react. The action must also be added to the form, or the shortcut would have no
    // widget to belong to.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (MayAct())
            RefreshInstructions();
    });
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        if (MayAct())
            RefreshInstructions();
    });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(pmbQueryCurrent, &QAction::triggered, this, [this] { pmbQueryCurrentClick(); });
    // Qt flips the tick before it sends triggered, so the query already sees the new state.
    connect(pmmShowTraced, &QAction::triggered, this, [this] { QueryConfirmations(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(kwbtbtnPrimaryMarketExe, &QPushButton::clicked, this, [this] { kwbtbtnPrimaryMarketExeClick(); });
    // Both buttons share one handler; ApplyMode shows just one of them, depending on the mode.
    connect(btnCheck, &QPushButton::clicked, this, [this] { kwbtbtnPrimaryMarketExeClick(); });
    connect(kwbtbtnPrimaryMarketTrace, &QPushButton::clicked, this, [this] { kwbtbtnPrimaryMarketTraceClick(); });
    connect(kwbtbtnRollBack, &QPushButton::clicked, this, [this] { kwbtbtnRollBackClick(); });
    connect(kwbtbtnSend, &QPushButton::clicked, this, [this] { kwbtbtnSendClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // One button traces either a confirmation or a review, so its caption follows the page. The
    // line's handler runs again because the button's enabled state also depends on which page is
    // in front.
    connect(pgcPrimaryMarketConfirm, &QTabWidget::currentChanged, this, [this] {
        kwbtbtnPrimaryMarketTrace->setText(pgcPrimaryMarketConfirm->ActivePage() == tsCheckInfo
                                               ? QStringLiteral("按复核回溯")
                                               : QStringLiteral("按成交回溯"));
        dsPrimaryMarketInsDataChange();
    });
    // Sent for mouse, keyboard and setCurrentIndex() alike, which is why RefreshInstructions
    // raises refreshing_ while it replaces the rows.
    connect(dbgrdhPrimaryMarketInstr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsPrimaryMarketInsDataChange(); });
    connect(dbgrdhPrimaryMarketConfirm->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsPrimaryMarketConfirmDataChange(); });
    connect(dbgrdhCheckInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsCheckInfoDataChange(); });

    LockAllInstr = new QAction(QStringLiteral("全部锁定"), this);
    LockAllInstr->setObjectName(QStringLiteral("LockAllInstr"));
    UnlockAllInstr = new QAction(QStringLiteral("全部解锁"), this);
    UnlockAllInstr->setObjectName(QStringLiteral("UnlockAllInstr"));
    dbgrdhPrimaryMarketInstr->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgrdhPrimaryMarketInstr->addAction(LockAllInstr);
    dbgrdhPrimaryMarketInstr->addAction(UnlockAllInstr);
    connect(LockAllInstr, &QAction::triggered, this, [this] { LockAllInstrClick(); });
    connect(UnlockAllInstr, &QAction::triggered, this, [this] { UnlockAllInstrClick(); });
    dsPrimaryMarketIns->TickField = QStringLiteral("B_LOCK_FLAG");
    // Ticks set while Synchronising is on are ignored, so that bringing the ticks in line with
    // stored locks does not count as locking.
    dsPrimaryMarketIns->OnTick = [this](int Row, bool Ticked) {
        if (Synchronising)
            return;
        // The checks and dialogs run after the click has ended.
        QTimer::singleShot(0, this, [this, Row, Ticked] { LockTicked(Row, Ticked); });
    };

    // Handles the fields that this list alone formats or formats differently, then leaves the rest
    // to SharedText.
    dsPrimaryMarketIns->Text = [this](int Row, const QString& F, const QString& V) -> std::optional<QString> {
        // The cell shows another column of the same row. A caption taken from the value alone
        // could not express that, so this field must stay out of SetCaptionFields.
        if (IsField(F, "VC_INTER_CODE"))
            return dsPrimaryMarketIns->Raw(Row, QStringLiteral("vc_report_code"));
        if (IsField(F, "C_INSTRUCTION_STATUS"))
            return Dict(40308, V);
        if (IsField(F, "C_DEAL_EXECUTE_STATUS"))
            return Dict(40395, V);
        if (IsField(F, "C_INSTRUCTION_LEVEL"))
            return Dict(40345, V);
        if (IsField(F, "C_ENTRUST_DIRECTION"))
            return DirectionText(V);
        // The market is fixed at "5", so the caption depends on the type code alone and can be
        // kept per value.
        if (IsField(F, "C_STOCK_TYPE"))
            return StockTypeCaption(QStringLiteral("5"), V.trimmed());
        if (IsField(F, "L_AMOUNT"))
            return bank::GroupedNumber(bank::NumberOf(V), 0);
        // Dealing beyond the instruction makes the remainder negative: 100 less 60 today and 50
        // earlier is -10, shown as 0. Amounts have no decimals, balances two.
        if (IsField(F, "LEFTAMOUNT") || IsField(F, "LEFTBALANCE")) {
            const double left = bank::NumberOf(V);
            const bool amount = IsField(F, "LEFTAMOUNT");
            return left > 0 ? bank::GroupedNumber(left, amount ? 0 : 2)
                   : amount ? QStringLiteral("0")
                            : QStringLiteral("0.00");
        }
        return SharedText(F, V);
    };
    // Thousands of lines share a few funds, units, codes, dates and people: each value's
    // caption is made once a refresh.
    dsPrimaryMarketIns->SetCaptionFields({QStringLiteral("C_INSTRUCTION_STATUS"),
                                          QStringLiteral("C_DEAL_EXECUTE_STATUS"),
                                          QStringLiteral("C_INSTRUCTION_LEVEL"),
                                          QStringLiteral("C_ENTRUST_DIRECTION"),
                                          QStringLiteral("C_STOCK_TYPE"),
                                          QStringLiteral("L_FUND_ID"),
                                          QStringLiteral("L_BASECOMBI_ID"),
                                          QStringLiteral("C_INVEST_TYPE"),
                                          QStringLiteral("C_BUSIN_CLASS"),
                                          QStringLiteral("C_FIRST_SETTLE_TYPE"),
                                          QStringLiteral("C_FEE_RATIO_TYPE"),
                                          QStringLiteral("L_TRADE_RIVAL_NO"),
                                          QStringLiteral("L_DIRECT_OPERATOR"),
                                          QStringLiteral("L_OPERATOR_NO"),
                                          QStringLiteral("L_DATE"),
                                          QStringLiteral("L_DIRECT_DATE"),
                                          QStringLiteral("L_BEGIN_DATE"),
                                          QStringLiteral("L_END_DATE"),
                                          QStringLiteral("L_FIRST_SETTLE_DATE"),
                                          QStringLiteral("L_ASSET_ID")});
    // The first match wins, and instruction status goes before execution: a modified line that is
    // also fully dealt is magenta, not dark red. An invalid QColor means that the row has no
    // colour of its own.
    dsPrimaryMarketIns->Colour = [this](int Row) {
        if (Mode == QLatin1String("2"))
            return QColor();
        const QString s = dsPrimaryMarketIns->Raw(Row, QStringLiteral("c_instruction_status")).trimmed();
        if (s == QLatin1String("3"))
            return QColor(0, 128, 128);
        if (s == QLatin1String("2"))
            return QColor(Qt::magenta);
        if (dsPrimaryMarketIns->Raw(Row, QStringLiteral("c_deal_execute_status")).trimmed() == QLatin1String("3"))
            return QColor(128, 0, 0);
        return QColor();
    };
    dsPrimaryMarketConfirm->Text = [](int, const QString& F, const QString& V) -> std::optional<QString> {
        // The confirmation stores the direction as a business number. An unknown number is shown
        // as it is.
        if (IsField(F, "L_BUSIN_FLAG")) {
            const int flag = V.trimmed().toInt();
            if (flag == 40335)
                return QStringLiteral("承销买入");
            if (flag == 40321)
                return QStringLiteral("分销买入");
            if (flag == 40333)
                return QStringLiteral("分销卖出");
            return QString::number(flag);
        }
        // The statement returns the bond code under this column name, so the name has to be looked
        // up from it.
        if (IsField(F, "VC_STOCK_NAME"))
            return StockName(V, TNameFallback::Empty);
        if (IsField(F, "EN_AMOUNT"))
            return bank::GroupedNumber(bank::NumberOf(V), 0);
        // Anything but "1" reads as traced here, while the red row colour below needs exactly "2".
        if (IsField(F, "C_STATUS"))
            return V.trimmed() == QLatin1String("1") ? QStringLiteral("正常") : QStringLiteral("已回溯");
        return SharedText(F, V);
    };
    dsPrimaryMarketConfirm->Colour = [this](int Row) {
        return dsPrimaryMarketConfirm->Raw(Row, QStringLiteral("c_status")).trimmed() == QLatin1String("2") ? QColor(Qt::red)
                                                                                                            : QColor();
    };
    // Status 1 to 5 picks the name at index status minus one; a value outside that range is shown
    // raw.
    dsCheckInfo->Text = [](int, const QString& F, const QString& V) -> std::optional<QString> {
        if (IsField(F, "C_STATUS")) {
            static const char* names[] = {"未复核", "复核通过", "复核拒绝", "无效", "复核通过但确认失败"};
            const int s = V.trimmed().toInt();
            return s >= 1 && s <= 5 ? QString::fromUtf8(names[s - 1]) : V;
        }
        if (IsField(F, "VC_STOCK_NAME"))
            return StockName(V, TNameFallback::Empty);
        if (IsField(F, "EN_AMOUNT"))
            return bank::GroupedNumber(bank::NumberOf(V), 0);
        return SharedText(F, V);
    };
    dsCheckInfo->Colour = [this](int Row) {
        const QString s = dsCheckInfo->Raw(Row, QStringLiteral("c_status")).trimmed();
        if (s == QLatin1String("2"))
            return QColor(Qt::darkGreen);
        if (s == QLatin1String("3"))
            return QColor(128, 0, 0);
        if (s == QLatin1String("5"))
            return QColor(Qt::red);
        return QColor();
    };
}

// Needs the widgets and CashTransferOn. Hiding a button here is separate from enabling it: the
// data change handlers go on setting the enabled state of hidden buttons too.
void TfmPrimaryMarketConfirm::ApplyMode()
{
    const bool review = Mode == QLatin1String("2");
    btnCheck->setVisible(review);
    for (QPushButton* b : {kwbtbtnPrimaryMarketExe, kwbtbtnPrimaryMarketTrace, kwbtbtnRollBack})
        b->setVisible(!review);
    kwbtbtnSend->setVisible(!review && CashTransferOn);
    pgcPrimaryMarketConfirm->setTabVisible(pgcPrimaryMarketConfirm->indexOf(tsPrimaryMarket), !review);
    // In the confirming mode the review page appears only when NeedCheck() asks for it. Its
    // visibility also controls whether dsPrimaryMarketInsDataChange runs the review query.
    pgcPrimaryMarketConfirm->setTabVisible(pgcPrimaryMarketConfirm->indexOf(tsCheckInfo), review || NeedCheck());
    // Chosen after the visibility is settled, so the page in front is one that the mode shows.
    pgcPrimaryMarketConfirm->SetActivePage(review ? tsCheckInfo : tsPrimaryMarket);
    pnlChoice->setVisible(!review);
    if (review || !LocksOn)
        dbgrdhPrimaryMarketInstr->setContextMenuPolicy(review ? Qt::NoContextMenu : Qt::ActionsContextMenu);
}

// Prepares the parts that do not change while the window is open. The status filter and the
// advanced condition are added at each refresh by InstructionSql.
void TfmPrimaryMarketConfirm::BuildQueryParts()
{
    // The columns after c_fee_ratio_type include hidden ones that LineText reads by name, such as
    // l_index_daily_modify, so removing one breaks code elsewhere. The fee ratio is the fee's size
    // over face value times amount: a fee of -50 on 1000 bonds of 100 gives 0.0005 with type '2'.
    // A product of 0 gives 0 and avoids a division by zero; the factor 1.0 prevents integer
    // division.
    SelectText = QStringLiteral(
        "select nvl(a.c_lock_flag,'0') b_lock_flag, a.l_date, a.l_daily_instruction_no, b.l_fund_id, b.l_basecombi_id, "
        "b.c_invest_type, a.c_busin_class, b.c_entrust_direction, b.vc_inter_code, c.vc_stock_name, c.c_stock_type, "
        "b.en_price1, b.l_amount, b.en_balance, b.l_today_entrust_amount, b.en_today_entrust_balance, "
        "b.l_today_entrust_amount + b.l_total_entrust_amount l_total_entrust_amount, "
        "b.en_today_entrust_balance + b.en_total_entrust_balance en_total_entrust_balance, "
        "b.l_amount - b.l_today_entrust_amount - b.l_total_entrust_amount leftamount, "
        "b.en_balance - b.en_today_entrust_balance - b.en_total_entrust_balance leftbalance, b.en_fee, "
        "case when c.en_face_values * b.l_amount = 0 then 0 else abs(b.en_fee) * 1.0 / (c.en_face_values * b.l_amount) "
        "end en_fee_ratio, case when b.en_fee > 0 then '1' when b.en_fee = 0 then '3' else '2' end c_fee_ratio_type, "
        "b.l_trade_rival_no, b.c_first_settle_type, b.l_first_settle_date, a.l_direct_operator, a.l_direct_date, "
        "a.l_direct_time, b.c_instruction_status, b.c_deal_execute_status, a.vc_summary, b.l_end_date, b.l_begin_date, "
        "nvl(a.c_lock_flag,'0') c_lock_flag, a.l_index_daily_modify, a.l_operator_no, a.l_begin_time, a.l_end_time, "
        "a.c_instruction_level, d.l_asset_id, b.l_stock_serial_no, c.vc_report_code");
    // Both table lists use the same five aliases, so the select and where texts fit either one
    // unchanged.
    FromCurrent = QStringLiteral(" from tinstruction a, tinstructionstock b, tstockinfo c, tasset d, tcombi e");
    FromHistory = QStringLiteral(" from thisinstruction a, thisinstructionstock b, thisstockinfo c, tasset d, tcombi e");
    // Joining on l_date as well as the bond code takes the bond's data of the instruction's own
    // day. Without the date, a line would be repeated for each day on which the bond is stored.
    WhereText = QStringLiteral(
        " where a.c_busin_class = 'D' and a.l_date = b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
        "and a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = c.l_date and b.vc_inter_code = "
        "c.vc_inter_code and a.l_basecombi_id = e.l_combi_id and e.l_asset_id = d.l_asset_id and a.c_dispense_status = "
        "'2' and a.c_approve_status in ('2','3') and a.c_branch_deal_status = '0' and b.l_date between b.l_begin_date "
        "and b.l_end_date");
    // Puts a parameter into the text, which RefreshInstructions has to bind; it recognises the
    // case by finding the marker in WhereText.
    if (Mode == QLatin1String("1") && !AllOperators)
        WhereText += QStringLiteral(" and a.l_operator_no = :own_operator");
    QString limit;
    // The unit limit is asked with "12" for reviewing and "1" for confirming, so the two modes can
    // list different units for the same operator.
    GetRightLimitSQL(limit, QStringLiteral("b.l_basecombi_id"), QStringLiteral("3"),
                     Mode == QLatin1String("2") ? QStringLiteral("12") : QStringLiteral("1"), operator_);
    // A blank limit adds nothing, since a bare " and " would break the statement.
    if (!limit.trimmed().isEmpty())
        WhereText += QStringLiteral(" and ") + limit.trimmed();
    // Within a day the highest instruction number comes first, and within it the latest
    // modification.
    OrderText = QStringLiteral(" order by a.l_date, a.l_daily_instruction_no desc, a.l_index_daily_modify desc");
}

// StatusFilter must be current, so RefreshInstructions sets it before calling. With an advanced
// condition the whole list is wrapped: the condition's a.l_asset_id and a.c_stock_type come from
// tables d and c inside, and only the outer alias makes them columns of "a". A result looks like
// "select * from (...) a where (1=1) and a.l_fund_id=:c1".
QString TfmPrimaryMarketConfirm::InstructionSql() const
{
    const QString inner = SelectText + (HistoryMode ? FromHistory : FromCurrent) + WhereText + StatusFilter + OrderText;
    if (Advanced.isEmpty())
        return inner;
    // The dialog's keys name the inner list's columns through the alias "a".
    return QStringLiteral("select * from (") + inner + QStringLiteral(") a where ") + Advanced;
}

// Gives -1 when there is no list or no row, and row 0 when rows exist but none is current. Callers
// test for a negative number before they treat the line as present.
int TfmPrimaryMarketConfirm::CurrentLine() const
{
    if (!kwqryPrimaryMarketInstr->Active() || kwqryPrimaryMarketInstr->IsEmpty())
        return -1;
    const QModelIndex i = dbgrdhPrimaryMarketInstr->currentIndex();
    return i.isValid() ? i.row() : 0;
}

// Without a line the text is empty, so toInt() on it gives 0; the lower queries rely on this when
// they bind their parameters.
QString TfmPrimaryMarketConfirm::LineText(const char* Field) const
{
    const int r = CurrentLine();
    return r < 0 ? QString() : dsPrimaryMarketIns->Raw(r, QLatin1String(Field)).trimmed();
}

// Takes the first row when none is current, and returns empty text while the query is closed or
// has no rows.
QString TfmPrimaryMarketConfirm::ConfirmText(const char* Field) const
{
    if (!kwqryConfirmInfo->Active() || kwqryConfirmInfo->IsEmpty())
        return QString();
    const QModelIndex i = dbgrdhPrimaryMarketConfirm->currentIndex();
    return dsPrimaryMarketConfirm->Raw(i.isValid() ? i.row() : 0, QLatin1String(Field)).trimmed();
}

// Works like ConfirmText on the review list; empty text makes PrimaryReviewButton refuse, as no
// status matches it.
QString TfmPrimaryMarketConfirm::CheckText(const char* Field) const
{
    if (!kwqryCheckInfo->Active() || kwqryCheckInfo->IsEmpty())
        return QString();
    const QModelIndex i = dbgrdhCheckInfo->currentIndex();
    return dsCheckInfo->Raw(i.isValid() ? i.row() : 0, QLatin1String(Field)).trimmed();
}

// Keeps a click or F5 from reloading the list under an open dialog or from a window that is not in
// front.
bool TfmPrimaryMarketConfirm::MayAct() const
{
    return !QApplication::activeModalWidget() && window()->isActiveWindow();
}

// Reads the upper list again, returns to the line that was current, and then loads the lower lists
// once. An error from the query passes to the caller after the cursor and the flag have been put
// back.
void TfmPrimaryMarketConfirm::RefreshInstructions()
{
    const std::int64_t start = instructions::GetPerfCounter();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor runs on a normal return and on an exception. Without it, a failed query would
    // leave the wait cursor on and refreshing_ set, and line changes would then be ignored.
    struct TRestore {
        TfmPrimaryMarketConfirm* f;
        ~TRestore()
        {
            f->refreshing_ = false;
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    // Has to be taken before Close(), while the old rows can still be read. The five fields
    // together name a line, as one instruction can cover several units, investment types and
    // modifications. With no line the key is just four bars, and the search below falls to row 0.
    const QString key = LineText("l_date") + QLatin1Char('|') + LineText("l_daily_instruction_no") + QLatin1Char('|') +
                        LineText("l_index_daily_modify") + QLatin1Char('|') + LineText("l_basecombi_id") + QLatin1Char('|') +
                        LineText("c_invest_type");
    StatusFilter = PrimaryStatusFilter(Mode, chkExecuted->isChecked(), chkModify->isChecked(), chkInstrCancel->isChecked());
    // Raised before the rows go, so that the row changes caused by closing and reopening do not
    // each load the lower lists.
    refreshing_ = true;
    kwqryPrimaryMarketInstr->Close();
    kwqryPrimaryMarketInstr->SetQueryHis(HistoryMode);
    kwqryPrimaryMarketInstr->SetSQLText(InstructionSql());
    // PrimaryAdvancedCondition numbers its markers from 1 and the list counts from 0, hence the i
    // + 1.
    for (int i = 0; i < AdvancedValues.size(); ++i)
        kwqryPrimaryMarketInstr->ParamByName(QStringLiteral("c%1").arg(i + 1)).Value = AdvancedValues[i];
    // The marker is present only for operators limited to their own instructions. The test reads
    // WhereText, so the binding follows what BuildQueryParts wrote.
    if (WhereText.contains(QLatin1String(":own_operator")))
        kwqryPrimaryMarketInstr->ParamByName(QStringLiteral("own_operator")).Value = operator_.toLongLong();
    WriteDebugLog(QStringLiteral("[RefreshInstrInfo]分销确认:") + kwqryPrimaryMarketInstr->SQLText());
    kwqryPrimaryMarketInstr->Open();
    // Ticks belong to row numbers and the rows have just been replaced, so they are rebuilt from
    // the locks, or cleared in the review mode, which shows no lock column.
    if (Mode != QLatin1String("2"))
        SyncLockFlags();
    else
        dsPrimaryMarketIns->Ticked.clear();
    // Row 0 stays the choice when the former line is no longer in the list, for example after a
    // filter box was unticked.
    int row = 0;
    for (int r = 0; r < kwqryPrimaryMarketInstr->RecordCount(); ++r) {
        const auto f = [&](const char* F) { return dsPrimaryMarketIns->Raw(r, QLatin1String(F)).trimmed(); };
        if (f("l_date") + QLatin1Char('|') + f("l_daily_instruction_no") + QLatin1Char('|') + f("l_index_daily_modify") +
                QLatin1Char('|') + f("l_basecombi_id") + QLatin1Char('|') + f("c_invest_type") ==
            key) {
            row = r;
            break;
        }
    }
    // Columns are shown or hidden after Open() at each refresh, following the settings and the
    // mode.
    ShowColumn(dbgrdhPrimaryMarketInstr, QStringLiteral("b_lock_flag"), LocksOn && Mode != QLatin1String("2"));
    ShowColumn(dbgrdhPrimaryMarketInstr, QStringLiteral("c_invest_type"), InvestTypeShown);
    // Column 1 is made current because column 0 is the lock tick, which may be hidden.
    if (!kwqryPrimaryMarketInstr->IsEmpty())
        dbgrdhPrimaryMarketInstr->selectionModel()->setCurrentIndex(
            dsPrimaryMarketIns->index(row, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The lower lists load once for the row found.
    refreshing_ = false;
    // The selection above was made while the handler was held back, so it is called by hand. This
    // also covers an empty list, for which no row change is sent.
    dsPrimaryMarketInsDataChange();
    if (kwqryPrimaryMarketInstr->IsEmpty())
        for (QPushButton* b : {kwbtbtnPrimaryMarketExe, kwbtbtnPrimaryMarketTrace, kwbtbtnRollBack, kwbtbtnSend})
            b->setEnabled(false);
    // Lines of past days cannot be locked, but a lock on them can still be released.
    LockAllInstr->setVisible(!HistoryMode);
    UnlockAllInstr->setVisible(true);
    WriteDebugLog(QStringLiteral("债券分销确定判断有效性总耗时") +
                  QString::number(instructions::GetElapsedMs(instructions::GetPerfCounter(), start)) +
                  QStringLiteral("毫秒"));
}

// Lists the confirmations of the current line, matching on day, instruction number, unit and
// investment type but not on the modification number, so those made for an earlier modification
// stay visible.
void TfmPrimaryMarketConfirm::QueryConfirmations()
{
    kwqryConfirmInfo->Close();
    kwqryConfirmInfo->SetQueryHis(HistoryMode);
    const bool traced = pmmShowTraced->isChecked();
    // Only fixed texts go in through arg(): the bond table for current or past days and the
    // statuses wanted. For the transfer status, settlement states 1 and 4 count as '1', and 2 and
    // 3 as '2'; rows with 1 and 4 give '1', rows with 1 and 2 give '-1'. The en_real columns are 0
    // for a traced confirmation.
    kwqryConfirmInfo->SetSQLText(
        QStringLiteral(
            "select a.l_confirm_no, a.l_date, a.l_time, a.l_daily_instruction_no, a.l_index_daily_modify, "
            "a.l_busin_flag, a.c_busin_class, a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, "
            "a.vc_inter_code vc_stock_name, a.en_balance, case when nvl(a.c_status,'2') = '1' then a.en_balance else 0 "
            "end en_real_balance, a.en_cbalance, a.en_amount, case when nvl(a.c_status,'2') = '1' then a.en_amount else "
            "0 end en_real_amount, a.en_price, a.c_status, a.c_deal_status, a.vc_stockholder_id, a.vc_seat_id, "
            "b.c_market_no, a.l_execconfirm_no, a.l_operator_no, a.en_fee_ratio, a.en_fee, a.l_rival_id, "
            "a.l_settle_date, a.c_fee_deal_type, a.c_settle_type, nvl(a.l_confirm_date,0) l_confirm_date, a.vc_instrid, "
            "nvl(a.l_instr_date,0) l_instr_date, a.vc_remark, "
            "nvl((select case when min(s) = max(s) then min(s) else '-1' end from (select case when p.c_status in "
            "('1','4') then '1' when p.c_status in ('2','3') then '2' end s from tpendsettle p where p.vc_original_no = "
            "a.l_confirm_no and p.c_busin_class = a.c_busin_class and p.l_date = a.l_date) where s is not null), '0') "
            "c_cash_status from toutconfirm a, %1 b where a.l_confirm_date = b.l_date and a.vc_inter_code = "
            "b.vc_inter_code and a.c_busin_class = 'D' and a.c_busin_pro_type = '2' and a.l_confirm_date = :p1 and "
            "a.l_daily_instruction_no = :p2 and a.l_basecombi_id = :p3 and a.c_invest_type = :p4 and a.c_status in "
            "%2 order by a.l_confirm_no")
            .arg(HistoryMode ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo"),
                 traced ? QStringLiteral("('1','2')") : QStringLiteral("('1')")));
    // The line's day is matched against l_confirm_date. Without a current line the numbers are
    // bound as 0 and the type as empty text.
    kwqryConfirmInfo->ParamByName(QStringLiteral("p1")).Value = LineText("l_date").toInt();
    kwqryConfirmInfo->ParamByName(QStringLiteral("p2")).Value = LineText("l_daily_instruction_no").toInt();
    kwqryConfirmInfo->ParamByName(QStringLiteral("p3")).Value = LineText("l_basecombi_id").toInt();
    kwqryConfirmInfo->ParamByName(QStringLiteral("p4")).Value = LineText("c_invest_type");
    kwqryConfirmInfo->Open();
    ShowColumn(dbgrdhPrimaryMarketConfirm, QStringLiteral("c_cash_status"), CashTransferOn);
    ShowColumn(dbgrdhPrimaryMarketConfirm, QStringLiteral("c_invest_type"), InvestTypeShown);
    if (!kwqryConfirmInfo->IsEmpty())
        dbgrdhPrimaryMarketConfirm->selectionModel()->setCurrentIndex(
            dsPrimaryMarketConfirm->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called even when the list is empty, because no row change arrives then and the buttons would
    // keep the state of the previous line.
    dsPrimaryMarketConfirmDataChange();
}

// Records at status 1 are listed whatever is ticked; the boxes add 2, 3 and 5. Status 4 is not
// asked for. Unlike the confirmations, reviews are matched on the modification number too, so a
// modified instruction starts with its own list.
void TfmPrimaryMarketConfirm::QueryChecks()
{
    QStringList statuses{QStringLiteral("'1'")};
    if (chkCheckPass->isChecked())
        statuses << QStringLiteral("'2'");
    if (chkCheckRefuse->isChecked())
        statuses << QStringLiteral("'3'");
    if (chkCheckFail->isChecked())
        statuses << QStringLiteral("'5'");
    kwqryCheckInfo->Close();
    // Tells the query whether past days are wanted; unlike the other two statements, the table
    // name in the text stays the same.
    kwqryCheckInfo->SetQueryHis(HistoryMode);
    kwqryCheckInfo->SetSQLText(
        QStringLiteral("select l_confirm_no, l_date, l_daily_instruction_no, l_index_daily_modify, c_busin_class, "
                       "l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, vc_inter_code vc_stock_name, en_balance, "
                       "en_cbalance, en_amount, en_price, c_check_status c_status, vc_stockholder_id, vc_seat_id, "
                       "c_market_no, l_execconfirm_no, l_input_operator, l_check_operator, en_fee_ratio, en_fee, "
                       "l_rival_id, c_fee_deal_type, c_settle_type, l_check_date, vc_remark from tcheckoutconfirm where "
                       "l_date = :p1 and l_daily_instruction_no = :p2 and l_index_daily_modify = :p3 and "
                       "l_basecombi_id = :p4 and c_invest_type = :p5 and c_check_status in (%1) order by l_confirm_no")
            .arg(statuses.join(QLatin1Char(','))));
    kwqryCheckInfo->ParamByName(QStringLiteral("p1")).Value = LineText("l_date").toInt();
    kwqryCheckInfo->ParamByName(QStringLiteral("p2")).Value = LineText("l_daily_instruction_no").toInt();
    kwqryCheckInfo->ParamByName(QStringLiteral("p3")).Value = LineText("l_index_daily_modify").toInt();
    kwqryCheckInfo->ParamByName(QStringLiteral("p4")).Value = LineText("l_basecombi_id").toInt();
    kwqryCheckInfo->ParamByName(QStringLiteral("p5")).Value = LineText("c_invest_type");
    kwqryCheckInfo->Open();
    if (!kwqryCheckInfo->IsEmpty())
        dbgrdhCheckInfo->selectionModel()->setCurrentIndex(dsCheckInfo->index(0, 0),
                                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    dsCheckInfoDataChange();
}

// The centre of the window: it reloads the lower lists for the current line and sets the buttons
// that depend on it. It does nothing during a refresh, which calls it once at the end, nor during
// destruction.
void TfmPrimaryMarketConfirm::dsPrimaryMarketInsDataChange()
{
    if (destroying_ || refreshing_)
        return;
    const bool rows = CurrentLine() >= 0;
    // A hidden page is not queried, which saves a round trip for each line change. With no line
    // both queries run regardless, so that neither keeps the rows of the line that has gone.
    if (pgcPrimaryMarketConfirm->isTabVisible(pgcPrimaryMarketConfirm->indexOf(tsPrimaryMarket)) || !rows)
        QueryConfirmations();
    if (pgcPrimaryMarketConfirm->isTabVisible(pgcPrimaryMarketConfirm->indexOf(tsCheckInfo)) || !rows)
        QueryChecks();
    TPrimaryLine l;
    l.Present = rows;
    l.History = HistoryMode;
    l.InstrStatus = LineText("c_instruction_status");
    l.ExecuteStatus = LineText("c_deal_execute_status");
    // The right is asked only for a real line; without one the unit number would be empty.
    l.CombiRight = rows && instructions::HasCombiOperateRight(LineText("l_basecombi_id"), false);
    const TPrimaryButtons b = PrimaryLineButtons(l);
    kwbtbtnPrimaryMarketExe->setEnabled(b.Confirm);
    kwbtbtnRollBack->setEnabled(b.TraceInstruction);
    Button1->setEnabled(b.Ticket);
    // Needed even though QueryConfirmations ends with the same call: with the confirmation page
    // hidden that query is skipped, and the buttons still have to follow the new line.
    dsPrimaryMarketConfirmDataChange();
}

// Reads the line afresh because it also runs when only the confirmation changes, and a change of
// confirmation can alter what may be sent or traced.
void TfmPrimaryMarketConfirm::dsPrimaryMarketConfirmDataChange()
{
    TPrimaryLine l;
    l.Present = CurrentLine() >= 0;
    l.History = HistoryMode;
    l.InstrStatus = LineText("c_instruction_status");
    l.ExecuteStatus = LineText("c_deal_execute_status");
    l.CombiRight = l.Present && instructions::HasCombiOperateRight(LineText("l_basecombi_id"), false);
    const bool has = kwqryConfirmInfo->Active() && !kwqryConfirmInfo->IsEmpty();
    const auto [send, trace] = PrimaryConfirmationButtons(l, has, ConfirmText("c_cash_status"), ConfirmText("c_status"));
    kwbtbtnSend->setEnabled(send);
    // With the review page in front the trace button belongs to dsCheckInfoDataChange. Setting it
    // here as well would overwrite that result, since this handler runs after the reviews have
    // loaded.
    if (pgcPrimaryMarketConfirm->ActivePage() != tsCheckInfo)
        kwbtbtnPrimaryMarketTrace->setEnabled(trace);
}

// Sets the review button from the current record and the operator, and the trace button only when
// the review page is in front in the confirming mode.
void TfmPrimaryMarketConfirm::dsCheckInfoDataChange()
{
    const bool has = kwqryCheckInfo->Active() && !kwqryCheckInfo->IsEmpty();
    btnCheck->setEnabled(
        PrimaryReviewButton(has, HistoryMode, CheckText("c_status"), SelfReview, CheckText("l_input_operator"), operator_));
    if (pgcPrimaryMarketConfirm->ActivePage() == tsCheckInfo && Mode == QLatin1String("1"))
        kwbtbtnPrimaryMarketTrace->setEnabled(has && !HistoryMode && OneOf(LineText("c_instruction_status"), "13"));
}

// Starts from a copy of the last condition, so leaving the query dialog without an answer changes
// nothing. A set AskAdvancedQuery takes the place of the dialog.
void TfmPrimaryMarketConfirm::btnQueryClick()
{
    TConditionPacket packet = cdsCondition;
    const int answer = AskAdvancedQuery ? AskAdvancedQuery(packet) : ShowPrimaryMarketQry(packet, 1);
    if (answer == -1 || !packet)
        return;
    cdsCondition = *packet;
    // The markers are numbered from the size of this list; old values left in it would shift the
    // new ones to :c3 and on and no longer match a fresh condition.
    AdvancedValues.clear();
    // HistoryMode is passed by reference and keeps its former value when the condition has no date
    // row.
    Advanced = PrimaryAdvancedCondition(cdsCondition, DateTimeToIntDate(GetSystemDateTime()), HistoryMode, AdvancedValues);
    try {
        RefreshInstructions();
    } catch (const std::exception& e) {
        // The failed list is closed so that no rows remain under a condition that did not run. The
        // wait cursor has already been restored by then, so the message appears with the normal
        // one.
        kwqryPrimaryMarketInstr->Close();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Goes back to today's list. The stored rows are cleared along with the text and its values, so
// the next query dialog starts empty and no stale parameter is bound.
void TfmPrimaryMarketConfirm::pmbQueryCurrentClick()
{
    HistoryMode = false;
    Advanced.clear();
    AdvancedValues.clear();
    cdsCondition.clear();
    RefreshInstructions();
}

// A refresh is made only while this menu is the active one, so a window left in the background
// does not query at each tick. The timer keeps running and picks up again on return.
void TfmPrimaryMarketConfirm::tmrAutoRefreshTimer()
{
    QString menu;
    GetActiveMenuNo(menu);
    if (menu.trimmed() == QLatin1String("1634"))
        RefreshInstructions();
}

// Prints the grid as it stands and does not query again, so it needs an open list with at least
// one row.
void TfmPrimaryMarketConfirm::btnPrintClick()
{
    if (!MayAct() || !kwqryPrimaryMarketInstr->Active() || kwqryPrimaryMarketInstr->IsEmpty())
        return;
    TGridPrinter printer(this);
    printer.DBGridEh = dbgrdhPrimaryMarketInstr;
    printer.Title = {QStringLiteral("债券分销指令信息")};
    QString name;
    GetOperatorName(operator_, name);
    printer.SetPrintedBy(name);
    printer.Preview(this);
}

void TfmPrimaryMarketConfirm::btnExportClick()
{
    // Export asks only for columns, not rows, so an empty list can still be written.
    if (!MayAct() || dsPrimaryMarketIns->columnCount() == 0)
        return;
    QString name;
    GetOperatorName(operator_, name);
    QString file = QStringLiteral("债券分销指令信息_") + name;
    // File name and format start as proposals and are passed on for the user's choice; the export
    // then uses what they hold afterwards. A refusal ends here with nothing written.
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    // A write failure, such as a path that cannot be opened, is shown as a message and leaves the
    // window usable.
    try {
        ExportGridToFile(dbgrdhPrimaryMarketInstr, file, kind);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

}  // namespace otc
