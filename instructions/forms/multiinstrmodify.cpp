/*
 * Lets the operator change the amount, price and tick of the rows of one existing daily
 * instruction and sends the result as a modification or as a risk trial. ModifyMultiInstruction
 * fills the window, loads the rows through QueryInstrStocks and runs it modally. A cell entry goes
 * from the delegate's text editor through the model's Store hook to one of the Set...Text methods,
 * which validate it and rework the dependent fields in the same record edit. Both buttons run
 * CheckModifyRows before SendModify, because the check leaves behind the next-day state the send
 * reads. The methods share the dataset's current row, so the cursor must stand on the right record
 * before a field is read.
 */
#include "instructions/forms/multiinstrmodify.h"

#include "framework/data/query/sqlvalue.h"
#include "instructions/engine/instrformpublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace instructions {

namespace {

// Decodes a GBK string of the cached records into a QString of its own, so the text outlives the
// store reference it was read through. A null pointer gives an empty string.
QString Cached(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// Grid order; the fields after "VC_CURRENCY_NO" are not shown.
constexpr TDataGridColumn kColumns[] = {
    {"C_CHECK", kwfield::ftString, 40, "选"},
    {"C_ENTRUST_EXECUTE_STATUS", kwfield::ftString, 40, "委"},
    {"C_DEAL_EXECUTE_STATUS", kwfield::ftString, 40, "成"},
    {"VC_REPORT_CODE", kwfield::ftString, 40, "证券代码"},
    {"VC_STOCK_NAME", kwfield::ftString, 40, "证券名称"},
    {"L_FUND_ID", kwfield::ftInteger, 0, "账户"},
    {"L_ASSET_ID", kwfield::ftInteger, 0, "单元"},
    {"EN_PRICE1", kwfield::ftFloat, 0, "指令价格"},
    {"L_AMOUNT", kwfield::ftFloat, 0, "指令数量"},
    {"EN_BALANCE", kwfield::ftFloat, 0, "指令金额"},
    {"C_ENTRUST_DIRECTION", kwfield::ftString, 40, "委托方向"},
    {"C_PRICE_TYPE", kwfield::ftString, 40, "价格类型"},
    {"EN_ENTRUST_DEAL_RATIO", kwfield::ftFloat, 0, "成交%委托%"},
    {"L_TOTAL_ENTRUST_AMOUNT", kwfield::ftFloat, 0, "委托数量"},
    {"EN_TOTALENTRUST_BALANCE", kwfield::ftFloat, 0, "委托金额"},
    {"L_TOTAL_DEAL_AMOUNT", kwfield::ftFloat, 0, "成交数量"},
    {"EN_TOTALDEAL_BALANCE", kwfield::ftFloat, 0, "成交金额"},
    {"EN_AVG_PRICE", kwfield::ftFloat, 0, "成交均价"},
    {"UNDOENTRUSTAMOUNT", kwfield::ftFloat, 0, "未委托量"},
    {"UNDODEALAMOUNT", kwfield::ftFloat, 0, "未成交量"},
    {"VC_CURRENCY_NO", kwfield::ftString, 40, "币种"},
    {"VC_INTER_CODE", kwfield::ftString, 40, nullptr, "", 0, false},
    {"L_BASECOMBI_ID", kwfield::ftInteger, 0, nullptr, "", 0, false},
    {"C_MARKET_NO", kwfield::ftString, 40, nullptr, "", 0, false},
    {"EN_PRICE_INIT", kwfield::ftFloat, 0, nullptr, "", 0, false},
};

// The field's column in the opened dataset, whose order is the reply's.
int ColumnIn(const TKwDataSet* DataSet, const char* Field)
{
    // The match ignores case because the select names its fields in lower case and this code asks
    // in upper case. A null dataset or an absent field gives -1, which equals no valid column, so
    // callers can compare without a check of their own.
    const QString name = QString::fromLatin1(Field);
    // The field accessors are called through a non-const pointer; nothing is changed here.
    auto* ds = const_cast<TKwDataSet*>(DataSet);
    for (int i = 0; ds && i < ds->FieldCount(); ++i)
        if (ds->Fields(i).FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Tells whether the code occurs in the set, read as a row of one-letter codes: "T" is in "UT".
// Every string contains the empty one, so without the first test a row lacking a direction would
// belong to every set.
bool In(const QString& Code, const char* Set)
{
    return !Code.isEmpty() && QString::fromLatin1(Set).contains(Code);
}

// Status pictures and the entrusted and dealt shares drawn as a bar.
class TInstrStocksDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Cells take text: the window's rules read it as the operator typed it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The index must come straight from a TKwDataSetModel: the casts below are unchecked, and
        // the index's row is used as the dataset's row. Columns are looked up by name on each
        // paint because their order is that of the reply.
        const int c = index.column();
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        const int top = r.top() + (r.height() - 16) / 2;
        if (c == ColumnIn(static_cast<const TKwDataSetModel*>(index.model())->DataSet(), "C_ENTRUST_EXECUTE_STATUS") ||
            c == ColumnIn(static_cast<const TKwDataSetModel*>(index.model())->DataSet(), "C_DEAL_EXECUTE_STATUS")) {
            // The base class paint is bypassed for pictures, so the selection colour has to be
            // filled in here.
            if (selected)
                p->fillRect(r, QColor(252, 233, 160));
            QString key, text;
            orders::GetStatusIconText(QStringLiteral("1001"), index.data(Qt::EditRole).toString(), key, text);
            if (!key.isEmpty())
                DrawSkinImage(key.toLatin1().constData(), r.left(), top, p);
            return;
        }
        if (c == ColumnIn(static_cast<const TKwDataSetModel*>(index.model())->DataSet(), "EN_ENTRUST_DEAL_RATIO")) {
            const auto* m = static_cast<const TKwDataSetModel*>(index.model());
            // Reads another field of the painted row without moving the dataset's cursor, which
            // painting must not disturb.
            const auto value = [&](const char* f) {
                return m->DataSet()->ValueAt(index.row(), ColumnIn(m->DataSet(), f)).toDouble();
            };
            // Shares of the instructed amount in percent; an amount of 0 gives 0. With 1000
            // instructed, 500 entrusted and 200 dealt, e is 50 and d is 20. In a cell 200 pixels
            // wide the dealt part takes 40 pixels, the part entrusted but not yet dealt 60, and
            // the remaining 100 stay open.
            const double amount = value("L_AMOUNT");
            const double e = orders::DivideOrDefault(0, amount, value("L_TOTAL_ENTRUST_AMOUNT")) * 100;
            const double d = orders::DivideOrDefault(0, amount, value("L_TOTAL_DEAL_AMOUNT")) * 100;
            const int w1 = int(std::lround(d * r.width() / 100));
            // Where the dealt share exceeds the entrusted one the difference is negative; the
            // clamp keeps the middle part from getting a negative width.
            const int w2 = std::max(0, int(std::lround((e - d) * r.width() / 100)));
            StretchDrawSkinImage("png.ins.ratioentr", p, QRect(r.left(), top, w1, 16));
            DrawSkinImageTiled("png.ins.ratiodeal", p, QRect(r.left() + w1, top, w2, 16));
            DrawSkinImageTiled("png.ins.rationone", p, QRect(r.left() + w1 + w2, top, std::max(0, r.width() - w1 - w2), 16));
            p->drawText(QRect(r.left(), r.top(), 25, r.height()), Qt::AlignVCenter,
                        FormatFloatMask(d, u"#,##0") + QLatin1Char('%'));
            p->drawText(QRect(r.right() - 25, r.top(), 25, r.height()), Qt::AlignVCenter,
                        FormatFloatMask(e, u"#,##0") + QLatin1Char('%'));
            return;
        }
        QStyleOptionViewItem o = option;
        if (selected) {
            // Among the selected cells the ones that take an entry stand out: the amount in any
            // case, the price while the model still lets it be edited. The palette is changed on a
            // copy of the option, so other cells are not affected.
            const bool hot = c == ColumnIn(static_cast<const TKwDataSetModel*>(index.model())->DataSet(), "L_AMOUNT") ||
                             (c == ColumnIn(static_cast<const TKwDataSetModel*>(index.model())->DataSet(), "EN_PRICE1") &&
                              index.flags() & Qt::ItemIsEditable);
            o.palette.setColor(QPalette::Highlight, hot ? QColor(247, 99, 49) : QColor(252, 233, 160));
            o.palette.setColor(QPalette::HighlightedText, hot ? QColor(Qt::white) : QColor(Qt::black));
        }
        QStyledItemDelegate::paint(p, o, index);
    }
};

}  // namespace

// Values a row for its balance. A price of 0 or less is replaced by InitialPrice first, and
// accrued interest is added to whichever price was chosen. An amount of 200 at price 0 with an
// initial price of 10.5 gives 2100. A class "3" row whose interest flag is "1", at price 99 with
// interest 1.5 and amount 100, gives 10050. Without a bond record the plain product is used. The
// sign follows the inputs; callers take the absolute value.
double CalcRowBalance(const QString& ClassCode, const QString& InterCode, double Amount, double Price, double InitialPrice)
{
    const double p = FloatLessEqual(Price, 0) ? InitialPrice : Price;
    if (ClassCode == QLatin1String("3")) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(InterCode) : nullptr)
            if (Cached(b->InterestFlag) == QLatin1String("1"))
                return (p + b->Interest) * Amount;
    }
    return Amount * p;
}

