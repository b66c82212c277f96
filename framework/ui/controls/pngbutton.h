#pragma once
// The picture button of the skinned windows: a PNG picture per drawing state (normal, mouse
// over, pressed, disabled; a missing one falls back on the normal picture, greyed when
// disabled) with its caption centred on top. Descendants replace how the normal picture is
// taken, how the caption is drawn and what a change of Enabled does.

#include <QAbstractButton>
#include <QImage>

class TPNGButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class TDrawState { Normal, Over, Down, Disabled };

    explicit TPNGButton(QWidget* parent = nullptr);

    const QImage& ImageNormal() const { return imageNormal_; }
    virtual void SetImageNormal(const QImage& picture);
    const QImage& ImageOver() const { return imageOver_; }
    void SetImageOver(const QImage& picture);
    const QImage& ImageDown() const { return imageDown_; }
    void SetImageDown(const QImage& picture);
    const QImage& ImageDisabled() const { return imageDisabled_; }
    void SetImageDisabled(const QImage& picture);

    TDrawState DrawState() const { return drawState_; }
    // The picture the button shows in its state now.
    QImage ShownImage() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Draws the caption with its top-left at pos.
    virtual void DrawCaption(QPainter& canvas, const QPoint& pos, const QString& text);
    virtual void EnabledChanged();
    void SetDrawState(TDrawState state);

    QImage imageNormal_, imageOver_, imageDown_, imageDisabled_;

private:
    TDrawState drawState_ = TDrawState::Normal;
};
