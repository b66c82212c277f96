#pragma once
// The hint of long, multi-line texts in the panes' grids: the non-empty lines on a panel in
// the hint colour with a thin frame and a soft shadow to the right and below. The window is
// translucent, so the shadow darkens whatever lies under it without a copy of the screen
// (which Wayland does not hand out); it never takes the focus and stays on the screen.

#include <QStringList>
#include <QWidget>

namespace orders {

// How often Separator occurs in Text (0 for an empty separator).
int CountSubstring(const QString& Text, const QString& Separator);
// Rest holds the text: Head becomes what stands before the first Separator and Rest what
// follows it; without one Head takes all and Rest becomes empty.
void SplitFirstPart(QString& Head, QString& Rest, const QString& Separator);

class TGlassHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TGlassHintWindow(QWidget* parent = nullptr);

    // Shows Hint with its top-left corner at Rect's; an empty hint does nothing.
    void ActivateHint(const QRect& Rect, const QString& Hint);

    const QStringList& Lines() const { return lines_; }
    QSize PanelSize() const { return panel_; }

    // The shadow's darkening per step from the panel outwards, as the alpha of black.
    static int ShadowAlpha(int step);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    QSize panel_;
    int lineHeight_ = 0;
};

}  // namespace orders
