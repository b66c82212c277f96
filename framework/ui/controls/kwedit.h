/*
 * Declares a line edit that also takes part in field validation: its Validate and ResetValidation
 * overrides let it be handled as a TKwValidating. The value is held as text by QLineEdit, and the
 * GetAs and SetAs pairs give it a typed view. Settings come in two sorts: those behind a Set
 * method have private storage, while the public fields are plain data, so assigning one runs no
 * code and cannot refresh the control.
 */
#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QLineEdit>

class QLabel;

// QLineEdit must stay the first base, because moc requires the QObject branch to come first.
class TCustomKwEdit : public QLineEdit, public TKwValidating {
    Q_OBJECT
public:
    explicit TCustomKwEdit(QWidget* parent = nullptr);
    ~TCustomKwEdit() override;

    bool Validate() override;
    void ResetValidation() override;
    // Distinct from QLineEdit::clear(), which differs only in case; the same goes for SetReadOnly
    // and setReadOnly. The Qt ones are not virtual, so calling them bypasses this class, and
    // readOnly_ would not follow.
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
    // Each callback holds one handler, so a second assignment replaces the first, whereas the
    // OnEnter and OnExit signals accept several connections. An empty std::function throws when
    // called and has to be tested first.
    TCheckInputEvent OnValidate;
    TPreKeyDownEvent OnPreKeyDown;

    double GetAsFloat() const;
    qint64 GetAsInt64() const;
    // The limit lies below what an int can hold: 2,100,000,000 would fit, yet it is refused.
    int GetAsInteger() const;  // KwError past 2,000,000,000
    QString GetValueText() const;
    void SetAsFloat(double v);
    // Widens to qint64, so both integer setters share one path.
    void SetAsInteger(int v) { SetAsInt64(v); }
    void SetAsInt64(qint64 v);
    void SetValueText(const QString& Value);
    void SetFrozenText(const QString& t) { frozen_ = t; }
    void SetBigNumberOffset(int px) { bigOffset_ = px; }

    bool Checked() const { return checked_; }
    int ValidCount() const { return count_; }
    // The amount-in-words label, nullptr until first shown.
    QLabel* BigNumberLabel() const { return big_; }

    // As low as its line needs: the text moves down only where there is room for it.
    QSize minimumSizeHint() const override;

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
    void PlaceTextRect();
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
    // Until SetMin and SetMax are called, the range is 0 to 1,000,000,000, so a field for negative
    // amounts needs its own minimum.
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

// Adds no behaviour, but Q_OBJECT gives it its own class name for qobject_cast and style sheet
// selectors.
class TKwEdit : public TCustomKwEdit {
    Q_OBJECT
public:
    explicit TKwEdit(QWidget* parent = nullptr) : TCustomKwEdit(parent) { }
};
