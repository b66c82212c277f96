/*
 * Builds and runs the margin-loan monitor window in three kinds, fixed by kind_ when the window is
 * constructed. A query runs BeginLoading and then RunQuery, which opens kwqryAsset, has StatusPass
 * or FirstGenerationPass write computed figures into the rows, applies the filter and sends itself
 * the message that leads to EndLoading. BeginLoading must be followed by RunQuery, or the grid
 * stays disabled. The flag busy_ covers this and other work on the grid, and refreshes stand back
 * while it is set. A change of the current row goes through AfterScroll to the position view
 * below, at once to Leaf or after a short delay to UnitStock.
 */
#include "orders/margin/frmloanmanagenewmore.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/controls/datagrid.h"
#include "futures/services/futurepublic.h"
#include "orders/desk/usingleentrustframe.h"
#include "orders/margin/frmloanmanageqry.h"
#include "orders/margin/frmpricesetparam.h"
#include "orders/margin/quickqueue.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/entrustservices.h"
#include "orders/services/views/formunitstockforloanmanage.h"
#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QSoundEffect>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include <charconv>

namespace orders {

namespace {

// The query's fields the grid shows, in their order: title and width (0: as laid out).
const TDataGridColumn kColumns[] = {
    {.field = "L_ASSET_ID", .title = "单元", .width = 70},
    {.field = "L_FUND_ID", .title = "账户", .width = 75},
    {.field = "C_STOCK_OPRIGHT", .title = "证券买卖限制", .width = 77},
    {.field = "L_TRADE_OPERATORNO", .title = "操作员", .width = 82},
    {.field = "L_OPERATOR_NO", .title = "操作员编号", .width = 65},
    {.field = "VC_BORROWER_NAME", .title = "客户姓名"},
    {.field = "dJZC", .title = "净资产", .width = 89},
    {.field = "EN_WARN_CONSULT", .title = "预警值", .width = 71},
    {.field = "EN_STOP_CONSULT", .title = "止损值", .width = 73},
    {.field = "EN_BEGIN_ASSET", .title = "初始资金", .width = 74},
    {.field = "EN_ZYK", .title = "总盈亏", .width = 89},
    {.field = "EN_CURRENT_CASH", .title = "现金资产", .width = 98},
    {.field = "EN_STOCK_RATIO", .title = "持仓占比(%)", .width = 71},
    {.field = "EN_ZHSZ", .title = "持仓市值", .width = 108},
    {.field = "VC_PHONE", .title = "联系方式", .width = 153},
    {.field = "VC_COMMENT", .title = "备注", .width = 204},
    {.field = "EN_RISK_RATIO", .title = "风险度(%)"},
    {.field = "EN_REM_GUARANTEE_FUND", .title = "剩余保证金"},
    {.field = "C_GROUP_FLAG", .title = "组标志"},
    {.field = "EN_CUR_LOAN", .title = "借款金额"},
    {.field = "EN_LAST_WARNINGVALUE", .title = "预警差值"},
    {.field = "C_DEAL_FLAG", .title = "处理标志", .width = 55},
    {.field = "C_RATE", .title = "信用等级"},
    {.field = "C_WARN_TYPE", .title = "预警类型"},
    {.field = "dTotalAsset", .title = "总资产"},
    {.field = "EN_WARNING_VALUE", .title = "实际预警值"},
    {.field = "EN_STOP_VALUE", .title = "实际止损值"},
    {.field = "C_ASSET_STATUS", .title = "止损状态"},
    {.field = "VC_RIGHTS", .title = "权限"},
};

// "监控平仓": one row per unit, the footer sums four of them.
const TDataGridColumn kUnitColumns[] = {
    {.field = "L_ASSET_ID", .title = "单元", .width = 70},
    {.field = "L_FUND_ID", .title = "账户", .width = 75},
    {.field = "C_STOCK_OPRIGHT", .title = "证券买卖限制", .width = 77},
    {.field = "L_TRADE_OPERATORNO", .title = "操作员", .width = 82},
    {.field = "L_OPERATOR_NO", .title = "操作员编号", .width = 65},
    {.field = "VC_BORROWER_NAME", .title = "客户姓名"},
    {.field = "dJZC", .title = "净资产", .width = 89},
    {.field = "EN_WARN_CONSULT", .title = "预警值", .width = 71},
    {.field = "EN_STOP_CONSULT", .title = "止损值", .width = 73},
    {.field = "EN_BEGIN_ASSET", .title = "期初资产", .width = 74},
    {.field = "EN_ZYK", .title = "总盈亏", .width = 89},
    {.field = "EN_CURRENT_CASH", .title = "现金资产", .width = 98},
    {.field = "EN_STOCK_RATIO", .title = "持仓占比(%)", .width = 71},
    {.field = "EN_ZHSZ", .title = "持仓市值", .width = 108},
    {.field = "VC_PHONE", .title = "联系方式", .width = 153},
    {.field = "VC_COMMENT", .title = "备注", .width = 204},
    {.field = "EN_REM_GUARANTEE_FUND", .title = "剩余保证金"},
    {.field = "EN_RISK_RATIO", .title = "风险度(%)"},
    {.field = "C_DEAL_FLAG", .title = "处理标志", .width = 55},
    {.field = "C_RATE", .title = "信用等级"},
};
// FooterText looks a column up here before it adds anything, so a column left out has an empty
// footer cell. A name added here also needs a display format in DisplayText, since the sum is
// shown through the same function as the cells.
const char* const kUnitSums[] = {"dJZC", "EN_ZYK", "EN_CURRENT_CASH", "EN_ZHSZ"};

// "借贷管理": the units with the amounts the window computes its lines from.
const TDataGridColumn kFirstColumns[] = {
    {.field = "L_ASSET_ID", .title = "单元"},
    {.field = "VC_BORROWER_NAME", .title = "借款人"},
    {.field = "L_TRADE_OPERATORNO", .title = "登录操作员"},
    {.field = "EN_CUR_GUARANTEE_FUND", .title = "保证金"},
    {.field = "EN_REMAIN_LOAN", .title = "剩余可借金额"},
    {.field = "EN_CUR_LOAN", .title = "已借金额"},
    {.field = "dJZC", .title = "净资产"},
    {.field = "dTotalAsset", .title = "总资产"},
    {.field = "EN_WARN_CONSULT", .title = "预警参考值"},
    {.field = "EN_STOP_CONSULT", .title = "止损参考值"},
    {.field = "EN_ZYK", .title = "总盈亏"},
    {.field = "EN_ZHSZ", .title = "持仓市值"},
    {.field = "EN_RISK_RATIO", .title = "风险度(%)"},
    {.field = "EN_STOCK_RATIO", .title = "持仓占比(%)"},
    {.field = "EN_CURRENT_CASH", .title = "现金资产"},
    {.field = "C_WARN_TYPE", .title = "预警类型"},
    {.field = "EN_WARNING_VALUE", .title = "预警值"},
    {.field = "EN_WARNING_PROP", .title = "预警比例(%)"},
    {.field = "EN_STOP_PROP", .title = "止损比例(%)"},
    {.field = "EN_STOP_VALUE", .title = "止损值"},
    {.field = "EN_ALOAN_PROP", .title = "可借比例"},
    {.field = "EN_ZCB", .title = "持仓成本"},
    {.field = "en_real_profit", .title = "持仓盈亏"},
    {.field = "en_profit_ratio", .title = "盈亏比率(%)"},
    {.field = "EN_ACCUMULATE_PROFIT", .title = "累计实现盈亏"},
    {.field = "C_SETTLEMENT_TYPE", .title = "结息方式"},
    {.field = "EN_HG_ASSET", .title = "回购资产"},
    {.field = "EN_SUBJECT_VALUE", .title = "科目资产"},
    {.field = "C_LOAN_STATUS", .title = "借贷单元状态"},
    {.field = "EN_CUR_INTEREST", .title = "利息"},
    {.field = "C_STOCK_OPRIGHT", .title = "证券买卖限制"},
    {.field = "C_STATUS", .title = "单元状态"},
    {.field = "EN_REM_GUARANTEE_FUND", .title = "剩余保证金"},
};
// Total assets and net assets are not in this list, so the first monitor's footer stays empty
// under them although every row shows a figure.
const char* const kFirstSums[] = {"EN_CUR_GUARANTEE_FUND",
                                  "EN_REMAIN_LOAN",
                                  "EN_CUR_LOAN",
                                  "EN_ZYK",
                                  "EN_ZHSZ",
                                  "EN_CURRENT_CASH",
                                  "EN_ZCB",
                                  "en_real_profit",
                                  "EN_ACCUMULATE_PROFIT",
                                  "EN_HG_ASSET",
                                  "EN_SUBJECT_VALUE",
                                  "EN_CUR_INTEREST"};
// FirstGenerationText tests this list before kFirstNarrow. A column belongs in one of the two to
// be shown with two decimals; an amount in neither falls through to the end and appears as the
// query delivered it.
const char* const kFirstWide[] = {
    "EN_CUR_GUARANTEE_FUND", "EN_REMAIN_LOAN",   "EN_CUR_LOAN",      "dJZC",           "EN_ZHSZ",
    "EN_CURRENT_CASH",       "EN_WARNING_VALUE", "EN_STOP_VALUE",    "EN_ZCB",         "en_real_profit",
    "EN_ACCUMULATE_PROFIT",  "EN_HG_ASSET",      "EN_SUBJECT_VALUE", "EN_CUR_INTEREST"};
// These are the first monitor's amounts with the shorter mask. The names are kept apart from
// kAmounts because FirstGenerationText handles its columns on its own and never consults the lists
// of the other two monitors.
const char* const kFirstNarrow[] = {"dTotalAsset", "EN_WARN_CONSULT", "EN_STOP_CONSULT", "EN_ZYK", "EN_REM_GUARANTEE_FUND"};

// In the unit list this is tested before kAmounts, which matters for EN_WARNING_VALUE and
// EN_STOP_VALUE: names are compared without regard to case, so both lists match them and the first
// one tested decides the mask.
const char* const kWideAmounts[] = {"dJZC",        "EN_CURRENT_CASH", "EN_ZHSZ", "EN_WARNING_VALUE",
                                    "EN_CUR_LOAN", "EN_STOP_VALUE"};
// The three lower-case names serve the group detail grid, for which DisplayText tests this list
// alone. Taking them out as duplicates of kWideAmounts would leave the detail grid's warning and
// stop values unformatted.
const char* const kAmounts[] = {"EN_WARN_CONSULT",       "EN_STOP_CONSULT",      "dTotalAsset", "EN_BEGIN_ASSET",
                                "EN_REM_GUARANTEE_FUND", "EN_LAST_WARNINGVALUE", "EN_ZYK",      "en_warning_value",
                                "en_stop_value",         "en_begin_asset"};

// The whole name must match, in either case, because the queries deliver some fields in capitals
// and others in small letters. An empty name, as FieldOf returns for a column out of range,
// matches none of the names used here.
bool IsField(const QString& Field, std::initializer_list<const char*> Names)
{
    for (const char* n : Names)
        if (Field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The same comparison as IsField for the constant lists above. The array's length is deduced from
// its type, so a name can be added to a list without a count or an end marker to keep in step.
template <size_t N>
bool InList(const QString& Field, const char* const (&Names)[N])
{
    for (const char* n : Names)
        if (Field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Column is the logical column, which equals the field's index in the data set, and stays the same
// when the user moves columns about. A missing data set or a column out of range gives an empty
// name instead of an access outside the fields.
QString FieldOf(const TKwDataSetModel* Model, int Column)
{
    TKwDataSet* ds = Model->DataSet();
    return ds && Column >= 0 && Column < ds->FieldCount() ? ds->Fields(Column).FieldName() : QString();
}

// A missing data set, an unknown field and a row out of range all give an empty text, so callers
// can ask for columns that only some of the queries have. The price is that an absent field and an
// empty value look the same to them.
QString RowText(TKwDataSet* Ds, int Row, const char* Field)
{
    TKwField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
    return f && Row >= 0 && Row < Ds->RecordCount() ? Ds->TextAt(Row, f->Index()).trimmed() : QString();
}

QString DictionaryText(int No, const QString& Code)
{
    return DictionaryName(No, Code);
}

// Produces the cell texts of the first monitor, where DisplayText hands over completely. Codes
// that have no name in the lookups are shown as they are, so a cell is not blanked by a missing
// name. The tests run on the trimmed text, while a column without a rule returns the raw one.
QString FirstGenerationText(const QString& Field, const QString& Raw)
{
    const QString v = Raw.trimmed();
    if (IsField(Field, {"L_ASSET_ID"})) {
        const QString name = AssetName(v.toInt());
        return name.isEmpty() ? v : name;
    }
    if (IsField(Field, {"L_TRADE_OPERATORNO"})) {
        QString name;
        GetOperatorName(v, name);
        return name.isEmpty() ? v : name;
    }
    if (InList(Field, kFirstWide))
        return FormatFloatMask(v.toDouble(), u"###,###,###,##0.00");
    if (InList(Field, kFirstNarrow))
        return FormatFloatMask(v.toDouble(), u"#,##0.00");
    if (IsField(Field, {"EN_RISK_RATIO", "EN_STOCK_RATIO", "en_profit_ratio"}))
        return RatioText(v.toDouble());
    // The proportion is stored as a fraction and shown as a percentage with just the digits it
    // needs: 0.5 becomes "50", not "50.00". An empty value is read as zero and shown as "0".
    if (IsField(Field, {"EN_WARNING_PROP", "EN_STOP_PROP"}))
        return QString::number(v.toDouble() * 100, 'g', QLocale::FloatingPointShortest);
    // The stored number is the right-hand side of the ratio, so 5 is shown as "1:5". It is joined
    // as text and not parsed, which keeps its digits exactly as the query gave them.
    if (IsField(Field, {"EN_ALOAN_PROP"}))
        return QStringLiteral("1:") + v;
    if (IsField(Field, {"C_WARN_TYPE"}))
        return WarnTypeText(v);
    if (IsField(Field, {"C_SETTLEMENT_TYPE"}))
        return SettlementTypeText(v);
    if (IsField(Field, {"C_CALCDAY_TYPE"}))
        return CalcDayTypeText(v);
    if (IsField(Field, {"C_PC_TYPE"}))
        return CloseOutTypeText(v);
    if (IsField(Field, {"C_LOAN_STATUS"}))
        return LoanStatusText(v);
    if (IsField(Field, {"C_STATUS"}))
        return UnitStateText(v);
    if (IsField(Field, {"C_ASSET_STATUS"}))
        return AssetStatusText(v);
    // Code and caption are shown together, as in "1-caption", and the code alone when the
    // dictionary has no caption for it.
    if (IsField(Field, {"C_STOCK_OPRIGHT"})) {
        const QString caption = DictionaryText(142011, v);
        return caption.isEmpty() ? v : v + QLatin1Char('-') + caption;
    }
    return Raw;
}

// The texts of the code and amount columns of both grids.
QString DisplayText(const QString& Field, const QString& Raw, bool UnitList, TLoanWindowKind Kind = TLoanWindowKind::Newest)
{
    // The first monitor's unit list has its own rules. They are chosen before anything else,
    // because several fields, such as C_ASSET_STATUS and EN_WARNING_PROP, are translated only
    // there.
    if (UnitList && Kind == TLoanWindowKind::FirstGeneration)
        return FirstGenerationText(Field, Raw);
    const QString v = Raw.trimmed();
    if (IsField(Field, {"L_FUND_ID", "L_ASSET_ID"})) {
        // In the newest monitor a unit number of -1 marks a borrower's summary row, which has no
        // unit name to look up. CollectSelected and tmrScrollTimer recognise these rows by the
        // same number.
        if (UnitList && Kind == TLoanWindowKind::Newest && v.toDouble() == -1)
            return QStringLiteral("汇总");
        const QString name = Field.compare(QLatin1String("L_FUND_ID"), Qt::CaseInsensitive) == 0 ? FundName(v.toInt())
                                                                                                 : AssetName(v.toInt());
        return name.isEmpty() ? v : name;
    }
    // The group detail grid ends here: apart from fund and unit names only its amounts are
    // formatted, and its codes stay untranslated.
    if (!UnitList) {
        if (InList(Field, kAmounts))
            return FormatFloatMask(v.toDouble(), u"#,##0.00");
        return Raw;
    }
    if (IsField(Field, {"L_TRADE_OPERATORNO"})) {
        QString name;
        GetOperatorName(v, name);
        return name.isEmpty() ? v : name;
    }
    if (IsField(Field, {"C_STOCK_OPRIGHT"})) {
        const QString caption = DictionaryText(142011, v);
        return caption.isEmpty() ? v : v + QLatin1Char('-') + caption;
    }
    if (IsField(Field, {"C_RATE"})) {
        // The unit-level monitor rates by dictionary 110000.
        const QString caption = DictionaryText(Kind == TLoanWindowKind::UnitLevel ? 110000 : 110003, v);
        return caption.isEmpty() ? v : caption;
    }
    if (IsField(Field, {"C_GROUP_FLAG"}))
        return GroupFlagText(v);
    if (IsField(Field, {"C_WARN_TYPE"}))
        return WarnTypeText(v);
    if (IsField(Field, {"EN_STOCK_RATIO", "EN_RISK_RATIO"}))
        return RatioText(v.toDouble());
    if (InList(Field, kWideAmounts))
        return FormatFloatMask(v.toDouble(), u"###,###,###,##0.00");
    if (InList(Field, kAmounts))
        return FormatFloatMask(v.toDouble(), u"#,##0.00");
    // Only the exact code "1" counts as handled. An empty or unknown flag reads as not handled, so
    // a row is not shown as done by default.
    if (IsField(Field, {"C_DEAL_FLAG"}))
        return v == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
    return Raw;
}

// The monitor's grids as their user reads them: display texts, the summary rows bold, the
// status colours of the net asset and the blue of a frozen trade operator; the unit-level
// monitor ticks the rows the risk desk has handled.
TDataGridModel* MakeLoanGridModel(TKwDataSet* Ds, QObject* Parent, bool UnitList,
                                  TLoanWindowKind Kind = TLoanWindowKind::Newest)
{
    // Parent owns the model. The functions set below capture the model's own pointer, which is
    // valid because they are stored in the model itself and go away with it.
    auto* m = new TDataGridModel(Ds, Parent);
    if (UnitList && Kind == TLoanWindowKind::UnitLevel) {
        m->TickField = QStringLiteral("C_DEAL_FLAG");
        m->TickStored = true;
    }
    // A text is returned for every cell, so the model is never left to choose one; columns without
    // a rule of their own get the stored value back from DisplayText.
    m->Text = [UnitList, Kind](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        return DisplayText(Field, Value, UnitList, Kind);
    };
    // Amounts and ratios are set to the right so their digits line up. The default value returned
    // for the other columns states no alignment of its own.
    m->Alignment = [](int, const QString& Field) {
        return InList(Field, kWideAmounts) || InList(Field, kAmounts) || IsField(Field, {"EN_STOCK_RATIO", "EN_RISK_RATIO"})
                   ? Qt::AlignRight | Qt::AlignVCenter
                   : Qt::Alignment();
    };
    // The group detail grid needs just texts and alignment. The status and operator rules below
    // read columns of the unit list and are not attached to it.
    if (!UnitList)
        return m;
    if (Kind != TLoanWindowKind::FirstGeneration)
        m->Bold = [m, Kind](int Row, const QString& Field) {
            TKwDataSet* ds = m->DataSet();
            // The row is tested and not the cell, so a borrower's summary row is bold right
            // across. In the other rows the net asset is bold when the status begins with a minus
            // sign, which covers both -1 and -2.
            const bool summary = Kind == TLoanWindowKind::Newest && RowText(ds, Row, "L_ASSET_ID").toDouble() == -1;
            return summary ||
                   (IsField(Field, {"dJZC"}) && RowText(ds, Row, "C_ASSET_STATUS").startsWith(QLatin1Char('-'))) ||
                   (Kind == TLoanWindowKind::Newest && IsField(Field, {"L_TRADE_OPERATORNO"}));
        };
    // An invalid QColor, returned at the end, means that the cell has no colour of its own. The
    // status is read anew for each cell, so a row whose status changes with a query needs no
    // separate update of its colour.
    m->CellColour = [m, Kind](int Row, const QString& Field) {
        TKwDataSet* ds = m->DataSet();
        if (IsField(Field, {"dJZC"})) {
            const QString status = RowText(ds, Row, "C_ASSET_STATUS");
            if (status == QLatin1String("-2"))
                return QColor(Qt::red);
            if (status == QLatin1String("-1"))
                return QColor(200, 160, 0);
        }
        if (Kind != TLoanWindowKind::FirstGeneration && IsField(Field, {"L_TRADE_OPERATORNO"}) &&
            RowText(ds, Row, "C_OPERATOR_STATUS") == QLatin1String("2"))
            return QColor(Qt::blue);
        return QColor();
    };
    return m;
}

// The icons at the left of the net asset (the line touched) and of the trade operator (his
// right to trade).
class TLoanGridDelegate : public QStyledItemDelegate {
public:
    // The grid becomes the delegate's parent and destroys it; a view does not take ownership
    // through setItemDelegate. The model is only borrowed and has to live as long as the grid uses
    // the delegate.
    TLoanGridDelegate(QTableView* Grid, TKwDataSetModel* Model, TLoanWindowKind Kind)
        : QStyledItemDelegate(Grid), model_(Model), kind_(Kind)
    {
    }

    // A cell with its icon beside the text is as wide as both.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The 16 pixels match the icon's width in paint. If one is changed without the other, a
        // column fitted to its contents would cut off its figures.
        if (Image(index))
            size.rwidth() += 16;
        return size;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Image decides in one place whether a cell has an icon, for sizeHint and for paint alike.
        // Cells without one take the ordinary drawing path.
        const char* image = Image(index);
        if (!image) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool trader = IsField(FieldOf(model_, index.column()), {"L_TRADE_OPERATORNO"});
        if (trader && kind_ == TLoanWindowKind::UnitLevel) {
            // Drawn over the cell's left pixels, nothing cleared.
            QStyledItemDelegate::paint(p, option, index);
            DrawSkinImageCentered(image, p, QRect(option.rect.left(), option.rect.top(), 16, option.rect.height()));
            return;
        }
        if (trader && kind_ == TLoanWindowKind::FirstGeneration) {
            QStyledItemDelegate::paint(p, option, index);
            // QRect::right() is the last pixel inside the rectangle, hence 15 and not 16: in a
            // cell from 0 to 99 the icon starts at 84 and ends at 99. The text is drawn over the
            // full cell first, and the strip under the icon is then cleared.
            const QRect icon(option.rect.right() - 15, option.rect.top(), 16, option.rect.height());
            p->fillRect(icon, option.palette.base());
            DrawSkinImageCentered(image, p, icon);
            return;
        }
        // In the remaining cases the text is drawn in a copy of the option moved 16 pixels to the
        // right. The strip thus left free is filled with the base colour before the icon goes in,
        // so the icon has the same background in selected rows.
        QStyleOptionViewItem o(option);
        const QRect icon(o.rect.left(), o.rect.top(), 16, o.rect.height());
        o.rect.adjust(16, 0, 0, 0);
        QStyledItemDelegate::paint(p, o, index);
        p->fillRect(icon, option.palette.base());
        DrawSkinImageCentered(image, p, icon);
    }

private:
    // Returns the name of a skin picture, or null for no icon. The names are string literals, so
    // the caller may keep the pointer.
    const char* Image(const QModelIndex& index) const
    {
        TKwDataSet* ds = model_->DataSet();
        // A closed or empty list has no row to judge. Without this test the operator column would
        // still get its stop icon, since RowText answers with an empty text and an empty text
        // contains no '2'.
        if (!ds || !ds->Active() || ds->IsEmpty())
            return nullptr;
        const QString field = FieldOf(model_, index.column());
        // The first monitor shows the status beside the loan.
        if (IsField(field, {kind_ == TLoanWindowKind::FirstGeneration ? "EN_CUR_LOAN" : "dJZC"})) {
            const QString status = RowText(ds, index.row(), "C_ASSET_STATUS");
            return status == QLatin1String("-2")   ? "png.ins.warn2"
                   : status == QLatin1String("-1") ? "png.ins.warn1"
                                                   : nullptr;
        }
        // An operator cell always has an icon: the rights either contain the digit 2 or they do
        // not. Empty rights therefore show the stop picture.
        if (IsField(field, {"L_TRADE_OPERATORNO"}))
            return RowText(ds, index.row(), "VC_RIGHTS").contains(QLatin1Char('2')) ? "png.ins.complete"
                                                                                    : "png.combi.status_stop";
        return nullptr;
    }
    TKwDataSetModel* model_;
    TLoanWindowKind kind_;
};

// Describes one filter box from creation to storage. Box is a pointer to the window's member, so a
// single loop can create, connect, read and write the boxes of any kind.
struct TBoxDef {
    TKwCheckBox* TfrmLoanManageNewMore::*Box;
    const char* Name;
    const char* Caption;
    // Appended to the window's object name to form the key of the saved state. Renaming a suffix,
    // however it is spelt, cuts the box off from what operators have saved, and it starts with its
    // default again.
    const char* Suffix;
    // The state for an operator with nothing saved: "1" is ticked, and any other text leaves the
    // box clear.
    const char* Default;
};
// The order is that of the boxes on the window. Each member may appear once per table, since
// setupUi stores the new box into it.
const TBoxDef kBoxes[] = {
    {&TfrmLoanManageNewMore::chkNormal, "chkNormal", "正常", "_Normal", "0"},
    {&TfrmLoanManageNewMore::chkWarning, "chkWarning", "触警", "_Warning", "1"},
    {&TfrmLoanManageNewMore::chkStop, "chkStop", "止损", "_Stop", "1"},
    {&TfrmLoanManageNewMore::chkHolding1, "chkHolding1", "有持仓", "_Holding1", "1"},
    {&TfrmLoanManageNewMore::chkHolding0, "chkHolding0", "零持仓", "_Holding0", "0"},
    {&TfrmLoanManageNewMore::chkC_OPFUNDRIGHT, "chkC_OPFUNDRIGHT", "已冻结", "_C_OPFUNDRIGHT", "1"},
    {&TfrmLoanManageNewMore::chkgruop1, "chkgruop1", "组内", "_gruop1", "0"},
    {&TfrmLoanManageNewMore::chkgroup0, "chkgroup0", "组外", "_gruop0", "0"},
    {&TfrmLoanManageNewMore::chkOperator1, "chkOperator1", "操作员正常", "_Operator1", "0"},
    {&TfrmLoanManageNewMore::chkOperator0, "chkOperator0", "操作员冻结", "_Operator0", "0"},
    {&TfrmLoanManageNewMore::chkStockOpright, "chkStockOpright", "限制买入", "_StockOpright", "1"},
    {&TfrmLoanManageNewMore::chkDealFlag1, "chkDealFlag1", "已处理", "_DealFlag1", "0"},
    {&TfrmLoanManageNewMore::chkDealFlag0, "chkDealFlag0", "未处理", "_DealFlag0", "0"},
};
// The unit-level monitor: the unit-state boxes (hidden) in place of the group boxes.
const TBoxDef kUnitBoxes[] = {
    {&TfrmLoanManageNewMore::chkNormal, "chkNormal", "正常", "_Normal", "0"},
    {&TfrmLoanManageNewMore::chkWarning, "chkWarning", "触警", "_Warning", "1"},
    {&TfrmLoanManageNewMore::chkStop, "chkStop", "止损", "_Stop", "1"},
    {&TfrmLoanManageNewMore::chkHolding1, "chkHolding1", "有持仓", "_Holding1", "1"},
    {&TfrmLoanManageNewMore::chkHolding0, "chkHolding0", "零持仓", "_Holding0", "0"},
    {&TfrmLoanManageNewMore::chkIsFrozen1, "chkIsFrozen1", "未使用", "_IsFrozen1", "0"},
    {&TfrmLoanManageNewMore::chkIsFrozen0, "chkIsFrozen0", "使用中", "_IsFrozen0", "1"},
    {&TfrmLoanManageNewMore::chkC_OPFUNDRIGHT, "chkC_OPFUNDRIGHT", "已冻结", "_C_OPFUNDRIGHT", "1"},
    {&TfrmLoanManageNewMore::chkStockOpright, "chkStockOpright", "限制买入", "_StockOpright", "1"},
    {&TfrmLoanManageNewMore::chkOperator1, "chkOperator1", "操作员正常", "_Operator1", "0"},
    {&TfrmLoanManageNewMore::chkOperator0, "chkOperator0", "操作员冻结", "_Operator0", "0"},
    {&TfrmLoanManageNewMore::chkDealFlag1, "chkDealFlag1", "已处理", "_DealFlag1", "0"},
    {&TfrmLoanManageNewMore::chkDealFlag0, "chkDealFlag0", "未处理", "_DealFlag0", "0"},
};
// The first monitor has loan boxes but none for groups, operators, frozen rights, the buying limit
// or the handled flag. Boxes() has to cope with those members being unset.
const TBoxDef kFirstBoxes[] = {
    {&TfrmLoanManageNewMore::chkNormal, "chkNormal", "正常", "_Normal", "1"},
    {&TfrmLoanManageNewMore::chkWarning, "chkWarning", "触警", "_Warning", "1"},
    {&TfrmLoanManageNewMore::chkStop, "chkStop", "止损", "_Stop", "1"},
    {&TfrmLoanManageNewMore::chkHolding0, "chkHolding0", "零持仓", "_Holding0", "0"},
    {&TfrmLoanManageNewMore::chkHolding1, "chkHolding1", "有持仓", "_Holding1", "1"},
    {&TfrmLoanManageNewMore::chkLoan1, "chkLoan1", "有借款", "_Loan1", "1"},
    {&TfrmLoanManageNewMore::chkLoan0, "chkLoan0", "零借款", "_Loan0", "1"},
    {&TfrmLoanManageNewMore::chkIsFrozen0, "chkIsFrozen0", "使用中", "_IsFrozen0", "1"},
    {&TfrmLoanManageNewMore::chkIsFrozen1, "chkIsFrozen1", "未使用", "_IsFrozen1", "0"},
};

// Gives the first entry and the position one past the last, so tables of different lengths can be
// walked by the same loop.
template <size_t N>
std::pair<const TBoxDef*, const TBoxDef*> Range(const TBoxDef (&Defs)[N])
{
    return {Defs, Defs + N};
}

// setupUi, ReadBoxes and WriteBoxes must all take their table from here. A box read or written but
// never created would be used through an unset pointer.
std::pair<const TBoxDef*, const TBoxDef*> BoxesOf(TLoanWindowKind Kind)
{
    switch (Kind) {
    case TLoanWindowKind::UnitLevel:
        return Range(kUnitBoxes);
    case TLoanWindowKind::FirstGeneration:
        return Range(kFirstBoxes);
    default:
        return Range(kBoxes);
    }
}

// A box that the window's kind does not create counts as not ticked.
bool Ticked(const TKwCheckBox* Box)
{
    return Box && Box->isChecked();
}

// An amount of a loaded row, straight from the stored bytes where it can: the status passes read
// several of every row.
double StoredAmount(const TKwDataSet* Q, int Row, int Field)
{
    QByteArrayView bytes;
    double v = 0;
    // Only when the data set can hand out the stored bytes is the number parsed in place.
    // Otherwise, and for bytes from_chars rejects, the text conversion at the end decides.
    if (Q->StoredBytesAt(Row, Field, bytes)) {
        const char* begin = bytes.data();
        const char* end = begin + bytes.size();
        // std::from_chars does not skip leading blanks as other conversions do, so a padded amount
        // such as "  1250.50" would fail without this loop.
        while (begin < end && *begin == ' ')
            ++begin;
        // A field of blanks only leaves v at 0 and returns that. Only the error code is checked,
        // not where parsing stopped, so blanks after the number do no harm. A leading plus sign,
        // which from_chars refuses, goes on to the text conversion.
        if (begin == end || std::from_chars(begin, end, v).ec == std::errc())
            return v;
    }
    return Q->TextAt(Row, Field).toDouble();
}

// An interface that is not there and a KwError both give an empty text, so a setting that cannot
// be read never stops the window. Callers choose their own meaning for empty: the query on opening
// treats it as on, the sound warning as off.
QString OperatorSetting(const QString& Section, const QString& Key)
{
    QString value;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(Section, Key, QString(), value);
    } catch (const KwError&) {
        value.clear();
    }
    return value;
}

struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmLoanManageNewMore::TfrmLoanManageNewMore(QWidget* owner) : TfrmLoanManageNewMore(TLoanWindowKind::Newest, owner) { }

TfrmLoanManageNewMore::TfrmLoanManageNewMore(TLoanWindowKind Kind, QWidget* owner) : TKwForm(owner), kind_(Kind)
{
    // Nothing shown yet; the pushes pass on a clock of their own.
    positionShown_.invalidate();
    // The message pass gets a running count of milliseconds in place of the time of day, so
    // setting the computer's clock does not lengthen or shorten its intervals. The timer is
    // static: all monitor windows of the program count from the same start.
    messages_ = std::make_unique<TLoanMessagePass>([] {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.elapsed();
    });
    // The operator's base condition and whether he queries on opening.
    GetCompanyNo(companyNo_);
    // Both numbers must be known before the conditions below are built from them.
    GetOperatorNo(operatorNo_);
    if (UnitLevel()) {
        static const char* const lead[3] = {"", " ", " "};
        BaseCondition = LoanUnitBaseCondition(operatorNo_, lead, false);
        // Read once: the window keeps its own idea of it from here on.
        QString query = OperatorSetting(QStringLiteral("FormLoanManage"), QStringLiteral("chkQueryAfterOpen")).trimmed();
        // An operator who never saved the setting gets the query on opening; only a stored value
        // other than "1" turns it off.
        queryAfterOpen_ = query.isEmpty() || query == QLatin1String("1");
        // Still pending until a query on opening has been dealt with. chkNormalClick clears it, so
        // a saved "正常" restored by ReadBoxes does not lead to a second query in showEvent.
        openQueryPending_ = true;
    } else if (FirstGeneration()) {
        BaseCondition = LoanFirstCondition(companyNo_, operatorNo_);
        defaultSoundFile_ = ProgramFile(QStringLiteral("config\\SoundWarn.wav"));
    } else {
        BaseCondition = LoanBaseCondition(companyNo_, operatorNo_, false);
    }
    // kind_ and the numbers are in place by now, and setupUi reads the kind throughout.
    // CreatePanes has to come second because it puts its forms into the pages and panels made
    // here.
    setupUi();
    CreatePanes();
    // The send queue, the account mode, the query dialog of the window's kind, and the close-out's workers and batch.
    sendQueue_ = std::make_unique<TQuickQueue>(1024);
    accountMode_ = GetCompanyAccountMode();
    // The dialog is called through a member, so AskAdvancedConditions needs no case for the kind
    // of window.
    AdvancedDialog = FirstGeneration() ? ShowLoanManageQryDialog : ShowLoanManageNewQryDialog;
    // Text that is not a number converts to 0 and is replaced like 0 or a negative value, so there
    // is always at least one worker. The batch size below is handled the same way, with 100 in
    // place of 5.
    workers_ = GetSysParameterText(70020, QStringLiteral("5")).toInt();
    if (workers_ <= 0)
        workers_ = 5;
    batch_ = GetSysParameterText(70021, QStringLiteral("100")).toInt();
    if (batch_ <= 0)
        batch_ = 100;
}

TfrmLoanManageNewMore::~TfrmLoanManageNewMore()
{
    // Set first, so that row changes and refreshes raised while the window is taken apart find it
    // busy. The close-out workers report to this window and are waited for before anything they
    // could need is removed.
    busy_ = true;
    WaitForCloseOut();
    // The position view goes first: the leaf leaves the store before the rest is torn down.
    delete LeafRoot;
    // Leaf is part of the form just deleted. Both pointers are cleared because EndLoading,
    // AfterScroll and others decide by them which position view is in use.
    LeafRoot = nullptr;
    Leaf = nullptr;
    // A withdrawal's reply that no longer finds the window leaves the cursor to us.
    if (waitCursor_)
        QApplication::restoreOverrideCursor();
    tmrInterval->stop();
    try {
        // The check boxes and the grid still exist here, since child widgets are destroyed only
        // after this body. Saving waits for laid_: before the first layout the grid has no
        // arrangement worth keeping, and saving it would replace the operator's own.
        WriteBoxes();
        if (laid_)
            SaveGridLayout(DBGridEh1, QLatin1String(kLayoutFile), objectName());
    } catch (const std::exception& e) {
        // An exception must not leave a destructor, so a failed save goes to the log only.
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

void TfrmLoanManageNewMore::setupUi()
{
    // The object name is more than a label: it is the section and the start of every key under
    // which the boxes are saved, and the name the grid layout is stored under. Each kind therefore
    // keeps its own settings.
    setObjectName(UnitLevel()         ? QStringLiteral("frmLoanManageNew")
                  : FirstGeneration() ? QStringLiteral("frmLoanManage")
                                      : QStringLiteral("frmLoanManageNewMore"));
    SetCaption(UnitLevel()         ? QStringLiteral("监控平仓")
               : FirstGeneration() ? QStringLiteral("借贷管理")
                                   : QStringLiteral("新监控平仓"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    pnlTop = new QWidget(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), pnlTop);
        b->setObjectName(QLatin1String(Name));
        bar->addWidget(b);
        return b;
    };
    btnSetParam = button("btnSetParam", "参数定制");
    btnRefresh = button("btnRefresh", "查询");
    btnAdvQuery = button("btnAdvQuery", "高级查询");
    btnRemoveRight = button("btnRemoveRight", "冻结权限");
    btnRecoverRight = button("btnRecoverRight", "恢复权限");
    btnProduceEntrust = button("btnProduceEntrust", "一键平仓");
    btnLimitBuy = button("btnLimitBuy", "限制买入");
    btnRecoverBuy = button("btnRecoverBuy", "恢复买入");
    btnFrozenOper = button("btnFrozenOper", "冻结操作员");
    btnProduceDrawEntrust = button("btnProduceDrawEntrust", "一键撤单");
    btnSendMessage = button("btnSendMessage", "发送通知");
    btnMoreOpt = button("btnMoreOpt", "更多...");
    // These three buttons exist in the first monitor only and later trigger the actions of the
    // "更多..." menu, whose own button is hidden here. The menu is still built, as it holds those
    // actions.
    if (FirstGeneration()) {
        btnMoreOpt->hide();
        btnPrint = button("btnPrint", "打印");
        btnExport = button("btnExport", "导出");
        btnFieldSelect = button("btnFieldSelect", "字段选择");
        // The first monitor's own order of the buttons.
        int at = 0;
        for (QPushButton* b :
             {btnSetParam, btnRemoveRight, btnRecoverRight, btnSendMessage, btnFrozenOper, btnPrint, btnExport,
              btnFieldSelect, btnRefresh, btnLimitBuy, btnRecoverBuy, btnProduceDrawEntrust, btnAdvQuery}) {
            // Each button is taken out and put back at the next position from the left. Two are
            // not in the list, btnProduceEntrust and the hidden btnMoreOpt, and so end up behind
            // the thirteen that are.
            bar->removeWidget(b);
            bar->insertWidget(at++, b);
        }
    }
    bar->addStretch();
    // The labels sit end to end, the last at the hide button.
    auto* counter = new QHBoxLayout;
    counter->setSpacing(0);
    // The seven labels stay hidden until a message pass has something to count and fills them. The
    // event filter lets the hide button appear while the mouse is over one of them.
    for (int i = 0; i < 7; ++i) {
        lblCount[i] = new QLabel(pnlTop);
        lblCount[i]->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        lblCount[i]->hide();
        lblCount[i]->installEventFilter(this);
        counter->addWidget(lblCount[i]);
    }
    btnHideCount = new QToolButton(pnlTop);
    btnHideCount->setObjectName(QStringLiteral("btnHideCount"));
    btnHideCount->setText(QStringLiteral("×"));
    btnHideCount->setAutoRaise(true);
    btnHideCount->setFixedSize(16, 16);
    btnHideCount->setFocusPolicy(Qt::NoFocus);
    // Its place is kept while hidden, so the line does not move under the mouse.
    QSizePolicy kept = btnHideCount->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    btnHideCount->setSizePolicy(kept);
    btnHideCount->hide();
    counter->addWidget(btnHideCount, 0, Qt::AlignTop);
    bar->addLayout(counter);
    // Without tracking, a widget receives mouse moves only while a button is pressed, and
    // eventFilter could not tell that the mouse has left the labels for the bar.
    pnlTop->setMouseTracking(true);
    pnlTop->installEventFilter(this);
    connect(btnHideCount, &QToolButton::clicked, this, [this] {
        for (QLabel* l : lblCount)
            l->hide();
        btnHideCount->hide();
    });
    top->addLayout(bar);
    auto* boxes = new QHBoxLayout;
    const auto [firstBox, endBox] = BoxesOf(kind_);
    for (const TBoxDef* d = firstBox; d != endBox; ++d) {
        auto* c = new TKwCheckBox(QString::fromUtf8(d->Caption), pnlTop);
        c->setObjectName(QLatin1String(d->Name));
        // Stores the new box in the window's own member. Members that this kind's table does not
        // name are left alone.
        this->*d->Box = c;
        boxes->addWidget(c);
    }
    // The unit-state boxes of the unit-level monitor are set by the saved layout only.
    if (UnitLevel()) {
        // Hidden boxes still count: Boxes() reads their state whether or not they can be seen, so
        // the list is limited to units in use from the start.
        chkIsFrozen0->setChecked(true);
        chkIsFrozen0->hide();
        chkIsFrozen1->hide();
    }
    boxes->addStretch();
    top->addLayout(boxes);
    outer->addWidget(pnlTop);

    pmMoreOpt = new QMenu(this);
    pmMoreOpt->setObjectName(QStringLiteral("pmMoreOpt"));
    QAction* print = pmMoreOpt->addAction(QStringLiteral("打印"));
    QAction* fields = pmMoreOpt->addAction(QStringLiteral("字段选择"));
    QAction* exporting = pmMoreOpt->addAction(QStringLiteral("导出"));
    pmChange = new QMenu(this);
    pmChange->setObjectName(QStringLiteral("pmChange"));
    const auto item = [this](const char* Name, const char* Text) {
        QAction* a = pmChange->addAction(QString::fromUtf8(Text));
        a->setObjectName(QLatin1String(Name));
        return a;
    };
    // The handled marks are missing from the first monitor's popup, and clearing all of them is
    // offered by the newest only. The connections further down therefore test these actions before
    // using them.
    if (Newest()) {
        mniSendgMsg = item("mniSendgMsg", "发送信息");
        mniProduceEntrust = item("mniProduceEntrust", "一键平仓");
        mniRecoverRight = item("mniRecoverRight", "恢复权限");
        mniRemoveRight = item("mniRemoveRight", "冻结权限");
        pmChange->addSeparator();
        mniDoDeal = item("mniDoDeal", "已处理");
        mniDoDeal1 = item("mniDoDeal1", "未处理");
        // Every borrower of the company: kept away from the rows' popup, under "更多...".
        pmClear = pmMoreOpt->addAction(QStringLiteral("处理清空"));
        pmClear->setObjectName(QStringLiteral("pmClear"));
        pmClear->setToolTip(QStringLiteral("将公司所有借款人的处理标志置为未处理"));
        pmMoreOpt->setToolTipsVisible(true);
    } else {
        mniSendgMsg = item("mniSendgMsg", "发送信息");
        mniProduceEntrust = item("mniProduceEntrust", "一键平仓");
        mniRecoverRight = item("mniRecoverRight", "恢复权限");
        mniRemoveRight = item("mniRemoveRight", "冻结权限");
        if (UnitLevel()) {
            mniDoDeal = item("DoDeal", "已处理");
            mniDoDeal1 = item("RemoveDeal", "未处理");
        }
    }

    splMain = new QSplitter(Qt::Vertical, Client());
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    auto* upper = new QWidget(splMain);
    upper->setObjectName(QStringLiteral("pnlUpper"));
    kwqryAsset = new TKWQuery(this);
    kwqryAsset->setObjectName(QStringLiteral("kwqryAsset"));
    kwqryAsset->SetQueryName(QLatin1String(kQueryName));
    kwqryAsset->SetQueryName(UnitLevel()         ? QStringLiteral("LoanManageNewQuery_New")
                             : FirstGeneration() ? QStringLiteral("LoanManageQuery")
                                                 : QLatin1String(kQueryName));
    assetModel = MakeLoanGridModel(kwqryAsset, this, true, kind_);
    DBGridEh1 = MakeDataGrid(upper, QStringLiteral("DBGridEh1"),
                             {.model = assetModel,
                              .selection = QAbstractItemView::ExtendedSelection,
                              .rowHeader = true,
                              .rowHeight = 20,
                              .fill = true});
    DBGridEh1->setSortingEnabled(true);
    KeepColumnsFitted(DBGridEh1);
    // The first query is laid out while its rows are held back: the columns are laid again
    // once the grid has them.
    connect(DBGridEh1->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this](int Before, int Now) {
        // Held back, the grid has no columns at all; their return from none to the full number is
        // the sign that the rows have been released. Requiring laid_ keeps this from running
        // before the first query has been laid out.
        if (laid_ && Before == 0 && Now > 0 && Now == kwqryAsset->FieldCount())
            LayColumns();
    });
    DBGridEh1->setItemDelegate(new TLoanGridDelegate(DBGridEh1, assetModel, kind_));
    if (!Newest()) {
        grdFooter = new TGridFooter(DBGridEh1, upper);
        grdFooter->setObjectName(QStringLiteral("grdFooter"));
        // The footer asks by logical column and FieldOf turns that into a field name, so each
        // total stays under its figures when the user moves columns.
        grdFooter->CellText = [this](int logical) { return FooterText(FieldOf(assetModel, logical)); };
        upper->layout()->addWidget(grdFooter);
    }
    // An item view receives its mouse events on the viewport. The filter has to sit there for
    // mouseHeld_ to follow the left button.
    DBGridEh1->viewport()->installEventFilter(this);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    splMain->addWidget(upper);

    pnlLower = new QWidget(splMain);
    pnlLower->setObjectName(QStringLiteral("pnlLower"));
    // The lower panes never shrink under 235 pixels.
    pnlLower->setMinimumHeight(235);
    auto* lower = new QVBoxLayout(pnlLower);
    lower->setContentsMargins(0, 0, 0, 0);
    pgcBottom = new TPageControl(pnlLower);
    pgcBottom->setObjectName(QStringLiteral("pgcBottom"));
    lower->addWidget(pgcBottom);
    tsUnitStock = pgcBottom->AddPage(QStringLiteral("持仓明细"), QStringLiteral("tsUnitStock"));
    tsEntrust = pgcBottom->AddPage(QStringLiteral("平仓委托"), QStringLiteral("tsEntrust"));
    tsRealDeal = pgcBottom->AddPage(QStringLiteral("平仓成交"), QStringLiteral("tsRealDeal"));
    tsHq = pgcBottom->AddPage(QStringLiteral("行情"), QStringLiteral("tsHq"));
    // Only the newest monitor has borrower summary rows and so a page with their details. In the
    // other kinds the pointer is null and showEvent tests it.
    tsGroupDetail = Newest() ? pgcBottom->AddPage(QStringLiteral("汇总明细"), QStringLiteral("tsGroupDetail")) : nullptr;
    auto* stockLayout = new QHBoxLayout(tsUnitStock);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    splUnitStock = new QSplitter(Qt::Horizontal, tsUnitStock);
    splUnitStock->setObjectName(QStringLiteral("splUnitStock"));
    splUnitStock->setChildrenCollapsible(false);
    pnlUnitStock = new QWidget(splUnitStock);
    pnlUnitStock->setObjectName(QStringLiteral("pnlUnitStock"));
    pnlEntrustForm = new QWidget(splUnitStock);
    pnlEntrustForm->setObjectName(QStringLiteral("pnlEntrustForm"));
    splUnitStock->addWidget(pnlUnitStock);
    splUnitStock->addWidget(pnlEntrustForm);
    splUnitStock->setStretchFactor(0, 1);
    stockLayout->addWidget(splUnitStock);
    if (Newest()) {
        qryGroupDetail = new TKWQuery(this);
        qryGroupDetail->setObjectName(QStringLiteral("qryGroupDetail"));
        qryGroupDetail->SetQueryName(QStringLiteral("qry_GroupDetail"));
        groupModel = MakeLoanGridModel(qryGroupDetail, this, false);
        grdGroupDetail = MakeDataGrid(tsGroupDetail, QStringLiteral("grdGroupDetail"),
                                      {.model = groupModel,
                                       .selection = QAbstractItemView::SingleSelection,
                                       .rowHeader = true,
                                       .rowHeight = 20,
                                       .fill = true});
    }
    splMain->addWidget(pnlLower);
    splMain->setStretchFactor(0, 1);
    outer->addWidget(splMain, 1);
    // The buttons sit on the splitters' handles, so they follow them; a hidden panel keeps its
    // place at no size, so the handle and the button that brings it back stay.
    const auto handleButton = [this](QToolButton*& b, QSplitter* on, QBoxLayout* row, const char* name) {
        // Handle 1 lies between the first and the second widget, so both must already be in the
        // splitter when this is called.
        b = new QToolButton(on->handle(1));
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        // The button sits on the handle and would otherwise show the handle's resizing cursor,
        // although a click on it closes the panel.
        b->setCursor(Qt::ArrowCursor);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b, 0, Qt::AlignCenter);
    };
    splMain->setHandleWidth(18);
    auto* mainRow = new QHBoxLayout(splMain->handle(1));
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->addStretch();
    handleButton(btnCollapse, splMain, mainRow, "btnCollapse");
    handleButton(btnExpand, splMain, mainRow, "btnExpand");
    mainRow->addStretch();
    btnCollapse->setText(QStringLiteral("关闭菜单栏"));
    btnExpand->setText(QStringLiteral("展开菜单栏"));
    btnCollapse->setFixedHeight(16);
    btnExpand->setFixedHeight(16);
    btnExpand->hide();
    splUnitStock->setHandleWidth(12);
    auto* ticketRow = new QVBoxLayout(splUnitStock->handle(1));
    ticketRow->setContentsMargins(0, 0, 0, 0);
    ticketRow->addStretch();
    handleButton(btnCloseEntrust, splUnitStock, ticketRow, "btnCloseEntrust");
    handleButton(btnExpandEntrust, splUnitStock, ticketRow, "btnExpandEntrust");
    ticketRow->addStretch();
    btnCloseEntrust->setArrowType(Qt::RightArrow);
    btnExpandEntrust->setArrowType(Qt::LeftArrow);
    for (QToolButton* b : {btnCloseEntrust, btnExpandEntrust})
        b->setFixedSize(12, 40);
    btnExpandEntrust->hide();

    tmrInterval = new QTimer(this);
    tmrInterval->setObjectName(QStringLiteral("tmrInterval"));
    tmrScroll = new QTimer(this);
    tmrScroll->setObjectName(QStringLiteral("tmrScroll"));
    // Each start replaces the one still running, so moving quickly through the list loads
    // positions only for the row where the user rests for 300 milliseconds.
    tmrScroll->setSingleShot(true);
    tmrScroll->setInterval(300);
    Printer = new TGridPrinter(this);
    Printer->DBGridEh = DBGridEh1;

    auto* actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(Qt::Key_F5);
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    auto* actCtrlA = new QAction(this);
    actCtrlA->setObjectName(QStringLiteral("actCtrlA"));
    actCtrlA->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actCtrlA->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actCtrlA);

    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    connect(btnAdvQuery, &QPushButton::clicked, this, [this] { btnAdvQueryClick(); });
    connect(btnSetParam, &QPushButton::clicked, this, [this] { btnSetParamClick(); });
    connect(btnMoreOpt, &QPushButton::clicked, this,
            [this] { pmMoreOpt->popup(btnMoreOpt->mapToGlobal(QPoint(0, btnMoreOpt->height()))); });
    connect(print, &QAction::triggered, this, [this] {
        // While busy_ is set btnRefreshClick returns at once, so a tick of the interval timer
        // during the preview cannot replace the rows being printed. The old value comes back when
        // the preview ends, however it ends.
        const QScopedValueRollback hold(busy_, true);
        Printer->Landscape = true;
        Printer->Preview(this);
    });
    if (FirstGeneration()) {
        connect(btnPrint, &QPushButton::clicked, print, &QAction::trigger);
        connect(btnExport, &QPushButton::clicked, exporting, &QAction::trigger);
        connect(btnFieldSelect, &QPushButton::clicked, fields, &QAction::trigger);
    }
    connect(fields, &QAction::triggered, this, [this] { ShowColumnChooser(DBGridEh1, true, false); });
    connect(exporting, &QAction::triggered, this, [this] {
        QString file;
        TGridExportKind kind = TGridExportKind::Xlsx;
        if (!ChooseGridExportFile(this, file, kind))
            return;
        // Held only once a file has been chosen: the list may still refresh behind the file
        // dialog, but not while its rows are written out.
        const QScopedValueRollback hold(busy_, true);
        try {
            ExportGridToFile(DBGridEh1, file, kind);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmChange->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    connect(btnRemoveRight, &QPushButton::clicked, this, [this] { ChangeUnitRights(true); });
    connect(btnRecoverRight, &QPushButton::clicked, this, [this] { ChangeUnitRights(false); });
    connect(mniRemoveRight, &QAction::triggered, this, [this] { ChangeUnitRights(true); });
    connect(mniRecoverRight, &QAction::triggered, this, [this] { ChangeUnitRights(false); });
    connect(btnLimitBuy, &QPushButton::clicked, this, [this] { SetBuyLimit(true); });
    connect(btnRecoverBuy, &QPushButton::clicked, this, [this] { SetBuyLimit(false); });
    connect(btnFrozenOper, &QPushButton::clicked, this, [this] { FreezeOperators(); });
    connect(btnProduceDrawEntrust, &QPushButton::clicked, this, [this] { btnProduceDrawEntrustClick(); });
    connect(btnProduceEntrust, &QPushButton::clicked, this, [this] { btnProduceEntrustClick(); });
    connect(mniProduceEntrust, &QAction::triggered, btnProduceEntrust, &QPushButton::click);
    connect(btnSendMessage, &QPushButton::clicked, this, [this] { btnSendMessageClick(); });
    if (mniSendgMsg)
        connect(mniSendgMsg, &QAction::triggered, this, [this] { btnSendMessageClick(); });
    // Both actions are created together, so testing the first is enough.
    if (mniDoDeal) {
        connect(mniDoDeal, &QAction::triggered, this, [this] { SetDealFlags(QStringLiteral("1"), false); });
        connect(mniDoDeal1, &QAction::triggered, this, [this] { SetDealFlags(QStringLiteral("0"), false); });
    }
    if (pmClear)
        connect(pmClear, &QAction::triggered, this, [this] { SetDealFlags(QStringLiteral("0"), true); });
    // The first monitor's "正常" only filters.
    connect(chkNormal, &QAbstractButton::clicked, this, [this] {
        if (FirstGeneration())
            ApplyFilter();
        else
            chkNormalClick();
    });
    // The boxes are tied to clicked and not to toggled. Setting them from code, as ReadBoxes does,
    // therefore runs no handler, and the unit-level monitor calls the handlers itself there.
    for (const TBoxDef* d = firstBox; d != endBox; ++d)
        if (d->Box != &TfrmLoanManageNewMore::chkNormal)
            connect(this->*d->Box, &QAbstractButton::clicked, this, [this] { ApplyFilter(); });
    connect(kwqryAsset, &TKwDataSet::CurrentChanged, this, [this](int) { AfterScroll(); });
    // The grid's current row is the list's.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // Grid rows count from 0 and record numbers from 1, so row 4 is record 5. The comparison
        // stops the two from answering each other when the grid's row was set from the list in the
        // first place.
        if (now.isValid() && kwqryAsset->Active() && now.row() != kwqryAsset->RecNo() - 1)
            kwqryAsset->SetRecNo(now.row() + 1);
    });
    connect(btnCollapse, &QToolButton::clicked, this, [this] { btnCollapseClick(); });
    connect(btnExpand, &QToolButton::clicked, this, [this] { btnExpandClick(); });
    connect(btnCloseEntrust, &QToolButton::clicked, this, [this] { SetEntrustPanelShown(false); });
    connect(btnExpandEntrust, &QToolButton::clicked, this, [this] { SetEntrustPanelShown(true); });
    // Dragged while the lower panel is closed: it stays closed until "展开菜单栏".
    connect(splMain, &QSplitter::splitterMoved, this, [this] {
        if (lowerClosed_)
            splMain->setSizes({splMain->height(), 0});
    });
    // A ticket squeezed to 470 pixels or less springs back to 520; the positions take the rest.
    connect(splUnitStock, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = splUnitStock->sizes();
        // Has to come before the width rule. A closed panel has width 0, which is below 470, and
        // would spring open at the first drag.
        if (entrustClosed_) {
            splUnitStock->setSizes({splUnitStock->width(), 0});
            return;
        }
        if (sizes.size() == 2 && sizes[1] <= 470) {
            // With 1000 pixels split into 600 and 400, the ticket gets 520 and the positions 480.
            // If both together have less than 520, the ticket takes all and the positions get 0.
            const int total = sizes[0] + sizes[1];
            splUnitStock->setSizes({std::max(0, total - 520), std::min(total, 520)});
        }
    });
    connect(tmrScroll, &QTimer::timeout, this, [this] { tmrScrollTimer(); });
    connect(tmrInterval, &QTimer::timeout, this, [this] { tmrIntervalTimer(); });
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(actCtrlA, &QAction::triggered, this, [this] { actCtrlAExecute(); });
    resize(1200, 760);
}

void TfrmLoanManageNewMore::CreatePanes()
{
    // Made first because the ticket below is handed this pane. Any of the panes and the ticket may
    // come back null, and each use is guarded for that.
    EntrustPane = CreateEntrustPaneSingle(this, nullptr);
    if (EntrustPane)
        EntrustPane->FLaunchFlags = QStringLiteral("O");
    DealPane = CreateRealDealPaneSingle(this, 2);
    if (DealPane)
        DealPane->FLaunchFlags = QStringLiteral("O");
    // The unit-level monitor shows the local position store unless system parameter 70031 is 0;
    // the first monitor always does.
    bool leaf = FirstGeneration();
    if (UnitLevel()) {
        const QString choice = GetSysParameterText(70031, QStringLiteral("1")).trimmed();
        // An empty parameter counts as yes. Text that is not a number converts to 0 and so counts
        // as no.
        leaf = choice.isEmpty() || choice.toInt() != 0;
    }
    if (leaf) {
        // Exactly one of LeafRoot and UnitStock is created. The rest of the window asks which
        // pointer is set, not which kind it is, to choose the way positions are shown, so both
        // must never be set together.
        LeafRoot = new TfrmUnitStockViewRoot(nullptr);
        LeafRoot->setObjectName(QStringLiteral("frmLoanUnitStockView"));
        Leaf = LeafRoot->UnitStockLeaf();
        Leaf->SetPaging(false);
    } else {
        UnitStock = new TfrmUnitStockForLoanManage(nullptr);
    }
    TrendForm = trendform::GetTrendForm(this);
    Ticket = CreateSingleEntrustForm(this, TrendForm, EntrustPane, 2, nullptr, nullptr);
    if (Ticket) {
        Ticket->btnRisk->hide();
        Ticket->sbSetParam->hide();
        Ticket->LaunchFlag = QStringLiteral("O");
        TSingleEntrust* ticket = Ticket;
        // Lets the position view hand a position to the order ticket without knowing its type. The
        // function keeps a plain pointer to the ticket, and the ticket is also passed along with
        // it as the hook's second argument.
        const TTakePositionProc take = [ticket](QObject* s, int asset, const QString& code) {
            ticket->TakeOverPosition(s, asset, code);
        };
        if (LeafRoot)
            LeafRoot->SetSingleEntrustHook(take, ticket);
        else
            UnitStock->SetSingleEntrustHook(take, ticket);
    }
    if (LeafRoot)
        futures::EmbedForm(LeafRoot, pnlUnitStock);
    else
        futures::EmbedForm(UnitStock, pnlUnitStock);
    if (Ticket)
        futures::EmbedForm(Ticket, pnlEntrustForm);
    if (EntrustPane)
        futures::EmbedForm(EntrustPane, tsEntrust);
    if (DealPane)
        futures::EmbedForm(DealPane, tsRealDeal);
    if (TrendForm)
        futures::EmbedForm(TrendForm, tsHq);
}

void TfrmLoanManageNewMore::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // The set-up below belongs to the first show only. Spontaneous events, which come from the
    // window system, for instance when a minimised window is restored, are passed over.
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    // The lower panes start 255 pixels high.
    const int total = splMain->height();
    // The splitter has its real height only once the window is shown, so this cannot be done in
    // setupUi. With a height of 700, the list gets 445 and the panes 255.
    splMain->setSizes({std::max(0, total - 255), 255});
    // The quote and group pages hidden; a unit-level window starts without the normal filter.
    pgcBottom->setTabVisible(pgcBottom->indexOf(tsHq), false);
    if (tsGroupDetail)
        pgcBottom->setTabVisible(pgcBottom->indexOf(tsGroupDetail), false);
    if (UnitLevel()) {
        if (chkNormal->isChecked()) {
            chkNormal->setChecked(false);
            chkNormalClick();
        }
        // Each box the saved layout changes runs its handler: a saved "正常" queries here.
        ReadBoxes();
        LoadMonitorParams();
        // Both flags may have changed in ReadBoxes. If a saved "正常" was restored, chkNormalClick
        // has cleared openQueryPending_ and nothing is queried here; otherwise this is the first
        // query, when the operator wants one.
        if (queryAfterOpen_ && openQueryPending_)
            btnRefresh->click();
        return;
    }
    // The filter boxes, the base condition and the monitor's settings.
    ReadBoxes();
    // Must follow ReadBoxes, because the condition depends on the restored "正常" box. The first
    // monitor keeps the condition built in the constructor.
    if (Newest())
        BaseCondition = LoanBaseCondition(companyNo_, operatorNo_, chkNormal->isChecked());
    LoadMonitorParams();
    // The first query at once unless the operator turned it off.
    QString query = OperatorSetting(QStringLiteral("FormLoanManage"), QStringLiteral("chkQueryAfterOpen")).trimmed();
    if (query.isEmpty())
        query = QStringLiteral("1");
    // Comes last, so the first query already finds the filter boxes, the message intervals and the
    // sound settings in place. With the setting off, the timer also stays idle until the operator
    // queries, because firstQueryPending_ is still set.
    if (query == QLatin1String("1"))
        btnRefresh->click();
}

void TfrmLoanManageNewMore::closeEvent(QCloseEvent* e)
{
    // The base class may refuse the close. Nothing is saved then, as the window stays open and its
    // boxes may still change.
    TKwForm::closeEvent(e);
    if (!e->isAccepted())
        return;
    try {
        WriteBoxes();
    } catch (const std::exception& ex) {
        WriteDebugLog(QString::fromUtf8(ex.what()));
    }
}

void TfrmLoanManageNewMore::ReadBoxes()
{
    const auto [first, end] = BoxesOf(kind_);
    for (const TBoxDef* d = first; d != end; ++d) {
        QString value;
        // For the first monitor the "正常" box has the key "frmLoanManage_Normal" in the section
        // "frmLoanManage". The default from the table is used when nothing is stored.
        ReadMainLayoutValue(objectName(), objectName() + QLatin1String(d->Suffix), QLatin1String(d->Default), value);
        TKwCheckBox* box = this->*d->Box;
        const bool on = value.trimmed() == QLatin1String("1");
        // In the other two kinds the boxes are set silently; the filter is built from them when
        // the query runs.
        if (!UnitLevel()) {
            box->setChecked(on);
            continue;
        }
        // In the unit-level monitor only a box whose state really changes runs its handler, so
        // settings that equal the starting state cause no filtering and no query.
        if (box->isChecked() == on)
            continue;
        box->setChecked(on);
        if (box == chkNormal)
            chkNormalClick();
        else
            ApplyFilter();
    }
}

void TfrmLoanManageNewMore::WriteBoxes()
{
    // A window that was never shown has not read its boxes. Writing them would overwrite the saved
    // choices with the state the boxes were created in.
    if (!shown_)
        return;
    const auto [first, end] = BoxesOf(kind_);
    for (const TBoxDef* d = first; d != end; ++d)
        WriteMainLayoutValue(objectName(), objectName() + QLatin1String(d->Suffix),
                             (this->*d->Box)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

TLoanFilterBoxes TfrmLoanManageNewMore::Boxes() const
{
    // Takes the state of the boxes as plain values, so the functions that build the filter text do
    // not depend on widgets. Both RunQuery and ApplyFilter start from this copy.
    TLoanFilterBoxes b;
    b.Normal = Ticked(chkNormal);
    b.Warning = Ticked(chkWarning);
    b.Stop = Ticked(chkStop);
    b.Holding1 = Ticked(chkHolding1);
    b.Holding0 = Ticked(chkHolding0);
    // Boxes the kind lacks add no term.
    b.OpFundRight = !chkC_OPFUNDRIGHT || chkC_OPFUNDRIGHT->isChecked();
    b.Group1 = Ticked(chkgruop1);
    b.Group0 = Ticked(chkgroup0);
    b.Operator1 = Ticked(chkOperator1);
    b.Operator0 = Ticked(chkOperator0);
    b.StockOpright = !chkStockOpright || chkStockOpright->isChecked();
    b.DealFlag1 = Ticked(chkDealFlag1);
    b.DealFlag0 = Ticked(chkDealFlag0);
    // Set for the two kinds that have the unit-state boxes, so that a window without them can be
    // told from one where both are clear.
    b.UnitStates = !Newest();
    b.InUse = Ticked(chkIsFrozen0);
    b.NotInUse = Ticked(chkIsFrozen1);
    b.Loan1 = Ticked(chkLoan1);
    b.Loan0 = Ticked(chkLoan0);
    return b;
}

void TfrmLoanManageNewMore::LoadMonitorParams()
{
    // Stopped before anything is read: after an error, or with auto refresh off, no tick runs on
    // old settings. It is started again only once a valid interval is known.
    tmrInterval->stop();
    try {
        TKWQuery q;
        orders::OpenLoanParamSet(q, companyNo_.toInt());
        // No row: the flags keep their values and the timer stays stopped.
        if (!q.IsEmpty()) {
            // A column that is absent counts as off, the same as any value but "1".
            const auto on = [&q](const char* Column) {
                TKwField* f = q.FindField(QLatin1String(Column));
                return f && f->AsString().trimmed() == QLatin1String("1");
            };
            autoRefresh_ = on("c_auto_refresh");
            autoRemoveRight_ = on("C_AUTO_REMOVE_RIGHT");
            // Messages, automatic orders and their intervals are read only together with auto
            // refresh. With it off, those members keep the values they had.
            if (autoRefresh_) {
                intervalSec_ = int(q.FieldByName(QStringLiteral("l_Interval")).AsInteger());
                // A timer with interval 0 fires as fast as the event loop allows and would query
                // without a pause, so 0 and negative values become 5 seconds.
                if (intervalSec_ <= 0)
                    intervalSec_ = 5;
                tmrInterval->setInterval(intervalSec_ * 1000);
                tmrInterval->start();
                autoSendMsg_ = on("C_AUTO_SENDMSG");
                autoEntrust_ = on("C_AUTO_ENTRUST");
                confirmMsg_ = on("C_CONFIRM_MSG");
                // The first monitor counts the intervals in seconds (3 when empty), the others in
                // minutes.
                const bool seconds = FirstGeneration();
                // The result is in milliseconds, to match the clock given to the message pass. A
                // value of 2 means 2000 in the first monitor and 120000 in the others; an empty
                // one means 3000 and 3600000, that is 3 seconds and 60 minutes.
                const auto interval = [&q, seconds](const char* Column) {
                    TKwField* f = q.FindField(QLatin1String(Column));
                    const QString text = f ? f->AsString().trimmed() : QString();
                    if (seconds)
                        return qint64(text.isEmpty() ? 3 : text.toLongLong()) * 1000;
                    return qint64(text.isEmpty() ? 60 : text.toLongLong()) * 60 * 1000;
                };
                messages_->WarnIntervalMs = interval("L_WARNMSG_INTERVAL");
                messages_->StopIntervalMs = interval("L_STOPMSG_INTERVAL");
            }
        }
    } catch (const KwError& e) {
        // The operator learns that the monitor runs without its parameters; nothing more loads.
        WriteDebugLog(QStringLiteral("新监控平仓，读取监控参数出错：") + e.message());
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    // The error has already been shown by then. The sound settings are not read after it and keep
    // their earlier values.
    if (!LoadPriceRules())
        return;
    LoadSoundSettings();
}

bool TfrmLoanManageNewMore::LoadPriceRules()
{
    // Emptied before the query, so a failed load does not leave rules from earlier settings in
    // force.
    priceRules_.clear();
    try {
        TKWQuery q;
        orders::OpenLoanPriceSets(q, companyNo_.toInt());
        const auto text = [&q](const char* Column) {
            TKwField* f = q.FindField(QLatin1String(Column));
            return f ? f->AsString().trimmed() : QString();
        };
        // The rules keep the order in which the query returns them. A column that is absent
        // becomes an empty text instead of ending the load.
        for (q.First(); !q.Eof(); q.Next())
            priceRules_.push_back({text("c_market_no"), text("c_asset_class"), text("c_entrust_direction"),
                                   text("c_price_type"), text("c_price_type2")});
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("新监控平仓，读取平仓价格设置出错：") + e.message());
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return false;
    }
    return true;
}

void TfrmLoanManageNewMore::LoadSoundSettings()
{
    soundWarn_ = OperatorSetting(QStringLiteral("LoanMonitor"), QStringLiteral("SoundWarn")).trimmed() == QLatin1String("1");
    soundFile_ = OperatorSetting(QStringLiteral("LoanMonitor"), QStringLiteral("SoundFile")).trimmed();
}

void TfrmLoanManageNewMore::MarkSoundPending()
{
    // Decides whether the last query found a row that calls for the alarm, but does not play it.
    // RunQuery calls this before the filter is put on, so rows hidden by the boxes count as well.
    TKwDataSet* q = kwqryAsset;
    if (!soundWarn_ || soundFile_.isEmpty() || !q->Active() || !QFileInfo::exists(soundFile_))
        return;
    TKwField* status = q->FindField(QStringLiteral("C_ASSET_STATUS"));
    if (!status)
        return;
    // One row is enough, so the loop ends at the first. An empty status and "0" are not alarming;
    // anything else is.
    for (int r = 0; r < q->RecordCount() && !soundPending_; ++r) {
        const QString s = q->TextAt(r, status->Index()).trimmed();
        soundPending_ = !s.isEmpty() && s != QLatin1String("0");
    }
}

void TfrmLoanManageNewMore::PlayAlarm()
{
    ++alarmsPlayed_;
    PlaySound(soundFile_);
}

void TfrmLoanManageNewMore::PlaySound(const QString& File)
{
    // Created at the first sound and kept, since playing goes on after this method returns and a
    // local object would be gone by then. The operator's alarm and the first monitor's default
    // sound share it.
    if (!sound_)
        sound_ = new QSoundEffect(this);
    // Asynchronous: the timer's query goes on while it plays; without a sound device it is silent.
    sound_->setSource(QUrl::fromLocalFile(File));
    sound_->play();
}

// ---- loading --------------------------------------------------------------------------------

void TfrmLoanManageNewMore::BeginLoading()
{
    try {
        // From here until EndLoading a second refresh is refused.
        busy_ = true;
        // Must be asked before the grid is disabled, because a disabled widget loses the keyboard
        // focus. EndLoading gives it back on the strength of this flag.
        gridHadFocus_ = DBGridEh1->isVisible() && DBGridEh1->hasFocus();
        DBGridEh1->setEnabled(false);
        kwqryAsset->BeginUpdate();
        // -1 means nothing to return to, as at the first query. Otherwise the top row and the
        // current row are kept so the list does not jump at each refresh.
        keptTop_ = -1;
        keptRow_ = -1;
        if (kwqryAsset->Active()) {
            keptTop_ = DBGridEh1->rowAt(0);
            keptRow_ = DBGridEh1->currentIndex().row();
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("[BeginThread]错误:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfrmLoanManageNewMore::EndLoading()
{
    try {
        // Loops until no update is held, because the holds can be nested and one left over would
        // keep the grid empty.
        while (kwqryAsset->IsUpdating())
            kwqryAsset->EndUpdate();
        const int rows = kwqryAsset->Active() ? kwqryAsset->RecordCount() : 0;
        if (rows > 0) {
            // The kept rows may no longer exist. With 40 at the top and 52 current, a new result
            // of 45 rows keeps 40 at the top and makes 40 current, since 52 is out of range.
            const int top = keptTop_ >= 0 && keptTop_ < rows ? keptTop_ : 0;
            const int row = keptRow_ >= 0 && keptRow_ < rows ? keptRow_ : top;
            DBGridEh1->scrollTo(assetModel->index(top, 0), QAbstractItemView::PositionAtTop);
            DBGridEh1->setCurrentIndex(assetModel->index(row, 0));
        }
        // The leaf view follows the current unit before the brackets close.
        if (Leaf)
            FollowLeafUnit();
        if (grdFooter)
            grdFooter->update();
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("[EndThread]错误:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Enabled before the focus is set, as a disabled widget cannot take it. This part is outside
    // the try block so that an error above does not leave the grid locked.
    DBGridEh1->setEnabled(true);
    if (gridHadFocus_)
        DBGridEh1->setFocus();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Cleared only after the current row has been restored, so the row changes made above do not
    // each set off the panes. The single call below then brings the positions in line; a leaf view
    // has already been handled.
    busy_ = false;
    if (!Leaf)
        AfterScroll();
}

bool TfrmLoanManageNewMore::event(QEvent* e)
{
    // The message serves two senders: RunQuery for its own end and the close-out workers for
    // theirs, told apart by WParam. It is fully handled here and not passed to the base class.
    if (e->type() == WindowMessageType(loanmsg::Done)) {
        const int what = static_cast<TPaneMessage*>(e)->WParam;
        if (what == loanmsg::LoadEnded)
            EndLoading();
        else if (what == loanmsg::CloseOutEnded)
            CloseOutWorkerEnded();
        // Withdrawal (1) and close-out (2) workers report here once they run in this window.
        return true;
    }
    return TKwForm::event(e);
}

void TfrmLoanManageNewMore::RunQuery()
{
    // The base and the advanced condition travel in one text, divided by the character 0x01. The
    // divider is there even when no advanced condition is set.
    kwqryAsset->SetQueryCondition(BaseCondition + QChar(0x01) + AdvancedCondition);
    ++queriesRun_;
    try {
        if (kwqryAsset->Active())
            kwqryAsset->Close();
        // The old filter has to be off while the passes run, so that every loaded row gets its
        // computed figures and its message, whatever the boxes hide. The new filter is put on only
        // after them.
        kwqryAsset->SetFiltered(false);
        kwqryAsset->Open();
        if (FirstGeneration())
            FirstGenerationPass();
        else
            StatusPass();
        MarkSoundPending();
        MessagePass();
    } catch (const std::exception& e) {
        ShowMessageBox((FirstGeneration() ? QString()
                        : UnitLevel()     ? QStringLiteral("查询错误：")
                                          : QStringLiteral("查询出错：")) +
                           QString::fromUtf8(e.what()),
                       QStringLiteral("提示"));
    }
    // Stands outside the try block, so a query that failed still leaves the filter matching the
    // boxes.
    kwqryAsset->SetFilter(FirstGeneration() ? LoanFirstFilterText(Boxes()) : LoanFilterText(Boxes()));
    kwqryAsset->SetFiltered(true);
    if (!laid_ && kwqryAsset->Active())
        LayColumns();
    // the designed widths, or wider where a title or a figure (beside its status picture) needs it
    WidenColumnsToFit(DBGridEh1);
    // sendEvent delivers at once, so EndLoading has finished when RunQuery returns. It is reached
    // after a failed query too, which is what unlocks the grid and takes the wait cursor away.
    TPaneMessage done(loanmsg::Done, loanmsg::LoadEnded, 0);
    QCoreApplication::sendEvent(this, &done);
}

void TfrmLoanManageNewMore::StatusPass()
{
    TKwDataSet* q = kwqryAsset;
    if (!q->Active() || q->IsEmpty())
        return;
    // The pass writes columns the list may be sorted by, such as the net asset. The order is
    // therefore noted, taken off for the rewriting and put back at the end, after an error as
    // well.
    const QString index = q->IndexName();
    const QString indexFields = q->IndexFieldNames();
    q->SetIndexName(QString());
    // A field that is absent ends the pass with an error that names it. All positions are looked
    // up before the first row is touched, so the rows are never left half computed for that
    // reason.
    const auto idx = [q](const char* name) {
        TKwField* f = q->FindField(QLatin1String(name));
        if (!f)
            throw KwError(QStringLiteral("字段[%1]不存在").arg(QLatin1String(name)));
        return f->Index();
    };
    try {
        const int total = idx("dTotalAsset"), loan = idx("EN_CUR_LOAN"), warning = idx("EN_WARNING_VALUE"),
                  stop = idx("EN_STOP_VALUE"), begin = idx("EN_BEGIN_ASSET"), holdings = idx("EN_ZHSZ"),
                  warnType = idx("C_WARN_TYPE"), rights = idx("VC_RIGHTS"), trader = idx("L_TRADE_OPERATORNO");
        const int jzc = idx("dJZC"), cmp = idx("dCmpTotalValue"), warnConsult = idx("EN_WARN_CONSULT"),
                  stopConsult = idx("EN_STOP_CONSULT"), opStatus = idx("C_OP_STATUS"), operatorNo = idx("L_OPERATOR_NO"),
                  stockRatio = idx("EN_STOCK_RATIO"), zyk = idx("EN_ZYK"), rem = idx("EN_REM_GUARANTEE_FUND"),
                  risk = idx("EN_RISK_RATIO");
        // The unit-level list has no warning difference.
        TKwField* lastField = q->FindField(QStringLiteral("EN_LAST_WARNINGVALUE"));
        // -1 marks the missing column, and the write at the end of each row is then skipped.
        const int last = lastField ? lastField->Index() : -1;
        // For each row the inputs are read into u, ComputeLoanFields fills in the results, and
        // these are written to the row's other columns. The status itself is not among them: here
        // it comes from the query, whereas the first monitor computes it.
        q->ModifyRows([&](int row, TKwRowTexts& out) {
            TLoanUnitFigures u;
            u.TotalAsset = StoredAmount(q, row, total);
            u.CurLoan = StoredAmount(q, row, loan);
            u.WarningValue = StoredAmount(q, row, warning);
            u.StopValue = StoredAmount(q, row, stop);
            u.BeginAsset = StoredAmount(q, row, begin);
            u.Holdings = StoredAmount(q, row, holdings);
            u.WarnType = q->TextAt(row, warnType);
            u.Rights = q->TextAt(row, rights);
            u.TradeOperatorNo = q->TextAt(row, trader).trimmed();
            ComputeLoanFields(u);
            out.Set(jzc, u.NetAsset);
            out.Set(cmp, u.CompareValue);
            out.Set(warnConsult, u.WarnConsult);
            out.Set(stopConsult, u.StopConsult);
            out.Set(opStatus, u.OpStatus);
            out.Set(operatorNo, u.OperatorNo);
            out.Set(stockRatio, u.StockRatio);
            out.Set(zyk, u.TotalProfit);
            out.Set(rem, u.RemGuaranteeFund);
            out.Set(risk, u.RiskRatio);
            if (last >= 0)
                out.Set(last, u.LastWarningValue);
        });
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("错误:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // The list is sorted either by field names or by a named index. The field names go first, and
    // the index name is restored only when there were none.
    if (!indexFields.isEmpty())
        q->SetIndexFieldNames(indexFields);
    else
        q->SetIndexName(index);
}

void TfrmLoanManageNewMore::LayColumns()
{
    // Set at the start, so RunQuery lays the columns once and later refreshes keep what the user
    // has arranged. The header's handler in setupUi may still call this again.
    laid_ = true;
    QHeaderView* header = DBGridEh1->horizontalHeader();
    // Everything is hidden first and only the columns in the table are shown again. A field newly
    // added to the query thus stays out of sight until it is given a title.
    for (int c = 0; c < kwqryAsset->FieldCount(); ++c)
        DBGridEh1->setColumnHidden(c, true);
    int visual = 0;
    const auto columns = [this]() -> std::pair<const TDataGridColumn*, const TDataGridColumn*> {
        if (UnitLevel())
            return {std::begin(kUnitColumns), std::end(kUnitColumns)};
        if (FirstGeneration())
            return {std::begin(kFirstColumns), std::end(kFirstColumns)};
        return {std::begin(kColumns), std::end(kColumns)};
    }();
    for (const TDataGridColumn* it = columns.first; it != columns.second; ++it) {
        const TDataGridColumn& col = *it;
        TKwField* f = kwqryAsset->FindField(QLatin1String(col.field));
        // A column the query does not deliver is skipped and uses up no position, so the following
        // ones close the gap.
        if (!f)
            continue;
        const int c = f->Index();
        assetModel->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(col.title));
        DBGridEh1->setColumnHidden(c, false);
        if (col.width > 0)
            DBGridEh1->setColumnWidth(c, col.width);
        // moveSection wants visual positions, while c is the logical one. Each column found is
        // brought to the next place from the left, which yields the order of the table.
        header->moveSection(header->visualIndex(c), visual++);
    }
    // The borrower's name is kept for the conditions but not shown, the status as its icon.
    if (Newest())
        for (const char* hidden : {"VC_BORROWER_NAME", "C_ASSET_STATUS", "VC_RIGHTS"})
            if (TKwField* f = kwqryAsset->FindField(QLatin1String(hidden)))
                DBGridEh1->setColumnHidden(f->Index(), true);
    if (TKwField* f = UnitLevel() ? kwqryAsset->FindField(QStringLiteral("VC_BORROWER_NAME")) : nullptr)
        assetModel->setHeaderData(f->Index(), Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    const QString own = OperatorLayoutDir() + QStringLiteral("/loan.ini");
    // A layout the operator has saved wins over the widths, order and visibility set above.
    // Without one, three further columns start hidden in every kind but the first monitor.
    if (QFileInfo::exists(own)) {
        RestoreGridLayout(DBGridEh1, QLatin1String(kLayoutFile), objectName());
    } else if (!FirstGeneration()) {
        for (const char* hidden : {"L_FUND_ID", "VC_COMMENT", "VC_PHONE"})
            if (TKwField* f = kwqryAsset->FindField(QLatin1String(hidden)))
                DBGridEh1->setColumnHidden(f->Index(), true);
    }
    static const TDataGridColumn groupColumns[] = {{.field = "L_ASSET_ID", .title = "单元", .width = 85},
                                                   {.field = "L_FUND_ID", .title = "账户", .width = 79},
                                                   {.field = "en_warning_value", .title = "预警值", .width = 81},
                                                   {.field = "en_stop_value", .title = "止损值", .width = 82},
                                                   {.field = "en_begin_asset", .title = "期初资产", .width = 82}};
    for (const TDataGridColumn& g : groupColumns)
        if (TKwField* f = qryGroupDetail ? qryGroupDetail->FindField(QLatin1String(g.field)) : nullptr)
            groupModel->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(g.title));
}

// ---- buttons and boxes ----------------------------------------------------------------------

void TfrmLoanManageNewMore::btnRefreshClick()
{
    // Returns without a message, because the timer clicks this button too and a box at every tick
    // would pile up.
    if (busy_)
        return;
    if (!Newest()) {
        // Neither the timer nor the log: the interval timer stops itself around this.
        BeginLoading();
        RunQuery();
        // Only the first query makes the leaf view reload its contents. Later ones just move its
        // filter to the current unit, in FollowLeafUnit.
        if (firstQueryPending_) {
            if (Leaf)
                Leaf->RefreshView();
            firstQueryPending_ = false;
        }
        return;
    }
    const bool running = tmrInterval->isActive();
    if (running)
        tmrInterval->stop();
    QElapsedTimer took;
    took.start();
    BeginLoading();
    RunQuery();
    firstQueryPending_ = false;
    DebugInfo(QStringLiteral("LoanManageNewTime"),
              QStringLiteral("查询耗时:") + QString::number(took.elapsed()) + QStringLiteral("毫秒"), 3);
    // Started by the setting and not by whether the timer ran before, so a query by hand also sets
    // auto refresh going. The full interval counts from the end of the query, and a slow query
    // cannot be overtaken by the next tick.
    if (autoRefresh_)
        tmrInterval->start();
}

int TfrmLoanManageNewMore::AskAdvancedConditions()
{
    // The dialog works on a copy. Any result but 0 leaves the conditions in force as they were,
    // and -1 tells the caller not to query.
    TConditionPacket packet = cdsCondition;
    if (!AdvancedDialog || AdvancedDialog(0, packet, 0) != 0)
        return -1;
    // An empty packet means the user removed all conditions. The result stays in AdvancedCondition
    // and applies to every later refresh, not just to the query that follows.
    cdsCondition = packet ? *packet : TConditionRows();
    AdvancedCondition = LoanAdvancedCondition(cdsCondition);
    return 0;
}

void TfrmLoanManageNewMore::btnAdvQueryClick()
{
    if (busy_) {
        ShowMessageBox(QStringLiteral("数据正在查询，请稍后！"), QStringLiteral("提示"));
        return;
    }
    const bool running = tmrInterval->isActive();
    // No tick may change the list behind the open dialog. The timer returns to its former state
    // afterwards, also when the dialog was cancelled.
    tmrInterval->stop();
    if (AskAdvancedConditions() == 0) {
        BeginLoading();
        RunQuery();
    }
    if (running)
        tmrInterval->start();
}

void TfrmLoanManageNewMore::btnSetParamClick()
{
    const bool running = tmrInterval->isActive();
    tmrInterval->stop();
    TfrmPriceSetParam dialog(nullptr);
    dialog.chkAutoEntrust->hide();
    const bool saved = dialog.exec() == QDialog::Accepted;
    // After saving, LoadMonitorParams starts or leaves the timer according to the new settings.
    // Only after a cancelled dialog does the earlier state have to be restored here.
    if (saved)
        LoadMonitorParams();
    else if (running)
        tmrInterval->start();
}

void TfrmLoanManageNewMore::chkNormalClick()
{
    if (FirstGeneration()) {
        ApplyFilter();
        return;
    }
    if (UnitLevel()) {
        if (chkNormal->isChecked()) {
            static const char* const lead[3] = {" ", " ", " "};
            BaseCondition = LoanUnitBaseCondition(operatorNo_, lead, true);
            openQueryPending_ = false;
            // Ticking the box normally queries. The exception is the first time with the query on
            // opening turned off: that one is skipped and the flag is then set, so from the second
            // time on it queries.
            if (queryAfterOpen_)
                btnRefresh->click();
            queryAfterOpen_ = true;
        } else {
            // Clearing the box only narrows the base condition for the next query; the rows
            // already loaded are merely filtered again.
            static const char* const lead[3] = {" ", " ", ""};
            BaseCondition = LoanUnitBaseCondition(operatorNo_, lead, false);
        }
        ApplyFilter();
        return;
    }
    BaseCondition = LoanBaseCondition(companyNo_, operatorNo_, chkNormal->isChecked());
    // Before the first query there is nothing to renew, and whether to load on opening is decided
    // in showEvent.
    if (!firstQueryPending_)
        btnRefresh->click();
    ApplyFilter();
}

void TfrmLoanManageNewMore::ApplyFilter()
{
    {
        // Taking the filter off and on can move the current row. With busy_ held these moves start
        // no reload of positions; the block ends before First, so the final row is handled
        // normally.
        const QScopedValueRollback hold(busy_, true);
        kwqryAsset->SetFiltered(false);
        kwqryAsset->SetFilter(FirstGeneration() ? LoanFirstFilterText(Boxes()) : LoanFilterText(Boxes()));
        kwqryAsset->SetFiltered(true);
    }
    if (kwqryAsset->Active() && !kwqryAsset->IsEmpty()) {
        // The former row may have been filtered out, so the list goes back to its start, in the
        // data set and in the grid.
        kwqryAsset->First();
        DBGridEh1->setCurrentIndex(assetModel->index(0, 0));
    }
    // The totals cover only the rows that pass the filter and must be drawn again with it.
    if (grdFooter)
        grdFooter->update();
    AfterScroll();
}

// ---- current row ----------------------------------------------------------------------------

void TfrmLoanManageNewMore::AfterScroll()
{
    if (Leaf) {
        // While loading, a unit already shown stays until the load ends.
        if (busy_ && !leafUnit_.isEmpty() && leafUnit_ != QLatin1String("0"))
            return;
        // The leaf view only changes its filter, so it follows the row at once, without the delay
        // the operator's positions get.
        FollowLeafUnit();
        return;
    }
    if (UnitLevel()) {
        // Remembered also while busy; the timer applies it.
        const bool rows = kwqryAsset->Active() && !kwqryAsset->IsEmpty();
        // RecNo counts from 1 and the row from 0. The max turns a record number of 0 into the
        // first row.
        const int row = rows ? std::max(0, kwqryAsset->RecNo() - 1) : -1;
        curAsset_ = rows ? RowText(kwqryAsset, row, "L_ASSET_ID") : QString();
        curOperator_ = rows ? RowText(kwqryAsset, row, "L_TRADE_OPERATORNO") : QString();
        tmrScroll->start();
        return;
    }
    // The newest monitor drops row changes during a load or another hold on the grid. After a load
    // EndLoading calls this again, so the row finally reached is not missed.
    if (busy_)
        return;
    const bool rows = kwqryAsset->Active() && !kwqryAsset->IsEmpty();
    const int row = rows ? std::max(0, kwqryAsset->RecNo() - 1) : -1;
    curAsset_ = rows ? RowText(kwqryAsset, row, "L_ASSET_ID") : QString();
    curBorrower_ = rows ? RowText(kwqryAsset, row, "L_BORROWER_ID") : QString();
    curOperator_ = rows ? RowText(kwqryAsset, row, "L_TRADE_OPERATORNO") : QString();
    tmrScroll->start();
}

QString TfrmLoanManageNewMore::UnitsOfBorrowers(const QString& BorrowerIds, bool Single)
{
    // Ids of loaded rows: numbers only ever reach the statement.
    QStringList ids;
    // Empty pieces and texts that are not numbers are dropped: "12,abc, 7" leaves 12 and 7.
    // Numbers are read as floating point, so an id delivered with decimals is accepted too.
    for (const QString& id : BorrowerIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = id.trimmed().toDouble(&ok);
        if (ok)
            ids << QString::number(n);
    }
    // Without an id no statement is run, since an empty list in brackets would not be valid SQL.
    if (ids.isEmpty())
        return QString();
    TKWQuery q;
    // The list holds numbers only, read back from their texts above.
    if (Single)
        SetBoundSql(q,
                    QStringLiteral("SELECT distinct t.l_asset_id FROM tloansubaccount t WHERE t.l_borrower_id = :borrower"
                                   " and t.c_loan_status <> '3'"),
                    {{QStringLiteral("borrower"), ids.first().toLongLong()}});
    else
        q.SetSQLText(QStringLiteral("SELECT distinct t.l_asset_id FROM tloansubaccount t WHERE t.l_borrower_id in(") +
                     ids.join(QLatin1Char(',')) + QStringLiteral(") and t.c_loan_status <> '3'"));
    q.Open();
    QStringList units;
    for (q.First(); !q.Eof(); q.Next())
        units << q.Fields(0).AsString().trimmed();
    return units.join(QLatin1Char(','));
}

void TfrmLoanManageNewMore::FollowLeafUnit()
{
    if (!Leaf)
        return;
    const bool rows = kwqryAsset->Active() && !kwqryAsset->IsEmpty();
    const int row = rows ? std::max(0, kwqryAsset->RecNo() - 1) : -1;
    QString unit = rows ? IdList({RowText(kwqryAsset, row, "L_ASSET_ID")}) : QString();
    // "0" stands for no current unit. The filter is then still a complete expression, and the view
    // no longer shows the positions of the unit before.
    if (unit.isEmpty())
        unit = QStringLiteral("0");
    if (unit == leafUnit_)
        return;
    // Remembered so that a refresh which ends on the same unit does not set the same filter again.
    // AfterScroll also reads it to tell whether a unit is shown at all.
    leafUnit_ = unit;
    Leaf->SetGridFilter(QStringLiteral("L_ASSET_ID in (") + unit + QLatin1Char(')'));
}

void TfrmLoanManageNewMore::tmrScrollTimer()
{
    if (UnitLevel()) {
        tmrScroll->stop();
        QString key = IdList({curAsset_});
        if (key.isEmpty())
            key = QStringLiteral("0");
        // Back on the unit applied: never reloaded, however long ago.
        if (key == appliedUnit_ || !UnitStock)
            return;
        // Recorded before the positions are asked for, so a failed request shows its message once
        // and is not repeated until another unit has been current.
        appliedUnit_ = key;
        positionKey_ = key;
        try {
            UnitStock->SetOperatorNo(curOperator_);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
        return;
    }
    // Only the newest monitor gets this far: the unit-level one returned above, and with a leaf
    // view the timer is never started. That is why the group page may be used here without a test.
    QString key = curAsset_;
    const bool summary = curAsset_.toDouble() == -1 && !curAsset_.isEmpty();
    try {
        // A summary row has no unit of its own, so the key is the list of its borrower's units. If
        // one is added or dropped, the key differs and the panes reload.
        if (summary)
            key = UnitsOfBorrowers(curBorrower_, true);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    if (key.isEmpty())
        key = QStringLiteral("0");
    // The same key within kPositionKeyMs is not loaded again, which spares the database when
    // refreshes follow closely. After that time the same row does reload, unlike in the unit-level
    // monitor.
    if (key == positionKey_ && positionShown_.isValid() && positionShown_.elapsed() < kPositionKeyMs)
        return;
    positionKey_ = key;
    positionShown_.start();
    const int tab = pgcBottom->indexOf(tsGroupDetail);
    if (!summary) {
        // The page is left before it is hidden, and the user returns to the positions.
        if (pgcBottom->currentIndex() == tab)
            pgcBottom->setCurrentIndex(pgcBottom->indexOf(tsUnitStock));
        pgcBottom->setTabVisible(tab, false);
    } else {
        pgcBottom->setTabVisible(tab, true);
        try {
            qryGroupDetail->Close();
            // The borrower's number passes through qint64, so the condition can hold nothing but
            // digits and a sign.
            qryGroupDetail->SetQueryCondition(QStringLiteral("L_BORROWER_ID=") +
                                              QString::number(qint64(curBorrower_.toDouble())));
            qryGroupDetail->Open();
        } catch (const KwError& e) {
            ShowMessageBox(QStringLiteral("查询出错：") + e.message(), QStringLiteral("提示"));
        }
    }
    if (UnitStock)
        UnitStock->SetOperatorNo(curOperator_);
}

QStringList TfrmLoanManageNewMore::CollectSelected(const QString& Field)
{
    QStringList out;
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty())
        return out;
    const QScopedValueRollback hold(busy_, true);
    // The first visible row is noted here and scrolled back to at the end, so collecting the
    // values does not move the list under the user.
    const int top = DBGridEh1->rowAt(0);
    QList<int> rows;
    for (const QModelIndex& i : DBGridEh1->selectionModel()->selectedRows())
        rows << i.row();
    // The current row is always included, even if it is not selected: with 3 and 7 selected and 5
    // current, the result covers 3, 5 and 7. If the grid has no current row, the first one stands
    // in.
    const int current = DBGridEh1->currentIndex().isValid() ? DBGridEh1->currentIndex().row() : 0;
    if (!rows.contains(current))
        rows << current;
    std::sort(rows.begin(), rows.end());
    const bool assets = Field.compare(QLatin1String("l_asset_id"), Qt::CaseInsensitive) == 0;
    const bool borrowers = Field.compare(QLatin1String("l_borrower_id"), Qt::CaseInsensitive) == 0;
    QStringList summaryBorrowers;
    const QByteArray field = Field.toLatin1();
    for (int r : rows) {
        // A summary row carries no unit number, so its borrower is noted and replaced below by all
        // his units, fetched with one statement for all summary rows. They follow the directly
        // selected units, and duplicates are not removed here.
        if (assets && Newest() && RowText(kwqryAsset, r, "L_ASSET_ID").toDouble() == -1) {
            summaryBorrowers << RowText(kwqryAsset, r, "L_BORROWER_ID");
            continue;
        }
        // The borrower's number and name travel in one text, as "id|name", so the receiver needs
        // no second lookup.
        if (borrowers)
            out << RowText(kwqryAsset, r, "L_BORROWER_ID") + QLatin1Char('|') + RowText(kwqryAsset, r, "VC_BORROWER_NAME");
        else
            out << RowText(kwqryAsset, r, field.constData());
    }
    if (!summaryBorrowers.isEmpty()) {
        const QString units = UnitsOfBorrowers(summaryBorrowers.join(QLatin1Char(',')), false);
        if (!units.isEmpty())
            out << units.split(QLatin1Char(','));
    }
    DBGridEh1->scrollTo(assetModel->index(std::max(0, top), 0), QAbstractItemView::PositionAtTop);
    return out;
}

// ---- timers, keys and mouse -----------------------------------------------------------------

void TfrmLoanManageNewMore::tmrIntervalTimer()
{
    // While the left button is down the user may be dragging over rows, and a reload would pull
    // them away. The tick is skipped and the next one tries again.
    if (mouseHeld_)
        return;
    // Cleared first so that only this tick's query can raise the alarm. The click below runs the
    // whole query before it returns, and the flag can be judged right after it.
    soundPending_ = false;
    if (!firstQueryPending_) {
        if (Newest()) {
            btnRefresh->click();
        } else {
            // btnRefreshClick leaves the timer alone in these two kinds, so it is stopped around
            // the query here. The next interval then starts when the query is done.
            tmrInterval->stop();
            btnRefresh->click();
            tmrInterval->start();
        }
    }
    if (soundPending_)
        PlayAlarm();
}

void TfrmLoanManageNewMore::actRefreshExecute()
{
    // F5 renews only the page in view, through whichever position view exists. The unit list above
    // and the quote and group pages are not touched.
    TTabSheet* page = pgcBottom->ActivePage();
    if (page == tsUnitStock && Leaf)
        Leaf->RefreshView();
    else if (page == tsUnitStock && UnitStock)
        UnitStock->Reload();
    else if (page == tsEntrust && EntrustPane)
        EntrustPane->RefreshFromHost(this);
    else if (page == tsRealDeal && DealPane)
        DealPane->ClickRefresh();
}

void TfrmLoanManageNewMore::btnCollapseClick()
{
    if (lowerClosed_)
        return;
    lowerClosed_ = true;
    // Read before the panel is closed, because afterwards the height is gone and btnExpandClick
    // could not bring it back.
    lowerHeight_ = pnlLower->height();
    pgcBottom->hide();
    // The splitter respects minimum heights. With the usual 235 pixels in force it would not
    // shrink the panel to nothing.
    pnlLower->setMinimumHeight(0);
    splMain->setSizes({splMain->height(), 0});
    btnCollapse->hide();
    btnExpand->show();
}

void TfrmLoanManageNewMore::btnExpandClick()
{
    if (!lowerClosed_)
        return;
    lowerClosed_ = false;
    pgcBottom->show();
    pnlLower->setMinimumHeight(235);
    // With a splitter 760 high, a handle of 18 and a former height of 255, the list gets 487. A
    // remembered height below the minimum is raised to 235.
    const int lower = std::max(235, lowerHeight_);
    splMain->setSizes({std::max(0, splMain->height() - splMain->handleWidth() - lower), lower});
    btnExpand->hide();
    btnCollapse->show();
}

void TfrmLoanManageNewMore::SetEntrustPanelShown(bool Shown)
{
    // Nothing to do when the panel is already as asked. Closing it twice would otherwise record
    // its width as 0 and lose the real one.
    if (Shown == !entrustClosed_)
        return;
    entrustClosed_ = !Shown;
    // What the panel holds goes, the panel stays at no width beside the handle.
    const QList<QWidget*> inside = pnlEntrustForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (!Shown) {
        entrustWidth_ = pnlEntrustForm->width();
        for (QWidget* c : inside)
            c->hide();
        splUnitStock->setSizes({splUnitStock->width(), 0});
    } else {
        for (QWidget* c : inside)
            c->show();
        const int width = std::max(entrustWidth_, 1);
        // The reopened panel gets its former width, at least 1 pixel, and the positions get the
        // rest: in 1200 pixels with a handle of 12, a ticket 520 wide leaves them 668.
        splUnitStock->setSizes({std::max(0, splUnitStock->width() - splUnitStock->handleWidth() - width), width});
    }
    btnCloseEntrust->setVisible(Shown);
    btnExpandEntrust->setVisible(!Shown);
}

void TfrmLoanManageNewMore::actCtrlAExecute()
{
    // During a load the grid is disabled and its rows are held back, so there is nothing sensible
    // to select.
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty() || !DBGridEh1->isEnabled() || busy_)
        return;
    const QScopedValueRollback hold(busy_, true);
    DBGridEh1->selectAll();
}

bool TfrmLoanManageNewMore::eventFilter(QObject* watched, QEvent* e)
{
    // Filters are installed while setupUi is still building, the labels' before the hide button
    // exists and the bar's before the grid does. Both pointers are tested for that reason.
    if (btnHideCount && (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)) {
        if (watched == pnlTop)
            btnHideCount->hide();
        else if (std::find(std::begin(lblCount), std::end(lblCount), watched) != std::end(lblCount) &&
                 static_cast<QWidget*>(watched)->isVisible())
            btnHideCount->show();
    }
    if (DBGridEh1 && watched == DBGridEh1->viewport()) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            mouseHeld_ = true;
        else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            mouseHeld_ = false;
    }
    // The filter only watches. Every event goes on, so selecting, scrolling and clicking work as
    // usual.
    return TKwForm::eventFilter(watched, e);
}

// ---- the footer and the first monitor's status pass ---------------------------------------

QString TfrmLoanManageNewMore::FooterText(const QString& Field) const
{
    if (!kwqryAsset->Active())
        return Field.compare(QLatin1String("L_ASSET_ID"), Qt::CaseInsensitive) == 0 ? QStringLiteral("合计(0条)")
                                                                                    : QString();
    // The count is of the rows that pass the filter, which is why ApplyFilter redraws the footer.
    if (Field.compare(QLatin1String("L_ASSET_ID"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("合计(") + QString::number(kwqryAsset->RecordCount()) + QStringLiteral("条)");
    const bool summed = FirstGeneration() ? InList(Field, kFirstSums) : InList(Field, kUnitSums);
    TKwField* f = summed ? kwqryAsset->FindField(Field) : nullptr;
    if (!f)
        return QString();
    double sum = 0;
    for (int r = 0; r < kwqryAsset->RecordCount(); ++r)
        sum += kwqryAsset->TextAt(r, f->Index()).toDouble();
    // The sum is turned into text with two decimals and formatted like a cell of its column:
    // 1500.5 and 2499.5 go in as "4000.00". Footer and cells therefore always use the same mask.
    return DisplayText(Field, QString::number(sum, 'f', 2), true, kind_);
}

void TfrmLoanManageNewMore::FirstGenerationPass()
{
    QElapsedTimer took;
    took.start();
    TKwDataSet* q = kwqryAsset;
    // Emptied even when the query returned nothing, so neither the message pass nor the sound at
    // the end can act on the rows of an earlier query.
    lineStatus_.clear();
    if (!q->Active() || q->IsEmpty())
        return;
    const QString index = q->IndexName();
    const QString indexFields = q->IndexFieldNames();
    q->SetIndexName(QString());
    const auto idx = [q](const char* name) {
        TKwField* f = q->FindField(QLatin1String(name));
        if (!f)
            throw KwError(QStringLiteral("字段[%1]不存在").arg(QLatin1String(name)));
        return f->Index();
    };
    try {
        const int holdings = idx("EN_ZHSZ"), cash = idx("EN_CURRENT_CASH"), repo = idx("EN_HG_ASSET"),
                  subject = idx("EN_SUBJECT_VALUE"), loan = idx("EN_CUR_LOAN"), warning = idx("EN_WARNING_VALUE"),
                  stop = idx("EN_STOP_VALUE"), cost = idx("EN_ZCB"), fund = idx("EN_CUR_GUARANTEE_FUND"),
                  warnType = idx("C_WARN_TYPE");
        const int total = idx("dTotalAsset"), jzc = idx("dJZC"), cmp = idx("dCmpTotalValue"), status = idx("C_ASSET_STATUS"),
                  profit = idx("en_real_profit"), profitRatio = idx("en_profit_ratio"), stockRatio = idx("EN_STOCK_RATIO"),
                  zyk = idx("EN_ZYK"), rem = idx("EN_REM_GUARANTEE_FUND"), risk = idx("EN_RISK_RATIO"),
                  warnConsult = idx("EN_WARN_CONSULT"), stopConsult = idx("EN_STOP_CONSULT");
        const auto amount = [q](int row, int field) { return StoredAmount(q, row, field); };
        lineStatus_.reserve(size_t(q->RecordCount()));
        q->ModifyRows([&](int row, TKwRowTexts& out) {
            TLoanFirstFigures u;
            u.Holdings = amount(row, holdings);
            u.Cash = amount(row, cash);
            u.Repo = amount(row, repo);
            u.Subject = amount(row, subject);
            u.CurLoan = amount(row, loan);
            u.WarningValue = amount(row, warning);
            u.StopValue = amount(row, stop);
            u.Cost = amount(row, cost);
            u.GuaranteeFund = amount(row, fund);
            u.WarnType = q->TextAt(row, warnType);
            // Takes the amounts of one row and fills in the computed members of u, which are then
            // written back. Nothing is carried from one row to the next.
            ComputeFirstGenerationFields(u);
            out.Set(total, u.TotalAsset);
            // In this monitor the net asset column receives the total asset.
            out.Set(jzc, u.TotalAsset);
            out.Set(cmp, u.CompareValue);
            // The status is written into the row as well, so the icons, colours and the alarm read
            // it from the same column as in the other monitors, where the query supplies it.
            out.Set(status, u.AssetStatus);
            out.Set(profit, u.RealProfit);
            out.Set(profitRatio, u.ProfitRatio);
            out.Set(stockRatio, u.StockRatio);
            out.Set(zyk, u.TotalProfit);
            out.Set(rem, u.RemGuaranteeFund);
            out.Set(risk, u.RiskRatio);
            out.Set(warnConsult, u.WarnConsult);
            out.Set(stopConsult, u.StopConsult);
            // One entry is added per row, in the order of the pass. MessagePass reads the entries
            // by row number.
            lineStatus_.push_back(u.Status);
        });
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("错误:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    if (!indexFields.isEmpty())
        q->SetIndexFieldNames(indexFields);
    else
        q->SetIndexName(index);
    // Measures the computing and the restoring of the sort order, without the sound below.
    statusPassNs_ = took.nsecsElapsed();
    // Once a pass, not in a loop until another sound plays.
    if (std::find(lineStatus_.begin(), lineStatus_.end(), -2) != lineStatus_.end() && QFileInfo::exists(defaultSoundFile_)) {
        // Reached when at least one row has the status -2 and the default file exists. The
        // operator's own sound settings play no part in it.
        ++defaultAlarmsPlayed_;
        PlaySound(defaultSoundFile_);
    }
}

}  // namespace orders
