/*
 * Runs a desk that lists trading instructions in a grid, shows the current one on detail pages
 * below, and lets the user filter, modify, cancel, export and print. RunQuery opens the named list
 * query, applies the status boxes as a local filter, returns to the former row and has
 * LoadDetailPage query the page that is open. Pushed entrusts, withdrawals and deals change the
 * loaded rows in place instead of querying again. FBusy is shared by nearly all of this: while it
 * is set, painting falls back to the plain cell and row changes and detail loads are ignored. Code
 * that sets it, or calls BeginUpdate, must therefore undo both on every way out, which the local
 * TFinally structs do. Cell texts come from DisplayText, chosen by dataset and field name.
 */
#include "instructions/engine/forminstrmgnt.h"
#include "instructions/engine/instrshare.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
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
#include "framework/ui/controls/chosencolumns.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "instructions/shared/editreason.h"
#include "instructions/engine/instradvqry.h"
#include "instructions/engine/instrtexts.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace instructions::mgnt {

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;
const QColor kSelected(252, 233, 160);
// Limits beyond this value on either side read as infinity in FormatApproveBound. The comparison
// uses the stored value, before it is scaled to the unit shown.
constexpr double kInfinity = 9999999990000.0;

// SQLite never takes a text for a number, so a whole number goes in bare (digits only).
QString Quoted(const QString& Text)
{
    // At most 18 digits are taken as a number, which keeps the value within 64 bits. So "600" goes
    // in bare, while "1.5", "12a" or a number of 19 digits goes in as a quoted text.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}$"));
    return digits.match(Text.trimmed()).hasMatch() ? Text.trimmed() : QuotedSql(Text);
}

}  // namespace

// The raw code when the dictionary has no such item (or the look-up fails).
QString DictText(int No, const QString& Key, bool EmptyOnFailure)
{
    // The caption is decoded from GBK while the dictionary reference is still held. Both a missing
    // item and an exception end in the fallback below: the key itself, so that a cell shows at
    // least the code, or nothing when EmptyOnFailure is set.
    try {
        TMemStoreRef<IDictionary> dict("Dictionary");
        if (const RDictionaryItem* item = dict->GetItem(No, Key))
            return GbkDecode(item->Caption);
    } catch (const std::exception&) {
        // No cache: the key or nothing, as asked.
    }
    return EmptyOnFailure ? QString() : Key;
}

QString TimeText(const QString& V)
{
    // A time of 0 means that none was recorded, so an instruction that was not cancelled shows a
    // blank cancel time rather than midnight.
    return V.isEmpty() || V == QLatin1String("0") ? QString() : FormatIntTimeText(V);
}

QString PriceTypeText(const QString& V)
{
    // Codes other than "5" and "1" come back unchanged, so an unknown mode stays visible as its
    // code.
    if (V == QLatin1String("5"))
        return QStringLiteral("市价");
    if (V == QLatin1String("1"))
        return QStringLiteral("限价");
    return V;
}

QString EntrustPriceTypeText(const QString& V)
{
    // The keys are case-sensitive: "b" is in the table and "B" is not. A code without an entry is
    // its own default and is shown as it is stored.
    static const QHash<QString, QString> map{
        {QStringLiteral("0"), QStringLiteral("限价")},         {QStringLiteral("a"), QStringLiteral("五档即成剩撤")},
        {QStringLiteral("A"), QStringLiteral("五档即成剩撤")}, {QStringLiteral("b"), QStringLiteral("五档即成剩转")},
        {QStringLiteral("C"), QStringLiteral("即成剩撤 ")},    {QStringLiteral("D"), QStringLiteral("对手方最优")},
        {QStringLiteral("E"), QStringLiteral("本方最优 ")},    {QStringLiteral("F"), QStringLiteral("全额成或撤")}};
    return map.value(V, V);
}

QString Mask(const QString& V, const char* Picture)
{
    // An empty value stays empty; without this test a missing figure would convert to 0 and read
    // as a real zero.
    if (V.isEmpty())
        return V;
    return FormatFloatMask(V.toDouble(), QString::fromLatin1(Picture));
}

QString IconText(const char* Kind, const QString& V)
{
    // The look-up yields both a picture key and a text. The key is dropped here; the delegate
    // makes the same call when it needs the picture.
    QString key, text;
    orders::GetStatusIconText(QString::fromLatin1(Kind), V, key, text);
    return text;
}

// "[lower, upper)" of an approval step in its control type's unit.
QString FormatApproveBound(const QString& ControlType, double V)
{
    // The infinity tests come before the unit is looked at, so they hold for every control type.
    // Type "1" is shown in ten-thousands, 50000 giving "5.0000", and type "2" as a percentage,
    // 0.05 giving "5.00". A finite bound of another type has no text.
    if (FloatGreater(V, kInfinity))
        return QStringLiteral("+∞");
    if (FloatLess(V, -kInfinity))
        return QStringLiteral("-∞");
    if (ControlType == QLatin1String("1"))
        return FormatFloatMask(V / 10000, u"#,##0.0000");
    if (ControlType == QLatin1String("2"))
        return FormatFloatMask(V * 100, u"#,##0.00");
    return QString();
}

namespace {

// The list's fields in their order; the hidden ones the layout and the chooser may show (the
// status icons), or none offers.
const TDataGridColumn kListColumns[] = {
    {"VC_SUBSCRIBE", kS, 64, "--", "", 0, false},
    {"C_INSTRUCTION_STATUS", kS, 64, "指", "", 0, false},
    {"C_ENTRUST_EXECUTE_STATUS", kS, 64, "委", "", 0, false},
    {"C_DEAL_EXECUTE_STATUS", kS, 64, "成", "", 0, false},
    {"L_DAILY_INSTRUCTION_NO", kI, 0, "指令序号"},
    {"L_INDEX_DAILY_MODIFY", kI, 0, "修改指令序号", "", 0, false},
    {"VC_REPORT_CODE", kS, 64, "证券代码"},
    {"VC_STOCK_NAME", kS, 64, "证券名称"},
    {"L_FUND_ID", kI, 0, "账户"},
    {"L_ASSET_ID", kI, 0, "单元"},
    {"C_MARKET_NO", kS, 64, "交易市场"},
    {"C_ENTRUST_DIRECTION", kS, 64, "委托方向"},
    {"C_PRICE_TYPE", kS, 64, "价格模式"},
    {"EN_PRICE1", kF, 0, "指令价格"},
    {"VC_CURRENCY_NO", kS, 64, "币种"},
    {"L_AMOUNT", kF, 0, "指令数量"},
    {"EN_BALANCE", kF, 0, "指令金额"},
    {"EN_ENTRUST_DEAL_RATIO", kF, 0, "成交%委托%"},
    {"EN_TOTALENTRUST_RATIO", kF, 0, "委托进度"},
    {"EN_TOTALDEAL_RATIO", kF, 0, "成交进度"},
    {"L_TOTAL_ENTRUST_AMOUNT", kF, 0, "委托数量"},
    {"EN_TOTALENTRUST_BALANCE", kF, 0, "委托金额"},
    {"L_TOTAL_DEAL_AMOUNT", kF, 0, "成交数量"},
    {"EN_TOTALDEAL_BALANCE", kF, 0, "成交金额"},
    {"EN_AVG_PRICE", kF, 0, "成交均价"},
    {"UNDOENTRUSTAMOUNT", kF, 0, "未委托量"},
    {"UNDODEALAMOUNT", kF, 0, "未成交量"},
    {"EN_BALANCE1", kF, 0, "净买入金额"},
    {"C_NEXTDAY_TRADE", kS, 64, "是否隔夜指令"},
    {"L_DATE", kI, 0, "日期"},
    {"L_DIRECT_DATE", kI, 0, "下达日期"},
    {"L_DIRECT_TIME", kI, 0, "下达时间"},
    {"L_BEGIN_TIME", kI, 0, "开始时间"},
    {"L_END_DATE", kI, 0, "结束日期"},
    {"L_END_TIME", kI, 0, "结束时间"},
    {"L_MODIFY_TIME", kI, 0, "修改时间"},
    {"L_CANCEL_TIME", kI, 0, "撤销时间"},
    {"L_DIRECT_OPERATOR", kI, 0, "下达人"},
    {"L_OPERATOR_NO", kI, 0, "执行人"},
    {"C_DISPENSE_STATUS", kS, 64, "分发状态"},
    {"C_APPROVE_STATUS", kS, 64, "审批状态"},
    {"VC_SUMMARY", kS, 64, "指令备注"},
    {"VC_MODIFY_REASON", kS, 64, "修改指令原因"},
    {"VC_CANCEL_REASON", kS, 64, "撤销指令原因"},
    // fields without a column
    {"C_INSTRUCTION_TYPE", kS, 64, "", "", 0, false},
    {"VC_INTER_CODE", kS, 64, "", "", 0, false},
    {"L_BASECOMBI_ID", kI, 0, "", "", 0, false},
    {"VC_LOCAL_CURRENCY_NO", kS, 64, "本币币种", "", 0, false},
    {"VC_COUNTRY_NO", kS, 64, "国家", "", 0, false},
    {"C_BUSIN_CLASS", kS, 64, "", "", 0, false},
    {"L_MODIFY_DATE", kI, 0, "", "", 0, false},
};

// The titles of the detail grids, by field; their statements bring fields of their own besides.
const TDataGridColumn kDetailColumns[] = {
    {"C_ENTRUST_EXECUTE_STATUS", kS, 0, "委"},
    {"C_DEAL_EXECUTE_STATUS", kS, 0, "成"},
    {"VC_REPORT_CODE", kS, 0, "证券代码"},
    {"VC_STOCK_NAME", kS, 0, "证券名称"},
    {"L_FUND_ID", kI, 0, "账户"},
    {"L_ASSET_ID", kI, 0, "单元"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"C_PRICE_TYPE", kS, 0, "价格类型"},
    {"EN_PRICE1", kF, 0, "指令价格"},
    {"EN_AVG_PRICE", kF, 0, "成交均价"},
    {"L_AMOUNT", kF, 0, "指令数量"},
    {"EN_BALANCE", kF, 0, "指令金额"},
    {"L_TOTAL_ENTRUST_AMOUNT", kF, 0, "累计委托数量"},
    {"EN_TOTALENTRUST_BALANCE", kF, 0, "累计委托金额"},
    {"L_TOTAL_DEAL_AMOUNT", kF, 0, "累计成交数量"},
    {"EN_TOTALDEAL_BALANCE", kF, 0, "累计成交金额"},
    {"UNDOENTRUSTAMOUNT", kF, 0, "未委托量"},
    {"UNDODEALAMOUNT", kF, 0, "未成交量"},
    {"L_TODAY_ENTRUST_AMOUNT", kF, 0, "当日委托数量"},
    {"EN_TODAYENTRUST_BALANCE", kF, 0, "当日委托金额"},
    {"L_TODAY_DEAL_AMOUNT", kF, 0, "当日成交数量"},
    {"EN_TODAYDEAL_BALANCE", kF, 0, "当日成交金额"},
    {"VC_CURRENCY_NO", kS, 0, "币种"},
    {"C_ENTRUST_STATUS", kS, 0, "委"},
    {"L_ENTRUST_SERIAL_NO", kI, 0, "委托序号"},
    {"EN_ENTRUST_PRICE", kF, 0, "委托价格"},
    {"L_ENTRUST_AMOUNT", kF, 0, "委托数量"},
    {"EN_TOTAL_DEAL_BALANCE", kF, 0, "成交金额"},
    {"L_ENTRUST_TIME", kI, 0, "委托时间"},
    {"VC_REVOKE_CAUSE", kS, 0, "撤单/废单原因"},
    {"L_BUSINESS_TIME", kI, 0, "成交时间"},
    {"EN_DEAL_PRICE", kF, 0, "成交价格"},
    {"L_DEAL_AMOUNT", kF, 0, "成交数量"},
    {"EN_DEAL_BALANCE", kF, 0, "成交金额"},
    {"L_REALDEAL_SERIAL_NO", kI, 0, "成交序号"},
    {"L_SERIAL_NO", kI, 0, "序号"},
    {"C_RISK_OPERATION", kS, 0, "触警操作"},
    {"VC_RISK_NAME", kS, 0, "风控类型"},
    {"VC_SUMMARY", kS, 0, "风控说明"},
    {"VC_LAYER_NAME", kS, 0, "层次名称"},
    {"EN_SET_VALUE", kF, 0, "控制值"},
    {"EN_REAL_VALUE", kF, 0, "实际值"},
    {"C_CONTROL_TYPE", kS, 0, "控制方式"},
    {"C_LAYER", kS, 0, "控制层次"},
    {"C_COMPARE_DIRECTION", kS, 0, "比较方向"},
    {"L_TIME", kI, 0, "操作时间"},
    {"L_TRANSACT_OPERATOR", kI, 0, "操作员"},
    {"L_OPERATOR_NO", kI, 0, "交易员"},
    {"L_INSTRUCTION_FLAG", kI, 0, "业务说明"},
    {"VC_REFUSE_REASON", kS, 0, "操作原因"},
    {"L_DAILY_INSTRUCTION_NO", kI, 0, "指令序号"},
    {"L_INDEX_DAILY_MODIFY", kI, 0, "指令修改次序"},
    {"C_UNIT", kS, 0, "单位"},
    {"EN_APPROVE_LOWER", kF, 0, "审批区间"},
    {"C_APPROVE_RESULT", kS, 0, "审批状态"},
    {"L_APPROVE_OPERATOR", kI, 0, "审批人"},
    {"L_APPROVE_DATE", kI, 0, "审批日期"},
    {"L_APPROVE_TIME", kI, 0, "审批时间"},
    {"L_ORDER", kI, 0, "审批顺序"},
    {"VC_APPROVE_FLOW_NAME", kS, 0, "审批步骤名称"},
    {"VC_WORKGROUP_NAME", kS, 0, "审批组"},
    {"C_CONTROL_DIRECTION", kS, 0, "控制方向"},
};

// The titles one detail page gives a field that another page titles otherwise.
const TDataGridColumn kRiskTitles[] = {
    {"L_DATE", kI, 0, "触发日期"},
};
// The flow page reuses field names that the risk and approval pages title differently, so its
// titles are kept apart and chosen by query name in DetailColumns.
const TDataGridColumn kInstrFlowTitles[] = {
    {"L_DATE", kI, 0, "操作日期"},
    {"L_SERIAL_NO", kI, 0, "指令流程号"},
    {"L_INSTRUCTION_NO", kI, 0, "预置指令序号"},
    {"L_INDEX_MODIFY_INSTRUCTION", kI, 0, "预置指令修改次序"},
};
const TDataGridColumn kApproveFlowTitles[] = {
    {"L_FUND_ID", kI, 0, "账户名称"},
    {"C_CONTROL_TYPE", kS, 0, "控制类型"},
};

// A detail page's table: the pages' titles, its own over them.
std::vector<TDataGridColumn> DetailColumns(const QString& Query)
{
    // The page is recognised by its query's object name, so renaming a query in setupUi loses its
    // special titles. Own titles are appended after the shared ones and a field may then occur
    // twice: for kwqryApproveFlow L_FUND_ID comes first as "账户" and last as "账户名称". Keep that
    // order, since the page's own title is meant to win.
    std::vector<TDataGridColumn> columns(std::begin(kDetailColumns), std::end(kDetailColumns));
    const std::span<const TDataGridColumn> own = Query == QLatin1String("kwqryRisk")
                                                     ? std::span<const TDataGridColumn>(kRiskTitles)
                                                 : Query == QLatin1String("kwqryInstrFlow")
                                                     ? std::span<const TDataGridColumn>(kInstrFlowTitles)
                                                 : Query == QLatin1String("kwqryApproveFlow")
                                                     ? std::span<const TDataGridColumn>(kApproveFlowTitles)
                                                     : std::span<const TDataGridColumn>();
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

// A dataset's grid: display texts and hints from the desk.
TDataGridModel* MgntModel(TKwDataSet* DataSet, TfrmInstrMgnt* Desk, QObject* Parent)
{
    // Both callbacks hold plain pointers to the dataset and the desk, so neither may be destroyed
    // while the model can still be asked for a cell. Text returns a value in every case, which
    // means that an empty string from DisplayText blanks the cell instead of letting the stored
    // value through.
    auto* m = new TDataGridModel(DataSet, Parent);
    m->Text = [DataSet, Desk](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return Desk->DisplayText(DataSet, Row, Field);
    };
    m->Hint = [DataSet, Desk](int Row, const QString& Field) { return Desk->HintText(DataSet, Row, Field); };
    return m;
}

double ValueOf(TKwDataSet* Ds, int Row, const char* Field)
{
    // A field the dataset does not have counts as 0. PaintBar relies on this, because the grids it
    // draws for are filled by different statements.
    TKwField* f = Ds->FindField(QString::fromLatin1(Field));
    return f ? Ds->ValueAt(Row, f->Index()).toDouble() : 0;
}

QString TextOf(TKwDataSet* Ds, int Row, const QString& Field)
{
    // A missing field gives an empty text, so a comparison such as status "3" simply fails on
    // datasets that do not carry the status.
    TKwField* f = Ds->FindField(Field);
    return f ? Ds->ValueAt(Row, f->Index()).toString() : QString();
}

// A price with the decimals of its row's security; the picture where the cache does not know it.
QString PriceText(TKwDataSet* Ds, int Row, const QString& V, const char* Picture)
{
    // An empty price stays empty and costs no look-up.
    if (V.isEmpty())
        return V;
    const auto key = [&](const char* F) { return TextOf(Ds, Row, QString::fromLatin1(F)).trimmed(); };
    // The number of decimals depends on three key fields of the same row. This is why the detail
    // statements select vc_inter_code and c_market_no although OpenDetail hides those columns.
    const int decimals = RowPriceDecimals(key("VC_INTER_CODE"), key("C_MARKET_NO"), key("VC_REPORT_CODE"));
    return decimals < 0 ? Mask(V, Picture) : PriceTextWithDecimals(V.toDouble(), decimals);
}

}  // namespace

const char* IconKind(const QString& Field)
{
    // A null result marks a field that is shown as text. The delegate and HintText both go through
    // this table, so an icon and its hint are looked up under the same kind; a new icon field has
    // to be added here for either to work. Kinds differ by field because the same code means
    // different things: the entrust status has a kind of its own, while the two execution statuses
    // share one.
    if (IsField(Field, "VC_SUBSCRIBE"))
        return "1005";
    if (IsField(Field, "C_INSTRUCTION_STATUS"))
        return "1000";
    if (IsField(Field, "C_ENTRUST_EXECUTE_STATUS") || IsField(Field, "C_DEAL_EXECUTE_STATUS"))
        return "1001";
    if (IsField(Field, "C_ENTRUST_STATUS"))
        return "1002";
    if (IsField(Field, "C_LAUNCH_FLAG"))
        return "1003";
    if (IsField(Field, "C_FAIR_FLAG"))
        return "1006";
    if (IsField(Field, "C_RISK_OPERATION"))
        return "1004";
    return nullptr;
}

namespace {

// Icons, bars, the selection colour and the grey of cancelled rows.
class TMgntDelegate : public QStyledItemDelegate {
public:
    // Owned by the desk, so the skin keeps it on the grid.
    TMgntDelegate(TfrmInstrMgnt* Desk, QTableView* Grid) : QStyledItemDelegate(Desk), desk_(Desk), grid_(Grid) { }
    // Chooses one of three ways to draw a cell: an icon, a progress bar or ordinary text. Icon and
    // bar cells return without calling the base class, so the text the model holds for them is not
    // drawn over the picture.
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        auto* model = static_cast<TKwDataSetModel*>(grid_->model());
        TKwDataSet* ds = model->DataSet();
        // While the desk is busy the dataset may be closed, refilled or filtered, so the row and
        // column could point at nothing. The cell is then left to the base class. The column check
        // covers a repaint that still uses the columns of an earlier statement.
        if (desk_->FBusy || !ds || !ds->Active() || Index.column() >= ds->FieldCount()) {
            QStyledItemDelegate::paint(P, Option, Index);
            return;
        }
        const QString field = ds->Fields(Index.column()).FieldName().toUpper();
        const bool selected = Option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        QStyleOptionViewItem opt(Option);
        // The colour is filled in up front because icon and bar cells do not reach the base
        // painter. Clearing State_Selected keeps the style from laying its own highlight over it
        // in text cells.
        if (selected) {
            P->fillRect(opt.rect, kSelected);
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = kSelected;
        }
        const int row = Index.row();
        // Icons and bars are 16 pixels high and centred in the row: a cell 24 pixels high leaves 4
        // above and 4 below.
        const QRect bar(opt.rect.left(), opt.rect.top() + (opt.rect.height() - 16) / 2, opt.rect.width(), 16);
        if (const char* kind = IconKind(field)) {
            QString key, text;
            orders::GetStatusIconText(QString::fromLatin1(kind), TextOf(ds, row, ds->Fields(Index.column()).FieldName()),
                                      key, text);
            // A status without a picture leaves the cell blank, and the method still returns so
            // that the raw code does not show.
            if (!key.isEmpty())
                DrawSkinImage(key.toLatin1().constData(), opt.rect.left(), bar.top(), P);
            return;
        }
        if (IsField(field, "EN_ENTRUST_DEAL_RATIO") || IsField(field, "EN_TOTALENTRUST_RATIO") ||
            IsField(field, "EN_TOTALDEAL_RATIO")) {
            // A narrow cell cuts its bar and labels rather than drawing over its neighbour.
            P->save();
            P->setClipRect(opt.rect, Qt::IntersectClip);
            PaintBar(P, ds, row, field, bar);
            P->restore();
            return;
        }
        // Rows with status "3" are written in the dark palette colour. The detail statements bring
        // no c_instruction_status, so their rows do not take this branch.
        if (TextOf(ds, row, QStringLiteral("c_instruction_status")) == QLatin1String("3"))
            opt.palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Dark));
        QStyledItemDelegate::paint(P, opt, Index);
    }

