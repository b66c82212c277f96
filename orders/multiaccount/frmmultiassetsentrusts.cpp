/*
 * Shows a multi-account portfolio as a tree of accounts, units, cash and securities, marks units
 * under their warning or stop line, and turns edits on the tree into entrusts. Loading fills
 * stops_ and the numbered fields, which the text, colour and mark hooks then read for painting. A
 * typed value passes CheckTypedValue first; RowOrderEdited then makes a security row's order from
 * it, or fills share_ for a group row so that ShareOver can distribute the edit over the rows
 * below. Cash rows, and for a known unit the reserves, are recomputed after that. InternalChange
 * and RecalcBusy are raised around the page's own writes, since the edit and share hooks would
 * otherwise take them for a trader's edits.
 */
#include "orders/multiaccount/frmmultiassetsentrusts.h"

#include "orders/combi/frmsingleentrustmodel.h"
#include "orders/multiaccount/frmsendmangerinfo.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/frmassetscombisetting.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

namespace {

// The destructor saves the grid layout under this key and showEvent restores it from there, so
// changing the text leaves layouts already saved unread.
const QString kLayoutKey = QStringLiteral("frmMultiAssetsEntrusts_DBGridEh1");

// Reads a field's text as a number, with 0 for empty text and for text that is no plain number. "
// 12.5 " gives 12.5, but a text with thousands separators such as "1,234" gives 0, so pass stored
// values here and not formatted ones.
double NumberOf(const QString& T)
{
    bool ok = false;
    const double v = T.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Brings an id held as a floating value to the one text form used as key and in comparisons:
// 1024.0 becomes "1024". Rounding rather than truncating keeps 7.9999999 from turning into "7".
QString IdText(double V)
{
    return QString::number(qint64(std::llround(V)));
}

// Two decimals with thousands separators: 1234.5 is shown as "1,234.50".
QString Money(double V)
{
    return FormatFloatMask(V, QStringLiteral("#,##0.00"));
}

// The unit column's pictures: the delegate draws the grid's cell beside them.
class TUnitMarkDelegate : public QStyledItemDelegate {
public:
    // Link draws the cell itself and Mark maps a visible row number to 0 (no picture), 1 or 2. The
    // mark is asked for on each paint, so it follows changed values without being stored here.
    TUnitMarkDelegate(TKwGridTreeEx* Link, std::function<int(int)> Mark, QObject* parent)
        : QStyledItemDelegate(parent), link_(Link), mark_(std::move(Mark))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Without a Mark function the row counts as unmarked, and the cell is drawn over its full
        // width.
        const int mark = mark_ ? mark_(index.row()) : 0;
        if (mark == 0) {
            link_->DrawColumnCell(p, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        // The picture is 16 by 16 and centred vertically: in a cell 24 high it starts 4 below the
        // top. The text's rectangle is moved 16 to the right by the same measure, so both numbers
        // must change together.
        const QRect icon(o.rect.left(), o.rect.top() + (o.rect.height() - 16) / 2, 16, 16);
        o.rect.adjust(16, 0, 0, 0);
        link_->DrawColumnCell(p, o, index);
        // The strip is filled after the cell is drawn and before the picture, so that neither the
        // row's colour nor a selection shows behind the icon.
        p->fillRect(QRect(option.rect.left(), option.rect.top(), 16, option.rect.height()), option.palette.base());
        DrawSkinImageCentered(mark == 2 ? "png.ins.warn2" : "png.ins.warn1", p, icon);
    }

private:
    TKwGridTreeEx* link_;
    std::function<int(int)> mark_;
};

// "价格类型" offers the price types of the row being edited; the choice writes the type's name
// and its key.
class TPriceTypeDelegate : public QStyledItemDelegate {
public:
    // Items gives the entries for a visible row as "key|name", and Chosen receives the whole entry
    // picked. The delegate itself knows nothing of the tree's rows.
    TPriceTypeDelegate(TKwGridTreeEx* Link, std::function<QStringList(int)> Items,
                       std::function<void(int, const QString&)> Chosen, QObject* parent)
        : QStyledItemDelegate(parent), link_(Link), items_(std::move(Items)), chosen_(std::move(Chosen))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Drawing goes through the grid link, so a column with its own delegate looks like the
        // columns without one.
        link_->DrawColumnCell(p, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cbPriceType"));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->clear();
        // The list shows the part after the bar but carries the whole entry as data: "0|限价" is
        // shown as "限价", while the key "0" stays at hand for setModelData.
        for (const QString& entry : items_(index.row()))
            box->addItem(entry.section(QLatin1Char('|'), 1), entry);
        // A cell text that is not in the list selects the first entry, as findText gives -1.
        // Committing the editor then hands over that first entry.
        box->setCurrentIndex(qMax(0, box->findText(index.data().toString().trimmed())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The model is left alone on purpose of the design: the choice goes to chosen_, which can
        // refuse it and has to write more than the one cell. With an empty list the index is -1
        // and nothing is handed over.
        const auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() >= 0)
            chosen_(index.row(), box->currentData().toString());
    }

private:
    TKwGridTreeEx* link_;
    std::function<QStringList(int)> items_;
    std::function<void(int, const QString&)> chosen_;
};

}  // namespace

// lookups_ is taken once here and passed on to the pricing, sharing and reserve calculations. The
// set-up steps then run in order: widgets and connections, then the column display, then the edit
// hooks on the tree.
TfrmMultiAssetsEntrusts::TfrmMultiAssetsEntrusts(QWidget* owner)
    : TfrmMultiAssetsCombi(owner, TCombiTreeOptions{true}), lookups_(CachePortfolioLookups())
{
    SetUpPage();
    SetUpDisplay();
    SetUpEditing();
}

TfrmMultiAssetsEntrusts::~TfrmMultiAssetsEntrusts()
{
    // Hidden while whole: the grid lays itself out again on hiding and asks this page for its texts.
    hide();
    // The timer is stopped before the layout is saved, so a refresh has no part in taking the page
    // down.
    tmrAutoRefresh->stop();
    SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), kLayoutKey);
}

// Reshapes the window built by the base class into this page: widgets it does not use are hidden,
// a bottom bar is added, and buttons that would act on instructions are connected anew. The
// inherited widgets are kept alive rather than deleted, because code outside this method, such as
// showEvent, goes on using inherited controls.
void TfrmMultiAssetsEntrusts::SetUpPage()
{
    setObjectName(QStringLiteral("frmMultiAssetsEntrusts"));
    SetCaption(QStringLiteral("组合分析"));
    auto* layout = qobject_cast<QVBoxLayout*>(Client()->layout());
    // The set picker and the dimension pickers stay in a hidden top panel.
    pnlTop = new QWidget(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    // Reparenting makes pnlTop the owner of these widgets, and hiding the panel hides them with
    // it, so they need no hide() of their own.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, kwSetPar, bcsets, Panel1, kwsingleinstr}) {
        w->setParent(pnlTop);
        top->addWidget(w);
    }
    pnlTop->hide();
    layout->insertWidget(0, pnlTop);
    // What the instruction window has and this page has not.
    for (QWidget* w : std::initializer_list<QWidget*>{lblOpNo, BcTradeOp1, btnOpNo, lbl1, kwEndDate, btnLockEndDate,
                                                      kwbtnSaveMode, sbmemo, chkIsNextDay})
        w->hide();
    chkIsNextDay->setChecked(false);
    kwbtreset->setText(QStringLiteral("重置"));
    btnOk->setText(QStringLiteral("生成委托"));
    // Here the one-line button enters an entrust, not an instruction.
    kwsingleinstr->setText(QStringLiteral("单笔委托"));
    // Replaces the handler behind the one-line button. The event argument is ignored, because the
    // entrust form starts empty of it; the form lives on the stack and exec() holds the page until
    // it closes.
    OpenSingleInstr = [this](const TInstructionIssuedEvent&) {
        TSingleEntrustModel form(this);
        form.exec();
    };

    auto* bottom = new QHBoxLayout;
    btnOpt = new QToolButton(Client());
    btnOpt->setObjectName(QStringLiteral("btnOpt"));
    btnOpt->setText(QStringLiteral("+/_"));
    chkrightdata = new QCheckBox(QStringLiteral("显示正常"), Client());
    chkrightdata->setObjectName(QStringLiteral("chkrightdata"));
    chkstop1 = new QCheckBox(QStringLiteral("显示触警"), Client());
    chkstop1->setObjectName(QStringLiteral("chkstop1"));
    chkstop2 = new QCheckBox(QStringLiteral("显示止损"), Client());
    chkstop2->setObjectName(QStringLiteral("chkstop2"));
    // The three boxes start checked, so ApplyStopFilter is first asked with every state to be
    // shown. This happens before the connections are made and with setChecked, which does not emit
    // clicked.
    for (QCheckBox* c : {chkrightdata, chkstop1, chkstop2})
        c->setChecked(true);
    auto* refresh = new QWidget(Client());
    refresh->setObjectName(QStringLiteral("pnlRefreshOption"));
    auto* refreshLayout = new QHBoxLayout(refresh);
    refreshLayout->setContentsMargins(0, 0, 0, 0);
    chkAutoRefresh = new QCheckBox(QStringLiteral("自动刷新 频率"), refresh);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    spedtInterval = new QSpinBox(refresh);
    spedtInterval->setObjectName(QStringLiteral("spedtInterval"));
    // The interval is in seconds and may be 0, which the valueChanged handler treats as "no
    // refresh". The box stays disabled until automatic refresh is ticked.
    spedtInterval->setRange(0, 999);
    spedtInterval->setValue(30);
    spedtInterval->setEnabled(false);
    refreshLayout->addWidget(chkAutoRefresh);
    refreshLayout->addWidget(spedtInterval);
    refreshLayout->addWidget(new QLabel(QStringLiteral("秒"), refresh));
    btnExport = new QPushButton(QStringLiteral("导出"), Client());
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnRefesh = new QPushButton(QStringLiteral("查询"), Client());
    btnRefesh->setObjectName(QStringLiteral("btnRefesh"));
    kwsendmsg = new QPushButton(QStringLiteral("发送通知"), Client());
    kwsendmsg->setObjectName(QStringLiteral("kwsendmsg"));
    kwbitfrozenoper = new QPushButton(QStringLiteral("冻结操作员"), Client());
    kwbitfrozenoper->setObjectName(QStringLiteral("kwbitfrozenoper"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnOpt, chkrightdata, chkstop1, chkstop2, refresh, btnExport})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(kwsendmsg);
    bottom->addWidget(kwbitfrozenoper);
    bottom->addWidget(btnRefesh);
    layout->addLayout(bottom);

    tmrAutoRefresh = new QTimer(this);
    // Matches the 30 seconds put into the box above. The box's valueChanged signal is connected
    // later, so its first value would not reach the timer by itself.
    tmrAutoRefresh->setInterval(30000);

    connect(btnRefesh, &QPushButton::clicked, this, [this] { btnRefeshClick(); });
    // "参数定制" keeps this page's own set (type 3), not the instruction window's settings.
    disconnect(sbSetParam, nullptr, this, nullptr);
    connect(sbSetParam, &QToolButton::clicked, this, [this] { sbSetParamClick(); });
    // The trial and the generation send entrusts, not instructions.
    disconnect(btnRiskCheck, nullptr, this, nullptr);
    // The disconnect before this drops whatever was connected from the button to this page.
    // Without it, one click would run the inherited handler as well as this one; the same holds
    // for the settings button and btnOk.
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckPortfolio(); });
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkPortfolio(); });
    connect(btnOpt, &QToolButton::clicked, this, [this] {
        // Folds or unfolds the current row. A row without children, or a closed tree, is left as
        // it is.
        TjwTreeNode* node = KWTreeQry1->Active() ? KWTreeQry1->GetCurrentNode() : nullptr;
        if (node && node->HasChildren())
            KWTreeQry1->SetExpanded(!KWTreeQry1->GetExpanded());
    });
    for (QCheckBox* c : {chkrightdata, chkstop1, chkstop2})
        connect(c, &QCheckBox::clicked, this, [this] { chkrightdataClick(); });
    connect(chkAutoRefresh, &QCheckBox::clicked, this, [this] { chkAutoRefreshClick(); });
    connect(spedtInterval, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        // The new interval also applies to a running timer. A QTimer with interval 0 fires on each
        // pass of the event loop, which is why 0 has to stop it; going from 0 back to, say, 15
        // starts it again if the box is still ticked.
        tmrAutoRefresh->setInterval(v * 1000);
        if (v == 0)
            tmrAutoRefresh->stop();  // an interval of 0 never refreshes
        else if (chkAutoRefresh->isChecked() && !tmrAutoRefresh->isActive())
            tmrAutoRefresh->start();
    });
    connect(tmrAutoRefresh, &QTimer::timeout, this, [this] { tmrAutoRefreshTimer(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    // The two buttons share one dialog and differ in its mode: 2 for sending a notice, 1 for
    // freezing operators.
    connect(kwsendmsg, &QPushButton::clicked, this, [this] { OpenSendManagerInfo(2); });
    connect(kwbitfrozenoper, &QPushButton::clicked, this, [this] { OpenSendManagerInfo(1); });
}

void TfrmMultiAssetsEntrusts::OpenSendManagerInfo(int Mode)
{
    // By account and unit, or in account mode 1 by company or with accounts as the second layer.
    const bool allowed = (DimensionOne() == u"3" && DimensionTwo() == u"8") ||
                         (accountMode_ == 1 && (DimensionOne() == u"1" || DimensionTwo() == u"7"));
    // Outside the allowed layouts, while the page is busy or with an empty tree, the button does
    // nothing and gives no message.
    if (!allowed || Busy() || !KWTreeQry1->Active() || KWTreeQry1->RecordCount() == 0)
        return;
    TfrmSendMangerInfo dialog(nullptr);
    // SetMode can throw. The text is then shown and the dialog is not opened, so it does not
    // appear half prepared.
    try {
        dialog.SetMode(Mode);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return;
    }
    dialog.exec();
}

// Tells whether the first layer is "3" and the second "8", the pair LoadParamSet gives outside
// account mode 1. Here level 1 is an account and level 2 a unit, which the line, mark and profit
// texts rely on.
bool TfrmMultiAssetsEntrusts::UnitLayout() const
{
    return DimensionOne() == u"3" && DimensionTwo() == u"8";
}

// The layouts of account mode 1 that show profit figures. It takes "3" as first layer or "7" as
// second, so it is not the same test as the one in OpenSendManagerInfo, which looks for "1" as
// first layer.
bool TfrmMultiAssetsEntrusts::ModeOneLayout() const
{
    return accountMode_ == 1 && (DimensionOne() == u"3" || DimensionTwo() == u"7");
}

// Translates a row number on the screen into the tree's row. Folding and filtering shift these
// numbers, so the hooks ask anew on each call and keep no row; the result is null for a closed
// tree or a number without a node, and callers must check it.
TTreeRowData* TfrmMultiAssetsEntrusts::RowAt(int VisibleRow)
{
    if (!KWTreeQry1->Active())
        return nullptr;
    TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(VisibleRow);
    return node ? node->RowData : nullptr;
}

// Gives 2 for a value under the stop line, 1 for one under the warning line and 0 otherwise. Units
// are compared with their own lines and accounts with the totals that NumberPortfolioRows sums up;
// other rows and other layouts get 0.
int TfrmMultiAssetsEntrusts::RowMark(TTreeRowData* Row)
{
    if (!Row || !UnitLayout())
        return 0;
    const int level = Level(Row);
    const QString caption = CaptionOf(Row);
    const double value = Num(Row, "en_current_value_currency");
    double warning = 0, stop = 0;
    if (level == 2 && caption != u"资金" && caption != u"证券") {
        warning = Num(Row, "en_stop1");
        stop = Num(Row, "en_stop2");
    } else if (level == 1) {
        warning = Num(Row, "total_warning_value");
        stop = Num(Row, "total_stop_value");
    } else {
        return 0;
    }
    // The stop line is tested first, because a value under it is as a rule under the warning line
    // too. With warning 100 and stop 90, a value of 95 gives 1 and a value of 85 gives 2; exactly
    // 90 is not under the stop line and gives 1.
    if (FloatGreater(stop, value))
        return 2;
    return FloatGreater(warning, value) ? 1 : 0;
}

// Lists the marked rows as "caption=mark", for example "A=2"; rows with mark 0 are left out. The
// row list is read again first, so the result fits the tree as it stands.
QStringList TfrmMultiAssetsEntrusts::MarkedRows()
{
    QStringList out;
    ReadTreeRows();
    for (TTreeRowData* r : TreeRows())
        if (const int m = RowMark(r))
            out << CaptionOf(r) + QLatin1Char('=') + QString::number(m);
    return out;
}

// The field texts of the rows this page shows otherwise.
QString TfrmMultiAssetsEntrusts::FieldText(int VisibleRow, const char* Field, const QString& Stored)
{
    // A row that cannot be found keeps the stored text. The tests below go by field name in lower
    // case, and each field kind returns before the next is looked at, so their order matters where
    // one name occurs twice.
    TTreeRowData* row = RowAt(VisibleRow);
    if (!row)
        return Stored;
    const QByteArray f(Field);
    const int level = Level(row);
    const QString caption = CaptionOf(row);
    const bool unitRow = level == 2 && caption != u"资金" && caption != u"证券";
    // The field's own text: a field with a text handler is not formatted by the grid.
    const auto plain = [&] {
        // The stored text comes back unchanged if it is no number, the field is unknown or it has
        // no format; otherwise the DisplayFormat set in SetUpDisplay is applied here.
        const TjwTreeField* field = F(Field);
        bool ok = false;
        const double v = Stored.trimmed().toDouble(&ok);
        return !ok || !field || field->DisplayFormat.isEmpty() ? Stored : FormatFloatMask(v, field->DisplayFormat);
    };
    if (f == "l_current_amount") {
        if (Stored.isEmpty())
            return Stored;
        // One column holds money for cash rows and pieces for securities: 1500 is shown as
        // "1,500.00" in the first case and "1,500" in the second.
        const bool cash = level == 5 || caption == u"资金";
        return FormatFloatMask(NumberOf(Stored), cash ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
    }
    // Nothing sellable, or a negative figure, is shown as an empty cell instead of 0.
    if (f == "l_enable_amount")
        return NumberOf(Stored) <= 0 ? QString() : FormatFloatMask(NumberOf(Stored), QStringLiteral("#,##0"));
    if (f == "en_target_total_ratio")
        return Stored.isEmpty() ? Stored : Money(NumberOf(Stored));
    if (f == "c_entrust_direction") {
        // An empty direction and the text "CNY" are shown as they are; the others are looked up as
        // a direction name within the row's market.
        if (Stored.isEmpty() || Stored == u"CNY")
            return Stored;
        return DirectionName(Text(row, "c_market_no"), Stored, TNameFallback::Code);
    }
    // Unit and account rows have no price or order value of their own, so these two columns carry
    // their lines instead. A warning line of 800000 reads "预警:800,000.00" in en_price, and the
    // stop line stands in en_instr_value; a line of 0 leaves the cell empty.
    if (UnitLayout() && (f == "en_price" || f == "en_instr_value")) {
        const bool price = f == "en_price";
        double v = 0;
        if (unitRow)
            v = Num(row, price ? "en_stop1" : "en_stop2");
        else if (level == 1)
            v = Num(row, price ? "total_warning_value" : "total_stop_value");
        else
            return plain();
        return v == 0 ? QString() : (price ? QStringLiteral("预警:") : QStringLiteral("止损:")) + Money(v);
    }
    // A unit's lines and initial assets, which its cash rows carry, on the unit row only.
    if (f == "en_stop1" || f == "en_stop2" || f == "en_begin_asset")
        return UnitLayout() && !unitRow ? QString() : plain();
    if (f == "en_real_profit" || f == "en_float_profit") {
        // The computed gain appears on the row that stands for the unit: level 2 in the unit
        // layout, level 1 or 2 in account mode 1, depending on the layer that holds it. Other rows
        // show their stored profit.
        const bool shown = (UnitLayout() && unitRow) || (ModeOneLayout() && DimensionOne() == u"3" && level == 1) ||
                           (ModeOneLayout() && DimensionTwo() == u"7" && level == 2);
        if (!shown)
            return plain();
        // The gain is measured against the initial asset. With 1,000,000 at the start and
        // 1,050,000 now, the first column shows "50,000.00" and the second "5.00%". Without an
        // initial asset there is no base to divide by, so both stay empty.
        const double begin = Num(row, "en_begin_asset");
        if (begin == 0)
            return QString();
        const double gain = Num(row, "en_current_value_currency") - begin;
        return f == "en_real_profit" ? Money(RoundToDigits(gain, 2))
                                     : Money(RoundToDigits(gain / begin * 100, 2)) + QLatin1Char('%');
    }
    return Stored;
}

// Connects the tree and grid to this page's way of showing things: texts, formats, titles,
// colours, sort marks and the two column delegates. Fields the dataset does not have are passed
// over, so a name missing there does no harm here.
void TfrmMultiAssetsEntrusts::SetUpDisplay()
{
    for (const char* n : {"l_current_amount", "l_enable_amount", "en_target_total_ratio", "c_entrust_direction", "en_price",
                          "en_instr_value", "en_real_profit", "en_float_profit", "en_stop1", "en_stop2", "en_begin_asset"}) {
        TjwTreeField* f = F(n);
        if (!f)
            continue;
        const std::string name(n);
        // These are the fields FieldText decides on. A new special case there takes effect only if
        // its field is also in this list, as other fields do not call it.
        f->OnGetText = [this, name](int row, const QString& text) { return FieldText(row, name.c_str(), text); };
    }
    for (const auto& [n, format] :
         std::initializer_list<std::pair<const char*, const char*>>{{"en_current_total_ratio", "#,##0.00"},
                                                                    {"l_instr_amount", "#,##0"},
                                                                    {"en_last_price", "#,##0.000"},
                                                                    {"en_current_value_currency", "#,##0.00"},
                                                                    {"l_enable_buyamount", "#,##0"},
                                                                    {"l_target_amount", "#,##0"},
                                                                    {"en_target_value", "#,##0.00"},
                                                                    {"en_current_value", "#,##0.00"},
                                                                    {"en_target_value_currency", "#,##0.00"},
                                                                    {"l_entrust_amount", "#,##0"},
                                                                    {"l_busin_amount", "#,##0"},
                                                                    {"en_price", "#,##0.000"},
                                                                    {"en_instr_value", "#,##0.00"},
                                                                    {"en_real_profit", "#,##0.00"},
                                                                    {"en_float_profit", "#,##0.00"},
                                                                    {"en_cost_price", "#,##0.000"},
                                                                    {"en_cost_asset_ratio", "#,##0.00"},
                                                                    {"en_accumulate_profit", "#,##0.00"},
                                                                    {"en_target_current_ratio", "#,##0.00"},
                                                                    {"en_stop1", "#,##0.00"},
                                                                    {"en_stop2", "#,##0.00"},
                                                                    {"en_begin_asset", "#,##0.00"}})
        if (TjwTreeField* f = F(n))
            f->DisplayFormat = QString::fromLatin1(format);
    // This page enters entrusts, not instructions.
    for (const auto& [n, title] : std::initializer_list<std::pair<const char*, const char*>>{{"l_instr_amount", "委托数量"},
                                                                                             {"en_price", "委托价格"}})
        if (TjwTreeField* f = F(n))
            f->DisplayLabel = QString::fromUtf8(title);
    // The unit name column is hidden in account mode 1 and shown otherwise.
    if (TjwTreeField* f = F("vc_asset_name"))
        DBGridEh1->setColumnHidden(f->Index, accountMode_ == 1);
    // Colours by row kind; edit cells of security rows stand out when chosen.
    TreeLink()->OnGetCellParams = [this](int r, int column, bool selected, QFont& font, QColor& back, QColor& fore) {
        // The steps below build on one another: colour by row kind, then selection, then red for
        // losses, then the hiding of figures. Moving one of them changes which colour wins.
        TTreeRowData* row = RowAt(r);
        if (!row)
            return;
        const int level = Level(row);
        const QString caption = CaptionOf(row);
        // Cash, security and subject headings are told from accounts and units by their caption,
        // since they can stand at the same level.
        const bool groupOfKind = caption == u"资金" || caption == u"证券" || caption == u"科目";
        if (groupOfKind && level < 4)
            back = QColor(190, 220, 240);
        else if (level == 1)
            back = QColor(146, 219, 234);
        else if (level == 2 || level == 3)
            back = QColor(244, 228, 164);
        if (groupOfKind && level < 4) {
            font.setFamily(QStringLiteral("宋体"));
            font.setBold(true);
        } else if (level <= 3) {
            font.setBold(true);
        }
        const QString name = KWTreeQry1->Fields(column).FieldName.toLower();
        const bool dimensionRow = level == 1 || (level == 2 && !groupOfKind);
        const bool hiddenFigure = IsField(name, "l_instr_amount") || IsField(name, "l_current_amount") ||
                                  IsField(name, "en_target_total_ratio") || IsField(name, "en_current_total_ratio") ||
                                  IsField(name, "en_target_value_currency");
        // A selected cell in one of the four entry columns turns a stronger orange with white text
        // where the row is a security, a level 3 row or the securities heading. This shows where
        // typing is meant to happen.
        if (selected) {
            const bool edit = IsField(name, "en_target_total_ratio") || IsField(name, "l_instr_amount") ||
                              IsField(name, "en_price") || IsField(name, "c_price_type");
            back = edit && (level == 4 || level == 3 || caption == u"证券") ? QColor(247, 99, 49) : QColor(255, 153, 102);
            fore = edit && (level == 4 || level == 3 || caption == u"证券") ? QColor(Qt::white) : QColor(Qt::black);
        }
        // Tested after the selection colours, so a loss stays red in a selected row too. The
        // number is read from the stored field and not from the computed text on display.
        if ((IsField(name, "en_real_profit") || IsField(name, "en_float_profit")) &&
            NumberOf(Text(row, name.toLatin1().constData())) < 0)
            fore = QColor(Qt::red);
        // Text in the background's own colour makes the figure invisible on account and unit rows.
        // It must come last, because it copies the final background, selected or not.
        if (dimensionRow && hiddenFigure)
            fore = back;
    };
    // The flag columns are never sorted by: a click on them or on the order amount drops their marks.
    connect(DBGridEh1, &TKwTreeGrid::TitleClicked, this, [this](int Column) {
        // The column can be outside the tree's fields, and Fields() must not be asked with such a
        // number.
        if (Column < 0 || Column >= KWTreeQry1->FieldCount())
            return;
        const QString name = KWTreeQry1->Fields(Column).FieldName.toUpper();
        if (!IsField(name, "FROZEN_FLAG") && !IsField(name, "SALE_FLAG") && !IsField(name, "SELECT_FLAG") &&
            !IsField(name, "L_INSTR_AMOUNT"))
            return;
        std::vector<TKwTreeGrid::SortMark> marks = DBGridEh1->SortMarks();
        // Marks are removed for the three flag columns alone; a mark on the order amount stays,
        // although a click on it also leads here. Marks of columns outside the field range are
        // kept as well.
        std::erase_if(marks, [this](const TKwTreeGrid::SortMark& m) {
            if (m.Column < 0 || m.Column >= KWTreeQry1->FieldCount())
                return false;
            const QString n = KWTreeQry1->Fields(m.Column).FieldName.toUpper();
            return IsField(n, "FROZEN_FLAG") || IsField(n, "SALE_FLAG") || IsField(n, "SELECT_FLAG");
        });
        DBGridEh1->SetSortMarks(std::move(marks));
    });
    // The view does not take ownership of a column delegate, so the grid is given as its parent
    // and deletes it. Choices are accepted for security rows (level 4) alone, and the row is
    // looked up again at that moment, as the tree can have changed since the list was filled.
    if (TjwTreeField* f = F("c_price_type"))
        DBGridEh1->setItemDelegateForColumn(f->Index, new TPriceTypeDelegate(
                                                          TreeLink(),
                                                          [this](int r) {
                                                              TTreeRowData* row = RowAt(r);
                                                              return row ? PriceTypeList(row) : QStringList();
                                                          },
                                                          [this](int r, const QString& Entry) {
                                                              TTreeRowData* row = RowAt(r);
                                                              if (!row || Level(row) != 4)
                                                                  return;
                                                              PriceTypeChosen(row, Entry);
                                                          },
                                                          DBGridEh1));
    // The warning pictures stand in the vc_stock_name column, where RowMark is asked with the row
    // found for the painted line.
    if (TjwTreeField* f = F("vc_stock_name"))
        DBGridEh1->setItemDelegateForColumn(f->Index,
                                            new TUnitMarkDelegate(
                                                TreeLink(), [this](int r) { return RowMark(RowAt(r)); }, DBGridEh1));
    ArrangeColumns();
}

// Takes an entry "key|name" for a security row. It first checks the unit's cash for a buy, then
// writes name and key, then prices the row at the last price for a market type. False means that
// nothing was written: either the cash was short or the tree refused the name.
bool TfrmMultiAssetsEntrusts::PriceTypeChosen(TTreeRowData* Row, const QString& Entry)
{
    const QString direction = Text(Row, "c_entrust_direction");
    const QString market = Text(Row, "c_market_no");
    // The part before the bar is the key that is looked up, "0" in "0|限价". The lookup fills flag,
    // where "1" stands for a market type.
    QString flag;
    GetDirectionDetailFlag(market, direction, Entry.section(QLatin1Char('|'), 0, 0).trimmed(), flag);
    flag = flag.trimmed();
    const double last = Num(Row, "en_last_price");
    // A buy stays within the unit's cash beside what the row reserves already: a limit type at
    // the row's price, a market type (or no price) at the last price, as typed amounts are checked.
    if (CheckEnableBalance == u"1" && DirectionKind(direction) == u"1") {
        const double price = Num(Row, "en_price");
        const double p = price == 0 || flag == u"1" ? last : price;
        const double reserved = std::max(0.0, Num(Row, "en_instr_value"));
        // The row's own reservation is given back before comparing, or the same order would be
        // counted twice. For 1,000 pieces at 10.00 with 8,000 already reserved, a further 2,000 is
        // needed; with 1,500 free the choice is refused, with 2,000 it passes.
        if (FloatGreater(Num(Row, "l_instr_amount") * p - reserved, Num(Row, "en_cur_enable_balance"))) {
            ShowMessageBox(QStringLiteral("单元可用金额不足"), QStringLiteral("提示"));
            return false;
        }
    }
    // The name goes through the tree, which may refuse it. The key is written after that, so name
    // and key do not drift apart.
    if (!KWTreeQry1->SetNodeFieldValue(F("c_price_type"), Entry.section(QLatin1Char('|'), 1), Row))
        return false;
    const QScopedValueRollback formatting(InternalChange, true);
    SetText(Row, "c_price_type_key", Entry);
    // A market-price type prices the row at the last price; its value and its unit's cash follow.
    static const QStringList kPriced{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4")};
    if (flag == u"1" && kPriced.contains(direction)) {
        SetNum(Row, "en_price", last);
        const double amount = Num(Row, "l_instr_amount");
        // EntrustValue is given the amount without its sign, and the sign is put back in front: a
        // sale of 500 pieces keeps a negative value.
        SetNum(Row, "en_instr_value",
               (amount < 0 ? -1 : 1) * EntrustValue(Text(Row, "c_asset_class"), Text(Row, "vc_inter_code"), last, last,
                                                    std::fabs(amount), lookups_));
        // Passing the unit's number, and not "0", makes the reserves be recounted as well, since
        // this row's value has just changed.
        RecomputeCashRows(IdText(Num(Row, "l_asset_id")));
    }
    return true;
}

// Puts the columns into the page's own order and freezes the leading ones. It works on the
// header's visual positions, so the field indexes used elsewhere stay valid.
void TfrmMultiAssetsEntrusts::ArrangeColumns()
{
    KWTreeQry1->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("维度分类");
    // The tree column gets a width of at least 125; a wider one is kept.
    DBGridEh1->setColumnWidth(0, qMax(125, DBGridEh1->columnWidth(0)));
    // The page's own order after the tree column; what it does not name follows.
    QHeaderView* header = DBGridEh1->header();
    // Position 0 belongs to the tree column. The counter moves on just for fields that exist and
    // were moved, so a missing name leaves no gap, and the test for a visual index above 0 keeps
    // the tree column in its place.
    int at = 1;
    for (const char* n : {"vc_stock_name",
                          "select_flag",
                          "frozen_flag",
                          "sale_flag",
                          "en_current_total_ratio",
                          "en_target_total_ratio",
                          "l_instr_amount",
                          "c_price_type",
                          "c_price_type_key",
                          "en_price",
                          "en_instr_value",
                          "en_current_value_currency",
                          "l_enable_amount",
                          "l_enable_buyamount",
                          "l_current_amount",
                          "en_last_price",
                          "en_real_profit",
                          "en_float_profit",
                          "l_target_amount",
                          "en_target_value",
                          "en_enable_balance",
                          "en_current_value",
                          "c_entrust_direction",
                          "en_target_value_currency",
                          "en_cost_price",
                          "en_cost_asset_ratio",
                          "en_accumulate_profit",
                          "en_target_current_ratio",
                          "vc_group_name",
                          "vc_currency_name",
                          "vc_fund_name",
                          "vc_asset_name",
                          "vc_trade_name_1",
                          "vc_trade_name_4",
                          "vc_report_code",
                          "vc_stocktype_name",
                          "l_entrust_amount",
                          "l_busin_amount",
                          "en_stop1",
                          "en_stop2",
                          "en_begin_asset"})
        if (TjwTreeField* f = F(n); f && header->visualIndex(f->Index) > 0)
            header->moveSection(header->visualIndex(f->Index), at++);
    // The tree, the security and the ticks stay in sight while the figures scroll.
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    // Five is the tree column plus the first four names of the list above: vc_stock_name and the
    // three flags. Whoever changes the start of that list must change this number with it.
    features->FrozenCols = 5;
    features->ApplyFrozenCols();
    FindEditColumns();
}

void TfrmMultiAssetsEntrusts::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);  // the instruction window's first show loads; this page stays empty
    if (shown_)
        return;
    // Set before the work begins, because a message box below runs its own event loop and a
    // further show event must not start the loading a second time.
    shown_ = true;
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), kLayoutKey);
    // The units' names and their warning and stop lines are read whole, not cut by a saved width.
    KeepColumnsFitted(DBGridEh1);
    try {
        // Opens the tree without positions and then the parameter sets. LoadParamSet below reads
        // those sets, so it has to follow; if opening fails, the message is shown and the page
        // goes on.
        OpenEmptyPortfolio();
        OpenPortfolioSets();
    } catch (const std::exception& ex) {
        ShowMessageBox(QString::fromUtf8(ex.what()));
    }
    if (accountMode_ == 1)
        btnExport->hide();
    Memo.clear();
    LoadParamSet();
    // The first layer is chosen, then the second list is refreshed, and the second layer is looked
    // for in it. If the key is not among the entries, the first one is taken.
    SelectKey(bsTradeType1, ParamSet().vc_layer_one);
    bcTradeType2Refresh();
    if (!SelectKey(bcTradeType2, ParamSet().vc_layer_two))
        bcTradeType2->SetItemIndex(0);
    btnclose->click();
}

