/*
 * Builds the pane that lists a desk's entrusts, paints its cells and makes its variants for the
 * different trading pages. A factory constructs the pane, enters it in a shared registry and then
 * gives it its launch flags, layout key and grouping; showing it restores filters and columns and
 * posts a message whose handler subscribes to pushes and runs the first query. The rows live in
 * two datasets with the same columns: kwqrybase holds the page as loaded, and kwtrqrybase holds
 * the tree built from it, which the grid shows. Codes stay raw in both and become names, prices
 * and percentages only when a cell's text is read.
 */
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainentrustshared.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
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
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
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
#include <memory>
#include <optional>
namespace orders {

using namespace entrustpane;

namespace {

constexpr int kPageSize = 200;

// The deal-ratio bar: its dealt part and the rest tiled with their pictures, the ratio's label
// over them, on what the view painted beneath. A screen shows the same few bars again and
// again: one drawn a second time on the same one-colour ground is kept as a picture of the
// pixels its tiles cover, set on that ground, and copied from then on. Only where that lands
// pixel for pixel: a raster image beneath, whole device pixels, one colour under all it covers.
class TRatioBars {
public:
    // A bar is drawn directly the first time and its key noted, drawn into a picture the second
    // time, and copied from that picture afterwards. Bars seen once therefore cost no image.
    // Whenever one colour cannot be established beneath it, the bar is simply drawn.
    void Draw(QPainter* p, const QRect& bar, int split, const QString& label)
    {
        const QImage* dealt = GetSkinGraphic("png.ins.ratiodeal");
        const QImage* rest = GetSkinGraphic("png.ins.rationone");
        QPaintDevice* device = p->device();
        // QRect::right() is the last pixel inside, hence the + 1. A bar from 10 with width 100
        // ends at 109; a split at 40 gives a dealt part of 30 and a rest of 70.
        const int lw = split - bar.left(), rw = bar.right() - split + 1;
        // What the tiles cover: whole pictures from the bar's left and from the split.
        const auto end = [](int width, int step) { return width > 0 ? (width + step - 1) / step * step : 0; };
        // Tiles are whole pictures, so they may reach beyond the bar and the kept picture must be
        // as large as they are. With pictures 16 wide, a dealt part of 30 covers 32 and a rest of
        // 70 covers 80 from the split, which makes the cover 30 + 80 = 110 wide. An empty size,
        // from absent pictures or an empty bar, rules out keeping.
        const QSize cover = !dealt || !rest || dealt->isNull() || rest->isNull()
                                ? QSize()
                                : QSize(std::max(end(lw, dealt->width()), rw > 0 ? lw + end(rw, rest->width()) : 0),
                                        std::max(lw > 0 ? end(bar.height(), dealt->height()) : 0,
                                                 rw > 0 ? end(bar.height(), rest->height()) : 0));
        std::optional<QRgb> ground;
        if (!cover.isEmpty() && device && device->devicePixelRatio() == 1 && CopiesPixelForPixel(p, Qt::black))
            ground = OneColourBeneath(p, QRect(bar.topLeft(), cover));
        if (!ground) {
            DrawBar(p, dealt, rest, bar, split, label);
            return;
        }
        // Font, resolution and the two pictures are not part of the key, so a change in any of
        // them makes every kept bar stale. The same step bounds memory: at 512 pictures or 4096
        // noted keys everything is dropped and collected afresh.
        if (p->font() != font_ || device->logicalDpiX() != dpiX_ || device->logicalDpiY() != dpiY_ ||
            dealt->cacheKey() != dealtKey_ || rest->cacheKey() != restKey_ || kept_.size() >= 512 || seen_.size() >= 4096) {
            kept_.clear();
            seen_.clear();
            font_ = p->font();
            dpiX_ = device->logicalDpiX();
            dpiY_ = device->logicalDpiY();
            dealtKey_ = dealt->cacheKey();
            restKey_ = rest->cacheKey();
        }
        // The split is stored relative to the bar's left and the position is left out, so equal
        // bars in different rows share a picture. The ground belongs in the key because it is
        // painted into the picture.
        const Key key{bar.size(), lw, label, *ground};
        if (const auto it = kept_.constFind(key); it != kept_.constEnd()) {
            p->drawImage(bar.topLeft(), *it);
            return;
        }
        if (!seen_.contains(key)) {
            seen_.insert(key);
            DrawBar(p, dealt, rest, bar, split, label);
            return;
        }
        QImage image(cover, QImage::Format_RGB32);
        // Text is sized by the resolution of the device it is drawn on, so the image takes that of
        // the real one. 96 dots per inch become 96 / 0.0254, rounded to 3780 per metre.
        image.setDotsPerMeterX(qRound(dpiX_ / 0.0254));
        image.setDotsPerMeterY(qRound(dpiY_ / 0.0254));
        image.fill(QColor::fromRgb(*ground));
        {
            QPainter q(&image);
            q.setFont(font_);
            // The bar is moved to the origin, so the split becomes its width, lw.
            DrawBar(&q, dealt, rest, QRect(QPoint(0, 0), bar.size()), lw, label);
        }
        p->drawImage(bar.topLeft(), image);
        // A key is either noted or kept, not both.
        seen_.remove(key);
        kept_.insert(key, std::move(image));
    }

private:
    static void DrawBar(QPainter* p, const QImage* dealt, const QImage* rest, const QRect& bar, int split,
                        const QString& label)
    {
        // The tiles go first because the label is written across both parts. drawText steps in
        // when DrawPlainTextLine reports that it did not draw the label.
        DrawGraphicTiled(dealt, p, QRect(bar.left(), bar.top(), split - bar.left(), bar.height()));
        DrawGraphicTiled(rest, p, QRect(split, bar.top(), bar.right() - split + 1, bar.height()));
        p->setPen(Qt::black);
        if (constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter; !DrawPlainTextLine(p, bar, flags, label))
            p->drawText(bar, flags, label);
    }
    // The one opaque colour of the device's pixels under area (as far as the device reaches),
    // if they are all one.
    static std::optional<QRgb> OneColourBeneath(QPainter* p, const QRect& area)
    {
        // Pixels can be read back only when the raster engine paints into a QImage. For other
        // targets the empty result sends Draw to plain drawing.
        QPaintEngine* engine = p->paintEngine();
        QPaintDevice* target = engine && engine->type() == QPaintEngine::Raster ? engine->paintDevice() : nullptr;
        if (!target || target->devType() != QInternal::Image)
            return std::nullopt;
        const QImage* image = static_cast<const QImage*>(target);
        // Both accepted formats store one 32-bit QRgb per pixel, which the casts below depend on.
        if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;
        // The area comes in the painter's coordinates and is mapped to device pixels, then clipped
        // so that no scan line outside the image is read.
        const QRect at = p->deviceTransform().mapRect(area).intersected(image->rect());
        if (at.isEmpty())
            return std::nullopt;
        const QRgb first = reinterpret_cast<const QRgb*>(image->constScanLine(at.top()))[at.left()];
        // The kept picture has no alpha channel, so a translucent ground could not be reproduced
        // by it.
        if (qAlpha(first) != 255)
            return std::nullopt;
        for (int y = at.top(); y <= at.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image->constScanLine(y));
            for (int x = at.left(); x <= at.right(); ++x)
                if (line[x] != first)
                    return std::nullopt;
        }
        return first;
    }
    struct Key {
        QSize size;
        int split = 0;
        QString label;
        QRgb ground = 0;
        bool operator==(const Key&) const = default;
    };
    // Mixes the same five values that the equality compares; a field added to the key has to be
    // added here too.
    friend size_t qHash(const Key& k, size_t seed)
    {
        return qHashMulti(seed, k.size.width(), k.size.height(), k.split, k.label, k.ground);
    }
    QHash<Key, QImage> kept_;
    QSet<Key> seen_;
    QFont font_;
    int dpiX_ = 0, dpiY_ = 0;
    qint64 dealtKey_ = 0, restKey_ = 0;
};

// The pane's cells: status and push icons and the deal-ratio bar; the rest as every pane
// draws them.
class TEntrustPaneDelegate : public TDetailPaneDelegate {
public:
    explicit TEntrustPaneDelegate(TfrmMainEntrustQuery* pane) : TDetailPaneDelegate(pane), entrustPane_(pane) { }

protected:
    void LogFailure(const QString& text) const override { entrustPane_->AddQueryLog(text); }
    // Icon cells and the ratio bar are painted here completely, including their background, and
    // return early. Every other column goes to the base delegate.
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        TKWTreeQry* tree = pane_->kwtrqrybase;
        const QRect r = o.rect;
        // Icons are 16 pixels square and centred in the cell.
        const int iconTop = r.top() + (r.height() - 16) / 2;
        const int iconLeft = r.left() + (r.width() - 16) / 2;
        // Asked for every cell painted: the name is compared as it is, the raw text read only
        // where an icon stands for it.
        const QString& name = tree->Fields(index.column()).FieldName;
        const auto is = [&name](const char* field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
        if (const bool subscribe = is("vc_subscribe"); subscribe || is("c_entrust_status")) {
            // The icon covers only part of the cell and may be absent altogether, so the whole
            // cell is filled first.
            p->fillRect(r, fill);
            QString icon, text;
            GetStatusIconText(subscribe ? QStringLiteral("1005") : QStringLiteral("1002"),
                              tree->TextAt(index.row(), index.column()), icon, text);
            if (!icon.isEmpty())
                DrawSkinImage(icon.toLatin1().constData(), iconLeft, iconTop, p);
            return;
        }
        if (is("en_totaldeal_ratio")) {
            const double dealt =
                tree->ValueAt(index.row(), tree->FieldByName(QStringLiteral("l_busin_amount")).Index).toDouble();
            const double amount =
                tree->ValueAt(index.row(), tree->FieldByName(QStringLiteral("l_entrust_amount")).Index).toDouble();
            // The first argument is the result when there is no entrust amount to divide by.
            // Amounts 1000 and 300 give 0.3, which puts the split 60 pixels into a cell 200 wide.
            const double ratio = DivideOrDefault(0, amount, dealt);
            // Centred like the icons: in a cell 24 high whose top is 0, the bar starts at 4 and is
            // 23 - 4 - 4 = 15 high.
            const QRect bar(r.left(), iconTop, r.width(), r.bottom() - (r.height() - 16) / 2 - iconTop);
            const int split = r.left() + int(ratio * r.width());
            const QString label = FloatGreater(dealt, 0)
                                      ? FormatFloatMask(double(RoundHalfAway(ratio * 100)), u"#,##0") + QLatin1Char('%')
                                      : QStringLiteral("0%");
            bars_.Draw(p, bar, split, label);
            return;
        }
        TDetailPaneDelegate::PaintField(p, o, index, fill);
    }

private:
    TfrmMainEntrustQuery* entrustPane_;
    // Mutable because painting is const while the bar cache fills as cells are painted.
    mutable TRatioBars bars_;
};

}  // namespace

