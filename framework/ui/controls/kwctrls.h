#pragma once
// The control set of every entry form and its entry protocol: entering a field validates the
// fields before it in tab order (the refusing one takes the focus back), Enter moves on, Esc
// restores in emNormal, the arrow keys move between fields. Qt vetoes neither entering nor
// leaving, so the walk runs in focusInEvent and a refused emNormal exit takes the focus back.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/kwutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <functional>

class QHeaderView;
class QStandardItemModel;
class QToolButton;

enum class TKwEditKind : unsigned char { keCurrency, keExpandCurrency, keInteger, keNumeric, keString, keDate, keTime };
enum class TKwEditMode : unsigned char { emKW, emNormal, emValidFrame };
enum class TBigNumberAlign : unsigned char { bnaBottom, bnaRight };
enum class TSortType : unsigned char { stNone, stValueText, stName, stCustom };

// "金额", "扩展金额", ... in the order of TKwEditKind.
QString KwEditKindName(TKwEditKind kind);
bool IsNumericKind(TKwEditKind kind);

using TCheckInputEvent = std::function<void(QWidget* Sender, bool& Valid)>;
using TPreKeyDownEvent = std::function<void(int& Key, Qt::KeyboardModifiers Shift)>;
using TMeasureColorEvent = std::function<void(QWidget* Control, int Index, QPainter* Canvas, bool Selected)>;

namespace kwentry {
// Entering by a focus change within the window (not by its activation or a closing popup).
bool IsEntering(const QFocusEvent* event);
// Validates the controls before Self in tab order (tab stop not required; with FrameRule,
// inside Self's TFrame only); false at the first refusal, whose control has the focus again.
bool RunPredecessorWalk(QWidget* Self, bool FrameRule);
// Takes the focus back after a refusal, ignoring a control that cannot take it.
void TakeFocusBack(QWidget* Self);
// Enter, Up/Down, Left/Right as the set moves on: the next or previous field.
void MoveOn(QWidget* Self, bool Forward, bool TabStopOnly = true);
}  // namespace kwentry

class TKwCtrlForm : public TKwForm {
    Q_OBJECT
public:
    explicit TKwCtrlForm(QWidget* parent = nullptr);
};

class TCustomKwEdit : public QLineEdit, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwEdit(QWidget* parent = nullptr);
    ~TCustomKwEdit() override;

    bool Validate() override;
    void ResetValidation() override;
    void Clear();

    TKwEditKind Kind() const { return kind_; }
    void SetKind(TKwEditKind kind);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; }
    double Min() const { return min_; }
    void SetMin(double v);
    double Max() const { return max_; }
    void SetMax(double v);
    bool MinAllow() const { return minAllow_; }
    void SetMinAllow(bool v);
    bool MaxAllow() const { return maxAllow_; }
    void SetMaxAllow(bool v);
    int NumericPrec() const;
    void SetNumericPrec(int v);
    int MinLength() const { return minLength_; }
    void SetMinLength(int v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);
    bool AllowEmpty = true;
    bool AllowSQLWord = true;
    bool CommaUsed = false;
    QString DisplayFormat;  // a float picture such as "#,##0.00"
    bool EnterColorUsed = false;
    QColor EnterColor = Qt::white;
    QColor ExitColor = Qt::white;
    QColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(const QColor& c);
    QColor DisabledFontColor() const { return disabledFontColor_; }
    void SetDisabledFontColor(const QColor& c);
    void SetReadOnly(bool on);
    TKwEditMode ZEditMode() const { return mode_; }
    void SetZEditMode(TKwEditMode m);
    double DifferUnit = 0;
    bool ShowPlusFlag() const { return showPlus_; }
    void SetShowPlusFlag(bool on);
    bool ShowBigNumber() const { return showBig_; }
    void SetShowBigNumber(bool on);
    TBigNumberAlign BigNumberAlign = TBigNumberAlign::bnaRight;
    TCheckInputEvent OnValidate;
    TPreKeyDownEvent OnPreKeyDown;

    double GetAsFloat() const;
    qint64 GetAsInt64() const;
    int GetAsInteger() const;  // KwError past 2,000,000,000
    QString GetValueText() const;
    void SetAsFloat(double v);
    void SetAsInteger(int v) { SetAsInt64(v); }
    void SetAsInt64(qint64 v);
    void SetValueText(const QString& Value);
    void SetFrozenText(const QString& t) { frozen_ = t; }
    void SetBigNumberOffset(int px) { bigOffset_ = px; }

    bool Checked() const { return checked_; }
    int ValidCount() const { return count_; }
    // The amount-in-words label, nullptr until first shown.
    QLabel* BigNumberLabel() const { return big_; }

