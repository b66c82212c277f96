#pragma once
// The captioned value edit of the entry forms: a caption, a validating value edit, and by
// style a percentage edit tied to a total or a frozen (read-only) prefix of the number, with
// a unit label that stands on the parent beside the control.

#include "framework/ui/controls/kwctrls.h"

#include <QPointer>

#include <functional>

class QLabel;

enum class TEditStyle : unsigned char { esNormal, esPercent, esFrozen };

class TBaseEdit : public TKwEdit {
    Q_OBJECT
public:
    explicit TBaseEdit(QWidget* owner);
    // The text starts at the frame, without the line's own margin: behind a frozen prefix the
    // typed digits follow the held ones.
    void SetTextAtFrame(bool On);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void PlaceTextStart();
    bool atFrame_ = false;
};

class TBcCustomEdit;

class TPerentProperty {
public:
    explicit TPerentProperty(TBcCustomEdit* owner) : owner_(owner) { }
    double TotalValue() const { return total_; }
    void SetTotalValue(double v);
    int NumericPrec() const { return prec_; }
    void SetNumericPrec(int v);
    int MaxLength() const;
    void SetMaxLength(int v);

private:
    TBcCustomEdit* owner_;
    double total_ = 100;
    int prec_ = 2;
};

class TFrozenProperty {
public:
    explicit TFrozenProperty(TBcCustomEdit* owner) : owner_(owner) { }
    int FrozenWidth() const { return width_; }
    void SetFrozenWidth(int w);
    int FrozenCount() const { return count_; }
    void SetFrozenCount(int n);
    QString FrozenText() const { return text_; }
    void SetFrozenText(const QString& t);

private:
    friend class TBcCustomEdit;
    TBcCustomEdit* owner_;
    int width_ = 30;
    int count_ = 2;
    QString text_;
};

class TBcCustomEdit : public TBcWinControl {
    Q_OBJECT
public:
    explicit TBcCustomEdit(QWidget* parent = nullptr);
    ~TBcCustomEdit() override;

    bool AllowEmpty = true;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    TEditStyle EditStyle() const { return style_; }
    void SetEditStyle(TEditStyle s);
    int LabelWidth() const { return labelWidth_; }
    void SetLabelWidth(int w);
    int PerctWidth() const { return perctWidth_; }
    void SetPerctWidth(int w);
    TPerentProperty& PerctProp() { return perct_; }
    TFrozenProperty& FrozenProp() { return frozen_; }
    double PerctValue() const;
    void SetPerctValue(double v);
    bool UnitVisible() const { return unitVisible_; }
    void SetUnitVisible(bool on);
    QString UnitCaption() const;
    void SetUnitCaption(const QString& c);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    int BigNumStartPos() const { return bigStart_; }
    void SetBigNumStartPos(int px);

    QString GetValue() const;
    void SetValue(const QString& text);
    double GetAsFloat() const;
    int GetAsInteger() const;
    qint64 GetAsInt64() const;
    void SetAsFloat(double v);
    void SetAsInteger(int v) { SetAsInt64(v); }
    void SetAsInt64(qint64 v);
    virtual void ClearValue(bool ClearPrefix);
    bool Validate() override;
    void ResetValidation() override;
    void SetFocus();

    TBaseEdit* ValueEdit() const { return edit_; }
    TBaseEdit* PerctEdit() const { return perctEdit_; }
    TKwStaticText* FrozenLabel() const { return frozenText_; }
    TKwStaticText* UnitLabel() const { return unit_; }
    QLabel* Label() const { return label_; }

    std::function<void(QObject*)> OnChange;
    std::function<void(QObject*, bool&)> OnValidate;
    // A key pressed in the value edit; a key set to 0 goes no further.
    std::function<void(QObject*, int& Key, Qt::KeyboardModifiers Shift)> OnValueKeyDown;
    // A character typed into the value edit; a null character is dropped, another one typed instead.
    std::function<void(QObject*, QChar& Key)> OnValueKeyPress;

    // Laid out with others, the value keeps room to be read and typed into; its natural width
    // is the designed one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TPerentProperty;
    friend class TFrozenProperty;
    friend class TBaseEdit;
    void ShowValueText(const QString& text, bool keepPrefix);
    // integer prefix and tail of a number text, as the frozen style splits it
    void SplitFrozenValue(const QString& text, QString& prefix, QString& tail) const;
    void ShowPercent(double value);
    void Relayout();
    int EditHeight() const;  // the value edit's, as its font needs (FitDesignedHeight)
    void PlaceUnit();
    void ValueChanged();
    void PerctChanged();
    void ValueTyped();
    QLabel* label_;
    TBaseEdit* edit_;
    TBaseEdit* perctEdit_ = nullptr;
    QLabel* perctSign_ = nullptr;
    TKwStaticText* frozenText_ = nullptr;
    QPointer<TKwStaticText> unit_;
    TPerentProperty perct_{this};
    TFrozenProperty frozen_{this};
    QString caption_, lastValid_;
    QString unitText_ = QStringLiteral("元");  // the unit's caption, kept until the unit is made
    TEditStyle style_ = TEditStyle::esNormal;
    int labelWidth_ = 56, perctWidth_ = 56, bigStart_ = 0;
    bool unitVisible_ = false, readOnly_ = false, busy_ = false;
};

class TBcEdit : public TBcCustomEdit {
    Q_OBJECT
public:
    explicit TBcEdit(QWidget* parent = nullptr) : TBcCustomEdit(parent) { }
};