// setupUi has to come first: FormCreate fills the trader box and may hide it together with its
// label.
TfrmMultiInstrModify::TfrmMultiInstrModify(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    FormCreate();
}

void TfrmMultiInstrModify::setupUi()
{
    setObjectName(QStringLiteral("frmMultiInstrModify"));
    SetCaption(QStringLiteral("指令修改"));
    auto* outer = new QVBoxLayout(Client());
    PnlMain = new TPanel(Client());
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    auto* main = new QVBoxLayout(PnlMain);
    kwqryInstrStocks = new TKWQuery(this);
    kwqryInstrStocks->setObjectName(QStringLiteral("kwqryInstrStocks"));
    // QueryInstrStocks walks the rows directly after Open, so the request has to be answered by
    // then.
    kwqryInstrStocks->SetSyncReq(true);
    // The fields are declared from the same table that builds the columns, and before the model is
    // made over the dataset.
    for (const TDataGridColumn& c : kColumns)
        kwqryInstrStocks->AddField(QString::fromLatin1(c.field), c.type, c.size);
    dsInstrStocks = new TDataGridModel(kwqryInstrStocks, this);
    SetStocksTexts();
    dbgdStocks = new QTableView(PnlMain);
    dbgdStocks->setObjectName(QStringLiteral("dbgdStocks"));
    InstallColumns(dbgdStocks, dsInstrStocks, kColumns);
    dbgdStocks->setItemDelegate(new TInstrStocksDelegate(dbgdStocks));
    dbgdStocks->setToolTip(QStringLiteral("委:委托执行状态、成:成交执行状态"));
    dbgdStocks->setAlternatingRowColors(true);
    dbgdStocks->setSortingEnabled(true);
    // Qt sends a view's entered signal for mere hovering only with mouse tracking on; the status
    // hints below depend on it.
    dbgdStocks->setMouseTracking(true);
    // Typing on a cell opens the editor at once. Which cells accept it is decided by the model's
    // Editable hook.
    dbgdStocks->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    main->addWidget(dbgdStocks, 1);
    // A status cell's hint is its status text.
    connect(dbgdStocks, &QTableView::entered, this, [this](const QModelIndex& i) {
        if (i.column() != ColumnIn(kwqryInstrStocks, "C_ENTRUST_EXECUTE_STATUS") &&
            i.column() != ColumnIn(kwqryInstrStocks, "C_DEAL_EXECUTE_STATUS"))
            return;
        QString key, text;
        orders::GetStatusIconText(QStringLiteral("1001"), i.data(Qt::EditRole).toString(), key, text);
        QToolTip::showText(QCursor::pos(), text, dbgdStocks);
    });
    pnlBtn = new TPanel(PnlMain);
    pnlBtn->setObjectName(QStringLiteral("pnlBtn"));
    auto* row = new QHBoxLayout(pnlBtn);
    lblOpNo = new QLabel(QStringLiteral("交易员:"), pnlBtn);
    lblOpNo->setObjectName(QStringLiteral("lblOpNo"));
    BcTradeOp1 = new TBcTradeOp(pnlBtn);
    BcTradeOp1->setObjectName(QStringLiteral("BcTradeOp1"));
    BcTradeOp1->SetCaption(QStringLiteral("交易员"));
    lbl1 = new QLabel(QStringLiteral("结束日期:"), pnlBtn);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    kwEndDate = new TKwDateTimePicker(pnlBtn);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    btnRiskCheck = new QPushButton(QStringLiteral("试算风险"), pnlBtn);
    btnRiskCheck->setObjectName(QStringLiteral("btnRiskCheck"));
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBtn);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBtn);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblOpNo, BcTradeOp1, lbl1, kwEndDate})
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{btnRiskCheck, btnOk, btnCancel})
        row->addWidget(w);
    main->addWidget(pnlBtn);
    outer->addWidget(PnlMain);
    SetModalResult(btnCancel, mrCancel);
    // Wraps a button handler so that an exception ends in a message box: Qt does not support
    // exceptions leaving a slot. The cursor is restored after the catch, so a handler that throws
    // a std::exception does not leave the wait cursor behind. New buttons that query or send
    // should be connected through it too.
    const auto guarded = [this](void (TfrmMultiInstrModify::*handler)()) {
        return [this, handler] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
            QApplication::restoreOverrideCursor();
        };
    };
    connect(btnOk, &QPushButton::clicked, this, guarded(&TfrmMultiInstrModify::btnOkClick));
    connect(btnRiskCheck, &QPushButton::clicked, this, guarded(&TfrmMultiInstrModify::btnRiskCheckClick));
    resize(900, 420);
}

