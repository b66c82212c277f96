#pragma once
// The column chooser: which columns of a grid are shown and printed, in which order, how
// many stay frozen at the left and how the grid is coloured. It edits the grid's own columns
// (by field name) on OK; Cancel changes nothing. Keeping the choice is the owning window's.

#include "framework/ui/controls/kwctrls.h"

class QCheckBox;
class QColorDialog;
class QFrame;
class QLabel;
class QMenu;
class QSpinBox;
class QAbstractItemView;
class QTableWidget;
class QToolButton;
class TDBGridEhFeatures;
class TPageControl;
class TTabSheet;
class TGroupBox;
class TPanel;

class TSelectFieldsForm : public TKwCtrlForm {
    Q_OBJECT
public:
    TSelectFieldsForm(bool SelectOnly, bool ShowPrint, QAbstractItemView* Grid);

    TPageControl* PageControl1;
    TTabSheet* tabField;
    TTabSheet* tabFontColor;
    QTableWidget* grdColInfo;
    QToolButton* btnUp;
    QToolButton* btnDown;
    QLabel* lblInfo;
    QCheckBox* ChkSame;
    QCheckBox* chkHighLight;
    QFrame* pnlEvenRowColor;
    QPushButton* btnEvenRowColor;
    QCheckBox* chkShowFooter;
    QFrame* pnlFooterBackColor;
    QPushButton* btnFooterBackColor;
    QSpinBox* UpDownFrozen;
    QLineEdit* EdtFrozenColNum;
    QFrame* PnlColor;
    QPushButton* BtnColor;
    QFrame* pnlPreviewFront;
    QLabel* imgHighLight;
    QFrame* BvlFrozeColNum;
    QLabel* pblPreviewFooter;
    QWidget* pnlHint;
    TKwButton* btnOk;
    TKwButton* btnCancel;
    QMenu* PopupMenu;

    int RowCount() const;  // chooser rows below the title
    // A chooser cell as the grid of the dialog holds it ("1"/"0" in columns 2 and 3).
    QString Cell(int col, int row) const;
    // Clicking a cell of "是否可见" or "是否打印".
    void ToggleCell(int col, int row);
    // The title popup's three commands on column 2 or 3 (they ask first).
    void SetAll(int col, bool on);
    void ReverseAll(int col);
    bool MoveRow(int row, bool up);
    void Apply();
    // The colour dialog's answer; tests answer it.
    std::function<QColor(const QColor& initial, bool footer)> PickColor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void FormCreate();
    void UpdatePreview();
    void SetSwatch(QFrame* swatch, const QColor& c);
    QColor Swatch(const QFrame* swatch) const;
    bool RowIsFrozen(int row) const;
    void ChooseColour(QFrame* swatch, bool footer);

    bool selectOnly_;
    bool showPrint_;
    QAbstractItemView* grid_;
    TDBGridEhFeatures* features_;
    int menuColumn_ = -1;
    int dragRow_ = -1;
};