void TfrmMultiAssetsEntrusts::sbSetParamClick()
{
    // Opens the settings dialog for parameter type 3 with a copy of the rows read so far, then
    // reads the sets again and takes them over. The inner block destroys the dialog before the
    // rows are reopened.
    if (Busy())
        return;
    {
        TfrmAssetsCombiSetting dialog(this);
        dialog.SetParamType(3);
        dialog.kwqrycombi->SetData(kwqrycombi->GetData());
        dialog.exec();
    }
    // The dialog wrote through the back office: its rows are read again.
    try {
        OpenPortfolioSets();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
    // Runs even if the rows could not be read again, so ParamSet() and priceSets_ are rebuilt from
    // whatever kwqrycombi then holds.
    LoadParamSet();
}

void TfrmMultiAssetsEntrusts::OpenPortfolioSets()
{
    OpenParamSets();
}

// Rebuilds the parameter set from scratch: fixed defaults first, then the operator's own row if
// there is one, or else standard sale rules. The layers depend on the account mode alone and are
// not taken from the stored row.
void TfrmMultiAssetsEntrusts::LoadParamSet()
{
    TCOMBIINSTRPARAMSETS& p = MutableParamSet();
    p = TCOMBIINSTRPARAMSETS();
    p.c_default_param = QStringLiteral("1");
    p.c_all_funds = QStringLiteral("1");
    p.vc_layer_one = accountMode_ == 1 ? QStringLiteral("1") : QStringLiteral("3");
    p.vc_layer_two = accountMode_ == 1 ? QStringLiteral("7") : QStringLiteral("8");
    p.c_default_expand = QStringLiteral("1");
    p.c_use_model = QStringLiteral("0");
    p.vc_model_no = QStringLiteral("0");
    p.c_buy_notholdstock = QStringLiteral("0");
    p.c_sale_holdstock = QStringLiteral("0");
    // These switches are held as text, "-1" for on and "0" for off.
    p.c_need_comfirm = GetSecConfirm() ? QStringLiteral("-1") : QStringLiteral("0");
    p.c_success_hint = GetResConfirm() ? QStringLiteral("-1") : QStringLiteral("0");
    // Cleared before the search, so that prices of a set read earlier do not stay in force when no
    // own row is found.
    priceSets_.clear();
    QString company, op;
    GetCompanyNo(company);
    GetOperatorNo(op);
    // Values are cut to the widths the sets are read with.
    const auto t = [this](const char* n, int width) {
        return kwqrycombi->FieldByName(QString::fromLatin1(n)).AsString().trimmed().left(width);
    };
    bool own = false;
    if (kwqrycombi->Active())
        for (kwqrycombi->First(); !kwqrycombi->Eof(); kwqrycombi->Next())
            if (t("vc_param_name", 50) == op.trimmed() && IdText(NumberOf(t("l_company_no", 20))) == company.trimmed()) {
                own = true;
                break;
            }
    if (own) {
        p.l_operator_no = int(NumberOf(t("l_operator_no", 20)));
        p.l_company_no = int(NumberOf(t("l_company_no", 20)));
        p.c_sale_skip_stop = t("c_sale_skip_stop", 5);
        p.c_sale_use_sktype = t("c_sale_use_sktype", 5);
        p.vc_use_stocktypes = t("vc_use_stocktypes", 5);
        p.vc_prices_set = t("vc_prices_set", 2000);
        // The stored price text is parsed once here; RowOrderEdited, FlagEdited, ShareOver and the
        // template methods use the result.
        priceSets_ = ParsePricesSet(p.vc_prices_set);
        p.vc_memo = t("vc_memo", 200);
        Memo = p.vc_memo;  // the page's memo is its set's
    } else {
        p.c_sale_skip_stop = QStringLiteral("1");
        p.c_sale_use_sktype = QStringLiteral("1");
        p.vc_use_stocktypes = QStringLiteral("2,3,4,7");
        p.l_company_no = int(company.trimmed().toLongLong());
        p.l_operator_no = int(op.trimmed().toLongLong());
    }
}

void TfrmMultiAssetsEntrusts::btnRefeshClick()
{
    if (Busy() || !KWTreeQry1->Active())
        return;
    // "查询" is the reset: the edits dropped, the tree's expansion and current row kept.
    kwbtresetClick();
}

void TfrmMultiAssetsEntrusts::QueryPortfolio()
{
    // loading_ is up for the whole load and goes back even if loading throws. The refresh timer
    // looks at it and skips its tick, so one load does not start inside another.
    const QScopedValueRollback loading(loading_, true);
    TfrmMultiAssetsCombi::LoadPositions();
}

void TfrmMultiAssetsEntrusts::OpenEmptyPortfolio()
{
    OpenEmptyPositions();
}

// Refreshes when this page's menu is the active one and nothing else is running. A tick that comes
// at a bad moment is dropped, not kept for later; the next one tries again.
void TfrmMultiAssetsEntrusts::tmrAutoRefreshTimer()
{
    QString menu;
    try {
        GetActiveMenuNo(menu);
    } catch (const std::exception&) {
        return;  // a program that names no active window: never this one
    }
    if (menu.trimmed() != u"5500" || loading_ || Busy() || !KWTreeQry1->Active())
        return;
    btnRefeshClick();
}

// The box ticked starts the timer with the interval shown, turned into milliseconds: 30 becomes
// 30000. With 0 in the box, or the tick removed, the timer stands still.
void TfrmMultiAssetsEntrusts::chkAutoRefreshClick()
{
    const bool on = chkAutoRefresh->isChecked();
    spedtInterval->setEnabled(on);
    if (on && spedtInterval->value() > 0)
        tmrAutoRefresh->start(spedtInterval->value() * 1000);
    else
        tmrAutoRefresh->stop();
}

// Stops the timer but leaves the check box alone, because ResumeRefresh reads from it whether
// refreshing should go on.
void TfrmMultiAssetsEntrusts::StopRefresh()
{
    tmrAutoRefresh->stop();
}

// Counterpart of StopRefresh. The timer begins a full interval anew, and it stays off if the user
// has not ticked the box or the interval is 0.
void TfrmMultiAssetsEntrusts::ResumeRefresh()
{
    if (chkAutoRefresh->isChecked() && spedtInterval->value() > 0)
        tmrAutoRefresh->start(spedtInterval->value() * 1000);
}

// Reads fund, warning line, stop line and initial asset for the listed units into stops_,
// replacing what was there. It has to run before NumberPortfolioRows, which takes the lines from
// stops_ and asks the database for nothing.
void TfrmMultiAssetsEntrusts::UnitsListed(const QString& List)
{
    stops_.clear();
    // The list is "(0,id…)" of the statement's own unit numbers.
    TKWQuery q;
    // The request is made synchronous, since the rows are read in the loop right below.
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_fund_id, l_asset_id, nvl(en_warning_value, 0) en_warning_value, "
                                "nvl(en_stop_value, 0) en_stop_value, nvl(en_begin_asset, 0) en_begin_asset from tasset "
                                "where l_asset_id in ") +
                 List);
    q.Open();
    // The key is the unit number in the form IdText gives, and NumberPortfolioRows looks it up in
    // the same form. Null lines arrive as 0 through nvl.
    for (q.First(); !q.Eof(); q.Next())
        stops_.insert(IdText(q.FieldByName(QStringLiteral("l_asset_id")).AsFloat()),
                      TStopLine{IdText(q.FieldByName(QStringLiteral("l_fund_id")).AsFloat()),
                                q.FieldByName(QStringLiteral("en_warning_value")).AsFloat(),
                                q.FieldByName(QStringLiteral("en_stop_value")).AsFloat(),
                                q.FieldByName(QStringLiteral("en_begin_asset")).AsFloat()});
}

