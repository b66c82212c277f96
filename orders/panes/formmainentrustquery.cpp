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
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/frmmodifyentrust.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/cachenames.h"
#include "orders/services/send/entrustservices.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/enable/ordercall.h"
#include "orders/panes/frmsearchconditonwithdraw.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/store/datapushpublic.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/layouts/pushinterface.h"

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
#include <QPointer>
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

// The page's fields a walk over its rows reads and writes, looked up by name once a walk: a
// lookup by name on every read was most of the walk's time.
struct TPageFields {
    explicit TPageFields(TKwDataSet* q)
        : AssetId(Field(q, "l_asset_id")), InterCode(Field(q, "vc_inter_code")), EntrustAmount(Field(q, "l_entrust_amount")),
          EntrustPrice(Field(q, "en_entrust_price")), Direction(Field(q, "c_entrust_direction")),
          DealtAmount(Field(q, "l_busin_amount")), DealAvgPrice(Field(q, "en_deal_avg_price")),
          FundId(Field(q, "l_fund_id")), MarketNo(Field(q, "c_market_no")), ReportCode(Field(q, "vc_report_code")),
          EntrustBalance(Field(q, "en_entrust_balance")), DealRatio(Field(q, "en_totaldeal_ratio")),
          StatusText(Field(q, "s_entrust_status_text")), Status(Field(q, "c_entrust_status")),
          LayerNum(Field(q, "l_layer_num")), QueryData(Field(q, "c_querydata")), Inserted(Field(q, "b_insert")),
          ModifyStatus(Field(q, "c_modify_status")), CancelAmount(Field(q, "l_cancel_amount")),
          Subscribe(Field(q, "vc_subscribe")), EntrustNo(Field(q, "l_entrust_serial_no")),
          BatchNo(Field(q, "l_batch_serial_no")), InstructionNo(Field(q, "l_daily_instruction_no")),
          LayerCaption(Field(q, "l_layer_caption")), StockName(Field(q, "vc_stock_name")),
          RowKey(Field(q, "vc_row_identify_field"))
    {
        for (size_t i = 0; i < std::size(kCommonFields); ++i)
            Common[i] = &Field(q, kCommonFields[i]);
    }
    static TKwField& Field(TKwDataSet* q, const char* name) { return q->FieldByName(QString::fromLatin1(name)); }
    // The row key: instruction, batch and entrust number joined by "|".
    void SetRowIdentity() const
    {
        RowKey.SetValue(InstructionNo.AsString() + QLatin1Char('|') + BatchNo.AsString() + QLatin1Char('|') +
                        EntrustNo.AsString());
    }
    TKwField &AssetId, &InterCode, &EntrustAmount, &EntrustPrice, &Direction, &DealtAmount, &DealAvgPrice, &FundId,
        &MarketNo, &ReportCode, &EntrustBalance, &DealRatio, &StatusText, &Status, &LayerNum, &QueryData, &Inserted,
        &ModifyStatus, &CancelAmount, &Subscribe, &EntrustNo, &BatchNo, &InstructionNo, &LayerCaption, &StockName, &RowKey;
    TKwField* Common[std::size(kCommonFields)];
};

// The pane's cells: status and push icons and the deal-ratio bar; the rest as every pane
// draws them.
class TEntrustPaneDelegate : public TDetailPaneDelegate {
public:
    explicit TEntrustPaneDelegate(TfrmMainEntrustQuery* pane) : TDetailPaneDelegate(pane), entrustPane_(pane) { }

protected:
    void LogFailure(const QString& text) const override { entrustPane_->AddQueryLog(text); }
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        TKWTreeQry* tree = pane_->kwtrqrybase;
        const QRect r = o.rect;
        const int iconTop = r.top() + (r.height() - 16) / 2;
        const int iconLeft = r.left() + (r.width() - 16) / 2;
        const QString name = tree->Fields(index.column()).FieldName.toLower();
        const QString raw = tree->TextAt(index.row(), index.column());
        if (name == QLatin1String("vc_subscribe") || name == QLatin1String("c_entrust_status")) {
            p->fillRect(r, fill);
            QString icon, text;
            GetStatusIconText(name == QLatin1String("vc_subscribe") ? QStringLiteral("1005") : QStringLiteral("1002"), raw,
                              icon, text);
            if (!icon.isEmpty())
                DrawSkinImage(icon.toLatin1().constData(), iconLeft, iconTop, p);
            return;
        }
        if (name == QLatin1String("en_totaldeal_ratio")) {
            const double dealt =
                tree->ValueAt(index.row(), tree->FieldByName(QStringLiteral("l_busin_amount")).Index).toDouble();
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
        TDetailPaneDelegate::PaintField(p, o, index, fill);
    }

private:
    TfrmMainEntrustQuery* entrustPane_;
};

}  // namespace

struct TfrmMainEntrustQuery::TRowFields : TPageFields {
    using TPageFields::TPageFields;
};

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

void FreePaneRegistry()
{
    std::vector<QPointer<TfrmMainEntrustQuery>> left;
    {
        std::lock_guard<std::mutex> guard(PaneRegistryLock());
        left.assign(PaneRegistry().begin(), PaneRegistry().end());
    }
    // A pane's destructor takes itself off the list under the lock; one freed with another
    // pane in this walk is skipped.
    for (const QPointer<TfrmMainEntrustQuery>& pane : left)
        delete pane.data();
}

TPaneMessage::TPaneMessage(int message, int wParam, int lParam)
    : QEvent(WindowMessageType(message)), WParam(wParam), LParam(lParam)
{
}

// ---- building -------------------------------------------------------------------------------

TfrmMainEntrustQuery::TfrmMainEntrustQuery(QWidget* owner) : TfrmMainDetailBase(owner)
{
    setupUi();
    FormCreate();
}

TfrmMainEntrustQuery::~TfrmMainEntrustQuery()
{
    // No pushes once the pane goes.
    sbscrbEntrust.reset();
    tmrSvrDataPsuh->stop();
    tmrFilterStatus->stop();
    try {
        if (!FLayoutKey.isEmpty())
            SaveFilterChecks();
    } catch (const std::exception& e) {
        AddQueryLog(QString::fromUtf8(e.what()));
    }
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
    AddStatusBoxes(pnlCheckBox, chkUnComple, chkwithdraw, chkWaste, chkfinish, [this] { chkwithdrawClick(); });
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
    connect(tmrFilterStatus, &QTimer::timeout, this, &TfrmMainEntrustQuery::tmrFilterStatusTimer);
    connect(tmrSvrDataPsuh, &QTimer::timeout, this, &TfrmMainEntrustQuery::tmrSvrDataPsuhTimer);
    connect(btnWithDrawSelected, &QPushButton::clicked, this, &TfrmMainEntrustQuery::btnWithDrawSelectedClick);
    connect(btnWithDrawAll, &QPushButton::clicked, this, &TfrmMainEntrustQuery::btnWithDrawAllClick);
    connect(btnWithDrawLast, &QPushButton::clicked, this, &TfrmMainEntrustQuery::btnWithDrawLastClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmMainEntrustQuery::btnModifyClick);
    connect(btnConditionWithDraw, &QPushButton::clicked, this, &TfrmMainEntrustQuery::btnConditionWithDrawClick);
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
        // The nodes the indexes pointed at are gone with the old tree.
        indexStale_ = true;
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
    FLastPushTime = Clock();
    sbscrbEntrust = std::make_unique<TSubscribe>();
    sbscrbEntrust->OnReceive = [this](const QString& type, const QString& key, TBizUnpacker* data) {
        SbscrbEntrustReceive(type, key, data);
    };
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
    if (FShowDone && !FilterActive()) {
        tmrFilterStatus->stop();
        return;
    }
    if (!tmrFilterStatus->isActive()) {
        tmrFilterStatus->setInterval(5000);
        tmrFilterStatus->start();
    }
}

// ---- show -----------------------------------------------------------------------------------

void TfrmMainEntrustQuery::FormShow()
{
    // 1
    try {
        LoadFilterChecks();
    } catch (const std::exception& e) {
        AddQueryLog(QString::fromUtf8(e.what()));
    }
    ApplyFilterChecks();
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
    SubscribeEntrustPush();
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
    indexStale_ = true;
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
        indexStale_ = true;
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
    indexStale_ = true;
    FFilterOutSerials.clear();
    ClearPushCaches();
    std::vector<TPendingLocal> pending;
    pending.swap(pendingLocal_);
    for (TPendingLocal& p : pending)
        AcceptLocalEntrusts(p.Records, int(p.Records.size()) - 1, p.Kind);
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
    const TPageFields f(kwqrybase);
    f.SetRowIdentity();
}

