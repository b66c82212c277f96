/*
 * Declares a combo box that treats its items as fields split at MaskChar and can refuse a
 * selection through OnValidate. TCustomKwComboBox holds the whole behaviour, and TKwComboBox adds
 * nothing but a constructor. A new combo starts in emKW, where arriving focus first has the
 * earlier controls checked.
 */
#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QComboBox>

class TCustomKwComboBox : public QComboBox, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwComboBox(QWidget* parent = nullptr);

    bool Validate() override;
    void ResetValidation() override;
    void Clear();

    QString GetValue() const;
    void SetValue(const QString& Key);
    int GetAsInteger() const;
    TKwEditMode ZEditMode() const { return mode_; }
    void SetZEditMode(TKwEditMode m);
    bool ValueValid() const { return valid_; }
    QChar MaskChar = QLatin1Char('|');
    int ValueWidth = 0;
    // Field drawn in the value column; the key used by GetValue and SetValue stays field 0.
    int ValueTextIndex = 0;
    bool ShowValueColumn = true;
    bool AutoGridSize = true;
    int MaxDropDownWidth() const { return maxDropWidth_; }
    // Caps the list width worked out in showPopup; 0 means no cap, and a negative value is stored
    // as 0.
    void SetMaxDropDownWidth(int v) { maxDropWidth_ = v < 0 ? 0 : v; }
    TSortType SortType = TSortType::stNone;  // stored only
    bool CaseSensitive = false;              // stored only
    QColor DisabledColor, DisabledFontColor;
    TCheckInputEvent OnValidate;
    TMeasureColorEvent OnMeasureColor;
    int ValidCount() const { return count_; }
    // The value column's width: ValueWidth, else measured over the items (at least 20).
    int ValueColumnWidth();

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TKwComboDelegate;
    bool refused_ = false;
    void ApplyColours();
    TKwEditMode mode_ = TKwEditMode::emKW;
    QString lastValid_;
    bool valid_ = false;
    int count_ = 0;
    bool overlay_ = false;
    // Cached width of the value column in pixels; -1 means it must be measured again.
    int measured_ = -1;
    int maxDropWidth_ = 300;
};

class TKwComboBox : public TCustomKwComboBox {
    Q_OBJECT
public:
    explicit TKwComboBox(QWidget* parent = nullptr) : TCustomKwComboBox(parent) { }
};