void TfrmMultiInstrModify::FormCreate()
{
    // Both dates start at the server's day. CheckModifyRows may move the default end date forward
    // later, while the business date stays and is the day QueryInstrStocks selects by.
    businessDate_ = defaultEndDate_ = orders::GetServerDateNum();
    BcTradeOp1->RefreshItems();
    if (!BcTradeOp1->Items().isEmpty())
        BcTradeOp1->SetItemIndex(0);
    QString me;
    GetOperatorNo(me);
    const QStringList traders = BcTradeOp1->Items();
    // Item 0 is already selected as the fallback, so the search for the operator's own number
    // starts at 1. The number is the part of an item before the first "|". QueryInstrStocks later
    // replaces this choice with the instruction's trader.
    for (int i = 1; i < traders.size(); ++i)
        if (GetSeparatedItem(traders.at(i), 0, QLatin1Char('|')) == me.trimmed())
            BcTradeOp1->SetItemIndex(i);
    // In this mode the window speaks of plans instead of instructions; the messages and titles
    // take the word from noun_. Hiding the trader box has an effect beyond looks: CheckModifyRows
    // then skips the trader's rights and SendModify leaves the trader number unset.
    if (GetCompanyInstructionMode() == 2) {
        noun_ = QStringLiteral("方案");
        lblOpNo->hide();
        BcTradeOp1->hide();
        SetCaption(QStringLiteral("方案修改"));
    }
}

// The grid's texts and edits: entries go through the window's rules.
void TfrmMultiInstrModify::SetStocksTexts()
{
    TDataGridModel* m = dsInstrStocks;
    // The names of the cached ids depend on the id alone.
    m->SetCaptionFields({QStringLiteral("L_FUND_ID"), QStringLiteral("L_ASSET_ID")});
    // The hook answers in three ways: a text is shown as it is, an empty text leaves the cell to
    // the delegate's drawing, and no value hands the cell back to the model's own formatting.
    m->Text = [m](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "L_FUND_ID")) {
            return FundName(Value, TNameFallback::Code);
        }
        if (IsField(Field, "L_ASSET_ID")) {
            return AssetName(Value, TNameFallback::Nobody);
        }
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            return DirectionName(m->Raw(Row, QLatin1StringView("C_MARKET_NO")), Value, TNameFallback::Code);
        }
        if (IsField(Field, "C_PRICE_TYPE"))
            return Value == QLatin1String("5")   ? QStringLiteral("市价")
                   : Value == QLatin1String("1") ? QStringLiteral("限价")
                                                 : Value;
        // Drawn as pictures and a bar.
        if (IsField(Field, "C_ENTRUST_EXECUTE_STATUS") || IsField(Field, "C_DEAL_EXECUTE_STATUS") ||
            IsField(Field, "EN_ENTRUST_DEAL_RATIO"))
            return QString();
        if (IsField(Field, "EN_PRICE1"))
            return FormatFloatMask(Value.toDouble(), u"#,##0.000");
        if (IsField(Field, "L_AMOUNT"))
            return FormatFloatMask(Value.toDouble(), u"###,##0.00");
        if (IsField(Field, "EN_AVG_PRICE"))
            return FormatFloatMask(Value.toDouble(), u"###,##0.0000");
        // The balances and amounts given no format of their own show by their kind.
        return std::nullopt;
    };
    // The price column closes when QueryInstrStocks finds the instruction's price fixed. The flag
    // is read at each call, so it may change after the hook is installed.
    m->Editable = [this](int, const QString& Field) {
        return IsField(Field, "C_CHECK") || IsField(Field, "L_AMOUNT") || (IsField(Field, "EN_PRICE1") && !priceReadOnly_);
    };
    // The window's rules read an entry as the operator typed it over the stored value.
    m->EditValue = [m](int Row, const QString& Field) -> QVariant {
        TKwField* f = m->DataSet()->FindField(Field);
        return f && m->Editable(Row, Field) ? m->DataSet()->ValueAt(Row, f->Index()) : QVariant();
    };
    // The model counts rows from 0 and the dataset's record numbers from 1, hence Row + 1: the
    // grid's first row is record 1. A false return means that the entry was refused and nothing
    // was stored.
    m->Store = [this](int Row, const QString& Field, const QVariant& Value) {
        if (IsField(Field, "L_AMOUNT"))
            return SetAmountText(Row + 1, Value.toString());
        if (IsField(Field, "EN_PRICE1"))
            return SetPriceText(Row + 1, Value.toString());
        return IsField(Field, "C_CHECK") && SetCheckText(Row + 1, Value.toString());
    };
}

// The titles belong to the opened fields.
void TfrmMultiInstrModify::ApplyTitles()
{
    QHeaderView* header = dbgdStocks->horizontalHeader();
    // Moves each column from where the reply put it to its place in kColumns. With the select's
    // order, VC_REPORT_CODE is field 4 and belongs at place 3, so it moves there and pushes
    // VC_INTER_CODE right. Going from left to right matters: a later move does not disturb the
    // places already filled.
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const int c = ColumnIn(kwqryInstrStocks, kColumns[i].field);
        if (c >= 0)
            header->moveSection(header->visualIndex(c), i);
    }
    // In this account mode the query returns -1 for each unit, so the column would carry nothing.
    if (GetCompanyAccountMode() == 1)
        ShowColumn(dbgdStocks, QStringLiteral("L_ASSET_ID"), false);
    // noun_ is set in FormCreate, yet the titles can only be changed now that the opened fields
    // are in place.
    if (noun_ != QStringLiteral("指令")) {
        dsInstrStocks->SetFieldTitle(QStringLiteral("EN_PRICE1"), QStringLiteral("方案价格"));
        dsInstrStocks->SetFieldTitle(QStringLiteral("L_AMOUNT"), QStringLiteral("方案数量"));
        dsInstrStocks->SetFieldTitle(QStringLiteral("EN_BALANCE"), QStringLiteral("方案金额"));
    }
}

void TfrmMultiInstrModify::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Qt sends a show event each time a window is shown again, so the flag limits the set-up to
    // the first one. It runs inside exec, after the rows have been loaded.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TfrmMultiInstrModify::FormShow()
{
    // The hidden controls are also switches: CheckModifyRows and SendModify ask isVisibleTo before
    // using the trader or the end date. With the date picker hidden, SendModify falls back to
    // defaultEndDate_.
    if (GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("0"))
        btnRiskCheck->hide();
    if (GetSysParameter(70014, 0).toInt() == 1) {
        lblOpNo->hide();
        BcTradeOp1->hide();
    }
    if (GetSysParameter(60513, 1).toInt() == 0) {
        lbl1->hide();
        kwEndDate->hide();
    }
}