private:
    void PaintBar(QPainter* P, TKwDataSet* Ds, int Row, const QString& Field, const QRect& Bar) const
    {
        // An empty grid can still be asked to paint, and there is no row to take figures from.
        if (Ds->RecordCount() == 0)
            return;
        const int w = Bar.width();
        double entrust = 0, deal = 0;
        // Tells the instruction list from the securities page. Both have the two ratio fields, but
        // only the list has L_DIRECT_OPERATOR; the securities page therefore falls to the last
        // branch and computes its shares from the amounts.
        const bool list = Ds->FindField(QStringLiteral("EN_TOTALDEAL_RATIO")) &&
                          !Ds->FindField(QStringLiteral("EN_DEAL_RATIO")) &&
                          Ds->FindField(QStringLiteral("L_DIRECT_OPERATOR"));
        // The entrust statement delivers its ratio in percent, hence the division by 100: 25
        // becomes 0.25. The entrusted share is set equal to it, since an entrust has no separate
        // entrusted part to draw.
        if (Ds->FindField(QStringLiteral("EN_DEAL_RATIO"))) {
            // entrusts: the dealt share only
            deal = ValueOf(Ds, Row, "EN_DEAL_RATIO") / 100;
            entrust = deal;
        } else if (list) {
            entrust = ValueOf(Ds, Row, "EN_TOTALENTRUST_RATIO");
            deal = ValueOf(Ds, Row, "EN_TOTALDEAL_RATIO");
        } else {
            // The third argument is the result for a zero divisor, so an instruction without an
            // amount draws an empty bar.
            entrust = SafeDivide(ValueOf(Ds, Row, "L_TOTAL_ENTRUST_AMOUNT"), ValueOf(Ds, Row, "L_AMOUNT"), 0);
            deal = SafeDivide(ValueOf(Ds, Row, "L_TOTAL_DEAL_AMOUNT"), ValueOf(Ds, Row, "L_AMOUNT"), 0);
        }
        // Adding 0.5 before truncating rounds halves up: a share of 0.125 gives 12.5, then 13, and
        // reads "13%".
        const auto pct = [](double R) { return FormatFloatMask(std::trunc(R * 100 + 0.5), u"#,##0") + QLatin1Char('%'); };
        int x = Bar.left();
        if (IsField(Field, "EN_TOTALENTRUST_RATIO")) {
            // The entrusted progress has two pieces that together fill the cell: at a width of 80
            // and a share of 0.25 they take 20 and 60 pixels.
            const int e = int(std::trunc(entrust * w));
            StretchDrawSkinImage("png.ins.ratiodeal", P, QRect(x, Bar.top(), e, 16));
            StretchDrawSkinImage("png.ins.rationone", P, QRect(x + e, Bar.top(), w - e, 16));
            P->drawText(Bar, Qt::AlignLeft | Qt::AlignVCenter, pct(entrust));
            return;
        }
        const int d = int(std::trunc(deal * w));
        StretchDrawSkinImage("png.ins.ratioentr", P, QRect(x, Bar.top(), d, 16));
        x += d;
        // The combined bar puts the part entrusted but not dealt after the dealt part. With a
        // width of 100, 0.75 entrusted and 0.25 dealt the pieces are 25, 50 and 25. The lower
        // limit of 0 covers rows whose dealt share is the larger one, which would otherwise give a
        // negative width.
        if (IsField(Field, "EN_ENTRUST_DEAL_RATIO") && !Ds->FindField(QStringLiteral("EN_DEAL_RATIO"))) {
            const int e = std::max(0, int(std::trunc((entrust - deal) * w)));
            StretchDrawSkinImage("png.ins.ratiodeal", P, QRect(x, Bar.top(), e, 16));
            x += e;
        }
        // QRect::right() is one less than left plus width, so 1 is added back; otherwise the last
        // pixel column of the cell would stay unpainted.
        StretchDrawSkinImage("png.ins.rationone", P, QRect(x, Bar.top(), Bar.right() + 1 - x, 16));
        // The labels take the bar's whole width: "100%" is wider than a fixed box of two digits.
        P->drawText(Bar, Qt::AlignLeft | Qt::AlignVCenter, pct(deal));
        if (IsField(Field, "EN_ENTRUST_DEAL_RATIO") && !Ds->FindField(QStringLiteral("EN_DEAL_RATIO")))
            P->drawText(Bar, Qt::AlignRight | Qt::AlignVCenter, pct(entrust));
    }

    // The grid is kept so that paint can fetch its model at the moment of drawing and reach the
    // dataset through it.
    TfrmInstrMgnt* desk_;
    QTableView* grid_;
};

TDataGridOptions GridOptions()
{
    // The list and all detail grids take the same options, so a change here shows everywhere. The
    // row colour is read from the palette at the call and does not follow later palette changes.
    return {.selection = QAbstractItemView::ExtendedSelection,
            .sorting = true,
            .sortAtOnce = true,
            .mouseTracking = true,
            .alternate = true,
            .evenRowColour = QApplication::palette().color(QPalette::Button),
            .footerColour = QColor(239, 244, 248)};
}

// These texts are labels and look-up keys at once: DetailEdit and LoadDetailPage find an edit by
// its exact caption, including the colon and the spaces inside some of them. The order gives the
// layout, four to a row. A caption changed here must be changed in those calls too.
const char* const kDetailCaptions[] = {
    "指令序号:", "账户名称:", "单元名称:", "证券名称:", "下达日期:", "结束日期:", "下达时间:", "开始时间:", "结束时间:",
    "修改时间:", "撤销时间:", "下 达 人:", "执 行 人:", "指令状态:", "委托状态:", "成交状态:", "价格模式:", "指令价格:",
    "指令数量:", "成交数量:", "成交均价:", "指令备注:", "修改原因:", "撤销原因:", "分发状态:"};

}  // namespace

// ---------------------------------------------------------------- texts of the list

QString BuildStatusFilter(const TStatusBoxes& B)
{
    // Turns the boxes into a filter over the loaded rows. The three execution boxes are joined by
    // "or" and limited together to instructions that are not cancelled; the cancelled, refused and
    // modified boxes then add further alternatives. So ticking two boxes shows more rows, not
    // fewer.
    QString a;
    if (B.EntrustUndone)
        a += QStringLiteral("or (C_ENTRUST_EXECUTE_STATUS<>'3')");
    if (B.EntrustDone)
        a += QStringLiteral("or (C_ENTRUST_EXECUTE_STATUS='3')");
    if (B.DealDone)
        a += QStringLiteral("or (C_DEAL_EXECUTE_STATUS='3')");
    QString f;
    if (!a.isEmpty()) {
        // Each piece starts with "or", and the two leading letters are cut here. The search for a
        // remaining "or" is case-sensitive and so does not match the upper-case field names; it
        // succeeds only when two or more pieces were joined, and then the extra brackets keep the
        // following "and" from binding to the last piece alone.
        a = a.mid(2);
        if (a.contains(QLatin1String("or")))
            a = QLatin1Char('(') + a + QLatin1Char(')');
        f = QLatin1Char('(') + a + QStringLiteral(" and  (C_INSTRUCTION_STATUS<>'3') )");
    }
    // The first condition gets a leading blank and later ones " or ", so f can be extended whether
    // or not the execution boxes put something in it.
    const auto add = [&f](const char* Cond) {
        f += (f.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" or ")) + QString::fromLatin1(Cond);
    };
    if (B.Cancelled)
        add("(C_INSTRUCTION_STATUS='3')");
    if (B.Refused) {
        // Refused covers two separate fields, a refusal at dispensing and one at approval, so one
        // box adds two alternatives.
        add("(C_DISPENSE_STATUS='3')");
        add("(C_APPROVE_STATUS='4')");
    }
    // The default applies when no box at all has contributed. It hides cancelled, refused at
    // dispensing and modified instructions, so ticking the first box replaces this condition
    // instead of adding to it.
    if (B.Modified)
        add("(C_INSTRUCTION_STATUS='2')");
    else if (f.isEmpty())
        f = QStringLiteral(" (C_INSTRUCTION_STATUS<>'3') and (C_DISPENSE_STATUS<>'3') and (C_INSTRUCTION_STATUS<>'2')");
    return f;
}

QString BuildConditionText(const TConditionRows& Rows, int Today, bool& History)
{
    // A condition that is true for every row comes first, so each later part can start with " and
    // " and an empty set of rows still gives a valid text.
    QString text = QStringLiteral(" (1=1) ");
    History = false;
    for (const TConditionRow& r : Rows) {
        const QString name = r.fieldname.trimmed();
        const QString upper = name.toUpper();
        if (IsField(upper, "L_BEGIN_DATE") || IsField(upper, "L_END_DATE")) {
            bool ok = false;
            const int value = r.fieldvalue.trimmed().toInt(&ok);
            // A date narrows the list only when it lies before today, and it then switches the
            // desk to history as well. A begin date of yesterday adds that L_DATE or L_END_DATE is
            // on or after it; an end date uses "<=" in the same way. A date of today or later, or
            // one that is not a number, adds nothing.
            if (ok && value < Today) {
                History = true;
                const QString op = IsField(upper, "L_BEGIN_DATE") ? QStringLiteral(">=") : QStringLiteral("<=");
                text += QStringLiteral(" and (L_DATE %1 %2 or L_END_DATE %1 %2) ").arg(op).arg(value);
            }
            continue;
        }
        if (IsField(upper, "L_ASSET_ID"))
            continue;
        // The field name may be a whole expression that contains a list of markets. When that list
        // includes 1 or 2, instructions over several markets are let in too: their C_MARKET_NO
        // holds the word "混合" and no code, so the expression alone would miss them.
        if (upper.contains(QLatin1String("C_MARKET_NO")) &&
            (upper.contains(QLatin1String(",1,")) || upper.contains(QLatin1String(",2,")))) {
            text += QStringLiteral(" and ( ") + name + r.fieldtype + Quoted(r.fieldvalue) +
                    QStringLiteral(" or C_MARKET_NO = '混合' ) ");
            continue;
        }
        // The row supplies both the field name and the operator as text, and only the value is
        // quoted here. The rows must therefore carry a complete operator, including blanks where
        // it needs them.
        text += QStringLiteral(" and ") + name + r.fieldtype + Quoted(r.fieldvalue);
    }
    return text;
}

