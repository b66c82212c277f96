/*
 * Runs the dialog in which an operator rearranges a live tool bar: changes go to the bar at once,
 * and closing produces a text describing the result. LoadButtons must run before the edit buttons
 * can work, since it sets the bar and fills both lists. A list row carries its button as item
 * data, so the handlers change the bar and the list in step and then call Relayout. Buttons taken
 * off the bar wait in a shared list until done() puts them back hidden and builds the state text.
 */
#include "bank/frame/utoolbarconfig.h"

#include "bank/frame/controlalign.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bank {
namespace {

// Shared by the fixed first source row, the separator rows of the target list and the caption of a
// new separator. The state text does not use it; it writes [SP].
const QString kSeparatorCaption = QStringLiteral("分隔符");

// Also shown when no bar has been loaded, since the handlers test the row and the bar together.
void NoSelection()
{
    ShowInfoBox(QStringLiteral("请先选择一个工具栏按钮！"), QStringLiteral("提示"));
}

}  // namespace

TfrmToolBarCfg::TfrmToolBarCfg(TToolbarStyle* Style) : style_(Style)
{
    setupUi();
    connectSignals();
}

TfrmToolBarCfg::~TfrmToolBarCfg() = default;

void TfrmToolBarCfg::setupUi()
{
    setObjectName(QStringLiteral("frmToolBarCfg"));
    SetCaption(QStringLiteral("工具栏自定义"));
    lblTitleName->setText(QStringLiteral("在这里，您可以重新自定义工具栏的布局"));
    auto* grid = new QGridLayout(pnlMainArea);
    lblTxtStyle = new QLabel(QStringLiteral("文字选项:"));
    lblIcoStyle = new QLabel(QStringLiteral("图标选项:"));
    lblSrcList = new QLabel(QStringLiteral("可用工具栏按钮"));
    lblTrgList = new QLabel(QStringLiteral("当前工具栏铵钮"));
    cmbTxtStyle = new QComboBox;
    cmbTxtStyle->setObjectName(QStringLiteral("cmbTxtStyle"));
    // The row order must match TKwCaptionStyle (stShow 0, stRightShow 1, stHide 2), because the
    // index is cast straight to the enum and written as the LBL number.
    cmbTxtStyle->addItems(
        {QStringLiteral("显示文字标签"), QStringLiteral("将文字标签置于右侧"), QStringLiteral("无文字标签")});
    cmbIcoStyle = new QComboBox;
    cmbIcoStyle->setObjectName(QStringLiteral("cmbIcoStyle"));
    // Same rule as above for TKwIconStyle: row 0 is icSmall, row 1 is icBig.
    cmbIcoStyle->addItems({QStringLiteral("小图标"), QStringLiteral("大图标")});
    SrcBtnList = new QListWidget;
    SrcBtnList->setObjectName(QStringLiteral("SrcBtnList"));
    trgBtnList = new QListWidget;
    trgBtnList->setObjectName(QStringLiteral("trgBtnList"));
    btnAddButton = new QPushButton(QStringLiteral("添加->>"));
    btnAddButton->setObjectName(QStringLiteral("btnAddButton"));
    btnDeleteButton = new QPushButton(QStringLiteral("<<-删除"));
    btnDeleteButton->setObjectName(QStringLiteral("btnDeleteButton"));
    btnMoveUp = new QPushButton(QStringLiteral("上移"));
    btnMoveUp->setObjectName(QStringLiteral("btnMoveUp"));
    btnMoveDown = new QPushButton(QStringLiteral("下移"));
    btnMoveDown->setObjectName(QStringLiteral("btnMoveDown"));
    grid->addWidget(lblTxtStyle, 0, 0);
    grid->addWidget(cmbTxtStyle, 0, 1);
    grid->addWidget(lblIcoStyle, 0, 2);
    grid->addWidget(cmbIcoStyle, 0, 3);
    grid->addWidget(lblSrcList, 1, 0, 1, 2);
    grid->addWidget(lblTrgList, 1, 2, 1, 2);
    grid->addWidget(SrcBtnList, 2, 0, 4, 2);
    grid->addWidget(trgBtnList, 2, 2, 4, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAddButton, btnDeleteButton, btnMoveUp, btnMoveDown})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 4, 4, 1);
    // Edits take effect as they are made, so there is nothing to confirm and closing is the one
    // action offered.
    btnEnter->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    SetClientSize(520, 360);
}

