#pragma once
// A validating edit that carries its caption on its left and a unit text on its right, both
// standing on the edit's parent and following the edit wherever it goes.

#include "framework/ui/controls/kwctrls.h"

#include <QLabel>
#include <QPointer>

class TBoundLabel : public QLabel {
    Q_OBJECT
public:
    explicit TBoundLabel(QWidget* parent = nullptr);
};

class TBoundStaticText : public TKwStaticText {
    Q_OBJECT
public:
    explicit TBoundStaticText(QWidget* parent = nullptr);
};

class TBcCustomLabelEdit : public TCustomKwEdit {
    Q_OBJECT
public:
    explicit TBcCustomLabelEdit(QWidget* parent = nullptr);
    ~TBcCustomLabelEdit() override;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool UnitVisible() const { return unitVisible_; }
    void SetUnitVisible(bool on);
    QString UnitCaption() const { return unit_ ? unit_->text() : QString(); }
    void SetUnitCaption(const QString& c);
    TBoundLabel* SubLabel() const { return label_; }
    TBoundStaticText* SubStaticText() const { return unit_; }

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Place();
    QPointer<TBoundLabel> label_;
    QPointer<TBoundStaticText> unit_;
    QString caption_;
    bool unitVisible_ = false;
};

class TBcLabelEdit : public TBcCustomLabelEdit {
    Q_OBJECT
public:
    explicit TBcLabelEdit(QWidget* parent = nullptr) : TBcCustomLabelEdit(parent) { }
};