// Created on first use. Read or change the list only while holding PaneRegistryLock.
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

// Deletes the panes still alive when the application object goes. The list is copied under the
// lock and walked without it: each destructor takes the same mutex, which is not recursive, so
// deleting under the lock would deadlock.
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
    // The order matters: FormCreate works on the timers, buttons, check boxes and pager panel that
    // setupUi makes.
    setupUi();
    FormCreate();
}

// Takes the pane down in order: first what could still call into it, then its saved settings while
// grid and check boxes exist, then its registry entry, and the datasets last. The lock is held
// only for the registry step.
TfrmMainEntrustQuery::~TfrmMainEntrustQuery()
{
    // No pushes once the pane goes.
    sbscrbEntrust.reset();
    tmrSvrDataPsuh->stop();
    tmrFilterStatus->stop();
    // An exception leaving a destructor would end the program, so each save is caught and logged
    // on its own, and a failure of one does not prevent the other. Without a layout key nothing is
    // saved.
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
    // The cast is unchecked: the base form must give pnlClient a box layout, and Client() below as
    // well.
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
    // The button is assigned through the reference, so this one helper fills the member pointers
    // and names each widget after its member.
    const auto button = [this, buttons](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, pnlBut);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        // As wide as its caption: four of the style's wide buttons push "F5刷新" out of a narrow pane.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 16);
        buttons->addWidget(b);
    };
    button(btnWithDrawSelected, "btnWithDrawSelected", QStringLiteral("撤单"));
    button(btnWithDrawAll, "btnWithDrawAll", QStringLiteral("全部撤单"));
    button(btnModify, "btnModify", QStringLiteral("修改"));
    button(btnWithDrawLast, "btnWithDrawLast", QStringLiteral("撤最近一笔"));
    button(btnConditionWithDraw, "btnConditionWithDraw", QStringLiteral("条件撤单"));
    btnConditionWithDraw->hide();
    // The strip is laid out by fixed positions: check boxes from 70 to 270, buttons from 270 to
    // 600, the refresh tip from 610. Widening one part means moving the ones to its right.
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
    pnlTips->setGeometry(610, 0, lblTips->sizeHint().width() + 4, 26);
    PlaceTips();

    // Timers are only prepared here. The push timer starts with the first cached item, the hint
    // timer when a hint is shown, and the filter timer in ArmFilterTimer.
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
    // The cells' texts read the rows and the code caches only: each is made once, again after
    // its row or a cache changes.
    TreeLink()->Model()->KeepCellTexts(&MemStoreChanges);
    DBGridEh1->setItemDelegate(new TEntrustPaneDelegate(this));
    // The footers stand in a strip under the grid, shown once the column chooser's footer
    // setting is on; sums are over the page's entrusts, not the layer rows made of them.
    auto* footerStrip = new TGridFooter(DBGridEh1, pnlClient);
    client->insertWidget(client->indexOf(DBGridEh1) + 1, footerStrip);
    footerStrip->CellText = [this](int logical) { return FooterText(logical); };
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;
    footerStrip->hide();
    connect(tmrHintControl, &QTimer::timeout, this, &TfrmMainEntrustQuery::tmrHintControlTimer);
    // Tracking delivers mouse moves without a pressed button, and a Qt item view gets them on its
    // viewport, so that is where the filter goes. DBGridEh1MouseMove needs both.
    DBGridEh1->setMouseTracking(true);
    DBGridEh1->viewport()->installEventFilter(this);
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this] { DBGridEh1CellClick(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& at) { DBGridEh1DblClick(at.column()); });
}