void TfrmMainEntrustQuery::EnrichLoadedRows()
{
    FEntrustBalanceSum = FDealBalanceSum = 0;
    FEntrustAmountSum = FDealAmountSum = 0;
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const TPageFields f(kwqrybase);
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const RAsset* asset = assets->GetAsset(int(f.AssetId.AsInteger()));
        const QString code = f.InterCode.AsString();
        const RStockinfo* stock = Stock(code);
        const double amount = f.EntrustAmount.AsFloat();
        double price = f.EntrustPrice.AsFloat();
        if (stock && Text(stock->AssetClass) == QLatin1String("3"))
            if (const RBondproperty* b = bonds->GetBondProperty(code); b && Text(b->InterestFlag) == QLatin1String("1"))
                price += b->Interest;
        const double plain = amount * price;
        const QString direction = f.Direction.AsString();
        double balance = plain;
        if (direction.size() == 1 && QStringLiteral("5678").contains(direction))
            balance = amount * 100;
        else if (direction.size() == 1 && QStringLiteral("TUAB").contains(direction))
            balance = 0;
        else if (direction.size() == 1 && QStringLiteral("XYVW").contains(direction)) {
            const RFuturesinfo* fut = futures->GetFutures(code);
            balance = plain * (fut ? fut->Multiple : 0);
        }
        const double dealt = f.DealtAmount.AsFloat();
        FEntrustBalanceSum += plain;
        FEntrustAmountSum += qint32(amount);
        FDealBalanceSum += dealt * f.DealAvgPrice.AsFloat();
        FDealAmountSum += qint32(dealt);
        kwqrybase->Edit();
        if (asset)
            f.FundId.SetValue(asset->FundId);
        if (stock) {
            f.MarketNo.SetValue(Text(stock->Market));
            f.ReportCode.SetValue(Text(stock->ReportCode));
        }
        f.EntrustBalance.SetValue(balance);
        f.DealRatio.SetValue(DivideOrDefault(0, amount, dealt));
        f.StatusText.SetValue(GetEntrustStatusName(f.Status.AsString()));
        f.LayerNum.SetValue(2);
        f.QueryData.SetValue(QStringLiteral("1"));
        f.SetRowIdentity();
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
    const TPageFields f(q);
    TKwField& groupField = instruction ? f.InstructionNo : f.BatchNo;
    QString group, common[std::size(kCommonFields)];
    QString mark;
    double entrustSum = 0, dealtSum = 0, cancelSum = 0, balanceSum = 0;
    bool firstRow = true;
    const auto topLevel = [&](int r) {
        q->SetRecNo(r);
        q->Edit();
        f.LayerCaption.SetValue(f.EntrustNo.AsString());
        f.LayerNum.SetValue(1);
        q->Post();
    };
    TLayerRowSteps steps;
    steps.Single = topLevel;
    steps.BeginRun = [&](const QString& g) {
        group = g;
        entrustSum = dealtSum = cancelSum = balanceSum = 0;
        firstRow = true;
        mark.clear();
    };
    steps.Count = [&](int) {
        // A modified Hong Kong entrust stays a child but is not summed.
        const bool summed = !(f.MarketNo.AsString() == QLatin1String("H") &&
                              f.ModifyStatus.AsString() == QLatin1String("3"));
        if (summed) {
            const double entrust = f.EntrustAmount.AsFloat();
            const double cancel = f.CancelAmount.AsFloat();
            entrustSum += instruction ? entrust - cancel : entrust;
            dealtSum += f.DealtAmount.AsFloat();
            cancelSum += cancel;
            balanceSum += f.EntrustBalance.AsFloat();
        }
        if (firstRow) {
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                common[i] = f.Common[i]->AsString();
            mark = f.Subscribe.AsString();
            firstRow = false;
        } else {
            // A column the run's entrusts do not share shows as "-1" on the layer row.
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                if (common[i] != QLatin1String("-1") && common[i] != f.Common[i]->AsString())
                    common[i] = QStringLiteral("-1");
            if (mark.isEmpty())
                mark = f.Subscribe.AsString();
        }
        return true;
    };
    steps.TopLevel = topLevel;
    steps.WriteLayer = [&](bool fresh) {
        if (fresh)
            q->Insert();
        else
            q->Edit();
        if (instruction) {
            f.InstructionNo.SetValue(group);
            if (fresh) {
                f.BatchNo.SetValue(QVariant());
                f.EntrustNo.SetValue(QVariant());
            }
        } else {
            f.BatchNo.SetValue(group);
            f.EntrustNo.SetValue(group);
        }
        for (size_t i = 0; i < std::size(kCommonFields); ++i)
            f.Common[i]->SetValue(common[i]);
        f.StatusText.SetValue(GetEntrustStatusName(common[9]));
        f.EntrustAmount.SetValue(entrustSum);
        f.DealtAmount.SetValue(dealtSum);
        f.CancelAmount.SetValue(cancelSum);
        f.EntrustBalance.SetValue(balanceSum);
        f.Subscribe.SetValue(mark);
        f.DealRatio.SetValue(DivideOrDefault(0, entrustSum, dealtSum));
        const RStockinfo* s = Stock(common[0]);
        f.StockName.SetValue(s ? Text(s->Name) : QString());
        f.LayerNum.SetValue(1);
        f.QueryData.SetValue(QStringLiteral("2"));
        f.LayerCaption.SetValue(group);
        if (fresh) {
            f.Inserted.SetValue(1);
            f.SetRowIdentity();
        }
        q->Post();
    };
    TfrmMainDetailBase::MakeLayerRows(groupField, f.LayerNum, f.Inserted, steps);
}