QString InstructionListQueryName(const QString& BusinClass)
{
    // Without a class the query that takes none is chosen. InstructionListCondition leaves out
    // busin_class under the same test, so the two must be changed together.
    return BusinClass.isEmpty() ? QStringLiteral("InstrMgnt002") : QStringLiteral("InstrMgnt001");
}

QString InstructionListCondition(const QString& BusinClass, const QString& Condition)
{
    // Each name=value pair is closed by the character with code 1, the last one included. Class
    // "E" gives busin_class=E, that character, CondList= with the condition, and the character
    // again.
    const QChar end(1);
    QString parts;
    if (!BusinClass.isEmpty())
        parts += QStringLiteral("busin_class=") + BusinClass + end;
    return parts + QStringLiteral("CondList=") + Condition + end;
}

TInstrMgntHooks& InstrMgntHooks()
{
    // One set of hooks serves every desk in the process. It is returned by reference so that other
    // modules can put their windows in; an entry may stay empty, and callers test it before use.
    static TInstrMgntHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- the window

TfrmInstrMgnt::TfrmInstrMgnt(QWidget* Owner, const QString& BusinClass) : TKwForm(Owner), FBusinClass(BusinClass)
{
    // The controls must exist first, because everything below hides, fills or connects them.
    setupUi();
    // creation, in the order the desk's users rely on
    FBusy = false;
    // "0" stands for no instruction; LocateCurrent answers it with the first row.
    FCurrentInstrNo = QStringLiteral("0");
    FCondition = QStringLiteral(" 1=1 ");
    pgDetail->SetActivePage(tsDetail);
    // The stored layout goes by the columns of an opened list: the first open restores it.
    FInstrWord = GetCompanyInstructionMode() == 2 ? QStringLiteral("方案") : QStringLiteral("指令");
    // Columns are hidden before the first query at the end of this constructor. HideListColumn
    // also records the name, so the column is hidden again when the opened list lays out its real
    // fields.
    const auto hideListColumn = [this](const char* Field) { HideListColumn(Field); };
    // In account mode 1 the unit is not shown at all. The parent of an edit is the cell that also
    // holds its label, so hiding it removes both, and LayDetailEdits closes the gap further down.
    if (GetCompanyAccountMode() == 1) {
        hideListColumn("L_ASSET_ID");
        DetailEdit(QStringLiteral("单元名称:"))->parentWidget()->hide();
    }
    // The parameter is a text that lists the classes working with an end date. An empty class
    // counts as contained, so the desk over all classes keeps the column.
    if (!GetSysParameterText(60514, QStringLiteral("0")).contains(FBusinClass)) {
        hideListColumn("L_END_DATE");
        DetailEdit(QStringLiteral("结束日期:"))->parentWidget()->hide();
    }
    // Without dispensing there is nothing to refuse at that stage, so the column, the detail edit
    // and the refused box go together. ApplyStatusFilter ignores the box while it is hidden, and
    // the hint below no longer speaks of refused instructions.
    if (!GetSystemParameter(70014, 0).toBool() && GetSysParameterText(70014, QStringLiteral("0")) != QLatin1String("1")) {
        hideListColumn("C_DISPENSE_STATUS");
        chkRefused->hide();
        DetailEdit(QStringLiteral("分发状态:"))->parentWidget()->hide();
        lblHint->setText(QStringLiteral("-->不勾选则默认显示所有非撤销指令"));
    }
    // "委托进度" and "成交进度" beside it show the same two shares, each its own bar.
    hideListColumn("EN_ENTRUST_DEAL_RATIO");
    // Has to follow the hiding above, since it lays out the cells that are left.
    LayDetailEdits();
    if (IsEarlierBuild())
        hideListColumn("C_APPROVE_STATUS");
    // The handler is set before the subscriptions, so no push arrives without one. Its exceptions
    // are logged and swallowed: a single bad message should neither reach the message loop nor
    // open a box in front of the trader.
    sbscrbIns = std::make_unique<TSubscribe>(this);
    sbscrbIns->OnReceive = [this](const QString& Type, const QString&, TBizUnpacker* Body) {
        try {
            sbscrbInsReceive(Type, Body);
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("指令管理,处理主推消息出错:") + QString::fromUtf8(e.what()));
        }
    };
    for (const QLatin1StringView t : {pushes::kInstrEntrust, pushes::kInstrWithdraw, pushes::kInstrDeal})
        SetSubscription(QString(t), QStringLiteral("0"));
    // The condition window is called through a member function object, so another one can be put
    // in its place without touching btnAdvQueryClick.
    FAdvQueryProc = [](const QString& Title, TConditionPacket& Condition, int Options, const QString& Class) {
        return ShowInstrAdvQuery(Title, Condition, Options, Class);
    };
    // A failing first query is reported and the desk still opens, so the user can try again with
    // the query button.
    try {
        btnQueryClick();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // removeTab takes the page out of the tabs without deleting it, so the later comparisons with
    // tsEntrust still have a valid pointer and simply do not match.
    if (FBusinClass == QLatin1String("I"))
        pgDetail->removeTab(pgDetail->indexOf(tsEntrust));
}

TfrmInstrMgnt* TfrmInstrMgnt::CreateInSheet(QWidget* Sheet, const QString& BusinClass)
{
    auto* desk = new TfrmInstrMgnt(Sheet, BusinClass);
    EmbedFormInSheet(desk, Sheet);
    return desk;
}

TfrmInstrMgnt::~TfrmInstrMgnt()
{
    // An exception leaving a destructor would end the program, so it is logged instead. The layout
    // is saved before the list is closed, because it goes by the columns of an open list.
    try {
        for (const QLatin1StringView t : {pushes::kInstrEntrust, pushes::kInstrWithdraw, pushes::kInstrDeal})
            SetSubscription(QString(t), QStringLiteral("1"));
        SaveGridLayout(dbgdInstrInfo, QStringLiteral("querydesk"), QStringLiteral("TfrmInstrMgnt_dbgdInstrInfo"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    kwqryInstrInfo->Close();
    CloseDetailSets();
}

void TfrmInstrMgnt::setupUi()
{
    // Creates the controls from top to bottom: list, status boxes, detail pages, buttons. The
    // connections that join them come where both ends exist.
    setObjectName(QStringLiteral("frmInstrMgnt"));
    SetCaption(QStringLiteral("指令管理"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);

    kwqryInstrInfo = new TKWQuery(this);
    kwqryInstrInfo->setObjectName(QStringLiteral("kwqryInstrInfo"));
    kwqryInstrInfo->SetCheckFieldExist(false);
    // A pushed entrust repaints the rows it rewrote and keeps the trader's selection.
    kwqryInstrInfo->SetRowWiseUpdates(true);
    for (const TDataGridColumn& c : kListColumns)
        kwqryInstrInfo->AddField(QString::fromLatin1(c.field), c.type, c.size);
    // The list's model belongs to the desk, whereas each detail model belongs to its grid.
    dsInstrInfo = MgntModel(kwqryInstrInfo, this, this);
    dbgdInstrInfo = MakeDataGrid(Client(), QStringLiteral("dbgdInstrInfo"), GridOptions());
    dbgdInstrInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The titles go by field, whatever order a reply brings the fields in.
    InstallColumnsShowingOthers(dbgdInstrInfo, dsInstrInfo, kListColumns);
    dbgdInstrInfo->setItemDelegate(new TMgntDelegate(this, dbgdInstrInfo));
    // Account names and long titles read whole.
    KeepColumnsFitted(dbgdInstrInfo);
    for (const TDataGridColumn& c : kListColumns) {
        const QString name = QString::fromLatin1(c.field);
        if (c.shown)
            continue;
        // Every field that is not shown is remembered so that it can be hidden again when the list
        // is laid out. Names beginning with VC_SUB or C_, which include the status icons, stay in
        // the chooser; others such as L_INDEX_DAILY_MODIFY are withdrawn from it.
        hiddenFields_.insert(name);
        if (!name.startsWith(QLatin1String("VC_SUB")) && !name.startsWith(QLatin1String("C_")))
            TDBGridEhFeatures::Of(dbgdInstrInfo)->SetSelectVisible(name, false);
    }
    auto* features = TDBGridEhFeatures::Of(dbgdInstrInfo);
    features->FooterRowCount = 1;
    // The count sits under the instruction number, which is among the columns shown from the
    // start. Money sums below take two decimals.
    features->SetColumnFooter(QStringLiteral("L_DAILY_INSTRUCTION_NO"),
                              {TFooterValueType::fvtCount, QStringLiteral("0条"), {}});
    for (const char* f : {"EN_BALANCE", "EN_TOTALENTRUST_BALANCE", "EN_TOTALDEAL_BALANCE", "EN_BALANCE1"})
        features->SetColumnFooter(QString::fromLatin1(f), {TFooterValueType::fvtSum, QStringLiteral("###,##0.00"), {}});
    // Shares add up whole, as their cells read.
    for (const char* f :
         {"L_AMOUNT", "L_TOTAL_ENTRUST_AMOUNT", "L_TOTAL_DEAL_AMOUNT", "UNDOENTRUSTAMOUNT", "UNDODEALAMOUNT"})
        features->SetColumnFooter(QString::fromLatin1(f), {TFooterValueType::fvtSum, QStringLiteral("###,##0"), {}});
    outer->addWidget(dbgdInstrInfo, 3);
    features->ApplyFooter();

    auto* options = new QWidget(Client());
    options->setObjectName(QStringLiteral("pnlOption"));
    auto* optRow = new QHBoxLayout(options);
    optRow->setContentsMargins(4, 0, 4, 0);
    optRow->setSpacing(4);
    // The connection is to clicked, which Qt emits for user actions and not for setChecked, so
    // setting a box from code does not filter the list.
    const auto box = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), options);
        c->setObjectName(QString::fromLatin1(Name));
        optRow->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, [this] { StatusBoxClick(); });
        return c;
    };
    chkEntrustUndone = box("chkEntrustUndone", "显示委托未完成");
    chkEntrustDone = box("chkEntrustDone", "显示委托完成");
    chkDealDone = box("chkDealDone", "显示成交完成");
    chkCancelled = box("chkCancelled", "显示已撤销");
    chkRefused = box("chkRefused", "显示已拒绝");
    chkModified = box("chkModified", "显示已修改");
    lblHint = new QLabel(QStringLiteral("-->不勾选则默认显示所有非拒绝非撤销指令"), options);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    optRow->addWidget(lblHint);
    optRow->addStretch();
    outer->addWidget(options);

    pgDetail = new TPageControl(Client());
    pgDetail->setObjectName(QStringLiteral("pgDetail"));
    tsDetail = pgDetail->AddPage(QStringLiteral("指令明细"), QStringLiteral("tsDetail"));
    tsStocks = pgDetail->AddPage(QStringLiteral("指令证券"), QStringLiteral("tsStocks"));
    tsEntrust = pgDetail->AddPage(QStringLiteral("指令委托"), QStringLiteral("tsEntrust"));
    tsDeal = pgDetail->AddPage(QStringLiteral("指令成交"), QStringLiteral("tsDeal"));
    tsRisk = pgDetail->AddPage(QStringLiteral("触犯风控"), QStringLiteral("tsRisk"));
    tsFlow = pgDetail->AddPage(QStringLiteral("指令流程"), QStringLiteral("tsFlow"));
    tsApprove = pgDetail->AddPage(QStringLiteral("流程审批"), QStringLiteral("tsApprove"));
    {
        // Edit i goes to row i / 4 and column i % 4: number 5 lands in row 1, column 1. Object
        // names keep this first numbering even when LayDetailEdits later moves the cells.
        auto* grid = new QGridLayout(tsDetail);
        int i = 0;
        for (const char* caption : kDetailCaptions) {
            auto* cell = new QWidget(tsDetail);
            auto* row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new QLabel(QString::fromUtf8(caption), cell));
            auto* edit = new QLineEdit(cell);
            edit->setReadOnly(true);
            edit->setObjectName(QStringLiteral("edt%1").arg(i));
            row->addWidget(edit, 1);
            detailEdits_.insert(QString::fromUtf8(caption), edit);
            grid->addWidget(cell, i / 4, i % 4);
            ++i;
        }
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, 1);
    }
    // Query and Grid are references to the desk's own members and are filled in here. The query
    // gets no statement yet; LoadDetailPage supplies one when its page is shown, so a page that is
    // not opened costs nothing.
    const auto detail = [&](TTabSheet* Page, const char* QueryName, const char* GridName, TKWQuery*& Query,
                            QTableView*& Grid, const char* Hint) {
        Query = new TKWQuery(this);
        Query->setObjectName(QString::fromLatin1(QueryName));
        Grid = MakeDataGrid(Page, QString::fromLatin1(GridName), GridOptions());
        // Titles by field, since the statements bring their own fields; a page's own title of a
        // field goes before the one the pages share.
        InstallColumnsShowingOthers(Grid, MgntModel(Query, this, Grid), DetailColumns(QString::fromLatin1(QueryName)));
        Grid->setItemDelegate(new TMgntDelegate(this, Grid));
        Grid->setToolTip(QString::fromUtf8(Hint));
        KeepColumnsFitted(Grid);
        auto* l = new QVBoxLayout(Page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Grid);
    };
    detail(tsStocks, "kwqryInstrStocks", "dbgdStocks", kwqryInstrStocks, dbgdStocks, "委:委托执行状态、成:成交执行状态");
    detail(tsEntrust, "kwqryInstrEntrust", "dbgdEntrust", kwqryInstrEntrust, dbgdEntrust,
           "委:委托状态、方:委托方式、公:是否公平委托");
    detail(tsDeal, "kwqryInstrDeal", "dbgdDeal", kwqryInstrDeal, dbgdDeal, "");
    detail(tsRisk, "kwqryRisk", "dbgdRisk", kwqryRisk, dbgdRisk, "警:触警操作");
    detail(tsFlow, "kwqryInstrFlow", "dbgdInstrFlow", kwqryInstrFlow, dbgdInstrFlow, "");
    detail(tsApprove, "kwqryApproveFlow", "dbgApproveFlow", kwqryApproveFlow, dbgApproveFlow, "");
    // The pages' footers: the count under the name, the sums of their figures (shares whole).
    const auto footers = [](QTableView* Grid, std::initializer_list<const char*> Sums) {
        TDBGridEhFeatures* f = TDBGridEhFeatures::Of(Grid);
        f->FooterRowCount = 1;
        f->SetColumnFooter(QStringLiteral("VC_STOCK_NAME"), {TFooterValueType::fvtCount, QStringLiteral("0"), {}});
        for (const char* field : Sums) {
            // Fields that begin with L or UNDO are share counts and add up whole; the others are
            // money and get two decimals. A field added to these lists has to follow that naming.
            const bool shares = field[0] == 'L' || qstrncmp(field, "UNDO", 4) == 0;
            f->SetColumnFooter(
                QString::fromLatin1(field),
                {TFooterValueType::fvtSum, shares ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"), {}});
        }
        f->ApplyFooter();
    };
    footers(dbgdStocks, {"L_AMOUNT", "EN_BALANCE", "L_TOTAL_ENTRUST_AMOUNT", "EN_TOTALENTRUST_BALANCE",
                         "L_TOTAL_DEAL_AMOUNT", "EN_TOTALDEAL_BALANCE", "UNDOENTRUSTAMOUNT", "UNDODEALAMOUNT"});
    footers(dbgdEntrust, {"L_ENTRUST_AMOUNT", "L_TOTAL_DEAL_AMOUNT", "EN_TOTAL_DEAL_BALANCE"});
    footers(dbgdDeal, {"L_DEAL_AMOUNT", "EN_DEAL_BALANCE"});
    outer->addWidget(pgDetail, 2);
    // The column modes come first so that a page does not flash the wrong columns, and then the
    // page's data is fetched. Turning back to a page fetches it again, so its rows are as recent
    // as the visit.
    connect(pgDetail, &QTabWidget::currentChanged, this, [this] {
        AdjustDetailColumns();
        LoadDetailPage();
    });

    auto* buttons = new QWidget(Client());
    buttons->setObjectName(QStringLiteral("pnlButton"));
    auto* btnRow = new QHBoxLayout(buttons);
    btnRow->setContentsMargins(4, 2, 4, 2);
    btnRow->addStretch();
    // Handlers may throw; the wrapper turns an exception into a message box so that it does not
    // escape through Qt's signal call.
    const auto button = [&](const char* Name, const char* Text, void (TfrmInstrMgnt::*Handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(Text), buttons);
        b->setObjectName(QString::fromLatin1(Name));
        btnRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, Handler] {
            try {
                (this->*Handler)();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
        return b;
    };
    btnModify = button("btnModify", "修改", &TfrmInstrMgnt::btnModifyClick);
    btnCancel = button("btnCancel", "撤销", &TfrmInstrMgnt::btnCancelClick);
    // No handler is given because the column chooser needs arguments. The standard connection
    // would call a null member pointer, so it is removed below before the real one is made;
    // disconnect drops all connections from the button to the desk, which is why this order
    // matters.
    btnSelectField = button("btnSelectField", "字段选择", nullptr);
    btnExport = button("btnExport", "导出", &TfrmInstrMgnt::btnExportClick);
    btnPrint = button("btnPrint", "打印", &TfrmInstrMgnt::btnPrintClick);
    btnQuery = button("btnQuery", "查询", &TfrmInstrMgnt::btnQueryClick);
    btnAdvQuery = button("btnAdvQuery", "高级查询", &TfrmInstrMgnt::btnAdvQueryClick);
    btnSelectField->disconnect(this);
    connect(btnSelectField, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgdInstrInfo, true, false); });
    outer->addWidget(buttons);

    connect(kwqryInstrInfo, &TKwDataSet::CurrentChanged, this, [this] { CurrentRowChanged(); });
    // The layout's hidden columns are hidden on new fields only: a requery of the same fields keeps
    // what the user showed or hid by the chooser. The list is fitted on each reload.
    LayOutColumnsOnNewFields(
        dbgdInstrInfo, kwqryInstrInfo,
        [this](bool First) {
            // Runs when the list brings new fields. The hidden names are applied first, and on the
            // first opening the stored layout may then bring some of them back. The second pass
            // hides again whatever the chooser does not offer, because the user would have no
            // means to remove such a column.
            for (int c = 0; c < kwqryInstrInfo->FieldCount(); ++c)
                if (hiddenFields_.contains(kwqryInstrInfo->Fields(c).FieldName().toUpper()))
                    dbgdInstrInfo->setColumnHidden(c, true);
            if (!First)
                return;
            // A saved layout may show the icon columns; what the chooser does not offer stays hidden.
            RestoreGridLayout(dbgdInstrInfo, QStringLiteral("querydesk"), QStringLiteral("TfrmInstrMgnt_dbgdInstrInfo"));
            for (int c = 0; c < kwqryInstrInfo->FieldCount(); ++c)
                if (hiddenFields_.contains(kwqryInstrInfo->Fields(c).FieldName().toUpper()) &&
                    !GridColumnSelectVisible(dbgdInstrInfo, c))
                    dbgdInstrInfo->setColumnHidden(c, true);
            WidenColumnsToFit(dbgdInstrInfo);  // a stored width never cuts the list
        },
        false);
    // The action is added to the desk itself, so Ctrl+D hides or shows the detail pages without a
    // menu entry.
    auto* toggle = new QAction(this);
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    toggle->setObjectName(QStringLiteral("actShowDetail"));
    addAction(toggle);
    connect(toggle, &QAction::triggered, this, [this] { pgDetail->setVisible(!pgDetail->isVisible()); });
    // Setting a model gives a view a new selection model, so this connection has to come after the
    // list's columns were installed. It carries a click in the grid over to the dataset.
    connect(dbgdInstrInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (FBusy || !Current.isValid() || !kwqryInstrInfo->Active())
                    return;
                // RecNo counts from 1 and model rows from 0. The comparison stops the circle in
                // which the dataset moves the grid and the grid moves the dataset.
                if (kwqryInstrInfo->RecNo() != Current.row() + 1)
                    kwqryInstrInfo->SetRecNo(Current.row() + 1);
            });
}