// The index belongs to the tree dataset; the sum looks the column up by name in the page dataset,
// where its position may differ. Anything without a footer, or with a closed dataset, gives an
// empty text.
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
    // Clears the remembered click point, so DBGridEh1MouseMove stops holding the hint there.
    // Stopping the timer makes each start good for one run.
    FClickX = FClickY = -1;
    tmrHintControl->stop();
}

void TfrmMainEntrustQuery::DBGridEh1CellClick()
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    // Only rows in state "5" answer a click with the glass hint.
    const QString status = kwtrqrybase->FieldByName(QStringLiteral("c_entrust_status")).AsString();
    if (status != QLatin1String("5"))
        return;
    if (!glassHint_)
        glassHint_ = new TGlassHintWindow(this);
    tmrHintControl->start();
    // The click point is kept in screen coordinates. While the pointer rests exactly there,
    // DBGridEh1MouseMove leaves the hint alone; the timer drops it after 60000 ms at the latest.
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
    // A layer row shows "-1" where its entrusts differ. Without one definite security there is
    // nothing to hand on, and the column is not resized either.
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
    // Double clicks on the cause column switch between two widths. With a text of 200 pixels and a
    // shorter title, 215 is needed: a narrower column grows to 215, and one already at 215 returns
    // to FRevokeCauseWidth. An empty text always goes to FRevokeCauseWidth.
    int wanted = FRevokeCauseWidth;
    if (!text.isEmpty()) {
        const QFontMetrics fm(DBGridEh1->font());
        const int needed = qMax(fm.horizontalAdvance(text), fm.horizontalAdvance(cause.DisplayLabel)) + 15;
        wanted = header->sectionSize(cause.Index) == needed ? FRevokeCauseWidth : needed;
    }
    if (header->sectionSize(cause.Index) != wanted)
        header->resizeSection(cause.Index, wanted);
}