void TfrmToolBarCfg::connectSignals()
{
    connect(btnAddButton, &QPushButton::clicked, this, &TfrmToolBarCfg::btnAddButtonClick);
    connect(btnDeleteButton, &QPushButton::clicked, this, &TfrmToolBarCfg::btnDeleteButtonClick);
    connect(btnMoveUp, &QPushButton::clicked, this, &TfrmToolBarCfg::btnMoveUpClick);
    connect(btnMoveDown, &QPushButton::clicked, this, &TfrmToolBarCfg::btnMoveDownClick);
    // activated fires on a user's choice, not on setCurrentIndex, so FormShow can set the boxes
    // without restyling the bar.
    connect(cmbTxtStyle, &QComboBox::activated, this, &TfrmToolBarCfg::cmbTxtStyleChange);
    connect(cmbIcoStyle, &QComboBox::activated, this, &TfrmToolBarCfg::cmbIcoStyleChange);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives null for a null item, for the fixed separator row, which carries no button, and for an
// object that is not a TToolButton.
TToolButton* TfrmToolBarCfg::ButtonOf(const QListWidgetItem* Item)
{
    return Item ? qobject_cast<TToolButton*>(Item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

// The item is made without a list, so the caller owns it until it is added to one. The icon comes
// from the image list of the current icon style; a null button, a separator or a missing image
// list leaves the row without an icon.
QListWidgetItem* TfrmToolBarCfg::NewItem(TToolButton* Button, const QString& Caption) const
{
    auto* item = new QListWidgetItem(Caption);
    // Stored as QObject*, the type ButtonOf asks for before casting down.
    item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(Button));
    TImageList* images = style_->IconStyle() == TKwIconStyle::icBig ? style_->BigImg : style_->SmallImg;
    if (Button && images && Button->Style() != TToolButtonStyle::tbsSeparator)
        item->setIcon(images->Icon(Button->ImageIndex));
    return item;
}

// Sorts the buttons by tag. Configured ones fill the target list, ordinary ones even when hidden,
// separators only when not hidden. Hidden buttons without the tag leave the bar for removed_ and,
// unless separators, are offered as sources. A visible button without the tag stays on the bar and
// appears in neither list.
void TfrmToolBarCfg::LoadButtons(TToolBar* Bar)
{
    bar_ = Bar;
    SrcBtnList->clear();
    trgBtnList->clear();
    removed_.clear();
    // Must stay at row 0: btnAddButtonClick treats that row as a request for a new separator and
    // never removes it.
    SrcBtnList->addItem(NewItem(nullptr, kSeparatorCaption));
    for (TToolButton* b : Bar->Buttons()) {
        const bool separator = b->Style() == TToolButtonStyle::tbsSeparator;
        if (TagOf(b) == kConfiguredButtonTag) {
            if (!separator || !b->isHidden())
                trgBtnList->addItem(NewItem(b, separator ? kSeparatorCaption : b->Caption()));
        } else if (b->isHidden()) {
            Bar->TakeButton(b);
            removed_ << b;
            if (!separator)
                SrcBtnList->addItem(NewItem(b, b->Caption()));
        }
    }
}

// Callers check bar_ first, as it is dereferenced here. AdjustHeight shows buttons by their tag
// and lays them out, which renews the x positions the next insert or move reads.
void TfrmToolBarCfg::Relayout()
{
    bar_->SetImages(bar_->Images());
    style_->AdjustHeight();
}

void TfrmToolBarCfg::btnAddButtonClick()
{
    QListWidgetItem* src = SrcBtnList->currentItem();
    if (!src || !bar_) {
        NoSelection();
        return;
    }
    const int srcRow = SrcBtnList->row(src);
    // Row 0 yields no button, so a new separator is made and the row can be used again and again.
    TToolButton* b = srcRow == 0 ? nullptr : ButtonOf(src);
    if (!b) {
        b = new TToolButton;
        b->SetStyle(TToolButtonStyle::tbsSeparator);
        b->SetCaption(kSeparatorCaption);
    }
    // AdjustHeight sets visibility from this tag, so without it Relayout would hide the new button
    // again.
    SetTag(b, kConfiguredButtonTag);
    // Otherwise FormCloseQuery would hide the button and move it to the end when the dialog
    // closes.
    removed_.removeAll(b);
    QListWidgetItem* item = NewItem(b, b->Style() == TToolButtonStyle::tbsSeparator ? kSeparatorCaption : b->Caption());
    if (QListWidgetItem* at = trgBtnList->currentItem()) {
        TToolButton* before = ButtonOf(at);
        // The bar takes a place as an x coordinate. Five pixels left of the selected button means
        // in front of it: with that button at x 120, 115 is passed. 10000 stands for the far end.
        bar_->InsertButton(b, before ? before->x() - 5 : 10000);
        trgBtnList->insertItem(trgBtnList->row(at), item);
    } else {
        TToolButton* last = trgBtnList->count() ? ButtonOf(trgBtnList->item(trgBtnList->count() - 1)) : nullptr;
        bar_->InsertButton(b, last ? last->x() + last->width() - 5 : 10000);
        trgBtnList->addItem(item);
    }
    b->show();
    // The new row becomes the current one, so a following add goes in front of it.
    trgBtnList->setCurrentItem(item);
    if (srcRow > 0) {
        delete SrcBtnList->takeItem(srcRow);
        // Keeps a row selected near the old place: taking row 2 of 3 leaves 2 rows, and min(2, 1)
        // selects row 1.
        SrcBtnList->setCurrentRow(std::min(srcRow, SrcBtnList->count() - 1));
    }
    Relayout();
}

void TfrmToolBarCfg::btnDeleteButtonClick()
{
    QListWidgetItem* item = trgBtnList->currentItem();
    if (!item || !bar_) {
        NoSelection();
        return;
    }
    const int row = trgBtnList->row(item);
    if (TToolButton* b = ButtonOf(item)) {
        // A separator has no identity to keep and is freed, through the event loop. An ordinary
        // button loses its tag and goes back to the source list.
        if (b->Style() == TToolButtonStyle::tbsSeparator) {
            bar_->TakeButton(b);
            b->deleteLater();
        } else {
            b->hide();
            SetTag(b, 0);
            bar_->TakeButton(b);
            removed_ << b;
            SrcBtnList->addItem(NewItem(b, b->Caption()));
        }
    }
    delete trgBtnList->takeItem(row);
    // With the last row gone this passes -1, which clears the selection.
    trgBtnList->setCurrentRow(std::min(row, trgBtnList->count() - 1));
    Relayout();
}

void TfrmToolBarCfg::btnMoveUpClick()
{
    QListWidgetItem* item = trgBtnList->currentItem();
    if (!item || !bar_) {
        NoSelection();
        return;
    }
    const int row = trgBtnList->row(item);
    if (row == 0)
        return;
    TToolButton* b = ButtonOf(item);
    TToolButton* previous = ButtonOf(trgBtnList->item(row - 1));
    if (b && previous)
        bar_->InsertButton(b, previous->x() - 5);
    // takeItem runs before the insert, so row - 1 is an index into the shortened list.
    trgBtnList->insertItem(row - 1, trgBtnList->takeItem(row));
    trgBtnList->setCurrentRow(row - 1);
    Relayout();
}

void TfrmToolBarCfg::btnMoveDownClick()
{
    QListWidgetItem* item = trgBtnList->currentItem();
    if (!item || !bar_) {
        NoSelection();
        return;
    }
    const int row = trgBtnList->row(item);
    if (row + 1 >= trgBtnList->count())
        return;
    TToolButton* b = ButtonOf(item);
    TToolButton* next = ButtonOf(trgBtnList->item(row + 1));
    if (b && next)
        bar_->InsertButton(b, next->x() + next->width() - 5);
    // The index counts after the removal: moving row 1 of 4 takes it out first, and inserting at 2
    // then lands behind the former row 2.
    trgBtnList->insertItem(row + 1, trgBtnList->takeItem(row));
    trgBtnList->setCurrentRow(row + 1);
    Relayout();
}

void TfrmToolBarCfg::cmbTxtStyleChange()
{
    style_->SetCaptionStyle(TKwCaptionStyle(cmbTxtStyle->currentIndex()));
}

void TfrmToolBarCfg::cmbIcoStyleChange()
{
    // The style is set first because NewItem picks the image list from it.
    style_->SetIconStyle(TKwIconStyle(cmbIcoStyle->currentIndex()));
    for (QListWidget* list : {SrcBtnList, trgBtnList})
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* old = list->item(i);
            // A throwaway item, made to get the icon by the same rules as a new row. It joins no
            // list, so it is deleted here.
            QListWidgetItem* fresh = NewItem(ButtonOf(old), old->text());
            old->setIcon(fresh->icon());
            delete fresh;
        }
}

void TfrmToolBarCfg::FormShow()
{
    cmbTxtStyle->setCurrentIndex(int(style_->CaptionStyle()));
    cmbIcoStyle->setCurrentIndex(int(style_->IconStyle()));
}

void TfrmToolBarCfg::showEvent(QShowEvent* event)
{
    TBaseDialogFrm::showEvent(event);
    FormShow();
}

// Writes the format SetButtonState reads. Labels to the right, small icons and two buttons around
// a separator give "LBL:1;IMG:0;{btnA;[SP];btnB;}". Buttons are identified by object name, so a
// name must not contain a semicolon or a closing brace.
QString TfrmToolBarCfg::BuildButtonState() const
{
    QString text = QStringLiteral("LBL:") + QString::number(cmbTxtStyle->currentIndex()) + QStringLiteral(";IMG:") +
                   QString::number(cmbIcoStyle->currentIndex()) + QStringLiteral(";{");
    for (int i = 0; i < trgBtnList->count(); ++i) {
        TToolButton* b = ButtonOf(trgBtnList->item(i));
        if (!b || b->Style() == TToolButtonStyle::tbsSeparator)
            text += QStringLiteral("[SP];");
        else
            text += b->objectName() + QLatin1Char(';');
    }
    return text + QLatin1Char('}');
}

// Puts the removed buttons back, hidden and at the far end, because both LoadButtons and
// ApplyButtonList find buttons by going through the bar; one left off could not be chosen again.
// The null test skips buttons destroyed meanwhile.
void TfrmToolBarCfg::FormCloseQuery()
{
    result_ = BuildButtonState();
    if (bar_)
        for (const QPointer<TToolButton>& b : removed_)
            if (b) {
                b->hide();
                bar_->InsertButton(b, 10000);
            }
    removed_.clear();
}

// Runs before the base class ends the dialog, so Result() is ready when exec() returns to
// ShowConfigDialog.
void TfrmToolBarCfg::done(int Result)
{
    FormCloseQuery();
    TBaseDialogFrm::done(Result);
}

}  // namespace bank
