#include "orders/panes/formmainentrustquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QToolTip>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace orders {

namespace {

constexpr int kPageSize = 200;
const QChar kSep(0x01);

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

// One grid column: field, title, width (0: the default), display format, footer, shown.
struct TPaneColumn {
    const char* Field;
    const char* Title;
    uint8_t Type;
    int Width;
    const char* Format;
    TFooterValueType Footer;
    bool Shown;
};

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;
constexpr auto fNon = TFooterValueType::fvtNon, fSum = TFooterValueType::fvtSum, fText = TFooterValueType::fvtStaticText;

// The grid's columns in the form's order, then the row columns the grid does not show.
const TPaneColumn kColumns[] = {
    {"s_entrust_status_text", "状态", kS, 31, "", fNon, true},
    {"vc_report_code", "证券代码", kS, 53, "", fNon, true},
    {"vc_stock_name", "证券名称", kS, 53, "", fNon, true},
    {"c_entrust_direction", "委托方向", kS, 55, "", fNon, true},
    {"en_totaldeal_ratio", "成交%", kF, 40, "", fNon, true},
    {"l_entrust_amount", "委托数量", kF, 53, "#,##0", fSum, true},
    {"en_entrust_price", "委托价格", kF, 56, "", fNon, true},
    {"c_price_type", "价格类型", kS, 0, "", fNon, true},
    {"l_busin_amount", "成交数量", kF, 56, "#,##0", fSum, true},
    {"en_deal_avg_price", "成交均价", kF, 56, "#,##0.000", fNon, true},
    {"l_cancel_amount", "撤单数量", kF, 55, "#,##0", fNon, true},
    {"c_market_no", "市场", kS, 41, "", fNon, true},
    {"vc_trade_currency_no", "币种", kS, 42, "", fNon, true},
    {"en_entrust_balance", "委托金额", kF, 67, "#,##0.00", fSum, true},
    {"c_modify_status", "修改状态", kS, 53, "", fNon, true},
    {"l_date", "发生日期", kI, 61, "", fNon, true},
    {"l_entrust_time", "委托时间", kI, 54, "", fNon, true},
    {"l_fund_id", "账户", kI, 43, "", fNon, true},
    {"l_asset_id", "单元", kI, 43, "", fNon, true},
    {"l_entrust_serial_no", "委托序号", kI, 0, "", fNon, true},
    {"c_invest_type", "投资类型", kS, 57, "", fNon, false},
    {"L_BUSIN_TIMES", "成交次数", kI, 53, "", fText, false},
    {"EN_BUSIN_BALANCE", "成交金额", kF, 0, "#,##0.00", fText, false},
    {"en_zybzj", "占用保证金", kF, 0, "#,##0.00", fText, false},
    {"vc_revoke_cause", "说明", kS, 49, "", fNon, true},
    {"vc_subscribe", "推", kS, 20, "", fNon, false},
    {"l_advent_no", "埋单序号", kI, 43, "", fNon, false},
    {"l_advent_modify", "埋单修改序号", kI, 43, "", fNon, false},
    {"c_entrust_status", "委托状态", kS, 0, "", fNon, false},
    {"vc_inter_code", "", kS, 0, "", fNon, false},
    {"l_report_serial_no", "", kI, 0, "", fNon, false},
    {"l_batch_serial_no", "", kI, 0, "", fNon, false},
    {"c_entrust_status_name", "成交状态", kS, 0, "", fNon, false},
    {"l_layer_num", "", kI, 0, "", fNon, false},
    {"com_entrust_status", "", kS, 0, "", fNon, false},
    {"l_index_daily_modify", "", kI, 0, "", fNon, false},
    {"l_daily_instruction_no", "", kI, 0, "", fNon, false},
    {"c_querydata", "", kS, 0, "", fNon, false},
    {"b_insert", "", kI, 0, "", fNon, false},
    {"l_layer_caption", "", kS, 0, "", fNon, false},
    {"c_launch_flag", "", kS, 0, "", fNon, false},
    {"vc_row_identify_field", "", kS, 0, "", fNon, false},
};

// The columns a layer row shares with its entrusts ("-1" where they differ).
const char* const kCommonFields[] = {"vc_inter_code",       "l_fund_id",       "l_asset_id",     "c_market_no",
                                     "c_price_type",        "l_date",          "l_entrust_time", "c_modify_status",
                                     "c_entrust_direction", "c_entrust_status"};

QString FieldText(TKwDataSet* ds, const char* name)
{
    return ds->FieldByName(QString::fromLatin1(name)).AsString();
}

double FieldFloat(TKwDataSet* ds, const char* name)
{
    return ds->FieldByName(QString::fromLatin1(name)).AsFloat();
}

void SetField(TKwDataSet* ds, const char* name, const QVariant& value)
{
    ds->FieldByName(QString::fromLatin1(name)).SetValue(value);
}

const QColor kSelectionColour(252, 233, 160);

// The pane's cells: the tree column through the tree's own drawing, status and push icons,
// the deal-ratio bar, and the selection colour.
class TEntrustPaneDelegate : public QStyledItemDelegate {
public:
    TEntrustPaneDelegate(TfrmMainEntrustQuery* pane) : QStyledItemDelegate(pane), pane_(pane) { }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TKWTreeQry* tree = pane_->kwtrqrybase;
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        QStyleOptionViewItem o = option;
        if (selected) {
            o.palette.setColor(QPalette::Highlight, kSelectionColour);
            o.palette.setColor(QPalette::HighlightedText, Qt::black);
        }
        if (!tree->Active() || tree->IsEmpty() || index.row() >= tree->RecordCount()) {
            QStyledItemDelegate::paint(p, o, index);
            return;
        }
        try {
            if (index.column() == 0) {
                if (selected)
                    o.palette.setColor(QPalette::Base, kSelectionColour);
                pane_->TreeLink()->DrawColumnCell(p, o, index);
                return;
            }
            const QRect r = option.rect;
            const int iconTop = r.top() + (r.height() - 16) / 2;
            const int iconLeft = r.left() + (r.width() - 16) / 2;
            const QString name = tree->Fields(index.column()).FieldName.toLower();
            const QString raw = tree->TextAt(index.row(), index.column());
            const QColor fill = selected ? kSelectionColour : option.palette.base().color();
            if (name == QLatin1String("vc_subscribe") || name == QLatin1String("c_entrust_status")) {
                p->fillRect(r, fill);
                QString icon, text;
                GetStatusIconText(name == QLatin1String("vc_subscribe") ? QStringLiteral("1005") : QStringLiteral("1002"),
                                  raw, icon, text);
                if (!icon.isEmpty())
                    DrawSkinImage(icon.toLatin1().constData(), iconLeft, iconTop, p);
                return;
            }
            if (name == QLatin1String("en_totaldeal_ratio")) {
                const int field = [&] { return tree->FieldByName(QStringLiteral("l_busin_amount")).Index; }();
                const double dealt = tree->ValueAt(index.row(), field).toDouble();
                const double amount =
                    tree->ValueAt(index.row(), tree->FieldByName(QStringLiteral("l_entrust_amount")).Index).toDouble();
                const double ratio = DivideOrDefault(0, amount, dealt);
                const QRect bar(r.left(), iconTop, r.width(), r.bottom() - (r.height() - 16) / 2 - iconTop);
                const int split = r.left() + int(ratio * r.width());
                DrawSkinImageTiled("png.ins.ratiodeal", p, QRect(bar.left(), bar.top(), split - bar.left(), bar.height()));
                DrawSkinImageTiled("png.ins.rationone", p, QRect(split, bar.top(), r.right() - split + 1, bar.height()));
                const QString label = FloatGreater(dealt, 0)
                                          ? FormatFloatMask(double(RoundHalfAway(ratio * 100)), u"#,##0") + QLatin1Char('%')
                                          : QStringLiteral("0%");
                p->setPen(Qt::black);
                p->drawText(bar, Qt::AlignLeft | Qt::AlignVCenter, label);
                return;
            }
            if (selected)
                p->fillRect(r, kSelectionColour);
            QStyledItemDelegate::paint(p, o, index);
        } catch (const std::exception& e) {
            pane_->AddQueryLog(QStringLiteral("绘制单元格出错，") + QString::fromUtf8(e.what()));
        }
    }

private:
    TfrmMainEntrustQuery* pane_;
};

}  // namespace