void TfrmInstrMgnt::LayDetailEdits()
{
    // Takes every cell out of the layout and puts back those not hidden, without gaps. If the
    // unit, third in the list, is hidden, the security name moves from column 3 to column 2 of the
    // first row.
    auto* grid = static_cast<QGridLayout*>(tsDetail->layout());
    int shown = 0;
    for (const char* caption : kDetailCaptions) {
        QWidget* cell = DetailEdit(QString::fromUtf8(caption))->parentWidget();
        grid->removeWidget(cell);
        // isHidden tells whether the cell itself was hidden. isVisible would be false for all of
        // them here, since the desk is not on screen while its constructor runs.
        if (cell->isHidden())
            continue;
        grid->addWidget(cell, shown / 4, shown % 4);
        ++shown;
    }
}

QLineEdit* TfrmInstrMgnt::DetailEdit(const QString& Caption) const
{
    // An unknown caption gives a null pointer. LoadDetailPage tests for it; the constructor does
    // not, so the captions it uses must be in kDetailCaptions.
    return detailEdits_.value(Caption);
}

void TfrmInstrMgnt::HideListColumn(const char* Field)
{
    // The name is stored in upper case because the layout code compares upper-case field names
    // with this set. Recording it makes the hiding last when new fields arrive, and withdrawing it
    // from the chooser keeps the user from bringing it back.
    hiddenFields_.insert(QString::fromLatin1(Field).toUpper());
    ShowColumn(dbgdInstrInfo, QString::fromLatin1(Field), false);
    TDBGridEhFeatures::Of(dbgdInstrInfo)->SetSelectVisible(QString::fromLatin1(Field), false);
}

QString TfrmInstrMgnt::ListQueryName() const
{
    return InstructionListQueryName(FBusinClass);
}

QString TfrmInstrMgnt::GetInstructionListSql()
{
    return InstructionListCondition(FBusinClass, FCondition);
}

void TfrmInstrMgnt::RefreshThrottled()
{
    // A call that comes too early is dropped, not put off, so callers cannot count on a refresh
    // having taken place.
    if (CanRefreshNow())
        btnQueryClick();
}

QString TfrmInstrMgnt::RowValue(const char* Field) const
{
    // Reads the current row of the list. A closed or empty list and an unknown field all give an
    // empty text, which converts to 0, so callers need no checks of their own. To read another
    // row, move the dataset there first, as btnCancelClick does.
    TKwField* f = kwqryInstrInfo->FindField(QString::fromLatin1(Field));
    return f && kwqryInstrInfo->Active() && !kwqryInstrInfo->IsEmpty() ? f->AsString() : QString();
}

void TfrmInstrMgnt::LocateCurrent(const QString& InstrNo)
{
    // Falls back to the first row when there was no instruction before or when the query or the
    // filter has removed it, so a list with rows has a current one.
    if (!InstrNo.isEmpty() && InstrNo != QLatin1String("0") &&
        kwqryInstrInfo->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), InstrNo.toLongLong()))
        return;
    kwqryInstrInfo->First();
}

void TfrmInstrMgnt::MarkCurrentSelected()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // RecNo counts from 1. Column 4 in the order of kListColumns is the instruction number, the
    // first one not hidden by default, and the Rows flag extends the mark to the whole row. The
    // earlier selection is replaced.
    const int row = kwqryInstrInfo->RecNo() - 1;
    const QModelIndex index = dsInstrInfo->index(row, 4);
    dbgdInstrInfo->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Queries the list and brings the user back to the instruction that was current. WithCondition
// tells a run from the condition window apart from a plain refresh; both send FCondition, so a
// refresh keeps the last advanced condition.
void TfrmInstrMgnt::RunQuery(bool WithCondition)
{
    FCurrentInstrNo = kwqryInstrInfo->Active() && !kwqryInstrInfo->IsEmpty()
                          ? kwqryInstrInfo->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString()
                          : QStringLiteral("0");
    kwqryInstrInfo->BeginUpdate();
    FBusy = true;
    // Runs on every way out, also when Open throws, so the grid is not left frozen and the busy
    // flag is not left set. The flag has to fall before the last two calls, because both return at
    // once while it is set.
    struct TFinally {
        TfrmInstrMgnt* d;
        bool withCondition;
        ~TFinally()
        {
            d->kwqryInstrInfo->EndUpdate();
            d->FBusy = false;
            if (!withCondition || !d->kwqryInstrInfo->IsEmpty())
                d->MarkCurrentSelected();
            d->AdjustDetailColumns();
            d->LoadDetailPage();
        }
    } finally{this, WithCondition};
    kwqryInstrInfo->Close();
    // The advanced condition travels in the named query's filter slot either way.
    kwqryInstrInfo->SetQueryName(ListQueryName());
    kwqryInstrInfo->SetQueryCondition(GetInstructionListSql());
    kwqryInstrInfo->Open();
    // The filter goes on before the search, so that the row found is one the user can see.
    ApplyStatusFilter();
    dbgdInstrInfo->clearSelection();
    LocateCurrent(FCurrentInstrNo);
}

void TfrmInstrMgnt::btnQueryClick()
{
    RunQuery(false);
}

void TfrmInstrMgnt::btnAdvQueryClick()
{
    if (FBusy) {
        ShowMessageBox(QStringLiteral("数据正在查询，请稍后！"), QStringLiteral("提示"));
        return;
    }
    // The dialog gets a local packet that starts from the last condition. On -1 the method leaves
    // before anything is assigned, so a cancelled dialog changes neither the condition nor the
    // list.
    TConditionPacket packet = cdsCondition;
    if (!FAdvQueryProc || FAdvQueryProc(QString(), packet, 0, FBusinClass) == -1)
        return;
    // An empty packet is replaced by one with no rows, so it can be dereferenced below and gives a
    // condition that is true for every row.
    cdsCondition = packet ? packet : TConditionPacket(TConditionRows{});
    // FHistory is decided here together with the condition, and the detail queries read it to
    // choose between the current tables and the history tables. It keeps its value through plain
    // refreshes until the next advanced query.
    FCondition = BuildConditionText(*cdsCondition, DateTimeToIntDate(GetSystemDateTime()), FHistory);
    RunQuery(true);
}

void TfrmInstrMgnt::ApplyStatusFilter()
{
    TStatusBoxes b;
    b.EntrustUndone = chkEntrustUndone->isChecked();
    b.EntrustDone = chkEntrustDone->isChecked();
    b.DealDone = chkDealDone->isChecked();
    b.Cancelled = chkCancelled->isChecked();
    // A hidden box counts as not ticked, so a setting the user cannot see does not affect the
    // list.
    b.Refused = !chkRefused->isHidden() && chkRefused->isChecked();
    b.Modified = chkModified->isChecked();
    // Switching the filter off, changing its text and switching it on again sorts out the rows
    // already loaded; the server is not asked.
    kwqryInstrInfo->SetFiltered(false);
    kwqryInstrInfo->SetFilter(BuildStatusFilter(b));
    kwqryInstrInfo->SetFiltered(true);
}

void TfrmInstrMgnt::StatusBoxClick()
{
    if (!kwqryInstrInfo->Active())
        return;
    // The instruction is noted before the filter changes, because afterwards the dataset may stand
    // on another row or have none.
    const QString keep = kwqryInstrInfo->IsEmpty()
                             ? QStringLiteral("0")
                             : kwqryInstrInfo->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString();
    FCurrentInstrNo = keep;
    kwqryInstrInfo->BeginUpdate();
    FBusy = true;
    ApplyStatusFilter();
    FBusy = false;
    dbgdInstrInfo->clearSelection();
    LocateCurrent(keep);
    kwqryInstrInfo->EndUpdate();
    MarkCurrentSelected();
    const int rows = kwqryInstrInfo->RecordCount();
    // With a single row left the details are loaded outright, since no move to another row need
    // follow. With none left the edits and pages are emptied, so they do not go on showing an
    // instruction that has vanished from the list.
    if (rows == 1) {
        AdjustDetailColumns();
        LoadDetailPage();
    } else if (rows == 0) {
        ClearDetailEdits();
        CloseDetailSets();
    }
}

void TfrmInstrMgnt::CurrentRowChanged()
{
    if (FBusy)
        return;
    // An empty list has no instruction to describe, so whatever the pages still show is cleared.
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        ClearDetailEdits();
        CloseDetailSets();
        return;
    }
    // A move the grid made keeps the user's marks; one the desk made marks the new row.
    if (dbgdInstrInfo->currentIndex().row() != kwqryInstrInfo->RecNo() - 1)
        MarkCurrentSelected();
    AdjustDetailColumns();
    LoadDetailPage();
}

// ---------------------------------------------------------------- modify and cancel

void TfrmInstrMgnt::btnModifyClick()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    QModelIndexList rows = dbgdInstrInfo->selectionModel()->selectedRows();
    // With nothing or one row marked, the dataset's current row counts and is marked. The
    // selection has to be read again afterwards because the first list of indexes is out of date.
    if (rows.size() <= 1) {
        MarkCurrentSelected();
        rows = dbgdInstrInfo->selectionModel()->selectedRows();
    }
    const QString& w = FInstrWord;
    if (rows.size() > 1) {
        ShowMessageBox(QStringLiteral("请选择一条") + w + QStringLiteral("进行修改操作！"), QStringLiteral("提示"));
        return;
    }
    // From here on RowValue speaks for the selected row, since exactly one is marked and it is the
    // current one. Status "3" is a cancelled instruction.
    if (RowValue("c_instruction_status") == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("当前") + w + QStringLiteral("已撤销，不能进行") + w + QStringLiteral("修改操作！"),
                       QStringLiteral("提示"));
        return;
    }
    // A completely dealt instruction is refused only when parameter 10121 is 3; with any other
    // value, including the default 1, the modification goes on.
    if (RowValue("C_DEAL_EXECUTE_STATUS") == QLatin1String("3") && GetSystemParameter(10121, 1).toInt() == 3) {
        ShowMessageBox(QStringLiteral("当前") + w + QStringLiteral("已成交完成，不能进行") + w +
                           QStringLiteral("修改操作！"),
                       QStringLiteral("提示"));
        return;
    }
    if (!CheckSingleSelection())
        return;
    TfrmEditReason reason(this);
    reason.SetCaption(QStringLiteral("修改原因"));
    // The reason may be left blank, but closing the dialog any other way than by accepting stops
    // the modification.
    reason.SetReasonOptional(true);
    if (reason.exec() != QDialog::Accepted)
        return;
    // The reason is kept in the desk because the windows are opened from other methods, which pass
    // it on.
    FModifyReason = reason.Reason();
    OpenModifyWindow();
}