// Gives both datasets the same columns from kColumns, then attaches the tree's build, sort and
// text handlers. The handlers run later, whenever the tree is built or a cell is read, and capture
// the pane itself.
void TfrmMainEntrustQuery::AddColumns()
{
    kwtrqrybasetheLayerField->DisplayLabel = LayerTitle();
    // The page's fields are the pane's own: the columns the pane fills come empty, and a layer
    // row's "-1" fits where an entrust holds one character.
    kwqrybase->SetCheckFieldExist(false);
    for (const TDataGridColumn& c : kColumns) {
        kwqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size);
        kwtrqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size);
        // AddField appends, so the last field is the one just added.
        TjwTreeField& f = kwtrqrybase->Fields(kwtrqrybase->FieldCount() - 1);
        f.DisplayLabel = QString::fromUtf8(c.title);
        f.DisplayFormat = QString::fromLatin1(c.format);
        for (const TPaneFooter& footer : kFooters)
            if (qstrcmp(footer.field, c.field) == 0)
                TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(QString::fromLatin1(c.field),
                                                                  {footer.type, QString::fromLatin1(c.format), QString()});
    }
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) {
        // The nodes the indexes pointed at are gone with the old tree.
        indexStale_ = true;
        // The mode is read at each build, so the factories can set it after construction. 1 groups
        // by batch, 2 by instruction, and any other value lists the entrusts without layers.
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
    // Every shown cell reads its neighbours' texts: a field's place is found once and checked
    // by its name on each read, since a reopened tree may list its fields anew.
    struct TPlace {
        QString Name;
        int Index = -1;
    };
    // The place is shared by pointer because the handlers below copy their captures and outlive
    // this function. A position found again by one handler is then right for the others too.
    const auto place = [this](const char* name) {
        TPlace p{QString::fromLatin1(name)};
        p.Index = kwtrqrybase->FieldByName(p.Name).Index;
        return std::make_shared<TPlace>(std::move(p));
    };
    const auto text = [this](int row, TPlace& at) {
        // The name check catches a position that now belongs to another column, and the range
        // check has to come first, before Fields is asked.
        if (at.Index < 0 || at.Index >= kwtrqrybase->FieldCount() || kwtrqrybase->Fields(at.Index).FieldName != at.Name)
            at.Index = kwtrqrybase->FieldByName(at.Name).Index;
        return kwtrqrybase->TextAt(row, at.Index);
    };
    const auto interCode = place("vc_inter_code"), marketNo = place("c_market_no"),
               entrustDirection = place("c_entrust_direction"), priceTypeCode = place("c_price_type"),
               businAmount = place("l_busin_amount"), entrustAmount = place("l_entrust_amount");
    // Codes shown as names; a layer row's "-1" shows empty.
    const auto mixed = [](const QString& s) { return s.isEmpty() || s == QLatin1String("-1"); };
    field("vc_stock_name").OnGetText = [=](int row, const QString&) {
        const QString code = text(row, *interCode);
        // No lookup for an empty or mixed code. An unknown security gives an empty name, while the
        // report code below falls back to the row's own value.
        const RStockinfo* s = mixed(code) ? nullptr : Stock(code);
        return s ? Text(s->Name) : QString();
    };
    field("vc_report_code").OnGetText = [=](int row, const QString& own) {
        const QString code = text(row, *interCode);
        if (mixed(code))
            return QString();
        const RStockinfo* s = Stock(code);
        return s ? Text(s->ReportCode) : own;
    };
    field("vc_trade_currency_no").OnGetText = [=](int row, const QString&) {
        const QString code = text(row, *interCode);
        const RStockinfo* s = mixed(code) ? nullptr : Stock(code);
        if (!s)
            return QString();
        QString name;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(Text(s->Currency), name);
        return name;
    };
    field("c_entrust_direction").OnGetText = [=](int row, const QString& own) {
        const QString market = text(row, *marketNo);
        if (mixed(market) || mixed(own))
            return QString();
        return DirectionName(market, own);
    };
    const auto priceType = [=](int row) -> const REntrustPriceType* {
        const QString market = text(row, *marketNo), direction = text(row, *entrustDirection),
                      type = text(row, *priceTypeCode);
        // A price type is known only for one definite market, direction and type together; if any
        // of them is empty or mixed there is none.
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
        const QString market = text(row, *marketNo), direction = text(row, *entrustDirection);
        if (market.isEmpty() || direction.isEmpty() || own.isEmpty())
            return QString();
        QString flag;
        GetDirectionDetailFlag(market, direction, text(row, *priceTypeCode), flag);
        // Only flag "0" lets a price through; every other flag leaves the cell empty.
        if (flag != QLatin1String("0"))
            return QString();
        const QString code = text(row, *interCode);
        // -1 stands in for the decimals when the row has no single security to take them from.
        return FigureShownText(TFieldShow::Price, own.toDouble(), mixed(code) ? -1 : StockPriceDecimals(code));
    };
    // Nothing dealt, no average; else by the security's decimals as its entrust price.
    field("en_deal_avg_price").OnGetText = [=](int row, const QString& own) {
        // Two tests: the average must have a text of its own, and the dealt quantity must be above
        // zero.
        if (AvgDealPriceText(own).isEmpty() || !FloatGreater(text(row, *businAmount).toDouble(), 0))
            return QString();
        const QString code = text(row, *interCode);
        return FigureShownText(TFieldShow::Price, own.toDouble(), mixed(code) ? -1 : StockPriceDecimals(code));
    };
    field("c_market_no").OnGetText = [=](int, const QString& own) {
        if (mixed(own))
            return QString();
        return MarketName(own);
    };
    field("c_modify_status").OnGetText = [](int, const QString& own) {
        // Built once and shared by all cells. A value not listed here shows as an empty text.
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
        // Zero counts as no date, and the same holds for the time below.
        return mixed(own) || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    field("l_entrust_time").OnGetText = [=](int, const QString& own) {
        return mixed(own) || own == QLatin1String("0") ? QString() : FormatIntTimeText(own);
    };
    // Worked out from the two amounts of the row, not from the field's own value, and by the same
    // rule as the label on the painted bar. 250 of 1000 gives "25%", and nothing dealt gives "0%".
    field("en_totaldeal_ratio").OnGetText = [=](int row, const QString&) {
        if (!FloatGreater(text(row, *businAmount).toDouble(), 0))
            return QStringLiteral("0%");
        const double ratio = DivideOrDefault(0, text(row, *entrustAmount).toDouble(), text(row, *businAmount).toDouble());
        return FormatFloatMask(double(RoundHalfAway(ratio * 100)), u"#,##0") + QLatin1Char('%');
    };
    field("vc_subscribe").OnGetText = [](int, const QString& own) {
        return own == QLatin1String("1") ? QStringLiteral("是") : QString();
    };
}

// Sets the values the base form and the pager work with. It relies on setupUi having checked
// chkUnComple already: ReadChecks copies the boxes into the flags.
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
    // Has to exist before the pager, which is handed its plain address; the pane keeps the
    // ownership.
    FPagerSqlInfo = std::make_unique<TPagerSqlInfo>();
    FPager = new TPager(pnlPager, FPagerSqlInfo.get());
    FPager->SetPageSize(kPageSize);
    FPager->OnPageSql = [this](TPager*, const QString&) { PagerPageChanged(); };
    // The first push measures its gap from this moment.
    FLastPushTime = Clock();
    sbscrbEntrust = std::make_unique<TSubscribe>();
    // The callback holds a plain pointer to the pane, which is why the destructor drops the
    // subscriber before anything else. Nothing is subscribed yet; that waits for WMPaneShown.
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

// The reverse of ReadChecks. FApplyingChecks is raised only while the boxes are set from code,
// which tells such a change from one by the operator.
void TfrmMainEntrustQuery::SetChecks()
{
    FApplyingChecks = true;
    chkUnComple->setChecked(FShowUncompleted);
    chkfinish->setChecked(FShowFinished);
    chkwithdraw->setChecked(FShowWithdrawn);
    chkWaste->setChecked(FShowWaste);
    FApplyingChecks = false;
}

// Once the pane is shown and no filter is active, the timer has no work and stops. Otherwise it
// runs, and a running timer is not restarted, so repeated calls cannot put its tick off.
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
    // The operator's status filters.
    try {
        // If the stored filters cannot be loaded, the failure is logged and the show goes on with
        // the flags as they are.
        LoadFilterChecks();
    } catch (const std::exception& e) {
        AddQueryLog(QString::fromUtf8(e.what()));
    }
    ApplyFilterChecks();
    // The columns as the form lays them out.
    FShowDone = false;
    TfrmMainDetailBase::FormShow();
    // The columns as the form lays them out, before the operator's layout.
    QHeaderView* header = DBGridEh1->header();
    header->resizeSection(0, 67);
    for (const TDataGridColumn& c : kColumns) {
        TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(c.field));
        // A width of 0 in the table leaves the section as it is.
        if (c.width > 0)
            header->resizeSection(f->Index, c.width);
        // The last argument decides whether the column chooser offers the column; one without a
        // title is not offered.
        SetColumnShown(QString::fromLatin1(c.field), c.shown, *c.title != 0);
    }
    // The subscription column hidden, though the chooser offers it.
    SetColumnShown(QStringLiteral("vc_subscribe"), false, true);
    // Comes after the table's widths and visibility so that the operator's layout wins over them,
    // and before the settings by rights and account mode so that a stored layout cannot bring
    // those columns back.
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), FLayoutKey);
    // Neither the form's widths nor a stored one cut a name or a number the rows show.
    KeepColumnsFitted(DBGridEh1);
    // The advent columns only with the advent rights.
    QString rights5508, rights5509;
    // The rights are asked for only when the pane has advent columns at all; otherwise both texts
    // stay empty.
    if (FAdventColumns) {
        GetMenuRights(QStringLiteral("5508"), rights5508);
        GetMenuRights(QStringLiteral("5509"), rights5509);
    }
    // Either right is enough: "4" under 5508 or "6" under 5509.
    const bool advent = FAdventColumns && (rights5508.contains(QLatin1Char('4')) || rights5509.contains(QLatin1Char('6')));
    for (const char* name : {"l_advent_no", "l_advent_modify"})
        SetColumnShown(QString::fromLatin1(name), advent, advent);
    // No unit column where accounts have no units.
    if (FAccountMode == 1)
        SetColumnShown(QStringLiteral("l_asset_id"), false, false);
    else
        TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(QStringLiteral("l_asset_id"), true);
    // Modifying by the desk's permission.
    btnModify->setVisible(FAllowModify);
    // AddColumns set this title during construction, before the factory chose the grouping, so it
    // is set again here.
    kwtrqrybasetheLayerField->DisplayLabel = LayerTitle();
    // Shown: the desk is told.
    FShowDone = true;
    // Posted, not called, so that FormShow returns before the subscription and the first query
    // run. FShowDone is already true then, which ArmFilterTimer depends on. The event queue owns
    // the posted object.
    QCoreApplication::postEvent(this, new TPaneMessage(panemsg::PaneShown, 1, 1));
}

