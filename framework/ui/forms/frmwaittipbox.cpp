/*
 * Shows a borderless, non-modal "please wait" box over a long operation, with an optional gauge.
 * ShowTip opens it and resets the gauge, then SetProgress and SetTip update it. The caller is
 * assumed to be too busy to return to the event loop, so these methods paint at once with
 * repaint() instead of waiting for a paint event. The tip label is in no layout, which is why
 * PlaceTip runs whenever its text may have changed.
 */
#include "framework/ui/forms/frmwaittipbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include <dlfcn.h>

namespace risk {

namespace {

// Without autoFillBackground a child widget would not paint the palette's window colour.
QWidget* Strip(QWidget* parent, const char* name, const QColor& colour)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

}  // namespace

QString TfrmWaitTipBox::CreationTip()
{
    // The box is compiled into several desks' libraries; the one holding this code decides.
    Dl_info info{};
    // dladdr finds the shared library that contains this function's address. If the lookup fails
    // or gives no file name, the query wording is used.
    if (dladdr(reinterpret_cast<void*>(&TfrmWaitTipBox::CreationTip), &info) != 0 && info.dli_fname &&
        QString::fromLocal8Bit(info.dli_fname).contains(QLatin1String("libquerydesk")))
        return QStringLiteral("数据导入中，请稍作等候...");
    return QStringLiteral("数据查询更新中，请稍作等候...");
}

TfrmWaitTipBox::TfrmWaitTipBox(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
}

void TfrmWaitTipBox::setupUi()
{
    setObjectName(QStringLiteral("frmWaitTipBox"));
    SetCaption(QStringLiteral("请稍候..."));
    SetBorderStyle(TFormBorderStyle::bsNone);
    setModal(false);
    SetClientSize(290, 150);
    const QColor frame(0, 0, 0x80);
    auto* grid = new QGridLayout(Client());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    Panel1 = Strip(Client(), "Panel1", frame);
    Panel1->setFixedHeight(16);
    Panel2 = Strip(Client(), "Panel2", frame);
    Panel2->setFixedHeight(16);
    Panel3 = Strip(Client(), "Panel3", frame);
    Panel3->setFixedWidth(2);
    Panel4 = Strip(Client(), "Panel4", frame);
    Panel4->setFixedWidth(2);
    pnlText = Strip(Client(), "pnlText", QColor(0xA6, 0xCA, 0xF0));
    // The strips form a border around the text panel: 16 pixels at top and bottom, 2 at the sides.
    // At 290 by 150 that leaves the panel 286 by 118.
    grid->addWidget(Panel1, 0, 0, 1, 3);
    grid->addWidget(Panel3, 1, 0);
    grid->addWidget(pnlText, 1, 1);
    grid->addWidget(Panel4, 1, 2);
    grid->addWidget(Panel2, 2, 0, 1, 3);
    PrgBar = new QProgressBar(pnlText);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    PrgBar->setFixedSize(241, 16);
    PrgBar->setTextVisible(false);
    stxTip = new QLabel(CreationTip(), pnlText);
    stxTip->setObjectName(QStringLiteral("stxTip"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(15);
    stxTip->setFont(font);
    QPalette yellow = stxTip->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    stxTip->setPalette(yellow);
}

// With the gauge the tip goes to y 64, below the bar that ends at 36 + 16 = 52; without it the tip
// is centred. isVisibleTo() ignores whether the box itself is on screen yet.
void TfrmWaitTipBox::PlaceTip()
{
    stxTip->adjustSize();
    const int x = (pnlText->width() - stxTip->width()) / 2;
    const int y = PrgBar->isVisibleTo(this) ? 64 : (pnlText->height() - stxTip->height()) / 2;
    stxTip->move(x, y);
}

void TfrmWaitTipBox::RefreshOwner()
{
    if (QWidget* owner = parentWidget())
        owner->repaint();
}

void TfrmWaitTipBox::ShowTip(const QString& Tip, bool ShowGauge)
{
    stxTip->setText(Tip);
    PrgBar->setVisible(ShowGauge);
    // The box is shown first because the grid gives pnlText its real size only then, and both
    // positions below are computed from that size.
    show();
    PlaceTip();
    PrgBar->move((pnlText->width() - PrgBar->width()) / 2, 36);
    PrgBar->setRange(0, 100);
    PrgBar->setValue(0);
    // No real percentage is -1, so the first SetProgress paints even at 0 percent.
    shownPercent_ = -1;
    RefreshOwner();
    repaint();
}

void TfrmWaitTipBox::SetProgress(int Position, int Min, int Max)
{
    // An empty range counts as 0 percent instead of dividing by zero. The product is 64 bits wide,
    // because 30,000,000 * 100 no longer fits an int. With a range of 0 to 20,000, positions 0 to
    // 199 all give 0, and 200 gives 1.
    const int percent = Max == Min ? 0 : int(qint64(Position - Min) * 100 / (Max - Min));
    const bool rangeChanged = PrgBar->minimum() != Min || PrgBar->maximum() != Max;
    PrgBar->setMinimum(Min);
    PrgBar->setMaximum(Max);
    PrgBar->setValue(Position);
    // An import steps once a line: the box and its owner are painted once a percent, not
    // 20,000 times.
    if (!rangeChanged && percent == shownPercent_)
        return;
    shownPercent_ = percent;
    PlaceTip();
    // The owner is repainted only at multiples of ten, 11 times over a full run from 0 to 100, as
    // it may be far larger than the box.
    if (percent % 10 == 0)
        RefreshOwner();
    repaint();
}

// Changes the text in mid-run and leaves the gauge and its percentage alone.
void TfrmWaitTipBox::SetTip(const QString& Tip)
{
    stxTip->setText(Tip);
    PlaceTip();
    RefreshOwner();
    repaint();
}

}  // namespace risk