void TfrmMainEntrustQuery::BuildLayerTree(TDBTreeNode* Node, bool instruction)
{
    try {
        FShownRowCount = 0;
        TKwDataSet* q = kwqrybase;
        const TPageFields f(q);
        TKwField& groupField = instruction ? f.InstructionNo : f.BatchNo;
        TjwTreeNode* parent = nullptr;
        QString lastGroup;
        bool haveGroup = false;
        for (int r = 1; r <= q->RecordCount(); ++r) {
            q->SetRecNo(r);
            const qint64 layer = f.LayerNum.AsInteger();
            const bool inserted = f.Inserted.AsInteger() != 0;
            const QString group = groupField.AsString();
            if (layer == 1 && (instruction || !haveGroup || group != lastGroup)) {
                parent = Node->AddStockNode(nullptr, f.LayerCaption.AsString(), -1, r);
                lastGroup = group;
                haveGroup = true;
                if (!inserted)
                    ++FShownRowCount;
            } else if (layer == 2 && parent) {
                Node->AddStockNode(parent, f.EntrustNo.AsString(), -1, r);
                ++FShownRowCount;
            } else {
                Node->AddStockNode(nullptr, f.EntrustNo.AsString(), -1, r);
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
        TKwField& entrustNo = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no"));
        for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            Node->AddStockNode(nullptr, entrustNo.AsString(), -1, r);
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

// ---- pushed updates -------------------------------------------------------------------------

namespace {

// A launch flag the pane's flag text holds (an empty flag belongs to no pane).
bool FlagListed(const QString& Flags, const QString& Flag)
{
    const QString f = Flag.trimmed();
    return !f.isEmpty() && Flags.contains(f);
}

QString LoggedOperator()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed();
}

}  // namespace

// Pushed rows are applied with the tree's repaint held and the grid disabled, once for a
// whole packet or timed pass; the status filter waits meanwhile.
class TfrmMainEntrustQuery::TUpdateScope {
public:
    explicit TUpdateScope(TfrmMainEntrustQuery* pane) : pane_(pane)
    {
        if (pane_->updateDepth_++ == 0) {
            pane_->kwtrqrybase->BeginUpdate();
            pane_->DBGridEh1->setEnabled(false);
            pane_->FPushUpdating = true;
        }
    }
    ~TUpdateScope()
    {
        if (--pane_->updateDepth_ == 0) {
            pane_->FPushUpdating = false;
            pane_->kwtrqrybase->EndUpdate();
            pane_->DBGridEh1->setEnabled(true);
        }
    }

private:
    TfrmMainEntrustQuery* pane_;
};

void TfrmMainEntrustQuery::Subscribe()
{
    SubscribeEntrustPush();
}

void TfrmMainEntrustQuery::SubscribeEntrustPush()
{
    if (FSubscribeCount == 0) {
        try {
            const QString filter = pushes::OperatorFilter(LoggedOperator());
            SubscribePushes(*sbscrbEntrust, filter,
                            {{pushes::kEntrustStatus, "========委托查询订阅委托状态改变主推失败："},
                             {pushes::kWasteCancel, "========委托查询订阅委托废单、撤单确认主推失败："},
                             {pushes::kRealDeal, "========委托查询订阅成交回报主推失败："},
                             {pushes::kEntrustModify, "========委托查询订阅委托修改之撤单确认主推失败："}},
                            [](const QString& line) { WriteDebugLog(line); });
        } catch (const std::exception& e) {
            AddQueryLog(QStringLiteral("订阅服务器端主推消息。") + QString::fromUtf8(e.what()));
        }
    }
    FSubscribeCount = (FSubscribeCount + 1) % 99999999;
}

void TfrmMainEntrustQuery::SbscrbEntrustReceive(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData)
{
    ReceiveEntrustPush(sMsgType, sKeyWord, sData);
}

void TfrmMainEntrustQuery::ReceiveEntrustPush(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData)
{
    if (!sData)
        return;
    const qint64 now = Clock();
    ++FPushCount;
    FPushGapSum += now - FLastPushTime;
    FLastPushTime = now;
    if (FPushGapSum > 3000) {
        FPushCount = 0;
        FPushGapSum = 0;
        FLastPushTime = now;
        ApplyPushDirect(sMsgType, sData);
    } else if (FPushCount < 5) {
        AddQueryLog(QStringLiteral("已不在阀值内，直接处理:Count: ") + QString::number(FPushCount));
        ApplyPushDirect(sMsgType, sData);
    } else {
        AddQueryLog(QStringLiteral("超过阀值限制，缓存数据:Count: ") + QString::number(FPushCount));
        CachePushMessage(sMsgType, sKeyWord, sData);
    }
    if (OnEntrustPush) {
        sData->First();
        OnEntrustPush(sMsgType, sKeyWord, sData);
    }
}

void TfrmMainEntrustQuery::ApplyPushDirect(const QString& sMsgType, TBizUnpacker* sData)
{
    try {
        if (sMsgType == pushes::kEntrustStatus)
            ApplyStatusPacket(sData);
        else if (sMsgType == pushes::kWasteCancel)
            ApplyWasteCancelPacket(sData);
        else if (sMsgType == pushes::kRealDeal)
            ApplyDealPacket(sData);
        else if (sMsgType == pushes::kEntrustModify)
            ApplyModifyPacket(sData);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
}

namespace {

// Every row of a body through one applier; an item the applier kept is not reused.
template <typename Item, typename Apply>
void ApplyRows(TBizUnpacker* data, Apply&& apply)
{
    std::unique_ptr<Item> item;
    for (data->First(); !data->IsEOF(); data->Next()) {
        if (!item)
            item = std::make_unique<Item>();
        if (item->ReadFromPacket(data))
            apply(item);
    }
}

// Rows of a cached body whose launch flag is the pane's, read into the incoming list.
template <typename Item>
void CacheRows(TBizUnpacker* data, const QString& flags, std::deque<std::unique_ptr<Item>>& incoming)
{
    for (data->First(); !data->IsEOF(); data->Next()) {
        auto item = std::make_unique<Item>();
        if (item->ReadFromPacket(data) && FlagListed(flags, item->c_launch_flag))
            incoming.push_back(std::move(item));
    }
}

}  // namespace

bool TfrmMainEntrustQuery::ApplyStatusPacket(TBizUnpacker* sData)
{
    TUpdateScope scope(this);
    ApplyRows<TDataPushItemEntStatus>(sData, [this](auto& item) { ApplyStatusItem(item, 0); });
    return true;
}

bool TfrmMainEntrustQuery::ApplyWasteCancelPacket(TBizUnpacker* sData)
{
    TUpdateScope scope(this);
    ApplyRows<TDataPushItemWasteCancel>(sData, [this](auto& item) { ApplyWasteCancelItem(item, 0); });
    return true;
}

bool TfrmMainEntrustQuery::ApplyDealPacket(TBizUnpacker* sData)
{
    TUpdateScope scope(this);
    ApplyRows<TDataPushItemRealDeal>(sData, [this](auto& item) { ApplyDealItem(item, 0); });
    return true;
}

void TfrmMainEntrustQuery::CachePushMessage(const QString& sMsgType, const QString& /*sKeyWord*/, TBizUnpacker* sData)
{
    bool modifyNow = false;
    {
        std::lock_guard<std::recursive_timed_mutex> lock(FiShiftSubDataMutex);
        AddQueryLog(QStringLiteral("GetLock:FiShiftSubDataMutex:: ") + sMsgType);
        if (sMsgType == pushes::kEntrustStatus)
            CacheRows(sData, FLaunchFlags, FStatusIncoming);
        else if (sMsgType == pushes::kWasteCancel)
            CacheRows(sData, FLaunchFlags, FWasteIncoming);
        else if (sMsgType == pushes::kRealDeal)
            CacheRows(sData, FLaunchFlags, FDealIncoming);
        else if (sMsgType == pushes::kEntrustModify)
            for (sData->First(); !sData->IsEOF() && !modifyNow; sData->Next()) {
                pushes::TPUSH_ENTMODIFY row;
                modifyNow = ReadRowToObject(sData, &row) && FlagListed(FLaunchFlags, row.c_launch_flag);
            }
        if (!tmrSvrDataPsuh->isActive()) {
            tmrSvrDataPsuh->setInterval(BacklogInterval(CountCachedPush()));
            tmrSvrDataPsuh->start();
        }
    }
    if (!modifyNow)
        return;
    try {
        ApplyModifyPacket(sData);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
}

int TfrmMainEntrustQuery::BacklogInterval(int n)
{
    return PushBacklogInterval(n);
}

int TfrmMainEntrustQuery::CountCachedPush()
{
    std::lock_guard<std::recursive_timed_mutex> lock(FiShiftSubDataMutex);
    const int work = int(FStatusWork.size() + FWasteWork.size() + FDealWork.size());
    const int sub = int(FStatusIncoming.size() + FWasteIncoming.size() + FDealIncoming.size());
    AddQueryLog(QStringLiteral("all: %1, cash: %2, sub: %3").arg(work + sub).arg(work).arg(sub));
    return work + sub;
}

void TfrmMainEntrustQuery::ShiftSubData()
{
    const auto shift = [](auto& from, auto& to) {
        for (auto& item : from)
            to.push_back(std::move(item));
        from.clear();
    };
    shift(FStatusIncoming, FStatusWork);
    shift(FWasteIncoming, FWasteWork);
    shift(FDealIncoming, FDealWork);
}

void TfrmMainEntrustQuery::ClearPushCaches()
{
    std::unique_lock<std::recursive_timed_mutex> lock(FiShiftSubDataMutex, std::chrono::milliseconds(50));
    if (!lock.owns_lock())
        return;
    FStatusWork.clear();
    FWasteWork.clear();
    FDealWork.clear();
}

void TfrmMainEntrustQuery::tmrSvrDataPsuhTimer()
{
    if (!kwqrybase->Active() || !kwtrqrybase->Active())
        return;
    {
        TUpdateScope scope(this);
        ProcessCachedPush();
    }
    const int n = CountCachedPush();
    if (n == 0) {
        tmrSvrDataPsuh->stop();
        tmrSvrDataPsuh->setInterval(1000);
    } else if (n > 50) {
        tmrSvrDataPsuh->setInterval(BacklogInterval(n));
    }
}

void TfrmMainEntrustQuery::ProcessCachedPush()
{
    std::unique_lock<std::recursive_timed_mutex> lock(FiShiftSubDataMutex, std::chrono::milliseconds(50));
    if (!lock.owns_lock())
        return;
    try {
        ShiftSubData();
        const auto pass = [this](auto& list, int attempts, auto apply) {
            size_t index = 0;
            for (int i = 0; i < attempts && index < list.size() && kwtrqrybase->Active(); ++i) {
                if ((this->*apply)(list[index], 1) == 1)
                    list.erase(list.begin() + std::ptrdiff_t(index));
                else
                    ++index;
            }
        };
        pass(FWasteWork, 50, &TfrmMainEntrustQuery::ApplyWasteCancelItem);
        pass(FStatusWork, 50, &TfrmMainEntrustQuery::ApplyStatusItem);
        pass(FDealWork, 100, &TfrmMainEntrustQuery::ApplyDealItem);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("处理缓存的主推数据出错。") + QString::fromUtf8(e.what()));
    }
}

// An item of an entrust the page does not show (yet): from a packet it joins the cache; in the
// cache it stays for later ticks until its tries are used up or the next load empties the cache.
template <typename Item>
int TfrmMainEntrustQuery::KeepUnfound(std::unique_ptr<Item>& Item_, int Mode, TPushList<Item>& Incoming)
{
    if (Mode == 0) {
        std::lock_guard<std::recursive_timed_mutex> lock(FiShiftSubDataMutex);
        Incoming.push_back(std::move(Item_));
        if (!tmrSvrDataPsuh->isActive()) {
            tmrSvrDataPsuh->setInterval(BacklogInterval(CountCachedPush()));
            tmrSvrDataPsuh->start();
        }
        return 3;
    }
    if (Item_->CountRetry())
        return 3;
    AddQueryLog(QString(40, QLatin1Char('=')));
    return 1;
}

int TfrmMainEntrustQuery::ApplyStatusItem(std::unique_ptr<TDataPushItemEntStatus>& Item, int Mode)
{
    if (!Item || !kwqrybase->Active() || !kwtrqrybase->Active())
        return 2;
    TUpdateScope scope(this);
    const int row = BaseRowOf(Item->l_entrust_serial_no);
    if (row == 0)
        return KeepUnfound(Item, Mode, FStatusIncoming);
    kwqrybase->SetRecNo(row);
    const TPageFields& f = PageFields();
    const QString status = Item->c_entrust_state.trimmed();
    if (CanUpdateEntrustStatus(status, f.Status.AsString())) {
        kwqrybase->Edit();
        f.Status.SetValue(status);
        f.StatusText.SetValue(GetEntrustStatusName(status));
        f.Subscribe.SetValue(QStringLiteral("1"));
        PostChangedRow();
    }
    return 1;
}

int TfrmMainEntrustQuery::ApplyWasteCancelItem(std::unique_ptr<TDataPushItemWasteCancel>& Item, int Mode)
{
    if (!Item || !kwqrybase->Active() || !kwtrqrybase->Active())
        return 2;
    TUpdateScope scope(this);
    const int row = BaseRowOf(Item->l_entrust_serial_no);
    if (row == 0)
        return KeepUnfound(Item, Mode, FWasteIncoming);
    kwqrybase->SetRecNo(row);
    const TPageFields& f = PageFields();
    const QString state = Item->c_entrust_state.trimmed();
    if (CanUpdateEntrustStatus(state, f.Status.AsString())) {
        kwqrybase->Edit();
        kwqrybase->FieldByName(QStringLiteral("vc_revoke_cause")).SetValue(Item->vc_revoke_cause);
        f.Status.SetValue(state);
        f.StatusText.SetValue(GetEntrustStatusName(state));
        f.Subscribe.SetValue(QStringLiteral("1"));
        if (Item->c_modify_flag.trimmed() == QLatin1String("2"))
            f.ModifyStatus.SetValue(QStringLiteral("2"));
        if (state == QLatin1String("8") || state == QLatin1String("9"))
            f.CancelAmount.SetValue(Item->l_amount);
        PostChangedRow();
    }
    return 1;
}

int TfrmMainEntrustQuery::ApplyDealItem(std::unique_ptr<TDataPushItemRealDeal>& Item, int Mode)
{
    if (!Item || !kwqrybase->Active() || !kwtrqrybase->Active())
        return 2;
    if (QString::number(Item->l_operator_no) != LoggedOperator())
        return 2;
    TUpdateScope scope(this);
    const int row = BaseRowOf(Item->l_entrust_serial_no);
    if (row == 0)
        return KeepUnfound(Item, Mode, FDealIncoming);
    kwqrybase->SetRecNo(row);
    const TPageFields& f = PageFields();
    const double before = f.DealtAmount.AsFloat();
    const double total = Item->l_total_deal_amount;
    if (!(before < total))
        return 1;
    const double beforeAvg = f.DealAvgPrice.AsFloat();
    const QString code = f.InterCode.AsString();
    double divisor = total;
    if (const RStockinfo* s = Stock(code)) {
        const QString type = Text(s->StockType);
        if (type == QLatin1String("v") || type == QLatin1String("R")) {
            TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
            const RFuturesinfo* fut = futures->GetFutures(code);
            divisor = total * (fut ? fut->Multiple : 0);
        }
    }
    const double avg = DivideOrDefault(0, divisor, Item->en_total_deal_balance);
    const QString status = Item->c_entrust_status.trimmed();
    TKwField& times = kwqrybase->FieldByName(QStringLiteral("L_BUSIN_TIMES"));
    kwqrybase->Edit();
    f.DealtAmount.SetValue(total);
    f.DealAvgPrice.SetValue(avg);
    f.Status.SetValue(status);
    f.StatusText.SetValue(GetEntrustStatusName(status));
    kwqrybase->FieldByName(QStringLiteral("EN_BUSIN_BALANCE")).SetValue(Item->en_total_deal_balance);
    times.SetValue(times.AsInteger() + 1);
    f.DealRatio.SetValue(DivideOrDefault(0, f.EntrustAmount.AsFloat(), total));
    f.Subscribe.SetValue(QStringLiteral("1"));
    kwqrybase->Post();
    MarkFilteredRow();
    FDealAmountSum += qint32(total - before);
    FDealBalanceSum += total * avg - before * beforeAvg;
    CopyEntrustRow();
    RecalcLayerRow();
    if (FLaunchFlags == QLatin1String("F"))
        TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(
            QStringLiteral("en_deal_avg_price"),
            {TFooterValueType::fvtStaticText, QString(),
             FormatFloatMask(DivideOrDefault(0, FDealAmountSum, FDealBalanceSum), u"#,##0.000")});
    return 1;
}

bool TfrmMainEntrustQuery::ApplyModifyPacket(TBizUnpacker* sData)
{
    if (!kwtrqrybase->Active() || !sData || sData->GetRowCount() == 0)
        return false;
    TUpdateScope scope(this);
    for (sData->First(); !sData->IsEOF(); sData->Next()) {
        pushes::TPUSH_ENTMODIFY row;
        if (!ReadRowToObject(sData, &row) || !FlagListed(FLaunchFlags, row.c_launch_flag))
            continue;
        TDataPushItemEntAdd item;
        if (item.ReadFromPacket(sData))
            MergeNewEntrust(item, 1);
        if (const int old = BaseRowOf(row.l_old_entrust_serial_no)) {
            kwqrybase->SetRecNo(old);
            kwqrybase->Edit();
            kwqrybase->FieldByName(QStringLiteral("c_modify_status")).SetValue(QStringLiteral("3"));
            kwqrybase->Post();
            CopyEntrustRow();
        }
    }
    return true;
}

// ---- rows and their tree nodes --------------------------------------------------------------

void TfrmMainEntrustQuery::IndexRows()
{
    rowOfSerial_.clear();
    nodeOfRow_.clear();
    indexStale_ = false;
    // The page's fields found once for the pushes until the page changes.
    rowFields_ = std::make_unique<TRowFields>(kwqrybase);
    if (!kwqrybase->Active())
        return;
    const int count = kwqrybase->RecordCount();
    const int serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    const int inserted = kwqrybase->FieldByName(QStringLiteral("b_insert")).Index();
    rowOfSerial_.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        if (kwqrybase->ValueAt(r, inserted).toInt() != 0)
            continue;
        const QVariant v = kwqrybase->ValueAt(r, serial);
        if (!v.isNull())
            rowOfSerial_[v.toLongLong()] = r + 1;
    }
    nodeOfRow_.assign(size_t(count) + 1, nullptr);
    if (!kwtrqrybase->Active())
        return;
    std::vector<TjwTreeNode*> stack{kwtrqrybase->GetRootNode()};
    while (!stack.empty()) {
        TjwTreeNode* n = stack.back();
        stack.pop_back();
        if (n->RowData && !n->RowData->IsGroup && n->RowData->SourceRecNo >= 1 && n->RowData->SourceRecNo <= count)
            nodeOfRow_[size_t(n->RowData->SourceRecNo)] = n;
        for (TjwTreeNode* c : n->Children())
            stack.push_back(c);
    }
}

const TfrmMainEntrustQuery::TRowFields& TfrmMainEntrustQuery::PageFields()
{
    if (indexStale_ || !rowFields_)
        IndexRows();
    return *rowFields_;
}

int TfrmMainEntrustQuery::BaseRowOf(qint64 EntrustNo)
{
    if (indexStale_)
        IndexRows();
    const int serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    const auto find = [&]() -> int {
        const auto it = rowOfSerial_.find(EntrustNo);
        return it == rowOfSerial_.end() ? 0 : it->second;
    };
    int row = find();
    // Rows the page got by other ways than this pane's own changes are indexed again.
    if (row > kwqrybase->RecordCount() || (row > 0 && kwqrybase->ValueAt(row - 1, serial).toLongLong() != EntrustNo)) {
        IndexRows();
        row = find();
    }
    return row;
}

TjwTreeNode* TfrmMainEntrustQuery::TreeNodeOfRow(int RecNo)
{
    if (indexStale_)
        IndexRows();
    return RecNo >= 1 && size_t(RecNo) < nodeOfRow_.size() ? nodeOfRow_[size_t(RecNo)] : nullptr;
}

void TfrmMainEntrustQuery::PostChangedRow()
{
    kwqrybase->Post();
    MarkFilteredRow();
    CopyEntrustRow();
    RecalcLayerRow();
}

void TfrmMainEntrustQuery::CopyEntrustRow()
{
    // A tree row reads its base row again once its kept values are dropped.
    if (TjwTreeNode* node = TreeNodeOfRow(kwqrybase->RecNo()); node && node->RowData)
        node->RowData->ClearFields();
}

void TfrmMainEntrustQuery::RebuildTree(bool StateSaved)
{
    if (!StateSaved)
        SaveTreeState();
    kwtrqrybase->Close();
    kwtrqrybase->Open();
    RestoreTreeState();
    indexStale_ = true;
}

bool TfrmMainEntrustQuery::TreeInPageOrder() const
{
    // A sort orders the tree otherwise (and a build drops it).
    return kwtrqrybase->Active() && kwtrqrybase->IndexName().isEmpty() && kwtrqrybase->IndexFieldNames().isEmpty();
}

bool TfrmMainEntrustQuery::TakesEntrustBelowLayer(TjwTreeNode* Layer, int LayerRow) const
{
    // The build puts the rows after a top layer below it in the page's order: the new row,
    // right after the layer's, is its first.
    return TreeInPageOrder() && Layer && Layer->Parent() == kwtrqrybase->GetRootNode() && Layer->HasChildren() &&
           Layer->GetItem(0)->RowData && Layer->GetItem(0)->RowData->SourceRecNo == LayerRow + 1;
}

bool TfrmMainEntrustQuery::TakesEntrustFirst()
{
    // The new row goes first; the build makes it a top node of its own, the old first row
    // stays one when it is a layer of another group (or of an instruction, each its own).
    TDBTreeNode* root = kwtrqrybase->GetRootNode();
    if (!TreeInPageOrder() || kwqrybase->IsEmpty() || !root->HasChildren() || !root->GetItem(0)->RowData ||
        root->GetItem(0)->RowData->SourceRecNo != 1)
        return false;
    if (FGroupMode == 0)
        return true;
    const TPageFields f(kwqrybase);
    kwqrybase->First();
    return f.LayerNum.AsInteger() == 1;
}

void TfrmMainEntrustQuery::PlaceEntrustNode(TjwTreeNode* Parent, int Row, const QString& Caption)
{
    const TPageFields f(kwqrybase);
    kwqrybase->SetRecNo(Row);
    TjwTreeNode* node = kwtrqrybase->InsertSourceNode(Parent, Caption, 0, Row);
    ++FShownRowCount;
    // The indexes follow the rows down, as IndexRows would find them.
    if (!indexStale_) {
        for (auto& [serial, at] : rowOfSerial_)
            if (at >= Row)
                ++at;
        if (f.Inserted.AsInteger() == 0 && !f.EntrustNo.IsNull())
            rowOfSerial_[f.EntrustNo.AsInteger()] = Row;
        nodeOfRow_.insert(nodeOfRow_.begin() + Row, node);
    }
    RestoreTreeState();
}

bool TfrmMainEntrustQuery::RecalcLayerRow()
{
    if (FGroupMode == 0 || !kwqrybase->Active() || kwqrybase->IsEmpty())
        return false;
    const TPageFields& f = PageFields();
    if (f.LayerNum.AsInteger() == 1)
        return false;
    QString status = f.Status.AsString();
    const QString mark = f.Subscribe.AsString();
    int last = kwqrybase->RecNo();
    const int count = kwqrybase->RecordCount();
    const int layerField = f.LayerNum.Index();
    while (last < count && kwqrybase->ValueAt(last, layerField).toInt() != 1)
        ++last;
    double entrust = 0, dealt = 0, cancel = 0;
    for (int r = last; r >= 1; --r) {
        kwqrybase->SetRecNo(r);
        if (f.LayerNum.AsInteger() != 1) {
            entrust += f.EntrustAmount.AsFloat();
            dealt += f.DealtAmount.AsFloat();
            cancel += f.CancelAmount.AsFloat();
            if (status != QLatin1String("-1") && f.Status.AsString() != status)
                status = QStringLiteral("-1");
            continue;
        }
        kwqrybase->Edit();
        f.EntrustAmount.SetValue(entrust);
        f.DealtAmount.SetValue(dealt);
        f.CancelAmount.SetValue(cancel);
        f.DealRatio.SetValue(DivideOrDefault(0, entrust, dealt));
        if (mark == QLatin1String("1"))
            f.Subscribe.SetValue(mark);
        f.Status.SetValue(status);
        f.StatusText.SetValue(status == QLatin1String("-1") ? QString() : GetEntrustStatusName(status));
        kwqrybase->Post();
        CopyEntrustRow();
        break;
    }
    return true;
}

// ---- local hand-over ------------------------------------------------------------------------

int PushEntrustDataToQueryPanesUnlocked(TfrmMainEntrustQuery* /*Pane*/, std::vector<RSubscribeData>& Records, int High,
                                        const QString& Kind)
{
    const std::vector<TfrmMainEntrustQuery*> panes = PaneRegistry();
    for (TfrmMainEntrustQuery* pane : panes)
        if (pane)
            pane->AcceptLocalEntrusts(Records, High, Kind);
    return 1;
}

int PushEntrustDataToQueryPanesLocked(std::vector<RSubscribeData>& Records, int High, const QString& Kind)
{
    std::lock_guard<std::mutex> guard(PaneRegistryLock());
    for (TfrmMainEntrustQuery* pane : PaneRegistry()) {
        if (!pane)
            continue;
        // One pane that fails does not keep the change from the others.
        try {
            pane->AcceptLocalEntrusts(Records, High, Kind);
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("委托查询,接收本地委托数据出错:") + QString::fromUtf8(e.what()));
        }
    }
    return 1;
}

void TfrmMainEntrustQuery::ReadRowToSubscribeData(RSubscribeData& Record)
{
    const TPageFields f(kwqrybase);
    Record.l_batch_serial_no = int(f.BatchNo.AsInteger());
    Record.l_entrust_serial_no = int(f.EntrustNo.AsInteger());
    Record.l_report_serial_no = int(kwqrybase->FieldByName(QStringLiteral("l_report_serial_no")).AsInteger());
    Record.vc_inter_code = f.InterCode.AsString();
    Record.vc_report_code = f.ReportCode.AsString();
    Record.l_fund_id = int(f.FundId.AsInteger());
    Record.l_asset_id = int(f.AssetId.AsInteger());
    Record.c_market_no = f.MarketNo.AsString();
    Record.l_entrust_date = int(kwqrybase->FieldByName(QStringLiteral("l_date")).AsInteger());
    Record.l_entrust_time = int(kwqrybase->FieldByName(QStringLiteral("l_entrust_time")).AsInteger());
    Record.c_entrust_direction = f.Direction.AsString();
    Record.c_price_type = kwqrybase->FieldByName(QStringLiteral("c_price_type")).AsString();
    Record.en_entrust_amount = f.EntrustAmount.AsFloat();
    Record.en_entrust_price = f.EntrustPrice.AsFloat();
    Record.c_launch_flag = kwqrybase->FieldByName(QStringLiteral("c_launch_flag")).AsString();
    Record.l_daily_instruction_no = int(f.InstructionNo.AsInteger());
    Record.l_index_daily_modify = int(kwqrybase->FieldByName(QStringLiteral("l_index_daily_modify")).AsInteger());
    Record.en_entrust_balance = f.EntrustBalance.AsFloat();
    Record.c_invest_type = kwqrybase->FieldByName(QStringLiteral("c_invest_type")).AsString();
}

int TfrmMainEntrustQuery::AcceptLocalEntrusts(std::vector<RSubscribeData>& Records, int High, const QString& Kind)
{
    // A send handed over while a load is under way is merged once the load is in: the load may
    // have read the entrusts before the send placed its own.
    if (Loading) {
        const int n = std::min(High, int(Records.size()) - 1) + 1;
        if (n > 0)
            pendingLocal_.push_back({Kind, std::vector<RSubscribeData>(Records.begin(), Records.begin() + n)});
        return 1;
    }
    if (!kwtrqrybase->Active() || QueryCount == 0)
        return 0;
    TUpdateScope scope(this);
    const int last = std::min(High, int(Records.size()) - 1);
    if (Kind == QLatin1String("1")) {
        for (int i = 0; i <= last; ++i) {
            const RSubscribeData& r = Records[size_t(i)];
            if (r.l_entrust_serial_no < 0 || !FlagListed(FLaunchFlags, r.c_launch_flag))
                continue;
            if (FGroupMode == 2 && r.l_daily_instruction_no == 0)
                continue;
            if (BaseRowOf(r.l_entrust_serial_no) == 0) {
                TDataPushItemEntAdd item;
                item.AssignSubscribeData(r);
                MergeNewEntrust(item, 1);
            }
            FLastBatchNo = r.l_batch_serial_no;
            SetButtonActive(btnWithDrawLast, true);
        }
        if (FLaunchFlags == QLatin1String("F"))
            TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(
                QStringLiteral("en_entrust_price"),
                {TFooterValueType::fvtStaticText, QString(),
                 FormatFloatMask(DivideOrDefault(0, FEntrustAmountSum, FEntrustBalanceSum), u"#,##0.00")});
        return 1;
    }
    const TPageFields f(kwqrybase);
    for (int i = 0; i <= last; ++i) {
        const RSubscribeData& r = Records[size_t(i)];
        if (r.l_entrust_serial_no < 0)
            continue;
        const bool modify = Kind == QLatin1String("3");
        if (!modify && Kind != QLatin1String("2"))
            break;
        if (const int row = BaseRowOf(r.l_entrust_serial_no)) {
            kwqrybase->SetRecNo(row);
            const QString status = !modify || r.l_entrust_modify_no < 1 ? QStringLiteral("a") : QStringLiteral("9");
            if (CanUpdateEntrustStatus(status, f.Status.AsString())) {
                kwqrybase->Edit();
                if (modify)
                    f.ModifyStatus.SetValue(QStringLiteral("2"));
                f.Subscribe.SetValue(QStringLiteral("1"));
                f.Status.SetValue(status);
                if (status == QLatin1String("9"))
                    f.CancelAmount.SetValue(f.EntrustAmount.AsFloat());
                f.StatusText.SetValue(GetEntrustStatusName(status));
                PostChangedRow();
            }
        }
        if (modify && r.l_entrust_modify_no >= 1 && !(FGroupMode == 2 && r.l_daily_instruction_no == 0) &&
            BaseRowOf(r.l_entrust_modify_no) == 0) {
            TDataPushItemEntAdd item;
            item.AssignSubscribeData(r);
            MergeNewEntrust(item, 2);
            FLastBatchNo = r.l_batch_serial_no;
            SetButtonActive(btnWithDrawLast, true);
        }
    }
    if (kwqrybase->Active() && !kwqrybase->IsEmpty())
        kwqrybase->First();
    return 1;
}

// ---- merges of new entrusts -----------------------------------------------------------------

namespace {

// The entrust balance of a new entrust: lots of repo directions, none for those that move no
// money, else amount times price (with the accrued interest of a bond that carries it).
double NewEntrustBalance(const TDataPushItemEntAdd& Item)
{
    const QString d = Item.EntrustDirection.trimmed();
    if (d.size() == 1 && QStringLiteral("5678").contains(d))
        return Item.Amount * 100;
    if (d.size() == 1 && QStringLiteral("TUAB").contains(d))
        return 0;
    double price = Item.Price;
    if (const RStockinfo* s = Stock(Item.InterCode); s && Text(s->AssetClass) == QLatin1String("3")) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds->GetBondProperty(Item.InterCode);
            b && Text(b->InterestFlag) == QLatin1String("1"))
            price += b->Interest;
    }
    return Item.Amount * price;
}

QString CurrencyOf(const QString& InterCode)
{
    const RStockinfo* s = Stock(InterCode);
    return s ? Text(s->Currency) : QString();
}

}  // namespace