signals:
    void OnEnter();
    void OnExit();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Changed(const QString& text) const;
    void HideBigNumber();
    bool CheckKind(const QString& value, QString& msg) const;
    QString BoundText(double v) const;
    double CutToPrecision(double v) const;
    void ApplyPlusFlag(bool add);
    void ApplyColours();
    void RefreshBigNumber();
    void PlaceBigNumber();
    bool FilterChar(QKeyEvent* e);

    TKwEditKind kind_ = TKwEditKind::keNumeric;  // the constructor sets keString through SetKind
    QString caption_ = QStringLiteral("字符串");
    double min_ = 0, max_ = 1000000000;
    bool minAllow_ = true, maxAllow_ = true;
    int prec_ = 0, minLength_ = 0, maxLength_ = 0;
    QColor disabledColor_, disabledFontColor_;
    QColor normalBase_, normalText_;
    bool applyingLooks_ = false;
    bool readOnly_ = false;
    TKwEditMode mode_ = TKwEditMode::emKW;
    bool showPlus_ = false, showBig_ = false;
    QString lastValid_;
    bool checked_ = false;
    int count_ = 0;
    bool overlay_ = false;
    QLabel* big_ = nullptr;
    QString frozen_;
    int bigOffset_ = 0;
};

class TKwEdit : public TCustomKwEdit {
    Q_OBJECT
public:
    explicit TKwEdit(QWidget* parent = nullptr) : TCustomKwEdit(parent) {}
};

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
    int ValueTextIndex = 0;
    bool ShowValueColumn = true;
    bool AutoGridSize = true;
    int MaxDropDownWidth() const { return maxDropWidth_; }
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
    int measured_ = -1;
    int maxDropWidth_ = 300;
};

class TKwComboBox : public TCustomKwComboBox {
    Q_OBJECT
public:
    explicit TKwComboBox(QWidget* parent = nullptr) : TCustomKwComboBox(parent) {}
};

class TCustomKwCheckBox : public QCheckBox, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwCheckBox(const QString& text = QString(), QWidget* parent = nullptr);
    bool Validate() override;
    void ResetValidation() override;
    TKwEditMode ZEditMode() const { return mode_; }
    void SetZEditMode(TKwEditMode m);
    bool ValueValid() const { return valid_; }
    TCheckInputEvent OnValidate;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKwEditMode mode_ = TKwEditMode::emKW;
    int lastState_ = -1;  // -1 none, else Qt::CheckState
    bool valid_ = false;
};

class TKwCheckBox : public TCustomKwCheckBox {
    Q_OBJECT
public:
    explicit TKwCheckBox(const QString& text = QString(), QWidget* parent = nullptr) : TCustomKwCheckBox(text, parent) {}
};

class TKwCheckListBox : public QListWidget, public TKwValidating {
    Q_OBJECT
public:
    explicit TKwCheckListBox(QWidget* parent = nullptr);
    bool Validate() override;
    void ResetValidation() override;
    void Clear();
    void SetItems(const QStringList& items);
    QString AsString() const;
    void SetAsString(const QString& keys);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    TKwEditMode ZEditMode() const { return mode_; }
    void SetZEditMode(TKwEditMode m);
    bool ValueValid() const { return valid_; }
    QChar MaskChar = QLatin1Char('|');
    int ValueWidth = 0;
    TCheckInputEvent OnValidate;
    TMeasureColorEvent OnMeasureColor;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKwEditMode mode_ = TKwEditMode::emKW;
    QString lastValid_;
    bool valid_ = false;
};

// A date-time edit with the optional check box Qt lacks (ShowCheckbox, Checked).
class TCustomKwDateTimePicker : public QDateTimeEdit, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwDateTimePicker(QWidget* parent = nullptr);
    bool Validate() override;
    void ResetValidation() override;
    bool ValueValid() const { return valid_; }
    TCheckInputEvent OnValidate;
    bool ShowCheckbox() const { return showCheck_; }
    void SetShowCheckbox(bool on);
    bool Checked() const;
    void SetChecked(bool on);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QDateTime lastValid_;
    bool valid_ = false;
    bool showCheck_ = false;
    QCheckBox* check_ = nullptr;
};

