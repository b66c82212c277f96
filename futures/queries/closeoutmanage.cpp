/*
 * Lets an operator watch loan units and act on them: the units are queried, their status, margins
 * and ratios recomputed on the client, and the list filtered by check boxes above panes for
 * holdings, entrusts and deals. The free functions at the top hold the status rule, the filter
 * text and the SQL; the window feeds them and shows the result. Actions on the selected units copy
 * the selection into Picks, most ask first, call the database or a service, and then press the
 * query button to reload. Busy is the shared guard that keeps row-change signals from moving the
 * holdings pane while the list is rebuilt. The panes exist only after the first show, so code that
 * may run earlier tests them for null.
 */
#include "futures/queries/closeoutmanage.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/templates/templatepublic.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/queries/closeoutparams.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/queries/futurequeryviewslite.h"
#include "orders/margin/frmsendmsg.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QBoxLayout>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace futures {

namespace {

// The check boxes are stored under this section and the column layout under the grid name below.
// Reading and writing use the same constants, so changing either one loses sight of what users
// have saved.
const QString kSection = QStringLiteral("TFrmFundAssetManage");
const QString kGridName = QStringLiteral("TfrmFundAssetManage_DBGridEh1");

// Reads a cell text as a number, with thousands separators dropped: "1,234.50" gives 1234.5. Blank
// or unreadable text gives 0, so a caller that must tell blank from zero has to test the text
// itself. The copy is needed because remove() changes the string it works on.
double Number(const QString& Text)
{
    bool ok = false;
    const double v = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The ways a cell value is turned into text. ShowOf picks one for a field and the Text callback of
// the model carries it out; SumAmount also decides which columns get a sum in the footer.
enum class TShow {
    Text,
    Unit,
    Trader,
    Amount,
    SumAmount,
    WarnType,
    Status,
    CloseType,
    Percent,
    Settlement,
    Number,
    LoanStatus,
    CalcDay,
    OpenRight,
    AllowRatio,
    Ratio
};

// The order here is the order of the columns. VC_ASSET_NO has to stay first, since the window
// freezes one column and puts the row count into the footer of this field.
const TDataGridColumn kColumns[] = {
    {.field = "VC_ASSET_NO", .title = "单元编号"},
    {.field = "L_ASSET_ID", .title = "单元名称"},
    {.field = "L_TRADE_OPERATORNO", .title = "登录操作员"},
    {.field = "VC_BORROWER_NAME", .title = "借款人"},
    {.field = "EN_BEGIN_ASSET", .title = "期初资产"},
    {.field = "EN_CUR_LOAN", .title = "已借金额"},
    {.field = "EN_ZHQY", .title = "当前权益"},
    {.field = "EN_ZYK", .title = "持仓盈亏"},
    {.field = "C_WARN_TYPE", .title = "预警类型"},
    {.field = "EN_WARNING_VALUE", .title = "预警值"},
    {.field = "EN_STOP_VALUE", .title = "止损值"},
    {.field = "C_ASSET_STATUS", .title = "借贷单元状态"},
    {.field = "EN_FUTURES_BALANCE", .title = "可用保证金"},
    {.field = "EN_ZYBZJ", .title = "占用保证金"},
    {.field = "EN_ZCB", .title = "持仓成本"},
    {.field = "EN_ZHSZ", .title = "持仓市值"},
    {.field = "EN_ZFY", .title = "累计费用"},
    {.field = "EN_ACCUMULATE_PROFIT", .title = "累计盈亏(%)"},
    {.field = "EN_RISK_RATIO", .title = "风险度(%)"},
    {.field = "C_PC_TYPE", .title = "平仓类型"},
    {.field = "EN_STOP_PROP", .title = "止损比例(%)"},
    {.field = "C_SETTLEMENT_TYPE", .title = "结息方式"},
    {.field = "L_BORROWER_ID", .title = "借款人编号"},
    {.field = "EN_WARNING_PROP", .title = "预警比例(%)"},
    {.field = "EN_CUR_GUARANTEE_FUND", .title = "保证金"},
    {.field = "EN_REMAIN_LOAN", .title = "剩余可借金额"},
    {.field = "C_LOAN_STATUS", .title = "借贷单元状态"},
    {.field = "C_CALCDAY_TYPE", .title = "结息日期类型"},
    {.field = "C_FUTURE_OPRIGHT", .title = "是否限制开仓"},
    {.field = "EN_CUR_ALLOW_RATIO", .title = "当前允许持仓占比(%)"},
    {.field = "EN_MAX_RATIO", .title = "仓位最大占比(%)"},
    {.field = "EN_OVERNIGHT_RATIO", .title = "隔夜仓最大占比(%)"},
};

// How a column of the table shows its values (the rest as they are stored).
TShow ShowOf(const QString& Field)
{
    if (IsField(Field, "L_ASSET_ID"))
        return TShow::Unit;
    if (IsField(Field, "L_TRADE_OPERATORNO"))
        return TShow::Trader;
    if (IsField(Field, "EN_BEGIN_ASSET") || IsField(Field, "EN_CUR_LOAN") || IsField(Field, "EN_ZHQY") ||
        IsField(Field, "EN_ZYK") || IsField(Field, "EN_WARNING_VALUE") || IsField(Field, "EN_STOP_VALUE") ||
        IsField(Field, "EN_FUTURES_BALANCE") || IsField(Field, "EN_ZYBZJ") || IsField(Field, "EN_ZCB") ||
        IsField(Field, "EN_ZHSZ") || IsField(Field, "EN_ZFY") || IsField(Field, "EN_CUR_GUARANTEE_FUND") ||
        IsField(Field, "EN_REMAIN_LOAN"))
        return TShow::SumAmount;
    // These two are percentages already multiplied by 100 in Recompute. They share the money
    // format but not SumAmount, because a sum of percentages over units would mean nothing in the
    // footer.
    if (IsField(Field, "EN_ACCUMULATE_PROFIT") || IsField(Field, "EN_RISK_RATIO"))
        return TShow::Amount;
    if (IsField(Field, "C_WARN_TYPE"))
        return TShow::WarnType;
    if (IsField(Field, "C_ASSET_STATUS"))
        return TShow::Status;
    if (IsField(Field, "C_PC_TYPE"))
        return TShow::CloseType;
    if (IsField(Field, "EN_STOP_PROP") || IsField(Field, "EN_WARNING_PROP"))
        return TShow::Percent;
    if (IsField(Field, "C_SETTLEMENT_TYPE"))
        return TShow::Settlement;
    if (IsField(Field, "C_LOAN_STATUS"))
        return TShow::LoanStatus;
    if (IsField(Field, "C_CALCDAY_TYPE"))
        return TShow::CalcDay;
    if (IsField(Field, "C_FUTURE_OPRIGHT"))
        return TShow::OpenRight;
    if (IsField(Field, "EN_CUR_ALLOW_RATIO"))
        return TShow::AllowRatio;
    if (IsField(Field, "EN_MAX_RATIO") || IsField(Field, "EN_OVERNIGHT_RATIO"))
        return TShow::Ratio;
    if (IsField(Field, "L_BORROWER_ID"))
        return TShow::Number;
    return TShow::Text;
}

// Twelve significant digits hide binary rounding and drop trailing zeros: 0.07 * 100 is
// 7.000000000000001 as a double and is shown as 7.
QString Plain(double V)
{
    return QString::number(V, 'g', 12);
}

// Finds the text for a code, ignoring blanks around it. A code outside the list gives an empty
// string, so the cell goes blank and does not show the raw code.
QString Keyed(const QString& Key, std::initializer_list<std::pair<const char*, const char*>> Texts)
{
    const QString k = Key.trimmed();
    for (const auto& [key, text] : Texts)
        if (k == QLatin1String(key))
            return QString::fromUtf8(text);
    return QString();
}

const QImage* Picture(const char* Name)
{
    // A picture that cannot be loaded must not break painting, so the exception ends here and the
    // caller shows the cell without a picture.
    try {
        return GetSkinGraphic(Name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The unit rows as the grid shows them: names for keys, the texts of the codes, the formats,
// the status pictures on the equity and the right picture beside the trader.
TDataGridModel* MakeAssetModel(TKwDataSet* Rows, TFrmFundAssetManage* Window)
{
    // The model belongs to the window, and its callbacks hold plain pointers to the model and the
    // window. They are valid only as long as those two live, so the model must not be handed to a
    // longer-lived owner.
    auto* m = new TDataGridModel(Rows, Window);
    m->SetShowByKind(false);
    // Reads the raw status and not the shown text, because the Text callback replaces the number
    // with words.
    const auto status = [m](int Row) { return int(Number(m->Raw(Row, QLatin1StringView("C_ASSET_STATUS")))); };
    m->Decoration = [m, status](int Row, const QString& Field) -> QVariant {
        const char* picture = nullptr;
        if (IsField(Field, "EN_ZHQY")) {
            const int s = status(Row);
            picture = s == -2 ? "png.ins.warn2" : s == -1 ? "png.ins.warn1" : nullptr;
        } else if (IsField(Field, "L_TRADE_OPERATORNO")) {
            // The digit 2 in VC_RIGHTS is the one that UnitRightStatement removes on freezing and
            // appends on restoring, so the picture follows those two buttons after the reload.
            picture = m->Raw(Row, QLatin1StringView("VC_RIGHTS")).contains(QLatin1Char('2')) ? "png.ins.complete"
                                                                                             : "png.combi.status_stop";
        }
        const QImage* image = picture ? Picture(picture) : nullptr;
        return image ? QVariant(image->scaled(16, 16)) : QVariant();
    };
    // the equity of a unit at its warning or stop line
    const auto warned = [status](int Row, const QString& Field) {
        if (!IsField(Field, "EN_ZHQY"))
            return 0;
        const int s = status(Row);
        return s == -1 || s == -2 ? s : 0;
    };
    // The colour and the bold face share the test above: only the equity column of a unit at -1 or
    // -2 is marked. The invalid QColor stands for no colour of its own.
    m->CellColour = [warned](int Row, const QString& Field) {
        const int s = warned(Row, Field);
        return s == -2 ? QColor(Qt::red) : s == -1 ? QColor(Qt::darkYellow) : QColor();
    };
    m->Bold = [warned](int Row, const QString& Field) { return warned(Row, Field) != 0; };
    // An empty optional leaves the cell with its own text, while an optional holding an empty
    // string blanks it. The two must not be mixed up when a case is added.
    m->Text = [Window](int, const QString& Field, const QString& Own) -> std::optional<QString> {
        switch (ShowOf(Field)) {
        case TShow::Unit: {
            const QString name = Window->UnitName(int(Number(Own)));
            return name.isEmpty() ? Own : name;
        }
        case TShow::Trader: {
            // Shown as number, dash and name, for example 7-name. Without a name lookup or a known
            // name the number and the dash remain.
            const int no = int(Number(Own));
            const QString name = Window->Caches.OperatorName ? Window->Caches.OperatorName(no) : QString();
            return QString::number(no) + QLatin1Char('-') + name;
        }
        case TShow::Amount:
        case TShow::SumAmount:
            return FormatFloatMask(Number(Own), u"###,###,###,##0.00");
        case TShow::WarnType:
            return Keyed(Own, {{"1", "1-借款比例"}, {"2", "2-保证金比例"}, {"3", "3-借款+保证金比例"}});
        case TShow::Status:
            return DepositAssetStatusText(QString::number(int(Number(Own))));
        case TShow::CloseType:
            return Keyed(Own, {{"0", "0-手动平仓"}, {"1", "1-自动平仓"}});
        case TShow::Percent:
            // The value is stored as a fraction: 0.85 is shown as 85%. A blank value stays blank,
            // where Number alone would have made it 0%.
            return Own.trimmed().isEmpty() ? QString() : Plain(Number(Own) * 100) + QLatin1Char('%');
        case TShow::Settlement:
            return Keyed(Own, {{"1", "1-先结息"}, {"2", "2-日结息"}, {"3", "3-月结息"}, {"4", "4-到期一次付"}});
        case TShow::LoanStatus:
            return Keyed(Own, {{"0", "未绑定"}, {"1", "已绑定"}});
        case TShow::CalcDay:
            return Keyed(Own, {{"1", "自然日"}, {"2", "交易日"}});
        case TShow::OpenRight:
            return Own.trimmed() + QLatin1Char('-') + DictionaryName(142010, Own.trimmed(), TNameFallback::Code);
        case TShow::AllowRatio:
            // Also a fraction, but with a fixed format: 0.5 is shown as 50.00. Unlike the two
            // maximum ratios below, a blank value is shown as 0.00.
            return FormatFloatMask(Number(Own) * 100, u"#,##0.00");
        case TShow::Ratio:
            return Own.trimmed().isEmpty() ? QString() : Plain(Number(Own) * 100);
        case TShow::Text:
        case TShow::Number:
            break;
        }
        return std::nullopt;
    };
    return m;
}

// One packed-record service call: empty on success, else the failure text.
QString ServiceFailure(const QString& Service, TBiz2Packer& Packer)
{
    TBiz2Unpacker reply;
    QString failure;
    const int rc = CallRecordService(Service, Packer, reply, failure);
    if (rc == 0)
        return QString();
    // Callers take an empty result for success, so a failed call without a text of its own gets
    // one made of the service name and the return code.
    return failure.isEmpty() ? QStringLiteral("调用服务[%1]失败(%2)").arg(Service).arg(rc) : failure;
}

// Joins one field of the picks with commas, the field being chosen by a pointer to member: units
// 12 and 15 give 12,15. With Quote set each number is wrapped in it. No picks give an empty
// string, which cannot stand inside an SQL or filter "in" list.
QString Ids(const std::vector<TLoanUnitPick>& Picks, int TLoanUnitPick::*Field, const QString& Quote = QString())
{
    QStringList out;
    for (const TLoanUnitPick& p : Picks)
        out << Quote + QString::number(p.*Field) + Quote;
    return out.join(QLatin1Char(','));
}

}  // namespace

// Gives 0 for a unit above its warning line, -1 at or below it, and -2 at or below the stop line.
// Equity 1,100,000 with a loan of 1,000,000, type 2, warning 150,000 and stop 80,000 has a base of
// 100,000: under the warning but over the stop, so -1. With another type the whole 1,100,000 is
// compared and the result is 0.
int LoanUnitStatus(double Equity, double Loan, const QString& WarnType, double Warning, double Stop)
{
    // Without a loan there are no lines to reach. The negated test also catches a loan that is not
    // a number.
    if (!(Loan > 0))
        return 0;
    const double base = WarnType.trimmed() == QLatin1String("2") ? Equity - Loan : Equity;
    // The comparison is strict, so a base exactly on the line counts as having reached it. The
    // same holds for the stop line below.
    if (base - Warning > 0)
        return 0;
    return base - Stop > 0 ? -1 : -2;
}

// Builds the filter from three groups joined by "and", each an "or" of its ticked boxes. A group
// with nothing ticked restricts nothing. With only Normal and Warning ticked, the status group is
// (1=0) or (C_ASSET_STATUS = 0) or (C_ASSET_STATUS = -1), and the other two are (1=1).
QString CloseOutFilterExpression(bool Normal, bool Warning, bool Stop, bool Manual, bool Auto, bool ZeroHolding,
                                 bool Holding)
{
    const auto group = [](std::initializer_list<std::pair<bool, const char*>> Terms) {
        // The false term lets each ticked term be appended with a leading "or" and does not change
        // the result. If nothing was appended it would hide all rows, hence the switch to (1=1) at
        // the end.
        QString out = QStringLiteral("(1=0)");
        bool any = false;
        for (const auto& [on, term] : Terms)
            if (on) {
                out += QString::fromLatin1(term);
                any = true;
            }
        return any ? out : QStringLiteral("(1=1)");
    };
    const QString status = group(
        {{Normal, " or (C_ASSET_STATUS = 0)"}, {Warning, " or (C_ASSET_STATUS = -1)"}, {Stop, " or (C_ASSET_STATUS = -2)"}});
    const QString type = group({{Manual, " or (C_PC_TYPE = '0')"}, {Auto, " or (C_PC_TYPE = '1')"}});
    const QString holding = group({{ZeroHolding, " or (l_total_amount = 0)"}, {Holding, " or (l_total_amount > 0)"}});
    return QLatin1Char('(') + status + QStringLiteral(") and (") + type + QStringLiteral(") and (") + holding +
           QLatin1Char(')');
}

// The yield tiers cap the ratio only when the parameter is 1 and the unit has a yield group. In
// the other cases the maximum ratio of the unit is returned unchanged.
double CloseOutAllowedRatio(const QString& ParamText, const std::vector<TYieldTier>& Tiers, const QString& Group,
                            double AccumulatedPercent, double MaxRatio)
{
    if (ParamText.trimmed() != QLatin1String("1") || Group.trimmed().isEmpty())
        return MaxRatio;
    return YieldRatioCap(Tiers, Group.trimmed(), AccumulatedPercent, MaxRatio);
}

// Builds one update for all the pairs. Unit 12 with trader 7 becomes "select 12,7 from dual", and
// several pairs are joined by "union", which also folds duplicates. The list must not be empty, or
// the IN clause has no content; ChangeRights returns early in that case.
QString UnitRightStatement(bool Freeze, const QList<QPair<int, int>>& UnitTraders)
{
    QStringList pairs;
    for (const auto& [unit, trader] : UnitTraders)
        pairs << QStringLiteral(" select %1,%2 from dual ").arg(unit).arg(trader);
    const QString in = QStringLiteral("(T.L_ASSET_ID,T.L_OPERATOR_NO) IN (") + pairs.join(QStringLiteral(" union ")) +
                       QLatin1Char(')');
    // The INSTR test keeps a repeated click from changing a row twice. Freezing turns 1234 into
    // 134, restoring turns 134 into 1342, and a row that already has or lacks the digit is left
    // alone.
    return Freeze ? QStringLiteral("UPDATE topfundright t SET t.vc_rights = REPLACE(t.vc_rights,'2','')  WHERE "
                                   "INSTR(t.vc_rights,'2') > 0 and ") +
                        in
                  : QStringLiteral("UPDATE topfundright t SET t.vc_rights = t.vc_rights || '2'  WHERE "
                                   "INSTR(t.vc_rights,'2') = 0 and ") +
                        in;
}

// Lists the rights the default closing operator of the company still lacks for these units and
// their accounts: l_opt_type 1 where no row exists, 3 where the row lacks the digit 2. Say units
// 12 and 15 are both in account 3 and the operator has only a row for unit 12 with 134. The result
// is then (3, -1, 1), (3, 12, 3) and (3, 15, 1). Units must not be empty.
QString MissingCloseOutRightsSql(int Company, const QList<int>& Units)
{
    QStringList quoted;
    for (int u : Units)
        quoted << QLatin1Char('\'') + QString::number(u) + QLatin1Char('\'');
    const QString units = quoted.join(QLatin1Char(','));
    const QString company = QString::number(Company);
    // An account-level right row stands for the whole account (-1), whatever unit it names.
    return QStringLiteral("with tmpAsset as (select a.l_fund_id, a.l_asset_id from tasset a where a.l_asset_id in (") +
           units + QStringLiteral(") union select distinct a.l_fund_id, -1 from tasset a where a.l_asset_id in (") + units +
           QStringLiteral(")), tmpFundRight as (select r.l_fund_id, case when r.c_layer = '1' then -1 else "
                          "r.l_asset_id end l_asset_id, r.vc_rights from topfundright r, TStrategyTradeing t where "
                          "t.l_company_no = ") +
           company +
           QStringLiteral(" and t.c_default_strategy = '1' and r.l_operator_no = t.l_trade_operator and r.c_layer in "
                          "('1','2')) select a.l_fund_id, a.l_asset_id, 1 l_opt_type from tmpAsset a where not exists "
                          "(select 1 from tmpFundRight f where f.l_fund_id = a.l_fund_id and f.l_asset_id = "
                          "a.l_asset_id) union all select a.l_fund_id, a.l_asset_id, 3 l_opt_type from tmpAsset a, "
                          "tmpFundRight f where f.l_fund_id = a.l_fund_id and f.l_asset_id = a.l_asset_id and "
                          "instr(f.vc_rights, '2') = 0 order by 1, 2");
}

// ---- the window ---------------------------------------------------------------------------

TFrmFundAssetManage::TFrmFundAssetManage(QWidget* owner) : TKwForm(owner)
{
    QString company, op;
    GetCompanyNo(company);
    GetOperatorNo(op);
    // The query condition is a list of name=value pieces separated by the character with code 1.
    // Company and operator pass through toInt(), so a missing or unreadable number becomes 0. Both
    // are read once, when the window is created.
    Condition = QStringLiteral("L_COMPANY_NO=") + QString::number(company.toInt()) + QChar(1) +
                QStringLiteral(" L_OPERATOR_NO=") + QString::number(op.toInt());
    AllowRatioParam = GetSysParameterText(70022, QStringLiteral("0")).trimmed();
    // The name lookups are taken before the widgets are built, because the cell texts of the grid
    // reach them through this window.
    Caches = TFtrQueryCaches::FromMemStore();
    setupUi();
}

TFrmFundAssetManage::~TFrmFundAssetManage()
{
    // An exception must not leave a destructor, so a layout that cannot be saved is only logged.
    try {
        SaveGridLayout(DBGridEh1, QStringLiteral("future"), kGridName);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // The boxes are read from the stored settings in the first show. A window that was never shown
    // still has them unticked, and writing those would overwrite the choices of the user.
    if (shown_)
        WriteChecks();
}

// The result is never empty: a unit without a cached name is given by its number, so questions and
// messages can still identify it.
QString TFrmFundAssetManage::UnitName(int Asset) const
{
    const QString name = Caches.AssetName ? Caches.AssetName(Asset) : QString();
    return name.isEmpty() ? QString::number(Asset) : name;
}

void TFrmFundAssetManage::setupUi()
{
    setObjectName(QStringLiteral("FrmFundAssetManage"));
    SetCaption(QStringLiteral("平仓管理"));
    resize(1200, 760);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);
    tsManage = new QWidget(pgcMain);
    tsManage->setObjectName(QStringLiteral("tsManage"));
    pgcMain->addTab(tsManage, QStringLiteral("期货平仓管理"));
    auto* col = new QVBoxLayout(tsManage);
    col->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    // Creates a button, stores it in the given member and adds it to the bar in call order. The
    // handler is captured by copy, because the parameter is gone by the time the button is
    // clicked.
    const auto button = [&](QPushButton*& b, const char* name, const char* text, void (TFrmFundAssetManage::*click)()) {
        b = new QPushButton(QString::fromUtf8(text), tsManage);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    };
    button(KwBitBtn1, "KwBitBtn1", "查询", &TFrmFundAssetManage::KwBitBtn1Click);
    button(btnRemoveRight, "btnRemoveRight", "冻结权限", &TFrmFundAssetManage::btnRemoveRightClick);
    button(btnRecoverRight, "btnRecoverRight", "恢复权限", &TFrmFundAssetManage::btnRecoverRightClick);
    button(btnSellOut, "btnSellOut", "平仓", &TFrmFundAssetManage::btnSellOutClick);
    button(btnSetParam, "btnSetParam", "平仓策略", &TFrmFundAssetManage::btnSetParamClick);
    button(btnSetPc, "btnSetPc", "设置自动平仓", &TFrmFundAssetManage::btnSetPcClick);
    button(btnRemovePC, "btnRemovePC", "设置手动平仓", &TFrmFundAssetManage::btnRemovePCClick);
    button(btnSendMessage, "btnSendMessage", "发送通知", &TFrmFundAssetManage::btnSendMessageClick);
    button(btnLimitOpen, "btnLimitOpen", "限制开仓", &TFrmFundAssetManage::btnLimitOpenClick);
    button(btnRecoverOpen, "btnRecoverOpen", "恢复开仓", &TFrmFundAssetManage::btnRecoverOpenClick);
    btnSelectFiled = new QPushButton(QStringLiteral("字段选择"), tsManage);
    btnSelectFiled->setObjectName(QStringLiteral("btnSelectFiled"));
    bar->addWidget(btnSelectFiled);
    btnPrint = new QPushButton(QStringLiteral("打印"), tsManage);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    bar->addWidget(btnPrint);
    btnExport = new QPushButton(QStringLiteral("导出"), tsManage);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    bar->addWidget(btnExport);
    bar->addStretch();
    col->addLayout(bar);
    auto* checks = new QHBoxLayout;
    // Connected to clicked, which setChecked does not emit. ReadChecks can therefore set all the
    // boxes without filtering the list once for each.
    const auto check = [&](TKwCheckBox*& c, const char* name, const char* text) {
        c = new TKwCheckBox(QString::fromUtf8(text), tsManage);
        c->setObjectName(QString::fromLatin1(name));
        checks->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
    };
    check(chkAutoSale, "chkAutoSale", "自动平仓");
    check(chkNormal, "chkNormal", "正常");
    check(chkWarning, "chkWarning", "触警");
    check(chkStop, "chkStop", "止损");
    check(chkManual, "chkManual", "手动平仓");
    check(chkHolding0, "chkHolding0", "零持仓");
    check(chkHolding1, "chkHolding1", "有持仓");
    checks->addStretch();
    col->addLayout(checks);

    auto* split = new QSplitter(Qt::Vertical, tsManage);
    split->setObjectName(QStringLiteral("splitter"));
    split->setChildrenCollapsible(false);
    col->addWidget(split, 1);
    auto* top = new QWidget(split);
    auto* topCol = new QVBoxLayout(top);
    topCol->setContentsMargins(0, 0, 0, 0);
    kwqryAssetInfo = new TKWQuery(this);
    kwqryAssetInfo->setObjectName(QStringLiteral("kwqryAssetInfo"));
    dsAssetInfo = MakeAssetModel(kwqryAssetInfo, this);
    DBGridEh1 = new QTableView(top);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    InstallColumns(DBGridEh1, dsAssetInfo, kColumns);
    KeepColumnsFitted(DBGridEh1);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->verticalHeader()->hide();
    topCol->addWidget(DBGridEh1, 1);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    features->FrozenCols = 1;
    // The footer columns follow from ShowOf, so a column that becomes SumAmount there gets its sum
    // here without another list to keep in step.
    for (const TDataGridColumn& c : kColumns)
        if (ShowOf(QString::fromLatin1(c.field)) == TShow::SumAmount)
            features->SetColumnFooter(QString::fromLatin1(c.field), {TFooterValueType::fvtSum, u"#,##0.00"_qs, {}});
    // The count under the first column, the sums under their columns.
    features->FooterRowCount = 1;
    features->ApplyFooter();

    // The bottom part keeps at least 270 pixels, the ticket at least 240.
    pgcBottom = new QTabWidget(split);
    pgcBottom->setObjectName(QStringLiteral("pgcBottom"));
    pgcBottom->setMinimumHeight(270);
    tsHolding = new QWidget(pgcBottom);
    tsEntrust = new QWidget(pgcBottom);
    tsDeal = new QWidget(pgcBottom);
    pgcBottom->addTab(tsHolding, QStringLiteral("持仓明细"));
    pgcBottom->addTab(tsEntrust, QStringLiteral("平仓委托"));
    pgcBottom->addTab(tsDeal, QStringLiteral("平仓成交"));
    for (QWidget* w : {tsHolding, tsEntrust, tsDeal})
        new QHBoxLayout(w);
    // The panes are passed as a function because they are still empty at this point. They are
    // filled in the first show, and the function reads them when it is called.
    AddUnitPanesLayoutButton(pgcBottom, [this] { return Panes; });
    SortListOnTitleClick(DBGridEh1, dsAssetInfo, &Busy);
    // FollowCurrentUnit does nothing while another tab is in front, so the holdings have to catch
    // up with the current unit when their tab comes back.
    connect(pgcBottom, &QTabWidget::currentChanged, this, [this] {
        if (pgcBottom->currentWidget() == tsHolding)
            FollowCurrentUnit();
    });
    // This binds to the selection model the grid has now. Setting another model on the view would
    // replace it, and the holdings would no longer follow the row.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // While Busy is set the rows are being rebuilt, or code is moving the current row, and
        // following each step would filter the holdings for passing rows.
        if (Busy || !i.isValid())
            return;
        // Record numbers start at 1, view rows at 0.
        kwqryAssetInfo->SetRecNo(i.row() + 1);
        FollowCurrentUnit();
    });
    connect(btnSelectFiled, &QPushButton::clicked, this, [this] { btnSelectFiledClick(); });
    // Landscape with 2 mm margins, the page and print time in the footer, no printer line.
    Printer = new TGridPrinter(this);
    Printer->DBGridEh = DBGridEh1;
    Printer->Landscape = true;
    Printer->MarginsCm = 0.2;
    Printer->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    Printer->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    Printer->SetPrintedBy(QString());
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
}

void TFrmFundAssetManage::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // A window can be shown many times, for instance after being minimised. The layout, the panes
    // and the first query belong to the first time only.
    if (shown_)
        return;
    shown_ = true;
    try {
        RestoreGridLayout(DBGridEh1, QStringLiteral("future"), kGridName);
    } catch (const std::exception& ex) {
        WriteDebugLog(QString::fromUtf8(ex.what()));
    }
    QString rights;
    GetMenuRights(QStringLiteral("9056"), rights);
    btnSetParam->setVisible(rights.contains(QLatin1Char('1')));
    // The list takes the tab less 300 pixels, the bottom part the rest.
    if (auto* split = tsManage->findChild<QSplitter*>(QStringLiteral("splitter")))
        split->setSizes({std::max(1, split->height() - split->handleWidth() - 300), 300});
    // The panes are created here and not in setupUi. The handler for a chosen holding can be set
    // only once they exist, and FollowCurrentUnit returns at once until then.
    Panes = EmbedUnitPanes(tsHolding, tsEntrust, tsDeal, 280, 240);
    Panes.Holdings->OnRowChosen = [this](const RStockHoldData& row) {
        TakeHoldingIntoTicket(Panes.Ticket, Panes.Holdings, row, QString());
    };
    // The query ends by filtering with these boxes, so they must hold the stored choices before it
    // runs.
    ReadChecks();
    KwBitBtn1Click();
}

void TFrmFundAssetManage::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F5)
        return TKwForm::keyPressEvent(e);
    // F5 refreshes the pane in front and not the unit list. The holdings are refreshed only once a
    // unit has been followed, and the filter for the unit is then set again on the fresh rows.
    if (pgcBottom->currentWidget() == tsHolding && RememberedUnit != 0 && Panes.Holdings) {
        Panes.Holdings->RefreshHoldings();
        FollowCurrentUnit();
    } else if (pgcBottom->currentWidget() == tsEntrust && Panes.EntrustView) {
        Panes.EntrustView->RefreshView();
    } else if (pgcBottom->currentWidget() == tsDeal && Panes.DealView) {
        Panes.DealView->RefreshView();
    }
}