void TfrmMultiInstrModify::QueryInstrStocks()
{
    nextDay_ = false;
    // Without units three pieces of the statement change together: the unit column becomes -1, and
    // both the tcombi table and its join condition drop out. Leaving out the condition alone would
    // pair each row with every combination. The deal status column shows the entrust status for
    // the listed directions in markets "1" and "2", and the average price of directions "5" and
    // "6" is weighted over the single deals.
    const bool noUnits = GetCompanyAccountMode() == 1;
    // Repo deals of the instruction priced by amount when there are several.
    const QString sql =
        QStringLiteral(
            "select '1' c_check, a.c_entrust_execute_status,"
            " case when instr('12', b.c_market_no) = 0 then a.c_deal_execute_status"
            " when instr('COHpqGoA09SRI', a.c_entrust_direction) > 0 then a.c_entrust_execute_status"
            " else a.c_deal_execute_status end c_deal_execute_status,"
            " a.vc_inter_code, b.vc_report_code, b.vc_stock_name, a.l_fund_id, a.l_basecombi_id, a.c_entrust_direction,"
            " a.c_price_type, a.en_price1, a.en_price1 en_price_init, a.l_amount, a.en_balance,"
            " a.l_total_entrust_amount + a.l_today_entrust_amount l_total_entrust_amount,"
            " a.en_today_entrust_balance + a.en_total_entrust_balance en_totalentrust_balance,"
            " a.l_total_deal_amount + a.l_today_deal_amount l_total_deal_amount,"
            " a.en_total_deal_balance + a.en_today_deal_balance en_totaldeal_balance,"
            " case when a.c_entrust_direction in ('5', '6') then coalesce((select sum(d.en_deal_price * d.l_deal_amount)"
            " / sum(d.l_deal_amount) from trealdeal d where d.l_date = a.l_date and coalesce(d.c_valid, '1') in ('1', '')"
            " and d.l_daily_instruction_no = a.l_daily_instruction_no and d.l_deal_amount <> 0), 0)"
            " when a.l_total_deal_amount + a.l_today_deal_amount > 0 then (a.en_total_deal_balance +"
            " a.en_today_deal_balance) / (a.l_total_deal_amount + a.l_today_deal_amount) else 0 end en_avg_price,"
            " a.l_amount - a.l_total_entrust_amount - a.l_today_entrust_amount undoentrustamount,"
            " a.l_amount - a.l_total_deal_amount - a.l_today_deal_amount undodealamount,"
            " b.vc_currency_no, b.c_market_no, 0 en_entrust_deal_ratio, %1 l_asset_id"
            " from tinstructionstock a, tstockinfo b%2"
            " where a.l_date = :day and a.vc_inter_code = b.vc_inter_code"
            " and a.c_amount_balance_flag in ('0','1','2') and a.l_daily_instruction_no = :no"
            " and a.l_index_daily_modify = :modify%3 order by a.vc_inter_code")
            .arg(noUnits ? QStringLiteral("-1") : QStringLiteral("c.l_asset_id"),
                 noUnits ? QString() : QStringLiteral(", tcombi c"),
                 noUnits ? QString() : QStringLiteral(" and a.l_basecombi_id = c.l_combi_id"));
    // The dataset is closed before its statement is replaced, so this method can also be called
    // again on an open window.
    kwqryInstrStocks->Close();
    SetBoundSql(*kwqryInstrStocks, sql,
                {{QStringLiteral("day"), businessDate_},
                 {QStringLiteral("no"), int(StrToIntNoComma(instructionNo_))},
                 {QStringLiteral("modify"), int(StrToIntNoComma(modifyIndex_))}});
    kwqryInstrStocks->Open();
    ApplyTitles();
    // A row of price 0 is priced at what its balance says, so an amount change keeps its value.
    kwqryInstrStocks->BeginUpdate();
    // A row with price 0, amount 1000 and balance 5000 gets an initial price of 5. If its amount
    // is changed to 2000, CalcRowBalance gives 10000 for a security without accrued interest. An
    // amount of 0 leaves the initial price at 0. Updates are held back during the walk, and First
    // puts the cursor back on the first record.
    for (kwqryInstrStocks->First(); !kwqryInstrStocks->Eof(); kwqryInstrStocks->Next())
        if (FloatEqual(FieldFloat("EN_PRICE_INIT"), 0)) {
            kwqryInstrStocks->Edit();
            kwqryInstrStocks->FieldByName(QStringLiteral("EN_PRICE_INIT"))
                .SetValue(orders::DivideOrDefault(0, FieldFloat("L_AMOUNT"), FieldFloat("EN_BALANCE")));
            kwqryInstrStocks->Post();
        }
    kwqryInstrStocks->First();
    kwqryInstrStocks->EndUpdate();
    // InstrTrader and InstrDealStatus must be set before this method runs, since they are read
    // here once and not watched afterwards.
    BcTradeOp1->SetValue(InstrTrader);
    // The price is locked for the whole grid when the deal status is "3" and the parameter is "2".
    // With any other parameter value, SetPriceText still refuses the single rows whose own deal
    // status is "3".
    const bool priceFixed = InstrDealStatus == QLatin1String("3") &&
                            GetSysParameterText(10121, QStringLiteral("1")) == QLatin1String("2");
    priceReadOnly_ = priceFixed;
}

// Reads the current record, so the caller must have positioned the dataset. Blanks are trimmed
// because the results are compared with exact codes such as "1", which a padded column value would
// never equal.
QString TfrmMultiInstrModify::FieldText(const char* Name) const
{
    return kwqryInstrStocks->FieldByName(QString::fromLatin1(Name)).AsString().trimmed();
}

double TfrmMultiInstrModify::FieldFloat(const char* Name) const
{
    return kwqryInstrStocks->FieldByName(QString::fromLatin1(Name)).AsFloat();
}

// Validates and stores a typed amount; Row counts from 1. The rows are checked in the order
// finished, not a number, negative, below the entrusted amount, and nothing is written until all
// of these pass. A negative entry is refused without a message.
bool TfrmMultiInstrModify::SetAmountText(int Row, const QString& Text)
{
    kwqryInstrStocks->SetRecNo(Row);
    if (FieldText("C_DEAL_EXECUTE_STATUS") == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("当前") + noun_ + QStringLiteral("已成交完成，不能进行") + noun_ +
                       QStringLiteral("修改操作！"));
        return false;
    }
    bool number = false;
    // Thousands separators are removed first, so "1,250" reads as 1250. Empty text does not
    // convert and gets the message.
    const double typed = RemoveCommas(Text).trimmed().toDouble(&number);
    if (!number) {
        ShowMessageBox(QStringLiteral("请输入正确的") + noun_ + QStringLiteral("数量！"));
        return false;
    }
    if (typed < 0)
        return false;
    // The floor of 1 keeps the division below from dividing by zero when no unit is known.
    const int unit = std::max(
        1, orders::GetTradeUnitForDirection(FieldText("VC_INTER_CODE"), FieldText("C_ENTRUST_DIRECTION")));
    // Rounds down to whole trade units: 1250 with a unit of 100 becomes 1200. The comparison with
    // the entrusted amount uses the rounded figure, so typing 550 when 550 are already entrusted
    // gives 500 and is refused. A rounded amount equal to the entrusted one passes.
    const double amount = std::trunc(typed / unit) * unit;
    if (FloatLess(amount, FieldFloat("L_TOTAL_ENTRUST_AMOUNT"))) {
        ShowMessageBox(noun_ + QStringLiteral("数量需要大于已委托数量，请重新修改！"));
        return false;
    }
    // The old amount is read before the edit starts because AmountChanged puts it back when the
    // new one is too large. The dependent figures are reworked before Post, so amount and balance
    // reach the record together.
    const double old = FieldFloat("L_AMOUNT");
    kwqryInstrStocks->Edit();
    kwqryInstrStocks->FieldByName(QStringLiteral("L_AMOUNT")).SetValue(amount);
    AmountChanged(old);
    kwqryInstrStocks->Post();
    return true;
}

