/*
 * Builds the trend window's widgets, places them, and ties the window's show and close to the
 * index quotes. setupUi creates the header, two price/volume chart pairs, a K-line page, the
 * right-hand quote column and the bottom strip, and keeps the pointers in members that the layout
 * methods use, so it must run before any resize or show. The right column's rows get fixed
 * positions when created; LayoutControls recomputes the rest on each resize and hands parts of the
 * work to LayoutRight and SizeStripLabels. Showing the form loads its lists and starts a
 * background index subscription, and closing it unsubscribes and saves the history.
 */
#include "quotes/trendform/trendformshared.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/faceinterface.h"
#include "quotes/hqinterface.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace trendform {

// A skin without these faces leaves the captions alone; the chart still draws.
void LoadButtonFaces(QImage& a, const QString& nameA, QImage& b, const QString& nameB)
{
    // Both loads share one try block, so when the first throws, the second is not attempted and b
    // keeps whatever it held before. The failure is logged and goes no further, so a caller can't
    // learn of it from this function.
    try {
        LoadFacePng(a, nameA);
        LoadFacePng(b, nameB);
    } catch (const std::exception& e) {
        DebugInfo(kChannel, QString::fromUtf8(e.what()), 3);
    }
}

// ---- building the window --------------------------------------------------------------

void TFrmTrendForm::setupUi()
{
    setObjectName(QStringLiteral("FrmTrendForm"));
    // A child widget does not paint its own palette background unless auto-fill is on, so the
    // black Window colour set below depends on this call.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    pnlTop = MakePanel(this, QStringLiteral("pnlTop"));
    lblName = MakeLabel(pnlTop, QStringLiteral("Lbl_StockName"), QString(), kYellow);
    lblCode = MakeLabel(pnlTop, QStringLiteral("Lbl_StockCode"), QString(), kYellow);
    // All header buttons are made here as children of pnlTop. They refuse focus, so a click on one
    // does not take the keyboard focus away from the form, which accepts it through StrongFocus.
    auto button = [this](const QString& name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, pnlTop);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    TBtn_FS = button(QStringLiteral("TBtn_FS"), QStringLiteral("分时"), {});
    TBtn_KX = button(QStringLiteral("TBtn_KX"), QStringLiteral("K线"), {});
    btnGoBack = button(QStringLiteral("btnGoBack"), QStringLiteral("<"), QStringLiteral("后退"));
    btnGoForward = button(QStringLiteral("btnGoForward"), QStringLiteral(">"), QStringLiteral("前进"));
    btnSet = button(QStringLiteral("btnSet"), QStringLiteral("自选行情"), {});
    btn_mode1 = button(QStringLiteral("btn_mode1"), QStringLiteral("◧"), QStringLiteral("左隐藏"));
    btn_mode2 = button(QStringLiteral("btn_mode2"), QStringLiteral("◨"), QStringLiteral("右隐藏"));
    btn_mode3 = button(QStringLiteral("btn_mode3"), QStringLiteral("▣"), QStringLiteral("全部显示"));
    connect(TBtn_FS, &QPushButton::clicked, this, [this] { TBtn_FSClick(); });
    connect(TBtn_KX, &QPushButton::clicked, this, [this] { TBtn_KXClick(); });
    connect(btnGoBack, &QPushButton::clicked, this, [this] { HistoryBack(); });
    connect(btnGoForward, &QPushButton::clicked, this, [this] { HistoryForward(); });
    connect(btn_mode1, &QPushButton::clicked, this, [this] { ModeHideLeft(); });
    connect(btn_mode2, &QPushButton::clicked, this, [this] { ModeHideRight(); });
    connect(btn_mode3, &QPushButton::clicked, this, [this] { ModeShowAll(); });
    connect(btnSet, &QPushButton::clicked, this, [this] { btnSetClick(); });

    // pnlLeft has to exist before the three chart builders run, as each of them parents its panel
    // to it.
    pnlLeft = MakePanel(this, QStringLiteral("pnlLeft"));
    BuildChartPair(false);
    BuildChartPair(true);
    BuildKLine();
    // The readouts are children of the form, not of a chart, and are created after pnlLeft. Qt
    // stacks later siblings above earlier ones, so they appear over the charts when shown.
    // Creating them before pnlLeft would put them underneath.
    lblPriceRead = MakeLabel(this, QStringLiteral("lblPriceRead"), QString(), kWhite);
    lblTimeRead = MakeLabel(this, QStringLiteral("lblTimeRead"), QString(), kWhite);
    lblVolRead = MakeLabel(this, QStringLiteral("lblVolRead"), QString(), kWhite);
    for (QLabel* l : {lblPriceRead, lblTimeRead, lblVolRead}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        l->setPalette(p);
        l->hide();
    }
    BuildRightColumn();
    BuildStrip();

    timerRefreshHq = new QTimer(this);
    timerRefreshHq->setObjectName(QStringLiteral("timerRefreshHq"));
    timerRefreshHq->setInterval(200);
    connect(timerRefreshHq, &QTimer::timeout, this, [this] { timerRefreshHqTimer(); });
    timerRefreshHq->start();
    timerIndex = new QTimer(this);
    timerIndex->setObjectName(QStringLiteral("timerIndex"));
    timerIndex->setInterval(200);
    connect(timerIndex, &QTimer::timeout, this, [this] { timerIndexTimer(); });
    timerIndex->start();
    // This timer is set up but not started, unlike the two above. SpaceMarquee starts it once the
    // strip is too narrow for its three labels, and LayoutControls stops it when they fit again.
    timerScroll = new QTimer(this);
    timerScroll->setObjectName(QStringLiteral("timerScroll"));
    timerScroll->setInterval(100);
    connect(timerScroll, &QTimer::timeout, this, [this] { timerScrollTimer(); });
    // The size comes last because a resize leads to LayoutControls, which uses nearly every widget
    // created above. The width of 616 is the sum of 396 and 220, the left and right widths that
    // showEvent remembers.
    resize(616, 560);
}