std::vector<TfrmMainEntrustQuery*>& PaneRegistry()
{
    static std::vector<TfrmMainEntrustQuery*> panes;
    return panes;
}

std::mutex& PaneRegistryLock()
{
    static std::mutex lock;
    return lock;
}

TPaneMessage::TPaneMessage(int message, int wParam, int lParam)
    : QEvent(WindowMessageType(message)), WParam(wParam), LParam(lParam)
{
}

bool IsWithdrawableStatus(const QString& Status)
{
    const QString s = Status.trimmed();
    return !s.isEmpty() && QStringLiteral("1346aZWUSRQ").contains(s);
}

QString GetEntrustStatusText(const QString& Status)
{
    QString icon, text;
    GetStatusIconText(QStringLiteral("1002"), Status, icon, text);
    return text;
}

QString CommonListValue(const QStringList& List)
{
    if (List.isEmpty())
        return QString();
    for (const QString& s : List)
        if (s != List.first())
            return QString();
    return List.first();
}

// ---- building -------------------------------------------------------------------------------

TfrmMainEntrustQuery::TfrmMainEntrustQuery(QWidget* owner) : TfrmMainDetailBase(owner)
{
    setupUi();
    FormCreate();
}

TfrmMainEntrustQuery::~TfrmMainEntrustQuery()
{
    {
        std::lock_guard<std::mutex> guard(PaneRegistryLock());
        auto& panes = PaneRegistry();
        panes.erase(std::remove(panes.begin(), panes.end(), this), panes.end());
    }
    try {
        if (!FLayoutKey.isEmpty())
            SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), FLayoutKey);
    } catch (const std::exception& e) {
        AddQueryLog(QString::fromUtf8(e.what()));
    }
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmMainEntrustQuery::setupUi()
{
    setObjectName(QStringLiteral("frmMainEntrustQuery"));
    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    pnlTmp = new QWidget(pnlClient);
    pnlTmp->setObjectName(QStringLiteral("pnlTmp"));
    pnlTmp->hide();
    client->addWidget(pnlTmp);
    imgLoading = new QLabel(pnlDbgrid);
    imgLoading->setObjectName(QStringLiteral("imgLoading"));
    btnShowLog = new QPushButton(QStringLiteral("ShowLog"), pnlTmp);
    btnShowLog->setObjectName(QStringLiteral("btnShowLog"));
    btnShowLog->hide();
    mmoTest = new QPlainTextEdit(pnlTmp);
    mmoTest->setObjectName(QStringLiteral("mmoTest"));
    mmoTest->hide();

    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    auto* footer = new QVBoxLayout(pnlFooter);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(0);
    pnlEntTool = new QWidget(pnlFooter);
    pnlEntTool->setObjectName(QStringLiteral("pnlEntTool"));
    pnlEntTool->setFixedHeight(26);
    footer->addWidget(pnlEntTool);
    pnlPager = new QWidget(pnlFooter);
    pnlPager->setObjectName(QStringLiteral("pnlPager"));
    pnlPager->setFixedHeight(28);
    footer->addWidget(pnlPager);
    txtPagerInfo = new QLabel(QStringLiteral("0/0"), pnlPager);
    txtPagerInfo->setObjectName(QStringLiteral("txtPagerInfo"));
    static_cast<QBoxLayout*>(Client()->layout())->addWidget(pnlFooter);

    pnlBut = new QWidget(pnlEntTool);
    pnlBut->setObjectName(QStringLiteral("pnlBut"));
    auto* buttons = new QHBoxLayout(pnlBut);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [this, buttons](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, pnlBut);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        buttons->addWidget(b);
    };
    button(btnWithDrawSelected, "btnWithDrawSelected", QStringLiteral("撤单"));
    button(btnWithDrawAll, "btnWithDrawAll", QStringLiteral("全部撤单"));
    button(btnModify, "btnModify", QStringLiteral("修改"));
    button(btnWithDrawLast, "btnWithDrawLast", QStringLiteral("撤最近一笔"));
    button(btnConditionWithDraw, "btnConditionWithDraw", QStringLiteral("条件撤单"));
    btnConditionWithDraw->hide();
    pnlBut->setGeometry(270, 0, 330, 26);

    pnlCheckBox = new QWidget(pnlEntTool);
    pnlCheckBox->setObjectName(QStringLiteral("pnlCheckBox"));
    auto* checks = new QHBoxLayout(pnlCheckBox);
    checks->setContentsMargins(0, 0, 0, 0);
    const auto check = [this, checks](TKwCheckBox*& c, const char* name, const QString& text) {
        c = new TKwCheckBox(text, pnlCheckBox);
        c->setObjectName(QString::fromLatin1(name));
        checks->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, [this] { chkwithdrawClick(); });
    };
    check(chkUnComple, "chkUnComple", QStringLiteral("未成"));
    check(chkwithdraw, "chkwithdraw", QStringLiteral("已撤"));
    check(chkWaste, "chkWaste", QStringLiteral("废单"));
    check(chkfinish, "chkfinish", QStringLiteral("已成"));
    chkUnComple->setChecked(true);
    pnlCheckBox->setGeometry(70, 0, 200, 26);

    pnlModelList = new QWidget(pnlEntTool);
    pnlModelList->setObjectName(QStringLiteral("pnlModelList"));
    const auto radio = [this](QRadioButton*& r, const char* name, const QString& text) {
        r = new QRadioButton(text, pnlModelList);
        r->setObjectName(QString::fromLatin1(name));
    };
    radio(rbModelStock, "rbModelStock", QStringLiteral("证券代码"));
    radio(rbModelStockDir, "rbModelStockDir", QStringLiteral("证券代码+委托方向"));
    radio(rbModelSingel, "rbModelSingel", QStringLiteral("单条记录"));
    radio(rbModelEntSer, "rbModelEntSer", QStringLiteral("委托序号"));
    radio(rbModelInstrSer, "rbModelInstrSer", QStringLiteral("指令序号"));
    rbModelStock->setChecked(true);
    pnlModelList->hide();

    txtPageInfoSamp = new QLabel(QStringLiteral("0/0"), pnlEntTool);
    txtPageInfoSamp->setObjectName(QStringLiteral("txtPageInfoSamp"));
    txtPageInfoSamp->hide();
    pnlTips = new QWidget(pnlEntTool);
    pnlTips->setObjectName(QStringLiteral("pnlTips"));
    lblTips = new QLabel(QStringLiteral("F5刷新"), pnlTips);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    pnlTips->setGeometry(610, 0, 60, 26);

    const auto timer = [this](QTimer*& t, const char* name, int ms) {
        t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
    };
    timer(tmrSvrDataPsuh, "tmrSvrDataPsuh", 1000);
    timer(tmrHintControl, "tmrHintControl", 60000);
    timer(tmrFilterStatus, "tmrFilterStatus", 5000);
    connect(tmrFilterStatus, &QTimer::timeout, this, [this] { tmrFilterStatus->stop(); });
    kwqryPager = new TKWQuery(this);
    kwqryPager->setObjectName(QStringLiteral("kwqryPager"));

    connect(btnShowLog, &QPushButton::clicked, this, &TfrmMainEntrustQuery::btnShowLogClick);
    AddColumns();
    DBGridEh1->setItemDelegate(new TEntrustPaneDelegate(this));
    // The footers stand in a strip under the grid, shown once the column chooser's footer
    // setting is on; sums are over the page's entrusts, not the layer rows made of them.
    auto* footerStrip = new TGridFooter(DBGridEh1, pnlClient);
    client->insertWidget(client->indexOf(DBGridEh1) + 1, footerStrip);
    footerStrip->CellText = [this](int logical) { return FooterText(logical); };
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;
    footerStrip->hide();
    connect(tmrHintControl, &QTimer::timeout, this, &TfrmMainEntrustQuery::tmrHintControlTimer);
    DBGridEh1->setMouseTracking(true);
    DBGridEh1->viewport()->installEventFilter(this);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this] { DBGridEh1CellClick(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& at) { DBGridEh1DblClick(at.column()); });
}