// Expects the record to be in edit mode with the new amount already set, and leaves posting to the
// caller.
void TfrmMultiInstrModify::AmountChanged(double Old)
{
    try {
        const double amount = FieldFloat("L_AMOUNT");
        // At the limit or above, the old amount returns and the balance is left alone, as it still
        // belongs to that amount.
        if (FloatGreaterEqual(amount, 1e12)) {
            ShowMessageBox(QStringLiteral("指令数量必须小于1,000,000,000,000！"));
            kwqryInstrStocks->FieldByName(QStringLiteral("L_AMOUNT")).SetValue(Old);
            return;
        }
        QString classCode;
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks->GetStock(FieldText("VC_INTER_CODE")))
                classCode = Cached(s->AssetClass);
        }
        kwqryInstrStocks->FieldByName(QStringLiteral("EN_BALANCE"))
            .SetValue(std::fabs(CalcRowBalance(classCode, FieldText("VC_INTER_CODE"), amount, FieldFloat("EN_PRICE1"),
                                               FieldFloat("EN_PRICE_INIT"))));
        kwqryInstrStocks->FieldByName(QStringLiteral("UNDOENTRUSTAMOUNT"))
            .SetValue(amount - FieldFloat("L_TOTAL_ENTRUST_AMOUNT"));
    } catch (const std::exception&) {
        // a figure that cannot be worked out stays as it was
    }
}

// A row can be unticked only while its entrust status is "1"; ticking it again is not restricted.
// The tick decides through RowWithAmount whether the row is checked and sent.
bool TfrmMultiInstrModify::SetCheckText(int Row, const QString& Text)
{
    kwqryInstrStocks->SetRecNo(Row);
    if (Text == QLatin1String("0") && FieldText("C_ENTRUST_EXECUTE_STATUS") != QLatin1String("1")) {
        ShowMessageBox(QStringLiteral("当前") + noun_ + QStringLiteral("已有委托数据，不能撤销！"));
        return false;
    }
    kwqryInstrStocks->Edit();
    kwqryInstrStocks->FieldByName(QStringLiteral("C_CHECK")).SetValue(Text);
    kwqryInstrStocks->Post();
    return true;
}

// Validates and stores a typed price; Row counts from 1. A price of 0 is a valid entry and stands
// for a market order, unless the security's price mode is "1". Refusals leave the record
// untouched.
bool TfrmMultiInstrModify::SetPriceText(int Row, const QString& Text)
{
    kwqryInstrStocks->SetRecNo(Row);
    if (FieldText("C_DEAL_EXECUTE_STATUS") == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("当前") + noun_ + QStringLiteral("已成交完成，不能进行") + noun_ +
                       QStringLiteral("修改操作！"));
        return false;
    }
    const QString dir = FieldText("C_ENTRUST_DIRECTION");
    // Null means that the direction allows a price change; otherwise the text becomes the start of
    // the message.
    const char* refused = In(dir, "UT")               ? "债券质押类业务不能修改"
                          : dir == QLatin1String("A") ? "债转股业务不能修改"
                          : dir == QLatin1String("B") ? "债回售业务不能修改"
                                                      : nullptr;
    if (refused) {
        ShowMessageBox(QString::fromUtf8(refused) + noun_ + QStringLiteral("价格"));
        return false;
    }
    bool number = false;
    const double p = RemoveCommas(Text).trimmed().toDouble(&number);
    if (!number) {
        ShowMessageBox(QStringLiteral("请输入正确的") + noun_ + QStringLiteral("价格！"));
        return false;
    }
    if (p < 0)
        return false;
    // The cached values are copied out inside the block, so the store reference is gone before a
    // message box can open. For an unknown security the limits stay 0, which the tests below read
    // as no limit.
    QString classCode, priceMode, stockType;
    double up = 0, down = 0, ref = 0;
    const QString code = FieldText("VC_INTER_CODE");
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStock(code)) {
            classCode = Cached(s->AssetClass);
            priceMode = Cached(s->PriceMode);
            stockType = Cached(s->StockType);
            up = s->UpLimitPrice;
            down = s->DownLimitPrice;
            // The reference price serves to look up the price step; without one the last price
            // stands in.
            ref = s->RefPrice > 0 ? s->RefPrice : s->LastPrice;
        }
    }
    if (FloatGreater(p, 0) && classCode != QLatin1String("6")) {
        double tick = 0;
        {
            TMemStoreRef<IPriceInterval> ticks("Priceinterval");
            tick = ticks->GetPriceStep(FieldText("C_MARKET_NO"), stockType, ref, 0);
        }
        const bool ask = GetSysParameterText(10124, QStringLiteral("1")) == QLatin1String("1");
        // Handles a price outside the limits and returns true only if the operator was asked and
        // agreed. Depending on the parameter it asks or refuses outright. The price step serves
        // here merely to show the limit with matching decimals.
        const auto limit = [&](double Limit, const char* Question, const char* Refusal) {
            const QString shown = orders::FormatWithSameDecimals(tick, Limit);
            if (ask)
                return ShowYesNoBox(2, noun_ + QString::fromUtf8(Question).arg(shown));
            ShowMessageBox(noun_ + QString::fromUtf8(Refusal).arg(shown));
            return false;
        };
        // With limits of 9.00 and 11.00, a price of 8.99 meets the lower question and 11.01 the
        // upper one, while 9.00 and 11.00 themselves pass.
        if (FloatGreater(down, 0) && FloatGreater(down, p)) {
            if (!limit(down, "价格已经低于跌停价格[%1],是否继续？", "价格不得低于跌停价格[%1]"))
                return false;
        } else if (FloatGreater(up, 0) && FloatGreater(p, up)) {
            if (!limit(up, "价格已经超过涨停价格[%1],是否继续？", "价格不得超过涨停价格[%1]"))
                return false;
        }
    } else if (priceMode == QLatin1String("1") && FloatLessEqual(p, 0)) {
        ShowMessageBox(QStringLiteral("当前") + noun_ + QStringLiteral("证券的价格模式为固定价格,\r\n不允许下达市价") +
                       noun_ + QStringLiteral("，请输入价格。"));
        return false;
    }
    // Runs after the limit questions, so a price the operator has agreed to can still be refused
    // for not fitting the price step.
    if (!orders::IsPriceTickValid(code, p)) {
        ShowMessageBox(noun_ + QStringLiteral("价格必须为最小价差的整数倍！"));
        return false;
    }
    kwqryInstrStocks->Edit();
    kwqryInstrStocks->FieldByName(QStringLiteral("EN_PRICE1")).SetValue(p);
    PriceChanged();
    kwqryInstrStocks->Post();
    return true;
}