bool TfrmMainEntrustQuery::eventFilter(QObject* watched, QEvent* event)
{
    // The move is only observed. The event still goes on to the base form, so the grid's own
    // handling is unaffected.
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::MouseMove)
        DBGridEh1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return TfrmMainDetailBase::eventFilter(watched, event);
}

void TfrmMainEntrustQuery::DBGridEh1MouseMove(const QPoint& at)
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    // The pointer has not left the clicked point, so the glass hint stays and no tooltip is worked
    // out.
    if (QCursor::pos() == QPoint(FClickX, FClickY)) {
        AddQueryLog(QStringLiteral("do not hide the hint"));
        return;
    }
    const QModelIndex cell = DBGridEh1->indexAt(at);
    FOverRevokeCause = false;
    if (!cell.isValid()) {
        QToolTip::hideText();
        // Rows and columns of hints count from 1, so 0 means that no hint is up.
        FHintRow = FHintCol = 0;
        return;
    }
    const QString name = kwtrqrybase->Fields(cell.column()).FieldName.toLower();
    const bool cause = IsField(name, "vc_revoke_cause");
    const bool mark = IsField(name, "vc_subscribe");
    FOverRevokeCause = cause;
    FHoverRow = cell.row() + 1;
    // Only the cause and subscription columns have hints; 0 stands for every other column and
    // hides the tooltip below.
    FHoverCol = cause || mark ? cell.column() + 1 : 0;
    if (FHoverCol == 0) {
        QToolTip::hideText();
        FHintRow = FHintCol = 0;
        return;
    }
    // The tooltip is raised only on entering another cell. Moves inside the same cell would
    // otherwise show and log it again each time.
    if (FHoverRow != FHintRow || FHoverCol != FHintCol) {
        QString hint = QStringLiteral("双击显示全部说明");
        if (mark) {
            QString icon;
            // Replaces the default hint with the text that belongs to the cell's icon.
            GetStatusIconText(QStringLiteral("1005"), kwtrqrybase->TextAt(cell.row(), cell.column()), icon, hint);
        }
        tmrHintControl->start();
        AddQueryLog(QStringLiteral("Hint:: ") + hint);
        QToolTip::showText(DBGridEh1->viewport()->mapToGlobal(at), hint, DBGridEh1->viewport());
    }
    FHintRow = FHoverRow;
    FHintCol = FHoverCol;
}