bool TfrmInstrMgnt::CheckSingleSelection()
{
    if (kwqryInstrInfo->IsEmpty() || dbgdInstrInfo->selectionModel()->selectedRows().size() != 1) {
        ShowMessageBox(QStringLiteral("没有选择") + FInstrWord + QStringLiteral("！"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

void TfrmInstrMgnt::ShowMultiInstrModify(int InstructionNo, int ModifyIndex)
{
    // The request takes its values from the current row, so the list must still stand on the
    // instruction. The callback holds a pointer to the desk and must not be called once the desk
    // is gone.
    TMultiModifyRequest req;
    req.InstructionNo = InstructionNo;
    req.ModifyIndex = ModifyIndex;
    req.Reason = FModifyReason;
    req.OperatorNo = RowValue("L_OPERATOR_NO");
    req.EndDate = RowValue("L_END_DATE").toInt();
    req.DealStatus = RowValue("C_DEAL_EXECUTE_STATUS");
    req.OnInstructionChanged = [this](const QString& Mode) { OnInstructionChanged(Mode); };
    // When no module has put a window in, the request is dropped without a message.
    if (TInstrMgntHooks& hooks = InstrMgntHooks(); hooks.MultiInstrModify)
        hooks.MultiInstrModify(req);
}

void TfrmInstrMgnt::OpenModifyWindow()
{
    const int a = RowValue("L_DAILY_INSTRUCTION_NO").toInt();
    const int b = RowValue("L_INDEX_DAILY_MODIFY").toInt();
    // Instructions of any type other than "1" go to the window for several securities, before the
    // account check that follows for a single one.
    if (RowValue("c_instruction_type") != QLatin1String("1")) {
        ShowMultiInstrModify(a, b);
        return;
    }
    TInstrMgntHooks& hooks = InstrMgntHooks();
    // The inner block limits how long the reference to the cached units is held: it is released
    // before a message box or window can keep the user waiting.
    QStringList combis;
    {
        TMemStoreRef<ICombi> c("Combi");
        c->FillCombis(combis, QString(), QString(), QStringLiteral("2"));
    }
    const QString combi = RowValue("L_BASECOMBI_ID");
    const bool allowed = std::any_of(combis.begin(), combis.end(), [&combi](const QString& Item) {
        // Items are texts divided by bars with the number in front. The first part is compared as
        // a whole, so unit 100 does not match an item that begins with 1001.
        return Item.section(QLatin1Char('|'), 0, 0) == combi;
    });
    if (!allowed) {
        ShowMessageBox(QStringLiteral("您没有选定指令对应账户的操作权限，不能进行指令修改"), QStringLiteral("提示"));
        return;
    }
    // The earlier build sends every class to the same window. A false result means that the window
    // could not read its data; a successful change comes back through the callback with mode "5",
    // which queries the list again.
    if (IsEarlierBuild()) {
        if (hooks.ModifySingleInstr &&
            !hooks.ModifySingleInstr(a, b, FModifyReason, [this] { OnInstructionChanged(QStringLiteral("5")); }))
            ShowMessageBox(QStringLiteral("修改界面读取数据出错!"), QStringLiteral("提示"));
        return;
    }
    // In this build the class decides the window, and classes "E" and "I" have one here. Each hook
    // is tested first, since it may not have been filled.
    if (FBusinClass == QLatin1String("E") && hooks.ModifyBulkTradeInstr)
        hooks.ModifyBulkTradeInstr(a, b, FModifyReason);
    else if (FBusinClass == QLatin1String("I") && hooks.ModifyFixedIncomeInstr)
        hooks.ModifyFixedIncomeInstr(a, b, this, QStringLiteral("I"), FModifyReason);
}

bool TfrmInstrMgnt::CancelOneInstruction(int InstructionNo, int ModifyIndex, const QString& DirectOperator,
                                         const QString& SkipFlag, QString& Message)
{
    // The result and the message are read together: true with no text is a success, true with a
    // text is a success with a warning, and false is a failure whose text may be empty. The
    // message is cleared first so that no text from an earlier record remains.
    Message.clear();
    if (SkipFlag == QLatin1String("1"))
        return false;
    QString op;
    GetOperatorNo(op);
    // Another operator's instruction is not sent: a failure with no message of its own.
    if (DirectOperator.trimmed() != op.trimmed())
        return false;
    orders::IN_DAILYCANCEL in;
    in.l_daily_instruction_no = InstructionNo;
    in.l_index_daily_modify = ModifyIndex;
    in.l_cancel_operator = op.trimmed().toInt();
    in.vc_cancel_reason = FCancelReason;
    GetMac(in.vc_mac);
    GetIP(in.vc_ip_address);
    orders::OUT_DAILYCANCEL out;
    // A return code of 0 is a plain success and 1 a success with a warning, whose text gets the
    // code in front, as in "[12]...". Any other code counts as a failure and passes on the error
    // text.
    const int rc = orders::CancelDailyInstruction(in, out);
    if (rc == 0)
        return true;
    if (rc == 1) {
        Message = QLatin1Char('[') + QString::number(out.l_warn_code) + QLatin1Char(']') + out.vc_warn_msg;
        return true;
    }
    Message = out.ErrMsg;
    return false;
}

void TfrmInstrMgnt::btnCancelClick()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // Several marked rows are left alone, so that the cancellation covers all of them; otherwise
    // the current row is marked.
    if (dbgdInstrInfo->selectionModel()->selectedRows().size() <= 1)
        MarkCurrentSelected();
    const QString& w = FInstrWord;
    // The status is checked in advance for a single instruction only. With several marked, each
    // one is sent and its outcome appears in the result list.
    if (dbgdInstrInfo->selectionModel()->selectedRows().size() == 1) {
        if (RowValue("c_instruction_status") == QLatin1String("3")) {
            ShowMessageBox(QStringLiteral("当前") + w + QStringLiteral("已撤销，不能进行") + w +
                               QStringLiteral("撤销操作！"),
                           QStringLiteral("提示"));
            return;
        }
        if (RowValue("C_DEAL_EXECUTE_STATUS") == QLatin1String("3")) {
            ShowMessageBox(QStringLiteral("当前") + w + QStringLiteral("已成交完成，不能进行") + w +
                               QStringLiteral("撤销操作！"),
                           QStringLiteral("提示"));
            return;
        }
        // A bulk trade that is completely entrusted has to be cancelled from its own confirmation
        // window, and the message says so.
        if (FBusinClass == QLatin1String("E") && RowValue("C_ENTRUST_EXECUTE_STATUS") == QLatin1String("3")) {
            ShowMessageBox(QStringLiteral("大宗交易当前") + w + QStringLiteral("已委托完成，不能进行") + w +
                               QStringLiteral("撤销操作，若需继续撤销，请到大宗交易确认界面撤销！"),
                           QStringLiteral("提示"));
            return;
        }
    }
    TfrmEditReason reason(this);
    reason.SetCaption(QStringLiteral("撤销原因"));
    reason.SetLabel(QStringLiteral("撤销原因:"));
    reason.SetReasonOptional(true);
    if (reason.exec() != QDialog::Accepted)
        return;
    FCancelReason = reason.Reason();
    kwqryInstrInfo->BeginUpdate();
    // Stays 0 until a row has been read, so the code that restores the position can tell that
    // there is none to go back to.
    int firstRecNo = 0;
    // Declared right after BeginUpdate, so each return below, a declined confirmation included,
    // releases the grid and queries the list again. recNo is a reference because the row is not
    // known until later.
    struct TFinally {
        TfrmInstrMgnt* d;
        int& recNo;
        ~TFinally()
        {
            try {
                d->ApplyStatusFilter();
                // The filter may have shortened the list, so the old row number is used only if it
                // still exists.
                if (recNo > 0 && recNo <= d->kwqryInstrInfo->RecordCount())
                    d->kwqryInstrInfo->SetRecNo(recNo);
                if (d->pgDetail->ActivePage() == d->tsEntrust)
                    d->LoadDetailPage();
                d->dbgdInstrInfo->clearSelection();
                d->MarkCurrentSelected();
                d->kwqryInstrInfo->EndUpdate();
                // The final query replaces the rows with what the server now holds, so the
                // cancelled status is not worked out locally.
                d->btnQueryClick();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        }
    } finally{this, firstRecNo};

    QModelIndexList selected = dbgdInstrInfo->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的") + w, QStringLiteral("提示"));
        return;
    }
    // The selection comes in the order of the user's clicks, so it is sorted by row and then
    // walked from the end. With rows 2 and 5 marked, record 6 is read first and record 3 second,
    // and firstRecNo becomes 6.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
    struct TInrCanCel {
        int InstructionNo, ModifyIndex, FundId;
        QString SkipFlag, DirectOperator, StockName, ReportCode;
    };
    std::vector<TInrCanCel> records;
    QStringList lines;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // RowValue reads the current row, so the dataset is moved for each record. All values are
        // copied before the first request goes out and no longer depend on the list's position.
        kwqryInstrInfo->SetRecNo(it->row() + 1);
        if (firstRecNo == 0)
            firstRecNo = it->row() + 1;
        records.push_back({RowValue("L_DAILY_INSTRUCTION_NO").toInt(), RowValue("L_INDEX_DAILY_MODIFY").toInt(),
                           RowValue("L_FUND_ID").toInt(), QStringLiteral("0"), RowValue("L_DIRECT_OPERATOR"),
                           RowValue("vc_stock_name"), RowValue("vc_report_code")});
        // The bars divide the line into the three columns that the confirmation list announces in
        // its header text, so both must keep the same order.
        lines << QString::number(records.back().InstructionNo) + QLatin1Char('|') + records.back().ReportCode +
                     QLatin1Char('|') + records.back().StockName;
    }
    const QString caption = w + QStringLiteral("撤消确认");
    QString confirmText;
    // One instruction is confirmed with its details and several with a table. Declining either one
    // returns before any request is sent.
    if (records.size() == 1) {
        confirmText = w + QStringLiteral("序号：") + QString::number(records[0].InstructionNo) + QLatin1Char('\r') +
                      QStringLiteral("证券代码：") + records[0].ReportCode + QStringLiteral("   ") + records[0].StockName;
        if (!orders::ShowEntrustConfirm(confirmText, 1, QString(), false, caption, true))
            return;
    } else if (!ShowErrorDlg(QStringLiteral("共撤消 ") + QString::number(records.size()) + QStringLiteral("条"),
                             w + QStringLiteral("序号|150^证券代码|150^证券名称|150"), lines, 1, QString(), 450, caption,
                             false, true, QString(), 0)) {
        return;
    }
    int warnings = 0, failures = 0;
    QStringList results;
    QString lastMessage;
    // Each instruction is sent on its own, and a failure is counted without stopping the rest, so
    // part of a selection may be cancelled while another part is not.
    for (const TInrCanCel& r : records) {
        QString msg;
        const bool ok = CancelOneInstruction(r.InstructionNo, r.ModifyIndex, r.DirectOperator, r.SkipFlag, msg);
        lastMessage = msg;
        const QString no = QString::number(r.InstructionNo) + QLatin1Char('|');
        if (ok && msg.isEmpty()) {
            results << no + QStringLiteral("撤销成功!");
        } else if (ok) {
            results << no + msg;
            ++warnings;
        } else {
            // The text may be empty here, for instance for an instruction given by another
            // operator; the line then shows the number alone.
            results << no + msg;
            ++failures;
        }
    }
    const int count = int(records.size());
    // A single result reuses the confirmation text below the outcome. The failure is tested first,
    // so lastMessage is shown as an error or a warning as it was returned.
    if (count == 1) {
        if (failures)
            orders::ShowEntrustConfirm(QStringLiteral("错误信息：") + lastMessage + QLatin1Char('\r') + confirmText, 3,
                                       w + QStringLiteral("撤销失败"), false, QStringLiteral("信息提示"), false);
        else if (warnings)
            orders::ShowEntrustConfirm(QStringLiteral("警告信息：") + lastMessage + QLatin1Char('\r') + confirmText, 1,
                                       w + QStringLiteral("撤销成功"), false, QStringLiteral("信息提示"), false);
        else
            orders::ShowEntrustConfirm(confirmText, 1, w + QStringLiteral("撤销成功"), false, QStringLiteral("信息提示"),
                                       false);
        return;
    }
    const QString br = QStringLiteral("\r\n\r\n");
    QString subtitle;
    // Icon 3 stands as soon as one cancellation has failed; the two branches without a failure
    // change it to 1.
    int icon = 3;
    if (failures == count) {
        subtitle = w + QStringLiteral("撤销失败，共 ") + QString::number(count) + QStringLiteral(" 条") + w;
    } else if (failures && warnings) {
        // Warnings are part of the successes: of 5 records with 2 failures and 1 warning, 3 count
        // as successful, 1 of them with a warning.
        subtitle = w + QStringLiteral("撤销部分成功") + br + QStringLiteral("其中成功 (含警告") + QString::number(warnings) +
                   QStringLiteral("条) ") + QString::number(count - failures) + QStringLiteral(" 条，失败 ") +
                   QString::number(failures) + QStringLiteral(" 条。");
    } else if (failures) {
        subtitle = w + QStringLiteral("撤销部分成功") + br + QStringLiteral("其中成功 ") +
                   QString::number(count - failures) + QStringLiteral(" 条，失败 ") + QString::number(failures) +
                   QStringLiteral(" 条。");
    } else if (warnings) {
        subtitle = w + QStringLiteral("撤销成功") + br + QStringLiteral("其中 ") + QString::number(warnings) +
                   QStringLiteral(" 条") + w + QStringLiteral("有警告信息。");
        icon = 1;
    } else {
        subtitle = w + QStringLiteral("撤销成功，共 ") + QString::number(count) + QStringLiteral(" 条") + w;
        icon = 1;
    }
    ShowErrorDlg(subtitle, w + QStringLiteral("序号|100^错误信息|400"), results, icon, QString(), 400,
                 QStringLiteral("信息提示"), false, false, QString(), 0);
}

// ---------------------------------------------------------------- export and print

void TfrmInstrMgnt::btnExportClick()
{
    // The flag keeps row changes and detail loads away while the file dialog is open and the grid
    // is being read.
    FBusy = true;
    const int bar = kwqryInstrInfo->FindField(QStringLiteral("EN_ENTRUST_DEAL_RATIO"))->Index();
    const bool wasHidden = dbgdInstrInfo->isColumnHidden(bar);
    dbgdInstrInfo->setUpdatesEnabled(false);
    // The column with the combined bar has no text of its own, so it would come out empty in the
    // file. Its former state is noted first because the constructor hides it by default.
    dbgdInstrInfo->setColumnHidden(bar, true);
    struct TFinally {
        TfrmInstrMgnt* d;
        int bar;
        bool hidden;
        // Restores the state the column had instead of simply showing it. This also happens when
        // the user closes the file dialog without choosing. The busy flag must be cleared before
        // the detail page is loaded again.
        ~TFinally()
        {
            d->dbgdInstrInfo->setColumnHidden(bar, hidden);
            d->dbgdInstrInfo->setUpdatesEnabled(true);
            d->FBusy = false;
            d->LoadDetailPage();
        }
    } finally{this, bar, wasHidden};
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgdInstrInfo, file, kind);
}

void TfrmInstrMgnt::btnPrintClick()
{
    TGridPrinter printer(this);
    printer.DBGridEh = dbgdInstrInfo;
    QString op, name;
    GetOperatorNo(op);
    name = OperatorName(op, TNameFallback::Nobody);
    // The footer names the printing operator only if a real name was found; neither an empty name
    // nor the bare number is printed.
    if (!name.isEmpty() && name != op)
        printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
    printer.Landscape = true;
    printer.MarginsCm = 0.2;
    printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    FBusy = true;
    auto* f = TDBGridEhFeatures::Of(dbgdInstrInfo);
    // The bar column is taken out for the print and put back at the end. Clearing the marks keeps
    // the selection colour off the paper, and MarkCurrentSelected restores one row once the flag
    // has fallen.
    f->SetPrintVisible(QStringLiteral("EN_ENTRUST_DEAL_RATIO"), false);
    dbgdInstrInfo->clearSelection();
    printer.Preview(this);
    FBusy = false;
    MarkCurrentSelected();
    f->SetPrintVisible(QStringLiteral("EN_ENTRUST_DEAL_RATIO"), true);
}

// ---------------------------------------------------------------- detail pages

void TfrmInstrMgnt::ClearDetailEdits()
{
    for (QLineEdit* e : detailEdits_)
        e->clear();
}

void TfrmInstrMgnt::CloseDetailSets()
{
    // Covers the query of every detail page, not just the open one, so no hidden page keeps the
    // rows of an instruction that is no longer current.
    for (TKWQuery* q : {kwqryInstrStocks, kwqryInstrEntrust, kwqryInstrDeal, kwqryRisk, kwqryInstrFlow, kwqryApproveFlow})
        q->Close();
}

// Mode 1 shows a column and offers it in the chooser, and mode 0 hides it and withdraws it. Any
// other mode hides it but leaves it to the user to bring back.
void TfrmInstrMgnt::SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode)
{
    try {
        auto* m = static_cast<TKwDataSetModel*>(Grid->model());
        TKwDataSet* ds = m->DataSet();
        auto* features = TDBGridEhFeatures::Of(Grid);
        for (int c = 0; ds && c < ds->FieldCount(); ++c) {
            // Column positions follow the statement, so the field is looked up by name. A field
            // that is absent changes no column.
            if (ds->Fields(c).FieldName().compare(FieldName, Qt::CaseInsensitive) != 0)
                continue;
            Grid->setColumnHidden(c, Mode != 1);
        }
        features->SetSelectVisible(FieldName, Mode != 0);
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("在函数SetFieldDisplayMode中，出现错误\"") + QString::fromUtf8(e.what()) +
                           QLatin1Char('"'),
                       QStringLiteral("提示"));
    }
}