// Expects the record in edit mode with the new price set. The price type follows the price: 0
// gives "5", anything else "1". At price 0 the balance is worked out with the initial price
// instead of dropping to 0.
void TfrmMultiInstrModify::PriceChanged()
{
    try {
        const double p = FieldFloat("EN_PRICE1");
        kwqryInstrStocks->FieldByName(QStringLiteral("C_PRICE_TYPE"))
            .SetValue(FloatEqual(p, 0) ? QStringLiteral("5") : QStringLiteral("1"));
        QString classCode;
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks->GetStock(FieldText("VC_INTER_CODE")))
                classCode = Cached(s->AssetClass);
        }
        kwqryInstrStocks->FieldByName(QStringLiteral("EN_BALANCE"))
            .SetValue(std::fabs(CalcRowBalance(classCode, FieldText("VC_INTER_CODE"), FieldFloat("L_AMOUNT"), p,
                                               FieldFloat("EN_PRICE_INIT"))));
    } catch (const std::exception&) {
        // a figure that cannot be worked out stays as it was
    }
}

// The one test of which rows take part, used by both CheckModifyRows and SendModify. Keeping it
// shared ensures that the rows sent are the rows that were checked.
bool TfrmMultiInstrModify::RowWithAmount() const
{
    return FieldText("C_CHECK") == QLatin1String("1") && FloatGreater(FieldFloat("L_AMOUNT"), 0);
}

// Uses the same lookup and fallback as the grid's text hook, so a message names the account as the
// grid shows it.
QString TfrmMultiInstrModify::FundText(int FundId) const
{
    return FundName(QString::number(FundId), TNameFallback::Code);
}

QString TfrmMultiInstrModify::AssetText(int AssetId) const
{
    return AssetName(QString::number(AssetId), TNameFallback::Nobody);
}

void TfrmMultiInstrModify::btnOkClick()
{
    if (!kwqryInstrStocks->Active() || kwqryInstrStocks->IsEmpty())
        return;
    judgeBalance_ = judgeAmount_ = QStringLiteral("1");
    if (CheckModifyRows())
        SendModify(false);
}

void TfrmMultiInstrModify::btnRiskCheckClick()
{
    if (!kwqryInstrStocks->Active() || kwqryInstrStocks->IsEmpty())
        return;
    if (RunRiskTrial())
        ShowMessageBox(QStringLiteral("试算风险通过，可以下达") + noun_);
}

// The order matters: a failed check stops the trial before anything is sent, and a passed one has
// set the next-day state SendModify uses. A passing trial leaves the window open for the real
// modification.
bool TfrmMultiInstrModify::RunRiskTrial()
{
    return CheckModifyRows() && SendModify(true);
}

// Checks the ticked rows with an amount, then the trader's rights, and settles whether the
// modification counts for the next trading day. The first refused row ends the walk and stays the
// current record. Besides its verdict it sets nextDay_ and, for a closed market day,
// defaultEndDate_.
bool TfrmMultiInstrModify::CheckModifyRows()
{
    TKwDataSet* ds = kwqryInstrStocks;
    if (!ds->Active() || ds->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选择账户"));
        return false;
    }
    ds->BeginUpdate();
    // Several returns lie inside the loop; the destructor ends the held-back updates on each of
    // them, so the grid cannot stay frozen after a refusal.
    struct TEnd {
        TKwDataSet* d;
        ~TEnd() { d->EndUpdate(); }
    } end{ds};
    const int endDate = DateTimeToIntDate(kwEndDate->date());
    const bool endDateShown = kwEndDate->isVisibleTo(this);
    QString assets;
    int lastFund = 0;
    bool any = false;
    // Keeps each account's business date for the length of the walk, so several bond rows of one
    // account cause a single lookup.
    std::map<int, int> fundDates;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (!RowWithAmount())
            continue;
        any = true;
        const int fund = int(FieldFloat("L_FUND_ID"));
        const int asset = int(FieldFloat("L_ASSET_ID"));
        const QString code = FieldText("VC_INTER_CODE");
        const QString dir = FieldText("C_ENTRUST_DIRECTION");
        const QString who = FundText(fund) + QLatin1Char('-') + AssetText(asset);
        assets += QString::number(asset) + QLatin1Char(',');
        lastFund = fund;
        // Every bond row is asked about its end date, not only the first.
        if (orders::GetStockCategory(code) == 2) {
            auto known = fundDates.find(fund);
            if (known == fundDates.end())
                known = fundDates.emplace(fund, GetFundBusinessDate(fund)).first;
            // The question is put for the later of the server's day and the account's own business
            // date.
            const int d = std::max(businessDate_, known->second);
            // Mind the opposite senses: a true answer here stops the modification, while the next
            // two checks stop it with false.
            if (orders::ConfirmBondEndDate(code, d, 1))
                return false;
        }
        if (!orders::HasSameDirectionInstruction(false, fund, int(FieldFloat("L_BASECOMBI_ID")), code, dir,
                                                 QStringLiteral("1"))) {
            ShowMessageBox(who + QStringLiteral("与其他账户存在同向(反向)") + noun_ + QStringLiteral(",被拒绝"));
            return false;
        }
        QString msg;
        if (!orders::CheckTradeUnit(code, dir, msg, std::int64_t(FieldFloat("L_AMOUNT")))) {
            ShowMessageBox(who + noun_ + QStringLiteral("数量") + GetSeparatedItem(msg, 0, QLatin1Char('|')));
            return false;
        }
        int cachedDate = 0;
        {
            TMemStoreRef<IFundInfo> funds("FundInfo");
            if (const RFundinfo* f = funds->GetFund(fund))
                cachedDate = f->BusinessDate;
        }
        // An account missing from the cache leaves cachedDate at 0 and passes. An end date equal
        // to the account's business date is accepted.
        if (endDateShown && cachedDate > endDate) {
            ShowMessageBox(who + noun_ + QStringLiteral("结束日期早于账户业务日期,被拒绝"));
            return false;
        }
    }
    ds->First();
    if (!any) {
        ShowMessageBox(QStringLiteral("请选择有") + noun_ + QStringLiteral("数量的账户"));
        return false;
    }
    bool result = true;
    QString me;
    GetOperatorNo(me);
    const QString trader = BcTradeOp1->GetValue();
    // No trader chosen (an instruction not yet dispensed) has nobody's rights to check.
    if (!assets.isEmpty() && BcTradeOp1->isVisibleTo(this) && !trader.isEmpty() && trader != me.trimmed() &&
        trader != InstrTrader.trimmed()) {
        QStringList traders;
        orders::GetTradersForAccounts(traders, assets.left(assets.size() - 1), QStringLiteral("2"));
        if (FindDelimitedValue(&traders, trader, 0, QLatin1Char('|')) < 0) {
            ShowMessageBox(QStringLiteral("交易员") + trader + QStringLiteral("缺少相应的账户权限，请先维护好账户权限"));
            result = false;
        }
    }
    const QString market = FieldText("C_MARKET_NO");
    // When the market's day is over, the default end date moves one trading day on. SendModify
    // uses that date only while the date picker is hidden.
    if (orders::IsMarketDayOver(market, lastFund)) {
        nextDay_ = true;
        defaultEndDate_ = AddTradeDays(businessDate_, 1, market, 1);
    } else {
        nextDay_ = false;
    }
    return result;
}