QString TfrmMainEntrustQuery::FooterText(int logical) const
{
    if (!kwtrqrybase->Active() || logical < 0 || logical >= kwtrqrybase->FieldCount() || !kwqrybase->Active())
        return QString();
    const QString name = kwtrqrybase->Fields(logical).FieldName;
    const TColumnFooter f = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(name);
    if (f.ValueType == TFooterValueType::fvtStaticText)
        return f.Value;
    if (f.ValueType != TFooterValueType::fvtSum)
        return QString();
    TKwField* field = kwqrybase->FindField(name);
    TKwField* inserted = kwqrybase->FindField(QStringLiteral("b_insert"));
    if (!field)
        return QString();
    double sum = 0;
    for (int r = 0; r < kwqrybase->RecordCount(); ++r)
        if (!inserted || kwqrybase->ValueAt(r, inserted->Index()).toInt() == 0)
            sum += kwqrybase->ValueAt(r, field->Index()).toDouble();
    return FormatFloatMask(sum, f.DisplayFormat.isEmpty() ? QStringLiteral("#,##0.00") : f.DisplayFormat);
}

void TfrmMainEntrustQuery::tmrHintControlTimer()
{
    // The standard hint again: the glass one is put away and the pause is the usual one.
    if (glassHint_)
        glassHint_->hide();
    FClickX = FClickY = -1;
    tmrHintControl->stop();
}

void TfrmMainEntrustQuery::DBGridEh1CellClick()
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    const QString status = kwtrqrybase->FieldByName(QStringLiteral("c_entrust_status")).AsString();
    if (status != QLatin1String("5"))
        return;
    if (!glassHint_)
        glassHint_ = new TGlassHintWindow(this);
    tmrHintControl->start();
    const QPoint at = QCursor::pos();
    FClickX = at.x();
    FClickY = at.y();
    glassHint_->ActivateHint(QRect(at + QPoint(0, 16), QSize()), QStringLiteral("双击显示全部说明"));
    AddQueryLog(QStringLiteral("DBGridEh1CellClick: sEntState: %1, _x:%2,_ y:%3").arg(status).arg(at.x()).arg(at.y()));
}

void TfrmMainEntrustQuery::DBGridEh1DblClick(int column)
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || !kwtrqrybase->Active())
        return;
    const QString code = kwtrqrybase->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    if (code.isEmpty() || code == QLatin1String("-1"))
        return;
    if (OnEntrustDblClick)
        OnEntrustDblClick(this, code);
    TjwTreeField& cause = kwtrqrybase->FieldByName(QStringLiteral("vc_revoke_cause"));
    FOverRevokeCause = column == cause.Index;
    if (!FOverRevokeCause)
        return;
    QHeaderView* header = DBGridEh1->header();
    const QString text = cause.AsString().trimmed();
    int wanted = FRevokeCauseWidth;
    if (!text.isEmpty()) {
        const QFontMetrics fm(DBGridEh1->font());
        const int needed = qMax(fm.horizontalAdvance(text), fm.horizontalAdvance(cause.DisplayLabel)) + 15;
        wanted = header->sectionSize(cause.Index) == needed ? FRevokeCauseWidth : needed;
    }
    if (header->sectionSize(cause.Index) != wanted)
        header->resizeSection(cause.Index, wanted);
}