void TfrmInstrMgnt::AdjustDetailColumns()
{
    if (FBusy || !kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // For instructions in mainland China the currency column is hidden and withdrawn from the
    // chooser. The country comes from the list's current row, so moving to another instruction can
    // change the columns of the same page.
    const bool domestic = RowValue("vc_country_no") == QLatin1String("CN");
    TTabSheet* page = pgDetail->ActivePage();
    if (page == tsStocks) {
        // These columns are switched on each time, which overrides what the user hid by the
        // chooser.
        for (const char* f :
             {"C_PRICE_TYPE", "EN_PRICE1", "L_AMOUNT", "EN_TOTALENTRUST_BALANCE", "EN_TOTALDEAL_BALANCE", "EN_AVG_PRICE",
              "UNDOENTRUSTAMOUNT", "UNDODEALAMOUNT", "C_ENTRUST_EXECUTE_STATUS", "C_DEAL_EXECUTE_STATUS"})
            SetFieldDisplayMode(dbgdStocks, QString::fromLatin1(f), 1);
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("VC_CURRENCY_NO"), domestic ? 0 : 1);
    } else if (page == tsEntrust) {
        SetFieldDisplayMode(dbgdEntrust, QStringLiteral("VC_CURRENCY_NO"), domestic ? 0 : 1);
    } else if (page == tsDeal) {
        SetFieldDisplayMode(dbgdDeal, QStringLiteral("VC_CURRENCY_NO"), domestic ? 0 : 1);
    }
}

void TfrmInstrMgnt::OpenDetail(TKWQuery* Query, const QString& Sql)
{
    // The statement is replaced while the query is closed, and opening it may bring different
    // columns. Whatever is hidden by position must therefore be hidden after each open, here and
    // in the callers.
    Query->Close();
    Query->SetSQLText(Sql);
    Query->Open();
    // Keys the pages read but do not show.
    QTableView* grid = Query == kwqryInstrStocks    ? dbgdStocks
                       : Query == kwqryInstrEntrust ? dbgdEntrust
                       : Query == kwqryInstrDeal    ? dbgdDeal
                                                    : nullptr;
    for (const char* f : {"VC_INTER_CODE", "L_BASECOMBI_ID", "C_MARKET_NO"})
        if (TKwField* field = grid ? Query->FindField(QString::fromLatin1(f)) : nullptr)
            grid->setColumnHidden(field->Index(), true);
    // Column modes follow the fields the open brought.
    AdjustDetailColumns();
}