int TfrmMainEntrustQuery::GotoLastRow()
{
    if (kwqrybase->Active() && !kwqrybase->IsEmpty())
        kwqrybase->Last();
    return 1;
}

namespace {

// Puts the base query on the first row of the group: 2 its layer row, 3 a plain row, 1 none
// (the query back on its first row).
int FindGroupRow(TKwDataSet* q, const char* field, qint64 group)
{
    if (!q->Active() || q->IsEmpty())
        return 1;
    const int column = q->FieldByName(QString::fromLatin1(field)).Index();
    const int inserted = q->FieldByName(QStringLiteral("b_insert")).Index();
    for (int r = 0; r < q->RecordCount(); ++r) {
        const QVariant v = q->ValueAt(r, column);
        if (!v.isNull() && v.toLongLong() == group) {
            q->SetRecNo(r + 1);
            return q->ValueAt(r, inserted).toInt() != 0 ? 2 : 3;
        }
    }
    q->First();
    return 1;
}

}  // namespace

int TfrmMainEntrustQuery::FindBatchLayer(int BatchNo)
{
    return FindGroupRow(kwqrybase, "l_batch_serial_no", BatchNo);
}

int TfrmMainEntrustQuery::FindInstructionLayer(int InstructionNo)
{
    return FindGroupRow(kwqrybase, "l_daily_instruction_no", InstructionNo);
}