// FormatTreeRows goes first; the page's own figures are then written over the rows it has
// prepared.
void TfrmMultiAssetsEntrusts::NumberTreeLayers()
{
    FormatTreeRows();
    NumberPortfolioRows();
}

// Writes the figures the base class does not know: summed lines on accounts, lines and initial
// asset on a unit's cash rows, buyable amount and free cash on securities. Its writes run with
// InternalChange raised, so they are not checked or shared like typed values, and inside one tree
// update.
void TfrmMultiAssetsEntrusts::NumberPortfolioRows()
{
    const QScopedValueRollback formatting(InternalChange, true);
    KWTreeQry1->BeginUpdate();
    const auto done = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    ReadTreeRows();
    for (TTreeRowData* row : TreeRows()) {
        const QString key = BuildKeyOf(row);
        const int level = Level(row);
        if (level == 1) {
            const QString fund = IdText(Num(row, "l_fund_id"));
            double warning = 0, stop = 0;
            // The account's lines are the sums over its units in stops_: two units with stop lines
            // of 800,000 and 500,000 give 1,300,000. Units without rows on the page count too, if
            // they were listed.
            for (const TStopLine& s : std::as_const(stops_))
                if (s.Fund == fund) {
                    warning += s.Warning;
                    stop += s.Stop;
                }
            SetNum(row, "total_warning_value", warning);
            SetNum(row, "total_stop_value", stop);
        } else if (key.startsWith(u"CURRENCY|")) {
            // Cash rows are recognised by their build key and not by level. The unit's lines are
            // put on them for the unit row to take up; a unit that is not in stops_ gets a default
            // TStopLine.
            const int unit = int(Num(row, "l_asset_id"));
            const TStopLine s = stops_.value(QString::number(unit));
            SetNum(row, "en_begin_asset", s.BeginAsset);
            SetNum(row, "en_stop1", s.Warning);
            SetNum(row, "en_stop2", s.Stop);
        } else if (level == 4) {
            const double balance = Num(row, "en_enable_balance");
            // The price used for the buyable amount comes from PricedWithInterest, which is given
            // the asset class and security besides the last price.
            const double price = PricedWithInterest(Text(row, "c_asset_class"), Text(row, "vc_inter_code"),
                                                    Num(row, "en_last_price"), lookups_);
            SetNum(row, "l_enable_buyamount", BuyableAmount(balance, price, Num(row, "l_buy_unit")));
            // The free cash starts as the whole balance. RecomputeReserves later replaces it, and
            // the buyable amount too, once orders hold part of the cash.
            SetNum(row, "en_cur_enable_balance", balance);
            SetNum(row, "en_begin_asset", 0);  // the unit row shows its cash rows' initial assets
        }
    }
}