void TFrmFundAssetManage::KwBitBtn1Click()
{
    if (pgcMain->currentWidget() != tsManage)
        return;
    // Closing and opening the query moves the current row, so following is switched off. Both
    // kinds of exception are caught below, which makes sure that painting is switched on again.
    Busy = true;
    DBGridEh1->setUpdatesEnabled(false);
    QString failure;
    try {
        kwqryAssetInfo->Close();
        // The load runs unfiltered so that Recompute reaches all the units. With the old filter
        // on, a hidden unit would keep the status the query delivered.
        kwqryAssetInfo->SetFiltered(false);
        kwqryAssetInfo->SetQueryName(QStringLiteral("Loan_FutureAsset"));
        kwqryAssetInfo->SetQueryCondition(Condition);
        kwqryAssetInfo->Open();
        // This has to come before ApplyFilter, which tests the C_ASSET_STATUS that Recompute
        // writes.
        if (kwqryAssetInfo->RecordCount() > 0)
            Recompute();
        // the table titles and shows its columns; the allowed ratio only where the parameter asks
        const bool hidden = AllowRatioParam == QLatin1String("0");
        ShowColumn(DBGridEh1, QStringLiteral("EN_CUR_ALLOW_RATIO"), !hidden);
        // The column is also taken out of printing and of the column chooser, so a user cannot
        // bring it back while the parameter is 0. If the query failed the field may be missing,
        // hence the test.
        if (TKwField* f = kwqryAssetInfo->FindField(QStringLiteral("EN_CUR_ALLOW_RATIO"))) {
            TDBGridEhFeatures::Of(DBGridEh1)->SetPrintVisible(f->FieldName(), !hidden);
            TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(f->FieldName(), !hidden);
        }
    } catch (const KwError& e) {
        // A refused or failed query says so; an empty list would pass for "no units".
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    kwqryAssetInfo->SetFiltered(true);
    DBGridEh1->setUpdatesEnabled(true);
    ApplyFilter();
    WidenColumnsToFit(DBGridEh1);
    // ApplyFilter has cleared the guard. It is set again so that choosing the current row below
    // does not trigger the row-change handler; the holdings follow once, at the end.
    Busy = true;
    // The remembered unit again, else the first row.
    int row = 0;
    TKwField* asset = kwqryAssetInfo->FindField(QStringLiteral("L_ASSET_ID"));
    for (int r = 0; asset && r < kwqryAssetInfo->RecordCount(); ++r)
        if (int(Number(kwqryAssetInfo->TextAt(r, asset->Index()))) == RememberedUnit)
            row = r;
    if (kwqryAssetInfo->Active() && kwqryAssetInfo->RecordCount() > 0)
        DBGridEh1->setCurrentIndex(dsAssetInfo->index(row, 0));
    Busy = false;
    FollowCurrentUnit();
    // The message waits until here, when the guard is off and the grid paints again, so the window
    // is usable behind the box.
    if (!failure.isEmpty())
        ShowMessageBox(failure, QStringLiteral("提示"));
}

// Fills the columns computed on the client: status, available and used margin, risk, accumulated
// profit and allowed ratio. Without the unit or the equity column it leaves the rows as the query
// delivered them.
void TFrmFundAssetManage::Recompute()
{
    TKWQuery* q = kwqryAssetInfo;
    // Gives the position of a field, or -1 if the query does not return it. The num helper further
    // down reads such a column as 0.
    const auto ix = [q](const char* name) {
        TKwField* f = q->FindField(QString::fromLatin1(name));
        return f ? f->Index() : -1;
    };
    const int asset = ix("L_ASSET_ID"), equity = ix("EN_ZHQY"), loan = ix("EN_CUR_LOAN"), warnType = ix("C_WARN_TYPE"),
              warn = ix("EN_WARNING_VALUE"), stop = ix("EN_STOP_VALUE"), status = ix("C_ASSET_STATUS"),
              balance = ix("EN_FUTURES_BALANCE"), margin = ix("EN_ZYBZJ"), risk = ix("EN_RISK_RATIO"),
              beginAsset = ix("EN_BEGIN_ASSET"), acc = ix("EN_ACCUMULATE_PROFIT"), allow = ix("EN_CUR_ALLOW_RATIO"),
              maxRatio = ix("EN_MAX_RATIO"), group = ix("L_YIDEL_GROUP");
    if (asset < 0 || equity < 0)
        return;
    // If the tiers cannot be loaded, those of the previous query stay in use and the other columns
    // are still computed.
    try {
        Tiers = LoadYieldTiers();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // One balance call for all the units; a failed call leaves their margins at 0.
    QStringList assets;
    // A text is added for each row, and the answers come back keyed by unit number, so their order
    // does not have to match the rows.
    for (int r = 0; r < q->RecordCount(); ++r)
        assets << QString::number(int(Number(q->TextAt(r, asset))));
    QHash<int, QString> balances;
    try {
        CallFuturesBalances(assets, balances);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    q->ModifyRows([&](int r, TKwRowTexts& t) {
        const auto num = [&](int field) { return field < 0 ? 0.0 : Number(q->TextAt(r, field)); };
        const double e = num(equity);
        t.Set(status, LoanUnitStatus(e, num(loan), warnType < 0 ? QString() : q->TextAt(r, warnType), num(warn), num(stop)));
        // The answer for a unit is two numbers with a bar between: 500000|220000 sets the
        // available margin to 500000 and the used one to 220000. A unit without an answer, or with
        // fewer than two pieces, gets 0 for both.
        const QStringList pieces = balances.value(int(num(asset))).split(QLatin1Char('|'));
        const double held = pieces.size() > 1 ? Number(pieces.value(1)) : 0;
        t.Set(balance, pieces.size() > 1 ? Number(pieces.value(0)) : 0.0);
        t.Set(margin, held);
        t.Set(risk, DepositDivide(held * 100, e));
        // The gain over the starting assets in percent: 1,100,000 against 1,000,000 gives 10. It
        // is kept in a local because the allowed ratio below needs the value just computed, not
        // the one from the query.
        const double accPct = DepositDivide(e - num(beginAsset), num(beginAsset)) * 100;
        t.Set(acc, accPct);
        if (allow >= 0)
            t.Set(allow, CloseOutAllowedRatio(AllowRatioParam, Tiers, group < 0 ? QString() : q->TextAt(r, group), accPct,
                                              num(maxRatio)));
    });
}

// Sets the filter again from the boxes, without a new query. It runs after each load and on each
// click on a box.
void TFrmFundAssetManage::ApplyFilter()
{
    Busy = true;
    kwqryAssetInfo->SetFiltered(false);
    kwqryAssetInfo->SetFilter(CloseOutFilterExpression(chkNormal->isChecked(), chkWarning->isChecked(), chkStop->isChecked(),
                                                       chkManual->isChecked(), chkAutoSale->isChecked(),
                                                       chkHolding0->isChecked(), chkHolding1->isChecked()));
    kwqryAssetInfo->SetFiltered(true);
    // Counted after the filter is on, so the footer gives the number of units shown and not of
    // those loaded.
    const int rows = kwqryAssetInfo->Active() ? kwqryAssetInfo->RecordCount() : 0;
    TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(
        QStringLiteral("VC_ASSET_NO"), {TFooterValueType::fvtStaticText, {}, QStringLiteral("合计(%1条)").arg(rows)});
    Busy = false;
    // With no unit left there is no row to follow, and the holdings of the previous unit would
    // otherwise stay on screen. Closing them makes FollowCurrentUnit load them afresh when units
    // appear again.
    if (rows == 0 && Panes.Holdings)
        Panes.Holdings->Rows().Close();
    else
        FollowCurrentUnit();
}

// Narrows the holdings pane to the unit of the current row and remembers that unit. The holdings
// are loaded for all units and only filtered here, so moving through the list needs no new query.
void TFrmFundAssetManage::FollowCurrentUnit()
{
    if (!Panes.Holdings || Busy || pgcBottom->currentWidget() != tsHolding)
        return;
    TKWQuery* q = kwqryAssetInfo;
    TKwDataSet& rows = Panes.Holdings->Rows();
    if (!q->Active() || q->RecordCount() == 0) {
        rows.Close();
        return;
    }
    TKwField* f = q->FindField(QStringLiteral("L_ASSET_ID"));
    if (!f)
        return;
    // Without a current row the index is -1, which becomes the first row. The early return above
    // guarantees at least one row, which std::clamp needs for a valid range.
    const int row = std::clamp(DBGridEh1->currentIndex().row(), 0, q->RecordCount() - 1);
    RememberedUnit = int(Number(q->TextAt(row, f->Index())));
    // Loads only if the list is closed, as on the first call or after an empty unit list.
    // Otherwise changing the filter is enough.
    if (!rows.Active())
        Panes.Holdings->RefreshHoldings();
    rows.SetFiltered(false);
    rows.SetFilter(QStringLiteral("l_asset_id = ") + QString::number(RememberedUnit));
    rows.SetFiltered(true);
}

// Copies unit, trader and sub-account of the selected rows into Picks. Actions call it first and
// then work on these copies, so a later change of filter or a reload does not affect them.
void TFrmFundAssetManage::WalkSelection()
{
    Busy = true;
    Picks.clear();
    QItemSelectionModel* sel = DBGridEh1->selectionModel();
    // With nothing selected the current row is used, and it is selected in the grid too, so the
    // user sees which unit the question is about.
    if (!sel->hasSelection() && DBGridEh1->currentIndex().isValid())
        sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const int scroll = DBGridEh1->verticalScrollBar()->value();
    DBGridEh1->setUpdatesEnabled(false);
    TKWQuery* q = kwqryAssetInfo;
    TKwField* asset = q->FindField(QStringLiteral("L_ASSET_ID"));
    TKwField* trader = q->FindField(QStringLiteral("L_TRADE_OPERATORNO"));
    TKwField* sub = q->FindField(QStringLiteral("L_LOANSUBACCOUNT_ID"));
    // If one of the three fields is missing, Picks stays empty and the callers stop without doing
    // anything.
    if (asset && trader && sub && q->Active())
        for (const QModelIndex& i : sel->selectedRows()) {
            if (i.row() >= q->RecordCount())
                continue;
            TLoanUnitPick p;
            p.l_asset_id = int(Number(q->TextAt(i.row(), asset->Index())));
            p.L_TRADE_OPERATORNO = int(Number(q->TextAt(i.row(), trader->Index())));
            p.l_loansubaccount_id = int(Number(q->TextAt(i.row(), sub->Index())));
            Picks.push_back(p);
        }
    DBGridEh1->verticalScrollBar()->setValue(scroll);
    DBGridEh1->setUpdatesEnabled(true);
    Busy = false;
}

// Removes or restores the digit 2 in the rights of the picked units' traders, after a question
// that names the units. Answering no leaves before any statement is run and without a reload.
void TFrmFundAssetManage::ChangeRights(bool Freeze)
{
    WalkSelection();
    if (Picks.empty())
        return;
    try {
        QList<QPair<int, int>> pairs;
        QStringList names;
        for (const TLoanUnitPick& p : Picks) {
            pairs << qMakePair(p.l_asset_id, p.L_TRADE_OPERATORNO);
            names << UnitName(p.l_asset_id);
        }
        const QString question = (Freeze ? QStringLiteral("是否冻结") : QStringLiteral("是否恢复")) +
                                 QStringLiteral("借贷单元[") + names.join(QLatin1Char(',')) +
                                 QStringLiteral("]的主操作员的权限？");
        if (!ShowYesNoBox(1, question, QStringLiteral("权限变更")))
            return;
        orders::ExecuteSql(UnitRightStatement(Freeze, pairs));
        // The shared table is refreshed after the update and before the messages go out, so a
        // trader who reacts to the message does not do so ahead of the refresh.
        RefreshSharedTable(QStringLiteral("tasset"));
        if (Freeze)
            for (const TLoanUnitPick& p : Picks)
                SendOperatorMessage(p.L_TRADE_OPERATORNO, QString(), QString());
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("冻结单元操作权限失败,错误:") + e.message(), QStringLiteral("提示"));
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("冻结单元操作权限失败,错误:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Reached after success and after an error alike, so the list shows what the database now
    // holds.
    KwBitBtn1->click();
}

void TFrmFundAssetManage::btnSellOutClick()
{
    WalkSelection();
    if (Picks.empty() || !Panes.Holdings)
        return;
    // Must come before the filter below: switching tabs runs FollowCurrentUnit, which narrows the
    // holdings to the current unit and would undo a filter for all the picks.
    pgcBottom->setCurrentWidget(tsHolding);
    TKwDataSet& rows = Panes.Holdings->Rows();
    if (!rows.Active())
        Panes.Holdings->RefreshHoldings();
    rows.SetFiltered(false);
    // Replaces the filter for one unit by one for all the picked units, for example l_asset_id in
    // (12,15). It has to be in force when the close-all button of the pane is pressed.
    rows.SetFilter(QStringLiteral("l_asset_id in (") + Ids(Picks, &TLoanUnitPick::l_asset_id) + QLatin1Char(')'));
    rows.SetFiltered(true);
    Panes.Holdings->btnCloseAllPosition->click();
}

void TFrmFundAssetManage::btnSetParamClick()
{
    TfrmBaseParam dialog(this);
    dialog.exec();
}

void TFrmFundAssetManage::btnSetPcClick()
{
    QString company;
    GetCompanyNo(company);
    try {
        TKWQuery q;
        SetBoundSql(q,
                    QStringLiteral("SELECT count(*) FROM TStrategyTradeing t WHERE t.l_company_no = :company"
                                   " and t.c_default_strategy = '1'"),
                    {{QStringLiteral("company"), company.toInt()}});
        q.Open();
        // Exactly one default strategy is required, because GrantCloseOutRights takes the closing
        // operator from the first row of the same selection.
        if (q.Fields(0).AsInteger() != 1) {
            ShowMessageBox(QStringLiteral("请先设置平仓策略"), QStringLiteral("提示"));
            return;
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("设置单元平仓类型出错,错误:") + e.message(), QStringLiteral("提示"));
        return;
    }
    SetCloseType(QStringLiteral("1"));
}

// Gives the closing operator the rights still missing for the picked units. True means nothing was
// missing or the service accepted the rows; false means it refused and the user has already been
// told. Exceptions pass on to SetCloseType, which reports them.
bool TFrmFundAssetManage::GrantCloseOutRights()
{
    QString company;
    GetCompanyNo(company);
    const int companyNo = company.toInt();
    TKWQuery closer;
    closer.SetSQLText(QStringLiteral("SELECT t.l_trade_operator FROM TStrategyTradeing t WHERE t.l_company_no = ") +
                      QString::number(companyNo) + QStringLiteral(" and t.c_default_strategy = '1'"));
    closer.Open();
    const int op = int(closer.Fields(0).AsInteger());
    QList<int> units;
    for (const TLoanUnitPick& p : Picks)
        units << p.l_asset_id;
    TKWQuery missing;
    missing.SetSQLText(MissingCloseOutRightsSql(companyNo, units));
    missing.Open();
    if (missing.IsEmpty())
        return true;
    TBiz2Packer p;
    p.BeginPack();
    {
        // The inner block ends the life of the row packer before EndPack closes the pack it writes
        // to.
        TObjectRowPacker rows(&p, TSET_OPFUNDRIGHT(), 0);
        for (missing.First(); !missing.Eof(); missing.Next()) {
            TSET_OPFUNDRIGHT r;
            r.opttype = int(missing.FieldByName(QStringLiteral("l_opt_type")).AsInteger());
            r.l_role_id = -1;
            r.l_operator_no = op;
            r.l_asset_id = int(missing.FieldByName(QStringLiteral("l_asset_id")).AsInteger());
            // The -1 comes from the account rows of MissingCloseOutRightsSql and turns back into
            // layer 1; a real unit number is layer 2. This mirrors the mapping in that statement,
            // so both must change together.
            r.c_layer = r.l_asset_id == -1 ? QStringLiteral("1") : QStringLiteral("2");
            r.l_company_no = companyNo;
            r.l_fund_id = int(missing.FieldByName(QStringLiteral("l_fund_id")).AsInteger());
            r.l_basecombi_id = -1;
            // The rights contain the digit 2 that MissingCloseOutRightsSql looks for, so once they
            // are stored the next run does not list the row again.
            r.vc_rights = QStringLiteral("1234");
            r.opfundright = QStringLiteral("opfundright");
            rows.Put(r);
        }
    }
    p.EndPack();
    const QString failure = ServiceFailure(QStringLiteral("svc_setrights"), p);
    if (!failure.isEmpty()) {
        ShowMessageBox(QStringLiteral("设置自动平仓失败,出错原因:") + failure, QStringLiteral("提示"));
        return false;
    }
    SendBaseInfoRefresh(QStringLiteral("TOPFUNDRIGHT"));
    return true;
}

// Sets the picked units to automatic (1) or manual (0) closing in one service call. The check for
// a default strategy is made by btnSetPcClick and not here, so another caller passing 1 has to
// make it too.
void TFrmFundAssetManage::SetCloseType(const QString& Type)
{
    WalkSelection();
    if (Picks.empty())
        return;
    const bool automatic = Type == QLatin1String("1");
    if (!ShowYesNoBox(1,
                      automatic ? QStringLiteral("是否设置所选单元的平仓类型为\"自动平仓\"？")
                                : QStringLiteral("是否设置所选单元的平仓类型为\"手动平仓\"？"),
                      QStringLiteral("平仓类型变更")))
        return;
    try {
        // The rights come first, so no unit is set to automatic while its closing operator lacks
        // them. For manual closing the call is skipped.
        if (automatic && !GrantCloseOutRights()) {
            KwBitBtn1->click();
            return;
        }
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("tablename", 50);
        p.AddStrField("opttype", 50);
        p.AddStrField("L_LOANSUBACCOUNT_ID", 10);
        p.AddStrField("C_PC_TYPE", 10);
        for (size_t i = 0; i < Picks.size(); ++i) {
            // PostRow ends the previous row, so it is called between rows and not after the last
            // one, which EndPack completes. Two picks make one PostRow call.
            if (i > 0)
                p.PostRow();
            p.FindField("tablename")->SetValue(QStringLiteral("tloansubaccount"));
            p.FindField("opttype")->SetValue(QStringLiteral("3"));
            p.FindField("L_LOANSUBACCOUNT_ID")->SetValue(QString::number(Picks[i].l_loansubaccount_id));
            // The type travels with its single quotes, as '1', while the sub-account number goes
            // without.
            p.FindField("C_PC_TYPE")->SetValue(QLatin1Char('\'') + Type + QLatin1Char('\''));
        }
        p.EndPack();
        const QString failure = ServiceFailure(QStringLiteral("svc_bdupdate"), p);
        if (!failure.isEmpty()) {
            ShowMessageBox(failure, QStringLiteral("提示"));
        } else {
            QString company;
            GetCompanyNo(company);
            SendCompanyMsg(QStringLiteral("TloanSubAccount"), company.toInt(), true);
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("设置单元平仓类型出错,错误:") + e.message(), QStringLiteral("提示"));
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("设置单元平仓类型出错,错误:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    KwBitBtn1->click();
}

// Writes 1 to limit opening or 0 to allow it. The flag belongs to the operator and not to the
// unit, so it reaches beyond the picked unit, and two picks with the same trader write the same
// value twice.
void TFrmFundAssetManage::SetOpenLimit(bool Limit)
{
    WalkSelection();
    if (Picks.empty())
        return;
    try {
        for (const TLoanUnitPick& p : Picks)
            orders::ExecuteSql(QStringLiteral("UPDATE toperator t  SET t.c_future_opright=") +
                               (Limit ? QStringLiteral("'1'") : QStringLiteral("'0'")) +
                               QStringLiteral(" WHERE t.l_operator_no=") + QString::number(p.L_TRADE_OPERATORNO));
        RefreshSharedTable(QStringLiteral("toperator"));
    } catch (const KwError& e) {
        ShowMessageBox(
            (Limit ? QStringLiteral("限制开仓权限操作失败,错误:") : QStringLiteral("恢复开仓权限操作失败,错误:")) +
                e.message(),
            QStringLiteral("提示"));
        // After an error the function stops here, so the success text below is not shown.
        return;
    }
    ShowMessageBox(Limit ? QStringLiteral("限制开仓操作成功") : QStringLiteral("恢复开仓操作成功"), QStringLiteral("提示"));
    KwBitBtn1->click();
}

// Works on the current row alone, not on Picks. The amounts in the message are those of the last
// query; nothing is fetched again.
void TFrmFundAssetManage::btnSendMessageClick()
{
    TKWQuery* q = kwqryAssetInfo;
    const int row = DBGridEh1->currentIndex().row();
    if (!q->Active() || row < 0 || row >= q->RecordCount())
        return;
    const auto text = [&](const char* field) {
        TKwField* f = q->FindField(QString::fromLatin1(field));
        return f ? q->TextAt(row, f->Index()) : QString();
    };
    const QString name = UnitName(int(Number(text("L_ASSET_ID"))));
    const QString equity = FormatFloatMask(Number(text("EN_ZHQY")), u"#,##0.00");
    const int status = int(Number(text("C_ASSET_STATUS")));
    // A unit with status 0 matches neither branch, so title and text stay empty and the dialog
    // opens for a message the user writes.
    QString title, content;
    if (status == -2) {
        title = QStringLiteral("单元[") + name + QStringLiteral("]需要止损");
        content = QStringLiteral("警告：\r\n单元[") + name + QStringLiteral("]总资产[") + equity +
                  QStringLiteral("]到达止损值[") + FormatFloatMask(Number(text("EN_STOP_VALUE")), u"#,##0.00") +
                  QLatin1Char(']');
    } else if (status == -1) {
        title = QStringLiteral("单元[") + name + QStringLiteral("]到达预警");
        content = QStringLiteral("提醒：\r\n单元[") + name + QStringLiteral("]总资产[") + equity +
                  QStringLiteral("]到达预警值[") + FormatFloatMask(Number(text("EN_WARNING_VALUE")), u"#,##0.00") +
                  QLatin1Char(']');
    }
    orders::TfrmSendMsg dialog(this, {QString::number(int(Number(text("L_TRADE_OPERATORNO"))))}, content, title);
    dialog.exec();
}

// The one list of boxes and their stored keys, used for both reading and writing, so a box added
// here is restored and saved alike. The pointers are set in setupUi.
std::vector<std::pair<TKwCheckBox*, const char*>> TFrmFundAssetManage::CheckKeys() const
{
    return {{chkNormal, "FundAssetQueryCheck_Normal"},    {chkWarning, "FundAssetQueryCheck_Warning"},
            {chkStop, "FundAssetQueryCheck_Stop"},        {chkAutoSale, "FundAssetQueryCheck_AutoSale"},
            {chkManual, "FundAssetQueryCheck_Manual"},    {chkHolding1, "FundAssetQueryCheck_Holding1"},
            {chkHolding0, "FundAssetQueryCheck_Holding0"}};
}

void TFrmFundAssetManage::ReadChecks()
{
    for (const auto& [box, key] : CheckKeys()) {
        QString v;
        // The value passed along with the key is 0 for chkHolding0 and 1 for the other boxes.
        // Where that is what comes back, units without holdings are filtered out and nothing else
        // is.
        ReadMainLayoutValue(kSection, QString::fromLatin1(key), box == chkHolding0 ? u"0"_qs : u"1"_qs, v);
        // Only 1 ticks the box; any other stored text, blank included, leaves it unticked.
        box->setChecked(v.trimmed() == QLatin1String("1"));
    }
}

void TFrmFundAssetManage::WriteChecks()
{
    for (const auto& [box, key] : CheckKeys())
        WriteMainLayoutValue(kSection, QString::fromLatin1(key), BoolToFlag(box->isChecked()));
}

void TFrmFundAssetManage::btnSelectFiledClick()
{
    ShowColumnChooser(DBGridEh1, true, false);
}

void TFrmFundAssetManage::btnPrintClick()
{
    // Keeps a row change during the preview from moving the holdings pane. The export below does
    // the same.
    Busy = true;
    Printer->Preview(this);
    Busy = false;
}

void TFrmFundAssetManage::btnExportClick()
{
    Busy = true;
    orders::ExportGridByChoice(DBGridEh1, this);
    Busy = false;
}

}  // namespace futures
