#pragma once

#include <QWidget>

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