// Builds one of the two price/volume pairs, hk choosing which members receive the widgets. The
// same choice becomes side, 1 for hk and 0 otherwise, and indexes the scale and caption arrays
// here as well as in LayoutControls, so the two methods must agree on it.
void TFrmTrendForm::BuildChartPair(bool hk)
{
    const int side = hk ? 1 : 0;
    QFrame* pnl = MakePanel(pnlLeft, hk ? QStringLiteral("pnlTrendHK") : QStringLiteral("pnlTrendSZ"));
    (hk ? pnlTrendHK : pnlTrendSZ) = pnl;
    auto* price = new TTrendChart(pnl);
    auto* vol = new TTrendChart(pnl);
    price->setObjectName(hk ? QStringLiteral("chartPriceHK") : QStringLiteral("chartPriceSZ"));
    vol->setObjectName(hk ? QStringLiteral("chartVolHK") : QStringLiteral("chartVolSZ"));
    (hk ? chartPriceHK : chartPriceSZ) = price;
    (hk ? chartVolHK : chartVolSZ) = vol;
    // The order of these calls fixes each series' place in the price chart: the two point series
    // come first, then three lines. Each returned reference is used up before the next AddSeries
    // call, so nothing here relies on it staying valid while the chart gains series.
    TChartSeries& buy = price->AddSeries(TChartSeriesKind::Point, kAqua);
    buy.PointStyle = TChartPointStyle::Triangle;
    TChartSeries& sell = price->AddSeries(TChartSeriesKind::Point, kAqua);
    sell.PointStyle = TChartPointStyle::DownTriangle;
    price->AddSeries(TChartSeriesKind::FastLine, QColor(170, 0, 0)).PenWidth = 2;
    price->AddSeries(TChartSeriesKind::FastLine, kWhite);
    price->AddSeries(TChartSeriesKind::FastLine, kYellow);
    TChartSeries& bars = vol->AddSeries(TChartSeriesKind::Bar, kYellow);
    bars.BarWidth = 1;
    // These are starting values only. LayoutControls replaces the left and right fractions once it
    // has measured the scale texts, but passes the same 0.02, 0.98, 0.0 and 0.78 again and places
    // the scale labels by them, so a change to those must be made in both methods.
    price->SetMargins(0.08, 0.08, 0.02, 0.98);
    vol->SetMargins(0.08, 0.08, 0.0, 0.78);
    // hk is captured by value because the callback runs at paint time, long after this method has
    // returned. The true or false tells DrawGrid whether it is drawing for the price chart or the
    // volume chart.
    price->OnBeforeDrawSeries = [this, hk](QPainter& p, const TTrendChart& c) { DrawGrid(p, c, true, hk); };
    vol->OnBeforeDrawSeries = [this, hk](QPainter& p, const TTrendChart& c) { DrawGrid(p, c, false, hk); };
    const QStringList priceNames = hk ? QStringList{"Label1",  "Label12", "Label13", "Label14", "Label16",
                                                    "Label17", "Label18", "Label19", "Label20"}
                                      : QStringList{"Lab_1", "Lab_2", "Lab_3", "Lab_4", "Lab_5",
                                                    "Lab_6", "Lab_7", "Lab_8", "Lab_9"};
    // Nine labels run from top to bottom: four red, a white one in the middle at k = 4, then four
    // green. The percentage labels on the other axis take the same colours, so both ends of a grid
    // line match.
    for (int k = 0; k < 9; ++k) {
        QLabel* l = MakeLabel(price, priceNames[k], QString(), k < 4 ? kRed : k == 4 ? kWhite : kGreen);
        l->setProperty("tag", 100);
        ScaleFont(l);
        priceScale_[side][static_cast<size_t>(k)] = l;
        const QString pn = hk ? QStringLiteral("Label%1").arg(41 + k) : QStringLiteral("Lab_%1").arg(11 + k);
        QLabel* q = MakeLabel(price, pn, QString(), k < 4 ? kRed : k == 4 ? kWhite : kGreen);
        q->setProperty("tag", 110);
        ScaleFont(q);
        percentScale_[side][static_cast<size_t>(k)] = q;
    }
    const QStringList volNames = hk ? QStringList{"Label60", "Label61"} : QStringList{"Lab_21", "Lab_22"};
    for (int k = 0; k < 2; ++k) {
        QLabel* l = MakeLabel(vol, volNames[k], QString(), kYellow);
        l->setProperty("tag", 100);
        ScaleFont(l);
        volScale_[side][static_cast<size_t>(k)] = l;
    }
    // LayoutControls places these captions by index: three for hk at columns 0, 5 and 11, and one
    // per column border, 0 to 8, for the other pair. A change in the number of captions needs a
    // matching change there.
    if (hk)
        for (const char* t : kHKTimes)
            timeCaptions_[side].push_back(MakeLabel(pnl, QStringLiteral("lblTimeHK"), QString::fromLatin1(t)));
    else
        for (const char* t : kSZTimes)
            timeCaptions_[side].push_back(MakeLabel(pnl, QStringLiteral("lblTimeSZ"), QString::fromLatin1(t)));
    // The filter lets the form see the charts' events before the charts do.
    for (TTrendChart* c : {price, vol})
        c->installEventFilter(this);
    // The two pairs occupy the same rectangle, so just one starts visible: the one built with hk
    // false.
    pnl->setVisible(!hk);
}