// Builds the modification from three sources: the stored head, the window's controls and the
// participating rows. Trial sends the same records with the last argument set to 1 and skips the
// availability check and the closing of the window. CheckModifyRows has to have passed before.
bool TfrmMultiInstrModify::SendModify(bool Trial)
{
    TKWQuery head;
    head.SetSyncReq(true);
    SetBoundSql(head,
                QStringLiteral("select c_entrust_restrict,c_target_type,vc_summary,c_power_type,en_target_value,  "
                               "vc_summary,c_power_type from tinstruction a where a.l_daily_instruction_no=:no and "
                               "a.l_index_daily_modify=:modify"),
                {{QStringLiteral("no"), int(StrToIntNoComma(instructionNo_))},
                 {QStringLiteral("modify"), int(StrToIntNoComma(modifyIndex_))}});
    head.Open();
    // Availability is checked here only for a real send with company flag "1"; the judge flags
    // then go out as "1". In the other cases both are "0". A shortfall returns before a sequence
    // number is drawn.
    if (orders::GetCompanyFlag() == QLatin1String("1") && !Trial) {
        judgeBalance_ = judgeAmount_ = QStringLiteral("1");
        if (!CheckAvailability())
            return false;
    } else {
        judgeBalance_ = judgeAmount_ = QStringLiteral("0");
    }
    QString me;
    GetOperatorNo(me);
    orders::IN_DAILYMODIFY m;
    m.l_temp_no = orders::GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    m.l_daily_instruction_no = int(StrToIntNoComma(instructionNo_));
    m.l_index_daily_modify = int(StrToIntNoComma(modifyIndex_));
    const auto headText = [&head](const char* f) { return head.FieldByName(QString::fromLatin1(f)).AsString(); };
    // Restriction, target, summary and power type are not editable here, so they are carried over
    // from the stored head. If no head is found, the record keeps its own defaults.
    if (!head.IsEmpty()) {
        m.c_entrust_restrict = headText("c_entrust_restrict");
        m.c_target_type = headText("c_target_type");
        m.en_target_value = head.FieldByName(QStringLiteral("en_target_value")).AsFloat();
        m.vc_summary = headText("vc_summary");
        m.c_power_type = headText("c_power_type");
    }
    m.c_instruction_type = QStringLiteral("3");
    m.l_begin_date = businessDate_;
    m.l_end_date = kwEndDate->isVisibleTo(this) ? DateTimeToIntDate(kwEndDate->date()) : defaultEndDate_;
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* mk = markets->GetMarket(QStringLiteral("1"))) {
            m.l_begin_time = mk->Sessions[0];
            // The end time is the last session entry that is not 0, sought from the back. With
            // entries 930, 1130, 1300, 1500, 0, 0 it stops at 1500. The loop relies on l_end_time
            // still being 0 on entry.
            for (int i = 5; i >= 0 && m.l_end_time == 0; --i)
                m.l_end_time = mk->Sessions[i];
        }
    }
    m.l_settle_speed = 1;
    m.c_instruction_level = QStringLiteral("0");
    m.l_direct_operator = m.l_modify_operator = me.trimmed().toInt();
    m.vc_modify_reason = modifyReason_;
    m.c_busin_class = QStringLiteral("1");
    m.c_judge_availablebalance = judgeBalance_;
    m.c_judge_availableamount = judgeAmount_;
    m.l_group_id = -100;
    if (BcTradeOp1->isVisibleTo(this))
        m.l_operator_no = BcTradeOp1->GetAsInteger();
    // A visible picker means that the operator's date counts, so the next-day mark is set only
    // when the date was derived.
    m.c_nextday_trade = nextDay_ && !kwEndDate->isVisibleTo(this) ? QStringLiteral("1") : QStringLiteral("0");

    std::vector<orders::IN_DAILYSTOCK> stocks;
    TKwDataSet* ds = kwqryInstrStocks;
    ds->BeginUpdate();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (!RowWithAmount())
            continue;
        orders::IN_DAILYSTOCK s;
        s.l_fund_id = int(FieldFloat("L_FUND_ID"));
        s.l_basecombi_id = int(FieldFloat("L_BASECOMBI_ID"));
        s.vc_inter_code = FieldText("VC_INTER_CODE");
        s.c_entrust_direction = FieldText("C_ENTRUST_DIRECTION");
        s.l_amount = FieldFloat("L_AMOUNT");
        s.en_balance = FieldFloat("EN_BALANCE");
        s.en_price1 = FieldFloat("EN_PRICE1");
        // The type is derived from the price again instead of being read from the grid, so price
        // and type agree in rows that were never edited too.
        s.c_price_type = FloatLessEqual(s.en_price1, 0) ? QStringLiteral("5") : QStringLiteral("1");
        s.c_invest_type = QStringLiteral("1");
        s.en_interest = orders::GetBondInterest(s.vc_inter_code);
        s.c_market_no = FieldText("C_MARKET_NO");
        QString classCode;
        {
            TMemStoreRef<IStockInfo> info("StockInfo");
            if (const RStockinfo* st = info->GetStock(s.vc_inter_code))
                classCode = Cached(st->AssetClass);
        }
        // The yield is divided by 100, turning a figure such as 3.5 into 0.035. Other classes keep
        // the field's default.
        if (classCode == QLatin1String("3"))
            s.en_profit_ratio = orders::CalcBondYield(s.vc_inter_code, 0, s.en_price1) / 100;
        stocks.push_back(s);
    }
    ds->First();
    ds->EndUpdate();
    // A single row also names its account and combination in the head. With several rows no single
    // pair would fit, so the head's fields stay as they are.
    if (stocks.size() == 1) {
        m.l_fund_id = stocks.front().l_fund_id;
        m.l_basecombi_id = stocks.front().l_basecombi_id;
    }
    orders::OUT_DAILYMODIFY result;
    const int answer = orders::ModifyDailyInstruction(m, stocks, {}, result, false, 1, Trial ? 1 : 0);
    // Answers 0 and 1 both count as success. Any other leaves the window open with the entries
    // kept, and a message appears only when the reply carries an error code.
    if (answer != 0 && answer != 1) {
        if (result.ErrCode != 0)
            ShowMessageBox(noun_ + QStringLiteral("修改失败:\r\n") + result.ErrMsg);
        return false;
    }
    if (Trial)
        return true;
    // The window is closed before the listener is told, so what the listener opens does not appear
    // behind it. The window object still exists at this point, since exec returns only after this
    // handler has finished. The last argument is the index of the last row: three rows give 2.
    done(mrOk);
    if (OnInstrModified)
        OnInstrModified(ModifiedHead(m), stocks, QStringLiteral("5"), int(stocks.size()) - 1);
    return true;
}

