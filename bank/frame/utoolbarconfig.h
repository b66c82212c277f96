/*
 * Declares a dialog that edits a bar through two lists and hands back text: call LoadButtons, run
 * the dialog, then read Result().
 */
#pragma once
// "工具栏自定义": the operator picks, orders and styles the buttons of a bar; closing it gives
// the button-state text of the bar as left.

#include "framework/ui/forms/ubasedialogform.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace bank {

class TToolBar;
class TToolButton;
class TToolbarStyle;

class TfrmToolBarCfg : public TBaseDialogFrm {
    Q_OBJECT
public:
    explicit TfrmToolBarCfg(TToolbarStyle* Style);
    ~TfrmToolBarCfg() override;

    QLabel* lblTxtStyle;
    QLabel* lblIcoStyle;
    QLabel* lblSrcList;
    QLabel* lblTrgList;
    QListWidget* SrcBtnList;
    // Row order mirrors the order on the bar and becomes the order in the state text.
    QListWidget* trgBtnList;
    QPushButton* btnAddButton;
    QPushButton* btnDeleteButton;
    QPushButton* btnMoveUp;
    QPushButton* btnMoveDown;
    QComboBox* cmbTxtStyle;
    QComboBox* cmbIcoStyle;

    void LoadButtons(TToolBar* Bar);
    QString BuildButtonState() const;
    // Set when the dialog closes; until then it holds the text of the previous run, or nothing.
    QString Result() const { return result_; }

    void btnAddButtonClick();
    void btnDeleteButtonClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void cmbTxtStyleChange();
    void cmbIcoStyleChange();

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void connectSignals();
    void FormShow();
    void FormCloseQuery();
    void Relayout();
    static TToolButton* ButtonOf(const QListWidgetItem* Item);
    QListWidgetItem* NewItem(TToolButton* Button, const QString& Caption) const;
    TToolbarStyle* style_;
    // Becomes null if the bar is destroyed, and the edit handlers then refuse to act.
    QPointer<TToolBar> bar_;
    // Buttons off the bar while the dialog is open.
    QList<QPointer<TToolButton>> removed_;
    QString result_;
};

}  // namespace bank