// Builds the K-line page, which covers the same area as the two intraday pairs and starts hidden.
// Its period menu calls SetKLinePeriod, and its charts share the form's event filter with the
// others.
void TFrmTrendForm::BuildKLine()
{
    pnlKLine = MakePanel(pnlLeft, QStringLiteral("pnlKLine"));
    chartK = new TTrendChart(pnlKLine);
    chartK->setObjectName(QStringLiteral("chartK"));
    chartKVol = new TTrendChart(pnlKLine);
    chartKVol->setObjectName(QStringLiteral("chartKVol"));
    // The bars come in pairs of one red and one black of the same width, 6 for the first pair and
    // 1 for the second. Black is also the form's background colour, so a black bar can blank out
    // part of the red one. Keep the widths within a pair equal, or red edges would remain.
    TChartSeries& top = chartK->AddSeries(TChartSeriesKind::Bar, kRed);
    top.BarWidth = 6;
    TChartSeries& mask = chartK->AddSeries(TChartSeriesKind::Bar, Qt::black);
    mask.BarWidth = 6;
    TChartSeries& wick = chartK->AddSeries(TChartSeriesKind::Bar, kRed);
    wick.BarWidth = 1;
    TChartSeries& wmask = chartK->AddSeries(TChartSeriesKind::Bar, Qt::black);
    wmask.BarWidth = 1;
    // The four line colours are repeated in maColours below, in the same order, so that each
    // average's caption has the colour of its line. Change both lists together.
    for (const QColor& c : {kWhite, kYellow, kGreen, QColor(128, 0, 128)})
        chartK->AddSeries(TChartSeriesKind::FastLine, c);
    chartKVol->AddSeries(TChartSeriesKind::Bar, kYellow).BarWidth = 4;
    // LayoutControls does not set these margins again, but it places the K-line scale labels by
    // the same fractions: 0.03 plus 0.065 makes the 0.095 at the top, and 0.9 is the height the
    // four steps divide.
    chartK->SetMargins(0.08, 0.02, 0.095, 0.90);
    chartKVol->SetMargins(0.08, 0.02, 0.0, 0.78);
    chartK->OnBeforeDrawSeries = [this](QPainter& p, const TTrendChart& c) { DrawKGrid(p, c, true); };
    chartKVol->OnBeforeDrawSeries = [this](QPainter& p, const TTrendChart& c) { DrawKGrid(p, c, false); };
    for (int k = 0; k < 5; ++k) {
        kScale_[static_cast<size_t>(k)] = MakeLabel(chartK, QStringLiteral("Lbl_%1").arg(k + 1), QString(), kRed);
        kScale_[static_cast<size_t>(k)]->setProperty("tag", 100);
        ScaleFont(kScale_[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 2; ++k) {
        kVolScale_[static_cast<size_t>(k)] = MakeLabel(chartKVol, QStringLiteral("Lbl_%1").arg(k + 6), QString(), kYellow);
        kVolScale_[static_cast<size_t>(k)]->setProperty("tag", 100);
        ScaleFont(kVolScale_[static_cast<size_t>(k)]);
    }
    const char* maNames[] = {"lbl_ma5", "lbl_ma10", "lbl_ma20", "lbl_ma60"};
    const char* maIdle[] = {"MA5:00.00", "MA10:00.00", "MA20:00.00", "MA60:00.00"};
    const QColor maColours[] = {kWhite, kYellow, kGreen, QColor(128, 0, 128)};
    for (int k = 0; k < 4; ++k)
        maLabels_[static_cast<size_t>(k)] = MakeLabel(chartK, QString::fromLatin1(maNames[k]),
                                                      QString::fromLatin1(maIdle[k]), maColours[k]);
    Label15 = MakeLabel(chartK, QStringLiteral("Label15"), QString(), kWhite);
    pnlKInfo = MakePanel(chartK, QStringLiteral("pnlKInfo"));
    pnlKInfo->setFrameShape(QFrame::Box);
    const char* titles[] = {"日期:", "开盘:", "最高:", "最低:", "收盘:", "量:", "额:", "换手:"};
    for (int k = 0; k < 8; ++k) {
        QLabel* t = MakeLabel(pnlKInfo, QStringLiteral("lblKTitle%1").arg(k), QString::fromUtf8(titles[k]));
        // Rows are 16 px apart with 4 px above and below, so eight rows need 8 + 16 * 8 = 136 px,
        // the height given to the panel after the loop. The values end at 40 + 80 = 120, leaving 4
        // px of the 124 px width.
        t->setGeometry(4, 4 + 16 * k, 36, 16);
        kInfoValues_[static_cast<size_t>(k)] = MakeLabel(pnlKInfo, QStringLiteral("lblKValue%1").arg(k), QString(), kWhite);
        kInfoValues_[static_cast<size_t>(k)]->setGeometry(40, 4 + 16 * k, 80, 16);
    }
    pnlKInfo->resize(124, 8 + 16 * 8);
    pnlKInfo->hide();
    kMenu_ = new QMenu(this);
    const std::pair<const char*, std::pair<const char*, int>> periods[] = {
        {"N51", {"5分钟", 48}}, {"N151", {"15分钟", 64}}, {"N301", {"30分钟", 80}}, {"N11", {"1小时", 96}},
        {"N1", {"日线", 16}},   {"N2", {"周线", 128}},    {"N3", {"月线", 144}}};
    for (const auto& [name, item] : periods) {
        QAction* a = kMenu_->addAction(QString::fromUtf8(item.first));
        a->setObjectName(QString::fromLatin1(name));
        // Before C++20 a lambda cannot capture a structured binding, so the code and caption are
        // copied into plain locals first. They are then captured by value, as the periods table is
        // gone by the time an action fires.
        const int code = item.second;
        const QString caption = QString::fromUtf8(item.first);
        connect(a, &QAction::triggered, this, [this, code, caption] { SetKLinePeriod(code, caption); });
    }
    // With this policy a right click on the chart emits customContextMenuRequested instead of
    // opening a default menu. The signal gives a position inside the chart while popup expects
    // screen coordinates, hence mapToGlobal.
    chartK->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chartK, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { kMenu_->popup(chartK->mapToGlobal(at)); });
    for (TTrendChart* c : {chartK, chartKVol})
        c->installEventFilter(this);
    pnlKLine->hide();
}

// Creates the right column with three alternative views: quote rows with a five-level book, a
// wider panel with ten levels, and an index panel. Rows are placed once, here, with fixed pixel
// positions; LayoutRight later sizes just the outer panels. The last two views start hidden.
void TFrmTrendForm::BuildRightColumn()
{
    pnlRight = MakePanel(this, QStringLiteral("pnlRight"));
    pnl_Left_Top = MakePanel(pnlRight, QStringLiteral("pnl_Left_Top"));
    pnlRealTime = MakePanel(pnl_Left_Top, QStringLiteral("pnlRealTime"));
    pnlDang = MakePanel(pnl_Left_Top, QStringLiteral("pnlDang"));
    QFrame* pnlFive = MakePanel(pnlDang, QStringLiteral("pnlFive"));
    pnlLevel2 = MakePanel(pnlRight, QStringLiteral("pnlLevel2"));
    QFrame* pnlLevelRealTime = MakePanel(pnlLevel2, QStringLiteral("pnlLevelRealTime"));
    pnlTen = MakePanel(pnlLevel2, QStringLiteral("pnlTen"));
    pnlTenStatic = MakePanel(pnlLevel2, QStringLiteral("pnlTenStatic"));
    pnlIndex = MakePanel(pnlRight, QStringLiteral("pnlIndex"));
    pnlCanUse = MakePanel(pnlRight, QStringLiteral("pnlCanUse"));

    // Names and captions are matched by index, and the same index addresses the value labels of
    // both the narrow and the wide panel. Reordering one list alone would put a figure beside the
    // wrong caption.
    const char* rowNames[] = {"NewPrice", "AvgPrice", "OpenPrice",   "MaxPrice",  "MinPrice",
                              "Post",     "Margin",   "TotalAmount", "NewAmount", "TotalPrice"};
    const char* rowCaptions[] = {"最新", "均价", "开盘", "最高", "最低", "涨跌", "涨幅", "总手", "现手", "金额"};
    const int rowH = 17;
    for (int i = 0; i < 10; ++i) {
        // Two rows share a line: an even i goes left, an odd one right. For i = 5, x is 108 and y
        // is 2 + 2 * 17 = 36. The wide panel uses the same lines with columns 146 px apart.
        const int x = (i % 2) * 108, y = 2 + (i / 2) * rowH;
        rowCaption_[i] = MakeLabel(pnlRealTime, QStringLiteral("Lbl_Name_") + QLatin1String(rowNames[i]),
                                   QString::fromUtf8(rowCaptions[i]));
        rowValue_[i] = MakeLabel(pnlRealTime, QStringLiteral("Lbl_") + QLatin1String(rowNames[i]), kDash);
        rowValue_[i]->setProperty("tag", 120);
        rowCaption_[i]->setGeometry(x + 4, y, 32, rowH);
        rowValue_[i]->setGeometry(x + 36, y, 70, rowH);
        rowValue_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowCaptionL2_[i] = MakeLabel(pnlLevelRealTime,
                                     QStringLiteral("Lbl_Name_") + QLatin1String(rowNames[i]) + QStringLiteral("_Level"),
                                     QString::fromUtf8(rowCaptions[i]));
        rowValueL2_[i] = MakeLabel(pnlLevelRealTime,
                                   QStringLiteral("Lbl_") + QLatin1String(rowNames[i]) + QStringLiteral("_Level"), kDash);
        rowCaptionL2_[i]->setGeometry((i % 2) * 146 + 4, y, 32, rowH);
        rowValueL2_[i]->setGeometry((i % 2) * 146 + 36, y, 100, rowH);
        rowValueL2_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // host rows 1 and 2 (the limits) under the quote rows; 3..12 in pnlCanUse
    for (int r = 1; r <= 12; ++r) {
        // The arrays are used from index 1, so r is the host's row number itself and element 0 is
        // not filled here.
        QWidget* parent = r <= 2 ? static_cast<QWidget*>(pnlRealTime) : static_cast<QWidget*>(pnlCanUse);
        capLabel_[r] = MakeLabel(parent, QStringLiteral("Lbl_Cap%1").arg(r), kDash);
        valueLabel_[r] = MakeLabel(parent, QStringLiteral("Lbl_Value%1").arg(r), kDash);
        valueLabel_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        capLabelL2_[r] = MakeLabel(pnlLevelRealTime, QStringLiteral("Lbl_Level_Cap%1").arg(r), kDash);
        valueLabelL2_[r] = MakeLabel(pnlLevelRealTime, QStringLiteral("Lbl_Level_Value%1").arg(r), kDash);
        if (r <= 2) {
            // The ten quote rows fill five lines, so the limits take the sixth, at y = 2 + 5 * 17
            // = 87.
            const int x = (r - 1) * 108, y = 2 + 5 * rowH;
            capLabel_[r]->setGeometry(x + 4, y, 32, rowH);
            valueLabel_[r]->setGeometry(x + 36, y, 70, rowH);
            capLabelL2_[r]->setText(r == 1 ? QStringLiteral("涨停") : QStringLiteral("跌停"));
            capLabelL2_[r]->setGeometry((r - 1) * 146 + 4, y, 32, rowH);
            valueLabelL2_[r]->setGeometry((r - 1) * 146 + 36, y, 100, rowH);
            valueLabelL2_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            const int line = (r - 3) / 2, x = (r % 2) ? 4 : 110;
            capLabel_[r]->setGeometry(x, 20 + line * rowH, 104, rowH);
            valueLabel_[r]->setGeometry(x, 20 + line * rowH, 104, rowH);
            capLabel_[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // An odd row is a caption on the left, the even row after it its value on the
            // right: the other label of each shares its place and stays hidden.
            if (r % 2)
                valueLabel_[r]->hide();
            else
                capLabel_[r]->hide();
            capLabelL2_[r]->setGeometry(4, 6 * rowH + 2 + (line % 4) * 15, 100, 15);
            valueLabelL2_[r]->setGeometry(150, 6 * rowH + 2 + (line % 4) * 15, 140, 15);
            valueLabelL2_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r % 2)
                valueLabelL2_[r]->hide();
            else
                capLabelL2_[r]->hide();
        }
    }
    capLabel_[1]->setText(QStringLiteral("涨停"));
    capLabel_[2]->setText(QStringLiteral("跌停"));
    // Six lines of 17 px plus 6 px of padding give 108 px. LayoutRight reads this height back to
    // place the book directly below, so a further line needs a larger value here.
    pnlRealTime->setFixedHeight(6 * rowH + 6);
    // A second name for the same panel: hiding or moving one does so to the other.
    frmHostRows = pnlCanUse;
    QLabel* canUseCaption = MakeLabel(pnlCanUse, QStringLiteral("lblCanUse"), QStringLiteral("可用"), kWhite);
    canUseCaption->setGeometry(4, 2, 100, 16);
    // Rows 11 and 12 would form a fifth line. With both labels of each hidden, pnlCanUse shows
    // rows 3 to 10, which are four lines.
    capLabel_[11]->hide(), valueLabel_[11]->hide(), capLabel_[12]->hide(), valueLabel_[12]->hide();

    // Indexing a QString gives a single UTF-16 unit. Each circled digit fits in one unit, so
    // circled[i] is a whole character; a symbol outside the basic plane would be cut in half.
    const QString circled = QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩");
    // Creates one book line of caption, price and volume, and returns the three labels through the
    // reference parameters. The caption also carries pointers to its two partners as properties,
    // so code that receives an event for the caption can reach the price and volume without
    // searching the arrays.
    auto bookRow = [this](QWidget* parent, const QString& cap, const QString& capName, const QString& pName,
                          const QString& cName, int y, int width, QLabel*& capL, QLabel*& pL, QLabel*& cL) {
        capL = MakeLabel(parent, capName, cap);
        pL = MakeLabel(parent, pName, kDash, kWhite);
        cL = MakeLabel(parent, cName, kDash, kYellow);
        capL->setGeometry(4, y, 36, 16);
        pL->setGeometry(40, y, width / 2 - 40, 16);
        cL->setGeometry(width / 2, y, width / 2 - 6, 16);
        pL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        capL->setProperty("levelCaption", true);
        capL->setProperty("priceLabel", QVariant::fromValue<QObject*>(pL));
        capL->setProperty("volumeLabel", QVariant::fromValue<QObject*>(cL));
        pL->setProperty("bookPrice", true);
        for (QLabel* l : {capL, pL, cL})
            l->installEventFilter(this);
    };
    // Sell levels are stacked upwards and buy levels downwards, so the two first levels meet in
    // the middle. Sell 1 is at y = 2 + 4 * 16 = 66 and sell 5 at 2, while buy 1 is at 86 and buy 5
    // at 150, ending at 166 within the 168 px panel.
    for (int i = 0; i < 5; ++i) {
        bookRow(pnlFive, QStringLiteral("卖") + circled[i], QStringLiteral("lblSell%1").arg(i + 1),
                QStringLiteral("Lab_SellP%1").arg(i + 1), QStringLiteral("Lab_SellC%1").arg(i + 1), 2 + (4 - i) * 16, 216,
                sellCap_[i], sellP_[i], sellC_[i]);
        bookRow(pnlFive, QStringLiteral("买") + circled[i], QStringLiteral("lblBuy%1").arg(i + 1),
                QStringLiteral("Lab_BuyP%1").arg(i + 1), QStringLiteral("Lab_BuyC%1").arg(i + 1), 86 + i * 16, 216,
                buyCap_[i], buyP_[i], buyC_[i]);
    }
    pnlFive->setGeometry(0, 0, 220, 168);
    pnlDang->setFixedHeight(170);
    // The same arrangement with ten levels, 14 px apart: sell 1 at 1 + 9 * 14 = 127, buy 1 at 144,
    // and buy 10 at 270. The last label is 16 px high and ends at 286, exactly the height given to
    // pnlTen below.
    for (int i = 0; i < 10; ++i) {
        bookRow(pnlTen, QStringLiteral("卖") + circled[i], QStringLiteral("lbl_Level_Sell%1").arg(i + 1),
                QStringLiteral("lbl_Level_SellP%1").arg(i + 1), QStringLiteral("lbl_Level_SellC%1").arg(i + 1),
                1 + (9 - i) * 14, 293, sellCap10_[i], sellP10_[i], sellC10_[i]);
        bookRow(pnlTen, QStringLiteral("买") + circled[i], QStringLiteral("lbl_Level_Buy%1").arg(i + 1),
                QStringLiteral("lbl_Level_BuyP%1").arg(i + 1), QStringLiteral("lbl_Level_BuyC%1").arg(i + 1), 144 + i * 14,
                293, buyCap10_[i], buyP10_[i], buyC10_[i]);
    }
    const char* stats[] = {"外盘", "内盘", "总笔", "昨收", "总买", "买均", "总卖", "卖均"};
    for (int i = 0; i < 8; ++i) {
        const int x = (i % 2) * 146, y = 1 + (i / 2) * 15;
        MakeLabel(pnlTenStatic, QStringLiteral("lblTenCap%1").arg(i), QString::fromUtf8(stats[i]))
            ->setGeometry(x + 4, y, 32, 16);
        tenStatic_[static_cast<size_t>(i)] = MakeLabel(pnlTenStatic, QStringLiteral("lblTenValue%1").arg(i), kDash, kWhite);
        tenStatic_[static_cast<size_t>(i)]->setGeometry(x + 36, y, 104, 16);
        tenStatic_[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Captions, object names and indexValues_ share one index. LayoutRight repeats the row count
    // and pitch as 20 + 14 * 17 + 4, so adding a row here means changing that sum as well.
    const char* idxCaps[] = {"最新指数", "今日开盘", "昨日收盘", "最高指数", "最低指数", "指数涨跌", "涨跌幅度",
                             "指数振幅", "成交量",   "成交额",   "委买量",   "委卖量",   "上涨家数", "下跌家数"};
    const char* idxNames[] = {"NewPrice", "OpenPrice", "PreClose", "MaxPrice", "MinPrice", "UpDown", "Margin",
                              "Swing",    "Volume",    "Amount",   "BuyVol",   "SellVol",  "Rise",   "Fall"};
    MakeLabel(pnlIndex, QStringLiteral("lblIndexCaption"), QStringLiteral("指数面板"), kWhite)->setGeometry(4, 2, 100, 16);
    for (int i = 0; i < 14; ++i) {
        MakeLabel(pnlIndex, QStringLiteral("lbl_Idx_Cap_") + QLatin1String(idxNames[i]), QString::fromUtf8(idxCaps[i]))
            ->setGeometry(4, 20 + i * 17, 70, 17);
        QLabel* v = MakeLabel(pnlIndex, QStringLiteral("lbl_Idx_Value_") + QLatin1String(idxNames[i]), kDash, kWhite);
        v->setProperty("tag", 120);
        v->setGeometry(74, 20 + i * 17, 140, 17);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        indexValues_[static_cast<size_t>(i)] = v;
    }
    pnlLevelRealTime->setGeometry(0, 0, 297, 6 * rowH + 2 + 4 * 15 + 2);
    // The panels are stacked by reading back the previous one's geometry, so the order of these
    // three calls matters. QRect::bottom() is the last row inside the rectangle, which is why 1 is
    // added. The heights 166, 286 and 64 put the statistics at y = 452.
    pnlTen->setGeometry(0, pnlLevelRealTime->height(), 297, 286);
    pnlTenStatic->setGeometry(0, pnlTen->geometry().bottom() + 1, 297, 64);
    pnlLevel2->hide();
    pnlIndex->hide();
}

// Creates the index strip and the tab bar below it. The three labels take their first text from
// the captions already held in strip_, and LayoutControls later decides whether they stand still
// or scroll.
void TFrmTrendForm::BuildStrip()
{
    pnlScroll = MakePanel(this, QStringLiteral("pnlScroll"));
    Bevel1 = new QFrame(pnlScroll);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel2 = new QFrame(pnlScroll);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::VLine);
    const char* names[] = {"Lbl_SZZS", "Lbl_SZCZ", "Lbl_HSI"};
    for (int i = 0; i < 3; ++i) {
        strip_[static_cast<size_t>(i)].Label = MakeLabel(pnlScroll, QString::fromLatin1(names[i]),
                                                         strip_[static_cast<size_t>(i)].Caption, kWhite);
        QFont f = strip_[static_cast<size_t>(i)].Label->font();
        // The font is set before any layout runs because SizeStripLabels derives the label widths
        // from the size hint, which depends on it.
        f.setPixelSize(11);
        strip_[static_cast<size_t>(i)].Label->setFont(f);
        strip_[static_cast<size_t>(i)].Label->installEventFilter(this);
    }
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    ts->setDrawBase(false);
    ts->setExpanding(false);
    // tabBarClicked also fires for the tab that is already current, and does not fire when code
    // changes the selection. It reports -1 for a click beside the tabs, which the check filters
    // out.
    connect(ts, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0)
            OpenCustomEntry(tab);
    });
}

// Places the visible panels of the right column from the top down. isVisible() is true only when
// the parents are shown as well, so LayoutControls sets pnlRight's visibility and geometry first;
// while the column is hidden this method places nothing.
void TFrmTrendForm::LayoutRight()
{
    const int w = pnlRight->width();
    int y = 0;
    if (pnl_Left_Top->isVisible()) {
        pnlRealTime->setGeometry(0, 0, w, pnlRealTime->height());
        pnlDang->setGeometry(0, pnlRealTime->height(), w, pnlDang->height());
        pnl_Left_Top->setGeometry(0, 0, w, pnlRealTime->height() + pnlDang->height());
        y = pnl_Left_Top->height();
    }
    // The index panel also starts at the top and replaces y instead of adding to it, since it
    // stands in for the quote panel and not below it.
    if (pnlIndex->isVisible()) {
        pnlIndex->setGeometry(0, 0, w, 20 + 14 * 17 + 4);
        y = pnlIndex->height();
    }
    // The wide panel takes the whole column, so pnlCanUse is placed only when it is absent. Under
    // the quote panel y is 108 + 170 = 278, which leaves 216 px of a 494 px column; in a shorter
    // column the height stops at 0 instead of going negative.
    if (pnlLevel2->isVisible())
        pnlLevel2->setGeometry(0, 0, w, pnlRight->height());
    else if (pnlCanUse->isVisible())
        pnlCanUse->setGeometry(0, y, w, std::max(0, pnlRight->height() - y));
}

// Recomputes positions from the current window size and the two shown flags. It works from the
// outside in, because the inner steps read sizes that the earlier ones have just set.
void TFrmTrendForm::LayoutControls()
{
    const int w = width(), h = height();
    const int topH = 24, stripH = 20, tabH = 22;
    pnlTop->setGeometry(0, 0, w, topH);
    lblName->setGeometry(4, 4, 90, 16);
    lblCode->setGeometry(94, 4, 60, 16);
    int x = 156;
    for (QPushButton* b : {TBtn_FS, TBtn_KX})
        b->setGeometry(x, 2, 40, 20), x += 42;
    for (QPushButton* b : {btnGoBack, btnGoForward})
        b->setGeometry(x, 2, 22, 20), x += 24;
    btnSet->setGeometry(x, 2, 64, 20);
    int bx = w - 3 * 22 - 4;
    for (QPushButton* b : {btn_mode1, btn_mode2, btn_mode3})
        b->setGeometry(bx, 2, 20, 20), bx += 22;

    // At 616 by 560 the body is 560 - 24 - 20 - 22 = 494 px high. With both sides shown and a
    // right width of 220, the left gets 396. If the left is hidden, the right moves to x = 0 and
    // takes the full width.
    const int bodyH = std::max(0, h - topH - stripH - tabH);
    const int rw = rightShown_ ? rightWidth_ : 0;
    const int lw = leftShown_ ? std::max(0, w - rw) : 0;
    pnlLeft->setVisible(leftShown_);
    pnlRight->setVisible(rightShown_);
    pnlLeft->setGeometry(0, topH, lw, bodyH);
    pnlRight->setGeometry(leftShown_ ? lw : 0, topH, leftShown_ ? rw : w, bodyH);
    LayoutRight();
    for (int side = 0; side < 2; ++side) {
        QFrame* pnl = side ? pnlTrendHK : pnlTrendSZ;
        pnl->setGeometry(0, 0, lw, bodyH);
        TTrendChart* price = side ? chartPriceHK : chartPriceSZ;
        TTrendChart* vol = side ? chartVolHK : chartVolSZ;
        // Integer percentages round down: of 494 px the price chart gets 316, and the volume chart
        // gets what remains after 16 px for the time captions, 162. In a very low window vh turns
        // negative, so it is limited to 0 when used.
        const int ph = bodyH * 64 / 100, vh = bodyH - ph - 16;
        price->setGeometry(0, 0, lw, ph);
        vol->setGeometry(0, ph, lw, std::max(0, vh));
        // Each axis 8 % of the chart, or what its widest text needs where that is more.
        int priceText = 0, percentText = 0;
        for (int k = 0; k < 9; ++k) {
            priceText = std::max(priceText, ScaleTextWidth(priceScale_[side][static_cast<size_t>(k)]));
            percentText = std::max(percentText, ScaleTextWidth(percentScale_[side][static_cast<size_t>(k)]));
        }
        // The prices first: where both axes would leave the plot less than half the chart, the
        // percentages give way.
        const int panelW = std::min(std::max(Near(lw * 0.08) + 1, priceText + 2), std::max(1, lw / 2));
        const int percentNeed = std::max(Near(lw * 0.08), percentText + 2);
        const bool percents = panelW + percentNeed <= lw / 2;
        const int percentW = percents ? percentNeed : Near(lw * 0.02);
        for (QLabel* l : percentScale_[side])
            l->setVisible(percents);
        // The margins are fractions of lw, so a hidden left side with zero width must not reach
        // these divisions.
        if (lw > 0) {
            const double left = double(panelW - 1) / lw, right = double(percentW) / lw;
            price->SetMargins(left, right, 0.02, 0.98);
            vol->SetMargins(left, right, 0.0, 0.78);
        }
        // The plot rectangle is read only after the margins have been set, as the percentage
        // labels start just right of it.
        const QRect plot = price->PlotRect();
        const int g0 = Near(ph * 0.02) + 1;
        const double g = ph * 0.98 / 8;
        for (int k = 0; k < 9; ++k) {
            // Nine labels span eight steps, and the 7 px shift centres each 14 px label on its
            // line. With ph = 316 the last one would land at about 310 and is held at 302 so that
            // it stays inside. The inner max keeps the upper limit from falling below 0, which
            // std::clamp does not allow.
            const int y = std::clamp(g0 + Near(k * g) - 7, 0, std::max(0, ph - 14));
            priceScale_[side][static_cast<size_t>(k)]->setGeometry(0, y, panelW - 2, 14);
            priceScale_[side][static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            percentScale_[side][static_cast<size_t>(k)]->setGeometry(plot.right() + 2, y, lw - plot.right() - 2, 14);
        }
        const double e = vol->height() * 0.78 / 3;
        for (int k = 0; k < 2; ++k) {
            volScale_[side][static_cast<size_t>(k)]->setGeometry(0, std::max(0, Near((k + 1) * e) + 1 - 7), panelW - 2, 14);
            volScale_[side][static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        const QRect vplot = vol->PlotRect();
        const int cols = side ? 11 : 8;
        const double f = double(vplot.width()) / cols;
        const auto& caps = timeCaptions_[side];
        // A default QRect is invalid, so the first caption is not tested for overlap. Afterwards
        // it holds the last caption actually shown; a hidden one does not block the next.
        QRect last;
        for (size_t i = 0; i < caps.size(); ++i) {
            int col = side ? (i == 0 ? 0 : i == 1 ? 5 : 11) : static_cast<int>(i);
            const int cx = vplot.left() + Near(col * f);
            const int cw = caps[i]->fontMetrics().horizontalAdvance(caps[i]->text()) + 2;
            caps[i]->setGeometry(std::clamp(cx - cw / 2, 0, std::max(0, lw - cw)), ph + vol->height(), cw, 16);
            // Our font is wider than the one the 300 px were chosen for: overlapping captions go too.
            bool shown = side || i == 0 || i == 4 || i == 8 || (vol->width() >= 300 && f >= cw);
            // On a chart too narrow for them, the session's start stays and what would run into it goes.
            shown = shown && !(last.isValid() && caps[i]->geometry().intersects(last));
            caps[i]->setVisible(shown);
            if (shown)
                last = caps[i]->geometry();
        }
    }
    pnlKLine->setGeometry(0, 0, lw, bodyH);
    const int kh = bodyH * 70 / 100;
    chartK->setGeometry(0, 0, lw, kh);
    chartKVol->setGeometry(0, kh, lw, bodyH - kh);
    {
        // The same centring and clamping as for the price scale, with five labels over four steps.
        // With kh = 345 the first label is near y = 26.
        const int c = Near(kh * 0.03) + 1, e = Near(kh * 0.065);
        const double d = kh * 0.9 / 4;
        const int panelW = Near(lw * 0.08) + 1;
        for (int k = 0; k < 5; ++k) {
            kScale_[static_cast<size_t>(k)]->setGeometry(0, std::clamp(c + e + Near(k * d) - 7, 0, std::max(0, kh - 14)),
                                                         panelW - 2, 14);
            kScale_[static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        const double ve = chartKVol->height() * 0.78 / 3;
        for (int k = 0; k < 2; ++k) {
            kVolScale_[static_cast<size_t>(k)]->setGeometry(0, std::max(0, Near((k + 1) * ve) + 1 - 7), panelW - 2, 14);
            kVolScale_[static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        int mx = Near(lw * 0.08);
        for (QLabel* l : maLabels_) {
            // The width is taken from a long sample text and not from the current value, so the
            // captions stay in place while their numbers change.
            const int mw = l->fontMetrics().horizontalAdvance(QStringLiteral("MA60:000.00")) + 2;
            l->setGeometry(mx, 1, mw, 14);
            mx += mw;
        }
        // Label15 sits at the right edge of the plot, or directly after the last average where the
        // chart is too narrow for that.
        Label15->setGeometry(std::max(mx, lw - Near(lw * 0.02) - 44), 1, 44, 14);
    }

    pnlScroll->setGeometry(0, topH + bodyH, w, stripH);
    ts->setGeometry(0, topH + bodyH + stripH, w, tabH);
    // The strip panel must already have its new width, because this call reads it. It also sets
    // stripLabel_, which the layout choice on the next line depends on.
    SizeStripLabels();
    const TStripLayout l = StripLayoutFor(w, stripLabel_);
    if (l.Marquee) {
        Bevel1->hide();
        Bevel2->hide();
        // A strip that is already scrolling keeps its positions, so an ordinary layout pass
        // doesn't make it jump back to the start. SizeStripLabels has already spaced it again if
        // the width or the widest text changed.
        if (!timerScroll->isActive())
            SpaceMarquee();
    } else {
        Bevel1->setGeometry(l.Bevel1, 1, 2, stripH - 2);
        Bevel2->setGeometry(l.Bevel2, 1, 2, stripH - 2);
        Bevel1->show();
        Bevel2->show();
        strip_[0].Label->move(l.SZZS, 1);
        strip_[1].Label->move(l.SZCZ, 1);
        strip_[2].Label->move(l.HSI, 1);
        timerScroll->stop();
    }
}

// Each index's label as wide as its text, 190 px at least, and never into the next one's place;
// a scrolling strip is spaced again when its width or its widest text changed, as the old
// spacing would run the labels into each other.
void TFrmTrendForm::SizeStripLabels()
{
    // One width, that of the widest text, decides the spacing for all three labels, though each is
    // resized to its own text. If the hints are 150, 210 and 180, stripLabel_ becomes 210 and the
    // labels get 190, 210 and 190, unless Widest sets a lower limit.
    stripLabel_ = kStripLabelWidth;
    for (const auto& s : strip_)
        stripLabel_ = std::max(stripLabel_, s.Label->sizeHint().width());
    const TStripLayout l = StripLayoutFor(pnlScroll->width(), stripLabel_);
    for (std::size_t i = 0; i < strip_.size(); ++i) {
        QLabel* label = strip_[i].Label;
        label->resize(std::min(std::max(kStripLabelWidth, label->sizeHint().width()), std::max(0, l.Widest[i])),
                      pnlScroll->height() - 2);
    }
    if (l.Marquee && timerScroll->isActive() && (marqueeWidth_ != pnlScroll->width() || marqueeLabel_ != stripLabel_))
        SpaceMarquee();
}

// Puts the three labels at their starting places for scrolling and starts the timer. It records
// the width and label size it used, and SizeStripLabels compares these with the current ones to
// decide whether a new spacing is due.
void TFrmTrendForm::SpaceMarquee()
{
    marqueeWidth_ = pnlScroll->width();
    marqueeLabel_ = stripLabel_;
    int far = 0, middle = 0;
    MarqueeTargets(marqueeWidth_, marqueeLabel_, far, middle);
    strip_[0].Label->move(1, 1);
    strip_[1].Label->move(middle, 1);
    strip_[2].Label->move(far, 1);
    timerScroll->start();
}

// Lays out first, then records the widths that resulted. A hidden side is skipped, so its last
// shown width is kept and LayoutControls can use rightWidth_ again when the right side returns.
void TFrmTrendForm::resizeEvent(QResizeEvent* e)
{
    TfrmBaseDock::resizeEvent(e);
    LayoutControls();
    if (leftShown_)
        leftWidth_ = pnlLeft->width();
    if (rightShown_)
        rightWidth_ = pnlRight->width();
}

// Runs on every show, not just the first: the lists are loaded again, and the remembered widths go
// back to 396 and 220.
void TFrmTrendForm::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    ArrangePanels();
    LoadCustomList();
    LoadHistory();
    rememberedLeft_ = 396;
    rememberedRight_ = 220;
    HideExtraQuoteRows();
    // exchange sets the flag and returns its old value in one atomic step, so a second show while
    // a query is still running does not start another. The task clears the flag when it ends, and
    // the catch clears it when the task could not be started; otherwise later shows would skip the
    // query.
    if (!stripTaskRunning_.exchange(true)) {
        lastStripTry_ = QDateTime::currentMSecsSinceEpoch();
        try {
            ExecuteInThread(
                [](void* data, const char16_t*) {
                    // The lambda captures nothing and gets the form through the data pointer. It
                    // runs outside the form's own thread, so the form has to stay alive until the
                    // task has finished.
                    auto* self = static_cast<TFrmTrendForm*>(data);
                    self->SubscribeIndexes();
                    self->stripTaskRunning_ = false;
                },
                this, QStringLiteral("QueryHisIndData"));
        } catch (const std::exception&) {
            stripTaskRunning_ = false;
        }
    }
}

// Stops the refresh timer first, then drops the quote subscriptions and saves the history. An
// exception skips the remaining steps in the try block and is logged, but the base class still
// receives the event, so the window can close.
void TFrmTrendForm::closeEvent(QCloseEvent* e)
{
    try {
        timerRefreshHq->stop();
        // Strip entries 0 and 1 are released through the Ex call and entry 2 through the plain
        // one, all with the same callback object. The Subscribed flags are cleared only after all
        // three calls have returned.
        HqUnSubAutoPushEx(strip_[0].Market, strip_[0].Code, &idxCallback_);
        HqUnSubAutoPush(strip_[2].Market, strip_[2].Code, &idxCallback_);
        HqUnSubAutoPushEx(strip_[1].Market, strip_[1].Code, &idxCallback_);
        for (auto& s : strip_)
            s.Subscribed = false;
        UnsubscribeShown();
        SaveHistory();
    } catch (const std::exception& ex) {
        WriteDebugLog(QStringLiteral("行情窗口关闭异常Msg=") + QString::fromUtf8(ex.what()));
    }
    TfrmBaseDock::closeEvent(e);
}

}  // namespace trendform