void TfrmInstrMgnt::LoadDetailPage()
{
    // Without these checks every value below would be read as 0 or empty, and the pages would be
    // queried for instruction 0.
    if (FBusy || !kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // An instruction refused at approval or dispensing cannot be cancelled, so the button follows
    // the current row. In the earlier build it stays enabled.
    btnCancel->setEnabled(IsEarlierBuild() || (RowValue("c_approve_status") != QLatin1String("4") &&
                                               RowValue("C_DISPENSE_STATUS") != QLatin1String("3")));
    const int a = RowValue("L_DAILY_INSTRUCTION_NO").toInt();
    const int b = RowValue("L_INDEX_DAILY_MODIFY").toInt();
    const int date = RowValue("l_date").toInt();
    const int directDate = RowValue("l_direct_date").toInt();
    TTabSheet* page = pgDetail->ActivePage();
    if (page == tsDetail) {
        const auto set = [this](const char* Caption, const QString& Text) {
            // A caption that is not found is skipped without notice, so a misspelt one shows up
            // only as an edit that stays empty.
            if (QLineEdit* e = DetailEdit(QString::fromUtf8(Caption))) {
                e->setText(Text);
                e->setCursorPosition(0);  // a long name shows its start
            }
        };
        const int row = kwqryInstrInfo->RecNo() - 1;
        // Fields whose stored value is a code or a bare figure go through DisplayText, so the edit
        // reads exactly like the cell in the list. DisplayText counts rows from 0, hence the 1
        // taken off above.
        const auto shown = [&](const char* Field) { return DisplayText(kwqryInstrInfo, row, QString::fromLatin1(Field)); };
        set("指令序号:", RowValue("l_daily_instruction_no"));
        set("账户名称:", shown("L_FUND_ID"));
        set("单元名称:", shown("L_ASSET_ID"));
        set("证券名称:", RowValue("vc_stock_name"));
        set("下达日期:", FormatIntDayText(RowValue("l_direct_date")));
        set("结束日期:", FormatIntDayText(RowValue("l_end_date")));
        set("下达时间:", TimeText(RowValue("l_direct_time")));
        set("开始时间:", TimeText(RowValue("l_begin_time")));
        set("结束时间:", TimeText(RowValue("l_end_time")));
        set("修改时间:", TimeText(RowValue("l_modify_time")));
        set("撤销时间:", TimeText(RowValue("l_cancel_time")));
        set("下 达 人:", OperatorName(RowValue("l_direct_operator"), TNameFallback::Nobody));
        set("执 行 人:", OperatorName(RowValue("l_operator_no"), TNameFallback::Nobody));
        QString text;
        // The first argument chooses the set of names: 1 for the instruction's own status, 2 for
        // the entrust and deal execution. The same text variable is refilled before each use.
        orders::GetInstructionStatusName(1, RowValue("c_instruction_status").toInt(), text);
        set("指令状态:", text);
        orders::GetInstructionStatusName(2, RowValue("c_entrust_execute_status").toInt(), text);
        set("委托状态:", text);
        orders::GetInstructionStatusName(2, RowValue("c_deal_execute_status").toInt(), text);
        set("成交状态:", text);
        set("价格模式:", shown("C_PRICE_TYPE"));
        set("指令价格:", shown("EN_PRICE1"));
        set("指令数量:", shown("L_AMOUNT"));
        set("成交数量:", shown("L_TOTAL_DEAL_AMOUNT"));
        set("成交均价:", shown("EN_AVG_PRICE"));
        set("指令备注:", RowValue("vc_summary"));
        set("修改原因:", RowValue("vc_modify_reason"));
        set("撤销原因:", RowValue("vc_cancel_reason"));
        set("分发状态:", DictText(40310, RowValue("c_dispense_status"), true));
    } else if (page == tsStocks) {
        QueryStocks(a, b, date);
    } else if (page == tsEntrust) {
        QueryEntrusts(a, b, date);
    } else if (page == tsDeal) {
        QueryDeals(a, date);
    } else if (page == tsRisk) {
        // Hits on version 1 are looked up under the date it was given, those on later versions
        // under the row's date.
        QueryRisks(a, b, b == 1 ? directDate : date);
    } else if (page == tsFlow) {
        RefreshInstrFlow(a, b, date);
    } else if (page == tsApprove) {
        // The approval lines of version 1 carry the direct date and those of later versions the
        // modify date. GetRightsApprovePartSQL joins them by the same rule, so the two must stay
        // in step.
        RefreshApproveFlow(a, b, b == 1 ? directDate : RowValue("l_modify_date").toInt());
    }
}

// The statement adds earlier and today's figures: for 1000 shares with 300 entrusted before and
// 200 today it gives 500 entrusted, 500 open and a ratio of 0.5. The average price is balance by
// amount, but for directions '5' and '6' it is weighted from the single deals. On markets '1' and
// '2' certain directions show the entrust status as their deal status. A constant 0 named
// en_entrust_deal_ratio provides the column into which the delegate draws the bar.
void TfrmInstrMgnt::QueryStocks(int A, int B, int Date)
{
    const QString stock = FHistory ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    const QString info = FHistory ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const QString deal = FHistory ? QStringLiteral("thisrealdeal") : QStringLiteral("trealdeal");
    // In account mode 1 a constant -1 takes the place of the unit, so the statement returns the
    // same fields in both modes.
    const QString unit = GetCompanyAccountMode() == 1
                             ? QStringLiteral("-1 l_asset_id")
                             : QStringLiteral("(select c.l_asset_id from tcombi c where c.l_combi_id = a.l_basecombi_id) "
                                              "l_asset_id");
    // Each arg call fills the lowest numbered marks still open, so the calls must follow the
    // numbering: tables first, then the date, the deal table with the unit expression, and the two
    // instruction keys.
    OpenDetail(
        kwqryInstrStocks,
        QStringLiteral(
            "select a.c_entrust_execute_status,"
            " case when instr('12', b.c_market_no) <> 0 then decode(instr('COHpqGoA09SRI', a.c_entrust_direction), 0,"
            " a.c_deal_execute_status, a.c_entrust_execute_status) else a.c_deal_execute_status end c_deal_execute_status,"
            " a.vc_inter_code, b.vc_report_code, b.vc_stock_name, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction,"
            " a.c_price_type, a.en_price1, a.l_amount, a.en_balance,"
            " a.l_total_entrust_amount + a.l_today_entrust_amount l_total_entrust_amount,"
            " a.en_today_entrust_balance + a.en_total_entrust_balance en_totalentrust_balance,"
            " a.l_total_deal_amount + a.l_today_deal_amount l_total_deal_amount,"
            " a.en_total_deal_balance + a.en_today_deal_balance en_totaldeal_balance,"
            " a.l_today_entrust_amount, a.l_today_deal_amount, a.en_today_entrust_balance en_todayentrust_balance,"
            " a.en_today_deal_balance en_todaydeal_balance,"
            " a.l_amount - a.l_total_entrust_amount - a.l_today_entrust_amount undoentrustamount,"
            " a.l_amount - a.l_total_deal_amount - a.l_today_deal_amount undodealamount,"
            " case when a.c_entrust_direction in ('5','6') then nvl((select case when sum(d.en_deal_amount) = 0 then 0"
            " else sum(d.en_deal_price * d.en_deal_amount) / sum(d.en_deal_amount) end from %4 d"
            " where d.l_deal_date = a.l_date and (d.c_valid = '1' or d.c_valid is null)"
            " and d.l_daily_instruction_no = a.l_daily_instruction_no), 0)"
            " when a.l_total_deal_amount + a.l_today_deal_amount > 0 then (a.en_total_deal_balance +"
            " a.en_today_deal_balance) / (a.l_total_deal_amount + a.l_today_deal_amount) else 0 end en_avg_price,"
            " b.vc_currency_no, b.c_market_no, %5, 0 en_entrust_deal_ratio,"
            " case when a.l_amount = 0 then 0 else (a.l_total_entrust_amount + a.l_today_entrust_amount) / a.l_amount"
            " end en_totalentrust_ratio,"
            " case when a.l_amount = 0 then 0 else (a.l_total_deal_amount + a.l_today_deal_amount) / a.l_amount end"
            " en_totaldeal_ratio"
            " from %1 a, %2 b where a.l_date = %3 and a.vc_inter_code = b.vc_inter_code"
            " and a.c_amount_balance_flag in ('0','1','2') and a.l_daily_instruction_no = %6"
            " and a.l_index_daily_modify = %7 order by a.vc_inter_code")
            .arg(stock, info)
            .arg(Date)
            .arg(deal, unit)
            .arg(A)
            .arg(B));
    // The ratios are needed as data, since a push rewrites the entrust ratio, but the bar already
    // shows them. The fields are used without a test, so the statement has to keep both.
    dbgdStocks->setColumnHidden(kwqryInstrStocks->FindField(QStringLiteral("EN_TOTALENTRUST_RATIO"))->Index(), true);
    dbgdStocks->setColumnHidden(kwqryInstrStocks->FindField(QStringLiteral("EN_TOTALDEAL_RATIO"))->Index(), true);
}

// The deal ratio is delivered in percent: 250 of 1000 shares give 25. Its field name is also the
// sign by which PaintBar recognises an entrust grid, so it must not be renamed. The join to the
// instruction's securities keeps lines with balance flags '0' to '2', and entrusts with launch
// flag '9' are left out.
void TfrmInstrMgnt::QueryEntrusts(int A, int B, int Date)
{
    const QString ent = FHistory ? QStringLiteral("thisentrusts") : QStringLiteral("tentrusts");
    const QString info = FHistory ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const QString stock = FHistory ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    OpenDetail(
        kwqryInstrEntrust,
        QStringLiteral("select a.l_fund_id, a.l_asset_id, a.c_entrust_status, a.c_launch_flag, '0' c_fair_flag,"
                       " a.l_entrust_serial_no, a.vc_inter_code, b.vc_report_code, b.vc_stock_name, a.c_entrust_direction,"
                       " b.vc_currency_no, b.c_market_no, a.c_price_type, a.en_entrust_price, a.l_entrust_amount,"
                       " a.l_entrust_time, nvl(a.l_deal_amount, 0) l_total_deal_amount,"
                       " case when a.l_entrust_amount = 0 then 0 else nvl(a.l_deal_amount, 0) / a.l_entrust_amount * 100 end"
                       " EN_DEAL_RATIO, nvl(a.en_deal_balance, 0) en_total_deal_balance, 0 en_entrust_deal_ratio,"
                       " a.vc_revoke_cause"
                       " from %1 a, %2 b, %3 c where a.l_date = %4 and a.vc_inter_code = b.vc_inter_code"
                       " and a.l_daily_instruction_no = %5 and a.l_index_daily_modify = %6 and a.c_launch_flag <> '9'"
                       " and c.l_daily_instruction_no = a.l_daily_instruction_no"
                       " and c.l_index_daily_modify = a.l_index_daily_modify and c.vc_inter_code = a.vc_inter_code"
                       " and c.l_fund_id = a.l_fund_id and c.l_basecombi_id = a.l_basecombi_id and c.l_date = a.l_date"
                       " and c.c_amount_balance_flag in ('0','1','2') order by a.l_entrust_serial_no")
            .arg(ent, info, stock)
            .arg(Date)
            .arg(A)
            .arg(B));
    // The fields stay in the dataset for the bar but are not shown as columns. They are hidden
    // after each open because their positions come from the statement.
    for (const char* f : {"C_LAUNCH_FLAG", "C_FAIR_FLAG", "EN_DEAL_RATIO"})
        dbgdEntrust->setColumnHidden(kwqryInstrEntrust->FindField(QString::fromLatin1(f))->Index(), true);
}

// There is no version among the conditions, so the page lists the deals of all versions of the
// instruction on that date. A missing valid mark counts as valid. For stock types '8' and '9' the
// balance is the amount times 100, whatever the price: 10 units give 1000.
void TfrmInstrMgnt::QueryDeals(int A, int Date)
{
    const QString deal = FHistory ? QStringLiteral("thisrealdeal") : QStringLiteral("trealdeal");
    const QString info = FHistory ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    OpenDetail(kwqryInstrDeal,
               QStringLiteral("select a.l_fund_id, a.l_asset_id, a.l_deal_time l_business_time, c.vc_report_code,"
                              " c.vc_stock_name, c.vc_currency_no, a.vc_inter_code, a.c_entrust_direction,"
                              " a.en_deal_price, a.en_deal_amount l_deal_amount, a.l_deal_no l_realdeal_serial_no,"
                              " case when c.c_stock_type in ('8','9') then a.en_deal_amount * 100"
                              " else a.en_deal_amount * a.en_deal_price end en_deal_balance, c.c_market_no"
                              " from %1 a, %2 c where (a.c_valid = '1' or a.c_valid is null)"
                              " and a.vc_inter_code = c.vc_inter_code and a.l_deal_date = %3"
                              " and a.l_daily_instruction_no = %4 order by a.l_deal_no")
                   .arg(deal, info)
                   .arg(Date)
                   .arg(A));
}

void TfrmInstrMgnt::QueryRisks(int A, int B, int Date)
{
    bool history = FHistory;
    // Even when the list shows current data, the hits may already lie in the history tables. This
    // is decided by comparing the date with the business date of the instruction's fund; a fund
    // the cache does not know is treated as history.
    if (!history) {
        TKwDataSet& q = SharedQuery();
        const int fund = FirstValueOf(q, QStringLiteral("select l_fund_id from tinstructionstock where "
                                                        "l_daily_instruction_no = %1 and l_index_daily_modify = %2")
                                             .arg(A)
                                             .arg(B))
                             .toInt();
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(fund);
        history = !f || f->BusinessDate != Date;
    }
    QString show;
    // By default only hits without an entrust number are shown, that is those of the instruction
    // itself. The operator's setting "1" drops that condition, and hits from entrusts appear as
    // well.
    GetOperatorParam(QStringLiteral("Instruction_Param"), QStringLiteral("ShowTradeRisk"), QStringLiteral("0"), show);
    const QString log = history ? QStringLiteral("thisratiolog") : QStringLiteral("tratiolog");
    const QString info = history ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const QString rule = history ? QStringLiteral("thisriskcontrol") : QStringLiteral("triskcontrol");
    const QString entrust = show == QLatin1String("1") ? QString() : QStringLiteral(" and nvl(a.l_entrust_serial_no,0) = 0");
    // A template used twice, with %1 for the field and %2 for its decimals: 3 for the actual value
    // and 2 for the set value. Valve types '1' and '2' are shown in ten-thousands apart from risk
    // types 'K' and 'H', and type '3' as a percentage, so 0.05 becomes 5.
    const QString value = QStringLiteral("case when d.c_valve_type = '1' and c.c_risk_type = 'K' then a.%1"
                                         " when d.c_valve_type = '1' then round(a.%1 / 10000, %2)"
                                         " when d.c_valve_type = '2' and c.c_risk_type = 'H' then round(a.%1, 2)"
                                         " when d.c_valve_type = '2' then round(a.%1 / 10000, %2)"
                                         " when d.c_valve_type = '3' then round(a.%1 * 100, %2) end");
    // The history tables are additionally joined by the log's date, so a hit is described by the
    // security and the rule of its own day. That part sits in mark %10 and is filled last, because
    // arg goes by number and not by place in the text.
    OpenDetail(kwqryRisk,
               QStringLiteral(
                   "select a.l_serial_no, a.c_warn_operation c_risk_operation, a.vc_inter_code, b.vc_report_code,"
                   " b.vc_stock_name, c.vc_risk_name, d.vc_summary, b.vc_currency_no, a.l_date, a.l_time,"
                   " d.c_compare_direction, %1 en_real_value, %2 en_set_value,"
                   " case d.c_layer when '1' then (select f.vc_fund_name from tfundinfo f where f.l_fund_id = a.l_layer_id)"
                   " when '2' then (select s.vc_asset_name from tasset s where s.l_asset_id = a.l_layer_id)"
                   " when '7' then (select f.c_fund_type from tfundinfo f where f.l_fund_id = a.l_layer_id)"
                   " else '' end vc_layer_name, d.c_layer, d.c_control_type"
                   " from %3 a, %4 b, triskdefine c, %5 d where a.l_date = %6%7%10"
                   " and a.vc_inter_code = b.vc_inter_code and a.l_risk_serial_no = d.l_serial_no"
                   " and d.c_risk_type = c.c_risk_type and d.c_subtype = c.c_subtype and a.l_daily_instruction_no = %8"
                   " and a.l_index_daily_modify = %9")
                   .arg(value.arg(QStringLiteral("en_value"), QStringLiteral("3")),
                        value.arg(QStringLiteral("en_setvalue"), QStringLiteral("2")), log, info, rule)
                   .arg(Date)
                   .arg(entrust)
                   .arg(A)
                   .arg(B)
                   .arg(history ? QStringLiteral(" and a.l_date = b.l_date and a.l_date = d.l_date") : QString()));
}

void TfrmInstrMgnt::RefreshInstrFlow(int A, int B, int Date)
{
    // Takes all versions up to the current one: for version 3 the steps of versions 1 to 3 appear
    // in order of time. In history the steps are limited to those from the row's date onwards.
    const QString sql = QStringLiteral(
                            "select a.l_date, a.l_serial_no, a.l_time, a.l_daily_instruction_no, a.l_index_daily_modify,"
                            " a.l_instruction_no, a.l_index_modify_instruction, a.l_instruction_flag, a.l_transact_operator,"
                            " a.l_operator_no, a.vc_refuse_reason from %1 a where a.l_daily_instruction_no = %2"
                            " and a.l_index_daily_modify <= %3%4 order by l_date, l_time, l_serial_no")
                            .arg(FHistory ? QStringLiteral("thisinstructionflow") : QStringLiteral("tinstructionflow"))
                            .arg(A)
                            .arg(B)
                            .arg(FHistory ? QStringLiteral(" and a.l_date >= %1").arg(Date) : QString());
    WriteDebugLog(QStringLiteral("指令流程[RefreshInstrFlow]") + sql);
    OpenDetail(kwqryInstrFlow, sql);
    // These two fields have titles of their own but start hidden, and each new open hides them
    // again.
    for (const char* f : {"L_INSTRUCTION_NO", "L_INDEX_MODIFY_INSTRUCTION"})
        dbgdInstrFlow->setColumnHidden(kwqryInstrFlow->FindField(QString::fromLatin1(f))->Index(), true);
}

void TfrmInstrMgnt::RefreshApproveFlow(int A, int B, int Date)
{
    // The control type is selected twice, the second time as c_unit, so that one code can fill two
    // columns with different texts. The upper limit is fetched for the interval that DisplayText
    // writes into the lower limit's column. The order groups the steps by account, direction and
    // control type, each group by its sequence.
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
            .arg(FHistory ? QStringLiteral("thisinstructionapprove") : QStringLiteral("tinstructionapprove"))
            .arg(Date)
            .arg(A)
            .arg(B);
    WriteDebugLog(QStringLiteral("[RefreshApproveFlow]流程审批:") + sql);
    OpenDetail(kwqryApproveFlow, sql);
    // Hidden here because they serve only as keys or for texts in other columns. Each field is
    // tested first, so the list may name one that the statement does not bring.
    for (const char* f : {"EN_APPROVE_UPPER", "L_SERIAL_NO", "L_DATE", "L_TIME", "L_DAILY_INSTRUCTION_NO",
                          "L_INDEX_DAILY_MODIFY", "VC_APPROVE_POSTIL"})
        if (TKwField* field = kwqryApproveFlow->FindField(QString::fromLatin1(f)))
            dbgApproveFlow->setColumnHidden(field->Index(), true);
}

// ---------------------------------------------------------------- display texts

QString TfrmInstrMgnt::DisplayText(TKwDataSet* Ds, int Row, const QString& FieldName) const
{
    // Turns a stored value into the text of its cell. The dataset is asked first because one field
    // name can mean different things: C_CONTROL_TYPE has one set of texts on the approval page and
    // another on the risk page. Within a dataset the first matching field decides, and a field
    // without a rule shows its stored value.
    const QString f = FieldName.toUpper();
    const QString v = TextOf(Ds, Row, FieldName);
    const bool list = Ds == kwqryInstrInfo;
    const QString market = TextOf(Ds, Row, QStringLiteral("C_MARKET_NO"));
    if (list) {
        // The status texts stand behind cells that the delegate draws as icons, so they serve
        // where the text itself is read.
        if (IsField(f, "VC_SUBSCRIBE"))
            return v == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
        if (IsField(f, "C_INSTRUCTION_STATUS"))
            return v == QLatin1String("1") ? QStringLiteral("有效") : QStringLiteral("无效");
        if (IsField(f, "C_ENTRUST_EXECUTE_STATUS") || IsField(f, "C_DEAL_EXECUTE_STATUS"))
            return IconText("1001", v);
        if (IsField(f, "L_ASSET_ID"))
            return CombiAssetName(TextOf(Ds, Row, QStringLiteral("L_BASECOMBI_ID")));
        if (IsField(f, "C_MARKET_NO"))
            return MarketName(v, TNameFallback::Code);
        // A price of -1 marks an instruction whose securities have different prices.
        if (IsField(f, "EN_PRICE1"))
            return v == QLatin1String("-1") ? QStringLiteral("混合") : PriceText(Ds, Row, v, "#,##0.000");
        if (IsField(f, "L_AMOUNT") || IsField(f, "L_TOTAL_ENTRUST_AMOUNT") || IsField(f, "L_TOTAL_DEAL_AMOUNT") ||
            IsField(f, "UNDOENTRUSTAMOUNT") || IsField(f, "UNDODEALAMOUNT"))
            return Mask(v, "#,###");
        if (IsField(f, "EN_BALANCE") || IsField(f, "EN_TOTALENTRUST_BALANCE") || IsField(f, "EN_TOTALDEAL_BALANCE") ||
            IsField(f, "EN_BALANCE1"))
            return Mask(v, "###,##0.00");
        // The list holds shares as fractions, so 0.5 reads "50.00%". An empty value stays empty
        // and does not become zero.
        if (IsField(f, "EN_TOTALENTRUST_RATIO") || IsField(f, "EN_TOTALDEAL_RATIO"))
            return v.isEmpty() ? v : FormatFloatMask(v.toDouble() * 100, u"#,##0.00") + QLatin1Char('%');
        // This column exists for its bar alone, and the number stored in it means nothing to the
        // user.
        if (IsField(f, "EN_ENTRUST_DEAL_RATIO"))
            return QString();
        if (IsField(f, "C_NEXTDAY_TRADE"))
            return v == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
        if (IsField(f, "L_DIRECT_OPERATOR") || IsField(f, "L_OPERATOR_NO"))
            return OperatorName(v, TNameFallback::Nobody);
        if (IsField(f, "L_DIRECT_TIME") || IsField(f, "L_BEGIN_TIME") || IsField(f, "L_END_TIME") ||
            IsField(f, "L_MODIFY_TIME") || IsField(f, "L_CANCEL_TIME"))
            return TimeText(v);
        if (IsField(f, "L_DATE") || IsField(f, "L_DIRECT_DATE") || IsField(f, "L_END_DATE"))
            return FormatIntDayText(v);
        if (IsField(f, "C_DISPENSE_STATUS"))
            return DictText(40310, v);
        if (IsField(f, "C_APPROVE_STATUS"))
            return DictText(40309, v);
        if (IsField(f, "C_PRICE_TYPE"))
            return PriceTypeText(v);
        if (IsField(f, "C_ENTRUST_DIRECTION"))
            return DirectionName(market, v, TNameFallback::Code);
        if (IsField(f, "EN_AVG_PRICE"))
            return AvgDealPriceText(v);
        if (IsField(f, "L_FUND_ID"))
            return FundName(v, TNameFallback::Mixed);
        return v;
    }
    if (Ds == kwqryApproveFlow) {
        const QString type = TextOf(Ds, Row, QStringLiteral("C_CONTROL_TYPE"));
        if (IsField(f, "L_FUND_ID"))
            return FundName(v, TNameFallback::Mixed);
        // The approval statement brings no market, so the direction is named by the market of the
        // list's current row.
        if (IsField(f, "C_ENTRUST_DIRECTION"))
            return DirectionName(RowValue("c_market_no"), v, TNameFallback::Code);
        if (IsField(f, "C_CONTROL_TYPE"))
            return DictText(60135, v);
        if (IsField(f, "C_CONTROL_DIRECTION"))
            return type == QLatin1String("0") ? QString() : DictText(11009, v);
        if (IsField(f, "EN_REAL_VALUE")) {
            // The actual value is scaled to the unit that C_UNIT names beside it: for type "1"
            // 123456 reads "12.3456" in ten-thousands, and for type "2" 0.125 reads "12.5000" in
            // percent.
            if (type == QLatin1String("1"))
                return FormatFloatMask(v.toDouble() / 10000, u"#,##0.0000");
            if (type == QLatin1String("2"))
                return FormatFloatMask(v.toDouble() * 100, u"#,##0.0000");
            return QString();
        }
        if (IsField(f, "C_UNIT"))
            return v == QLatin1String("1")   ? QStringLiteral("万元")
                   : v == QLatin1String("2") ? QStringLiteral("%")
                                             : QString();
        // One cell shows both limits, the lower one included and the upper one not. For type "1"
        // with 50000 and 100000 it reads "[5.0000, 10.0000)". Type "0" has no interval.
        if (IsField(f, "EN_APPROVE_LOWER")) {
            if (type == QLatin1String("0"))
                return QString();
            return QLatin1Char('[') + FormatApproveBound(type, v.toDouble()) + QStringLiteral(", ") +
                   FormatApproveBound(type, ValueOf(Ds, Row, "EN_APPROVE_UPPER")) + QLatin1Char(')');
        }
        // Any result other than "3" and "4" reads as not yet approved, which includes an empty
        // one.
        if (IsField(f, "C_APPROVE_RESULT"))
            return v == QLatin1String("3")   ? QStringLiteral("审批通过")
                   : v == QLatin1String("4") ? QStringLiteral("审批拒绝")
                                             : QStringLiteral("未审批");
        if (IsField(f, "L_APPROVE_OPERATOR"))
            return OperatorName(v, TNameFallback::Nobody);
        if (IsField(f, "L_APPROVE_DATE"))
            return FormatIntDayText(v);
        if (IsField(f, "L_APPROVE_TIME"))
            return TimeText(v);
        return v;
    }
    if (Ds == kwqryInstrFlow) {
        if (IsField(f, "L_DATE"))
            return FormatIntDayText(v);
        if (IsField(f, "L_TIME"))
            return TimeText(v);
        if (IsField(f, "L_TRANSACT_OPERATOR") || IsField(f, "L_OPERATOR_NO"))
            return OperatorName(v, TNameFallback::Nobody);
        if (IsField(f, "L_INSTRUCTION_FLAG"))
            return DictText(40397, v);
        return v;
    }
    if (Ds == kwqryRisk) {
        // The earlier build shows the hit's date, layer, control type and compare direction as stored.
        if (IsEarlierBuild() && (IsField(f, "L_DATE") || IsField(f, "C_CONTROL_TYPE") || IsField(f, "C_LAYER") ||
                                 IsField(f, "C_COMPARE_DIRECTION")))
            return v;
        if (IsField(f, "L_DATE"))
            return FormatIntDayText(v);
        if (IsField(f, "C_RISK_OPERATION"))
            return IconText("1004", v);
        if (IsField(f, "C_CONTROL_TYPE")) {
            static const QHash<QString, QString> m{{QStringLiteral("1"), QStringLiteral("按证券控制")},
                                                   {QStringLiteral("2"), QStringLiteral("按证券类别控制")},
                                                   {QStringLiteral("3"), QStringLiteral("按维度控制")},
                                                   {QStringLiteral("4"), QStringLiteral("股票池类别")}};
            // A control type without an entry gives an empty cell, unlike the look-ups that fall
            // back to the code.
            return m.value(v);
        }
        if (IsField(f, "C_LAYER"))
            return v == QLatin1String("1")   ? QStringLiteral("账户")
                   : v == QLatin1String("2") ? QStringLiteral("单元")
                                             : QString();
        if (IsField(f, "C_COMPARE_DIRECTION"))
            return DictText(11009, v);
        return v;
    }
    // securities, entrusts, deals
    if (IsField(f, "C_ENTRUST_EXECUTE_STATUS") || IsField(f, "C_DEAL_EXECUTE_STATUS"))
        return IconText("1001", v);
    if (IsField(f, "C_ENTRUST_STATUS"))
        return IconText("1002", v);
    // The earlier build names the fund and unit on the securities page only.
    const bool numbersOnly = IsEarlierBuild() && (Ds == kwqryInstrEntrust || Ds == kwqryInstrDeal);
    if (IsField(f, "L_FUND_ID"))
        return numbersOnly ? v : FundName(v, TNameFallback::Mixed);
    if (IsField(f, "L_ASSET_ID"))
        return numbersOnly ? v : AssetName(v, TNameFallback::Nobody);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(market, v, TNameFallback::Code);
    // The entrust page and the others use the same field name with different codes: "1" is a limit
    // price on the securities page and has no entry in the entrust table.
    if (IsField(f, "C_PRICE_TYPE"))
        return Ds == kwqryInstrEntrust ? EntrustPriceTypeText(v) : PriceTypeText(v);
    if (IsField(f, "L_ENTRUST_TIME") || IsField(f, "L_BUSINESS_TIME"))
        return TimeText(v);
    if (IsField(f, "EN_ENTRUST_DEAL_RATIO"))
        return QString();
    if (IsField(f, "EN_PRICE1") || IsField(f, "EN_ENTRUST_PRICE") || IsField(f, "EN_DEAL_PRICE"))
        return PriceText(Ds, Row, v, "###,##0.000");
    if (IsField(f, "EN_AVG_PRICE"))
        return AvgDealPriceText(v);
    // Catches the remaining figures of the securities page by their prefix, so it must stay below
    // the rules for accounts, units and prices, whose names begin the same way; placed higher, an
    // account number would be written as an amount. The base unit is left out because it is a key.
    if (Ds == kwqryInstrStocks &&
        (f.startsWith(QLatin1String("L_")) || f.startsWith(QLatin1String("EN_")) || f.startsWith(QLatin1String("UNDO"))) &&
        !IsField(f, "L_BASECOMBI_ID"))
        return Mask(v, "###,##0.00");
    if (IsField(f, "L_ENTRUST_AMOUNT") || IsField(f, "L_TOTAL_DEAL_AMOUNT") || IsField(f, "L_DEAL_AMOUNT"))
        return Mask(v, "###,##0");
    if (IsField(f, "EN_TOTAL_DEAL_BALANCE") || IsField(f, "EN_DEAL_BALANCE") || IsField(f, "EN_DEAL_RATIO"))
        return Mask(v, "###,##0.00");
    return v;
}

// The hint over an icon cell is its status text; over a revoke cause the cause itself; other
// cells keep the grid's own hint.
QVariant TfrmInstrMgnt::HintText(TKwDataSet* Ds, int Row, const QString& FieldName) const
{
    // Hints can be asked for at any moment the mouse moves, so a dataset that is closed or being
    // changed is left alone.
    if (FBusy || !Ds->Active() || Ds->IsEmpty())
        return QVariant();
    const QString f = FieldName.toUpper();
    if (const char* kind = IconKind(f)) {
        QString key, text;
        orders::GetStatusIconText(QString::fromLatin1(kind), TextOf(Ds, Row, FieldName), key, text);
        return text;
    }
    if (IsField(f, "VC_REVOKE_CAUSE"))
        return TextOf(Ds, Row, FieldName);
    return QVariant();
}

// ---------------------------------------------------------------- pushes

void TfrmInstrMgnt::SetSubscription(const QString& MsgType, const QString& Flag)
{
    QString op, err;
    // Messages are limited to the login operator. Subscribing and unsubscribing build the filter
    // in the same way, so the second call names what the first one registered.
    GetOperatorNo(op);
    if (Flag == QLatin1String("0"))
        sbscrbIns->Subscribe(MsgType, pushes::OperatorFilter(op), err);
    else
        sbscrbIns->Unsubscribe(false, MsgType, pushes::OperatorFilter(op), err);
}

// Adds the figures of a push to the loaded rows, so the list follows the market without a new
// query. The work runs with the filter off and the display held, and the destructor of TFinally
// puts back the filter, the former row and the display.
void TfrmInstrMgnt::sbscrbInsReceive(const QString& MsgType, TBizUnpacker* Body)
{
    if (!kwqryInstrInfo->Active())
        return;
    TKWQuery* list = kwqryInstrInfo;
    const bool stocksShown = pgDetail->ActivePage() == tsStocks && kwqryInstrStocks->Active();
    FBusy = true;
    list->BeginUpdate();
    if (stocksShown)
        kwqryInstrStocks->BeginUpdate();
    // The version belongs to the key, because several versions of one instruction can be in the
    // list at the same time.
    const QString keepNo = list->IsEmpty() ? QString()
                                           : list->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString();
    const QString keepIndex = list->IsEmpty() ? QString()
                                              : list->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).AsString();
    // Filtering again comes first, as a changed status may add or remove rows, and then the former
    // row is looked for. The edits on the detail page do not follow the dataset by themselves, so
    // that page is loaded anew.
    struct TFinally {
        TfrmInstrMgnt* d;
        bool stocks;
        QString no, index;
        ~TFinally()
        {
            try {
                d->ApplyStatusFilter();
            } catch (const std::exception&) {
                // A destructor may not throw: the rows stay as filtered before.
            }
            d->FBusy = false;
            if (!no.isEmpty() && !index.isEmpty())
                d->kwqryInstrInfo->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"),
                                          QVariantList{no.toLongLong(), index.toLongLong()});
            d->kwqryInstrInfo->EndUpdate();
            d->dbgdInstrInfo->viewport()->update();
            if (stocks) {
                d->kwqryInstrStocks->EndUpdate();
                d->dbgdStocks->viewport()->update();
            }
            if (d->pgDetail->ActivePage() == d->tsDetail)
                d->LoadDetailPage();
        }
    } finally{this, stocksShown, keepNo, keepIndex};
    // With the filter on, an instruction the boxes hide could not be located and its figures would
    // fall behind.
    list->SetFiltered(false);
    if (!Body)
        return;
    const auto setF = [list](const char* Field, const QVariant& V) {
        list->FieldByName(QString::fromLatin1(Field)).SetValue(V);
    };
    const auto getF = [list](const char* Field) { return list->FieldByName(QString::fromLatin1(Field)).AsFloat(); };
    for (Body->First(); !Body->IsEOF(); Body->Next()) {
        int no = 0, index = 0;
        double entrustDelta = 0, entrustBalanceDelta = 0;
        bool entrustChange = false;
        int combi = 0;
        QString interCode;
        pushes::TPUSH_INSTRDEAL deal;
        if (MsgType == pushes::kInstrEntrust) {
            pushes::TPUSH_INSTRENTRUST r;
            if (!ReadRowToObject(Body, &r))
                continue;
            no = r.l_daily_instruction_no;
            index = r.l_index_daily_modify;
            combi = r.l_basecombi_id;
            interCode = r.vc_inter_code;
            // Flag "1" is a new entrust and counts in full. Flag "2" is an amended one, of which
            // the difference counts: from 100 shares at 10 to 150 shares worth 1500 the change is
            // 50 shares and 500 in money. With any other flag entrustChange stays false and the
            // row is passed over below.
            if (r.c_modify_flag == QLatin1String("1")) {
                entrustDelta = r.l_amount;
                entrustBalanceDelta = r.en_balance;
                entrustChange = true;
            } else if (r.c_modify_flag == QLatin1String("2")) {
                entrustDelta = r.l_amount - r.l_old_amount;
                entrustBalanceDelta = r.en_balance - r.l_old_amount * r.l_old_price;
                entrustChange = true;
            }
        } else if (MsgType == pushes::kInstrWithdraw) {
            pushes::TPUSH_INSTRWITHDRAW r;
            if (!ReadRowToObject(Body, &r))
                continue;
            no = r.l_daily_instruction_no;
            index = r.l_index_daily_modify;
            combi = r.l_combi_id;
            interCode = r.vc_inter_code;
            // A withdrawal is an entrust with the sign turned: 300 shares at 10 take away 300
            // shares and 3000 in money.
            entrustDelta = -r.l_amount;
            entrustBalanceDelta = -r.l_amount * r.en_price;
            entrustChange = true;
        } else if (MsgType == pushes::kInstrDeal) {
            if (!ReadRowToObject(Body, &deal))
                continue;
            no = deal.l_daily_instruction_no;
            index = deal.l_index_daily_modify;
        } else {
            continue;
        }
        // The push may concern an instruction that the present condition did not load; such a
        // message is dropped and does not add a row.
        if (!list->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"), QVariantList{no, index}))
            continue;
        if (!entrustChange && MsgType != pushes::kInstrDeal)
            continue;
        list->Edit();
        const double amount = getF("L_AMOUNT");
        if (MsgType == pushes::kInstrDeal) {
            // The average is worked out again from the new totals: 100 shares at 10 followed by
            // 300 at 12 give a balance of 4600 over 400 shares, that is 11.5.
            const double dealt = getF("L_TOTAL_DEAL_AMOUNT") + deal.l_deal_amount;
            const double balance = getF("EN_TOTALDEAL_BALANCE") + deal.l_deal_amount * deal.en_deal_price;
            setF("L_TOTAL_DEAL_AMOUNT", dealt);
            setF("EN_TOTALDEAL_BALANCE", balance);
            setF("EN_AVG_PRICE", SafeDivide(balance, dealt, 0));
            setF("UNDODEALAMOUNT", amount - dealt);
            setF("EN_TOTALDEAL_RATIO", SafeDivide(dealt, amount, 0));
            // "1" means nothing dealt, "2" partly and "3" completely. An amount dealt beyond the
            // instructed one also counts as complete.
            setF("C_DEAL_EXECUTE_STATUS", FloatEqual(dealt, 0) ? QStringLiteral("1")
                                          : amount > dealt     ? QStringLiteral("2")
                                                               : QStringLiteral("3"));
        } else {
            // The delta is negative for a withdrawal, so the status below can also go back from
            // complete to partly or to none.
            const double entrusted = getF("L_TOTAL_ENTRUST_AMOUNT") + entrustDelta;
            setF("L_TOTAL_ENTRUST_AMOUNT", entrusted);
            setF("EN_TOTALENTRUST_BALANCE", getF("EN_TOTALENTRUST_BALANCE") + entrustBalanceDelta);
            setF("UNDOENTRUSTAMOUNT", amount - entrusted);
            setF("EN_TOTALENTRUST_RATIO", SafeDivide(entrusted, amount, 0));
            setF("C_ENTRUST_EXECUTE_STATUS", entrusted == 0       ? QStringLiteral("1")
                                             : amount > entrusted ? QStringLiteral("2")
                                                                  : QStringLiteral("3"));
        }
        // Marks the row as changed by a push; the first column of the list has an icon for it.
        setF("VC_SUBSCRIBE", QStringLiteral("1"));
        list->Post();
        if (entrustChange && stocksShown &&
            kwqryInstrStocks->Locate(QStringLiteral("l_basecombi_id;VC_INTER_CODE"), QVariantList{combi, interCode})) {
            TKwDataSet* s = kwqryInstrStocks;
            s->Edit();
            const double sAmount = s->FieldByName(QStringLiteral("L_AMOUNT")).AsFloat();
            const double entrusted = s->FieldByName(QStringLiteral("L_TOTAL_ENTRUST_AMOUNT")).AsFloat() + entrustDelta;
            s->FieldByName(QStringLiteral("L_TOTAL_ENTRUST_AMOUNT")).SetValue(entrusted);
            s->FieldByName(QStringLiteral("EN_TOTALENTRUST_BALANCE"))
                .SetValue(s->FieldByName(QStringLiteral("EN_TOTALENTRUST_BALANCE")).AsFloat() + entrustBalanceDelta);
            s->FieldByName(QStringLiteral("EN_TOTALENTRUST_RATIO")).SetValue(SafeDivide(entrusted, sAmount, 0));
            s->FieldByName(QStringLiteral("UNDOENTRUSTAMOUNT")).SetValue(sAmount - entrusted);
            s->Post();
        }
    }
}