void TfrmMainEntrustQuery::AddColumns()
{
    kwtrqrybasetheLayerField->DisplayLabel = LayerTitle();
    // The page's fields are the pane's own: the columns the pane fills come empty, and a layer
    // row's "-1" fits where an entrust holds one character.
    kwqrybase->SetCheckFieldExist(false);
    for (const TPaneColumn& c : kColumns) {
        kwqrybase->AddField(QString::fromLatin1(c.Field), c.Type, c.Type == kS ? 500 : 0);
        kwtrqrybase->AddField(QString::fromLatin1(c.Field), c.Type, c.Type == kS ? 500 : 0);
        TjwTreeField& f = kwtrqrybase->Fields(kwtrqrybase->FieldCount() - 1);
        f.DisplayLabel = QString::fromUtf8(c.Title);
        f.DisplayFormat = QString::fromLatin1(c.Format);
        if (c.Footer != fNon)
            TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(QString::fromLatin1(c.Field),
                                                              {c.Footer, QString::fromLatin1(c.Format), QString()});
    }
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) {
        if (FGroupMode == 1)
            BuildBatchTree(root);
        else if (FGroupMode == 2)
            BuildInstructionTree(root);
        else
            AddEntrustLeaves(root);
    });
    // No group types: the tree's own defaults stand, the pane writes the layer rows' sums.
    kwtrqrybase->SetOnGetFieldGroupType([](const QString&, TColFieldGroupType&) {});
    kwtrqrybase->SetOnNodeSort([this](TjwTreeDataSet*, TjwTreeNode* a, TjwTreeNode* b, bool& useDefault, int& compare) {
        kwtrqrybaseNodeSort(a, b, useDefault, compare);
    });
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    const auto text = [this](int row, const char* name) {
        return kwtrqrybase->TextAt(row, kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index);
    };
    // Codes shown as names; a layer row's "-1" shows empty.
    const auto mixed = [](const QString& s) { return s.isEmpty() || s == QLatin1String("-1"); };
    field("vc_stock_name").OnGetText = [=](int row, const QString&) {
        const QString code = text(row, "vc_inter_code");
        const RStockinfo* s = mixed(code) ? nullptr : Stock(code);
        return s ? Text(s->Name) : QString();
    };
    field("vc_report_code").OnGetText = [=](int row, const QString& own) {
        const QString code = text(row, "vc_inter_code");
        if (mixed(code))
            return QString();
        const RStockinfo* s = Stock(code);
        return s ? Text(s->ReportCode) : own;
    };
    field("vc_trade_currency_no").OnGetText = [=](int row, const QString&) {
        const QString code = text(row, "vc_inter_code");
        const RStockinfo* s = mixed(code) ? nullptr : Stock(code);
        if (!s)
            return QString();
        QString name;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(Text(s->Currency), name);
        return name;
    };
    field("c_entrust_direction").OnGetText = [=](int row, const QString& own) {
        const QString market = text(row, "c_market_no");
        if (mixed(market) || mixed(own))
            return QString();
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        const REntrustDirection* d = dirs->GetDirection(market, own);
        return d ? Text(d->Name) : QString();
    };
    const auto priceType = [=](int row) -> const REntrustPriceType* {
        const QString market = text(row, "c_market_no"), direction = text(row, "c_entrust_direction"),
                      type = text(row, "c_price_type");
        if (mixed(market) || mixed(direction) || mixed(type))
            return nullptr;
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        return details->GetPriceType(market, direction, type);
    };
    field("c_price_type").OnGetText = [=](int row, const QString&) {
        const REntrustPriceType* t = priceType(row);
        return t ? Text(t->Name) : QString();
    };
    // A price type that shows by name (market orders) shows no price.
    field("en_entrust_price").OnGetText = [=](int row, const QString& own) {
        const QString market = text(row, "c_market_no"), direction = text(row, "c_entrust_direction");
        if (market.isEmpty() || direction.isEmpty() || own.isEmpty())
            return QString();
        QString flag;
        GetDirectionDetailFlag(market, direction, text(row, "c_price_type"), flag);
        return flag == QLatin1String("0") ? FormatFloatMask(own.toDouble(), u"#,##0.000") : QString();
    };
    field("c_market_no").OnGetText = [=](int, const QString& own) {
        if (mixed(own))
            return QString();
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        const RMarketinfo* m = markets->GetMarket(own);
        return m ? Text(m->Name) : QString();
    };
    field("c_modify_status").OnGetText = [](int, const QString& own) {
        static const QHash<QString, QString> names{{QStringLiteral("-1"), QStringLiteral("混合")},
                                                   {QStringLiteral("1"), QStringLiteral("新建")},
                                                   {QStringLiteral("2"), QStringLiteral("正改")},
                                                   {QStringLiteral("3"), QStringLiteral("已改")},
                                                   {QStringLiteral("4"), QStringLiteral("作废")}};
        return names.value(own);
    };
    field("l_fund_id").OnGetText = [=](int, const QString& own) {
        if (mixed(own))
            return QString();
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(own.toInt());
        return f ? Text(f->FundName) : QString();
    };
    field("l_asset_id").OnGetText = [=](int, const QString& own) {
        if (mixed(own))
            return QString();
        TMemStoreRef<IAsset> assets("Asset");
        const RAsset* a = assets->GetAsset(own.toInt());
        return a ? Text(a->AssetName) : QString();
    };
    field("l_date").OnGetText = [=](int, const QString& own) {
        return mixed(own) || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    field("l_entrust_time").OnGetText = [=](int, const QString& own) {
        return mixed(own) || own == QLatin1String("0") ? QString() : FormatIntTimeText(own);
    };
    field("en_totaldeal_ratio").OnGetText = [=](int row, const QString&) {
        if (!FloatGreater(text(row, "l_busin_amount").toDouble(), 0))
            return QStringLiteral("0%");
        const double ratio = DivideOrDefault(0, text(row, "l_entrust_amount").toDouble(),
                                             text(row, "l_busin_amount").toDouble());
        return FormatFloatMask(double(RoundHalfAway(ratio * 100)), u"#,##0") + QLatin1Char('%');
    };
    field("vc_subscribe").OnGetText = [](int, const QString& own) {
        return own == QLatin1String("1") ? QStringLiteral("是") : QString();
    };
}

void TfrmMainEntrustQuery::FormCreate()
{
    tmrSvrDataPsuh->setInterval(1000);
    MinLoadInterval = 800;
    btnWithDrawLast->setEnabled(false);
    btnWithDrawLast->setStyleSheet(QStringLiteral("color: silver"));
    btnShowLog->hide();
    YieldEvery12Rows = false;
    KeyField = QStringLiteral("vc_row_identify_field");
    FAccountMode = quint8(GetCompanyAccountMode());
    ReadChecks();
    FPagerSqlInfo = std::make_unique<TPagerSqlInfo>();
    FPager = new TPager(pnlPager, FPagerSqlInfo.get());
    FPager->SetPageSize(kPageSize);
    FPager->OnPageSql = [this](TPager*, const QString&) { PagerPageChanged(); };
    DBGridEh1->header()->setSectionsMovable(true);
}

QAbstractItemView* TfrmMainEntrustQuery::Grid()
{
    return DBGridEh1;
}

QString TfrmMainEntrustQuery::LayerTitle() const
{
    return FGroupMode == 2 ? QStringLiteral("指令序号/委托序号") : QStringLiteral("委托序号");
}

void TfrmMainEntrustQuery::ReadChecks()
{
    FShowUncompleted = chkUnComple->isChecked();
    FShowFinished = chkfinish->isChecked();
    FShowWithdrawn = chkwithdraw->isChecked();
    FShowWaste = chkWaste->isChecked();
}

void TfrmMainEntrustQuery::SetChecks()
{
    FApplyingChecks = true;
    chkUnComple->setChecked(FShowUncompleted);
    chkfinish->setChecked(FShowFinished);
    chkwithdraw->setChecked(FShowWithdrawn);
    chkWaste->setChecked(FShowWaste);
    FApplyingChecks = false;
}

void TfrmMainEntrustQuery::ArmFilterTimer()
{
    tmrFilterStatus->start();
}

void TfrmMainEntrustQuery::SetColumnShown(const QString& FieldName, bool Shown, bool Offered)
{
    TjwTreeField* f = kwtrqrybase->FindField(FieldName);
    if (!f)
        return;
    DBGridEh1->header()->setSectionHidden(f->Index, !Shown);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    features->SetSelectVisible(FieldName, Offered);
    features->SetPrintVisible(FieldName, Shown);
}

// ---- show -----------------------------------------------------------------------------------

void TfrmMainEntrustQuery::FormShow()
{
    // 1
    SetChecks();
    // 2, 3
    FShowDone = false;
    TfrmMainDetailBase::FormShow();
    // The columns as the form lays them out, before the operator's layout.
    QHeaderView* header = DBGridEh1->header();
    header->resizeSection(0, 67);
    for (const TPaneColumn& c : kColumns) {
        TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(c.Field));
        if (c.Width > 0)
            header->resizeSection(f->Index, c.Width);
        const bool offered = QByteArray(c.Title).size() > 0;
        SetColumnShown(QString::fromLatin1(c.Field), c.Shown, offered);
    }
    // 4
    SetColumnShown(QStringLiteral("vc_subscribe"), false, true);
    // 5
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), FLayoutKey);
    // 6
    QString rights5508, rights5509;
    if (FAdventColumns) {
        GetMenuRights(QStringLiteral("5508"), rights5508);
        GetMenuRights(QStringLiteral("5509"), rights5509);
    }
    const bool advent = FAdventColumns && (rights5508.contains(QLatin1Char('4')) || rights5509.contains(QLatin1Char('6')));
    for (const char* name : {"l_advent_no", "l_advent_modify"})
        SetColumnShown(QString::fromLatin1(name), advent, advent);
    // 7
    if (FAccountMode == 1)
        SetColumnShown(QStringLiteral("l_asset_id"), false, false);
    else
        TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(QStringLiteral("l_asset_id"), true);
    // 8
    btnModify->setVisible(FAllowModify);
    // 9
    kwtrqrybasetheLayerField->DisplayLabel = LayerTitle();
    // 10
    FShowDone = true;
    QCoreApplication::postEvent(this, new TPaneMessage(panemsg::PaneShown, 1, 1));
}

