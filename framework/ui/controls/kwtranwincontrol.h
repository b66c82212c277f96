#pragma once

#include <QRect>
#include <QWidget>

class QLabel;

// A see-through container: it paints nothing, Qt children show the parent through it.
class TKwTranWinControl : public QWidget {
    Q_OBJECT
public:
    explicit TKwTranWinControl(QWidget* parent = nullptr);

signals:
    void OnClick();
    void OnDblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A busy cover: a see-through control over the part of a window that is working, with the
// program's loading picture on it.
// The picture is loaded once; a program without it shows the cover alone.
void LoadBusyPicture(QLabel* Picture);
// The cover over Area with its picture running.
void ShowBusyCover(TKwTranWinControl* Cover, QLabel* Picture, const QRect& Area);
void HideBusyCover(TKwTranWinControl* Cover, QLabel* Picture);