void TfrmInstrMgnt::OnInstructionChanged(const QString& Mode)
{
    // Modify windows report the outcome by mode, and only "5" stands for a change that calls for a
    // new list.
    if (Mode != QLatin1String("5") || !kwqryInstrInfo->Active())
        return;
    FBusy = true;
    kwqryInstrInfo->BeginUpdate();
    kwqryInstrInfo->SetFiltered(false);
    // Runs after the query below has finished or thrown. It sets the filter again and keeps the
    // instruction that is current by then. The flag has to fall before the detail page is loaded,
    // which would otherwise return at once.
    struct TFinally {
        TfrmInstrMgnt* d;
        ~TFinally()
        {
            const QString no = d->kwqryInstrInfo->IsEmpty()
                                   ? QString()
                                   : d->kwqryInstrInfo->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString();
            d->ApplyStatusFilter();
            d->LocateCurrent(no);
            d->FBusy = false;
            d->kwqryInstrInfo->EndUpdate();
            if (d->pgDetail->ActivePage() == d->tsDetail || d->pgDetail->ActivePage() == d->tsStocks)
                d->LoadDetailPage();
        }
    } finally{this};
    FBusy = false;
    btnQueryClick();
    // RunQuery leaves the flag cleared, so it is raised again to cover the filtering and the
    // search in the destructor that follows.
    FBusy = true;
}

}  // namespace instructions::mgnt