bool TfrmMainEntrustQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::MouseMove)
        DBGridEh1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return TfrmMainDetailBase::eventFilter(watched, event);
}

void TfrmMainEntrustQuery::DBGridEh1MouseMove(const QPoint& at)
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    if (QCursor::pos() == QPoint(FClickX, FClickY)) {
        AddQueryLog(QStringLiteral("do not hide the hint"));
        return;
    }
    const QModelIndex cell = DBGridEh1->indexAt(at);
    FOverRevokeCause = false;
    if (!cell.isValid()) {
        QToolTip::hideText();
        FHintRow = FHintCol = 0;
        return;
    }
    const QString name = kwtrqrybase->Fields(cell.column()).FieldName.toLower();
    const bool cause = name == QLatin1String("vc_revoke_cause");
    const bool mark = name == QLatin1String("vc_subscribe");
    FOverRevokeCause = cause;
    FHoverRow = cell.row() + 1;
    FHoverCol = cause || mark ? cell.column() + 1 : 0;
    if (FHoverCol == 0) {
        QToolTip::hideText();
        FHintRow = FHintCol = 0;
        return;
    }
    if (FHoverRow != FHintRow || FHoverCol != FHintCol) {
        QString hint = QStringLiteral("双击显示全部说明");
        if (mark) {
            QString icon;
            GetStatusIconText(QStringLiteral("1005"), kwtrqrybase->TextAt(cell.row(), cell.column()), icon, hint);
        }
        tmrHintControl->start();
        AddQueryLog(QStringLiteral("Hint:: ") + hint);
        QToolTip::showText(DBGridEh1->viewport()->mapToGlobal(at), hint, DBGridEh1->viewport());
    }
    FHintRow = FHoverRow;
    FHintCol = FHoverCol;
}

bool TfrmMainEntrustQuery::event(QEvent* event)
{
    const int message = WindowMessageOf(event->type());
    if (message == panemsg::LoadDone) {
        WMLoadDone(static_cast<TPaneMessage*>(event)->WParam);
        return true;
    }
    if (message == panemsg::PaneShown) {
        WMPaneShown();
        return true;
    }
    return TfrmMainDetailBase::event(event);
}

void TfrmMainEntrustQuery::WMPaneShown()
{
    ArmFilterTimer();
    QueryData();
}

void TfrmMainEntrustQuery::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        btnWithDrawSelected->click();
        return;
    }
    if (event->key() == Qt::Key_F8) {
        btnModify->click();
        return;
    }
    TfrmMainDetailBase::keyPressEvent(event);
}

// ---- loading --------------------------------------------------------------------------------

QWidget* TfrmMainEntrustQuery::RefreshFromHost(QWidget* Host)
{
    QueryData();
    return Host;
}

void TfrmMainEntrustQuery::QueryData()
{
    if (QueryCount > 0 && !CanRefreshNow())
        return;
    if (!FShowDone || Loading)
        return;
    AddQueryLog(QStringLiteral("GetLock:FiEntOperMutex"));
    FKeepLayout = true;
    BeginLoading();
    LoadEntrustPage();
}

void TfrmMainEntrustQuery::btnRefreshClick()
{
    if (Loading)
        return;
    if (kwtrqrybase->Active() && DBGridEh1->selectionModel() && !DBGridEh1->selectionModel()->hasSelection() &&
        DBGridEh1->currentIndex().isValid())
        DBGridEh1->selectionModel()->select(DBGridEh1->currentIndex(),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QueryData();
}

void TfrmMainEntrustQuery::PagerPageChanged()
{
    if (QueryCount != 0 && !CanRefreshNow())
        return;
    FKeepLayout = false;
    BeginLoading();
    LoadEntrustPage();
}

void TfrmMainEntrustQuery::chkwithdrawClick()
{
    if (FApplyingChecks || !FShowDone)
        return;
    if (Loading || !CanRefreshNow()) {
        SetChecks();
        return;
    }
    ReadChecks();
    ArmFilterTimer();
    FPager->Info().CurrentPage = 1;
    FKeepLayout = false;
    BeginLoading();
    LoadEntrustPage();
}

void TfrmMainEntrustQuery::BeginLoading()
{
    Loading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    if (QueryCount > 0 && FKeepLayout) {
        try {
            if (kwqrybase->Active() && kwtrqrybase->Active())
                SaveGridPlace();
            CurrentKey = CurrentRowKey();
            SaveTreeState();
        } catch (const std::exception& e) {
            AddQueryLog(QStringLiteral("开始加载数据之前，保存布局出错。") + QString::fromUtf8(e.what()));
        }
    }
}

QString TfrmMainEntrustQuery::LaunchFlagCondition() const
{
    // Single characters only: the flags stand inside quotes of the condition.
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z](,[0-9A-Za-z])*$"));
    if (!valid.match(FLaunchFlags).hasMatch())
        throw KwError(QStringLiteral("委托来源[%1]无效").arg(FLaunchFlags));
    return QStringLiteral("c_launch_flag in ('") + QString(FLaunchFlags).replace(QLatin1Char(','), QStringLiteral("','")) +
           QStringLiteral("')");
}

QString TfrmMainEntrustQuery::StatusCondition() const
{
    const int accepted = int(FShowUncompleted) + int(FShowWithdrawn) + int(FShowFinished) + int(FShowWaste);
    if (accepted == 0 || accepted == 4)
        return QString();
    QString codes;
    if (FShowUncompleted)
        codes += QStringLiteral("1,2,3,4,6,a,");
    if (FShowWithdrawn)
        codes += QStringLiteral("9,");
    if (FShowFinished)
        codes += QStringLiteral("7,8,");
    if (FShowWaste)
        codes += QStringLiteral("5,");
    codes.chop(1);
    return QStringLiteral("c_entrust_status in ('") + codes.replace(QLatin1Char(','), QStringLiteral("','")) +
           QStringLiteral("')");
}

QString TfrmMainEntrustQuery::OperatorPart() const
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const qint64 number = op.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    return QStringLiteral("l_operator_no=") + QString::number(number);
}

QString TfrmMainEntrustQuery::PageQueryName() const
{
    return FGroupMode == 2 ? QStringLiteral("QryEntrust_GetDataByPageInstr") : QStringLiteral("QryEntrust_GetDataByPage");
}

QString TfrmMainEntrustQuery::CountCondition() const
{
    QString c = LaunchFlagCondition() + kSep;
    if (const QString s = StatusCondition(); !s.isEmpty())
        c += s + kSep;
    if (FGroupMode == 2)
        c += QStringLiteral("l_daily_instruction_no > 0 ") + kSep;
    return c + OperatorPart();
}

QString TfrmMainEntrustQuery::PageCondition() const
{
    const QString order =
        FGroupMode == 0 ? QStringLiteral(" order by tent.l_date desc, tent.l_entrust_time desc")
        : FGroupMode == 1
            ? QStringLiteral(" order by tent.l_date desc, tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc, "
                             "tent.l_entrust_time  desc")
            : QStringLiteral(" order by tent.l_date desc, tent.l_daily_instruction_no desc, tent.l_index_daily_modify "
                             "desc, tent.l_entrust_time desc ");
    const qint64 page = qMax(1, FPager->Info().CurrentPage);
    const qint64 size = FPager->Info().PageSize;
    return CountCondition() + kSep + QStringLiteral("rownum<=") + QString::number(page * size) + kSep +
           QStringLiteral("rn>=") + QString::number((page - 1) * size + 1) + kSep + QStringLiteral("ordList=") + order;
}

