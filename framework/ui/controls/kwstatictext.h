/*
 * Declares a label with an optional fixed size, where 0 means not fixed; SetFixWidth only takes
 * effect at the next SetBounds.
 */
#pragma once

#include <QLabel>

class TKwStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TKwStaticText(const QString& text = QString(), QWidget* parent = nullptr);
    int FixHeight() const { return fixHeight_; }
    void SetFixHeight(int h);
    int FixWidth() const { return fixWidth_; }
    void SetFixWidth(int w) { fixWidth_ = w; }
    void SetBounds(int x, int y, int w, int h);

private:
    int fixHeight_ = 0, fixWidth_ = 0;
};
