#pragma once
// The containers of entry forms. Each keeps its own class name, which the entry walks and
// the keyed-control rules compare exactly (FindParentFrame looks for TFrame, never QFrame).

#include <QFrame>
#include <QGroupBox>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
};

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString& title = QString(), QWidget* parent = nullptr);
};

// A pane of rows that scrolls where the window gives it less height than its content needs (a
// 768-px desk) instead of squeezing the rows below their inputs' size, and is as tall as its
// content where there is room; never narrower than its content and the scroll bar.
class TScrollPane : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollPane(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
};

// A frame of fields that is validated on its own in emValidFrame.
class TFrame : public QFrame {
    Q_OBJECT
public:
    explicit TFrame(QWidget* parent = nullptr);
};

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);
    QString Caption;
};

// Pages sit under the tab widget's inner stack; Pages() walks them in order.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    TTabSheet* AddPage(const QString& caption, const QString& objectName = QString());
    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
};