void TfrmMainEntrustQuery::LoadEntrustPage()
{
    int result = 1;
    try {
        kwqrybase->Close();
        kwqrybase->SetQueryName(PageQueryName());
        kwqrybase->SetSQL(QStringList());
        kwqrybase->SetQueryCondition(PageCondition());
        kwqrybase->Open();
        EnrichLoadedRows();
        FPageRowCount = kwqrybase->RecordCount();
        BuildLayerRows();
        kwtrqrybase->Close();
        kwtrqrybase->Open();
        loadError_.clear();
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("QueryDataInThread 加载数据出错。"));
        loadError_ = QString::fromUtf8(e.what());
        result = 2;
    }
    QCoreApplication::postEvent(this, new TPaneMessage(panemsg::LoadDone, result, 0));
}

void TfrmMainEntrustQuery::WMLoadDone(int wParam)
{
    FLastMessageParam = wParam;
    if (wParam != 1 && wParam != 2)
        return;
    FinishLoading();
    if (wParam == 2) {
        WriteDebugLog(QStringLiteral("加载委托数据出错。[2]"));
        // The operator hears of it in the page text until the next good load.
        const QString text = QStringLiteral("加载委托数据出错：") + loadError_;
        txtPagerInfo->setText(text);
        txtPageInfoSamp->setText(text);
        txtPageInfoSamp->adjustSize();
        txtPagerInfo->adjustSize();
    }
}

void TfrmMainEntrustQuery::FinishLoading()
{
    // 1
    if (QueryCount > 0 && FKeepLayout) {
        try {
            RestoreTreeState();
            if (kwtrqrybase->Active() && kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
        } catch (const std::exception& e) {
            if (kwtrqrybase->Active())
                kwtrqrybase->First();
            AddQueryLog(QStringLiteral("加载数据之后，恢复布局出错。") + QString::fromUtf8(e.what()));
        }
    } else if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty()) {
        kwtrqrybase->FullCollapse(true);
    }
    // A tree over a page that failed to open has no rows to show.
    if (!kwqrybase->Active())
        kwtrqrybase->Close();
    // 2: a count that fails counts 0 and does not keep the pane loading.
    int count = 0;
    try {
        kwqryPager->Close();
        kwqryPager->SetQueryName(QStringLiteral("QryEntrust_GetTotalCount"));
        kwqryPager->SetSQL(QStringList());
        kwqryPager->SetQueryCondition(CountCondition());
        kwqryPager->Open();
        kwqryPager->Last();
        count = int(kwqryPager->FieldByName(QStringLiteral("entrust_count")).AsInteger());
        kwqryPager->Close();
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("加载委托总数出错。") + QString::fromUtf8(e.what()));
        WriteDebugLog(QStringLiteral("加载委托总数出错。") + QString::fromUtf8(e.what()));
        count = 0;
    }
    // 3
    FPager->SetRecordCount(count);
    FPager->Rebuild();
    // 4
    UpdatePagerFooter();
    QApplication::restoreOverrideCursor();
    // 5
    DBGridEh1->show();
    pnlDbgrid->hide();
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    DBGridEh1->viewport()->update();
    kwtrqrybasetheLayerField->DisplayLabel = LayerTitle();
    const bool serial = FGroupMode == 2;
    SetColumnShown(QStringLiteral("l_entrust_serial_no"), serial, serial);
    FLoadedGroupMode = FGroupMode;
    if (QueryCount > 0 && FKeepLayout)
        RestoreGridPlace();
    IncQueryCount();
    Loading = false;
}

void TfrmMainEntrustQuery::UpdatePagerFooter()
{
    const int records = FPager->GetRecordCount();
    const int barEnd = FPager->BarWidth();
    if (FShownRowCount < records) {
        txtPageInfoSamp->hide();
        pnlCheckBox->move(0, pnlCheckBox->y());
        pnlBut->move(200, pnlBut->y());
        pnlFooter->setFixedHeight(pnlEntTool->height() + pnlPager->height());
        pnlPager->show();
        txtPagerInfo->setText(QStringLiteral("%1/%2 (笔)").arg(FShownRowCount).arg(records));
        txtPagerInfo->adjustSize();
        txtPagerInfo->move(barEnd + 30, 28 - txtPagerInfo->height());
    } else {
        pnlCheckBox->move(70, pnlCheckBox->y());
        pnlBut->move(270, pnlBut->y());
        txtPageInfoSamp->move(0, 4);
        txtPageInfoSamp->setText(QStringLiteral("%1 (笔)").arg(FShownRowCount));
        txtPageInfoSamp->adjustSize();
        txtPageInfoSamp->show();
        pnlFooter->setFixedHeight(pnlEntTool->height());
        pnlPager->hide();
        txtPagerInfo->move(barEnd + 2, txtPagerInfo->y());
    }
}

bool TfrmMainEntrustQuery::SetGroupMode(quint8 Mode)
{
    if (Loading || Mode == FGroupMode)
        return false;
    FGroupMode = Mode;
    KeyField = QStringLiteral("vc_row_identify_field");
    return true;
}

void TfrmMainEntrustQuery::AddQueryLog(const QString& Text)
{
    if (!LogEnabled)
        return;
    PaneLog += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("::::") +
               QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())) + QStringLiteral("::") + Text +
               QStringLiteral("\r\n");
    mmoTest->appendPlainText(Text);
}

void TfrmMainEntrustQuery::btnShowLogClick()
{
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    clip->setText(PaneLog);
}

// ---- rows -----------------------------------------------------------------------------------

void TfrmMainEntrustQuery::SetRowIdentity()
{
    SetField(kwqrybase, "vc_row_identify_field",
             FieldText(kwqrybase, "l_daily_instruction_no") + QLatin1Char('|') + FieldText(kwqrybase, "l_batch_serial_no") +
                 QLatin1Char('|') + FieldText(kwqrybase, "l_entrust_serial_no"));
}