int TfrmMainEntrustQuery::MergeNewEntrust(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    int found = 0;
    if (FGroupMode == 0)
        found = GotoLastRow();
    else if (FGroupMode == 1)
        found = FindBatchLayer(Item.BatchSerialNo);
    else if (FGroupMode == 2)
        found = FindInstructionLayer(Item.DailyInstructionNo);
    if (found == 1)
        AddStandaloneEntrust(Item, KeyChoice);
    else if (found == 2)
        AddEntrustToLayer(Item, KeyChoice);
    else if (found == 3)
        MakeLayerRow(Item, KeyChoice);
    return found;
}

namespace {

// The values of a new entrust's row in the base query, which stands in insert mode.
void WriteNewEntrust(TKwDataSet* q, const TDataPushItemEntAdd& Item, int KeyChoice, int Layer)
{
    const TPageFields f(q);
    const auto set = [q](const char* name, const QVariant& v) { q->FieldByName(QString::fromLatin1(name)).SetValue(v); };
    const int serial = KeyChoice == 1 ? Item.EntrustSerialNo : Item.IndexDailyModify;
    f.BatchNo.SetValue(Item.BatchSerialNo);
    f.EntrustNo.SetValue(serial);
    f.LayerCaption.SetValue(QString::number(Layer == 1 ? serial : Item.BatchSerialNo));
    set("l_report_serial_no", Item.ReportSerialNo);
    f.InterCode.SetValue(Item.InterCode);
    f.ReportCode.SetValue(Item.ReportCode);
    f.FundId.SetValue(Item.FundId);
    f.AssetId.SetValue(Item.AssetId);
    f.MarketNo.SetValue(Item.MarketNo);
    set("l_date", Item.DirectDate);
    set("l_entrust_time", Item.EntrustTime);
    f.ModifyStatus.SetValue(QStringLiteral("1"));
    f.Direction.SetValue(Item.EntrustDirection);
    set("c_price_type", Item.PriceType);
    f.LayerNum.SetValue(Layer);
    f.Status.SetValue(QStringLiteral("1"));
    f.StatusText.SetValue(GetEntrustStatusName(QStringLiteral("1")));
    f.EntrustAmount.SetValue(Item.Amount);
    f.DealtAmount.SetValue(0);
    f.CancelAmount.SetValue(0);
    set("EN_BUSIN_BALANCE", 0);
    set("L_BUSIN_TIMES", 0);
    f.DealAvgPrice.SetValue(0);
    f.DealRatio.SetValue(0);
    f.EntrustBalance.SetValue(NewEntrustBalance(Item));
    f.EntrustPrice.SetValue(Item.Price);
    f.Subscribe.SetValue(QStringLiteral("1"));
    set("c_launch_flag", Item.LaunchFlag);
    f.InstructionNo.SetValue(Item.DailyInstructionNo);
    set("l_index_daily_modify", Item.IndexDailyModify2);
    set("vc_trade_currency_no", CurrencyOf(Item.InterCode));
    const RStockinfo* s = Stock(Item.InterCode);
    f.StockName.SetValue(s ? Text(s->Name) : Item.StockName);
    f.QueryData.SetValue(QStringLiteral("1"));
    f.SetRowIdentity();
}

// Merges a new entrust into the base query's current (edited) row, which becomes or stays its
// group's layer row: shared values stay, others are marked, amounts add up.
void MergeIntoLayer(TKwDataSet* q, const TDataPushItemEntAdd& Item)
{
    const TPageFields f(q);
    TKwField& report = q->FieldByName(QStringLiteral("l_report_serial_no"));
    TKwField& date = q->FieldByName(QStringLiteral("l_date"));
    TKwField& time = q->FieldByName(QStringLiteral("l_entrust_time"));
    TKwField& priceType = q->FieldByName(QStringLiteral("c_price_type"));
    TKwField& flag = q->FieldByName(QStringLiteral("c_launch_flag"));
    TKwField& modifyIndex = q->FieldByName(QStringLiteral("l_index_daily_modify"));
    TKwField& currency = q->FieldByName(QStringLiteral("vc_trade_currency_no"));
    const auto number = [](TKwField& field, qint64 v) {
        if (field.IsNull() || field.AsInteger() != v)
            field.SetValue(-1);
    };
    const auto code = [](TKwField& field, const QString& v, const QVariant& other) {
        if (field.AsString() != v)
            field.SetValue(other);
    };
    number(f.BatchNo, Item.BatchSerialNo);
    f.LayerCaption.SetValue(f.BatchNo.AsString());
    f.EntrustNo.SetValue(QVariant());
    number(report, Item.ReportSerialNo);
    code(f.InterCode, Item.InterCode, QStringLiteral("-1"));
    code(f.ReportCode, Item.ReportCode, QString());
    number(f.FundId, Item.FundId);
    number(f.AssetId, Item.AssetId);
    code(f.MarketNo, Item.MarketNo, QStringLiteral("-1"));
    number(date, Item.DirectDate);
    number(time, Item.EntrustTime);
    f.ModifyStatus.SetValue(f.ModifyStatus.AsString() == QLatin1String("1") ? QStringLiteral("1") : QString());
    code(f.Direction, Item.EntrustDirection, QStringLiteral("-1"));
    code(priceType, Item.PriceType, QStringLiteral("-1"));
    f.LayerNum.SetValue(1);
    const QString status = f.Status.AsString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("-1");
    f.Status.SetValue(status);
    f.StatusText.SetValue(status == QLatin1String("-1") ? QString() : GetEntrustStatusName(status));
    f.EntrustAmount.SetValue(f.EntrustAmount.AsFloat() + Item.Amount);
    f.EntrustBalance.SetValue(f.EntrustBalance.AsFloat() + NewEntrustBalance(Item));
    f.DealRatio.SetValue(DivideOrDefault(0, f.EntrustAmount.AsFloat(), f.DealtAmount.AsFloat()));
    f.EntrustPrice.SetValue(QVariant());
    f.DealAvgPrice.SetValue(QVariant());
    f.Subscribe.SetValue(QStringLiteral("1"));
    code(flag, Item.LaunchFlag, QString());
    number(f.InstructionNo, Item.DailyInstructionNo);
    number(modifyIndex, Item.IndexDailyModify2);
    code(currency, CurrencyOf(Item.InterCode), QString());
    if (f.InterCode.AsString() == QLatin1String("-1"))
        f.StockName.SetValue(QString());
}

}  // namespace