void TfrmMultiAssetsEntrusts::chkrightdataClick()
{
    if (Busy() || !KWTreeQry1->Active())
        return;
    KWTreeQry1->BeginUpdate();
    const auto done = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    // The filter deletes nodes from the tree, so a box ticked again needs its units back: closing
    // and opening rebuilds them. The numbering must come before the filter, which compares with
    // the lines written there.
    KWTreeQry1->Close();
    KWTreeQry1->Open();
    NumberTreeLayers();
    ApplyStopFilter();
}

// Removes the level 2 rows whose state is not ticked, then folds the tree and opens the first
// layer so that the units are in view. UnitShown decides from value, lines and the three boxes.
void TfrmMultiAssetsEntrusts::ApplyStopFilter()
{
    if (!KWTreeQry1->Active() || KWTreeQry1->RecordCount() == 0)
        return;
    KWTreeQry1->BeginUpdate();
    const auto done = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    KWTreeQry1->FullExpand(true);
    ReadTreeRows();
    // Nodes are collected first and deleted after the loop, since deleting inside it would take
    // rows away from the list being walked.
    std::vector<TjwTreeNode*> gone;
    for (TTreeRowData* row : TreeRows())
        if (Level(row) == 2 && !UnitShown(Num(row, "en_current_value_currency"), Num(row, "en_stop1"), Num(row, "en_stop2"),
                                          chkrightdata->isChecked(), chkstop1->isChecked(), chkstop2->isChecked()))
            gone.push_back(row->Node);
    for (TjwTreeNode* node : gone)
        KWTreeQry1->DeleteNode(node);
    // The list read before still names the deleted rows, so it is read again before anyone else
    // uses it.
    ReadTreeRows();
    KWTreeQry1->FullCollapse(true);
    for (TjwTreeNode* node : KWTreeQry1->GetRootNode()->Children())
        node->Expand(false);
}

