/*
 * Turns mouse events on a see-through widget into click signals, and runs a busy cover built from
 * that widget and a label with an animated picture. LoadBusyPicture comes first; Show and Hide
 * then start and stop the movie if there is one.
 */
#include "framework/ui/controls/kwtranwincontrol.h"

#include "framework/data/common/progdir.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>

TKwTranWinControl::TKwTranWinControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TKwTranWinControl::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    // A release outside cancels the click. A double click gives OnClick, OnDblClick and OnClick
    // again, as Qt sends a release after each press.
    if (rect().contains(e->position().toPoint()))
        emit OnClick();
}

void TKwTranWinControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    emit OnDblClick();
}

void LoadBusyPicture(QLabel* Picture)
{
    if (Picture->movie())
        return;
    Picture->clear();
    const QString gif = ProgramFile(QStringLiteral("skin\\ins\\loading40.gif"));
    if (!QFileInfo::exists(gif))
        return;
    auto* movie = new QMovie(gif, QByteArray(), Picture);
    Picture->setMovie(movie);
    // The first frame must be decoded before currentImage has a size.
    movie->jumpToFrame(0);
    Picture->resize(movie->currentImage().size().isEmpty() ? QSize(40, 40) : movie->currentImage().size());
}

void ShowBusyCover(TKwTranWinControl* Cover, QLabel* Picture, const QRect& Area)
{
    Cover->setGeometry(Area);
    Picture->show();
    Cover->show();
    Cover->raise();
    if (Picture->movie())
        Picture->movie()->start();
}

void HideBusyCover(TKwTranWinControl* Cover, QLabel* Picture)
{
    if (Picture->movie())
        Picture->movie()->stop();
    Picture->hide();
    Cover->hide();
}