class TKwDateTimePicker : public TCustomKwDateTimePicker {
    Q_OBJECT
public:
    explicit TKwDateTimePicker(QWidget* parent = nullptr) : TCustomKwDateTimePicker(parent) {}
};

// The picker's date as yyyymmdd, 0 when it cannot be read.
int DatePickerToInteger(const QDateTimeEdit* Picker);

// The shortest decimal text of a value rounded to Decimals places, "0" for a negative zero.
QString ShortDecimalText(double Value, int Decimals);

// Buttons: a refused entry swallows the press that focused them, unless the button cancels.
class TKwButton : public QPushButton {
    Q_OBJECT
public:
    explicit TKwButton(const QString& text = QString(), QWidget* parent = nullptr);
    int ModalResult() const { return modalResult_; }
    // A cancelling button keeps its result on the button, so it can be pressed past invalid fields.
    void SetModalResult(int r) { modalResult_ = r; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual bool FrameRule() const { return false; }
    bool refused_ = false;

private:
    int modalResult_ = mrNone;
};

class TKwBitBtn : public TKwButton {
    Q_OBJECT
public:
    explicit TKwBitBtn(const QString& text = QString(), QWidget* parent = nullptr);
    TKwEditMode ZEditMode = TKwEditMode::emKW;

protected:
    bool FrameRule() const override { return ZEditMode == TKwEditMode::emValidFrame; }
};

class TKwMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TKwMemo(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class TKwRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TKwRadioButton(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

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

// The windowed base of the business controls.
class TBcWinControl : public QWidget, public TKwValidating {
    Q_OBJECT
public:
    explicit TBcWinControl(QWidget* parent = nullptr);
    void ResetValidation() override {}
};

// An edit with a clear button at its right edge; losing the focus tells its owner control.
class TBcSearchCodeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TBcSearchCodeEdit(QWidget* parent = nullptr);
    QToolButton* ClearButton() const { return clear_; }
    // The drop-down that owns the edit (it closes when the focus leaves both).
    QWidget* OwnerControl = nullptr;

signals:
    void FocusLost(QWidget* newFocus);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QToolButton* clear_;
};

// ---- Multi-column list box with text printing ----

class TKwPrinter;

struct TKwListSection {
    QString Text;
    int Width = 80;      // pixels on screen
    int MinWidth = 10;   // bytes of printed text
    Qt::Alignment Alignment = Qt::AlignLeft;
};

class TCustomKwListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCustomKwListBox(QWidget* parent = nullptr);

    // Prints every row; false when printing failed or was cancelled by an error.
    virtual bool Print(bool ToFile);

    QHeaderView* Header() const { return header_; }
    void SetSections(const QList<TKwListSection>& sections);
    QList<TKwListSection> Sections() const;
    QString GetCell(int Column, int Row) const;

    QString Caption;
    QChar MaskChar = QLatin1Char('|');
    bool PrintHotKeyUsed = true;
    bool PrintCenterLine = false;
    QStringList PrintCondition;
    int PrintItemCount() const { return printed_; }
    std::function<void(QObject*)> OnBeginDoc, OnBeginPage, OnEndPage, OnEndDoc;
    std::function<void(QObject*, int Row)> OnPrintLine;
    std::function<void(QObject*)> OnPrintAbort;
    // After the list scrolled: the sender and the first shown row.
    std::function<void(QObject*, int Position)> OnVScroll;
    TMeasureColorEvent OnMeasureColor;
    // The clock of the page header's date line; tests pin it.
    std::function<QDateTime()> Now;

    // The frame lines of the current sections (built at every print).
    QString TopLine() const;
    QString MiddleLine() const;
    QString BottomLine() const;
    QString FormatRow(const QString& row) const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    friend class TKwListDelegate;
    QString FrameLine(const QString& left, const QString& mid, const QString& right) const;
    void PageHeader(TKwPrinter* p);
    void PageFooter(TKwPrinter* p);
    QHeaderView* header_;
    QStandardItemModel* headerModel_;
    QList<TKwListSection> sections_;
    int printed_ = 0;
    QString top_, middle_, bottom_;
};

class TKwListBox : public TCustomKwListBox {
    Q_OBJECT
public:
    explicit TKwListBox(QWidget* parent = nullptr) : TCustomKwListBox(parent) {}
};