// Copies the balance dataset into plain lines for the reserve calculation. Columns are taken by
// position, four texts and then two numbers, so a change of the dataset's column order has to be
// followed here and in WriteBalanceLines.
std::vector<TBalanceLine> TfrmMultiAssetsEntrusts::BalanceLines() const
{
    std::vector<TBalanceLine> lines;
    for (int l = 0; l < dsAssetMarketBalance->RecordCount(); ++l)
        lines.push_back(
            TBalanceLine{dsAssetMarketBalance->TextAt(l, 0).trimmed(), dsAssetMarketBalance->TextAt(l, 1).trimmed(),
                         dsAssetMarketBalance->TextAt(l, 2).trimmed(), dsAssetMarketBalance->TextAt(l, 3).trimmed(),
                         NumberOf(dsAssetMarketBalance->TextAt(l, 4)), NumberOf(dsAssetMarketBalance->TextAt(l, 5))});
    return lines;
}

void TfrmMultiAssetsEntrusts::WriteBalanceLines(const std::vector<TBalanceLine>& Lines)
{
    // Lines go back by position, so they must come in the order BalanceLines gave them. The
    // shorter of the two lengths ends the loop. Record numbers start at 1 here, while TextAt
    // counts from 0.
    for (int l = 0; l < dsAssetMarketBalance->RecordCount() && size_t(l) < Lines.size(); ++l) {
        dsAssetMarketBalance->SetRecNo(l + 1);
        dsAssetMarketBalance->Edit();
        dsAssetMarketBalance->Fields(5).SetValue(Lines[size_t(l)].Reserve);
        dsAssetMarketBalance->Post();
    }
}

// Gives the price types for a row as "key|name". The delegate's list and the order calculation
// both use it, so what is offered and what is calculated with agree.
QStringList TfrmMultiAssetsEntrusts::PriceTypeList(TTreeRowData* Row)
{
    const QString market = Text(Row, "c_market_no"), direction = Text(Row, "c_entrust_direction");
    TMemStoreRef<IEntrustDirectionDetail> detail("EntrustDirectionDetail");
    QStringList items;
    // A row without a direction is looked up under "4" for asset class "3" and under "2"
    // otherwise. Without a market, or if the store is not there, the list stays empty and the rule
    // below supplies the limit type.
    if (detail.get() && !market.isEmpty())
        detail->FillPriceTypes(items, market,
                               direction.isEmpty()
                                   ? (Text(Row, "c_asset_class") == u"3" ? QStringLiteral("4") : QStringLiteral("2"))
                                   : direction);
    // Directions other than "1" and "2" get the limit type alone, even if the lookup found more.
    // An empty direction keeps the list it got.
    if (items.isEmpty() || (!direction.isEmpty() && direction != u"1" && direction != u"2"))
        items = QStringList{QStringLiteral("0|限价")};
    return items;
}