void TfrmMainEntrustQuery::AddStandaloneEntrust(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    // The tree's state is read while its nodes still match the page's rows.
    const bool inPlace = TakesEntrustFirst();
    SaveTreeState();
    // The newest entrust stands first, in the base as in the tree.
    if (kwqrybase->IsEmpty()) {
        kwqrybase->Append();
    } else {
        kwqrybase->First();
        kwqrybase->Insert();
    }
    WriteNewEntrust(kwqrybase, Item, KeyChoice, 1);
    kwqrybase->Post();
    MarkFilteredRow();
    if (inPlace && FGroupMode != 0) {
        // The old first row, a layer, still starts a group of its own below the new one.
        const TPageFields f(kwqrybase);
        TKwField& group = FGroupMode == 2 ? f.InstructionNo : f.BatchNo;
        kwqrybase->SetRecNo(1);
        const QString caption = f.LayerCaption.AsString(), newGroup = group.AsString();
        kwqrybase->SetRecNo(2);
        if (FGroupMode == 1 && group.AsString() == newGroup)
            RebuildTree(true);
        else
            PlaceEntrustNode(nullptr, 1, caption);
    } else if (inPlace) {
        kwqrybase->SetRecNo(1);
        PlaceEntrustNode(nullptr, 1, kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).AsString());
    } else {
        RebuildTree(true);
    }
    FLastBatchNo = Item.BatchSerialNo;
    SetButtonActive(btnWithDrawLast, true);
    FPager->SetRecordCount(FPager->GetRecordCount() + 1);
    UpdatePagerFooter();
}

void TfrmMainEntrustQuery::AddEntrustToLayer(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    const int layer = kwqrybase->RecNo();
    TjwTreeNode* layerNode = TreeNodeOfRow(layer);
    // A layer without its tree row would part the base from the tree: the entrust stands alone.
    if (!layerNode) {
        AddStandaloneEntrust(Item, KeyChoice);
        return;
    }
    const bool inPlace = TakesEntrustBelowLayer(layerNode, layer);
    SaveTreeState();
    kwqrybase->SetRecNo(layer);
    kwqrybase->Edit();
    MergeIntoLayer(kwqrybase, Item);
    kwqrybase->Post();
    if (layer < kwqrybase->RecordCount()) {
        kwqrybase->SetRecNo(layer + 1);
        kwqrybase->Insert();
    } else {
        kwqrybase->Append();
    }
    WriteNewEntrust(kwqrybase, Item, KeyChoice, 2);
    kwqrybase->Post();
    MarkFilteredRow();
    if (inPlace) {
        const TPageFields f(kwqrybase);
        kwqrybase->SetRecNo(layer);
        layerNode->Caption = f.LayerCaption.AsString();
        layerNode->RowData->ClearFields();
        kwqrybase->SetRecNo(layer + 1);
        PlaceEntrustNode(layerNode, layer + 1, f.EntrustNo.AsString());
    } else {
        RebuildTree(true);
    }
    FLastBatchNo = Item.BatchSerialNo;
    SetButtonActive(btnWithDrawLast, true);
    FPager->SetRecordCount(FPager->GetRecordCount() + 1);
    UpdatePagerFooter();
}

void TfrmMainEntrustQuery::MakeLayerRow(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    const int old = kwqrybase->RecNo();
    if (!TreeNodeOfRow(old))
        return;
    SaveTreeState();
    kwqrybase->SetRecNo(old);
    // The layer row starts as a copy of the old entrust, then takes the new one in.
    std::vector<QVariant> values;
    for (const TPaneColumn& c : kColumns)
        values.push_back(kwqrybase->FieldByName(QString::fromLatin1(c.Field)).Value());
    kwqrybase->Insert();
    for (size_t i = 0; i < std::size(kColumns); ++i)
        kwqrybase->FieldByName(QString::fromLatin1(kColumns[i].Field)).SetValue(values[i]);
    MergeIntoLayer(kwqrybase, Item);
    kwqrybase->FieldByName(QStringLiteral("b_insert")).SetValue(1);
    kwqrybase->FieldByName(QStringLiteral("c_querydata")).SetValue(QStringLiteral("2"));
    SetRowIdentity();
    kwqrybase->Post();
    // Below it the new entrust, then the old one.
    kwqrybase->SetRecNo(old + 1);
    kwqrybase->Insert();
    WriteNewEntrust(kwqrybase, Item, KeyChoice, 2);
    kwqrybase->Post();
    MarkFilteredRow();
    kwqrybase->SetRecNo(old + 2);
    kwqrybase->Edit();
    kwqrybase->FieldByName(QStringLiteral("l_layer_num")).SetValue(2);
    kwqrybase->FieldByName(QStringLiteral("l_layer_caption"))
        .SetValue(kwqrybase->FieldByName(QStringLiteral("l_batch_serial_no")).AsString());
    kwqrybase->Post();
    RebuildTree(true);
    FLastBatchNo = Item.BatchSerialNo;
    SetButtonActive(btnWithDrawLast, true);
    FPager->SetRecordCount(FPager->GetRecordCount() + 1);
    UpdatePagerFooter();
}

void TfrmMainEntrustQuery::SetButtonActive(QPushButton* Button, bool Enabled)
{
    Button->setEnabled(Enabled);
    Button->setStyleSheet(Enabled ? QString() : QStringLiteral("color: silver"));
}

// ---- status filter --------------------------------------------------------------------------

namespace {
const char* const kCheckKeys[] = {"EntQueryCheck_UnComple", "EntQueryCheck_Finish", "EntQueryCheck_WithDraw",
                                  "EntQueryCheck_Waste"};
const char* const kCheckDefaults[] = {"1", "0", "0", "0"};
}  // namespace

void TfrmMainEntrustQuery::LoadFilterChecks()
{
    for (size_t i = 0; i < std::size(kCheckKeys); ++i)
        ReadMainLayoutValue(FLayoutKey, QString::fromLatin1(kCheckKeys[i]), QString::fromLatin1(kCheckDefaults[i]),
                            FCheckModel[i]);
}

bool TfrmMainEntrustQuery::ApplyFilterChecks()
{
    if (Loading)
        return false;
    FApplyingChecks = true;
    TKwCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    for (size_t i = 0; i < std::size(boxes); ++i)
        boxes[i]->setChecked(FCheckModel[i].trimmed() == QLatin1String("1"));
    ReadChecks();
    FApplyingChecks = false;
    return true;
}

void TfrmMainEntrustQuery::ReadFilterChecks()
{
    TKwCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    for (size_t i = 0; i < std::size(boxes); ++i)
        FCheckModel[i] = boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void TfrmMainEntrustQuery::SaveFilterChecks()
{
    ReadFilterChecks();
    for (size_t i = 0; i < std::size(kCheckKeys); ++i)
        WriteMainLayoutValue(FLayoutKey, QString::fromLatin1(kCheckKeys[i]), FCheckModel[i]);
}

bool TfrmMainEntrustQuery::FilterActive() const
{
    const int ticked = int(FShowUncompleted) + int(FShowFinished) + int(FShowWithdrawn) + int(FShowWaste);
    return ticked > 0 && ticked < 4;
}

QString TfrmMainEntrustQuery::StatusSet() const
{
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
    return codes;
}

int TfrmMainEntrustQuery::MarkFilteredRow()
{
    if (!FilterActive())
        return 2;
    const QString status = kwqrybase->FieldByName(QStringLiteral("c_entrust_status")).AsString().trimmed();
    if (status.isEmpty() || !StatusSet().contains(status)) {
        const QString serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).AsString();
        if (!FFilterOutSerials.contains(serial))
            FFilterOutSerials.append(serial);
    }
    return 0;
}

void TfrmMainEntrustQuery::tmrFilterStatusTimer()
{
    const bool active = MainFormActive ? MainFormActive() : window()->isActiveWindow();
    if (active && isVisible() && isEnabled())
        ApplyStatusFilter();
}

int TfrmMainEntrustQuery::ApplyStatusFilter()
{
    if (!kwtrqrybase->Active() || !kwqrybase->Active() || kwqrybase->IsEmpty())
        return 2;
    if (FFilterOutSerials.isEmpty())
        return 3;
    if (FPushUpdating || !FilterActive())
        return 4;
    const QString set = StatusSet();
    const auto belongs = [&set](const QString& s) { return !s.trimmed().isEmpty() && set.contains(s.trimmed()); };
    QryBaseDataOpPre();
    TKwDataSet* q = kwqrybase;
    const TPageFields f(q);
    int removed = 0;
    // Groups from the last row up: a layer row is met after (below) its entrusts in this walk.
    std::vector<int> kept;
    int removedChildren = 0;
    for (int r = q->RecordCount(); r >= 1; --r) {
        q->SetRecNo(r);
        const bool layerRow = f.LayerNum.AsInteger() == 1 && f.Inserted.AsInteger() != 0;
        if (f.LayerNum.AsInteger() == 2) {
            if (belongs(f.Status.AsString())) {
                kept.push_back(r);
            } else {
                q->Delete();
                ++removed;
                ++removedChildren;
                for (int& k : kept)
                    --k;
            }
            continue;
        }
        if (layerRow) {
            if (removedChildren > 0 && kept.empty()) {
                q->Delete();
            } else if (removedChildren > 0 && kept.size() == 1) {
                // The group collapses into its last entrust.
                q->Delete();
                q->SetRecNo(kept.front() - 1);
                q->Edit();
                f.LayerNum.SetValue(1);
                f.LayerCaption.SetValue(f.EntrustNo.AsString());
                q->Post();
            } else if (removedChildren > 0) {
                // The layer row is written again from the entrusts left under it.
                QString common[std::size(kCommonFields)];
                QString mark;
                double entrust = 0, dealt = 0, cancel = 0, balance = 0;
                for (size_t k = kept.size(); k-- > 0;) {
                    q->SetRecNo(kept[k]);
                    if (!(f.MarketNo.AsString() == QLatin1String("H") && f.ModifyStatus.AsString() == QLatin1String("3"))) {
                        entrust += f.EntrustAmount.AsFloat();
                        dealt += f.DealtAmount.AsFloat();
                        cancel += f.CancelAmount.AsFloat();
                        balance += f.EntrustBalance.AsFloat();
                    }
                    for (size_t i = 0; i < std::size(kCommonFields); ++i) {
                        const QString v = f.Common[i]->AsString();
                        if (k == kept.size() - 1)
                            common[i] = v;
                        else if (common[i] != v)
                            common[i] = QStringLiteral("-1");
                    }
                    if (mark.isEmpty())
                        mark = f.Subscribe.AsString();
                }
                q->SetRecNo(r);
                q->Edit();
                for (size_t i = 0; i < std::size(kCommonFields); ++i)
                    f.Common[i]->SetValue(common[i]);
                f.StatusText.SetValue(common[9] == QLatin1String("-1") ? QString() : GetEntrustStatusName(common[9]));
                f.Subscribe.SetValue(mark);
                f.EntrustAmount.SetValue(entrust);
                f.DealtAmount.SetValue(dealt);
                f.CancelAmount.SetValue(cancel);
                f.EntrustBalance.SetValue(balance);
                f.DealRatio.SetValue(DivideOrDefault(0, entrust, dealt));
                const RStockinfo* s = Stock(common[0]);
                f.StockName.SetValue(s ? Text(s->Name) : QString());
                f.EntrustPrice.SetValue(QVariant());
                f.DealAvgPrice.SetValue(QVariant());
                f.EntrustNo.SetValue(QVariant());
                q->Post();
            }
        } else if (!belongs(f.Status.AsString())) {
            q->Delete();
            ++removed;
        }
        kept.clear();
        removedChildren = 0;
    }
    // Serials whose rows are gone, or never were on this page, are not kept for later passes.
    FFilterOutSerials.clear();
    indexStale_ = true;
    if (removed > 0) {
        RebuildTree();
        FPager->SetRecordCount(std::max(0, FPager->GetRecordCount() - removed));
        UpdatePagerFooter();
    }
    AfterRefresh();
    return 1;
}