// The cast to TPaneMessage is unchecked, so LoadDone must be posted with that class and no other
// event may use its number. Both messages end here; the rest goes to the base form.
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
    // Subscribed before the first query, so pushes are already on for changes made after the page
    // is read. A later show comes through here too and is held off by the counter in
    // SubscribeEntrustPush.
    SubscribeEntrustPush();
    ArmFilterTimer();
    QueryData();
}

void TfrmMainEntrustQuery::keyPressEvent(QKeyEvent* event)
{
    // click() does nothing on a disabled button but still works on a hidden one. The keys
    // therefore follow a button's enabled state, not its visibility.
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

// ---- factories ------------------------------------------------------------------------------

namespace {

// What sets one variant of the pane apart. LaunchFlags is a comma-separated list when the pane
// takes more than one flag, such as "1,4"; pushed rows are matched against it.
struct TPaneKind {
    const char* ParamSection;
    const char* LaunchFlags;
    const char* LayoutKey;
    quint8 GroupMode;
    bool LogOff;
};

// Builds the pane first and hands it its settings afterwards, so code run from the constructor
// must not count on launch flags, layout key or grouping.
TfrmMainEntrustQuery* MakePane(QWidget* owner, TDeskPane* instrPane, const TPaneKind& kind)
{
    auto* pane = new TfrmMainEntrustQuery(owner);
    pane->pnl1->hide();
    pane->btnRefresh->hide();
    pane->FInstrPane = instrPane;
    pane->FParamSection = QString::fromLatin1(kind.ParamSection);
    pane->FMutexPrefix = QStringLiteral("MutexZaruOper") + (owner ? owner->objectName() : QString()) + MakeUniqueKey();
    {
        // The destructor removes this entry again under the same lock.
        std::lock_guard<std::mutex> guard(PaneRegistryLock());
        PaneRegistry().push_back(pane);
    }
    // One clean-up serves all panes, so it is registered with the first one only. Qt runs it when
    // the application object is destroyed.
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
    // FormShow sets the modify button's visibility from this flag, so hiding the button above
    // would not last without it.
    p->FAllowModify = false;
    for (const char* name : {"l_cancel_amount", "l_advent_no", "l_advent_modify"})
        p->DBGridEh1->header()->setSectionHidden(p->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index, true);
    return p;
}

TfrmMainEntrustQuery* CreateEntrustPaneCombi(QWidget* Sheet, TDeskPane* InstrPane)
{
    return MakePane(Sheet, InstrPane, {"frmParamSetCombiEntrust", "A", "TfrmMainEntrustQuery_Combi", 1, false});
}

// With an instruction pane the entrusts are those of flag "H", grouped by instruction. Without one
// they are those of flags "1" and "4", grouped by batch. Each case keeps its own grid layout.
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
    // Disabled as well as hidden, because F8 presses the button through click(), which a hidden
    // but enabled button would obey.
    p->btnModify->setEnabled(false);
    p->FAllowModify = false;
    return p;
}

// Hooks the pane into code that does not name its class: pushed entrust data, the modify window
// and the trade desk's factory table. It has to run before any of these hooks is used.
void InstallEntrustPaneFactories()
{
    SetPushEntrustDataToQueryPanes(&PushEntrustDataToQueryPanesLocked);
    InstallModifyEntrustWindow();
    // The lambda adapts the types: the desk passes itself as the host and receives the pane as a
    // TDeskEntrustPane.
    TradeDeskFactories().CreateEntrustPaneSingle = [](TfrmTradeMain* host, TDeskPane* instrPane) -> TDeskEntrustPane* {
        return CreateEntrustPaneSingle(host, instrPane);
    };
}

}  // namespace orders