// Carries out an accepted edit. On a security row it works out direction, price, amounts and
// target figures through ApplyRowOrder and writes them back; on a group row it just prepares
// share_. Kind 4 is an edited ratio, and FlagEdited uses 3 for an amount.
void TfrmMultiAssetsEntrusts::RowOrderEdited(int Kind, double Value, TTreeRowData* Row)
{
    // Both flags make the edit and share hooks return at once for the writes below. The guards end
    // in reverse order, so EndUpdate still runs with the flags raised.
    const QScopedValueRollback formatting(InternalChange, true);
    const QScopedValueRollback calculating(RecalcBusy, true);
    KWTreeQry1->BeginUpdate();
    const auto release = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    // Without a row the tree's current one is meant; with none of either there is nothing to do.
    if (!Row) {
        TjwTreeNode* node = KWTreeQry1->GetCurrentNode();
        Row = node ? node->RowData : nullptr;
    }
    if (!Row)
        return;
    if (Level(Row) < 4) {
        // A group's edit: the tree shares it next, by these figures of the group.
        share_ = TShareAccumulators{};
        // share_ has been cleared by then, so a cash group leaves no figures of an earlier edit
        // behind.
        if (CashNode(Row))
            return;
        if (Kind == 4) {
            share_.Frozen = Num(Row, "en_frozen_balance");
            share_.WeightDone = Num(Row, "en_froble_share");
            share_.WeightTotal = Num(Row, "en_balance_share");
            // A ratio is turned into money: 5 on a total value of 1,000,000 gives a target of
            // 50,000. The weights and the frozen part are therefore taken from the balance fields
            // here, and from the amount fields in the other branch, where the target is the amount
            // itself.
            share_.Target = SafeDivide(Value * Num(Row, "en_total_value"), 100, 0);
        } else {
            share_.Frozen = Num(Row, "en_frozen_amount");
            share_.WeightDone = Num(Row, "en_froamt_share");
            share_.WeightTotal = Num(Row, "en_amount_share");
            share_.Target = Value;
        }
        return;
    }
    // The calculation works on a plain copy and does not touch the tree, so an order that
    // ApplyRowOrder rejects leaves the row unchanged.
    TPortfolioOrderRow r;
    r.Layer = Level(Row);
    r.InterCode = Text(Row, "vc_inter_code");
    r.AssetClass = Text(Row, "c_asset_class");
    r.Market = Text(Row, "c_market_no");
    r.StockType = Text(Row, "c_stock_type");
    r.Direction = Text(Row, "c_entrust_direction");
    r.PriceType = Text(Row, "c_price_type");
    r.PriceTypeKey = Text(Row, "c_price_type_key");
    r.TotalValue = Num(Row, "en_total_value");
    r.AvgPrice = Num(Row, "en_avg_price");
    r.CurrentAmount = Num(Row, "l_current_amount");
    r.BuyUnit = Num(Row, "l_buy_unit");
    r.SaleUnit = Num(Row, "l_sale_unit");
    r.EnableAmount = Num(Row, "l_enable_amount");
    r.CombiId = int(Num(Row, "l_combi_id"));
    r.InputPrice = int(Num(Row, "l_input_price"));
    r.Price = Num(Row, "en_price");
    r.LastPrice = Num(Row, "en_last_price");
    r.UpLimit = Num(Row, "en_uplimited_price");
    r.DownLimit = Num(Row, "en_downlimited_price");
    r.BuyPrice1 = Num(Row, "en_buy_price1");
    r.SalePrice1 = Num(Row, "en_sale_price1");
    r.BuyPrice3 = Num(Row, "en_buy_price3");
    r.SalePrice3 = Num(Row, "en_sale_price3");
    r.BuyPrice5 = Num(Row, "en_buy_price5");
    r.SalePrice5 = Num(Row, "en_sale_price5");
    r.CurrencyRate = Num(Row, "currency_rate");
    const QString flag = Text(Row, "sale_flag");
    // Flags are stored as text; "true" in any case and "1" count as set, and anything else as not
    // set.
    r.SaleFlag = flag.compare(u"true", Qt::CaseInsensitive) == 0 || flag == u"1";
    // The two lists run in parallel: entry i of one belongs to entry i of the other.
    for (const QString& i : PriceTypeList(Row)) {
        r.PriceTypeKeys << i;
        r.PriceTypeNames << i.section(QLatin1Char('|'), 1);
    }
    if (!ApplyRowOrder(r, Kind, Value, priceSets_, lookups_))
        return;
    SetText(Row, "c_entrust_direction", r.Direction);
    SetText(Row, "c_price_type", r.PriceType);
    SetText(Row, "c_price_type_key", r.PriceTypeKey);
    SetNum(Row, "en_price", r.Price);
    SetNum(Row, "en_instr_value", r.InstrValue);
    SetNum(Row, "l_target_amount", r.TargetAmount);
    SetNum(Row, "en_target_value", r.TargetValue);
    SetNum(Row, "en_target_value_currency", r.TargetValueCurrency);
    SetNum(Row, "l_instr_amount", r.InstrAmount);
    SetText(Row, "en_target_total_ratio", QString::number(r.TargetRatio, 'g', 15));
    SetFlagValue(Row, "sale_flag", QVariant(r.SaleFlag));
    // "0" recomputes the cash rows without the reserves. Those are recounted when event() handles
    // WM_COMBI_VALUE, which passes the unit's number.
    RecomputeCashRows(QStringLiteral("0"));
}

// Works out for each cash row what the orders of its unit in its currency cost or bring, and the
// target value and ratio that follow. A unit other than "0" has its reserves recounted afterwards.
void TfrmMultiAssetsEntrusts::RecomputeCashRows(const QString& Unit)
{
    const QScopedValueRollback calculating(RecalcBusy, true);
    const QScopedValueRollback formatting(InternalChange, true);
    ReadTreeRows();
    const std::vector<TTreeRowData*> rows = TreeRows();
    const size_t n = rows.size();
    // The levels are read once beforehand, because the inner loop below goes over the same rows
    // again for each cash row.
    std::vector<int> levels(n);
    for (size_t i = 0; i < n; ++i)
        levels[i] = Level(rows[i]);
    int d = 0;
    for (size_t i = 0; i < n; ++i) {
        TTreeRowData* row = rows[i];
        const QString caption = CaptionOf(row);
        if (caption == u"资金") {
            // Remembers the level of the cash heading. The search for securities then runs on
            // through rows at this level or deeper and stops at the first higher one, where the
            // next unit or account begins.
            d = levels[i];
            continue;
        }
        // Level 5 holds the cash rows. Repurchase assets and receivables stand there too, but
        // orders do not move them.
        if (levels[i] != 5 || caption == u"回购资产" || caption == u"应收应付")
            continue;
        const QString currency = Text(row, "vc_currency_no");
        const qint64 unit = qint64(Num(row, "l_asset_id"));
        double cash = 0, value = 0;
        for (size_t j = i; j < n && levels[j] >= d; ++j) {
            TTreeRowData* s = rows[j];
            if (levels[j] != 4 || Text(s, "vc_currency_no") != currency || qint64(Num(s, "l_asset_id")) != unit)
                continue;
            const double instr = Num(s, "l_instr_amount");
            // A row without a price of its own is valued at the last price.
            const double price = Num(s, "en_price") > 0 ? Num(s, "en_price") : Num(s, "en_last_price");
            const QString cls = Text(s, "c_asset_class");
            // The sign turns: buying 1,000 at 10.00 lowers cash by 10,000, and selling 500 (amount
            // -500) at 10.00 raises it by 5,000. The value change uses en_avg_price instead, and
            // counts as 0 for asset classes "5" and "6".
            cash -= price * instr;
            value -= (cls == u"5" || cls == u"6" ? 0 : Num(s, "en_avg_price")) * instr;
        }
        // The value change is in the cash row's currency: local at its rate.
        const double target = Num(row, "en_current_value_currency") + value * Num(row, "en_last_price");
        SetNum(row, "l_instr_amount", RoundToDigits(cash, 2));
        SetNum(row, "en_target_value_currency", target);
        SetText(row, "en_target_total_ratio",
                QString::number(SafeDivide(target * 100, Num(row, "en_total_value"), 0), 'g', 15));
    }
    // Rounds the target ratios of the securities to 4 decimals once the cash rows are done:
    // 3.141592 becomes 3.1416.
    for (size_t i = 0; i < n; ++i)
        if (levels[i] == 4)
            SetText(rows[i], "en_target_total_ratio",
                    QString::number(RoundToDigits(NumberOf(Text(rows[i], "en_target_total_ratio")), 4), 'g', 15));
    // Must come after ReadTreeRows above, because RecomputeReserves walks the row list without
    // reading it again.
    if (Unit != u"0")
        RecomputeReserves(Unit);
}

// Collects the unit's security rows, lets the shared calculation spread their orders over the
// balance lines, and writes back the reserves and, per row, price, buyable amount and free cash.
void TfrmMultiAssetsEntrusts::RecomputeReserves(const QString& Unit)
{
    const QScopedValueRollback formatting(InternalChange, true);
    std::vector<TBalanceLine> lines = BalanceLines();
    // reserves and owners are filled in step, so reserves[i] is the calculation's copy of the tree
    // row owners[i]. Skipping a row in one list but not the other would write results to the wrong
    // security.
    std::vector<TReserveRow> reserves;
    std::vector<TTreeRowData*> owners;
    for (TTreeRowData* row : TreeRows()) {
        if (Level(row) != 4 || IdText(Num(row, "l_asset_id")) != Unit)
            continue;
        reserves.push_back(TReserveRow{4, IdText(Num(row, "l_fund_id")), Unit, Text(row, "vc_currency_no"),
                                       Text(row, "c_market_no"), Text(row, "c_asset_class"), Text(row, "vc_inter_code"),
                                       Num(row, "l_instr_amount"), Num(row, "en_instr_value"), Num(row, "en_price"),
                                       Num(row, "en_last_price"), Num(row, "l_buy_unit")});
        owners.push_back(row);
    }
    // The orders:: is needed: inside the class the plain name finds this method and not the free
    // function.
    orders::RecomputeReserves(lines, reserves, Unit, lookups_);
    WriteBalanceLines(lines);
    for (size_t i = 0; i < owners.size(); ++i) {
        SetNum(owners[i], "en_price", reserves[i].Price);
        SetNum(owners[i], "l_enable_buyamount", reserves[i].EnableBuyAmount);
        SetNum(owners[i], "en_cur_enable_balance", reserves[i].CurEnableBalance);
    }
}

// Handles the messages the page gets after edits, numbered from QEvent::User. A value edit
// recounts cash and reserves for the current row's unit; a frozen or sale flag on a group recounts
// the cash rows alone. What is not handled here goes to the base class.
bool TfrmMultiAssetsEntrusts::event(QEvent* e)
{
    const int type = int(e->type()) - int(QEvent::User);
    if (type == WM_COMBI_FROZEN || type == WM_COMBI_SALE || type == WM_COMBI_VALUE) {
        KWTreeQry1->BeginUpdate();
        const auto release = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
        TjwTreeNode* node = KWTreeQry1->Active() ? KWTreeQry1->GetCurrentNode() : nullptr;
        TTreeRowData* row = node ? node->RowData : nullptr;
        if (type == WM_COMBI_VALUE && row)
            RecomputeCashRows(IdText(Num(row, "l_asset_id")));
        else if (row && Level(row) < 4)
            RecomputeCashRows(QStringLiteral("0"));
        return true;
    }
    if (type == WM_PORTFOLIO_BUSY) {
        // Locks the page without a text to show.
        EnterBusy(QString());
        return true;
    }
    return TfrmMultiAssetsCombi::event(e);
}

void TfrmMultiAssetsEntrusts::btnExportClick()
{
    if (Busy())
        return;
    // The workbook layer writes the current format only.
    QFileDialog dialog(this, QStringLiteral("导出"));
    dialog.setObjectName(QStringLiteral("PortfolioExportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Excel 工作簿 (*.xlsx)")});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first();
    // The dialog's default suffix is added just to names without one. A name like "report.xls" is
    // therefore completed here to "report.xls.xlsx".
    if (QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".xlsx");
    ExportUnitsToExcel(file);
}

