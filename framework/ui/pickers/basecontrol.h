#pragma once
// The business picker base: a caption label and a drop-down of "key|name|..." items, single
// choice through a combo or multiple choice through a check-combo, with the required check,
// the Include/Exclude filter and the fill hooks the business pickers override.

#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"

#include <QColor>
#include <QStringList>

#include <functional>

class QLabel;
class QToolButton;
class TBaseControl;

enum class TValueType : unsigned char { vtID, vtNO };

// A picker's box or edit is 22 px high as the forms were designed, or as high as its font needs
// under its style (a larger font, a style with wider frames): sets it and answers whether it changed.
bool FitDesignedHeight(QWidget* box);

// A control's caption without the colon some forms write into it; its label adds one.
QString BareCaption(const QString& caption);

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TValidateEvent = std::function<void(QObject* Sender, bool& Accept)>;
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

// The single-choice list. Typed characters go to the picker's OnKeyPress and stop there: the
// combo's own keyboard search would change the choice behind the form's back.
class TBaseCombox : public TKwComboBox {
    Q_OBJECT
public:
    explicit TBaseCombox(TBaseControl* owner);
    TBaseControl* Owner() const { return owner_; }
    bool ShowSearchBtn = false;
    QToolButton* FindButton() const { return find_; }
    // The picker's least box: it shows the start of a choice and drops down the whole of it,
    // not as wide as its longest item.
    QSize minimumSizeHint() const override;
    // Leaves the search mode and selects Key (empty: the current value again).
    void SearchChosen(const QString& Key);
    void ToggleSearchMode();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ShowFindButton();
    TBaseControl* owner_;
    QToolButton* find_ = nullptr;
};

class TBaseCheckCombox : public Tkwcheckcombo {
    Q_OBJECT
public:
    explicit TBaseCheckCombox(TBaseControl* owner);
    TBaseControl* Owner() const { return owner_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TBaseControl* owner_;
};

class TBaseControl : public TBcWinControl {
    Q_OBJECT
public:
    explicit TBaseControl(QWidget* parent = nullptr);
    ~TBaseControl() override;

    bool AllowEmpty = true;
    bool DefaultSelect = false;
    bool HaveSplitChar() const { return haveSplit_; }
    void SetHaveSplitChar(bool on);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int LabelWidth() const { return labelWidth_; }
    void SetLabelWidth(int width);
    bool MultiSelect() const { return multi_; }
    void SetMultiSelect(bool on);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    void SetEnabled(bool on);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    TValueType ValueType() const { return valueType_; }
    void SetValueType(TValueType type);
    bool ShowSearchBtn() const;
    void SetShowSearchBtn(bool on);
    TCustomValue* CustomValue() const { return custom_; }

    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

    QString GetValue() const;
    void SetValue(const QString& value);
    int GetAsInteger() const;
    double GetAsFloat() const;
    void SetAsInteger(int n) { SetValue(QString::number(n)); }

    void RefreshItems();
    virtual void ClearItems();
    bool Validate() override;
    void ResetValidation() override;
    void SetFocus();

    TNotifyEvent OnChange;
    TNotifyEvent OnRefresh;
    TValidateEvent OnValidate;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Laid out with others, the picker keeps its caption and a box wide enough to read a
    // choice, at the box's own height (FitDesignedHeight).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TBaseCombox* Combo() const { return combo_; }
    TBaseCheckCombox* CheckList() const { return list_; }
    QLabel* Label() const { return label_; }

protected:
    virtual void GetItemColor(QWidget* List, int Index, bool Selected, QColor& Font, QColor& Brush);
    virtual void BeforeFillItems() { }
    virtual void FillItems(QStringList& Items) { Q_UNUSED(Items); }
    virtual void AfterFillItems();
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TBaseCombox;
    friend class TBaseCheckCombox;
    void Relayout();
    void BoxHeightChanged();
    int BoxHeight() const;
    void MeasureItemColor(QWidget* list, int index, QPainter* canvas, bool selected);
    void LoadVisible();
    bool RequiredCheck(QWidget* list);
    QLabel* label_;
    TBaseCombox* combo_;
    TBaseCheckCombox* list_;
    TCustomValue* custom_;
    QStringList items_;
    QString caption_;
    QString lastValid_;
    QColor color_;
    int labelWidth_ = 56;
    bool multi_ = false;
    bool readOnly_ = false;
    bool haveSplit_ = true;
    bool loading_ = false;
    TValueType valueType_ = TValueType::vtID;
};