// ---- withdraw -------------------------------------------------------------------------------

void TfrmMainEntrustQuery::ClearWithdrawItems()
{
    FWithdrawItems.clear();
    FWithdrawFailRows.clear();
    FWithdrawOkRows.clear();
}

bool TfrmMainEntrustQuery::IsWithdrawItemListed(qint64 EntrustNo) const
{
    return std::any_of(FWithdrawItems.begin(), FWithdrawItems.end(),
                       [EntrustNo](const RWithdrawItem& i) { return i.l_entrust_serial_no == EntrustNo; });
}

RWithdrawItem TfrmMainEntrustQuery::ReadWithdrawItem()
{
    return orders::ReadWithdrawItem(*kwqrybase);
}

void TfrmMainEntrustQuery::btnWithDrawSelectedClick()
{
    if (Loading || !DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    const std::vector<int> rows = SelectedBaseRows();
    QryBaseDataOpPre();
    ClearWithdrawItems();
    TWithdrawRefusals refused;
    const TPageFields f(kwqrybase);
    const auto consider = [&](int row) {
        kwqrybase->SetRecNo(row);
        const QString status = f.Status.AsString();
        if (!IsWithdrawableStatus(status)) {
            refused.NoteStatus(status, f.EntrustNo.AsString());
            return;
        }
        if (!IsStockAllowed(f.InterCode.AsString(), status)) {
            const RStockinfo* s = Stock(f.InterCode.AsString());
            refused.NoteType(s ? Text(s->StockType) : QString(), f.MarketNo.AsString());
            return;
        }
        if (!IsWithdrawItemListed(f.EntrustNo.AsInteger()))
            FWithdrawItems.push_back(ReadWithdrawItem());
    };
    std::vector<int> layers;
    for (int row : rows) {
        if (row < 1 || row > kwqrybase->RecordCount())
            continue;
        kwqrybase->SetRecNo(row);
        if (f.Inserted.AsInteger() != 0)
            layers.push_back(row);
        else
            consider(row);
    }
    // A marked layer row stands for every entrust under it.
    for (int layer : layers)
        for (int r = layer + 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            if (f.LayerNum.AsInteger() != 2)
                break;
            consider(r);
        }
    AfterRefresh();
    if (!FWithdrawItems.empty()) {
        ConfirmAndSend(btnWithDrawSelected, QStringLiteral("委托撤单确认"), FAccountMode == 1 ? 605 : 675);
        return;
    }
    const QString text = refused.Text();
    ShowInfoBox(text, QStringLiteral("提示"));
    SetButtonActive(btnWithDrawSelected, true);
}

std::vector<int> TfrmMainEntrustQuery::SelectedBaseRows()
{
    // The base rows of the marked tree rows, in the order they were marked.
    std::vector<int> rows;
    if (QItemSelectionModel* sel = DBGridEh1->selectionModel()) {
        if (!sel->hasSelection() && DBGridEh1->currentIndex().isValid())
            sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (const QModelIndex& i : sel->selectedRows())
            if (TjwTreeNode* n = kwtrqrybase->GetRootNode()->GetVisibleNode(i.row()); n && n->RowData)
                rows.push_back(n->RowData->SourceRecNo);
    }
    if (rows.empty() && kwtrqrybase->RecNo() >= 1)
        if (TjwTreeNode* n = kwtrqrybase->GetCurrentNode(); n && n->RowData)
            rows.push_back(n->RowData->SourceRecNo);
    return rows;
}

void TfrmMainEntrustQuery::btnModifyClick()
{
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有记录可以修改。"), QStringLiteral("提示"));
        return;
    }
    const std::vector<int> rows = SelectedBaseRows();
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("未选择委托记录。"), QStringLiteral("提示"));
        return;
    }
    const TPageFields f(kwqrybase);
    TKwField& group = FGroupMode == 2 ? f.InstructionNo : f.BatchNo;
    QStringList serials;
    QString refusal;
    int refusals = 0;
    const auto consider = [&] {
        const QString status = f.Status.AsString(), modify = f.ModifyStatus.AsString();
        const QString no = f.EntrustNo.AsString();
        const bool open = status.size() == 1 && QStringLiteral("1346").contains(status);
        QString why;
        if (open && modify == QLatin1String("1")) {
            if (!serials.contains(no))
                serials << no;
        } else if (open && modify == QLatin1String("2")) {
            why = QStringLiteral("委托[") + no + QStringLiteral("],当前修改状态为[正改],不允许修改");
        } else if (open && modify == QLatin1String("3")) {
            why = QStringLiteral("委托[") + no + QStringLiteral("],当前修改状态为[已改],不允许修改");
        } else if (!open) {
            why = QStringLiteral("委托[") + no + QStringLiteral("],当前委托状态为[") + GetEntrustStatusText(status) +
                  QStringLiteral("],不允许修改");
        }
        if (!why.isEmpty()) {
            refusal = why;
            ++refusals;
        }
    };
    QryBaseDataOpPre();
    std::vector<QVariant> groups;
    for (int row : rows) {
        if (row < 1 || row > kwqrybase->RecordCount())
            continue;
        kwqrybase->SetRecNo(row);
        if (f.Inserted.AsInteger() != 0)
            groups.push_back(group.Value());
        else
            consider();
    }
    // A marked layer row stands for the entrusts of its group below it.
    for (const QVariant& value : groups) {
        int layer = 0;
        for (int r = 1; r <= kwqrybase->RecordCount() && layer == 0; ++r) {
            kwqrybase->SetRecNo(r);
            if (f.Inserted.AsInteger() != 0 && f.LayerNum.AsInteger() == 1 && group.Value() == value)
                layer = r;
        }
        for (int r = layer + 1; layer > 0 && r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            if (f.Inserted.AsInteger() != 0 || group.Value() != value)
                break;
            consider();
        }
    }
    AfterRefresh();
    if (serials.isEmpty()) {
        ShowMessageBox(refusals == 1 && !refusal.trimmed().isEmpty() ? refusal : QStringLiteral("没有记录可以修改。"),
                       QStringLiteral("提示"));
        return;
    }
    QString list;
    for (const QString& no : serials)
        list += QLatin1Char('\'') + no + QStringLiteral("',");
    list.chop(1);
    std::unique_ptr<IModifyEntrustWindow> dialog = CreateModifyEntrust();
    if (!dialog)
        return;
    dialog->SetModifyKind(FParamSection);
    dialog->SetEntrustSerialNos(list);
    setFocus();
    dialog->SetSecurityChange([this](QObject* sender, const QString& code) {
        if (OnEntrustDblClick)
            OnEntrustDblClick(sender, code);
    });
    if (!dialog->ShowModal())
        return;
    std::vector<RSubscribeData> entrusts;
    std::vector<RSubscribeInstrData> instructions;
    ReadModifiedEntrusts(dialog->DataSet(), entrusts, instructions);
    if (entrusts.empty())
        return;
    PushEntrustDataToQueryPanesUnlocked(this, entrusts, int(entrusts.size()) - 1, QStringLiteral("3"));
    if (FInstrPane)
        PushInstrDataToQueryPanes(instructions, int(instructions.size()) - 1, QStringLiteral("3"));
}

void TfrmMainEntrustQuery::btnWithDrawAllClick()
{
    if (Loading || !DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限！"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的记录！"), QStringLiteral("提示"));
        return;
    }
    if (!kwqrybase->Active() || kwqrybase->IsEmpty()) {
        ShowInfoBox(QStringLiteral("没有委托可被撤销！"), QStringLiteral("提示"));
        return;
    }
    QryBaseDataOpPre();
    ClearWithdrawItems();
    const TPageFields f(kwqrybase);
    for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        if (f.Inserted.AsInteger() != 0 || !IsWithdrawableStatus(f.Status.AsString()) ||
            !IsStockAllowed(f.InterCode.AsString(), f.Status.AsString()))
            continue;
        FWithdrawItems.push_back(ReadWithdrawItem());
    }
    AfterRefresh();
    if (FWithdrawItems.empty()) {
        ShowInfoBox(QStringLiteral("没有可以撤销的委托！"), QStringLiteral("提示"));
        return;
    }
    ConfirmAndSend(btnWithDrawAll, QStringLiteral("委托撤销确认"), FAccountMode == 1 ? 610 : 675);
}

void TfrmMainEntrustQuery::btnWithDrawLastClick()
{
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    const auto nothing = [this] {
        ShowInfoBox(QStringLiteral("没有可撤销的最近一笔委托。"), QStringLiteral("提示"));
        SetButtonActive(btnWithDrawLast, false);
    };
    if (!kwtrqrybase->Active() || !kwqrybase->Active() || FindBatchLayer(FLastBatchNo) == 1) {
        nothing();
        return;
    }
    QryBaseDataOpPre();
    ClearWithdrawItems();
    const TPageFields f(kwqrybase);
    for (int r = kwqrybase->RecNo(); r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        if (f.BatchNo.IsNull() || f.BatchNo.AsInteger() != FLastBatchNo)
            break;
        if (f.Inserted.AsInteger() == 0 && IsWithdrawableStatus(f.Status.AsString()))
            FWithdrawItems.push_back(ReadWithdrawItem());
    }
    AfterRefresh();
    if (FWithdrawItems.empty()) {
        nothing();
        return;
    }
    ConfirmAndSend(btnWithDrawLast, QStringLiteral("委托撤销确认"), FAccountMode == 1 ? 610 : 675);
}

void TfrmMainEntrustQuery::ConfirmAndSend(QPushButton* Button, const QString& Caption, int ListWidth)
{
    if (!ConfirmWithdrawItems(FWithdrawItems, FAccountMode, Caption, QStringLiteral("委托撤单确认"), ListWidth, 2)) {
        if (Button != btnWithDrawLast)
            SetButtonActive(Button, true);
        return;
    }
    sendingButton_ = Button;
    SetButtonActive(Button, false);
    SendWithdraws();
}