void TfrmMainEntrustQuery::EnrichLoadedRows()
{
    FEntrustBalanceSum = FDealBalanceSum = 0;
    FEntrustAmountSum = FDealAmountSum = 0;
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const RAsset* asset = assets->GetAsset(int(kwqrybase->FieldByName(QStringLiteral("l_asset_id")).AsInteger()));
        const QString code = FieldText(kwqrybase, "vc_inter_code");
        const RStockinfo* stock = Stock(code);
        const double amount = FieldFloat(kwqrybase, "l_entrust_amount");
        double price = FieldFloat(kwqrybase, "en_entrust_price");
        if (stock && Text(stock->AssetClass) == QLatin1String("3"))
            if (const RBondproperty* b = bonds->GetBondProperty(code); b && Text(b->InterestFlag) == QLatin1String("1"))
                price += b->Interest;
        const double plain = amount * price;
        const QString direction = FieldText(kwqrybase, "c_entrust_direction");
        double balance = plain;
        if (direction.size() == 1 && QStringLiteral("5678").contains(direction))
            balance = amount * 100;
        else if (direction.size() == 1 && QStringLiteral("TUAB").contains(direction))
            balance = 0;
        else if (direction.size() == 1 && QStringLiteral("XYVW").contains(direction)) {
            const RFuturesinfo* f = futures->GetFutures(code);
            balance = plain * (f ? f->Multiple : 0);
        }
        const double dealt = FieldFloat(kwqrybase, "l_busin_amount");
        FEntrustBalanceSum += plain;
        FEntrustAmountSum += qint32(amount);
        FDealBalanceSum += dealt * FieldFloat(kwqrybase, "en_deal_avg_price");
        FDealAmountSum += qint32(dealt);
        kwqrybase->Edit();
        if (asset)
            SetField(kwqrybase, "l_fund_id", asset->FundId);
        if (stock) {
            SetField(kwqrybase, "c_market_no", Text(stock->Market));
            SetField(kwqrybase, "vc_report_code", Text(stock->ReportCode));
        }
        SetField(kwqrybase, "en_entrust_balance", balance);
        SetField(kwqrybase, "en_totaldeal_ratio", DivideOrDefault(0, amount, dealt));
        SetField(kwqrybase, "s_entrust_status_text", GetEntrustStatusName(FieldText(kwqrybase, "c_entrust_status")));
        SetField(kwqrybase, "l_layer_num", 2);
        SetField(kwqrybase, "c_querydata", QStringLiteral("1"));
        SetRowIdentity();
        kwqrybase->Post();
    }
    if (FLaunchFlags == QLatin1String("F")) {
        TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
        features->SetColumnFooter(QStringLiteral("en_entrust_price"),
                                  {TFooterValueType::fvtStaticText, QString(),
                                   FormatFloatMask(DivideOrDefault(0, FEntrustAmountSum, FEntrustBalanceSum), u"#,##0.00")});
        features->SetColumnFooter(QStringLiteral("en_deal_avg_price"),
                                  {TFooterValueType::fvtStaticText, QString(),
                                   FormatFloatMask(DivideOrDefault(0, FDealAmountSum, FDealBalanceSum), u"#,##0.000")});
    }
}

void TfrmMainEntrustQuery::MergeLayerValue(QString& Value, const QString& FieldName) const
{
    if (Value != QLatin1String("-1") && Value != kwqrybase->FieldByName(FieldName).AsString())
        Value = QStringLiteral("-1");
}

void TfrmMainEntrustQuery::BuildLayerRows()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    if (FGroupMode == 1) {
        try {
            MakeLayerRows(false);
        } catch (const std::exception& e) {
            AddQueryLog(QStringLiteral("构建树开数据时出错，") + QString::fromUtf8(e.what()));
        }
    } else if (FGroupMode == 2) {
        MakeLayerRows(true);
    }
}

void TfrmMainEntrustQuery::MakeBatchLayerRows()
{
    MakeLayerRows(false);
}

void TfrmMainEntrustQuery::MakeInstructionLayerRows()
{
    MakeLayerRows(true);
}

void TfrmMainEntrustQuery::MakeLayerRows(bool instruction)
{
    TKwDataSet* q = kwqrybase;
    const QString groupField = instruction ? QStringLiteral("l_daily_instruction_no") : QStringLiteral("l_batch_serial_no");
    const auto layerNum = [q] { return q->FieldByName(QStringLiteral("l_layer_num")).AsInteger(); };
    const auto inserted = [q] { return q->FieldByName(QStringLiteral("b_insert")).AsInteger() != 0; };
    // Runs of rows of one group, walked from the last row backwards; each run is finished at
    // its first row.
    int row = q->RecordCount();
    while (row >= 1) {
        q->SetRecNo(row);
        const QString group = q->FieldByName(groupField).AsString();
        int first = row;
        while (first > 1) {
            q->SetRecNo(first - 1);
            if (q->FieldByName(groupField).AsString() != group)
                break;
            --first;
        }
        const int runLength = row - first + 1;
        if (runLength == 1) {
            q->SetRecNo(first);
            q->Edit();
            SetField(q, "l_layer_caption", FieldText(q, "l_entrust_serial_no"));
            SetField(q, "l_layer_num", 1);
            q->Post();
            row = first - 1;
            continue;
        }
        QString common[std::size(kCommonFields)];
        QString mark;
        double entrustSum = 0, dealtSum = 0, cancelSum = 0, balanceSum = 0;
        int counted = 0, firstCounted = -1;
        for (int r = first; r <= row; ++r) {
            q->SetRecNo(r);
            if (layerNum() == 1 && inserted())
                continue;
            if (layerNum() == 1) {
                q->Edit();
                SetField(q, "l_layer_num", 2);
                q->Post();
            }
            // A modified Hong Kong entrust stays a child but is not summed.
            const bool summed = !(FieldText(q, "c_market_no") == QLatin1String("H") &&
                                  FieldText(q, "c_modify_status") == QLatin1String("3"));
            if (summed) {
                const double entrust = FieldFloat(q, "l_entrust_amount");
                const double cancel = FieldFloat(q, "l_cancel_amount");
                entrustSum += instruction ? entrust - cancel : entrust;
                dealtSum += FieldFloat(q, "l_busin_amount");
                cancelSum += cancel;
                balanceSum += FieldFloat(q, "en_entrust_balance");
            }
            if (counted == 0) {
                for (size_t i = 0; i < std::size(kCommonFields); ++i)
                    common[i] = FieldText(q, kCommonFields[i]);
                mark = FieldText(q, "vc_subscribe");
                firstCounted = r;
            } else {
                for (size_t i = 0; i < std::size(kCommonFields); ++i)
                    MergeLayerValue(common[i], QString::fromLatin1(kCommonFields[i]));
                if (mark.isEmpty())
                    mark = FieldText(q, "vc_subscribe");
            }
            ++counted;
        }
        q->SetRecNo(first);
        const bool isLayer = layerNum() == 1;
        const auto topLevel = [&](int r) {
            q->SetRecNo(r);
            q->Edit();
            SetField(q, "l_layer_caption", FieldText(q, "l_entrust_serial_no"));
            SetField(q, "l_layer_num", 1);
            q->Post();
        };
        const auto writeLayer = [&](bool fresh) {
            if (fresh)
                q->Insert();
            else
                q->Edit();
            if (instruction) {
                SetField(q, "l_daily_instruction_no", group);
                if (fresh) {
                    SetField(q, "l_batch_serial_no", QVariant());
                    SetField(q, "l_entrust_serial_no", QVariant());
                }
            } else {
                SetField(q, "l_batch_serial_no", group);
                SetField(q, "l_entrust_serial_no", group);
            }
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                SetField(q, kCommonFields[i], common[i]);
            SetField(q, "s_entrust_status_text", GetEntrustStatusName(common[9]));
            SetField(q, "l_entrust_amount", entrustSum);
            SetField(q, "l_busin_amount", dealtSum);
            SetField(q, "l_cancel_amount", cancelSum);
            SetField(q, "en_entrust_balance", balanceSum);
            SetField(q, "vc_subscribe", mark);
            SetField(q, "en_totaldeal_ratio", DivideOrDefault(0, entrustSum, dealtSum));
            const RStockinfo* s = Stock(common[0]);
            SetField(q, "vc_stock_name", s ? Text(s->Name) : QString());
            SetField(q, "l_layer_num", 1);
            SetField(q, "c_querydata", QStringLiteral("2"));
            SetField(q, "l_layer_caption", group);
            if (fresh) {
                SetField(q, "b_insert", 1);
                SetRowIdentity();
            }
            q->Post();
        };
        if (isLayer && counted == 0) {
            q->Delete();
        } else if (isLayer && counted == 1) {
            q->Delete();
            topLevel(firstCounted - 1);
        } else if (isLayer) {
            writeLayer(false);
        } else if (counted >= 2) {
            writeLayer(true);
        } else if (firstCounted > 0) {
            topLevel(firstCounted);
        }
        row = first - 1;
    }
}