// Writes one line per unit with account, channel, initial asset, value, both lines and the state.
// Units come from the tree, so those removed by the filter are not in the workbook. Returns false,
// after a message, when a KwError stops the writing.
bool TfrmMultiAssetsEntrusts::ExportUnitsToExcel(const QString& FileName)
{
    BusyMode = 3;
    EnterBusy(QStringLiteral("导出成excel时锁定界面"));
    // Frees the page on both ways out, so a failed export does not leave it locked.
    const auto unlock = qScopeGuard([this] { LeaveBusy(); });
    if (KWTreeQry1->Active())
        KWTreeQry1->FullExpand(true);
    ReadTreeRows();
    TMemStoreRef<IFundInfo> funds("FundInfo");
    TMemStoreRef<IAsset> assets("Asset");
    QHash<int, QString> channels;
    try {
        TWorkbookWriter book(FileName);
        const int sheet = book.AddSheet();
        const QStringList titles{
            QStringLiteral("账户名"),          QStringLiteral("所属信托"), QStringLiteral("单元名"),
            QStringLiteral("单元初始金额"),    QStringLiteral("市值"),     QStringLiteral("预警线(单位:元)"),
            QStringLiteral("平仓线(单位:元)"), QStringLiteral("备注")};
        TWorkbookWriter::TCellLook title;
        title.Bold = title.Centred = title.Border = true;
        title.Fill = 0xA0A0A4;
        for (int c = 0; c < titles.size(); ++c) {
            book.SetColumnWidth(sheet, c, 20);
            book.WriteText(sheet, 0, c, titles[c], title);
        }
        TWorkbookWriter::TCellLook plain, money;
        plain.Border = money.Border = true;
        money.NumberFormat = "##,##0.00";
        int line = 1;
        for (TTreeRowData* row : TreeRows()) {
            if (Level(row) != 2)
                continue;
            const int fund = int(Num(row, "l_fund_id")), unit = int(Num(row, "l_asset_id"));
            const RFundinfo* fi = funds.get() ? funds->GetFund(fund) : nullptr;
            const RAsset* a = assets.get() ? assets->GetAsset(unit) : nullptr;
            // The channel name is asked from the database once per account and kept, as several
            // units can belong to one account. An account without a match keeps an empty name,
            // which is stored too and not asked for again.
            if (!channels.contains(fund)) {
                QVariant v;
                QueryScalarValue(QStringLiteral("select b.vc_channel_name from tbrokerchannel b, tfundinfo f where "
                                                "f.l_securities_branch = b.l_serial_no and f.l_fund_id = ") +
                                     QString::number(fund),
                                 v);
                channels.insert(fund, v.toString());
            }
            const double value = Num(row, "en_current_value_currency"), warning = Num(row, "en_stop1"),
                         stop = Num(row, "en_stop2");
            // The stores or the entry can be missing; the name is then left empty and the line is
            // still written.
            book.WriteText(sheet, line, 0, fi && fi->FundName ? GbkDecode(fi->FundName) : QString(), plain);
            book.WriteText(sheet, line, 1, channels.value(fund), plain);
            book.WriteText(sheet, line, 2, a && a->AssetName ? GbkDecode(a->AssetName) : QString(), plain);
            book.WriteNumber(sheet, line, 3, Num(row, "en_begin_asset"), money);
            book.WriteNumber(sheet, line, 4, value, money);
            book.WriteText(sheet, line, 5, QString::number(warning, 'g', 15), plain);
            book.WriteText(sheet, line, 6, QString::number(stop, 'g', 15), plain);
            const QString state = UnitState(value, warning, stop);
            TWorkbookWriter::TCellLook mark = plain;
            // The state also sets the cell's colour: red for a unit under its stop line, yellow
            // for one under its warning line.
            mark.Fill = state == u"平仓" ? 0xFF0000 : state == u"预警" ? 0xFFFF00 : -1;
            book.WriteText(sheet, line, 7, state, mark);
            ++line;
        }
        book.Save();
    } catch (const KwError&) {
        ShowMessageBox(QStringLiteral("文件“") + FileName + QStringLiteral("”正在被其他程序打开，\r") +
                           QStringLiteral("请关闭其他程序再导出或导出到其他文件中！"),
                       QStringLiteral("提示"));
        return false;
    }
    return true;
}

// ----- editing -------------------------------------------------------------------------

void TfrmMultiAssetsEntrusts::SetUpEditing()
{
    // The tree calls this before it takes an edited value. The page's own writes pass through
    // unchecked, as do rows without data.
    KWTreeQry1->SetBeforeEditValue(
        [this](TjwTreeNode* Node, TjwTreeField* Field, bool& CanEdit, const QVariant&, QVariant& NewValue) {
            if (InternalChange || RecalcBusy || !Node || !Node->RowData || !Field)
                return;
            // While the parent is sharing, the values of its children come from ShareOver and were
            // not typed, so they are not checked one by one. Otherwise one group edit could bring
            // up a message for many rows.
            if (Node->Parent() && Node->Parent()->RowData && Node->Parent()->RowData->Sharing)
                return;
            CheckTypedValue(Node->RowData, Field->FieldName.toLower(), CanEdit, NewValue);
        });
    // Called for the rows under an edited group. NewValue is the result: what ShareOver leaves in
    // it is what the tree writes.
    KWTreeQry1->SetOnShareValue([this](TjwTreeNode*, TjwTreeNode* Sub, TColFieldGroupType, TjwTreeField* Field, double,
                                       double GroupNew, double Leave, double RowValue, double& NewValue) {
        if (Sub && Sub->RowData && Field)
            ShareOver(Sub->RowData, Field->FieldName.toLower(), GroupNew, Leave, RowValue, NewValue);
    });
}

// Checks what was typed into ratio, amount or price and sets NewValue to the number to store, or
// CanEdit to false. Other fields pass untouched. It also keeps the side fields that later steps
// read: copytargetratio for a ratio, l_input_price and possibly the price type for a price.
void TfrmMultiAssetsEntrusts::CheckTypedValue(TTreeRowData* Row, const QString& Field, bool& CanEdit, QVariant& NewValue)
{
    const bool ratio = IsField(Field, "en_target_total_ratio"), amount = IsField(Field, "l_instr_amount"),
               price = IsField(Field, "en_price");
    if (!ratio && !amount && !price)
        return;
    TjwTreeField* f = F(Field.toLatin1().constData());
    if (f && !RowTakesValue(Row, *f)) {
        CanEdit = false;  // set back without a word
        return;
    }
    TTypedRow r;
    r.CopyRatio = Num(Row, "copytargetratio");
    r.CurrentRatio = Num(Row, "en_current_total_ratio");
    r.TotalValue = Num(Row, "en_total_value");
    r.EnableBalance = Num(Row, "en_cur_enable_balance");
    r.EnableAmount = Num(Row, "l_enable_amount");
    // What the row's buy holds of the cash already (the reserves are recounted from every row's
    // entrust value).
    r.OldBalance = DirectionKind(Text(Row, "c_entrust_direction")) == u"1" ? Num(Row, "en_instr_value") : 0;
    r.Price = Num(Row, "en_price");
    r.LastPrice = Num(Row, "en_last_price");
    r.InstrAmount = Num(Row, "l_instr_amount");
    r.UpLimit = Num(Row, "en_uplimited_price");
    r.DownLimit = Num(Row, "en_downlimited_price");
    r.Direction = Text(Row, "c_entrust_direction");
    r.PriceTypeKey = Text(Row, "c_price_type_key");
    const QString inter = Text(Row, "vc_inter_code");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // The security's master data are looked up for a price edit alone. For ratio and amount the
    // pointer stays null, so the asset class comes from the row and the price mode is empty.
    const RStockinfo* stock = price && stocks.get() ? stocks->GetStock(inter) : nullptr;
    r.AssetClass = stock ? GbkDecode(stock->AssetClass).trimmed() : Text(Row, "c_asset_class");
    r.PriceMode = stock ? GbkDecode(stock->PriceMode).trimmed() : QString();
    TTypedChecks c;
    c.CheckBalance = CheckEnableBalance == u"1";
    c.CheckAmount = CheckEnableAmount == u"1";
    // System parameter 10124 decides about asking at the price limits; "1" is taken if it is not
    // set.
    c.AskAtLimits = GetSysParameterText(10124, QStringLiteral("1")).trimmed();
    const QString market = Text(Row, "c_market_no");
    c.TypeFlag = [market, direction = r.Direction](const QString& Code) {
        // The lookup fills flag by reference; an empty answer is passed on as "0".
        QString flag;
        GetDirectionDetailFlag(market, direction, Code, flag);
        return flag.isEmpty() ? QStringLiteral("0") : flag;
    };
    c.TickValid = [inter](double P) { return IsPriceTickValid(inter, P); };
    // With the security known, the limit is written the way its market and type require; otherwise
    // it gets the decimals of 0.01.
    c.FormatLimit = [stock, market](double L) {
        return stock ? PriceLimitText(market, GbkDecode(stock->StockType).trimmed(), L) : FormatWithSameDecimals(0.01, L);
    };
    c.Ask = [](const QString& Q) { return ShowYesNoBox(1, Q, QStringLiteral("提示")); };
    const QString text = NewValue.toString();
    const TTypedResult got = ratio    ? CheckTypedRatio(text, r, c)
                             : amount ? CheckTypedAmount(text, r, c)
                                      : CheckTypedPrice(text, r, c);
    // Three outcomes: Store goes on below, Refuse shows its message and sets the value back, and
    // the remaining one sets it back without a message.
    if (got.Result != TTypedResult::Store) {
        if (got.Result == TTypedResult::Refuse)
            ShowMessageBox(got.Message, QStringLiteral("提示"));
        CanEdit = false;
        return;
    }
    // The tree stores the checker's number and not the typed text.
    NewValue = got.Value;
    const QScopedValueRollback formatting(InternalChange, true);
    if (ratio)
        SetNum(Row, "copytargetratio", got.Value);
    if (price) {
        // RowOrderEdited and ShareRowOf read this mark back as InputPrice, so later calculations
        // know about the typed price.
        SetNum(Row, "l_input_price", got.InputPrice);
        if (got.TakesLimitType) {
            SetText(Row, "c_price_type", QStringLiteral("限价"));
            SetText(Row, "c_price_type_key", QStringLiteral("0|限价"));
        }
    }
}