void TfrmMainEntrustQuery::SendWithdraws()
{
    const auto done = [this] {
        if (sendingButton_)
            SetButtonActive(sendingButton_, true);
        sendingButton_ = nullptr;
    };
    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    const auto future = [&](const RWithdrawItem& i) {
        TFutureWithdrawInput in;
        in.l_entrust_serial_no = i.l_entrust_serial_no;
        in.l_report_serial_no = i.l_report_serial_no;
        in.c_market_no = i.c_market_no;
        in.l_wdentrust_serial_no = i.l_entrust_serial_no;
        in.c_launch_flag = i.c_launch_flag;
        in.vc_mac = mac;
        in.vc_ip_address = ip;
        in.l_operator_no = operatorNo.toInt();
        return in;
    };
    const bool allFutures = FLaunchFlags == QLatin1String("F");
    const bool spread = FLaunchFlags == QLatin1String("D");
    std::vector<TFutureWithdrawInput> futures;
    std::vector<RWithdrawItem> stocks;
    for (const RWithdrawItem& i : FWithdrawItems) {
        if (allFutures || (spread && QStringLiteral("3,4,7,9").split(QLatin1Char(',')).contains(i.c_market_no.trimmed())))
            futures.push_back(future(i));
        else
            stocks.push_back(i);
    }
    if (!futures.empty()) {
        WithdrawFutures(futures, stocks.empty());
        if (stocks.empty()) {
            done();
            return;
        }
    }
    if (!withdrawService_)
        withdrawService_ = std::make_unique<TEntrustWithdrawService>();
    // The futures lines of a spread pane are shown with the stock ones.
    withdrawService_->SetPriorResults(FWithdrawOkRows, FWithdrawFailRows);
    QPointer<TfrmMainEntrustQuery> self(this);
    withdrawService_->SendWithdraws(
        &stocks,
        [self, done](int& State, int) {
            if (!self)
                return;
            if (State == 1) {
                self->Loading = true;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                self->kwtrqrybase->BeginUpdate();
                self->DBGridEh1->setEnabled(false);
                return;
            }
            // The reply (or failure) is in: the pane takes the hand-over that follows.
            self->Loading = false;
            QApplication::restoreOverrideCursor();
            self->kwtrqrybase->EndUpdate();
            self->DBGridEh1->setEnabled(true);
            done();
        },
        this);
}

void TfrmMainEntrustQuery::WMWithdrawDone(int wParam)
{
    FLastMessageParam = wParam;
}

int TfrmMainEntrustQuery::WithdrawFutures(std::vector<TFutureWithdrawInput>& Inputs, bool Show)
{
    const bool units = FAccountMode != 1;
    const auto item = [this](qint64 serial) -> RWithdrawItem {
        for (const RWithdrawItem& i : FWithdrawItems)
            if (i.l_entrust_serial_no == serial)
                return i;
        RWithdrawItem none;
        none.l_entrust_serial_no = int(serial);
        return none;
    };
    const auto line = [&](const RWithdrawItem& i, const QString& message) {
        QString l = i.vc_report_code + QLatin1Char('|') + i.vc_stock_name + QLatin1Char('|') +
                    DirectionName(i.c_market_no, i.c_entrust_direction) + QLatin1Char('|') +
                    QString::number(i.l_entrust_serial_no) + QLatin1Char('|') + message + QLatin1Char('|') +
                    FundName(i.l_fund_id);
        if (units)
            l += QLatin1Char('|') + AssetName(i.l_asset_id);
        return l;
    };
    QStringList ok, fail;
    std::vector<RSubscribeData> withdrawn;
    int lastCode = 0, oneCode = 0;
    QString oneMsg;
    for (TFutureWithdrawInput& in : Inputs) {
        TBiz2Packer packer;
        PackObject(&in, &packer);
        char* out = nullptr;
        int outLen = 0;
        int rc = -1;
        QString error;
        try {
            rc = CallServiceBinary(QStringLiteral("svc_ftr_wd"), packer.GetBuffer(), packer.GetLength(), out, outLen,
                                   kOrderCallTimeOut);
            if (rc != 0)
                error = out ? GbkDecode(QByteArrayView(out)) : QString();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (rc != 0) {
            std::free(out);
            // The call has no code of its own: the last code a reply gave stands in brackets.
            oneCode = lastCode;
            oneMsg = QStringLiteral("下达股指期货委托撤单失败:") + error;
            fail << line(item(in.l_entrust_serial_no),
                         oneMsg + QLatin1Char('[') + QString::number(lastCode) + QLatin1Char(']'));
            continue;
        }
        TBiz2Unpacker reply;
        reply.Open(out, outLen);
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            TOUT_WITHDRAW row;
            ReadRowToObject(&reply, &row);
            lastCode = oneCode = row.ErrCode;
            oneMsg = row.ErrMsg;
            const RWithdrawItem i = item(row.l_entrust_serial_no);
            if (row.ErrCode != 0) {
                fail << line(i, row.ErrMsg + QLatin1Char('[') + QString::number(row.ErrCode) + QLatin1Char(']'));
                continue;
            }
            ok << line(i, QString());
            RSubscribeData d;
            d.l_entrust_serial_no = row.l_entrust_serial_no;
            withdrawn.push_back(d);
        }
        std::free(out);
    }
    if (!withdrawn.empty())
        PushEntrustDataToQueryPanesUnlocked(this, withdrawn, int(withdrawn.size()) - 1, QStringLiteral("2"));
    FWithdrawOkRows = ok;
    FWithdrawFailRows = fail;
    const int result = fail.isEmpty() ? 1 : ok.isEmpty() ? 2 : 3;
    if (!Show)
        return result;
    const QString caption = QStringLiteral("信息提示");
    if (Inputs.size() == 1 && !FWithdrawItems.empty()) {
        if (result == 1)
            ShowEntrustConfirm(BuildWithdrawFailText(FWithdrawItems.front(), 0, QString()), 2,
                               QStringLiteral("撤单下达成功"), false, caption, false);
        else
            ShowEntrustConfirm(BuildWithdrawFailText(FWithdrawItems.front(), oneCode, oneMsg), 3,
                               QStringLiteral("撤单下达失败"), false, caption, false);
        return result;
    }
    const QString head = QStringLiteral("合约代码|70|1^合约名称|70|1^委托方向|70|1^委托序号|70|2^");
    const QString unit = units ? QStringLiteral("^单元|70|1") : QString();
    if (result == 1)
        ShowErrorDlg(
            QString(),
            head + (units ? QStringLiteral("提示信息|0|1^账户|70|1") : QStringLiteral("提示信息|0|1^账户|70|2")) + unit, ok,
            2, QStringLiteral("撤单下达成功，共%1笔下达成功。").arg(ok.size()), 365, caption, false, false, QString(), 0);
    else
        ShowErrorDlg(QString(), head + QStringLiteral("提示信息|220|1^账户|70|1") + unit, fail + ok, 3,
                     result == 3
                         ? QStringLiteral("撤单下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(ok.size()).arg(fail.size())
                         : QStringLiteral("撤单下达失败，共%1笔下达失败。").arg(fail.size()),
                     670, caption, false, false, QString(), 0);
    return result;
}

// ---- conditional withdraw -------------------------------------------------------------------

namespace {

// A picker's comma list, accepted only as whole numbers: the list stands inside "in(...)".
QString NumberList(const QString& Value)
{
    static const QRegularExpression valid(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    if (!valid.match(Value).hasMatch())
        throw KwError(QStringLiteral("条件[%1]无效").arg(Value));
    QStringList parts = Value.split(QLatin1Char(','));
    for (QString& p : parts)
        p = p.trimmed();
    return parts.join(QLatin1Char(','));
}

}  // namespace

void TfrmMainEntrustQuery::btnConditionWithDrawClick()
{
    if (!FConditionDialog)
        FConditionDialog = new TfrmSearchConditonWithDraw(this);
    if (FConditionDialog->exec() != mrOk)
        return;
    const QString funds = FConditionDialog->FundIds(), assets = FConditionDialog->AssetIds();
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    ClearWithdrawItems();
    try {
        const QString op = OperatorPart();
        QString condition = op + kSep + op + kSep;
        if (!funds.isEmpty())
            condition += QStringLiteral("l_fund_id in(") + NumberList(funds) + QStringLiteral(")") + kSep;
        if (!assets.isEmpty())
            condition += QStringLiteral("l_asset_id in(") + NumberList(assets) + QStringLiteral(")") + kSep;
        condition += FLaunchFlags.trimmed().size() < 2
                         ? QStringLiteral("c_launch_flag='") + FLaunchFlags.trimmed() + QStringLiteral("'") + kSep
                         : LaunchFlagCondition() + kSep;
        TKWQuery query;
        query.SetQueryName(QStringLiteral("ConditionWithDraw"));
        query.SetQueryCondition(condition);
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            RWithdrawItem i;
            const auto text = [&query](const char* name) { return query.FieldByName(QString::fromLatin1(name)).AsString(); };
            const auto number = [&query](const char* name) {
                return int(query.FieldByName(QString::fromLatin1(name)).AsInteger());
            };
            i.l_entrust_serial_no = number("l_entrust_serial_no");
            i.vc_report_code = text("vc_report_code");
            i.c_market_no = text("c_market_no");
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            const RStockinfo* s = stocks->GetStockByReport(i.c_market_no, i.vc_report_code);
            i.vc_stock_name = s ? Text(s->Name) : QString();
            i.vc_inter_code = s ? Text(s->InterCode) : QString();
            i.en_entrust_price = query.FieldByName(QStringLiteral("en_entrust_price")).AsFloat();
            i.c_entrust_direction = text("c_entrust_direction");
            i.l_entrust_amount = number("l_entrust_amount");
            i.l_busin_amount = number("l_busin_amount");
            i.l_report_serial_no = number("l_report_serial_no");
            i.l_fund_id = number("l_fund_id");
            i.l_asset_id = number("l_asset_id");
            i.c_launch_flag = text("c_launch_flag");
            FWithdrawItems.push_back(i);
        }
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    if (FWithdrawItems.empty()) {
        ShowInfoBox(QStringLiteral("没有可撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    ConfirmAndSend(btnConditionWithDraw, QStringLiteral("委托撤销确认"), FAccountMode == 1 ? 610 : 675);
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
    static std::once_flag freeAtEnd;
    std::call_once(freeAtEnd, [] { qAddPostRoutine(FreePaneRegistry); });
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
    // Its own entrusts, and those its position page's "平仓" basket sends.
    TfrmMainEntrustQuery* p = MakePane(Host, InstrPane,
                                       {"MultiSingleEntr_Entr", "3,D", "TfrmMainEntrustQuery_Multi", 1, true});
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
    SetPushEntrustDataToQueryPanes(&PushEntrustDataToQueryPanesLocked);
    InstallModifyEntrustWindow();
    TradeDeskFactories().CreateEntrustPaneSingle = [](TfrmTradeMain* host, TDeskPane* instrPane) -> TDeskEntrustPane* {
        return CreateEntrustPaneSingle(host, instrPane);
    };
}

}  // namespace orders