void TfrmMainEntrustQuery::BuildLayerTree(TDBTreeNode* Node, bool instruction)
{
    try {
        FShownRowCount = 0;
        TKwDataSet* q = kwqrybase;
        const QString groupField = instruction ? QStringLiteral("l_daily_instruction_no")
                                               : QStringLiteral("l_batch_serial_no");
        TjwTreeNode* parent = nullptr;
        QString lastGroup;
        bool haveGroup = false;
        for (int r = 1; r <= q->RecordCount(); ++r) {
            q->SetRecNo(r);
            const qint64 layer = q->FieldByName(QStringLiteral("l_layer_num")).AsInteger();
            const bool inserted = q->FieldByName(QStringLiteral("b_insert")).AsInteger() != 0;
            const QString group = q->FieldByName(groupField).AsString();
            if (layer == 1 && (instruction || !haveGroup || group != lastGroup)) {
                parent = Node->AddStockNode(nullptr, FieldText(q, "l_layer_caption"), -1, r);
                lastGroup = group;
                haveGroup = true;
                if (!inserted)
                    ++FShownRowCount;
            } else if (layer == 2 && parent) {
                Node->AddStockNode(parent, FieldText(q, "l_entrust_serial_no"), -1, r);
                ++FShownRowCount;
            } else {
                Node->AddStockNode(nullptr, FieldText(q, "l_entrust_serial_no"), -1, r);
            }
        }
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
        throw;
    }
}

void TfrmMainEntrustQuery::BuildBatchTree(TDBTreeNode* Node)
{
    BuildLayerTree(Node, false);
}

void TfrmMainEntrustQuery::BuildInstructionTree(TDBTreeNode* Node)
{
    BuildLayerTree(Node, true);
}

void TfrmMainEntrustQuery::AddEntrustLeaves(TDBTreeNode* Node)
{
    try {
        FShownRowCount = 0;
        for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            Node->AddStockNode(nullptr, FieldText(kwqrybase, "l_entrust_serial_no"), -1, r);
            ++FShownRowCount;
        }
    } catch (const std::exception& e) {
        AddQueryLog(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
        throw;
    }
}

void TfrmMainEntrustQuery::kwtrqrybaseNodeSort(TjwTreeNode* Node1, TjwTreeNode* Node2, bool& UseDefaultSort, int& Compare)
{
    const auto& marks = DBGridEh1->SortMarks();
    if (marks.empty() || marks.front().Column != 0)
        return;
    const auto number = [](const TjwTreeNode* n) { return QString(n->Caption).remove(QLatin1Char(',')).toLongLong(); };
    const qint64 a = number(Node1), b = number(Node2);
    const qint64 d = marks.front().Descending ? b - a : a - b;
    Compare = d < 0 ? -1 : d > 0 ? 1 : 0;
    UseDefaultSort = false;
}

// ---- factories ------------------------------------------------------------------------------

namespace {

struct TPaneKind {
    const char* ParamSection;
    const char* LaunchFlags;
    const char* LayoutKey;
    quint8 GroupMode;
    bool LogOff;
};

TfrmMainEntrustQuery* MakePane(QWidget* owner, TDeskPane* instrPane, const TPaneKind& kind)
{
    auto* pane = new TfrmMainEntrustQuery(owner);
    pane->pnl1->hide();
    pane->btnRefresh->hide();
    pane->FInstrPane = instrPane;
    pane->FParamSection = QString::fromLatin1(kind.ParamSection);
    pane->FMutexPrefix = QStringLiteral("MutexZaruOper") + (owner ? owner->objectName() : QString()) + MakeUniqueKey();
    {
        std::lock_guard<std::mutex> guard(PaneRegistryLock());
        PaneRegistry().push_back(pane);
    }
    pane->FLaunchFlags = QString::fromLatin1(kind.LaunchFlags);
    pane->FLayoutKey = QString::fromLatin1(kind.LayoutKey);
    pane->SetGroupMode(kind.GroupMode);
    if (kind.LogOff) {
        pane->LogEnabled = false;
        pane->btnShowLog->hide();
        pane->mmoTest->hide();
    }
    return pane;
}

}  // namespace

TfrmMainEntrustQuery* CreateEntrustPaneSingleFund(QWidget* Host, TDeskPane* InstrPane)
{
    TfrmMainEntrustQuery* p = MakePane(Host, InstrPane,
                                       {"SingleEntrust_Entrust", "I", "TfrmMainEntrustQuery_Single_Fund", 1, true});
    for (QWidget* w : {static_cast<QWidget*>(p->btnWithDrawSelected), static_cast<QWidget*>(p->btnWithDrawAll),
                       static_cast<QWidget*>(p->btnModify), static_cast<QWidget*>(p->btnWithDrawLast),
                       static_cast<QWidget*>(p->chkwithdraw)})
        w->hide();
    p->FAllowModify = false;
    for (const char* name : {"l_cancel_amount", "l_advent_no", "l_advent_modify"})
        p->DBGridEh1->header()->setSectionHidden(p->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index, true);
    return p;
}

TfrmMainEntrustQuery* CreateEntrustPaneCombi(QWidget* Sheet, TDeskPane* InstrPane)
{
    return MakePane(Sheet, InstrPane, {"frmParamSetCombiEntrust", "A", "TfrmMainEntrustQuery_Combi", 1, false});
}

TfrmMainEntrustQuery* CreateEntrustPaneSingle(QWidget* Host, TDeskPane* InstrPane)
{
    if (InstrPane)
        return MakePane(Host, InstrPane, {"SingleEntrust_Entrust", "H", "TfrmMainEntrustQuery_Single_Instr", 2, true});
    return MakePane(Host, nullptr, {"SingleEntrust_Entrust", "1,4", "TfrmMainEntrustQuery_Single_Free", 1, true});
}

TfrmMainEntrustQuery* CreateEntrustPaneMulti(QWidget* Host, TDeskPane* InstrPane)
{
    TfrmMainEntrustQuery* p = MakePane(Host, InstrPane,
                                       {"MultiSingleEntr_Entr", "3", "TfrmMainEntrustQuery_Multi", 1, true});
    p->SetCaption(QStringLiteral("委托查询"));
    return p;
}

TfrmMainEntrustQuery* CreateEntrustPaneRapid(QWidget* Sheet)
{
    TfrmMainEntrustQuery* p = MakePane(Sheet, nullptr, {"RapidEntrust_Entrust", "6", "TfrmMainEntrustQuery_Rapid", 1, true});
    p->SetCaption(QStringLiteral("委托查询"));
    return p;
}

TfrmMainEntrustQuery* CreateEntrustPaneSpreadTrade(QWidget* Sheet)
{
    TfrmMainEntrustQuery* p = MakePane(Sheet, nullptr,
                                       {"FutureSpreading_Param", "D", "TfrmMainEntrustQuery_spreadingtrade", 1, false});
    p->btnWithDrawLast->setText(QStringLiteral("撤最近一批"));
    p->btnModify->hide();
    p->btnModify->setEnabled(false);
    p->FAllowModify = false;
    return p;
}

void InstallEntrustPaneFactories()
{
    TradeDeskFactories().CreateEntrustPaneSingle = [](TfrmTradeMain* host, TDeskPane* instrPane) -> TDeskEntrustPane* {
        return CreateEntrustPaneSingle(host, instrPane);
    };
}

}  // namespace orders