// Takes a snapshot of a row for the sharing calculation and writes nothing. Callers keep a second
// copy, so that WriteShareRow can tell afterwards what the calculation changed; a field added here
// needs a line there if sharing may change it.
TShareRow TfrmMultiAssetsEntrusts::ShareRowOf(TTreeRowData* Child)
{
    const auto flag = [this, Child](const char* Name) {
        const QString t = Text(Child, Name);
        return t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1";
    };
    TShareRow r;
    r.Layer = Level(Child);
    r.CashNode = CashNode(Child);
    r.Frozen = flag("frozen_flag");
    r.SaleFlag = flag("sale_flag");
    r.StopFlag = Text(Child, "c_stop_flag");
    r.InterCode = Text(Child, "vc_inter_code");
    r.AssetClass = Text(Child, "c_asset_class");
    r.Market = Text(Child, "c_market_no");
    r.StockType = Text(Child, "c_stock_type");
    r.Direction = Text(Child, "c_entrust_direction");
    r.PriceType = Text(Child, "c_price_type");
    r.PriceTypeKey = Text(Child, "c_price_type_key");
    r.TotalValue = Num(Child, "en_total_value");
    r.AvgPrice = Num(Child, "en_avg_price");
    r.CurrentAmount = Num(Child, "l_current_amount");
    r.BuyUnit = Num(Child, "l_buy_unit");
    r.SaleUnit = Num(Child, "l_sale_unit");
    r.EnableAmount = Num(Child, "l_enable_amount");
    r.CombiId = int(Num(Child, "l_combi_id"));
    r.InputPrice = int(Num(Child, "l_input_price"));
    r.Price = Num(Child, "en_price");
    r.LastPrice = Num(Child, "en_last_price");
    r.UpLimit = Num(Child, "en_uplimited_price");
    r.DownLimit = Num(Child, "en_downlimited_price");
    r.BuyPrice1 = Num(Child, "en_buy_price1");
    r.SalePrice1 = Num(Child, "en_sale_price1");
    r.BuyPrice3 = Num(Child, "en_buy_price3");
    r.SalePrice3 = Num(Child, "en_sale_price3");
    r.BuyPrice5 = Num(Child, "en_buy_price5");
    r.SalePrice5 = Num(Child, "en_sale_price5");
    r.CurrencyRate = Num(Child, "currency_rate");
    r.InstrAmount = Num(Child, "l_instr_amount");
    r.InstrValue = Num(Child, "en_instr_value");
    r.TargetAmount = Num(Child, "l_target_amount");
    r.TargetValue = Num(Child, "en_target_value");
    r.TargetValueCurrency = Num(Child, "en_target_value_currency");
    r.TargetRatio = Num(Child, "en_target_total_ratio");
    r.CopyRatio = Num(Child, "copytargetratio");
    r.CurrentRatio = Num(Child, "en_current_total_ratio");
    r.CurrentValueCurrency = Num(Child, "en_current_value_currency");
    r.AmountShare = Num(Child, "en_amount_share");
    r.BalanceShare = Num(Child, "en_balance_share");
    r.FrozenAmount = Num(Child, "en_frozen_amount");
    r.FrozenBalance = Num(Child, "en_frozen_balance");
    r.FroamtShare = Num(Child, "en_froamt_share");
    r.FrobleShare = Num(Child, "en_froble_share");
    return r;
}

// Writes back the fields in which After differs from Before, and leaves the others untouched. Edit
// names the field the trader changed, which is skipped where the tree stores it itself.
void TfrmMultiAssetsEntrusts::WriteShareRow(TTreeRowData* Row, const TShareRow& Before, const TShareRow& After,
                                            TShareEdit Edit)
{
    const QScopedValueRollback formatting(InternalChange, true);
    const auto num = [&](const char* Name, double Before, double After) {
        if (Before != After)
            SetNum(Row, Name, After);
    };
    const auto text = [&](const char* Name, const QString& Before, const QString& After) {
        if (Before != After)
            SetText(Row, Name, After);
    };
    // For a sale edit the tree writes the flag. "0" serves as the cleared value here, as readers
    // take just "true" and "1" for set.
    if (Before.SaleFlag != After.SaleFlag && Edit != TShareEdit::Sale)
        SetText(Row, "sale_flag", After.SaleFlag ? QStringLiteral("True") : QStringLiteral("0"));
    text("c_entrust_direction", Before.Direction, After.Direction);
    text("c_price_type", Before.PriceType, After.PriceType);
    text("c_price_type_key", Before.PriceTypeKey, After.PriceTypeKey);
    num("en_price", Before.Price, After.Price);
    num("l_target_amount", Before.TargetAmount, After.TargetAmount);
    num("en_target_value", Before.TargetValue, After.TargetValue);
    num("en_target_value_currency", Before.TargetValueCurrency, After.TargetValueCurrency);
    num("en_instr_value", Before.InstrValue, After.InstrValue);
    num("copytargetratio", Before.CopyRatio, After.CopyRatio);
    num("en_frozen_amount", Before.FrozenAmount, After.FrozenAmount);
    num("en_frozen_balance", Before.FrozenBalance, After.FrozenBalance);
    num("en_froamt_share", Before.FroamtShare, After.FroamtShare);
    num("en_froble_share", Before.FrobleShare, After.FrobleShare);
    // The edited field itself the tree writes from NewValue.
    if (Edit != TShareEdit::Amount)
        num("l_instr_amount", Before.InstrAmount, After.InstrAmount);
    if (Edit != TShareEdit::Ratio)
        text("en_target_total_ratio", QString::number(Before.TargetRatio, 'g', 15),
             QString::number(After.TargetRatio, 'g', 15));
}

void TfrmMultiAssetsEntrusts::FlagEdited(TTreeRowData* Row, const QString& Field)
{
    if (Level(Row) != 4)
        return;  // a group's flag the tree shares over its rows
    const QString t = Text(Row, Field.toLatin1().constData());
    const bool on = t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1";
    if (IsField(Field, "frozen_flag")) {
        // Frozen or thawed, the row goes back to its holding.
        const TShareRow before = ShareRowOf(Row);
        TShareRow r = before;
        // A fresh set of accumulators is used, because a single row's flag must not disturb the
        // running figures in share_.
        TShareAccumulators none;
        double value = kShareStop;
        ShareChild(TShareEdit::Frozen, on ? 1 : 0, 0, 0, r, none, priceSets_, lookups_, TShareOptions{}, value);
        const QScopedValueRollback formatting(InternalChange, true);
        WriteShareRow(Row, before, r, TShareEdit::Frozen);
        SetText(Row, "en_target_total_ratio", QString::number(r.TargetRatio, 'g', 15));
    } else if (IsField(Field, "sale_flag") && on) {
        {
            const QScopedValueRollback formatting(InternalChange, true);
            // Selling and freezing exclude each other, so the frozen flag is cleared before the
            // sale is entered.
            SetText(Row, "frozen_flag", QStringLiteral("False"));
        }
        const double enable = Num(Row, "l_enable_amount");
        if (enable >= 0)
            RowOrderEdited(3, -enable, Row);
        const QScopedValueRollback formatting(InternalChange, true);
        // Written after the order, because RowOrderEdited writes sale_flag itself from its own
        // result.
        SetText(Row, "sale_flag", QStringLiteral("True"));
    }
}

// Begins a template distribution over a group. Its present value becomes the target and its
// balance share the total weight; it must run before TemplateRowOrder is called for the group's
// rows.
void TfrmMultiAssetsEntrusts::TemplateGroupStarts(TTreeRowData* Group)
{
    share_ = TShareAccumulators{};
    share_.WeightTotal = Num(Group, "en_balance_share");
    share_.Target = Num(Group, "en_current_value_currency");
}

// Gives one row its part of the template group. share_ runs on from row to row, so rows of
// different groups must not be mixed. If ShareByTemplate declines the row, nothing is written.
void TfrmMultiAssetsEntrusts::TemplateRowOrder(TTreeRowData* Row)
{
    TShareRow r = ShareRowOf(Row);
    const TShareRow before = r;
    if (!ShareByTemplate(r, share_, ParamSet().c_sale_holdstock.trimmed() != u"0", priceSets_, lookups_))
        return;
    // The Select kind makes WriteShareRow write amount and ratio as well, since here the tree
    // stores neither of them itself.
    WriteShareRow(Row, before, r, TShareEdit::Select);
}

// Works out one child's part of a group edit. share_ holds the target and the weights already
// used, as RowOrderEdited prepared them, and is carried on from child to child, so the result
// depends on the order of the calls.
void TfrmMultiAssetsEntrusts::ShareOver(TTreeRowData* Child, const QString& Field, double GroupNew, double Leave,
                                        double RowValue, double& NewValue)
{
    // Only a trader's edit shares; the window's own writes on group rows share nothing.
    if (InternalChange || RecalcBusy)
        return;
    // The field decides the kind of sharing. Edits of other fields are not distributed, and
    // NewValue stays as it came.
    TShareEdit edit;
    if (Field == u"en_target_total_ratio")
        edit = TShareEdit::Ratio;
    else if (Field == u"l_instr_amount")
        edit = TShareEdit::Amount;
    else if (Field == u"frozen_flag")
        edit = TShareEdit::Frozen;
    else if (Field == u"sale_flag")
        edit = TShareEdit::Sale;
    else if (Field == u"select_flag")
        edit = TShareEdit::Select;
    else
        return;
    TShareRow r = ShareRowOf(Child);
    const TShareRow before = r;
    // The sale rules come from the parameter set as loaded last, so a change made in the settings
    // dialog takes effect with the next edit.
    TShareOptions options;
    options.SaleSkipStop = ParamSet().c_sale_skip_stop.trimmed() == u"1";
    options.SaleUseStockTypes = ParamSet().c_sale_use_sktype.trimmed() == u"1";
    options.UseStockTypes = ParamSet().vc_use_stocktypes.trimmed();
    ShareChild(edit, GroupNew, Leave, RowValue, r, share_, priceSets_, lookups_, options, NewValue);

    // Security rows get all changed figures. Group rows in between are written for frozen and sale
    // edits alone, where their frozen amounts and shares can change; for the other kinds the tree
    // stores just the edited field there.
    if (r.Layer == 4 || edit == TShareEdit::Frozen || edit == TShareEdit::Sale)
        WriteShareRow(Child, before, r, edit);
}

}  // namespace orders