// Describes the dataset's current row, so it must be called during the walk. The five parts have
// to keep the order of the column titles CheckAvailability gives the dialog.
void TfrmMultiInstrModify::AddShortfallRow(QStringList& List, const QString& Text) const
{
    const int fund = int(FieldFloat("L_FUND_ID"));
    const int asset = int(FieldFloat("L_ASSET_ID"));
    List << QString::number(fund) + QLatin1Char('|') + FundText(fund) + QLatin1Char('|') + QString::number(asset) +
                QLatin1Char('|') + AssetText(asset) + QLatin1Char('|') + Text;
}

// Compares each ticked row with what its combination can still sell or pay, collects the
// shortfalls and shows them in one dialog. Any shortfall returns false, whatever the accounts'
// settings say; those settings decide which rows are listed and how the dialog is marked.
bool TfrmMultiInstrModify::CheckAvailability()
{
    TKwDataSet* ds = kwqryInstrStocks;
    judgeBalance_ = judgeAmount_ = QStringLiteral("1");
    QStringList amounts, cash;
    bool hard = false;
    const int no = int(StrToIntNoComma(instructionNo_));
    ds->BeginUpdate();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (FieldText("C_CHECK") != QLatin1String("1"))
            continue;
        const QString code = FieldText("VC_INTER_CODE");
        const QString dir = FieldText("C_ENTRUST_DIRECTION");
        const QString market = FieldText("C_MARKET_NO");
        const int combi = int(FieldFloat("L_BASECOMBI_ID"));
        QString side, reportCode, name, stockPoints, cashPoints;
        {
            TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
            side = orders::DirectionSide(dirs->GetDirection(market, dir));
        }
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks->GetStock(code)) {
                reportCode = Cached(s->ReportCode);
                name = Cached(s->Name);
            }
        }
        {
            TMemStoreRef<IFundInfo> funds("FundInfo");
            if (const RFundinfo* f = funds->GetFund(int(FieldFloat("L_FUND_ID")))) {
                stockPoints = Cached(f->StockForbidPoints);
                cashPoints = Cached(f->CashForbidPoints);
            }
        }
        // An account whose points contain "2" makes the result hard. From then on only rows of
        // such accounts are added, while those listed earlier stay. For three short rows with
        // points "1", "2" and "1", the first two are listed and the third is left out.
        const auto shortRow = [&](const QString& Points, QStringList& List, const QString& Line) {
            if (Points.contains(QLatin1Char('2')))
                hard = true;
            if (!hard || Points.contains(QLatin1Char('2')))
                AddShortfallRow(List, Line);
        };
        // This test and the one for cash below complement each other, so each row gets exactly one
        // of them. Side "2" is checked by quantity and the rest by cash, except that "T" and "6"
        // go to cash and "U" and "5" to quantity whatever their side. A change to one condition
        // needs the matching change in the other.
        if (((side == QLatin1String("2") && !In(dir, "T6")) || In(dir, "U5"))) {
            const double avail = orders::GetInstrEnableAmountValue(combi, dir, code, no);
            if (FloatGreater(FieldFloat("L_AMOUNT"), avail))
                shortRow(stockPoints, amounts,
                         QStringLiteral("证券[") + reportCode + QStringLiteral("]") + name + QStringLiteral("指令数量(") +
                             FormatFloatMask(FieldFloat("L_AMOUNT"), u"#,##0") + QStringLiteral(")大于可卖数量(") +
                             FormatFloatMask(avail, u"#,##0") + QStringLiteral(")"));
        }
        if (((side != QLatin1String("2") && !In(dir, "U5")) || In(dir, "T6"))) {
            const double avail = orders::GetInstrEnableBalanceValue(combi, dir, code, no);
            if (FloatGreater(FieldFloat("EN_BALANCE"), avail))
                shortRow(cashPoints, cash,
                         QStringLiteral("指令买入金额(") + FormatFloatMask(FieldFloat("EN_BALANCE"), u"#,##0.00") +
                             QStringLiteral(")大于可用金额(") + FormatFloatMask(avail, u"#,##0.00") + QStringLiteral(")"));
        }
    }
    ds->First();
    ds->EndUpdate();
    QString message;
    // The list starts with the quantity shortfalls; cash rows are appended when both kinds occur
    // and replace the empty list when they stand alone. An empty message therefore means that
    // nothing was short.
    QStringList shown = amounts;
    if (!amounts.isEmpty() && !cash.isEmpty()) {
        message = QStringLiteral("以下单元数量或可用金额不足");
        shown << cash;
    } else if (!amounts.isEmpty()) {
        message = QStringLiteral("以下单元数量不足");
    } else if (!cash.isEmpty()) {
        message = QStringLiteral("以下单元可用金额不足");
        shown = cash;
    }
    if (message.isEmpty())
        return true;
    ShowErrorDlg(message + QStringLiteral("!"),
                 QStringLiteral("账户序号|60^账户名称|80^单元编号|80^单元名称|80^可用信息|250"), shown, hard ? 2 : 1,
                 QString(), 550, QStringLiteral("信息提示"), false, true, QString(), 0);
    return false;
}

// Opens the window for one version of an instruction and returns when it is closed. OnModified is
// called from inside exec, and only after a successful real modification.
void ModifyMultiInstruction(int No, int Index, const QString& Reason, const QString& Trader, const QString& DealStatus,
                            int EndDate, const orders::TInstructionIssuedEvent& OnModified)
{
    TfrmMultiInstrModify window;
    window.SetCallerTag(0);
    window.SetInstructionNo(QString::number(No));
    window.SetModifyIndex(QString::number(Index));
    window.SetModifyReason(Reason);
    window.InstrTrader = Trader;
    // Without a positive end date the picker keeps the date it has.
    if (EndDate > 0)
        window.kwEndDate->setDate(DateFromInt(EndDate));
    // Trader and deal status must be in place before QueryInstrStocks, which selects the trader
    // and decides from the status whether prices are locked.
    window.InstrDealStatus = DealStatus;
    window.OnInstrModified = OnModified;
    window.QueryInstrStocks();
    window.exec();
}

}  // namespace instructions
